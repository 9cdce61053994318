// The popup search menu on the real history: the items each caller offers, the
// searches up and down that move the whole past-draw table, the details command's
// hand-over record and the several-sums delete.

#include "core/app.h"
#include "core/appstate.h"
#include "core/waits.h"
#include "core/windows.h"
#include "platform/controls.h"
#include "support/fakes.h"
#include "support/realtables.h"
#include "support/standins.h"
#include "tools/menu/frmmenu.h"

#include <gtest/gtest.h>

namespace hk {
namespace {

using test::StandInTable;

// The tests compare these texts character for character: the first for a search that runs out of
// rows, the second for a search with no row selected, the third for details that are closed again.
// A reworded message in the menu has to be changed here as well.
const QString kNotFound = QStringLiteral("検索文字は見つかりませんでした。");
const QString kNoRow = QStringLiteral("リストが選択されていません。");
const QString kNoData = QStringLiteral("目的のデータが見つかりません。");

// The details screen as the menu sees it: it loads with the record as it stands,
// fills its grid with `rows` rows (row 1, column 0 holding `first`) and may ask to
// be closed again.
class StandInJkn : public Form {
public:
    StandInJkn() : Form(QStringLiteral("frmJkn")) { grid = newControl<FlexGrid>(this, "MSFlexGrid2"); }
    FlexGrid* grid = nullptr;
    // Form_Load dereferences this pointer, so it has to be set before the first load; SetUp does
    // that.
    App* app = nullptr;
    int rows = 10;
    QString first = QStringLiteral("02037");
    bool askClose = false;
    int loads = 0;
    // A copy of the hand-over record taken during the latest load. Nothing resets it between
    // loads, so a test has to check `loads` too before it can trust these values as fresh.
    QString seenValue;
    int seenColumn = -1, seenMatch = -1;

protected:
    // The record is copied before anything else happens, so the tests see what the menu stored
    // before loading. The text goes into row 1, so `rows` must be at least 2. The close request is
    // raised from inside the load, so the menu can act on it only once loading has returned.
    void Form_Load() override
    {
        ++loads;
        seenValue = app->st.strJknValue;
        seenColumn = app->st.bytJknColumn;
        seenMatch = app->st.bytJknMatch;
        grid->setCols(11);
        grid->setRows(rows);
        grid->setTextMatrix(1, 0, first);
        if (askClose)
            app->st.bytJknClose = 1;
    }
};

// The doubles are declared before the application that uses their services, so they are destroyed
// after it. The three screens are plain members as well, which is why TearDown unloads them before
// any destructor runs.
class MenuTest : public ::testing::Test {
protected:
    test::FakeServices fx;
    App app;
    StandInTable sosu{QStringLiteral("frmSosu"), sosuListNames()};
    StandInTable kosu{QStringLiteral("frmKosu"), kosuListNames()};
    StandInJkn jkn;

    void SetUp() override
    {
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        // A fixed date and time keeps results independent of the day the tests run.
        fx.clock.set(QDateTime(QDate(2025, 9, 27), QTime(10, 0)));
        jkn.app = &app;
        app.windows.addExisting(QStringLiteral("frmJkn"), &jkn);
        wireMenu(app);
        // A fatal failure here makes the test framework skip the test body, so menu() can
        // dereference its result without a check. TearDown still runs in that case.
        ASSERT_TRUE(loadWindow(app, QStringLiteral("frmMenu")));
    }
    void TearDown() override
    {
        // The chooser is static and would otherwise carry over into the next test.
        PopupMenu::setChooser(nullptr);
        app.st.bytEnd = 1;
        // The menu is looked up again rather than through menu(), because after a failed SetUp it
        // may not exist; the null check below covers that.
        for (Form* f : std::initializer_list<Form*>{&sosu, &kosu, &jkn, findWindow(app, QStringLiteral("frmMenu"))})
            if (f && f->isLoaded())
                f->unload();
    }

    frmMenu& menu() { return *findWindowAs<frmMenu>(app, QStringLiteral("frmMenu")); }

    // Fills the count screen from the real history, newest draw first. The assertion inside leaves
    // just this helper when it fails, and the calling test carries on with whatever the table then
    // holds.
    void countScreen(int rows = 2037)
    {
        kosu.wireInto(app, false);
        ASSERT_TRUE(test::fillRealTable(app, kosu, false, rows));
    }
    // The same for the sum screen; the `true` passed to both calls is what selects that kind of
    // table.
    void sumScreen(int rows = 2037)
    {
        sosu.wireInto(app, true);
        ASSERT_TRUE(test::fillRealTable(app, sosu, true, rows));
    }

    // What a caller does: identifier, items, popup; the chooser answers `item`.
    QStringList popup(int id, bool up, bool down, bool sep, const QString& item)
    {
        auto* m = menu().findChild<PopupMenu*>(QStringLiteral("mnuSearch"));
        m->setItemVisible(QStringLiteral("mnuUp"), up);
        m->setItemVisible(QStringLiteral("mnuDown"), down);
        m->setItemVisible(QStringLiteral("Sep1"), sep);
        // The identifier tells the menu which control was right-clicked, so it must be stored
        // before popup() runs. It is narrowed to one byte, so identifiers have to stay within 255;
        // the largest used here is 147.
        app.st.bytMenuSource = uint8_t(id);
        QStringList offered;
        // The lambda refers to locals of this helper, so it is valid just for the popup() call
        // below, and each call installs a fresh one. The visible items are read at the moment of
        // choosing, as a user would see them.
        PopupMenu::setChooser([&](const PopupMenu& pm) {
            offered = pm.visibleItems();
            return item;
        });
        m->popup();
        return offered;
    }

    // Every list of a table at one row.
    static void expectTableAt(const StandInTable& t, int row)
    {
        // A screen may leave some of these list names empty, and those are skipped. An expected
        // row of -1 means that no list has a selection.
        const PastDrawListNames& n = t.listNames();
        for (const QString& l : {n.kaisu, n.hiduke, n.youbi, n.deme, n.sosu, n.knkkGk, n.kigu, n.eto, n.rokuyo,
                                 n.getsurei, n.aveUd, n.shinki})
            if (!l.isEmpty()) {
                EXPECT_EQ(t.listIndex(l), row) << l.toStdString();
            }
    }
};

TEST_F(MenuTest, WindowHoldsBothMenusWithTheirCaptionsAndStaysHidden)
{
    frmMenu& m = menu();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Hoshikazu メニュー"));
    EXPECT_FALSE(m.isVisible());
    auto* search = m.findChild<PopupMenu*>(QStringLiteral("mnuSearch"));
    auto* del = m.findChild<PopupMenu*>(QStringLiteral("mnuSosuFukusu"));
    ASSERT_TRUE(search && del);
    EXPECT_EQ(search->caption(), QStringLiteral("検索メニュー"));
    // All four items show before any caller has set their visibility, and the separator counts as
    // an item in this order.
    EXPECT_EQ(search->visibleItems(),
              (QStringList{QStringLiteral("mnuUp"), QStringLiteral("mnuDown"), QStringLiteral("Sep1"),
                           QStringLiteral("mnuJkn")}));
    EXPECT_EQ(search->item(QStringLiteral("mnuUp"))->caption, QStringLiteral("上を検索(&U)"));
    EXPECT_EQ(search->item(QStringLiteral("mnuDown"))->caption, QStringLiteral("下を検索(&D)"));
    EXPECT_TRUE(search->item(QStringLiteral("Sep1"))->separator);
    EXPECT_EQ(search->item(QStringLiteral("mnuJkn"))->caption, QStringLiteral("「詳細」フォーム(&Z)"));
    EXPECT_EQ(del->caption(), QStringLiteral("総数複数個設定用"));
    EXPECT_EQ(del->item(QStringLiteral("mnuSdelete"))->caption, QStringLiteral("削除"));

    // A latest-draw label offers the details item alone; the choice persists until
    // the next caller sets it.
    EXPECT_EQ(popup(128, false, false, false, QString()), QStringList{QStringLiteral("mnuJkn")});
    // The popup has already closed, yet the reduced set is still in place, so every caller has to
    // set all three switchable items itself.
    EXPECT_EQ(search->visibleItems(), QStringList{QStringLiteral("mnuJkn")});
}

// ---- search up and down ----------------------------------------------------------------

TEST_F(MenuTest, DrawNumberSearchesFindTheNearestRowByTheAnsweredDigitsAndMoveTheWholeTable)
{
    countScreen();
    // Count screen List4 holds the draw numbers, row i = draw 2037 - i.
    ASSERT_EQ(kosu.listItem(QStringLiteral("List4"), 0), QStringLiteral("2037"));
    // Yes compares the last two digits and leaves the flag at 1, No compares the last digit and
    // leaves it at 0. With row = 2037 - draw, draw 1937 sits in row 100 and draw 2027 in row 10. A
    // `found` of -1 stands for a search without a hit.
    struct Case {
        const char* item;
        int start;
        MsgAnswer answer;
        int found;
        uint8_t flag;
    } cases[] = {
        {"mnuDown", 0, MsgAnswer::Yes, 100, 1},   // 2037 -> 1937
        {"mnuDown", 0, MsgAnswer::No, 10, 0},     // 2037 -> 2027
        {"mnuUp", 150, MsgAnswer::Yes, 50, 1},    // 1887 -> 1987, not 2087
        {"mnuUp", 150, MsgAnswer::No, 140, 0},    // 1887 -> 1897
        {"mnuDown", 2030, MsgAnswer::No, -1, 0},  // draw 7: nothing below ends in 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " from " + std::to_string(c.start));
        fx.msg.clear();
        kosu.selectTableRow(c.start);
        // 7 is neither of the two expected results, so the check below passes only if the search
        // really wrote the flag.
        app.st.bytKaisuKanzen = 7;
        // The question is asked while the popup command runs, so the answer has to be queued
        // beforehand.
        fx.msg.pushAnswer(c.answer);
        popup(104, true, true, true, QString::fromLatin1(c.item));
        EXPECT_EQ(app.st.bytKaisuKanzen, c.flag);
        ASSERT_GE(fx.msg.count(), 1);
        EXPECT_EQ(fx.msg.boxes().first().text, QStringLiteral("回数の下2桁を検索しますか？"));
        if (c.found >= 0) {
            // A hit shows the question and nothing more; a miss adds the message and leaves the
            // table on its start row.
            EXPECT_EQ(fx.msg.count(), 1);
            expectTableAt(kosu, c.found);
        } else {
            EXPECT_EQ(fx.msg.last().text, kNotFound);
            expectTableAt(kosu, c.start);
        }
    }
}

TEST_F(MenuTest, UpwardSearchPastTheLatestDrawMarksTheNextDrawLabelOnlyWhenItHoldsTheValue)
{
    countScreen(300);
    const QString roku = kosu.listItem(QStringLiteral("List10"), 0);
    // Row 0's rokuyō: upward from row 0 looks only at the label.
    kosu.setCaption(QStringLiteral("Label68"), QStringLiteral(" ") + roku + QStringLiteral(" "));
    kosu.selectTableRow(0);
    popup(110, true, true, true, QStringLiteral("mnuUp"));
    EXPECT_EQ(fx.msg.count(), 0);
    // The hit lies on the label, which is no row of the table, so every list loses its selection
    // and the label colours alone show where the search ended.
    expectTableAt(kosu, -1);
    EXPECT_EQ(kosu.labelColors(QStringLiteral("Label68")), std::make_pair(0xFF8080u, 0xFFFFFFu));

    // A label with another value: the message, and nothing moves.
    kosu.selectTableRow(0);
    kosu.setCaption(QStringLiteral("Label68"), QStringLiteral("何か"));
    popup(110, true, true, true, QStringLiteral("mnuUp"));
    EXPECT_EQ(fx.msg.texts(), QStringList{kNotFound});
    expectTableAt(kosu, 0);
    EXPECT_EQ(kosu.labelColors(QStringLiteral("Label68")), std::make_pair(0xFFFFFFu, 0x80000008u));

    // The downward search from the label looks at row 0 first and paints it plain.
    kosu.setCaption(QStringLiteral("Label68"), roku);
    // Recreates by hand the state after an upward hit on the label: label highlighted, no row
    // selected. The plain colours checked below can then come only from the downward search.
    kosu.setLabelColors(QStringLiteral("Label68"), 0xFF8080, 0xFFFFFF);
    kosu.selectTableRow(-1);
    popup(113, false, true, true, QStringLiteral("mnuDown"));
    expectTableAt(kosu, 0);
    EXPECT_EQ(kosu.labelColors(QStringLiteral("Label68")), std::make_pair(0xFFFFFFu, 0x80000008u));
}

TEST_F(MenuTest, DownwardSearchFromTheNextDrawNumberLabelAndItsCancel)
{
    countScreen();
    // The search value comes from this caption, not from a list: 2038 gives 38 for two digits and
    // 8 for one. The surrounding blanks must not take part in the comparison.
    kosu.setCaption(QStringLiteral("Label38"), QStringLiteral(" 2038 "));
    fx.msg.pushAnswer(MsgAnswer::Yes);
    popup(124, false, true, true, QStringLiteral("mnuDown"));
    expectTableAt(kosu, 99); // 1938

    fx.msg.pushAnswer(MsgAnswer::No);
    // The table still stands on row 99 from the first search, yet the hit is row 9. A search from
    // the label therefore starts at the top of the table, whatever row is selected.
    popup(124, false, true, true, QStringLiteral("mnuDown"));
    expectTableAt(kosu, 9); // 2028

    // Cancel: no flag, no selection, no further message.
    app.st.bytKaisuKanzen = 5;
    fx.msg.clear();
    fx.msg.pushAnswer(MsgAnswer::Cancel);
    popup(124, false, true, true, QStringLiteral("mnuDown"));
    EXPECT_EQ(app.st.bytKaisuKanzen, 5);
    EXPECT_EQ(fx.msg.count(), 1);
    expectTableAt(kosu, 9);
}

TEST_F(MenuTest, SumScreenWholeValueSearchesTrimRowsAndNeverMatchTheStartRow)
{
    sumScreen(400);
    // A value planted twice above and twice below the start row, padded both ways.
    const QString list = QStringLiteral("List1");
    // With 200 as the start, rows 120 and 260 are the nearest matches and rows 50 and 330 the
    // farther ones. A search running from the wrong end of the table would stop on a farther row.
    const int start = 200;
    sosu.setListItem(list, 50, QStringLiteral("999"));
    sosu.setListItem(list, 120, QStringLiteral(" 999"));
    sosu.setListItem(list, start, QStringLiteral("999 "));
    sosu.setListItem(list, 260, QStringLiteral("999  "));
    sosu.setListItem(list, 330, QStringLiteral("999"));
    const int above = 120, below = 260;
    sosu.selectTableRow(start);
    popup(1, true, true, true, QStringLiteral("mnuUp"));
    expectTableAt(sosu, above);
    // The upward search has moved the whole table to row 120, so the start row must be selected
    // again before searching down.
    sosu.selectTableRow(start);
    popup(1, true, true, true, QStringLiteral("mnuDown"));
    expectTableAt(sosu, below);
    EXPECT_EQ(fx.msg.count(), 0);

    // A value held by the start row alone: not found either way.
    sosu.setListItem(list, start, QStringLiteral(" 998"));
    sosu.selectTableRow(start);
    popup(1, true, true, true, QStringLiteral("mnuUp"));
    popup(1, true, true, true, QStringLiteral("mnuDown"));
    EXPECT_EQ(fx.msg.texts(), (QStringList{kNotFound, kNotFound}));
    expectTableAt(sosu, start);
}

TEST_F(MenuTest, NoSelectedRowEndingApplicationAndUnknownIdentifiers)
{
    countScreen(200);
    kosu.selectTableRow(-1);
    popup(102, true, true, true, QStringLiteral("mnuDown"));
    EXPECT_EQ(fx.msg.texts(), QStringList{kNoRow});

    // Identifiers without a search (a latest-draw label, the statistics) do nothing.
    fx.msg.clear();
    kosu.selectTableRow(5);
    // The table stands on a valid row, so the silence comes from the identifiers and not from a
    // missing selection.
    for (int id : {128, 146, 37, 6})
        popup(id, true, true, true, QStringLiteral("mnuDown"));
    EXPECT_EQ(fx.msg.count(), 0);
    expectTableAt(kosu, 5);

    // While ending: no question, no search for a question column, no message.
    app.st.bytEnd = 1;
    popup(104, true, true, true, QStringLiteral("mnuDown"));
    popup(102, true, true, true, QStringLiteral("mnuUp"));
    // The planted text is meant to occur in this row alone, so the downward search has nothing to
    // find and would normally end with the message. The ending flag has to suppress it.
    kosu.setListItem(QStringLiteral("List2"), 5, QStringLiteral("唯一"));
    popup(102, true, true, true, QStringLiteral("mnuDown"));
    EXPECT_EQ(fx.msg.count(), 0);
}

TEST_F(MenuTest, WalkHoldsBusyAndStopsUpwardWhenTheApplicationEnds)
{
    countScreen(300);
    std::vector<int> busy;
    int pumps = 0;
    // The callback runs each time the walk lets pending events through. It notes the busy flag and
    // raises the ending flag on the third call, as if the user closed the application in the
    // middle of a search.
    fx.pump.onPump = [&] {
        busy.push_back(app.st.bytBusy);
        if (++pumps == 3)
            app.st.bytEnd = 1;
    };
    // No other row holds this text, so without the ending flag the walk would go on through all
    // 250 rows above.
    kosu.setListItem(QStringLiteral("List3"), 250, QStringLiteral("no such sum"));
    kosu.selectTableRow(250);
    popup(103, true, true, true, QStringLiteral("mnuUp"));
    EXPECT_EQ(pumps, 3); // stopped after the row in hand
    EXPECT_EQ(busy, (std::vector<int>{1, 1, 1}));
    // Breaking off early still has to release the busy flag, and it must not be reported as a
    // search without a hit.
    EXPECT_EQ(app.st.bytBusy, 0);
    EXPECT_EQ(fx.msg.count(), 0);
}

// ---- details command --------------------------------------------------------------

TEST_F(MenuTest, DetailsCommandFillsTheRecordByTheRightClickedControl)
{
    sumScreen(300);
    struct Case {
        int id;
        const char* control; // list name, or label with its caption below
        const char* caption;
        MsgAnswer answer;
        const char* value;
        int code, kind;
    } cases[] = {
        {24, "Label127", "  123 ", MsgAnswer::Ok, "123", 5, 1},
        {7, "List7", nullptr, MsgAnswer::Yes, "", 9, 6},
        {7, "List7", nullptr, MsgAnswer::No, "", 9, 6},
        {15, "Label136", " 2038 ", MsgAnswer::Yes, "38", 9, 6},
        {16, "Label137", "25/09/29 ", MsgAnswer::No, "9", 15, 5},
        {31, "Label134", " 12 ", MsgAnswer::No, "12", 13, 4},
    };
    // The sum screen cuts digits from the row without trimming it: the last two characters of this
    // text are "4 " and the last one is a blank. Captions are trimmed first, so " 2038 " gives
    // "38".
    sosu.setListItem(QStringLiteral("List7"), 3, QStringLiteral("2034 "));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        fx.msg.clear();
        const QString control = QString::fromLatin1(c.control);
        if (c.caption)
            sosu.setCaption(control, QString::fromUtf8(c.caption));
        else
            sosu.selectTableRow(3);
        // Ok marks a case in which no question is expected, so no answer is queued for it.
        if (c.answer != MsgAnswer::Ok)
            fx.msg.pushAnswer(c.answer);
        jkn.loads = 0;
        popup(c.id, false, false, false, QStringLiteral("mnuJkn"));
        ASSERT_EQ(jkn.loads, 1);
        // As stored: the row's trailing blank is part of the value.
        const QString expected = c.caption ? QString::fromUtf8(c.value)
                                           : (c.answer == MsgAnswer::Yes ? QStringLiteral("4 ") : QStringLiteral(" "));
        EXPECT_EQ(jkn.seenValue, expected);
        // For draw numbers the code and kind are 9 and 6 for either answer; the choice between one
        // and two digits shows only in the length of the stored value.
        EXPECT_EQ(jkn.seenColumn, c.code);
        EXPECT_EQ(jkn.seenMatch, c.kind);
        EXPECT_TRUE(jkn.isLoaded());
        // The next case expects exactly one new load, which needs the screen to be unloaded first.
        jkn.unload();
    }
    // The lunar-day question only sets its flag.
    EXPECT_EQ(app.st.bytGetureiKanzen, 0);
    EXPECT_EQ(app.st.bytHinichiKanzen, 0);
}

TEST_F(MenuTest, DetailsCommandOnTheCountScreenCancelShortTablesAndCallerRecords)
{
    countScreen(300);
    // Trimmed first on the count screen.
    kosu.setListItem(QStringLiteral("List4"), 2, QStringLiteral(" 2035 "));
    kosu.selectTableRow(2);
    fx.msg.pushAnswer(MsgAnswer::Yes);
    popup(104, true, true, true, QStringLiteral("mnuJkn"));
    EXPECT_EQ(jkn.seenValue, QStringLiteral("35"));
    EXPECT_EQ(jkn.seenColumn, 10);
    jkn.unload();

    // Cancel opens nothing.
    jkn.loads = 0;
    fx.msg.pushAnswer(MsgAnswer::Cancel);
    popup(105, true, true, true, QStringLiteral("mnuJkn"));
    EXPECT_EQ(jkn.loads, 0);

    // The statistics labels keep what they stored.
    app.st.strJknValue = QStringLiteral("07");
    app.st.bytJknColumn = 21;
    app.st.bytJknMatch = 3;
    app.st.bytJknClose = 1;
    popup(147, false, false, false, QStringLiteral("mnuJkn"));
    EXPECT_EQ(jkn.loads, 1);
    EXPECT_EQ(jkn.seenValue, QStringLiteral("07"));
    EXPECT_EQ(jkn.seenColumn, 21);
    EXPECT_EQ(jkn.seenMatch, 3);
    jkn.unload();

    // A tested list with one row: nothing at all, even for a label with a caption.
    while (kosu.listCount(QStringLiteral("List4")) > 1)
        kosu.removeListItem(QStringLiteral("List4"), 1);
    // The caption gives the command a value to work with, so the missing load is due to the short
    // list alone.
    kosu.setCaption(QStringLiteral("Label43"), QStringLiteral("2037"));
    jkn.loads = 0;
    fx.msg.clear();
    popup(128, false, false, false, QStringLiteral("mnuJkn"));
    EXPECT_EQ(jkn.loads, 0);
    EXPECT_EQ(fx.msg.count(), 0);
}

TEST_F(MenuTest, EmptyDetailsAreClosedAgainWithTheNotice)
{
    countScreen(50);
    kosu.selectTableRow(0);
    // The first three cases change one thing at a time: either a fifth row or a text in row 1 is
    // enough to keep the details open. The last case has plenty of rows and is closed purely
    // because the screen asked for it.
    struct Case {
        int rows;
        const char* first;
        bool askClose;
        bool stays;
    } cases[] = {
        {4, "", false, false},
        {5, "", false, true},
        {4, "02037", false, true},
        {10, "02037", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        fx.msg.clear();
        jkn.rows = c.rows;
        jkn.first = QString::fromLatin1(c.first);
        jkn.askClose = c.askClose;
        popup(102, true, true, true, QStringLiteral("mnuJkn"));
        EXPECT_EQ(jkn.isLoaded(), c.stays);
        EXPECT_EQ(fx.msg.texts(), c.stays ? QStringList{} : QStringList{kNoData});
        // The close request must be cleared after every command, or it would carry over to the
        // next opening.
        EXPECT_EQ(app.st.bytJknClose, 0);
        if (jkn.isLoaded())
            jkn.unload();
    }
}

// What a screen gets without writing its own: every list moved, its own label painted.
TEST_F(MenuTest, DefaultTableMoveAndLabelColoursWorkThroughTheScreensOwnControls)
{
    countScreen(20);
    auto* label = newControl<Label>(&kosu, "Label68");
    kosu.IPastDrawTable::selectTableRow(7);
    expectTableAt(kosu, 7);
    kosu.IPastDrawTable::setLabelColors(QStringLiteral("Label68"), 0xFF8080, 0xFFFFFF);
    EXPECT_EQ(label->backColor(), 0xFF8080u);
    EXPECT_EQ(label->foreColor(), 0xFFFFFFu);
    kosu.IPastDrawTable::setLabelColors(QStringLiteral("NoSuchLabel"), 0, 0); // nothing to paint, nothing fails
}

// ---- several-sums delete ---------------------------------------------------------------

TEST_F(MenuTest, DeleteRemovesTheSelectedSumAndUpdatesTheCount)
{
    // The history is not loaded here, since the delete command works on the list box alone. Both
    // controls are created under the names the command needs before the screen is loaded.
    sosu.wireInto(app, true);
    auto* lst = newControl<ListBox>(&sosu, "lstSosu");
    auto* count = newControl<Label>(&sosu, "lblCount");
    sosu.load();
    for (const char* s : {"120", "131", "144"})
        lst->addItem(QString::fromLatin1(s));
    auto* del = menu().findChild<PopupMenu*>(QStringLiteral("mnuSosuFukusu"));
    // The chooser is installed directly because the popup() helper serves only the search menu.
    PopupMenu::setChooser([](const PopupMenu&) { return QStringLiteral("mnuSdelete"); });
    lst->setListIndex(1);
    del->popup();
    EXPECT_EQ(lst->listCount(), 2);
    // Index 1 held 131; after its removal 144 has moved up into that place.
    EXPECT_EQ(lst->list(1), QStringLiteral("144"));
    EXPECT_EQ(app.st.bytFukusuCount, 2);
    EXPECT_EQ(count->caption(), QStringLiteral("2/40"));
    // Deleting the last remaining entry is the edge case: the list ends up empty, and both the
    // stored count and the caption have to reach 0.
    lst->clear();
    lst->addItem(QStringLiteral("99"));
    lst->setListIndex(0);
    del->popup();
    EXPECT_EQ(lst->listCount(), 0);
    EXPECT_EQ(app.st.bytFukusuCount, 0);
    EXPECT_EQ(count->caption(), QStringLiteral("0/40"));
}

} // namespace
} // namespace hk

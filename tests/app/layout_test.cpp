// Every window of the program, wired as the program wires it and drawn in the face
// the program uses, walked through its main states (layouts, tab pages, modes,
// enabled and disabled): no caption or value cut, no control over another unless
// the window places it there on purpose, nothing cut by its window's edge, the
// lists of each past-draw table in line, disabled controls drawn disabled.

#include "app/layoutcheck.h"
#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "core/windows.h"
#include "details/frmjkn.h"
#include "engine/enginepanel.h"
#include "engine/frmfav.h"
#include "mainwindow/frminfo.h"
#include "mainwindow/frmmain.h"
#include "platform/font.h"
#include "platform/form.h"
#include "search/frmsearch.h"
#include "support/fakes.h"
#include "support/fixtureserver.h"
#include "support/pointer.h"
#include "tools/chart/frmdmh.h"
#include "tools/memo/frmmemo.h"
#include "tools/menu/frmmenu.h"
#include "tools/stream/frmstream.h"
#include "tools/sumdist/frmsdata.h"
#include "tools/weights/frmest.h"
#include "tools/weights/frmtk.h"
#include "wizard/count/frmkosu.h"
#include "wizard/data/frmadddata.h"
#include "wizard/data/frmdata.h"
#include "wizard/sum/frmsosu.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace hk;
using namespace hk::test;

namespace {


const QDateTime kFridayAfternoon(QDate(2025, 9, 26), QTime(15, 0));


// Overlaps the windows are designed with, each for its reason.
const std::vector<AllowedOverlap> kAllowed = {
    {"frmSosu", "Command19", "Frame2", "the odd/even draw's commands stand on the top edge of the 1の位 frame"},
    {"frmSosu", "Command18", "Frame2", "the odd/even draw's commands stand on the top edge of the 1の位 frame"},
    {"frmData", "Option2_1", "Command6", "the help options stand 360 twips under the 420-twip command row"},
    {"frmData", "Option2_1", "Command2", "the help options stand 360 twips under the 420-twip command row"},
    {"frmData", "Option2_1", "Command8", "the help options stand 360 twips under the 420-twip command row"},
    {"frmMain", "Text1", "Command11", "the mini memo's own buttons stand in its bottom right corner"},
    {"frmMain", "Text1", "Command13", "the mini memo's own buttons stand in its bottom right corner"},
    {"frmKosu", "Frame5", "Command7", "the table's commands stand in the free column of the statistics frame"},
    {"frmKosu", "Frame5", "Command6", "the table's commands stand in the free column of the statistics frame"},
    {"frmKosu", "Frame5", "Command5", "the table's commands stand in the free column of the statistics frame"},
    {"frmKosu", "Frame5", "Command22", "the table's commands stand in the free column of the statistics frame"},
    {"frmKosu", "Frame5", "Command14", "the table's commands stand in the free column of the statistics frame"},
    {"frmKosu", "lblB_0", "lblH_30", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_0", "lblB_30", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_1", "lblH_31", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_1", "lblB_31", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_2", "lblH_32", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_2", "lblB_32", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_3", "lblH_33", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_3", "lblB_33", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_4", "lblH_34", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_4", "lblB_34", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_5", "lblH_35", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_5", "lblB_35", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_6", "lblH_36", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
    {"frmKosu", "lblB_6", "lblB_36", "the odd/even statistic widens its seven pairs over the greyed pairs it sends behind"},
};

// One run of the program with every window wired as main() wires them.
struct Program {
    QTemporaryDir tmp;
    FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmInfo> info;
    EnginePanel* engine = nullptr;
    QStringList faults;
    int draws = 0; // the draws published by `now`, when a test counts on them

    explicit Program(const QDateTime& now = kFridayAfternoon)
    {
        copyTree(QStringLiteral(HK_ASSETS_DIR), tmp.path());
        sharedServerAt(now);
        fx.clock.set(now);
        fx.useRealHttp(true);
        app.svc = fx.services();
        app.appDir = tmp.path();
        main = std::make_unique<frmMain>(app);
        info = std::make_unique<frmInfo>(app);
        app.windows.addExisting(QStringLiteral("frmMain"), main.get());
        app.windows.addExisting(QStringLiteral("frmInfo"), info.get());
        wireDataScreen(app);
        wireCountScreen(app);
        wireSumScreen(app);
        wireSumDist(app);
        engine = &attachEngine(app, *main);
        wireMemo(app);
        wireWeightScreens(app);
        wireStream(app);
        wireDetails(app);
        wireMenu(app);
        wireChart(app);
        wireSearch(app);
        main->endApplication = [] {};
    }

    ~Program()
    {
        app.st.bytEnd = 1;
        for (const QString& n : FormRegistry::loadedNames())
            if (Form* f = FormRegistry::find(n); f && f != main.get() && f != info.get())
                f->unload(UnloadMode::Code);
        unloadWait(app);
        app.windows.remove(QStringLiteral("frmInfo"));
        app.windows.remove(QStringLiteral("frmMain"));
        info.reset();
        main.reset();
        // The data-count screens and the wait dialog belong to whoever wires them.
        delete app.fAddData;
        delete app.fData;
        delete app.fWait;
    }

    frmData& data() { return *app.fData; }
    frmKosu& kosu() { return *app.windows.as<frmKosu>(QStringLiteral("frmKosu")); }
    frmSosu& sum() { return *findWindowAs<frmSosu>(app, QStringLiteral("frmSosu")); }

    // A tool window opened over a wizard screen: both as they stand then (the
    // screen disabled behind it), and the screen usable again once it closes.
    void checkToolOver(Form& screen, const QString& tool, const QString& screenName)
    {
        ASSERT_TRUE(showWindow(app, tool)) << tool.toStdString();
        Form* f = findWindow(app, tool);
        check(f, tool + QStringLiteral(" over ") + screenName);
        check(&screen, screenName + QStringLiteral(" behind ") + tool);
        f->unload();
        screen.setEnabled(true);
        app.st.bytBusy = 0;
    }

    void check(QWidget* w, const QString& state)
    {
        QApplication::processEvents();
        if (const QByteArray dir = qgetenv("HK_LAYOUT_SHOTS"); !dir.isEmpty())
            w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + state + QStringLiteral(".png"));
        for (const QString& f : layoutFaults(w, kAllowed))
            faults << QStringLiteral("[%1] %2").arg(state, f);
    }
};

std::string listed(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

// The count screen's eleven lists, left to right as the table shows them.
QList<ListBox*> countTableLists(frmKosu& k)
{
    QList<ListBox*> out;
    for (const char* n : {"List4", "List5", "List6", "List1", "List2", "List3", "List7", "List10", "List11", "List9",
                          "List12"})
        out << k.findChild<ListBox*>(QString::fromLatin1(n));
    return out;
}

// Every visible line of the table shows one draw: the lists have one row height,
// the same top row, and each row at the same height on the screen.
void expectRowsInLine(const QList<ListBox*>& lists, const char* when)
{
    ListBox* first = lists.front();
    ASSERT_GT(first->count(), 0) << when;
    const int rowH = first->visualItemRect(first->item(0)).height();
    const int visible = first->viewport()->height() / std::max(1, rowH);
    for (ListBox* l : lists) {
        const std::string name = l->objectName().toStdString();
        EXPECT_EQ(l->count(), first->count()) << when << " " << name;
        EXPECT_EQ(l->visualItemRect(l->item(0)).height(), rowH) << when << " " << name;
        EXPECT_EQ(l->topIndex(), first->topIndex()) << when << " " << name;
        EXPECT_EQ(l->listIndex(), first->listIndex()) << when << " " << name;
        for (int r = first->topIndex(); r < std::min(first->count(), first->topIndex() + visible); ++r)
            ASSERT_EQ(l->visualItemRect(l->item(r)).top(), first->visualItemRect(first->item(r)).top())
                << when << " " << name << " row " << r;
    }
}

class LayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useProgramFont(); }
};

TEST_F(LayoutTest, TheProgramsFaceIsTheOneTheWindowsAreMeasuredIn)
{
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), programFontFamily());
}

TEST_F(LayoutTest, EveryWindowFitsItsTextInEachOfItsStates)
{
    Program p;
    AppState& st = p.app.st;
    p.main->load();
    ASSERT_EQ(p.main->startupOutcome(), QStringLiteral("ready"));
    p.check(p.main.get(), QStringLiteral("main idle"));
    p.info->showForm();
    p.check(p.info.get(), QStringLiteral("notice"));
    p.info->unload();
    p.main->Command1->click();
    frmData& d = p.data();
    ASSERT_TRUE(d.isVisible());
    p.check(&d, QStringLiteral("data"));
    d.Check1->setValue(1);
    p.check(&d, QStringLiteral("data no sum"));
    d.Check1->setValue(0);
    if (p.app.fAddData) {
        p.app.fAddData->showForm();
        p.check(p.app.fAddData, QStringLiteral("manual update"));
        p.app.fAddData->unload();
    }
    d.Command1->click();
    frmSosu& s = p.sum();
    ASSERT_TRUE(s.isVisible());
    for (int m = 0; m <= 8; ++m) {
        s.Option1[m]->setValue(true);
        p.check(&s, QStringLiteral("sum mode %1").arg(m));
    }
    s.Option1[0]->setValue(true);
    {
        QList<ListBox*> lists;
        for (const char* n : {"List7", "List8", "List10", "List6", "List1", "List4", "List11", "List5", "List9",
                              "List2", "List3"})
            lists << s.findChild<ListBox*>(QString::fromLatin1(n));
        expectRowsInLine(lists, "sum screen opened");
        s.List3->verticalScrollBar()->setValue(s.List3->verticalScrollBar()->value() + 9);
        expectRowsInLine(lists, "sum screen scrolled");
    }
    // Tools over the sum screen.
    st.bytSosuGamen = 1;
    for (const char* n : {"frmSdata", "frmStream", "frmSearch", "frmDmh", "frmMemo"})
        ASSERT_NO_FATAL_FAILURE(p.checkToolOver(s, QString::fromLatin1(n), QStringLiteral("sum")));
    st.bytJknClose = 0;
    st.strJknValue = QStringLiteral("詳細");
    st.bytJknColumn = 1;
    st.bytJknMatch = 0;
    st.strJknValue = QStringLiteral("総数：") + s.List1->list(0);
    if (showWindow(p.app, QStringLiteral("frmJkn"))) {
        Form* j = findWindow(p.app, QStringLiteral("frmJkn"));
        p.check(j, QStringLiteral("details sum layout"));
        // A colour choice whose caption has no hue is read by its lightness alone.
        for (auto* o : j->findChildren<OptionButton*>(QStringLiteral("Option1"))) {
            const QColor fore = textColour(o), ground = groundOf(o);
            if (withoutHue(fore) && withoutHue(ground)) {
                EXPECT_GE(textContrast(o), 4.5) << o->text().toStdString() << " " << fore.name().toStdString()
                                                 << " on " << ground.name().toStdString();
            }
        }
        if (showWindow(p.app, QStringLiteral("frmTk")))
            p.check(findWindow(p.app, QStringLiteral("frmTk")), QStringLiteral("statistics"));
        if (Form* t = findWindow(p.app, QStringLiteral("frmTk")))
            t->unload();
        j->unload();
    }
    s.setEnabled(true);
    s.show();
    st.bytBusy = 0;
    st.bytMareMsg = 0;
    s.Command1->click();
    frmKosu& k = p.kosu();
    ASSERT_TRUE(k.isVisible());
    for (int t = 0; t < 6; ++t) {
        k.SSTab1->setTab(t);
        p.check(&k, QStringLiteral("count tab %1").arg(t));
    }
    k.SSTab1->setTab(0);
    for (const char* n : {"frmEst", "frmStream", "frmSearch", "frmDmh"})
        ASSERT_NO_FATAL_FAILURE(p.checkToolOver(k, QString::fromLatin1(n), QStringLiteral("count")));
    st.bytJknClose = 0;
    st.bytJknColumn = 21;
    st.strJknValue = QStringLiteral("詳細");
    if (showWindow(p.app, QStringLiteral("frmJkn"))) {
        Form* j = findWindow(p.app, QStringLiteral("frmJkn"));
        p.check(j, QStringLiteral("details count layout"));
        j->unload();
    }
    k.setEnabled(true);
    k.show();
    st.bytBusy = 0;
    showWait(p.app);
    if (Form* w = findWindow(p.app, QStringLiteral("frmWait")))
        p.check(w, QStringLiteral("wait"));
    unloadWait(p.app);
    k.Command1->click();
    ASSERT_TRUE(p.main->isVisible());
    p.check(p.main.get(), QStringLiteral("main with conditions"));
    p.main->chkRenda->setValue(0);
    p.main->Command2->click();
    p.check(p.main.get(), QStringLiteral("main predicted"));
    p.main->Command18->click();
    p.check(p.main.get(), QStringLiteral("main analysis panel"));
    p.main->Command18->click();
    p.main->Command12->click();
    p.check(p.main.get(), QStringLiteral("main mini memo"));
    p.main->Command12->click();

    // The timing-click panels: the mode off and on, the panel over the condition
    // panel while a run waits for clicks, the button bar after it (both captions of
    // its always-on-top button), and the window once the bar is closed.
    frmMain& m = *p.main;
    if (m.Frame3->isVisible())
        clickOn(m.Command21); // the analysis panel lies in front of both
    ASSERT_FALSE(m.Frame3->isVisible());
    p.check(&m, QStringLiteral("main timing off"));
    clickOn(m.chkRenda);
    ASSERT_EQ(st.bytRenda, 1);
    p.check(&m, QStringLiteral("main timing on"));
    bool sawPanel = false;
    p.fx.pump.onPump = [&] {
        if (!sawPanel && m.Frame1->left() == m.Shape8->left() && m.Image1->hasPicture()) {
            sawPanel = true;
            p.check(&m, QStringLiteral("timing panel during a run"));
        }
    };
    clickOn(m.Command2);
    p.fx.pump.onPump = nullptr;
    EXPECT_TRUE(sawPanel) << "the run showed the timing panel";
    ASSERT_EQ(m.Frame2->left(), m.Shape8->left());
    ASSERT_TRUE(m.Command15->isEnabled());
    p.check(&m, QStringLiteral("timing button bar"));
    const QString topCaption = m.Command17->caption();
    clickOn(m.Command17);
    ASSERT_NE(m.Command17->caption(), topCaption);
    p.check(&m, QStringLiteral("timing button bar, other always-on-top caption"));
    clickOn(m.Command17);
    clickOn(m.Command16);
    p.check(&m, QStringLiteral("timing button bar, next multiplier"));
    clickOn(m.Command15);
    ASSERT_FALSE(m.Command15->isEnabled());
    p.check(&m, QStringLiteral("main after the timing bar closed"));
    clickOn(m.chkRenda);
    ASSERT_EQ(st.bytRenda, 0);

    // The favourite-number window, opened by the predict command: filled and empty
    // buttons, the widest values, and one lit by the pointer.
    st.bytWaitNumShow = 1;
    st.bytWaitNum1 = 5;
    st.bytWaitNum2 = 0;
    st.bytWaitNum3 = 12;
    st.bytWaitNum4 = 99;
    st.bytWaitNum5 = 10;
    st.bytWaitNum6 = 55;
    st.bytWaitNum7 = 77;
    st.bytWaitNum8 = 98;
    st.bytWaitNum9 = 15;
    st.bytWaitNum10 = 88;
    frmFav& fav = p.engine->favWindow();
    bool sawFav = false;
    p.fx.pump.onPump = [&] {
        if (sawFav || !fav.isVisible() || st.bytWaitNumPicked != 0)
            return;
        sawFav = true;
        p.check(&fav, QStringLiteral("favourites"));
        // The column of buttons is the window's whole inner area, whatever the
        // frame; and with the main window hidden, nothing could bring back a
        // minimised picker.
        QRect column;
        for (int i = 0; i < 10; ++i)
            column |= fav.cmdFav[i]->geometry();
        EXPECT_EQ(column, fav.rect());
        EXPECT_FALSE(fav.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        moveTo(&fav, pointIn(fav.cmdFav[3]));
        EXPECT_EQ(fav.cmdFav[3]->backColor(), 0xC0FFC0u) << "the button under the pointer is lit";
        p.check(&fav, QStringLiteral("favourites, one lit"));
        clickOn(fav.cmdFav[3]);
    };
    // From the keyboard: a mouse press on the command would still hold the pointer
    // (the command runs while the button is down) until the user lets go.
    keyClick(&m, Qt::Key_B, Qt::AltModifier);
    // The access key presses the button for a moment before its click.
    const bool picked = QTest::qWaitFor([&] { return sawFav && !fav.isVisible(); }, 60000);
    p.fx.pump.onPump = nullptr;
    EXPECT_TRUE(picked) << "the predict command showed the favourites and the pick closed them";
    EXPECT_EQ(st.bytWordNum, 18);
    EXPECT_TRUE(p.faults.isEmpty()) << listed(p.faults);
}

}  // namespace


TEST_F(LayoutTest, TheCountTablesListsShowOneDrawOnEveryLineAfterAPopupMenuSearch)
{
    Program p;
    p.main->load();
    ASSERT_EQ(p.main->startupOutcome(), QStringLiteral("ready"));
    p.main->Command1->click();
    frmData& d = p.data();
    d.Check1->setValue(1); // the sum is left open: straight to the count screen
    d.Option1[0]->setValue(true);
    d.Command1->click();
    frmKosu& k = p.kosu();
    ASSERT_TRUE(k.isVisible());
    const QList<ListBox*> lists = countTableLists(k);
    ASSERT_EQ(lists.size(), 11);
    for (ListBox* l : lists)
        ASSERT_NE(l, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectRowsInLine(lists, "opened"));

    // The user picks the last whole row of the 干支 list and asks the popup menu for
    // the next draw of that sign below; the table moves to it.
    ListBox* eto = k.List7;
    const int rowH = eto->visualItemRect(eto->item(0)).height();
    const int lastVisible = eto->viewport()->height() / rowH - 1;
    const QPoint row = eto->visualItemRect(eto->item(lastVisible)).center();
    clickOn(eto->viewport(), row);
    ASSERT_EQ(eto->listIndex(), lastVisible);
    const QString sign = eto->list(lastVisible);
    QStringList offered;
    PopupMenu::setChooser([&](const PopupMenu& m) {
        offered = m.visibleItems();
        return QStringLiteral("mnuDown");
    });
    clickOn(eto->viewport(), row, Qt::RightButton);
    PopupMenu::setChooser(nullptr);
    ASSERT_TRUE(offered.contains(QStringLiteral("mnuDown")));
    const int found = k.List4->listIndex();
    ASSERT_GT(found, lastVisible) << "the search moved the table down";
    EXPECT_EQ(eto->list(found), sign);
    EXPECT_GT(k.List4->topIndex(), 0) << "the found row was scrolled into view";
    ASSERT_NO_FATAL_FAILURE(expectRowsInLine(lists, "after the search"));
    // The highlighted draw numbers stand on the highlighted draw's line.
    EXPECT_EQ(k.List1->visualItemRect(k.List1->item(found)).top(),
              k.List4->visualItemRect(k.List4->item(found)).top());

    // Scrolling the table with its one scroll bar moves every list.
    k.List12->verticalScrollBar()->setValue(k.List12->verticalScrollBar()->value() + 7);
    ASSERT_NO_FATAL_FAILURE(expectRowsInLine(lists, "scrolled"));
}

namespace {

// A history of some length: the draws published by a time of the draw calendar.
struct History {
    int draws;
    QDateTime now;
};

// The whole real history (the fixture's 2,037 draws, the default of the tests), and
// the longest history the benchmarks give the wizard screens (4,400 draws: the real
// ones topped up by the loopback server), published on a Friday afternoon of 2048.
const History kHistories[] = {
    {2037, kFridayAfternoon},
    {4400, QDateTime(QDate(2048, 8, 21), QTime(15, 0))},
};

void PrintTo(const History& h, std::ostream* os)
{
    *os << h.draws << " draws";
}

// One window that shows a number growing with the history, reached the way a user
// reaches it from where the walk stands; it returns the window to measure, or null
// when it did not open. The entries run in order: each starts where the one before
// it left the program.
struct CountWindow {
    const char* name;
    std::function<QWidget*(Program&)> open;
};

// A tool window over the wizard screen the walk stands on, shown as that screen's
// buttons show it; the walk closes it before the next entry.
QWidget* toolOver(Program& p, const char* tool)
{
    return showWindow(p.app, QString::fromLatin1(tool)) ? findWindow(p.app, QString::fromLatin1(tool)) : nullptr;
}

void closeTool(Program& p, const char* tool, Form& screen)
{
    if (Form* f = findWindow(p.app, QString::fromLatin1(tool)))
        f->unload();
    screen.setEnabled(true);
    p.app.st.bytBusy = 0;
}

// The details screen on every draw the count screen lists.
QWidget* detailsOfEveryDraw(Program& p)
{
    AppState& st = p.app.st;
    st.bytJknClose = 0;
    st.bytJknColumn = 21;
    st.bytJknMatch = 0;
    st.strJknValue = QStringLiteral("詳細");
    auto* j = showWindow(p.app, QStringLiteral("frmJkn")) ? findWindowAs<frmJkn>(p.app, QStringLiteral("frmJkn"))
                                                          : nullptr;
    if (j) {
        EXPECT_TRUE(j->Label1->caption().endsWith(QStringLiteral("データ数：%1").arg(p.draws)))
            << j->Label1->caption().toStdString();
    }
    return j;
}

// A search over the past draws of the screen it is opened from: for one number
// among the drawn numbers it finds about one draw in seven; for the draw numbers
// from 1 up it finds every draw, so its count of hits is as long as the history's.
QWidget* searchResults(Program& p, bool everyDraw)
{
    auto* s = dynamic_cast<frmSearch*>(toolOver(p, "frmSearch"));
    if (!s)
        return nullptr;
    s->Combo1->setText(everyDraw ? QStringLiteral("回数") : QStringLiteral("過去の出目データ"));
    if (everyDraw) {
        // 検索１以上, clicked on its caption.
        OptionButton* atLeast = s->Option2[11];
        const QRect r = atLeast->rect();
        clickOn(atLeast, QPoint(r.height() + 8, r.center().y()));
        EXPECT_TRUE(atLeast->value());
    }
    clickOn(s->Text1);
    s->Text1->setText(everyDraw ? QStringLiteral("1") : QStringLiteral("07"));
    clickOn(s->Command2);
    if (everyDraw)
        EXPECT_EQ(s->Label3->caption().toInt(), p.draws) << "hits shown";
    else
        EXPECT_GT(s->Label3->caption().toInt(), p.draws / 10) << "hits shown";
    return s;
}

const CountWindow kCountWindows[] = {
    {"data-count screen, all draws",
     [](Program& p) -> QWidget* {
         clickOn(p.main->Command1);
         frmData& d = p.data();
         clickOn(d.Option1[0]);
         return d.isVisible() ? &d : nullptr;
     }},
    {"sum screen",
     [](Program& p) -> QWidget* {
         clickOn(p.data().Command1);
         frmSosu* s = findWindowAs<frmSosu>(p.app, QStringLiteral("frmSosu"));
         if (!s || !s->isVisible())
             return nullptr;
         // The walk measures the whole history, not a cut of it.
         EXPECT_EQ(s->List1->listCount(), p.draws);
         return s;
     }},
    {"sum distribution", [](Program& p) { return toolOver(p, "frmSdata"); }},
    {"stream over the sum screen",
     [](Program& p) {
         closeTool(p, "frmSdata", p.sum());
         return toolOver(p, "frmStream");
     }},
    {"search results over the sum screen",
     [](Program& p) {
         closeTool(p, "frmStream", p.sum());
         return searchResults(p, false);
     }},
    {"details of a sum",
     [](Program& p) {
         closeTool(p, "frmSearch", p.sum());
         // A double-click on the latest draw's sum hands that sum over.
         ListBox* sums = p.sum().List1;
         doubleClickOn(sums->viewport(), sums->visualItemRect(sums->item(0)).center());
         return findWindow(p.app, QStringLiteral("frmJkn"));
     }},
    {"count screen, its panel on the number counts",
     [](Program& p) -> QWidget* {
         closeTool(p, "frmJkn", p.sum());
         p.sum().show();
         p.app.st.bytMareMsg = 0;
         clickOn(p.sum().Command1);
         frmKosu& k = p.kosu();
         if (!k.isVisible())
             return nullptr;
         k.Option5[0]->setValue(true);
         return &k;
     }},
    {"count screen, its panel on the interval sums",
     [](Program& p) {
         p.kosu().Option5[1]->setValue(true);
         return &p.kosu();
     }},
    {"count screen, its panel on the odd-even splits",
     [](Program& p) {
         p.kosu().Option5[2]->setValue(true);
         return &p.kosu();
     }},
    {"weights over the count screen",
     [](Program& p) {
         p.kosu().Option5[0]->setValue(true);
         return toolOver(p, "frmEst");
     }},
    {"stream over the count screen",
     [](Program& p) {
         closeTool(p, "frmEst", p.kosu());
         return toolOver(p, "frmStream");
     }},
    {"search results over the count screen, every draw a hit",
     [](Program& p) {
         closeTool(p, "frmStream", p.kosu());
         return searchResults(p, true);
     }},
    {"details of every draw of the count screen",
     [](Program& p) {
         closeTool(p, "frmSearch", p.kosu());
         return detailsOfEveryDraw(p);
     }},
    {"statistics over the details",
     [](Program& p) -> QWidget* {
         auto* t = dynamic_cast<frmTk*>(toolOver(p, "frmTk"));
         if (!t)
             return nullptr;
         // Every number of every draw counted: six to a draw.
         int total = 0;
         t->lblB.forEach([&](int, Label* l) { total += l->caption().toInt(); });
         EXPECT_EQ(total, 6 * p.draws);
         return t;
     }},
    {"main window's analysis panel",
     [](Program& p) -> QWidget* {
         if (Form* t = findWindow(p.app, QStringLiteral("frmTk")))
             t->unload();
         closeTool(p, "frmJkn", p.kosu());
         p.kosu().show();
         clickOn(p.kosu().Command1);
         if (!p.main->isVisible())
             return nullptr;
         clickOn(p.main->Command18);
         return p.main.get();
     }},
};

class LongHistoryLayout : public LayoutTest, public ::testing::WithParamInterface<History> {};

// Every count, total and draw number a window shows reads whole in its control
// (label, list or grid cell) in the program's face, with the history a user has and
// with the longest one the program is measured with.
TEST_P(LongHistoryLayout, EveryCountReadsWholeInItsControl)
{
    const int draws = GetParam().draws;
    Program p(GetParam().now);
    p.draws = draws;
    p.main->load();
    ASSERT_EQ(p.main->startupOutcome(), QStringLiteral("ready"));
    for (const CountWindow& w : kCountWindows) {
        SCOPED_TRACE(w.name);
        QWidget* window = w.open(p);
        ASSERT_NE(window, nullptr) << w.name << " did not open; the boxes shown: "
                                   << listed(p.fx.msg.texts());
        p.check(window, QStringLiteral("%1 draws, %2").arg(draws).arg(QString::fromUtf8(w.name)));
    }
    EXPECT_TRUE(p.faults.isEmpty()) << listed(p.faults);
}

INSTANTIATE_TEST_SUITE_P(Histories, LongHistoryLayout, ::testing::ValuesIn(kHistories),
                         [](const ::testing::TestParamInfo<History>& i) {
                             return "draws" + std::to_string(i.param.draws);
                         });

}  // namespace

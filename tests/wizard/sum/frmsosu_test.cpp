// The sum screen on the real history: its opening, the weekday switches, the
// several-sums list, the pools' shuffle, the next command, the table export, the
// details hand-over, selection and the digit statistics' single draws.

#include "wizard/sum/sumenv.h"

#include "support/pointer.h"

#include "core/files.h"
#include "platform/textfile.h"
#include "support/pointer.h"
#include "wizard/sum/sumcolors.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// Text that is not a whole number converts to 0, so a count label left blank lowers the totals
// compared in the opening test instead of stopping it.
int labelCount(const Label* l) { return l->caption().toInt(); }

// The path is joined without adding a separator, so appPath has to end in one. A folder that does
// not exist gives an empty list, the same answer as a folder without exports. The filter takes any
// time stamp after the fixed prefix, which lets the callers count the exports.
QStringList csvFiles(const QString& appPath)
{
    return QDir(appPath + QStringLiteral("DataFolder"))
        .entryList({QStringLiteral("CSVデータ_A_*.csv")}, QDir::Files, QDir::Name);
}

} // namespace

// ---- opening ---------------------------------------------------------------------

TEST(SumScreenOpening, FillsTheTableRowsStatisticsPoolsAndStatusFromTheChosenSet)
{
    // 300 draws are loaded, and the same 300 is what the row counts, the statistics totals and the
    // pool sizes below are measured against.
    SumEnv env(300);
    AppState& st = env.app.st;
    frmSosu& s = *env.sosu;
    env.open();

    // The opening has to run without a single message box. If one did appear, its text is printed
    // with the failure, which usually tells the cause sooner than the checks that follow.
    EXPECT_TRUE(env.texts().isEmpty()) << env.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(s.isLoaded());
    EXPECT_TRUE(s.isVisible());
    // The close box is off because the screen may be left only through its own commands; the shell
    // test at the end shows unload() refusing until bytSosuUnload is set.
    EXPECT_FALSE(s.closeBoxEnabled());
    EXPECT_EQ(st.bytSosuGamen, 1);
    EXPECT_EQ(st.bytWizStep, 2);
    EXPECT_EQ(st.lngTryMax, 200000);
    // Both helper windows of the opening must be gone once the sum screen stands: the data screen
    // it came from and the wait dialog shown while the lists were filled.
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmData")));
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));

    // The table is a set of parallel list boxes, one per column, in which the same index means the
    // same draw. A list of another length would pair values of different draws.
    for (ListBox* l : s.tableLists())
        EXPECT_EQ(l->listCount(), 300) << l->objectName().toStdString();
    EXPECT_EQ(s.List7->list(0), QStringLiteral("2037"));
    EXPECT_EQ(s.List8->list(0), QStringLiteral("25/09/25"));
    EXPECT_EQ(s.List10->list(0), QStringLiteral("木"));
    EXPECT_EQ(s.List6->list(0).size(), 17);
    // The stored sums are one text with a CRLF between the rows, newest first, so the section
    // before the first CRLF must be row 0 of the sum list.
    EXPECT_EQ(s.List1->list(0), st.strSosuData.section(QStringLiteral("\r\n"), 0, 0));
    // Row 299 is the oldest of the 300 rows: 2037 - 299 = 1738, so no draw number is skipped in
    // between.
    EXPECT_EQ(s.List7->list(299), QStringLiteral("1738"));

    // The value rows: a blank and rows 0 and 1; the next draw after draw 2037.
    EXPECT_EQ(s.Label115->caption(), QStringLiteral(" 2037"));
    EXPECT_EQ(s.Label123->caption(), QStringLiteral(" 2036"));
    EXPECT_EQ(s.Label116->caption(), QStringLiteral(" 25/09/25"));
    // The value labels put one blank in front of the text of the list row they show. Code that
    // compares such a caption with a list item has to allow for that blank.
    EXPECT_EQ(s.Label119->caption(), QLatin1Char(' ') + s.List1->list(0));
    EXPECT_EQ(s.Label27->caption(), QLatin1Char(' ') + s.List3->list(1));
    EXPECT_EQ(s.Label136->caption(), QStringLiteral(" 2038"));
    // The newest draw is of Thursday 25/09/25 and draws fall on Mondays and Thursdays, so the next
    // one is four days later, on Monday 25/09/29.
    EXPECT_EQ(s.Label137->caption(), QStringLiteral(" 25/09/29"));
    EXPECT_EQ(s.Label138->caption(), QStringLiteral(" 月"));
    // The caption is trimmed first because these labels begin with a blank: a label holding
    // nothing but that blank would otherwise pass as filled.
    EXPECT_FALSE(s.Label140->caption().trimmed().isEmpty());
    EXPECT_FALSE(s.Label141->caption().trimmed().isEmpty());

    // Status line on one line, left to right.
    EXPECT_EQ(s.Label108->caption(), QStringLiteral("300回データ ＞"));
    EXPECT_EQ(s.Label109->caption(), QStringLiteral("月木データ"));
    EXPECT_EQ(s.Label122->caption(), QStringLiteral("データ数：300"));
    // (positions fall on whole pixels of 15 twips)
    EXPECT_NEAR(s.Label109->left(), s.Label108->left() + s.Label108->width() + 50, 14);
    // Each status label is placed from the left edge and width of the one before it, so a longer
    // caption pushes the rest to the right. The tolerance of 14 is just under one pixel.
    EXPECT_NEAR(s.Label122->left(), s.Label109->left() + s.Label109->width() + 200, 14);
    EXPECT_EQ(st.intListCount, 300);

    // Each statistics group counts every row once.
    int ones = 0, tens = 0;
    for (int k = 0; k < 10; ++k) {
        ones += labelCount(s.lblMtb[k]);
        tens += labelCount(s.lblMid[k]);
    }
    // Label2 counts the odd sums and Label5 the even ones. A row missed or counted twice in any
    // group shows up as a total other than 300.
    EXPECT_EQ(labelCount(s.Label2) + labelCount(s.Label5), 300);
    EXPECT_EQ(ones, 300);
    EXPECT_EQ(tens, 300);
    EXPECT_EQ(labelCount(s.Label68) + labelCount(s.Label71) + labelCount(s.Label74), 300);

    // The pools: every sum of the chosen set, split by parity, none never-seen.
    const frmMain& m = *env.main;
    // lst1All holds all sums, while lst2All and lst3All split the same sums by parity, so their
    // sizes must add up to the size of the first. Repeated sums stay in as often as they were
    // drawn, which is why the size equals the number of rows.
    EXPECT_EQ(m.lst1All.size(), 300);
    EXPECT_EQ(m.lst2All.size() + m.lst3All.size(), 300);
    EXPECT_EQ(m.lstTempAll.size(), 300);
    EXPECT_TRUE(std::is_sorted(m.lstTempAll.begin(), m.lstTempAll.end()));
    EXPECT_TRUE(s.lstKg.isEmpty() && s.lstK.isEmpty() && s.lstG.isEmpty());

    // The table as its readers see it.
    IPastDrawTable* t = pastDrawTable(env.app, true);
    // The table handed to other screens is the sum screen itself, seen through its interface. The
    // cast matters because a base class pointer need not have the same address as the object it
    // belongs to.
    ASSERT_EQ(t, static_cast<IPastDrawTable*>(&s));
    EXPECT_EQ(t->rowCount(), 300);
    EXPECT_EQ(t->cell(PastCol::Sosu, 0), s.List1->list(0));
    // The table does not offer every column an interface reader may know, so a reader has to ask
    // hasColumn() before it relies on cell().
    EXPECT_FALSE(t->hasColumn(PastCol::KnkkGk));
}

// Values are written to the state before the opening, which checks them, replaces what is out of
// range with a default and shows the result in a label. The cases sit on the borders: for
// intHanniMin1 20 and 243 become 120 while 21 and 242 stay, and for bytSosuPer 0 and 101 become 50
// while 100 stays.
TEST(SumScreenOpening, RestoresStoredSettingsAndReplacesValuesOutOfRange)
{
    // store writes the setting before the opening and var reads it back afterwards. label is the
    // object name of the label that has to show the same number, so state and screen are checked
    // together.
    struct Case {
        const char* name;
        std::function<void(AppState&)> store;
        std::function<int(const AppState&)> var;
        const char* label;
        int expected;
    };
    const Case cases[] = {
        {"min1 20", [](AppState& s) { s.intHanniMin1 = 20; }, [](const AppState& s) { return s.intHanniMin1; }, "Label76", 120},
        {"min1 243", [](AppState& s) { s.intHanniMin1 = 243; }, [](const AppState& s) { return s.intHanniMin1; }, "Label76", 120},
        {"min1 21 stays", [](AppState& s) { s.intHanniMin1 = 21; }, [](const AppState& s) { return s.intHanniMin1; }, "Label76", 21},
        {"min1 242 stays", [](AppState& s) { s.intHanniMin1 = 242; }, [](const AppState& s) { return s.intHanniMin1; }, "Label76", 242},
        {"max1 21", [](AppState& s) { s.intHanniMax1 = 21; }, [](const AppState& s) { return s.intHanniMax1; }, "Label78", 170},
        {"jyu5 10", [](AppState& s) { s.bytJyu5 = 10; }, [](const AppState& s) { return s.bytJyu5; }, "Label87", 7},
        {"ichi4 12", [](AppState& s) { s.bytIchi4 = 12; }, [](const AppState& s) { return s.bytIchi4; }, "Label113", 5},
        {"per 0", [](AppState& s) { s.bytSosuPer = 0; }, [](const AppState& s) { return s.bytSosuPer; }, "lbl1Sosu", 50},
        {"per 101", [](AppState& s) { s.bytSosuPer = 101; }, [](const AppState& s) { return s.bytSosuPer; }, "lbl1Sosu", 50},
        {"per 100 stays", [](AppState& s) { s.bytSosuPer = 100; }, [](const AppState& s) { return s.bytSosuPer; }, "lbl1Sosu", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SumEnv env(60);
        // Moving a spinner selects the mode it belongs to, and the opening moves them all while it
        // restores values. Mode 3 is none of the modes whose settings the cases replace, so a mode
        // switched by accident would be noticed.
        env.app.st.bytSosuMode = 3;
        c.store(env.app.st);
        env.open();
        EXPECT_EQ(c.var(env.app.st), c.expected);
        // The label is looked up by object name, so renaming it on the form breaks this case at
        // run time and not in the build. The check for null has to stop the test, as the next line
        // reads through the pointer.
        Label* l = env.sosu->findChild<Label*>(QString::fromLatin1(c.label));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->caption(), QString::number(c.expected));
        // The spinners moved, yet the stored mode is selected again.
        EXPECT_EQ(env.app.st.bytSosuMode, 3);
        EXPECT_TRUE(env.sosu->Option1[3]->value());
    }
}

// The same stored mode and sums are opened twice, with the probability option off and on. Off,
// mode 8 is not available: the screen falls back to mode 0 and leaves the stored sums with the
// main window. On, the sums move into the screen's own list and the main window's copy is emptied.
TEST(SumScreenOpening, ModeEightAndTheSeveralSumsFollowTheProbabilityOption)
{
    {
        SumEnv env(60);
        env.app.st.bytSosuKakuritu = 0;
        env.app.st.bytSosuMode = 8;
        // The sums are placed in the main window before open(), because the opening is the moment
        // at which the screen decides whether to take them over.
        env.main->lst1Sosu = {QStringLiteral("075"), QStringLiteral("120")};
        env.open();
        frmSosu& s = *env.sosu;
        EXPECT_EQ(env.app.st.bytSosuMode, 0);
        EXPECT_TRUE(s.Option1[0]->value());
        EXPECT_FALSE(s.Option1[8]->visible());
        EXPECT_FALSE(s.lstSosu->visible());
        EXPECT_EQ(s.lstSosu->listCount(), 0);
        EXPECT_EQ(env.main->lst1Sosu.size(), 2); // kept for a later opening
        // Without the probability option the shuffle command is on and the percentage spinner is
        // off. The second block expects exactly the reverse.
        EXPECT_TRUE(s.Command8->isEnabled());
        EXPECT_FALSE(s.UpDown16->isEnabled());
    }
    {
        SumEnv env(60);
        env.app.st.bytSosuKakuritu = 1;
        env.app.st.bytSosuMode = 8;
        env.main->lst1Sosu = {QStringLiteral("075"), QStringLiteral("120"), QStringLiteral("156")};
        env.open();
        frmSosu& s = *env.sosu;
        EXPECT_EQ(env.app.st.bytSosuMode, 8);
        EXPECT_TRUE(s.Option1[8]->visible());
        EXPECT_EQ(s.lstSosu->items(), (QStringList{"075", "120", "156"}));
        // The caption gives the number of sums in the list and the limit of 40. It stays green as
        // long as there is room for another.
        EXPECT_EQ(s.lblCount->caption(), QStringLiteral("3/40"));
        EXPECT_EQ(s.lblCount->foreColor(), kCountGreen);
        EXPECT_EQ(env.app.st.bytFukusuCount, 3);
        // The sums have changed owner: they are now in lstSosu, and the next command writes them
        // back to the main window in its own format.
        EXPECT_TRUE(env.main->lst1Sosu.isEmpty());
        EXPECT_FALSE(s.Command8->isEnabled());
        EXPECT_FALSE(s.Command9->isEnabled());
        EXPECT_TRUE(s.UpDown16->isEnabled());
    }
}

// The caption comes from the stored settings, not from the rows loaded: 40 draws are loaded here,
// yet mode 1 with 300 says 300. Mode 0 shows no number at all.
TEST(SumScreenOpening, DataRangeCaptionFollowsTheDataMode)
{
    const struct { int mode; int n; const char* caption; } cases[] = {
        {0, 0, "総データ ＞"}, {1, 300, "300回データ ＞"}, {2, 800, "第800回以降 ＞"}};
    for (const auto& c : cases) {
        SumEnv env(40);
        env.app.st.bytDataMode = uint8_t(c.mode);
        // n goes into both the row count and the starting draw, so one loop serves mode 1, which
        // words it as a number of draws, and mode 2, which words it as the draw to start from.
        env.app.st.intDatasu = int16_t(c.n);
        env.app.st.intFromKaisu = int16_t(c.n);
        env.open();
        EXPECT_EQ(env.sosu->Label108->caption(), QString::fromUtf8(c.caption));
    }
}

// A cancel reaches the opening as bytErr = 1, set while it pumps events. The window then stays
// loaded but hidden, bytSosuGamen is 2 instead of 1, and bytErr is left set so that the caller can
// tell a cancel from a finished opening.
TEST(SumScreenOpening, WaitDialogsCancelLeavesTheWindowUnseen)
{
    SumEnv env(60);
    int pumps = 0;
    env.fx.pump.onPump = [&] {
        // The 40th pump falls inside the opening's work on 60 draws. An opening that pumped less
        // often would never see the cancel, and the checks below would fail, so the number depends
        // on how often the loading code pumps.
        if (++pumps == 40)
            env.app.st.bytErr = 1;
    };
    env.open();
    EXPECT_TRUE(env.sosu->isLoaded());
    EXPECT_FALSE(env.sosu->isVisible());
    EXPECT_EQ(env.app.st.bytErr, 1);
    EXPECT_EQ(env.app.st.bytSosuGamen, 2);
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
}

TEST(SumScreenOpening, StoredMondaySetOpensOnMondayRowsWithoutAMessage)
{
    SumEnv env(100);
    env.app.st.bytYoubi = 1;
    env.open();
    frmSosu& s = *env.sosu;
    EXPECT_TRUE(env.texts().isEmpty());
    EXPECT_EQ(s.Label109->caption(), QStringLiteral("月データ"));
    // The loop below proves nothing on an empty list, so the test stops here if the filter left no
    // rows.
    ASSERT_GT(s.List10->listCount(), 0);
    // Fewer rows than the 100 loaded shows that the filter really ran during the opening and that
    // the Thursday rows were dropped.
    EXPECT_LT(s.List10->listCount(), 100);
    for (const QString& w : s.List10->items())
        EXPECT_EQ(w, QStringLiteral("月"));
    EXPECT_EQ(env.app.st.bytYoubi, 1);
    // The latest row still shows the newest draw of the whole set, a Thursday.
    EXPECT_EQ(s.Label117->caption(), QStringLiteral(" 木"));
    EXPECT_TRUE(s.isVisible());
}

// The cancel is timed to fall in the middle of the opening, while the stored Thursday set is being
// filtered. The failure must then be handled by the opening, with its single retry question, and
// not by the weekday switch with a question of its own.
TEST(SumScreenOpening, AbortOfTheWeekdaySetDuringTheOpeningEndsInTheOpeningsFailurePath)
{
    SumEnv env(100);
    env.app.st.bytYoubi = 2;
    bool fired = false;
    env.fx.pump.onPump = [&] {
        // bytFormLoading marks the part of the opening to hit, and fired makes the cancel happen
        // once. Setting bytErr on every pump would also disturb the code that cleans up after the
        // cancel.
        if (!fired && env.sosu->bytFormLoading == 1) {
            fired = true;
            env.app.st.bytErr = 1; // the wait dialog's cancel while the set is filtered
        }
    };
    // The answer is queued before open() because the question appears inside that call, which does
    // not return until it has been answered.
    env.fx.msg.pushAnswer(MsgAnswer::No);
    // The step is remembered because a failed opening must leave it as it was, while a finished
    // one sets it to 2.
    const uint8_t stepBefore = env.app.st.bytWizStep;
    env.open();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("中止が行われました、再試行しますか？")});
    // The window stays loaded (the data-count screen's wait for it ends) and unseen.
    EXPECT_TRUE(env.sosu->isLoaded());
    EXPECT_FALSE(env.sosu->isVisible());
    EXPECT_EQ(env.app.st.bytDataGetErr, 1);
    EXPECT_EQ(env.app.st.bytErr, 1);
    // The wizard never got to this screen: with a count of 2 its next opening would
    // return at once.
    EXPECT_EQ(env.app.st.bytWizStep, stepBefore);
    EXPECT_NE(env.app.st.bytWizStep, 2);
    EXPECT_TRUE(env.dataScreen.isLoaded());
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
}

// ---- weekday switches --------------------------------------------------------------

TEST(SumScreenWeekdays, SwitchesFilterReloadAndRecordTheSet)
{
    SumEnv env(120);
    env.open();
    frmSosu& s = *env.sosu;
    AppState& st = env.app.st;
    // The three baselines are taken before the first switch. The numbers must come back whole with
    // the last step, while the latest draw and the pool must not change at any step.
    const QStringList allNumbers = s.List7->items();
    const QString latest = s.Label115->caption();
    const QStringList pool = env.main->lst1All;
    // A step that fails asks whether to try again; No ends it there, so a broken
    // switch fails the steps below instead of retrying without end.
    env.fx.msg.onShow = [&](const MsgRecord& box) {
        // The answer is queued from inside the hook, and only for texts that end in one of the two
        // retry questions. Ordinary notices leave the queue empty, so no stray answer waits for a
        // later box.
        if (box.text.endsWith(QStringLiteral("再試行しますか？")) || box.text.endsWith(QStringLiteral("再取得しますか？")))
            env.fx.msg.pushAnswer(MsgAnswer::No);
    };

    // The steps run in order on one open window, each starting from the set the one before it
    // left. Changing their order changes which path is tested: filter only, nothing to do, or
    // reload and filter.
    struct Step {
        CommandButton* button;
        const char* kind;
        const char* weekday; // "" for both
        int youbi;
        bool message;
    };
    const Step steps[] = {
        {s.Command5, "木データ", "木", 2, true},
        {s.Command5, "木データ", "木", 2, false}, // the same set again: nothing happens
        {s.Command6, "月データ", "月", 1, true},  // reload, then filter
        {s.Command5, "木データ", "木", 2, true},  // from the Monday rows: reload first
        {s.Command7, "月木データ", "", 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.kind);
        env.fx.msg.clear();
        // A set flag serves as a marker here: a switch that loads another set clears it, while
        // asking for the set already shown leaves it at 1.
        st.bytKakurituSettei = 1;
        step.button->click();
        EXPECT_EQ(s.Label109->caption(), QString::fromUtf8(step.kind));
        EXPECT_EQ(st.bytSosuGamen, 1);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(st.bytBusy, 0);
        const QString w = QString::fromUtf8(step.weekday);
        // Filtering has to remove the same rows from every column list. A list left longer or
        // shorter would shift its values against the draw numbers.
        for (ListBox* l : s.tableLists())
            EXPECT_EQ(l->listCount(), s.List7->listCount());
        if (!w.isEmpty()) {
            for (const QString& d : s.List10->items())
                EXPECT_EQ(d, w);
        } else {
            // Going back to both weekdays must bring back exactly the rows of the opening, in the
            // same order, although the filter had removed the Monday rows from the lists.
            EXPECT_EQ(s.List7->items(), allNumbers);
        }
        EXPECT_EQ(s.Label122->caption(), QStringLiteral("データ数：") + QString::number(s.List7->listCount()));
        if (step.message) {
            EXPECT_EQ(env.texts(), QStringList{QString::fromUtf8(step.kind) + QStringLiteral("を取得しました。")});
            EXPECT_EQ(st.bytYoubi, step.youbi);
            EXPECT_EQ(st.bytKakurituSettei, 0);
        } else {
            EXPECT_TRUE(env.texts().isEmpty());
            EXPECT_EQ(st.bytKakurituSettei, 1);
        }
        // Kept rows keep their order, newest first.
        for (int i = 1; i < s.List7->listCount(); ++i)
            EXPECT_GT(s.List7->list(i - 1).toInt(), s.List7->list(i).toInt());
        // The value rows and the pools are the same before and after.
        EXPECT_EQ(s.Label115->caption(), latest);
        EXPECT_EQ(env.main->lst1All, pool);
    }
    // The hook captures this test's locals by reference, so it is taken out before they go out of
    // scope.
    env.fx.msg.onShow = nullptr;
}

// Filtered rows must equal what the opening would have written, without padding at the end. Such
// blanks cannot be seen in a list box but would break comparisons by text and end up in the
// export.
TEST(SumScreenWeekdays, KeptRowsCarryNoTrailingBlanks)
{
    SumEnv env(200);
    env.open();
    frmSosu& s = *env.sosu;
    s.Command5->click();
    ASSERT_EQ(s.Label109->caption(), QStringLiteral("木データ"));
    // Records whether a one-character item was met in List9, as short items are the ones padding
    // would lengthen. Without that proof the check for blanks could pass on data that had nothing
    // to pad.
    bool oneDigit = false;
    for (ListBox* l : s.tableLists())
        for (const QString& item : l->items())
            EXPECT_FALSE(item.endsWith(QLatin1Char(' '))) << l->objectName().toStdString() << " '" << item.toStdString() << "'";
    for (const QString& age : s.List9->items())
        oneDigit = oneDigit || age.size() == 1;
    EXPECT_TRUE(oneDigit);
}

// With one Thursday draw loaded, the Monday filter leaves nothing, which counts as a failure and
// not as an empty table. Yes runs the same attempt again and asks again; No gives up, hides the
// sum screen and brings back the data screen.
TEST(SumScreenWeekdays, ASetWithoutThatWeekdayAsksAndGoesBackToTheDataScreen)
{
    SumEnv env(1); // the newest draw only, a Thursday
    env.open();
    frmSosu& s = *env.sosu;
    ASSERT_TRUE(s.isVisible());
    env.fx.msg.clear();
    // Both answers are queued in the order of the questions. The loop of retries ends at No, so a
    // third question would mean that the answer was not respected.
    env.fx.msg.pushAnswer(MsgAnswer::Yes); // the same failure again
    env.fx.msg.pushAnswer(MsgAnswer::No);
    s.Command6->click();
    EXPECT_EQ(env.texts(), (QStringList{QStringLiteral("月曜データ取得中にエラーしました、再試行しますか？"),
                                        QStringLiteral("月曜データ取得中にエラーしました、再試行しますか？")}));
    EXPECT_EQ(env.app.st.bytDataGetErr, 1);
    // The step stays 2 because the opening had finished before the switch failed. A cancel during
    // the opening itself leaves the step untouched instead.
    EXPECT_EQ(env.app.st.bytWizStep, 2);
    EXPECT_TRUE(s.isLoaded());
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(env.dataScreen.isLoaded());
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

// ---- the several-sums list ---------------------------------------------------------

TEST(SumScreenSeveralSums, AddRefusesWithTheRightMessage)
{
    SumEnv env(40);
    env.app.st.bytSosuKakuritu = 1;
    env.open();
    frmSosu& s = *env.sosu;
    // The rows in before are put straight into the list box, past the checks of the add command,
    // which makes it possible to set up a full list or an entry such as 075.
    struct Case {
        const char* name;
        QStringList before;
        const char* typed;
        const char* message; // "" = accepted
    };
    // Forty sums from 150 to 189 fill the list. 100 is not among them, so the limit is the one
    // reason to refuse it. 300 on the same list gets the range message, which shows that the range
    // is checked before the limit.
    QStringList full;
    for (int i = 0; i < 40; ++i)
        full << QString::number(150 + i);
    const Case cases[] = {
        {"156 on an empty list", {}, "156", ""},
        {"0156 is 156", {}, "0156", ""},
        {"21 accepted", {}, "21", ""},
        {"243 accepted", {}, "243", ""},
        {"20", {}, "20", "総数の範囲は21～243の間です。"},
        {"244", {}, "244", "総数の範囲は21～243の間です。"},
        {"full list", full, "100", "総数を追加できる数は40個までです。"},
        {"full list, out of range", full, "300", "総数の範囲は21～243の間です。"},
        {"75 beside 075", {"075"}, "75", "重複する総数があります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one window, so the list has to be emptied first, or sums accepted
        // earlier would count towards the limit and as duplicates.
        s.cmdReset->click();
        for (const QString& b : c.before)
            s.lstSosu->addItem(b);
        env.fx.msg.clear();
        // The mode is moved away from 8 before each add, so that finding 8 afterwards proves that
        // an accepted sum selects the several-sums mode.
        s.Option1[0]->setValue(true);
        s.Text1->setText(QString::fromLatin1(c.typed));
        s.cmdAdd->click();
        const QString msg = QString::fromUtf8(c.message);
        if (msg.isEmpty()) {
            EXPECT_TRUE(env.texts().isEmpty());
            // The sum is stored as a number written without leading zeros: 0156 becomes 156 in the
            // list and in the text box. For the same reason 75 is a duplicate of 075, since values
            // are compared and not texts.
            EXPECT_TRUE(s.lstSosu->items().contains(QString::number(QString::fromLatin1(c.typed).toInt())));
            EXPECT_EQ(s.Text1->text(), QString::number(QString::fromLatin1(c.typed).toInt()));
            EXPECT_EQ(env.app.st.bytSosuMode, 8);
            EXPECT_EQ(s.lblCount->foreColor(), kCountGreen);
        } else {
            EXPECT_EQ(env.texts(), QStringList{msg});
            EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Information);
            EXPECT_EQ(s.lstSosu->listCount(), c.before.size());
            // A refused entry empties the box and leaves the list as it was, whereas an accepted
            // one stays in the box in its cleaned form.
            EXPECT_TRUE(s.Text1->text().isEmpty());
        }
        EXPECT_EQ(env.app.st.bytBusy, 0);
    }
    // Sorted as text: 156 above 75.
    s.cmdReset->click();
    for (const char* t : {"75", "156"}) {
        s.Text1->setText(QString::fromLatin1(t));
        s.cmdAdd->click();
    }
    EXPECT_EQ(s.lstSosu->items(), (QStringList{"156", "75"}));
}

TEST(SumScreenSeveralSums, CountColourDeleteMessagesAndTypedCharacters)
{
    SumEnv env(40);
    env.app.st.bytSosuKakuritu = 1;
    env.open();
    frmSosu& s = *env.sosu;
    // Goes through the add command forty times, with 100 to 139, so that count and colour come
    // from the command itself. At 40/40 the count turns red, and deleting one row makes it green
    // again.
    for (int i = 0; i < 40; ++i) {
        s.Text1->setText(QString::number(100 + i));
        s.cmdAdd->click();
    }
    EXPECT_EQ(s.lblCount->caption(), QStringLiteral("40/40"));
    EXPECT_EQ(s.lblCount->foreColor(), kCountRed);
    s.lstSosu->setListIndex(3);
    s.cmdLineDelete->click();
    EXPECT_EQ(s.lblCount->caption(), QStringLiteral("39/40"));
    EXPECT_EQ(s.lblCount->foreColor(), kCountGreen);

    env.fx.msg.clear();
    // The order matters here: with rows but no selection, delete asks the user to choose one, and
    // only after the reset does the same command say that the list is empty.
    s.lstSosu->setListIndex(-1);
    s.cmdLineDelete->click();
    s.cmdReset->click();
    EXPECT_EQ(s.lblCount->foreColor(), kWhite);
    s.cmdLineDelete->click();
    EXPECT_EQ(env.texts(), (QStringList{QStringLiteral("リストから削除する数値を選択して下さい。"),
                                        QStringLiteral("リストに数値がありません。")}));

    // A full stop or a minus sign empties the box; a letter is dropped.
    s.Text1->setText(QStringLiteral("12."));
    EXPECT_TRUE(s.Text1->text().isEmpty());
    // The key is passed by reference, and setting it to 0 swallows the character. A minus sign is
    // let through at this point, because it is the change of the text that empties the box.
    int key = 'a';
    s.Text1_KeyPress(key);
    EXPECT_EQ(key, 0);
    key = '-';
    s.Text1_KeyPress(key);
    EXPECT_EQ(key, '-');
}

// ---- modes -------------------------------------------------------------------------

TEST(SumScreenModes, ControlsSelectTheirModeAndCoverTheOtherParityPairs)
{
    // Touching any control that belongs to a mode selects that mode, whether it is a label, a
    // cover picture, a spinner or an option. The loop checks the mode together with what has to
    // follow from it on the screen.
    SumEnv env(40);
    env.open();
    frmSosu& s = *env.sosu;
    AppState& st = env.app.st;
    struct Case {
        const char* name;
        std::function<void()> act;
        int mode;
    };
    const Case cases[] = {
        {"Label101", [&] { s.Label101->Click(); }, 6},
        {"Label100", [&] { s.Label100->Click(); }, 7},
        {"Label114", [&] { s.Label114->Click(); }, 4},
        {"Picture2", [&] { s.Picture2->Click(); }, 1},
        {"UpDown8", [&] { s.UpDown8->setValue(3); }, 5},
        {"Option4 even", [&] { s.Option4[1]->setValue(true); }, 6},
        {"Option1 item 0", [&] { s.Option1[0]->setValue(true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from mode 2, which none of them expects, so a control that did nothing
        // cannot pass on the mode left by the case before.
        s.Option1[2]->setValue(true);
        c.act();
        EXPECT_EQ(st.bytSosuMode, c.mode);
        // Each picture covers the odd/even pair of one mode and is hidden while that mode is
        // selected: Picture1 for mode 0, Picture2 for mode 1 and Picture3 for mode 6. In modes 2
        // to 5 and 7 all three are shown.
        EXPECT_EQ(s.Picture1->visible(), c.mode != 0);
        EXPECT_EQ(s.Picture2->visible(), c.mode != 1);
        EXPECT_EQ(s.Picture3->visible(), c.mode != 6);
        // Mode 7 gives the exact sum, so nothing is drawn from the pools and the shuffle command
        // is off.
        EXPECT_EQ(s.Command8->isEnabled(), c.mode != 7);
    }
    EXPECT_EQ(st.bytJyu5, 3);
    EXPECT_EQ(s.Label87->caption(), QStringLiteral("3"));
    EXPECT_EQ(st.bytKigu6, 1);

    // A minimum above its maximum is kept as set.
    s.UpDown1->setValue(200);
    // The spinners do not correct one another, so 200 to 150 can be stored. Whoever reads the pair
    // must be ready for a minimum above the maximum.
    s.UpDown2->setValue(150);
    EXPECT_EQ(st.intHanniMin1, 200);
    EXPECT_EQ(st.intHanniMax1, 150);
}

// Ignoring the sum switches the probability option off, sets the wizard step back to 1 and lays
// Frame10 over the settings. Frame5 is disabled as well, because a cover alone would not keep the
// keyboard away from the controls beneath it.
TEST(SumScreenModes, IgnoringTheSumCoversTheSettings)
{
    SumEnv env(40);
    env.app.st.bytSosuKakuritu = 1;
    env.open();
    frmSosu& s = *env.sosu;
    AppState& st = env.app.st;
    s.Check1->setValue(1);
    EXPECT_EQ(st.bytNoSosu, 1);
    EXPECT_EQ(st.bytWizStep, 1);
    EXPECT_EQ(st.bytSosuKakuritu, 0);
    EXPECT_FALSE(s.chkSosuKakuritu->value());
    EXPECT_TRUE(s.Frame10->visible());
    EXPECT_EQ(s.Frame10->left(), s.Frame5->left());
    EXPECT_EQ(s.Frame10->height(), 5295);
    EXPECT_FALSE(s.Frame5->isEnabled());
    // Mode 7 is chosen from code while the settings are covered. Taking the check away must still
    // turn on both commands, although selecting mode 7 on an open screen turns Command8 off.
    s.Option1[7]->setValue(true);
    s.Check1->setValue(0);
    EXPECT_EQ(st.bytNoSosu, 0);
    EXPECT_FALSE(s.Frame10->visible());
    EXPECT_TRUE(s.Command8->isEnabled());
    EXPECT_TRUE(s.Command9->isEnabled());
}

// ---- next command --------------------------------------------------------------------

TEST(SumScreenNext, DrawsInEveryModeAndComesBackWithoutACountScreen)
{
    // Each mode gets a fresh environment, since a draw shuffles the pools and changes the state.
    // Mode 8 is left out because it belongs to the probability path, which has its own test.
    for (int mode = 0; mode <= 7; ++mode) {
        SCOPED_TRACE(mode);
        SumEnv env(300);
        AppState& st = env.app.st;
        // Turns off the questions about rare values, which would otherwise stop the draw and wait
        // for an answer.
        st.bytMareMsg = 0;
        st.bytSosuMode = uint8_t(mode);
        st.intHanniMin1 = 120;
        st.intHanniMax1 = 170;
        // The settings of all modes are filled in every round and each mode reads its own. In the
        // parity fields 1 means even and 0 odd, as the expectations for modes 0, 1 and 6 show.
        st.bytKigu1 = 1;
        st.intHanniMin2 = 100;
        st.intHanniMax2 = 150;
        st.bytHyaku3 = 1;
        st.bytIchi3 = 6;
        st.bytIchi4 = 3;
        st.bytHyaku5 = 1;
        st.bytJyu5 = 4;
        st.bytHyaku6 = 1;
        st.bytJyu6 = 5;
        st.bytKigu6 = 0;
        st.bytKigu0 = 1;
        st.bytHyaku7 = 1;
        st.bytJyu7 = 3;
        st.bytIchi7 = 2;
        st.bytYoubi = 0;
        env.open();
        ASSERT_TRUE(env.sosu->isVisible());
        const int pool = env.main->lst1All.size();
        // Cleared so that an old sum cannot pass for a drawn one: 0 satisfies none of the
        // conditions for modes 1 to 7.
        st.intSosu = 0;
        env.sosu->Command1->click();
        const int s = st.intSosu;
        EXPECT_TRUE(env.texts().isEmpty()) << env.texts().join(QLatin1Char('\n')).toStdString();
        switch (mode) {
        case 0: EXPECT_EQ(s % 2, 0); break;
        case 1: EXPECT_TRUE(s >= 120 && s <= 170 && s % 2 == 0) << s; break;
        case 2: EXPECT_TRUE(s >= 100 && s <= 150) << s; break;
        // Hundreds 1 and ones 6 are fixed and the tens are free, so the result is one of 106, 116
        // and so on up to 196.
        case 3: EXPECT_TRUE(s / 100 == 1 && s % 10 == 6) << s; break;
        case 4: EXPECT_TRUE(s % 10 == 3 && s >= 21 && s <= 243) << s; break;
        // Hundreds 1 and tens 4 leave only the ones digit to the draw, which gives 140 to 149.
        case 5: EXPECT_TRUE(s >= 140 && s <= 149) << s; break;
        case 6: EXPECT_TRUE(s >= 150 && s <= 159 && s % 2 == 1) << s; break;
        // No draw takes place: 1, 3 and 2 are put together as 1 * 100 + 3 * 10 + 2 = 132.
        case 7: EXPECT_EQ(s, 132); break;
        }
        // The pools were shuffled, not changed.
        EXPECT_EQ(env.main->lst1All.size(), pool);
        // No count screen in this build: the sum screen is current again.
        EXPECT_TRUE(env.sosu->isVisible());
        EXPECT_EQ(st.bytSosuGamen, 1);
        EXPECT_EQ(st.bytBusy, 0);
        EXPECT_EQ(st.bytErr, 0);
        EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
    }
}

TEST(SumScreenNext, OpensTheCountScreenByNameAndLeavesTheSumScreenHidden)
{
    SumEnv env(100);
    StandInForm count(QStringLiteral("frmKosu"));
    env.app.windows.addExisting(QStringLiteral("frmKosu"), &count);
    env.app.st.bytMareMsg = 0;
    env.app.st.bytSosuMode = 7;
    env.app.st.bytYoubi = 2;
    env.open();
    // The screen opened on the Thursday set, so this reloads both weekdays first. bytYoubi must
    // still be 0 after the hand-over, which shows that the change was recorded and not just
    // displayed.
    env.sosu->Command7->click(); // back to both weekdays
    env.fx.msg.clear();
    env.sosu->Command1->click();
    EXPECT_TRUE(env.texts().isEmpty());
    EXPECT_TRUE(count.isLoaded());
    EXPECT_EQ(env.app.st.bytKosuGamen, 1);
    EXPECT_FALSE(env.sosu->isVisible());
    EXPECT_TRUE(env.sosu->isLoaded());
    EXPECT_EQ(env.app.st.bytSosuGamen, 0);
    EXPECT_EQ(env.app.st.bytYoubi, 0);
    EXPECT_EQ(env.app.st.bytBusy, 0);
    env.app.st.bytKosuUnload = 1;
    count.unload();
}

TEST(SumScreenNext, QuestionsAndInputChecksRefuseBeforeAnythingIsDrawn)
{
    // answers are queued in the order the boxes will ask for them, and messages lists every box
    // expected, in order. A check that ran too early, too late or twice changes that list.
    struct Case {
        const char* name;
        std::function<void(AppState&)> set;
        QList<MsgAnswer> answers;
        QStringList messages;
    };
    const QString minQ = QStringLiteral("総数の範囲指定の最小値の値が極めて稀な値ですがよろしいですか？");
    const QString maxQ = QStringLiteral("総数の範囲指定の最大値の値が極めて稀な値ですがよろしいですか？");
    const QString hundredQ = QStringLiteral("総数の100の位の値が極めて稀な値ですがよろしいですか？");
    const QString exactQ = QStringLiteral("「総数を決定する」の値が極めて稀な値ですがよろしいですか？");
    // Rare values lead to a question, and both No and Cancel refuse. Yes does not skip the range
    // check: 299 is confirmed as rare and then refused as above 243, and hundreds 2 with tens 5
    // would mean 250 to 259. Equal limits such as 150 and 150 are refused too, since the right one
    // must be larger. Hundreds 0 with tens 1 would give 10 to 19, below 21.
    const Case cases[] = {
        {"mode 1 45..180, No", [](AppState& s) { s.bytSosuMode = 1; s.intHanniMin1 = 45; s.intHanniMax1 = 180; },
         {MsgAnswer::No}, {minQ}},
        {"mode 1 60..201, Cancel", [](AppState& s) { s.bytSosuMode = 1; s.intHanniMin1 = 60; s.intHanniMax1 = 201; },
         {MsgAnswer::Cancel}, {maxQ}},
        {"mode 2 upside down", [](AppState& s) { s.bytSosuMode = 2; s.intHanniMin2 = 150; s.intHanniMax2 = 150; },
         {}, {QStringLiteral("範囲指定の○○○～○○○という数値は右側の数値を左側よりも大きく設定して下さい。")}},
        {"mode 5 hundreds 2 tens 5", [](AppState& s) { s.bytSosuMode = 5; s.bytHyaku5 = 2; s.bytJyu5 = 5; },
         {MsgAnswer::Yes}, {hundredQ, QStringLiteral("設定可能な数値の範囲は21～243です。")}},
        {"mode 6 hundreds 0 tens 1", [](AppState& s) { s.bytSosuMode = 6; s.bytHyaku6 = 0; s.bytJyu6 = 1; },
         {}, {QStringLiteral("設定可能な数値の範囲は21～243です、100未満の場合は10の位は2以上に設定して下さい。")}},
        {"mode 7 201 asks", [](AppState& s) { s.bytSosuMode = 7; s.bytHyaku7 = 2; s.bytJyu7 = 0; s.bytIchi7 = 1; },
         {MsgAnswer::No}, {exactQ}},
        {"mode 7 299", [](AppState& s) { s.bytSosuMode = 7; s.bytHyaku7 = 2; s.bytJyu7 = 9; s.bytIchi7 = 9; },
         {MsgAnswer::Yes}, {exactQ, QStringLiteral("総数は21～243の値にして下さい。")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SumEnv env(60);
        env.app.st.bytMareMsg = 1;
        c.set(env.app.st);
        env.open();
        env.fx.msg.clear();
        for (MsgAnswer a : c.answers)
            env.fx.msg.pushAnswer(a);
        env.app.st.intSosu = 0;
        env.sosu->Command1->click();
        EXPECT_EQ(env.texts(), c.messages);
        // A refusal leaves the user on the same screen with the busy flag down, so the settings
        // can be corrected and the command given again.
        EXPECT_TRUE(env.sosu->isVisible());
        EXPECT_EQ(env.app.st.bytBusy, 0);
        EXPECT_EQ(env.app.st.bytSosuGamen, 1);
    }
}

// With the probability option on, the next command draws no sum. It checks that the list is not
// empty, hands the list to the main window and shuffles the pools. The empty list comes first,
// because its message box gives a simple count of how often the command ran.
TEST(SumScreenNext, ProbabilityPathHandsTheSeveralSumsOverAndDrawsNothing)
{
    SumEnv env(60);
    env.app.st.bytSosuKakuritu = 1;
    env.app.st.bytMareMsg = 0;
    env.app.st.bytSosuMode = 8;
    env.open();
    frmSosu& s = *env.sosu;
    env.fx.msg.clear();
    s.Command1->click();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("「総数を複数個決める」の総数が1つもありません。")});
    // A mouse press runs the command; the click its release ends in does not run
    // it again. A press whose release went elsewhere keeps no hold on the next
    // click, nor does a right press, which no click follows.
    env.fx.msg.clear();
    const QPoint next = pointIn(s.Command1);
    clickAt(&s, next);
    // One press and release must give one message. The total then grows by exactly one for each of
    // the four actions that follow, up to 5, so a lost run or a double run shows at the step where
    // it happens.
    EXPECT_EQ(env.fx.msg.count(), 1);
    pressAt(&s, next);
    releaseAt(&s, QPoint(2, 2));
    EXPECT_EQ(env.fx.msg.count(), 2);
    EXPECT_EQ(env.app.st.bytMouseDown, 0);
    s.Command1->click(); // the keyboard, later
    EXPECT_EQ(env.fx.msg.count(), 3);
    pressAt(&s, next, Qt::RightButton);
    releaseAt(&s, next, Qt::RightButton);
    EXPECT_EQ(env.fx.msg.count(), 4);
    s.Command1->click();
    EXPECT_EQ(env.fx.msg.count(), 5);

    for (const char* t : {"21", "150"}) {
        s.Text1->setText(QString::fromLatin1(t));
        s.cmdAdd->click();
    }
    env.fx.msg.clear();
    // 99 is a marker: finding it unchanged after the command shows that no sum was drawn or
    // written.
    env.app.st.intSosu = 99;
    const int randomBefore = env.fx.random.randomizeCalls();
    s.Command1->click();
    EXPECT_TRUE(env.texts().isEmpty());
    // The sums are handed over padded to three digits, 21 as 021. Padding makes the order of the
    // texts that of the numbers, whereas in the screen's list 150 stands before 21.
    EXPECT_EQ(env.main->lst1Sosu, (QStringList{"021", "150"}));
    EXPECT_EQ(env.app.st.intSosu, 99);
    EXPECT_GT(env.fx.random.randomizeCalls(), randomBefore); // the pools were shuffled
}

// ---- pool shuffle ------------------------------------------------------------------

TEST(SumScreenShuffle, CompletesWithItsMessageAndStopEndsTheProgram)
{
    SumEnv env(60);
    env.open();
    frmSosu& s = *env.sosu;
    // A copy of the pool taken before the shuffle. Both copies are sorted before they are
    // compared, so the test demands the same sums with the same repeats and says nothing about
    // their new order.
    QStringList before = env.main->lst1All;
    env.fx.msg.clear();
    s.Command8->click();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("総数のシャッフルが完了しました。")});
    QStringList after = env.main->lst1All;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(s.isEnabled());
    EXPECT_EQ(env.app.st.bytBusy, 0);

    // "終了(&A)" on the wait dialog while the pools are shuffled.
    env.fx.msg.clear();
    // The hook runs at every pump, also before the wait dialog exists and after it has gone, hence
    // the tests for null and loaded. The caption is compared because the button is to be pressed
    // only while it offers to end the program.
    env.fx.pump.onPump = [&] {
        if (env.app.fWait && env.app.fWait->isLoaded() &&
            env.app.fWait->Command1->caption() == QStringLiteral("終了(&A)"))
            env.app.fWait->Command1->click();
    };
    s.Command8->click();
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(env.app.st.bytEnd, 1);
    // The main window must be unloaded once, even though the hook could press the button at more
    // than one pump.
    EXPECT_EQ(env.mainUnloads, 1);
    EXPECT_EQ(env.app.st.bytEndErr, 1);
    // The message about the finished shuffle must not appear after a stop, and the screen has to
    // be enabled again even on this path.
    EXPECT_TRUE(env.texts().isEmpty());
    EXPECT_TRUE(s.isEnabled());
}

// ---- table export ---------------------------------------------------------------------

TEST(SumScreenCsv, ExportsTheShownRowsAsCp932)
{
    SumEnv env(50);
    env.open();
    frmSosu& s = *env.sosu;
    const QString folder = env.app.st.strAppPath + QStringLiteral("DataFolder");

    // No data folder: the export says so and writes nothing.
    env.fx.msg.clear();
    // The export does not create the folder itself. It reports the failure and leaves bytCsvOk at
    // 0, the flag that tells whether the last export worked.
    s.Command12->click();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("CSV出力中にエラーしました。")});
    EXPECT_EQ(s.bytCsvOk, 0);
    EXPECT_FALSE(QFileInfo::exists(folder));

    ASSERT_TRUE(QDir().mkpath(folder));
    // The rows are filtered first, so that the file can be shown to hold the rows on the screen
    // and not the whole set. The clear that follows drops the switch's own message.
    s.Command6->click(); // Monday rows only
    env.fx.msg.clear();
    s.Command12->click();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("CSVファイルを日付時間のファイル名で出力しました。")});
    EXPECT_EQ(s.bytCsvOk, 1);
    const QStringList files = csvFiles(env.app.st.strAppPath);
    ASSERT_EQ(files.size(), 1);
    // The name carries the date and time down to the second, taken from the test's fixed starting
    // time. That makes it predictable here, and it is also why a second export in the same second
    // needs another name.
    EXPECT_EQ(files[0], QStringLiteral("CSVデータ_A_25_09_26_15_00_00.csv"));

    QFile f(folder + QLatin1Char('/') + files[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are checked before the file is read as text, since reading converts the
    // encoding and a file in a wrong one might then be noticed late or not at all.
    const QByteArray bytes = f.readAll();
    // The header's first field in CP932: 回 = 0x89F1, 数 = 0x9094.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x89\xf1\x90\x94,")));
    QString text;
    ASSERT_TRUE(readTextFile(f.fileName(), &text));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // One header line and one line for each row shown. The last line has no CRLF, as the split
    // would otherwise give one empty item more.
    ASSERT_EQ(lines.size(), s.List7->listCount() + 1);
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char(','));
        // The check stops the test on a short line, because the fields read below go up to index
        // 13.
        ASSERT_EQ(fields.size(), 16);
        EXPECT_EQ(fields[2], QStringLiteral("月"));
        EXPECT_EQ(fields[0], s.List7->list(i - 1));
        EXPECT_FALSE(fields[13].endsWith(QLatin1Char(' ')));
    }

    // A second export within the same second waits for its own name.
    s.Command12->click();
    EXPECT_EQ(csvFiles(env.app.st.strAppPath).size(), 2);
}

// ---- details hand-over --------------------------------------------------------------------

TEST(SumScreenDetails, ListsAndLabelsStoreTheValueAndOpenTheDetailsScreen)
{
    SumEnv env(60);
    StandInForm details(QStringLiteral("frmJkn"));
    env.app.windows.addExisting(QStringLiteral("frmJkn"), &details);
    env.open();
    frmSosu& s = *env.sosu;
    AppState& st = env.app.st;
    // Row 4 counts down from the newest draw: 2037 - 4 = 2033. Yes to the question should
    // therefore hand over 33, and No should hand over 3.
    const QString kaisu = s.List7->list(4);
    const QString sum = s.List1->list(0);

    // opens says whether the details screen is expected. column and match are compared only when
    // it opens, so the zeros in the other cases are fillers.
    struct Case {
        const char* name;
        std::function<void()> act;
        QList<MsgAnswer> answers;
        bool opens;
        QString value;
        int column, match;
        QString question;
    };
    const QString kaisuQ = QStringLiteral("回数の下2桁を完全一致で絞り込みますか？");
    const QString dateQ = QStringLiteral("日付の日にちの完全一致で絞り込みますか？");
    // A list hands over its selected row and a label its caption, both with the same column and
    // match: List1 and Label119 give the same result. Cancel and a missing selection open nothing
    // and store nothing. Yes and No for the draw number differ in the digits handed over, not in
    // column or match.
    const Case cases[] = {
        {"List7 Yes", [&] { s.List7->setListIndex(4); s.List7->DblClick(); }, {MsgAnswer::Yes}, true, kaisu.right(2), 9, 6, kaisuQ},
        {"List7 No", [&] { s.List7->setListIndex(4); s.List7->DblClick(); }, {MsgAnswer::No}, true, kaisu.right(1), 9, 6, kaisuQ},
        {"List7 Cancel", [&] { s.List7->setListIndex(4); s.List7->DblClick(); }, {MsgAnswer::Cancel}, false, QString(), 0, 0, kaisuQ},
        {"List1", [&] { s.List1->setListIndex(0); s.List1->DblClick(); }, {}, true, sum, 5, 1, QString()},
        {"List1 without a row", [&] { s.List1->setListIndex(-1); s.List1->DblClick(); }, {}, false, QString(), 0, 0, QString()},
        {"Label119", [&] { s.Label119->DblClick(); }, {}, true, sum, 5, 1, QString()},
        {"Label116 No", [&] { s.Label116->DblClick(); }, {MsgAnswer::No}, true, QStringLiteral("25"), 15, 5, dateQ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.fx.msg.clear();
        for (MsgAnswer a : c.answers)
            env.fx.msg.pushAnswer(a);
        // Value and column are cleared and the details screen unloaded before each case, as
        // results left by the previous one would look like a successful hand-over.
        st.strJknValue.clear();
        st.bytJknColumn = 0;
        details.unload();
        c.act();
        EXPECT_EQ(env.texts(), c.question.isEmpty() ? QStringList{} : QStringList{c.question});
        EXPECT_EQ(details.isLoaded(), c.opens);
        if (c.opens) {
            EXPECT_EQ(st.strJknValue, c.value);
            EXPECT_EQ(st.bytJknColumn, c.column);
            EXPECT_EQ(st.bytJknMatch, c.match);
        } else {
            EXPECT_TRUE(st.strJknValue.isEmpty());
        }
        EXPECT_EQ(st.bytMouseDown, 0);
    }
    EXPECT_EQ(st.bytKaisuKanzen, 0); // the last answer for the column was No
    EXPECT_EQ(st.bytHinichiKanzen, 0);

    // After a list's hand-over only that list keeps its row, and its next Click
    // moves no other list.
    details.unload();
    s.List5->setListIndex(2);
    s.List5->DblClick();
    EXPECT_EQ(s.List5->listIndex(), 2);
    EXPECT_EQ(s.List7->listIndex(), -1);
    // The flag for a hand-over begun from a list must be down again afterwards, or the next click
    // in that list would be taken as part of it and not move the others.
    EXPECT_EQ(st.bytJknFromList, 0);

    // A label whose value no row holds.
    details.unload();
    env.fx.msg.clear();
    s.Label119->setCaption(QStringLiteral(" 999"));
    s.Label119->DblClick();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("リストに一致するデータがありません。")});
    EXPECT_FALSE(details.isLoaded());

    // A details screen that stops while loading is unloaded at once.
    details.onLoad = [&] { st.bytJknClose = 1; };
    s.List1->setListIndex(1);
    s.List1->DblClick();
    EXPECT_FALSE(details.isLoaded());
    EXPECT_EQ(st.bytJknClose, 0);
    details.onLoad = nullptr;
}

// ---- selection, hover, menu ------------------------------------------------------------

TEST(SumScreenSelection, RowsStayTogetherAndUpAtTheTopMarksTheNextDraw)
{
    SumEnv env(60);
    env.open();
    frmSosu& s = *env.sosu;
    AppState& st = env.app.st;

    // Any column list may lead: a selection made in one is copied to the others, so the marked row
    // always shows one whole draw.
    s.List4->setListIndex(7);
    for (ListBox* l : s.tableLists())
        EXPECT_EQ(l->listIndex(), 7);

    // Up on row 0 of the draw-number list: the first counts, the second marks.
    s.bytUpCount = 0;
    s.List7->setListIndex(0);
    // 38 is the key code of the Up arrow.
    int up = 38;
    s.List7->KeyUp(up, 0);
    EXPECT_EQ(s.Label136->backColor(), kWhite);
    s.List7->KeyUp(up, 0);
    EXPECT_EQ(s.Label136->backColor(), kMarkedBack);
    EXPECT_EQ(s.Label136->foreColor(), kWhite);
    // Marking the next draw clears the selection in all lists, as the next draw stands above row 0
    // and has no row of its own.
    for (ListBox* l : s.tableLists())
        EXPECT_EQ(l->listIndex(), -1);

    // However long the key is held at the top, the count stays a byte that means
    // "2 or more" and every release on row 0 marks again.
    for (int i = 0; i < 600; ++i) {
        // Row 0 is selected again in every round because marking clears the selection. 600 rounds
        // are more than a byte can count, so a count that simply went up would wrap past 255 to 0
        // and lose the mark; it stops at 2 instead.
        s.List7->setListIndex(0);
        s.List7->KeyUp(up, 0);
    }
    EXPECT_EQ(s.bytUpCount, 2);
    EXPECT_EQ(s.Label136->backColor(), kMarkedBack);
    s.List7->setListIndex(1);
    s.List7->KeyUp(up, 0);
    // A release on any row other than the first starts the count afresh, so two releases at the
    // top are needed again before the next draw is marked.
    EXPECT_EQ(s.bytUpCount, 0);

    // Pressing a next-draw label marks it and clears every row.
    s.List3->setListIndex(5);
    s.Label139->MouseDown(1, 0, 0, 0);
    EXPECT_EQ(s.Label139->backColor(), kMarkedBack);
    // Only one next-draw label is marked at a time, so pressing Label139 takes the mark from
    // Label136.
    EXPECT_EQ(s.Label136->backColor(), kWhite);
    for (ListBox* l : s.tableLists())
        EXPECT_EQ(l->listIndex(), -1);

    // Hover keeps a marked label and takes the others back to rest.
    s.Label139->MouseMove(0, 0, 0, 0);
    EXPECT_EQ(s.Label139->backColor(), kMarkedBack);
    s.Label140->MouseMove(0, 0, 0, 0);
    EXPECT_EQ(s.Label140->backColor(), kHoverBack);
    s.Label115->MouseMove(0, 0, 0, 0);
    // Entering a label takes the previous one back to its own resting colour. That is white for
    // Label140 but kLatestBack for Label115, so one shared resting colour would not do.
    EXPECT_EQ(s.Label140->backColor(), kWhite);
    EXPECT_EQ(s.Label115->backColor(), kHoverBack);
    s.Label123->MouseMove(0, 0, 0, 0);
    EXPECT_EQ(s.Label115->backColor(), kLatestBack);

    // A right click on a value label stores its identifier (no menu window here).
    s.List2->setListIndex(3);
    s.Label121->MouseUp(2, 0, 0, 0);
    EXPECT_EQ(st.bytMenuSource, 27);
    // A right click on a value label also clears the row selection, so that the menu refers to the
    // label and not to a row chosen earlier.
    EXPECT_EQ(s.List2->listIndex(), -1);
    s.Label96->Click();
    EXPECT_EQ(s.Label139->backColor(), kWhite);
}

// ---- digit statistics ----------------------------------------------------------------------

TEST(SumScreenStatistics, MarksToggleAndSingleDrawsColourTheDrawnValue)
{
    SumEnv env(60);
    env.open();
    frmSosu& s = *env.sosu;
    AppState& st = env.app.st;

    // The heading marks the count label beside it and a click on the count label takes the mark
    // away, so both act on the same background colour.
    s.Label1->Click();
    EXPECT_EQ(s.Label2->backColor(), kCountMarked);
    s.Label2->Click();
    EXPECT_EQ(s.Label2->backColor(), kWhite);

    // Only odd sums counted: the odd/even draw can only draw the odd label.
    s.Label2->setCaption(QStringLiteral("3"));
    s.Label5->setCaption(QStringLiteral("0"));
    // The caption is kept to show that the form's title reads the same after a finished draw and,
    // further down, after a cancelled one.
    const QString caption = s.Form::caption();
    s.Command18->click();
    // The drawn value turns red and the rest of its group green. The background stays free for the
    // user's marks, so the two can be seen side by side.
    EXPECT_EQ(s.Label2->foreColor(), kCountRed);
    EXPECT_EQ(s.Label5->foreColor(), kCountGreen);
    EXPECT_EQ(s.Form::caption(), caption);
    EXPECT_TRUE(s.isEnabled());
    // The pool of a single draw is built from the counts and must be emptied afterwards, or its
    // items would add weight to the next draw.
    EXPECT_TRUE(s.lstTndk.isEmpty());
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_EQ(st.bytMouseDown, 0);

    // Hundreds with 0 below 100: never Label68.
    s.Label68->setCaption(QStringLiteral("0"));
    s.Label71->setCaption(QStringLiteral("0"));
    s.Label74->setCaption(QStringLiteral("2"));
    s.Command17->click();
    // With 0, 0 and 2 in the captions the pool holds two items, both for Label74, so the result is
    // certain whatever the random numbers are.
    EXPECT_EQ(s.Label74->foreColor(), kCountRed);

    // Nothing counted: a message and no red.
    for (int k = 0; k < 10; ++k)
        s.lblMtb[k]->setCaption(QStringLiteral("0"));
    env.fx.msg.clear();
    s.Command15->click();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("データがありません。")});
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(s.lblMtb[k]->foreColor(), kCountGreen);

    // Clear turns the group green and keeps the counts and marks.
    s.Label74->setBackColor(kCountMarked);
    // The mark is set just before the clear, which shows that the command resets the text colour
    // alone. Counts and marks are the user's to keep.
    s.Command22->click();
    EXPECT_EQ(s.Label74->foreColor(), kCountGreen);
    EXPECT_EQ(s.Label74->backColor(), kCountMarked);
    EXPECT_EQ(s.Label74->caption(), QStringLiteral("2"));

    // The wait dialog's cancel during the shuffle ends the draw with the group's message.
    s.Label2->setCaption(QStringLiteral("5"));
    env.fx.msg.clear();
    int pumps = 0;
    env.fx.pump.onPump = [&] {
        // The cancel comes at the 30th pump, during the shuffle. Had the draw ended sooner, it
        // would have coloured a label red and shown no message.
        if (++pumps == 30)
            st.bytErr = 1;
    };
    s.Command18->click();
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("奇数偶数の単独抽選でエラーまたは中止しました。")});
    EXPECT_EQ(s.Label2->foreColor(), kCountGreen);
    EXPECT_EQ(s.Form::caption(), caption);
    // Unlike a cancel during the opening, which leaves bytErr set for the caller, this one is
    // dealt with here, and the flag must be cleared before the next command reads it.
    EXPECT_EQ(st.bytErr, 0);
}

TEST(SumScreenStatistics, SingleDrawPicksFromThePoolInTheOrderItsShuffleDrew)
{
    // One odd and one even sum counted: the pool is [odd, even] and the pick takes
    // its first item, so the drawn label tells which order the shuffle left.
    struct Case { double firstPick; Label* frmSosu::*drawn; Label* frmSosu::*notDrawn; };
    const Case cases[] = {
        {0.99, &frmSosu::Label5, &frmSosu::Label2},   // the even item picked first
        {0.0, &frmSosu::Label2, &frmSosu::Label5},    // the odd item picked first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstPick);
        SumEnv env(60);
        env.open();
        frmSosu& s = *env.sosu;
        AppState& st = env.app.st;
        // No digit source and no degree: a timing step draws three times.
        st.bytRndMode = 9;
        st.intRndDegree = 0;
        st.bytWordNum = 0;
        st.bytRendaBusy = 1;
        // Both counts are 1, so the pool has two items and the first pick decides the whole order.
        // With 0.99 the index is the whole part of 2 * 0.99, which is 1, the even item; with 0.0
        // it is 0, the odd one.
        s.Label2->setCaption(QStringLiteral("1"));
        s.Label5->setCaption(QStringLiteral("1"));
        // One shuffle pass (0 of 5), two picks each after a timing step, then the
        // pick of the pool's first item.
        env.fx.random.setValues({0.0, 0, 0, 0, c.firstPick, 0, 0, 0, 0.0, 0.0});
        clickOn(s.Command18);
        // The ten values are one for the number of passes, three for timing, the first pick, three
        // more for timing, the second pick and the final draw. None may be left over: one random
        // call more or fewer would shift the values, and another number would decide the order.
        EXPECT_EQ(env.fx.random.pending(), 0);
        EXPECT_EQ((s.*c.drawn)->foreColor(), kCountRed);
        EXPECT_EQ((s.*c.notDrawn)->foreColor(), kCountGreen);
        EXPECT_TRUE(s.lstTndk.isEmpty());
        EXPECT_EQ(st.bytBusy, 0);
        EXPECT_TRUE(env.texts().isEmpty());
    }
}

// ---- closing and tool buttons ---------------------------------------------------------------

TEST(SumScreenShell, ClosesOnlyFromCodeAndToolButtonsWithoutTheirWindowsDoNothing)
{
    SumEnv env(40);
    env.open();
    frmSosu& s = *env.sosu;
    AppState& st = env.app.st;
    // Closing is refused until the code has set bytSosuUnload, and the window stays loaded.
    EXPECT_FALSE(s.unload());
    EXPECT_TRUE(s.isLoaded());

    // None of the windows these buttons open is registered here. Each button must still put back
    // the busy flag and leave the screen enabled, since a flag left up would block the commands
    // that follow.
    for (CommandButton* b : {s.Command3, s.Command9, s.Command10, s.Command11, s.Command23, s.Command24}) {
        b->click();
        EXPECT_EQ(st.bytBusy, 0) << b->objectName().toStdString();
        EXPECT_TRUE(s.isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(s.isVisible());
    }

    // The sound box follows the user's release over it, not a change from code.
    st.bytSound = 0;
    // The value is changed from code, without a mouse release before it, so the sound setting has
    // to stay as it is. Otherwise restoring the box on opening would count as a choice by the
    // user.
    s.Check3->setValue(1);
    EXPECT_EQ(st.bytSound, 0);
    s.Check3->MouseDown(1, 0, 0, 0);
    s.Check3->MouseUp(1, 0, 0, 0);
    s.Check3->setValue(0);
    EXPECT_EQ(st.bytSound, 0);
    EXPECT_EQ(s.Check3->caption(), QStringLiteral("♪OFF(&Y)"));
    // Press and release come before the change of value, in the order of a real click. The release
    // is what lets the next change through to bytSound.
    s.Check3->MouseDown(1, 0, 0, 0);
    s.Check3->MouseUp(1, 0, 0, 0);
    s.Check3->setValue(1);
    EXPECT_EQ(st.bytSound, 1);
    EXPECT_EQ(s.Check3->caption(), QStringLiteral("♪ON(&Y)"));
    EXPECT_EQ(s.Check3->toolTipText(), QStringLiteral("サウンドがONの状態"));

    // Back: the data-count screen opens; the screen keeps its percentage.
    s.UpDown16->setValue(40);
    s.Command2->click();
    EXPECT_TRUE(env.dataScreen.isLoaded());
    EXPECT_EQ(st.bytSosuPer, 40);

    st.bytSosuUnload = 1;
    EXPECT_TRUE(s.unload());
    EXPECT_EQ(st.bytSosuGamen, 0);
    // The permission to close is used up by the unload. Left at 1, it would let the next opening
    // of the screen be closed from outside.
    EXPECT_EQ(st.bytSosuUnload, 0);
}

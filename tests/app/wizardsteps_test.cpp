// Every step between the wizard's screens, and every way it can end, as one table.
// Whatever happens on the way (the step is done, the user cancels on a wait
// dialog, a routine fails while the next screen fills, the clock cannot be
// confirmed, the user ends the program from the wait dialog), the user lands on
// exactly one wizard screen: shown, enabled, with its table filled, the keyboard on
// it and its own next step working; or the program has ended. A step that fails
// changes nothing stored. Each row drives the windows as a user does: clicks at
// window coordinates on the top-level windows, the cancel pressed on the wait
// dialog itself.

#include "app/programrun.h"
#include "core/commandguard.h"
#include "core/settings.h"
#include "details/frmjkn.h"
#include "search/frmsearch.h"

#include <QApplication>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace hk;
using namespace hk::test;

namespace {

enum class Screen { Data, Sum, Count, Main, Ended };

const char* screenName(Screen s)
{
    switch (s) {
    case Screen::Data: return "the data-count screen";
    case Screen::Sum: return "the sum screen";
    case Screen::Count: return "the count screen";
    case Screen::Main: return "the main window";
    case Screen::Ended: return "the program ended";
    }
    return "?";
}

// How the step ends.
enum class Outcome {
    Done,
    Cancel,      // キャンセル on the wait dialog, at the row's moment; retries declined
    ReadError,   // the routine filling the next screen fails at the row's moment
    ClockFail,   // neither time source gives a usable date
    End,         // 終了 on the wait dialog
    NoRows,      // the weekday set is left with no rows, at the row's moment; the retry declined
    Fault,       // an unforeseen failure (an exception) in the step's own work, at the row's moment
};

const char* outcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Done: return "Done";
    case Outcome::Cancel: return "Cancel";
    case Outcome::ReadError: return "ReadError";
    case Outcome::ClockFail: return "ClockFail";
    case Outcome::End: return "End";
    case Outcome::NoRows: return "NoRows";
    case Outcome::Fault: return "Fault";
    }
    return "?";
}

Form* screenForm(ProgramRun& run, Screen s)
{
    switch (s) {
    case Screen::Data: return run.app.fData;
    case Screen::Sum: return run.sum();
    case Screen::Count: return run.kosu();
    case Screen::Main: return run.main.get();
    case Screen::Ended: return nullptr;
    }
    return nullptr;
}

bool waitShown(ProgramRun& run)
{
    frmWait* w = run.app.fWait;
    return w && w->isLoaded() && w->isVisible();
}

bool cancelOffered(ProgramRun& run)
{
    frmWait* w = run.app.fWait;
    return waitShown(run) && w->Command1->isVisible() && w->Command1->isEnabled() &&
           w->Command1->caption() == QStringLiteral("キャンセル(&A)");
}

bool endOffered(ProgramRun& run)
{
    frmWait* w = run.app.fWait;
    return waitShown(run) && w->Command1->isVisible() && w->Command1->isEnabled() &&
           w->Command1->caption() == QStringLiteral("終了(&A)");
}

// An application folder in use: the wizard walked once to the count screen and back
// and the program ended, so the stored settings are the ones its screens keep.
QString folderInUse()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        copyTree(QStringLiteral(HK_ASSETS_DIR), dir.path());
        ProgramRun first(dir.path());
        first.toDataScreen(false, false);
        first.dataNext();
        if (frmSosu* s = first.sum(); s && s->isVisible()) {
            clickOn(s->Option1[7]);
            clickOn(s->Command1);
        }
        if (frmKosu* k = first.kosu(); k && k->isVisible())
            clickOn(k->Command3);
        first.end();
    }
    return dir.path();
}

// ---- the screens a row starts from ------------------------------------------------

void atData(ProgramRun& run, bool sumIgnored) { run.toDataScreen(sumIgnored, false); }

void atSum(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(run.toDataScreen(false, false));
    run.dataNext();
    ASSERT_TRUE(run.sum() && run.sum()->isVisible());
}

// The count screen reached through the sum screen (which stays loaded behind it).
void atCountFromSum(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(atSum(run));
    frmSosu* s = run.sum();
    run.app.st.bytMareMsg = 0;
    clickOn(s->Option1[7]); // an exact sum
    clickOn(s->Command1);
    ASSERT_TRUE(run.kosu() && run.kosu()->isVisible());
}

// The count screen reached with the sum ignored (the sum screen never opened).
void atCountSumIgnored(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(run.toDataScreen(true, false));
    run.dataNext();
    ASSERT_TRUE(run.kosu() && run.kosu()->isVisible());
}

// The stream screen over the count screen (the sum ignored), its sum condition
// ticked: its close hands that condition over to the count screen.
void atStreamWithSum(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(atCountSumIgnored(run));
    clickOn(run.kosu()->Command24);
    frmStream* s = run.stream();
    ASSERT_TRUE(s && s->isVisible());
    clickOn(s->Check2);
    ASSERT_EQ(s->Check2->value(), 1);
}

void streamClose(ProgramRun& run) { clickOn(run.stream()->Command3); }

// The count screen opened with the sum ignored, then told by the stream screen to
// count the sum after all: the sum screen is not loaded behind it.
void atCountSumFromStream(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(atStreamWithSum(run));
    frmKosu* k = run.kosu();
    streamClose(run);
    ASSERT_TRUE(k->isVisible());
    ASSERT_EQ(run.app.st.bytNoSosu, 0) << "the count screen counts the sum now";
    ASSERT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmSosu")));
}

// The main window after the count screen's commit.
void atMain(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(atCountSumIgnored(run));
    clickOn(run.kosu()->Command1);
    ASSERT_TRUE(run.main->isVisible());
    ASSERT_EQ(run.app.st.bytWizStep, 5);
}

// ---- the rows ------------------------------------------------------------------------

struct Row {
    const char* step;
    Outcome outcome;
    std::function<void(ProgramRun&)> from;   // the screen the step starts on
    std::function<void(ProgramRun&)> take;   // the step itself
    Screen lands;
    // The moment of a cancel or a failure: the first pump at which this holds
    // (a wait dialog offering its cancel, when empty).
    std::function<bool(ProgramRun&)> when = nullptr;
    // How the failure comes about, when not as a routine's error flag.
    std::function<void(ProgramRun&)> fail = nullptr;
    // The one box the failure shows, when it names where the user goes.
    const char* box = nullptr;
    // Settings the user's own choice in the step's window sets whatever follows
    // (the sum picked in the sum distribution stands on the sum screen).
    const char* chosen = "";
};

// The statistics of the narrowed rows cannot be built.
void statisticsFail(ProgramRun& run) { run.app.screens.kosuPanel = nullptr; }

// The count screen's table holds no row when the weekday's half of its weekday set
// reads it.
void countTableEmptied(ProgramRun& run)
{
    frmKosu* k = run.kosu();
    for (ListBox* l : {k->List4, k->List5, k->List6, k->List1, k->List3, k->List2, k->List7, k->List10, k->List11,
                       k->List9, k->List12})
        l->clear();
}

// The sum screen's table holds no row when its weekday set reads it.
void sumTableEmptied(ProgramRun& run)
{
    frmSosu* s = run.sum();
    for (ListBox* l : {s->List1, s->List2, s->List3, s->List4, s->List5, s->List6, s->List7, s->List8, s->List9,
                       s->List10, s->List11})
        l->clear();
}

std::function<bool(ProgramRun&)> afterPumps(int n, std::function<bool(ProgramRun&)> cond)
{
    auto seen = std::make_shared<int>(0);
    return [n, cond, seen](ProgramRun& run) { return cond(run) && ++*seen >= n; };
}

bool sumOpening(ProgramRun& run)
{
    frmSosu* s = run.sum();
    return s && s->isLoaded() && run.app.st.bytSosuGamen == 2 && waitShown(run);
}

bool countOpening(ProgramRun& run)
{
    frmKosu* k = run.kosu();
    return k && k->isLoaded() && run.app.st.bytKosuGamen == 2 && waitShown(run);
}

bool weekdayInSumOpening(ProgramRun& run)
{
    frmSosu* s = run.sum();
    return s && s->isLoaded() && s->bytFormLoading == 1;
}

// The count screen's weekday set: its first half refills both weekdays, its second
// keeps the weekday's rows.
bool countRefillHalf(ProgramRun& run)
{
    frmKosu* k = run.kosu();
    return k && k->bytPoolSkip == 1 && waitShown(run);
}

bool countWeekdayHalf(ProgramRun& run)
{
    frmKosu* k = run.kosu();
    return k && k->bytPoolSkip == 0 && k->Label31->caption() == QStringLiteral("月木データ") && waitShown(run);
}

// The weekday set run by the count screen's own opening (it keeps the weekday's
// rows of the table the opening has just filled).
bool weekdayInCountOpening(ProgramRun& run)
{
    frmKosu* k = run.kosu();
    return k && k->isLoaded() && k->bytKosuKidou == 1 && waitShown(run);
}

// The sum screen's next step at its own work (its wait dialog up, the count screen
// not yet opening).
bool sumStepWorking(ProgramRun& run)
{
    frmSosu* s = run.sum();
    return run.app.wizardStepDepth > 0 && s && s->isLoaded() && !fncFormLoaded(run.app, QStringLiteral("frmKosu")) &&
           waitShown(run);
}

void pressNext(ProgramRun& run) { run.dataNext(); }

void chooseMonday(ProgramRun& run)
{
    clickOn(run.data().Option3[1]);
    ASSERT_TRUE(run.data().Option3[1]->value());
}

// The sum screen with an exact sum chosen and no question about rare sums.
void atSumExact(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(atSum(run));
    frmSosu* s = run.sum();
    clickOn(s->Option1[7]);
    if (s->Check2->value() == 1)
        clickOn(s->Check2);
    ASSERT_EQ(run.app.st.bytMareMsg, 0);
}

// The sum screen with "総数に拘らない" ticked.
void atSumIgnored(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(atSum(run));
    clickOn(run.sum()->Check1);
    ASSERT_EQ(run.app.st.bytNoSosu, 1);
}

// The sum distribution over the sum screen, a sum drawn in it.
void atSumDist(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(atSum(run));
    ASSERT_NO_FATAL_FAILURE(run.toSumDistDecision());
}

void sumNext(ProgramRun& run) { clickOn(run.sum()->Command1); }
void sumDistNext(ProgramRun& run) { clickOn(run.sumDist()->Command9); }

void countBack(ProgramRun& run) { clickOn(run.kosu()->Command3); }
void sumBack(ProgramRun& run) { clickOn(run.sum()->Command2); }
void mainBack(ProgramRun& run) { clickOn(run.main->Command4); }
void mainConditions(ProgramRun& run) { clickOn(run.main->Command1); }
void sumMonday(ProgramRun& run) { clickOn(run.sum()->Command6); }
void countMonday(ProgramRun& run) { clickOn(run.kosu()->Command6); }

// The count screen's narrowing to the draws holding a marked number.
void countNarrow(ProgramRun& run)
{
    frmKosu* k = run.kosu();
    clickOn(k->lblH[6]); // 07
    clickOn(k->Command8);
}

// The narrowing's rows are replaced and it can no longer be cancelled: the
// statistics of the new rows are being built.
bool narrowingPastCancel(ProgramRun& run)
{
    frmWait* w = run.app.fWait;
    return waitShown(run) && !w->Command1->isVisible();
}

constexpr const char* kSumChosen = "intSosu bytHyaku7 bytJyu7 bytIchi7";
constexpr const char* kRefillFailedToSum = "データを取得中にエラーしました、「総数決定画面」に戻ります。";
constexpr const char* kRefillFailedToData = "データを取得中にエラーしました、「データ数決定画面」に戻ります。";
constexpr const char* kMondayFailedToSum = "月データを取得の際にエラーしました、「総数決定画面」に戻ります。";
constexpr const char* kMondayFailedToData = "月データを取得の際にエラーしました、「データ数決定画面」に戻ります。";

// The count screen on the Monday set, opened with the sum skipped; the stream's
// hand-over then turned the sum on.
void countSumFromStreamMonday(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(run.toDataScreen(true, false));
    ASSERT_NO_FATAL_FAILURE(chooseMonday(run));
    run.dataNext();
    ASSERT_TRUE(run.kosu() && run.kosu()->isVisible());
    ASSERT_EQ(run.app.st.bytYoubi, 1);
    clickOn(run.kosu()->Command24);
    frmStream* s = run.stream();
    ASSERT_TRUE(s && s->isVisible());
    clickOn(s->Check2);
    ASSERT_EQ(s->Check2->value(), 1);
    streamClose(run);
    ASSERT_EQ(run.app.st.bytNoSosu, 0);
    ASSERT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmSosu")));
}

// The search, details, statistics and weights windows opened over the count screen
// by their own buttons. The sum screen's closing closes them; steps close it on
// their way (the count screen's back step with the sum ignored, the data-count
// screen's opening from the main window's condition setting).
//
// Each of them disables the window it was opened from while it is open (the
// statistics window the details window, which disables the count screen), so a
// user can neither take a step of the count screen nor commit to the main window
// while they are open: the count screen is enabled again here, so that the steps
// that close them on their way run with them open, as those steps must stand.
void openCountTools(ProgramRun& run)
{
    wireSearch(run.app);
    wireDetails(run.app);
    frmKosu* k = run.kosu();
    ASSERT_TRUE(k && k->isVisible() && k->isEnabled());
    const auto shown = [&](const char* name) {
        Form* f = findWindow(run.app, QString::fromLatin1(name));
        return f && f->isLoaded() && f->isVisible();
    };
    clickOn(k->Command23); // 検索(&V)
    ASSERT_TRUE(shown("frmSearch"));
    EXPECT_FALSE(k->isEnabled()) << "the search window disables the count screen";
    k->setEnabled(true);
    clickOn(k->Command22); // 詳細
    ASSERT_TRUE(shown("frmJkn"));
    EXPECT_FALSE(k->isEnabled()) << "the details window disables the count screen";
    auto* details = findWindowAs<frmJkn>(run.app, QStringLiteral("frmJkn"));
    clickOn(details->Command4); // 統計
    ASSERT_TRUE(shown("frmTk"));
    EXPECT_FALSE(details->isEnabled()) << "the statistics window disables the details window";
    k->setEnabled(true);
    clickOn(k->Command11); // 確率(&R)
    ASSERT_TRUE(shown("frmEst"));
    EXPECT_FALSE(k->isEnabled()) << "the weights window disables the count screen";
    k->setEnabled(true);
    ASSERT_EQ(run.app.st.bytBusy, 0);
}

// The count screen with the sum ignored on the sum screen, which stays loaded
// behind it; the tool windows open.
void atCountSumIgnoredOnSumWithTools(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(atSumIgnored(run));
    sumNext(run);
    ASSERT_TRUE(run.kosu() && run.kosu()->isVisible());
    ASSERT_TRUE(fncFormLoaded(run.app, QStringLiteral("frmSosu")));
    ASSERT_NO_FATAL_FAILURE(openCountTools(run));
}

// The main window after the commit from the count screen reached through the sum
// screen (both stay loaded behind it), the tool windows open.
void atMainThroughSumWithTools(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(atCountFromSum(run));
    ASSERT_NO_FATAL_FAILURE(openCountTools(run));
    clickOn(run.kosu()->Command1);
    ASSERT_TRUE(run.main->isVisible());
    ASSERT_EQ(run.app.st.bytWizStep, 5);
    ASSERT_TRUE(fncFormLoaded(run.app, QStringLiteral("frmSosu")));
    for (const char* n : {"frmSearch", "frmJkn", "frmTk", "frmEst"})
        ASSERT_TRUE(fncFormLoaded(run.app, QString::fromLatin1(n))) << n;
}

const std::vector<Row>& rows()
{
    static const auto dataSum = [](ProgramRun& r) { atData(r, false); };
    static const auto dataCount = [](ProgramRun& r) { atData(r, true); };
    static const auto dataSumMonday = [](ProgramRun& r) {
        ASSERT_NO_FATAL_FAILURE(atData(r, false));
        ASSERT_NO_FATAL_FAILURE(chooseMonday(r));
    };
    static const auto dataCountMonday = [](ProgramRun& r) {
        ASSERT_NO_FATAL_FAILURE(atData(r, true));
        ASSERT_NO_FATAL_FAILURE(chooseMonday(r));
    };
    static const std::vector<Row> table = {
        // data-count → sum
        {"DataToSum", Outcome::Done, dataSum, pressNext, Screen::Sum},
        {"DataToSum", Outcome::Cancel, dataSum, pressNext, Screen::Data},
        {"DataToSum", Outcome::Cancel, dataSum, pressNext, Screen::Data, afterPumps(40, sumOpening)},
        {"DataToSum", Outcome::ReadError, dataSum, pressNext, Screen::Data, afterPumps(40, sumOpening)},
        {"DataToSum", Outcome::ClockFail, dataSum, pressNext, Screen::Data},
        // data-count → sum, the weekday set built in the sum screen's opening
        {"DataToSumMonday", Outcome::Done, dataSumMonday, pressNext, Screen::Sum},
        {"DataToSumMonday", Outcome::ReadError, dataSumMonday, pressNext, Screen::Data,
         afterPumps(5, weekdayInSumOpening)},
        {"DataToSumMonday", Outcome::End, dataSumMonday, pressNext, Screen::Ended,
         [](ProgramRun& r) { return weekdayInSumOpening(r) && endOffered(r); }},
        // the weekday set finds no rows; its retry declined (the wizard never got to the sum screen)
        {"DataToSumMonday", Outcome::NoRows, dataSumMonday, pressNext, Screen::Data,
         afterPumps(1, weekdayInSumOpening), sumTableEmptied},
        // data-count → count
        {"DataToCount", Outcome::Done, dataCount, pressNext, Screen::Count},
        {"DataToCount", Outcome::Cancel, dataCount, pressNext, Screen::Data},
        {"DataToCount", Outcome::Cancel, dataCount, pressNext, Screen::Data, afterPumps(40, countOpening)},
        {"DataToCount", Outcome::ReadError, dataCount, pressNext, Screen::Data, afterPumps(40, countOpening)},
        {"DataToCount", Outcome::ClockFail, dataCount, pressNext, Screen::Data},
        // data-count → count, the weekday set built in the count screen's opening
        {"DataToCountMonday", Outcome::Done, dataCountMonday, pressNext, Screen::Count},
        {"DataToCountMonday", Outcome::ReadError, dataCountMonday, pressNext, Screen::Data,
         afterPumps(2, weekdayInCountOpening)},
        {"DataToCountMonday", Outcome::NoRows, dataCountMonday, pressNext, Screen::Data,
         afterPumps(1, weekdayInCountOpening), countTableEmptied, kMondayFailedToData},
        // sum → count
        {"SumToCount", Outcome::Done, atSumExact, sumNext, Screen::Count},
        {"SumToCount", Outcome::Cancel, atSumExact, sumNext, Screen::Sum, afterPumps(40, countOpening)},
        {"SumToCount", Outcome::ReadError, atSumExact, sumNext, Screen::Sum, afterPumps(40, countOpening)},
        {"SumToCount", Outcome::ClockFail, atSumExact, sumNext, Screen::Sum},
        // sum → count with the sum ignored on the sum screen
        {"SumIgnoredToCount", Outcome::Done, atSumIgnored, sumNext, Screen::Count},
        {"SumIgnoredToCount", Outcome::Cancel, atSumIgnored, sumNext, Screen::Sum, afterPumps(40, countOpening)},
        {"SumIgnoredToCount", Outcome::ReadError, atSumIgnored, sumNext, Screen::Sum, afterPumps(40, countOpening)},
        // the step's own work fails before the count screen opens: with the sum
        // ignored the wizard starts over on the data-count screen
        {"SumToCount", Outcome::Fault, atSumExact, sumNext, Screen::Sum, sumStepWorking},
        // (the sum ignored, the data-count screen's opening sets the sum to its default)
        {"SumIgnoredToCount", Outcome::Fault, atSumIgnored, sumNext, Screen::Data, sumStepWorking, nullptr, nullptr,
         "intSosu"},
        // sum → count through the sum distribution
        {"SumDistToCount", Outcome::Done, atSumDist, sumDistNext, Screen::Count},
        {"SumDistToCount", Outcome::Cancel, atSumDist, sumDistNext, Screen::Sum, afterPumps(40, countOpening),
         nullptr, nullptr, kSumChosen},
        {"SumDistToCount", Outcome::ReadError, atSumDist, sumDistNext, Screen::Sum, afterPumps(40, countOpening),
         nullptr, nullptr, kSumChosen},
        // the stream screen's hand-over to the count screen
        {"StreamToCount", Outcome::Done, atStreamWithSum, streamClose, Screen::Count},
        // count → sum, the sum screen loaded behind
        {"CountBackToLoadedSum", Outcome::Done, atCountFromSum, countBack, Screen::Sum},
        // count → sum, the sum screen not loaded (the stream asked for the sum)
        {"CountBackToNewSum", Outcome::Done, atCountSumFromStream, countBack, Screen::Sum},
        {"CountBackToNewSum", Outcome::Cancel, atCountSumFromStream, countBack, Screen::Count,
         afterPumps(40, sumOpening)},
        {"CountBackToNewSum", Outcome::ReadError, atCountSumFromStream, countBack, Screen::Count,
         afterPumps(40, sumOpening)},
        // ... the sum screen's opening builds the Monday set, which fails
        {"CountBackToNewSumMonday", Outcome::ReadError, countSumFromStreamMonday, countBack, Screen::Count,
         afterPumps(5, weekdayInSumOpening)},
        // count → data-count, sum → data-count
        {"CountBackToData", Outcome::Done, atCountSumIgnored, countBack, Screen::Data},
        // ... the sum ignored on the sum screen: the step closes the sum screen, and
        // with it the tool windows
        {"CountBackToDataWithTools", Outcome::Done, atCountSumIgnoredOnSumWithTools, countBack, Screen::Data},
        {"SumBackToData", Outcome::Done, atSum, sumBack, Screen::Data},
        // the main window's back and condition-setting commands
        {"MainBack", Outcome::Done, atMain, mainBack, Screen::Count},
        {"MainConditions", Outcome::Done, atMain, mainConditions, Screen::Data},
        {"MainConditions", Outcome::ClockFail, atMain, mainConditions, Screen::Ended},
        // ... the data-count screen's opening closes the sum screen, and with it the
        // tool windows
        {"MainConditionsWithTools", Outcome::Done, atMainThroughSumWithTools, mainConditions, Screen::Data},
        // the weekday sets of the sum and count screens
        {"SumMonday", Outcome::Done, atSum, sumMonday, Screen::Sum},
        {"SumMonday", Outcome::ReadError, atSum, sumMonday, Screen::Data, afterPumps(20, waitShown)},
        {"SumMonday", Outcome::End, atSum, sumMonday, Screen::Ended, endOffered},
        {"CountMonday", Outcome::Done, atCountFromSum, countMonday, Screen::Count},
        {"CountMonday", Outcome::ReadError, atCountFromSum, countMonday, Screen::Sum, afterPumps(20, countRefillHalf),
         nullptr, kRefillFailedToSum},
        {"CountMonday", Outcome::ReadError, atCountFromSum, countMonday, Screen::Sum, afterPumps(1, countWeekdayHalf),
         countTableEmptied, kMondayFailedToSum},
        {"CountMondaySumIgnored", Outcome::ReadError, atCountSumIgnored, countMonday, Screen::Data,
         afterPumps(20, countRefillHalf), nullptr, kRefillFailedToData},
        {"CountMondaySumIgnored", Outcome::ReadError, atCountSumIgnored, countMonday, Screen::Data,
         afterPumps(1, countWeekdayHalf), countTableEmptied, kMondayFailedToData},
        // the stream's hand-over turned the sum on: the sum screen opens again
        {"CountMondaySumFromStream", Outcome::ReadError, atCountSumFromStream, countMonday, Screen::Sum,
         afterPumps(20, countRefillHalf), nullptr, kRefillFailedToSum},
        {"CountMondaySumFromStream", Outcome::ReadError, atCountSumFromStream, countMonday, Screen::Sum,
         afterPumps(1, countWeekdayHalf), countTableEmptied, kMondayFailedToSum},
        {"CountMonday", Outcome::End, atCountFromSum, countMonday, Screen::Ended, endOffered},
        // the count screen's narrowing
        {"CountNarrow", Outcome::Done, atCountFromSum, countNarrow, Screen::Count},
        {"CountNarrow", Outcome::Cancel, atCountFromSum, countNarrow, Screen::Count},
        {"CountNarrow", Outcome::ReadError, atCountFromSum, countNarrow, Screen::Sum, narrowingPastCancel,
         statisticsFail, "選択条件で絞り込みに失敗しました、「総数決定画面」に戻ります。"},
        {"CountNarrowSumIgnored", Outcome::ReadError, atCountSumIgnored, countNarrow, Screen::Data,
         narrowingPastCancel, statisticsFail, "選択条件で絞り込みに失敗しました、「データ数決定画面」に戻ります。"},
    };
    return table;
}

// ---- what a landing is -----------------------------------------------------------

int tableRows(ProgramRun& run, Screen s)
{
    switch (s) {
    case Screen::Data: return run.app.st.strDemeData.isEmpty() ? 0 : 1;
    case Screen::Sum: {
        frmSosu* f = run.sum();
        const int n = f->List7->listCount();
        return n == f->List1->listCount() && n == f->List6->listCount() ? n : -1;
    }
    case Screen::Count: {
        frmKosu* f = run.kosu();
        const int n = f->List4->listCount();
        return n == f->List1->listCount() && n == f->List3->listCount() ? n : -1;
    }
    default: return 1;
    }
}

uint8_t stepOf(Screen s)
{
    switch (s) {
    case Screen::Data: return 1;
    case Screen::Sum: return 2;
    case Screen::Count: return 3;
    case Screen::Main: return 5;
    default: return 0;
    }
}

// The shown screens among the wizard's and the main window.
std::vector<Screen> shownScreens(ProgramRun& run)
{
    std::vector<Screen> out;
    for (Screen s : {Screen::Data, Screen::Sum, Screen::Count, Screen::Main})
        if (Form* f = screenForm(run, s); f && f->isLoaded() && f->isVisible())
            out.push_back(s);
    return out;
}

std::string describe(ProgramRun& run)
{
    std::string out;
    for (Screen s : shownScreens(run))
        out += std::string(screenName(s)) + "; ";
    if (out.empty())
        out = "no window; ";
    out += "boxes: " + run.fx.msg.texts().join(QStringLiteral(" | ")).toStdString();
    return out;
}

void expectLanding(ProgramRun& run, Screen lands)
{
    AppState& st = run.app.st;
    if (lands == Screen::Ended) {
        EXPECT_EQ(run.processEnds, 1) << describe(run);
        EXPECT_TRUE(shownScreens(run).empty()) << describe(run);
        return;
    }
    const std::vector<Screen> shown = shownScreens(run);
    ASSERT_EQ(shown, std::vector<Screen>{lands}) << "expected only " << screenName(lands) << "; shown: " << describe(run);
    Form* f = screenForm(run, lands);
    EXPECT_TRUE(f->isEnabled());
    EXPECT_GT(tableRows(run, lands), 0) << screenName(lands) << " shows its table filled";
    // How far the wizard got: at least the screen shown (a back step keeps the count
    // of the screen it came from).
    EXPECT_GE(st.bytWizStep, stepOf(lands));
    EXPECT_LE(st.bytWizStep, lands == Screen::Main ? 5 : 3);
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_EQ(st.bytErr, 0);
    EXPECT_EQ(st.bytEnd, 0);
    EXPECT_EQ(run.processEnds, 0);
    EXPECT_FALSE(waitShown(run));
    if (lands == Screen::Sum) {
        EXPECT_EQ(st.bytSosuGamen, 1);
    }
    // Back on the data-count screen, no window of a later screen is left over it.
    if (lands == Screen::Data) {
        for (const char* n : {"frmSearch", "frmJkn", "frmTk", "frmEst", "frmSdata"})
            EXPECT_FALSE(fncFormLoaded(run.app, QString::fromLatin1(n))) << n << " is left loaded";
    }
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), f->windowHandle()) << "the keyboard is on " << screenName(lands);
}

// The settings that differ between two settings lines, as "name: before -> after".
// The draw's try limit is a working value each screen's opening sets for its own
// draws, not a setting of the user's.
std::string changedSettings(const QString& before, const QString& after, const char* chosen)
{
    const QStringList a = before.split(QLatin1Char('#')), b = after.split(QLatin1Char('#'));
    const QStringList skip = QString::fromLatin1(chosen).split(QLatin1Char(' '), Qt::SkipEmptyParts) +
                             QStringList{QStringLiteral("lngTryMax")};
    std::string out;
    for (const AppDataField& f : appDataFields()) {
        const int i = f.no - 1;
        if (skip.contains(QLatin1String(f.name)) || a.value(i) == b.value(i))
            continue;
        out += std::string(f.name) + ": " + a.value(i).toStdString() + " -> " + b.value(i).toStdString() + "; ";
    }
    return out;
}

// The boxes that tell where the user goes back to.
QStringList boxesNamingAScreen(ProgramRun& run)
{
    QStringList out;
    for (const QString& t : run.fx.msg.texts())
        if (t.contains(QStringLiteral("に戻ります")))
            out.append(t);
    return out;
}

// The sum screen's next-draw row as it shows (each label's caption and colours),
// when that screen is shown; empty otherwise.
using NextRowLook = std::vector<std::string>;
NextRowLook nextRowLook(ProgramRun& run, Screen s)
{
    NextRowLook out;
    frmSosu* f = s == Screen::Sum ? run.sum() : nullptr;
    if (!f || !f->isLoaded() || !f->isVisible())
        return out;
    for (Label* l : {f->Label136, f->Label137, f->Label138, f->Label139, f->Label140, f->Label141})
        out.push_back(l->objectName().toStdString() + " '" + l->caption().toStdString() + "' " +
                      QString::number(l->backColor(), 16).toStdString() + "/" +
                      QString::number(l->foreColor(), 16).toStdString());
    return out;
}

// The landed screen's own next step works: the user can go on from it.
void expectGoesOn(ProgramRun& run, Screen from)
{
    run.fx.msg.clear();
    switch (from) {
    case Screen::Data: {
        const bool toSum = run.app.st.bytNoSosu == 0;
        run.dataNext();
        EXPECT_NO_FATAL_FAILURE(expectLanding(run, toSum ? Screen::Sum : Screen::Count));
        break;
    }
    case Screen::Sum:
        clickOn(run.sum()->Option1[7]);
        if (run.sum()->Check2->value() == 1)
            clickOn(run.sum()->Check2);
        sumNext(run);
        EXPECT_NO_FATAL_FAILURE(expectLanding(run, Screen::Count));
        break;
    case Screen::Count:
        countBack(run);
        EXPECT_NO_FATAL_FAILURE(expectLanding(run, run.app.st.bytNoSosu == 0 ? Screen::Sum : Screen::Data));
        break;
    case Screen::Main:
        clickOn(run.main->Command4);
        EXPECT_NO_FATAL_FAILURE(expectLanding(run, Screen::Count));
        break;
    case Screen::Ended:
        break;
    }
}

// Counts the showings of the count screen with its table empty: an opening that
// stopped must not flash the screen before the step lands elsewhere.
class EmptyShowWatch : public QObject {
public:
    explicit EmptyShowWatch(ProgramRun& run) : run_(run) { qApp->installEventFilter(this); }
    ~EmptyShowWatch() override { qApp->removeEventFilter(this); }
    int emptyShows = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmKosu") && o == run_.kosu() &&
            tableRows(run_, Screen::Count) <= 0)
            ++emptyShows;
        return false;
    }

private:
    ProgramRun& run_;
};

// ---- the table -----------------------------------------------------------------------

class WizardStepTest : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override { ASSERT_TRUE(sharedServer().isRunning()); }
    void TearDown() override { sharedServer().setFault(QStringLiteral("none")); }
};

TEST_P(WizardStepTest, EndsOnOneUsableScreen)
{
    const Row& row = rows()[GetParam()];
    QTemporaryDir folder;
    copyTree(folderInUse(), folder.path());
    ProgramRun run(folder.path());
    ASSERT_NO_FATAL_FAILURE(row.from(run));
    run.fx.msg.clear();
    const QString storedBefore = buildAppDataLine(run.app.st);

    // Questions offering a retry are declined: the user gives the step up.
    run.fx.msg.onShow = [&](const MsgRecord& r) {
        if (r.buttons != MsgButtons::Ok && (r.text.contains(QStringLiteral("再試行しますか")) ||
                                            r.text.contains(QStringLiteral("再取得しますか"))))
            run.fx.msg.pushAnswer(MsgAnswer::No);
    };
    bool acted = false;
    const auto when = row.when ? row.when
                      : row.outcome == Outcome::End ? std::function<bool(ProgramRun&)>(endOffered)
                                                    : std::function<bool(ProgramRun&)>(cancelOffered);
    if (row.outcome == Outcome::ClockFail) {
        ASSERT_TRUE(sharedServer().setFault(QStringLiteral("no-date")));
    }
    // A step that never ends is stopped as the program's end would stop it, far
    // beyond the pumps any step of the table takes (the sum screen's next step, with
    // its timing steps, about a million).
    constexpr int kHang = 30'000'000;
    int pumps = 0;
    bool hung = false;
    const bool moment = row.outcome == Outcome::Cancel || row.outcome == Outcome::ReadError ||
                        row.outcome == Outcome::End || row.outcome == Outcome::NoRows ||
                        row.outcome == Outcome::Fault;
    // The step holds the busy flag from its start to its landing: a pump that finds
    // it given back would let a click start a step inside this one.
    int pumpsFree = 0;
    run.fx.pump.onPump = [&] {
        if (++pumps > kHang && !hung) {
            hung = true;
            run.app.st.bytEnd = 1;
        }
        if (run.app.wizardStepDepth > 0 && run.app.st.bytBusy == 0)
            ++pumpsFree;
        if (!moment || acted || !when(run))
            return;
        acted = true;
        frmWait* w = run.app.fWait;
        if (row.fail) {
            row.fail(run);
        } else if (row.outcome == Outcome::Fault) {
            throw std::runtime_error("a routine failed unforeseen");
        } else if (row.outcome == Outcome::ReadError) {
            // A routine's failure as every one reports it.
            unloadWait(run.app);
            run.app.st.bytErr = 1;
        } else {
            ASSERT_TRUE(w && w->Command1->isVisible() && w->Command1->isEnabled());
            clickOn(w->Command1);
        }
    };
    const NextRowLook lookBefore = nextRowLook(run, row.lands);
    EmptyShowWatch watch(run);
    row.take(run);
    EXPECT_EQ(watch.emptyShows, 0) << "the count screen was shown with its table empty";
    EXPECT_EQ(pumpsFree, 0) << "pumps inside the step found the busy flag given back";
    ASSERT_FALSE(hung) << "the step never ended; " << describe(run);
    run.app.screens.kosuPanel = run.kosu();
    run.fx.pump.onPump = nullptr;
    run.fx.msg.onShow = nullptr;
    sharedServer().setFault(QStringLiteral("none"));
    if (row.outcome != Outcome::Done && row.outcome != Outcome::ClockFail) {
        ASSERT_TRUE(acted) << "the moment of the " << outcomeName(row.outcome) << " never came";
    }

    ASSERT_NO_FATAL_FAILURE(expectLanding(run, row.lands));
    if (row.box) {
        EXPECT_EQ(boxesNamingAScreen(run), QStringList{QString::fromUtf8(row.box)}) << describe(run);
    }
    if (row.outcome != Outcome::Done && row.lands != Screen::Ended) {
        // Back on the data-count screen the wizard starts over: a count of 2 made the
        // sum screen's next opening return at once.
        if (row.lands == Screen::Data) {
            EXPECT_EQ(run.app.st.bytWizStep, 1) << describe(run);
        }
        // The screen the user is put back on shows what it showed before the step.
        if (!lookBefore.empty()) {
            EXPECT_EQ(nextRowLook(run, row.lands), lookBefore) << screenName(row.lands) << "'s next-draw row";
        }
        EXPECT_EQ(changedSettings(storedBefore, buildAppDataLine(run.app.st), row.chosen), "")
            << "a failed step changes nothing stored";
        EXPECT_NO_FATAL_FAILURE(expectGoesOn(run, row.lands));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, WizardStepTest, ::testing::Range(size_t(0), rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             const Row& r = rows()[i.param];
                             return std::string(r.step) + "_" + outcomeName(r.outcome) + "_" + std::to_string(i.param);
                         });

// ---- the step keeps every other command out until it has landed -----------------

// One line of the history file made unreadable (a letter in a number), the line
// count kept: the data-count screen's opening reads it, fails and replaces the
// whole file from the server.
void damageHistory(ProgramRun& run)
{
    QFile f(run.historyPath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 3);
    ASSERT_EQ(bytes.at(0), ',');
    bytes[1] = 'X';
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

bool historyDamaged(ProgramRun& run) { return fileBytes(run.historyPath()).at(1) == 'X'; }

// A step that opens the data-count screen shows it while the step still runs: in
// the step's own body (the step waits for the screen to load, then finishes), or in
// its landing (the body's opening stopped and nothing else stands filled, so the
// landing opens the screen afresh). A click on the screen's 次へ(&T) in that span
// would start a step inside it, whose landing the outer step then overrides: it is
// refused, and the screen's next step works once the step has landed.
TEST(WizardStepHold, ADataScreenShownInsideAStepRefusesItsNextStepUntilTheStepLands)
{
    ASSERT_TRUE(sharedServer().isRunning());
    struct Case {
        const char* name;
        std::function<void(ProgramRun&)> from;
        std::function<void(ProgramRun&)> take;
        std::function<void(ProgramRun&)> before = nullptr; // after `from`, before the step
        // The body's opening of the data-count screen fails (a routine's failure, as
        // every one reports it) at its first pump: the landing opens it afresh, and
        // the click comes in that second opening.
        bool bodyOpeningFails = false;
    };
    const Case cases[] = {
        {"the main window's condition setting", atMain, mainConditions},
        {"the count screen's back step, the sum skipped", atCountSumIgnored, countBack},
        {"the sum screen's back step", atSum, sumBack},
        {"the main window's condition setting, the history file unreadable", atMain, mainConditions,
         damageHistory},
        {"the count screen's back step, the sum skipped, the screen opened by the landing", atCountSumIgnored,
         countBack, nullptr, true},
        {"the sum screen's back step, the screen opened by the landing", atSum, sumBack, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        copyTree(folderInUse(), folder.path());
        ProgramRun run(folder.path());
        ASSERT_NO_FATAL_FAILURE(c.from(run));
        if (c.before) {
            ASSERT_NO_FATAL_FAILURE(c.before(run));
        }
        // The screen whose command the step is: its guard runs in the step's body and
        // has ended when the step lands.
        Form* const stepForm = FormRegistry::activeForm();
        ASSERT_NE(stepForm, nullptr);
        int clicks = 0;
        int pumps = 0;
        bool clickInLanding = false;
        bool failed = false;
        bool hung = false;
        run.fx.pump.onPump = [&] {
            // A step run inside the step can leave the outer one waiting for a screen
            // that is gone: it is stopped as the program's end would stop it, far
            // beyond the pumps of these steps (some ten thousand).
            if (++pumps > 3'000'000 && !hung) {
                hung = true;
                run.app.st.bytEnd = 1;
            }
            frmData& d = run.data();
            const bool inBody = CommandGuard::running(stepForm);
            if (c.bodyOpeningFails && !failed && inBody && d.isLoaded() && !d.isVisible()) {
                failed = true;
                run.app.st.bytErr = 1;
                return;
            }
            if (clicks == 0 && run.app.wizardStepDepth > 0 && d.isLoaded() && d.isVisible() && d.standsFilled()) {
                ++clicks;
                clickInLanding = !inBody;
                clickOn(d.Command1);
            }
        };
        c.take(run);
        run.fx.pump.onPump = nullptr;
        ASSERT_FALSE(hung) << "the step never ended; " << describe(run);
        ASSERT_EQ(clicks, 1) << "the data-count screen stood shown inside the step";
        if (c.bodyOpeningFails) {
            ASSERT_TRUE(failed) << "the body's opening never pumped";
        }
        ASSERT_EQ(clickInLanding, c.bodyOpeningFails) << "the screen was shown by the landing";
        EXPECT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmSosu")) && run.sum()->isVisible()) << describe(run);
        EXPECT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmKosu")) && run.kosu()->isVisible()) << describe(run);
        ASSERT_NO_FATAL_FAILURE(expectLanding(run, Screen::Data));
        EXPECT_FALSE(historyDamaged(run)) << "the unreadable history was replaced";
        EXPECT_NO_FATAL_FAILURE(expectGoesOn(run, Screen::Data));
    }
}

} // namespace

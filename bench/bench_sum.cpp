// The sum screen: its opening on the real history (table, statistics, pools,
// labels), a weekday switch and the table export on the opened window, and the
// screen's own per-row work on synthetic sets of 2,200 and 4,400 draws to show that
// it grows linearly. The message pump and the timing step are injected as no-ops:
// the timing steps the program takes on purpose would dominate otherwise.

#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/windows.h"
#include "history/historyfile.h"
#include "mainwindow/frmmain.h"
#include "wizard/sum/frmsosu.h"
#include "wizard/sum/sumrules.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <random>

namespace {

// Answers at once, so a question the screen asks cannot hold up a timed run; the number of boxes
// is kept in shown.
struct NoMessages : hk::IMessageBox {
    int shown = 0;
    hk::MsgAnswer show(const QString&, hk::MsgIcon, hk::MsgButtons b, const QString&) override
    {
        ++shown;
        // A box with just an Ok button gets Ok; any other set of buttons gets Yes.
        return b == hk::MsgButtons::Ok ? hk::MsgAnswer::Ok : hk::MsgAnswer::Yes;
    }
};
// Each dialog returns an empty string straight away, without opening a window that would wait for
// a user.
struct NoDialogs : hk::IDialogs {
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};
// Each reading one second later, so stamped names never collide.
struct TickingClock : hk::IClock {
    // Mutable because now() is const in the interface and still has to move the time on. The step
    // comes before the return, so the first reading is 15:00:01 and the second 15:00:02.
    mutable QDateTime t{QDate(2025, 9, 26), QTime(15, 0)};
    QDateTime now() const override
    {
        t = t.addSecs(1);
        return t;
    }
};
struct NoSleep : hk::ISleeper {
    void sleepMs(int) override {}
};
struct Dice : hk::IRandom {
    // The seed is fixed and both randomize calls do nothing, so code under test cannot reseed it
    // and each new Dice gives the same sequence.
    std::mt19937_64 g{7};
    double rnd() override { return std::uniform_real_distribution<double>(0.0, 1.0)(g); }
    void randomize() override {}
    void randomize(double) override {}
};
struct NoPump : hk::IPump {
    void doEvents() override {}
};
struct NoDesktop : hk::IDesktop {
    void setClipboardText(const QString&) override {}
    QString clipboardText() override { return {}; }
    bool openFolder(const QString&) override { return true; }
    bool openUrl(const QString&) override { return true; }
    bool startCalculator() override { return true; }
    void setAlwaysOnTop(QWidget*, bool) override {}
};
struct NoSound : hk::ISound {
    bool open(const QString&, const QString&) override { return true; }
    void playFromStart(const QString&) override {}
    void stop(const QString&) override {}
    void close(const QString&) override {}
};

QString realHistory()
{
    QString text;
    hk::prcDemeDataOpen(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"), text);
    return text;
}

// The sum screen on the real history, the whole set chosen.
struct OpenScreen {
    // Members are destroyed in reverse order, so main goes before app, app before the services it
    // points to, and the temporary folder last. Keep the services above app and app above main.
    QTemporaryDir dir;
    NoMessages msg;
    NoDialogs dialogs;
    TickingClock clock;
    NoSleep sleeper;
    Dice dice;
    NoPump pump;
    NoDesktop desktop;
    NoSound sound;
    hk::App app;
    std::unique_ptr<hk::frmMain> main;
    // Not owned: it is looked up in the window registry once the screen is wired, and it is used
    // again after each unload.
    hk::frmSosu* sosu = nullptr;

    OpenScreen()
    {
        app.svc.msg = &msg;
        app.svc.dialogs = &dialogs;
        app.svc.clock = &clock;
        app.svc.sleeper = &sleeper;
        app.svc.random = &dice;
        app.svc.pump = &pump;
        app.svc.desktop = &desktop;
        app.svc.sound = &sound;
        // The defaults come first so that the path and flags set below replace them and not the
        // other way round.
        hk::prcAppDataDefault(app.st);
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        // The path in strAppPath ends with a slash and points into the temporary folder, so
        // DataFolder is made there and not beside the program.
        QDir().mkpath(dir.path() + QStringLiteral("/DataFolder"));
        app.st.bytNewSosu = 0;
        app.st.bytYoubi = 0;
        main = std::make_unique<hk::frmMain>(app);
        // The order matters: prcSosuCalc runs on the history just stored, and strSosuData is
        // copied into the selection only after that. Copying earlier would select the sums from
        // before the calculation.
        app.st.strDemeData = realHistory();
        hk::prcSosuCalc(app);
        // Written by hand, so it has to agree with the fixture and with the row count that open()
        // expects.
        app.st.intDemeDataCnt = 2037;
        app.st.strSelData = app.st.strDemeData;
        app.st.strSelSosu = app.st.strSosuData;
        hk::wireSumScreen(app);
        sosu = hk::findWindowAs<hk::frmSosu>(app, QStringLiteral("frmSosu"));
    }
    ~OpenScreen() { close(); }

    // Resets the step, screen and error flags before each showing, so that an earlier run cannot
    // influence this one. Success needs a visible window and all 2,037 rows in List7; a
    // half-filled screen does not count as opened.
    bool open()
    {
        app.st.bytWizStep = 1;
        app.st.bytSosuGamen = 0;
        app.st.bytErr = 0;
        hk::showWindow(app, QStringLiteral("frmSosu"));
        return sosu->isVisible() && sosu->List7->listCount() == 2037;
    }
    // Can run on a screen that is already unloaded: the opening benchmark closes after each pass
    // and the destructor closes once more. The wait window is unloaded only if one exists.
    void close()
    {
        app.st.bytSosuUnload = 1;
        sosu->unload();
        if (app.fWait)
            app.fWait->unload();
    }
};

void BM_SumScreenOpening_Real(benchmark::State& state)
{
    OpenScreen s;
    for (auto _ : state) {
        if (!s.open())
            state.SkipWithError("the sum screen did not open");
        // Closing is kept off the clock, so the figure is the opening alone.
        state.PauseTiming();
        s.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SumScreenOpening_Real)->Unit(benchmark::kMillisecond);

void BM_SumScreenWeekdaySwitch_Real(benchmark::State& state)
{
    OpenScreen s;
    if (!s.open()) {
        // Returning before the loop is allowed once the error is set; the library then reports the
        // run as failed.
        state.SkipWithError("the sum screen did not open");
        return;
    }
    for (auto _ : state) {
        // Both to Thursdays (a filter) and back to both weekdays (a reload).
        s.sosu->Command5->click();
        // Going back to both weekdays restores the starting rows, so each pass filters the same
        // full set.
        s.sosu->Command7->click();
    }
    // Two clicks per pass, so the item rate counts single switches.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SumScreenWeekdaySwitch_Real)->Unit(benchmark::kMillisecond);

void BM_SumScreenCsvExport_Real(benchmark::State& state)
{
    OpenScreen s;
    if (!s.open()) {
        state.SkipWithError("the sum screen did not open");
        return;
    }
    for (auto _ : state) {
        s.sosu->prcCsvOut();
        // Checked in each pass, so that an export which gives up early is reported as an error and
        // not as a very fast one.
        if (s.sosu->bytCsvOk != 1)
            state.SkipWithError("the export failed");
    }
}
BENCHMARK(BM_SumScreenCsvExport_Real)->Unit(benchmark::kMillisecond);

// ---- the screen's own per-row work on synthetic sets ----------------------------------

struct Synthetic {
    QString sums;                      // one sum per CR LF line
    // The same sums as a list, the form countDigits takes.
    QStringList sumList;
    std::vector<hk::sum::TableRow> rows;
};

Synthetic synthetic(int draws)
{
    // The seed depends on the size: 2,200 and 4,400 rows are different sets, but each is the same
    // in every run.
    std::mt19937 gen(20250925u + unsigned(draws));
    std::uniform_int_distribution<int> pick(1, 43);
    Synthetic s;
    s.rows.reserve(size_t(draws));
    for (int i = 0; i < draws; ++i) {
        QList<int> nums;
        // Repeats are thrown away until six different numbers from 1 to 43 are found, so a sum
        // lies between 1+2+3+4+5+6 = 21 and 38+39+40+41+42+43 = 243.
        while (nums.size() < 6) {
            const int v = pick(gen);
            if (!nums.contains(v))
                nums.append(v);
        }
        std::sort(nums.begin(), nums.end());
        int total = 0;
        QStringList two;
        for (int v : nums) {
            total += v;
            // Padded to two digits, so 7 becomes 07 and the six joined numbers are always 17
            // characters long.
            two << QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        }
        s.sums += QString::number(total) + QStringLiteral("\r\n");
        s.sumList << QString::number(total);
        // Row numbers count down from draws to 1, newest first. The weekday alternates with i, so
        // a filter on one weekday keeps exactly half: 1,100 of 2,200 rows.
        s.rows.push_back({QString::number(draws - i), QStringLiteral("25/09/25"),
                          i % 2 ? QStringLiteral("月") : QStringLiteral("木"), two.join(QLatin1Char(',')),
                          QString::number(total), QStringLiteral("奇数3偶数3"), QStringLiteral("子"),
                          QStringLiteral("大安"), QString::number(i % 30), QStringLiteral("U3D3"),
                          QStringLiteral("常")});
    }
    return s;
}

void BM_SumScreenRows_Synthetic(benchmark::State& state)
{
    const Synthetic s = synthetic(int(state.range(0)));
    const hk::sum::DrawHooks none;
    for (auto _ : state) {
        const hk::sum::SumPools p = hk::sum::buildSumPools(s.sums, hk::sum::NeverSeenBands{}, none);
        const hk::sum::DigitCounts c = hk::sum::countDigits(s.sumList);
        const auto kept = hk::sum::keepWeekday(s.rows, QStringLiteral("木"));
        const QString csv = hk::sum::tableCsvText(s.rows);
        // Adding up one size from each of the four results keeps the compiler from dropping any of
        // the calls.
        benchmark::DoNotOptimize(p.lst1All.size() + c.rows + kept.size() + csv.size());
    }
    // Gives the library the n of each run; Complexity() on the registration fits the growth curve
    // from the two sizes.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SumScreenRows_Synthetic)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond)->Complexity();

// Never-seen sums on: the search for absent sums (timing step injected as nothing).
void BM_NeverSeenSums(benchmark::State& state)
{
    const Synthetic s = synthetic(int(state.range(0)));
    hk::sum::NeverSeenBands b;
    b.on = true;
    hk::sum::DrawHooks h;
    std::mt19937 g(3);
    // The generator is captured by reference, so it has to outlive the hooks. The bound of 0.999
    // keeps the value below 1 even if float rounding returns the bound itself.
    h.fresh = [&g] { return std::uniform_real_distribution<float>(0.0f, 0.999f)(g); };
    for (auto _ : state) {
        const hk::sum::SumPools p = hk::sum::buildSumPools(s.sums, b, h);
        benchmark::DoNotOptimize(p.lst1All.size());
    }
}
BENCHMARK(BM_NeverSeenSums)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond);

// One sample of the sum draw beyond its timing step: mode 2 with a range no pool
// sum reaches, so every sample is taken until the attempt limit.
void BM_SumDrawSample(benchmark::State& state)
{
    const Synthetic s = synthetic(2200);
    QStringList odd, even;
    for (const QString& x : s.sumList)
        (x.toInt() % 2 ? odd : even) << x;
    const hk::sum::ParsedPools pools = hk::sum::ParsedPools::parse(s.sumList, odd, even);
    hk::sum::SumSettings set;
    // Only 37+39+40+41+42+43 makes 242 and only 38 to 43 makes 243, two of the 6,096,454 possible
    // combinations, so a set of 2,200 draws is very unlikely to contain either.
    set.hanniMin2 = 242;
    set.hanniMax2 = 243;
    hk::sum::DrawHooks h;
    std::mt19937 g(5);
    h.loop = hk::LoopCtl::of([] {}, [] { return false; });
    h.timing = [] {};
    h.fresh = [&g] { return std::uniform_real_distribution<float>(0.0f, 0.999f)(g); };
    const int limit = 10000;
    for (auto _ : state) {
        const hk::sum::DrawOutcome o = hk::sum::drawSum(2, set, pools, limit, 0, h);
        benchmark::DoNotOptimize(o.intSosu);
    }
    // Counts samples and not draws: each pass is entered as 10,000 + 1 items, so the item rate
    // describes a single sample.
    state.SetItemsProcessed(state.iterations() * (limit + 1));
}
BENCHMARK(BM_SumDrawSample)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, because Qt chooses its platform plugin there. This
    // replaces a value from the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

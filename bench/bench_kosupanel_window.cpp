// The count screen's past-draw panel in its window, for 2,200 and 4,400 synthetic
// draws, with a message pump that does nothing: the panel's share of the opening
// (header rows, next-draw row, statistics, number box), the opening with Monday
// draws only, the Monday switch, the narrowing with every number marked and the
// CSV export with its write.
#include "core/app.h"
#include "core/waits.h"
#include "history/fillers.h"
#include "history/historyfile.h"
#include "mainwindow/frmmain.h"
#include "wizard/count/frmkosu.h"
#include "wizard/count/kosupanel_table.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>

namespace {

using benchkit::NoPump;
using benchkit::NoSleep;
using benchkit::TickingClock;
using benchkit::YesBox;

QString syntheticHistory(int draws) { return benchkit::syntheticHistory(draws); }

// One program run with the count screen open on `draws` synthetic draws.
struct Run {
    // The services are declared before app, and app before main, so destruction runs the other
    // way: the main window goes first and the services that app points to go last.
    YesBox box;
    TickingClock clock;
    NoSleep sleep;
    NoPump pump;
    QTemporaryDir dir;
    hk::App app;
    std::unique_ptr<hk::frmMain> main;
    hk::frmKosu* k = nullptr;
    hk::KosuTable both;

    // Two draws a week make 3.5 days a draw, so the clock moves on by that much for each draw
    // beyond 2,037, plus 120 days of slack. For 2,200 draws that is 163 * 7 / 2 + 120 = 690 days
    // after 2025-09-27. Multiplying before dividing keeps the half days until the end.
    explicit Run(int draws, uint8_t youbi = 0)
        : clock(QDateTime(QDate(2025, 9, 27).addDays((draws - 2037) * 7 / 2 + 120), QTime(10, 0)))
    {
        // All four services are in place before frmMain is built and the count screen loads, as
        // both work through app.
        app.svc.msg = &box;
        app.svc.clock = &clock;
        app.svc.sleeper = &sleep;
        app.svc.pump = &pump;
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        QDir().mkpath(dir.path() + QStringLiteral("/DataFolder"));
        app.st.strDemeData = syntheticHistory(draws);
        // This overload gets nothing but app, so the history has to be stored in it first.
        hk::prcSosuCalc(app);
        app.st.strSelData = app.st.strDemeData;
        // The count is held in 16 bits, so a run must stay at or below 32,767 draws; 4,400 fits.
        app.st.intDemeDataCnt = int16_t(draws);
        app.st.intSelCnt = 30;
        app.st.bytYoubi = youbi;
        main = std::make_unique<hk::frmMain>(app);
        app.fMain = main.get();
        hk::wireCountScreen(app);
        k = app.windows.as<hk::frmKosu>(QStringLiteral("frmKosu"));
        k->load();
        // The snapshot is taken straight after loading, before a benchmark can filter the rows,
        // and restoreBoth writes it back.
        both = hk::readKosuTable(*k);
    }
    ~Run()
    {
        // The flag is raised before the unloading, so the windows' closing code sees it set. The
        // screen and the wait window are then unloaded while app and the main window still exist.
        app.st.bytEnd = 1;
        if (k->isLoaded())
            k->unload();
        hk::unloadWait(app);
    }
    void restoreBoth()
    {
        // The caption goes back along with the rows. The Monday benchmarks check it after their
        // loops, and without this reset a caption left by an earlier pass could satisfy the check.
        hk::writeKosuTable(*k, both);
        k->Label31->setCaption(QStringLiteral("月木データ"));
    }
};

void BM_OpeningPanelShare(benchmark::State& state)
{
    Run run(int(state.range(0)));
    hk::frmKosu* k = run.k;
    // An error raised before the loop makes the loop run zero passes, so a half-filled screen
    // gives no timing.
    if (k->List4->listCount() != state.range(0))
        state.SkipWithError("the table did not fill");
    for (auto _ : state) {
        // Each caption takes row 0 of its list, the newest draw, with a space in front.
        const std::pair<hk::Label*, hk::ListBox*> rows[] = {
            {k->Label43, k->List4}, {k->Label44, k->List5}, {k->Label45, k->List6}, {k->Label49, k->List7}};
        for (const auto& [label, list] : rows)
            label->setCaption(QLatin1Char(' ') + list->list(0));
        k->prcJikaiSet();
        hk::prcKosuTkSet(run.app, run.app.screens);
        hk::prcBunpuSet(run.app, run.app.screens);
        k->prcDemePool();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpeningPanelShare)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_MondayOpening(benchmark::State& state)
{
    Run run(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // The filter leaves Monday rows alone in the lists, so without this refill the second pass
        // would time an already reduced table. The refill is set-up work and stays outside the
        // timing.
        run.restoreBoth();
        state.ResumeTiming();
        // The flag is 1 just for the duration of the call and is back at 0 before the next refill.
        run.k->bytKosuKidou = 1;
        run.k->prcKosuGetuData();
        run.k->bytKosuKidou = 0;
    }
    if (run.k->Label31->caption() != QStringLiteral("月データ"))
        state.SkipWithError("the Monday rows were not shown");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MondayOpening)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// "月データ(&P)" whole: the both-weekday refill from the data set, then the filter.
void BM_MondaySwitch(benchmark::State& state)
{
    Run run(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        run.restoreBoth();
        state.ResumeTiming();
        run.k->Command6_Click();
    }
    if (run.k->Label31->caption() != QStringLiteral("月データ"))
        state.SkipWithError("the Monday rows were not shown");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MondaySwitch)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_NarrowEveryNumberMarked(benchmark::State& state)
{
    Run run(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        run.restoreBoth();
        // Marking the numbers is set-up too, so the timing covers the narrowing click alone.
        run.k->Command9_Click();
        state.ResumeTiming();
        run.k->Command8_Click();
    }
    // With every number marked no row may drop out: 2,200 rows in must be 2,200 rows out.
    if (run.k->List4->listCount() != state.range(0))
        state.SkipWithError("rows were lost");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NarrowEveryNumberMarked)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_CsvExport(benchmark::State& state)
{
    Run run(int(state.range(0)));
    for (auto _ : state)
        run.k->Command14_Click();
    // The flag is read after the loop, so it reports on the last export.
    if (run.k->bytKosuCsvOk != 1)
        state.SkipWithError("the export failed");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CsvExport)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name while QApplication is constructed, so the variable has to be set
    // before it. It is set unconditionally, replacing whatever the caller chose.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

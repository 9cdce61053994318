// The search window's result commands over the real count screen, for 2,200 and
// 3,000 synthetic draws with every draw in the result list and a message pump that
// does nothing: the CSV export with its write, and the narrowing of the count
// screen with the refresh of its statistics.
#include "core/app.h"
#include "core/waits.h"
#include "history/historyfile.h"
#include "mainwindow/frmmain.h"
#include "search/frmsearch.h"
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

// A fixed seed of its own is passed, so each run asks for the same draws.
QString syntheticHistory(int draws) { return benchkit::syntheticHistory(draws, 20251212u); }

// The count screen open on `draws` synthetic draws, the search window open over it
// with every draw in its result list.
struct Run {
    // Declaration order matters: app is destroyed before the services it points to, and main
    // before app. The two window pointers come from app's window list.
    YesBox box;
    TickingClock clock;
    NoSleep sleep;
    NoPump pump;
    QTemporaryDir dir;
    hk::App app;
    std::unique_ptr<hk::frmMain> main;
    hk::frmKosu* k = nullptr;
    hk::frmSearch* s = nullptr;
    hk::KosuTable table;
    QStringList found;

    // The clock moves on 3.5 days for each draw beyond 2,037, plus 120 days of slack. For 3,000
    // draws that is 963 * 7 / 2 + 120 = 3,490 days after 2025-09-27.
    explicit Run(int draws)
        : clock(QDateTime(QDate(2025, 9, 27).addDays((draws - 2037) * 7 / 2 + 120), QTime(10, 0)))
    {
        app.svc.msg = &box;
        app.svc.clock = &clock;
        app.svc.sleeper = &sleep;
        app.svc.pump = &pump;
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        QDir().mkpath(dir.path() + QStringLiteral("/DataFolder"));
        app.st.strDemeData = syntheticHistory(draws);
        hk::prcSosuCalc(app);
        app.st.strSelData = app.st.strDemeData;
        app.st.intDemeDataCnt = int16_t(draws);
        app.st.intSelCnt = 30;
        main = std::make_unique<hk::frmMain>(app);
        app.fMain = main.get();
        // Both screens are wired before either is requested by name.
        hk::wireCountScreen(app);
        hk::wireSearch(app);
        k = app.windows.as<hk::frmKosu>(QStringLiteral("frmKosu"));
        k->load();
        table = hk::readKosuTable(*k);
        // The results are the count screen's own draw numbers, so the screen must be loaded first.
        // They are padded to five digits: 2200 becomes 02200.
        for (const QString& d : table.cols[hk::KcKaisu])
            found << QStringLiteral("%1").arg(d.toInt(), 5, 10, QLatin1Char('0'));
        hk::showWindow(app, QStringLiteral("frmSearch"));
        s = app.windows.as<hk::frmSearch>(QStringLiteral("frmSearch"));
        fillResults();
    }
    ~Run()
    {
        // The flag is raised before the windows close. The search window is unloaded first, as it
        // was opened over the count screen.
        app.st.bytEnd = 1;
        if (s->isLoaded())
            s->unload();
        if (k->isLoaded())
            k->unload();
        hk::unloadWait(app);
    }
    void fillResults()
    {
        // Clearing first keeps a second call from listing each draw twice.
        s->List1->clear();
        for (const QString& f : found)
            s->List1->addItem(f);
    }
};

void BM_SearchCsvEveryRow(benchmark::State& state)
{
    Run run(int(state.range(0)));
    if (run.s->List1->listCount() != state.range(0))
        state.SkipWithError("the results did not fill");
    for (auto _ : state)
        run.s->Command12_Click();
    // The error code is read after the loop, so it speaks for the last export.
    if (run.app.st.bytErr != 0)
        state.SkipWithError("the export failed");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SearchCsvEveryRow)->Arg(2200)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SearchNarrowEveryRow(benchmark::State& state)
{
    Run run(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // The full table is written back outside the timing, so each narrowing starts from the
        // same rows whatever the previous one left.
        hk::writeKosuTable(*run.k, run.table);
        state.ResumeTiming();
        run.s->Command11_Click();
    }
    // The row count alone would not be enough: a command that returned early would also leave
    // every row in place. The flag shows that the narrowing was carried out.
    if (run.k->List4->listCount() != state.range(0) || run.app.st.bytShiborikomiZumi != 1)
        state.SkipWithError("the narrowing did not keep every row");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SearchNarrowEveryRow)->Arg(2200)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, because Qt picks its platform there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

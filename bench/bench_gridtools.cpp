// Speed of the details grid's tools on 2,200 rows with the real message pump: the
// in-grid search over all cells (< 200 ms) and in one column (< 40 ms), clearing
// every mark and a colour swap (< 50 ms each), and the CSV export with its write
// (< 200 ms).
#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "details/frmjkn.h"
#include "history/fillers.h"
#include "platform/realservices.h"

#include "../tests/support/standins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "benchkit.h"
#include "benchtable.h"

#include <benchmark/benchmark.h>

using namespace hk;

namespace {

using benchkit::YesBox;

using benchkit::fillRows;

struct Bench {
    QtPump pump;
    YesBox box;
    benchkit::TickingClock clock{QDateTime(QDate(2025, 10, 2), QTime(9, 0))};
    ThreadSleeper sleeper;
    QTemporaryDir dir;
    App app;
    test::StandInTable sosu{QStringLiteral("frmSosu"), sosuListNames()};

    explicit Bench(int rows)
    {
        app.svc.pump = &pump;
        app.svc.msg = &box;
        app.svc.clock = &clock;
        app.svc.sleeper = &sleeper;
        prcAppDataDefault(app.st);
        app.st.bytDataMode = 0;
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        QDir(dir.path()).mkpath(QStringLiteral("DataFolder"));
        sosu.wireInto(app, true);
        fillRows(sosu, rows);
        sosu.load();
        wireDetails(app);
    }
    ~Bench()
    {
        app.st.bytEnd = 1;
        if (Form* f = FormRegistry::find(QStringLiteral("frmJkn")))
            f->unload();
        sosu.unload();
        // The search's wait window is the App's to build and the run's to end.
        unloadWait(app);
        delete app.fWait;
        // Cleared because the App itself is destroyed after this body and must not meet a freed
        // pointer.
        app.fWait = nullptr;
    }
    frmJkn& open()
    {
        AppState& st = app.st;
        st.bytJknClose = 0;
        st.strJknValue = QStringLiteral("詳細");
        st.bytJknColumn = 21;
        showWindow(app, QStringLiteral("frmJkn"));
        prcWaitJkn(app);
        return *findWindowAs<frmJkn>(app, QStringLiteral("frmJkn"));
    }
};

// Whether the search left orange hits in column `col` (-1: any column).
bool hits(frmJkn& j, int col)
{
    FlexGrid* g = j.MSFlexGrid2;
    // Row 0 and the last row are left out. The scan stops at the first hit, so only a failed
    // search costs a pass over the whole range.
    for (int r = 1; r < g->rows() - 1; ++r)
        for (int c = 0; c < g->cols(); ++c)
            if ((col < 0 || c == col) && g->cellBackColorAt(r, c) == 0x80C0FF)
                return true;
    return false;
}

void BM_SearchAllCells(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the last round's hits; if they stayed, a search that found nothing would still
        // pass the test below.
        j.prcColorClear();
        b.app.st.bytJknSearchAll = 1;
        j.Text1->setText(QStringLiteral("1"));
        state.ResumeTiming();
        j.Command10_Click();
        state.PauseTiming();
        if (!hits(j, -1))
            state.SkipWithError("the search found nothing");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SearchAllCells)->Arg(2200)->Unit(benchmark::kMillisecond);

void BM_SearchOneColumn(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        j.prcColorClear();
        b.app.st.bytJknSearchAll = 0;
        // This heading belongs to column 7, the one tested below, and 友引 is one of the six values
        // of that calendar cycle. Change heading, text and column together.
        j.strJknKoumoku = QStringLiteral("六曜");
        j.Text1->setText(QStringLiteral("友引"));
        state.ResumeTiming();
        j.Command10_Click();
        state.PauseTiming();
        if (!hits(j, 7))
            state.SkipWithError("the search found nothing");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SearchOneColumn)->Arg(2200)->Unit(benchmark::kMillisecond);

// Marks on every third row in four columns.
void mark(frmJkn& j, Color c)
{
    FlexGrid* g = j.MSFlexGrid2;
    for (int r = 1; r < g->rows() - 1; r += 3)
        for (int k : {0, 3, 6, 9})
            g->setCellBackColorAt(r, k, c);
}

void BM_ColorClear(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        // The marks have to be laid anew, or from the second round on an unmarked grid would be
        // cleared.
        mark(j, 0x80C0FF);
        state.ResumeTiming();
        j.prcColorClear();
    }
}
BENCHMARK(BM_ColorClear)->Arg(2200)->Unit(benchmark::kMillisecond);

void BM_SwapLightBlueToOrange(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        // Colours hold blue in the highest byte: FFFF00 is full blue and green without red, while
        // 80C0FF has red at its fullest, hence orange. The swap leaves these cells changed, so
        // each round paints them again.
        mark(j, 0xFFFF00);
        state.ResumeTiming();
        j.Command13_Click();
    }
}
BENCHMARK(BM_SwapLightBlueToOrange)->Arg(2200)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        j.Command7_Click();
        state.PauseTiming();
        if (j.bytJknCsvOk != 1)
            state.SkipWithError("the export failed");
        // Deleted untimed, so that each export starts with an empty folder and files do not pile
        // up over the rounds.
        QDir data(b.dir.path() + QStringLiteral("/DataFolder"));
        for (const QString& f : data.entryList(QDir::Files))
            data.remove(f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CsvExport)->Arg(2200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An argument the library does not know ends the program with 1 before a benchmark has run.
    // QApplication has taken its own arguments out by then.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Speed of the details screen with the real message pump: opening on every draw
// (2,200 rows: the real history topped up; and 8,000 synthetic rows), a narrowing,
// an undo and a colour filter. Targets: window ready < 300 ms, narrowing < 200 ms,
// undo < 150 ms, colour filter < 250 ms at 2,200 rows.
#include "core/app.h"
#include "core/appstate.h"
#include "core/waits.h"
#include "details/frmjkn.h"
#include "history/fillers.h"

#include "../tests/support/standins.h"

#include <QApplication>
#include <QFile>
#include "benchtable.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace hk;

namespace {

class QtPump : public IPump {
public:
    void doEvents() override { QCoreApplication::processEvents(); }
};

using benchkit::fillRows;

struct Bench {
    QtPump pump;
    App app;
    test::StandInTable sosu{QStringLiteral("frmSosu"), sosuListNames()};

    explicit Bench(int rows)
    {
        app.svc.pump = &pump;
        prcAppDataDefault(app.st);
        app.st.bytDataMode = 0;
        sosu.wireInto(app, true);
        fillRows(sosu, rows);
        sosu.load();
        wireDetails(app);
    }
    ~Bench()
    {
        app.st.bytEnd = 1;
        // The lookup can give null, hence the test; the window is unloaded before the table.
        if (Form* f = FormRegistry::find(QStringLiteral("frmJkn")))
            f->unload();
        sosu.unload();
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

void BM_OpenAllDraws(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    for (auto _ : state) {
        frmJkn& j = b.open();
        benchmark::DoNotOptimize(j.MSFlexGrid2->rows());
        state.PauseTiming();
        j.unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAllDraws)->Arg(2200)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_NarrowAndUndo(benchmark::State& state, bool undo)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        // A narrow round ends one level deep, at depth 2, so the next begins by undoing it. An
        // undo round takes its own narrowing back while timed and finds nothing to do here.
        if (j.depth() > 1)
            j.Command5->click();
        state.ResumeTiming();
        if (!undo) {
            // The double-click handler is called directly and gets no position, so the current
            // cell has to be chosen first.
            j.MSFlexGrid2->setRow(1);
            j.MSFlexGrid2->setCol(6);
            j.MSFlexGrid2_DblClick();
        } else {
            state.PauseTiming();
            j.MSFlexGrid2->setRow(1);
            j.MSFlexGrid2->setCol(6);
            j.MSFlexGrid2_DblClick();
            state.ResumeTiming();
            j.Command5->click();
        }
    }
}
BENCHMARK_CAPTURE(BM_NarrowAndUndo, narrow, false)->Arg(2200)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NarrowAndUndo, undo, true)->Arg(2200)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_ColourFilter(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        if (j.depth() > 1)
            j.Command5->click();
        // Marked only after the undo, so the colour lands on the full grid: rows 1, 4, 7 and so
        // on, without the last row.
        for (int r = 1; r < j.MSFlexGrid2->rows() - 1; r += 3)
            j.MSFlexGrid2->setCellBackColorAt(r, 4, 0x80C0FF);
        state.ResumeTiming();
        j.Command11->click();
    }
}
BENCHMARK(BM_ColourFilter)->Arg(2200)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set only when empty, so a platform chosen by the caller wins; it must happen before the
    // QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

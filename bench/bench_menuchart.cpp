// Speed of the popup search menu and the number chart with the message pump as
// nothing: the chart built from 2,200 and 3,000 count-screen rows, its clearing,
// a column-and-row toggle and its closing, and a search up or down that walks the
// whole 3,000-row table.
#include "core/app.h"
#include "core/appstate.h"
#include "core/waits.h"
#include "core/windows.h"
#include "history/fillers.h"
#include "mainwindow/frmmain.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "tools/chart/frmdmh.h"
#include "tools/menu/frmmenu.h"

#include "../tests/support/standins.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace hk;

namespace {

using benchkit::NoPump;
using benchkit::NoSleep;
using benchkit::YesBox;

// A constant time keeps anything derived from the date the same in every pass and every run.
class FixedClock : public IClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 10, 2), QTime(20, 0)); }
};

QStringList realDraws()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Each record is cut at its CRLF. Seventeen characters from the second one on are the six
    // two-digit numbers and their five commas: 6 * 2 + 5 = 17.
    for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << line.mid(1, 17);
    return out;
}

struct Bench {
    NoPump pump;
    FixedClock clock;
    NoSleep sleeper;
    YesBox box;
    App app;
    // Declared after app, the windows are destroyed before it and before the services it points
    // to.
    std::unique_ptr<frmMain> main;
    std::unique_ptr<test::StandInTable> kosu;

    Bench()
    {
        app.svc.pump = &pump;
        app.svc.clock = &clock;
        app.svc.sleeper = &sleeper;
        app.svc.msg = &box;
        // The defaults are loaded before any window is built, and the count-screen setting below
        // comes after them so that they cannot overwrite it.
        prcAppDataDefault(app.st);
        main = std::make_unique<frmMain>(app);
        kosu = std::make_unique<test::StandInTable>(QStringLiteral("frmKosu"), kosuListNames());
        kosu->wireInto(app, false);
        wireChart(app);
        wireMenu(app);
        // The menu has to be wired before it can be loaded by name; BM_SearchWholeTable later
        // looks up this same window.
        loadWindow(app, QStringLiteral("frmMenu"));
        app.st.bytKosuGamen = 1;
    }

    // The count screen's table with `rows` rows: the real draws, repeated.
    void table(int rows)
    {
        const QStringList draws = realDraws();
        QStringList kaisu, deme, eto, hiduke;
        for (int i = 0; i < rows; ++i) {
            kaisu << QString::number(rows - i);
            deme << draws[i % draws.size()];
            eto << QStringLiteral("子");
            // The day cycles through 01 to 28, so the text is a valid September date on every row.
            hiduke << QStringLiteral("25/09/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        }
        kosu->setColumn(PastCol::Kaisu, kaisu);
        kosu->setColumn(PastCol::Deme, deme);
        kosu->setColumn(PastCol::Eto, eto);
        kosu->setColumn(PastCol::Hiduke, hiduke);
        kosu->setColumn(PastCol::Kigu, QStringList(rows, QStringLiteral("3:3")));
        if (!kosu->isLoaded())
            kosu->load();
    }

    frmDmh* openChart()
    {
        // The busy flag is up while the window is shown and down again before the caller gets the
        // chart, so the clicks that follow run with it at 0.
        app.st.bytBusy = 1;
        showWindow(app, QStringLiteral("frmDmh"));
        app.st.bytBusy = 0;
        return findWindowAs<frmDmh>(app, QStringLiteral("frmDmh"));
    }
};

// Held by pointer so that main can destroy it while QApplication still exists; a plain global
// would outlive it.
std::unique_ptr<Bench> gBench;
Bench& bench()
{
    // Built on first use, which comes after main has constructed QApplication. Widgets cannot be
    // created earlier.
    if (!gBench)
        gBench = std::make_unique<Bench>();
    return *gBench;
}

void BM_ChartBuild(benchmark::State& state)
{
    Bench& b = bench();
    b.table(int(state.range(0)));
    for (auto _ : state) {
        frmDmh* d = b.openChart();
        benchmark::DoNotOptimize(d->msfg1->rows());
        state.PauseTiming();
        // Closing is left out of the timing, but it must happen, so that the next pass builds the
        // chart anew.
        d->unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartBuild)->Arg(2200)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ChartClear(benchmark::State& state)
{
    Bench& b = bench();
    b.table(int(state.range(0)));
    frmDmh* d = b.openChart();
    for (auto _ : state) {
        // One cell in the last row is coloured before each click, so that no pass clears a chart
        // that is already clear.
        d->msfg1->setCellBackColorAt(int(state.range(0)), 43, 0x0000FF);
        d->Command4->click();
    }
    d->unload();
}
BENCHMARK(BM_ChartClear)->Arg(2200)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ChartColumnAndRowToggle(benchmark::State& state)
{
    Bench& b = bench();
    b.table(int(state.range(0)));
    frmDmh* d = b.openChart();
    // With both boxes ticked one click acts on a column and a row together. They are unticked
    // again before the chart closes.
    d->Check2->setValue(1);
    d->Check3->setValue(1);
    QWidget* vp = d->msfg1->viewport();
    d->msfg1->setTopRow(1);
    // The click needs a visible cell, since its position is the centre of this rectangle; an empty
    // rectangle means the cell is scrolled out of view.
    const QRect cell = d->msfg1->cellRect(2, 5);
    if (cell.isEmpty())
        state.SkipWithError("cell out of view");
    const QPoint p = cell.center();
    // Cell (1, 5) shares the column of the clicked cell (2, 5) but not its row, so a change of its
    // colour shows that the column was toggled and not just the cell.
    const Color before = d->msfg1->cellBackColorAt(1, 5);
    auto click = [&] {
        for (auto t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // A release carries no held button in its state, as the left button is already up by
            // then, while the press lists it as held.
            QMouseEvent e(t, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &e);
        }
    };
    // This trial click is checked before any timing. The timed clicks then switch the marking off
    // and on by turns.
    click();
    if (d->msfg1->cellBackColorAt(1, 5) == before)
        state.SkipWithError("the click toggled nothing");
    for (auto _ : state)
        click();
    d->Check2->setValue(0);
    d->Check3->setValue(0);
    d->unload();
}
BENCHMARK(BM_ChartColumnAndRowToggle)->Arg(2200)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ChartClose(benchmark::State& state)
{
    Bench& b = bench();
    b.table(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass needs a freshly opened chart because the timed click closes it.
        frmDmh* d = b.openChart();
        state.ResumeTiming();
        d->Command2->click();
    }
}
BENCHMARK(BM_ChartClose)->Arg(2200)->Arg(3000)->Unit(benchmark::kMillisecond);

// The worst case: the value is in no other row, so the walk visits the whole table.
void BM_SearchWholeTable(benchmark::State& state)
{
    Bench& b = bench();
    b.table(3000);
    auto* m = findWindowAs<frmMenu>(b.app, QStringLiteral("frmMenu"));
    const bool up = state.range(0) == 1;
    // The starting row gets a value that differs from the "3:3" of all other rows. Going up starts
    // at the last row, 2999, and going down at row 0, so either way the whole table lies ahead.
    b.kosu->setListItem(QStringLiteral("List2"), up ? 2999 : 0, QStringLiteral("6:0"));
    for (auto _ : state) {
        // The row is selected again in each pass, so every search starts from the same end
        // wherever the previous one left the selection.
        b.kosu->selectTableRow(up ? 2999 : 0);
        b.app.st.bytMenuSource = 102;
        up ? m->mnuUp_Click() : m->mnuDown_Click();
    }
    b.kosu->setListItem(QStringLiteral("List2"), up ? 2999 : 0, QStringLiteral("3:3"));
}
BENCHMARK(BM_SearchWholeTable)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept; offscreen is just the fallback.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows must go before qapp does at the end of main.
    gBench.reset();
    return 0;
}

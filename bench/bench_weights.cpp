// Speed of the number-weight screens with the message pump and every delay
// injected as nothing: opening the probability screen on the real history, the
// statistics screen on 2,200 details rows, applying and OK with a 25,000-item box,
// the current-state count, the raise's worst case, and the emphasis and top-N tools.
#include "core/app.h"
#include "core/appstate.h"
#include "core/waits.h"
#include "history/fillers.h"
#include "mainwindow/frmmain.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "tools/weights/frmest.h"
#include "tools/weights/frmtk.h"

#include "../tests/support/standins.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace hk;

namespace {

using benchkit::NoPump;
using benchkit::NoSleep;
using benchkit::YesBox;

// Uniform values from 0 up to but not including 1, made from the top 53 bits of a generator with a
// fixed seed. With randomize empty, the sequence does not depend on the time of the run.
class FastRandom : public IRandom {
public:
    double rnd() override { return double(gen_() >> 11) * 0x1.0p-53; }
    void randomize() override {}
    void randomize(double) override {}

private:
    std::mt19937_64 gen_{42};
};
class FixedClock : public IClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 10, 2), QTime(20, 0)); }
};

QStringList realDraws()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    QStringList out;
    // An unreadable file gives an empty list, and no error is raised here.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Skips the first character and keeps 17: six two-digit numbers and five commas, 6 x 2 + 5.
    for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << line.mid(1, 17);
    return out;
}

// Takes the place of the details window under its name, with one grid and one label.
class Details : public Form {
public:
    Details() : Form(QStringLiteral("frmJkn"))
    {
        grid = newControl<FlexGrid>(this, "MSFlexGrid2");
        label = newControl<Label>(this, "Label1");
    }
    FlexGrid* grid = nullptr;
    Label* label = nullptr;
};

struct Bench {
    QTemporaryDir dir;
    FastRandom random;
    NoPump pump;
    FixedClock clock;
    NoSleep sleeper;
    YesBox box;
    App app;
    std::unique_ptr<frmMain> main;
    test::StandInTable kosu{QStringLiteral("frmKosu"), kosuListNames()};
    Details details;

    Bench()
    {
        app.svc.random = &random;
        app.svc.pump = &pump;
        app.svc.clock = &clock;
        app.svc.sleeper = &sleeper;
        app.svc.msg = &box;
        prcAppDataDefault(app.st);
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        main = std::make_unique<frmMain>(app);
        kosu.wireInto(app, false);
        app.windows.addExisting(QStringLiteral("frmJkn"), &details);
        wireWeightScreens(app);
        const QStringList draws = realDraws();
        // This table is given its column before it is loaded, while the details grid below is
        // loaded first and filled afterwards. Keep both orders.
        kosu.setColumn(PastCol::Deme, draws);
        kosu.load();
        // 2,200 details rows: the real history and then its newest draws again.
        QStringList rows = draws + draws.mid(0, 2200 - int(draws.size()));
        details.load();
        details.grid->setCols(6);
        // Two more rows than there is data: 2,200 draws occupy rows 1 to 2,200 of 2,202, leaving
        // row 0 for the heading and one blank row at the end.
        details.grid->setRows(int(rows.size()) + 2);
        for (int r = 0; r < rows.size(); ++r)
            details.grid->setTextMatrix(r + 1, 3, rows[r]);
        // The caption takes its number from the same list as the grid, so the two cannot disagree.
        details.label->setCaption(QStringLiteral("「詳細」 データ数：%1").arg(rows.size()));
    }
    ~Bench()
    {
        // Raised before any window is unloaded, so that the closing code already sees it.
        app.st.bytEnd = 1;
        for (const char* n : {"frmEst", "frmTk"})
            if (Form* f = FormRegistry::find(QString::fromLatin1(n)))
                f->unload();
        kosu.unload();
        details.unload();
    }
    // Shows the screen on each call and does not just look it up, so call it once and keep the
    // reference until the unload.
    frmEst& est()
    {
        showWindow(app, QStringLiteral("frmEst"));
        return *findWindowAs<frmEst>(app, QStringLiteral("frmEst"));
    }
    frmTk& tk()
    {
        showWindow(app, QStringLiteral("frmTk"));
        return *findWindowAs<frmTk>(app, QStringLiteral("frmTk"));
    }
    void setWeights(frmEst& e, int each, int first)
    {
        // The first eight numbers get one weight and the other 35 the other: each = 1 and first =
        // 3000 give 8 x 3000 + 35 = 24,035 in total.
        for (int i = 0; i < 43; ++i)
            e.Upd[i]->setValue(i < 8 ? first : each);
    }
};

// Built on first use and gone before the application object.
std::unique_ptr<Bench> gBench;
// Built lazily because its widgets need a QApplication, which does not exist while globals are
// initialised. Settings that one benchmark changes in it remain for the next, so each has to set
// what it depends on.
Bench& bench()
{
    if (!gBench)
        gBench = std::make_unique<Bench>();
    return *gBench;
}

void BM_ProbabilityScreenOpening(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        // Opening and unloading are both inside the timing, so the figure covers the whole cycle.
        frmEst& e = b.est();
        benchmark::DoNotOptimize(e.weight(0));
        e.unload();
    }
}
BENCHMARK(BM_ProbabilityScreenOpening)->Unit(benchmark::kMillisecond);

void BM_StatisticsScreenOn2200Rows(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        frmTk& t = b.tk();
        benchmark::DoNotOptimize(t.count(0));
        // Unloaded in each pass so that the next one goes through the details rows again; this too
        // is part of the measured time.
        t.unload();
    }
}
BENCHMARK(BM_StatisticsScreenOn2200Rows)->Unit(benchmark::kMillisecond);

// Weights adding up to 25,000: eight of 3000 and 35 that share the rest.
void weights25000(Bench& b, frmEst& e)
{
    b.setWeights(e, 1, 3000);
    // Comes after setWeights, which also writes entry 8. It becomes 25000 - 24000 - 34 = 966, and
    // with the 34 remaining ones the total is exactly 25,000.
    e.Upd[8]->setValue(25000 - 8 * 3000 - 34);
}

void BM_ApplyWith25000Items(benchmark::State& state)
{
    Bench& b = bench();
    frmEst& e = b.est();
    weights25000(b, e);
    for (auto _ : state) {
        // Enabled again before each click, so that a pass does not depend on the state the
        // previous one left the button in; a click on a disabled button would measure nothing.
        e.Command4->setEnabled(true);
        e.Command4->click();
        benchmark::DoNotOptimize(b.main->List1.size());
    }
    e.unload();
}
BENCHMARK(BM_ApplyWith25000Items)->Unit(benchmark::kMillisecond);

void BM_OkWith25000Items(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        // Showing the screen and setting 43 weights stay off the clock; only the OK click and what
        // it sets off are timed.
        state.PauseTiming();
        frmEst& e = b.est();
        weights25000(b, e);
        state.ResumeTiming();
        e.Command1->click();
        benchmark::DoNotOptimize(b.main->List1.size());
    }
}
BENCHMARK(BM_OkWith25000Items)->Unit(benchmark::kMillisecond);

void BM_CurrentStateOf25000Items(benchmark::State& state)
{
    Bench& b = bench();
    frmEst& e = b.est();
    weights25000(b, e);
    // Applied once before the loop, so that the count has the 25,000 items to work on.
    e.Command4->click();
    for (auto _ : state) {
        e.Command7->click();
        benchmark::DoNotOptimize(e.weight(8));
    }
    e.unload();
}
BENCHMARK(BM_CurrentStateOf25000Items)->Unit(benchmark::kMillisecond);

// The worst raise: every count 100, lowered 99 rounds before its one pass appends.
void BM_RaiseWorstCase(benchmark::State& state)
{
    Bench& b = bench();
    // Set before the screen is opened, and it stays set in the shared Bench afterwards.
    b.app.st.bytTkLoop = 1;
    frmTk& t = b.tk();
    for (auto _ : state) {
        state.PauseTiming();
        // The raise brings the counts down, so all 43 go back to 100 before each pass; otherwise
        // only the first pass would be the worst case.
        for (int i = 0; i < 43; ++i)
            t.lblB[i]->setCaption(QStringLiteral("100"));
        // Emptied so that the size test below sees the items of this pass alone.
        b.main->lst1Temp.clear();
        state.ResumeTiming();
        t.Command3->click();
        // 100 lowered 99 times leaves 1, and the single appending pass adds one item for each of
        // the 43 numbers. Anything else means that the timed click did not do the full work.
        if (b.main->lst1Temp.size() != 43 || t.lblB[0]->caption() != QStringLiteral("1"))
            state.SkipWithError("the raise did not run");
    }
    t.unload();
}
BENCHMARK(BM_RaiseWorstCase)->Unit(benchmark::kMillisecond);

void BM_EmphasisK21(benchmark::State& state)
{
    Bench& b = bench();
    // Set before the screen is shown, so that the opening already sees the value.
    b.app.st.bytEstKyouchou = 21;
    frmEst& e = b.est();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts from 43 equal weights, because the click before it may have changed
        // them. The reset is not timed.
        b.setWeights(e, 1, 1);
        state.ResumeTiming();
        e.Command17->click();
    }
    e.unload();
}
BENCHMARK(BM_EmphasisK21)->Unit(benchmark::kMillisecond);

void BM_TopNAllTied(benchmark::State& state)
{
    Bench& b = bench();
    frmEst& e = b.est();
    // With all 43 weights at 7 there is no order among the numbers, so the choice of the top ones
    // has to deal with a tie across the whole set.
    b.setWeights(e, 7, 7);
    e.UpDown2->setValue(5);
    for (auto _ : state)
        e.Command14->click();
    e.unload();
}
BENCHMARK(BM_TopNAllTied)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Stops with exit code 1 on an option that neither Qt nor the benchmark library took, so a
    // mistyped filter does not start the whole set.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The pointer is global and would otherwise be released after main returns, when qapp is
    // already gone. Widgets must not outlive the application object, so the Bench is destroyed
    // here.
    gBench.reset();
    return 0;
}

// Speed of the sum distribution screen with every delay injected as zero: opening
// it on 2,200 and 4,000 past draws, the grid commands on a full grid of seven
// pairs, and the weighted draw with every sum marked and nine mixing passes.
#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "core/windows.h"
#include "mainwindow/frmmain.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "tools/sumdist/frmsdata.h"
#include "tools/sumdist/sdatagrid.h"

#include <QApplication>
#include <QFile>
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace hk;

namespace {

using benchkit::NoPump;
using benchkit::NoSleep;

// Plays back the values in script first and then falls through to the generator, so a benchmark
// can fix the first decisions of a draw and leave the rest random.
class ScriptRandom : public IRandom {
public:
    double rnd() override
    {
        // Each scripted value is removed as it is used, so a script has to be filled again before
        // every run that needs it.
        if (!script.isEmpty())
            return script.takeFirst();
        // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the
        // power of -53. The largest result is 1 - 2^-53, so 1.0 itself cannot come out.
        return double(gen_() >> 11) * 0x1.0p-53;
    }
    void randomize() override {}
    void randomize(double) override {}
    QList<double> script;

private:
    std::mt19937_64 gen_{42};
};
// Window messages really pass, as they do in the program.
class QtPump : public IPump {
public:
    void doEvents() override { QCoreApplication::processEvents(); }
};
// The draw's timing steps pass messages hundreds of times each by design; with
// every delay injected as zero, so do the passes.
class OkBox : public IMessageBox {
public:
    MsgAnswer show(const QString&, MsgIcon, MsgButtons b, const QString&) override
    {
        // Ok and OkCancel boxes get Ok; all other button sets get Yes.
        return b == MsgButtons::Ok || b == MsgButtons::OkCancel ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
};
// Reports each open as successful, so playback code can run with sound switched on and no audio
// device.
class Silent : public ISound {
public:
    bool open(const QString&, const QString&) override { return true; }
    void playFromStart(const QString&) override {}
    void stop(const QString&) override {}
    void close(const QString&) override {}
};
class FixedClock : public IClock {
public:
    // The time stands still, so a loop that waited for this clock to advance would not end. Delays
    // have to go through the sleeper instead.
    QDateTime now() const override { return QDateTime(QDate(2025, 10, 2), QTime(20, 0)); }
};

// The real draws' sums, newest first, repeated to `count` rows.
QStringList pastSums(int count)
{
    QStringList real;
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    if (f.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"))) {
            int sum = 0;
            // A field that is not a number adds 0, because toInt returns 0 for it.
            for (const QString& n : line.split(QLatin1Char(','), Qt::SkipEmptyParts))
                sum += n.toInt();
            // Drops lines without numbers, such as the empty piece after a final line break.
            if (sum > 0)
                real.append(QString::number(sum));
        }
    QStringList out;
    // The index wraps: with 2,037 real sums and a count of 2,200, row 2037 takes the first sum
    // again and 163 rows are repeats. The empty test prevents a modulo by zero when the file could
    // not be read; the result is then an empty list.
    for (int i = 0; i < count && !real.isEmpty(); ++i)
        out.append(real[i % real.size()]);
    return out;
}

// Takes the place of the sum screen under its window name, with just two lists and one caption.
class SumScreen : public Form {
public:
    SumScreen() : Form(QStringLiteral("frmSosu"))
    {
        List1 = newControl<ListBox>(this, "List1");
        List5 = newControl<ListBox>(this, "List5");
        newControl<hk::Label>(this, "Label109")->setCaption(QStringLiteral("月木データ"));
    }
    ListBox* List1;
    ListBox* List5;
};

struct Env {
    ScriptRandom random;
    QtPump qtPump;
    NoPump noPump;
    NoSleep sleep;
    OkBox box;
    Silent sound;
    FixedClock clock;
    App app;
    std::unique_ptr<frmMain> main;
    SumScreen sosu;

    explicit Env(int draws, bool realPump = true)
    {
        app.svc.random = &random;
        // The cast gives both branches a common type, since the two pump classes are related only
        // through IPump.
        app.svc.pump = realPump ? static_cast<IPump*>(&qtPump) : &noPump;
        app.svc.sleeper = &sleep;
        app.svc.msg = &box;
        app.svc.sound = &sound;
        app.svc.clock = &clock;
        // Defaults first; the settings below are meant to override them.
        prcAppDataDefault(app.st);
        app.st.strPi = QString(2048, QLatin1Char('3'));
        app.st.strFibo = QString(1071, QLatin1Char('3'));
        app.st.intRndDegree = 1;
        app.st.lngRendaWait = 0;
        main = std::make_unique<frmMain>(app);
        app.fMain = main.get();
        app.windows.addExisting(QStringLiteral("frmSosu"), &sosu);
        sosu.load();   // loading resets the lists: fill them afterwards
        const QStringList sums = pastSums(draws);
        for (const QString& s : sums) {
            sosu.List1->addItem(s);
            // Each sum gets a List5 entry at the same index, so the two lists stay equal in
            // length.
            sosu.List5->addItem(QStringLiteral("先勝"));
        }
        // The count is held in 16 bits; the 4,000 rows used here are well under the limit of
        // 32,767.
        app.st.intListCount = int16_t(sums.size());
        wireSumDist(app);
    }
    ~Env()
    {
        // Either window may not have been created, so both are looked up and not assumed. The
        // screen that was opened goes first and the sum screen after it.
        if (Form* f = FormRegistry::find(QStringLiteral("frmSdata")))
            f->unload();
        if (Form* f = FormRegistry::find(QStringLiteral("frmWait")))
            f->unload();
        sosu.unload();
        app.windows.remove(QStringLiteral("frmSdata"));
        // The wait window is deleted by hand after its unload, and the pointer is cleared so that
        // nothing can reach it through app afterwards.
        delete app.fWait;
        app.fWait = nullptr;
    }
    // Call only after open(): the lookup result is dereferenced without a test.
    frmSdata& sd() { return *findWindowAs<frmSdata>(app, QStringLiteral("frmSdata")); }
    void open()
    {
        app.st.bytSdataEnd = 0;
        showWindow(app, QStringLiteral("frmSdata"));
        // Handles the events that showing the window has queued, so their cost is part of the
        // opening time.
        QApplication::processEvents();
    }
};

void BM_Open(benchmark::State& state)
{
    Env env(int(state.range(0)));
    for (auto _ : state) {
        env.open();
        benchmark::DoNotOptimize(env.sd().bytGridCols);
        // The unload is not timed; it makes the next pass open the screen again.
        state.PauseTiming();
        env.sd().unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open)->Arg(2200)->Arg(4000)->Unit(benchmark::kMillisecond);

// A grid of 245 cells: every sum from 21 to 243 occurs.
struct FullGrid {
    // Starts with no past draws; the constructor then adds 243 - 21 + 1 = 223 sums, each once.
    Env env{0};
    FullGrid()
    {
        for (int s = 21; s <= 243; ++s) {
            env.sosu.List1->addItem(QString::number(s));
            env.sosu.List5->addItem(QStringLiteral("先勝"));
        }
        // Env stored a count of 0 for its empty lists, so it has to be set again after the filling
        // and before the screen opens.
        env.app.st.intListCount = int16_t(env.sosu.List1->listCount());
        env.open();
    }
};

void BM_GridCommands(benchmark::State& state)
{
    // Each command has a grid of its own, so one command's marks do not reach the next. Within a
    // run, later passes work on what the earlier ones left.
    FullGrid g;
    frmSdata& w = g.env.sd();
    const int which = int(state.range(0));
    for (auto _ : state) {
        switch (which) {
        case 0: w.prcSdataColorClear(); break;
        case 1: w.Command19_Click(); break;                    // every sum green
        case 2: w.Option3[6]->setValue(true); w.Command2_Click(); break;   // a red rule
        case 3: w.Command3_Click(); break;                     // red off
        case 4:                                                 // +1 then -1 on every green count
            // Raising and then lowering by one brings the counts back, so they do not drift over
            // thousands of passes.
            w.UpDown7->setValue(1);
            w.Command14_Click();
            w.UpDown7->setValue(-1);
            w.Command14_Click();
            break;
        }
        benchmark::DoNotOptimize(w.bytGridCols);
    }
}
// Both ends are included: five runs, one for each case of the switch. A new case needs a wider
// range here.
BENCHMARK(BM_GridCommands)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_DrawEverySumNinePasses(benchmark::State& state)
{
    // The pump that does nothing is chosen here, so the time is the draw itself and not message
    // handling.
    Env env(int(state.range(0)), false);
    env.app.st.bytWordNum = 9;
    env.app.st.bytSound = 1;
    env.open();
    frmSdata& w = env.sd();
    w.Command19_Click();
    w.Option2[1]->setValue(true);
    for (auto _ : state) {
        // Refilled in each pass because the draw uses the value up; every later number comes from
        // the generator.
        env.random.script = {0.95};   // nine passes
        w.prcSosuChusen();
        benchmark::DoNotOptimize(w.lbl[4]->caption());
    }
    // Read once after the loop, so it shows the last draw only. A caption that is not a number
    // would give 0.
    state.counters["drawn"] = w.lbl[4]->caption().toDouble();
}
BENCHMARK(BM_DrawEverySumNinePasses)->Arg(2200)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is only the default: a platform set in the environment wins. It has to be decided
    // before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

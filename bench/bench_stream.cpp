// The stream screen with the real sleeper and the real message pump, over the
// real history in a stand-in sum screen: opening, the work-list fill, the step
// period against the interval set, and the processor time a playback takes
// while it waits between steps or holds its last picture.
//
//   opening            < 150 ms
//   fill, 2,200 rows   < 30 ms
//   step period        within 25 % of intStreamKankaku x 15 ms
//   waiting, holding   < 5 % of one core

#include "core/app.h"
#include "core/appstate.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/realservices.h"
#include "tools/stream/frmstream.h"

#include <QApplication>
#include <QFile>
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

using namespace hk;

namespace {

using benchkit::NoSleep;

class Silent : public ISound {
public:
    bool open(const QString&, const QString&) override { return true; }
    void playFromStart(const QString&) override {}
    void stop(const QString&) override {}
    void close(const QString&) override {}
};
class YesBox : public IMessageBox {
public:
    MsgAnswer show(const QString&, MsgIcon, MsgButtons, const QString&) override { return MsgAnswer::Ok; }
};
// The real pump with a hook that acts as the user would.
class HookPump : public IPump {
public:
    void doEvents() override
    {
        real.doEvents();
        if (hook)
            hook();
    }
    QtPump real;
    std::function<void()> hook;
};

QStringList historyRows(int n)
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    QStringList rows;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.trimmed().size() >= 18)
                rows << QString::fromLatin1(line.trimmed()).mid(1, 17);
    // Past the real draws the rows repeat, so a list of any length can be built.
    QStringList out;
    for (int i = 0; i < n && !rows.isEmpty(); ++i)
        out << rows[i % rows.size()];
    return out;
}

class SumStandIn : public Form {
public:
    SumStandIn() : Form(QStringLiteral("frmSosu"))
    {
        List7 = newControl<ListBox>(this, "List7");
        List6 = newControl<ListBox>(this, "List6");
    }
    void fill(int n)
    {
        const QStringList rows = historyRows(n);
        for (int i = 0; i < rows.size(); ++i) {
            List7->addItem(QString::number(n - i));
            List6->addItem(rows[i]);
        }
    }
    ListBox* List7;
    ListBox* List6;
};

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}
double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Env {
    ThreadSleeper realSleep;
    NoSleep noSleep;
    HookPump pump;
    Silent sound;
    YesBox msg;
    SystemClock clock;
    App app;
    SumStandIn sum;

    explicit Env(int rows, bool realSleeper = true)
    {
        app.svc.sleeper = realSleeper ? static_cast<ISleeper*>(&realSleep) : &noSleep;
        app.svc.pump = &pump;
        app.svc.sound = &sound;
        app.svc.msg = &msg;
        app.svc.clock = &clock;
        prcAppDataDefault(app.st);
        app.st.bytSound = 1;
        app.st.bytStreamBig = 1;
        app.st.bytSosuGamen = 1;
        sum.showForm(); // loading empties the lists
        sum.fill(rows);
        app.windows.addExisting(QStringLiteral("frmSosu"), &sum);
        wireStream(app);
    }
    ~Env()
    {
        if (frmStream* w = stream(); w && w->isLoaded()) {
            app.st.bytEnd = 1;
            w->unload();
        }
        sum.unload();
        app.windows.remove(QStringLiteral("frmStream"));
        app.windows.remove(QStringLiteral("frmSosu"));
    }
    frmStream* stream() { return findWindowAs<frmStream>(app, QStringLiteral("frmStream")); }
    frmStream* open()
    {
        showWindow(app, QStringLiteral("frmStream"));
        return stream();
    }
};

void BM_Open(benchmark::State& state)
{
    Env env(2037);
    for (auto _ : state) {
        frmStream* w = env.open();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        env.app.st.bytEnd = 1; // no closing questions
        w->unload();
        env.app.st.bytEnd = 0;
        env.sum.setEnabled(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

// The work-list fill of 2,200 rows: the playback is stopped as soon as the
// list is full, so only the lock, the fill and the ending are timed.
void BM_Fill2200(benchmark::State& state)
{
    Env env(2200, false);
    frmStream* w = env.open();
    env.pump.hook = [&] {
        if (w->List1->listCount() >= 2200)
            env.app.st.bytStreamStop = 1;
    };
    for (auto _ : state)
        w->prcStreamSaisei();
    state.counters["rows"] = w->List1->listCount();
}
BENCHMARK(BM_Fill2200)->Unit(benchmark::kMillisecond);

// A timed playback of 20 steps at the given interval; reports the mean step
// period against the interval set and the processor share of the whole run.
void BM_StepPeriod(benchmark::State& state)
{
    const int kankaku = int(state.range(0));
    Env env(100);
    env.app.st.intStreamKankaku = int16_t(kankaku);
    env.app.st.intStreamKaisu = 20;
    frmStream* w = env.open();
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const double w0 = wallSeconds(), c0 = cpuSeconds();
        w->prcStreamSaisei();
        wall = wallSeconds() - w0;
        cpu = cpuSeconds() - c0;
    }
    const double setMs = kankaku * 15.0;
    const double periodMs = wall * 1000.0 / 20.0;
    state.counters["set_ms"] = setMs;
    state.counters["period_ms"] = periodMs;
    state.counters["period_vs_set_pct"] = (periodMs / setMs - 1.0) * 100.0;
    state.counters["cpu_pct_while_playing"] = cpu / wall * 100.0;
}
BENCHMARK(BM_StepPeriod)->Arg(5)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Step mode: every step is pressed at once, then the last picture is held for
// one second before the user stops; reports the processor share of the hold.
void BM_HoldLast(benchmark::State& state)
{
    Env env(100);
    env.app.st.intStreamKankaku = 1;
    env.app.st.intStreamKaisu = 20;
    env.app.st.bytStreamStep = 1;
    frmStream* w = env.open();
    double holdWall = 0, holdCpu = 0;
    for (auto _ : state) {
        double w0 = -1, c0 = 0;
        env.pump.hook = [&] {
            if (w->lblKaisuu->caption() == QStringLiteral("0")) {
                if (w0 < 0) {
                    w0 = wallSeconds();
                    c0 = cpuSeconds();
                } else if (wallSeconds() - w0 >= 1.0) {
                    holdWall = wallSeconds() - w0;
                    holdCpu = cpuSeconds() - c0;
                    w->Command6->click();
                }
                return;
            }
            w->Command7->click();
        };
        w->prcStreamSaisei();
        env.pump.hook = {};
    }
    state.counters["hold_s"] = holdWall;
    state.counters["cpu_pct_while_holding"] = holdWall > 0 ? holdCpu / holdWall * 100.0 : -1;
}
BENCHMARK(BM_HoldLast)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
namespace {
// The floor: what a poll of the platform costs by itself: a 1-ms sleep, with a
// message pass, and with the clock read the interval wait adds.
void BM_BarePoll(benchmark::State& state)
{
    QtPump pump;
    ThreadSleeper sl;
    SystemClock clock;
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const double w0 = wallSeconds(), c0 = cpuSeconds();
        for (int i = 0; i < 1000; ++i) {
            if (state.range(0) >= 1)
                pump.doEvents();
            sl.sleepMs(1);
            if (state.range(0) >= 2)
                benchmark::DoNotOptimize(clock.now());
        }
        wall = wallSeconds() - w0;
        cpu = cpuSeconds() - c0;
    }
    state.counters["cpu_pct"] = cpu / wall * 100;
    state.counters["poll_ms"] = wall; // 1,000 polls: seconds read as milliseconds per poll
}
BENCHMARK(BM_BarePoll)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseRealTime();
}

// Speed of the prediction engine with every delay injected as zero.
#include "core/app.h"
#include "core/appstate.h"
#include "engine/checks.h"
#include "engine/predictor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace hk;
using namespace hk::engine;

namespace {

using benchkit::NoPump;
using benchkit::NoSleep;
using benchkit::YesBox;

class FastRandom : public IRandom {
public:
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
    // result starts at 0 and never reaches 1.
    double rnd() override { return double(gen_() >> 11) * 0x1.0p-53; }
    // Reseeding is ignored, so the code under test cannot change the sequence that seed 42 gives.
    void randomize() override {}
    void randomize(double) override {}

private:
    std::mt19937_64 gen_{42};
};
// Each reading is one second later, so every batch's result file gets a
// name of its own and nothing waits for the clock.
class TickingClock : public IClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 10, 2), QTime(20, 0)).addSecs(ticks_++); }

private:
    // Mutable because now() is const yet must advance: the first reading is 20:00:00, the second
    // 20:00:01.
    mutable qint64 ticks_ = 0;
};
class Silent : public ISound {
public:
    bool open(const QString&, const QString&) override { return true; }
    void playFromStart(const QString&) override {}
    void stop(const QString&) override {}
    void close(const QString&) override {}
};

QString historyText(int draws, std::mt19937& gen)
{
    QString text;
    for (int i = 0; i < draws; ++i) {
        std::vector<int> all(43);
        for (int n = 0; n < 43; ++n)
            all[n] = n + 1;
        // Shuffling all 43 numbers and keeping the first six gives distinct numbers without a test
        // for repeats; only those six are then sorted.
        std::shuffle(all.begin(), all.end(), gen);
        std::sort(all.begin(), all.begin() + 6);
        text += QLatin1Char(',');
        for (int k = 0; k < 6; ++k)
            text += twoDigits(all[k]) + QLatin1Char(',');
        text += QStringLiteral("\r\n");
    }
    return text;
}

// Every condition on, each set loosely so that about half of all candidates pass.
CheckSettings looseEverything()
{
    std::mt19937 gen(7);
    CheckSettings c;
    c.bytKiguMode = 8;                   // 1..5 odd
    c.bytKnkkGkMode = 2; c.bytKnkkGkMin = 12; c.bytKnkkGkMax = 42;
    c.bytKnkkSsOn = {1, 0, 0, 0, 1}; c.bytKnkkSsMini = {1, 0, 0, 0, 1}; c.bytKnkkSsMax = {25, 0, 0, 0, 25};
    c.bytDensyoMode = 1; c.strDensyoDeme = QStringLiteral("43");
    c.bytKnkkMiniOn = 1; c.bytKnkkMini = 1; c.bytKnkkMaxOn = 1; c.bytKnkkMax = 30;
    c.bytJgiOn = 1; c.strJgi = QStringLiteral("43");
    c.bytRinsetuMode = 1;  // no adjacent pair: the condition that halves the candidates
    c.bytAveUdMode = 20;    // U1..U5
    c.bytKmrOn = 1; c.bytKmr.fill(1); c.bytKmr[42] = 0;
    c.bytBnsnMode = 1; c.bytBnsn2AEnd = 42; c.bytBnsn2ACnt = 6;
    c.bytMiniDemeMode = 1; c.bytMiniDemeHniMin = 1; c.bytMiniDemeHniMax = 30;
    c.bytMaxDemeMode = 1; c.bytMaxDemeHniMin = 10; c.bytMaxDemeHniMax = 43;
    c.bytDemeJoukenOn = 1; c.bytDemeJoukenPos = {1, 1, 1, 1, 1, 1}; c.bytDemeJoukenKisu = {1, 0, 1, 0, 1, 0}; c.bytDemeJoukenCnt = 1;
    c.bytKakodemeOn = 1;
    c.strDemeData = historyText(2037, gen);
    // A draw takes 21 characters, so this is the first 300 lines, 6,300 characters.
    c.strSelData = c.strDemeData.left(300 * 21);
    return c;
}

std::vector<Combo> candidates(int count)
{
    std::mt19937 gen(3);
    std::vector<Combo> out;
    std::vector<int> all(43);
    for (int n = 0; n < 43; ++n)
        all[n] = n + 1;
    for (int i = 0; i < count; ++i) {
        std::shuffle(all.begin(), all.end(), gen);
        Combo d;
        std::copy(all.begin(), all.begin() + 6, d.begin());
        std::sort(d.begin(), d.end());
        out.push_back(d);
    }
    return out;
}

} // namespace

static void BM_CandidateChecks(benchmark::State& state)
{
    // Compiled once before the loop, so the figure leaves out the cost of compiling.
    const CompiledChecks checks(looseEverything());
    const std::vector<Combo> combos = candidates(4096);
    size_t i = 0;
    long passed = 0;
    for (auto _ : state) {
        // 4,096 is a power of two, so the mask wraps the index: 4095 is followed by 0. Changing
        // the number of candidates means changing the mask as well.
        passed += checks.passesAll(combos[i++ & 4095]);
    }
    state.SetItemsProcessed(state.iterations());
    // The share that passed stands beside the time, because two times are hard to compare if the
    // settings let through different shares.
    state.counters["pass_rate"] = double(passed) / double(state.iterations());
}
BENCHMARK(BM_CandidateChecks);

static void BM_Batch100DefaultSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("image"));
    for (int i = 1; i <= 11; ++i) {
        QFile f(dir.path() + QStringLiteral("/image/%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        (void)f.open(QIODevice::WriteOnly);
    }
    FastRandom random;
    NoPump pump;
    TickingClock clock;
    NoSleep sleeper;
    YesBox box;
    Silent sound;
    App app;
    app.svc.random = &random;
    app.svc.pump = &pump;
    app.svc.clock = &clock;
    app.svc.sleeper = &sleeper;
    app.svc.msg = &box;
    app.svc.sound = &sound;
    prcAppDataDefault(app.st);
    std::mt19937 gen(11);
    app.st.strDemeData = historyText(2037, gen);
    app.st.strSelData = app.st.strDemeData.left(300 * 21);
    app.st.strAppPath = dir.path() + QLatin1Char('/');
    app.st.bytSosuKotei = 0;
    app.st.bytCsvOut = 1;
    app.st.bytYosoKaisu = 100;
    app.st.intLogMax = 0;
    QStringList List1, List2, List5, lst1Sosu;
    for (int n = 1; n <= 43; ++n)
        List1 << twoDigits(n);
    EngineHooks hooks;
    hooks.loop.pumpFn = [] {};
    for (auto _ : state) {
        // A new Predictor is built each round, so its construction counts in the time; the lists
        // and the App's state carry on from round to round.
        Predictor p(app, EngineLists{&List1, &List2, &List5, &lst1Sosu}, hooks);
        p.prcYoso();
    }
}
BENCHMARK(BM_Batch100DefaultSettings)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Speed of the feasibility check with the pump and the timing waits injected as
// zero: the quick check's collection for an exact target, the full check's
// worst case, and filling the candidate list in one batch.
#include "core/app.h"
#include "feasibility/feasibility.h"
#include "platform/controls.h"
#include "wizard/count/kosucheckscreen.h"

#include <QApplication>
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace hk;
using namespace hk::feasibility;

namespace {

using benchkit::NoPump;

class FastRandom : public IRandom {
public:
    // Of 64 random bits the upper 53 remain, which a double holds exactly; times 2^-53 they give a
    // value from 0 to just under 1.
    double rnd() override { return double(gen_() >> 11) * 0x1.0p-53; }
    void randomize() override {}
    void randomize(double) override {}

private:
    std::mt19937_64 gen_{42};
};
class OkBox : public IMessageBox {
public:
    MsgAnswer show(const QString&, MsgIcon, MsgButtons, const QString&) override { return MsgAnswer::Ok; }
};

// Collects what the check would show; the list is kept as plain data.
class PlainScreen : public CheckScreen {
public:
    void showProgress(const QString& t) override { last = t; }
    void closeWait() override {}
    // The full check's benchmark expects exactly 10,000 texts after each round, so the check has
    // to call this every time; otherwise the second round would end at 20,000.
    void clearCandidates() override { list.clear(); }
    void addCandidates(const QStringList& t) override { list << t; }
    bool intervalRangeIsWhole() const override { return false; }
    int pastDrawRows() const override { return 2037; }
    QString weekdayCaption() const override { return QStringLiteral("月木データ"); }
    QString last;
    QStringList list;
};

struct Env {
    Env()
    {
        app.svc.random = &random;
        app.svc.pump = &pump;
        app.svc.msg = &box;
        // The hooks get empty functions, which makes the pumping and waiting steps cost next to
        // nothing.
        hooks.loop.pumpFn = [] {};
        hooks.rndWait = [] {};
        AppState& s = app.st;
        // The list holds addresses, so the loop writes into the state itself. A new percentage
        // field has to be added here to get its 100 too.
        for (uint8_t* per : {&s.bytKiguPer, &s.bytKnkkGkPer, &s.bytKnkkMiniPer, &s.bytKnkkMaxPer, &s.bytKnkkSsPer,
                             &s.bytDensyoPer, &s.bytRinsetuPer, &s.bytAveUdPer, &s.bytJgiPer, &s.bytKobetuPer,
                             &s.bytKmrPer, &s.bytMiniDemePer, &s.bytMaxDemePer, &s.bytBnsnPer, &s.bytKakodemePer,
                             &s.bytDemeJoukenPer})
            *per = 100;
    }
    FastRandom random;
    NoPump pump;
    OkBox box;
    App app;
    CheckHooks hooks;
    PlainScreen screen;
};

// An exact target and two conditions no candidate meets (six odd numbers that
// are all even): the quick check collects its 1,000 candidates and tests them.
void BM_QuickCheckExactTarget(benchmark::State& state)
{
    Env env;
    AppState& s = env.app.st;
    s.bytNoSosu = 0;
    s.bytSosuKotei = 1;
    s.intSosu = 130;
    s.bytKiguMode = 1;
    s.bytJgiOn = 1;
    s.strJgi = "01,03,05,07,09,11,13,15,17,19,21,23,25,27,29,31,33,35,37";
    s.bytKmrOn = 1;
    // Index i stands for number i + 1: index 1 is 2, index 41 is 42, so 21 entries become 1 and
    // the rest 0.
    for (int i = 0; i < 43; ++i)
        s.bytKmr[size_t(i)] = uint8_t(i % 2);  // the even numbers
    QStringList List2, lst1Sosu;
    FeasibilityCheck check(env.app, env.screen, {&List2, &lst1Sosu}, env.hooks);
    for (auto _ : state) {
        // Starts at 0 each round and has to come back as 0, because no candidate can pass. The
        // same check object is reused, so its stored count must begin anew with every call.
        uint8_t k = 0;
        check.prcKanouCheck(k);
        if (check.storedCount() != 1000 || k != 0)
            state.SkipWithError("the quick check did not collect 1000 candidates");
    }
}
BENCHMARK(BM_QuickCheckExactTarget)->Unit(benchmark::kMillisecond);

// The full check's worst case: 10,000 candidates, every test in use at 100 %,
// nothing passes, the candidates listed.
void BM_FullCheckWorstCase(benchmark::State& state)
{
    Env env;
    AppState& s = env.app.st;
    s.bytNoSosu = 1;
    // The test after each round looks for this same 10,000; change both together.
    s.intCheckCnt = 10000;
    s.bytListAdd = 1;
    s.bytKnkkGkMode = 3;             // odd interval sum
    // Differences of even numbers are even: 02,08,14,20,30,42 has gaps of 6, 6, 6, 10 and 12, in
    // all 40, so no candidate meets both conditions.
    s.bytKiguMode = 7;               // all even: with an odd interval sum never
    s.bytKnkkMiniOn = 1;
    s.bytKnkkMini = 1;
    s.bytKnkkMaxOn = 1;
    s.bytKnkkMax = 38;
    s.bytDensyoMode = 6;
    s.strDensyoDeme = "01,02,03,04,05,06";
    s.bytKnkkSsOn1 = 1;
    s.bytKnkkSsMini1 = 1;
    s.bytKnkkSsMax1 = 38;
    s.bytJgiOn = 1;
    s.strJgi = "43";
    s.bytMiniDemeMode = 1;
    s.bytMiniDemeHniMin = 1;
    s.bytMiniDemeHniMax = 38;
    s.bytMaxDemeMode = 2;
    s.strMaxDemeFks = "40,41,42,43";
    s.bytRinsetuMode = 7;
    s.bytAveUdMode = 20;
    s.bytKmrOn = 1;
    s.bytKmr.fill(1);
    s.bytBnsnMode = 1;
    s.bytBnsn2AEnd = 21;
    s.bytBnsn2ACnt = 3;
    s.bytDemeJoukenOn = 1;
    s.bytDemeJoukenPos1 = 1;
    s.bytDemeJoukenKisu1 = 0;
    s.bytDemeJoukenCnt = 1;
    s.bytKakodemeOn = 1;
    QString history;
    std::mt19937 gen(3);
    for (int i = 0; i < 2200; ++i) {
        std::vector<int> pool;
        for (int n = 1; n <= 43; ++n)
            pool.push_back(n);
        std::shuffle(pool.begin(), pool.end(), gen);
        std::sort(pool.begin(), pool.begin() + 6);
        history += QLatin1Char(',');
        for (int k = 0; k < 6; ++k)
            history += QStringLiteral("%1,").arg(pool[size_t(k)], 2, 10, QLatin1Char('0'));
        history += QStringLiteral("\r\n");
    }
    s.strDemeData = history;
    // All 2,200 draws are selected, not a part of them: 46,200 characters at 21 a draw.
    s.strSelData = history;
    QStringList List2, lst1Sosu;
    FeasibilityCheck check(env.app, env.screen, {&List2, &lst1Sosu}, env.hooks);
    for (auto _ : state) {
        uint8_t k = 0;
        check.prc2KanouCheck(k);
        if (check.testedCount() != 10000 || env.screen.list.size() != 10000 || k != 0)
            state.SkipWithError("the worst case did not test and list 10000 candidates");
    }
}
BENCHMARK(BM_FullCheckWorstCase)->Unit(benchmark::kMillisecond);

// Filling the count screen's sorted candidate list with 10,000 texts.
void BM_FillCandidateList(benchmark::State& state)
{
    QStringList texts;
    std::mt19937 gen(5);
    for (int i = 0; i < 10000; ++i) {
        std::vector<int> pool;
        for (int n = 1; n <= 43; ++n)
            pool.push_back(n);
        std::shuffle(pool.begin(), pool.end(), gen);
        std::sort(pool.begin(), pool.begin() + 6);
        QString t;
        // The comma stands only between numbers, so a text has 6 x 2 + 5 = 17 characters.
        for (int k = 0; k < 6; ++k)
            t += (k ? QStringLiteral(",") : QString()) + QStringLiteral("%1").arg(pool[size_t(k)], 2, 10, QLatin1Char('0'));
        texts << t;
    }
    ListBox list;
    // Sorting is switched on before the first text goes in, so its cost is part of the measured
    // fill.
    list.setSorted(true);
    for (auto _ : state) {
        // Clearing is timed as well; without it the second round would count 20,000.
        list.clear();
        addItemsInBatch(list, texts);
        if (list.listCount() != 10000)
            state.SkipWithError("not every text was added");
    }
}
BENCHMARK(BM_FillCandidateList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

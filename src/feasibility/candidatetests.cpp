/*
 * Judges one ascending combination against the conditions in use and names those it fails. For
 * each test, run consults inUse, then draws a roll against percentage, and only then calls rule,
 * which hands the work to the compiled checks except for the smallest and largest gap. The outcome
 * stays in the caller's flag array, which allPassed and reportText read afterwards. The shared
 * context supplies the rolls and the stop state, and that state can change between two steps of a
 * run.
 */
#include "feasibility/candidatetests.h"

#include <algorithm>

namespace hk::feasibility {

using namespace engine;

bool allPassed(const PassFlags& f)
{
    // Only exactly 1 counts, so an array still filled with zeros is not a pass.
    return std::all_of(f.begin(), f.end(), [](uint8_t v) { return v == 1; });
}

CandidateTests::CandidateTests(CheckContext& ctx, const CheckSettings& settings)
    : ctx_(ctx), checks_(settings), aveUdModeAtEntry_(settings.bytAveUdMode)
{
    for (int on : settings.bytKnkkSsOn)
        knkkSsAny_ = knkkSsAny_ || on == 1;
}

bool CandidateTests::inUse(int test) const
{
    const CheckSettings& c = checks_.settings();
    switch (test) {
    case TestKnkkGk: return c.bytKnkkGkMode != 0;
    case TestKigu: return c.bytKiguMode != 0;
    case TestKnkkMini: return c.bytKnkkMiniOn == 1;
    case TestKnkkMax: return c.bytKnkkMaxOn == 1;
    case TestDensyo: return c.bytDensyoMode != 0;
    case TestKnkkSs: return knkkSsAny_;
    case TestJgi: return c.bytJgiOn == 1;
    case TestMiniDeme: return c.bytMiniDemeMode != 0;
    case TestMaxDeme: return c.bytMaxDemeMode != 0;
    case TestRinsetu: return c.bytRinsetuMode != 0;
    // Uses the mode noted at construction, so a mode cleared since then still costs its roll in
    // run.
    case TestAveUd: return aveUdModeAtEntry_ != 0;
    case TestKmr: return c.bytKmrOn == 1;
    case TestBnsn: return c.bytBnsnMode != 0;
    // Any nonzero value counts here, while the other On switches need exactly 1.
    case TestDemeJouken: return c.bytDemeJoukenOn != 0;
    case TestKakodeme: return c.bytKakodemeOn == 1;
    default: return false;
    }
}

int CandidateTests::percentage(int test) const
{
    const CheckSettings& c = checks_.settings();
    switch (test) {
    case TestKnkkGk: return c.bytKnkkGkPer;
    case TestKigu: return c.bytKiguPer;
    case TestKnkkMini: return c.bytKnkkMiniPer;
    case TestKnkkMax: return c.bytKnkkMaxPer;
    case TestDensyo: return c.bytDensyoPer;
    case TestKnkkSs: return c.bytKnkkSsPer;
    case TestJgi: return c.bytJgiPer;
    case TestMiniDeme: return c.bytMiniDemePer;
    case TestMaxDeme: return c.bytMaxDemePer;
    case TestRinsetu: return c.bytRinsetuPer;
    case TestAveUd: return c.bytAveUdPer;
    case TestKmr: return c.bytKmrPer;
    case TestBnsn: return c.bytBnsnPer;
    case TestDemeJouken: return c.bytDemeJoukenPer;
    case TestKakodeme: return c.bytKakodemePer;
    default: return 0;
    }
}

bool CandidateTests::rule(int test, const Combo& d) const
{
    const CheckSettings& c = checks_.settings();
    switch (test) {
    case TestKnkkGk: return checks_.test(ChkKnkkGk, d);
    case TestKigu: return checks_.test(ChkKigu, d);
    case TestKnkkMini:
        // Six ascending numbers give five gaps, and a gap equal to the limit passes: with a
        // minimum of 3, 5 to 8 is accepted and 5 to 7 fails.
        for (int k = 0; k < 5; ++k)
            if (d[size_t(k + 1)] - d[size_t(k)] < c.bytKnkkMini)
                return false;
        return true;
    case TestKnkkMax:
        for (int k = 0; k < 5; ++k)
            if (d[size_t(k + 1)] - d[size_t(k)] > c.bytKnkkMax)
                return false;
        return true;
    case TestDensyo: return checks_.test(ChkDensyo, d);
    case TestKnkkSs: return checks_.test(ChkKnkkSs, d);
    case TestJgi: return checks_.test(ChkJgi, d);
    case TestMiniDeme: return checks_.test(ChkMiniDeme, d);
    case TestMaxDeme: return checks_.test(ChkMaxDeme, d);
    case TestRinsetu: return checks_.test(ChkRinsetu, d);
    case TestAveUd: return checks_.test(ChkAveUd, d);
    case TestKmr: return checks_.test(ChkKmr, d);
    case TestBnsn: return checks_.test(ChkBnsn, d);
    case TestDemeJouken: return checks_.test(ChkDemeJouken, d);
    case TestKakodeme: return checks_.test(ChkKakodeme, d);
    default: return true;
    }
}

void CandidateTests::run(const Combo& d, PassFlags& flags)
{
    for (int t = 0; t < kTestCount; ++t) {
        uint8_t& f = flags[size_t(t)];
        // Starts as failed, so a test left out by an interruption does not look passed.
        f = 0;
        // Goes on instead of leaving the loop, because the caller reuses the array and the later
        // flags must lose the previous candidate's values.
        if (ctx_.interrupted())
            continue;
        if (!inUse(t)) {
            f = 1;
            continue;
        }
        // The argument is true for ids 0 to 10 and false for the last four, so reordering TestId
        // changes it.
        const int roll = ctx_.roll(t <= TestAveUd);
        // A cancel or skip that came with the roll's pump: this test is not run.
        if (ctx_.interrupted())
            continue;
        // At 30 percent a roll of 30 applies the rule and a roll of 31 waives it.
        if (roll > percentage(t)) {
            f = 1;
            continue;
        }
        // The live mode may have become 0 since construction; the test then passes, but only after
        // its roll was drawn.
        if (t == TestAveUd && ctx_.st().bytAveUdMode == 0) {
            f = 1;
            continue;
        }
        if (t == TestKakodeme) {
            ctx_.pump();
            if (ctx_.interrupted())
                continue;
        }
        if (rule(t, d))
            f = 1;
    }
}

QString reportText(const PassFlags& flags, int bytKobetuOn, int bytNoSosu)
{
    struct Entry {
        int test;  // -1: named by its own switch
        const char* name;
    };
    // Sets the order of the names, which differs from TestId: when both fail, excluded numbers
    // come before gap details.
    static const Entry kOrder[] = {
        {TestKnkkGk, "「出目の間隔合計」"},
        {TestKigu, "「出目の奇数と偶数の割合」"},
        {TestKnkkMini, "「最小値を設定する」"},
        {TestKnkkMax, "「最大値を設定する」"},
        {TestDensyo, "「伝承率」"},
        {TestJgi, "「除外する出目」"},
        {TestRinsetu, "「隣接率」"},
        {-1, "「数値の個別設定」"},
        {TestKakodeme, "「過去の出目との関係」"},
        {TestAveUd, "「平均上下」"},
        {TestKmr, "「決められた数値の中から選ぶ」"},
        {TestKnkkSs, "「出目の間隔の詳細設定」"},
        {-2, "「総数」"},
        {TestMiniDeme, "「最小出目の設定」"},
        {TestMaxDeme, "「最大出目の設定」"},
        {TestBnsn, "「出目の分散」"},
        {TestDemeJouken, "「出目の奇偶設定(ストリーム)」"},
    };
    QString text;
    for (const Entry& e : kOrder) {
        bool named = false;
        // The negative ids must be caught before the lookup, since as size_t they would index far
        // outside flags.
        if (e.test == -1)
            named = bytKobetuOn == 1;
        else if (e.test == -2)
            named = bytNoSosu == 0;
        else
            named = flags[size_t(e.test)] == 0;
        if (named)
            text += QString::fromUtf8(e.name);
    }
    return text;
}

} // namespace hk::feasibility

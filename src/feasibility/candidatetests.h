#pragma once
// The fifteen tests a stored candidate goes through. Each condition in use is
// applied when its percentage roll hits, as in the draw, and the rule itself is
// the draw's own (engine::CompiledChecks), so a candidate the draw accepts the
// check accepts, and the reverse. The smallest and the largest gap, one check
// with two rolls in the draw, are two tests here with a roll each.

#include "engine/checks.h"
#include "feasibility/candidates.h"

#include <QStringList>
#include <array>
#include <cstdint>

namespace hk::feasibility {

// The tests in the order they run; the values index PassFlags.
enum TestId {
    TestKnkkGk,      // interval sum
    TestKigu,        // odd/even split
    TestKnkkMini,    // smallest gap
    TestKnkkMax,     // largest gap
    TestDensyo,      // carry-over
    TestKnkkSs,      // gap details
    TestJgi,         // excluded numbers
    TestMiniDeme,    // smallest number
    TestMaxDeme,     // largest number
    TestRinsetu,     // adjacency
    TestAveUd,       // average up/down
    TestKmr,         // choose-from set
    TestBnsn,        // dispersion
    TestDemeJouken,  // odd/even by position
    TestKakodeme,    // past draws
};
constexpr int kTestCount = 15;

// 1 = passed, not in use, or not applied by its roll; 0 = failed.
using PassFlags = std::array<uint8_t, kTestCount>;

bool allPassed(const PassFlags& f);

// What the tests read: the compiled conditions and the two notes taken when the
// check starts (whether any gap detail is on, the average up/down mode).
class CandidateTests {
public:
    CandidateTests(CheckContext& ctx, const engine::CheckSettings& settings);

    bool inUse(int test) const;
    int percentage(int test) const;
    // The rule alone, as if the roll had applied the condition.
    bool rule(int test, const Combo& d) const;

    // Runs the fifteen tests on an ascending candidate. Once a stop flag is
    // set the remaining tests are left out (their flags 0), so a cancel or a
    // skip is seen at once rather than after fifteen timing waits; the check
    // ends after this candidate and never reports its flags then.
    void run(const Combo& d, PassFlags& flags);

    const engine::CompiledChecks& checks() const { return checks_; }

private:
    CheckContext& ctx_;
    engine::CompiledChecks checks_;
    bool knkkSsAny_ = false;
    int aveUdModeAtEntry_ = 0;
};

// The names of the report, in report order, for the failed tests; with the
// fixed numbers and the sum named whenever they are on.
QString reportText(const PassFlags& flags, int bytKobetuOn, int bytNoSosu);

} // namespace hk::feasibility

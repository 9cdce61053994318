// The fourteen condition tests, the sum-mode test and the question texts.
#include "engine/checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace hk::engine;

namespace {

// The six numbers go in as given, with no sorting here. The tests pass them in ascending order,
// because checks such as the interval sum read the last number minus the first, and position tests
// rely on first being smallest.
Combo combo(int a, int b, int c, int d, int e, int f) { return Combo{a, b, c, d, e, f}; }

// One check switched on with its percentage at 100.
CompiledChecks only(const CheckSettings& c) { return CompiledChecks(c); }

} // namespace

TEST(KiguCheck, EveryModeAllowsExactlyItsOddCounts)
{
    // Each pair is a mode and the odd counts it accepts. Modes 2 to 6 accept exactly mode - 1 odd
    // numbers, while 1 and 7 stand for six and none. Modes 12 to 16 leave out a single count: 12
    // leaves out 1 and 16 leaves out 5. Mode 31 has an empty set, so it must reject every count.
    const std::vector<std::pair<int, std::set<int>>> table = {
        {1, {6}}, {2, {1}}, {3, {2}}, {4, {3}}, {5, {4}}, {6, {5}}, {7, {0}},
        {8, {1, 2, 3, 4, 5}}, {9, {2, 3, 4}}, {10, {2, 3}}, {11, {3, 4}},
        {12, {0, 2, 3, 4, 5, 6}}, {13, {0, 1, 3, 4, 5, 6}}, {14, {0, 1, 2, 4, 5, 6}},
        {15, {0, 1, 2, 3, 5, 6}}, {16, {0, 1, 2, 3, 4, 6}}, {17, {1, 2}}, {18, {1, 3}},
        {19, {1, 4}}, {20, {1, 5}}, {21, {2, 4}}, {22, {2, 5}}, {23, {3, 5}}, {24, {4, 5}},
        {25, {1, 2, 3}}, {26, {3, 4, 5}}, {27, {0, 1, 5, 6}}, {28, {0, 6}},
        {29, {1, 2, 3, 4}}, {30, {2, 3, 4, 5}}, {31, {}},
    };
    // All seven counts are tried for each mode, so a mode that accepts too much fails as surely as
    // one that accepts too little. Mode 17 must say yes to 1 and 2 and no to 0, 3, 4, 5 and 6.
    for (const auto& [mode, allowed] : table)
        for (int k = 0; k <= 6; ++k)
            EXPECT_EQ(kiguAllows(mode, k), allowed.count(k) == 1) << "mode " << mode << " odd " << k;
}

TEST(KiguCheck, CountsOddNumbersOfTheCandidate)
{
    CheckSettings c;
    c.bytKiguMode = 4;  // three odd
    const CompiledChecks k = only(c);
    EXPECT_TRUE(k.test(ChkKigu, combo(1, 2, 3, 4, 5, 6)));
    // 1, 3, 5 and 7 make four odd numbers, one more than mode 4 accepts.
    EXPECT_FALSE(k.test(ChkKigu, combo(1, 3, 5, 7, 8, 10)));
}

TEST(IntervalSumCheck, ModesOnTheIntervalSum)
{
    // The fields of all eight modes are filled at once and only the mode changes per row, so a
    // mode that read another mode's field would give a wrong result. Modes 5 and 6 need both range
    // and parity: for mode 5, 23 is odd but above 21, and 12 is in range but even. Mode 8 compares
    // the tens digit, so 3 fails although its single digit equals the setting.
    struct Case { int mode; int s; bool pass; };
    CheckSettings c;
    c.bytKnkkGkKotei = 30;
    c.bytKnkkGkMin = 20; c.bytKnkkGkMax = 25;
    c.bytKnkkGkKisuMin = 11; c.bytKnkkGkKisuMax = 21;
    c.bytKnkkGkGusuMin = 10; c.bytKnkkGkGusuMax = 20;
    c.bytKnkkGkIchi = 7;
    c.bytKnkkGkJyu = 3;
    const Case cases[] = {
        {1, 30, true}, {1, 31, false},
        {2, 20, true}, {2, 25, true}, {2, 19, false}, {2, 26, false},
        {3, 21, true}, {3, 22, false}, {4, 22, true}, {4, 21, false},
        {5, 11, true}, {5, 21, true}, {5, 23, false}, {5, 12, false},
        {6, 10, true}, {6, 20, true}, {6, 22, false}, {6, 11, false},
        {7, 7, true}, {7, 37, true}, {7, 36, false},
        {8, 30, true}, {8, 39, true}, {8, 29, false}, {8, 40, false}, {8, 3, false},
    };
    for (const Case& t : cases) {
        c.bytKnkkGkMode = t.mode;
        EXPECT_EQ(knkkGkPasses(c, t.s), t.pass) << "mode " << t.mode << " s " << t.s;
    }
}

TEST(IntervalSumCheck, TensDigitZeroAcceptsSumsBelowTen)
{
    CheckSettings c;
    c.bytKnkkGkMode = 8;
    c.bytKnkkGkJyu = 0;
    // Six different numbers in ascending order are at least 5 apart from first to last, so the
    // loop starts at the smallest sum a real candidate can have. A sum below ten has the tens
    // digit 0.
    for (int s = 5; s <= 9; ++s)
        EXPECT_TRUE(knkkGkPasses(c, s)) << s;
    EXPECT_FALSE(knkkGkPasses(c, 10));
    c.bytKnkkGkJyu = 1;
    // With the tens digit set to 1, the 9 that passed a moment ago must fail, since its missing
    // tens digit counts as 0 and not as a match.
    EXPECT_FALSE(knkkGkPasses(c, 9));
    EXPECT_TRUE(knkkGkPasses(c, 15));
}

TEST(IntervalSumCheck, SeveralValuesMatchWholeEntriesOnly)
{
    CheckSettings c;
    c.bytKnkkGkMode = 9;
    // The list is padded with blanks to 56 characters, and the padding must not disturb the
    // lookup. The value compared is the last number minus the first, because the five gaps add up
    // to that: 16 - 1 = 15.
    c.strKnkkGkFks = QStringLiteral("15,20") + QString(51, QLatin1Char(' '));
    const CompiledChecks k = only(c);
    struct Case { Combo d; bool pass; };
    const Case cases[] = {
        {combo(1, 2, 3, 4, 5, 16), true},   // 15
        {combo(3, 5, 7, 9, 11, 23), true},  // 20
        {combo(1, 2, 3, 4, 5, 6), false},   // 5: only inside "15"
        {combo(1, 2, 3, 4, 5, 11), false},  // 10
        {combo(1, 2, 3, 4, 5, 26), false},  // 25
    };
    for (const Case& t : cases)
        EXPECT_EQ(k.test(ChkKnkkGk, t.d), t.pass) << t.d[5] - t.d[0];
    // A leading zero in the list still names the value.
    c.strKnkkGkFks = QStringLiteral("05,42");
    // 6 - 1 = 5 has to find the entry written as "05".
    EXPECT_TRUE(CompiledChecks(c).test(ChkKnkkGk, combo(1, 2, 3, 4, 5, 6)));
    // Modes above 9 behave as 9.
    c.bytKnkkGkMode = 12;
    // 43 - 1 = 42 is the second entry of the list set above, which stays in force when the mode
    // changes.
    EXPECT_TRUE(CompiledChecks(c).test(ChkKnkkGk, combo(1, 2, 3, 4, 5, 43)));
}

TEST(DetailedIntervalCheck, OnlyFlaggedGapsAreBounded)
{
    CheckSettings c;
    // One flag per gap, from first to last. The three middle gaps are off and their bounds are 0
    // to 0, so if they were checked by mistake the first candidate, with gaps 2, 17, 1, 9 and 3,
    // would fail.
    c.bytKnkkSsOn = {1, 0, 0, 0, 1};
    c.bytKnkkSsMini = {2, 0, 0, 0, 1};
    c.bytKnkkSsMax = {4, 0, 0, 0, 3};
    const CompiledChecks k = only(c);
    EXPECT_TRUE(k.isOn(ChkKnkkSs));
    EXPECT_EQ(k.bytKnkkSsAny, 1);
    EXPECT_TRUE(k.test(ChkKnkkSs, combo(1, 3, 20, 21, 30, 33)));   // gaps 2 .. 3
    EXPECT_TRUE(k.test(ChkKnkkSs, combo(1, 5, 20, 21, 30, 31)));   // 4 and 1
    EXPECT_FALSE(k.test(ChkKnkkSs, combo(1, 2, 20, 21, 30, 33)));  // first gap 1
    EXPECT_FALSE(k.test(ChkKnkkSs, combo(1, 3, 20, 21, 30, 34)));  // last gap 4
    // The bounds stay filled in; clearing the flags alone must switch the check off, along with
    // its summary flag.
    c.bytKnkkSsOn = {0, 0, 0, 0, 0};
    EXPECT_FALSE(CompiledChecks(c).isOn(ChkKnkkSs));
    EXPECT_EQ(CompiledChecks(c).bytKnkkSsAny, 0);
}

TEST(CarryOverCheck, ModesCountNumbersOfTheReferenceDraw)
{
    for (int mode = 1; mode <= 10; ++mode)
        for (int c = 0; c <= 6; ++c) {
            // Modes 1 to 5 want an exact count of mode - 1, so mode 3 wants two. Modes 6 to 9 want
            // at least mode - 5, so mode 8 wants three or more. Mode 10 lies past the table and
            // accepts nothing.
            const bool expected = mode <= 5 ? c == mode - 1 : mode <= 9 ? c >= mode - 5 : false;
            EXPECT_EQ(densyoAllows(mode, c), expected) << mode << " " << c;
        }
    CheckSettings s;
    s.bytDensyoMode = 6;  // at least one carried over
    s.strDensyoDeme = QStringLiteral("03,11,19,27,35,42");
    const CompiledChecks k = only(s);
    // 42 is the last entry and has no comma after it, yet must be found. In the next line none of
    // the numbers is carried over, although digits such as 1, 2 and 5 occur inside 11, 27 and 35.
    EXPECT_TRUE(k.test(ChkDensyo, combo(1, 2, 4, 5, 6, 42)));
    EXPECT_FALSE(k.test(ChkDensyo, combo(1, 2, 4, 5, 6, 43)));
}

TEST(MinMaxIntervalCheck, BoundsTheSmallestAndLargestGap)
{
    CheckSettings c;
    c.bytKnkkMiniOn = 1; c.bytKnkkMini = 2;
    const CompiledChecks mini = only(c);
    EXPECT_TRUE(mini.isOn(ChkKnkkMinMax));
    // The gaps are 2, 2, 15, 10 and 13, so the smallest equals the bound and still passes.
    // Changing 3 to 2 makes the first gap 1.
    EXPECT_TRUE(mini.testMinMax(combo(1, 3, 5, 20, 30, 43)));
    EXPECT_FALSE(mini.testMinMax(combo(1, 2, 5, 20, 30, 43)));
    // The lower bound goes off while its value stays at 2. The next candidate has a gap of 1 and
    // must still pass, since its largest gap is exactly 10; ending in 36 instead raises that to
    // 11.
    c.bytKnkkMiniOn = 0; c.bytKnkkMaxOn = 1; c.bytKnkkMax = 10;
    const CompiledChecks maxi = only(c);
    EXPECT_TRUE(maxi.testMinMax(combo(1, 2, 5, 15, 25, 35)));
    EXPECT_FALSE(maxi.testMinMax(combo(1, 2, 5, 15, 25, 36)));
}

TEST(ExcludedCheck, TwoDigitLookupDoesNotMatchInsideOtherNumbers)
{
    CheckSettings c;
    c.bytJgiOn = 1;
    c.strJgi = QStringLiteral("15") + QString(54, QLatin1Char(' '));
    const CompiledChecks k = only(c);
    EXPECT_FALSE(k.test(ChkJgi, combo(2, 3, 15, 20, 30, 40)));
    // 1 and 5 are the digits of the excluded 15 and 16 is its neighbour, but none of them is the
    // number itself.
    EXPECT_TRUE(k.test(ChkJgi, combo(1, 5, 16, 20, 30, 40)));
    // Switched on with a blank list, the check excludes nothing, so even the 15 rejected above
    // passes.
    c.strJgi = QString(56, QLatin1Char(' '));
    EXPECT_TRUE(CompiledChecks(c).test(ChkJgi, combo(1, 5, 15, 20, 30, 40)));
}

TEST(AdjacencyCheck, ModesOnAdjacentPairs)
{
    CheckSettings c;
    const Combo d = combo(5, 6, 20, 30, 38, 41);  // one adjacent pair
    // A sample of modes against one fixed candidate, whose gaps are 1, 14, 10, 8 and 3. Modes 2
    // and 7 must accept a single adjacent pair and the other four must refuse it.
    const std::vector<std::pair<int, bool>> table = {{1, false}, {2, true}, {3, false}, {7, true}, {8, false}, {12, false}};
    for (const auto& [mode, pass] : table) {
        c.bytRinsetuMode = mode;
        EXPECT_EQ(CompiledChecks(c).test(ChkRinsetu, d), pass) << mode;
    }
}

TEST(AverageUpDownCheck, ModeTableAndText)
{
    for (int u = 0; u <= 6; ++u) {
        // Except for the one that walks modes 1 to 7, each line compares the result with a
        // condition over all of 0 to 6, so it proves refusals as well as passes. Mode 19 takes
        // even counts and 18 odd ones. Mode 40 must give the same answers as 29.
        EXPECT_EQ(aveUdAllows(19, u), u % 2 == 0);
        EXPECT_EQ(aveUdAllows(18, u), u % 2 == 1);
        EXPECT_EQ(aveUdAllows(u == 0 ? 7 : 7 - u, u), true);  // modes 1..7 are U6..U0
        EXPECT_EQ(aveUdAllows(29, u), u == 4 || u == 5);
        EXPECT_EQ(aveUdAllows(40, u), u == 4 || u == 5);
        EXPECT_EQ(aveUdAllows(20, u), u >= 1 && u <= 5);
        EXPECT_EQ(aveUdAllows(13, u), u <= 1);
        EXPECT_EQ(aveUdAllows(8, u), u >= 5);
    }
    // The second figure is what remains of six: 3 gives U3D3, and 6 leaves D0.
    EXPECT_EQ(aveUdText(3), QStringLiteral("U3D3"));
    EXPECT_EQ(aveUdText(6), QStringLiteral("U6D0"));
}

TEST(AverageUpDownCheck, HotCountComesFromTheChosenData)
{
    // Four draws: the mean 24/43 rounds to 1, so exactly the drawn numbers are hot.
    CheckSettings c;
    c.strSelData = QStringLiteral(",01,02,03,04,05,06,\r\n,01,02,03,04,05,07,\r\n,10,11,12,13,14,15,\r\n,20,21,22,23,24,25,\r\n");
    c.bytAveUdMode = 4;  // U3D3
    const CompiledChecks k = only(c);
    // 1, 2 and 3 occur in the first two draws, while 30, 31 and 32 occur in none. Adding 4, which
    // was drawn too, makes the count four and fails mode 4 below.
    EXPECT_EQ(k.hotCount(combo(1, 2, 3, 30, 31, 32)), 3);
    EXPECT_TRUE(k.test(ChkAveUd, combo(1, 2, 3, 30, 31, 32)));
    EXPECT_FALSE(k.test(ChkAveUd, combo(1, 2, 3, 4, 31, 32)));
}

TEST(HotFlags, ThresholdIsTheRoundedMean)
{
    // Without draws the mean is 0 and each number's count of 0 reaches it, so all flags are
    // expected to be set.
    const auto empty = hotFlags(QString());
    for (uint8_t f : empty)
        EXPECT_EQ(f, 1);
    // 100 draws: mean 600/43 = 13.95, threshold 14.
    QString text;
    for (int i = 0; i < 100; ++i) {
        // number 1 in 14 draws, number 2 in 13 draws, the rest spread elsewhere
        QStringList nums;
        // 40 and 41 stand in whenever 01 or 02 is left out, which keeps every draw at six numbers
        // and the total at 600. Without them the mean, and with it the threshold, would shift.
        nums << (i < 14 ? QStringLiteral("01") : QStringLiteral("40"))
             << (i < 13 ? QStringLiteral("02") : QStringLiteral("41"))
             << QStringLiteral("10") << QStringLiteral("11") << QStringLiteral("12") << QStringLiteral("13");
        text += QLatin1Char(',') + nums.join(QLatin1Char(',')) + QStringLiteral(",\r\n");
    }
    const auto flags = hotFlags(text);
    // Flags are indexed by number - 1. Number 1 with 14 draws just reaches the threshold, number 2
    // with 13 falls one short, and index 9 is number 10, which is in all 100 draws.
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[9], 1);
}

TEST(ChooseFromCheck, EveryNumberMustBeInTheSet)
{
    CheckSettings c;
    c.bytKmrOn = 1;
    // Index i stands for number i + 1, so this ticks 1 to 10; 10 is the last allowed number and 11
    // the first refused.
    for (int i = 0; i < 10; ++i)
        c.bytKmr[i] = 1;
    const CompiledChecks k = only(c);
    EXPECT_TRUE(k.test(ChkKmr, combo(1, 2, 3, 4, 5, 10)));
    EXPECT_FALSE(k.test(ChkKmr, combo(1, 2, 3, 4, 5, 11)));
}

TEST(ChooseFromCheck, ListTextAndItsTest)
{
    CheckSettings c;
    c.bytKmrOn = 1;
    c.bytKmr[0] = c.bytKmr[4] = c.bytKmr[42] = 1;
    const CompiledChecks k = only(c);
    EXPECT_EQ(k.strKmrList, QStringLiteral("01,05,43"));
    // All three ticked numbers are in the candidate, but 10, 15 and 40 are not ticked. The
    // candidate must lie within the set, not the other way round.
    EXPECT_FALSE(k.test(ChkKmr, combo(1, 5, 10, 15, 40, 43)));
    // Clears the earlier ticks so that the set becomes exactly the six numbers of the candidate.
    c.bytKmr = {};
    for (int n : {1, 5, 10, 15, 40, 43})
        c.bytKmr[n - 1] = 1;
    EXPECT_TRUE(only(c).test(ChkKmr, combo(1, 5, 10, 15, 40, 43)));
    // Nothing ticked: an empty list, and no candidate passes.
    c.bytKmr = {};
    EXPECT_TRUE(only(c).strKmrList.isEmpty());
    EXPECT_FALSE(only(c).test(ChkKmr, combo(1, 5, 10, 15, 40, 43)));
}

TEST(DispersionCheck, TwoBlocks)
{
    CheckSettings c;
    // The first block runs up to and including 20 and must hold two numbers. 3 and 20 make two;
    // with 3, 19 and 20 there are three.
    c.bytBnsnMode = 1; c.bytBnsn2AEnd = 20; c.bytBnsn2ACnt = 2;
    EXPECT_TRUE(CompiledChecks(c).test(ChkBnsn, combo(3, 20, 21, 30, 35, 40)));
    EXPECT_FALSE(CompiledChecks(c).test(ChkBnsn, combo(3, 19, 20, 30, 35, 40)));
    // An unlisted mode must refuse even the candidate that mode 1 has just accepted.
    c.bytBnsnMode = 3;
    EXPECT_FALSE(CompiledChecks(c).test(ChkBnsn, combo(3, 20, 21, 30, 35, 40)));
}

TEST(DispersionCheck, ThreeBlocksHoldTheUsersCountInTheMiddleBlock)
{
    CheckSettings c;
    // The blocks are up to 14, 15 to 29, and from 30 on. Counts are set for the first two; the
    // third takes the rest, here 6 - 2 - 3 = 1.
    c.bytBnsnMode = 2; c.bytBnsn3AEnd = 14; c.bytBnsn3CStart = 30;
    c.bytBnsn3ACnt = 2; c.bytBnsn3BCnt = 3;
    const CompiledChecks k = only(c);
    EXPECT_TRUE(k.test(ChkBnsn, combo(3, 9, 20, 25, 28, 40)));   // 2 / 3 / 1
    EXPECT_FALSE(k.test(ChkBnsn, combo(3, 9, 20, 31, 35, 40)));  // 2 / 1 / 3
    EXPECT_FALSE(k.test(ChkBnsn, combo(3, 15, 20, 25, 28, 40))); // A holds one
    c.bytBnsn3BCnt = 2;  // two in the middle, C the remaining two
    // 29 is the last number of the middle block and 30 the first of the third, giving 2 / 2 / 2.
    // With 28 and 29 the middle holds three and the candidate fails.
    EXPECT_TRUE(CompiledChecks(c).test(ChkBnsn, combo(3, 9, 20, 29, 30, 43)));
    EXPECT_FALSE(CompiledChecks(c).test(ChkBnsn, combo(3, 9, 20, 28, 29, 43)));
}

TEST(SmallestLargestCheck, RangeAndListModes)
{
    CheckSettings c;
    c.bytMiniDemeMode = 1; c.bytMiniDemeHniMin = 2; c.bytMiniDemeHniMax = 5;
    c.bytMaxDemeMode = 2; c.strMaxDemeFks = QStringLiteral("40,43");
    const CompiledChecks k = only(c);
    EXPECT_TRUE(k.test(ChkMiniDeme, combo(2, 10, 20, 30, 35, 40)));
    EXPECT_FALSE(k.test(ChkMiniDeme, combo(1, 10, 20, 30, 35, 40)));
    EXPECT_TRUE(k.test(ChkMaxDeme, combo(2, 10, 20, 30, 35, 43)));
    EXPECT_FALSE(k.test(ChkMaxDeme, combo(2, 10, 20, 30, 35, 41)));
    // The range 2 to 5 is still set, but list mode must ignore it: 2 lies in the range and now
    // fails because the list names 1 and 3.
    c.bytMiniDemeMode = 2; c.strMiniDemeFks = QStringLiteral("01,03");
    EXPECT_FALSE(CompiledChecks(c).test(ChkMiniDeme, combo(2, 10, 20, 30, 35, 40)));
    EXPECT_TRUE(CompiledChecks(c).test(ChkMiniDeme, combo(3, 10, 20, 30, 35, 40)));
}

TEST(PositionParityCheck, CountsMatchingEnabledPositions)
{
    CheckSettings c;
    c.bytDemeJoukenOn = 1;
    // First and last position count, and both are wanted odd. 2 is even and 41 is odd, so one
    // position matches. Position three holds the even 20 with its odd flag at 0; if disabled
    // positions counted, it would be a second match and the count of 2 below would pass.
    c.bytDemeJoukenPos = {1, 0, 0, 0, 0, 1};
    c.bytDemeJoukenKisu = {1, 0, 0, 0, 0, 1};
    c.bytDemeJoukenCnt = 1;
    EXPECT_TRUE(CompiledChecks(c).test(ChkDemeJouken, combo(2, 11, 20, 25, 33, 41)));
    c.bytDemeJoukenCnt = 2;
    EXPECT_FALSE(CompiledChecks(c).test(ChkDemeJouken, combo(2, 11, 20, 25, 33, 41)));
    c.bytDemeJoukenKisu = {0, 0, 0, 0, 0, 1};  // first even, last odd
    EXPECT_TRUE(CompiledChecks(c).test(ChkDemeJouken, combo(2, 11, 20, 25, 33, 41)));
}

TEST(PastDrawCheck, CandidateEqualToAHistoryLineFails)
{
    CheckSettings c;
    c.bytKakodemeOn = 1;
    c.strDemeData = QStringLiteral(",01,02,03,04,05,06,\r\n,05,11,19,27,35,42,\r\n");
    const CompiledChecks k = only(c);
    EXPECT_FALSE(k.test(ChkKakodeme, combo(5, 11, 19, 27, 35, 42)));
    EXPECT_FALSE(k.test(ChkKakodeme, combo(1, 2, 3, 4, 5, 6)));
    // Five numbers in common with a past draw are not enough; one different number lets the
    // candidate through.
    EXPECT_TRUE(k.test(ChkKakodeme, combo(5, 11, 19, 27, 35, 43)));
    EXPECT_TRUE(k.test(ChkKakodeme, combo(2, 3, 4, 5, 6, 42)));  // spans two lines as text
}

// The history file takes a line written by hand with its numbers in another order;
// it is still the draw of those six numbers.
TEST(PastDrawCheck, ALineInAnotherOrderIsTheSameDraw)
{
    CheckSettings c;
    c.bytKakodemeOn = 1;
    c.strDemeData = QStringLiteral(",29,15,21,22,26,01,\r\n,05,11,19,27,35,42,\r\n");
    const CompiledChecks k = only(c);
    // The candidate is ascending while its line starts with 29 and ends with 01, so comparing the
    // text as written would miss it.
    EXPECT_FALSE(k.test(ChkKakodeme, combo(1, 15, 21, 22, 26, 29)));
    EXPECT_FALSE(k.test(ChkKakodeme, combo(5, 11, 19, 27, 35, 42)));
    EXPECT_TRUE(k.test(ChkKakodeme, combo(1, 15, 21, 22, 26, 30)));
}

TEST(CheckSwitches, OnFlagsFollowTheirConditions)
{
    CheckSettings c;
    const CompiledChecks off = only(c);
    for (int k = 1; k <= kCheckCount; ++k)
        EXPECT_FALSE(off.isOn(k)) << k;
    // With no check switched on there is nothing to fail, so any candidate gets through.
    EXPECT_TRUE(off.passesAll(combo(1, 2, 3, 4, 5, 6)));
    c.bytJgiOn = 2;        // only 1 switches the excluded numbers on
    c.bytKakodemeOn = 2;   // likewise the past draw
    c.bytKmrOn = 2;
    const CompiledChecks still = only(c);
    EXPECT_FALSE(still.isOn(ChkJgi));
    EXPECT_FALSE(still.isOn(ChkKakodeme));
    EXPECT_FALSE(still.isOn(ChkKmr));
}

TEST(Limits, EachCheckHasItsLimit)
{
    // Listed in check order and read at k - 1, so check 14 has the limit 3. A new check needs its
    // entry here, or the loop reads past the end.
    const int limits[] = {500, 400, 400, 400, 700, 500, 400, 300, 200, 100, 100, 100, 70, 3};
    for (int k = 1; k <= kCheckCount; ++k)
        EXPECT_EQ(checkLimit(k), limits[k - 1]) << k;
}

TEST(Questions, WordingByCheckSumAndFeasibilityChoice)
{
    // noSosu 0 puts the total in front as a second possible cause, and 1 leaves it out. noCheck 1
    // adds that the setting may be impossible, not just unlikely. Check 13 has the same ending for
    // both values of noCheck.
    struct Case { int check; int noSosu; int noCheck; const char* text; };
    const Case cases[] = {
        {1, 0, 0, "「総数」または「出目の奇数と偶数の割合」の設定値が非常に出にくい数値になっています。この条件で続けますか？"},
        {1, 0, 1, "「総数」または「出目の奇数と偶数の割合」の設定値がありえないまたは非常に出にくい数値になっています。この条件で続けますか？"},
        {1, 1, 0, "「出目の奇数と偶数の割合」の設定値が非常に出にくい数値になっています。この条件で続けますか？"},
        {1, 1, 1, "「出目の奇数と偶数の割合」の設定値がありえないまたは非常に出にくい数値になっています。この条件で続けますか？"},
        {2, 0, 0, "「総数」または「出目の間隔合計」の設定が非常に出にくい条件になっています。このまま続けますか？"},
        {2, 0, 1, "「総数」または「出目の間隔合計」の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？"},
        {6, 1, 1, "「除外する出目」の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？"},
        {7, 1, 1, "「隣接率」の設定が非常に出にくいまたはありえない条件になっています。このまま続けますか？"},
        {9, 0, 0, "「総数」または「決められた数値の中から選ぶ」の設定が非常に出にくい条件になっています。このまま続けますか？"},
        {9, 1, 0, "「決められた数値の中から選ぶ」の設定が非常に出にくい条件になっています。このまま続けますか？"},
        {12, 0, 1, "「総数」または「最大出目の設定」の設定が非常に出にくいまたはありえない条件になっています。このまま続けますか？"},
        {14, 1, 0, "「過去の出目と全く同じ場合はスルーする」の設定が非常に出にくい条件になっています。このまま続けますか？"},
        {13, 0, 0, "「総数」または「ストリーム」の「出目の条件を設定」の設定またはその他の設定がある場合は結果が非常に出にくいまたはありえない条件になっています。このまま続けますか？"},
        {13, 0, 1, "「総数」または「ストリーム」の「出目の条件を設定」の設定またはその他の設定がある場合は結果が非常に出にくいまたはありえない条件になっています。このまま続けますか？"},
        {13, 1, 1, "「ストリーム」の「出目の条件を設定」の設定またはその他の設定がある場合は結果が非常に出にくいまたはありえない条件になっています。このまま続けますか？"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(checkQuestion(t.check, t.noSosu, t.noCheck), QString::fromUtf8(t.text))
            << t.check << " " << t.noSosu << " " << t.noCheck;
    // Every check and combination has a question naming its condition.
    for (int k = 1; k <= kCheckCount; ++k)
        for (int s = 0; s <= 1; ++s)
            for (int n = 0; n <= 1; ++n) {
                const QString q = checkQuestion(k, s, n);
                EXPECT_TRUE(q.endsWith(QStringLiteral("続けますか？"))) << k;
                // Compared as an equality, so the prefix must be present when s is 0 and absent
                // when it is 1.
                EXPECT_EQ(q.startsWith(QStringLiteral("「総数」または")), s == 0) << k;
            }
}

TEST(SumMode, DigitsAreComparedByValue)
{
    // set fills in the fields its mode needs, on settings that are otherwise at their defaults.
    struct Case { int mode; std::function<void(SumSettings&)> set; int sum; bool pass; };
    // In mode 0, bytKigu0 1 takes even sums and 0 odd ones. A hundreds digit of 0 is a real
    // condition: in mode 3 with ones digit 6, 96 passes and 106 fails. In mode 5 with digits 0 and
    // 1, 15 passes, but 150 fails because its hundreds digit is 1. Mode 9 accepts nothing.
    const std::vector<Case> cases = {
        {0, [](SumSettings& s) { s.bytKigu0 = 1; }, 140, true},
        {0, [](SumSettings& s) { s.bytKigu0 = 1; }, 141, false},
        {0, [](SumSettings& s) { s.bytKigu0 = 0; }, 141, true},
        {1, [](SumSettings& s) { s.intHanniMin1 = 120; s.intHanniMax1 = 170; s.bytKigu1 = 0; }, 121, true},
        {1, [](SumSettings& s) { s.intHanniMin1 = 120; s.intHanniMax1 = 170; s.bytKigu1 = 0; }, 120, false},
        {1, [](SumSettings& s) { s.intHanniMin1 = 120; s.intHanniMax1 = 170; s.bytKigu1 = 0; }, 171, false},
        {2, [](SumSettings& s) { s.intHanniMin2 = 75; s.intHanniMax2 = 190; }, 75, true},
        {2, [](SumSettings& s) { s.intHanniMin2 = 75; s.intHanniMax2 = 190; }, 191, false},
        {3, [](SumSettings& s) { s.bytHyaku3 = 2; s.bytIchi3 = 6; }, 206, true},
        {3, [](SumSettings& s) { s.bytHyaku3 = 2; s.bytIchi3 = 6; }, 236, true},
        {3, [](SumSettings& s) { s.bytHyaku3 = 2; s.bytIchi3 = 6; }, 26, false},
        {3, [](SumSettings& s) { s.bytHyaku3 = 2; s.bytIchi3 = 6; }, 126, false},
        {3, [](SumSettings& s) { s.bytHyaku3 = 0; s.bytIchi3 = 6; }, 96, true},
        {3, [](SumSettings& s) { s.bytHyaku3 = 0; s.bytIchi3 = 6; }, 106, false},
        {4, [](SumSettings& s) { s.bytIchi4 = 6; }, 46, true},
        {4, [](SumSettings& s) { s.bytIchi4 = 6; }, 146, true},
        {4, [](SumSettings& s) { s.bytIchi4 = 6; }, 147, false},
        {5, [](SumSettings& s) { s.bytHyaku5 = 0; s.bytJyu5 = 1; }, 15, true},
        {5, [](SumSettings& s) { s.bytHyaku5 = 0; s.bytJyu5 = 1; }, 150, false},
        {5, [](SumSettings& s) { s.bytHyaku5 = 1; s.bytJyu5 = 7; }, 175, true},
        {5, [](SumSettings& s) { s.bytHyaku5 = 1; s.bytJyu5 = 7; }, 71, false},
        {6, [](SumSettings& s) { s.bytHyaku6 = 1; s.bytJyu6 = 5; s.bytKigu6 = 1; }, 152, true},
        {6, [](SumSettings& s) { s.bytHyaku6 = 1; s.bytJyu6 = 5; s.bytKigu6 = 1; }, 153, false},
        {6, [](SumSettings& s) { s.bytHyaku6 = 1; s.bytJyu6 = 5; s.bytKigu6 = 0; }, 153, true},
        {7, [](SumSettings& s) { s.bytHyaku7 = 1; s.bytJyu7 = 3; s.bytIchi7 = 0; }, 130, true},
        {7, [](SumSettings& s) { s.bytHyaku7 = 1; s.bytJyu7 = 3; s.bytIchi7 = 0; }, 30, false},
        {7, [](SumSettings& s) { s.bytHyaku7 = 0; s.bytJyu7 = 9; s.bytIchi7 = 5; }, 95, true},
        {7, [](SumSettings& s) { s.bytHyaku7 = 0; s.bytJyu7 = 9; s.bytIchi7 = 5; }, 195, false},
        {8, [](SumSettings& s) { s.severalSums = {71, 140}; }, 71, true},
        {8, [](SumSettings& s) { s.severalSums = {71, 140}; }, 140, true},
        {8, [](SumSettings& s) { s.severalSums = {71, 140}; }, 141, false},
        {9, [](SumSettings&) {}, 140, false},
    };
    for (const Case& t : cases) {
        // Fresh settings for each row keep one row's digits or ranges from leaking into the next.
        SumSettings s;
        s.bytSosuMode = t.mode;
        t.set(s);
        EXPECT_EQ(sumModePasses(s, t.sum), t.pass) << "mode " << t.mode << " sum " << t.sum;
    }
}

TEST(Questions, EveryCheckInAllFourForms)
{
    // Names as the questions carry them, and the two endings of each group:
    // [0] with the feasibility check asked for, [1] without it.
    const char* names[] = {
        "「出目の奇数と偶数の割合」", "「出目の間隔合計」", "「出目の間隔の詳細設定」", "「伝承率」",
        "「出目の間隔の最小最大値」", "「除外する出目」", "「隣接率」", "「平均上下」",
        "「決められた数値の中から選ぶ」", "「出目の分散」", "「最小出目の設定」", "「最大出目の設定」",
        "「ストリーム」の「出目の条件を設定」", "「過去の出目と全く同じ場合はスルーする」"};
    // Check 1 speaks of a value rather than a condition, so it has endings of its own, indexed by
    // noCheck.
    const char* ratio[] = {"の設定値が非常に出にくい数値になっています。この条件で続けますか？",
                           "の設定値がありえないまたは非常に出にくい数値になっています。この条件で続けますか？"};
    const char* first[] = {"の設定が非常に出にくい条件になっています。このまま続けますか？",
                           "の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？"};
    const char* second[] = {"の設定が非常に出にくい条件になっています。このまま続けますか？",
                            "の設定が非常に出にくいまたはありえない条件になっています。このまま続けますか？"};
    const char* stream = "の設定またはその他の設定がある場合は結果が非常に出にくいまたはありえない条件になっています。このまま続けますか？";
    for (int k = 1; k <= kCheckCount; ++k)
        for (int noSosu = 0; noSosu <= 1; ++noSosu)
            for (int noCheck = 0; noCheck <= 1; ++noCheck) {
                // Check 1 uses ratio, 2 to 6 use first, 13 uses stream, and 7 to 12 and 14 use
                // second. The last two groups differ just in the order of "unlikely" and
                // "impossible" when noCheck is 1.
                const char* tail = k == 1 ? ratio[noCheck] : k <= 6 ? first[noCheck] : k == 13 ? stream : second[noCheck];
                // The expected text is put together from prefix, name and ending, so names must
                // stay in check order: check 6 reads names[5].
                const QString expected = (noSosu == 0 ? QStringLiteral("「総数」または") : QString())
                    + QString::fromUtf8(names[k - 1]) + QString::fromUtf8(tail);
                EXPECT_EQ(checkQuestion(k, noSosu, noCheck), expected) << k << " " << noSosu << " " << noCheck;
            }
    EXPECT_EQ(drawQuestion(), QStringLiteral("予想する結果が出にくくなっています、このまま続けますか？"));
}

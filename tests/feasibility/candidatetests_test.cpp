// The fifteen tests of one candidate: which conditions roll, what a roll that
// misses does, that every test runs after a failure, and the report's names.
#include "engine/fromstate.h"
#include "feasibility/candidatetests.h"
#include "feasibility/checkfixture.h"

using namespace hk;
using namespace hk::feasibility;
using namespace hk::feasibility::test;

namespace {

// The value that makes a roll give r.
double rollOf(int r) { return (r - 0.5) / 100.0; }

class CandidateTestsTest : public CheckFixture {
protected:
    // Every call builds a fresh CheckContext and fresh settings from app.st, so a test can change
    // a condition between two runs and the next run uses it. The scripted dice and the counters
    // waits and pumps belong to the fixture and carry on from run to run.
    PassFlags run(const Combo& d)
    {
        CheckContext ctx(app, hooks);
        CandidateTests t(ctx, engine::checkSettingsFrom(app.st));
        PassFlags f{};
        // The flags start at 7, which is neither the 0 of a failure nor the 1 of a pass, so a flag
        // that run() leaves unwritten cannot pass for a result.
        f.fill(7);
        t.run(d, f);
        return f;
    }
};

TEST_F(CandidateTestsTest, NothingInUseMeansNoRollNoWaitAndEveryFlagSet)
{
    const PassFlags f = run(combo(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(allPassed(f));
    EXPECT_EQ(fakes.random.rndCalls(), 0);
    EXPECT_EQ(fakes.random.randomizeCalls(), 0);
    EXPECT_EQ(waits, 0);
}

TEST_F(CandidateTestsTest, AConditionAppliesOnlyWhenItsRollIsWithinItsPercentage)
{
    // Excluded 12 at 50 %: the candidate holds 12.
    app.st.bytJgiOn = 1;
    app.st.strJgi = "12";
    app.st.bytJgiPer = 50;
    const Combo d = combo(1, 12, 20, 30, 35, 40);
    // rollOf(51) is 0.505, the middle of the 51st of a hundred equal slices, so rounding cannot
    // tip it into roll 50 or 52.
    fakes.random.setValues({rollOf(51)});
    EXPECT_EQ(run(d)[TestJgi], 1) << "roll 51: not applied";
    fakes.random.setValues({rollOf(50)});
    EXPECT_EQ(run(d)[TestJgi], 0) << "roll 50: applied and failed";
    EXPECT_EQ(waits, 2) << "one timing wait before each roll";
    EXPECT_EQ(fakes.random.randomizeCalls(), 2) << "a re-seed before each roll";
}

TEST_F(CandidateTestsTest, SmallestAndLargestGapRollApart)
{
    // Gaps 1,1,1,1,11: smallest gap 2 fails, largest gap 10 fails.
    app.st.bytKnkkMiniOn = 1;
    app.st.bytKnkkMini = 2;
    app.st.bytKnkkMiniPer = 100;
    app.st.bytKnkkMaxOn = 1;
    app.st.bytKnkkMax = 10;
    app.st.bytKnkkMaxPer = 30;
    const Combo d = combo(1, 2, 3, 4, 5, 16);
    // One value per roll, in the order of the tests: the first goes to the smallest gap, the
    // second to the largest. Roll 31 misses the 30 % of the largest gap, while roll 30 below just
    // hits it.
    fakes.random.setValues({rollOf(1), rollOf(31)});
    PassFlags f = run(d);
    EXPECT_EQ(f[TestKnkkMini], 0);
    EXPECT_EQ(f[TestKnkkMax], 1) << "its own roll missed";
    fakes.random.setValues({rollOf(1), rollOf(30)});
    f = run(d);
    EXPECT_EQ(f[TestKnkkMax], 0);
    // The count covers both runs, two rolls each.
    EXPECT_EQ(fakes.random.rndCalls(), 4);
}

TEST_F(CandidateTestsTest, AFailureDoesNotStopTheLaterTests)
{
    app.st.bytKnkkGkMode = 1;      // interval sum 20: fails (15)
    app.st.bytKnkkGkKotei = 20;
    app.st.bytKiguMode = 4;        // 3 odd: passes (1, 3, 5)
    app.st.bytRinsetuMode = 1;     // no adjacent pair: fails
    app.st.bytKakodemeOn = 1;      // past draws: fails
    app.st.strDemeData = QStringLiteral(",01,02,03,05,10,16,\r\n");
    const PassFlags f = run(combo(1, 2, 3, 5, 10, 16));
    PassFlags want;
    want.fill(1);
    want[TestKnkkGk] = 0;
    want[TestRinsetu] = 0;
    want[TestKakodeme] = 0;
    EXPECT_EQ(f, want);
    // Four conditions are in use and each waits once before its roll, so 4 shows that the tests
    // after the first failure still rolled.
    EXPECT_EQ(waits, 4);
}

TEST_F(CandidateTestsTest, AverageUpDownSwitchedOffDuringTheRollPasses)
{
    QString sel;
    // Eight past draws of 1 to 6 make exactly those numbers frequent, and the candidate below
    // holds none of them.
    for (int i = 0; i < 8; ++i)
        sel += QStringLiteral(",01,02,03,04,05,06,\r\n");
    app.st.strSelData = sel;
    app.st.bytAveUdMode = 1;  // U6D0: fails for a candidate without hot numbers
    const Combo d = combo(10, 12, 20, 30, 35, 43);
    EXPECT_EQ(run(d)[TestAveUd], 0);
    // The mode goes to 0 inside the wait, after CandidateTests has been built, so a pass means the
    // mode is looked at again once the wait is over.
    onWait = [this] { app.st.bytAveUdMode = 0; };
    EXPECT_EQ(run(d)[TestAveUd], 1);
}

TEST_F(CandidateTestsTest, PumpsComeBeforeTheRollsOfTheFirstElevenTests)
{
    app.st.bytKmrOn = 1;  // test 12: no pump before its roll
    app.st.bytKmr.fill(1);
    run(combo(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(pumps, 0);
    app.st.bytKmrOn = 0;
    app.st.bytJgiOn = 1;  // test 7: one pump before its roll
    app.st.strJgi = "43";
    run(combo(1, 2, 3, 4, 5, 6));
    // pumps is not reset between the runs; the total is 1 because the first run added nothing.
    EXPECT_EQ(pumps, 1);
}

TEST_F(CandidateTestsTest, ACancelLeavesTheRemainingTestsOut)
{
    app.st.bytKiguMode = 4;
    app.st.bytJgiOn = 1;
    app.st.strJgi = "43";
    // The cancel arrives in the wait of the odd/even test, the first of the two conditions in use.
    onWait = [this] { app.st.bytErr = 1; };
    run(combo(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(waits, 1) << "the excluded numbers are not rolled once the cancel is seen";
}

TEST(ReportTextTest, NamesFollowTheReportOrder)
{
    PassFlags f;
    f.fill(1);
    // The last two arguments add names of their own, even with every flag passed: a 1 in the first
    // names the fixed numbers, a 0 in the second names the sum.
    EXPECT_EQ(reportText(f, 0, 1), QString());
    EXPECT_EQ(reportText(f, 1, 0), QStringLiteral("「数値の個別設定」「総数」"));

    // The flags are cleared out of order on purpose: the names must come in the report's order,
    // with the fixed numbers and the sum in their places between the failed tests.
    f[TestDemeJouken] = 0;
    f[TestKnkkSs] = 0;
    f[TestKakodeme] = 0;
    f[TestKnkkGk] = 0;
    f[TestKnkkMax] = 0;
    EXPECT_EQ(reportText(f, 1, 0),
              QStringLiteral("「出目の間隔合計」「最大値を設定する」「数値の個別設定」「過去の出目との関係」"
                             "「出目の間隔の詳細設定」「総数」「出目の奇偶設定(ストリーム)」"));
    f.fill(0);
    EXPECT_EQ(reportText(f, 0, 1),
              QStringLiteral("「出目の間隔合計」「出目の奇数と偶数の割合」「最小値を設定する」「最大値を設定する」"
                             "「伝承率」「除外する出目」「隣接率」「過去の出目との関係」「平均上下」"
                             "「決められた数値の中から選ぶ」「出目の間隔の詳細設定」「最小出目の設定」"
                             "「最大出目の設定」「出目の分散」「出目の奇偶設定(ストリーム)」"));
}

} // namespace

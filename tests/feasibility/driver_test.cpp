// The two checks as the next command runs them: the quick check's shortcut,
// collection and its limits, progress, skip and cancel, the test loop, the full
// check's report, candidate list, attempt-limit question and failure handling.
#include "feasibility/checkfixture.h"

#include <stdexcept>

using namespace hk;
using namespace hk::feasibility;
using namespace hk::feasibility::test;

namespace {

// The value in the middle of slice r of a hundred: rollOf(1) is 0.005 and rollOf(100) is 0.995.
double rollOf(int r) { return (r - 0.5) / 100.0; }

class DriverTest : public CheckFixture {
protected:
    // A fixed 5 at 100 % with a smallest gap of 8 at 100 %: no six numbers fit.
    void impossibleSetting()
    {
        // Six numbers with gaps of at least 8 span at least 40, so within 1 to 43 the smallest is
        // at most 3. A 5 cannot be that smallest number, since the largest would then be 45 or
        // more, and it cannot come later, since the number before it would be below 1.
        app.st.bytKobetuOn = 1;
        // The count is stored less one: 0 means one fixed number, read from index 0, while 3 means
        // four, read from indexes 6 to 9.
        app.st.bytKobetuCnt = 0;
        app.st.bytKobetu[0] = 5;
        app.st.bytKnkkMiniOn = 1;
        app.st.bytKnkkMini = 8;
    }
    // The result comes back through the reference argument: 1 for feasible, 0 for not. It starts
    // at 0, so a check that never writes it reads as not feasible.
    uint8_t quick()
    {
        uint8_t k = 0;
        check().prcKanouCheck(k);
        return k;
    }
    uint8_t full()
    {
        uint8_t k = 0;
        check().prc2KanouCheck(k);
        return k;
    }
};

TEST(QuickShortcutTest, CountsTheConditionsThatAreNotSet)
{
    struct Case {
        const char* name;
        std::function<void(AppState&)> set;
        bool wholeRange;
        bool applies;
    };
    // The shortcut tolerates one counted condition but not two, and some conditions block it even
    // alone. wholeRange stands for the screen's answer that the interval range spans everything,
    // in which case that mode is not counted.
    const Case cases[] = {
        {"nothing set", [](AppState&) {}, false, true},
        {"uncounted conditions only", [](AppState& s) { s.bytKiguMode = 4; s.bytDensyoMode = 2; s.bytRinsetuMode = 1; s.bytKakodemeOn = 1; s.bytNoSosu = 0; }, false, true},
        {"one condition set", [](AppState& s) { s.bytAveUdMode = 1; }, false, true},
        {"one condition set below 100 %", [](AppState& s) { s.bytJgiOn = 1; s.bytJgiPer = 99; }, false, true},
        {"two conditions set", [](AppState& s) { s.bytAveUdMode = 1; s.bytDemeJoukenOn = 1; }, false, false},
        {"interval range 5-42 counts as not set", [](AppState& s) { s.bytKnkkGkMode = 2; s.bytAveUdMode = 1; }, true, true},
        {"interval range 5-41 counts as set", [](AppState& s) { s.bytKnkkGkMode = 2; s.bytAveUdMode = 1; }, false, false},
        // Each of these can rule out every draw on its own when it always applies.
        {"choose-from at 100 %", [](AppState& s) { s.bytKmrOn = 1; }, false, false},
        {"choose-from at 99 %", [](AppState& s) { s.bytKmrOn = 1; s.bytKmrPer = 99; }, false, true},
        {"excluded numbers at 100 %", [](AppState& s) { s.bytJgiOn = 1; }, false, false},
        {"smallest number at 100 %", [](AppState& s) { s.bytMiniDemeMode = 1; }, false, false},
        {"smallest number at 99 %", [](AppState& s) { s.bytMiniDemeMode = 1; s.bytMiniDemePer = 99; }, false, true},
        {"largest number at 100 %", [](AppState& s) { s.bytMaxDemeMode = 2; }, false, false},
        {"largest number at 99 %", [](AppState& s) { s.bytMaxDemeMode = 2; s.bytMaxDemePer = 99; }, false, true},
        {"smallest gap at 100 %", [](AppState& s) { s.bytKnkkMiniOn = 1; }, false, false},
        {"smallest gap at 99 %", [](AppState& s) { s.bytKnkkMiniOn = 1; s.bytKnkkMiniPer = 99; }, false, true},
        {"largest gap at 100 %", [](AppState& s) { s.bytKnkkMaxOn = 1; }, false, false},
        {"largest gap at 99 %", [](AppState& s) { s.bytKnkkMaxOn = 1; s.bytKnkkMaxPer = 99; }, false, true},
        {"a gap detail on", [](AppState& s) { s.bytKnkkSsOn4 = 1; }, false, false},
        {"two blocks, 0 in A", [](AppState& s) { s.bytBnsnMode = 1; s.bytBnsn2ACnt = 0; }, false, false},
        {"two blocks, 6 in A", [](AppState& s) { s.bytBnsnMode = 1; s.bytBnsn2ACnt = 6; }, false, false},
        {"two blocks, 3 in A", [](AppState& s) { s.bytBnsnMode = 1; s.bytBnsn2ACnt = 3; }, false, true},
        {"three blocks 0 and 0", [](AppState& s) { s.bytBnsnMode = 2; s.bytBnsn3ACnt = 0; s.bytBnsn3BCnt = 0; }, false, false},
        {"three blocks 6 in A", [](AppState& s) { s.bytBnsnMode = 2; s.bytBnsn3ACnt = 6; s.bytBnsn3BCnt = 0; }, false, false},
        {"three blocks 6 in B", [](AppState& s) { s.bytBnsnMode = 2; s.bytBnsn3ACnt = 0; s.bytBnsn3BCnt = 6; }, false, false},
        {"three blocks 2 and 2", [](AppState& s) { s.bytBnsnMode = 2; s.bytBnsn3ACnt = 2; s.bytBnsn3BCnt = 2; }, false, true},
        {"dispersion with another condition", [](AppState& s) { s.bytBnsnMode = 1; s.bytBnsn2ACnt = 3; s.bytAveUdMode = 1; }, false, false},
        {"fixed numbers on", [](AppState& s) { s.bytKobetuOn = 1; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState s;
        // This also sets every percentage to 100, which is why the cases named "at 100 %" set none
        // and those at 99 % do.
        quietConditions(s);
        c.set(s);
        EXPECT_EQ(quickShortcutApplies(s, c.wholeRange), c.applies);
    }
}

TEST_F(DriverTest, TheShortcutDrawsNothingAndTouchesNothing)
{
    // An entry from before, to show that the shortcut leaves the candidate list as it was.
    screen.list << QStringLiteral("01,02,03,04,05,06");
    app.st.bytAveUdMode = 1;
    EXPECT_EQ(quick(), 1);
    EXPECT_EQ(fakes.random.rndCalls(), 0);
    EXPECT_EQ(screen.listClears, 0);
    EXPECT_EQ(screen.list.size(), 1);
    EXPECT_TRUE(screen.waitOpen);
}

TEST_F(DriverTest, AFeasibleSettingPassesWithItsFirstCandidate)
{
    // Two conditions, so candidates are made; both are easy to meet.
    app.st.bytJgiOn = 1;
    // Excluded numbers at 100 % are enough to rule the shortcut out, so this run really draws.
    app.st.strJgi = "43";
    app.st.bytKmrOn = 1;
    app.st.bytKmr.fill(1);
    // A leftover entry that the check has to clear.
    List2 << QStringLiteral("17");
    EXPECT_EQ(quick(), 1);
    // The quick check collects 1000 whatever intCheckCnt says; it is still 6000 here.
    EXPECT_EQ(check().storedCount(), 1000);
    // The test loop stops at the first candidate that passes. One fails here only if it holds 43,
    // so five tries leave ample room.
    EXPECT_LE(check().testedCount(), 5);
    EXPECT_TRUE(List2.isEmpty());
    EXPECT_EQ(screen.listClears, 1);
    EXPECT_FALSE(screen.waitOpen) << "the quick check closes the wait window after its tests";
    EXPECT_EQ(fakes.msg.count(), 0);
    EXPECT_EQ(screen.progress.first(), QStringLiteral("20/1000"));
    // The quick check reports every 20 candidates, so 1000 is the 50th text, at index 49.
    EXPECT_EQ(screen.progress.at(49), QStringLiteral("1000/1000"));

    // The quick check has closed the window, and the screen double records no progress while it is
    // closed.
    screen.waitOpen = true;
    screen.progress.clear();
    app.st.intCheckCnt = 60;
    EXPECT_EQ(full(), 1);
    // The full check reports its collection every 10 candidates. The test loop adds no text,
    // because a candidate passes before the twentieth test.
    EXPECT_EQ(screen.progress, QStringList({"10/60", "20/60", "30/60", "40/60", "50/60", "60/60"}));
    EXPECT_TRUE(screen.list.isEmpty());
    EXPECT_EQ(fakes.msg.count(), 0);
}

TEST_F(DriverTest, AnImpossibleSettingIsReportedWithItsConditions)
{
    impossibleSetting();
    app.st.intCheckCnt = 100;
    // Asks for the stored candidates to be listed when the full check finds nothing.
    app.st.bytListAdd = 1;

    EXPECT_EQ(quick(), 0) << "the quick check finds nothing";
    EXPECT_EQ(fakes.msg.count(), 0) << "and says nothing";
    EXPECT_EQ(app.st.bytErr, 0);

    screen.waitOpen = true;
    screen.progress.clear();
    EXPECT_EQ(full(), 0);
    EXPECT_EQ(app.st.bytErr, 0);
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text,
              QStringLiteral("この設定ではありえない又は非常に結果の出にくい条件になっています。確認する項目(複数の場合順不同) ： "
                             "「最小値を設定する」「数値の個別設定」"));
    EXPECT_EQ(fakes.msg.last().icon, MsgIcon::Information);
    EXPECT_FALSE(screen.waitOpen);
    // No candidate passes, so the loop goes through all 100.
    EXPECT_EQ(check().testedCount(), 100);
    // Collection by tens, then the test loop by twenties of the stored count.
    EXPECT_EQ(screen.progress.size(), 15);
    // The 15 texts are 100 / 10 = 10 from the collection, at indexes 0 to 9, and 100 / 20 = 5 from
    // the test loop, at 10 to 14.
    EXPECT_EQ(screen.progress.at(9), QStringLiteral("100/100"));
    EXPECT_EQ(screen.progress.at(10), QStringLiteral("20/100"));
    // Every stored candidate, in one batch, each a distinct 17-character text with 05.
    EXPECT_EQ(screen.listBatches, 1);
    ASSERT_EQ(screen.list.size(), 100);
    // As a set the texts must still number 100, so no candidate was stored twice.
    EXPECT_EQ(QSet<QString>(screen.list.begin(), screen.list.end()).size(), 100);
    for (const QString& t : screen.list) {
        EXPECT_EQ(t.size(), 17);
        EXPECT_TRUE(t.split(QLatin1Char(',')).contains(QStringLiteral("05"))) << t.toStdString();
    }
}

TEST_F(DriverTest, AChooseFromSetTheSumCannotComeFromIsReported)
{
    // 01-07 can never add up to 243 (only 38-43 do): no shortcut, and the report
    // names the set and the sum.
    app.st.bytKmrOn = 1;
    app.st.bytKmr.fill(0);
    // Index i stands for number i + 1, so indexes 0 to 6 allow 01 to 07, whose six largest add up
    // to only 27.
    for (int i = 0; i < 7; ++i)
        app.st.bytKmr[size_t(i)] = 1;
    app.st.bytNoSosu = 0;
    app.st.bytSosuKotei = 1;
    app.st.bytSosuKakuritu = 0;
    app.st.bytSosuMode = 0;
    // 38 + 39 + 40 + 41 + 42 + 43 = 243 is the largest sum there is and only this combination
    // reaches it. The store can therefore hold one candidate at most, far from the 50 asked for,
    // and the full check must still test and report it.
    app.st.intSosu = 243;
    app.st.intCheckCnt = 50;
    EXPECT_EQ(quick(), 0);
    EXPECT_GT(fakes.random.rndCalls(), 0) << "candidates were drawn";
    EXPECT_EQ(fakes.msg.count(), 0);
    screen.waitOpen = true;
    EXPECT_EQ(full(), 0);
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_TRUE(fakes.msg.last().text.endsWith(QStringLiteral("「決められた数値の中から選ぶ」「総数」")))
        << fakes.msg.last().text.toStdString();
}

TEST_F(DriverTest, TheReportAddsTheSumAndTheDataCountHint)
{
    impossibleSetting();
    app.st.intCheckCnt = 20;
    app.st.bytNoSosu = 0;
    app.st.bytSosuKotei = 0;
    app.st.bytSosuKakuritu = 1;
    app.st.bytSosuPer = 100;
    app.st.bytSosuMode = 2;
    // 21 is 1 + 2 + 3 + 4 + 5 + 6 and 243 is the sum of the six largest, so this range turns no
    // candidate away. The sum condition is in use all the same, and that is what puts it in the
    // report.
    app.st.intHanniMin2 = 21;
    app.st.intHanniMax2 = 243;
    struct Case {
        int rows;
        const char* weekday;
        const char* tail;
    };
    // The hint starts below 300 rows, so 300 and 299 test both sides of the limit. A caption for a
    // single weekday is added to the hint, the one for both days is not.
    const Case cases[] = {
        {300, "月木データ", "「総数」"},
        {299, "月木データ", "「総数」「データ数」"},
        {120, "月データ", "「総数」「データ数、月データ」"},
        {120, "木データ", "「総数」「データ数、木データ」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        screen.rows = c.rows;
        screen.weekday = QString::fromUtf8(c.weekday);
        // Without this the messages of earlier cases would add up and the count of 1 below would
        // fail from the second case on.
        fakes.msg.clear();
        EXPECT_EQ(full(), 0);
        ASSERT_EQ(fakes.msg.count(), 1);
        EXPECT_TRUE(fakes.msg.last().text.endsWith(QStringLiteral("「最小値を設定する」「数値の個別設定」") + QString::fromUtf8(c.tail)))
            << fakes.msg.last().text.toStdString();
        EXPECT_TRUE(screen.list.isEmpty()) << "no list without the list option";
    }
}

TEST_F(DriverTest, SkipEndsEitherCheckAsFeasible)
{
    impossibleSetting();
    int n = 0;
    // The pump is the point where the check lets events in, so setting the flag here acts like a
    // button pressed in the middle of the collection.
    onPump = [&] {
        if (++n == 50)
            app.st.bytSkipCheck = 1;
    };
    EXPECT_EQ(quick(), 1);
    EXPECT_EQ(check().testedCount(), 0) << "nothing is tested after a skip";
    EXPECT_LT(check().storedCount(), 50);

    app.st.bytSkipCheck = 0;
    // The callback fires on exactly the 50th pump, so the count must start again for the full
    // check to be skipped too.
    n = 0;
    EXPECT_EQ(full(), 1);
    EXPECT_EQ(fakes.msg.count(), 0);
    EXPECT_TRUE(List2.isEmpty());
}

TEST_F(DriverTest, CancelAndClosingEndTheCheckWithoutAWord)
{
    impossibleSetting();
    app.st.intCheckCnt = 200;
    // The pointers lead into app.st, so the same steps run once with the cancel flag and once with
    // the closing flag.
    for (uint8_t* flag : {&app.st.bytErr, &app.st.bytEnd}) {
        app.st.bytErr = app.st.bytEnd = 0;
        // In the collection, and in the test loop.
        for (int at : {30, 1200}) {
            SCOPED_TRACE(at);
            int n = 0;
            onPump = [&] {
                if (++n == at)
                    *flag = 1;
            };
            screen.waitOpen = true;
            EXPECT_EQ(full(), 0);
            // The check reads the flag but leaves it set, so the caller can still tell a cancel
            // from a setting that is not feasible; both return 0.
            EXPECT_EQ(*flag, 1);
            EXPECT_EQ(fakes.msg.count(), 0);
            EXPECT_TRUE(screen.waitOpen) << "the caller closes the wait window";
            EXPECT_TRUE(screen.list.isEmpty());
            EXPECT_TRUE(List2.isEmpty());
            *flag = 0;
        }
    }
}

TEST_F(DriverTest, ARunOfDuplicatesEndsTheCollection)
{
    // Four fixed numbers and the sum ignored leave 741 different candidates:
    // once (nearly) all are found, the run of duplicates ends the collection,
    // and the test loop runs over what was stored.
    app.st.bytKobetuOn = 1;
    app.st.bytKobetuCnt = 3;
    // With 10, 20, 30 and 40 fixed, two numbers are picked from the other 39, which gives 39 * 38
    // / 2 = 741 combinations.
    app.st.bytKobetu = {0, 0, 0, 0, 0, 0, 10, 20, 30, 40};
    // The four fixed numbers are even, so no candidate can pass and the loop has to run through
    // the whole store.
    app.st.bytKiguMode = 1;  // six odd numbers: never with these
    app.st.intCheckCnt = 6000;
    EXPECT_EQ(full(), 0);
    const int stored = check().storedCount();
    EXPECT_LE(stored, 741);
    // The run of duplicates may end the collection before the last few combinations turn up, so
    // the exact count depends on the dice.
    EXPECT_GE(stored, 700);
    EXPECT_EQ(check().testedCount(), stored);
    EXPECT_EQ(fakes.msg.count(), 1);
    EXPECT_TRUE(fakes.msg.last().text.endsWith(QStringLiteral("「出目の奇数と偶数の割合」「数値の個別設定」")));
    // The total in the text stays at the 6000 asked for, even though the store never gets there.
    EXPECT_TRUE(screen.progress.contains(QStringLiteral("700/6000")));
}

TEST_F(DriverTest, AnUnusableCandidateCountFallsBackToTheDefault)
{
    impossibleSetting();
    app.st.intCheckCnt = 0;
    EXPECT_EQ(full(), 0);
    EXPECT_EQ(check().storedCount(), 6000);
    // The default of 6000 also replaces the 0 in the progress text.
    EXPECT_EQ(screen.progress.first(), QStringLiteral("10/6000"));
}

// A candidate that cannot be made: four fixed numbers whose sum is above the
// target. Their roll decides per candidate: 100 leaves them out (easy), 1 puts
// them in (never accepted).
class AttemptLimitTest : public DriverTest {
protected:
    void SetUp() override
    {
        // The fixed numbers add up to 40 + 41 + 42 + 43 = 166, already above the target of 100. A
        // candidate that includes them uses up its attempts without being accepted.
        app.st.bytNoSosu = 0;
        app.st.bytSosuKotei = 1;
        app.st.intSosu = 100;
        app.st.bytKobetuOn = 1;
        app.st.bytKobetuCnt = 3;
        app.st.bytKobetu = {0, 0, 0, 0, 0, 0, 40, 41, 42, 43};
        // At 50 % a roll of 100 misses and a roll of 1 hits, so the pushed dice alone decide which
        // candidates can be made.
        app.st.bytKobetuPer = 50;
        app.st.bytKiguMode = 28;  // the first candidate need not pass
    }
    // The first `easy` candidates leave the fixed numbers out.
    void easyCandidates(int easy)
    {
        // The wait comes right before the roll, so a value pushed here is there for that roll and
        // not for a pick. With easy = 2, the first two rolls get 100 and the third and later ones
        // get 1.
        onWait = [this, easy] {
            ++rolls;
            fakes.random.push(rollOf(rolls <= easy ? 100 : 1));
        };
    }
    int rolls = 0;
};

TEST_F(AttemptLimitTest, TheFullCheckAsksWhenMoreThanOneCandidateIsStored)
{
    easyCandidates(2);
    // Starts as true, so the check below also fails if no message was ever shown.
    bool waitOpenAtQuestion = true;
    fakes.msg.onShow = [&](const hk::test::MsgRecord&) { waitOpenAtQuestion = screen.waitOpen; };
    // No ends the check as not feasible, without testing the two stored candidates.
    fakes.msg.pushAnswer(MsgAnswer::No);
    EXPECT_EQ(full(), 0);
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text, tooRareQuestion());
    EXPECT_EQ(fakes.msg.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(fakes.msg.last().icon, MsgIcon::Question);
    EXPECT_FALSE(waitOpenAtQuestion);
    EXPECT_EQ(check().testedCount(), 0);

    // Yes tests the two stored: without the odd/even condition the first passes.
    app.st.bytKiguMode = 0;
    // Without this reset the count would already be past the easy candidates, and the first one of
    // this run would get the fixed numbers.
    rolls = 0;
    fakes.msg.clear();
    fakes.msg.pushAnswer(MsgAnswer::Yes);
    EXPECT_EQ(full(), 1);
    EXPECT_EQ(check().storedCount(), 2);
    EXPECT_EQ(check().testedCount(), 1);
}

TEST_F(AttemptLimitTest, WithOneCandidateStoredTheFullCheckTellsAndTheQuickCheckIsSilent)
{
    easyCandidates(1);
    // No answer is queued: a single stored candidate brings a plain message instead of the
    // question.
    EXPECT_EQ(full(), 0);
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text, tooRareMessage());
    EXPECT_EQ(fakes.msg.last().icon, MsgIcon::Information);

    rolls = 0;
    fakes.msg.clear();
    screen.waitOpen = true;
    EXPECT_EQ(quick(), 0);
    EXPECT_EQ(fakes.msg.count(), 0);
    // When the attempt limit ends the collection, the quick check leaves the wait window to its
    // caller; it closes the window itself only after its tests.
    EXPECT_TRUE(screen.waitOpen);
    EXPECT_EQ(check().storedCount(), 1);
}

TEST_F(DriverTest, ARuntimeErrorIsSilentInTheQuickCheckAndReportedByTheFullCheck)
{
    impossibleSetting();
    int n = 0;
    // The exception leaves the pump in the middle of a check, and each check has to catch it
    // itself: if it got out, quick() or full() would not return.
    onPump = [&] {
        if (++n == 40)
            throw std::runtime_error("control gone");
    };
    EXPECT_EQ(quick(), 0);
    // The quick check leaves bytErr alone, while the full check below sets it to 1, the same value
    // a cancel has.
    EXPECT_EQ(app.st.bytErr, 0);
    EXPECT_EQ(fakes.msg.count(), 0);
    EXPECT_TRUE(screen.waitOpen);

    // The throw comes on exactly the 40th pump, so the count restarts for the full check to fail
    // as well.
    n = 0;
    List2 << QStringLiteral("05");
    EXPECT_EQ(full(), 0);
    EXPECT_EQ(app.st.bytErr, 1);
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text, QStringLiteral("「条件が可能か、おおよそ調べる」際にエラーしました。"));
    EXPECT_EQ(fakes.msg.last().icon, MsgIcon::Exclamation);
    // Unlike the quick check, the full check closes the wait window and clears List2 even when it
    // fails.
    EXPECT_FALSE(screen.waitOpen);
    EXPECT_TRUE(List2.isEmpty());
}

} // namespace

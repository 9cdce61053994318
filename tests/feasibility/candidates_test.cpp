// Making one candidate: picks by the target's band, the sixth number from the
// target, fixed numbers by their roll, acceptance by the sum condition, and the
// store that keeps each distinct candidate once.
#include "engine/fromstate.h"
#include "feasibility/candidates.h"
#include "feasibility/checkfixture.h"

#include <random>

using namespace hk;
using namespace hk::feasibility;
using namespace hk::feasibility::test;

namespace {

// The value that makes drawRange(a, b) give `pos`.
double at(int pos, int a, int b) { return (pos - a + 0.5) / double(b - a + 1); }

int sumOf(const Combo& d)
{
    int s = 0;
    for (int v : d)
        s += v;
    return s;
}

class CandidateTest : public CheckFixture {
protected:
    void exactTarget(int target)
    {
        app.st.bytNoSosu = 0;
        app.st.bytSosuKotei = 1;
        app.st.intSosu = int16_t(target);
    }
    MadeCandidate make(long limit = 200000)
    {
        CheckContext ctx(app, hooks);
        CandidateMaker maker(ctx, engine::sumSettingsFrom(app.st, lst1Sosu), limit);
        return maker.make();
    }
};

TEST_F(CandidateTest, ScriptedDiceGiveTheSixthNumberFromTheTarget)
{
    // Low band, first position each time: 1, 2, 3, 4, 5, and 6 is what the
    // target 21 leaves.
    exactTarget(21);
    fakes.random.setValues({0, 0, 0, 0, 0});
    const MadeCandidate m = make();
    ASSERT_TRUE(m.handedOver);
    EXPECT_EQ(m.numbers, combo(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(m.attempts, 1);
    EXPECT_EQ(candidateText(m.numbers), QStringLiteral("01,02,03,04,05,06"));
    EXPECT_EQ(fakes.random.randomizeCalls(), 5) << "each draw right after a re-seed";
}

TEST_F(CandidateTest, ARemainderAlreadyTakenIsDrawnFromTheFreeNumbers)
{
    // Picks 1, 2, 3, 4 and then position 5 of 5..43, which is 9: the target 23
    // leaves 4, already taken, so the sixth is drawn: position 1 of the rest, 5.
    exactTarget(23);
    fakes.random.setValues({0, 0, 0, 0, at(5, 1, 39), at(1, 1, 38)});
    const MadeCandidate m = make(0);
    ASSERT_TRUE(m.handedOver);
    EXPECT_EQ(m.numbers, combo(1, 2, 3, 4, 5, 9));
    EXPECT_EQ(m.attempts, 1) << "not accepted (sum 24), but past the limit of 0";
}

TEST_F(CandidateTest, PicksFollowTheBandOfTheTarget)
{
    struct Band {
        int target;
        int firstMax[3];  // the first three picks are at most these (0: no bound)
        int firstMin[3];
    };
    const Band bands[] = {
        {75, {9, 11, 13}, {1, 1, 1}},
        {76, {43, 43, 43}, {1, 1, 1}},
        {187, {43, 43, 43}, {1, 1, 1}},
        {188, {43, 43, 43}, {34, 33, 32}},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.target);
        exactTarget(b.target);
        bool lowSeen = false, highSeen = false;
        for (int i = 0; i < 40; ++i) {
            // Record the first three picks of every attempt through the dice.
            CheckContext ctx(app, hooks);
            const QList<PickRange> r = pickRanges(0, effectiveTarget(app.st));
            std::vector<int> pool;
            for (int n = 1; n <= 43; ++n)
                pool.push_back(n);
            for (int k = 0; k < 3; ++k) {
                const int pos = ctx.drawRange(r[k].lo, r[k].hi);
                const int n = pool[size_t(pos - 1)];
                pool.erase(pool.begin() + (pos - 1));
                EXPECT_LE(n, b.firstMax[k]);
                EXPECT_GE(n, b.firstMin[k]);
                lowSeen = lowSeen || n > 13;
                highSeen = highSeen || n < 32;
            }
        }
        if (b.target == 76 || b.target == 187) {
            EXPECT_TRUE(lowSeen && highSeen) << "the middle band draws from every number";
        }
        // And every candidate made for the target has exactly that sum.
        for (int i = 0; i < 20; ++i) {
            const MadeCandidate m = make();
            ASSERT_TRUE(m.handedOver);
            EXPECT_EQ(sumOf(m.numbers), b.target);
        }
    }
}

TEST_F(CandidateTest, FixedNumbersAreInEveryAttemptWhenTheirRollHits)
{
    // Four fixed numbers: one pick from 39 positions, the sixth from the target.
    app.st.bytKobetuOn = 1;
    app.st.bytKobetuCnt = 3;
    app.st.bytKobetu = {0, 0, 0, 0, 0, 0, 10, 20, 30, 40};
    app.st.bytKobetuPer = 60;
    exactTarget(103);
    // Roll 60 (applied), then position 1 (number 1); the rest is 2.
    fakes.random.setValues({at(60, 1, 100), 0});
    MadeCandidate m = make();
    ASSERT_TRUE(m.handedOver);
    EXPECT_EQ(m.numbers, combo(1, 2, 10, 20, 30, 40));
    EXPECT_EQ(waits, 1) << "one timing wait before the roll";

    // Roll 61: no fixed numbers, the no-fixed low band instead; the roll is
    // taken once for the candidate, not per attempt.
    app.st.bytNoSosu = 1;
    fakes.random.setValues({at(61, 1, 100), 0, 0, 0, 0, 0, 0});
    waits = 0;
    m = make();
    EXPECT_EQ(m.numbers, combo(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(waits, 1);
}

TEST_F(CandidateTest, TheSumConditionDecidesAcceptance)
{
    // Sum ignored: the first attempt, whatever its sum.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(make().attempts, 1);

    // Probability 100 % with a range: every accepted sum lies in it or is the target.
    app.st.bytNoSosu = 0;
    app.st.bytSosuKakuritu = 1;
    app.st.bytSosuPer = 100;
    app.st.bytSosuMode = 2;
    app.st.intHanniMin2 = 100;
    app.st.intHanniMax2 = 110;
    exactTarget(150);
    for (int i = 0; i < 20; ++i) {
        const MadeCandidate m = make();
        const int s = sumOf(m.numbers);
        EXPECT_TRUE((s >= 100 && s <= 110) || s == 150) << s;
    }
}

TEST_F(CandidateTest, ALeftoverTargetNeitherSteersNorAccepts)
{
    // 100 left in intSosu by an earlier run without an exact target: the picks
    // use the whole range and only the sum mode accepts.
    app.st.bytNoSosu = 0;
    app.st.bytSosuKotei = 0;
    app.st.intSosu = 50;
    EXPECT_EQ(effectiveTarget(app.st), 0);
    const MadeCandidate never = make(30);
    EXPECT_EQ(never.attempts, 31) << "no sum mode and no target: nothing accepted";

    app.st.bytSosuKakuritu = 1;
    app.st.bytSosuPer = 100;
    app.st.bytSosuMode = 2;
    app.st.intHanniMin2 = 120;
    app.st.intHanniMax2 = 140;
    for (int i = 0; i < 20; ++i) {
        const MadeCandidate m = make();
        EXPECT_GE(sumOf(m.numbers), 120);
        EXPECT_LE(sumOf(m.numbers), 140);
    }
    // With the same value as an exact target it is the sum of every candidate.
    app.st.bytSosuKakuritu = 0;
    exactTarget(50);
    EXPECT_EQ(sumOf(make().numbers), 50);
}

TEST_F(CandidateTest, SumAcceptanceCases)
{
    struct Case {
        const char* name;
        std::function<void(engine::SumSettings&)> set;
        int target, sum, roll;
        bool accepted;
    };
    auto prob = [](engine::SumSettings& s, int mode) {
        s.bytSosuKakuritu = 1;
        s.bytSosuPer = 100;
        s.bytSosuMode = mode;
    };
    const Case cases[] = {
        {"ignored", [](engine::SumSettings& s) { s.bytNoSosu = 1; }, 150, 99, 0, true},
        {"exact target met", [](engine::SumSettings&) {}, 150, 150, 0, true},
        {"exact target missed", [](engine::SumSettings&) {}, 150, 151, 0, false},
        {"no target, no mode", [](engine::SumSettings&) {}, 0, 150, 0, false},
        {"roll above the percentage", [](engine::SumSettings& s) { s.bytSosuKakuritu = 1; s.bytSosuPer = 40; s.bytSosuMode = 2; }, 0, 99, 41, true},
        {"roll within, mode fails", [](engine::SumSettings& s) { s.bytSosuKakuritu = 1; s.bytSosuPer = 40; s.bytSosuMode = 2; }, 0, 99, 40, false},
        {"mode fails but target met", [&](engine::SumSettings& s) { prob(s, 2); }, 99, 99, 1, true},
        {"digits 0,5,6: 56", [&](engine::SumSettings& s) { prob(s, 7); s.bytJyu7 = 5; s.bytIchi7 = 6; }, 0, 56, 1, true},
        {"digits 0,5,6: 156", [&](engine::SumSettings& s) { prob(s, 7); s.bytJyu7 = 5; s.bytIchi7 = 6; }, 0, 156, 1, false},
        {"digits 1,5,6: 156", [&](engine::SumSettings& s) { prob(s, 7); s.bytHyaku7 = 1; s.bytJyu7 = 5; s.bytIchi7 = 6; }, 0, 156, 1, true},
        {"hundreds 0 ones 6: 156", [&](engine::SumSettings& s) { prob(s, 3); s.bytIchi3 = 6; }, 0, 156, 1, false},
        {"hundreds 1 tens 5: 152", [&](engine::SumSettings& s) { prob(s, 5); s.bytHyaku5 = 1; s.bytJyu5 = 5; }, 0, 152, 1, true},
        {"several sums: listed", [&](engine::SumSettings& s) { prob(s, 8); s.severalSums = {120, 135}; }, 0, 135, 1, true},
        {"several sums: not listed", [&](engine::SumSettings& s) { prob(s, 8); s.severalSums = {120, 135}; }, 0, 13, 1, false},
        {"several sums: empty list", [&](engine::SumSettings& s) { prob(s, 8); }, 0, 135, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SumSettings s;
        c.set(s);
        EXPECT_EQ(sumAccepts(s, c.target, c.sum, c.roll), c.accepted);
    }
}

TEST_F(CandidateTest, StopFlagsEndTheAttempts)
{
    // No sum can be met; the cancel pressed at the third attempt's step ends them
    // there, before that attempt, with nothing handed over; the skip ends them
    // after that attempt, with the last combination.
    app.st.bytNoSosu = 0;
    int attempts = 0;
    onPump = [&] {
        if (++attempts == 3)
            app.st.bytErr = 1;
    };
    MadeCandidate m = make();
    EXPECT_FALSE(m.handedOver);
    EXPECT_EQ(m.attempts, 2);

    app.st.bytErr = 0;
    attempts = 0;
    onPump = [&] {
        if (++attempts == 3)
            app.st.bytSkipCheck = 1;
    };
    m = make();
    EXPECT_TRUE(m.handedOver);
    EXPECT_EQ(m.attempts, 3);
    EXPECT_EQ(candidateText(m.numbers).size(), 17);
}

// The duplicate detection as three text accumulators, entries "text#": the
// store must find exactly the duplicates they find.
class Accumulators {
public:
    bool contains(const QString& t) const
    {
        const QString e = t + QLatin1Char('#');
        return middle_.contains(e) || large_.contains(e) || small_.contains(e);
    }
    void add(const QString& t)
    {
        small_ += t + QLatin1Char('#');
        if (++entries_ == 100) {
            entries_ = 0;
            middle_ += small_;
            small_.clear();
            if (++runs_ == 10) {
                runs_ = 0;
                large_ += middle_;
                middle_.clear();
            }
        }
    }

private:
    QString small_, middle_, large_;
    int entries_ = 0, runs_ = 0;
};

TEST(CandidateStoreTest, FindsTheDuplicatesTheTextAccumulatorsFind)
{
    // Six of the numbers 1..14 (3003 combinations), so duplicates come often
    // and the store passes several moves from one accumulator to the next.
    std::mt19937 gen(7);
    CandidateStore store(3000);
    Accumulators acc;
    int stored = 0, duplicates = 0;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> pool{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        std::shuffle(pool.begin(), pool.end(), gen);
        Combo d{pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]};
        std::sort(d.begin(), d.end());
        const QString t = candidateText(d);
        const bool dup = acc.contains(t);
        ASSERT_EQ(store.add(d), !dup) << i << " " << t.toStdString();
        if (!dup) {
            acc.add(t);
            ++stored;
        } else {
            ++duplicates;
        }
    }
    EXPECT_GT(stored, 2000);
    EXPECT_GT(duplicates, 1000);
    EXPECT_EQ(store.size(), stored);
    EXPECT_EQ(candidateFromText(store.texts().at(5)), store.at(5));
    store.release();
    EXPECT_EQ(store.size(), 0);
}

} // namespace

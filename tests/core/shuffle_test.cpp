/*
 * Tests the shuffles of lists of number texts, with scripted random values and a counted message
 * pump. Riffle tests compare prcShuffle3 and prcShuffle4 with fixed orders. Pick tests run
 * prcShuffle2 and prcShuffleLst, which draw items without putting them back, and the last two
 * tests drive the shared pass, pickWithoutReplacement, under different rules. Tests that script
 * positions call quietTiming first, because the timing steps draw from the same random source. In
 * a pass the list shrinks with the picks and is filled again at the end, so a stopped pass can
 * leave it short.
 */
#include "core/shuffle.h"

#include "coretestutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace hk;
using hk::test::CoreEnv;

namespace {

// Both ends are included, and no zero is put in front, which is the form a shuffled item ends up
// in.
QStringList numbers(int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::number(i);
    return l;
}

QStringList sorted(QStringList l)
{
    // Compares by value, since as text "10" would come before "9".
    std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return l;
}

// No digit source and no degree: every timing step draws 3 times (its piece length and
// the piece lengths of its two waits) before the pick draws its position.
void quietTiming(AppState& s)
{
    s.bytRndMode = 9;
    s.intRndDegree = 0;
    s.bytWordNum = 0;
    s.bytRendaBusy = 1;
}

} // namespace

TEST(Riffle, TenPassesGiveTheKnownOrders)
{
    struct Case { int n; QStringList expected; };
    // The orders match a perfect riffle that keeps the first item on top. With six items one pass
    // gives 1 4 2 5 3 6 and four passes restore the start, so ten leave the same as two: 1 5 4 3 2
    // 6. With four items two passes restore it, so ten change nothing. In a list of odd length the
    // last item keeps its place.
    const Case cases[] = {
        {4, {"1", "2", "3", "4"}},
        {5, {"1", "2", "3", "4", "5"}},
        {6, {"1", "5", "4", "3", "2", "6"}},
        {7, {"1", "5", "4", "3", "2", "6", "7"}},
    };
    for (const Case& c : cases) {
        CoreEnv env;
        QStringList list = numbers(1, c.n);
        prcShuffle3(env.app, list);
        EXPECT_EQ(list, c.expected) << c.n;
    }
}

TEST(Riffle, PoolsAreRiffledEachAndTwoDigitItemsBecomePlain)
{
    CoreEnv env;
    QStringList a{"01", "02", "03", "04", "05", "06"};
    QStringList b{"07", "08", "09"};
    QStringList c{"100"};
    prcShuffle4(env.app, a, b, c);
    EXPECT_EQ(a, (QStringList{"1", "5", "4", "3", "2", "6"}));
    // Sorted first, so this pool is checked for its content and not for its order.
    EXPECT_EQ(sorted(b), (QStringList{"7", "8", "9"}));
    EXPECT_EQ(c, QStringList{"100"});
    EXPECT_EQ(env.fakes.msg.count(), 0);
}

TEST(Riffle, ShortListsAreLeftAlone)
{
    CoreEnv env;
    QStringList empty, one{"07"};
    prcShuffle3(env.app, empty);
    prcShuffle3(env.app, one);
    QStringList e1, e2, e3;
    prcShuffle4(env.app, e1, e2, e3);
    EXPECT_TRUE(empty.isEmpty());
    // prcShuffle3 does not even rewrite a single item: "07" keeps its zero.
    EXPECT_EQ(one, QStringList{"07"});
    EXPECT_EQ(env.fakes.msg.count(), 0);
    EXPECT_EQ(env.app.st.bytEndErr, 0);
    EXPECT_EQ(env.mainUnloads, 0);
}

TEST(Pick, DrawnPositionsDecideTheOrder)
{
    CoreEnv env;
    quietTiming(env.app.st);
    // Each pick: three timing draws, then the position draw.
    QList<double> script;
    // Sixteen values, four for each pick. A pick that drew more or fewer would shift the rest of
    // the script and change the order.
    for (double r : {0.99, 0.0, 0.5, 0.0})
        script << 0.0 << 0.0 << 0.0 << r;
    env.fakes.random.setValues(script);
    QStringList list{"01", "02", "03", "04"};
    prcShuffle2(env.app, list);
    // 0.99 of 4 -> item 4; 0.0 of 3 -> item 1; 0.5 of 2 -> item 3; then 2.
    EXPECT_EQ(list, (QStringList{"4", "1", "3", "2"}));
    EXPECT_EQ(env.fakes.random.pending(), 0);
}

TEST(Pick, KeepsEveryValue)
{
    CoreEnv env;
    quietTiming(env.app.st);
    QStringList box;
    // One to three copies of each number, such as two of 01 and three of 02, so a lost or doubled
    // item shows among duplicates too.
    for (int n = 1; n <= 43; ++n)
        for (int k = 0; k < (n % 3) + 1; ++k)
            box << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    QStringList expected;
    for (const QString& x : box)
        expected << QString::number(x.toInt());
    prcShuffle2(env.app, box);
    EXPECT_EQ(sorted(box), sorted(expected));

    QStringList a = numbers(21, 60), b = numbers(1, 9), c{"05"};
    prcShuffleLst(env.app, a, b, c);
    EXPECT_EQ(sorted(a), numbers(21, 60));
    EXPECT_EQ(sorted(b), numbers(1, 9));
    EXPECT_EQ(c, QStringList{"5"});
}

TEST(Pick, EmptyBoxDoesNothing)
{
    CoreEnv env;
    QStringList empty;
    prcShuffle2(env.app, empty);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(env.fakes.msg.count(), 0);
    EXPECT_EQ(env.app.st.bytEndErr, 0);
}

TEST(Pick, EmptyAndSingleItemPoolsDoNothingWrong)
{
    // A pool can be empty (no odd sums in the chosen data): the other pools are still
    // shuffled and the program goes on.
    CoreEnv env;
    quietTiming(env.app.st);
    QStringList empty, one{"07"}, many = numbers(30, 40);
    prcShuffleLst(env.app, empty, one, many);
    EXPECT_TRUE(empty.isEmpty());
    // A pool of one still goes through the pick and loses its zero, unlike a single item given to
    // prcShuffle3.
    EXPECT_EQ(one, QStringList{"7"});
    EXPECT_EQ(sorted(many), numbers(30, 40));
    QStringList e1, e2, six = numbers(1, 6);
    prcShuffle4(env.app, e1, e2, six);
    EXPECT_EQ(six, (QStringList{"1", "5", "4", "3", "2", "6"}));
    EXPECT_EQ(env.fakes.msg.count(), 0);
    EXPECT_EQ(env.app.st.bytEndErr, 0);
    EXPECT_EQ(env.mainUnloads, 0);
}

TEST(Pick, DrawJustBelowOnePicksTheLastItem)
{
    CoreEnv env;
    quietTiming(env.app.st);
    QList<double> script;
    // (1 - 1e-12) * 3 lies just below 3, so dropping the fraction gives 2 and adding one gives
    // item 3, the last. In single precision the draw itself would round to 1 and point past the
    // end.
    for (double r : {1.0 - 1e-12, 0.0, 0.0})
        script << 0.0 << 0.0 << 0.0 << r;
    env.fakes.random.setValues(script);
    QStringList list{"1", "2", "3"};
    prcShuffle2(env.app, list);
    EXPECT_EQ(list, (QStringList{"3", "1", "2"}));
}

TEST(Pick, StopsAfterThePickInProgressWhenEnding)
{
    CoreEnv env;
    quietTiming(env.app.st);
    // A pick pumps 7 times (1 + two timing rounds of 1 + a 2-pump wait); end in the
    // second. Its timing wait ends there, without another pump; the pick is made.
    env.fakes.pump.onPump = [&] {
        // Call 10 is the third pump of the second pick, after seven for the first.
        if (env.fakes.pump.calls() == 10)
            env.app.st.bytEnd = 1;
    };
    QStringList list = numbers(1, 5);
    prcShuffle2(env.app, list);
    // Two of the five items were taken, and a stopped shuffle does not put them back.
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(env.fakes.pump.calls(), 10);
}

TEST(Shuffles, BadItemEndsTheApplication)
{
    struct Case { const char* msg; std::function<void(App&, QStringList&)> run; };
    const Case cases[] = {
        {"シャッフル2エラー、終了します。", [](App& a, QStringList& l) { prcShuffle2(a, l); }},
        {"シャッフル3エラー、終了します。", [](App& a, QStringList& l) { prcShuffle3(a, l); }},
        {"シャッフル中にエラーしました。終了します。",
         [](App& a, QStringList& l) { QStringList x, y; prcShuffleLst(a, l, x, y); }},
        {"シャッフル4中にエラーしました。終了します。",
         [](App& a, QStringList& l) { QStringList x, y; prcShuffle4(a, l, x, y); }},
    };
    for (bool ending : {false, true}) {
        for (const Case& c : cases) {
            CoreEnv env;
            quietTiming(env.app.st);
            env.app.st.bytEnd = ending ? 1 : 0;
            QStringList list{"x", "1.5e", "y"};  // no item reads as a number
            c.run(env.app, list);
            // A bad item ends the program either way; bytEnd decides just whether the user is told
            // first.
            if (ending) {
                EXPECT_EQ(env.fakes.msg.count(), 0);
            } else {
                ASSERT_EQ(env.fakes.msg.count(), 1);
                EXPECT_EQ(env.fakes.msg.last().text, QString::fromUtf8(c.msg));
                EXPECT_EQ(env.fakes.msg.last().icon, MsgIcon::Exclamation);
            }
            EXPECT_EQ(env.app.st.bytEndErr, 1);
            EXPECT_EQ(env.mainUnloads, 1);
        }
    }
}

// The one pass every pick-without-replacement shuffle runs, under each screen's
// rules: how "1 to m" is worked out, how an item is read, where the stop is seen.
TEST(PickPass, RulesDecideEachEdge)
{
    // The largest float below 1. Times 8 it stays just below 8 and cuts to 7, so adding one
    // afterwards gives item 8. If one is added before the cut, the sum lies halfway between two
    // floats and rounds to 9, past the end of eight items.
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    struct Case {
        const char* what;
        WholeArith arith;
        PickRead read;
        // -1 means one pick for each item the list has at the start. A larger count goes on after
        // the list has run empty.
        int picks;
        QStringList list;
        QList<double> positions;
        PickOutcome outcome;
        QStringList after;
    };
    const QStringList eight = numbers(1, 8);
    // SkipEmpty leaves an empty item in place and draws on: with "" in front and two draws of 0.0,
    // both picks meet it and "4" is not reached. Once an empty item was met, the picks are not
    // written back, so eight items end as just "8". Failed ends the pass at the bad item, after
    // one draw and with the list unchanged.
    const Case cases[] = {
        {"drawn order, plain text", WholeArith::Double, PickRead::Number, -1, {"01", "02", "03"}, {0.5, 0.0, 0.0},
         PickOutcome::Done, {"2", "1", "3"}},
        {"one below n + 1 in single precision", WholeArith::Single, PickRead::Number, -1, eight,
         {justBelowOne, 0, 0, 0, 0, 0, 0, 0}, PickOutcome::Done, {"8", "1", "2", "3", "4", "5", "6", "7"}},
        {"rounded up past the end fails", WholeArith::SingleAddOne, PickRead::Number, -1, eight, {justBelowOne},
         PickOutcome::Failed, eight},
        {"rounded up past the end is an empty item", WholeArith::SingleAddOne, PickRead::SkipEmpty, -1, eight,
         {justBelowOne, 0, 0, 0, 0, 0, 0, 0}, PickOutcome::EmptyMet, {"8"}},
        {"a word is no number", WholeArith::Double, PickRead::Number, -1, {"1", "x"}, {0.9},
         PickOutcome::Failed, {"1", "x"}},
        {"a word and a blank read as 0", WholeArith::SingleAddOne, PickRead::Leading, -1, {"", "x7", " 9"},
         {0.0, 0.0, 0.0}, PickOutcome::Done, {"0", "0", "9"}},
        {"an empty item stays and every pick is drawn", WholeArith::Single, PickRead::SkipEmpty, -1, {"", "4"},
         {0.0, 0.0}, PickOutcome::EmptyMet, {"", "4"}},
        {"more picks than items", WholeArith::Single, PickRead::SkipEmpty, 3, {"5", "6"}, {0.0, 0.0, 0.0},
         PickOutcome::EmptyMet, {}},
        {"no picks", WholeArith::Double, PickRead::Number, -1, {}, {}, PickOutcome::Done, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreEnv env;
        quietTiming(env.app.st);
        QList<double> script;
        for (double r : c.positions)
            script << 0.0 << 0.0 << 0.0 << r;
        env.fakes.random.setValues(script);
        QStringList list = c.list;
        PickRules rules;
        rules.arith = c.arith;
        rules.read = c.read;
        rules.picks = c.picks;
        EXPECT_EQ(pickWithoutReplacement(env.app, list, rules), c.outcome);
        EXPECT_EQ(list, c.after);
        // No value is left over, so the pass made exactly as many picks as the case lists
        // positions.
        EXPECT_EQ(env.fakes.random.pending(), 0);
    }
}

TEST(PickPass, WhereEachPaceSeesTheStop)
{
    struct Case {
        PickPace pace;
        int stopAt;           // the stop answers true the stopAt-th time it is asked
        PickOutcome outcome;
        int asked, itemsLeft, pumps;
    };
    // Seven pumps a pick (one, then a timing step), one before each write when watched.
    const Case cases[] = {
        {PickPace::Watched, 1, PickOutcome::Stopped, 1, 2, 7},           // the first item taken
        {PickPace::EveryStep, 1, PickOutcome::Stopped, 1, 3, 1},         // at the first pump
        {PickPace::EveryStep, 2, PickOutcome::Stopped, 2, 3, 7},         // drawn, not taken
        {PickPace::Watched, 5, PickOutcome::Stopped, 5, 2, 3 * 7 + 2},   // after the second write
        {PickPace::EveryStep, 7, PickOutcome::Stopped, 7, 0, 3 * 7 + 1}, // before the first write
        {PickPace::Unwatched, 1, PickOutcome::Done, 0, 3, 3 * 7 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.pace) << " stop at " << c.stopAt);
        CoreEnv env;
        quietTiming(env.app.st);
        int asked = 0;
        PickRules rules;
        rules.pace = c.pace;
        rules.loop = LoopCtl(env.app.svc.pump, nullptr);
        // True for a single question, so a pass that asked again after the stop would be told to
        // go on, and the count below would differ.
        rules.loop.stopWhen = [&] { return ++asked == c.stopAt; };
        QStringList list = numbers(1, 3);
        EXPECT_EQ(pickWithoutReplacement(env.app, list, rules), c.outcome);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(list.size(), c.itemsLeft);
        EXPECT_EQ(env.fakes.pump.calls(), c.pumps);
        if (c.outcome == PickOutcome::Done) {
            EXPECT_EQ(sorted(list), numbers(1, 3));
        }
    }
}

#include "core/rnd.h"

#include "coretestutil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hk;
using hk::test::CoreEnv;

namespace {

// Builds a digit text of length n from a filler digit, with chosen digits at 1-based positions.
QString digits(int n, QChar fill, std::initializer_list<std::pair<int, QChar>> at = {})
{
    QString t(n, fill);
    for (const auto& [pos, c] : at)
        t[pos - 1] = c;
    return t;
}

// The worked example of one wait after a reversal: 1 pump, 38 passes, 11 extra.
void setUpFiftyPumpWait(CoreEnv& env)
{
    AppState& s = env.app.st;
    s.bytRndMode = 1;
    s.intRndDegree = 5;
    s.bytWordNum = 5;
    s.lngRendaWait = 10;
    // "12" at position 1 makes n = 22 even, so the text is reversed; reversed it starts
    // with "12" again because the text ends in "21".
    s.strFibo = digits(kFiboDigits, '0', {{1, '1'}, {2, '2'}, {536, '3'}, {kFiboDigits - 1, '2'}, {kFiboDigits, '1'}});
    env.fakes.random.push(0.5);   // position floor(0.5 * 1071) + 1 = 536: digit 3
    env.fakes.random.push(0.75);  // piece length 2
}

} // namespace

TEST(RndTiming, WorkedExampleRunsTwentyTwoWaits)
{
    CoreEnv env;
    AppState& s = env.app.st;
    s.bytRndMode = 0;
    s.intRndDegree = 5;
    s.bytWordNum = 5;
    s.bytRendaBusy = 1;  // keep each wait short; only the count of waits matters here
    // Position 1 holds 7 (n = 7 + 10 odd: no reversal); the drawn position 1025 holds 3.
    s.strPi = digits(kPiDigits, '1', {{1, '7'}, {1025, '3'}});
    env.fakes.random.push(0.5);   // digit pick: position 1025
    env.fakes.random.push(0.25);  // piece length 1
    prcRndTiming(env.app);
    EXPECT_EQ(s.intRndPos, 1);
    // Mode 0 draws twice per timing step and twice per wait.
    EXPECT_EQ((env.fakes.random.rndCalls() - 2) / 2, 22);
    EXPECT_EQ(s.intRndWaitPos, 22);
}

TEST(RndWait, WorkedExampleAfterReversal)
{
    CoreEnv env;
    AppState& s = env.app.st;
    setUpFiftyPumpWait(env);
    prcRndWait(env.app);
    // 1 pump, then 12 + 5 * 4 + 5 + 1 = 38 passes, then lngRendaWait + 1 = 11.
    EXPECT_EQ(env.fakes.pump.calls(), 1 + 38 + 11);
    EXPECT_EQ(s.intRndWaitPos, 1);
    EXPECT_EQ(env.fakes.random.randomizeCalls(), 2);
}

// The same wait of 50 pumps, with a cancel or the program's end arriving at a given
// pump: the wait ends there. A flag that was already set when the wait began (left
// by an earlier cancel) does not shorten it.
TEST(RndWait, EndsAtACancelOrTheEndThatArrivesMeanwhile)
{
    struct Case {
        const char* name;
        bool err;      // bytErr, else bytEnd
        bool before;   // set before the wait began
        int at;        // the pump that sets it (0: none)
        int pumps;
    };
    const Case cases[] = {
        {"no stop", false, false, 0, 50},     {"cancel at the first pump", true, false, 1, 1},
        {"cancel in the passes", true, false, 20, 20}, {"end in the extra passes", false, false, 45, 45},
        {"cancel left over", true, true, 0, 50}, {"end already set", false, true, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreEnv env;
        AppState& s = env.app.st;
        setUpFiftyPumpWait(env);
        uint8_t& flag = c.err ? s.bytErr : s.bytEnd;
        flag = c.before ? 1 : 0;
        env.fakes.pump.onPump = [&] {
            if (env.fakes.pump.calls() == c.at)
                flag = 1;
        };
        prcRndWait(env.app);
        EXPECT_EQ(env.fakes.pump.calls(), c.pumps);
    }
}

TEST(RndWait, TimingClicksCutTheExtraPasses)
{
    struct Case { int busyAtStart; int busyAfterExtraPass; int expectedPumps; };
    // Base: 1 + (0 + 5 * 1 + 5 + 1) = 12 pumps before the extra passes (no digits: mode 9).
    const Case cases[] = {
        {1, -1, 12},        // busy from the start: no extra passes
        {0, -1, 12 + 101},  // lngRendaWait 100: 101 extra passes
        {0, 3, 12 + 3},     // becomes busy in the third extra pass: stops after it
    };
    for (const Case& c : cases) {
        CoreEnv env;
        AppState& s = env.app.st;
        s.bytRndMode = 9;
        s.intRndDegree = 5;
        s.bytWordNum = 5;
        s.lngRendaWait = 100;
        s.bytRendaBusy = uint8_t(c.busyAtStart);
        if (c.busyAfterExtraPass > 0) {
            env.fakes.pump.onPump = [&] {
                if (env.fakes.pump.calls() == 12 + c.busyAfterExtraPass)
                    s.bytRendaBusy = 1;
            };
        }
        prcRndWait(env.app);
        EXPECT_EQ(env.fakes.pump.calls(), c.expectedPumps);
    }
}

TEST(RndWait, EmptyDigitTextCountsZero)
{
    // No digit file read yet, or a source outside 0..2: nothing to read, no failure.
    for (uint8_t mode : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(7)}) {
        CoreEnv env;
        AppState& s = env.app.st;
        s.bytRndMode = mode;
        s.intRndDegree = 3;
        s.bytWordNum = 2;
        s.bytRendaBusy = 1;
        prcRndWait(env.app);
        // 1 + (0 + 3 * (0 + 1) + 2 + 1)
        EXPECT_EQ(env.fakes.pump.calls(), 7) << int(mode);
        prcRndTiming(env.app);
    }
}

TEST(RndWait, ModeTwoChoosesTheSourceByTheFirstDraw)
{
    struct Case { double choice; int expectedPumps; };
    // Pi: all 9 but a 1 at position 1; Fibonacci: all 0 but a 1 at position 1.
    // Piece "1" (n = 11, odd). Pi gives c = 10: m = 1 + 50 + 5; Fibonacci c = 1: m = 1 + 5 + 5.
    // A value just below 1 is still below 1 in single precision: choice 2, pi.
    const Case cases[] = {{0.75, 1 + 57}, {0.25, 1 + 12}, {1.0 - 1e-12, 1 + 57}};
    for (const Case& c : cases) {
        CoreEnv env;
        AppState& s = env.app.st;
        s.bytRndMode = 2;
        s.intRndDegree = 5;
        s.bytWordNum = 5;
        s.bytRendaBusy = 1;
        s.strPi = digits(kPiDigits, '9', {{1, '1'}});
        s.strFibo = digits(kFiboDigits, '0', {{1, '1'}});
        env.fakes.random.setValues({c.choice, 0.5, 0.1});
        prcRndWait(env.app);
        EXPECT_EQ(env.fakes.pump.calls(), c.expectedPumps) << c.choice;
        EXPECT_EQ(env.fakes.random.randomizeCalls(), 3);
    }
}

TEST(RndWait, PositionsCycleThrough1070)
{
    CoreEnv env;
    AppState& s = env.app.st;
    s.bytRndMode = 9;
    s.bytRendaBusy = 1;
    for (int i = 0; i < 1070; ++i)
        prcRndWait(env.app);
    EXPECT_EQ(s.intRndWaitPos, 1070);
    prcRndWait(env.app);
    EXPECT_EQ(s.intRndWaitPos, 1);
}

TEST(DigitFiles, ReadFirstLineOrFailCleanly)
{
    struct Case { const char* what; QByteArray pi; bool create; bool ok; };
    const QByteArray good = QByteArray(kPiDigits, '3') + "\r\n999";
    const Case cases[] = {
        {"good", good, true, true},
        {"missing", {}, false, false},
        {"empty", {}, true, false},
        {"short", QByteArray(kPiDigits - 1, '3'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreEnv env;
        env.app.st.strPi = QStringLiteral("old");
        if (c.create) {
            ASSERT_TRUE(env.writeBytes("Pi.dat", c.pi));
        }
        prcPiOpen(env.app);
        EXPECT_EQ(env.app.st.bytErr, c.ok ? 0 : 1);
        EXPECT_EQ(env.app.st.strPi, c.ok ? QString(kPiDigits, QLatin1Char('3')) : QStringLiteral("old"));
        EXPECT_EQ(env.fakes.msg.count(), 0);
    }

    CoreEnv env;
    ASSERT_TRUE(env.writeBytes("fibo.dat", QByteArray(kFiboDigits, '1')));
    prcFiboOpen(env.app);
    EXPECT_EQ(env.app.st.bytErr, 0);
    EXPECT_EQ(env.app.st.strFibo.size(), kFiboDigits);
    ASSERT_TRUE(env.writeBytes("fibo.dat", QByteArray(kFiboDigits - 1, '1')));
    prcFiboOpen(env.app);
    EXPECT_EQ(env.app.st.bytErr, 1);
}

TEST(RndSingle, StaysBelowOne)
{
    CoreEnv env;
    for (double v : {0.0, 0.5, 0.99999994, 1.0 - 1e-9, 1.0 - 0x1.0p-53}) {
        env.fakes.random.push(v);
        const float r = rndSingle(env.app);
        EXPECT_GE(r, 0.0f) << v;
        EXPECT_LT(r, 1.0f) << v;
        // Every "Int(r * n) + 1" stays within 1..n.
        EXPECT_LE(static_cast<int>(std::floor(r * float(kFiboDigits))) + 1, kFiboDigits) << v;
    }
}

TEST(WholeFrom1To, EachArithmeticAtTheEdgesWhereTheyPart)
{
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    struct Case {
        int n;
        float r;
        int single, singleAddOne, dbl;
    };
    const Case cases[] = {
        {6, 0.0f, 1, 1, 1},
        {6, 0.5f, 4, 4, 4},
        {43, justBelowOne, 43, 43, 43},
        // n * r + 1 sits half-way between two single values and rounds up to n + 1.
        {8, justBelowOne, 8, 9, 8},
        // The single product of 100 and the single nearest 0.01 (just below it)
        // rounds up to 1; worked out in double it stays below.
        {100, 0.01f, 2, 2, 1},
        {1, justBelowOne, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " r=" << c.r);
        EXPECT_EQ(wholeFrom1To(c.n, c.r, WholeArith::Single), c.single);
        EXPECT_EQ(wholeFrom1To(c.n, c.r, WholeArith::SingleAddOne), c.singleAddOne);
        EXPECT_EQ(wholeFrom1To(c.n, c.r, WholeArith::Double), c.dbl);
    }
}

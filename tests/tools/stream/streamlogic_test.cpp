// The stream screen's rules without a window: item values, the points of the
// vector graph, the restored ranges, and the hand-over on closing case by case.

#include "tools/stream/streamlogic.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hk::stream;

// Items 0 to 5 are the numbers in the order of the row with their two digits kept, item 6 is their
// sum and item 7 the interval sum, the largest number minus the smallest. The results are texts,
// so both the digits and the padding are compared.
TEST(StreamItems, ValueOfEveryItemFromOneDraw)
{
    const QString row = QStringLiteral("07,13,14,33,39,43");
    // For this row the sum is 7+13+14+33+39+43 = 149. The five gaps are 6+1+19+6+4 = 36, which is
    // the same as 43-7.
    const char* const expected[8] = {"07", "13", "14", "33", "39", "43", "149", "36"};
    for (int item = 0; item < 8; ++item)
        EXPECT_EQ(itemValue(item, row), QString::fromLatin1(expected[item])) << item;
    // A sum of 138 is even; the interval sum is a plain number without a leading zero.
    EXPECT_EQ(itemValue(6, QStringLiteral("01,02,03,04,05,43")), QStringLiteral("58"));
    EXPECT_EQ(itemValue(7, QStringLiteral("01,02,03,04,05,09")), QStringLiteral("8"));
    // 10+20+21+25+30+32 gives 138, so the parity is read from a three-digit text here and from a
    // text with a leading zero in the next check.
    EXPECT_FALSE(valueIsOdd(itemValue(6, QStringLiteral("10,20,21,25,30,32"))));
    EXPECT_TRUE(valueIsOdd(QStringLiteral("07")));
}

// A history line written by hand in another order (the history file takes it):
// its interval sum is that of the same draw sorted, as on the count screen, never
// a negative number.
TEST(StreamItems, TheIntervalSumOfADrawInAnyOrderIsThatOfTheDrawSorted)
{
    // The orders are chosen so that shortcuts give wrong answers. Last minus first would be -28
    // for the second row, 11 for the third and 25 for the fourth, while largest minus smallest is
    // 29-1 = 28 for each of the four.
    const char* const rows[] = {"01,15,21,22,26,29", "29,15,21,22,26,01", "15,01,29,22,21,26",
                                "01,15,21,22,29,26"};
    for (const char* r : rows)
        EXPECT_EQ(itemValue(7, QString::fromLatin1(r)), QStringLiteral("28")) << r;
}

// A sum of six numbers is odd exactly when an odd count of them is odd, so the split text is
// enough to give the parity: "1" stands for an odd sum and "2" for an even one. A count of 7 odd
// numbers cannot come from six numbers and gives an empty value, as does an empty text.
TEST(StreamItems, OddEvenSplitGivesOneForAnOddCountOfOddNumbers)
{
    const struct {
        const char* split;
        const char* value;
    } cases[] = {
        {"奇数0偶数6", "2"}, {"奇数1偶数5", "1"}, {"奇数2偶数4", "2"}, {"奇数3偶数3", "1"},
        {"奇数4偶数2", "2"}, {"奇数5偶数1", "1"}, {"奇数6偶数0", "2"}, {"奇数7偶数0", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemValue(kItemSplit, QString::fromUtf8(c.split)), QString::fromUtf8(c.value)) << c.split;
}

// A row is refused for three separate reasons: too few numbers, a number above 43, and a part that
// is not a number. itemValue then gives an empty text instead of a sum over the readable parts.
TEST(StreamItems, RowWithoutADrawGivesNoValue)
{
    std::array<int, 6> x{};
    EXPECT_FALSE(parseDraw(QStringLiteral("07,13,14"), x));
    EXPECT_FALSE(parseDraw(QStringLiteral("07,13,14,33,39,44"), x));
    EXPECT_FALSE(parseDraw(QStringLiteral("07,13,xx,33,39,43"), x));
    EXPECT_EQ(itemValue(6, QStringLiteral("07,13,xx,33,39,43")), QString());
    // ASSERT is used because the two checks on x mean nothing unless the parse succeeded.
    ASSERT_TRUE(parseDraw(QStringLiteral("07,13,14,33,39,43"), x));
    EXPECT_EQ(x[0], 7);
    EXPECT_EQ(x[5], 43);
}

// The 43 numbers share a circle around (4200, 3840) with radius 1807.5, and y grows downwards. The
// index is zero-based, so number n sits at (n-1) * 360/43 degrees from the top. Number 12 has
// index 11: 11 * 360/43 is about 92.1 degrees, roughly 66 units below the centre line.
TEST(StreamVector, NumberPointsGoClockwiseFromTheTop)
{
    const QPointF one = markerPoint(0);
    EXPECT_DOUBLE_EQ(one.x(), 4200.0);
    EXPECT_DOUBLE_EQ(one.y(), 3840.0 - 1807.5);
    // Number 12 lies just below three o'clock (about 92.1 degrees).
    const QPointF twelve = markerPoint(11);
    EXPECT_GT(twelve.y(), 3840.0);
    EXPECT_LT(twelve.y(), 3840.0 + 100);
    EXPECT_NEAR(twelve.x(), 4200 + 1807.5, 5);
    // Number 22 just right of six o'clock, 23 just left of it.
    EXPECT_GT(markerPoint(21).x(), 4200.0);
    EXPECT_LT(markerPoint(22).x(), 4200.0);
    // Number 22 is at 21 * 360/43, about 175.8 degrees, so its point is about 1803 below the
    // centre and not the full 1807.5. The bound of 1790 leaves room for that.
    EXPECT_GT(markerPoint(21).y(), 3840.0 + 1790);
    // Number 43 just left of the top.
    EXPECT_LT(markerPoint(42).x(), 4200.0);
    for (int k = 0; k < 43; ++k) {
        const QPointF p = markerPoint(k);
        // The tolerance is needed because the x coordinate is rounded to hundredths, which the
        // next check shows by asking for a whole number after multiplying by 100. An exact radius
        // would fail for most points.
        EXPECT_NEAR(std::hypot(p.x() - 4200, p.y() - 3840), 1807.5, 0.01) << k;
        EXPECT_DOUBLE_EQ(p.x() * 100, std::round(p.x() * 100)) << k;
    }
}

// Each value is tested on both sides of its limits where it has two. A value outside is replaced
// by a fixed default and not moved to the nearest limit: 301 becomes 50, not 300. The accepted
// ranges seen here are 1 to 9999, 20 to 300, and up to 100, 9 and 1.
TEST(StreamRestore, ValuesOutsideTheirRangesAreReplaced)
{
    EXPECT_EQ(normKankaku(0), 100);
    EXPECT_EQ(normKankaku(10000), 100);
    EXPECT_EQ(normKankaku(1), 1);
    EXPECT_EQ(normKankaku(9999), 9999);
    EXPECT_EQ(normKaisu(19), 50);
    EXPECT_EQ(normKaisu(301), 50);
    EXPECT_EQ(normKaisu(20), 20);
    EXPECT_EQ(normKaisu(300), 300);
    EXPECT_EQ(normPer(0), 50);
    EXPECT_EQ(normPer(101), 50);
    EXPECT_EQ(normPer(100), 100);
    EXPECT_EQ(normItem(10), 0);
    EXPECT_EQ(normItem(9), 9);
    EXPECT_EQ(normBack(2), 0);
    EXPECT_EQ(normBack(1), 1);
}

// ---- the hand-over as a decision table -------------------------------------------

namespace {

// One case of the table: the state on closing, the answer given to a question, and the expected
// plan. The mode and the two flags after it are compared just for SumScreenParity, so in rows with
// another act they are fillers.
struct SumRow {
    const char* name;
    HandOverIn in;
    bool yes;
    Prompt prompt;
    SumAct act;
    int mode;
    bool switchToMode0;
    bool probabilityWasOn;
    bool note;
};

// P and Q get fixed values and the count screen counts as loaded, so that the cases differ only in
// what the arguments name. The opener and the loaded flag are separate, as the sum screen may be
// loaded although the count screen opened the stream.
HandOverIn sumIn(int noSosu, int on, int mode, bool sumOpener, bool sumLoaded, int kakuritu = 0, int per = 50,
                 bool ending = false)
{
    HandOverIn in;
    in.bytNoSosu = noSosu;
    in.bytStreamSosuOn = on;
    in.bytSosuMode = mode;
    in.bytSosuGamen = sumOpener ? 1 : 0;
    in.sumLoaded = sumLoaded;
    in.countLoaded = true;
    in.bytSosuKakuritu = kakuritu;
    in.bytSosuPer = per;
    in.ending = ending;
    in.P = 60;
    in.Q = 1;
    return in;
}

} // namespace

TEST(StreamHandOver, SumCaseByCase)
{
    // The rows with ending set pin down that no box appears and no note follows, while the state
    // is still handed over. Two of them pass yes as true and still expect the act of a No, so the
    // answer must be ignored when the program is ending.
    const SumRow rows[] = {
        // A: the sum counts and the stream's sum parity is on.
        {"A1 mode 0", sumIn(0, 1, 0, true, true), false, Prompt::None, SumAct::SumScreenParity, 0, false, false, false},
        {"A1 mode 1, probability on", sumIn(0, 1, 1, true, true, 1), false, Prompt::None, SumAct::SumScreenParity, 1,
         false, true, false},
        {"A1 mode 4", sumIn(0, 1, 4, true, true), false, Prompt::NoteParityOnly, SumAct::SumScreenParity, 0, true,
         false, false},
        {"A1 mode 8 from the count screen", sumIn(0, 1, 8, false, true), false, Prompt::NoteParityOnly,
         SumAct::SumScreenParity, 0, true, false, false},
        {"A1 mode 4 while ending", sumIn(0, 1, 4, true, true, 0, 50, true), false, Prompt::None,
         SumAct::SumScreenParity, 0, true, false, false},
        {"A2 sum screen not loaded", sumIn(0, 1, 3, false, false), false, Prompt::None, SumAct::StateParity, 0, false,
         false, false},
        // B: the sum counts, the stream's sum parity is off.
        {"B mode 5", sumIn(0, 0, 5, true, true), true, Prompt::None, SumAct::Nothing, 0, false, false, false},
        {"B probability at 70 %", sumIn(0, 0, 0, true, true, 1, 70), true, Prompt::NoteLowerProbability,
         SumAct::Nothing, 0, false, false, false},
        {"B probability at 100 %, Yes", sumIn(0, 0, 0, true, true, 1, 100), true, Prompt::AskNoSosuOnSum,
         SumAct::TickNoSosu, 0, false, false, false},
        {"B probability off, No", sumIn(0, 0, 1, true, true, 0, 70), false, Prompt::AskNoSosuOnSum,
         SumAct::StreamSumOn, 0, false, false, true},
        {"B count screen, Yes", sumIn(0, 0, 1, false, true, 1, 70), true, Prompt::AskNoSosuOnCount,
         SumAct::StateNoSosu, 0, false, false, false},
        {"B count screen, No", sumIn(0, 0, 0, false, false), false, Prompt::AskNoSosuOnCount, SumAct::StreamSumOn, 0,
         false, false, true},
        {"B while ending counts as No", sumIn(0, 0, 0, false, false, 0, 50, true), true, Prompt::None,
         SumAct::StreamSumOn, 0, false, false, false},
        // C: the sum is ignored, the stream's sum parity is on.
        {"C sum screen, Yes", sumIn(1, 1, 0, true, true), true, Prompt::AskUntickNoSosu, SumAct::UntickNoSosu, 0,
         false, false, false},
        {"C sum screen, No", sumIn(1, 1, 0, true, true), false, Prompt::AskUntickNoSosu, SumAct::StreamSumOff, 0,
         false, false, true},
        {"C count screen", sumIn(1, 1, 6, false, true), true, Prompt::None, SumAct::StateParity, 0, false, false,
         false},
        {"C while ending", sumIn(1, 1, 0, false, true, 0, 50, true), true, Prompt::None, SumAct::StreamSumOff, 0,
         false, false, false},
        // D: nothing to hand over.
        {"D", sumIn(1, 0, 0, true, true), true, Prompt::None, SumAct::Nothing, 0, false, false, false},
    };
    for (const SumRow& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(sumPrompt(r.in), r.prompt);
        // The plan is made in two steps: sumPrompt says what to show, and its answer goes into
        // sumPlan. The plan repeats the prompt, so both must agree for the same input.
        const SumPlan p = sumPlan(r.in, r.yes);
        EXPECT_EQ(p.act, r.act);
        EXPECT_EQ(p.prompt, r.prompt);
        if (r.act == SumAct::SumScreenParity) {
            EXPECT_EQ(p.sumScreenMode, r.mode);
            EXPECT_EQ(p.switchToMode0, r.switchToMode0);
            EXPECT_EQ(p.probabilityWasOn, r.probabilityWasOn);
        }
        EXPECT_EQ(!p.noteAfter.isEmpty(), r.note);
    }
}

TEST(StreamHandOver, NotesAndQuestionsCarryTheirTexts)
{
    EXPECT_TRUE(isQuestion(Prompt::AskNoSosuOnSum));
    EXPECT_FALSE(isQuestion(Prompt::NoteParityOnly));
    EXPECT_TRUE(promptText(Prompt::AskNoSosuOnCount).startsWith(QStringLiteral("「個数決定画面」")));
    EXPECT_TRUE(promptText(Prompt::AskNoSosuOnSum).startsWith(QStringLiteral("「総数決定画面」")));
    EXPECT_EQ(sumPlan(sumIn(0, 0, 0, true, true), false).noteAfter,
              QStringLiteral("「ストリーム」の「総数の条件を設定」を有効にしました。"));
    EXPECT_EQ(sumPlan(sumIn(1, 1, 0, true, true), false).noteAfter,
              QStringLiteral("「ストリーム」の「総数の条件を設定」を無効にしました。"));
    EXPECT_EQ(sumLabelText(0, 85), QStringLiteral("総数：奇数を85％"));
    EXPECT_EQ(sumLabelText(1, 7), QStringLiteral("総数：偶数を7％"));
}

// With the condition on, the mode is 3 + R, so 3 for odd and 4 for even; off gives 0. An option of
// -1 means the count screen's buttons are left alone, as when it is not loaded. With bytSosuGamen
// at 2 the option is set but the percent does not go through the spinner.
TEST(StreamHandOver, IntervalSumCaseByCase)
{
    const struct {
        const char* name;
        int on, R, sosuGamen;
        bool countLoaded;
        int mode, option;
        bool spinner;
    } rows[] = {
        {"on, odd, sum screen", 1, 0, 1, true, 3, -1, false},
        {"on, even, sum screen", 1, 1, 1, true, 4, -1, false},
        {"on, even, count screen", 1, 1, 0, true, 4, 4, true},
        {"on, odd, count screen", 1, 0, 0, true, 3, 3, true},
        {"off, count screen", 0, 1, 0, true, 0, 0, true},
        {"off, sum screen", 0, 0, 1, true, 0, -1, false},
        {"on, count screen not loaded", 1, 0, 0, false, 3, -1, false},
        {"sum screen still loading", 1, 0, 2, true, 3, 3, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HandOverIn in;
        in.bytStreamKnkkGkOn = r.on;
        in.R = r.R;
        in.bytSosuGamen = r.sosuGamen;
        in.countLoaded = r.countLoaded;
        const KnkkPlan p = knkkPlan(in);
        EXPECT_EQ(p.mode, r.mode);
        EXPECT_EQ(p.countOption, r.option);
        EXPECT_EQ(p.perViaCountSpinner, r.spinner);
    }
}

// The sum screen's window-free rules: pools, the draw of each sum mode on scripted
// values, the digit statistics, the weekday filter and the CSV text.

#include "wizard/sum/sumrules.h"

#include <gtest/gtest.h>

#include <QList>

using namespace hk;
using namespace hk::sum;

namespace {

// Scripted values for `fresh`; counts the calls of every hook.
struct Script {
    // Values are taken from the front, one per call of the fresh hook. A script that runs dry
    // hands out 0.0f without failing, so a test that must prove exact consumption also checks that
    // the list ended up empty.
    QList<float> values;
    int fresh = 0, timing = 0, pump = 0;
    int stopAfterFresh = -1; // the stop hook answers yes once this many values were taken

    // The hooks capture this, so the Script must outlive them and stay at the same address while a
    // draw runs.
    DrawHooks hooks()
    {
        DrawHooks h;
        // The first callback counts the pumps and the second is the stop question. It compares
        // with >=, so once the threshold is reached it keeps answering yes. The default of -1
        // switches it off.
        h.loop = LoopCtl::of([this] { ++pump; }, [this] { return stopAfterFresh >= 0 && fresh >= stopAfterFresh; });
        h.timing = [this] { ++timing; };
        h.fresh = [this] {
            ++fresh;
            return values.isEmpty() ? 0.0f : values.takeFirst();
        };
        return h;
    }
};

// The value r that picks position i (1-based) of a pool of n items.
float at(int i, int n) { return (float(i) - 0.5f) / float(n); }

// Both parity lists keep the order of the input, so a scripted position can be worked out by
// reading the literal from left to right.
ParsedPools pools(const QStringList& all)
{
    QStringList odd, even;
    for (const QString& s : all)
        (s.toInt() % 2 ? odd : even) << s;
    return ParsedPools::parse(all, odd, even);
}

} // namespace

// ---- pools ------------------------------------------------------------------------

TEST(SumPools, PastSumsInLineOrderSplitByParityAndSortedAsText)
{
    Script s;
    // The bands are left at their default, which is off. That is why the timing count below stays
    // 0: only never-seen candidates take timing steps. The last pool compares characters and not
    // numbers, so "137" comes before "21" and "21" before "98".
    const SumPools p = buildSumPools(QStringLiteral("98\r\n137\r\n21\r\n"), NeverSeenBands{}, s.hooks());
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.lst1All, (QStringList{"98", "137", "21"}));
    EXPECT_EQ(p.lst2All, (QStringList{"137", "21"}));
    EXPECT_EQ(p.lst3All, (QStringList{"98"}));
    EXPECT_EQ(p.lstTempAll, (QStringList{"137", "21", "98"}));
    EXPECT_EQ(s.timing, 0);
}

TEST(SumPools, TextWithoutALineIsAFailureWithEmptyPools)
{
    // The second text holds a number but no CR LF. A sum counts as a line only with its line end,
    // so "137" alone fails just like the empty text.
    for (const char* text : {"", "137"}) {
        Script s;
        const SumPools p = buildSumPools(QString::fromLatin1(text), NeverSeenBands{}, s.hooks());
        EXPECT_FALSE(p.ok) << text;
        EXPECT_TRUE(p.lst1All.isEmpty() && p.lstTempAll.isEmpty());
    }
}

TEST(SumPools, NeverSeenSumsWithRateOneAreEveryAbsentSumAscending)
{
    NeverSeenBands b;
    b.on = true;
    // Rate 1 in all three bands lets each absent sum in, which makes the pool sizes below exact
    // without any scripted values.
    b.rate1 = b.rate2 = b.rate3 = 1;
    Script s;
    const SumPools p = buildSumPools(QStringLiteral("100\r\n137\r\n21\r\n"), b, s.hooks());
    ASSERT_TRUE(p.ok);
    // The range 21..243 holds 223 sums. Three of them are in the text, so 220 are added behind the
    // three past ones.
    ASSERT_EQ(p.lst1All.size(), 3 + (223 - 3));
    EXPECT_EQ(p.lst1All.mid(0, 3), (QStringList{"100", "137", "21"}));
    // The added part starts at 22 because 21 is already among the past sums.
    EXPECT_EQ(p.lst1All.mid(3, 3), (QStringList{"22", "23", "24"}));
    EXPECT_FALSE(p.lst1All.mid(3).contains(QStringLiteral("100")));
    EXPECT_EQ(p.lst1All.last(), QStringLiteral("243"));
    // odd: 112 candidates, 137 and 21 present; even: 111 candidates, 100 present
    EXPECT_EQ(p.lst2All.size(), 2 + 110);
    EXPECT_EQ(p.lst3All.size(), 1 + 110);
    // Indexes 0 and 1 hold the past odd sums 137 and 21, so the first added odd sum sits at index
    // 2. The even pool has one past sum, 100, so its first added sum is at index 1.
    EXPECT_EQ(p.lst2All[2], QStringLiteral("23"));
    EXPECT_EQ(p.lst3All[1], QStringLiteral("22"));
    // The text-sorted pool takes past sums only; the never-seen ones do not enter it.
    EXPECT_EQ(p.lstTempAll.size(), 3);
    // one timing step per absent candidate of each pool
    EXPECT_EQ(s.timing, 220 + 110 + 110);
}

TEST(SumPools, ChanceRuleUsesTheBandOfTheCandidate)
{
    NeverSeenBands b; // 40/224 rate 30, 70/194 rate 15, inside rate 3
    // The cases sit on both sides of each band edge. The edges belong to the inner band: 40 and
    // 224 already have rate 15, and 70 and 194 already have rate 3.
    const struct { int s; int rate; } cases[] = {
        {21, 30}, {39, 30}, {40, 15}, {69, 15}, {70, 3}, {194, 3}, {195, 15}, {224, 15}, {225, 30}, {243, 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b.rateFor(c.s), c.rate) << c.s;
}

// ---- the draw ---------------------------------------------------------------------

TEST(SumDraw, EachModeOnScriptedValues)
{
    // The order matters, because the scripted values pick by position: 1 is 98, 2 is 137, 3 is 21,
    // 4 is 156, 5 is 203, 6 is 87, 7 is 149 and 8 is 240.
    const QStringList past = {"98", "137", "21", "156", "203", "87", "149", "240"};
    const ParsedPools pp = pools(past);
    const int n = int(past.size());
    struct Case {
        const char* name;
        int mode;
        SumSettings s;
        QList<float> values;
        int expected;
        bool fallback;
    };
    SumSettings base;
    // Each case changes its own copy of base, so no setting leaks from one case into the next.
    auto with = [&](auto f) {
        SumSettings s = base;
        f(s);
        return s;
    };
    // Mode 0 picks from the parity pool: 0.375 of five odd sums lands on the second, 21, and 0.625
    // of three even sums lands on the second, 156. Modes 1 to 6 sample the full pool. In mode 6
    // with 2, 4 and even, 98 lends 9 and 137 lends 7, giving 249 and 247, both above 243; 21 then
    // lends 2 and gives 242.
    const Case cases[] = {
        {"mode 0 odd: one pick from the odd pool", 0, with([](SumSettings& s) { s.kigu0 = 0; }), {at(2, 4)}, 21, false},
        {"mode 0 even", 0, with([](SumSettings& s) { s.kigu0 = 1; }), {at(3, 4)}, 156, false},
        {"mode 1: out of range not counted, odd wanted", 1,
         with([](SumSettings& s) { s.hanniMin1 = 100; s.hanniMax1 = 160; s.kigu1 = 0; }),
         {at(1, n), at(4, n), at(7, n)}, 149, false},
        {"mode 1: even wanted, whatever mode 0 holds", 1,
         with([](SumSettings& s) { s.hanniMin1 = 100; s.hanniMax1 = 160; s.kigu1 = 1; s.kigu0 = 0; }),
         {at(2, n), at(4, n)}, 156, false},
        {"mode 1: odd wanted, whatever mode 0 holds", 1,
         with([](SumSettings& s) { s.hanniMin1 = 100; s.hanniMax1 = 160; s.kigu1 = 0; s.kigu0 = 1; }),
         {at(4, n), at(2, n)}, 137, false},
        {"mode 2: first sample in range", 2, with([](SumSettings& s) { s.hanniMin2 = 80; s.hanniMax2 = 99; }),
         {at(3, n), at(6, n)}, 87, false},
        {"mode 3: tens from the sample's last digit", 3,
         with([](SumSettings& s) { s.hyaku3 = 1; s.ichi3 = 6; }), {at(2, n)}, 176, false},
        {"mode 3 hundreds 2 ones 9: 249 refused, 209 taken", 3,
         with([](SumSettings& s) { s.hyaku3 = 2; s.ichi3 = 9; }), {at(7, n), at(8, n)}, 209, false},
        {"mode 4: the first pool sum ending in 3", 4, with([](SumSettings& s) { s.ichi4 = 3; }),
         {at(1, n), at(5, n)}, 203, false},
        {"mode 5: a two-digit sample lends its first digit", 5,
         with([](SumSettings& s) { s.hyaku5 = 1; s.jyu5 = 4; }), {at(6, n)}, 148, false},
        {"mode 5: a three-digit sample lends its last digit", 5,
         with([](SumSettings& s) { s.hyaku5 = 1; s.jyu5 = 4; }), {at(2, n)}, 147, false},
        {"mode 5 hundreds 2 tens 3: a three-digit sample lends its last digit", 5,
         with([](SumSettings& s) { s.hyaku5 = 2; s.jyu5 = 3; }), {at(8, n)}, 230, false},
        {"mode 5 hundreds 2 tens 3: a two-digit sample lends its first digit", 5,
         with([](SumSettings& s) { s.hyaku5 = 2; s.jyu5 = 3; }), {at(1, n)}, 239, false},
        {"mode 6 hundreds 2 tens 3 odd", 6,
         with([](SumSettings& s) { s.hyaku6 = 2; s.jyu6 = 3; s.kigu6 = 0; }),
         {at(3, n), at(2, n)}, 237, false},
        {"mode 6 hundreds 2 tens 4 even", 6,
         with([](SumSettings& s) { s.hyaku6 = 2; s.jyu6 = 4; s.kigu6 = 1; }),
         {at(1, n), at(2, n), at(3, n)}, 242, false},
        {"mode 7: the exact sum", 7, with([](SumSettings& s) { s.hyaku7 = 1; s.jyu7 = 3; s.ichi7 = 0; }), {}, 130,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.values = c.values;
        const DrawOutcome o = drawSum(c.mode, c.s, pp, 200000, 0, s.hooks());
        EXPECT_EQ(o.intSosu, c.expected);
        EXPECT_FALSE(o.stopped);
        EXPECT_EQ(o.fallback, c.fallback);
        // Leftover values mean that the draw accepted an earlier sample than the case intends.
        EXPECT_TRUE(s.values.isEmpty()) << "values left: " << s.values.size();
    }
}

TEST(SumDraw, ModeZeroWithAnEmptyPoolDrawsUniformlyUntilTheParityFits)
{
    SumSettings st;
    st.kigu0 = 1; // even wanted, no even sum in the data
    const ParsedPools pp = ParsedPools::parse({"21", "23"}, {"21", "23"}, {});
    Script s;
    // A value r maps to 21 plus the whole part of r * 223. The extra 0.001 makes the product about
    // 1.22, clear of the rounding edge at 1, so the second draw is surely 22. Each uniform draw
    // takes one timing step, hence 2.
    s.values = {0.0f, 1.0f / 223.0f + 0.001f}; // 21 (odd), then 22
    const DrawOutcome o = drawSum(0, st, pp, 200000, 0, s.hooks());
    EXPECT_EQ(o.intSosu, 22);
    EXPECT_EQ(s.timing, 2);
}

TEST(SumDraw, AttemptLimitLeadsToEachModesFallback)
{
    const ParsedPools pp = pools({"98"}); // fits none of the settings below
    // The limit is passed only by attempt limit + 1, so each case needs six failing samples before
    // its fallback values are read. The value 0.0f picks 98, the only pool entry.
    const int limit = 5;
    struct Case {
        const char* name;
        int mode;
        SumSettings s;
        QList<float> fallbackValues;
        int expected;
    };
    SumSettings range;
    range.hanniMin2 = 150;
    range.hanniMax2 = 160;
    SumSettings ones;
    ones.ichi4 = 3;
    SumSettings five;
    five.hyaku5 = 2;
    five.jyu5 = 4;
    // Mode 2 has 11 sums in 150..160, and 0.5 gives offset 5, so 155. In mode 4, 0.5 gives
    // candidate 132, whose last digit is replaced by 3. In mode 5, 0.85 gives ones digit 8, and
    // 248 is refused; 0.3 gives 3, so 243.
    const Case cases[] = {
        {"mode 2: one uniform sum in the range", 2, range, {0.5f}, 155},
        {"mode 4: a middle candidate keeps its leading digits", 4, ones, {0.5f}, 133},
        {"mode 5: ones digits until 21..243", 5, five, {0.85f, 0.3f}, 243},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        for (int i = 0; i <= limit; ++i)
            s.values << 0.0f;
        s.values += c.fallbackValues;
        const DrawOutcome o = drawSum(c.mode, c.s, pp, limit, 0, s.hooks());
        EXPECT_TRUE(o.fallback);
        EXPECT_EQ(o.attempts, limit + 1);
        EXPECT_EQ(o.intSosu, c.expected);
        EXPECT_TRUE(s.values.isEmpty());
    }
}

TEST(SumDraw, ModeFourFallbackNeverComposesASumOutsideTheRange)
{
    // Candidates at the top edge with ones digit 9 would give 249; at the bottom
    // with ones digit 0, 20. Eight edge candidates in a row, then a middle one.
    const ParsedPools pp = pools({"98"});
    const int limit = 2;
    for (int ichi : {9, 0}) {
        SCOPED_TRACE(ichi);
        SumSettings st;
        st.ichi4 = ichi;
        Script s;
        for (int i = 0; i <= limit; ++i)
            s.values << 0.0f;
        const float edge = ichi == 9 ? 0.999f : 0.001f; // candidate 243 / 21
        for (int i = 0; i < 8; ++i)
            s.values << edge;
        s.values << 0.5f; // candidate 132
        const DrawOutcome o = drawSum(4, st, pp, limit, 0, s.hooks());
        EXPECT_TRUE(isSum(o.intSosu)) << o.intSosu;
        EXPECT_EQ(o.intSosu % 10, ichi);
        // Only the middle candidate 132 can lead to 139 or 130, so this also shows that the edge
        // candidates were refused.
        EXPECT_EQ(o.intSosu, 130 + ichi);
    }
}

TEST(SumDraw, ModeSixFallbackHasTheParityAndTheRange)
{
    const ParsedPools pp = pools({"98"}); // lends 9: 249 never fits
    SumSettings st;
    st.hyaku6 = 2;
    st.jyu6 = 4;
    st.kigu6 = 0; // odd: 241 or 243
    // The inner loop samples until the composed sum lies in 21..243; with only 98
    // in the pool that never happens, so the stop hook ends it.
    Script s;
    // The script is empty, so each sample is 0.0f and picks 98 again. The stop comes long before
    // the attempt limit of 200000.
    s.stopAfterFresh = 50;
    const DrawOutcome o = drawSum(6, st, pp, 200000, 0, s.hooks());
    EXPECT_TRUE(o.stopped);

    // A pool whose sums fit the digits but never the parity runs into the limit.
    const ParsedPools even = pools({"240", "242"});
    Script f;
    for (int i = 0; i <= 3; ++i)
        f.values << 0.0f;
    f.values << 0.2f << 0.1f; // ones 2 (even, refused), then 1
    const DrawOutcome o2 = drawSum(6, st, even, 3, 0, f.hooks());
    EXPECT_TRUE(o2.fallback);
    EXPECT_EQ(o2.intSosu, 241);
}

TEST(SumDraw, StopHookEndsEveryLoopAtOnce)
{
    const ParsedPools pp = pools({"98"});
    SumSettings st;
    st.hanniMin1 = 200;
    st.hanniMax1 = 210; // no pool sum ever fits: the loop runs until stopped
    Script s;
    s.stopAfterFresh = 10;
    const DrawOutcome o = drawSum(1, st, pp, 200000, 77, s.hooks());
    EXPECT_TRUE(o.stopped);
    // The count is exact: after the stop hook says yes, no further value is taken.
    EXPECT_EQ(s.fresh, 10);
}

// ---- digit statistics ------------------------------------------------------------------

TEST(DigitCounts, EachSumCountsOnceInEveryGroup)
{
    // Digit d is counted at index d - 1 and digit 0 at index 9, so 243 adds to ones[2] and
    // tens[3].
    const DigitCounts c = countDigits({"100", "21", "243", "98"});
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.odd, 2);
    EXPECT_EQ(c.even, 2);
    EXPECT_EQ(c.ones[9], 1); // 100 ends in 0
    EXPECT_EQ(c.ones[0], 1); // 21
    EXPECT_EQ(c.ones[2], 1); // 243
    EXPECT_EQ(c.ones[7], 1); // 98
    EXPECT_EQ(c.tens[9], 1); // 100: tens 0
    EXPECT_EQ(c.tens[1], 1); // 21: tens 2
    EXPECT_EQ(c.tens[3], 1); // 243: tens 4
    EXPECT_EQ(c.tens[8], 1); // 98: tens 9
    // The three size groups do not overlap: 21 and 98, then 100, then 243, which adds up to the
    // four sums given.
    EXPECT_EQ(c.below100, 2);
    EXPECT_EQ(c.hundreds, 1);
    EXPECT_EQ(c.twoHundreds, 1);
}

TEST(DigitCounts, EmptyStoppedAndBrokenColumns)
{
    // An empty column is valid and leaves the counts at zero; it is not treated as a failure.
    const DigitCounts empty = countDigits({});
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.odd + empty.even + empty.below100, 0);

    int calls = 0;
    // The hook says yes on its second call. The row in hand is still counted and "23" is not, so
    // the totals agree with rows.
    const DigitCounts stopped = countDigits({"21", "22", "23"}, [&calls] { return ++calls == 2; });
    EXPECT_EQ(stopped.rows, 2);
    EXPECT_EQ(stopped.odd + stopped.even, 2);

    // One cell that is not a number makes the result not ok, even though "21" before it is valid.
    EXPECT_FALSE(countDigits({"21", "x"}).ok);
}

// ---- table rows -----------------------------------------------------------------------

TEST(TableRows, WeekdayFilterKeepsOrderAndWritesNoTrailingBlanks)
{
    const std::vector<TableRow> rows = {
        {"2037", "25/09/25", "木", "07,13,14,33,39,43", "149", "奇数4偶数2", "午", "先勝", "3", "U3D3", "常"},
        {"2036", "25/09/22", "月", "01,02,03,04,05,06", "21", "奇数3偶数3", "卯", "大安", "29", "U0D6", "N"},
        {"2035", "25/09/18", "木", "10,20,30,40,41,42", "183", "奇数1偶数5", "亥", "赤口", "25", "U6D0", "常"},
    };
    // The weekday is matched against the third cell of a row, index 2.
    const std::vector<TableRow> kept = keepWeekday(rows, QStringLiteral("木"));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0][0], QStringLiteral("2037"));
    EXPECT_EQ(kept[1][0], QStringLiteral("2035"));
    EXPECT_EQ(kept[0][8], QStringLiteral("3")); // one-digit moon age without a blank
    // Comparing the whole row shows that the filter passes all cells on unchanged.
    EXPECT_EQ(kept[1], rows[2]);
    EXPECT_TRUE(keepWeekday(rows, QStringLiteral("土")).empty());
}

TEST(TableRows, CsvTextHasTheHeaderAndNoLineEndAfterTheLastRow)
{
    // Without rows the text still ends in CR LF, the one after the header. With rows, the line end
    // stands only between lines.
    EXPECT_EQ(tableCsvText({}), QString::fromUtf8(kCsvHeader) + QStringLiteral("\r\n"));
    const std::vector<TableRow> rows = {
        {"2", "00/10/12", "木", "01,02,03,04,05,06", "21", "奇数3偶数3", "子", "大安", "15", "U0D6", "N"},
        {"1", "00/10/05", "木", "07,08,09,10,11,12", "57", "奇数3偶数3", "午", "仏滅", "8", "U1D5", "N"},
    };
    const QString t = tableCsvText(rows);
    const QStringList lines = t.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(t.endsWith(QStringLiteral("\r\n")));
    // A row has 11 cells, joined by 10 commas. The cell with the six drawn numbers brings 5 commas
    // of its own and is written without quotes, so each line, the header included, has 16 columns.
    for (const QString& l : lines)
        EXPECT_EQ(l.count(QLatin1Char(',')), 15) << l.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("2,00/10/12,木,01,02,03,04,05,06,21,奇数3偶数3,子,大安,15,U0D6,N"));
}

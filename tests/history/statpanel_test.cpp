/*
 * Checks the statistics panel's formatting and counting, the almanac columns and the next draw's
 * date and labels against fixed expected values. Draw rows go through the counting functions into
 * an optional set of counts, and bunpuSummary turns such counts into a mean text, a threshold and
 * red marks. The almanac readers are tried on single dates, then as whole columns, then day by day
 * against fncKyureki. The next-draw tests pass the current time in, so their results do not depend
 * on the day they run.
 */
#include "history/almanaccolumns.h"
#include "history/drawcalendar.h"
#include "history/kyureki.h"
#include "history/nextdraw.h"
#include "history/statpanel.h"
#include "support/dates.h"

#include <gtest/gtest.h>

using namespace hk;
using hk::test::japanAt;

// Rounding runs from the right, one digit at a time, so a late digit can push up the one before
// it. In 12.1449 the 9 turns the third decimal from 4 to 5, and that 5 lifts the result to 12.15,
// where rounding once would give 12.14. In 12.1439 the third decimal only reaches 4, so it stays
// 12.14. Carries must also cross the decimal point, as in 0.9949 to 1.00, and short inputs are
// padded to two decimals.
TEST(Format2, RoundsDigitByDigitAndCarries)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"13", "13.00"},           {"0.5", "0.50"},          {"12.5", "12.50"},
        {"12.25", "12.25"},        {"12.125", "12.13"},      {"12.124", "12.12"},
        {"12.056", "12.06"},       {"13.953488372093", "13.95"}, {"14.046511627907", "14.05"},
        {"12.1449", "12.15"},      {"12.1439", "12.14"},     {"2.056", "2.06"},
        {"12.996", "13.00"},       {"9.999", "10.00"},       {"2.996", "3.00"},
        {"0.995", "1.00"},         {"99.9951", "100.00"},    {"0.9949", "1.00"}, {"0.9939", "0.99"},
        {"19.9999", "20.00"},      {"5", "5.00"},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(fncFormat2(in), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(StatPanel, HeadersAndCaptions)
{
    // Each layout maps a slot to its own label: layout 0 is slot + 1 in two digits, layout 1 is
    // slot + 5, and layout 2 uses the slot as the even count.
    EXPECT_EQ(statHeader(0, 0), QStringLiteral("01："));
    EXPECT_EQ(statHeader(0, 42), QStringLiteral("43："));
    EXPECT_EQ(statHeader(1, 0), QStringLiteral("5："));
    EXPECT_EQ(statHeader(1, 37), QStringLiteral("42："));
    // Layout 1 has 38 slots, for the sums 5 to 42, so slot 38 is the first without a header and
    // gives an empty text.
    EXPECT_EQ(statHeader(1, 38), QString());
    EXPECT_EQ(statHeader(2, 0), QStringLiteral("奇6偶0："));
    EXPECT_EQ(statHeader(2, 6), QStringLiteral("奇0偶6："));
    EXPECT_EQ(statFrameCaption(0), QStringLiteral("出目の回数と平均"));
    EXPECT_EQ(statFrameCaption(1), QStringLiteral("間隔合計"));
    EXPECT_EQ(statFrameCaption(2), QStringLiteral("奇数偶数割合"));
}

TEST(StatPanel, LayoutCounts)
{
    // A sum is counted in slot sum - 5: the two fives land in slot 0 and 42 lands in slot 37.
    auto c1 = kosuTkCounts(1, {}, {"5", "5", "42"}, 3);
    ASSERT_TRUE(c1);
    EXPECT_EQ((*c1)[0], 2);
    EXPECT_EQ((*c1)[37], 1);
    EXPECT_EQ(std::accumulate(c1->begin(), c1->end(), 0), 3);
    // Text that is no number makes the whole count fail, whereas numbers that fit no slot (4, 43,
    // 12.5) are skipped and the count still succeeds.
    EXPECT_FALSE(kosuTkCounts(1, {}, {"5", "x"}, 2));
    EXPECT_EQ((*kosuTkCounts(1, {}, {"4", "43", "12.5"}, 3)), StatCounts{});

    // Layout 2 reads the first list instead of the second, and the even count picks the slot, so
    // three odd and three even goes to slot 3.
    auto c2 = kosuTkCounts(2, {"奇数3偶数3", "奇数3偶数3", "奇数0偶数6"}, {}, 3);
    ASSERT_TRUE(c2);
    EXPECT_EQ((*c2)[3], 2);
    EXPECT_EQ((*c2)[6], 1);
    EXPECT_EQ(std::accumulate(c2->begin(), c2->end(), 0), 3);
    // No rows is a valid input that gives all zeros, not a failure.
    EXPECT_EQ(*kosuTkCounts(2, {}, {}, 0), StatCounts{});
}

TEST(StatPanel, MeanAndMarking)
{
    // Five rows of two classes, three and two: mean 2.50, threshold 2, both red.
    const auto c = bunpuCounts(2, {}, {"奇数3偶数3", "奇数3偶数3", "奇数3偶数3", "奇数1偶数5", "奇数1偶数5"}, {});
    ASSERT_TRUE(c);
    const BunpuSummary s = bunpuSummary(2, *c);
    EXPECT_EQ(s.meanText, QStringLiteral("2.50"));
    EXPECT_EQ(s.threshold, 2);
    EXPECT_TRUE(s.red[3]);
    EXPECT_TRUE(s.red[1]);
    EXPECT_FALSE(s.red[0]);

    // 100 draws with every number: mean 600/43 shown as 13.95, threshold 13.
    StatCounts counts{};
    counts.fill(14);
    counts[0] = 13;
    counts[1] = 12;
    counts[2] = 15;
    const BunpuSummary s0 = bunpuSummary(0, counts);
    EXPECT_EQ(s0.meanText, QStringLiteral("13.95"));
    // The threshold is the mean cut to a whole number, not rounded: 13.95 gives 13. A count equal
    // to the threshold is marked, so 13 is red and 12 is not.
    EXPECT_EQ(s0.threshold, 13);
    EXPECT_TRUE(s0.red[0]);
    EXPECT_FALSE(s0.red[1]);

    // A number never drawn shows 0 and does not lower the mean.
    StatCounts some{};
    some[0] = 3;
    some[1] = 1;
    const BunpuSummary s1 = bunpuSummary(0, some);
    // Only the two classes that occur are divided by: (3 + 1) / 2 = 2.00, not 4 / 43.
    EXPECT_EQ(s1.meanText, QStringLiteral("2.00"));
    EXPECT_TRUE(s1.red[0]);
    EXPECT_FALSE(s1.red[1]);
    EXPECT_FALSE(s1.red[2]);

    // No counts at all: 0.00 and nothing marked.
    const BunpuSummary none = bunpuSummary(1, StatCounts{});
    EXPECT_EQ(none.meanText, QStringLiteral("0.00"));
    // With a threshold of 0, a bare "count >= threshold" test would mark every empty class, so
    // zero counts have to be left out of the marking.
    EXPECT_EQ(std::count(none.red.begin(), none.red.end(), true), 0);

    // Number counts: a row counts each number once.
    const auto n = bunpuCounts(0, {"07,13,14,33,39,43", "01,02,03,04,05,07"}, {}, {});
    EXPECT_EQ((*n)[6], 2);
    EXPECT_EQ((*n)[42], 1);
    EXPECT_EQ((*n)[7], 0);
}

TEST(AlmanacColumns, RowsAndFailures)
{
    EXPECT_EQ(rokuyoOfDate(QStringLiteral("00/10/05")), QStringLiteral("仏滅"));
    EXPECT_EQ(moonAgeOfDate(QStringLiteral("00/10/05")), 7);
    EXPECT_EQ(rokuyoOfDate(QStringLiteral("24/02/10")), QStringLiteral("先勝"));
    // The moon age is the lunar day less one, so 0 is a real answer for the first day of a lunar
    // month and does not signal a failure.
    EXPECT_EQ(moonAgeOfDate(QStringLiteral(" 24/02/10")), 0);
    EXPECT_EQ(rokuyoOfDate(QStringLiteral(" 26/12/10")), QStringLiteral("赤口"));

    const QStringList dates = {"50/01/06", "49/12/30", "24/02/10"};
    const RokuyoColumn r = rokuyoColumn(dates, 3);
    EXPECT_TRUE(r.failed);
    // One unreadable date empties the whole rokuyō column, while the moon age column keeps one
    // entry per row and puts "0" where it has no value. The last "0" below is a genuine age, so
    // only the failed flag tells the two apart.
    EXPECT_TRUE(r.items.isEmpty());
    const MoonAgeColumn m = moonAgeColumn(dates, 3);
    EXPECT_TRUE(m.failed);
    EXPECT_EQ(m.items, QStringList({"0", "5", "0"}));

    // The row count limits what is read: the third text is no date, yet it does no harm because
    // only two rows are asked for.
    const RokuyoColumn ok = rokuyoColumn({"00/10/05", "24/02/10", "unused"}, 2);
    EXPECT_FALSE(ok.failed);
    EXPECT_EQ(ok.items, QStringList({"仏滅", "先勝"}));
    EXPECT_TRUE(rokuyoColumn({}, 0).items.isEmpty());
    // Fewer dates than rows: a missing date is no date.
    EXPECT_TRUE(rokuyoColumn({"24/02/10"}, 2).failed);
}

// The columns read each shown date once; what they give is the lunar date's text
// form read back, for every day the draws can fall on and the days around the table.
TEST(AlmanacColumns, AgreeWithTheLunarDateText)
{
    for (QDate d(2000, 1, 25); d <= QDate(2050, 1, 10); d = d.addDays(1)) {
        const QString shown = QLatin1Char(' ') + dateYYMMDD(d);
        QString text;
        int16_t uru = 0, rokuyo = -1;
        const bool ok = fncKyureki(dateYYYYMMDD(d), text, uru, rokuyo, 1);
        const auto name = rokuyoOfDate(shown);
        const auto age = moonAgeOfDate(shown);
        // The readers must lack a value on exactly the days fncKyureki rejects. The check also
        // guards the dereferences below.
        ASSERT_EQ(name.has_value(), ok) << qPrintable(shown);
        ASSERT_EQ(age.has_value(), ok) << qPrintable(shown);
        if (!ok)
            continue;
        ASSERT_EQ(*name, fncRokuyo(rokuyo)) << qPrintable(shown);
        // The lunar day is whatever follows the last slash of the text; day 8, for example, means
        // a moon age of 7.
        ASSERT_EQ(int(*age), text.mid(text.lastIndexOf(QLatin1Char('/')) + 1).toInt() - 1) << qPrintable(shown);
    }
    // A text whose whole is no date but whose first ten characters are: the moon age
    // reads the field, the rokuyō the whole.
    EXPECT_EQ(moonAgeOfDate(QStringLiteral("2024/02/100")), 0);
    EXPECT_FALSE(rokuyoOfDate(QStringLiteral("2024/02/100")).has_value());
}

TEST(NextDraw, DateByWeekdayAndTime)
{
    struct Case {
        QDateTime now;
        // The flag goes in as night and may come back changed, so each case lists both values.
        // When set, it moves on from a draw day's own date at 18:30; when clear, that date still
        // stands at 18:30, and the day after keeps it through 13:05.
        uint8_t night;
        QDate next;
        uint8_t nightAfter;
    };
    // The times sit on both sides of each switch, 18:29 and 18:30, then 13:05 and 13:06. The last
    // case shows that "yesterday's draw" is not plain subtraction: on Friday 2025/01/03 the
    // Thursday had no draw, so the answer goes back to 2024/12/30.
    const Case cases[] = {
        {japanAt(2025, 9, 22, 18, 29), 1, QDate(2025, 9, 22), 1}, // Monday
        {japanAt(2025, 9, 22, 18, 30), 0, QDate(2025, 9, 22), 0},
        {japanAt(2025, 9, 22, 18, 30), 1, QDate(2025, 9, 25), 1},
        {japanAt(2025, 9, 23, 13, 5), 0, QDate(2025, 9, 22), 0},  // Tuesday: yesterday's draw
        {japanAt(2025, 9, 23, 13, 6), 0, QDate(2025, 9, 25), 0},
        {japanAt(2025, 9, 23, 9, 0), 1, QDate(2025, 9, 25), 1},
        {japanAt(2025, 9, 24, 9, 0), 1, QDate(2025, 9, 25), 0},   // Wednesday clears the flag
        {japanAt(2025, 9, 25, 18, 30), 1, QDate(2025, 9, 29), 1}, // Thursday
        {japanAt(2025, 9, 26, 13, 5), 0, QDate(2025, 9, 25), 0},  // Friday
        {japanAt(2025, 9, 26, 13, 6), 0, QDate(2025, 9, 29), 0},
        {japanAt(2025, 9, 27, 9, 0), 1, QDate(2025, 9, 29), 0},
        {japanAt(2025, 9, 28, 9, 0), 1, QDate(2025, 9, 29), 0},
        {japanAt(2024, 12, 30, 20, 0), 1, QDate(2025, 1, 6), 1},  // skip moves 2025/01/02
        {japanAt(2025, 1, 7, 13, 5), 0, QDate(2025, 1, 6), 0},
        {japanAt(2025, 1, 3, 13, 5), 0, QDate(2024, 12, 30), 0},  // Friday in the break
    };
    for (const Case& c : cases) {
        // nextDrawDate writes to its second argument, so it gets a copy and the table stays
        // constant.
        uint8_t night = c.night;
        EXPECT_EQ(nextDrawDate(c.now, night), c.next) << c.now.toString().toStdString();
        EXPECT_EQ(night, c.nightAfter) << c.now.toString().toStdString();
    }
}

TEST(NextDraw, LabelsAndDaySign)
{
    EXPECT_EQ(nextDaySign(QStringLiteral("子"), 3), QStringLiteral("卯"));
    // The twelve signs wrap around: 亥 is index 11, and 11 + 11 = 22 leaves 10, which is 戌.
    EXPECT_EQ(nextDaySign(QStringLiteral("亥"), 11), QStringLiteral("戌"));
    EXPECT_FALSE(nextDaySign(QStringLiteral("子"), 14));
    EXPECT_FALSE(nextDaySign(QStringLiteral("子"), 1));

    // Latest draw Monday 2024/12/30, next Monday 2025/01/06: distance 7.
    NextDrawLabels l = prcNextYotei(QStringLiteral(" 1959"), QStringLiteral(" 24/12/30"),
                                    QLatin1Char(' ') + QStringLiteral("子"), japanAt(2024, 12, 30, 20, 0), 1);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(*l.number, QStringLiteral(" 1960"));
    EXPECT_EQ(*l.date, QStringLiteral(" 25/01/06"));
    EXPECT_EQ(*l.weekday, QStringLiteral(" 月"));
    EXPECT_EQ(*l.sign, QStringLiteral(" 未"));

    // Thursday 2029/12/27 to Monday 2030/01/07: distance 11.
    l = prcNextYotei(QStringLiteral(" 1151"), QStringLiteral(" 29/12/27"), QStringLiteral(" 子"),
                     japanAt(2029, 12, 29, 9, 0), 0);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(*l.number, QStringLiteral(" 1152"));
    EXPECT_EQ(*l.date, QStringLiteral(" 30/01/07"));

    // A distance of 14 is an error; the labels before the sign are written.
    l = prcNextYotei(QStringLiteral(" 10"), QStringLiteral(" 25/09/11"), QStringLiteral(" 子"),
                     japanAt(2025, 9, 24, 9, 0), 0);
    EXPECT_FALSE(l.ok);
    EXPECT_TRUE(l.date.has_value());
    EXPECT_FALSE(l.sign.has_value());
}

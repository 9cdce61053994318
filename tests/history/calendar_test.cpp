/*
 * Checks the calendar side of the draw history: date texts, the year-end break, the count of
 * published draws, the lunar table and the twelve day signs. Expected values are written out by
 * hand, and two references stand beside the code under test: a regular expression for reading
 * dates and a list of lunar month starts. The table is compared row by row and then again through
 * fncKyureki, so a wrong row can be told from a wrong search. Loops that can be stopped get a
 * LoopCtl pointing at flags and a pump. No test relies on another having run first.
 */
#include "history/drawcalendar.h"
#include "history/kyureki.h"
#include "support/dates.h"

#include <QRegularExpression>
#include <QSet>
#include <random>
#include <vector>
#include <gtest/gtest.h>

using namespace hk;
using hk::test::japanAt;

namespace {

// One lunar lookup's return value and outputs together. The leap flag is 0 or -1 and the rokuyō
// index 0 to 5, so a 99 still standing after the call proves that the lookup did not write the
// field.
struct Kyu {
    bool ok = false;
    QString text;
    int16_t uru = 99, rokuyo = 99;
};

// Runs fncKyureki on a fresh Kyu, so nothing is carried over from an earlier date. With mark 1 a
// leap month is written with 閏 in the text, with 0 it is left out; the leap flag in uru is what
// tells the month apart in both cases.
Kyu kyu(const QString& date, int16_t mark = 1)
{
    Kyu k;
    k.ok = fncKyureki(date, k.text, k.uru, k.rokuyo, mark);
    return k;
}

} // namespace

TEST(DrawCalendar, DateTexts)
{
    EXPECT_EQ(parseDateText(QStringLiteral("24/02/10")), QDate(2024, 2, 10));
    EXPECT_EQ(parseDateText(QStringLiteral("2024/2/10")), QDate(2024, 2, 10));
    EXPECT_EQ(parseDateText(QStringLiteral(" 00/10/05 ")), QDate(2000, 10, 5));
    // The shape of this text is right, but February 2024 has 29 days. A reader that only checked
    // the digits and slashes would let it through.
    EXPECT_FALSE(parseDateText(QStringLiteral("24/02/30")).isValid());
    EXPECT_FALSE(parseDateText(QStringLiteral("abc")).isValid());
    EXPECT_EQ(dateYYMMDD(QDate(2025, 1, 6)), QStringLiteral("25/01/06"));
    EXPECT_EQ(dateYYYYMMDD(QDate(2025, 1, 6)), QStringLiteral("2025/01/06"));
}

// The date reader against the plain expression the screens have always read
// dates by: random texts of digits, separators, blanks and other digits (full-
// width, Arabic-Indic), and every day of the lunar table's range written both ways.
TEST(DrawCalendar, DateReaderAgreesWithTheExpression)
{
    // Without the Unicode option, \d in QRegularExpression matches ASCII digits only, so
    // full-width and Arabic-Indic digits must be refused. The year has exactly two or four digits,
    // and the two separators need not be the same: 2024/2-10 is accepted.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{2}|\d{4})[/-](\d{1,2})[/-](\d{1,2})\s*$)"));
    auto reference = [&](const QString& text) {
        const auto m = re.match(text);
        if (!m.hasMatch())
            return QDate();
        int y = m.captured(1).toInt();
        // The number of digits decides the century, not the value: "05" becomes 2005, while "0005"
        // stays year 5.
        if (m.capturedLength(1) == 2)
            y += 2000;
        return QDate(y, m.captured(2).toInt(), m.captured(3).toInt());
    };
    // Separators, blanks and some digits occur more than once, which raises the share of texts
    // that come close to a date.
    const QString alphabet = QStringLiteral("0123456789//--  \t１٣x0120");
    // A fixed seed gives the same 20000 texts on each run, so a failing text can be reproduced.
    // The raw generator output is used with a remainder because the standard library's
    // distributions may differ between platforms.
    std::mt19937 rng(20251);
    for (int n = 0; n < 20000; ++n) {
        QString text;
        // Lengths run from 0 to 12: the empty text is included, and a full ten-character date
        // still has room for two blanks.
        const int len = int(rng() % 13);
        for (int i = 0; i < len; ++i)
            text += alphabet.at(int(rng() % alphabet.size()));
        // Two invalid QDate values compare equal, so a text refused by both sides counts as
        // agreement.
        ASSERT_EQ(parseDateText(text), reference(text)) << text.toStdString();
    }
    // Shapes that random texts seldom hit: a year too long for a 32-bit integer, a three-digit
    // day, missing fields, a separator too many at either end, and years of one, three or five
    // digits too few or too many.
    for (const char* text : {"99999999999/1/1", "2024/02/010", "2024//10", "24/2/", "/24/2/10", "0005/01/01",
                             "24-2-10", "2024/2/10/", "12345/1/1", "024/1/1", ""}) {
        const QString t = QString::fromUtf8(text);
        EXPECT_EQ(parseDateText(t), reference(t)) << text;
    }
    for (QDate d(2000, 1, 1); d <= QDate(2050, 1, 1); d = d.addDays(1)) {
        // The remainder needs the zero padding: 2005 % 100 is 5 and must be written "05", or the
        // reader would refuse the one-digit year.
        const QString yy = QStringLiteral("%1/%2/%3")
                               .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                               .arg(d.month(), 2, 10, QLatin1Char('0'))
                               .arg(d.day(), 2, 10, QLatin1Char('0'));
        // Dropping the first two characters leaves the slash, month and day: "05/03/09" becomes
        // "/03/09" and then "2005/03/09".
        const QString yyyy = QString::number(d.year()) + yy.mid(2);
        ASSERT_EQ(dateYYMMDD(d), yy);
        ASSERT_EQ(dateYYYYMMDD(d), yyyy);
        ASSERT_EQ(parseDateText(yy), d);
        ASSERT_EQ(parseDateText(yyyy), d);
    }
}

TEST(DrawCalendar, YearEndSkip)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Draws fall on Mondays and Thursdays. From Tuesday 2024/12/31 the next one would be Thursday
    // 01/02, which the break swallows, so Monday 01/06 is the answer. A date outside the break
    // comes back as it is even when no draw falls on it, such as Saturday 2025/01/04, and a text
    // that is no date comes back unchanged.
    const Case cases[] = {
        {"24/12/30", "24/12/30"},        // Monday, no break: its own text back
        {"2024/12/31", "2025/01/06"},    // 01/02 is a Thursday inside the break
        {"2019/12/31", "2020/01/09"},    // the 2020 extra break dates
        {"2020/01/02", "2020/01/09"},
        {"2026/12/31", "2027/01/04"},
        {"2025/01/04", "2025/01/04"},    // the extra dates hold for 2020 only
        {"2020/01/07", "2020/01/07"},
        {"not a date", "not a date"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fncNenmatsuSkip(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DrawCalendar, YearEndSkipStopsOnTheFlags)
{
    // The end flag is up before the call, so the search must leave before its first step. The same
    // date moves on to 2025/01/06 when nothing stops it.
    uint8_t end = 1;
    LoopCtl ctl{nullptr, &end, nullptr};
    EXPECT_EQ(fncNenmatsuSkip(QDate(2024, 12, 31), ctl), QDate(2024, 12, 31));
}

TEST(DrawCalendar, PublishedDrawCount)
{
    struct Case {
        QDateTime now;
        int count;
    };
    // A draw counts as published at 13:06 on the following day: Monday 2017-02-27 is still missing
    // on Tuesday at 13:05 and raises the count to 1152 a minute later. The year end differs. The
    // draw of Monday 2024-12-30 is not counted during the whole of December 31, even at 23:59, and
    // appears on January 1.
    const Case cases[] = {
        {japanAt(2017, 2, 25), 1151},          {japanAt(2017, 2, 26), 1151},
        {japanAt(2017, 2, 27, 23, 59), 1151},  {japanAt(2017, 2, 28, 13, 5), 1151},
        {japanAt(2017, 2, 28, 13, 6), 1152},   {japanAt(2017, 3, 1, 0, 0), 1152},
        {QDateTime(QDate(2017, 2, 28), QTime(13, 5, 59)), 1151}, // the minute counts, not the seconds
        {japanAt(2024, 12, 31, 0, 0), 1960},   {japanAt(2024, 12, 31, 23, 59), 1960},
        {japanAt(2025, 1, 1), 1961},           {japanAt(2025, 1, 7, 13, 5), 1961},
        {japanAt(2025, 1, 7, 13, 6), 1962},
        // The real history: draw 2037 on Thursday 2025-09-25.
        {japanAt(2025, 9, 26, 13, 5), 2036},   {japanAt(2025, 9, 26, 13, 6), 2037},
        {japanAt(2025, 9, 29, 13, 6), 2037},   {japanAt(2025, 9, 30, 13, 6), 2038},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prcKaisuCalc(c.now), c.count) << c.now.toString().toStdString();
    // Friday 2019-01-04 follows a break date: no step at 13:06.
    EXPECT_EQ(prcKaisuCalc(japanAt(2019, 1, 4, 13, 5)), prcKaisuCalc(japanAt(2019, 1, 4, 13, 6)));
}

TEST(DrawCalendar, PublishedDrawCountStopsOnTheFlags)
{
    uint8_t err = 0;
    int pumps = 0;
    // Stands in for the event loop and raises the error flag from inside the running count, the
    // way a handler could during a long loop. Its two pointers have no initial value and must be
    // set before the first doEvents call.
    struct P : IPump {
        int* n;
        uint8_t* err;
        void doEvents() override
        {
            // The increment applies to the counter behind the pointer, not to the pointer itself.
            // The flag goes up in the tenth call.
            if (++*n == 10)
                *err = 1;
        }
    } pump;
    pump.n = &pumps;
    pump.err = &err;
    LoopCtl ctl{&pump, nullptr, &err};
    const int c = prcKaisuCalc(japanAt(2025, 9, 26, 13, 6), ctl);
    // The walk starts from 1151, the lowest count in the cases above, and may gain at most one
    // draw per pump call. Ten calls therefore allow 1161 at the most, far below the 2037 that the
    // same time gives when nothing interrupts.
    EXPECT_LE(c, 1151 + 10);
    EXPECT_GE(c, 1151);
}

TEST(LunarTable, TranscribedCompletely)
{
    const auto& t = kyurekiTable();
    // Fifty lunar years from 2000 to 2049 give 600 ordinary months, and the 18 leap months listed
    // below bring the table to 618 rows.
    ASSERT_EQ(t.size(), 618);
    EXPECT_EQ(t.first().start, 20000205);
    EXPECT_EQ(t.last().start, 20491225);
    EXPECT_EQ(t.last().month, 12);
    QStringList leaps;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Looking back at the previous row needs an index above 0, which holds because the table
        // opens with the ordinary first month of 2000.
        if (t[i].uru != 0) {
            leaps << QStringLiteral("%1/%2").arg(t[i].year).arg(t[i].month);
            // A leap month repeats the month before it.
            EXPECT_EQ(t[i - 1].month, t[i].month);
            EXPECT_EQ(t[i - 1].uru, 0);
        }
        // A month's length comes from the start of the next row, so the last row has none to
        // check.
        if (i + 1 < t.size()) {
            // Starts are packed as year, month and day in one number: 20000205 / 10000 is 2000,
            // 20000205 / 100 % 100 is 2, and 20000205 % 100 is 5.
            const auto a = QDate(t[i].start / 10000, t[i].start / 100 % 100, t[i].start % 100);
            const auto b = QDate(t[i + 1].start / 10000, t[i + 1].start / 100 % 100, t[i + 1].start % 100);
            const auto len = a.daysTo(b);
            EXPECT_TRUE(len == 29 || len == 30) << t[i].start;
        }
    }
    EXPECT_EQ(leaps, QStringList({"2001/4", "2004/2", "2006/7", "2009/5", "2012/3", "2014/9", "2017/5", "2020/4",
                                  "2023/2", "2025/6", "2028/5", "2031/3", "2033/11", "2036/6", "2039/5", "2042/2",
                                  "2044/7", "2047/5"}));
    // Year lengths that tell a wrong row: 2028 has 383 days, 2006 has 385.
    auto yearStart = [&](int y) {
        // Finds the row of month 1 in the given lunar year. A missing year yields an invalid date,
        // for which daysTo returns 0, so the length checks below fail instead of passing by
        // chance.
        for (const auto& m : t)
            if (m.year == y && m.month == 1)
                return QDate(m.start / 10000, m.start / 100 % 100, m.start % 100);
        return QDate();
    };
    // Thirteen months of 29 days make 377, so 383 needs six months of 30 days and 385 needs eight.
    // A start that is off by one day can keep every month at 29 or 30 days, which the loop above
    // accepts; at a year's edge it changes these sums.
    EXPECT_EQ(yearStart(2028).daysTo(yearStart(2029)), 383);
    EXPECT_EQ(yearStart(2006).daysTo(yearStart(2007)), 385);
}

namespace {

// Every lunar month's first day, year by year, as the almanac lists them: the month
// the leap month repeats, then the first days in order (a leap month directly after
// the month it repeats). Lunar 2049 ends with its twelfth month, open to the end.
struct LunarYearStarts {
    int year;
    // Zero means no leap month. Otherwise the value is also the zero-based position of the leap
    // month in starts, because that month follows the one whose number it repeats.
    int leap;
    // Twelve entries in an ordinary year and thirteen in a leap year, packed as YYYYMMDD. The last
    // ones may already lie in the next solar year.
    std::vector<int32_t> starts;
};
// In the 2033 row, position 10 (20331122) is month 11, position 11 (20331222) is the leap month
// 11, and position 12 (20340120) is month 12. Inserting or dropping one entry shifts the months
// behind it, so leap and starts have to be changed together.
const LunarYearStarts kLunarYears[] = {
    {2000, 0, {20000205, 20000306, 20000405, 20000504, 20000602, 20000702, 20000731, 20000829, 20000928, 20001027, 20001126, 20001226}},
    {2001, 4, {20010124, 20010223, 20010325, 20010424, 20010523, 20010621, 20010721, 20010819, 20010917, 20011017, 20011115, 20011215, 20020113}},
    {2002, 0, {20020212, 20020314, 20020413, 20020512, 20020611, 20020710, 20020809, 20020907, 20021006, 20021105, 20021204, 20030103}},
    {2003, 0, {20030201, 20030303, 20030402, 20030501, 20030531, 20030630, 20030729, 20030828, 20030926, 20031025, 20031124, 20031223}},
    {2004, 2, {20040122, 20040220, 20040321, 20040419, 20040519, 20040618, 20040717, 20040816, 20040914, 20041014, 20041112, 20041212, 20050110}},
    {2005, 0, {20050209, 20050310, 20050409, 20050508, 20050607, 20050706, 20050805, 20050904, 20051003, 20051102, 20051202, 20051231}},
    {2006, 7, {20060129, 20060228, 20060329, 20060428, 20060527, 20060626, 20060725, 20060824, 20060922, 20061022, 20061121, 20061220, 20070119}},
    {2007, 0, {20070218, 20070319, 20070417, 20070517, 20070615, 20070714, 20070813, 20070911, 20071011, 20071110, 20071210, 20080108}},
    {2008, 0, {20080207, 20080308, 20080406, 20080505, 20080604, 20080703, 20080801, 20080831, 20080929, 20081029, 20081128, 20081227}},
    {2009, 5, {20090126, 20090225, 20090327, 20090425, 20090524, 20090623, 20090722, 20090820, 20090919, 20091018, 20091117, 20091216, 20100115}},
    {2010, 0, {20100214, 20100316, 20100414, 20100514, 20100612, 20100712, 20100810, 20100908, 20101008, 20101106, 20101206, 20110104}},
    {2011, 0, {20110203, 20110305, 20110403, 20110503, 20110602, 20110701, 20110731, 20110829, 20110927, 20111027, 20111125, 20111225}},
    {2012, 3, {20120123, 20120222, 20120322, 20120421, 20120521, 20120620, 20120719, 20120818, 20120916, 20121015, 20121114, 20121213, 20130112}},
    {2013, 0, {20130210, 20130312, 20130410, 20130510, 20130609, 20130708, 20130807, 20130905, 20131005, 20131103, 20131203, 20140101}},
    {2014, 9, {20140131, 20140301, 20140331, 20140429, 20140529, 20140627, 20140727, 20140825, 20140924, 20141024, 20141122, 20141222, 20150120}},
    {2015, 0, {20150219, 20150320, 20150419, 20150518, 20150616, 20150716, 20150814, 20150913, 20151013, 20151112, 20151211, 20160110}},
    {2016, 0, {20160208, 20160309, 20160407, 20160507, 20160605, 20160704, 20160803, 20160901, 20161001, 20161031, 20161129, 20161229}},
    {2017, 5, {20170128, 20170226, 20170328, 20170426, 20170526, 20170624, 20170723, 20170822, 20170920, 20171020, 20171118, 20171218, 20180117}},
    {2018, 0, {20180216, 20180317, 20180416, 20180515, 20180614, 20180713, 20180811, 20180910, 20181009, 20181108, 20181207, 20190106}},
    {2019, 0, {20190205, 20190307, 20190405, 20190505, 20190603, 20190703, 20190801, 20190830, 20190929, 20191028, 20191127, 20191226}},
    {2020, 4, {20200125, 20200224, 20200324, 20200423, 20200523, 20200621, 20200721, 20200819, 20200917, 20201017, 20201115, 20201215, 20210113}},
    {2021, 0, {20210212, 20210313, 20210412, 20210512, 20210610, 20210710, 20210808, 20210907, 20211006, 20211105, 20211204, 20220103}},
    {2022, 0, {20220201, 20220303, 20220401, 20220501, 20220530, 20220629, 20220729, 20220827, 20220926, 20221025, 20221124, 20221223}},
    {2023, 2, {20230122, 20230220, 20230322, 20230420, 20230520, 20230618, 20230718, 20230816, 20230915, 20231015, 20231113, 20231213, 20240111}},
    {2024, 0, {20240210, 20240310, 20240409, 20240508, 20240606, 20240706, 20240804, 20240903, 20241003, 20241101, 20241201, 20241231}},
    {2025, 6, {20250129, 20250228, 20250329, 20250428, 20250527, 20250625, 20250725, 20250823, 20250922, 20251021, 20251120, 20251220, 20260119}},
    {2026, 0, {20260217, 20260319, 20260417, 20260517, 20260615, 20260714, 20260813, 20260911, 20261011, 20261109, 20261209, 20270108}},
    {2027, 0, {20270207, 20270308, 20270407, 20270506, 20270605, 20270704, 20270802, 20270901, 20270930, 20271029, 20271128, 20271228}},
    {2028, 5, {20280127, 20280225, 20280326, 20280425, 20280524, 20280623, 20280722, 20280820, 20280919, 20281018, 20281116, 20281216, 20290115}},
    {2029, 0, {20290213, 20290315, 20290414, 20290513, 20290612, 20290712, 20290810, 20290908, 20291008, 20291106, 20291205, 20300104}},
    {2030, 0, {20300203, 20300304, 20300403, 20300502, 20300601, 20300701, 20300730, 20300829, 20300927, 20301027, 20301125, 20301225}},
    {2031, 3, {20310123, 20310222, 20310323, 20310422, 20310521, 20310620, 20310719, 20310818, 20310917, 20311016, 20311115, 20311214, 20320113}},
    {2032, 0, {20320211, 20320312, 20320410, 20320509, 20320608, 20320707, 20320806, 20320905, 20321004, 20321103, 20321203, 20330101}},
    {2033, 11, {20330131, 20330301, 20330331, 20330429, 20330528, 20330627, 20330726, 20330825, 20330923, 20331023, 20331122, 20331222, 20340120}},
    {2034, 0, {20340219, 20340320, 20340419, 20340518, 20340616, 20340716, 20340814, 20340913, 20341012, 20341111, 20341211, 20350110}},
    {2035, 0, {20350208, 20350310, 20350408, 20350508, 20350606, 20350705, 20350804, 20350902, 20351001, 20351031, 20351130, 20351229}},
    {2036, 6, {20360128, 20360227, 20360328, 20360426, 20360526, 20360624, 20360723, 20360822, 20360920, 20361019, 20361118, 20361218, 20370116}},
    {2037, 0, {20370215, 20370317, 20370416, 20370515, 20370614, 20370713, 20370811, 20370910, 20371009, 20371107, 20371207, 20380105}},
    {2038, 0, {20380204, 20380306, 20380405, 20380504, 20380603, 20380702, 20380801, 20380830, 20380929, 20381028, 20381126, 20381226}},
    {2039, 5, {20390124, 20390223, 20390325, 20390423, 20390523, 20390622, 20390721, 20390820, 20390918, 20391018, 20391116, 20391216, 20400114}},
    {2040, 0, {20400212, 20400313, 20400411, 20400511, 20400610, 20400709, 20400808, 20400907, 20401006, 20401105, 20401204, 20410103}},
    {2041, 0, {20410201, 20410303, 20410401, 20410430, 20410530, 20410628, 20410728, 20410827, 20410925, 20411025, 20411124, 20411223}},
    {2042, 2, {20420122, 20420220, 20420322, 20420420, 20420519, 20420618, 20420717, 20420816, 20420914, 20421014, 20421113, 20421212, 20430111}},
    {2043, 0, {20430210, 20430311, 20430410, 20430509, 20430607, 20430707, 20430805, 20430903, 20431003, 20431102, 20431201, 20431231}},
    {2044, 7, {20440130, 20440229, 20440329, 20440428, 20440527, 20440625, 20440725, 20440823, 20440921, 20441021, 20441119, 20441219, 20450118}},
    {2045, 0, {20450217, 20450319, 20450417, 20450517, 20450615, 20450714, 20450813, 20450911, 20451010, 20451109, 20451208, 20460107}},
    {2046, 0, {20460206, 20460308, 20460406, 20460506, 20460605, 20460704, 20460802, 20460901, 20460930, 20461029, 20461128, 20461227}},
    {2047, 5, {20470126, 20470225, 20470326, 20470425, 20470525, 20470623, 20470723, 20470821, 20470920, 20471019, 20471117, 20471217, 20480115}},
    {2048, 0, {20480214, 20480314, 20480413, 20480513, 20480611, 20480711, 20480810, 20480908, 20481008, 20481106, 20481206, 20490104}},
    {2049, 0, {20490202, 20490304, 20490402, 20490502, 20490531, 20490630, 20490730, 20490828, 20490927, 20491027, 20491125, 20491225}},
};

} // namespace

TEST(LunarTable, EveryMonthStartsOnItsAlmanacDay)
{
    const auto& t = kyurekiTable();
    // Runs on through the whole table while k restarts with each year. Both advance together, so a
    // year with an entry too many or too few puts the later years out of step as well.
    qsizetype i = 0;
    for (const LunarYearStarts& y : kLunarYears) {
        int month = 0;
        for (size_t k = 0; k < y.starts.size(); ++k, ++i) {
            // The test for 0 is needed: in a year without a leap month, k == 0 would otherwise
            // equal leap and mark the first month as a leap month.
            const bool leapMonth = y.leap != 0 && int(k) == y.leap;
            // A leap month keeps the number of the month before it. For 2001 the count goes 1, 2,
            // 3, 4, 4, 5 and still ends at 12 after thirteen entries.
            if (!leapMonth)
                ++month;
            ASSERT_LT(i, t.size());
            // The number in this message is the zero-based position in the year, not the lunar
            // month.
            const QString at = QStringLiteral("%1 month %2").arg(y.year).arg(k);
            EXPECT_EQ(t[i].year, y.year) << at.toStdString();
            EXPECT_EQ(t[i].month, month) << at.toStdString();
            EXPECT_EQ(t[i].start, y.starts[k]) << at.toStdString();
            EXPECT_EQ(t[i].uru, leapMonth ? -1 : 0) << at.toStdString();
        }
        EXPECT_EQ(month, 12) << y.year;
    }
    // Catches rows left over behind the last listed month, which the loop itself would not see.
    EXPECT_EQ(i, t.size());

    // And through the lookup: the first and the last day of every month.
    for (qsizetype k = 0; k < t.size(); ++k) {
        const QDate first(t[k].start / 10000, t[k].start / 100 % 100, t[k].start % 100);
        // A month ends on the day before the next one starts. The last row has no successor, so it
        // is cut at 2049-12-31, its seventh day, where the lookup's range ends.
        const QDate last = k + 1 < t.size()
            ? QDate(t[k + 1].start / 10000, t[k + 1].start / 100 % 100, t[k + 1].start % 100).addDays(-1)
            : QDate(2049, 12, 31);
        for (const QDate& d : {first, last}) {
            QString text;
            // Both start values lie outside what a lookup can return, so an output that was not
            // written fails the comparison below.
            int16_t uru = 1, rokuyo = -1;
            ASSERT_TRUE(fncKyureki(dateYYYYMMDD(d), text, uru, rokuyo, 1)) << t[k].start;
            // The first day is day 1, while daysTo counts from 0.
            const int day = int(first.daysTo(d)) + 1;
            // The month is padded to two digits and the day is not: the first day of the range
            // reads 2000/01/1.
            EXPECT_EQ(text, QStringLiteral("%1/%2%3/%4")
                                .arg(t[k].year)
                                .arg(t[k].uru ? QStringLiteral("閏") : QString())
                                .arg(t[k].month, 2, 10, QLatin1Char('0'))
                                .arg(day))
                << dateYYYYMMDD(d).toStdString();
            EXPECT_EQ(uru, t[k].uru);
            EXPECT_EQ(rokuyo, (t[k].month + day) % 6);
        }
    }
}

TEST(LunarTable, BlockLookupsTakeOnlyTheirOwnMonths)
{
    // The sevens and the five are marks for values that have not been written. The same variables
    // pass through the three calls below, so each call starts with what the one before it left.
    int16_t y = 7, m = 7, uru = 5;
    int32_t start = 7;
    // A date before the block: only the leap flag changes.
    EXPECT_TRUE(fncKyurekiTbl2025(20200301, y, m, start, uru));
    // The flag goes from 5 to 0 although no month matched, while the year and the start keep their
    // marks. Whatever an earlier block had found would keep its date but lose its leap flag.
    EXPECT_EQ(uru, 0);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(start, 7);
    // A date after the block: its last month.
    fncKyurekiTbl2000(20100101, y, m, start, uru);
    // The block has no upper limit of its own: a date five years past its last month still gets
    // that month, which began on 2005-01-10. A caller has to choose the right block first.
    EXPECT_EQ(y, 2004);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(start, 20050110);
    // 2033-12-22 is the first day of the leap month, so the month stays 11 and only the flag sets
    // it apart from the ordinary eleventh month.
    fncKyurekiTbl2030(20331222, y, m, start, uru);
    EXPECT_EQ(m, 11);
    EXPECT_EQ(uru, -1);
}

TEST(LunarCalendar, EveryExample)
{
    struct Case {
        const char* date;
        bool ok;
        const char* text; // with the leap mark
        // uru is -1 in a leap month and 0 otherwise, rokuyo is (month + day) % 6, and age is the
        // lunar day minus 1. For 2033/閏11/29 that gives (11 + 29) % 6 = 4 and age 28.
        int uru, rokuyo, age;
    };
    // Pairs of neighbouring days lie on both sides of an edge: the start and end of the range, two
    // new years, and the change into and out of the leap month of 2033.
    const Case cases[] = {
        {"2000/02/04", false, "", 0, 0, 0},
        {"2000/02/05", true, "2000/01/1", 0, 2, 0},
        {"2005/02/08", true, "2004/12/30", 0, 0, 29},
        {"2005/02/09", true, "2005/01/1", 0, 2, 0},
        {"2024/02/09", true, "2023/12/30", 0, 0, 29},
        {"2024/02/10", true, "2024/01/1", 0, 2, 0},
        {"24/02/10", true, "2024/01/1", 0, 2, 0},
        {"2024/03/14", true, "2024/02/5", 0, 1, 4},
        {"2033/12/21", true, "2033/11/30", 0, 5, 29},
        {"2033/12/22", true, "2033/閏11/1", -1, 0, 0},
        {"2034/01/19", true, "2033/閏11/29", -1, 4, 28},
        {"2034/01/20", true, "2033/12/1", 0, 1, 0},
        {"2049/12/25", true, "2049/12/1", 0, 1, 0},
        {"2049/12/31", true, "2049/12/7", 0, 1, 6},
        {"2050/01/01", false, "", 0, 0, 0},
        {"2000/10/05", true, "2000/09/8", 0, 5, 7},
        {"2026/12/10", true, "2026/11/2", 0, 1, 1},
        {"not a date", false, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QString date = QString::fromUtf8(c.date);
        Kyu k = kyu(date);
        // This has to stop the test, since the branch below picks its checks by the expected
        // result and would otherwise compare outputs that do not belong to it.
        ASSERT_EQ(k.ok, c.ok) << c.date;
        if (!c.ok) {
            EXPECT_EQ(k.uru, 99) << "outputs untouched";
            EXPECT_TRUE(k.text.isEmpty());
            EXPECT_FALSE(moonAge(date).has_value());
            continue;
        }
        EXPECT_EQ(k.text, QString::fromUtf8(c.text)) << c.date;
        EXPECT_EQ(k.uru, c.uru) << c.date;
        EXPECT_EQ(k.rokuyo, c.rokuyo) << c.date;
        // Ages run from 0 to 29, so the fallback 255 turns a missing age into a failure; a
        // fallback of 0 would pass on the first day of a month.
        EXPECT_EQ(moonAge(date).value_or(255), c.age) << c.date;
    }
    // Without the mark the text is the same as for the first day of the ordinary month 11.
    EXPECT_EQ(kyu(QStringLiteral("2033/12/22"), 0).text, QStringLiteral("2033/11/1"));
    EXPECT_EQ(fncRokuyo(0), QStringLiteral("大安"));
    EXPECT_EQ(fncRokuyo(1), QStringLiteral("赤口"));
    EXPECT_EQ(fncRokuyo(5), QStringLiteral("仏滅"));
    // The six names cover the indices 0 to 5, and a number on either side gives an empty text
    // instead of wrapping round.
    EXPECT_EQ(fncRokuyo(6), QString());
    EXPECT_EQ(fncRokuyo(-1), QString());
}

TEST(LunarCalendar, EveryDayOfTheRangeHasALunarDate)
{
    // Walks the whole range: lunar days run 1, 2, ... and restart at 1 exactly on a
    // month's first day; rokuyō follows (month + day) mod 6.
    int prevDay = 0;
    for (QDate d(2000, 2, 5); d <= QDate(2049, 12, 31); d = d.addDays(1)) {
        // The mark must be off here: "閏11" does not convert to a number, toInt would give 0, and
        // the rokuyō check would fail in each leap month.
        Kyu k = kyu(dateYYYYMMDD(d), 0);
        ASSERT_TRUE(k.ok) << dateYYYYMMDD(d).toStdString();
        const QStringList parts = k.text.split(u'/');
        const int month = parts[1].toInt(), day = parts[2].toInt();
        // Starting prevDay at 0 makes the first date pass only as day 1. Where a month may restart
        // is settled by the almanac test above; here no day may be skipped or repeated.
        ASSERT_TRUE(day == 1 || day == prevDay + 1) << dateYYYYMMDD(d).toStdString();
        ASSERT_LE(day, 30);
        ASSERT_EQ(k.rokuyo, (month + day) % 6);
        prevDay = day;
    }
}

TEST(DaySigns, TwelveDayCycle)
{
    struct Case {
        QDate date;
        const char* sign;
    };
    // The signs advance by one a day: 申 on 2000-10-05, 酉 a day later and 子 after four days. The
    // last two dates lie before that day, where the distance turns negative and a plain remainder
    // would give a wrong index: one day back is 未, and twelve days back is 申 again.
    const Case cases[] = {
        {QDate(2000, 10, 5), "申"}, {QDate(2000, 10, 6), "酉"}, {QDate(2000, 10, 9), "子"},
        {QDate(2000, 10, 17), "申"}, {QDate(2024, 2, 10), "辰"}, {QDate(2024, 5, 13), "丑"},
        {QDate(2000, 10, 4), "未"},  {QDate(2000, 9, 23), "申"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daySign(c.date), QString::fromUtf8(c.sign)) << c.date.toString().toStdString();
        EXPECT_EQ(daySign(c.date.addDays(12)), daySign(c.date));
    }
}

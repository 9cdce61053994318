#include "history/drawcalendar.h"
#include "history/kyureki.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace hk;

namespace {

QDateTime at(int y, int m, int d, int hh = 12, int mm = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm));
}

struct Kyu {
    bool ok = false;
    QString text;
    int16_t uru = 99, rokuyo = 99;
};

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
    EXPECT_FALSE(parseDateText(QStringLiteral("24/02/30")).isValid());
    EXPECT_FALSE(parseDateText(QStringLiteral("abc")).isValid());
    EXPECT_EQ(dateYYMMDD(QDate(2025, 1, 6)), QStringLiteral("25/01/06"));
    EXPECT_EQ(dateYYYYMMDD(QDate(2025, 1, 6)), QStringLiteral("2025/01/06"));
}

TEST(DrawCalendar, YearEndSkip)
{
    struct Case {
        const char* in;
        const char* out;
    };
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
    const Case cases[] = {
        {at(2017, 2, 25), 1151},          {at(2017, 2, 26), 1151},
        {at(2017, 2, 27, 23, 59), 1151},  {at(2017, 2, 28, 13, 5), 1151},
        {at(2017, 2, 28, 13, 6), 1152},   {at(2017, 3, 1, 0, 0), 1152},
        {at(2024, 12, 31, 0, 0), 1960},   {at(2024, 12, 31, 23, 59), 1960},
        {at(2025, 1, 1), 1961},           {at(2025, 1, 7, 13, 5), 1961},
        {at(2025, 1, 7, 13, 6), 1962},
        // The real history: draw 2037 on Thursday 2025-09-25.
        {at(2025, 9, 26, 13, 5), 2036},   {at(2025, 9, 26, 13, 6), 2037},
        {at(2025, 9, 29, 13, 6), 2037},   {at(2025, 9, 30, 13, 6), 2038},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prcKaisuCalc(c.now), c.count) << c.now.toString().toStdString();
    // Friday 2019-01-04 follows a break date: no step at 13:06.
    EXPECT_EQ(prcKaisuCalc(at(2019, 1, 4, 13, 5)), prcKaisuCalc(at(2019, 1, 4, 13, 6)));
}

TEST(DrawCalendar, PublishedDrawCountStopsOnTheFlags)
{
    uint8_t err = 0;
    int pumps = 0;
    struct P : IPump {
        int* n;
        uint8_t* err;
        void doEvents() override
        {
            if (++*n == 10)
                *err = 1;
        }
    } pump;
    pump.n = &pumps;
    pump.err = &err;
    LoopCtl ctl{&pump, nullptr, &err};
    const int c = prcKaisuCalc(at(2025, 9, 26, 13, 6), ctl);
    EXPECT_LE(c, 1151 + 10);
    EXPECT_GE(c, 1151);
}

TEST(LunarTable, TranscribedCompletely)
{
    const auto& t = kyurekiTable();
    ASSERT_EQ(t.size(), 618);
    EXPECT_EQ(t.first().start, 20000205);
    EXPECT_EQ(t.last().start, 20491225);
    EXPECT_EQ(t.last().month, 12);
    QStringList leaps;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].uru != 0) {
            leaps << QStringLiteral("%1/%2").arg(t[i].year).arg(t[i].month);
            // A leap month repeats the month before it.
            EXPECT_EQ(t[i - 1].month, t[i].month);
            EXPECT_EQ(t[i - 1].uru, 0);
        }
        if (i + 1 < t.size()) {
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
        for (const auto& m : t)
            if (m.year == y && m.month == 1)
                return QDate(m.start / 10000, m.start / 100 % 100, m.start % 100);
        return QDate();
    };
    EXPECT_EQ(yearStart(2028).daysTo(yearStart(2029)), 383);
    EXPECT_EQ(yearStart(2006).daysTo(yearStart(2007)), 385);
}

TEST(LunarTable, BlockLookupsTakeOnlyTheirOwnMonths)
{
    int16_t y = 7, m = 7, uru = 5;
    int32_t start = 7;
    // A date before the block: only the leap flag changes.
    EXPECT_TRUE(fncKyurekiTbl2025(20200301, y, m, start, uru));
    EXPECT_EQ(uru, 0);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(start, 7);
    // A date after the block: its last month.
    fncKyurekiTbl2000(20100101, y, m, start, uru);
    EXPECT_EQ(y, 2004);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(start, 20050110);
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
        int uru, rokuyo, age;
    };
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
        EXPECT_EQ(moonAge(date).value_or(255), c.age) << c.date;
    }
    EXPECT_EQ(kyu(QStringLiteral("2033/12/22"), 0).text, QStringLiteral("2033/11/1"));
    EXPECT_EQ(fncRokuyo(0), QStringLiteral("大安"));
    EXPECT_EQ(fncRokuyo(1), QStringLiteral("赤口"));
    EXPECT_EQ(fncRokuyo(5), QStringLiteral("仏滅"));
    EXPECT_EQ(fncRokuyo(6), QString());
    EXPECT_EQ(fncRokuyo(-1), QString());
}

TEST(LunarCalendar, EveryDayOfTheRangeHasALunarDate)
{
    // Walks the whole range: lunar days run 1, 2, ... and restart at 1 exactly on a
    // month's first day; rokuyō follows (month + day) mod 6.
    int prevDay = 0;
    for (QDate d(2000, 2, 5); d <= QDate(2049, 12, 31); d = d.addDays(1)) {
        Kyu k = kyu(dateYYYYMMDD(d), 0);
        ASSERT_TRUE(k.ok) << dateYYYYMMDD(d).toStdString();
        const QStringList parts = k.text.split(u'/');
        const int month = parts[1].toInt(), day = parts[2].toInt();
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

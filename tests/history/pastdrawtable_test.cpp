#include "history/drawcalendar.h"
#include "history/historyfile.h"
#include "history/hotnumbers.h"
#include "history/pastdrawtable.h"
#include "support/dates.h"

#include <gtest/gtest.h>

using namespace hk;
using hk::test::japanAt;

namespace {

const QString kReal = QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt");

struct Real {
    QString deme, sosuData, sosuList;
    Real()
    {
        EXPECT_TRUE(prcDemeDataOpen(kReal, deme));
        EXPECT_EQ(prcSosuCalc(deme, sosuData, sosuList), SumCalcResult::Ok);
    }
};

const Real& real()
{
    static const Real r;
    return r;
}

// The draw calendar, built apart from the code under test: draw 1 on Thursday
// 2000-10-05, weekly on Thursdays to draw 542, then Mondays and Thursdays; no
// draw on a break date. Index n holds draw n's date.
const QList<QDate>& calendar()
{
    static const QList<QDate> cal = [] {
        QList<QDate> c{QDate()};
        for (QDate d(2000, 10, 5); c.size() <= 2100; d = d.addDays(1)) {
            const bool weekly = c.size() <= 542;
            const bool day = d.dayOfWeek() == Qt::Thursday || (!weekly && d.dayOfWeek() == Qt::Monday);
            if (day && !isBreakDate(d))
                c.append(d);
        }
        return c;
    }();
    return cal;
}

// The hot flags and new-sum marks exactly as the working copies shrink row by row:
// substring counts over the remaining text, and the private sum list cut from the
// front. Quadratic; a reference for the linear filler.
void referenceMarks(const QString& sel, const QString& sosuList, QStringList* aveUd, QStringList* shinki)
{
    QString work = sel;
    QString priv = sosuList;
    while (work.contains(QStringLiteral("\r\n"))) {
        const QString line = work.left(work.indexOf(QStringLiteral("\r\n")));
        NumberCounts c{};
        bool cut = false;
        for (int n = 1; n <= 43 && !cut; ++n) {
            const QString key = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            qsizetype from = 0;
            for (;;) {
                const qsizetype p = work.indexOf(key, from);
                if (p < 0)
                    break;
                ++c[n - 1];
                from = p + 1;
                if (from == work.size() - 1) {
                    cut = true;
                    break;
                }
            }
        }
        long long total = 0;
        for (int v : c)
            total += v;
        const double mean = double(total) / 43;
        const int t = int(mean) + ((mean - int(mean)) >= 0.5 ? 1 : 0);
        int sum = 0, hot = 0;
        for (int k = 0; k < 6; ++k) {
            const int v = line.mid(1 + 3 * k, 2).toInt();
            sum += v;
            if (v >= 1 && v <= 43 && c[v - 1] >= t)
                ++hot;
        }
        aveUd->append(QStringLiteral("U%1D%2").arg(hot).arg(6 - hot));
        const QString key = QStringLiteral(",%1,").arg(sum);
        shinki->append(priv.indexOf(key, 1) >= 0 ? QStringLiteral("常") : QStringLiteral("N"));
        if (priv.contains(u',')) {
            const qsizetype k = priv.indexOf(u',', 1);
            priv = priv.mid(k + 1);
        }
        work.remove(0, line.size() + 2);
    }
}

} // namespace

TEST(HotNumbers, Thresholds)
{
    auto flags = [](const QString& text) {
        HotFlags f{};
        f.fill(7);
        EXPECT_TRUE(prcUpNumSet(text, f));
        return f;
    };
    HotFlags all;
    all.fill(1);
    EXPECT_EQ(flags(QString()), all);
    EXPECT_EQ(flags(QStringLiteral(",01,02,03,04,05,06,\r\n")), all);
    EXPECT_EQ(flags(QStringLiteral(",01,02,03,04,05,06,\r\n,07,08,09,10,11,12,\r\n,13,14,15,16,17,18,\r\n")), all);

    // Four draws: the mean is 24/43, the threshold 1: exactly the numbers drawn.
    const QString four = QStringLiteral(",01,02,03,04,05,06,\r\n,01,02,03,04,05,07,\r\n"
                                        ",01,02,03,04,05,08,\r\n,01,02,03,04,05,09,\r\n");
    const HotFlags f4 = flags(four);
    for (int n = 1; n <= 43; ++n)
        EXPECT_EQ(f4[n - 1], n <= 9 ? 1 : 0) << n;

    // 100 draws: the threshold is 14; number 1 drawn 14 times is hot, 2 drawn 13 not.
    QString hundred;
    int next = 3;
    for (int i = 0; i < 100; ++i) {
        QList<int> nums;
        if (i < 14)
            nums << 1;
        if (i >= 14 && i < 27)
            nums << 2;
        while (nums.size() < 6) {
            nums << next;
            next = next == 43 ? 3 : next + 1;
        }
        std::sort(nums.begin(), nums.end());
        hundred += u',';
        for (int v : nums)
            hundred += QStringLiteral("%1,").arg(v, 2, 10, QLatin1Char('0'));
        hundred += QStringLiteral("\r\n");
    }
    EXPECT_EQ(hotThreshold(countNumberKeys(hundred)), 14);
    const HotFlags f100 = flags(hundred);
    EXPECT_EQ(f100[0], 1);
    EXPECT_EQ(f100[1], 0);
}

TEST(HotNumbers, FlagsStayWhenStopped)
{
    uint8_t err = 1;
    HotFlags f{};
    f.fill(9);
    EXPECT_FALSE(prcUpNumSet(QStringLiteral(",01,02,03,04,05,06,\r\n"), f, LoopCtl{nullptr, nullptr, &err}));
    EXPECT_EQ(f[0], 9);
}

TEST(HotNumbers, KeyOnTheLastCharactersEndsTheCount)
{
    const NumberCounts c = countNumberKeys(QStringLiteral(",40,41,\r\n0542"));
    EXPECT_EQ(c[4], 1);  // "05"
    EXPECT_EQ(c[39], 1); // "40"
    EXPECT_EQ(c[41], 1); // "42", the key on the last two characters
    EXPECT_EQ(c[40], 1); // "41"
    EXPECT_EQ(countNumberKeys(QStringLiteral("4243"))[42], 1);
    EXPECT_EQ(countNumberKeys(QStringLiteral("4342"))[42], 0); // 43 comes after the cut at 42
}

TEST(PastDrawTable, RealHistoryIsDatedToTheFirstDraw)
{
    DemeListInput in;
    in.strSelData = real().deme;
    in.strSosuList = real().sosuList;
    in.intDemeDataCnt = 2037;
    in.now = japanAt(2025, 9, 27, 10, 0); // Saturday after draw 2037
    in.bytDrawNight = 1;
    const DemeListOutput out = prcDemeListSet(in);
    ASSERT_EQ(out.outcome, FillOutcome::Done);
    EXPECT_EQ(out.intListCount, 2037);
    EXPECT_EQ(out.bytDrawNight, 0); // cleared on a Saturday
    const PastDrawRows& r = out.rows;
    for (const QStringList* col : {&r.deme, &r.shinki, &r.aveUd, &r.kigu, &r.kaisu, &r.hiduke, &r.eto, &r.youbi})
        ASSERT_EQ(col->size(), 2037);
    EXPECT_TRUE(r.knkkGk.isEmpty()); // the sum screen's table

    EXPECT_EQ(r.kaisu.first(), QStringLiteral("2037"));
    EXPECT_EQ(r.hiduke.first(), QStringLiteral("25/09/25"));
    EXPECT_EQ(r.youbi.first(), QStringLiteral("木"));
    EXPECT_EQ(r.deme.first(), QStringLiteral("07,12,20,23,27,29"));
    EXPECT_EQ(r.kaisu.last(), QStringLiteral("1"));
    EXPECT_EQ(r.hiduke.last(), QStringLiteral("00/10/05"));
    EXPECT_EQ(r.eto.last(), QStringLiteral("申"));
    EXPECT_EQ(r.shinki.last(), QStringLiteral("N"));
    EXPECT_EQ(out.newestMark, QLatin1Char(' ') + r.shinki[0]);
    EXPECT_EQ(out.previousMark, QLatin1Char(' ') + r.shinki[1]);
    EXPECT_TRUE(out.strSelDataWork.isEmpty());

    QDate prev;
    for (int i = 0; i < 2037; ++i) {
        const QDate d = parseDateText(r.hiduke[i]);
        ASSERT_TRUE(isDrawDay(d)) << i;
        ASSERT_EQ(r.youbi[i], d.dayOfWeek() == Qt::Monday ? QStringLiteral("月") : QStringLiteral("木"));
        ASSERT_EQ(r.kaisu[i].toInt(), 2037 - i);
        if (prev.isValid()) {
            const auto gap = d.daysTo(prev);
            const int drawNo = 2037 - i + 1; // the row before
            if (drawNo > 543)
                ASSERT_TRUE(gap == 3 || gap == 4 || gap == 7 || gap == 10 || gap == 11) << i;
            else
                ASSERT_TRUE(gap == 4 || gap == 7 || gap == 14) << i;
        }
        prev = d;
    }
    // The ten oldest rows are all hot.
    for (int i = 2027; i < 2037; ++i)
        EXPECT_EQ(r.aveUd[i], QStringLiteral("U6D0")) << i;
}

TEST(PastDrawTable, LinearMarksEqualTheRowByRowReference)
{
    // A chosen set of the newest 400 draws against the sums of the whole history.
    const QString sel = real().deme.left(400 * 21);
    DemeListInput in;
    in.strSelData = sel;
    in.strSosuList = real().sosuList;
    in.intDemeDataCnt = 2037;
    in.now = japanAt(2025, 9, 27);
    const DemeListOutput out = prcDemeListSet(in);
    ASSERT_EQ(out.outcome, FillOutcome::Done);
    QStringList aveUd, shinki;
    referenceMarks(sel, real().sosuList, &aveUd, &shinki);
    EXPECT_EQ(out.rows.aveUd, aveUd);
    EXPECT_EQ(out.rows.shinki, shinki);
    EXPECT_EQ(out.bytUpNum, hotFlags(countNumberKeys(sel.right(21))));

    // Odd cases: a tail after the last line end that the rows never read, and one
    // that ends in a number key.
    for (const QString& tail : {QStringLiteral(",01,02,03,"), QStringLiteral("x0142")}) {
        in.strSelData = sel.left(30 * 21) + tail;
        const DemeListOutput o = prcDemeListSet(in);
        QStringList a, s;
        referenceMarks(in.strSelData, real().sosuList, &a, &s);
        EXPECT_EQ(o.rows.aveUd, a) << tail.toStdString();
        EXPECT_EQ(o.strSelDataWork, tail);
    }
}

TEST(PastDrawTable, RowTexts)
{
    DemeListInput in;
    in.strSelData = QStringLiteral(",07,13,14,33,39,43,\r\n,01,02,03,04,05,06,\r\n");
    in.strSosuList = QStringLiteral(",149,21,149,");
    in.intDemeDataCnt = 2;
    in.now = japanAt(2025, 9, 27);
    in.countScreen = true;
    const DemeListOutput out = prcDemeListSet(in);
    ASSERT_EQ(out.outcome, FillOutcome::Done);
    EXPECT_EQ(out.rows.deme, QStringList({"07,13,14,33,39,43", "01,02,03,04,05,06"}));
    EXPECT_EQ(out.rows.knkkGk, QStringList({"36", "5"}));
    EXPECT_EQ(out.rows.kigu, QStringList({"奇数5偶数1", "奇数3偶数3"}));
    // Row 0's sum 149 occurs in an older draw of the whole history (outside the set).
    EXPECT_EQ(out.rows.shinki, QStringList({"常", "N"}));
    // Rows are dated by their draw numbers, whatever the clock: draws 2 and 1,
    // a week apart.
    EXPECT_EQ(out.rows.hiduke, QStringList({"00/10/12", "00/10/05"}));
}

TEST(PastDrawTable, FaultsAndEmptySets)
{
    DemeListInput in;
    in.strSosuList = QStringLiteral(",21,");
    in.now = japanAt(2025, 9, 27);
    in.intDemeDataCnt = 1;
    for (const QString& sel : {QString(), QStringLiteral(",01,02,03,04,05,06,")}) {
        in.strSelData = sel;
        const DemeListOutput out = prcDemeListSet(in);
        EXPECT_EQ(out.outcome, FillOutcome::Fault);
        EXPECT_FALSE(out.listCountSet);
        EXPECT_TRUE(out.rows.deme.isEmpty());
    }
    in.strSosuList = QStringLiteral(",21,111,");
    in.intDemeDataCnt = 2;
    DemeListOutput out;

    // A group that is no number.
    in.strSelData = QStringLiteral(",01,02,03,04,05,xx,\r\n");
    EXPECT_EQ(prcDemeListSet(in).outcome, FillOutcome::Fault);

    // One line: one row, the previous-draw mark a single blank.
    in.strSelData = QStringLiteral(",01,02,03,04,05,06,\r\n");
    out = prcDemeListSet(in);
    EXPECT_EQ(out.intListCount, 1);
    EXPECT_EQ(out.newestMark, QStringLiteral(" N"));
    EXPECT_EQ(out.previousMark, QStringLiteral(" "));
}

// A line the history file accepts is a row of either screen's table, whatever the
// order of its numbers; the count screen's interval sum is that of the draw.
TEST(PastDrawTable, ALineInAnyOrderFillsBothTables)
{
    struct Case {
        const char* line;
        bool accepted;      // by the history file's line check
        const char* knkkGk; // the count screen's interval sum
    };
    const Case cases[] = {
        {",01,15,21,22,26,29,", true, "28"},  // ascending
        {",01,15,22,21,26,29,", true, "28"},  // one pair out of order, inside
        {",29,15,21,22,26,01,", true, "28"},  // the first and the last swapped
        {",01,15,21,22,29,26,", true, "28"},  // the last pair swapped: last below the largest
        {",29,26,22,21,15,01,", true, "28"},  // descending
        {",43,01,22,10,05,30,", true, "42"},
        {",01,15,21,21,26,29,", false, ""},   // two equal numbers: a damaged line
        {",29,15,21,22,26,29,", false, ""},   // the first and the last equal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(checkHistoryLine(line) == HistoryLineFault::None, c.accepted);
        if (!c.accepted)
            continue;
        DemeListInput in;
        in.strSelData = QStringLiteral(",07,13,14,33,39,43,\r\n") + line + QStringLiteral("\r\n");
        in.strSosuList = QStringLiteral(",149,114,"); // the marks only
        in.intDemeDataCnt = 2;
        in.now = japanAt(2025, 9, 27);
        for (const bool countScreen : {true, false}) {
            in.countScreen = countScreen;
            const DemeListOutput out = prcDemeListSet(in);
            EXPECT_EQ(out.outcome, FillOutcome::Done) << (countScreen ? "count screen" : "sum screen");
            EXPECT_EQ(out.intListCount, 2);
            EXPECT_EQ(out.rows.deme.value(1), line.mid(1, 17));
            if (countScreen) {
                EXPECT_EQ(out.rows.knkkGk, QStringList({QStringLiteral("36"), QString::fromLatin1(c.knkkGk)}));
            }
        }
    }
}

TEST(PastDrawTable, StopFlagEndsAfterTheCurrentRow)
{
    uint8_t err = 0;
    struct P : IPump {
        int n = 0;
        uint8_t* err = nullptr;
        void doEvents() override
        {
            if (++n == 3)
                *err = 1;
        }
    } pump;
    pump.err = &err;
    DemeListInput in;
    in.strSelData = real().deme;
    in.strSosuList = real().sosuList;
    in.intDemeDataCnt = 2037;
    in.now = japanAt(2025, 9, 27);
    const DemeListOutput out = prcDemeListSet(in, LoopCtl{&pump, nullptr, &err});
    EXPECT_EQ(out.outcome, FillOutcome::Stopped);
    EXPECT_EQ(out.rows.deme.size(), 3);
    EXPECT_TRUE(out.marksSet);
    EXPECT_FALSE(out.listCountSet);
    EXPECT_TRUE(out.rows.hiduke.isEmpty());
    EXPECT_TRUE(out.strSelDataWork.startsWith(real().deme.mid(3 * 21, 21)));
}

TEST(PastDrawTable, NewestRowDate)
{
    struct Case {
        QDateTime now;
        uint8_t night;
        QDate newest;
        uint8_t nightAfter;
    };
    const Case cases[] = {
        {japanAt(2025, 9, 24, 9, 0), 1, QDate(2025, 9, 22), 0},   // Wednesday: the Monday before
        {japanAt(2025, 9, 26, 13, 5), 0, QDate(2025, 9, 22), 0},  // Friday before publication
        {japanAt(2025, 9, 26, 13, 5), 1, QDate(2025, 9, 25), 1},  // ... with the history ahead
        {japanAt(2025, 9, 26, 13, 6), 0, QDate(2025, 9, 25), 0},  // published
        {japanAt(2025, 9, 23, 13, 5), 0, QDate(2025, 9, 18), 0},  // Tuesday before publication
        {japanAt(2025, 9, 23, 13, 6), 0, QDate(2025, 9, 22), 0},
        {japanAt(2025, 9, 22, 19, 29), 1, QDate(2025, 9, 18), 1}, // Monday evening
        {japanAt(2025, 9, 22, 19, 30), 1, QDate(2025, 9, 22), 1},
        {japanAt(2025, 9, 25, 19, 30), 1, QDate(2025, 9, 25), 1}, // Thursday evening
        {japanAt(2025, 9, 25, 19, 30), 0, QDate(2025, 9, 22), 0},
        {japanAt(2025, 9, 28, 9, 0), 1, QDate(2025, 9, 25), 0},   // Sunday
        {japanAt(2024, 12, 31, 9, 0), 0, QDate(2024, 12, 30), 1}, // break: flag set, Monday 12/30 counts
        {japanAt(2024, 12, 30, 19, 30), 0, QDate(2024, 12, 30), 1},
        {japanAt(2024, 12, 30, 19, 29), 0, QDate(2024, 12, 26), 0},
        // The first Tuesday after the break: the update day before it (Friday 01/03)
        // was a break date, which sets the flag, so Monday's draw counts already.
        {japanAt(2025, 1, 7, 13, 5), 0, QDate(2025, 1, 6), 1},
        {japanAt(2025, 1, 7, 13, 6), 0, QDate(2025, 1, 6), 1},
        {japanAt(2025, 1, 10, 13, 5), 0, QDate(2025, 1, 6), 0},
        {japanAt(2025, 1, 10, 13, 6), 0, QDate(2025, 1, 9), 0},
        {japanAt(2020, 1, 7, 13, 6), 0, QDate(2019, 12, 30), 1},  // the 2020 break
        {japanAt(2020, 1, 10, 13, 6), 0, QDate(2020, 1, 9), 0},
    };
    for (const Case& c : cases) {
        uint8_t night = c.night;
        EXPECT_EQ(newestPastDrawDate(c.now, night), c.newest) << c.now.toString().toStdString();
        EXPECT_EQ(night, c.nightAfter) << c.now.toString().toStdString();
    }
}

TEST(PastDrawTable, WeeklyDrawsUpTo542AndBreakDatesTakeNoRow)
{
    // Draw 545 on Monday 2011-04-11: 544 on Thursday 04-07, 543 on Monday 04-04,
    // 542 four days earlier, then weekly.
    QString sel;
    for (int i = 0; i < 20; ++i)
        sel += QStringLiteral(",01,02,03,04,05,06,\r\n");
    DemeListInput in;
    in.strSelData = sel;
    in.strSosuList = QStringLiteral(",") + QStringLiteral("21,").repeated(20);
    in.intDemeDataCnt = 545;
    in.now = japanAt(2011, 4, 13, 9, 0); // Wednesday
    DemeListOutput out = prcDemeListSet(in);
    ASSERT_EQ(out.outcome, FillOutcome::Done);
    EXPECT_EQ(out.rows.hiduke.mid(0, 6),
              QStringList({"11/04/11", "11/04/07", "11/04/04", "11/03/31", "11/03/24", "11/03/17"}));
    EXPECT_EQ(out.rows.kaisu.mid(0, 4), QStringList({"545", "544", "543", "542"}));

    // Across the year-end of the weekly era: Thursday 2009-01-01 takes no row and no
    // draw number.
    const int jan8 = int(calendar().indexOf(QDate(2009, 1, 8)));
    ASSERT_GT(jan8, 0);
    in.intDemeDataCnt = int16_t(jan8);
    in.now = japanAt(2009, 1, 9, 14, 0); // Friday after publication: newest Thursday 01-08
    out = prcDemeListSet(in);
    ASSERT_EQ(out.outcome, FillOutcome::Done);
    EXPECT_EQ(out.rows.hiduke.mid(0, 3), QStringList({"09/01/08", "08/12/25", "08/12/18"}));
    EXPECT_EQ(out.rows.kaisu.mid(0, 2), QStringList({QString::number(jan8), QString::number(jan8 - 1)}));
    // Twice weekly across the 2020 break: 2019-12-30 is followed by 2020-01-09.
    in.intDemeDataCnt = int16_t(calendar().indexOf(QDate(2020, 1, 9)) + 2);
    in.now = japanAt(2020, 1, 15, 9, 0);
    out = prcDemeListSet(in);
    const qsizetype i = out.rows.hiduke.indexOf(QStringLiteral("20/01/09"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(out.rows.hiduke[i + 1], QStringLiteral("19/12/30"));
}

TEST(PastDrawTable, EveryRowIsDatedByItsDrawNumberAlsoAtTheYearEnd)
{
    // The real history cut to draws 1..n, at the moment draw n is published and one
    // minute before draw n+1 is: every row carries its own draw's date, also in
    // the year-end windows where the weekday rules alone are one draw off.
    const QStringList lines = real().deme.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2037);
    const QList<QDate>& cal = calendar();
    auto published = [&](int n) {
        // From 13:06 on the day after the draw; from the start of the day after
        // that when the day after is a break date.
        const QDate next = cal[n].addDays(1);
        return isBreakDate(next) ? QDateTime(next.addDays(1), QTime(0, 0)) : QDateTime(next, QTime(13, 6));
    };
    int checked = 0;
    for (int n = 1152; n <= 2037; ++n) {
        const QDateTime moments[] = {published(n), published(n + 1).addSecs(-60)};
        for (const QDateTime& now : moments) {
            if (prcKaisuCalc(now) != n)
                continue; // not a moment at which exactly n draws are out
            DemeListInput in;
            // The newest draws of the cut history: enough rows to cross a break.
            const int rows = std::min(n, 12);
            for (int k = 0; k < rows; ++k)
                in.strSelData += lines[2037 - n + k] + QStringLiteral("\r\n");
            in.strSosuList = real().sosuList;
            in.intDemeDataCnt = int16_t(n);
            in.now = now;
            const DemeListOutput out = prcDemeListSet(in);
            ASSERT_EQ(out.outcome, FillOutcome::Done) << n;
            for (int r = 0; r < rows; ++r) {
                ASSERT_EQ(out.rows.kaisu[r], QString::number(n - r));
                ASSERT_EQ(out.rows.hiduke[r], dateYYMMDD(cal[n - r]))
                    << "draw " << n - r << " in the history up to " << n << " at "
                    << now.toString(Qt::ISODate).toStdString();
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 1700);
    // The examples: draws 1..1960 at 2024-12-31 23:59, and 1..1961 on 2025-01-07 13:05.
    EXPECT_EQ(cal[1960], QDate(2024, 12, 26));
    EXPECT_EQ(cal[1961], QDate(2024, 12, 30));
}

TEST(PastDrawTable, DrawsPastTheLastKnownOneAreDatedByTheCalendarInOneWalk)
{
    // Far past 2037, across two year-end breaks: the dates of one walk are the
    // dates of each draw on its own, one draw day after another.
    const QList<QDate> dates = drawDatesUpTo(2300);
    ASSERT_EQ(dates.size(), 2301);
    EXPECT_FALSE(dates[0].isValid());
    for (int n = 1; n <= 2300; ++n)
        ASSERT_EQ(dates[n], drawDateOfNumber(n)) << n;
    for (int n = 2038; n <= 2300; ++n) {
        ASSERT_TRUE(isDrawDay(dates[n])) << n;
        ASSERT_EQ(fncNenmatsuSkip(dates[n - 1].addDays(dates[n - 1].dayOfWeek() == Qt::Monday ? 3 : 4)), dates[n]) << n;
    }
    EXPECT_EQ(dates[2037], QDate(2025, 9, 25));
    EXPECT_EQ(dates[2038], QDate(2025, 9, 29));
    const qsizetype lastOf2025 = dates.indexOf(QDate(2025, 12, 29));
    ASSERT_GT(lastOf2025, 0);
    EXPECT_EQ(dates[lastOf2025 + 1], QDate(2026, 1, 5));
    EXPECT_EQ(drawDatesUpTo(5), dates.mid(0, 6));

    // The table of a history of 2300 draws carries these dates, newest first.
    DemeListInput in;
    const QStringList lines = real().deme.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int k = 0; k < 300; ++k)
        in.strSelData += lines[k % lines.size()] + QStringLiteral("\r\n");
    in.strSosuList = real().sosuList;
    in.intDemeDataCnt = 2300;
    in.now = QDateTime(dates[2300].addDays(2), QTime(12, 0));
    const DemeListOutput out = prcDemeListSet(in);
    ASSERT_EQ(out.outcome, FillOutcome::Done);
    ASSERT_EQ(out.rows.hiduke.size(), 300);
    for (int r = 0; r < 300; ++r)
        ASSERT_EQ(out.rows.hiduke[r], dateYYMMDD(dates[2300 - r])) << r;
}

TEST(PastDrawTable, RowDatedBeforeTheFirstDrawIsAFault)
{
    // One line more than there were draws: the oldest row would be dated a week
    // before draw 1 (2000-10-05), where no day sign belongs to a draw.
    DemeListInput in;
    in.strSelData = real().deme + QStringLiteral(",01,02,03,04,05,06,\r\n");
    in.strSosuList = real().sosuList + QStringLiteral("21,");
    in.intDemeDataCnt = 2037;
    in.now = japanAt(2025, 9, 27, 10, 0);
    const DemeListOutput out = prcDemeListSet(in);
    EXPECT_EQ(out.outcome, FillOutcome::Fault);
    // The row pass was complete, so the row count stands; the dating stops at the bad row.
    EXPECT_TRUE(out.listCountSet);
    EXPECT_EQ(out.intListCount, 2038);
    ASSERT_EQ(out.rows.hiduke.size(), 2038);
    EXPECT_EQ(out.rows.hiduke[2036], QStringLiteral("00/10/05"));
    EXPECT_EQ(out.rows.hiduke[2037], QStringLiteral("00/09/28"));
    EXPECT_EQ(out.rows.kaisu[2037], QStringLiteral("0"));
    EXPECT_EQ(out.rows.eto.size(), 2037);
    EXPECT_EQ(out.rows.youbi.size(), 2037);

    // The same set with the right draw count dates every row.
    in.intDemeDataCnt = 2038;
    in.now = japanAt(2025, 9, 30, 14, 0); // Tuesday after draw 2038's publication
    const DemeListOutput ok = prcDemeListSet(in);
    EXPECT_EQ(ok.outcome, FillOutcome::Done);
    EXPECT_EQ(ok.rows.hiduke.last(), QStringLiteral("00/10/05"));
}

/*
 * Checks the table functions behind the past-draw panel without opening a window: writing and
 * reading the list columns, filtering by weekday, matching marked statistics, cutting copies to
 * width, building CSV text and working out the next draw. Most cases start from a small table
 * built by hand, where the expected row numbers can be read off. The real history, built once and
 * shared as a const table, serves the checks that need volume. Stops are simulated by counters or
 * a fake pump that changes a flag in the middle of a run.
 */
#include "history/statpanel.h"
#include "panelenv.h"
#include "wizard/count/kosupanel_jikai.h"
#include "wizard/count/kosupanel_table.h"
#include "support/standins.h"

#include <gtest/gtest.h>

using namespace hk;

namespace {

// Row positions matter, because the tests below expect them by index: row 0 is draw 2037, row 1 is
// 2036 and row 2 is 2035. Rows 0 and 2 share the weekday 木 and the interval sum 36 (43 - 7 and 41
// - 5), while row 1 is the only 月 row, with sum 40 (42 - 2). Changing a value here shifts the
// expected results.
KosuTable smallTable()
{
    KosuTable t;
    t.append({"2037", "25/09/25", "木", "07,13,14,33,39,43", "奇数5偶数1", "36", "午", "仏滅", "4", "U2D4", "常"});
    t.append({"2036", "25/09/22", "月", "02,08,10,21,30,42", "奇数1偶数5", "40", "卯", "赤口", "1", "U3D3", "N"});
    t.append({"2035", "25/09/18", "木", "05,06,11,20,38,41", "奇数3偶数3", "36", "亥", "先勝", "27", "U3D3", "常"});
    return t;
}

// Takes label indexes, not drawn numbers: number 07 is index 6. An index must lie in 0 to 42,
// since the array access is unchecked.
std::array<bool, 43> marks(std::initializer_list<int> pairs)
{
    std::array<bool, 43> m{};
    for (int p : pairs)
        m[p] = true;
    return m;
}

// The match takes the header texts along with the marks, so both must belong to the same
// statistic.
QStringList headersOf(uint8_t mode)
{
    QStringList h;
    for (int i = 0; i < 43; ++i)
        h.append(statHeader(mode, i));
    return h;
}

} // namespace

// The table goes into the lists with messages let through before each row and the
// stop seen after each: a stop after row k leaves exactly rows 0..k in every list,
// on either side of the runs the lists are written in.
TEST(WriteKosuTable, AStopAfterARowLeavesExactlyTheRowsBeforeIt)
{
    // Numbers run from 3000 down to 2401, and the last two digits also replace the sixth drawn
    // number. Neighbouring rows therefore differ in two columns, which exposes a shifted row.
    KosuTable t;
    for (int i = 0; i < 600; ++i) {
        const QString n = QString::number(3000 - i);
        t.append({n, "25/09/25", "木", "07,13,14,33,39," + n.right(2), "奇数5偶数1", "36", "午", "仏滅", "4", "U2D4", "常"});
    }
    // The stops sit on and beside multiples of 256 and at both ends of the table. 600 stops after
    // the last row, so everything is written and the outcome still says stopped; 0 means no stop
    // at all.
    for (const int stopAt : {1, 255, 256, 257, 512, 599, 600, 0}) {
        SCOPED_TRACE(stopAt);
        hk::test::StandInTable table(QStringLiteral("frmKosu"), kosuListNames());
        // A leftover entry in one column: if writing did not clear it, the comparison at the end
        // would fail.
        table.setColumn(PastCol::Kaisu, {"old"});
        int pumps = 0;
        // The stop test only reads the counter that the pump raises. With stopAt 1, the first pump
        // makes it 1, row 0 is still written, and the stop is seen after it.
        const LoopCtl ctl = LoopCtl::of([&] { ++pumps; }, [&] { return stopAt > 0 && pumps >= stopAt; });
        const WriteOutcome out = writeKosuTable(table, t, ctl);
        const int expected = stopAt > 0 ? stopAt : 600;
        EXPECT_EQ(out.written, expected);
        EXPECT_EQ(out.stopped, stopAt > 0);
        EXPECT_EQ(pumps, expected);
        const KosuTable back = readKosuTable(table);
        ASSERT_EQ(back.rows(), expected);
        for (int c = 0; c < KcCount; ++c)
            EXPECT_EQ(back.cols[c], t.cols[c].mid(0, expected)) << c;
    }
}

TEST(KeepWeekday, MondayRowsOfTheRealHistoryInOrderWithoutTrailingBlanks)
{
    const KosuTable& t = test::realKosuTable();
    const KeepResult mon = keepWeekday(t, t.rows(), QStringLiteral("月"));
    ASSERT_EQ(mon.outcome, RowsOutcome::Done);
    const KeepResult thu = keepWeekday(t, t.rows(), QStringLiteral("木"));
    ASSERT_EQ(thu.outcome, RowsOutcome::Done);
    // Together the two weekdays must account for the whole history, so a row dropped by both
    // filters would show here.
    EXPECT_EQ(mon.kept.rows() + thu.kept.rows(), 2037);
    ASSERT_GT(mon.kept.rows(), 0);
    int last = 100000;
    // Makes sure the blank check has something to bite on: a one-character age is where padding
    // would show.
    bool sawOneDigitAge = false;
    for (int i = 0; i < mon.kept.rows(); ++i) {
        EXPECT_EQ(mon.kept.cols[KcYoubi][i], QStringLiteral("月"));
        const int number = mon.kept.cols[KcKaisu][i].toInt();
        EXPECT_LT(number, last); // newest first, as the table was
        last = number;
        const QString age = mon.kept.cols[KcGetsurei][i];
        EXPECT_FALSE(age.endsWith(u' ')) << i;
        sawOneDigitAge |= age.size() == 1;
    }
    EXPECT_TRUE(sawOneDigitAge);
    // Every column stays in step: the row of draw 2036 is the one of the full table.
    const int full = int(t.cols[KcKaisu].indexOf(mon.kept.cols[KcKaisu][0]));
    for (int c = 0; c < KcCount; ++c)
        EXPECT_EQ(mon.kept.cols[c][0], t.cols[c][full]) << c;
}

TEST(KeepWeekday, ReadsOnlyTheFirstNRowsStopsOnFlagsAndRefusesABadNumber)
{
    KosuTable t = smallTable();
    // The limit of 2 leaves out row 2, the second 木 row, so one match remains.
    EXPECT_EQ(keepWeekday(t, 2, QStringLiteral("木")).kept.rows(), 1);

    uint8_t end = 0, err = 0;
    test::FakePump pump;
    // Raises the flag only at the second pump, so the stop arrives after the run has begun.
    pump.onPump = [&] { if (pump.calls() == 2) err = 1; };
    const KeepResult stopped = keepWeekday(t, 3, QStringLiteral("木"), {&pump, &end, &err});
    EXPECT_EQ(stopped.outcome, RowsOutcome::Stopped);

    t.cols[KcKaisu][2] = QStringLiteral("40000"); // no 16-bit number
    EXPECT_EQ(keepWeekday(t, 3, QStringLiteral("木")).outcome, RowsOutcome::Fault);
    // The same row is no fault for the other weekday: only kept rows are carried.
    EXPECT_EQ(keepWeekday(t, 3, QStringLiteral("月")).outcome, RowsOutcome::Done);
}

TEST(NarrowMatch, MarkedValuesAreAlternatives)
{
    KosuTable t = smallTable();
    // A one-digit interval sum: its header carries the full-width colon ("9：").
    t.append({"2034", "25/09/15", "月", "03,04,05,08,10,12", "奇数2偶数4", "9", "子", "大安", "23", "U3D3", "N"});
    struct Case {
        const char* name;
        uint8_t mode;
        std::array<bool, 43> marked;
        QList<int> rows;
    };
    // The index meaning depends on the mode. In mode 0 it is the number minus 1; in mode 1 it is
    // the sum minus 5, so 36 is index 31 and the last sum, 42, is index 37. Expected rows are in
    // table order, whichever order the marks were given in.
    const std::vector<Case> cases{
        {"numbers 07 and 13", 0, marks({6, 12}), {0}},
        {"numbers 06 and 02", 0, marks({5, 1}), {1, 2}},
        {"nothing marked", 0, marks({}), {}},
        {"every number", 0, marks({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                   22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}),
         {0, 1, 2, 3}},
        {"interval sum 36", 1, marks({31}), {0, 2}},
        {"interval sum 9, one digit", 1, marks({4}), {3}},
        {"interval sums 9 and 40", 1, marks({4, 35}), {1, 3}},
        {"interval sums 5 and 42", 1, marks({0, 37}), {}},
        {"interval sum 40; grey pair 40 ignored", 1, marks({35, 40}), {1}},
        {"odd/even 奇1偶5", 2, marks({1}), {1}},
        {"odd/even 奇6偶0 and 奇0偶6", 2, marks({0, 6}), {}},
        {"odd/even pair 30 is no class", 2, marks({30}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(narrowMatch(c.mode, c.marked, headersOf(c.mode), t).rows, c.rows) << c.name;
}

TEST(NarrowMatch, IntervalSumsAndClassesOnTheRealHistory)
{
    const KosuTable& t = test::realKosuTable();
    const MatchResult r = narrowMatch(1, marks({0, 37}), headersOf(1), t);
    ASSERT_FALSE(r.rows.isEmpty());
    int expected = 0;
    // Counts the hits independently of the match. An equal count shows missed rows, and the loop
    // below shows wrong ones.
    for (int i = 0; i < t.rows(); ++i)
        expected += t.cols[KcKnkkGk][i] == QStringLiteral("5") || t.cols[KcKnkkGk][i] == QStringLiteral("42");
    EXPECT_EQ(r.rows.size(), expected);
    for (int k : r.rows)
        EXPECT_TRUE(t.cols[KcKnkkGk][k] == QStringLiteral("5") || t.cols[KcKnkkGk][k] == QStringLiteral("42"));

    // The class index is not the count of odd numbers: index 6 finds rows with no odd number,
    // whereas index 1 above finds those with one.
    const MatchResult even = narrowMatch(2, marks({6}), headersOf(2), t);
    ASSERT_FALSE(even.rows.isEmpty());
    for (int k : even.rows)
        EXPECT_EQ(t.cols[KcKigu][k], QStringLiteral("奇数0偶数6"));
}

TEST(NarrowCopy, CutsToTheWidthsAndDropsTrailingBlanks)
{
    KosuTable t = smallTable();
    t.cols[KcGetsurei][1] = QStringLiteral("1 ");
    t.cols[KcKaisu][2] = QStringLiteral("12345");
    // Six two-digit numbers and five commas make 17 characters, so the seventh number and its
    // comma must be cut off.
    t.cols[KcDeme][2] = QStringLiteral("05,06,11,20,38,41,99");
    // Source rows 1 and 2 become rows 0 and 1 of the copy.
    const CopyResult r = narrowCopy(t, {1, 2});
    ASSERT_EQ(r.kept.rows(), 2);
    EXPECT_EQ(r.kept.cols[KcGetsurei][0], QStringLiteral("1"));
    EXPECT_EQ(r.kept.cols[KcKaisu][1], QStringLiteral("1234"));
    EXPECT_EQ(r.kept.cols[KcDeme][1], QStringLiteral("05,06,11,20,38,41"));
    EXPECT_EQ(r.kept.cols[KcRokuyo][1], QStringLiteral("先勝"));
}

TEST(KosuCsv, LinesFieldsAndEnds)
{
    const QString header = QStringLiteral(
        "回数,日付データ,曜日,出目1,出目2,出目3,出目4,出目5,出目6,奇数偶数割合,間隔合計,干支,六曜,月齢,平均上下,新規");
    const CsvText three = kosuCsvText(smallTable());
    ASSERT_FALSE(three.stopped);
    const QStringList lines = three.text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_FALSE(three.text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(lines[0], header);
    EXPECT_EQ(lines[1], QStringLiteral("2037,25/09/25,木,07,13,14,33,39,43,奇数5偶数1,36,午,仏滅,4,U2D4,常"));
    // The eleven columns become sixteen fields because the drawn numbers spread over six, hence 15
    // commas in header and rows alike.
    for (const QString& l : lines)
        EXPECT_EQ(l.count(u','), 15) << l.toStdString();

    // Without rows the header keeps its line end, unlike the filled table, whose last line has
    // none.
    EXPECT_EQ(kosuCsvText(KosuTable{}).text, header + QStringLiteral("\r\n"));

    uint8_t end = 0, err = 1; // a cancel does not stop the export; the program's end does
    test::FakePump pump;
    EXPECT_FALSE(kosuCsvText(smallTable(), {&pump, &end, &err}).stopped);
    pump.onPump = [&] { end = 1; };
    const CsvText stopped = kosuCsvText(smallTable(), {&pump, &end, &err});
    EXPECT_TRUE(stopped.stopped);
    // A stopped export hands back no partial text.
    EXPECT_TRUE(stopped.text.isEmpty());
}

TEST(StatusRow, DataRangeCaption)
{
    EXPECT_EQ(dataRangeCaption(0, 300, 800), QStringLiteral("総データ ＞"));
    EXPECT_EQ(dataRangeCaption(1, 300, 800), QStringLiteral("300回データ ＞"));
    EXPECT_EQ(dataRangeCaption(2, 300, 800), QStringLiteral("第800回以降 ＞"));
    // A mode beyond 2 gets the same caption as mode 2.
    EXPECT_EQ(dataRangeCaption(7, 300, 800), QStringLiteral("第800回以降 ＞"));
}

TEST(Jikai, NextDrawAcrossTheYearEndBreaks)
{
    struct Case {
        const char *number, *date, *weekday, *sign;
        const char *nextNumber, *nextDate, *nextWeekday, *nextSign;
        int gap;
    };
    // Draws normally alternate between 月 and 木, 3 or 4 days apart; around New Year some dates drop
    // out. From Monday 24/12/30, Thursday 25/01/02 is skipped, giving a gap of 7. The sign moves
    // on by the same gap in a cycle of twelve: 戌 is position 10 counted from 子 as 0, and 10 + 7 =
    // 17 wraps to 5, which is 巳.
    const std::vector<Case> cases{
        {" 1234", " 24/12/26", " 木", " 子", " 1235", " 24/12/30", " 月", " 辰", 4},
        {" 1235", " 24/12/30", " 月", " 戌", " 1236", " 25/01/06", " 月", " 巳", 7},
        {" 1350", " 19/12/30", " 月", " 子", " 1351", " 20/01/09", " 木", " 戌", 10},
        {" 1340", " 18/12/27", " 木", " 子", " 1341", " 19/01/07", " 月", " 亥", 11},
        {" 2037", " 25/09/25", " 木", " 戌", " 2038", " 25/09/29", " 月", " 寅", 4},
        {" 2036", " 25/09/22", " 月", " 酉", " 2037", " 25/09/25", " 木", " 子", 3},
    };
    for (const Case& c : cases) {
        const auto l = jikaiLabels(QString::fromUtf8(c.number), QString::fromUtf8(c.date),
                                   QString::fromUtf8(c.weekday), QString::fromUtf8(c.sign));
        // Must be an ASSERT, since the result is dereferenced right below.
        ASSERT_TRUE(l) << c.date;
        EXPECT_EQ(l->number, QString::fromUtf8(c.nextNumber));
        EXPECT_EQ(l->date, QString::fromUtf8(c.nextDate));
        EXPECT_EQ(l->weekday, QString::fromUtf8(c.nextWeekday)) << c.date;
        EXPECT_EQ(l->sign, QString::fromUtf8(c.nextSign)) << c.date;
        EXPECT_EQ(l->dayGap, c.gap) << c.date;
    }
    // Each of the three calls has one unusable input, and each must give an empty result: a number
    // that is not numeric, a month 13, and a weekday without draws.
    EXPECT_FALSE(jikaiLabels(QStringLiteral(" x"), QStringLiteral(" 25/09/25"), QStringLiteral(" 木"),
                             QStringLiteral(" 戌")));
    EXPECT_FALSE(jikaiLabels(QStringLiteral(" 1"), QStringLiteral(" 25/13/25"), QStringLiteral(" 木"),
                             QStringLiteral(" 戌")));
    EXPECT_FALSE(jikaiLabels(QStringLiteral(" 1"), QStringLiteral(" 25/09/25"), QStringLiteral(" 水"),
                             QStringLiteral(" 戌")));
}

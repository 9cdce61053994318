// The result list's CSV text and the count screen's table narrowed to the results,
// over a small table whose rows show the order and the look-ups.

#include "history/fillers.h"
#include "search/searchresults.h"
#include "support/standins.h"

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// Four draws, newest first, in every column of either screen.
void fillSmall(StandInTable& t)
{
    // Each list holds one entry per draw in the same order, so index 2 is draw 12 in all of them;
    // a draw added here must go into each list at the same place. Draw numbers are stored without
    // leading zeros, while the tests ask for them in five digits.
    t.setColumn(PastCol::Kaisu, {QStringLiteral("1234"), QStringLiteral("100"), QStringLiteral("12"), QStringLiteral("7")});
    t.setColumn(PastCol::Hiduke, {QStringLiteral("18/02/08"), QStringLiteral("04/01/15"), QStringLiteral("00/12/07"), QStringLiteral("00/10/26")});
    t.setColumn(PastCol::Youbi, {QStringLiteral("木"), QStringLiteral("木"), QStringLiteral("木"), QStringLiteral("木")});
    // One cell holds all six numbers joined by commas. In the CSV text it therefore fills six
    // fields without being split, and in the narrowed table each row gives the box six entries.
    t.setColumn(PastCol::Deme, {QStringLiteral("01,02,03,04,05,06"), QStringLiteral("10,11,12,13,14,15"),
                                QStringLiteral("20,21,22,23,24,25"), QStringLiteral("30,31,32,33,34,43")});
    // The true sums of the numbers above, such as 30+31+32+33+34+43 = 203. Only the sum screen's
    // text expects them.
    t.setColumn(PastCol::Sosu, {QStringLiteral("21"), QStringLiteral("75"), QStringLiteral("135"), QStringLiteral("203")});
    t.setColumn(PastCol::Kigu, {QStringLiteral("奇数3偶数3"), QStringLiteral("奇数3偶数3"), QStringLiteral("奇数3偶数3"), QStringLiteral("奇数3偶数3")});
    // The gaps between neighbouring numbers added up: 5 for an unbroken run of six, and 1+1+1+1+9
    // = 13 for the last draw.
    t.setColumn(PastCol::KnkkGk, {QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("13")});
    t.setColumn(PastCol::Eto, {QStringLiteral("申"), QStringLiteral("酉"), QStringLiteral("戌"), QStringLiteral("亥")});
    t.setColumn(PastCol::Rokuyo, {QStringLiteral("大安"), QStringLiteral("赤口"), QStringLiteral("先勝"), QStringLiteral("友引")});
    t.setColumn(PastCol::Getsurei, {QStringLiteral("3"), QStringLiteral("14"), QStringLiteral("21"), QStringLiteral("29")});
    t.setColumn(PastCol::AveUd, {QStringLiteral("U3D3"), QStringLiteral("U2D4"), QStringLiteral("U4D2"), QStringLiteral("U0D6")});
    t.setColumn(PastCol::Shinki, {QStringLiteral("常"), QStringLiteral("N"), QStringLiteral("常"), QStringLiteral("常")});
}

TEST(FiveDigitDraw, PadsNumbersOnly)
{
    EXPECT_EQ(fiveDigitDraw(QStringLiteral("12")), QStringLiteral("00012"));
    EXPECT_EQ(fiveDigitDraw(QStringLiteral("00012")), QStringLiteral("00012"));
    // Five digits is a minimum width: a longer number is kept whole, not cut.
    EXPECT_EQ(fiveDigitDraw(QStringLiteral("123456")), QStringLiteral("123456"));
    // Text that is not a number comes back without zeros in front.
    EXPECT_EQ(fiveDigitDraw(QStringLiteral("次回")), QStringLiteral("次回"));
}

TEST(SearchResultCsv, RowsInTableOrderUnderTheScreensHeader)
{
    StandInTable kosu(QStringLiteral("frmKosu"), kosuListNames());
    fillSmall(kosu);
    // Results in another order than the table, and one draw the table lacks.
    const ResultCsv csv = searchResultCsv(kosu, false, {QStringLiteral("00012"), QStringLiteral("09999"), QStringLiteral("01234")});
    ASSERT_FALSE(csv.stopped);
    // Draw 1234 comes first although 00012 was asked for first, and 09999 matches no row and is
    // skipped. Draw numbers appear as the table holds them, unpadded. The last row has no line
    // end.
    EXPECT_EQ(csv.text,
              QStringLiteral("回数,日付データ,曜日,出目1,出目2,出目3,出目4,出目5,出目6,奇数偶数割合,間隔合計,干支,六曜,月齢,平均上下,新規\r\n"
                             "1234,18/02/08,木,01,02,03,04,05,06,奇数3偶数3,5,申,大安,3,U3D3,常\r\n"
                             "12,00/12/07,木,20,21,22,23,24,25,奇数3偶数3,5,戌,先勝,21,U4D2,常"));
    // The eleven columns make 16 fields, since the cell of numbers counts as six, hence 15 commas.
    // A line end after the last row would add an empty piece here and fail the count.
    for (const QString& line : csv.text.split(QStringLiteral("\r\n")))
        EXPECT_EQ(line.count(QLatin1Char(',')), 15) << line.toStdString();

    StandInTable sosu(QStringLiteral("frmSosu"), sosuListNames());
    fillSmall(sosu);
    // With true the sum screen's layout applies: 総数 stands before the odd/even ratio and the
    // interval sum is left out, so there are again 16 fields.
    const ResultCsv sum = searchResultCsv(sosu, true, {QStringLiteral("00100")});
    EXPECT_EQ(sum.text,
              QStringLiteral("回数,日付データ,曜日,出目1,出目2,出目3,出目4,出目5,出目6,総数,奇数偶数割合,干支,六曜,月齢,平均上下,新規\r\n"
                             "100,04/01/15,木,10,11,12,13,14,15,75,奇数3偶数3,酉,赤口,14,U2D4,N"));
}

TEST(SearchResultCsv, NoRowLeftGivesHeaderAndOneLineEnd)
{
    StandInTable kosu(QStringLiteral("frmKosu"), kosuListNames());
    fillSmall(kosu);
    const ResultCsv csv = searchResultCsv(kosu, false, {QStringLiteral("00500")});
    // The header keeps its line end even when no row follows, whereas a last data row has none.
    EXPECT_TRUE(csv.text.endsWith(QStringLiteral("新規\r\n")));
    EXPECT_EQ(csv.text.count(QStringLiteral("\r\n")), 1);
}

TEST(SearchResultCsv, StopsWithoutTextWhenTheProgramEnds)
{
    StandInTable kosu(QStringLiteral("frmKosu"), kosuListNames());
    fillSmall(kosu);
    // The flag is set before the call and draw 12 is in the table, so the empty text comes from
    // the stop and not from a failed look-up.
    const uint8_t ending = 1;
    LoopCtl ctl;
    ctl.bytEnd = &ending;
    const ResultCsv csv = searchResultCsv(kosu, false, {QStringLiteral("00012")}, ctl);
    EXPECT_TRUE(csv.stopped);
    EXPECT_TRUE(csv.text.isEmpty());
}

TEST(NarrowToResults, RowsInResultOrderAndTheirNumbersInTheBox)
{
    StandInTable kosu(QStringLiteral("frmKosu"), kosuListNames());
    fillSmall(kosu);
    const NarrowedTable r = narrowToResults(kosu, {QStringLiteral("00012"), QStringLiteral("01234")});
    ASSERT_FALSE(r.stopped);
    ASSERT_EQ(r.rows(), 2);
    // The index into cols is the count screen's column position: 0 draw, 1 date, 3 numbers, 5
    // interval sum, 10 新規. Rows follow the list of results here, unlike in the CSV text.
    EXPECT_EQ(r.cols[0], (QStringList{QStringLiteral("12"), QStringLiteral("1234")}));
    EXPECT_EQ(r.cols[1], (QStringList{QStringLiteral("00/12/07"), QStringLiteral("18/02/08")}));
    EXPECT_EQ(r.cols[3], (QStringList{QStringLiteral("20,21,22,23,24,25"), QStringLiteral("01,02,03,04,05,06")}));
    EXPECT_EQ(r.cols[5], (QStringList{QStringLiteral("5"), QStringLiteral("5")}));
    EXPECT_EQ(r.cols[10], (QStringList{QStringLiteral("常"), QStringLiteral("常")}));
    // The box follows the table's order: draw 1234 stands above draw 12.
    EXPECT_EQ(r.box, (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
                                  QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("20"), QStringLiteral("21"),
                                  QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("25")}));
    // The table itself is untouched until the caller commits.
    EXPECT_EQ(kosu.rowCount(), 4);
}

TEST(NarrowToResults, AStopGivesNothingToCommit)
{
    StandInTable kosu(QStringLiteral("frmKosu"), kosuListNames());
    fillSmall(kosu);
    uint8_t err = 0;
    struct StopAfter : IPump {
        uint8_t* flag;
        int left;
        void doEvents() override
        {
            // With left at 2, the first call only counts down to 1 and the second sets the flag,
            // so the stop arrives while the work is under way. Later calls go below 0 and change
            // nothing.
            if (--left == 0)
                *flag = 1;
        }
    } pump;
    // Neither field has an initial value, so both must be set before the pump is used.
    pump.flag = &err;
    pump.left = 2;
    LoopCtl ctl;
    ctl.pump = &pump;
    ctl.bytErr = &err;
    const NarrowedTable r = narrowToResults(kosu, {QStringLiteral("00007")}, ctl);
    // Draw 7 is in the table and would give one row, so the empty box and the zero rows show that
    // a stop leaves no partial result.
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.box.isEmpty());
    EXPECT_EQ(r.rows(), 0);
}

} // namespace

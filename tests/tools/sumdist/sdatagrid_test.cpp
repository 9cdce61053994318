// The grid as data: counting the sums, the layout, the marks, the red scan, the
// count edits and the draw's candidates, on the plain GridData.
#include "tools/sumdist/sdatagrid.h"

#include "qtprint.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::sdata;

namespace {

// A grid laid out and filled with these sums and counts.
struct Grid {
    // The byte flags below stand in for the window's state. loop() hands out their addresses, so a
    // test can set one from the pump's callback and the running grid function sees the change.
    GridData g;
    int cols = 0;
    uint8_t end = 0, sdataEnd = 0, err = 0;
    test::FakePump pump;

    // Builds the grid in the order the functions need: first the number of pairs, then the layout,
    // then the fill. Each pair takes a sum column and a count column, and one spare column follows
    // the last pair, so 36 sums give 2 pairs and 5 columns.
    explicit Grid(const QList<SumCount>& sums)
    {
        const int pairs = pairsFor(int(sums.size()));
        cols = 2 * pairs + 1;
        EXPECT_TRUE(layoutGrid(g, pairs, false, loop()));
        EXPECT_TRUE(fillGrid(g, sums, int(sums.size()), loop()));
    }
    LoopCtl loop() { return LoopCtl{&pump, &end, &err, &sdataEnd}; }
    // Row and column of a sum's cell.
    CellPos at(int sum) const
    {
        // Sums stand in the even columns and counts in the odd ones, so stepping by 2 keeps a
        // count with the same digits from being taken for a sum. A sum that is not found fails the
        // test and yields the header cell.
        for (int c = 0; c < cols; c += 2)
            for (int r = 1; r <= kDataRows; ++r)
                if (g.text(r, c) == QString::number(sum))
                    return {r, c};
        ADD_FAILURE() << "no sum " << sum;
        return {0, 0};
    }
    Color sumBack(int sum) const { return g.back(at(sum).row, at(sum).col); }
    Color countBack(int sum) const { return g.back(at(sum).row, at(sum).col + 1); }
    QString count(int sum) const { return g.text(at(sum).row, at(sum).col + 1); }
};

// Consecutive sums that share one count: sequence(100, 36, 4) gives 100 to 135, each drawn 4
// times. The list is ascending, so a sum's place in the grid follows from its value.
QList<SumCount> sequence(int first, int n, int count = 1)
{
    QList<SumCount> out;
    for (int i = 0; i < n; ++i)
        out.append({first + i, count});
    return out;
}

TEST(SdataGrid, PairsAndPlacement)
{
    // A pair holds 35 sums, so the cases sit on both sides of each multiple: 35 fits one pair and
    // 36 needs a second. An empty list still gets one pair, and 300 sums, which would need 9, are
    // held to 7.
    const struct {
        int distinct, pairs;
    } pairCases[] = {{0, 1}, {1, 1}, {35, 1}, {36, 2}, {70, 2}, {71, 3}, {140, 4}, {141, 5},
                     {210, 6}, {211, 7}, {223, 7}, {300, 7}};
    for (const auto& c : pairCases)
        EXPECT_EQ(pairsFor(c.distinct), c.pairs) << c.distinct;

    // Places are numbered from 1 and fill a pair downwards before the next one starts. The 223rd
    // sum comes after 6 full pairs (6 * 35 = 210), which puts it in row 13 of column 12.
    const struct {
        int n, row, col;
    } placeCases[] = {{1, 1, 0}, {35, 35, 0}, {36, 1, 2}, {70, 35, 2}, {71, 1, 4}, {223, 13, 12}};
    for (const auto& c : placeCases) {
        EXPECT_EQ(placeOf(c.n).row, c.row) << c.n;
        EXPECT_EQ(placeOf(c.n).col, c.col) << c.n;
    }
}

TEST(SdataGrid, CountingThePastSums)
{
    const QStringList sums = {QStringLiteral("130"), QStringLiteral("75"), QStringLiteral("130"),
                              QStringLiteral("200"), QStringLiteral("130"), QStringLiteral("75"),
                              QStringLiteral("130"), QStringLiteral("20")};
    test::FakePump pump;
    // Null flag pointers are allowed and mean that nothing can stop the loop; only the pump is
    // watched here.
    const LoopCtl lp{&pump, nullptr, nullptr, nullptr};
    // 20 lies outside the sums of six numbers and is not counted as a distinct sum.
    EXPECT_EQ(countDistinctSums(sums, int(sums.size()), lp), 3);
    // The second argument limits how many items are read from the front: the first two are 130 and
    // 75, so the result is 2 although the list holds more.
    EXPECT_EQ(countDistinctSums(sums, 2, lp), 2);

    QList<SumCount> out;
    int most = 0;
    bool stopped = true;
    // The slice leaves out the trailing 20. The runs come back in ascending order of sum, whatever
    // the order of the draws, together with the highest single count.
    ASSERT_TRUE(countSums(sums.mid(0, 7), 7, lp, &out, &most, &stopped));
    EXPECT_FALSE(stopped);
    EXPECT_EQ(out, QList<SumCount>({{75, 2}, {130, 4}, {200, 1}}));
    EXPECT_EQ(most, 4);
    // The 10 comes from the two distinct counts above, 8 items and then 2, and the 7 from
    // countSums.
    EXPECT_EQ(pump.calls(), 10 + 7);   // a message pass per item

    // A count that does not fit in a byte is the build's error.
    QStringList many;
    for (int i = 0; i < 256; ++i)
        many.append(QStringLiteral("100"));
    // A false result has two possible causes, and the stopped flag tells them apart: it stays
    // false here because the count overflowed and nobody closed the window. 255 is the last count
    // that passes.
    EXPECT_FALSE(countSums(many, 256, lp, &out, &most, &stopped));
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(countSums(many, 255, lp, &out, &most, &stopped));
    EXPECT_EQ(most, 255);
}

TEST(SdataGrid, EveryPossibleSumCountsAtMost222)
{
    // The list holds each sum from 21 to 243, which is 223 values, while the expected result is
    // 222. The default LoopCtl also shows that the count runs without a pump.
    QStringList all;
    for (int s = 21; s <= 243; ++s)
        all.append(QString::number(s));
    EXPECT_EQ(countDistinctSums(all, int(all.size()), LoopCtl{}), 222);
}

TEST(SdataGrid, StopWhileCounting)
{
    // The flag goes up during the third pass and no fourth pass follows, so the flag is read again
    // after each pass. The result is -1 because 0 could be mistaken for a list with no sums in
    // range.
    uint8_t sdataEnd = 0;
    test::FakePump pump;
    pump.onPump = [&] {
        if (pump.calls() == 3)
            sdataEnd = 1;
    };
    const QStringList sums(10, QStringLiteral("100"));
    EXPECT_EQ(countDistinctSums(sums, 10, LoopCtl{&pump, nullptr, nullptr, &sdataEnd}), -1);
    EXPECT_EQ(pump.calls(), 3);
}

TEST(SdataGrid, LayoutOfABuild)
{
    // 36 sums are one more than a pair holds, so the second pair has a single sum and 34 empty
    // rows. That lets the test look at filled and empty cells of the same column.
    Grid t(sequence(100, 36, 4));
    GridData& g = t.g;
    EXPECT_EQ(g.cols(), 5);
    EXPECT_EQ(g.rows(), kGridRows);
    EXPECT_EQ(g.text(0, 0), QStringLiteral("総数"));
    EXPECT_EQ(g.text(0, 1), QStringLiteral("回数"));
    EXPECT_EQ(g.text(0, 3), QStringLiteral("回数"));
    EXPECT_EQ(g.text(0, 4), QString());
    EXPECT_EQ(g.back(0, 2), kHeaderBack);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(g.colWidth(c), kColWidth);
        EXPECT_EQ(g.colAlignment(c), kAlignLeftBottom);
    }
    // The spare column and the spare row have no size, so the current cell parked where they meet
    // cannot be seen on the screen.
    EXPECT_EQ(g.colWidth(4), 0);
    EXPECT_EQ(g.rowHeight(kSpareRow), 0);
    EXPECT_EQ(g.curRow, kSpareRow);
    EXPECT_EQ(g.curCol, 4);
    // Sum columns in the sum background, empty cells included; counts without a colour.
    EXPECT_EQ(g.back(35, 2), kSumBack);
    EXPECT_EQ(g.text(35, 2), QString());
    EXPECT_EQ(g.back(1, 1), Color(0));
    // The 36th sum opens the second pair.
    EXPECT_EQ(g.text(35, 0), QStringLiteral("134"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("135"));
    EXPECT_EQ(g.text(1, 3), QStringLiteral("4"));
    EXPECT_EQ(sumOfCounts(g, t.cols), 36 * 4);
    // Painting has to be on again once the grid is filled, or the finished grid would not show.
    EXPECT_TRUE(g.redraw);
}

TEST(SdataGrid, NeverSeenSumsFromThePool)
{
    // Past draws: 100 four times, 150 once; the pool adds the never-seen 33 and 240.
    const QStringList past = {QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"),
                              QStringLiteral("100"), QStringLiteral("150")};
    // The pool repeats the past draws and adds the unseen sums, so the past counts come out
    // unchanged and 33 and 240 get 1 each.
    const QStringList pool = QStringList(past) << QStringLiteral("240") << QStringLiteral("33");
    QList<SumCount> runs;
    int total = 0;
    bool stopped = false;
    // With the third argument at 0 the 5 that follows has no effect: the total is just the 7 items
    // of the pool.
    ASSERT_TRUE(countPool(pool, past, 0, 5, LoopCtl{}, &runs, &total, &stopped));
    EXPECT_EQ(runs, QList<SumCount>({{33, 1}, {100, 4}, {150, 1}, {240, 1}}));
    EXPECT_EQ(total, 7);

    // With the third argument at 1, each distinct past sum gets one more per repetition, however
    // often it was drawn. Two repetitions take 100 from 4 to 6 and 150 from 1 to 3, while 33 and
    // 240 stay at 1.
    ASSERT_TRUE(countPool(pool, past, 1, 2, LoopCtl{}, &runs, &total, &stopped));
    EXPECT_EQ(runs, QList<SumCount>({{33, 1}, {100, 6}, {150, 3}, {240, 1}}));
    EXPECT_EQ(total, 7 + 2 * 2);
}

TEST(SdataGrid, EachRepetitionAddsEveryPastSumEvenWithOneDistinctSum)
{
    // With one distinct past sum, carrying the last walked item into the next
    // repetition would add it once in all instead of once per repetition.
    const QStringList past = {QStringLiteral("120"), QStringLiteral("120")};
    QList<SumCount> runs;
    int total = 0;
    bool stopped = false;
    ASSERT_TRUE(countPool(past, past, 1, 3, LoopCtl{}, &runs, &total, &stopped));
    EXPECT_EQ(runs, QList<SumCount>({{120, 2 + 3}}));
    EXPECT_EQ(total, 5);
}

TEST(SdataGrid, PoolCountAboveAByteIsAnError)
{
    // The repetitions count towards the byte limit as well: 250 from the pool plus 5 is 255 and
    // passes, plus 6 is 256 and fails.
    const QStringList pool(250, QStringLiteral("100"));
    QList<SumCount> runs;
    int total = 0;
    bool stopped = false;
    EXPECT_TRUE(countPool(pool, {QStringLiteral("100")}, 1, 5, LoopCtl{}, &runs, &total, &stopped));
    EXPECT_FALSE(countPool(pool, {QStringLiteral("100")}, 1, 6, LoopCtl{}, &runs, &total, &stopped));
    EXPECT_FALSE(stopped);
}

TEST(SdataGrid, HandMarksByClickAndDrag)
{
    // 80 sums fill two pairs and the first 10 rows of a third. Row 20 of column 4 is therefore an
    // empty sum cell, and column 6 is the spare column.
    Grid t(sequence(100, 80));
    const LoopCtl lp = t.loop();
    const CellPos s100 = t.at(100);
    // A click marks, a second click with the same colour unmarks.
    EXPECT_TRUE(markByMouse(t.g, t.cols, s100.row, s100.col, s100.row, s100.col, kGreenMark, lp));
    EXPECT_EQ(t.sumBack(100), kGreenMark);
    markByMouse(t.g, t.cols, s100.row, s100.col, s100.row, s100.col, kCyanMark, lp);
    EXPECT_EQ(t.sumBack(100), kGreenMark) << "another colour's mark stays";
    markByMouse(t.g, t.cols, s100.row, s100.col, s100.row, s100.col, kGreenMark, lp);
    EXPECT_EQ(t.sumBack(100), kSumBack);
    // Count cells and empty cells do not change.
    markByMouse(t.g, t.cols, 1, 1, 1, 1, kGreenMark, lp);
    EXPECT_EQ(t.g.back(1, 1), Color(0));
    markByMouse(t.g, t.cols, 20, 4, 20, 4, kGreenMark, lp);
    EXPECT_EQ(t.g.back(20, 4), kSumBack);
    // A press in the header row, the spare row or the spare column asks for a clear-all.
    EXPECT_FALSE(markByMouse(t.g, t.cols, 0, 0, 3, 0, kGreenMark, lp));
    EXPECT_FALSE(markByMouse(t.g, t.cols, kSpareRow, 0, 3, 0, kGreenMark, lp));
    EXPECT_FALSE(markByMouse(t.g, t.cols, 3, t.cols - 1, 3, 0, kGreenMark, lp));

    // A drag from a sum to one two pairs to the right marks the unmarked sums of
    // the rectangle, keeps marks of any colour and never colours count cells.
    t.g.setBack(2, 2, kPinkMark);
    // This drag runs up and to the left, from row 3, column 4 to row 1, column 0, so the function
    // has to put the corners in order before it walks the rectangle.
    EXPECT_TRUE(markByMouse(t.g, t.cols, 3, 4, 1, 0, kCyanMark, lp));
    for (int c = 0; c <= 4; c += 2)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(t.g.back(r, c), r == 2 && c == 2 ? kPinkMark : (t.g.text(r, c).isEmpty() ? kSumBack : kCyanMark))
                << r << "," << c;
    EXPECT_EQ(t.g.back(2, 1), Color(0));
    EXPECT_EQ(t.g.back(4, 0), kSumBack);
}

TEST(SdataGrid, MarkAllGreenClearOneColourClearAll)
{
    // The second pair holds 5 sums, so row 5 of column 2 is the last filled cell and row 6 the
    // first empty one. Hand marks colour sum cells and the red mark colours count cells, which is
    // why marking all green leaves the red cell alone.
    Grid t(sequence(100, 40));
    const LoopCtl lp = t.loop();
    t.g.setBack(1, 0, kCyanMark);
    t.g.setBack(2, 0, kPinkMark);
    t.g.setBack(3, 1, kRedMark);
    markAllGreen(t.g, t.cols, lp);
    EXPECT_EQ(t.g.back(1, 0), kGreenMark);
    EXPECT_EQ(t.g.back(2, 0), kGreenMark);
    EXPECT_EQ(t.g.back(5, 2), kGreenMark);
    EXPECT_EQ(t.g.back(6, 2), kSumBack) << "empty cells stay plain";
    EXPECT_EQ(t.g.back(3, 1), kRedMark);

    t.g.setBack(4, 0, kPinkMark);
    // Only cells in the given colour go back to plain, so the pink mark made after the green pass
    // stays, and so does the red count.
    clearColour(t.g, t.cols, kGreenMark, lp);
    EXPECT_EQ(t.g.back(1, 0), kSumBack);
    EXPECT_EQ(t.g.back(4, 0), kPinkMark);
    EXPECT_EQ(t.g.back(3, 1), kRedMark);

    clearAllMarks(t.g, t.cols, lp);
    // The spare column has an even number and is checked here as a sum column. The red count is
    // plain again too, so this clear covers both kinds of mark.
    for (int c = 0; c < t.cols; ++c)
        for (int r = 1; r <= kDataRows; ++r)
            ASSERT_EQ(t.g.back(r, c), c % 2 ? kCountBack : kSumBack) << r << "," << c;
}

TEST(SdataGrid, ClearAllStopsWhenTheWindowCloses)
{
    Grid t(sequence(100, 40));
    t.g.setBack(30, 2, kGreenMark);
    // The same pump served the layout and the fill, so its count may already be past 10 when the
    // clear starts. Comparing with >= makes the stop work in that case too.
    t.pump.onPump = [&] {
        if (t.pump.calls() >= 10)
            t.sdataEnd = 1;
    };
    clearAllMarks(t.g, t.cols, t.loop());
    EXPECT_EQ(t.g.back(10, 0), kSumBack);
    EXPECT_EQ(t.g.back(11, 0), kSumBack) << "sum cells already had their plain colour";
    EXPECT_EQ(t.g.back(1, 1), Color(0)) << "count cells after the stop are left as they are";
    EXPECT_EQ(t.g.back(30, 2), kGreenMark);
}

TEST(SdataGrid, RedScanStopsAtTheEndOfTheLastPair)
{
    // The last of the 40 sums is in row 5 of the second pair, so the counts written in rows 7 and
    // 30 have no sum beside them. A scan that went by the count text alone would take them in.
    Grid t(sequence(100, 40, 3));
    const LoopCtl lp = t.loop();
    t.g.setBack(2, 0, kGreenMark);
    // Garbage below the last sum is never looked at.
    t.g.setText(7, 3, QStringLiteral("9"));
    t.g.setText(30, 3, QStringLiteral("9"));
    ASSERT_TRUE(clearCountBacks(t.g, t.cols, lp));
    EXPECT_EQ(t.countBack(100), kCountBack);
    EXPECT_EQ(t.g.back(30, 3), Color(0));
    int asked = 0;
    // The callback decides for one sum at a time and the function paints the count cell beside it.
    // Of the 40 sums from 100 to 139, the 20 even ones are marked.
    const int marked = markRed(t.g, t.cols, false, [&](const QString& sum, const QString&) {
        ++asked;
        return sum.toInt() % 2 == 0;
    }, lp);
    EXPECT_EQ(asked, 40);
    EXPECT_EQ(marked, 20);
    EXPECT_EQ(t.countBack(100), kRedMark);
    EXPECT_EQ(t.countBack(101), kCountBack);
    EXPECT_EQ(t.sumBack(102), kSumBack);
    EXPECT_EQ(t.g.back(2, 0), kGreenMark) << "hand marks stay";
    EXPECT_EQ(t.g.back(30, 3), Color(0));

    removeRed(t.g, t.cols, lp);
    EXPECT_EQ(t.countBack(100), kCountBack);
    EXPECT_EQ(t.g.back(2, 0), kGreenMark);
}

TEST(SdataGrid, CountEdits)
{
    // The four sums stand in rows 1 to 4 in this order, and the edits walk them from the top,
    // which decides what has changed when a command stops halfway.
    Grid t({{90, 3}, {100, 75}, {110, 4}, {120, 2}});
    const LoopCtl lp = t.loop();
    t.g.setBack(t.at(90).row, t.at(90).col, kGreenMark);
    t.g.setBack(t.at(110).row, t.at(110).col, kGreenMark);
    int total = 0;
    // The total covers the whole grid and not just the changed cells: 5 + 75 + 5 + 2 = 87. A
    // colour that no cell carries gives false.
    EXPECT_TRUE(bulkSetCounts(t.g, t.cols, kGreenMark, QStringLiteral("5"), lp, &total));
    EXPECT_EQ(t.count(90), QStringLiteral("5"));
    EXPECT_EQ(t.count(110), QStringLiteral("5"));
    EXPECT_EQ(total, 5 + 75 + 5 + 2);
    EXPECT_FALSE(bulkSetCounts(t.g, t.cols, kPinkMark, QStringLiteral("5"), lp, &total));

    // +9 on a green 75 stops there; the counts before it are already changed.
    t.g.setBack(t.at(100).row, t.at(100).col, kGreenMark);
    // 90 goes from 5 to 14 first, then 75 + 9 = 84 would pass 80 and the walk ends before it
    // reaches 110. Earlier changes are not rolled back, so the caller must look at changed even
    // after a stop.
    const PmResult over = plusMinusCounts(t.g, t.cols, 1, 9, lp);
    EXPECT_EQ(over.stop, PmStop::Above80);
    EXPECT_TRUE(over.changed);
    EXPECT_EQ(t.count(90), QStringLiteral("14"));
    EXPECT_EQ(t.count(100), QStringLiteral("75"));
    EXPECT_EQ(t.count(110), QStringLiteral("5"));

    // -3 on red counts 2 and 3: the first stays, the command stops at 0.
    t.g.setBack(t.at(120).row, t.at(120).col + 1, kRedMark);
    // Colour 0 is red and is looked up on the count cells. The count of 120 is the only red one
    // here, and 2 - 3 = -1 stops the command before anything changes.
    const PmResult zero = plusMinusCounts(t.g, t.cols, 0, -3, lp);
    EXPECT_EQ(zero.stop, PmStop::ZeroOrBelow);
    EXPECT_FALSE(zero.changed);
    const PmResult none = plusMinusCounts(t.g, t.cols, 3, 1, lp);
    EXPECT_EQ(none.stop, PmStop::None);
    EXPECT_FALSE(none.changed);

    bool stopped = false;
    // canAddOne must come before addOneToAll: it refuses as soon as one count is at 80, so that
    // the addition does not have to stop halfway. A count of 79 may still rise to 80.
    EXPECT_TRUE(canAddOne(t.g, t.cols, lp, &stopped));
    t.g.setText(t.at(100).row, t.at(100).col + 1, QStringLiteral("80"));
    EXPECT_FALSE(canAddOne(t.g, t.cols, lp, &stopped));
    EXPECT_FALSE(stopped);
    t.g.setText(t.at(100).row, t.at(100).col + 1, QStringLiteral("79"));
    EXPECT_EQ(addOneToAll(t.g, t.cols, lp), 4);
    EXPECT_EQ(t.count(100), QStringLiteral("80"));
    EXPECT_EQ(t.count(120), QStringLiteral("3"));
}

TEST(SdataGrid, ColourStatistics)
{
    Grid t({{90, 3}, {100, 4}, {110, 4}, {120, 2}});
    const LoopCtl lp = t.loop();
    for (int s : {90, 100, 110})
        t.g.setBack(t.at(s).row, t.at(s).col, kGreenMark);
    // The red mark sits on the count cell and the green ones on the sum cells. The statistics take
    // the number from the count cell in both cases: 3 + 4 + 4 = 11 for green and 2 for red.
    t.g.setBack(t.at(120).row, t.at(120).col + 1, kRedMark);
    const ColourStats green = colourStats(t.g, t.cols, 1, lp);
    EXPECT_EQ(green.n, 3);
    EXPECT_EQ(green.total, 11);
    const ColourStats red = colourStats(t.g, t.cols, 0, lp);
    EXPECT_EQ(red.n, 1);
    EXPECT_EQ(red.total, 2);
    EXPECT_EQ(colourStats(t.g, t.cols, 3, lp).n, 0);
}

TEST(SdataGrid, DrawCandidatesByWeight)
{
    // A sum enters the work list as many times as its count says, so a random pick from the list
    // favours the sums drawn more often.
    Grid t({{90, 3}, {100, 1}, {110, 5}, {120, 2}});
    const LoopCtl lp = t.loop();
    t.g.setBack(t.at(90).row, t.at(90).col, kGreenMark);
    t.g.setBack(t.at(100).row, t.at(100).col, kGreenMark);
    t.g.setBack(t.at(110).row, t.at(110).col + 1, kRedMark);
    QStringList work;
    int count = 0;
    int lastVisited = 0;
    EXPECT_EQ(collectCandidates(t.g, t.cols, 1, lp, &work, &count, [&](int v) { lastVisited = v; }),
              CollectEnd::Done);
    EXPECT_EQ(work, QStringList({"90", "90", "90", "100"}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(lastVisited, 4) << "every non-empty sum cell is visited";

    work.clear();
    count = 0;
    collectCandidates(t.g, t.cols, 0, lp, &work, &count, nullptr);
    EXPECT_EQ(work, QStringList(5, QStringLiteral("110"))) << "red counts, hand marks play no part";

    // A cancel stops the collection.
    work.clear();
    count = 0;
    // The cancel arrives through the error flag this time, not the window's end flag, and is seen
    // before the first sum is added.
    t.pump.onPump = [&] { t.err = 1; };
    collectCandidates(t.g, t.cols, 1, lp, &work, &count, nullptr);
    EXPECT_TRUE(work.isEmpty());
}

TEST(SdataGrid, DrawWorkListHasALimit)
{
    // 140 sums with a count of 240 would give 33600 entries, more than the list may hold. The fill
    // takes counts above 80, since that limit belongs to the edits.
    QList<SumCount> sums;
    for (int i = 0; i < 140; ++i)
        sums.append({100 + i, 240});
    Grid t(sums);
    markAllGreen(t.g, t.cols, t.loop());
    QStringList work;
    int count = 0;
    EXPECT_EQ(collectCandidates(t.g, t.cols, 1, t.loop(), &work, &count, nullptr), CollectEnd::TooMany);
    // Collection ends exactly at the limit and not after the sum that crosses it.
    EXPECT_EQ(count, kMaxWorkItems);
}

} // namespace

/*
 * Tallies number texts into runs of sum and count, lays the runs out in a grid, and then marks,
 * edits and reads back that grid. Sums sit in the even columns with their counts one column to the
 * right, filled downwards and pair by pair, with a hidden spare column and row at the end. The
 * grid itself is the state: a hand colour behind a sum cell, or red behind a count cell, is the
 * selection that the later commands look for. Long loops poll a LoopCtl, so a stop can leave part
 * of the work done.
 */
#include "tools/sumdist/sdatagrid.h"

#include "platform/controls.h"

#include <algorithm>

namespace hk::sdata {

namespace {

constexpr int kByteMax = 255;

// A sum or count cell's number; an empty or non-numeric text counts 0.
int numberIn(const QString& t)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The value of a list item as a whole number in 0..9999, -1 when it is none.
int itemValue(const QString& t)
{
    // Unusable items give -1 instead of 0, because 0 is itself a value that can be tallied.
    // "10000", "-5" and "abc" all give -1.
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 9999 ? v : -1;
}

// The spare last column is taken off before halving, so 7 columns give 3 pairs; 0 columns give 0.
int pairsOf(int gridCols) { return std::max(0, (gridCols - 1) / 2); }

// Runs of a histogram in ascending order; false when a run does not fit in a byte.
bool runsOf(const std::vector<int>& hist, QList<SumCount>* out, int* maxCount)
{
    out->clear();
    int most = 0;
    for (int s = 0; s < int(hist.size()); ++s) {
        const int n = hist[size_t(s)];
        if (n == 0)
            continue;
        // A sum seen 255 times passes and one seen 256 times fails the whole tally. On failure,
        // out keeps the smaller sums already appended and maxCount is not written.
        if (n > kByteMax)
            return false;
        out->append({s, n});
        most = std::max(most, n);
    }
    if (maxCount)
        *maxCount = most;
    return true;
}

} // namespace

Color handColor(int index)
{
    // An index other than 0 or 1 falls through to pink.
    return index == 0 ? kGreenMark : index == 1 ? kCyanMark : kPinkMark;
}

Color choiceColor(int index)
{
    // Choice 0 is red, which lives on count cells; choices 1, 2 and 3 map to hands 0, 1 and 2,
    // whose colours live on sum cells. Callers that take a choice must therefore also pick the
    // column to look at.
    return index == 0 ? kRedMark : handColor(index - 1);
}

bool isHandMark(Color c)
{
    return c == kGreenMark || c == kCyanMark || c == kPinkMark;
}

int pairsFor(int distinct)
{
    // Rounds up: kDataRows sums need one pair and kDataRows + 1 need two. Zero sums still get one
    // pair, and the clamp means that a large tally may not fit whole.
    const int p = (std::max(distinct, 1) + kDataRows - 1) / kDataRows;
    return std::clamp(p, 1, kMaxPairs);
}

CellPos placeOf(int n)
{
    // n counts from 1 and row 0 is the header. Sum number kDataRows lands in the last data row of
    // column 0, and the next one in row 1 of column 2.
    return {(n - 1) % kDataRows + 1, 2 * ((n - 1) / kDataRows)};
}

// ---- counting -------------------------------------------------------------------

int countDistinctSums(const QStringList& sums, int n, const LoopCtl& loop)
{
    std::vector<bool> seen(244, false);
    const int last = std::min(n, int(sums.size()));
    for (int i = 0; i < last; ++i) {
        const int v = itemValue(sums[i]);
        // The range 21 to 243 holds 223 values, one more than the cap below, so the cap matters
        // only when every one of them occurs.
        if (v >= 21 && v <= 243)
            seen[size_t(v)] = true;
        // The result -1 means stopped, which keeps it apart from 0 for no usable sums.
        if (!loop.step())
            return -1;
    }
    // Never more than the 222 the build has room to count.
    return std::min(int(std::count(seen.begin(), seen.end(), true)), 222);
}

// False has two causes: a stop, reported through stopped, or a sum occurring too often for runsOf.
// After a stop, out and maxCount are left as they were.
bool countSums(const QStringList& sums, int n, const LoopCtl& loop, QList<SumCount>* out,
               int* maxCount, bool* stopped)
{
    *stopped = false;
    std::vector<int> hist(1000, 0);
    const int last = std::min(n, int(sums.size()));
    for (int i = 0; i < last; ++i) {
        const int v = itemValue(sums[i]);
        // Values from 1000 to 9999 pass itemValue but have no slot in this histogram, so they are
        // skipped.
        if (v >= 0 && v < 1000)
            ++hist[size_t(v)];
        if (!loop.step()) {
            *stopped = true;
            return false;
        }
    }
    return runsOf(hist, out, maxCount);
}

bool countPool(const QStringList& pool, const QStringList& pastSorted, int mode, int x,
               const LoopCtl& loop, QList<SumCount>* out, int* total, bool* stopped)
{
    *stopped = false;
    *total = 0;
    std::vector<int> hist(10000, 0);
    auto add = [&](const QString& item) {
        const int v = itemValue(item);
        // total grows only for items that really entered the histogram, so it equals the sum of
        // all the runs when the tally succeeds.
        if (v >= 0) {
            ++hist[size_t(v)];
            ++*total;
        }
    };
    for (const QString& item : pool) {
        loop.doEvents();
        add(item);
        if (loop.stopped()) {
            *stopped = true;
            return false;
        }
    }
    if (mode == 1) {
        for (int rep = 0; rep < x; ++rep) {
            // Each repetition adds every distinct past sum once: the comparison
            // starts afresh, or a single distinct sum would be added only once in all.
            QString previous;
            bool first = true;
            for (const QString& item : pastSorted) {
                loop.doEvents();
                // Only neighbours are compared, so pastSorted must have equal texts side by side.
                // With 21, 21, 30 and x = 2, both 21 and 30 are added twice and total grows by 4.
                if (first || item != previous)
                    add(item);
                previous = item;
                first = false;
            }
            if (loop.stopped()) {
                *stopped = true;
                return false;
            }
        }
    }
    return runsOf(hist, out, nullptr);
}

// ---- layout -----------------------------------------------------------------------

bool layoutGrid(GridCells& g, int pairs, bool whiteSpare, const LoopCtl& loop)
{
    // Two columns per pair plus the spare one; pairsOf relies on this shape to get the pairs back.
    const int cols = 2 * pairs + 1;
    g.setRedraw(false);
    g.setCols(cols);
    g.setRows(kSpareRow);
    for (int c = 0; c < cols - 1; ++c) {
        g.setColWidth(c, kColWidth);
        g.setColAlignment(c, kAlignLeftBottom);
        g.setBack(0, c, kHeaderBack);
        g.setText(0, c, c % 2 == 0 ? QStringLiteral("総数") : QStringLiteral("回数"));
        if (c % 2 == 0)
            for (int r = 1; r <= kDataRows; ++r)
                g.setBack(r, c, kSumBack);
        if (!loop.step()) {
            // Redrawing must be switched on again on each way out, or the grid would stay frozen
            // after a stop.
            g.setRedraw(true);
            return false;
        }
    }
    g.setColWidth(cols - 1, 0);
    if (whiteSpare)
        for (int r = 1; r <= kDataRows; ++r)
            g.setBack(r, cols - 1, kCountBack);
    // Rows count from 0, so with kSpareRow rows set above, the row of that index does not exist
    // yet. It has to be added before its height is set and the current cell is moved there.
    g.setRows(kGridRows);
    g.setRowHeight(kSpareRow, 0);
    // Parks the current cell in the corner of the zero-height row and zero-width column, away from
    // the data.
    g.setCurrent(kSpareRow, cols - 1);
    g.setRedraw(true);
    return true;
}

bool fillGrid(GridCells& g, const QList<SumCount>& sums, int limit, const LoopCtl& loop)
{
    g.setRedraw(false);
    // Sums beyond limit are dropped. Cells past the last sum are not touched, so this does not
    // clear older text.
    const int last = std::min(limit, int(sums.size()));
    for (int n = 1; n <= last; ++n) {
        const CellPos p = placeOf(n);
        g.setText(p.row, p.col, QString::number(sums[n - 1].sum));
        g.setText(p.row, p.col + 1, QString::number(sums[n - 1].count));
        if (!loop.step()) {
            g.setRedraw(true);
            return false;
        }
    }
    g.setRedraw(true);
    return true;
}

// ---- marks ------------------------------------------------------------------------

void clearAllMarks(GridCells& g, int gridCols, const LoopCtl& loop)
{
    for (int c = 0; c < gridCols; ++c)
        for (int r = 1; r <= kDataRows; ++r) {
            // Resets by column parity whatever the cell holds, so hand marks and red marks go
            // together.
            g.setBack(r, c, c % 2 == 1 ? kCountBack : kSumBack);
            if (!loop.step())
                return;
        }
}

bool markByMouse(GridCells& g, int gridCols, int fromRow, int fromCol, int toRow, int toCol,
                 Color hand, const LoopCtl& loop)
{
    // Only the starting cell is checked: it must be a data cell, not the header, spare row or
    // spare column. False means the mouse action was not taken up.
    if (fromRow <= 0 || fromRow >= kSpareRow || fromCol < 0 || fromCol >= gridCols - 1)
        return false;
    if (fromRow == toRow && fromCol == toCol) {
        if (g.text(fromRow, fromCol).isEmpty())
            return true;
        // A click toggles: a plain sum takes the hand's colour and a sum already in that colour
        // goes back to plain. Another hand's mark is left alone.
        const Color b = g.back(fromRow, fromCol);
        if (b == kSumBack)
            g.setBack(fromRow, fromCol, hand);
        else if (b == hand)
            g.setBack(fromRow, fromCol, kSumBack);
        return true;
    }
    // Sorting the corners lets a drag run in any direction: from row 5, column 2 to row 3, column
    // 0 covers rows 3 to 5 of columns 0 to 2. Unlike a click, a drag only adds marks.
    const int c0 = std::min(fromCol, toCol), c1 = std::max(fromCol, toCol);
    const int r0 = std::min(fromRow, toRow), r1 = std::max(fromRow, toRow);
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            if (!g.text(r, c).isEmpty() && g.back(r, c) == kSumBack)
                g.setBack(r, c, hand);
            loop.doEvents();
        }
        if (loop.stopped())
            break;
    }
    return true;
}

void markAllGreen(GridCells& g, int gridCols, const LoopCtl& loop)
{
    for (int c = 0; c < gridCols; c += 2)
        for (int r = 1; r <= kDataRows; ++r) {
            // Replaces the other hands' colours too, since the present back is not looked at.
            if (!g.text(r, c).isEmpty())
                g.setBack(r, c, kGreenMark);
            if (!loop.step())
                break;
        }
}

void clearColour(GridCells& g, int gridCols, Color mark, const LoopCtl& loop)
{
    for (int c = 0; c < gridCols; c += 2)
        for (int r = 1; r <= kDataRows; ++r) {
            if (g.back(r, c) == mark)
                g.setBack(r, c, kSumBack);
            if (!loop.step())
                break;
        }
}

// ---- red marks --------------------------------------------------------------------

bool clearCountBacks(GridCells& g, int gridCols, const LoopCtl& loop)
{
    for (int p = 0; p < pairsOf(gridCols); ++p) {
        const int c = 2 * p + 1;
        bool endedEmpty = false;
        for (int r = 1; r <= kDataRows; ++r) {
            loop.doEvents();
            // Filling runs down each pair before the next, so the first empty count means that no
            // filled cell follows and the remaining pairs can be skipped.
            if (g.text(r, c).isEmpty()) {
                endedEmpty = true;
                break;
            }
            g.setBack(r, c, kCountBack);
        }
        if (loop.stopped())
            return false;
        if (endedEmpty)
            break;
    }
    return true;
}

int markRed(GridCells& g, int gridCols, bool byCount,
            const std::function<bool(const QString& sum, const QString& count)>& meets,
            const LoopCtl& loop)
{
    int marked = 0;
    for (int p = 0; p < pairsOf(gridCols); ++p) {
        const int sc = 2 * p, cc = 2 * p + 1;
        bool endedEmpty = false;
        for (int r = 1; r <= kDataRows; ++r) {
            loop.doEvents();
            // byCount picks which cell of the pair ends the walk when empty; the test itself gets
            // both texts.
            if (g.text(r, byCount ? cc : sc).isEmpty()) {
                endedEmpty = true;
                break;
            }
            if (meets(g.text(r, sc), g.text(r, cc))) {
                // Red is only added here. Marks from an earlier condition stay unless
                // clearCountBacks or removeRed ran first.
                g.setBack(r, cc, kRedMark);
                ++marked;
            }
        }
        if (endedEmpty || loop.stopped())
            break;
    }
    return marked;
}

void removeRed(GridCells& g, int gridCols, const LoopCtl& loop)
{
    for (int p = 0; p < pairsOf(gridCols); ++p) {
        const int c = 2 * p + 1;
        for (int r = 1; r <= kDataRows; ++r) {
            if (!loop.step())
                break;
            // The colour is handled before the empty test, so a red cell without text is still
            // reset before its column ends.
            if (g.back(r, c) == kRedMark)
                g.setBack(r, c, kCountBack);
            if (g.text(r, c).isEmpty())
                break;
        }
    }
}

// ---- counts -------------------------------------------------------------------------

int sumOfCounts(const GridCells& g, int gridCols)
{
    int total = 0;
    for (int c = 1; c < gridCols; c += 2)
        for (int r = 1; r <= kDataRows; ++r)
            total += numberIn(g.text(r, c));
    return total;
}

bool bulkSetCounts(GridCells& g, int gridCols, Color hand, const QString& value,
                   const LoopCtl& loop, int* total)
{
    bool changed = false;
    *total = 0;
    for (int c = 0; c < gridCols; c += 2) {
        for (int r = 1; r <= kDataRows; ++r) {
            loop.doEvents();
            // Skipping empty sums also passes over the spare column, for which c + 1 would lie
            // outside the grid.
            if (g.text(r, c).isEmpty())
                continue;
            if (g.back(r, c) == hand) {
                // Written before the total is taken, so the total uses the new value. Counts 3 and
                // 5 with only the first marked and value "10" give 15.
                g.setText(r, c + 1, value);
                changed = true;
            }
            *total += numberIn(g.text(r, c + 1));
        }
        if (loop.stopped())
            break;
    }
    return changed;
}

PmResult plusMinusCounts(GridCells& g, int gridCols, int choice, int x, const LoopCtl& loop)
{
    PmResult res;
    // Checks and changes one count cell; false when the command must stop there.
    auto change = [&](int r, int c) {
        // The result must stay within 1 to kMaxCount. With x = -2, a count of 3 becomes 1, while a
        // count of 2 would become 0 and ends the command unchanged.
        const int next = numberIn(g.text(r, c)) + x;
        if (next > kMaxCount) {
            res.stop = PmStop::Above80;
            return false;
        }
        if (next <= 0) {
            res.stop = PmStop::ZeroOrBelow;
            return false;
        }
        g.setText(r, c, QString::number(next));
        res.changed = true;
        return true;
    };
    const bool red = choice == 0;
    const Color mark = choiceColor(choice);
    for (int c = red ? 1 : 0; c < gridCols; c += 2) {
        // Red sits on the count cell itself; a hand colour sits on the sum, with the count to
        // change one column right.
        const int cc = red ? c : c + 1;
        for (int r = 1; r <= kDataRows; ++r) {
            if (!loop.step())
                break;
            if (g.back(r, c) != mark)
                continue;
            if (g.text(r, cc).isEmpty())
                break;
            // Cells changed before the failing one keep their new counts, so changed and a stop
            // reason can both be set in the result.
            if (!change(r, cc))
                return res;
        }
        if (loop.stopped())
            break;
    }
    return res;
}

// Dry run for addOneToAll, which checks no limit itself. Both must walk the cells in the same
// order and end at the first empty count, or a count could pass kMaxCount.
bool canAddOne(const GridCells& g, int gridCols, const LoopCtl& loop, bool* stopped)
{
    *stopped = false;
    for (int c = 1; c < gridCols; c += 2) {
        for (int r = 1; r <= kDataRows; ++r) {
            if (g.text(r, c).isEmpty())
                return true;
            if (numberIn(g.text(r, c)) + 1 > kMaxCount)
                return false;
        }
        if (!loop.step()) {
            *stopped = true;
            return false;
        }
    }
    return true;
}

int addOneToAll(GridCells& g, int gridCols, const LoopCtl& loop)
{
    int n = 0;
    for (int c = 1; c < gridCols; c += 2) {
        for (int r = 1; r <= kDataRows; ++r) {
            // n is the number of counts raised, and after a stop it covers just the columns done
            // so far.
            if (g.text(r, c).isEmpty())
                return n;
            g.setText(r, c, QString::number(numberIn(g.text(r, c)) + 1));
            ++n;
        }
        if (!loop.step())
            break;
    }
    return n;
}

ColourStats colourStats(const GridCells& g, int gridCols, int choice, const LoopCtl& loop)
{
    ColourStats s;
    const Color mark = choiceColor(choice);
    for (int c = 1; c < gridCols; c += 2) {
        for (int r = 1; r <= kDataRows; ++r) {
            loop.doEvents();
            // Red is read from the count cell, a hand colour from the sum cell to its left; the
            // total comes from the count either way.
            const Color b = choice == 0 ? g.back(r, c) : g.back(r, c - 1);
            if (b == mark) {
                ++s.n;
                s.total += numberIn(g.text(r, c));
            }
        }
        if (loop.stopped())
            break;
    }
    return s;
}

// ---- the draw's candidates ------------------------------------------------------------

CollectEnd collectCandidates(const GridCells& g, int gridCols, int choice, const LoopCtl& loop,
                             QStringList* work, int* count,
                             const std::function<void(int visited)>& visited)
{
    int seen = 0;
    const bool red = choice == 0;
    const Color mark = choiceColor(choice);
    for (int p = 0; p < pairsOf(gridCols); ++p) {
        const int sc = 2 * p, cc = 2 * p + 1;
        for (int r = 1; r <= kDataRows; ++r) {
            const int looked = red ? cc : sc;
            // An empty cell ends only this pair; the walk goes on with the next.
            if (g.text(r, looked).isEmpty())
                break;
            if (g.back(r, looked) == mark) {
                const QString sum = g.text(r, sc);
                const int weight = numberIn(g.text(r, cc));
                // Repeats the sum once per count, so a sum with count 3 takes three places in work
                // and weighs three times as much as one with count 1.
                for (int k = 0; k < weight; ++k) {
                    // Stopped: no further item, cell or progress.
                    if (!loop.step())
                        return CollectEnd::Done;
                    // count is not reset here, so items the caller already has count towards the
                    // limit. On TooMany, the items added so far stay in work.
                    if (*count >= kMaxWorkItems)
                        return CollectEnd::TooMany;
                    work->append(sum);
                    ++*count;
                }
            }
            // Progress counts each filled cell, marked or not, after its copies are added.
            ++seen;
            if (visited)
                visited(seen);
        }
    }
    return CollectEnd::Done;
}

} // namespace hk::sdata

#pragma once
// The sum distribution grid as data: up to seven sum/count column pairs of 35 data
// rows under a header row, a spare column and a spare row where the current cell
// hides. A cell's background colour is the only record of a mark, so every command
// reads and writes cells through GridCells, which the window's flex grid and the
// plain GridData (tests, benchmarks) both implement. Every loop lets window messages
// through and stops when the program ends or the window closes (LoopCtl).

#include "platform/colors.h"
#include "core/gridcells.h"
#include "core/loopctl.h"
#include "platform/services.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace hk {
class FlexGrid;
}

namespace hk::sdata {

constexpr int kDataRows = 35;
constexpr int kSpareRow = 36;
constexpr int kGridRows = 37;
constexpr int kMaxPairs = 7;
constexpr int kColWidth = 500;
constexpr int kAlignLeftBottom = 2;
constexpr int kMaxCount = 80;          // every count edit keeps counts at most this
constexpr int kMaxWorkItems = 32767;   // the draw's work list and its counter

constexpr Color kHeaderBack = kSysButtonFace;
constexpr Color kSumBack = 0xC0E0FF;
constexpr Color kCountBack = 0xFFFFFF;
constexpr Color kGreenMark = 0x00FF00;
constexpr Color kCyanMark = 0xFFFF00;
constexpr Color kPinkMark = 0xFF80FF;
constexpr Color kRedMark = 0x0000FF;

// Mark colour of a hand colour index (0 green, 1 cyan, anything else pink).
Color handColor(int index);
// Mark colour of a colour choice 0 red, 1 green, 2 cyan, 3 pink.
Color choiceColor(int index);
bool isHandMark(Color c);

// Column pairs for `distinct` sums: 35 to a pair, at least 1, at most 7.
int pairsFor(int distinct);
// Row and column of the n-th sum (1-based) in ascending order.
struct CellPos {
    int row = 0;
    int col = 0;
};
CellPos placeOf(int n);

// ---- counting the past sums ---------------------------------------------------

struct SumCount {
    int sum = 0;
    int count = 0;
    bool operator==(const SumCount& o) const { return sum == o.sum && count == o.count; }
};

// The number of distinct sums 21..243 among the first `n` items, at most 222
// (one histogram pass). -1 when the loop was stopped.
int countDistinctSums(const QStringList& sums, int n, const LoopCtl& loop);

// The sums of the first `n` items in ascending order with their counts, in one
// histogram pass. False when a count does not fit in a byte (the caller's error
// path) or the loop was stopped (*stopped set).
bool countSums(const QStringList& sums, int n, const LoopCtl& loop, QList<SumCount>* out,
               int* maxCount, bool* stopped);

// The grid that the never-seen-sum rebuild shows: every item of the sum pool, plus
// in mode 1 each distinct past sum `x` more times (once per repetition). False on a
// count above a byte or a stop (*stopped set). *total is the number of items counted.
bool countPool(const QStringList& pool, const QStringList& pastSorted, int mode, int x,
               const LoopCtl& loop, QList<SumCount>* out, int* total, bool* stopped);

// ---- layout -------------------------------------------------------------------

// Shapes the grid for `pairs` column pairs: headers, widths, alignment, the sum
// background on the sum columns, the hidden spare column and row, and the current
// cell at the spare corner. `whiteSpare` also paints the spare column white (the
// rebuild does). False when the loop was stopped before the end.
bool layoutGrid(GridCells& g, int pairs, bool whiteSpare, const LoopCtl& loop);
// Writes the first `limit` sums and counts in their cells. False when stopped.
bool fillGrid(GridCells& g, const QList<SumCount>& sums, int limit, const LoopCtl& loop);

// ---- marks --------------------------------------------------------------------

// Every data cell back to its plain background (the spare column included).
void clearAllMarks(GridCells& g, int gridCols, const LoopCtl& loop);
// A release of a marking button: one cell toggles the hand mark, a rectangle marks
// every unmarked sum in it. False (nothing done) when the press began in the header
// row, the spare row or the spare column: the caller clears every mark then.
bool markByMouse(GridCells& g, int gridCols, int fromRow, int fromCol, int toRow, int toCol,
                 Color hand, const LoopCtl& loop);
void markAllGreen(GridCells& g, int gridCols, const LoopCtl& loop);
void clearColour(GridCells& g, int gridCols, Color mark, const LoopCtl& loop);

// ---- red marks ----------------------------------------------------------------

// Every count cell back to the count background, pair by pair down to the first
// empty cell. False when stopped.
bool clearCountBacks(GridCells& g, int gridCols, const LoopCtl& loop);
// Marks red the count cell of every row that `meets` (given the sum and count
// texts; the rule reads its parameters as they are at that row). `byCount`: the
// examined cell is the count cell (rules 0 and 1), else the sum cell. Returns the
// number of cells marked.
int markRed(GridCells& g, int gridCols, bool byCount,
            const std::function<bool(const QString& sum, const QString& count)>& meets,
            const LoopCtl& loop);
void removeRed(GridCells& g, int gridCols, const LoopCtl& loop);

// ---- counts -------------------------------------------------------------------

// The sum of every count in the grid.
int sumOfCounts(const GridCells& g, int gridCols);

// Sets the count of every sum marked `hand` to `value`; *total gets the sum of
// all counts looked at. True when a count was changed.
bool bulkSetCounts(GridCells& g, int gridCols, Color hand, const QString& value,
                   const LoopCtl& loop, int* total);

enum class PmStop { None, Above80, ZeroOrBelow };
struct PmResult {
    bool changed = false;
    PmStop stop = PmStop::None;
};
// Adds x to the counts of the colour choice (0 red, 1 green, 2 cyan, 3 pink),
// stopping at the first count that would leave 1..80.
PmResult plusMinusCounts(GridCells& g, int gridCols, int choice, int x, const LoopCtl& loop);

// Whether every count can take 1 more (none above 80 afterwards); false also when
// stopped (*stopped set).
bool canAddOne(const GridCells& g, int gridCols, const LoopCtl& loop, bool* stopped);
// Adds 1 to every count; the number of cells changed.
int addOneToAll(GridCells& g, int gridCols, const LoopCtl& loop);

struct ColourStats {
    int n = 0;
    int total = 0;
};
// The cells of a colour choice and the total of their counts (every data row).
ColourStats colourStats(const GridCells& g, int gridCols, int choice, const LoopCtl& loop);

// ---- the draw's candidates -------------------------------------------------------

enum class CollectEnd { Done, TooMany };
// Appends each sum of the colour choice once per unit of its count to `work`,
// counting the items in *count. `visited` runs after each non-empty cell looked at.
// TooMany when the list would pass kMaxWorkItems; Done also when a step of `loop`
// saw a stop (the caller asks the loop).
CollectEnd collectCandidates(const GridCells& g, int gridCols, int choice, const LoopCtl& loop,
                             QStringList* work, int* count,
                             const std::function<void(int visited)>& visited);

} // namespace hk::sdata

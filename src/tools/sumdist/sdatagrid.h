#pragma once
// The sum distribution grid as data: up to seven sum/count column pairs of 35 data
// rows under a header row, a spare column and a spare row where the current cell
// hides. A cell's background colour is the only record of a mark, so every command
// reads and writes cells through SdataCells, which the window's flex grid and the
// plain GridData (tests, benchmarks) both implement. Every loop lets window messages
// through and stops when the program ends or the window closes (LoopCtl).

#include "platform/colors.h"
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

// The cells and layout of the grid. Out-of-range cells read "" and colour 0 and
// ignore writes.
class SdataCells {
public:
    virtual ~SdataCells() = default;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual void setRows(int n) = 0;
    virtual void setCols(int n) = 0;
    virtual QString text(int r, int c) const = 0;
    virtual void setText(int r, int c, const QString& t) = 0;
    virtual Color back(int r, int c) const = 0;
    virtual void setBack(int r, int c, Color color) = 0;
    virtual void setColWidth(int c, int twips) = 0;
    virtual void setColAlignment(int c, int a) = 0;
    virtual void setRowHeight(int r, int twips) = 0;
    virtual void setCurrent(int r, int c) = 0;
    virtual void setRedraw(bool on) = 0;
    // Every text and cell colour goes; sizes and counts stay.
    virtual void clearCells() = 0;
};

// The plain grid (tests and benchmarks); it also remembers widths and heights.
class GridData : public SdataCells {
public:
    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    void setRows(int n) override;
    void setCols(int n) override;
    QString text(int r, int c) const override;
    void setText(int r, int c, const QString& t) override;
    Color back(int r, int c) const override;
    void setBack(int r, int c, Color color) override;
    void setColWidth(int c, int twips) override;
    void setColAlignment(int c, int a) override;
    void setRowHeight(int r, int twips) override;
    void setCurrent(int r, int c) override { curRow = r; curCol = c; }
    void setRedraw(bool on) override { redraw = on; }
    void clearCells() override;

    int colWidth(int c) const { return c >= 0 && c < int(widths_.size()) ? widths_[size_t(c)] : -1; }
    int colAlignment(int c) const { return c >= 0 && c < int(aligns_.size()) ? aligns_[size_t(c)] : -1; }
    int rowHeight(int r) const { return r >= 0 && r < int(heights_.size()) ? heights_[size_t(r)] : -1; }
    int curRow = 0;
    int curCol = 0;
    bool redraw = true;

private:
    struct Cell {
        QString text;
        Color back = 0;
    };
    bool valid(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
    void resize();
    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> cells_;
    std::vector<int> widths_, aligns_, heights_;
};

// The window's flex grid seen as grid cells.
class FlexCells : public SdataCells {
public:
    explicit FlexCells(FlexGrid& g) : g_(g) {}
    int rows() const override;
    int cols() const override;
    void setRows(int n) override;
    void setCols(int n) override;
    QString text(int r, int c) const override;
    void setText(int r, int c, const QString& t) override;
    Color back(int r, int c) const override;
    void setBack(int r, int c, Color color) override;
    void setColWidth(int c, int twips) override;
    void setColAlignment(int c, int a) override;
    void setRowHeight(int r, int twips) override;
    void setCurrent(int r, int c) override;
    void setRedraw(bool on) override;
    void clearCells() override;

private:
    FlexGrid& g_;
};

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
bool layoutGrid(SdataCells& g, int pairs, bool whiteSpare, const LoopCtl& loop);
// Writes the first `limit` sums and counts in their cells. False when stopped.
bool fillGrid(SdataCells& g, const QList<SumCount>& sums, int limit, const LoopCtl& loop);

// ---- marks --------------------------------------------------------------------

// Every data cell back to its plain background (the spare column included).
void clearAllMarks(SdataCells& g, int gridCols, const LoopCtl& loop);
// A release of a marking button: one cell toggles the hand mark, a rectangle marks
// every unmarked sum in it. False (nothing done) when the press began in the header
// row, the spare row or the spare column: the caller clears every mark then.
bool markByMouse(SdataCells& g, int gridCols, int fromRow, int fromCol, int toRow, int toCol,
                 Color hand, const LoopCtl& loop);
void markAllGreen(SdataCells& g, int gridCols, const LoopCtl& loop);
void clearColour(SdataCells& g, int gridCols, Color mark, const LoopCtl& loop);

// ---- red marks ----------------------------------------------------------------

// Every count cell back to the count background, pair by pair down to the first
// empty cell. False when stopped.
bool clearCountBacks(SdataCells& g, int gridCols, const LoopCtl& loop);
// Marks red the count cell of every row that `meets` (given the sum and count
// texts; the rule reads its parameters as they are at that row). `byCount`: the
// examined cell is the count cell (rules 0 and 1), else the sum cell. Returns the
// number of cells marked.
int markRed(SdataCells& g, int gridCols, bool byCount,
            const std::function<bool(const QString& sum, const QString& count)>& meets,
            const LoopCtl& loop);
void removeRed(SdataCells& g, int gridCols, const LoopCtl& loop);

// ---- counts -------------------------------------------------------------------

// The sum of every count in the grid.
int sumOfCounts(const SdataCells& g, int gridCols);

// Sets the count of every sum marked `hand` to `value`; *total gets the sum of
// all counts looked at. True when a count was changed.
bool bulkSetCounts(SdataCells& g, int gridCols, Color hand, const QString& value,
                   const LoopCtl& loop, int* total);

enum class PmStop { None, Above80, ZeroOrBelow };
struct PmResult {
    bool changed = false;
    PmStop stop = PmStop::None;
};
// Adds x to the counts of the colour choice (0 red, 1 green, 2 cyan, 3 pink),
// stopping at the first count that would leave 1..80.
PmResult plusMinusCounts(SdataCells& g, int gridCols, int choice, int x, const LoopCtl& loop);

// Whether every count can take 1 more (none above 80 afterwards); false also when
// stopped (*stopped set).
bool canAddOne(const SdataCells& g, int gridCols, const LoopCtl& loop, bool* stopped);
// Adds 1 to every count; the number of cells changed.
int addOneToAll(SdataCells& g, int gridCols, const LoopCtl& loop);

struct ColourStats {
    int n = 0;
    int total = 0;
};
// The cells of a colour choice and the total of their counts (every data row).
ColourStats colourStats(const SdataCells& g, int gridCols, int choice, const LoopCtl& loop);

// ---- the draw's candidates -------------------------------------------------------

enum class CollectEnd { Done, TooMany };
// Appends each sum of the colour choice once per unit of its count to `work`,
// counting the items in *count. `visited` runs after each non-empty cell looked at.
// TooMany when the list would pass kMaxWorkItems; Done also when a step of `loop`
// saw a stop (the caller asks the loop).
CollectEnd collectCandidates(const SdataCells& g, int gridCols, int choice, const LoopCtl& loop,
                             QStringList* work, int* count,
                             const std::function<void(int visited)>& visited);

} // namespace hk::sdata

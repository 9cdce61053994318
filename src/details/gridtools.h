#pragma once
// The details grid's tools as plain code, without a window: the cleaning and checks
// of the in-grid search text, the input rules of each grid column, the matching and
// the colour marks over the grid's cells, and the CSV text of the grid. The window
// (frmJkn) reads its controls, calls these and writes the results back; the tests
// and the benchmark run them on plain cells.

#include "core/gridcells.h"
#include "core/loopctl.h"
#include "platform/colors.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace hk::details {

constexpr Color kMarkOrange = 0x80C0FF;    // search hits and the "橙" paint
constexpr Color kMarkLightBlue = 0xFFFF00; // the "水" paint
constexpr int kParkedLeft = 12240;         // the search panel's place while closed

// ---- narrowing by one column -----------------------------------------------

// The rows (0-based, in order) that stay when the grid is narrowed to the rows whose
// key cell matches `value`: the key without its trailing blanks equals the value
// without its trailing blanks, or with `tail` > 0 their last `tail` characters are
// equal. `keys` holds the key cells of the first rows (a row past its end never
// matches); `rows` is the number of rows to go through. `step` runs before each
// row and returns false to stop: nullopt then, and nothing is to be rewritten.
std::optional<QList<int>> narrowRows(const QStringList& keys, int rows, const QString& value, int tail,
                                     const std::function<bool()>& step = {});

// ---- paint colours ---------------------------------------------------------

// The paint colour of choice 0..9 (9 is white); nullopt for any other index.
std::optional<Color> paintColour(int index);
// The caption colour the choice is shown in.
Color paintCaptionColour(int index);
// What a paint click makes of a cell of colour `current` with choice `index`: the
// same colour again turns the cell white, white always paints white, an index
// outside 0..9 leaves the cell as it is.
Color paintedColour(Color current, int index);

// ---- the search text -------------------------------------------------------

// Removes every CR LF, then every lone LF, then every lone CR.
QString removeLineBreaks(const QString& text);
// True when every character other than a blank of either width is one the grid's
// cells can hold (exact comparison against the list of usable characters).
bool usableCharacters(const QString& text);
// Whether the text holds a blank of either width, and the text without them.
bool hasBlank(const QString& text);
QString removeBlanks(const QString& text);

// ---- columns ---------------------------------------------------------------

// The eleven titles of the grid's layout (sum layout: 総数 and 奇数偶数割合 in columns
// 4 and 5; count layout: 奇数偶数割合 and 間隔合計).
const QStringList& columnTitles(bool sumLayout);
// The column of the layout whose title equals `title` exactly; -1 for none.
int columnOfTitle(const QString& title, bool sumLayout);

// The input rules of one column, tested in their order. Returns the message of the
// first rule that refuses the text, or an empty text when the search may go on.
// `pump` runs before each rule that looks at the characters one by one.
QString columnRuleMessage(int col, bool sumLayout, const QString& text,
                          const std::function<void()>& pump = {});

// ---- result messages -------------------------------------------------------

QString allCellsResultMessage(const QString& text, int cells, int rows);
QString oneColumnResultMessage(const QString& title, const QString& text, int hits);

// ---- the grid's cells --------------------------------------------------------

// The tools work on the details grid through GridCells (core/gridcells.h): row 0 is
// the title row, rows 1 .. rows()−2 the data rows, the last row the grey end row.

struct Found {
    int cells = 0;
    int rows = 0;
    bool stopped = false; // the application began to end: counts are partial
};

// Paints orange every data cell (all columns) whose text contains `text` under text
// comparison, and counts the cells and the rows holding one. Stops after a row once
// the loop says the application is ending.
Found searchAllCells(GridCells& g, const QString& text, const LoopCtl& loop);
// The same for one column; it runs to its end.
int searchColumn(GridCells& g, int col, const QString& text, const LoopCtl& loop);

// The first data cell (column by column, rows within) of colour `colour`; false
// when there is none or the application began to end before one was found.
bool hasDataCellOf(GridCells& g, Color colour, const LoopCtl& loop);
// Turns every data cell of colour `from` into `to`, column by column, stopping
// after a cell once the application is ending. False when it stopped.
bool recolourColumnwise(GridCells& g, Color from, Color to, const LoopCtl& loop);

// The commands' loop: the data rows, columns 0..10, one pump per row, leaving after
// a row once the application is ending. With `from` unset every cell becomes `to`.
void recolourRows(GridCells& g, std::optional<Color> from, Color to, const LoopCtl& loop);

// Every cell of the data rows that is not white becomes white (all columns).
void clearMarks(GridCells& g, const LoopCtl& loop);

// ---- CSV ---------------------------------------------------------------------

struct CsvBuild {
    QString text;
    int lastRow = 0; // the last exported row
    int lastCol = 0; // the last exported column
    bool stopped = false;
};
// The grid's title row and its data rows down to the last one whose draw number is
// not empty, columns 0 up to the last titled one, fields joined by ",", lines by
// CR LF with none after the last. A "," inside a data cell becomes ".".
CsvBuild jknCsvText(const GridCells& g, const LoopCtl& loop);

} // namespace hk::details

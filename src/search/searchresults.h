#pragma once
// What the search screen does with its result list (draw numbers as "00000"),
// free of windows: the CSV text of the found rows of the table searched, and the
// count screen's table and number box narrowed to the found draws. Both take the
// whole result list at once and look rows up by draw number, so their cost grows
// with the rows, not with rows times results.

#include "core/screens.h"
#include "core/loopctl.h"

#include <QString>
#include <QStringList>
#include <array>

namespace hk {

// A table cell's draw number in the result list's form: numeric text padded with
// zeros to five digits ("12" -> "00012"); any other text as it stands.
QString fiveDigitDraw(const QString& text);

// The CSV export of the rows of `table` whose draw number is in `results`, in the
// table's order (a row once for every result naming it), under the sixteen field
// names of the sum screen (sum) or the count screen. Header, CR LF, the lines
// joined by CR LF. One step of the loop per table row; `stopped` (text empty)
// when a step saw a stop.
struct ResultCsv {
    QString text;
    bool stopped = false;
};
ResultCsv searchResultCsv(const IPastDrawTable& table, bool sum, const QStringList& results, const LoopCtl& ctl = {});

// The count screen's eleven columns, in the order the narrowing writes them:
// 回数, 日付, 曜日, 出目, 奇数偶数割合, 間隔合計, 干支, 六曜, 月齢, 平均上下, 新規.
constexpr int kNarrowCols = 11;
const std::array<PastCol, kNarrowCols>& narrowColumns();

// The table narrowed to the results, built aside: row k for result k (its draw
// number without leading zeros, the other cells from the table's row of that
// draw, empty when the table has none), and the number box rebuilt from the six
// numbers of every table row that a result names, in table order. Nothing is
// written anywhere; `stopped` when the loop control stopped it (the caller then
// keeps everything as it was).
struct NarrowedTable {
    std::array<QStringList, kNarrowCols> cols;
    QStringList box;
    bool stopped = false;
    int rows() const { return int(cols[0].size()); }
};
NarrowedTable narrowToResults(const IPastDrawTable& table, const QStringList& results, const LoopCtl& ctl = {});

} // namespace hk

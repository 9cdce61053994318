#pragma once
// The count screen's past-draw table as data, and what the panel does with whole
// rows of it: keeping one weekday's draws, narrowing to the rows that hold marked
// statistics values, the CSV text of the shown rows and the status row's captions.
// The window reads its eleven lists into a KosuTable, calls these and writes the
// result back (readKosuTable / writeKosuTable).

#include "core/screens.h"
#include "core/loopctl.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace hk {

// The columns in the order the CSV export writes them (draw number, date, weekday,
// numbers, odd/even split, interval sum, day sign, rokuyō, moon age, average
// up/down, new-sum mark).
enum KosuCol : int {
    KcKaisu, KcHiduke, KcYoubi, KcDeme, KcKigu, KcKnkkGk, KcEto, KcRokuyo, KcGetsurei, KcAveUd, KcShinki,
    KcCount
};

// The list of each column on the count screen: List4, List5, List6, List1, List2,
// List3, List7, List10, List11, List9, List12.
const std::array<QString, KcCount>& kosuTableLists();

struct KosuTable {
    std::array<QStringList, KcCount> cols;
    int rows() const { return int(cols[KcKaisu].size()); }
    void append(const std::array<QString, KcCount>& row)
    {
        for (int c = 0; c < KcCount; ++c)
            cols[c].append(row[c]);
    }
};

// Reads the first `rows` rows of every column (all rows of List4 when rows < 0).
KosuTable readKosuTable(const IFillTarget& t, int rows = -1);

// Empties the eleven lists and appends the table's rows, letting messages run
// before each row and stopping after a row when the loop control says so. Returns
// the rows written.
struct WriteOutcome {
    int written = 0;
    bool stopped = false;
};
WriteOutcome writeKosuTable(IPastDrawTable& t, const KosuTable& rows, const LoopCtl& ctl = {});

// A text without its trailing half-width blanks.

enum class RowsOutcome { Done, Stopped, Fault };

// Keeps the rows of the first `n` rows whose weekday is `youbi` ("月" / "木"), in
// their order. The draw number and the interval sum are carried as numbers (a text
// that is no 16-bit whole number is a fault), every other text cut to its field
// width (8, 1, 17, 6, 1, 2, 2, 4, 1) and kept without trailing blanks, so a one-digit
// moon age comes back as the digit alone. Lets messages run before each row and
// stops after a row on bytEnd / bytErr.
struct KeepResult {
    RowsOutcome outcome = RowsOutcome::Done;
    KosuTable kept;
};
KeepResult keepWeekday(const KosuTable& t, int n, const QString& youbi, const LoopCtl& ctl = {});

// The rows that hold a marked value of the statistic `mode` (0 numbers, 1 interval
// sums, 2 odd/even splits): `marked[i]` tells whether pair i is marked and
// `headers[i]` is the caption of its value label. Only the statistic's active pairs
// count. Ascending row indexes; `stopped` when the loop control stopped it.
struct MatchResult {
    QList<int> rows;
    bool stopped = false;
};
MatchResult narrowMatch(uint8_t mode, const std::array<bool, 43>& marked, const QStringList& headers,
                        const KosuTable& t, const LoopCtl& ctl = {});

// The rows named, each text cut to the narrowing's widths (4, 8, 1, 17, 6, 2, 1, 2,
// 2, 4, 1) and without trailing blanks.
struct CopyResult {
    KosuTable kept;
    bool stopped = false;
};
CopyResult narrowCopy(const KosuTable& t, const QList<int>& rows, const LoopCtl& ctl = {});

// The CSV export's text: the sixteen column names, CR LF, then one line per row
// (the eleven texts joined by ",", exactly as shown) joined by CR LF, no CR LF after
// the last. `stopped` (text empty) when the loop control stopped it.
struct CsvText {
    QString text;
    bool stopped = false;
};
CsvText kosuCsvText(const KosuTable& t, const LoopCtl& ctl = {});

// Label50: "総データ ＞", "300回データ ＞" or "第800回以降 ＞".
QString dataRangeCaption(uint8_t bytDataMode, int16_t intDatasu, int16_t intFromKaisu);

} // namespace hk

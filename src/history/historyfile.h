#pragma once
// The history file "出目データ.txt": one line per draw, newest first, each line a
// comma and six different two-digit numbers 01..43 each followed by a comma
// (",07,13,14,33,39,43,"), every line ended by CR LF. In memory the same text
// (strDemeData), and derived from it the sums of every draw (strSosuData one per
// CR LF line, strSosuList as ",s1,s2,...,").

#include "core/loopctl.h"

#include <QString>
#include <cstdint>

namespace hk {

struct App;

// The first test a history line fails, in the order the reader applies them.
enum class HistoryLineFault {
    None,
    SameNumber,   // two of the six fields equal (also missing fields of a short line)
    Length,       // not exactly 19 characters
    Commas,       // no "," at 1, 4, 7, 10, 13, 16 or 19
    Characters,   // a character other than "0123456789,"
    Range,        // a number outside 1..43
};
HistoryLineFault checkHistoryLine(const QString& line);
inline bool isHistoryLine(const QString& line) { return checkHistoryLine(line) == HistoryLineFault::None; }

// strAppPath + "出目データ.txt".
QString historyFilePath(const QString& strAppPath);

// Reads and validates the file. On success strDemeData holds every line followed by
// CR LF (exactly one at the end) and the result is true. A missing, empty or
// unreadable file, a directory, or any line failing a test gives false and an empty
// strDemeData; lines accepted before the bad one are dropped too.
bool prcDemeDataOpen(const QString& path, QString& strDemeData, const LoopCtl& ctl = {});
// The reader's work on the file's decoded text (lines ended by CR LF or CR; a lone
// LF belongs to its line; a final line end adds no line): the same result as
// prcDemeDataOpen.
bool parseHistoryText(const QString& fileText, QString& strDemeData, const LoopCtl& ctl = {});
// Lines (ended as the reader ends them) of at least two characters; 0 when the file
// is missing or cannot be read, or when there are more than 32767 of them.
int16_t fncDemeDataCount(const QString& path, const LoopCtl& ctl = {});
// Writes the text unchanged (no line end added), whole, replacing the file.
bool prcDemeDataSave(const QString& path, const QString& strDemeData, const LoopCtl& ctl = {});

enum class SumCalcResult {
    Ok,
    NoData,   // empty (or blank) text or no CR LF: fails silently
    Error,    // a line that gives no sum 0..255: the caller reports it
};
// Sums of every line of strDemeData ("<BR>" read as CR LF). The outputs are set
// only on Ok. A stop through the loop control leaves the texts of the lines done.
SumCalcResult prcSosuCalc(const QString& strDemeData, QString& strSosuData, QString& strSosuList,
                          const LoopCtl& ctl = {});

// The same routines on the shared state: the file in strAppPath, the texts in
// strDemeData, strSosuData and strSosuList, failures through bytErr (never cleared
// here). prcDemeDataSave unloads the wait dialog on failure; prcSosuCalc also shows
// "総数の計算中にエラーしました。" on an error (not while bytEnd is 1).
void prcDemeDataOpen(App& app);
int16_t fncDemeDataCount(App& app);
void prcDemeDataSave(App& app);
void prcSosuCalc(App& app);

} // namespace hk

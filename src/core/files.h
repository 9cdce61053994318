#pragma once
// The application folder, its two sub-folders and the small files the core keeps:
// the notice log InfoLog.txt, the kept prediction log LogFolder/tempLog.dat and the
// batch result files "結果データ…csv" in DataFolder.

#include <QString>
#include <QStringList>

namespace hk {

struct App;

// The application folder for this run: "--app-dir DIR" (or "--app-dir=DIR") among
// the arguments, else HOSHIKAZU_APP_DIR, else the executable's folder. main.cpp
// stores it in App::appDir.
QString appFolderFromArgs(const QStringList& arguments);

// strAppPath = the application folder with a trailing "/".
void prcAppPath(App& app);

// Creates LogFolder when nothing of that name exists. False when it cannot be made.
bool prcLogFolderMake(App& app);

// strInfoLog from InfoLog.txt (a missing or empty file changes nothing), noted with
// its bytes in app.infoLogAsLoaded. A read failure shows "InfoLogファイルオープン
// エラー" and sets bytErr.
void prcInfoLogOpen(App& app);
// Writes strInfoLog to InfoLog.txt. While it begins with the lines of a file read
// inexactly, that part keeps the file's bytes and the rest follows in the file's
// encoding, as keptLogBytes writes the kept log. A file that is there but was not
// read is left alone. False when nothing was written.
bool prcInfoLogSave(App& app);

// Appends the lines of LogFolder/tempLog.dat to List5 (frmMain.List5) and notes
// them and their bytes in app.keptLogAsLoaded. A read failure unloads the wait
// dialog and sets bytErr (the caller asks whether to go on).
void prcTempLogOpen(App& app, QStringList& List5);
// Writes List5 to LogFolder/tempLog.dat, joined by CR LF with none at the end (an
// empty file for an empty log), unless the file holds these lines already. False
// when the write failed (the old file stays). See keptLogBytes for a file read
// inexactly.
bool prcTempLogSave(App& app, const QStringList& List5);
// The bytes of kept-log lines in the program's format (CP932, CR LF between lines,
// and after the last one when `lineEndAfterLast`). While the lines begin with those
// of a tempLog.dat that was read inexactly (bytes it could not decode, another
// encoding, LF line ends), that part is the file's own bytes (what could not be
// decoded is carried on as it was, never replaced by "?") and the lines after it
// are in the file's encoding.
QByteArray keptLogBytes(const App& app, const QStringList& lines, bool lineEndAfterLast);
// The kept lines went into a log file and the kept log starts afresh: tempLog.dat
// no longer holds it.
void keptLogRolled(App& app);

// Notes a file of the program (its name under the application folder) that the end
// of the run could not save, once (App::unsavedAtEnd).
void noteUnsavedAtEnd(App& app, const QString& file);

// Removes the temporary files that saves cut off by a kill left beside the
// program's own files (the settings, memo, weight, log, history and time-out files
// in the application folder, the logs in LogFolder, the stamped CSVs in
// DataFolder). Nothing else is touched: a user's ".hkz" may lie anywhere, so its
// folder is not known. Called once at start-up, when no other instance runs.
void removeStaleSaves(App& app);

// Creates DataFolder when missing and opens it in the file manager.
void prcDataFolderOpen(App& app);

// Whether a stamped file may make the data folder: the batch result file makes
// it; the table exports write only into the folder the user has and fail when it
// is gone.
enum class DataFolderUse { MakeWhenMissing, MustExist };

// A new file in DataFolder named prefix + "yy_mm_dd_hh_nn_ss.csv" from the clock
// (the result CSV and the table exports: "結果データ", "CSVデータ_A_", ...). A name
// that is taken is stamped again, a tenth of a second later, until it is free.
// Returns the path, "" when the folder is missing (and may not or cannot be made)
// or no free name came within 5 seconds.
QString fncStampedCsvName(App& app, const QString& prefix, DataFolderUse use);

// Writes `text` (CP932) to a new stamped file as above. True on success; nothing is
// written on failure.
bool writeStampedCsv(App& app, const QString& prefix, const QString& text, DataFolderUse use);

// Writes strCsvBuf to a new DataFolder/結果データyy_mm_dd_hh_nn_ss.csv; a name that is
// taken is stamped again until it is free. bytErr = 0 on success, 1 on failure.
void prcCsvSave(App& app);

} // namespace hk

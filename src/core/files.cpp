#include "core/files.h"

#include "core/app.h"
#include "core/msg.h"
#include "core/waits.h"
#include "platform/textfile.h"
#include "platform/vbfunc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace hk {

namespace {

QString logFolder(const App& app) { return app.st.strAppPath + QStringLiteral("LogFolder"); }
QString dataFolder(const App& app) { return app.st.strAppPath + QStringLiteral("DataFolder"); }

// A file of the name also counts as present, as the folder tests always did.
bool ensureFolder(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    return QDir().mkpath(path);
}

bool beginsWithFileLines(const App::TextAsLoaded& loaded, const QStringList& lines)
{
    return !loaded.lines.isEmpty() && lines.size() >= loaded.lines.size()
        && std::equal(loaded.lines.cbegin(), loaded.lines.cend(), lines.cbegin());
}

// The file's text split in lines, and whether the program's own save of these lines
// gives these bytes (LF line ends or a line end after the last line count as inexact
// as well).
App::TextAsLoaded textAsLoaded(QByteArray bytes)
{
    App::TextAsLoaded loaded;
    const DecodedText decoded = decodeText(bytes);
    loaded.lines = splitTextLines(decoded.text);
    loaded.exact = decoded.exact && !decoded.utf8 && toCp932(loaded.lines.join(QLatin1String("\r\n"))) == bytes;
    loaded.utf8 = decoded.utf8;
    loaded.bytes = std::move(bytes);
    loaded.current = true;
    return loaded;
}

// Lines in the program's format (CP932, CR LF between lines, and after the last one
// when `lineEndAfterLast`), except that while they begin with the lines of a file
// read inexactly, that part is the file's own bytes and the rest follows in the
// file's encoding.
QByteArray linesInFileBytes(const App::TextAsLoaded& loaded, const QStringList& lines, bool lineEndAfterLast)
{
    const QByteArray crlf("\r\n");
    QByteArray out;
    qsizetype from = 0;
    bool utf8 = false;
    if (!loaded.exact && beginsWithFileLines(loaded, lines)) {
        // What follows is in the file's own encoding, so that it reads back whole.
        utf8 = loaded.utf8;
        out = loaded.bytes;
        from = loaded.lines.size();
        const bool ended = out.endsWith('\n') || out.endsWith('\r');
        if (!ended && (from < lines.size() || lineEndAfterLast))
            out += crlf;
    }
    for (qsizetype i = from; i < lines.size(); ++i) {
        out += utf8 ? lines.at(i).toUtf8() : toCp932(lines.at(i));
        if (i + 1 < lines.size() || lineEndAfterLast)
            out += crlf;
    }
    return out;
}

void hideInfoIfOpen(App& app)
{
    if (app.st.bytInfoOpen == 1 && app.hideInfo)
        app.hideInfo();
}

} // namespace

QString appFolderFromArgs(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--app-dir") && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (a.startsWith(QLatin1String("--app-dir=")))
            return a.mid(10);
    }
    const QString env = qEnvironmentVariable("HOSHIKAZU_APP_DIR");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath();
}

void prcAppPath(App& app)
{
    QString dir = app.appDir.isEmpty() ? appFolderFromArgs(QCoreApplication::arguments()) : app.appDir;
    if (!dir.isEmpty())
        dir = QDir(dir).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    app.st.strAppPath = dir;
}

bool prcLogFolderMake(App& app)
{
    doEvents(app);
    return ensureFolder(logFolder(app));
}

void prcInfoLogOpen(App& app)
{
    const QString path = app.st.strAppPath + QStringLiteral("InfoLog.txt");
    const QFileInfo fi(path);
    app.infoLogAsLoaded = {};
    if (!fi.exists() || (fi.isFile() && fi.size() == 0)) {
        app.infoLogAsLoaded.current = true;
        return;
    }
    QFile f(path);
    bool ok = fi.isFile() && f.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (ok) {
        bytes = f.readAll();
        ok = f.error() == QFileDevice::NoError;
        f.close();
    }
    if (!ok) {
        unloadWait(app);
        hideInfoIfOpen(app);
        if (app.st.bytEnd != 1)
            msgBox(app, QStringLiteral("InfoLogファイルオープンエラー"), MsgIcon::Exclamation);
        app.st.bytErr = 1;
        return;
    }
    doEvents(app);
    app.st.strInfoLog = decodeText(bytes).text;
    app.infoLogAsLoaded = textAsLoaded(std::move(bytes));
}

bool prcInfoLogSave(App& app)
{
    doEvents(app);
    const QString path = app.st.strAppPath + QStringLiteral("InfoLog.txt");
    const App::TextAsLoaded& loaded = app.infoLogAsLoaded;
    // A log that is there but could not be read is not replaced by the new notice alone.
    if (!loaded.current && QFileInfo::exists(path))
        return false;
    const QString& text = app.st.strInfoLog;
    const QStringList lines = splitTextLines(text);
    if (loaded.exact || !beginsWithFileLines(loaded, lines))
        return writeTextFile(path, text);
    const bool ended = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    return writeFileBytes(path, linesInFileBytes(loaded, lines, ended));
}

void prcTempLogOpen(App& app, QStringList& List5)
{
    App::TextAsLoaded& loaded = app.keptLogAsLoaded;
    loaded = {};
    const QString path = logFolder(app) + QStringLiteral("/tempLog.dat");
    const QFileInfo fi(path);
    if (!fi.exists() || (fi.isFile() && fi.size() == 0)) {
        loaded.current = true;
        return;
    }
    QByteArray bytes;
    if (!fi.isFile() || !readFileBytes(path, &bytes)) {
        unloadWait(app);
        app.st.bytErr = 1;
        return;
    }
    loaded = textAsLoaded(std::move(bytes));
    for (const QString& line : loaded.lines) {
        doEvents(app);
        List5.append(line);
    }
}

QByteArray keptLogBytes(const App& app, const QStringList& lines, bool lineEndAfterLast)
{
    return linesInFileBytes(app.keptLogAsLoaded, lines, lineEndAfterLast);
}

void keptLogRolled(App& app)
{
    app.keptLogAsLoaded = {};
}

bool prcTempLogSave(App& app, const QStringList& List5)
{
    // The current log, even an empty one or one at the log size: a stale file would
    // bring back lines that were already rolled into a log file. Trailing empty
    // lines are not kept (those the file itself held are).
    const App::TextAsLoaded& loaded = app.keptLogAsLoaded;
    QStringList lines = List5;
    const qsizetype keep = beginsWithFileLines(loaded, lines) ? loaded.lines.size() : 0;
    while (lines.size() > keep && lines.constLast().isEmpty())
        lines.removeLast();
    // Unchanged since the start-up: the file already holds it, in whatever bytes it had.
    if (loaded.current && lines == loaded.lines)
        return true;
    doEvents(app);
    const QByteArray bytes = keptLogBytes(app, lines, false);
    if (!prcLogFolderMake(app))
        return false;
    doEvents(app);
    return writeFileBytes(logFolder(app) + QStringLiteral("/tempLog.dat"), bytes);
}

void noteUnsavedAtEnd(App& app, const QString& file)
{
    if (!app.unsavedAtEnd.contains(file))
        app.unsavedAtEnd.append(file);
}

void removeStaleSaves(App& app)
{
    static const QStringList kAppFiles = {
        QStringLiteral("AppData.dat"),   QStringLiteral("InfoLog.txt"), QStringLiteral("MemoData.dat"),
        QStringLiteral("Memo2Data.dat"), QStringLiteral("Kkrt.dat"),    QStringLiteral("TimeOut.txt"),
        QStringLiteral("出目データ.txt"),
    };
    static const QRegularExpression kLog(
        QStringLiteral("^(tempLog\\.dat|Logデータ_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d(_\\d{6})?\\.txt)$"));
    static const QRegularExpression kCsv(QStringLiteral("^.+\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.csv$"));
    const QString root = app.st.strAppPath;
    removeStaleSaveTemps(root, [](const QString& target) { return kAppFiles.contains(target); });
    removeStaleSaveTemps(logFolder(app), [](const QString& target) { return kLog.match(target).hasMatch(); });
    removeStaleSaveTemps(dataFolder(app), [](const QString& target) { return kCsv.match(target).hasMatch(); });
}

void prcDataFolderOpen(App& app)
{
    const QString path = dataFolder(app);
    if (!ensureFolder(path)) {
        unloadWait(app);
        hideInfoIfOpen(app);
        if (app.st.bytEnd != 1)
            msgBox(app, QStringLiteral("フォルダオープンもしくはフォルダ作成のエラーです"), MsgIcon::Exclamation);
        return;
    }
    doEvents(app);
    if (app.svc.desktop)
        app.svc.desktop->openFolder(path);
}

QString fncStampedCsvName(App& app, const QString& prefix, DataFolderUse use)
{
    const QString folder = dataFolder(app);
    if (!QFileInfo(folder).isDir()) {
        if (use == DataFolderUse::MustExist || QFileInfo::exists(folder))
            return QString();
        doEvents(app);
        if (!QDir().mkpath(folder))
            return QString();
    }
    auto stamp = [&] {
        const QDateTime now = app.svc.clock->now();
        return folder + QLatin1Char('/') + prefix + vbFormatDate(now, QStringLiteral("yy_mm_dd"))
               + QLatin1Char('_') + vbFormatDate(now, QStringLiteral("hh_nn_ss")) + QStringLiteral(".csv");
    };
    // Two exports in one second must not replace each other: wait for the next second.
    QString name = stamp();
    for (int tries = 0; QFileInfo::exists(name); ++tries) {
        if (tries >= 50)
            return QString();
        doEvents(app);
        app.svc.sleeper->sleepMs(100);
        name = stamp();
    }
    return name;
}

bool writeStampedCsv(App& app, const QString& prefix, const QString& text, DataFolderUse use)
{
    const QString name = fncStampedCsvName(app, prefix, use);
    if (name.isEmpty())
        return false;
    doEvents(app);
    return writeTextFile(name, text);
}

void prcCsvSave(App& app)
{
    if (!writeStampedCsv(app, QStringLiteral("結果データ"), app.st.strCsvBuf, DataFolderUse::MakeWhenMissing)) {
        unloadWait(app);
        app.st.bytErr = 1;
        return;
    }
    app.st.bytErr = 0;
}

} // namespace hk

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
    if (!fi.exists() || (fi.isFile() && fi.size() == 0))
        return;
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
    app.st.strInfoLog = fromCp932(bytes);
}

void prcInfoLogSave(App& app)
{
    doEvents(app);
    writeTextFile(app.st.strAppPath + QStringLiteral("InfoLog.txt"), app.st.strInfoLog);
}

void prcTempLogOpen(App& app, QStringList& List5)
{
    const QString path = logFolder(app) + QStringLiteral("/tempLog.dat");
    const QFileInfo fi(path);
    if (!fi.exists() || (fi.isFile() && fi.size() == 0))
        return;
    QStringList lines;
    if (!fi.isFile() || !readTextLines(path, &lines)) {
        unloadWait(app);
        app.st.bytErr = 1;
        return;
    }
    for (const QString& line : lines) {
        doEvents(app);
        List5.append(line);
    }
}

void prcTempLogSave(App& app, const QStringList& List5)
{
    // Always the current log, even an empty one or one at the log size: a stale file
    // would bring back lines that were already rolled into a log file.
    QString text;
    for (const QString& item : List5) {
        doEvents(app);
        text += item;
        text += QLatin1String("\r\n");
    }
    while (text.endsWith(QLatin1String("\r\n"))) {
        doEvents(app);
        text.chop(2);
    }
    if (!prcLogFolderMake(app))
        return;
    doEvents(app);
    writeTextFile(logFolder(app) + QStringLiteral("/tempLog.dat"), text);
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

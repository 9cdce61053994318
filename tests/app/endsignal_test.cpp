// The real program, ended from outside: Ctrl+C in its terminal (SIGINT), a plain
// kill (SIGTERM) or the terminal going away (SIGHUP) end it as its own exit does,
// with no question, and the settings file is written.

#include "support/fixtureserver.h"
#include "support/machinezone.h"
#include "support/virtualdisplay.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using hk::test::FixtureServer;
using hk::test::VirtualDisplay;
using hk::test::copyTree;
using hk::test::inTheServersUpdateWindow;
using hk::test::kMachineZones;
using hk::test::MachineZone;

namespace {

// The program's environment: the loopback server, no sound, a machine at UTC (or in
// the zone `tz`, a POSIX rule), and a
// runtime folder of its own (Qt's, and the place of the single-instance lock
// where the application folder cannot hold it) so that the run touches nothing
// of the user's session. The lock itself is taken in the fresh application
// folder, which no other copy of the program uses. Without a display the program
// runs offscreen.
QProcessEnvironment programEnvironment(const QString& runtime, const QString& serverUrl,
                                       const VirtualDisplay* display = nullptr, const char* tz = "UTC")
{
    QProcessEnvironment env = display ? display->clientEnvironment() : QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOSHIKAZU_SERVER"), serverUrl);
    env.insert(QStringLiteral("HOSHIKAZU_NO_SOUND"), QStringLiteral("1"));
    env.insert(QStringLiteral("TZ"), QString::fromLatin1(tz));
    return env;
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    // The answer is the reading that ended the wait: asked once more, a window seen a
    // moment ago (the wait dialog as the start-up goes on) may be gone.
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (done())
            return true;
        if (t.elapsed() >= ms)
            return false;
        QThread::msleep(50);
    }
}

// The loopback server with no notice, and a display of its own (picked by the X
// server) managed by openbox, for a test that drives the program's windows with
// xdotool as the user's mouse and keyboard.
struct WindowsByXdotool {
    static bool available()
    {
        return VirtualDisplay::available(VirtualDisplay::WindowManager::Openbox) &&
               !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }
    ::testing::AssertionResult up()
    {
        if (!server.isRunning())
            return ::testing::AssertionFailure() << "the loopback server did not start";
        if (!server.setNotice(QString()))
            return ::testing::AssertionFailure() << "the loopback server did not take the empty notice";
        if (!xserver.isRunning())
            return ::testing::AssertionFailure()
                   << "no virtual display managed by openbox could be started: " << xserver.windowManagerOutput();
        return ::testing::AssertionSuccess();
    }

    QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    FixtureServer server;
    VirtualDisplay xserver{VirtualDisplay::WindowManager::Openbox};
};

} // namespace

TEST(RealProgram, ASignalFromOutsideEndsItAsItsOwnExitDoesAndSavesTheSettings)
{
    if (inTheServersUpdateWindow())
        GTEST_SKIP() << "the program does not start at this hour";
    FixtureServer server;
    ASSERT_TRUE(server.isRunning());
    const struct {
        int sig;
        const char* name;
    } cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        copyTree(QStringLiteral(HK_ASSETS_DIR), dir.path());
        const QString settings = dir.filePath(QStringLiteral("AppData.dat"));
        ASSERT_FALSE(QFileInfo::exists(settings));

        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        QProcess program;
        program.setProcessEnvironment(programEnvironment(runtime.path(), server.baseUrl()));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(HK_PROGRAM), {QStringLiteral("--app-dir"), dir.path()});
        ASSERT_TRUE(program.waitForStarted(10000));

        // The start-up has made its folders: the program is running its start-up or
        // idle in its main window.
        const bool started = waitFor([&] { return QFileInfo(dir.filePath(QStringLiteral("LogFolder"))).isDir(); },
                                     60000);
        if (!started) {
            program.kill();
            program.waitForFinished();
            FAIL() << "no start-up: " << program.readAll().toStdString();
        }
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();

        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.sig), 0);
        const bool ended = program.waitForFinished(60000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_TRUE(ended) << "the program asked something or hung";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "killed by the signal itself";
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(QFileInfo::exists(settings)) << program.readAll().toStdString();
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        EXPECT_EQ(saved.count('#'), 258) << "one whole line of settings";
        EXPECT_TRUE(saved.trimmed().endsWith('@'));
    }
}

// ---- a signal at any moment of the start-up ------------------------------------------------

namespace {

// Every file under `dir` by its path there, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(QDir(dir).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return files;
}

// The program's main() is running: the application object is loading the platform.
bool platformLoading(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqoffscreen");
}

} // namespace

TEST(RealProgram, ASignalsEndThatCannotSaveSaysWhatWasLostOnStandardError)
{
    if (inTheServersUpdateWindow())
        GTEST_SKIP() << "the program does not start at this hour";
    FixtureServer server;
    ASSERT_TRUE(server.isRunning());
    QTemporaryDir dir;
    QTemporaryDir runtime;
    ASSERT_TRUE(dir.isValid() && runtime.isValid());
    copyTree(QStringLiteral(HK_ASSETS_DIR), dir.path());
    const QString settings = dir.filePath(QStringLiteral("AppData.dat"));
    ASSERT_FALSE(QFileInfo::exists(settings));

    QProcess program;
    program.setProcessEnvironment(programEnvironment(runtime.path(), server.baseUrl()));
    // A disk that takes no byte: the kernel refuses every write to a file (as a
    // full disk does; a read-only folder would not stop a run as root). The
    // refusal comes as an error, not as the signal that would end the program.
    program.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
    });
    program.start(QStringLiteral(HK_PROGRAM), {QStringLiteral("--app-dir"), dir.path()});
    ASSERT_TRUE(program.waitForStarted(10000));
    const bool started = waitFor([&] { return QFileInfo(dir.filePath(QStringLiteral("LogFolder"))).isDir(); },
                                 60000);
    ASSERT_TRUE(started) << program.readAll().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    const bool ended = program.waitForFinished(60000);
    if (!ended)
        hk::test::endProcess(program);
    EXPECT_TRUE(ended) << "the program asked something or hung";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("保存出来ませんでした"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("AppData.dat"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QDir::toNativeSeparators(dir.path()))) << err.toStdString();
    // Nothing half-written in its place.
    EXPECT_FALSE(QFileInfo::exists(settings));
    static const QRegularExpression cutOff(QStringLiteral("^AppData\\.dat\\.[A-Za-z]{6}$"));
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(cutOff.match(name).hasMatch()) << name.toStdString();
}

TEST(RealProgram, ASignalAtAnyMomentOfTheStartUpGivesTheCleanEnd)
{
    if (inTheServersUpdateWindow())
        GTEST_SKIP() << "the program does not start at this hour";
    FixtureServer server;
    ASSERT_TRUE(server.isRunning());
    QTemporaryDir assets;
    ASSERT_TRUE(assets.isValid());
    copyTree(QStringLiteral(HK_ASSETS_DIR), assets.path());
    const QMap<QString, QByteArray> fresh = filesUnder(assets.path());

    // Moments after main() began, from the application object's first steps to the
    // windows being built; the end must be clean at each, whatever the machine's speed.
    const struct {
        const char* name;
        int afterMs;
    } moments[] = {{"while the application object loads", 0},
                   {"a little later", 30},
                   {"later", 120},
                   {"later still", 400}};
    for (const auto& m : moments) {
        SCOPED_TRACE(m.name);
        QTemporaryDir dir;
        QTemporaryDir runtime;
        ASSERT_TRUE(dir.isValid() && runtime.isValid());
        copyTree(assets.path(), dir.path());
        QProcess program;
        program.setProcessEnvironment(programEnvironment(runtime.path(), server.baseUrl()));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(HK_PROGRAM), {QStringLiteral("--app-dir"), dir.path()});
        ASSERT_TRUE(program.waitForStarted(10000));
        const qint64 pid = program.processId();
        const bool loading = waitFor([&] { return platformLoading(pid) || program.state() != QProcess::Running; },
                                     60000);
        ASSERT_TRUE(loading && program.state() == QProcess::Running)
            << "the program ended before its platform loaded ("
            << (program.exitStatus() == QProcess::CrashExit ? "crashed" : "exit code " + std::to_string(program.exitCode()))
            << "): " << program.readAll().toStdString();
        if (m.afterMs > 0)
            QThread::msleep(static_cast<unsigned long>(m.afterMs));
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
        const bool ended = program.waitForFinished(120000);
        if (!ended)
            hk::test::endProcess(program);
        const std::string out = program.readAll().toStdString();
        EXPECT_TRUE(ended) << "the program asked something or hung: " << out;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "killed by the signal itself";
        EXPECT_EQ(program.exitCode(), 0) << out;

        // Nothing half-written: no file left of a cut-off save, and the settings are
        // either untouched (the start-up had not begun) or one whole line.
        const QMap<QString, QByteArray> now = filesUnder(dir.path());
        static const QRegularExpression cutOff(QStringLiteral("\\.[A-Za-z]{6}$"));
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (!fresh.contains(it.key())) {
                EXPECT_FALSE(cutOff.match(it.key()).hasMatch()) << it.key().toStdString();
            }
        }
        const QByteArray settings = now.value(QStringLiteral("AppData.dat"));
        if (now.contains(QStringLiteral("AppData.dat"))) {
            EXPECT_EQ(settings.count('#'), 258) << "one whole line of settings";
            EXPECT_TRUE(settings.trimmed().endsWith('@'));
        } else {
            EXPECT_EQ(now, fresh) << "an end before the start-up wrote nothing";
        }
    }
}

// ---- an end while the memo tells of a file it could not read ------------------------------

namespace {

struct Ender {
    QProcess& p;
    ~Ender() { hk::test::endProcess(p); }
};

// The visible X windows whose title is exactly `title`.
QStringList visibleWindows(const QString& xdotool, const QString& display, const QString& title)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                      QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString xdotoolRun(const QString& xdotool, const QString& display, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(xdotool, args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QString();
    return QString::fromLatin1(p.readAllStandardOutput());
}

// The window's height in pixels, 0 when it cannot be read.
int windowHeight(const QString& xdotool, const QString& display, const QString& id)
{
    const QString shell = xdotoolRun(xdotool, display, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    static const QRegularExpression height(QStringLiteral("HEIGHT=(\\d+)"));
    const QRegularExpressionMatch m = height.match(shell);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

TEST(RealProgram, AnEndWhileTheMemosBoxIsOpenLeavesItsFilesAsTheyWere)
{
    if (inTheServersUpdateWindow())
        GTEST_SKIP() << "the program does not start at this hour";
    if (!WindowsByXdotool::available())
        GTEST_SKIP() << "needs Xvfb, openbox, the X client library and xdotool (scripts/setup installs them)";
    WindowsByXdotool session;
    ASSERT_TRUE(session.up());
    FixtureServer& server = session.server;
    VirtualDisplay& xserver = session.xserver;
    const QString& xdotool = session.xdotool;
    const QString display = xserver.name();

    // The memo keeps its files (the default); its marks file holds bytes it cannot decode.
    QTemporaryDir dir;
    QTemporaryDir runtime;
    ASSERT_TRUE(dir.isValid() && runtime.isValid());
    copyTree(QStringLiteral(HK_ASSETS_DIR), dir.path());
    const QByteArray damaged = QByteArray("1010010") + QByteArray("\xFF\xFD\x80\x31", 4).repeated(45) + "\r\n";
    const QString marksPath = dir.filePath(QStringLiteral("Memo2Data.dat"));
    {
        QFile f(marksPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(damaged), damaged.size());
    }
    ASSERT_EQ(damaged.size(), 189);

    QProcess program;
    Ender endProgram{program};
    program.setProcessEnvironment(programEnvironment(runtime.path(), server.baseUrl(), &xserver));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(HK_PROGRAM), {QStringLiteral("--app-dir"), dir.path()});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The main window (its title is the program's name, as the wait dialog's and the
    // boxes' are; it is the tall one) stands alone at the end of the start-up; its
    // memo button's access key opens the memo, whose opening tells of the file in a
    // box with the same title.
    const QString title = QStringLiteral("Hoshikazu");
    QString mainWindow;
    ASSERT_TRUE(waitFor(
        [&] {
            const QStringList shown = visibleWindows(xdotool, display, title);
            if (shown.size() == 1 && windowHeight(xdotool, display, shown.first()) > 500)
                mainWindow = shown.first();
            return !mainWindow.isEmpty() || program.state() != QProcess::Running;
        },
        90000))
        << program.readAll().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
    bool boxShown = false;
    for (int tries = 0; tries < 5 && !boxShown; ++tries) {
        xdotoolRun(xdotool, display, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow});
        xdotoolRun(xdotool, display, {QStringLiteral("key"), QStringLiteral("alt+f")});
        boxShown = waitFor([&] { return visibleWindows(xdotool, display, title).size() == 2; }, 20000);
    }
    ASSERT_TRUE(boxShown) << "the memo's box did not show: " << program.readAll().toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    const bool ended = program.waitForFinished(60000);
    EXPECT_TRUE(ended) << "the program asked something or hung";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "killed by the signal itself";
    EXPECT_EQ(program.exitCode(), 0);

    QFile f(marksPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged) << "the box promised to leave the file alone";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("MemoData.dat"))))
        << "the memo had no text file and was given none";
    // The settings, on the other hand, were saved as at every end.
    QFile settings(dir.filePath(QStringLiteral("AppData.dat")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll().count('#'), 258);
}

// The program itself, started offscreen against a loopback server whose clock is
// right, gets past its clock check and its update hour and makes its folders, with
// the machine's zone anywhere; a signal then ends it as its own exit does.
TEST(JapanTimeInAnyZone, TheRealProgramStartsUnderEveryZone)
{
    if (inTheServersUpdateWindow())
        GTEST_SKIP() << "the program does not start at this hour";
    FixtureServer server;
    ASSERT_TRUE(server.isRunning());
    for (const MachineZone& z : kMachineZones) {
        SCOPED_TRACE(z.name);
        QTemporaryDir dir, runtime;
        ASSERT_TRUE(dir.isValid() && runtime.isValid());
        copyTree(QStringLiteral(HK_ASSETS_DIR), dir.path());
        QProcess program;
        program.setProcessEnvironment(programEnvironment(runtime.path(), server.baseUrl(), nullptr, z.rule));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(HK_PROGRAM), {QStringLiteral("--app-dir"), dir.path()});
        ASSERT_TRUE(program.waitForStarted(10000));

        // The folders come after the clock check and the update hour: a box there
        // would hold the start-up before them.
        const bool started =
            waitFor([&] { return QFileInfo(dir.filePath(QStringLiteral("LogFolder"))).isDir(); }, 60000);
        if (!started) {
            program.kill();
            program.waitForFinished();
            FAIL() << "the start-up stopped before its folders: " << program.readAll().toStdString();
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        const bool ended = program.waitForFinished(60000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    }
}

// ---- the status a script reads -----------------------------------------------------------

// A start-up that fails tells whoever started the program so by its status; one the
// user ends by answering its question with an ending choice does not. Each box is
// answered by its key, as the user answers it.
TEST(RealProgram, AStartUpThatFailsEndsWithAFailureStatusOneTheUserEndsDoesNot)
{
    if (inTheServersUpdateWindow())
        GTEST_SKIP() << "the program does not start at this hour";
    if (!WindowsByXdotool::available())
        GTEST_SKIP() << "needs Xvfb, openbox, the X client library and xdotool (scripts/setup installs them)";
    WindowsByXdotool session;
    ASSERT_TRUE(session.up());
    FixtureServer& server = session.server;
    VirtualDisplay& xserver = session.xserver;
    const QString& xdotool = session.xdotool;
    const QString display = xserver.name();

    const struct {
        const char* name;
        bool assets;            // the pictures, sounds and digit files copied in
        const char* timeOut;    // TimeOut.txt, none when null
        const char* key;        // what answers the box
        int status;
    } cases[] = {
        // The pictures are missing: 「メインフォームを起動中にエラーしました、終了します。」
        {"a new folder with nothing copied into it", false, nullptr, "Return", 1},
        // 「タイムアウトの設定が長すぎますがよろしいですか？」 answered いいえ.
        {"a long time-out the user declines", true, "200000", "alt+n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QTemporaryDir runtime;
        ASSERT_TRUE(dir.isValid() && runtime.isValid());
        if (c.assets)
            copyTree(QStringLiteral(HK_ASSETS_DIR), dir.path());
        if (c.timeOut) {
            QFile f(dir.filePath(QStringLiteral("TimeOut.txt")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.timeOut);
        }
        QProcess program;
        Ender endProgram{program};
        program.setProcessEnvironment(programEnvironment(runtime.path(), server.baseUrl(), &xserver));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(HK_PROGRAM), {QStringLiteral("--app-dir"), dir.path()});
        ASSERT_TRUE(program.waitForStarted(10000));

        // The box, the program's one window of its name that takes keys (the wait
        // dialog shares the title and ignores them): its key is pressed on the
        // topmost window of that title until the program has ended.
        const QString title = QStringLiteral("Hoshikazu");
        bool ended = false;
        for (int presses = 0; presses < 20 && !ended; ++presses) {
            QStringList shown;
            const bool up = waitFor(
                [&] {
                    shown = visibleWindows(xdotool, display, title);
                    return !shown.isEmpty() || program.state() != QProcess::Running;
                },
                120000);
            ASSERT_TRUE(up) << "no box came: " << program.readAll().toStdString();
            if (program.state() != QProcess::Running)
                break;
            for (const QString& id : shown)
                EXPECT_LT(windowHeight(xdotool, display, id), 500) << "the main window came up";
            xdotoolRun(xdotool, display, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), shown.last()});
            xdotoolRun(xdotool, display, {QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                          QString::fromLatin1(c.key)});
            ended = program.waitForFinished(3000);
        }
        ended = ended || program.waitForFinished(60000);
        ASSERT_TRUE(ended) << "the box's answer did not end the program";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << program.readAll().toStdString();
    }
}

// The real program, ended from outside: Ctrl+C in its terminal (SIGINT), a plain
// kill (SIGTERM) or the terminal going away (SIGHUP) end it as its own exit does,
// with no question, and the settings file is written.

#include "support/fixtureserver.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>

using hk::test::FixtureServer;
using hk::test::copyTree;

namespace {


// The program refuses to start on Tuesdays and Fridays from 12:58 to 13:05 in Japan.
bool inTheServersUpdateWindow()
{
    const QDateTime jp = QDateTime::currentDateTime().toTimeZone(QTimeZone("Asia/Tokyo"));
    const int day = jp.date().dayOfWeek();
    const QTime t = jp.time();
    return (day == 2 || day == 5) && t >= QTime(12, 55) && t <= QTime(13, 6);
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QThread::msleep(50);
    return done();
}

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

        // A runtime folder of its own: a copy of the program running elsewhere on the
        // machine holds the usual single-instance lock.
        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOSHIKAZU_SERVER"), server.baseUrl());
        env.insert(QStringLiteral("HOSHIKAZU_NO_SOUND"), QStringLiteral("1"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
        program.setProcessEnvironment(env);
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

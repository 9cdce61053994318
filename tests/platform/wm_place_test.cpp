// Where windows open under a real window manager: runs wm/place_probe.cpp on a
// virtual display of its own with openbox, since the offscreen platform has no
// frames and no window manager to put them on late.
#include "support/fixtureserver.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <iostream>
#include <string>

namespace {

// Ends a helper process it started, at the end of the scope whatever happened.
struct Ender {
    QProcess& p;
    ~Ender() { hk::test::endProcess(p); }
};

} // namespace

TEST(WindowPlaceUnderAWindowManager, RunsOnAVirtualDisplayWithOpenbox)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty())
        GTEST_SKIP() << "needs Xvfb and openbox on the PATH (scripts/setup installs both)";
    if (QStringLiteral(HK_PLACE_PROBE).isEmpty())
        GTEST_SKIP() << "the probe was not built: no X client library (libxcb) at configure time";

    // The server picks a display number no other server holds and writes it out
    // once it listens, so two runs at once never share (and end) one server.
    QProcess server;
    Ender endServer{server};
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    QString display;
    if (server.waitForStarted(5000))
        for (int waited = 0; !server.canReadLine() && server.state() == QProcess::Running && waited < 15000;
             waited += 100)
            server.waitForReadyRead(100);
    if (server.canReadLine())
        display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();
    ASSERT_FALSE(display.isEmpty()) << "no virtual display could be started";

    // The window manager with its default settings, whatever the user has set up.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess wm;
    Ender endWm{wm};
    wm.setProcessEnvironment(env);
    wm.setProcessChannelMode(QProcess::MergedChannels);
    wm.start(openbox, {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(wm.waitForStarted(5000)) << "openbox did not start";

    // The probe waits for the window manager's first frame itself.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Under the leak checker: what the desktop bus library keeps is not the probe's.
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) +
                   QStringLiteral("suppressions=" HK_SOURCE_DIR "/tests/platform/wm/lsan.supp"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A window manager starved of time on a loaded machine can lose a notice now and
    // then (a move it made that never reaches the program); a fault of the program's
    // shows on every run, so the probe gets a second run, and the first run's report
    // stays in the log.
    std::string out;
    bool passed = false;
    for (int run = 1; run <= 2 && !passed; ++run) {
        QProcess probe;
        Ender endProbe{probe};
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral(HK_PLACE_PROBE), {});
        ASSERT_TRUE(probe.waitForStarted(5000));
        const bool finished = probe.waitForFinished(200000);
        out = probe.readAll().toStdString();
        passed = finished && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
        if (!passed && run == 1)
            std::cerr << "first run of the probe failed; once more:\n" << out << std::endl;
    }
    EXPECT_TRUE(passed) << out;
    EXPECT_EQ(wm.state(), QProcess::Running) << "openbox ended early: " << wm.readAll().toStdString();
}

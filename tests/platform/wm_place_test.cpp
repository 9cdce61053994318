// Where windows open under a real window manager: runs wm/place_probe.cpp on a
// virtual display of its own with openbox, since the offscreen platform has no
// frames and no window manager to put them on late.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace {

// Ends a helper process it started, at the end of the scope whatever happened.
struct Ender {
    QProcess& p;
    ~Ender()
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }
};

bool waitFor(const std::function<bool()>& done, int ms)
{
    for (int waited = 0; !done() && waited < ms; waited += 50)
        QThread::msleep(50);
    return done();
}

} // namespace

TEST(WindowPlaceUnderAWindowManager, RunsOnAVirtualDisplayWithOpenbox)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty())
        GTEST_SKIP() << "needs Xvfb and openbox on the PATH (scripts/setup installs both)";
    if (QStringLiteral(HK_PLACE_PROBE).isEmpty())
        GTEST_SKIP() << "the probe was not built: no X client library (libxcb) at configure time";

    // A display number no other server holds; another may take it between the look
    // and the start, so a server that ends at once is tried on the next number.
    QProcess server;
    Ender endServer{server};
    QString display;
    for (int n = 150; n < 400 && display.isEmpty(); ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted(5000))
            continue;
        if (waitFor([&] { return QFile::exists(socket) || server.state() == QProcess::NotRunning; }, 10000) &&
            server.state() == QProcess::Running)
            display = QStringLiteral(":%1").arg(n);
        else
            server.waitForFinished(3000);
    }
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
    QProcess probe;
    Ender endProbe{probe};
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Under the leak checker: what the desktop bus library keeps is not the probe's.
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) +
                   QStringLiteral("suppressions=" HK_SOURCE_DIR "/tests/platform/wm/lsan.supp"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(HK_PLACE_PROBE), {});
    ASSERT_TRUE(probe.waitForStarted(5000));
    const bool finished = probe.waitForFinished(200000);
    const std::string out = probe.readAll().toStdString();
    ASSERT_TRUE(finished) << out;
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << out;
    EXPECT_EQ(probe.exitCode(), 0) << out;
    EXPECT_EQ(wm.state(), QProcess::Running) << "openbox ended early: " << wm.readAll().toStdString();
}

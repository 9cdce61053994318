// Where windows open under a real window manager: runs the probe (wm/*.cpp) on a
// virtual display of its own with openbox, and again with icewm
// (support/virtualdisplay.h), since the offscreen platform has no frames and no
// window manager to put them on late.
#include "support/fixtureserver.h"
#include "support/virtualdisplay.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <iostream>
#include <string>

using hk::test::VirtualDisplay;

namespace {

// Runs the probe (the cases `filter` names, as GoogleTest reads it) on a virtual
// display of its own managed by `wm`.
void runProbe(VirtualDisplay::WindowManager wm, const QString& filter)
{
    const std::string name = VirtualDisplay::nameOf(wm);
    if (!VirtualDisplay::available(wm))
        GTEST_SKIP() << "needs Xvfb, " << name << " and the X client library (scripts/setup installs them)";
    if (QStringLiteral(HK_PLACE_PROBE).isEmpty())
        GTEST_SKIP() << "the probe was not built: no X client library (libxcb) at configure time";

    VirtualDisplay display(wm);
    ASSERT_TRUE(display.isRunning()) << "no virtual display managed by " << name
                                     << " could be started: " << display.windowManagerOutput();
    QProcessEnvironment env = display.clientEnvironment();
    // Under the leak checker: what the desktop bus library keeps is not the probe's.
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) +
                   QStringLiteral("suppressions=" HK_SOURCE_DIR "/tests/platform/wm/lsan.supp"));
    const QStringList args{QStringLiteral("--gtest_filter=") + filter};
    // A window manager starved of time on a loaded machine can lose a notice now and
    // then (a move it made that never reaches the program); a fault of the program's
    // shows on every run, so the probe gets a second run, and the first run's report
    // stays in the log.
    std::string out;
    bool passed = false;
    for (int run = 1; run <= 2 && !passed; ++run) {
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral(HK_PLACE_PROBE), args);
        ASSERT_TRUE(probe.waitForStarted(5000));
        // Only against a hang: at a load of forty the probe took about 140 s. Two
        // runs stay inside the suite's time-out per test.
        const bool finished = probe.waitForFinished(360000);
        out = probe.readAll().toStdString();
        hk::test::endProcess(probe);
        passed = finished && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
        if (!passed && run == 1)
            std::cerr << "first run of the probe failed; once more:\n" << out << std::endl;
    }
    EXPECT_TRUE(passed) << out;
    EXPECT_TRUE(display.windowManagerRunning()) << name << " ended early: " << display.windowManagerOutput();
}

} // namespace

TEST(WindowPlaceUnderAWindowManager, RunsOnAVirtualDisplayWithOpenbox)
{
    runProbe(VirtualDisplay::WindowManager::Openbox, QStringLiteral("*"));
}

// icewm reads a window's requests one by one as they come, offers no minimise on a
// box and iconifies it with its owner instead: every case of the probe holds under
// it too. A case that fails there for a reason of icewm's own would be named after
// a "-" in the filter, with the reason beside it.
TEST(WindowPlaceUnderAWindowManager, RunsOnAVirtualDisplayWithIceWM)
{
    runProbe(VirtualDisplay::WindowManager::IceWM, QStringLiteral("*"));
}

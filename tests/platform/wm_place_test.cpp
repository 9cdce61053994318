// Where windows open under a real window manager: runs the probe (wm/*.cpp) on a
// virtual display of its own with openbox, and again with icewm
// (support/virtualdisplay.h), since the offscreen platform has no frames and no
// window manager to put them on late.
#include "support/fixtureserver.h"
#include "support/virtualdisplay.h"

#include <gtest/gtest.h>

#include <QProcess>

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
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(HK_PLACE_PROBE), {QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(probe.waitForStarted(5000));
    // Only against a hang: at a load of forty the probe took about 140 s. Each case
    // waits for the events it needs, so a run passes however busy the machine is.
    const bool finished = probe.waitForFinished(360000);
    const std::string out = probe.readAll().toStdString();
    hk::test::endProcess(probe);
    EXPECT_TRUE(finished && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        << (finished ? "" : "the probe hung:\n") << out;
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

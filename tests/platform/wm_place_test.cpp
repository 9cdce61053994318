// Where windows open under a real window manager: runs the probe (wm/*.cpp) on a
// virtual display of its own with openbox, and again with icewm
// (support/virtualdisplay.h), since the offscreen platform has no frames and no
// window manager to put them on late.
//
// The probe's cases run in groups, each group in a probe of its own on a display of
// its own: no case meets what a case before it left behind (a window manager that
// was stopped and resumed, the program's own record of its windows), and the
// groups run side by side. Every case of the probe belongs to one group (checked
// below); a new suite of the probe is named in kGroups. A case that does not hold
// under one window manager for a reason of that window manager's own is left out
// for it by name in kLeftOut, with the reason: a case never skips inside the
// probe, since the probe's output is read here, and a run that fails reads Failed
// whatever that output holds.
#include "support/fixtureserver.h"
#include "support/virtualdisplay.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

using hk::test::VirtualDisplay;

namespace {

using WM = VirtualDisplay::WindowManager;

// A group of the probe's cases: whole suites ("Suite"), or single cases
// ("Suite.Case"), which a case's own name puts into its group before its suite's.
struct Group {
    const char* name;
    std::vector<const char*> members;
    // Its cases end the window manager the group started (and start one of their
    // own): that one is not there to run to the end.
    bool endsTheWindowManager = false;
};

const Group kGroups[] = {
    {"Place", {"WindowPlaceUnderAWindowManager"}},
    // Stops the window manager (SIGSTOP) at chosen moments: apart from every other case.
    {"HeldWindowManager", {"WindowPlaceUnderAWindowManager.AWindowWhoseFrameIsHeldBackStandsInItsPlace"}},
    {"State", {"WindowStateUnderAWindowManager"}},
    {"Stack", {"WindowStackUnderAWindowManager"}},
    {"FlagsAndOwners", {"WindowFlagsUnderAWindowManager", "WindowOwnerUnderAWindowManager"}},
    {"Map", {"WindowMapUnderAWindowManager"}},
    {"Greyed", {"GreyedOwnerUnderAWindowManager"}},
    {"ModalFront", {"ModalFrontUnderAWindowManager"}},
    // Holds the window manager (a grab of the X server) while the program hears of a
    // press: apart from every other case.
    {"GreyedHandOn", {"GreyedHandOnUnderAWindowManager"}},
    {"HandBack", {"KeyboardHandBackUnderAWindowManager"}},
    {"AfterTask", {"KeyboardAfterATaskUnderAWindowManager"}},
    // Holds the window manager (SIGSTOP): apart from every other case.
    {"HeldHandBack", {"KeyboardHandBackUnderAWindowManager.AWindowManagerStoppedPastTheWaitLeavesTheMoveToTheProgramAfterTheLastMove"}},
    {"HeldHandBackClick", {"KeyboardHandBackUnderAWindowManager.AClickWhileTheWindowManagerIsSlowKeepsTheKeyboardWhereItLands"}},
    // Holds the window manager (SIGSTOP): apart from every other case.
    {"HeldModalFront", {"ModalFrontUnderAWindowManager.AClickOnTheScreenTheWaitDialogGreysGivesTheMemoNothingWhileTheWindowManagerIsSlow"}},
    {"HeldHandBackActs", {"KeyboardHandBackUnderAWindowManager.TheUsersClickOrKeyAsTheToolGoesKeepsTheKeyboardWhereTheUserActed"}},
    // Each holds the window manager (SIGSTOP), HeldHandBackGap then the program as
    // well (inside its reading of an event): apart from every other case.
    {"HeldHandBackWheel", {"KeyboardHandBackUnderAWindowManager.AWheelTurnAsTheToolGoesLeavesTheKeyboardToComeBack"}},
    {"HeldHandBackGap", {"KeyboardHandBackUnderAWindowManager.AClickOrKeyBetweenTheAnswerAndTheMoveKeepsTheKeyboardWhereTheUserActed"}},
    {"HeldUnroll", {"GreyedOwnerUnderAWindowManager.AnUnrollReadBeforeTheWindowIsMappedTakesTheKeyboardBackOnceItIs"}},
    {"HeldOwnMinimise",
     {"GreyedOwnerUnderAWindowManager.AWindowTheProgramMinimisesReadsMinimisedBeforeTheWindowManagerAnswers"}},
    {"HeldBringBack",
     {"GreyedOwnerUnderAWindowManager.AMinimiseReadAsTheWindowManagerBringsTheWindowBackLeavesBothOnTheScreen"}},
    // Holds the window manager (SIGSTOP): apart from every other case.
    {"HeldMinimiseAsItAppears", {"WindowMapUnderAWindowManager.AWindowMinimisedAsItAppearsStaysMinimised"}},
    // Kills the window manager and starts another: apart from every other case.
    {"GoneWindowManager", {"WindowManagerGoneUnderAWindowManager"}, true},
    // Kills the window manager: apart from every other case.
    {"GoneWindowManagerClick", {"KeyboardWithoutALiveWindowManagerUnderAWindowManager"}, true},
    // Replaces the window manager: apart from every other case.
    {"ReplacedWindowManager", {"KeyboardAcrossWindowManagersUnderAWindowManager"}, true},
};

// Cases that do not apply under one window manager, and why.
struct LeftOut {
    WM wm;
    const char* testCase;
    const char* why;
};

const LeftOut kLeftOut[] = {
    {WM::Openbox, "GreyedOwnerUnderAWindowManager.AClickOnAGreyedScreenLeftAloneBringsItsWindow",
     "openbox minimises a window's owner with it: it never leaves the screen alone with its window minimised"},
};

std::string suiteOf(const std::string& testCase)
{
    return testCase.substr(0, testCase.find('.'));
}

// The group a case belongs to (nullptr: none). A group naming the case itself comes
// before one naming its suite.
const Group* groupOf(const std::string& testCase)
{
    for (const Group& g : kGroups)
        for (const char* m : g.members)
            if (testCase == m)
                return &g;
    for (const Group& g : kGroups)
        for (const char* m : g.members)
            if (suiteOf(testCase) == m && std::string(m).find('.') == std::string::npos)
                return &g;
    return nullptr;
}

bool leftOut(WM wm, const std::string& testCase)
{
    return std::any_of(std::begin(kLeftOut), std::end(kLeftOut),
                       [&](const LeftOut& l) { return l.wm == wm && testCase == l.testCase; });
}

bool probeBuilt()
{
    return !QStringLiteral(HK_PLACE_PROBE).isEmpty();
}

// Every case of the probe as "Suite.Case", as the probe lists them (no display needed).
::testing::AssertionResult listProbeCases(std::vector<std::string>* cases)
{
    QProcess list;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    list.setProcessEnvironment(env);
    list.start(QStringLiteral(HK_PLACE_PROBE), {QStringLiteral("--gtest_list_tests")});
    // Only against a hang.
    const bool finished = list.waitForStarted(30000) && list.waitForFinished(120000);
    const QString out = QString::fromUtf8(list.readAllStandardOutput());
    hk::test::endProcess(list);
    if (!finished || list.exitStatus() != QProcess::NormalExit || list.exitCode() != 0)
        return ::testing::AssertionFailure() << "the probe did not list its cases: " << out.toStdString();
    // "Suite." lines, each followed by its "  Case" lines (a parameter's value after
    // a '#').
    QString suite;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QString name = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (name.isEmpty())
            continue;
        if (!line.startsWith(QLatin1Char(' ')))
            suite = name;
        else
            cases->push_back((suite + name).toStdString());
    }
    if (cases->empty())
        return ::testing::AssertionFailure() << "the probe listed no case: " << out.toStdString();
    return ::testing::AssertionSuccess();
}

// One group of the probe's cases under one window manager.
struct Run {
    WM wm;
    const Group* group;
};

void PrintTo(const Run& r, std::ostream* os)
{
    *os << VirtualDisplay::nameOf(r.wm) << " " << r.group->name;
}

std::vector<Run> everyRun()
{
    std::vector<Run> runs;
    for (const WM wm : {WM::Openbox, WM::IceWM})
        for (const Group& g : kGroups)
            runs.push_back({wm, &g});
    return runs;
}

// GoogleTest's word for a skipped case, which CTest takes anywhere in this test's
// output for a sign that this test skipped: a probe that failed with it in its
// output would read Skipped. This test's own output never holds it (the failure
// messages below name it only by this constant).
const QString kSkippedMark = QStringLiteral("[  SKIPPED ]");

// What the probe printed, as shown in this test's own output.
std::string shown(QString out)
{
    out.replace(kSkippedMark, QStringLiteral("[ skipped! ]"));
    return out.toStdString();
}

class ProbeUnderAWindowManager : public ::testing::TestWithParam<Run> {};

} // namespace

// Runs the group's cases (less those left out under this window manager) in a probe
// of their own on a virtual display of its own managed by the window manager; each
// case must pass, none skip.
TEST_P(ProbeUnderAWindowManager, EveryCaseOfTheGroupPasses)
{
    const WM wm = GetParam().wm;
    const Group& group = *GetParam().group;
    const std::string name = VirtualDisplay::nameOf(wm);
    // Only where the tools are missing: where they are installed, a run that cannot
    // be had fails.
    if (!VirtualDisplay::available(wm))
        GTEST_SKIP() << "needs Xvfb, " << name << " and the X client library (scripts/setup installs them)";
    if (!probeBuilt())
        GTEST_SKIP() << "the probe was not built: no X client library (libxcb) at configure time";

    std::vector<std::string> all;
    ASSERT_TRUE(listProbeCases(&all));
    QStringList cases;
    for (const std::string& c : all)
        if (groupOf(c) == &group && !leftOut(wm, c))
            cases << QString::fromStdString(c);
    ASSERT_FALSE(cases.isEmpty()) << "no case of the probe is in the group " << group.name;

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
    probe.start(QStringLiteral(HK_PLACE_PROBE), {QStringLiteral("--gtest_filter=") + cases.join(QLatin1Char(':'))});
    ASSERT_TRUE(probe.waitForStarted(30000));
    // Only against a hang: each case waits for the events it needs, so a run passes
    // however busy the machine is.
    const bool finished = probe.waitForFinished(600000);
    const QString out = QString::fromUtf8(probe.readAll());
    hk::test::endProcess(probe);
    EXPECT_TRUE(finished && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        << (finished ? "the probe failed:\n" : "the probe hung:\n") << shown(out);
    // Each case ran and passed: a case that skipped, or that the filter missed,
    // did not pass.
    for (const QString& c : cases)
        EXPECT_TRUE(out.contains(QStringLiteral("[       OK ] ") + c + QStringLiteral(" (")))
            << c.toStdString() << " did not pass";
    EXPECT_FALSE(out.contains(kSkippedMark))
        << "a case skipped inside the probe (leave it out in kLeftOut, with the reason):\n"
        << shown(out);
    if (!group.endsTheWindowManager) {
        EXPECT_TRUE(display.windowManagerRunning()) << name << " ended early: " << display.windowManagerOutput();
    }
}

INSTANTIATE_TEST_SUITE_P(, ProbeUnderAWindowManager, ::testing::ValuesIn(everyRun()),
                         [](const ::testing::TestParamInfo<Run>& i) {
                             return VirtualDisplay::nameOf(i.param.wm) + "_" + i.param.group->name;
                         });

// Every case of the probe runs in exactly one group, and what the tables name by
// case is a case of the probe: a case renamed or added in a suite of its own would
// otherwise run nowhere.
TEST(ProbeUnderAWindowManagerGroups, EveryCaseOfTheProbeIsInAGroup)
{
    if (!probeBuilt())
        GTEST_SKIP() << "the probe was not built: no X client library (libxcb) at configure time";
    std::vector<std::string> all;
    ASSERT_TRUE(listProbeCases(&all));
    for (const std::string& c : all)
        EXPECT_NE(groupOf(c), nullptr) << c << " runs in no group: name its suite in kGroups";
    const auto isCase = [&](const std::string& c) { return std::find(all.begin(), all.end(), c) != all.end(); };
    const auto isSuite = [&](const std::string& s) {
        return std::any_of(all.begin(), all.end(), [&](const std::string& c) { return suiteOf(c) == s; });
    };
    for (const Group& g : kGroups)
        for (const std::string m : g.members)
            EXPECT_TRUE(m.find('.') == std::string::npos ? isSuite(m) : isCase(m))
                << g.name << " names " << m << ", which the probe does not have";
    for (const LeftOut& l : kLeftOut)
        EXPECT_TRUE(isCase(l.testCase)) << l.testCase << " is left out, but the probe does not have it";
}

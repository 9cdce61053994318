// The real program, started twice: one program per application folder, however
// the folder is named and whatever runtime folder each copy gets, while copies on
// different folders run side by side.
//
// The copies run on a virtual display of the test's own with openbox, where the
// test sees which windows each one shows and how the window manager stacks them:
// the refusal is a message box and nothing else, and it stands above the running
// copy's windows.

#include "support/fixtureserver.h"
#include "support/virtualdisplay.h"
#include "support/xview.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

#if HK_HAVE_XCB
#include <xcb/xcb.h>
#endif

using hk::test::FixtureServer;
using hk::test::VirtualDisplay;
using hk::test::XView;
using hk::test::XWindow;
using hk::test::copyTree;
using hk::test::endProcess;

namespace {


// What a folder holds, file by file: size, time and a digest of the bytes.
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        QByteArray what = QByteArray::number(fi.size()) + ' ' +
                          QByteArray::number(fi.lastModified().toMSecsSinceEpoch());
        QFile f(path);
        if (fi.isFile() && f.open(QIODevice::ReadOnly))
            what += ' ' + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        out.insert(QDir(folder).relativeFilePath(path), what);
    }
    return out;
}

#if HK_HAVE_XCB

// One copy of the program on the virtual display.
class Copy {
public:
    Copy(const VirtualDisplay& display, const QString& serverUrl, const QString& runtime,
         const QString& workingFolder, const QString& appDir)
    {
        QProcessEnvironment env = display.clientEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOSHIKAZU_SERVER"), serverUrl);
        env.insert(QStringLiteral("HOSHIKAZU_NO_SOUND"), QStringLiteral("1"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC")); // a machine kept at UTC: the program keeps Japan time
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(workingFolder);
        p.start(QStringLiteral(HK_PROGRAM), {QStringLiteral("--app-dir"), appDir});
        p.waitForStarted(10000);
    }
    ~Copy() { endProcess(p); }
    qint64 pid() const { return p.processId(); }
    std::string output() { return p.readAll().toStdString(); }

    QProcess p;
};

// Waits (polling, as a user looks) until the copy shows a window that `wanted`
// accepts, or ends, or the time is up; returns what it shows then.
QList<XWindow> waitForWindow(XView& x, Copy& copy, const std::function<bool(const XWindow&)>& wanted)
{
    QElapsedTimer t;
    t.start();
    QList<XWindow> shown;
    while (t.elapsed() < 90000) {
        shown = x.shownWindowsOf(copy.pid());
        for (const XWindow& w : shown)
            if (wanted(w))
                return shown;
        if (copy.p.state() != QProcess::Running)
            break;
        copy.p.waitForFinished(50);
    }
    return shown;
}

// The start-up is over: its last step shows the server's notice (the wait dialog
// and the main window share the box's title).
bool isUp(const XWindow& w)
{
    return w.title == QStringLiteral("Hoshikazu  お知らせ");
}

bool isRefusal(const XWindow& w)
{
    return w.title == QLatin1String("Hoshikazu") && w.dialog;
}

std::string describe(const QList<XWindow>& windows)
{
    std::string out;
    for (const XWindow& w : windows)
        out += "[" + hk::test::nameOf(w) + (w.above ? ", on top] " : "] ");
    return out.empty() ? std::string("no window") : out;
}

// The copy ends as asked by a signal, as its own exit does.
void endBySignal(Copy& copy)
{
    ASSERT_EQ(::kill(static_cast<pid_t>(copy.pid()), SIGTERM), 0);
    const bool ended = copy.p.waitForFinished(60000);
    EXPECT_TRUE(ended) << "it asked something or hung; it wrote: " << copy.output();
    EXPECT_EQ(copy.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.p.exitCode(), 0);
}

// What each test here starts from: a display of its own managed by openbox, the X
// server's view of it, the loopback server with a notice, a folder to hold the
// application folders (`app`, a fresh one, to begin with) and two runtime folders.
struct Stage : hk::test::ManagedDisplay {
    Stage()
    {
        if (!skip.empty() || !failure.empty())
            return;
        if (!server.isRunning() || !server.setNotice(QStringLiteral("single-instance test")) || !base.isValid() ||
            !runtimeA.isValid() || !runtimeB.isValid()) {
            failure = "no loopback server or temporary folders";
            return;
        }
        app = base.filePath(QStringLiteral("app"));
        copyTree(QStringLiteral(HK_ASSETS_DIR), app);
    }

    FixtureServer server;
    QTemporaryDir base, runtimeA, runtimeB;
    QString app;
};

#endif // HK_HAVE_XCB

} // namespace

TEST(RealProgram, OneCopyPerApplicationFolderHoweverTheFolderIsNamed)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Stage stage;
    if (!stage.skip.empty())
        GTEST_SKIP() << stage.skip;
    ASSERT_TRUE(stage.failure.empty()) << stage.failure;
    const VirtualDisplay& display = *stage.display;
    XView& x = *stage.x;
    const FixtureServer& server = stage.server;
    const QTemporaryDir &base = stage.base, &runtimeA = stage.runtimeA, &runtimeB = stage.runtimeB;
    const QString app = stage.app;
    const QString other = base.filePath(QStringLiteral("other"));
    copyTree(QStringLiteral(HK_ASSETS_DIR), other);
    ASSERT_TRUE(QFile::link(app, base.filePath(QStringLiteral("link"))));

    auto first = std::make_unique<Copy>(display, server.baseUrl(), runtimeA.path(), base.path(), app);
    const QList<XWindow> firstShows = waitForWindow(x, *first, isUp);
    ASSERT_TRUE(std::any_of(firstShows.begin(), firstShows.end(), isUp))
        << describe(firstShows) << "\n" << first->output();
    const QMap<QString, QByteArray> before = contentsOf(app);

    // The same folder from another runtime folder, named through a link and
    // relative to the working folder: the beep and the message, nothing more.
    const struct {
        const char* how;
        QString appDir;
    } sameFolder[] = {{"through a link", base.filePath(QStringLiteral("link/"))},
                      {"relative", QStringLiteral("./app")}};
    for (const auto& c : sameFolder) {
        SCOPED_TRACE(c.how);
        Copy second(display, server.baseUrl(), runtimeB.path(), base.path(), c.appDir);
        // The box is the first window it shows, and the only one.
        const QList<XWindow> shown = waitForWindow(x, second, [](const XWindow&) { return true; });
        ASSERT_EQ(shown.size(), 1) << describe(shown) << "\n" << second.output();
        ASSERT_TRUE(isRefusal(shown.first())) << describe(shown);
        x.askToClose(shown.first().id);
        EXPECT_TRUE(second.p.waitForFinished(60000)) << "the refused copy did not end";
        EXPECT_EQ(second.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.p.exitCode(), 1) << "a refused copy tells the one who started it that it did not run";
        EXPECT_EQ(contentsOf(app), before) << "the refused copy wrote into the folder";
    }
    EXPECT_EQ(first->p.state(), QProcess::Running);

    // Another folder beside it, from the same runtime folder, runs.
    {
        Copy beside(display, server.baseUrl(), runtimeA.path(), base.path(), other);
        const QList<XWindow> shown = waitForWindow(x, beside, isUp);
        ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), isUp)) << describe(shown) << "\n"
                                                                          << beside.output();
        endBySignal(beside);
        EXPECT_TRUE(QFileInfo::exists(QDir(other).filePath(QStringLiteral("AppData.dat"))));
    }

    // A copy killed outright leaves nothing that keeps the next one out.
    ASSERT_EQ(::kill(static_cast<pid_t>(first->pid()), SIGKILL), 0);
    first->p.waitForFinished(60000);
    first.reset();
    Copy next(display, server.baseUrl(), runtimeB.path(), base.path(), app);
    const QList<XWindow> shown = waitForWindow(x, next, isUp);
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), isUp)) << describe(shown) << "\n" << next.output();
    endBySignal(next);
#endif
}

// With 常に手前に表示する ticked the running copy keeps its windows on top of all
// others; the refused copy's box, its only window, must still stand above them, or
// the user who started it sees nothing happen.
TEST(RealProgram, TheRefusalStandsAboveTheRunningCopysAlwaysOnTopWindows)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Stage stage;
    if (!stage.skip.empty())
        GTEST_SKIP() << stage.skip;
    ASSERT_TRUE(stage.failure.empty()) << stage.failure;
    const VirtualDisplay& display = *stage.display;
    XView& x = *stage.x;
    const FixtureServer& server = stage.server;
    const QString app = stage.app;

    // A new folder starts with 常に手前に表示する ticked: once the notice is closed,
    // the main window stands alone and is kept on top.
    Copy first(display, server.baseUrl(), stage.runtimeA.path(), stage.base.path(), app);
    QList<XWindow> firstShows = waitForWindow(x, first, isUp);
    const auto notice = std::find_if(firstShows.begin(), firstShows.end(), isUp);
    ASSERT_NE(notice, firstShows.end()) << describe(firstShows) << "\n" << first.output();
    x.askToClose(notice->id);
    const auto mainOnTop = [](const XWindow& w) {
        return w.title == QLatin1String("Hoshikazu") && !w.dialog && w.above;
    };
    // The notice goes some time after the main window is kept on top again.
    QElapsedTimer noticeGoing;
    noticeGoing.start();
    do
        firstShows = waitForWindow(x, first, mainOnTop);
    while (firstShows.size() > 1 && noticeGoing.elapsed() < 90000 && !first.p.waitForFinished(50));
    ASSERT_EQ(firstShows.size(), 1) << describe(firstShows) << "\n" << first.output();
    ASSERT_TRUE(mainOnTop(firstShows.first())) << "not kept on top: " << describe(firstShows);

    Copy second(display, server.baseUrl(), stage.runtimeB.path(), stage.base.path(), app);
    const QList<XWindow> shown = waitForWindow(x, second, [](const XWindow&) { return true; });
    ASSERT_EQ(shown.size(), 1) << describe(shown) << "\n" << second.output();
    ASSERT_TRUE(isRefusal(shown.first())) << describe(shown);
    const xcb_window_t box = shown.first().id;
    // The window manager has dealt with the box once it gives it the keyboard.
    QElapsedTimer t;
    t.start();
    while (x.activeWindow() != box && t.elapsed() < 90000)
        second.p.waitForFinished(50);
    EXPECT_EQ(x.activeWindow(), box) << "the box does not have the keyboard";

    // The server's stacking order, bottom to top: the box above every window of the
    // running copy. A window manager may restack a moment after it gives the
    // keyboard: the order is looked at until it first holds (the time only guards
    // against a hang), and checked again a moment later, so that a window raised
    // over the box afterwards is seen.
    QList<XWindow> stack;
    const auto at = [&](xcb_window_t id) {
        for (qsizetype i = 0; i < stack.size(); ++i)
            if (stack.at(i).id == id)
                return i;
        return qsizetype(-1);
    };
    const auto boxOnTop = [&] {
        stack = x.stackedWindows();
        for (const XWindow& w : firstShows)
            if (at(box) < 0 || at(w.id) > at(box))
                return false;
        return true;
    };
    t.restart();
    while (!boxOnTop() && t.elapsed() < 90000)
        second.p.waitForFinished(50);
    second.p.waitForFinished(300);
    stack = x.stackedWindows();
    const qsizetype boxAt = at(box);
    ASSERT_GE(boxAt, 0) << "the box is not in the window manager's list: " << describe(stack);
    for (const XWindow& w : firstShows) {
        SCOPED_TRACE(w.title.toStdString());
        EXPECT_LT(at(w.id), boxAt) << "bottom to top: " << describe(stack);
    }

    // Answered, the box ends the copy as before.
    x.askToClose(box);
    EXPECT_TRUE(second.p.waitForFinished(60000)) << "the refused copy did not end";
    EXPECT_EQ(second.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.p.exitCode(), 1) << "a refused copy tells the one who started it that it did not run";
    EXPECT_EQ(first.p.state(), QProcess::Running);
    endBySignal(first);
    EXPECT_TRUE(stage.display->windowManagerRunning()) << "openbox ended early: "
                                                     << stage.display->windowManagerOutput();
#endif
}

#pragma once
// The real program on a display of its own managed by a window manager (openbox or
// icewm), against the loopback server, over a fresh application folder: driven by
// keys as a user drives it (xdotool), its windows read from the X server. The tests
// that follow the program's windows under a window manager build on it, each adding
// what it looks at and how it presses, and run as one table over the window
// managers (UnderEachWindowManager).

#include "support/virtualdisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace hk::test {

// A real-program test run once under each window manager: the window managers
// differ in what they do to a program's windows (which windows go with one
// minimised, which gets the keyboard as one goes), and a fault may show under one
// only. GetParam() is the window manager; the rows are named after it.
class UnderEachWindowManager : public ::testing::TestWithParam<VirtualDisplay::WindowManager> {};

} // namespace hk::test

#define HK_UNDER_EACH_WINDOW_MANAGER(suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(, suite,                                                                        \
                             ::testing::Values(::hk::test::VirtualDisplay::WindowManager::Openbox,           \
                                               ::hk::test::VirtualDisplay::WindowManager::IceWM),            \
                             [](const ::testing::TestParamInfo<::hk::test::VirtualDisplay::WindowManager>& i) { \
                                 return ::hk::test::VirtualDisplay::nameOf(i.param);                         \
                             })

#if HK_HAVE_XCB

#include "core/appstate.h"
#include "core/settings.h"
#include "platform/textfile.h"
#include "support/fixtureserver.h"
#include "support/wmcaughtup.h"
#include "support/xview.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

// Skips the test when the program's display cannot be had here and fails it when
// the program did not come up with its main window; a macro, as both end the test.
#define HK_REAL_PROGRAM_UP(program)              \
    do {                                          \
        if (!(program).skip.empty())              \
            GTEST_SKIP() << (program).skip;       \
        ASSERT_TRUE((program).started());         \
    } while (false)

namespace hk::test {

// The titles of the program's windows these tests go through.
namespace titles {
inline const QString kMain = QStringLiteral("Hoshikazu");
inline const QString kNotice = QStringLiteral("Hoshikazu  お知らせ");
inline const QString kData = QStringLiteral("Hoshikazu  データ数決定画面");
inline const QString kSum = QStringLiteral("Hoshikazu  総数決定画面");
inline const QString kCount = QStringLiteral("Hoshikazu  個数決定画面");
inline const QString kMemo = QStringLiteral("Hoshikazu  メモ");
inline const QString kUpdate = QStringLiteral("Hoshikazu　手動更新");
} // namespace titles

inline std::string where(const QPoint& p)
{
    return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
}

// Whether the program is told there is no sound: always (a test plays nothing), or
// as scripts/run tells it, only where the machine has no sound device and no sound
// server, so that it starts as a user's does.
enum class Sound { Off, AsScriptsRun };

inline bool machineHasSound(const QString& runtimeFolder)
{
    return !QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcm*")}, QDir::System).isEmpty() ||
           QFileInfo(runtimeFolder + QStringLiteral("/pulse/native")).exists() ||
           !qEnvironmentVariableIsEmpty("PULSE_SERVER");
}

class RealProgram : protected ManagedDisplay {
public:
    // `settings` changes the settings the program starts with, after the smallest
    // data set the data screen offers: each step through the sum screen costs timing
    // rounds in proportion to its draws, and none of these tests needs more of them.
    // `notice` is the start-up notice the server gives (none when empty).
    explicit RealProgram(const std::function<void(AppState&)>& settings = {}, const QString& notice = QString())
        : RealProgram(VirtualDisplay::WindowManager::Openbox, settings, notice)
    {
    }
    // `beforeTheStart` acts on the display before the program starts (its window
    // manager killed); the program is not started where it fails.
    explicit RealProgram(VirtualDisplay::WindowManager wm, const std::function<void(AppState&)>& settings = {},
                         const QString& notice = QString(), Sound sound = Sound::Off,
                         const std::function<bool(VirtualDisplay&)>& beforeTheStart = {})
        : ManagedDisplay(wm)
    {
        if (!skip.empty() || !failure.empty())
            return;
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool_.isEmpty()) {
            skip = "needs xdotool (scripts/setup installs it)";
            return;
        }
        if (!server_.isRunning() || !server_.setNotice(notice) || !app_.isValid() || !runtime_.isValid()) {
            failure = "no loopback server or temporary folders";
            return;
        }
        copyTree(QStringLiteral(HK_ASSETS_DIR), app_.path());
        auto state = std::make_unique<AppState>();
        prcAppDataDefault(*state);
        state->bytDataMode = 1;
        state->intDatasu = 50;
        if (settings)
            settings(*state);
        if (!writeTextFile(app_.path() + QStringLiteral("/AppData.dat"), buildAppDataLine(*state))) {
            failure = "the settings file could not be written";
            return;
        }
        QProcessEnvironment env = display->clientEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("HOSHIKAZU_SERVER"), server_.baseUrl());
        if (sound == Sound::Off || !machineHasSound(runtime_.path()))
            env.insert(QStringLiteral("HOSHIKAZU_NO_SOUND"), QStringLiteral("1"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC")); // a machine kept at UTC: the program keeps Japan time
        if (beforeTheStart && !beforeTheStart(*display)) {
            failure = "the display could not be made ready for the start";
            return;
        }
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::MergedChannels);
        program_.start(QStringLiteral(HK_PROGRAM), {QStringLiteral("--app-dir"), app_.path()});
        if (!program_.waitForStarted(10000))
            failure = "the program did not start";
    }
    virtual ~RealProgram() { endProcess(program_); }
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;

    using ManagedDisplay::failure;
    using ManagedDisplay::skip;

    // Waits for the main window, the tall one of the program's name that stands at
    // the end of the start-up (a notice, if the server has one, is closed), until the
    // program answers on it. The main window keeps its X window from its first
    // showing on, so the first one found is the one: a window that goes unanswered
    // fails here rather than being passed over for another (the time limits only
    // guard against a hang). Framed, where a window manager runs.
    bool waitForMainWindow()
    {
        quint32 id = 0;
        const bool up = waitFor([&] {
            for (const XWindow& w : windows()) {
                if (w.title == titles::kNotice)
                    x->askToClose(w.id);
                const QRect outer = display->windowManagerRunning() ? x->frameOf(w.id) : x->areaOf(w.id);
                if (w.title == titles::kMain && !w.dialog && outer.height() > 500) {
                    id = w.id;
                    return true;
                }
            }
            return false;
        });
        return up && caughtUp(id);
    }

    // The program started and its main window up; why not otherwise.
    ::testing::AssertionResult started()
    {
        if (!failure.empty())
            return ::testing::AssertionFailure() << failure;
        if (!waitForMainWindow())
            return ::testing::AssertionFailure() << "no main window: " << startState() << "; output: " << output();
        return ::testing::AssertionSuccess();
    }

    // What stood at the start-up's end, for a failure message: whether the program
    // and the window manager still run, and every top-level window the X server
    // has of the program's, framed or not.
    std::string startState()
    {
        std::string out = program_.state() == QProcess::Running ? "the program runs" : "the program ended";
        out += ", " + VirtualDisplay::nameOf(windowManager) +
               (display->windowManagerRunning() ? " runs" : " ended: " + display->windowManagerOutput());
        out += "; windows:";
        for (const XWindow& w : x->topLevelWindowsOf(program_.processId()))
            out += " [" + nameOf(w) + (w.shown ? " shown" : " not shown") + " frame " +
                   std::to_string(x->frameOf(w.id).width()) + "x" + std::to_string(x->frameOf(w.id).height()) + "]";
        return out;
    }

    // The program's shown windows, bottom to top: as the window manager stacks them,
    // or where none runs (one killed leaves its last list on the root), as the X
    // server does.
    QList<XWindow> windows()
    {
        if (display->windowManagerRunning())
            return x->shownWindowsOf(program_.processId());
        QList<XWindow> shown;
        for (const XWindow& w : x->topLevelWindowsOf(program_.processId()))
            if (w.shown)
                shown.append(w);
        return shown;
    }
    // A shown window as a failure names it: nameOf() and its size. The wait dialog
    // bears the main window's title, and while the screen it reports on is hidden it
    // stands alone as a plain window, as the main window does: its size tells it.
    std::string named(const XWindow& w)
    {
        const QRect area = x->areaOf(w.id);
        return nameOf(w) + " " + std::to_string(area.width()) + "x" + std::to_string(area.height());
    }
    // As a user's click on its frame's minimise button, and on its button in the
    // taskbar: the window manager's own requests, carried out by its own rules.
    void minimise(quint32 id) { x->minimise(id); }
    void restore(quint32 id) { x->restore(id); }
    // As a pager or the window's own window menu asks: raised, kept on top or not,
    // rolled up or not; and the window manager's word on a roll-up and a minimise.
    void raise(quint32 id) { x->raise(id); }
    void keepOnTop(quint32 id, bool on) { x->keepOnTop(id, on); }
    void rollUp(quint32 id, bool up) { x->rollUp(id, up); }
    bool rolledUp(quint32 id) { return x->rolledUp(id); }
    bool hidden(quint32 id) { return x->hidden(id); }
    bool waitUntil(const std::function<bool()>& done, int ms = 180000) { return waitFor(done, ms); }
    // The program has handled all the window system told it so far, and what it
    // asked for in turn has reached the window manager (its window `id` answered).
    bool caughtUp(quint32 id) { return x->caughtUp(id, 60000); }
    // The window manager has read every request the X server had for it before now
    // (support/wmcaughtup.h).
    bool windowManagerCaughtUp(int ms = 60000) { return hk::test::windowManagerCaughtUp(display->name(), ms); }
    // All that came before has been answered: the window manager has read every
    // request made before now, the program all the window system told it until then
    // (its window `id` answered), and the window manager what the program asked in
    // turn.
    bool settled(quint32 id) { return windowManagerCaughtUp() && caughtUp(id) && windowManagerCaughtUp(); }
    // The frame of the shown window `id` once it stands where it stood before the
    // last time all settled (settled()): what moves a window (the window manager's
    // frame coming, the program's own correction of its place) comes of what came
    // before, however long a loaded window manager takes over it. Null when the
    // window has no frame, or kept moving for many rounds.
    QRect restingFrameOf(quint32 id)
    {
        if (!waitFor([&] { return !x->frameOf(id).isNull(); }, 60000))
            return QRect();
        QRect last;
        for (int round = 0; round < 20; ++round) {
            if (!settled(id))
                return QRect();
            const QRect now = x->frameOf(id);
            if (!now.isNull() && now == last)
                return now;
            last = now;
        }
        return QRect();
    }
    // `holds` holds now, and still once all has settled, twice over: what would undo
    // it (a window coming back by itself, the keyboard moving on) comes of what came
    // before, not of time. `id` is a window of the program's that is there to answer
    // for it, shown or not.
    bool staysOnceSettled(quint32 id, const std::function<bool()>& holds)
    {
        for (int round = 0; round < 2; ++round)
            if (!holds() || !settled(id))
                return false;
        return holds();
    }
    std::string output() { return program_.readAll().toStdString(); }
    // Which window has the keyboard, as the window manager names it and as the X
    // server sends keys, and the program's windows by their ids.
    std::string keyboard()
    {
        std::string out = "the window manager's active window " + hexId(x->activeWindow()) +
                          ", the X input focus " + hexId(x->inputFocus()) + "; windows:";
        for (const XWindow& w : windows())
            out += " [" + named(w) + "]";
        return out;
    }

protected:
    // Until `done` holds, looking every 50 ms; false at once when the program ended.
    bool waitFor(const std::function<bool()>& done, int ms = 180000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (done())
                return true;
            if (program_.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }
        return done();
    }
    // The program's shown window with that title, 0 when none.
    quint32 shown(const QString& title)
    {
        for (const XWindow& w : windows())
            if (w.title == title)
                return w.id;
        return 0;
    }
    // The program's shown windows, bottom to top, for a failure message; a test that
    // looks at more of them tells more.
    virtual std::string describe()
    {
        std::string out = "shown:";
        for (const XWindow& w : windows())
            out += " [" + named(w) + "]";
        return out;
    }
    // The window manager is asked to make `id` the active window, as a taskbar asks;
    // false when, once it has acted on that and the program on what came of it,
    // another window has the keyboard (another window of the program's may take the
    // keyboard back meanwhile, so a key goes only to the window meant once this
    // holds).
    bool activate(quint32 id)
    {
        run({QStringLiteral("windowactivate"), QString::number(id)});
        return settled(id) && x->activeWindow() == id;
    }
    // On the shown window titled `on`, presses `keys` until `done` holds within `ms`,
    // for a key whose window stays (stepUntil where it may go); a key that reached no
    // window, or a window the program showed meanwhile that took the keyboard back
    // (one shown again for a new flag), gets it again. False, with a failure
    // recorded, when it never did. `windowFor` finds the window by its title where
    // the first one of that title is not the one meant.
    bool pressUntil(const QString& on, const QString& keys, const std::function<bool()>& done, int ms,
                    const std::function<quint32(const QString&)>& windowFor = {})
    {
        for (int tries = 0; tries < 4; ++tries) {
            const quint32 id = windowFor ? windowFor(on) : shown(on);
            if (!id) {
                failure = on.toStdString() + " is not shown: " + describe();
                return false;
            }
            if (!activate(id))
                continue;
            pressKeys(keys);
            if (waitFor(done, ms))
                return true;
        }
        failure = keys.toStdString() + " on " + on.toStdString() + " did nothing: " + describe();
        return false;
    }
    // On the shown window titled `on`, presses `keys` for a step that may take that
    // window off the screen, until `done` holds. The key is pressed again only while
    // the program shows no sign of it (a key that reached no window): the window
    // still shown and no window come. Once there is a sign (the window gone, a window
    // come, the step's wait dialog among them, or `done`), the step is the program's,
    // awaited with the hang guard only: the sum screen's 次へ times its draws under
    // the wait dialog, its screen hidden, for minutes on a busy machine. A second
    // press comes only once the program has answered on the window (activate()), so
    // a key it had not read yet is not pressed twice. False, with a failure recorded,
    // when the key never took or the step never ended. `windowFor` as for pressUntil.
    bool stepUntil(const QString& on, const QString& keys, const std::function<bool()>& done,
                   const std::function<quint32(const QString&)>& windowFor = {})
    {
        const quint32 id = windowFor ? windowFor(on) : shown(on);
        if (!id) {
            failure = on.toStdString() + " is not shown: " + describe();
            return false;
        }
        QList<quint32> before;
        bool pressed = false;
        const auto sign = [&] {
            if (!pressed)
                return false;
            if (done())
                return true;
            bool stillShown = false;
            for (const XWindow& w : windows()) {
                if (!before.contains(w.id))
                    return true;
                stillShown = stillShown || w.id == id;
            }
            return !stillShown;
        };
        bool taken = false;
        for (int tries = 0; tries < 4 && !taken; ++tries) {
            if (sign() || !activate(id) || sign()) {
                taken = sign();
                continue;
            }
            before.clear();
            for (const XWindow& w : windows())
                before.append(w.id);
            pressKeys(keys);
            pressed = true;
            taken = waitFor(sign, 60000);
        }
        if (!taken && pressed) {
            caughtUp(id); // no sign yet: the last word is the program's, once it has answered
            taken = sign();
        }
        if (!taken) {
            failure = keys.toStdString() + " on " + on.toStdString() + " did nothing: " + describe();
            return false;
        }
        if (waitFor(done))
            return true;
        failure = keys.toStdString() + " on " + on.toStdString() + " began a step that never ended: " + describe();
        return false;
    }
    // `keys` pressed on the active window, held modifiers let go first.
    void pressKeys(const QString& keys) { run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}); }
    // xdotool run on the display; what it wrote on its standard output.
    QByteArray run(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display->name());
        p.setProcessEnvironment(env);
        p.start(xdotool_, args);
        p.waitForFinished(10000);
        return p.readAllStandardOutput();
    }

    QString xdotool_;
    FixtureServer server_;
    QTemporaryDir app_, runtime_;
    QProcess program_;
};

} // namespace hk::test

#endif // HK_HAVE_XCB

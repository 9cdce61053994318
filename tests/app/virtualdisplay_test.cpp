// The virtual display the window-manager and real-program tests run on counts as
// up only once its window manager reads what is asked of it, and the question that
// tells a test the window manager has caught up (support/wmcaughtup.h) is answered
// even when it reaches the window manager before that. openbox names its check
// window before it has read its settings and theme and taken the windows already
// there, and leaves what reached it until then unread until another event comes:
// a program started the moment the name shows (the real-program tests' programs,
// the window-manager probe) could wait for ever for its first window's frame and
// for the answer to its first question.

#include "app/realprogram.h"

#include <gtest/gtest.h>

#if HK_HAVE_XCB

#include "platform/wm/held_wm.h"
#include "support/fixtureserver.h"
#include "support/wmcaughtup.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>

using hk::test::VirtualDisplay;

namespace {

// A connection of the test's own to the display; `done` is read for each event as
// it comes, until it holds or `ms` pass (a guard against a hang only).
class Connection {
public:
    explicit Connection(const QString& display)
        : c_(xcb_connect(display.toLatin1().constData(), nullptr)),
          root_(xcb_connection_has_error(c_) ? 0 : xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root)
    {
    }
    ~Connection() { xcb_disconnect(c_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return !xcb_connection_has_error(c_); }
    xcb_connection_t* c() const { return c_; }
    xcb_window_t root() const { return root_; }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    bool readUntil(const std::function<bool(const xcb_generic_event_t&)>& done, int ms)
    {
        xcb_flush(c_);
        QElapsedTimer t;
        t.start();
        while (ok()) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool held = done(*e);
                std::free(e);
                if (held)
                    return true;
                continue;
            }
            const qint64 left = ms - t.elapsed();
            if (left <= 0)
                return false;
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&fd, 1, int(left));
        }
        return false;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
};

// The frame extents of a window never shown, asked of the window manager once, as a
// program asks them (EWMH _NET_REQUEST_FRAME_EXTENTS); true once it answers by
// setting them on the window.
bool answersOneQuestion(const QString& display, int ms)
{
    Connection x(display);
    if (!x.ok())
        return false;
    const xcb_atom_t request = x.atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = x.atom("_NET_FRAME_EXTENTS");
    const xcb_window_t asker = xcb_generate_id(x.c());
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x.c(), XCB_COPY_FROM_PARENT, asker, x.root(), -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = asker;
    ev.type = request;
    xcb_send_event(x.c(), 0, x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    return x.readUntil(
        [&](const xcb_generic_event_t& e) {
            if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            return p.window == asker && p.atom == extents && p.state == XCB_PROPERTY_NEW_VALUE;
        },
        ms);
}

// The window manager started on a display that runs without one, with its default
// settings (VirtualDisplay starts it the same way).
class WindowManagerStarted {
public:
    WindowManagerStarted(VirtualDisplay::WindowManager wm, const QString& display)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("ICEWM_PRIVCFG"), home_.filePath(QStringLiteral("icewm")));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args;
        if (wm == VirtualDisplay::WindowManager::Openbox)
            args << QStringLiteral("--sm-disable");
        process_.start(QStandardPaths::findExecutable(QString::fromStdString(VirtualDisplay::nameOf(wm))), args);
    }
    ~WindowManagerStarted() { hk::test::endProcess(process_); }
    WindowManagerStarted(const WindowManagerStarted&) = delete;
    WindowManagerStarted& operator=(const WindowManagerStarted&) = delete;

    bool started() { return process_.waitForStarted(30000); }

private:
    QTemporaryDir home_;
    QProcess process_;
};

} // namespace

#endif // HK_HAVE_XCB

using VirtualDisplayWindowManager = hk::test::UnderEachWindowManager;

// A display just up, and a program on it asks the window manager one question at
// once (as the real program asks for a window's frame): it is answered. Several
// displays one after the other, each asked the moment it is up.
TEST_P(VirtualDisplayWindowManager, AQuestionAskedOnceTheDisplayIsUpIsAnswered)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    if (!VirtualDisplay::available(GetParam()))
        GTEST_SKIP() << "needs Xvfb and " << VirtualDisplay::nameOf(GetParam()) << " (scripts/setup installs them)";
    for (int display = 1; display <= 4; ++display) {
        SCOPED_TRACE("display " + std::to_string(display));
        VirtualDisplay x(GetParam());
        ASSERT_TRUE(x.isRunning()) << x.windowManagerOutput();
        EXPECT_TRUE(answersOneQuestion(x.name(), 60000)) << "the question asked once was never answered";
    }
#endif
}

// The question asked on a display whose window manager has not started yet: the
// X server hands it to no one. Once the window manager runs, the question is
// answered all the same.
TEST_P(VirtualDisplayWindowManager, AQuestionAskedBeforeTheWindowManagerRunsIsAnsweredOnceItDoes)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    if (!VirtualDisplay::available(GetParam()))
        GTEST_SKIP() << "needs Xvfb and " << VirtualDisplay::nameOf(GetParam()) << " (scripts/setup installs them)";
    VirtualDisplay x; // no window manager yet
    ASSERT_TRUE(x.isRunning());
    // The question seen going by, as every watcher of the root window's children
    // sees it.
    Connection watcher(x.name());
    ASSERT_TRUE(watcher.ok());
    const xcb_atom_t request = watcher.atom("_NET_REQUEST_FRAME_EXTENTS");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watcher.c(), watcher.root(), XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(watcher.c(), xcb_get_input_focus(watcher.c()), nullptr));

    std::future<bool> answered =
        std::async(std::launch::async, [name = x.name()] { return hk::test::windowManagerCaughtUp(name, 60000); });
    ASSERT_TRUE(watcher.readUntil(
        [&](const xcb_generic_event_t& e) {
            return (e.response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                   reinterpret_cast<const xcb_client_message_event_t&>(e).type == request;
        },
        60000))
        << "the question was never asked";
    WindowManagerStarted wm(GetParam(), x.name());
    ASSERT_TRUE(wm.started());
    EXPECT_TRUE(answered.get()) << "the question asked before the window manager ran was never answered";
#endif
}

// The window manager held (stopped) by a test, and SIGCONT sent to the test run's
// process group, as the kernel sends it (with SIGHUP) to every process of a group
// that loses its last link to its session while a process of it is stopped (the
// shell that started the run in the background ends): the window manager stays
// stopped until the test lets it go.
TEST_P(VirtualDisplayWindowManager, AWindowManagerHeldStaysStoppedWhenTheTestRunsGroupIsContinued)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    if (!VirtualDisplay::available(GetParam()))
        GTEST_SKIP() << "needs Xvfb and " << VirtualDisplay::nameOf(GetParam()) << " (scripts/setup installs them)";
    VirtualDisplay x(GetParam());
    ASSERT_TRUE(x.isRunning()) << x.windowManagerOutput();
    const auto wm = pid_t(x.windowManagerProcessId());
    hk::probe::held::HeldWindowManager held(wm, x.name().toLatin1());
    ASSERT_TRUE(held.hold()) << "the window manager could not be stopped";
    // What continues a stopped process takes effect as it is sent.
    ASSERT_EQ(::kill(0, SIGCONT), 0);
    EXPECT_EQ(hk::probe::held::processState(wm), 'T') << "the window manager went on";
    held.release();
    EXPECT_TRUE(hk::test::windowManagerCaughtUp(x.name())) << "the window manager never answered once let go";
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(VirtualDisplayWindowManager);

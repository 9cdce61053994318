// A window manager killed leaves what it wrote on the root (its check window named,
// its list of what it supports) while another client keeps the display from
// resetting: the program takes it for none, as the window-manager standard tells a
// live one (the check window exists and names itself), and notices one coming
// again. Run in a group of its own (wm_place_test.cpp): it kills the window manager
// the group started and starts another of its own.
#include "platform/form_focus.h"
#include "platform/modalfront.h"
#include "platform/nativestate.h"
#include "platform/nativex11.h"
#include "platform/realservices.h"
#include "probe_x.h"
#include "held_wm.h"
#include "support/fixtureserver.h"
#include "support/rootwrites.h"
#include "support/virtualdisplay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace hk;
using namespace hk::probe;
using hk::test::RootWrites;
using hk::test::VirtualDisplay;

namespace {

// The requests to the window manager that reach the root, on a connection of the
// probe's own (a request sent to the root with the substructure masks reaches every
// client watching those on it): questions for a frame, and for the keyboard.
class RootRequests {
public:
    RootRequests() : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        frame_ = atom("_NET_REQUEST_FRAME_EXTENTS");
        active_ = atom("_NET_ACTIVE_WINDOW");
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
        // Watching from here on: the server has the mask once it answers.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    ~RootRequests() { xcb_disconnect(c_); }
    RootRequests(const RootRequests&) = delete;
    RootRequests& operator=(const RootRequests&) = delete;

    struct Counts {
        int frames = 0;
        int keyboard = 0;
    };
    // What reached the root since the last call: everything the X server had by the
    // time it answers now.
    Counts take()
    {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        Counts out;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                out.frames += m->type == frame_;
                out.keyboard += m->type == active_;
            }
            std::free(e);
        }
        return out;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        XReply<xcb_intern_atom_reply_t> a(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* c_;
    xcb_atom_t frame_ = XCB_ATOM_NONE, active_ = XCB_ATOM_NONE;
};

QString displayName()
{
    return QString::fromLocal8Bit(qgetenv("DISPLAY"));
}

// The kind of the window manager process `pid` (by its program's name).
VirtualDisplay::WindowManager kindOf(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
    if (name == "openbox")
        return VirtualDisplay::WindowManager::Openbox;
    if (name == "icewm")
        return VirtualDisplay::WindowManager::IceWM;
    return VirtualDisplay::WindowManager::None;
}

// The window the X server sends the keys to.
xcb_window_t inputFocus()
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_input_focus_reply_t> f(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return f ? f->focus : xcb_window_t(XCB_WINDOW_NONE);
}

// The root still says a window manager runs: it names a check window and lists
// what one supports.
bool rootStillNamesOne()
{
    xcb_connection_t* c = xConnection();
    const auto has = [&](const char* name) {
        XReply<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, rootWindow(), atomNamed(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                                   nullptr),
            &std::free);
        return p && xcb_get_property_value_length(p.get()) > 0;
    };
    return has("_NET_SUPPORTING_WM_CHECK") && has("_NET_SUPPORTED");
}

bool shownAndViewable(QWidget& w)
{
    return pumpUntil([&] { return w.isVisible() && viewable(w); }, 60000);
}

} // namespace

// The window manager killed while the program shows a window: once the X server
// has destroyed its check window, a window's first showing asks it nothing (it
// waited 2 s for a frame no one would give), the keyboard moves by a plain focus
// set whichever way the program gives it (a request would reach no one), and a
// wait for the window manager's answer ends at once. A window manager started
// afterwards is noticed: a window's first showing asks it for its frame again, and
// gets one.
TEST(WindowManagerGoneUnderAWindowManager, OneKilledIsNoneToTheProgramAndOneStartedAfterIsNoticed)
{
    xcb_connection_t* c = nativex11::connection();
    frmPlain before(QStringLiteral("frmBefore"), 4000, 3000);
    before.setRootWindow(true);
    before.showForm();
    ASSERT_TRUE(pumpUntil([&] { return viewable(before) && onScreen(before).framed(); }, 60000));
    ASSERT_TRUE(caughtUpBothWays());
    ASSERT_TRUE(nativex11::windowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS"));

    const pid_t pid = held::windowManagerProcess();
    ASSERT_GT(pid, 0) << "no window manager beside the probe";
    const VirtualDisplay::WindowManager kind = kindOf(pid);
    ASSERT_NE(kind, VirtualDisplay::WindowManager::None);
    // As a program started now reads it: a connection of its own, asked afresh.
    const auto liveToAProgramStartedNow = [] {
        xcb_connection_t* fresh = xcb_connect(nullptr, nullptr);
        const bool live = !xcb_connection_has_error(fresh) && nativex11::windowManagerLive(fresh);
        xcb_disconnect(fresh);
        return live;
    };
    ASSERT_TRUE(liveToAProgramStartedNow()) << "a program started with the window manager running takes it for none";
    RootRequests requests;
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    // Its connection closed, the X server destroys its windows: the check window
    // gone, the root still naming it.
    ASSERT_TRUE(pumpUntil([&] { return VirtualDisplay::liveCheckWindow(displayName()) == 0; }, 60000));
    ASSERT_TRUE(rootStillNamesOne()) << "the root no longer says a window manager runs";
    // The program has heard all the X server told it by the time it answers: a wait
    // for nothing but the program's own reading of events.
    EXPECT_TRUE(pumpUntil([&] { return !nativex11::windowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS"); }, 60000))
        << "the program still takes the window manager killed for a live one";
    EXPECT_FALSE(liveToAProgramStartedNow()) << "a program started after the kill takes the window manager for a live one";
    requests.take();

    frmPlain without(QStringLiteral("frmWithout"), 3000, 2000);
    without.showForm();
    ASSERT_TRUE(shownAndViewable(without));
    EXPECT_EQ(requests.take().frames, 0) << "a window manager gone was asked for a frame";

    // The keyboard, each way the program gives it, between the two windows.
    struct Way {
        const char* name;
        std::function<void(QWidget&)> give;
    };
    const Way ways[] = {
        {"through the window manager", [](QWidget& w) { giveKeyboardViaWindowManager(&w); }},
        {"as a taskbar asks", [](QWidget& w) { giveKeyboardAsPager(w.windowHandle()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        for (QWidget* to : {static_cast<QWidget*>(&before), static_cast<QWidget*>(&without)}) {
            way.give(*to);
            EXPECT_TRUE(pumpUntil([&] { return inputFocus() == nativeOf(*to); }, 60000))
                << "the keyboard did not move to " << to->objectName().toStdString();
        }
        EXPECT_EQ(requests.take().keyboard, 0) << "a window manager gone was asked for the keyboard";
    }

    // The waits for the window manager end before they return.
    bool answered = false;
    {
        QObject waiting;
        afterTheWindowManager(&waiting, [&](ServerTime) { answered = true; });
        EXPECT_TRUE(answered) << "afterTheWindowManager waits for an answer no one will give";
        bool released = false;
        afterTheUsersPress(&waiting, [&](ServerTime) { released = true; });
        EXPECT_TRUE(released) << "afterTheUsersPress waits for an answer no one will give";
    }
    EXPECT_EQ(requests.take().frames, 0) << "a window manager gone was asked";

    // Another one comes.
    QTemporaryDir home;
    QProcess another;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(VirtualDisplay::startWindowManager(kind, displayName(), another, home.path()))
        << "no " << VirtualDisplay::nameOf(kind) << " could be started again";
    EXPECT_TRUE(pumpUntil([&] { return nativex11::windowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS"); }, 60000))
        << "the program did not notice the window manager that came";
    requests.take();
    frmPlain after(QStringLiteral("frmAfter"), 3000, 2000);
    after.showForm();
    EXPECT_TRUE(pumpUntil([&] { return viewable(after) && onScreen(after).framed(); }, 60000))
        << "the window shown was never framed";
    EXPECT_GE(requests.take().frames, 1) << "the window manager that came was not asked for a frame";

    unloadAll({&after, &without, &before});
    hk::test::endProcess(another);
}

namespace {

// The presses and keys each of the program's windows was handed, as the toolkit
// hands them on.
class HandedOn : public QObject {
public:
    HandedOn() { qApp->installEventFilter(this); }
    ~HandedOn() override { qApp->removeEventFilter(this); }
    int presses(const QWidget& w) const { return presses_.value(&w); }
    int keys(const QWidget& w) const { return keys_.value(&w); }
    int allKeys() const
    {
        int n = 0;
        for (int k : keys_)
            n += k;
        return n;
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType())
            return false;
        const QWidget* top = static_cast<QWidget*>(o)->window();
        if (e->type() == QEvent::MouseButtonPress)
            ++presses_[top];
        else if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
            ++keys_[top];
        return false;
    }

private:
    QHash<const QWidget*, int> presses_, keys_;
};

QPoint middleOf(QWidget& w)
{
    return onScreen(w).client.center();
}

// The window manager killed, as a user's `kill` or a crash ends it.
::testing::AssertionResult killTheWindowManager()
{
    const pid_t pid = held::windowManagerProcess();
    if (pid <= 0)
        return ::testing::AssertionFailure() << "no window manager beside the probe";
    if (::kill(pid, SIGKILL) != 0)
        return ::testing::AssertionFailure() << "the window manager could not be killed";
    // Its check window destroyed, and the program has heard of it.
    if (!pumpUntil([&] { return VirtualDisplay::liveCheckWindow(displayName()) == 0; }, 60000) ||
        !pumpUntil([] { return !nativex11::windowManagerSupports(nativex11::connection(), "_NET_ACTIVE_WINDOW"); },
                   60000))
        return ::testing::AssertionFailure() << "the program still takes the window manager killed for a live one";
    if (!rootStillNamesOne())
        return ::testing::AssertionFailure() << "the root no longer says a window manager runs";
    return ::testing::AssertionSuccess();
}

} // namespace

// With the window manager killed (its word left on the root), the keyboard moves as
// it does where none ever ran: a click gives the window clicked the keyboard, the
// toolkit's active window follows, and a key typed then goes to that window, not to
// the one that had the keyboard (the toolkit's request for it reached a window
// manager gone, and the keyboard stayed put). A box shown takes the keyboard, and
// the key the user types answers it.
TEST(KeyboardWithoutALiveWindowManagerUnderAWindowManager, AClickGivesTheWindowClickedTheKeyboardAndABoxTakesIt)
{
    frmPlain memo(QStringLiteral("frmMemo"), 4000, 3000);
    memo.setRootWindow(true);
    memo.showForm();
    frmPlain screen(QStringLiteral("frmScreen"), 3000, 2000);
    screen.showForm();
    ASSERT_TRUE(pumpUntil([&] { return viewable(memo) && onScreen(memo).framed(); }, 60000));
    ASSERT_TRUE(pumpUntil([&] { return viewable(screen) && onScreen(screen).framed(); }, 60000));
    // Apart, so that each can be clicked.
    screen.move(12000, 10000, 3000, 2000);
    ASSERT_TRUE(pumpUntil([&] { return !onScreen(screen).frame.intersects(onScreen(memo).frame); }, 60000));
    ASSERT_TRUE(caughtUpBothWays());
    ASSERT_TRUE(clickAt(middleOf(memo))) << "needs xdotool (scripts/setup installs it)";
    ASSERT_TRUE(pumpUntil([&] { return inputFocus() == nativeOf(memo); }, 60000));
    ASSERT_TRUE(caughtUpBothWays());

    ASSERT_TRUE(killTheWindowManager());

    HandedOn handed;
    int round = 0;
    for (frmPlain* to : {&screen, &memo, &screen}) {
        SCOPED_TRACE("click " + std::to_string(++round) + " on " + to->objectName().toStdString());
        frmPlain& other = to == &screen ? memo : screen;
        const int pressesBefore = handed.presses(*to);
        ASSERT_TRUE(clickAt(middleOf(*to)));
        // The program has read the press: whatever it does of it, it has done.
        ASSERT_TRUE(pumpUntil([&] { return handed.presses(*to) > pressesBefore; }, 60000));
        EXPECT_EQ(inputFocus(), nativeOf(*to)) << "the click did not move the keyboard";
        EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::focusWindow() == to->windowHandle(); }, 60000))
            << "the toolkit's active window is not the one the X server sends the keys to";
        const int keysBefore = handed.allKeys(), toBefore = handed.keys(*to), otherBefore = handed.keys(other);
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("x")}));
        ASSERT_TRUE(pumpUntil([&] { return handed.allKeys() > keysBefore; }, 60000)) << "the key reached no window";
        EXPECT_EQ(handed.keys(*to), toBefore + 1) << "the key did not reach the window clicked";
        EXPECT_EQ(handed.keys(other), otherBefore) << "the key reached the window that had the keyboard before";
    }

    // A box asked now, as the program asks one, answered by a key: looked at from
    // inside the box's own loop.
    bool boxHadTheKeyboard = false, keyAnswered = false;
    QTimer::singleShot(0, [&] {
        if (!pumpUntil([] { return QApplication::activeModalWidget() != nullptr; }, 60000))
            return;
        QWidget* box = QApplication::activeModalWidget();
        boxHadTheKeyboard = pumpUntil([&] { return box->isVisible() && inputFocus() == nativeOf(*box); }, 60000);
        if (boxHadTheKeyboard && xdotool({QStringLiteral("key"), QStringLiteral("Escape")}))
            keyAnswered = pumpUntil([&] { return !box->isVisible(); }, 60000);
        if (box->isVisible())
            box->close(); // the case fails; it does not hang
    });
    const MsgAnswer answer =
        QtMessageBox().show(QStringLiteral("box"), MsgIcon::Information, MsgButtons::OkCancel, QString());
    EXPECT_TRUE(boxHadTheKeyboard) << "the box shows without the keyboard";
    EXPECT_TRUE(keyAnswered) << "the key typed did not reach the box";
    EXPECT_EQ(answer, MsgAnswer::Cancel);

    // No window manager is left to answer for their going.
    screen.unload();
    memo.unload();
}

// A window manager of the same kind takes the display over (`openbox --replace`)
// while the first of four windows has the keyboard, and is asked nothing: the
// keyboard comes back to that window, and the new one names it, by itself. openbox
// reads what reaches it as it starts up into a queue of its own and looks at that
// only as another event comes: the program's move of the keyboard waited there (in
// most rounds with the other windows shown after the one it goes back to), the
// window drawn without it and the root naming it only in the old one's word. Five
// replacements in a row.
TEST(KeyboardAcrossWindowManagersUnderAWindowManager, OneTakingOverNamesTheWindowTheKeyboardCameBackTo)
{
    frmPlain first(QStringLiteral("frmFirst"), 4000, 3000);
    first.setRootWindow(true);
    first.showForm();
    ASSERT_TRUE(pumpUntil([&] { return viewable(first) && onScreen(first).framed(); }, 60000));
    std::vector<std::unique_ptr<frmPlain>> others;
    for (int i = 0; i < 3; ++i) {
        others.push_back(std::make_unique<frmPlain>(QStringLiteral("frmOther%1").arg(i), 3000, 2000));
        frmPlain& other = *others.back();
        other.showForm();
        ASSERT_TRUE(pumpUntil([&] { return viewable(other) && onScreen(other).framed(); }, 60000));
        // Apart from the first, so that it can be clicked.
        other.move(12000 + 600 * i, 10000 + 600 * i, 3000, 2000);
        ASSERT_TRUE(pumpUntil([&] { return !onScreen(other).frame.intersects(onScreen(first).frame); }, 60000));
    }
    ASSERT_TRUE(caughtUpBothWays());
    ASSERT_TRUE(clickAt(middleOf(first))) << "needs xdotool (scripts/setup installs it)";
    const auto keyboardOnFirst = [&] { return inputFocus() == nativeOf(first) && activeWindow() == nativeOf(first); };
    ASSERT_TRUE(pumpUntil(keyboardOnFirst, 60000));
    ASSERT_TRUE(caughtUpBothWays());
    const VirtualDisplay::WindowManager kind = kindOf(held::windowManagerProcess());
    ASSERT_NE(kind, VirtualDisplay::WindowManager::None) << "no window manager beside the probe";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Each ends by itself as the next takes over; the last with the case.
    std::vector<std::unique_ptr<QProcess>> taking;
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("replacement " + std::to_string(round));
        RootWrites root(displayName());
        taking.push_back(std::make_unique<QProcess>());
        ASSERT_TRUE(VirtualDisplay::startWindowManager(kind, displayName(), *taking.back(), home.path(),
                                                       {QStringLiteral("--replace")},
                                                       VirtualDisplay::liveCheckWindow(displayName()),
                                                       VirtualDisplay::UpWhen::Named))
            << "no " << VirtualDisplay::nameOf(kind) << " took the display over";
        // The limit only against a hang.
        ASSERT_TRUE(pumpUntil([&] { return root.activeWrittenByANewWindowManager() && keyboardOnFirst(); }, 60000))
            << "the keyboard is on " << inputFocus() << ", the root names " << activeWindow()
            << (root.activeWrittenByANewWindowManager() ? "" : " (the new window manager named none)")
            << "; the window it was on is " << nativeOf(first);
        // All the program set off is over before the next round.
        ASSERT_TRUE(programCaughtUp());
    }

    for (auto& other : others)
        other->unload();
    unloadAll({&first});
    for (auto& p : taking)
        hk::test::endProcess(*p);
}

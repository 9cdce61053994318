// A screen greyed by the window it opened, under a real window manager: minimised
// and brought back by the window manager's own requests, as a title-bar button, a
// taskbar or a pager asks, the greyed screen is never on the screen without the
// window that greys it, that window comes back above it holding the keyboard, and
// nothing the user minimised comes back by itself. Part of the window-manager probe
// (see wm_place_test.cpp).
#include "platform/form.h"
#include "platform/handlerscope.h"
#include "platform/nativestate.h"
#include "held_wm.h"
#include "probe_x.h"

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <xcb/xcb.h>

using namespace hk;
using namespace hk::probe;

namespace {

// Back on the screen (back()), and no longer minimised as the toolkit believes
// either: a window the toolkit still counts minimised is one the program would
// neither place nor hand the keyboard to.
bool restored(QWidget& w)
{
    return back(w) && !(w.windowState() & Qt::WindowMinimized);
}

// Shows `f` as a command of `from` does: `from` owns it.
void openFrom(Form& from, Form& f)
{
    const HandlerScope running(&from);
    f.showForm();
}

// Holds once the program has done all it set off and the window manager has read
// what the program asked (programCaughtUp), twice over: what would undo it comes of
// what came before, not of time. Read only then: on the way there the window manager
// and the program pass the keyboard through the windows between.
bool stays(const std::function<bool()>& holds)
{
    for (int round = 0; round < 2; ++round)
        if (!programCaughtUp() || !holds())
            return false;
    return true;
}

// The window manager gives the window the keyboard by its own choice (as it does to
// the window under one that goes), straight through the X server.
void keyboardGivenAsAWindowManagerDoes(QWidget& w)
{
    xcb_set_input_focus(xConnection(), XCB_INPUT_FOCUS_PARENT, nativeOf(w), XCB_CURRENT_TIME);
    xcb_flush(xConnection());
}

// The window manager keeps the window rolled up to its title bar.
bool rolledUp(QWidget& w)
{
    const std::vector<uint32_t> state = property32(w, "_NET_WM_STATE");
    return std::count(state.begin(), state.end(), atomNamed("_NET_WM_STATE_SHADED")) > 0;
}

// A state of the window's added (or with `on` false taken off) by the window
// manager at the user's word (_NET_WM_STATE), asked for as any client may ask for it.
void addStateAsTheUserAsks(QWidget& w, const char* state, bool on = true)
{
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = nativeOf(w);
    ev.type = atomNamed("_NET_WM_STATE");
    ev.data.data32[0] = on ? 1 : 0; // add, remove
    ev.data.data32[1] = atomNamed(state);
    ev.data.data32[3] = 2; // the user asked
    xcb_send_event(xConnection(), 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(xConnection());
}

// The window manager's roll-up, from its title-bar button.
void rollUpAsItsButtonDoes(QWidget& w)
{
    addStateAsTheUserAsks(w, "_NET_WM_STATE_SHADED");
}

// The left button pressed and let go in the middle of the window's client area, as
// the X server delivers a click to a window that has the keyboard already (no
// window manager sees it).
void clickInTheMiddle(QWidget& w)
{
    const OnScreen at = onScreen(w);
    for (const uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
        xcb_button_press_event_t ev{};
        ev.response_type = type;
        ev.detail = 1;
        ev.time = XCB_CURRENT_TIME;
        ev.root = rootWindow();
        ev.event = nativeOf(w);
        ev.child = XCB_WINDOW_NONE;
        ev.root_x = int16_t(at.client.center().x());
        ev.root_y = int16_t(at.client.center().y());
        ev.event_x = int16_t(at.client.width() / 2);
        ev.event_y = int16_t(at.client.height() / 2);
        ev.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        ev.same_screen = 1;
        xcb_send_event(xConnection(), 0, nativeOf(w),
                       type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&ev));
    }
    xcb_flush(xConnection());
}

// Calls `then` once, right as the program minimises `w` itself (the window system
// is asked for it then, and the window manager has not done it yet).
class AsTheProgramMinimises : public QObject {
public:
    AsTheProgramMinimises(QWidget& w, std::function<void()> then) : w_(w), then_(std::move(then))
    {
        w.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (then_ && e->type() == QEvent::WindowStateChange && !e->spontaneous() &&
            (w_.windowState() & Qt::WindowMinimized)) {
            const std::function<void()> call = std::move(then_);
            then_ = nullptr;
            call();
        }
        return false;
    }

private:
    QWidget& w_;
    std::function<void()> then_;
};

std::string states(const std::vector<Form*>& forms)
{
    std::string out;
    for (Form* f : forms)
        out += f->name().toStdString() + (viewable(*f) ? " viewable" : " not viewable") +
               (iconic(*f) ? " iconic" : "") + (rolledUp(*f) ? " rolled up" : "") + " at " +
               std::to_string(stackedAt(*f)) + (f->isEnabled() ? "" : " greyed") +
               (activeWindow() == nativeOf(*f) ? " active" : "") + "; ";
    return out;
}

// The main window (a plain window, listed by the desktop), a wizard screen opened
// from it and a window opened from the screen that greys it, up, and the window
// manager and the program done with them; with `withMemo`, a memo the screen opened
// before it was greyed stands beside.
struct GreyedScreen {
    frmPlain main, screen, window, memo;
    explicit GreyedScreen(const QString& tag)
        : main(QStringLiteral("frmMain") + tag, 7000, 6000), screen(QStringLiteral("frmData") + tag, 6500, 5000),
          window(QStringLiteral("frmAddData") + tag, 5000, 3500), memo(QStringLiteral("frmMemo") + tag, 4000, 2000)
    {
        main.setRootWindow(true);
        screen.setWizardScreen(true);
    }
    ~GreyedScreen() { unloadAll({&window, &memo, &screen, &main}); }
    ::testing::AssertionResult up(bool withMemo = false)
    {
        main.showForm();
        if (!pumpUntil([&] { return restored(main); }, 60000))
            return ::testing::AssertionFailure() << "the main window did not come: " << states(all());
        openFrom(main, screen);
        if (!pumpUntil([&] { return restored(screen); }, 60000))
            return ::testing::AssertionFailure() << "the screen did not come: " << states(all());
        if (withMemo) {
            openFrom(screen, memo);
            if (!pumpUntil([&] { return restored(memo); }, 60000))
                return ::testing::AssertionFailure() << "the memo did not come: " << states(all());
        }
        openFrom(screen, window);
        screen.setEnabled(false);
        if (!pumpUntil([&] { return restored(window) && windowHasTheKeyboard(); }, 60000) || !caughtUpBothWays())
            return ::testing::AssertionFailure() << "the window did not come with the keyboard: " << states(all());
        // The program may hear of the screen made active as it was shown only once it
        // is greyed, and then hands the keyboard on to the window, once the window
        // manager has answered a request of its own. Still waiting as a case begins,
        // that hand-on reads the screen's state while the case's requests are on their
        // way, and would bring back what the case has just minimised. A wait begun now ends
        // after any the program began before (its answer was in first, and both look
        // for it at the same ticks); the window manager then reads what came of it.
        QObject waiting;
        bool handedOn = false;
        afterTheUsersPress(&waiting, [&handedOn](ServerTime) { handedOn = true; });
        if (!pumpUntil([&] { return handedOn; }, 60000) || !caughtUpBothWays())
            return ::testing::AssertionFailure() << "the window manager never answered: " << states(all());
        if (!restored(window) || !windowHasTheKeyboard())
            return ::testing::AssertionFailure() << "the window lost the keyboard: " << states(all());
        return ::testing::AssertionSuccess();
    }
    // The window greying the screen has the keyboard, as the window manager and the
    // program see it: the screen made active again is news to the program.
    bool windowHasTheKeyboard()
    {
        return activeWindow() == nativeOf(window) && QGuiApplication::focusWindow() == window.windowHandle();
    }
    std::vector<Form*> all()
    {
        std::vector<Form*> out{&main, &screen, &window};
        if (memo.isLoaded())
            out.push_back(&memo);
        return out;
    }
};

} // namespace

// The data screen opened from the first window, a window opened from it that greys
// it (and, two deep, a window opened from that one that greys it in turn: the
// statistics over the details over the count screen). The window on top minimised
// from its frame's button takes every screen it greys along; brought back, from its
// own taskbar button or from the greyed screen's, they all come back, the window on
// top above the others with the keyboard. The first window (a plain window, listed
// by the desktop) stays shown, so the program's way back has nothing to do.
TEST(GreyedOwnerUnderAWindowManager, TheWindowThatGreysAScreenTakesItAlongAndComesBackWithIt)
{
    struct Case {
        const char* name;
        bool twoDeep;           // a second greying window over the first
        bool restoreTheScreen;  // the greyed screen's taskbar button, not the window's
        bool memo;              // the screen opened a window beside before it was greyed
        bool keyboardInBetween; // the window manager gives the screen the keyboard as
                                // the program minimises it, before it iconifies it
    };
    const Case cases[] = {
        {"one window over its screen, brought back from its own button", false, false, false, false},
        {"one window over its screen, the screen brought back", false, true, false, false},
        {"two deep, the top window brought back", true, false, false, false},
        {"two deep, the bottom screen brought back", true, true, false, false},
        {"a memo beside, the window brought back", false, false, true, false},
        {"a memo beside, the screen brought back", false, true, true, false},
        {"a memo beside, the screen given the keyboard as it goes, the window brought back", false, false, true, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain main(QStringLiteral("frmMainG%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        frmPlain screen(QStringLiteral("frmKosuG%1").arg(k), 6500, 5000);
        screen.setWizardScreen(true);
        frmPlain window(QStringLiteral("frmJknG%1").arg(k), 5000, 3500);
        frmPlain top(QStringLiteral("frmTkG%1").arg(k), 3500, 2500);
        frmPlain memo(QStringLiteral("frmMemoG%1").arg(k), 4000, 2000);
        main.showForm();
        ASSERT_TRUE(pumpUntil([&] { return restored(main); }, 60000));
        openFrom(main, screen);
        ASSERT_TRUE(pumpUntil([&] { return restored(screen); }, 60000));
        if (c.memo) {
            // It belongs to the screen, is not greyed and greys nothing: a window
            // manager that minimises the windows an owner owns with it (icewm)
            // takes it along as the screen follows the window the user minimised.
            // The screen, given the keyboard as the window on it went, once handed
            // the keyboard on to it: asked for the keyboard while being minimised,
            // it came back, and its owner with it.
            openFrom(screen, memo);
            ASSERT_TRUE(pumpUntil([&] { return restored(memo); }, 60000));
        }
        openFrom(screen, window);
        screen.setEnabled(false);
        ASSERT_EQ(window.owner(), &screen);
        ASSERT_TRUE(pumpUntil([&] { return restored(window); }, 60000));
        Form* onTop = &window;
        if (c.twoDeep) {
            openFrom(window, top);
            window.setEnabled(false);
            ASSERT_EQ(top.owner(), &window);
            ASSERT_TRUE(pumpUntil([&] { return restored(top); }, 60000));
            onTop = &top;
        }
        const std::vector<Form*> all{&main, &screen, &window, &top, &memo};
        // The user minimises a window he sees, once the program is done handing it
        // the keyboard: a hand-off the program sent after the minimise would bring
        // back what was just minimised. Two deep, the window in between may hand
        // the keyboard on too, once the window manager has answered it.
        ASSERT_TRUE(programCaughtUp());

        // The window manager's own choice of a window for the keyboard as the one
        // in front goes, made while the program is minimising the screen and before
        // the window manager has it iconified: asked for the keyboard then, the
        // screen (or the window it hands it on to) came back.
        AsTheProgramMinimises inBetween(screen, [&] {
            if (c.keyboardInBetween)
                keyboardGivenAsAWindowManagerDoes(screen);
        });
        iconifyAsTheUserDoes(*onTop);
        const auto allGone = [&] { return gone(*onTop) && gone(window) && gone(screen); };
        EXPECT_TRUE(pumpUntil(allGone, 60000)) << "a greyed screen was left on the screen: " << states(all);
        EXPECT_TRUE(caughtUpBothWays());
        EXPECT_TRUE(stays(allGone)) << "came back by itself: " << states(all);

        activateAsAClickDoes(c.restoreTheScreen ? static_cast<QWidget&>(screen) : static_cast<QWidget&>(*onTop));
        const auto allBack = [&] {
            return restored(screen) && restored(window) && restored(*onTop) && stackedAt(*onTop) > stackedAt(screen) &&
                   stackedAt(window) > stackedAt(screen) && activeWindow() == nativeOf(*onTop);
        };
        EXPECT_TRUE(pumpUntil(allBack, 60000)) << "not all back, the top one above with the keyboard: " << states(all);
        EXPECT_TRUE(caughtUpBothWays());
        EXPECT_TRUE(stays(allBack)) << "went again: " << states(all);

        unloadAll({&top, &window, &memo, &screen, &main});
    }
}

// The user minimises the greyed screen itself (its frame's button or window menu):
// whatever the window manager takes along with it, nothing comes back by itself.
TEST(GreyedOwnerUnderAWindowManager, AGreyedScreenMinimisedStaysSo)
{
    GreyedScreen g(QStringLiteral("GS"));
    ASSERT_TRUE(g.up());

    iconifyAsTheUserDoes(g.screen);
    ASSERT_TRUE(pumpUntil([&] { return gone(g.screen); }, 60000)) << states(g.all());
    ASSERT_TRUE(caughtUpBothWays());
    const bool windowWent = gone(g.window);
    EXPECT_TRUE(stays([&] { return gone(g.screen) && gone(g.window) == windowWent; }))
        << "came back: " << states(g.all());
}

// A greyed screen found on the screen without the window that greys it (left so by
// a window manager: the window minimised while the screen was not greyed, which is
// greyed while the window is away) brings that window back at a click, above it
// with the keyboard.
TEST(GreyedOwnerUnderAWindowManager, AClickOnAGreyedScreenLeftAloneBringsItsWindow)
{
    GreyedScreen g(QStringLiteral("GL"));
    ASSERT_TRUE(g.up());

    g.screen.setEnabled(true);
    iconifyAsTheUserDoes(g.window);
    ASSERT_TRUE(pumpUntil([&] { return gone(g.window); }, 60000)) << states(g.all());
    ASSERT_TRUE(caughtUpBothWays());
    // A window manager that minimises a window's owner with it (openbox) never
    // leaves the screen so: the case is left out for it (wm_place_test.cpp).
    ASSERT_TRUE(restored(g.screen)) << "the screen went with its window: " << states(g.all());
    g.screen.setEnabled(false);
    activateAsAClickDoes(g.main);
    ASSERT_TRUE(pumpUntil([&] { return activeWindow() == nativeOf(g.main); }, 60000)) << states(g.all());
    activateAsAClickDoes(g.screen);
    EXPECT_TRUE(pumpUntil(
        [&] {
            return restored(g.screen) && restored(g.window) && stackedAt(g.window) > stackedAt(g.screen) &&
                   activeWindow() == nativeOf(g.window);
        },
        60000))
        << "the window did not come back above its screen with the keyboard: " << states(g.all());
}

namespace {

// The window the X server sends the keys to.
xcb_window_t inputFocus()
{
    XReply<xcb_get_input_focus_reply_t> f(
        xcb_get_input_focus_reply(xConnection(), xcb_get_input_focus(xConnection()), nullptr), &std::free);
    return f ? f->focus : xcb_window_t(XCB_WINDOW_NONE);
}

// The window manager of the display, as it names itself (_NET_WM_NAME of its
// _NET_SUPPORTING_WM_CHECK window): "Openbox", "IceWM 3.3.1 (…)".
std::string windowManagerName()
{
    xcb_connection_t* c = xConnection();
    const auto read = [c](xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
        XReply<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 256), nullptr), &std::free);
        return p ? std::string(static_cast<const char*>(xcb_get_property_value(p.get())),
                               size_t(xcb_get_property_value_length(p.get())))
                 : std::string();
    };
    const std::string check = read(rootWindow(), atomNamed("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() < 4)
        return {};
    xcb_window_t w = 0;
    std::copy_n(check.data(), 4, reinterpret_cast<char*>(&w));
    return read(w, atomNamed("_NET_WM_NAME"), atomNamed("UTF8_STRING"));
}

// A window of the window manager's inside the frame round `w` named `name` (icewm
// makes each button of a title bar a window of its own: "Rollup", "Minimize", …);
// none: 0.
xcb_window_t frameWindowNamed(QWidget& w, const std::string& name)
{
    xcb_connection_t* c = xConnection();
    std::vector<xcb_window_t> look{frameOf(w)};
    for (size_t i = 0; i < look.size(); ++i) {
        XReply<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, look[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64),
                                   nullptr),
            &std::free);
        if (p && std::string(static_cast<const char*>(xcb_get_property_value(p.get())),
                             size_t(xcb_get_property_value_length(p.get()))) == name)
            return look[i];
        XReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, look[i]), nullptr), &std::free);
        if (t && look[i] != nativeOf(w))
            look.insert(look.end(), xcb_query_tree_children(t.get()),
                        xcb_query_tree_children(t.get()) + xcb_query_tree_children_length(t.get()));
    }
    return 0;
}

// The window manager's own roll-up (`up`) or unroll of the window, as the user takes
// it: icewm's button on the title bar (named Rollup, and Rolldown while rolled up);
// openbox's mouse wheel on the title bar (up rolls up, down unrolls, as it ships).
::testing::AssertionResult rollAsTheWindowManagersOwnWayDoes(QWidget& w, bool up)
{
    const std::string wm = windowManagerName();
    QPoint at;
    QString button = QStringLiteral("1");
    if (wm.rfind("IceWM", 0) == 0) {
        const char* const name = up ? "Rollup" : "Rolldown";
        const xcb_window_t rollup = frameWindowNamed(w, name);
        if (!rollup)
            return ::testing::AssertionFailure() << "icewm's frame has no " << name << " button";
        at = rectOnRoot(rollup).center();
    } else if (wm == "Openbox") {
        const OnScreen on = onScreen(w);
        at = QPoint(on.frame.center().x(), (on.frame.top() + on.client.top()) / 2);
        button = up ? QStringLiteral("4") : QStringLiteral("5");
    } else {
        return ::testing::AssertionFailure() << "no roll-up of its own known for the window manager '" << wm << "'";
    }
    // Not waited for as it moves (--sync): the pointer may stand there already, from
    // the roll-up. The click comes after the move either way, on the same connection.
    if (!xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), button}))
        return ::testing::AssertionFailure() << "needs xdotool (scripts/setup installs it)";
    return ::testing::AssertionSuccess();
}

// Every move of the keyboard onto a window of the program's (FocusIn, as the X server
// tells any client that asks for it) and every request of the program's for the
// keyboard (_NET_ACTIVE_WINDOW from an application, as the X server hands it to a
// watcher of the root window), counted on a connection of its own.
class KeyboardTraffic {
public:
    explicit KeyboardTraffic(const std::vector<Form*>& windows) : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        const uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, rootWindow(), XCB_CW_EVENT_MASK, &rootMask);
        const uint32_t focusMask = XCB_EVENT_MASK_FOCUS_CHANGE;
        for (Form* f : windows) {
            watched_.push_back(nativeOf(*f));
            xcb_change_window_attributes(c_, nativeOf(*f), XCB_CW_EVENT_MASK, &focusMask);
        }
        active_ = atomNamed("_NET_ACTIVE_WINDOW");
        roundTrip();
    }
    ~KeyboardTraffic() { xcb_disconnect(c_); }
    KeyboardTraffic(const KeyboardTraffic&) = delete;
    KeyboardTraffic& operator=(const KeyboardTraffic&) = delete;

    bool ok() const { return !xcb_connection_has_error(c_) && active_ != XCB_ATOM_NONE; }

    // How many moves and requests there were since the last reading, of everything the
    // program has sent so far and the X server did for it.
    int sinceLastTime()
    {
        xcb_connection_t* program = xConnection();
        std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
        roundTrip();
        seen_.clear();
        int n = 0;
        while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c_)) {
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_FOCUS_IN) {
                const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
                if (f->mode == XCB_NOTIFY_MODE_NORMAL && f->detail != XCB_NOTIFY_DETAIL_INFERIOR &&
                    f->detail != XCB_NOTIFY_DETAIL_POINTER) {
                    ++n;
                    seen_ += " moved to " + std::to_string(f->event) + ";";
                }
            } else if (type == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                if (m->type == active_ && m->format == 32 && m->data.data32[0] == 1 &&
                    std::find(watched_.begin(), watched_.end(), m->window) != watched_.end()) {
                    ++n;
                    seen_ += " asked for " + std::to_string(m->window) + ";";
                }
            }
            std::free(e);
        }
        return n;
    }
    // What the last reading counted, for a failure's message.
    const std::string& seen() const { return seen_; }

private:
    void roundTrip() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_;
    std::vector<xcb_window_t> watched_;
    xcb_atom_t active_ = XCB_ATOM_NONE;
    std::string seen_;
};

// Rounds both ways with the window manager, the program's events handled between:
// a program answering its own doings, or a window manager's refusals, would ask or
// move something in each.
bool quietRounds()
{
    for (int i = 0; i < 5; ++i)
        if (!caughtUpBothWays())
            return false;
    return true;
}

} // namespace

// The window that greys its screen rolled up to its title bar by its button (the
// window manager may give the greyed screen the keyboard as it rolls up: icewm
// does): it stays rolled up until the user clicks the greyed screen, which then
// unrolls it and gives it the keyboard, and nothing moves the keyboard after.
TEST(GreyedOwnerUnderAWindowManager, AClickOnAGreyedScreenUnrollsTheWindowGreyingIt)
{
    GreyedScreen g(QStringLiteral("GR"));
    ASSERT_TRUE(g.up());

    rollUpAsItsButtonDoes(g.window);
    ASSERT_TRUE(pumpUntil([&] { return rolledUp(g.window); }, 60000)) << states(g.all());
    ASSERT_TRUE(caughtUpBothWays());
    EXPECT_TRUE(rolledUp(g.window)) << "unrolled by itself: " << states(g.all());
    KeyboardTraffic traffic(g.all());
    ASSERT_TRUE(traffic.ok());

    clickInTheMiddle(g.screen);
    EXPECT_TRUE(pumpUntil(
        [&] {
            return !rolledUp(g.window) && restored(g.window) && stackedAt(g.window) > stackedAt(g.screen) &&
                   activeWindow() == nativeOf(g.window);
        },
        60000))
        << "the window did not come unrolled above its screen with the keyboard: " << states(g.all());
    // The unroll the program asked for is its own doing: nothing answers it again.
    traffic.sinceLastTime();
    ASSERT_TRUE(quietRounds());
    EXPECT_EQ(traffic.sinceLastTime(), 0) << "the keyboard still moves:" << traffic.seen() << " " << states(g.all());
}


// The window greying a screen rolled up to its title bar and unrolled again, by a
// pager's request and by the window manager's own way (icewm's Rollup button,
// openbox's mouse wheel on the title bar). A window manager may give the greyed
// screen the keyboard as the window rolls up (icewm does, and openbox at its wheel)
// and leave it there as the window unrolls: the window takes it back then, once.
// While it stays rolled up, the keyboard stays where the window manager put it and
// nothing is asked for; a move the user made meanwhile (a click on the memo beside)
// stands.
TEST(GreyedOwnerUnderAWindowManager, TheWindowGreyingAScreenTakesTheKeyboardBackAsItIsUnrolled)
{
    enum class Way { Pager, WindowManagersOwn };
    struct Case {
        const char* name;
        Way way;
        bool keyboardToTheScreen; // rolled up, the greyed screen given the keyboard as icewm gives it
        bool userToTheMemo;       // rolled up, the user clicks the memo beside
    };
    const Case cases[] = {
        {"a pager's request", Way::Pager, false, false},
        {"a pager's request, the greyed screen given the keyboard meanwhile", Way::Pager, true, false},
        {"the window manager's own way", Way::WindowManagersOwn, false, false},
        {"a pager's request, the greyed screen given the keyboard, then the memo clicked", Way::Pager, true, true},
        {"the window manager's own way, the memo clicked meanwhile", Way::WindowManagersOwn, false, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GreyedScreen g(QStringLiteral("UR%1").arg(++k));
        ASSERT_TRUE(g.up(c.userToTheMemo));
        // Hidden as the wizard hides it: openbox lowers a window its wheel rolls up,
        // under the main window beside its greyed screen.
        g.main.hideForm();
        ASSERT_TRUE(pumpUntil([&] { return !viewable(g.main); }, 60000)) << states(g.all());
        ASSERT_TRUE(caughtUpBothWays());
        KeyboardTraffic traffic(g.all());
        ASSERT_TRUE(traffic.ok());
        const auto roll = [&](bool up) {
            if (c.way == Way::WindowManagersOwn)
                return rollAsTheWindowManagersOwnWayDoes(g.window, up);
            addStateAsTheUserAsks(g.window, "_NET_WM_STATE_SHADED", up);
            return ::testing::AssertionSuccess();
        };

        ASSERT_TRUE(roll(true));
        ASSERT_TRUE(pumpUntil([&] { return rolledUp(g.window); }, 60000)) << states(g.all());
        ASSERT_TRUE(caughtUpBothWays());
        if (c.keyboardToTheScreen) {
            keyboardGivenAsAWindowManagerDoes(g.screen);
            ASSERT_TRUE(caughtUpBothWays());
        }
        if (c.userToTheMemo) {
            activateAsAClickDoes(g.memo);
            ASSERT_TRUE(pumpUntil([&] { return activeWindow() == nativeOf(g.memo); }, 60000)) << states(g.all());
            ASSERT_TRUE(caughtUpBothWays());
        }
        const xcb_window_t heldBy = inputFocus();
        traffic.sinceLastTime();
        ASSERT_TRUE(quietRounds());
        EXPECT_EQ(traffic.sinceLastTime(), 0)
            << "the keyboard moved or was asked for while rolled up:" << traffic.seen() << " " << states(g.all());
        EXPECT_EQ(inputFocus(), heldBy) << states(g.all());
        EXPECT_TRUE(rolledUp(g.window)) << "unrolled by itself: " << states(g.all());

        ASSERT_TRUE(roll(false));
        ASSERT_TRUE(pumpUntil([&] { return !rolledUp(g.window) && viewable(g.window); }, 60000)) << states(g.all());
        ASSERT_TRUE(caughtUpBothWays());
        // Read once both sides have caught up: the program has read the unroll and
        // done what it does about it, and the window manager has read that.
        Form& keyboardOn = c.userToTheMemo ? static_cast<Form&>(g.memo) : static_cast<Form&>(g.window);
        const auto keyboardThere = [&] {
            return inputFocus() == nativeOf(keyboardOn) && activeWindow() == nativeOf(keyboardOn);
        };
        EXPECT_TRUE(keyboardThere()) << "the keyboard is not on " << keyboardOn.name().toStdString()
                                     << ", X input focus on " << inputFocus() << ": " << states(g.all());
        traffic.sinceLastTime();
        ASSERT_TRUE(quietRounds());
        EXPECT_EQ(traffic.sinceLastTime(), 0)
            << "the keyboard still moves once unrolled:" << traffic.seen() << " " << states(g.all());
        EXPECT_TRUE(keyboardThere()) << "the keyboard went: " << states(g.all());
    }
}

namespace {

// The window manager keeps the window minimised (_NET_WM_STATE_HIDDEN, which both
// window managers support): a window rolled up is on the screen, whatever WM_STATE
// says (openbox marks it Iconic).
bool hidden(QWidget& w)
{
    const std::vector<uint32_t> state = property32(w, "_NET_WM_STATE");
    return std::count(state.begin(), state.end(), atomNamed("_NET_WM_STATE_HIDDEN")) > 0;
}

// The user minimises the window. Both window managers refuse the ICCCM's request to
// iconify a window rolled up (a frame's button iconifies it from inside the window
// manager): one rolled up is minimised through its state, as a pager asks.
void minimiseAsTheUserDoes(QWidget& w)
{
    if (rolledUp(w))
        addStateAsTheUserAsks(w, "_NET_WM_STATE_HIDDEN");
    else
        iconifyAsTheUserDoes(w);
}

} // namespace

// A window rolled up to its title bar (its button, or openbox's mouse wheel on the
// title bar) is on the screen: the window greying a screen rolled up takes nothing
// along, and the screen takes it for no minimise (openbox marks a rolled-up window
// Iconic, and the screen went with it). Rolled up, either still goes and comes back
// with the other: the greyed screen rolled up goes when the window greying it is
// minimised (both window managers refuse to iconify a rolled-up window as ICCCM asks
// it, and it stayed behind, greyed and alone), and comes back with it. Whichever of
// the two is brought back, the window greying the screen comes back unrolled with the
// keyboard: openbox brings a window minimised rolled up back so with its greyed
// screen, and gave the screen the keyboard.
TEST(GreyedOwnerUnderAWindowManager, AWindowRolledUpIsOnTheScreenAndStillGoesAndComesWithTheOther)
{
    struct Case {
        const char* name;
        bool rollTheScreen;    // the greyed screen rolled up, not the window greying it
        bool restoreTheScreen; // the greyed screen brought back, not the window
    };
    const Case cases[] = {
        {"the window greying the screen rolled up, brought back", false, false},
        {"the window greying the screen rolled up, the greyed screen brought back", false, true},
        {"the greyed screen rolled up, the window greying it brought back", true, false},
        {"the greyed screen rolled up and brought back", true, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GreyedScreen g(QStringLiteral("RU%1").arg(++k));
        ASSERT_TRUE(g.up());
        Form& rolled = c.rollTheScreen ? static_cast<Form&>(g.screen) : static_cast<Form&>(g.window);

        rollUpAsItsButtonDoes(rolled);
        ASSERT_TRUE(pumpUntil([&] { return rolledUp(rolled); }, 60000)) << states(g.all());
        ASSERT_TRUE(caughtUpBothWays());
        const auto bothOn = [&] {
            return !hidden(g.screen) && !hidden(g.window) && (c.rollTheScreen || restored(g.screen)) &&
                   (!c.rollTheScreen || restored(g.window)) &&
                   g.screen.formWindowState() != FormWindowState::Minimized &&
                   g.window.formWindowState() != FormWindowState::Minimized;
        };
        EXPECT_TRUE(stays(bothOn)) << "a roll-up taken for a minimise: " << states(g.all());

        minimiseAsTheUserDoes(g.window);
        const auto bothGone = [&] { return hidden(g.window) && hidden(g.screen); };
        EXPECT_TRUE(pumpUntil(bothGone, 60000)) << "the greyed screen was left on the screen: " << states(g.all());
        EXPECT_TRUE(caughtUpBothWays());
        EXPECT_TRUE(stays(bothGone)) << "came back by itself: " << states(g.all());

        activateAsAClickDoes(c.restoreTheScreen ? static_cast<Form&>(g.screen) : static_cast<Form&>(g.window));
        const auto bothBack = [&] {
            return !hidden(g.window) && !hidden(g.screen) && !rolledUp(g.window) &&
                   activeWindow() == nativeOf(g.window) && inputFocus() == nativeOf(g.window);
        };
        EXPECT_TRUE(pumpUntil(bothBack, 60000))
            << "not both back, the window unrolled with the keyboard: " << states(g.all());
        EXPECT_TRUE(caughtUpBothWays());
        EXPECT_TRUE(stays(bothBack)) << "went again: " << states(g.all());
    }
}

// The user presses the greyed screen's own minimise button: the press makes the
// screen active (and the program would hand the keyboard on to the window greying
// it), the release minimises it, and the window manager takes the window along. The
// program's hand-on, reaching the window manager after that, brought both back: here
// the window manager minimises the screen right after making it active, before the
// program has heard of either. Nothing comes back.
TEST(GreyedOwnerUnderAWindowManager, AGreyedScreenMinimisedByItsOwnButtonStaysSoWithItsWindow)
{
    GreyedScreen g(QStringLiteral("GM"));
    ASSERT_TRUE(g.up());

    activateAsAClickDoes(g.screen);
    iconifyAsTheUserDoes(g.screen);
    const auto bothGone = [&] { return gone(g.screen) && gone(g.window); };
    EXPECT_TRUE(pumpUntil(bothGone, 60000)) << states(g.all());
    EXPECT_TRUE(caughtUpBothWays());
    EXPECT_TRUE(stays(bothGone)) << "came back: " << states(g.all());
}

namespace {

// The X server's notices of a window's states (WM_STATE, _NET_WM_STATE) held back
// from the program while this lives, from the toolkit and from the program's own
// watch alike, each handed on when the case says (the X server's notice sent again,
// read as the state stands then): the order in which a busy program may read what
// the window manager did, the toolkit late.
class StateNoticesHeldBack : public QAbstractNativeEventFilter {
public:
    explicit StateNoticesHeldBack(QWidget& w)
        : window_(nativeOf(w)), wmState_(atomNamed("WM_STATE")), netState_(atomNamed("_NET_WM_STATE"))
    {
        qApp->installNativeEventFilter(this);
    }
    ~StateNoticesHeldBack() override { qApp->removeNativeEventFilter(this); }
    StateNoticesHeldBack(const StateNoticesHeldBack&) = delete;
    StateNoticesHeldBack& operator=(const StateNoticesHeldBack&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        // The X server's own notices only: one handed on is sent (and marked so).
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (e->response_type != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->window != window_ || (p->atom != wmState_ && p->atom != netState_))
            return false;
        ++(p->atom == wmState_ ? heldWmState_ : heldNetState_);
        return true;
    }
    // Notices held back of WM_STATE (the toolkit reads minimised there) and of
    // _NET_WM_STATE.
    int heldOfWmState() const { return heldWmState_; }
    int heldOfNetState() const { return heldNetState_; }
    // The notice of `wmState` (else _NET_WM_STATE) handed on to the program alone, the
    // window's maker.
    void handOn(bool wmState)
    {
        xcb_property_notify_event_t ev{};
        ev.response_type = XCB_PROPERTY_NOTIFY;
        ev.window = window_;
        ev.atom = wmState ? wmState_ : netState_;
        ev.time = XCB_CURRENT_TIME;
        ev.state = XCB_PROPERTY_NEW_VALUE;
        xcb_send_event(xConnection(), 0, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        xcb_flush(xConnection());
    }

private:
    xcb_window_t window_;
    xcb_atom_t wmState_;
    xcb_atom_t netState_;
    int heldWmState_ = 0;
    int heldNetState_ = 0;
};

// The toolkit's reading of what the window manager supports (_NET_SUPPORTED), taken
// before the window manager had written it, for as long as this lives: a program
// started as the window manager starts (openbox names its check window before it
// writes the list). The toolkit then counts a window openbox marks Iconic as it rolls
// it up minimised, as it does by another way where its flag's number for HIDDEN is
// no atom in the list. The list is taken off the root while the toolkit reads it, and
// its notice of the list written back is held back from the program; the toolkit
// reads the list again as this ends.
class ToolkitReadTheSupportedListTooEarly : public QAbstractNativeEventFilter {
public:
    explicit ToolkitReadTheSupportedListTooEarly(QWidget& marked)
        : marked_(nativeOf(marked)), supported_(atomNamed("_NET_SUPPORTED")), mark_(atomNamed("HK_PROBE_MARK"))
    {
        xcb_connection_t* c = xConnection();
        XReply<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, rootWindow(), supported_, XCB_ATOM_ATOM, 0, 4096),
                                   nullptr),
            &std::free);
        if (p && p->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p.get()));
            list_.assign(v, v + xcb_get_property_value_length(p.get()) / 4);
        }
        qApp->installNativeEventFilter(this);
        xcb_delete_property(c, rootWindow(), supported_);
        readByTheToolkit();
        // Written back as the window manager wrote it; the toolkit hears nothing of it.
        pass_ = false;
        writeBack(XCB_PROP_MODE_REPLACE);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    ~ToolkitReadTheSupportedListTooEarly() override
    {
        // Written again unchanged: the toolkit reads it at the notice.
        pass_ = true;
        writeBack(XCB_PROP_MODE_APPEND);
        readByTheToolkit();
        qApp->removeNativeEventFilter(this);
    }
    ToolkitReadTheSupportedListTooEarly(const ToolkitReadTheSupportedListTooEarly&) = delete;
    ToolkitReadTheSupportedListTooEarly& operator=(const ToolkitReadTheSupportedListTooEarly&) = delete;

    bool ok() const { return !list_.empty() && marked_ != XCB_WINDOW_NONE; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->window == marked_ && p->atom == mark_) {
            marked_seen_ = true;
            return true;
        }
        return p->window == rootWindow() && p->atom == supported_ && !pass_;
    }

private:
    void writeBack(uint8_t mode)
    {
        xcb_change_property(xConnection(), mode, rootWindow(), supported_, XCB_ATOM_ATOM, 32,
                            mode == XCB_PROP_MODE_REPLACE ? uint32_t(list_.size()) : 0, list_.data());
        xcb_flush(xConnection());
    }
    // The toolkit has handled every event before a mark sent now: the mark reaches
    // this filter, which sees each event before the toolkit does, only after that.
    void readByTheToolkit()
    {
        marked_seen_ = false;
        xcb_property_notify_event_t ev{};
        ev.response_type = XCB_PROPERTY_NOTIFY;
        ev.window = marked_;
        ev.atom = mark_;
        ev.state = XCB_PROPERTY_NEW_VALUE;
        xcb_send_event(xConnection(), 0, marked_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        xcb_flush(xConnection());
        EXPECT_TRUE(pumpUntil([this] { return marked_seen_; }, 60000)) << "the toolkit never read the list";
    }

    xcb_window_t marked_;
    xcb_atom_t supported_;
    xcb_atom_t mark_;
    std::vector<uint32_t> list_;
    bool pass_ = true;
    bool marked_seen_ = false;
};

// Counts the notices of the window manager's states the program's watch hands the
// form (windowManagerStateEvent): once one more came, the form has read the state.
class StateNoticesRead : public QObject {
public:
    explicit StateNoticesRead(QWidget& w) { w.installEventFilter(this); }
    int count() const { return count_; }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == windowManagerStateEvent())
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

} // namespace

// The window greying a screen rolled up and unrolled, by a pager's request and by the
// window manager's own way, with the program reading the unroll before the toolkit
// has read WM_STATE again. openbox marks a window rolled up Iconic, and the toolkit
// (which read what the window manager supports too early) counts it minimised until
// it reads WM_STATE Normal: the program, reading the unroll while the toolkit still
// said minimised and the X server already said Normal, took the window for one
// minimised by the user. It took the screen along into a minimise (both ended
// minimised) and left the keyboard on the greyed screen. Minimised is read from the
// window manager's HIDDEN alone: neither window goes, and the keyboard is back on the
// window.
TEST(GreyedOwnerUnderAWindowManager, AnUnrollReadBeforeTheToolkitHasReadItIsNoMinimise)
{
    enum class Way { Pager, WindowManagersOwn };
    struct Case {
        const char* name;
        Way way;
        bool keyboardToTheScreen; // rolled up, the greyed screen given the keyboard as icewm gives it
    };
    const Case cases[] = {
        {"a pager's request", Way::Pager, false},
        {"a pager's request, the greyed screen given the keyboard meanwhile", Way::Pager, true},
        {"the window manager's own way", Way::WindowManagersOwn, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GreyedScreen g(QStringLiteral("UT%1").arg(++k));
        ASSERT_TRUE(g.up());
        // Hidden as the wizard hides it: openbox lowers a window its wheel rolls up,
        // under the main window beside its greyed screen.
        g.main.hideForm();
        ASSERT_TRUE(pumpUntil([&] { return !viewable(g.main); }, 60000)) << states(g.all());
        ASSERT_TRUE(caughtUpBothWays());
        const auto roll = [&](bool up) {
            if (c.way == Way::WindowManagersOwn)
                return rollAsTheWindowManagersOwnWayDoes(g.window, up);
            addStateAsTheUserAsks(g.window, "_NET_WM_STATE_SHADED", up);
            return ::testing::AssertionSuccess();
        };
        const ToolkitReadTheSupportedListTooEarly tooEarly(g.window);
        ASSERT_TRUE(tooEarly.ok()) << "the window manager lists nothing it supports";

        ASSERT_TRUE(roll(true));
        ASSERT_TRUE(pumpUntil([&] { return rolledUp(g.window); }, 60000)) << states(g.all());
        ASSERT_TRUE(caughtUpBothWays());
        if (c.keyboardToTheScreen) {
            keyboardGivenAsAWindowManagerDoes(g.screen);
            ASSERT_TRUE(caughtUpBothWays());
        }
        ASSERT_TRUE(programCaughtUp());

        {
            StateNoticesHeldBack late(g.window);
            ASSERT_TRUE(roll(false));
            // Unrolled and Normal as the X server has it, the window manager done.
            ASSERT_TRUE(pumpUntil(
                [&] { return !rolledUp(g.window) && !iconic(g.window) && viewable(g.window) && late.heldOfNetState(); },
                60000))
                << states(g.all());
            ASSERT_TRUE(caughtUpBothWays());
            // The program reads the unroll, the toolkit still reading the window as the
            // roll-up left it; then the toolkit reads WM_STATE.
            late.handOn(false);
            ASSERT_TRUE(programCaughtUp());
            late.handOn(true);
        }
        ASSERT_TRUE(programCaughtUp());

        const auto unrolledWithTheKeyboard = [&] {
            return inputFocus() == nativeOf(g.window) && activeWindow() == nativeOf(g.window) && viewable(g.window) &&
                   viewable(g.screen) && !hidden(g.window) && !hidden(g.screen) &&
                   g.window.formWindowState() != FormWindowState::Minimized &&
                   g.screen.formWindowState() != FormWindowState::Minimized;
        };
        EXPECT_TRUE(unrolledWithTheKeyboard())
            << "minimised, or the keyboard not on the window, X input focus on " << inputFocus() << ": "
            << states(g.all());
        EXPECT_TRUE(stays(unrolledWithTheKeyboard)) << "went again: " << states(g.all());
    }
}

// The window greying a screen rolled up (the greyed screen given the keyboard, as
// icewm gives it) and unrolled, the program reading the unroll between the window
// manager's two steps: the state without SHADED written, the window not mapped again
// yet (icewm unmaps a window it keeps rolled up, and maps it right after it writes
// the state). Here the window manager is stopped and the first step is written as
// it writes it; let go, it unrolls the window at a pager's request. The keyboard,
// which the X server cannot set on a window not mapped, is taken back once the window
// is mapped: read at the unroll and dropped, it stayed on the greyed screen. The
// X server's mapping alone tells the program so: what the window manager writes of
// the window's states as it maps it may reach the program late, or never.
TEST(GreyedOwnerUnderAWindowManager, AnUnrollReadBeforeTheWindowIsMappedTakesTheKeyboardBackOnceItIs)
{
    const pid_t wm = held::windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    struct Case {
        const char* name;
        bool statesAfterTheMapRead; // what the window manager writes as it maps the window reaches the program
    };
    const Case cases[] = {
        {"the states written as it is mapped read too", true},
        {"nothing but the mapping read after the unroll", false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GreyedScreen g(QStringLiteral("UM%1").arg(++k));
        ASSERT_TRUE(g.up());
        g.main.hideForm();
        ASSERT_TRUE(pumpUntil([&] { return !viewable(g.main); }, 60000)) << states(g.all());
        ASSERT_TRUE(caughtUpBothWays());

        addStateAsTheUserAsks(g.window, "_NET_WM_STATE_SHADED");
        ASSERT_TRUE(pumpUntil([&] { return rolledUp(g.window); }, 60000)) << states(g.all());
        ASSERT_TRUE(caughtUpBothWays());
        keyboardGivenAsAWindowManagerDoes(g.screen);
        ASSERT_TRUE(programCaughtUp());
        ASSERT_EQ(inputFocus(), nativeOf(g.screen)) << states(g.all());

        std::optional<StateNoticesHeldBack> afterTheUnroll;
        {
            held::HeldWindowManager stopped(wm);
            ASSERT_TRUE(stopped.hold()) << "the window manager could not be stopped";
            const bool mappedWhileRolledUp = viewable(g.window);
            std::vector<uint32_t> unrolled = property32(g.window, "_NET_WM_STATE");
            unrolled.erase(std::remove(unrolled.begin(), unrolled.end(), atomNamed("_NET_WM_STATE_SHADED")),
                           unrolled.end());
            const StateNoticesRead read(g.window);
            xcb_change_property(xConnection(), XCB_PROP_MODE_REPLACE, nativeOf(g.window), atomNamed("_NET_WM_STATE"),
                                XCB_ATOM_ATOM, 32, uint32_t(unrolled.size()), unrolled.data());
            xcb_flush(xConnection());
            ASSERT_TRUE(pumpUntil([&] { return read.count() > 0; }, 60000))
                << "the program never read the unroll: " << states(g.all());
            // Where the window manager keeps a window rolled up mapped (openbox), the
            // program takes the keyboard back at once.
            if (!mappedWhileRolledUp) {
                EXPECT_EQ(inputFocus(), nativeOf(g.screen)) << "the keyboard moved to a window not mapped";
            }
            if (!c.statesAfterTheMapRead)
                afterTheUnroll.emplace(g.window);
        }
        addStateAsTheUserAsks(g.window, "_NET_WM_STATE_SHADED", false);
        ASSERT_TRUE(pumpUntil([&] { return viewable(g.window) && !rolledUp(g.window); }, 60000)) << states(g.all());
        ASSERT_TRUE(programCaughtUp());

        const auto keyboardOnTheWindow = [&] {
            return inputFocus() == nativeOf(g.window) && activeWindow() == nativeOf(g.window);
        };
        EXPECT_TRUE(keyboardOnTheWindow()) << "the keyboard is not on the window, X input focus on " << inputFocus()
                                           << ": " << states(g.all());
        if (afterTheUnroll) {
            afterTheUnroll->handOn(true);
            afterTheUnroll->handOn(false);
            afterTheUnroll.reset();
        }
        EXPECT_TRUE(stays(keyboardOnTheWindow)) << "the keyboard went: " << states(g.all());
    }
}

// The program minimises a window itself (a command's own minimise, and the greyed
// screen that follows it), and reads it minimised before the window manager has
// answered: the window manager is stopped meanwhile. Shown again then (an opening
// shows its window once more as it ends), the window is not brought forward: a
// request for it that the window manager reads after the minimise brought it back.
// The greyed screen rolled up too (openbox marks it Iconic, and the program read the
// request it made for it, through its state, as no minimise until the window manager
// marked it HIDDEN). The request counts until the window manager has answered a
// question asked after it: brought back from the taskbar, the windows read as back at
// once, and come back together, the window greying the screen above it with the
// keyboard; brought back by the user right after the window manager minimised them,
// before the program has read the minimise (the notices of both held back), they are
// read as back too, and not as minimised for ever.
TEST(GreyedOwnerUnderAWindowManager, AWindowTheProgramMinimisesReadsMinimisedBeforeTheWindowManagerAnswers)
{
    const pid_t wm = held::windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    struct Case {
        const char* name;
        bool screenRolledUp;
        bool backAtOnce; // brought back by the user before the program reads the minimise
    };
    const Case cases[] = {
        {"the screen on the screen", false, false},
        {"the screen rolled up", true, false},
        {"brought back by the user as soon as it is minimised", false, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GreyedScreen g(QStringLiteral("OM%1").arg(++k));
        ASSERT_TRUE(g.up());
        if (c.screenRolledUp) {
            rollUpAsItsButtonDoes(g.screen);
            ASSERT_TRUE(pumpUntil([&] { return rolledUp(g.screen); }, 60000)) << states(g.all());
            ASSERT_TRUE(programCaughtUp());
        }
        const auto bothMinimised = [&] {
            return g.window.formWindowState() == FormWindowState::Minimized &&
                   g.screen.formWindowState() == FormWindowState::Minimized;
        };
        const auto bothBack = [&] {
            return !hidden(g.window) && !hidden(g.screen) && viewable(g.window) &&
                   stackedAt(g.window) > stackedAt(g.screen) && activeWindow() == nativeOf(g.window) &&
                   g.window.formWindowState() != FormWindowState::Minimized &&
                   g.screen.formWindowState() != FormWindowState::Minimized;
        };

        std::optional<StateNoticesHeldBack> late, lateOfTheScreen;
        {
            held::HeldWindowManager stopped(wm);
            ASSERT_TRUE(stopped.hold()) << "the window manager could not be stopped";
            g.window.setFormWindowState(FormWindowState::Minimized);
            EXPECT_TRUE(bothMinimised()) << "not read minimised, the window manager stopped: " << states(g.all());
            if (c.backAtOnce) {
                // The user's restore, read by the window manager right after the
                // program's request and its question.
                late.emplace(g.window);
                lateOfTheScreen.emplace(g.screen);
                activateAsAClickDoes(g.window);
            } else {
                g.window.showForm();
            }
            // Whatever the program asks at once is on its way to the window manager.
            QApplication::processEvents();
            xcb_flush(xConnection());
            EXPECT_TRUE(bothMinimised()) << "not read minimised, the window manager stopped: " << states(g.all());
        }
        if (c.backAtOnce) {
            ASSERT_TRUE(pumpUntil([&] { return !hidden(g.window) && viewable(g.window) && late->heldOfNetState(); },
                                  60000))
                << states(g.all());
            ASSERT_TRUE(programCaughtUp());
            for (std::optional<StateNoticesHeldBack>* notices : {&late, &lateOfTheScreen}) {
                (*notices)->handOn(false);
                (*notices)->handOn(true);
                notices->reset();
            }
            ASSERT_TRUE(programCaughtUp());
            EXPECT_TRUE(pumpUntil(bothBack, 60000))
                << "not both back, the window above with the keyboard: " << states(g.all());
            EXPECT_TRUE(stays(bothBack)) << "went again: " << states(g.all());
            continue;
        }
        const auto bothGone = [&] { return hidden(g.window) && hidden(g.screen) && !viewable(g.window); };
        EXPECT_TRUE(pumpUntil(bothGone, 60000)) << "not both minimised: " << states(g.all());
        ASSERT_TRUE(programCaughtUp());
        EXPECT_TRUE(stays([&] { return bothGone() && bothMinimised(); }))
            << "brought back by the program's own request: " << states(g.all());

        activateAsAClickDoes(g.window);
        ASSERT_TRUE(pumpUntil([&] { return !hidden(g.window); }, 60000)) << states(g.all());
        EXPECT_NE(g.window.formWindowState(), FormWindowState::Minimized)
            << "still read minimised, back on the screen: " << states(g.all());
        EXPECT_TRUE(pumpUntil(bothBack, 60000)) << "not both back, the window above with the keyboard: "
                                                << states(g.all());
        EXPECT_TRUE(stays(bothBack)) << "went again: " << states(g.all());
    }
}

// The window greying a screen minimised by the user (its frame's button) and brought
// back right after from its taskbar button, the program behind: it reads the
// minimise only as the window manager is bringing the windows back. openbox takes
// the screen along each way and brings it back first: read between its two steps,
// the window still minimised and the screen back, the minimise looked like one of
// the window alone, and the program minimised the screen after it, which took the
// window along again: both ended minimised. Here the window manager is stopped with
// the windows minimised, its first step written as it writes it (the screen's state
// back to normal, not mapped yet), and the taskbar's request waits for it; the
// program reads the window's minimise then, and the window manager, let go, brings
// both back. The program read the screen's minimise before that, or (behind still)
// only once the bringing back had begun, and so read the screen as back. Either way
// both end on the screen, the window above it with the keyboard. icewm leaves the
// screen on the screen as it minimises the window: the program, reading the
// minimise after the bringing back was asked for, minimised the screen and the
// window with it just the same.
TEST(GreyedOwnerUnderAWindowManager, AMinimiseReadAsTheWindowManagerBringsTheWindowBackLeavesBothOnTheScreen)
{
    const pid_t wm = held::windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    struct Case {
        const char* name;
        bool screensMinimiseRead; // the program read the screen's minimise before the bringing back began
    };
    const Case cases[] = {
        {"the screen's minimise read before the bringing back began", true},
        {"the screen's minimise read only once the bringing back had begun", false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GreyedScreen g(QStringLiteral("BB%1").arg(++k));
        ASSERT_TRUE(g.up());
        std::optional<StateNoticesHeldBack> ofTheWindow(std::in_place, g.window), ofTheScreen;
        if (!c.screensMinimiseRead)
            ofTheScreen.emplace(g.screen);

        iconifyAsTheUserDoes(g.window);
        ASSERT_TRUE(pumpUntil([&] { return gone(g.window) && hidden(g.window) && ofTheWindow->heldOfNetState(); },
                              60000))
            << states(g.all());
        ASSERT_TRUE(caughtUpBothWays());
        // openbox minimised the screen with it; icewm leaves it to the program, which
        // has not read the window's minimise.
        const bool takenAlong = hidden(g.screen);
        if (takenAlong && c.screensMinimiseRead) {
            ASSERT_TRUE(pumpUntil([&] { return g.screen.formWindowState() == FormWindowState::Minimized; }, 60000))
                << states(g.all());
            ASSERT_TRUE(programCaughtUp());
        }

        {
            held::HeldWindowManager stopped(wm);
            ASSERT_TRUE(stopped.hold()) << "the window manager could not be stopped";
            if (takenAlong) {
                if (!ofTheScreen)
                    ofTheScreen.emplace(g.screen);
                std::vector<uint32_t> wmState = property32(g.screen, "WM_STATE");
                ASSERT_FALSE(wmState.empty()) << states(g.all());
                wmState.front() = 1; // NormalState
                std::vector<uint32_t> netState = property32(g.screen, "_NET_WM_STATE");
                netState.erase(std::remove(netState.begin(), netState.end(), atomNamed("_NET_WM_STATE_HIDDEN")),
                               netState.end());
                xcb_change_property(xConnection(), XCB_PROP_MODE_REPLACE, nativeOf(g.screen), atomNamed("WM_STATE"),
                                    atomNamed("WM_STATE"), 32, uint32_t(wmState.size()), wmState.data());
                xcb_change_property(xConnection(), XCB_PROP_MODE_REPLACE, nativeOf(g.screen),
                                    atomNamed("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, uint32_t(netState.size()),
                                    netState.data());
                xcb_flush(xConnection());
            }
            activateAsAClickDoes(g.window);
            // The screen's notices, where the program has not read its minimise,
            // come first: it reads the screen as back. Then the window's.
            if (!c.screensMinimiseRead && ofTheScreen) {
                const StateNoticesRead read(g.screen);
                ofTheScreen->handOn(true);
                ofTheScreen->handOn(false);
                ofTheScreen.reset();
                ASSERT_TRUE(pumpUntil([&] { return read.count() >= 2; }, 60000))
                    << "the program never read the screen: " << states(g.all());
            }
            const StateNoticesRead read(g.window);
            ofTheWindow->handOn(true);
            ofTheWindow->handOn(false);
            ofTheWindow.reset();
            ASSERT_TRUE(pumpUntil([&] { return read.count() >= 2; }, 60000))
                << "the program never read the window's minimise: " << states(g.all());
            if (ofTheScreen) {
                ofTheScreen->handOn(true);
                ofTheScreen->handOn(false);
                ofTheScreen.reset();
            }
            // Whatever the program asks at once is on its way to the window manager.
            QApplication::processEvents();
            xcb_flush(xConnection());
        }

        const auto bothBack = [&] {
            return !hidden(g.window) && !hidden(g.screen) && viewable(g.window) && viewable(g.screen) &&
                   stackedAt(g.window) > stackedAt(g.screen) && activeWindow() == nativeOf(g.window) &&
                   g.window.formWindowState() != FormWindowState::Minimized &&
                   g.screen.formWindowState() != FormWindowState::Minimized;
        };
        EXPECT_TRUE(pumpUntil(bothBack, 60000)) << "not both back, the window above with the keyboard: "
                                                << states(g.all());
        EXPECT_TRUE(stays(bothBack)) << "went again: " << states(g.all());
    }
}

// The keyboard handed back to the screen a tool was opened from, as the tool
// closes, under a real window manager (platform/form_focus.h): the program waits for
// the window manager's answer to a question it asks once the tool has lost the
// keyboard and the screen is no longer greyed (asked again while the keyboard moves
// meanwhile), moves the keyboard itself, stamped with the time of that answer, and
// moves nothing once the user has acted meanwhile. The same way gives a screen the
// keyboard back as a long task of its command ends. The keyboard's arrivals on the
// screen and the program's questions are counted as the X server hands them to
// connections of the probe's own, so each case reads what the program did, not
// where the keyboard happened to be.
// Part of the window-manager probe (see wm_place_test.cpp).
#include "held_wm.h"
#include "platform/form.h"
#include "platform/form_focus.h"
#include "platform/handlerscope.h"
#include "platform/nativestate.h"
#include "platform/nativex11.h"
#include "probe_x.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace hk;
using namespace hk::probe;
using hk::probe::held::HeldWindowManager;
using hk::probe::held::windowManagerProcess;

namespace {

// What the program sends the window manager (its questions, and its requests to give
// a window the keyboard: _NET_ACTIVE_WINDOW from an application), as the X server
// hands them to every client watching the root window's children; where the keyboard
// arrives; and the window manager's own giving of the keyboard, made from here while
// it is held.
class KeyboardRequests {
public:
    KeyboardRequests() : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        // The toolkit sends its requests with the structure-notify mask, the
        // program's own with the substructure-notify mask.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        active_ = atomNamed("_NET_ACTIVE_WINDOW");
        question_ = atomNamed("_NET_REQUEST_FRAME_EXTENTS");
        roundTrip();
    }
    ~KeyboardRequests() { xcb_disconnect(c_); }
    KeyboardRequests(const KeyboardRequests&) = delete;
    KeyboardRequests& operator=(const KeyboardRequests&) = delete;

    bool ok() const { return !xcb_connection_has_error(c_) && active_ != XCB_ATOM_NONE; }

    // How many questions the window manager has been sent (_NET_REQUEST_FRAME_EXTENTS:
    // the program's, while the probe asks none of its own), of everything until now.
    int questions()
    {
        readAll();
        return questions_;
    }

    // How many times the keyboard arrived on `w` (given by the window manager or
    // asked for by the program) since it was listened to, of everything until now.
    void listenTo(QWidget& w)
    {
        const uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEY_PRESS;
        xcb_change_window_attributes(c_, nativeOf(w), XCB_CW_EVENT_MASK, &mask);
        roundTrip();
    }
    int arrivals(QWidget& w)
    {
        readAll();
        return arrived_[nativeOf(w)];
    }

    // What was asked, for a failure's message.
    std::string text()
    {
        std::string out = "asked:";
        for (const auto& [window, times] : asked_)
            out += " " + std::to_string(window) + " x" + std::to_string(times);
        return out + "; the X input focus on " + std::to_string(focus());
    }

    // The X input focus, as the X server has it now.
    xcb_window_t focus()
    {
        XReply<xcb_get_input_focus_reply_t> f(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr),
                                              &std::free);
        return f ? f->focus : xcb_window_t(XCB_WINDOW_NONE);
    }

    // A pointer button is down as the X server has it: a press a window manager
    // took and has not let go of yet leaves it so.
    bool buttonHeld()
    {
        XReply<xcb_query_pointer_reply_t> p(xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr),
                                            &std::free);
        return p && (p->mask & (XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3));
    }

    // Waits, reading only this connection (the program's own events are left
    // unread), until one more key reached `w`, listened to before, than `before`;
    // `ms` only against a hang.
    bool keyReachedOutside(QWidget& w, int before, int ms = 60000)
    {
        return stillUntil([&] {
            roundTrip();
            while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c_))
                keep(e);
            return keys_[nativeOf(w)] > before;
        }, ms);
    }
    int keys(QWidget& w)
    {
        readAll();
        return keys_[nativeOf(w)];
    }

    // The same for the pointer's buttons: true once `held` is what the X server has.
    bool buttonHeldOutside(bool held, int ms = 60000)
    {
        return stillUntil([&] { return buttonHeld() == held; }, ms);
    }

    // A plain top-level window of this connection's own, another program's as the
    // window manager and the X server see it, shown at `r` (where the window manager
    // lets it stand).
    xcb_window_t anotherProgramsWindow(QRect r)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t w = xcb_generate_id(c_);
        const uint32_t values[] = {screen->white_pixel};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                          uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL, values);
        const char name[] = "another program";
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
        // It takes the keyboard (the input hint), as any program's window does, and
        // stands where it asks to (the user's own position, which window managers
        // keep).
        const uint32_t hints[9] = {1, 1};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
        constexpr uint32_t kUSPosition = 1, kUSSize = 2;
        uint32_t size[18] = {kUSPosition | kUSSize, uint32_t(r.x()), uint32_t(r.y()), uint32_t(r.width()),
                             uint32_t(r.height())};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                            size);
        xcb_map_window(c_, w);
        roundTrip();
        return w;
    }
    // The window the pointer is over, among the top-level ones (a frame), as the X
    // server has it.
    xcb_window_t underThePointer()
    {
        XReply<xcb_query_pointer_reply_t> p(xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr),
                                            &std::free);
        return p ? p->child : xcb_window_t(XCB_WINDOW_NONE);
    }
    // The top-level window that holds `w` (its frame under a window manager).
    xcb_window_t topOf(xcb_window_t w)
    {
        for (;;) {
            XReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr), &std::free);
            if (!t || t->parent == root_ || t->parent == XCB_WINDOW_NONE)
                return w;
            w = t->parent;
        }
    }
    bool viewable(xcb_window_t w)
    {
        XReply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr), &std::free);
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Gives `w` the keyboard as a window manager does.
    void giveTo(QWidget& w)
    {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, nativeOf(w), XCB_CURRENT_TIME);
        roundTrip();
    }

private:
    void roundTrip() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    // Without turning the program's event loop, which must not read on meanwhile.
    static bool stillUntil(const std::function<bool()>& done, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() >= ms)
                return false;
            QThread::msleep(2);
        }
        return true;
    }

    void readAll()
    {
        xcb_connection_t* program = xConnection();
        std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
        roundTrip();
        while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c_))
            keep(e);
    }

    void keep(xcb_generic_event_t* e)
    {
        {
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                if (m->type == active_ && m->format == 32 && m->data.data32[0] == 1)
                    ++asked_[m->window];
                if (m->type == question_)
                    ++questions_;
            } else if (type == XCB_FOCUS_IN) {
                // Not the pointer merely over the window while none has the keyboard.
                const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
                if ((f->mode == XCB_NOTIFY_MODE_NORMAL || f->mode == XCB_NOTIFY_MODE_WHILE_GRABBED) &&
                    f->detail != XCB_NOTIFY_DETAIL_INFERIOR && f->detail != XCB_NOTIFY_DETAIL_POINTER &&
                    f->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT && f->detail != XCB_NOTIFY_DETAIL_NONE)
                    ++arrived_[f->event];
            } else if (type == XCB_KEY_PRESS) {
                ++keys_[reinterpret_cast<const xcb_key_press_event_t*>(e)->event];
            }
            std::free(e);
        }
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t active_ = XCB_ATOM_NONE;
    xcb_atom_t question_ = XCB_ATOM_NONE;
    int questions_ = 0;
    std::map<xcb_window_t, int> asked_;
    std::map<xcb_window_t, int> arrived_;
    std::map<xcb_window_t, int> keys_;
};

// The pointer off the program's windows, in the screen's far corner: the X server
// gives the keyboard to none of them as a window goes.
bool pointerOffTheWindows()
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("1279"),
                    QStringLiteral("1023")});
}

QPoint middleOf(QWidget& w)
{
    return rectOnRoot(nativeOf(w)).center();
}

bool hasTheKeyboard(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_input_focus_reply_t> f(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return QGuiApplication::focusWindow() == w.windowHandle() && f && f->focus == nativeOf(w);
}

std::string keyboardText()
{
    const QWindow* f = QGuiApplication::focusWindow();
    return "the keyboard is with " + (f ? f->title().toStdString() : std::string("none of the program's windows"));
}

// A window of the program shown at a place of its own, in twips (it opens centred,
// as every window the program shows does).
class frmAt : public frmPlain {
public:
    frmAt(const QString& name, int left, int top, int width, int height)
        : frmPlain(name, width, height), left_(left), top_(top)
    {
    }
    void showAtItsPlace()
    {
        showForm();
        move(left_, top_);
    }

private:
    int left_, top_;
};

// The screen the user works in, a memo and another window beside it, and a tool
// opened from the screen (its command greys the screen while the tool is up, where
// asked) with the keyboard.
struct Windows {
    frmAt screen, memo, other;
    frmPlain tool;
    explicit Windows(const QString& k, bool greyed)
        : screen(QStringLiteral("frmScreen") + k, 300, 300, 7500, 6000),
          memo(QStringLiteral("frmMemo") + k, 9600, 300, 3600, 3600),
          other(QStringLiteral("frmOther") + k, 9600, 4800, 3600, 2400),
          tool(QStringLiteral("frmTool") + k, 4500, 3000)
    {
        // The memo and the other window belong to no window here (the memo belongs to
        // the main window, which the wizard's screens do not own).
        memo.setRootWindow(true);
        other.setRootWindow(true);
        screen.showAtItsPlace();
        memo.showAtItsPlace();
        other.showAtItsPlace();
        EXPECT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        // The user's click on the screen.
        activateAsAClickDoes(screen);
        EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(screen); }, 60000)) << keyboardText();
        {
            const HandlerScope running(&screen);
            tool.showForm();
        }
        EXPECT_EQ(tool.owner(), &screen);
        if (greyed)
            screen.setEnabled(false);
        EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(tool); }, 60000)) << keyboardText();
        EXPECT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    }
    ~Windows()
    {
        screen.setEnabled(true);
        unloadAll({&tool, &other, &memo, &screen});
    }
};

// The user's presses and keys on one window, as the program reads them.
struct Acts : QObject {
    int seen = 0;
    QWidget* on;
    explicit Acts(QWidget& w) : on(&w) { qApp->installEventFilter(this); }
    ~Acts() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == on)
            ++seen;
        return false;
    }
};

// The window manager's answer to the program's question (its frame extents set on
// a window that is none of the probe's own), as the program reads it: the user
// acts right after, and the X server has handled it before the program goes on.
// Watched from after the program asked (a filter installed later reads each event
// first): what it posts then runs right before what the program posts on reading
// the same answer, with no event read between.
struct AtTheAnswer : QAbstractNativeEventFilter {
    std::function<void()> act;
    int answers = 0;
    xcb_atom_t extents = atomNamed("_NET_FRAME_EXTENTS");
    AtTheAnswer() { qApp->installNativeEventFilter(this); }
    ~AtTheAnswer() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !act)
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        const QWindowList ours = QGuiApplication::allWindows();
        const bool theProgramsQuestion =
            p->atom == extents && p->state == XCB_PROPERTY_NEW_VALUE &&
            std::none_of(ours.begin(), ours.end(), [&](QWindow* w) { return nativeOf(*w) == p->window; });
        if (theProgramsQuestion && answers++ == 0)
            QMetaObject::invokeMethod(qApp, std::exchange(act, nullptr), Qt::QueuedConnection);
        return false;
    }
    static xcb_window_t nativeOf(QWindow& w) { return w.handle() ? xcb_window_t(w.winId()) : 0; }
};

} // namespace

// The window manager stopped for longer than the program waits for its answer, the
// tool closed: the program asks its question once the tool has lost the keyboard.
// Then the keyboard moves to the memo (the window manager's own choice as the tool
// went, made here for it): a move after the question, which the program answers by
// asking again. The second wait runs out too, and the program moves the keyboard to
// the screen itself, through the X server, stamped with the time it asked the
// second time: after the memo's move, so the X server takes it. Stamped with the
// first asking (or moved without asking again), the X server refused it and the
// screen never had the keyboard; asked of the window manager, the request waited
// behind it.
TEST(KeyboardHandBackUnderAWindowManager, AWindowManagerStoppedPastTheWaitLeavesTheMoveToTheProgramAfterTheLastMove)
{
    const pid_t wm = windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    KeyboardRequests requests;
    ASSERT_TRUE(requests.ok()) << "no connection of its own to the X server";
    Windows w(QStringLiteral("Again"), false);
    ASSERT_TRUE(pointerOffTheWindows()) << "needs xdotool (scripts/setup installs it)";
    requests.listenTo(w.screen);
    const int arrived = requests.arrivals(w.screen);
    const int questions = requests.questions();
    {
        HeldWindowManager held(wm);
        ASSERT_TRUE(held.hold()) << "the window manager could not be held";
        w.tool.unload();
        ASSERT_TRUE(pumpUntil([&] { return requests.questions() > questions; }, 60000))
            << "the program never asked the window manager: " << keyboardText();
        requests.giveTo(w.memo);
        ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.screen); }, 60000))
            << "the program never gave the screen the keyboard: " << keyboardText() << "; " << requests.text();
        EXPECT_GE(requests.questions() - questions, 2) << "not asked again after the keyboard moved";
        EXPECT_EQ(requests.arrivals(w.screen) - arrived, 1);
    }
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
}

// The window manager slow (held), the tool closed: the program asks its question,
// and the window manager's own choice as the tool went gives the keyboard to another
// window. Before the program has read that, the user clicks the memo: the window
// manager holds the press, and the program hears of it only after the window
// manager has given the memo the keyboard for it. The keyboard moving elsewhere is
// then the user's doing: the program waits until the window manager has acted on
// the press before it moves the keyboard, reads the press meanwhile, and moves
// nothing.
TEST(KeyboardHandBackUnderAWindowManager, AClickWhileTheWindowManagerIsSlowKeepsTheKeyboardWhereItLands)
{
    const pid_t wm = windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    KeyboardRequests requests;
    ASSERT_TRUE(requests.ok()) << "no connection of its own to the X server";
    Windows w(QStringLiteral("Click"), false);
    // The user's press on the memo, as the program reads it.
    struct Presses : QObject {
        int seen = 0;
        explicit Presses(QWidget& on) { on.installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                ++seen;
            return false;
        }
    } pressesOnTheMemo(w.memo);
    // The memo had the keyboard last before the tool: the window manager's own choice
    // as the tool goes, which it makes once it goes on.
    activateAsAClickDoes(w.memo);
    ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
    activateAsAClickDoes(w.tool);
    ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.tool); }, 60000)) << keyboardText();
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    ASSERT_TRUE(pointerOffTheWindows()) << "needs xdotool (scripts/setup installs it)";
    requests.listenTo(w.screen);
    const int arrived = requests.arrivals(w.screen);
    const int questions = requests.questions();
    {
        HeldWindowManager held(wm);
        ASSERT_TRUE(held.hold()) << "the window manager could not be held";
        w.tool.unload();
        ASSERT_TRUE(pumpUntil([&] { return requests.questions() > questions; }, 60000))
            << "the program never asked the window manager: " << keyboardText();
        // The window manager's own choice, and the user's click on the memo, both
        // before the program reads anything more: the press waits for the window
        // manager, which takes every click on a window it has not given the keyboard.
        int givenToTheOther = 0;
        const QMetaObject::Connection heard =
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* now) {
                if (now && now == w.other.windowHandle())
                    ++givenToTheOther;
            });
        requests.giveTo(w.other);
        ASSERT_TRUE(clickAt(middleOf(w.memo))) << "needs xdotool (scripts/setup installs it)";
        ASSERT_TRUE(requests.buttonHeld()) << "the window manager did not take the press";
        const bool read = pumpUntil([&] { return givenToTheOther > 0; }, 60000);
        QObject::disconnect(heard);
        ASSERT_TRUE(read) << "the program never heard that the other window has the keyboard: " << keyboardText();
        // Whatever the program asks at once is on its way to the window manager.
        QApplication::processEvents();
        xcb_flush(xConnection());
        EXPECT_EQ(pressesOnTheMemo.seen, 0) << "the press reached the program before the window manager";
    }
    // The window manager acts on all of it, in order; the program on what it hears.
    ASSERT_TRUE(pumpUntil([&] { return pressesOnTheMemo.seen > 0; }, 60000))
        << "the press never reached the memo: " << keyboardText();
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    // As long as the program would wait to move the keyboard.
    ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
    EXPECT_EQ(requests.arrivals(w.screen), arrived) << "the keyboard passed through the screen";
    EXPECT_TRUE(hasTheKeyboard(w.memo)) << keyboardText() << "; " << requests.text();
}

// The tool closed while the window manager is held, and before the program reads
// anything of it, the user acts on the memo, the window that had the keyboard
// before the tool: a click (the window manager takes a click on a window it has not
// given the keyboard, gives it the keyboard and only then passes the press on), or a
// key (straight to the memo, which the window manager gave the keyboard as the tool
// went, made here for it). So the program reads the keyboard's move onto the memo,
// or its leaving the tool for no window, before the user's press or key. It waits
// for the window manager's answer before it asks for the screen, reads the press or
// key meanwhile and asks nothing, and the keyboard never arrives on the screen.
// Asked at once, the request reached the window manager after the click, or the
// program read the key only after it asked: the screen took the keyboard from the
// memo.
TEST(KeyboardHandBackUnderAWindowManager, TheUsersClickOrKeyAsTheToolGoesKeepsTheKeyboardWhereTheUserActed)
{
    struct Way {
        const char* what;
        bool givenToTheMemo; // as the tool goes, before the user acts
        bool click;          // else a key
    };
    const Way ways[] = {
        {"the memo given the keyboard as the tool goes, then clicked", true, true},
        {"the memo given the keyboard as the tool goes, then typed on", true, false},
        {"the memo clicked before the window manager acted on the tool's going", false, true},
    };
    const pid_t wm = windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    KeyboardRequests requests;
    ASSERT_TRUE(requests.ok()) << "no connection of its own to the X server";
    int k = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Windows w(QStringLiteral("Acts%1").arg(++k), false);
        // The memo had the keyboard last before the tool: the window manager's own
        // choice as the tool goes (openbox's and icewm's alike).
        activateAsAClickDoes(w.memo);
        ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
        activateAsAClickDoes(w.tool);
        ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.tool); }, 60000)) << keyboardText();
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        requests.listenTo(w.screen);
        const int arrived = requests.arrivals(w.screen);
        Acts acts(w.memo);
        {
            HeldWindowManager held(wm);
            ASSERT_TRUE(held.hold()) << "the window manager could not be held";
            w.tool.unload();
            // Its going has reached the X server; the program reads nothing more yet.
            xcb_connection_t* program = xConnection();
            std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
            if (way.givenToTheMemo)
                requests.giveTo(w.memo);
            if (way.click) {
                ASSERT_TRUE(clickAt(middleOf(w.memo))) << "needs xdotool (scripts/setup installs it)";
                ASSERT_TRUE(requests.buttonHeld()) << "the window manager did not take the press";
            } else {
                ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("x")}))
                    << "needs xdotool (scripts/setup installs it)";
            }
            // The program reads the move (the toolkit names no window a while after
            // the tool lost the keyboard to none), or the key after it; whatever it
            // asks on it is on its way to the window manager, after the user's doing.
            bool moved = false;
            QWindow* const movedTo = way.givenToTheMemo ? w.memo.windowHandle() : nullptr;
            const QMetaObject::Connection heard = QObject::connect(
                qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* now) { moved = moved || now == movedTo; });
            const bool read = pumpUntil([&] { return moved || acts.seen > 0; }, 60000);
            QObject::disconnect(heard);
            ASSERT_TRUE(read) << "the program never read where the keyboard went: " << keyboardText();
            QApplication::processEvents();
            xcb_flush(xConnection());
        }
        ASSERT_TRUE(pumpUntil([&] { return acts.seen > 0; }, 60000))
            << "the user's press or key never reached the memo: " << keyboardText();
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        // As long as the program waits for the window manager before it asks.
        ASSERT_TRUE(waitedAsTheProgramWould(afterTheWindowManager, &w.memo)) << "the wait never ended";
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        EXPECT_TRUE(hasTheKeyboard(w.memo)) << keyboardText() << "; " << requests.text();
        EXPECT_EQ(requests.arrivals(w.screen), arrived) << "the keyboard passed through the screen";
    }
}

// The screen greyed while its tool was up, the tool closed: the program waits for
// the screen to be given its controls back before it asks for it. Meanwhile the
// user acts, or the program does: once the screen is enabled again nothing is asked,
// and the keyboard stays where that left it.
TEST(KeyboardHandBackUnderAWindowManager, NothingIsAskedOnceTheUserOrTheProgramMovedOnMeanwhile)
{
    struct Meanwhile {
        const char* what;
        // Acts (before the screen is given its controls back, or as it is) and says
        // which window the keyboard is to stay with (none: the screen stays
        // minimised).
        std::function<QWidget*(Windows&)> act;
    };
    // The user's key counts whatever window the keyboard is on.
    int keys = 0;
    struct KeyWatch : QObject {
        int* seen;
        explicit KeyWatch(int* s) : seen(s) { qApp->installEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                ++*seen;
            return false;
        }
    } keyWatch(&keys);
    std::unique_ptr<QMessageBox> box;
    const Meanwhile cases[] = {
        {"the user clicks the memo",
         [](Windows& w) -> QWidget* {
             EXPECT_TRUE(clickAt(middleOf(w.memo))) << "needs xdotool (scripts/setup installs it)";
             EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
             return &w.memo;
         }},
        {"the window manager gives the memo the keyboard, and the user types there",
         [&keys](Windows& w) -> QWidget* {
             activateAsAClickDoes(w.memo);
             EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
             EXPECT_TRUE(caughtUpBothWays());
             const int before = keys;
             EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("x")}))
                 << "needs xdotool (scripts/setup installs it)";
             EXPECT_TRUE(pumpUntil([&] { return keys > before; }, 60000)) << "the key never reached the program";
             return &w.memo;
         }},
        {"the program shows another window",
         [](Windows& w) -> QWidget* {
             w.other.showForm();
             EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.other); }, 60000)) << keyboardText();
             return &w.other;
         }},
        {"the program shows a box",
         [&box](Windows&) -> QWidget* {
             box = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("box"),
                                                 QStringLiteral("box"), QMessageBox::Ok);
             box->setWindowModality(Qt::ApplicationModal);
             box->show();
             EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(*box); }, 60000)) << keyboardText();
             return box.get();
         }},
        // The keyboard on the memo (icewm's own choice as the tool goes), the screen
        // minimised as the command gives it its controls back. The toolkit asks for
        // no window it has seen unmapped: the program must read the window manager's
        // own word, the toolkit not having read the news yet.
        {"the user minimises the screen as the command gives it its controls back",
         [](Windows& w) -> QWidget* {
             activateAsAClickDoes(w.memo);
             EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
             EXPECT_TRUE(caughtUpBothWays());
             iconifyAsTheUserDoes(w.screen);
             QElapsedTimer t;
             t.start();
             while (!iconic(w.screen) && t.elapsed() < 60000)
                 QThread::msleep(2);
             EXPECT_TRUE(iconic(w.screen)) << "the window manager did not minimise the screen";
             w.screen.setEnabled(true);
             return nullptr;
         }},
    };
    KeyboardRequests requests;
    ASSERT_TRUE(requests.ok()) << "no connection of its own to the X server";
    int k = 0;
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.what);
        Windows w(QStringLiteral("Stop%1").arg(++k), true);
        w.tool.unload();
        // The window manager's own choice as the tool went is made and read.
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        requests.listenTo(w.screen);
        const int before = requests.arrivals(w.screen);
        QWidget* const keeps = c.act(w);
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";

        w.screen.setEnabled(true);
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        EXPECT_EQ(requests.arrivals(w.screen), before) << "the screen had the keyboard: " << keyboardText();
        if (keeps)
            EXPECT_TRUE(hasTheKeyboard(*keeps)) << keyboardText();
        else
            EXPECT_TRUE(iconic(w.screen)) << "the screen was brought back";
        if (box) {
            box->done(0);
            box.reset();
        }
    }
}

// The user closes the tool with its close button's access key and at once clicks
// elsewhere: the window manager gives the window clicked the keyboard while the tool
// is still on the screen, but the access key clicks its button from a timer of the
// toolkit's own, which may run before the program reads what the X server sent
// meanwhile. So the program closes the tool first, and reads only then that the tool
// lost the keyboard, and where it went: that is the user's doing, and it stands. On
// the memo the program reads the press as well; on another program's window it reads
// nothing but the tool's losing the keyboard while still on the screen.
TEST(KeyboardHandBackUnderAWindowManager, AClickElsewhereReadOnlyAfterTheToolClosedKeepsTheKeyboard)
{
    KeyboardRequests requests;
    ASSERT_TRUE(requests.ok()) << "no connection of its own to the X server";
    const xcb_window_t another = requests.anotherProgramsWindow(QRect(700, 650, 300, 200));
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    ASSERT_TRUE(pumpUntil([&] { return requests.viewable(another); }, 60000)) << "another program's window never showed";
    for (const bool onTheMemo : {true, false}) {
        SCOPED_TRACE(onTheMemo ? "the memo clicked" : "another program's window clicked");
        Windows w(onTheMemo ? QStringLiteral("LateMemo") : QStringLiteral("LateOther"), false);
        requests.listenTo(w.screen);
        const int before = requests.arrivals(w.screen);
        const xcb_window_t clicked = onTheMemo ? nativeOf(w.memo) : another;

        ASSERT_TRUE(clickAt(onTheMemo ? middleOf(w.memo) : rectOnRoot(another).center()))
            << "needs xdotool (scripts/setup installs it)";
        // Nothing of it read by the program yet: the X server's own word.
        QElapsedTimer t;
        t.start();
        while (requests.focus() != clicked && t.elapsed() < 60000)
            QThread::msleep(2);
        ASSERT_EQ(requests.focus(), clicked) << "the window manager did not give the window clicked the keyboard";
        w.tool.unload();

        // The toolkit names the window that has the keyboard no longer the tool (a
        // while after the tool lost it to none of the program's windows), and the
        // program has done what it set off then.
        ASSERT_TRUE(pumpUntil([&] { return QGuiApplication::focusWindow() != w.tool.windowHandle(); }, 60000));
        ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
        EXPECT_EQ(requests.arrivals(w.screen), before) << "the screen had the keyboard: " << keyboardText();
        EXPECT_EQ(requests.focus(), clicked) << keyboardText();
    }
}

// The window manager has answered the program's question, and the user acts before
// the program moves the keyboard: the program is held right there, between reading
// the answer and its move, while the user's click or key reaches the X server. The
// program hears every press the X server handles, wherever it goes: it moves
// nothing, and the keyboard never passes through the screen. A press handled after
// that hearing was read but before the move reaches the X server (here: the hearing
// stopped, so that it misses the press) is ordered by the X server all the same. A
// click the window manager takes gives the window clicked the keyboard anew, after
// the time of the answer the move is stamped with: the X server refuses the move
// (whether the window is the program's or another program's, whose press the
// program never reads). A click or key the window manager never sees (icewm passes
// a click on the window that has the keyboard straight on, and keys go to it)
// changes no focus: the program reads it after its move, sees from the X server's
// order that it came first, and gives the keyboard back to where the user acted.
// Before, the move went to the window manager as a request it read after the user's
// doing, and the screen took the keyboard from the window the user was in.
TEST(KeyboardHandBackUnderAWindowManager, AClickOrKeyBetweenTheAnswerAndTheMoveKeepsTheKeyboardWhereTheUserActed)
{
    enum class Act { ClickTheMemo, KeyOnTheMemo, ClickAnotherProgram };
    struct Way {
        const char* what;
        Act act;
        bool unheard; // handled after the program's hearing was read, before its move
    };
    const Way ways[] = {
        {"the memo clicked between the answer and the move", Act::ClickTheMemo, false},
        {"a key typed on the memo between the answer and the move", Act::KeyOnTheMemo, false},
        {"another program's window clicked between the answer and the move", Act::ClickAnotherProgram, false},
        {"the memo clicked right before the move", Act::ClickTheMemo, true},
        {"a key typed on the memo right before the move", Act::KeyOnTheMemo, true},
        {"another program's window clicked right before the move", Act::ClickAnotherProgram, true},
    };
    const pid_t wm = windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    KeyboardRequests requests;
    ASSERT_TRUE(requests.ok()) << "no connection of its own to the X server";
    // A window of another program's (made on the probe's own second connection),
    // framed and shown beside the program's, away from them.
    const xcb_window_t another = requests.anotherProgramsWindow(QRect(700, 650, 300, 200));
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    ASSERT_TRUE(pumpUntil([&] { return requests.viewable(another); }, 60000)) << "another program's window never showed";
    int k = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Windows w(QStringLiteral("Gap%1").arg(++k), false);
        // The memo had the keyboard last before the tool: the window manager's own
        // choice as the tool goes.
        activateAsAClickDoes(w.memo);
        ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
        activateAsAClickDoes(w.tool);
        ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.tool); }, 60000)) << keyboardText();
        const QPoint at = way.act == Act::ClickAnotherProgram ? rectOnRoot(another).center() : middleOf(w.memo);
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                             QString::number(at.y())}))
            << "needs xdotool (scripts/setup installs it)";
        ASSERT_EQ(requests.underThePointer(),
                  requests.topOf(way.act == Act::ClickAnotherProgram ? another : nativeOf(w.memo)))
            << "the window to be clicked is covered";
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        requests.listenTo(w.screen);
        requests.listenTo(w.memo);
        const int arrived = requests.arrivals(w.screen);
        const int keysBefore = requests.keys(w.memo);
        Acts acts(w.memo);
        std::unique_ptr<AtTheAnswer> atTheAnswer;
        bool acted = false;
        const std::function<void()> act = [&] {
            if (way.unheard)
                nativex11::stopHearingPresses();
            if (way.act == Act::KeyOnTheMemo) {
                EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("x")}));
                EXPECT_TRUE(requests.keyReachedOutside(w.memo, keysBefore)) << "the key never reached the memo";
            } else {
                // Pressed and let go, each handled by the X server (and a press the
                // window manager takes let through by it) before the program goes on.
                EXPECT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
                EXPECT_TRUE(requests.buttonHeldOutside(true)) << "the press never reached the X server";
                EXPECT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
                EXPECT_TRUE(requests.buttonHeldOutside(false)) << "the release never reached the X server";
            }
            acted = true;
        };
        {
            // The tool goes, and the keyboard with it to the memo, as the window
            // manager gives it (made here for it, held), before the program reads
            // either: it asks its question once, after both.
            HeldWindowManager held(wm);
            ASSERT_TRUE(held.hold()) << "the window manager could not be held";
            w.tool.unload();
            // Its going has reached the X server; the program reads nothing more yet.
            xcb_connection_t* program = xConnection();
            std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
            requests.giveTo(w.memo);
            ASSERT_TRUE(pumpUntil([&] { return QGuiApplication::focusWindow() == w.memo.windowHandle(); }, 60000))
                << "the program never read that the memo has the keyboard: " << keyboardText() << "; "
                << requests.text();
            QApplication::processEvents();
            xcb_flush(xConnection());
            atTheAnswer = std::make_unique<AtTheAnswer>();
            atTheAnswer->act = act;
        }
        ASSERT_TRUE(pumpUntil([&] { return acted; }, 60000))
            << "the program never had the window manager's answer: " << keyboardText();
        if (way.act != Act::ClickAnotherProgram) {
            ASSERT_TRUE(pumpUntil([&] { return acts.seen > 0; }, 60000))
                << "the user's press or key never reached the memo: " << keyboardText();
        }
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
        const std::string seen = keyboardText() + "; " + requests.text() + "; the screen had it " +
                                 std::to_string(requests.arrivals(w.screen) - arrived) + " time(s)";
        if (way.act == Act::ClickAnotherProgram) {
            EXPECT_EQ(requests.focus(), another) << seen;
        } else {
            EXPECT_TRUE(hasTheKeyboard(w.memo)) << seen;
        }
        if (!way.unheard) {
            EXPECT_EQ(requests.arrivals(w.screen), arrived) << "the keyboard passed through the screen: " << seen;
        }
    }
}

// The tool goes (the window manager held, then giving the memo the keyboard as it
// goes, made here for it) and, while the program waits for the window manager's
// answer, the user turns the mouse wheel over the memo: a turn is no click, nothing
// the user chose a window with, and the screen still gets the keyboard back once the
// window manager answers. Counted as a press, the turn ended the hand-back and left
// the keyboard on the memo.
TEST(KeyboardHandBackUnderAWindowManager, AWheelTurnAsTheToolGoesLeavesTheKeyboardToComeBack)
{
    const pid_t wm = windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    KeyboardRequests requests;
    ASSERT_TRUE(requests.ok()) << "no connection of its own to the X server";
    Windows w(QStringLiteral("Wheel"), false);
    // The turn, as the program reads it.
    struct Turns : QObject {
        int seen = 0;
        QWidget* on;
        explicit Turns(QWidget& w) : on(&w) { qApp->installEventFilter(this); }
        ~Turns() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Wheel && o->isWidgetType() && static_cast<QWidget*>(o)->window() == on)
                ++seen;
            return false;
        }
    } turns(w.memo);
    activateAsAClickDoes(w.memo);
    ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
    activateAsAClickDoes(w.tool);
    ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.tool); }, 60000)) << keyboardText();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(middleOf(w.memo).x()),
                         QString::number(middleOf(w.memo).y())}))
        << "needs xdotool (scripts/setup installs it)";
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    {
        HeldWindowManager held(wm);
        ASSERT_TRUE(held.hold()) << "the window manager could not be held";
        w.tool.unload();
        // Its going has reached the X server; the program reads nothing more yet.
        xcb_connection_t* program = xConnection();
        std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
        requests.giveTo(w.memo);
        ASSERT_TRUE(pumpUntil([&] { return QGuiApplication::focusWindow() == w.memo.windowHandle(); }, 60000))
            << "the program never read that the memo has the keyboard: " << keyboardText();
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("5")}))
            << "needs xdotool (scripts/setup installs it)";
    }
    ASSERT_TRUE(pumpUntil([&] { return turns.seen > 0; }, 60000)) << "the turn never reached the memo";
    ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
    EXPECT_TRUE(hasTheKeyboard(w.screen)) << keyboardText() << "; " << requests.text();
}

// ---- the keyboard as a step or a long task ends ------------------------------------------

namespace {

// The screen the user works in, the memo and another window beside it, and the screen
// with the keyboard, as the user's click left it.
struct TaskWindows {
    frmAt screen, memo, other;
    explicit TaskWindows(const QString& k)
        : screen(QStringLiteral("frmScreen") + k, 300, 300, 7500, 6000),
          memo(QStringLiteral("frmMemo") + k, 9600, 300, 3600, 3600),
          other(QStringLiteral("frmOther") + k, 9600, 4800, 3600, 2400)
    {
        memo.setRootWindow(true);
        other.setRootWindow(true);
        screen.showAtItsPlace();
        memo.showAtItsPlace();
        other.showAtItsPlace();
        EXPECT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        activateAsAClickDoes(screen);
        EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(screen); }, 60000)) << keyboardText();
        EXPECT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    }
    ~TaskWindows() { unloadAll({&other, &memo, &screen}); }
};

// The X server has the keyboard on `w` (a window of another program's, whose moves
// the program never reads); `ms` only against a hang.
bool focusReaches(KeyboardRequests& requests, xcb_window_t w, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (requests.focus() != w && t.elapsed() < ms)
        QThread::msleep(2);
    return requests.focus() == w;
}

// A box the task asks, answered by the user's Return; the window manager's own
// choice as it goes (the memo) made here for it.
void aBoxAnsweredByAKey(KeyboardRequests& requests, TaskWindows& w)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("box"), QStringLiteral("完了しました。"),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(box); }, 60000)) << keyboardText();
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}))
        << "needs xdotool (scripts/setup installs it)";
    ASSERT_TRUE(pumpUntil([&] { return !box.isVisible(); }, 60000)) << "the key never reached the box";
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    requests.giveTo(w.memo);
    ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
}

} // namespace

// A command of the screen's greys it while its task runs; meanwhile the keyboard
// leaves the screen, by the window manager's own choice or by the user's doing. As the
// task ends, the program gives the screen the keyboard back its one way, and brings it
// in front: where the user did nothing, or only went through a box the task asked
// (gone by then), or the command began on another screen and steps on to this one.
// The user's last click or key since the command began, on the memo (which the
// program reads) or on another program's window (which it never reads: the keyboard
// is there), stands: the screen never has the keyboard. Before, the task ended with
// the toolkit's activation of the screen, asked of the window manager after the
// user's doing, and the screen took the keyboard from where the user went on.
TEST(KeyboardAfterATaskUnderAWindowManager, TheScreenComesBackWithTheKeyboardUnlessTheUserWentOnElsewhere)
{
    enum class Ends { OnTheScreen, OnTheMemo, OnAnotherProgram };
    struct Meanwhile {
        const char* what;
        bool startedOnTheOther; // the command's click on another screen, left shown
        std::function<void(KeyboardRequests&, TaskWindows&, xcb_window_t another)> act;
        Ends ends;
    };
    const Meanwhile cases[] = {
        {"nothing: the window manager gives another window the keyboard, raised, as the task's wait dialog goes",
         false,
         [](KeyboardRequests&, TaskWindows& w, xcb_window_t) {
             activateAsAClickDoes(w.other);
             EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.other); }, 60000)) << keyboardText();
         },
         Ends::OnTheScreen},
        {"the memo clicked", false,
         [](KeyboardRequests&, TaskWindows& w, xcb_window_t) {
             Acts acts(w.memo);
             EXPECT_TRUE(clickAt(middleOf(w.memo))) << "needs xdotool (scripts/setup installs it)";
             EXPECT_TRUE(pumpUntil([&] { return acts.seen > 0 && hasTheKeyboard(w.memo); }, 60000))
                 << keyboardText();
         },
         Ends::OnTheMemo},
        {"a key typed on the memo, which the window manager gave the keyboard", false,
         [](KeyboardRequests& requests, TaskWindows& w, xcb_window_t) {
             requests.giveTo(w.memo);
             EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
             Acts acts(w.memo);
             EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("x")}))
                 << "needs xdotool (scripts/setup installs it)";
             EXPECT_TRUE(pumpUntil([&] { return acts.seen > 0; }, 60000)) << "the key never reached the memo";
         },
         Ends::OnTheMemo},
        {"another program's window clicked", false,
         [](KeyboardRequests& requests, TaskWindows&, xcb_window_t another) {
             EXPECT_TRUE(clickAt(rectOnRoot(another).center())) << "needs xdotool (scripts/setup installs it)";
             EXPECT_TRUE(focusReaches(requests, another)) << "the window manager did not give it the keyboard";
         },
         Ends::OnAnotherProgram},
        {"the memo clicked, then a box the task asked answered with a key", false,
         [](KeyboardRequests& requests, TaskWindows& w, xcb_window_t) {
             Acts acts(w.memo);
             EXPECT_TRUE(clickAt(middleOf(w.memo))) << "needs xdotool (scripts/setup installs it)";
             EXPECT_TRUE(pumpUntil([&] { return acts.seen > 0 && hasTheKeyboard(w.memo); }, 60000))
                 << keyboardText();
             aBoxAnsweredByAKey(requests, w);
         },
         Ends::OnTheScreen},
        {"a step from another screen, left shown, whose click started it; the memo given the keyboard", true,
         [](KeyboardRequests& requests, TaskWindows& w, xcb_window_t) {
             requests.giveTo(w.memo);
             EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
         },
         Ends::OnTheScreen},
    };
    KeyboardRequests requests;
    ASSERT_TRUE(requests.ok()) << "no connection of its own to the X server";
    const xcb_window_t another = requests.anotherProgramsWindow(QRect(700, 650, 300, 200));
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    ASSERT_TRUE(pumpUntil([&] { return requests.viewable(another); }, 60000)) << "another program's window never showed";
    int k = 0;
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.what);
        TaskWindows w(QStringLiteral("Task%1").arg(++k));
        Form& started = c.startedOnTheOther ? static_cast<Form&>(w.other) : static_cast<Form&>(w.screen);
        // The user's click that starts the command, read by the program before the
        // command begins.
        Acts startingClick(started);
        ASSERT_TRUE(clickAt(middleOf(started))) << "needs xdotool (scripts/setup installs it)";
        ASSERT_TRUE(pumpUntil([&] { return startingClick.seen > 0 && hasTheKeyboard(started); }, 60000))
            << keyboardText();
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        requests.listenTo(w.screen);
        const int arrived = requests.arrivals(w.screen);
        {
            const HandlerScope running(&started);
            w.screen.setEnabled(false);
            c.act(requests, w, another);
            ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
            w.screen.setEnabled(true);
            giveKeyboardBackAfterTask(&w.screen);
        }
        ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
        const std::string seen = keyboardText() + "; " + requests.text() + "; the screen had it " +
                                 std::to_string(requests.arrivals(w.screen) - arrived) + " time(s)";
        switch (c.ends) {
        case Ends::OnTheScreen:
            EXPECT_TRUE(hasTheKeyboard(w.screen)) << seen;
            EXPECT_GT(stackedAt(w.screen), stackedAt(w.other)) << "the screen was not brought in front";
            break;
        case Ends::OnTheMemo:
            EXPECT_TRUE(hasTheKeyboard(w.memo)) << seen;
            EXPECT_EQ(requests.arrivals(w.screen), arrived) << "the keyboard passed through the screen: " << seen;
            break;
        case Ends::OnAnotherProgram:
            EXPECT_EQ(requests.focus(), another) << seen;
            EXPECT_EQ(requests.arrivals(w.screen), arrived) << "the keyboard passed through the screen: " << seen;
            break;
        }
    }
}

// The task ends with the keyboard on the memo (the window manager's own choice as the
// task's wait dialog went), and the window manager has answered the program's
// question; right then, before the program moves the keyboard, the user clicks the
// memo or types on it, or clicks another program's window. The program hears every
// press the X server handles: it moves nothing, and the keyboard never passes through
// the screen. One handled after that hearing was read (the hearing stopped here, so
// that it misses it) is ordered by the X server all the same: a click on another
// program's window gave that window the keyboard after the time the move is stamped
// with, and the move takes nothing from another program; a click or key on the memo,
// which keeps the keyboard, the program reads after its move, sees that it came first,
// and gives the keyboard back to the memo.
TEST(KeyboardAfterATaskUnderAWindowManager, AClickOrKeyBetweenTheAnswerAndTheMoveKeepsTheKeyboardWhereTheUserActed)
{
    enum class Act { ClickTheMemo, KeyOnTheMemo, ClickAnotherProgram };
    struct Way {
        const char* what;
        Act act;
        bool unheard; // handled after the program's hearing was read, before its move
    };
    const Way ways[] = {
        {"the memo clicked between the answer and the move", Act::ClickTheMemo, false},
        {"a key typed on the memo between the answer and the move", Act::KeyOnTheMemo, false},
        {"another program's window clicked between the answer and the move", Act::ClickAnotherProgram, false},
        {"the memo clicked right before the move", Act::ClickTheMemo, true},
        {"a key typed on the memo right before the move", Act::KeyOnTheMemo, true},
        {"another program's window clicked right before the move", Act::ClickAnotherProgram, true},
    };
    KeyboardRequests requests;
    ASSERT_TRUE(requests.ok()) << "no connection of its own to the X server";
    const xcb_window_t another = requests.anotherProgramsWindow(QRect(700, 650, 300, 200));
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    ASSERT_TRUE(pumpUntil([&] { return requests.viewable(another); }, 60000)) << "another program's window never showed";
    int k = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        TaskWindows w(QStringLiteral("TaskGap%1").arg(++k));
        const QPoint at = way.act == Act::ClickAnotherProgram ? rectOnRoot(another).center() : middleOf(w.memo);
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                             QString::number(at.y())}))
            << "needs xdotool (scripts/setup installs it)";
        ASSERT_EQ(requests.underThePointer(),
                  requests.topOf(way.act == Act::ClickAnotherProgram ? another : nativeOf(w.memo)))
            << "the window to be clicked is covered";
        requests.listenTo(w.screen);
        requests.listenTo(w.memo);
        const int keysBefore = requests.keys(w.memo);
        Acts acts(w.memo);
        bool acted = false;
        const std::function<void()> act = [&] {
            if (way.unheard)
                nativex11::stopHearingPresses();
            if (way.act == Act::KeyOnTheMemo) {
                EXPECT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("x")}));
                EXPECT_TRUE(requests.keyReachedOutside(w.memo, keysBefore)) << "the key never reached the memo";
            } else {
                // Pressed and let go, each handled by the X server (and a press the
                // window manager takes let through by it) before the program goes on.
                EXPECT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
                EXPECT_TRUE(requests.buttonHeldOutside(true)) << "the press never reached the X server";
                EXPECT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
                EXPECT_TRUE(requests.buttonHeldOutside(false)) << "the release never reached the X server";
            }
            acted = true;
        };
        std::unique_ptr<AtTheAnswer> atTheAnswer;
        int arrived = 0;
        {
            const HandlerScope running(&w.screen);
            w.screen.setEnabled(false);
            requests.giveTo(w.memo);
            ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w.memo); }, 60000)) << keyboardText();
            ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
            arrived = requests.arrivals(w.screen);
            w.screen.setEnabled(true);
            giveKeyboardBackAfterTask(&w.screen);
            // The program's question is on its way; its answer is read from here on.
            xcb_flush(xConnection());
            atTheAnswer = std::make_unique<AtTheAnswer>();
            atTheAnswer->act = act;
        }
        ASSERT_TRUE(pumpUntil([&] { return acted; }, 60000))
            << "the program never had the window manager's answer: " << keyboardText();
        if (way.act != Act::ClickAnotherProgram) {
            ASSERT_TRUE(pumpUntil([&] { return acts.seen > 0; }, 60000))
                << "the user's press or key never reached the memo: " << keyboardText();
        }
        ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
        const std::string seen = keyboardText() + "; " + requests.text() + "; the screen had it " +
                                 std::to_string(requests.arrivals(w.screen) - arrived) + " time(s)";
        if (way.act == Act::ClickAnotherProgram)
            EXPECT_EQ(requests.focus(), another) << seen;
        else
            EXPECT_TRUE(hasTheKeyboard(w.memo)) << seen;
        if (!way.unheard || way.act == Act::ClickAnotherProgram) {
            EXPECT_EQ(requests.arrivals(w.screen), arrived) << "the keyboard passed through the screen: " << seen;
        }
    }
}

// The real program under each real window manager, the memo kept on top: a window
// that greys the screen that opened it gives that screen the keyboard back as it
// closes, whatever window had the keyboard in between. The window manager has a
// choice of its own as the window goes (icewm gives the keyboard to the window that
// had it last before, here the memo): the program's hand-back must come after that
// choice and stand.

#include "app/realprogram.h"

#include <gtest/gtest.h>

#include <functional>

#if HK_HAVE_XCB
#include "platform/wm/held_wm.h"

#include <QHash>
#include <QSet>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <utility>
#include <sys/types.h>
#endif

#if HK_HAVE_XCB

using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

const QString kChance = QStringLiteral("Hoshikazu  確率");

// A connection of the test's own to the program's display that hears what the X
// server tells of the windows listened to, in its order: the keyboard arriving on
// them (given by the window manager or asked for by the program, not a pointer
// merely over one while no window has the keyboard), their unmapping, and whether a
// pointer button is down.
class Heard {
public:
    explicit Heard(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr)) {}
    ~Heard() { xcb_disconnect(c_); }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    bool ok() const { return !xcb_connection_has_error(c_); }
    void listenTo(quint32 w)
    {
        const uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); // selected from now on
    }
    // Of everything the X server told until now.
    int keyboardArrivals(quint32 w)
    {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        read();
        return arrivals_.value(w);
    }
    // Waits for the window's unmapping; `ms` only guards against a hang.
    bool unmapped(quint32 w, int ms)
    {
        QElapsedTimer t;
        t.start();
        for (read(); !unmapped_.contains(w) && t.elapsed() < ms; read()) {
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&fd, 1, 100);
        }
        return unmapped_.contains(w);
    }
    // A press the window manager took and has not let go of yet leaves it so.
    bool buttonHeld()
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root), nullptr);
        const bool held = p && (p->mask & XCB_KEY_BUT_MASK_BUTTON_1);
        std::free(p);
        return held;
    }

private:
    void read()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_FOCUS_IN) {
                const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
                const bool given = (f->mode == XCB_NOTIFY_MODE_NORMAL || f->mode == XCB_NOTIFY_MODE_WHILE_GRABBED) &&
                                   f->detail != XCB_NOTIFY_DETAIL_INFERIOR && f->detail != XCB_NOTIFY_DETAIL_POINTER &&
                                   f->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT && f->detail != XCB_NOTIFY_DETAIL_NONE;
                if (given)
                    ++arrivals_[f->event];
            } else if (type == XCB_UNMAP_NOTIFY) {
                unmapped_.insert(reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window);
            }
            std::free(e);
        }
    }

    xcb_connection_t* c_;
    QHash<quint32, int> arrivals_;
    QSet<quint32> unmapped_;
};

class Session : public hk::test::RealProgram {
public:
    using RealProgram::RealProgram;
    using RealProgram::shown;
    ~Session() override { continueTheProgram(); }

    // On the shown window titled `on`, with the keyboard given to it, presses `keys`
    // until `done` holds, the window staying.
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done)
    {
        return pressUntil(on, keys, done, 60000);
    }
    // From `from`, `keys` lead on to the wizard's screen `to`, `from` gone.
    bool next(const QString& from, const QString& keys, const QString& to)
    {
        return stepUntil(from, keys, [&] { return shown(to) && !shown(from); });
    }
    bool memoOnTop()
    {
        return waitFor(
            [&] {
                for (const XWindow& w : windows())
                    if (w.title == kMemo)
                        return w.above;
                return false;
            },
            60000);
    }
    // The window has the keyboard, as the window manager names it and as the X
    // server sends keys.
    bool keyboardIsOn(quint32 id) { return x->activeWindow() == id && x->inputFocus() == id; }
    // The user gives the keyboard to `id` (a click on it, as a pager asks) and the
    // window manager did.
    bool clickOn(quint32 id) { return activate(id); }
    // Keys typed on the window in front, no window named.
    void type(const QString& keys) { pressKeys(keys); }
    std::string describe() override { return RealProgram::describe() + "; " + keyboard(); }

    // The box: a window of the program's name that belongs to another.
    quint32 box()
    {
        for (const XWindow& w : windows())
            if (w.title == kMain && w.dialog)
                return w.id;
        return 0;
    }
    QRect frame(quint32 id) { return x->frameOf(id); }
    // A point of the window's client area, on the screen; a null point when it
    // cannot be read.
    QPoint onScreen(quint32 id, QPoint inClient)
    {
        xcb_connection_t* c = xcb_connect(display->name().toLatin1().constData(), nullptr);
        QPoint out;
        if (!xcb_connection_has_error(c)) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            if (xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
                    c, xcb_translate_coordinates(c, id, root, int16_t(inClient.x()), int16_t(inClient.y())),
                    nullptr)) {
                out = QPoint(t->dst_x, t->dst_y);
                free(t);
            }
        }
        xcb_disconnect(c);
        return out;
    }
    // A left click at a point of the screen, as the user's mouse makes it, once the
    // window manager has given the window `to` the keyboard for it (the X server's
    // focus event on that window, however soon the program takes it back).
    bool clickGivingTheKeyboardTo(QPoint at, quint32 to)
    {
        xcb_connection_t* c = xcb_connect(display->name().toLatin1().constData(), nullptr);
        bool seen = false;
        if (!xcb_connection_has_error(c)) {
            const uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE;
            xcb_change_window_attributes(c, to, XCB_CW_EVENT_MASK, &mask);
            free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // selected before the click
            run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                 QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
            seen = waitFor(
                [&] {
                    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                        seen = seen || ((e->response_type & 0x7f) == XCB_FOCUS_IN &&
                                        reinterpret_cast<xcb_focus_in_event_t*>(e)->event == to);
                        free(e);
                    }
                    return seen;
                },
                60000);
        }
        xcb_disconnect(c);
        return seen;
    }
    // The memo opened from the main window, kept on top, and the wizard walked to
    // the count screen; their windows.
    ::testing::AssertionResult upToTheCountScreen(quint32* count, quint32* memo)
    {
        if (!keyUntil(kMain, QStringLiteral("alt+f"), [&] { return shown(kMemo) != 0; }))
            return ::testing::AssertionFailure() << failure;
        if (!memoOnTop())
            return ::testing::AssertionFailure() << "the memo is not kept on top: " << describe();
        if (!next(kMain, QStringLiteral("alt+a"), kData) ||
            !next(kData, QStringLiteral("alt+t"), kSum) ||
            !next(kSum, QStringLiteral("alt+k"), kCount))
            return ::testing::AssertionFailure() << failure;
        *count = shown(kCount);
        *memo = shown(kMemo);
        if (!*count || !*memo)
            return ::testing::AssertionFailure() << "the count screen or the memo is not shown: " << describe();
        return ::testing::AssertionSuccess();
    }
    // 確率(&R) on the count screen: 確率 up with the keyboard; its window.
    ::testing::AssertionResult chanceOpened(quint32* chance)
    {
        if (!keyUntil(kCount, QStringLiteral("alt+r"), [&] { return shown(kChance) != 0; }))
            return ::testing::AssertionFailure() << failure;
        *chance = shown(kChance);
        if (!*chance || !waitUntil([&] { return keyboardIsOn(*chance); }, 60000))
            return ::testing::AssertionFailure() << "確率 has not the keyboard: " << describe();
        return ::testing::AssertionSuccess();
    }
    // 確率 minimised from its frame's button (the count screen goes with it, the memo
    // gets the keyboard) and brought back from its taskbar button, with the keyboard,
    // as soon as that is seen, as a user's hand can: the program may not have read
    // the minimise yet.
    ::testing::AssertionResult minimisedAndBroughtBack(quint32 chance, quint32 memo)
    {
        minimise(chance);
        if (!waitUntil([&] { return !shown(kChance) && !shown(kCount) && keyboardIsOn(memo); }, 60000))
            return ::testing::AssertionFailure()
                   << "確率 and the count screen did not go, the keyboard to the memo: " << describe();
        restore(chance);
        if (!waitUntil([&] { return shown(kCount) && keyboardIsOn(chance); }, 60000))
            return ::testing::AssertionFailure() << "確率 is not back with the keyboard: " << describe();
        if (!caughtUp(chance))
            return ::testing::AssertionFailure() << describe();
        return ::testing::AssertionSuccess();
    }
    // The window `id` has the keyboard once the program has answered, and still has it
    // once all has settled, twice over (staysOnceSettled): a hand-back that comes late
    // comes of what came before. `what`: the window, as the failure names it.
    ::testing::AssertionResult endsWithTheKeyboard(quint32 id, const char* what)
    {
        if (!caughtUp(id))
            return ::testing::AssertionFailure() << describe();
        if (!waitUntil([&] { return keyboardIsOn(id); }, 60000))
            return ::testing::AssertionFailure() << what << " has not the keyboard: " << describe();
        if (!staysOnceSettled(id, [&] { return keyboardIsOn(id); }))
            return ::testing::AssertionFailure() << "the keyboard went from " << what << " elsewhere: " << describe();
        return ::testing::AssertionSuccess();
    }
    QString displayName() const { return display->name(); }
    void askToClose(quint32 id) { x->askToClose(id); }
    quint32 inputFocus() { return x->inputFocus(); }
    // A left click at a point of the screen, as the user's mouse makes it (the X
    // server moves the pointer there before it presses; a move waited for would
    // never end where the pointer stands there already).
    void clickAt(QPoint at)
    {
        run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("1")});
    }
    // The window manager stopped (outside a grab of the X server), so that whatever
    // it would do meanwhile comes only after; going on again at the latest as the
    // test ends.
    bool holdTheWindowManager()
    {
        heldWindowManager_ = std::make_unique<hk::probe::held::HeldWindowManager>(
            pid_t(display->windowManagerProcessId()), display->name().toLatin1());
        return display->windowManagerProcessId() > 0 && heldWindowManager_->hold();
    }
    void releaseTheWindowManager()
    {
        if (heldWindowManager_)
            heldWindowManager_->release();
    }
    // The program stopped: it reads nothing until it goes on, at the latest as the
    // test ends.
    bool stopTheProgram()
    {
        const pid_t pid = pid_t(program_.processId());
        stopped_ = pid > 0 && ::kill(pid, SIGSTOP) == 0;
        return stopped_;
    }
    void continueTheProgram()
    {
        if (std::exchange(stopped_, false))
            ::kill(pid_t(program_.processId()), SIGCONT);
    }
    // Left clicks at points of the screen, as the user's mouse makes them, all
    // reaching the X server while the program reads nothing: they wait for it in
    // the order made, the window manager answering each meanwhile.
    bool clicksWhileTheProgramWaits(const QList<QPoint>& points)
    {
        const pid_t pid = pid_t(program_.processId());
        if (pid <= 0 || ::kill(pid, SIGSTOP) != 0)
            return false;
        QStringList args;
        for (const QPoint& p : points)
            args << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(p.x())
                 << QString::number(p.y()) << QStringLiteral("click") << QStringLiteral("1");
        run(args);
        ::kill(pid, SIGCONT);
        return true;
    }

private:
    std::unique_ptr<hk::probe::held::HeldWindowManager> heldWindowManager_;
    bool stopped_ = false;
};

// How the memo came to have the keyboard last before the window greying the count
// screen took it back.
struct Between {
    const char* what;
    bool minimise; // the window minimised and brought back from its taskbar button
};

} // namespace

#endif // HK_HAVE_XCB

// The memo opened from the main window (kept on top), the wizard walked to the count
// screen, 確率(&R) opened over it (the count screen greyed). 確率 minimised from its
// frame's button (the count screen goes with it, the memo gets the keyboard) and
// brought back from its taskbar button; or the memo clicked and 確率 clicked again.
// 閉じる(&P) typed on 確率: the count screen has the keyboard, and keeps it.
using RealProgramKeyboardBack = hk::test::UnderEachWindowManager;

TEST_P(RealProgramKeyboardBack, AWindowThatGreysItsScreenGivesItTheKeyboardBackAsItCloses)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Session p(GetParam());
    HK_REAL_PROGRAM_UP(p);

    quint32 count = 0, memo = 0;
    ASSERT_TRUE(p.upToTheCountScreen(&count, &memo));

    const Between ways[] = {
        {"確率 minimised and brought back from its taskbar button", true},
        {"the memo clicked, then 確率 clicked again", false},
    };
    for (const Between& way : ways) {
        SCOPED_TRACE(way.what);
        quint32 chance = 0;
        ASSERT_TRUE(p.chanceOpened(&chance));
        ASSERT_TRUE(p.caughtUp(chance)) << "the program did not answer the window manager's ping: " << p.describe();
        if (way.minimise) {
            ASSERT_TRUE(p.minimisedAndBroughtBack(chance, memo));
        } else {
            ASSERT_TRUE(p.clickOn(memo)) << p.describe();
            ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(memo); }, 60000)) << p.describe();
            ASSERT_TRUE(p.clickOn(chance)) << p.describe();
            ASSERT_TRUE(p.waitUntil([&] { return p.shown(kCount) && p.keyboardIsOn(chance); }, 60000))
                << "確率 is not back with the keyboard: " << p.describe();
            ASSERT_TRUE(p.caughtUp(chance)) << p.describe();
        }

        // Typed blind, as the user types on the window in front.
        p.type(QStringLiteral("alt+p"));
        ASSERT_TRUE(p.waitUntil([&] { return !p.shown(kChance); }, 60000)) << "確率 did not close: " << p.describe();
        EXPECT_TRUE(p.endsWithTheKeyboard(count, "the count screen"));
    }
#endif
}

// The data screen's 総数に拘らない(&Q), ticked with 過去にない総数を加える on, unticks that
// and says so in a box; the memo, opened from the main window and kept on top, stands
// beside it. While the box is up the user clicks the memo: the box comes back
// forward with the keyboard, and under
// icewm the memo is now the window that had the keyboard last before the box, which
// icewm gives it to as the box goes. Return answers the box: the data screen that
// asked has the keyboard (its next access key is not lost to the memo).
TEST_P(RealProgramKeyboardBack, ABoxGivesTheKeyboardBackToTheWindowThatAskedAsItCloses)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    // 過去にない総数を加える(&P) ticked, as the user leaves it.
    Session p(GetParam(), [](hk::AppState& s) { s.bytNewSosu = 1; });
    HK_REAL_PROGRAM_UP(p);

    ASSERT_TRUE(p.keyUntil(kMain, QStringLiteral("alt+f"), [&] { return p.shown(kMemo) != 0; })) << p.failure;
    ASSERT_TRUE(p.memoOnTop()) << "the memo is not kept on top: " << p.describe();
    ASSERT_TRUE(p.next(kMain, QStringLiteral("alt+a"), kData)) << p.failure;
    const quint32 data = p.shown(kData);
    const quint32 memo = p.shown(kMemo);
    ASSERT_NE(data, 0u) << p.describe();
    ASSERT_NE(memo, 0u) << p.describe();

    // 総数に拘らない(&Q): the box.
    quint32 box = 0;
    ASSERT_TRUE(p.keyUntil(kData, QStringLiteral("alt+q"), [&] { return (box = p.box()) != 0; })) << p.failure;
    ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(box); }, 60000)) << p.describe();
    ASSERT_TRUE(p.caughtUp(box)) << p.describe();

    // A click on the memo, where the box leaves it to be seen: the window manager
    // gives it the keyboard, and the box comes back forward with it.
    const QRect m = p.frame(memo);
    const QRect b = p.frame(box);
    const QPoint inMemo(m.right() - 60, m.top() + m.height() * 2 / 5);
    ASSERT_FALSE(b.adjusted(-4, -4, 4, 4).contains(inMemo)) << "the box covers the memo's text: " << p.describe();
    ASSERT_TRUE(p.clickGivingTheKeyboardTo(inMemo, memo)) << "the click did not give the memo the keyboard: " << p.describe();
    ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(box); }, 60000))
        << "the box did not take the keyboard back: " << p.describe();
    ASSERT_TRUE(p.caughtUp(box)) << p.describe();

    // Typed blind, as the user types on the window in front.
    p.type(QStringLiteral("Return"));
    ASSERT_TRUE(p.waitUntil([&] { return p.box() == 0; }, 60000)) << "Return did not answer the box: " << p.describe();
    EXPECT_TRUE(p.endsWithTheKeyboard(data, "the data screen"));
#endif
}

// The count screen with 確率 over it (greying it) and the memo kept on top beside.
// The memo had the keyboard last before 確率, so icewm gives it the keyboard as 確率
// goes. The user clicks 確率's 閉じる(&P) and at once the memo: both clicks reach the
// X server before the program has read the first (the window manager gives the memo
// the keyboard for the second meanwhile). The memo keeps the keyboard: the program's
// hand-back to the count screen gives way to the user's click, even one the program
// reads only after it asked.
TEST_P(RealProgramKeyboardBack, AClickRightAfterAWindowClosesKeepsTheKeyboardWhereTheUserClicked)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Session p(GetParam());
    HK_REAL_PROGRAM_UP(p);

    quint32 count = 0, memo = 0;
    ASSERT_TRUE(p.upToTheCountScreen(&count, &memo));

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        quint32 chance = 0;
        ASSERT_TRUE(p.chanceOpened(&chance));
        ASSERT_TRUE(p.clickOn(memo)) << p.describe();
        ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(memo); }, 60000)) << p.describe();
        ASSERT_TRUE(p.clickOn(chance)) << p.describe();
        ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(chance); }, 60000)) << p.describe();
        ASSERT_TRUE(p.caughtUp(chance)) << p.describe();

        // 閉じる(&P) stands at (10470, 5880) twips on 確率, 810 by 330: its middle.
        const QPoint close = p.onScreen(chance, QPoint(725, 403));
        ASSERT_FALSE(close.isNull()) << p.describe();
        ASSERT_FALSE(p.frame(memo).adjusted(-4, -4, 4, 4).contains(close))
            << "the memo covers 閉じる(&P) at " << hk::test::where(close) << ": " << p.describe();
        // The memo's text, kept on top over 確率: a click there changes nothing else.
        const QRect m = p.frame(memo);
        const QPoint inMemo(m.left() + m.width() * 2 / 3, m.top() + m.height() * 2 / 5);
        ASSERT_TRUE(p.clicksWhileTheProgramWaits({close, inMemo})) << p.describe();

        ASSERT_TRUE(p.waitUntil([&] { return !p.shown(kChance); }, 60000)) << "確率 did not close: " << p.describe();
        ASSERT_TRUE(p.caughtUp(count)) << p.describe();
        EXPECT_TRUE(p.endsWithTheKeyboard(memo, "the memo clicked"));
    }
#endif
}

// The count screen with 確率 over it and the memo kept on top beside. 確率 is
// minimised from its frame's button and brought back from its taskbar button (the
// memo had the keyboard last before it), then closed from its frame (the close
// box's message, as the window manager sends it), and the user at once clicks the
// memo or types on it. The order in which the X server sees it all is forced: the
// window manager slow (held) until after the click, so that it passes the press on
// only after it gave the memo the keyboard for 確率's going; or the program slow
// (stopped) from 確率's going until the window manager gave the memo the keyboard
// and the user acted there. The memo keeps the keyboard, and the keyboard never
// arrives on the count screen on the way: a key typed then would go there.
TEST_P(RealProgramKeyboardBack, AClickOrKeyOnTheMemoAsAWindowClosesFromItsFrameKeepsTheKeyboardThere)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    struct Order {
        const char* what;
        bool programSlow; // else the window manager
        bool click;       // else a key
    };
    const Order orders[] = {
        {"the window manager slow: the memo clicked before it acted on 確率's going", false, true},
        {"the program slow: the memo clicked once the window manager gave it the keyboard", true, true},
        {"the program slow: a key typed on the memo once the window manager gave it the keyboard", true, false},
    };
    Session p(GetParam());
    HK_REAL_PROGRAM_UP(p);
    quint32 count = 0, memo = 0;
    ASSERT_TRUE(p.upToTheCountScreen(&count, &memo));

    for (const Order& order : orders) {
        SCOPED_TRACE(order.what);
        quint32 chance = 0;
        ASSERT_TRUE(p.chanceOpened(&chance));
        ASSERT_TRUE(p.caughtUp(chance)) << p.describe();
        ASSERT_TRUE(p.minimisedAndBroughtBack(chance, memo));

        Heard heard(p.displayName());
        ASSERT_TRUE(heard.ok());
        heard.listenTo(count);
        heard.listenTo(chance);
        // The memo's text, kept on top: a click there changes nothing else.
        const QRect m = p.frame(memo);
        const QPoint inMemo(m.left() + m.width() * 2 / 3, m.top() + m.height() * 2 / 5);

        ASSERT_TRUE(p.holdTheWindowManager()) << "the window manager could not be held";
        p.askToClose(chance);
        ASSERT_TRUE(heard.unmapped(chance, 60000)) << "確率 did not close: " << p.describe();
        if (order.programSlow) {
            ASSERT_TRUE(p.stopTheProgram());
            p.releaseTheWindowManager();
            ASSERT_TRUE(p.waitUntil([&] { return p.inputFocus() == memo; }, 60000))
                << "the window manager did not give the memo the keyboard as 確率 went: " << p.keyboard();
            ASSERT_TRUE(p.windowManagerCaughtUp());
            if (order.click)
                p.clickAt(inMemo);
            else
                p.type(QStringLiteral("x"));
            ASSERT_TRUE(p.windowManagerCaughtUp());
            p.continueTheProgram();
        } else {
            p.clickAt(inMemo);
            ASSERT_TRUE(heard.buttonHeld()) << "the window manager did not take the press";
            p.releaseTheWindowManager();
        }

        EXPECT_TRUE(p.endsWithTheKeyboard(memo, "the memo"));
        EXPECT_EQ(heard.keyboardArrivals(count), 0) << "the keyboard passed through the count screen";
    }
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramKeyboardBack);

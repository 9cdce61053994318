// The keyboard a greyed screen hands on to the window greying it, under a real
// window manager, where the window manager minimises the screen right after giving it
// the keyboard: the user's press on the greyed screen's own minimise button makes
// the screen active, and the release minimises it (the window manager takes the
// window greying it along). The program's request to hand the keyboard on, read by
// the window manager after that, brought both back. Here the window manager is held
// while the program hears of the press, so that whatever the program asks at once
// reaches it only after the minimise: the order a busy machine gives at random. Part
// of the window-manager probe (see wm_place_test.cpp).
#include "platform/form.h"
#include "platform/handlerscope.h"
#include "held_wm.h"
#include "probe_x.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <string>
#include <vector>

#include <xcb/xcb.h>

using namespace hk;
using namespace hk::probe;

namespace {

// The window the X server gives the keys to.
xcb_window_t inputFocus()
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return r ? r->focus : xcb_window_t(XCB_WINDOW_NONE);
}

// Shows `f` as a command of `from` does: `from` owns it.
void openFrom(Form& from, Form& f)
{
    const HandlerScope running(&from);
    f.showForm();
}

// The X server serves the program's own connection only while this lives (a server
// grab): the window manager reads what it is sent meanwhile, in the order sent, only
// once it is let go. It is let go at the latest as the case ends.
class WindowManagerHeld {
public:
    WindowManagerHeld()
    {
        xcb_grab_server(xConnection());
        xcb_flush(xConnection());
    }
    ~WindowManagerHeld() { release(); }
    WindowManagerHeld(const WindowManagerHeld&) = delete;
    WindowManagerHeld& operator=(const WindowManagerHeld&) = delete;
    void release()
    {
        if (!held_)
            return;
        held_ = false;
        xcb_ungrab_server(xConnection());
        xcb_flush(xConnection());
    }

private:
    bool held_ = true;
};

// Counts the times the program has made the widget its active window.
class Activations : public QObject {
public:
    explicit Activations(QWidget& w) { w.installEventFilter(this); }
    int count() const { return count_; }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

std::string states(const std::vector<Form*>& forms)
{
    std::string out;
    for (Form* f : forms)
        out += f->name().toStdString() + (viewable(*f) ? " viewable" : " not viewable") +
               (iconic(*f) ? " iconic" : "") + (f->isEnabled() ? "" : " greyed") +
               (activeWindow() == nativeOf(*f) ? " active" : "") +
               (inputFocus() == nativeOf(*f) ? " keys" : "") +
               (QGuiApplication::focusWindow() == f->windowHandle() ? " focus" : "") + "; ";
    return out;
}

} // namespace

// The main window, a wizard screen opened from it and a window opened from the
// screen that greys it. The window manager gives the greyed screen the keyboard (the
// press on its minimise button) and minimises it (the release) before it reads
// anything the program asks as it hears of the keyboard. The screen and the window
// greying it stay minimised, and come back together from the window's taskbar button,
// the window above with the keyboard. Two ways the window manager reads late: held
// (a grab of the X server) while the program hears of the press, so that it reads
// the program's requests after the minimise; and stopped for longer than the program
// waits for its answer, so that the program goes on while the minimise is unread.
TEST(GreyedHandOnUnderAWindowManager, AGreyedScreenMinimisedAsItIsMadeActiveStaysSoWithItsWindow)
{
    struct Case {
        const char* name;
        bool stopped; // the window manager's process stopped, not the X server held
    };
    const Case cases[] = {
        {"the window manager held while the program hears of the press", false},
        {"the window manager stopped past the program's wait for it", true},
    };
    const pid_t wm = held::windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain main(QStringLiteral("frmMainHO%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        frmPlain screen(QStringLiteral("frmDataHO%1").arg(k), 6500, 5000);
        screen.setWizardScreen(true);
        frmPlain window(QStringLiteral("frmAddDataHO%1").arg(k), 5000, 3500);
        const std::vector<Form*> all{&main, &screen, &window};

        main.showForm();
        ASSERT_TRUE(pumpUntil([&] { return back(main); }, 60000)) << states(all);
        openFrom(main, screen);
        ASSERT_TRUE(pumpUntil([&] { return back(screen); }, 60000)) << states(all);
        openFrom(screen, window);
        screen.setEnabled(false);
        // The window greying the screen has the keyboard, as the window manager, the X
        // server and the program see it.
        const auto windowHasTheKeyboard = [&] {
            return back(window) && activeWindow() == nativeOf(window) && inputFocus() == nativeOf(window) &&
                   QGuiApplication::focusWindow() == window.windowHandle();
        };
        ASSERT_TRUE(pumpUntil(windowHasTheKeyboard, 60000)) << states(all);
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        ASSERT_TRUE(windowHasTheKeyboard()) << states(all);

        {
            const Activations screenActivated(screen);
            held::HeldWindowManager stopped(wm);
            if (c.stopped) {
                ASSERT_TRUE(stopped.hold()) << "the window manager could not be stopped";
            }
            WindowManagerHeld grabbed;
            // The press: the window manager gives the screen the keyboard.
            xcb_set_input_focus(xConnection(), XCB_INPUT_FOCUS_PARENT, nativeOf(screen), XCB_CURRENT_TIME);
            // The release on the button: the window manager will minimise the screen,
            // and reads that before whatever the program asks as it hears of the
            // keyboard.
            iconifyAsTheUserDoes(screen);
            if (c.stopped)
                grabbed.release();
            ASSERT_TRUE(pumpUntil([&] { return screenActivated.count() > 0; }, 60000))
                << "the program never heard that the screen has the keyboard: " << states(all);
            if (c.stopped) {
                // The program gives up waiting for the window manager and hands the
                // keyboard on to the window greying the screen, on the screen for all
                // the X server knows: straight, as the window manager reads nothing.
                EXPECT_TRUE(pumpUntil([&] { return inputFocus() == nativeOf(window); }, 60000))
                    << "the program never handed the keyboard on by itself: " << states(all);
            }
            // Whatever the program asks at once is on its way to the window manager.
            QApplication::processEvents();
            xcb_flush(xConnection());
        }

        const auto bothGone = [&] { return gone(screen) && gone(window); };
        EXPECT_TRUE(pumpUntil(bothGone, 60000)) << "not both minimised: " << states(all);
        // The program's own wait for the window manager's answer has ended, the
        // window manager has read whatever the program asked since, and the program
        // has answered what it did about it.
        ASSERT_TRUE(programCaughtUp() && caughtUpBothWays()) << "the window manager never answered";
        EXPECT_TRUE(bothGone()) << "brought back by the program's own late request: " << states(all);

        activateAsAClickDoes(window);
        EXPECT_TRUE(pumpUntil(
            [&] {
                return back(screen) && back(window) && stackedAt(window) > stackedAt(screen) &&
                       activeWindow() == nativeOf(window);
            },
            60000))
            << "not both back, the window above with the keyboard: " << states(all);

        unloadAll({&window, &screen, &main});
    }
}

// The window manager gives the greyed screen the keyboard, and the user moves it on
// to a window beside (the memo) before the window manager has answered the program's
// question that the hand-on waits for: the user's move stands, and the hand-on,
// coming due after it, takes nothing from the memo. The window manager is stopped
// meanwhile, so that its answer comes after both moves whatever the machine's load.
TEST(GreyedHandOnUnderAWindowManager, AMoveOfTheUsersBeforeTheHandOnIsDueStands)
{
    const pid_t wm = held::windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    frmPlain main(QStringLiteral("frmMainHU"), 7000, 6000);
    main.setRootWindow(true);
    frmPlain screen(QStringLiteral("frmDataHU"), 6500, 5000);
    screen.setWizardScreen(true);
    frmPlain memo(QStringLiteral("frmMemoHU"), 3000, 2500);
    frmPlain window(QStringLiteral("frmAddDataHU"), 5000, 3500);
    const std::vector<Form*> all{&main, &screen, &memo, &window};

    main.showForm();
    ASSERT_TRUE(pumpUntil([&] { return back(main); }, 60000)) << states(all);
    openFrom(main, screen);
    ASSERT_TRUE(pumpUntil([&] { return back(screen); }, 60000)) << states(all);
    openFrom(main, memo);
    ASSERT_TRUE(pumpUntil([&] { return back(memo); }, 60000)) << states(all);
    openFrom(screen, window);
    screen.setEnabled(false);
    ASSERT_TRUE(pumpUntil([&] { return back(window) && inputFocus() == nativeOf(window); }, 60000)) << states(all);
    ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";

    {
        const Activations screenActivated(screen);
        held::HeldWindowManager stopped(wm);
        ASSERT_TRUE(stopped.hold()) << "the window manager could not be stopped";
        // The window manager's doing: the greyed screen given the keyboard.
        xcb_set_input_focus(xConnection(), XCB_INPUT_FOCUS_PARENT, nativeOf(screen), XCB_CURRENT_TIME);
        xcb_flush(xConnection());
        ASSERT_TRUE(pumpUntil([&] { return screenActivated.count() > 0; }, 60000))
            << "the program never heard that the screen has the keyboard: " << states(all);
        // The user's click on the memo, given the keyboard as the window manager
        // gives it at a click.
        xcb_set_input_focus(xConnection(), XCB_INPUT_FOCUS_PARENT, nativeOf(memo), XCB_CURRENT_TIME);
        xcb_flush(xConnection());
        ASSERT_TRUE(pumpUntil([&] { return QGuiApplication::focusWindow() == memo.windowHandle(); }, 60000))
            << "the program never heard that the memo has the keyboard: " << states(all);
    }

    // The hand-on's wait has ended on the window manager's answer, and whatever came
    // of it has been read by both sides.
    ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
    EXPECT_EQ(inputFocus(), nativeOf(memo)) << "the hand-on took the keyboard from the memo: " << states(all);
    unloadAll({&window, &memo, &screen, &main});
}

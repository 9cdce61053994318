// A window shown and hidden by the program in quick turns ends the way the program
// has it, on the X server, whatever order the window manager reads the requests
// in, and a window the user minimises as it appears stays minimised: run with the
// rest of the probe under openbox and under icewm (see wm_place_test.cpp), which
// handles each request as it comes.
#include "held_wm.h"
#include "platform/form.h"
#include "platform/handlerscope.h"
#include "platform/nativewindow.h"
#include "probe_x.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

using namespace hk;
using namespace hk::probe;

namespace {

constexpr quint32 kNoState = 0xffffffff; // no WM_STATE: the window manager holds it not
constexpr quint32 kIconicState = 3;
// Each case over a few rounds: the window manager may read the requests before the
// second one comes, and a round then shows nothing.
constexpr int kRounds = 8;

// The window's WM_STATE as the window manager last set it.
quint32 wmStateOf(QWidget& w)
{
    const xcb_atom_t wmState = atomNamed("WM_STATE");
    XReply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(xConnection(), xcb_get_property(xConnection(), 0, nativeOf(w), wmState, wmState, 0, 1),
                               nullptr),
        &std::free);
    if (!p || xcb_get_property_value_length(p.get()) < 4)
        return kNoState;
    return *static_cast<const quint32*>(xcb_get_property_value(p.get()));
}

std::string state(QWidget& w)
{
    const quint32 s = wmStateOf(w);
    return std::string(viewable(w) ? "viewable" : "not viewable") + ", WM_STATE " +
           (s == kNoState ? std::string("none") : std::to_string(s)) + ", the program has it " +
           (w.isVisible() ? "shown" : "hidden") + ((w.windowState() & Qt::WindowMinimized) ? ", minimised" : "");
}

bool shownNormal(QWidget& w)
{
    return viewable(w) && onScreen(w).framed() && wmStateOf(w) != kIconicState &&
           !(w.windowState() & Qt::WindowMinimized);
}

// Shown normal in its frame, or why not.
::testing::AssertionResult comesUpNormal(frmPlain& f)
{
    if (pumpUntil([&] { return shownNormal(f); }, 60000)) // only against a hang
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not on the screen: " << state(f);
}

} // namespace

// Hidden and shown again at once (the details hide the count screen while they
// fill, and a small data set fills at once): on the screen, not only in the
// program's belief.
TEST(WindowMapUnderAWindowManager, AWindowHiddenAndShownAgainAtOnceIsOnTheScreen)
{
    frmPlain f(QStringLiteral("frmAgain"), 5000, 3500);
    f.setRootWindow(true); // owned by none: what earlier cases left has no say
    f.showForm();
    ASSERT_TRUE(comesUpNormal(f));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_TRUE(windowManagerCaughtUp());
        f.hideForm();
        f.show();
        ASSERT_TRUE(windowManagerCaughtUp());
        EXPECT_TRUE(comesUpNormal(f));
    }
    f.unload();
}

// Shown and hidden again at once (the start-up shows and hides the popup-menu
// window): off the screen once the window manager has read both.
TEST(WindowMapUnderAWindowManager, AWindowShownAndHiddenAgainAtOnceIsOffTheScreen)
{
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        frmPlain f(QStringLiteral("frmMenuLike"), 3000, 1000);
        f.setRootWindow(true); // owned by none: what earlier cases left has no say
        f.showForm();
        f.hideForm();
        ASSERT_TRUE(windowManagerCaughtUp());
        EXPECT_FALSE(viewable(f)) << state(f);
        EXPECT_EQ(wmStateOf(f), kNoState) << state(f);
        f.unload();
    }
}

// A frame that comes or changes while the window is minimised (a tool window
// minimised while its frame was still arriving, on a busy machine) gives it no new
// size or place until it is restored: the toolkit leaves the minimised state to
// place a window, which would bring it back, and under openbox its owner and the
// windows it owns with it.
TEST(WindowMapUnderAWindowManager, AFrameChangedWhileMinimisedLeavesTheWindowMinimised)
{
    frmPlain f(QStringLiteral("frmFramedWhileMinimised"), 5000, 3500);
    f.setRootWindow(true); // owned by none: what earlier cases left has no say
    f.showForm();
    ASSERT_TRUE(comesUpNormal(f));
    // The program has read its window mapped and taken the keyboard it asked for as
    // it showed (a window manager restores a minimised window that asks for it).
    ASSERT_TRUE(pumpUntil([&] { return f.isActiveWindow(); }, 60000));
    ASSERT_TRUE(windowManagerCaughtUp());
    const std::vector<uint32_t> extents = property32(f, "_NET_FRAME_EXTENTS");
    ASSERT_EQ(extents.size(), 4u) << "the window manager gives no frame extents";

    // The window manager's frame grows by 7 px on each side as it minimises the
    // window (told before the minimise, so the program reads them in that order).
    std::vector<uint32_t> wider = extents;
    for (uint32_t& e : wider)
        e += 7;
    xcb_change_property(xConnection(), XCB_PROP_MODE_REPLACE, nativeOf(f), atomNamed("_NET_FRAME_EXTENTS"),
                        XCB_ATOM_CARDINAL, 32, 4, wider.data());
    iconifyAsTheUserDoes(f);
    ASSERT_TRUE(pumpUntil([&] { return wmStateOf(f) == kIconicState; }, 60000)) << state(f);
    // Until the program has heard of it, or the window is back.
    pumpUntil([&] { return f.formWindowState() == FormWindowState::Minimized || wmStateOf(f) != kIconicState; },
              60000);
    ASSERT_TRUE(windowManagerCaughtUp());
    ASSERT_TRUE(windowManagerCaughtUp());
    EXPECT_EQ(wmStateOf(f), kIconicState) << "came back by itself: " << state(f);
    EXPECT_FALSE(viewable(f)) << state(f);
    EXPECT_EQ(f.formWindowState(), FormWindowState::Minimized);
    unloadAll({&f});
}

// A window shown again while it has the keyboard (an opening shows its screen as
// its data arrive and once more as it ends) asks for nothing: the user's minimise
// that the window manager has not yet acted on stays, where a new request reaching
// it after the minimise brought the window back. But where the program has just
// asked the keyboard for another window, the one shown last still ends with it.
TEST(WindowMapUnderAWindowManager, AWindowShownAgainWithTheKeyboardAsksOnlyWhereAnotherWasAskedFor)
{
    frmPlain f(QStringLiteral("frmShownAgain"), 5000, 3500);
    f.setRootWindow(true);
    frmPlain other(QStringLiteral("frmAskedBefore"), 4000, 3000);
    other.setRootWindow(true);
    other.showForm();
    ASSERT_TRUE(comesUpNormal(other));
    for (const bool minimisedMeanwhile : {true, false}) {
        SCOPED_TRACE(minimisedMeanwhile ? "minimised by the user just before"
                                        : "the keyboard asked for another window just before");
        f.showForm();
        ASSERT_TRUE(comesUpNormal(f));
        ASSERT_TRUE(pumpUntil([&] { return f.isActiveWindow() && activeWindow() == nativeOf(f); }, 60000));
        ASSERT_TRUE(windowManagerCaughtUp());
        // Both on the same connection, with no event read between: the window
        // manager gets the minimise (or the other window's request) first.
        if (minimisedMeanwhile)
            iconifyAsTheUserDoes(f);
        else
            other.showForm();
        f.showForm();
        if (minimisedMeanwhile) {
            ASSERT_TRUE(pumpUntil([&] { return wmStateOf(f) == kIconicState; }, 60000)) << state(f);
            ASSERT_TRUE(windowManagerCaughtUp());
            ASSERT_TRUE(windowManagerCaughtUp());
            EXPECT_EQ(wmStateOf(f), kIconicState) << "came back: " << state(f);
            EXPECT_FALSE(viewable(f)) << state(f);
            f.setFormWindowState(FormWindowState::Normal);
            ASSERT_TRUE(comesUpNormal(f));
        } else {
            ASSERT_TRUE(windowManagerCaughtUp());
            ASSERT_TRUE(windowManagerCaughtUp());
            EXPECT_EQ(activeWindow(), nativeOf(f)) << "the window shown last lost the keyboard to the one before";
            EXPECT_TRUE(pumpUntil([&] { return f.isActiveWindow(); }, 60000));
        }
    }
    unloadAll({&f, &other});
}

namespace {

// The wait dialog: it reports on the work of the screen that opened it.
class frmWaitLike : public frmPlain {
public:
    using frmPlain::frmPlain;
    void beWaitDialog() { setWaitDialog(true); }
};

// Shown as a command of `from` shows the wait dialog: owned by `from`, kept on top
// as it loads.
void openWaitFrom(Form& from, Form& wait)
{
    const HandlerScope running(&from);
    wait.load();
    changeWindowFlags(&wait, wait.windowFlags() | Qt::WindowStaysOnTopHint);
    wait.showForm();
}

// Minimised by the window manager: off the screen, iconified, and so by its own word.
bool minimisedThere(QWidget& w)
{
    return gone(w) && hidden(w);
}

} // namespace

// The user minimises the wait dialog as soon as it appears (its title bar's button,
// or a pager's request), and the window manager reads that before the program has
// read the dialog mapped: the window manager is held still from before the dialog
// shows until the minimise is asked, so the map and the minimise reach it together.
// The minimise stands, whether the screen the dialog reports on stays shown or hides
// as the step's work begins, until the user brings the dialog back from the taskbar
// (it comes back with the keyboard), or the step ends: the next screen then comes up
// with the keyboard, and the dialog's next showing is a normal one. The program's
// own request for the keyboard for the dialog it showed went out as it read the map,
// after the minimise, and the window manager brought the dialog back.
TEST(WindowMapUnderAWindowManager, AWindowMinimisedAsItAppearsStaysMinimised)
{
    const pid_t wm = held::windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    struct Case {
        const char* name;
        bool byAPager;     // _NET_WM_STATE_HIDDEN asked, else the ICCCM's iconify
        bool screenHides;  // the screen hides as the work begins
        bool broughtBack;  // by the user; else the step ends with the dialog minimised
    };
    const Case cases[] = {
        {"its button, the screen left shown, brought back", false, false, true},
        {"its button, the screen hidden, brought back", false, true, true},
        {"its button, the screen hidden, the step ended", false, true, false},
        {"a pager, the screen hidden, brought back", true, true, true},
        {"a pager, the screen hidden, the step ended", true, true, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain screen(QStringLiteral("frmSosuAM%1").arg(k), 7000, 5500);
        screen.setWizardScreen(true);
        frmPlain next(QStringLiteral("frmKosuAM%1").arg(k), 7500, 5500);
        next.setWizardScreen(true);
        frmWaitLike wait(QStringLiteral("frmWaitAM%1").arg(k), 4000, 1500);
        wait.beWaitDialog();
        const auto states = [&] { return "dialog " + state(wait) + "; screen " + state(screen); };

        screen.showForm();
        ASSERT_TRUE(comesUpNormal(screen));
        // Shown once before (as the program's wait dialog is at its start): the
        // window manager has told its frame, which a first showing asks it for.
        openWaitFrom(screen, wait);
        ASSERT_TRUE(comesUpNormal(wait));
        wait.unload();
        ASSERT_TRUE(programCaughtUp());
        ASSERT_TRUE(pumpUntil([&] { return wmStateOf(wait) == kNoState; }, 60000)) << states();

        {
            held::HeldWindowManager stopped(wm);
            ASSERT_TRUE(stopped.hold()) << "the window manager could not be stopped";
            openWaitFrom(screen, wait);
            if (c.screenHides)
                screen.hideForm();
            xcb_flush(xConnection());
            // Asked after what the program asked: the window manager maps the
            // dialog, then minimises it.
            if (c.byAPager)
                addStateAsTheUserAsks(wait, "_NET_WM_STATE_HIDDEN");
            else
                iconifyAsTheUserDoes(wait);
        }
        ASSERT_TRUE(programCaughtUp());
        EXPECT_TRUE(minimisedThere(wait)) << "not minimised, or back: " << states();
        EXPECT_TRUE(stays([&] { return minimisedThere(wait) && wait.isVisible(); }))
            << "came back by itself: " << states();

        if (c.broughtBack) {
            activateAsAClickDoes(wait);
            EXPECT_TRUE(pumpUntil(
                [&] { return back(wait) && !hidden(wait) && activeWindow() == nativeOf(wait); }, 60000))
                << "not back with the keyboard: " << states();
            EXPECT_TRUE(stays([&] { return back(wait) && activeWindow() == nativeOf(wait); }))
                << "went again: " << states();
            wait.unload();
            if (!c.screenHides) {
                EXPECT_TRUE(comesUpNormal(screen));
            }
            unloadAll({&next, &screen});
            continue;
        }
        // The step ends on the next screen, the dialog going as that one opens.
        next.showForm();
        wait.unload();
        screen.unload();
        EXPECT_TRUE(comesUpNormal(next));
        EXPECT_TRUE(stays([&] { return shownNormal(next) && activeWindow() == nativeOf(next); }))
            << "the next screen without the keyboard: " << states() << "; next " << state(next);
        // The next step's dialog.
        openWaitFrom(next, wait);
        EXPECT_TRUE(comesUpNormal(wait)) << states();
        unloadAll({&wait, &next});
    }
}

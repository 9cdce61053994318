// The wait dialog beside the memo, under a real window manager: both are kept on
// top and both belong to the screen the wait dialog reports on, which it greys. A
// click on the memo brings the memo over the dialog (the memo is not greyed: the user
// may work in it meanwhile); a click on the greyed screen then brings the dialog
// back above the memo with the keyboard, as a click on a window a modal box blocks
// brings the box back, whichever window the user last worked in. Part of the
// window-manager probe (see wm_place_test.cpp).
#include "platform/form.h"
#include "platform/handlerscope.h"
#include "platform/nativewindow.h"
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

// Where the window stands in the window manager's stacking of the windows it
// manages (_NET_CLIENT_LIST_STACKING), bottom first; -1: not there.
int stackedByTheWindowManager(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, rootWindow(), atomNamed("_NET_CLIENT_LIST_STACKING"),
                                                XCB_ATOM_WINDOW, 0, 4096),
                               nullptr),
        &std::free);
    if (!p || p->format != 32)
        return -1;
    const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
    const int n = xcb_get_property_value_length(p.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (v[i] == nativeOf(w))
            return i;
    return -1;
}

bool shown(QWidget& w)
{
    return viewable(w) && onScreen(w).framed();
}

// The wait dialog: it reports on the work of the window that opened it.
class frmWaitLike : public frmPlain {
public:
    using frmPlain::frmPlain;
    void beWaitDialog() { setWaitDialog(true); }
};

// Shows `f` kept on top as a command of `from` does: `from` owns it. Kept on top
// as it loads, as the memo and the wait dialog are.
void openOnTopFrom(Form& from, Form& f)
{
    const HandlerScope running(&from);
    f.load();
    changeWindowFlags(&f, f.windowFlags() | Qt::WindowStaysOnTopHint);
    f.showForm();
}

// A point of `in` that lies in none of `outside`, away from the edges, in its lower
// part (the client area); a null point when there is none.
QPoint pointOf(const QRect& in, const std::vector<QRect>& outside)
{
    for (int y = in.bottom() - 12; y > in.top() + in.height() / 3; y -= 8)
        for (int x = in.left() + 12; x < in.right() - 12; x += 8) {
            bool free = true;
            for (const QRect& r : outside)
                free = free && !r.adjusted(-4, -4, 4, 4).contains(QPoint(x, y));
            if (free)
                return QPoint(x, y);
        }
    return QPoint();
}

// The window the X server gives the keys to.
xcb_window_t inputFocus()
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return r ? r->focus : xcb_window_t(XCB_WINDOW_NONE);
}

std::string states(const std::vector<QWidget*>& ws)
{
    std::string out;
    for (QWidget* w : ws)
        out += w->objectName().toStdString() + (viewable(*w) ? " viewable" : " not viewable") + " at " +
               std::to_string(stackedByTheWindowManager(*w)) + " drawn at " + std::to_string(stackedAt(*w)) +
               (keptAbove(*w) ? " above" : "") +
               (w->isEnabled() ? "" : " greyed") + (activeWindow() == nativeOf(*w) ? " active" : "") +
               (inputFocus() == nativeOf(*w) ? " keys" : "") + "; ";
    return out;
}

} // namespace

// The memo opened before the work began, or once it had begun (a command of the
// screen opened it while the dialog was up): the screen then counts the memo among
// the windows greying it, worked in after the dialog, and the rule for a greyed
// screen alone would hand the keyboard to the memo at that click.
TEST(ModalFrontUnderAWindowManager, AClickOnTheScreenTheWaitDialogGreysBringsItBackAboveTheMemo)
{
    struct Case {
        const char* name;
        bool memoOpenedDuringTheWork;
    };
    const Case cases[] = {
        {"the memo opened before the work began", false},
        {"the memo opened once the work had begun", true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain screen(QStringLiteral("frmSosuMF%1").arg(k), 7000, 5500);
        screen.setRootWindow(true);
        frmPlain memo(QStringLiteral("frmMemoMF%1").arg(k), 6000, 3000);
        frmWaitLike wait(QStringLiteral("frmWaitMF%1").arg(k), 4000, 1500);
        wait.beWaitDialog();
        const std::vector<QWidget*> all{&screen, &memo, &wait};

        screen.showForm();
        ASSERT_TRUE(pumpUntil([&] { return shown(screen); }, 60000));
        if (!c.memoOpenedDuringTheWork) {
            openOnTopFrom(screen, memo);
            ASSERT_TRUE(pumpUntil([&] { return shown(memo) && keptAbove(memo); }, 60000)) << states(all);
        }
        // The long work starts: the dialog shows, kept on top, and the screen greys.
        openOnTopFrom(screen, wait);
        screen.setEnabled(false);
        // Shown, it has the keyboard.
        ASSERT_TRUE(
            pumpUntil([&] { return shown(wait) && keptAbove(wait) && activeWindow() == nativeOf(wait); }, 60000))
            << states(all);
        if (c.memoOpenedDuringTheWork) {
            openOnTopFrom(screen, memo);
            ASSERT_TRUE(pumpUntil([&] { return shown(memo) && keptAbove(memo); }, 60000)) << states(all);
        }
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";

        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // The user works in the memo: it comes over the dialog.
            const QPoint inMemo = pointOf(onScreen(memo).frame, {onScreen(wait).frame});
            ASSERT_FALSE(inMemo.isNull()) << states(all);
            ASSERT_TRUE(clickAt(inMemo)) << "needs xdotool (scripts/setup installs it)";
            ASSERT_TRUE(pumpUntil([&] { return activeWindow() == nativeOf(memo); }, 60000)) << states(all);
            ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
            // Then clicks the greyed screen where neither covers it.
            const QPoint inScreen = pointOf(onScreen(screen).frame, {onScreen(memo).frame, onScreen(wait).frame});
            ASSERT_FALSE(inScreen.isNull()) << states(all);
            ASSERT_TRUE(clickAt(inScreen));
            const auto waitInFront = [&] {
                return activeWindow() == nativeOf(wait) &&
                       stackedByTheWindowManager(wait) > stackedByTheWindowManager(memo) &&
                       stackedAt(wait) > stackedAt(memo);
            };
            EXPECT_TRUE(pumpUntil(waitInFront, 60000))
                << "the wait dialog is not back above the memo with the keyboard: " << states(all);
            // Whatever else the program does about the click (a greyed screen hands the
            // keyboard on once the window manager has acted on the press) leaves it so.
            ASSERT_TRUE(programCaughtUp() && caughtUpBothWays()) << "the window manager never answered";
            EXPECT_TRUE(waitInFront()) << "the wait dialog did not stay in front: " << states(all);
        }

        screen.setEnabled(true);
        unloadAll({&wait, &memo, &screen});
    }
}

// The same click on the greyed screen with the window manager slower than the
// program's wait for it to act on the press (stopped meanwhile), the memo opened once
// the work had begun and worked in since: the program goes on with the keyboard on
// the greyed screen and its request to bring the wait dialog forward unread. The
// screen counts the memo among the windows greying it, but the keyboard is not
// handed on to the memo: the wait dialog comes forward once the window manager reads
// that request, and the memo given the keyboard and raised meanwhile stood over it.
TEST(ModalFrontUnderAWindowManager, AClickOnTheScreenTheWaitDialogGreysGivesTheMemoNothingWhileTheWindowManagerIsSlow)
{
    const pid_t wm = held::windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    frmPlain screen(QStringLiteral("frmSosuMS"), 7000, 5500);
    screen.setRootWindow(true);
    frmPlain memo(QStringLiteral("frmMemoMS"), 6000, 3000);
    frmWaitLike wait(QStringLiteral("frmWaitMS"), 4000, 1500);
    wait.beWaitDialog();
    const std::vector<QWidget*> all{&screen, &memo, &wait};

    screen.showForm();
    ASSERT_TRUE(pumpUntil([&] { return shown(screen); }, 60000));
    // The long work starts: the dialog shows, kept on top, and the screen greys; the
    // memo opens from the screen meanwhile.
    openOnTopFrom(screen, wait);
    screen.setEnabled(false);
    ASSERT_TRUE(pumpUntil([&] { return shown(wait) && keptAbove(wait) && activeWindow() == nativeOf(wait); }, 60000))
        << states(all);
    openOnTopFrom(screen, memo);
    ASSERT_TRUE(pumpUntil([&] { return shown(memo) && keptAbove(memo); }, 60000)) << states(all);
    // The user works in the memo.
    ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
    const QPoint inMemo = pointOf(onScreen(memo).frame, {onScreen(wait).frame});
    ASSERT_FALSE(inMemo.isNull()) << states(all);
    ASSERT_TRUE(clickAt(inMemo)) << "needs xdotool (scripts/setup installs it)";
    ASSERT_TRUE(pumpUntil(
        [&] { return activeWindow() == nativeOf(memo) && QGuiApplication::focusWindow() == memo.windowHandle(); },
        60000))
        << states(all);
    ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";

    {
        held::HeldWindowManager stopped(wm);
        ASSERT_TRUE(stopped.hold()) << "the window manager could not be stopped";
        // The press on the greyed screen, as far as the window manager gets with it:
        // the screen has the keyboard.
        xcb_set_input_focus(xConnection(), XCB_INPUT_FOCUS_PARENT, nativeOf(screen), XCB_CURRENT_TIME);
        xcb_flush(xConnection());
        ASSERT_TRUE(pumpUntil([&] { return QGuiApplication::focusWindow() == screen.windowHandle(); }, 60000))
            << "the program never heard that the screen has the keyboard: " << states(all);
        // The program's wait for the window manager runs out, unanswered.
        ASSERT_TRUE(programsWaitsEnded()) << states(all);
        QApplication::processEvents();
        EXPECT_NE(inputFocus(), nativeOf(memo)) << "the keyboard was handed on to the memo: " << states(all);
    }

    const auto waitInFront = [&] {
        return activeWindow() == nativeOf(wait) && inputFocus() == nativeOf(wait) &&
               stackedByTheWindowManager(wait) > stackedByTheWindowManager(memo) &&
               stackedAt(wait) > stackedAt(memo);
    };
    EXPECT_TRUE(pumpUntil(waitInFront, 60000))
        << "the wait dialog is not above the memo with the keyboard: " << states(all);
    ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
    EXPECT_TRUE(waitInFront()) << "the wait dialog did not stay in front: " << states(all);

    screen.setEnabled(true);
    unloadAll({&wait, &memo, &screen});
}

// What the platform's way to the X server asks of it more than once: a reading
// repeated asks only what may have changed since (the properties), never the
// names it knows already or a frame the window still has; and what it keeps
// follows the window manager's reframing. Run with the rest of the probe under
// openbox and under icewm (see wm_place_test.cpp).
#include "platform/form.h"
#include "platform/nativestate.h"
#include "platform/nativewindow.h"
#include "platform/nativex11.h"
#include "probe_x.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <functional>

using namespace hk;
using namespace hk::probe;

namespace {

// The requests `act` sends on the program's connection, read off the sequence
// numbers of two requests of the probe's own around it.
int requestsOf(const std::function<void()>& act)
{
    xcb_connection_t* c = xConnection();
    const unsigned before = xcb_get_input_focus(c).sequence;
    act();
    const xcb_get_input_focus_cookie_t after = xcb_get_input_focus(c);
    std::free(xcb_get_input_focus_reply(c, after, nullptr));
    return int(after.sequence - before) - 1;
}

} // namespace

// Read once, each reading's names are known: read again, only the properties
// themselves are asked for, however often the window manager's notices call for
// a reading.
TEST(WindowStateUnderAWindowManager, AStateReadAgainAsksOnlyForTheProperties)
{
    frmPlain f(QStringLiteral("frmAsked"), 4000, 3000);
    f.setRootWindow(true);
    f.showForm();
    ASSERT_TRUE(pumpUntil([&] { return viewable(f) && onScreen(f).framed(); }, 60000));
    QWindow* w = f.windowHandle();
    xcb_connection_t* c = nativex11::connection();
    struct Case {
        const char* name;
        std::function<void()> read;
        int properties; // the properties the reading needs
    };
    const Case cases[] = {
        // _NET_SUPPORTED on the root, then _NET_WM_STATE on the window (WM_STATE where
        // the window manager tells no HIDDEN).
        {"minimised", [&] { (void)minimised(&f); }, 2},
        {"kept above", [&] { (void)keptAbove(w); }, 1},
        {"rolled up", [&] { (void)rolledUp(w); }, 1},
        {"supported", [&] { (void)nativex11::windowManagerSupports(c, "_NET_WM_STATE_HIDDEN"); }, 1},
        {"frame told", [&] { (void)nativex11::frameExtents(c, nativeOf(f)); }, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.read();
        EXPECT_EQ(requestsOf(k.read), k.properties);
    }
    f.unload();
}

// The frame the platform knows of a window is the one the X server draws it in,
// as the window manager frames it, lets it go as it is hidden, and frames it anew
// as it is shown again; asked again while it keeps it, the server is asked
// nothing.
TEST(WindowStackUnderAWindowManager, TheFrameKnownOfAWindowFollowsItsReframing)
{
    frmPlain f(QStringLiteral("frmReframed"), 4000, 3000);
    f.setRootWindow(true);
    xcb_connection_t* c = nativex11::connection();
    const std::function<xcb_window_t()> known = [&] { return nativex11::frameOf(c, nativeOf(f)); };
    xcb_window_t first = XCB_WINDOW_NONE;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "shown" : "shown again");
        f.showForm();
        ASSERT_TRUE(pumpUntil([&] { return viewable(f) && onScreen(f).framed(); }, 60000));
        ASSERT_TRUE(pumpUntil([&] { return known() == frameOf(f); }, 60000))
            << "known " << known() << ", drawn in " << frameOf(f);
        EXPECT_NE(known(), nativeOf(f));
        EXPECT_EQ(requestsOf([&] { (void)known(); }), 0);
        if (round == 0)
            first = known();
        else
            EXPECT_NE(known(), first) << "the frame of the first showing";
        f.hideForm();
        ASSERT_TRUE(pumpUntil([&] { return !viewable(f) && frameOf(f) == nativeOf(f); }, 60000));
        ASSERT_TRUE(pumpUntil([&] { return known() == nativeOf(f); }, 60000)) << "known " << known();
    }
    f.unload();
}

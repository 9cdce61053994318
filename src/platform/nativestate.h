#pragma once
// A window's state as the window system keeps it (WM_STATE, WM_HINTS on X11), made
// ready right before the window is mapped or unmapped.
//
// Qt maps a window the program hid and shows again at once, without waiting for
// the window manager to let go of it, and unmaps a window it has just asked to map
// before the window manager has taken it. A window manager that handles the
// requests as they come (icewm) leaves the window shown again off the screen, or
// the window hidden again on it, while the program counts it the other way. And Qt
// writes "starts minimised" into a window's hints when the program minimises it,
// but not back when the window manager restores it: mapped again later, the window
// comes up minimised under a window manager that heeds the hint (icewm again).

class QWindow;

namespace hk {

// `window` is about to be mapped, not minimised: waits until the window manager
// has let go of it, if it still holds it from before it was hidden (a while at
// most, should the window manager never answer), and tells the window system the
// window starts as a normal window. Nothing happens on a platform without these
// properties (or without the X client library at build time).
void readyForMapping(QWindow* window);

// `window` is about to be unmapped: waits until the window manager has taken it, if
// it is still to map it at the program's request (a while at most).
void readyForUnmapping(QWindow* window);

// The window manager holds `window` minimised (WM_STATE Iconic), whether or not the
// toolkit has heard of it yet. False on a platform without these properties.
bool heldMinimised(QWindow* window);

} // namespace hk

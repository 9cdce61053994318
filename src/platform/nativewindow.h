#pragma once
// What the forms tell the window system of a window directly, where Qt would
// tell it only as it shows the window, or only by hiding the window and showing
// it again.
//
// The owner (WM_TRANSIENT_FOR on X11): Qt hands a window's transient parent to the
// window system only as it shows the window. A window on the screen whose owner
// the forms change keeps its old owner there, and where the change broke a ring of
// two windows owning each other, the window manager would be left with that ring.
//
// The flags (kept on top, the close box, dialog or plain window): QWidget hides a
// window whose flags it changes (QWidget::setWindowFlags), and shown again the
// window is mapped anew, wherever the window manager puts a window it maps and
// stacked above what it owns. It keeps its X window but after one change: Qt (6.4,
// X11) gives a window whose kept-on-top flag changed a new X window at its next
// showing, and the windows that name the old one as their owner name a window
// that is gone.

#include <Qt>

class QWidget;
class QWindow;

namespace hk {

// `window` is on the screen; `owner` is its new owner, null for none. Nothing
// happens on a platform without such a property (or without the X client library
// at build time).
void tellWindowSystemOwner(QWindow* window, QWindow* owner);

// Gives the top-level `window` the flags `flags`, shown or hidden, on the native
// window it has (made now if it has none): the same X window stays on the screen
// where it stands, stacked as it is, and keeps its owner and the windows it owns,
// now and at every later showing. The window manager is told of the change: kept
// on top through its state (_NET_WM_STATE), told from here and put back as the
// window is shown again, the rest through Qt (the decoration hints, the type).
// Put on top on the screen, the window has the shown windows it owns put back
// over it (a window manager puts it over those kept on top themselves), without
// their asking for attention.
void changeWindowFlags(QWidget* window, Qt::WindowFlags flags);

// The window manager keeps `window` above the windows not kept on top
// (_NET_WM_STATE_ABOVE), whoever asked it: the program, or the user through the
// window manager's menu or a pager. False on a platform without such a state.
bool keptAbove(QWindow* window);

// Asks the window manager to keep `window` (shown) above the windows not kept on top,
// as changeWindowFlags does, without the widget's own flag: for a window that stands
// in that layer only for a while (a box over a window kept on top that came back).
void askToKeepAbove(QWindow* window);

// The window manager keeps `window` rolled up to its title bar (EWMH
// _NET_WM_STATE_SHADED): its client area is off the screen, and icewm gives it the
// keyboard only once it is unrolled. False on a platform without such a state.
bool rolledUp(QWindow* window);

// Asks the window manager to unroll `window` when it keeps it rolled up; true when
// it asked.
bool unroll(QWindow* window);

// The X server has `window` on the screen now (viewable: mapped, and its frame too),
// whatever the toolkit has heard so far: a window manager that unmaps a window it
// rolls up (icewm) says it is unrolled before it maps it again. Off X11, the
// toolkit's reading.
bool viewableNow(QWindow* window);

// The X server sends the keys to `window` now (its input focus), whatever the toolkit
// has heard so far. Off X11, the toolkit's window with the keyboard.
bool holdsTheKeyboard(QWindow* window);

} // namespace hk

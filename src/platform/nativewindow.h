#pragma once
// What the forms tell the window system of a window directly, where Qt would
// tell it only as it shows the window, or only by making the window anew.
//
// The owner (WM_TRANSIENT_FOR on X11): Qt hands a window's transient parent to the
// window system only as it shows the window. A window on the screen whose owner
// the forms change keeps its old owner there, and where the change broke a ring of
// two windows owning each other, the window manager would be left with that ring.
//
// The flags (kept on top, the close box, dialog or plain window): QWidget gives a
// window whose flags change a new native window, hidden, which the window manager
// takes for a window it has never seen: the windows that name the old one as their
// owner name a window that is gone, and the new one is mapped wherever the window
// manager puts it, stacked above what it owned. Qt itself does the same at the
// window's next mapping after its kept-on-top flag changed (6.4, X11).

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
// Put on top on the screen, the window has the shown windows it owns raised again
// over it: a window manager puts it over those kept on top themselves.
void changeWindowFlags(QWidget* window, Qt::WindowFlags flags);

} // namespace hk

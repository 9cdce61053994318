#pragma once
// The owner of a window as the window system keeps it (WM_TRANSIENT_FOR on X11).
//
// Qt hands a window's transient parent to the window system only as it shows the
// window. A window on the screen whose owner the forms change keeps its old owner
// there, and where the change broke a ring of two windows owning each other, the
// window manager would be left with that ring. This tells it at once.

class QWindow;

namespace hk {

// `window` is on the screen; `owner` is its new owner, null for none. Nothing
// happens on a platform without such a property (or without the X client library
// at build time).
void tellWindowSystemOwner(QWindow* window, QWindow* owner);

} // namespace hk

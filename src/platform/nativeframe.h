#pragma once
// The frame a window manager will put round a window, asked of it before the
// window is mapped.
//
// An X11 window manager frames a window only some time after the program maps it,
// later the busier the machine, and the program hears of the frame later still. A
// window placed for a frame it does not know yet stands off by that frame, or moves
// once the frame comes; hidden again before that (the start-up hides the main
// window for its notice at once), it carries the wrong place along. Asked before
// mapping (EWMH _NET_REQUEST_FRAME_EXTENTS), the window manager says which frame it
// will give the window, and the window is placed for it from the start.

#include <QMargins>

#include <optional>

class QWindow;

namespace hk {

// The frame (left, top, right, bottom, in pixels) the window manager says it will
// put round `window`, which is made and not mapped, with the flags it will be
// mapped with. Waits for the answer, a while at most should the window manager be
// too busy to give it; none when it does not answer in that time, does not offer
// the request, or on a platform without it (or without the X client library at
// build time).
QMargins frameBeforeMapping(QWindow* window);

// What the window manager itself says of the frame round `window` (EWMH
// _NET_FRAME_EXTENTS on it): none where it says nothing of frames (it does not
// offer the property, or another platform), and no margins while it has not put it
// on the window yet. The toolkit, not told yet, reckons a frame from where the
// window stands inside its parent, and a frame still being built (the window not
// yet moved in from its corner) comes out with nothing above or left of it.
std::optional<QMargins> frameTold(const QWindow* window);

} // namespace hk

#include "platform/nativeframe.h"

#include "platform/nativex11.h"

#include <QWindow>

#if HK_PLATFORM_XCB
#include <vector>
#endif

namespace hk {

#if HK_PLATFORM_XCB

namespace {

// A window manager busy with other windows may take a while to tell the stand-in's
// frame; one that never answers must not hold the program for long.
constexpr int kFrameExtentsWaitMs = 2000;

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom) as margins; none when
// it has none.
bool readExtents(xcb_connection_t* c, xcb_window_t w, QMargins& out)
{
    const std::vector<uint32_t> v = nativex11::frameExtents(c, w);
    if (v.size() < 4)
        return false;
    out = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    return true;
}

} // namespace

QMargins frameBeforeMapping(QWindow* window)
{
    if (!window || !window->handle() || window->isVisible() || !nativex11::connection())
        return QMargins();
    const auto w = xcb_window_t(window->winId());
    xcb_connection_t* c = nativex11::secondConnection(w);
    if (!c)
        return QMargins();
    const xcb_atom_t extents = nativex11::atom(c, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE || !nativex11::windowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS"))
        return QMargins();
    // What the application's own connection has asked of the window so far (its
    // type, its decorations) is done before the question is asked on this one.
    nativex11::sync(nativex11::connection());
    // Asked for a stand-in carrying what decides the frame (the window's type, its
    // decorations, its size hints, its owner), not for the window itself: a window
    // manager may tell the window it asks about where that would stand (openbox
    // does, at its frame's corner), and a window being placed must hear nothing of
    // the kind.
    const xcb_window_t stand = nativex11::makeStandIn(
        c, w, {"_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "WM_NORMAL_HINTS", "WM_TRANSIENT_FOR"});
    if (stand == XCB_WINDOW_NONE)
        return QMargins();
    nativex11::requestFrameExtents(c, stand);
    xcb_flush(c);

    QMargins frame;
    const bool answered = nativex11::readEventsUntil(c, kFrameExtentsWaitMs, [&](const xcb_generic_event_t& e) {
        if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
        return p.window == stand && p.atom == extents && p.state == XCB_PROPERTY_NEW_VALUE &&
               readExtents(c, stand, frame);
    });
    nativex11::dropStandIn(c, stand);
    // A frame is never smaller than nothing.
    if (!answered || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return QMargins();
    return frame;
}

std::optional<QMargins> frameTold(const QWindow* window)
{
    xcb_connection_t* c = nativex11::connection();
    if (!window || !window->handle() || !c)
        return std::nullopt;
    if (!nativex11::windowManagerSupports(c, "_NET_FRAME_EXTENTS"))
        return std::nullopt;
    QMargins frame;
    if (!readExtents(c, xcb_window_t(window->winId()), frame) || frame.left() < 0 || frame.top() < 0 ||
        frame.right() < 0 || frame.bottom() < 0)
        return QMargins();
    return frame;
}

#else

QMargins frameBeforeMapping(QWindow*) { return QMargins(); }
std::optional<QMargins> frameTold(const QWindow*) { return std::nullopt; }

#endif

} // namespace hk

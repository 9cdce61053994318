#include "platform/nativeframe.h"

#include "platform/nativex11.h"

#include <QWindow>

#if HK_PLATFORM_XCB
#include <cstdlib>
#include <memory>
#include <vector>
#endif

namespace hk {

#if HK_PLATFORM_XCB

namespace {

// A window manager busy with other windows may take a while; one that never
// answers must not hold the program for long.
constexpr int kFrameExtentsWaitMs = 2000;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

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
    const xcb_window_t root = nativex11::root(c);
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
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
    if (!g)
        return QMargins();
    const xcb_window_t stand = xcb_generate_id(c);
    const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, stand, root, -g->width - 100, -g->height - 100, g->width, g->height,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &watch);
    for (const char* name : {"_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "WM_NORMAL_HINTS", "WM_TRANSIENT_FOR"}) {
        const xcb_atom_t a = nativex11::atom(c, name);
        if (a == XCB_ATOM_NONE)
            continue;
        Reply<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr),
            &std::free);
        if (p && p->type != XCB_ATOM_NONE && p->format != 0)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, stand, a, p->type, p->format,
                                uint32_t(xcb_get_property_value_length(p.get()) / (p->format / 8)),
                                xcb_get_property_value(p.get()));
    }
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
    xcb_destroy_window(c, stand);
    xcb_flush(c);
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

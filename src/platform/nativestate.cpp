#include "platform/nativestate.h"

#include "platform/nativex11.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#if HK_PLATFORM_XCB
#include <algorithm>
#include <cstdlib>
#include <cstring>
#endif

namespace hk {

#if HK_PLATFORM_XCB

namespace {

// The ICCCM's values.
constexpr quint32 kWithdrawnState = 0;
constexpr quint32 kNormalState = 1;
constexpr quint32 kIconicState = 3;
constexpr quint32 kStateHint = 1u << 1;
constexpr int kHintsWords = 9; // flags, input, initial_state, icon pixmap/window/x/y/mask, group

// A window manager busy with other windows may take a while; one that never
// answers must not hold the program for long.
constexpr int kLetGoWaitMs = 2000;

// The window's WM_STATE as the window manager last set it; none when it has set
// none (or deleted it on letting go).
constexpr quint32 kNoState = 0xffffffff;
quint32 wmStateOf(xcb_connection_t* c, xcb_window_t w, xcb_atom_t wmState)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmState, wmState, 0, 1), nullptr);
    const quint32 state = r && r->type == wmState && xcb_get_property_value_length(r) >= 4
                              ? *static_cast<const quint32*>(xcb_get_property_value(r))
                              : kNoState;
    std::free(r);
    return state;
}

// The window manager still manages the window: its WM_STATE is there and is not
// Withdrawn (a window manager deletes it, or sets it so, once it lets go).
bool stillHeld(xcb_connection_t* c, xcb_window_t w, xcb_atom_t wmState)
{
    const quint32 state = wmStateOf(c, w, wmState);
    return state != kNoState && state != kWithdrawnState;
}

xcb_atom_t wmStateAtom(xcb_connection_t* c)
{
    static const xcb_atom_t a = nativex11::atom(c, "WM_STATE");
    return a;
}

template <class Done>
void waitForTheWindowManager(const Done& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kLetGoWaitMs)
        QThread::msleep(2);
}

bool mapped(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool on = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(a);
    return on;
}

void startNormal(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kHintsWords), nullptr);
    quint32 hints[kHintsWords] = {};
    if (r && r->type == XCB_ATOM_WM_HINTS)
        std::memcpy(hints, xcb_get_property_value(r),
                    std::min<size_t>(sizeof hints, size_t(std::max(0, xcb_get_property_value_length(r)))));
    std::free(r);
    if ((hints[0] & kStateHint) && hints[2] == kNormalState)
        return;
    hints[0] |= kStateHint;
    hints[2] = kNormalState;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kHintsWords, hints);
}

} // namespace

void readyForMapping(QWindow* window)
{
    xcb_connection_t* c = nativex11::connection();
    if (!c || !window || !window->handle() || (window->windowStates() & Qt::WindowMinimized))
        return;
    const auto w = xcb_window_t(window->winId());
    // Hidden, but the window manager still frames it: it has yet to read the unmap.
    if (const xcb_atom_t wmState = wmStateAtom(c); wmState != XCB_ATOM_NONE && !mapped(c, w))
        waitForTheWindowManager([&] { return !stillHeld(c, w, wmState); });
    startNormal(c, w);
    xcb_flush(c);
}

void readyForUnmapping(QWindow* window)
{
    xcb_connection_t* c = nativex11::connection();
    if (!c || !window || !window->handle())
        return;
    const auto w = xcb_window_t(window->winId());
    // Asked to be mapped, but neither mapped nor held minimised yet: the window
    // manager has yet to read the map request (without one, the server maps it at
    // once).
    if (const xcb_atom_t wmState = wmStateAtom(c); wmState != XCB_ATOM_NONE)
        waitForTheWindowManager([&] { return mapped(c, w) || stillHeld(c, w, wmState); });
}

bool heldMinimised(QWindow* window)
{
    xcb_connection_t* c = nativex11::connection();
    if (!c || !window || !window->handle())
        return false;
    const xcb_atom_t wmState = wmStateAtom(c);
    if (wmState == XCB_ATOM_NONE)
        return false;
    return wmStateOf(c, xcb_window_t(window->winId()), wmState) == kIconicState;
}

#else

void readyForMapping(QWindow*) {}
void readyForUnmapping(QWindow*) {}
bool heldMinimised(QWindow*) { return false; }

#endif

} // namespace hk

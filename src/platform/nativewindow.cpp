#include "platform/nativewindow.h"

#include "platform/nativex11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

#if HK_PLATFORM_XCB
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#endif

namespace hk {

namespace {

#if HK_PLATFORM_XCB
// The windows on the screen (shown, not minimised) that `owner` owns, at any depth,
// bottom to top as the window manager stacks them (EWMH _NET_CLIENT_LIST_STACKING;
// one it does not list, first). Owners can be linked round for a moment: each
// window's owners are walked once.
std::vector<QWindow*> shownWindowsOwnedBy(xcb_connection_t* c, QWindow* owner)
{
    std::vector<QWindow*> owned;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w == owner || !w->isVisible() || !w->handle() || (w->windowStates() & Qt::WindowMinimized))
            continue;
        QSet<const QWindow*> seen{w};
        for (const QWindow* o = w->transientParent(); o && !seen.contains(o); o = o->transientParent()) {
            if (o == owner) {
                owned.push_back(w);
                break;
            }
            seen.insert(o);
        }
    }
    if (owned.size() < 2)
        return owned;
    const std::vector<xcb_window_t> stacking = nativex11::stacking(c);
    const auto at = [&](const QWindow* w) {
        const auto i = std::find(stacking.begin(), stacking.end(), xcb_window_t(w->winId()));
        return i == stacking.end() ? -1 : int(i - stacking.begin());
    };
    std::stable_sort(owned.begin(), owned.end(), [&](const QWindow* a, const QWindow* b) { return at(a) < at(b); });
    return owned;
}

#endif

// Tells the window manager whether it keeps `window` above the others (EWMH
// _NET_WM_STATE_ABOVE, with the older name Qt also gives), by a request while the
// window is on the screen. Off the screen, the state is only taken off the window:
// icewm never takes a window off top that was mapped with it in its state, so a
// window kept on top is asked for it again once it is mapped (AboveAsItMaps).
void tellWindowManagerAbove(QWindow* window, bool above)
{
#if HK_PLATFORM_XCB
    xcb_connection_t* c = nativex11::connection();
    if (!c || !window || !window->handle())
        return;
    const auto win = xcb_window_t(window->winId());
    const xcb_atom_t state = nativex11::atom(c, "_NET_WM_STATE");
    const xcb_atom_t names[] = {nativex11::atom(c, "_NET_WM_STATE_ABOVE"),
                                nativex11::atom(c, "_NET_WM_STATE_STAYS_ON_TOP")};
    if (state == XCB_ATOM_NONE)
        return;
    if (window->isVisible()) {
        nativex11::request(c, win, state, above ? 1 : 0 /* add, remove */, names[0], names[1]);
        // A window put on top goes to the top of the kept-on-top layer, over the
        // windows it owns that are kept on top themselves (they stay where they are
        // in that layer): openbox lifts them again only at the next click on the
        // window, and icewm never, since it raises a window that is already first in
        // its layer not at all, not even what it owns. Restacked after the request,
        // bottom first as they stand, each just above the one before, they are
        // above it again at once. Not raised: icewm takes a program's raise of a
        // window without the keyboard for a wish to be looked at, and has its
        // taskbar button ask for attention until the user gives it the keyboard.
        if (above) {
            xcb_window_t sibling = win;
            for (QWindow* owned : shownWindowsOwnedBy(c, window)) {
                const auto id = xcb_window_t(owned->winId());
                nativex11::restack(c, id, sibling, true);
                sibling = id;
            }
        }
        xcb_flush(c);
        return;
    }
    const std::vector<xcb_atom_t> atoms = nativex11::states(c, win);
    std::vector<xcb_atom_t> now;
    for (xcb_atom_t a : atoms)
        if (a != names[0] && a != names[1])
            now.push_back(a);
    if (now == atoms)
        return;
    if (now.empty())
        xcb_delete_property(c, win, state);
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, state, XCB_ATOM_ATOM, 32, uint32_t(now.size()),
                            now.data());
    xcb_flush(c);
#else
    (void)window;
    (void)above;
#endif
}

// A window manager takes its states off a window it no longer manages, or (by the
// rules) should: as the window is shown again, what it may have left is taken off
// before Qt maps the window, and once it is mapped, a window the widget keeps on
// top is asked for it.
class AboveAsItMaps : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const bool before = e->type() == QEvent::Show && !e->spontaneous();
        const bool after = e->type() == QEvent::ShowToParent;
        if ((before || after) && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            QWindow* native = w->isWindow() ? w->windowHandle() : nullptr;
            if (!native || !native->handle())
                return false;
            if (before && !native->isVisible())
                tellWindowManagerAbove(native, false);
            else if (after && native->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                tellWindowManagerAbove(native, true);
        }
        return false;
    }
};

// The window manager keeps the state named `state` (_NET_WM_STATE) on `window`.
bool windowManagerKeeps(QWindow* window, const char* state)
{
#if HK_PLATFORM_XCB
    xcb_connection_t* c = nativex11::connection();
    return c && window && window->handle() && nativex11::hasState(c, xcb_window_t(window->winId()), state);
#else
    (void)window;
    (void)state;
    return false;
#endif
}

QObject* aboveAsItMaps()
{
    static QPointer<AboveAsItMaps> filter;
    if (!filter)
        filter = new AboveAsItMaps(qApp);
    return filter;
}

} // namespace

void tellWindowSystemOwner(QWindow* window, QWindow* owner)
{
#if HK_PLATFORM_XCB
    xcb_connection_t* c = nativex11::connection();
    if (!c || !window || !window->handle())
        return;
    const auto win = xcb_window_t(window->winId());
    if (owner) {
        const auto above = xcb_window_t(owner->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &above);
    } else {
        xcb_delete_property(c, win, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(c);
#else
    (void)window;
    (void)owner;
#endif
}

void changeWindowFlags(QWidget* window, Qt::WindowFlags flags)
{
    if (!window || (window->windowFlags() == flags && window->windowHandle()))
        return;
    constexpr Qt::WindowFlags kOnTop = Qt::WindowStaysOnTopHint;
    if (!window->windowHandle() || !window->windowHandle()->handle()) {
        // Made now, without the kept-on-top flag (see below), and as Qt completes
        // the flags of a window it makes.
        window->setWindowFlags(flags & ~kOnTop);
        window->winId();
        flags = window->windowFlags() | (flags & kOnTop);
    }
    QWindow* native = window->windowHandle();
    // The widget's own record, and the live window's flags, which the platform
    // passes on to the window manager as they change, with no hiding; but for
    // kept on top: Qt (6.4, X11) gives a window whose kept-on-top flag changed a
    // new X window the next time it maps it, so that the window manager takes the
    // window for one it has never seen, and the windows it owns name one that is
    // gone. The live window keeps the state it was made with and the window
    // manager is told here instead.
    window->overrideWindowFlags(flags);
    if (!native)
        return;
    native->setFlags((flags & ~kOnTop) | (native->flags() & kOnTop));
    tellWindowManagerAbove(native, flags.testFlag(Qt::WindowStaysOnTopHint));
    window->installEventFilter(aboveAsItMaps());
}

bool keptAbove(QWindow* window)
{
    return windowManagerKeeps(window, "_NET_WM_STATE_ABOVE");
}

void askToKeepAbove(QWindow* window)
{
    tellWindowManagerAbove(window, true);
}

bool rolledUp(QWindow* window)
{
    return windowManagerKeeps(window, "_NET_WM_STATE_SHADED");
}

bool unroll(QWindow* window)
{
#if HK_PLATFORM_XCB
    if (!rolledUp(window))
        return false;
    xcb_connection_t* c = nativex11::connection();
    constexpr uint32_t kRemove = 0, kFromAProgram = 1;
    nativex11::request(c, xcb_window_t(window->winId()), nativex11::atom(c, "_NET_WM_STATE"), kRemove,
                       nativex11::atom(c, "_NET_WM_STATE_SHADED"), 0, kFromAProgram);
    xcb_flush(c);
    return true;
#else
    (void)window;
    return false;
#endif
}

bool viewableNow(QWindow* window)
{
#if HK_PLATFORM_XCB
    xcb_connection_t* c = nativex11::connection();
    if (!c)
        return window && window->isExposed();
    if (!window || !window->handle())
        return false;
    return nativex11::mapState(c, xcb_window_t(window->winId())) == XCB_MAP_STATE_VIEWABLE;
#else
    return window && window->isExposed();
#endif
}

bool holdsTheKeyboard(QWindow* window)
{
#if HK_PLATFORM_XCB
    xcb_connection_t* c = nativex11::connection();
    if (!c)
        return window && QGuiApplication::focusWindow() == window;
    if (!window || !window->handle())
        return false;
    return nativex11::inputFocus(c) == xcb_window_t(window->winId());
#else
    return window && QGuiApplication::focusWindow() == window;
#endif
}

} // namespace hk

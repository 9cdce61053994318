/*
 * Sets or deletes WM_TRANSIENT_FOR over Qt's own xcb connection; without xcb, or when Qt runs on
 * another platform, it does nothing.
 */
#include "platform/nativeowner.h"

#include <QGuiApplication>
#include <QWindow>

#if HK_PLATFORM_XCB
#include <xcb/xcb.h>
#endif

namespace hk {

void tellWindowSystemOwner(QWindow* window, QWindow* owner)
{
#if HK_PLATFORM_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    // Checked before winId(), which would otherwise create the native window.
    if (!c || !window || !window->handle())
        return;
    const auto win = xcb_window_t(window->winId());
    if (owner) {
        // An owner with no native window yet gets one here, through winId().
        const auto above = xcb_window_t(owner->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &above);
    } else {
        xcb_delete_property(c, win, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    // xcb only queues requests, so unflushed the change could sit in its buffer.
    xcb_flush(c);
#else
    (void)window;
    (void)owner;
#endif
}

} // namespace hk

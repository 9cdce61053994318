#include "platform/nativex11.h"

#if HK_PLATFORM_XCB
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace hk::nativex11 {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> a(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace hk::nativex11
#endif

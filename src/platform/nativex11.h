#pragma once
// The X11 connection and atoms behind the platform's own requests to the window
// system (nativewindow.cpp, nativestate.cpp), where Qt has no call of its own.
// Internal to the platform layer; only with the X client library at build time.

#if HK_PLATFORM_XCB
#include <xcb/xcb.h>

namespace hk::nativex11 {

// The application's connection to the X server; null on another platform.
xcb_connection_t* connection();

// The atom named `name`, made if the server has none yet; XCB_ATOM_NONE when the
// server does not answer.
xcb_atom_t atom(xcb_connection_t* c, const char* name);

} // namespace hk::nativex11
#endif

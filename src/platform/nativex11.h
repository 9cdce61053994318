#pragma once
// The X11 connection and atoms behind the platform's own requests to the window
// system (nativewindow.cpp, nativestate.cpp, modalfront.cpp), where Qt has no call
// of its own, and the window-manager standard's (EWMH) few readings and requests
// those share. Internal to the platform layer; only with the X client library at
// build time.

#if HK_PLATFORM_XCB
#include <xcb/xcb.h>

#include <vector>

namespace hk::nativex11 {

// The application's connection to the X server; null on another platform.
xcb_connection_t* connection();

// The root window of the connection's first screen.
xcb_window_t root(xcb_connection_t* c);

// The atom named `name`, made if the server has none yet; XCB_ATOM_NONE when the
// server does not answer.
xcb_atom_t atom(xcb_connection_t* c, const char* name);

// The window manager says it carries the protocol named `name` (_NET_SUPPORTED on
// the root); false with no window manager, or one that does not.
bool offered(xcb_connection_t* c, const char* name);

// The windows the window manager stacks, bottom to top (_NET_CLIENT_LIST_STACKING);
// empty where it does not say.
std::vector<xcb_window_t> stacking(xcb_connection_t* c);

// The window the X server draws `window` in among the root's children: its frame
// under a window manager that frames it, the window itself otherwise; none when the
// server no longer knows it.
xcb_window_t frameOf(xcb_connection_t* c, xcb_window_t window);

// The root's children as the X server draws them, bottom to top: the frames' own
// order, which a window manager may change without rewriting its stacking list.
std::vector<xcb_window_t> drawn(xcb_connection_t* c);

// Tells the program of every restacking, move and unmapping of `window`, one of the
// window manager's (a frame): selected for the program's connection alone.
void watchStructure(xcb_connection_t* c, xcb_window_t window);

// The states the window manager keeps on `window` (_NET_WM_STATE).
std::vector<xcb_atom_t> states(xcb_connection_t* c, xcb_window_t window);

// Sends a window-manager request about `window` to the root window, as the
// standard asks: with the substructure masks only (with the structure-notify mask
// the X server would hand it back to the program, which selects that mask on the
// root, and Qt names it "Unhandled client message" on the terminal).
void request(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, uint32_t d0, uint32_t d1 = 0,
             uint32_t d2 = 0, uint32_t d3 = 0);

// Asks the window manager to stack `window` above or below `sibling`
// (_NET_RESTACK_WINDOW, sent as a pager sends it: openbox takes it from no one else).
// Openbox reads it as a raise to the top, or a lowering to the bottom, of the
// window's own layer, whatever the sibling; icewm puts it right by the sibling.
void restack(xcb_connection_t* c, xcb_window_t window, xcb_window_t sibling, bool above);

} // namespace hk::nativex11
#endif

#pragma once
// What the platform layer shares of the X server where Qt has no call of its own
// (nativewindow.cpp, nativestate.cpp, nativeframe.cpp, modalfront.cpp,
// form_focus.cpp): the connection, the atoms, the window-manager standard's (EWMH)
// readings and the requests sent to the root, the keyboard as the window manager and
// the X server tell it, and a second connection of the platform's own to wait on the
// X server's events without turning the application's event loop. Internal to the
// platform layer; only with the X client library at build time, but for the words
// for a keyboard move's outcome, which the platform uses on every platform.
//
// A few requests on the program's own windows stay in the file that asks them,
// beside the reason it asks: the properties a window carries for the window
// manager before it is mapped (WM_HINTS and WM_STATE in nativestate.cpp,
// _NET_WM_STATE and WM_TRANSIENT_FOR in nativewindow.cpp), the stand-in windows
// that ask the window manager a question (nativestate.cpp, and nativeframe.cpp,
// which reads the window's size and copies its properties onto its own), and the
// pointer's buttons (nativestate.cpp). Every reading of the keyboard's holder
// (inputFocus), of a window's map state (mapState) and every round trip (sync) goes
// through here. The keyboard is set in one place, here (moveKeyboard), and the
// program's own window is found by its id in one place (ownWindow).
//
// What never changes on a connection is asked of the server once: the atoms, the
// input extension's number, and the frame round each of the program's own windows
// (until the X server tells of the window's reparenting). Kept for the application's
// connection while that application lives, and for the second connection; asked
// each time on any other. Whether a window manager runs is asked once too, and kept
// up to date from the X server's events on the application's connection.

#include <cstdint>

namespace hk::nativex11 {

// Where a keyboard move the program makes may take the keyboard from.
enum class KeyboardFrom {
    Anywhere,
    TheProgram,     // only from a window of the program's own
    NoOtherProgram, // from a window of the program's own, or from none (not from
                    // another program's, where the user went)
};

// What became of a keyboard move (moveKeyboard).
enum class KeyboardMove {
    Given,        // the X server set the keyboard on the window
    AlreadyThere, // the window had it
    Refused,      // the keyboard moved later than the move's time: the X server kept it
    NotViewable,  // the window is not on the screen
    Elsewhere,    // on a window `from` rules out
    NoWay,        // no connection, or no window
};
struct KeyboardMoved {
    KeyboardMove how = KeyboardMove::NoWay;
    uint32_t request = 0; // the setting's request number, where given
};

} // namespace hk::nativex11

#if HK_PLATFORM_XCB
#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <vector>

class QObject;
class QWindow;

namespace hk::nativex11 {

// The application's connection to the X server; null on another platform.
xcb_connection_t* connection();

// The program's own top-level window whose native window (or a native child of it) is
// `window` on the application's connection; null for any other window.
QWindow* ownWindow(xcb_window_t window);

// The root window of the connection's first screen.
xcb_window_t root(xcb_connection_t* c);

// The atom named `name`, made if the server has none yet; XCB_ATOM_NONE when the
// server does not answer.
xcb_atom_t atom(xcb_connection_t* c, const char* name);

// The major opcode of the X input extension (XInput 2, through which the toolkit
// reads the pointer) on the connection; 0 without it.
uint8_t inputExtensionOpcode(xcb_connection_t* c);

// A window manager runs on the display, as the window-manager standard tells it:
// the window the root names in _NET_SUPPORTING_WM_CHECK exists and names itself
// there too. A window manager killed leaves its properties on the root (another
// client keeps the display from resetting), naming a window that is gone: none runs
// then, whatever else the root still says. Asked once per connection and kept up to
// date from the X server's events on the application's connection (the root's
// property rewritten, the check window destroyed), never by asking again; the
// second connection shares that answer (one server); asked each time on any other.
bool windowManagerLive(xcb_connection_t* c);

// Calls `changed` from the event loop each time the X server tells the application
// that a window manager went (`live` false) or came (`live` true; one replacing
// another without a gap went first), with the server's time of the event that told
// it (XCB_CURRENT_TIME where that event carries none). Dropped when `context` goes.
void whenWindowManagerChanges(QObject* context, std::function<void(bool live, xcb_timestamp_t time)> changed);

// The window manager names the protocol `name` among those it supports
// (_NET_SUPPORTED on the root); false with no window manager (windowManagerLive),
// or one that does not.
bool windowManagerSupports(xcb_connection_t* c, const char* name);

// The window the window manager says has the keyboard (_NET_ACTIVE_WINDOW on the
// root), or the last one it named before it went; none while it names none.
xcb_window_t activeWindow(xcb_connection_t* c);

// The window the X server sends the keys to; none where that is nobody's window: no
// focus, the window under the pointer as the focus falls back to it, the root, or
// the window manager's own check window (where openbox focuses nothing).
xcb_window_t inputFocus(xcb_connection_t* c);

// The window's map state as the X server has it (XCB_MAP_STATE_UNMAPPED, _UNVIEWABLE:
// mapped, with an ancestor that is not; _VIEWABLE: on the screen); none where the
// server no longer knows the window.
std::optional<uint8_t> mapState(xcb_connection_t* c, xcb_window_t window);

// Returns once the X server has handled every request sent on `c` so far (a round
// trip): what another connection reads after that sees their effect.
void sync(xcb_connection_t* c);

// A press of a mouse button (a wheel's turns aside) or a touch's beginning, as the X
// server sends it to a client: a core event, or one of the input extension's (through
// which the toolkit reads the pointer). The window it went to and its X server time;
// none for any other event.
struct Press {
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
};
std::optional<Press> pressOf(xcb_connection_t* c, const xcb_generic_event_t& e);

// Moves the keyboard onto `window` through the X server itself, stamped `time` (the
// X server time of the event the move answers; XCB_CURRENT_TIME: now): the X server
// refuses a focus change older than the last one, so where the keyboard moved later
// (a window manager giving it to the window the user clicked) the move has no effect.
// Where the keyboard is, whether `window` is viewable, the setting and whether the X
// server took it are read under a grab of the server, so that nothing comes between.
// Back to the window's parent should the window go. Flushed.
KeyboardMoved moveKeyboard(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time,
                           KeyboardFrom from = KeyboardFrom::Anywhere);

// The same from anywhere, as a program does where no window manager runs: true where
// `window` was on the screen for it (given, already there, or refused as older than
// the keyboard's last move), false where it is not viewable.
bool setKeyboardOn(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time);

// Asks the window manager to give `window` the keyboard as a taskbar asks it
// (_NET_ACTIVE_WINDOW from a pager: raised and focused for the user's sake), stamped
// `time`. Flushed.
void askKeyboardFor(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time);

// The windows the window manager stacks, bottom to top (_NET_CLIENT_LIST_STACKING);
// empty where it does not say, or no window manager runs.
std::vector<xcb_window_t> stacking(xcb_connection_t* c);

// The window the X server draws `window` in among the root's children: its frame
// under a window manager that frames it, the window itself otherwise; none when the
// server no longer knows it.
xcb_window_t frameOf(xcb_connection_t* c, xcb_window_t window);

// The root's children as the X server draws them, bottom to top: the frames' own
// order, which a window manager may change without rewriting its stacking list.
std::vector<xcb_window_t> drawingOrder(xcb_connection_t* c);

// Tells the program of every restacking, move and unmapping of `window`, one of the
// window manager's (a frame): selected for the program's connection alone.
void watchStructure(xcb_connection_t* c, xcb_window_t window);

// The states the window manager keeps on `window` (_NET_WM_STATE).
std::vector<xcb_atom_t> states(xcb_connection_t* c, xcb_window_t window);

// The window manager keeps the state named `state` (e.g. _NET_WM_STATE_SHADED) on
// `window`.
bool hasState(xcb_connection_t* c, xcb_window_t window, const char* state);

// The frame the window manager says it puts round `window` (_NET_FRAME_EXTENTS:
// left, right, top, bottom); empty while it has said nothing.
std::vector<uint32_t> frameExtents(xcb_connection_t* c, xcb_window_t window);

// Sends a window-manager request about `window` to the root window, as the
// standard asks: with the substructure masks only (with the structure-notify mask
// the X server would hand it back to the program, which selects that mask on the
// root, and Qt names it "Unhandled client message" on the terminal).
void request(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, uint32_t d0, uint32_t d1 = 0,
             uint32_t d2 = 0, uint32_t d3 = 0);

// Asks the window manager which frame it would put round `window`, never mapped
// (_NET_REQUEST_FRAME_EXTENTS): it answers by setting _NET_FRAME_EXTENTS on it, and
// reads its requests and the X server's events in order. Not flushed.
void requestFrameExtents(xcb_connection_t* c, xcb_window_t window);

// Asks the window manager to stack `window` above or below `sibling`
// (_NET_RESTACK_WINDOW, sent as a pager sends it: openbox takes it from no one else).
// Openbox reads it as a raise to the top, or a lowering to the bottom, of the
// window's own layer, whatever the sibling; icewm puts it right by the sibling.
void restack(xcb_connection_t* c, xcb_window_t window, xcb_window_t sibling, bool above);

// The platform's second connection to the X server the application uses, whose
// events only the platform reads; null when none could be made, or when `window`
// is not there (another server).
xcb_connection_t* secondConnection(xcb_window_t window);

// Reads the second connection's events as they come until `enough` holds of one,
// for `ms` milliseconds at most; true when it held.
bool readEventsUntil(xcb_connection_t* second, int ms, const std::function<bool(const xcb_generic_event_t&)>& enough);

// Waits until `done` holds, read on the second connection, re-read at each event
// the X server sends of `window` for `events` (a mask: its properties, its mapping),
// for `ms` milliseconds at most; true when it held. The application's own requests
// sent so far reach the server first. Without a second connection, `done` is read
// on the application's every few milliseconds.
bool waitOnWindow(xcb_window_t window, uint32_t events, int ms, const std::function<bool(xcb_connection_t*)>& done);

// Hears, on the second connection, every press of a mouse button (a wheel's turns
// aside) or of a key (its repeats aside) that the X server handles from now on,
// whatever window it goes to, the user's or another program's (the input extension's
// raw events), until hearing stops. `programWindow`: one of the application's windows,
// to find the server. False where that cannot be heard (no input extension).
bool hearPresses(xcb_window_t programWindow);
void stopHearingPresses();
// A press or key was heard since hearing began, of all that the X server handled
// until now.
bool pressHeard();

} // namespace hk::nativex11
#endif

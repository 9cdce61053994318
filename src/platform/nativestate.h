#pragma once
// A window's state as the window system keeps it (WM_STATE, WM_HINTS on X11), made
// ready right before the window is mapped or unmapped.
//
// Qt maps a window the program hid and shows again at once, without waiting for
// the window manager to let go of it, and unmaps a window it has just asked to map
// before the window manager has taken it. A window manager that handles the
// requests as they come (icewm) leaves the window shown again off the screen, or
// the window hidden again on it, while the program counts it the other way. And Qt
// writes "starts minimised" into a window's hints when the program minimises it,
// but not back when the window manager restores it: mapped again later, the window
// comes up minimised under a window manager that heeds the hint (icewm again).
//
// Minimised or not is read here for the whole program, from the X server at each
// question. openbox marks a window rolled up to its title bar Iconic in WM_STATE (with
// _NET_WM_STATE_SHADED and without _NET_WM_STATE_HIDDEN): the window is on the screen.
// Qt (6.4, X11) counts an Iconic window minimised unless its own reading of what the
// window manager supports, made once and when that changes, names HIDDEN, and the
// program took a roll-up for a minimise and took the screen it greys along. Both openbox and icewm refuse the
// ICCCM's request to iconify a rolled-up window, and honour _NET_WM_STATE_HIDDEN asked
// for it.

#include <QEvent>

#include <functional>

class QObject;
class QWidget;
class QWindow;

namespace hk {

// `window` is about to be mapped, not minimised: waits until the window manager
// has let go of it, if it still holds it from before it was hidden (a while at
// most, should the window manager never answer), and tells the window system the
// window starts as a normal window. Nothing happens on a platform without these
// properties (or without the X client library at build time).
void readyForMapping(QWindow* window);

// `window` is about to be unmapped: waits until the window manager has taken it, if
// it is still to map it at the program's request (a while at most).
void readyForUnmapping(QWindow* window);

// The top-level `window` is minimised: where the window manager names
// _NET_WM_STATE_HIDDEN among what it supports (_NET_SUPPORTED), a window it marks so;
// one it holds Iconic without it is on the screen, rolled up; one it has not marked
// Iconic is as the toolkit has it (minimised when the program's own request to
// minimise it is on its way). Under a window manager without that state, the toolkit's
// state or WM_STATE Iconic (the window manager may have minimised it before the
// toolkit has heard of it). The toolkit's state alone on a platform without these
// properties.
bool minimised(const QWidget* window);

// Asks the window manager to minimise `window`, or to bring it back, whatever the
// toolkit believes of it (it believes a window rolled up under openbox minimised
// already, and would ask nothing). Asks only for a state the window does not have.
void minimise(QWidget* window);
void bringBack(QWidget* window);

// The event a shown top-level widget of the program is sent (posted) when the window
// manager changed its WM_STATE or _NET_WM_STATE: what minimised() reads may have
// changed where the toolkit saw no change of its own (openbox minimising a window
// rolled up, which it counted minimised already). Watched from the first call on.
QEvent::Type windowManagerStateEvent();
void watchWindowManagerStates();

// Calls `then` once, in the event loop, when no pointer button is held any longer and
// the window manager has answered a request sent after that: by then it has acted on
// the user's press and release on its frame (a press on a frame's minimise button
// makes the window active, the release minimises it). Dropped when `context` goes.
// At once where no window manager answers such requests (or off X11).
void afterTheUsersPress(QObject* context, std::function<void()> then);

// Calls `then` once, in the event loop, after the window manager has answered a
// request sent now, its answer read from the X server as an event: every event the
// X server sent the program before that answer has been read by then, among them a
// press the window manager took and passed on to the program before it read the
// request. At once where no window manager answers such requests (or off X11); after
// a while at most should it never answer. Dropped when `context` goes.
void afterTheWindowManager(QObject* context, std::function<void()> then);

// Moves the keyboard from the window of the program that holds it to the top-level
// `window` through the X server itself, as a program may among its own windows: a
// window manager reads a request to activate a window however late, and brings the
// window back from a minimise it made meanwhile (openbox and icewm both do), while
// the keyboard set straight onto a window it has since unmapped goes nowhere. Done
// only while `window` is mapped (read with the X server held, so that nothing comes
// between). Elsewhere: the keyboard is in no window of the program (only the window
// manager may move it then), or the platform has no such way.
enum class KeyboardMove { Given, NotMapped, Elsewhere };
KeyboardMove giveKeyboardWithinTheProgram(QWindow* window);

// Where no window manager runs (none, or one gone that left its properties on the
// root: nativex11.h's windowManagerLive), gives the top-level `window` the keyboard
// through the X server itself, as a program does without one, stamped `time` (the X
// server's time of the event this answers; 0: now), and says so. False where a window
// manager is there to be asked (the caller asks it), where `window` is not on the
// screen, and off X11. The toolkit's own request would still go to a window manager
// gone: it reads the root's list of what one supports, not whether one runs.
bool giveKeyboardWithoutAWindowManager(QWindow* window, quint32 time = 0);

// A window manager that takes over the display from another (one replaced, or one
// started after another went) takes every window into a frame of its own, which
// takes the keyboard off it, and gives the keyboard where it chooses as it starts,
// or to no window at all (openbox replaced focuses with a time from before its
// forerunner's last focus change, which the X server refuses). The window the user
// had as the other went (the root's _NET_ACTIVE_WINDOW then, the window manager's
// own word, or the window of the program the keyboard was set on while none ran)
// gets the keyboard back through the X server as soon as it is on the screen again
// in its new frame, stamped with the time the new one came: the X server refuses
// that where anyone moved the keyboard since. Only where the keyboard is on no
// window by then. Watched from the first call on.
void keepTheKeyboardAcrossWindowManagers();

} // namespace hk

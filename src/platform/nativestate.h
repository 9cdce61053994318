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
// Qt (6.4, X11) may count such a window minimised (it looks for HIDDEN in its reading
// of what the window manager supports by its own flag's number, not by the atom), and
// goes on counting it so until it reads WM_STATE again: the program, reading the
// unroll before that, took the window for one minimised and took the screen it greys
// along. So where the window manager tells HIDDEN, that state alone says minimised,
// and the toolkit's reading never does. Both openbox and icewm refuse the ICCCM's request to iconify a rolled-up
// window, and honour _NET_WM_STATE_HIDDEN asked for it.

#include <QEvent>
#include <Qt>
#include <QtGlobal>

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

// The top-level `window` is minimised. Where the window manager names
// _NET_WM_STATE_HIDDEN among what it supports (_NET_SUPPORTED), a window it marks so,
// or one the program asked to minimise itself (minimise(), askWindowState()) while the
// window manager has not answered a question asked after that request. Under a window
// manager without that state (or none), the toolkit's state or WM_STATE Iconic (the
// window manager may have minimised it before the toolkit has heard of it). The
// toolkit's state alone on a platform without these properties.
bool minimised(const QWidget* window);

// The program asked to minimise the shown top-level `window` itself (minimise(),
// askWindowState()), and the window manager has neither marked it minimised nor
// answered a question asked after that request. False off X11.
bool minimiseAskedByTheProgram(const QWidget* window);

// Asks the window manager to minimise `window`, or to bring it back, whatever the
// toolkit believes of it (it believes a window rolled up under openbox minimised
// already, and would ask nothing). Asks only for a state the window does not have.
void minimise(QWidget* window);
void bringBack(QWidget* window);

// Gives the top-level `window` the toolkit's `states` (QWidget::setWindowState): a
// minimise asked so of a shown window counts as the program's own request, read by
// minimised() until the window manager has answered; states without it end such a
// request.
void askWindowState(QWidget* window, Qt::WindowStates states);

// The event a shown top-level widget of the program is sent (posted) when the window
// manager changed its WM_STATE or _NET_WM_STATE, and when the X server mapped it: what
// minimised() reads, or whether the window is on the screen, may have changed where
// the toolkit saw no change of its own (openbox minimising a window rolled up, which
// it counted minimised already). Watched from the first call on.
QEvent::Type windowManagerStateEvent();
void watchWindowManagerStates();

// The X server's time of an event (an X11 timestamp). A request stamped 0 takes the
// server's own time as it is read.
using ServerTime = quint32;

// The X server time of the latest event the program has read that carries one, in
// the order it reads them; 0 before any (and off X11). A keyboard move the program
// makes in answer to what it has just read is stamped with it, so that the X server
// refuses it where the keyboard moved later (the user's click).
ServerTime latestEventTime();

// Calls `then` once, in the event loop, after the window manager has answered a
// request sent now, its answer read from the X server as an event: every event the
// X server sent the program before that answer has been read by then, among them a
// press the window manager took and passed on to the program before it read the
// request. `then` is told the answer's X server time: a keyboard move made then
// answers it. At once where no window manager answers such requests (or off X11),
// and after a while at most should it never answer, told the time of the latest
// event read. Dropped when `context` goes.
void afterTheWindowManager(QObject* context, std::function<void(ServerTime)> then);

// The same, once no pointer button is held any longer (a while at most): by then the
// window manager has acted on the user's press and release on its frame (a press on
// a frame's minimise button makes the window active, the release minimises it).
void afterTheUsersPress(QObject* context, std::function<void(ServerTime)> then);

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
// that where anyone moved the keyboard since. The new one is then asked a question
// until it answers, so that it has read that move (openbox, which holds what reaches
// it as it starts up, drew the window without the keyboard, the root naming it only
// in its forerunner's word, until something else came).
//
// While none runs, the keyboard moves as it does for a program without one, whatever
// a window manager gone left on the root: a press gives it to the window pressed
// (stamped with the press's time), and a box takes it as the X server maps it.
// Watched from the first call on.
void keepTheKeyboardAcrossWindowManagers();

} // namespace hk

#pragma once
// Where the keyboard goes as windows are greyed, hidden and brought forward: the
// control a greying took the focus from gets it back, and the keyboard is given to
// a window either through the window manager, or through the X server itself from
// the program's own window that holds it, or back to the window the user was in
// once the one he worked in goes, or once a step or a long task has ended. No form
// moves the keyboard between windows itself: every such move goes through here.

#include "platform/nativestate.h"

class QWidget;

namespace hk {

// Watches `window` (a top-level widget) for the rest of its life: the control a
// command's greying took the focus from gets it back as it is enabled again.
void keepFocusThroughGreying(QWidget* window);

// Gives the keyboard back to the top-level `to` once `leaving` (a top-level window
// just hidden, null for a box's or dialog's own) has gone, after the window
// manager's own choice, through the X server stamped with the time of the window
// manager's answer; the user's next key or click ends it, and one the X server
// handled before the move wins over it. One still under way gives way to it.
void giveKeyboardBackAfter(QWidget* to, QWidget* leaving);

// The program put another window in front: a giving back under way ends.
void endGivingKeyboardBack();

// The one way the program moves the keyboard on its own once a step or a long task
// of the command running now has ended (HandlerScope): `to` comes in front with the
// keyboard, as it goes back to the owner as a window goes (giveKeyboardBackAfter):
// after the window manager's answer, through the X server stamped with its time,
// raised as the keyboard moves; the user's next key or click ends it, and one the X
// server handled before the move wins over it. Nothing moves where `to` has the
// keyboard, where the user's last press or key since the command began went to
// another window of the program's still on the screen, or where the keyboard is on
// another program's window. One under way gives way to it, but where the user went
// on elsewhere.
void giveKeyboardBackAfterTask(QWidget* to);

// How many presses and keys of the user's the program has read so far, from the
// first window on (a command's beginning is read against it).
quint64 usersActsRead();

// Asks the window manager to give `window` the keyboard, noted as the program's
// own request from the asking until the window system gives it to that window (or
// to one asked after it), or the window goes.
void giveKeyboardViaWindowManager(QWidget* window);
// A request for a window other than `window` is on its way: a window shown again
// while it has the keyboard needs no new request (one would undo a minimise the
// user made meanwhile), but where another window's would win, it is asked again.
bool keyboardOnItsWayToAnother(const QWidget* window);

// Moves the keyboard from the window of the program that holds it to `window`
// through the X server itself, without the window manager: a request through it,
// read after the user minimised `window` (taking it along with its owner), brought
// it back. Stamped `at`, the time of the event the move answers: where the keyboard
// moved later (the user's click), the X server refuses it. Where `window` is no
// longer mapped, nothing; where no window of the program holds the keyboard, through
// the window manager after all.
void giveKeyboardViaXServer(QWidget* window, ServerTime at);

} // namespace hk

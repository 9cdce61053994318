#pragma once
// The keyboard focus kept through a command that greys a window or its controls.
//
// A command greys its window (or some of its controls) while it runs. Greying the
// control that holds the focus takes the focus from it: the window is left with no
// focus at all, or with the focus moved on to the next control that is still
// enabled, and enabling it again gives nothing back. After such a command the next
// key would go nowhere (or to the wrong control) and Tab would start again from the
// first control.
//
// So the control the greying took the focus from gets it back as soon as it is
// enabled again, if it is still shown and the focus is still where the greying left
// it: a click, a Tab or a command that put the focus elsewhere meanwhile wins. In
// the active window that is the keyboard focus itself; in another window it is the
// control the keyboard goes to when that window is activated again.
//
// The keyboard handed back to the window the user was in before, as the window he
// worked in goes (hidden or unloaded). Asked for at once, the window system sets
// the keyboard straight onto a window that owns the one holding it (Qt does so for
// a window's owner), and a window manager then gives it to the window of its own
// choice as it sees the other go (icewm: the one that had it last, a memo beside;
// openbox often the same): that choice came later and stood. So the keyboard is
// asked for once the window that goes has lost it (the window manager has acted
// on its going by then, and the request goes through the window manager, after
// its choice), and once the window to have it is no longer greyed (a command that
// closes a tool may give its opener back its controls only after). Should the
// window manager then give the keyboard to another window of the program before
// this one has it, it is asked for again. Each request waits until the window
// manager has answered one of the program's own sent after the program read the
// keyboard's last move (its answer read in its place among the X server's events),
// and goes only if no key or press of the user's was read meanwhile: the window
// manager gives a window clicked the keyboard before it passes the press on to it,
// and a press or key straight to the window given the keyboard may be on its way
// as the program reads that move; asked at once, the request reached the window
// manager after the click and took the keyboard from the window clicked. The user's next
// key or click (read from the X server's events, in their order, before the
// toolkit hands it on after a focus change read later), a window the program
// shows, a box, or the window hidden or minimised ends it. A click on
// another window that reached the window system before the program closed the
// window (the window manager gave that window the keyboard, while the window was
// still on the screen) is the user's next action as well, read before the program
// closed the window or only after: nothing is asked for. A
// box or dialog hands the keyboard back to the window it belonged to the same way
// as it closes.
//
class QWidget;

namespace hk {

// Watches `window` (a top-level widget) for the rest of its life.
void keepFocusThroughGreying(QWidget* window);

// Gives the keyboard back to the top-level `to` as `leaving` (a top-level window
// just hidden) goes; a hand-back still under way gives way to it.
void handKeyboardBack(QWidget* to, QWidget* leaving);

// The program put another window in front: a hand-back under way ends.
void endKeyboardHandBack();

// The program's own requests for the keyboard, from the asking until the window
// system gives it to that window (or to one asked after it), or the window goes.
// A window shown again while it has the keyboard needs no new request, and one
// would undo a minimise the user made meanwhile; but where a request for another
// window is still on its way, that one would win, so this one is asked for again.
void askForKeyboard(QWidget* window);
bool keyboardAskedForAnother(const QWidget* window);

// The keyboard moved on from the window of the program that holds it to `window`,
// on the screen, without the window manager: a request through it, read after the
// user minimised `window` (taking it along with its owner), brought it back. Where
// `window` is no longer mapped, nothing; where no window of the program holds the
// keyboard, asked for through the window manager (askForKeyboard).
void moveKeyboardOnTo(QWidget* window);

} // namespace hk

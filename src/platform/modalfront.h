#pragma once
// A modal box or dialog is never left under another window of the program.
//
// While a modal window is up (a message box, the input box, a file dialog), every
// other window of the program is blocked: it takes no clicks or keys. A window
// manager still raises a blocked window the user clicks (openbox does so within the
// kept-on-top layer, where the memo and the box both stand), and the box would end
// under it, with every window the user sees ignoring every click. So a press on a
// blocked window, or the keyboard given to one, brings the modal window back in
// front with the keyboard, as a desktop does for a modal box: once per press or
// per activation, never in answer to what that request itself brings about.
//
// A window manager keeps a window in its layer: one kept on top stands above every
// window that is not, whatever is asked of it. So the modal window stands in the
// highest layer of the windows it blocks: a blocked window on the screen kept on top
// (shown, brought back, or put on top through the window manager while the box is
// up) takes the box into that layer with it, once per box. A blocked window the
// window manager newly stacks above the box (read from its stacking list) is put
// back under it, once: a stacking list the window manager rewrote after that
// request, or after refusing it, is no reason to ask again. A modal window brought
// back from minimised takes the keyboard.
//
// The wait dialog is no modal window: it greys the screen it reports on while the
// work runs, and the user may still work in the memo beside it. A press on that
// greyed screen (or one of its owners), or the keyboard given to it, brings the
// wait dialog forward the same way; a click on the memo leaves the memo in front.

class QWidget;
class QWindow;

namespace hk {

// What the rule for the wait dialog needs to know of one of the program's
// top-level windows, told by the forms (a window that is no form has none of it).
struct FormFacts {
    bool loaded = false;      // a form, loaded
    bool waitDialog = false;  // the wait dialog: it greys the window it reports on
    QWidget* owner = nullptr; // the window it belongs to
};
using FormFactsOf = FormFacts (*)(const QWidget* window);

// Installed once, by the first form made; lives as long as the application. `facts`
// tells what the forms know of a window.
void keepModalInFront(FormFactsOf facts);

// Asks the window manager to raise `window` and give it the keyboard, as a
// taskbar or pager asks it (a request a window manager honours whatever window
// has the keyboard now); with no window manager that offers it, Qt's own raise
// and activation.
void giveKeyboardAsPager(QWindow* window);

// The window `w` (a top-level window of the program) is blocked by the window in
// front `front`: neither that window nor one it owns at any depth, nor a popup.
bool blockedBy(const QWindow* w, const QWindow* front);

} // namespace hk

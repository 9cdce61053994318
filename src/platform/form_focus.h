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
class QWidget;

namespace hk {

// Watches `window` (a top-level widget) for the rest of its life.
void keepFocusThroughGreying(QWidget* window);

} // namespace hk

#pragma once
// Filters on the whole application's events that every form relies on; each is
// installed once, by the first form made, and lives as long as the application.

namespace hk {

// A double-click counts only when both presses went to one window after it was
// shown; otherwise its second press is a plain press.
void pairPressesWithinOneWindow();

// The program is never left with every window minimised or hidden and none of them
// listed by the desktop: the minimised windows are restored then.
void keepAWayBack();

} // namespace hk

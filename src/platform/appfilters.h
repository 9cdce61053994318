#pragma once
// Filters on the whole application's events that every form relies on; each is
// installed once, by the first form made, and lives as long as the application.

#include <QtGlobal>

#include <functional>

namespace hk {

// A double-click counts only when both presses went to one window after it was
// shown; otherwise its second press is a plain press.
void pairPressesWithinOneWindow();

// The program is never left with every window minimised or hidden and none of them
// listed by the desktop: the minimised windows are restored then.
// One window is restored at most kWayBackRestores times within kWayBackSpanMs; a
// window manager that iconifies it again each time ends with it left minimised.
void keepAWayBack();
inline constexpr int kWayBackRestores = 3;
inline constexpr qint64 kWayBackSpanMs = 1000;
// The clock that span is read on, in milliseconds; empty: a steady clock.
void setWayBackClock(std::function<qint64()> clock);

} // namespace hk

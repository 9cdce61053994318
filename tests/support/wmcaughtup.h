#pragma once
// The window manager has caught up: it has read every request the X server had for
// it before now. A window manager reads its requests in the order they came, so a
// question asked now is answered only after all of those; the question is the
// frame extents of a window of the test's own that is never shown (EWMH
// _NET_REQUEST_FRAME_EXTENTS, which openbox and icewm answer by setting
// _NET_FRAME_EXTENTS on it). What a test reads of the window manager's doings once
// it is answered is what the window manager made of everything asked before.
//
//   // a test that watches another program's display:
//   ASSERT_TRUE(hk::test::windowManagerCaughtUp(display.name()));
//   // inside the program under the window manager (the window-manager probe):
//   ASSERT_TRUE(hk::test::windowManagerCaughtUp());
//
// Built with the X client library only (HK_SUPPORT_XCB); without it both are false.

#include <QString>

namespace hk::test {

// Asked on a connection of the test's own to `display`, and asked again while no
// answer has come: a window manager still starting up may leave a question unread
// until another event reaches it (openbox does), or may not run yet. False when no
// answer came within `ms` (a guard against a hang only), or when the display cannot
// be reached. A VirtualDisplay counts as up only once its window manager answers
// this.
bool windowManagerCaughtUp(const QString& display, int ms = 60000);

// Asked once, on the running QApplication's own X connection, of a window manager
// that has answered before (above), the answer awaited as the event loop hands it
// on: the program has then also handled every event the X server had sent it by the
// time the window manager answered, and what it made of them reaches its windows
// (the event loop runs once more after the answer).
bool windowManagerCaughtUp(int ms = 60000);

} // namespace hk::test

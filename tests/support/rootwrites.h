#pragma once
// What window managers write on the root window of a display, heard on a connection
// of the test's own from its making on: for a test of what a window manager that
// takes the display over does by itself, with no question asked of it (a question
// is an event that reaches it, and may be what sets it going).
//
//   hk::test::RootWrites root(display.name());
//   display.replaceWindowManager(hk::test::VirtualDisplay::UpWhen::Named);
//   ... wait until root.activeWrittenByANewWindowManager() ...
//
// Built with the X client library only (HK_SUPPORT_XCB); without it nothing is heard.

#include <QString>

struct xcb_connection_t;

namespace hk::test {

class RootWrites {
public:
    explicit RootWrites(const QString& display);
    ~RootWrites();
    RootWrites(const RootWrites&) = delete;
    RootWrites& operator=(const RootWrites&) = delete;

    // The root's active window (_NET_ACTIVE_WINDOW) was written after a check window
    // was named there: by a window manager that took the display since this was made.
    // What was left on the root from before tells nothing of the new one.
    bool activeWrittenByANewWindowManager();

private:
    xcb_connection_t* c_ = nullptr;
    quint32 check_ = 0, active_ = 0;
    bool named_ = false, written_ = false;
};

} // namespace hk::test

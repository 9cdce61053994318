/*
 * Listens for property changes on the root window of a display's first screen. The constructor
 * subscribes, and each later query drains the queued events into two flags that stay set once
 * raised. Without the X client library, stubs take its place.
 */
#include "support/rootwrites.h"

#if HK_SUPPORT_XCB

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace hk::test {

namespace {

// Creates the atom if the server lacks it, so it can be matched before any window manager has used
// it.
xcb_atom_t atomOn(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t out = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(a);
    return out;
}

} // namespace

RootWrites::RootWrites(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr))
{
    // xcb_connect returns an object even on failure, and the destructor must still release it.
    if (xcb_connection_has_error(c_))
        return;
    check_ = atomOn(c_, "_NET_SUPPORTING_WM_CHECK");
    active_ = atomOn(c_, "_NET_ACTIVE_WINDOW");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
    // Heard from the answer on.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

RootWrites::~RootWrites()
{
    xcb_disconnect(c_);
}

bool RootWrites::activeWrittenByANewWindowManager()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            // Order counts: with the events active, check, active, the first is passed over, the
            // second sets named_ and the third written_.
            if (p->atom == check_ && p->state == XCB_PROPERTY_NEW_VALUE)
                named_ = true;
            else if (p->atom == active_ && named_)
                written_ = true;
        }
        std::free(e);
    }
    return written_;
}

} // namespace hk::test

#else // HK_SUPPORT_XCB

namespace hk::test {

RootWrites::RootWrites(const QString&) {}
RootWrites::~RootWrites() = default;
bool RootWrites::activeWrittenByANewWindowManager()
{
    return false;
}

} // namespace hk::test

#endif // HK_SUPPORT_XCB

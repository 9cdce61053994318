#include "platform/nativex11.h"

#if HK_PLATFORM_XCB
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace hk::nativex11 {

namespace {

// A list property of 32-bit items of type `type` on `window`; empty when it has
// none.
std::vector<uint32_t> listOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    std::vector<uint32_t> out;
    if (!c || property == XCB_ATOM_NONE)
        return out;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr), &std::free);
    if (p && p->format == 32 && p->type == type) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p.get()));
        out.assign(v, v + xcb_get_property_value_length(p.get()) / int(sizeof(uint32_t)));
    }
    return out;
}

} // namespace

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> a(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool offered(xcb_connection_t* c, const char* name)
{
    if (!c)
        return false;
    const xcb_atom_t wanted = atom(c, name);
    const std::vector<uint32_t> all = listOf(c, root(c), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return wanted != XCB_ATOM_NONE && std::find(all.begin(), all.end(), wanted) != all.end();
}

std::vector<xcb_window_t> stacking(xcb_connection_t* c)
{
    if (!c)
        return {};
    return listOf(c, root(c), atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

xcb_window_t frameOf(xcb_connection_t* c, xcb_window_t window)
{
    if (!c)
        return XCB_WINDOW_NONE;
    const xcb_window_t top = root(c);
    for (int depth = 0; window != XCB_WINDOW_NONE && depth < 16; ++depth) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> t(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        if (!t)
            return XCB_WINDOW_NONE;
        if (t->parent == top)
            return window;
        window = t->parent;
    }
    return XCB_WINDOW_NONE;
}

std::vector<xcb_window_t> drawn(xcb_connection_t* c)
{
    if (!c)
        return {};
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> t(
        xcb_query_tree_reply(c, xcb_query_tree(c, root(c)), nullptr), &std::free);
    if (!t)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(t.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(t.get()));
}

void watchStructure(xcb_connection_t* c, xcb_window_t window)
{
    if (!c || window == XCB_WINDOW_NONE)
        return;
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The window manager may destroy the frame meanwhile: that error is no one's
    // business (Qt would print it on the terminal).
    xcb_discard_reply(c, xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask).sequence);
}

std::vector<xcb_atom_t> states(xcb_connection_t* c, xcb_window_t window)
{
    if (!c)
        return {};
    return listOf(c, window, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
}

void request(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, uint32_t d0, uint32_t d1, uint32_t d2,
             uint32_t d3)
{
    if (!c || type == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = type;
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[2] = d2;
    ev.data.data32[3] = d3;
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
}

void restack(xcb_connection_t* c, xcb_window_t window, xcb_window_t sibling, bool above)
{
    constexpr uint32_t kFromAPager = 2;
    request(c, window, atom(c, "_NET_RESTACK_WINDOW"), kFromAPager, sibling,
            above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW);
}

} // namespace hk::nativex11
#endif

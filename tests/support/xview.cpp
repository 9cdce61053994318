/*
 * Reads and drives the windows of one X display from outside, over a libxcb connection that the
 * view keeps open and on which each read waits for the server's reply. The constructor interns the
 * atoms the other methods rely on, so nothing else is of use until ok() holds. Window data comes
 * through property(), which atoms() splits into 32-bit items; a window that has vanished reads as
 * empty rather than as an error. Changes are not made directly: they go as client messages to the
 * window manager by way of the root, or to the window itself. ManagedDisplay starts a display
 * first and then opens a view on it.
 */
#include "support/xview.h"

#include "support/fixtureserver.h"

#if HK_SUPPORT_XCB

#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace hk::test {

XView::XView(const QString& display) : display_(display)
{
    // xcb_connect returns an object even when it fails, and that object still has to be
    // disconnected, so c_ is kept and the destructor frees it. After the early return the root and
    // all atoms stay 0.
    c_ = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c_))
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    // Atom numbers belong to one server, so they are looked up per view and not shared between
    // displays.
    pid_ = atom("_NET_WM_PID");
    name_ = atom("_NET_WM_NAME");
    utf8_ = atom("UTF8_STRING");
    type_ = atom("_NET_WM_WINDOW_TYPE");
    typeDialog_ = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    typeNormal_ = atom("_NET_WM_WINDOW_TYPE_NORMAL");
    protocols_ = atom("WM_PROTOCOLS");
    delete_ = atom("WM_DELETE_WINDOW");
    stacking_ = atom("_NET_CLIENT_LIST_STACKING");
    state_ = atom("_NET_WM_STATE");
    stateAbove_ = atom("_NET_WM_STATE_ABOVE");
    stateShaded_ = atom("_NET_WM_STATE_SHADED");
    stateHidden_ = atom("_NET_WM_STATE_HIDDEN");
    restack_ = atom("_NET_RESTACK_WINDOW");
    stateAttention_ = atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    active_ = atom("_NET_ACTIVE_WINDOW");
    ping_ = atom("_NET_WM_PING");
    changeState_ = atom("WM_CHANGE_STATE");
    wmState_ = atom("WM_STATE");
}

XView::~XView()
{
    if (c_)
        xcb_disconnect(c_);
}

bool XView::ok() const
{
    // xcb keeps a connection's error state once it is set, so this also turns false when the
    // server goes away later, not just when connecting failed.
    return c_ && !xcb_connection_has_error(c_);
}

QList<XWindow> XView::shownWindowsOf(qint64 pid)
{
    // Filtering keeps the order of stackedWindows(), bottom to top. A window missing from the
    // window manager's list is not found here; topLevelWindowsOf() finds those as well.
    QList<XWindow> out;
    for (const XWindow& w : stackedWindows())
        if (w.pid == pid)
            out.append(w);
    return out;
}

QList<XWindow> XView::topLevelWindowsOf(qint64 pid)
{
    QList<XWindow> out;
    const auto take = [&](quint32 id) {
        // False tells walk to look inside this window; true ends the descent there, so a program's
        // own child windows are not listed as top-level ones.
        if (pidOf(id) != pid)
            return false;
        XWindow w;
        w.id = id;
        w.pid = pid;
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr);
        // Viewable means that the window and all its ancestors are mapped: a window mapped inside
        // an unmapped frame counts as not shown.
        w.shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        readDetails(w);
        out.append(w);
        return true;
    };
    // A window manager's frame holds the window one level down (openbox) or more
    // (icewm: a frame, then a container); a window of the program's ends the descent.
    const std::function<void(quint32, int)> walk = [&](quint32 w, int depth) {
        for (const quint32 child : childrenOf(w))
            if (!take(child) && depth < 3)
                walk(child, depth + 1);
    };
    walk(root_, 0);
    return out;
}

QList<quint32> XView::childrenOf(quint32 w)
{
    QList<quint32> out;
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
    // No reply means the window went away since its id was read; it then simply has no children.
    if (!t)
        return out;
    const xcb_window_t* kids = xcb_query_tree_children(t);
    for (int i = 0; i < xcb_query_tree_children_length(t); ++i)
        out.append(kids[i]);
    free(t);
    return out;
}

qint64 XView::pidOf(quint32 w)
{
    const QByteArray p = property(w, pid_, XCB_ATOM_CARDINAL);
    // 0 stands for a window that carries no process id, as a frame may, so it does not match a
    // real process.
    return p.size() >= 4 ? qint64(*reinterpret_cast<const quint32*>(p.constData())) : 0;
}

QList<XWindow> XView::stackedWindows()
{
    QList<XWindow> out;
    for (const quint32 id : atoms(root_, stacking_, XCB_ATOM_WINDOW)) {
        XWindow w;
        w.id = id;
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w.id), nullptr);
        // A window destroyed after the list was read gives no attributes and is skipped like an
        // unmapped one.
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (!shown)
            continue;
        w.pid = pidOf(w.id);
        readDetails(w);
        out.append(w);
    }
    return out;
}

quint32 XView::activeWindow()
{
    const QList<quint32> a = atoms(root_, active_, XCB_ATOM_WINDOW);
    return a.isEmpty() ? quint32(0) : a.first();
}

quint32 XView::inputFocus()
{
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const quint32 w = f ? f->focus : quint32(XCB_WINDOW_NONE);
    free(f);
    // The root and the "pointer root" setting both mean that no particular window has the keys, so
    // they are folded into 0, which is also the value of XCB_WINDOW_NONE.
    return w == root_ || w == XCB_INPUT_FOCUS_POINTER_ROOT ? quint32(0) : w;
}

namespace {

// A message of the window manager's protocols (WM_PROTOCOLS) to a window; false when
// the window is gone.
bool sendProtocol(xcb_connection_t* c, quint32 w, quint32 protocols, quint32 protocol, quint32 time)
{
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = protocols;
    ev.data.data32[0] = protocol;
    ev.data.data32[1] = time;
    ev.data.data32[2] = w;
    // The empty event mask makes the server deliver the message to the client that created the
    // window, whatever events that client selected. The checked send waits for the server's
    // verdict, which is how a vanished window is noticed.
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_send_event_checked(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev)));
    const bool sent = !error;
    free(error);
    return sent;
}

} // namespace

void XView::askToClose(quint32 w)
{
    sendProtocol(c_, w, protocols_, delete_, XCB_CURRENT_TIME);
}

namespace {

// A request to the window manager about a window: a message to the root window,
// which the window manager watches for them. In its queue on return, ahead of
// anything asked after it on another connection (a question whether it has caught
// up): the X server has answered the send.
void askTheWindowManager(xcb_connection_t* c, quint32 root, quint32 w, quint32 type, quint32 d0, quint32 d1,
                         quint32 d2 = 0, quint32 d3 = 0)
{
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = type;
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[2] = d2;
    ev.data.data32[3] = d3;
    // The two substructure masks address the clients that watch the root for them, among them the
    // window manager, which holds the redirect. An error is dropped: callers learn the outcome by
    // reading the window's state afterwards.
    std::free(xcb_request_check(
        c, xcb_send_event_checked(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                  reinterpret_cast<const char*>(&ev))));
}

// kIconicState serves both ways: minimise() sends it as the wanted state and iconic() compares it
// with the state the window manager recorded.
constexpr quint32 kIconicState = 3;
constexpr quint32 kFromAPager = 2;
constexpr quint32 kRemoveState = 0, kAddState = 1;

} // namespace

void XView::minimise(quint32 w)
{
    askTheWindowManager(c_, root_, w, changeState_, kIconicState, 0);
}

void XView::restore(quint32 w)
{
    askTheWindowManager(c_, root_, w, active_, kFromAPager, XCB_CURRENT_TIME);
}

bool XView::iconic(quint32 w)
{
    // The WM_STATE property has the atom WM_STATE as its type too, hence the same atom twice. Its
    // first item is the state; a window without the property is not iconic.
    const QList<quint32> state = atoms(w, wmState_, wmState_);
    return !state.isEmpty() && state.first() == kIconicState;
}

void XView::raise(quint32 w)
{
    // With no sibling named, "above" refers to the whole stack and not to one other window.
    askTheWindowManager(c_, root_, w, restack_, kFromAPager, XCB_WINDOW_NONE, XCB_STACK_MODE_ABOVE);
}

void XView::keepOnTop(quint32 w, bool on)
{
    // A state message carries the action, then up to two states, then who asks; the 0 says there
    // is no second state. In restore() and raise() the source comes first instead.
    askTheWindowManager(c_, root_, w, state_, on ? kAddState : kRemoveState, stateAbove_, 0, kFromAPager);
}

void XView::rollUp(quint32 w, bool up)
{
    askTheWindowManager(c_, root_, w, state_, up ? kAddState : kRemoveState, stateShaded_, 0, kFromAPager);
}

void XView::minimiseByItsState(quint32 w)
{
    askTheWindowManager(c_, root_, w, state_, kAddState, stateHidden_, 0, kFromAPager);
}

bool XView::rolledUp(quint32 w)
{
    return atoms(w, state_, XCB_ATOM_ATOM).contains(stateShaded_);
}

bool XView::hidden(quint32 w)
{
    return atoms(w, state_, XCB_ATOM_ATOM).contains(stateHidden_);
}

bool XView::caughtUp(quint32 w, int ms)
{
    // Each ping has the full `ms` to itself, so with 5000 the call can take up to about ten
    // seconds. When the first fails the second is not sent.
    return ping(w, ms) && ping(w, ms);
}

bool XView::ping(quint32 w, int ms)
{
    // The answer goes to the root window for whoever watches it: on a
    // connection of its own, so this one's replies are not mixed with those events.
    xcb_connection_t* c = xcb_connect(display_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    // Answers are sent to the root with the substructure masks. Just one client may select the
    // redirect, and that is the window manager, so this connection selects the notify mask. It
    // must do so before the ping goes out, or a quick answer would be missed.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
    // The count goes up with each ping of this view, so a late answer to ping 1 is not taken for
    // the answer to ping 2.
    const quint32 token = ++pings_; // in place of the time: it tells this ping's answer
    if (!sendProtocol(c, w, protocols_, ping_, token)) {
        xcb_disconnect(c);
        return false; // no window to answer
    }
    bool answered = false;
    QElapsedTimer t;
    t.start();
    while (!answered && t.elapsed() < ms && !xcb_connection_has_error(c)) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        // The pause comes only when the queue is empty; other events the mask lets in are drained
        // without delay.
        if (!e) {
            QThread::msleep(5);
            continue;
        }
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            // A program answers by returning the same message with its window field changed to the
            // root, so protocol and token come back as they were sent.
            answered = m->window == root_ && m->type == protocols_ && m->data.data32[0] == ping_ &&
                       m->data.data32[1] == token;
        }
        free(e);
    }
    xcb_disconnect(c);
    return answered;
}

quint32 XView::rootChildOver(quint32 w)
{
    // Up the tree to the root's child: with a reparenting window manager that is the
    // frame; a window still the root's own child has none.
    quint32 top = w;
    for (;;) {
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr);
        if (!t)
            return XCB_WINDOW_NONE;
        const quint32 parent = t->parent;
        free(t);
        // For a window in a container in a frame, `top` moves from window to container to frame,
        // and the frame is returned because its parent is the root. Asked about the root itself,
        // which has no parent, it returns the root.
        if (parent == root_ || parent == XCB_WINDOW_NONE)
            return top;
        top = parent;
    }
}

QRect XView::frameOf(quint32 w)
{
    const quint32 top = rootChildOver(w);
    if (top == w || top == XCB_WINDOW_NONE)
        return QRect();
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, top), nullptr);
    if (!g)
        return QRect();
    // Geometry is relative to the parent, and the frame's parent is the root, so these are root
    // coordinates already.
    const QRect frame(g->x, g->y, g->width, g->height);
    free(g);
    return frame;
}

QRect XView::areaOf(quint32 w)
{
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
    // The geometry's own position would be relative to the container or frame, so only the size is
    // taken from it; the position is the window's origin translated to the root. If either reply
    // is missing the result is null.
    const QRect area = g && at ? QRect(at->dst_x, at->dst_y, g->width, g->height) : QRect();
    free(g);
    free(at);
    return area;
}

QRect XView::frameButton(quint32 w, const QString& name)
{
    const quint32 top = rootChildOver(w);
    // Down the frame, not into the window itself.
    QList<quint32> look{top};
    // A breadth-first search in which `look` is the queue and grows while it is walked, hence the
    // index and the size read anew each round. Without a frame the loop does not run and the
    // result is null.
    for (qsizetype i = 0; i < look.size() && top != w && top != XCB_WINDOW_NONE; ++i) {
        if (QString::fromLatin1(property(look.at(i), XCB_ATOM_WM_NAME, XCB_ATOM_STRING)) == name)
            return areaOf(look.at(i));
        if (look.at(i) != w)
            look.append(childrenOf(look.at(i)));
    }
    return QRect();
}

void XView::readDetails(XWindow& w)
{
    // Needs w.id set beforehand, and leaves id, pid and shown to the caller.
    w.title = QString::fromUtf8(property(w.id, name_, utf8_));
    const QList<quint32> types = atoms(w.id, type_, XCB_ATOM_ATOM);
    w.dialog = types.contains(typeDialog_);
    // The first type a window manager knows counts; Qt names one only.
    w.normal = !types.isEmpty() && types.first() == typeNormal_;
    const QList<quint32> state = atoms(w.id, state_, XCB_ATOM_ATOM);
    w.above = state.contains(stateAbove_);
    w.attention = state.contains(stateAttention_);
    const QList<quint32> owner = atoms(w.id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    w.owner = owner.isEmpty() ? 0 : owner.first();
}

// A property of 32-bit items (atoms, windows).
QList<quint32> XView::atoms(quint32 w, quint32 prop, quint32 type)
{
    const QByteArray bytes = property(w, prop, type);
    QList<quint32> out;
    // Whole items only: 8 bytes give two, and a remainder shorter than 4 bytes is ignored.
    for (qsizetype k = 0; k + 4 <= bytes.size(); k += 4)
        out.append(*reinterpret_cast<const quint32*>(bytes.constData() + k));
    return out;
}

quint32 XView::atom(const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr);
    const quint32 a = r ? r->atom : quint32(XCB_ATOM_NONE);
    free(r);
    return a;
}

QByteArray XView::property(quint32 w, quint32 prop, quint32 type)
{
    // The length is counted in 4-byte units, so at most 4096 bytes are read, which is 1024 windows
    // or atoms. A property of another type than the one asked for comes back with an empty value,
    // the same as one that is not set.
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, prop, type, 0, 1024), nullptr);
    QByteArray out;
    if (r)
        out = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    free(r);
    return out;
}

ManagedDisplay::ManagedDisplay(VirtualDisplay::WindowManager wm) : windowManager(wm)
{
    // The checks run from "cannot be had here" to "did not come up", and each one that fails
    // returns, so at most one of skip and failure is filled. A test has to look at both before it
    // uses `x`.
    if (inTheServersUpdateWindow()) {
        skip = "the program does not start at this hour";
        return;
    }
    const std::string name = VirtualDisplay::nameOf(wm);
    if (!VirtualDisplay::available(wm)) {
        skip = "needs Xvfb and " + name + " on the PATH (scripts/setup installs them)";
        return;
    }
    display = std::make_unique<VirtualDisplay>(wm);
    if (!display->isRunning()) {
        failure = "no virtual display managed by " + name + " could be started: " + display->windowManagerOutput();
        return;
    }
    // `x` is declared after `display` and so is destroyed first: the view disconnects before its
    // server is taken down.
    x = std::make_unique<XView>(display->name());
    if (!x->ok())
        failure = "no X connection to the virtual display";
}

} // namespace hk::test

#endif // HK_SUPPORT_XCB

#include "platform/nativex11.h"

#if HK_PLATFORM_XCB
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <poll.h>

#if HK_PLATFORM_XINPUT
#include <xcb/xinput.h>
#endif

namespace hk::nativex11 {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A list property of 32-bit items of type `type` on `window`; empty when it has
// none.
std::vector<uint32_t> listOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    std::vector<uint32_t> out;
    if (!c || property == XCB_ATOM_NONE)
        return out;
    Reply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr), &std::free);
    if (p && p->format == 32 && p->type == type) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p.get()));
        out.assign(v, v + xcb_get_property_value_length(p.get()) / int(sizeof(uint32_t)));
    }
    return out;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> a(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_connection_t* makeSecondConnection()
{
    xcb_connection_t* made = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(made)) {
        xcb_disconnect(made);
        return nullptr;
    }
    return made;
}

// Made once, for the program's life.
xcb_connection_t* theSecondConnection()
{
    static xcb_connection_t* const c = makeSecondConnection();
    return c;
}

class Watch;

// What the platform has asked once of a connection.
struct Known {
    xcb_connection_t* c = nullptr;
    // The application whose connection `c` is: a connection closed with it may be
    // followed by another at the same address, which learns everything anew.
    QPointer<QCoreApplication> app;
    std::map<std::string, xcb_atom_t, std::less<>> atoms;
    std::optional<uint8_t> inputOpcode;
    // The frame of each of the program's own windows, dropped as the X server tells
    // of the window's reparenting or destruction (the toolkit selects both on every
    // window of its own).
    std::map<xcb_window_t, xcb_window_t> frames;
    // The window manager's check window while one runs, none while none does;
    // unread until first asked, and again after the root's property changed.
    std::optional<xcb_window_t> checkWindow;
    std::unique_ptr<Watch> watch;
};

xcb_window_t readCheckWindow(xcb_connection_t* c, bool watched);

// Follows, on the application's connection, what the X server tells of windows the
// platform keeps something of: a window's frame is dropped as the window is
// reparented or destroyed; the window manager's check window is read again as the
// root's property changes, and known gone as it is destroyed, and whoever asked is
// told of each change (whenWindowManagerChanges).
class Watch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Watch(Known& known) : known_(known)
    {
        check_ = atom(known.c, "_NET_SUPPORTING_WM_CHECK");
        // The toolkit hears of the root's properties already; the mask is added
        // where it does not (the mask is the connection's own: set whole, it would
        // take the toolkit's away).
        const xcb_window_t top = root(known.c);
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(known.c, xcb_get_window_attributes(known.c, top), nullptr), &std::free);
        if (a && !(a->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(known.c, top, XCB_CW_EVENT_MASK, &mask);
        }
        qApp->installNativeEventFilter(this);
        // Read once the root's changes are heard: a change after the reading is told.
        known.checkWindow = readCheckWindow(known.c, true);
        told_ = *known.checkWindow;
    }
    void listen(QObject* context, std::function<void(bool, xcb_timestamp_t)> changed)
    {
        dropGone();
        listeners_.push_back({context, std::move(changed)});
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_REPARENT_NOTIFY:
            known_.frames.erase(reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->window);
            break;
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window;
            known_.frames.erase(gone);
            if (known_.checkWindow && *known_.checkWindow == gone && gone != XCB_WINDOW_NONE) {
                known_.checkWindow = XCB_WINDOW_NONE;
                tellLater(XCB_CURRENT_TIME);
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (p->atom == check_ && check_ != XCB_ATOM_NONE && p->window == root(known_.c)) {
                known_.checkWindow.reset();
                tellLater(p->time);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // Read once the events at hand have been read: a window manager replaced writes
    // the root's property right after its forerunner's check window goes.
    void tellLater(xcb_timestamp_t time)
    {
        if (time != XCB_CURRENT_TIME)
            time_ = time;
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, [this] { tell(); }, Qt::QueuedConnection);
    }

    void tell()
    {
        pending_ = false;
        const xcb_timestamp_t time = time_;
        time_ = XCB_CURRENT_TIME;
        if (!known_.checkWindow)
            known_.checkWindow = readCheckWindow(known_.c, true);
        const xcb_window_t now = *known_.checkWindow;
        if (now == told_)
            return;
        const xcb_window_t before = told_;
        told_ = now;
        dropGone();
        // Copied: a listener may add another.
        const std::vector<Listener> all = listeners_;
        if (before != XCB_WINDOW_NONE)
            for (const Listener& l : all)
                if (l.context)
                    l.changed(false, time);
        if (now != XCB_WINDOW_NONE)
            for (const Listener& l : all)
                if (l.context)
                    l.changed(true, time);
    }

    // Those whose context went: most wait only for one answer.
    void dropGone()
    {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [](const Listener& l) { return !l.context; }),
                         listeners_.end());
    }

    struct Listener {
        QPointer<QObject> context;
        std::function<void(bool, xcb_timestamp_t)> changed;
    };

    Known& known_;
    xcb_atom_t check_ = XCB_ATOM_NONE;
    xcb_window_t told_ = XCB_WINDOW_NONE;
    bool pending_ = false;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    std::vector<Listener> listeners_;
};

// What is known of `c`: the application's connection (while the application
// lives) or the second one; null for any other.
Known* knownOf(xcb_connection_t* c)
{
    if (!c)
        return nullptr;
    static Known second;
    if (c == theSecondConnection()) {
        second.c = c;
        return &second;
    }
    static Known app;
    if (c != connection())
        return nullptr;
    if (app.c != c || !app.app) {
        app.watch.reset();
        app.atoms.clear();
        app.inputOpcode.reset();
        app.frames.clear();
        app.checkWindow.reset();
        app.c = c;
        app.app = QCoreApplication::instance();
    }
    return &app;
}

// The application's record, its watch at work.
Known* watchedKnown()
{
    xcb_connection_t* c = connection();
    Known* known = c && qApp ? knownOf(c) : nullptr;
    if (known && !known->watch)
        known->watch = std::make_unique<Watch>(*known);
    return known;
}

// The first window of a window list property on `window`; none without one (or
// where the window is gone).
xcb_window_t firstWindowOf(xcb_connection_t* c, xcb_window_t window, const char* property)
{
    const std::vector<uint32_t> v = listOf(c, window, atom(c, property), XCB_ATOM_WINDOW);
    return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : xcb_window_t(v.front());
}

// The window manager's check window where it names itself; none otherwise. `watched`:
// the application's connection hears of the window's destruction from now on, so
// that one destroyed after this reading is heard of.
xcb_window_t readCheckWindow(xcb_connection_t* c, bool watched)
{
    const xcb_window_t named = firstWindowOf(c, root(c), "_NET_SUPPORTING_WM_CHECK");
    if (named == XCB_WINDOW_NONE)
        return XCB_WINDOW_NONE;
    if (watched) {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Gone already: that error is no one's business (Qt would print it).
        xcb_discard_reply(c, xcb_change_window_attributes_checked(c, named, XCB_CW_EVENT_MASK, &mask).sequence);
    }
    return firstWindowOf(c, named, "_NET_SUPPORTING_WM_CHECK") == named ? named : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t walkToFrame(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_window_t top = root(c);
    for (int depth = 0; window != XCB_WINDOW_NONE && depth < 16; ++depth) {
        Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        if (!t)
            return XCB_WINDOW_NONE;
        if (t->parent == top)
            return window;
        window = t->parent;
    }
    return XCB_WINDOW_NONE;
}

// The presses heard on the second connection (hearPresses).
struct PressHearing {
    bool on = false;
    bool heard = false;
    uint8_t opcode = 0; // the input extension's, on the second connection
};

PressHearing& hearing()
{
    static PressHearing h;
    return h;
}

// Notes a press or key among the second connection's events, while hearing.
void notePress(const xcb_generic_event_t& e)
{
#if HK_PLATFORM_XINPUT
    PressHearing& h = hearing();
    if (!h.on || (e.response_type & 0x7f) != XCB_GE_GENERIC)
        return;
    const auto& g = reinterpret_cast<const xcb_ge_generic_event_t&>(e);
    if (g.extension != h.opcode)
        return;
    const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(e);
    if (g.event_type == XCB_INPUT_RAW_KEY_PRESS)
        h.heard = h.heard || !(raw.flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT);
    else if (g.event_type == XCB_INPUT_RAW_BUTTON_PRESS)
        h.heard = h.heard || raw.detail < 4 || raw.detail > 7;
#else
    Q_UNUSED(e);
#endif
}

} // namespace

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

QWindow* ownWindow(xcb_window_t window)
{
    if (!qGuiApp || window == XCB_WINDOW_NONE)
        return nullptr;
    for (QWindow* w : QGuiApplication::allWindows()) {
        if (!w->handle() || xcb_window_t(w->winId()) != window)
            continue;
        while (w->parent())
            w = w->parent();
        return w;
    }
    return nullptr;
}

xcb_window_t root(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    Known* known = knownOf(c);
    if (!known)
        return internAtom(c, name);
    if (const auto a = known->atoms.find(std::string_view(name)); a != known->atoms.end())
        return a->second;
    const xcb_atom_t a = internAtom(c, name);
    // Not kept when the server did not answer: asked again next time.
    if (a != XCB_ATOM_NONE)
        known->atoms.emplace(name, a);
    return a;
}

uint8_t inputExtensionOpcode(xcb_connection_t* c)
{
    if (!c)
        return 0;
    Known* known = knownOf(c);
    if (known && known->inputOpcode)
        return *known->inputOpcode;
    static constexpr char kName[] = "XInputExtension";
    Reply<xcb_query_extension_reply_t> r(
        xcb_query_extension_reply(c, xcb_query_extension(c, uint16_t(sizeof kName - 1), kName), nullptr),
        &std::free);
    const uint8_t opcode = r && r->present ? r->major_opcode : 0;
    if (known && r)
        known->inputOpcode = opcode;
    return opcode;
}

bool windowManagerLive(xcb_connection_t* c)
{
    if (!c)
        return false;
    // The second connection goes to the application's server.
    Known* known = c == connection() || (c == theSecondConnection() && connection()) ? watchedKnown() : nullptr;
    if (!known)
        return readCheckWindow(c, false) != XCB_WINDOW_NONE;
    if (!known->checkWindow)
        known->checkWindow = readCheckWindow(known->c, true);
    return *known->checkWindow != XCB_WINDOW_NONE;
}

void whenWindowManagerChanges(QObject* context, std::function<void(bool, xcb_timestamp_t)> changed)
{
    Known* known = watchedKnown();
    if (!known || !context)
        return;
    windowManagerLive(known->c);
    known->watch->listen(context, std::move(changed));
}

bool windowManagerSupports(xcb_connection_t* c, const char* name)
{
    if (!windowManagerLive(c))
        return false;
    const xcb_atom_t wanted = atom(c, name);
    const std::vector<uint32_t> all = listOf(c, root(c), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return wanted != XCB_ATOM_NONE && std::find(all.begin(), all.end(), wanted) != all.end();
}

std::vector<xcb_window_t> stacking(xcb_connection_t* c)
{
    if (!windowManagerLive(c))
        return {};
    return listOf(c, root(c), atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

xcb_window_t frameOf(xcb_connection_t* c, xcb_window_t window)
{
    if (!c)
        return XCB_WINDOW_NONE;
    Known* known = c == connection() && qApp && ownWindow(window) ? watchedKnown() : nullptr;
    if (!known)
        return walkToFrame(c, window);
    if (const auto f = known->frames.find(window); f != known->frames.end())
        return f->second;
    // A reparenting after this reading reaches the watch after it.
    const xcb_window_t frame = walkToFrame(c, window);
    if (frame != XCB_WINDOW_NONE)
        known->frames[window] = frame;
    return frame;
}

std::vector<xcb_window_t> drawingOrder(xcb_connection_t* c)
{
    if (!c)
        return {};
    Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, root(c)), nullptr), &std::free);
    if (!t)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(t.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(t.get()));
}

xcb_window_t activeWindow(xcb_connection_t* c)
{
    return c ? firstWindowOf(c, root(c), "_NET_ACTIVE_WINDOW") : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t inputFocus(xcb_connection_t* c)
{
    if (!c)
        return XCB_WINDOW_NONE;
    Reply<xcb_get_input_focus_reply_t> f(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    if (!f || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT || f->focus == root(c))
        return XCB_WINDOW_NONE;
    // Where a window manager focuses nothing (openbox: its check window).
    if (windowManagerLive(c) && f->focus == firstWindowOf(c, root(c), "_NET_SUPPORTING_WM_CHECK"))
        return XCB_WINDOW_NONE;
    return f->focus;
}

std::optional<uint8_t> mapState(xcb_connection_t* c, xcb_window_t window)
{
    if (!c || window == XCB_WINDOW_NONE)
        return std::nullopt;
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    return a ? std::optional<uint8_t>(a->map_state) : std::nullopt;
}

void sync(xcb_connection_t* c)
{
    if (c)
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

std::optional<Press> pressOf(xcb_connection_t* c, const xcb_generic_event_t& e)
{
    const auto word = [&](size_t offset) {
        uint32_t v = 0;
        std::memcpy(&v, reinterpret_cast<const char*>(&e) + offset, sizeof v);
        return v;
    };
    // Buttons 4 to 7 are a wheel's turns.
    const auto clicking = [](uint32_t button) { return button < 4 || button > 7; };
    switch (e.response_type & 0x7f) {
    case XCB_BUTTON_PRESS: {
        const auto& b = reinterpret_cast<const xcb_button_press_event_t&>(e);
        if (!clicking(b.detail))
            return std::nullopt;
        return Press{b.event, b.time};
    }
    case XCB_GE_GENERIC: {
        const auto& g = reinterpret_cast<const xcb_ge_generic_event_t&>(e);
        const uint8_t opcode = inputExtensionOpcode(c);
        if (!opcode || g.extension != opcode)
            return std::nullopt;
        // The input extension's device events: their type, the device, the time (at
        // byte 12), the button (16), the root (20) and the window (24).
        constexpr uint16_t kButtonPress = 4, kTouchBegin = 18;
        if (g.event_type == kTouchBegin || (g.event_type == kButtonPress && clicking(word(16))))
            return Press{xcb_window_t(word(24)), word(12)};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

KeyboardMoved moveKeyboard(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time, KeyboardFrom from)
{
    if (!c || window == XCB_WINDOW_NONE)
        return {KeyboardMove::NoWay};
    const auto focus = [c] {
        Reply<xcb_get_input_focus_reply_t> f(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                             &std::free);
        return f ? f->focus : xcb_window_t(XCB_WINDOW_NONE);
    };
    xcb_grab_server(c);
    const xcb_window_t before = focus();
    const std::optional<uint8_t> state = mapState(c, window);
    KeyboardMoved moved{KeyboardMove::Elsewhere};
    const bool ours = ownWindow(before) != nullptr;
    // No one's window: no focus, the pointer's, the root, or the window manager's
    // check window (where openbox focuses nothing).
    const bool nobodys = before == XCB_WINDOW_NONE || before == XCB_INPUT_FOCUS_POINTER_ROOT ||
                         before == root(c) ||
                         (windowManagerLive(c) && before == firstWindowOf(c, root(c), "_NET_SUPPORTING_WM_CHECK"));
    if ((from == KeyboardFrom::TheProgram && !ours) || (from == KeyboardFrom::NoOtherProgram && !ours && !nobodys)) {
        moved = {KeyboardMove::Elsewhere};
    } else if (state != XCB_MAP_STATE_VIEWABLE) {
        moved = {KeyboardMove::NotViewable};
    } else if (before == window) {
        moved = {KeyboardMove::AlreadyThere};
    } else {
        // Back to the window's own parent should it go: the window manager then
        // gives the keyboard where it chooses, as for any window unmapped. Checked
        // with nothing in between, so an error is none of anyone's business.
        const xcb_void_cookie_t asked = xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, time);
        xcb_discard_reply(c, asked.sequence);
        moved = focus() == window ? KeyboardMoved{KeyboardMove::Given, asked.sequence}
                                  : KeyboardMoved{KeyboardMove::Refused};
    }
    xcb_ungrab_server(c);
    xcb_flush(c);
    return moved;
}

bool setKeyboardOn(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time)
{
    const KeyboardMove how = moveKeyboard(c, window, time).how;
    return how != KeyboardMove::NotViewable && how != KeyboardMove::NoWay;
}

void askKeyboardFor(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time)
{
    constexpr uint32_t kFromAPager = 2;
    request(c, window, atom(c, "_NET_ACTIVE_WINDOW"), kFromAPager, time);
    xcb_flush(c);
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

bool hasState(xcb_connection_t* c, xcb_window_t window, const char* state)
{
    if (!c)
        return false;
    const xcb_atom_t wanted = atom(c, state);
    const std::vector<xcb_atom_t> now = states(c, window);
    return wanted != XCB_ATOM_NONE && std::find(now.begin(), now.end(), wanted) != now.end();
}

std::vector<uint32_t> frameExtents(xcb_connection_t* c, xcb_window_t window)
{
    return listOf(c, window, c ? atom(c, "_NET_FRAME_EXTENTS") : xcb_atom_t(XCB_ATOM_NONE), XCB_ATOM_CARDINAL);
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

void requestFrameExtents(xcb_connection_t* c, xcb_window_t window)
{
    request(c, window, atom(c, "_NET_REQUEST_FRAME_EXTENTS"), 0);
}

void restack(xcb_connection_t* c, xcb_window_t window, xcb_window_t sibling, bool above)
{
    constexpr uint32_t kFromAPager = 2;
    request(c, window, atom(c, "_NET_RESTACK_WINDOW"), kFromAPager, sibling,
            above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW);
}

xcb_connection_t* secondConnection(xcb_window_t window)
{
    xcb_connection_t* c = theSecondConnection();
    if (!c || xcb_connection_has_error(c))
        return nullptr;
    // The application's window is there on it: the same server.
    return mapState(c, window) ? c : nullptr;
}

bool readEventsUntil(xcb_connection_t* second, int ms, const std::function<bool(const xcb_generic_event_t&)>& enough)
{
    const QDeadlineTimer deadline(ms);
    while (!xcb_connection_has_error(second) && !deadline.hasExpired()) {
        Reply<xcb_generic_event_t> e(xcb_poll_for_event(second), &std::free);
        if (e)
            notePress(*e);
        if (e && enough(*e))
            return true;
        if (!e) {
            pollfd fd{xcb_get_file_descriptor(second), POLLIN, 0};
            ::poll(&fd, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        }
    }
    return false;
}

bool waitOnWindow(xcb_window_t window, uint32_t events, int ms, const std::function<bool(xcb_connection_t*)>& done)
{
    xcb_connection_t* app = connection();
    if (!app)
        return false;
    // What the application has asked so far is done before the second connection
    // reads.
    sync(app);
    xcb_connection_t* c = secondConnection(window);
    if (!c) {
        QElapsedTimer waited;
        waited.start();
        bool held = done(app);
        for (; !held && waited.elapsed() < ms; held = done(app))
            QThread::msleep(2);
        return held;
    }
    // Selected before the first reading: a change after it is heard.
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
    const bool held = done(c) || readEventsUntil(c, ms, [&](const xcb_generic_event_t&) { return done(c); });
    const uint32_t none = 0;
    // The window may be gone by now: that error is no one's business.
    xcb_discard_reply(c, xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &none).sequence);
    xcb_flush(c);
    return held;
}

bool hearPresses(xcb_window_t programWindow)
{
#if HK_PLATFORM_XINPUT
    xcb_connection_t* c = secondConnection(programWindow);
    if (!c)
        return false;
    PressHearing& h = hearing();
    if (!h.opcode) {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
        if (!ext || !ext->present)
            return false;
        // Its second version's events come only to a client that says it knows them.
        Reply<xcb_input_xi_query_version_reply_t> v(
            xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr), &std::free);
        if (!v || v->major_version < 2)
            return false;
        h.opcode = ext->major_opcode;
    }
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } select{{XCB_INPUT_DEVICE_ALL, 1},
             XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(c, root(c), 1, &select.head);
    // In force for all the server handles from the answer on.
    sync(c);
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c))
        std::free(e);
    h.on = true;
    h.heard = false;
    return true;
#else
    Q_UNUSED(programWindow);
    return false;
#endif
}

void stopHearingPresses()
{
#if HK_PLATFORM_XINPUT
    PressHearing& h = hearing();
    if (!h.on)
        return;
    h.on = false;
    h.heard = false;
    xcb_connection_t* c = theSecondConnection();
    if (!c || xcb_connection_has_error(c))
        return;
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } select{{XCB_INPUT_DEVICE_ALL, 1}, 0};
    xcb_input_xi_select_events(c, root(c), 1, &select.head);
    xcb_flush(c);
#endif
}

bool pressHeard()
{
    PressHearing& h = hearing();
    xcb_connection_t* c = theSecondConnection();
    if (!h.on || !c || xcb_connection_has_error(c))
        return false;
    // Every event the server sent before the answer is queued by then.
    sync(c);
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c)) {
        notePress(*e);
        std::free(e);
    }
    return h.heard;
}

} // namespace hk::nativex11
#endif

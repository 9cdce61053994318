#include "platform/nativestate.h"

#include "platform/nativex11.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if HK_PLATFORM_XCB
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>
#endif

namespace hk {

#if HK_PLATFORM_XCB

namespace {

// The ICCCM's values.
constexpr quint32 kWithdrawnState = 0;
constexpr quint32 kNormalState = 1;
constexpr quint32 kIconicState = 3;
constexpr quint32 kStateHint = 1u << 1;
constexpr int kHintsWords = 9; // flags, input, initial_state, icon pixmap/window/x/y/mask, group

// A window manager busy with other windows may take a while; one that never
// answers must not hold the program for long.
constexpr int kLetGoWaitMs = 2000;

// The window's WM_STATE as the window manager last set it; none when it has set
// none (or deleted it on letting go).
constexpr quint32 kNoState = 0xffffffff;
quint32 wmStateOf(xcb_connection_t* c, xcb_window_t w, xcb_atom_t wmState)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmState, wmState, 0, 1), nullptr);
    const quint32 state = r && r->type == wmState && xcb_get_property_value_length(r) >= 4
                              ? *static_cast<const quint32*>(xcb_get_property_value(r))
                              : kNoState;
    std::free(r);
    return state;
}

// The window manager still manages the window: its WM_STATE is there and is not
// Withdrawn (a window manager deletes it, or sets it so, once it lets go).
bool stillHeld(xcb_connection_t* c, xcb_window_t w, xcb_atom_t wmState)
{
    const quint32 state = wmStateOf(c, w, wmState);
    return state != kNoState && state != kWithdrawnState;
}

xcb_atom_t wmStateAtom(xcb_connection_t* c)
{
    return nativex11::atom(c, "WM_STATE");
}

// Waits until `done` holds, read again as the X server tells of a change of the
// window's properties or mapping.
void waitForTheWindowManager(xcb_connection_t* c, xcb_window_t w, const std::function<bool(xcb_connection_t*)>& done)
{
    if (!done(c))
        nativex11::waitOnWindow(w, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY, kLetGoWaitMs,
                                done);
}

bool mapped(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool on = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(a);
    return on;
}

void startNormal(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kHintsWords), nullptr);
    quint32 hints[kHintsWords] = {};
    if (r && r->type == XCB_ATOM_WM_HINTS)
        std::memcpy(hints, xcb_get_property_value(r),
                    std::min<size_t>(sizeof hints, size_t(std::max(0, xcb_get_property_value_length(r)))));
    std::free(r);
    if ((hints[0] & kStateHint) && hints[2] == kNormalState)
        return;
    hints[0] |= kStateHint;
    hints[2] = kNormalState;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kHintsWords, hints);
}

} // namespace

void readyForMapping(QWindow* window)
{
    xcb_connection_t* c = nativex11::connection();
    if (!c || !window || !window->handle() || (window->windowStates() & Qt::WindowMinimized))
        return;
    const auto w = xcb_window_t(window->winId());
    // Hidden, but the window manager still frames it: it has yet to read the unmap.
    // (One gone left its WM_STATE behind: nothing lets go of the window then.)
    if (const xcb_atom_t wmState = wmStateAtom(c);
        wmState != XCB_ATOM_NONE && !mapped(c, w) && nativex11::windowManagerLive(c))
        waitForTheWindowManager(c, w, [&](xcb_connection_t* on) { return !stillHeld(on, w, wmState); });
    startNormal(c, w);
    xcb_flush(c);
}

void readyForUnmapping(QWindow* window)
{
    xcb_connection_t* c = nativex11::connection();
    if (!c || !window || !window->handle())
        return;
    const auto w = xcb_window_t(window->winId());
    // Asked to be mapped, but neither mapped nor held minimised yet: the window
    // manager has yet to read the map request (without one, the server maps it at
    // once).
    if (const xcb_atom_t wmState = wmStateAtom(c); wmState != XCB_ATOM_NONE && nativex11::windowManagerLive(c))
        waitForTheWindowManager(c, w,
                                [&](xcb_connection_t* on) { return mapped(on, w) || stillHeld(on, w, wmState); });
}

namespace {

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

std::vector<xcb_atom_t> atomsIn(const Reply& p)
{
    if (!p || p->format != 32 || p->type != XCB_ATOM_ATOM)
        return {};
    const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(p.get()));
    return std::vector<xcb_atom_t>(v, v + xcb_get_property_value_length(p.get()) / int(sizeof(xcb_atom_t)));
}

bool holds(const std::vector<xcb_atom_t>& atoms, xcb_atom_t a)
{
    return a != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), a) != atoms.end();
}

// What the window manager has set on a window and says it supports, read in one
// round trip.
struct WindowManagerView {
    quint32 wmState = kNoState;
    std::vector<xcb_atom_t> netState;
    std::vector<xcb_atom_t> supported;
};

WindowManagerView viewOf(xcb_connection_t* c, xcb_window_t w)
{
    // A window manager gone leaves its word on the windows and the root: with none
    // running, none is read.
    if (!nativex11::windowManagerLive(c))
        return {};
    const xcb_atom_t wmState = wmStateAtom(c);
    const xcb_atom_t netState = nativex11::atom(c, "_NET_WM_STATE");
    const xcb_atom_t supported = nativex11::atom(c, "_NET_SUPPORTED");
    const auto stateCookie = xcb_get_property(c, 0, w, wmState, wmState, 0, 1);
    const auto netCookie = xcb_get_property(c, 0, w, netState, XCB_ATOM_ATOM, 0, 64);
    const auto supportedCookie = xcb_get_property(c, 0, nativex11::root(c), supported, XCB_ATOM_ATOM, 0, 1024);
    WindowManagerView v;
    const Reply state(xcb_get_property_reply(c, stateCookie, nullptr), &std::free);
    if (state && state->type == wmState && xcb_get_property_value_length(state.get()) >= 4)
        v.wmState = *static_cast<const quint32*>(xcb_get_property_value(state.get()));
    v.netState = atomsIn(Reply(xcb_get_property_reply(c, netCookie, nullptr), &std::free));
    v.supported = atomsIn(Reply(xcb_get_property_reply(c, supportedCookie, nullptr), &std::free));
    return v;
}

QWindow* nativeOf(const QWidget* w)
{
    QWindow* native = w ? w->windowHandle() : nullptr;
    return native && native->handle() ? native : nullptr;
}

bool toolkitMinimised(const QWidget* w)
{
    const QWindow* native = w->windowHandle();
    return (w->windowState() & Qt::WindowMinimized) || (native && (native->windowStates() & Qt::WindowMinimized));
}

} // namespace

bool minimised(const QWidget* window)
{
    if (!window)
        return false;
    const bool toolkit = toolkitMinimised(window);
    xcb_connection_t* c = nativex11::connection();
    QWindow* native = nativeOf(window);
    if (!c || !native || wmStateAtom(c) == XCB_ATOM_NONE)
        return toolkit;
    const WindowManagerView v = viewOf(c, xcb_window_t(native->winId()));
    const bool iconic = v.wmState == kIconicState;
    const xcb_atom_t hidden = nativex11::atom(c, "_NET_WM_STATE_HIDDEN");
    if (!holds(v.supported, hidden))
        return toolkit || iconic;
    if (holds(v.netState, hidden))
        return true;
    // Iconic without HIDDEN: rolled up to its title bar, on the screen.
    return !iconic && toolkit;
}

void minimise(QWidget* window)
{
    if (!window || minimised(window))
        return;
    xcb_connection_t* c = nativex11::connection();
    QWindow* native = nativeOf(window);
    // A window rolled up (or one the toolkit counts minimised already, which it asks
    // nothing for) is minimised through its state.
    if (c && native &&
        (toolkitMinimised(window) || nativex11::hasState(c, xcb_window_t(native->winId()), "_NET_WM_STATE_SHADED")) &&
        nativex11::windowManagerSupports(c, "_NET_WM_STATE_HIDDEN")) {
        // Added as a program asks for a state of its own window (source 1).
        nativex11::request(c, xcb_window_t(native->winId()), nativex11::atom(c, "_NET_WM_STATE"), 1,
                           nativex11::atom(c, "_NET_WM_STATE_HIDDEN"), 0, 1);
        xcb_flush(c);
    }
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
}

void bringBack(QWidget* window)
{
    if (!window || !minimised(window))
        return;
    if (toolkitMinimised(window)) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        return;
    }
    // The toolkit has not heard yet: a window mapped again leaves the Iconic state.
    xcb_connection_t* c = nativex11::connection();
    if (QWindow* native = nativeOf(window); c && native) {
        xcb_map_window(c, xcb_window_t(native->winId()));
        xcb_flush(c);
    }
}

namespace {

class StateWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        xcb_connection_t* c = nativex11::connection();
        if (!c || (p->atom != wmStateAtom(c) && p->atom != nativex11::atom(c, "_NET_WM_STATE")))
            return false;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->handle() || xcb_window_t(w->winId()) != p->window)
                continue;
            // Posted: the toolkit handles the same notice first.
            if (QObject* widget = QWidget::find(WId(p->window)))
                QCoreApplication::postEvent(widget, new QEvent(windowManagerStateEvent()));
            break;
        }
        return false;
    }
};

// A window manager that stopped answering holds nothing for ever. Not sooner: a busy
// window manager answers late, and a keyboard handed on before its answer reaches it
// after the minimise it is still to read, and brings both back.
constexpr int kAnswerWaitMs = 10000;

// A window of the program's own, never shown, whose frame the window manager is
// asked for (_NET_REQUEST_FRAME_EXTENTS): it answers by setting _NET_FRAME_EXTENTS on
// the window, and reads its requests and the X server's events in order. `events`:
// what the program hears of the window.
xcb_window_t askForAStandInsFrame(xcb_connection_t* c, uint32_t events)
{
    const xcb_window_t standIn = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, standIn, nativex11::root(c), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    nativex11::requestFrameExtents(c, standIn);
    xcb_flush(c);
    return standIn;
}

void dropStandIn(xcb_window_t& standIn)
{
    if (!standIn)
        return;
    if (xcb_connection_t* c = nativex11::connection()) {
        xcb_destroy_window(c, standIn);
        xcb_flush(c);
    }
    standIn = 0;
}

// Polls until the pointer's buttons are up, then asks the window manager for the
// frame of a window never shown (_NET_REQUEST_FRAME_EXTENTS) and waits for its answer:
// it reads its requests and the X server's events in order.
class AfterThePress : public QObject {
public:
    AfterThePress(QObject* context, std::function<void()> then) : QObject(context), then_(std::move(then))
    {
        // Asked of a window manager that went since: no answer comes.
        nativex11::whenWindowManagerChanges(this, [this](bool, xcb_timestamp_t) {
            if (standIn_)
                finish();
        });
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(kTickMs);
        step();
    }
    ~AfterThePress() override { dropStandIn(standIn_); }

private:
    static constexpr int kTickMs = 10;

    void step()
    {
        xcb_connection_t* c = nativex11::connection();
        if (!c) {
            finish();
            return;
        }
        if (!standIn_) {
            std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> p(
                xcb_query_pointer_reply(c, xcb_query_pointer(c, nativex11::root(c)), nullptr), &std::free);
            constexpr quint16 kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                         XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                         XCB_KEY_BUT_MASK_BUTTON_5;
            if (p && (p->mask & kButtons))
                return;
            if (!nativex11::windowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS")) {
                finish();
                return;
            }
            standIn_ = askForAStandInsFrame(c, 0);
            asked_.start();
            return;
        }
        if (!nativex11::frameExtents(c, standIn_).empty() || asked_.elapsed() >= kAnswerWaitMs)
            finish();
    }

    void finish()
    {
        tick_.stop();
        dropStandIn(standIn_);
        const std::function<void()> then = std::move(then_);
        deleteLater();
        if (then)
            then();
    }

    std::function<void()> then_;
    QTimer tick_;
    QElapsedTimer asked_;
    xcb_window_t standIn_ = 0;
};

// The window manager's answer read as the X server's event (PropertyNotify on the
// stand-in), in its place among the others. `then` runs from the event loop, not
// from inside the toolkit's reading: a filter of the caller's own has seen every
// event before the answer by then.
class WindowManagerAnswer : public QObject, public QAbstractNativeEventFilter {
public:
    WindowManagerAnswer(QObject* context, std::function<void()> then) : QObject(context), then_(std::move(then))
    {
        xcb_connection_t* c = nativex11::connection();
        extents_ = nativex11::atom(c, "_NET_FRAME_EXTENTS");
        qApp->installNativeEventFilter(this);
        standIn_ = askForAStandInsFrame(c, XCB_EVENT_MASK_PROPERTY_CHANGE);
        guard_.setSingleShot(true);
        connect(&guard_, &QTimer::timeout, this, &WindowManagerAnswer::finish);
        guard_.start(kAnswerWaitMs);
        // Asked of a window manager that went since (another may have come): no
        // answer comes.
        nativex11::whenWindowManagerChanges(this, [this](bool, xcb_timestamp_t) { finish(); });
    }
    ~WindowManagerAnswer() override
    {
        qApp->removeNativeEventFilter(this);
        dropStandIn(standIn_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (!standIn_ || type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->window == standIn_ && p->atom == extents_) {
            dropStandIn(standIn_);
            QMetaObject::invokeMethod(this, &WindowManagerAnswer::finish, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void finish()
    {
        if (!then_)
            return;
        guard_.stop();
        qApp->removeNativeEventFilter(this);
        dropStandIn(standIn_);
        const std::function<void()> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

    std::function<void()> then_;
    QTimer guard_;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
    xcb_window_t standIn_ = 0;
};

} // namespace

void watchWindowManagerStates()
{
    // One for the program's life, held here.
    static StateWatch* watch = nullptr;
    if (watch || !qApp || !nativex11::connection())
        return;
    watch = new StateWatch;
    qApp->installNativeEventFilter(watch);
}

void afterTheUsersPress(QObject* context, std::function<void()> then)
{
    if (!nativex11::connection() || !context) {
        then();
        return;
    }
    new AfterThePress(context, std::move(then));
}

void afterTheWindowManager(QObject* context, std::function<void()> then)
{
    xcb_connection_t* c = nativex11::connection();
    if (!c || !context || !nativex11::windowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS")) {
        then();
        return;
    }
    new WindowManagerAnswer(context, std::move(then));
}

KeyboardMove giveKeyboardWithinTheProgram(QWindow* window)
{
    xcb_connection_t* c = nativex11::connection();
    if (!c || !window || !window->handle())
        return KeyboardMove::Elsewhere;
    xcb_grab_server(c);
    const auto to = xcb_window_t(window->winId());
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    const QList<QWindow*> ours = QGuiApplication::topLevelWindows();
    const bool inTheProgram = focus && std::any_of(ours.begin(), ours.end(), [&](const QWindow* w) {
        return w->handle() && xcb_window_t(w->winId()) == focus->focus;
    });
    KeyboardMove result = KeyboardMove::Elsewhere;
    if (inTheProgram) {
        result = KeyboardMove::NotMapped;
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, to), nullptr);
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) {
            // Back to the window's own parent should it go: the window manager then
            // gives the keyboard where it chooses, as for any window unmapped.
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, to, XCB_CURRENT_TIME);
            result = KeyboardMove::Given;
        }
        std::free(a);
    }
    xcb_ungrab_server(c);
    xcb_flush(c);
    return result;
}

bool giveKeyboardWithoutAWindowManager(QWindow* window, quint32 time)
{
    xcb_connection_t* c = nativex11::connection();
    if (!c || !window || !window->handle() || nativex11::windowManagerLive(c))
        return false;
    return nativex11::setKeyboardOn(c, xcb_window_t(window->winId()), time);
}

namespace {

// See keepTheKeyboardAcrossWindowManagers.
class KeyboardAcrossWindowManagers : public QObject, public QAbstractNativeEventFilter {
public:
    KeyboardAcrossWindowManagers() : QObject(qApp)
    {
        live_ = nativex11::windowManagerLive(nativex11::connection());
        nativex11::whenWindowManagerChanges(this, [this](bool live, xcb_timestamp_t time) {
            if (live)
                came(time);
            else
                went();
        });
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_FOCUS_IN: {
            // With none running, the keyboard moves only as a program sets it.
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            if (!live_ && f->mode != XCB_NOTIFY_MODE_GRAB && f->mode != XCB_NOTIFY_MODE_UNGRAB &&
                f->detail != XCB_NOTIFY_DETAIL_INFERIOR && f->detail != XCB_NOTIFY_DETAIL_POINTER &&
                f->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT && f->detail != XCB_NOTIFY_DETAIL_NONE)
                if (QWindow* w = ours(f->event))
                    had_ = w;
            break;
        }
        case XCB_REPARENT_NOTIFY:
            if (due_ && reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->window == xcb_window_t(due_->winId()))
                tryLater();
            break;
        case XCB_MAP_NOTIFY: {
            const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
            if (due_ && frame_ != XCB_WINDOW_NONE && m->window == frame_)
                tryLater();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // The program's top-level window `id`; null for any other.
    static QWindow* ours(xcb_window_t id)
    {
        if (id == XCB_WINDOW_NONE)
            return nullptr;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && xcb_window_t(w->winId()) == id)
                return w;
        return nullptr;
    }

    void went()
    {
        live_ = false;
        due_ = nullptr;
        // What the one that went named last, before the next writes anything.
        if (!had_)
            had_ = ours(nativex11::activeWindow(nativex11::connection()));
    }

    void came(xcb_timestamp_t time)
    {
        live_ = true;
        // None went before it, as the program saw: the root's word as it came.
        due_ = had_ ? had_.data() : ours(nativex11::activeWindow(nativex11::connection()));
        had_ = nullptr;
        time_ = time;
        frame_ = XCB_WINDOW_NONE;
        tryLater();
    }

    // Once the events at hand have been read (the platform's record of frames
    // among them).
    void tryLater()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                tryNow();
            },
            Qt::QueuedConnection);
    }

    // The window is back on the screen in a frame of the new window manager's: the
    // keyboard set on it now stays (set while it is still to be framed, the
    // reframing would take it away again). Stamped with the time the window manager
    // came: the X server refuses it where anyone moved the keyboard since (the user's
    // click, the window manager's own choice).
    void tryNow()
    {
        xcb_connection_t* c = nativex11::connection();
        QWindow* w = due_;
        if (!c || !w || !w->handle() || !w->isVisible() || !nativex11::windowManagerLive(c)) {
            due_ = nullptr;
            return;
        }
        if (const QWidget* widget = QWidget::find(w->winId()); widget && minimised(widget)) {
            due_ = nullptr;
            return;
        }
        const auto id = xcb_window_t(w->winId());
        const xcb_window_t frame = nativex11::frameOf(c, id);
        if (frame == XCB_WINDOW_NONE || frame == id)
            return; // not framed yet: its reparenting is heard
        if (frame != frame_) {
            // Heard from before the reading on: a mapping after it is heard.
            frame_ = frame;
            nativex11::watchStructure(c, frame);
        }
        if (nativex11::inputFocus(c) != XCB_WINDOW_NONE) {
            due_ = nullptr; // someone's window has it: that stands
            return;
        }
        if (nativex11::setKeyboardOn(c, id, time_))
            due_ = nullptr;
        // else not on the screen yet: its frame's mapping is heard
    }

    bool live_ = false;
    // The window that had the keyboard as the last window manager went.
    QPointer<QWindow> had_;
    // The window to get it back once the new one has it on the screen.
    QPointer<QWindow> due_;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    xcb_window_t frame_ = XCB_WINDOW_NONE;
    bool pending_ = false;
};

} // namespace

void keepTheKeyboardAcrossWindowManagers()
{
    // One for the program's life, held by the application.
    static QPointer<KeyboardAcrossWindowManagers> keeper;
    if (keeper || !qApp || !nativex11::connection())
        return;
    keeper = new KeyboardAcrossWindowManagers;
}

#else

void readyForMapping(QWindow*) {}
void readyForUnmapping(QWindow*) {}
bool minimised(const QWidget* window)
{
    return window && (window->windowState() & Qt::WindowMinimized);
}
void minimise(QWidget* window)
{
    if (window && !minimised(window))
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
}
void bringBack(QWidget* window)
{
    if (window && minimised(window))
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}
void watchWindowManagerStates() {}
void keepTheKeyboardAcrossWindowManagers() {}
KeyboardMove giveKeyboardWithinTheProgram(QWindow*)
{
    return KeyboardMove::Elsewhere;
}
bool giveKeyboardWithoutAWindowManager(QWindow*, quint32)
{
    return false;
}
void afterTheUsersPress(QObject*, std::function<void()> then)
{
    then();
}
void afterTheWindowManager(QObject*, std::function<void()> then)
{
    then();
}

#endif

QEvent::Type windowManagerStateEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace hk

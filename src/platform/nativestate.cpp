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
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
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
    const std::optional<uint8_t> state = nativex11::mapState(c, w);
    return state && *state != XCB_MAP_STATE_UNMAPPED;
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

// The program's own request to minimise a window, kept on the widget (a number for
// each request, so that the answer to an earlier one ends none asked since) until
// the window manager has answered a question asked after it: it reads its requests
// in order, so by then it has minimised the window (marked HIDDEN) or refused.
constexpr const char* kOwnMinimise = "hkOwnMinimise";
quint64 ownMinimiseAsked(const QWidget* w)
{
    return w->property(kOwnMinimise).toULongLong();
}
void endOwnMinimise(QWidget* w)
{
    if (ownMinimiseAsked(w))
        w->setProperty(kOwnMinimise, QVariant());
}

// Called right before the request goes out: the toolkit tells the widget of its new
// state at once, and what follows it reads the window minimised.
quint64 ownMinimiseComing(QWidget* w)
{
    static quint64 last = 0;
    w->setProperty(kOwnMinimise, ++last);
    return last;
}

// Called once the request is on its way: the question goes after it. Nothing is
// told of the answer: the window manager's HIDDEN came before it, and a refusal is
// no change to answer.
void askAfterOwnMinimise(QWidget* w, quint64 request)
{
    QPointer<QWidget> widget(w);
    afterTheWindowManager(w, [widget, request](ServerTime) {
        if (widget && ownMinimiseAsked(widget) == request)
            endOwnMinimise(widget);
    });
}

} // namespace

bool minimised(const QWidget* window)
{
    if (!window)
        return false;
    xcb_connection_t* c = nativex11::connection();
    QWindow* native = nativeOf(window);
    // One gone leaves its word on the window: with none running, the toolkit's
    // reading is all there is.
    if (!c || !native || wmStateAtom(c) == XCB_ATOM_NONE || !nativex11::windowManagerLive(c))
        return toolkitMinimised(window);
    const auto w = xcb_window_t(native->winId());
    if (!nativex11::windowManagerSupports(c, "_NET_WM_STATE_HIDDEN"))
        return toolkitMinimised(window) || wmStateOf(c, w, wmStateAtom(c)) == kIconicState;
    if (nativex11::hasState(c, w, "_NET_WM_STATE_HIDDEN")) {
        // The program's own request, if any, is done with.
        endOwnMinimise(const_cast<QWidget*>(window));
        return true;
    }
    // Iconic without HIDDEN is rolled up to its title bar, on the screen; the toolkit
    // may still count it minimised, or count minimised one the window manager has
    // brought back, until it reads WM_STATE again.
    return ownMinimiseAsked(window) != 0;
}

bool minimiseAskedByTheProgram(const QWidget* window)
{
    return window && ownMinimiseAsked(window) != 0;
}

void minimise(QWidget* window)
{
    if (!window || minimised(window))
        return;
    xcb_connection_t* c = nativex11::connection();
    QWindow* native = nativeOf(window);
    const quint64 request = window->isVisible() ? ownMinimiseComing(window) : 0;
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
    if (request)
        askAfterOwnMinimise(window, request);
}

void bringBack(QWidget* window)
{
    if (!window || !minimised(window))
        return;
    endOwnMinimise(window);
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

void askWindowState(QWidget* window, Qt::WindowStates states)
{
    if (!window)
        return;
    // The toolkit asks the window manager only for a change of its own reading.
    const bool asks = window->isVisible() && (states & Qt::WindowMinimized) &&
                      !(window->windowState() & Qt::WindowMinimized);
    if (!(states & Qt::WindowMinimized))
        endOwnMinimise(window);
    const quint64 request = asks ? ownMinimiseComing(window) : 0;
    window->setWindowState(states);
    if (request)
        askAfterOwnMinimise(window, request);
}

namespace {

class StateWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t window = XCB_WINDOW_NONE;
        switch (e->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            xcb_connection_t* c = nativex11::connection();
            if (c && (p->atom == wmStateAtom(c) || p->atom == nativex11::atom(c, "_NET_WM_STATE")))
                window = p->window;
            break;
        }
        case XCB_MAP_NOTIFY:
            // A window a window manager unmaps while it keeps it rolled up (icewm) is
            // mapped again only after its state says unrolled.
            window = reinterpret_cast<const xcb_map_notify_event_t*>(e)->window;
            break;
        default:
            break;
        }
        if (window == XCB_WINDOW_NONE)
            return false;
        // Posted: the toolkit handles the same notice first.
        if (QWindow* w = nativex11::ownWindow(window); w && w->winId() == WId(window))
            if (QObject* widget = QWidget::find(WId(window)))
                QCoreApplication::postEvent(widget, new QEvent(windowManagerStateEvent()));
        return false;
    }
};

// A window manager that stopped answering holds nothing for ever. Not sooner: a busy
// window manager answers late, and a keyboard handed on before its answer reaches it
// after the minimise it is still to read, and brings both back.
constexpr int kWindowManagerAnswerWaitMs = 10000;
// A button held longer than this is a drag, not a press on a frame's button: the
// wait goes on to the window manager's answer.
constexpr int kButtonsUpWaitMs = 10000;
// How long a question goes unanswered before it is asked again, where it is asked
// until answered (WindowManagerAnswer).
constexpr int kAskAgainMs = 1000;

// The X server time an event carries, read as it reaches the program; 0 for one
// without (a focus change, a client message).
ServerTime timeOf(const xcb_generic_event_t& e)
{
    const auto at = [&](size_t offset) {
        ServerTime t = 0;
        std::memcpy(&t, reinterpret_cast<const char*>(&e) + offset, sizeof t);
        return t;
    };
    switch (e.response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
    case XCB_SELECTION_CLEAR:
    case XCB_SELECTION_REQUEST:
    case XCB_SELECTION_NOTIFY:
        return at(4);
    case XCB_PROPERTY_NOTIFY:
        return at(offsetof(xcb_property_notify_event_t, time));
    case XCB_GE_GENERIC: {
        // The input extension's events: their type and device, then the time.
        const auto& g = reinterpret_cast<const xcb_ge_generic_event_t&>(e);
        const uint8_t opcode = nativex11::inputExtensionOpcode(nativex11::connection());
        return opcode && g.extension == opcode ? at(12) : 0;
    }
    default:
        return 0;
    }
}

// The time of the latest event read that carries one.
class EventTimes : public QAbstractNativeEventFilter {
public:
    static EventTimes& watch()
    {
        static EventTimes* const w = [] {
            auto* t = new EventTimes;
            // Read now, not from inside the reading of events.
            nativex11::inputExtensionOpcode(nativex11::connection());
            qApp->installNativeEventFilter(t);
            return t;
        }();
        return *w;
    }
    ServerTime latest() const { return latest_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type == "xcb_generic_event_t")
            if (const ServerTime t = timeOf(*static_cast<const xcb_generic_event_t*>(message)))
                latest_ = t;
        return false;
    }

private:
    ServerTime latest_ = 0;
};

// A window of the program's own, never shown, whose frame the window manager is
// asked for (_NET_REQUEST_FRAME_EXTENTS): it answers by setting _NET_FRAME_EXTENTS on
// the window, and reads its requests and the X server's events in order. Its name,
// set as it is asked, tells the X server time of the asking (as PropertyNotify).
xcb_window_t askForAStandInsFrame(xcb_connection_t* c)
{
    const xcb_window_t standIn = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, standIn, nativex11::root(c), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(c, XCB_PROP_MODE_APPEND, standIn, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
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

// The window manager's answer read as the X server's event (PropertyNotify on the
// stand-in), in its place among the others. `then` runs from the event loop, not
// from inside the toolkit's reading: a filter of the caller's own has seen every
// event before the answer by then.
//
// `askAgain`: the question goes again at intervals until an answer comes. openbox
// (3.6) reads what reaches it as it starts up into a queue of its own, and looks at
// that only as another event reaches it: a question (or a focus change) that came
// then waits until one does, and nothing else may come. Asked again, the question is
// that event. Nothing it sends tells when it has begun to look, so the interval is
// the clock's; the asking ends with the answer, or with the wait itself
// (kWindowManagerAnswerWaitMs).
class WindowManagerAnswer : public QObject, public QAbstractNativeEventFilter {
public:
    WindowManagerAnswer(QObject* context, std::function<void(ServerTime)> then, bool askAgain = false)
        : QObject(context), then_(std::move(then))
    {
        xcb_connection_t* c = nativex11::connection();
        extents_ = nativex11::atom(c, "_NET_FRAME_EXTENTS");
        EventTimes::watch();
        qApp->installNativeEventFilter(this);
        standIn_ = askForAStandInsFrame(c);
        if (askAgain) {
            connect(&again_, &QTimer::timeout, this, [this] {
                if (xcb_connection_t* on = nativex11::connection(); on && standIn_) {
                    nativex11::requestFrameExtents(on, standIn_);
                    xcb_flush(on);
                }
            });
            again_.start(kAskAgainMs);
        }
        guard_.setSingleShot(true);
        // No answer: what comes next answers the asking, the latest news then.
        connect(&guard_, &QTimer::timeout, this,
                [this] { finish(askedAt_ ? askedAt_ : EventTimes::watch().latest()); });
        guard_.start(kWindowManagerAnswerWaitMs);
        // Asked of a window manager that went since (another may have come): no
        // answer comes: the change is the latest news then.
        nativex11::whenWindowManagerChanges(this, [this](bool, xcb_timestamp_t time) {
            finish(time != XCB_CURRENT_TIME ? time : EventTimes::watch().latest());
        });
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
        if (p->window == standIn_ && p->atom == XCB_ATOM_WM_NAME)
            askedAt_ = p->time;
        if (p->window == standIn_ && p->atom == extents_) {
            dropStandIn(standIn_);
            const ServerTime at = p->time;
            QMetaObject::invokeMethod(this, [this, at] { finish(at); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void finish(ServerTime at)
    {
        if (!then_)
            return;
        guard_.stop();
        again_.stop();
        qApp->removeNativeEventFilter(this);
        dropStandIn(standIn_);
        const std::function<void(ServerTime)> then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then(at);
    }

    std::function<void(ServerTime)> then_;
    QTimer guard_;
    QTimer again_;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
    xcb_window_t standIn_ = 0;
    ServerTime askedAt_ = 0;
};

// Looks every few milliseconds whether the pointer's buttons are up (the release may
// go to the window manager's frame, never to the program), then waits for the window
// manager's answer to a request sent after that.
class AfterThePress : public QObject {
public:
    AfterThePress(QObject* context, std::function<void(ServerTime)> then) : QObject(context), then_(std::move(then))
    {
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(kTickMs);
        held_.start();
        step();
    }

private:
    static constexpr int kTickMs = 10;

    void step()
    {
        xcb_connection_t* c = nativex11::connection();
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> p(
            c ? xcb_query_pointer_reply(c, xcb_query_pointer(c, nativex11::root(c)), nullptr) : nullptr, &std::free);
        constexpr quint16 kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                     XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                     XCB_KEY_BUT_MASK_BUTTON_5;
        if (p && (p->mask & kButtons) && held_.elapsed() < kButtonsUpWaitMs)
            return;
        tick_.stop();
        std::function<void(ServerTime)> then = std::move(then_);
        deleteLater();
        if (then)
            afterTheWindowManager(parent(), std::move(then));
    }

    std::function<void(ServerTime)> then_;
    QTimer tick_;
    QElapsedTimer held_;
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
    EventTimes::watch();
}

ServerTime latestEventTime()
{
    return qApp && nativex11::connection() ? EventTimes::watch().latest() : 0;
}

void afterTheUsersPress(QObject* context, std::function<void(ServerTime)> then)
{
    if (!nativex11::connection() || !context) {
        then(latestEventTime());
        return;
    }
    new AfterThePress(context, std::move(then));
}

void afterTheWindowManager(QObject* context, std::function<void(ServerTime)> then)
{
    xcb_connection_t* c = nativex11::connection();
    if (!c || !context || !nativex11::windowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS")) {
        then(latestEventTime());
        return;
    }
    new WindowManagerAnswer(context, std::move(then));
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
        xcb_connection_t* c = nativex11::connection();
        if (const std::optional<nativex11::Press> press = nativex11::pressOf(c, *e)) {
            pressed(*press);
            return false;
        }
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
            boxMapped(m->window);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // The program's top-level window `id`; null for any other.
    static QWindow* ours(xcb_window_t id) { return nativex11::ownWindow(id); }

    // Where no window manager runs, a press gives the keyboard to the window pressed,
    // through the X server, stamped with the press's own time, as a program does
    // without one: the toolkit's own request still goes to a window manager gone
    // (it reads the root's list of what one supports), and the keyboard stayed where
    // it was. The toolkit follows the FocusIn that comes of it. A window a box blocks
    // is left to the box (ModalFront gives the box the keyboard at that press); a
    // menu or a window that takes no keyboard, to itself.
    void pressed(const nativex11::Press& press)
    {
        xcb_connection_t* c = nativex11::connection();
        if (!c || nativex11::windowManagerLive(c))
            return;
        QWindow* w = nativex11::ownWindow(press.window);
        if (!w || w->type() == Qt::Popup || w->type() == Qt::ToolTip ||
            (w->flags() & (Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)))
            return;
        if (QWindow* modal = QGuiApplication::modalWindow()) {
            QWindow* o = w;
            for (int depth = 0; o && o != modal && depth < 64; ++depth)
                o = o->transientParent();
            if (o != modal)
                return;
        }
        nativex11::setKeyboardOn(c, xcb_window_t(w->winId()), press.time);
    }

    // Where no window manager runs, a box (the modal window) takes the keyboard as
    // the X server maps it, stamped with the time of the latest event read, as the
    // toolkit gives it where none ever ran.
    static void boxMapped(xcb_window_t id)
    {
        xcb_connection_t* c = nativex11::connection();
        const QWindow* modal = QGuiApplication::modalWindow();
        if (c && modal && modal->handle() && xcb_window_t(modal->winId()) == id && !nativex11::windowManagerLive(c))
            nativex11::setKeyboardOn(c, id, latestEventTime());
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
        // Whoever has the keyboard by now got it after the new one came (the user, or
        // the new one as it started), which the stamp leaves standing: the X server
        // refuses the older move. A window that had it from before lost it as the
        // windows went into frames again.
        if (!nativex11::setKeyboardOn(c, id, time_))
            return; // not on the screen yet: its frame's mapping is heard
        due_ = nullptr;
        // The window manager learns of the keyboard from the X server's FocusIn, read
        // among its events; one that holds what reaches it as it starts up would
        // leave the window drawn without it (and the root naming it only from its
        // forerunner) until something else reached it. A question asked until it
        // answers is that something: answered, it has read the FocusIn before it.
        if (nativex11::windowManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS"))
            new WindowManagerAnswer(this, [](ServerTime) {}, true);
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
bool minimiseAskedByTheProgram(const QWidget*)
{
    return false;
}
void bringBack(QWidget* window)
{
    if (window && minimised(window))
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}
void askWindowState(QWidget* window, Qt::WindowStates states)
{
    if (window)
        window->setWindowState(states);
}
void watchWindowManagerStates() {}
void keepTheKeyboardAcrossWindowManagers() {}
ServerTime latestEventTime()
{
    return 0;
}
bool giveKeyboardWithoutAWindowManager(QWindow*, quint32)
{
    return false;
}
void afterTheUsersPress(QObject*, std::function<void(ServerTime)> then)
{
    then(0);
}
void afterTheWindowManager(QObject*, std::function<void(ServerTime)> then)
{
    then(0);
}

#endif

QEvent::Type windowManagerStateEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace hk

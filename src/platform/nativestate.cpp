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
    if (const xcb_atom_t wmState = wmStateAtom(c); wmState != XCB_ATOM_NONE && !mapped(c, w))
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
    if (const xcb_atom_t wmState = wmStateAtom(c); wmState != XCB_ATOM_NONE)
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
    afterTheWindowManager(w, [widget, request] {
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
    if (!c || !native || wmStateAtom(c) == XCB_ATOM_NONE)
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
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->handle() || xcb_window_t(w->winId()) != window)
                continue;
            // Posted: the toolkit handles the same notice first.
            if (QObject* widget = QWidget::find(WId(window)))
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
void askWindowState(QWidget* window, Qt::WindowStates states)
{
    if (window)
        window->setWindowState(states);
}
void watchWindowManagerStates() {}
KeyboardMove giveKeyboardWithinTheProgram(QWindow*)
{
    return KeyboardMove::Elsewhere;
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

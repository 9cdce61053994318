#include "platform/modalfront.h"

#include "platform/form.h"
#include "platform/nativex11.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWindow>

#if HK_PLATFORM_XCB
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace hk {

bool blockedBy(const QWindow* w, const QWindow* front)
{
    if (!w || !front || w == front)
        return false;
    const Qt::WindowType type = w->type();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return false;
    QSet<const QWindow*> seen{w};
    for (const QWindow* o = w->transientParent(); o && !seen.contains(o); o = o->transientParent()) {
        if (o == front)
            return false;
        seen.insert(o);
    }
    return true;
}

void bringToFront(QWindow* window)
{
    if (!window)
        return;
#if HK_PLATFORM_XCB
    xcb_connection_t* c = nativex11::connection();
    const xcb_atom_t active =
        c && window->handle() ? nativex11::atom(c, "_NET_ACTIVE_WINDOW") : xcb_atom_t(XCB_ATOM_NONE);
    if (active != XCB_ATOM_NONE) {
        // As a taskbar asks: a window manager raises and focuses the window for the
        // user's sake, where the program's own request (Qt's) may only be noted as a
        // wish, or may focus without raising.
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = xcb_window_t(window->winId());
        ev.type = active;
        ev.data.data32[0] = 2; // from a pager
        ev.data.data32[1] = XCB_CURRENT_TIME;
        ev.data.data32[2] = 0;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
        return;
    }
#endif
    window->raise();
    window->requestActivate();
}

namespace {

#if HK_PLATFORM_XCB
// The windows the window manager stacks, bottom to top (EWMH
// _NET_CLIENT_LIST_STACKING); empty where it does not say.
std::vector<xcb_window_t> stacking(xcb_connection_t* c, xcb_window_t root)
{
    std::vector<xcb_window_t> out;
    const xcb_atom_t list = nativex11::atom(c, "_NET_CLIENT_LIST_STACKING");
    if (list == XCB_ATOM_NONE)
        return out;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, 4096), nullptr),
        &std::free);
    if (p && p->format == 32 && p->type == XCB_ATOM_WINDOW) {
        const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
        out.assign(v, v + xcb_get_property_value_length(p.get()) / int(sizeof(xcb_window_t)));
    }
    return out;
}

// XInput 2's major opcode on this connection, 0 without it: the toolkit takes the
// pointer's events through it, and the core protocol's press never comes then.
uint8_t xinputOpcode(xcb_connection_t* c)
{
    static xcb_connection_t* askedOn = nullptr;
    static uint8_t opcode = 0;
    if (askedOn != c) {
        askedOn = c;
        static const char name[] = "XInputExtension";
        std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> r(
            xcb_query_extension_reply(c, xcb_query_extension(c, uint16_t(sizeof name - 1), name), nullptr),
            &std::free);
        opcode = r && r->present ? r->major_opcode : 0;
    }
    return opcode;
}

// The window an XInput 2 press (XI_ButtonPress) went to, 0 for another event. The
// device events share their first fields: type, extension, sequence, length,
// event type, device, time, detail, root, then the event's window.
xcb_window_t xinputPressWindow(xcb_connection_t* c, const xcb_generic_event_t* e)
{
    constexpr uint16_t kXIButtonPress = 4;
    constexpr size_t kWindowAt = 24;
    const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
    const uint8_t opcode = xinputOpcode(c);
    if (!opcode || g->extension != opcode || g->event_type != kXIButtonPress)
        return 0;
    xcb_window_t w = 0;
    std::memcpy(&w, reinterpret_cast<const char*>(e) + kWindowAt, sizeof w);
    return w;
}
#endif

// No window that `front` (a modal window, the wait dialog) blocks stands above it.
// A window manager raising the window in front may keep the order of windows that
// share an owner (openbox does: the memo opened from a screen shares the box's),
// and may refuse to put it above a window of that family: each blocked window
// stacked above it is put right below it instead, the lowest first, so that those
// keep their order among themselves.
void putBlockedBelow(QWindow* front)
{
#if HK_PLATFORM_XCB
    xcb_connection_t* c = nativex11::connection();
    const xcb_atom_t restack = c ? nativex11::atom(c, "_NET_RESTACK_WINDOW") : xcb_atom_t(XCB_ATOM_NONE);
    if (restack == XCB_ATOM_NONE || !front->handle())
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto self = xcb_window_t(front->winId());
    const std::vector<xcb_window_t> order = stacking(c, root);
    const auto at = std::find(order.begin(), order.end(), self);
    if (at == order.end())
        return;
    for (auto i = at + 1; i != order.end(); ++i)
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->handle() || xcb_window_t(w->winId()) != *i || !w->isVisible() ||
                (w->windowStates() & Qt::WindowMinimized) || !blockedBy(w, front))
                continue;
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = *i;
            ev.type = restack;
            ev.data.data32[0] = 2; // from a pager: openbox takes it from no one else
            ev.data.data32[1] = self;
            ev.data.data32[2] = XCB_STACK_MODE_BELOW;
            xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&ev));
        }
    xcb_flush(c);
#endif
}

// The window in front with the keyboard, and no window it blocks above it.
void inFrontOfBlocked(QWindow* front)
{
    bringToFront(front);
    putBlockedBelow(front);
}

// The top-level window of the program whose native window (or a native child of
// it) is `id`.
[[maybe_unused]] QWindow* topLevelOf(WId id)
{
    for (QWindow* w : QGuiApplication::allWindows()) {
        if (!w->handle() || w->winId() != id)
            continue;
        while (w->parent())
            w = w->parent();
        return w;
    }
    return nullptr;
}

// The window that must stand in front of `w`, for a press on it or the keyboard
// given to it: the modal window that blocks it, or the wait dialog that greys it
// (the form it reports on, or one of that form's owners); null for none.
QWindow* frontFor(QWindow* w)
{
    if (!w)
        return nullptr;
    if (QWindow* modal = QGuiApplication::modalWindow())
        return blockedBy(w, modal) ? modal : nullptr;
    const Form* greyed = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowHandle() == w)
            greyed = qobject_cast<const Form*>(t);
    if (!greyed || greyed->isEnabled() || !greyed->isLoaded())
        return nullptr;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        const auto* f = qobject_cast<const Form*>(t);
        if (!f || !f->lendsOwnership() || !f->isLoaded() || !f->isVisible() || !f->isEnabled() ||
            !f->windowHandle())
            continue;
        QSet<const Form*> seen{f};
        for (const Form* o = f->owner(); o && !seen.contains(o); o = o->owner()) {
            if (o == greyed)
                return f->windowHandle();
            seen.insert(o);
        }
    }
    return nullptr;
}

// Toolkits drop a blocked window's mouse events before any window sees them, so
// the press is read from the window system's own events.
class ModalFront : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#if HK_PLATFORM_XCB
        if (type != QByteArrayLiteral("xcb_generic_event_t"))
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_BUTTON_PRESS:
            seen(topLevelOf(reinterpret_cast<const xcb_button_press_event_t*>(e)->event), true);
            break;
        case XCB_GE_GENERIC:
            if (const xcb_window_t w = xinputPressWindow(nativex11::connection(), e))
                seen(topLevelOf(w), true);
            break;
        case XCB_PROPERTY_NOTIFY: {
            // The window manager restacked: a window may have gone above the one in
            // front by a way that neither presses nor gives the keyboard (icewm
            // raises a window whose title bar is clicked and leaves the keyboard
            // where it was).
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            xcb_connection_t* c = nativex11::connection();
            if (c && p->window == xcb_setup_roots_iterator(xcb_get_setup(c)).data->root &&
                p->atom == stackingAtom(c))
                restacked();
            break;
        }
        case XCB_FOCUS_IN: {
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            // The keyboard given to the window itself, not merely to what lies under
            // the pointer inside it.
            if (f->detail != XCB_NOTIFY_DETAIL_POINTER && f->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT &&
                f->detail != XCB_NOTIFY_DETAIL_NONE)
                seen(topLevelOf(f->event), false);
            break;
        }
        default:
            break;
        }
#else
        (void)type;
        (void)message;
#endif
        return false;
    }

private:
#if HK_PLATFORM_XCB
    static xcb_atom_t stackingAtom(xcb_connection_t* c)
    {
        static xcb_atom_t a = nativex11::atom(c, "_NET_CLIENT_LIST_STACKING");
        return a;
    }
#endif

    // Only the windows blocked by a modal window are put back under it: nothing
    // else is asked of the window manager, so a request it refuses changes
    // nothing, and brings no new notice.
    void restacked()
    {
        if (pending_ || restackPending_)
            return;
        restackPending_ = true;
        QTimer::singleShot(0, this, [this] {
            restackPending_ = false;
            if (QWindow* m = QGuiApplication::modalWindow(); m && m->isVisible())
                putBlockedBelow(m);
        });
    }

    // A press on `w`, or the keyboard given to it.
    void seen(QWindow* w, bool press)
    {
        QWindow* front = frontFor(w);
        if (!front) {
            // The window in front (or one it owns) has the keyboard: the next time a
            // window it blocks gets it, that is a new activation.
            if (!press && w)
                answered_ = nullptr;
            return;
        }
        // A blocked window given the keyboard again, with the window in front not
        // having had it since this was last answered, is the window manager's
        // answer to that request (or its refusal), not the user's: asked again,
        // the two could go on handing the keyboard back and forth.
        if (!press && answered_ == front)
            return;
        // A brake besides: a window manager that hands the keyboard back to the
        // blocked window each time the window in front gets it would otherwise
        // play ping-pong with this for as long as the box is up. Presses are the
        // user's own and are always answered.
        if (!press) {
            if (!span_.isValid() || span_.elapsed() >= kFocusAnswerSpanMs || front != spanFront_) {
                span_.start();
                spanFront_ = front;
                focusAnswers_ = 0;
            }
            if (++focusAnswers_ > kFocusAnswers)
                return;
        } else {
            span_.invalidate();
        }
        answered_ = front;
        front_ = front;
        if (pending_)
            return;
        pending_ = true;
        // After the toolkit and the forms have handled the event themselves (the
        // toolkit hands the keyboard back to a modal window, without raising it).
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            if (front_ && front_->isVisible())
                inFrontOfBlocked(front_);
        });
    }

    static constexpr int kFocusAnswers = 3;
    static constexpr qint64 kFocusAnswerSpanMs = 1000;
    QPointer<QWindow> answered_;
    QPointer<QWindow> spanFront_;
    QElapsedTimer span_;
    int focusAnswers_ = 0;
    QPointer<QWindow> front_;
    bool pending_ = false;
    bool restackPending_ = false;
};

} // namespace

void keepModalInFront()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    auto* filter = new ModalFront(qApp);
    qApp->installNativeEventFilter(filter);
}

} // namespace hk

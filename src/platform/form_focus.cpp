#include "platform/form_focus.h"

#include "platform/handlerscope.h"
#include "platform/nativestate.h"
#include "platform/nativex11.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

#if HK_PLATFORM_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace hk {

namespace {

// A command greys its window (or some of its controls) while it runs. Greying the
// control that holds the focus takes the focus from it: the window is left with no
// focus at all, or with the focus on the next control still enabled, and enabling
// it again gives nothing back, so the next key would go nowhere (or to the wrong
// control) and Tab would start again from the first control. So the control the
// greying took the focus from gets it back as soon as it is enabled again, if it is
// still shown and the focus is still where the greying left it: a click, a Tab or a
// command that put the focus elsewhere meanwhile wins. In the active window that is
// the keyboard focus itself; in another, the control the keyboard goes to when that
// window is activated again.
class GreyedFocus : public QObject {
public:
    explicit GreyedFocus(QWidget* window) : QObject(window), window_(window)
    {
        window_->installEventFilter(this);
        watchNativeWindow();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == window_) {
            switch (e->type()) {
            case QEvent::WinIdChange:
            case QEvent::Show:
                // The native window comes into being at the first showing, or before
                // it where code asks for it (the owner's link); flags change on it as
                // it is (platform/nativewindow.h), so it stays the one watched from then on.
                watchNativeWindow();
                break;
            case QEvent::Hide:
                forget();
                break;
            default:
                break;
            }
        }
        if (o == lost_ && e->type() == QEvent::EnabledChange)
            giveBack();
        return false;
    }

private:
    void watchNativeWindow()
    {
        QWindow* native = window_->windowHandle();
        if (native == native_)
            return;
        if (native_)
            disconnect(native_, nullptr, this, nullptr);
        native_ = native;
        if (native)
            connect(native, &QWindow::focusObjectChanged, this, &GreyedFocus::focusMoved);
        seen_ = focusedControl(window_->focusWidget());
    }

    QWidget* focusedControl(QObject* o) const
    {
        if (!o || !o->isWidgetType() || o == window_)
            return nullptr;
        auto* w = static_cast<QWidget*>(o);
        return window_->isAncestorOf(w) ? w : nullptr;
    }

    // Every change of the control the window's keyboard goes to, whether the window
    // is active or not.
    void focusMoved(QObject* o)
    {
        QWidget* now = focusedControl(o);
        QWidget* before = seen_;
        seen_ = now;
        if (now == before)
            return;
        if (before && !before->isEnabled()) {
            // Greyed away. Where the control the focus moved on to is greyed in its
            // turn, the one that held it first is still the one to give it back to.
            if (!lost_ || before != movedTo_) {
                if (lost_)
                    lost_->removeEventFilter(this);
                lost_ = before;
                lost_->installEventFilter(this);
            }
            movedTo_ = now;
            return;
        }
        // Someone put the focus elsewhere: that stands.
        forget();
    }

    void giveBack()
    {
        QWidget* w = lost_;
        if (!w || !w->isEnabled())
            return; // still greyed (an enclosing frame, or the window itself)
        // A move to another control was seen as it happened; one onto the window
        // itself (its own SetFocus) looks like no move at all where the greying left
        // the focus nowhere, so where the focus stands now decides.
        const bool untouched = window_->focusWidget() == movedTo_.data();
        forget();
        if (untouched && w->isVisible() && w->window() == window_)
            w->setFocus(Qt::OtherFocusReason);
    }

    void forget()
    {
        if (lost_)
            lost_->removeEventFilter(this);
        lost_ = nullptr;
        movedTo_ = nullptr;
    }

    QWidget* window_;
    QPointer<QWindow> native_;
    QPointer<QWidget> seen_;    // where the window's focus was last seen
    QPointer<QWidget> lost_;    // the control greying took the focus from
    QPointer<QWidget> movedTo_; // where the greying left the focus (none: nowhere)
};

#if HK_PLATFORM_XCB
// The keyboard itself moving, not a grab's coming or going nor a move inside the
// window or under the pointer.
bool keyboardMoves(uint8_t mode, uint8_t detail)
{
    return mode == XCB_NOTIFY_MODE_NORMAL && detail != XCB_NOTIFY_DETAIL_INFERIOR &&
           detail != XCB_NOTIFY_DETAIL_POINTER;
}
#endif

// The window the X server says the keyboard moved onto, from a native event; 0
// for any other event (and off X11).
WId keyboardArrivedAt(const QByteArray& type, void* message)
{
#if HK_PLATFORM_XCB
    if (type != "xcb_generic_event_t")
        return 0;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if ((e->response_type & 0x7f) != XCB_FOCUS_IN)
        return 0;
    const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
    return keyboardMoves(f->mode, f->detail) ? WId(f->event) : 0;
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return 0;
#endif
}

#if HK_PLATFORM_XCB
// Buttons 4 to 7 are a wheel's turns, no click.
bool aClickingButton(uint32_t button)
{
    return button < 4 || button > 7;
}
#endif

// The user's press of a key, or of a mouse button on a window of the program, as the
// X server sent it (the program reads the pointer through the input extension where
// the server has it): read in the X server's order, before the toolkit hands the
// press on as its own event, which may come after a focus change read later. With
// it, when the X server handled it (its time, and the number of the program's last
// request it had handled by then) and the window it went to.
struct UsersAct {
    ServerTime time = 0;
    quint32 afterRequest = 0;
    WId window = 0;
};

std::optional<UsersAct> usersAct(const QByteArray& type, void* message)
{
#if HK_PLATFORM_XCB
    if (type != "xcb_generic_event_t")
        return std::nullopt;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const auto word = [&](size_t offset) {
        quint32 v = 0;
        std::memcpy(&v, reinterpret_cast<const char*>(e) + offset, sizeof v);
        return v;
    };
    switch (e->response_type & 0x7f) {
    case XCB_KEY_PRESS:
        break;
    case XCB_BUTTON_PRESS:
        if (!aClickingButton(reinterpret_cast<const xcb_button_press_event_t*>(e)->detail))
            return std::nullopt;
        break;
    case XCB_GE_GENERIC: {
        const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        const uint8_t opcode = nativex11::inputExtensionOpcode(nativex11::connection());
        if (!opcode || g->extension != opcode)
            return std::nullopt;
        // The input extension's device events: their type, the device, the time (at
        // byte 12), the button or key (16), the root (20) and the window (24).
        constexpr uint16_t kKeyPress = 2, kButtonPress = 4, kTouchBegin = 18;
        if (!(g->event_type == kKeyPress || g->event_type == kTouchBegin ||
              (g->event_type == kButtonPress && aClickingButton(word(16)))))
            return std::nullopt;
        return UsersAct{word(12), e->full_sequence, WId(word(24))};
    }
    default:
        return std::nullopt;
    }
    // A core key or button press: the time (at byte 4), the root (8), the window (12).
    return UsersAct{word(4), e->full_sequence, WId(word(12))};
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return std::nullopt;
#endif
}

bool usersPress(const QByteArray& type, void* message)
{
    return usersAct(type, message).has_value();
}

// The user's presses and keys as the program reads them, from the first window on:
// how many, and the window of the last. Read from the X server's events, in its
// order, where it tells them (X11); else as the toolkit hands them on, counted at
// each object they reach (one act may count more than once).
class UsersActs : public QObject, public QAbstractNativeEventFilter {
public:
    static UsersActs& watch()
    {
        static UsersActs* w = [] {
            auto* a = new UsersActs;
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                qApp->installNativeEventFilter(a);
            else
                qApp->installEventFilter(a);
            return a;
        }();
        return *w;
    }

    quint64 count() const { return count_; }
    // Null where that window is gone, or was none of the program's.
    QWindow* lastOn() const { return last_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#if HK_PLATFORM_XCB
        if (const std::optional<UsersAct> act = usersAct(type, message))
            note(nativex11::ownWindow(xcb_window_t(act->window)));
#else
        Q_UNUSED(type);
        Q_UNUSED(message);
#endif
        return false;
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // The user's, not one the program sends.
            if (!e->spontaneous())
                break;
            if (o->isWindowType())
                note(static_cast<QWindow*>(o));
            else if (o->isWidgetType())
                note(static_cast<QWidget*>(o)->window()->windowHandle());
            break;
        default:
            break;
        }
        return false;
    }

private:
    void note(QWindow* on)
    {
        ++count_;
        last_ = on;
    }

    quint64 count_ = 0;
    QPointer<QWindow> last_;
};

// The keyboard moved onto or off a window of the program, as the X server tells it.
bool keyboardMovesAtAll(const QByteArray& type, void* message)
{
#if HK_PLATFORM_XCB
    if (type != "xcb_generic_event_t")
        return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t t = e->response_type & 0x7f;
    if (t != XCB_FOCUS_IN && t != XCB_FOCUS_OUT)
        return false;
    const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
    return keyboardMoves(f->mode, f->detail);
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return false;
#endif
}

// Which of the program's windows the keyboard left while still on the screen, as
// the X server tells it (read from its events, before the toolkit acts on them).
// The X server takes the keyboard from a window it unmaps only after it tells the
// window so; a window the keyboard left before that news lost it to another's
// doing: the user's click on another window (the window manager gave that window
// the keyboard) while the program was still on its way to closing this one. A box
// of the program's own taking the keyboard is no such doing: the window has it
// back once the box goes.
class KeyboardLostOnScreen : public QAbstractNativeEventFilter {
public:
    static KeyboardLostOnScreen& watch()
    {
        static KeyboardLostOnScreen* w = [] {
            auto* k = new KeyboardLostOnScreen;
            qApp->installNativeEventFilter(k);
            return k;
        }();
        return *w;
    }

    // The keyboard left `window` while it was on the screen, since it last had it.
    bool leftWhileShown(const QWindow* window) const
    {
        return window && window->handle() && left_.contains(window->winId());
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#if HK_PLATFORM_XCB
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            unmapped_.remove(reinterpret_cast<const xcb_map_notify_event_t*>(e)->window);
            break;
        case XCB_UNMAP_NOTIFY:
            unmapped_.insert(reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window);
            break;
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t w = reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window;
            unmapped_.remove(w);
            left_.remove(w);
            break;
        }
        case XCB_FOCUS_IN: {
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            if (!keyboardMoves(f->mode, f->detail))
                break;
            left_.remove(f->event);
            if (ownBox(f->event))
                left_.clear();
            break;
        }
        case XCB_FOCUS_OUT: {
            const auto* f = reinterpret_cast<const xcb_focus_out_event_t*>(e);
            if (keyboardMoves(f->mode, f->detail) && !unmapped_.contains(f->event))
                left_.insert(f->event);
            break;
        }
        default:
            break;
        }
#else
        Q_UNUSED(type);
        Q_UNUSED(message);
#endif
        return false;
    }

private:
#if HK_PLATFORM_XCB
    static bool ownBox(xcb_window_t id)
    {
        const QWindow* w = nativex11::ownWindow(id);
        return w && w->modality() != Qt::NonModal;
    }
#endif

    QSet<quintptr> left_;     // windows the keyboard left while shown
    QSet<quintptr> unmapped_; // windows the X server said are unmapped
};

// The windows the program asked the keyboard for, oldest first, each until the
// window system gives the keyboard to it or to one asked after it (requests reach
// the window manager in order, so the ones before have been answered by then).
class KeyboardRequests : public QObject, public QAbstractNativeEventFilter {
public:
    static KeyboardRequests& get()
    {
        static KeyboardRequests* r = [] {
            auto* k = new KeyboardRequests;
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                qApp->installNativeEventFilter(k);
            else
                connect(qApp, &QGuiApplication::focusWindowChanged, k, [k](QWindow* now) {
                    if (now)
                        k->arrived(now->winId());
                });
            return k;
        }();
        return *r;
    }

    void asked(QWidget* window)
    {
        // A request for a window gone or hidden since is answered by nothing.
        asked_.removeIf([](const Request& r) { return !r.window || !r.window->isVisible(); });
        if (QWindow* w = window->windowHandle())
            asked_.push_back({window, w->winId()});
    }

    bool pendingFor(const QWidget* other) const
    {
        for (const Request& r : asked_)
            if (r.window && r.window != other && r.window->isVisible())
                return true;
        return false;
    }

    // The X server's word, not the toolkit's: it may take a window it hid a moment
    // ago for the one with the keyboard.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (!asked_.isEmpty())
            if (const WId at = keyboardArrivedAt(type, message))
                arrived(at);
        return false;
    }

private:
    struct Request {
        QPointer<QWidget> window;
        WId id;
    };

    void arrived(WId id)
    {
        qsizetype last = -1;
        for (qsizetype i = 0; i < asked_.size(); ++i)
            if (asked_[i].id == id)
                last = i;
        asked_.remove(0, last + 1);
    }

    QList<Request> asked_;
};

using nativex11::KeyboardFrom;
using nativex11::KeyboardMove;
using nativex11::KeyboardMoved;

// The keyboard moved onto the top-level `window` through the X server itself, stamped
// `at`, the X server time of the event the move answers (nativex11::moveKeyboard);
// no way off X11.
KeyboardMoved moveKeyboard(QWindow* window, ServerTime at, KeyboardFrom from)
{
#if HK_PLATFORM_XCB
    if (!window || !window->handle())
        return {KeyboardMove::NoWay};
    return nativex11::moveKeyboard(nativex11::connection(), xcb_window_t(window->winId()), at, from);
#else
    Q_UNUSED(window);
    Q_UNUSED(at);
    Q_UNUSED(from);
    return {KeyboardMove::NoWay};
#endif
}

// `a` was sent, or handled, before request `b` reached the X server (request numbers
// run on, modulo 2^32).
bool before(quint32 a, quint32 b)
{
    return qint32(a - b) < 0;
}

// One giving back of the keyboard to the window the user was in before (see
// giveKeyboardBackAfter), from the window's going to the user's next key or click.
//
// Asked for at once, the window system sets the keyboard straight onto a window
// that owns the one holding it (Qt does so for a window's owner), and a window
// manager then gives it to a window of its own choice as it sees the other go
// (icewm: the one that had it last; openbox often the same): that later choice
// stood. So the keyboard moves once the window that goes has lost it, after the
// window manager's choice, and once the window to have it is no longer greyed (a
// command that closes a tool may give its opener back its controls only after). A
// window the program shows, a box, or the window hidden or minimised ends it; so
// does the user's next key or click, read from the X server's events in their
// order, and so does a click on another window that the X server handled before the
// program closed this one.
//
// The move is the program's own, so the X server decides what came first: it is
// stamped with the time of the window manager's answer it follows, and the X server
// refuses it where the keyboard moved since (the window manager at the user's
// click); and a press or key the X server handled before the move but the program
// reads only after it (one on the window that kept the keyboard, which no window
// manager answers) gives the keyboard to where the user acted.
//
// The same way brings the user back to a window once a step or a long task of the
// program's has ended (Kind::AfterTask, giveKeyboardBackAfterTask): no window goes,
// the window is raised as the keyboard moves onto it, and the keyboard is taken from
// none of another program's windows (the user went there; the program never reads
// that click).
class GivingBack : public QObject, public QAbstractNativeEventFilter {
public:
    enum class Kind { AsAWindowGoes, AfterTask };

    GivingBack(QWidget* to, QWidget* leaving, Kind kind)
        : to_(to), leaving_(leaving ? leaving->windowHandle() : nullptr), kind_(kind)
    {
#if HK_PLATFORM_XCB
        // Read now, not from inside the reading of events.
        nativex11::inputExtensionOpcode(nativex11::connection());
        // Whatever the user presses from now on, wherever it goes.
        if (keyboardLeavesAHiddenWindow())
            nativex11::hearPresses(xcb_window_t(to->winId()));
#endif
        // On the application only: it sees the events of `to` as well.
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &GivingBack::focusMoved);
    }
    ~GivingBack() override { qApp->removeNativeEventFilter(this); }

    static void start(QWidget* to, QWidget* leaving, Kind kind)
    {
        end();
        if (!to)
            return;
        if (leaving && userWentElsewhere(leaving->windowHandle()))
            return; // the user's doing came first: it stands
        underWay() = new GivingBack(to, leaving, kind);
        underWay()->askWhenDue();
    }

    static void end()
    {
        if (GivingBack* h = underWay()) {
#if HK_PLATFORM_XCB
            nativex11::stopHearingPresses();
#endif
            underWay() = nullptr;
            h->over_ = true;
            qApp->removeEventFilter(h);
            qApp->removeNativeEventFilter(h);
            h->deleteLater();
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (moved_)
            return false; // the X server's events decide from now on
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // The user acts: where the keyboard is now stands. Where the window
            // system tells the program of presses (X11), they are read from its
            // events, in its order and earlier (nativeEventFilter).
            if (!keyboardLeavesAHiddenWindow())
                end();
            break;
        case QEvent::EnabledChange:
            if (o == to_)
                askWhenDue();
            break;
        case QEvent::Hide:
            if (o == to_)
                end();
            break;
        default:
            break;
        }
        return false;
    }

    // The X server's word, in its order: the user's press or key, read before the
    // toolkit hands it on, ends this; so does the window's having the keyboard (the
    // toolkit takes its own request, which the X server hands back to it as to
    // every watcher of the root window, for the window's having it, while the
    // window manager may still give it elsewhere). Any other move of the keyboard
    // is noted: the window manager's answer awaited no longer comes after it. Once
    // the program has moved the keyboard, the events the X server sent before the
    // move are read to the end.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (over_)
            return false;
        if (moved_) {
            followTheMove(type, message);
            return false;
        }
        if (usersPress(type, message)) {
            end();
            return false;
        }
        const QWindow* to = to_ ? to_->windowHandle() : nullptr;
        if (to && to->handle() && keyboardArrivedAt(type, message) == to->winId()) {
            end();
            return false;
        }
        if (keyboardMovesAtAll(type, message))
            movedSinceAsking_ = true;
        return false;
    }

private:
    static QPointer<GivingBack>& underWay()
    {
        static QPointer<GivingBack> h;
        return h;
    }

    // The window system tells the program that a window it hid lost the keyboard,
    // and a window manager has a say in where it goes (X11); elsewhere (the
    // offscreen platform) the hidden window keeps it until another is activated.
    static bool keyboardLeavesAHiddenWindow()
    {
        return QGuiApplication::platformName() == QLatin1String("xcb");
    }

    // The keyboard left the window that goes while it was still on the screen: the
    // user's click elsewhere, which the X server handled before the program's
    // closing. The program may read that news only after it closed the window (an
    // access key clicks its button from a timer, which can run first): the
    // window manager's giving the keyboard to the window clicked then looks like
    // its own choice as the window went, and must not be answered.
    static bool userWentElsewhere(const QWindow* leaving)
    {
        return leaving && keyboardLeavesAHiddenWindow() &&
               KeyboardLostOnScreen::watch().leftWhileShown(leaving);
    }

    // The window is still to be asked for: false where this ended meanwhile, or
    // where it waits for the window to be enabled again.
    bool stillDue()
    {
        if (over_)
            return false;
        QWidget* to = to_;
        if (!to || !to->isVisible() || minimised(to) || QApplication::activeModalWidget() ||
            userWentElsewhere(leaving_)) {
            // Gone (minimised: never brought back by a request), a box up (that one
            // has the keyboard), or the user's click elsewhere read only now.
            end();
            return false;
        }
        return to->isEnabled(); // else asked for as it is enabled again
    }

    void askWhenDue()
    {
        if (over_ || moved_ || waiting_ || !stillDue())
            return;
        QWindow* focus = QGuiApplication::focusWindow();
        if (focus && focus == leaving_ && keyboardLeavesAHiddenWindow())
            return; // asked for as the window that goes loses the keyboard
        // As a window goes, the window manager gave it there itself. After a task the
        // toolkit's word may be old news where a window manager has a say (it gave
        // another window the keyboard as the task's wait dialog went): the X server
        // says at the move; elsewhere the toolkit's word is the only one.
        const bool thereAlready = kind_ == Kind::AsAWindowGoes ? keyboardLeavesAHiddenWindow()
                                                               : !keyboardLeavesAHiddenWindow();
        if (focus && focus == to_->windowHandle() && thereAlready) {
            end();
            return;
        }
        moveOnceTheWindowManagerAnswered();
    }

    // The keyboard moved elsewhere as the window went: the window manager's doing,
    // or the user's click, which the window manager handles first (it gives the
    // window clicked the keyboard, and only then passes the press on to it), or
    // which reaches the program after the move. So the keyboard moves only once the
    // window manager has answered a request sent after the program read the last
    // move, stamped with the time of that answer, and only if no press or key of
    // the user's was read meanwhile (that ends this).
    void moveOnceTheWindowManagerAnswered()
    {
        if (!keyboardLeavesAHiddenWindow()) {
            // Without a window system's say, the program's own request, coming last,
            // says where the keyboard ends.
            if (to_) {
                if (kind_ == Kind::AfterTask)
                    to_->raise();
                giveKeyboardViaWindowManager(to_);
            }
            end();
            return;
        }
        waiting_ = true;
        movedSinceAsking_ = false;
        afterTheWindowManager(this, [this](ServerTime at) { answered(at); });
    }

    void answered(ServerTime at)
    {
        waiting_ = false;
        if (!stillDue())
            return;
        if (movedSinceAsking_) {
            moveOnceTheWindowManagerAnswered();
            return;
        }
        move(at);
    }

    void move(ServerTime at)
    {
        // Read from the window manager as the move goes: a window the user minimised
        // a moment ago, before the toolkit heard of it, is no longer mapped. A press
        // or key the X server handled since the window went, wherever it went (on
        // another program's window, or one the program has yet to read), is the
        // user's doing: it stands.
        if (!to_ || minimised(to_) || userPressedSinceTheWindowWent()) {
            end();
            return;
        }
        const KeyboardMoved moved = moveKeyboard(
            to_->windowHandle(), at, kind_ == Kind::AfterTask ? KeyboardFrom::NoOtherProgram : KeyboardFrom::Anywhere);
        if (moved.how != KeyboardMove::Given) {
            // There already, refused (the keyboard moved since: the user's doing), on
            // another program's window after a task, or no longer on the screen.
            end();
            return;
        }
        if (kind_ == Kind::AfterTask)
            to_->raise();
        KeyboardRequests::get().asked(to_);
        moved_ = true;
        moveRequest_ = moved.request;
    }

    // After the move: a press or key of the user's that the X server handled before
    // it came first, and the keyboard goes to where the user acted, stamped with
    // that act's time; the first event the X server sent after the move ends this.
    void followTheMove(const QByteArray& type, void* message)
    {
#if HK_PLATFORM_XCB
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (e->response_type & 0x7f) == 0)
            return;
        if (const std::optional<UsersAct> act = usersAct(type, message);
            act && before(act->afterRequest, moveRequest_)) {
            QWindow* actedOn = nativex11::ownWindow(xcb_window_t(act->window));
            end();
            if (actedOn && actedOn != (to_ ? to_->windowHandle() : nullptr) &&
                moveKeyboard(actedOn, act->time, KeyboardFrom::Anywhere).how == KeyboardMove::Given)
                if (QWidget* w = QWidget::find(actedOn->winId()))
                    KeyboardRequests::get().asked(w);
            return;
        }
        if (!before(e->full_sequence, moveRequest_))
            end();
#else
        Q_UNUSED(type);
        Q_UNUSED(message);
#endif
    }

    static bool userPressedSinceTheWindowWent()
    {
#if HK_PLATFORM_XCB
        return nativex11::pressHeard();
#else
        return false;
#endif
    }

    void focusMoved(QWindow*)
    {
        if (!over_ && !moved_)
            askWhenDue();
    }

    QPointer<QWidget> to_;
    QPointer<QWindow> leaving_;
    Kind kind_;
    bool over_ = false;
    bool waiting_ = false;          // for the window manager's answer
    bool movedSinceAsking_ = false; // the keyboard moved since that request went
    bool moved_ = false;            // the program moved the keyboard
    quint32 moveRequest_ = 0;       // with that request
};

} // namespace

void keepFocusThroughGreying(QWidget* window)
{
    if (!window)
        return;
    new GreyedFocus(window);
    // Watching from the first window on, before any keyboard moves.
    KeyboardLostOnScreen::watch();
    UsersActs::watch();
}

void giveKeyboardBackAfter(QWidget* to, QWidget* leaving)
{
    GivingBack::start(to, leaving, GivingBack::Kind::AsAWindowGoes);
}

void giveKeyboardBackAfterTask(QWidget* to)
{
    if (!to)
        return;
    // The user's last press or key since the command began went to another window of
    // the program's, still on the screen: the user went on there, and that stands.
    // One on a window gone since (a box the task asked, its wait dialog) does not.
    const UsersActs& acts = UsersActs::watch();
    if (acts.count() > HandlerScope::usersActsAtStart())
        if (const QWindow* on = acts.lastOn(); on && on->isVisible() && on != to->windowHandle())
            return;
    GivingBack::start(to, nullptr, GivingBack::Kind::AfterTask);
}

quint64 usersActsRead()
{
    return qApp ? UsersActs::watch().count() : 0;
}

void endGivingKeyboardBack()
{
    GivingBack::end();
}

void giveKeyboardViaWindowManager(QWidget* window)
{
    if (!window)
        return;
    KeyboardRequests::get().asked(window);
    if (!giveKeyboardWithoutAWindowManager(window->windowHandle()))
        window->activateWindow();
}

bool keyboardOnItsWayToAnother(const QWidget* window)
{
    return KeyboardRequests::get().pendingFor(window);
}

void giveKeyboardViaXServer(QWidget* window, ServerTime at)
{
    if (!window)
        return;
    switch (moveKeyboard(window->windowHandle(), at, KeyboardFrom::TheProgram).how) {
    case KeyboardMove::Given:
        // A request until the X server's notice of it, which the event loop reads.
        KeyboardRequests::get().asked(window);
        return;
    case KeyboardMove::AlreadyThere:
    case KeyboardMove::Refused:
    case KeyboardMove::NotViewable:
        return;
    case KeyboardMove::Elsewhere:
    case KeyboardMove::NoWay:
        giveKeyboardViaWindowManager(window);
        return;
    }
}

} // namespace hk

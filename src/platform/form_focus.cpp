#include "platform/form_focus.h"

#include "platform/nativestate.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

#if HK_PLATFORM_XCB
#include "platform/nativex11.h"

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

// The user pressed a key, or a mouse button on a window of the program, as the X
// server sent it (the program reads the pointer through the input extension where
// the server has it): read in the X server's order, before the toolkit hands the
// press on as its own event, which may come after a focus change read later.
bool usersPress(const QByteArray& type, void* message)
{
#if HK_PLATFORM_XCB
    if (type != "xcb_generic_event_t")
        return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    switch (e->response_type & 0x7f) {
    case XCB_KEY_PRESS:
        return true;
    case XCB_BUTTON_PRESS:
        return aClickingButton(reinterpret_cast<const xcb_button_press_event_t*>(e)->detail);
    case XCB_GE_GENERIC: {
        const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        const uint8_t opcode = nativex11::inputExtensionOpcode(nativex11::connection());
        if (!opcode || g->extension != opcode)
            return false;
        // The input extension's device events: their type, then the device, the
        // time and the button or key (at byte 16).
        constexpr uint16_t kKeyPress = 2, kButtonPress = 4, kTouchBegin = 18;
        uint32_t detail = 0;
        std::memcpy(&detail, reinterpret_cast<const char*>(e) + 16, sizeof detail);
        return g->event_type == kKeyPress || g->event_type == kTouchBegin ||
               (g->event_type == kButtonPress && aClickingButton(detail));
    }
    default:
        return false;
    }
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return false;
#endif
}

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
    static bool ownBox(quintptr id)
    {
        for (const QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && w->winId() == id)
                return w->modality() != Qt::NonModal;
        return false;
    }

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

// One giving back of the keyboard to the window the user was in before (see
// giveKeyboardBackAfter), from the window's going to the user's next key or click.
//
// Asked for at once, the window system sets the keyboard straight onto a window
// that owns the one holding it (Qt does so for a window's owner), and a window
// manager then gives it to a window of its own choice as it sees the other go
// (icewm: the one that had it last; openbox often the same): that later choice
// stood. So the keyboard is asked for once the window that goes has lost it, after
// the window manager's choice, and once the window to have it is no longer greyed
// (a command that closes a tool may give its opener back its controls only after).
// Should the window manager then give the keyboard to another window of the
// program first, it is asked for again. A window the program shows, a box, or the
// window hidden or minimised ends it; so does the user's next key or click, read
// from the X server's events in their order, and so does a click on another window
// that the X server handled before the program closed this one.
class GivingBack : public QObject, public QAbstractNativeEventFilter {
public:
    GivingBack(QWidget* to, QWidget* leaving) : to_(to), leaving_(leaving ? leaving->windowHandle() : nullptr)
    {
#if HK_PLATFORM_XCB
        // Read now, not from inside the reading of events.
        nativex11::inputExtensionOpcode(nativex11::connection());
#endif
        // On the application only: it sees the events of `to` as well.
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &GivingBack::focusMoved);
    }
    ~GivingBack() override { qApp->removeNativeEventFilter(this); }

    static void start(QWidget* to, QWidget* leaving)
    {
        end();
        if (!to)
            return;
        if (leaving && userWentElsewhere(leaving->windowHandle()))
            return; // the user's doing came first: it stands
        underWay() = new GivingBack(to, leaving);
        underWay()->askWhenDue();
    }

    static void end()
    {
        if (GivingBack* h = underWay()) {
            underWay() = nullptr;
            h->over_ = true;
            qApp->removeEventFilter(h);
            qApp->removeNativeEventFilter(h);
            h->deleteLater();
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // The user acts: where the keyboard is now stands.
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
    // is noted: the window manager's answer awaited no longer comes after it.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (over_)
            return false;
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

    // One of the program's own windows: no box, menu or tooltip.
    static bool plainWindow(const QWindow* w)
    {
        return w && (w->type() == Qt::Window || w->type() == Qt::Dialog) && w->modality() == Qt::NonModal;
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
        if (over_ || asked_ || !stillDue())
            return;
        QWindow* focus = QGuiApplication::focusWindow();
        if (focus && focus == leaving_ && keyboardLeavesAHiddenWindow())
            return; // asked for as the window that goes loses the keyboard
        if (focus && focus == to_->windowHandle() && keyboardLeavesAHiddenWindow()) {
            end(); // the window manager gave it there itself
            return;
        }
        // Without a window manager, activations the program asked for earlier may
        // still be on their way (the window that goes, shown a moment ago): only
        // the program's own request, coming last, says where the keyboard ends.
        askOnceTheWindowManagerAnswered();
    }

    // The keyboard moved elsewhere as the window went: the window manager's doing,
    // or the user's click, which the window manager handles first (it gives the
    // window clicked the keyboard, and only then passes the press on to it), or
    // which reaches the program after the move. So the window is asked for only once
    // the window manager has answered a request sent after the program read the
    // last move, and only if no press or key of the user's was read meanwhile (that
    // ends this): asked at once, the request would reach the window manager after
    // the user's click and take the keyboard from the window clicked.
    void askOnceTheWindowManagerAnswered()
    {
        if (!keyboardLeavesAHiddenWindow()) {
            ask();
            return;
        }
        if (waiting_)
            return; // the answer awaited is read again as it comes
        waiting_ = true;
        movedSinceAsking_ = false;
        afterTheWindowManager(this, [this] { answered(); });
    }

    void answered()
    {
        waiting_ = false;
        if (!stillDue())
            return;
        if (movedSinceAsking_) {
            askOnceTheWindowManagerAnswered();
            return;
        }
        if (QGuiApplication::focusWindow() == to_->windowHandle())
            return; // the X server's word that it has the keyboard ends this as it comes
        ask();
    }

    void ask()
    {
        // Read from the window manager as the request goes: a window the user
        // minimised a moment ago, before the toolkit heard of it, would be brought
        // back by it.
        if (!to_ || minimised(to_)) {
            end();
            return;
        }
        asked_ = true;
        giveKeyboardViaWindowManager(to_);
        // Without a window manager nothing comes after the program's own request.
        if (!keyboardLeavesAHiddenWindow())
            end();
    }

    void focusMoved(QWindow* now)
    {
        if (over_)
            return;
        if (!asked_) {
            askWhenDue();
            return;
        }
        if (!to_ || !to_->isVisible() || minimised(to_) || !to_->isEnabled()) {
            end();
            return;
        }
        if (now && now == to_->windowHandle()) {
            // Where the window system has the final word (X11), the window is known
            // to have the keyboard only as the X server says so (nativeEventFilter).
            if (!keyboardLeavesAHiddenWindow())
                end();
            return;
        }
        // The window manager gave the keyboard elsewhere before the window asked for
        // had it: asked again the same way, unless a box or dialog took it (that one
        // keeps it), or the window manager keeps refusing.
        if ((now && !plainWindow(now)) || QApplication::activeModalWidget() ||
            askedAgain_ == kAskedAgainAtMost) {
            end();
            return;
        }
        if (waiting_)
            return;
        ++askedAgain_;
        askOnceTheWindowManagerAnswered();
    }

    // How many times the window is asked for again after the first request, should
    // the window manager go on giving the keyboard elsewhere.
    static constexpr int kAskedAgainAtMost = 2;
    QPointer<QWidget> to_;
    QPointer<QWindow> leaving_;
    bool asked_ = false;
    bool over_ = false;
    int askedAgain_ = 0;
    bool waiting_ = false;          // for the window manager's answer
    bool movedSinceAsking_ = false; // the keyboard moved since that request went
};

} // namespace

void keepFocusThroughGreying(QWidget* window)
{
    if (!window)
        return;
    new GreyedFocus(window);
    // Watching from the first window on, before any keyboard moves.
    KeyboardLostOnScreen::watch();
}

void giveKeyboardBackAfter(QWidget* to, QWidget* leaving)
{
    GivingBack::start(to, leaving);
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

void giveKeyboardViaXServer(QWidget* window)
{
    if (!window)
        return;
    switch (giveKeyboardWithinTheProgram(window->windowHandle())) {
    case KeyboardMove::Given:
        // A request until the X server's notice of it, which the event loop reads.
        KeyboardRequests::get().asked(window);
        return;
    case KeyboardMove::NotMapped:
        return;
    case KeyboardMove::Elsewhere:
        giveKeyboardViaWindowManager(window);
        return;
    }
}

} // namespace hk

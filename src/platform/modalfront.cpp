#include "platform/modalfront.h"

#include "platform/nativestate.h"
#include "platform/nativewindow.h"
#include "platform/nativex11.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

#if HK_PLATFORM_XCB
#include <cstdlib>
#include <cstring>
#include <memory>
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

void giveKeyboardAsPager(QWindow* window)
{
    if (!window)
        return;
#if HK_PLATFORM_XCB
    xcb_connection_t* c = nativex11::connection();
    if (c && window->handle() && nativex11::windowManagerSupports(c, "_NET_ACTIVE_WINDOW")) {
        // As a taskbar asks: a window manager raises and focuses the window for the
        // user's sake, where the program's own request (Qt's) may only be noted as a
        // wish, or may focus without raising.
        nativex11::askKeyboardFor(c, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
        return;
    }
#endif
    window->raise();
    if (!giveKeyboardWithoutAWindowManager(window))
        window->requestActivate();
}

namespace {

#if HK_PLATFORM_XCB
// The window an XInput 2 press (XI_ButtonPress) went to, 0 for another event. The
// device events share their first fields: type, extension, sequence, length,
// event type, device, time, detail, root, then the event's window.
xcb_window_t xinputPressWindow(xcb_connection_t* c, const xcb_generic_event_t* e)
{
    constexpr uint16_t kXIButtonPress = 4;
    constexpr size_t kWindowAt = 24;
    const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
    const uint8_t opcode = nativex11::inputExtensionOpcode(c);
    if (!opcode || g->extension != opcode || g->event_type != kXIButtonPress)
        return 0;
    xcb_window_t w = 0;
    std::memcpy(&w, reinterpret_cast<const char*>(e) + kWindowAt, sizeof w);
    return w;
}
#endif

// What reached a window: the user's press, or the keyboard given to it.
enum class ReachedBy { Press, Keyboard };

// Toolkits drop a blocked window's mouse events before any window sees them, so
// the press is read from the window system's own events; so are the window
// manager's restacking, its states on the program's windows and their mapping.
class ModalFront : public QObject, public QAbstractNativeEventFilter {
public:
    ModalFront(FormFactsOf facts, QObject* parent) : QObject(parent), facts_(facts) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#if HK_PLATFORM_XCB
        if (type != QByteArrayLiteral("xcb_generic_event_t"))
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7f) {
        case XCB_BUTTON_PRESS:
            bringForwardWhatBlocks(nativex11::ownWindow(reinterpret_cast<const xcb_button_press_event_t*>(e)->event),
                                   ReachedBy::Press);
            break;
        case XCB_GE_GENERIC:
            if (const xcb_window_t w = xinputPressWindow(nativex11::connection(), e))
                bringForwardWhatBlocks(nativex11::ownWindow(w), ReachedBy::Press);
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            xcb_connection_t* c = nativex11::connection();
            if (!c)
                break;
            if (p->window == nativex11::root(c) && p->atom == nativex11::atom(c, "_NET_CLIENT_LIST_STACKING"))
                afterEventsAtHand(restackPending_, [this] { restacked(); });
            else if (p->atom == nativex11::atom(c, "_NET_WM_STATE"))
                if (QWindow* w = nativex11::ownWindow(p->window); w && w != QGuiApplication::modalWindow())
                    afterEventsAtHand(layerPending_, [this] { layerChanged(); });
            break;
        }
        case XCB_MAP_NOTIFY:
            if (QWindow* w = nativex11::ownWindow(reinterpret_cast<const xcb_map_notify_event_t*>(e)->window)) {
                if (w == unmappedModal_ && w == QGuiApplication::modalWindow()) {
                    // A modal window brought back from minimised (the window manager
                    // iconifies a box with the window under it, and the program
                    // brings a box back at once): mapped again, it has no keyboard
                    // under icewm, and nothing else would have it.
                    unmappedModal_ = nullptr;
                    front_ = w;
                    afterEventsAtHand(bringForwardPending_, [this] { inFrontOfBlocked(); });
                }
                afterEventsAtHand(layerPending_, [this] { layerChanged(); });
            }
            break;
        case XCB_CONFIGURE_NOTIFY: {
            // A frame of the program's windows restacked: icewm's window-menu Raise
            // draws the window over the box and leaves its stacking list as it was.
            const auto* n = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
            if (n->event == n->window && std::find(frames_.begin(), frames_.end(), n->window) != frames_.end())
                afterEventsAtHand(restackPending_, [this] { restacked(); });
            break;
        }
        case XCB_UNMAP_NOTIFY:
            if (QWindow* w = nativex11::ownWindow(reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window);
                w && w == QGuiApplication::modalWindow() && w->isVisible())
                unmappedModal_ = w;
            break;
        case XCB_FOCUS_IN: {
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            // The keyboard given to the window itself, not merely to what lies under
            // the pointer inside it.
            if (f->detail != XCB_NOTIFY_DETAIL_POINTER && f->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT &&
                f->detail != XCB_NOTIFY_DETAIL_NONE)
                bringForwardWhatBlocks(nativex11::ownWindow(f->event), ReachedBy::Keyboard);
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

    // Runs `act` once the toolkit and the forms have handled the events at hand (the
    // toolkit hands the keyboard back to a modal window, without raising it), once
    // for all that came meanwhile.
    template <typename Act>
    void afterEventsAtHand(bool& pending, Act act)
    {
        if (pending)
            return;
        pending = true;
        QTimer::singleShot(0, this, [&pending, act] {
            pending = false;
            act();
        });
    }

    // The window that must stand in front of `w`, for a press on it or the keyboard
    // given to it: the modal window that blocks it, or the wait dialog that greys it
    // (the form it reports on, or one of that form's owners); null for none.
    QWindow* frontFor(QWindow* w) const
    {
        if (!w)
            return nullptr;
        if (QWindow* modal = QGuiApplication::modalWindow())
            return blockedBy(w, modal) ? modal : nullptr;
        const QWidget* greyed = nullptr;
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (const QWidget* t : tops)
            if (t->windowHandle() == w)
                greyed = t;
        if (!greyed || greyed->isEnabled() || !facts_(greyed).loaded)
            return nullptr;
        for (const QWidget* t : tops) {
            const FormFacts f = facts_(t);
            if (!f.waitDialog || !f.loaded || !t->isVisible() || !t->isEnabled() || !t->windowHandle())
                continue;
            QSet<const QWidget*> seen{t};
            for (const QWidget* o = f.owner; o && !seen.contains(o); o = facts_(o).owner) {
                if (o == greyed)
                    return t->windowHandle();
                seen.insert(o);
            }
        }
        return nullptr;
    }

    // A press on `w`, or the keyboard given to it: the window in front of it comes
    // forward.
    void bringForwardWhatBlocks(QWindow* w, ReachedBy how)
    {
        QWindow* front = frontFor(w);
        if (!front) {
            // The window in front (or one it owns) has the keyboard: the next time a
            // window it blocks gets it, that is a new activation.
            if (how == ReachedBy::Keyboard && w)
                frontAskedFor_ = nullptr;
            return;
        }
        // A blocked window given the keyboard again, with the window in front not
        // having had it since this was last answered, is the window manager's
        // answer to that request (or its refusal), not the user's: asked again,
        // the two could go on handing the keyboard back and forth.
        if (how == ReachedBy::Keyboard && frontAskedFor_ == front)
            return;
        // A brake besides: a window manager that hands the keyboard back to the
        // blocked window each time the window in front gets it would otherwise
        // play ping-pong with this for as long as the box is up. Presses are the
        // user's own and are always answered.
        if (how == ReachedBy::Keyboard) {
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
        frontAskedFor_ = front;
        front_ = front;
        afterEventsAtHand(bringForwardPending_, [this] { inFrontOfBlocked(); });
    }

    // The window in front with the keyboard, in the highest layer of the windows it
    // blocks, and none of those above it. Asked in that order: the window manager
    // reads its requests in turn.
    void inFrontOfBlocked()
    {
        QWindow* front = front_;
        if (!front || !front->isVisible())
            return;
        // Any modal window is the one in front here: brought forward below, it
        // needs nothing more for a window newly kept on top.
        keepInTheHighestLayer();
        giveKeyboardAsPager(front);
        putBlockedBelow(front, Asked::All);
    }

    // A window's layer or mapping changed: the modal window taken into the highest
    // layer, and brought forward now where that asks for it, in the same turn, so
    // that one turn of the program's events answers the change (unless a bringing
    // forward already waits, which does the same).
    void layerChanged()
    {
        if (QWindow* modal = keepInTheHighestLayer()) {
            front_ = modal;
            if (!bringForwardPending_)
                inFrontOfBlocked();
        }
    }

    // A blocked window on the screen that the window manager keeps on top (the memo
    // shown kept on top, brought back, or put on top through the window manager's
    // menu or a pager) takes the modal window into its layer: a window manager keeps
    // a window kept on top above every window that is not, whatever else is asked of
    // it (openbox lowered the memo within its layer at each request to put it under
    // the box, and rewrote its stacking list each time). Asked once per modal window:
    // a window manager that refuses is not asked again, and the box's own states
    // are not read for it, so what the window manager writes on the box in answer
    // sets off nothing.
    //
    // Already in that layer, the modal window is brought forward once when a window
    // it blocks newly stands kept on top (put on top again, or brought back so): the
    // window manager places such a window at the top of the layer, over the box
    // (icewm then lists the box above the window it draws over it, so the stacking
    // list shows nothing to answer). That is a change of the program's own window,
    // read against the last reading: the box's answer changes no state of theirs,
    // so it asks nothing more. Returns the modal window where it is to be brought
    // forward so, null otherwise.
    QWindow* keepInTheHighestLayer()
    {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || !modal->isVisible() || !modal->handle())
            return nullptr;
        watchFrames(modal);
        std::vector<WId> kept;
        for (QWindow* w : topLevelsShown())
            if (blockedBy(w, modal) && keptAbove(w))
                kept.push_back(w->winId());
        const bool newlyKept =
            modal == keptOnTopReadFor_ && std::any_of(kept.begin(), kept.end(), [&](WId w) {
                return std::find(blockedKeptOnTop_.begin(), blockedKeptOnTop_.end(), w) == blockedKeptOnTop_.end();
            });
        keptOnTopReadFor_ = modal;
        blockedKeptOnTop_ = kept;
        if (kept.empty())
            return nullptr;
        if (keptAbove(modal))
            return newlyKept ? modal : nullptr;
        if (modal == modalAskedKeptAbove_)
            return nullptr;
        modalAskedKeptAbove_ = modal;
        askToKeepAbove(modal);
        // Lifted into the layer, it is still to come over what stands there: the
        // window manager puts a window that changes layer where it likes within it.
        putBlockedBelow(modal, Asked::All);
        return nullptr;
    }

    // The program's top-level windows on the screen: shown, not minimised, no popup.
    static std::vector<QWindow*> topLevelsShown()
    {
        std::vector<QWindow*> out;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && w->isVisible() && !(w->windowStates() & Qt::WindowMinimized))
                out.push_back(w);
        return out;
    }

    // `front` first, then the windows on the screen it blocks, as the X server
    // names them.
    static std::vector<WId> frontAndBlocked(QWindow* front)
    {
        std::vector<WId> out{front->winId()};
        for (QWindow* w : topLevelsShown())
            if (blockedBy(w, front))
                out.push_back(w->winId());
        return out;
    }

    // The frames of `front` and of the windows it blocks tell the program of their
    // restacking: a window manager may draw a blocked window over the box without
    // rewriting its stacking list (icewm's window-menu Raise), and the frames are
    // the window manager's windows, whose changes reach no one else.
    void watchFrames(QWindow* front)
    {
#if HK_PLATFORM_XCB
        xcb_connection_t* c = nativex11::connection();
        if (!c)
            return;
        for (const WId w : frontAndBlocked(front)) {
            const auto id = xcb_window_t(w);
            const xcb_window_t frame = nativex11::frameOf(c, id);
            // Unframed, the window is the toolkit's own, whose events it selects.
            if (frame == XCB_WINDOW_NONE || frame == id ||
                std::find(frames_.begin(), frames_.end(), frame) != frames_.end())
                continue;
            nativex11::watchStructure(c, frame);
            frames_.push_back(frame);
        }
        // A few windows at most: frames gone with their windows are dropped by size.
        constexpr size_t kKept = 64;
        if (frames_.size() > kKept)
            frames_.erase(frames_.begin(), frames_.end() - kKept);
        xcb_flush(c);
#else
        (void)front;
#endif
    }

    // The window manager restacked: a blocked window may have gone above the modal
    // window by a way that neither presses nor gives the keyboard (icewm raises a
    // window whose title bar is clicked and leaves the keyboard where it was, and
    // its window menu's Raise). Only a window newly stacked above it is put back
    // under it: the window manager rewrites its list after each request, honoured or
    // not, and a window it left above stays asked once.
    void restacked()
    {
        if (QWindow* m = QGuiApplication::modalWindow(); m && m->isVisible())
            putBlockedBelow(m, Asked::NewlyAbove);
    }

    enum class Asked { All, NewlyAbove };

    // No window that `front` (a modal window, the wait dialog) blocks stands above
    // it. A window manager raising the window in front may keep the order of windows
    // that share an owner (openbox does: the memo opened from a screen shares the
    // box's), and may refuse to put it above a window of that family: each blocked
    // window stacked above it is put right below it instead, the lowest first, so
    // that those keep their order among themselves (openbox lowers it within its
    // layer). The windows read above it are kept, so that a stacking list rewritten
    // later with them still there asks nothing (`Asked::NewlyAbove`).
    void putBlockedBelow(QWindow* front, Asked which)
    {
#if HK_PLATFORM_XCB
        xcb_connection_t* c = nativex11::connection();
        if (!c || !front->handle())
            return;
        if (front != aboveReadFor_) {
            aboveReadFor_ = front;
            listedAbove_.clear();
            shownAbove_.clear();
        }
        const auto self = xcb_window_t(front->winId());
        const std::vector<WId> mine = frontAndBlocked(front);
        // The blocked windows after `self` in `order`, in that order.
        const auto blockedAbove = [&](const std::vector<xcb_window_t>& order) {
            std::vector<xcb_window_t> above;
            const auto at = std::find(order.begin(), order.end(), self);
            if (at != order.end())
                for (auto i = at + 1; i != order.end(); ++i)
                    if (std::find(mine.begin() + 1, mine.end(), WId(*i)) != mine.end())
                        above.push_back(*i);
            return above;
        };
        const std::vector<xcb_window_t> listed = blockedAbove(nativex11::stacking(c));
        // The same read off the frames the X server draws: the two can disagree for
        // as long as the window manager likes, so each is compared with its own
        // last reading, and a disagreement asks once, not at each reading.
        std::vector<xcb_window_t> shownOrder;
        {
            const std::vector<xcb_window_t> frames = nativex11::drawingOrder(c);
            std::vector<std::pair<size_t, xcb_window_t>> at;
            for (const WId id : mine) {
                const auto w = xcb_window_t(id);
                const auto f = std::find(frames.begin(), frames.end(), nativex11::frameOf(c, w));
                if (f != frames.end())
                    at.emplace_back(size_t(f - frames.begin()), w);
            }
            std::sort(at.begin(), at.end());
            for (const auto& [i, w] : at)
                shownOrder.push_back(w);
        }
        const std::vector<xcb_window_t> shownAbove = blockedAbove(shownOrder);
        const auto in = [](const std::vector<xcb_window_t>& v, xcb_window_t w) {
            return std::find(v.begin(), v.end(), w) != v.end();
        };
        std::vector<xcb_window_t> asked;
        for (xcb_window_t w : listed)
            if (which == Asked::All || !in(listedAbove_, w))
                asked.push_back(w);
        for (xcb_window_t w : shownAbove)
            if ((which == Asked::All || !in(shownAbove_, w)) && !in(asked, w))
                asked.push_back(w);
        for (xcb_window_t w : asked)
            nativex11::restack(c, w, self, false);
        // A window asked under counts as read above by both: the other reading that
        // still shows it there is the same change, not a new one.
        listedAbove_ = listed;
        shownAbove_ = shownAbove;
        for (xcb_window_t w : asked) {
            if (!in(listedAbove_, w))
                listedAbove_.push_back(w);
            if (!in(shownAbove_, w))
                shownAbove_.push_back(w);
        }
        xcb_flush(c);
#else
        (void)front;
        (void)which;
#endif
    }

    static constexpr int kFocusAnswers = 3;
    static constexpr qint64 kFocusAnswerSpanMs = 1000;
    FormFactsOf facts_;
    // The window in front last brought forward, until it (or one it owns) has the
    // keyboard again.
    QPointer<QWindow> frontAskedFor_;
    QPointer<QWindow> spanFront_;
    QElapsedTimer span_;
    int focusAnswers_ = 0;
    QPointer<QWindow> front_;
    // The modal window asked into the kept-on-top layer, once.
    QPointer<QWindow> modalAskedKeptAbove_;
    // The blocked windows read kept on top, and the modal window they were read for.
    QPointer<QWindow> keptOnTopReadFor_;
    std::vector<WId> blockedKeptOnTop_;
    QPointer<QWindow> unmappedModal_;
    // The blocked windows read above the window in front, in the window manager's
    // stacking list and in the frames as the X server shows them, and the window in
    // front they were read for.
    QPointer<QWindow> aboveReadFor_;
    std::vector<uint32_t> listedAbove_;
    std::vector<uint32_t> shownAbove_;
    std::vector<uint32_t> frames_;
    bool bringForwardPending_ = false;
    bool restackPending_ = false;
    bool layerPending_ = false;
};

} // namespace

void keepModalInFront(FormFactsOf facts)
{
    static bool installed = false;
    if (installed || !qApp || !facts)
        return;
    installed = true;
    auto* filter = new ModalFront(facts, qApp);
    qApp->installNativeEventFilter(filter);
}

} // namespace hk

// Filters on the whole application's events, installed once by the first form.
#include "platform/appfilters.h"

#include "platform/nativestate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace hk {

namespace {

// ---- double-clicks stay within one window -----------------------------------------------

// The window system pairs two quick presses into a double-click wherever they land.
// When a command opens a window under the pointer, the rest of a user's fast clicks,
// aimed at the button that ran it, reach the new window, and the window system makes
// a double-click of them on whatever lies there. A double-click therefore counts only
// when its first press went to the same window after that window was shown, and was
// not itself one of a run of quick presses that began elsewhere; otherwise its second
// press stays a plain press.
class PressPairing : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWindowType())
            return false;
        auto* w = static_cast<QWindow*>(o);
        switch (e->type()) {
        case QEvent::Show:
            w->setProperty(kShownAt, ++generation_);
            break;
        case QEvent::MouseButtonPress: {
            if (resending_)
                break;
            const ulong ts = static_cast<QMouseEvent*>(e)->timestamp();
            const ulong interval = ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
            const bool quick = last_ && ts >= lastTs_ && ts - lastTs_ < interval;
            const bool sameWindow = last_ == w && lastGeneration_ >= w->property(kShownAt).toULongLong();
            pairs_ = sameWindow && !lastCarried_;
            lastCarried_ = quick && !pairs_;
            last_ = w;
            lastTs_ = ts;
            lastGeneration_ = generation_;
            break;
        }
        case QEvent::MouseButtonDblClick: {
            if (pairs_)
                break;
            // The window system held the second press back for the double-click;
            // it goes through as the plain press it is.
            const auto* me = static_cast<QMouseEvent*>(e);
            QMouseEvent press(QEvent::MouseButtonPress, me->position(), me->scenePosition(), me->globalPosition(),
                              me->button(), me->buttons(), me->modifiers(), me->pointingDevice());
            press.setTimestamp(me->timestamp());
            resending_ = true;
            QCoreApplication::sendEvent(w, &press);
            resending_ = false;
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    static constexpr const char* kShownAt = "hkShownAt";
    quint64 generation_ = 0;
    QPointer<QWindow> last_;
    ulong lastTs_ = 0;
    quint64 lastGeneration_ = 0;
    bool lastCarried_ = false;
    bool pairs_ = false;
    bool resending_ = false;
};

} // namespace

void pairPressesWithinOneWindow()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new PressPairing(qApp));
}

namespace {

// ---- a way back to the program ------------------------------------------------------------

// A minimised window comes back only through what the desktop lists (a taskbar, the
// window manager's list of windows), and every desktop lists a plain window of its
// own, not always one that belongs to another: an owned window is iconified and
// restored with its owner, and one whose owner the program has hidden may be
// listed nowhere. The main window and the wizard's screens (which stand in for it
// while it is hidden) are plain windows of their own, so the program minimised as
// a whole stays so. It is never left with every window minimised or hidden unless
// one of the minimised windows is listed: otherwise the minimised windows are
// restored at once. A modal box is answered before anything else can be done, so
// it never stays minimised: the program would wait unseen.

// As the whole program reads it: a window rolled up to its title bar is on the
// screen, though the toolkit may count it minimised (platform/nativestate.h).
bool isMinimised(const QWidget* w)
{
    return minimised(w);
}

// A window of the program the user can meet: not a menu, tooltip or the like.
bool isUsersWindow(const QWidget* w)
{
    if (!w->isWindow() || !w->isVisible())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

bool listedByTheDesktop(const QWidget* w)
{
    if (w->windowType() != Qt::Window)
        return false;
    const QWindow* native = w->windowHandle();
    return !(native && native->transientParent());
}

// A window manager that iconifies again whatever comes back (or a "show desktop"
// that keeps minimising) would play ping-pong with the way back for as long as the
// program runs: a window is restored at most kWayBackRestores times within
// kWayBackSpanMs, and then left minimised.
std::function<qint64()>& wayBackClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 wayBackNow()
{
    if (const auto& clock = wayBackClock())
        return clock();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

void restoreFromMinimised(QWidget* w)
{
    static constexpr const char* kRestoredAt = "hkRestoredAt";
    const qint64 now = wayBackNow();
    QVariantList recent;
    for (const QVariant& at : w->property(kRestoredAt).toList())
        if (now - at.toLongLong() < kWayBackSpanMs)
            recent.append(at);
    if (recent.size() >= kWayBackRestores) {
        w->setProperty(kRestoredAt, recent);
        return;
    }
    // The window manager has yet to act on a restore asked for before: asked for
    // again, it would count against the brake.
    if (!(w->windowState() & Qt::WindowMinimized) && w->windowHandle() &&
        !(w->windowHandle()->windowStates() & Qt::WindowMinimized))
        return;
    recent.append(now);
    w->setProperty(kRestoredAt, recent);
    bringBack(w);
}

void giveAWayBack()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && isUsersWindow(modal) && isMinimised(modal))
        restoreFromMinimised(modal);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows)
        if (isUsersWindow(w) && (!isMinimised(w) || listedByTheDesktop(w)))
            return;
    for (QWidget* w : windows)
        if (isUsersWindow(w) && isMinimised(w))
            restoreFromMinimised(w);
}

// Looks once the window system has said all it had to say: a window manager
// iconifies an owner and its owned windows one after the other.
class WayBack : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::WindowStateChange || e->type() == QEvent::Hide ||
             e->type() == windowManagerStateEvent()) &&
            o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow() && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                giveAWayBack();
            });
        }
        return false;
    }

private:
    bool pending_ = false;
};

} // namespace

void setWayBackClock(std::function<qint64()> clock)
{
    wayBackClock() = std::move(clock);
}

void keepAWayBack()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new WayBack(qApp));
}

} // namespace hk

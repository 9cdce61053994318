#include "platform/form.h"

#include "platform/controls.h"
#include "platform/form_focus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStyleHints>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

#include <algorithm>

namespace hk {

namespace {
// While a shown window waits for its frame: ticks of 50 ms. A window manager on a
// busy machine may frame a window seconds late; once framed, the frame may still
// be adjusted for a moment.
constexpr int kFrameTickMs = 50;
constexpr int kFrameWaitTicks = 300;
constexpr int kFrameFinishTicks = 20;

QList<Form*>& loadedList()
{
    static QList<Form*> forms;
    return forms;
}
QPointer<Form>& activeSlot()
{
    static QPointer<Form> f;
    return f;
}
QPointer<Form>& currentSlot()
{
    static QPointer<Form> f;
    return f;
}
} // namespace

// ---- FormRegistry -------------------------------------------------------------------

bool FormRegistry::isLoaded(const QString& name) { return find(name) != nullptr; }

Form* FormRegistry::find(const QString& name)
{
    for (Form* f : loadedList())
        if (f->objectName() == name)
            return f;
    return nullptr;
}

QStringList FormRegistry::loadedNames()
{
    QStringList out;
    for (Form* f : loadedList())
        out << f->objectName();
    return out;
}

Form* FormRegistry::activeForm() { return activeSlot().data(); }

Form* FormRegistry::current() { return currentSlot().data(); }

QWidget* FormRegistry::dialogOwner()
{
    QSet<Form*> seen;
    for (Form* f = current(); f && !seen.contains(f); f = f->owner()) {
        seen.insert(f);
        if (f->isLoaded() && f->isVisible())
            return f;
    }
    return nullptr;
}

void FormRegistry::add(Form* f)
{
    if (!loadedList().contains(f))
        loadedList().append(f);
}

void FormRegistry::remove(Form* f)
{
    loadedList().removeAll(f);
    if (activeSlot() == f)
        activeSlot() = nullptr;
    if (currentSlot() == f) {
        // The user is back in the window this one belonged to.
        Form* next = f->owner();
        QSet<Form*> seen{f};
        while (next && !next->isLoaded() && !seen.contains(next)) {
            seen.insert(next);
            next = next->owner();
        }
        currentSlot() = next && next->isLoaded() ? next : nullptr;
    }
}

void FormRegistry::setActive(Form* f)
{
    activeSlot() = f;
    currentSlot() = f;
}

// ---- double-clicks stay within one window -----------------------------------------------

namespace {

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

void pairPressesWithinOneWindow()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new PressPairing(qApp));
}

// ---- a way back to the program ------------------------------------------------------------

// A minimised window comes back only through what the desktop lists (a taskbar, the
// window manager's list of windows), and the desktop lists a plain window of its
// own, not one that belongs to another: an owned window is iconified and restored
// with its owner, and an owner the program has hidden (the wizard hides the main
// window) is listed nowhere. So the program is never left with every window
// minimised or hidden unless one of the minimised windows is listed: otherwise the
// minimised windows are restored at once. A modal box is answered before anything
// else can be done, so it never stays minimised: the program would wait unseen.

bool isMinimised(const QWidget* w)
{
    return w->windowState() & Qt::WindowMinimized;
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

void restoreFromMinimised(QWidget* w)
{
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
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
        if ((e->type() == QEvent::WindowStateChange || e->type() == QEvent::Hide) && o->isWidgetType() &&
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

void keepAWayBack()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new WayBack(qApp));
}

} // namespace

// ---- Form -------------------------------------------------------------------------------

Form::Form(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Form_MouseMove runs without a button held too: the windows reset their hover
    // marks there when the pointer leaves a control for the bare window.
    setMouseTracking(true);
    applyBackColor();
    pairPressesWithinOneWindow();
    keepAWayBack();
    keepFocusThroughGreying(this);
}

Form::~Form()
{
    FormRegistry::remove(this);
}

void Form::resetControls()
{
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* w : children)
        if (auto* c = dynamic_cast<IControl*>(w))
            c->resetState();
}

void Form::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    loadFinished_ = false;
    const unsigned thisLoad = ++loadCount_;
    placePending_ = true;
    FormRegistry::add(this);
    {
        const EventSuppressor quiet;
        designing_ = true;
        back_ = kSysButtonFace;
        applyBackColor();
        setEnabled(true);
        setCloseBoxEnabled(true);
        setFormWindowState(FormWindowState::Normal);
        resetControls();
        designControls();
        designing_ = false;
    }
    Form_Load();
    if (loaded_ && thisLoad == loadCount_)
        loadFinished_ = true;
}

void Form::showForm()
{
    load();
    if (!loaded_)
        return; // Form_Load unloaded it again
    if (!isVisible()) {
        takeOwner(openerForShowing());
        if (placePending_)
            placeByRule();
        else
            standWhereItStood();
        placePending_ = false;
    }
    show();
    raise();
    activateWindow();
    activated();
}

void Form::hideForm()
{
    const bool wasCurrent = isVisible() && FormRegistry::current() == this;
    hide();
    if (wasCurrent)
        returnFocusToOwner();
}

// ---- owner --------------------------------------------------------------------------------

Form* Form::openerForShowing()
{
    if (root_)
        return nullptr;
    // The form the user works in, unless it only reports on another's work or has
    // gone; this window itself (shown again by its own handler) keeps its owner.
    QSet<Form*> seen;
    for (Form* f = FormRegistry::current(); f && !seen.contains(f); f = f->owner_) {
        seen.insert(f);
        if (f == this || f->lends_ || !f->loaded_)
            continue;
        return f;
    }
    return nullptr;
}

void Form::takeOwner(Form* opener)
{
    if (opener && !root_) {
        // A window never ends up owning its own owner: a screen shown again from the
        // screen it once opened (a wizard's back step) takes the place of that link.
        QSet<Form*> seen;
        for (Form* f = opener; f && !seen.contains(f); f = f->owner_) {
            seen.insert(f);
            if (f->owner_ == this) {
                f->owner_ = owner_;
                f->applyOwner();
                break;
            }
        }
    }
    owner_ = root_ ? nullptr : opener;
    applyOwner();
}

void Form::applyOwner()
{
    // X11 window managers read the owner only from dialog windows.
    const Qt::WindowType type = owner_ ? Qt::Dialog : Qt::Window;
    const Qt::WindowFlags flags = windowFlags();
    if ((flags & Qt::WindowType_Mask) != type && !isVisible())
        setWindowFlags((flags & ~Qt::WindowType_Mask) | type);
    QWindow* own = windowHandle();
    if (!own) {
        winId();
        own = windowHandle();
    }
    QWindow* parent = nullptr;
    if (owner_) {
        owner_->winId();
        parent = owner_->windowHandle();
    }
    if (own && own != parent && own->transientParent() != parent)
        own->setTransientParent(parent);
}

void Form::returnFocusToOwner()
{
    QSet<Form*> seen{this};
    for (Form* f = owner_; f && !seen.contains(f); f = f->owner_) {
        seen.insert(f);
        if (f->loaded_ && !f->unloading_ && f->isVisible()) {
            f->activateWindow();
            return;
        }
    }
}

bool Form::passKeyboardToOwned()
{
    // A greyed window takes no keys: a click on it (which makes it the active
    // window) brings forward the window it opened and gives that one the keyboard,
    // the one the user last worked in where it opened several, at any depth.
    Form* to = nullptr;
    for (Form* f : loadedList()) {
        if (f == this || f->unloading_ || !f->isVisible() || !f->isEnabled() ||
            (f->windowState() & Qt::WindowMinimized))
            continue;
        QSet<const Form*> seen{f};
        const Form* o = f->owner_;
        while (o && o != this && !seen.contains(o)) {
            seen.insert(o);
            o = o->owner_;
        }
        if (o == this && (!to || f->workedIn_ > to->workedIn_))
            to = f;
    }
    if (!to)
        return false;
    to->raise();
    to->activateWindow();
    return true;
}

// ---- place --------------------------------------------------------------------------------

QSize Form::outerSizeGuess() const
{
    if (outerWanted_.isValid())
        return outerWanted_;
    return size().grownBy(frameGuess());
}

QMargins Form::frameGuess() const
{
    const QMargins own = knownFrameMargins();
    if (!own.isNull() || windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    // Hidden, or shown and not framed yet: the frame it last had while shown.
    if (!lastFrame_.isNull())
        return lastFrame_;
    // Not framed yet (never shown): one window manager frames the windows of one
    // program alike, so the frame around its owner is the best guess.
    QSet<const Form*> seen{this};
    for (const Form* f = owner_; f && !seen.contains(f); f = f->owner_) {
        seen.insert(f);
        const QMargins m = f->knownFrameMargins();
        if (!m.isNull())
            return m;
    }
    return own;
}

QPoint Form::frameTopLeft() const
{
    if (standsHidden_ && !isVisible())
        return hiddenFrame_;
    const QMargins m = frameGuess();
    return geometry().topLeft() - QPoint(m.left(), m.top());
}

void Form::moveFrameTo(QPoint frame)
{
    // QWidget::move() places the frame only once Qt has learnt it from the window
    // manager, which is after the first showing; before that it places the client
    // area there, and the window would open lower-right by the frame the first
    // time only. The client area is placed here for the frame expected instead.
    const QMargins m = frameGuess();
    const QPoint client = frame + QPoint(m.left(), m.top());
    const QPoint qtFrameOffset = geometry().topLeft() - QPoint(QWidget::x(), QWidget::y());
    QWidget::move(client - qtFrameOffset);
    movedClient_ = geometry().topLeft();
    if (standsHidden_ && !isVisible())
        hiddenFrame_ = frame;
}

void Form::standWhereItStood()
{
    // A window manager may tell a window leaving its frame that it stands where its
    // frame stood (the frame's corner given as the client area's); shown from
    // there, it would come back higher by its title bar at every showing. It is
    // put back where its frame stood instead.
    if (standsHidden_)
        moveFrameTo(hiddenFrame_);
    keepOnScreen();
}

void Form::placeByRule()
{
    const bool onOwner = placement_ == Placement::CentreOnOpener && owner_ && owner_->everShown_;
    QScreen* scr = onOwner ? owner_->screen() : screen();
    if (!scr)
        scr = QGuiApplication::primaryScreen();
    if (!scr)
        return;
    const QRect anchor = onOwner ? owner_->geometry().marginsAdded(owner_->frameGuess()) : scr->availableGeometry();
    const QSize outer = outerSizeGuess();
    moveFrameTo(anchor.center() - QPoint(outer.width() / 2, outer.height() / 2));
    keepOnScreen();
    placeUnsettled_ = knownFrameMargins().isNull();
    placedFor_ = frameGuess();
    placedClient_ = geometry().topLeft();
}

void Form::settlePlace()
{
    if (!placeUnsettled_ || !isVisible())
        return;
    const QMargins real = knownFrameMargins();
    if (real.isNull())
        return;
    // Placed for a frame that turned out different: placed again for the one read.
    // Elsewhere than it was put, it is left alone: moved by the user, or (while the
    // window manager is still putting its frame on) read where it is only passing
    // through. A frame read while it is being built may still change, so until the
    // watch for the frame is over, a later reading places it again.
    if (geometry().topLeft() != placedClient_)
        return;
    if (real != placedFor_)
        placeByRule();
    placeUnsettled_ = frameTimer_ != 0;
}

void Form::noteFrame()
{
    // The last reading wins: one of a frame still being built is read again later.
    const QMargins m = knownFrameMargins();
    if (!m.isNull())
        lastFrame_ = m;
}

void Form::keepOnScreen()
{
    QScreen* scr = screen();
    if (!scr)
        scr = QGuiApplication::primaryScreen();
    if (!scr || windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect avail = scr->availableGeometry();
    const QSize outer = outerSizeGuess();
    const QPoint at = frameTopLeft();
    // Too big for the screen: the title bar and the left edge stay reachable.
    const int x = std::max(avail.left(), std::min(at.x(), avail.left() + avail.width() - outer.width()));
    const int y = std::max(avail.top(), std::min(at.y(), avail.top() + avail.height() - outer.height()));
    if (QPoint(x, y) != at)
        moveFrameTo(QPoint(x, y));
    if (placeUnsettled_)
        placedClient_ = geometry().topLeft();
}

bool Form::unload(UnloadMode mode)
{
    if (!loaded_)
        return true;
    if (unloading_)
        return false; // an unload from inside QueryUnload/Unload finishes with the outer one
    unloading_ = true;
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    if (!cancel)
        Form_Unload(cancel);
    unloading_ = false;
    if (cancel)
        return false;
    const bool wasCurrent = isVisible() && FormRegistry::current() == this;
    loaded_ = false;
    loadFinished_ = false;
    FormRegistry::remove(this);
    hide();
    if (wasCurrent)
        returnFocusToOwner();
    return true;
}

bool Form::userClose()
{
    if (!isEnabled() || !closeBox_)
        return false;
    return unload(UnloadMode::ControlMenu);
}

void Form::closeEvent(QCloseEvent* e)
{
    // Never deleted here: the form object lives for the whole run.
    if (!loaded_) {
        e->accept();
        return;
    }
    if (userClose())
        e->accept();
    else
        e->ignore();
}

void Form::activated()
{
    static quint64 lastWorkedIn = 0;
    workedIn_ = ++lastWorkedIn;
    if (FormRegistry::activeForm() == this) {
        FormRegistry::setActive(this); // the current form again, after a hidden one
        return;
    }
    FormRegistry::setActive(this);
    Form_Activate();
}

void Form::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && loaded_ && isVisible()) {
        if (!isEnabled() && passKeyboardToOwned())
            return;
        activated();
    }
}

void Form::setBackColor(Color c)
{
    back_ = c;
    applyBackColor();
}

void Form::applyBackColor()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(back_, QApplication::palette()));
    setPalette(p);
    setAutoFillBackground(true);
}

FormWindowState Form::formWindowState() const
{
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized)
        return FormWindowState::Minimized;
    if (s & Qt::WindowMaximized)
        return FormWindowState::Maximized;
    return FormWindowState::Normal;
}

void Form::setFormWindowState(FormWindowState s)
{
    Qt::WindowStates w = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (s == FormWindowState::Minimized)
        w |= Qt::WindowMinimized;
    else if (s == FormWindowState::Maximized)
        w |= Qt::WindowMaximized;
    setWindowState(w);
}

void Form::setCloseBoxEnabled(bool on)
{
    if (on == closeBox_)
        return;
    closeBox_ = on;
    const bool shown = isVisible();
    Qt::WindowFlags f = windowFlags();
    if (on) {
        f |= Qt::WindowCloseButtonHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
        f &= ~Qt::WindowCloseButtonHint;
    }
    setWindowFlags(f);
    if (shown)
        show(); // changing the flags hides a window
}

void Form::enableBodyDrag(QWidget* handle)
{
    if (handle == this)
        setProperty("hkBodyDrag", true);
    else if (handle)
        handle->installEventFilter(this);
}

QMargins Form::knownFrameMargins() const
{
    // Read while the window manager is still building the frame (reparented into
    // a frame of one pixel, say), the margins come out negative; no frame can be
    // smaller than the window it holds, so that reading says only "not yet".
    // A hidden window has no frame: what the window system still says of one is
    // left over, or read off the window on its way out of its frame.
    if (!isVisible())
        return QMargins();
    const QMargins m = currentFrameMargins();
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return QMargins();
    return m;
}

QMargins Form::currentFrameMargins() const
{
    // The native window learns the frame as soon as the window manager puts it on;
    // the widget's own idea of it is updated only at its next move or resize, which
    // may never come (a window that stays where it opened).
    if (const QWindow* native = windowHandle()) {
        const QMargins m = native->frameMargins();
        if (!m.isNull())
            return m;
    }
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

int Form::width() const
{
    const QMargins m = isVisible() ? knownFrameMargins() : sizedFor_;
    return pxToTwips(QWidget::width() + m.left() + m.right());
}

int Form::height() const
{
    const QMargins m = isVisible() ? knownFrameMargins() : sizedFor_;
    return pxToTwips(QWidget::height() + m.top() + m.bottom());
}

void Form::move(int l, int t, int w, int h)
{
    moveFrameTo(QPoint(twipsToPx(l == kKeep ? left() : l), twipsToPx(t == kKeep ? top() : t)));
    if (w == kKeep && h == kKeep) {
        if (isVisible())
            keepOnScreen();
        return;
    }
    const int ow = w == kKeep ? twipsToPx(width()) : std::max(1, twipsToPx(w));
    const int oh = h == kKeep ? twipsToPx(height()) : std::max(1, twipsToPx(h));
    outerWanted_ = QSize(ow, oh);
    // Before the first showing the frame is not known; the last one seen is
    // the best guess, and keepOuterSize() corrects it when the real one comes.
    if (isVisible())
        sizedFor_ = knownFrameMargins();
    resize(std::max(1, ow - sizedFor_.left() - sizedFor_.right()),
           std::max(1, oh - sizedFor_.top() - sizedFor_.bottom()));
    if (isVisible())
        keepOnScreen();
}

void Form::keepOuterSize()
{
    if (!outerWanted_.isValid() || !isVisible())
        return;
    const QMargins m = knownFrameMargins();
    if (m == sizedFor_)
        return;
    // Shown again and not framed yet: the frame it had is on its way back.
    if (m.isNull() && !lastFrame_.isNull() && !windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    // While the frame goes on, the window manager may report the window at places
    // it only passes through; a resize then would keep it there. So the size waits
    // until the window rests where the program put it, or the watch for the frame
    // is over (the user may have moved it by then).
    if (frameTimer_ && geometry().topLeft() != movedClient_)
        return;
    // Only a changed frame moves the client size, so a user's own resizing stands.
    sizedFor_ = m;
    resize(std::max(1, outerWanted_.width() - m.left() - m.right()),
           std::max(1, outerWanted_.height() - m.top() - m.bottom()));
    // The native window sends its own idea of the place along with the size, and it
    // may have heard of such a passing place before the widget has: the place the
    // widget holds goes after it.
    if (QWindow* native = windowHandle(); native && native->position() != geometry().topLeft())
        native->setPosition(geometry().topLeft());
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Read before anything the window system says of the hidden window arrives.
    if (!e->spontaneous() && !standsHidden_) {
        hiddenFrame_ = frameTopLeft();
        standsHidden_ = true;
    }
}

void Form::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    everShown_ = true;
    standsHidden_ = false;
    // Changing the window flags (the close box) may give the window a new native
    // window, which must belong to the same owner.
    applyOwner();
    keepOuterSize();
    // Window managers put their frame on some time after the window appears,
    // and not every one says so with an event; a busy one may take seconds.
    frameWatch_ = kFrameWaitTicks;
    if (!frameTimer_)
        frameTimer_ = startTimer(kFrameTickMs);
}

bool Form::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (isVisible()) {
            noteFrame();
            keepOuterSize();
            settlePlace();
        }
        break;
    case QEvent::Timer:
        if (static_cast<QTimerEvent*>(e)->timerId() == frameTimer_) {
            noteFrame();
            keepOuterSize();
            settlePlace();
            // The frame the window manager adds may push the window's edge off the
            // screen; only while it may still arrive, and only where the program put
            // the window, so neither a user's own move nor a place the window
            // passes through as the frame goes on moves it.
            if (isVisible() && geometry().topLeft() == movedClient_)
                keepOnScreen();
            // Once a frame is there and the window rests where it was put, a little
            // longer only, for the frame to be finished.
            if (!knownFrameMargins().isNull() && geometry().topLeft() == movedClient_)
                frameWatch_ = std::min(frameWatch_, kFrameFinishTicks);
            if (--frameWatch_ <= 0 || !isVisible()) {
                killTimer(frameTimer_);
                frameTimer_ = 0;
                placeUnsettled_ = false;
                keepOuterSize(); // wherever the window is now, if it waited for a rest
            }
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool Form::eventFilter(QObject* watched, QEvent* e)
{
    if (watched->isWidgetType()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            // The handle's own handlers still run (the event is not eaten).
            auto* me = static_cast<QMouseEvent*>(e);
            if (e->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
                if (windowHandle() && windowHandle()->startSystemMove())
                    return false;
                dragging_ = true;
                dragOffset_ = me->globalPosition().toPoint() - frameGeometry().topLeft();
            } else if (e->type() == QEvent::MouseMove && dragging_ && (me->buttons() & Qt::LeftButton)) {
                QWidget::move(me->globalPosition().toPoint() - dragOffset_);
            } else if (e->type() == QEvent::MouseButtonRelease) {
                dragging_ = false;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void Form::mousePressEvent(QMouseEvent* e)
{
    pressedInside_ = e->button() == Qt::LeftButton;
    Form_MouseDown(mouseButtonOf(e->button()), shiftStateOf(e->modifiers()),
                   pxToTwipsF(e->position().x()), pxToTwipsF(e->position().y()));
    if (pressedInside_ && property("hkBodyDrag").toBool()) {
        if (!(windowHandle() && windowHandle()->startSystemMove())) {
            dragging_ = true;
            dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
        }
    }
}

void Form::mouseMoveEvent(QMouseEvent* e)
{
    if (dragging_ && (e->buttons() & Qt::LeftButton))
        QWidget::move(e->globalPosition().toPoint() - dragOffset_);
    Form_MouseMove(mouseButtonsOf(e->buttons()), shiftStateOf(e->modifiers()),
                   pxToTwipsF(e->position().x()), pxToTwipsF(e->position().y()));
}

void Form::mouseReleaseEvent(QMouseEvent* e)
{
    dragging_ = false;
    const bool click = pressedInside_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressedInside_ = false;
    Form_MouseUp(mouseButtonOf(e->button()), shiftStateOf(e->modifiers()),
                 pxToTwipsF(e->position().x()), pxToTwipsF(e->position().y()));
    if (click)
        Form_Click();
}

void Form::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        Form_DblClick();
}

} // namespace hk

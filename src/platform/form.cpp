#include "platform/form.h"

#include "platform/appfilters.h"
#include "platform/controls.h"
#include "platform/form_focus.h"
#include "platform/greyedscreen.h"
#include "platform/handlerscope.h"
#include "platform/modalfront.h"
#include "platform/nativewindow.h"
#include "platform/nativestate.h"
#include "platform/ownerchain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimerEvent>
#include <QWindow>

#include <algorithm>
#include <memory>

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
// A form, the window a handler runs for.
bool isForm(const QObject* o)
{
    return qobject_cast<const Form*>(o) != nullptr;
}
// What the rule keeping a modal window in front needs of a form.
FormFacts formFacts(const QWidget* w)
{
    const auto* f = qobject_cast<const Form*>(w);
    return f ? FormFacts{f->isLoaded(), f->isWaitDialog(), f->owner()} : FormFacts{};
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

const QList<Form*>& FormRegistry::loadedForms() { return loadedList(); }

Form* FormRegistry::activeForm() { return activeSlot().data(); }

Form* FormRegistry::current() { return currentSlot().data(); }

Form* FormRegistry::opener()
{
    if (Form* f = qobject_cast<Form*>(HandlerScope::opener()))
        return f;
    return current();
}

QWidget* FormRegistry::dialogOwner()
{
    return firstUpTheOwners(opener(), nullptr, [](const Form* f) { return f->isLoaded() && f->isVisible(); });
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
        currentSlot() = firstUpTheOwners(f->owner(), f, [](const Form* o) { return o->isLoaded(); });
    }
}

void FormRegistry::setActive(Form* f)
{
    activeSlot() = f;
    currentSlot() = f;
}

// ---- Form -------------------------------------------------------------------------------

Form::Form(const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Window), greyed_(std::make_unique<GreyedScreenRule>(*this))
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Form_MouseMove runs without a button held too: the windows reset their hover
    // marks there when the pointer leaves a control for the bare window.
    setMouseTracking(true);
    applyBackColor();
    pairPressesWithinOneWindow();
    keepAWayBack();
    keepModalInFront(&formFacts);
    HandlerScope::recogniseWindows(&isForm);
    keepFocusThroughGreying(this);
    watchWindowManagerStates();
    keepTheKeyboardAcrossWindowManagers();
}

Form::~Form()
{
    FormRegistry::remove(this);
}

quint64 Form::nextStamp()
{
    static quint64 last = 0;
    return ++last;
}

QList<GreyableForm*> Form::loadedForms() const
{
    const QList<Form*>& loaded = FormRegistry::loadedForms();
    return QList<GreyableForm*>(loaded.begin(), loaded.end());
}

GreyableForm* Form::currentForm() const
{
    return FormRegistry::current();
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
    loadEndedHidden_ = false;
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
    const bool wasLoaded = loaded_;
    load();
    if (!loaded_)
        return; // Form_Load unloaded it again
    if (!wasLoaded && loadEndedHidden_)
        return;
    if (!isVisible()) {
        shownAt_ = nextStamp();
        takeOwner(openerForShowing());
        askForTheFrame();
        // Shown again without a load since: put back where its frame stood as it
        // shows (showEvent).
        if (placePending_)
            placeByRule();
        placePending_ = false;
    }
    endGivingKeyboardBack();
    // Shown again while on the screen (an opening shows its window early, as its
    // data arrive, and once more as it ends), a window is brought forward only when
    // it needs it: the user may have minimised it meanwhile, and a raise or
    // activation asked now reaches the window manager after that minimise, which it
    // undoes. One minimised stays so; one with the keyboard is in front already,
    // unless the program asked the keyboard for another window a moment ago.
    const bool bringForward =
        !isVisible() || (!minimised(this) && (!isActiveWindow() || keyboardOnItsWayToAnother(this)));
    show();
    if (bringForward) {
        raise();
        giveKeyboardViaWindowManager(this);
    }
    activated();
    if (!waitDialog_)
        HandlerScope::shownByCommand(this);
}

void Form::hideForm()
{
    const bool wasCurrent = isVisible() && FormRegistry::current() == this;
    hide();
    if (wasCurrent)
        giveKeyboardBackToOwner();
}

// ---- owner --------------------------------------------------------------------------------

Form* Form::openerForShowing()
{
    if (root_)
        return nullptr;
    // The window whose command opens this one (FormRegistry::opener), unless it only
    // reports on another's work or has gone; this window itself (shown again by its
    // own handler) keeps its owner. A wizard screen belongs only to the wizard: a
    // window beside it, even one whose own command opens the screen (the memo),
    // would carry the screen into its own layer, above a window kept on top.
    return firstUpTheOwners(FormRegistry::opener(), nullptr, [this](const Form* f) {
        return f != this && !f->waitDialog_ && f->loaded_ && (!wizard_ || f->root_ || f->wizard_);
    });
}

void Form::takeOwner(Form* opener)
{
    if (opener && !root_) {
        // A window never ends up owning its own owner: a screen shown again from the
        // screen it once opened (a wizard's back step) takes the place of that link.
        if (Form* f = firstUpTheOwners(opener, nullptr, [this](const Form* o) { return o->owner_ == this; })) {
            f->owner_ = owner_;
            f->applyOwner();
        }
    }
    owner_ = root_ ? nullptr : opener;
    applyOwner();
}

void Form::applyOwner()
{
    // The window system is told the owner, but for a wizard screen: it stands in
    // for the main window the wizard hides, and is a plain window of its own as
    // that one is, listed by every desktop (a taskbar, a window list) and minimised
    // and brought back from there like any program's main window. A window owned
    // by a hidden one is listed by some window managers and not by others. X11
    // window managers read the owner only from dialog windows.
    // So is the wait dialog while the window it reports on is hidden (a wizard's step
    // hides the screen it leaves as it works): the only window of the program on the
    // screen, for seconds or minutes, which the user may minimise and must find again
    // in the desktop's list; re-pointed as that window hides or shows again.
    const bool standsAlone = wizard_ || (waitDialog_ && owner_ && !owner_->isVisible());
    Form* const nativeOwner = standsAlone ? nullptr : owner_.data();
    const Qt::WindowType type = nativeOwner ? Qt::Dialog : Qt::Window;
    const Qt::WindowFlags flags = windowFlags();
    if ((flags & Qt::WindowType_Mask) != type && (!isVisible() || waitDialog_))
        changeWindowFlags(this, (flags & ~Qt::WindowType_Mask) | type);
    QWindow* own = windowHandle();
    if (!own) {
        winId();
        own = windowHandle();
    }
    QWindow* parent = nullptr;
    if (nativeOwner) {
        nativeOwner->winId();
        parent = nativeOwner->windowHandle();
    }
    if (own && own != parent && own->transientParent() != parent) {
        own->setTransientParent(parent);
        // Qt tells the window system only as it shows a window: one on the screen
        // (re-pointed so that two windows never own each other) is told now.
        if (own->isVisible())
            tellWindowSystemOwner(own, parent);
    }
}

void Form::handOwnedWindowsUp()
{
    // A window left owned by one that is gone would follow a window that is off the
    // screen for good: it belongs to the nearest loaded window above instead.
    Form* heir = firstUpTheOwners(owner_.data(), this, [](const Form* o) { return o->loaded_; });
    for (Form* f : loadedList()) {
        if (f->owner_ != this)
            continue;
        f->owner_ = heir == f ? nullptr : heir;
        f->applyOwner();
    }
}

void Form::giveKeyboardBackToOwner()
{
    // Once this window has lost the keyboard and the owner is no longer greyed,
    // through the window manager (platform/form_focus.h): asked for at once, the
    // window manager's own choice as it unmaps this one would come after and stand.
    giveKeyboardBackAfter(firstUpTheOwners(owner_.data(), this,
                                           [](const Form* o) { return o->loaded_ && !o->unloading_ && o->isVisible(); }),
                          this);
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
    greyed_->unloaded();
    handOwnedWindowsUp();
    hide();
    if (wasCurrent)
        giveKeyboardBackToOwner();
    return true;
}

bool Form::userClose()
{
    if (!isEnabled() || !closeBox_)
        return false;
    // The user's own close is this window's command; unloaded by code, a window's
    // unload handlers run for the command that unloads it (the end question the
    // main window asks belongs to the screen whose 終了 asked for it).
    const HandlerScope running(this);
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
    workedIn_ = nextStamp();
    greyed_->backInFront();
    if (FormRegistry::activeForm() == this) {
        FormRegistry::setActive(this); // the current form again, after a hidden one
        return;
    }
    FormRegistry::setActive(this);
    const HandlerScope running(this);
    Form_Activate();
}

void Form::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        greyed_->followMinimisedState();
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && loaded_ && isVisible()) {
        if (greyed_->handsOnAsActivated())
            return;
        activated();
    }
    if (e->type() == QEvent::EnabledChange)
        greyed_->enabledChanged();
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
    if (minimised(this))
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
    // A hidden window is given no state: the window system maps a window it brings
    // back from minimised, and one the toolkit still counts hidden is never painted
    // and takes no keys or clicks. The load's own reset stands for the show after it.
    if (!isVisible() && !designing_)
        return;
    askWindowState(this, w);
}

void Form::setCloseBoxEnabled(bool on)
{
    if (on == closeBox_)
        return;
    closeBox_ = on;
    Qt::WindowFlags f = windowFlags();
    if (on) {
        f |= Qt::WindowCloseButtonHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
        f &= ~Qt::WindowCloseButtonHint;
    }
    changeWindowFlags(this, f);
}

void Form::enableBodyDrag(QWidget* handle)
{
    if (handle == this)
        setProperty("hkBodyDrag", true);
    else if (handle)
        handle->installEventFilter(this);
}

void Form::repointOwnedWaitDialogs()
{
    for (Form* f : loadedList())
        if (f->owner_ == this && f->waitDialog_ && f->isVisible())
            f->applyOwner();
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    greyed_->hidden();
    if (!e->spontaneous())
        repointOwnedWaitDialogs();
    // Read before anything the window system says of the hidden window arrives.
    if (!e->spontaneous() && !place_.hiddenFrame) {
        place_.hiddenFrame = frameTopLeft();
        // Elsewhere than it was put (moved by the user, or still passing through a
        // place as its frame goes on): where it stands is its place.
        place_.unsettled = place_.unsettled && restsWhere(place_.client);
    }
}

void Form::setVisible(bool visible)
{
    if (!visible && isVisible())
        readyForUnmapping(windowHandle());
    QWidget::setVisible(visible);
}

void Form::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Its clicks are read from the window (see eventFilter), which may be a new one
    // since the last showing: once each, however often installed.
    if (QWindow* w = windowHandle())
        w->installEventFilter(this);
    // Sent before the window is mapped: the window system is made ready to show it
    // as the program has it.
    if (!e->spontaneous())
        readyForMapping(windowHandle());
    everShown_ = true;
    // Shown again (by showForm() or a plain show()): it is put back where its frame
    // stood, or Qt asks for it at the place its frame had, taken as the client
    // area's, and the window comes back lower by its title bar.
    if (place_.hiddenFrame && !e->spontaneous())
        standWhereItStood();
    if (!e->spontaneous())
        repointOwnedWaitDialogs();
    place_.hiddenFrame.reset();
    keepOuterSize();
    // Window managers put their frame on some time after the window appears,
    // and not every one says so with an event; a busy one may take seconds.
    frameWatch_ = kFrameWaitTicks;
    if (!frameTimer_)
        frameTimer_ = startTimer(kFrameTickMs);
}

bool Form::event(QEvent* e)
{
    if (e->type() == windowManagerStateEvent()) {
        greyed_->followMinimisedState();
        greyed_->followRolledState();
        return true;
    }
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
            if (isVisible() && restsWhere(place_.client))
                keepOnScreen();
            // Once a frame is there and the window rests where it was put, a little
            // longer only, for the frame to be finished.
            if (!knownFrameMargins().isNull() && restsWhere(place_.client))
                frameWatch_ = std::min(frameWatch_, kFrameFinishTicks);
            if (--frameWatch_ <= 0 || !isVisible()) {
                killTimer(frameTimer_);
                frameTimer_ = 0;
                // Hidden meanwhile, it still waits for its frame at its next showing.
                if (isVisible())
                    place_.unsettled = false;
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
    if (watched == windowHandle() && watched && e->type() == QEvent::MouseButtonPress) {
        // A click on a greyed window, wherever it lands (platform/greyedscreen.h).
        greyed_->pressed();
        return false;
    }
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
    const HandlerScope running(this);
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
    const HandlerScope running(this);
    Form_MouseMove(mouseButtonsOf(e->buttons()), shiftStateOf(e->modifiers()),
                   pxToTwipsF(e->position().x()), pxToTwipsF(e->position().y()));
}

void Form::mouseReleaseEvent(QMouseEvent* e)
{
    dragging_ = false;
    const bool click = pressedInside_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressedInside_ = false;
    const HandlerScope running(this);
    Form_MouseUp(mouseButtonOf(e->button()), shiftStateOf(e->modifiers()),
                 pxToTwipsF(e->position().x()), pxToTwipsF(e->position().y()));
    if (click)
        Form_Click();
}

void Form::mouseDoubleClickEvent(QMouseEvent* e)
{
    const HandlerScope running(this);
    if (e->button() == Qt::LeftButton)
        Form_DblClick();
}

} // namespace hk

#include "platform/form.h"

#include "platform/appfilters.h"
#include "platform/controls.h"
#include "platform/form_focus.h"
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
#include <utility>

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
// The wait dialog is on the screen, reporting on `w` or on a window `w` owns.
bool greyedByTheWaitDialog(const Form* w)
{
    return std::any_of(loadedList().begin(), loadedList().end(), [w](const Form* f) {
        return f->isWaitDialog() && f->isVisible() && f->isEnabled() &&
               firstUpTheOwners(f->owner(), f, [w](const Form* o) { return o == w; });
    });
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

Form* Form::keyboardHeir() const
{
    // That is the window whose minimising this one followed (down the same links
    // where that one followed another in turn), or else the one it owns that the
    // user last worked in, at any depth, of those that grey it where there is one
    // (shown since it was greyed: a window greys its opener as it loads, before it
    // shows; or the one the user was in as it was greyed): the window manager may
    // have given the keyboard to a memo beside it as the other went, which counts as
    // worked in as well.
    Form* to = nullptr;
    for (Form* f = followed_; f && f->owner_ == (to ? to : this) && f->loaded_ && !f->unloading_ && f->isVisible();
         f = f->followed_)
        to = f;
    if (to)
        return to;
    const auto greying = [this](const Form* w) {
        return w && (w == userWasInAsGreyed_ || w->shownAt_ > greyedAt_);
    };
    for (Form* f : loadedList()) {
        if (f == this || f->unloading_ || !f->isVisible() || !f->isEnabled())
            continue;
        const bool ownedHere = firstUpTheOwners(f->owner_.data(), f, [this](const Form* o) { return o == this; });
        if (!ownedHere)
            continue;
        const bool since = greying(f);
        const bool toSince = greying(to);
        if (!to || since > toSince || (since == toSince && f->workedIn_ > to->workedIn_))
            to = f;
    }
    return to;
}

bool Form::giveKeyboardFromGreyed(bool askedFor, ServerTime at)
{
    // A greyed window takes no keys: a click on it (which makes it the active window)
    // brings forward the window greying it and gives that one the keyboard. One left
    // minimised comes back: a greyed window on the screen without it is a dead end.
    // Not while this one is minimised itself: a window manager may hand the keyboard
    // to the window under one the user minimises just before that one follows it, and
    // a window asked to take the keyboard then came back (with its owners) as it was
    // minimised. One the user rolled up to its title bar is unrolled only where the
    // user asks for the greyed window itself (a click, or bringing it back: openbox
    // brings back rolled up a window minimised so): the window manager may give the
    // greyed window the keyboard as the other rolls up, and a roll-up undone at once
    // would leave the user no way to look under it.
    if (minimised(this))
        return false;
    // The wait dialog greying it is brought forward by the window layer at the same
    // press or activation, with the windows beside it put under it (modalfront.h).
    // Handed on here as well, once the window manager had caught up, the keyboard
    // went to a memo opened and worked in since, over the dialog.
    if (!followed_ && greyedByTheWaitDialog(this))
        return false;
    Form* to = keyboardHeir();
    if (!to)
        return false;
    // Minimised by the window manager a moment ago, before the program has followed
    // it: the user's own minimise, which this window is about to follow. Brought back
    // now, the minimise would be undone by the program's own late request.
    if (minimised(to) && !to->minimisedSeen_)
        return false;
    const bool rolled = rolledUp(to->windowHandle());
    if (rolled) {
        if (!askedFor)
            return false;
        // Mapped again as it unrolls: Qt asks for the keyboard for it then, and the
        // unroll read later is the program's own (followRolledState).
        to->unrolledByTheProgram_ = unroll(to->windowHandle());
    }
    const bool comesBack = rolled || minimised(to);
    bringBack(to);
    to->raise();
    // On the screen, the keyboard moves over without the window manager: the press
    // that made this window active may be on its minimise button, and a request to
    // activate the other that the window manager read after the minimise (however
    // long the program waited for it) brought both back.
    if (comesBack)
        giveKeyboardViaWindowManager(to);
    else
        giveKeyboardViaXServer(to, at);
    return true;
}

void Form::giveKeyboardFromGreyedAfterPress(bool askedFor)
{
    // The press that made this window active may be on its own minimise button: the
    // window manager minimises it at the release, and a request to activate the
    // window greying it that reached the window manager after that brought both back.
    // So the keyboard passes on only once the window manager has acted on the press
    // and the release, and only if this window is still on the screen then, greyed.
    fromGreyedAskedFor_ = fromGreyedAskedFor_ || askedFor;
    // Asked again while a wait is on: the window manager's answer to the earlier
    // request may predate this press (and a minimise at its release), so the wait
    // starts over once that answer comes.
    if (fromGreyedPending_) {
        fromGreyedAgain_ = true;
        return;
    }
    fromGreyedPending_ = true;
    afterTheUsersPress(this, [this](ServerTime at) {
        fromGreyedPending_ = false;
        if (std::exchange(fromGreyedAgain_, false)) {
            giveKeyboardFromGreyedAfterPress(false);
            return;
        }
        const bool askedFor = std::exchange(fromGreyedAskedFor_, false);
        // Given the keyboard by the window manager alone, this window hands it on
        // only if it still has it: a move the user made meanwhile (a click on the
        // memo beside) stands.
        if (greyedOnTheScreen() && (askedFor || holdsTheKeyboard(windowHandle())))
            giveKeyboardFromGreyed(askedFor, at);
    });
}

bool Form::greyedOnTheScreen() const
{
    return loaded_ && !unloading_ && isVisible() && !isEnabled();
}

void Form::followMinimisedState()
{
    const bool now = loaded_ && !unloading_ && isVisible() && minimised(this);
    if (now == minimisedSeen_)
        return;
    minimisedSeen_ = now;
    keepGreyedOwnerWithIt(now);
}

void Form::keepGreyedOwnerWithIt(bool now)
{
    // A greyed window takes no clicks or keys: alone on the screen it is a dead end
    // that only the window greying it leads out of, and a window manager may
    // minimise or restore either on its own (openbox takes the owners along, icewm
    // does not). So the window that greys its owner takes the owner with it each way,
    // and a greyed window brought back (its taskbar button, a pager, the program's
    // way back) brings back the window greying it, above it with the keyboard. Each
    // step answers a change that came from elsewhere and asks only for the state a
    // window does not have yet, so nothing here ever undoes itself. A window rolled
    // up to its title bar is on the screen: neither minimised nor brought back.
    if (!loaded_ || unloading_ || !isVisible())
        return;
    Form* o = owner_.data();
    const bool ownerFollows = o && o->greyedOnTheScreen() && minimised(o) != now;
    if (now) {
        // The first of the windows it owns to go is the one the user minimised;
        // those a window manager takes along as the owner follows come after.
        if (ownerFollows) {
            o->followed_ = this;
            minimise(o);
        }
        return;
    }
    if (ownerFollows)
        bringBack(o);
    // The window greying it comes back (and the windows between, each greyed by
    // the next, with it); another it owns that a window manager minimised along
    // with it stays as that left it: brought back too, it would take the keyboard
    // as the window manager maps it. Brought back, the greyed window is asked for
    // as a click asks for it.
    if (!isEnabled() && keyboardHeir())
        giveKeyboardFromGreyedAfterPress(true);
}

void Form::followRolledState()
{
    const bool shown = loaded_ && !unloading_ && isVisible();
    const bool now = shown && rolledUp(windowHandle());
    const bool unrolled = rolledSeen_ && !now;
    rolledSeen_ = now;
    if (now) {
        takeBackOnceMapped_ = false;
        return;
    }
    // The program's own unroll is read once: it asked for the keyboard as it asked
    // for the unroll.
    const bool byTheProgram = std::exchange(unrolledByTheProgram_, false);
    if (unrolled && !byTheProgram)
        takeBackOnceMapped_ = true;
    if (!takeBackOnceMapped_)
        return;
    if (!shown || !isEnabled() || minimised(this)) {
        takeBackOnceMapped_ = false;
        return;
    }
    // Unrolled as the X server has it, but not on the screen yet: a window manager
    // that unmapped it as it rolled it up (icewm) maps it right after, and the
    // keyboard set on a window not mapped goes nowhere. Taken back as it is mapped.
    if (!viewableNow(windowHandle()))
        return;
    takeBackOnceMapped_ = false;
    takeKeyboardBackAsUnrolled();
}

void Form::takeKeyboardBackAsUnrolled()
{
    // A window manager may give the keyboard, as this window rolls up, to the greyed
    // window under it (icewm does, and openbox at its mouse-wheel roll-up), and leave
    // it there as this one unrolls: the keys went to a window that takes none. Taken
    // back once, and only from where the window manager left it (the X server's
    // word): a move the user made meanwhile, to a memo beside, stands. Moved without
    // the window manager: a request it read after the user minimised this window
    // again would bring it back.
    for (Form* f : loadedList()) {
        if (f != this && f->greyedOnTheScreen() && holdsTheKeyboard(f->windowHandle()) &&
            f->keyboardHeir() == this) {
            giveKeyboardViaXServer(this, latestEventTime());
            return;
        }
    }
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
    for (Form* f : loadedList())
        if (f->followed_ == this)
            f->followed_ = nullptr;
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
    // Back in front with the keyboard: no longer the window its greyed owners
    // followed (nor the one between, each greyed by the next). Cleared earlier, as
    // it is only brought back, the owner given the keyboard next (the window manager
    // activates a greyed screen it brings back) would hand it to the window the
    // user worked in last, which may be a memo beside.
    for (Form* f = this; f->owner_ && f->owner_->followed_ == f; f = f->owner_)
        f->owner_->followed_ = nullptr;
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
        followMinimisedState();
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && loaded_ && isVisible()) {
        if (!isEnabled() && !minimised(this) && keyboardHeir()) {
            giveKeyboardFromGreyedAfterPress(false);
            return;
        }
        activated();
    }
    // No longer greyed: the window it followed no longer greys it.
    if (e->type() == QEvent::EnabledChange && isEnabled())
        followed_ = nullptr;
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        greyedAt_ = nextStamp();
        userWasInAsGreyed_ = FormRegistry::current() != this ? FormRegistry::current() : nullptr;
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
    minimisedSeen_ = false;
    rolledSeen_ = false;
    unrolledByTheProgram_ = false;
    takeBackOnceMapped_ = false;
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
        followMinimisedState();
        followRolledState();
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
        // A click on a greyed window, wherever it lands: read from the window before
        // any control has it, since a greyed button takes a click itself and passes
        // nothing up. The window manager may have given the window the keyboard
        // before, so no activation need follow the click.
        if (!isEnabled() && loaded_ && isVisible())
            giveKeyboardFromGreyedAfterPress(true);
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

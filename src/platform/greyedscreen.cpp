#include "platform/greyedscreen.h"

#include "platform/form_focus.h"
#include "platform/nativewindow.h"
#include "platform/ownerchain.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace hk {

namespace {
// The wait dialog is on the screen, reporting on `w` or on a window `w` owns.
bool greyedByTheWaitDialog(const GreyableForm* w)
{
    const QList<GreyableForm*> forms = w->loadedForms();
    return std::any_of(forms.begin(), forms.end(), [w](const GreyableForm* f) {
        return f->isWaitDialog() && f->widget()->isVisible() && f->widget()->isEnabled() &&
               firstUpTheOwners(f->owner(), f, [w](const GreyableForm* o) { return o == w; });
    });
}

// On the screen as the program has it (minimised or not): loaded, not on its way
// out, and shown.
bool shownNow(const GreyableForm* f)
{
    return f->isLoaded() && !f->isUnloading() && f->widget()->isVisible();
}
} // namespace

void GreyedScreenRule::enabledChanged()
{
    // No longer greyed: the window it followed no longer greys it.
    if (window().isEnabled()) {
        followed_ = nullptr;
        return;
    }
    greyedAt_ = form_.newStamp();
    GreyableForm* const current = form_.currentForm();
    userWasInAsGreyed_ = current != &form_ ? current : nullptr;
}

bool GreyedScreenRule::handsOnAsActivated()
{
    if (window().isEnabled() || minimised(&window()) || !keyboardHeir())
        return false;
    giveKeyboardFromGreyedAfterPress(false);
    return true;
}

void GreyedScreenRule::pressed()
{
    // The window manager may have given the window the keyboard before, so no
    // activation need follow the click.
    if (!window().isEnabled() && form_.isLoaded() && window().isVisible())
        giveKeyboardFromGreyedAfterPress(true);
}

void GreyedScreenRule::backInFront()
{
    // No longer the window its greyed owners followed (nor the one between, each
    // greyed by the next). Cleared earlier, as it is only brought back, the owner
    // given the keyboard next (the window manager activates a greyed screen it brings
    // back) would hand it to the window the user worked in last, which may be a memo
    // beside.
    for (GreyableForm* f = &form_; f->owner() && of(f->owner()).followed_ == f; f = f->owner())
        of(f->owner()).followed_ = nullptr;
}

void GreyedScreenRule::hidden()
{
    minimisedSeen_ = false;
    minimisedFollowed_ = false;
    ++changesRead_;
    rolledSeen_ = false;
    unrolledByTheProgram_ = false;
    takeBackOnceMapped_ = false;
}

void GreyedScreenRule::unloaded()
{
    for (GreyableForm* f : form_.loadedForms())
        if (of(f).followed_ == &form_)
            of(f).followed_ = nullptr;
}

GreyableForm* GreyedScreenRule::keyboardHeir() const
{
    // That is the window whose minimising this one followed (down the same links
    // where that one followed another in turn), or else the one it owns that the
    // user last worked in, at any depth, of those that grey it where there is one
    // (shown since it was greyed: a window greys its opener as it loads, before it
    // shows; or the one the user was in as it was greyed): the window manager may
    // have given the keyboard to a memo beside it as the other went, which counts as
    // worked in as well.
    const GreyableForm* const self = &form_;
    GreyableForm* to = nullptr;
    for (GreyableForm* f = followed_; f && f->owner() == (to ? to : self) && shownNow(f); f = of(f).followed_)
        to = f;
    if (to)
        return to;
    const auto greying = [this](const GreyableForm* w) {
        return w && (w == userWasInAsGreyed_ || w->shownAt() > greyedAt_);
    };
    for (GreyableForm* f : form_.loadedForms()) {
        if (f == self || f->isUnloading() || !f->widget()->isVisible() || !f->widget()->isEnabled())
            continue;
        const bool ownedHere = firstUpTheOwners(f->owner(), f, [self](const GreyableForm* o) { return o == self; });
        if (!ownedHere)
            continue;
        const bool since = greying(f);
        const bool toSince = greying(to);
        if (!to || since > toSince || (since == toSince && f->workedInAt() > to->workedInAt()))
            to = f;
    }
    return to;
}

bool GreyedScreenRule::giveKeyboardFromGreyed(bool askedFor, ServerTime at)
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
    if (minimised(&window()))
        return false;
    // The wait dialog greying it is brought forward by the window layer at the same
    // press or activation, with the windows beside it put under it (modalfront.h).
    // Handed on here as well, once the window manager had caught up, the keyboard
    // went to a memo opened and worked in since, over the dialog.
    if (!followed_ && greyedByTheWaitDialog(&form_))
        return false;
    GreyableForm* const heir = keyboardHeir();
    if (!heir)
        return false;
    QWidget* const to = heir->widget();
    // Minimised by the window manager a moment ago, before the program has followed
    // it: the user's own minimise, which this window is about to follow. Brought back
    // now, the minimise would be undone by the program's own late request.
    if (minimised(to) && !of(heir).minimisedFollowed_)
        return false;
    const bool rolled = rolledUp(to->windowHandle());
    if (rolled) {
        if (!askedFor)
            return false;
        // Mapped again as it unrolls: Qt asks for the keyboard for it then, and the
        // unroll read later is the program's own (followRolledState).
        of(heir).unrolledByTheProgram_ = unroll(to->windowHandle());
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

void GreyedScreenRule::giveKeyboardFromGreyedAfterPress(bool askedFor)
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
    afterTheUsersPress(&window(), [this](ServerTime at) {
        fromGreyedPending_ = false;
        if (std::exchange(fromGreyedAgain_, false)) {
            giveKeyboardFromGreyedAfterPress(false);
            return;
        }
        const bool askedFor = std::exchange(fromGreyedAskedFor_, false);
        // Given the keyboard by the window manager alone, this window hands it on
        // only if it still has it: a move the user made meanwhile (a click on the
        // memo beside) stands.
        if (greyedOnTheScreen() && (askedFor || holdsTheKeyboard(window().windowHandle())))
            giveKeyboardFromGreyed(askedFor, at);
    });
}

bool GreyedScreenRule::greyedOnTheScreen() const
{
    return shownNow(&form_) && !window().isEnabled();
}

void GreyedScreenRule::followMinimisedState()
{
    // Read before minimised(), which ends the request once the window manager has
    // marked the window.
    const bool asked = minimiseAskedByTheProgram(&window());
    const bool now = shownNow(&form_) && minimised(&window());
    if (now == minimisedSeen_)
        return;
    minimisedSeen_ = now;
    const quint64 change = ++changesRead_;
    // The program's own minimise is followed at once: the window manager may take a
    // while, and the program reads the window minimised meanwhile.
    if (now && asked) {
        keepGreyedOwnerWithIt(true);
        return;
    }
    // The owner's minimise read before this one's: the window manager took it along
    // (openbox), and nothing is to follow. Its state read afresh may say back on the
    // screen already, the window manager in the middle of bringing both back.
    const GreyableForm* const o = form_.owner();
    if (now && o && of(o).minimisedSeen_) {
        minimisedFollowed_ = true;
        return;
    }
    // A change from elsewhere is read in the middle of the window manager's: openbox
    // brings back the owner first, and this window read minimised beside an owner
    // already back took the owner into a minimise again, and this window with it. So
    // the state is read again once the window manager has answered a question asked
    // now, its change done; a change read meanwhile is followed in its stead.
    afterTheWindowManager(&window(), [this, change](ServerTime) {
        if (change != changesRead_)
            return;
        minimisedSeen_ = shownNow(&form_) && minimised(&window());
        keepGreyedOwnerWithIt(minimisedSeen_);
    });
}

void GreyedScreenRule::keepGreyedOwnerWithIt(bool now)
{
    // Each way, the owner follows only where it is greyed and on the screen, and only
    // into a state it lacks. A window rolled up to its title bar is on the screen:
    // neither minimised nor brought back.
    if (!shownNow(&form_))
        return;
    minimisedFollowed_ = now;
    GreyableForm* const o = form_.owner();
    const bool ownerFollows = o && of(o).greyedOnTheScreen() && minimised(o->widget()) != now;
    if (now) {
        // The first of the windows it owns to go is the one the user minimised;
        // those a window manager takes along as the owner follows come after.
        if (ownerFollows) {
            of(o).followed_ = &form_;
            minimise(o->widget());
        }
        return;
    }
    if (ownerFollows)
        bringBack(o->widget());
    // The window greying it comes back (and the windows between, each greyed by
    // the next, with it); another it owns that a window manager minimised along
    // with it stays as that left it: brought back too, it would take the keyboard
    // as the window manager maps it. Brought back, the greyed window is asked for
    // as a click asks for it.
    if (!window().isEnabled() && keyboardHeir())
        giveKeyboardFromGreyedAfterPress(true);
}

void GreyedScreenRule::followRolledState()
{
    const bool shown = shownNow(&form_);
    const bool now = shown && rolledUp(window().windowHandle());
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
    if (!shown || !window().isEnabled() || minimised(&window())) {
        takeBackOnceMapped_ = false;
        return;
    }
    // Unrolled as the X server has it, but not on the screen yet: a window manager
    // that unmapped it as it rolled it up (icewm) maps it right after, and the
    // keyboard set on a window not mapped goes nowhere. Taken back as it is mapped.
    if (!viewableNow(window().windowHandle()))
        return;
    takeBackOnceMapped_ = false;
    takeKeyboardBackAsUnrolled();
}

void GreyedScreenRule::takeKeyboardBackAsUnrolled()
{
    // A window manager may give the keyboard, as this window rolls up, to the greyed
    // window under it (icewm does, and openbox at its mouse-wheel roll-up), and leave
    // it there as this one unrolls: the keys went to a window that takes none. Taken
    // back once, and only from where the window manager left it (the X server's
    // word): a move the user made meanwhile, to a memo beside, stands. Moved without
    // the window manager: a request it read after the user minimised this window
    // again would bring it back.
    for (GreyableForm* f : form_.loadedForms()) {
        if (f != &form_ && of(f).greyedOnTheScreen() && holdsTheKeyboard(f->widget()->windowHandle()) &&
            of(f).keyboardHeir() == &form_) {
            giveKeyboardViaXServer(&window(), latestEventTime());
            return;
        }
    }
}

} // namespace hk

#pragma once
// A greyed screen goes and comes with the window greying it, and hands it the keyboard.
//
// A tool window greys the screen that opened it. A greyed window takes no clicks or
// keys: alone on the screen it is a dead end that only the window greying it leads
// out of, and a window manager may minimise or restore either on its own (openbox
// takes the owners along, icewm does not). So the window that greys its owner takes
// the owner with it each way, and a greyed window brought back (its taskbar button,
// a pager, the program's way back) brings back the window greying it, above it with
// the keyboard. A greyed window made active, or clicked, hands the keyboard on to
// that window the same way; a window greying its owner that anything but the program
// unrolls takes the keyboard back from the greyed window the window manager left it
// on. Each step answers a change that came from elsewhere and asks only for the state
// a window does not have yet, so nothing here ever undoes itself. A minimise or a
// bringing back from elsewhere is followed as the window manager left it once done:
// read in the middle of its change (openbox brings back the owner first), a window
// still minimised beside an owner already back looked like one minimised alone.

#include "platform/nativestate.h"

#include <QList>
#include <QPointer>
#include <QtGlobal>

class QWidget;

namespace hk {

class GreyedScreenRule;

// A form as its rule sees it, and the forms around it, told by the form itself
// (which implements this): the rule reads nothing of the form's own class.
class GreyableForm {
public:
    // The form's own top-level window.
    virtual QWidget* widget() = 0;
    virtual const QWidget* widget() const = 0;
    // Loaded; and on its way out (its unload handlers run).
    virtual bool isLoaded() const = 0;
    virtual bool isUnloading() const = 0;
    // The wait dialog: it greys the window it reports on.
    virtual bool isWaitDialog() const = 0;
    // The form this one belongs to, null for none.
    virtual GreyableForm* owner() const = 0;
    // Stamps of one count for all forms (newStamp), so that they compare: when the
    // user last worked in it (shown or activated), and when it was last shown from
    // hidden.
    virtual quint64 workedInAt() const = 0;
    virtual quint64 shownAt() const = 0;
    // The form's own rule.
    virtual GreyedScreenRule& greyedRule() const = 0;
    // Of all forms: those loaded now, in load order; the one the user works in (null
    // for none); a stamp later than every one given so far.
    virtual QList<GreyableForm*> loadedForms() const = 0;
    virtual GreyableForm* currentForm() const = 0;
    virtual quint64 newStamp() const = 0;

protected:
    ~GreyableForm() = default;
};

// The rule for one form, made and owned by it, which tells it of its own events.
class GreyedScreenRule {
public:
    explicit GreyedScreenRule(GreyableForm& form) : form_(form) {}
    GreyedScreenRule(const GreyedScreenRule&) = delete;
    GreyedScreenRule& operator=(const GreyedScreenRule&) = delete;

    // The form was greyed, or enabled again.
    void enabledChanged();
    // The form became the active window. True where, greyed, it hands the keyboard
    // on (giveKeyboardFromGreyedAfterPress): it is then not the window the user works in.
    bool handsOnAsActivated();
    // A press on the form's window, wherever it lands: read from the window before any
    // control has it, since a greyed button takes a click itself and passes nothing up.
    void pressed();
    // The form is back in front with the keyboard.
    void backInFront();
    // The form was hidden: what was read of its states is forgotten.
    void hidden();
    // Reads whether the window is minimised now and, where that changed, keeps its
    // greyed owner with it (keepGreyedOwnerWithIt): at once for the program's own
    // minimise, else once the window manager has finished its change.
    void followMinimisedState();
    // Reads whether the window is rolled up to its title bar now and, where anything
    // but the program unrolled it, takes the keyboard back from the window it greys
    // (takeKeyboardBackAsUnrolled) once the window is on the screen.
    void followRolledState();
    // The form was unloaded: no greyed window follows it any more.
    void unloaded();

    // The window this one, greyed, gives the keyboard to (see
    // giveKeyboardFromGreyed); null for none.
    GreyableForm* keyboardHeir() const;

private:
    // A form held as long as its window lives.
    class Held {
    public:
        Held& operator=(GreyableForm* f)
        {
            form_ = f;
            widget_ = f ? f->widget() : nullptr;
            return *this;
        }
        GreyableForm* get() const { return widget_ ? form_ : nullptr; }
        operator GreyableForm*() const { return get(); }

    private:
        GreyableForm* form_ = nullptr;
        QPointer<QWidget> widget_;
    };

    static GreyedScreenRule& of(const GreyableForm* f) { return f->greyedRule(); }
    // From this greyed window to its keyboardHeir(), the window greying it, brought
    // forward. `askedFor`: the user asked for the greyed window itself, by a click on
    // it or by bringing it back from minimised (a window rolled up is unrolled).
    // `at`: the X server time of what the move answers.
    bool giveKeyboardFromGreyed(bool askedFor, ServerTime at);
    // The same, once the window manager has acted on the user's press (a press on
    // this window's own minimise button makes it active before the release
    // minimises it), and only if this window is not minimised by then.
    void giveKeyboardFromGreyedAfterPress(bool askedFor);
    // Loaded, on the screen (minimised or not) and greyed.
    bool greyedOnTheScreen() const;
    // A change of this window's minimised state to `now`, followed by its greyed owner
    // and, for a greyed window brought back, by the window greying it.
    void keepGreyedOwnerWithIt(bool now);
    void takeKeyboardBackAsUnrolled();

    // The form's window.
    QWidget& window() const { return *form_.widget(); }

    GreyableForm& form_;
    // When the form was last greyed (a stamp of newStamp, which compares with the
    // stamps of its showings).
    quint64 greyedAt_ = 0;
    // The form the user was in as this one was greyed (the one whose opening or
    // command greyed it), when that was not this one.
    Held userWasInAsGreyed_;
    // Greyed, it followed this window it owns as that was minimised: the one that
    // greys it, brought back with it.
    Held followed_;
    // Minimised as last read (followMinimisedState), and as the owner last followed
    // it (or was taken along by the window manager). A change read is counted: a
    // wait for the window manager begun for an earlier one acts on nothing.
    bool minimisedSeen_ = false;
    bool minimisedFollowed_ = false;
    quint64 changesRead_ = 0;
    // Rolled up as last read (followRolledState), and unrolled at the program's own
    // request since (giveKeyboardFromGreyed, which asked for the keyboard for
    // it then).
    bool rolledSeen_ = false;
    bool unrolledByTheProgram_ = false;
    // Unrolled by another, and not on the screen yet as that was read: the keyboard
    // is taken back once the X server maps it.
    bool takeBackOnceMapped_ = false;
    // A giving on from this greyed window waits for the window manager
    // (giveKeyboardFromGreyedAfterPress); one of the presses it waits for was a
    // click on this window, or it was brought back; another came meanwhile.
    bool fromGreyedPending_ = false;
    bool fromGreyedAskedFor_ = false;
    bool fromGreyedAgain_ = false;
};

} // namespace hk

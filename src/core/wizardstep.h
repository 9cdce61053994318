#pragma once
// One step between the wizard's screens, from the command that starts it to every
// way it ends.
//
// The steps (next, back, the weekday sets, the narrowing, the commit, the sum
// distribution's decision, the main window's back and condition-setting commands)
// each have failure paths of
// their own, and a path that ends on no shown window leaves the user with a
// running program and nothing on the screen. So every step's handler makes one
// WizardStep on entry, and the end of the outermost one settles where the user
// lands: when exactly one screen is shown, usable and filled, that is where the
// step ended; otherwise this is the one place that decides the screen the user
// returns to:
//   1. the screen the step started on, when it still stands filled;
//   2. else another wizard screen that stands filled, the sum screen first;
//   3. else a fresh opening of the data-count screen.
// The screen landed on is shown, enabled and current, the others are hidden, and
// a half-opened one is unloaded, so no later step finds a screen that only looks
// loaded. Nothing is settled while the program is ending.

#include <QPointer>
#include <QString>

namespace hk {

struct App;
class Form;

// What the wizard's screens tell about themselves.
class IWizardScreen {
public:
    virtual ~IWizardScreen() = default;
    // The screen's opening ran to its end and its table (the history, on the
    // data-count screen) stands filled: a user can work on it.
    virtual bool standsFilled() const = 0;
};

class WizardStep {
public:
    WizardStep(App& app, Form* from);
    ~WizardStep();
    WizardStep(const WizardStep&) = delete;
    WizardStep& operator=(const WizardStep&) = delete;

private:
    App& app_;
    QPointer<Form> from_;
    bool outermost_;
};

// Lands the user on one usable screen, as the end of a step does (rules above).
void settleWizard(App& app, Form* from);

// What a window's closing (and an opening a step runs) does with bytBusy: gives it
// back (CommandGuard::clearBusy) outside a wizard step, and leaves it alone inside
// one, whose outermost step holds it until it has landed. Steps close windows on
// their way (the sum screen takes the search, details, weights and statistics
// windows with it, and the data-count screen's opening closes the sum screen); a
// flag given back there would let a click start a step inside the running one.
void clearBusyOutsideStep(App& app);

// Closes a wizard screen ("frmData", "frmSosu" or "frmKosu") from code when it is
// loaded: each of them refuses a close it was not told of, so the close is told
// first (and no word of it is left behind for a later close by the user).
void closeWizardScreen(App& app, const QString& name);

} // namespace hk

#pragma once
// One command of a window, from its start to every way out.
//
// A command handler makes one CommandGuard on entry. While it lives:
//   - bytBusy stands (Hold::Busy), so every other command refuses;
//   - or bytMouseDown stands (Hold::Press), for the openers that keep each other out
//     with the press flag rather than with bytBusy;
//   - the window's controls stay locked once lock() was called;
//   - a user's close of the window waits (deferClose) and is carried out at the end
//     of the window's outermost command.
// Its end (return, a stop flag's early return, an exception) gives all of it back:
// the flags their value from before the command (so a command run from inside
// another leaves the outer one busy), the controls unlocked.
//
// The press convention: a button whose command runs on the press (MouseDown) calls
// ranOnPress() after it; the Click that follows the release then only clears the
// flag (clickEndsPress()). The flag never outlives the press: it is not set when the
// press already ended while the command ran (the window was disabled, a box was
// shown), and it is cleared right after the release however that release was
// delivered, so a Click that never comes leaves nothing behind.

#include <functional>

namespace hk {

struct AppState;
class Form;

class CommandGuard {
public:
    enum Hold : unsigned { Busy = 1u, Press = 2u };

    explicit CommandGuard(AppState& st, Form* form = nullptr, unsigned hold = Busy);
    ~CommandGuard();
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

    // Locks the window's controls now (setLocked(true)) and unlocks them at the end
    // (setLocked(false)). A second call replaces nothing: the first lock holds.
    void lock(std::function<void(bool)> setLocked);
    void lock(const std::function<void()>& on, std::function<void()> off);
    // Unlocks now, before the command ends (a command that goes on unlocked).
    void unlock();
    // Gives everything back now; the end of the guard then does nothing more.
    void finish();
    // What a deferred close does instead of unloading the window.
    void closeBy(std::function<void()> close);

    // Whether a command of `form` is running.
    static bool running(const Form* form);
    // For a window's QueryUnload: true when a command of `form` runs; the close is
    // then remembered and carried out when that command ends.
    static bool deferClose(Form* form);
    // Forgets a remembered close (the window was closed some other way meanwhile).
    static void dropDeferredClose(Form* form);

    // Whether a command holds bytBusy.
    static bool busy(const AppState& st);
    // A fatal end or a handed-over flag coming back: bytBusy is clear whatever
    // command held it. A window's closing, which a wizard step may cause, goes
    // through clearBusyOutsideStep (wizardstep.h).
    static void clearBusy(AppState& st);

    // After a command that ran on a press: sets bytMouseDown while the press goes
    // on, so the Click that ends it only clears it; nothing when it already ended.
    static void ranOnPress(AppState& st);
    // In the Click of such a button: true (and the flag cleared) when the press
    // already ran the command.
    static bool clickEndsPress(AppState& st);
    // The state is going away (AppState's end): nothing may touch it any more.
    static void forget(const AppState& st);

private:
    AppState& st_;
    Form* form_;
    unsigned hold_;
    bool done_ = false;
    unsigned char busyBefore_ = 0;
    unsigned char pressBefore_ = 0;
    std::function<void(bool)> setLocked_;
    std::function<void()> close_;
};

} // namespace hk

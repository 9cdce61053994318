// One command from its start to every way out: busy flag, locked controls, a close
// that waits for the command, and a press flag that ends with its press.

#include "core/appstate.h"
#include "core/commandguard.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "support/pointer.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace hk::test {
namespace {

// A window whose close box waits for its running command, as the program's windows do.
class GuardedForm : public Form {
public:
    GuardedForm() : Form(QStringLiteral("frmGuardTest"))
    {
        // The button is a child of the form, so Qt deletes it with the form and no destructor is
        // needed here.
        button = new CommandButton(this);
        button->setObjectName(QStringLiteral("Command1"));
        resize(300, 200);
        // The button covers x 20 to 139 and y 20 to 59 of a 300 by 200 window. The press test
        // relies on this: (280, 180) is still in the window but off the button.
        button->setGeometry(20, 20, 120, 40);
    }
    CommandButton* button;
    int queryUnloads = 0;
    bool deferredLast = false;

protected:
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override
    {
        ++queryUnloads;
        // The mode is tested first, so deferClose is asked only about a close from the control
        // menu. For another mode deferredLast becomes false and the unload goes ahead.
        deferredLast = mode == UnloadMode::ControlMenu && CommandGuard::deferClose(this);
        cancel = deferredLast;
    }
};

// Counts locks and unlocks apart, so that a second call shows even when the final state looks
// right. The function from fn() holds a pointer to this object, so a Locks has to be declared
// before the guard that unlocks through it.
struct Locks {
    int locks = 0;
    int unlocks = 0;
    bool locked = false;
    std::function<void(bool)> fn()
    {
        return [this](bool on) {
            (on ? locks : unlocks)++;
            locked = on;
        };
    }
};

enum class WayOut { Return, EarlyReturnOnStop, Exception, NestedThenReturn };

// A command of the window: locks, may stop early, may fail, may run another
// command inside it.
void command(AppState& st, Form& f, Locks& locks, WayOut way, bool& sawBusyInside)
{
    // Made before anything else, so its destructor runs on each return below and while an
    // exception unwinds. The state must come in with bytBusy at 0, as the nested case expects
    // exactly 1.
    CommandGuard g(st, &f);
    g.lock(locks.fn());
    // Written through the reference while the guard is alive, so the caller still has the value
    // after an exception.
    sawBusyInside = CommandGuard::busy(st) && CommandGuard::running(&f) && locks.locked;
    if (way == WayOut::NestedThenReturn) {
        {
            CommandGuard inner(st, &f);
            // The flag does not count commands: with two guards alive it is 1, not 2.
            EXPECT_EQ(st.bytBusy, 1);
        }
        // The inner command's end leaves the outer one busy.
        sawBusyInside = sawBusyInside && st.bytBusy == 1 && CommandGuard::running(&f);
        return;
    }
    // Only EarlyReturnOnStop sets the flag and leaves at the next test. Return passes both tests
    // and runs off the end.
    st.bytEnd = way == WayOut::EarlyReturnOnStop ? 1 : 0;
    if (st.bytEnd == 1)
        return;
    if (way == WayOut::Exception)
        throw std::runtime_error("failed");
}

TEST(CommandGuard, EveryWayOutGivesBusyLockAndWindowBack)
{
    const struct {
        WayOut way;
        const char* name;
    } cases[] = {
        {WayOut::Return, "return"},
        {WayOut::EarlyReturnOnStop, "stop flag"},
        {WayOut::Exception, "exception"},
        {WayOut::NestedThenReturn, "nested command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // State, window and lock counter are new for each case, so a flag left over by one way out
        // cannot hide or cause a failure in the next.
        AppState st;
        GuardedForm f;
        f.load();
        Locks locks;
        bool sawBusy = false;
        try {
            command(st, f, locks, c.way, sawBusy);
        } catch (const std::runtime_error&) {
            EXPECT_EQ(c.way, WayOut::Exception);
        }
        EXPECT_TRUE(sawBusy);
        EXPECT_EQ(st.bytBusy, 0);
        // One lock and one unlock hold for the nested case too, because the inner guard is given
        // no lock function and its end must not release the outer one's.
        EXPECT_EQ(locks.locks, 1);
        EXPECT_EQ(locks.unlocks, 1);
        EXPECT_FALSE(locks.locked);
        EXPECT_FALSE(CommandGuard::running(&f));
        EXPECT_TRUE(f.isLoaded());
        f.unload();
    }
}

// The busy flag belongs to the outermost command, the running mark to the window a guard names. So
// the inner guard's end clears the mark on the form, while bytBusy stays 1 until the outer guard
// goes.
TEST(CommandGuard, ACommandInsideAnotherWindowsCommandLeavesThatOneBusy)
{
    AppState st;
    GuardedForm f;
    {
        CommandGuard outer(st); // a command with no window of its own
        {
            CommandGuard inner(st, &f);
            EXPECT_TRUE(CommandGuard::running(&f));
        }
        EXPECT_EQ(st.bytBusy, 1);
        EXPECT_FALSE(CommandGuard::running(&f));
    }
    EXPECT_EQ(st.bytBusy, 0);
}

TEST(CommandGuard, FinishAndUnlockGiveBackEarlyAndOnlyOnce)
{
    AppState st;
    Locks locks;
    {
        CommandGuard g(st);
        g.lock(locks.fn());
        g.lock(locks.fn()); // the first lock holds
        EXPECT_EQ(locks.locks, 1);
        // Unlocking by hand leaves the command busy; only finish() clears bytBusy. Neither
        // finish() nor the destructor may then call the lock function again, which the count of 1
        // at the end checks.
        g.unlock();
        EXPECT_FALSE(locks.locked);
        EXPECT_EQ(st.bytBusy, 1);
        g.finish();
        EXPECT_EQ(st.bytBusy, 0);
        st.bytBusy = 1; // another command's, after this one finished
    }
    // A destructor that cleared the flag again after finish() would leave 0 here and free the
    // controls under the other command.
    EXPECT_EQ(st.bytBusy, 1);
    EXPECT_EQ(locks.unlocks, 1);
}

TEST(CommandGuard, AUsersCloseWaitsForTheOutermostCommandOnEveryWayOut)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "exception" : "return");
        AppState st;
        GuardedForm f;
        f.showForm();
        Locks locks;
        try {
            CommandGuard g(st, &f);
            g.lock(locks.fn());
            {
                CommandGuard inner(st, &f);
                // userClose() gives false because Form_QueryUnload cancelled it. The wish to close
                // is kept for the window until its outermost guard ends.
                EXPECT_FALSE(f.userClose());
                EXPECT_TRUE(f.deferredLast);
            }
            // The inner command's end does not close the window the outer one works on.
            EXPECT_TRUE(f.isLoaded());
            if (fails)
                throw std::runtime_error("failed");
        } catch (const std::runtime_error&) {
        }
        // The guard lives inside the try block, so it is already gone here on both ways out, and
        // its end has unloaded the window.
        EXPECT_FALSE(f.isLoaded());
        EXPECT_EQ(st.bytBusy, 0);
        EXPECT_EQ(locks.unlocks, 1);
        // The window's next opening starts with no close waiting.
        f.showForm();
        { CommandGuard again(st, &f); }
        // A close still remembered from the first opening would have unloaded the window as the
        // guard above ended.
        EXPECT_TRUE(f.isLoaded());
        f.unload();
    }
}

TEST(CommandGuard, ACloseWithNoCommandRunningIsNotDeferredAndAClosingActionReplacesTheUnload)
{
    AppState st;
    GuardedForm f;
    f.showForm();
    EXPECT_TRUE(f.userClose());
    EXPECT_FALSE(f.deferredLast);

    f.showForm();
    int closedBy = 0;
    {
        CommandGuard g(st, &f);
        // The action runs at the guard's end in place of the unload: closedBy goes from 0 to 1 and
        // the window stays loaded.
        g.closeBy([&] { ++closedBy; });
        EXPECT_FALSE(f.userClose());
    }
    EXPECT_EQ(closedBy, 1);
    EXPECT_TRUE(f.isLoaded());

    // A close dropped meanwhile is not carried out.
    {
        // This guard has no closing action, so its end would unload the window if the deferred
        // close were not dropped first.
        CommandGuard g(st, &f);
        EXPECT_FALSE(f.userClose());
        CommandGuard::dropDeferredClose(&f);
    }
    EXPECT_TRUE(f.isLoaded());
    f.unload();
}

TEST(CommandGuard, PressFlagHoldsForTheOpenerAndComesBack)
{
    AppState st;
    {
        // The third argument picks the flags the guard holds. Press alone sets bytMouseDown and
        // leaves bytBusy at 0; joined with Busy, both are given back, also after an exception.
        CommandGuard g(st, nullptr, CommandGuard::Press);
        EXPECT_EQ(st.bytMouseDown, 1);
        EXPECT_EQ(st.bytBusy, 0);
    }
    EXPECT_EQ(st.bytMouseDown, 0);
    try {
        CommandGuard g(st, nullptr, CommandGuard::Press | CommandGuard::Busy);
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(st.bytMouseDown, 0);
    EXPECT_EQ(st.bytBusy, 0);
}

// A button whose command runs on the press, the Click only clearing the flag.
struct PressButton {
    AppState st;
    GuardedForm f;
    int runs = 0;
    std::function<void()> duringCommand;

    PressButton()
    {
        // A left press runs the command at once, and the Click that follows its release comes in
        // as run(false). The handlers capture this object, so it must stay where it was built.
        f.button->MouseDown = [this](int button, int, double, double) {
            if (button == kLeftButton)
                run(true);
        };
        f.button->Click = [this] { run(false); };
        f.showForm();
    }
    ~PressButton() { f.unload(); }

    void run(bool press)
    {
        // A press or click that arrives while a command runs is dropped before it can touch the
        // press flag.
        if (CommandGuard::busy(st))
            return;
        // True when this Click is the tail of a press that already ran the command; the flag is
        // cleared and nothing runs. A Click from the keyboard has no such press and goes on to the
        // command.
        if (!press && CommandGuard::clickEndsPress(st))
            return;
        {
            CommandGuard g(st, &f);
            g.lock([this](bool on) { f.setEnabled(!on); });
            ++runs;
            if (duringCommand)
                duringCommand();
        }
        // Called after the guard's block, when the window is enabled again. The flag is then 1 if
        // the button is still held, and 0 if it was let go while the command ran.
        if (press)
            CommandGuard::ranOnPress(st);
    }
    QPoint at() const { return pointIn(f.button); }
};

TEST(CommandGuard, APressRunsTheCommandOnceAndTheFlagEndsWithThePress)
{
    enum class Release { OnTheButton, OffTheButton, WhileDisabled };
    const struct {
        Release how;
        const char* name;
    } cases[] = {
        {Release::OnTheButton, "release on the button: the Click clears it"},
        {Release::OffTheButton, "pointer moved off: no Click"},
        {Release::WhileDisabled, "released while the command had the window disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PressButton b;
        // Lets the button go from inside the command, while the lock has the whole window disabled
        // and the button can give no Click.
        if (c.how == Release::WhileDisabled)
            b.duringCommand = [&b] { releaseAt(&b.f, b.at()); };
        pressAt(&b.f, b.at());
        EXPECT_EQ(b.runs, 1);
        if (c.how == Release::WhileDisabled) {
            EXPECT_EQ(b.st.bytMouseDown, 0);
        } else {
            EXPECT_EQ(b.st.bytMouseDown, 1) << "the press is still held";
            releaseAt(&b.f, c.how == Release::OnTheButton ? b.at() : QPoint(280, 180));
        }
        // Delivers what is still queued, so that a late second run would show in the count.
        QApplication::processEvents();
        EXPECT_EQ(b.runs, 1);
        EXPECT_EQ(b.st.bytMouseDown, 0);
        // The next click runs it again, once.
        b.duringCommand = nullptr;
        // The press runs the command and the Click only ends the press, so runs goes from 1 to 2.
        // A 3 would mean that the Click ran it as well.
        clickAt(&b.f, b.at());
        EXPECT_EQ(b.runs, 2);
        EXPECT_EQ(b.st.bytMouseDown, 0);
    }
}

TEST(CommandGuard, AClickFromTheKeyboardRunsTheCommandWithNoPress)
{
    PressButton b;
    b.f.button->setFocus();
    // The space key gives a Click with no MouseDown before it, so run(false) has to run the
    // command itself and leave the press flag at 0.
    keyClick(&b.f, Qt::Key_Space);
    EXPECT_EQ(b.runs, 1);
    EXPECT_EQ(b.st.bytMouseDown, 0);
}

} // namespace
} // namespace hk::test

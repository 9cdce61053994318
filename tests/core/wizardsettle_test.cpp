// Where the user lands after a step between the wizard's screens, decided by
// settleWizard alone: small stand-in screens under the real screens' names are
// left as a step's failure paths may leave them (shown, hidden, filled or not, a
// wait dialog still up), and each row checks the one screen the user is on
// (shown, enabled, with the keyboard), what was closed and what stays loaded
// behind it, how far the wizard counts itself, and that the error flag is spent.

#include "core/wizardstep.h"
#include "coretestutil.h"
#include "platform/form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

using namespace hk;
using hk::test::CoreEnv;

namespace {

// A wizard screen: filled or not as the row says, and refusing a close it was not
// told of through its unload flag, as the real screens do.
class StandInScreen : public Form, public IWizardScreen {
public:
    StandInScreen(const QString& name, uint8_t* unloadFlag) : Form(name), flag_(unloadFlag) {}

    bool filled = false;
    bool fillsOnLoad = true; // what an opening of its own leaves
    int refusedCloses = 0;

    bool standsFilled() const override { return isLoaded() && filled; }

protected:
    void Form_Load() override { filled = fillsOnLoad; }
    void Form_QueryUnload(bool& cancel, UnloadMode) override
    {
        if (*flag_ == 0) {
            cancel = true;
            ++refusedCloses;
        }
        *flag_ = 0;
    }

private:
    uint8_t* flag_;
};

class StandInMain : public Form {
public:
    StandInMain() : Form(QStringLiteral("frmMain")) { setRootWindow(true); }
};

// A window kept beside the wizard (the memo, a tool window): none of the wizard's.
class StandInTool : public Form {
public:
    StandInTool() : Form(QStringLiteral("frmTool")) {}
};

enum class At { Unloaded, Hidden, Shown };
enum class Win { None, Data, Sum, Count, Main };

const char* winName(Win w)
{
    switch (w) {
    case Win::None: return "none";
    case Win::Data: return "the data-count screen";
    case Win::Sum: return "the sum screen";
    case Win::Count: return "the count screen";
    case Win::Main: return "the main window";
    }
    return "?";
}

struct Screen {
    At at = At::Unloaded;
    bool filled = true;
    bool enabled = true;
};

constexpr Screen gone{At::Unloaded, false, true};
constexpr Screen hiddenFilled{At::Hidden, true, true};
constexpr Screen hiddenEmpty{At::Hidden, false, true};
constexpr Screen shownFilled{At::Shown, true, true};
constexpr Screen shownEmpty{At::Shown, false, true};
constexpr Screen shownGreyed{At::Shown, true, false};

struct Env {
    CoreEnv core;
    App& app = core.app;
    StandInScreen data{QStringLiteral("frmData"), &app.st.bytDataUnload};
    StandInScreen sum{QStringLiteral("frmSosu"), &app.st.bytSosuUnload};
    StandInScreen count{QStringLiteral("frmKosu"), &app.st.bytKosuUnload};
    StandInMain main;
    StandInTool tool;

    Env()
    {
        app.windows.addExisting(QStringLiteral("frmData"), &data);
        app.windows.addExisting(QStringLiteral("frmSosu"), &sum);
        app.windows.addExisting(QStringLiteral("frmKosu"), &count);
        app.windows.addExisting(QStringLiteral("frmMain"), &main);
    }
    ~Env()
    {
        // The form registry is shared by the whole test program: leave nothing loaded.
        app.st.bytDataUnload = app.st.bytSosuUnload = app.st.bytKosuUnload = 1;
        for (Form* f : std::array<Form*, 5>{&data, &sum, &count, &main, &tool})
            if (f->isLoaded())
                f->unload();
    }

    Form* form(Win w)
    {
        switch (w) {
        case Win::Data: return &data;
        case Win::Sum: return &sum;
        case Win::Count: return &count;
        case Win::Main: return &main;
        case Win::None: break;
        }
        return nullptr;
    }

    void place(StandInScreen& s, const Screen& how)
    {
        if (how.at == At::Unloaded)
            return;
        s.load();
        s.filled = how.filled;
        if (how.at == At::Shown)
            s.showForm();
        s.setEnabled(how.enabled);
    }

    // The windows as the step left them; `last` is shown last (it had the keyboard).
    void leave(const Screen& d, const Screen& s, const Screen& c, At m, Win last)
    {
        if (m != At::Unloaded) {
            main.load();
            if (m == At::Shown && last != Win::Main)
                main.showForm();
        }
        const std::array<std::pair<StandInScreen*, Screen>, 3> screens{
            {{&data, d}, {&sum, s}, {&count, c}}};
        for (const auto& [f, how] : screens)
            if (f != form(last))
                place(*f, how);
        for (const auto& [f, how] : screens)
            if (f == form(last))
                place(*f, how);
        if (last == Win::Main && m == At::Shown)
            main.showForm();
        QCoreApplication::processEvents();
    }

    int refused() const { return data.refusedCloses + sum.refusedCloses + count.refusedCloses; }

    bool waitUp() const { return app.fWait && app.fWait->isLoaded(); }
};

std::string shownWindows(Env& env)
{
    std::string s;
    for (Win w : {Win::Data, Win::Sum, Win::Count, Win::Main})
        if (env.form(w)->isVisible())
            s += std::string(s.empty() ? "" : ", ") + winName(w);
    if (env.waitUp() && env.app.fWait->isVisible())
        s += std::string(s.empty() ? "" : ", ") + "the wait dialog";
    return s.empty() ? "nothing" : s;
}

// Lands on `lands`, alone on the screen, usable and with the keyboard.
void expectLandedOn(Env& env, Win lands)
{
    QCoreApplication::processEvents();
    Form* f = env.form(lands);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isLoaded() && f->isVisible()) << winName(lands) << " is not shown; shown: " << shownWindows(env);
    EXPECT_TRUE(f->isEnabled()) << winName(lands) << " is greyed";
    for (Win w : {Win::Data, Win::Sum, Win::Count, Win::Main})
        EXPECT_TRUE(w == lands || !env.form(w)->isVisible()) << winName(w) << " is shown too";
    EXPECT_FALSE(env.waitUp()) << "a wait dialog is left";
    EXPECT_EQ(QGuiApplication::focusWindow(), f->windowHandle())
        << "the keyboard is not on " << winName(lands);
    EXPECT_EQ(env.app.st.bytErr, 0) << "the error flag is not spent";
    EXPECT_EQ(env.refused(), 0) << "a screen was closed without its unload flag";
}

struct Row {
    const char* name;
    Screen data, sum, count;
    At main;
    Win from;      // the screen the step started on
    uint8_t step;  // bytWizStep as the step left it
    bool waitLeft; // the step's wait dialog still up
    Win lands;
    // Loaded when it is settled (behind the screen landed on, or that screen).
    bool dataAfter, sumAfter, countAfter;
    uint8_t stepAfter;
    bool dataOpens = true; // a fresh opening of the data-count screen fills it
    bool mainGreyed = false;
    // A window beside the wizard was shown last and holds the keyboard.
    bool toolHasKeyboard = false;
};

const Row kRows[] = {
    // The step ended on one filled screen: it stays, whatever else the step left.
    {"ended on the count screen, its wait dialog left up", gone, hiddenFilled, shownFilled, At::Hidden, Win::Sum, 3,
     true, Win::Count, false, true, true, 3},
    {"ended on the sum screen, left greyed", gone, shownGreyed, gone, At::Hidden, Win::Data, 2, false, Win::Sum,
     false, true, false, 2},
    {"ended on the count screen, the sum screen's opening stopped behind it", gone, hiddenEmpty, shownFilled,
     At::Hidden, Win::Count, 3, false, Win::Count, false, false, true, 3},
    // The screen the step started from, when it stands filled.
    {"the sum and count screens both shown, from the sum screen", gone, shownFilled, shownFilled, At::Hidden,
     Win::Sum, 3, true, Win::Sum, false, true, false, 2},
    {"the sum screen greyed by its step and the count screen both shown, from the sum screen", gone, shownGreyed,
     shownFilled, At::Hidden, Win::Sum, 3, false, Win::Sum, false, true, false, 2},
    {"the sum and count screens both shown and a tool window holding the keyboard, from the sum screen", gone,
     shownFilled, shownFilled, At::Hidden, Win::Sum, 3, false, Win::Sum, false, true, false, 2, true, false, true},
    {"the sum and count screens both shown, from the count screen", gone, shownFilled, shownFilled, At::Hidden,
     Win::Count, 2, false, Win::Count, false, true, true, 3},
    {"the data-count screen left shown behind the sum screen, from the sum screen", shownFilled, shownFilled, gone,
     At::Hidden, Win::Sum, 2, false, Win::Sum, false, true, false, 2},
    {"the data-count screen left shown behind the count screen, from the count screen", shownFilled, hiddenFilled,
     shownFilled, At::Hidden, Win::Count, 3, false, Win::Count, false, true, true, 3},
    {"nothing shown, from the count screen, filled and hidden", gone, hiddenFilled, hiddenFilled, At::Hidden,
     Win::Count, 3, true, Win::Count, false, true, true, 3},
    // The screen the step started from is empty: another filled one, the sum first.
    {"from an empty count screen shown, the sum screen filled behind it", gone, hiddenFilled, shownEmpty, At::Hidden,
     Win::Count, 3, false, Win::Sum, false, true, false, 2},
    {"from an empty sum screen shown, the count and data-count screens filled", hiddenFilled, shownEmpty,
     hiddenFilled, At::Hidden, Win::Sum, 2, true, Win::Count, false, false, true, 3},
    {"several filled screens, from none of them: the sum screen", hiddenFilled, hiddenFilled, hiddenFilled,
     At::Hidden, Win::None, 3, false, Win::Sum, false, true, false, 2},
    {"several filled screens shown, from the data-count screen", shownFilled, shownFilled, shownFilled, At::Hidden,
     Win::Data, 2, false, Win::Data, true, false, false, 1},
    {"several filled screens shown with the main window, from the main window", shownFilled, shownFilled,
     shownFilled, At::Shown, Win::Main, 3, false, Win::Main, false, true, true, 3},
    {"the count and data-count screens filled, from none: the count screen", hiddenFilled, gone, hiddenFilled,
     At::Hidden, Win::None, 1, false, Win::Count, false, false, true, 3},
    {"only the data-count screen filled and shown beside an empty count screen", shownFilled, gone, shownEmpty,
     At::Hidden, Win::Count, 3, false, Win::Data, true, false, false, 1},
    // The main window alone: it stands for its own steps and after the commit only.
    {"the main window alone after the commit", gone, gone, hiddenFilled, At::Shown, Win::Count, 5, false, Win::Main,
     false, false, true, 5},
    {"the main window alone before any condition setting", gone, gone, gone, At::Shown, Win::Data, 0, false,
     Win::Main, false, false, false, 0},
    {"the main window alone after its own step", gone, hiddenFilled, hiddenFilled, At::Shown, Win::Main, 3, false,
     Win::Main, false, true, true, 3},
    {"the main window alone after a count screen's step", gone, hiddenFilled, hiddenFilled, At::Shown, Win::Count, 3,
     true, Win::Count, false, true, true, 3},
    {"the main window alone after a sum screen's step, nothing filled", gone, hiddenEmpty, gone, At::Shown, Win::Sum,
     2, false, Win::Data, true, false, false, 1},
    {"the main window greyed and alone after the commit", gone, gone, gone, At::Shown, Win::Main, 5, false, Win::Main,
     false, false, false, 5, true, true},
    // Nothing filled anywhere: the data-count screen opens afresh, or the main window
    // is the last place to act from.
    {"nothing filled: the data-count screen opened afresh", shownEmpty, hiddenEmpty, shownEmpty, At::Hidden,
     Win::Count, 3, true, Win::Data, true, false, false, 1},
    {"nothing filled and the data-count screen cannot open: the main window", gone, shownEmpty, gone, At::Hidden,
     Win::Sum, 2, true, Win::Main, false, false, false, 1, false},
};

TEST(SettleWizard, LandsOnOneUsableScreenWhateverTheStepLeft)
{
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        Env env;
        env.data.fillsOnLoad = r.dataOpens;
        env.leave(r.data, r.sum, r.count, r.main, r.from);
        if (r.mainGreyed)
            env.main.setEnabled(false);
        if (r.toolHasKeyboard) {
            env.tool.showForm();
            QCoreApplication::processEvents();
            ASSERT_EQ(QGuiApplication::focusWindow(), env.tool.windowHandle());
        }
        if (r.waitLeft)
            showWait(env.app);
        env.app.st.bytWizStep = r.step;
        env.app.st.bytErr = 1;
        settleWizard(env.app, env.form(r.from));
        expectLandedOn(env, r.lands);
        EXPECT_EQ(env.data.isLoaded(), r.dataAfter) << "the data-count screen";
        EXPECT_EQ(env.sum.isLoaded(), r.sumAfter) << "the sum screen";
        EXPECT_EQ(env.count.isLoaded(), r.countAfter) << "the count screen";
        EXPECT_TRUE(env.main.isLoaded());
        EXPECT_EQ(int(env.app.st.bytWizStep), int(r.stepAfter)) << "how far the wizard got";
        // What stays behind the screen landed on is filled: nothing that only looks
        // loaded is left for a later step to show.
        for (StandInScreen* s : {&env.data, &env.sum, &env.count})
            EXPECT_TRUE(!s->isLoaded() || s->filled) << s->name().toStdString() << " stays loaded empty";
    }
}

// A close from code of a screen that is not loaded leaves no word of it behind: the
// user's own close of that screen, once it is open, is still refused. A loaded one
// is closed.
TEST(CloseWizardScreen, TellsOnlyALoadedScreenOfItsClose)
{
    Env env;
    AppState& st = env.app.st;
    const std::tuple<const char*, StandInScreen*, uint8_t*> screens[] = {
        {"frmData", &env.data, &st.bytDataUnload},
        {"frmSosu", &env.sum, &st.bytSosuUnload},
        {"frmKosu", &env.count, &st.bytKosuUnload},
    };
    for (const auto& [name, screen, flag] : screens) {
        SCOPED_TRACE(name);
        closeWizardScreen(env.app, QString::fromLatin1(name));
        EXPECT_EQ(*flag, 0) << "a close was told to a screen that is not loaded";
        screen->load();
        screen->showForm();
        screen->unload(); // the user's own close: refused
        EXPECT_TRUE(screen->isLoaded()) << "a close nobody told of went through";
        EXPECT_EQ(screen->refusedCloses, 1);
        closeWizardScreen(env.app, QString::fromLatin1(name));
        EXPECT_FALSE(screen->isLoaded());
        EXPECT_EQ(*flag, 0);
        screen->refusedCloses = 0;
    }
}

// Which of the sum and count screens the wizard counts as the one it is on.
TEST(SettleWizard, TheScreenLandedOnIsTheOneTheWizardCountsItselfOn)
{
    {
        Env env;
        env.leave(gone, shownEmpty, hiddenFilled, At::Hidden, Win::Sum);
        env.app.st.bytSosuGamen = 1;
        env.app.st.bytKosuGamen = 0;
        settleWizard(env.app, &env.sum);
        expectLandedOn(env, Win::Count);
        EXPECT_EQ(env.app.st.bytSosuGamen, 0);
        EXPECT_EQ(env.app.st.bytKosuGamen, 1);
    }
    {
        Env env;
        env.leave(gone, hiddenFilled, shownEmpty, At::Hidden, Win::Count);
        env.app.st.bytSosuGamen = 0;
        env.app.st.bytKosuGamen = 1;
        settleWizard(env.app, &env.count);
        expectLandedOn(env, Win::Sum);
        EXPECT_EQ(env.app.st.bytSosuGamen, 1);
    }
}

// While the program ends, whatever is on the screen is left to the end.
TEST(SettleWizard, NothingIsSettledWhileTheProgramEnds)
{
    struct Case {
        const char* name;
        uint8_t end, endErr;
        bool mainLoaded;
    };
    const Case cases[] = {
        {"the program ending", 1, 0, true},
        {"the program ending on an error", 0, 1, true},
        {"the main window already unloaded", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Env env;
        env.leave(gone, shownFilled, shownFilled, c.mainLoaded ? At::Hidden : At::Unloaded, Win::Count);
        env.data.load(); // an opening that stopped, hidden and empty
        env.data.filled = false;
        showWait(env.app);
        env.app.st.bytEnd = c.end;
        env.app.st.bytEndErr = c.endErr;
        env.app.st.bytErr = 1;
        env.app.st.bytWizStep = 2;
        settleWizard(env.app, &env.sum);
        EXPECT_TRUE(env.sum.isVisible());
        EXPECT_TRUE(env.count.isVisible());
        EXPECT_TRUE(env.data.isLoaded()) << "an empty screen was closed";
        EXPECT_TRUE(env.waitUp()) << "the wait dialog was closed";
        EXPECT_EQ(env.app.st.bytErr, 1);
        EXPECT_EQ(env.app.st.bytWizStep, 2);
        env.app.st.bytEnd = env.app.st.bytEndErr = 0;
    }
}

// Steps run inside each other (an opening called from a next step): only the end of
// the outermost one settles, on the screen that one started from.
TEST(SettleWizard, OnlyTheOutermostStepSettles)
{
    Env env;
    env.leave(gone, hiddenFilled, gone, At::Hidden, Win::Sum);
    env.app.st.bytWizStep = 2;
    {
        WizardStep outer(env.app, &env.sum);
        EXPECT_EQ(env.app.wizardStepDepth, 1);
        env.count.load();
        env.count.filled = true;
        env.count.showForm();
        {
            // The inner step starts on the count screen and leaves two screens up.
            WizardStep inner(env.app, &env.count);
            EXPECT_EQ(env.app.wizardStepDepth, 2);
            env.sum.showForm();
            env.app.st.bytErr = 1;
        }
        EXPECT_EQ(env.app.wizardStepDepth, 1);
        EXPECT_TRUE(env.sum.isVisible() && env.count.isVisible()) << "the inner step settled";
        EXPECT_EQ(env.app.st.bytErr, 1);
    }
    EXPECT_EQ(env.app.wizardStepDepth, 0);
    // The outer step started on the sum screen: back there, the count screen closed.
    expectLandedOn(env, Win::Sum);
    EXPECT_FALSE(env.count.isLoaded());
    EXPECT_EQ(env.app.st.bytWizStep, 2);
}

} // namespace

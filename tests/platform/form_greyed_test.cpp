// A screen greyed by the window it opened is never left on the screen without that
// window, and a greyed window never keeps the keyboard: the rule as the program
// keeps it, the window manager played by the test (on the offscreen platform a
// window's minimising and activation reach the program as a window manager's would,
// with nothing of a window manager's own on top). What a real window manager adds
// is checked by the window-manager probe (wm/greyed_probe.cpp).
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/handlerscope.h"
#include "support/pointer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

using namespace hk;

namespace {

class frmScreen : public Form {
public:
    explicit frmScreen(const QString& name, bool root = false) : Form(name) { setRootWindow(root); }

protected:
    void designControls() override { move(kKeep, kKeep, 4800, 3600); }
};

// Shows `f` as a command of `from` does: `from` owns it.
void openFrom(Form& from, Form& f)
{
    const HandlerScope running(&from);
    f.showForm();
}

bool minimised(const Form& f)
{
    return f.formWindowState() == FormWindowState::Minimized;
}

// What a window manager does to a window, as the program hears of it.
void minimiseAsAWindowManagerDoes(Form& f)
{
    f.setWindowState(f.windowState() | Qt::WindowMinimized);
}
void restoreAsAWindowManagerDoes(Form& f)
{
    f.setWindowState(f.windowState() & ~Qt::WindowMinimized);
}

// The window manager gives `f` the keyboard (a click on it, a taskbar button), and
// the program has handled all that followed.
void keyboardTo(Form& f)
{
    f.activateWindow();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

std::string nameOf(const QWidget* w)
{
    return w ? w->objectName().toStdString() : std::string("none");
}

std::string states(const std::vector<Form*>& forms)
{
    std::string out = "active " + nameOf(QApplication::activeWindow()) + ";";
    for (Form* f : forms)
        out += " " + f->name().toStdString() + (f->isVisible() ? "" : " hidden") + (minimised(*f) ? " minimised" : "") +
               (f->isEnabled() ? "" : " greyed");
    return out;
}

// The first window, a wizard screen opened from it, a window opened from the screen
// that greys it, and over that, a window opened from it that greys it in turn (the
// statistics over the details over the count screen); beside them, a memo the
// screen opened before it was greyed.
class GreyedRule : public ::testing::Test {
protected:
    frmScreen main{QStringLiteral("frmMainR"), true};
    frmScreen screen{QStringLiteral("frmKosuR")};
    frmScreen memo{QStringLiteral("frmMemoR")};
    frmScreen window{QStringLiteral("frmJknR")};
    frmScreen top{QStringLiteral("frmTkR")};

    void open(bool twoDeep, bool withMemo)
    {
        main.showForm();
        openFrom(main, screen);
        if (withMemo)
            openFrom(screen, memo);
        openFrom(screen, window);
        screen.setEnabled(false);
        if (twoDeep) {
            openFrom(window, top);
            window.setEnabled(false);
        }
        keyboardTo(twoDeep ? top : window);
    }
    std::vector<Form*> all() { return {&main, &screen, &memo, &window, &top}; }
    void TearDown() override
    {
        for (Form* f : {&top, &window, &memo, &screen, &main})
            f->unload();
    }
};

} // namespace

// The window in front minimised takes along every screen it greys, down the chain,
// and nothing else; brought back, its own way or by the greyed screen at the bottom
// (the chain it followed, back up), all come back with the keyboard on the window in
// front. The memo beside, worked in after the window in front, is not where the
// keyboard goes: the screen followed the chain, not the memo.
TEST_F(GreyedRule, TheWindowInFrontTakesItsGreyedScreensAlongAndComesBackWithThemDownTheChain)
{
    struct Case {
        const char* name;
        bool twoDeep;
        bool restoreTheScreen; // the greyed screen at the bottom brought back, not the window in front
    };
    const Case cases[] = {
        {"one deep, the window brought back", false, false},
        {"one deep, the screen brought back", false, true},
        {"two deep, the window in front brought back", true, false},
        {"two deep, the screen at the bottom brought back", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.twoDeep, true);
        Form& front = c.twoDeep ? static_cast<Form&>(top) : static_cast<Form&>(window);
        // The user was in the memo last before the window in front.
        keyboardTo(memo);
        keyboardTo(front);
        ASSERT_EQ(QApplication::activeWindow(), &front) << states(all());

        minimiseAsAWindowManagerDoes(front);
        EXPECT_TRUE(minimised(front) && minimised(window) && minimised(screen)) << states(all());
        EXPECT_FALSE(minimised(memo) || minimised(main)) << states(all());
        // The window manager gives the keyboard to what is left.
        keyboardTo(memo);
        EXPECT_TRUE(minimised(front) && minimised(window) && minimised(screen)) << "came back: " << states(all());

        if (c.restoreTheScreen) {
            restoreAsAWindowManagerDoes(screen);
            keyboardTo(screen);
        } else {
            restoreAsAWindowManagerDoes(front);
            keyboardTo(front);
        }
        EXPECT_FALSE(minimised(front) || minimised(window) || minimised(screen)) << states(all());
        EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(&front)) << states(all());
        EXPECT_EQ(nameOf(FormRegistry::current()), nameOf(&front));
        TearDown();
    }
}

// A window manager may give the keyboard to the screen under a window the user
// minimises just before the screen follows it (the program has minimised the
// screen, the window manager not yet): the greyed screen asks for nothing then, or
// the window it would hand the keyboard to (the one it follows, minimised; the memo
// beside) came back, and the screen with it. Once back on the screen, the same
// keyboard passes on.
TEST_F(GreyedRule, AGreyedScreenBeingMinimisedHandsTheKeyboardToNothing)
{
    open(false, true);
    keyboardTo(memo);
    keyboardTo(window);
    minimiseAsAWindowManagerDoes(window);
    ASSERT_TRUE(minimised(window) && minimised(screen)) << states(all());

    keyboardTo(screen);
    EXPECT_TRUE(minimised(window) && minimised(screen)) << "came back: " << states(all());
    EXPECT_FALSE(minimised(memo));

    restoreAsAWindowManagerDoes(screen);
    keyboardTo(screen);
    EXPECT_FALSE(minimised(window) || minimised(screen)) << states(all());
    EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(&window)) << states(all());
}

// The window the screen followed no longer counts once it is back in front with the
// keyboard: a greyed screen clicked later hands the keyboard to the window the user
// last worked in that it owns, at any depth, not to the window it once followed.
TEST_F(GreyedRule, TheWindowAScreenFollowedNoLongerCountsOnceBackInFront)
{
    open(false, false);
    minimiseAsAWindowManagerDoes(window);
    ASSERT_TRUE(minimised(screen)) << states(all());
    keyboardTo(main); // what is left gets the keyboard
    restoreAsAWindowManagerDoes(window);
    keyboardTo(window);
    ASSERT_FALSE(minimised(screen)) << states(all());
    // A window opened from the window, not greying it, where the user works.
    openFrom(window, top);
    keyboardTo(top);
    keyboardTo(screen);
    EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(&top)) << states(all());
}

// A window manager that minimises an owner before the windows it owns (openbox
// takes a window's whole tree along) leaves no window the screen followed; the
// memo beside may get the keyboard as the windows go. The greyed screen given the
// keyboard then hands it to the window shown since it was greyed (the one greying
// it), not to the memo shown before, though the memo was activated last.
TEST_F(GreyedRule, AGreyedScreenHandsTheKeyboardToTheWindowGreyingItBeforeAMemoBeside)
{
    open(false, true);
    minimiseAsAWindowManagerDoes(screen);
    minimiseAsAWindowManagerDoes(window);
    minimiseAsAWindowManagerDoes(memo);
    keyboardTo(memo);
    keyboardTo(main);
    for (Form* f : {&screen, &memo, &window})
        restoreAsAWindowManagerDoes(*f);
    keyboardTo(screen);
    EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(&window)) << states(all());
}

// A screen with controls a click may land on: a greyed button takes a click itself
// (the toolkit keeps a disabled button from letting it through) and passes nothing
// up to its window.
class frmControls : public Form {
public:
    CommandButton* Command1;
    OptionButton* Option1;
    CheckBox* Check1;
    TextBox* Text1;
    Frame* Frame1;
    OptionButton* Option2; // inside the frame

    explicit frmControls(const QString& name) : Form(name)
    {
        Command1 = newControl<CommandButton>(this, "Command1");
        Option1 = newControl<OptionButton>(this, "Option1");
        Check1 = newControl<CheckBox>(this, "Check1");
        Text1 = newControl<TextBox>(this, "Text1");
        Frame1 = newControl<Frame>(this, "Frame1");
        Option2 = newControl<OptionButton>(Frame1, "Option2");
    }

protected:
    void designControls() override
    {
        move(kKeep, kKeep, 4800, 3600);
        Command1->move(120, 120, 1200, 360);
        Option1->move(1440, 120, 1200, 360);
        Check1->move(2760, 120, 1200, 360);
        Text1->move(120, 600, 2400, 360);
        Frame1->move(120, 1200, 3000, 1200);
        Option2->move(120, 300, 1200, 360);
    }
};

// A click on a greyed window that has the keyboard already (a window manager gave it
// to it as the window greying it went out of sight, or left it there as that one
// rolled up and back) hands it on as its activation does, wherever on the window it
// lands; no activation comes with such a click.
TEST_F(GreyedRule, AClickOnAGreyedWindowThatHasTheKeyboardHandsItOnWhereverItLands)
{
    frmControls controls{QStringLiteral("frmDataR")};
    struct Row {
        const char* where;
        std::function<QPoint()> at; // in the screen's client pixels
    };
    const std::vector<Row> rows{
        {"the window's own body", [&] { return QPoint(controls.QWidget::width() - 8, controls.QWidget::height() - 8); }},
        {"a greyed command button", [&] { return hk::test::pointIn(controls.Command1); }},
        {"a greyed option button", [&] { return hk::test::pointIn(controls.Option1); }},
        {"a greyed check box", [&] { return hk::test::pointIn(controls.Check1); }},
        {"a greyed text box", [&] { return hk::test::pointIn(controls.Text1); }},
        {"a greyed option button inside a frame", [&] { return hk::test::pointIn(controls.Option2); }},
    };
    main.showForm();
    openFrom(main, controls);
    openFrom(controls, window);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        controls.setEnabled(true);
        keyboardTo(controls);
        controls.setEnabled(false); // greyed while it has the keyboard
        ASSERT_EQ(QApplication::activeWindow(), &controls) << states({&main, &controls, &window});

        hk::test::clickAt(&controls, row.at());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(&window)) << states({&main, &controls, &window});
    }
    window.unload();
    controls.unload();
}

// The window a screen followed wins over the rule for none followed: a window opened
// for the greyed screen since it was greyed (a memo its command opened) counts as
// greying it, and the user worked in it after the window greying the screen. The
// window the user minimised, which the screen followed, is the one a restore of the
// screen brings back with the keyboard, not the memo worked in last; the memo stays
// where it is.
TEST_F(GreyedRule, AScreenBroughtBackBringsTheWindowItFollowedBeforeOneWorkedInLater)
{
    main.showForm();
    openFrom(main, screen);
    openFrom(screen, window);
    screen.setEnabled(false);
    keyboardTo(window);
    openFrom(screen, memo); // shown since the screen was greyed
    keyboardTo(memo);
    ASSERT_EQ(QApplication::activeWindow(), &memo) << states(all());

    minimiseAsAWindowManagerDoes(window);
    // The window manager gives the keyboard to what is left: the memo.
    keyboardTo(memo);
    ASSERT_TRUE(minimised(window) && minimised(screen)) << states(all());
    ASSERT_FALSE(minimised(memo)) << states(all());

    restoreAsAWindowManagerDoes(screen);
    keyboardTo(screen);
    EXPECT_FALSE(minimised(window) || minimised(screen)) << states(all());
    EXPECT_EQ(nameOf(QApplication::activeWindow()), nameOf(&window)) << states(all());
    EXPECT_FALSE(minimised(memo)) << states(all());
}

// A window belongs to the window whose command opened it, not to the window that
// has the keyboard as it appears. While a command runs, the window manager may give
// the keyboard to a window beside the work (the command hid its own window, and the
// memo kept on top took the keyboard): what the command opens still belongs to the
// command's window. The memo owns only what its own commands open, also when the
// user clicks it while another window's command pumps messages.
#include "platform/controls.h"
#include "platform/form.h"
#include "support/pointer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>
#include <string>

using namespace hk;

namespace {

class frmOpenerKind : public Form {
public:
    CommandButton* Command1;
    std::function<void()> onFormClick;
    std::function<void(bool&)> onQueryUnload;

    explicit frmOpenerKind(const QString& name, bool root = false) : Form(name)
    {
        setRootWindow(root);
        Command1 = new CommandButton(this);
        Command1->setObjectName(QStringLiteral("Command1"));
    }

protected:
    void designControls() override
    {
        move(kKeep, kKeep, 6000, 4000);
        Command1->setCaption(QStringLiteral("開く(&O)"));
        Command1->move(300, 300, 2000, 600);
    }
    void Form_Click() override
    {
        if (onFormClick)
            onFormClick();
    }
    void Form_QueryUnload(bool& cancel, UnloadMode) override
    {
        if (onQueryUnload)
            onQueryUnload(cancel);
    }
};

// The window manager gives the keyboard to `w` (as it does to the memo kept on top
// when the window in front hides).
bool keyboardGoesTo(Form& w)
{
    w.activateWindow();
    return QTest::qWaitFor([&] { return FormRegistry::current() == &w; }, 60000);
}

std::string nameOf(const Form* f)
{
    return f ? f->name().toStdString() : std::string("none");
}

class FormOpenerTest : public ::testing::Test {
protected:
    frmOpenerKind main{QStringLiteral("frmMainO"), true};
    frmOpenerKind screen{QStringLiteral("frmScreenO")};
    frmOpenerKind memo{QStringLiteral("frmMemoO")};
    frmOpenerKind tool{QStringLiteral("frmToolO")};
    frmOpenerKind memoTool{QStringLiteral("frmMemoToolO")};

    void SetUp() override
    {
        main.showForm();
        screen.showForm();
        memo.showForm();
        // The user goes back to the screen and works there.
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return FormRegistry::current() == &screen; }, 60000));
        ASSERT_EQ(memo.owner(), &screen);
    }
    void TearDown() override
    {
        for (Form* f : {&memoTool, &tool, &memo, &screen, &main})
            f->unload();
    }
};

// Each way the user starts a command of the screen: the command hides the screen, the
// keyboard goes to the memo, and the window the command then opens is the screen's.
TEST_F(FormOpenerTest, AWindowACommandOpensBelongsToTheCommandsWindowWhateverHasTheKeyboard)
{
    struct Way {
        const char* name;
        std::function<void(std::function<void()>)> start; // starts `command` as the user does
    };
    const Way ways[] = {
        {"a click on its button",
         [&](std::function<void()> command) {
             screen.Command1->Click = command;
             hk::test::clickOn(screen.Command1);
         }},
        {"its access key",
         [&](std::function<void()> command) {
             screen.Command1->Click = command;
             hk::test::keyClick(&screen, Qt::Key_O, Qt::AltModifier);
         }},
        {"a click on the window's own surface",
         [&](std::function<void()> command) {
             screen.onFormClick = command;
             hk::test::clickAt(&screen, QPoint(screen.QWidget::width() - 10, screen.QWidget::height() - 10));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        bool ran = false;
        Form* boxOwner = nullptr;
        way.start([&] {
            screen.hideForm();
            ASSERT_TRUE(keyboardGoesTo(memo)) << "the memo did not take the keyboard";
            boxOwner = qobject_cast<Form*>(FormRegistry::dialogOwner());
            tool.showForm();
            ran = true;
        });
        // An access key clicks its button a moment later, as the button shows the press.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 60000));
        EXPECT_EQ(nameOf(tool.owner()), nameOf(&screen));
        // A box the command asks for as its window is hidden goes to the nearest of
        // its owners on the screen, never to the memo.
        EXPECT_EQ(nameOf(boxOwner), nameOf(&main));
        screen.Command1->Click = nullptr;
        screen.onFormClick = nullptr;
        tool.unload();
        screen.showForm();
        ASSERT_EQ(FormRegistry::current(), &screen);
    }
}

// A command that pumps messages lets the user work in the memo meanwhile: what the
// memo's own command opens belongs to the memo, and the command that was running
// goes on opening for its own window.
TEST_F(FormOpenerTest, TheMemoOwnsWhatItsOwnCommandOpensInsideAnotherWindowsCommand)
{
    memo.Command1->Click = [&] { memoTool.showForm(); };
    bool ran = false;
    screen.Command1->Click = [&] {
        ran = true;
        hk::test::clickOn(memo.Command1); // a click on the memo while the command pumps
        ASSERT_TRUE(memoTool.isVisible());
        QApplication::processEvents();
        tool.showForm();
    };
    hk::test::clickOn(screen.Command1);
    ASSERT_TRUE(ran);
    EXPECT_EQ(nameOf(memoTool.owner()), nameOf(&memo));
    EXPECT_EQ(nameOf(tool.owner()), nameOf(&screen));
}

// Within one command, a window it opened is where the user goes on: a window or box
// the command opens after it belongs to that one. With no command of a window
// running (the window system's own doing), the window last shown or activated
// stands for the opener.
TEST_F(FormOpenerTest, AfterAWindowTheCommandOpenedAndWithNoCommandRunning)
{
    Form* boxOwner = nullptr;
    screen.Command1->Click = [&] {
        tool.showForm();
        ASSERT_TRUE(keyboardGoesTo(memo));
        boxOwner = qobject_cast<Form*>(FormRegistry::dialogOwner());
        memoTool.showForm();
    };
    hk::test::clickOn(screen.Command1);
    EXPECT_EQ(nameOf(tool.owner()), nameOf(&screen));
    EXPECT_EQ(nameOf(boxOwner), nameOf(&tool));
    EXPECT_EQ(nameOf(memoTool.owner()), nameOf(&tool));
    memoTool.unload();
    tool.unload();

    ASSERT_TRUE(keyboardGoesTo(memo));
    tool.showForm();
    EXPECT_EQ(nameOf(tool.owner()), nameOf(&memo));
}

// Code that sets a control of a window not on the screen (one loading, or hidden)
// runs that control's handler as part of the command that set it: what the handler
// opens belongs to the command's window.
TEST_F(FormOpenerTest, AHandlerOfAWindowNotOnTheScreenRunsForTheCommandThatRanIt)
{
    Form* boxOwner = nullptr;
    tool.Command1->Click = [&] {
        boxOwner = qobject_cast<Form*>(FormRegistry::dialogOwner());
        memoTool.showForm();
    };
    screen.Command1->Click = [&] {
        tool.load();
        ASSERT_TRUE(keyboardGoesTo(memo));
        tool.Command1->click();
    };
    hk::test::clickOn(screen.Command1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return memoTool.isVisible(); }, 60000));
    EXPECT_EQ(nameOf(boxOwner), nameOf(&screen));
    EXPECT_EQ(nameOf(memoTool.owner()), nameOf(&screen));
}

// A window's unload handlers run for whoever closes it: unloaded by another window's
// command (the screen's 終了 unloads the main window, which asks its end question),
// a box they ask belongs to that command's window; closed by the user's own close
// box, to the window closed.
TEST_F(FormOpenerTest, ABoxAWindowAsksAsItClosesBelongsToWhoeverClosesIt)
{
    Form* boxOwner = nullptr;
    const auto askAndStay = [&](bool& cancel) {
        boxOwner = qobject_cast<Form*>(FormRegistry::dialogOwner());
        cancel = true;
    };
    main.onQueryUnload = askAndStay;
    screen.Command1->Click = [&] { main.unload(); };
    hk::test::clickOn(screen.Command1);
    EXPECT_EQ(nameOf(boxOwner), nameOf(&screen));

    boxOwner = nullptr;
    main.onQueryUnload = nullptr;
    memo.onQueryUnload = askAndStay;
    ASSERT_EQ(FormRegistry::current(), &screen);
    memo.close(); // the close box
    EXPECT_EQ(nameOf(boxOwner), nameOf(&memo));
    memo.onQueryUnload = nullptr;
}

} // namespace

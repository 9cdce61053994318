// A command that greys its window, or the control the keyboard is on, gives the
// keyboard back to that control when it ends: whichever way the command was started,
// whatever it greyed, and in a window that was not the active one meanwhile. What
// the user or the command itself did with the focus meanwhile stands.

#include "platform/controls.h"
#include "platform/form.h"
#include "support/pointer.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace hk;
using namespace hk::test;

namespace {

class frmGrey : public Form {
public:
    CommandButton* Command0;
    Frame* Frame1;
    CommandButton* Command1; // the command, inside the frame
    CommandButton* Command2;
    CommandButton* Command3;
    TextBox* Text1;
    int runs = 0;
    // What the command does while it runs: greys, lets events through, enables.
    std::function<void()> body;

    frmGrey() : Form(QStringLiteral("frmGrey"))
    {
        Command0 = newControl<CommandButton>(this, "Command0");
        Frame1 = newControl<Frame>(this, "Frame1");
        Command1 = newControl<CommandButton>(Frame1, "Command1");
        Command2 = newControl<CommandButton>(Frame1, "Command2");
        Command3 = newControl<CommandButton>(this, "Command3");
        Text1 = newControl<TextBox>(this, "Text1");
        Command1->Click = [this] {
            ++runs;
            if (body)
                body();
        };
    }

protected:
    void designControls() override
    {
        move(0, 0, 4800, 3600);
        Command0->move(120, 120, 1200, 360);
        Frame1->move(120, 600, 3000, 1200);
        Command1->move(120, 300, 1200, 360);
        Command2->move(1440, 300, 1200, 360);
        Command3->move(120, 1920, 1200, 360);
        Text1->move(120, 2400, 2400, 360);
        Command0->setCaption(QStringLiteral("前(&A)"));
        Command1->setCaption(QStringLiteral("実行(&R)"));
        Command2->setCaption(QStringLiteral("隣(&B)"));
        Command3->setCaption(QStringLiteral("後(&C)"));
    }
};

void letEventsRun()
{
    QApplication::processEvents();
}

// What a command greys while it runs.
struct Greying {
    const char* name;
    void (*grey)(frmGrey&, bool on);
};

const Greying kGreyings[] = {
    {"the whole window", [](frmGrey& f, bool on) { f.setEnabled(!on); }},
    {"the button only", [](frmGrey& f, bool on) { f.Command1->setEnabled(!on); }},
    {"the frame holding it", [](frmGrey& f, bool on) { f.Frame1->setEnabled(!on); }},
    // The focus moves on to the next button, which is greyed in its turn.
    {"the button, then the one the focus moved to",
     [](frmGrey& f, bool on) {
         f.Command1->setEnabled(!on);
         f.Command2->setEnabled(!on);
         f.Command3->setEnabled(!on);
     }},
    // Given back in the other order: the button comes back before the window does.
    {"the button and the whole window",
     [](frmGrey& f, bool on) {
         if (on) {
             f.Command1->setEnabled(false);
             f.setEnabled(false);
         } else {
             f.Command1->setEnabled(true);
             f.setEnabled(true);
         }
     }},
};

struct Start {
    const char* name;
    void (*run)(frmGrey&);
};

const Start kStarts[] = {
    {"Space", [](frmGrey& f) { keyClick(&f, Qt::Key_Space); }},
    {"Alt+R", [](frmGrey& f) { keyClick(&f, Qt::Key_R, Qt::AltModifier); }},
    {"a click", [](frmGrey& f) { clickAt(&f, pointIn(f.Command1)); }},
};

struct Fixture {
    frmGrey f;
    Fixture()
    {
        f.showForm();
        // The keyboard reaches the button the way a user's does.
        keyClick(&f, Qt::Key_Tab);
        for (int i = 0; i < 10 && QApplication::focusWidget() != f.Command1; ++i)
            keyClick(&f, Qt::Key_Tab);
    }
    ~Fixture() { f.unload(); }
};

} // namespace

TEST(GreyedFocus, TheControlTheKeyboardWasOnHasItAgainWhenTheCommandEnds)
{
    for (const Greying& g : kGreyings)
        for (const Start& s : kStarts) {
            SCOPED_TRACE(std::string(g.name) + ", run by " + s.name);
            Fixture fx;
            frmGrey& f = fx.f;
            ASSERT_EQ(QApplication::focusWidget(), f.Command1);
            f.body = [&f, &g] {
                g.grey(f, true);
                letEventsRun();
                g.grey(f, false);
            };

            s.run(f);
            // The access key holds the button down for a moment before its click.
            ASSERT_TRUE(QTest::qWaitFor([&f] { return f.runs == 1; }, 60000));
            EXPECT_EQ(QApplication::focusWidget(), f.Command1);
            EXPECT_EQ(f.focusWidget(), f.Command1);

            // The next Space runs it again, and Tab goes on from it.
            keyClick(&f, Qt::Key_Space);
            EXPECT_EQ(f.runs, 2) << "the next Space did not reach the button";
            keyClick(&f, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), f.Command2);
        }
}

TEST(GreyedFocus, WhatTookTheFocusMeanwhileKeepsIt)
{
    struct Meanwhile {
        const char* name;
        void (*body)(frmGrey&);
        QWidget* (*keeps)(frmGrey&);
    };
    const Meanwhile cases[] = {
        {"the command puts the keyboard on the text box while the button is greyed",
         [](frmGrey& f) {
             f.Command1->setEnabled(false);
             f.Text1->setFocus();
             f.Command1->setEnabled(true);
         },
         [](frmGrey& f) -> QWidget* { return f.Text1; }},
        {"a click on another control while only the button is greyed",
         [](frmGrey& f) {
             f.Command1->setEnabled(false);
             clickAt(&f, pointIn(f.Command3));
             f.Command1->setEnabled(true);
         },
         [](frmGrey& f) -> QWidget* { return f.Command3; }},
        {"the command moves the focus once the window is back, before the button is",
         [](frmGrey& f) {
             f.Command1->setEnabled(false);
             f.setEnabled(false);
             f.setEnabled(true);
             f.Command0->setFocus();
             f.Command1->setEnabled(true);
         },
         [](frmGrey& f) -> QWidget* { return f.Command0; }},
        // A window's own SetFocus takes the keyboard off its controls (the sum
        // distribution window's commands end so). Greying the frame left the focus
        // nowhere, and the window itself is no control either: only where the focus
        // stands when the button comes back tells the two apart.
        {"the command puts the keyboard on the window itself while the frame is greyed",
         [](frmGrey& f) {
             f.Frame1->setEnabled(false);
             f.setFocus();
             f.Frame1->setEnabled(true);
         },
         [](frmGrey& f) -> QWidget* { return &f; }},
    };
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        frmGrey& f = fx.f;
        f.body = [&f, &c] { c.body(f); };
        keyClick(&f, Qt::Key_Space);
        ASSERT_EQ(f.runs, 1);
        EXPECT_EQ(QApplication::focusWidget(), c.keeps(f));
    }
}

TEST(GreyedFocus, AButtonHiddenMeanwhileDoesNotTakeTheFocus)
{
    Fixture fx;
    frmGrey& f = fx.f;
    f.body = [&f] {
        f.setEnabled(false);
        f.Command1->hide();
        f.setEnabled(true);
    };
    keyClick(&f, Qt::Key_Space);
    ASSERT_EQ(f.runs, 1);
    EXPECT_NE(QApplication::focusWidget(), f.Command1);
    EXPECT_NE(f.focusWidget(), f.Command1);
}

TEST(GreyedFocus, AWindowGreyedBehindAnotherHasItsFocusBackWhenItIsActiveAgain)
{
    // The command opens a second window in front and greys its own window until that
    // second window goes: the opener's keyboard is back on the button that opened it.
    Fixture fx;
    frmGrey& f = fx.f;
    Form second(QStringLiteral("frmSecond"));
    f.body = [&f, &second] {
        second.showForm();
        f.setEnabled(false);
    };
    keyClick(&f, Qt::Key_Space);
    ASSERT_EQ(f.runs, 1);
    ASSERT_TRUE(second.isActiveWindow());
    EXPECT_EQ(f.focusWidget(), nullptr) << "greying no longer takes the focus: this test shows nothing";

    f.setEnabled(true);
    second.unload();
    letEventsRun();
    ASSERT_TRUE(f.isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), f.Command1);
    keyClick(&f, Qt::Key_Space);
    EXPECT_EQ(f.runs, 2);
    second.unload();
}

// The two weight-screen commands that run on the press of a mouse button, whichever
// button it is: the probability screen's emphasis and the statistics screen's raise.
// Each is driven through its window as the pointer and the keyboard drive it.

#include "weightsenv.h"

#include "support/pointer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hk;
using namespace hk::test;

namespace {

// One press command on its open window: how often it has run so far, and what makes
// it ready to run once more.
struct PressCommand {
    Form* window = nullptr;
    CommandButton* button = nullptr;
    std::function<int()> runs;
    std::function<void()> prepare;
};

// The emphasis with K = 3: each run adds 2 to the top weight (10 + 42 = 52 at first).
PressCommand emphasis(WeightsEnv& env)
{
    env.app.st.bytEstKyouchou = 3;
    frmEst& e = env.openEst({});
    for (int i = 0; i < 43; ++i)
        e.Upd[i]->setValue(10 + i);
    PressCommand c;
    c.window = &e;
    c.button = e.Command17;
    c.runs = [&e] { return (e.weightsShown()[42] - 52) / 2; };
    c.prepare = [] {};
    return c;
}

// The raise with one pass: each run lowers the counts and appends 43 extra numbers;
// the counts are set again before each, for the lowered ones would be refused.
PressCommand raise(WeightsEnv& env)
{
    env.app.st.bytTkLoop = 1;
    frmTk& t = env.openTk({});
    PressCommand c;
    c.window = &t;
    c.button = t.Command3;
    c.runs = [&env] { return int(env.main->lst1Temp.size() / 43); };
    c.prepare = [&t] {
        for (int i = 0; i < 43; ++i)
            t.lblB[i]->setCaption(QStringLiteral("3"));
    };
    return c;
}

struct Case {
    const char* name;
    PressCommand (*open)(WeightsEnv&);
    Qt::MouseButton button;
};

const Case kCases[] = {
    {"emphasis, right button", emphasis, Qt::RightButton},
    {"emphasis, middle button", emphasis, Qt::MiddleButton},
    {"raise, right button", raise, Qt::RightButton},
    {"raise, middle button", raise, Qt::MiddleButton},
};

} // namespace

TEST(WeightScreenPresses, APressOfAnyButtonRunsTheCommandOnceAndLeavesTheNextClickWorking)
{
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        WeightsEnv env;
        const PressCommand c = k.open(env);
        const QPoint at = pointIn(c.button);
        ASSERT_EQ(c.runs(), 0);

        // The press runs it; no Click follows a release of this button, and the
        // flag the press set goes with the release.
        c.prepare();
        pressAt(c.window, at, k.button);
        EXPECT_EQ(c.runs(), 1) << "the press did not run the command";
        EXPECT_EQ(env.app.st.bytMouseDown, 1) << "the press still goes on";
        releaseAt(c.window, at, k.button);
        EXPECT_EQ(c.runs(), 1) << "the release ran it a second time";
        EXPECT_EQ(env.app.st.bytMouseDown, 0);
        EXPECT_EQ(env.app.st.bytBusy, 0);

        // Released while the command still ran: nothing is left behind either.
        c.prepare();
        bool held = true;
        env.fx.pump.onPump = [&] {
            if (held) {
                held = false;
                releaseAt(c.window, at, k.button);
            }
        };
        pressAt(c.window, at, k.button);
        env.fx.pump.onPump = nullptr;
        EXPECT_FALSE(held) << "the command let no window event run";
        EXPECT_EQ(c.runs(), 2);
        EXPECT_EQ(env.app.st.bytMouseDown, 0);

        // The next click from the keyboard runs it, once.
        c.prepare();
        c.button->setFocus();
        keyClick(c.window, Qt::Key_Space);
        EXPECT_EQ(c.runs(), 3) << "the keyboard's click was swallowed";
        EXPECT_EQ(env.app.st.bytMouseDown, 0);

        // And so does the next left click, once.
        c.prepare();
        clickAt(c.window, at);
        EXPECT_EQ(c.runs(), 4);
        EXPECT_EQ(env.app.st.bytMouseDown, 0);
        EXPECT_TRUE(c.window->isEnabled());
    }
}

TEST(WeightScreenPresses, AButtonWhoseReleaseWentToTheCommandsBoxIsNotLeftDrawnPressed)
{
    // With every weight the same, the emphasis tells so in a box; the user lets the
    // button go while the box is up, so its window never sees the release.
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton};
    for (const Qt::MouseButton b : buttons) {
        SCOPED_TRACE(b == Qt::LeftButton ? "left button" : "right button");
        WeightsEnv env;
        PressCommand c = emphasis(env);
        for (int i = 0; i < 43; ++i)
            static_cast<frmEst*>(c.window)->Upd[i]->setValue(1);
        QWidget elsewhere;
        elsewhere.setGeometry(900, 700, 60, 40);
        elsewhere.show();
        const QPoint at = pointIn(c.button);
        int boxes = 0;
        env.fx.msg.onShow = [&](const MsgRecord&) {
            ++boxes;
            releaseAt(&elsewhere, QPoint(5, 5), b);
        };
        pressAt(c.window, at, b);
        env.fx.msg.onShow = nullptr;
        ASSERT_EQ(boxes, 1) << "the emphasis showed no box";
        EXPECT_FALSE(c.button->isDown()) << "the button is still drawn pressed";
        EXPECT_EQ(env.app.st.bytMouseDown, 0);

        // The next click on it is a click of its own.
        for (int i = 0; i < 43; ++i)
            static_cast<frmEst*>(c.window)->Upd[i]->setValue(10 + i);
        const int before = c.runs();
        clickAt(c.window, at);
        EXPECT_EQ(c.runs(), before + 1);
    }
}

/*
 * Drives the wait dialog and the routines that wait for a window to load, with fakes standing in
 * for the desktop and the event pump. showWait opens the dialog, unloadWait closes it, and clicks
 * on its buttons come out as flags in env.app.st (bytErr, bytEnd, bytSkipCheck). The waiting
 * routines pump events until their window has loaded or bytEnd is set, so the tests steer them
 * from the pump's onPump callback. Presses go in as mouse events, and a cancelled dialog no longer
 * answers them with a drag.
 */
#include "core/frmwait.h"
#include "core/waits.h"

#include "coretestutil.h"
#include "support/pointer.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace hk;
using hk::test::CoreEnv;

namespace {

// Delivers a press and its release straight to the widget, so no hit test decides who gets them
// and the widget under the point does not matter.
void press(QWidget* w, Qt::MouseButton b, QPoint at = QPoint(5, 5))
{
    const QPointF local(at), global(w->mapToGlobal(at));
    QMouseEvent down(QEvent::MouseButtonPress, local, global, b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    // The buttons argument is the state after the event, hence NoButton here while the press above
    // names the button itself.
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, b, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

} // namespace

TEST(WaitDialog, OpensInItsDesignStateAndCloses)
{
    CoreEnv env;
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
    unloadWait(env.app);  // not loaded: nothing happens

    frmWait& w = showWait(env.app);
    prcWaitWait(env.app);
    EXPECT_TRUE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
    // Window names are matched with their case: frmwait is not frmWait.
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmwait")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.caption(), QStringLiteral("Hoshikazu"));
    EXPECT_TRUE(env.fakes.desktop.isAlwaysOnTop(&w));

    auto* skip = w.findChild<CommandButton*>(QStringLiteral("cmdSkip"));
    auto* cancel = w.findChild<CommandButton*>(QStringLiteral("Command1"));
    auto* heading = w.findChild<Label*>(QStringLiteral("Label1"));
    ASSERT_TRUE(skip && cancel && heading);
    EXPECT_FALSE(skip->visible());
    EXPECT_FALSE(skip->enabled());
    EXPECT_EQ(skip->caption(), QStringLiteral("チェックをスキップ(&B)"));
    EXPECT_EQ(cancel->caption(), QStringLiteral("キャンセル(&A)"));
    EXPECT_EQ(heading->caption(), QStringLiteral("しばらくお待ち下さい…"));
    EXPECT_EQ(cancel->left(), 5760);
    EXPECT_EQ(cancel->top(), 1440);

    // What a caller sets lasts until the unload; the next load starts from the design.
    w.Label2->setCaption(QStringLiteral("データ取得中"));
    w.Command1->setCaption(QStringLiteral("終了(&A)"));
    w.cmdSkip->setVisible(true);
    // With the caption 終了(&A) set above, this click raises bytEnd instead of bytErr; the checks
    // below do not depend on either flag.
    w.Command1->click();  // cancel disables the button for this showing only
    unloadWait(env.app);
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
    EXPECT_FALSE(w.isVisible());
    // The result is dropped because w still refers to the dialog: unloading does not destroy it,
    // and the second load resets that same object.
    showWait(env.app);
    EXPECT_EQ(w.Label2->caption(), QString());
    EXPECT_EQ(w.Command1->caption(), QStringLiteral("キャンセル(&A)"));
    EXPECT_TRUE(w.Command1->enabled());
    EXPECT_FALSE(w.cmdSkip->visible());
}

TEST(WaitDialog, CancelStopAndSkip)
{
    struct Case { QString caption; int err; int end; };
    // One button does two jobs, and its caption at the click picks which: キャンセル(&A) sets bytErr,
    // 終了(&A) sets bytEnd, and the other flag stays 0.
    const Case cases[] = {
        {QStringLiteral("キャンセル(&A)"), 1, 0},
        {QStringLiteral("終了(&A)"), 0, 1},
    };
    for (const Case& c : cases) {
        CoreEnv env;
        frmWait& w = showWait(env.app);
        w.Command1->setCaption(c.caption);
        w.Command1->click();
        EXPECT_EQ(env.app.st.bytErr, c.err);
        EXPECT_EQ(env.app.st.bytEnd, c.end);
        EXPECT_FALSE(w.Command1->enabled());
        // Disabled: a second press changes nothing.
        env.app.st.bytErr = 0;
        env.app.st.bytEnd = 0;
        w.Command1->click();
        EXPECT_EQ(env.app.st.bytErr + env.app.st.bytEnd, 0);
    }

    CoreEnv env;
    frmWait& w = showWait(env.app);
    w.cmdSkip->setVisible(true);
    w.cmdSkip->setEnabled(true);
    w.cmdSkip->click();
    EXPECT_EQ(env.app.st.bytSkipCheck, 1);
    // Clearing the flag and clicking again shows that cmdSkip, unlike Command1, stays enabled
    // after its click.
    env.app.st.bytSkipCheck = 0;
    w.cmdSkip->click();
    EXPECT_EQ(env.app.st.bytSkipCheck, 1);
    EXPECT_EQ(env.app.st.bytErr, 0);
}

TEST(WaitDialog, DragsOnlyWhileTheOperationRuns)
{
    CoreEnv env;
    frmWait& w = showWait(env.app);
    press(w.Label1, Qt::LeftButton);
    press(w.Label2, Qt::RightButton);
    press(&w, Qt::LeftButton);
    EXPECT_EQ(w.dragStarts(), 3);
    // Label3 is the exception: a press on it starts no drag, so the count stays at the 3 made by
    // Label1, Label2 and the window itself.
    press(w.Label3, Qt::LeftButton);
    EXPECT_EQ(w.dragStarts(), 3);

    w.Command1->click();  // cancelled
    press(w.Label1, Qt::LeftButton);
    press(&w, Qt::LeftButton);
    EXPECT_EQ(w.dragStarts(), 3);
}

TEST(WindowWaits, PumpUntilLoadedOrEnding)
{
    {
        CoreEnv env;
        showWait(env.app);
        prcWaitWait(env.app);
        EXPECT_EQ(env.fakes.pump.calls(), 1);  // already loaded: exactly one pass

        // A window that never loads: the wait ends only when the program ends.
        Form data(QStringLiteral("frmData"));
        env.app.windows.addExisting(QStringLiteral("frmData"), &data);
        env.fakes.pump.onPump = [&] {
            // calls() already includes the running pass and goes on from the wait above. That one
            // took pass 1, so prcWaitData makes passes 2 to 25, and the pass that sets bytEnd is
            // its last.
            if (env.fakes.pump.calls() == 25)
                env.app.st.bytEnd = 1;
        };
        prcWaitData(env.app);
        EXPECT_EQ(env.fakes.pump.calls(), 25);
    }

    // A window loaded at the call and closed by the user within the first pass has
    // been loaded: the wait ends with that pass (the program's end only stops a hang).
    {
        CoreEnv env;
        showWait(env.app);
        env.fakes.pump.onPump = [&] {
            if (env.fakes.pump.calls() == 1)
                unloadWait(env.app);
            if (env.fakes.pump.calls() == 1000)
                env.app.st.bytEnd = 1;
        };
        prcWaitWait(env.app);
        EXPECT_EQ(env.fakes.pump.calls(), 1);
        EXPECT_EQ(env.app.st.bytEnd, 0);
    }

    // A window that loads while the wait pumps.
    CoreEnv env2;
    env2.fakes.pump.onPump = [&] {
        // The first two passes find no window; the third opens it, and the wait returns without a
        // fourth.
        if (env2.fakes.pump.calls() == 3)
            showWait(env2.app);
    };
    prcWaitWait(env2.app);
    EXPECT_EQ(env2.fakes.pump.calls(), 3);

    // Every routine waits for its own window.
    CoreEnv env3;
    env3.app.st.bytEnd = 1;
    // With bytEnd set beforehand, a routine still makes one pass before it looks at the flag, so
    // the 16 routines add up to 16 calls.
    for (auto f : {prcWaitAddData, prcWaitData, prcWaitDmh, prcWaitEst, prcWaitFav, prcWaitInfo,
                   prcWaitJkn, prcWaitKosu, prcWaitMemo, prcWaitMenu, prcWaitSdata, prcWaitSearch,
                   prcWaitSosu, prcWaitTk, prcWaitStream, prcWaitWait})
        f(env3.app);
    EXPECT_EQ(env3.fakes.pump.calls(), 16);
}

TEST(WaitDialog, ADragByAnotherButtonThanTheLeftEndsWithItsRelease)
{
    // The window system's move follows the left button only, so the dialog follows
    // a drag by any other button itself, and lets go when that button comes up.
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool onLabel;
    };
    const Case cases[] = {
        {"right button on the title label", Qt::RightButton, true},
        {"middle button on the text label", Qt::MiddleButton, true},
        {"right button on the bare window", Qt::RightButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreEnv env;
        frmWait& w = showWait(env.app);
        w.Label2->setCaption(QStringLiteral("処理中"));
        const QPoint at = c.onLabel ? (c.button == Qt::RightButton ? hk::test::pointIn(w.Label1)
                                                                   : hk::test::pointIn(w.Label2))
                                    : QPoint(4, 4);
        // The bare-window row only means something if no child widget covers (4, 4); otherwise the
        // test stops and names the widget that takes the point.
        ASSERT_TRUE(c.onLabel || hk::test::widgetAt(&w, at) == &w) << hk::test::takerAt(&w, at);
        const QPoint start = w.pos();

        hk::test::pressAt(&w, at, c.button);
        hk::test::moveTo(&w, at + QPoint(40, 30), c.button);
        EXPECT_EQ(w.pos(), start + QPoint(40, 30)) << "the dialog did not follow the drag";
        const QPoint dropped = w.pos();
        // Positions are relative to the dialog. It has moved by (40, 30) along with the pointer,
        // so the pointer is back over the point at, and the release belongs there.
        hk::test::releaseAt(&w, at, c.button);
        // No button is passed, so this is a plain hover; a dialog still holding the drag would
        // move by another (60, 40).
        hk::test::moveTo(&w, at + QPoint(60, 40));
        EXPECT_EQ(w.pos(), dropped) << "the dialog went on following after the release";

        // Cancelled: a press no longer moves it.
        w.Command1->click();
        hk::test::pressAt(&w, at, c.button);
        hk::test::moveTo(&w, at + QPoint(25, 25), c.button);
        // The cancelled dialog stayed where it was, so this release keeps the offset of the move,
        // unlike the one above.
        hk::test::releaseAt(&w, at + QPoint(25, 25), c.button);
        EXPECT_EQ(w.pos(), dropped);
        unloadWait(env.app);
    }
}

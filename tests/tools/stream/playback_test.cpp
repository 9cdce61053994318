// Both playbacks over the real history in stand-in sum and count screens: what
// each step shows and plays, the waits through the injected sleeper and pump,
// stopping, closing, hand-stepping and the vector graph.

#include "streamenv.h"
#include "tools/stream/streamlogic.h"

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// A playback runs inside the click on Command1, which returns when it has ended, so whatever must
// be seen or pressed midway is done from the fake pump's callback. record() turns each new flash
// of an item's box into a Step, while the fakes log sound commands and sleeps. Once the click has
// returned, the tests compare these lists with the rows. Row 0 is the newest draw and is played
// last, so step k of N belongs to row N-1-k.
struct Step {
    QString value;
    Color fore = 0;
    Color box = 0;
    Color oval = 0;
    int sleepsBefore = 0;
};

class StreamPlayback : public ::testing::Test {
protected:
    StreamEnv env;
    AppState& st = env.app.st;
    FakeMessageBox& msg = env.fakes.msg;
    const QStringList rows = realDrawRows();

    // These values have to be in the state before a test opens the window, since the opening reads
    // them. An interval of 1 keeps a step at 15 polls of 1 ms.
    void SetUp() override
    {
        st.intStreamKankaku = 1;
        st.intStreamKaisu = 50;
        st.bytStreamBig = 1;
        st.bytStreamStep = 0;
    }

    // Records every step as its frame flash shows it; `onStep` runs once per step.
    void record(frmStream* w, int item, std::function<void(int steps)> onStep = {})
    {
        // The callback outlives record(), so it captures w, item and onStep by value.
        env.fakes.pump.onPump = [this, w, item, onStep] {
            const Color box = w->shape[item]->borderColor();
            const Color before = lastBox_;
            // The colour is stored before onStep runs, because onStep may press a button whose
            // handler pumps again; the same flash must not be counted twice.
            lastBox_ = box;
            // A step counts when the box changes to white or blue. Further pumps within the same
            // flash see no change, and the return to black is left out.
            if (box != before && (box == kWhite || box == kBlue)) {
                steps.push_back({w->lblPlay->caption(), w->lblPlay->foreColor(), box, w->Shape2->borderColor(),
                                 int(env.fakes.sleeper.calls().size())});
                if (onStep)
                    onStep(int(steps.size()));
            }
            // The pump runs many times per step, so a number equal to the last one recorded is
            // dropped, as is the blank caption at the end.
            const QString big = w->Label17->caption();
            if (!big.isEmpty() && (counts.isEmpty() || counts.last() != big))
                counts << big;
            if (extra)
                extra();
        };
    }

    // Leaves out the stop commands, so that the list has one entry for each value sounded.
    QStringList plays() const
    {
        QStringList out;
        for (const QString& c : env.fakes.sound.commands())
            if (c.startsWith(QStringLiteral("play")))
                out << c;
        return out;
    }

    std::vector<Step> steps;
    QStringList counts;
    // Runs on every pump after the recording, so it already sees the current step in steps.
    std::function<void()> extra;

private:
    // Starts at black, the colour of an idle box, so the first flash is seen as a change.
    Color lastBox_ = kBlack;
};

// Odd values play k_data and even values g_data; the same split decides between green and red.
QString playOf(bool odd)
{
    return odd ? QStringLiteral("play k_data from 0") : QStringLiteral("play g_data from 0");
}

} // namespace

TEST_F(StreamPlayback, PlaysTheOldestOfTheLatestNFirstWithParityColoursSoundsAndFlashes)
{
    frmStream* w = env.openFromSum(60);
    w->Option1[0]->setValue(true);
    record(w, 0);
    w->Command1->click();

    ASSERT_EQ(steps.size(), 50u);
    QStringList expectedPlays;
    // Step 0 compares with rows[49] and step 49 with rows[0]. Item 0 is the first number of the
    // row, hence its first two characters. The box and the oval alternate their colours from step
    // to step, whatever the value.
    for (int k = 0; k < 50; ++k) {
        SCOPED_TRACE(k);
        const QString v = rows[49 - k].left(2);
        const bool odd = v.toInt() % 2 == 1;
        EXPECT_EQ(steps[size_t(k)].value, v);
        EXPECT_EQ(steps[size_t(k)].fore, odd ? kGreen : kRed);
        EXPECT_EQ(steps[size_t(k)].box, k % 2 == 0 ? kWhite : kBlue);
        EXPECT_EQ(steps[size_t(k)].oval, k % 2 == 0 ? kBlack : Color(0x0080FF));
        expectedPlays << playOf(odd);
    }
    EXPECT_EQ(plays(), expectedPlays);
    // Every step waits the interval: 15 polls of 1 ms for each unit.
    EXPECT_EQ(env.fakes.sleeper.totalMs(), 50 * 15);
    // The count of draws still to come goes down by one at the end of each step.
    QStringList down;
    // The expected list runs from 50 down to 1, one entry per step.
    for (int n = 50; n >= 1; --n)
        down << QString::number(n);
    EXPECT_EQ(counts, down);

    // The ending: everything blank, the controls unlocked, the big screen kept.
    EXPECT_EQ(w->lblPlay->caption(), QString());
    EXPECT_EQ(w->Label17->caption(), QString());
    EXPECT_EQ(w->Command6->caption(), QStringLiteral("閉じる(&L)"));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(w->lblItem[i]->caption(), QString());
        EXPECT_EQ(w->shape[i]->borderColor(), kBlack);
    }
    EXPECT_EQ(w->lblKaisuu->foreColor(), kWhite);
    EXPECT_TRUE(w->Frame14->isVisibleTo(w));
    EXPECT_EQ(w->Frame14->backColor(), kWhite);
    EXPECT_EQ(w->Label17->foreColor(), kWhite);
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_TRUE(w->Option1[9]->isEnabled());
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_EQ(st.bytStreamStop, 0);
    EXPECT_EQ(st.bytSosuGamen, 1);
    // The end of a playback does not release the opener; that waits for the window to close.
    EXPECT_FALSE(env.sosu->isEnabled());

    // The big screen is still up after the ending, and the same button, now captioned as close,
    // takes it away.
    w->Command6->click();
    EXPECT_FALSE(w->Frame14->isVisibleTo(w));
}

TEST_F(StreamPlayback, EveryValueItemFromTheCountScreen)
{
    for (int item : {1, 5, 6, 7, 8}) {
        SCOPED_TRACE(item);
        // record() appends, so the steps of the previous item have to go before the next run.
        steps.clear();
        st.intStreamKaisu = 20;
        frmStream* w = env.openFromCount(40);
        w->Option1[item]->setValue(true);
        record(w, item);
        w->Command1->click();
        ASSERT_EQ(steps.size(), 20u);
        for (int k = 0; k < 20; ++k) {
            const QString row = rows[19 - k];
            // Item 8 is worked out from the split of the row, the others from the row itself. The
            // expected value comes from the same itemValue function, so this checks the order and
            // display, not the calculation.
            const QString v = stream::itemValue(item, item == 8 ? splitOf(row) : row);
            EXPECT_EQ(steps[size_t(k)].value, v) << k;
            EXPECT_EQ(steps[size_t(k)].fore, stream::valueIsOdd(v) ? kGreen : kRed) << k;
        }
        // 0 marks a playback started from the count screen; the sum screen gives 1.
        EXPECT_EQ(st.bytSosuGamen, 0);
        w->unload();
        env.kosu->unload();
    }
}

TEST_F(StreamPlayback, RowsWithoutASplitAreSkippedAndTheCountFollowsWhatIsLeft)
{
    st.intStreamKaisu = 30;
    frmStream* w = env.openFromCount(30);
    // One of the 30 entries is replaced by text that holds no split. The playback drops that row,
    // plays 29 steps and writes 29 back to the state.
    env.kosu->List2->setList(3, QStringLiteral("不明"));
    w->Option1[8]->setValue(true);
    record(w, 8);
    w->Command1->click();
    EXPECT_EQ(steps.size(), 29u);
    EXPECT_EQ(st.intStreamKaisu, 29);
    EXPECT_EQ(w->UpDown3->value(), 30); // the spinner is left as it was
}

TEST_F(StreamPlayback, SoundOffKeepsColoursAndFlashesButPlaysNothing)
{
    st.bytSound = 0;
    st.intStreamKaisu = 20;
    frmStream* w = env.openFromSum(30);
    w->Option1[6]->setValue(true);
    record(w, 6);
    w->Command1->click();
    EXPECT_EQ(steps.size(), 20u);
    EXPECT_TRUE(plays().isEmpty());
    // Without sound the second step still flashes blue, so the flash does not depend on the sound
    // setting.
    EXPECT_EQ(steps[1].box, kBlue);

    // The samples play whatever the sound box says.
    env.fakes.sound.clear();
    w->Command4->click();
    w->Command5->click();
    EXPECT_EQ(env.fakes.sound.commands(),
              (QStringList{QStringLiteral("stop k_data"), QStringLiteral("play k_data from 0"),
                           QStringLiteral("stop g_data"), QStringLiteral("play g_data from 0")}));
}

TEST_F(StreamPlayback, StopInTheMiddleUnlocksButKeepsTheOpenerDisabledWhileTheWindowStaysOpen)
{
    // A former closing left the end flag set; the opener must still stay disabled
    // while this window is open.
    st.bytStreamEnd = 1;
    frmStream* w = env.openFromSum(60);
    w->Option1[2]->setValue(true);
    // The stop is pressed from inside the pump during step 5, the way a user's click would arrive
    // while the playback is waiting. No sixth step may follow.
    record(w, 2, [w](int n) {
        if (n == 5)
            w->Command2->click();
    });
    w->Command1->click();
    EXPECT_EQ(steps.size(), 5u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(w->lblItem[i]->caption(), QString());
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(w->Frame13->isEnabled());
    // The playback takes the stop flag back to 0 as it ends; left at 1, it could end the next
    // playback at once.
    EXPECT_EQ(st.bytStreamStop, 0);
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_FALSE(env.sosu->isEnabled());
    EXPECT_TRUE(w->isLoaded());

    // Played again, the count restarts from the top.
    steps.clear();
    // The new hook has no stop at step 5, so the second run goes through all 50.
    env.fakes.pump.onPump = {};
    record(w, 2);
    w->Command1->click();
    EXPECT_EQ(steps.size(), 50u);
}

TEST_F(StreamPlayback, ClosingDuringThePlaybackEndsItAndHandsOver)
{
    frmStream* w = env.openFromCount(60);
    w->Option1[6]->setValue(true);
    w->Check4->setValue(1);
    w->Option3[1]->setValue(true);
    // The window is closed while its own playback is still on the call stack. The playback then
    // has to unwind through a form that is already unloaded, without showing a fourth value.
    record(w, 6, [w](int n) {
        if (n == 3)
            w->userClose();
    });
    w->Command1->click();
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(env.kosu->isEnabled());
    EXPECT_EQ(st.bytKnkkGkMode, 4);
    EXPECT_EQ(st.bytStreamEnd, 1);
    EXPECT_EQ(st.bytStreamOpen, 0);
    EXPECT_EQ(st.bytBusy, 0);
    // Closing without a playback leaves this flag at 1; here the ending playback has cleared it
    // again.
    EXPECT_EQ(st.bytStreamStop, 0);
}

TEST_F(StreamPlayback, ShutdownDuringThePlaybackLeavesTheOpenerAlone)
{
    // The end flag is set from the start, to show that even so a shutdown does not enable the
    // opener again.
    st.bytStreamEnd = 1;
    frmStream* w = env.openFromSum(60);
    record(w, 0, [this](int n) {
        if (n == 2)
            st.bytEnd = 1;
    });
    w->Command1->click();
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_FALSE(env.sosu->isEnabled());
    EXPECT_EQ(msg.count(), 0);
}

// Each value has to wait for its own press, and after the last one the picture stays until the
// user stops it.
TEST_F(StreamPlayback, StepModeShowsEachValueOnlyAfterItsPressAndHoldsTheLastWithoutSpinning)
{
    st.bytStreamStep = 1;
    st.intStreamKaisu = 20;
    frmStream* w = env.openFromSum(30);
    ASSERT_TRUE(w->Command7->enabled());
    int presses = 0;
    int pumpsSinceStep = 0;
    int holdPumps = 0;
    int sleepsAtLast = -1;
    std::vector<int> pressesAtStep;
    record(w, 0, [&](int) {
        // Notes how many presses had been made when each value appeared; value k must come after
        // press k + 1, not before.
        pressesAtStep.push_back(presses);
        pumpsSinceStep = 0;
    });
    extra = [&] {
        // The hold is recognised by all 20 steps being shown and the count at 0.
        if (int(steps.size()) == 20 && w->lblKaisuu->caption() == QStringLiteral("0")) {
            // The last picture is held until the user stops.
            if (sleepsAtLast < 0)
                sleepsAtLast = int(env.fakes.sleeper.calls().size());
            // After 40 pumps of holding, the stop ends the playback; without it the click on
            // Command1 would not return.
            if (++holdPumps == 40)
                w->Command6->click();
            return;
        }
        // One press per step, well after the step's interval has passed.
        if (presses == int(steps.size()) && ++pumpsSinceStep == 40) {
            ++presses;
            w->Command7->click();
        }
    };
    w->Command1->click();
    ASSERT_EQ(steps.size(), 20u);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(pressesAtStep[size_t(k)], k + 1) << k;
    EXPECT_EQ(holdPumps, 40);
    // Every poll of the hold sleeps: the hold costs no processor time.
    EXPECT_GE(int(env.fakes.sleeper.calls().size()) - sleepsAtLast, 39);
    EXPECT_FALSE(w->Frame14->isVisibleTo(w));
    EXPECT_EQ(msg.count(), 0);
    EXPECT_EQ(int(plays().size()), 20);
}

// A stop while a step waits for its press is seen there: no further value is shown
// or played after it.
TEST_F(StreamPlayback, AStopWhileAStepWaitsShowsNothingMore)
{
    st.bytStreamStep = 1;
    st.intStreamKaisu = 20;
    frmStream* w = env.openFromSum(30);
    int presses = 0;
    int pumpsSinceStep = 0;
    record(w, 0, [&](int) { pumpsSinceStep = 0; });
    extra = [&] {
        // The counter restarts at each step and acts once, on reaching 40, so there is one press
        // per waiting value and none after the stop.
        if (++pumpsSinceStep != 40)
            return;
        ++presses;
        if (presses <= 3)
            w->Command7->click();
        else if (presses == 4)
            w->Command6->click(); // 中止 while the fourth value waits for its press
    };
    w->Command1->click();
    EXPECT_EQ(presses, 4);
    // Three presses give three values; the fourth was still waiting when the stop came.
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(int(plays().size()), 3);
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_EQ(st.bytStreamStop, 0);
}

TEST_F(StreamPlayback, AStepLeftUnpressedGoesOnSilentlyAndIsReportedAtTheEnd)
{
    st.bytStreamStep = 1;
    st.intStreamKaisu = 20;
    frmStream* w = env.openFromSum(30);
    // Both limits are lowered, so that a wait nobody answers runs out after a few polls.
    w->stepWaitLimit = 30;
    w->stepNoticeLimit = 10;
    record(w, 0);
    w->Command1->click();
    EXPECT_EQ(steps.size(), 20u);
    EXPECT_TRUE(plays().isEmpty());
    // The wait ends on the first poll past the limit of 30, hence 31.
    EXPECT_EQ(w->lastStepWait(), 31);
    // All 20 steps overran, yet there is a single message, shown after the playback and not at
    // each step.
    ASSERT_EQ(msg.count(), 1);
    EXPECT_EQ(msg.last().text, QStringLiteral("ストリームのコマ送りが一定時間を過ぎました。"));
    EXPECT_EQ(msg.last().icon, MsgIcon::Information);
}

TEST_F(StreamPlayback, VectorGraphDrawsEachDrawAsSixLinesToItsNumbers)
{
    st.intStreamKaisu = 20;
    st.bytStreamBack = 1;
    frmStream* w = env.openFromSum(30);
    // Row 0 is played last and row 1 just before it. Their first numbers, 07 and 02, make the last
    // draw odd and the one before it even, so the two must differ in colour and sound.
    env.sosu->List6->setList(0, QStringLiteral("07,13,14,33,39,43"));
    env.sosu->List6->setList(1, QStringLiteral("02,13,14,33,39,43"));
    w->Option1[9]->setValue(true);
    QString lastText, prevText;
    Color lastColor = 0, prevColor = 0;
    QPoint cyan, orange;
    bool linesShown = false;
    QString count;
    // The vector graph is sampled through its labels instead of record(). Label20 holds the draws
    // still to come, so 1 marks the last but one and 0 the last. The check for empty text keeps
    // the cleared screen of the ending from overwriting the samples.
    env.fakes.pump.onPump = [&] {
        if (w->Label20->caption() == QStringLiteral("1") && !w->Label18->caption().isEmpty()) {
            prevText = w->Label18->caption();
            prevColor = w->Label18->foreColor();
        }
        if (w->Label20->caption() == QStringLiteral("0") && !w->Label18->caption().isEmpty()) {
            lastText = w->Label18->caption();
            lastColor = w->Label18->foreColor();
            cyan = QPoint(w->ldm[0]->x2(), w->ldm[0]->y2());
            orange = QPoint(w->ldm[5]->x2(), w->ldm[5]->y2());
            linesShown = w->ldm[0]->isVisibleTo(w->Frame17) && w->Shape3->isVisibleTo(w->Frame17);
            count = w->Label19->caption();
        }
    };
    w->Command1->click();
    EXPECT_EQ(lastText, QStringLiteral("07 13 14 33 39 43"));
    EXPECT_EQ(lastColor, kGreen);
    EXPECT_EQ(prevText, QStringLiteral("02 13 14 33 39 43"));
    EXPECT_EQ(prevColor, kRed);
    // Number n ends at marker s[n - 1]: the first line goes to s[6] for 07 and the sixth to s[42]
    // for 43.
    EXPECT_EQ(cyan, QPoint(w->s[6]->left(), w->s[6]->top()));
    EXPECT_EQ(orange, QPoint(w->s[42]->left(), w->s[42]->top()));
    EXPECT_LT(orange.x(), 4200);
    EXPECT_TRUE(linesShown);
    EXPECT_EQ(count, QStringLiteral("/ 20"));
    const QStringList p = plays();
    ASSERT_EQ(p.size(), 20);
    EXPECT_EQ(p.last(), QStringLiteral("play k_data from 0"));
    EXPECT_EQ(p[18], QStringLiteral("play g_data from 0"));

    // The ending: lines and circle gone, texts empty, the screen kept in its background.
    EXPECT_FALSE(w->ldm[0]->isVisibleTo(w->Frame17));
    EXPECT_FALSE(w->Shape3->isVisibleTo(w->Frame17));
    EXPECT_EQ(w->Label18->caption(), QString());
    EXPECT_EQ(w->Label19->caption(), QString());
    EXPECT_EQ(w->Label20->caption(), QString());
    EXPECT_EQ(w->Command8->caption(), QStringLiteral("閉じる(&N)"));
    EXPECT_TRUE(w->Frame17->isVisibleTo(w));
    EXPECT_EQ(w->Frame17->backColor(), kBlack);
    EXPECT_EQ(w->Combo1->text(), QStringLiteral("黒"));
    EXPECT_EQ(st.bytBusy, 0);
    w->Command8->click();
    EXPECT_FALSE(w->Frame17->isVisibleTo(w));
}

TEST_F(StreamPlayback, VectorGraphWithoutTheBigScreenAsksFirst)
{
    st.bytStreamBig = 0;
    st.intStreamKaisu = 20;
    frmStream* w = env.openFromSum(30);
    w->Option1[9]->setValue(true);
    // No leaves the big screen off and starts nothing; the playback must not go on without it.
    msg.pushAnswer(MsgAnswer::No);
    w->Command1->click();
    ASSERT_EQ(msg.count(), 1);
    EXPECT_EQ(msg.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(w->Check3->value(), 0);
    EXPECT_FALSE(w->Frame17->isVisibleTo(w));
    EXPECT_TRUE(plays().isEmpty());
    EXPECT_EQ(st.bytBusy, 0);

    // Yes ticks the box and carries on within the same click. The sound log was not cleared, so
    // exactly 20 entries also confirm that the refused attempt played none.
    msg.pushAnswer(MsgAnswer::Yes);
    w->Command1->click();
    EXPECT_EQ(w->Check3->value(), 1);
    EXPECT_EQ(st.bytStreamBig, 1);
    EXPECT_EQ(plays().size(), 20);
}

TEST_F(StreamPlayback, ABusyProgramStartsNoPlayback)
{
    frmStream* w = env.openFromSum(30);
    // Set after the opening, so that it is the start of the playback that meets the busy flag. The
    // window must stay as it was, without a lock, a big screen or a wait.
    st.bytBusy = 1;
    w->Command1->click();
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_FALSE(w->Frame14->isVisibleTo(w));
    EXPECT_EQ(env.fakes.sleeper.totalMs(), 0);
}

TEST_F(StreamPlayback, SlowPollsDoNotStretchTheStepPeriod)
{
    // Each 1-ms sleep takes 3 ms on a busy machine: a step still lasts the
    // interval set, 15 ms per unit, not three times as long.
    st.intStreamKaisu = 20;
    st.intStreamKankaku = 2;
    frmStream* w = env.openFromSum(30);
    // The fake sleep moves the clock by the 1 ms asked for and this hook adds 2, so each poll
    // costs 3 ms.
    env.fakes.sleeper.onSleep = [this](int) { env.fakes.clock.advanceMs(2); };
    const QDateTime start = env.fakes.clock.now();
    record(w, 0);
    w->Command1->click();
    EXPECT_EQ(steps.size(), 20u);
    // An interval of 2 is 30 ms, which 10 polls of 3 ms fill. Counting polls instead of reading
    // the clock would take 30 polls and 90 ms per step.
    EXPECT_EQ(env.fakes.sleeper.calls().size(), 20 * 10);
    EXPECT_EQ(start.msecsTo(env.fakes.clock.now()), 20 * 30);
}

// The stream window over stand-ins of the sum and count screens: what its opening
// restores, the position condition's handlers, the refused opening, the hand-over
// on closing and the opener's window state.

#include "core/settings.h"
#include "streamenv.h"

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

const QString kRefused = QStringLiteral("リストが20行以下なのでストリームを再生できません。");

// Every test gets a fresh fixture from gtest, so state set in one test does not reach the next.
// The references st and msg point into env, which therefore has to stay declared before them:
// members are initialised in declaration order.
class StreamWindow : public ::testing::Test {
protected:
    StreamEnv env;
    AppState& st = env.app.st;
    FakeMessageBox& msg = env.fakes.msg;
};

} // namespace

// Follows the open flag and the opener's enabled state through one full cycle from each kind of
// opener, closing once by the button and once as the user closes a window.
TEST_F(StreamWindow, OpeningDisablesTheOpenerAndClosingEnablesItAgain)
{
    frmStream* w = env.openFromSum();
    ASSERT_TRUE(w && w->isLoaded());
    EXPECT_EQ(w->caption(), QStringLiteral("Hoshikazu　ストリーム"));
    EXPECT_EQ(st.bytStreamOpen, 1);
    EXPECT_FALSE(env.sosu->isEnabled());
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_FALSE(w->Frame14->isVisible());
    EXPECT_FALSE(w->Frame17->isVisible());
    w->Command3->click();
    // The window object is still read after closing, so closing unloads the form but must not
    // delete it.
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(st.bytStreamOpen, 0);
    EXPECT_EQ(st.bytStreamUnloading, 0);
    // The end flag stays at 1 after closing, while the open and unloading flags return to 0.
    EXPECT_EQ(st.bytStreamEnd, 1);
    EXPECT_TRUE(env.sosu->isEnabled());

    // From the count screen it counts the count screen's rows.
    w = env.openFromCount(37);
    ASSERT_TRUE(w->isLoaded());
    EXPECT_FALSE(env.kosu->isEnabled());
    EXPECT_EQ(w->UpDown3->max(), 37);
    w->userClose();
    EXPECT_TRUE(env.kosu->isEnabled());
}

// Pins the row limit at its edge: 19 rows are refused and 20 open. A refusal must happen before
// any setting is restored or written.
TEST_F(StreamWindow, TwentyRowsOpenNineteenAreRefusedWithoutTouchingAnything)
{
    // Several of these values would be rewritten by a successful opening: a count of 301 becomes
    // 50, an interval of 0 becomes 100, and one required position becomes 2 while two are enabled.
    // If the refusal came too late, the comparison below would fail.
    st.bytDemeJoukenPos2 = 1;
    st.bytDemeJoukenPos5 = 1;
    st.bytDemeJoukenCnt = 1;
    st.bytDemeJoukenPer = 0;
    st.intStreamKaisu = 301;
    st.intStreamKankaku = 0;
    st.bytSosuMode = 4;
    st.bytKnkkGkMode = 2;
    st.bytStreamSosuOn = 1;
    st.bytStreamEnd = 0;
    // The settings line is built before and after, so a change to any field it carries shows up
    // without a check for each one.
    const QString before = buildAppDataLine(st);

    frmStream* w = env.openFromSum(19);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(msg.texts(), QStringList{kRefused});
    EXPECT_EQ(msg.last().icon, MsgIcon::Information);
    EXPECT_EQ(buildAppDataLine(st), before);
    EXPECT_EQ(st.bytStreamOpen, 0);
    EXPECT_EQ(st.bytStreamSosuOn, 1);
    EXPECT_EQ(st.bytStreamEnd, 0);
    EXPECT_EQ(st.bytStreamUnloading, 0);
    EXPECT_TRUE(env.sosu->isEnabled());
    // This stop command belongs to closing, so its absence shows that the refusal did not run
    // through the normal closing steps.
    EXPECT_FALSE(env.fakes.sound.commands().contains(QStringLiteral("stop g_data")));

    // The 19-row opener is unloaded and the recorded refusal cleared, so that the zero below
    // counts just what the 20-row opening says.
    env.sosu->unload();
    msg.clear();
    w = env.openFromSum(20);
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(msg.count(), 0);
}

TEST_F(StreamWindow, RefusalIsSilentWhileTheProgramEnds)
{
    // With the end flag set, the window still refuses five rows but must not put a message box in
    // the way of the shutdown.
    st.bytEnd = 1;
    frmStream* w = env.openFromCount(5);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(msg.count(), 0);
}

TEST_F(StreamWindow, RestoresPlaySettingsIntoTheirRanges)
{
    // Two mechanisms meet here. A stored value outside its range falls back to a default: interval
    // 0 or 10000 gives 100, count 19 or 301 gives 50, item 10 gives 0. A value that passes this
    // check can still exceed its spinner: 9995 is cut to 9990, and a count of 100 over 60 rows is
    // cut to 60.
    const struct {
        int kankaku, kaisu, item, rows;
        int shownKankaku, shownKaisu, option;
    } cases[] = {
        {0, 19, 10, 60, 100, 50, 0},
        {10000, 301, 3, 60, 100, 50, 3},
        {9995, 100, 9, 60, 9990, 60, 9},   // above the spinners' limits: the spinners keep them in range
        {7, 30, 8, 25, 7, 25, 8},
        {1, 20, 0, 20, 1, 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kankaku);
        st.intStreamKankaku = int16_t(c.kankaku);
        st.intStreamKaisu = int16_t(c.kaisu);
        st.bytStreamItem = uint8_t(c.item);
        frmStream* w = env.openFromSum(c.rows);
        ASSERT_TRUE(w->isLoaded());
        // The corrected value has to reach the labels and the state alike, otherwise the window
        // would show one number and play with another. The count appears in three labels, which
        // must agree.
        EXPECT_EQ(w->Label1->caption(), QString::number(c.shownKankaku));
        EXPECT_EQ(st.intStreamKankaku, c.shownKankaku);
        EXPECT_EQ(w->Label3->caption(), QString::number(c.shownKaisu));
        EXPECT_EQ(w->Label6->caption(), QString::number(c.shownKaisu));
        EXPECT_EQ(w->lblKaisuu->caption(), QString::number(c.shownKaisu));
        EXPECT_EQ(st.intStreamKaisu, c.shownKaisu);
        EXPECT_EQ(w->UpDown3->max(), c.rows);
        EXPECT_TRUE(w->Option1[c.option]->value());
        EXPECT_EQ(st.bytStreamItem, c.option);
        // Both the window and its opener are unloaded, because the next case needs an opener with
        // a different number of rows.
        w->unload();
        env.sosu->unload();
    }
}

// The stored count is not trusted on opening: with two positions enabled, the stored 1 is raised
// to 2, and the spinner's maximum follows the number of enabled positions.
TEST_F(StreamWindow, RestoresThePositionConditionAskingForEveryEnabledPosition)
{
    st.bytDemeJoukenPos2 = 1;
    st.bytDemeJoukenPos5 = 1;
    st.bytDemeJoukenPos6 = 7; // out of range: off
    // The stored parity runs opposite to the option index: 1 selects opt[p][0] and 0 selects
    // opt[p][1]. Arrays count from 0, so Kisu2 belongs to opt[1] and Kisu5 to opt[4].
    st.bytDemeJoukenKisu2 = 1;
    st.bytDemeJoukenKisu5 = 0;
    st.bytDemeJoukenCnt = 1;
    // One above 100, so the percentage falls back to 50 instead of being cut to 100.
    st.bytDemeJoukenPer = 101;
    frmStream* w = env.openFromSum();
    EXPECT_EQ(w->chk[1]->value(), 1);
    EXPECT_EQ(w->chk[4]->value(), 1);
    EXPECT_EQ(w->chk[5]->value(), 0);
    EXPECT_EQ(st.bytDemeJoukenPos6, 0);
    EXPECT_EQ(w->chk[1]->caption(), QStringLiteral("有効"));
    // An enabled box takes one colour and a disabled box another; box 0 was never enabled and
    // gives the second value.
    EXPECT_EQ(w->chk[1]->foreColor(), 0xFFFF00u);
    EXPECT_EQ(w->chk[0]->foreColor(), 0x8080FFu);
    EXPECT_EQ(w->Label9->caption(), QStringLiteral("2"));
    EXPECT_EQ(w->UpDown4->max(), 2);
    EXPECT_EQ(st.bytDemeJoukenCnt, 2);
    EXPECT_EQ(st.bytDemeJoukenOn, 1);
    EXPECT_TRUE(w->opt[1][0]->value());
    EXPECT_TRUE(w->opt[4][1]->value());
    EXPECT_EQ(st.bytDemeJoukenPer, 50);
    EXPECT_EQ(w->Label2->caption(), QStringLiteral("50"));
    EXPECT_TRUE(w->UpDown4->isEnabled());
}

TEST_F(StreamWindow, NoEnabledPositionLeavesTheCountAsStoredAndItsControlsGrey)
{
    // With no position enabled there is nothing to count, so the stored 3 is left as it is, while
    // the on flag is worked out anew and drops from 1 to 0.
    st.bytDemeJoukenCnt = 3;
    st.bytDemeJoukenOn = 1;
    frmStream* w = env.openFromSum();
    EXPECT_EQ(st.bytDemeJoukenOn, 0);
    EXPECT_EQ(st.bytDemeJoukenCnt, 3);
    for (QWidget* c : {static_cast<QWidget*>(w->Label2), static_cast<QWidget*>(w->UpDown2),
                       static_cast<QWidget*>(w->Label9), static_cast<QWidget*>(w->UpDown4)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
}

// Ticking a box raises the spinner's maximum by one and puts the count back to 1; unticking the
// last box takes the count to 0 and switches the whole condition off.
TEST_F(StreamWindow, PositionBoxesRestartTheCountAndTheLastOneSwitchesItOff)
{
    frmStream* w = env.openFromSum();
    w->chk[2]->setValue(1);
    EXPECT_EQ(st.bytDemeJoukenOn, 1);
    EXPECT_EQ(st.bytDemeJoukenPos3, 1);
    EXPECT_EQ(w->UpDown4->min(), 1);
    EXPECT_EQ(w->UpDown4->max(), 1);
    EXPECT_EQ(w->Label9->caption(), QStringLiteral("1"));
    EXPECT_EQ(st.bytDemeJoukenCnt, 1);
    EXPECT_EQ(w->chk[2]->caption(), QStringLiteral("有効"));
    EXPECT_EQ(w->chk[2]->foreColor(), 0xFFFF00u);
    w->chk[2]->setValue(0);

    for (int p : {0, 1, 3}) {
        // The count is first raised to its maximum, so that a 1 after the tick proves a restart.
        // On the last pass it stands at 2 of 2, and ticking box 3 gives a maximum of 3 and a count
        // of 1.
        w->UpDown4->setValue(w->UpDown4->max());
        w->chk[size_t(p)]->setValue(1);
        EXPECT_EQ(st.bytDemeJoukenCnt, 1);
        EXPECT_EQ(w->Label9->caption(), QStringLiteral("1"));
    }
    EXPECT_EQ(w->UpDown4->max(), 3);
    // The first box shows an access key in its caption, F when on and D when off; box 2 above has
    // none.
    EXPECT_EQ(w->chk[0]->caption(), QStringLiteral("有効(&F)"));

    // Unticking goes in the same order as ticking, so the count has to follow the shrinking
    // maximum down until the last box leaves it at 0.
    for (int p : {0, 1, 3})
        w->chk[size_t(p)]->setValue(0);
    EXPECT_EQ(w->chk[0]->caption(), QStringLiteral("無効(&D)"));
    EXPECT_EQ(w->chk[0]->foreColor(), 0x8080FFu);
    EXPECT_EQ(w->Label9->caption(), QStringLiteral("0"));
    EXPECT_EQ(st.bytDemeJoukenCnt, 0);
    EXPECT_EQ(st.bytDemeJoukenOn, 0);
    EXPECT_FALSE(w->UpDown4->isEnabled());
    EXPECT_FALSE(w->Label2->isEnabled());

    // A count of 0 must not stick: the first box ticked after everything was off brings it back to
    // 1.
    w->chk[5]->setValue(1);
    EXPECT_EQ(st.bytDemeJoukenCnt, 1);
    EXPECT_EQ(w->Label9->caption(), QStringLiteral("1"));
}

// Unlike ticking, unticking does not restart the count; it lowers it just as far as the new
// maximum demands, here from 3 to 2.
TEST_F(StreamWindow, UntickingKeepsTheCountWithinTheEnabledPositions)
{
    frmStream* w = env.openFromSum();
    for (int p : {0, 2, 4})
        w->chk[size_t(p)]->setValue(1);
    w->UpDown4->setValue(3);
    ASSERT_EQ(st.bytDemeJoukenCnt, 3);
    w->chk[2]->setValue(0);
    EXPECT_EQ(w->UpDown4->max(), 2);
    EXPECT_EQ(w->UpDown4->value(), 2);
    EXPECT_EQ(st.bytDemeJoukenCnt, 2);
    EXPECT_EQ(w->Label9->caption(), QStringLiteral("2"));
    // A count that fits stays.
    w->UpDown4->setValue(1);
    // Three positions are on again and the tick has restarted the count. It is then set to 2, and
    // unticking box 4 lowers the maximum from 3 to 2, which the count still just fits.
    w->chk[2]->setValue(1);
    w->UpDown4->setValue(2);
    w->chk[4]->setValue(0);
    EXPECT_EQ(st.bytDemeJoukenCnt, 2);
}

TEST_F(StreamWindow, ParityOptionsAndPercentsWriteTheirValues)
{
    frmStream* w = env.openFromSum();
    w->opt[4][1]->setValue(true);
    EXPECT_EQ(st.bytDemeJoukenKisu5, 0);
    w->opt[4][0]->setValue(true);
    EXPECT_EQ(st.bytDemeJoukenKisu5, 1);
    // A position has to be ticked first, because the percentage spinner is disabled while no
    // position is enabled.
    w->chk[0]->setValue(1);
    w->UpDown2->setValue(77);
    EXPECT_EQ(st.bytDemeJoukenPer, 77);
    EXPECT_EQ(w->Label2->caption(), QStringLiteral("77"));
    // The spinner is enabled directly instead of through Check2, so the percentage handler is
    // tested on its own.
    w->UpDown5->setEnabled(true);
    w->UpDown5->setValue(33);
    // The sum percentage and the interval parity below are kept in the window itself; the closing
    // hands them on to the state.
    EXPECT_EQ(w->bytStreamSosuPer, 33);
    EXPECT_EQ(w->Label12->caption(), QStringLiteral("33"));
    w->Option3[1]->setValue(true);
    EXPECT_EQ(w->bytStreamKnkkGkKigu, 1);
    w->Check4->setValue(1);
    EXPECT_EQ(w->Check4->caption(), QStringLiteral("有効(&I)"));
    EXPECT_EQ(st.bytStreamKnkkGkOn, 1);
    EXPECT_TRUE(w->UpDown6->isEnabled());
    w->Check4->setValue(0);
    EXPECT_EQ(w->Check4->caption(), QStringLiteral("無効(&I)"));
    EXPECT_FALSE(w->UpDown6->isEnabled());
}

// The sum mode decides where the parity comes from: mode 1 reads bytKigu1, mode 0 reads bytKigu0,
// and mode 3 supplies none. Three openings in a row share one state, so each also shows what is
// left from the one before.
TEST_F(StreamWindow, RestoresTheSumParityByTheSumMode)
{
    st.bytSosuMode = 1;
    st.bytKigu1 = 1;
    st.bytNoSosu = 0;
    st.bytSosuPer = 40;
    frmStream* w = env.openFromSum();
    EXPECT_EQ(w->Check2->value(), 1);
    EXPECT_EQ(w->Check2->caption(), QStringLiteral("有効(&H)"));
    EXPECT_TRUE(w->Option2[1]->value());
    EXPECT_TRUE(w->UpDown5->isEnabled());
    EXPECT_EQ(st.bytStreamSosuOn, 1);
    EXPECT_EQ(w->Label12->caption(), QStringLiteral("40"));
    EXPECT_EQ(w->bytStreamSosuPer, 40);
    w->unload();

    // Another mode: unticked, grey percent, and the parity of the last opening.
    st.bytSosuMode = 3;
    w = env.openFromSum();
    EXPECT_EQ(w->Check2->value(), 0);
    EXPECT_EQ(w->Check2->caption(), QStringLiteral("無効(&H)"));
    EXPECT_FALSE(w->UpDown5->isEnabled());
    EXPECT_EQ(st.bytStreamSosuOn, 0);
    // Option2[1] can still be on because the parity from the first opening survived the unload.
    EXPECT_TRUE(w->Option2[1]->value());
    w->unload();

    // Mode 0 while the sum is ignored.
    st.bytSosuMode = 0;
    st.bytNoSosu = 1;
    // Set to 0, against the 1 left over from before, so that Option2[0] below proves the parity
    // was read again.
    st.bytKigu0 = 0;
    w = env.openFromSum();
    EXPECT_EQ(w->Check2->value(), 0);
    EXPECT_TRUE(w->Option2[0]->value());
    // Here the box is unticked yet the percentage stays usable, which differs from mode 3 above.
    EXPECT_TRUE(w->UpDown5->isEnabled());
}

// Mode 4 ticks the box and selects Option3[1]; mode 2 leaves it unticked.
TEST_F(StreamWindow, RestoresTheIntervalSumParityByItsMode)
{
    st.bytKnkkGkMode = 4;
    st.bytKnkkGkPer = 65;
    frmStream* w = env.openFromCount();
    EXPECT_EQ(w->Check4->value(), 1);
    EXPECT_TRUE(w->Option3[1]->value());
    EXPECT_TRUE(w->UpDown6->isEnabled());
    EXPECT_EQ(st.bytStreamKnkkGkOn, 1);
    EXPECT_EQ(w->bytStreamKnkkGkKigu, 1);
    EXPECT_EQ(w->Label14->caption(), QStringLiteral("65"));
    w->unload();
    st.bytKnkkGkMode = 2;
    w = env.openFromCount();
    EXPECT_EQ(w->Check4->value(), 0);
    // The choice falls back to Option3[0] although the previous opening had Option3[1], unlike the
    // sum parity, which is kept.
    EXPECT_TRUE(w->Option3[0]->value());
    EXPECT_FALSE(w->UpDown6->isEnabled());
    EXPECT_EQ(st.bytStreamKnkkGkOn, 0);
}

TEST_F(StreamWindow, RestoresSoundBackgroundAndBigScreenBoxes)
{
    st.bytSound = 0;
    // 5 is not a valid background, so it becomes 0, which is the first word of the two-entry list.
    st.bytStreamBack = 5;
    st.bytStreamBig = 0;
    // Step mode needs the big screen. Stored together with a big screen that is off, it wins: the
    // opening ticks Check3 and writes bytStreamBig back as 1.
    st.bytStreamStep = 1;
    frmStream* w = env.openFromSum();
    EXPECT_EQ(w->Check1->value(), 0);
    EXPECT_EQ(w->Check1->caption(), QStringLiteral("サウンドOFF(&C)"));
    EXPECT_EQ(w->Check1->toolTipText(), QStringLiteral("サウンドがOFFの状態"));
    EXPECT_EQ(st.bytStreamBack, 0);
    EXPECT_EQ(w->Combo1->text(), QStringLiteral("白"));
    EXPECT_EQ(w->Combo1->listCount(), 2);
    EXPECT_EQ(w->Check6->value(), 1);
    EXPECT_EQ(w->Check3->value(), 1);
    EXPECT_EQ(st.bytStreamBig, 1);
    // Frame17 is hidden, so isVisible would be false for each of its children. isVisibleTo asks
    // about the marker's own hidden state and so gives a real answer.
    for (int k = 0; k < 43; ++k)
        EXPECT_FALSE(w->s[k]->isVisibleTo(w->Frame17));
    EXPECT_NEAR(w->s[0]->left(), 4200, 15);
    EXPECT_NEAR(w->s[0]->top(), 2032, 15);

    // The sound box drives the sum screen's box too.
    w->Check1->setValue(1);
    EXPECT_EQ(st.bytSound, 1);
    EXPECT_EQ(env.sosu->Check3->value(), 1);
    EXPECT_EQ(env.sosu->Check3->caption(), QStringLiteral("♪ON(&Y)"));
    EXPECT_EQ(env.sosu->Check3->toolTipText(), QStringLiteral("サウンドがONの状態"));

    // Unticking the big screen also ends step mode.
    w->Check3->setValue(0);
    EXPECT_EQ(st.bytStreamBig, 0);
    EXPECT_EQ(w->Check6->value(), 0);
    EXPECT_EQ(st.bytStreamStep, 0);
    EXPECT_FALSE(w->Command7->isEnabled());
}

// The box accepts typed text, but a word outside its list is replaced by the word in force and
// leaves the state unchanged.
TEST_F(StreamWindow, BackgroundBoxPutsBackTheWordInForce)
{
    frmStream* w = env.openFromSum();
    w->Combo1->setText(QStringLiteral("黒"));
    EXPECT_EQ(st.bytStreamBack, 1);
    EXPECT_EQ(w->Frame14->backColor(), 0x000000u);
    EXPECT_EQ(w->Label17->foreColor(), 0xFFFFFFu);
    w->Combo1->setText(QStringLiteral("灰"));
    EXPECT_EQ(w->Combo1->text(), QStringLiteral("黒"));
    EXPECT_EQ(st.bytStreamBack, 1);
    w->Combo1->setListIndex(0);
    EXPECT_EQ(st.bytStreamBack, 0);
    EXPECT_EQ(w->Frame14->backColor(), 0xFFFFFFu);
}

TEST_F(StreamWindow, MinimisingTakesTheOpenerAlong)
{
    frmStream* w = env.openFromSum();
    w->setFormWindowState(FormWindowState::Minimized);
    EXPECT_EQ(env.sosu->formWindowState(), FormWindowState::Minimized);
    w->setFormWindowState(FormWindowState::Normal);
    EXPECT_EQ(env.sosu->formWindowState(), FormWindowState::Normal);
    // Minimising and restoring are passed to the opener, but maximising is not: the opener stays
    // normal.
    w->setFormWindowState(FormWindowState::Maximized);
    EXPECT_EQ(env.sosu->formWindowState(), FormWindowState::Normal);
}

// ---- hand-over on closing ------------------------------------------------------------

TEST_F(StreamWindow, ClosingFromTheSumScreenInAnotherModeSwitchesItToParityOnly)
{
    // Mode 4 cannot hold the parity chosen in the stream window, so the closing has to change the
    // sum screen to mode 0 and tell the user.
    st.bytSosuMode = 4;
    st.bytSosuKakuritu = 0;
    frmStream* w = env.openFromSum();
    // The opener's option is set to match mode 4, so that Option1[0] below is on because the
    // closing moved it there.
    env.sosu->Option1[4]->setValue(true);
    w->Check2->setValue(1);
    w->Option2[1]->setValue(true);
    w->UpDown5->setValue(60);
    w->Check4->setValue(1);
    w->Option3[1]->setValue(true);
    w->UpDown6->setValue(45);
    w->Command3->click();

    ASSERT_EQ(msg.count(), 1);
    EXPECT_TRUE(msg.last().text.startsWith(QStringLiteral("「総数決定画面」の設定を「奇数か偶数かのみを決める」")));
    EXPECT_EQ(st.bytSosuMode, 0);
    EXPECT_TRUE(env.sosu->Option1[0]->value());
    EXPECT_TRUE(env.sosu->Option2[1]->value());
    EXPECT_EQ(st.bytKigu0, 1);
    EXPECT_EQ(st.bytSosuPer, 60);
    // The probability was off before, so the closing ticks the sum screen's box as well as passing
    // on the 60.
    EXPECT_EQ(st.bytSosuKakuritu, 1);
    EXPECT_EQ(env.sosu->chkSosuKakuritu->value(), 1);
    EXPECT_EQ(env.sosu->UpDown16->value(), 60);
    EXPECT_EQ(env.sosu->lbl1Sosu->caption(), QStringLiteral("60"));
    EXPECT_FALSE(env.sosu->Picture1->isVisibleTo(env.sosu.get()));
    EXPECT_TRUE(env.sosu->Picture2->isVisibleTo(env.sosu.get()));
    EXPECT_FALSE(env.sosu->findChild<QWidget*>(QStringLiteral("Command8"))->isEnabled());
    EXPECT_TRUE(env.sosu->findChild<QWidget*>(QStringLiteral("lstSosu"))->isVisibleTo(env.sosu.get()));
    // The interval sum from the sum screen goes to the state directly.
    EXPECT_EQ(st.bytKnkkGkMode, 4);
    EXPECT_EQ(st.bytKnkkGkPer, 45);
    // The sounds stop, in this order, and the playback is told to end.
    const QStringList cmds = env.fakes.sound.commands();
    ASSERT_GE(cmds.size(), 2);
    // The last two commands are compared, not the whole list, so earlier sound commands do not
    // matter to this check.
    EXPECT_EQ(cmds.mid(cmds.size() - 2), (QStringList{QStringLiteral("stop g_data"), QStringLiteral("stop k_data")}));
    EXPECT_EQ(st.bytStreamStop, 1);
    EXPECT_EQ(st.bytStreamEnd, 1);
}

// Mode 1 can hold a parity itself, so the closing writes bytKigu1 and the percentage, keeps the
// mode and has nothing to tell the user.
TEST_F(StreamWindow, ClosingFromTheSumScreenInModeOneKeepsTheModeAndItsProbability)
{
    st.bytSosuMode = 1;
    st.bytKigu1 = 0;
    st.bytSosuKakuritu = 1;
    st.bytSosuPer = 70;
    frmStream* w = env.openFromSum();
    w->Option2[1]->setValue(true);
    w->UpDown5->setValue(20);
    w->userClose();
    EXPECT_EQ(msg.count(), 0);
    EXPECT_EQ(st.bytSosuMode, 1);
    EXPECT_EQ(st.bytKigu1, 1);
    EXPECT_TRUE(env.sosu->Option3[1]->value());
    EXPECT_TRUE(env.sosu->Picture1->isVisibleTo(env.sosu.get()));
    EXPECT_FALSE(env.sosu->Picture2->isVisibleTo(env.sosu.get()));
    EXPECT_EQ(env.sosu->chkSosuKakuritu->value(), 0); // already on: not ticked again
    EXPECT_EQ(st.bytSosuPer, 20);
    EXPECT_EQ(env.sosu->UpDown16->value(), 20);
}

TEST_F(StreamWindow, ClosingFromTheCountScreenWithTheSumIgnoredHandsTheParityWithoutAQuestion)
{
    // The state says the sum is ignored. Handing over a parity therefore has to clear this flag
    // too, or the new condition would have no effect beside it.
    st.bytNoSosu = 1;
    st.bytSosuMode = 0;
    frmStream* w = env.openFromCount();
    w->Check2->setValue(1);
    w->Option2[0]->setValue(true);
    w->UpDown5->setEnabled(true);
    w->UpDown5->setValue(85);
    w->userClose();
    EXPECT_EQ(msg.count(), 0);
    EXPECT_EQ(st.bytNoSosu, 0);
    EXPECT_EQ(st.bytSosuMode, 0);
    EXPECT_EQ(st.bytKigu0, 0);
    EXPECT_EQ(st.bytSosuKakuritu, 1);
    EXPECT_EQ(st.bytSosuKakurituHozon, 1);
    EXPECT_EQ(st.bytSosuPer, 85);
    // Parity value 0 reads as odd in the count screen's label, followed by the percentage handed
    // over.
    EXPECT_EQ(env.kosu->Label16->caption(), QStringLiteral("総数：奇数を85％"));
    EXPECT_TRUE(env.kosu->Label16->isVisibleTo(env.kosu.get()));
}

// The sum parity is switched off in the stream window while the sum screen still uses it. With 70
// in both the state and the spinner the closing just gives a note and leaves bytNoSosu at 0; with
// 100 in both it asks a question.
TEST_F(StreamWindow, ClosingWithTheSumParityOffAsksOrNotesByTheSumScreensProbability)
{
    st.bytSosuMode = 0;
    st.bytSosuKakuritu = 1;
    st.bytSosuPer = 70;
    frmStream* w = env.openFromSum();
    w->Check2->setValue(0);
    w->UpDown5->setEnabled(true);
    w->UpDown5->setValue(70);
    w->userClose();
    ASSERT_EQ(msg.count(), 1);
    EXPECT_EQ(msg.last().icon, MsgIcon::Information);
    EXPECT_TRUE(msg.last().text.startsWith(QStringLiteral("総数に拘らない場合は")));
    EXPECT_EQ(st.bytStreamSosuOn, 0);
    EXPECT_EQ(st.bytNoSosu, 0);

    // At 100 % it asks; Yes ticks the sum screen's "総数に拘らない".
    msg.clear();
    env.sosu->setEnabled(false);
    st.bytSosuPer = 100;
    w = env.openFromSum();
    w->Check2->setValue(0);
    w->UpDown5->setEnabled(true);
    w->UpDown5->setValue(100);
    // The box is answered during userClose, so the answer has to be queued beforehand.
    msg.pushAnswer(MsgAnswer::Yes);
    w->userClose();
    ASSERT_EQ(msg.count(), 1);
    EXPECT_EQ(msg.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(msg.last().icon, MsgIcon::Question);
    EXPECT_EQ(env.sosu->Check1->value(), 1);
    EXPECT_EQ(st.bytNoSosu, 1);
    // Yes does more than tick the box: it also switches the sum screen's probability off.
    EXPECT_EQ(st.bytSosuKakuritu, 0);
    EXPECT_EQ(st.bytStreamSosuOn, 0);
}

// Cancelling leaves the count screen's condition in force, so the stream side is switched back on
// to match, and a second box says so.
TEST_F(StreamWindow, CancelToTheCountScreensQuestionKeepsTheStreamSumOn)
{
    st.bytSosuMode = 1;
    st.bytNoSosu = 0;
    frmStream* w = env.openFromCount();
    w->Check2->setValue(0);
    msg.pushAnswer(MsgAnswer::Cancel);
    w->userClose();
    ASSERT_EQ(msg.count(), 2);
    EXPECT_TRUE(msg.boxes()[0].text.startsWith(QStringLiteral("「個数決定画面」")));
    EXPECT_EQ(msg.boxes()[1].text, QStringLiteral("「ストリーム」の「総数の条件を設定」を有効にしました。"));
    EXPECT_EQ(st.bytStreamSosuOn, 1);
    EXPECT_EQ(st.bytNoSosu, 0);
}

TEST_F(StreamWindow, ClosingFromTheCountScreenSwitchesTheIntervalSumThroughItsOptions)
{
    // Check4 starts unticked in mode 2, and closing like that turns the interval sum off, which is
    // mode 0. The option is set by hand to agree with the state first.
    st.bytKnkkGkMode = 2;
    frmStream* w = env.openFromCount();
    env.kosu->Option4[2]->setValue(true);
    w->userClose();
    EXPECT_EQ(st.bytKnkkGkMode, 0);
    EXPECT_TRUE(env.kosu->Option4[0]->value());

    st.bytKnkkGkMode = 0;
    w = env.openFromCount();
    w->Check4->setValue(1);
    // The mode follows from the option chosen: Option3[0] gives 3 and Option3[1] gives 4. The
    // count screen's Option4 uses the mode as its index.
    w->Option3[0]->setValue(true);
    w->UpDown6->setValue(35);
    w->userClose();
    EXPECT_EQ(st.bytKnkkGkMode, 3);
    EXPECT_TRUE(env.kosu->Option4[3]->value());
    EXPECT_EQ(env.kosu->UpDown7->value(), 35);
    EXPECT_EQ(env.kosu->lblKnkkG->caption(), QStringLiteral("35"));
    EXPECT_EQ(st.bytKnkkGkPer, 35);
}

// At shutdown the hand-over still takes place, as the change from mode 5 to 0 shows, but the
// message that normally goes with it is left out.
TEST_F(StreamWindow, ClosingAtShutdownAsksNothing)
{
    st.bytSosuMode = 5;
    frmStream* w = env.openFromSum();
    w->Check2->setValue(1);
    st.bytEnd = 1;
    w->unload();
    EXPECT_EQ(msg.count(), 0);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(st.bytSosuMode, 0);
}

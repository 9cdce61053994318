// The probability screen: its start-up weights from the count screen's draws, the
// editing and marking tools, applying to the number box within its limits, the
// weight files and the mark exchange with the memo.

#include "weightsenv.h"

#include "platform/vbfunc.h"
#include "support/pointer.h"
#include "tools/weights/weightrules.h"

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// The same refusal stands for two cases: the weights shown add up to more than 25000, or the
// number box already holds more than that before the weights are applied.
const QString kLimit =
    QStringLiteral("リストの限界値に近くなりました、データを適用出来ません。合計が25000以内になる様に設定して下さい。");
// Both open commands give this notice first. The one with a file dialog gives it even when the
// dialog is then cancelled, so tests compare message lists that begin with it.
const QString kMayHoldUnseen =
    QStringLiteral("このコマンドは過去にない総数を加えた確率の設定を含んでいる場合があります。");

weights::Counts shown(frmEst& e)
{
    return e.weightsShown();
}

// The weights go in through the spinners, not the captions, so the screen's own change handling
// runs as it does for a user: captions follow and the change counts as pending.
void setWeights(frmEst& e, const weights::Counts& w)
{
    for (int i = 0; i < 43; ++i)
        e.Upd[i]->setValue(w[i]);
}

weights::Counts filled(int v)
{
    weights::Counts c{};
    c.fill(v);
    return c;
}

// Tells how many marks stand, not which ones. Tests that draw lots among equal weights can rely on
// the count alone.
int markedCount(frmEst& e)
{
    int n = 0;
    for (int i = 0; i < 43; ++i)
        n += e.marked(i) ? 1 : 0;
    return n;
}

} // namespace

// ---- opening ----------------------------------------------------------------------------

TEST(ProbabilityScreen, OpensOnTheCountScreensDrawsAndHoldsTheCountScreen)
{
    WeightsEnv env;
    const QStringList draws = realDraws(300);
    frmEst& e = env.openEst(draws);
    ASSERT_TRUE(e.isLoaded());
    const std::array<int, 43> plain = plainCounts(draws);
    // Opening shifts the counts so that the rarest number gets weight 1. With counts 30, 35 and 42
    // and a minimum of 30, the weights are 1, 6 and 13. No number can start at 0.
    const int m = *std::min_element(plain.begin(), plain.end());
    for (int i = 0; i < 43; ++i) {
        EXPECT_EQ(e.weight(i), plain[i] - m + 1) << i;
        EXPECT_EQ(e.Upd[i]->value(), plain[i] - m + 1);
        EXPECT_EQ(e.lblE[i]->caption(), QString());
        EXPECT_FALSE(e.marked(i));
    }
    EXPECT_EQ(e.lblC[0]->caption(), QStringLiteral("01："));
    EXPECT_EQ(e.Upd[0]->top(), e.lblD[0]->top());
    EXPECT_EQ(e.bytEstJunbi, 1);
    // The count screen is held disabled for as long as this screen is open, and closing must
    // enable it again. Otherwise the user would be left with a window that takes no input.
    EXPECT_FALSE(env.kosu.isEnabled());
    EXPECT_TRUE(env.box().isEmpty()) << "opening does not touch the number box";

    // Closing without applying must also leave bytBusy at 0 and List2 empty, because both are
    // shared with the rest of the program and outlive this screen.
    e.Command2->click();
    EXPECT_FALSE(e.isLoaded());
    EXPECT_TRUE(env.kosu.isEnabled());
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(env.main->List2.isEmpty());

    // An empty table: every weight 1. The spinners are placed again on every opening.
    frmEst& again = env.openEst({});
    // Without draws every count is 0 and so is the minimum, which gives 0 - 0 + 1 = 1 for each
    // number.
    EXPECT_EQ(shown(again), filled(1));
    EXPECT_EQ(again.Upd[0]->top(), again.lblD[0]->top());
}

// A setting outside its range is replaced by its default, not moved to the nearest limit: 3001
// becomes 1 and not 3000, 44 becomes 5 and not 43, 22 becomes 18 and not 21. The third row holds
// the upper limits, which are still accepted. The last one has 3, the lowest emphasis accepted, as
// 2 in the first row already falls back to 18.
TEST(ProbabilityScreen, ToolSettingsAreHeldInTheirRanges)
{
    struct Case {
        int ijou, joui, kyouchou;
        int showIjou, showJoui, showKyouchou;
    };
    const Case cases[] = {
        {0, 0, 2, 1, 5, 18},
        {3001, 44, 22, 1, 5, 18},
        {3000, 43, 21, 3000, 43, 21},
        {21, 32, 3, 21, 32, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ijou);
        WeightsEnv env;
        env.app.st.intEstIjou = int16_t(c.ijou);
        env.app.st.bytEstJoui = uint8_t(c.joui);
        env.app.st.bytEstKyouchou = uint8_t(c.kyouchou);
        frmEst& e = env.openEst({});
        EXPECT_EQ(e.Label1->caption(), QString::number(c.showIjou));
        EXPECT_EQ(e.UpDown1->value(), c.showIjou);
        EXPECT_EQ(e.Label2->caption(), QString::number(c.showJoui));
        EXPECT_EQ(e.Label3->caption(), QString::number(c.showKyouchou));
        // The emphasis value is corrected in the shared settings too, not only on the label, so
        // later readers of the setting get the number the user sees.
        EXPECT_EQ(env.app.st.bytEstKyouchou, c.showKyouchou);
    }
}

// ---- editing ----------------------------------------------------------------------------

TEST(ProbabilityScreen, SpinnerStepsAddUpInTheChangeLabel)
{
    WeightsEnv env;
    frmEst& e = env.openEst({});
    // Command4 is switched off by hand so that finding it enabled at the end proves the spinner
    // steps did it. The weight goes 1, 2, 3, 2, and the change label keeps the net +1.
    e.Command4->setEnabled(false);
    e.Upd[4]->stepUp();
    e.Upd[4]->stepUp();
    e.Upd[4]->stepDown();
    EXPECT_EQ(e.lblD[4]->caption(), QStringLiteral("2"));
    EXPECT_EQ(e.lblE[4]->caption(), QStringLiteral("1"));
    EXPECT_TRUE(e.Command4->enabled());
}

// The bulk commands act on the marked weights or, for plus 10, on all of them. Lowering and plus
// 10 are all or nothing: one weight at its limit stops the whole command. Raising is judged weight
// by weight, so 999 still goes to 1000 beside a 1000 that stays.
TEST(ProbabilityScreen, BulkCommandsKeepTheirLimits)
{
    WeightsEnv env;
    frmEst& e = env.openEst({});
    auto w = filled(5);
    w[0] = 999;
    w[1] = 1000;
    w[2] = 1;
    w[3] = 50;
    setWeights(e, w);
    for (int i : {0, 1})
        e.lblD_Click(i);
    e.Command15->click(); // ↑
    EXPECT_EQ(e.weight(0), 1000);
    EXPECT_EQ(e.weight(1), 1000);
    e.Command15->click();
    EXPECT_EQ(e.weight(0), 1000) << "1000 and more are never raised";

    e.Command11->click();
    // Clicking lblC marks a number just as clicking lblD does. With 1 and 50 both marked, the 1
    // can't be lowered, so the 50 must stay as well.
    e.lblC_Click(2);
    e.lblD_Click(3);
    e.Command16->click(); // ↓ with a marked weight of 1: nothing
    EXPECT_EQ(e.weight(2), 1);
    EXPECT_EQ(e.weight(3), 50);
    // A second click on a marked number takes its mark away. Only the 50 is marked now, and it can
    // go down to 49.
    e.lblD_Click(2);
    e.Command16->click();
    EXPECT_EQ(e.weight(3), 49);

    // All plus 10: 2990 blocks it, 2989 does not.
    e.Upd[5]->setValue(2990);
    // The check is stricter than its message: 2990 + 10 would be exactly 3000 and is still
    // refused, while 2989 + 10 = 2999 passes. Weight 6 shows that a refusal changes no other
    // weight, since it stays 5 and only becomes 15 with the second click.
    e.Command18->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("一つのアップダウンコントロールの上限は3000までとしています。"));
    EXPECT_EQ(e.weight(6), 5);
    e.Upd[5]->setValue(2989);
    e.Command18->click();
    EXPECT_EQ(e.weight(5), 2999);
    EXPECT_EQ(e.weight(6), 15);

    // Bulk change: nothing marked changes nothing; marked ones take the box's value.
    e.Command11->click();
    e.Text1->setText(QStringLiteral("77"));
    // The message list is cleared so that a count of 0 afterwards proves the command stays silent
    // when nothing is marked.
    env.fx.msg.clear();
    e.Command13->click();
    EXPECT_EQ(e.weight(6), 15);
    EXPECT_EQ(env.fx.msg.count(), 0);
    e.lblD_Click(6);
    e.Command13->click();
    EXPECT_EQ(e.weight(6), 77);
    // The text is read as a number, so 077 is shown as 77. The weight was 77 already, which is why
    // the change label stays empty, and the mark survives the command.
    e.Text1->setText(QStringLiteral("077"));
    e.Command13->click();
    EXPECT_EQ(e.lblD[6]->caption(), QStringLiteral("77"));
    EXPECT_EQ(e.lblE[6]->caption(), QString());
    EXPECT_TRUE(e.marked(6));
    e.Text1->setText(QString());
    e.Command13->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("コマンドの左側のテキストボックスに数値を入力して下さい。"));

    e.Command12->click();
    EXPECT_EQ(shown(e), filled(1));
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(e.isEnabled());
}

// The box checks its text on every change. Text that isn't made of half-width digits, or lies
// outside 1 to 3000, is dropped whole with one message, so 12a leaves an empty box and not 12.
// Full-width digits are refused too. A trailing line break is removed before the check, so 12 with
// a line break stays as 12.
TEST(ProbabilityScreen, ValueBoxTakesOnlyWholeNumbersUpTo3000)
{
    struct Case {
        QString typed;
        QString stays;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("12a"), QString(), QStringLiteral("半角数字以外及びマイナスの値は使用できません。")},
        {QStringLiteral("-5"), QString(), QStringLiteral("半角数字以外及びマイナスの値は使用できません。")},
        {QStringLiteral("１２"), QString(), QStringLiteral("半角数字以外及びマイナスの値は使用できません。")},
        {QStringLiteral("0"), QString(), QStringLiteral("1～3000までの数値のみ使用出来ます。")},
        {QStringLiteral("3001"), QString(), QStringLiteral("1～3000までの数値のみ使用出来ます。")},
        {QStringLiteral("3000"), QStringLiteral("3000"), QString()},
        {QStringLiteral("12\r\n"), QStringLiteral("12"), QString()},
    };
    WeightsEnv env;
    frmEst& e = env.openEst({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        env.fx.msg.clear();
        // The box is emptied before each case so that the typed text is a real change. Emptying
        // has to be silent, since the list below allows at most one message, and the same holds
        // when the box drops a refused text by itself.
        e.Text1->setText(QString());
        e.Text1->setText(c.typed);
        EXPECT_EQ(e.Text1->text(), c.stays);
        EXPECT_EQ(env.fx.msg.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

// ---- marking ----------------------------------------------------------------------------

TEST(ProbabilityScreen, ThresholdAndTopSelection)
{
    WeightsEnv env;
    frmEst& e = env.openEst({});
    // The threshold includes its own value: with every weight at 1, a threshold of 1 marks all 43.
    // The next run marks none, which also shows that the command drops the marks of the run
    // before.
    e.UpDown1->setValue(1);
    e.Command10->click();
    EXPECT_EQ(markedCount(e), 43);
    e.UpDown1->setValue(3001);
    e.Command10->click();
    EXPECT_EQ(markedCount(e), 0);

    // All equal and N = 5: exactly five stay marked, chosen by the dice.
    e.UpDown2->setValue(5);
    e.Command14->click();
    EXPECT_EQ(markedCount(e), 5);
    // Random calls prove that the tie was decided by lot. Taking the first five numbers would also
    // give five marks but would favour the low ones.
    EXPECT_GT(env.fx.random.rndCalls(), 0);
    EXPECT_TRUE(env.main->List2.isEmpty());

    // Two weights of 900 share the top place and only one may be marked. The lot is drawn between
    // those two alone, so the 800 and the 100s must not be chosen.
    auto w = filled(100);
    w[0] = w[1] = 900;
    w[2] = 800;
    setWeights(e, w);
    e.UpDown2->setValue(1);
    e.Command14->click();
    EXPECT_EQ(markedCount(e), 1);
    EXPECT_TRUE(e.marked(0) || e.marked(1));
}

// The left button runs the emphasis on the press, and bytMouseDown tells the click after the
// release that the work is done. A keyboard click finds no flag and does the work itself. Each run
// adds 2 to the top weight, so its value counts the runs: 52 at first, then 54, 56, 58, 60 and 62.
// A skipped or doubled run would show at once.
TEST(ProbabilityScreen, EmphasisRunsOncePerPressAndFromTheKeyboard)
{
    WeightsEnv env;
    env.app.st.bytEstKyouchou = 3;
    frmEst& e = env.openEst({});
    weights::Counts w{};
    for (int i = 0; i < 43; ++i)
        w[i] = 10 + i;
    setWeights(e, w);
    // The top-N setting is given a value other than K, so that the checks after the run can tell
    // whether the emphasis put it back.
    e.UpDown2->setValue(7);

    // A left press runs it; the click that follows the release only clears the flag.
    const QPoint at = pointIn(e.Command17);
    pressAt(&e, at);
    const weights::Counts afterPress = shown(e);
    EXPECT_EQ(afterPress[42], 54) << "K = 3: two steps, the top weight gains 1 in each";
    EXPECT_EQ(afterPress[0], 10);
    EXPECT_EQ(env.app.st.bytMouseDown, 1) << "the press still goes on";
    releaseAt(&e, at);
    EXPECT_EQ(shown(e), afterPress);
    EXPECT_EQ(env.app.st.bytMouseDown, 0);
    // The top-N setting is back where it was, and the last ranking stays marked.
    EXPECT_EQ(e.UpDown2->value(), 7);
    EXPECT_EQ(e.Label2->caption(), QStringLiteral("7"));
    EXPECT_EQ(env.app.st.bytEstJoui, 7);
    EXPECT_EQ(markedCount(e), 3);

    // A right press runs it as well, and leaves no flag behind.
    pressAt(&e, at, Qt::RightButton);
    releaseAt(&e, at, Qt::RightButton);
    EXPECT_EQ(shown(e)[42], 56);
    EXPECT_EQ(env.app.st.bytMouseDown, 0);

    // From the keyboard the click runs it.
    e.Command17->click();
    // 58 is one run more than 56. Had the right press left its flag set, this click would have
    // been taken for the end of that press and the weight would have stayed at 56.
    EXPECT_EQ(shown(e)[42], 58);
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(e.isEnabled());

    // Released while the emphasis had the window disabled: the Click never comes,
    // and the flag goes with the press.
    bool held = true;
    // The hook runs while the emphasis pumps events. It lets go of the button the first time it
    // finds the window disabled, and `held` keeps it from doing so again in later pumps.
    env.fx.pump.onPump = [&] {
        if (held && !e.isEnabled()) {
            held = false;
            releaseAt(&e, at);
        }
    };
    pressAt(&e, at);
    env.fx.pump.onPump = nullptr;
    // Without this check the case would prove nothing if the window had never been disabled during
    // a pump, because the release would then never have been sent.
    EXPECT_FALSE(held);
    EXPECT_EQ(shown(e)[42], 60);
    EXPECT_EQ(env.app.st.bytMouseDown, 0);
    clickAt(&e, at);
    EXPECT_EQ(shown(e)[42], 62) << "the next click runs it again";
    EXPECT_EQ(env.app.st.bytMouseDown, 0);

    // A full number box refuses it.
    env.box() = QStringList(25001, QStringLiteral("01"));
    e.Command17->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("確率のリストが限界値近くになりました。"));
    EXPECT_EQ(shown(e)[42], 62);
}

// ---- applying ---------------------------------------------------------------------------

TEST(ProbabilityScreen, ApplyBuildsTheNumberBoxWithinItsLimit)
{
    WeightsEnv env;
    frmEst& e = env.openEst(realDraws(100));
    auto w = filled(1);
    w[0] = 3;
    setWeights(e, w);
    e.Command4->click();
    // The box holds each number as often as its weight, in rising order. Weights of 3, 1, 1 give
    // 01 three times, then 02 and 03.
    EXPECT_EQ(env.box(), weights::numberBox(w));
    EXPECT_EQ(env.box().mid(0, 5), (QStringList{"01", "01", "01", "02", "03"}));
    // After applying nothing is pending: Command4 goes off and the change labels are emptied, so
    // later changes are counted from the weights just applied.
    EXPECT_FALSE(e.Command4->enabled());
    EXPECT_EQ(e.lblE[0]->caption(), QString());
    EXPECT_EQ(env.app.st.bytKakurituSettei, 1);

    // Exactly 25000 goes in; one more is refused and the box stays.
    w = filled(1);
    for (int i = 0; i < 8; ++i)
        w[i] = 3000;
    // The sum meets the limit exactly: 8 x 3000 = 24000, plus 966 is 24966, and the other 34
    // weights of 1 make 25000. Raising one of them to 2 gives 25001, which is refused.
    w[8] = 966;
    setWeights(e, w);
    ASSERT_EQ(weights::weightSum(shown(e)), 25000);
    e.Command4->click();
    EXPECT_EQ(env.box().size(), 25000);
    e.Upd[9]->setValue(2);
    const QStringList before = env.box();
    e.Command4->click();
    EXPECT_EQ(env.fx.msg.last().text, kLimit);
    EXPECT_EQ(env.box(), before);

    // A box already above the limit refuses before the weights are looked at.
    setWeights(e, filled(1));
    // The weights add up to only 43 here, so the refusal can come from nothing but the size of the
    // box. Exactly one message is expected, and the box must not be rebuilt.
    env.box() = QStringList(25001, QStringLiteral("01"));
    env.fx.msg.clear();
    e.Command4->click();
    EXPECT_EQ(env.fx.msg.texts(), QStringList{kLimit});
    EXPECT_EQ(env.box().size(), 25001);
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(e.isEnabled());
}

// OK does the work of Command4 and then closes, but only when something is pending and the weights
// are allowed. With nothing pending it closes and leaves the box alone. With a weight that is too
// high it gives a message and stays open, so that the user can correct it.
TEST(ProbabilityScreen, OkAppliesPendingChangesAndMarksTheBoxAsChanged)
{
    WeightsEnv env;
    env.box() = QStringList{QStringLiteral("05")};
    frmEst& e = env.openEst({});
    // The tool tip tells what the button does now: it applies, no 適用 needed first.
    EXPECT_EQ(e.Command1->toolTip(), QStringLiteral("変更を反映して閉じます"));
    e.Upd[1]->setValue(4);
    e.Command1->click();
    EXPECT_FALSE(e.isLoaded());
    // The single 05 from before is replaced, not added to: 42 weights of 1 and one of 4 make 46
    // entries.
    EXPECT_EQ(env.box().size(), 46);
    EXPECT_EQ(env.box().count(QStringLiteral("02")), 4);
    // The weekday switch and the search narrowing ask before they drop these weights.
    EXPECT_EQ(env.app.st.bytKakurituSettei, 1);

    // Nothing pending: the box stays as it is.
    env.app.st.bytKakurituSettei = 0;
    env.box() = QStringList{QStringLiteral("05")};
    frmEst& again = env.openEst({});
    // Whether Command4 is enabled decides if OK applies anything. It is switched off by hand here,
    // and the box keeps its one entry where applying would have built 43.
    again.Command4->setEnabled(false);
    again.Command1->click();
    EXPECT_FALSE(again.isLoaded());
    EXPECT_EQ(env.box(), QStringList{QStringLiteral("05")});
    EXPECT_EQ(env.app.st.bytKakurituSettei, 0);

    // A weight above 3000 is refused and the screen stays.
    env.box() = QStringList(3001, QStringLiteral("01"));
    frmEst& big = env.openEst({});
    big.Command7->click(); // the weights the box holds: 01 stands 3001 times
    EXPECT_EQ(big.lblD[0]->caption(), QStringLiteral("3001"));
    big.Command1->click();
    EXPECT_TRUE(big.isLoaded());
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("数値の上限は3000までとしています。"));
    EXPECT_TRUE(big.isEnabled());
}

// Command7 reads the number box and not the edits on the screen. The weight of 7 was never
// applied, so it gives way to the 2 in the box, and the marks and change labels are cleared with
// it.
TEST(ProbabilityScreen, CurrentStateShowsWhatTheBoxHolds)
{
    WeightsEnv env;
    frmEst& e = env.openEst(realDraws(50));
    auto w = filled(2);
    w[10] = 9;
    setWeights(e, w);
    e.Command4->click();
    e.Command9->click();
    e.Upd[3]->setValue(7);
    e.Command7->click();
    EXPECT_EQ(shown(e), w);
    EXPECT_EQ(markedCount(e), 0);
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(e.lblE[i]->caption(), QString());
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("現在の設定状況を表示しました。"));

    // A number missing from the box shows 0.
    env.box().removeAll(QStringLiteral("43"));
    e.Command7->click();
    EXPECT_EQ(e.lblD[42]->caption(), QStringLiteral("0"));
}

// ---- weight files ------------------------------------------------------------------------

TEST(ProbabilityScreen, EasySaveAndOpenKeepTheWeightsByteForByte)
{
    WeightsEnv env;
    frmEst& e = env.openEst({});
    weights::Counts w{};
    for (int i = 0; i < 43; ++i)
        w[i] = (i * 71) % 3000 + 1;
    setWeights(e, w);
    e.Command3->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("「簡単保存」が完了しました。"));
    const QByteArray saved = env.bytes(QStringLiteral("Kkrt.dat"));
    EXPECT_EQ(saved, weights::encodeWeightFile(e.weightCaptions()).toLatin1());
    EXPECT_TRUE(saved.endsWith('#'));
    EXPECT_FALSE(saved.contains('\n'));

    // Other weights and a mark are put on the screen first, so that the checks after opening can
    // only pass through what the file brought. Opening also clears the marks and leaves the
    // weights pending until they are applied.
    setWeights(e, filled(1));
    e.lblD_Click(0);
    e.Command5->click();
    EXPECT_EQ(env.fx.msg.texts().mid(env.fx.msg.count() - 2),
              (QStringList{kMayHoldUnseen, QStringLiteral("「簡単ファイルを開く」作業が完了しました。")}));
    EXPECT_EQ(shown(e), w);
    EXPECT_FALSE(e.marked(0));
    EXPECT_TRUE(e.Command4->enabled());
    // Saving again right after opening must give the same bytes, which shows that nothing is lost
    // or reformatted on the way through the screen.
    e.Command3->click();
    EXPECT_EQ(env.bytes(QStringLiteral("Kkrt.dat")), saved);
}

TEST(ProbabilityScreen, EasyOpenRefusesAWrongFileAndStaysUsable)
{
    // Each of these files has the full 43 fields, as in 1 + 1 + 41 for the negative one, so only
    // the odd value can be the reason for the refusal.
    QByteArray fifth = QByteArray("2#2#2#2#3500#") + QByteArray("2#").repeated(38);
    QByteArray letter = QByteArray("2#2#12a#") + QByteArray("2#").repeated(40);
    QByteArray negative = QByteArray("2#-1#") + QByteArray("2#").repeated(41);
    struct Case {
        const char* name;
        QByteArray content;
        bool exists;
        QString message;
        int taken; // weights 2 taken before the stop
    };
    // Fields are read in order and put on the screen as they come, so `taken` is the number of
    // good fields before the stop. A number outside the range and text that is no number give
    // different messages. With 42 fields all of them are taken before the missing one ends the
    // read.
    const Case cases[] = {
        {"missing", {}, false, QStringLiteral("ファイルが見つかりませんでした。"), 0},
        {"empty", {}, true, QStringLiteral("ファイルサイズが違います。"), 0},
        {"no #", "123", true, QStringLiteral("「簡単ファイルを開く」際にエラーしました。"), 0},
        {"42 fields", QByteArray("2#").repeated(42), true, QStringLiteral("「簡単ファイルを開く」際にエラーしました。"), 42},
        {"fifth 3500", fifth, true, QStringLiteral("ファイルが正しくありません。"), 4},
        {"third 12a", letter, true, QStringLiteral("「簡単ファイルを開く」際にエラーしました。"), 2},
        {"second -1", negative, true, QStringLiteral("ファイルが正しくありません。"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeightsEnv env;
        if (c.exists)
            env.write(QStringLiteral("Kkrt.dat"), c.content);
        frmEst& e = env.openEst({});
        setWeights(e, filled(1));
        e.Command5->click();
        EXPECT_EQ(env.fx.msg.last().text, c.message);
        EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
        // Fields before the stop are taken; the field that stopped the read and
        // those after it keep their weights, captions and spinners alike.
        for (int i = 0; i < 43; ++i) {
            const int expect = i < c.taken ? 2 : 1;
            EXPECT_EQ(e.lblD[i]->caption(), QString::number(expect)) << i;
            EXPECT_EQ(e.Upd[i]->value(), expect) << i;
        }
        EXPECT_EQ(env.app.st.bytErr, 0);
        EXPECT_EQ(env.app.st.bytBusy, 0);
        EXPECT_TRUE(e.isEnabled());
        e.Command4->click();
        // Applying afterwards proves that spinners and captions agree. Each field taken counts 2
        // and each other one 1, so 4 taken fields give 43 + 4 = 47 entries.
        EXPECT_EQ(env.box().size(), 43 + c.taken);
    }
}

TEST(ProbabilityScreen, ChosenWeightFilesThroughTheFileDialog)
{
    WeightsEnv env;
    frmEst& e = env.openEst({});
    weights::Counts w{};
    for (int i = 0; i < 43; ++i)
        w[i] = 3000 - i * 50;
    // The weights fall from 3000 to 900, so the highest weight allowed also has to survive the
    // file.
    setWeights(e, w);
    const QString file = env.path(QStringLiteral("私の設定.hkz"));
    env.fx.dialogs.pushSaveFile(file);
    e.Command21->click();
    EXPECT_EQ(env.fx.msg.count(), 0);
    ASSERT_EQ(env.fx.dialogs.calls().size(), 1);
    EXPECT_EQ(env.fx.dialogs.calls()[0].kind, DialogRecord::Save);
    EXPECT_EQ(env.fx.dialogs.calls()[0].defaultOrFilter, QStringLiteral("HKZファイル(*.hkz)|*.hkz;*.hkz"));
    const QByteArray saved = env.bytes(QStringLiteral("私の設定.hkz"));
    EXPECT_EQ(saved, weights::encodeWeightFile(e.weightCaptions()).toLatin1());

    setWeights(e, filled(1));
    // Applying first switches Command4 off, so finding it enabled after the file was opened shows
    // that the opening did it.
    e.Command4->click();
    env.fx.dialogs.pushOpenFile(file);
    e.Command20->click();
    EXPECT_EQ(env.fx.dialogs.calls().last().defaultOrFilter, QStringLiteral("HKZファイル(*.hkz)|*.hkz"));
    EXPECT_EQ(env.fx.msg.texts(), (QStringList{kMayHoldUnseen, QStringLiteral("ファイルを開く作業が完了しました。")}));
    EXPECT_EQ(shown(e), w);
    EXPECT_TRUE(e.Command4->enabled()) << "an opened file reaches the box when applied";
    EXPECT_EQ(e.lblE[1]->caption(), QString());

    // Wrong extensions and cancelled dialogs.
    env.fx.msg.clear();
    // The content is a valid file and only the extension is in capitals. The refusal shows that
    // the extension is compared with regard to case.
    env.write(QStringLiteral("x.HKZ"), saved);
    env.fx.dialogs.pushOpenFile(env.path(QStringLiteral("x.HKZ")));
    e.Command20->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("ファイルの拡張子が「.hkz」ではありません。"));
    env.fx.dialogs.pushSaveFile(env.path(QStringLiteral("abc")));
    e.Command21->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("拡張子が「.hkz」ではありません"));
    EXPECT_EQ(env.bytes(QStringLiteral("abc")), QByteArray("<missing>"));
    env.fx.msg.clear();
    // No answer is queued for the dialog, which counts as a cancel. Saving then says nothing at
    // all.
    e.Command21->click(); // cancelled
    EXPECT_EQ(env.fx.msg.count(), 0);
    e.Command20->click(); // cancelled: only the notice before the dialog
    EXPECT_EQ(env.fx.msg.texts(), QStringList{kMayHoldUnseen});
    // A file that is not ours: refused before any weight changes.
    env.fx.msg.clear();
    // The fields are taken one by one here as well. The 5 has already reached the first weight
    // when the x stops the read, and the second weight keeps its 2950.
    env.write(QStringLiteral("bad.hkz"), "5#x#");
    const weights::Counts before = shown(e);
    env.fx.dialogs.pushOpenFile(env.path(QStringLiteral("bad.hkz")));
    e.Command20->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("ファイルを開く作業に失敗しました。"));
    EXPECT_EQ(e.weight(1), before[1]);
    EXPECT_EQ(e.weight(0), 5);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

// A weight of 0 can't be reached by normal editing but does appear when the box lacks a number, so
// both kinds of file have to carry it. The upper end is 3000: at 3001 both save commands refuse
// before anything is written.
TEST(ProbabilityScreen, WhatTheCurrentStateShowsIsSavedAndOpenedAgainOrRefused)
{
    // The box after a search narrowing: 43 is missing (0) and, in the second case,
    // 01 stands more often than a weight file can hold.
    struct Case {
        const char* name;
        int ones;          // how often 01 stands in the box
        bool refused;
    };
    const Case cases[] = {{"43 missing", 5, false}, {"01 at 3000", 3000, false}, {"01 at 3001", 3001, true}};
    const QString refusal = QStringLiteral("数値の上限は3000までとしています。3000を超える数値があるため保存出来ません。");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeightsEnv env;
        // Both files exist beforehand with known content, so a refused save that had emptied or
        // replaced one of them would be seen.
        env.write(QStringLiteral("Kkrt.dat"), "old");
        env.write(QStringLiteral("mine.hkz"), "old");
        QStringList box(c.ones, QStringLiteral("01"));
        for (int n = 2; n <= 42; ++n)
            box << weights::numberText(n);
        env.box() = box;
        frmEst& e = env.openEst({});
        clickOn(e.Command7);
        const weights::Counts current = shown(e);
        ASSERT_EQ(current[42], 0);
        ASSERT_EQ(current[0], c.ones);

        env.fx.msg.clear();
        clickOn(e.Command3);
        env.fx.dialogs.pushSaveFile(env.path(QStringLiteral("mine.hkz")));
        clickOn(e.Command21);
        if (c.refused) {
            // Two equal refusals are expected, one from each save command.
            EXPECT_EQ(env.fx.msg.texts(), (QStringList{refusal, refusal}));
            EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
            EXPECT_EQ(env.bytes(QStringLiteral("Kkrt.dat")), QByteArray("old"));
            EXPECT_EQ(env.bytes(QStringLiteral("mine.hkz")), QByteArray("old"));
            EXPECT_TRUE(env.fx.dialogs.calls().isEmpty()) << "refused before a file is chosen";
            EXPECT_EQ(env.app.st.bytBusy, 0);
            EXPECT_TRUE(e.isEnabled());
            continue;
        }
        EXPECT_EQ(env.fx.msg.texts(), QStringList{QStringLiteral("「簡単保存」が完了しました。")});

        // Weights of 7 occur nowhere in the saved state, so a file that was not really read could
        // not pass the comparison. The same is done before the second file.
        setWeights(e, filled(7));
        env.fx.msg.clear();
        clickOn(e.Command5);
        EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("「簡単ファイルを開く」作業が完了しました。"));
        EXPECT_EQ(shown(e), current);

        setWeights(e, filled(7));
        env.fx.msg.clear();
        env.fx.dialogs.pushOpenFile(env.path(QStringLiteral("mine.hkz")));
        clickOn(e.Command20);
        EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("ファイルを開く作業が完了しました。"));
        EXPECT_EQ(shown(e), current);
    }
}

// ---- the memo ------------------------------------------------------------------------------

TEST(ProbabilityScreen, MarksGoToAndComeFromTheMemo)
{
    WeightsEnv env;
    frmEst& e = env.openEst({});
    e.Command23->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("色選択が見つかりませんでした。"));
    // With no mark to send, the command stops before it brings up the memo.
    EXPECT_FALSE(env.memo.isLoaded());

    e.lblD_Click(2);
    e.lblD_Click(6);
    env.memo.load();
    env.memo.marks[4] = true;
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Cancel}) {
        env.fx.msg.pushAnswer(a);
        e.Command23->click();
        EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("メモに色選択がありますが、そのまま上書きしますか？"));
        EXPECT_TRUE(env.memo.marks[4]);
    }
    // Yes replaces the memo's marks and doesn't merge them: 4 is gone and only 2 and 6 are left.
    // No and Cancel both leave the memo as it was.
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    e.Command23->click();
    MemoMarkSet want{};
    want[2] = want[6] = true;
    EXPECT_EQ(env.memo.marks, want);

    // Back from the memo: the memo's marks replace the orange ones.
    env.memo.marks = {};
    env.memo.marks[40] = true;
    // The question comes up because 2 and 6 are still marked here. After Yes only 40 is left, so
    // this direction replaces the marks too.
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    e.Command24->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("橙色選択がありますが、そのまま上書きしますか？"));
    EXPECT_EQ(markedCount(e), 1);
    EXPECT_TRUE(e.marked(40));

    // A closed memo is opened first; its marks as it loaded them are taken.
    env.memo.unload();
    // The marks are cleared first, so there is nothing to overwrite and no question may appear.
    // The single mark found afterwards can only have come from the memo.
    e.Command11->click();
    env.fx.msg.clear();
    e.Command24->click();
    EXPECT_TRUE(env.memo.isLoaded());
    EXPECT_EQ(env.fx.msg.count(), 0);
    EXPECT_EQ(markedCount(e), 1);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

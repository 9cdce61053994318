// The count screen's weekday switch and its narrowing to marked statistics, in the
// window on the real history: their questions, messages, stops and what they leave
// in the table, the statistics and the number box.
#include "panelwindow.h"
#include "wizard/count/kosupanel_pool.h"

using namespace hk;
using namespace hk::test;

namespace {

constexpr Color kMark = 0xC0E0FF;

// Presses the wait dialog's button as the user would: only while it can be pressed.
void pressWaitButton(App& app)
{
    // The pointer is tested first because there may be no dialog at all. With a hidden or disabled
    // button the call does nothing, which the last test in this file relies on.
    if (app.fWait && app.fWait->isLoaded() && app.fWait->Command1->isEnabled() && app.fWait->Command1->isVisible())
        app.fWait->Command1_Click();
}

} // namespace

TEST_F(PanelWindowTest, MondayThenBothWeekdays)
{
    open();
    k->Command6_Click();
    ASSERT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("月データを取得しました。")});
    EXPECT_EQ(k->Label31->caption(), QStringLiteral("月データ"));
    EXPECT_EQ(app.st.bytYoubi, 1);
    EXPECT_EQ(app.st.bytBusy, 0);
    EXPECT_TRUE(k->isVisible());
    const KosuTable t = table();
    // Without a lower bound the loop below would pass on an empty table.
    ASSERT_GT(t.rows(), 700);
    for (int i = 0; i < t.rows(); ++i) {
        ASSERT_EQ(t.cols[KcYoubi][i], QStringLiteral("月"));
        ASSERT_FALSE(t.cols[KcGetsurei][i].endsWith(u' ')) << i; // one-digit moon ages without a blank
    }
    EXPECT_EQ(k->Label30->caption(), QStringLiteral("データ数：") + QString::number(t.rows()));
    // The box has to be weighted from the Monday rows alone; one left over from all 2,037 draws
    // would have other copy counts.
    EXPECT_EQ(box(), demePool(t.cols[KcDeme]).box);
    int total = 0;
    for (int i = 0; i < 43; ++i)
        total += k->lblB[i]->caption().toInt();
    // A draw adds six different numbers to the statistics, so the 43 counts must sum to six times
    // the rows. A count left from the previous set breaks the sum.
    EXPECT_EQ(total, 6 * t.rows());

    fakes.msg.clear();
    k->Command7_Click(); // "月データ" shown: no current-set question
    ASSERT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("月木データを取得しました。")});
    EXPECT_EQ(rows(), 2037);
    EXPECT_EQ(k->Label31->caption(), QStringLiteral("月木データ"));
    EXPECT_EQ(app.st.bytYoubi, 0);
    EXPECT_EQ(box(), demePool(k->List1->items()).box);
}

TEST_F(PanelWindowTest, CurrentSetAndNarrowingQuestions)
{
    open();
    // Asking for the set already shown raises a question, and answering No must still release the
    // busy flag.
    fakes.msg.pushAnswer(MsgAnswer::No);
    k->Command7_Click();
    ASSERT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("現在、月木データですがよろしいですか？")});
    EXPECT_EQ(app.st.bytBusy, 0);

    // "木データ(&O)" on both weekdays asks no current-set question.
    app.st.bytShiborikomiZumi = 1;
    fakes.msg.clear();
    fakes.msg.pushAnswer(MsgAnswer::Cancel);
    k->Command5_Click();
    ASSERT_EQ(fakes.msg.texts(),
              QStringList{QStringLiteral("検索絞り込みが行われています、絞り込み前の状態に戻りますがよろしいですか？")});
    // Cancel must leave the rows as they were and the narrowing flag set, since the table has not
    // been brought back.
    EXPECT_EQ(rows(), 2037);
    EXPECT_EQ(app.st.bytShiborikomiZumi, 1);
}

TEST_F(PanelWindowTest, ThursdayWeightsQuestionComesBeforeAnythingChanges)
{
    open();
    // This box can't come from demePool, which gives every number at least one copy and so at
    // least 43 entries. Any rebuild before the answer would therefore show in the comparison
    // below.
    const QStringList weighted{QStringLiteral("07"), QStringLiteral("07"), QStringLiteral("13")};
    main->List1 = weighted;
    app.st.bytKakurituSettei = 1;
    const QString question = QStringLiteral("確率の変更があります、このコマンドを行うと確率条件が消されますがよろしいですか？");

    fakes.msg.pushAnswer(MsgAnswer::No);
    k->Command5_Click();
    EXPECT_EQ(fakes.msg.texts(), QStringList{question});
    EXPECT_EQ(main->List1, weighted);
    EXPECT_EQ(rows(), 2037);
    EXPECT_EQ(k->Label31->caption(), QStringLiteral("月木データ"));
    EXPECT_EQ(app.st.bytKakurituSettei, 1);
    EXPECT_EQ(app.st.bytBusy, 0);

    fakes.msg.clear();
    fakes.msg.pushAnswer(MsgAnswer::Yes);
    k->Command5_Click();
    // The order of the texts matters: the question comes first and the success message only after
    // the filter has run.
    EXPECT_EQ(fakes.msg.texts(), (QStringList{question, QStringLiteral("木データを取得しました。")}));
    EXPECT_EQ(k->Label31->caption(), QStringLiteral("木データ"));
    // The custom weights are gone once the box is rebuilt from the Thursday rows, so their flag
    // has to be cleared too.
    EXPECT_EQ(app.st.bytKakurituSettei, 0);
    EXPECT_EQ(app.st.bytYoubi, 2);
    for (int i = 0; i < rows(); ++i)
        ASSERT_EQ(k->List6->list(i), QStringLiteral("木"));
    EXPECT_EQ(box(), demePool(k->List1->items()).box);

    // Monday replaces the weights without asking.
    app.st.bytKakurituSettei = 1;
    fakes.msg.clear();
    k->Command6_Click();
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("月データを取得しました。")});
}

TEST_F(PanelWindowTest, FailedRefillTakesTheFailurePathWithoutSuccess)
{
    open();
    // Text that holds no draw makes the refill itself fail, after the question has been answered
    // with Yes.
    app.st.strSelData = QStringLiteral("not a draw\r\n");
    fakes.msg.pushAnswer(MsgAnswer::Yes); // the current-set question
    k->Command7_Click();
    // The texts are searched rather than compared as a whole, so other messages on the failure
    // path do not matter.
    const QStringList texts = fakes.msg.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("データを取得中にエラーしました、「総数決定画面」に戻ります。")));
    EXPECT_FALSE(texts.contains(QStringLiteral("月木データを取得しました。")));
    EXPECT_EQ(app.st.bytYoubi, 0);
    EXPECT_FALSE(k->isLoaded()); // back to the previous wizard screen
    // Both error flags and the busy flag must be back at 0 once the failure has been handled.
    EXPECT_EQ(app.st.bytErr, 0);
    EXPECT_EQ(app.st.bytDataGetErr, 0);
    EXPECT_EQ(app.st.bytBusy, 0);
}

TEST_F(PanelWindowTest, EndButtonDuringTheMondayFilterEndsTheProgramSilently)
{
    open();
    // The dialog closes after the both-weekday step and opens again for the Monday
    // filter: the button is pressed there.
    bool closedOnce = false, pressed = false;
    // The hook runs on each pump of the long loops. It first has to see the dialog closed, then
    // presses once when the dialog is back while the caption still names both weekdays.
    fakes.pump.onPump = [&] {
        const bool shown = app.fWait && app.fWait->isLoaded();
        if (!shown)
            closedOnce = true;
        else if (closedOnce && !pressed && k->Label31->caption() == QStringLiteral("月木データ")) {
            // In this phase the button ends the program instead of cancelling the step.
            EXPECT_EQ(app.fWait->Command1->caption(), QStringLiteral("終了(&A)"));
            pressed = true;
            pressWaitButton(app);
        }
    };
    k->Command6_Click();
    // The hook holds references to locals of this test, so it must be removed before they go out
    // of scope.
    fakes.pump.onPump = nullptr;
    EXPECT_TRUE(pressed);
    EXPECT_EQ(endCalls, 1);
    EXPECT_EQ(app.st.bytEndErr, 1);
    EXPECT_TRUE(fakes.msg.texts().isEmpty());
}

TEST_F(PanelWindowTest, NarrowingToMarkedNumbers)
{
    open();
    const QString header43 = k->Label43->caption();
    // Label indexes start at 0, so index 6 is number 07 and index 12 is 13. One mark is set
    // through lblH and the other through lblB to show that both count.
    k->lblH_Click(6);  // 07
    k->lblB_Click(12); // 13
    k->Command8_Click();
    ASSERT_EQ(fakes.msg.texts(),
              QStringList{QStringLiteral("選択した出目を含む「出目の回数と平均」で絞り込みが完了しました。")});
    const KosuTable t = table();
    ASSERT_GT(t.rows(), 0);
    ASSERT_LT(t.rows(), 2037);
    for (int i = 0; i < t.rows(); ++i) {
        const QStringList nums = t.cols[KcDeme][i].split(u',');
        // Marks are joined by "or": a row stays if it holds either number.
        ASSERT_TRUE(nums.contains(QStringLiteral("07")) || nums.contains(QStringLiteral("13"))) << i;
    }
    EXPECT_EQ(k->Label73->caption(), QStringLiteral("＞"));
    EXPECT_EQ(k->Label42->caption(), QStringLiteral("選択した絞り込み条件"));
    EXPECT_EQ(k->Label30->caption(), QStringLiteral("データ数：") + QString::number(t.rows()));
    // Narrowing replaces the table's rows but must not rewrite this header label.
    EXPECT_EQ(k->Label43->caption(), header43);
    EXPECT_EQ(box(), demePool(t.cols[KcDeme]).box);
    for (int i = 0; i < 43; ++i)
        ASSERT_EQ(k->lblH[i]->backColor(), kWhite);
    // Each kept row holds 07, 13 or both, and a row with both is counted twice. Ten rows with two
    // such rows would give 12, so the sum can't fall below the row count.
    EXPECT_EQ(k->lblB[6]->caption().toInt() + k->lblB[12]->caption().toInt() >= t.rows(), true);
    EXPECT_TRUE(main->List2.isEmpty());
    EXPECT_EQ(app.st.bytBusy, 0);
    EXPECT_TRUE(k->isVisible());

    // A second narrowing works on the kept rows; the weekday switch brings all back.
    const int kept = t.rows();
    k->Option5[2]->setValue(true);
    k->lblH_Click(3); // 奇3偶3
    fakes.msg.clear();
    k->Command8_Click();
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("選択した「奇偶割合」で絞り込みが完了しました。")});
    // Fewer rows than after the first narrowing, which shows that the second one started from the
    // kept rows and not from the full history.
    ASSERT_LT(rows(), kept);
    for (int i = 0; i < rows(); ++i)
        ASSERT_EQ(k->List2->list(i), QStringLiteral("奇数3偶数3"));
    fakes.msg.clear();
    fakes.msg.pushAnswer(MsgAnswer::Yes);
    k->Command7_Click();
    EXPECT_EQ(rows(), 2037);
    // The trail text must go together with the narrowing it describes.
    EXPECT_TRUE(k->Label42->caption().isEmpty());
}

TEST_F(PanelWindowTest, NarrowingRefusalsLeaveTheTable)
{
    open();
    k->Command8_Click();
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("何も選択されていない、もしくはデータが見つかりません。")});
    EXPECT_EQ(rows(), 2037);
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(app.st.bytBusy, 0);

    // Every column is cut to its first row, so the columns stay equally long when written back.
    KosuTable one = table();
    for (auto& c : one.cols)
        c = c.mid(0, 1);
    writeKosuTable(*k, one);
    // Marking everything rules out the "nothing selected" refusal, so the message must come from
    // the single row. Messages from this setup are cleared before the real call.
    k->Command9_Click();
    fakes.msg.clear();
    k->Command8_Click();
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("絞り込むリストが1行もしくはそれ未満です。")});
    EXPECT_EQ(rows(), 1);
}

TEST_F(PanelWindowTest, CancelWhileMatchingChangesNothing)
{
    open();
    const QStringList before = k->List1->items();
    const QStringList boxBefore = box();
    k->lblH_Click(6);
    int pumps = 0;
    fakes.pump.onPump = [&] {
        // The hundredth pump falls within the 2,037 matching pumps, before any row is copied or
        // replaced.
        if (++pumps == 100)
            pressWaitButton(app);
    };
    k->Command8_Click();
    fakes.pump.onPump = nullptr;
    EXPECT_TRUE(fakes.msg.texts().isEmpty());
    EXPECT_EQ(k->List1->items(), before);
    EXPECT_EQ(box(), boxBefore);
    EXPECT_TRUE(k->Label42->caption().isEmpty());
    EXPECT_EQ(app.st.bytErr, 0);
    EXPECT_EQ(app.st.bytBusy, 0);
    EXPECT_TRUE(k->isVisible());
}

TEST_F(PanelWindowTest, CancelWhileReplacingKeepsThePartialTableWithItsTrail)
{
    open();
    k->Command9_Click(); // everything marked: every row kept
    int pumps = 0;
    fakes.pump.onPump = [&] {
        // 2,037 matching and 2,037 copying pumps, then the replacement.
        if (++pumps == 2 * 2037 + 500)
            pressWaitButton(app);
    };
    k->Command8_Click();
    fakes.pump.onPump = nullptr;
    EXPECT_TRUE(fakes.msg.texts().isEmpty());
    ASSERT_GT(rows(), 0);
    ASSERT_LT(rows(), 2037);
    // The suffix marks the trail as incomplete, and the count below must give the rows really
    // left, not the number that matched.
    EXPECT_EQ(k->Label42->caption(), QStringLiteral("選択した絞り込み条件(途中まで)"));
    EXPECT_EQ(k->Label30->caption(), QStringLiteral("データ数：") + QString::number(rows()));
    EXPECT_EQ(app.st.bytErr, 0);
    EXPECT_EQ(app.st.bytBusy, 0);
}

TEST_F(PanelWindowTest, OnceReplacedTheRebuildCannotBeCancelled)
{
    open();
    k->lblH_Click(6);
    int kept = -1;
    bool triedDuringRebuild = false;
    fakes.pump.onPump = [&] {
        // The trail is written once the rows are replaced: from then on the user
        // finds no cancel button to press.
        if (k->Label42->caption() == QStringLiteral("選択した絞り込み条件") && !triedDuringRebuild) {
            triedDuringRebuild = true;
            // The row count is taken at the first pump after the trail appears and compared at the
            // end, to show that the rebuild leaves the rows alone.
            kept = rows();
            pressWaitButton(app);
        }
    };
    k->Command8_Click();
    fakes.pump.onPump = nullptr;
    // Without this check the test could pass although the press was never tried.
    ASSERT_TRUE(triedDuringRebuild);
    EXPECT_EQ(fakes.msg.texts(),
              QStringList{QStringLiteral("選択した出目を含む「出目の回数と平均」で絞り込みが完了しました。")});
    // A box equal to a fresh pool of the kept rows shows that the rebuild ran to its end despite
    // the press.
    EXPECT_EQ(box(), demePool(k->List1->items()).box);
    EXPECT_EQ(rows(), kept);
    EXPECT_EQ(app.st.bytErr, 0);

    // The next statistics switch works (it used to end the program).
    k->Option5[1]->setValue(true);
    EXPECT_EQ(endCalls, 0);
    EXPECT_EQ(app.st.bytTokeiMode, 1);
}

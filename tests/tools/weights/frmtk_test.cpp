// The statistics screen against a stand-in details screen: counts from the details
// grid, edits of the marked counts, marks to the memo, and the raise with its limit,
// its undo and its mouse-press convention.

#include "weightsenv.h"

#include "support/pointer.h"
#include "tools/weights/weightrules.h"

#include "support/pointer.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace hk;
using namespace hk::test;

namespace {

// The captions hold the screen's counts: the edits and the raise read them from there. Writing a
// caption is therefore enough to set up a case without any draws.
void setCounts(frmTk& t, const weights::Counts& c)
{
    for (int i = 0; i < 43; ++i)
        t.lblB[i]->setCaption(QString::number(c[i]));
}

weights::Counts filled(int v)
{
    weights::Counts c{};
    c.fill(v);
    return c;
}

} // namespace

// A count must not be cut to a byte, where 300 would turn into 44. More than 40 of the 43 numbers
// have to be above 255 in these draws, so that such a loss could not go unnoticed.
TEST(StatisticsScreen, CountsTheDetailsRowsInFullIntegers)
{
    WeightsEnv env;
    const QStringList draws = realDraws();
    frmTk& t = env.openTk(draws);
    ASSERT_TRUE(t.isLoaded());
    const std::array<int, 43> plain = plainCounts(draws);
    int above255 = 0;
    for (int i = 0; i < 43; ++i) {
        EXPECT_EQ(t.count(i), plain[i]) << i;
        above255 += plain[i] > 255 ? 1 : 0;
        EXPECT_EQ(t.lblB[i]->backColor(), kWhite);
    }
    EXPECT_GT(above255, 40);
    const weights::Counts c = t.countsShown();
    // Every draw brings six numbers, so the counts together must be six times the number of draws.
    // This catches a row that was skipped or counted twice.
    EXPECT_EQ(std::accumulate(c.begin(), c.end(), 0), 6 * draws.size());
    EXPECT_FALSE(env.details.isEnabled());
    // With counts this high the raise refuses as it should.
    t.Command3->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("100以上の値のあるラベルがあります。"));
    // The refusal comes before anything is added, so the list of extras is still empty.
    EXPECT_TRUE(env.main->lst1Temp.isEmpty());

    t.Command1->click();
    EXPECT_FALSE(t.isLoaded());
    EXPECT_TRUE(env.details.isEnabled());
    EXPECT_EQ(env.app.st.bytBusy, 0);

    // A number absent from every shown draw shows 0.
    frmTk& few = env.openTk({QStringLiteral("01,02,03,04,05,06")});
    EXPECT_EQ(few.lblB[0]->caption(), QStringLiteral("1"));
    EXPECT_EQ(few.lblB[42]->caption(), QStringLiteral("0"));
}

// Values outside the range fall back to a default and are not moved to the nearest limit: 10
// passes become 3, a plus of 101 becomes 1, and a threshold of 501 becomes 1. The limits
// themselves, 100 and 500, are kept.
TEST(StatisticsScreen, SettingsAreHeldInTheirRanges)
{
    struct Case {
        int loop, plus, ijou;
        QString showLoop, showPlus, showIjou;
    };
    const Case cases[] = {
        {10, 10, 1, "3", "10", "1"},
        {0, 0, 0, "3", "1", "1"},
        {2, 100, 501, "2", "100", "1"},
        {1, 101, 500, "1", "1", "500"},
    };
    for (const Case& c : cases) {
        WeightsEnv env;
        env.app.st.bytTkLoop = uint8_t(c.loop);
        env.app.st.bytTkPlus = uint8_t(c.plus);
        env.app.st.intTkIjou = int16_t(c.ijou);
        frmTk& t = env.openTk({});
        EXPECT_EQ(t.Label1->caption(), c.showLoop);
        EXPECT_EQ(t.Text1->text(), c.showPlus);
        EXPECT_EQ(t.Label3->caption(), c.showIjou);
        // The number of passes is also corrected in the shared settings, so the setting and the
        // label agree.
        EXPECT_EQ(env.app.st.bytTkLoop, c.showLoop.toInt());
    }
}

TEST(StatisticsScreen, EditsOfTheMarkedCountsStayWithin1To100)
{
    struct Case {
        const char* name;
        int kind; // 0 plus, 1 minus, 2 set
        int count;
        QString value;
        QString after;
        QString message;
    };
    // The cases sit on both sides of each limit: 90 + 10 = 100 is allowed and 91 + 10 = 101 is
    // not, 11 - 10 = 1 is allowed and 10 - 10 = 0 is not. Setting a count copies the text as
    // typed, leading zeros included.
    const Case cases[] = {
        {"plus to exactly 100", 0, 90, "10", "100", ""},
        {"plus past 100", 0, 91, "10", "91", "プラスすると100以上の値になってしまうラベルがあります。"},
        {"minus to 0", 1, 10, "10", "10", "マイナスすると0以下の値になってしまうラベルがあります。"},
        {"minus to 1", 1, 11, "10", "1", ""},
        {"minus 9 from 10", 1, 10, "9", "1", ""},
        {"minus 10 from 9", 1, 9, "10", "9", "マイナスすると0以下の値になってしまうラベルがあります。"},
        {"set keeps the text", 2, 40, "007", "007", ""},
        {"empty box", 0, 40, "", "40", "テキストの値が0もしくは何も入力されていません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeightsEnv env;
        frmTk& t = env.openTk({});
        auto counts = filled(50);
        counts[3] = c.count;
        setCounts(t, counts);
        t.lblB_Click(3);
        t.lblA_Click(8); // a second marked number keeps its count when the edit is refused
        TextBox* box = c.kind == 0 ? t.Text1 : c.kind == 1 ? t.Text2 : t.Text3;
        CommandButton* cmd = c.kind == 0 ? t.Command4 : c.kind == 1 ? t.Command5 : t.Command9;
        // The box is emptied first so that the value arrives as a change, even if the box already
        // showed it. Messages are cleared only after the typing, so those checked below come from
        // the command.
        box->setText(QString());
        box->setText(c.value);
        env.fx.msg.clear();
        cmd->click();
        EXPECT_EQ(t.lblB[3]->caption(), c.after);
        EXPECT_EQ(env.fx.msg.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // 50 + 10 would be allowed for the second marked number, yet it stays 50. One count that
        // would leave the range stops the edit for all marked ones.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(t.count(8), 50);
        }
        EXPECT_EQ(t.count(0), 50) << "unmarked counts never change";
    }

    // 007 reads as 7: a plus of 1 gives 8.
    WeightsEnv env;
    frmTk& t = env.openTk({});
    setCounts(t, filled(50));
    t.lblB_Click(0);
    t.Text3->setText(QStringLiteral("007"));
    t.Command9->click();
    t.Text1->setText(QStringLiteral("1"));
    t.Command4->click();
    EXPECT_EQ(t.lblB[0]->caption(), QStringLiteral("8"));
}

// The three boxes follow the same rule. Refused text is dropped whole with a single message, and
// emptying the box makes no further one. A decimal point counts as a wrong character, and a
// trailing line break is removed before the check.
TEST(StatisticsScreen, ValueBoxesTakeOnlyWholeNumbersUpTo100)
{
    WeightsEnv env;
    frmTk& t = env.openTk({});
    struct Case {
        QString typed, stays, message;
    };
    const Case cases[] = {
        {"1.5", "", "数字以外及びマイナスの値は使用できません。"},
        {"-3", "", "数字以外及びマイナスの値は使用できません。"},
        {"0", "", "1～100までの数値のみ使用出来ます。"},
        {"101", "", "1～100までの数値のみ使用出来ます。"},
        {"12\r\n", "12", ""},
        {"100", "100", ""},
    };
    for (TextBox* box : {t.Text1, t.Text2, t.Text3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            box->setText(QString());
            env.fx.msg.clear();
            box->setText(c.typed);
            EXPECT_EQ(box->text(), c.stays);
            EXPECT_EQ(env.fx.msg.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        }
    }
}

TEST(StatisticsScreen, ThresholdMarksAndMarksToTheMemo)
{
    WeightsEnv env;
    frmTk& t = env.openTk({});
    auto counts = filled(10);
    counts[2] = 30;
    counts[6] = 31;
    setCounts(t, counts);
    // This count of 10 is marked by hand and lies below the threshold. It must lose its mark,
    // because the command sets the marks anew and doesn't add to them. The threshold includes its
    // own value, so 30 is marked as well as 31.
    t.lblB_Click(0);
    t.UpDown2->setValue(30);
    t.Command12->click();
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(t.marked(i), i == 2 || i == 6) << i;
    t.UpDown2->setValue(500);
    t.Command12->click();
    for (int i = 0; i < 43; ++i)
        EXPECT_FALSE(t.marked(i));

    t.Command13->click();
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("色選択が見つかりませんでした。"));
    t.lblA_Click(2);
    t.lblA_Click(6);
    env.memo.marks[4] = true;
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Cancel}) {
        env.fx.msg.pushAnswer(a);
        t.Command13->click();
        EXPECT_TRUE(env.memo.marks[4]);
        EXPECT_TRUE(env.memo.isLoaded()) << "the memo was brought up";
    }
    // Yes replaces the memo's marks, so 4 goes and only 2 and 6 remain. No and Cancel bring the
    // memo up but leave its marks alone.
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    t.Command13->click();
    MemoMarkSet want{};
    want[2] = want[6] = true;
    EXPECT_EQ(env.memo.marks, want);

    // Reset: marks cleared, counts taken again, then the notice.
    t.lblB[0]->setCaption(QStringLiteral("99"));
    t.Command8->click();
    // The screen was opened without draws, so a fresh count gives 0. Both the 99 and the 10 from
    // before are gone.
    EXPECT_EQ(t.count(0), 0);
    EXPECT_FALSE(t.marked(2));
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("デフォルトに戻しました。"));
}

TEST(StatisticsScreen, RaiseAppendsTheLoweredCountsForEachPass)
{
    WeightsEnv env;
    env.app.st.bytTkLoop = 2;
    frmTk& t = env.openTk({});
    // The raise first lowers all counts by the same amount until the smallest is 1. With 4 as the
    // smallest that amount is 3, so 12, 5, 4 and 30 become 9, 2, 1 and 27.
    auto counts = filled(30);
    counts[0] = 12;
    counts[1] = 5;
    counts[2] = 4;
    setCounts(t, counts);
    QStringList& extras = env.main->lst1Temp;
    extras = {QStringLiteral("43")}; // an earlier raise's extras stay

    t.Command3->click();

    EXPECT_EQ(t.lblB[0]->caption(), QStringLiteral("9"));
    EXPECT_EQ(t.lblB[1]->caption(), QStringLiteral("2"));
    EXPECT_EQ(t.lblB[2]->caption(), QStringLiteral("1"));
    // Each pass appends every number as often as its lowered count: 9 in each of two passes makes
    // 18.
    EXPECT_EQ(extras.count(QStringLiteral("01")), 18);
    EXPECT_EQ(extras.count(QStringLiteral("02")), 4);
    EXPECT_EQ(extras.count(QStringLiteral("03")), 2);
    // One pass adds 9 + 2 + 1 + 40 x 27 = 1092 entries. Two passes and the 43 that was there
    // before make 2185.
    EXPECT_EQ(extras.size(), 1 + 2 * (9 + 2 + 1 + 40 * 27));
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("「この統計で確率アップ」コマンドが完了しました。"));
    // Shape2 is the progress bar inside Shape1, so equal widths mean that it is full.
    EXPECT_EQ(t.Shape2->width(), t.Shape1->width());
    EXPECT_EQ(env.app.st.bytTkUp, 1);
    EXPECT_EQ(env.app.st.bytKakurituSettei, 1);
    EXPECT_TRUE(t.Command10->enabled());
    EXPECT_TRUE(t.Command8->enabled());
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(env.box().isEmpty()) << "the raise never touches the number box itself";

    // Undo: the extras go, the counts stay lowered.
    t.Command10->click();
    // The undo empties the whole list, including the 43 that was there before this raise. It does
    // not go back to the earlier state.
    EXPECT_TRUE(extras.isEmpty());
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("「確率アップの取り消し」を行いました。"));
    EXPECT_FALSE(t.Command10->enabled());
    EXPECT_EQ(env.app.st.bytTkUp, 0);
    EXPECT_EQ(t.Shape2->width(), 0);
    EXPECT_EQ(t.lblB[0]->caption(), QStringLiteral("9"));

    // Reopening offers the undo exactly when a raise is in force.
    t.Command1->click();
    EXPECT_FALSE(env.openTk({}).Command10->enabled());
}

// The limit is compared with the size before a pass is appended. 3000 entries still let the pass
// through and end at 3043, while 3001 refuse it and stay unchanged. The counts of 2 are lowered to
// 1 each, so a pass adds 43.
TEST(StatisticsScreen, RaiseStopsAtTheExtraListLimit)
{
    struct Case {
        int before;
        bool completes;
    };
    for (const Case c : {Case{3000, true}, Case{3001, false}}) {
        SCOPED_TRACE(c.before);
        WeightsEnv env;
        env.app.st.bytTkLoop = 1;
        frmTk& t = env.openTk({});
        setCounts(t, filled(2));
        env.main->lst1Temp = QStringList(c.before, QStringLiteral("01"));
        t.Command3->click();
        if (c.completes) {
            EXPECT_EQ(env.main->lst1Temp.size(), c.before + 43);
            EXPECT_EQ(env.app.st.bytTkUp, 1);
        } else {
            EXPECT_EQ(env.main->lst1Temp.size(), c.before);
            EXPECT_EQ(env.fx.msg.texts(),
                      QStringList{QStringLiteral("リストの限界値に近くなりました、これ以上はデータを追加できません。")});
            // The bar is filled on the refused run as well, so a full bar alone doesn't mean that
            // a raise is in force. bytTkUp and Command10 tell that.
            EXPECT_EQ(t.Shape2->width(), t.Shape1->width());
            EXPECT_EQ(env.app.st.bytTkUp, 0);
            EXPECT_FALSE(t.Command10->enabled());
        }
        EXPECT_EQ(env.app.st.bytBusy, 0);
        EXPECT_TRUE(t.Command12->enabled());
    }
}

// The user closes the window (its close box) while the second pass runs: the pass
// ends at the step where the close is seen and appends nothing, whichever of its
// steps the close came at; the first pass's extras stay and nothing reports a
// completed raise.
TEST(StatisticsScreen, AClosePartWayThroughAPassIsSeenAtOnceAndAppendsNothingMore)
{
    // Pass 2 finds its counts already lowered: one lowering step, then 43 numbers.
    for (int at : {1, 2, 30, 44}) {
        SCOPED_TRACE(at);
        WeightsEnv env;
        env.app.st.bytTkLoop = 3;
        frmTk& t = env.openTk({});
        auto counts = filled(20);
        counts[4] = 6;
        setCounts(t, counts);
        QStringList& extras = env.main->lst1Temp;
        // With 6 as the smallest, the counts drop by 5. The 6 becomes 1 and the other 42 become
        // 15, so the first pass leaves 631 entries.
        const qsizetype onePass = 1 + 42 * 15;
        int pumpsInPass2 = -1, pumpsAfterClose = 0;
        qsizetype atClose = -1;
        int fillAtClose = -1;
        // The hook counts the steps of the second pass by its event pumps and closes the window at
        // step `at`. After that it only counts the pumps that still come, of which there must be
        // none.
        env.fx.pump.onPump = [&] {
            if (atClose >= 0) {
                ++pumpsAfterClose;
                return;
            }
            // The first pump that finds the full first pass in the list is step 1 of the second,
            // since the counter is set to 0 here and raised just below. The lowering step is 1 and
            // the numbers are 2 to 44.
            if (pumpsInPass2 < 0 && extras.size() == onePass)
                pumpsInPass2 = 0;
            if (pumpsInPass2 >= 0 && ++pumpsInPass2 == at) {
                atClose = extras.size();
                fillAtClose = t.Shape2->width();
                t.close(); // the close box
            }
        };
        clickOn(t.Command3);
        env.fx.pump.onPump = nullptr;
        // If the close had never happened, the checks below would be looking at a normal run, so
        // that has to be ruled out first.
        ASSERT_GE(atClose, 0) << "the second pass never reached that step";
        EXPECT_FALSE(t.isLoaded());
        EXPECT_EQ(extras.size(), onePass) << "the pass in progress appended after the close";
        EXPECT_EQ(pumpsAfterClose, 0) << "the raise went on stepping after the close";
        EXPECT_EQ(t.Shape2->width(), fillAtClose);
        EXPECT_TRUE(env.fx.msg.texts().isEmpty());
        // The first pass's extras are in the list, yet the raise is not marked as in force,
        // because only a completed one sets this flag.
        EXPECT_EQ(env.app.st.bytTkUp, 0);
        EXPECT_EQ(env.app.st.bytBusy, 0);
        EXPECT_TRUE(env.details.isEnabled());
    }
}

// The raise works on the press like the emphasis on the probability screen, and the flag keeps the
// click that follows from running it again. Counts of 3 are lowered to 1, so each run adds 43
// entries and the list size counts the runs.
TEST(StatisticsScreen, RaiseRunsOncePerPress)
{
    WeightsEnv env;
    env.app.st.bytTkLoop = 1;
    frmTk& t = env.openTk({});
    setCounts(t, filled(3));
    const QPoint at = pointIn(t.Command3);

    // A right press runs it and leaves no flag to swallow another click.
    pressAt(&t, at, Qt::RightButton);
    releaseAt(&t, at, Qt::RightButton);
    EXPECT_EQ(env.main->lst1Temp.size(), 43);
    EXPECT_EQ(env.app.st.bytMouseDown, 0);
    // The first run lowered the counts, so list and counts are set back to give the left press the
    // same start.
    env.main->lst1Temp.clear();
    setCounts(t, filled(3));

    pressAt(&t, at);
    EXPECT_EQ(env.main->lst1Temp.size(), 43);
    EXPECT_EQ(env.app.st.bytMouseDown, 1) << "the press still goes on";
    releaseAt(&t, at);
    EXPECT_EQ(env.main->lst1Temp.size(), 43) << "the click only clears the flag";
    EXPECT_EQ(env.app.st.bytMouseDown, 0);

    // Released while the raise's closing box was up: the Click never comes, and the
    // flag goes with the press.
    setCounts(t, filled(3));
    env.fx.msg.clear();
    // The hook lets go of the button while the message box is showing, that is, before the press
    // has been dealt with to its end.
    env.fx.msg.onShow = [&](const MsgRecord&) { releaseAt(&t, at); };
    pressAt(&t, at);
    env.fx.msg.onShow = nullptr;
    // 43 entries from the left press before and 43 from this one make 86. A second run would give
    // 129.
    EXPECT_EQ(env.main->lst1Temp.size(), 86);
    EXPECT_EQ(env.fx.msg.count(), 1);
    EXPECT_EQ(env.app.st.bytMouseDown, 0);

    // A refused press is not run again by its click either.
    setCounts(t, filled(1));
    env.fx.msg.clear();
    // This is a press and a release. One message means that only the press tried the raise; a
    // second try by the click would have given two.
    clickAt(&t, at);
    EXPECT_EQ(env.fx.msg.count(), 1);
    EXPECT_EQ(env.app.st.bytMouseDown, 0);
}

TEST(StatisticsScreen, FollowsTheDetailsWindowWhenMinimised)
{
    WeightsEnv env;
    frmTk& t = env.openTk({});
    // The details window is disabled while this screen is open, so the user can't minimise or
    // restore it directly. It has to follow this screen in both directions.
    t.setFormWindowState(FormWindowState::Minimized);
    EXPECT_EQ(env.details.formWindowState(), FormWindowState::Minimized);
    t.setFormWindowState(FormWindowState::Normal);
    EXPECT_EQ(env.details.formWindowState(), FormWindowState::Normal);
    // Closing by the close box enables the details screen too and clears the flags.
    env.app.st.bytErr = 1;
    EXPECT_TRUE(t.userClose());
    EXPECT_TRUE(env.details.isEnabled());
    // The flag was set to 1 just before, so 0 here can only come from the close.
    EXPECT_EQ(env.app.st.bytErr, 0);
}

// The manual-update window: its time rules, questions, and what an add or a
// replace does to the history text, the history file and the newest draw number.
#include "wizard/data/frmadddata.h"

#include "core/hosts.h"
#include "dataenv.h"
#include "qtprint.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// Monday 22 September 2025: draws up to Thursday the 18th (2035) are published.
const QDateTime kMonNight = japanAt(2025, 9, 22, 20, 0);

// Base construction sets the clock first, so published() already matches the test's day. The
// history must be on disk before open() shows the data-count screen, and Command6_Click then opens
// the manual-update window from it. At the default time that history has 2035 lines.
struct AddEnv : DataEnv {
    explicit AddEnv(const QDateTime& now = kMonNight) : DataEnv(now)
    {
        writeHistory(historyText(published()));
        open();
        data().Command6_Click();
    }
    // Goes through the six spinners as a user would, in the order given, so a test can hand in
    // unsorted numbers. The list must hold at least six values.
    void setNumbers(const QList<int>& n)
    {
        for (int i = 0; i < 6; ++i)
            addData().updS[i]->setValue(n[i]);
    }
};

} // namespace

// Follows one successful add from spinners to file. No answer is queued, and the fake's reply to
// the confirmation lets the add go on.
TEST(ManualUpdate, AddPutsTheSortedDrawInFront)
{
    AddEnv env;
    ASSERT_TRUE(env.addData().isLoaded());
    // The data-count screen is locked for as long as the manual-update window is loaded; the add
    // unlocks it again when it closes that window.
    EXPECT_FALSE(env.data().isEnabled());
    EXPECT_TRUE(env.addData().Command1->enabled());
    const QString before = env.readHistory();
    // Unsorted on purpose: the third spinner shows 43, yet the stored line and the question must
    // list the numbers in ascending order.
    env.setNumbers({7, 3, 43, 12, 25, 1});
    EXPECT_EQ(env.addData().lblS[2]->caption(), QStringLiteral("43"));
    env.addData().Command1_Click();

    const QString want = QStringLiteral(",01,03,07,12,25,43,\r\n") + before;
    EXPECT_EQ(env.readHistory(), want);
    EXPECT_EQ(env.app.st.strDemeData, want);
    // The sums are rebuilt with the new draw in front: 1+3+7+12+25+43 = 91.
    EXPECT_TRUE(env.app.st.strSosuData.startsWith(QStringLiteral("91\r\n")));
    EXPECT_EQ(env.data().lblNewKaisu->caption(), QStringLiteral("第2036回"));
    EXPECT_EQ(env.app.st.intKaisu, 2036);
    // The flag records that this draw night's result is in. It turns the manual-update button
    // white and keeps the add button off at the next opening.
    EXPECT_EQ(env.app.st.bytDrawNight, 1);
    EXPECT_EQ(env.data().Command6->backColor(), 0xFFFFFFu);
    EXPECT_FALSE(env.addData().isLoaded());
    EXPECT_TRUE(env.data().isEnabled());
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("01,03,07,12,25,43 のデータを最新のデータとして追加しますか？")});

    // A second add is refused: the window opens with its add button off.
    env.data().Command6_Click();
    EXPECT_FALSE(env.addData().Command1->enabled());
    EXPECT_TRUE(env.addData().Command3->enabled());
}

TEST(ManualUpdate, ReplaceCorrectsTheNewestDrawOnly)
{
    AddEnv env;
    const QString before = env.readHistory();
    env.setNumbers({10, 20, 30, 40, 41, 42});
    env.addData().Command3_Click();
    // A history line is a comma plus six groups of two digits and a comma, 1 + 6*3 = 19
    // characters. mid(19) therefore starts at the first line's CR LF, and everything after the
    // newest draw must stay as it was.
    EXPECT_EQ(env.readHistory(), QStringLiteral(",10,20,30,40,41,42,") + before.mid(19));
    // A replace adds no draw, so the number stays at 2035.
    EXPECT_EQ(env.app.st.intKaisu, 2035);
    EXPECT_EQ(env.data().lblNewKaisu->caption(), QStringLiteral("第2035回"));
    EXPECT_FALSE(env.addData().isLoaded());
}

TEST(ManualUpdate, DuplicatesAndUntouchedSpinners)
{
    AddEnv env;
    const QString before = env.readHistory();
    // The 9 appears twice. The check comes before any question, so the warning is the only
    // message.
    env.setNumbers({5, 9, 9, 12, 30, 31});
    env.addData().Command1_Click();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("重複した数字があります。")});
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(env.readHistory(), before);

    // Left at 01..06 the add asks twice; a No to the second stops it.
    env.fx.msg.clear();
    env.setNumbers({1, 2, 3, 4, 5, 6});
    // Queued answers are used in order: Yes to the normal confirmation, No to the extra question
    // about untouched spinners.
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    env.fx.msg.pushAnswer(MsgAnswer::No);
    env.addData().Command1_Click();
    EXPECT_EQ(env.fx.msg.count(), 2);
    EXPECT_TRUE(env.texts().at(1).startsWith(QStringLiteral("念の為に")));
    EXPECT_EQ(env.readHistory(), before);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

TEST(ManualUpdate, SameDrawAsTheNewestAsksBeforeAdding)
{
    AddEnv env;
    const QString before = env.readHistory();
    QList<int> newest;
    // Number i of the first line starts at 1 + 3*i, so the six are read at positions 1, 4, 7, 10,
    // 13 and 16.
    for (int i = 0; i < 6; ++i)
        newest << before.mid(1 + 3 * i, 2).toInt();
    env.setNumbers(newest);
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    // Cancel must stop the add just as No does.
    env.fx.msg.pushAnswer(MsgAnswer::Cancel);
    env.addData().Command1_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("前回の最新データと同じデータを追加しようとしていますが、よろしいですか？"));
    EXPECT_EQ(env.readHistory(), before);
}

TEST(ManualUpdate, TimeRulesOfTheAddCommand)
{
    struct Case { QDateTime later; const char* message; };
    const Case cases[] = {
        {japanAt(2025, 9, 23, 12, 56), "ただ今の時間帯前後(火、金の12：55～13：05)はサーバーでデータを更新していますのでこのコマンドは使用出来ません。"},
        {japanAt(2025, 9, 23, 13, 6), "この日付時間帯は「書き変え」以外データを操作出来ません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        AddEnv env;
        const QString before = env.readHistory();
        env.setNumbers({7, 3, 43, 12, 25, 1});
        // The window was loaded on Monday night with its add button on. Moving the clock
        // afterwards shows that the command checks the time again at the click: 12:56 falls in the
        // server's update time, 13:06 is just past the add window.
        env.setNow(c.later);
        env.addData().Command1_Click();
        EXPECT_EQ(env.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(env.readHistory(), before);
    }

    // Opened Monday 19:45, an add on Tuesday 12:50 lies 17 hour boundaries later.
    AddEnv ok(japanAt(2025, 9, 22, 19, 45));
    ok.setNumbers({7, 3, 43, 12, 25, 1});
    ok.setNow(japanAt(2025, 9, 23, 12, 50));
    ok.addData().Command1_Click();
    EXPECT_TRUE(ok.readHistory().startsWith(QStringLiteral(",01,03,07,12,25,43,")));

    // Opened Thursday 20:00 and left open until Monday 20:00: too old.
    AddEnv old(japanAt(2025, 9, 18, 20, 0));
    old.setNumbers({7, 3, 43, 12, 25, 1});
    // Monday 20:00 is itself a valid time to add, so only the window's age, 96 hours, can refuse
    // here.
    old.setNow(japanAt(2025, 9, 22, 20, 0));
    old.addData().Command1_Click();
    EXPECT_EQ(old.texts().last(), QStringLiteral("「手動更新」を起動してから24時間以上経過しています。"));
}

// Loading enables the add button only from 19:31, although the command itself would accept 19:30.
// A load outside the add window also sets the draw-night flag.
TEST(ManualUpdate, WindowOpenedAt1930HasItsAddButtonOff)
{
    AddEnv env(japanAt(2025, 9, 22, 19, 30));
    EXPECT_FALSE(env.addData().Command1->enabled());
    EXPECT_EQ(env.app.st.bytDrawNight, 1);
}

TEST(ManualUpdate, FailedRereadKeepsTheHistoryInMemory)
{
    AddEnv env;
    const QString before = env.app.st.strDemeData;
    const QString sums = env.app.st.strSosuData;
    QString damaged = before;
    // Exactly the 19 characters of the first line are swapped, so its line end and all later lines
    // stay intact and the "5X" is the only damage.
    damaged.replace(0, 19, QStringLiteral(",01,02,03,04,05,5X,"));
    // Changes the file behind the open window. The add reads the file again before using it, so
    // the damage must stop it while memory keeps the good history.
    env.writeHistory(damaged);
    env.setNumbers({7, 3, 43, 12, 25, 1});
    env.addData().Command1_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("「出目データ.txt」を開く際にエラーしました。"));
    EXPECT_EQ(env.app.st.strDemeData, before);
    EXPECT_EQ(env.app.st.strSosuData, sums);
    EXPECT_EQ(env.readHistory(), damaged);
    // The error flag is cleared again after the message, and the window stays open.
    EXPECT_EQ(env.app.st.bytErr, 0);
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(env.addData().isLoaded());
}

TEST(ManualUpdate, HistoryLineIsSortedTwoDigitText)
{
    // The result carries a comma at both ends and no line end.
    EXPECT_EQ(manualHistoryLine({"43", "01", "22", "10", "05", "30"}), QStringLiteral(",01,05,10,22,30,43,"));
}

// Add and replace both change the history in memory and rebuild the sums before they save. A
// failed save must therefore put back the text, both sum strings, the draw number and the caption.
TEST(ManualUpdate, FailedSaveKeepsMemoryAndNumbersAsTheyWere)
{
    struct Case { bool add; const char* message; };
    const Case cases[] = {
        {true, "更新データを保存出来ませんでした。"},
        {false, "データを保存の際に中止またはエラーしました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        AddEnv env;
        const QString before = env.app.st.strDemeData;
        const QString sums = env.app.st.strSosuData;
        const QString sumList = env.app.st.strSosuList;
        const int kaisu = env.app.st.intKaisu;
        const QString caption = env.data().lblNewKaisu->caption();
        env.setNumbers({7, 3, 43, 12, 25, 1});
        // Once the new draw stands in memory, the history file's place is taken by
        // a folder: the re-read has passed, the save cannot succeed.
        bool blocked = false;
        // The hook runs whenever the command pumps events. Both commands put the same line in
        // front, so one condition serves both cases, and the flag makes the swap happen once.
        env.fx.pump.onPump = [&] {
            if (!blocked && env.app.st.strDemeData.startsWith(QStringLiteral(",01,03,07,12,25,43,"))) {
                blocked = true;
                QFile::remove(env.historyPath());
                QDir().mkpath(env.historyPath());
            }
        };
        if (c.add)
            env.addData().Command1_Click();
        else
            env.addData().Command3_Click();
        // The hook refers to locals of this loop pass, so it must be gone before they are.
        env.fx.pump.onPump = nullptr;
        // Without this check a hook that never fired would go unnoticed, and the save would not
        // have been put to the test.
        ASSERT_TRUE(blocked);
        EXPECT_EQ(env.texts().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(env.app.st.strDemeData, before);
        EXPECT_EQ(env.app.st.strSosuData, sums);
        EXPECT_EQ(env.app.st.strSosuList, sumList);
        EXPECT_EQ(env.app.st.intKaisu, kaisu);
        EXPECT_EQ(env.data().lblNewKaisu->caption(), caption);
        // The flag stays 0, so the failed add does not count as this night's update.
        EXPECT_EQ(env.app.st.bytDrawNight, 0);
        EXPECT_EQ(env.app.st.bytErr, 0);
        EXPECT_EQ(env.app.st.bytBusy, 0);
        EXPECT_TRUE(env.addData().isLoaded());
        QDir(env.historyPath()).removeRecursively();
    }
}

// With bytHelpIE at 0 the help address goes to the clipboard, with 1 it is opened. The mode is
// read at the click, so changing it needs no reopening of the window.
TEST(ManualUpdate, HelpButtonFollowsTheHelpMode)
{
    AddEnv env;
    env.app.st.bytHelpIE = 0;
    env.addData().Command4_Click();
    EXPECT_EQ(env.fx.desktop.clipboardText(), hosts::helpPageUrl());
    EXPECT_EQ(env.app.st.bytBusy, 0);
    env.addData().Command4_MouseMove();
    EXPECT_EQ(env.addData().Command4->toolTipText(), QStringLiteral("ヘルプのURLをクリップボードにコピーします"));

    env.app.st.bytHelpIE = 1;
    env.addData().Command4_Click();
    EXPECT_EQ(env.fx.desktop.openedUrls(), QStringList{hosts::helpPageUrl()});
    EXPECT_TRUE(env.texts().isEmpty());
}

TEST(ManualUpdate, ProgramClosingDuringTheSumsLeavesEverythingAsItWas)
{
    AddEnv env;
    const QString before = env.app.st.strDemeData;
    const QString sums = env.app.st.strSosuData;
    const QString file = env.readHistory();
    env.setNumbers({7, 3, 43, 12, 25, 1});
    // Sets the end flag from inside the pump, once the new draw stands in memory but before the
    // file is written. The command must notice it and undo the change.
    env.fx.pump.onPump = [&env] {
        if (env.app.st.strDemeData.startsWith(QStringLiteral(",01,03,07,12,25,43,")))
            env.app.st.bytEnd = 1;  // the main window is closing
    };
    env.addData().Command1_Click();
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(env.app.st.strDemeData, before);
    EXPECT_EQ(env.app.st.strSosuData, sums);
    EXPECT_EQ(env.readHistory(), file);
    EXPECT_EQ(env.app.st.bytDrawNight, 0);
    EXPECT_EQ(env.app.st.bytBusy, 0);
    // Only the confirmation was shown; nothing while the program closes.
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("01,03,07,12,25,43 のデータを最新のデータとして追加しますか？")});
    // Cleared before the environment's destructor unloads the windows with this same state.
    env.app.st.bytEnd = 0;
}

// The data-count screen as a window: its opening (clock, update window, history
// decision, restore), its settings controls, its closing and its next command.
#include "wizard/data/frmdata.h"

#include "core/hosts.h"
#include "dataenv.h"
#include "qtprint.h"

#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace hk;
using namespace hk::test;

namespace {

// Wednesday 24 September 2025, 10:00: draws up to Monday the 22nd (2036) are published.
const QDateTime kWed = japanAt(2025, 9, 24, 10, 0);
// The count goes with kWed. Tests on another day ask env.published() instead, and the ones that
// compare whole texts build them with historyText(kWedPublished).
constexpr int kWedPublished = 2036;

// Puts the two digit files beside the program's data, where the next command reads them.
// QFile::copy does not replace an existing file, so a test that wants an unreadable one calls this
// first and swaps the file afterwards.
void copyDigits(const DataEnv& env)
{
    for (const char* f : {"Pi.dat", "fibo.dat"})
        QFile::copy(QStringLiteral(HK_ASSETS_DIR "/") + QString::fromLatin1(f),
                    env.app.st.strAppPath + QString::fromLatin1(f));
}

// Searches the server's request log for the history page by the end of the address, so host and
// path do not matter. The log is not emptied here: call clearRequests() just before the opening
// under test, or an earlier request counts as well.
bool requestedPage()
{
    for (const QString& r : dataServer().requests())
        if (r.endsWith(QStringLiteral("sogo.html")))
            return true;
    return false;
}

} // namespace

// The quiet path: the file has as many lines as there are published draws, so the opening needs no
// page, shows no message and leaves the program running.
TEST(DataScreenOpening, CompleteHistoryFileIsReadLocally)
{
    DataEnv env(kWed);
    // Stops the test at once if the clock and the constant disagree, because the expectations
    // below are worked out from 2036.
    ASSERT_EQ(env.published(), kWedPublished);
    env.writeHistory(historyText(kWedPublished));
    dataServer().clearRequests();
    env.open();

    EXPECT_TRUE(env.data().isLoaded());
    EXPECT_TRUE(env.data().isVisible());
    EXPECT_FALSE(requestedPage());
    EXPECT_EQ(env.data().lblNewKaisu->caption(), QStringLiteral("第2036回"));
    // The spinner's limit stays under the 2036 draws on hand, so stepping it cannot ask for more
    // draws than the history has.
    EXPECT_EQ(env.data().UpDown11->max(), 1950);
    EXPECT_EQ(env.app.st.bytDrawNight, 0);
    EXPECT_EQ(env.app.st.bytWizStep, 1);
    EXPECT_EQ(env.app.st.lngRendaWait, 10);
    EXPECT_EQ(env.app.st.strDataTime, QStringLiteral("2025/09/24 10:00"));
    EXPECT_EQ(env.app.st.strDemeData, historyText(kWedPublished));
    // The newest draw is the first line. Its two-digit numbers start at offsets 1, 4, 7, 10, 13
    // and 16, which is 1 + 3 * i; a line ",01,02,03,04,05,06," would give 21.
    int newestSum = 0;
    for (int i = 0; i < 6; ++i)
        newestSum += historyText(kWedPublished).mid(1 + 3 * i, 2).toInt();
    // The line end is part of the comparison so that a sum such as 120 cannot pass for 12.
    EXPECT_TRUE(env.app.st.strSosuData.startsWith(QString::number(newestSum) + QStringLiteral("\r\n")));
    // One sum per draw, in the same order as the history, so line n of the sums belongs to line n
    // of the draws.
    EXPECT_EQ(env.app.st.strSosuData.count(QStringLiteral("\r\n")), kWedPublished);
    EXPECT_EQ(env.mainUnloads, 0);
    EXPECT_TRUE(env.texts().isEmpty());
}

// 2000 lines against 2036 published forces a fetch, which rewrites the file and sets
// bytDataUpdated. That flag then holds back a second fetch in the same run, even when the file on
// disk has become short again.
TEST(DataScreenOpening, ShortOrMissingHistoryIsFetchedOncePerRun)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(2000));
    dataServer().clearRequests();
    env.open();
    EXPECT_TRUE(requestedPage());
    EXPECT_EQ(env.app.st.bytDataUpdated, 1);
    EXPECT_EQ(env.readHistory(), historyText(kWedPublished));
    EXPECT_EQ(env.data().lblNewKaisu->caption(), QStringLiteral("第2036回"));

    // Next opening of the run with the file short again: the history in memory stands.
    env.app.st.bytDataUnload = 1;
    // The screen refuses to close while bytDataUnload is 0, so the flag has to be set before this
    // call for the next open() to be a real reopening.
    env.data().unload();
    env.writeHistory(historyText(2000));
    dataServer().clearRequests();
    env.open();
    EXPECT_FALSE(requestedPage());
    EXPECT_EQ(env.app.st.strDemeData, historyText(kWedPublished));

    // A separate environment starts with its own state, so the fetch made above does not hold this
    // one back. With no file at all the opening creates it from the page.
    DataEnv missing(kWed);
    missing.open();
    EXPECT_EQ(missing.readHistory(), historyText(kWedPublished));
}

// One line on top of the published ones gives 2036 + 1 = 2037. The caption then follows the file's
// line count instead of the server's number, and bytDrawNight records that the file is ahead.
TEST(DataScreenOpening, HistoryAheadOfTheServerShowsItsLineCount)
{
    DataEnv env(kWed);
    env.writeHistory(QStringLiteral(",01,02,03,04,05,06,\r\n") + historyText(kWedPublished));
    env.open();
    EXPECT_EQ(env.app.st.bytDrawNight, 1);
    EXPECT_EQ(env.data().lblNewKaisu->caption(), QStringLiteral("第2037回"));
    EXPECT_EQ(env.data().Command6->backColor(), 0xFFFFFFu);
}

TEST(DataScreenOpening, UnreadableHistoryIsAlwaysFetched)
{
    DataEnv env(kWed);
    QString bad = historyText(kWedPublished);
    // The first 19 characters are the newest draw without its line end. Repeating 05 spoils the
    // draw while text length and line count stay right, so a check that only counts lines would
    // accept this file.
    bad.replace(0, 19, QStringLiteral(",01,02,03,04,05,05,"));
    env.writeHistory(bad);
    env.app.st.bytDataUpdated = 1;  // an earlier fetch of the run does not matter here
    env.open();
    EXPECT_EQ(env.readHistory(), historyText(kWedPublished));
    EXPECT_EQ(env.mainUnloads, 0);
}

// No history file is written, so the opening depends on the page. Each fault has to reach its own
// message, and the screen must not appear behind it.
TEST(DataScreenOpening, FailedFetchEndsTheProgramWithItsMessage)
{
    struct Case { const char* fault; const char* message; };
    const Case cases[] = {
        {"few-lines", "サーバーからデータを取得出来ませんでした、終了します。"},
        {"p-reversed", "データを取得時に中止またはエラーしました、終了します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        DataEnv env(kWed);
        dataServer().setFault(QString::fromLatin1(c.fault));
        env.open();
        EXPECT_EQ(env.mainUnloads, 1);
        EXPECT_EQ(env.app.st.bytEndErr, 1);
        ASSERT_FALSE(env.texts().isEmpty());
        // Only the last message is compared, since it is the one that announces the end.
        EXPECT_EQ(env.texts().last(), QString::fromUtf8(c.message));
        EXPECT_FALSE(env.data().isVisible());
    }
}

// Both ends of the window belong to it: 12:58 and 13:05 end the program, 12:57 and 13:06 do not.
// The 30 seconds in the clock show that 13:05 counts up to the end of its minute.
TEST(DataScreenOpening, UpdateWindowOfTuesdayEndsTheProgram)
{
    struct Case { int h, m; bool ends; };
    const Case cases[] = {{12, 57, false}, {12, 58, true}, {13, 5, true}, {13, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h * 100 + c.m);
        DataEnv env(japanAt(2025, 9, 23, c.h, c.m, 30));
        // The file matches what is published at this clock, so a case that ends the program can
        // only have been stopped by the time rule.
        env.writeHistory(historyText(env.published()));
        // A non-zero mark in a shared array, to see below whether the shutdown really clears it.
        env.app.st.bytKmr[3] = 1;
        env.open();
        EXPECT_EQ(env.mainUnloads, c.ends ? 1 : 0);
        if (c.ends) {
            EXPECT_EQ(env.texts(), QStringList{QStringLiteral(
                "ただ今の時間帯前後(火、金の12：58～13：05)はサーバーでデータを更新していますので「Hoshikazu」を終了します。")});
            EXPECT_EQ(env.app.st.bytKmr[3], 0);  // the shared arrays are emptied
        }
    }
}

// Closing the screen normally writes its controls into the settings. Here the opening stops before
// the controls were filled, so storing them would replace the user's values with blank ones.
TEST(DataScreenOpening, OpeningThatEndsTheProgramStoresNothingBack)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    env.app.st.strWord = QStringLiteral("ことば");
    env.app.st.bytWaitNum1 = 7;
    env.app.st.intFromKaisu = 1234;
    dataServer().setFault(QStringLiteral("bad-date"));
    env.open();
    EXPECT_EQ(env.mainUnloads, 1);
    // The main window's shutdown closes the screen, which never restored its controls.
    env.app.st.bytDataUnload = 1;
    env.data().unload();
    EXPECT_EQ(env.app.st.strWord.rtrimmed(), QStringLiteral("ことば"));
    EXPECT_EQ(env.app.st.bytWaitNum1, 7);
    EXPECT_EQ(env.app.st.intFromKaisu, 1234);
}

// The history file is complete, which leaves the unusable server date as the reason for the end.
// Exactly one message is expected, so no later step of the opening may add its own.
TEST(DataScreenOpening, ClockThatNoServerConfirmsEndsTheProgram)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    dataServer().setFault(QStringLiteral("bad-date"));
    env.open();
    EXPECT_EQ(env.mainUnloads, 1);
    ASSERT_EQ(env.fx.msg.count(), 1);
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Information);
    EXPECT_TRUE(env.fx.msg.last().text.startsWith(QStringLiteral("PCの時間が15分以上ずれている")));
}

// Stores a mix of usable and unusable settings before the opening. The usable ones must reach
// their controls unchanged, and the others must be replaced both in the state and on the screen,
// so the two never disagree.
TEST(DataScreenOpening, SettingsAreRestoredAndRepaired)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    AppState& st = env.app.st;
    // 1150 is below the spinner's limit of 1950 for this history and is still not kept: the
    // opening falls back to 500.
    st.intDatasu = 1150;
    st.bytDataMode = 0;
    st.intRndDegree = 0;
    st.intLogMax = 60;
    // The highest start allowed is 2036 - 50 = 1986, so 1987 is the first value refused and
    // becomes 500.
    st.intFromKaisu = 1987;  // above newest - 50
    st.bytYoubi = 2;
    st.bytNewRate1 = 0;
    st.bytNewSosu = 0;
    st.strWord = QStringLiteral("abc");
    // Slots 1 and 3 are filled and slot 2 is left empty. The list must close the gap and show two
    // entries, not a zero between them.
    st.bytWaitNum1 = 7;
    st.bytWaitNum3 = 12;
    env.open();
    frmData& d = env.data();
    EXPECT_EQ(st.intDatasu, 500);
    EXPECT_EQ(d.lblDatasu->caption(), QStringLiteral("500"));
    // Changing the spinner selects Option1[1] and with it mode 1, as the controls test further
    // down shows. The stored mode must survive the spinner being set during the restore.
    EXPECT_EQ(st.bytDataMode, 0);  // the spinner's change did not win
    EXPECT_TRUE(d.Option1[0]->value());
    EXPECT_EQ(st.intRndDegree, 5);
    EXPECT_EQ(d.lblRs->caption(), QStringLiteral("5"));
    EXPECT_EQ(st.intLogMax, 0);
    EXPECT_EQ(d.Combo1->text(), QStringLiteral("ログを残さない"));
    EXPECT_EQ(st.intFromKaisu, 500);
    EXPECT_EQ(d.Text3->text(), QStringLiteral("500"));
    EXPECT_TRUE(d.Option3[2]->value());
    EXPECT_EQ(st.bytNewRate1, 30);
    EXPECT_EQ(d.lbl003->caption(), QStringLiteral("30"));
    EXPECT_FALSE(d.UpDown4->enabled());
    EXPECT_EQ(d.Text1->text(), QStringLiteral("abc"));
    EXPECT_EQ(d.List1->items(), (QStringList{"7", "12"}));
    EXPECT_EQ(d.Label6->caption(), QStringLiteral("2/10"));
    EXPECT_EQ(d.Label6->foreColor(), 0x00FF00u);
}

// The slots are rewritten from the list, closed up: 7, 9, 11 without its second entry becomes 7,
// 11, 0. If the last slot kept its old 11, the next opening would find that value twice.
TEST(DataScreenClosing, DeletedWaitValueDoesNotComeBack)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    env.app.st.bytWaitNum1 = 7;
    env.app.st.bytWaitNum2 = 9;
    env.app.st.bytWaitNum3 = 11;
    env.open();
    frmData& d = env.data();
    d.List1->setListIndex(1);
    d.Command9_Click();

    // A close the screen refuses still stores the list.
    EXPECT_FALSE(d.unload());
    EXPECT_EQ(env.app.st.bytWaitNum1, 7);
    EXPECT_EQ(env.app.st.bytWaitNum2, 11);
    EXPECT_EQ(env.app.st.bytWaitNum3, 0);

    env.app.st.bytDataUnload = 1;
    EXPECT_TRUE(d.unload());
    env.open();
    // The reopened screen builds its list from the stored slots, so this proves the whole way from
    // list to state and back.
    EXPECT_EQ(env.data().List1->items(), (QStringList{"7", "11"}));
}

// Runs the list's limits in turn: range 5 to 99, empty input, duplicates and the ceiling of ten
// entries. A refused value must leave the list as it was.
TEST(DataScreenControls, WaitListRefusesWhatItCannotHold)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    env.open();
    frmData& d = env.data();
    // Goes through the text box and the button, so the box's own digit filter runs as well as the
    // button's checks.
    auto add = [&d](const QString& t) {
        d.Text2->setText(t);
        d.Command5_Click();
    };
    add(QStringLiteral("4"));
    add(QStringLiteral("100"));
    add(QString());
    add(QStringLiteral("5"));
    add(QStringLiteral("5"));
    add(QStringLiteral("99"));
    EXPECT_EQ(d.List1->items(), (QStringList{"5", "99"}));
    // Six attempts give four messages: two for the range, one for the empty box and one for the
    // second 5. The boundary values 5 and 99 are accepted silently.
    EXPECT_EQ(env.texts(), (QStringList{"5～99までの数値のみ有効です。", "5～99までの数値のみ有効です。",
                                        "数値を入力して下さい。", "同じ数値がリストにあります。"}));
    // Eight more values, 10 to 17, join 5 and 99 and fill the list to ten, so the 50 that follows
    // is the eleventh.
    for (int v = 10; v < 18; ++v)
        add(QString::number(v));
    add(QStringLiteral("50"));
    EXPECT_EQ(d.List1->listCount(), 10);
    EXPECT_EQ(env.texts().last(), QStringLiteral("追加出来る数は10個までです。"));
    // The counter's colour changes from the 0x00FF00 it has at 2/10 once the list is full.
    EXPECT_EQ(d.Label6->foreColor(), 0x0000FFu);

    // One character that is not a digit empties the whole box; the leading 1 is not kept.
    d.Text2->setText(QStringLiteral("1a"));
    EXPECT_EQ(d.Text2->text(), QString());
    EXPECT_EQ(env.texts().last(), QStringLiteral("半角数字以外は使用できません。"));

    d.Command4_Click();
    EXPECT_EQ(d.List1->listCount(), 0);
    EXPECT_EQ(env.app.st.bytWaitNum1, 0);
}

// Ticking Check1 moves the button row up to where Frame8 starts and shrinks the window from 8595
// to 6000; unticking must bring back the design layout. The test starts with bytNewSosu set, so
// the conflict with Check3 is resolved on the way.
TEST(DataScreenControls, IgnoringTheSumFoldsTheScreen)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    env.app.st.bytNewSosu = 1;
    env.open();
    frmData& d = env.data();
    // Taken before folding, as the position the row has to return to at the end.
    const int cmdTop = d.lngCmdTop;
    // Every frame holds its controls whole (read in pixels, as drawn).
    for (Frame* f : {d.Frame1, d.Frame2, d.Frame3, d.Frame4, d.Frame5, d.Frame6, d.Frame7, d.Frame8, d.Frame9, d.Frame10})
        for (QWidget* c : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!c->objectName().isEmpty()) {
                // QWidget::height() is named explicitly because the frame's own height() answers
                // in twips, while geometry() is in pixels. Without it the comparison would mix
                // units and could hardly fail.
                EXPECT_LE(c->geometry().bottom(), f->QWidget::height())
                    << f->objectName().toStdString() << " / " << c->objectName().toStdString();
            }
        }
    // Setting the value runs the box's change handler, which does all the work checked below:
    // state, the other check box, tool tip, layout and message.
    d.Check1->setValue(1);
    EXPECT_EQ(env.app.st.bytNoSosu, 1);
    EXPECT_EQ(env.app.st.intSosu, 150);
    EXPECT_EQ(env.app.st.bytNewSosu, 0);
    EXPECT_EQ(d.Check3->value(), 0);
    EXPECT_EQ(d.Command1->toolTipText(), QStringLiteral("「個数決定画面」へ移動します"));
    EXPECT_EQ(d.Command1->top(), d.Frame8->top());
    for (QWidget* w : std::initializer_list<QWidget*>{d.Command2, d.Command3, d.Command6, d.Command8})
        EXPECT_EQ(static_cast<CommandButton*>(w)->top(), d.Frame8->top()) << w->objectName().toStdString();
    EXPECT_EQ(d.Check1->top(), d.Frame8->top());
    // The two help options sit 360 twips below the button row and must keep that distance when the
    // row moves.
    EXPECT_EQ(d.Option2[0]->top(), d.Frame8->top() + 360);
    EXPECT_EQ(d.Option2[1]->top(), d.Frame8->top() + 360);
    // 15 twips are one pixel at 96 dots per inch. 6000 - 695 = 5305 is not a multiple of 15, so
    // the shape cannot have that height exactly.
    EXPECT_NEAR(d.Shape1->height(), 6000 - 695, 15);  // held in whole pixels
    EXPECT_EQ(d.height(), 6000);
    // The folded row must sit clear of the frames above it and inside the frame
    // line, which ends 695 twips above the window's bottom.
    for (Frame* f : {d.Frame1, d.Frame2, d.Frame3, d.Frame4, d.Frame5, d.Frame6, d.Frame7, d.Frame9, d.Frame10})
        EXPECT_LE(f->top() + f->height(), d.Frame8->top()) << f->objectName().toStdString();
    for (OptionButton* o : {d.Option2[0], d.Option2[1]})
        EXPECT_LE(o->top() + o->height(), d.Shape1->top() + d.Shape1->height());
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("「過去にない総数を加える」のチェックを外しました。")});

    d.Check3->setValue(1);  // refused while the sum is ignored
    EXPECT_EQ(d.Check3->value(), 0);

    // Unticking puts the row back to the remembered position, not to one worked out from the
    // folded layout.
    d.Check1->setValue(0);
    EXPECT_EQ(d.Command1->top(), cmdTop);
    EXPECT_EQ(d.Command8->top(), cmdTop);
    EXPECT_EQ(d.Check1->top(), cmdTop);
    EXPECT_EQ(d.Option2[1]->top(), cmdTop + 360);
    EXPECT_EQ(d.height(), 8595);
    EXPECT_NEAR(d.Shape1->height(), 8595 - 720, 15);
    EXPECT_TRUE(d.Frame8->isVisible());
}

// Option2[0] opens the help page in the browser, Option2[1] puts its address on the clipboard.
// Each click takes bytBusy and must give it back, or the other commands would stay locked.
TEST(DataScreenControls, HelpButtonFollowsTheHelpMode)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    env.app.st.bytHelpIE = 1;
    env.open();
    frmData& d = env.data();
    EXPECT_TRUE(d.Option2[0]->value());

    d.Command8_Click();
    EXPECT_EQ(env.fx.desktop.openedUrls(), QStringList{hosts::helpPageUrl()});
    EXPECT_EQ(env.app.st.bytBusy, 0);

    d.Option2[1]->setValue(true);
    EXPECT_EQ(env.app.st.bytHelpIE, 0);
    d.Command8_Click();
    EXPECT_EQ(env.fx.desktop.clipboardText(), hosts::helpPageUrl());
    // Still one opened address: in clipboard mode the click must not start the browser as well.
    EXPECT_EQ(env.fx.desktop.openedUrls().size(), 1);

    // A browser that does not start is reported; busy is released either way.
    d.Option2[0]->setValue(true);
    env.fx.desktop.urlResult = false;
    d.Command8_Click();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("ＩＥを起動の際にエラーしました。")});
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(env.app.st.bytBusy, 0);

    // While another command holds the screen the button does nothing.
    env.app.st.bytBusy = 1;
    env.fx.desktop.urlResult = true;
    d.Command8_Click();
    EXPECT_EQ(env.fx.desktop.openedUrls().size(), 2);  // the failed attempt above, nothing new
    env.app.st.bytBusy = 0;
}

// The history itself is fine, and an exception is thrown in the middle of the opening. It must be
// caught there and turned into a message and an orderly end, leaving the history file untouched.
TEST(DataScreenOpening, FailureInsideTheLoadEndsTheProgram)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    // The first pass of messages once the sums stand breaks.
    bool thrown = false;
    // The hook runs during message processing. Filled sums mark the point wanted, and the thrown
    // flag limits it to one exception, so messages processed during the shutdown pass normally.
    env.fx.pump.onPump = [&env, &thrown] {
        if (!thrown && !env.app.st.strSosuData.isEmpty()) {
            thrown = true;
            throw std::runtime_error("broken");
        }
    };
    env.open();
    // The hook holds references to locals of this test, so it is removed before they go out of
    // scope.
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(env.mainUnloads, 1);
    EXPECT_EQ(env.app.st.bytEndErr, 1);
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("データを更新中に何らかのエラーをしました、終了します。")});
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(env.readHistory(), historyText(kWedPublished));
}

// Covers two lines of defence: the key handler for typing, and the change handlers for text set in
// any other way.
TEST(DataScreenControls, TextBoxesAndComboKeepOnlyUsableValues)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    env.open();
    frmData& d = env.data();
    int key = 'a';
    // The key is passed by reference; setting it to 0 swallows the character, while a digit comes
    // back unchanged.
    d.Text3_KeyPress(key);
    EXPECT_EQ(key, 0);
    key = '7';
    d.Text3_KeyPress(key);
    EXPECT_EQ(key, '7');
    // setText does not pass through the key handler, so the change handler has to clear the box
    // itself. Unlike Text2, this box does so without a message.
    d.Text3->setText(QStringLiteral("12x"));
    EXPECT_EQ(d.Text3->text(), QString());
    EXPECT_TRUE(env.texts().isEmpty());

    d.Combo1->setText(QStringLiteral("800"));
    EXPECT_EQ(env.app.st.intLogMax, 800);
    // 30 is no accepted log size, so both the setting and the shown text fall back to the entry
    // for no log.
    d.Combo1->setText(QStringLiteral("30"));
    EXPECT_EQ(env.app.st.intLogMax, 0);
    EXPECT_EQ(d.Combo1->text(), QStringLiteral("ログを残さない"));

    // Moving the spinner also chooses the mode that uses it, so the number shown and the set that
    // will be cut stay in step.
    d.UpDown11->setValue(300);
    EXPECT_TRUE(d.Option1[1]->value());
    EXPECT_EQ(env.app.st.bytDataMode, 1);
    EXPECT_EQ(env.app.st.intDatasu, 300);

    d.Text1->setText(QStringLiteral("0123456789"));
    EXPECT_EQ(d.Label7->caption(), QStringLiteral("10/10"));
    EXPECT_EQ(d.Label7->foreColor(), 0x00FF00u);
}

// ---- the next command --------------------------------------------------------

TEST(DataScreenNext, CutsTheChosenSetAndOpensTheSumScreen)
{
    // Mode 0 takes the whole history, mode 1 the newest datasu draws, mode 2 the draws from a
    // given number on. Starting at 1000 gives 2036 - 999 = 1037 draws, as draw 1000 itself is
    // included.
    struct Case { int mode; int datasu; const char* from; int k; };
    const Case cases[] = {{0, 300, "", kWedPublished}, {1, 300, "", 300}, {2, 300, "1000", kWedPublished - 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DataEnv env(kWed);
        env.writeHistory(historyText(kWedPublished));
        copyDigits(env);
        env.app.st.bytDataMode = uint8_t(c.mode);
        env.app.st.intDatasu = int16_t(c.datasu);
        env.open();
        // Filled after the opening, because the opening writes its own restored value into this
        // box.
        if (c.mode == 2)
            env.data().Text3->setText(QString::fromLatin1(c.from));
        env.data().Command1_Click();
        EXPECT_EQ(env.sumScreenOpens, 1);
        EXPECT_EQ(env.app.st.bytSosuGamen, 1);
        EXPECT_EQ(env.app.st.intListCount, c.k);
        EXPECT_EQ(env.app.st.intDemeDataCnt, kWedPublished);
        // A draw takes 21 characters: 19 for the line and 2 for its line end. The newest comes
        // first, so the k newest draws are the first 21 * k characters, 6300 for k = 300.
        EXPECT_EQ(env.app.st.strSelData, historyText(kWedPublished).left(21 * c.k));
        // The sums must be cut to the same number of lines as the draws, or the two texts would no
        // longer match line by line.
        EXPECT_EQ(env.app.st.strSelSosu.count(QStringLiteral("\r\n")), c.k);
        EXPECT_FALSE(env.app.st.strPi.isEmpty());
        EXPECT_EQ(env.app.st.bytBusy, 0);
        EXPECT_FALSE(env.data().isVisible());
        EXPECT_TRUE(env.texts().isEmpty());
    }
}

// Each refusal shows exactly one message, opens nothing and releases bytBusy, so the user can
// correct the input and try again. For mode 2 the range is 1 to 2036 - 50 = 1986, which rules out
// both 0 and 1988.
TEST(DataScreenNext, RefusalsKeepTheScreen)
{
    struct Case { int mode; int datasu; const char* from; const char* message; };
    const Case cases[] = {
        {1, 2100, "", "データが正しくありません。"},
        {2, 300, "", "「第何回以降」の数字が入力されていません。"},
        {2, 300, "0", "「第何回以降」に設定できる範囲は1～(現在の回数-50)です。"},
        {2, 300, "1988", "「第何回以降」に設定できる範囲は1～(現在の回数-50)です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        DataEnv env(kWed);
        env.writeHistory(historyText(kWedPublished));
        copyDigits(env);
        env.open();
        // Set after the opening, since an opening repairs unusable settings and the command would
        // never see 2100.
        env.app.st.bytDataMode = uint8_t(c.mode);
        env.app.st.intDatasu = int16_t(c.datasu);
        env.data().Option1[c.mode]->setValue(true);
        env.data().Text3->setText(QString::fromLatin1(c.from));
        env.data().Command1_Click();
        EXPECT_EQ(env.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(env.sumScreenOpens, 0);
        EXPECT_TRUE(env.data().isVisible());
        EXPECT_EQ(env.app.st.bytBusy, 0);
    }
}

// The command has its own time rules, apart from those of the opening: it is already refused from
// 12:55, where an opening still succeeds until 12:58.
TEST(DataScreenNext, TimeRulesRefuseOrEndTheProgram)
{
    // Opened Tuesday 12:40; the command at 12:56 is refused, at 13:10 it ends the program.
    DataEnv env(japanAt(2025, 9, 23, 12, 40));
    env.writeHistory(historyText(env.published()));
    copyDigits(env);
    env.open();
    env.setNow(japanAt(2025, 9, 23, 12, 56));
    env.data().Command1_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral(
        "ただ今の時間帯前後(火、金の12：55～13：05)はサーバーでデータを更新していますのでこのコマンドは使用出来ません。"));
    EXPECT_EQ(env.mainUnloads, 0);
    // 13:10 lies outside the window, but the screen was opened before the update and its data may
    // be out of date. The program therefore ends instead of refusing once more.
    env.setNow(japanAt(2025, 9, 23, 13, 10));
    env.data().Command1_Click();
    EXPECT_EQ(env.mainUnloads, 1);
    EXPECT_EQ(env.texts().last(), QStringLiteral(
        "「データ数決定画面」を起動してからかなりの時間を経過している、または更新時間をまたいでいるので一旦「Hoshikazu」を終了します。"));

    DataEnv late(japanAt(2025, 9, 24, 10, 59));
    late.writeHistory(historyText(kWedPublished));
    late.open();
    // From 10:59 to 22:00 only 11 hours and 1 minute pass, yet the end is expected: the hours of
    // the clock differ by 22 - 10 = 12.
    late.setNow(japanAt(2025, 9, 24, 22, 0));
    late.data().Command1_Click();
    EXPECT_EQ(late.mainUnloads, 1);
    EXPECT_EQ(late.texts().last(), QStringLiteral(
        "「データ数決定画面」を起動してから12時間以上経過しています、「Hoshikazu」を終了します。"));
}

// Here the command, not a close, stores the list: 20, 30, 40 without its first entry becomes 30,
// 40, 0. With bytNoSosu set it skips the sum screen and goes straight to the count screen.
TEST(DataScreenNext, WordDigitWaitSlotsAndTheCountScreen)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    copyDigits(env);
    env.app.st.bytRandKotoba = 1;
    env.app.st.strWord = QStringLiteral("abc");
    env.app.st.bytWaitNum1 = 20;
    env.app.st.bytWaitNum2 = 30;
    env.app.st.bytWaitNum3 = 40;
    env.app.st.bytNoSosu = 1;
    env.open();
    frmData& d = env.data();
    d.List1->setListIndex(0);
    d.Command9_Click();
    d.Command1_Click();
    EXPECT_EQ(env.app.st.bytWordNum, 6);
    EXPECT_EQ(env.app.st.bytWaitNum1, 30);
    EXPECT_EQ(env.app.st.bytWaitNum2, 40);
    EXPECT_EQ(env.app.st.bytWaitNum3, 0);
    EXPECT_EQ(env.countScreenOpens, 1);
    EXPECT_EQ(env.sumScreenOpens, 0);
    EXPECT_EQ(env.app.st.bytKosuGamen, 1);
}

// The box asks for a wait list that has no entries, so the command needs a decision. No leaves the
// box ticked and the screen in place; Yes unticks it, clears the setting and goes on.
TEST(DataScreenNext, EmptyWaitListWithItsBoxTickedAsksFirst)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    copyDigits(env);
    env.app.st.bytWaitNumShow = 1;
    env.open();
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    env.fx.msg.pushAnswer(MsgAnswer::No);
    env.data().Command1_Click();
    EXPECT_EQ(env.fx.msg.count(), 1);
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Question);
    EXPECT_EQ(env.data().Check4->value(), 1);
    EXPECT_EQ(env.sumScreenOpens, 0);

    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    env.data().Command1_Click();
    EXPECT_EQ(env.data().Check4->value(), 0);
    EXPECT_EQ(env.app.st.bytWaitNumShow, 0);
    EXPECT_EQ(env.sumScreenOpens, 1);
}

// With the sum screen taken out of the window table the command finds nothing to open. It must
// show this screen again and release bytBusy; the 300 draws already cut stay in the state.
TEST(DataScreenNext, WithoutTheNextScreenTheCommandReturnsToTheScreen)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    copyDigits(env);
    env.open();
    env.app.windows.remove(QStringLiteral("frmSosu"));
    env.data().Command1_Click();
    EXPECT_TRUE(env.data().isVisible());
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_EQ(env.app.st.intListCount, 300);
}

// Unlike a failure during the opening, this one does not end the program. The command has to undo
// what it had begun: close the wait window, release bytBusy, clear bytErr and show the screen
// again.
TEST(DataScreenNext, FailureAfterTheStartReturnsToTheScreen)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    copyDigits(env);
    env.open();
    // Breaks while the line ends of the chosen set are being counted.
    bool thrown = false;
    env.fx.pump.onPump = [&env, &thrown] {
        if (!thrown && !env.app.st.strSelData.isEmpty()) {
            thrown = true;
            throw std::runtime_error("broken");
        }
    };
    env.data().Command1_Click();
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("データを取得時に何らかのエラーです。")});
    EXPECT_TRUE(env.data().isVisible());
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_EQ(env.app.st.bytErr, 0);
    EXPECT_EQ(env.sumScreenOpens, 0);
    EXPECT_EQ(env.mainUnloads, 0);
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));

    // The screen works again afterwards.
    env.data().Command1_Click();
    EXPECT_EQ(env.sumScreenOpens, 1);
}

// The command needs the newest draw's number from this caption. An empty one ends in the same
// general failure message as an unexpected exception, without leaving the screen.
TEST(DataScreenNext, EmptyNewestDrawCaptionGoesToTheFailureBlock)
{
    DataEnv env(kWed);
    env.writeHistory(historyText(kWedPublished));
    copyDigits(env);
    env.open();
    env.data().lblNewKaisu->setCaption(QString());
    env.data().Command1_Click();
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("データを取得時に何らかのエラーです。")});
    EXPECT_EQ(env.sumScreenOpens, 0);
    EXPECT_TRUE(env.data().isVisible());

    // After a failed weekday switch of a later screen the block stays silent once.
    env.fx.msg.clear();
    // The flag suppresses the message of one failure and is reset by it, so a later failure is
    // reported again.
    env.app.st.bytDataGetErr = 1;
    env.data().Command1_Click();
    EXPECT_TRUE(env.texts().isEmpty());
    EXPECT_EQ(env.app.st.bytDataGetErr, 0);
}

// Each file has its own message. Both are copied first and one is then replaced, so the other
// stays readable and cannot be the cause.
TEST(DataScreenNext, UnreadableDigitFileKeepsTheScreen)
{
    struct Case { const char* file; const char* message; };
    const Case cases[] = {
        {"Pi.dat", "πを読み込む際にエラーました。"},
        {"fibo.dat", "フィボナッチ数列を読み込む際にエラーました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DataEnv env(kWed);
        env.writeHistory(historyText(kWedPublished));
        copyDigits(env);
        const QString path = env.app.st.strAppPath + QString::fromLatin1(c.file);
        // The file must go first, since a directory cannot be created under a name already in use.
        // A directory there exists but cannot be opened for reading.
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));  // there, but not a file that can be read
        env.open();
        env.data().Command1_Click();
        EXPECT_EQ(env.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(env.sumScreenOpens, 0);
        EXPECT_TRUE(env.data().isVisible());
        EXPECT_EQ(env.app.st.bytErr, 0);
        EXPECT_EQ(env.app.st.bytBusy, 0);
        EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
    }
}

// Each row sets the stored values before the opening and lists what the controls must show. The
// first two rows use values in range, the third mostly values outside it.
TEST(DataScreenOpening, EverySettingIsRestoredThroughItsControl)
{
    struct Case {
        uint8_t shuffle, rnd, youbi, sound, noSosu, helpIE, randKotoba, waitShow;
        int logMax;
        int shuffleIdx, rndIdx, youbiIdx;  // -1: none selected
        const char* combo;
    };
    // In the last row 7 selects the second Option6, 9 the third Option5 and 5 no Option3 at all.
    // The on/off settings hold 2 or 3, and since only 1 counts as on, they are restored as off.
    const Case cases[] = {
        {0, 0, 0, 1, 0, 1, 1, 1, 800, 0, 0, 0, "800"},
        {1, 1, 1, 0, 1, 0, 0, 0, 25, 1, 1, 1, "25"},
        {7, 9, 5, 3, 2, 2, 2, 2, 1000, 1, 2, -1, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shuffle));
        DataEnv env(kWed);
        env.writeHistory(historyText(kWedPublished));
        AppState& st = env.app.st;
        st.bytShuffleType = c.shuffle;
        st.bytRndMode = c.rnd;
        st.bytYoubi = c.youbi;
        st.bytSound = c.sound;
        st.bytNoSosu = c.noSosu;
        st.bytHelpIE = c.helpIE;
        st.bytRandKotoba = c.randKotoba;
        st.bytWaitNumShow = c.waitShow;
        st.intLogMax = int16_t(c.logMax);
        env.open();
        frmData& d = env.data();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(d.Option6[i]->value(), i == c.shuffleIdx) << "Option6 " << i;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.Option5[i]->value(), i == c.rndIdx) << "Option5 " << i;
            EXPECT_EQ(d.Option3[i]->value(), i == c.youbiIdx) << "Option3 " << i;
        }
        // The state is repaired together with the control: a stored 9 becomes 2, the index of the
        // option selected.
        EXPECT_EQ(st.bytRndMode, c.rndIdx);
        EXPECT_EQ(d.Combo1->text(), QString::fromLatin1(c.combo));
        EXPECT_EQ(st.intLogMax, c.logMax);
        EXPECT_EQ(d.Combo1->listCount(), 10);
        EXPECT_EQ(d.Check5->value(), c.sound == 1 ? 1 : 0);
        EXPECT_EQ(d.Check5->caption(), c.sound == 1 ? QStringLiteral("♪ON") : QStringLiteral("♪OFF"));
        EXPECT_EQ(d.Check1->value(), c.noSosu == 1 ? 1 : 0);
        EXPECT_EQ(d.Command1->toolTipText(), c.noSosu == 1 ? QStringLiteral("「個数決定画面」へ移動します")
                                                           : QStringLiteral("「総数決定画面」へ移動します"));
        EXPECT_EQ(d.height(), c.noSosu == 1 ? 6000 : 8595);
        EXPECT_EQ(d.Option2[0]->value(), c.helpIE == 1);
        EXPECT_EQ(d.Option2[1]->value(), c.helpIE != 1);
        EXPECT_EQ(st.bytHelpIE, c.helpIE == 1 ? 1 : 0);
        EXPECT_EQ(d.Command8->toolTipText(), c.helpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                                           : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
        EXPECT_EQ(d.Check2->value(), c.randKotoba == 1 ? 1 : 0);
        EXPECT_EQ(d.Check4->value(), c.waitShow == 1 ? 1 : 0);
        // Holds for the row that opens folded too. If lngCmdTop were taken from the folded layout,
        // unfolding would place the buttons on top of Frame8.
        EXPECT_GE(d.lngCmdTop, d.Frame8->top() + d.Frame8->height()); // the design row, under the frame
    }
}

// The spoiled draw forces a fetch, the page has too few lines, and the opening goes on with the
// old text. Computing the sums then fails on that draw, so the message differs from the one for a
// missing file.
TEST(DataScreenOpening, UnreadableHistoryWithoutAUsablePageEndsAtTheSums)
{
    DataEnv env(kWed);
    QString bad = historyText(kWedPublished);
    bad.replace(0, 19, QStringLiteral(",01,02,03,04,05,05,"));
    env.writeHistory(bad);
    dataServer().setFault(QStringLiteral("few-lines"));
    env.open();
    EXPECT_EQ(env.mainUnloads, 1);
    EXPECT_EQ(env.texts(), QStringList{QStringLiteral("総数を計算中にエラーしました、終了します。")});
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(env.readHistory(), bad);  // nothing better was found: the file is left alone
}

// The button follows the command's window, 12:55 to 13:05, both included. With 59 seconds on the
// clock, 12:54 still opens and 13:05 is still refused, so the comparison works on whole minutes.
TEST(DataScreenControls, ManualUpdateOpensOnlyOutsideTheUpdateWindow)
{
    struct Case { int h, m; bool opens; };
    const Case cases[] = {{12, 54, true}, {12, 55, false}, {13, 5, false}, {13, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h * 100 + c.m);
        DataEnv env(japanAt(2025, 9, 23, 9, 0));  // Tuesday
        env.writeHistory(historyText(env.published()));
        env.open();
        env.setNow(japanAt(2025, 9, 23, c.h, c.m, 59));
        // Gives the list a selection, so that clearing it can be observed in the refused cases as
        // well.
        env.data().List1->addItem(QStringLiteral("7"));
        env.data().List1->setListIndex(0);
        env.data().Command6_Click();
        EXPECT_EQ(env.data().List1->listIndex(), -1);  // the selection is cleared first
        EXPECT_EQ(env.addData().isLoaded(), c.opens);
        // The data-count screen is disabled exactly while the update screen is open, so it cannot
        // be used behind it; after a refusal it stays usable.
        EXPECT_EQ(env.data().isEnabled(), !c.opens);
        if (!c.opens) {
            EXPECT_EQ(env.texts(), QStringList{QStringLiteral(
                "ただ今の時間帯前後(火、金の12：55～13：05)はサーバーでデータを更新していますのでこのコマンドは使用出来ません。")});
        }
        EXPECT_EQ(env.app.st.bytBusy, 0);
    }
}

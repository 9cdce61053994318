// The engine's handlers on the main window, offscreen, with scripted dialogs.
// The prediction starts from the committed state set directly in AppState.
#include "engine/analysis.h"
#include "engine/enginepanel.h"
#include "engine/frmfav.h"

#include "core/app.h"
#include "mainwindow/frmmain.h"
#include "platform/textfile.h"
#include "support/fakes.h"
#include "support/pointer.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::engine;

namespace {

// The main window with its design state reachable, for the controls whose
// ranges the design sets.
class DesignedMain : public frmMain {
public:
    using frmMain::frmMain;
    // The suppressor is held for the whole of designControls. With the engine attached, setting a
    // control can write AppState, as UpDown1 does with bytYosoKaisu, and that would overwrite the
    // state a test has prepared.
    void applyDesign()
    {
        EventSuppressor quiet;
        designControls();
    }
};

// Runs the real main window with the engine attached, while services such as clock, random source,
// message boxes, sound and pump are fakes. Tests set app.st and the captions, start a command, and
// use the pump hook to act as the user while that command is still running.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        app.svc = fx.services();
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        QDir(dir.path()).mkpath(QStringLiteral("image"));
        for (int i = 1; i <= 11; ++i) {
            QFile f(dir.path() + QStringLiteral("/image/%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        fx.clock.set(QDateTime(QDate(2024, 5, 1), QTime(21, 5, 9)));
        // Held as a frmMain but created as a DesignedMain, which is what makes the static_cast to
        // DesignedMain valid in the tests that apply the design.
        main = std::make_unique<DesignedMain>(app);
        // Ending the program must not end the test process, so the callback does nothing.
        main->endApplication = [] {};
        // The fixture keeps a plain pointer and does not delete the panel. It is attached before
        // the state below is set, so nothing done while attaching can replace those values.
        panel = &attachEngine(app, *main);
        // The committed state of a plain run.
        AppState& s = app.st;
        s.bytYosoKaisu = 1;
        s.bytNoSosu = 1;
        s.bytSound = 1;
        s.bytWordNum = 5;
        s.bytRenda = 0;
        s.strPi = QString(2048, QLatin1Char('1'));
        s.strFibo = QString(1071, QLatin1Char('1'));
        s.intRndDegree = 1;
        s.lngRendaWait = 0;
        for (int n = 1; n <= 43; ++n)
            main->List1 << twoDigits(n);
        // These captions go into the kept log line as they stand; the first prediction test
        // expects ",300,月木データ,πを使用," right after the numbers.
        main->lblDatasu->setCaption(QStringLiteral("300"));
        main->lblYoubi->setCaption(QStringLiteral("月木データ"));
        main->lblRansu->setCaption(QStringLiteral("πを使用"));
        main->lblKigu->setCaption(QStringLiteral("奇と偶を決めない"));
        main->lblKankakugoukei->setCaption(QStringLiteral("数値は決めておかない"));
    }
    // The window on screen in its design state, for presses at window coordinates.
    void showDesigned()
    {
        // The design is applied before the window is shown, and the pending events are handled
        // before returning, so that controls are in place when a test works out window coordinates
        // from them.
        static_cast<DesignedMain*>(main.get())->applyDesign();
        main->show();
        QApplication::processEvents();
    }
    // Gives null when there is no child with this name and type. Most callers use the result at
    // once, so a renamed control ends in a crash rather than a failed check.
    template <class T>
    T* find(const char* name) const { return main->findChild<T*>(QString::fromLatin1(name)); }
    // In the order in which the numbers are displayed, so index i is also the index of the
    // matching ball in Shape10 and line in ldm.
    QList<Label*> numberLabels() const
    {
        return {find<Label>("Label1"), find<Label>("Label2"), find<Label>("Label3"),
                find<Label>("Label4"), find<Label>("Label5"), find<Label>("Label6")};
    }

    // The window is declared after the services and the app, so it is destroyed before them. The
    // panel pointer must not be used once main is gone.
    QTemporaryDir dir;
    test::FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    EnginePanel* panel = nullptr;
};

} // namespace

// Follows one prediction from the button to an idle window: six ascending numbers, the draw count,
// one kept line with the same numbers, and the controls unlocked again with the start button
// yellow and the stop button off.
TEST_F(PanelTest, PredictShowsLogsAndUnlocks)
{
    app.st.intLogMax = 25;
    find<CommandButton>("Command2")->Click();
    QStringList shown;
    for (Label* l : numberLabels())
        shown << l->caption();
    ASSERT_EQ(shown.size(), 6);
    // Each caption has two characters, so comparing the strings orders them as numbers: "09" comes
    // before "10". Strictly ascending also rules out a repeated number.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shown[i].size(), 2) << shown[i].toStdString();
        if (i) {
            EXPECT_LT(shown[i - 1], shown[i]);
        }
    }
    EXPECT_TRUE(numberLabels()[0]->toolTipText().startsWith(QStringLiteral("総データから過去統計：")));
    EXPECT_TRUE(find<Label>("Label11")->caption().startsWith(QStringLiteral("この出目までの抽選回数：")));
    ASSERT_EQ(main->List5.size(), 1);
    EXPECT_TRUE(main->List5.first().startsWith(shown.join(QLatin1Char(',')) + QStringLiteral(",300,月木データ,πを使用,総数：")));
    EXPECT_TRUE(main->List2.isEmpty());
    EXPECT_EQ(app.st.bytBusy, 0);
    EXPECT_TRUE(find<CommandButton>("Command2")->enabled());
    EXPECT_EQ(find<CommandButton>("Command2")->backColor(), kYellow);
    EXPECT_FALSE(find<CommandButton>("Command10")->enabled());
    EXPECT_EQ(find<CommandButton>("Command10")->backColor(), kWhite);
    EXPECT_EQ(find<Shape>("Shape7")->borderWidth(), 3);
    EXPECT_TRUE(find<CommandButton>("Command18")->enabled());
    EXPECT_TRUE(find<CommandButton>("Command1")->enabled());
}

TEST_F(PanelTest, BatchRunWritesTheResultCsv)
{
    app.st.bytCsvOut = 1;
    app.st.bytYosoKaisu = 3;
    find<CommandButton>("Command2")->Click();
    const QStringList csv = QDir(dir.path() + QStringLiteral("/DataFolder")).entryList(QDir::Files);
    ASSERT_EQ(csv, QStringList{QStringLiteral("結果データ24_05_01_21_05_09.csv")});
    QFile f(dir.path() + QStringLiteral("/DataFolder/") + csv.first());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each of the three lines ends in a line feed, so the split yields a fourth, empty piece.
    const QList<QByteArray> lines = f.readAll().split('\n');
    EXPECT_EQ(lines.size(), 4);
    // A finished batch leaves the counter and the draw count empty, unlike a single prediction,
    // but it does put numbers in the labels.
    EXPECT_TRUE(find<Label>("lblCnt")->caption().isEmpty());
    EXPECT_TRUE(find<Label>("Label11")->caption().isEmpty());
    EXPECT_NE(numberLabels()[0]->caption(), QStringLiteral("?"));
}

// The mouse press itself runs the prediction and sets bytMouseDown. The Click that follows finds
// the flag set and only clears it; without the flag one mouse click would run two predictions. A
// keyboard click finds it clear and runs the command.
TEST_F(PanelTest, APressRunsThePredictionAndItsFlagEndsWithThePress)
{
    // High enough that no roll empties List5, so its size counts the runs.
    app.st.intLogMax = 100;
    showDesigned();
    const QPoint at = test::pointIn(main->Command2);
    test::pressAt(main.get(), at);
    EXPECT_EQ(main->List5.size(), 1);
    EXPECT_EQ(app.st.bytMouseDown, 1) << "the press still goes on";
    test::releaseAt(main.get(), at);
    EXPECT_EQ(app.st.bytMouseDown, 0);
    EXPECT_EQ(main->List5.size(), 1) << "the click after the press only clears the flag";
    test::clickAt(main.get(), at);
    EXPECT_EQ(main->List5.size(), 2);
    // A right press runs it as well; no Click follows it, and its flag goes with
    // its release.
    test::pressAt(main.get(), at, Qt::RightButton);
    test::releaseAt(main.get(), at, Qt::RightButton);
    EXPECT_EQ(main->List5.size(), 3);
    EXPECT_EQ(app.st.bytMouseDown, 0);
    // From the keyboard the click runs it.
    panel->Command2_Click();
    EXPECT_EQ(main->List5.size(), 4);
}

TEST_F(PanelTest, APredictionWhoseLogRollFailsShowsItsNumbersAndSaysTheLogWasNotWritten)
{
    // A file where the log folder should be: the roll at the log size cannot be written.
    QFile blocker(dir.path() + QStringLiteral("/LogFolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app.st.intLogMax = 25;
    // 24 lines and the prediction's own reach the limit of 25, so the roll starts and meets the
    // blocked folder.
    for (int i = 0; i < 24; ++i)
        main->List5 << QStringLiteral("line %1").arg(i);
    showDesigned();
    test::clickOn(main->Command2);
    for (Label* l : numberLabels()) {
        // toInt reports through the flag whether the caption was a number at all, so a label left
        // at "?" fails here instead of passing as zero.
        bool number = false;
        const int v = l->caption().toInt(&number);
        EXPECT_TRUE(number && l->caption().size() == 2 && v >= 1 && v <= 43) << l->caption().toStdString();
    }
    EXPECT_TRUE(find<Label>("Label11")->caption().startsWith(QStringLiteral("この出目までの抽選回数：")));
    EXPECT_TRUE(fx.msg.texts().contains(QStringLiteral("ログデータを保存出来ませんでした。")))
        << fx.msg.texts().join(QLatin1Char('|')).toStdString();
    // Nothing kept is lost: the lines wait in the kept log for the next roll or the end.
    EXPECT_EQ(main->List5.size(), 25);
    EXPECT_EQ(app.st.bytBusy, 0);
    EXPECT_TRUE(main->Command2->enabled());
}

TEST_F(PanelTest, AStopPressedWhileTheLogRollsEndsTheRunAsAStop)
{
    // A roll that fails on its own still shows the prediction; a stop pressed
    // while the roll looks for a name makes the roll give up as well, and the run
    // then ends as the stop asked, not as a finished prediction.
    struct Case {
        const char* name;
        bool folderBlocked;  // a file where the log folder should be
        bool stopInRoll;
        bool shown;
    };
    const Case cases[] = {
        {"the roll fails on its own: the prediction is shown", true, false, true},
        {"a stop while the roll runs: the stop path", false, true, false},
        {"a stop while a failing roll runs: the stop path", true, true, false},
    };
    showDesigned();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.path() + QStringLiteral("/LogFolder");
        // The previous case may have left either a plain file or a folder under this name.
        // Removing the file first and then the folder covers both.
        QFile::remove(folder);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        if (c.folderBlocked) {
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        app.st.intLogMax = 25;
        // With the sound off a finished prediction ends in a message box, so the recorded messages
        // tell a finished run from a stopped one.
        app.st.bytSound = 0;
        main->List5.clear();
        for (int i = 0; i < 24; ++i)
            main->List5 << QStringLiteral("line %1").arg(i);
        fx.msg.clear();
        // The 25th kept line starts the roll; the stop is pressed at its first pump.
        bool pressed = false;
        // Presses the stop button at the first pump that sees 25 kept lines, when the new line is
        // in the list and the roll has not emptied it. The flag is set before the click, so pumps
        // during the click do not press again.
        fx.pump.onPump = [&] {
            if (!c.stopInRoll || pressed || main->List5.size() != 25)
                return;
            pressed = true;
            test::clickOn(main->Command10);
        };
        test::clickOn(main->Command2);
        // The hook captures locals of this pass and has to be removed before they go.
        fx.pump.onPump = nullptr;

        EXPECT_EQ(pressed, c.stopInRoll);
        // The failure message is expected in all three cases, also when the folder is free,
        // because a stop makes the roll give up. The completion message follows only where the
        // prediction counts as finished.
        QStringList told{QStringLiteral("ログデータを保存出来ませんでした。")};
        if (c.shown)
            told << QStringLiteral("予想抽選完了。");
        EXPECT_EQ(fx.msg.texts(), told) << fx.msg.texts().join(QLatin1Char('|')).toStdString();
        for (Label* l : numberLabels()) {
            bool number = false;
            const int v = l->caption().toInt(&number);
            if (c.shown) {
                EXPECT_TRUE(number && l->caption().size() == 2 && v >= 1 && v <= 43) << l->caption().toStdString();
            } else {
                EXPECT_EQ(l->caption(), QStringLiteral("?"));
            }
        }
        EXPECT_EQ(find<Label>("Label11")->caption().startsWith(QStringLiteral("この出目までの抽選回数：")), c.shown);
        // Nothing kept is lost, and the window is idle again with no error left.
        EXPECT_EQ(main->List5.size(), 25);
        EXPECT_EQ(app.st.bytErr, 0);
        EXPECT_EQ(app.st.bytBusy, 0);
        EXPECT_TRUE(main->Command2->enabled());
        if (!c.shown) {
            EXPECT_EQ(main->Command2->toolTipText(), QStringLiteral("予想を開始します"));
        }
    }
}

// Three numbers cannot make a combination of six, so the run does not finish by itself and goes on
// pumping until the stop button is clicked at pump 500. No line is logged, and the labels go back
// to "?".
TEST_F(PanelTest, StopButtonEndsTheRun)
{
    main->List1 = QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    int pumps = 0;
    fx.pump.onPump = [&] {
        // Tests for equality so that the stop is clicked once, although pumps may follow it.
        if (++pumps == 500)
            find<CommandButton>("Command10")->Click();
    };
    app.st.intLogMax = 100;
    find<CommandButton>("Command2")->Click();
    EXPECT_GE(pumps, 500);
    EXPECT_TRUE(main->List5.isEmpty());
    EXPECT_EQ(app.st.bytErr, 0);
    EXPECT_FALSE(find<Frame>("Frame3")->visible());
    EXPECT_TRUE(find<CommandButton>("Command18")->enabled());
    EXPECT_EQ(numberLabels()[0]->caption(), QStringLiteral("?"));
    EXPECT_EQ(find<CommandButton>("Command2")->toolTipText(), QStringLiteral("予想を開始します"));
}

// With bytWaitNumShow on, the predict command opens a window of preset values and waits for a
// choice. Value 1 goes to button 0 and value 3 to button 2, and the unset one between them has an
// empty caption. Picking 12 sets the word digit to 1 + 2 = 3.
TEST_F(PanelTest, FavouriteWindowSetsTheWordDigit)
{
    app.st.bytWaitNumShow = 1;
    app.st.bytWaitNum1 = 5;
    app.st.bytWaitNum3 = 12;
    frmFav& fav = panel->favWindow();
    int pumpsWhileOpen = 0;
    // The user acts once the predict command waits for the choice (after the
    // wait for the window to load has seen it).
    fx.pump.onPump = [&] {
        // Acts at the second pump with the window loaded and nothing picked yet. The equality
        // keeps the block from running again if pumps occur inside it.
        if (fav.isLoaded() && app.st.bytWaitNumPicked == 0 && ++pumpsWhileOpen == 2) {
            EXPECT_EQ(fav.cmdFav[0]->caption(), QStringLiteral("5(&Q)"));
            EXPECT_TRUE(fav.cmdFav[1]->caption().isEmpty());
            EXPECT_EQ(fav.cmdFav[2]->caption(), QStringLiteral("12(&S)"));
            EXPECT_FALSE(main->isEnabled());
            fav.cmdFav_Click(1);  // empty: nothing happens
            EXPECT_TRUE(fav.isLoaded());
            fav.cmdFav[2]->Click();
        }
    };
    find<CommandButton>("Command2")->Click();
    EXPECT_EQ(app.st.bytWordNum, 3);
    EXPECT_FALSE(fav.isLoaded());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_NE(numberLabels()[0]->caption(), QStringLiteral("?"));
}

// The switch alone is not enough: with no preset value there is nothing to choose, so the
// prediction starts without opening the window.
TEST_F(PanelTest, FavouriteWindowIsNotShownWithoutWaitValues)
{
    app.st.bytWaitNumShow = 1;
    find<CommandButton>("Command2")->Click();
    EXPECT_FALSE(panel->favWindow().isLoaded());
    EXPECT_NE(numberLabels()[0]->caption(), QStringLiteral("?"));
}

// The word digit is the digit sum of the value, and the access key in the caption plays no part:
// 10 gives 1, 55 gives 10 and 99 gives 18. So despite its name it can have two digits.
TEST(FavouritePick, WordDigitFromTheValue)
{
    const std::vector<std::pair<QString, int>> table = {
        {QStringLiteral("5(&Q)"), 5}, {QStringLiteral("10(&R)"), 1}, {QStringLiteral("12(&S)"), 3},
        {QStringLiteral("15(&T)"), 6}, {QStringLiteral("55(&U)"), 10}, {QStringLiteral("99(&Z)"), 18}};
    for (const auto& [caption, digit] : table)
        EXPECT_EQ(favWordNum(caption), digit) << caption.toStdString();
    // An empty caption gives no value at all, which is different from a digit of 0.
    EXPECT_FALSE(favWordNum(QString()).has_value());
    // The key letter follows the button's index, from Q at 0 to Z at 9, whatever the value is. A
    // value of 0 means the button is unset and gives an empty caption.
    EXPECT_EQ(favCaption(0, 15), QStringLiteral("15(&Q)"));
    EXPECT_EQ(favCaption(9, 7), QStringLiteral("7(&Z)"));
    EXPECT_TRUE(favCaption(3, 0).isEmpty());
}

// In timing mode the end of the prediction does not unlock the window. The two frames change
// places: Frame1 moves away to 7080 and Frame2 takes the left edge of Shape8. Command15 then
// closes Frame2 and unlocks the rest.
TEST_F(PanelTest, TimingModeLeavesTheWindowLockedUntilClose)
{
    app.st.bytRenda = 1;
    find<CommandButton>("Command2")->Click();
    EXPECT_FALSE(find<CommandButton>("Command1")->enabled());
    EXPECT_TRUE(find<CommandButton>("Command15")->enabled());
    EXPECT_TRUE(find<CommandButton>("Command16")->enabled());
    EXPECT_FALSE(find<CommandButton>("Command14")->enabled());
    EXPECT_EQ(find<Frame>("Frame1")->left(), 7080);
    EXPECT_EQ(find<Frame>("Frame2")->left(), find<Shape>("Shape8")->left());
    find<CommandButton>("Command15")->Click();
    EXPECT_TRUE(find<CommandButton>("Command1")->enabled());
    EXPECT_FALSE(find<CommandButton>("Command15")->enabled());
    EXPECT_EQ(find<Frame>("Frame2")->left(), 7080);
    EXPECT_TRUE(find<UpDown>("UpDown3")->enabled());
}

// The count goes up by one per click and returns to 0 after 31. The wait is the new count plus
// one, times the multiplier: from 30 with multiplier 3 the count becomes 31 and the wait 32 * 3 =
// 96; the next click gives count 0 and wait 1 * 3 = 3.
TEST(TimingClick, CounterWaitAndAnimation)
{
    AppState st;
    st.intRendaBai = 3;
    st.bytRendaCnt = 30;
    prcRenda(st);
    EXPECT_EQ(st.bytRendaCnt, 31);
    EXPECT_EQ(st.lngRendaWait, 96);
    prcRenda(st);
    EXPECT_EQ(st.bytRendaCnt, 0);
    EXPECT_EQ(st.lngRendaWait, 3);

    // The return value is the picture to show next. Picture 1 is already up when a run begins, so
    // the first click from 0 gives 2, and after 11 it goes back to 1.
    st.bytRendaImage = 0;
    QList<int> frames;
    for (int i = 0; i < 12; ++i)
        frames << prcRenda(st);
    EXPECT_EQ(frames, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2}));
    st.intRendaBai = 5;
    st.bytRendaCnt = 30;
    prcRenda(st);
    EXPECT_EQ(st.lngRendaWait, 160);
    // While a click is still being handled another one is ignored: the result is 0, meaning no
    // picture, and the count stays at 31.
    st.bytRendaBusy = 1;
    EXPECT_EQ(prcRenda(st), 0);
    EXPECT_EQ(st.bytRendaCnt, 31);
}

TEST_F(PanelTest, MultiplierButtonCyclesThroughFive)
{
    CommandButton* b = find<CommandButton>("Command16");
    UpDown* spin = find<UpDown>("UpDown3");
    // The design is not applied in this test, so the range the button cycles through has to be set
    // here.
    spin->setRange(1, 5);
    b->setCaption(QStringLiteral("×1(&R)"));
    QStringList seen;
    // Starting from ×1, five clicks go through 2, 3, 4 and 5 and back to 1. The caption, the
    // spinner, the label and the shared multiplier must agree after each click.
    for (int i = 0; i < 5; ++i) {
        b->Click();
        seen << b->caption();
        EXPECT_EQ(app.st.intRendaBai, spin->value());
        EXPECT_EQ(find<Label>("lblRenda")->caption(), QString::number(spin->value()));
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("×2(&R)"), QStringLiteral("×3(&R)"), QStringLiteral("×4(&R)"),
                                 QStringLiteral("×5(&R)"), QStringLiteral("×1(&R)")}));
    EXPECT_EQ(app.st.intRendaBai, 1);
}

// The box accepts text, but only one of its own entries counts as a limit. 200 is an entry and is
// taken; 2 is not, so the box falls back to its "keep no log" entry, the limit becomes 0 and the
// lamp goes white.
TEST_F(PanelTest, LogSizeBoxTakesOnlyItsEntries)
{
    ComboBox* box = find<ComboBox>("Combo1");
    box->setText(QStringLiteral("200"));
    EXPECT_EQ(app.st.intLogMax, 200);
    EXPECT_EQ(find<Shape>("Shape32")->fillColor(), Color(0xC0FFFF));
    box->setText(QStringLiteral("2"));
    EXPECT_EQ(box->text(), QStringLiteral("ログを残さない"));
    EXPECT_EQ(app.st.intLogMax, 0);
    EXPECT_EQ(find<Shape>("Shape32")->fillColor(), kWhite);
}

TEST_F(PanelTest, RunSettingsWriteTheSharedState)
{
    find<CheckBox>("Check2")->setValue(1);
    EXPECT_EQ(app.st.bytCsvOut, 1);
    EXPECT_EQ(find<Shape>("Shape30")->fillColor(), Color(0xC0FFFF));
    app.st.bytYosoKaisu = 5;
    // Switching the batch output off leaves the number of predictions as it was, so the two
    // settings can be changed independently.
    find<CheckBox>("Check2")->setValue(0);
    EXPECT_EQ(app.st.bytCsvOut, 0);
    EXPECT_EQ(app.st.bytYosoKaisu, 5);
    UpDown* n = find<UpDown>("UpDown1");
    // The range is normally set by the design, which is not applied here, and a spinner holds its
    // value inside its range.
    n->setRange(1, 255);
    n->setValue(7);
    EXPECT_EQ(app.st.bytYosoKaisu, 7);
    EXPECT_EQ(find<Label>("lblYks")->caption(), QStringLiteral("7"));
    UpDown* deg = find<UpDown>("UpDown2");
    deg->setRange(1, 1000);
    deg->setValue(40);
    EXPECT_EQ(app.st.intRndDegree, 40);
    main->optRansu[1]->setValue(true);
    EXPECT_EQ(app.st.bytRndMode, 1);
    EXPECT_EQ(find<Label>("lblRansu")->caption(), QStringLiteral("フィボナッチ数列を使用"));
}

TEST_F(PanelTest, ShuffleShowsFixedNumbersAndUnlocks)
{
    // With the sound off the end of the shuffle is told by a message box, which is checked below.
    app.st.bytSound = 0;
    app.st.bytKobetuOn = 1;
    app.st.bytKobetuCnt = 2;
    // The array holds groups of one, two, three and four numbers one after another, and
    // bytKobetuCnt picks the group. A count of 2 means the third group, at indexes 3 to 5: 7, 21
    // and 30.
    app.st.bytKobetu = {1, 2, 3, 7, 21, 30, 7, 8, 9, 10};
    app.st.bytDemeJoukenAri = 0;
    panel->Command5_Click();
    QStringList shown;
    for (Label* l : numberLabels())
        shown << l->caption();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("07"), QStringLiteral("21"), QStringLiteral("30"),
                                  QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")}));
    EXPECT_EQ(main->Shape10[0]->fillColor(), kRed);
    EXPECT_EQ(main->Shape10[5]->fillColor(), kWhite);
    EXPECT_EQ(fx.msg.texts(), QStringList{QStringLiteral("シャッフルが完了しました。")});
    // Check4 follows bytDemeJoukenAri, which is 0 here, so it stays off while the other controls
    // are unlocked.
    EXPECT_FALSE(find<CheckBox>("Check4")->enabled());
    EXPECT_TRUE(find<CommandButton>("Command2")->enabled());
    EXPECT_FALSE(find<CommandButton>("Command10")->enabled());
    EXPECT_EQ(main->List1.size(), 43);
    EXPECT_EQ(app.st.bytBusy, 0);
}

TEST_F(PanelTest, AnalysisPanelOpensOnAResultAndCopies)
{
    // The result set below shares 07, 33 and 43 with this draw, and those are the numbers the
    // carry-over line of the analysis must list.
    app.st.strSelData = QStringLiteral(",07,33,40,41,42,43,\r\n");
    const QStringList result{QStringLiteral("07"), QStringLiteral("13"), QStringLiteral("14"),
                             QStringLiteral("33"), QStringLiteral("39"), QStringLiteral("43")};
    QList<Label*> ls = numberLabels();
    for (int i = 0; i < 6; ++i)
        ls[i]->setCaption(result[i]);
    // Moving over the labels opens the analysis only when all six hold numbers. bytDemeDataDone
    // then marks it as open, and closing it with Command21 clears the mark.
    panel->Label_MouseMove();
    EXPECT_EQ(app.st.bytDemeDataDone, 1);
    EXPECT_TRUE(find<Frame>("Frame3")->visible());
    EXPECT_FALSE(find<CommandButton>("Command18")->enabled());
    const QStringList lines = find<Label>("lblJoken")->caption().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 35);
    EXPECT_EQ(lines[8], QStringLiteral("伝承出目：07 33 43"));
    find<CommandButton>("Command7")->Click();
    EXPECT_EQ(fx.desktop.clipboardText(), find<Label>("lblJoken")->caption());
    find<CommandButton>("Command21")->Click();
    EXPECT_FALSE(find<Frame>("Frame3")->visible());
    EXPECT_EQ(app.st.bytDemeDataDone, 0);
    // One label without a number is enough to keep the panel closed.
    ls[2]->setCaption(QStringLiteral("?"));
    panel->Label_MouseMove();
    EXPECT_EQ(app.st.bytDemeDataDone, 0);
}

// The total of the six past counts is compared with two bounds. Text2 turns red when the total is
// at least its value, Text3 when the total is below its value. With a total of 120, bounds of 120
// colour only Text2 and bounds of 121 only Text3.
TEST_F(PanelTest, BoundsBoxMarksThePastStatisticsTotal)
{
    for (Label* l : numberLabels())
        l->setCaption(QStringLiteral("01"));
    const QStringList result{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                             QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06")};
    for (int i = 0; i < 6; ++i)
        numberLabels()[i]->setCaption(result[i]);
    app.st.lngKakoTokei1 = 20; app.st.lngKakoTokei2 = 20; app.st.lngKakoTokei3 = 20;
    app.st.lngKakoTokei4 = 20; app.st.lngKakoTokei5 = 20; app.st.lngKakoTokei6 = 20;  // total 120
    find<CheckBox>("chkUp")->setValue(1);
    find<CheckBox>("chkDown")->setValue(1);
    EXPECT_EQ(find<TextBox>("Text2")->backColor(), Color(0xC0FFC0));
    struct Case { QString up, down; Color upColor, downColor; };
    const Case cases[] = {
        {QStringLiteral("120"), QStringLiteral("120"), kRed, kBlack},
        {QStringLiteral("121"), QStringLiteral("121"), kBlack, kRed},
    };
    for (const Case& c : cases) {
        // The display is skipped while this mark is set, so it is cleared before each pass to have
        // the colours worked out again.
        app.st.bytDemeDataDone = 0;
        find<TextBox>("Text2")->setText(c.up);
        find<TextBox>("Text3")->setText(c.down);
        panel->prcJokenDisp();
        EXPECT_EQ(find<TextBox>("Text2")->foreColor(), c.upColor) << c.up.toStdString();
        EXPECT_EQ(find<TextBox>("Text3")->foreColor(), c.downColor) << c.down.toStdString();
    }
    // An upper bound of 1 leaves the colour as it was.
    app.st.bytDemeDataDone = 0;
    find<TextBox>("Text3")->setText(QStringLiteral("1"));
    panel->prcJokenDisp();
    // The last case left Text3 red. A total of 120 is not below 1, so had the bound been evaluated
    // the box would now be black; staying red shows that it was skipped.
    EXPECT_EQ(find<TextBox>("Text3")->foreColor(), kRed);
    // Only digits stay in the bound boxes.
    find<TextBox>("Text2")->setText(QStringLiteral("12a"));
    // One other character empties the whole box; the digits before it are not kept.
    EXPECT_TRUE(find<TextBox>("Text2")->text().isEmpty());
}

// The sums can be followed by hand. The total is 7 + 13 + 14 + 33 + 39 + 43 = 149, and the sum of
// the digits is 7 + 4 + 5 + 6 + 12 + 7 = 41. The gaps are 6, 1, 19, 6 and 4, which gives 36 in
// all, a largest of 19 and a smallest of 1.
TEST(AnalysisText, LinesOfTheExampleResult)
{
    JokenInput in;
    in.d = {7, 13, 14, 33, 39, 43};
    in.strSelData = QStringLiteral(",01,02,03,04,05,06,\r\n");
    in.lngKosuDatasu = 300;
    in.youbiCaption = QStringLiteral("月木データ");
    in.strZenkaiYoubi = QStringLiteral("木");
    in.strZenkaiDeme = QStringLiteral("01,02,03,04,05,06");
    in.strZenzenkaiYoubi = QStringLiteral("月");
    in.strZenzenkaiDeme = QStringLiteral("10,11,12,13,14,15");
    in.strDemeAveUd = QStringLiteral("U3D3");
    in.kakoTokei = {40, 41, 42, 43, 44, 45};
    in.kakoTokeiAve = 42;
    const QString text = jokenText(in);
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
    const QStringList l = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(l.size(), 35);
    // The three-part sums pair the numbers, 7 + 13, 14 + 33 and 39 + 43; the two-part sums take
    // three each, giving 34 and 115. Only 13 and 14 are neighbours, so the adjacent count is 1.
    // The up/down text is passed in and copied.
    const QStringList head{
        QStringLiteral("出目：07,13,14,33,39,43"), QStringLiteral("データ数：300"), QStringLiteral("絞り込みデータ数：300"),
        QStringLiteral("奇数偶数割合：奇数5偶数1"), QStringLiteral("曜日データ：月木データ"),
        QStringLiteral("前回出目：木 01,02,03,04,05,06"), QStringLiteral("前々回出目：月 10,11,12,13,14,15"),
        QStringLiteral("最大,最小間隔：19,1"), QStringLiteral("伝承出目：なし"), QStringLiteral("3分割合計：20 47 82"),
        QStringLiteral("2分割合計：34 115"), QStringLiteral("平均上下：U3D3"), QStringLiteral("総数：149"),
        QStringLiteral("総数2：41"), QStringLiteral("間隔合計：36"), QStringLiteral("隣接：1")};
    EXPECT_EQ(l.mid(0, 16), head);
    // The lines in this block stay empty but are still written, so the past statistics begin at
    // index 27 and the text has 35 lines.
    for (int i = 16; i < 27; ++i)
        EXPECT_TRUE(l[i].isEmpty()) << i;
    EXPECT_EQ(l[27], QStringLiteral("07過去統計：40回"));
    EXPECT_EQ(l[32], QStringLiteral("43過去統計：45回"));
    EXPECT_EQ(l[33], QStringLiteral("過去統計合計：255"));
    EXPECT_EQ(l[34], QStringLiteral("平均値：42"));
}

// ---- the lock routines ------------------------------------------------------------

namespace {

// A control's own enabled state (not its parent's).
bool ownEnabled(QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

} // namespace

// Runs the four lock and unlock routines from each mix of timing mode, starting state, number
// conditions and memo position, and compares each control with the table. When a routine is meant
// to treat a control differently, change its row here as well.
TEST_F(PanelTest, LockRoutinesFollowTheirTable)
{
    // on / off, or '-' for a control the routine leaves as it was; for the
    // timing controls a second letter gives the state with the mode off.
    const QStringList settingsAndShell{
        "Command1", "Command4", "Command5", "Command6", "Command8", "Command9", "Check1", "Check2", "Check3",
        "Check5", "UpDown1", "lblYks", "Label24", "UpDown2", "lblRandom", "Label33", "Label34", "Combo1",
        "optRansu", "chkRenda", "chkKigu", "chkSkobetu", "chkKankaku", "chkAve", "chkDensyo", "chkKakodeme",
        "chkRinsetu", "chkJogai", "chkRandKotoba", "chkKmr", "chkKankakuSyo", "chkKankakuDai", "chkSaisyoDeme",
        "chkSaidaiDeme", "chkDemeBnsn", "chkKnkkSyosai"};
    // One row for controls that behave alike, with a two-character code for each routine. The
    // first character applies with the timing mode on, the second with it off: "1-" means enabled
    // in timing mode and left alone otherwise.
    struct Row { QStringList names; const char* lock; const char* unlock; const char* shLock; const char* shUnlock; };
    // Each column: state with the timing mode on, then with it off.
    const std::vector<Row> rows = {
        {settingsAndShell, "00", "11", "00", "11"},
        {{"Check4"}, "00", "JJ", "00", "JJ"},
        {{"Command12"}, "00", "11", "00", "11"},
        {{"Command11", "Command13"}, "00", "11", "00", "--"},
        {{"Text1"}, "00", "11", "00", "MM"},
        {{"Command10"}, "--", "00", "--", "00"},
        {{"Command14"}, "1-", "0-", "00", "--"},
        {{"Frame1"}, "--", "--", "00", "--"},
        {{"UpDown3", "lblRenda"}, "0-", "1-", "00", "10"},
        {{"Command15", "Command16", "Command17"}, "--", "--", "00", "--"},
        {{"Command18", "Frame3"}, "--", "--", "00", "--"},
        {{"Command2"}, "--", "--", "--", "--"},
        {{"Command3"}, "--", "--", "--", "--"},
    };
    EnginePanel* const pn = panel;
    const std::function<void()> routines[] = {[pn] { pn->prcCtlLock(); }, [pn] { pn->prcCtlUnlock(); },
                                              [pn] { pn->prcShuffleLock(); }, [pn] { pn->prcShuffleUnlock(); }};
    for (int r = 0; r < 4; ++r)
        for (int renda = 1; renda >= 0; --renda)
            for (bool start : {true, false})
                for (int ari = 0; ari <= 1; ++ari)
                    for (bool memoOpen : {true, false}) {
                        app.st.bytRenda = uint8_t(renda);
                        app.st.bytDemeJoukenAri = uint8_t(ari);
                        // findChildren is used because several widgets can share one name, as the
                        // option buttons of optRansu do.
                        QList<QWidget*> all;
                        for (const Row& row : rows)
                            for (const QString& n : row.names)
                                all << main->findChildren<QWidget*>(n);
                        // Both starting states are needed. A control that the routine leaves alone
                        // can be told from one it enables only when it starts disabled, and from
                        // one it disables only when it starts enabled.
                        for (QWidget* w : all)
                            w->setEnabled(start);
                        // The memo box counts as open at 240 and as put away at 7080. The M code
                        // in the table depends on this position.
                        main->Text1->setLeft(memoOpen ? 240 : 7080);
                        routines[r]();
                        for (const Row& row : rows) {
                            const char* cols[] = {row.lock, row.unlock, row.shLock, row.shUnlock};
                            const char want = cols[r][renda == 1 ? 0 : 1];
                            for (const QString& n : row.names) {
                                const QList<QWidget*> ws = main->findChildren<QWidget*>(n);
                                // A name that matches nothing would otherwise skip the inner loop
                                // and pass without checking anything.
                                ASSERT_FALSE(ws.isEmpty()) << n.toStdString();
                                for (QWidget* w : ws) {
                                    // The default branch below keeps this value, so '-' means that
                                    // the state is still the one set before the routine ran.
                                    bool expected = start;
                                    switch (want) {
                                    case '1': expected = true; break;
                                    case '0': expected = false; break;
                                    case 'J': expected = ari == 1; break;
                                    case 'M': expected = memoOpen; break;
                                    default: break;
                                    }
                                    // The control's own flag is compared because isEnabled also
                                    // turns false when a parent is disabled, and Frame3 in the
                                    // table is a parent that the routines switch.
                                    EXPECT_EQ(ownEnabled(w), expected)
                                        << "routine " << r << " " << n.toStdString() << " renda " << renda
                                        << " start " << start << " ari " << ari << " memo " << memoOpen;
                                }
                            }
                        }
                    }
}

// The lock hands the yellow colour and the tip from the start button to the stop button, and the
// unlock hands them back. In timing mode the lock also moves Frame1 onto Shape8, and the unlock
// returns it to 7080.
TEST_F(PanelTest, RunLockColoursTipsAndTimingPanel)
{
    app.st.bytRenda = 1;
    panel->prcCtlLock();
    EXPECT_EQ(main->Command2->backColor(), kSysButtonFace);
    EXPECT_EQ(main->Command10->backColor(), kYellow);
    EXPECT_EQ(main->Command10->toolTipText(), QStringLiteral("抽選を中止します"));
    EXPECT_EQ(main->Frame1->left(), main->Shape8->left());
    EXPECT_EQ(main->Frame1->top(), main->Shape8->top());
    panel->prcCtlUnlock();
    EXPECT_EQ(main->Command2->backColor(), kYellow);
    EXPECT_EQ(main->Command2->toolTipText(), QStringLiteral("予想を開始します"));
    EXPECT_EQ(main->Command10->backColor(), kWhite);
    EXPECT_TRUE(main->Command10->toolTipText().isEmpty());
    EXPECT_EQ(main->Frame1->left(), 7080);
    // With the timing mode off the panel stays where it is.
    app.st.bytRenda = 0;
    panel->prcCtlLock();
    EXPECT_EQ(main->Frame1->left(), 7080);
}

// ---- the shuffle command -------------------------------------------------------------

TEST_F(PanelTest, ShufflePassesByWordDigitTypeAndHowItWasStarted)
{
    // kotoba, type and word go into the shared state, r is the one random value on offer, and
    // mouse chooses between a press and a click. picks and riffles are the expected calls of the
    // two shuffle hooks.
    struct Case { int kotoba; int type; int word; double r; bool mouse; int picks; int riffles; };
    // Where the word digit counts, the passes are the whole part of r * word, plus one. With word
    // 3, 0.99 gives 2 + 1 = 3, 0.5 gives 1 + 1 = 2 and 0.0 gives 1. With word 4, 0.99 gives 3 + 1
    // = 4.
    const Case cases[] = {
        {1, 0, 3, 0.99, false, 3, 0},  // keyboard, pick: 1..word passes
        {1, 0, 3, 0.0, false, 1, 0},
        {1, 0, 0, 0.99, false, 1, 0},  // word 0: exactly one
        {0, 0, 9, 0.99, false, 1, 0},  // without the word switch: one
        {1, 1, 4, 0.99, false, 0, 1},  // keyboard riffle: once, whatever the word says
        {1, 1, 4, 0.99, true, 0, 4},   // mouse riffle: 1..word times
        {0, 1, 4, 0.99, true, 0, 1},
        {1, 0, 3, 0.5, true, 2, 0},
    };
    int picks = 0, riffles = 0, timings = 0;
    for (const Case& c : cases) {
        picks = riffles = timings = 0;
        // The hooks only count, so the number of passes can be checked without shuffling List1.
        panel->hooks().shuffle2 = [&](QStringList&) { ++picks; };
        panel->hooks().shuffle3 = [&](QStringList&) { ++riffles; };
        panel->hooks().rndTiming = [&] { ++timings; };
        app.st.bytRandKotoba = uint8_t(c.kotoba);
        app.st.bytShuffleType = uint8_t(c.type);
        app.st.bytWordNum = uint8_t(c.word);
        // A mouse case leaves this flag set, since no release follows it here. The next keyboard
        // case would then only clear the flag and not shuffle.
        app.st.bytMouseDown = 0;
        fx.random.setValues({c.r});
        if (c.mouse)
            panel->Command5_MouseDown();
        else
            panel->Command5_Click();
        EXPECT_EQ(picks, c.picks) << c.kotoba << c.type << c.word << c.mouse;
        EXPECT_EQ(riffles, c.riffles) << c.kotoba << c.type << c.word << c.mouse;
        EXPECT_EQ(timings, picks) << "one timing step before each pick";
        // The keyboard's riffle and plain pick take no random value.
        EXPECT_EQ(fx.random.pending(), (!c.mouse && (c.type != 0 || c.kotoba != 1)) ? 1 : 0);
    }
}

// The press runs the shuffle and the flag tells the following Click to do nothing but clear it. If
// the button is released while the closing box is up, that Click does not come, and a flag left
// behind would swallow the next real click.
TEST_F(PanelTest, AShufflePressReleasedWhileItsBoxIsUpLeavesNoFlag)
{
    int picks = 0;
    panel->hooks().shuffle2 = [&](QStringList&) { ++picks; };
    app.st.bytShuffleType = 0;
    app.st.bytRandKotoba = 0;
    showDesigned();
    const QPoint at = test::pointIn(main->Command5);

    // The click that follows the press only clears the flag.
    app.st.bytSound = 1;
    test::pressAt(main.get(), at);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(app.st.bytMouseDown, 1) << "the press still goes on";
    test::releaseAt(main.get(), at);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(app.st.bytMouseDown, 0);

    // With the sound off the shuffle ends in a box; the user lets go while it is up,
    // no Click comes, and the flag goes with the press.
    app.st.bytSound = 0;
    // Releases the button while the box is showing, in the middle of the command that the press
    // started.
    fx.msg.onShow = [&](const test::MsgRecord&) { test::releaseAt(main.get(), at); };
    test::pressAt(main.get(), at);
    fx.msg.onShow = nullptr;
    EXPECT_EQ(fx.msg.texts(), QStringList{QStringLiteral("シャッフルが完了しました。")});
    EXPECT_EQ(picks, 2);
    EXPECT_EQ(app.st.bytMouseDown, 0);
    test::clickAt(main.get(), at);
    EXPECT_EQ(picks, 3) << "the next click runs it again";
}

// A shuffle makes the displayed result invalid, so the labels return to "?", the analysis panel is
// hidden and both done marks are cleared. With the sound on the end is played instead of shown in
// a box.
TEST_F(PanelTest, ShuffleWithTheSoundOnShowsNoBoxAndClearsTheResult)
{
    app.st.bytSound = 1;
    app.st.bytKobetuOn = 0;
    for (Label* l : numberLabels())
        l->setCaption(QStringLiteral("07"));
    main->Frame3->setVisible(true);
    app.st.bytDemeDataDone = 1;
    app.st.bytKakoTokeiDone = 1;
    panel->hooks().shuffle2 = [](QStringList&) {};
    panel->hooks().rndTiming = [] {};
    panel->Command5_Click();
    EXPECT_EQ(fx.msg.count(), 0);
    // The player is stopped first and then started from position 0, so a sound still running
    // begins again.
    EXPECT_EQ(fx.sound.commands(), (QStringList{QStringLiteral("stop mp3data"), QStringLiteral("play mp3data from 0")}));
    for (Label* l : numberLabels())
        EXPECT_EQ(l->caption(), QStringLiteral("?"));
    EXPECT_FALSE(main->Frame3->isVisible());
    EXPECT_EQ(app.st.bytDemeDataDone, 0);
    EXPECT_EQ(app.st.bytKakoTokeiDone, 0);
    EXPECT_TRUE(main->Label11->caption().isEmpty());
    EXPECT_EQ(main->Shape7->borderWidth(), 1);
    EXPECT_TRUE(ownEnabled(main->Command15));
    EXPECT_EQ(main->Command2->backColor(), kYellow);
}

// ---- timing clicks -------------------------------------------------------------------------

TEST_F(PanelTest, TimingClicksStepThroughElevenPictures)
{
    // Frame k's picture is k pixels wide, so the shown picture names its file.
    for (int i = 1; i <= 11; ++i) {
        // The format is named because the files end in .JPG and would otherwise be saved as JPEG.
        // The loader recognises the content, so a PNG under this name still opens.
        QImage img(i, 1, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(dir.path() + QStringLiteral("/image/%1.JPG").arg(i, 4, 10, QLatin1Char('0')), "PNG"));
    }
    app.st.bytRenda = 1;
    app.st.intRendaBai = 2;
    app.st.bytRendaCnt = 0;
    QList<int> widths;
    bool clicked = false;
    // The clicks have to be made while the prediction is running, since the timing button is
    // disabled before and after. They wait for the first picture, whose width must be 1.
    fx.pump.onPump = [&] {
        // The user clicks twelve times once the run has shown its first picture.
        if (!clicked && main->Image1->hasPicture()) {
            clicked = true;
            widths << main->Image1->picture().width();
            for (int i = 0; i < 12; ++i) {
                main->Command14->Click();
                widths << main->Image1->picture().width();
            }
        }
    };
    find<CommandButton>("Command2")->Click();
    // The starting picture and twelve clicks give 13 widths: up to 11, then back to 1 and 2.
    EXPECT_EQ(widths, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2}));
    EXPECT_EQ(app.st.bytRendaCnt, 12);
    // Twelve clicks from 0 leave the count at 12, so the wait is (12 + 1) * 2 = 26.
    EXPECT_EQ(app.st.lngRendaWait, 26);
    // The picture can also be clicked.
    main->Image1->Click();
    EXPECT_EQ(app.st.bytRendaCnt, 13);
}

// ---- run settings ---------------------------------------------------------------------------

TEST_F(PanelTest, RandomnessDegreeSpinnerCoversTheStoredRange)
{
    // The limits of the spinner come from the design, so it has to be applied before they are
    // read.
    static_cast<DesignedMain*>(main.get())->applyDesign();
    UpDown* deg = find<UpDown>("UpDown2");
    EXPECT_EQ(deg->min(), 1);
    EXPECT_EQ(deg->max(), 1000);
    // The list covers both ends of the range and values above 255, which would be lost if the
    // degree were held in a byte.
    for (int v : {250, 1, 251, 600, 1000}) {
        deg->setValue(v);
        EXPECT_EQ(app.st.intRndDegree, v);
        EXPECT_EQ(find<Label>("lblRandom")->caption(), QString::number(v));
    }
    // A value past the top is held at 1000, and the shared state keeps 1000 as well.
    deg->setValue(1001);
    EXPECT_EQ(app.st.intRndDegree, 1000);
}

// ---- favourite-number window ------------------------------------------------------------------

TEST_F(PanelTest, ClosingTheFavouriteWindowKeepsTheWordDigit)
{
    app.st.bytWaitNumShow = 1;
    app.st.bytWaitNum2 = 99;
    app.st.bytWordNum = 4;
    app.st.intLogMax = 100;
    frmFav& fav = panel->favWindow();
    // The user closes the window at the very first pump after it appeared.
    bool acted = false;
    int pumps = 0;
    fx.pump.onPump = [&] {
        // A limit on the waiting: if closing the window did not release the command, the test
        // would hang. Ending the program after 100000 pumps lets it return, and the check on
        // bytEnd then reports the failure.
        if (++pumps > 100000)
            app.st.bytEnd = 1;  // a command that waits for ever: end it and fail below
        // Closes the window as early as possible, at the first pump with it loaded, so the command
        // must also cope with a window that is gone before its wait for the choice begins.
        if (!acted && fav.isLoaded() && app.st.bytWaitNumPicked == 0) {
            acted = true;
            EXPECT_FALSE(main->isEnabled());
            fav.unload(UnloadMode::ControlMenu);
        }
    };
    find<CommandButton>("Command2")->Click();
    EXPECT_TRUE(acted);
    EXPECT_EQ(app.st.bytEnd, 0);
    EXPECT_EQ(app.st.bytWordNum, 4);
    // Closing without a choice also sets the picked mark, which is what ends the wait. The word
    // digit stays at 4, and the prediction runs as usual.
    EXPECT_EQ(app.st.bytWaitNumPicked, 1);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(main->List5.size(), 1);  // the prediction ran
    // Picking 99 sets the digit 18.
    EXPECT_EQ(favWordNum(favCaption(1, 99)), 18);
}

TEST_F(PanelTest, SpreadChartLinesEndAtTheMarkersOfTheShownNumbers)
{
    static_cast<DesignedMain*>(main.get())->applyDesign();
    // Chosen around the row break: 22 is the last marker of the first row and 23 the first of the
    // second, with 1 and 43 as the ends of the number range.
    const int shown[6] = {1, 13, 22, 23, 30, 43};
    for (int i = 0; i < 6; ++i)
        numberLabels()[i]->setCaption(twoDigits(shown[i]));
    panel->Label_MouseMove();
    ASSERT_EQ(app.st.bytDemeDataDone, 1);
    for (int i = 0; i < 6; ++i) {
        // The six lines share their starting x, and only the far end follows the number.
        EXPECT_EQ(main->ldm[i]->x1(), 3120);
        EXPECT_EQ(main->ldm[i]->x2(), markerLeft(shown[i])) << shown[i];
        EXPECT_EQ(main->ldm[i]->y2(), markerTop(shown[i])) << shown[i];
    }
    // Markers stand 240 apart with 22 in a row, so 22 is at 240 * 21 in the row at height 0, while
    // 23 starts again at 0 in the row at 120.
    EXPECT_EQ(markerLeft(22), 240 * 21);
    EXPECT_EQ(markerTop(22), 0);
    EXPECT_EQ(markerLeft(23), 0);
    EXPECT_EQ(markerTop(23), 120);
    for (int n = 0; n < 43; ++n)
        EXPECT_FALSE(main->s[n]->isVisible()) << n;
    // A second pass over a label changes nothing while the panel is open.
    numberLabels()[0]->setCaption(QStringLiteral("02"));
    panel->Label_MouseMove();
    // The label now says 02, but the line still ends at the marker of 1, because an open analysis
    // is not worked out again.
    EXPECT_EQ(main->ldm[0]->x2(), markerLeft(1));
}

TEST_F(PanelTest, FixedNumbersShowBeforeTheRun)
{
    struct Case { int cnt; QStringList labels; int red; };
    // The count picks a group from the array below: 0 takes index 0, 1 takes indexes 1 and 2, 2
    // takes 3 to 5, and 3 takes 6 to 9. The group is one larger than the count, and so is the
    // number of red balls.
    const Case cases[] = {
        {0, {"05", "?", "?", "?", "?", "?"}, 1},
        {1, {"07", "21", "?", "?", "?", "?"}, 2},
        {2, {"30", "31", "32", "?", "?", "?"}, 3},
        {3, {"40", "41", "42", "43", "?", "?"}, 4},
    };
    app.st.bytKobetuOn = 1;
    app.st.bytKobetu = {5, 7, 21, 30, 31, 32, 40, 41, 42, 43};
    for (const Case& c : cases) {
        app.st.bytKobetuCnt = uint8_t(c.cnt);
        // All balls start red, so those beyond the group must really be painted white to pass.
        for (int i = 0; i < 6; ++i)
            main->Shape10[i]->setFillColor(kRed);
        panel->prcKobetuDisp();
        QStringList got;
        for (Label* l : numberLabels())
            got << l->caption();
        EXPECT_EQ(got, c.labels) << c.cnt;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(main->Shape10[i]->fillColor(), i < c.red ? kRed : kWhite) << c.cnt << " " << i;
    }
    // Any other count paints the balls white and leaves the labels alone.
    app.st.bytKobetuCnt = 4;
    panel->prcKobetuDisp();
    // The 40 is left from the case before, which shows that the labels were not written for this
    // count.
    EXPECT_EQ(numberLabels()[0]->caption(), QStringLiteral("40"));
    EXPECT_EQ(main->Shape10[0]->fillColor(), kWhite);
    app.st.bytKobetuOn = 0;
    // With the fixed numbers switched off, the labels are reset to "?" instead of being left
    // alone.
    panel->prcKobetuDisp();
    for (Label* l : numberLabels())
        EXPECT_EQ(l->caption(), QStringLiteral("?"));
}

// A count of 1 puts the second group, 7 and 21, in force. The other entries of the array, such as
// 1, 4 and 5, are not, so their balls must stay white even if one of them is drawn.
TEST_F(PanelTest, ResultBallsMarkTheFixedNumbersInForce)
{
    app.st.bytKobetuOn = 1;
    app.st.bytKobetuCnt = 1;
    app.st.bytKobetuPer = 100;
    app.st.bytKobetu = {1, 7, 21, 4, 5, 6, 7, 8, 9, 10};
    find<CommandButton>("Command2")->Click();
    QStringList shown;
    for (Label* l : numberLabels())
        shown << l->caption();
    // An assertion, because the colour checks below would mean little if the two fixed numbers
    // were not in the result.
    ASSERT_TRUE(shown.contains(QStringLiteral("07")) && shown.contains(QStringLiteral("21"))) << shown.join(',').toStdString();
    for (int i = 0; i < 6; ++i) {
        const bool fixed = shown[i] == QStringLiteral("07") || shown[i] == QStringLiteral("21");
        EXPECT_EQ(main->Shape10[i]->fillColor(), fixed ? kRed : kWhite) << shown[i].toStdString();
    }
}

// The start-up: every refusal with its message, the idle main window it leaves,
// the stored settings it brings into range, and the notice it shows once.

#include "harness.h"

#include "core/frmwait.h"

#include "core/hosts.h"
#include "platform/textfile.h"
#include "support/pointer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace hk;
using namespace hk::test;

namespace {

// The single message expected wherever a start-up ends with the outcome "error": a picture is
// missing, a data or log folder cannot be made, or the application folder is empty.
const QString kStartError = QStringLiteral("メインフォームを起動中にエラーしました、終了します。");
const QString kClockText = QStringLiteral(
    "PCの時間が15分以上ずれているまたはインターネットの未接続、タイムアウト、セキュリティソフトによるブロックなどの可能性があります。");
// Expected for a start on Tuesday or Friday from 12:58:00 up to and including 13:05:59.
const QString kUpdateWindowText = QStringLiteral(
    "ただ今の時間帯前後(火、金の12：58～13：05)はサーバーでデータを更新していますのでHoshikazuを起動出来ません。");

// The tests in this fixture share one server, so whatever a test changes on it can reach the next
// test. Each run gets its own application folder or, where the point is what one run leaves for
// the next, deliberately reuses one.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so without a running server no
        // start-up is tried at all.
        ASSERT_TRUE(sharedServer().isRunning());
        // An ASSERT that fails leaves its test at once, before the line at the end that takes the
        // notice back. Clearing it here keeps such a notice from opening in the next test's
        // start-up.
        sharedServer().setNotice(QString());
    }
};

// ---- a normal start leaves the idle main window ---------------------------------------

TEST_F(StartupTest, NormalStartLeavesTheIdleMainWindow)
{
    // The folder is declared before the run so that it is destroyed after it; the other way round
    // the run would end with its files already gone.
    AppFolder dir;
    ProgramRun run(dir.path());
    // Once the wait routine has seen the dialog loaded, its cancel button is
    // neither usable nor shown for the rest of the start-up.
    int waitSeen = 0, cancelOffered = 0;
    // The hook is called while start() is working, which makes it the place to watch a dialog that
    // is gone again when start() returns.
    run.fx.pump.onPump = [&run, &waitSeen, &cancelOffered] {
        // The hook can run before the dialog exists, so the pointer, the loaded state and the
        // button are tested in that order before the button is read.
        if (run.app.fWait && run.app.fWait->isLoaded() && run.app.fWait->Command1) {
            ++waitSeen;
            // Either property is enough to count: a button that is hidden but enabled, or visible
            // but disabled, still breaks the rule.
            if (run.app.fWait->Command1->isEnabled() || run.app.fWait->Command1->visible())
                ++cancelOffered;
        }
    };
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    // The hook refers to counters declared after the run, which are therefore destroyed before it.
    // Clearing the hook means no later pump can reach them.
    run.fx.pump.onPump = nullptr;
    // One pass may fall between the dialog's loading and the moment the wait routine notices it,
    // so a single sighting of the cancel button is allowed.
    EXPECT_LE(cancelOffered, 1);
    // The strict comparison also fails when the dialog was never seen, since 0 is not greater than
    // 0; the check above would pass in that case.
    EXPECT_GT(waitSeen, cancelOffered);
    frmMain& m = *run.main;
    const AppState& st = run.app.st;

    EXPECT_EQ(st.bytMainReady, 1);
    EXPECT_FALSE(m.applicationEnded());
    EXPECT_TRUE(m.isLoaded());
    EXPECT_TRUE(m.isVisible());
    // A message box that should not have come is named by its text in the failure output.
    EXPECT_EQ(run.fx.msg.count(), 0) << run.fx.msg.texts().join(QLatin1Char('|')).toStdString();
    // The wait dialog must have been unloaded by the time the main window stands alone.
    EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frmWait")));

    // Row A: six "?".
    for (Label* l : {m.Label1, m.Label2, m.Label3, m.Label4, m.Label5, m.Label6})
        EXPECT_EQ(l->caption(), QStringLiteral("?"));
    // Rows B, C, H (before S), J, M, R: disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m.Command2, m.Command4, m.Command10, m.Command5, m.UpDown1, m.Check2, m.Command8,
             m.lblYks, m.Label24, m.Command14, m.Command18, m.Frame3, m.Frame1, m.Combo1, m.Label34,
             m.Command13, m.Command11, m.Text1, m.Command15, m.Command16, m.Command17, m.chkRenda,
             m.lblRenda, m.UpDown3, m.Check4})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Row D and F: the condition panel and the randomness source are hidden.
    for (CheckBox* b : m.panelBoxes()) {
        // Disabled and hidden are checked apart, because a hidden box can still be enabled.
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(b->visible()) << b->objectName().toStdString();
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m.optRansu[i]->visible());
    // Row E: Check4 keeps its visibility.
    EXPECT_TRUE(m.Check4->visible());
    // Row S: the randomness degree can be changed; the wizard can be entered.
    for (QWidget* w : std::initializer_list<QWidget*>{m.UpDown2, m.lblRandom, m.Label33, m.Command1})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(m.lblJoken->left(), 120);
    EXPECT_EQ(m.lblJoken->top(), 120);
    EXPECT_EQ(m.Image1->width(), m.Picture1->width());
    EXPECT_EQ(m.Combo1->text(), QStringLiteral("ログを残さない"));
    EXPECT_EQ(m.Combo1->listCount(), 10);
    EXPECT_EQ(m.Combo2->text(), QStringLiteral("白"));
    EXPECT_EQ(m.Frame3->backColor(), 0xFFFFFFu);
    EXPECT_EQ(m.Command9->toolTipText(), QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));

    // Folders and sounds.
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("DataFolder"))).isDir());
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("LogFolder"))).isDir());
    // The trailing blank in the filter picks the commands that open a sound and leaves out those
    // such as "close mp3data".
    const QStringList opens = run.fx.sound.commands().filter(QStringLiteral("open "));
    // The size is asserted fatally because the next checks index the list up to 2. It also fixes
    // the order in which the sounds are opened.
    ASSERT_EQ(opens.size(), 3);
    EXPECT_TRUE(opens[0].endsWith(QStringLiteral("crrect_answer3.mp3 alias mp3data")) ||
                opens[0].contains(QStringLiteral("mp3data")));
    EXPECT_TRUE(opens[1].contains(QStringLiteral("g_data")));
    EXPECT_TRUE(opens[2].contains(QStringLiteral("k_data")));
}

TEST_F(StartupTest, KeptLogIsLoadedIntoTheHiddenList)
{
    AppFolder dir;
    QDir().mkpath(dir.file(QStringLiteral("LogFolder")));
    // The last entry has no line end, so the file holds three entries and the list must not gain
    // an empty fourth one.
    ASSERT_TRUE(writeTextFile(dir.file(QStringLiteral("LogFolder/tempLog.dat")),
                              QStringLiteral("a,1\r\nb,2\r\nc,3")));
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    EXPECT_EQ(run.main->List5, (QStringList{QStringLiteral("a,1"), QStringLiteral("b,2"), QStringLiteral("c,3")}));
}

// ---- refusals ---------------------------------------------------------------------------

TEST_F(StartupTest, SecondInstanceIsRefusedWithItsMessage)
{
    AppFolder dir;
    ProgramRun run(dir.path());
    // Set before start(), because the question about another instance is asked during the
    // start-up.
    run.fx.instance.anotherRuns = true;
    EXPECT_EQ(run.start(), QStringLiteral("exit"));
    ASSERT_EQ(run.fx.msg.count(), 1);
    EXPECT_EQ(run.fx.msg.last().text, QStringLiteral("Hoshikazuはすでに起動しています。"));
    EXPECT_EQ(run.fx.msg.last().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(run.main->applicationEnded());
    // The refusal comes with the main form not loaded, although the form object itself exists and
    // can report that the application has ended.
    EXPECT_FALSE(run.main->isLoaded());
    EXPECT_EQ(run.app.st.bytEndErr, 1);
    EXPECT_EQ(run.app.st.bytMainReady, 0);
    // The question is about this application folder, not about the machine.
    EXPECT_EQ(run.fx.instance.folder(), run.app.st.strAppPath);
    // Comparing as QDir rather than as text lets two spellings of the same folder count as equal.
    EXPECT_EQ(QDir(run.fx.instance.folder()), QDir(dir.path()));
}

TEST_F(StartupTest, TemporaryFilesOfCutOffSavesGoAtTheNextStartOnly)
{
    // Each name is a data file's own name followed by a dot and six letters, one of them inside
    // the log folder, so the clean-up has to look there as well.
    const QStringList leftovers = {QStringLiteral("AppData.dat.PPuKYH"), QStringLiteral("MemoData.dat.nNPxsU"),
                                   QStringLiteral("LogFolder/tempLog.dat.SvQEad")};
    // Both names come close to the pattern. "backup" also has six letters after AppData.dat, and
    // notes.txt carries the very suffix of the first leftover, but neither may be deleted. A rule
    // that looked just at the length, or just at the suffix, would fail here.
    const QStringList kept = {QStringLiteral("AppData.dat.backup"), QStringLiteral("notes.txt.PPuKYH")};
    // The same set of files is tried both ways, so the presence of another instance is the sole
    // difference between deleting the leftovers and keeping them.
    for (bool another : {true, false}) {
        SCOPED_TRACE(another ? "another instance runs" : "alone");
        AppFolder dir;
        QDir().mkpath(dir.file(QStringLiteral("LogFolder")));
        for (const QString& name : leftovers + kept) {
            QFile f(dir.file(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("cut off");
        }
        ProgramRun run(dir.path());
        run.fx.instance.anotherRuns = another;
        // The outcome is not looked at here, since what matters is which files are left
        // afterwards.
        run.start();
        // A second instance may be in the middle of a save of its own.
        for (const QString& name : leftovers)
            EXPECT_EQ(QFileInfo::exists(dir.file(name)), another) << name.toStdString();
        // These survive in both passes, whether or not another instance runs.
        for (const QString& name : kept)
            EXPECT_TRUE(QFileInfo::exists(dir.file(name))) << name.toStdString();
    }
}

TEST_F(StartupTest, DamagedSettingsStartWithDefaultsAndKeepTheHistoryFile)
{
    AppFolder dir;
    // The content cannot be read as settings, which leads to the message and the default values
    // instead of a refusal.
    ASSERT_TRUE(writeTextFile(dir.file(QStringLiteral("AppData.dat")), QStringLiteral("garbage")));
    // Two draws in the history file's line form. Falling back to default settings must not reset
    // or rewrite this file.
    const QString history = QStringLiteral(",05,11,19,27,36,42,\r\n,01,02,03,04,05,06,\r\n");
    ASSERT_TRUE(writeTextFile(dir.file(QStringLiteral("出目データ.txt")), history));
    ProgramRun run(dir.path());
    EXPECT_EQ(run.start(), QStringLiteral("ready"));
    ASSERT_EQ(run.fx.msg.count(), 1);
    EXPECT_EQ(run.fx.msg.boxes().first().text,
              QStringLiteral("アプリケーションデータを開けませんでした、デフォルトの値を設定します。"));
    QString after;
    ASSERT_TRUE(readTextFile(dir.file(QStringLiteral("出目データ.txt")), &after));
    EXPECT_EQ(after, history);
}

TEST_F(StartupTest, ApplicationPathOf231CharactersIsRefused)
{
    // The two lengths on either side of the limit: 230 is the longest path accepted, 231 the
    // shortest refused.
    for (int length : {230, 231}) {
        SCOPED_TRACE(length);
        AppFolder dir(length);
        ProgramRun run(dir.path());
        // The path is still empty after construction; start() fills it in, so its length can be
        // checked just after that call.
        ASSERT_EQ(run.app.st.strAppPath.size(), 0);
        const QString outcome = run.start();
        // Makes sure the folder really gave a path of the wanted length as the program sees it,
        // otherwise the outcome would say nothing about the limit.
        ASSERT_EQ(run.app.st.strAppPath.size(), length);
        if (length == 230) {
            EXPECT_EQ(outcome, QStringLiteral("ready"));
            EXPECT_EQ(run.fx.msg.count(), 0);
        } else {
            EXPECT_EQ(outcome, QStringLiteral("exit"));
            ASSERT_EQ(run.fx.msg.count(), 1);
            EXPECT_EQ(run.fx.msg.last().text, QStringLiteral("パスが長すぎます。"));
        }
    }
}

TEST_F(StartupTest, LongTimeOutAsksAndOnlyYesGoesOn)
{
    struct Case {
        const char* value;
        bool asks;
        MsgAnswer answer;
        const char* outcome;
    };
    // 150000 passes without a question and 150001 is the first value that asks. Cancel ends the
    // program just as No does, so going on takes an explicit Yes.
    const Case cases[] = {
        {"150000", false, MsgAnswer::Yes, "ready"},
        {"150001", true, MsgAnswer::Yes, "ready"},
        {"150001", true, MsgAnswer::No, "exit"},
        {"300000", true, MsgAnswer::Cancel, "exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.outcome);
        AppFolder dir;
        // Written before the run is built, so the value is in place when the start-up reads it.
        ASSERT_TRUE(writeTextFile(dir.file(QStringLiteral("TimeOut.txt")), QString::fromLatin1(c.value)));
        ProgramRun run(dir.path());
        // An answer is queued just for the cases that ask. It has to be there before start(),
        // because the question comes up while start() is still running.
        if (c.asks)
            run.fx.msg.pushAnswer(c.answer);
        EXPECT_EQ(run.start(), QString::fromLatin1(c.outcome));
        const QStringList texts = run.fx.msg.texts();
        // Checks both directions: the question appears when it is due and is absent when it is
        // not.
        EXPECT_EQ(texts.contains(QStringLiteral("タイムアウトの設定が長すぎますがよろしいですか？")), c.asks);
        if (c.asks) {
            EXPECT_EQ(run.fx.msg.boxes().first().buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(run.fx.msg.boxes().first().icon, MsgIcon::Question);
        }
    }
}

TEST_F(StartupTest, ClockThatNoServerConfirmsEndsTheProgram)
{
    AppFolder dir;
    // The run has to exist first, because the server's time is worked out from the run's own
    // clock.
    ProgramRun run(dir.path());
    // The server's clock is 20 minutes ahead of the PC's.
    sharedServer().setNow(run.fx.clock.now().addSecs(20 * 60));
    EXPECT_EQ(run.start(), QStringLiteral("exit"));
    // Exactly one message: a failed clock check is reported once, however many time sources were
    // asked.
    ASSERT_EQ(run.fx.msg.count(), 1);
    EXPECT_EQ(run.fx.msg.last().text, kClockText);
    EXPECT_EQ(run.fx.msg.last().icon, MsgIcon::Information);
    EXPECT_TRUE(run.main->applicationEnded());
}

TEST_F(StartupTest, SecondTimeSourceConfirmsWhenTheFirstFails)
{
    AppFolder dir;
    ProgramRun run(dir.path());
    // The fault is tied to the path of the first time source, so the second source on the same
    // server still answers with its date.
    const QString firstPath = QUrl(hosts::timeSourceUrl1()).path();
    ASSERT_TRUE(sharedServer().setFault(QStringLiteral("no-date"), firstPath));
    EXPECT_EQ(run.start(), QStringLiteral("ready"));
    // The failure of the first source must stay silent once the second one has confirmed the
    // clock.
    EXPECT_EQ(run.fx.msg.count(), 0);
    // The server outlives this test, so the fault is taken away for the tests that follow.
    sharedServer().setFault(QStringLiteral("none"));
}

TEST_F(StartupTest, ServerUpdateWindowOnTuesdayAndFriday)
{
    struct Case {
        QDateTime when;
        bool refused;
    };
    // The edges to the second. On Tuesday 12:57:59 still starts and 12:58:00 is refused; 13:05:59
    // is refused because the whole minute 13:05 belongs to the window, and 13:06:00 starts again.
    // Friday follows the same rule, while Wednesday at 13:00 is free.
    const Case cases[] = {
        {tuesdayAt(12, 57, 59), false},
        {tuesdayAt(12, 58, 0), true},
        {tuesdayAt(13, 5, 59), true},
        {tuesdayAt(13, 6, 0), false},
        {QDateTime(QDate(2025, 10, 3), QTime(13, 0)), true},   // Friday
        {QDateTime(QDate(2025, 10, 1), QTime(13, 0)), false},  // Wednesday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when.toString(Qt::ISODate).toStdString());
        AppFolder dir;
        // The case's time is handed to the run when it is built, so the result does not depend on
        // the day the test is run.
        ProgramRun run(dir.path(), c.when);
        const QString outcome = run.start();
        if (c.refused) {
            EXPECT_EQ(outcome, QStringLiteral("exit"));
            ASSERT_EQ(run.fx.msg.count(), 1);
            EXPECT_EQ(run.fx.msg.last().text, kUpdateWindowText);
        } else {
            EXPECT_EQ(outcome, QStringLiteral("ready"));
            EXPECT_EQ(run.fx.msg.count(), 0);
        }
    }
}

TEST_F(StartupTest, UnreadableKeptLogAsksWhetherToStartAnyway)
{
    for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        AppFolder dir;
        // A folder where the log file should be cannot be read as a file.
        QDir().mkpath(dir.file(QStringLiteral("LogFolder/tempLog.dat")));
        ProgramRun run(dir.path());
        // The answer is queued ahead of the question, which start() raises and waits for.
        run.fx.msg.pushAnswer(answer);
        const QString outcome = run.start();
        // At least one message, not exactly one: the question has to come first, and what may
        // follow it is left open.
        ASSERT_GE(run.fx.msg.count(), 1);
        EXPECT_EQ(run.fx.msg.boxes().first().text,
                  QStringLiteral("予想済ログデータを開く際にエラーしました、このまま起動しますか？"));
        if (answer == MsgAnswer::Yes) {
            EXPECT_EQ(outcome, QStringLiteral("ready"));
            // After a Yes the program runs on with no error left in its state, so the unreadable
            // log does not count against later work.
            EXPECT_EQ(run.app.st.bytErr, 0);
            EXPECT_TRUE(run.main->isVisible());
        } else {
            EXPECT_EQ(outcome, QStringLiteral("exit"));
        }
    }
}

TEST_F(StartupTest, AnyMissingPictureEndsWithTheStartUpError)
{
    // The first, the last used here and one in between, so that a check of a single picture would
    // not be enough.
    for (int k : {1, 6, 11}) {
        SCOPED_TRACE(k);
        AppFolder dir;
        // The number is padded with zeros to four places: 1 gives 0001.JPG and 11 gives 0011.JPG.
        ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("image/%1.JPG").arg(k, 4, 10, QLatin1Char('0')))));
        ProgramRun run(dir.path());
        EXPECT_EQ(run.start(), QStringLiteral("error"));
        ASSERT_EQ(run.fx.msg.count(), 1);
        EXPECT_EQ(run.fx.msg.last().text, kStartError);
        EXPECT_EQ(run.fx.msg.last().icon, MsgIcon::Exclamation);
        // The error exit has to close the sounds as well, although the start-up never completed.
        const QStringList cmds = run.fx.sound.commands();
        EXPECT_TRUE(cmds.contains(QStringLiteral("close mp3data")));
        EXPECT_TRUE(cmds.contains(QStringLiteral("close k_data")));
        EXPECT_TRUE(run.main->applicationEnded());
        EXPECT_EQ(run.app.st.bytMainReady, 0);
    }
}

TEST_F(StartupTest, DataOrLogFolderThatCannotBeCreatedEndsWithTheStartUpError)
{
    for (const char* folder : {"DataFolder", "LogFolder"}) {
        SCOPED_TRACE(folder);
        AppFolder dir;
        // A plain file stands where the folder belongs.
        const QString name = QString::fromLatin1(folder);
        // The name may already be taken in the prepared folder. One call removes a file and the
        // next a directory with its content, so the name is free for the plain file written below.
        QFile::remove(dir.file(name));
        QDir(dir.file(name)).removeRecursively();
        ASSERT_TRUE(writeTextFile(dir.file(name), QStringLiteral("x")));
        ProgramRun run(dir.path());
        EXPECT_EQ(run.start(), QStringLiteral("error"));
        ASSERT_EQ(run.fx.msg.count(), 1);
        EXPECT_EQ(run.fx.msg.last().text, kStartError);
        EXPECT_TRUE(run.main->applicationEnded());
        // The error must not leave the wait dialog behind, since no main window would be there to
        // follow it.
        EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frmWait")));
        QString content;
        // The user's file is still there with its content: the start-up may not remove it to make
        // room for its folder.
        ASSERT_TRUE(readTextFile(dir.file(name), &content));
        EXPECT_EQ(content, QStringLiteral("x"));
    }
}

// A script that starts the program reads from its status whether it came up: every
// end the start-up takes on its own (a refusal, the error exit) is a failure; an
// end the user chose (a question answered with an ending choice, an end asked while
// the start-up ran) is not. The status is read as the run ends, as main() does.
TEST_F(StartupTest, EachEndOfTheStartUpGivesTheRunItsExitStatus)
{
    struct Case {
        const char* name;
        // Called once the run exists and before start(), so it can change both the run's fakes and
        // the folder on disk.
        std::function<void(ProgramRun&, const QString&)> prepare;
        QDateTime when;
        int pathLength; // 0: an ordinary folder
        bool empty;     // a new folder with nothing copied into it
        const char* outcome;
        int status;
    };
    // Builds a prepare step for a given answer. The answer is captured by value, because the
    // returned function is called long after this one has returned.
    const auto timeOut = [](MsgAnswer a) {
        return [a](ProgramRun& r, const QString& dir) {
            // 200000 lies above the 150000 that passes unasked, so the question is certain to come
            // and use up the queued answer.
            ASSERT_TRUE(writeTextFile(dir + QStringLiteral("/TimeOut.txt"), QStringLiteral("200000")));
            r.fx.msg.pushAnswer(a);
        };
    };
    const auto none = [](ProgramRun&, const QString&) {};
    // A Tuesday, but well before 12:58, so the update window plays no part in the cases that use
    // it.
    const QDateTime at11 = tuesdayAt(11, 0);
    const Case cases[] = {
        {"completed", none, at11, 0, false, "ready", 0},
        {"long time-out accepted", timeOut(MsgAnswer::Yes), at11, 0, false, "ready", 0},
        {"long time-out declined", timeOut(MsgAnswer::No), at11, 0, false, "exit", 0},
        {"long time-out cancelled", timeOut(MsgAnswer::Cancel), at11, 0, false, "exit", 0},
        {"unreadable kept log declined",
         [](ProgramRun& r, const QString& dir) {
             QDir().mkpath(dir + QStringLiteral("/LogFolder/tempLog.dat"));
             r.fx.msg.pushAnswer(MsgAnswer::No);
         },
         at11, 0, false, "exit", 0},
        {"an end asked while the start page loads",
         [](ProgramRun& r, const QString&) {
             // Sets the end flag from inside the start-up, once the wait dialog is loaded. This
             // counts as the user's choice, so the status stays 0 although the outcome is "exit".
             r.fx.pump.onPump = [&r] {
                 if (r.app.fWait && r.app.fWait->isLoaded())
                     r.app.st.bytEnd = 1;
             };
         },
         at11, 0, false, "exit", 0},
        {"path of 230 characters", none, at11, 230, false, "ready", 0},
        {"path of 231 characters", none, at11, 231, false, "exit", 1},
        {"second instance", [](ProgramRun& r, const QString&) { r.fx.instance.anotherRuns = true; }, at11, 0,
         false, "exit", 1},
        {"clock no server confirms",
         [](ProgramRun& r, const QString&) { sharedServer().setNow(r.fx.clock.now().addSecs(3600)); }, at11, 0,
         false, "exit", 1},
        {"server's update hours", none, tuesdayAt(12, 58), 0, false, "exit", 1},
        {"new empty folder", none, at11, 0, true, "error", 1},
        {"missing picture",
         [](ProgramRun&, const QString& dir) {
             ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/image/0011.JPG")));
         },
         at11, 0, false, "error", 1},
        {"log folder that cannot be made",
         [](ProgramRun&, const QString& dir) {
             ASSERT_TRUE(writeTextFile(dir + QStringLiteral("/LogFolder"), QStringLiteral("x")));
         },
         at11, 0, false, "error", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the run, as is the filled folder below, so whichever of the two is used
        // lasts until the run has been destroyed.
        QTemporaryDir emptyDir;
        std::unique_ptr<AppFolder> filled;
        // The filled folder is made just for the cases that need one; the others start in the bare
        // temporary directory.
        if (!c.empty)
            filled = c.pathLength ? std::make_unique<AppFolder>(c.pathLength) : std::make_unique<AppFolder>();
        const QString dir = c.empty ? emptyDir.path() : filled->path();
        ProgramRun run(dir, c.when);
        // No expected status is -1, so this value tells a run that never ended from one that ended
        // with 0.
        int endedWith = -1;
        // Takes the status at the very moment the application ends, not after start() has
        // returned, when it might have changed.
        run.main->endApplication = [&run, &endedWith] { endedWith = run.main->exitStatus(); };
        // An ASSERT inside a prepare step leaves that step alone. This wrapper carries the failure
        // outwards and stops the test before a badly prepared run is started.
        ASSERT_NO_FATAL_FAILURE(c.prepare(run, dir));
        EXPECT_EQ(run.start(), QString::fromLatin1(c.outcome)) << run.fx.msg.texts().join(QLatin1Char('|')).toStdString();
        run.fx.pump.onPump = nullptr;
        if (QString::fromLatin1(c.outcome) == QStringLiteral("ready")) {
            // A completed start-up must not have called endApplication at all, so the marker is
            // still in place.
            EXPECT_EQ(endedWith, -1) << "the run ended";
            EXPECT_EQ(run.main->exitStatus(), 0);
        } else {
            EXPECT_EQ(endedWith, c.status);
        }
        // An empty folder gives the start-up error and nothing else: no earlier message about
        // settings or other absent files.
        if (c.empty) {
            EXPECT_EQ(run.fx.msg.texts(), QStringList{kStartError});
        }
    }
}

// ---- stored settings brought into range ------------------------------------------------

TEST_F(StartupTest, StoredSettingsAreBroughtIntoRangeAndShown)
{
    struct Case {
        // The stored values come first and the values wanted after the start-up second, in the
        // same order.
        int yoso, degree, logMax, renda;
        int wantYoso, wantDegree, wantLogMax, wantRenda;
        const char* logText;
    };
    // A value that is not allowed is replaced by a default, not moved to the nearest limit:
    // degrees 0 and 1001 both become 5, and multipliers 0 and 6 both become 2. A log size of 30
    // becomes 0 although it lies between the accepted 0 and 200, so a plain range check would not
    // do. The count 0 becomes 1, while 255, the most a uint8_t holds, is kept.
    const Case cases[] = {
        {0, 0, 30, 0, 1, 5, 0, 2, "ログを残さない"},
        {7, 1001, -1, 6, 7, 5, 0, 2, "ログを残さない"},
        // A degree above 250 is kept and shown as it is.
        {255, 1000, 200, 3, 255, 1000, 200, 3, "200"},
        {1, 500, 1000, 5, 1, 500, 1000, 5, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        AppFolder dir;
        // The settings file is written before the run is built, so the values reach the program by
        // its normal way of loading.
        dir.writeSettings([&c](AppState& s) {
            s.bytYosoKaisu = uint8_t(c.yoso);
            s.intRndDegree = int16_t(c.degree);
            s.intLogMax = int16_t(c.logMax);
            s.intRendaBai = int16_t(c.renda);
        });
        ProgramRun run(dir.path());
        ASSERT_EQ(run.start(), QStringLiteral("ready"));
        const AppState& st = run.app.st;
        frmMain& m = *run.main;
        // Each setting is checked in the state and in the controls that show it, because a
        // correction made in one place alone would leave the window and the state apart.
        EXPECT_EQ(st.bytYosoKaisu, c.wantYoso);
        EXPECT_EQ(m.lblYks->caption(), QString::number(c.wantYoso));
        EXPECT_EQ(m.UpDown1->value(), c.wantYoso);
        EXPECT_EQ(st.intRndDegree, c.wantDegree);
        EXPECT_EQ(m.lblRandom->caption(), QString::number(c.wantDegree));
        EXPECT_EQ(m.UpDown2->value(), c.wantDegree);
        EXPECT_EQ(st.intLogMax, c.wantLogMax);
        EXPECT_EQ(m.Combo1->text(), QString::fromUtf8(c.logText));
        EXPECT_EQ(st.intRendaBai, c.wantRenda);
        EXPECT_EQ(m.UpDown3->value(), c.wantRenda);
        EXPECT_EQ(m.lblRenda->caption(), QString::number(c.wantRenda));
        // The multiplier is part of the button's caption: 3 gives "×3(&R)", where & marks the
        // access key.
        EXPECT_EQ(m.Command16->caption(), QStringLiteral("×%1(&R)").arg(c.wantRenda));
    }
}

TEST_F(StartupTest, BatchOptionTicksItsBox)
{
    AppFolder dir;
    // The two options are independent; they are set together so that one start shows the effect of
    // both.
    dir.writeSettings([](AppState& s) { s.bytCsvOut = 1; s.bytHelpIE = 1; });
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    EXPECT_EQ(run.main->Check2->value(), 1);
    // Ticking the box during the start-up must not switch the stored option back.
    EXPECT_EQ(run.app.st.bytCsvOut, 1);
    // Row G paints the batch indicator white again.
    EXPECT_EQ(run.main->Shape30->fillColor(), 0xFFFFFFu);
    EXPECT_EQ(run.main->Command9->toolTipText(), QStringLiteral("ヘルプＨＰをＩＥで開きます"));
}

// ---- the notice ------------------------------------------------------------------------------

TEST(NoticeCut, PageTextToNotice)
{
    // The text that marks the start of a notice within the page. What stands before its first
    // occurrence is dropped.
    const QString m = QStringLiteral("Hoshikazuお知らせ：");
    struct Case {
        QString page;
        QString notice;
    };
    // A page without the mark gives an empty notice. In the third page the leading blanks go, each
    // br tag in whatever spelling becomes CR LF, and the first empty line ends the notice, so
    // "more text" is lost; two br tags in a row end it likewise, which drops "c". A second mark is
    // ordinary text, a single LF becomes CR LF, and a notice that simply runs out gets no line end
    // added.
    const Case cases[] = {
        {QStringLiteral("<P>no notice here</P>"), QString()},
        {QString(), QString()},
        {QStringLiteral("x") + m + QStringLiteral("  one<br>two<BR />three\r\n\r\nmore text"),
         QStringLiteral("one\r\ntwo\r\nthree\r\n")},
        {m + QStringLiteral("a<Br>b<br><br>c"), QStringLiteral("a\r\nb\r\n")},
        {m + QStringLiteral("first") + m + QStringLiteral("second"),
         QStringLiteral("first") + m + QStringLiteral("second")},
        {m + QStringLiteral("line\nnext\n"), QStringLiteral("line\r\nnext\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutNotice(c.page), c.notice) << c.page.toStdString();
}

TEST_F(StartupTest, NewNoticeIsShownOnceConfirmed)
{
    AppFolder dir;
    ASSERT_TRUE(sharedServer().setNotice(QStringLiteral("新しいお知らせ\n二行目")));
    // The form the program holds: LF turned into CR LF, with one line end after the last line.
    const QString notice = QStringLiteral("新しいお知らせ\r\n二行目\r\n");
    {
        // Each run has its own block, so it is destroyed before the next one starts on the same
        // folder. What carries over is the content of that folder.
        ProgramRun run(dir.path());
        ASSERT_EQ(run.start(), QStringLiteral("ready"));
        EXPECT_EQ(run.app.st.strInfo, notice);
        EXPECT_TRUE(run.info->isLoaded());
        EXPECT_EQ(run.info->Text1->text(), notice);
        EXPECT_EQ(run.app.st.bytInfoOpen, 1);
        // The main window stays hidden for as long as the notice is open, and closing the notice
        // brings it up.
        EXPECT_FALSE(run.main->isVisible());

        // Typing into the notice is undone at once.
        run.info->Text1->setText(QStringLiteral("changed"));
        EXPECT_EQ(run.info->Text1->text(), notice);

        // Closing without the tick writes nothing but shows the main window.
        run.info->Command1->click();
        EXPECT_FALSE(run.info->isLoaded());
        EXPECT_EQ(run.app.st.bytInfoOpen, 0);
        EXPECT_TRUE(run.main->isVisible());
        EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("InfoLog.txt"))));
    }
    {
        // Shown again; this time ticked, unticked and ticked again before closing.
        ProgramRun run(dir.path());
        ASSERT_EQ(run.start(), QStringLiteral("ready"));
        ASSERT_TRUE(run.info->isLoaded());
        // The state of the tick at closing decides, not the number of changes: two ticks must
        // still leave one record in the log.
        run.info->Check1->setValue(1);
        run.info->Check1->setValue(0);
        run.info->Check1->setValue(1);
        run.info->Command1->click();
        QString log;
        ASSERT_TRUE(readTextFile(dir.file(QStringLiteral("InfoLog.txt")), &log));
        // The notice already ends with CR LF, so the one added here leaves an empty line after
        // each record.
        EXPECT_EQ(log, notice + QStringLiteral("\r\n"));
    }
    {
        // The log written by the run before now holds the notice, so the main window comes up
        // directly.
        ProgramRun run(dir.path());
        ASSERT_EQ(run.start(), QStringLiteral("ready"));
        EXPECT_FALSE(run.info->isLoaded());
        EXPECT_EQ(run.app.st.bytInfoOpen, 0);
        EXPECT_TRUE(run.main->isVisible());
    }
    sharedServer().setNotice(QString());
}

// A user who closes the notice the moment it shows (on a busy machine the close can
// come before the start-up looks again) gets the rest of the start-up and the main
// window, not a start-up that waits for ever with the main window left as it was.
TEST_F(StartupTest, NoticeClosedAsItShowsLeavesTheMainWindowAndAFinishedStartUp)
{
    AppFolder dir;
    ASSERT_TRUE(sharedServer().setNotice(QStringLiteral("すぐ閉じられるお知らせ")));
    ProgramRun run(dir.path());
    int closes = 0, passesAfter = 0;
    run.fx.pump.onPump = [&] {
        // Closes the notice on the first pass that finds it both loaded and visible; the counter
        // keeps later passes from closing it again.
        if (closes == 0 && run.info->isLoaded() && run.info->isVisible()) {
            ++closes;
            EXPECT_TRUE(run.info->close());
        } else if (closes > 0 && ++passesAfter == 5000) {
            run.app.st.bytEnd = 1; // a hang: let the test report it
        }
    };
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    run.fx.pump.onPump = nullptr;
    EXPECT_EQ(closes, 1);
    EXPECT_LT(passesAfter, 5000) << "the start-up kept waiting for the closed notice";
    // Closing the notice must not be taken for a wish to end the program, and the limit in the
    // hook was not reached.
    EXPECT_EQ(run.app.st.bytEnd, 0);
    EXPECT_EQ(run.app.st.bytMainReady, 1);
    EXPECT_FALSE(run.info->isLoaded());
    EXPECT_EQ(run.app.st.bytInfoOpen, 0);
    EXPECT_TRUE(run.main->isLoaded());
    EXPECT_TRUE(run.main->isVisible()) << "no window left on the screen";
    sharedServer().setNotice(QString());
}

// The notice log as the user has it, whatever wrote it: a confirmed notice is added
// after its bytes, in its own encoding, and nothing before it changes.
TEST_F(StartupTest, AConfirmedNoticeIsAddedAfterTheLogsOwnBytes)
{
    const QString notice = QStringLiteral("新しいお知らせ");
    ASSERT_TRUE(sharedServer().setNotice(notice));
    // The encoding of the log decides that of the new record. Content that is not valid UTF-8 is
    // followed by CP932, even when some of its bytes cannot be decoded there either. Content with
    // characters in UTF-8 or with a byte-order mark is followed by UTF-8. A log ending in a bare
    // LF already has its line end; the one ending in "old" needs CR LF first.
    const struct {
        const char* name;
        QByteArray content;
        bool utf8;         // the notice follows in UTF-8
        bool lineEndFirst; // the last notice had no line end
    } cases[] = {
        {"bytes it cannot decode", QByteArray("\x82\xa8\x92\x6d\x82\xe7\x82\xb9 \xFF\x80z\r\nold\r\n"), false, false},
        {"earlier notices in UTF-8", QByteArray("\xE5\x8F\xA4\xE3\x81\x84\r\n"), true, false},
        {"UTF-8 after a byte-order mark", QByteArray("\xEF\xBB\xBF" "old\r\n"), true, false},
        {"LF line ends", QByteArray("\x8C\xC3\x82\xA2\nold\n"), false, false},
        {"no line end after the last notice", QByteArray("\x8C\xC3\x82\xA2\r\nold"), false, true},
        {"the program's own format", toCp932(QStringLiteral("古いお知らせ\r\n")), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder dir;
        {
            // The inner block closes the file, so its bytes are on disk before the program opens
            // it.
            QFile f(dir.file(QStringLiteral("InfoLog.txt")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        ProgramRun run(dir.path());
        ASSERT_EQ(run.start(), QStringLiteral("ready"));
        ASSERT_TRUE(run.info->isLoaded());
        // Confirmed as the user does: the tick, then the close button.
        test::clickOn(run.info->Check1);
        // Without the tick nothing would be recorded, and the comparison of the bytes below would
        // fail for the wrong reason.
        ASSERT_EQ(run.info->Check1->value(), 1);
        test::clickOn(run.info->Command1);
        ASSERT_FALSE(run.info->isLoaded());
        QFile f(dir.file(QStringLiteral("InfoLog.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The notice as the program holds it, and the line end the log puts after it.
        const QString added = run.app.st.strInfo + QStringLiteral("\r\n");
        // Guards the expected value, which is built from the program's own state: an empty notice
        // there would reduce it to a bare line end.
        ASSERT_TRUE(added.startsWith(notice));
        // The old bytes unchanged, then a line end if the last record lacked one, then the new
        // record in the log's encoding.
        const QByteArray expected = c.content + (c.lineEndFirst ? QByteArray("\r\n") : QByteArray())
            + (c.utf8 ? added.toUtf8() : toCp932(added));
        const QByteArray got = f.readAll();
        // Shown as hex, because the content may not be printable in any one encoding.
        EXPECT_EQ(got, expected) << got.toHex(' ').toStdString();
    }
    sharedServer().setNotice(QString());
}

TEST_F(StartupTest, NoticeTickedThenUntickedIsNotRecorded)
{
    AppFolder dir;
    ASSERT_TRUE(sharedServer().setNotice(QStringLiteral("もう一つのお知らせ")));
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    ASSERT_TRUE(run.info->isLoaded());
    run.info->Check1->setValue(1);
    run.info->Check1->setValue(0);
    // Closes the window itself and not through the button, so this way out has to respect the
    // cleared tick too.
    run.info->userClose();
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("InfoLog.txt"))));
    sharedServer().setNotice(QString());
}

TEST_F(StartupTest, NoticeInAnotherLetterCaseInTheLogIsShown)
{
    AppFolder dir;
    ASSERT_TRUE(sharedServer().setNotice(QStringLiteral("Notice ABC")));
    // The same words in lower case, in the form the program records them, so the letter case is
    // the one difference that can keep the notice from counting as seen.
    ASSERT_TRUE(writeTextFile(dir.file(QStringLiteral("InfoLog.txt")), QStringLiteral("notice abc\r\n\r\n")));
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    EXPECT_TRUE(run.info->isLoaded());
    sharedServer().setNotice(QString());
}

} // namespace

namespace {

// A refused or failed start-up ends through the shutdown, which must not replace
// the kept log with the empty one of a start-up that never loaded it.
TEST_F(StartupTest, RefusedStartUpKeepsTheKeptLogAndTheSettingsOnDisk)
{
    struct Case {
        const char* name;
        std::function<void(ProgramRun&, AppFolder&)> prepare;
        QDateTime when;
        const char* outcome;
    };
    // Each case stops the start-up at a different check, and each has to leave through a shutdown
    // that saves nothing.
    const Case cases[] = {
        {"second instance", [](ProgramRun& r, AppFolder&) { r.fx.instance.anotherRuns = true; },
         tuesdayAt(11, 0), "exit"},
        {"update window", [](ProgramRun&, AppFolder&) {}, tuesdayAt(12, 59), "exit"},
        {"clock", [](ProgramRun& r, AppFolder&) { sharedServer().setNow(r.fx.clock.now().addSecs(3600)); },
         tuesdayAt(11, 0), "exit"},
        {"time-out declined",
         [](ProgramRun& r, AppFolder& d) {
             ASSERT_TRUE(writeTextFile(d.file(QStringLiteral("TimeOut.txt")), QStringLiteral("200000")));
             r.fx.msg.pushAnswer(MsgAnswer::No);
         },
         tuesdayAt(11, 0), "exit"},
        {"missing picture",
         [](ProgramRun&, AppFolder& d) { ASSERT_TRUE(QFile::remove(d.file(QStringLiteral("image/0004.JPG")))); },
         tuesdayAt(11, 0), "error"},
    };
    // Two entries without a final line end, so the log is neither empty nor in a form that would
    // hide an added line.
    const QString kept = QStringLiteral("25/09/25,01,02,03,04,05,06\r\n25/09/25,07,08,09,10,11,12");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder dir;
        QDir().mkpath(dir.file(QStringLiteral("LogFolder")));
        ASSERT_TRUE(writeTextFile(dir.file(QStringLiteral("LogFolder/tempLog.dat")), kept));
        // Fixed numbers and a favourite word the user set in an earlier run.
        dir.writeSettings([](AppState& st) {
            // Gives the ten entries the values 30 to 39, so the file holds recognisable settings
            // that a rewrite with other values would change.
            for (int i = 0; i < 10; ++i)
                st.bytKobetu[i] = uint8_t(30 + i);
            st.strWord = QStringLiteral("ことば");
        });
        QFile settingsFile(dir.file(QStringLiteral("AppData.dat")));
        ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
        // The exact bytes before the run are kept for the comparison at the end, so a rewrite that
        // changed a single byte would show.
        const QByteArray settings = settingsFile.readAll();
        // The same QFile object is opened again after the run, and open() fails on a file that is
        // still open.
        settingsFile.close();
        ProgramRun run(dir.path(), c.when);
        c.prepare(run, dir);
        EXPECT_EQ(run.start(), QString::fromLatin1(c.outcome));
        // The shutdown has really been gone through, so the files were left alone by it and not
        // merely because it never ran.
        EXPECT_TRUE(run.main->applicationEnded());
        QString log;
        ASSERT_TRUE(readTextFile(dir.file(QStringLiteral("LogFolder/tempLog.dat")), &log));
        EXPECT_EQ(log, kept);
        ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(settingsFile.readAll(), settings) << "the settings file is not rewritten";
    }
}

} // namespace

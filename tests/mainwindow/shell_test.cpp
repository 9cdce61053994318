// The main window's shell and shutdown: window options kept across runs, the exit
// question, what the shutdown saves, the mini memo, help, and the wizard command.

#include "harness.h"

#include "core/hosts.h"
#include "core/waits.h"
#include "platform/realservices.h"
#include "platform/textfile.h"
#include "support/failingdisk.h"
#include "support/pointer.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace hk;
using namespace hk::test;

namespace {

// Both the fake message service and the real boxes are checked against this one text, so a change
// of wording is made here once.
const QString kExitQuestion = QStringLiteral("Hoshikazuを終了します、よろしいですか？");

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so a missing server shows
        // up as this one failure and not as many odd ones. The server is shared by the tests,
        // which is why a notice left by an earlier one is blanked before the program starts.
        ASSERT_TRUE(sharedServer().isRunning());
        sharedServer().setNotice(QString());
    }
};

// A stand-in for another window of the program: records its closing in a shared
// journal and, like the wizard screens, refuses a close from code unless its
// "meant" flag is set.
class RecordingForm : public Form {
public:
    // The journal is held by reference and must outlive the form. An empty note records the bare
    // name, and an empty mayClose never refuses.
    RecordingForm(const QString& name, QStringList& journal, std::function<QString()> note,
                  std::function<bool()> mayClose = {})
        : Form(name), journal_(journal), note_(std::move(note)), mayClose_(std::move(mayClose))
    {
    }

protected:
    // The guard is asked first and a refusal returns before note_ runs, so whatever the note does
    // happens only for a closing that goes through. The unload mode plays no part in the decision.
    void Form_QueryUnload(bool& cancel, UnloadMode) override
    {
        if (mayClose_ && !mayClose_()) {
            journal_ << objectName() + QStringLiteral(" refused");
            cancel = true;
            return;
        }
        // note_() is called at this very moment, side effects included. With a note the entry
        // reads like "frmMemo before-save", without one just "frmKosu".
        journal_ << objectName() + (note_ ? QStringLiteral(" ") + note_() : QString());
    }

private:
    QStringList& journal_;
    std::function<QString()> note_;
    std::function<bool()> mayClose_;
};

// ---- shutdown --------------------------------------------------------------------------

TEST_F(ShellTest, ClosingAsksAndCancelKeepsEverything)
{
    AppFolder dir;
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    // Drops whatever the start played, so the emptiness check further down speaks only for the
    // refused closes.
    run.fx.sound.clear();
    // The same window is closed twice. The second pass also shows that a refused close leaves
    // nothing behind that would skip the question next time, hence the count of 2 below.
    for (MsgAnswer a : {MsgAnswer::Cancel, MsgAnswer::No}) {
        run.fx.msg.pushAnswer(a);
        EXPECT_FALSE(run.main->userClose());
        EXPECT_TRUE(run.main->isLoaded());
    }
    EXPECT_EQ(run.fx.msg.count(), 2);
    EXPECT_EQ(run.fx.msg.last().text, kExitQuestion);
    EXPECT_EQ(run.fx.msg.last().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(run.app.st.bytEnd, 0);
    EXPECT_TRUE(run.fx.sound.commands().isEmpty());
    // The folder began without a settings file, so its absence shows that nothing was saved on the
    // way to a refused close.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("AppData.dat"))));
    EXPECT_FALSE(run.main->applicationEnded());
}

TEST_F(ShellTest, ShutdownStopsSoundsAndSavesSettingsAndKeptLog)
{
    AppFolder dir;
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    // Changed in memory only after the start, so finding these values in the file later proves
    // that the shutdown wrote them.
    run.app.st.intLogMax = 50;
    run.app.st.bytRndMode = 2;
    run.main->List5 = {QStringLiteral("line one"), QStringLiteral("line two")};
    run.fx.sound.clear();
    run.fx.msg.pushAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(run.main->userClose());

    EXPECT_TRUE(run.main->applicationEnded());
    EXPECT_EQ(run.app.st.bytEnd, 1);
    EXPECT_EQ(run.app.st.bytEndErr, 1);
    // The list is compared in order: mp3data is stopped and closed first, then g_data and k_data
    // are both stopped before either is closed.
    EXPECT_EQ(run.fx.sound.commands(),
              (QStringList{QStringLiteral("stop mp3data"), QStringLiteral("close mp3data"),
                           QStringLiteral("stop g_data"), QStringLiteral("stop k_data"),
                           QStringLiteral("close g_data"), QStringLiteral("close k_data")}));
    // Read into a separate AppState, so the checks look at the file and not at the memory of the
    // program that has just ended.
    auto saved = std::make_unique<AppState>();
    ASSERT_TRUE(dir.readSettings(saved.get()));
    EXPECT_EQ(saved->bytRndMode, 2);
    EXPECT_EQ(saved->intLogMax, 50);
    QString log;
    ASSERT_TRUE(readTextFile(dir.file(QStringLiteral("LogFolder/tempLog.dat")), &log));
    // Lines are joined by CR LF, with no line break after the last one.
    EXPECT_EQ(log, QStringLiteral("line one\r\nline two"));
}

// The question is skipped in two ways: by an error flag already set in the state, or by the unload
// mode alone. The end still has to save, so a flag from an earlier failure must not cut the
// shutdown short.
TEST_F(ShellTest, NoQuestionWhenEndingFromCodeAfterAFailureOrAtSessionEnd)
{
    struct Case {
        const char* name;
        std::function<void(AppState&)> prepare;
        UnloadMode mode;
    };
    // The first three cases set a flag. The last leaves the state untouched, so only
    // UnloadMode::AppWindows can be what silences the question there.
    const Case cases[] = {
        {"bytErr 1", [](AppState& s) { s.bytErr = 1; }, UnloadMode::ControlMenu},
        {"bytErr 2", [](AppState& s) { s.bytErr = 2; }, UnloadMode::ControlMenu},
        {"bytEndErr", [](AppState& s) { s.bytEndErr = 1; }, UnloadMode::Code},
        {"session end", [](AppState&) {}, UnloadMode::AppWindows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFolder dir;
        ProgramRun run(dir.path());
        ASSERT_EQ(run.start(), QStringLiteral("ready"));
        c.prepare(run.app.st);
        EXPECT_TRUE(run.main->unload(c.mode));
        // No answer was queued for this run; the count of 0 shows that no box was raised at all.
        EXPECT_EQ(run.fx.msg.count(), 0);
        EXPECT_TRUE(run.main->applicationEnded());
        EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("AppData.dat"))));
    }
}

TEST_F(ShellTest, ShutdownClosesTheOtherWindowsBeforeSavingTheSettings)
{
    AppFolder dir;
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    AppState& st = run.app.st;
    QStringList journal;
    const QString settings = dir.file(QStringLiteral("AppData.dat"));
    // Each closing hands a setting over (its name into a text field), as the wizard
    // screens hand their controls over, and notes whether the settings file holds
    // it already: the end may save early, but the last save must come after it.
    auto handOver = [&](const QString& name) {
        // The name is captured by copy because handOver's parameter is gone by the time the window
        // closes. The rest is captured by reference and lives in the test body until the end.
        return [&, name] {
            st.strSdataFukumu += name;
            auto onDisk = std::make_unique<AppState>();
            // When readSettings returns false the && stops there, so settings that cannot be read
            // count as "before-save".
            const bool held = dir.readSettings(onDisk.get()) && onDisk->strSdataFukumu.contains(name);
            return held ? QStringLiteral("after-save") : QStringLiteral("before-save");
        };
    };
    // Emptied so that the saved field can be compared as a whole: it ends up holding just the
    // letters that the five closings append.
    st.strSdataFukumu.clear();
    RecordingForm memo(QStringLiteral("frmMemo"), journal, handOver(QStringLiteral("M")));
    // The guard reads the flag at the moment of closing. The shutdown therefore has to set
    // bytSosuUnload to 1 before it unloads this window; otherwise the journal gets "frmSosu
    // refused" and the window stays loaded. The frmKosu and frmData windows work the same way with
    // their own flags.
    RecordingForm sosu(QStringLiteral("frmSosu"), journal, handOver(QStringLiteral("S")),
                       [&st] { return st.bytSosuUnload == 1; });
    RecordingForm kosu(QStringLiteral("frmKosu"), journal, handOver(QStringLiteral("K")),
                       [&st] { return st.bytKosuUnload == 1; });
    RecordingForm data(QStringLiteral("frmData"), journal, handOver(QStringLiteral("D")),
                       [&st] { return st.bytDataUnload == 1; });
    RecordingForm search(QStringLiteral("frmSearch"), journal, handOver(QStringLiteral("F")));
    // The load order is neither the expected closing order nor its reverse. Simply undoing the
    // loads would close frmSearch before frmData, while the journal below wants frmData first.
    for (Form* f : std::initializer_list<Form*>{&data, &search, &kosu, &sosu, &memo})
        f->load();
    // A wait dialog left up by an operation goes too.
    showWait(run.app);

    run.fx.msg.pushAnswer(MsgAnswer::Yes);
    ASSERT_TRUE(run.main->userClose());
    EXPECT_EQ(journal, (QStringList{QStringLiteral("frmMemo before-save"), QStringLiteral("frmSosu before-save"),
                                    QStringLiteral("frmKosu before-save"), QStringLiteral("frmData before-save"),
                                    QStringLiteral("frmSearch before-save")}));
    for (Form* f : std::initializer_list<Form*>{&data, &search, &kosu, &sosu, &memo})
        EXPECT_FALSE(f->isLoaded()) << f->objectName().toStdString();
    // The test holds no pointer to the wait dialog, so it is looked up by name in the registry.
    EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frmWait")));
    auto saved = std::make_unique<AppState>();
    ASSERT_TRUE(dir.readSettings(saved.get()));
    // The letters spell the closing order. The final F can be in the file only if a save took
    // place after the last window, frmSearch, had closed.
    EXPECT_EQ(saved->strSdataFukumu, QStringLiteral("MSKDF"));
    EXPECT_TRUE(run.main->applicationEnded());
}

// Two clicks must give two boxes in all, one for each request. A count of 3 would mean that the
// command and the closing it sets off each asked their own question.
TEST_F(ShellTest, ExitCommandAsksOnceAndEnds)
{
    AppFolder dir;
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    run.fx.msg.pushAnswer(MsgAnswer::No);
    run.main->Command3->click();
    EXPECT_TRUE(run.main->isLoaded());
    EXPECT_EQ(run.app.st.bytEnd, 0);

    run.fx.msg.pushAnswer(MsgAnswer::Yes);
    run.main->Command3->click();
    EXPECT_EQ(run.fx.msg.count(), 2);
    EXPECT_TRUE(run.main->applicationEnded());
    EXPECT_FALSE(run.main->isLoaded());
}

// ---- a save that fails at the end ---------------------------------------------------------

namespace {

// A file that cannot be opened gives the same empty result as a file with nothing in it, so
// callers cannot tell the two apart.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A run whose settings and kept log on disk are older than what it holds in memory.
struct ChangedRun {
    // The files are written after ProgramRun is built but before start(), so the program loads
    // them as its starting state. The snapshots are taken last, once both files are complete.
    explicit ChangedRun(AppFolder& dir) : dir(dir), run(dir.path())
    {
        dir.writeSettings([](AppState& s) { s.bytRndMode = 1; });
        QDir().mkpath(dir.file(QStringLiteral("LogFolder")));
        QFile log(dir.file(QStringLiteral("LogFolder/tempLog.dat")));
        if (log.open(QIODevice::WriteOnly))
            log.write("old line");
        // QFile buffers what it writes. Closing pushes "old line" to the disk before the snapshot
        // below reads it back through another handle.
        log.close();
        oldSettings = fileBytes(dir.file(QStringLiteral("AppData.dat")));
        oldLog = fileBytes(dir.file(QStringLiteral("LogFolder/tempLog.dat")));
    }
    // Moves memory ahead of the disk: bytRndMode goes from the saved 1 to 2, and the log gains
    // "new line" after "old line". Boxes and sounds from the start are dropped, so a test can
    // count from zero.
    bool start()
    {
        if (run.start() != QStringLiteral("ready"))
            return false;
        run.app.st.bytRndMode = 2;
        run.main->List5 << QStringLiteral("new line");
        run.fx.msg.clear();
        run.fx.sound.clear();
        return true;
    }
    // Compares whole contents, so a file that was cut short or half written by a failed save
    // counts as changed, just as a fully saved one does.
    bool diskUnchanged() const
    {
        return fileBytes(dir.file(QStringLiteral("AppData.dat"))) == oldSettings
            && fileBytes(dir.file(QStringLiteral("LogFolder/tempLog.dat"))) == oldLog;
    }
    // Only a reference: the AppFolder must be declared before the ChangedRun and outlive it,
    // because diskUnchanged() still asks it for paths.
    AppFolder& dir;
    ProgramRun run;
    QByteArray oldSettings, oldLog;
};

} // namespace

TEST_F(ShellTest, AFailedSaveAtTheEndIsNamedAndStayingKeepsEverythingForALaterEnd)
{
    AppFolder dir;
    ChangedRun r(dir);
    ASSERT_TRUE(r.start());
    // Comes after start(), because ChangedRun has to write its old files while the disk still
    // takes them.
    FailingDisk disk;
    ASSERT_TRUE(disk.active());

    r.run.fx.msg.pushAnswer(MsgAnswer::Yes);  // 終了します、よろしいですか？
    r.run.fx.msg.pushAnswer(MsgAnswer::No);   // do not end: stay
    clickOn(r.run.main->Command3);
    // An ASSERT, because with only one box last() would be the exit question and the checks below
    // would read the wrong text.
    ASSERT_EQ(r.run.fx.msg.count(), 2);
    const MsgRecord& box = r.run.fx.msg.last();
    EXPECT_TRUE(box.text.contains(QStringLiteral("AppData.dat"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("LogFolder/tempLog.dat"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("保存出来ませんでした")));
    EXPECT_EQ(box.buttons, MsgButtons::YesNoDefaultNo) << "Return would end and lose the changes";
    // Still running, with every change in memory and the files as they were.
    EXPECT_TRUE(r.run.main->isLoaded());
    EXPECT_FALSE(r.run.main->applicationEnded());
    // A finished end leaves both flags at 1. After staying they must read 0, since bytEndErr at 1
    // lets the window end without asking, and the later end in this test expects its question.
    EXPECT_EQ(r.run.app.st.bytEnd, 0);
    EXPECT_EQ(r.run.app.st.bytEndErr, 0);
    EXPECT_EQ(r.run.app.st.bytRndMode, 2);
    EXPECT_EQ(r.run.main->List5, (QStringList{QStringLiteral("old line"), QStringLiteral("new line")}));
    EXPECT_TRUE(r.diskUnchanged());
    EXPECT_TRUE(r.run.fx.sound.commands().isEmpty()) << "the sounds stay open for the run that goes on";

    // The disk is mended: the next end saves what was kept, asking only its question.
    disk.heal();
    // Forgets the two boxes of the failed attempt, so the count of 1 below belongs to the second
    // end alone and shows that no save failure was reported again.
    r.run.fx.msg.clear();
    r.run.fx.msg.pushAnswer(MsgAnswer::Yes);
    clickOn(r.run.main->Command3);
    EXPECT_EQ(r.run.fx.msg.count(), 1);
    EXPECT_TRUE(r.run.main->applicationEnded());
    auto saved = std::make_unique<AppState>();
    ASSERT_TRUE(dir.readSettings(saved.get()));
    EXPECT_EQ(saved->bytRndMode, 2);
    EXPECT_EQ(fileBytes(dir.file(QStringLiteral("LogFolder/tempLog.dat"))), QByteArray("old line\r\nnew line"));
}

namespace {

// A user who answers every box the program shows by pressing Return, noting what
// each box said.
class ReturnOnEveryBox {
public:
    // A modal box holds up the click that raised it, but its own event loop still serves timers.
    // Polling every 5 ms is how the box gets answered from inside the same thread.
    ReturnOnEveryBox()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast gives null both when nothing modal is up and when the modal window is not a
            // message box, and such a tick does nothing.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box may still be up at the next tick after its Return. Without this check its text
            // would be noted twice and the count of boxes would be wrong.
            if (!box || box == answered_)
                return;
            // The box is marked and its text taken before the key goes out, because the press may
            // close the box and let the program run on.
            answered_ = box;
            texts << box->text();
            keyClick(box, Qt::Key_Return);
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
    // A QPointer turns null when its box is deleted, so a later box that happens to be created at
    // the same address is still taken as a new one.
    QPointer<QMessageBox> answered_;
};

} // namespace

// The real boxes, answered with Return: yes to the end, and then the question about
// the files that could not be saved keeps the program with its changes.
TEST_F(ShellTest, ReturnOnTheFailedSaveQuestionStays)
{
    AppFolder dir;
    ChangedRun r(dir);
    ASSERT_TRUE(r.start());
    FailingDisk disk;
    ASSERT_TRUE(disk.active());
    QtMessageBox realBoxes;
    r.run.app.svc.msg = &realBoxes;
    {
        // The inner block ends the timer's life before the remaining checks, so Return is pressed
        // only during this one end.
        ReturnOnEveryBox user;
        clickOn(r.run.main->Command3);
        // The fake is put back before the ASSERT, which may leave the test early. realBoxes is
        // declared after r and so is destroyed before it; without this line r would be torn down
        // with a pointer to a dead object.
        r.run.app.svc.msg = &r.run.fx.msg;
        // Two boxes mean that the first Return counted as yes. That the window is still loaded
        // afterwards shows that the second one counted as no.
        ASSERT_EQ(user.texts.size(), 2) << user.texts.join(u'|').toStdString();
        EXPECT_EQ(user.texts.at(0), kExitQuestion);
        EXPECT_TRUE(user.texts.at(1).contains(QStringLiteral("このまま終了しますか？")));
    }
    EXPECT_TRUE(r.run.main->isLoaded());
    EXPECT_FALSE(r.run.main->applicationEnded());
    EXPECT_EQ(r.run.app.st.bytEnd, 0);
    EXPECT_EQ(r.run.main->List5, (QStringList{QStringLiteral("old line"), QStringLiteral("new line")}));
    EXPECT_TRUE(r.diskUnchanged());
}

TEST_F(ShellTest, EndingAnywayAfterAFailedSaveLeavesTheOldFiles)
{
    // Both ways of asking for the end: the exit command and the window's close box.
    for (bool byCommand : {true, false}) {
        SCOPED_TRACE(byCommand ? "終了" : "close box");
        AppFolder dir;
        ChangedRun r(dir);
        ASSERT_TRUE(r.start());
        // Built inside the loop and after r, so it is gone at the end of the pass, before the next
        // ChangedRun writes its old files.
        FailingDisk disk;
        r.run.fx.msg.pushAnswer(MsgAnswer::Yes);
        r.run.fx.msg.pushAnswer(MsgAnswer::Yes);  // end all the same
        if (byCommand)
            clickOn(r.run.main->Command3);
        else
            r.run.main->close(); // what the window manager's close box sends
        EXPECT_TRUE(r.run.main->applicationEnded());
        // The question named the files; nothing is said twice.
        ASSERT_EQ(r.run.fx.msg.count(), 2);
        EXPECT_TRUE(r.run.fx.msg.last().text.contains(QStringLiteral("AppData.dat")));
        // Ending all the same gives up the changes in memory, but the earlier settings and log
        // must survive byte for byte.
        EXPECT_TRUE(r.diskUnchanged());
    }
}

TEST_F(ShellTest, AnEndFromOutsideNamesWhatItCouldNotSaveOnStandardError)
{
    AppFolder dir;
    ChangedRun r(dir);
    ASSERT_TRUE(r.start());
    FailingDisk disk;
    // Standard error into a pipe: the failing disk refuses a file to catch it in.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // A second handle to the real standard error, needed to put descriptor 2 back once the pipe
    // has caught the message.
    const int savedErr = ::dup(2);
    ::dup2(fds[1], 2);
    // The result is kept and checked only after descriptor 2 is restored, because an ASSERT
    // returning from here would leave standard error tied to the pipe. Nothing reads the pipe
    // until the unload is over, so the message has to fit in the pipe's buffer.
    const bool ended = r.run.main->unload(UnloadMode::AppWindows);
    ::dup2(savedErr, 2);
    ::close(savedErr);
    ::close(fds[1]);
    QByteArray captured;
    char buf[4096];
    // The read sees the end of the data only when no write end is open any more. Both had to go
    // first: descriptor 2 through the second dup2, and fds[1] through its close. Otherwise this
    // loop would wait for ever.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        captured.append(buf, n);
    ::close(fds[0]);
    const QString err = QString::fromUtf8(captured);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(r.run.main->applicationEnded());
    EXPECT_EQ(r.run.fx.msg.count(), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("保存出来ませんでした"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("AppData.dat"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("LogFolder/tempLog.dat")));
    EXPECT_TRUE(r.diskUnchanged());
}

TEST_F(ShellTest, ShutdownClosesTheNoticeWindowWhichRecordsAConfirmedNotice)
{
    AppFolder dir;
    // Set before the program is started, because the start is what loads the notice window.
    ASSERT_TRUE(sharedServer().setNotice(QStringLiteral("終了時のお知らせ")));
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    ASSERT_TRUE(run.info->isLoaded());
    // The tick is the confirmation. The text reaches InfoLog.txt through the closing of the notice
    // window, so the shutdown has to unload that window as well as the main one.
    run.info->Check1->setValue(1);
    run.fx.msg.pushAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(run.main->userClose());
    EXPECT_FALSE(run.info->isLoaded());
    QString log;
    ASSERT_TRUE(readTextFile(dir.file(QStringLiteral("InfoLog.txt")), &log));
    EXPECT_TRUE(log.startsWith(QStringLiteral("終了時のお知らせ")));
    // An ASSERT that fails above skips this line; the blanking in SetUp covers that case for the
    // tests of this fixture.
    sharedServer().setNotice(QString());
}

// ---- window options kept across runs -----------------------------------------------------

TEST_F(ShellTest, WindowOptionsAreKeptAcrossRuns)
{
    AppFolder dir;
    // All three options start at 0, so the values seen in the second run can come only from what
    // the first run saved and not from defaults.
    dir.writeSettings([](AppState& s) {
        s.bytTemae = 0;
        s.bytSound = 0;
        s.bytBgBlack = 0;
    });
    {
        // The block destroys the first program before the second starts in the same folder, so the
        // options can pass between them only through the files.
        ProgramRun run(dir.path());
        ASSERT_EQ(run.start(), QStringLiteral("ready"));
        frmMain& m = *run.main;
        EXPECT_EQ(m.Check3->value(), 0);
        EXPECT_FALSE(run.fx.desktop.isAlwaysOnTop(&m));
        EXPECT_EQ(m.Check5->caption(), QStringLiteral("♪OFF"));
        m.Check3->setValue(1);
        m.Check5->setValue(1);
        m.Combo2->setText(QStringLiteral("黒"));
        EXPECT_TRUE(run.fx.desktop.isAlwaysOnTop(&m));
        run.fx.msg.pushAnswer(MsgAnswer::Yes);
        ASSERT_TRUE(m.userClose());
    }
    ProgramRun run(dir.path());
    ASSERT_EQ(run.start(), QStringLiteral("ready"));
    frmMain& m = *run.main;
    // From here on nothing is clicked: the state, captions, tooltip and colours must all have been
    // brought into line by the start itself.
    EXPECT_EQ(run.app.st.bytTemae, 1);
    EXPECT_EQ(m.Check3->value(), 1);
    EXPECT_EQ(m.Command17->caption(), QStringLiteral("手前解除(&S)"));
    EXPECT_EQ(m.Label31->caption(), QStringLiteral("有効"));
    EXPECT_TRUE(run.fx.desktop.isAlwaysOnTop(&m));
    EXPECT_EQ(m.Check5->value(), 1);
    EXPECT_EQ(m.Check5->caption(), QStringLiteral("♪ON"));
    EXPECT_EQ(m.Check5->toolTipText(), QStringLiteral("サウンドがONの状態"));
    EXPECT_EQ(m.Shape36->fillColor(), 0xC0FFFFu);
    EXPECT_EQ(m.Combo2->text(), QStringLiteral("黒"));
    EXPECT_EQ(m.Frame3->backColor(), 0x000000u);
    EXPECT_EQ(m.lblJoken->foreColor(), 0xFFFFFFu);
    // The mini memo stays closed.
    EXPECT_EQ(m.Command12->caption(), QStringLiteral("M(&O)"));
    EXPECT_FALSE(m.Text1->isEnabled());
}

// ---- shell controls ------------------------------------------------------------------------

class ReadyShell : public ShellTest {
protected:
    // The base SetUp goes first so that the notice is blank before the program starts. If the
    // start is not "ready", m stays null, but the test body is then skipped.
    void SetUp() override
    {
        ShellTest::SetUp();
        run = std::make_unique<ProgramRun>(dir.path());
        ASSERT_EQ(run->start(), QStringLiteral("ready"));
        m = run->main.get();
    }
    // Declared before run: members are destroyed in reverse order, so the program is torn down
    // while its folder object still exists. The pointer m is borrowed from run and owns nothing.
    AppFolder dir;
    std::unique_ptr<ProgramRun> run;
    frmMain* m = nullptr;
};

TEST_F(ReadyShell, TypedBackgroundOtherThanWhiteBecomesBlack)
{
    // Any text but 白 is rewritten to 黒 and sets bytBgBlack to 1, so the box, the flag and the
    // colours cannot disagree after free typing.
    m->Combo2->setText(QStringLiteral("x"));
    EXPECT_EQ(m->Combo2->text(), QStringLiteral("黒"));
    EXPECT_EQ(run->app.st.bytBgBlack, 1);
    EXPECT_EQ(m->Frame4->backColor(), 0u);
    EXPECT_EQ(m->chkUp->backColor(), 0u);
    m->Combo2->setText(QStringLiteral("白"));
    EXPECT_EQ(run->app.st.bytBgBlack, 0);
    EXPECT_EQ(m->Frame3->backColor(), 0xFFFFFFu);
    EXPECT_EQ(m->Label39->foreColor(), 0u);
}

TEST_F(ReadyShell, AlwaysOnTopButtonToggleLeavesTheBoxAlone)
{
    m->Check3->setValue(1);
    ASSERT_TRUE(run->fx.desktop.isAlwaysOnTop(m));
    // Enabled by hand, so the test does not depend on the state in which the start leaves this
    // button.
    m->Command17->setEnabled(true);
    m->Command17->click();
    // After the click the box still shows 1 while bytTemae is 0. Code that needs to know whether
    // the window is on top must therefore go by bytTemae and not by the box.
    EXPECT_EQ(m->Check3->value(), 1);
    EXPECT_FALSE(run->fx.desktop.isAlwaysOnTop(m));
    EXPECT_EQ(run->app.st.bytTemae, 0);
    EXPECT_EQ(m->Shape31->fillColor(), 0xFFFFFFu);
    EXPECT_EQ(m->Command17->caption(), QStringLiteral("常に手前(&S)"));
    // The tooltip is brought up to date by the mouse-move handler, so the test calls it directly
    // before reading the text.
    m->Command17_MouseMove();
    EXPECT_EQ(m->Command17->toolTipText(), QStringLiteral("メインフォームを常に手前に表示します"));
    m->Command17->click();
    EXPECT_TRUE(run->fx.desktop.isAlwaysOnTop(m));
    EXPECT_EQ(m->Label31->caption(), QStringLiteral("有効"));
}

// prcTemae needs both conditions. The flag without the memo window does nothing, the flag with it
// puts the window on top, and the memo window without the flag does nothing again.
TEST_F(ReadyShell, TopmostIsReassertedOnlyWithTheMemoWindowLoaded)
{
    run->app.st.bytTemae = 1;
    // Topmost is taken away behind the program's back, so a true result later can come only from
    // prcTemae.
    run->fx.desktop.setAlwaysOnTop(m, false);
    m->prcTemae();
    EXPECT_FALSE(run->fx.desktop.isAlwaysOnTop(m));

    Form memo(QStringLiteral("frmMemo"));
    memo.load();
    m->prcTemae();
    EXPECT_TRUE(run->fx.desktop.isAlwaysOnTop(m));
    run->app.st.bytTemae = 0;
    run->fx.desktop.setAlwaysOnTop(m, false);
    m->prcTemae();
    EXPECT_FALSE(run->fx.desktop.isAlwaysOnTop(m));
    memo.unload();
}

TEST_F(ReadyShell, RestoringTheWindowReassertsTopmost)
{
    run->app.st.bytTemae = 1;
    // Minimized first, so that going back to Normal is a real change of state for the window to
    // react to.
    m->setFormWindowState(FormWindowState::Minimized);
    run->fx.desktop.setAlwaysOnTop(m, false);
    m->setFormWindowState(FormWindowState::Normal);
    EXPECT_TRUE(run->fx.desktop.isAlwaysOnTop(m));
    run->app.st.bytTemae = 0;
    run->fx.desktop.setAlwaysOnTop(m, false);
    m->setFormWindowState(FormWindowState::Minimized);
    m->setFormWindowState(FormWindowState::Normal);
    EXPECT_FALSE(run->fx.desktop.isAlwaysOnTop(m));
}

TEST_F(ReadyShell, MiniMemoOpensOverThePanelAndClosesAgain)
{
    m->Command12->click();
    EXPECT_EQ(m->Command12->caption(), QStringLiteral("S(&O)"));
    EXPECT_EQ(m->Text1->left(), 240);
    // The open memo starts at 240 and is reckoned as 6495 wide. Command11 therefore ends at 240 +
    // 6495 - 15 = 6720, and Command13 ends exactly where Command11 begins.
    EXPECT_EQ(m->Command11->left(), 240 + 6495 - m->Command11->width() - 15);
    EXPECT_EQ(m->Command13->left(), m->Command11->left() - m->Command13->width());
    EXPECT_TRUE(m->Text1->isEnabled());
    EXPECT_TRUE(m->Command11->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{m->Check1, m->chkKigu, m->Check3, m->Check2,
                                                      m->Command8, m->UpDown1, m->optRansu[2]})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    m->Text1->setText(QStringLiteral("memo text"));
    m->Command12->click();
    EXPECT_EQ(m->Command12->caption(), QStringLiteral("M(&O)"));
    EXPECT_EQ(m->Text1->left(), 7080);
    EXPECT_EQ(m->Command11->left(), 7080);
    EXPECT_EQ(m->Command13->left(), 8640);
    EXPECT_FALSE(m->Text1->isEnabled());
    // Closing the memo must not simply enable everything that opening it disabled: Check3 comes
    // back, while the controls checked next depend on the wizard.
    EXPECT_TRUE(m->Check3->isEnabled());
    // Before the wizard ran, the batch box, folder and spinner stay off.
    EXPECT_FALSE(m->Check2->isEnabled());
    EXPECT_FALSE(m->Command8->isEnabled());
    EXPECT_EQ(m->Text1->text(), QStringLiteral("memo text"));
}

TEST_F(ReadyShell, LineBreakGoesInAtTheCaret)
{
    struct Case {
        QString text;
        int caret;
        QString want;
        int wantCaret;
    };
    // The break counts as two characters. With the caret at 2, "abcd" becomes "ab", CR LF, "cd",
    // and the caret moves to 4, just after the break.
    const Case cases[] = {
        {QStringLiteral("abcd"), 2, QStringLiteral("ab\r\ncd"), 4},
        {QStringLiteral("abcd"), 4, QStringLiteral("abcd\r\n"), 6},
        {QString(), 0, QStringLiteral("\r\n"), 2},
    };
    // The memo is opened first because its text box is disabled while it is closed.
    m->Command12->click();
    for (const Case& c : cases) {
        m->Text1->setText(c.text);
        m->Text1->setSelStart(c.caret);
        m->Command13->click();
        EXPECT_EQ(m->Text1->text(), c.want);
        EXPECT_EQ(m->Text1->selStart(), c.wantCaret);
    }
    // A break would bring 65534 characters to 65536. The button leaves such a text as it is and
    // does not insert half a break.
    m->Text1->setText(QString(65534, QLatin1Char('x')));
    m->Command13->click();
    EXPECT_EQ(m->Text1->text().size(), 65534);
    m->Command11->click();
    EXPECT_TRUE(m->Text1->text().isEmpty());
}

TEST_F(ReadyShell, HelpCopiesTheAddressOrOpensTheBrowser)
{
    run->app.st.bytHelpIE = 0;
    m->Command9->click();
    EXPECT_EQ(run->fx.desktop.clipboardText(), hosts::helpPageUrl());
    EXPECT_TRUE(run->fx.desktop.openedUrls().isEmpty());
    EXPECT_TRUE(hosts::helpPageUrl().endsWith(QStringLiteral("/Hoshikazu/shiyouhou.html")));
    m->Command9_MouseMove();
    EXPECT_EQ(m->Command9->toolTipText(), QStringLiteral("ヘルプのURLをクリップボードにコピーします"));

    run->app.st.bytHelpIE = 1;
    m->Command9->click();
    EXPECT_EQ(run->fx.desktop.openedUrls(), QStringList{hosts::helpPageUrl()});
    EXPECT_EQ(run->fx.msg.count(), 0);
    m->Command9_MouseMove();
    EXPECT_EQ(m->Command9->toolTipText(), QStringLiteral("ヘルプをIEで起動します"));

    run->fx.desktop.urlResult = false;
    m->Command9->click();
    ASSERT_EQ(run->fx.msg.count(), 1);
    EXPECT_EQ(run->fx.msg.last().text, QStringLiteral("ＩＥを起動の際にエラーしました。"));
    // The busy flag has to be released on the failure path too, because the button is ignored
    // while it is 1, as the last step of this test shows.
    EXPECT_EQ(run->app.st.bytBusy, 0);

    // A clipboard that did not take the address is reported, not passed off as copied.
    run->app.st.bytHelpIE = 0;
    // The clipboard still holds the help address from the first click, so it is overwritten;
    // otherwise a failed copy would look like a good one.
    run->fx.desktop.setClipboardText(QStringLiteral("something else"));
    run->fx.desktop.clipboardWorks = false;
    m->Command9->click();
    ASSERT_EQ(run->fx.msg.count(), 2);
    EXPECT_EQ(run->fx.msg.last().text, QStringLiteral("クリップボードにコピーする際にエラーしました。"));
    EXPECT_EQ(run->app.st.bytBusy, 0);
    run->fx.desktop.clipboardWorks = true;
    run->app.st.bytHelpIE = 1;

    // A busy program ignores the button.
    run->app.st.bytBusy = 1;
    run->app.st.bytHelpIE = 0;
    run->fx.desktop.setClipboardText(QString());
    m->Command9->click();
    EXPECT_TRUE(run->fx.desktop.clipboardText().isEmpty());
}

TEST_F(ReadyShell, FolderButtonOpensTheDataFolder)
{
    m->Command8->setEnabled(true);
    m->Command8->click();
    ASSERT_EQ(run->fx.desktop.openedFolders().size(), 1);
    EXPECT_TRUE(run->fx.desktop.openedFolders().first().endsWith(QStringLiteral("DataFolder")));
    EXPECT_EQ(run->app.st.bytBusy, 0);
}

// ---- layout ------------------------------------------------------------------------------------

// The panels parked beside the window must not show at its edge.
TEST_F(ReadyShell, ParkedPanelsStayOutOfSight)
{
    // The width is taken through QWidget so that it is in the same pixels as geometry(). The
    // positions in the memo test, such as 7080, are in the form's own units.
    for (QWidget* w : std::initializer_list<QWidget*>{m->Text1, m->Frame1, m->Frame2, m->Frame3, m->Command14})
        EXPECT_GE(w->geometry().left(), m->QWidget::width()) << w->objectName().toStdString();
    // What the window shows ends inside it.
    for (QWidget* w : std::initializer_list<QWidget*>{m->Command3, m->Command5, m->Shape7, m->Shape19, m->Combo1})
        EXPECT_LE(w->geometry().right(), m->QWidget::width()) << w->objectName().toStdString();
}

// A ticked box moves left as its centred title grows; it must stay inside its own
// row and clear of the title's text, for every width of the probability.
TEST_F(ReadyShell, PanelBoxesClearTheirTitles)
{
    AppState& st = run->app.st;
    // A small frmKosu with only the label this test writes its percentage to, so the real count
    // screen is not needed.
    class Kosu : public Form {
    public:
        Kosu() : Form(QStringLiteral("frmKosu"))
        {
            lbl1Jgi = new Label(this);
            lbl1Jgi->setObjectName(QStringLiteral("lbl1Jgi"));
        }
        Label* lbl1Jgi;
    } kosu;
    kosu.load();
    st.bytKnkkSsOn1 = 1;
    st.bytKnkkSsMini1 = 1;
    st.bytKnkkSsMax1 = 10;

    auto check = [this](CheckBox* box, Label* title, Shape* row) {
        SCOPED_TRACE(box->objectName().toStdString() + " " + title->caption().toStdString());
        const QRect b = box->geometry();
        const QRect r = row->geometry();
        EXPECT_GE(b.left(), r.left());
        EXPECT_LE(b.right(), r.right());
        const int textPx = QFontMetrics(title->font()).horizontalAdvance(title->caption());
        // Works out where the centred text really begins. A title at 100 that is 80 wide with 50
        // pixels of text starts its text at 100 + (80 - 50) / 2 = 115, so the box has to end
        // before 115.
        const int textLeft = title->geometry().left() + (title->QWidget::width() - textPx) / 2;
        // An empty caption would put the text start in the middle of the title, and the distance
        // check would then pass without proving anything.
        EXPECT_GE(textPx, 1);
        EXPECT_LT(b.right(), textLeft);
        EXPECT_LE(textLeft + textPx, r.right());
    };

    for (CheckBox* b : m->panelBoxes())
        b->setVisible(true);
    // These values take the number in the title from one digit to three, so the text grows and the
    // box has to move further left.
    for (int per : {0, 5, 50, 100}) {
        SCOPED_TRACE(per);
        st.bytAveUdPer = uint8_t(per);
        st.bytKnkkGkPer = uint8_t(per);
        st.bytKnkkSsPer = uint8_t(per);
        kosu.lbl1Jgi->setCaption(QString::number(per));
        const int value = per == 0 ? 0 : 1;
        for (CheckBox* b : {m->chkAve, m->chkKankaku, m->chkJogai, m->chkKnkkSyosai}) {
            // The opposite value is set first so that the second call is always a change: 0 then 1
            // for a probability above 0, and 1 then 0 for 0. Setting the value a box already has
            // might leave the old title standing.
            b->setValue(1 - value);
            b->setValue(value);
        }
        check(m->chkAve, m->Label23, m->Shape22);
        check(m->chkKankaku, m->Label12, m->Shape19);
        check(m->chkJogai, m->Label8, m->Shape23);
        check(m->chkKnkkSyosai, m->Label25, m->Shape29);
    }
    // The rows whose title does not change.
    check(m->Check1, m->Label7, m->Shape9);
    check(m->chkKigu, m->Label14, m->Shape16);
    check(m->chkSkobetu, m->Label15, m->Shape18);
    check(m->chkKankakuSyo, m->Label16, m->Shape20);
    check(m->chkKankakuDai, m->Label18, m->Shape28);
    check(m->chkDensyo, m->Label17, m->Shape21);
    check(m->chkKmr, m->Label13, m->Shape15);
    check(m->chkRinsetu, m->Label20, m->Shape25);
    check(m->chkKakodeme, m->Label19, m->Shape24);
    check(m->chkRandKotoba, m->Label21, m->Shape26);
    check(m->chkSaisyoDeme, m->Label27, m->Shape11);
    check(m->chkSaidaiDeme, m->Label28, m->Shape12);
    check(m->chkDemeBnsn, m->Label35, m->Shape34);
}

// ---- the condition-setting command -----------------------------------------------------------

TEST_F(ReadyShell, FirstConditionCommandOpensTheDataScreenWithoutAsking)
{
    // The memo is left open on purpose: the command has to close it as well, which the M(&O)
    // caption and the parked position 7080 show below.
    m->Command12->click(); // memo open
    m->Command1->click();
    EXPECT_EQ(run->dataScreenOpened, 1);
    EXPECT_EQ(run->fx.msg.count(), 0);
    EXPECT_EQ(run->app.st.bytWizStep, 1);
    EXPECT_EQ(m->Command12->caption(), QStringLiteral("M(&O)"));
    EXPECT_EQ(m->Command11->caption(), QStringLiteral("テキストリセット"));
    EXPECT_EQ(m->Command13->caption(), QStringLiteral("改行"));
    EXPECT_EQ(m->Text1->left(), 7080);
    EXPECT_FALSE(m->Frame3->isEnabled());
    EXPECT_FALSE(m->Command18->isEnabled());
    EXPECT_FALSE(m->Check2->isEnabled());
    EXPECT_FALSE(m->Command8->isEnabled());
    EXPECT_FALSE(m->UpDown1->isEnabled());
    EXPECT_TRUE(m->chkKigu->isEnabled());
    EXPECT_EQ(run->app.st.bytBusy, 0);
}

TEST_F(ReadyShell, ConditionCommandAfterACommitAsks)
{
    AppState& st = run->app.st;
    // Builds by hand the state of a wizard that has been completed. It is called again before the
    // Yes part because the No answer has already disabled Frame3 and Command18.
    auto commit = [&] {
        st.bytWizStep = 5;
        st.intSosuHozon = 120;
        st.strInfo = QStringLiteral("info");
        m->List1 = {QStringLiteral("01"), QStringLiteral("02")};
        m->lstTempTemp = m->List1;
        m->Check2->setEnabled(true);
        m->Command18->setEnabled(true);
        m->Frame3->setEnabled(true);
    };

    // No: nothing is reset, only the idle layout returns.
    commit();
    run->fx.msg.pushAnswer(MsgAnswer::No);
    m->Command1->click();
    EXPECT_EQ(run->fx.msg.last().text, QStringLiteral("新規に条件を変えて設定しますか？"));
    EXPECT_EQ(st.bytWizStep, 5);
    EXPECT_EQ(st.intSosuHozon, 120);
    EXPECT_EQ(m->List1.size(), 2);
    EXPECT_EQ(run->dataScreenOpened, 0);
    EXPECT_TRUE(m->Check2->isEnabled());
    EXPECT_FALSE(m->Frame3->isEnabled());
    EXPECT_FALSE(m->Command18->isEnabled());

    // Yes: the committed state goes and the data screen opens.
    commit();
    // A value other than the reset one, so that the 2 and the ×2 caption below prove that the
    // multiplier was really put back.
    st.intRendaBai = 9;
    run->fx.msg.pushAnswer(MsgAnswer::Yes);
    m->Command1->click();
    EXPECT_EQ(st.bytWizStep, 1);
    EXPECT_EQ(st.intSosuHozon, 0);
    EXPECT_TRUE(st.strInfo.isEmpty());
    EXPECT_TRUE(m->List1.isEmpty());
    EXPECT_TRUE(m->lstTempTemp.isEmpty());
    EXPECT_EQ(st.intRendaBai, 2);
    EXPECT_EQ(m->Command16->caption(), QStringLiteral("×2(&R)"));
    EXPECT_EQ(run->dataScreenOpened, 1);
    EXPECT_FALSE(m->isVisible());
    EXPECT_FALSE(m->Check2->isEnabled());

    // Busy: nothing at all.
    st.bytBusy = 1;
    // The count stays at the 1 left by the Yes part. The ignored click does not touch the flag, so
    // the test clears it itself afterwards.
    m->Command1->click();
    EXPECT_EQ(run->dataScreenOpened, 1);
    st.bytBusy = 0;
}

TEST_F(ReadyShell, ConditionCommandClosesTheCurrentWizardScreen)
{
    AppState& st = run->app.st;
    QStringList journal;
    RecordingForm sosu(QStringLiteral("frmSosu"), journal, {}, [&st] { return st.bytSosuUnload == 1; });
    RecordingForm kosu(QStringLiteral("frmKosu"), journal, {}, [&st] { return st.bytKosuUnload == 1; });

    // Sum screen loaded but hidden behind the count screen: the count screen goes,
    // the sum screen is left to the data-count screen.
    sosu.load();
    kosu.showForm();
    st.bytWizStep = 5;
    // Starts at the opposite of what is expected: the command has to work out anew which screen is
    // on show and bring this to 0, since frmSosu is loaded but hidden.
    st.bytSosuGamen = 1;
    run->fx.msg.pushAnswer(MsgAnswer::Yes);
    m->Command1->click();
    EXPECT_EQ(st.bytSosuGamen, 0);
    EXPECT_EQ(journal, QStringList{QStringLiteral("frmKosu")});
    EXPECT_FALSE(kosu.isLoaded());
    EXPECT_TRUE(sosu.isLoaded());
    EXPECT_EQ(run->dataScreenOpened, 1);
    sosu.hideForm();

    // The sum screen on show is the current one.
    journal.clear();
    // The data screen opened by the first part is closed again, so the second command starts
    // without it.
    run->dataScreen->unload();
    st.bytWizStep = 5;
    // Back to 0 so that the guard of frmSosu refuses again. The command has to set the flag
    // itself, or the journal would read "frmSosu refused".
    st.bytSosuUnload = 0;
    sosu.showForm();
    run->fx.msg.pushAnswer(MsgAnswer::Yes);
    m->Command1->click();
    EXPECT_EQ(st.bytSosuGamen, 1);
    EXPECT_EQ(journal, QStringList{QStringLiteral("frmSosu")});
    EXPECT_FALSE(sosu.isLoaded());
}

// With bytEnd at 1 the command gives up before its question, although step 5 would normally raise
// it. It must still leave bytBusy at 0.
TEST_F(ReadyShell, ConditionCommandWhileEndingAsksNothingAndResetsNothing)
{
    AppState& st = run->app.st;
    st.bytWizStep = 5;
    st.bytEnd = 1;
    st.intSosuHozon = 120;
    m->List1 = {QStringLiteral("01")};
    m->Command1->click();
    EXPECT_EQ(run->fx.msg.count(), 0);
    EXPECT_EQ(st.bytWizStep, 5);
    EXPECT_EQ(st.intSosuHozon, 120);
    EXPECT_EQ(m->List1.size(), 1);
    EXPECT_EQ(run->dataScreenOpened, 0);
    EXPECT_EQ(st.bytBusy, 0);
}

TEST_F(ReadyShell, DataScreenThatFailsToOpenBringsTheMainWindowBack)
{
    AppState& st = run->app.st;
    QStringList journal;
    RecordingForm data(QStringLiteral("frmData"), journal, {}, [&st] { return st.bytDataUnload == 1; });
    run->app.windows.addExisting(QStringLiteral("frmData"), &data);
    // The opener loads the screen and then reports a failure through bytErr, so the command is
    // left with a loaded window that it must close before it shows the main window again.
    run->app.windows.setOpener(QStringLiteral("frmData"), [&](Form& f) {
        f.load();
        st.bytErr = 1;
    });
    st.bytWizStep = 5;
    run->fx.msg.pushAnswer(MsgAnswer::Yes);
    m->Command1->click();
    // The plain name, without "refused", shows that bytDataUnload was set to 1 before the window
    // was unloaded.
    EXPECT_EQ(journal, QStringList{QStringLiteral("frmData")});
    EXPECT_FALSE(data.isLoaded());
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(st.bytBusy, 0);
}

} // namespace

// The windows wired together as the program wires them at start: the main window,
// the notice window, the data-count screen with its manual-update window and the
// engine panel, over real HTTP to the loopback server. Each test walks one path a
// user takes through more than one window, so a seam that only works in isolation
// shows up here.

#include "app/programrun.h"
#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/settings.h"
#include "core/waits.h"
#include "engine/enginepanel.h"
#include "history/historyfile.h"
#include "mainwindow/frminfo.h"
#include "mainwindow/frmmain.h"
#include "platform/form.h"
#include "platform/textfile.h"
#include "support/fakes.h"
#include "support/failingdisk.h"
#include "support/fixtureserver.h"
#include "support/pointer.h"
#include "tools/memo/frmmemo.h"
#include "tools/weights/frmest.h"
#include "tools/weights/frmtk.h"
#include "support/standins.h"
#include "history/fillers.h"
#include "tools/stream/frmstream.h"
#include "tools/stream/streamenv.h"
#include "wizard/data/frmadddata.h"
#include "wizard/count/frmkosu.h"
#include "wizard/data/frmdata.h"
#include "wizard/sum/frmsosu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

using namespace hk;
using namespace hk::test;

namespace {

FixtureServer& server()
{
    return sharedServer();
}

constexpr int kPublished = 2037;

const QString kExitQuestion = QStringLiteral("Hoshikazuを終了します、よろしいですか？");

// The real history as the history file holds it: newest first, CRLF after each line.
QString realHistory()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}


bool pageRequested(const QString& page)
{
    for (const QString& r : server().requests())
        if (r.endsWith(page))
            return true;
    return false;
}

using WiredProgram = ProgramRun;

class WiringTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server().isRunning()); }
};

// ---- the condition-setting command ----------------------------------------------------

TEST_F(WiringTest, ConditionCommandOpensTheDataScreenOnAHistoryFetchedFromTheServer)
{
    WiredProgram run;
    ASSERT_FALSE(QFileInfo::exists(run.historyPath()));
    ASSERT_NO_FATAL_FAILURE(run.openWizard());
    AppState& st = run.app.st;
    frmData& d = run.data();

    // No conditions were applied yet: no question, straight to the first step.
    EXPECT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(st.bytWizStep, 1);
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmWait")));

    // The missing history came from the server, went to disk and reads back whole.
    EXPECT_TRUE(pageRequested(QStringLiteral("sogo.html")));
    EXPECT_EQ(st.bytDataUpdated, 1);
    EXPECT_EQ(st.bytDrawNight, 0);
    const QString expected = realHistory();
    ASSERT_FALSE(expected.isEmpty());
    QString onDisk;
    ASSERT_TRUE(prcDemeDataOpen(run.historyPath(), onDisk));
    EXPECT_EQ(onDisk, expected);
    EXPECT_EQ(fncDemeDataCount(run.historyPath()), kPublished);
    EXPECT_EQ(st.strDemeData, expected);
    EXPECT_EQ(st.strSosuData.count(QStringLiteral("\r\n")), kPublished);
    EXPECT_EQ(d.lblNewKaisu->caption(), QStringLiteral("第2037回"));

    // The main window waits hidden in its idle state while the wizard runs.
    frmMain& m = *run.main;
    EXPECT_TRUE(m.isLoaded());
    EXPECT_FALSE(m.isVisible());
    for (Label* l : {m.Label1, m.Label2, m.Label3, m.Label4, m.Label5, m.Label6})
        EXPECT_EQ(l->caption(), QStringLiteral("?"));
    EXPECT_FALSE(m.Command2->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{m.Check2, m.Command8, m.UpDown1, m.Command18, m.Frame3})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(m.Check1->isEnabled());
    EXPECT_EQ(run.processEnds, 0);
}

// ---- the data-count screen's next command: the sum screen, and back -----------------

TEST_F(WiringTest, NextCommandOpensTheSumScreenOnTheChosenSetAndBackReturnsToTheDataScreen)
{
    WiredProgram run;
    ASSERT_NO_FATAL_FAILURE(run.openWizard());
    AppState& st = run.app.st;
    frmData& d = run.data();
    d.Check1->setValue(0);
    d.UpDown11->setValue(300);
    d.Option3[2]->setValue(true); // Thursday draws

    d.Command1->click();

    EXPECT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    frmSosu* s = run.sum();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isLoaded());
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(d.isLoaded());
    EXPECT_EQ(st.bytWizStep, 2);
    EXPECT_EQ(st.bytSosuGamen, 1);
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_EQ(st.bytErr, 0);
    EXPECT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmWait")));
    // The table holds the Thursday draws of the latest 300, newest first.
    EXPECT_EQ(s->Label109->caption(), QStringLiteral("木データ"));
    EXPECT_EQ(s->Label108->caption(), QStringLiteral("300回データ ＞"));
    ASSERT_GT(s->List7->listCount(), 100);
    EXPECT_LT(s->List7->listCount(), 300);
    EXPECT_EQ(s->List7->list(0), QStringLiteral("2037"));
    for (const QString& w : s->List10->items())
        ASSERT_EQ(w, QStringLiteral("木"));
    EXPECT_EQ(s->Label115->caption(), QStringLiteral(" 2037"));
    EXPECT_EQ(s->Label136->caption(), QStringLiteral(" 2038"));
    EXPECT_EQ(run.main->lst1All.size(), 300);
    IPastDrawTable* t = pastDrawTable(run.app, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), s->List7->listCount());

    // "次へ(&K)" decides the sum and moves on to the count screen; its "戻る(&N)"
    // brings the sum screen back.
    st.bytMareMsg = 0;
    s->Option1[7]->setValue(true);
    s->UpDown11->setValue(1);
    s->UpDown12->setValue(4);
    s->UpDown13->setValue(2);
    s->Command1->click();
    EXPECT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(st.intSosu, 142);
    EXPECT_EQ(st.bytYoubi, 2);
    frmKosu& k = *run.kosu();
    ASSERT_TRUE(k.isLoaded());
    EXPECT_TRUE(k.isVisible());
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(st.bytWizStep, 3);
    EXPECT_EQ(st.bytBusy, 0);
    k.Command3->click();
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(k.isLoaded());
    EXPECT_EQ(st.bytBusy, 0);

    // "戻る(&L)": the data-count screen opens again and closes the sum screen.
    s->Command2->click();
    EXPECT_TRUE(d.isLoaded());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(s->isLoaded());
    EXPECT_EQ(st.bytSosuGamen, 0);
    EXPECT_EQ(st.bytWizStep, 1);
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_EQ(run.processEnds, 0);
}

// ---- the data-count screen's next command, with no later screen in this build ----

TEST_F(WiringTest, NextCommandMakesTheChosenSetAndComesBackToTheDataScreen)
{
    WiredProgram run;
    // A build without the later screens: the command must still leave the user
    // somewhere to go on from.
    run.app.windows.remove(QStringLiteral("frmSosu"));
    run.app.windows.remove(QStringLiteral("frmKosu"));
    ASSERT_NO_FATAL_FAILURE(run.openWizard());
    AppState& st = run.app.st;
    frmData& d = run.data();
    const QString history = realHistory();

    struct Case {
        const char* name;
        int noSosu;     // 1: the count screen would come next
        int mode;       // the data range option
        int k;          // draws in the chosen set
    };
    const Case cases[] = {
        {"latest 300, to the sum screen", 0, 1, 300},
        {"all draws, to the count screen", 1, 0, kPublished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.Check1->setValue(c.noSosu);
        if (c.mode == 1)
            d.UpDown11->setValue(300);
        else
            d.Option1[0]->setValue(true);
        ASSERT_EQ(st.bytNoSosu, c.noSosu);
        ASSERT_EQ(st.bytDataMode, c.mode);
        st.strSelData.clear();
        st.strPi.clear();

        d.Command1->click();

        EXPECT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(st.intDemeDataCnt, kPublished);
        EXPECT_EQ(st.intListCount, c.k);
        EXPECT_EQ(st.strSelData, history.left(21 * c.k));
        EXPECT_EQ(st.strSelSosu, st.strSosuData.section(QStringLiteral("\r\n"), 0, c.k - 1) +
                                     QStringLiteral("\r\n"));
        EXPECT_FALSE(st.strPi.isEmpty());
        EXPECT_FALSE(st.strFibo.isEmpty());
        // Back where the command started, ready for the next press.
        EXPECT_TRUE(d.isLoaded());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(st.bytBusy, 0);
        EXPECT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmWait")));
        EXPECT_FALSE(run.main->isVisible());
        EXPECT_EQ(run.processEnds, 0);
    }
}

// ---- through the count screen to a prediction -------------------------------------

TEST_F(WiringTest, CountScreenCommitsItsConditionsAndThePredictionMeetsThem)
{
    WiredProgram run;
    ASSERT_NO_FATAL_FAILURE(run.openWizard());
    AppState& st = run.app.st;
    frmData& d = run.data();
    frmMain& m = *run.main;

    // The sum is ignored: the data-count screen leads straight to the count screen.
    d.Check1->setValue(1);
    d.Option1[0]->setValue(true);
    d.Combo1->setText(QStringLiteral("25"));
    d.Command1->click();
    ASSERT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    frmKosu& k = *run.kosu();
    ASSERT_TRUE(k.isLoaded());
    EXPECT_TRUE(k.isVisible());
    EXPECT_FALSE(d.isLoaded());
    EXPECT_EQ(st.bytKosuGamen, 1);
    EXPECT_EQ(st.bytWizStep, 3);
    EXPECT_EQ(k.List4->listCount(), kPublished);
    EXPECT_EQ(k.Label43->caption(), QStringLiteral(" 2037"));
    EXPECT_FALSE(k.Check7->isVisible());
    EXPECT_FALSE(m.List1.isEmpty()); // the number box of the shown draws

    // Conditions: three odd numbers, 07 fixed, 01 and 02 excluded, all at 100 %.
    k.SSTab1->setTab(3);
    k.Option3[4]->setValue(true);
    k.UpDown22->setValue(100);
    k.SSTab1->setTab(0);
    k.Option2[0]->setValue(true);
    k.Upd[0]->setValue(7);
    k.UpDown25->setValue(100);
    k.Text1->setText(QStringLiteral("02,01"));
    k.UpDown5->setValue(100);
    ASSERT_EQ(st.bytKiguMode, 4);
    ASSERT_EQ(st.bytKobetuOn, 1);
    ASSERT_EQ(st.bytJgiOn, 1);
    ASSERT_EQ(st.bytBusy, 0);

    k.Command1->click();

    ASSERT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(k.isVisible());
    EXPECT_TRUE(k.isLoaded());
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(m.Command2->isEnabled());
    EXPECT_TRUE(m.Command4->isEnabled());
    EXPECT_EQ(st.bytWizStep, 5);
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_EQ(k.Text1->text(), QStringLiteral("01,02")); // sorted by the commit
    EXPECT_EQ(m.lblJgi->caption(), QStringLiteral("01,02"));
    EXPECT_EQ(m.lblKigu->caption(), QStringLiteral("奇数3、偶数3(100％の確率)"));
    EXPECT_EQ(m.lblKobetu->caption(), QStringLiteral("100％確率で07"));
    EXPECT_EQ(m.lstTempTemp, m.List1);
    EXPECT_TRUE(QFileInfo::exists(run.file(QStringLiteral("AppData.dat"))));

    const int logBefore = int(m.List5.size());
    m.Command2->click();

    ASSERT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    QList<int> nums;
    for (Label* l : {m.Label1, m.Label2, m.Label3, m.Label4, m.Label5, m.Label6})
        nums << l->caption().trimmed().toInt();
    QList<int> sorted = nums;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "six different numbers";
    int odd = 0;
    for (int n : nums) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 43);
        EXPECT_NE(n, 1);
        EXPECT_NE(n, 2);
        odd += n % 2;
    }
    EXPECT_TRUE(nums.contains(7));
    EXPECT_EQ(odd, 3);
    EXPECT_EQ(m.List5.size(), logBefore + 1);
}

TEST_F(WiringTest, BackFromTheMainWindowReopensTheCountScreenWithTheCommittedConditions)
{
    WiredProgram run;
    ASSERT_NO_FATAL_FAILURE(run.openWizard());
    AppState& st = run.app.st;
    frmMain& m = *run.main;
    run.data().Check1->setValue(1);
    run.data().Command1->click();
    frmKosu& k = *run.kosu();
    ASSERT_TRUE(k.isVisible());
    k.Check4->setValue(0);
    k.Text1->setText(QStringLiteral("05,06"));
    k.Check4->setValue(0); // typed, then switched off: the list stays but is not used
    k.Check10->setValue(0);
    for (int i = 0; i < 10; ++i)
        k.Check9[i]->setValue(1);
    k.Check10->setValue(0);
    k.Option1[0]->setValue(true);
    ASSERT_EQ(st.bytJgiOn, 0);
    ASSERT_EQ(st.bytKmrOn, 0);
    ASSERT_EQ(st.bytKobetuOn, 0);
    m.lst1Temp = {QStringLiteral("07"), QStringLiteral("07")};
    const QStringList box = m.List1;
    k.Command1->click();
    ASSERT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m.List1.size(), box.size() + 2);

    m.Command4->click();

    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(k.isVisible());
    EXPECT_EQ(st.bytWizStep, 3);
    EXPECT_EQ(st.bytKosuGamen, 1);
    EXPECT_EQ(m.List1, box); // the statistics screen's extra numbers are gone again
    // What the user had switched off stays off.
    EXPECT_EQ(k.Check4->value(), 0);
    EXPECT_EQ(st.bytJgiOn, 0);
    EXPECT_EQ(k.Check10->value(), 0);
    EXPECT_EQ(st.bytKmrOn, 0);
    EXPECT_TRUE(k.Option1[0]->value());
    EXPECT_EQ(st.bytKobetuOn, 0);
    EXPECT_FALSE(m.Command2->isEnabled());

    // A second commit backs up the box it finds, not the stale copy.
    k.Command1->click();
    EXPECT_EQ(m.lstTempTemp, box);
}

// ---- closing the program while the wizard is open -------------------------------------

TEST_F(WiringTest, ClosingFromTheDataScreenKeepsItsSettingsAndTheLogThenEndsTheProcess)
{
    enum Way { MainWindowCloseBox, DataScreenExitCommand, SessionEnd };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {
        {"main window's close box", MainWindowCloseBox},
        {"data screen's exit command", DataScreenExitCommand},
        {"desktop session ends", SessionEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WiredProgram run;
        ASSERT_NO_FATAL_FAILURE(run.openWizard());
        frmData& d = run.data();

        // The user changes step-1 settings; the screen hands some of them to the
        // shared state only when it closes, which must come before the settings
        // are written.
        const int16_t fromBefore = run.app.st.intFromKaisu;
        ASSERT_NE(fromBefore, 1200);
        d.Combo1->setText(QStringLiteral("50"));
        d.Option1[2]->setValue(true);
        d.Text3->setText(QStringLiteral("1200"));
        run.main->List5 = {QStringLiteral("line one"), QStringLiteral("line two")};

        // The screen's own close box stays refused: only the shutdown closes it.
        EXPECT_FALSE(d.userClose());
        EXPECT_TRUE(d.isLoaded());
        EXPECT_EQ(run.app.st.intFromKaisu, fromBefore);

        QStringList questions;
        switch (c.way) {
        case MainWindowCloseBox:
            run.fx.msg.pushAnswer(MsgAnswer::Yes);
            EXPECT_TRUE(run.main->userClose());
            questions << kExitQuestion;
            break;
        case DataScreenExitCommand:
            // A No keeps the run exactly as it was, the wizard included.
            run.fx.msg.pushAnswer(MsgAnswer::No);
            d.Command3->click();
            EXPECT_TRUE(run.main->isLoaded());
            EXPECT_TRUE(d.isLoaded());
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(run.main->isVisible());
            EXPECT_EQ(run.app.st.bytEnd, 0);
            EXPECT_EQ(run.processEnds, 0);
            EXPECT_FALSE(QFileInfo::exists(run.file(QStringLiteral("AppData.dat"))));
            run.fx.msg.pushAnswer(MsgAnswer::Yes);
            d.Command3->click();
            questions << kExitQuestion << kExitQuestion;
            break;
        case SessionEnd:
            EXPECT_TRUE(run.main->unload(UnloadMode::AppWindows));
            break;
        }

        EXPECT_EQ(run.fx.msg.texts(), questions);
        EXPECT_EQ(run.processEnds, 1);
        EXPECT_TRUE(run.main->applicationEnded());
        EXPECT_FALSE(run.main->isLoaded());
        EXPECT_FALSE(d.isLoaded());
        EXPECT_FALSE(run.app.fAddData->isLoaded());
        EXPECT_EQ(run.app.st.bytDataUnload, 0);

        auto saved = std::make_unique<AppState>();
        prcAppDataDefault(*saved);
        QString line;
        ASSERT_TRUE(readTextFile(run.file(QStringLiteral("AppData.dat")), &line));
        ASSERT_TRUE(parseAppDataLine(*saved, line.section(QLatin1String("\r\n"), 0, 0)));
        EXPECT_EQ(saved->intFromKaisu, 1200);
        EXPECT_EQ(saved->bytDataMode, 2);
        EXPECT_EQ(saved->intLogMax, 50);

        QString log;
        ASSERT_TRUE(readTextFile(run.file(QStringLiteral("LogFolder/tempLog.dat")), &log));
        EXPECT_EQ(log, QStringLiteral("line one\r\nline two"));
        // The history fetched in this run stays on disk for the next one.
        EXPECT_EQ(fncDemeDataCount(run.historyPath()), kPublished);
    }
}

// A kept log the program cannot decode whole, with LF line ends: a run that kept
// nothing new leaves it byte for byte; one that kept lines puts them after its own
// bytes, and the run after that reads all of it.
TEST_F(WiringTest, AKeptLogTheProgramCannotDecodeWholeKeepsItsBytesAcrossRuns)
{
    QTemporaryDir folder;
    copyTree(QStringLiteral(HK_ASSETS_DIR), folder.path());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("LogFolder")));
    const QString logPath = folder.path() + QStringLiteral("/LogFolder/tempLog.dat");
    const QByteArray kept = QByteArray("01 02 03 04 05 06 \x83\x81\x83\x82 \xFF\x80\xFD tail\n").repeated(625);
    ASSERT_GE(kept.size(), 20000);
    {
        QFile f(logPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(kept), kept.size());
    }
    auto onDisk = [&] {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    QStringList opened;
    {
        WiredProgram run(folder.path());
        run.main->load();
        ASSERT_EQ(run.main->startupOutcome(), QStringLiteral("ready"));
        opened = run.main->List5;
        ASSERT_EQ(opened.size(), 625);
        ASSERT_TRUE(run.main->unload(UnloadMode::AppWindows));
        ASSERT_EQ(run.processEnds, 1);
    }
    EXPECT_EQ(onDisk(), kept) << "an unchanged log is not written";
    {
        WiredProgram run(folder.path());
        run.main->load();
        ASSERT_EQ(run.main->startupOutcome(), QStringLiteral("ready"));
        EXPECT_EQ(run.main->List5, opened);
        run.main->List5 << QStringLiteral("新しい予想");
        ASSERT_TRUE(run.main->unload(UnloadMode::AppWindows));
    }
    EXPECT_EQ(onDisk(), kept + toCp932(QStringLiteral("新しい予想")));
    {
        WiredProgram run(folder.path());
        run.main->load();
        ASSERT_EQ(run.main->startupOutcome(), QStringLiteral("ready"));
        EXPECT_EQ(run.main->List5, opened + QStringList{QStringLiteral("新しい予想")});
        ASSERT_TRUE(run.main->unload(UnloadMode::AppWindows));
    }
}

TEST_F(WiringTest, NextRunStartsFromWhatTheLastRunSaved)
{
    QTemporaryDir folder;
    copyTree(QStringLiteral(HK_ASSETS_DIR), folder.path());
    {
        WiredProgram first(folder.path());
        ASSERT_NO_FATAL_FAILURE(first.openWizard());
        frmData& d = first.data();
        d.Combo1->setText(QStringLiteral("75"));
        d.Option1[2]->setValue(true);
        d.Text3->setText(QStringLiteral("1500"));
        first.main->List5 = {QStringLiteral("kept a"), QStringLiteral("kept b"), QStringLiteral("kept c")};
        first.fx.msg.pushAnswer(MsgAnswer::Yes);
        ASSERT_TRUE(first.main->userClose());
        ASSERT_EQ(first.processEnds, 1);
    }

    WiredProgram second(folder.path());
    ASSERT_NO_FATAL_FAILURE(second.openWizard());
    EXPECT_TRUE(second.fx.msg.texts().isEmpty()) << second.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(second.main->List5,
              (QStringList{QStringLiteral("kept a"), QStringLiteral("kept b"), QStringLiteral("kept c")}));

    // The complete history on disk is used as it is: no fetch this time.
    EXPECT_FALSE(pageRequested(QStringLiteral("sogo.html")));
    EXPECT_EQ(second.app.st.bytDataUpdated, 0);
    EXPECT_EQ(second.app.st.strDemeData, realHistory());
    frmData& d = second.data();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.lblNewKaisu->caption(), QStringLiteral("第2037回"));
    EXPECT_EQ(d.Combo1->text(), QStringLiteral("75"));
    EXPECT_TRUE(d.Option1[2]->value());
    EXPECT_EQ(d.Text3->text(), QStringLiteral("1500"));
    EXPECT_FALSE(second.main->isVisible());
}

} // namespace

// ---- the memo window, from every memo button built so far -------------------------------

TEST_F(WiringTest, MemoButtonsBringUpOneMemoThatKeepsItsTextAndMarksForTheNextRun)
{
    QTemporaryDir folder;
    copyTree(QStringLiteral(HK_ASSETS_DIR), folder.path());
    {
        WiredProgram run(folder.path());
        run.main->load();
        ASSERT_EQ(run.main->startupOutcome(), QStringLiteral("ready"));
        run.main->Command6->click();
        auto* memo = findWindowAs<frmMemo>(run.app, QStringLiteral("frmMemo"));
        ASSERT_NE(memo, nullptr);
        ASSERT_TRUE(memo->isLoaded());
        EXPECT_TRUE(memo->isVisible());
        EXPECT_EQ(run.app.st.bytBusy, 0);
        memo->Text1->setText(QStringLiteral("次回は07と21\r\n"));
        memo->cmdD[6]->click();
        memo->cmdD[20]->click();

        run.main->Command1->click();
        ASSERT_TRUE(run.data().isLoaded());
        // The data-count screen's and the manual-update window's buttons bring the
        // same memo back from minimised, with what it holds.
        memo->setFormWindowState(FormWindowState::Minimized);
        run.data().Command2->click();
        EXPECT_EQ(memo->formWindowState(), FormWindowState::Normal);
        memo->setFormWindowState(FormWindowState::Minimized);
        run.app.fAddData->Command5->click();
        EXPECT_EQ(memo->formWindowState(), FormWindowState::Normal);
        EXPECT_EQ(memo->Text1->text(), QStringLiteral("次回は07と21\r\n"));
        EXPECT_EQ(run.app.st.bytBusy, 0);

        run.fx.msg.pushAnswer(MsgAnswer::Yes);
        EXPECT_TRUE(run.main->userClose());
        EXPECT_FALSE(memo->isLoaded());
        EXPECT_EQ(run.fx.msg.texts(), QStringList{kExitQuestion});
    }
    {
        WiredProgram next(folder.path());
        next.main->load();
        ASSERT_EQ(next.main->startupOutcome(), QStringLiteral("ready"));
        next.main->Command6->click();
        auto* memo = findWindowAs<frmMemo>(next.app, QStringLiteral("frmMemo"));
        ASSERT_TRUE(memo && memo->isLoaded());
        EXPECT_EQ(memo->Text1->text(), QStringLiteral("次回は07と21\r\n"));
        EXPECT_EQ(memo->marksText(), QString(6, QLatin1Char('0')) + QLatin1Char('1') + QString(13, QLatin1Char('0')) +
                                         QLatin1Char('1') + QString(22, QLatin1Char('0')));
        memo->Command1->click();
        EXPECT_FALSE(memo->isLoaded());
    }
}

TEST_F(WiringTest, AMemoThatCannotBeSavedAtTheEndIsNamedAndStaysOpenWithItsTextWhenTheUserStays)
{
    auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    for (bool stay : {true, false}) {
        SCOPED_TRACE(stay ? "stay" : "end anyway");
        WiredProgram run;
        writeTextFile(run.file(QStringLiteral("MemoData.dat")), QStringLiteral("古いメモ"));
        writeTextFile(run.file(QStringLiteral("Memo2Data.dat")), QString(43, QLatin1Char('0')));
        const QByteArray oldText = bytesOf(run.file(QStringLiteral("MemoData.dat")));
        const QByteArray oldMarks = bytesOf(run.file(QStringLiteral("Memo2Data.dat")));
        run.main->load();
        ASSERT_EQ(run.main->startupOutcome(), QStringLiteral("ready"));
        clickOn(run.main->Command6);
        auto* memo = findWindowAs<frmMemo>(run.app, QStringLiteral("frmMemo"));
        ASSERT_TRUE(memo && memo->isLoaded());
        memo->Text1->setText(QStringLiteral("新しいメモ"));
        clickOn(memo->cmdD[6]);

        FailingDisk disk;
        run.fx.msg.pushAnswer(MsgAnswer::Yes);                        // the exit question
        run.fx.msg.pushAnswer(stay ? MsgAnswer::No : MsgAnswer::Yes);  // end all the same?
        clickOn(run.main->Command3);
        ASSERT_EQ(run.fx.msg.count(), 2);
        const QString named = run.fx.msg.last().text;
        EXPECT_TRUE(named.contains(QStringLiteral("MemoData.dat"))) << named.toStdString();
        EXPECT_TRUE(named.contains(QStringLiteral("Memo2Data.dat"))) << named.toStdString();
        EXPECT_EQ(bytesOf(run.file(QStringLiteral("MemoData.dat"))), oldText);
        EXPECT_EQ(bytesOf(run.file(QStringLiteral("Memo2Data.dat"))), oldMarks);
        if (!stay) {
            EXPECT_EQ(run.processEnds, 1);
            EXPECT_FALSE(memo->isLoaded());
            continue;
        }
        EXPECT_EQ(run.processEnds, 0);
        EXPECT_TRUE(run.main->isLoaded());
        ASSERT_TRUE(memo->isLoaded());
        EXPECT_EQ(memo->Text1->text(), QStringLiteral("新しいメモ"));
        EXPECT_TRUE(memo->memoMarked(7));

        disk.heal();
        run.fx.msg.clear();
        run.fx.msg.pushAnswer(MsgAnswer::Yes);
        clickOn(run.main->Command3);
        EXPECT_EQ(run.fx.msg.texts(), QStringList{kExitQuestion});
        EXPECT_EQ(run.processEnds, 1);
        QString text;
        ASSERT_TRUE(readTextFile(run.file(QStringLiteral("MemoData.dat")), &text));
        EXPECT_EQ(text, QStringLiteral("新しいメモ"));
        ASSERT_TRUE(readTextFile(run.file(QStringLiteral("Memo2Data.dat")), &text));
        EXPECT_EQ(text, QString(6, QLatin1Char('0')) + QLatin1Char('1') + QString(36, QLatin1Char('0')));
    }
}

// ---- the probability screen, opened by name as the count screen's command does ----------

TEST_F(WiringTest, WeightsAppliedOnTheProbabilityScreenBecomeTheNumberBoxAndGoAtShutdown)
{
    WiredProgram run;
    run.main->load();
    ASSERT_EQ(run.main->startupOutcome(), QStringLiteral("ready"));
    StandInTable kosu(QStringLiteral("frmKosu"), kosuListNames());
    kosu.wireInto(run.app, false);
    QStringList draws;
    const QStringList lines = realHistory().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& l : lines.mid(0, 200))
        draws << l.mid(1, 17);
    kosu.setColumn(PastCol::Deme, draws);
    kosu.load();

    ASSERT_TRUE(showWindow(run.app, QStringLiteral("frmEst")));
    prcWaitEst(run.app);
    auto* est = findWindowAs<frmEst>(run.app, QStringLiteral("frmEst"));
    ASSERT_TRUE(est && est->isLoaded());
    EXPECT_FALSE(kosu.isEnabled());
    for (int i = 0; i < 43; ++i)
        est->Upd[i]->setValue(i == 6 ? 5 : 1);
    est->Command1->click();
    EXPECT_FALSE(est->isLoaded());
    EXPECT_TRUE(kosu.isEnabled());
    EXPECT_EQ(run.main->List1.size(), 47);
    EXPECT_EQ(run.main->List1.count(QStringLiteral("07")), 5);
    EXPECT_EQ(run.app.st.bytKakurituSettei, 1);

    // Open again and leave it open: the shutdown closes it without a question of its own.
    showWindow(run.app, QStringLiteral("frmEst"));
    ASSERT_TRUE(est->isLoaded());
    run.fx.msg.pushAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(run.main->userClose());
    EXPECT_FALSE(est->isLoaded());
    EXPECT_EQ(run.fx.msg.texts(), QStringList{kExitQuestion});
    kosu.unload();
}

// ---- the stream screen at shutdown ---------------------------------------------------

TEST_F(WiringTest, ShutdownClosesAnOpenStreamWindowWithoutAQuestion)
{
    WiredProgram run;
    run.main->load();
    ASSERT_EQ(run.main->startupOutcome(), QStringLiteral("ready"));
    // The count screen is not part of this build yet: a stand-in of its name.
    StandInKosu kosu(run.app.st);
    run.app.windows.addExisting(QStringLiteral("frmKosu"), &kosu);
    kosu.showForm();
    kosu.setRows(realDrawRows().mid(0, 40));
    run.app.st.bytSosuGamen = 0;
    run.app.st.bytNoSosu = 1;
    ASSERT_TRUE(showWindow(run.app, QStringLiteral("frmStream")));
    auto* stream = findWindowAs<frmStream>(run.app, QStringLiteral("frmStream"));
    ASSERT_TRUE(stream && stream->isLoaded());
    stream->Check2->setValue(1); // a hand-over that would ask while the program runs
    run.fx.msg.clear();
    run.fx.msg.pushAnswer(MsgAnswer::Yes);

    EXPECT_TRUE(run.main->userClose());
    EXPECT_FALSE(stream->isLoaded());
    EXPECT_EQ(run.fx.msg.texts(), QStringList{kExitQuestion});
    EXPECT_EQ(run.processEnds, 1);
    EXPECT_EQ(run.app.st.bytStreamOpen, 0);
    run.app.windows.remove(QStringLiteral("frmKosu"));
}

TEST_F(WiringTest, TheCountScreensStreamButtonOpensTheStreamOverItsListsAndTheClosingHandsBack)
{
    WiredProgram run;
    ASSERT_NO_FATAL_FAILURE(run.openCountScreen());
    AppState& st = run.app.st;
    frmKosu& k = *run.kosu();
    ASSERT_GE(k.List4->listCount(), 20);

    k.Command24->click();
    auto* stream = findWindowAs<frmStream>(run.app, QStringLiteral("frmStream"));
    ASSERT_TRUE(stream && stream->isLoaded());
    EXPECT_EQ(st.bytStreamOpen, 1);
    EXPECT_FALSE(k.isEnabled());
    EXPECT_EQ(stream->UpDown3->max(), k.List4->listCount());
    stream->chk[0]->setValue(1);
    stream->Check4->setValue(1);
    stream->Option3[1]->setValue(true);
    stream->UpDown6->setValue(40);
    stream->Command3->click();

    EXPECT_FALSE(stream->isLoaded());
    EXPECT_TRUE(k.isEnabled());
    EXPECT_TRUE(k.Option4[4]->value());
    EXPECT_EQ(st.bytKnkkGkMode, 4);
    EXPECT_EQ(k.UpDown7->value(), 40);
    EXPECT_EQ(st.bytKnkkGkPer, 40);
    EXPECT_EQ(st.bytDemeJoukenPos1, 1);
    EXPECT_EQ(st.bytDemeJoukenOn, 1);
}

// Four quick clicks on the data-count screen's next button: the first opens the sum
// screen, the rest land on its table under the pointer. They make no double-click
// there, so the details screen stays closed; a deliberate double-click on the same
// row opens it.
TEST_F(WiringTest, QuickClicksOnNextDoNotOpenTheDetailsScreenFromTheSumTable)
{
    WiredProgram run;
    ASSERT_NO_FATAL_FAILURE(run.openWizard());
    Form details{QStringLiteral("frmJkn")};
    run.app.windows.addExisting(QStringLiteral("frmJkn"), &details);
    frmData& d = run.data();
    frmSosu* s = nullptr;
    QPoint row;
    {
        QuickClicks quick;
        clickOn(d.Command1);
        s = run.sum();
        ASSERT_TRUE(s && s->isVisible());
        row = pointIn(s->List4->viewport(), s->List4->visualItemRect(s->List4->item(2)).center());
        for (int i = 0; i < 3; ++i)
            clickAt(s, row);
    }
    EXPECT_FALSE(details.isLoaded());
    EXPECT_EQ(s->List4->listIndex(), 2);

    doubleClickAt(s, row);
    EXPECT_TRUE(details.isLoaded());
    details.unload();
}

// ---- a press whose command runs on the press, then the count screen's openers ---------

namespace {

// The details screen as the count screen opens it and the statistics screen reads it:
// its grid's column 3 holds the draws, its caption label ends in their count.
class DetailsStandIn : public Form {
public:
    DetailsStandIn() : Form(QStringLiteral("frmJkn"))
    {
        grid = newControl<FlexGrid>(this, "MSFlexGrid2");
        label = newControl<Label>(this, "Label1");
    }
    FlexGrid* grid = nullptr;
    Label* label = nullptr;

protected:
    void designControls() override
    {
        const QStringList draws = realDrawRows().mid(0, 100);
        grid->setCols(6);
        grid->setRows(draws.size() + 2);
        for (int r = 0; r < draws.size(); ++r)
            grid->setTextMatrix(r + 1, 3, draws[r]);
        label->setCaption(QStringLiteral("「詳細」 条件：全データ データ数：%1").arg(draws.size()));
    }
};

} // namespace

TEST_F(WiringTest, APressThatRanItsCommandLeavesTheCountScreensOpenersWorking)
{
    enum class Screen { Probability, Statistics };
    const struct {
        Screen screen;
        const char* name;
    } cases[] = {
        {Screen::Probability, "強調(&W), released while the window is disabled"},
        {Screen::Statistics, "確率アップ, released while its closing box is up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WiredProgram run;
        ASSERT_NO_FATAL_FAILURE(run.openCountScreen());
        DetailsStandIn details;
        run.app.windows.addExisting(QStringLiteral("frmJkn"), &details);
        frmKosu& k = *run.kosu();
        ASSERT_GE(k.List4->listCount(), 3);
        const QPoint row = pointIn(k.List4->viewport(), k.List4->visualItemRect(k.List4->item(2)).center());

        if (c.screen == Screen::Probability) {
            clickOn(k.Command11);
            auto* est = findWindowAs<frmEst>(run.app, QStringLiteral("frmEst"));
            ASSERT_TRUE(est && est->isVisible());
            const QPoint at = pointIn(est->Command17);
            bool held = true;
            run.fx.pump.onPump = [&] {
                if (held && !est->isEnabled()) {
                    held = false;
                    releaseAt(est, at);
                }
            };
            pressAt(est, at);
            run.fx.pump.onPump = nullptr;
            ASSERT_FALSE(held) << "the emphasis ran with the window disabled";
            clickOn(est->Command2);
            ASSERT_FALSE(est->isLoaded());
        } else {
            doubleClickAt(&k, row);
            ASSERT_TRUE(details.isLoaded());
            ASSERT_TRUE(showWindow(run.app, QStringLiteral("frmTk")));
            prcWaitTk(run.app);
            auto* tk = findWindowAs<frmTk>(run.app, QStringLiteral("frmTk"));
            ASSERT_TRUE(tk && tk->isVisible());
            const QPoint at = pointIn(tk->Command3);
            run.fx.msg.clear();
            run.fx.msg.onShow = [&](const MsgRecord&) { releaseAt(tk, at); };
            pressAt(tk, at);
            run.fx.msg.onShow = nullptr;
            ASSERT_EQ(run.fx.msg.texts(), QStringList{QStringLiteral("「この統計で確率アップ」コマンドが完了しました。")});
            tk->unload();
            details.unload();
            run.app.st.bytJknClose = 0;
        }
        EXPECT_EQ(run.app.st.bytMouseDown, 0);
        EXPECT_EQ(run.app.st.bytBusy, 0);

        doubleClickAt(&k, row);
        EXPECT_TRUE(details.isLoaded()) << "a double-click on a row of the count screen opens the details screen";
        details.unload();
        run.app.windows.remove(QStringLiteral("frmJkn"));
    }
}

// ---- the windows as a window manager sees them ----------------------------------------

namespace {

// Whether the whole frame lies on the screen's available area (a window bigger than
// the screen keeps its top-left corner on it).
bool frameOnScreen(const QWidget& w)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect f = w.frameGeometry();
    return f.left() >= avail.left() && f.top() >= avail.top() &&
           (f.width() > avail.width() || f.right() <= avail.right()) &&
           (f.height() > avail.height() || f.bottom() <= avail.bottom());
}

QWindow* nativeOf(QWidget* w)
{
    w->winId();
    return w->windowHandle();
}

} // namespace

// Each window opened from its real opener belongs to it (the transient parent the
// window manager keeps it above; a wizard screen, which stands in for the main
// window it hides, is a plain window of its own there) and opens with its whole
// frame on the screen, the second time as the first.
TEST_F(WiringTest, EachWindowBelongsToItsOpenerAndOpensOnTheScreenEveryTime)
{
    WiredProgram run;
    frmMain& m = *run.main;
    m.load();
    ASSERT_EQ(m.startupOutcome(), QStringLiteral("ready"));
    EXPECT_EQ(m.owner(), nullptr) << "the first window belongs to nobody";
    EXPECT_TRUE(frameOnScreen(m));

    struct Step {
        const char* name;
        std::function<void()> open;
        std::function<Form*()> window;
        std::function<Form*()> opener;
        std::function<void()> close; // empty: the window stays
        bool wizardScreen = false;   // owned by none in the window system
    };
    auto memo = [&] { return findWindow(run.app, QStringLiteral("frmMemo")); };
    auto stream = [&] { return findWindow(run.app, QStringLiteral("frmStream")); };
    const Step steps[] = {
        {"memo from the main window", [&] { clickOn(m.Command6); }, memo, [&] { return run.main.get(); },
         [&] { clickOn(qobject_cast<frmMemo*>(memo())->Command1); }},
        {"data-count screen from the main window", [&] { clickOn(m.Command1); }, [&] { return run.app.fData; },
         [&] { return run.main.get(); }, {}, true},
        // The count screen's opening closes the data-count screen before it shows
        // itself: it belongs to what that screen belonged to.
        {"count screen from the data-count screen (sum ignored)",
         [&] {
             run.data().Check1->setValue(1);
             run.data().Option1[0]->setValue(true);
             clickOn(run.data().Command1);
         },
         [&] { return run.kosu(); }, [&] { return run.main.get(); }, {}, true},
        {"stream from the count screen", [&] { clickOn(run.kosu()->Command24); }, stream,
         [&] { return run.kosu(); }, [&] { clickOn(qobject_cast<frmStream*>(stream())->Command3); }},
    };
    for (const Step& s : steps) {
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(std::string(s.name) + (time == 1 ? ", first opening" : ", second opening"));
            if (time == 2 && !s.close)
                break;
            s.open();
            Form* w = s.window();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isLoaded());
            EXPECT_TRUE(w->isVisible());
            Form* opener = s.opener();
            EXPECT_EQ(w->owner(), opener) << (w->owner() ? w->owner()->name().toStdString() : "none");
            EXPECT_EQ(nativeOf(w)->transientParent(), s.wizardScreen ? nullptr : nativeOf(opener));
            EXPECT_EQ(w->windowType(), s.wizardScreen ? Qt::Window : Qt::Dialog);
            EXPECT_TRUE(frameOnScreen(*w)) << w->frameGeometry().x() << "," << w->frameGeometry().y();
            if (s.close) {
                s.close();
                EXPECT_FALSE(w->isLoaded());
            }
        }
    }
}

// ---- the memo kept on top beside the wizard ---------------------------------------------

namespace {

// What a window manager does when the window with the keyboard hides: it gives the
// keyboard to another shown window of the program (the offscreen platform gives it
// to none).
class KeyboardGoesToOnHide : public QObject {
public:
    KeyboardGoesToOnHide(QWidget* hiding, QWidget* to) : hiding_(hiding), to_(to) { hiding_->installEventFilter(this); }
    ~KeyboardGoesToOnHide() override
    {
        if (hiding_)
            hiding_->removeEventFilter(this);
    }
    int handedOver = 0; // times the window given the keyboard became the form the user works in

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == hiding_ && e->type() == QEvent::Hide && to_ && to_->isVisible()) {
            to_->activateWindow();
            QApplication::processEvents();
            if (FormRegistry::current() == to_.data())
                ++handedOver;
        }
        return false;
    }

private:
    QPointer<QWidget> hiding_;
    QPointer<QWidget> to_;
};

// Following `up` from `from` comes back to a window met before.
template <class T, class Up>
bool comesBack(T* from, Up up)
{
    QSet<T*> seen;
    for (T* f = from; f; f = up(f))
        if (seen.contains(f))
            return true;
        else
            seen.insert(f);
    return false;
}

} // namespace

// The memo kept on top (常に手前に表示する) has the keyboard while the data-count
// screen opens, since the screen's opening hides the window it was opened from: the
// screen still belongs to the wizard (a window owned by the memo would stand above
// it), and the memo opened again from that screen belongs to the screen, with no two
// windows owning each other, as forms or as native windows.
TEST_F(WiringTest, TheDataScreenOpenedUnderTheMemoKeptOnTopBelongsToTheWizardNotToTheMemo)
{
    struct Way {
        const char* name;
        // From the idle main window with the memo open to the window whose command
        // opens the data screen.
        std::function<Form*(WiredProgram&)> to;
        std::function<QWidget*(Form*)> command;
    };
    const Way ways[] = {
        {"条件設定(&A) on the main window", [](WiredProgram& r) -> Form* { return r.main.get(); },
         [](Form* f) -> QWidget* { return static_cast<frmMain*>(f)->Command1; }},
        {"戻る(&L) on the sum screen",
         [](WiredProgram& r) -> Form* {
             clickOn(r.main->Command1);
             if (!r.data().isVisible())
                 return nullptr;
             r.dataNext();
             return r.sum();
         },
         [](Form* f) -> QWidget* { return static_cast<frmSosu*>(f)->Command2; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        WiredProgram run;
        frmMain& m = *run.main;
        m.load();
        ASSERT_EQ(m.startupOutcome(), QStringLiteral("ready"));
        clickOn(m.Command6); // メモ(&F)
        auto* memo = findWindowAs<frmMemo>(run.app, QStringLiteral("frmMemo"));
        ASSERT_TRUE(memo && memo->isVisible());
        if (memo->Check2->value() != 1)
            keyClick(memo, Qt::Key_F, Qt::AltModifier); // 常に手前に表示する(&F)
        ASSERT_EQ(run.app.st.bytMemoTemae, 1);

        Form* from = way.to(run);
        ASSERT_TRUE(from && from->isVisible());
        KeyboardGoesToOnHide windowManager(from, memo);
        clickOn(way.command(from));
        frmData& d = run.data();
        ASSERT_TRUE(d.isVisible());
        ASSERT_FALSE(from->isVisible());
        ASSERT_GT(windowManager.handedOver, 0) << "the memo never had the keyboard while the screen opened";
        Form* owner = d.owner();
        EXPECT_NE(owner, memo) << "the data screen belongs to the memo";
        // The wizard's window it was opened from, or the one that opened the wizard.
        EXPECT_TRUE(owner == run.main.get() || owner == run.sum())
            << (owner ? owner->name().toStdString() : "none");
        EXPECT_EQ(nativeOf(&d)->transientParent(), nullptr) << "a wizard screen is a window of its own";

        // 閉じる(&A) on the memo, メモ(&U) on the data screen.
        clickOn(memo->Command1);
        ASSERT_FALSE(memo->isLoaded());
        clickOn(d.Command2);
        ASSERT_TRUE(memo->isVisible());
        EXPECT_EQ(memo->owner(), &d);
        EXPECT_NE(d.owner(), memo);
        for (Form* f : {static_cast<Form*>(memo), static_cast<Form*>(&d), static_cast<Form*>(&m)}) {
            SCOPED_TRACE(f->name().toStdString());
            EXPECT_FALSE(comesBack(f, [](Form* o) { return o->owner(); }));
            EXPECT_FALSE(comesBack(nativeOf(f), [](QWindow* w) { return w->transientParent(); }));
        }
    }
}

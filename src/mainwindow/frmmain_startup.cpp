// The start-up: the main window's load handler. It runs once, while the window
// loads and before it is shown, and either leaves the idle main window or ends the
// application through the window's own unload.

#include "mainwindow/frmmain.h"

#include "core/files.h"

#include "core/msg.h"
#include "core/settings.h"
#include "core/http.h"
#include "core/waits.h"
#include "mainwindow/coreio.h"
#include "mainwindow/forms.h"
#include "mainwindow/frminfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>

#if __has_include("core/frmwait.h")
#include "core/frmwait.h"
#include "platform/vbfunc.h"
#define HK_HAVE_FRMWAIT 1
#endif

namespace hk {

namespace {
#ifdef HK_HAVE_FRMWAIT
void disableWaitCancel(frmWait& w)
{
    w.Command1->setEnabled(false);
    w.Command1->setVisible(false);
}
#else
void disableWaitCancel(frmWait&) {}
#endif

constexpr Color kOn = 0xC0FFFF;
constexpr Color kOff = 0xFFFFFF;
const char* const kNoticeMarker = "Hoshikazuお知らせ：";

// The kind of failure that leads to the error exit.
struct StartupError {};
} // namespace

// The notice cut from the start-up page, or "" when the page holds none.
QString cutNotice(const QString& page)
{
    const QString marker = QString::fromUtf8(kNoticeMarker);
    const qsizetype at = page.indexOf(marker);
    if (at < 0)
        return QString();
    // Only blanks are trimmed: the page's own line breaks still count.
    const QString rest = page.mid(at + marker.size());
    QString t = vbTrim(rest);
    if (t.contains(QStringLiteral("<BR>"), Qt::CaseInsensitive))
        t.replace(QStringLiteral("<BR>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    if (t.contains(QStringLiteral("<BR />"), Qt::CaseInsensitive))
        t.replace(QStringLiteral("<BR />"), QStringLiteral("\n"), Qt::CaseInsensitive);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const qsizetype blank = t.indexOf(QStringLiteral("\r\n\r\n"));
    if (blank >= 0)
        t = t.left(blank + 2);
    return t;
}

void frmMain::Form_Load()
{
    outcome_.clear();
    startFailed_ = false;
    ended_ = false;
    keptLogLoaded_ = false;
    settingsInUse_ = false;
    try {
        if (runStartup()) {
            outcome_ = QStringLiteral("ready");
            settingsInUse_ = true;
        }
    } catch (const std::exception&) {
        errorExit();
    } catch (const StartupError&) {
        errorExit();
    }
}

// The start-up exit, for an end the user chose (a start-up question answered with
// an ending choice, an end asked while it ran): the run ends with status 0.
void frmMain::startupExit()
{
    if (outcome_.isEmpty())
        outcome_ = QStringLiteral("exit");
    unloadWait(app_);
    eraseEndArrays(app_.st);
    app_.st.bytEndErr = 1;
    unload(UnloadMode::Code);
}

// The start-up exit for a start-up that could not run (another copy on the
// folder, a path too long, a clock no server confirms, the server's update hours,
// a failure flagged in `bytErr`): a script that started the program learns from
// the status that it did not come up. An end asked meanwhile (which also gives up
// a clock check under way) stays the user's own.
void frmMain::startupRefused()
{
    startFailed_ = app_.st.bytEnd != 1;
    startupExit();
}

void frmMain::errorExit()
{
    outcome_ = QStringLiteral("error");
    startFailed_ = true;
    unloadWait(app_);
    closeForm(QStringLiteral("frmMenu"));
    closeForm(QStringLiteral("frmInfo"));
    msgBox(app_, QStringLiteral("メインフォームを起動中にエラーしました、終了します。"),
           MsgIcon::Exclamation, MsgButtons::Ok);
    if (ISound* snd = app_.svc.sound) {
        snd->stop(QStringLiteral("mp3data"));
        snd->close(QStringLiteral("mp3data"));
        snd->stop(QStringLiteral("g_data"));
        snd->close(QStringLiteral("g_data"));
        snd->stop(QStringLiteral("k_data"));
        snd->close(QStringLiteral("k_data"));
    }
    startupExit();
}

// The start-up in its order. A step that ends the start-up takes its exit itself
// (the start-up exit or the error exit) and returns false; a failure it cannot
// report throws, and Form_Load turns that into the error exit.
bool frmMain::runStartup()
{
    return startupSettings()    // settings, one instance only, the path's length
        && startupTimeOut()     // the user's URL, the time-out and its question
        && startupClock()       // the clock check and the server's update window
        && startupStartPage()   // hidden lists emptied, wait dialog, the start page
        && startupFolders()     // the data and log folders
        && startupKeptLog()     // the kept log, or the user's go-ahead without it
        && startupControls()    // the controls in their idle state, rows A to N
        && startupPictures()    // the timing-click pictures are all there
        && startupTiming()      // the timing multiplier (row O), the flags
        && startupShow();       // menu window, the window shown, rows P to S, notice
}

bool frmMain::startupSettings()
{
    AppState& st = app_.st;
    prcAppPath(app_);
    prcAppDataOpen(app_);
    if (st.bytEnd == 1 || st.bytErr == 1) {
        startupRefused();
        return false;
    }

    if (app_.svc.instance && app_.svc.instance->anotherInstanceRuns(st.strAppPath)) {
        QApplication::beep();
        // Shown whatever the state of the flags: nothing else tells the user why
        // the program did not come up. This copy has no window of its own for the
        // box to stand on, and the running copy may keep its windows always on top.
        app_.svc.msg->showAboveEveryWindow(QStringLiteral("Hoshikazuはすでに起動しています。"),
                                           MsgIcon::Exclamation, MsgButtons::Ok,
                                           QString::fromLatin1(kAppTitle));
        startupRefused();
        return false;
    }
    // Only now that no other instance can be mid-save.
    removeStaleSaves(app_);

    if (st.strAppPath.size() > 230) {
        msgBox(app_, QStringLiteral("パスが長すぎます。"), MsgIcon::Exclamation, MsgButtons::Ok);
        startupRefused();
        return false;
    }
    return true;
}

bool frmMain::startupTimeOut()
{
    AppState& st = app_.st;
    prcUserUrlOpen(app_);
    prcTimeOutOpen(app_);

    if (st.lngTimeOut > 150000) {
        const MsgAnswer a = msgBox(app_, QStringLiteral("タイムアウトの設定が長すぎますがよろしいですか？"),
                                   MsgIcon::Question, MsgButtons::YesNoCancel);
        if (a != MsgAnswer::Yes) {
            startupExit();
            return false;
        }
    }
    return true;
}

bool frmMain::startupClock()
{
    if (!checkClockOrTell(app_)) {
        startupRefused();
        return false;
    }

    const QDateTime now = app_.svc.clock->now();
    const int wd = now.date().dayOfWeek(); // Monday 1 … Sunday 7
    const QString hm = now.time().toString(QStringLiteral("HH:mm"));
    if ((wd == 2 || wd == 5) && hm >= QStringLiteral("12:58") && hm <= QStringLiteral("13:05")) {
        msgBox(app_,
               QStringLiteral("ただ今の時間帯前後(火、金の12：58～13：05)はサーバーでデータを更新して"
                              "いますのでHoshikazuを起動出来ません。"),
               MsgIcon::Information, MsgButtons::Ok);
        startupRefused();
        return false;
    }
    return true;
}

bool frmMain::startupStartPage()
{
    AppState& st = app_.st;
    List1.clear();
    List2.clear();
    lst1All.clear();
    lst2All.clear();
    lst3All.clear();
    lstTempAll.clear();
    doEvents(app_);

    {
        frmWait& w = showWait(app_);
        prcWaitWait(app_);
        // The start-up cannot be cancelled.
        disableWaitCancel(w);
    }

    st.strStartPage = fncStartUpGet(app_);
    if (st.bytEnd == 1) {
        startupExit();
        return false;
    }
    st.strInfo = st.strStartPage;
    return true;
}

bool frmMain::startupFolders()
{
    AppState& st = app_.st;
    const QString dataFolder = st.strAppPath + QStringLiteral("DataFolder");
    if (!QFileInfo(dataFolder).isDir()) {
        doEvents(app_);
        // A plain file of that name is no folder: the results could never be
        // written there, so the start-up stops and says so.
        if (!QDir().mkpath(dataFolder))
            throw StartupError{};
    }
    // Without the folder the kept log could never be saved; as with the data
    // folder, the start-up stops and says so rather than lose it silently.
    if (!prcLogFolderMake(app_) || !QFileInfo(st.strAppPath + QStringLiteral("LogFolder")).isDir())
        throw StartupError{};
    if (st.bytEnd == 1) {
        startupExit();
        return false;
    }
    return true;
}

bool frmMain::startupKeptLog()
{
    AppState& st = app_.st;
    prcTempLogOpen(app_, List5);
    if (st.bytErr == 1) {
        st.bytErr = 0;
        unloadWait(app_);
        const MsgAnswer a = msgBox(app_,
                                   QStringLiteral("予想済ログデータを開く際にエラーしました、このまま起動しますか？"),
                                   MsgIcon::Question, MsgButtons::YesNoCancel);
        if (a != MsgAnswer::Yes) {
            startupExit();
            return false;
        }
    }
    keptLogLoaded_ = true;
    return true;
}

bool frmMain::startupControls()
{
    AppState& st = app_.st;
    doEvents(app_);
    if (st.bytYosoKaisu == 0)
        st.bytYosoKaisu = 1;
    lblYks->setCaption(QString::number(st.bytYosoKaisu));
    UpDown1->setValue(st.bytYosoKaisu);

    if (st.bytCsvOut == 1) {
        Check2->setValue(1);
        Shape30->setFillColor(kOn);
        Label24->setBackColor(kOn);
        Check2->setBackColor(kOn);
    }

    if (app_.svc.sound)
        app_.svc.sound->open(st.strAppPath + QStringLiteral("crrect_answer3.mp3"),
                             QStringLiteral("mp3data"));

    applyIdleState();

    // The randomness degree (row H).
    if (st.intRndDegree < 1 || st.intRndDegree > 1000)
        st.intRndDegree = 5;
    lblRandom->setCaption(QString::number(st.intRndDegree));
    UpDown2->setValue(st.intRndDegree);
    lblRandom->setEnabled(false);
    UpDown2->setEnabled(false);
    Command14->setEnabled(false);

    // Rows I to K. The hidden lists have no enabled state of their own.
    Image1->move(0, 0, Picture1->width(), Picture1->height());
    Command18->setEnabled(false);
    Frame3->setEnabled(false);
    Frame1->setEnabled(false);
    lblJoken->move(120, 120);

    // Background colour (row L).
    Combo2->addItem(QStringLiteral("白"));
    Combo2->addItem(QStringLiteral("黒"));
    if (st.bytBgBlack == 1) {
        Combo2->setText(QStringLiteral("黒"));
        lblJoken->setForeColor(kWhite);
        Label37->setForeColor(kWhite);
        Frame3->setBackColor(kBlack);
    } else {
        Combo2->setText(QStringLiteral("白"));
        lblJoken->setForeColor(kBlack);
        Label37->setForeColor(kBlack);
        Frame3->setBackColor(kWhite);
    }
    doEvents(app_);

    // Log size (row M).
    for (const char* item : {"ログを残さない", "25", "50", "75", "100", "200", "300", "500", "800", "1000"})
        Combo1->addItem(QString::fromUtf8(item));
    if (st.intLogMax < 0 || st.intLogMax > 1000)
        st.intLogMax = 0;
    switch (st.intLogMax) {
    case 25: case 50: case 75: case 100: case 200: case 300: case 500: case 800: case 1000:
        Combo1->setText(QString::number(st.intLogMax));
        break;
    default:
        st.intLogMax = 0;
        Combo1->setText(QStringLiteral("ログを残さない"));
        break;
    }
    Combo1->setEnabled(false);
    Shape32->setFillColor(kOff);

    // Help tool tip (row N).
    Command9->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                               : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
    return true;
}

// The timing-click pictures must all be there.
bool frmMain::startupPictures()
{
    const AppState& st = app_.st;
    for (int i = 1; i <= 11; ++i) {
        const QString name = QStringLiteral("%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        const QFileInfo fi(st.strAppPath + QStringLiteral("image/") + name);
        if (!fi.isFile()) {
            errorExit();
            return false;
        }
    }
    return true;
}

// The timing multiplier (row O), then the last look at the flags before the window shows.
bool frmMain::startupTiming()
{
    AppState& st = app_.st;
    if (st.intRendaBai >= 1 && st.intRendaBai <= 5) {
        Command16->setCaption(QStringLiteral("×%1(&R)").arg(st.intRendaBai));
        UpDown3->setValue(st.intRendaBai);
        lblRenda->setCaption(QString::number(st.intRendaBai));
    } else {
        Command16->setCaption(QStringLiteral("×2(&R)"));
        UpDown3->setValue(2);
        lblRenda->setCaption(QStringLiteral("2"));
        st.intRendaBai = 2;
    }

    if (st.bytEnd == 1 || st.bytErr == 1) {
        if (app_.svc.sound) {
            app_.svc.sound->stop(QStringLiteral("mp3data"));
            app_.svc.sound->close(QStringLiteral("mp3data"));
        }
        startupRefused();
        return false;
    }
    return true;
}

bool frmMain::startupShow()
{
    AppState& st = app_.st;

    // The popup-menu window stays loaded and hidden for the other screens.
    if (Form* menu = findFormObject(app_, QStringLiteral("frmMenu"))) {
        menu->showForm();
        prcWaitMenu(app_);
        menu->hideForm();
    }
    unloadWait(app_);

    if (st.bytInfoOpen == 0)
        showForm();

    // Always on top (row P).
    if (st.bytTemae == 1) {
        Check3->setValue(1);
        Command17->setCaption(QStringLiteral("手前解除(&S)"));
    } else {
        Check3->setValue(0);
        Command17->setCaption(QStringLiteral("常に手前(&S)"));
    }

    // Sound (row Q).
    if (st.bytSound == 1) {
        Check5->setToolTipText(QStringLiteral("サウンドがONの状態"));
        Shape36->setFillColor(kOn);
        Check5->setBackColor(kOn);
        Check5->setValue(1);
        Check5->setCaption(QStringLiteral("♪ON"));
    } else {
        Check5->setToolTipText(QStringLiteral("サウンドがOFFの状態"));
        Shape36->setFillColor(kOff);
        Check5->setBackColor(kOff);
        Check5->setValue(0);
        Check5->setCaption(QStringLiteral("♪OFF"));
    }

    // Rows R and S.
    for (QWidget* c : std::initializer_list<QWidget*>{Command13, Command11, Text1, Command15, Command16,
                                                      Command17, chkRenda, lblRenda, UpDown3})
        c->setEnabled(false);
    for (QWidget* c : std::initializer_list<QWidget*>{UpDown2, lblRandom, Label33})
        c->setEnabled(true);

    doEvents(app_);
    showNotice();

    if (app_.svc.sound) {
        app_.svc.sound->open(st.strAppPath + QStringLiteral("sound_g.mp3"), QStringLiteral("g_data"));
        app_.svc.sound->open(st.strAppPath + QStringLiteral("sound_k.mp3"), QStringLiteral("k_data"));
    }

    st.bytMainReady = 1;
    return true;
}

// Rows A to G of the idle state: nothing to predict with until the conditions are set.
void frmMain::applyIdleState()
{
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6})
        l->setCaption(QStringLiteral("?"));
    for (QWidget* c : std::initializer_list<QWidget*>{Command2, Command4, Command10, Command5})
        c->setEnabled(false);
    for (QWidget* c : std::initializer_list<QWidget*>{UpDown1, Check2, Command8, lblYks, Label24})
        c->setEnabled(false);
    for (CheckBox* b : panelBoxes()) {
        b->setEnabled(false);
        b->setVisible(false);
    }
    Check4->setEnabled(false);
    for (int i = 0; i < 3; ++i) {
        optRansu[i]->setEnabled(false);
        optRansu[i]->setVisible(false);
    }
    Label33->setEnabled(false);
    Label34->setEnabled(false);
    Shape30->setFillColor(kOff);
    Check2->setBackColor(kOff);
}

void frmMain::showNotice()
{
    AppState& st = app_.st;
    if (!st.strInfo.contains(QString::fromUtf8(kNoticeMarker)))
        return;
    unloadWait(app_);
    st.strInfo = cutNotice(st.strInfo);

    const QString logPath = st.strAppPath + QStringLiteral("InfoLog.txt");
    if (QFileInfo::exists(logPath)) {
        prcInfoLogOpen(app_);
        if (st.bytErr != 1 && st.strInfoLog.contains(st.strInfo))
            return;
        st.bytErr = 0;
    }

    Form* info = findFormObject(app_, QStringLiteral("frmInfo"));
    if (!info)
        return;
    info->showForm();
    prcWaitInfo(app_);
    // Closed as soon as it showed: its close has recorded the notice, and the main
    // window, the only one left, must stay on the screen.
    if (!info->isLoaded())
        return;
    if (auto* fi = qobject_cast<frmInfo*>(info))
        fi->Text1->setText(st.strInfo);
    hideForm();
    st.bytInfoOpen = 1;
}

} // namespace hk

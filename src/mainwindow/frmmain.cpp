// The main window's shell, its shutdown and the command that re-enters the wizard.
// The start-up is in frmmain_startup.cpp, the condition panel in frmmain_panel.cpp.

#include "mainwindow/frmmain.h"

#include "core/commandguard.h"
#include "core/wizardstep.h"
#include "core/hosts.h"
#include "core/msg.h"
#include "core/settings.h"
#include "core/waits.h"
#include "core/windows.h"
#include "core/memomarks.h"
#include "mainwindow/coreio.h"
#include "mainwindow/forms.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include <cstdio>

namespace hk {

namespace {
// Backgrounds of a switch that is on and of one that is off, shared by the always-on-top and the
// sound switch.
constexpr Color kOn = 0xC0FFFF;
constexpr Color kOff = 0xFFFFFF;
constexpr Color kHintBack = 0xC0E0FF;
// Left position of the mini memo's text box and reset button while the memo is closed; opening it
// moves them over the panel.
constexpr int kParkLeft = 7080;

QString unsavedIntro(const App& app)
{
    return QStringLiteral("次のファイルを保存出来ませんでした（保存先：%1）：")
        .arg(QDir::toNativeSeparators(app.st.strAppPath));
}

QString unsavedLines(const App& app)
{
    QStringList lines;
    for (const QString& f : app.unsavedAtEnd)
        lines << QStringLiteral("・") + f;
    return lines.join(QLatin1Char('\n'));
}
} // namespace

void addSorted(QStringList& list, const QString& text)
{
    // After the last item that does not sort after `text`: equal texts keep the
    // order they came in.
    qsizetype lo = 0, hi = list.size();
    // The halving needs a list already sorted by compareListText. Adding c to a, c, c moves lo
    // from 0 to 2 to 3, so the new c goes behind its equals.
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (compareListText(list.at(mid), text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    list.insert(lo, text);
}

// ---- wiring --------------------------------------------------------------------------

void frmMain::wireHandlers()
{
    Check3->Click = [this] { Check3_Click(); };
    Check5->Click = [this] { Check5_Click(); };
    Combo2->Change = [this] { Combo2_Change(); };
    Combo2->Click = [this] { Combo2_Click(); };
    Command17->Click = [this] { Command17_Click(); };
    Command17->MouseMove = [this](int, int, double, double) { Command17_MouseMove(); };
    Command12->Click = [this] { Command12_Click(); };
    // A press re-asserts always-on-top through MouseDown, before the release that completes the
    // click runs the command itself.
    Command12->MouseDown = [this](int, int, double, double) { prcTemae(); };
    Command11->Click = [this] { Command11_Click(); };
    Command11->MouseDown = [this](int, int, double, double) { prcTemae(); };
    Command11->MouseUp = [this](int, int, double, double) { Command11_MouseUp(); };
    Command13->Click = [this] { Command13_Click(); };
    Command13->MouseDown = [this](int, int, double, double) { prcTemae(); };
    Command6->Click = [this] { Command6_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command9->MouseDown = [this](int, int, double, double) { prcTemae(); };
    Command9->MouseMove = [this](int, int, double, double) { Command9_MouseMove(); };
    Command3->Click = [this] { Command3_Click(); };
    Label32->MouseMove = [this](int, int, double, double) { Label32_MouseMove(); };
    Text1->MouseDown = [this](int, int, double, double) { prcTemae(); };
    Command1->Click = [this] { Command1_Click(); };
    Command4->Click = [this] { Command4_Click(); };

    // Labels whose click only re-asserts always-on-top.
    const QList<Label*> temaeLabels = {
        Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10,
        Label11, Label12, Label13, Label14, Label15, Label16, Label17, Label18, Label19,
        Label20, Label21, Label22, Label23, Label24, Label25, Label26, Label27, Label28,
        Label29, Label30, Label31, Label33, lblAveUd, lblCnt, lblDatasu, lblDensyou,
        lblFav, lblJgi, lblKankakugoukei, lblKigu, lblKobetu, lblRandom, lblRansu,
        lblRinsetu, lblSaidai, lblSaisyo, lblSame, lblSeven, lblSosu, lblYks, lblYoubi};
    for (Label* l : temaeLabels)
        l->Click = [this] { prcTemae(); };

    Check1->Click = [this] { Check1_Click(); };
    Check4->Click = [this] { Check4_Click(); };
    chkKigu->Click = [this] { chkKigu_Click(); };
    chkSkobetu->Click = [this] { chkSkobetu_Click(); };
    chkKankaku->Click = [this] { chkKankaku_Click(); };
    chkKankakuSyo->Click = [this] { chkKankakuSyo_Click(); };
    chkKankakuDai->Click = [this] { chkKankakuDai_Click(); };
    chkKmr->Click = [this] { chkKmr_Click(); };
    chkRandKotoba->Click = [this] { chkRandKotoba_Click(); };
    chkJogai->Click = [this] { chkJogai_Click(); };
    chkRinsetu->Click = [this] { chkRinsetu_Click(); };
    chkKakodeme->Click = [this] { chkKakodeme_Click(); };
    chkDensyo->Click = [this] { chkDensyo_Click(); };
    chkAve->Click = [this] { chkAve_Click(); };
    chkKnkkSyosai->Click = [this] { chkKnkkSyosai_Click(); };
    chkSaisyoDeme->Click = [this] { chkSaisyoDeme_Click(); };
    chkSaidaiDeme->Click = [this] { chkSaidaiDeme_Click(); };
    chkDemeBnsn->Click = [this] { chkDemeBnsn_Click(); };
}

// ---- always on top -----------------------------------------------------------------------

void frmMain::applyTopmost(bool onTop)
{
    // Without a desktop service the window's level stays as it is, while the callers still update
    // bytTemae, colours and captions.
    if (app_.svc.desktop)
        app_.svc.desktop->setAlwaysOnTop(this, onTop);
}

void frmMain::prcTemae()
{
    // The level is re-asserted only while the memo window is loaded and the switch is on. Called
    // in any other state this does nothing, so handlers may call it freely.
    if (!fncFormLoaded(app_, QStringLiteral("frmMemo")))
        return;
    if (app_.st.bytTemae != 1)
        return;
    applyTopmost(true);
}

void frmMain::Check3_Click()
{
    if (Check3->value() == 1) {
        // bytTemae is the lasting record of the choice: prcTemae and Form_Resize read it later to
        // decide whether to raise the window again.
        app_.st.bytTemae = 1;
        applyTopmost(true);
        Shape31->setFillColor(kOn);
        Check3->setBackColor(kOn);
        Label31->setCaption(QStringLiteral("有効"));
        Command17->setCaption(QStringLiteral("手前解除(&S)"));
    } else {
        app_.st.bytTemae = 0;
        applyTopmost(false);
        Shape31->setFillColor(kOff);
        Check3->setBackColor(kOff);
        Label31->setCaption(QString());
        Command17->setCaption(QStringLiteral("常に手前(&S)"));
    }
}

void frmMain::Command17_Click()
{
    // The caption doubles as the button's state and names what the next click will do. It is
    // compared as a whole, access key included, so a change to the text must be made in
    // Check3_Click and Command17_MouseMove too.
    if (Command17->caption() == QStringLiteral("常に手前(&S)")) {
        Command17->setCaption(QStringLiteral("手前解除(&S)"));
        app_.st.bytTemae = 1;
        applyTopmost(true);
        Shape31->setFillColor(kOn);
        Check3->setBackColor(kOn);
        Label31->setCaption(QStringLiteral("有効"));
    } else {
        Command17->setCaption(QStringLiteral("常に手前(&S)"));
        app_.st.bytTemae = 0;
        applyTopmost(false);
        Shape31->setFillColor(kOff);
        Check3->setBackColor(kOff);
        Label31->setCaption(QString());
    }
}

void frmMain::Command17_MouseMove()
{
    if (Command17->caption() == QStringLiteral("常に手前(&S)"))
        Command17->setToolTipText(QStringLiteral("メインフォームを常に手前に表示します"));
    else
        Command17->setToolTipText(QStringLiteral("メインフォームを常に手前解除にします"));
}

void frmMain::Form_Resize()
{
    // The level is applied again only when the window is in its normal state, so minimising does
    // not trigger it.
    if (formWindowState() == FormWindowState::Normal && app_.st.bytTemae == 1)
        applyTopmost(true);
}

void frmMain::changeEvent(QEvent* e)
{
    Form::changeEvent(e);
    // Form_Resize is reached from here, on a change of window state. The isLoaded test keeps out
    // state changes that come before the window is loaded.
    if (e->type() == QEvent::WindowStateChange && isLoaded())
        Form_Resize();
}

void frmMain::Form_MouseDown(int, int, double, double)
{
    prcTemae();
}

// ---- sound and background colour ----------------------------------------------------------

void frmMain::Check5_Click()
{
    // The shape, the box colour, the caption and the tooltip change together with bytSound, so
    // each of them shows the same state.
    if (Check5->value() == 1) {
        app_.st.bytSound = 1;
        Check5->setToolTipText(QStringLiteral("サウンドがONの状態"));
        Shape36->setFillColor(kOn);
        Check5->setBackColor(kOn);
        Check5->setCaption(QStringLiteral("♪ON"));
    } else {
        app_.st.bytSound = 0;
        Check5->setToolTipText(QStringLiteral("サウンドがOFFの状態"));
        Shape36->setFillColor(kOff);
        Check5->setBackColor(kOff);
        Check5->setCaption(QStringLiteral("♪OFF"));
    }
}

void frmMain::Combo2_Change()
{
    // Only this exact text selects the white scheme. Every other text, an empty one included, is
    // rewritten to the black entry and gives the black scheme, so bytBgBlack and the box agree.
    if (Combo2->text() == QStringLiteral("白")) {
        app_.st.bytBgBlack = 0;
        Label37->setForeColor(kBlack);
        lblJoken->setForeColor(kBlack);
        Frame3->setBackColor(kWhite);
        Frame4->setBackColor(kWhite);
        Frame4->setForeColor(kBlack);
        Label39->setForeColor(kBlack);
        Label40->setForeColor(kBlack);
        chkUp->setBackColor(kWhite);
        chkDown->setBackColor(kWhite);
    } else {
        Combo2->setText(QStringLiteral("黒"));
        app_.st.bytBgBlack = 1;
        Label37->setForeColor(kWhite);
        lblJoken->setForeColor(kWhite);
        Frame3->setBackColor(kBlack);
        Frame4->setBackColor(kBlack);
        Frame4->setForeColor(kWhite);
        Label39->setForeColor(kWhite);
        Label40->setForeColor(kWhite);
        chkUp->setBackColor(kBlack);
        chkDown->setBackColor(kBlack);
    }
}

void frmMain::Combo2_Click()
{
    // Picking an entry takes the same path as typing one, so the colours are set in one place.
    Combo2_Change();
}

// ---- mini memo -----------------------------------------------------------------------------

// The panel controls the open mini memo lies over: locked while it is open and
// given back when it closes.
QList<QWidget*> frmMain::miniMemoCoveredControls() const
{
    // Command12_Click locks and releases exactly this list, and Command1_Click releases it when it
    // resets the layout. A control that must stay locked for another reason does not belong here,
    // since both releases enable every entry without a condition.
    return {Check1, chkKigu, chkAve, chkKankaku, chkSkobetu, chkDensyo, chkKakodeme,
            chkRandKotoba, chkJogai, chkRinsetu, chkKmr, chkKankakuSyo, chkKankakuDai,
            optRansu[0], optRansu[1], optRansu[2], chkKnkkSyosai, Check3,
            chkSaisyoDeme, chkSaidaiDeme, chkDemeBnsn};
}

void frmMain::Command12_Click()
{
    // The caption is the open or closed state of the mini memo: "M(&O)" means closed, and every
    // other caption takes the closing branch.
    if (Command12->caption() == QStringLiteral("M(&O)")) {
        Text1->setLeft(Shape8->left());
        // The positions build on each other, so the order matters: the text box first, then the
        // reset button 15 inside its right edge, then the line-break button to the left of that.
        // With a text box at 120 that is 6000 wide and buttons 1500 and 900 wide, they land at
        // 4605 and 3705.
        Command11->setLeft(Text1->left() + Text1->width() - Command11->width() - 15);
        Command11->setCaption(QStringLiteral("テキストリセット(&V)"));
        Command13->setLeft(Command11->left() - Command13->width());
        Command13->setCaption(QStringLiteral("改行(&U)"));
        Command12->setCaption(QStringLiteral("S(&O)"));
        Command12->setToolTipText(QStringLiteral("ちょっとメモを閉じる"));
        for (QWidget* c : miniMemoCoveredControls())
            c->setEnabled(false);
        // These three are kept out of the covered list because closing the memo must not always
        // enable them; that depends on the wizard step.
        for (QWidget* c : std::initializer_list<QWidget*>{Check2, Command8, UpDown1})
            c->setEnabled(false);
        Command13->setEnabled(true);
        Command11->setEnabled(true);
        Text1->setEnabled(true);
        // The text box is raised first and the buttons after it. They lie within its area, and the
        // other order would leave them hidden behind it.
        Text1->raise();
        Command11->raise();
        Command13->raise();
    } else {
        // Closing only moves the controls back and locks them. The text is not cleared, so it is
        // there again on the next opening.
        Command11->setLeft(kParkLeft);
        Command11->setCaption(QStringLiteral("テキストリセット(&V)"));
        Command13->setLeft(8640);
        Command13->setCaption(QStringLiteral("改行(&U)"));
        Text1->setLeft(kParkLeft);
        Command12->setCaption(QStringLiteral("M(&O)"));
        Command12->setToolTipText(QStringLiteral("ちょっとメモを開く"));
        for (QWidget* c : miniMemoCoveredControls())
            c->setEnabled(true);
        // These controls are usable only from wizard step 2 on. Enabling them with the rest would
        // offer them before the wizard has got that far.
        const bool wiz = app_.st.bytWizStep > 1;
        Check2->setEnabled(wiz);
        Command8->setEnabled(wiz);
        UpDown1->setEnabled(wiz);
        Command13->setEnabled(false);
        Command11->setEnabled(false);
        Text1->setEnabled(false);
    }
    prcTemae();
}

void frmMain::Command11_Click()
{
    Text1->setText(QString());
}

void frmMain::Command11_MouseUp()
{
    // Pressing the button takes the keyboard focus; it goes back to the text box so that typing
    // can continue.
    Text1->setFocus();
}

void frmMain::Command13_Click()
{
    const QString text = Text1->text();
    const int n = int(text.size());
    // The line break adds two characters, so this limit keeps the text at 65535 characters or
    // fewer.
    if (n > 65533)
        return;
    // The caret position is read before the text is replaced, because it is needed afterwards to
    // place the caret behind the new break. With "abcd" and the caret at 2 the text becomes "ab",
    // the break and "cd", and the caret goes to 4.
    const int a = Text1->selStart();
    if (a < n)
        Text1->setText(text.left(a) + QStringLiteral("\r\n") + text.mid(a));
    else
        Text1->setText(text + QStringLiteral("\r\n"));
    Text1->setSelStart(a + 2);
    Text1->setFocus();
}

// ---- memo, folder, help, exit -----------------------------------------------------------------

void frmMain::Command6_Click()
{
    AppState& st = app_.st;
    // Cleared ahead of the busy check, so it is reset even when the command is then refused.
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    bringUpMemo(app_);
}

void frmMain::Command8_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    prcDataFolderOpen(app_);
    prcTemae();
}

QString helpToolTip(const App& app)
{
    return app.st.bytHelpIE == 1 ? QStringLiteral("ヘルプをIEで起動します")
                                 : QStringLiteral("ヘルプのURLをクリップボードにコピーします");
}

// Takes the main window as an optional pointer, so it can also be called without one. A failure is
// only noted in ok at first; the message comes at the end, after the main window's level has been
// restored.
void helpCommand(App& app, frmMain* main)
{
    AppState& st = app.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st);
    doEvents(app);
    const QString url = hosts::helpPageUrl();
    bool ok = true;
    if (st.bytHelpIE == 1) {
        // A missing desktop service counts as a failure here too, and the user gets the message
        // for the browser case.
        ok = app.svc.desktop && app.svc.desktop->openUrl(url);
    } else if (app.svc.desktop) {
        // Read back: another program holding the clipboard makes the copy fail quietly.
        app.svc.desktop->setClipboardText(QString());
        app.svc.desktop->setClipboardText(url);
        // The result rests on what the clipboard holds now, not on the copy call having returned.
        ok = app.svc.desktop->clipboardText() == url;
    } else {
        ok = false;
    }
    if (main)
        main->prcTemae();
    if (!ok) {
        msgBox(app,
               st.bytHelpIE == 1 ? QStringLiteral("ＩＥを起動の際にエラーしました。")
                                 : QStringLiteral("クリップボードにコピーする際にエラーしました。"),
               MsgIcon::Exclamation, MsgButtons::Ok);
    }
}

void frmMain::Command9_Click()
{
    helpCommand(app_, this);
}

void frmMain::Command9_MouseMove()
{
    Command9->setToolTipText(helpToolTip(app_));
}

void frmMain::Command3_Click()
{
    AppState& st = app_.st;
    // Nonzero means the end is already under way, so a second click does not ask again.
    if (st.bytEnd != 0)
        return;
    const MsgAnswer a = msgBox(app_, QStringLiteral("Hoshikazuを終了します、よろしいですか？"),
                               MsgIcon::Question, MsgButtons::YesNoCancel);
    if (a != MsgAnswer::Yes)
        return;
    // bytEnd must be set before the unload, or Form_QueryUnload would put the same question a
    // second time. endAsked_ tells it that the user asked for this end and may therefore still
    // choose to stay if saving fails.
    st.bytEnd = 1;
    endAsked_ = true;
    unloadWait(app_);
    unload(UnloadMode::Code);
    endAsked_ = false;
}

void frmMain::Label32_MouseMove()
{
    Label32->setBackColor(kRed);
    // The red stays for as long as 10001 rounds of event handling take, not for a fixed time.
    // Events are handled in between, so the colour can be painted and other handlers can run
    // during the loop.
    for (int i = 0; i <= 10000; ++i)
        doEvents(app_);
    Label32->setBackColor(kHintBack);
}

// ---- shutdown ------------------------------------------------------------------------------------

void frmMain::Form_QueryUnload(bool& cancel, UnloadMode mode)
{
    AppState& st = app_.st;
    // The question is left out when the windows are closed from outside, when an error flag is
    // set, or when the end was already confirmed. Command3_Click relies on the bytEnd part of this
    // test.
    if (mode != UnloadMode::AppWindows && st.bytErr == 0 && st.bytEnd == 0 && st.bytEndErr == 0) {
        unloadWait(app_);
        const MsgAnswer a = msgBox(app_, QStringLiteral("Hoshikazuを終了します、よろしいですか？"),
                                   MsgIcon::Question, MsgButtons::YesNoCancel);
        // Closing the box or choosing Cancel counts as No. bytEnd is still 0 at this point, so the
        // program simply goes on.
        if (a != MsgAnswer::Yes) {
            cancel = true;
            return;
        }
        endAsked_ = true;
    }
    st.bytEnd = 1;
    // Staying is offered only if the user confirmed this end, here or in Command3_Click. The
    // answer is taken into a local before the flag is cleared, so a later close starts afresh.
    const bool mayStay = endAsked_ && mode != UnloadMode::AppWindows;
    endAsked_ = false;
    // Failures noted in an earlier attempt must not be reported as failures of this one.
    app_.unsavedAtEnd.clear();
    if (mayStay && !saveBeforeEnding()) {
        // The user stays with every change that could not be saved still in the
        // program and every window as it was, but the memo: one whose own files
        // were saved is closed by now, and opens again with what it saved.
        st.bytEnd = 0;
        // With bytEnd back at 0, the next attempt to close asks its question again.
        cancel = true;
        return;
    }
    // Named to the user already, who chose to end all the same.
    const QStringList told = app_.unsavedAtEnd;

    // Each sound is stopped before it is closed. The service is optional, and without it there is
    // nothing to release.
    if (ISound* snd = app_.svc.sound) {
        snd->stop(QStringLiteral("mp3data"));
        snd->close(QStringLiteral("mp3data"));
        snd->stop(QStringLiteral("g_data"));
        snd->stop(QStringLiteral("k_data"));
        snd->close(QStringLiteral("g_data"));
        snd->close(QStringLiteral("k_data"));
    }
    unloadWait(app_);

    // When saveBeforeEnding ran and the memo could save, the memo is already closed and this is
    // skipped. An end that could not be refused closes it here for the first time.
    if (fncFormLoaded(app_, QStringLiteral("frmMemo")))
        closeForm(QStringLiteral("frmMemo"));
    // The wizard screens need their own closing routine, because the data screen refuses an
    // ordinary close from code. The windows in the loop below take the ordinary one, which does
    // nothing for a window that is not open.
    closeWizardScreen(app_, QStringLiteral("frmSosu"));
    closeWizardScreen(app_, QStringLiteral("frmKosu"));
    closeWizardScreen(app_, QStringLiteral("frmData"));
    for (const char* name : {"frmStream", "frmFav", "frmDmh", "frmMenu", "frmInfo", "frmSearch",
                             "frmSdata", "frmJkn", "frmTk", "frmEst", "frmAddData"})
        closeForm(QString::fromLatin1(name));

    // Saving comes after the windows have closed, even if it was done before, because their
    // closing can still change what is saved. A file that fails only now is told to the user next.
    saveSettingsAndKeptLog();
    tellUnsaved(mode, told);

    // From here on a further close request passes the test at the top without a question.
    st.bytEndErr = 1;
}

void frmMain::saveSettingsAndKeptLog()
{
    // The flag is tested first, so settings that were never taken into use are neither written nor
    // reported as unsaved.
    if (settingsInUse_ && !prcAppDataSave(app_))
        noteUnsavedAtEnd(app_, QStringLiteral("AppData.dat"));
    // A start-up refused before the kept log was read holds an empty List5; saving
    // it would wipe the log of earlier runs.
    if (keptLogLoaded_ && !prcTempLogSave(app_, List5))
        noteUnsavedAtEnd(app_, QStringLiteral("LogFolder/tempLog.dat"));
}

bool frmMain::saveBeforeEnding()
{
    // What can be saved while the windows are all still there is saved first, so
    // that a failure (a full disk, a folder that cannot be written) can still be
    // answered by staying, with nothing lost. The memo saves as it closes: it keeps
    // itself open when its files fail, and is closed when they were saved. The
    // closings below write again only what they change.
    app_.endMayStay = true;
    // endMayStay is up only around this one close. When Form_QueryUnload closes the memo later it
    // is down again, so the memo can tell an end that may be called off from one that may not.
    if (fncFormLoaded(app_, QStringLiteral("frmMemo")))
        closeForm(QStringLiteral("frmMemo"));
    app_.endMayStay = false;
    saveSettingsAndKeptLog();
    // With no message service there is nobody to ask, so the end goes ahead as if the user had
    // agreed. The list stays filled in that case.
    if (app_.unsavedAtEnd.isEmpty() || !app_.svc.msg)
        return true;
    // The exit rule keeps boxes away while the program ends; this one decides
    // whether it does. Return keeps the program, and the changes, as they are.
    const MsgAnswer a = app_.svc.msg->show(
        unsavedIntro(app_) + QLatin1Char('\n') + unsavedLines(app_)
            + QStringLiteral("\n\nこのまま終了すると、これらの変更は失われます。このまま終了しますか？\n"
                             "（「いいえ」で終了をやめます。空き容量や書き込みの許可を確かめてから、"
                             "もう一度終了してください）"),
        MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo, QString::fromLatin1(kAppTitle));
    // The list is left as it is, and Form_QueryUnload copies it so that tellUnsaved does not name
    // the same files twice.
    if (a == MsgAnswer::Yes)
        return true;
    app_.unsavedAtEnd.clear();
    return false;
}

void frmMain::tellUnsaved(UnloadMode mode, const QStringList& told)
{
    if (app_.unsavedAtEnd.isEmpty())
        return;
    // The text goes to the error stream in place of a box, which would wait for an answer and hold
    // up the end. It is flushed at once because the program is about to finish.
    if (mode == UnloadMode::AppWindows) {
        // An end from outside (a signal, the session's end) asks nothing and may
        // have no one watching the screen.
        const QString text = QStringLiteral("Hoshikazu: ") + unsavedIntro(app_)
            + app_.unsavedAtEnd.join(QStringLiteral("、")) + QLatin1Char('\n');
        std::fputs(text.toUtf8().constData(), stderr);
        std::fflush(stderr);
        return;
    }
    // A box appears only if at least one file is new to the user. If AppData.dat was named before
    // and the kept log fails now as well, the box lists both; if nothing was added, it stays away.
    bool allTold = true;
    for (const QString& f : app_.unsavedAtEnd)
        allTold = allTold && told.contains(f);
    if (allTold || !app_.svc.msg)
        return;
    app_.svc.msg->show(unsavedIntro(app_) + QLatin1Char('\n') + unsavedLines(app_)
                           + QStringLiteral("\n\nこれらの変更は失われます。"),
                       MsgIcon::Exclamation, MsgButtons::Ok, QString::fromLatin1(kAppTitle));
}

void frmMain::Form_Unload(bool&)
{
    ended_ = true;
    // The callback is optional, so the window can also be unloaded where nothing has to be ended
    // with it.
    if (endApplication)
        endApplication();
}

// ---- condition-setting command ---------------------------------------------------------------------

void frmMain::Command1_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    // Locals are destroyed in reverse order, so the command guard ends before the wizard step
    // does. Swapping the two lines would change that.
    WizardStep step(app_, this);
    CommandGuard cmd(st, this);

    // Works out which number screen is in use, since that one is closed further down. A visible
    // frmSosu gives 1; a hidden one gives 0 if frmKosu is loaded and otherwise leaves the earlier
    // value; with frmSosu not loaded it is 0.
    if (fncFormLoaded(app_, QStringLiteral("frmSosu"))) {
        Form* sosu = FormRegistry::find(QStringLiteral("frmSosu"));
        if (sosu && sosu->isVisible())
            st.bytSosuGamen = 1;
        else if (fncFormLoaded(app_, QStringLiteral("frmKosu")))
            st.bytSosuGamen = 0;
    } else {
        st.bytSosuGamen = 0;
    }

    // The wait is entered only when the data screen could be shown; otherwise there would be no
    // screen to wait for.
    auto openDataScreen = [this] {
        if (showWindow(app_, QStringLiteral("frmData")))
            prcWaitData(app_);
    };

    // At step 5 there are results to lose, so the user is asked first. From every other step the
    // data screen opens straight away.
    if (st.bytWizStep == 5) {
        unloadWait(app_);
        // The preset No covers an end already under way: no question is asked and nothing is
        // reset.
        MsgAnswer a = MsgAnswer::No;
        if (st.bytEnd != 1)
            a = msgBox(app_, QStringLiteral("新規に条件を変えて設定しますか？"), MsgIcon::Question,
                       MsgButtons::YesNoCancel);
        if (a == MsgAnswer::Yes) {
            // Everything from here to the step change happens only after a Yes. With another
            // answer the lists, tooltips and settings of the last run stay.
            st.strInfo.clear();
            st.strInfoLog.clear();
            st.intSosuHozon = 0;
            st.bytDemeJoukenOnHozon = 0;
            st.strDemeJoukenTip.clear();
            lst1Temp.clear();
            lstTempTemp.clear();
            List1.clear();
            for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6})
                l->setToolTipText(QString());
            Command14->setEnabled(false);
            // Values 0 to 5 are kept and all others fall back to 2. A stored 7 thus shows as 2 in
            // the label, the up-down control and the button caption, which are all set from the
            // corrected value.
            if (st.intRendaBai < 0 || st.intRendaBai > 5)
                st.intRendaBai = 2;
            lblRenda->setCaption(QString::number(st.intRendaBai));
            UpDown3->setValue(st.intRendaBai);
            Command16->setCaption(QStringLiteral("×") + QString::number(st.intRendaBai) +
                                  QStringLiteral("(&R)"));
            // 0 is kept as it is; a mode above 0 is replaced by the one held in bytKnkkGkModeKosu.
            if (st.bytKnkkGkMode > 0)
                st.bytKnkkGkMode = st.bytKnkkGkModeKosu;
            st.bytWizStep = 1;
            closeWizardScreen(app_, st.bytSosuGamen == 1 ? QStringLiteral("frmSosu") : QStringLiteral("frmKosu"));
            // The main window is hidden while the data screen is in use. If opening fails, the
            // branch below must show it again, or the user would be left without a window.
            hideForm();
            openDataScreen();
            if (st.bytErr == 1) {
                // The data-count screen refuses a close from code unless told it is
                // meant; it did not open, so it has nothing to keep.
                closeWizardScreen(app_, QStringLiteral("frmData"));
                showForm();
            }
        } else {
            Check2->setFocus();
        }
    } else {
        st.bytWizStep = 1;
        openDataScreen();
    }

    // The idle layout of the shell.
    Shape7->setBorderColor(kBlack);
    // Puts the mini memo into its closed layout whatever state it was in, after each of the
    // branches above. The captions carry no access key here; Command12_Click sets them with one
    // when the memo is opened or closed.
    Command11->setLeft(kParkLeft);
    Command11->setCaption(QStringLiteral("テキストリセット"));
    Command13->setLeft(8640);
    Command13->setCaption(QStringLiteral("改行"));
    Text1->setLeft(kParkLeft);
    // This caption must match the one Command12_Click tests, or the next click would close a memo
    // that is already closed.
    Command12->setCaption(QStringLiteral("M(&O)"));
    Command12->setToolTipText(QStringLiteral("ちょっとメモを開く"));
    for (QWidget* c : miniMemoCoveredControls())
        c->setEnabled(true);
    // The step is read only now, because the branches above may have set it back to 1, and then
    // these three controls have to be locked.
    const bool wiz = st.bytWizStep > 1;
    Check2->setEnabled(wiz);
    Command8->setEnabled(wiz);
    UpDown1->setEnabled(wiz);
    // The memo controls are locked along with the two others, so parked controls cannot take the
    // keyboard focus.
    for (QWidget* c : std::initializer_list<QWidget*>{Command13, Command11, Text1, Command18, Frame3})
        c->setEnabled(false);
    st.bytShiborikomiZumi = 0;
}

} // namespace hk

// The sum screen's shell: opening, closing, the ignore-the-sum and sound boxes and
// the tool buttons.

#include "wizard/sum/frmsosu.h"

#include "core/app.h"
#include "core/wizardstep.h"
#include "core/commandguard.h"
#include "core/files.h"
#include "core/frmwait.h"
#include "core/msg.h"
#include "core/waits.h"
#include "core/windows.h"
#include "core/memomarks.h"
#include "history/fillers.h"
#include "history/pastdrawtable.h"
#include "mainwindow/frmmain.h"
#include "platform/vbfunc.h"
#include "wizard/sum/sumcolors.h"

#include <stdexcept>

namespace hk {

namespace {

// A value of the restore table: accepted range and what replaces anything else.
struct Restore {
    // Both bounds belong to the range: with {21, 242, 120} a stored 21 or 242 is kept, while 20 or
    // 243 becomes 120.
    int lo, hi, otherwise;
};

// A name with no registered form is skipped, so callers can list windows that were never opened.
void unloadByName(const QString& name)
{
    if (Form* f = FormRegistry::find(name))
        f->unload();
}

} // namespace

frmMain* frmSosu::mainWindow() const { return app_.fMain; }

void frmSosu::wire()
{
    wireTable();
    wireStats();
    wireSettings();
    wireShell();
}

void frmSosu::wireShell()
{
    Check1->Click = [this] { Check1_Click(); };
    // The sound box reacts to the user's mouse release only; the release comes
    // before the box changes, so the change it causes is taken in its Click.
    Check3->MouseDown = [this](int, int, double, double) { check3Released_ = false; };
    Check3->MouseUp = [this](int, int, double, double) { check3Released_ = true; };
    Check3->Click = [this] {
        // A Click with no release before it ends here, such as one raised when openScreen() sets
        // the box from the stored setting. The flag is dropped before the handler runs, so one
        // release serves one Click.
        if (!check3Released_)
            return;
        check3Released_ = false;
        Check3_MouseUp();
    };
    Frame10->MouseDown = [this](int, int, double, double) { clearListSel(); };
    Label3->MouseDown = [this](int, int, double, double) { clearListSel(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command10->Click = [this] { Command10_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command14->Click = [this] { Command14_Click(); };
    Command14->MouseMove = [this](int, int, double, double) { Command14_MouseMove(); };
    Command23->Click = [this] { Command23_Click(); };
    Command24->Click = [this] { Command24_Click(); };
    auto hover = [this](int, int, double, double) { prcLabelColorReset(); };
    Frame10->MouseMove = hover;
    Label3->MouseMove = hover;
    Check1->MouseMove = hover;
    Check3->MouseMove = hover;
    // Command14 is left out because its own MouseMove also resets the label colours; adding it
    // here would replace that handler and lose its tooltip refresh.
    for (CommandButton* b : {Command2, Command3, Command4, Command9, Command10, Command11, Command13, Command23,
                             Command24})
        b->MouseMove = hover;
}

void frmSosu::clearListSel()
{
    lstSosu->setListIndex(-1);
}

// A click on the bare form drops both selections: the row in the several-sums list and the one in
// the past-draw table.
void frmSosu::Form_Click()
{
    clearListSel();
    prcListSelClear();
}

// ---------------------------------------------------------------------------
// opening

void frmSosu::Form_Load()
{
    AppState& st = app_.st;
    // bytSosuGamen is 0 once the screen is closed, 2 while an opening runs and 1 when the screen
    // stands. A load while it stands must not refill it.
    if (st.bytSosuGamen == 1)
        return;
    st.bytSosuGamen = 2;
    opened_ = false;
    bytFormLoading = 0;
    intDataCount = 0;
    bytCsvOk = 0;
    bytUpCount = 0;
    doEvents(app_);
    // Step 2 is recorded at the very end of a successful opening, so finding it here ends the load
    // before any control is touched.
    if (st.bytWizStep == 2)
        return;
    setCloseBoxEnabled(false);
    opening_ = true;
    // Resets opening_ on every way out, exceptions included. openingRuns() and standsFilled() read
    // it, and a flag left at true would make the table look unfilled for good.
    struct Leave {
        bool& f;
        ~Leave() { f = false; }
    } leave{opening_};
    // Any exception from the opening is turned into bytErr = 1 here and does not leave the load
    // handler.
    try {
        openScreen();
    } catch (...) {
        openFailure();
    }
}

// Closes the wait window and raises bytErr, nothing more. opened_ stays false, as Form_Load() left
// it, so standsFilled() keeps answering false after a failed opening.
void frmSosu::openFailure()
{
    AppState& st = app_.st;
    unloadWait(app_);
    // The step that opens this screen (the data-count screen's next step, the count
    // screen's back step) decides where the user lands, once this opening has
    // reported its failure: the screen the step started on still stands.
    st.bytErr = 1;
}

void frmSosu::endProgram()
{
    // The flag is raised before the main window unloads, so that code running during the unload
    // can already read it.
    app_.st.bytEndErr = 1;
    if (app_.unloadMain)
        app_.unloadMain();
}

// The loading steps report through flags, not return values, so openScreen() calls this after each
// and returns at once on true. A program end is tested before an error and wins when both are set.
// bytErr is left at 1 for the step that opened the screen.
bool frmSosu::stopTest()
{
    if (app_.st.bytEnd == 1) {
        endProgram();
        return true;
    }
    if (app_.st.bytErr == 1) {
        unloadWait(app_);
        return true;
    }
    return false;
}

// Runs in a fixed order: empty the lists, restore the settings, fill the table, copy its top rows
// into the labels, apply the weekday switch, then show the window and move the wizard on. Every
// early return comes before showForm(), so a half-filled table is never shown from here.
void frmSosu::openScreen()
{
    AppState& st = app_.st;
    // A history far longer than the draws held so far (a damaged file) dates its
    // newest draws past the lunar table, and their rows get no rokuyō and no moon
    // age: the table cannot be filled. The user is told so, not sent back to the
    // data-count screen with nothing said.
    if (const QString notice = pastLunarTableNotice(st.intDemeDataCnt, QStringLiteral("総数決定画面"));
        !notice.isEmpty()) {
        unloadWait(app_);
        // No message box while the program is ending; the opening then fails without waiting for
        // an answer.
        if (st.bytEnd != 1)
            msgBox(app_, notice, MsgIcon::Exclamation);
        openFailure();
        return;
    }
    // Cleared before loading because the test after the weekday switch must see only a failure of
    // this opening.
    st.bytDataGetErr = 0;
    if (frmMain* m = mainWindow())
        m->List2.clear();
    // The eleven lists are parallel, one draw per row index, so all are emptied together before
    // the fillers run.
    for (ListBox* l : tableLists())
        l->clear();
    lstKg.clear();
    lstK.clear();
    lstG.clear();

    // Kept aside while the controls below are set and written back afterwards, so that anything
    // their handlers store in bytSosuMode meanwhile does not last.
    const uint8_t keptMode = st.bytSosuMode;
    showWait(app_);
    prcWaitWait(app_);

    // Zero picks button 0 of a pair and any other value button 1, so an odd stored value cannot
    // index past the pair.
    Option2[st.bytKigu0 == 0 ? 0 : 1]->setValue(true);
    Option3[st.bytKigu1 == 0 ? 0 : 1]->setValue(true);
    Option4[st.bytKigu6 == 0 ? 0 : 1]->setValue(true);
    restoreSettings();

    setKakurituView(st.bytSosuKakuritu == 1);
    if (st.bytSosuKakuritu == 1) {
        if (frmMain* m = mainWindow(); m && !m->lst1Sosu.isEmpty()) {
            doEvents(app_);
            for (const QString& s : m->lst1Sosu)
                lstSosu->addItem(s);
        }
        st.bytFukusuCount = uint8_t(lstSosu->listCount());
        lblCount->setVisible(true);
        writeCount();
        // The main window's list only carries the sums over. It is emptied once they are copied,
        // otherwise a later opening would append them again.
        if (frmMain* m = mainWindow())
            m->lst1Sosu.clear();
    }

    doEvents(app_);
    st.lngTryMax = 200000;
    if (stopTest())
        return;

    st.bytSosuMode = keptMode;
    // Modes 0 to 7 have their button at the same index. Mode 8 also needs the probability line:
    // with bytSosuKakuritu at 0, a stored 8 ends as button 0 and bytSosuMode 0.
    if (keptMode <= 7) {
        Option1[keptMode]->setValue(true);
    } else if (keptMode == 8) {
        if (st.bytSosuKakuritu == 1) {
            Option1[8]->setValue(true);
        } else {
            Option1[0]->setValue(true);
            st.bytSosuMode = 0;
        }
    }
    Check2->setValue(st.bytMareMsg == 1 ? 1 : 0);

    const HistoryScreens& scr = app_.screens;
    prcSosuLoad();
    if (stopTest())
        return;
    prcSosuTokei();
    if (stopTest())
        return;
    prcDemeListSet(app_, scr);
    if (stopTest())
        return;
    prcRokuyoSet(app_, scr);
    if (stopTest())
        return;
    prcKyurekiSet(app_, scr);
    if (stopTest())
        return;
    prcAllDataGet();
    if (stopTest())
        return;

    struct RowLabels { ListBox* list; Label* latest; Label* previous; };
    const RowLabels rows[11] = {
        {List7, Label115, Label123}, {List8, Label116, Label124}, {List10, Label117, Label125},
        {List6, Label118, Label126}, {List1, Label119, Label127}, {List4, Label120, Label128},
        {List11, Label121, Label129}, {List5, Label131, Label132}, {List9, Label134, Label135},
        {List2, Label12, Label15}, {List3, Label24, Label27},
    };
    // Row 0 holds the latest draw and row 1 the one before it. This must come after the fillers,
    // and it reads the table before the weekday switch further down.
    for (const RowLabels& r : rows) {
        r.latest->setCaption(QLatin1Char(' ') + r.list->list(0));
        r.previous->setCaption(QLatin1Char(' ') + r.list->list(1));
    }

    prcNextYotei(app_, scr);
    if (stopTest())
        return;

    // Mode 1 with intDatasu 100 shows "100回データ ＞"; mode 2 with intFromKaisu 500 shows "第500回以降 ＞".
    // Any other mode leaves the caption as it was.
    switch (st.bytDataMode) {
    case 0: Label108->setCaption(QStringLiteral("総データ ＞")); break;
    case 1: Label108->setCaption(QString::number(st.intDatasu) + QStringLiteral("回データ ＞")); break;
    case 2: Label108->setCaption(QStringLiteral("第") + QString::number(st.intFromKaisu) + QStringLiteral("回以降 ＞")); break;
    default: break;
    }
    // Called after Label108 has its text, because the other two labels are placed from its right
    // edge.
    placeStatus(QStringLiteral("月木データ"));
    st.intListCount = int16_t(List7->listCount());
    Label122->setCaption(QStringLiteral("データ数：") + QString::number(st.intListCount));

    bytFormLoading = 1;
    // 0 is Monday and Thursday, 1 Monday, 2 Thursday. Any other value leaves the table as the
    // fillers made it.
    switch (st.bytYoubi) {
    case 0: prcGetuMokuData(); break;
    case 1: prcGetuData(); break;
    case 2: prcMokuData(); break;
    default: break;
    }
    bytFormLoading = 0;
    // The switch reports failure in bytDataGetErr, which stopTest() does not look at;
    // openFailure() turns it into bytErr for the opener.
    if (st.bytDataGetErr == 1) {
        openFailure();
        return;
    }

    Command14->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                                : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
    Command8->setEnabled(st.bytSosuKakuritu != 1);
    Command9->setEnabled(st.bytSosuKakuritu != 1);
    Command8->setToolTipText(st.bytShuffleType != 0 ? QStringLiteral("タイミングに関係なく回数について重要なシャッフルです")
                                                     : QStringLiteral("タイミングによる完全ランダムなシャッフルです"));
    // Setting the box from code does not reach Check3_MouseUp(), so the caption and tooltip are
    // set by hand to match.
    Check3->setValue(st.bytSound == 1 ? 1 : 0);
    Check3->setCaption(st.bytSound == 1 ? QStringLiteral("♪ON(&Y)") : QStringLiteral("♪OFF(&Y)"));
    Check3->setToolTipText(st.bytSound == 1 ? QStringLiteral("サウンドがONの状態") : QStringLiteral("サウンドがOFFの状態"));
    Command24->setEnabled(true);

    unloadWait(app_);
    // The last exit before the other wizard screens are closed; after this point there is no
    // earlier screen left to fall back on.
    if (st.bytEnd == 1) {
        endProgram();
        return;
    }
    if (st.bytErr == 1)
        return;

    closeWizardScreen(app_, QStringLiteral("frmData"));
    showForm();
    // Set only after showForm() has returned, since standsFilled() relies on it to mean a finished
    // opening.
    opened_ = true;
    st.bytSosuGamen = 1;
    Command14->setFocus();
    closeWizardScreen(app_, QStringLiteral("frmKosu"));
    // The step moves to 2 only when this screen is up and its neighbours are closed. bytSosuGamen
    // is written again so that it stands at 1 whatever the closing of frmKosu did to it.
    st.bytWizStep = 2;
    st.bytSosuGamen = 1;
}

// Takes each stored setting through its range check, then writes the result back to the variable,
// the label and the spinner so that all three agree.
void frmSosu::restoreSettings()
{
    AppState& st = app_.st;
    auto restore = [](int v, const Restore& r) { return v >= r.lo && v <= r.hi ? v : r.otherwise; };
    struct Row16 { int16_t* var; Label* label; UpDown* spin; Restore r; };
    // The lower limits run from 21 to 242 and the upper ones from 22 to 243, one higher at both
    // ends, so even the largest lower limit has an upper limit above it.
    const Row16 r16[4] = {
        {&st.intHanniMin1, Label76, UpDown1, {21, 242, 120}},
        {&st.intHanniMax1, Label78, UpDown2, {22, 243, 170}},
        {&st.intHanniMin2, Label79, UpDown3, {21, 242, 120}},
        {&st.intHanniMax2, Label81, UpDown4, {22, 243, 170}},
    };
    for (const Row16& r : r16) {
        const int v = restore(*r.var, r.r);
        *r.var = int16_t(v);
        r.label->setCaption(QString::number(v));
        r.spin->setValue(v);
    }
    struct Row8 { uint8_t* var; Label* label; UpDown* spin; Restore r; };
    // The percentage starts at 1, so a stored 0 becomes 50; for the other ten, 0 is a valid value
    // and is kept.
    const Row8 r8[11] = {
        {&st.bytHyaku3, Label82, UpDown5, {0, 2, 1}},  {&st.bytIchi3, Label84, UpDown6, {0, 9, 6}},
        {&st.bytHyaku5, Label86, UpDown7, {0, 2, 1}},  {&st.bytJyu5, Label87, UpDown8, {0, 9, 7}},
        {&st.bytHyaku6, Label90, UpDown9, {0, 2, 1}},  {&st.bytJyu6, Label91, UpDown10, {0, 9, 5}},
        {&st.bytHyaku7, Label93, UpDown11, {0, 2, 1}}, {&st.bytJyu7, Label94, UpDown12, {0, 9, 7}},
        {&st.bytIchi7, Label95, UpDown13, {0, 9, 5}},  {&st.bytIchi4, Label113, UpDown15, {0, 9, 5}},
        {&st.bytSosuPer, lbl1Sosu, UpDown16, {1, 100, 50}},
    };
    for (const Row8& r : r8) {
        // The spinner's change handler stores the value it shows; read each value
        // before any spinner moves.
        const int v = restore(*r.var, r.r);
        *r.var = uint8_t(v);
        r.label->setCaption(QString::number(v));
        r.spin->setValue(v);
        *r.var = uint8_t(v);
    }
}

// Works left to right, and sets Label109's text before reading its width. With Label108 at 100 and
// 900 wide, Label109 goes to 1050; if that is 700 wide, Label122 goes to 1950.
void frmSosu::placeStatus(const QString& kind)
{
    Label109->setLeft(Label108->left() + Label108->width() + 50);
    Label109->setCaption(kind);
    Label122->setLeft(Label109->left() + Label109->width() + 200);
}

// ---------------------------------------------------------------------------
// closing

void frmSosu::Form_QueryUnload(bool& cancel, UnloadMode)
{
    AppState& st = app_.st;
    // Closing needs bytSosuUnload set beforehand. The permission is used up here, so the next
    // close needs it again.
    if (st.bytSosuUnload == 0)
        cancel = true;
    st.bytSosuUnload = 0;
    // An opening cut short may not have shown the stored percentage yet.
    const auto per = vbCByte(vbVal(lbl1Sosu->caption()));
    // A caption that does not convert to a byte leaves the stored percentage unchanged.
    if (per && loadFinished())
        st.bytSosuPer = *per;
    for (const char* n : {"frmSearch", "frmSdata", "frmJkn", "frmTk", "frmEst"})
        unloadByName(QString::fromLatin1(n));
    st.bytSosuGamen = 0;
}

// ---------------------------------------------------------------------------
// ignore the sum, sound

void frmSosu::Check1_Click()
{
    AppState& st = app_.st;
    clearListSel();
    if (Check1->value() == 1) {
        st.bytNoSosu = 1;
        st.bytWizStep = 1;
        // Frame10 is laid exactly over the corner and width of the settings frame and raised to
        // hide it. Frame5 is disabled as well, since covering alone would not keep the keyboard
        // out.
        Frame10->move(Frame5->left(), Frame5->top(), Frame5->width(), 5295);
        Frame10->setVisible(true);
        Frame10->raise();
        chkSosuKakuritu->setValue(0);
        st.bytSosuKakuritu = 0;
        // Disabled after the probability box is cleared, so that nothing its handler does to these
        // buttons can undo it.
        Command8->setEnabled(false);
        Command9->setEnabled(false);
        Frame5->setEnabled(false);
        st.bytStreamSosuOn = 1;
    } else {
        st.bytNoSosu = 0;
        Command9->setEnabled(true);
        Command8->setEnabled(true);
        Frame5->setEnabled(true);
        Frame10->setVisible(false);
        st.bytStreamSosuOn = 0;
    }
    // Focus stays where it is while the stream screen is unloading.
    if (st.bytStreamUnloading != 1)
        Command1->setFocus();
}

void frmSosu::Check3_MouseUp()
{
    AppState& st = app_.st;
    clearListSel();
    // The wiring calls this from Click, after the box has changed, so the value read is already
    // the new one.
    const bool on = Check3->value() == 1;
    st.bytSound = on ? 1 : 0;
    Check3->setCaption(on ? QStringLiteral("♪ON(&Y)") : QStringLiteral("♪OFF(&Y)"));
    Check3->setToolTipText(on ? QStringLiteral("サウンドがONの状態") : QStringLiteral("サウンドがOFFの状態"));
}

// ---------------------------------------------------------------------------
// tool buttons

void frmSosu::Command10_Click()
{
    AppState& st = app_.st;
    clearListSel();
    st.bytMouseDown = 0;
    // A click during another command is dropped. The guard is built only after this test, so a
    // refused click leaves the running command's state alone; the other tool buttons keep the same
    // order.
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    bringUpMemo(app_);
}

void frmSosu::Command11_Click()
{
    AppState& st = app_.st;
    clearListSel();
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    if (!showWindow(app_, QStringLiteral("frmDmh"))) {
        cmd.finish();
        return;
    }
    prcWaitDmh(app_);
    if (st.bytErr == 1) {
        // The chart's closing gives bytBusy back.
        unloadByName(QStringLiteral("frmDmh"));
        // The error is dealt with by closing the chart; left at 1, it would be taken by the next
        // stopTest() as its own.
        st.bytErr = 0;
    } else {
        cmd.finish();
    }
}

void frmSosu::Command13_Click()
{
    AppState& st = app_.st;
    clearListSel();
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    prcDataFolderOpen(app_);
}

void frmSosu::Command14_Click()
{
    clearListSel();
    // The help routine takes bytBusy itself.
    helpCommand(app_);
}

void frmSosu::Command14_MouseMove()
{
    prcLabelColorReset();
    // Read again on each hover, so the text follows bytHelpIE if it changes after the opening.
    Command14->setToolTipText(app_.st.bytHelpIE == 1 ? QStringLiteral("ヘルプをIEで起動します")
                                                      : QStringLiteral("ヘルプのURLをクリップボードにコピーします"));
}

void frmSosu::Command2_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    // Declared before the command guard and therefore destroyed after it: the command is over
    // before the wizard step ends.
    WizardStep step(app_, this);
    CommandGuard cmd(st, this);
    if (const auto per = vbCByte(vbVal(lbl1Sosu->caption())))
        st.bytSosuPer = *per;
    if (showWindow(app_, QStringLiteral("frmData")))
        prcWaitData(app_);
    if (frmMain* m = mainWindow())
        m->lst1Temp.clear();
}

void frmSosu::Command23_Click()
{
    AppState& st = app_.st;
    clearListSel();
    if (st.bytMouseDown == 1)
        return;
    CommandGuard opening(st, nullptr, CommandGuard::Press);
    // With fewer than two rows the details window is not opened.
    if (List3->listCount() > 1) {
        st.bytJknClose = 0;
        st.strJknValue = QStringLiteral("詳細");
        const int kept = List3->listIndex();
        // Dropping the selection first makes giving the row back a real change, which is what
        // raises the list's Click.
        prcListSelClear();
        // Only a row given back raises the list's Click that consumes the flag; with
        // no row the flag would swallow the user's next click.
        if (kept >= 0) {
            st.bytJknFromList = 1;
            List3->setListIndex(kept);
        }
        openDetails(21, 0);
    }
}

void frmSosu::Command24_Click()
{
    AppState& st = app_.st;
    clearListSel();
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    // The whole window stays disabled while the stream screen is up. On success nothing here
    // enables it again; that is left to the stream screen.
    setEnabled(false);
    if (showWindow(app_, QStringLiteral("frmStream")))
        prcWaitStream(app_);
    else
        setEnabled(true); // no stream screen in this build to give the window back
}

void frmSosu::Command3_Click()
{
    AppState& st = app_.st;
    clearListSel();
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    if (showWindow(app_, QStringLiteral("frmSearch")))
        prcWaitSearch(app_);
}

void frmSosu::Command4_Click()
{
    // The user's own exit: unlike endProgram(), it does not raise bytEndErr.
    if (app_.unloadMain)
        app_.unloadMain();
}

void frmSosu::Command9_Click()
{
    AppState& st = app_.st;
    clearListSel();
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    if (st.bytSdataOpen == 0) {
        st.bytSdataEnd = 0;
        if (!fncFormLoaded(app_, QStringLiteral("frmSdata")) && showWindow(app_, QStringLiteral("frmSdata")))
            prcWaitSdata(app_);
        // Either flag closes the window again. bytErr is cleared as handled, while bytEnd is left
        // set so that a program end still goes through.
        if (st.bytEnd == 1 || st.bytErr == 1) {
            cmd.finish();
            st.bytErr = 0;
            unloadByName(QStringLiteral("frmSdata"));
            return;
        }
    }
}

} // namespace hk

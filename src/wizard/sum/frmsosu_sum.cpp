// The sum screen's sum settings: the nine sum modes and their controls, the
// several-sums list, the probability line, the pools and their shuffle, and the
// next command that decides the run's target sum.

#include "wizard/sum/frmsosu.h"

#include "core/app.h"
#include "core/wizardstep.h"
#include "core/commandguard.h"
#include "core/frmwait.h"
#include "core/http.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "core/shuffle.h"
#include "core/waits.h"
#include "core/windows.h"
#include "mainwindow/frmmain.h"
#include "platform/form_focus.h"
#include "platform/vbfunc.h"
#include "wizard/sum/sumcolors.h"

#include <QApplication>
#include <QPointer>

#include <cmath>

namespace hk {

namespace {

// Shown by decideInputCheck when a range's upper bound is not greater than its lower bound.
const QString kRangeOrder =
    QStringLiteral("範囲指定の○○○～○○○という数値は右側の数値を左側よりも大きく設定して下さい。");
const QString kDigitsRange = QStringLiteral("設定可能な数値の範囲は21～243です。");
const QString kDigitsTens =
    QStringLiteral("設定可能な数値の範囲は21～243です、100未満の場合は10の位は2以上に設定して下さい。");
const QString kExactRange = QStringLiteral("総数は21～243の値にして下さい。");
const QString kWaitText = QStringLiteral(
    "この画面から次へ進まない場合は過去のデータに無い総数や確率の低い総数などの条件になっています。しばらく待つか「キャンセル」をクリックして条件を変えてみて下さい。またデータ数が多い場合は待ち時間が長くなります。");

Color countColor(int n)
{
    // White for an empty list, green for 1 to 39 entries, red from 40 on, the count at which
    // cmdAdd_Click refuses further sums.
    return n == 0 ? kWhite : n >= 40 ? kCountRed : kCountGreen;
}

} // namespace

void frmSosu::wireSettings()
{
    // The index is handed over, but Option1_Click ignores it and looks for the button that is on.
    for (int i = 0; i < 9; ++i)
        Option1[i]->Click = [this, i] { Option1_Click(i); };
    for (int i = 0; i < 2; ++i) {
        Option2[i]->Click = [this] { ParityClick(0); };
        Option3[i]->Click = [this] { ParityClick(1); };
        Option4[i]->Click = [this] { ParityClick(2); };
    }
    // Each picture stands for one mode and is hidden by Option1_Click while that mode is chosen. A
    // click on it selects the mode, which in turn takes the picture away.
    const std::pair<PictureBox*, int> covers[3] = {{Picture1, 0}, {Picture2, 1}, {Picture3, 6}};
    for (const auto& [p, mode] : covers) {
        // Lambdas cannot capture a structured binding before C++20, so the mode is copied into a
        // plain local first.
        const int k = mode;
        p->Click = [this, k] {
            clearListSel();
            selectMode(k);
        };
    }
    const std::pair<Frame*, int> pairFrames[3] = {{Frame6, 0}, {Frame7, 1}, {Frame8, 6}};
    for (const auto& [f, mode] : pairFrames) {
        const int k = mode;
        f->Click = [this, k] { selectMode(k); };
    }
    // Clicking a value label selects the mode of its row, so the user need not hit the option
    // button itself.
    const std::pair<QList<Label*>, int> rowLabels[] = {
        {{Label76, Label77, Label78}, 1},           {{Label79, Label80, Label81}, 2},
        {{Label82, Label83, Label84}, 3},           {{Label112, Label113, Label114}, 4},
        {{Label86, Label87, Label88}, 5},           {{Label90, Label91, Label92, Label101}, 6},
        {{Label93, Label94, Label95, Label100}, 7},
    };
    auto hover = [this](int, int, double, double) { prcLabelColorReset(); };
    for (const auto& [labels, mode] : rowLabels) {
        for (Label* l : labels) {
            const int k = mode;
            l->Click = [this, k] {
                clearListSel();
                selectMode(k);
            };
            l->MouseMove = hover;
        }
    }
    // Each spin button named here needs a row in the table of UpDownChange; without one its change
    // would be dropped silently. UpDown16 has its own handler because it sets the percentage, not
    // a mode.
    for (UpDown* u : {UpDown1, UpDown2, UpDown3, UpDown4, UpDown5, UpDown6, UpDown7, UpDown8, UpDown9, UpDown10,
                      UpDown11, UpDown12, UpDown13, UpDown15}) {
        u->Change = [this, u] { UpDownChange(u); };
        u->MouseMove = hover;
    }
    Frame5->MouseDown = [this](int, int, double, double) { clearListSel(); };
    Frame5->MouseUp = [this](int, int, double, double) { clearListSel(); };
    for (Label* l : {Label8, lbl1Sosu})
        l->MouseMove = [this](int, int, double, double) {
            clearListSel();
            prcLabelColorReset();
        };
    for (int i = 0; i < 9; ++i)
        Option1[i]->MouseMove = hover;
    for (int i = 0; i < 2; ++i)
        for (OptionButton* o : {Option2[i], Option3[i], Option4[i]})
            o->MouseMove = hover;
    for (PictureBox* p : {Picture1, Picture2, Picture3})
        p->MouseMove = hover;
    for (Frame* f : {Frame5, Frame6, Frame8})
        f->MouseMove = hover;

    // the several-sums list
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Text1->Change = [this] { Text1_Change(); };
    cmdAdd->Click = [this] { cmdAdd_Click(); };
    cmdLineDelete->Click = [this] { cmdLineDelete_Click(); };
    cmdReset->Click = [this] { cmdReset_Click(); };
    // Unlike the other click handlers this one does not clear the list selection itself, because
    // cmdLineDelete_Click and the right-click menu need the row that was just picked.
    lstSosu->Click = [this] { selectMode(8); };
    lstSosu->MouseUp = [this](int button, int, double, double) { lstSosu_MouseUp(button); };
    lblCount->Click = [this] { lblCount_Click(); };
    Text1->MouseMove = hover;
    cmdAdd->MouseMove = hover;
    cmdLineDelete->MouseMove = hover;
    cmdReset->MouseMove = hover;
    lstSosu->MouseMove = hover;
    lblCount->MouseMove = hover;

    // the probability line and the next command
    Check2->Click = [this] { Check2_Click(); };
    chkSosuKakuritu->Click = [this] { chkSosuKakuritu_Click(); };
    UpDown16->Change = [this] { UpDown16_Change(); };
    Check2->MouseMove = hover;
    chkSosuKakuritu->MouseMove = hover;
    UpDown16->MouseMove = hover;
    // A mouse press runs the command at once; the click the same press ends in must
    // not run it a second time (the keyboard gives the click alone). A press whose
    // release never reaches the button (the window hid meanwhile, the pointer left
    // it) leaves nothing that would swallow a later click.
    Command1->MouseDown = [this](int, int, double, double) {
        Command1_Click();
        CommandGuard::ranOnPress(app_.st);
    };
    Command1->Click = [this] {
        if (!CommandGuard::clickEndsPress(app_.st))
            Command1_Click();
    };
    Command1->MouseMove = [this](int, int, double, double) { Command1_MouseMove(); };
    // The shuffle runs on the press, with the window disabled around it. The press is recorded
    // only after the shuffle returns, so the click that ends it merely clears the list selection.
    Command8->MouseDown = [this](int, int, double, double) {
        app_.st.bytMouseDown = 0;
        setEnabled(false);
        prcSosuShuffle();
        setEnabled(true);
        CommandGuard::ranOnPress(app_.st);
    };
    Command8->Click = [this] {
        if (CommandGuard::clickEndsPress(app_.st))
            clearListSel();
        else
            Command8_Click();
    };
    Command8->MouseMove = hover;
}

// ---------------------------------------------------------------------------
// modes

void frmSosu::selectMode(int k)
{
    // Its Click runs only when the selection really changes, so a list row the
    // user just selected in mode 8 keeps its selection.
    if (Option1.contains(k))
        Option1[k]->setValue(true);
}

// Central handler for a mode change: selectMode and the option buttons all end here. It copies the
// chosen button into bytSosuMode and brings pictures, list controls and shuffle commands into line
// with it.
void frmSosu::Option1_Click(int)
{
    AppState& st = app_.st;
    clearListSel();
    // Stays -1 when no button is on; the stored mode and the mode's controls are then left as they
    // were.
    int k = -1;
    for (int i = 0; i <= 8; ++i)
        if (Option1[i]->value()) {
            k = i;
            break;
        }
    if (k >= 0) {
        st.bytSosuMode = uint8_t(k);
        Picture1->setVisible(k != 0);
        Picture2->setVisible(k != 1);
        Picture3->setVisible(k != 6);
        // The several-sums controls react only in mode 8. Their visibility is a separate matter,
        // governed by the probability checkbox.
        for (QWidget* w : std::initializer_list<QWidget*>{Text1, cmdAdd, lstSosu, cmdReset, cmdLineDelete, lblCount})
            w->setEnabled(k == 8);
        if (k == 7 || k == 8)
            Command1->setToolTipText(QString());
    }
    // Both commands are off while the probability option is on, since prcSosuKettei then draws no
    // sum from the pools, and in mode 7, where the user's three digits give the sum.
    const bool on = !(st.bytSosuKakuritu == 1 || st.bytSosuMode == 7);
    Command8->setEnabled(on);
    Command9->setEnabled(on);
}

// Handles the three two-button pairs. Pair 0, 1 or 2 stands for Option2, Option3 or Option4 and
// belongs to mode 0, 1 or 6. Clicking Option4[1], for example, stores 1 in bytKigu6 and selects
// mode 6. If neither button is on, the stored value is kept.
void frmSosu::ParityClick(int pair)
{
    AppState& st = app_.st;
    clearListSel();
    ControlArray<OptionButton>& o = pair == 0 ? Option2 : pair == 1 ? Option3 : Option4;
    uint8_t& var = pair == 0 ? st.bytKigu0 : pair == 1 ? st.bytKigu1 : st.bytKigu6;
    if (o[0]->value())
        var = 0;
    else if (o[1]->value())
        var = 1;
    selectMode(pair == 0 ? 0 : pair == 1 ? 1 : 6);
}

// Looks up the spin button in a table and carries its value to the label and to the run state,
// then selects the row's mode. Moving UpDown3 to 60 writes "60" into Label79, sets intHanniMin2 to
// 60 and selects mode 2.
void frmSosu::UpDownChange(UpDown* u)
{
    AppState& st = app_.st;
    // Exactly one of v16 and v8 is set in each row, matching the width of the state field. The
    // code below dereferences v8 whenever v16 is null, so a row with neither would crash.
    struct Row { UpDown* spin; Label* label; int16_t* v16; uint8_t* v8; int mode; };
    const Row rows[] = {
        {UpDown1, Label76, &st.intHanniMin1, nullptr, 1}, {UpDown2, Label78, &st.intHanniMax1, nullptr, 1},
        {UpDown3, Label79, &st.intHanniMin2, nullptr, 2}, {UpDown4, Label81, &st.intHanniMax2, nullptr, 2},
        {UpDown5, Label82, nullptr, &st.bytHyaku3, 3},    {UpDown6, Label84, nullptr, &st.bytIchi3, 3},
        {UpDown15, Label113, nullptr, &st.bytIchi4, 4},   {UpDown7, Label86, nullptr, &st.bytHyaku5, 5},
        {UpDown8, Label87, nullptr, &st.bytJyu5, 5},      {UpDown9, Label90, nullptr, &st.bytHyaku6, 6},
        {UpDown10, Label91, nullptr, &st.bytJyu6, 6},     {UpDown11, Label93, nullptr, &st.bytHyaku7, 7},
        {UpDown12, Label94, nullptr, &st.bytJyu7, 7},     {UpDown13, Label95, nullptr, &st.bytIchi7, 7},
    };
    for (const Row& r : rows) {
        if (r.spin != u)
            continue;
        clearListSel();
        r.label->setCaption(QString::number(u->value()));
        if (r.v16)
            *r.v16 = int16_t(u->value());
        else
            *r.v8 = uint8_t(u->value());
        selectMode(r.mode);
        return;
    }
}

// Reads a setting back from its label, which UpDownChange keeps equal to the spin button's value.
int frmSosu::settingValue(const Label* l) const
{
    return int(vbVal(l->caption()));
}

// ---------------------------------------------------------------------------
// the several-sums list

void frmSosu::writeCount()
{
    const int n = lstSosu->listCount();
    lblCount->setForeColor(countColor(n));
    lblCount->setCaption(QString::number(n) + QStringLiteral("/40"));
}

void frmSosu::Text1_KeyPress(int& k)
{
    // Codes below 32 are control keys such as Backspace and must pass for editing to work. 45 and
    // 46 are minus and point, 48 to 57 the digits.
    if (k < 32 || k == 45 || k == 46 || (k >= 48 && k <= 57))
        return;
    QApplication::beep();
    // The key code is a reference, so writing 0 cancels the key for the caller.
    k = 0;
}

// Cleans whatever arrives in the box, including pasted text that the key filter does not check.
// Line breaks are taken out first, so "12" and "3" on two lines become "123"; any other non-digit
// then empties the whole box.
void frmSosu::Text1_Change()
{
    clearListSel();
    QString t = Text1->text();
    t.remove(QStringLiteral("\r\n"));
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    Text1->setText(t);
    t = Text1->text();
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            Text1->setText(QString());
            return;
        }
    }
    // An empty text has no character that could fail the loop, so it reaches this line too and
    // selects mode 8.
    selectMode(8);
}

// Adds the typed sum to the list if it is in range, the list has room and the sum is not there
// yet. The checks run in that order and only the first failure is reported.
void frmSosu::cmdAdd_Click()
{
    AppState& st = app_.st;
    clearListSel();
    if (st.bytBusy == 1 || Text1->text().trimmed().isEmpty())
        return;
    CommandGuard cmd(st, this);
    const double val = vbVal(Text1->text());
    // The box can hold a very long row of digits, and converting a double beyond the integer's
    // range is undefined. The cap prevents that, and the capped value still fails the range check
    // below.
    const long long v = val > 1e9 ? 1000000000LL : (long long)(val);
    // Writing the number back drops leading zeros, so "045" is stored as "45".
    Text1->setText(QString::number(v));
    // Every refusal empties the box after the message, so the rejected number does not stay
    // behind.
    auto refuse = [&](const QString& msg) {
        msgBox(app_, msg, MsgIcon::Information);
        Text1->setText(QString());
    };
    bool dup = false;
    // Entries are compared as numbers, not as text, so a different spelling of the same sum still
    // counts as a duplicate.
    for (int i = 0; i < lstSosu->listCount(); ++i)
        if ((long long)vbVal(lstSosu->list(i)) == v)
            dup = true;
    if (v < sum::kMinSum || v > sum::kMaxSum) {
        refuse(QStringLiteral("総数の範囲は21～243の間です。"));
    } else if (lstSosu->listCount() >= 40) {
        refuse(QStringLiteral("総数を追加できる数は40個までです。"));
    } else if (dup) {
        refuse(QStringLiteral("重複する総数があります。"));
    } else {
        lstSosu->addItem(Text1->text());
        // setKakurituView hides the counter when switching off but does not show it when switching
        // on, so adding an entry makes sure it is visible.
        lblCount->setVisible(true);
        st.bytFukusuCount = uint8_t(lstSosu->listCount());
        writeCount();
        selectMode(8);
    }
}

// Removes the selected row. An empty list and a missing selection each get their own message, and
// nothing is changed in either case.
void frmSosu::cmdLineDelete_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    if (lstSosu->listCount() == 0) {
        msgBox(app_, QStringLiteral("リストに数値がありません。"), MsgIcon::Information);
    } else if (lstSosu->listIndex() < 0) {
        msgBox(app_, QStringLiteral("リストから削除する数値を選択して下さい。"), MsgIcon::Information);
    } else {
        lstSosu->removeItem(lstSosu->listIndex());
        lblCount->setCaption(QString::number(lstSosu->listCount()) + QStringLiteral("/40"));
        // Red is not needed here: cmdAdd_Click stops at 40 entries, so a removal leaves at most
        // 39.
        lblCount->setForeColor(lstSosu->listCount() == 0 ? kWhite : kCountGreen);
    }
}

// Empties the visible list and also the main window's lst1Sosu, the sorted copy that prcSosuKettei
// makes of it, so that no old sums survive there.
void frmSosu::cmdReset_Click()
{
    lstSosu->clear();
    if (frmMain* m = mainWindow())
        m->lst1Sosu.clear();
    lblCount->setCaption(QStringLiteral("0/40"));
    lblCount->setForeColor(kWhite);
    Text1->setText(QString());
    selectMode(8);
}

void frmSosu::lstSosu_MouseUp(int button)
{
    // Button 2 is the right button. The menu opens only with a row selected.
    if (button != 2 || lstSosu->listIndex() < 0)
        return;
    // The popup menu is a child of frmMenu, so that window has to be loaded before the menu can be
    // found.
    if (!loadWindow(app_, QStringLiteral("frmMenu")))
        return;
    Form* menu = findWindow(app_, QStringLiteral("frmMenu"));
    if (PopupMenu* m = menu ? menu->findChild<PopupMenu*>(QStringLiteral("mnuSosuFukusu")) : nullptr)
        m->popup(this);
}

void frmSosu::lblCount_Click()
{
    selectMode(8);
    // Cleared explicitly because selectMode does nothing when mode 8 is already on, and
    // Option1_Click would then not clear the selection.
    clearListSel();
}

// ---------------------------------------------------------------------------
// the probability line

void frmSosu::setKakurituView(bool on)
{
    chkSosuKakuritu->setValue(on ? 1 : 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1Sosu, Label8, UpDown16})
        w->setEnabled(on);
    Command8->setEnabled(!on);
    Command9->setEnabled(!on);
    // Mode 8 is offered only together with the probability option, so its option button appears
    // and disappears with its controls.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, cmdAdd, lstSosu, cmdReset, cmdLineDelete, Option1[8]})
        w->setVisible(on);
    if (!on)
        lblCount->setVisible(false);
}

void frmSosu::Check2_Click()
{
    clearListSel();
    app_.st.bytMareMsg = Check2->value() == 1 ? 1 : 0;
}

// Keeps the percentage label and bytSosuPer in step. The label matters as well, because
// prcSosuKettei reads the percentage back from it.
void frmSosu::UpDown16_Change()
{
    clearListSel();
    lbl1Sosu->setCaption(QString::number(UpDown16->value()));
    app_.st.bytSosuPer = uint8_t(UpDown16->value());
}

// Switches between drawing one sum here and passing on a percentage. It sets the flag that
// prcSosuKettei branches on and shows or hides the several-sums controls.
void frmSosu::chkSosuKakuritu_Click()
{
    AppState& st = app_.st;
    clearListSel();
    const bool on = chkSosuKakuritu->value() == 1;
    if (on) {
        Check1->setValue(0);
        st.bytSosuKakuritu = 1;
        // If the caption does not convert to a byte, the previous percentage stays in force.
        if (const auto per = vbCByte(vbVal(lbl1Sosu->caption())))
            st.bytSosuPer = *per;
    } else {
        st.bytSosuKakuritu = 0;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1Sosu, UpDown16, Label8})
        w->setEnabled(on);
    Command8->setEnabled(!on);
    Command9->setEnabled(!on);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, cmdAdd, lstSosu, cmdReset, cmdLineDelete, lblCount,
                                                      Option1[8]})
        w->setVisible(on);
    // The button of mode 8 has just been hidden, so a selection there would be unreachable. Mode 0
    // takes over, and its click handler updates the rest.
    if (!on && st.bytSosuMode == 8)
        Option1[0]->setValue(true);
}

// Sets the tooltip at the moment of hovering, since it depends on the mode and the probability
// flag. The longer text, which says that this click decides the sum, is for the cases where a draw
// takes place.
void frmSosu::Command1_MouseMove()
{
    prcLabelColorReset();
    Command1->setToolTipText(app_.st.bytSosuMode == 7 || app_.st.bytSosuKakuritu == 1
                                 ? QStringLiteral("「個数決定画面」へ移動します")
                                 : QStringLiteral("「個数決定画面」へ移動します、総数決定なのでクリックに気合を入れて"));
}

// ---------------------------------------------------------------------------
// pools

sum::DrawHooks frmSosu::hooks()
{
    // Gives the sum code its event loop, timing and random source without tying it to this form.
    // The lambdas hold a pointer to the form, so the hooks must not outlive it.
    sum::DrawHooks h;
    h.loop = appLoop(app_);
    h.timing = [this] { prcRndTiming(app_); };
    // Reseeds the generator before each number it returns.
    h.fresh = [this] {
        app_.svc.random->randomize();
        return rndSingle(app_);
    };
    return h;
}

// Rebuilds the main window's four pool lists from the past sums in strSelSosu and the never-seen
// bands. Later shuffles and draws work on these lists.
void frmSosu::prcAllDataGet()
{
    AppState& st = app_.st;
    frmMain* m = mainWindow();
    lstKg.clear();
    lstK.clear();
    lstG.clear();
    const sum::SumPools p = sum::buildSumPools(st.strSelSosu, sum::NeverSeenBands::fromState(st), hooks());
    // On failure the old pools are emptied, so that a later draw cannot use data from an earlier
    // selection, and bytErr tells the callers.
    if (!p.ok || !m) {
        if (m) {
            m->lst1All.clear();
            m->lst2All.clear();
            m->lst3All.clear();
            m->lstTempAll.clear();
        }
        unloadWait(app_);
        msgBox(app_, QStringLiteral("オールデータ取得エラー。"), MsgIcon::Exclamation);
        st.bytErr = 1;
        return;
    }
    m->lst1All = p.lst1All;
    m->lst2All = p.lst2All;
    m->lst3All = p.lst3All;
    m->lstTempAll = p.lstTempAll;
}

void frmSosu::Command8_Click()
{
    clearListSel();
    app_.st.bytMouseDown = 0;
    setEnabled(false);
    prcSosuShuffle();
    setEnabled(true);
}

// The user's own shuffle command: it reorders the main window's three pools behind the wait window
// and reports completion by sound or message. It does nothing while another command is busy.
void frmSosu::prcSosuShuffle()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    doEvents(app_);
    CommandGuard cmd(st, this);
    frmWait& w = showWait(app_);
    prcWaitWait(app_);
    w.Command1->setCaption(QStringLiteral("終了(&A)"));
    w.Command1->setBackColor(0x0000FF);
    setEnabled(false);
    frmMain* m = mainWindow();
    QStringList none1, none2, none3;
    QStringList& l1 = m ? m->lst1All : none1;
    QStringList& l2 = m ? m->lst2All : none2;
    QStringList& l3 = m ? m->lst3All : none3;
    // A non-zero shuffle type gets a single prcShuffle4 pass, while type 0 repeats prcShuffleLst a
    // random number of times.
    if (st.bytShuffleType != 0) {
        prcShuffle4(app_, l1, l2, l3);
    } else {
        app_.svc.random->randomize();
        const float r = rndSingle(app_);
        // Upper bound for the number of passes. The division is an integer one, so a bytWordNum of
        // 9 gives 4.
        const int mm = st.bytRandKotoba == 1 ? st.bytWordNum / 2 : 5;
        const int n = wholeFrom1To(mm, r, WholeArith::SingleAddOne);
        doEvents(app_);
        for (int i = 0; i < n; ++i) {
            prcRndTiming(app_);
            prcShuffleLst(app_, l1, l2, l3);
            // The wait window handles events during a pass, so the end request is checked after
            // each one.
            if (st.bytEnd == 1)
                break;
        }
    }
    if (st.bytEnd == 1) {
        unloadWait(app_);
        setEnabled(true);
        showAgain();
        st.bytSosuGamen = 1;
        // "終了" asked for the end of the program; without it every later command
        // would see bytEnd and silently do nothing.
        cmd.finish();
        endProgram();
        return;
    }
    unloadWait(app_);
    if (st.bytSound == 1) {
        if (app_.svc.sound) {
            app_.svc.sound->stop(QStringLiteral("mp3data"));
            app_.svc.sound->playFromStart(QStringLiteral("mp3data"));
        }
    } else {
        msgBox(app_, QStringLiteral("総数のシャッフルが完了しました。"), MsgIcon::Information);
    }
    // The window must be enabled again before it gets the keyboard back, because a disabled widget
    // cannot take focus.
    setEnabled(true);
    giveKeyboardBackAfterTask(this);
}

// Brings this screen back after a step that did not go through. If the form is still loaded it is
// only hidden or disabled and is shown as it stands; otherwise it is opened anew and waited for.
void frmSosu::showAgain()
{
    if (isLoaded()) {
        setEnabled(true);
        showForm();
    } else if (showWindow(app_, QStringLiteral("frmSosu"))) {
        prcWaitSosu(app_);
    }
}

// Shuffles the pools the given number of times before the draw, with the method chosen by
// bytShuffleType. It stops early on an end request or error and leaves both flags set for
// prcSosuKettei to act on.
void frmSosu::shufflePools(int passes)
{
    AppState& st = app_.st;
    frmMain* m = mainWindow();
    QStringList none1, none2, none3;
    QStringList& l1 = m ? m->lst1All : none1;
    QStringList& l2 = m ? m->lst2All : none2;
    QStringList& l3 = m ? m->lst3All : none3;
    for (int i = 0; i < passes; ++i) {
        prcRndTiming(app_);
        if (st.bytShuffleType == 0)
            prcShuffleLst(app_, l1, l2, l3);
        else
            prcShuffle4(app_, l1, l2, l3);
        if (st.bytEnd == 1 || st.bytErr == 1)
            return;
    }
}

// ---------------------------------------------------------------------------
// the next command

void frmSosu::Command1_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    // Mode 8 needs at least one sum in its list; stopping here leaves the screen and the count
    // screen untouched.
    if (st.bytSosuMode == 8 && lstSosu->listCount() == 0) {
        msgBox(app_, QStringLiteral("「総数を複数個決める」の総数が1つもありません。"), MsgIcon::Information);
        return;
    }
    if (frmMain* m = mainWindow())
        m->lst1Sosu.clear();
    closeWizardScreen(app_, QStringLiteral("frmKosu"));
    // An earlier count screen must be gone before the new decision starts, otherwise decideFinish
    // would find it loaded and not open a fresh one. Events are processed so that the closing can
    // proceed; an error or end request breaks the wait.
    while (fncFormLoaded(app_, QStringLiteral("frmKosu")) && st.bytErr != 1 && st.bytEnd != 1)
        doEvents(app_);
    prcSosuKettei();
}

// Checks the settings of the chosen mode once the wait window is up and this form is hidden. On a
// bad setting it closes the wait window, shows the message, brings the screen back and returns
// false, so the caller only has to return.
bool frmSosu::decideInputCheck(int mode)
{
    AppState& st = app_.st;
    QString msg;
    switch (mode) {
    case 1:
        // The bounds must differ by at least 1: 50 to 51 passes, 50 to 50 is refused.
        if (st.intHanniMax1 - st.intHanniMin1 < 1)
            msg = kRangeOrder;
        break;
    case 2:
        if (st.intHanniMax2 - st.intHanniMin2 < 1)
            msg = kRangeOrder;
        break;
    case 5:
    case 6: {
        const int h = mode == 5 ? st.bytHyaku5 : st.bytHyaku6;
        const int t = mode == 5 ? st.bytJyu5 : st.bytJyu6;
        // With only hundreds and tens fixed, 2 and 5 would mean 250 or more, above the limit of
        // 243. Likewise 0 and 1 would mean at most 19, below 21, whereas 0 and 2 still leaves 21
        // to 29.
        if (h == 2 && t > 4)
            msg = kDigitsRange;
        else if (h == 0 && t < 2)
            msg = kDigitsTens;
        break;
    }
    case 7:
        // Besides the check, this stores the sum itself: digits 1, 3 and 0 give 130 in intSosu,
        // which prcSosuKettei then hands to drawSum.
        st.intSosu = int16_t(100 * st.bytHyaku7 + 10 * st.bytJyu7 + st.bytIchi7);
        if (!sum::isSum(st.intSosu))
            msg = kExactRange;
        break;
    default:
        break;
    }
    if (msg.isEmpty())
        return true;
    unloadWait(app_);
    msgBox(app_, msg, MsgIcon::Information);
    showAgain();
    st.bytSosuGamen = 1;
    return false;
}

// The whole next step: ask about rare values, hide the screen, shuffle the pools, then either draw
// the sum or prepare the probability data, and move on through decideFinish. Exceptions from the
// working part go to decideFailure.
void frmSosu::prcSosuKettei()
{
    AppState& st = app_.st;
    doEvents(app_);
    // The clear below gives the next-draw row its plain look. A step that fails
    // puts the user back on this screen as it was before it: the row keeps its
    // colours then (made before the step, this ends after its landing).
    struct KeepNextRow {
        // A QPointer turns null when the form is destroyed, so the destructor can tell before it
        // touches the labels, which are plain pointers.
        QPointer<frmSosu> screen;
        QList<Label*> labels;
        std::vector<std::pair<Color, Color>> look;
        ~KeepNextRow()
        {
            // After a successful step this screen is hidden, so the saved colours are dropped and
            // the row keeps its cleared look.
            if (!screen || !screen->isLoaded() || !screen->isVisible())
                return;
            for (qsizetype i = 0; i < labels.size(); ++i) {
                labels[i]->setBackColor(look[size_t(i)].first);
                labels[i]->setForeColor(look[size_t(i)].second);
            }
        }
    };
    // The colours have to be read before prcListSelClear changes them. They are saved in the order
    // of nextLabels, which the destructor relies on when it pairs them by index.
    std::vector<std::pair<Color, Color>> look;
    for (Label* l : nextLabels())
        look.emplace_back(l->backColor(), l->foreColor());
    prcListSelClear();
    if (st.bytBusy == 1)
        return;
    const KeepNextRow keep{this, nextLabels(), std::move(look)};
    WizardStep step(app_, this);
    CommandGuard cmd(st, this);
    // An error left from an earlier step would otherwise make the checks below treat this one as
    // failed.
    st.bytErr = 0;

    if (!checkClockOrTell(app_)) {
        cmd.finish();
        return;
    }

    // Asks for confirmation of unlikely settings, only when the user wants these warnings and a
    // sum is to be decided. Sums below 50 or above 200 count as rare.
    if (st.bytNoSosu == 0 && st.bytMareMsg == 1) {
        QString q;
        switch (st.bytSosuMode) {
        case 1:
        case 2: {
            const int lo = st.bytSosuMode == 1 ? st.intHanniMin1 : st.intHanniMin2;
            const int hi = st.bytSosuMode == 1 ? st.intHanniMax1 : st.intHanniMax2;
            // Only one question is asked: for a range of 40 to 210 it concerns the minimum.
            if (lo < 50)
                q = QStringLiteral("総数の範囲指定の最小値の値が極めて稀な値ですがよろしいですか？");
            else if (hi > 200)
                q = QStringLiteral("総数の範囲指定の最大値の値が極めて稀な値ですがよろしいですか？");
            break;
        }
        case 5:
        case 6:
            if ((st.bytSosuMode == 5 ? st.bytHyaku5 : st.bytHyaku6) >= 2)
                q = QStringLiteral("総数の100の位の値が極めて稀な値ですがよろしいですか？");
            break;
        case 7: {
            // Worked out locally because intSosu receives the mode 7 value only later, in
            // decideInputCheck.
            const int s = 100 * st.bytHyaku7 + 10 * st.bytJyu7 + st.bytIchi7;
            if (s < 50 || s > 200)
                q = QStringLiteral("「総数を決定する」の値が極めて稀な値ですがよろしいですか？");
            break;
        }
        case 8:
            for (int i = 0; i < lstSosu->listCount(); ++i) {
                const double v = vbVal(lstSosu->list(i));
                if (v < 50 || v > 200) {
                    q = QStringLiteral("「総数を複数個決める」のリストの中に極めて稀な総数が含まれていますがよろしいですか？");
                    break;
                }
            }
            break;
        default:
            break;
        }
        if (!q.isEmpty()) {
            unloadWait(app_);
            // Only Yes goes on. At this point the screen has not been hidden yet, so returning
            // leaves the user where they were.
            if (msgBox(app_, q, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes) {
                cmd.finish();
                return;
            }
        }
    }

    try {
        frmWait& w = showWait(app_);
        prcWaitWait(app_);
        w.Label2->setCaption(kWaitText);
        if (isLoaded()) {
            hideForm();
            st.bytSosuGamen = 0;
        }
        if (const auto per = vbCByte(vbVal(lbl1Sosu->caption())))
            st.bytSosuPer = *per;

        // A run without a sum skips both shuffle and draw and goes straight to decideFinish.
        if (st.bytNoSosu != 1) {
            app_.svc.random->randomize();
            const float r = rndSingle(app_);
            const int n = wholeFrom1To(st.bytRandKotoba == 1 ? st.bytWordNum : 9, r, WholeArith::SingleAddOne);
            doEvents(app_);
            shufflePools(n);
            if (st.bytEnd != 1 && st.bytErr != 1) {
                int mode = -1;
                for (int i = 0; i <= 8; ++i)
                    if (Option1[i]->value()) {
                        mode = i;
                        break;
                    }
                // With the probability option on, no sum is drawn here; the settings are only
                // checked and, in mode 8, the list is passed on.
                if (st.bytSosuKakuritu != 0) {
                    if (mode >= 0 && !decideInputCheck(mode))
                        return;
                    if (mode == 8) {
                        if (frmMain* m = mainWindow()) {
                            m->lst1Sosu.clear();
                            doEvents(app_);
                            // Padding to three digits makes text order equal numeric order: "045"
                            // sorts before "120", while "45" would come after it.
                            for (int j = 0; j < lstSosu->listCount(); ++j)
                                addSorted(m->lst1Sosu,
                                          vbFormatNumber((long long)vbVal(lstSosu->list(j)), QStringLiteral("000")));
                        }
                    }
                } else if (mode >= 0 && mode <= 7) {
                    if (!decideInputCheck(mode))
                        return;
                    frmMain* m = mainWindow();
                    const sum::ParsedPools pools = m ? sum::ParsedPools::parse(m->lst1All, m->lst2All, m->lst3All)
                                                     : sum::ParsedPools{};
                    sum::SumSettings s = sum::SumSettings::fromState(st);
                    // The value from fromState is replaced by what the label shows on screen.
                    s.ichi4 = settingValue(Label113);
                    const sum::DrawOutcome o = sum::drawSum(mode, s, pools, st.lngTryMax, st.intSosu, hooks());
                    st.intSosu = o.intSosu;
                }
            }
        }
        decideFinish();
    } catch (...) {
        decideFailure();
    }
}

// Ends the step according to the flags the work left behind. An end request comes first, then an
// error, which returns the user to this screen; otherwise the count screen opens.
void frmSosu::decideFinish()
{
    AppState& st = app_.st;
    if (st.bytEnd == 1) {
        endProgram();
        return;
    }
    if (st.bytErr == 1) {
        unloadWait(app_);
        closeWizardScreen(app_, QStringLiteral("frmKosu"));
        showAgain();
        st.bytSosuGamen = 1;
        st.bytErr = 0;
        return;
    }
    // Translates the data kind shown on the label into bytYoubi; any other caption leaves the
    // stored value alone.
    const QString kind = Label109->caption();
    if (kind == QLatin1String("月木データ"))
        st.bytYoubi = 0;
    else if (kind == QLatin1String("月データ"))
        st.bytYoubi = 1;
    else if (kind == QLatin1String("木データ"))
        st.bytYoubi = 2;
    if (st.bytDataGetErr == 1)
        unloadWait(app_);
    if (!fncFormLoaded(app_, QStringLiteral("frmKosu"))) {
        if (!showWindow(app_, QStringLiteral("frmKosu"))) {
            // No count screen in this build: the decision stands and the user is
            // back on this screen.
            unloadWait(app_);
            showAgain();
            st.bytSosuGamen = 1;
            st.bytErr = 0;
            return;
        }
        prcWaitKosu(app_);
        st.bytKosuGamen = 1;
    }
    // Opening the count screen and waiting for it can set the flags again, so both are checked a
    // second time.
    if (st.bytEnd == 1)
        return;
    if (st.bytErr == 1)
        closeWizardScreen(app_, QStringLiteral("frmKosu"));
    // Looked up afresh, since the screen may have just been closed; then there is nothing to
    // focus.
    if (Form* k = FormRegistry::find(QStringLiteral("frmKosu")))
        giveKeyboardBackAfterTask(k);
    st.bytErr = 0;
}

// Handles an exception from the step. Without a data error the user gets a message and, if a sum
// was being decided, returns to this screen at once; the remaining cases go through the fuller
// cleanup below.
void frmSosu::decideFailure()
{
    AppState& st = app_.st;
    unloadWait(app_);
    if (st.bytDataGetErr == 0) {
        msgBox(app_, QStringLiteral("「総数決定画面」から次へのコマンドの際エラーまたは中止しました。"),
               MsgIcon::Exclamation);
        if (st.bytNoSosu == 0) {
            closeWizardScreen(app_, QStringLiteral("frmKosu"));
            showAgain();
            st.bytSosuGamen = 1;
            return;
        }
    }
    st.bytDataGetErr = 0;
    closeWizardScreen(app_, QStringLiteral("frmKosu"));
    // Keeps events running until the count screen is really unloaded, so the screen shown next
    // does not appear beside it.
    while (fncFormLoaded(app_, QStringLiteral("frmKosu")) && st.bytEnd != 1) {
        doEvents(app_);
        prcRndTiming(app_);
    }
    st.bytErr = 0;
    // A run without a sum goes back to the data screen, other runs to this one.
    if (st.bytNoSosu == 1) {
        if (showWindow(app_, QStringLiteral("frmData")))
            prcWaitData(app_);
    } else {
        showAgain();
        st.bytSosuGamen = 1;
    }
}

} // namespace hk

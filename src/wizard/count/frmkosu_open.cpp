// Opening the count screen: every condition control set from the shared state and
// brought into its range, the past draws loaded behind the wait dialog; closing it
// saves what was typed; going back a wizard step; the tool buttons.

#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "core/wizardstep.h"
#include "core/commandguard.h"
#include "core/files.h"
#include "core/frmwait.h"
#include "core/memomarks.h"
#include "core/msg.h"
#include "core/waits.h"
#include "history/fillers.h"
#include "history/pastdrawtable.h"
#include "mainwindow/frmmain.h"
#include "wizard/count/countcodes.h"
#include "wizard/count/countrules.h"

#include <QLineEdit>

namespace hk {

namespace {

// Pads to two digits, so 7 becomes "07", the form the number lists and the fixed numbers are shown
// in.
QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Brings a stored value into its range and shows it in the spinner and its label.
void restoreValue(uint8_t& v, int lo, int hi, int fallback, UpDown* u, Label* l, bool twoDigit = false)
{
    // A value outside the range is replaced by the fallback, not by the nearest limit: 200 with
    // the range 1 to 43 and fallback 1 becomes 1. The fallback is not checked, so the caller has
    // to pass one that lies within the range.
    if (v < lo || v > hi)
        v = uint8_t(fallback);
    // The parameter refers to the shared state itself, and setting the spinner can run a handler
    // that writes to the same field. The copy keeps the checked value for the label and for the
    // write-back at the end.
    const uint8_t keep = v;
    u->setValue(keep);
    l->setCaption(twoDigit ? two(keep) : QString::number(keep));
    v = keep;
}

// A percentage: 0 or above 100 falls back; the label shows it, the spinner takes it.
void restorePercent(uint8_t& v, Label* l, UpDown* u, int fallback = 50)
{
    // The field is unsigned, so these two tests cover what is not a percentage. Zero counts as
    // nothing stored.
    if (v == 0 || v > 100)
        v = uint8_t(fallback);
    // Kept apart for the same reason as in restoreValue: the spinner's handler may change the
    // field before it is written back.
    const uint8_t keep = v;
    l->setCaption(QString::number(keep));
    u->setValue(keep);
    v = keep;
}

void enablePair(Label* l, UpDown* u, bool on)
{
    l->setEnabled(on);
    u->setEnabled(on);
}

// Entries of a stored comma list ("03,07,12") whose value lies in lo..hi.
QStringList storedEntries(const QString& text, int lo, int hi)
{
    // Splits on commas but reads the last entry as the last two characters of the text. "03,07,12"
    // gives 03 and 07 from the split and 12 from the end. A text with a leading comma, as
    // restoreGroupA builds it, adds an empty entry that fails the number test below. Entries are
    // expected to have two digits: the end of "03,7" is read as ",7" and dropped.
    QStringList raw;
    if (text.size() == 2) {
        raw << text;
    } else {
        const QStringList parts = text.split(QLatin1Char(','));
        for (int i = 0; i + 1 < parts.size(); ++i)
            raw << parts[i];
        raw << text.right(2);
    }
    QStringList out;
    for (const QString& e : raw) {
        bool ok = false;
        const int v = e.trimmed().toInt(&ok);
        // The entry is passed on as the text it was, leading zero included, and the number serves
        // for the range test alone. Order and duplicates are kept, and an empty text yields an
        // empty list.
        if (ok && v >= lo && v <= hi)
            out << e;
    }
    return out;
}

} // namespace

// ---- opening ---------------------------------------------------------------------

void frmKosu::restoreGroupA()
{
    // Runs before the past draws are loaded. Throughout, a mode or switch is copied before the
    // values that belong to it are set and written back afterwards, because setting a control can
    // run a handler that changes it.
    AppState& st = app_.st;
    frmMain* m = app_.fMain;

    // 1. The smallest and largest number lists.
    if (m) {
        // The main window's lists take precedence, and the stored text fills them just when they
        // are empty. Command3_Click puts the user's choice into these lists on the way back, so it
        // is found here at the next opening.
        if (m->List3.isEmpty() && !st.strMiniDemeFks.isEmpty())
            m->List3 = storedEntries(st.strMiniDemeFks, 1, 38);
        if (m->List4.isEmpty() && !st.strMaxDemeFks.isEmpty())
            m->List4 = storedEntries(st.strMaxDemeFks, 6, 43);
    }
    // Without a main window both lists are empty, and the stored texts are emptied with them just
    // below.
    const QStringList mini = m ? m->List3 : QStringList();
    const QStringList maxi = m ? m->List4 : QStringList();
    lstMiniFks->clear();
    st.strMiniDemeFks.clear();
    // The stored text is rebuilt from what the list really received, with a comma before each
    // entry: ",03,07". Form_QueryUnload later writes it without the leading comma; storedEntries
    // reads both forms.
    for (const QString& e : mini) {
        lstMiniFks->addItem(e);
        st.strMiniDemeFks += QLatin1Char(',') + e;
    }
    lblMiniCnt->setCaption(QStringLiteral("%1/38").arg(lstMiniFks->listCount()));
    // The allowed numbers are 1 to 38, so a list of 38 different entries has nothing left to add.
    // The largest number has as many, from 6 to 43.
    if (lstMiniFks->listCount() >= 38)
        cmd1Mini->setEnabled(false);
    lstMaxFks->clear();
    st.strMaxDemeFks.clear();
    for (const QString& e : maxi) {
        lstMaxFks->addItem(e);
        st.strMaxDemeFks += QLatin1Char(',') + e;
    }
    lblMaxCnt->setCaption(QStringLiteral("%1/38").arg(lstMaxFks->listCount()));
    if (lstMaxFks->listCount() >= 38)
        cmd1Max->setEnabled(false);
    doEvents(app_);

    // 2. The numbers fixed in advance.
    for (int i = 0; i < 10; ++i)
        restoreValue(st.bytKobetu[size_t(i)], 1, 43, 1, Upd[i], lblI[i], true);

    // 3, 4. Smallest and largest number.
    const uint8_t miniMode = st.bytMiniDemeMode;
    restoreValue(st.bytMiniDemeHniMin, 1, 38, 1, UpDown26, lbl1MiniHni);
    restoreValue(st.bytMiniDemeHniMax, 1, 38, 1, UpDown27, lbl2MiniHni);
    restorePercent(st.bytMiniDemePer, lbl1MiniK, UpDown28);
    st.bytMiniDemeMode = miniMode;
    // A mode other than 0 or 1 selects the list item, so an unexpected stored number still leaves
    // one of the three items chosen.
    optMiniDeme[miniMode == 0 ? 0 : miniMode == 1 ? 1 : 2]->setValue(true);
    // The percentage can be changed just while a condition is in force.
    enablePair(lbl1MiniK, UpDown28, miniMode != 0);
    const uint8_t maxMode = st.bytMaxDemeMode;
    restoreValue(st.bytMaxDemeHniMin, 6, 43, 43, UpDown31, lbl1MaxHni);
    restoreValue(st.bytMaxDemeHniMax, 6, 43, 43, UpDown33, lbl2MaxHni);
    restorePercent(st.bytMaxDemePer, lbl1MaxK, UpDown29);
    st.bytMaxDemeMode = maxMode;
    optMaxDeme[maxMode == 0 ? 0 : maxMode == 1 ? 1 : 2]->setValue(true);
    enablePair(lbl1MaxK, UpDown29, maxMode != 0);

    // 5. Fixed numbers, mode. Selecting the items runs handlers that switch the
    // condition on; the stored switch is put back after them.
    st.bytKobetuCnt = kobetuCntAtOpen_;
    const uint8_t kobetuOn = kobetuOnAtOpen_;
    if (kobetuOn == 0) {
        Option1[0]->setValue(true);
        enablePair(lbl1Kobetu, UpDown25, false);
    } else if (kobetuOn == 1) {
        // The count is stored from zero: 0 selects the item that fixes one number, 3 the item that
        // fixes four. A larger value selects none of them instead of indexing past the four items.
        Option1[1]->setValue(true);
        if (st.bytKobetuCnt <= 3)
            Option2[st.bytKobetuCnt]->setValue(true);
        enablePair(lbl1Kobetu, UpDown25, true);
    }
    st.bytKobetuOn = kobetuOn;
    restorePercent(st.bytKobetuPer, lbl1Kobetu, UpDown25);
}

void frmKosu::sumCaption()
{
    // Describes the target sum in Label16 from the choice made on the sum screen and records in
    // bytSosuKotei whether that choice comes down to a single number. restoreOddEvenToDetails runs
    // after it.
    AppState& st = app_.st;
    st.strSosuFksTip.clear();
    // No sum is in use, so neither its caption nor the box that relaxes it has a meaning. The tab
    // control grows over the freed space, and bytSosuKotei is left as it was.
    if (st.bytNoSosu != 0) {
        Check7->setEnabled(false);
        Check7->setVisible(false);
        SSTab1->setHeight(8655);
        Label16->setVisible(false);
        return;
    }
    if (st.bytSosuKakuritu == 1) {
        const QString p = QString::number(st.bytSosuPer);
        // A leading digit of zero is left out, as in ordinary numbers: the digits 0, 9 and 5 read
        // 95, while 1, 2 and 0 read 120.
        auto opt = [](int v) { return v != 0 ? QString::number(v) : QString(); };
        QString c;
        // A question mark stands for a digit left open. In mode 3 a first digit of 1, a last digit
        // of 5 and 50 percent give "総数：1？5を50％". Where odd or even was chosen as well, the stored
        // 0 means odd and other values mean even.
        switch (st.bytSosuMode) {
        case 0: c = QStringLiteral("総数：") + (st.bytKigu0 == 0 ? QStringLiteral("奇数を") : QStringLiteral("偶数を")) + p + QStringLiteral("％"); break;
        case 1: c = QStringLiteral("総数：%1～%2").arg(st.intHanniMin1).arg(st.intHanniMax1) + (st.bytKigu1 == 0 ? QStringLiteral("で奇数を") : QStringLiteral("で偶数を")) + p + QStringLiteral("％"); break;
        case 2: c = QStringLiteral("総数：%1～%2を").arg(st.intHanniMin2).arg(st.intHanniMax2) + p + QStringLiteral("％"); break;
        case 3: c = QStringLiteral("総数：") + opt(st.bytHyaku3) + QStringLiteral("？") + QString::number(st.bytIchi3) + QStringLiteral("を") + p + QStringLiteral("％"); break;
        case 4: c = QStringLiteral("総数：？？") + QString::number(st.bytIchi4) + QStringLiteral("を") + p + QStringLiteral("％"); break;
        case 5: c = QStringLiteral("総数：") + opt(st.bytHyaku5) + QString::number(st.bytJyu5) + QStringLiteral("？を") + p + QStringLiteral("％"); break;
        case 6: c = QStringLiteral("総数：") + opt(st.bytHyaku6) + QString::number(st.bytJyu6) + QStringLiteral("？") + (st.bytKigu6 == 0 ? QStringLiteral("で奇数を") : QStringLiteral("で偶数を")) + p + QStringLiteral("％"); break;
        case 7: c = QStringLiteral("総数：") + opt(st.bytHyaku7) + QString::number(st.bytJyu7) + QString::number(st.bytIchi7) + QStringLiteral("を") + p + QStringLiteral("％"); break;
        case 8: {
            c = QStringLiteral("総数：複数個設定");
            // The list of sums can be long, so the caption just says that several are set and the
            // numbers go into the tool tip. The text is also kept in strSosuFksTip, which was
            // emptied at the start so that no older list remains.
            const QString l = (app_.fMain ? app_.fMain->lst1Sosu : QStringList()).join(QLatin1Char(','));
            st.strSosuFksTip = l + QStringLiteral("を") + p + QStringLiteral("％");
            Label16->setToolTipText(st.strSosuFksTip);
            break;
        }
        default: c = Label16->caption(); break;
        }
        Label16->setCaption(c);
        // Mode 7 gives all three digits and so names one sum, just like the fixed sum in the other
        // branch. The remaining modes leave more than one sum possible.
        st.bytSosuKotei = st.bytSosuMode == 7 ? 1 : 0;
    } else {
        Label16->setCaption(QStringLiteral("総数：") + QString::number(st.intSosu));
        st.bytSosuKotei = 1;
    }
}

void frmKosu::restoreOddEvenToDetails()
{
    // The steps depend on their order: the items ruled out by parity are disabled first, so that
    // the stored choice can be tested against them.
    AppState& st = app_.st;
    // 7. Odd/even ratio, with the items the target's parity rules out.
    if (parityRuleApplies(st))
        for (int i : parityDisabledItems(st.intSosu))
            Option3[i]->setEnabled(false);
    // Codes 0 to 29 have an item of their own; anything higher goes to item 30.
    const uint8_t kigu = st.bytKiguMode;
    Option3[kigu <= 29 ? kigu : 30]->setValue(true);
    doEvents(app_);
    // Goes back over the stored choice after its events have run. If that item was disabled above,
    // item 0 is chosen instead: a stored 4 that the sum's parity rules out becomes 0.
    for (int i = 0; i <= 30; ++i)
        if ((kigu <= 29 ? kigu : 30) == i)
            Option3[Option3[i]->isEnabled() ? i : 0]->setValue(true);
    restorePercent(st.bytKiguPer, lbl1Kg, UpDown22);
    // Reads the shared field and not the copy taken above, because the fall back to item 0 can
    // have changed it through the item's handler.
    enablePair(lbl1Kg, UpDown22, st.bytKiguMode != 0);

    // 8. Interval sum.
    const uint8_t gkMode = knkkGkModeAtOpen_;
    // The limits repeat those of the value rows in designControls. A stored number that does not
    // fit takes the lower limit for the first seven values and 2 for the two digit values.
    restoreValue(st.bytKnkkGkKotei, 5, 42, 5, UpDown13, Label15);
    restoreValue(st.bytKnkkGkMin, 5, 41, 5, UpDown14, Label17);
    restoreValue(st.bytKnkkGkMax, 6, 42, 6, UpDown15, Label19);
    restoreValue(st.bytKnkkGkKisuMin, 5, 39, 5, UpDown11, Label12);
    restoreValue(st.bytKnkkGkKisuMax, 7, 41, 7, UpDown12, Label14);
    restoreValue(st.bytKnkkGkGusuMin, 6, 40, 6, UpDown16, Label20);
    restoreValue(st.bytKnkkGkGusuMax, 8, 42, 8, UpDown17, Label22);
    restoreValue(st.bytKnkkGkIchi, 0, 9, 2, UpDown2, Label10);
    restoreValue(st.bytKnkkGkJyu, 0, 4, 2, UpDown3, Label32);
    if (!st.strKnkkGkFks.rtrimmed().isEmpty())
        Text2->setText(st.strKnkkGkFks.rtrimmed());
    // Undoes what the spinners' handlers made of the mode, before the item itself is selected.
    st.bytKnkkGkMode = gkMode;
    if (gkMode <= 9) {
        Option4[gkMode]->setValue(true);
    } else {
        // The value spinners above chose items; a mode past the list chooses none.
        EventSuppressor quiet;
        // In Qt the checked button of an auto-exclusive group cannot simply be unchecked, so
        // exclusiveness is lifted, the check removed and exclusiveness restored. With no item
        // checked, Form_QueryUnload finds none and leaves the stored mode as it is.
        Option4.forEach([](int, OptionButton* o) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        });
    }
    // Falls back to 100, unlike the other percentages of this screen, which fall back to 50.
    restorePercent(st.bytKnkkGkPer, lblKnkkG, UpDown7, 100);

    // 9. Interval details.
    UpDown* udMin[5] = {ud1Mini, ud2Mini, ud3Mini, ud4Mini, ud5Mini};
    UpDown* udMax[5] = {ud1Max, ud2Max, ud3Max, ud4Max, ud5Max};
    Label* lMin[5] = {lbl1Mini, lbl2Mini, lbl3Mini, lbl4Mini, lbl5Mini};
    Label* lMax[5] = {lbl1Max, lbl2Max, lbl3Max, lbl4Max, lbl5Max};
    // The stored fields are separate members, so pointers to them let one loop treat the five
    // intervals alike. Index k must mean the same interval in all these arrays.
    uint8_t* vMin[5] = {&st.bytKnkkSsMini1, &st.bytKnkkSsMini2, &st.bytKnkkSsMini3, &st.bytKnkkSsMini4, &st.bytKnkkSsMini5};
    uint8_t* vMax[5] = {&st.bytKnkkSsMax1, &st.bytKnkkSsMax2, &st.bytKnkkSsMax3, &st.bytKnkkSsMax4, &st.bytKnkkSsMax5};
    uint8_t* on[5] = {&st.bytKnkkSsOn1, &st.bytKnkkSsOn2, &st.bytKnkkSsOn3, &st.bytKnkkSsOn4, &st.bytKnkkSsOn5};
    CheckBox* box[5] = {chk1Knkk, chk2Knkk, chk3Knkk, chk4Knkk, chk5Knkk};
    bool anyOn = false;
    for (int k = 0; k < 5; ++k) {
        restoreValue(*vMin[k], 1, 38, 1, udMin[k], lMin[k]);
        restoreValue(*vMax[k], 1, 38, 38, udMax[k], lMax[k]);
        box[k]->setValue(*on[k] == 1 ? 1 : 0);
        anyOn |= *on[k] != 0;
    }
    // The five intervals share one percentage, which can be changed as soon as one of them is
    // switched on.
    restorePercent(st.bytKnkkSsPer, lblKnkkSs, UpDown8);
    enablePair(lblKnkkSs, UpDown8, anyOn);
}

void frmKosu::restoreGroupB()
{
    // Runs after the past draws and the calendar data have been loaded without an abort. If the
    // opening stops before that, these controls still hold their design values, which is why
    // Form_QueryUnload does not save from such a screen.
    AppState& st = app_.st;
    // 1. Carry-over.
    Combo1->clear();
    for (const QString& t : densyoItems())
        Combo1->addItem(t);
    // The mode is an index into densyoItems(), so it must be checked before the lookup. Items 0 to
    // 9 are valid, and 0 stands for no condition, which also turns the percentage off below. The
    // average and adjacency lists further down work alike, with 29 and 11 as their last index.
    if (st.bytDensyoMode > 9)
        st.bytDensyoMode = 0;
    Combo1->setText(densyoItems()[st.bytDensyoMode]);
    enablePair(lblDensyo, UpDown4, st.bytDensyoMode != 0);
    // 2. Average up/down.
    Combo3->clear();
    for (const QString& t : aveUdItems())
        Combo3->addItem(t);
    if (st.bytAveUdMode > 29)
        st.bytAveUdMode = 0;
    {
        // Choosing the text can run a handler that enables or disables the percentage pair. The
        // state from before is taken and put back, so this step does not alter it.
        const bool l = lbl1Ave->isEnabled(), u = UpDown10->isEnabled();
        Combo3->setText(aveUdItems()[st.bytAveUdMode]);
        lbl1Ave->setEnabled(l);
        UpDown10->setEnabled(u);
    }
    restorePercent(st.bytAveUdPer, lbl1Ave, UpDown10);
    // 3. Smallest and largest gap.
    const uint8_t miniOn = st.bytKnkkMiniOn, maxOn = st.bytKnkkMaxOn;
    restoreValue(st.bytKnkkMini, 1, 8, 1, UpDown18, Label33);
    Check1->setValue(miniOn == 1 ? 1 : 0);
    restoreValue(st.bytKnkkMax, 10, 38, 38, UpDown19, Label34);
    Check2->setValue(maxOn == 1 ? 1 : 0);
    st.bytKnkkMiniOn = miniOn == 1 ? 1 : 0;
    st.bytKnkkMaxOn = maxOn == 1 ? 1 : 0;
    restorePercent(st.bytKnkkMiniPer, lblSdss, UpDown23);
    restorePercent(st.bytKnkkMaxPer, lbl1Sdss, UpDown24);
    enablePair(lblSdss, UpDown23, miniOn == 1);
    enablePair(lbl1Sdss, UpDown24, maxOn == 1);
    // 4. Excluded numbers: putting the stored text back ticks the box through its
    // filter, so the switch taken at the start is written back afterwards.
    const uint8_t jgiOn = jgiOnAtOpen_;
    if (jgiOn == 1)
        Check4->setValue(1);
    else
        enablePair(lbl1Jgi, UpDown5, false);
    if (!st.strJgi.rtrimmed().isEmpty())
        Text1->setText(st.strJgi.rtrimmed());
    if (jgiOn != 1) {
        Check4->setValue(0);
        st.bytJgiOn = jgiOn;
    }
    restorePercent(st.bytJgiPer, lbl1Jgi, UpDown5);
    // 5. Adjacency.
    Combo2->clear();
    for (const QString& t : rinsetuItems())
        Combo2->addItem(t);
    if (st.bytRinsetuMode > 11)
        st.bytRinsetuMode = 0;
    Combo2->setText(rinsetuItems()[st.bytRinsetuMode]);
    enablePair(lblPrb, UpDown1, st.bytRinsetuMode != 0);
    // An editable Qt combo box can show its text selected after a change, so the selection is
    // removed. A box that is not editable has no line edit, hence the test.
    if (Combo2->lineEdit())
        Combo2->lineEdit()->deselect();
    restorePercent(st.bytRinsetuPer, lblPrb, UpDown1);
    // 6.
    restorePercent(st.bytDensyoPer, lblDensyo, UpDown4);
    restorePercent(st.bytKakodemePer, lbl1Kkdeme, UpDown6);
    // 7. Dispersion.
    const uint8_t bnsnMode = st.bytBnsnMode, b3 = st.bytBnsn3BCnt;
    restoreValue(st.bytBnsn2AEnd, 6, 37, 21, UpDown37, Label2);
    restoreValue(st.bytBnsn2ACnt, 0, 6, 3, UpDown30, Label1);
    restoreValue(st.bytBnsn3AEnd, 10, 16, 14, UpDown39, Label6);
    restoreValue(st.bytBnsn3CStart, 30, 37, 30, UpDown40, Label24);
    restoreValue(st.bytBnsn3ACnt, 0, 6, 2, UpDown34, Label7);
    st.bytBnsn3BCnt = b3;
    restoreValue(st.bytBnsn3BCnt, 0, 6, 2, UpDown35, Label3);
    restorePercent(st.bytBnsnPer, lbl1Bnsn, UpDown32);
    st.bytBnsnMode = bnsnMode;
    Option6[bnsnMode == 0 ? 0 : bnsnMode == 1 ? 1 : 2]->setValue(true);
    // 8. Same as a past draw.
    Check3->setValue(st.bytKakodemeOn == 1 ? 1 : 0);
    enablePair(lbl1Kkdeme, UpDown6, st.bytKakodemeOn == 1);
    // 9. Choose from a set: ticking a number box switches the set on, so the stored
    // switch is written back afterwards.
    doEvents(app_);
    // Ticking a number box can write to bytKmr while the loop runs. The loop therefore reads from
    // a copy, and the copy is written back once the boxes stand. Index 0 is the number 1, index 42
    // the number 43.
    const auto kmr = st.bytKmr;
    const uint8_t kmrOn = kmrOnAtOpen_;
    for (int i = 0; i <= 42; ++i)
        if (kmr[size_t(i)] == 1)
            Check9[i]->setValue(1);
    if (kmrOn == 1)
        Check10->setValue(1);
    else
        Check10->setValue(0);
    st.bytKmr = kmr;
    st.bytKmrOn = kmrOn;
    restorePercent(st.bytKmrPer, lblDecide, UpDown9);
    enablePair(lblDecide, UpDown9, kmrOn == 1);
    // 10. Check options.
    const uint8_t listAdd = st.bytListAdd;
    // The stored field has the opposite sense: it says that no check is wanted, so a nonzero value
    // leaves the box unticked.
    Check5->setValue(st.bytNoCheck != 0 ? 0 : 1);
    Check8->setValue(st.bytMareMsg == 1 ? 1 : 0);
    Check6->setValue(listAdd == 1 ? 1 : 0);
    // 11. Candidate count; a hand-edited value the spinner cannot show falls back.
    if (st.intCheckCnt < 6000 || st.intCheckCnt > 10000)
        st.intCheckCnt = 6000;
    Label39->setCaption(QString::number(st.intCheckCnt));
    UpDown20->setValue(st.intCheckCnt);
    // 12. Tab page.
    if (st.bytKosuTab > 5)
        st.bytKosuTab = 0;
    SSTab1->setTab(st.bytKosuTab);
}

// The abort checks after each loading step; true when the opening must stop.
bool frmKosu::openingAborted(int variant)
{
    // The variant tells how far the opening had come: 1 before the past draws, 2 right after
    // reading them, 3 for the later steps. Just variant 2 shows a message of its own. From 2 on
    // the form is hidden and marked as not open. An end of the program is tested before an error
    // and closes the main window whatever the variant.
    AppState& st = app_.st;
    if (st.bytEnd == 1) {
        st.bytEndErr = 1;
        endLoadHidden();
        if (app_.unloadMain)
            app_.unloadMain();
        return true;
    }
    if (st.bytErr != 1)
        return false;
    // The user goes back one step; this screen is not shown on the way, its opener
    // unloads it.
    endLoadHidden();
    // The wait dialog goes before the message, so the two do not stand on the screen together.
    unloadWait(app_);
    if (variant == 2 && st.bytEnd == 0)
        msgBox(app_, QStringLiteral("過去データを取得中にエラーまたは中止されました。"), MsgIcon::Exclamation);
    // The step that opens this screen lands the user on the screen it started
    // from once it sees the failure. Opening the screen before from here, with the
    // error flag still set, stopped that opening half-way and closed the screens
    // the step still stood on.
    if (variant >= 2) {
        hideForm();
        st.bytKosuGamen = 0;
    }
    // The opening came from the sum screen, so its Command9 is enabled again for another try. The
    // screen is looked up by name and may be missing or unloaded, in which case nothing happens.
    if (variant == 2 && st.bytSdataKettei == 1 && st.bytNoSosu == 0)
        if (Form* s = FormRegistry::find(QStringLiteral("frmSosu")); s && s->isLoaded())
            if (auto* b = s->findChild<CommandButton*>(QStringLiteral("Command9")))
                b->setEnabled(true);
    return true;
}

void frmKosu::Form_Load()
{
    AppState& st = app_.st;
    // Stays false until the last line of this method. Form_QueryUnload saves the conditions only
    // if it is true, so each early return below leaves the stored conditions as they are.
    opened_ = false;
    // Nothing is loaded while a stream is open or while this screen already stands.
    if (st.bytStreamOpen == 1 || st.bytKosuGamen == 1)
        return;
    // 2 means the opening is under way. It becomes 1 when the screen stands and 0 when the opening
    // is aborted or the screen closes.
    st.bytKosuGamen = 2;
    // Taken before a control is touched, because the value spinners of the interval sum select
    // items as they are set and would change the mode.
    knkkGkModeAtOpen_ = st.bytKnkkGkMode;
    bytKosuKidou = bytGetuMokuCmd = bytPoolSkip = bytKosuCsvOk = bytKanou = 0;
    bytKosuUeCnt = 0;
    setCloseBoxEnabled(false);

    for (ListBox* l : {List4, List5, List6, List1, List2, List3, List7, List10, List11, List9, List12, List8})
        l->clear();
    Label73->setCaption(QString());
    Label42->setCaption(QString());

    // Ticking the boxes runs the handlers that switch these conditions on; the
    // stored switches are taken now and put back once the controls stand.
    kobetuCntAtOpen_ = st.bytKobetuCnt;
    kobetuOnAtOpen_ = st.bytKobetuOn;
    jgiOnAtOpen_ = st.bytJgiOn;
    kmrOnAtOpen_ = st.bytKmrOn;

    restoreGroupA();
    sumCaption();
    restoreOddEvenToDetails();
    if (openingAborted(1))
        return;
    // Reached past the sum screen (総数に拘らない), a history whose newest draw the
    // calendar dates past the lunar table is told here: its rows get no rokuyō and
    // no moon age, and the opening would stop with nothing said.
    if (const QString notice = pastLunarTableNotice(st.intDemeDataCnt, QStringLiteral("個数決定画面"));
        !notice.isEmpty()) {
        unloadWait(app_);
        if (st.bytEnd != 1)
            msgBox(app_, notice, MsgIcon::Exclamation);
        // Raising the error flag sends openingAborted down its error path, and the flag stays up
        // for whoever opened this screen. Variant 3 is passed because the user has just been told
        // the reason; variant 2 would add a second message.
        st.bytErr = 1;
        openingAborted(3);
        return;
    }
    optMiniDeme[st.bytMiniDemeMode == 0 ? 0 : st.bytMiniDemeMode == 1 ? 1 : 2]->setValue(true);
    optMaxDeme[st.bytMaxDemeMode == 0 ? 0 : st.bytMaxDemeMode == 1 ? 1 : 2]->setValue(true);

    doEvents(app_);
    // The loading steps report a cancel or a failure through bytErr and bytEnd, not through a
    // return value, so each is followed by an abort check before the next step uses its data.
    prcDemeListSet(app_, app_.screens);
    if (openingAborted(2))
        return;
    st.bytRokuyoTarget = 0;
    prcRokuyoSet(app_, app_.screens);
    if (openingAborted(3))
        return;
    prcKyurekiSet(app_, app_.screens);
    if (openingAborted(3))
        return;
    restoreGroupB();
    prcGraphSet();
    if (openingAborted(3))
        return;
    doEvents(app_);
    if (app_.fWait && app_.fWait->isLoaded() && app_.fWait->Command1) {
        app_.fWait->Command1->setEnabled(false);
        app_.fWait->Command1->setVisible(false);
    }
    // Group C: the statistics marking threshold.
    {
        // Works like restoreValue, but on a 16-bit field with the range 1 to 1000. The copy again
        // guards against the spinner's handler writing to the field in between.
        int16_t& sel = st.intSelCnt;
        if (sel < 1 || sel > 1000)
            sel = 10;
        const int16_t keep = sel;
        UpDown21->setValue(keep);
        Label58->setCaption(QString::number(keep));
        sel = keep;
    }
    // Says which past draws the lists hold: the whole history, the last so many draws, or those
    // from a given draw onwards.
    Label50->setCaption(st.bytDataMode == 0 ? QStringLiteral("総データ ＞")
                        : st.bytDataMode == 1 ? QStringLiteral("%1回データ ＞").arg(st.intDatasu)
                                              : QStringLiteral("第%1回以降 ＞").arg(st.intFromKaisu));
    // Pairs a label with the list of its column. The first row of the lists holds the latest draw
    // and the second the one before it, so this table reads row 0 and the next one row 1. Both
    // tables must name the lists in the same order of columns.
    const std::pair<Label*, ListBox*> latest[] = {
        {Label43, List4}, {Label44, List5}, {Label45, List6}, {Label46, List1}, {Label47, List2},
        {Label48, List3}, {Label49, List7}, {Label60, List10}, {Label63, List11}, {Label4, List9},
        {Label8, List12}};
    const std::pair<Label*, ListBox*> previous[] = {
        {Label51, List4}, {Label52, List5}, {Label53, List6}, {Label54, List1}, {Label55, List2},
        {Label56, List3}, {Label57, List7}, {Label61, List10}, {Label64, List11}, {Label5, List9},
        {Label9, List12}};
    for (const auto& [label, list] : latest)
        label->setCaption(QLatin1Char(' ') + list->list(0));
    for (const auto& [label, list] : previous)
        label->setCaption(QLatin1Char(' ') + list->list(1));
    prcJikaiSet();
    if (st.bytEnd == 1) {
        st.bytEndErr = 1;
        if (app_.unloadMain)
            app_.unloadMain();
        return;
    }
    // Each label is placed by the width of the one before it, so that one's caption must already
    // be set. With the widths given in designControls the result is the layout there: 7350 + 1400
    // + 50 = 8800, then 8800 + 1000 + 200 = 10000, then 10000 + 1400 + 200 = 11600.
    Label31->setLeft(Label50->left() + Label50->width() + 50);
    Label31->setCaption(QStringLiteral("月木データ"));
    Label30->setCaption(QStringLiteral("データ数：%1").arg(List4->listCount()));
    Label30->setLeft(Label31->left() + Label31->width() + 200);
    Label16->setLeft(Label30->left() + Label30->width() + 200);

    // Raised just while the weekday routine runs, so that the routine can tell the opening from a
    // later choice by the user. It has to be lowered before the checks that may return.
    bytKosuKidou = 1;
    switch (st.bytYoubi) {
    case 0: prcKosuGetuMokuData(); break;
    case 1: prcKosuGetuData(); break;
    case 2: prcKosuMokuData(); break;
    default: break;
    }
    bytKosuKidou = 0;
    if (st.bytEnd == 1)
        return;
    // A weekday set that failed has told the user where they go back to.
    if (openingAborted(3))
        return;
    // The distribution is computed only if the statistics succeeded. A failure of either ends the
    // program, unlike the loading steps above, which send the user back one step.
    const bool statsOk = prcKosuTkSet(app_, app_.screens);
    Option5[st.bytTokeiMode == 0 ? 0 : st.bytTokeiMode == 1 ? 1 : 2]->setValue(true);
    const bool distOk = statsOk && prcBunpuSet(app_, app_.screens);
    if (st.bytEnd == 1 || !distOk) {
        if (!distOk && st.bytEnd == 0)
            msgBox(app_, QStringLiteral("「個数決定画面」を起動中にエラーしました、終了します。"), MsgIcon::Exclamation);
        // Set before the main window is unloaded, so the flag is already up when the closing
        // handlers run.
        st.bytEndErr = 1;
        if (app_.unloadMain)
            app_.unloadMain();
        return;
    }
    unloadWait(app_);
    Command24->setEnabled(true);
    // The data screen is closed only now that this one is complete. After an earlier abort it has
    // not been closed from here, so the user can still return to it.
    closeWizardScreen(app_, QStringLiteral("frmData"));
    if (Form* menu = findWindow(app_, QStringLiteral("frmMenu")))
        if (auto* up = menu->findChild<PopupMenu*>(QStringLiteral("mnuUp")))
            (void)up;
    Command17->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                                : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
    backButtonTip();
    // Shown after the lists, labels and conditions are in place, so the user does not see the
    // screen half filled.
    showForm();
    st.bytSosuKakurituHozon = st.bytSosuKakuritu;
    st.bytWizStep = 3;
    st.bytSdataKettei = 0;
    st.bytKosuGamen = 1;
    // From here on the controls hold the full set of conditions, and closing may write them back
    // to the shared state.
    opened_ = true;
}

// ---- closing ----------------------------------------------------------------------

// Blanks go, and a text of five or more characters that is not shaped like a list
// of two-digit numbers is dropped.
static QString normalisedList(QString t)
{
    // Removes both the ordinary blank and the full-width one (U+3000), which Japanese input can
    // leave behind.
    t.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    // Tests the first five characters against the shape "02,15": a comma in third place and none
    // in the other four. "2,15,20" has its comma in second place and is dropped as a whole. Text
    // of up to four characters, such as a single "02", passes untested. The helper counts
    // positions from 1.
    if (t.size() >= 5) {
        const auto at = [&](int pos) { return t.at(pos - 1); };
        if (at(3) != QLatin1Char(',') || at(1) == QLatin1Char(',') || at(2) == QLatin1Char(',') ||
            at(4) == QLatin1Char(',') || at(5) == QLatin1Char(','))
            t.clear();
    }
    return t;
}

void frmKosu::Form_QueryUnload(bool& cancel, UnloadMode)
{
    AppState& st = app_.st;
    // The flag is a permit for one closing. Without it the close is refused, and it is lowered
    // right after, so the next closing needs it raised again.
    if (st.bytKosuUnload == 0)
        cancel = true;
    st.bytKosuUnload = 0;
    if (app_.fMain)
        app_.fMain->List2.clear();
    // An opening cut short (stopped, cancelled, or failed reading the past draws)
    // holds only part of the conditions: they stay as stored.
    if (!opened_ || !loadFinished()) {
        st.bytKosuGamen = 0;
        return;
    }
    if (Text1->text().isEmpty())
        st.bytJgiOn = 0;
    // The cleaned text goes back into the box first and is then read from there, so the box and
    // the stored text agree even if the box alters what it is given.
    Text1->setText(normalisedList(Text1->text()));
    st.strJgi = Text1->text();
    doEvents(app_);
    // Takes the numbers from the labels, which show them in two digits. toInt reads base ten by
    // default, so "08" is 8 despite the leading zero.
    for (int i = 0; i < 10; ++i)
        st.bytKobetu[size_t(i)] = uint8_t(lblI[i]->caption().toInt());
    // Stops at the first item that is checked. If none is, because the stored mode lay past the
    // list, the stored mode stays unchanged.
    for (int i = 0; i <= 9; ++i)
        if (Option4[i]->value()) {
            st.bytKnkkGkMode = uint8_t(i);
            break;
        }
    Text2->setText(normalisedList(Text2->text()));
    st.strKnkkGkFks = Text2->text();
    if (lstMiniFks->listCount() > 0)
        doEvents(app_);
    // Stored without a leading comma, as in "03,07". An empty list stores an empty text. The main
    // window's own copy of the list is not touched here; Command3_Click updates it.
    st.strMiniDemeFks = lstMiniFks->items().join(QLatin1Char(','));
    if (lstMaxFks->listCount() > 0)
        doEvents(app_);
    st.strMaxDemeFks = lstMaxFks->items().join(QLatin1Char(','));
    st.bytKosuGamen = 0;
}

void frmKosu::Form_Click()
{
    prcKosuListSelClear();
    prcKosuSelClear();
}

void frmKosu::Form_MouseMove(int, int, double, double)
{
    prcKosuLabelColorReset();
}

void frmKosu::SSTab1_Click()
{
    prcKosuSelClear();
    // Remembers the page, so that restoreGroupB can show it again at the next opening.
    app_.st.bytKosuTab = uint8_t(SSTab1->tab());
}

void frmKosu::backButtonTip()
{
    Command3->setToolTipText(backCaption());
}

void frmKosu::helpButtonTip()
{
    Command17->setToolTipText(app_.st.bytHelpIE == 1 ? QStringLiteral("ヘルプをIEで起動します")
                                                     : QStringLiteral("ヘルプのURLをクリップボードにコピーします"));
}

// ---- back a wizard step --------------------------------------------------------------

void frmKosu::Command3_Click()
{
    // Goes back to the sum screen, or to the data screen if no sum is used. The main window is
    // cleared first, then the target screen is brought up, and this one closes last, so the user
    // still has a screen if the target fails to open.
    AppState& st = app_.st;
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    // Both guards live until the handler returns, so they also cover the early return further
    // down, where this screen stays open.
    WizardStep step(app_, this);
    CommandGuard cmd(st, this);
    st.bytWizStep = 3;
    doEvents(app_);
    // An exclusion with no numbers in its box counts as off, as it does in Form_QueryUnload.
    if (Text1->text().isEmpty())
        Check4->setValue(0);
    // The main window may still show a result drawn under the present conditions. Its numbers turn
    // to question marks, the texts are emptied and the commands disabled, so that no old result
    // stands beside changed conditions.
    if (frmMain* m = app_.fMain) {
        m->Command2->setEnabled(false);
        for (Label* l : {m->Label1, m->Label2, m->Label3, m->Label4, m->Label5, m->Label6})
            l->setCaption(QStringLiteral("?"));
        m->List2.clear();
        // Clears an error left by an earlier command, which would otherwise be read as a failure
        // of the screen opened next.
        st.bytErr = 0;
        m->Shape10.forEach([](int, Shape* s) { s->setFillColor(0xFFFFFF); });
        m->Shape7->setBorderWidth(1);
        m->Shape7->setBorderColor(0x000000);
        m->Label11->setCaption(QString());
        m->Command2->setBackColor(0x8000000F);
        for (Label* l : {m->lblSosu, m->lblDatasu, m->lblYoubi, m->lblKigu, m->lblKobetu,
                         m->lblKankakugoukei, m->lblSaisyo, m->lblSaidai, m->lblDensyou, m->lblJgi,
                         m->lblRinsetu, m->lblSame, m->lblFav, m->lblRansu})
            l->setCaption(QString());
        for (QWidget* w : std::initializer_list<QWidget*>{m->Command2, m->Command4, m->Command10, m->UpDown1,
                                                          m->Check2, m->Command5, m->Command8, m->lblYks,
                                                          m->Label24})
            w->setEnabled(false);
        // Hands the list over to the main window, because restoreGroupA looks there first and
        // turns to the stored text only if that list is empty. In the other modes the main window
        // keeps the list it had.
        if (st.bytMiniDemeMode == 2) {
            m->List3.clear();
            for (const QString& e : lstMiniFks->items()) {
                doEvents(app_);
                m->List3.append(e);
            }
        }
        if (st.bytMaxDemeMode == 2) {
            m->List4.clear();
            for (const QString& e : lstMaxFks->items()) {
                doEvents(app_);
                m->List4.append(e);
            }
        }
    }
    if (st.bytNoSosu != 0) {
        closeWizardScreen(app_, QStringLiteral("frmSosu"));
        if (showWindow(app_, QStringLiteral("frmData")))
            prcWaitData(app_);
        if (app_.fMain)
            app_.fMain->lst1Temp.clear();
    } else {
        // A sum screen that is still loaded is just shown again with the user's entries. Otherwise
        // it is opened afresh and its opening waited for. The difference matters twice below, so
        // it is noted before either happens.
        const bool wasLoaded = fncFormLoaded(app_, QStringLiteral("frmSosu"));
        if (wasLoaded) {
            findWindow(app_, QStringLiteral("frmSosu"))->showForm();
        } else if (showWindow(app_, QStringLiteral("frmSosu"))) {
            prcWaitSosu(app_);
        }
        // An opening of the sum screen that stopped (a cancel, a failed routine)
        // showed nothing: the user stays on this screen, which still stands.
        auto* sum = dynamic_cast<IWizardScreen*>(findWindow(app_, QStringLiteral("frmSosu")));
        // Just a fresh opening is tested, since a screen that was already loaded had been filled
        // before. The return comes ahead of the closing at the end of the handler, which is what
        // keeps this screen standing.
        if (!wasLoaded && sum && !sum->standsFilled())
            return;
        st.bytSosuGamen = 1;
        if (Form* s = findWindow(app_, QStringLiteral("frmSosu"))) {
            auto* c8 = s->findChild<CommandButton*>(QStringLiteral("Command8"));
            auto* c9 = s->findChild<CommandButton*>(QStringLiteral("Command9"));
            if (c9)
                c9->setEnabled(true);
            // The buttons are looked up by name and either may be missing. Both are usable just
            // when the sum is not chosen by probability.
            for (CommandButton* b : {c8, c9})
                if (b)
                    b->setEnabled(st.bytSosuKakuritu != 1);
            // A screen that stayed loaded may still show an older sound setting, so the box, its
            // caption and its tip are brought in line with the shared state.
            if (wasLoaded)
                if (auto* snd = s->findChild<CheckBox*>(QStringLiteral("Check3"))) {
                    const bool on = st.bytSound == 1;
                    snd->setValue(on ? 1 : 0);
                    snd->setCaption(on ? QStringLiteral("♪ON(&Y)") : QStringLiteral("♪OFF(&Y)"));
                    snd->setToolTipText(on ? QStringLiteral("サウンドがONの状態") : QStringLiteral("サウンドがOFFの状態"));
                }
        }
    }
    if (app_.fMain) {
        app_.fMain->lstTempTemp.clear();
        app_.fMain->List1.clear();
    }
    // Comes last because it closes the very screen this handler belongs to. What the handler
    // needed from the lists has been copied to the main window by then.
    closeWizardScreen(app_, objectName());
}

void frmKosu::Command4_Click()
{
    // Ends the program by way of the main window. The callback can be unset, hence the test.
    if (app_.unloadMain)
        app_.unloadMain();
}

// ---- tool buttons ----------------------------------------------------------------------

void frmKosu::Command11_Click()
{
    // The other tool buttons except Command24 and the help button begin the same way: selection
    // cleared, nothing further done while another command is busy, then the guard taken for the
    // rest of the handler.
    AppState& st = app_.st;
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    if (showWindow(app_, QStringLiteral("frmEst"))) {
        prcWaitEst(app_);
        // The window reported an error while loading. The flag is cleared here, so that it does
        // not count against the next command, and the incomplete window is removed.
        if (st.bytErr == 1) {
            st.bytErr = 0;
            if (Form* f = findWindow(app_, QStringLiteral("frmEst")))
                f->unload();
        }
    }
}

void frmKosu::Command12_Click()
{
    AppState& st = app_.st;
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    bringUpMemo(app_);
}

void frmKosu::Command13_Click()
{
    AppState& st = app_.st;
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    if (!showWindow(app_, QStringLiteral("frmDmh"))) {
        cmd.finish();
        return;
    }
    prcWaitDmh(app_);
    // On an error the window is unloaded before the flag is cleared. The other two outcomes, a
    // window that did not open and one that loaded well, finish the command explicitly.
    if (st.bytErr == 1) {
        if (Form* f = findWindow(app_, QStringLiteral("frmDmh")))
            f->unload();
        st.bytErr = 0;
    } else {
        cmd.finish();
    }
}

void frmKosu::Command15_Click()
{
    AppState& st = app_.st;
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    prcDataFolderOpen(app_);
}

void frmKosu::Command23_Click()
{
    AppState& st = app_.st;
    prcKosuSelClear();
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    if (showWindow(app_, QStringLiteral("frmSearch")))
        prcWaitSearch(app_);
}

void frmKosu::Command24_Click()
{
    AppState& st = app_.st;
    // Rows of List4 stand for the past draws shown, the same count Form_Load writes into Label30.
    // Playback needs at least 20 of them. With fewer the user is told so, unless the program is
    // already ending.
    if (List4->listCount() >= 20) {
        st.bytStreamStop = 0;
        if (Form* f = FormRegistry::find(QStringLiteral("frmStream")))
            f->unload();
        // Asks again whether the window is loaded, because the unload just before may have been
        // refused. In that case the old window stays and no second one is opened.
        if (!fncFormLoaded(app_, QStringLiteral("frmStream")) && showWindow(app_, QStringLiteral("frmStream")))
            prcWaitStream(app_);
    } else if (st.bytEnd == 0) {
        msgBox(app_, QStringLiteral("リスト数が20以下なのでストリームを再生できません。"), MsgIcon::Information);
    }
}

void frmKosu::Command17_Click()
{
    prcKosuSelClear();
    helpCommand(app_);
}

} // namespace hk

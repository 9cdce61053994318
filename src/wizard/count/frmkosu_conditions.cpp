// The count screen's condition controls: check boxes, option groups, drop-down
// lists, typed and listed numbers, spinners and the caption shortcuts. Every handler
// writes the shared state at once; setting a control from code runs its handler, and
// several couplings between the conditions rely on that.

#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "core/commandguard.h"
#include "core/memomarks.h"
#include "core/msg.h"
#include "core/waits.h"
#include "wizard/count/countcodes.h"
#include "wizard/count/countrules.h"

#include <QApplication>
#include <QLineEdit>

namespace hk {

namespace {

const QString kSevenWarning = QStringLiteral("最低7つ以上の出目にチェックを入れて下さい。");
const QString kListOnlyMsg = QStringLiteral("2桁の数値とカンマの組み合わせのみ有効です。");

// Pads to two places, so 5 becomes "05" and 12 stays "12". The entries of the two number lists and
// the captions of the ten fixed-number slots are built with it.
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Greys or restores a spinner together with the label showing its number. The number itself and
// the stored value are left alone, so switching a condition off and on again brings the earlier
// value back.
void enablePair(Label* l, UpDown* u, bool on)
{
    l->setEnabled(on);
    u->setEnabled(on);
}

// Returns the lowest selected index between from and to, both ends included, or -1 when none is
// selected. The null test lets a group have gaps in its numbering.
int firstSelected(const ControlArray<OptionButton>& opts, int from, int to)
{
    for (int i = from; i <= to; ++i)
        if (opts[i] && opts[i]->value())
            return i;
    return -1;
}

// Removes CR LF, then LF, then CR, each as its own change of the box.
bool dropLineBreaks(TextBox* t)
{
    // At most one kind of break is removed per call. The setText runs the box's Change handler
    // again, and that nested run deals with the next kind, so "01\r\n02\n" first becomes "0102\n"
    // and then "0102". Callers must return on true, because the nested run has already handled the
    // shortened text. The pair "\r\n" is tried first so that it goes as one unit.
    for (const char* br : {"\r\n", "\n", "\r"}) {
        const QString b = QString::fromLatin1(br);
        if (t->text().contains(b)) {
            t->setText(QString(t->text()).remove(b));
            return true;
        }
    }
    return false;
}

} // namespace

void frmKosu::wire()
{
    // ---- window-level and tool commands
    Command1->Click = [this] { Command1_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Command17->Click = [this] { Command17_Click(); };
    Command23->Click = [this] { Command23_Click(); };
    Command24->Click = [this] { Command24_Click(); };
    SSTab1->Click = [this](int) { SSTab1_Click(); };
    for (CommandButton* b : {Command1, Command4, Command11, Command12, Command13, Command15})
        b->MouseMove = [this](int, int, int, int) { prcKosuLabelColorReset(); };
    Command3->MouseMove = [this](int, int, int, int) {
        prcKosuLabelColorReset();
        backButtonTip();
    };
    Command17->MouseMove = [this](int, int, int, int) {
        prcKosuLabelColorReset();
        helpButtonTip();
    };

    // ---- check boxes
    Check1->Click = [this] { Check1_Click(); };
    Check2->Click = [this] { Check2_Click(); };
    Check3->Click = [this] { Check3_Click(); };
    Check4->Click = [this] { Check4_Click(); };
    Check5->Click = [this] { Check5_Click(); };
    Check6->Click = [this] { Check6_Click(); };
    Check7->Click = [this] { Check7_Click(); };
    Check8->Click = [this] { Check8_Click(); };
    Check9.forEach([this](int i, CheckBox* c) { c->Click = [this, i] { Check9_Click(i); }; });
    Check10->Click = [this] { Check10_Click(); };
    // Check10_Click does not clear the selections itself, since other handlers also set this box
    // from code. Hooking the press instead limits the clearing to the user's own mouse action.
    Check10->MouseDown = [this](int, int, int, int) { prcKosuSelClear(); };
    Check11->Click = [this] { Check11_Click(); };
    CheckBox* knkk[5] = {chk1Knkk, chk2Knkk, chk3Knkk, chk4Knkk, chk5Knkk};
    for (int k = 0; k < 5; ++k)
        knkk[k]->Click = [this, k] { knkkSwitch_Click(k + 1); };
    Command16->Click = [this] { Command16_Click(); };

    // ---- option groups
    Option1.forEach([this](int, OptionButton* o) { o->Click = [this] { Option1_Click(); }; });
    Option2.forEach([this](int, OptionButton* o) { o->Click = [this] { Option2_Click(); }; });
    Option3.forEach([this](int, OptionButton* o) { o->Click = [this] { Option3_Click(); }; });
    Option4.forEach([this](int, OptionButton* o) { o->Click = [this] { Option4_Click(); }; });
    Option6.forEach([this](int, OptionButton* o) { o->Click = [this] { Option6_Click(); }; });
    optMiniDeme.forEach([this](int, OptionButton* o) { o->Click = [this] { optMiniDeme_Click(); }; });
    optMaxDeme.forEach([this](int, OptionButton* o) { o->Click = [this] { optMaxDeme_Click(); }; });

    // ---- drop-down lists
    Combo1->Change = [this] { Combo1_Change(); };
    Combo1->Click = [this] { Combo1_Change(); };
    Combo2->Change = [this] { Combo2_Change(); };
    Combo2->Click = [this] { Combo2_Change(); };
    Combo3->Change = [this] { Combo3_Change(); };
    Combo3->Click = [this] { Combo3_Change(); };
    Combo1->GotFocus = [this] {
        prcKosuLabelColorReset();
        // A combo box has a line edit only while it is editable; otherwise lineEdit() is null.
        // That is why each deselect is tested first.
        Combo2->lineEdit() ? Combo2->lineEdit()->deselect() : void();
        Combo3->lineEdit() ? Combo3->lineEdit()->deselect() : void();
    };
    Combo2->GotFocus = [this] {
        Combo1->lineEdit() ? Combo1->lineEdit()->deselect() : void();
        Combo3->lineEdit() ? Combo3->lineEdit()->deselect() : void();
    };
    Combo3->GotFocus = [this] {
        prcKosuLabelColorReset();
        Combo1->lineEdit() ? Combo1->lineEdit()->deselect() : void();
        Combo2->lineEdit() ? Combo2->lineEdit()->deselect() : void();
    };

    // ---- typed and listed numbers
    Text1->KeyPress = [this](int& k) { Text1_KeyPress(k); };
    Text2->KeyPress = [this](int& k) { Text2_KeyPress(k); };
    Text3->KeyPress = [this](int& k) { Text3_KeyPress(k); };
    Text4->KeyPress = [this](int& k) { Text4_KeyPress(k); };
    Text1->Change = [this] { Text1_Change(); };
    Text2->Change = [this] { Text2_Change(); };
    Text3->Change = [this] { Text3_Change(); };
    Text4->Change = [this] { Text4_Change(); };
    Text1->MouseDown = [this](int, int, int, int) { prcKosuSelClear(); };
    Text2->MouseDown = [this](int, int, int, int) { prcKosuSelClear(); };
    // Pressing the mouse on the entry box or its buttons already selects the list mode, item 2.
    // The press comes before the click, so the mode is stored by the time an add or reset command
    // runs.
    auto toMiniList = [this](int, int, int, int) { optMiniDeme[2]->setValue(true); };
    auto toMaxList = [this](int, int, int, int) { optMaxDeme[2]->setValue(true); };
    Text3->MouseDown = toMiniList;
    cmd1Mini->MouseDown = toMiniList;
    Command18->MouseDown = toMiniList;
    Text4->MouseDown = toMaxList;
    cmd1Max->MouseDown = toMaxList;
    Command19->MouseDown = toMaxList;
    lstMiniFks->MouseDown = [this](int, int, int, int) { lstMiniFks_MouseDown(); };
    lstMaxFks->MouseDown = [this](int, int, int, int) { lstMaxFks_MouseDown(); };
    List8->Click = [this] { List8_Click(); };
    cmd1Mini->Click = [this] { cmd1Mini_Click(); };
    cmd1Max->Click = [this] { cmd1Max_Click(); };
    Command18->Click = [this] { Command18_Click(); };
    Command19->Click = [this] { Command19_Click(); };
    Command20->Click = [this] { Command20_Click(); };
    Command21->Click = [this] { Command21_Click(); };

    // ---- spinners: label, stored value, what they switch on
    AppState& st = app_.st;
    // One row per spinner that only shows and stores its number. The pointers aim into the shared
    // state and at the form's controls, and each handler keeps its own copy of the row, so the
    // local table may go out of scope when wiring ends. Values are narrowed to eight bits, which
    // limits these spinners to 0 to 255.
    struct Plain { UpDown* u; Label* l; uint8_t* v; int reset; }; // reset 0 none, 1 before, 2 after
    const Plain plain[] = {
        {UpDown22, lbl1Kg, &st.bytKiguPer, 0},       {UpDown7, lblKnkkG, &st.bytKnkkGkPer, 0},
        {UpDown23, lblSdss, &st.bytKnkkMiniPer, 0},  {UpDown24, lbl1Sdss, &st.bytKnkkMaxPer, 0},
        {UpDown8, lblKnkkSs, &st.bytKnkkSsPer, 0},   {UpDown4, lblDensyo, &st.bytDensyoPer, 1},
        {UpDown1, lblPrb, &st.bytRinsetuPer, 1},     {UpDown10, lbl1Ave, &st.bytAveUdPer, 2},
        {UpDown5, lbl1Jgi, &st.bytJgiPer, 1},        {UpDown6, lbl1Kkdeme, &st.bytKakodemePer, 1},
        {UpDown25, lbl1Kobetu, &st.bytKobetuPer, 1}, {UpDown9, lblDecide, &st.bytKmrPer, 2},
        {UpDown28, lbl1MiniK, &st.bytMiniDemePer, 1}, {UpDown29, lbl1MaxK, &st.bytMaxDemePer, 1},
        {UpDown32, lbl1Bnsn, &st.bytBnsnPer, 0},
    };
    for (const Plain& p : plain)
        p.u->Change = [this, p] {
            if (p.reset == 1)
                prcKosuSelClear();
            p.l->setCaption(QString::number(p.u->value()));
            *p.v = uint8_t(p.u->value());
            if (p.reset == 2)
                prcKosuSelClear();
        };
    // Like the table above, but a change also selects the option the number belongs to. A lower
    // and an upper bound share one item: UpDown14 and UpDown15 both select Option4[2], whose
    // handler then stores mode 2. This also happens when code sets the spinner, so code that fills
    // in several of them must set the wanted option last.
    struct Mode { UpDown* u; Label* l; uint8_t* v; ControlArray<OptionButton>* group; int item; bool reset; };
    const Mode modes[] = {
        {UpDown13, Label15, &st.bytKnkkGkKotei, &Option4, 1, false},
        {UpDown14, Label17, &st.bytKnkkGkMin, &Option4, 2, false},
        {UpDown15, Label19, &st.bytKnkkGkMax, &Option4, 2, false},
        {UpDown11, Label12, &st.bytKnkkGkKisuMin, &Option4, 5, false},
        {UpDown12, Label14, &st.bytKnkkGkKisuMax, &Option4, 5, false},
        {UpDown16, Label20, &st.bytKnkkGkGusuMin, &Option4, 6, false},
        {UpDown17, Label22, &st.bytKnkkGkGusuMax, &Option4, 6, false},
        {UpDown2, Label10, &st.bytKnkkGkIchi, &Option4, 7, false},
        {UpDown3, Label32, &st.bytKnkkGkJyu, &Option4, 8, false},
        {UpDown26, lbl1MiniHni, &st.bytMiniDemeHniMin, &optMiniDeme, 1, true},
        {UpDown27, lbl2MiniHni, &st.bytMiniDemeHniMax, &optMiniDeme, 1, true},
        {UpDown31, lbl1MaxHni, &st.bytMaxDemeHniMin, &optMaxDeme, 1, true},
        {UpDown33, lbl2MaxHni, &st.bytMaxDemeHniMax, &optMaxDeme, 1, true},
    };
    for (const Mode& m : modes)
        m.u->Change = [this, m] {
            if (m.reset)
                prcKosuSelClear();
            m.l->setCaption(QString::number(m.u->value()));
            *m.v = uint8_t(m.u->value());
            (*m.group)[m.item]->setValue(true);
        };
    UpDown18->Change = [this] {
        app_.st.bytKnkkMini = uint8_t(UpDown18->value());
        Label33->setCaption(QString::number(app_.st.bytKnkkMini));
    };
    UpDown19->Change = [this] {
        app_.st.bytKnkkMax = uint8_t(UpDown19->value());
        Label34->setCaption(QString::number(app_.st.bytKnkkMax));
    };
    // This count is stored in sixteen bits, unlike the byte values in the tables above, so it
    // cannot simply become another row there.
    UpDown20->Change = [this] {
        prcKosuSelClear();
        Label39->setCaption(QString::number(UpDown20->value()));
        app_.st.intCheckCnt = int16_t(UpDown20->value());
    };
    UpDown* udMin[5] = {ud1Mini, ud2Mini, ud3Mini, ud4Mini, ud5Mini};
    UpDown* udMax[5] = {ud1Max, ud2Max, ud3Max, ud4Max, ud5Max};
    Label* lMin[5] = {lbl1Mini, lbl2Mini, lbl3Mini, lbl4Mini, lbl5Mini};
    Label* lMax[5] = {lbl1Max, lbl2Max, lbl3Max, lbl4Max, lbl5Max};
    uint8_t* vMin[5] = {&st.bytKnkkSsMini1, &st.bytKnkkSsMini2, &st.bytKnkkSsMini3,
                        &st.bytKnkkSsMini4, &st.bytKnkkSsMini5};
    uint8_t* vMax[5] = {&st.bytKnkkSsMax1, &st.bytKnkkSsMax2, &st.bytKnkkSsMax3,
                        &st.bytKnkkSsMax4, &st.bytKnkkSsMax5};
    for (int k = 0; k < 5; ++k) {
        // Builds the handler for one bound of a detail condition. Box, label and target are
        // captured by value because the loop variables and arrays are gone when the handler runs.
        auto detail = [this, box = knkk[k]](UpDown* u, Label* l, uint8_t* v) {
            return [this, box, u, l, v] {
                l->setCaption(QString::number(u->value()));
                *v = uint8_t(u->value());
                // The condition's switch is ticked only while bytKosuGamen is 1. At other times
                // the number is shown and stored, but the switch stays as it was.
                if (app_.st.bytKosuGamen == 1)
                    box->setValue(1);
            };
        };
        udMin[k]->Change = detail(udMin[k], lMin[k], vMin[k]);
        udMax[k]->Change = detail(udMax[k], lMax[k], vMax[k]);
    }
    Upd.forEach([this](int i, UpDown* u) { u->Change = [this, i] { Upd_Change(i); }; });
    // Two blocks: the spinner sets the last number of the first block, and the second block's
    // start is derived from it. An end of 21 shows 22 as the next start. Only the end is stored.
    UpDown37->Change = [this] {
        Label2->setCaption(QString::number(UpDown37->value()));
        lbl2B->setCaption(QString::number(Label2->caption().toInt() + 1));
        app_.st.bytBnsn2AEnd = uint8_t(UpDown37->value());
        Option6[1]->setValue(true);
    };
    UpDown39->Change = [this] {
        Label6->setCaption(QString::number(UpDown39->value()));
        lbl3B1->setCaption(QString::number(Label6->caption().toInt() + 1));
        app_.st.bytBnsn3AEnd = uint8_t(UpDown39->value());
        Option6[2]->setValue(true);
    };
    // The third block is stored by its first number, so the middle block ends one below it: a
    // start of 30 shows 29 in lbl3B2. The middle block has no stored bounds here; both its edges
    // follow from UpDown39 and UpDown40.
    UpDown40->Change = [this] {
        Label24->setCaption(QString::number(UpDown40->value()));
        lbl3B2->setCaption(QString::number(Label24->caption().toInt() - 1));
        app_.st.bytBnsn3CStart = uint8_t(UpDown40->value());
        Option6[2]->setValue(true);
    };
    // The two counts share six numbers, so only the first is stored and the other is shown as the
    // remainder: 2 gives 4.
    UpDown30->Change = [this] {
        Label1->setCaption(QString::number(UpDown30->value()));
        app_.st.bytBnsn2ACnt = uint8_t(UpDown30->value());
        const int a = Label1->caption().toInt();
        Label76->setCaption(QString::number(6 - a));
        Option6[1]->setValue(true);
    };
    UpDown34->Change = [this] { UpDown34_Change(); };
    UpDown35->Change = [this] { UpDown35_Change(); };

    // ---- caption shortcuts
    struct Shortcut { Label* l; int item; };
    // Clicking a number or its caption selects the option it belongs to without changing the
    // number. The item indexes must match those in the modes table, where the same labels are tied
    // to the same options.
    const Shortcut knkkGk[] = {{Label15, 1}, {Label17, 2}, {Label19, 2}, {Label12, 5},
                               {Label14, 5}, {Label20, 6}, {Label22, 6}, {Label10, 7},
                               {Label32, 8}, {Label13[0], 2}, {Label13[1], 5}, {Label13[2], 6}};
    for (const Shortcut& s : knkkGk)
        s.l->Click = [this, s] { Option4[s.item]->setValue(true); };
    auto twoBlocks = [this](int, int, int, int) { Option6[1]->setValue(true); };
    auto threeBlocks = [this](int, int, int, int) { Option6[2]->setValue(true); };
    // The list mixes labels and frames. Whatever is not a Label is cast to Frame without a check,
    // so adding a widget of another kind here would be undefined behaviour.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame19, Frame20, Label1, Label2, lbl2B, Label76})
        if (auto* l = qobject_cast<Label*>(w))
            l->MouseUp = twoBlocks;
        else
            static_cast<Frame*>(w)->MouseUp = twoBlocks;
    Label25.forEach([&](int, Label* l) { l->MouseUp = twoBlocks; });
    for (QWidget* w : std::initializer_list<QWidget*>{Frame21, Frame22, Frame23, Label7, Label6,
                                                      Label3, lbl3B1, lbl3B2, Label23, Label24})
        if (auto* l = qobject_cast<Label*>(w))
            l->MouseUp = threeBlocks;
        else
            static_cast<Frame*>(w)->MouseUp = threeBlocks;
    Label26.forEach([&](int, Label* l) { l->MouseUp = threeBlocks; });
    lbl1MiniHni->Click = [this] { prcKosuSelClear(); optMiniDeme[1]->setValue(true); };
    lbl2MiniHni->Click = [this] { prcKosuSelClear(); optMiniDeme[1]->setValue(true); };
    lbl1MaxHni->Click = [this] { prcKosuSelClear(); optMaxDeme[1]->setValue(true); };
    lbl2MaxHni->Click = [this] { prcKosuSelClear(); optMaxDeme[1]->setValue(true); };
    lblMiniCnt->MouseDown = [this](int, int, int, int) { prcKosuSelClear(); optMiniDeme[2]->setValue(true); };
    lblMaxCnt->MouseDown = [this](int, int, int, int) { prcKosuSelClear(); optMaxDeme[2]->setValue(true); };
    Label33->Click = [this] { Check1->setValue(1); };
    Label34->Click = [this] { Check2->setValue(1); };
    lblI.forEach([this](int i, Label* l) { l->Click = [this, i] { lblI_Click(i); }; });
    for (Label* l : {lbl1Ave, lbl1Jgi, lbl1Kkdeme, lbl1Kobetu, lbl1MaxK, lbl1MiniK, lblDecide,
                     lblDensyo, lblPrb, Label39})
        l->Click = [this] { prcKosuSelClear(); };
    Label36.forEach([this](int, Label* l) { l->Click = [this] { prcKosuSelClear(); }; });
    Label89.forEach([this](int, Label* l) { l->Click = [this] { prcKosuSelClear(); }; });
    Label92.forEach([this](int, Label* l) { l->Click = [this] { prcKosuSelClear(); }; });
    for (Frame* f : {Frame1, Frame2, Frame6, Frame7, Frame9, Frame10, Frame11, Frame12, Frame14})
        f->MouseDown = [this](int, int, int, int) { prcKosuSelClear(); };
    Frame16->MouseDown = [this](int, int, int, int) {
        prcKosuSelClear();
        lstMaxFks->setListIndex(-1);
    };
    Frame18->MouseDown = [this](int, int, int, int) {
        lstMiniFks->setListIndex(-1);
        prcKosuSelClear();
    };
    Frame13->MouseDown = [this](int, int, int, int) {
        prcKosuSelClear();
        prcKosuLabelColorReset();
    };
    Frame4->MouseMove = [this](int, int, int, int) { prcKosuLabelColorReset(); };
    Frame13->MouseMove = [this](int, int, int, int) { prcKosuLabelColorReset(); };
    lbl5Mini->MouseMove = [this](int, int, int, int) { prcKosuLabelColorReset(); };
    lblKnkkSs->MouseMove = [this](int, int, int, int) { prcKosuLabelColorReset(); };
}

// ---- selection reset --------------------------------------------------------------

void frmKosu::prcKosuSelClear()
{
    // Drops the highlighted text in the three combo boxes and the chosen row in all three lists.
    // Code that still needs the chosen row must read listIndex before calling this, as
    // deleteFromList does.
    for (ComboBox* c : {Combo1, Combo2, Combo3})
        if (c->lineEdit())
            c->lineEdit()->deselect();
    lstMiniFks->setListIndex(-1);
    lstMaxFks->setListIndex(-1);
    List8->setListIndex(-1);
}

// ---- check boxes ------------------------------------------------------------------

void frmKosu::Check1_Click()
{
    // Only the value 1 counts as ticked; anything else is stored as 0. The other simple switches
    // below follow the same pattern: store the flag, then enable or grey the spinner pair that
    // depends on it.
    app_.st.bytKnkkMiniOn = Check1->value() == 1 ? 1 : 0;
    enablePair(lblSdss, UpDown23, Check1->value() == 1);
}

void frmKosu::Check2_Click()
{
    app_.st.bytKnkkMaxOn = Check2->value() == 1 ? 1 : 0;
    enablePair(lbl1Sdss, UpDown24, Check2->value() == 1);
}

void frmKosu::Check3_Click()
{
    prcKosuSelClear();
    app_.st.bytKakodemeOn = Check3->value() == 1 ? 1 : 0;
    enablePair(lbl1Kkdeme, UpDown6, Check3->value() == 1);
}

void frmKosu::Check4_Click()
{
    prcKosuSelClear();
    app_.st.bytJgiOn = Check4->value() == 1 ? 1 : 0;
    enablePair(lbl1Jgi, UpDown5, Check4->value() == 1);
}

// Check5 and Check6 keep a rule between them: Check6 may be ticked only while Check5 is. Unticking
// Check5 unticks Check6, and ticking Check6 ticks Check5. Neither setValue leads to a branch that
// sets the first box again, so the two handlers cannot loop. Note that bytNoCheck is the inverse
// of the box: ticked stores 0.
void frmKosu::Check5_Click()
{
    prcKosuSelClear();
    if (Check5->value() == 1) {
        app_.st.bytNoCheck = 0;
    } else {
        app_.st.bytNoCheck = 1;
        Check6->setValue(0);
    }
}

void frmKosu::Check6_Click()
{
    prcKosuSelClear();
    if (Check6->value() == 1) {
        app_.st.bytListAdd = 1;
        Check5->setValue(1);
    } else {
        app_.st.bytListAdd = 0;
    }
}

void frmKosu::Check8_Click()
{
    prcKosuSelClear();
    app_.st.bytMareMsg = Check8->value() == 1 ? 1 : 0;
}

void frmKosu::Check7_Click()
{
    prcKosuSelClear();
    if (Check7->value() == 1) {
        app_.st.bytNoSosu = 1;
        Label16->setVisible(false);
        backButtonTip();
        // Asks for the disabled items of one odd and one even number, so whichever set had been
        // switched off for the target is enabled again.
        for (int sum : {1, 2})
            for (int i : parityDisabledItems(sum))
                Option3[i]->setEnabled(true);
    } else {
        app_.st.bytNoSosu = 0;
        Label16->setVisible(true);
        backButtonTip();
        // Falls back to item 0 before any ratio is disabled. Its handler stores mode 0 and greys
        // lbl1Kg and UpDown22, so a ratio chosen earlier does not remain in force while its button
        // is greyed below.
        Option3[0]->setValue(true);
        // The target's parity rules out some ratios; only an exact target has one.
        if (parityRuleApplies(app_.st))
            for (int i : parityDisabledItems(app_.st.intSosu))
                Option3[i]->setEnabled(false);
    }
}

// Keeps the master switch Check10 in step with the 43 number boxes. The first tick turns it on and
// removing the last one turns it off. From one to six ticks the warning is shown; the seventh
// clears it.
void frmKosu::Check9_Click(int index)
{
    prcKosuSelClear();
    app_.st.bytKmr[size_t(index)] = Check9[index]->value() == 1 ? 1 : 0;
    doEvents(app_);
    // Counts the stored flags rather than the boxes, and only after pending events have run, so
    // ticks handled during doEvents are included. The clicked number must therefore be stored
    // before this point.
    int n = 0;
    for (uint8_t v : app_.st.bytKmr)
        n += v == 1;
    if (n >= 1) {
        lblSevenCheck->setCaption(n >= 7 ? QString() : kSevenWarning);
        Check10->setValue(1);
    } else {
        lblSevenCheck->setCaption(QString());
        Check10->setValue(0);
    }
}

void frmKosu::Check10_Click()
{
    // Ticking this box directly, with no number chosen, gives a count of 0 and so shows the
    // warning. Unticking it clears the warning but leaves the number boxes and their stored flags
    // as they are.
    if (Check10->value() == 1) {
        app_.st.bytKmrOn = 1;
        enablePair(lblDecide, UpDown9, true);
        int n = 0;
        for (int i = 0; i <= 42; ++i) {
            doEvents(app_);
            n += Check9[i]->value() == 1;
        }
        lblSevenCheck->setCaption(n >= 7 ? QString() : kSevenWarning);
    } else {
        app_.st.bytKmrOn = 0;
        lblDecide->setEnabled(false);
        lblSevenCheck->setCaption(QString());
    }
}

void frmKosu::Check11_Click()
{
    prcKosuSelClear();
    // The value is read before doEvents, so all 43 boxes get the same setting even if the box
    // changes while events run. Setting them runs Check9_Click, which stores each flag and updates
    // Check10 and the warning along the way.
    const int v = Check11->value();
    doEvents(app_);
    for (int i = 0; i <= 42; ++i)
        Check9[i]->setValue(v == 1 ? 1 : 0);
    // Check10 can be ticked while no number is. The boxes then have nothing to clear, so the
    // warning and the master switch are reset here as well.
    if (v != 1) {
        lblSevenCheck->setCaption(QString());
        Check10->setValue(0);
    }
}

// Five switches, numbered from 1, share one spinner, UpDown8. It stays enabled while at least one
// flag is 1: with 2 and 4 on, unticking 2 changes nothing for the spinner, and unticking 4
// afterwards greys it. The switch's own flag has to be cleared before the loop, or it would keep
// the spinner enabled by itself.
void frmKosu::knkkSwitch_Click(int k)
{
    CheckBox* boxes[5] = {chk1Knkk, chk2Knkk, chk3Knkk, chk4Knkk, chk5Knkk};
    uint8_t* flags[5] = {&app_.st.bytKnkkSsOn1, &app_.st.bytKnkkSsOn2, &app_.st.bytKnkkSsOn3,
                         &app_.st.bytKnkkSsOn4, &app_.st.bytKnkkSsOn5};
    if (boxes[k - 1]->value() == 1) {
        *flags[k - 1] = 1;
        enablePair(lblKnkkSs, UpDown8, true);
        return;
    }
    *flags[k - 1] = 0;
    for (uint8_t* f : flags)
        if (*f == 1)
            return;
    enablePair(lblKnkkSs, UpDown8, false);
}

// Takes the marks from the memo window over into the number boxes. The window is opened first if
// it is not loaded, and the marks are read once into a local set. What is ticked later depends on
// that set and not on changes made while a message is open.
void frmKosu::Command16_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    prcKosuSelClear();
    if (!fncFormLoaded(app_, QStringLiteral("frmMemo")) && showWindow(app_, QStringLiteral("frmMemo")))
        prcWaitMemo(app_);
    doEvents(app_);
    const MemoMarkSet marked = readMemoMarks(app_);
    bool anyTicked = false;
    bool anyMarked = false;
    // Box i and mark i stand for the same number, so one index from 0 to 42 serves both.
    for (int i = 0; i <= 42; ++i) {
        anyTicked |= Check9[i]->value() == 1;
        anyMarked |= marked[size_t(i)];
    }
    if (!anyMarked) {
        unloadWait(app_);
        if (st.bytEnd == 0)
            msgBox(app_, QStringLiteral("「メモ」に数値のチェックが一つもありません。"), MsgIcon::Information);
        cmd.finish();
        return;
    }
    if (anyTicked && st.bytEnd == 0) {
        unloadWait(app_);
        const MsgAnswer a = msgBox(app_, QStringLiteral("チェックがすでに入っていますが、すべてチェックを外しますか？"),
                                   MsgIcon::Question, MsgButtons::YesNoCancel);
        // Only Yes clears the existing ticks. No and Cancel both go on, and the memo's marks are
        // then added to the ticks already there. The same happens without a question when bytEnd
        // is not 0.
        if (a == MsgAnswer::Yes) {
            doEvents(app_);
            for (int i = 0; i <= 42; ++i)
                Check9[i]->setValue(0);
        }
    }
    doEvents(app_);
    for (int i = 0; i <= 42; ++i)
        if (marked[size_t(i)])
            Check9[i]->setValue(1);
    // Clearing the boxes above can turn Check10 off through Check9_Click, so it is set once more
    // at the end. At least one mark exists by this point.
    Check10->setValue(1);
}

// ---- option groups ----------------------------------------------------------------

void frmKosu::Option3_Click()
{
    // Items 0 to 29 are tested, and finding none of them selected is taken as item 30. Code 0
    // means no ratio is wanted, so it greys the spinner.
    int code = firstSelected(Option3, 0, 29);
    if (code < 0)
        code = 30;
    app_.st.bytKiguMode = uint8_t(code);
    enablePair(lbl1Kg, UpDown22, code != 0);
}

void frmKosu::Option4_Click()
{
    const int code = firstSelected(Option4, 0, 9);
    // Without this return, -1 would be narrowed to 255 and stored as a mode. The previous mode
    // stays in place instead.
    if (code < 0)
        return;
    app_.st.bytKnkkGkMode = uint8_t(code);
    enablePair(lblKnkkG, UpDown7, code != 0);
}

// Returns 0, 1 or 2 for a group of three. The last item is not looked at, so a group with nothing
// selected also yields 2.
static int threeWay(const ControlArray<OptionButton>& g)
{
    return g[0]->value() ? 0 : g[1]->value() ? 1 : 2;
}

void frmKosu::Option6_Click()
{
    prcKosuSelClear();
    const int code = threeWay(Option6);
    app_.st.bytBnsnMode = uint8_t(code);
    enablePair(lbl1Bnsn, UpDown32, code != 0);
}

void frmKosu::optMiniDeme_Click()
{
    prcKosuSelClear();
    const int code = threeWay(optMiniDeme);
    app_.st.bytMiniDemeMode = uint8_t(code);
    enablePair(lbl1MiniK, UpDown28, code != 0);
}

void frmKosu::optMaxDeme_Click()
{
    prcKosuSelClear();
    const int code = threeWay(optMaxDeme);
    app_.st.bytMaxDemeMode = uint8_t(code);
    enablePair(lbl1MaxK, UpDown29, code != 0);
}

void frmKosu::Option1_Click()
{
    prcKosuSelClear();
    AppState& st = app_.st;
    if (Option1[0]->value()) {
        st.bytKobetuOn = 0;
        for (int k = 0; k < 4; ++k) {
            // Nothing is chosen while fixed numbers are off: clear all four without events.
            EventSuppressor quiet;
            // Qt does not let the selected button of an exclusive group be unchecked on its own.
            // Exclusivity is lifted for the moment of clearing and then restored, so that later
            // clicks again leave a single choice.
            Option2[k]->setAutoExclusive(false);
            Option2[k]->setChecked(false);
            Option2[k]->setAutoExclusive(true);
        }
        enablePair(lbl1Kobetu, UpDown25, false);
    } else if (Option1[1]->value()) {
        st.bytKobetuOn = 1;
        // Brings back the last chosen count, where index 0 to 3 stands for one to four fixed
        // numbers. A stored value above 3 selects nothing, and the check below then falls back to
        // index 0 unless one was already selected.
        if (st.bytKobetuCnt <= 3)
            Option2[st.bytKobetuCnt]->setValue(true);
        if (firstSelected(Option2, 0, 3) < 0)
            Option2[0]->setValue(true);
        enablePair(lbl1Kobetu, UpDown25, true);
    }
}

void frmKosu::Option2_Click()
{
    prcKosuSelClear();
    const int k = firstSelected(Option2, 0, 3);
    if (k < 0)
        return;
    AppState& st = app_.st;
    // The count has to be stored before Option1[1] is switched on. That runs Option1_Click, which
    // selects the option named by bytKobetuCnt and would otherwise jump back to the earlier
    // choice.
    st.bytKobetuCnt = uint8_t(k);
    if (Option1[0]->value()) {
        Option1[1]->setValue(true);
        // The ten slots lie one after another: slot 0 for one number, 1 to 2 for two, 3 to 5 for
        // three and 6 to 9 for four. With k = 2 the loop covers slots 3, 4 and 5. Upd_Change and
        // lblI_Click use the same division, so all three must change together.
        static const int start[4] = {0, 1, 3, 6};
        for (int e = start[k]; e < start[k] + k + 1; ++e) {
            const int v = st.bytKobetu[size_t(e)];
            lblI[e]->setCaption(QString::number(v));
            Upd[e]->setValue(v);
        }
    }
}

// ---- drop-down lists --------------------------------------------------------------

static void comboToCode(ComboBox* box, const QStringList& items, uint8_t& code, Label* l, UpDown* u)
{
    // A text that is not in the list gives a negative code. The condition is then switched off and
    // the text replaced by the first item. That setText runs the Change handler again, so code and
    // controls are settled beforehand and nothing is done after it.
    const int c = codeOfItem(items, box->text());
    if (c < 0) {
        code = 0;
        enablePair(l, u, false);
        box->setText(items[0]);
        return;
    }
    code = uint8_t(c);
    enablePair(l, u, c != 0);
}

void frmKosu::Combo1_Change()
{
    comboToCode(Combo1, densyoItems(), app_.st.bytDensyoMode, lblDensyo, UpDown4);
}

void frmKosu::Combo2_Change()
{
    comboToCode(Combo2, rinsetuItems(), app_.st.bytRinsetuMode, lblPrb, UpDown1);
}

void frmKosu::Combo3_Change()
{
    comboToCode(Combo3, aveUdItems(), app_.st.bytAveUdMode, lbl1Ave, UpDown10);
}

// ---- typed and listed numbers ------------------------------------------------------

static void listKeyFilter(App& app, int& key, bool allowComma)
{
    // Control codes below 32, such as backspace, pass, and so do the digits 48 to 57. The comma,
    // 44, passes only for the list boxes. Minus and full stop, 45 and 46, are not stopped here but
    // left to the Change handlers' checks. Setting the key to 0 cancels it.
    const bool refused = (key >= 32 && key <= 43) || (key == 44 && !allowComma) || key == 47 || key > 57;
    if (refused) {
        QApplication::beep();
        (void)app;
        key = 0;
    }
}

void frmKosu::Text1_KeyPress(int& k) { listKeyFilter(app_, k, true); }
void frmKosu::Text2_KeyPress(int& k) { listKeyFilter(app_, k, true); }
void frmKosu::Text3_KeyPress(int& k) { listKeyFilter(app_, k, false); }
void frmKosu::Text4_KeyPress(int& k) { listKeyFilter(app_, k, false); }

// Digits and commas with a comma at every third place; 0 for a text that passes,
// 1 for a character that is neither, 2 for a missing comma.
static int scanNumberList(const QString& t)
{
    // Positions count from 1, so each number needs two places: "05,12" passes, while "5,12"
    // returns 2 because its third character is 1. Unfinished input such as "05,1" also passes,
    // which lets the check run during typing. The limit of 128 rejects full-width digits, which
    // isDigit alone accepts.
    for (int i = 1; i <= t.size(); ++i) {
        const QChar c = t.at(i - 1);
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(','))
            return 1;
        if (i % 3 == 0 && c != QLatin1Char(','))
            return 2;
    }
    return 0;
}

void frmKosu::Text1_Change()
{
    if (dropLineBreaks(Text1))
        return;
    const QString t = Text1->text();
    if (t.isEmpty()) {
        app_.st.strJgi = QString();
        return;
    }
    doEvents(app_);
    switch (scanNumberList(t)) {
    case 1:
        Text1->setText(QString());
        return;
    case 2:
        unloadWait(app_);
        if (app_.st.bytEnd == 0)
            msgBox(app_, kListOnlyMsg, MsgIcon::Information);
        Text1->setText(QString());
        return;
    default:
        break;
    }
    // One character is not yet a full two-digit number, so the condition is switched on only from
    // the second character.
    if (t.size() >= 2)
        Check4->setValue(1);
}

void frmKosu::Text2_Change()
{
    if (dropLineBreaks(Text2))
        return;
    const QString t = Text2->text();
    if (t.isEmpty()) {
        app_.st.strKnkkGkFks = QString();
        return;
    }
    doEvents(app_);
    switch (scanNumberList(t)) {
    case 1:
        Text2->setText(QString());
        return;
    case 2:
        unloadWait(app_);
        if (app_.st.bytEnd == 0)
            msgBox(app_, kListOnlyMsg, MsgIcon::Information);
        return;
    default:
        break;
    }
    // Reached only by a text that passed the check. Selecting item 9 then runs Option4_Click,
    // which stores that mode and enables UpDown7.
    app_.st.strKnkkGkFks = t;
    Option4[9]->setValue(true);
}

// One character other than an ASCII digit empties the whole box. This also catches pasted text,
// which does not go through the key filter. The nested Change run sees an empty text and stops
// there.
static void digitsOnly(TextBox* t)
{
    const QString s = t->text();
    for (QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128)) {
            t->setText(QString());
            return;
        }
}

void frmKosu::Text3_Change()
{
    prcKosuSelClear();
    if (dropLineBreaks(Text3))
        return;
    digitsOnly(Text3);
}

void frmKosu::Text4_Change()
{
    prcKosuSelClear();
    if (dropLineBreaks(Text4))
        return;
    digitsOnly(Text4);
}

namespace {

// Ties together the controls, the stored text and the limits of one number list, so that both
// lists can share addToList. The limits lo and hi are both allowed values.
struct NumberList {
    TextBox* text;
    ListBox* list;
    Label* count;
    CommandButton* add;
    QString* joined;
    int lo, hi;
    QString rangeMsg, dupMsg;
};

} // namespace

static void addToList(App& app, frmKosu& f, const NumberList& n, bool resetFirst)
{
    AppState& st = app.st;
    if (st.bytBusy == 1)
        return;
    // The flag decides what a click with an empty box does to the selections. With true they are
    // cleared at once; with false an empty box returns first and leaves the chosen row alone.
    if (resetFirst)
        f.prcKosuSelClear();
    if (n.text->text().isEmpty())
        return;
    CommandGuard cmd(st, &f);
    if (!resetFirst)
        f.prcKosuSelClear();
    // A text that is no number or is too large for an int gives 0. That lies below both lower
    // limits, so it ends in the range message without a check of its own.
    const int v = n.text->text().toInt();
    bool refused = false;
    if (v < n.lo || v > n.hi) {
        if (st.bytEnd == 0)
            msgBox(app, n.rangeMsg, MsgIcon::Information);
        refused = true;
    } else {
        for (int i = 0; i < n.list->listCount(); ++i) {
            doEvents(app);
            // Entries are compared as numbers, so typing 5 is recognised as a duplicate of the
            // listed "05".
            if (n.list->list(i).toInt() == v) {
                if (st.bytEnd == 0)
                    msgBox(app, n.dupMsg, MsgIcon::Information);
                refused = true;
                break;
            }
        }
    }
    if (refused) {
        n.text->setText(QString());
    } else {
        n.list->addItem(twoDigits(v));
        n.count->setCaption(QStringLiteral("%1/38").arg(n.list->listCount()));
        n.joined->append(twoDigits(v) + QLatin1Char(','));
        // Both ranges hold exactly 38 values, 1 to 38 and 6 to 43. With duplicates refused, a list
        // of 38 contains them all, so adding is switched off. Changing a range means changing this
        // limit and the "/38" captions too.
        if (n.list->listCount() >= 38)
            n.add->setEnabled(false);
    }
}

void frmKosu::cmd1Mini_Click()
{
    addToList(app_, *this,
              {Text3, lstMiniFks, lblMiniCnt, cmd1Mini, &app_.st.strMiniDemeFks, 1, 38,
               QStringLiteral("最小出目に追加出来る範囲は1～38です。"),
               QStringLiteral("重複する最小出目がリストにあります。")},
              false);
}

void frmKosu::cmd1Max_Click()
{
    addToList(app_, *this,
              {Text4, lstMaxFks, lblMaxCnt, cmd1Max, &app_.st.strMaxDemeFks, 6, 43,
               QStringLiteral("最大出目に追加出来る範囲は6～43です。"),
               QStringLiteral("重複する最大出目がリストにあります。")},
              true);
}

static void resetList(App& app, frmKosu& f, ListBox* list, QString& joined, TextBox* text, Label* cnt,
                      CommandButton* add)
{
    f.prcKosuSelClear();
    if (list->listCount() == 0)
        return;
    // No and Cancel both keep the list. When bytEnd is not 0 the question is skipped and the list
    // is emptied straight away.
    if (app.st.bytEnd == 0 &&
        msgBox(app, QStringLiteral("リセットしますか？"), MsgIcon::Question, MsgButtons::YesNoCancel) !=
            MsgAnswer::Yes)
        return;
    joined.clear();
    text->setText(QString());
    list->clear();
    cnt->setCaption(QStringLiteral("0/38"));
    add->setEnabled(true);
}

void frmKosu::Command18_Click()
{
    resetList(app_, *this, lstMiniFks, app_.st.strMiniDemeFks, Text3, lblMiniCnt, cmd1Mini);
}

void frmKosu::Command19_Click()
{
    resetList(app_, *this, lstMaxFks, app_.st.strMaxDemeFks, Text4, lblMaxCnt, cmd1Max);
}

// Deleting takes the busy flag like adding does, so that it never clears a flag
// another command holds.
static void deleteFromList(App& app, frmKosu& f, ListBox* list, QString& joined, TextBox* text,
                           Label* cnt, CommandButton* add)
{
    AppState& st = app.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, &f);
    // The row must be read before prcKosuSelClear, which sets the list index to -1. In the other
    // order no row would ever count as selected below.
    const int selected = list->listIndex();
    f.prcKosuSelClear();
    // A single entry is deleted even when it is not selected. With two or more, a selected row is
    // required, and without one nothing happens.
    if (list->listCount() == 1) {
        list->clear();
        joined.clear();
        cnt->setCaption(QStringLiteral("0/38"));
        text->setText(QString());
    } else if (list->listCount() > 1 && selected >= 0) {
        list->removeItem(selected);
        QString s;
        for (int i = 0; i < list->listCount(); ++i) {
            doEvents(app);
            s += list->list(i) + QLatin1Char(',');
        }
        s.chop(1);
        joined = s;
        cnt->setCaption(QStringLiteral("%1/38").arg(list->listCount()));
        // A full list of 38 has just dropped to 37, so adding is possible again.
        add->setEnabled(true);
    }
}

void frmKosu::Command20_Click()
{
    deleteFromList(app_, *this, lstMiniFks, app_.st.strMiniDemeFks, Text3, lblMiniCnt, cmd1Mini);
}

void frmKosu::Command21_Click()
{
    deleteFromList(app_, *this, lstMaxFks, app_.st.strMaxDemeFks, Text4, lblMaxCnt, cmd1Max);
}

// Used by the list handlers in place of prcKosuSelClear, which would also drop the row the user
// has just chosen. Each of them resets only the other two lists by hand.
static void clearComboSelections(std::initializer_list<ComboBox*> boxes)
{
    for (ComboBox* c : boxes)
        if (c->lineEdit())
            c->lineEdit()->deselect();
}

void frmKosu::lstMiniFks_MouseDown()
{
    // Comes first because a change of this option runs optMiniDeme_Click, which clears all
    // selections. The lines after it are still needed for the case where the option was already
    // selected and nothing changes.
    optMiniDeme[2]->setValue(true);
    clearComboSelections({Combo1, Combo2, Combo3});
    lstMaxFks->setListIndex(-1);
    List8->setListIndex(-1);
}

void frmKosu::lstMaxFks_MouseDown()
{
    optMaxDeme[2]->setValue(true);
    clearComboSelections({Combo1, Combo2, Combo3});
    lstMiniFks->setListIndex(-1);
    List8->setListIndex(-1);
}

void frmKosu::List8_Click()
{
    clearComboSelections({Combo1, Combo2, Combo3});
    lstMiniFks->setListIndex(-1);
    lstMaxFks->setListIndex(-1);
}

// ---- spinners -----------------------------------------------------------------------

void frmKosu::Upd_Change(int i)
{
    prcKosuSelClear();
    // Outside step 3 a change of these spinners neither touches the stored numbers nor selects a
    // count, so they can be filled in without side effects.
    if (app_.st.bytWizStep != 3)
        return;
    lblI[i]->setCaption(twoDigits(Upd[i]->value()));
    // Must be stored before the option is selected. If fixed numbers were off, Option2_Click
    // switches them on and reloads the group's spinners from bytKobetu, which would put the old
    // number back. Setting slot 4 to 17, for example, stores 17 and then selects index 2, and the
    // reload of slots 3 to 5 finds 17.
    app_.st.bytKobetu[size_t(i)] = uint8_t(Upd[i]->value());
    Option2[i == 0 ? 0 : i <= 2 ? 1 : i <= 5 ? 2 : 3]->setValue(true);
}

// The three block counts always add up to six: a change of A or B is balanced by
// the other two, B first.
void frmKosu::UpDown34_Change()
{
    Label7->setCaption(QString::number(UpDown34->value()));
    app_.st.bytBnsn3ACnt = uint8_t(UpDown34->value());
    const int a = Label7->caption().toInt();
    // With six in A nothing is left for the others. C's caption is zeroed first, so
    // UpDown35_Change already sees it when B is set to 0.
    if (a == 6) {
        Label23->setCaption(QStringLiteral("0"));
        UpDown35->setValue(0);
    } else {
        bool ok = false;
        const int c = Label23->caption().toInt(&ok);
        // B takes up the difference while C still fits. From 2, 2, 2, raising A to 3 gives B = 6 -
        // 3 - 2 = 1, and the nested UpDown35_Change recomputes C as 2.
        if (ok && c >= 0 && c <= 6 - a)
            UpDown35->setValue(6 - a - c);
    }
    // The captions are read again because the nested handler may have changed them. This part acts
    // when C was too large for the step above: from 4, 0, 2, raising A to 5 gives a sum of 7, and
    // since B is smaller than C, C drops to 1. C is kept here only as the caption of Label23.
    const int A = Label7->caption().toInt(), B = Label3->caption().toInt(), C = Label23->caption().toInt();
    const int s = A + B + C;
    if (s < 6) {
        if (B <= C)
            UpDown35->setValue(B + 1);
        else
            Label23->setCaption(QString::number(C + 1));
    } else if (s > 6) {
        if (B < C)
            Label23->setCaption(QString::number(C - 1));
        else
            UpDown35->setValue(B - 1);
    }
    Option6[2]->setValue(true);
}

void frmKosu::UpDown35_Change()
{
    Label3->setCaption(QString::number(UpDown35->value()));
    app_.st.bytBnsn3BCnt = uint8_t(UpDown35->value());
    const int b = Label3->caption().toInt();
    // B can take all six, which empties both other blocks. UpDown34_Change runs inside this call
    // and reads the new B from Label3, so that caption has to be written first.
    if (b == 6) {
        UpDown34->setValue(0);
        Label23->setCaption(QStringLiteral("0"));
    } else {
        bool ok = false;
        const int a = Label7->caption().toInt(&ok);
        // A change of B is balanced by C while A leaves room: with A = 3, raising B from 2 to 3
        // lowers C from 1 to 0.
        if (ok && a >= 0 && a <= 6 - b)
            Label23->setCaption(QString::number(6 - a - b));
    }
    const int A = Label7->caption().toInt(), B = Label3->caption().toInt(), C = Label23->caption().toInt();
    const int s = A + B + C;
    if (s < 6) {
        if (B <= C)
            UpDown35->setValue(B + 1);
        else
            Label23->setCaption(QString::number(C + 1));
    } else if (s > 6) {
        if (B < C)
            Label23->setCaption(QString::number(C - 1));
        else
            UpDown35->setValue(B - 1);
    }
    Option6[2]->setValue(true);
}

// ---- caption shortcuts ----------------------------------------------------------------

void frmKosu::lblI_Click(int index)
{
    prcKosuSelClear();
    // While another command is busy the click still clears the selections but does not change the
    // count.
    if (app_.st.bytBusy == 1)
        return;
    CommandGuard cmd(app_.st, this);
    // Slot 0 selects index 0, slots 1 to 2 index 1, slots 3 to 5 index 2 and the rest index 3.
    // Option2_Click then also switches fixed numbers on if they were off, so clicking a number is
    // enough to activate its group.
    Option2[index == 0 ? 0 : index <= 2 ? 1 : index <= 5 ? 2 : 3]->setValue(true);
}

} // namespace hk

// The count screen's controls set again from the conditions in force, for the main
// window's back command: a condition the user switched off on the main window comes
// back here as not chosen.

#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "wizard/count/countcodes.h"
#include "wizard/count/countrules.h"

#include <QLineEdit>

namespace hk {

namespace {

void fitInto(uint8_t& v, int lo, int hi, int fallback)
{
    if (v < lo || v > hi)
        v = uint8_t(fallback);
}

} // namespace

void frmKosu::refillFromState()
{
    AppState& st = app_.st;
    // 1. Sum.
    if (st.bytNoSosu == 0) {
        Label16->setVisible(true);
    } else {
        Check7->setValue(1);
        Label16->setVisible(false);
    }
    // 2. Fixed numbers; choosing a count switches them on, so the switch is put back.
    const uint8_t kobetuOn = st.bytKobetuOn;
    if (kobetuOn == 0) {
        Option1[0]->setValue(true);
    } else if (kobetuOn == 1) {
        Option1[1]->setValue(true);
        if (st.bytKobetuCnt <= 3)
            Option2[st.bytKobetuCnt]->setValue(true);
    }
    st.bytKobetuOn = kobetuOn;
    // 3. The ratios the target's parity rules out, as the opening decides them.
    if (parityRuleApplies(st)) {
        const auto& off = parityDisabledItems(st.intSosu);
        for (int i = 0; i <= 30; ++i) {
            doEvents(app_);
            Option3[i]->setEnabled(std::find(off.begin(), off.end(), i) == off.end());
        }
    }
    // 4. Odd/even ratio.
    if (st.bytKiguMode <= 16)
        Option3[st.bytKiguMode]->setValue(true);
    // 5. Interval sum.
    if (st.bytKnkkGkMode != 0)
        st.bytKnkkGkMode = st.bytKnkkGkModeKosu;
    const uint8_t gk = st.bytKnkkGkMode;
    auto show = [](uint8_t& v, int lo, int hi, int fb, UpDown* u, Label* l) {
        fitInto(v, lo, hi, fb);
        const uint8_t keep = v;
        if (u)
            u->setValue(keep);
        l->setCaption(QString::number(keep));
        v = keep;
    };
    switch (gk) {
    case 1: show(st.bytKnkkGkKotei, 5, 42, 5, UpDown13, Label15); break;
    case 2:
        show(st.bytKnkkGkMin, 5, 41, 5, UpDown14, Label17);
        show(st.bytKnkkGkMax, 6, 42, 6, UpDown15, Label19);
        break;
    case 5:
        show(st.bytKnkkGkKisuMin, 5, 39, 5, UpDown11, Label12);
        show(st.bytKnkkGkKisuMax, 7, 41, 7, UpDown12, Label14);
        break;
    case 6:
        show(st.bytKnkkGkGusuMin, 6, 40, 6, UpDown16, Label20);
        show(st.bytKnkkGkGusuMax, 8, 42, 8, UpDown17, Label22);
        break;
    case 7: show(st.bytKnkkGkIchi, 0, 9, 2, UpDown2, Label10); break;
    case 8: show(st.bytKnkkGkJyu, 0, 4, 2, nullptr, Label32); break;
    case 9:
        // The stored field is padded with blanks, which the box's filter refuses.
        if (!st.strKnkkGkFks.rtrimmed().isEmpty())
            Text2->setText(st.strKnkkGkFks.rtrimmed());
        break;
    default: break;
    }
    if (gk <= 9) {
        Option4[gk]->setValue(true);
        st.bytKnkkGkMode = gk;
    }
    // 6, 7. Carry-over and average up/down.
    if (st.bytDensyoMode <= 9) {
        Combo1->setText(densyoItems()[st.bytDensyoMode]);
        lblDensyo->setEnabled(st.bytDensyoMode != 0);
        UpDown4->setEnabled(st.bytDensyoMode != 0);
    }
    if (st.bytAveUdMode <= 29)
        Combo3->setText(aveUdItems()[st.bytAveUdMode]);
    // 8, 9. Smallest and largest gap.
    {
        const uint8_t on = st.bytKnkkMiniOn;
        show(st.bytKnkkMini, 1, 8, 1, UpDown18, Label33);
        Check1->setValue(on == 1 ? 1 : 0);
    }
    {
        const uint8_t on = st.bytKnkkMaxOn;
        show(st.bytKnkkMax, 10, 38, 38, UpDown19, Label34);
        Check2->setValue(on == 1 ? 1 : 0);
    }
    // 10. Excluded numbers; the text's filter ticks the box, so the switch is put back.
    const uint8_t jgiOn = st.bytJgiOn;
    Check4->setValue(jgiOn == 1 ? 1 : 0);
    if (!st.strJgi.rtrimmed().isEmpty())
        Text1->setText(st.strJgi.rtrimmed());
    if (jgiOn != 1)
        Check4->setValue(0);
    st.bytJgiOn = jgiOn;
    // 11. Adjacency.
    if (st.bytRinsetuMode <= 11) {
        Combo2->setText(rinsetuItems()[st.bytRinsetuMode]);
        lblPrb->setEnabled(st.bytRinsetuMode != 0);
        UpDown1->setEnabled(st.bytRinsetuMode != 0);
    }
    if (Combo2->lineEdit())
        Combo2->lineEdit()->deselect();
    // 12. Smallest and largest number.
    optMiniDeme[st.bytMiniDemeMode == 0 ? 0 : st.bytMiniDemeMode == 1 ? 1 : 2]->setValue(true);
    optMaxDeme[st.bytMaxDemeMode == 0 ? 0 : st.bytMaxDemeMode == 1 ? 1 : 2]->setValue(true);
    // 13. Adjacency probability.
    if (st.bytRinsetuPer < 1 || st.bytRinsetuPer > 100)
        st.bytRinsetuPer = 50;
    {
        const uint8_t keep = st.bytRinsetuPer;
        lblPrb->setCaption(QString::number(keep));
        UpDown1->setValue(keep);
        st.bytRinsetuPer = keep;
    }
    // 14. Same as a past draw.
    Check3->setValue(st.bytKakodemeOn == 1 ? 1 : 0);
    lbl1Kkdeme->setEnabled(st.bytKakodemeOn == 1);
    UpDown6->setEnabled(st.bytKakodemeOn == 1);
    // 15. Choose from a set.
    const uint8_t kmrOn = st.bytKmrOn;
    Check10->setValue(kmrOn == 1 ? 1 : 0);
    st.bytKmrOn = kmrOn;
}

} // namespace hk

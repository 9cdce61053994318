// The count screen's window: its opening and restore, the condition handlers with
// their couplings, closing, going back, and "次へ(&M)" with its commit.

#include "kosuenv.h"
#include "support/pointer.h"

#include "wizard/count/conditioncaptions.h"
#include "wizard/count/countcodes.h"

#include <QFileInfo>
#include <QTabBar>

#include <functional>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// ---- opening and restore ----------------------------------------------------------

TEST(KosuOpening, EveryValueZeroOpensWithTheFallbacks)
{
    // State is planted between building the environment and open(), because opening is what reads
    // the stored values and replaces those out of range. Changing a field after open() would test
    // the handlers instead of the restore.
    KosuEnv env;
    AppState& st = env.app.st;
    // The list holds addresses, so the loop writes into the live state and not into copies. A byte
    // setting added to the screen has to be named here as well, or it keeps its default and its
    // zero case goes untested.
    for (uint8_t* v : {&st.bytMiniDemePer, &st.bytMaxDemePer, &st.bytKobetuPer, &st.bytKiguPer, &st.bytKnkkGkPer,
                       &st.bytKnkkSsPer, &st.bytAveUdPer, &st.bytKnkkMiniPer, &st.bytKnkkMaxPer, &st.bytJgiPer,
                       &st.bytRinsetuPer, &st.bytDensyoPer, &st.bytKakodemePer, &st.bytKmrPer, &st.bytBnsnPer,
                       &st.bytMiniDemeHniMin, &st.bytMiniDemeHniMax, &st.bytMaxDemeHniMin, &st.bytMaxDemeHniMax,
                       &st.bytKnkkGkKotei, &st.bytKnkkGkMin, &st.bytKnkkGkMax, &st.bytKnkkGkKisuMin,
                       &st.bytKnkkGkKisuMax, &st.bytKnkkGkGusuMin, &st.bytKnkkGkGusuMax, &st.bytKnkkGkIchi,
                       &st.bytKnkkGkJyu, &st.bytKnkkMini, &st.bytKnkkMax, &st.bytBnsn2AEnd, &st.bytBnsn2ACnt,
                       &st.bytBnsn3AEnd, &st.bytBnsn3CStart, &st.bytBnsn3ACnt, &st.bytBnsn3BCnt})
        *v = 0;
    st.bytKobetu.fill(0);
    st.intCheckCnt = 0;
    st.intSelCnt = 0;
    frmKosu& k = env.open();
    // The flag is 1 once the screen has really opened. It is asserted and not just expected,
    // because the checks below mean nothing if the opening stopped early.
    ASSERT_EQ(st.bytKosuGamen, 1);
    EXPECT_EQ(st.bytWizStep, 3);
    EXPECT_EQ(st.bytMiniDemePer, 50);
    EXPECT_EQ(st.bytKnkkGkPer, 100);
    EXPECT_EQ(k.lblKnkkG->caption(), QStringLiteral("100"));
    // Zero has no common replacement: every field falls back to its own default, so the low end of
    // the smallest range becomes 1 while that of the largest becomes 43.
    EXPECT_EQ(st.bytMiniDemeHniMin, 1);
    EXPECT_EQ(st.bytMiniDemeHniMax, 1);
    EXPECT_EQ(st.bytMaxDemeHniMin, 43);
    EXPECT_EQ(k.lblI[4]->caption(), QStringLiteral("01"));
    EXPECT_EQ(st.bytKnkkGkKotei, 5);
    EXPECT_EQ(st.bytKnkkGkGusuMax, 8);
    // Zero is a valid units digit, so it survives here, while the table test below shows 10 being
    // replaced by 2. A blanket rule that zero means unset would break this field.
    EXPECT_EQ(st.bytKnkkGkIchi, 0);
    EXPECT_EQ(st.bytKnkkMax, 38);
    EXPECT_EQ(k.Label2->caption(), QStringLiteral("21"));
    EXPECT_EQ(k.Label6->caption(), QStringLiteral("14"));
    EXPECT_EQ(st.intCheckCnt, 6000);
    EXPECT_EQ(k.Label39->caption(), QStringLiteral("6000"));
    EXPECT_EQ(st.intSelCnt, 10);
    EXPECT_EQ(k.List4->listCount(), 120);
    // The header rows: a blank, then the value.
    EXPECT_EQ(k.Label43->caption(), QStringLiteral(" 2037"));
    EXPECT_EQ(k.Label54->caption(), QStringLiteral(" ") + k.List1->list(1));
    EXPECT_EQ(k.Label50->caption(), QStringLiteral("300回データ ＞"));
    EXPECT_EQ(k.Label30->caption(), QStringLiteral("データ数：120"));
    EXPECT_FALSE(k.Check7->isVisible());
    EXPECT_EQ(k.SSTab1->height(), 8655);
    EXPECT_FALSE(k.closeBoxEnabled());
    EXPECT_FALSE(env.main->List1.isEmpty());
}

TEST(KosuOpening, OutOfRangeValuesFallBack)
{
    // One row is one damaged setting: set plants it before the window exists, and check looks at
    // both the state and the controls afterwards.
    struct Case {
        const char* name;
        std::function<void(AppState&)> set;
        std::function<void(const AppState&, frmKosu&)> check;
    };
    // A repaired value has to be written back to the state as well as shown, which is why most
    // rows look at the state even when a control is checked too. The candidate counts bracket the
    // accepted range: 1000 and 12000 both become 6000, while 7000 is kept.
    const Case cases[] = {
        {"units digit 10 opens as 2", [](AppState& s) { s.bytKnkkGkIchi = 10; },
         [](const AppState& s, frmKosu& k) { EXPECT_EQ(s.bytKnkkGkIchi, 2); EXPECT_EQ(k.Label10->caption(), QStringLiteral("2")); }},
        {"smallest range high 39 opens as 1", [](AppState& s) { s.bytMiniDemeHniMax = 39; },
         [](const AppState& s, frmKosu&) { EXPECT_EQ(s.bytMiniDemeHniMax, 1); }},
        {"odd/even 200 selects the last item", [](AppState& s) { s.bytKiguMode = 200; },
         [](const AppState& s, frmKosu& k) { EXPECT_TRUE(k.Option3[30]->value()); EXPECT_EQ(s.bytKiguMode, 30); }},
        {"carry-over 10 opens as 0, its percentage off", [](AppState& s) { s.bytDensyoMode = 10; },
         [](const AppState& s, frmKosu& k) { EXPECT_EQ(s.bytDensyoMode, 0); EXPECT_FALSE(k.lblDensyo->isEnabled()); }},
        {"adjacency 12 opens as 0", [](AppState& s) { s.bytRinsetuMode = 12; },
         [](const AppState& s, frmKosu& k) { EXPECT_EQ(s.bytRinsetuMode, 0); EXPECT_EQ(k.Combo2->text(), rinsetuItems()[0]); }},
        {"interval-sum mode 10 selects none", [](AppState& s) { s.bytKnkkGkMode = 10; },
         [](const AppState&, frmKosu& k) { for (int i = 0; i <= 9; ++i) EXPECT_FALSE(k.Option4[i]->value()); }},
        {"candidate count 1000 opens as 6000", [](AppState& s) { s.intCheckCnt = 1000; },
         [](const AppState& s, frmKosu&) { EXPECT_EQ(s.intCheckCnt, 6000); }},
        {"candidate count 7000 stays", [](AppState& s) { s.intCheckCnt = 7000; },
         [](const AppState& s, frmKosu& k) { EXPECT_EQ(s.intCheckCnt, 7000); EXPECT_EQ(k.UpDown20->value(), 7000); }},
        {"a hand-edited candidate count of 12000 falls back to 6000", [](AppState& s) { s.intCheckCnt = 12000; },
         [](const AppState& s, frmKosu& k) { EXPECT_EQ(s.intCheckCnt, 6000); EXPECT_EQ(k.Label39->caption(), QStringLiteral("6000")); }},
        {"a hand-edited tab page 9 falls back to the first", [](AppState& s) { s.bytKosuTab = 9; },
         [](const AppState& s, frmKosu& k) { EXPECT_EQ(s.bytKosuTab, 0); EXPECT_EQ(k.SSTab1->tab(), 0); }},
        {"tab page 4 is shown", [](AppState& s) { s.bytKosuTab = 4; },
         [](const AppState&, frmKosu& k) { EXPECT_EQ(k.SSTab1->tab(), 4); }},
        {"stored smallest list skips 45", [](AppState& s) { s.strMiniDemeFks = QStringLiteral("03,45,07,12"); s.bytMiniDemeMode = 2; },
         [](const AppState& s, frmKosu& k) {
             // 45 lies above the limit of 38, so it is dropped and not clamped. Of the four stored
             // entries three remain, sorted, which gives the 3/38 caption.
             EXPECT_EQ(k.lstMiniFks->items(), (QStringList{"03", "07", "12"}));
             EXPECT_EQ(k.lblMiniCnt->caption(), QStringLiteral("3/38"));
             // Restoring rebuilds the string with a comma before every entry. Adding by button
             // leaves a trailing comma and deleting leaves neither, so code that splits this
             // string has to cope with an empty first or last piece.
             EXPECT_EQ(s.strMiniDemeFks, QStringLiteral(",03,07,12"));
             EXPECT_TRUE(k.optMiniDeme[2]->value()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for every row keeps one row's repaired values from hiding the fault
        // the next row plants.
        KosuEnv env;
        c.set(env.app.st);
        frmKosu& k = env.open();
        // A fatal failure here ends the whole test and not just this row, so the rows after it are
        // not run.
        ASSERT_EQ(env.app.st.bytKosuGamen, 1);
        c.check(env.app.st, k);
    }
}

TEST(KosuOpening, SwitchedOffConditionsStayOffThoughTheirValuesAreShown)
{
    // Filling Text1 or ticking a Check9 box normally turns on the matching master switch, as the
    // handler tests show. The restore fills those same controls, so it has to end with the
    // switches as they were stored and not as the couplings would set them.
    KosuEnv env;
    AppState& st = env.app.st;
    st.strJgi = QStringLiteral("05,06");
    st.bytJgiOn = 0;
    st.bytKmr.fill(0);
    for (int i = 0; i < 8; ++i)
        st.bytKmr[size_t(i)] = 1;
    st.bytKmrOn = 0;
    st.bytKobetuOn = 0;
    st.bytKobetuCnt = 2;
    frmKosu& k = env.open();
    EXPECT_EQ(k.Text1->text(), QStringLiteral("05,06"));
    EXPECT_EQ(k.Check4->value(), 0);
    EXPECT_EQ(st.bytJgiOn, 0);
    EXPECT_EQ(k.Check9[3]->value(), 1);
    EXPECT_EQ(k.Check10->value(), 0);
    EXPECT_EQ(st.bytKmrOn, 0);
    // The stored group number 2 is kept although the fixed numbers are off, so that switching them
    // on again can bring back the same group.
    EXPECT_TRUE(k.Option1[0]->value());
    EXPECT_EQ(st.bytKobetuOn, 0);
    EXPECT_EQ(st.bytKobetuCnt, 2);
}

TEST(KosuOpening, ExactTargetDisablesTheRatiosOfTheOtherParity)
{
    // off lists the ratio items that must be disabled, and selected is the item left chosen, which
    // differs from kigu when the stored ratio itself is ruled out.
    struct Case { int sum; int kigu; int selected; std::array<int, 6> off; };
    // A sum is odd exactly when it contains an odd count of odd numbers. Item 4 is three odd and
    // three even, so it cannot make 156: stored as 4 it falls back to 0, while item 3 stays. With
    // 157 it is the other way round, and 4 stays while 3 falls back.
    const Case cases[] = {
        {156, 3, 3, {2, 4, 6, 18, 20, 23}},
        {156, 4, 0, {2, 4, 6, 18, 20, 23}},
        {157, 3, 0, {1, 3, 5, 7, 21, 28}},
        {157, 4, 4, {1, 3, 5, 7, 21, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        KosuEnv env;
        AppState& st = env.app.st;
        // These two zeros together mean that a sum is in use and that it is an exact target. The
        // opening derives bytSosuKotei from them, and parity only matters in that case.
        st.bytNoSosu = 0;
        st.bytSosuKakuritu = 0;
        st.intSosu = int16_t(c.sum);
        st.bytKiguMode = uint8_t(c.kigu);
        frmKosu& k = env.open();
        EXPECT_EQ(k.Label16->caption(), QStringLiteral("総数：%1").arg(c.sum));
        EXPECT_EQ(st.bytSosuKotei, 1);
        for (int i : c.off)
            EXPECT_FALSE(k.Option3[i]->isEnabled()) << i;
        EXPECT_TRUE(k.Option3[c.selected]->value());
        EXPECT_EQ(st.bytKiguMode, c.selected);
    }
}

TEST(KosuOpening, SumCaptionOfSeveralSums)
{
    // With bytSosuKakuritu at 1 the sum is a matter of probability and not an exact target, so
    // bytSosuKotei must end as 0. The label just says that several sums are set, and the tip text
    // carries the values from the main window's list, joined by commas, followed by the
    // percentage.
    KosuEnv env;
    AppState& st = env.app.st;
    st.bytNoSosu = 0;
    st.bytSosuKakuritu = 1;
    st.bytSosuMode = 8;
    st.bytSosuPer = 85;
    env.main->lst1Sosu = {QStringLiteral("120"), QStringLiteral("135"), QStringLiteral("150")};
    frmKosu& k = env.open();
    EXPECT_EQ(k.Label16->caption(), QStringLiteral("総数：複数個設定"));
    EXPECT_EQ(st.strSosuFksTip, QStringLiteral("120,135,150を85％"));
    EXPECT_EQ(st.bytSosuKotei, 0);
}

TEST(KosuOpening, StreamScreenOpenLeavesEverythingAlone)
{
    // 200 is a value the normal opening would replace by 30. Finding it untouched, with the list
    // empty and the screen flag still 0, shows that the opening stopped before its restore began.
    KosuEnv env;
    env.app.st.bytStreamOpen = 1;
    env.app.st.bytKiguMode = 200;
    frmKosu& k = env.open();
    EXPECT_EQ(env.app.st.bytKiguMode, 200);
    EXPECT_EQ(k.List4->listCount(), 0);
    EXPECT_EQ(env.app.st.bytKosuGamen, 0);
}

// ---- condition handlers ----------------------------------------------------------

TEST(KosuHandlers, ChooseFromSetBoxesDriveTheMasterSwitchAndWarning)
{
    KosuEnv env;
    frmKosu& k = env.open();
    AppState& st = env.app.st;
    const QString warn = QStringLiteral("最低7つ以上の出目にチェックを入れて下さい。");
    // The first tick is enough to switch the condition on, but the warning stays until seven boxes
    // are ticked. The loop that follows adds the other six, from index 1 to 6.
    k.Check9[0]->setValue(1);
    EXPECT_EQ(k.Check10->value(), 1);
    EXPECT_EQ(st.bytKmrOn, 1);
    EXPECT_EQ(k.lblSevenCheck->caption(), warn);
    for (int i = 1; i < 7; ++i)
        k.Check9[i]->setValue(1);
    EXPECT_TRUE(k.lblSevenCheck->caption().isEmpty());
    // Clearing the last ticked box switches the condition off again, so the master switch follows
    // whether anything is ticked at all.
    for (int i = 0; i < 7; ++i)
        k.Check9[i]->setValue(0);
    EXPECT_EQ(k.Check10->value(), 0);
    EXPECT_EQ(st.bytKmrOn, 0);
    // Check11 fills or empties the whole set in one go, and the master switch has to follow it
    // just as it follows single boxes.
    k.Check11->setValue(1);
    for (uint8_t v : st.bytKmr)
        EXPECT_EQ(v, 1);
    EXPECT_EQ(st.bytKmrOn, 1);
    k.Check11->setValue(0);
    for (uint8_t v : st.bytKmr)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(st.bytKmrOn, 0);
}

TEST(KosuHandlers, FeasibilityOptionsArePaired)
{
    KosuEnv env;
    frmKosu& k = env.open();
    AppState& st = env.app.st;
    // Check6 depends on Check5: ticking Check6 pulls Check5 in, and clearing Check5 takes Check6
    // out. Check5 starts cleared so that the first half of the rule has something to change.
    k.Check5->setValue(0);
    k.Check6->setValue(1);
    EXPECT_EQ(k.Check5->value(), 1);
    // The stored flag is the reverse of the box: bytNoCheck is 0 while Check5 is ticked and 1
    // while it is cleared.
    EXPECT_EQ(st.bytNoCheck, 0);
    EXPECT_EQ(st.bytListAdd, 1);
    k.Check5->setValue(0);
    EXPECT_EQ(st.bytNoCheck, 1);
    EXPECT_EQ(st.bytListAdd, 0);
    EXPECT_EQ(k.Check6->value(), 0);
}

TEST(KosuHandlers, FixedNumberGroupsSwitchEachOther)
{
    KosuEnv env;
    AppState& st = env.app.st;
    st.bytKobetuOn = 0;
    // One array holds the numbers of all the groups side by side, and the arrow controls use the
    // same zero-based index, so Upd[4] shows 15. The values differ from one another so that a
    // wrong index would be noticed.
    st.bytKobetu = {1, 2, 3, 14, 15, 16, 7, 8, 9, 10};
    frmKosu& k = env.open();
    k.Option2[2]->setValue(true);
    EXPECT_EQ(st.bytKobetuCnt, 2);
    EXPECT_EQ(st.bytKobetuOn, 1);
    EXPECT_TRUE(k.lbl1Kobetu->isEnabled());
    EXPECT_EQ(k.Upd[4]->value(), 15);
    // Switching the fixed numbers off clears the visible group choice but leaves bytKobetuCnt at
    // 2. That remembered number is what lets Option1[1] select Option2[2] again a few lines below.
    k.Option1[0]->setValue(true);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(k.Option2[i]->value());
    EXPECT_EQ(st.bytKobetuCnt, 2);
    k.Option1[1]->setValue(true);
    EXPECT_TRUE(k.Option2[2]->value());
    // Changing a number that belongs to another group selects that group by itself: index 7 lies
    // in the group of Option2[3], although Option2[2] was the one chosen.
    k.Upd[7]->setValue(11);
    EXPECT_EQ(k.lblI[7]->caption(), QStringLiteral("11"));
    EXPECT_EQ(st.bytKobetu[7], 11);
    EXPECT_TRUE(k.Option2[3]->value());
}

TEST(KosuHandlers, ThreeBlockCountsAddUpToSix)
{
    // a, b and c are the starting counts, and raiseA says whether the A or the B arrow is pressed
    // once.
    struct Case { int a, b, c; bool raiseA; int want_a, want_b, want_c; };
    // The total must stay at six. Raising A takes one from B, or from C when B is empty: 2,2,2
    // gives 3,1,2 and 3,0,3 gives 4,0,2. Raising B with nothing left in C is refused at 2,4,0, but
    // 1,5,0 becomes 0,6,0, because B at six leaves no room for A.
    const Case cases[] = {
        {2, 2, 2, true, 3, 1, 2},
        {3, 0, 3, true, 4, 0, 2},
        {5, 1, 0, true, 6, 0, 0},
        {2, 4, 0, false, 2, 4, 0},  // raising B with C at 0 is undone
        {1, 5, 0, false, 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << c.b << c.c << (c.raiseA ? " A+1" : " B+1"));
        KosuEnv env;
        AppState& st = env.app.st;
        st.bytBnsn3ACnt = uint8_t(c.a);
        st.bytBnsn3BCnt = uint8_t(c.b);
        frmKosu& k = env.open();
        // The third count is planted through its label, since this test sets state fields for A
        // and B alone.
        k.Label23->setCaption(QString::number(c.c));
        {
            // Setting the arrows would otherwise run the same balancing handler that the test is
            // about and shift the counts before the press. The inner block ends the suppression,
            // so the stepUp() below runs with the handlers active.
            EventSuppressor quiet;
            k.UpDown34->setValue(c.a);
            k.UpDown35->setValue(c.b);
        }
        // With the handlers silenced the captions do not follow the arrows, so they are set by
        // hand to give all three counts a consistent start.
        k.Label7->setCaption(QString::number(c.a));
        k.Label3->setCaption(QString::number(c.b));
        (c.raiseA ? k.UpDown34 : k.UpDown35)->stepUp();
        EXPECT_EQ(k.Label7->caption().toInt(), c.want_a);
        EXPECT_EQ(k.Label3->caption().toInt(), c.want_b);
        EXPECT_EQ(k.Label23->caption().toInt(), c.want_c);
        EXPECT_EQ(st.bytBnsn3BCnt, c.want_b);
        EXPECT_TRUE(k.Option6[2]->value());
    }
}

TEST(KosuHandlers, ComboTextToCode)
{
    KosuEnv env;
    frmKosu& k = env.open();
    AppState& st = env.app.st;
    // The stored code is found from the text, so the item texts must match exactly. Choosing a
    // real condition also enables the arrows for its percentage.
    k.Combo1->setText(QStringLiteral("4つ以上伝承する"));
    EXPECT_EQ(st.bytDensyoMode, 9);
    EXPECT_TRUE(k.UpDown4->isEnabled());
    k.Combo3->setText(QStringLiteral("Uが奇数"));
    EXPECT_EQ(st.bytAveUdMode, 18);
    // Text that matches no item gives code 0, and the box is reset to the item for that code, so
    // that the screen and the state cannot disagree.
    k.Combo3->setText(QStringLiteral("u3D3"));
    EXPECT_EQ(st.bytAveUdMode, 0);
    EXPECT_EQ(k.Combo3->text(), QStringLiteral("平均上下で決めない"));
}

TEST(KosuHandlers, TypedListsFilterTheirText)
{
    KosuEnv env;
    frmKosu& k = env.open();
    AppState& st = env.app.st;
    // The switch is cleared first so that the next line proves that typing a valid list turns it
    // on.
    k.Check4->setValue(0);
    k.Text1->setText(QStringLiteral("02,15,20,32"));
    EXPECT_EQ(k.Check4->value(), 1);
    // The digits and comma are all allowed characters, but a comma after three digits breaks the
    // two-digit pattern. The box is emptied and a message is given.
    k.Text1->setText(QStringLiteral("021,5"));
    EXPECT_TRUE(k.Text1->text().isEmpty());
    EXPECT_EQ(env.fx.msg.texts().value(0), QStringLiteral("2桁の数値とカンマの組み合わせのみ有効です。"));
    k.Text1->setText(QStringLiteral("0a"));
    EXPECT_TRUE(k.Text1->text().isEmpty());
    k.Text2->setText(QStringLiteral("08,15,20,32"));
    EXPECT_EQ(st.strKnkkGkFks.rtrimmed(), QStringLiteral("08,15,20,32"));
    EXPECT_TRUE(k.Option4[9]->value());
    // This box treats malformed text differently from Text1: what was typed stays visible, and the
    // state keeps the last valid list. Text on the screen is therefore not proof of what is
    // stored.
    k.Text2->setText(QStringLiteral("081,5"));
    EXPECT_EQ(k.Text2->text(), QStringLiteral("081,5"));
    EXPECT_EQ(st.strKnkkGkFks.rtrimmed(), QStringLiteral("08,15,20,32"));
}

TEST(KosuHandlers, NumberListsAddResetAndDelete)
{
    KosuEnv env;
    frmKosu& k = env.open();
    AppState& st = env.app.st;
    st.strMiniDemeFks.clear();
    // The numbers go in out of order and some with a single digit. The visible list pads and sorts
    // them, while the stored string keeps the order of entry with a comma after every number.
    for (const char* v : {"12", "7", "3"}) {
        k.Text3->setText(QString::fromLatin1(v));
        k.cmd1Mini->click();
    }
    EXPECT_EQ(k.lstMiniFks->items(), (QStringList{"03", "07", "12"}));
    EXPECT_EQ(k.lblMiniCnt->caption(), QStringLiteral("3/38"));
    EXPECT_EQ(st.strMiniDemeFks, QStringLiteral("12,07,03,"));
    // A typed 7 has to match the listed 07, so the duplicate check works on the padded form or on
    // the value, not on the raw text.
    k.Text3->setText(QStringLiteral("7"));
    k.cmd1Mini->click();
    EXPECT_EQ(env.fx.msg.texts().last(), QStringLiteral("重複する最小出目がリストにあります。"));
    // 39 is the first value above the allowed range of 1 to 38.
    k.Text3->setText(QStringLiteral("39"));
    k.cmd1Mini->click();
    EXPECT_EQ(env.fx.msg.texts().last(), QStringLiteral("最小出目に追加出来る範囲は1～38です。"));
    // Index 1 is 07 in the sorted list 03, 07, 12. After a deletion the string is rebuilt from
    // what the list shows, so the order of entry is gone and 03 now comes first.
    k.lstMiniFks->setListIndex(1);
    k.Command20->click();
    EXPECT_EQ(k.lstMiniFks->items(), (QStringList{"03", "12"}));
    EXPECT_EQ(st.strMiniDemeFks, QStringLiteral("03,12"));
    // Deleting never frees a busy flag another command holds.
    st.bytBusy = 1;
    k.lstMiniFks->setListIndex(0);
    k.Command20->click();
    EXPECT_EQ(st.bytBusy, 1);
    EXPECT_EQ(k.lstMiniFks->listCount(), 2);
    st.bytBusy = 0;
    // The answer has to be queued before the click, because the confirmation is asked for while
    // the click is being handled. No leaves both remaining entries in place.
    env.fx.msg.pushAnswer(MsgAnswer::No);
    k.Command18->click();
    EXPECT_EQ(k.lstMiniFks->listCount(), 2);
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    k.Command18->click();
    EXPECT_EQ(k.lstMiniFks->listCount(), 0);
    EXPECT_EQ(k.lblMiniCnt->caption(), QStringLiteral("0/38"));
}

TEST(KosuHandlers, IgnoringTheSumTogglesParityItems)
{
    KosuEnv env;
    AppState& st = env.app.st;
    st.bytNoSosu = 0;
    st.bytSosuKakuritu = 0;
    st.intSosu = 157;
    frmKosu& k = env.open();
    // 157 is odd, so the listed items start out disabled. Ignoring the sum removes the reason for
    // that, and it also changes where the back button leads, which its tip has to announce.
    k.Check7->setValue(1);
    EXPECT_EQ(st.bytNoSosu, 1);
    for (int i : {1, 3, 5, 7, 21, 28})
        EXPECT_TRUE(k.Option3[i]->isEnabled());
    EXPECT_EQ(k.Command3->toolTipText(), QStringLiteral("「データ数決定画面」に戻ります"));
    // Taking the sum back into use applies the parity rule again and moves the choice to item 0,
    // so that a ratio ruled out by the target cannot remain selected.
    k.Check7->setValue(0);
    EXPECT_TRUE(k.Option3[0]->value());
    for (int i : {1, 3, 5, 7, 21, 28})
        EXPECT_FALSE(k.Option3[i]->isEnabled());
    // Without an exact target the parity rules nothing out.
    st.bytSosuKakuritu = 1;
    st.bytSosuMode = 2;
    k.Check7->setValue(1);
    k.Check7->setValue(0);
    for (int i : {1, 3, 5, 7, 21, 28})
        EXPECT_TRUE(k.Option3[i]->isEnabled());
}

// ---- closing and next ------------------------------------------------------------------

TEST(KosuClosing, RefusedCloseStillSavesTheTypedValues)
{
    KosuEnv env;
    frmKosu& k = env.open();
    AppState& st = env.app.st;
    k.Text1->setText(QStringLiteral("01,02"));
    k.Text2->setText(QStringLiteral("08,12"));
    k.Option4[0]->setValue(true);
    // With this flag at 0 the close is refused and the window stays loaded. The typed lists and
    // the chosen mode are saved all the same, and the screen flag drops to 0, so saving does not
    // depend on the close succeeding.
    st.bytKosuUnload = 0;
    EXPECT_FALSE(k.unload());
    EXPECT_TRUE(k.isLoaded());
    EXPECT_EQ(st.strJgi.rtrimmed(), QStringLiteral("01,02"));
    EXPECT_EQ(st.strKnkkGkFks.rtrimmed(), QStringLiteral("08,12"));
    EXPECT_EQ(st.bytKnkkGkMode, 0);
    EXPECT_EQ(st.bytKosuGamen, 0);
}

TEST(KosuNext, RefusalShowsTheMessageAndCommitsNothing)
{
    KosuEnv env;
    frmKosu& k = env.open();
    AppState& st = env.app.st;
    // Clearing Check5 turns the rough feasibility check off, which leaves the direct checks of the
    // input as the source of any message.
    k.Check5->setValue(0);
    k.Check4->setValue(1);
    // 44 is the first value above the highest number allowed, 43.
    k.Text1->setText(QStringLiteral("44"));
    k.Command1->click();
    EXPECT_EQ(env.fx.msg.texts().last(), QStringLiteral("「除外する出目」に2桁の数字が43より大きい値は使えません。"));
    EXPECT_TRUE(k.isVisible());
    EXPECT_EQ(st.bytBusy, 0);
    // Step 5 marks a finished commit. Together with the absent data file it shows that a refused
    // press neither moved the wizard on nor saved anything.
    EXPECT_NE(st.bytWizStep, 5);
    EXPECT_FALSE(QFileInfo::exists(env.app.st.strAppPath + QStringLiteral("AppData.dat")));
}

TEST(KosuNext, RefusalsAfterTheTypedListsLeaveTheirBoxesSortedAndNoCount)
{
    struct Case {
        const char* name;
        std::function<void(frmKosu&, AppState&)> set;
        const char* message;
        const char* text1;  // Text1 afterwards ("" not looked at)
        const char* text2;  // Text2 afterwards
        int fksCnt;         // bytKnkkGkFksCnt afterwards (-1 not looked at)
    };
    // The box is ticked before the text is set, and the row's own lambda runs after open(), so
    // these are the handlers of a live screen. Rows that use this helper capture it by reference,
    // so it must outlive the table.
    const auto excluded = [](frmKosu& k, const char* t) {
        k.Check4->setValue(1);
        k.Text1->setText(QString::fromUtf8(t));
    };
    // These refusals come after the typed lists have been sorted. That is why 20,05,20 is left in
    // its box as 05,20,20 although the press was turned down.
    const Case cases[] = {
        {"excluded value typed twice", [&](frmKosu& k, AppState&) { excluded(k, "20,05,20"); },
         "「除外する出目」に2桁の同じ数字が2つ以上あります。", "05,20,20", "", -1},
        {"interval sum typed twice", [](frmKosu& k, AppState&) { k.Text2->setText(QStringLiteral("20,05,20")); },
         "「出目の間隔合計」の「固定複数」に2桁の同じ数字が2つ以上あります。", "", "05,20,20", 0},
        {"excluded numbers against the exact sum", [&](frmKosu& k, AppState& st) {
             // With 1 to 6 excluded, the six lowest numbers left are 7 to 12, which add up to 57,
             // already one more than the target of 56. The fixed 40 raises the lowest possible sum
             // to 85, so no selection can fit.
             excluded(k, "06,05,04,03,02,01");
             st.bytKobetuOn = 1;
             st.bytKobetuCnt = 0;
             st.bytKobetu[0] = 40;
             st.bytNoSosu = 0;
             st.bytSosuKotei = 1;
             st.bytSosuKakuritu = 0;
             st.intSosu = 56;
         },
         "除外した数値の条件では残りの出目を選出できません。総数の値を上げるか「除外する出目」の数値を変える、もしくは低い数値の個数を減らして下さい。",
         "01,02,03,04,05,06", "", -1},
        {"excluded number also in the choose-from set", [&](frmKosu& k, AppState& st) {
             // Ten boxes are ticked so that the rule asking for at least seven is met, and the
             // clash with the excluded 05 and 09 is the message that appears.
             for (int i = 0; i < 10; ++i)
                 k.Check9[i]->setValue(1);
             st.bytJgiPer = 100;
             excluded(k, "09,05");
         },
         "「除外する出目」と「決められた数値の中から選ぶ」の両方に同じ値があります。", "05,09", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KosuEnv env;
        frmKosu& k = env.open();
        AppState& st = env.app.st;
        k.Check5->setValue(0);
        // The old count has to differ from 0, or the later check could not tell a reset from a
        // field that was never touched.
        st.bytJgiCnt = 7; // a count left from an earlier press
        c.set(k, st);
        clickOn(k.Command1);
        // The whole message list is compared, so a second message after the first would also fail
        // the row.
        EXPECT_EQ(env.fx.msg.texts(), QStringList{QString::fromUtf8(c.message)});
        if (*c.text1) {
            EXPECT_EQ(k.Text1->text(), QString::fromUtf8(c.text1));
            EXPECT_EQ(st.bytJgiCnt, 0);
        }
        if (*c.text2) {
            EXPECT_EQ(k.Text2->text(), QString::fromUtf8(c.text2));
            EXPECT_EQ(st.bytKnkkGkFksCnt, c.fksCnt);
        }
        EXPECT_TRUE(env.main->List2.isEmpty());
        EXPECT_EQ(st.bytErr, 0);
        EXPECT_EQ(st.bytBusy, 0);
        EXPECT_NE(st.bytWizStep, 5);
        EXPECT_TRUE(k.isVisible());
    }
}

TEST(KosuNext, TheCarryOverReferenceIsTheThirdDrawWhenNeitherHeaderDrawIsOnTheWeekday)
{
    KosuEnv env;
    frmKosu& k = env.open();
    AppState& st = env.app.st;
    k.Check5->setValue(0);
    // The chosen set is Monday, while both header rows show Thursday with the leading blank those
    // labels carry. Neither of the two newest draws can then serve as the reference, which forces
    // the search on to the third.
    k.Label31->setCaption(QStringLiteral("月データ"));
    k.Label45->setCaption(QStringLiteral(" 木"));
    k.Label53->setCaption(QStringLiteral(" 木"));
    clickOn(k.Command1);
    ASSERT_TRUE(env.fx.msg.texts().isEmpty()) << env.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    // A draw is stored as a comma, six two-digit numbers joined by commas, a comma and a line
    // break, 21 characters in all. The third therefore starts at 42, its numbers at 43, and they
    // take up 17 characters.
    EXPECT_EQ(st.strDensyoDeme.str(), QString(st.strDemeData).mid(43, 17));
    EXPECT_EQ(k.fncDensyoDeme(QStringLiteral(",01,02,03,04,05,06,\r\n,07,08,09,10,11,12,\r\n,13,14,15,16,17,18,\r\n")),
              QStringLiteral("13,14,15,16,17,18"));
    // With fewer than three draws in the text there is no third one to return, and the result is
    // an empty string.
    EXPECT_EQ(k.fncDensyoDeme(QStringLiteral(",01,02,03,04,05,06,\r\n")), QString());
}

TEST(KosuNext, CommitBacksUpTheBoxAfterEmptyingTheOldBackup)
{
    KosuEnv env;
    frmKosu& k = env.open();
    AppState& st = env.app.st;
    k.Check5->setValue(0);
    frmMain& m = *env.main;
    // The old backup is longer than the list that replaces it, so entries that were not cleared
    // first would show up behind 01 and 02.
    m.lstTempTemp = {QStringLiteral("99"), QStringLiteral("99"), QStringLiteral("99")};
    m.List1 = {QStringLiteral("01"), QStringLiteral("02")};
    m.lst1Temp = {QStringLiteral("05")};
    k.Command1->click();
    ASSERT_TRUE(env.fx.msg.texts().isEmpty()) << env.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    // The backup must be taken before the waiting 05 is added to the box. In the other order the
    // backup would contain 05 too, and restoring it could not undo the commit.
    EXPECT_EQ(m.lstTempTemp, (QStringList{"01", "02"}));
    EXPECT_EQ(m.List1, (QStringList{"01", "02", "05"}));
    EXPECT_EQ(st.bytWizStep, 5);
    EXPECT_TRUE(m.Command2->isEnabled());
    EXPECT_EQ(m.lblYoubi->caption(), QStringLiteral("月木データ"));
    EXPECT_EQ(m.lblSosu->caption(), QStringLiteral("なし"));
}

TEST(KosuNext, CommitStoresTheWeekdaySetAndTheDrawCountTheScreenShows)
{
    struct Case { const char* set; int youbi; const char* count; long datasu; };
    // The draw count is read from the digits behind the colon in the label, and a label without
    // digits gives 0. The weekday code comes from the text of the set, and a text outside the
    // three known ones keeps the stored 2.
    const Case cases[] = {
        {"月木データ", 0, "データ数：300", 300},
        {"月データ", 1, "データ数：150", 150},
        {"木データ", 2, "データ数：7", 7},
        {"総データ", 2, "データ数：", 0},   // another text leaves the stored set alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        KosuEnv env;
        AppState& st = env.app.st;
        st.bytYoubi = 2;
        frmKosu& k = env.open();
        k.Check5->setValue(0);
        // The labels are changed after opening, so the expected values can only come from what the
        // screen shows at the moment of the commit.
        k.Label31->setCaption(QString::fromUtf8(c.set));
        k.Label30->setCaption(QString::fromUtf8(c.count));
        clickOn(k.Command1);
        ASSERT_TRUE(env.fx.msg.texts().isEmpty()) << env.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(st.bytYoubi, c.youbi);
        EXPECT_EQ(st.lngKosuDatasu, c.datasu);
        EXPECT_EQ(env.main->lblYoubi->caption(), QString::fromUtf8(c.set));
    }
}

TEST(KosuNext, CommitTicksTheSumRowWithTheSumInForce)
{
    KosuEnv env;
    AppState& st = env.app.st;
    st.bytNoSosu = 0;
    st.bytSosuKakuritu = 0;
    st.intSosu = 140;
    // A different sum from an earlier commit makes the direction of the copy visible: the saved
    // value must become 140, and the current one must not be set back to 120.
    st.intSosuHozon = 120; // an earlier commit's sum
    frmMain& m = *env.main;
    m.Check1->setValue(0);
    frmKosu& k = env.open();
    k.Check5->setValue(0);
    k.Command1->click();
    ASSERT_TRUE(env.fx.msg.texts().isEmpty()) << env.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(st.intSosu, 140);
    EXPECT_EQ(st.intSosuHozon, 140);
    EXPECT_EQ(m.lblSosu->caption(), QStringLiteral("140"));
}

} // namespace

namespace {

// ---- refill for the main window's back command -------------------------------------------

TEST(KosuRefill, PutsBackTheConditionsInForce)
{
    KosuEnv env;
    AppState& st = env.app.st;
    st.bytNoSosu = 0;
    st.bytSosuKakuritu = 0;
    st.intSosu = 120;
    frmKosu& k = env.open();
    // The state is changed behind the open window, so the controls are out of date until the
    // refill. Several values are out of range on purpose, to show that the refill repairs them as
    // the opening does: 85 becomes 38, and a percentage of 0 becomes 50.
    st.bytKnkkGkMode = 9;
    st.bytKnkkGkModeKosu = 9;
    st.strKnkkGkFks = QStringLiteral("08,15"); // stored padded to its width
    st.bytKnkkMax = 85;
    st.bytKnkkMini = 0;
    st.bytRinsetuPer = 0;
    // The excluded list is filled in while its switch is off. Writing text into that box normally
    // turns the switch on, so the refill has to leave it off afterwards.
    st.bytJgiOn = 0;
    st.strJgi = QStringLiteral("03,04");
    st.bytKiguMode = 20;
    k.Option3[9]->setValue(true);

    k.refillFromState();

    EXPECT_EQ(k.Text2->text(), QStringLiteral("08,15"));
    EXPECT_TRUE(k.Option4[9]->value());
    EXPECT_EQ(st.bytKnkkMax, 38);
    EXPECT_EQ(st.bytKnkkMini, 1);
    EXPECT_EQ(st.bytRinsetuPer, 50);
    EXPECT_EQ(k.Text1->text(), QStringLiteral("03,04"));
    EXPECT_EQ(k.Check4->value(), 0);
    EXPECT_EQ(st.bytJgiOn, 0);
    // The even target rules out the same ratios the opening ruled out, no more.
    for (int i : {2, 4, 6, 18, 20, 23})
        EXPECT_FALSE(k.Option3[i]->isEnabled()) << i;
    for (int i : {1, 3, 5, 7, 21, 28})
        EXPECT_TRUE(k.Option3[i]->isEnabled()) << i;
    // A ratio code above 16 leaves the chosen item as it was.
    EXPECT_TRUE(k.Option3[9]->value());
}

TEST(KosuRefill, WithoutAnExactTargetNoRatioIsDisabled)
{
    KosuEnv env;
    AppState& st = env.app.st;
    st.bytNoSosu = 0;
    st.bytSosuKakuritu = 1;
    st.bytSosuMode = 2;
    // Zero counts as even, so applying the parity rule to this leftover would disable items such
    // as 2 and 4. The rule must look at whether there is an exact target before it looks at the
    // number.
    st.intSosu = 0; // left by an earlier run without a target
    frmKosu& k = env.open();
    k.refillFromState();
    for (int i = 0; i <= 30; ++i)
        EXPECT_TRUE(k.Option3[i]->isEnabled()) << i;
}

} // namespace

namespace {

TEST(KosuBack, GoesBackToTheDataScreenWhenTheSumIsIgnored)
{
    KosuEnv env;
    Form dataScreen{QStringLiteral("frmData")};
    // The form is registered by address and lives on this test's stack. It is destroyed before
    // env, so it has to be taken out of the window list at the end, or the list would be left with
    // a dangling pointer.
    env.app.windows.addExisting(QStringLiteral("frmData"), &dataScreen);
    AppState& st = env.app.st;
    frmKosu& k = env.open();
    k.Check4->setValue(1);
    // The condition is switched on with nothing typed. Going back is expected to store it as off,
    // since an empty list excludes nothing.
    k.Text1->setText(QString());
    frmMain& m = *env.main;
    // The lists and the label get contents first, so that the checks below show them being cleared
    // and not merely empty from the start.
    m.lstTempTemp = {QStringLiteral("01")};
    m.lst1Temp = {QStringLiteral("02")};
    m.Label1->setCaption(QStringLiteral("07"));
    k.Command3->click();
    EXPECT_FALSE(k.isLoaded());
    EXPECT_TRUE(dataScreen.isLoaded());
    EXPECT_EQ(st.bytKosuGamen, 0);
    EXPECT_EQ(st.bytWizStep, 3);
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_EQ(st.bytJgiOn, 0);
    EXPECT_TRUE(m.lstTempTemp.isEmpty());
    EXPECT_TRUE(m.List1.isEmpty());
    EXPECT_TRUE(m.lst1Temp.isEmpty());
    EXPECT_EQ(m.Label1->caption(), QStringLiteral("?"));
    EXPECT_FALSE(m.Command2->isEnabled());
    dataScreen.unload();
    env.app.windows.remove(QStringLiteral("frmData"));
}

} // namespace

namespace {

// ---- the commit's condition panel, set through the screen -------------------------------

void clickTab(frmKosu& k, int i)
{
    // The assertions in this helper end the helper alone, not the test that called it. Callers
    // therefore wrap it in ASSERT_NO_FATAL_FAILURE, or they would go on clicking on the wrong
    // page.
    QTabBar* bar = k.SSTab1->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    clickOn(bar, bar->tabRect(i).center());
    ASSERT_EQ(k.SSTab1->tab(), i);
}

void clickArrow(UpDown* u, bool up, int times = 1)
{
    // The upper half of the control steps up and the lower half steps down, so the click lands at
    // a quarter or three quarters of the height. For a height of 40 that is 10 or 30, well away
    // from the dividing line.
    const QRect r = u->rect();
    for (int i = 0; i < times; ++i)
        clickOn(u, QPoint(r.center().x(), up ? r.height() / 4 : r.height() * 3 / 4));
}

// A caption such as 05 gives 5, and one that is not a number gives 0, so a result of 0 can also
// mean unexpected text.
int number(Label* l) { return l->caption().toInt(); }

TEST(KosuNext, ConditionsSetOnTheScreenReachThePanelAsTheCaptionRulesWorkThemOut)
{
    KosuEnv env;
    AppState& st = env.app.st;
    frmKosu& k = env.open();
    frmMain& m = *env.main;

    // The rough check is for another test: the user switches it off on page 5.
    ASSERT_NO_FATAL_FAILURE(clickTab(k, 4));
    if (k.Check5->value() == 1)
        clickOn(k.Check5);
    ASSERT_EQ(k.Check5->value(), 0);

    // Page 2: the interval sum in a range, its bounds and its probability by the arrows.
    ASSERT_NO_FATAL_FAILURE(clickTab(k, 1));
    clickOn(k.Option4[2]);
    ASSERT_TRUE(k.Option4[2]->value());
    // The expected values are worked out from the captions before any click, with as many steps
    // added as there will be clicks. The test then does not depend on which defaults the screen
    // opens with.
    const int low = number(k.Label17) + 3, high = number(k.Label19) + 10, gkPer = number(k.lblKnkkG) + 1;
    clickArrow(k.UpDown14, true, 3);
    clickArrow(k.UpDown15, true, 10);
    clickArrow(k.UpDown7, true);
    // Checking here separates a click that missed, or an arrow that had reached its limit, from a
    // wrong caption on the panel later.
    ASSERT_EQ(number(k.Label17), low);
    ASSERT_EQ(number(k.Label19), high);
    ASSERT_EQ(number(k.lblKnkkG), gkPer);

    // Page 4: three odd numbers, and the smallest gap ticked with its bound raised.
    ASSERT_NO_FATAL_FAILURE(clickTab(k, 3));
    clickOn(k.Option3[4]);
    ASSERT_EQ(st.bytKiguMode, 4);
    const int kiguPer = number(k.lbl1Kg) - 1;
    clickArrow(k.UpDown22, false);
    // The click toggles the box, so it is made only when the box is clear.
    if (k.Check1->value() == 0)
        clickOn(k.Check1);
    ASSERT_EQ(k.Check1->value(), 1);
    const int gap = number(k.Label33) + 1, gapPer = number(k.lblSdss) + 2;
    clickArrow(k.UpDown18, true);
    clickArrow(k.UpDown23, true, 2);

    // Page 1: two fixed numbers, the second raised above the first.
    ASSERT_NO_FATAL_FAILURE(clickTab(k, 0));
    clickOn(k.Option1[1]);
    clickOn(k.Option2[1]);
    ASSERT_TRUE(k.Option2[1]->value());
    if (number(k.lblI[1]) == 1 || number(k.lblI[2]) == 1) {
        // Both bounds apart from 1 so that the order below is the user's, not the start's.
        clickArrow(k.Upd[1], true, 2);
        clickArrow(k.Upd[2], true, 2);
    }
    // One step down and one step up move the two numbers apart: starting at 5 and 5 they end at 4
    // and 6. A start with the first two above the second would make them equal, which the
    // assertion below catches.
    clickArrow(k.Upd[1], false);
    clickArrow(k.Upd[2], true);
    const int a = number(k.lblI[1]), b = number(k.lblI[2]);
    ASSERT_NE(a, b);
    const int fixedPer = number(k.lbl1Kobetu);

    clickOn(k.Command1);

    ASSERT_TRUE(env.fx.msg.texts().isEmpty()) << env.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(st.bytWizStep, 5);

    // What the user set, read as a user reads the panel.
    EXPECT_EQ(m.lblKankakugoukei->caption(), QStringLiteral("範囲指定 %1 ～ %2").arg(low).arg(high));
    EXPECT_EQ(m.Label12->caption(), QStringLiteral("出目の間隔合計(%1％の確率)").arg(gkPer));
    EXPECT_EQ(m.chkKankaku->value(), 1);
    EXPECT_EQ(m.lblKigu->caption(), QStringLiteral("奇数3、偶数3(%1％の確率)").arg(kiguPer));
    EXPECT_EQ(m.lblSaisyo->caption(), QStringLiteral("%1％の確率で%2を設定").arg(gapPer).arg(gap));
    // The panel lists the fixed numbers in ascending order with two digits, whichever arrow held
    // the larger one, so 7 is expected as 07.
    const QString lo = QStringLiteral("%1").arg(std::min(a, b), 2, 10, QLatin1Char('0'));
    const QString hi = QStringLiteral("%1").arg(std::max(a, b), 2, 10, QLatin1Char('0'));
    EXPECT_EQ(m.lblKobetu->caption(), QStringLiteral("%1％確率で%2,%3").arg(fixedPer).arg(lo, hi));
    EXPECT_EQ(m.Label1->caption(), lo);
    EXPECT_EQ(m.Label2->caption(), hi);

    // Every row as the caption rules work it out from the screen as the user left it.
    const ConditionCaptions c = conditionCaptions(k.snapshotForValidation(), st);
    struct Shown { const char* name; QString got, want; };
    const Shown shown[] = {
        {"lblDatasu", m.lblDatasu->caption(), c.datasu},
        {"lblDatasu tip", m.lblDatasu->toolTipText(), c.datasuTip},
        {"lblSosu", m.lblSosu->caption(), c.sum.caption},
        {"lblYoubi", m.lblYoubi->caption(), c.weekday},
        {"lblKigu", m.lblKigu->caption(), c.kigu.caption},
        {"lblKobetu", m.lblKobetu->caption(), c.kobetu.caption},
        {"lblKankakugoukei", m.lblKankakugoukei->caption(), c.knkkGk.caption},
        {"Label12", m.Label12->caption(), c.knkkGk.title},
        {"Label26", m.Label26->caption(), c.knkkSs.caption},
        {"Label25", m.Label25->caption(), c.knkkSs.title},
        {"lblSaisyo", m.lblSaisyo->caption(), c.miniGap.caption},
        {"lblSaidai", m.lblSaidai->caption(), c.maxGap.caption},
        {"Label29", m.Label29->caption(), c.miniDeme.caption},
        {"Label30", m.Label30->caption(), c.maxDeme.caption},
        {"Label36", m.Label36->caption(), c.bnsn.caption},
        {"Label36 tip", m.Label36->toolTipText(), c.bnsn.tip},
        {"lblDensyou", m.lblDensyou->caption(), c.densyo.caption},
        {"lblRinsetu", m.lblRinsetu->caption(), c.rinsetu.caption},
        {"lblJgi", m.lblJgi->caption(), c.jgi.caption},
        {"Label8", m.Label8->caption(), c.jgi.title},
        {"lblSame", m.lblSame->caption(), c.kakodeme.caption},
        {"lblFav", m.lblFav->caption(), c.fav.caption},
        {"lblRansu", m.lblRansu->caption(), c.ransuCaption},
        {"lblSeven", m.lblSeven->caption(), c.kmr.caption},
        {"lblAveUd", m.lblAveUd->caption(), c.aveUd.caption},
        {"Label23", m.Label23->caption(), c.aveUd.title},
        {"Check4 tip", m.Check4->toolTipText(), c.demeJouken.tip},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(s.got, s.want) << s.name;
    EXPECT_EQ(c.fixedShown, (QStringList{lo, hi}));
    // Positions go through whole pixels, so they come back within one pixel.
    EXPECT_NEAR(m.chkKankaku->left(), c.knkkGk.left, 15);
    EXPECT_NEAR(m.chkKnkkSyosai->left(), c.knkkSs.left, 15);
    EXPECT_NEAR(m.chkJogai->left(), c.jgi.left, 15);
    // A row that is not in force must leave its box disabled. The braced list compiles only while
    // all pairs have one type, so a row with a different structure needs a check of its own.
    for (const auto& [box, row] : {std::pair{m.chkKankaku, c.knkkGk}, std::pair{m.chkKankakuSyo, c.miniGap},
                                   std::pair{m.chkKigu, c.kigu}, std::pair{m.chkSkobetu, c.kobetu},
                                   std::pair{m.chkKankakuDai, c.maxGap}, std::pair{m.chkJogai, c.jgi}})
        EXPECT_EQ(box->isEnabled(), row.on) << box->objectName().toStdString();
    EXPECT_EQ(st.strKnkkGkCaption, c.knkkGk.caption);
}

} // namespace

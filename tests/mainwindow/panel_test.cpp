// The condition panel, driven as the count screen's commit drives it: the shared
// state is set directly, then the boxes are ticked and unticked.

#include "core/app.h"
#include "mainwindow/frmmain.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// Colour expected on a row's indicator and box while the row is on; kOff is its counterpart.
constexpr Color kOn = 0xC0FFFF;

// Positions read back in whole pixels of 15 twips.
int snap(int twips)
{
    // The round trip drops what does not fill a whole pixel: 470 twips become 31 pixels and come
    // back as 465, while 420 is exactly 28 pixels and stays as it is. Expected positions must pass
    // through here before they are compared.
    return pxToTwips(twipsToPx(twips));
}
constexpr Color kOff = 0xFFFFFF;

// A stand-in for the count screen with the two labels the panel reads.
class FakeKosu : public Form {
public:
    // The tests never hand this form to the main window, so the form name and the labels' object
    // names must match what the panel looks for. Tests that need neither label leave the form out.
    FakeKosu() : Form(QStringLiteral("frmKosu"))
    {
        Label16 = new Label(this);
        Label16->setObjectName(QStringLiteral("Label16"));
        lbl1Jgi = new Label(this);
        lbl1Jgi->setObjectName(QStringLiteral("lbl1Jgi"));
    }
    Label* Label16;
    Label* lbl1Jgi;
};

class PanelTest : public ::testing::Test {
protected:
    // The services are put into app before frmMain is built on it. The members are declared in the
    // same order, so the window is destroyed before the state and services it refers to. A fresh
    // fixture for each test keeps settings from leaking between tests.
    void SetUp() override
    {
        app.svc = fx.services();
        main = std::make_unique<frmMain>(app);
        // Design state only: the panel does not need the start-up.
        main->endApplication = [] {};
    }
    FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    AppState& st() { return app.st; }
};

// These rows keep two copies of their mode. Unticking zeroes the active one and leaves the stored
// one alone, so ticking again can bring the condition back.
TEST_F(PanelTest, ModeRowsRestoreFromTheirStoredCopies)
{
    // The pointers lead straight into the fixture's state and controls, so one loop can drive all
    // the rows; storeCaption sets the text that the row has to show once ticked.
    struct Row {
        const char* name;
        CheckBox* box;
        Shape* indicator;
        Label* value;
        uint8_t* active;
        uint8_t* stored;
        std::function<void()> storeCaption;
        QString onText;
        QString offText;
    };
    AppState& s = st();
    frmMain& m = *main;
    // The onText column records how each stored caption is trimmed. The 奇数 text has 15 characters,
    // so its limit of 21 leaves it whole; the carry-over text is cut to 16 and ends in the middle
    // of the bracket; the 範囲指定 text loses its three trailing blanks.
    const Row rows[] = {
        {"kigu", m.chkKigu, m.Shape16, m.lblKigu, &s.bytKiguMode, &s.bytKiguModeHozon,
         [&s] { s.strKiguCaption = QStringLiteral("奇数3、偶数3(85％の確率)"); },
         QStringLiteral("奇数3、偶数3(85％の確率)").left(21), QStringLiteral("奇と偶を決めない")},
        {"rinsetu", m.chkRinsetu, m.Shape25, m.lblRinsetu, &s.bytRinsetuMode, &s.bytRinsetuModeHozon,
         [&s] { s.strRinsetuCaption = QStringLiteral("隣接1組"); }, QStringLiteral("隣接1組"),
         QStringLiteral("隣接するかどうか決めない")},
        // A carry-over text longer than 16 characters comes back cut.
        {"densyo", m.chkDensyo, m.Shape21, m.lblDensyou, &s.bytDensyoMode, &s.bytDensyoModeHozon,
         [&s] { s.strDensyoCaption = QStringLiteral("前回から1個伝承する(80％の確率で設定)"); },
         QStringLiteral("前回から1個伝承する(80％の確率で設定)").left(16),
         QStringLiteral("伝承するかどうか決めない")},
        {"ave", m.chkAve, m.Shape22, m.lblAveUd, &s.bytAveUdMode, &s.bytAveUdModeHozon,
         [&s] { s.strAveUdCaption = QStringLiteral("U3D3"); }, QStringLiteral("U3D3"),
         QStringLiteral("平均上下で決めない")},
        {"kankaku", m.chkKankaku, m.Shape19, m.lblKankakugoukei, &s.bytKnkkGkMode,
         &s.bytKnkkGkModeHozon, [&s] { s.strKnkkGkCaption = QStringLiteral("範囲指定 20 ～ 30   "); },
         QStringLiteral("範囲指定 20 ～ 30"), QStringLiteral("数値は決めておかない")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        *r.stored = 3;
        *r.active = 3;
        r.storeCaption();
        // Ticking first makes the following untick a real change of value, so the off state
        // checked below comes from the panel's reaction and not from the initial display.
        r.box->setValue(1);
        r.box->setValue(0);
        EXPECT_EQ(*r.active, 0);
        EXPECT_EQ(r.value->caption(), r.offText);
        EXPECT_EQ(r.indicator->backColor(), kOff);
        EXPECT_EQ(r.box->backColor(), kOff);
        *r.stored = 4;
        r.box->setValue(1);
        // The stored copy was changed to 4 while the box was off, so reading 4 here proves that
        // the mode comes from the stored copy and not from the 3 that was active before.
        EXPECT_EQ(*r.active, 4);
        EXPECT_EQ(r.value->caption(), r.onText);
        EXPECT_EQ(r.indicator->backColor(), kOn);
        EXPECT_EQ(r.box->backColor(), kOn);
        // The greyed state counts as unticked.
        r.box->setValue(2);
        EXPECT_EQ(*r.active, 0);
        EXPECT_EQ(r.value->caption(), r.offText);
    }
}

// Unlike the mode rows, these have no stored copy: the box itself writes 1 or 0 to the switch, and
// the caption text stays in the state for the next tick.
TEST_F(PanelTest, OnOffRowsSwitchTheirConditionAndShowTheStoredText)
{
    struct Row {
        const char* name;
        CheckBox* box;
        Label* value;
        uint8_t* active;
        QString onText;
        QString offText;
    };
    AppState& s = st();
    frmMain& m = *main;
    // The captions are set before any box is ticked, because a row takes its text from the state
    // at that moment.
    s.strKakodemeCaption = QStringLiteral("有効");
    s.strKnkkMiniCaption = QStringLiteral("2以上");
    s.strKnkkMaxCaption = QStringLiteral("15以下");
    s.strRandKotobaCaption = QStringLiteral("ほし");
    s.strKmrCaption = QStringLiteral("10個から選ぶ");
    s.strKmrTip = QStringLiteral("01,02,03");
    s.strJgiCaption = QStringLiteral("04,05  ");
    const Row rows[] = {
        {"kakodeme", m.chkKakodeme, m.lblSame, &s.bytKakodemeOn, QStringLiteral("有効"), QStringLiteral("無効")},
        {"mini", m.chkKankakuSyo, m.lblSaisyo, &s.bytKnkkMiniOn, QStringLiteral("2以上"), QStringLiteral("チェックなし")},
        {"max", m.chkKankakuDai, m.lblSaidai, &s.bytKnkkMaxOn, QStringLiteral("15以下"), QStringLiteral("チェックなし")},
        {"kotoba", m.chkRandKotoba, m.lblFav, &s.bytRandKotoba, QStringLiteral("ほし"), QStringLiteral("チェックなし")},
        {"kmr", m.chkKmr, m.lblSeven, &s.bytKmrOn, QStringLiteral("10個から選ぶ"), QStringLiteral("チェックなし")},
        // A free-length text is shown as stored.
        {"jogai", m.chkJogai, m.lblJgi, &s.bytJgiOn, QStringLiteral("04,05  "), QStringLiteral("チェックなし")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.box->setValue(1);
        EXPECT_EQ(*r.active, 1);
        EXPECT_EQ(r.value->caption(), r.onText);
        r.box->setValue(0);
        EXPECT_EQ(*r.active, 0);
        EXPECT_EQ(r.value->caption(), r.offText);
    }
    m.chkKmr->setValue(1);
    EXPECT_EQ(m.lblSeven->toolTipText(), QStringLiteral("01,02,03"));
    // The list of chosen numbers is attached to the row's title as well as its value, so it can be
    // read from either; unticking has to remove it again.
    EXPECT_EQ(m.Label13->toolTipText(), QStringLiteral("01,02,03"));
    m.chkKmr->setValue(0);
    EXPECT_TRUE(m.chkKmr->toolTipText().isEmpty());
}

TEST_F(PanelTest, SumBoxRestoresTheSumAndItsProbabilitySwitch)
{
    AppState& s = st();
    frmMain& m = *main;
    FakeKosu kosu;
    // The panel takes the tooltip from this label and drops everything up to the full-width colon,
    // which leaves 100～150.
    kosu.Label16->setCaption(QStringLiteral("総数：100～150"));

    // Stored sum 0 leaves the active sum alone.
    s.intSosu = 133;
    s.intSosuHozon = 0;
    m.Check1->setValue(1);
    // This switch is inverted: 0 means that a sum is in force and 1 that there is none.
    EXPECT_EQ(s.bytNoSosu, 0);
    // A stored 0 means there is nothing to restore. Copying it would replace the working sum of
    // 133.
    EXPECT_EQ(s.intSosu, 133);
    EXPECT_EQ(m.lblSosu->caption(), QStringLiteral("133"));
    EXPECT_EQ(m.Shape9->backColor(), kOn);

    m.Check1->setValue(0);
    EXPECT_EQ(s.bytNoSosu, 1);
    // Unticking also clears the active probability switch, which is why it needs a stored copy of
    // its own.
    EXPECT_EQ(s.bytSosuKakuritu, 0);
    EXPECT_EQ(m.lblSosu->caption(), QStringLiteral("なし"));

    // Ticking again takes the probability switch from its stored copy.
    s.bytSosuKakuritu = 0;
    s.bytSosuKakurituHozon = 1;
    s.intSosuHozon = 140;
    m.Check1->setValue(1);
    EXPECT_EQ(s.bytSosuKakuritu, 1);
    EXPECT_EQ(s.intSosu, 140);
    // With the probability switch on, the row shows this text in place of the sum, although
    // intSosu has been restored to 140.
    EXPECT_EQ(m.lblSosu->caption(), QStringLiteral("確率で設定"));
    EXPECT_EQ(m.lblSosu->toolTipText(), QStringLiteral("100～150"));
    EXPECT_EQ(m.Check1->toolTipText(), QStringLiteral("100～150"));
    m.Check1->setValue(0);
    EXPECT_TRUE(m.Label7->toolTipText().isEmpty());
}

TEST_F(PanelTest, TitlesGrowWithTheProbabilityAndMoveTheirBox)
{
    AppState& s = st();
    frmMain& m = *main;
    FakeKosu kosu;

    struct AveCase { int per; int left; };
    // The longer the percentage, the further left the box has to move to make room for the title:
    // one digit gives 470, two give 420 and three give 380. The order 5, 100, 50 makes the box
    // move both ways.
    for (const AveCase& c : {AveCase{5, 470}, AveCase{100, 380}, AveCase{50, 420}}) {
        s.bytAveUdPer = uint8_t(c.per);
        // The title is built when the box is ticked, so the percentage has to be in the state
        // beforehand.
        m.chkAve->setValue(1);
        EXPECT_EQ(m.chkAve->left(), snap(c.left));
        EXPECT_EQ(m.Label23->caption(), QString::number(c.per) + QStringLiteral("％確率(平均上下)"));
        m.chkAve->setValue(0);
        // Unticking restores the short title and the home position, so each case starts from the
        // same place.
        EXPECT_EQ(m.chkAve->left(), snap(840));
        EXPECT_EQ(m.Label23->caption(), QStringLiteral("平均上下"));
    }
    for (const AveCase& c : {AveCase{9, 3310}, AveCase{100, 3240}, AveCase{10, 3290}}) {
        s.bytKnkkGkPer = uint8_t(c.per);
        m.chkKankaku->setValue(1);
        EXPECT_EQ(m.chkKankaku->left(), snap(c.left));
        EXPECT_EQ(m.Label12->caption(), QStringLiteral("出目の間隔合計(%1％の確率)").arg(c.per));
        m.chkKankaku->setValue(0);
        EXPECT_EQ(m.chkKankaku->left(), snap(3760));
    }
    struct JgiCase { const char* text; int left; };
    // Here the length of the text decides, not its value: "07" is placed like "50" at 3350, while
    // "7" goes to 3390.
    for (const JgiCase& c : {JgiCase{"7", 3390}, JgiCase{"100", 3320}, JgiCase{"50", 3350}, JgiCase{"07", 3350}}) {
        // This percentage comes from the count screen's label and not from the shared state.
        kosu.lbl1Jgi->setCaption(QString::fromLatin1(c.text));
        m.chkJogai->setValue(1);
        EXPECT_EQ(m.chkJogai->left(), snap(c.left)) << c.text;
        EXPECT_EQ(m.Label8->caption(), QStringLiteral("除外する出目(") + QString::fromLatin1(c.text) +
                                           QStringLiteral("％の確率)"));
        m.chkJogai->setValue(0);
        EXPECT_EQ(m.chkJogai->left(), snap(3840));
        EXPECT_EQ(m.Label8->caption(), QStringLiteral("除外する出目"));
    }
}

TEST_F(PanelTest, IntervalDetailsRowShowsTheBoundsOrOff)
{
    AppState& s = st();
    frmMain& m = *main;
    m.chkKnkkSyosai->setValue(1);
    // A ticked box alone is not enough: with none of the intervals switched on, the row still
    // reads as off, keeps the off colour and leaves the box at 1090.
    EXPECT_EQ(m.Label26->caption(), QStringLiteral("チェックなし"));
    EXPECT_EQ(m.Shape29->fillColor(), kOff);
    EXPECT_EQ(m.chkKnkkSyosai->left(), snap(1090));
    m.chkKnkkSyosai->setValue(0);

    s.bytKnkkSsOn1 = 1; s.bytKnkkSsMini1 = 1; s.bytKnkkSsMax1 = 10;
    s.bytKnkkSsOn3 = 1; s.bytKnkkSsMini3 = 2; s.bytKnkkSsMax3 = 5;
    s.bytKnkkSsPer = 85;
    m.chkKnkkSyosai->setValue(1);
    // Each interval that is on adds its number, its bounds and a blank, and those that are off are
    // left out. The text therefore ends in a blank here, but not below, where interval 5 closes
    // the list.
    EXPECT_EQ(m.Label26->caption(), QStringLiteral("1：1～10 3：2～5 "));
    EXPECT_EQ(m.Label25->caption(), QStringLiteral("出目の間隔の詳細設定を85％の確率設定"));
    EXPECT_EQ(m.chkKnkkSyosai->left(), snap(400));
    EXPECT_EQ(m.Shape29->fillColor(), kOn);
    m.chkKnkkSyosai->setValue(0);

    s.bytKnkkSsOn5 = 1; s.bytKnkkSsMini5 = 3; s.bytKnkkSsMax5 = 9;
    s.bytKnkkSsPer = 100;
    m.chkKnkkSyosai->setValue(1);
    EXPECT_EQ(m.Label26->caption(), QStringLiteral("1：1～10 3：2～5 5：3～9"));
    // A third digit in the percentage moves the box from 400 to 360.
    EXPECT_EQ(m.chkKnkkSyosai->left(), snap(360));
    // The box changes the display only: the condition stays in force.
    m.chkKnkkSyosai->setValue(0);
    EXPECT_EQ(s.bytKnkkSsOn1, 1);
    EXPECT_EQ(m.Label26->caption(), QStringLiteral("チェックなし"));
}

TEST_F(PanelTest, FixedNumbersShowOnTheResultBalls)
{
    AppState& s = st();
    frmMain& m = *main;
    // A count of 2 goes with three numbers here: entries 3, 4 and 5 of the array are shown, on the
    // first three balls.
    s.bytKobetuCnt = 2;
    s.bytKobetu[3] = 4; s.bytKobetu[4] = 12; s.bytKobetu[5] = 30;
    s.bytKobetuPer = 85;
    s.strKobetuCaption = QStringLiteral("3つ決定");
    m.chkSkobetu->setValue(1);
    EXPECT_EQ(s.bytKobetuOn, 1);
    Label* nums[6] = {m.Label1, m.Label2, m.Label3, m.Label4, m.Label5, m.Label6};
    // Numbers are padded to two digits, so 4 becomes "04", and balls without a fixed number keep
    // the question mark.
    const char* want[6] = {"04", "12", "30", "?", "?", "?"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(nums[i]->caption(), QString::fromLatin1(want[i]));
        EXPECT_EQ(m.Shape10[i]->fillColor(), i < 3 ? 0x0000FFu : kOff);
    }
    // The row's text is put together from the percentage and the numbers; strKobetuCaption does
    // not appear in it.
    EXPECT_EQ(m.lblKobetu->caption(), QStringLiteral("85％確率で04,12,30"));

    // Unticking clears the result display, also a prediction shown there.
    m.Label5->setCaption(QStringLiteral("41"));
    // Label5 holds no fixed number, so finding "?" there afterwards shows that all six balls are
    // reset and not just the three that were filled.
    m.chkSkobetu->setValue(0);
    EXPECT_EQ(s.bytKobetuOn, 0);
    EXPECT_EQ(m.lblKobetu->caption(), QStringLiteral("数値は決めておかない"));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(nums[i]->caption(), QStringLiteral("?"));
        EXPECT_EQ(m.Shape10[i]->fillColor(), kOff);
    }
}

TEST_F(PanelTest, DisplayOnlyRowsAndThePositionCondition)
{
    AppState& s = st();
    frmMain& m = *main;
    s.strMiniDemeCaption = QStringLiteral("5以下");
    s.strMaxDemeCaption = QStringLiteral("38以上");
    s.strBnsnCaption = QStringLiteral("分散A");
    s.strBnsnTip = QStringLiteral("tip");
    s.bytBnsnMode = 2;
    m.chkSaisyoDeme->setValue(1);
    m.chkSaidaiDeme->setValue(1);
    m.chkDemeBnsn->setValue(1);
    EXPECT_EQ(m.Label29->caption(), QStringLiteral("5以下"));
    EXPECT_EQ(m.Label30->caption(), QStringLiteral("38以上"));
    EXPECT_EQ(m.Label36->caption(), QStringLiteral("分散A"));
    EXPECT_EQ(m.Label36->toolTipText(), QStringLiteral("tip"));
    EXPECT_EQ(m.Shape11->fillColor(), kOn);
    m.chkDemeBnsn->setValue(0);
    m.chkSaisyoDeme->setValue(0);
    EXPECT_EQ(m.Label36->caption(), QStringLiteral("設定なし"));
    EXPECT_TRUE(m.Label36->toolTipText().isEmpty());
    EXPECT_EQ(m.Label29->caption(), QStringLiteral("設定なし"));
    // Unticking blanked the label and its tooltip, but the mode itself must survive: this row only
    // hides the condition.
    EXPECT_EQ(s.bytBnsnMode, 2);

    // Check4 differs from the rows above, as it does switch its condition: ticking copies the
    // stored flag to the active one, and unticking sets the active one to 0.
    s.bytDemeJoukenOnHozon = 1;
    s.strDemeJoukenTip = QStringLiteral("2奇5偶 を少なくとも1個 50％で設定");
    m.Check4->setValue(1);
    EXPECT_EQ(s.bytDemeJoukenOn, 1);
    EXPECT_EQ(m.Check4->toolTipText(), s.strDemeJoukenTip);
    EXPECT_EQ(m.Shape35->fillColor(), kOn);
    m.Check4->setValue(0);
    EXPECT_EQ(s.bytDemeJoukenOn, 0);
    EXPECT_TRUE(m.Check4->toolTipText().isEmpty());
    EXPECT_EQ(m.Shape35->fillColor(), kOff);
}

// The order is by characters, not by value: "1" and "100" come before "12", and "40" is last. It
// matches numeric order only when all entries have the same number of digits. Duplicates are kept,
// so "03" appears twice.
TEST(HiddenLists, SortedAddKeepsAscendingTextOrder)
{
    QStringList l;
    for (const char* t : {"12", "03", "40", "03", "1", "100"})
        addSorted(l, QString::fromLatin1(t));
    EXPECT_EQ(l, (QStringList{QStringLiteral("03"), QStringLiteral("03"), QStringLiteral("1"),
                              QStringLiteral("100"), QStringLiteral("12"), QStringLiteral("40")}));
}

} // namespace

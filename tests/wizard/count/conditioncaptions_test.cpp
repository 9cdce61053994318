// The condition panel's texts as the count screen's commit works them out: each row
// over each of its modes, the texts written out as the panel must read them.

#include "wizard/count/conditioncaptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace hk;

namespace {

using Setup = std::function<void(CountSnapshot&, AppState&)>;
using Pick = std::function<CaptionRow(const ConditionCaptions&)>;

// The defaults are part of the check: the table loop compares all five fields, so a row written as
// {false, "なし"} also demands an empty tip, an empty title and a left of -1. The fields are filled
// by position, so a case that wants a title has to write out the empty tip before it.
struct Expected {
    bool on;
    const char* caption;
    const char* tip = "";
    const char* title = "";
    // -1 is what a row without a position of its own gives. The positions that the table does
    // expect run from 360 to 3840, so the two cannot be confused.
    int left = -1;
};

// One line of the table. set writes one mode on top of the defaults of captionsOf, and row picks
// the single CaptionRow to compare out of the full result, so a change that the same setting
// causes in another row goes unnoticed here.
struct RowCase {
    const char* name;
    Setup set;
    Pick row;
    Expected want;
};

// Every condition off and the screen's labels on their first values.
ConditionCaptions captionsOf(const Setup& set)
{
    // A fresh pair per call: no case inherits a setting from the one before it, and the order of
    // the table does not matter.
    CountSnapshot s;
    AppState st;
    // 1 means that the sum is ignored and its row reads なし, so a case about the sum has to put
    // this back to 0 first.
    st.bytNoSosu = 1;
    st.bytKiguMode = 0;
    // Keeps the fixed-number row on 数値は決めておかない. The fixed-number test overrides it in its own
    // setting.
    s.noFixed = true;
    s.knkkGkMode = 0;
    set(s, st);
    // set has run by now, so whatever a case writes wins over the defaults above.
    return conditionCaptions(s, st);
}

// The pickers hand the row back by value. The table loop depends on that, because the
// ConditionCaptions they read there is a temporary that is gone once the statement ends.
const Pick sum = [](const ConditionCaptions& c) { return c.sum; };
const Pick kigu = [](const ConditionCaptions& c) { return c.kigu; };
const Pick knkkGk = [](const ConditionCaptions& c) { return c.knkkGk; };
const Pick knkkSs = [](const ConditionCaptions& c) { return c.knkkSs; };
const Pick miniGap = [](const ConditionCaptions& c) { return c.miniGap; };
const Pick maxGap = [](const ConditionCaptions& c) { return c.maxGap; };
const Pick miniDeme = [](const ConditionCaptions& c) { return c.miniDeme; };
const Pick maxDeme = [](const ConditionCaptions& c) { return c.maxDeme; };
const Pick bnsn = [](const ConditionCaptions& c) { return c.bnsn; };
const Pick densyo = [](const ConditionCaptions& c) { return c.densyo; };
const Pick rinsetu = [](const ConditionCaptions& c) { return c.rinsetu; };
const Pick jgi = [](const ConditionCaptions& c) { return c.jgi; };
const Pick kakodeme = [](const ConditionCaptions& c) { return c.kakodeme; };
const Pick fav = [](const ConditionCaptions& c) { return c.fav; };
const Pick kmr = [](const ConditionCaptions& c) { return c.kmr; };
const Pick aveUd = [](const ConditionCaptions& c) { return c.aveUd; };
const Pick demeJouken = [](const ConditionCaptions& c) { return c.demeJouken; };

// Fills the operands of all the modes whatever the mode is, with a different number for each, so
// that a caption built from the wrong field shows. Mode 2 has to read 20 ～ 30, mode 5 has to read
// 7 ～ 41 and mode 6 has to read 6 ～ 42.
Setup gk(int mode, int per = 50)
{
    return [mode, per](CountSnapshot& s, AppState& st) {
        s.knkkGkMode = mode;
        // Also stored for mode 0, where the title must stay 出目の間隔合計 without a percentage.
        s.knkkGkPer = per;
        s.gkKotei = 38;
        s.gkMin = 20;
        s.gkMax = 30;
        s.kisuMin = 7;
        s.kisuMax = 41;
        s.gusuMin = 6;
        s.gusuMax = 42;
        // The digit modes and the list come from the state, the other operands from the snapshot.
        // Mode 7 shows this 2, mode 8 the 3 below it, and mode 9 the list text as it stands.
        st.bytKnkkGkIchi = 2;
        st.bytKnkkGkJyu = 3;
        st.strKnkkGkFks = QStringLiteral("08,15,22");
    };
}

// Switches on the intervals named in on, counted from 1 to 5, and leaves the others as the
// snapshot starts them. An empty list therefore gives the チェックなし row, whose title carries no
// percentage even though per is stored.
Setup intervals(std::vector<int> on, int per)
{
    return [on = std::move(on), per](CountSnapshot& s, AppState& st) {
        // No two upper ends are equal, so a range taken from a neighbour shows up: interval 3 has
        // to read 3：2～15. The expected texts keep a blank after intervals 1, 3 and 4 but none
        // after 5, which is why interval 1 alone gives "1：1～10 " and interval 5 alone gives
        // "5：1～9".
        const int lo[5] = {1, 4, 2, 3, 1}, hi[5] = {10, 20, 15, 38, 9};
        for (int k : on) {
            // k counts from 1 and the arrays from 0. A k outside 1 to 5 would read past lo and hi.
            s.ssOn[size_t(k - 1)] = 1;
            s.ssMin[size_t(k - 1)] = uint8_t(lo[k - 1]);
            s.ssMax[size_t(k - 1)] = uint8_t(hi[k - 1]);
        }
        // The ranges are read from the snapshot but the percentage from the state, and this title
        // prints it without a ％ sign: (85の確率).
        st.bytKnkkSsPer = uint8_t(per);
    };
}

// The list text comes from the state while the percentage in the title comes from the snapshot's
// jgiPerShown. A case that set the percentage in the state instead would not test the title.
Setup jgiAt(int per)
{
    return [per](CountSnapshot& s, AppState& st) {
        st.bytJgiOn = 1;
        st.strJgi = QStringLiteral("01,02,40");
        s.jgiPerShown = per;
    };
}

// Puts the same percentage into the state and the snapshot, so the cases built with it do not tell
// which of the two the title reads. A mode of 0 must ignore both and keep the bare title 平均上下.
Setup ave(int mode, int per)
{
    return [mode, per](CountSnapshot& s, AppState& st) {
        st.bytAveUdMode = uint8_t(mode);
        st.bytAveUdPer = uint8_t(per);
        s.avePer = per;
    };
}

// Besides the texts, the table pins how the left position follows the width of the title. For the
// interval sum it is 3760 without a percentage, 3310 with one digit, 3290 with two and 3240 with
// three: the longer the title, the further left it starts. The cases at 9, 10, 99 and 100 % sit on
// both sides of each step, so a limit that is off by one fails.
TEST(ConditionCaptions, EachRowInEachOfItsModes)
{
    // Codes past the last item are not handled alike, and the table keeps the difference: the
    // odd/even ratio falls back to its last item and stays on, while carry-over, adjacency and
    // average up/down turn off.
    const RowCase cases[] = {
        // the target sum
        {"sum ignored", [](CountSnapshot&, AppState& st) { st.bytNoSosu = 1; }, sum, {false, "なし"}},
        {"exact sum",
         [](CountSnapshot&, AppState& st) {
             // Both flags have to be 0 for the row to show the plain number from intSosu.
             st.bytNoSosu = 0;
             st.bytSosuKakuritu = 0;
             st.intSosu = 140;
         },
         sum, {true, "140"}},
        {"sum by probability: the status line after its label",
         [](CountSnapshot& s, AppState& st) {
             st.bytNoSosu = 0;
             st.bytSosuKakuritu = 1;
             st.bytSosuMode = 2;
             // Left filled on purpose: in mode 2 the tip has to come from sumCaption with the
             // label 総数： cut off, which leaves 120～140を80％.
             st.strSosuFksTip = QStringLiteral("not this");
             s.sumCaption = QStringLiteral("総数：120～140を80％");
         },
         sum, {true, "確率で設定", "120～140を80％"}},
        {"several sums: their own tip",
         [](CountSnapshot& s, AppState& st) {
             st.bytNoSosu = 0;
             st.bytSosuKakuritu = 1;
             // Mode 8 reverses the sources of the case above: the tip is now strSosuFksTip, and
             // the 固定複数 in sumCaption must not appear.
             st.bytSosuMode = 8;
             st.strSosuFksTip = QStringLiteral("120(50％) 140(50％)");
             s.sumCaption = QStringLiteral("総数：固定複数");
         },
         sum, {true, "確率で設定", "120(50％) 140(50％)"}},
        // the odd/even ratio
        {"ratio off", [](CountSnapshot&, AppState& st) { st.bytKiguMode = 0; }, kigu, {false, "奇と偶を決めない"}},
        {"ratio 3:3",
         [](CountSnapshot&, AppState& st) {
             // The code picks the item text and the percentage follows in brackets. Code 0 is an
             // item as well, but it is shown as off and without brackets.
             st.bytKiguMode = 4;
             st.bytKiguPer = 85;
         },
         kigu, {true, "奇数3、偶数3(85％の確率)"}},
        {"last ratio item",
         [](CountSnapshot&, AppState& st) {
             // 30 is the last code with an item of its own.
             st.bytKiguMode = 30;
             st.bytKiguPer = 100;
         },
         kigu, {true, "奇2、奇3、奇4、奇5(100％の確率)"}},
        {"a code past the items shows the last",
         [](CountSnapshot&, AppState& st) {
             // Ten past the last item: the text is the same as for 30 and the row stays on, with
             // its own percentage of 5.
             st.bytKiguMode = 40;
             st.bytKiguPer = 5;
         },
         kigu, {true, "奇2、奇3、奇4、奇5(5％の確率)"}},
        // the interval sum
        {"interval sum off", gk(0), knkkGk, {false, "間隔合計を決めない", "", "出目の間隔合計", 3760}},
        {"fixed", gk(1), knkkGk, {true, "固定 38", "", "出目の間隔合計(50％の確率)", 3290}},
        {"range", gk(2), knkkGk, {true, "範囲指定 20 ～ 30", "", "出目の間隔合計(50％の確率)", 3290}},
        {"odd", gk(3), knkkGk, {true, "奇数", "", "出目の間隔合計(50％の確率)", 3290}},
        {"even", gk(4), knkkGk, {true, "偶数", "", "出目の間隔合計(50％の確率)", 3290}},
        {"odd range", gk(5), knkkGk, {true, "奇数で範囲指定 7 ～ 41", "", "出目の間隔合計(50％の確率)", 3290}},
        {"even range", gk(6), knkkGk, {true, "偶数で範囲指定 6 ～ 42", "", "出目の間隔合計(50％の確率)", 3290}},
        {"units digit", gk(7), knkkGk, {true, "一の位の数値　2", "", "出目の間隔合計(50％の確率)", 3290}},
        {"tens digit", gk(8), knkkGk, {true, "十の位の数値　3", "", "出目の間隔合計(50％の確率)", 3290}},
        {"several sums, also when no item is chosen", gk(9), knkkGk,
         {true, "08,15,22", "", "出目の間隔合計(50％の確率)", 3290}},
        {"interval sum at 1 %", gk(3, 1), knkkGk, {true, "奇数", "", "出目の間隔合計(1％の確率)", 3310}},
        {"interval sum at 9 %", gk(3, 9), knkkGk, {true, "奇数", "", "出目の間隔合計(9％の確率)", 3310}},
        {"interval sum at 10 %", gk(3, 10), knkkGk, {true, "奇数", "", "出目の間隔合計(10％の確率)", 3290}},
        {"interval sum at 99 %", gk(3, 99), knkkGk, {true, "奇数", "", "出目の間隔合計(99％の確率)", 3290}},
        {"interval sum at 100 %", gk(3, 100), knkkGk, {true, "奇数", "", "出目の間隔合計(100％の確率)", 3240}},
        // the detailed intervals
        {"no interval detailed", intervals({}, 85), knkkSs,
         {false, "チェックなし", "", "出目の間隔の詳細設定", 1090}},
        {"intervals 1, 3 and 5 at two digits", intervals({1, 3, 5}, 85), knkkSs,
         {true, "1：1～10 3：2～15 5：1～9", "", "出目の間隔の詳細設定(85の確率)", 400}},
        {"interval 1 alone keeps its blank; one digit", intervals({1}, 9), knkkSs,
         {true, "1：1～10 ", "", "出目の間隔の詳細設定(9の確率)", 480}},
        {"interval 4 at 10 %", intervals({4}, 10), knkkSs,
         {true, "4：3～38 ", "", "出目の間隔の詳細設定(10の確率)", 400}},
        {"interval 5 alone has no blank; three digits", intervals({5}, 100), knkkSs,
         {true, "5：1～9", "", "出目の間隔の詳細設定(100の確率)", 360}},
        // the smallest and largest gap
        {"smallest gap off", [](CountSnapshot& s, AppState&) { s.check1 = false; }, miniGap, {false, "チェックなし"}},
        {"smallest gap",
         [](CountSnapshot& s, AppState&) {
             // The tick decides between チェックなし and the sentence. The sentence takes the percentage
             // first and the gap from label33 second, and the two differ here so that a swap would
             // show.
             s.check1 = true;
             s.miniGapPer = 85;
             s.label33 = 2;
         },
         miniGap, {true, "85％の確率で2を設定"}},
        {"largest gap off", [](CountSnapshot& s, AppState&) { s.check2 = false; }, maxGap, {false, "チェックなし"}},
        {"largest gap",
         [](CountSnapshot& s, AppState&) {
             // Same build as the smallest gap, but from its own tick, percentage and label, here
             // with a percentage of three digits.
             s.check2 = true;
             s.maxGapPer = 100;
             s.label34 = 30;
         },
         maxGap, {true, "100％の確率で30を設定"}},
        // the smallest and largest number
        {"smallest number off",
         [](CountSnapshot&, AppState& st) {
             st.bytMiniDemeMode = 0;
             // A list left over from an earlier choice. With the mode at 0 it must not reach the
             // tip, which is expected to be empty.
             st.strMiniDemeFks = QStringLiteral("01,02");
         },
         miniDeme, {false, "設定なし"}},
        {"smallest number in a range",
         [](CountSnapshot&, AppState& st) {
             // Mode 1 names the range in the caption and leaves the tip empty, although a list is
             // stored too.
             st.bytMiniDemeMode = 1;
             st.bytMiniDemeHniMin = 1;
             st.bytMiniDemeHniMax = 19;
             st.bytMiniDemePer = 85;
             st.strMiniDemeFks = QStringLiteral("01,02");
         },
         miniDeme, {true, "1～19を85％の確率"}},
        {"smallest number from a list",
         [](CountSnapshot&, AppState& st) {
             // In list mode the caption tells just the percentage, and the numbers move to the
             // tip.
             st.bytMiniDemeMode = 2;
             st.bytMiniDemePer = 60;
             st.strMiniDemeFks = QStringLiteral("01,03,05");
         },
         miniDeme, {true, "60％の確率でチェックが有効", "01,03,05"}},
        {"largest number off", [](CountSnapshot&, AppState& st) { st.bytMaxDemeMode = 0; }, maxDeme,
         {false, "設定なし"}},
        {"largest number in a range",
         [](CountSnapshot&, AppState& st) {
             st.bytMaxDemeMode = 1;
             st.bytMaxDemeHniMin = 30;
             st.bytMaxDemeHniMax = 43;
             st.bytMaxDemePer = 50;
         },
         maxDeme, {true, "30～43を50％の確率"}},
        {"largest number from a list, any other code",
         [](CountSnapshot&, AppState& st) {
             // Codes other than 0 and 1 count as the list mode, so 7 has to read the same way as
             // the 2 used for the smallest number.
             st.bytMaxDemeMode = 7;
             st.bytMaxDemePer = 100;
             st.strMaxDemeFks = QStringLiteral("40,43");
         },
         maxDeme, {true, "100％の確率でチェックが有効", "40,43"}},
        // the dispersion
        {"dispersion off", [](CountSnapshot&, AppState& st) { st.bytBnsnMode = 0; }, bnsn, {false, "設定なし"}},
        {"two blocks",
         [](CountSnapshot& s, AppState& st) {
             // The 01 at the start and the 43 at the end are not set anywhere in the case; the
             // caption supplies them itself. The counts 4 and 2 add up to the six numbers of a
             // draw.
             st.bytBnsnMode = 1;
             st.bytBnsn2AEnd = 21;
             st.bytBnsnPer = 85;
             s.bnsn2ACnt = 4;
             s.bnsn2BStart = 22;
             s.bnsn2BCnt = 2;
         },
         bnsn, {true, "2分割", "01～21を4個 22～43を2個で85％の確率"}},
        {"three blocks",
         [](CountSnapshot& s, AppState& st) {
             // The values come from both sides: the end and count of the first block and the start
             // of the third from the state, the middle block and the third count from the
             // snapshot. One, two and three numbers again make six, and the differing counts
             // reveal a mix-up of the blocks.
             st.bytBnsnMode = 2;
             st.bytBnsn3AEnd = 14;
             st.bytBnsn3ACnt = 1;
             st.bytBnsn3CStart = 30;
             st.bytBnsnPer = 85;
             s.bnsn3BStart = 15;
             s.bnsn3BEnd = 29;
             s.bnsn3BCnt = 2;
             s.bnsn3CCnt = 3;
         },
         bnsn, {true, "3分割", "01～14を1個 15～29を2個 30～43を3個で85％の確率"}},
        // carry-over and adjacency
        {"carry-over off", [](CountSnapshot&, AppState& st) { st.bytDensyoMode = 0; }, densyo,
         {false, "伝承するかどうか決めない"}},
        {"carry-over, last code",
         [](CountSnapshot&, AppState& st) {
             // 9 is the last code with a text. The next case uses 10 and expects the row to be
             // off, with the text of code 0.
             st.bytDensyoMode = 9;
             st.bytDensyoPer = 100;
         },
         densyo, {true, "100％の確率で4つ以上伝承する"}},
        {"carry-over code past the items", [](CountSnapshot&, AppState& st) { st.bytDensyoMode = 10; }, densyo,
         {false, "伝承するかどうか決めない"}},
        {"adjacency off", [](CountSnapshot&, AppState& st) { st.bytRinsetuMode = 0; }, rinsetu,
         {false, "隣接するかどうか決めない"}},
        {"adjacency, last code",
         [](CountSnapshot&, AppState& st) {
             // Adjacency has two codes more than carry-over, so its limit lies between 11 and 12.
             st.bytRinsetuMode = 11;
             st.bytRinsetuPer = 100;
         },
         rinsetu, {true, "100％の確率で5つ以上隣接する"}},
        {"adjacency code past the items", [](CountSnapshot&, AppState& st) { st.bytRinsetuMode = 12; }, rinsetu,
         {false, "隣接するかどうか決めない"}},
        // the excluded numbers
        {"excluded off", [](CountSnapshot&, AppState& st) { st.bytJgiOn = 0; }, jgi,
         {false, "チェックなし", "", "除外する出目", 3840}},
        {"excluded at 5 %", jgiAt(5), jgi, {true, "01,02,40", "", "除外する出目(5％の確率)", 3390}},
        {"excluded at 50 %", jgiAt(50), jgi, {true, "01,02,40", "", "除外する出目(50％の確率)", 3350}},
        {"excluded at 100 %", jgiAt(100), jgi, {true, "01,02,40", "", "除外する出目(100％の確率)", 3320}},
        // past draws, favourite word, choose from a set
        {"past draws off", [](CountSnapshot&, AppState& st) { st.bytKakodemeOn = 0; }, kakodeme, {false, "無効"}},
        {"past draws on",
         [](CountSnapshot& s, AppState& st) {
             // The switch is read from the state, the percentage from the snapshot.
             st.bytKakodemeOn = 1;
             s.kakodemePer = 70;
         },
         kakodeme, {true, "70％の確率で有効"}},
        {"favourite word off", [](CountSnapshot&, AppState& st) { st.bytRandKotoba = 2; }, fav,
         {false, "チェックなし"}},
        {"favourite word on",
         [](CountSnapshot&, AppState& st) {
             // 1 is on and the case above has 2 as off, so this is a code and not a flag that
             // could be tested for nonzero.
             st.bytRandKotoba = 1;
             st.strWord = QStringLiteral("ほし");
         },
         fav, {true, "ほし"}},
        {"choose from a set off", [](CountSnapshot&, AppState& st) { st.bytKmrOn = 0; }, kmr, {false, "チェックなし"}},
        {"choose from a set",
         [](CountSnapshot&, AppState& st) {
             st.bytKmrOn = 1;
             st.bytKmrPer = 60;
             // Number n sits at index n - 1. The tip has to turn the marked places back into
             // numbers with two digits, so index 0 reads 01 and index 42 reads 43.
             for (int n : {1, 2, 10, 20, 30, 40, 43})
                 st.bytKmr[size_t(n - 1)] = 1;
         },
         kmr, {true, "60％の確率でチェックが有効", "01,02,10,20,30,40,43"}},
        // average up/down
        {"average off keeps the tick in place", ave(0, 85), aveUd, {false, "平均上下で決めない", "", "平均上下", -1}},
        {"average code 4 at 85 %", ave(4, 85), aveUd, {true, "U3D3", "", "85％確率(平均上下)", 420}},
        {"average at 5 %", ave(4, 5), aveUd, {true, "U3D3", "", "5％確率(平均上下)", 470}},
        {"average at 100 %", ave(4, 100), aveUd, {true, "U3D3", "", "100％確率(平均上下)", 380}},
        {"average code past the items: off, title with the percentage", ave(30, 10), aveUd,
         {false, "平均上下で決めない", "", "10％確率(平均上下)", 420}},
        // the per-position odd/even condition
        {"no position", [](CountSnapshot&, AppState&) {}, demeJouken, {false, ""}},
        {"positions 2 odd and 5 even",
         [](CountSnapshot&, AppState& st) {
             // The Pos flag says that a position takes part, the Kisu flag says odd or even.
             // Position 2 with 1 gives 2奇 and position 5 with 0 gives 5偶, so a Kisu of 0 on its
             // own must not be read as an unused position. The caption stays empty even when the
             // row is on; the text goes into the tip.
             st.bytDemeJoukenPos2 = 1;
             st.bytDemeJoukenKisu2 = 1;
             st.bytDemeJoukenPos5 = 1;
             st.bytDemeJoukenKisu5 = 0;
             st.bytDemeJoukenCnt = 1;
             st.bytDemeJoukenPer = 50;
         },
         demeJouken, {true, "", "2奇5偶 を少なくとも1個 50％で設定"}},
    };
    // The checks are EXPECTs, so a failing row does not hide the ones after it, and the trace adds
    // the name of the case to the message.
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // r is a copy and stays valid after the temporary result is gone.
        const CaptionRow r = c.row(captionsOf(c.set));
        EXPECT_EQ(r.on, c.want.on);
        // The expected texts are plain char literals, so they have to be decoded as UTF-8 before
        // they can be compared with a QString.
        EXPECT_EQ(r.caption, QString::fromUtf8(c.want.caption));
        EXPECT_EQ(r.tip, QString::fromUtf8(c.want.tip));
        EXPECT_EQ(r.title, QString::fromUtf8(c.want.title));
        EXPECT_EQ(r.left, c.want.left);
    }
}

// The ten places hold four groups one after the other: place 0 for one number, 1 and 2 for two, 3
// to 5 for three, 6 to 9 for four. Group 2 therefore finds 41, 03 and 17 and has to show 03,17,41.
TEST(ConditionCaptions, FixedNumbersShowTheChosenGroupInAscendingOrder)
{
    // kept marks the state in which no group is chosen although numbers are wanted. The row is
    // then to be left as it is, so its caption comes back empty.
    struct Case {
        const char* name;
        bool noFixed;
        int group;
        bool kept, on;
        const char* caption;
        QStringList shown;
    };
    // noFixed is stronger than the group: with group 2 still set, the row stays off and the list
    // of shown numbers stays empty.
    const Case cases[] = {
        {"none", true, -1, false, false, "数値は決めておかない", {}},
        {"none wins over a count", true, 2, false, false, "数値は決めておかない", {}},
        {"one", false, 0, false, true, "85％確率で07", {"07"}},
        {"two", false, 1, false, true, "85％確率で04,30", {"04", "30"}},
        {"three", false, 2, false, true, "85％確率で03,17,41", {"03", "17", "41"}},
        {"four", false, 3, false, true, "85％確率で09,10,22,43", {"09", "10", "22", "43"}},
        {"nothing chosen keeps the row", false, -1, true, false, "", {}},
    };
    // Each group's values on its own places, out of order.
    const char* values[10] = {"07", "30", "04", "41", "03", "17", "22", "09", "43", "10"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConditionCaptions got = captionsOf([&](CountSnapshot& s, AppState& st) {
            // Overrides the default of captionsOf, which would otherwise turn every case into
            // "none".
            s.noFixed = c.noFixed;
            s.fixedGroup = c.group;
            // All ten places are filled in each case, so numbers read from a neighbouring group
            // would change the caption.
            for (int e = 0; e < 10; ++e)
                s.fixedShown[size_t(e)] = QString::fromUtf8(values[e]);
            st.bytKobetuPer = 85;
        });
        EXPECT_EQ(got.kobetuKept, c.kept);
        EXPECT_EQ(got.kobetu.on, c.on);
        EXPECT_EQ(got.kobetu.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(got.fixedShown, c.shown);
    }
}

// These results are plain fields and not CaptionRows, so they do not fit the table above.
TEST(ConditionCaptions, DrawCountWeekdayAndRandomSource)
{
    const ConditionCaptions c = captionsOf([](CountSnapshot& s, AppState& st) {
        s.dataCaption = QStringLiteral("月データ ＞");
        s.drawsShown = 120;
        s.weekdaySet = QStringLiteral("月データ");
        st.bytRndMode = 1;
    });
    // The screen's caption ends in " ＞" and the panel's text must drop it.
    EXPECT_EQ(c.datasu, QStringLiteral("月データ"));
    EXPECT_EQ(c.datasuTip, QStringLiteral("データ数:120"));
    EXPECT_EQ(c.weekday, QStringLiteral("月データ"));

    struct Source { int mode, option; const char* caption; };
    // The last two rows differ in the mode alone: 5 lands on option 2 just as 2 does, so the
    // option is not simply the mode passed on.
    const Source sources[] = {
        {0, 0, "πを使用"},
        {1, 1, "フィボナッチ数列を使用"},
        {2, 2, "πとフィボナッチをランダム"},
        {5, 2, "πとフィボナッチをランダム"},
    };
    for (const Source& src : sources) {
        SCOPED_TRACE(src.mode);
        const ConditionCaptions r = captionsOf([&](CountSnapshot&, AppState& st) { st.bytRndMode = uint8_t(src.mode); });
        EXPECT_EQ(r.ransu, src.option);
        EXPECT_EQ(r.ransuCaption, QString::fromUtf8(src.caption));
    }
}

} // namespace

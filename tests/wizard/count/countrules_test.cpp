// The count screen's validation as one table: a setting of the screen and the
// first refusal it gets ("" when everything passes).

#include "wizard/count/countrules.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hk;

namespace {

// A screen with every condition off, an exact target of 130 and no sum ignored.
CountSnapshot base()
{
    // A screen that passes every check, so that a case needs to change just what its own refusal
    // is about. If a value here began to be refused, cases that expect another message would fail
    // along with the first one.
    CountSnapshot s;
    // With the sum in use and an exact target at 100 %, the checks against the sum are active.
    // Cases that must not run into them set noSosu to 1 or lower the probability.
    s.noSosu = 0;
    s.sosu = 130;
    s.sosuKotei = 1;
    s.sosuKakuritu = 0;
    s.sosuPer = 100;
    // The two ranges have to be in order even though the modes are off, because a reversed range
    // is refused regardless of the mode.
    s.miniHniMin = 1;
    s.miniHniMax = 10;
    s.maxHniMin = 30;
    s.maxHniMax = 43;
    // The adjacency setting is given as the text of the combo box, so the cases switch it on by
    // putting another text here.
    s.combo2 = QStringLiteral("隣接するかどうか決めない");
    // 1 to 38 is the whole span of a gap: six different numbers up to 43 can at most leave 38
    // between two neighbours, as in 1 and 39 with 40 to 43 behind. An interval that is switched on
    // without further changes is therefore in order.
    for (auto& v : s.ssMin)
        v = 1;
    for (auto& v : s.ssMax)
        v = 38;
    return s;
}

// Takes one to four numbers. An empty list would wrap the count around and index past start.
void fixed(CountSnapshot& s, std::initializer_list<int> nums)
{
    s.kobetuOn = 1;
    s.fixedChosen = true;
    // The count is stored less one, so 0 stands for one fixed number and 3 for four.
    s.kobetuCnt = uint8_t(nums.size() - 1);
    // The first place of each group among the ten: {1, 10, 20} has a stored count of 2, starts at
    // place 3 and fills places 3, 4 and 5.
    static const int start[4] = {0, 1, 3, 6};
    int e = start[s.kobetuCnt];
    for (int n : nums)
        s.kobetu[size_t(e++)] = uint8_t(n);
}

// Sets the tick on the screen and the stored flag together, so the two agree in each case built
// with it. Number n goes to index n - 1, so the numbers have to start at 1.
void choose(CountSnapshot& s, std::initializer_list<int> nums)
{
    s.kmrOn = 1;
    for (int n : nums) {
        s.check9[size_t(n - 1)] = 1;
        s.kmr[size_t(n - 1)] = 1;
    }
}

// The default of 100 matters: a number that is both chosen and excluded is refused at 100 % but
// passes at 99 %.
void excluded(CountSnapshot& s, const char* text, int per = 100)
{
    s.check4 = true;
    s.text1 = QString::fromUtf8(text);
    s.jgiPer = uint8_t(per);
}

void several(CountSnapshot& s, const char* text)
{
    // The list text counts in mode 9 only, so the mode is set together with it.
    s.knkkGkMode = 9;
    s.text2 = QString::fromUtf8(text);
}

// set changes a fresh base(), and message is the exact text of the refusal, with "" for a setting
// that passes.
struct Case {
    const char* name;
    std::function<void(CountSnapshot&)> set;
    const char* message;
};

// A case must not trip an earlier check than the one it names. The four odd numbers 3, 5, 7 and 9
// add up to 24 and leave 106 of the 130, more than 43 + 42 can give, so that case ignores the sum
// to get as far as the ratio. The limits come from the numbers still free: 1, 10 and 20 leave 8 of
// 39, but the smallest three others, 2 + 3 + 4, need 9. With 4, 10 and 20 the remaining 6 of 40 is
// just 1 + 2 + 3 and passes.
const Case kCases[] = {
    {"nothing set passes", [](CountSnapshot&) {}, ""},
    // choose from a set
    {"six chosen numbers are too few", [](CountSnapshot& s) { choose(s, {1, 2, 3, 4, 5, 6}); },
     "「決められた数値の中から選ぶ」の選択する数字は7個以上でなければなりません。"},
    {"seven chosen numbers pass", [](CountSnapshot& s) { choose(s, {1, 2, 3, 4, 5, 6, 7}); }, ""},
    // smallest and largest number
    {"list mode without entries", [](CountSnapshot& s) { s.miniMode = 2; },
     "「最小出目の設定」で「複数個設定」が1つもありません。"},
    {"smallest range reversed, even when off", [](CountSnapshot& s) { s.miniHniMin = 20; s.miniHniMax = 10; },
     "「最小出目の設定」の「範囲指定する」は△△～○○の値は左右同じか△△側より○○側を多い数値にして下さい。"},
    {"largest range reversed", [](CountSnapshot& s) { s.maxHniMin = 40; s.maxHniMax = 30; },
     "「最大出目の設定」の「範囲指定する」は△△～○○の値は左右同じか△△側より○○側を多い数値にして下さい。"},
    {"single smallest and largest entries too close",
     [](CountSnapshot& s) { s.miniMode = s.maxMode = 2; s.miniList = {QStringLiteral("10")}; s.maxList = {QStringLiteral("14")}; },
     "「最小出目の設定」と「最大出目の設定」の間が6以上空く様に設定して下さい。"},
    {"largest list mode without entries", [](CountSnapshot& s) { s.maxMode = 2; },
     "「最大出目の設定」で「複数個設定」が1つもありません。"},
    // fixed numbers
    {"equal fixed numbers", [](CountSnapshot& s) { fixed(s, {10, 10}); }, "「2つ決定」に同じ数値が設定されています。"},
    {"equal fixed numbers are refused also with a sum below 100 %",
     [](CountSnapshot& s) { fixed(s, {10, 10}); s.sosuKakuritu = 1; s.sosuPer = 80; },
     "「2つ決定」に同じ数値が設定されています。"},
    {"one fixed number too large for the sum", [](CountSnapshot& s) { fixed(s, {40}); s.sosu = 50; },
     "「1つ決定」の数値「40」が大きすぎます数値を変えるか総数を変えて下さい。"},
    {"one fixed number too small for the sum", [](CountSnapshot& s) { fixed(s, {30}); s.sosu = 240; },
     "「1つ決定」の数値「30」が小さすぎます数値を変えるか総数を変えて下さい。"},
    // One fixed number: the other five make 15 (1..5) to 205 (39..43).
    {"one fixed number, the rest exactly 15", [](CountSnapshot& s) { fixed(s, {40}); s.sosu = 55; }, ""},
    {"one fixed number, the rest 14", [](CountSnapshot& s) { fixed(s, {40}); s.sosu = 54; },
     "「1つ決定」の数値「40」が大きすぎます数値を変えるか総数を変えて下さい。"},
    {"one fixed number, the rest exactly 205", [](CountSnapshot& s) { fixed(s, {30}); s.sosu = 235; }, ""},
    {"one fixed number, the rest 206", [](CountSnapshot& s) { fixed(s, {30}); s.sosu = 236; },
     "「1つ決定」の数値「30」が小さすぎます数値を変えるか総数を変えて下さい。"},
    {"three fixed with a 1 leave too little", [](CountSnapshot& s) { fixed(s, {1, 10, 20}); s.sosu = 39; },
     "「3つ決定」の「01」と「10」と「20」の合計が大きすぎます、3つの数値の合計をもう少し小さくするか総数を変えて下さい。"},
    {"three fixed without a small one pass", [](CountSnapshot& s) { fixed(s, {4, 10, 20}); s.sosu = 40; }, ""},
    {"no sum check without an exact target (a stale sum of 0)",
     [](CountSnapshot& s) { fixed(s, {40}); s.sosu = 0; }, ""},
    {"no sum check while the sum is ignored", [](CountSnapshot& s) { fixed(s, {40}); s.sosu = 50; s.noSosu = 1; }, ""},
    {"no sum check at a probability below 100 %",
     [](CountSnapshot& s) { fixed(s, {40}); s.sosu = 50; s.sosuKakuritu = 1; s.sosuPer = 80; s.sosuKotei = 0; }, ""},
    {"four fixed numbers are named with the fourth plain", [](CountSnapshot& s) { fixed(s, {2, 5, 7, 9}); },
     "「4つ決定」の「02」と「05」と「07」と「9」の合計が小さすぎます、4つの数値の合計をもう少し大きくするか総数を変えて下さい。"},
    {"an even fixed number and all six odd", [](CountSnapshot& s) { fixed(s, {8}); s.kiguMode = 1; },
     "「08」が偶数で決まっているので「奇数6偶数0」には出来ません。"},
    {"two odd fixed numbers and one odd", [](CountSnapshot& s) { fixed(s, {9, 11}); s.kiguMode = 2; },
     "「09」と「11」が決まっているので「奇数1、偶数5」には出来ません。"},
    {"an even pair of three and five odd", [](CountSnapshot& s) { fixed(s, {3, 8, 10}); s.kiguMode = 6; },
     "「08」と「10」が決まっているので「奇数5、偶数1」には出来ません。"},
    {"three even fixed numbers and four odd", [](CountSnapshot& s) { fixed(s, {8, 10, 12}); s.kiguMode = 5; },
     "「08」と「10」と「12」が決まっているので「出目の奇数と偶数の割合」をその設定には出来ません。"},
    {"four odd fixed numbers and three odd", [](CountSnapshot& s) { fixed(s, {3, 5, 7, 9}); s.noSosu = 1; s.kiguMode = 4; },
     "「03」と「05」と「07」と「9」が決まっているので「奇数3、偶数3」には出来ません。"},
    {"a fixed number outside the chosen set", [](CountSnapshot& s) { choose(s, {1, 2, 3, 4, 5, 6, 7}); fixed(s, {9}); },
     "数値の個別設定の「09」が「決められた数値の中から選ぶ」の中にありません。"},
    {"fixed numbers closer than the smallest gap",
     [](CountSnapshot& s) { fixed(s, {10, 14}); s.check1 = true; s.label33 = 5; },
     "「出目の間隔の最小最大値」の「最小値を設定する」と「数値の個別設定」との条件が一致しません。"},
    {"fixed 1 and 43 wider than a largest gap of 38",
     [](CountSnapshot& s) { fixed(s, {1, 43}); s.check2 = true; s.label34 = 38; },
     "「出目の間隔の最小最大値」の「最大値を設定する」と「数値の個別設定」との条件が一致しません。"},
    // gap details
    {"third interval reversed", [](CountSnapshot& s) { s.ssOn[2] = 1; s.ssMin[2] = 10; s.ssMax[2] = 9; },
     "「出目の間隔の詳細設定」の第3間隔の範囲は○○～△△の右側の数値の方を大きい又は同じに設定して下さい。"},
    {"an interval that is off is not tested", [](CountSnapshot& s) { s.ssMin[2] = 10; s.ssMax[2] = 9; }, ""},
    {"equal interval bounds pass", [](CountSnapshot& s) { s.ssOn[0] = 1; s.ssMin[0] = 9; s.ssMax[0] = 9; }, ""},
    // interval sum
    {"interval-sum range 10 to 10", [](CountSnapshot& s) { s.knkkGkMode = 2; s.gkMin = 10; s.gkMax = 10; },
     "「範囲指定」の○○～○○の右側の数値を左側よりも大きい値に設定して下さい。"},
    {"odd range 10 to 10", [](CountSnapshot& s) { s.knkkGkMode = 5; s.kisuMin = 10; s.kisuMax = 10; },
     "「出目の間隔合計」で「範囲指定」○○～○○の右側の数値を左側よりも大きい値に設定して下さい。"},
    {"several sums empty", [](CountSnapshot& s) { several(s, " "); },
     "「出目の間隔合計」で「固定複数」の数値が入力されていません。"},
    {"several sums 005", [](CountSnapshot& s) { several(s, "005"); },
     "「出目の間隔合計」の「固定複数」に2桁より大きい数字は使えません。"},
    {"several sums with 00", [](CountSnapshot& s) { several(s, "05,00"); },
     "「出目の間隔合計」の「固定複数」に「00」の数値は使えません。"},
    {"several sums single digit", [](CountSnapshot& s) { several(s, "05,8"); },
     "「出目の間隔合計」の「固定複数」の数値は5～9の1桁の場合は05の様にゼロを足して下さい。"},
    {"several sums missing comma place", [](CountSnapshot& s) { several(s, "5,05"); },
     "「出目の間隔合計」の「固定複数」にカンマとカンマの間は2文字の半角数字を入力して下さい。"},
    {"several sums with an empty value lose nothing", [](CountSnapshot& s) { several(s, "12,,05,08"); },
     "「出目の間隔合計」の「固定複数」にカンマとカンマの間は2文字の半角数字を入力して下さい。"},
    {"several sums 01,2 are not a list", [](CountSnapshot& s) { several(s, "01,2"); },
     "「出目の間隔合計」の「固定複数」の数値は5～9の1桁の場合は05の様にゼロを足して下さい。"},
    {"several sums out of range", [](CountSnapshot& s) { several(s, "04"); },
     "「出目の間隔合計」の「固定複数」に2桁の数字が42より大きい値または05より小さい値は使えません。"},
    {"several sums twice the same", [](CountSnapshot& s) { several(s, "08,20,08"); },
     "「出目の間隔合計」の「固定複数」に2桁の同じ数字が2つ以上あります。"},
    {"several sums pass", [](CountSnapshot& s) { several(s, "32,08,20"); }, ""},
    // excluded numbers
    {"excluded single digit", [](CountSnapshot& s) { excluded(s, "5,12"); },
     "「除外する出目」で数値を入力する場合は1～9の場合は01または02のようにゼロを足して入力して下さい。"},
    {"excluded right comma", [](CountSnapshot& s) { excluded(s, "01,"); },
     "「除外する出目」で右側1文字がカンマで終わっています、右側は2文字の数字で終わるようにして下さい。"},
    {"excluded 01,2 is not a list", [](CountSnapshot& s) { excluded(s, "01,2"); },
     "「除外する出目」で数値を入力する場合は1～9の場合は01または02のようにゼロを足して入力して下さい。"},
    {"excluded 0,,12 is not a list", [](CountSnapshot& s) { excluded(s, "0,,12"); },
     "「除外する出目」で数値を入力する場合は1～9の場合は01または02のようにゼロを足して入力して下さい。"},
    {"excluded 44", [](CountSnapshot& s) { excluded(s, "44"); }, "「除外する出目」に2桁の数字が43より大きい値は使えません。"},
    {"excluded twice", [](CountSnapshot& s) { excluded(s, "20,05,20"); }, "「除外する出目」に2桁の同じ数字が2つ以上あります。"},
    {"excluded 01 to 06 against 56 with a fixed number",
     [](CountSnapshot& s) { excluded(s, "01,02,03,04,05,06"); fixed(s, {20}); s.sosu = 56; },
     "除外した数値の条件では残りの出目を選出できません。総数の値を上げるか「除外する出目」の数値を変える、もしくは低い数値の個数を減らして下さい。"},
    {"excluded against the sum needs an exact target",
     [](CountSnapshot& s) { excluded(s, "01,02,03,04,05,06"); fixed(s, {20}); s.sosu = 0; }, ""},
    {"chosen set sharing an excluded number at 100 %",
     [](CountSnapshot& s) { choose(s, {1, 2, 3, 4, 5, 6, 7}); excluded(s, "07"); },
     "「除外する出目」と「決められた数値の中から選ぶ」の両方に同じ値があります。"},
    {"chosen set sharing an excluded number at 99 % passes",
     [](CountSnapshot& s) { choose(s, {1, 2, 3, 4, 5, 6, 7}); excluded(s, "07", 99); }, ""},
    {"a fixed number that is excluded", [](CountSnapshot& s) { fixed(s, {3, 5, 7, 9}); s.noSosu = 1; excluded(s, "09"); },
     "「数値の個別設定」と「除外する出目」の両方で同じ数字「9」があります。"},
    {"a smallest gap of 2 and adjacent numbers at 100 %",
     [](CountSnapshot& s) { s.check1 = true; s.label33 = 2; s.combo2 = QStringLiteral("1つ隣接する"); s.rinsetuPer = 100; },
     "「出目の間隔の最小最大値」の「最小値を設定する」の値が1以上なので「隣接率」と同時に設定すると矛盾しています。"},
    {"a smallest gap of 1 allows adjacent numbers",
     [](CountSnapshot& s) { s.check1 = true; s.label33 = 1; s.combo2 = QStringLiteral("1つ隣接する"); s.rinsetuPer = 100; }, ""},
};

// Adds nothing to the fixture; it exists so that each table row runs and fails as a test of its
// own.
class CountRules : public ::testing::TestWithParam<Case> {};

TEST_P(CountRules, FirstRefusal)
{
    // Built anew for each row, since the setting is written straight into it.
    CountSnapshot s = base();
    GetParam().set(s);
    // Compared as std::string, so that a failure prints both messages as text. toStdString gives
    // UTF-8, which the literals of the table have to be as well.
    EXPECT_EQ(validateCount(s).message.toStdString(), std::string(GetParam().message));
}

// Test names may hold letters, digits and underscores, so the names in the table cannot serve and
// the index is used: c0 is "nothing set passes". A row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Table, CountRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return "c" + std::to_string(i.index); });

// Covers what the verdict carries besides its message: the sorted lists, their counts and how far
// the checks got.
TEST(CountRulesSettled, SortedListsAndCounts)
{
    CountSnapshot s = base();
    // Both lists are out of order, so a verdict that merely passed the text through would fail.
    several(s, "32,08,20");
    excluded(s, "43,01,17");
    const CountVerdict v = validateCount(s);
    // An ASSERT, because the lists and counts below say nothing useful about a refused screen.
    ASSERT_FALSE(v.refused());
    EXPECT_EQ(v.text2Sorted, QStringLiteral("08,20,32"));
    EXPECT_EQ(v.fksCnt, 3);
    EXPECT_EQ(v.text1Sorted, QStringLiteral("01,17,43"));
    EXPECT_EQ(v.jgiCnt, 3);
    EXPECT_TRUE(v.jgiStored);

    // reached tells where the checks stopped. Two chosen numbers are fewer than the seven needed
    // and stop them at 0.
    CountSnapshot early = base();
    choose(early, {1, 2});
    EXPECT_EQ(validateCount(early).reached, 0);
    CountSnapshot range = base();
    range.knkkGkMode = 2;
    // An interval-sum range needs its right side to be greater, so 10 to 10 is refused, unlike the
    // detailed intervals, where equal bounds pass. By then the checks have come to 2.
    range.gkMin = range.gkMax = 10;
    EXPECT_EQ(validateCount(range).reached, 2);

    CountSnapshot empty = base();
    // The excluded condition is ticked but has no text. The verdict then asks for the tick to be
    // taken away.
    excluded(empty, "");
    EXPECT_TRUE(validateCount(empty).jgiUntick);
}

// Calls the sum check directly, on the last value that is refused and the first that passes at
// either end.
TEST(CountRulesSettled, ExcludedAgainstSumBoundaries)
{
    // Without 1 to 6 the smallest six numbers are 7 to 12, which make 57. A target of 56 is out of
    // reach and 57 is just met.
    const QStringList low = {"01", "02", "03", "04", "05", "06"};
    EXPECT_FALSE(excludedAgainstSum(low, 56).isEmpty());
    EXPECT_TRUE(excludedAgainstSum(low, 57).isEmpty());
    // The mirror case: without 38 to 43 the largest six are 32 to 37, which make 207, so 208 is
    // refused.
    const QStringList high = {"38", "39", "40", "41", "42", "43"};
    EXPECT_FALSE(excludedAgainstSum(high, 208).isEmpty());
    EXPECT_TRUE(excludedAgainstSum(high, 207).isEmpty());
    // 21 is 1 + 2 + 3 + 4 + 5 + 6, the smallest sum there is. Excluding 20 takes none of these
    // away, so it still passes.
    EXPECT_TRUE(excludedAgainstSum({QStringLiteral("20")}, 21).isEmpty());
}

} // namespace

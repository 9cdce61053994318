// The red-marking rules, their parameter checks and the text boxes' filters, as
// tables of cases.
#include "tools/sumdist/sdatarules.h"

#include "qtprint.h"

#include <gtest/gtest.h>

#include <vector>

using namespace hk::sdata;

namespace {

// Compared as standard vectors: Qt 6.4 compares an emptied list with a never-filled
// one by handing memcmp a null pointer.
std::vector<int> vec(const QList<int>& l)
{
    return std::vector<int>(l.begin(), l.end());
}

// One row of the rule table. Sum and count are texts because the rule gets them as they stand in
// the grid cells; the last field is printed when the case fails.
struct RuleCase {
    int rule;
    const char* sum;
    const char* count;
    bool marked;
    const char* why;
};

// One set of parameters serves all the rules, since each rule reads only its own fields. The
// values are chosen so that every rule has sums on both sides of its edge: a range of 100 to 120,
// for example, takes in 100 and 120 and leaves out 99 and 121.
RuleParams params()
{
    RuleParams p;
    p.kaisuIjou = 3;
    p.kaisuIka = 2;
    p.shimo1 = 7;
    p.wa = 19;
    p.ketasu = 2;
    p.jyu = 0;
    p.hanniMin = 100;
    p.hanniMax = 120;
    p.sosuIgai = {45, 150};
    p.shimo1Igai = {0, 5};
    p.fukumu = QStringLiteral("21");
    return p;
}

TEST(SdataRules, EveryRuleOnItsEdges)
{
    // Most cases come in pairs that differ in one respect. The counts 12 and 10 are there because
    // as texts they would sort before 3 and 2, and the comparison would come out the other way
    // round.
    const RuleCase cases[] = {
        {KaisuIjou, "130", "3", true, "count equal to X"},
        {KaisuIjou, "130", "2", false, "count below X"},
        {KaisuIjou, "130", "12", true, "counts compare as numbers, not texts"},
        {KaisuIka, "130", "2", true, "count equal to X"},
        {KaisuIka, "130", "10", false, "10 is above 2 as a number"},
        {Shimo1, "137", "1", true, "last digit 7"},
        {Shimo1, "173", "1", false, "7 elsewhere does not count"},
        {Wa, "199", "1", true, "1+9+9"},
        {Wa, "98", "1", false, "9+8 is 17"},
        {Ketasu, "99", "1", true, "two digits"},
        {Ketasu, "100", "1", false, "three digits"},
        {Jyu, "105", "1", true, "middle digit of three"},
        {Jyu, "205", "1", true, "middle digit of three"},
        {Jyu, "50", "1", false, "a two-digit sum's tens digit is its first"},
        {Jyu, "115", "1", false, "tens digit 1"},
        {WaGusu, "22", "1", true, "2+2 = 4"},
        {WaGusu, "31", "1", true, "3+1 = 4"},
        {WaGusu, "21", "1", false, "2+1 = 3"},
        {WaKisu, "30", "1", true, "3+0 = 3"},
        {WaKisu, "24", "1", false, "2+4 = 6"},
        {Shimo1Gusu, "130", "1", true, "0 is even"},
        {Shimo1Gusu, "131", "1", false, ""},
        {Shimo1Kisu, "139", "1", true, ""},
        {Shimo1Kisu, "98", "1", false, ""},
        {Hanni, "100", "1", true, "low end included"},
        {Hanni, "120", "1", true, "high end included"},
        {Hanni, "99", "1", false, ""},
        {Hanni, "121", "1", false, ""},
        {SosuIgai, "45", "1", false, "a listed sum"},
        {SosuIgai, "150", "1", false, "a listed sum"},
        {SosuIgai, "46", "1", true, ""},
        {Shimo1Igai, "135", "1", false, "listed last digit"},
        {Shimo1Igai, "130", "1", false, "listed last digit"},
        {Shimo1Igai, "131", "1", true, ""},
        {Fukumu, "21", "1", true, "the whole text"},
        {Fukumu, "121", "1", true, "at the end"},
        {Fukumu, "213", "1", true, "at the start"},
        {Fukumu, "221", "1", true, "after another 2"},
        {Fukumu, "201", "1", false, "not contiguous"},
        {Fukumu, "12", "1", false, "reversed"},
    };
    const RuleParams p = params();
    for (const RuleCase& c : cases)
        EXPECT_EQ(ruleMatches(c.rule, QString::fromLatin1(c.sum), QString::fromLatin1(c.count), p), c.marked)
            << "rule " << c.rule << " sum " << c.sum << " count " << c.count << ": " << c.why;
}

// Which sums from 21 to 243 a rule marks, as a list.
QList<int> markedSums(int rule, const RuleParams& p)
{
    QList<int> out;
    for (int s = 21; s <= 243; ++s)
        if (ruleMatches(rule, QString::number(s), QStringLiteral("1"), p))
            out.append(s);
    return out;
}

TEST(SdataRules, WholeRangesOfTheDigitRules)
{
    // The rest of the parameters keep their defaults; each step sets just the field that the rule
    // under test reads.
    RuleParams p;
    p.ketasu = 2;
    EXPECT_EQ(markedSums(Ketasu, p).size(), 79);   // 21..99
    p.ketasu = 3;
    EXPECT_EQ(markedSums(Ketasu, p).first(), 100);
    EXPECT_EQ(markedSums(Ketasu, p).last(), 243);

    // Below 100 no sum has a tens digit of 0, so only 100 to 109 and 200 to 209 can match.
    p.jyu = 0;
    QList<int> zeroTens;
    for (int s = 100; s <= 109; ++s)
        zeroTens.append(s);
    for (int s = 200; s <= 209; ++s)
        zeroTens.append(s);
    EXPECT_EQ(markedSums(Jyu, p), zeroTens);
    // Two-digit sums do take part in this rule: 21 to 29 match through their first digit, together
    // with 120 to 129 and 220 to 229. The check against 21 drops 20, which is not a possible sum.
    p.jyu = 2;
    QList<int> twoTens;
    for (int base : {20, 120, 220})
        for (int s = base; s <= base + 9; ++s)
            if (s >= 21)
                twoTens.append(s);
    EXPECT_EQ(markedSums(Jyu, p), twoTens);

    p.wa = 19;
    // 1 + 9 + 9 = 19 is the highest digit sum up to 243, and 199 is the only sum that reaches it.
    EXPECT_EQ(markedSums(Wa, p), QList<int>({199}));

    // The text is searched with its leading zero. Read as the number 1 it would match far more
    // sums than 101 and 201.
    p.fukumu = QStringLiteral("01");
    EXPECT_EQ(markedSums(Fukumu, p), QList<int>({101, 201}));
    p.fukumu = QStringLiteral("180");
    EXPECT_EQ(markedSums(Fukumu, p), QList<int>({180}));
    // The digits may stand at either end: 121 and 221 end in 21, and 210 to 219 begin with it.
    p.fukumu = QStringLiteral("21");
    EXPECT_EQ(markedSums(Fukumu, p),
              QList<int>({21, 121, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 221}));
}

TEST(SdataRules, ListOfSumsCheck)
{
    // The messages are built from the same heading and differ in what follows, so the expected
    // text shows which of the checks refused the input.
    const QString head = QStringLiteral("「特定の総数以外」");
    const QString range = head + QStringLiteral("の総数の範囲は21～243です。");
    const QString first = head + QStringLiteral("の総数を21～243の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。");
    // Some inputs break more than one rule, and the message shows which check comes first. The
    // 28-character list also ends in 1060, which is out of range, but seven three-digit sums with
    // six commas need only 27 characters and the length is reported. Eight two-digit sums take 23
    // characters, pass the length check and are refused for their number.
    const struct {
        QString text;
        QString message;
        QList<int> values;
    } cases[] = {
        {QStringLiteral("45"), QString(), {45}},
        {QStringLiteral("45,150,243,021"), QString(), {45, 150, 243, 21}},
        {QStringLiteral("45,045"), head + QStringLiteral("で45が重複しています。"), {}},
        {QStringLiteral("45,46,45"), head + QStringLiteral("で重複した数値があります。"), {}},
        {QStringLiteral("20"), range, {}},
        {QStringLiteral("244"), range, {}},
        {QStringLiteral("2,99999"), range, {}},
        {QStringLiteral("1000,50"), range, {}},
        {QStringLiteral("1"), first, {}},
        {QString(), first, {}},
        {QStringLiteral("100,101,102,103,104,105,1060"), first, {}},   // 28 characters
        {QStringLiteral("45,"), head + QStringLiteral("の右終端は数値で終わる様にして下さい。"), {}},
        {QStringLiteral(",45"), head + QStringLiteral("の左端は数値で始まる様にして下さい。"), {}},
        {QStringLiteral("21,22,23,24,25,26,27,28"),
         head + QStringLiteral("の総数を21～243の範囲で複数の場合は7つ以内、カンマ区切りで入力して下さい。"), {}},
        {QStringLiteral("45,,46"), head + QStringLiteral("のカンマが2つ連続しています。"), {}},
    };
    // Leading zeros are dropped when the values are read, so 021 is accepted as 21 and 045 counts
    // as a repeat of 45. A repeat in a list of two names the value, and in a longer list the
    // message is a general one.
    for (const auto& c : cases) {
        const ParamCheck r = checkSosuIgai(c.text);
        EXPECT_EQ(r.message, c.message) << c.text.toStdString();
        // A refused text leaves no values behind, even when some of its items were good, as in
        // 45,20-style lists where one number is enough to refuse the whole.
        EXPECT_EQ(vec(r.values), vec(c.values)) << c.text.toStdString();
    }
}

TEST(SdataRules, ListOfLastDigitsCheck)
{
    const QString head = QStringLiteral("「総数の下1桁以外」");
    // The checks follow those of the list of sums, but a single character is a complete answer
    // here. The ten-item text gets the same message as an empty one, while eight digits, 15
    // characters long, get the message about more than 7 values.
    const struct {
        QString text;
        QString message;
        QList<int> values;
    } cases[] = {
        {QStringLiteral("0,5"), QString(), {0, 5}},
        {QStringLiteral("9"), QString(), {9}},
        {QStringLiteral("12"), head + QStringLiteral("の範囲は0～9です。"), {}},
        {QStringLiteral("3,3,4"), head + QStringLiteral("で重複した数値があります。"), {}},
        {QStringLiteral("3,3"), head + QStringLiteral("で3が重複しています。"), {}},
        {QString(), head + QStringLiteral("のテキストボックスを0～9の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。"), {}},
        {QStringLiteral("1,2,3,4,5,6,7,8,9,00"),
         head + QStringLiteral("のテキストボックスを0～9の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。"), {}},
        {QStringLiteral("1,2,3,4,5,6,7,8"),
         head + QStringLiteral("は0～9の範囲で複数の場合は7つ以内、カンマ区切りで入力して下さい。"), {}},
        {QStringLiteral("1,"), head + QStringLiteral("のテキストボックスの右終端は数値で終わる様にして下さい。"), {}},
        {QStringLiteral(",1"), head + QStringLiteral("のテキストボックスの左端は数値で始まる様にして下さい。"), {}},
        {QStringLiteral("1,,2"), head + QStringLiteral("でカンマが2つ連続しています。"), {}},
    };
    for (const auto& c : cases) {
        // Values come back in the order they were typed, as numbers, ready to be put into the rule
        // parameters.
        const ParamCheck r = checkShimo1Igai(c.text);
        EXPECT_EQ(r.message, c.message) << c.text.toStdString();
        EXPECT_EQ(vec(r.values), vec(c.values)) << c.text.toStdString();
    }
}

TEST(SdataRules, RangeAndContainsChecks)
{
    // Equal ends are a valid range of one sum; only a right end below the left one is refused.
    EXPECT_TRUE(checkHanni(100, 100).ok());
    EXPECT_TRUE(checkHanni(21, 243).ok());
    EXPECT_EQ(checkHanni(100, 99).message,
              QStringLiteral("「総数範囲指定」は○○～○○で右側の数値を左側の数値と同じかそれより大きい値にして下さい。"));
    // A lone 0 is a usable search text, since it occurs in sums such as 100 and 130. Only the
    // empty text is refused here.
    EXPECT_TRUE(checkFukumu(QStringLiteral("0")).ok());
    EXPECT_EQ(checkFukumu(QString()).message, QStringLiteral("「下記の数字を含む」に数値を入力して下さい。"));
}

TEST(SdataRules, TextBoxFilters)
{
    // The three filters share one signature, so a pointer to each fits in one table. When a filter
    // has a message its text comes back empty, which means that the whole entry is dropped and not
    // just the wrong character.
    const struct {
        FilterResult (*filter)(const QString&);
        QString in;
        QString out;
        QString message;
        // Whether the rule gets selected does not simply follow from success. The contains filter
        // still selects it after a wrong character, but not after a text that is too long or a
        // three-digit one starting with 0; the bulk count filter never does in these cases.
        bool selects;
    } cases[] = {
        {filterListText, QStringLiteral("45\r\n"), QStringLiteral("45"), QString(), true},
        {filterListText, QStringLiteral("4\n5\r"), QStringLiteral("45"), QString(), true},
        {filterListText, QStringLiteral("45,46"), QStringLiteral("45,46"), QString(), true},
        {filterListText, QStringLiteral("45 "), QString(), QStringLiteral("数値とカンマ以外は使えません。"), true},
        {filterListText, QStringLiteral("４5"), QString(), QStringLiteral("数値とカンマ以外は使えません。"), true},
        {filterFukumu, QStringLiteral("01"), QStringLiteral("01"), QString(), true},
        {filterFukumu, QStringLiteral("180"), QStringLiteral("180"), QString(), true},
        {filterFukumu, QStringLiteral("012"), QString(), QStringLiteral("3桁で左側1文字が0はありません。"), false},
        {filterFukumu, QStringLiteral("1234"), QString(), QStringLiteral("3桁以上は使えません。"), false},
        {filterFukumu, QStringLiteral("1a"), QString(), QStringLiteral("数値以外は使えません。"), true},
        {filterFukumu, QStringLiteral("1 "), QString(), QStringLiteral("数値以外は使えません。"), true},
        {filterIkkatsu, QStringLiteral("5"), QStringLiteral("5"), QString(), false},
        {filterIkkatsu, QStringLiteral("0"), QStringLiteral("0"), QString(), false},
        {filterIkkatsu, QStringLiteral("07"), QStringLiteral("07"), QString(), false},
        {filterIkkatsu, QStringLiteral("080"), QStringLiteral("080"), QString(), false},
        {filterIkkatsu, QStringLiteral("81"), QString(), QStringLiteral("1～80までの数値のみ使用出来ます。"), false},
        {filterIkkatsu, QStringLiteral("0080"), QString(), QStringLiteral("1～80までの数値のみ使用出来ます。"), false},
        {filterIkkatsu, QStringLiteral("a"), QString(), QStringLiteral("1～80の数字以外は使用できません。"), false},
        {filterIkkatsu, QStringLiteral("-1"), QString(), QStringLiteral("1～80の数字以外は使用できません。"), false},
    };
    // Line breaks are removed without a message, even in the middle of a text, while a blank or a
    // full-width digit is refused. For the bulk count both the length and the value matter: 080
    // passes as 80, but 0080 is refused although it has the same value.
    for (const auto& c : cases) {
        const FilterResult r = c.filter(c.in);
        EXPECT_EQ(r.text, c.out) << c.in.toStdString();
        EXPECT_EQ(r.message, c.message) << c.in.toStdString();
        EXPECT_EQ(r.selectsRule, c.selects) << c.in.toStdString();
    }
}

} // namespace

// The search's term reader and term checks, without a window: one table of terms
// and the first message or question each gives, in the order the search runs its
// checks.

#include "search/searchterms.h"

#include <gtest/gtest.h>

#include <limits>

using namespace hk;

namespace {

TEST(TermValue, ReadsLeadingDigitsOfEitherWidthInto64Bits)
{
    // Reading ends at the first character that is no digit: "12U" gives 12, while "U12" and "/05"
    // give 0, the same as an empty term, so a 0 alone does not show that a number was typed. The
    // 17-digit value would be rounded in a double; the 25-digit one stops at the largest int64_t
    // instead of wrapping round.
    const struct {
        const char16_t* term;
        int64_t value;
    } cases[] = {
        {u"", 0},
        {u"12", 12},
        {u"０１２３", 123},
        {u"1２3", 123},
        {u"0021", 21},
        {u"12U", 12},
        {u"U12", 0},
        {u"/05", 0},
        {u"99999999999999999", 99999999999999999LL},  // 17 digits, exact
        {u"9999999999999999999999999", std::numeric_limits<int64_t>::max()},
    };
    // EXPECT lets the loop go on after a failure, and the printed term tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(termValue(QString::fromUtf16(c.term)), c.value) << QString::fromUtf16(c.term).toStdString();
}

TEST(NormalizeTerm, DropsBlanksOfBothWidthsAndLineBreaks)
{
    // Blanks inside the term go too, not just those at its ends, and a line break is dropped as
    // "\r\n", as a lone "\n" or as a lone "\r".
    EXPECT_EQ(normalizeTerm(QStringLiteral(" 1 2\r\n3　4\n5\r6 ")), QStringLiteral("123456"));
    // A term made of blanks alone becomes empty. QString compares null and empty as equal, so
    // either would do here.
    EXPECT_EQ(normalizeTerm(QStringLiteral("　 　")), QString());
    EXPECT_EQ(normalizeTerm(QStringLiteral("奇数3偶数3")), QStringLiteral("奇数3偶数3"));
}

// One call of the check and its expected outcome. Rows are filled by position and may leave off
// the last three fields; a row that sets ask must therefore spell out icon and marked first, as
// "no question while ending" does.
struct Case {
    const char* name;
    // True checks the terms against the sum screen's columns, false against the count screen's;
    // the range messages name the screen accordingly.
    bool sum;
    // The meaning depends on the screen. Column 5 is the sum on the sum screen but the odd/even
    // ratio on the count screen; column 6 is the ratio on the first and the interval sum on the
    // second. Draw 1, date 2, moon age 9 and up/down 10 are the same on both.
    int column;
    // Runs from 0 to 18 and decides how many terms are needed. Conditions 11 to 13 are the ranges
    // and want complete values: a date must have eight characters there, while an ordinary search
    // takes "05/02". Condition 13 runs from term 1 to term 2 and compares them as values, so 9 to
    // 10 passes although "9" sorts after "10" as text.
    int condition;
    std::array<const char16_t*, 4> terms;
    TermCheck::Kind kind;
    // The whole message is compared, so a row fixes both the rule that speaks and the term it
    // names.
    const char16_t* text; // "" for a pass
    // Exclamation goes with a wrong character found by a column's own check. The general character
    // check, the range checks and the other failures keep Information, and the question about
    // unused terms has Question.
    MsgIcon icon = MsgIcon::Information;
    // The boxes whose characters are checked. With the mark of box 3 off, an "x" there gets past
    // the character check and leads to the question about unused terms instead.
    std::array<bool, 4> marked{true, true, true, true};
    // False leaves out the question: condition 0 with a second term filled in then passes.
    bool ask = true;
};

constexpr auto P = TermCheck::Pass;
constexpr auto F = TermCheck::Fail;
constexpr auto A = TermCheck::Ask;
constexpr auto X = MsgIcon::Exclamation;
constexpr auto Q = MsgIcon::Question;

// Some rows hold two faults to fix which is reported first. With "123456" and "1U" the letter in
// term 2 wins over the length of term 1, as characters are checked in all terms before lengths.
// Date patterns go term by term, so "05/5" in term 1 is reported before "05//01" in term 2. A last
// single digit may stand if it can begin a two-digit day: "05/1" passes, "05/5" fails, and so does
// "05/1/", where the slash closes the field.
const Case kCases[] = {
    // characters every column may use
    {"stray letter", false, 0, 0, {u"1x", u"", u"", u""}, F, u"「検索１」に使われない文字が含まれています。"},
    {"half-width u passes", false, 0, 0, {u"u", u"", u"", u""}, P, u""},
    {"full-width u fails", false, 0, 0, {u"ｕ", u"", u"", u""}, F, u"「検索１」に使われない文字が含まれています。"},
    {"unmarked box not char-checked", false, 0, 2, {u"1", u"2", u"x", u""}, A,
     u"「検索３」、「検索４」は関係なく検索が行われます、「検索３」を削除しますがよろしいですか？", Q,
     {true, true, false, false}},
    {"marked box char-checked", false, 0, 8, {u"1", u"2", u"3", u"x"}, F,
     u"「検索４」に使われない文字が含まれています。"},
    // required terms, then the question about terms not in use
    {"term 1 missing", false, 0, 0, {u"", u"", u"", u""}, F, u"「検索１」が入力されていません。"},
    {"term 2 missing before question", false, 0, 5, {u"1", u"", u"3", u"4"}, F, u"「検索２」が入力されていません。"},
    {"term 4 missing", false, 0, 8, {u"1", u"2", u"3", u""}, F, u"「検索４」が入力されていません。"},
    {"three unused", false, 0, 0, {u"1", u"2", u"3", u"4"}, A,
     u"「検索２」、「検索３」、「検索４」は関係なく検索が行われます、「検索２」、「検索３」、「検索４」を削除しますがよろしいですか？", Q},
    {"two unused", false, 0, 11, {u"1", u"2", u"", u"4"}, A,
     u"「検索２」、「検索３」、「検索４」は関係なく検索が行われます、「検索２」、「検索４」を削除しますがよろしいですか？", Q},
    {"one unused after two", false, 0, 3, {u"1", u"2", u"", u"4"}, A,
     u"「検索３」、「検索４」は関係なく検索が行われます、「検索４」を削除しますがよろしいですか？", Q},
    {"one unused after three", false, 0, 6, {u"1", u"2", u"3", u"4"}, A,
     u"「検索４」は関係なく検索が行われます、「検索４」を削除しますがよろしいですか？", Q},
    {"no question while ending", false, 0, 0, {u"1", u"2", u"", u""}, P, u"", MsgIcon::Information,
     {true, true, true, true}, false},
    {"condition 14 leaves term 3 alone", false, 0, 14, {u"1", u"2", u"3", u""}, P, u""},
    // range terms
    {"range: draw term too long", true, 1, 13, {u"100", u"12345", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「回数」の検索で「検索２」の文字の値が4桁以上になっています。(例：1234)"},
    {"range: leading zero counts", true, 1, 11, {u"01234", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「回数」の検索で「検索１」の文字の値が4桁以上になっています。(例：1234)"},
    {"range: below the sum screen's rows", true, 1, 12, {u"0", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「回数」の検索で「検索１」の文字の値は「総数決定画面」のリストの範囲外です。"},
    {"range: above the count screen's rows", false, 1, 11, {u"2038", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「回数」の検索で「検索１」の文字の値は「個数決定画面」のリストの範囲外です。"},
    {"range: newest draw accepted", false, 1, 11, {u"2037", u"", u"", u""}, P, u""},
    {"range: date with commas", true, 2, 11, {u"18,02,08", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「日付」の検索で「検索１」の文字の形式または数値が違います。(例：18/02/08)"},
    {"range: month 13", true, 2, 12, {u"18/13/01", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「日付」の検索で「検索１」の文字の形式または数値が違います。(例：18/02/08)"},
    {"range: full-width date", true, 2, 12, {u"18／02／08", u"", u"", u""}, P, u""},
    {"range: count screen date length only", false, 2, 12, {u"18/1/1", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「日付」の検索で「検索１」の文字の文字数が8文字になっていません。(例：18/02/08)"},
    {"range: numbers out of order", true, 4, 11, {u"01,15,20,31,23,41", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「過去の出目データ」の検索で「検索１」の数字が若い番号順に並んでいません。(×例：20,01,15,41,23,31)(○例：01,15,20,23,31,41)"},
    {"range: second number below 2", true, 4, 11, {u"20,01,15,41,23,31", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「過去の出目データ」の検索で「検索１」の文字の形式または数値(01～43)が違います。(例：01,02,03,04,05,06)"},
    {"range: numbers too short", true, 4, 11, {u"1,2,3,4,5,6", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「過去の出目データ」の検索で「検索１」の文字の値が17文字になっていません。(例：01,02,03,04,05,06)"},
    {"range: sum too short", true, 5, 11, {u"5", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「総数」の検索で「検索１」の数値が21～243になっていません。(例：123)"},
    {"range: odd/even not adding to six", true, 6, 11, {u"奇数4偶数3", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「奇数偶数割合」の検索で「検索１」の文字の形式が違います(例：奇数2偶数4)"},
    {"range: odd/even swapped", true, 6, 11, {u"偶数3奇数3", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「奇数偶数割合」の検索で「検索１」の文字の形式が違います(例：奇数2偶数4)"},
    {"range: count screen odd/even length only", false, 5, 11, {u"奇数4偶数3", u"", u"", u""}, P, u""},
    {"range: interval sum length", false, 6, 12, {u"123", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「間隔合計」の検索で「検索１」の数値が5～42になっていません。(例：21)"},
    {"range: moon age 30 as term 2", true, 9, 13, {u"3", u"30", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「月齢」の検索で「検索２」の数値が0～29になっていません。(例：12)"},
    {"range: moon age with a letter", true, 9, 11, {u"1U", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「月齢」の検索で「検索１」の文字に数字以外が含まれています。"},
    {"range: up/down length", true, 10, 11, {u"U3D", u"", u"", u""}, F,
     u"「検索１以上」、「検索１以下」「検索１～検索２」の「平均上下」の検索で「検索１」の文字数が4文字になっていません。(例：U2D4)"},
    // draw numbers and dates
    {"draw: four digits pass", true, 1, 0, {u"1234", u"", u"", u""}, P, u""},
    {"draw: full-width digits pass", false, 1, 0, {u"０１２３", u"", u"", u""}, P, u""},
    {"draw: five digits", false, 1, 0, {u"12345", u"", u"", u""}, F,
     u"「回数」の検索で「検索１」の数字が4桁以上になっています。"},
    {"draw: letter before length", false, 1, 0, {u"12U45", u"", u"", u""}, F,
     u"「回数」の検索で「検索１」の文字に数字以外が含まれています。", X},
    {"draw: characters of all terms first", false, 1, 2, {u"123456", u"1U", u"", u""}, F,
     u"「回数」の検索で「検索２」の文字に数字以外が含まれています。", X},
    {"draw: slash", true, 1, 0, {u"1/2", u"", u"", u""}, F,
     u"「回数」の検索で「検索１」の文字に数字以外が含まれています。", X},
    {"date: partial dates pass", true, 2, 9, {u"13/05/02", u"05/02", u"/05", u"05/1"}, P, u""},
    {"date: month 13 passes", false, 2, 3, {u"13/13/01", u"05/31", u"", u""}, P, u""},
    {"date: kanji, sum screen", true, 2, 0, {u"05月02", u"", u"", u""}, F,
     u"「日付」の検索で「検索１」の文字に日付以外の文字が含まれています。", X},
    {"date: kanji, count screen", false, 2, 0, {u"05月02", u"", u"", u""}, F,
     u"「日付」の検索で「検索１」の文字に使われない文字が含まれています。", X},
    {"date: nine characters", false, 2, 0, {u"13/05/021", u"", u"", u""}, F,
     u"「日付」の検索で「検索１」の文字は8文字以内で入力して下さい。"},
    {"date: double slash first", false, 2, 0, {u"5//5", u"", u"", u""}, F,
     u"「日付」の検索で「検索１」の文字に「//」が含まれています。"},
    {"date: slash before 5", false, 2, 0, {u"5/5", u"", u"", u""}, F,
     u"「日付」の検索で「検索１」の文字で月と日にちは2文字で入力して下さい。(例：01/05)"},
    {"date: closed single digit", false, 2, 0, {u"05/1/", u"", u"", u""}, F,
     u"「日付」の検索で「検索１」の文字で月と日にちは2文字で入力して下さい。(例：01/05)"},
    {"date: day 32", true, 2, 0, {u"05/32", u"", u"", u""}, F,
     u"「日付」の検索で「検索１」の文字で月と日にちは2文字で入力して下さい。(例：01/05)"},
    {"date: full-width passes patterns", false, 2, 0, {u"１３／０５／５", u"", u"", u""}, P, u""},
    {"date: patterns field by field", false, 2, 2, {u"05/5", u"05//01", u"", u""}, F,
     u"「日付」の検索で「検索１」の文字で月と日にちは2文字で入力して下さい。(例：01/05)"},
    // sums, ratios, interval sums, moon ages, up/down
    {"sum: bounds pass", true, 5, 2, {u"21", u"243", u"", u""}, P, u""},
    {"sum: leading zeros", true, 5, 0, {u"0021", u"", u"", u""}, P, u""},
    {"sum: 244", true, 5, 0, {u"244", u"", u"", u""}, F,
     u"「総数」の検索で「検索１」の数値の範囲が21～243になっていません。"},
    {"sum: slash is no digit", true, 5, 0, {u"1/5", u"", u"", u""}, F,
     u"「総数」の検索で「検索１」の文字に数字以外が含まれています。", X},
    {"sum: term 3 out of range", true, 5, 5, {u"21", u"22", u"300", u""}, F,
     u"「総数」の検索で「検索３」の数値の範囲が21～243になっていません。"},
    {"sum: 17 digits never overflow", true, 5, 0, {u"99999999999999999", u"", u"", u""}, F,
     u"「総数」の検索で「検索１」の数値の範囲が21～243になっていません。"},
    {"interval: 4", false, 6, 0, {u"4", u"", u"", u""}, F,
     u"「間隔合計」の検索で「検索１」の数値の範囲が5～42になっていません。"},
    {"interval: bounds", false, 6, 2, {u"5", u"42", u"", u""}, P, u""},
    {"moon: 30 in an unused box", true, 9, 14, {u"0", u"29", u"30", u""}, F,
     u"「月齢」の検索で「検索３」の数値の範囲が0～29になっていません。"},
    {"odd/even: full-width counts", false, 5, 0, {u"奇数３偶数３", u"", u"", u""}, P, u""},
    {"odd/even: too short", false, 5, 0, {u"奇数3偶数", u"", u"", u""}, F,
     u"「奇数偶数割合」の検索で「検索１」の文字数が6文字ではありません(例：奇数2偶数4)"},
    {"odd/even: keywords swapped", true, 6, 0, {u"偶数3奇数3", u"", u"", u""}, F,
     u"「奇数偶数割合」の検索で「検索１」のキーワードが違います。"},
    {"odd/even: 7", false, 5, 0, {u"奇数7偶数1", u"", u"", u""}, F,
     u"「奇数偶数割合」の検索で「検索１」の文字に使われない文字が含まれています。", X},
    {"odd/even: characters before lengths", false, 5, 2, {u"奇数3偶数", u"奇数8偶数1", u"", u""}, F,
     u"「奇数偶数割合」の検索で「検索２」の文字に使われない文字が含まれています。", X},
    {"odd/even: counts are characters only", false, 5, 0, {u"奇数奇偶数数", u"", u"", u""}, P, u""},
    {"up/down: full-width counts", true, 10, 2, {u"U０D６", u"UUDD", u"", u""}, P, u""},
    {"up/down: lower case", true, 10, 0, {u"u3d3", u"", u"", u""}, F,
     u"「平均上下」の検索で「検索１」のキーワードが違います(例：U2D4)"},
    {"up/down: 7", false, 10, 0, {u"U7D1", u"", u"", u""}, F,
     u"「平均上下」の検索で「検索１」の文字に使われない文字が含まれています。", X},
    {"up/down: five characters", false, 10, 0, {u"U3D33", u"", u"", u""}, F,
     u"「平均上下」の検索で「検索１」の文字数が4文字以外になっています。"},
    // order of a range, repeated terms
    {"order: 9 to 10 passes", false, 1, 13, {u"9", u"10", u"", u""}, P, u""},
    {"order: 10 to 9", false, 1, 13, {u"10", u"9", u"", u""}, F,
     u"「検索１～検索２」の検索条件で「検索２」よりも「検索１」のほうが大きい値になっています。"},
    {"repeated: equal range bounds", false, 9, 13, {u"12", u"12", u"", u""}, F, u"「検索１」と「検索２」が同じです。"},
    {"repeated: term left in box 3", false, 9, 13, {u"3", u"12", u"3", u""}, F, u"「検索１」と「検索３」が同じです。"},
    {"repeated: 3 and 4", false, 0, 8, {u"1", u"2", u"3", u"3"}, F, u"「検索３」と「検索４」が同じです。"},
};

TEST(CheckSearchTerms, FirstMessageOrQuestionInOrder)
{
    for (const Case& c : kCases) {
        // A new input for each case keeps terms and marks from carrying over to the next.
        TermCheckInput in;
        in.sum = c.sum;
        in.column = c.column;
        // Conditions 13 and 14 use two terms, yet a third left in its box raises no question. It
        // is still checked: under 14 a moon age of 30 in box 3 fails, and under 13 a 3 there
        // clashes with a 3 in term 1.
        in.condition = c.condition;
        for (int k = 0; k < 4; ++k)
            in.terms[size_t(k)] = QString::fromUtf16(c.terms[size_t(k)]);
        in.marked = c.marked;
        in.ask = c.ask;
        // The table runs from the newest draw down, so the first draw is the highest number. A
        // range term of 2037 passes, while 2038 and 0 are refused as outside the list. Rows about
        // these limits depend on the two values.
        in.firstDraw = 2037;
        in.lastDraw = 1;
        const TermCheck r = checkSearchTerms(in);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.text, QString::fromUtf16(c.text)) << c.name;
        // A row that expects a pass leaves icon at its default, which says nothing about the
        // result, so it is not compared.
        if (r.kind != TermCheck::Pass) {
            EXPECT_EQ(r.icon, c.icon) << c.name;
        }
    }
}

TEST(CheckSearchTerms, QuestionNamesTheTermsItEmpties)
{
    TermCheckInput in;
    in.condition = 0;
    in.terms = {QStringLiteral("1"), QString(), QStringLiteral("3"), QStringLiteral("4")};
    TermCheck r = checkSearchTerms(in);
    ASSERT_EQ(r.kind, TermCheck::Ask);
    // Condition 0 uses term 1 alone, so boxes 2 to 4 are not in use. Box 2 is already empty and
    // stays unmarked; only 3 and 4 are to be emptied.
    EXPECT_EQ(r.clear, (std::array<bool, 4>{false, false, true, true}));
    // After a Yes the emptied terms raise nothing more.
    in.terms[2].clear();
    // The test empties the boxes marked in clear itself and runs the check again on the same
    // input, where term 1 is all that condition 0 needs.
    in.terms[3].clear();
    r = checkSearchTerms(in);
    EXPECT_TRUE(r.passed());
}

TEST(CheckSearchTerms, CharacterStepIsReportedApart)
{
    // The search empties its hit count only once the character check has passed.
    TermCheckInput in;
    // The refused "x" ends the check at its first step, before the required terms are looked at.
    in.terms = {QStringLiteral("x"), QString(), QString(), QString()};
    EXPECT_EQ(checkSearchTerms(in).step, TermStep::Characters);
    // An empty box has no character to refuse, so the check gets as far as the required terms and
    // fails there. The step tells the two failures apart without reading the message.
    in.terms[0].clear();
    EXPECT_EQ(checkSearchTerms(in).step, TermStep::Missing);
}

TEST(TermsUsedBy, MatchesTheConditionCaptions)
{
    // The index is the condition number: 0 and 1 use one term, 2 to 4 two, 5 to 7 three, 8 to 10
    // four, then 11 and 12 one, 13 and 14 two, and 15 to 18 four. This number decides which empty
    // boxes count as missing.
    const int expected[19] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1, 1, 2, 2, 4, 4, 4, 4};
    // The bound and the array length go together, so a further condition needs both changed.
    for (int c = 0; c < 19; ++c)
        EXPECT_EQ(termsUsedBy(c), expected[c]) << c;
}

} // namespace

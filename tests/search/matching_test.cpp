// The search matchers over the sum and count screens' past-draw tables: the
// all-columns walk with the two screens' rules side by side, the one-column walk by
// kind of column, the stop and pump protocol, and the real history.
#include "core/app.h"
#include "core/appstate.h"
#include "history/fillers.h"
#include "platform/vbfunc.h"
#include "search/matching.h"
#include "search/matchpolicy.h"
#include "search/searchtext.h"
#include "search/termvalue.h"
#include "support/fakes.h"
#include "support/realtables.h"
#include "support/standins.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace hk;
using hk::test::StandInTable;

namespace {

// A stand-in table that counts the cells read, to show a walk that reads nothing.
class CountingTable : public StandInTable {
public:
    using StandInTable::StandInTable;
    // Filling a table must not pass through here, since the tests fill first and then expect a
    // count of zero.
    QString listItem(const QString& list, int index) const override
    {
        ++reads;
        return StandInTable::listItem(list, index);
    }
    // Mutable because listItem is const and the matchers take the table by const reference. The
    // count is never reset, so it adds up over all walks on the same table.
    mutable int reads = 0;
};

// Used only in failure messages, because the same cases run on both screens and the assertion
// alone would not tell which one failed.
const char* sourceName(SearchSource s)
{
    return s == SearchSource::Sosu ? "sum screen" : "count screen";
}

// The concrete type is returned so that a test can read the counter. One flag picks both the table
// name and its list names, so the two always belong to the same screen.
std::unique_ptr<CountingTable> makeTable(SearchSource s)
{
    const bool sum = s == SearchSource::Sosu;
    return std::make_unique<CountingTable>(sum ? QStringLiteral("frmSosu") : QStringLiteral("frmKosu"),
                                           sum ? sosuListNames() : kosuListNames());
}

// One past draw as both screens would show it; each screen shows only its own
// columns (the sum screen no interval sum, the count screen no sum).
struct Draw {
    // The field order matters: fourDraws() initialises these by position, and since all are
    // QString a swapped pair would still compile.
    QString kaisu, hiduke, youbi, deme, sosu, knkkGk, kigu, eto, rokuyo, getsurei, aveUd, shinki;
};

// Turns rows into columns. Item i of every list comes from draws[i], so one index addresses the
// same draw in every column, and an empty field still takes up its place.
void fill(StandInTable& t, const QList<Draw>& draws)
{
    // The member pointer picks the field, so each call below pairs one table column with one Draw
    // field. All twelve are set for either screen; the column a screen lacks must simply never
    // show up in its results.
    const auto col = [&](PastCol c, QString Draw::*m) {
        QStringList items;
        for (const Draw& d : draws)
            items << d.*m;
        t.setColumn(c, items);
    };
    col(PastCol::Kaisu, &Draw::kaisu);
    col(PastCol::Hiduke, &Draw::hiduke);
    col(PastCol::Youbi, &Draw::youbi);
    col(PastCol::Deme, &Draw::deme);
    col(PastCol::Sosu, &Draw::sosu);
    col(PastCol::KnkkGk, &Draw::knkkGk);
    col(PastCol::Kigu, &Draw::kigu);
    col(PastCol::Eto, &Draw::eto);
    col(PastCol::Rokuyo, &Draw::rokuyo);
    col(PastCol::Getsurei, &Draw::getsurei);
    col(PastCol::AveUd, &Draw::aveUd);
    col(PastCol::Shinki, &Draw::shinki);
}

// Four draws whose digits and texts are spread so that each case below picks
// its rows on purpose. Draw 1234's moon age is written with a trailing blank.
const QList<Draw>& fourDraws()
{
    // The order is part of the contract: expected hits are listed in row order, and some tests
    // take element 0 or 2 directly. Draw 7 is reported as 00007, because hits carry the five-digit
    // form of the draw number.
    static const QList<Draw> d{
        {"7", "18/02/08", "木", "01,05,12,20,33,41", "112", "40", "奇数4偶数2", "申", "大安", "22", "U3D3", "N"},
        {"12", "18/02/12", "月", "02,04,06,08,10,43", "73", "41", "奇数1偶数5", "子", "仏滅", "26", "U2D4", "常"},
        {"1234", "19/11/25", "月", "14,15,24,25,34,38", "150", "24", "奇数2偶数4", "寅", "先勝", "9 ", "U4D2", "常"},
        {"2000", "20/06/04", "木", "06,16,26,27,28,29", "132", "23", "奇数3偶数3", "午", "友引", "14", "U1D5", "N"},
    };
    return d;
}

// Keeps the draws reported through the sink apart from the count the matcher returns, so that the
// tests can check one against the other.
struct Walk {
    QStringList hits;
    MatchOutcome outcome;
    int pumps = 0;
    int stopTests = 0;
};

// Runs a matcher; `stopAfterRows` > 0 asks for a stop from that row's step on.
Walk run(const IPastDrawTable& t, const SearchRequest& req, bool allColumns, int stopAfterRows = 0)
{
    Walk r;
    // With stopAfterRows at 0 the left side is false, so no stop is ever asked and stopTests stays
    // 0. With 3, the first two steps answer no and the third answers yes, so rows 0 and 1 are
    // tested and row 2 is not. The lambdas hold r by reference, which is sound because loop does
    // not outlive this function.
    const LoopCtl loop =
        LoopCtl::of([&] { ++r.pumps; }, [&] { return stopAfterRows > 0 && ++r.stopTests >= stopAfterRows; });
    const HitSink hit = [&](const QString& draw) { r.hits << draw; };
    r.outcome = allColumns ? matchAllColumns(t, req, loop, hit) : matchOneColumn(t, req, loop, hit);
    return r;
}

// Column 0 means all columns, and 1 to 11 name one column of the given screen. The same number can
// mean another column on the other screen, so source and column go together.
SearchRequest request(SearchSource s, int column, int condition, const QStringList& terms)
{
    SearchRequest req;
    req.source = s;
    req.column = column;
    req.condition = condition;
    // Bounded by the four term slots as well as by the list; slots without a term keep their
    // default value.
    for (int i = 0; i < 4 && i < terms.size(); ++i)
        req.terms[size_t(i)] = terms[i];
    return req;
}

constexpr SearchSource kBoth[] = {SearchSource::Sosu, SearchSource::Kosu};

// One expected list serves both screens, so a case belongs here only if the two rules give the
// same rows. The hits are compared in row order, not as a set.
struct AllCase {
    int condition;
    QStringList terms;
    QStringList hits;
    const char* why;
};

} // namespace

// ---- the helpers the matchers stand on --------------------------------------

TEST(SearchTermValue, ReadsLeadingDigitsOfEitherWidthWithoutOverflow)
{
    // Reading stops at the first character that is not a digit, so 12a5 gives 12, and a leading
    // sign or blank gives 0 because nothing was read before it. Beyond the 64-bit range the value
    // stays at the maximum: the term ending in 808 is one too large and yields the same value as
    // the one ending in 807.
    const struct {
        QString term;
        int64_t value;
    } cases[] = {
        {"0012", 12},
        {"１２", 12},
        {"1２3", 123},
        {"12a5", 12},
        {"a12", 0},
        {"", 0},
        {"-5", 0},
        {" 5", 0},
        {"12345678901234567", 12345678901234567LL},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"9223372036854775808", std::numeric_limits<int64_t>::max()},
        {"99999999999999999999999999", std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(termValue(c.term), c.value) << c.term.toStdString();
    // The number form is the value written back as text, so leading zeros vanish. An empty term
    // becomes 0, which is why an empty search on the draw number column looks for a 0.
    EXPECT_EQ(termNumberForm("0012"), "12");
    EXPECT_EQ(termNumberForm(""), "0");
}

TEST(SearchTermValue, ZeroPaddedFormPadsDigitTextsOnly)
{
    // The width is a minimum and never cuts: 123456 keeps six digits at width 5. Old leading zeros
    // go before new ones are added, so 0012 at width 3 becomes 012. Text with a non-digit, and
    // empty text, comes back unchanged.
    EXPECT_EQ(zeroPaddedForm("7", 5), "00007");
    EXPECT_EQ(zeroPaddedForm("1234", 5), "01234");
    EXPECT_EQ(zeroPaddedForm("123456", 5), "123456");
    EXPECT_EQ(zeroPaddedForm("0012", 3), "012");
    EXPECT_EQ(zeroPaddedForm("１２", 2), "12");
    EXPECT_EQ(zeroPaddedForm("U3D3", 5), "U3D3");
    EXPECT_EQ(zeroPaddedForm("", 5), "");
}

TEST(SearchText, OrdersByCodePoint)
{
    // Only the sign is checked. The order is that of text, not numbers: the first characters
    // decide, so 9 comes after 10 and 100 before 99. The last check needs real code points,
    // because U+2000B is stored in UTF-16 as a pair starting with D840, which as a bare unit would
    // sort below the FF21 of the full-width A.
    EXPECT_GT(compareByCode(u"9", u"10"), 0);
    EXPECT_LT(compareByCode(u"100", u"99"), 0);
    EXPECT_LT(compareByCode(u"U3D3", u"u3d3"), 0);
    EXPECT_LT(compareByCode(u"12", u"123"), 0);
    EXPECT_EQ(compareByCode(u"申", u"申"), 0);
    // Kanji sort after digits. A range from 200 upwards over all columns therefore takes in every
    // row that has a kanji cell.
    EXPECT_GT(compareByCode(u"申", u"200"), 0);
    // A character beyond U+FFFF sorts after every BMP character, full-width forms too.
    EXPECT_GT(compareByCode(u"\U0002000B", u"Ａ"), 0);
}

TEST(SearchText, FoldMatchesThePlatformFoldAndTrimsOnlyTheRight)
{
    // The samples cover case, width and kana. The half-width ga is two characters, a letter and a
    // voicing mark, so a fold that works strictly one character at a time could differ from the
    // platform here.
    for (const QString s : {"U3D3", "u3d3", "Ｕ３Ｄ３", "18/02/08", "１８／０２", "ｶﾞ", "ガ", "が", "奇数3偶数3", "N", "ｎ", ""})
        EXPECT_EQ(searchFold(s), vbTextFold(s)) << s.toStdString();
    EXPECT_EQ(searchFold(u"カ"), searchFold(u"か"));
    // Ideographic space and tab count as blanks too, while a leading blank is kept and still makes
    // a cell differ.
    EXPECT_EQ(rightTrimmed("9 "), u"9");
    EXPECT_EQ(rightTrimmed("9\u3000\t"), u"9");
    EXPECT_EQ(rightTrimmed(" 9"), u" 9");
}

TEST(SearchPolicy, ColumnNumbersOfEachSource)
{
    // Numbers count from 1. Only 5 and 6 differ: the sum screen has its sum at 5, which moves the
    // odd/even split to 6, while the count screen has the split at 5 and the interval sum at 6.
    EXPECT_EQ(searchColumn(SearchSource::Sosu, 5), PastCol::Sosu);
    EXPECT_EQ(searchColumn(SearchSource::Sosu, 6), PastCol::Kigu);
    EXPECT_EQ(searchColumn(SearchSource::Kosu, 5), PastCol::Kigu);
    EXPECT_EQ(searchColumn(SearchSource::Kosu, 6), PastCol::KnkkGk);
    for (SearchSource s : kBoth) {
        EXPECT_EQ(searchColumn(s, 1), PastCol::Kaisu);
        EXPECT_EQ(searchColumn(s, 11), PastCol::Shinki);
        // 0 is the all-columns choice and 12 lies past the last column, so neither yields a
        // column.
        EXPECT_FALSE(searchColumn(s, 0));
        EXPECT_FALSE(searchColumn(s, 12));
        // Every column of the source's own table, none it lacks.
        auto t = makeTable(s);
        for (PastCol c : matchPolicy(s).columns)
            EXPECT_TRUE(t->hasColumn(c)) << sourceName(s);
    }
}

// ---- all columns -----------------------------------------------------------

// Cases on which the two screens agree: run against both.
TEST(SearchAllColumns, CasesBothScreensAgreeOn)
{
    // The conditions as these cases show them: 0 contains and 1 equals one term; 2, 5 and 8 want
    // two, three or four terms; 3, 6 and 9 want any of two, three or four contained, and 4, 7 and
    // 10 any of them equal; 14 to 18 take zero to three must terms and exclude on the rest, where
    // 14 has one of each, 15 one against three, 16 two against two, 17 three against one and 18
    // none against four.
    const AllCase cases[] = {
        {0, {"43"}, {"00012"}, "contains, numbers cell"},
        {1, {"月"}, {"00012", "01234"}, "equals the weekday cell"},
        {1, {"12"}, {"00012"}, "12 among six numbers is not a whole cell"},
        {1, {"u3d3"}, {"00007"}, "letter case ignored"},
        {0, {"１８／０２"}, {"00007", "00012"}, "full-width term finds half-width date"},
        {1, {"9"}, {"01234"}, "moon age written with a trailing blank"},
        {3, {"申", "子"}, {"00007", "00012"}, "either term"},
        {4, {"大安", "友引"}, {"00007", "02000"}, "equals either"},
        {6, {"寅", "午", "n"}, {"00007", "01234", "02000"}, "any of three"},
        {7, {"U2D4", "14", "木"}, {"00007", "00012", "02000"}, "equals any of three"},
        {8, {"14", "15", "24", "38"}, {"01234"}, "four terms in the numbers cell"},
        {8, {"14", "15", "24", "11"}, {}, "fourth only in the date"},
        {9, {"奇数1", "寅", "U1", "zz"}, {"00012", "01234", "02000"}, "any of four"},
        {10, {"7", "2000", "u4d2", "x"}, {"00007", "01234", "02000"}, "equals any of four"},
        {2, {"02", "43"}, {"00012"}, "both in one cell"},
        {5, {"14", "25", "38"}, {"01234"}, "three in one cell"},
        {14, {"月", "38"}, {"00012"}, "must-not term anywhere excludes"},
        {14, {"3", "３"}, {}, "terms equal under the loose comparison"},
        {15, {"常", "43", "x", "y"}, {"01234"}, "none of three"},
        {15, {"常", "43", "9", "zz"}, {}, "a must-not digit in the date or moon age"},
        {16, {"木", "U1", "申", "zz"}, {"02000"}, "must terms in different cells"},
        {17, {"06", "16", "26", "99"}, {"02000"}, "three in one cell, fourth nowhere"},
        {18, {"申", "子", "寅", "zz"}, {"02000"}, "none of four"},
        {18, {"N", "月", "zz", "yy"}, {}, "every row holds one"},
        {19, {"7"}, {}, "no such condition"},
    };
    // Condition 8 needs all four terms in a single cell on both screens: draw 1234 has 14, 15 and
    // 24 among its numbers but 11 only in the date 19/11/25, so it fails. Condition 16 lets its
    // two must terms lie apart, as 木 and U1 do in draw 2000.
    for (SearchSource s : kBoth) {
        auto t = makeTable(s);
        fill(*t, fourDraws());
        for (const AllCase& c : cases) {
            const Walk r = run(*t, request(s, 0, c.condition, c.terms), true);
            EXPECT_EQ(r.hits, c.hits) << sourceName(s) << ", condition " << c.condition << ": " << c.why;
            EXPECT_EQ(r.outcome.hits, c.hits.size());
            EXPECT_FALSE(r.outcome.stopped);
            // One pump for each of the four rows, whether the row matched or not.
            EXPECT_EQ(r.pumps, 4);
        }
    }
}

// Where the screens differ: the same-cell rule of conditions 2, 5 and 17, the
// fifth and sixth columns, and the range conditions over all columns.
TEST(SearchAllColumns, CasesWhereTheScreensDiffer)
{
    // The sum screen wants the must terms of 2, 5 and 17 in one cell; the count screen accepts
    // them spread over the row. Ranges 11 to 13 find nothing on the count screen. On the sum
    // screen one cell must meet both bounds: draw 7 has a cell 7 at or above 5 and a numbers cell
    // below 10, yet the range 5 to 10 does not find it.
    const struct {
        int condition;
        QStringList terms;
        QStringList sum, count;
        const char* why;
    } cases[] = {
        {2, {"月", "43"}, {}, {"00012"}, "terms in the weekday and the numbers cell"},
        {5, {"月", "奇数2", "38"}, {}, {"01234"}, "three terms in three cells"},
        {17, {"14", "15", "月", "zz"}, {}, {"01234"}, "third term only in the weekday cell"},
        {1, {"150"}, {"01234"}, {}, "the sum cell"},
        {1, {"24"}, {}, {"01234"}, "the interval-sum cell"},
        {11, {"200"}, {"00007", "00012", "01234", "02000"}, {}, "every row holds a kanji cell"},
        {13, {"U3D3", "U3D3"}, {"00007"}, {}, "only the cell U3D3 itself"},
        {13, {"u3d3", "u3d3"}, {}, {}, "case counts in a range"},
        {13, {"9", "9"}, {"01234"}, {}, "moon age with a trailing blank"},
        {13, {"2", "3"}, {"00007", "00012", "02000"}, {}, "by code: 22, 26, 2000 lie in it, 9 does not"},
        {13, {"5", "10"}, {}, {}, "no text is at least 5 and at most 10"},
        {12, {"u3d3"}, {"00007", "00012", "01234", "02000"}, {}, "digit cells sort before letters"},
    };
    auto sum = makeTable(SearchSource::Sosu);
    auto count = makeTable(SearchSource::Kosu);
    fill(*sum, fourDraws());
    fill(*count, fourDraws());
    for (const auto& c : cases) {
        const Walk rs = run(*sum, request(SearchSource::Sosu, 0, c.condition, c.terms), true);
        const Walk rc = run(*count, request(SearchSource::Kosu, 0, c.condition, c.terms), true);
        EXPECT_EQ(rs.hits, c.sum) << "sum screen, condition " << c.condition << ": " << c.why;
        EXPECT_EQ(rc.hits, c.count) << "count screen, condition " << c.condition << ": " << c.why;
        // Even without a branch every row is visited.
        EXPECT_EQ(rc.pumps, 4);
        // A condition with no rule still costs a full walk here, unlike the one-column walk, which
        // returns before its first step when it has no test.
        EXPECT_EQ(rs.pumps, 4);
    }
}

TEST(SearchAllColumns, TermsTheConditionDoesNotReadHaveNoEffect)
{
    for (SearchSource s : kBoth) {
        auto t = makeTable(s);
        fill(*t, fourDraws());
        // 検索３ and 検索４ hold terms that would exclude every row under 15..18.
        EXPECT_EQ(run(*t, request(s, 0, 14, {"月", "38", "3", "1"}), true).hits, QStringList{"00012"});
        // Were the other slots read as alternatives, draw 7 would also match by its number and
        // draw 2000 by the 27 among its numbers.
        EXPECT_EQ(run(*t, request(s, 0, 0, {"43", "7", "7", "7"}), true).hits, QStringList{"00012"});
    }
}

TEST(SearchAllColumns, OtherColumnChoiceOrEmptyTableReadsNothing)
{
    for (SearchSource s : kBoth) {
        auto t = makeTable(s);
        fill(*t, fourDraws());
        // A request naming one column is not for this walk, which returns at once and leaves it to
        // matchOneColumn. The term 1 does occur in the table, so an empty result cannot come from
        // a lack of matches.
        for (int column : {1, 5, 11}) {
            const Walk r = run(*t, request(s, column, 0, {"1"}), true);
            EXPECT_TRUE(r.hits.isEmpty());
            EXPECT_EQ(r.outcome.hits, 0);
            EXPECT_EQ(r.pumps, 0);
        }
        // Checked after all three calls, so none of them read a single cell.
        EXPECT_EQ(t->reads, 0) << sourceName(s);

        auto empty = makeTable(s);
        const Walk r = run(*empty, request(s, 0, 0, {"1"}), true);
        EXPECT_EQ(r.pumps, 0);
        EXPECT_EQ(r.outcome.hits, 0);
        // A walk that ends for lack of rows is not a stopped one; the flag is set only when the
        // stop hook said so.
        EXPECT_FALSE(r.outcome.stopped);
    }
}

TEST(SearchAllColumns, EmptyTermOccursInNonEmptyCellsOnly)
{
    for (SearchSource s : kBoth) {
        auto t = makeTable(s);
        // A draw with every field empty gives a row that exists but has nothing in any cell.
        Draw blank{};
        Draw one = fourDraws()[0];
        fill(*t, {blank, one});
        // An empty term is contained in any cell with text and in no empty cell, so only the
        // second row matches.
        EXPECT_EQ(run(*t, request(s, 0, 0, {""}), true).hits, QStringList{"00007"});
        // The reverse under condition 18: the blank row contains none of the terms and is found,
        // while draw 7 contains them and is excluded. The reported number is empty and not 00000,
        // because the padding leaves empty text alone.
        EXPECT_EQ(run(*t, request(s, 0, 18, {"", "", "", ""}), true).hits, QStringList{""});
    }
}

// ---- stops, for both walks -----------------------------------------------------

TEST(SearchMatchers, StopIsSeenAtTheStepBeforeARow)
{
    for (SearchSource s : kBoth) {
        auto t = makeTable(s);
        fill(*t, fourDraws());
        for (bool all : {true, false}) {
            // 常 is found in rows 1 and 2 by either walk (column 11 新規 is condition 1 only).
            const SearchRequest req = request(s, all ? 0 : 11, 1, {"常"});
            // The full walk comes first, to prove that row 2 would be a hit. Without it, the
            // shorter list after the stop would show nothing.
            const Walk whole = run(*t, req, all);
            EXPECT_EQ(whole.hits, (QStringList{"00012", "01234"}));
            EXPECT_FALSE(whole.outcome.stopped);

            // A stop at row 2's step: row 1's hit stands, row 2 is never tested.
            const Walk stopped = run(*t, req, all, 3);
            EXPECT_EQ(stopped.hits, QStringList{"00012"}) << sourceName(s) << (all ? " all" : " one");
            EXPECT_EQ(stopped.outcome.hits, 1);
            EXPECT_TRUE(stopped.outcome.stopped);
            // The step that sees the stop has already pumped, so the count is one more than the
            // rows tested.
            EXPECT_EQ(stopped.pumps, 3);

            // A stop asked at the first step: no row is tested or recorded.
            const Walk atOnce = run(*t, request(s, all ? 0 : 2, 0, {"18/02/08"}), all, 1);
            // The date asked for is that of row 0, so a hit would appear here if the stop were
            // tested after the row.
            EXPECT_TRUE(atOnce.hits.isEmpty());
            EXPECT_EQ(atOnce.outcome.hits, 0);
            EXPECT_TRUE(atOnce.outcome.stopped);
            EXPECT_EQ(atOnce.pumps, 1);
        }
    }
}

TEST(SearchMatchers, WorkWithoutHooks)
{
    auto t = makeTable(SearchSource::Kosu);
    fill(*t, fourDraws());
    // Neither a pump, a stop test nor a hit sink is given. The matchers must cope with their
    // absence and still count hits: 月 is the weekday of draws 12 and 1234, hence 2 from both
    // walks.
    const MatchOutcome all = matchAllColumns(*t, request(SearchSource::Kosu, 0, 1, {"月"}), LoopCtl{});
    const MatchOutcome one = matchOneColumn(*t, request(SearchSource::Kosu, 3, 1, {"月"}), LoopCtl{});
    EXPECT_EQ(all.hits, 2);
    EXPECT_EQ(one.hits, 2);
}

// ---- one column ----------------------------------------------------------------

namespace {

// Names the column by its kind and not by number, since the number may differ between the screens;
// columnNumber() turns it into the number for each.
struct ColumnCase {
    PastCol column;
    QStringList cells;
    int condition;
    QStringList terms;
    QList<int> rows; // indexes of the rows found
    const char* why;
};

// A table holding `cells` in `column` and draw numbers 1, 2, 3… (or the cells
// themselves when the column is 回数).
void fillColumn(StandInTable& t, PastCol column, const QStringList& cells)
{
    QStringList draws;
    for (int i = 0; i < cells.size(); ++i)
        draws << QString::number(i + 1);
    // The draw number in row r is r + 1, which expectedDraws() relies on. For the draw number
    // column itself both calls store the same list, and the counted numbers go unused.
    t.setColumn(PastCol::Kaisu, column == PastCol::Kaisu ? cells : draws);
    t.setColumn(column, cells);
}

// Builds the reported form of each row: row 0 is 00001 in most cases, but 00012 when the column
// under test holds the draw numbers and its first cell is 12.
QStringList expectedDraws(const ColumnCase& c)
{
    QStringList out;
    for (int r : c.rows)
        out << zeroPaddedForm(c.column == PastCol::Kaisu ? c.cells[r].trimmed() : QString::number(r + 1), 5);
    return out;
}

// The inverse of searchColumn(). A result of 0 says the screen lacks the column, and must not go
// into a request, where 0 would mean all columns.
int columnNumber(SearchSource s, PastCol c)
{
    const auto& cols = matchPolicy(s).columns;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] == c)
            return int(i) + 1;
    return 0;
}

} // namespace

// Every kind of column, run on every source that has the column under its own
// column number.
TEST(SearchOneColumn, CasesByKindOfColumn)
{
    // Mixed lengths make text order and number order disagree. From 950 upwards, 1012 and 1000
    // must be found as 01012 and 01000, though as plain text both would sort before 950.
    const QStringList draws{"12", "112", "120", "1012", "13", "100", "950", "999", "1000"};
    // The last cell repeats 9 with a trailing blank, so both must be found by the same terms. In
    // two-digit form 8 and 1 become 08 and 01 and fall below 09.
    const QStringList moon{"9", "10", "11", "29", "8", "1", "9 "};
    // Year, month and day have fixed widths, so comparing by character code already gives date
    // order and no padding is needed.
    const QStringList dates{"18/01/31", "18/02/01", "18/02/15", "18/02/28", "18/03/01"};
    const QStringList updown{"U0D6", "U3D3", "U4D2", "U6D0", "U2D4"};
    const QStringList deme{"01,05,12,20,33,41", "02,04,06,08,10,43", "14,15,24,25,34,38"};
    const QStringList split{"奇数3偶数3", "奇数4偶数2", "奇数1偶数5"};
    // Padded to three digits, 80 to 120 becomes 080 to 120, which takes in 099 and 112 and leaves
    // out 073 and 150.
    const QStringList sums{"73", "112", "150", "99"};
    const QStringList spans{"5", "12", "4", "13", "41"};
    // Two comparisons are at work. Equality uses number forms in the number columns and ignores
    // case and width in the text columns. Ranges compare by code: number columns are first padded
    // to five digits for draws, three for sums and two for moon ages and interval sums, while text
    // columns are taken as typed, so u3d3 and U3D3 differ there.
    const ColumnCase cases[] = {
        {PastCol::Kaisu, draws, 0, {"012"}, {0, 1, 2, 3}, "term in number form"},
        {PastCol::Kaisu, draws, 0, {"00000000000000012"}, {0, 1, 2, 3}, "17-digit term"},
        {PastCol::Kaisu, draws, 1, {"0012"}, {0}, "equal number forms"},
        {PastCol::Kaisu, draws, 1, {"１２"}, {0}, "full-width digits"},
        {PastCol::Kaisu, draws, 1, {"99999999999999999999999"}, {}, "a term too long for any draw"},
        {PastCol::Kaisu, draws, 0, {""}, {2, 3, 5, 6, 8}, "an empty term is searched as 0"},
        {PastCol::Kaisu, draws, 11, {"950"}, {3, 6, 7, 8}, "five-digit forms: 01000 after 00950"},
        {PastCol::Kaisu, draws, 12, {"13"}, {0, 4}, "at or before 00013"},
        {PastCol::Kaisu, draws, 13, {"100", "100"}, {5}, "both bounds included"},
        {PastCol::Kaisu, draws, 14, {"1", "2"}, {4, 5, 8}, "contains 1, not 2"},
        {PastCol::Getsurei, moon, 11, {"9"}, {0, 1, 2, 3, 6}, "two-digit forms: 10 and 11 after 09"},
        {PastCol::Getsurei, moon, 1, {"09"}, {0, 6}, "trailing blank trimmed"},
        {PastCol::Hiduke, dates, 13, {"18/02/01", "18/02/28"}, {1, 2, 3}, "dates as typed, bounds included"},
        {PastCol::Hiduke, dates, 0, {"１８／０２"}, {1, 2, 3}, "full-width term"},
        {PastCol::AveUd, updown, 11, {"U3D3"}, {1, 2, 3}, "ordered by the digit after U"},
        {PastCol::AveUd, updown, 11, {"u3d3"}, {}, "case counts in a range"},
        {PastCol::AveUd, updown, 12, {"u3d3"}, {0, 1, 2, 3, 4}, "upper case before lower"},
        {PastCol::AveUd, updown, 1, {"u3d3"}, {1}, "case ignored when equal"},
        {PastCol::Kigu, split, 11, {"奇数3偶数3"}, {0, 1}, "ordered by the odd count"},
        {PastCol::Kigu, split, 0, {"奇数３"}, {0}, "full-width digit"},
        {PastCol::Shinki, {"N", "常", "N"}, 1, {"n"}, {0, 2}, "lower case"},
        {PastCol::Shinki, {"N", "常", "N"}, 1, {"Ｎ"}, {0, 2}, "full width"},
        {PastCol::Deme, deme, 0, {""}, {0, 1, 2}, "an empty term in every row"},
        {PastCol::Deme, deme, 0, {"43", "x", "y", "z"}, {1}, "unread terms ignored"},
        {PastCol::Deme, deme, 1, {"01,05,12,20,33,41"}, {0}, "whole cell"},
        {PastCol::Deme, deme, 2, {"05", "41"}, {0}, "both"},
        {PastCol::Deme, deme, 3, {"05", "43"}, {0, 1}, "either"},
        {PastCol::Deme, deme, 4, {"01,05,12,20,33,41", "x"}, {0}, "equals either"},
        {PastCol::Deme, deme, 5, {"14", "25", "38"}, {2}, "all three"},
        {PastCol::Deme, deme, 6, {"43", "38", "x"}, {1, 2}, "any of three"},
        {PastCol::Deme, deme, 7, {"x", "y", "02,04,06,08,10,43"}, {1}, "equals any of three"},
        {PastCol::Deme, deme, 8, {"01", "05", "12", "41"}, {0}, "all four"},
        {PastCol::Deme, deme, 9, {"x", "y", "z", "34"}, {2}, "any of four"},
        {PastCol::Deme, deme, 10, {"x", "y", "z", "14,15,24,25,34,38"}, {2}, "equals any of four"},
        {PastCol::Deme, deme, 11, {"02"}, {1, 2}, "as typed, by code"},
        {PastCol::Deme, deme, 14, {"0", "43"}, {0}, "contains 0 not 43"},
        {PastCol::Deme, deme, 15, {"1", "0", "x", "y"}, {2}, "contains 1, none of the rest"},
        {PastCol::Deme, deme, 16, {"1", "4", "0", "x"}, {2}, "1 and 4, neither 0 nor x"},
        {PastCol::Deme, deme, 17, {"12", "20", "33", "43"}, {0}, "three and not the fourth"},
        {PastCol::Deme, deme, 17, {"12", "20", "33", "41"}, {}, "the fourth too"},
        {PastCol::Deme, deme, 18, {"43", "38", "x", "y"}, {0}, "none of four"},
        {PastCol::Sosu, sums, 13, {"80", "120"}, {1, 3}, "three-digit forms: 099 and 112"},
        {PastCol::Sosu, sums, 1, {"0112"}, {1}, "number form"},
        {PastCol::KnkkGk, spans, 13, {"5", "12"}, {0, 1}, "two-digit forms"},
        {PastCol::KnkkGk, spans, 1, {"012"}, {1}, "number form"},
    };
    for (const ColumnCase& c : cases) {
        for (SearchSource s : kBoth) {
            // Looked up for each screen, so the sum cases run only on the sum screen and the
            // interval-sum cases only on the count screen.
            const int column = columnNumber(s, c.column);
            if (column == 0)
                continue; // the sum or interval-sum column of the other screen
            auto t = makeTable(s);
            fillColumn(*t, c.column, c.cells);
            const Walk r = run(*t, request(s, column, c.condition, c.terms), false);
            EXPECT_EQ(r.hits, expectedDraws(c))
                << sourceName(s) << ", column " << column << ", condition " << c.condition << ": " << c.why;
            EXPECT_EQ(r.outcome.hits, c.rows.size());
            // Every row gets a step, so a hit never ends the walk early.
            EXPECT_EQ(r.pumps, c.cells.size());
        }
    }
}

TEST(SearchOneColumn, ColumnsFiveAndSixDifferByScreen)
{
    Draw d = fourDraws()[2]; // sum 150, interval sum 24, 奇数2偶数4
    for (SearchSource s : kBoth) {
        auto t = makeTable(s);
        fill(*t, {d});
        const bool sum = s == SearchSource::Sosu;
        // The same request is sent to both screens. On the count screen column 5 holds the
        // odd/even split, so 150 cannot equal it even though the draw has that sum.
        EXPECT_EQ(run(*t, request(s, 5, 1, {"150"}), false).outcome.hits, sum ? 1 : 0) << sourceName(s);
        EXPECT_EQ(run(*t, request(s, 6, 1, {"24"}), false).outcome.hits, sum ? 0 : 1) << sourceName(s);
        EXPECT_EQ(run(*t, request(s, sum ? 6 : 5, 1, {"奇数2偶数4"}), false).outcome.hits, 1) << sourceName(s);
    }
}

TEST(SearchOneColumn, WithoutATestNothingIsRead)
{
    // Each pair lacks a test for its own reason: 0, 12 and -1 are not single columns; weekday, 7
    // and 8 have no ranges; column 11 knows only condition 1; 19 and -1 are not conditions. The
    // matcher must find this out before its first step, so neither a pump nor a read happens.
    const struct {
        int column, condition;
    } none[] = {{0, 0}, {12, 0}, {-1, 1}, {3, 11}, {7, 12}, {8, 13}, {11, 0}, {11, 18}, {1, 19}, {1, -1}};
    for (SearchSource s : kBoth) {
        auto t = makeTable(s);
        fill(*t, fourDraws());
        for (const auto& c : none) {
            const Walk r = run(*t, request(s, c.column, c.condition, {"月", "1", "1", "1"}), false);
            EXPECT_EQ(r.outcome.hits, 0);
            EXPECT_FALSE(r.outcome.stopped);
            EXPECT_EQ(r.pumps, 0) << "column " << c.column << ", condition " << c.condition;
        }
        EXPECT_EQ(t->reads, 0) << sourceName(s);
    }
}

TEST(SearchOneColumn, EmptyTableFindsNothing)
{
    for (SearchSource s : kBoth) {
        auto t = makeTable(s);
        // Column 1 with condition 0 does have a test, so the zero pumps here come from the missing
        // rows alone.
        const Walk r = run(*t, request(s, 1, 0, {"1"}), false);
        EXPECT_EQ(r.pumps, 0);
        EXPECT_EQ(r.outcome.hits, 0);
    }
}

// ---- the real history -------------------------------------------------------------

class SearchRealHistory : public ::testing::Test {
protected:
    // Declared before app and therefore destroyed after it, since app gets its services from here.
    test::FakeServices fx;
    App app;
    StandInTable sosu{QStringLiteral("frmSosu"), sosuListNames()};
    StandInTable kosu{QStringLiteral("frmKosu"), kosuListNames()};

    void SetUp() override
    {
        // Services and default state come first because filling the tables works through app. If
        // either fill fails, the fatal assertion makes the framework skip the test body.
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        // The flag must go with the table: true for the sum screen, false for the count screen.
        ASSERT_TRUE(test::fillRealTable(app, sosu, true));
        ASSERT_TRUE(test::fillRealTable(app, kosu, false));
    }
    void TearDown() override
    {
        // Runs even after a failed SetUp, so it may meet a table that was never filled.
        sosu.unload();
        kosu.unload();
    }
    StandInTable& table(SearchSource s) { return s == SearchSource::Sosu ? sosu : kosu; }
};

// As the search command calls them: all columns first, then the one column while
// nothing was found.
TEST_F(SearchRealHistory, DrawNumberFindsThatDrawOnly)
{
    for (SearchSource s : kBoth) {
        const SearchRequest req = request(s, 1, 1, {"2037"});
        const Walk all = run(table(s), req, true);
        // The request names column 1, so the all-columns walk declines without a step; the
        // one-column walk then does the work.
        EXPECT_EQ(all.outcome.hits, 0);
        EXPECT_EQ(all.pumps, 0);
        const Walk one = run(table(s), req, false);
        EXPECT_EQ(one.hits, QStringList{"02037"}) << sourceName(s);
        // The history is held newest first, so draw 2037 is the very first row, yet the walk still
        // goes through all 2037.
        EXPECT_EQ(one.pumps, 2037);
    }
}

TEST_F(SearchRealHistory, AllColumnsAgreeWithTheOneColumnTheTermCanOnlyEqual)
{
    for (SearchSource s : kBoth) {
        // These four columns have the same numbers on both screens, and each term can equal a cell
        // of its own column only, so both walks must give identical lists.
        for (const auto& [column, term] : {std::pair{3, QString("月")}, std::pair{10, QString("U3D3")},
                                          std::pair{7, QString("申")}, std::pair{8, QString("大安")}}) {
            const Walk all = run(table(s), request(s, 0, 1, {term}), true);
            const Walk one = run(table(s), request(s, column, 1, {term}), false);
            EXPECT_GT(all.hits.size(), 0);
            // Together with the lower bound this rules out a match of two empty lists or of two
            // lists holding every draw, which would prove nothing.
            EXPECT_LT(all.hits.size(), 2037);
            EXPECT_EQ(all.hits, one.hits) << sourceName(s) << ", " << term.toStdString();
        }
    }
    // Both screens show the same draws: a term in none of their differing columns
    // finds the same rows.
    const Walk sum = run(sosu, request(SearchSource::Sosu, 0, 14, {"U3D3", "木"}), true);
    // Condition 14 keeps rows that contain U3D3 and have 木 nowhere; neither the sum nor the
    // interval sum can hold either term.
    const Walk count = run(kosu, request(SearchSource::Kosu, 0, 14, {"U3D3", "木"}), true);
    EXPECT_GT(sum.hits.size(), 0);
    EXPECT_EQ(sum.hits, count.hits);
}

TEST_F(SearchRealHistory, RangeOfDrawNumbersAndMoonAges)
{
    for (SearchSource s : kBoth) {
        // Hits follow row order, and rows run from the newest draw down, hence the descending
        // list.
        const Walk top = run(table(s), request(s, 1, 11, {"2030"}), false);
        EXPECT_EQ(top.hits, (QStringList{"02037", "02036", "02035", "02034", "02033", "02032", "02031", "02030"}));
        // Compared as plain text, 70 and 800 would also lie between 7 and 9; the five-digit forms
        // keep the range to three draws.
        const Walk low = run(table(s), request(s, 1, 13, {"7", "9"}), false);
        EXPECT_EQ(low.hits, (QStringList{"00009", "00008", "00007"}));
        // Moon ages run 0..29 or so: 9 and above by two-digit forms, not by text.
        const Walk moon = run(table(s), request(s, 9, 11, {"9"}), false);
        for (const QString& d : moon.hits) {
            // Works only because the history is newest first without gaps: draw 2037 is row 0 and
            // draw 1 is row 2036.
            const int row = 2037 - d.toInt();
            // Trimmed because a moon age cell may carry a trailing blank, which would spoil the
            // conversion to a number.
            EXPECT_GE(table(s).cell(PastCol::Getsurei, row).trimmed().toInt(), 9) << d.toStdString();
        }
        // The loop alone would pass with few hits or none. As text, only an age of 9 itself is at
        // or after 9, a small share of the draws; a count above 1000 shows that 10 to 29 were
        // found too.
        EXPECT_GT(moon.hits.size(), 1000);
    }
}

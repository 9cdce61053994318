// The details grid's tools without a window: the column input rules (one table of
// column, text → refusal or search), the search text's checks, paint colours, the
// matching and marking over plain cells, and the CSV text.
#include "details/gridtools.h"
#include "platform/vbfunc.h"

#include <gtest/gtest.h>

#include <vector>

using namespace hk;
using namespace hk::details;

namespace {

// columnRuleMessage gives back the refusal to show, and an empty text when there is none.
const QString kSearch; // the text passes: the search goes on

// `sum` picks the layout. It changes what columns 4 and 5 hold, and for some columns also the
// wording of the refusal or which one is given.
struct RuleCase {
    int col;
    bool sum;
    const char* text;
    QString want;
};

// The literals are read as UTF-8, so the file has to be saved in that encoding.
QString m(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST(ColumnRules, EachColumnRefusesWhatCannotOccurAndLetsPiecesThrough)
{
    // S stands for the sum layout and K for the count layout throughout the table.
    const bool S = true, K = false;
    const QString three = m("3桁以上の数値があります。");
    const QString dateRange = m("「日付」に使われない範囲の数値が含まれています。");
    const QString zeroPad = m("10以下の数値は01の様に前に0を付けて下さい。");
    const QString udFormat = m("「平均上下」のフォーマットではありません。(例:U4D2)");
    const QString dayBad = m("「日付」の日にちの値が正しくありません。");
    // When a text breaks several rules the first one checked decides, so the order of the checks
    // is part of what is fixed here. In column 5 of the count layout "100" fails by its value,
    // while "005" is worth 5, passes that and fails by its length. Pieces of a value pass because
    // a search may look for a part: "10/" or "U4". A full date must exist: 25/02/29 is refused,
    // 24/02/29 is not. A single number may be "5", but in a list it has to be written 05.
    const RuleCase cases[] = {
        // every column: an empty text
        {0, S, "", m("検索した文字(文字列)が見つかりませんでした。")},
        {7, K, "", m("検索した文字(文字列)が見つかりませんでした。")},
        // 回数
        {0, S, "2037", kSearch},
        {0, K, "１２", kSearch},
        {0, S, "20a", m("数字以外が含まれています。")},
        // 日付
        {1, S, "00/10/05", kSearch},
        {1, S, "00/10/04", m("「日付」の00/10/05より以前のデータはありません。")},
        {1, S, "10/", kSearch},
        {1, S, "31", kSearch},
        {1, S, "32", m("「日付」に31以上が含まれています。")},
        {1, S, "250925", m("「日付」に31以上が含まれています。")},
        {1, S, "1月", m("数字とスラッシュ以外が含まれています。")},
        {1, S, "月", m("数字がありません。")},
        {1, S, "25-09", m("数字とスラッシュ以外が含まれています。")},
        {1, S, "00/10/051", m("「日付」に8文字以上はありません。")},
        {1, K, "00/10/051", three},
        {1, S, "123/05", m("スラッシュとスラッシュの間隔は2桁の数値でなければなりません。")},
        {1, S, "2509/25", m("スラッシュとスラッシュの間隔は2桁の数値でなければなりません。")},
        {1, S, "123/4", dateRange},
        {1, S, "10/35", dateRange},
        {1, S, "/", m("スラッシュのみになっています。")},
        {1, S, "10//", m("連続でスラッシュが含まれています。")},
        {1, S, "10/5/", m("スラッシュで挟んだ数値は2桁の数値になる様にして下さい。")},
        {1, S, "2/09/251", m("「日付」のスラッシュの位置が正しくありません。")},
        {1, S, "25/13/01", m("「日付」の月の値が正しくありません。")},
        {1, S, "25/00/01", m("「日付」の月の値が正しくありません。")},
        {1, S, "25/09/00", dayBad},
        {1, S, "010", three},
        {1, S, "１０/", kSearch},
        {1, K, "09/25", kSearch},
        // the thirtieth of February is no date; a leap day is
        {1, S, "25/02/30", dayBad},
        {1, S, "25/02/29", dayBad},
        {1, S, "24/02/29", kSearch},
        // every two-digit year lies in 2000..2099
        {1, S, "31/01/05", kSearch},
        {1, K, "99/12/31", kSearch},
        // 曜日
        {2, S, "月", kSearch},
        {2, K, "火", m("「曜日」以外の文字が含まれています。")},
        {2, S, "月木", m("「曜日」には1文字以上はありません。")},
        // 過去の出目データ
        {3, S, "5", kSearch},
        {3, S, "43", kSearch},
        {3, S, "07,13", kSearch},
        {3, K, "07,１３", kSearch},
        {3, S, "07,5", zeroPad},
        {3, S, "07,50", zeroPad},
        {3, S, "07,1,13", zeroPad},
        {3, S, "44", m("43以上の数値が含まれています。")},
        {3, S, "01,44", m("01～43以上の数値があります。")},
        {3, S, ",", m("カンマのみです。")},
        {3, S, "07,,13", m("カンマが2つ続いて含まれています。")},
        {3, S, "107,13", m("カンマとカンマの間隔は2桁の数値でなければなりません。")},
        {3, S, "07,131", three},
        {3, S, "123", three},
        {3, S, "0a", m("半角数字とカンマ以外が含まれています。")},
        // 総数 (sum layout)
        {4, S, "243", kSearch},
        {4, S, "244", m("243以上の数字が含まれています。")},
        {4, S, "0", m("「総数」は先頭に0を付けずに入力して下さい。")},
        {4, S, "012", m("「総数」は先頭に0を付けずに入力して下さい。")},
        {4, S, "1000", m("「総数」が3文字以上の数値になっています。")},
        {4, S, "1a", m("数字以外が含まれています。")},
        // 奇数偶数割合 (column 5 of the sum layout, 4 of the count layout)
        {5, S, "奇数3", kSearch},
        {4, K, "奇数3偶数3", kSearch},
        {4, K, "奇数7", m("「奇数偶数割合」に使われていない文字が含まれています。")},
        {5, S, "割合", m("「奇数偶数割合」に使われていない文字が含まれています。")},
        // 間隔合計 (count layout): the value rule comes before the length rule
        {5, K, "42", kSearch},
        {5, K, "05", kSearch},
        {5, K, "43", m("42以上の数字が含まれています。")},
        {5, K, "100", m("42以上の数字が含まれています。")},
        {5, K, "005", m("2桁以上の数字が含まれています。")},
        {5, K, "4a", m("数字以外が含まれています。")},
        // 干支: the length message differs by layout
        {6, S, "子", kSearch},
        {6, S, "子丑", m("「干支」には1文字以上はありません。")},
        {6, K, "子丑", m("「干支」は1文字以上はありません。")},
        {6, K, "猫", m("「干支」以外の文字が含まれています。")},
        // 六曜
        {7, S, "友引", kSearch},
        {7, K, "友", kSearch},
        {7, S, "大安赤", m("「六曜」は2文字以上はありません。")},
        {7, K, "大安赤", m("「六曜」には2桁以上の文字はありません。")},
        {7, S, "赤字", m("「六曜」以外の文字が含まれています。")},
        // 月齢
        {8, S, "0", kSearch},
        {8, K, "29", kSearch},
        {8, S, "00", m("「月齢」の数値は先頭に0を付けないで下さい。")},
        {8, S, "30", m("「月齢」の数値が29以上はありません。")},
        {8, S, "123", m("「月齢」は2文字以上はありません。")},
        {8, S, "1.5", m("「月齢」の数値表記で数値以外の文字が含まれています。")},
        // 平均上下: the format test compares the letters exactly
        {9, S, "U4D2", kSearch},
        {9, S, "U4", kSearch},
        {9, K, "D2", kSearch},
        {9, S, "u4d2", udFormat},
        {9, S, "D2U4", udFormat},
        {9, S, "UUDD", udFormat},
        {9, S, "U4D7", m("「平均上下」以外の文字が含まれています。")},
        {9, K, "U4D2U", m("「平均上下」で4文字以上はありません。")},
        // 新規
        {10, S, "N", kSearch},
        {10, S, "n", kSearch},
        {10, K, "ｎ", kSearch},
        {10, K, "常", kSearch},
        {10, S, "X", m("「常」「N」以外の文字が含まれています。")},
        {10, S, "常N", m("「新規」で1文字以上はありません。")},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(columnRuleMessage(c.col, c.sum, m(c.text)), c.want)
            << "column " << c.col << (c.sum ? " sum " : " count ") << c.text;
    }
}

TEST(ColumnRules, ColumnsAreFoundByTheirTitleInEachLayout)
{
    // The layouts swap titles around column 4, so a position found for one must not be used with
    // the other. A title the layout lacks gives -1, and so does an empty one, which must not be
    // matched to an untitled column.
    EXPECT_EQ(columnOfTitle(m("奇数偶数割合"), true), 5);
    EXPECT_EQ(columnOfTitle(m("奇数偶数割合"), false), 4);
    EXPECT_EQ(columnOfTitle(m("総数"), true), 4);
    EXPECT_EQ(columnOfTitle(m("総数"), false), -1);
    EXPECT_EQ(columnOfTitle(m("間隔合計"), false), 5);
    EXPECT_EQ(columnOfTitle(m("新規"), false), 10);
    EXPECT_EQ(columnOfTitle(QString(), true), -1);
}

TEST(ColumnRules, PumpRunsWhileTheCharactersAreLookedAt)
{
    // Only the fact that the pump runs is fixed, not how often. The result must be the same as
    // without a pump.
    int pumps = 0;
    const std::function<void()> pump = [&] { ++pumps; };
    EXPECT_EQ(columnRuleMessage(3, true, m("07,13"), pump), kSearch);
    EXPECT_GT(pumps, 0);
}

TEST(SearchText, CleaningAndTheUsableCharacters)
{
    // Breaks are removed without leaving a blank, in either order of the two characters: the final
    // "\n\r" goes as well.
    EXPECT_EQ(removeLineBreaks(m("a\r\nb\nc\rd\n\r")), m("abcd"));
    EXPECT_EQ(vbTrim(m("　 07 　"), Blanks::HalfAndFull), m("07"));
    EXPECT_EQ(vbTrim(m("　　"), Blanks::HalfAndFull), QString());
    EXPECT_TRUE(hasBlank(m("05 12")));
    EXPECT_TRUE(hasBlank(m("05　12")));
    EXPECT_FALSE(hasBlank(m("0512")));
    EXPECT_EQ(removeBlanks(m(" 05　12 ")), m("0512"));

    // One character outside the set refuses the whole text: "ｎ" passes but "Ｎｏ" does not. Blanks
    // of both widths pass here, as hasBlank looks for them separately. The full-width comma is
    // refused although full-width letters and digits are accepted.
    struct Case { const char* text; bool usable; };
    const Case cases[] = {
        {"05 12", true},   {"奇数3偶数3", true}, {"Ｕ４Ｄ２", true}, {"25/09/25", true},
        {"大安", true},     {"ｎ", true},         {"a", false},       {"ｕ", false},
        {"，", false},      {"Ｎｏ", false},      {"友引　", true},   {"-", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(usableCharacters(m(c.text)), c.usable) << c.text;
}

TEST(PaintColours, SameColourClearsOtherReplacesWhiteAlwaysWhite)
{
    // The bytes run blue, green, red from the top, so 0x80C0FF has full red and is orange.
    const Color orange = 0x80C0FF, green = 0x00FF00;
    // Painting with the colour a cell already has turns it white, so orange with index 3 is
    // cleared and with index 1 becomes green. Index 9 gives white whatever was there. An index
    // outside the table, like 10 or -1, leaves the colour alone.
    struct Case { Color current; int index; Color want; };
    const Case cases[] = {
        {kWhite, 3, orange}, {orange, 3, kWhite},  {orange, 1, green}, {0xC0C0C0, 7, kWhite},
        {green, 9, kWhite},  {kWhite, 9, kWhite},  {green, 10, green}, {green, -1, green},
        {kWhite, 6, 0x00FFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paintedColour(c.current, c.index), c.want) << c.index;
    // These two captions do not use the colour that is painted: index 6 paints 0x00FFFF but has a
    // darker caption, and index 7 clears 0xC0C0C0 but has a lighter one.
    EXPECT_EQ(paintCaptionColour(6), 0x00C0C0u);
    EXPECT_EQ(paintCaptionColour(7), 0xE0E0E0u);
}

// ---- over plain cells ---------------------------------------------------------------

namespace {

// A grid held in memory with the colours the window uses: a title row on top, a grey end row at
// the bottom and white data rows between, so the tools can be run without a window.
class PlainCells : public GridData {
public:
    PlainCells(const std::vector<QStringList>& rows, int cols)
    {
        setCols(cols);
        setRows(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < cols; ++c) {
                // A row given with fewer fields than `cols` is filled up with empty cells, which
                // is how row("") becomes a blank end row.
                setText(r, c, rows[size_t(r)].value(c));
                setBack(r, c, r == 0 ? 0x8000000F : r + 1 == int(rows.size()) ? 0x808080 : kWhite);
            }
    }
    int countOf(Color colour) const
    {
        // Counts title and end row too, so a tool that painted outside the data rows would show up
        // in the number.
        int n = 0;
        for (int r = 0; r < rows(); ++r)
            for (int c = 0; c < cols(); ++c)
                n += back(r, c) == colour ? 1 : 0;
        return n;
    }
};

// Split at the bar, because the drawn numbers contain commas themselves.
QStringList row(const char* csv) { return m(csv).split(QLatin1Char('|')); }

PlainCells sample()
{
    // Five rows: titles, three draws in rows 1 to 3 and the end row 4. There are twelve columns
    // but only eleven titles, so column 11 is empty.
    return PlainCells({row("回数|日付|曜日|過去の出目データ|総数|奇数偶数割合|干支|六曜|月齢|平均上下|新規"),
                       row("2037|25/09/25|木|07,13,14,33,39,43|149|奇数5偶数1|子|友引|3|U3D3|N"),
                       row("2036|25/09/22|月|01,02,20,21,30,41|115|奇数3偶数3|酉|大安|0|U2D4|常"),
                       row("2035|25/09/18|木|05,06,08,10,11,12|52|奇数2偶数4|巳|友引|26|U1D5|n"),
                       row("")},
                      12);
}

// Does nothing when pumped and never reports the end of the application, for tests in which the
// loop has to run through.
LoopCtl quiet() { return LoopCtl::of([] {}, [] { return false; }); }

} // namespace

TEST(GridMatching, AllCellsPaintsEveryHitOfTheDataRowsOnly)
{
    PlainCells g = sample();
    const Found f = searchAllCells(g, m("1"), quiet());
    // Row 1: the numbers, 149, 奇数5偶数1; row 2: the numbers, 115; row 3: the date,
    // the numbers, U1D5.
    EXPECT_EQ(f.cells, 3 + 2 + 3);
    // `rows` counts the rows with at least one hit. A cell counts once however often it holds the
    // text, so 115 adds one to the cells and not two.
    EXPECT_EQ(f.rows, 3);
    EXPECT_EQ(g.back(1, 0), kWhite);
    EXPECT_EQ(g.back(1, 3), kMarkOrange);
    EXPECT_EQ(g.back(3, 8), kWhite); // 26
    EXPECT_EQ(g.back(0, 4), 0x8000000Fu);
    EXPECT_EQ(g.back(4, 0), 0x808080u);

    PlainCells h = sample();
    // Row 1 holds 子 alone. The text must be found as a whole, so one matching character is no hit.
    const Found none = searchAllCells(h, m("午子"), quiet());
    EXPECT_EQ(none.cells, 0);
    EXPECT_EQ(none.rows, 0);
    // The titles are never searched.
    PlainCells k = sample();
    EXPECT_EQ(searchAllCells(k, m("割合"), quiet()).cells, 0);
}

TEST(GridMatching, TextComparisonIgnoresWidthAndCase)
{
    for (const char* t : {"N", "n", "ｎ", "Ｎ"}) {
        PlainCells g = sample();
        // Row 1 has "N" and row 3 has "n", and all four spellings must find both. Row 2 has 常 and
        // stays white.
        EXPECT_EQ(searchColumn(g, 10, m(t), quiet()), 2) << t;
        EXPECT_EQ(g.back(1, 10), kMarkOrange);
        EXPECT_EQ(g.back(2, 10), kWhite);
        EXPECT_EQ(g.back(3, 10), kMarkOrange);
    }
    PlainCells g = sample();
    EXPECT_EQ(searchColumn(g, 7, m("友引"), quiet()), 2);
    EXPECT_EQ(searchColumn(g, 3, m("０７,１３"), quiet()), 1);
    // A light-blue cell that holds the text turns orange; others keep their colour.
    PlainCells b = sample();
    b.setBack(2, 7, kMarkLightBlue);
    b.setBack(1, 7, kMarkLightBlue);
    // Only cells that hold the text are touched: row 2 has 大安 and changes, row 1 has 友引 and keeps
    // its light blue.
    searchColumn(b, 7, m("大安"), quiet());
    EXPECT_EQ(b.back(2, 7), kMarkOrange);
    EXPECT_EQ(b.back(1, 7), kMarkLightBlue);
}

TEST(GridMatching, AllCellsSearchStopsAfterTheRowOnceTheApplicationEnds)
{
    PlainCells g = sample();
    int rows = 0;
    // Says that the application ends the first time it is asked. The question comes after a row is
    // done, so row 1 is finished, and the numbers of row 2 stay white although they contain a 1.
    const LoopCtl loop = LoopCtl::of([] {}, [&] { return ++rows >= 1; });
    const Found f = searchAllCells(g, m("1"), loop);
    EXPECT_TRUE(f.stopped);
    EXPECT_EQ(f.rows, 1);
    EXPECT_EQ(g.back(2, 3), kWhite);
}

TEST(GridMarks, OrangeScanClearAndSwaps)
{
    PlainCells g = sample();
    EXPECT_FALSE(hasDataCellOf(g, kMarkOrange, quiet()));
    g.setBack(3, 9, kMarkOrange);
    g.setBack(2, 1, kMarkOrange);
    g.setBack(1, 1, kMarkLightBlue);
    // Red is a colour these calls are not asked about, and it must come through the recolouring
    // unchanged.
    g.setBack(1, 2, 0x0000FF);
    EXPECT_TRUE(hasDataCellOf(g, kMarkOrange, quiet()));
    EXPECT_TRUE(recolourColumnwise(g, kMarkOrange, kWhite, quiet()));
    EXPECT_EQ(g.countOf(kMarkOrange), 0);
    EXPECT_EQ(g.back(1, 1), kMarkLightBlue);
    EXPECT_EQ(g.back(1, 2), 0x0000FFu);

    // Light blue to orange, then everything orange to light blue.
    g.setBack(3, 3, kMarkOrange);
    // After this step the former light-blue cell and the one that was orange already look the
    // same, so the next call turns both light blue and the first state cannot be brought back.
    recolourRows(g, kMarkLightBlue, kMarkOrange, quiet());
    EXPECT_EQ(g.countOf(kMarkLightBlue), 0);
    EXPECT_EQ(g.countOf(kMarkOrange), 2);
    recolourRows(g, kMarkOrange, kMarkLightBlue, quiet());
    EXPECT_EQ(g.countOf(kMarkOrange), 0);
    EXPECT_EQ(g.countOf(kMarkLightBlue), 2);

    // Clearing leaves the title row and the end row their colours.
    clearMarks(g, quiet());
    // Three data rows of twelve cells, 36 in all. The red cell is white now too, so clearing goes
    // by position and not by colour.
    EXPECT_EQ(g.countOf(kWhite), 3 * 12);
    EXPECT_EQ(g.back(0, 0), 0x8000000Fu);
    EXPECT_EQ(g.back(4, 11), 0x808080u);
}

TEST(GridMarks, CommandLoopStopsAfterARowWhenTheApplicationEnds)
{
    PlainCells g = sample();
    for (int r = 1; r <= 3; ++r)
        g.setBack(r, 0, kMarkLightBlue);
    bool ending = false;
    // Answers with the old value and then sets it, so the first question gets false and the second
    // true. Rows 1 and 2 are recoloured and row 3 is not.
    const LoopCtl loop = LoopCtl::of([] {}, [&] { const bool e = ending; ending = true; return e; });
    recolourRows(g, kMarkLightBlue, kMarkOrange, loop);
    EXPECT_EQ(g.back(1, 0), kMarkOrange);
    EXPECT_EQ(g.back(2, 0), kMarkOrange);
    EXPECT_EQ(g.back(3, 0), kMarkLightBlue);
}

TEST(GridCsv, TitleRowAndDataRowsElevenFieldsNoEndingLineBreak)
{
    PlainCells g({row("回数|日付|曜日|過去の出目データ|総数|奇数偶数割合|干支|六曜|月齢|平均上下|新規"),
                  row("2037|25/09/25|木|07,13,14,33,39,43|149|奇数5偶数1|子|友引|3|U3D3|N"),
                  row("2036|25/09/22|月|01,02,20,21,30,41|115|奇数3偶数3|酉|大安|0|U2D4|常"),
                  row("|||||||||||"), // a row without a draw number is left out
                  row("")},
                 12);
    const CsvBuild b = jknCsvText(g, quiet());
    EXPECT_FALSE(b.stopped);
    // Row 3 has no draw number and row 4 is the end row, so 2 is the last row that went in. Column
    // 11 has no title and is not written, which leaves 10 as the last column.
    EXPECT_EQ(b.lastRow, 2);
    EXPECT_EQ(b.lastCol, 10);
    EXPECT_EQ(b.text, m("回数,日付,曜日,過去の出目データ,総数,奇数偶数割合,干支,六曜,月齢,平均上下,新規\r\n"
                        "2037,25/09/25,木,07.13.14.33.39.43,149,奇数5偶数1,子,友引,3,U3D3,N\r\n"
                        "2036,25/09/22,月,01.02.20.21.30.41,115,奇数3偶数3,酉,大安,0,U2D4,常"));
    // Ten commas make eleven fields. This holds only because the commas between the drawn numbers
    // are written as dots: left as they were, they would split one column into six.
    for (const QString& line : b.text.split(m("\r\n")))
        EXPECT_EQ(line.count(QLatin1Char(',')), 10);
}

TEST(GridCsv, EndingApplicationStopsTheBuild)
{
    PlainCells g = sample();
    int turns = 0;
    // The first four questions are answered with false and the fifth with true, so the build is
    // under way when it is stopped. Only the flag is checked, not the text built so far.
    const CsvBuild b = jknCsvText(g, LoopCtl::of([] {}, [&] { return ++turns > 4; }));
    EXPECT_TRUE(b.stopped);
}

TEST(NarrowRows, KeepsTheRowsWhoseKeyMatchesWholeOrByItsLastCharacters)
{
    // The kept rows are given as zero-based indexes into this list. The keys differ in length and
    // in blanks at either end, because both affect the comparison.
    const QStringList keys = {m("1234 "), m("1334"), m("34"), m("4"), m(""), m("月4  "), m(" 1234")};
    struct Case {
        const char* value;
        int tail;
        QList<int> kept;
    };
    const Case cases[] = {
        // Whole key: trailing blanks of key and value do not count, leading ones do.
        {"1234", 0, {0}},
        {"1234  ", 0, {0}},
        {" 1234", 0, {6}},
        {"", 0, {4}},
        // Last character: a key shorter than the tail is compared whole.
        {"99994", 1, {0, 1, 2, 3, 5, 6}},
        // Last two characters: "4" and "月4" have one or two, "34" both.
        {"34", 2, {0, 1, 2, 6}},
        {"4", 2, {3}},
        {"x", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " tail " + std::to_string(c.tail));
        // The tail is cut from the value as well, after its trailing blanks are dropped: "99994"
        // with a tail of 1 looks for "4" and also finds "月4  ".
        const auto kept = narrowRows(keys, int(keys.size()), m(c.value), c.tail);
        // A search without a match still returns a list, only an empty one. No value at all means
        // that the run was stopped, so callers have to tell the two apart.
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*kept, c.kept);
    }
}

TEST(NarrowRows, RowsPastTheKeysNeverMatchAndAStopKeepsNothing)
{
    int steps = 0;
    // Here true means go on, the opposite of the question LoopCtl asks.
    const auto counted = [&steps] {
        ++steps;
        return true;
    };
    // Five rows to go through, keys only for the first two: one step per row.
    const auto kept = narrowRows({m("07"), m("07")}, 5, m("07"), 0, counted);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, (QList<int>{0, 1}));
    // Rows without a key are still stepped through, so the callback runs five times for five rows
    // although there are only two keys.
    EXPECT_EQ(steps, 5);

    steps = 0;
    // Returns false on the third call. Rows 0 and 1 had matching keys by then, but a stopped run
    // gives back nothing instead of a partial list.
    const auto stopAtThird = [&steps] { return ++steps < 3; };
    EXPECT_FALSE(narrowRows({m("07"), m("07"), m("07")}, 3, m("07"), 0, stopAtThird).has_value());
    EXPECT_EQ(steps, 3);
}

/*
 * Supplies the logic behind the details grid's tools: checking typed search text, choosing paint
 * colours, searching and recolouring cells, and building the CSV text. A column title becomes a
 * column number in columnOfTitle, and columnRuleMessage uses that number to pick the rule for the
 * typed text; an empty message means the text is accepted. The search and colour routines reach
 * the grid through GridCells and work on rows 1 to R-2, leaving out the title row 0 and the end
 * row. Their shared state is the background colour of the cells: the searches set the orange mark,
 * and the recolour and clear routines read and replace it.
 */
#include "details/gridtools.h"

#include "platform/vbfunc.h"

#include <QDate>

#include <algorithm>

namespace hk::details {

namespace {

const QString kNotFound = QStringLiteral("検索した文字(文字列)が見つかりませんでした。");
const QString kThreeDigits = QStringLiteral("3桁以上の数値があります。");
const QString kDateRange = QStringLiteral("「日付」に使われない範囲の数値が含まれています。");
const QString kZeroPad = QStringLiteral("10以下の数値は01の様に前に0を付けて下さい。");
const QString kUdFormat = QStringLiteral("「平均上下」のフォーマットではありません。(例:U4D2)");

// One character as text comparison sees it; the text keeps its length, so the
// positions the rules count stay those of the typed text.
QChar foldChar(QChar c)
{
    // ASCII takes a short path without building a string. For other characters, a fold that yields
    // more or fewer than one character is dropped and the original kept, because a changed length
    // would shift the positions that the rules test.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
    const QString f = vbTextFold(QString(c));
    return f.size() == 1 ? f[0] : c;
}

QString foldKeepLength(const QString& s)
{
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        out[i] = foldChar(s[i]);
    return out;
}

// The rules of one column over one text: the text as typed (exact tests) and its
// folded form (text comparison).
struct Rules {
    // The text and the pump are held by reference, so both must outlive this object. The folded
    // copy is made once in the constructor, so the text must also stay unchanged while step() runs
    // the pump.
    const QString& t;
    QString f;
    const std::function<void()>& pump;

    Rules(const QString& text, const std::function<void()>& p) : t(text), f(foldKeepLength(text)), pump(p) {}

    int len() const { return int(t.size()); }
    void step() const
    {
        if (pump)
            pump();
    }
    bool contains(const QString& part) const { return f.contains(foldKeepLength(part)); }
    bool containsAny(std::initializer_list<const char*> parts) const
    {
        for (const char* p : parts)
            if (contains(QString::fromUtf8(p)))
                return true;
        return false;
    }
    // Expects a character that is already folded; pass characters of f here, not of t.
    static bool digit(QChar folded) { return folded >= QLatin1Char('0') && folded <= QLatin1Char('9'); }
    // Every character in `set` (text comparison).
    bool allIn(const QString& set) const
    {
        // Membership alone is tested, not order or repetition, so a set may list a character
        // several times without changing the result. An empty text passes.
        step();
        const QString fs = foldKeepLength(set);
        for (QChar c : f)
            if (!fs.contains(c))
                return false;
        return true;
    }
    bool allDigits() const { return allIn(QStringLiteral("0123456789")); }
    // The value the digits spell; full-width digits count as their half-width twins.
    static long long valueOf(const QString& folded)
    {
        // Reading stops at the first non-digit, so "12/3" gives 12 and a text with no leading
        // digit gives 0.
        long long v = 0;
        for (QChar c : folded) {
            if (!digit(c))
                break;
            v = v * 10 + (c.unicode() - '0');
            // Leaving early keeps v from overflowing on a long run of digits: it is at most
            // 1000000000 before the multiplication, which fits easily in a long long.
            if (v > 1000000000LL)
                return v; // beyond every limit the rules test
        }
        return v;
    }
    long long value() const { return valueOf(f); }
    // First position (1-based) of `sep` at or after `from`; 0 for none.
    int instr(int from, QChar sep) const
    {
        // A start past the end is a normal case: spacingFails asks for p + 1 even when the
        // separator at p is the last character.
        if (from < 1 || from > len())
            return 0;
        const qsizetype p = f.indexOf(sep, from - 1);
        return p < 0 ? 0 : int(p) + 1;
    }
    // At most two characters between neighbouring separators, and before the first.
    bool spacingFails(QChar sep) const
    {
        step();
        for (int i = 1; i <= len(); ++i) {
            // From each start, p is the next separator and q the one after it. In "1/234/5" p is 2
            // and q is 6, and the gap of 4 means three characters between them. With no further
            // separator q is 0 and the difference is not positive. Once i has passed the last
            // separator p is 0, so q is the first separator of the text and the same test measures
            // the characters before it.
            const int p = instr(i, sep);
            const int q = instr(p + 1, sep);
            if (q - p > 3)
                return true;
        }
        return false;
    }
    // No separator among the first three characters, or none among the last three.
    bool outerDigitsTooLong(QChar sep) const
    {
        // Covers the ends that have a separator on one side only: "123/4" fails on its first three
        // characters and "1/234" on its last three. Shorter texts cannot hold three digits beside
        // a separator.
        return len() >= 3 && (!f.left(3).contains(sep) || !f.right(3).contains(sep));
    }
};

QString ruleKaisu(const Rules& r)
{
    if (!r.allDigits())
        return QStringLiteral("数字以外が含まれています。");
    return {};
}

QString ruleHiduke(const Rules& r, bool sum)
{
    // The order of the tests decides which message the user sees, and later tests rely on earlier
    // ones. After the character scan the text holds digits and slashes only, with at least one
    // digit, so the date arithmetic below can read its parts as numbers.
    const QString& t = r.t;
    if (sum && r.len() > 8)
        return QStringLiteral("「日付」に8文字以上はありません。");
    if (!r.contains(QStringLiteral("/")) && r.allDigits() && r.value() > 31)
        return QStringLiteral("「日付」に31以上が含まれています。");
    if (t == QStringLiteral("/"))
        return QStringLiteral("スラッシュのみになっています。");
    if (r.contains(QStringLiteral("//")))
        return QStringLiteral("連続でスラッシュが含まれています。");
    // Must come before the next test: "/5/" would also match "/5" there and get the less exact
    // message.
    if (r.containsAny({"/0/", "/1/", "/2/", "/3/", "/4/", "/5/", "/6/", "/7/", "/8/", "/9/"}))
        return QStringLiteral("スラッシュで挟んだ数値は2桁の数値になる様にして下さい。");
    // What follows a slash is a month or a day, and neither can begin with 4 to 9 when written
    // with two digits. The year stands before the first slash, so it is not caught.
    if (r.containsAny({"/4", "/5", "/6", "/7", "/8", "/9"}))
        return kDateRange;
    if (r.containsAny({"/32", "/33", "/34", "/35", "/36", "/37", "/38", "/39"}))
        return kDateRange;
    {
        r.step();
        bool anyDigit = false;
        bool outside = false;
        for (QChar c : r.f) {
            if (Rules::digit(c))
                anyDigit = true;
            else if (c != QLatin1Char('/'))
                outside = true;
        }
        if (!anyDigit)
            return QStringLiteral("数字がありません。");
        if (outside)
            return QStringLiteral("数字とスラッシュ以外が含まれています。");
    }
    // Eight characters are taken as a complete yy/mm/dd. Shorter texts are fragments such as
    // "10/05" and are tested for spacing alone further down.
    if (r.len() == 8) {
        for (int i = 0; i < 8; ++i)
            if ((t[i] == QLatin1Char('/')) != (i == 2 || i == 5))
                return QStringLiteral("「日付」のスラッシュの位置が正しくありません。");
        const int yy = int(Rules::valueOf(r.f.mid(0, 2)));
        const int mm = int(Rules::valueOf(r.f.mid(3, 2)));
        const int dd = int(Rules::valueOf(r.f.mid(6, 2)));
        if (mm > 12 || mm <= 0)
            return QStringLiteral("「日付」の月の値が正しくありません。");
        // A day its month lacks (the 30th of February) is no date of the history.
        if (dd <= 0 || !QDate::isValid(2000 + yy, mm, dd))
            return QStringLiteral("「日付」の日にちの値が正しくありません。");
        // Draws are dated from 2000 on: every two-digit year is 20yy.
        if (QDate(2000 + yy, mm, dd) < QDate(2000, 10, 5))
            return QStringLiteral("「日付」の00/10/05より以前のデータはありません。");
    }
    if (r.contains(QStringLiteral("/"))) {
        if (r.len() > 1 && r.spacingFails(QLatin1Char('/')))
            return QStringLiteral("スラッシュとスラッシュの間隔は2桁の数値でなければなりません。");
        if (r.outerDigitsTooLong(QLatin1Char('/')))
            return kThreeDigits;
    } else if (r.len() > 2) {
        // The earlier limit of 31 compares values, so "012" gets past it as 12 and is stopped here
        // by its length.
        return kThreeDigits;
    }
    return {};
}

QString ruleYoubi(const Rules& r)
{
    if (!r.allIn(QStringLiteral("月木")))
        return QStringLiteral("「曜日」以外の文字が含まれています。");
    // Needed beside the character test, which "月木" passes.
    if (r.len() > 1)
        return QStringLiteral("「曜日」には1文字以上はありません。");
    return {};
}

QString ruleDeme(const Rules& r)
{
    if (r.t == QStringLiteral(","))
        return QStringLiteral("カンマのみです。");
    if (r.contains(QStringLiteral(",,")))
        return QStringLiteral("カンマが2つ続いて含まれています。");
    if (r.contains(QStringLiteral(","))) {
        // A lone comma has already been refused. This test and the next one together limit every
        // run between commas to two characters, which the pair tests below depend on.
        if (r.len() > 1 && r.spacingFails(QLatin1Char(',')))
            return QStringLiteral("カンマとカンマの間隔は2桁の数値でなければなりません。");
        if (r.outerDigitsTooLong(QLatin1Char(',')))
            return kThreeDigits;
        // The largest number allowed is 43, so a 5 to 9 straight after a comma can only be a
        // number missing its leading 0. A 4 is let through because 40 to 43 begin with it.
        if (r.containsAny({",5", ",6", ",7", ",8", ",9"}))
            return kZeroPad;
        if (r.containsAny({",0,", ",1,", ",2,", ",3,", ",4,", ",5,", ",6,", ",7,", ",8,", ",9,"}))
            return kZeroPad;
        // Runs have at most two digits by now, so a pair found here is a whole number and not part
        // of a longer one.
        if (r.containsAny({"44", "45", "46", "47", "48", "49"}))
            return QStringLiteral("01～43以上の数値があります。");
    } else if (r.len() > 2) {
        return kThreeDigits;
    }
    if (!r.allIn(QStringLiteral("01234567890123456789,")))
        return QStringLiteral("半角数字とカンマ以外が含まれています。");
    // Longer texts without a comma were refused above, so this sees exactly two digits. A single
    // digit is accepted as a fragment of a number.
    if (!r.contains(QStringLiteral(",")) && r.len() >= 2 && r.value() > 43)
        return QStringLiteral("43以上の数値が含まれています。");
    return {};
}

QString ruleSosu(const Rules& r)
{
    if (r.len() > 3)
        return QStringLiteral("「総数」が3文字以上の数値になっています。");
    // Indexing the first character is valid because columnRuleMessage returns before any rule runs
    // on an empty text.
    if (r.t[0] == QLatin1Char('0'))
        return QStringLiteral("「総数」は先頭に0を付けずに入力して下さい。");
    if (!r.allDigits())
        return QStringLiteral("数字以外が含まれています。");
    if (r.value() > 243)
        return QStringLiteral("243以上の数字が含まれています。");
    return {};
}

QString ruleKigu(const Rules& r)
{
    // Checks the characters and not their arrangement, so a fragment such as "奇数5" or a lone "5"
    // is accepted.
    if (!r.allIn(QStringLiteral("奇数1偶数5奇数2偶数4奇数3偶数3奇数4偶数2奇数5偶数1奇数6偶数0奇数0偶数6")))
        return QStringLiteral("「奇数偶数割合」に使われていない文字が含まれています。");
    return {};
}

QString ruleKankaku(const Rules& r)
{
    if (!r.allDigits())
        return QStringLiteral("数字以外が含まれています。");
    if (r.value() > 42)
        return QStringLiteral("42以上の数字が含まれています。");
    // Reached with a value of 42 or less, so what it stops is extra leading zeros: "012" has the
    // value 12 but three digits.
    if (r.len() > 2)
        return QStringLiteral("2桁以上の数字が含まれています。");
    return {};
}

QString ruleEto(const Rules& r, bool sum)
{
    if (!r.allIn(QStringLiteral("子丑寅卯辰巳午未申酉戌亥")))
        return QStringLiteral("「干支」以外の文字が含まれています。");
    if (r.len() > 1)
        return sum ? QStringLiteral("「干支」には1文字以上はありません。") : QStringLiteral("「干支」は1文字以上はありません。");
    return {};
}

QString ruleRokuyo(const Rules& r, bool sum)
{
    // The characters are tested one by one, so a mixed pair like "大口" passes too; the search then
    // simply looks for that text.
    if (!r.allIn(QStringLiteral("大安赤口先勝友引先負仏滅")))
        return QStringLiteral("「六曜」以外の文字が含まれています。");
    if (r.len() > 2)
        return sum ? QStringLiteral("「六曜」は2文字以上はありません。") : QStringLiteral("「六曜」には2桁以上の文字はありません。");
    return {};
}

QString ruleGeturei(const Rules& r)
{
    if (!r.allDigits())
        return QStringLiteral("「月齢」の数値表記で数値以外の文字が含まれています。");
    if (r.len() > 2)
        return QStringLiteral("「月齢」は2文字以上はありません。");
    // A single "0" is a valid entry, so the leading zero is refused only when more digits follow.
    if (r.t[0] == QLatin1Char('0') && r.len() > 1)
        return QStringLiteral("「月齢」の数値は先頭に0を付けないで下さい。");
    if (r.value() > 29)
        return QStringLiteral("「月齢」の数値が29以上はありません。");
    return {};
}

QString ruleAveUd(const Rules& r)
{
    if (!r.allIn(QStringLiteral("UDＵＤ01234560123456")))
        return QStringLiteral("「平均上下」以外の文字が含まれています。");
    if (r.len() > 4)
        return QStringLiteral("「平均上下」で4文字以上はありません。");
    // Only a full four-character entry must have the form letter, digit, letter, digit. Shorter
    // ones such as "U4" or "D2" are fragments and need just the permitted characters.
    if (r.len() == 4) {
        // The letters are compared exactly: u4d2 is no pattern the grid shows.
        if (r.t[0] != QLatin1Char('U') || r.t[2] != QLatin1Char('D'))
            return kUdFormat;
        if (!Rules::digit(r.f[1]) || !Rules::digit(r.f[3]))
            return kUdFormat;
    }
    return {};
}

QString ruleShinki(const Rules& r)
{
    if (!r.allIn(QStringLiteral("常ＮNn")))
        return QStringLiteral("「常」「N」以外の文字が含まれています。");
    if (r.len() > 1)
        return QStringLiteral("「新規」で1文字以上はありません。");
    return {};
}

} // namespace

// ---- paint colours -------------------------------------------------------------

std::optional<Color> paintColour(int index)
{
    static const Color k[10] = {0x0000FF, 0x00FF00, 0xFFFF00, 0x80C0FF, 0xFFC0C0,
                                0xFF80FF, 0x00FFFF, 0xC0C0C0, 0x8080FF, 0xFFFFFF};
    if (index < 0 || index > 9)
        return std::nullopt;
    return k[index];
}

Color paintCaptionColour(int index)
{
    // Differs from the cell colours at indexes 6 and 7 only. An index out of range gives white
    // here, whereas paintColour gives no value.
    static const Color k[10] = {0x0000FF, 0x00FF00, 0xFFFF00, 0x80C0FF, 0xFFC0C0,
                                0xFF80FF, 0x00C0C0, 0xE0E0E0, 0x8080FF, 0xFFFFFF};
    return index >= 0 && index <= 9 ? k[index] : kWhite;
}

Color paintedColour(Color current, int index)
{
    // Painting works as a toggle: a cell that already has the chosen colour turns white, and
    // another cell takes the colour. Index 9 erases whatever the cell held, and an unknown index
    // leaves the cell as it was.
    const std::optional<Color> p = paintColour(index);
    if (!p)
        return current;
    if (index == 9)
        return kWhite;
    return current == *p ? kWhite : *p;
}

// ---- the search text -------------------------------------------------------------

std::optional<QList<int>> narrowRows(const QStringList& keys, int rows, const QString& value, int tail,
                                     const std::function<bool()>& step)
{
    const QString wanted = vbRTrim(value);
    // Texts no longer than the tail are compared whole. With a tail of 2, "05/02/12" and
    // "06/11/12" both reduce to "12" and match, while a key "2" does not.
    const auto last = [tail](const QString& s) { return s.size() <= tail ? s : s.right(tail); };
    const QString wantedTail = tail > 0 ? last(wanted) : wanted;
    QList<int> kept;
    for (int i = 0; i < rows; ++i) {
        // A stop discards the rows gathered so far, so a caller can tell an interrupted run (no
        // value) from a finished one without matches (an empty list).
        if (step && !step())
            return std::nullopt;
        // Rows without a key are skipped, not treated as blank, so they cannot match a blank
        // value.
        if (i >= keys.size())
            continue;
        const QString key = vbRTrim(keys[i]);
        if (tail > 0 ? last(key) == wantedTail : key == wanted)
            kept.append(i);
    }
    return kept;
}

QString removeLineBreaks(const QString& text)
{
    QString s = text;
    s.remove(QStringLiteral("\r\n"));
    s.remove(QLatin1Char('\n'));
    s.remove(QLatin1Char('\r'));
    return s;
}

bool usableCharacters(const QString& text)
{
    // Compared exactly, without folding, which is why both cases and both widths are listed.
    static const QString kUsable = QStringLiteral(
        "0123456789０１２３４５６７８９/／奇数偶数UDudＵＤｄ,月木子丑寅卯辰巳午未申酉戌亥大安仏滅友引先勝先負赤口常NＮnｎ");
    for (QChar c : text) {
        // Blanks are passed over here because hasBlank reports them separately. A text of blanks
        // alone, or an empty one, therefore counts as usable.
        if (c == QLatin1Char(' ') || c == QChar(0x3000))
            continue;
        if (!kUsable.contains(c))
            return false;
    }
    return true;
}

bool hasBlank(const QString& text)
{
    return text.contains(QLatin1Char(' ')) || text.contains(QChar(0x3000));
}

QString removeBlanks(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    return s;
}

// ---- columns -------------------------------------------------------------------

const QStringList& columnTitles(bool sumLayout)
{
    // The position in the list is the column number that the switch in columnRuleMessage uses. The
    // two layouts differ at positions 4 and 5, so a change of order here needs the same change
    // there.
    static const QStringList kSum = {
        QStringLiteral("回数"), QStringLiteral("日付"), QStringLiteral("曜日"), QStringLiteral("過去の出目データ"),
        QStringLiteral("総数"), QStringLiteral("奇数偶数割合"), QStringLiteral("干支"), QStringLiteral("六曜"),
        QStringLiteral("月齢"), QStringLiteral("平均上下"), QStringLiteral("新規")};
    static const QStringList kCount = {
        QStringLiteral("回数"), QStringLiteral("日付"), QStringLiteral("曜日"), QStringLiteral("過去の出目データ"),
        QStringLiteral("奇数偶数割合"), QStringLiteral("間隔合計"), QStringLiteral("干支"), QStringLiteral("六曜"),
        QStringLiteral("月齢"), QStringLiteral("平均上下"), QStringLiteral("新規")};
    return sumLayout ? kSum : kCount;
}

int columnOfTitle(const QString& title, bool sumLayout)
{
    // Gives -1 for an unknown title; columnRuleMessage has no rule for that number and returns an
    // empty message.
    return int(columnTitles(sumLayout).indexOf(title));
}

QString columnRuleMessage(int col, bool sumLayout, const QString& text, const std::function<void()>& pump)
{
    // Has to come first, since some rules read the first character without testing the length.
    if (text.isEmpty())
        return kNotFound;
    const Rules r(text, pump);
    switch (col) {
    case 0: return ruleKaisu(r);
    case 1: return ruleHiduke(r, sumLayout);
    case 2: return ruleYoubi(r);
    case 3: return ruleDeme(r);
    case 4: return sumLayout ? ruleSosu(r) : ruleKigu(r);
    case 5: return sumLayout ? ruleKigu(r) : ruleKankaku(r);
    case 6: return ruleEto(r, sumLayout);
    case 7: return ruleRokuyo(r, sumLayout);
    case 8: return ruleGeturei(r);
    case 9: return ruleAveUd(r);
    case 10: return ruleShinki(r);
    default: return {};
    }
}

// ---- result messages -------------------------------------------------------------

QString allCellsResultMessage(const QString& text, int cells, int rows)
{
    return QStringLiteral("「") + text + QStringLiteral("」の文字を含むセルが「") + QString::number(cells) +
           QStringLiteral("」箇所と「") + QString::number(rows) + QStringLiteral("」行見つかりました。");
}

QString oneColumnResultMessage(const QString& title, const QString& text, int hits)
{
    return QStringLiteral("「") + title + QStringLiteral("」で「") + text + QStringLiteral("」の文字が") +
           QString::number(hits) + QStringLiteral("個見つかりました。");
}

// ---- the grid's cells --------------------------------------------------------------

namespace {

// Text comparison of many cells against one text: the text is folded once.
class Matcher {
public:
    explicit Matcher(const QString& text) : part_(vbTextFold(text)) {}
    bool in(const QString& cell) const
    {
        // Tested before the empty cell, so an empty search text matches blank cells as well.
        if (part_.isEmpty())
            return true;
        if (cell.isEmpty())
            return false;
        return vbTextFold(cell).contains(part_);
    }

private:
    QString part_;
};

} // namespace

Found searchAllCells(GridCells& g, const QString& text, const LoopCtl& loop)
{
    const Matcher m(text);
    Found f;
    // The size is read once, so the grid must keep its rows and columns while doEvents lets other
    // messages run.
    const int R = g.rows();
    const int C = g.cols();
    for (int r = 1; r <= R - 2; ++r) {
        bool rowHit = false;
        for (int c = 0; c < C; ++c) {
            loop.doEvents();
            if (m.in(g.text(r, c))) {
                g.setBack(r, c, kMarkOrange);
                ++f.cells;
                rowHit = true;
            }
        }
        // Counts a row once however many of its cells match: three hits in one row add 3 to cells
        // and 1 to rows.
        f.rows += rowHit ? 1 : 0;
        // Checked after a complete row, so on a stop the counts still agree with the marks already
        // set.
        if (loop.stopped()) {
            f.stopped = true;
            break;
        }
    }
    return f;
}

int searchColumn(GridCells& g, int col, const QString& text, const LoopCtl& loop)
{
    // Existing marks are left alone, so clearMarks has to run beforehand if the grid is to show
    // the hits of this search alone.
    const Matcher m(text);
    int hits = 0;
    const int R = g.rows();
    for (int r = 1; r <= R - 2; ++r) {
        loop.doEvents();
        if (m.in(g.text(r, col))) {
            g.setBack(r, col, kMarkOrange);
            ++hits;
        }
    }
    return hits;
}

bool hasDataCellOf(GridCells& g, Color colour, const LoopCtl& loop)
{
    const int R = g.rows();
    const int C = g.cols();
    for (int c = 0; c < C; ++c)
        for (int r = 1; r <= R - 2; ++r) {
            if (g.back(r, c) == colour)
                return true;
            // A stop also answers false, so false proves the colour is absent only if the loop was
            // not stopped.
            if (loop.stopped())
                return false;
        }
    return false;
}

bool recolourColumnwise(GridCells& g, Color from, Color to, const LoopCtl& loop)
{
    const int R = g.rows();
    const int C = g.cols();
    for (int c = 0; c < C; ++c)
        for (int r = 1; r <= R - 2; ++r) {
            if (g.back(r, c) == from)
                g.setBack(r, c, to);
            // Cells changed before a stop keep their new colour; false tells the caller that the
            // grid may be only partly recoloured.
            if (loop.stopped())
                return false;
        }
    return true;
}

// Without a from colour the whole row is painted, up to the first 11 columns, which is the number
// of titles in either layout.
void recolourRows(GridCells& g, std::optional<Color> from, Color to, const LoopCtl& loop)
{
    const int R = g.rows();
    const int C = std::min(g.cols(), 11);
    for (int r = 1; r <= R - 2; ++r) {
        loop.doEvents();
        for (int c = 0; c < C; ++c)
            if (!from || g.back(r, c) == *from)
                g.setBack(r, c, to);
        if (loop.stopped())
            break;
    }
}

void clearMarks(GridCells& g, const LoopCtl& loop)
{
    const int R = g.rows();
    const int C = g.cols();
    for (int r = 1; r <= R - 2; ++r)
        for (int c = 0; c < C; ++c) {
            loop.doEvents();
            // Writes only to cells that carry a colour, which spares the grid needless updates.
            if (g.back(r, c) != kWhite)
                g.setBack(r, c, kWhite);
        }
}

// ---- CSV -------------------------------------------------------------------------

CsvBuild jknCsvText(const GridCells& g, const LoopCtl& loop)
{
    CsvBuild b;
    const int R = g.rows();
    const int C = g.cols();
    // The last row whose draw number is filled in, searching up from the end row.
    int last = R - 1;
    do {
        loop.doEvents();
        --last;
    } while (last > 1 && g.text(last, 0).isEmpty() && !loop.stopped());
    // The last titled column, searching left from the next-to-last one.
    int lastCol = C - 1;
    do {
        loop.doEvents();
        --lastCol;
    } while (lastCol > 0 && g.text(0, lastCol).isEmpty() && !loop.stopped());
    // A grid with a single row or column would leave -1 here; 0 keeps both values usable as
    // inclusive indexes.
    b.lastRow = std::max(last, 0);
    b.lastCol = std::max(lastCol, 0);
    if (loop.stopped()) {
        b.stopped = true;
        return b;
    }
    QString& out = b.text;
    for (int r = 0; r <= b.lastRow; ++r) {
        loop.doEvents();
        for (int c = 0; c <= b.lastCol; ++c) {
            QString cell = g.text(r, c);
            // Fields are written without quotes, so a comma inside a data cell would split it into
            // several. "01,05,12" is exported as "01.05.12"; the title row is written unchanged.
            if (r != 0)
                cell.replace(QLatin1Char(','), QLatin1Char('.'));
            if (c != 0)
                out += QLatin1Char(',');
            out += cell;
        }
        out += QStringLiteral("\r\n");
        // The text built so far stays in the result, so the caller must look at the stopped flag
        // before using it.
        if (loop.stopped()) {
            b.stopped = true;
            return b;
        }
    }
    // Each row appended a line break, and the text must not end with one. Rows that came out
    // entirely empty at the end are removed with it.
    while (out.endsWith(QStringLiteral("\r\n")))
        out.chop(2);
    return b;
}

} // namespace hk::details

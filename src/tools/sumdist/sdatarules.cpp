/*
 * Decides from the texts of a sum cell and its count cell whether a red-marking rule applies, and
 * examines the text typed for the rules. Typed text goes through two stages: a filter strips line
 * breaks and refuses characters, and a check then refuses a list as a whole or turns it into
 * numbers. Those numbers are what ruleMatches compares with the digits and values of the two
 * cells. The functions share no state; a refusal is a message in the result, and the text or list
 * is emptied with it.
 */
#include "tools/sumdist/sdatarules.h"

#include <QStringList>

namespace hk::sdata {

namespace {

// An index outside the text and a character that is no digit both count as 0, so lastDigit may
// pass size() - 1 = -1 for an empty text.
int digitAt(const QString& t, int i)
{
    if (i < 0 || i >= t.size())
        return 0;
    const QChar c = t.at(i);
    return c.isDigit() ? c.digitValue() : 0;
}

bool allOf(const QString& t, const QString& allowed)
{
    for (QChar c : t)
        if (!allowed.contains(c))
            return false;
    return true;
}

// Whole-number value of a text of digits; texts too long for an int count as huge.
long long numberOf(const QString& t)
{
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    if (ok)
        return v;
    // An empty text also fails to convert but counts as 0. Other failures get 2^40, above any int,
    // so a range test such as v > 243 refuses them.
    return t.isEmpty() ? 0 : (1LL << 40);
}

int countOf(const QString& t, QChar c)
{
    return int(t.count(c));
}

// The message shared by both list rules when two items are equal: the value itself
// when there are exactly two items, a general one otherwise.
QString duplicateMessage(const QList<int>& values, const QString& head, const QString& general)
{
    // Compares each pair once. For the two items 21 and 21 the message names 21; with three or
    // more items it is the general one. An empty result means that no two are equal.
    for (int i = 0; i < values.size(); ++i)
        for (int j = i + 1; j < values.size(); ++j)
            if (values[i] == values[j]) {
                if (values.size() == 2)
                    return head + QString::number(values[i]) + QStringLiteral("が重複しています。");
                return general;
            }
    return QString();
}

} // namespace

int lastDigit(const QString& sum)
{
    return digitAt(sum, int(sum.size()) - 1);
}

// 43 gives 4 + 3 = 7 and 243 gives 2 + 4 + 3 = 9. Two characters need their own case, since their
// second digit is also their last and would be added twice.
int digitSum(const QString& sum)
{
    if (sum.size() == 2)
        return digitAt(sum, 0) + digitAt(sum, 1);
    return digitAt(sum, 0) + digitAt(sum, 1) + digitAt(sum, int(sum.size()) - 1);
}

int tensDigit(const QString& sum)
{
    if (sum.size() == 2)
        return digitAt(sum, 0);
    if (sum.size() == 3)
        return digitAt(sum, 1);
    return -1;
}

// The first two rules look at the count, the others at the sum alone. A rule number outside the
// enum matches nothing.
bool ruleMatches(int rule, const QString& sum, const QString& count, const RuleParams& p)
{
    const long long n = numberOf(count);
    const long long s = numberOf(sum);
    switch (rule) {
    case KaisuIjou: return n >= p.kaisuIjou;
    case KaisuIka: return n <= p.kaisuIka;
    case Shimo1: return lastDigit(sum) == p.shimo1;
    case Wa: return digitSum(sum) == p.wa;
    case Ketasu: return sum.size() == p.ketasu;
    // The first test keeps the -1 of a text without a tens digit from equalling a parameter of -1.
    case Jyu: return tensDigit(sum) >= 0 && tensDigit(sum) == p.jyu;
    case WaGusu: return digitSum(sum) % 2 == 0;
    case WaKisu: return digitSum(sum) % 2 == 1;
    case Shimo1Gusu: return lastDigit(sum) % 2 == 0;
    case Shimo1Kisu: return lastDigit(sum) % 2 == 1;
    case Hanni: return s >= p.hanniMin && s <= p.hanniMax;
    case SosuIgai: return !p.sosuIgai.contains(int(s));
    case Shimo1Igai: return !p.shimo1Igai.contains(lastDigit(sum));
    case Fukumu: return sum.contains(p.fukumu);
    default: return false;
    }
}

ParamCheck checkHanni(int low, int high)
{
    // Equal ends pass and select a single sum.
    ParamCheck r;
    if (low > high)
        r.message = QStringLiteral(
            "「総数範囲指定」は○○～○○で右側の数値を左側の数値と同じかそれより大きい値にして下さい。");
    return r;
}

ParamCheck checkSosuIgai(const QString& text)
{
    ParamCheck r;
    const QString head = QStringLiteral("「特定の総数以外」");
    // The shortest list is one two-digit sum; the longest is seven three-digit sums and six
    // commas, 7 * 3 + 6 = 27.
    if (text.isEmpty() || text.size() < 2 || text.size() > 27) {
        r.message = head + QStringLiteral("の総数を21～243の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。");
        return r;
    }
    if (text.endsWith(QLatin1Char(','))) {
        r.message = head + QStringLiteral("の右終端は数値で終わる様にして下さい。");
        return r;
    }
    if (text.startsWith(QLatin1Char(','))) {
        r.message = head + QStringLiteral("の左端は数値で始まる様にして下さい。");
        return r;
    }
    const int commas = countOf(text, QLatin1Char(','));
    if (commas >= 7) {
        r.message = head + QStringLiteral("の総数を21～243の範囲で複数の場合は7つ以内、カンマ区切りで入力して下さい。");
        return r;
    }
    if (text.contains(QStringLiteral(",,"))) {
        r.message = head + QStringLiteral("のカンマが2つ連続しています。");
        return r;
    }
    // With commas refused at both ends and side by side, the split cannot give an empty item,
    // which numberOf would read as 0.
    const QStringList items = text.split(QLatin1Char(','));
    // An item and its comma take at most 4 characters and the last item 3, so a text with one
    // comma may have 7.
    bool inRange = text.size() <= 4 * commas + 3;
    for (int i = 0; inRange && i < items.size(); ++i) {
        if (i < items.size() - 1 && items[i].size() > 3)
            inRange = false;
        const long long v = numberOf(items[i]);
        // The character test is needed beside the range: toLongLong would also accept a sign, as
        // in +21.
        if (!allOf(items[i], QStringLiteral("0123456789")) || v < 21 || v > 243)
            inRange = false;
        else
            r.values.append(int(v));
    }
    // Items before the bad one are already in the list, so it is emptied: a failed check hands out
    // no values.
    if (!inRange) {
        r.values.clear();
        r.message = head + QStringLiteral("の総数の範囲は21～243です。");
        return r;
    }
    // Items are compared as numbers, so 21,021 counts as a duplicate although the texts differ.
    r.message = duplicateMessage(r.values, head + QStringLiteral("で"),
                                 head + QStringLiteral("で重複した数値があります。"));
    if (!r.ok())
        r.values.clear();
    return r;
}

ParamCheck checkShimo1Igai(const QString& text)
{
    ParamCheck r;
    const QString head = QStringLiteral("「総数の下1桁以外」");
    if (text.isEmpty() || text.size() > 19) {
        r.message = head + QStringLiteral("のテキストボックスを0～9の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。");
        return r;
    }
    if (text.endsWith(QLatin1Char(','))) {
        r.message = head + QStringLiteral("のテキストボックスの右終端は数値で終わる様にして下さい。");
        return r;
    }
    if (text.startsWith(QLatin1Char(','))) {
        r.message = head + QStringLiteral("のテキストボックスの左端は数値で始まる様にして下さい。");
        return r;
    }
    if (countOf(text, QLatin1Char(',')) >= 7) {
        r.message = head + QStringLiteral("は0～9の範囲で複数の場合は7つ以内、カンマ区切りで入力して下さい。");
        return r;
    }
    if (text.contains(QStringLiteral(",,"))) {
        r.message = head + QStringLiteral("でカンマが2つ連続しています。");
        return r;
    }
    for (const QString& item : text.split(QLatin1Char(','))) {
        // isDigit also accepts digits of other scripts. The test against '9' refuses those, so
        // subtracting '0' below gives 0 to 9.
        if (item.size() != 1 || !item.at(0).isDigit() || item.at(0).unicode() > '9') {
            r.values.clear();
            r.message = head + QStringLiteral("の範囲は0～9です。");
            return r;
        }
        r.values.append(item.at(0).unicode() - '0');
    }
    r.message = duplicateMessage(r.values, head + QStringLiteral("で"),
                                 head + QStringLiteral("で重複した数値があります。"));
    if (!r.ok())
        r.values.clear();
    return r;
}

ParamCheck checkFukumu(const QString& text)
{
    ParamCheck r;
    // Any sum's text contains the empty text, so rule 13 would mark all rows with it.
    if (text.isEmpty())
        r.message = QStringLiteral("「下記の数字を含む」に数値を入力して下さい。");
    return r;
}

QString stripLineBreaks(const QString& text)
{
    QString t = text;
    t.remove(QStringLiteral("\r\n"));
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    return t;
}

FilterResult filterListText(const QString& text)
{
    // An empty text passes, so clearing the box raises no message. A refusal empties the text but
    // leaves selectsRule true.
    FilterResult r;
    r.text = stripLineBreaks(text);
    if (!allOf(r.text, QStringLiteral("1234567890,"))) {
        r.message = QStringLiteral("数値とカンマ以外は使えません。");
        r.text.clear();
    }
    return r;
}

FilterResult filterFukumu(const QString& text)
{
    FilterResult r;
    r.text = stripLineBreaks(text);
    if (r.text.size() >= 4) {
        r.message = QStringLiteral("3桁以上は使えません。");
        r.selectsRule = false;
    } else if (r.text.size() == 3 && r.text.at(0) == QLatin1Char('0')) {
        r.message = QStringLiteral("3桁で左側1文字が0はありません。");
        r.selectsRule = false;
    } else if (!allOf(r.text, QStringLiteral("0123456789"))) {
        // Unlike the two refusals above, this one leaves selectsRule true.
        r.message = QStringLiteral("数値以外は使えません。");
    }
    if (r.refused())
        r.text.clear();
    return r;
}

FilterResult filterIkkatsu(const QString& text)
{
    FilterResult r;
    // This box belongs to no rule, so a change in it selects none, accepted or not.
    r.selectsRule = false;
    r.text = stripLineBreaks(text);
    if (!allOf(r.text, QStringLiteral("0123456789"))) {
        r.message = QStringLiteral("1～80の数字以外は使用できません。");
    } else if (numberOf(r.text) > 80 || r.text.size() > 3) {
        r.message = QStringLiteral("1～80までの数値のみ使用出来ます。");
    }
    if (r.refused())
        r.text.clear();
    return r;
}

} // namespace hk::sdata

/*
 * Checks the four search terms and answers with the first problem found, a question, or a pass.
 * checkSearchTerms runs its stages in a fixed order: allowed characters, missing terms, surplus
 * terms, range limits, column formats, order of the two limits, repeated terms. The input is only
 * read; terms to be emptied are merely marked in the result. The character sets hold no blanks, so
 * a text should go through normalizeTerm first, or a space in it is refused.
 */
#include "search/searchterms.h"
#include "platform/vbfunc.h"

#include <QStringList>

#include <algorithm>

namespace hk {

namespace {

const QString kGeneralSet = QStringLiteral(
    "0123456789０１２３４５６７８９/／月木奇数偶数UDudＵＤｄ,子丑寅卯辰巳午未申酉戌亥大安仏滅友引先勝先負赤口常NＮnｎ");
const QString kDigitSet = QStringLiteral("0123456789０１２３４５６７８９");
const QString kDateSet = QStringLiteral("0123456789/０１２３４５６７８９／");
const QString kKiguSet = QStringLiteral("0123456０１２３４５６奇数偶数");
const QString kUpDownSet = QStringLiteral("0123456０１２３４５６UDudＵＤ");
const QString kDrawSet = QStringLiteral("0123456789０１２３４５６７８９,");

// True for an empty text, which is how unfilled terms get through the character loops below
// without a test of their own.
bool allIn(const QString& s, const QString& set)
{
    for (QChar c : s)
        if (!set.contains(c))
            return false;
    return true;
}

QString termName(int k) { return QStringLiteral("検索") + QChar(u'１' + k); }
QString quoted(int k) { return QStringLiteral("「") + termName(k) + QStringLiteral("」"); }

TermCheck fail(TermStep step, const QString& text, MsgIcon icon = MsgIcon::Information)
{
    TermCheck r;
    r.kind = TermCheck::Fail;
    r.step = step;
    r.text = text;
    r.icon = icon;
    return r;
}

// ---- range terms ------------------------------------------------------------

QString columnName(bool sum, int column)
{
    static const char16_t* const names[] = {u"すべてから", u"回数", u"日付", u"曜日", u"過去の出目データ", u"", u"",
                                            u"干支", u"六曜", u"月齢", u"平均上下", u"新規"};
    if (column == 5)
        return sum ? QStringLiteral("総数") : QStringLiteral("奇数偶数割合");
    if (column == 6)
        return sum ? QStringLiteral("奇数偶数割合") : QStringLiteral("間隔合計");
    if (column < 0 || column > 11)
        return QString();
    return QString::fromUtf16(names[column]);
}

// The closing text of the first range check `t` fails, "" when it passes.
QString rangeProblem(const TermCheckInput& in, const QString& t)
{
    // Each text begins with 」 because checkRange has already opened the bracket and put the term's
    // name in it. For most columns the count screen tests only the length here.
    const int n = int(t.size());
    const auto value = [](const QString& s) { return termValue(s); };
    switch (in.column) {
    case 1:
        if (n > 4)
            return QStringLiteral("」の文字の値が4桁以上になっています。(例：1234)");
        // The bounds run from lastDraw up to firstDraw, both included: with lastDraw 1 and
        // firstDraw 1200, 1200 passes and 1201 does not.
        if (value(t) < in.lastDraw || value(t) > in.firstDraw)
            return in.sum ? QStringLiteral("」の文字の値は「総数決定画面」のリストの範囲外です。")
                          : QStringLiteral("」の文字の値は「個数決定画面」のリストの範囲外です。");
        return {};
    case 2:
        // Must stay ahead of the indexing below, which reaches t[7].
        if (n != 8)
            return QStringLiteral("」の文字の文字数が8文字になっていません。(例：18/02/08)");
        if (in.sum) {
            bool bad = false;
            for (int p : {0, 1, 3, 4, 6, 7})
                if (!kDateSet.contains(t[p]))
                    bad = true;
            for (int p : {2, 5})
                if (t[p] != u'/' && t[p] != u'／')
                    bad = true;
            const int64_t yy = value(t.mid(0, 2)), mm = value(t.mid(3, 2)), dd = value(t.mid(6, 2));
            if (yy > 99 || mm < 1 || mm > 12 || dd < 1 || dd > 31)
                bad = true;
            if (bad)
                return QStringLiteral("」の文字の形式または数値が違います。(例：18/02/08)");
        }
        return {};
    case 4:
        if (n != 17)
            return QStringLiteral("」の文字の値が17文字になっていません。(例：01,02,03,04,05,06)");
        if (in.sum) {
            if (!allIn(t, kDrawSet))
                return QStringLiteral("」の文字の形式が違います。(例：01,02,03,04,05,06)");
            bool bad = false;
            for (int p : {2, 5, 8, 11, 14})
                if (t[p] != u',')
                    bad = true;
            QStringList six;
            for (int k = 1; k <= 6; ++k) {
                const QString num = t.mid(3 * k - 3, 2);
                const int64_t v = value(num);
                // The k-th of six rising numbers from 1 to 43 has at least k - 1 numbers below it
                // and 6 - k above, so it lies in k..37 + k: 1..38 for the first, 6..43 for the
                // last.
                if (v < k || v > 37 + k)
                    bad = true;
                six << num;
            }
            if (bad)
                return QStringLiteral("」の文字の形式または数値(01～43)が違います。(例：01,02,03,04,05,06)");
            // The order a sorted list gives: character codes, one by one.
            std::stable_sort(six.begin(), six.end(),
                             [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
            // Sorting and rejoining gives the same text only when the numbers were in order
            // already. 02,04,03,10,20,30 passes the bounds above, but sorts to 02,03,04,10,20,30
            // and is refused here.
            if (six.join(QLatin1Char(',')) != t)
                return QStringLiteral("」の数字が若い番号順に並んでいません。(×例：20,01,15,41,23,31)(○例：01,15,20,23,31,41)");
        }
        return {};
    case 5:
        if (in.sum) {
            // Only length and digits are settled here; 20 or 250 gets through and is refused later
            // by checkNumberKind with its limits of 21 and 243.
            if (n != 2 && n != 3)
                return QStringLiteral("」の数値が21～243になっていません。(例：123)");
            if (!allIn(t, kDigitSet))
                return QStringLiteral("」の文字に数字以外の文字が含まれています。");
            return {};
        }
        if (n != 6)
            return QStringLiteral("」の文字数が6文字になっていません。(例：奇数3偶数3)");
        return {};
    case 6:
        if (in.sum) {
            if (n != 6)
                return QStringLiteral("」の文字数が6文字になっていません。(例：奇数3偶数3)");
            if (!allIn(t, kKiguSet))
                return QStringLiteral("」の文字に数字以外の文字が含まれています。");
            // The digits sit at positions 2 and 5, after 奇数 and 偶数. Six numbers are split between
            // odd and even, so the two must add up to 6: 奇数2偶数4 passes, 奇数2偶数3 does not.
            const int64_t odd = value(t.mid(2, 1)), even = value(t.mid(5, 1));
            if (t.mid(0, 2) != QStringLiteral("奇数") || t.mid(3, 2) != QStringLiteral("偶数") || odd > 6
                || even > 6 || odd + even != 6)
                return QStringLiteral("」の文字の形式が違います(例：奇数2偶数4)");
            return {};
        }
        if (n != 1 && n != 2)
            return QStringLiteral("」の数値が5～42になっていません。(例：21)");
        return {};
    case 9:
        if (n != 1 && n != 2)
            return QStringLiteral("」の数値が0～29になっていません。(例：12)");
        if (in.sum) {
            if (!allIn(t, kDigitSet))
                return QStringLiteral("」の文字に数字以外が含まれています。");
            if (value(t) > 29)
                return QStringLiteral("」の数値が0～29になっていません。(例：12)");
        }
        return {};
    case 10:
        if (n != 4)
            return QStringLiteral("」の文字数が4文字になっていません。(例：U2D4)");
        return {};
    default:
        return {};
    }
}

TermCheck checkRange(const TermCheckInput& in)
{
    // Only conditions 11..13 compare against limits. Condition 13 has two, 検索１ and 検索２; the others
    // have one, so 検索２ is not looked at for them.
    if (in.condition < 11 || in.condition > 13)
        return {};
    const int count = in.condition == 13 ? 2 : 1;
    for (int k = 0; k < count; ++k) {
        const QString closing = rangeProblem(in, in.terms[k]);
        if (!closing.isEmpty())
            return fail(TermStep::Range, QStringLiteral("「検索１以上」、「検索１以下」「検索１～検索２」の「")
                                             + columnName(in.sum, in.column) + QStringLiteral("」の検索で「")
                                             + termName(k) + closing);
    }
    return {};
}

// ---- column formats ---------------------------------------------------------

TermCheck checkDrawNumbers(const TermCheckInput& in)
{
    // The characters of all four terms are tested before any length, so a stray letter in 検索４ is
    // reported ahead of a too long 検索１. The other format checks test characters first as well.
    for (int k = 0; k < 4; ++k)
        if (!allIn(in.terms[k], kDigitSet))
            return fail(TermStep::Format,
                        QStringLiteral("「回数」の検索で") + quoted(k) + QStringLiteral("の文字に数字以外が含まれています。"),
                        MsgIcon::Exclamation);
    for (int k = 0; k < 4; ++k)
        if (in.terms[k].size() > 4)
            return fail(TermStep::Format,
                        QStringLiteral("「回数」の検索で") + quoted(k) + QStringLiteral("の数字が4桁以上になっています。"));
    return {};
}

TermCheck checkDates(const TermCheckInput& in)
{
    for (int k = 0; k < 4; ++k)
        if (!allIn(in.terms[k], kDateSet))
            return fail(TermStep::Format,
                        QStringLiteral("「日付」の検索で") + quoted(k)
                            + (in.sum ? QStringLiteral("の文字に日付以外の文字が含まれています。")
                                      : QStringLiteral("の文字に使われない文字が含まれています。")),
                        MsgIcon::Exclamation);
    for (int k = 0; k < 4; ++k)
        if (in.terms[k].size() > 8)
            return fail(TermStep::Format, QStringLiteral("「日付」の検索で") + quoted(k)
                                              + QStringLiteral("の文字は8文字以内で入力して下さい。"));
    const QString twoDigits = QStringLiteral("の文字で月と日にちは2文字で入力して下さい。(例：01/05)");
    for (int k = 0; k < 4; ++k) {
        const QString& t = in.terms[k];
        if (t.contains(QStringLiteral("//")))
            return fail(TermStep::Format,
                        QStringLiteral("「日付」の検索で") + quoted(k) + QStringLiteral("の文字に「//」が含まれています。"));
        bool bad = false;
        // A single digit between two slashes, as in 18/2/08, is a month without its leading zero.
        for (int d = 0; d <= 9 && !bad; ++d)
            bad = t.contains(QStringLiteral("/%1/").arg(d));
        // No two-digit month or day starts with 4 to 9, so /4 to /9 can only be a lone digit or a
        // value out of range. 18/5 is refused, while 18/1 passes because /1 may also open 10 to
        // 12.
        for (int d = 4; d <= 9 && !bad; ++d)
            bad = t.contains(QStringLiteral("/%1").arg(d));
        for (int d = 32; d <= 39 && !bad; ++d)
            bad = t.contains(QStringLiteral("/%1").arg(d));
        if (bad)
            return fail(TermStep::Format, QStringLiteral("「日付」の検索で") + quoted(k) + twoDigits);
    }
    return {};
}

// Serves 総数, 間隔合計 and 月齢; kind is the column's name in the message, and lo and hi are themselves
// allowed. Unfilled terms are skipped before the conversion, so they are not measured against lo.
TermCheck checkNumberKind(const TermCheckInput& in, const QString& kind, int64_t lo, int64_t hi)
{
    const QString head = QStringLiteral("「") + kind + QStringLiteral("」の検索で");
    for (int k = 0; k < 4; ++k)
        if (!allIn(in.terms[k], kDigitSet))
            return fail(TermStep::Format, head + quoted(k) + QStringLiteral("の文字に数字以外が含まれています。"),
                        MsgIcon::Exclamation);
    for (int k = 0; k < 4; ++k) {
        if (in.terms[k].isEmpty())
            continue;
        const int64_t v = termValue(in.terms[k]);
        if (v < lo || v > hi)
            return fail(TermStep::Format, head + quoted(k)
                                              + QStringLiteral("の数値の範囲が%1～%2になっていません。").arg(lo).arg(hi));
    }
    return {};
}

TermCheck checkOddEven(const TermCheckInput& in)
{
    const QString head = QStringLiteral("「奇数偶数割合」の検索で");
    for (int k = 0; k < 4; ++k)
        if (!allIn(in.terms[k], kKiguSet))
            return fail(TermStep::Format, head + quoted(k) + QStringLiteral("の文字に使われない文字が含まれています。"),
                        MsgIcon::Exclamation);
    for (int k = 0; k < 4; ++k) {
        const QString& t = in.terms[k];
        if (t.isEmpty())
            continue;
        if (t.size() != 6)
            return fail(TermStep::Format,
                        head + quoted(k) + QStringLiteral("の文字数が6文字ではありません(例：奇数2偶数4)"));
        if (t.mid(0, 2) != QStringLiteral("奇数") || t.mid(3, 2) != QStringLiteral("偶数"))
            return fail(TermStep::Format, head + quoted(k) + QStringLiteral("のキーワードが違います。"));
    }
    return {};
}

TermCheck checkUpDown(const TermCheckInput& in)
{
    const QString head = QStringLiteral("「平均上下」の検索で");
    for (int k = 0; k < 4; ++k)
        if (!allIn(in.terms[k], kUpDownSet))
            return fail(TermStep::Format, head + quoted(k) + QStringLiteral("の文字に使われない文字が含まれています。"),
                        MsgIcon::Exclamation);
    for (int k = 0; k < 4; ++k) {
        const QString& t = in.terms[k];
        if (t.isEmpty())
            continue;
        if (t.size() != 4)
            return fail(TermStep::Format, head + quoted(k) + QStringLiteral("の文字数が4文字以外になっています。"));
        // Stricter than the character set: u2d4 passes the loop above but stops here, because only
        // half-width capitals match. The length test must come first, as t[2] needs a text that
        // long.
        if (t[0] != u'U' || t[2] != u'D')
            return fail(TermStep::Format, head + quoted(k) + QStringLiteral("のキーワードが違います(例：U2D4)"));
    }
    return {};
}

TermCheck checkFormats(const TermCheckInput& in)
{
    // Chosen by column alone, whatever the condition, and applied to all four terms. Columns 5 and
    // 6 hold different things on the two screens, so the sum flag picks the check.
    switch (in.column) {
    case 1: return checkDrawNumbers(in);
    case 2: return checkDates(in);
    // 21 is 1 + 2 + 3 + 4 + 5 + 6 and 243 is 38 + 39 + 40 + 41 + 42 + 43, the smallest and largest
    // totals of six different numbers from 1 to 43.
    case 5: return in.sum ? checkNumberKind(in, QStringLiteral("総数"), 21, 243) : checkOddEven(in);
    case 6: return in.sum ? checkOddEven(in) : checkNumberKind(in, QStringLiteral("間隔合計"), 5, 42);
    case 9: return checkNumberKind(in, QStringLiteral("月齢"), 0, 29);
    case 10: return checkUpDown(in);
    default: return {};
    }
}

} // namespace

// Blanks and line breaks are removed inside the text too, not just at its ends: "18 / 02" becomes
// "18/02". A text of blanks alone becomes empty and then counts as missing.
QString normalizeTerm(const QString& text)
{
    QString t = vbTrim(text);
    t.remove(QStringLiteral("\r\n"));
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char(' '));
    t.remove(QChar(u'　'));
    return t;
}

// The terms a condition needs form a run from 検索１, so one number is enough: 2 means 検索１ and 検索２
// are required. Conditions 8..10 and 15..18 need all four.
int termsUsedBy(int condition)
{
    switch (condition) {
    case 0: case 1: case 11: case 12: return 1;
    case 2: case 3: case 4: case 13: case 14: return 2;
    case 5: case 6: case 7: return 3;
    default: return 4;
    }
}

TermCheck checkSearchTerms(const TermCheckInput& in)
{
    // Characters every column may use, in the terms the condition marks as used.
    for (int k = 0; k < 4; ++k)
        if ((k == 0 || in.marked[k]) && !allIn(in.terms[k], kGeneralSet))
            return fail(TermStep::Characters, quoted(k) + QStringLiteral("に使われない文字が含まれています。"));

    if (in.terms[0].isEmpty())
        return fail(TermStep::Missing, QStringLiteral("「検索１」が入力されていません。"));
    const int used = termsUsedBy(in.condition);
    for (int k = 1; k < used; ++k)
        if (in.terms[k].isEmpty())
            return fail(TermStep::Missing, quoted(k) + QStringLiteral("が入力されていません。"));

    // Conditions 13 and 14 leave 検索３ and 検索４ alone.
    if (in.ask && in.condition != 13 && in.condition != 14 && used < 4) {
        // With condition 2, 検索３ filled and 検索４ empty, clear[2] is set; the first half of the
        // question names both terms, the second only 検索３. Returning here leaves the range, format,
        // order and repeat checks undone, so they need another call with ask off or the surplus
        // terms emptied.
        TermCheck q;
        QStringList named;
        for (int k = used; k < 4; ++k)
            if (!in.terms[k].isEmpty()) {
                q.clear[k] = true;
                named << quoted(k);
            }
        if (!named.isEmpty()) {
            QStringList unused;
            for (int k = used; k < 4; ++k)
                unused << quoted(k);
            q.kind = TermCheck::Ask;
            q.step = TermStep::Unused;
            q.icon = MsgIcon::Question;
            q.text = unused.join(QStringLiteral("、")) + QStringLiteral("は関係なく検索が行われます、")
                     + named.join(QStringLiteral("、")) + QStringLiteral("を削除しますがよろしいですか？");
            return q;
        }
    }

    if (TermCheck r = checkRange(in); !r.passed())
        return r;
    if (TermCheck r = checkFormats(in); !r.passed())
        return r;

    if (in.condition == 13 && !in.terms[0].isEmpty() && !in.terms[1].isEmpty()) {
        QString a = in.terms[0], b = in.terms[1];
        // Character comparison matches number order only at equal width, so the shorter term gets
        // leading zeros: 9 and 12 become 09 and 12 and pass, where a bare 9 would sort after 12.
        // Equal limits pass this test; identical texts are caught below.
        const qsizetype w = std::max(a.size(), b.size());
        a = QString(w - a.size(), QLatin1Char('0')) + a;
        b = QString(w - b.size(), QLatin1Char('0')) + b;
        if (QString::compare(a, b, Qt::CaseSensitive) > 0)
            return fail(TermStep::Order, QStringLiteral(
                "「検索１～検索２」の検索条件で「検索２」よりも「検索１」のほうが大きい値になっています。"));
    }

    // Terms are compared as text, so 12 and 012 count as different. Empty ones are left out,
    // otherwise two unfilled boxes would be reported as the same.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (!in.terms[i].isEmpty() && in.terms[i] == in.terms[j])
                return fail(TermStep::Repeated, quoted(i) + QStringLiteral("と") + quoted(j) + QStringLiteral("が同じです。"));
    return {};
}

} // namespace hk

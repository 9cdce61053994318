/*
 * Decides whether the count screen's choices can hold together and returns the first contradiction
 * as a message. validateCount walks the snapshot in a fixed order and passes one CountVerdict by
 * reference through fixedChecks, intervalSumChecks and excludedChecks, so a refusal still carries
 * what was settled before it. Later steps lean on earlier ones: the choose-from text must exist
 * before the fixed numbers are looked up in it, and the excluded list must be checked and sorted
 * before it is compared with the sum and the fixed numbers.
 */
#include "wizard/count/countrules.h"

#include <QRegularExpression>

#include <algorithm>

namespace hk {

namespace {

// Pads to two digits, so 5 becomes "05"; the lookups in the lists below use this form and would
// miss an unpadded number.
QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Option3 codes whose odd count has the wrong parity. An odd sum needs 1, 3 or 5 odd numbers, so
// codes 1, 3, 5 and 7 (6, 2, 4 and 0 odd) drop out, as do 21 (2 or 4) and 28 (6 or 0). The second
// table is the mirror case.
const std::array<int, 6> kOddSumOff = {1, 3, 5, 7, 21, 28};
const std::array<int, 6> kEvenSumOff = {2, 4, 6, 18, 20, 23};

bool wellFormedList(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{2}(,[0-9]{2})*$"));
    return re.match(t).hasMatch();
}

// Leaves the outermost brackets to the caller. With lastPlain the fourth number is not padded: 1,
// 2, 3, 4 gives 01」と「02」と「03」と「4.
QString joined(const QList<int>& nums, bool lastPlain)
{
    QStringList parts;
    for (int i = 0; i < nums.size(); ++i)
        parts << (lastPlain && i == 3 ? QString::number(nums[i]) : two(nums[i]));
    return parts.join(QStringLiteral("」と「"));
}

} // namespace

// 21 is 1+2+3+4+5+6 and 243 is 38+39+40+41+42+43, the extremes for six different numbers up to 43.
// A sum with a probability below 100 is not measured, as it does not bind every draw.
bool sumChecksApply(const CountSnapshot& s)
{
    return s.noSosu == 0 && s.sosuKotei == 1 && s.sosu >= 21 && s.sosu <= 243 &&
           (s.sosuKakuritu == 0 || s.sosuPer >= 100);
}

// Copies the five fields the rule reads into a default snapshot, so both overloads share one
// condition; a field added to that rule must be copied here too.
bool sumChecksApply(const AppState& st)
{
    CountSnapshot s;
    s.noSosu = st.bytNoSosu;
    s.sosuKotei = st.bytSosuKotei;
    s.sosu = st.intSosu;
    s.sosuKakuritu = st.bytSosuKakuritu;
    s.sosuPer = st.bytSosuPer;
    return sumChecksApply(s);
}

bool parityRuleApplies(const AppState& st)
{
    return st.bytNoSosu != 1 && (st.bytSosuMode == 7 || st.bytSosuKakuritu == 0) &&
           st.intSosu >= 21 && st.intSosu <= 243;
}

const std::array<int, 6>& parityDisabledItems(int sum)
{
    return sum % 2 != 0 ? kOddSumOff : kEvenSumOff;
}

QString fksDuplicateMessage()
{
    return QStringLiteral("「出目の間隔合計」の「固定複数」に2桁の同じ数字が2つ以上あります。");
}

QString jgiDuplicateMessage()
{
    return QStringLiteral("「除外する出目」に2桁の同じ数字が2つ以上あります。");
}

// Sorts as text, which matches number order because callers let through two-digit values: "08"
// comes before "15", but "8" would come after it. Sorting puts equal values side by side, so
// comparing neighbours finds them, within the first 19 values, where callers also cap their
// counts.
SortedList sortTypedList(const QString& text)
{
    SortedList r;
    for (const QString& v : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.values << v;
    std::stable_sort(r.values.begin(), r.values.end());
    for (int i = 0; i + 1 < r.values.size() && i + 1 < 19; ++i)
        if (r.values[i] == r.values[i + 1])
            r.duplicate = true;
    return r;
}

// Compares the sum with the range six numbers can reach from what is left of 1..43. With 01
// excluded the lowest is 2+3+4+5+6+7 = 27, so a target of 21 is refused; with 43 excluded the
// highest is 237.
QString excludedAgainstSum(const QStringList& excluded, int sum)
{
    QList<int> pool;
    for (int n = 1; n <= 43; ++n)
        pool << n;
    for (const QString& v : excluded)
        if (v.trimmed().toInt() > 0)
            pool.removeAll(v.trimmed().toInt());
    int low = 0, high = 0;
    for (int i = 0; i < 6 && i < pool.size(); ++i) {
        low += pool[i];
        high += pool[pool.size() - 1 - i];
    }
    if (low > sum)
        return QStringLiteral("除外した数値の条件では残りの出目を選出できません。総数の値を上げるか「除外する出目」の数値を変える、もしくは低い数値の個数を減らして下さい。");
    if (high < sum)
        return QStringLiteral("除外した数値の条件では残りの出目を選出できません。総数の値を下げるか「除外する出目」の数値を変える、もしくは高い数値の個数を減らして下さい。");
    return QString();
}

namespace {

// Needs kobetuCnt in 0..3, which validateCount tests first; a larger value would read past the end
// of start. Returns an empty string when nothing clashes.
QString fixedChecks(const CountSnapshot& s, CountVerdict& v)
{
    const int count = s.kobetuCnt + 1;
    // kobetu packs the four choices one after another: index 0 for one number, 1..2 for two, 3..5
    // for three and 6..9 for four.
    static const int start[4] = {0, 1, 3, 6};
    QList<int> f;
    for (int e = start[s.kobetuCnt]; e < start[s.kobetuCnt] + count; ++e)
        f << s.kobetu[size_t(e)];
    const bool four = count == 4;

    // Equal numbers.
    if (count >= 2)
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j)
                if (f[i] == f[j])
                    return QStringLiteral("「%1つ決定」に同じ数値が設定されています。").arg(count);

    // Against the target sum.
    if (sumChecksApply(s)) {
        // What the free numbers still have to add up to. With a sum of 30 and 20 fixed, rest is
        // 10, below the 15 that five numbers need, so the fixed number is too large.
        int rest = s.sosu;
        for (int x : f)
            rest -= x;
        int lo = 0, hi = 0;
        const bool has1 = f.contains(1), has2 = f.contains(2), has3 = f.contains(3);
        // Smallest and largest sums of the free numbers: 1+2+3+4+5 = 15 and 39+40+41+42+43 = 205
        // for five, 10 and 166 for four. With three free, lo starts at 1+2+3 = 6 and rises when a
        // fixed number takes one of these, to 1+3+4 = 8 if 2 is fixed and 1 is not. Two free
        // numbers start from 1+2 in the same way.
        switch (count) {
        case 1: lo = 15; hi = 205; break;
        case 2: lo = 10; hi = 166; break;
        case 3: lo = has1 ? 9 : has2 ? 8 : has3 ? 7 : 6; hi = 126; break;
        default: lo = has1 ? 5 : has2 ? 4 : 3; hi = 85; break;
        }
        const QString names = joined(f, four);
        if (count == 1) {
            if (rest < lo)
                return QStringLiteral("「1つ決定」の数値「") + names + QStringLiteral("」が大きすぎます数値を変えるか総数を変えて下さい。");
            if (rest > hi)
                return QStringLiteral("「1つ決定」の数値「") + names + QStringLiteral("」が小さすぎます数値を変えるか総数を変えて下さい。");
        } else {
            const QString head = QStringLiteral("「%1つ決定」の「").arg(count);
            if (rest < lo)
                return head + names + QStringLiteral("」の合計が大きすぎます、%1つの数値の合計をもう少し小さくするか総数を変えて下さい。").arg(count);
            if (rest > hi)
                return head + names + QStringLiteral("」の合計が小さすぎます、%1つの数値の合計をもう少し大きくするか総数を変えて下さい。").arg(count);
        }
    }

    // Against the odd/even ratio.
    const int k = s.kiguMode;
    auto odd = [](int x) { return x % 2 != 0; };
    auto msg = [&](const QList<int>& nums, const QString& tail) {
        return QStringLiteral("「") + joined(nums, four && nums.size() == 4) + tail;
    };
    auto tailFor = [](const char* ratio) {
        return QStringLiteral("」が決まっているので「") + QString::fromUtf8(ratio) + QStringLiteral("」には出来ません。");
    };
    int odds = 0;
    for (int x : f)
        odds += odd(x);
    const int evens = count - odds;
    if (count == 1) {
        if (!odd(f[0]) && k == 1)
            return msg(f, QStringLiteral("」が偶数で決まっているので「奇数6偶数0」には出来ません。"));
        if (odd(f[0]) && k == 7)
            return msg(f, QStringLiteral("」が奇数で決まっているので「奇数0偶数6」には出来ません。"));
    } else if (count == 2) {
        // One even number already rules out six odd ones, while it takes two odd numbers to
        // overfill code 2, which has room for one.
        if (odds != 2 && k == 1) return msg(f, tailFor("奇数6偶数0"));
        if (evens != 2 && k == 7) return msg(f, tailFor("奇数0偶数6"));
        if (odds == 2 && k == 2) return msg(f, tailFor("奇数1、偶数5"));
        if (evens == 2 && k == 6) return msg(f, tailFor("奇数5、偶数1"));
    } else {
        if (count == 3) {
            if (odds != 3 && k == 1) return msg(f, tailFor("奇数6偶数0"));
            if (evens != 3 && k == 7) return msg(f, tailFor("奇数0偶数6"));
        } else {
            const QString either = QStringLiteral("」が決まっているので「出目の奇数と偶数の割合」をその選択には出来ません。");
            // Code 10 allows at most three odd numbers and code 11 at most three even ones, so
            // four of that kind break them.
            if ((k == 1 && evens > 0) || (k == 11 && evens == 4)) return msg(f, either);
            if ((k == 7 && odds > 0) || (k == 10 && odds == 4)) return msg(f, either);
        }
        QList<QList<int>> pairs;
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j)
                pairs << QList<int>{f[i], f[j]};
        // Two even numbers overfill the single even place of code 6, so the message names just
        // that pair. The fourth number is recognised by its value, which works because equal
        // numbers were refused above.
        for (const auto& p : pairs)
            if (!odd(p[0]) && !odd(p[1]) && k == 6)
                return QStringLiteral("「") + two(p[0]) + QStringLiteral("」と「") + (four && p[1] == f[3] ? QString::number(p[1]) : two(p[1])) + tailFor("奇数5、偶数1");
        for (const auto& p : pairs)
            if (odd(p[0]) && odd(p[1]) && k == 2)
                return QStringLiteral("「") + two(p[0]) + QStringLiteral("」と「") + (four && p[1] == f[3] ? QString::number(p[1]) : two(p[1])) + tailFor("奇数1、偶数5");
        if (count == 3) {
            const QString ratio = QStringLiteral("」が決まっているので「出目の奇数と偶数の割合」をその設定には出来ません。");
            if (evens == 3 && (k == 1 || k == 5 || k == 6)) return msg(f, ratio);
            if (odds == 3 && (k == 2 || k == 3 || k == 7)) return msg(f, ratio);
        } else {
            // The four ways to pick three of the four positions. Code 5 has room for two even
            // numbers and code 3 for two odd ones, so one matching triple is enough to refuse.
            const int triples[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
            auto tripleMsg = [&](const int* t, const char* ratio) {
                QStringList parts;
                for (int i = 0; i < 3; ++i)
                    parts << (t[i] == 3 ? QString::number(f[3]) : two(f[t[i]]));
                return QStringLiteral("「") + parts.join(QStringLiteral("」と「")) + tailFor(ratio);
            };
            for (const auto& t : triples)
                if (!odd(f[t[0]]) && !odd(f[t[1]]) && !odd(f[t[2]]) && k == 5)
                    return tripleMsg(t, "奇数4、偶数2");
            for (const auto& t : triples)
                if (odd(f[t[0]]) && odd(f[t[1]]) && odd(f[t[2]]) && k == 3)
                    return tripleMsg(t, "奇数2、偶数4");
            if ((evens == 4 || odds == 4) && k == 4)
                return msg(f, tailFor("奇数3、偶数3"));
        }
    }

    // Against the choose-from set.
    if (s.kmrOn == 1)
        for (int x : f)
            if (!v.chooseFrom.contains(two(x)))
                return QStringLiteral("数値の個別設定の「") + two(x) + QStringLiteral("」が「決められた数値の中から選ぶ」の中にありません。");

    // Set after the sum, ratio and set checks but before the gap checks, so a gap refusal still
    // reports the numbers as red.
    v.redBalls = count;

    // Against the smallest and largest gap.
    if (count >= 2) {
        QList<int> sorted = f;
        std::sort(sorted.begin(), sorted.end());
        QList<int> gaps;
        for (int i = 0; i + 1 < sorted.size(); ++i)
            gaps << sorted[i + 1] - sorted[i];
        // A number drawn between two fixed ones can only narrow their gap, so a gap below the
        // minimum cannot be repaired by the free numbers.
        for (int g : gaps)
            if (s.check1 && s.label33 > g)
                return count == 2 ? QStringLiteral("「出目の間隔の最小最大値」の「最小値を設定する」と「数値の個別設定」との条件が一致しません。")
                                  : QStringLiteral("「出目の間隔の最小最大値」の「最小値を設定する」と「数値の個別設定」の数値の条件が一致しません。");
        for (int g : gaps)
            if (s.check2 && s.label34 < g)
                return count == 2 ? QStringLiteral("「出目の間隔の最小最大値」の「最大値を設定する」と「数値の個別設定」との条件が一致しません。")
                       : count == 3 ? QStringLiteral("「出目の間隔の最小最大値」の「最大値を設定する」と「数値の個別設定」の数値の条件が一致しません。")
                                    : QStringLiteral("「出目の間隔の最小最大値」の「最大値を設定する」の数値の条件が一致しません。");
    }
    return QString();
}

QString intervalSumChecks(const CountSnapshot& s, CountVerdict& v)
{
    if (s.knkkGkMode != 9)
        return QString();
    const QString t = s.text2;
    const int n = int(t.size());
    const QString big = QStringLiteral("「出目の間隔合計」の「固定複数」に2桁より大きい数字は使えません。");
    const QString single = QStringLiteral("「出目の間隔合計」の「固定複数」の数値は5～9の1桁の場合は05の様にゼロを足して下さい。");
    if (t.trimmed().isEmpty())
        return QStringLiteral("「出目の間隔合計」で「固定複数」の数値が入力されていません。");
    // From here on a refusal reports a count of 0; the blank-box refusal above leaves the stored
    // count unchanged.
    v.fksCnt = 0;
    // Catches a last value that is too long: "08,155" ends in "155", while "08,15" ends in ",15"
    // and passes.
    if (n > 3 && !t.right(3).contains(QLatin1Char(',')))
        return big;
    if (n >= 3 && !t.contains(QLatin1Char(',')))
        return big;
    if (t.contains(QStringLiteral("00")))
        return QStringLiteral("「出目の間隔合計」の「固定複数」に「00」の数値は使えません。");
    if (n == 1)
        return single;
    if ((n >= 2 && t.at(n - 2) == QLatin1Char(',')) || t.at(n - 1) == QLatin1Char(','))
        return single;
    // Characters 3, 6, 9 and so on must be commas, as in "08,15,20"; "8,15,20" has a 1 in third
    // place.
    for (int i = 3; i <= n; i += 3)
        if (t.at(i - 1) != QLatin1Char(','))
            return QStringLiteral("「出目の間隔合計」の「固定複数」にカンマとカンマの間は2文字の半角数字を入力して下さい。");
    if (t.at(0) == QLatin1Char(','))
        return QStringLiteral("「出目の間隔合計」の「固定複数」で左側1文字がカンマで始まっています、左側は2文字の数字で始まるようにして下さい。");
    // Anything but two-digit numbers joined by single commas would lose values.
    if (!wellFormedList(t))
        return single;
    const SortedList sorted = sortTypedList(t);
    // Filled in before the duplicate and range tests, so those refusals still hand back the sorted
    // list.
    v.text2Sorted = sorted.values.join(QLatin1Char(','));
    v.text2Values = sorted.values;
    if (sorted.duplicate)
        return fksDuplicateMessage();
    // 5 is the span of six consecutive numbers and 42 the distance from 1 to 43, the two ends an
    // interval sum can reach.
    for (const QString& x : sorted.values)
        if (x.toInt() > 42 || x.toInt() < 5)
            return QStringLiteral("「出目の間隔合計」の「固定複数」に2桁の数字が42より大きい値または05より小さい値は使えません。");
    v.fksCnt = int(std::min<qsizetype>(sorted.values.size(), 19));
    return QString();
}

// An unticked box and an empty one both pass without setting jgiStored, the flag validateCount
// consults before it uses the list.
QString excludedChecks(const CountSnapshot& s, CountVerdict& v)
{
    if (!s.check4)
        return QString();
    const QString t = s.text1;
    if (t.isEmpty()) {
        v.jgiUntick = true;
        return QString();
    }
    const int n = int(t.size());
    const QString single = QStringLiteral("「除外する出目」で数値を入力する場合は1～9の場合は01または02のようにゼロを足して入力して下さい。");
    const QString big = QStringLiteral("「除外する出目」に2桁より大きい数字は使えません。");
    for (int i = 3; i <= n; i += 3)
        if (t.at(i - 1) != QLatin1Char(','))
            return single;
    if (n > 3 && !t.right(3).contains(QLatin1Char(',')))
        return big;
    if (n >= 3 && !t.contains(QLatin1Char(',')))
        return big;
    if (t.contains(QStringLiteral("00")))
        return QStringLiteral("「除外する出目」に「00」の数値は使えません。");
    if (t.at(0) == QLatin1Char(','))
        return QStringLiteral("「除外する出目」で左側1文字がカンマで始まっています、左側は2文字の数字で始まるようにして下さい。");
    if (t.at(n - 1) == QLatin1Char(','))
        return QStringLiteral("「除外する出目」で右側1文字がカンマで終わっています、右側は2文字の数字で終わるようにして下さい。");
    if (n < 2 || !wellFormedList(t))
        return single;
    const SortedList sorted = sortTypedList(t);
    v.text1Sorted = sorted.values.join(QLatin1Char(','));
    v.text1Values = sorted.values;
    if (sorted.duplicate)
        return jgiDuplicateMessage();
    for (const QString& x : sorted.values)
        if (x.toInt() > 43)
            return QStringLiteral("「除外する出目」に2桁の数字が43より大きい値は使えません。");
    v.jgiCnt = int(std::min<qsizetype>(sorted.values.size(), 19));
    v.jgiStored = true;
    return QString();
}

} // namespace

int weekdaySetOf(const QString& caption)
{
    if (caption == QStringLiteral("月木データ"))
        return 0;
    if (caption == QStringLiteral("月データ"))
        return 1;
    if (caption == QStringLiteral("木データ"))
        return 2;
    return -1;
}

CountVerdict validateCount(const CountSnapshot& s)
{
    CountVerdict v;
    // Returns a copy of the verdict as it stands, so flags set before the call travel with the
    // message.
    auto refuse = [&v](const QString& m) {
        v.message = m;
        return v;
    };

    // Choose from a set.
    if (s.kmrOn == 1) {
        int ticked = 0;
        for (int i = 0; i < 43; ++i)
            if (s.check9[size_t(i)] == 1) {
                ++ticked;
                v.chooseFrom += QLatin1Char(',') + two(i + 1);
            }
        if (ticked < 7)
            return refuse(QStringLiteral("「決められた数値の中から選ぶ」の選択する数字は7個以上でなければなりません。"));
    }

    // Smallest and largest number.
    if (s.miniMode == 2 && s.miniList.isEmpty())
        return refuse(QStringLiteral("「最小出目の設定」で「複数個設定」が1つもありません。"));
    if (s.miniHniMin > s.miniHniMax)
        return refuse(QStringLiteral("「最小出目の設定」の「範囲指定する」は△△～○○の値は左右同じか△△側より○○側を多い数値にして下さい。"));
    // Six different numbers span at least 5: a smallest of 10 needs a largest of 15 or more, so 10
    // with 14 is refused. Lists with several entries are not compared.
    if (s.miniMode == 2 && s.maxMode == 2 && s.miniList.size() == 1 && s.maxList.size() == 1 &&
        s.maxList[0].toInt() - s.miniList[0].toInt() < 5)
        return refuse(QStringLiteral("「最小出目の設定」と「最大出目の設定」の間が6以上空く様に設定して下さい。"));
    // Stays set when a largest-number check refuses next, while maxCopied waits until those checks
    // have passed.
    v.miniCopied = s.miniMode == 2;
    if (s.maxMode == 2 && s.maxList.isEmpty())
        return refuse(QStringLiteral("「最大出目の設定」で「複数個設定」が1つもありません。"));
    if (s.maxHniMin > s.maxHniMax)
        return refuse(QStringLiteral("「最大出目の設定」の「範囲指定する」は△△～○○の値は左右同じか△△側より○○側を多い数値にして下さい。"));
    v.maxCopied = s.maxMode == 2;

    // Fixed numbers.
    if (s.kobetuOn != 1) {
        v.redBalls = 0;
    } else if (s.kobetuCnt <= 3) {
        const QString m = fixedChecks(s, v);
        if (!m.isEmpty())
            return refuse(m);
    }

    // Gap details.
    v.reached = 1;
    // Equal bounds pass here, whereas the interval sum ranges below need the right side to be
    // strictly larger.
    for (int k = 0; k < 5; ++k)
        if (s.ssOn[size_t(k)] == 1 && s.ssMax[size_t(k)] < s.ssMin[size_t(k)])
            return refuse(QStringLiteral("「出目の間隔の詳細設定」の第%1間隔の範囲は○○～△△の右側の数値の方を大きい又は同じに設定して下さい。").arg(k + 1));

    // Interval sum ranges, then the typed list of several sums.
    v.reached = 2;
    if (s.knkkGkMode == 2 && s.gkMax <= s.gkMin)
        return refuse(QStringLiteral("「範囲指定」の○○～○○の右側の数値を左側よりも大きい値に設定して下さい。"));
    if ((s.knkkGkMode == 5 && s.kisuMax <= s.kisuMin) || (s.knkkGkMode == 6 && s.gusuMax <= s.gusuMin))
        return refuse(QStringLiteral("「出目の間隔合計」で「範囲指定」○○～○○の右側の数値を左側よりも大きい値に設定して下さい。"));
    {
        const QString m = intervalSumChecks(s, v);
        if (!m.isEmpty())
            return refuse(m);
    }

    // Excluded numbers: their form, then against the target sum.
    v.reached = 3;
    {
        const QString m = excludedChecks(s, v);
        if (!m.isEmpty())
            return refuse(m);
    }
    const QStringList excluded = v.jgiStored ? v.text1Sorted.split(QLatin1Char(',')) : QStringList();
    if (v.jgiStored && s.kobetuOn == 1 && sumChecksApply(s)) {
        const QString m = excludedAgainstSum(excluded, s.sosu);
        if (!m.isEmpty()) {
            v.jgiCntReset = true;
            return refuse(m);
        }
    }

    // Skipped when the ticked box was empty. The loop counts the kmr entries, not the check9 boxes
    // counted at the start.
    if (!v.jgiUntick) {
        // The choose-from set against the excluded numbers.
        int c = 0;
        bool overlap = false;
        for (int i = 0; i < 43; ++i)
            if (s.kmr[size_t(i)] == 1) {
                ++c;
                overlap |= v.jgiStored && excluded.contains(two(i + 1));
            }
        // Raised before the two refusals because refuse copies the verdict, and lowered again once
        // both are passed.
        v.jgiCntReset = true;
        if (s.kmrOn == 1 && c >= 1 && c <= 6)
            return refuse(QStringLiteral("「決められた数値の中から選ぶ」の「チェックを有効にする」にチェックがありますが数値が7つ以上選ばれていません。"));
        // A shared number is refused when jgiPer is exactly 100; at other values both settings may
        // stand together.
        if (s.kmrOn == 1 && overlap && s.jgiPer == 100)
            return refuse(QStringLiteral("「除外する出目」と「決められた数値の中から選ぶ」の両方に同じ値があります。"));
        v.jgiCntReset = false;
    }

    // Fixed numbers against the excluded numbers.
    if (s.jgiPer == 100 && v.jgiStored && s.fixedChosen && s.kobetuCnt <= 3) {
        static const int start[4] = {0, 1, 3, 6};
        for (int e = start[s.kobetuCnt]; e < start[s.kobetuCnt] + s.kobetuCnt + 1; ++e) {
            const int x = s.kobetu[size_t(e)];
            if (excluded.contains(two(x)))
                return refuse(QStringLiteral("「数値の個別設定」と「除外する出目」の両方で同じ数字「") +
                              (e == 9 ? QString::number(x) : two(x)) + QStringLiteral("」があります。"));
        }
    }

    // A smallest gap of 2 or more rules out neighbouring numbers.
    if (s.check1 && s.label33 >= 2 && s.combo2 != QStringLiteral("1つも隣接しない") &&
        s.combo2 != QStringLiteral("隣接するかどうか決めない") && s.rinsetuPer == 100)
        return refuse(QStringLiteral("「出目の間隔の最小最大値」の「最小値を設定する」の値が1以上なので「隣接率」と同時に設定すると矛盾しています。"));
    return v;
}

} // namespace hk

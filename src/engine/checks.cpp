/*
 * Decides whether a combination of six numbers meets the user's conditions. CompiledChecks turns
 * the lists and the draw history in CheckSettings into lookup tables and sorted keys once, in its
 * constructor, so that the later tests are cheap. passesAll then asks isOn for each check and runs
 * test on those switched on, which counts a property of the combination and hands it to one of the
 * mode functions. The combination has to be in ascending order, since the gap, smallest and
 * largest tests go by position. Sum conditions, limits and question texts stand apart as plain
 * functions.
 */
#include "engine/checks.h"

#include <algorithm>

namespace hk::engine {

namespace {

// Indexed by the check number, which starts at 1, so entry 0 is only a filler. The order must
// match the Chk constants and kLimits.
const char* const kCheckNames[kCheckCount + 1] = {
    "",
    "「出目の奇数と偶数の割合」",
    "「出目の間隔合計」",
    "「出目の間隔の詳細設定」",
    "「伝承率」",
    "「出目の間隔の最小最大値」",
    "「除外する出目」",
    "「隣接率」",
    "「平均上下」",
    "「決められた数値の中から選ぶ」",
    "「出目の分散」",
    "「最小出目の設定」",
    "「最大出目の設定」",
    "「ストリーム」の「出目の条件を設定」",
    "「過去の出目と全く同じ場合はスルーする」",
};

const int kLimits[kCheckCount + 1] = {0, 500, 400, 400, 400, 700, 500, 400, 300, 200, 100, 100, 100, 70, 3};

// Marks every number 0..255 whose two-digit text occurs in the text. The
// lists are searched as text, as the conditions define them.
std::array<bool, 256> textTable(const QString& text)
{
    std::array<bool, 256> t{};
    // From 100 on the text has three digits and is searched as such. An empty list marks nothing.
    for (int n = 0; n < 256; ++n)
        t[n] = !text.isEmpty() && text.contains(twoDigits(n));
    return t;
}

// Key of six numbers 0..99 for the past-draw lookup.
quint64 comboKey(const int* v)
{
    quint64 k = 0;
    // Each number takes two decimal places, the first one the highest: 1, 2, 3, 4, 5, 6 gives
    // 10203040506. Six of them stay below 10 to the 12th, which fits in 64 bits. A number above 99
    // would run into its neighbour's places.
    for (int i = 0; i < 6; ++i)
        k = k * 100 + quint64(v[i]);
    return k;
}

// Only the ASCII digits count. The callers subtract '0' to get the value, which would go wrong for
// full-width digits.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

// A number outside the known checks gives 0, so the table is not read beyond its ends.
int checkLimit(int check)
{
    return check >= 1 && check <= kCheckCount ? kLimits[check] : 0;
}

QString checkQuestion(int check, int bytNoSosu, int bytNoCheck)
{
    const QString prefix = bytNoSosu == 0 ? QStringLiteral("「総数」または") : QString();
    // This check has a text of its own and does not use bytNoCheck.
    if (check == ChkDemeJouken)
        return prefix + QStringLiteral("「ストリーム」の「出目の条件を設定」の設定またはその他の設定がある場合は結果が非常に出にくいまたはありえない条件になっています。このまま続けますか？");
    if (check < 1 || check > kCheckCount)
        return QString();
    const bool impossible = bytNoCheck == 1;
    const QString name = QString::fromUtf8(kCheckNames[check]);
    QString tail;
    if (check == ChkKigu)
        tail = impossible ? QStringLiteral("の設定値がありえないまたは非常に出にくい数値になっています。この条件で続けますか？")
                          : QStringLiteral("の設定値が非常に出にくい数値になっています。この条件で続けますか？");
    else if (check <= ChkJgi)
        tail = impossible ? QStringLiteral("の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？")
                          : QStringLiteral("の設定が非常に出にくい条件になっています。このまま続けますか？");
    else
        tail = impossible ? QStringLiteral("の設定が非常に出にくいまたはありえない条件になっています。このまま続けますか？")
                          : QStringLiteral("の設定が非常に出にくい条件になっています。このまま続けますか？");
    return prefix + name + tail;
}

QString drawQuestion()
{
    return QStringLiteral("予想する結果が出にくくなっています、このまま続けますか？");
}

QString twoDigits(int n)
{
    // Only 0 to 9 get a leading zero. Negative numbers and those from 10 on are written as they
    // are.
    return n >= 0 && n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

// ---- sum mode -------------------------------------------------------------

bool sumModePasses(const SumSettings& s, int sum)
{
    const bool even = sum % 2 == 0;
    // For a sum of 147 these are 1, 4 and 7.
    const int hundreds = sum / 100, tens = sum / 10 % 10, ones = sum % 10;
    // A setting other than 0 asks for an even sum, 0 for an odd one.
    auto parity = [&](int kigu) { return kigu != 0 ? even : !even; };
    switch (s.bytSosuMode) {
    case 0: return parity(s.bytKigu0);
    case 1: return s.intHanniMin1 <= sum && sum <= s.intHanniMax1 && parity(s.bytKigu1);
    case 2: return s.intHanniMin2 <= sum && sum <= s.intHanniMax2;
    // The tens are left free: with 1 and 7 set, 107, 117 and so on up to 197 pass.
    case 3: return hundreds == s.bytHyaku3 && ones == s.bytIchi3;
    case 4: return ones == s.bytIchi4;
    case 5: return hundreds == s.bytHyaku5 && tens == s.bytJyu5;
    case 6: return hundreds == s.bytHyaku6 && tens == s.bytJyu6 && parity(s.bytKigu6);
    case 7: return sum == 100 * s.bytHyaku7 + 10 * s.bytJyu7 + s.bytIchi7;
    case 8: return s.severalSums.contains(sum);
    // An unknown mode lets no sum through.
    default: return false;
    }
}

// ---- single tests -----------------------------------------------------------

bool kiguAllows(int mode, int k)
{
    // k is the count of odd numbers among the six, 0 to 6. The modes name exact counts, ranges,
    // pairs of counts or, from 12 to 16, one excluded count: mode 12 takes everything but 1.
    switch (mode) {
    case 1: return k == 6;
    case 2: return k == 1;
    case 3: return k == 2;
    case 4: return k == 3;
    case 5: return k == 4;
    case 6: return k == 5;
    case 7: return k == 0;
    case 8: return k >= 1 && k <= 5;
    case 9: return k >= 2 && k <= 4;
    case 10: return k == 2 || k == 3;
    case 11: return k == 3 || k == 4;
    case 12: return k != 1;
    case 13: return k != 2;
    case 14: return k != 3;
    case 15: return k != 4;
    case 16: return k != 5;
    case 17: return k == 1 || k == 2;
    case 18: return k == 1 || k == 3;
    case 19: return k == 1 || k == 4;
    case 20: return k == 1 || k == 5;
    case 21: return k == 2 || k == 4;
    case 22: return k == 2 || k == 5;
    case 23: return k == 3 || k == 5;
    case 24: return k == 4 || k == 5;
    case 25: return k >= 1 && k <= 3;
    case 26: return k >= 3 && k <= 5;
    case 27: return k == 0 || k == 1 || k == 5 || k == 6;
    case 28: return k == 0 || k == 6;
    case 29: return k >= 1 && k <= 4;
    case 30: return k >= 2 && k <= 5;
    default: return false;
    }
}

// s is the distance from the smallest to the largest number. Modes 1 to 8 compare it directly, and
// any other mode falls to the list in strKnkkGkFks.
bool knkkGkPasses(const CheckSettings& c, int s)
{
    switch (c.bytKnkkGkMode) {
    case 1: return s == c.bytKnkkGkKotei;
    case 2: return c.bytKnkkGkMin <= s && s <= c.bytKnkkGkMax;
    case 3: return s % 2 != 0;
    case 4: return s % 2 == 0;
    case 5: return s % 2 != 0 && c.bytKnkkGkKisuMin <= s && s <= c.bytKnkkGkKisuMax;
    case 6: return s % 2 == 0 && c.bytKnkkGkGusuMin <= s && s <= c.bytKnkkGkGusuMax;
    case 7: return s % 10 == c.bytKnkkGkIchi;
    // Whole tens are compared, so a setting of 3 accepts distances from 30 to 39.
    case 8: return s / 10 == c.bytKnkkGkJyu;
    default: {
        // Whole entries of the list, so 5 does not match inside 15.
        const QStringList entries = c.strKnkkGkFks.split(QLatin1Char(','));
        for (const QString& e : entries) {
            // Blanks around an entry do not matter, and an entry that is not a whole number is
            // passed over.
            const QString t = e.trimmed();
            bool ok = false;
            const int v = t.toInt(&ok);
            if (ok && v == s)
                return true;
        }
        return false;
    }
    }
}

bool densyoAllows(int mode, int c)
{
    // Modes 1 to 5 ask for exactly 0 to 4 hits, modes 6 to 9 for at least 1 to 4. Mode 3 wants
    // exactly 2, mode 8 at least 3.
    if (mode >= 1 && mode <= 5)
        return c == mode - 1;
    if (mode >= 6 && mode <= 9)
        return c >= mode - 5;
    return false;
}

bool rinsetuAllows(int mode, int a)
{
    // Mode 1 wants no adjacent pair, modes 2 to 6 exactly 1 to 5 of them, modes 7 to 11 at least 1
    // to 5.
    if (mode == 1)
        return a == 0;
    if (mode >= 2 && mode <= 6)
        return a == mode - 1;
    if (mode >= 7 && mode <= 11)
        return a >= mode - 6;
    return false;
}

bool aveUdAllows(int mode, int u)
{
    switch (mode) {
    case 1: return u == 6;
    case 2: return u == 5;
    case 3: return u == 4;
    case 4: return u == 3;
    case 5: return u == 2;
    case 6: return u == 1;
    case 7: return u == 0;
    case 8: return u >= 5;
    case 9: return u >= 4;
    case 10: return u >= 3;
    case 11: return u >= 2;
    case 12: return u >= 1;
    case 13: return u <= 1;
    case 14: return u <= 2;
    case 15: return u <= 3;
    case 16: return u <= 4;
    case 17: return u <= 5;
    case 18: return u % 2 == 1;
    case 19: return u % 2 == 0;
    case 20: return u >= 1 && u <= 5;
    case 21: return u >= 1 && u <= 4;
    case 22: return u >= 1 && u <= 3;
    case 23: return u >= 1 && u <= 2;
    case 24: return u >= 2 && u <= 5;
    case 25: return u >= 2 && u <= 4;
    case 26: return u >= 2 && u <= 3;
    case 27: return u >= 3 && u <= 5;
    case 28: return u >= 3 && u <= 4;
    // Every mode from 29 up means 4 or 5. Mode 0 also ends here and is refused.
    default: return mode >= 29 && u >= 4 && u <= 5;
    }
}

QString aveUdText(int hot)
{
    return QStringLiteral("U%1D%2").arg(hot).arg(6 - hot);
}

std::array<int, 43> numberCounts(const QString& text)
{
    // Every number stands between commas, so counting the two-digit texts
    // counts the draws holding each number.
    std::array<int, 43> counts{};
    const int n = text.size();
    const QChar* p = text.constData();
    // The window moves one character at a time and needs both characters to be digits, so pairs
    // with a comma in them drop out. Three digits in a row would count as two numbers.
    for (int i = 0; i + 1 < n; ++i) {
        if (isDigit(p[i]) && isDigit(p[i + 1])) {
            const int v = (p[i].unicode() - '0') * 10 + (p[i + 1].unicode() - '0');
            // Values outside 1 to 43 are ignored, which also keeps the index inside the 43
            // counters.
            if (v >= 1 && v <= 43)
                ++counts[v - 1];
        }
    }
    return counts;
}

std::array<uint8_t, 43> hotFlags(const QString& text)
{
    const std::array<int, 43> counts = numberCounts(text);
    // The threshold is the average count per number. A total of 600 gives (1200 + 43) / 86 = 14,
    // the rounded value of 13.95.
    long total = 0;
    for (int c : counts)
        total += c;
    // total / 43 rounded half up; never exactly halfway because 43 is odd.
    const long threshold = (2 * total + 43) / 86;
    // A count equal to the threshold is already hot. Without any data the threshold is 0 and all
    // 43 numbers are flagged.
    std::array<uint8_t, 43> flags{};
    for (int i = 0; i < 43; ++i)
        flags[i] = counts[i] >= threshold ? 1 : 0;
    return flags;
}

// ---- compiled checks ----------------------------------------------------------

CompiledChecks::CompiledChecks(const CheckSettings& c) : c_(c)
{
    // One gap position switched on is enough to turn the whole ChkKnkkSs check on.
    for (int k = 0; k < 5; ++k)
        if (c.bytKnkkSsOn[k] == 1)
            bytKnkkSsAny = 1;
    densyo_ = textTable(c.strDensyoDeme);
    jgi_ = textTable(c.strJgi);
    miniFks_ = textTable(c.strMiniDemeFks);
    maxFks_ = textTable(c.strMaxDemeFks);
    QStringList allowed;
    for (int i = 0; i < 43; ++i)
        if (c.bytKmr[i] == 1)
            allowed.append(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    strKmrList = allowed.join(QLatin1Char(','));
    // The check asks whether a number's two-digit text occurs in the list;
    // the table answers the same question without a text search per number.
    kmrInList_ = textTable(strKmrList);
    // A copy with the mode forced to 9 takes the list branch of knkkGkPasses, whatever mode is
    // set. Its answers for 0 to 63 are stored, so test need not split the list for each
    // combination.
    CheckSettings probe = c;
    probe.bytKnkkGkMode = 9;
    for (int s = 0; s < 64; ++s)
        knkkGkFks_[s] = knkkGkPasses(probe, s);
    hot_ = hotFlags(c.strSelData);

    // Every place where the history holds a line ",dd,dd,dd,dd,dd,dd,".
    const QString& h = c.strDemeData;
    const QChar* p = h.constData();
    // A line is 19 characters long: the opening comma and six groups of two digits and a comma.
    // The start moves by one character, since the closing comma of one line may also open the
    // next.
    for (int i = 0; i + 19 <= h.size(); ++i) {
        if (p[i] != QLatin1Char(','))
            continue;
        int v[6];
        bool ok = true;
        for (int k = 0; k < 6 && ok; ++k) {
            const int at = i + 1 + 3 * k;
            // The loop ends at the first group that does not fit, and then v is only partly
            // filled; it is used only while ok is true.
            ok = isDigit(p[at]) && isDigit(p[at + 1]) && p[at + 2] == QLatin1Char(',');
            if (ok)
                v[k] = (p[at].unicode() - '0') * 10 + (p[at + 1].unicode() - '0');
        }
        // A line written by hand in another order is the same draw as the
        // candidate with the same numbers: each side is keyed in ascending order.
        if (ok) {
            std::sort(std::begin(v), std::end(v));
            pastKeys_.append(comboKey(v));
        }
    }
    // pastDrawContains uses a binary search, which needs the keys in order.
    std::sort(pastKeys_.begin(), pastKeys_.end());
}

bool CompiledChecks::isOn(int check) const
{
    // Some switches count as on with any value but 0, others only with exactly 1. The distinction
    // matters when a setting holds another value.
    switch (check) {
    case ChkKigu: return c_.bytKiguMode != 0;
    case ChkKnkkGk: return c_.bytKnkkGkMode != 0;
    case ChkKnkkSs: return bytKnkkSsAny == 1;
    case ChkDensyo: return c_.bytDensyoMode != 0;
    case ChkKnkkMinMax: return c_.bytKnkkMiniOn != 0 || c_.bytKnkkMaxOn != 0;
    case ChkJgi: return c_.bytJgiOn == 1;
    case ChkRinsetu: return c_.bytRinsetuMode != 0;
    case ChkAveUd: return c_.bytAveUdMode != 0;
    case ChkKmr: return c_.bytKmrOn == 1;
    case ChkBnsn: return c_.bytBnsnMode != 0;
    case ChkMiniDeme: return c_.bytMiniDemeMode != 0;
    case ChkMaxDeme: return c_.bytMaxDemeMode != 0;
    case ChkDemeJouken: return c_.bytDemeJoukenOn != 0;
    case ChkKakodeme: return c_.bytKakodemeOn == 1;
    default: return false;
    }
}

int CompiledChecks::percentage(int check) const
{
    switch (check) {
    case ChkKigu: return c_.bytKiguPer;
    case ChkKnkkGk: return c_.bytKnkkGkPer;
    case ChkKnkkSs: return c_.bytKnkkSsPer;
    case ChkDensyo: return c_.bytDensyoPer;
    // The smallest and largest gap form one check, and the percentage of the smallest stands for
    // both.
    case ChkKnkkMinMax: return c_.bytKnkkMiniPer;
    case ChkJgi: return c_.bytJgiPer;
    case ChkRinsetu: return c_.bytRinsetuPer;
    case ChkAveUd: return c_.bytAveUdPer;
    case ChkKmr: return c_.bytKmrPer;
    case ChkBnsn: return c_.bytBnsnPer;
    case ChkMiniDeme: return c_.bytMiniDemePer;
    case ChkMaxDeme: return c_.bytMaxDemePer;
    case ChkDemeJouken: return c_.bytDemeJoukenPer;
    case ChkKakodeme: return c_.bytKakodemePer;
    default: return 0;
    }
}

int CompiledChecks::hotCount(const Combo& d) const
{
    int u = 0;
    // The range is tested before the table is read, since hot_ has entries only for 1 to 43.
    for (int v : d)
        if (v >= 1 && v <= 43 && hot_[v - 1])
            ++u;
    return u;
}

bool CompiledChecks::testMinMax(const Combo& d) const
{
    int gmin = 1000, gmax = -1000;
    for (int k = 0; k < 5; ++k) {
        const int g = d[k + 1] - d[k];
        gmin = std::min(gmin, g);
        gmax = std::max(gmax, g);
    }
    // Each limit applies only if its own switch is 1, and both must hold. With gaps of 5, 1, 11,
    // 11 and 9, a minimum of 2 fails and a maximum of 11 passes.
    return (c_.bytKnkkMiniOn != 1 || gmin >= c_.bytKnkkMini)
        && (c_.bytKnkkMaxOn != 1 || gmax <= c_.bytKnkkMax);
}

bool CompiledChecks::pastDrawContains(const Combo& d) const
{
    bool small = true;
    for (int v : d)
        small = small && v >= 0 && v <= 99;
    // Keys are only distinct for numbers from 0 to 99: 1 followed by 100 would give 200, the same
    // as 2 followed by 0. Other numbers go to the text search below.
    if (small) {
        // A sorted copy is keyed because the stored keys were made from sorted lines.
        Combo sorted = d;
        std::sort(sorted.begin(), sorted.end());
        const quint64 key = comboKey(sorted.data());
        return std::binary_search(pastKeys_.begin(), pastKeys_.end(), key);
    }
    // This way compares the numbers in the order given; they are not sorted first.
    QString text = QStringLiteral(",");
    for (int v : d)
        text += twoDigits(v) + QLatin1Char(',');
    return c_.strDemeData.contains(text);
}

bool CompiledChecks::test(int check, const Combo& d) const
{
    switch (check) {
    case ChkKigu: {
        int k = 0;
        for (int v : d)
            k += v % 2;
        return kiguAllows(c_.bytKiguMode, k);
    }
    case ChkKnkkGk: {
        const int s = d[5] - d[0];
        // The table covers 0 to 63. A distance outside it is worked out from the list directly,
        // with the same result as the table would give.
        if (c_.bytKnkkGkMode >= 9)
            return s >= 0 && s < 64 ? knkkGkFks_[s] : knkkGkPasses(c_, s);
        return knkkGkPasses(c_, s);
    }
    case ChkKnkkSs:
        for (int k = 0; k < 5; ++k) {
            // A gap position that is not switched on sets no limit, whatever its bounds hold.
            if (c_.bytKnkkSsOn[k] != 1)
                continue;
            const int g = d[k + 1] - d[k];
            if (g < c_.bytKnkkSsMini[k] || g > c_.bytKnkkSsMax[k])
                return false;
        }
        return true;
    case ChkDensyo: {
        int c = 0;
        for (int v : d)
            c += inTable(densyo_, v);
        return densyoAllows(c_.bytDensyoMode, c);
    }
    case ChkKnkkMinMax:
        return testMinMax(d);
    case ChkJgi:
        // One listed number is enough to refuse the combination.
        for (int v : d)
            if (inTable(jgi_, v))
                return false;
        return true;
    case ChkRinsetu: {
        int a = 0;
        for (int k = 0; k < 5; ++k)
            a += d[k + 1] - d[k] == 1;
        return rinsetuAllows(c_.bytRinsetuMode, a);
    }
    case ChkAveUd:
        return aveUdAllows(c_.bytAveUdMode, hotCount(d));
    case ChkKmr:
        // The reverse of the exclusion above: all six numbers must be in the chosen list.
        for (int v : d)
            if (!inTable(kmrInList_, v))
                return false;
        return true;
    case ChkBnsn:
        // With two blocks, one count settles both: if three numbers lie at or below the end of
        // block A, the other three are in the second block.
        if (c_.bytBnsnMode == 1) {
            int a = 0;
            for (int v : d)
                a += v <= c_.bytBnsn2AEnd;
            return a == c_.bytBnsn2ACnt;
        }
        if (c_.bytBnsnMode == 2) {
            int a = 0, m = 0;
            for (int v : d) {
                if (v <= c_.bytBnsn3AEnd)
                    ++a;
                else if (v < c_.bytBnsn3CStart)
                    ++m;
            }
            // The middle block holds the user's count for it; block C the rest.
            return a == c_.bytBnsn3ACnt && m == c_.bytBnsn3BCnt;
        }
        return false;
    case ChkMiniDeme:
        // Mode 1 compares with a range; any other mode looks the smallest number up in the list.
        if (c_.bytMiniDemeMode == 1)
            return c_.bytMiniDemeHniMin <= d[0] && d[0] <= c_.bytMiniDemeHniMax;
        return inTable(miniFks_, d[0]);
    case ChkMaxDeme:
        if (c_.bytMaxDemeMode == 1)
            return c_.bytMaxDemeHniMin <= d[5] && d[5] <= c_.bytMaxDemeHniMax;
        return inTable(maxFks_, d[5]);
    case ChkDemeJouken: {
        int m = 0;
        for (int k = 0; k < 6; ++k) {
            if (c_.bytDemeJoukenPos[k] != 1)
                continue;
            const bool odd = d[k] % 2 != 0;
            // A position counts when its parity is the one asked for: 1 asks for odd, anything
            // else for even.
            if (odd ? c_.bytDemeJoukenKisu[k] == 1 : c_.bytDemeJoukenKisu[k] != 1)
                ++m;
        }
        // The setting is a least number of matches. With three positions ticked and a count of 2,
        // one of them may miss.
        return m >= c_.bytDemeJoukenCnt;
    }
    case ChkKakodeme:
        return !pastDrawContains(d);
    default:
        // An unknown check passes, so it cannot block a combination.
        return true;
    }
}

bool CompiledChecks::passesAll(const Combo& d) const
{
    // Ends at the first check that fails. Checks that are off are skipped before test is called,
    // because several tests refuse everything at mode 0.
    for (int k = 1; k <= kCheckCount; ++k)
        if (isOn(k) && !test(k, d))
            return false;
    return true;
}

} // namespace hk::engine

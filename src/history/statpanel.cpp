/*
 * Turns rows of past-draw text into at most 43 counts for one of three modes, supplies the labels
 * that go with them and summarises the result. The two counting functions share the same row
 * parsers and the same final limit check; they differ in the modes they count and in how many rows
 * they read. The summary averages the counts above zero, sends the mean through the text rounding,
 * and takes its marking threshold from that text. Slot numbers tie everything together: a count,
 * its header and its mark share one index.
 */
#include "history/statpanel.h"

#include <array>
#include <cmath>

namespace hk {

namespace {

// The order must match kiguClasses() entry by entry, because countClass picks the slot from that
// list while statHeader labels the same slot from this one.
const QStringList& kiguHeaders()
{
    static const QStringList h = {QStringLiteral("奇6偶0："), QStringLiteral("奇1偶5："), QStringLiteral("奇2偶4："),
                                  QStringLiteral("奇3偶3："), QStringLiteral("奇4偶2："), QStringLiteral("奇5偶1："),
                                  QStringLiteral("奇0偶6：")};
    return h;
}

// An interval-sum row: its value when it is a number, 0 when it is a number outside
// the whole numbers, nullopt when it is not a number.
std::optional<int> intervalValue(const QString& text, bool* whole)
{
    bool ok = false;
    // The text is read as a floating number, so "12.0" is accepted and counts as the whole number
    // 12.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (!std::isfinite(v) || std::fabs(v) > 1e9) {
        *whole = false;
        return 0;
    }
    *whole = v == double(qint64(v));
    return int(qint64(v));
}

bool countInterval(StatCounts& c, const QString& row)
{
    bool whole = false;
    const auto v = intervalValue(row, &whole);
    if (!v)
        return false;
    // A number with a fraction or outside 5..42 is passed over without failing the count. Sum 5
    // goes to slot 0 and 42 to slot 37, the same offset statHeader uses.
    if (whole && *v >= 5 && *v <= 42)
        ++c[*v - 5];
    return true;
}

void countClass(StatCounts& c, const QString& row)
{
    // The text must match a class exactly; a row that matches none, an empty one included, changes
    // no count.
    const qsizetype k = kiguClasses().indexOf(row);
    if (k >= 0)
        ++c[k];
}

// Adds one to a string of decimal digits; "" counts as 0.
QString incrementDigits(const QString& digits)
{
    QString s = digits.isEmpty() ? QStringLiteral("0") : digits;
    qsizetype i = s.size() - 1;
    // Nines turn to zeros from the right until a digit can take the one: "199" gives "200". When
    // all are nines the result grows by a digit, "99" to "100", and fncFormat2 recognises its
    // carry by that length.
    while (i >= 0) {
        if (s[i] == u'9') {
            s[i] = u'0';
            --i;
        } else {
            s[i] = QChar(s[i].unicode() + 1);
            return s;
        }
    }
    return QLatin1Char('1') + s;
}

// The panel keeps its counts in 16 bits: a count past that is the caller's error,
// not a number shown wrong.
std::optional<StatCounts> checked(const StatCounts& c)
{
    for (int v : c)
        if (v > kStatCountMax)
            return std::nullopt;
    return c;
}

} // namespace

int statPairsInUse(uint8_t mode)
{
    switch (mode) {
    case 0: return 43;
    case 1: return 38;
    case 2: return 7;
    default: return 0;
    }
}

QString statHeader(uint8_t mode, int pair)
{
    if (pair < 0 || pair >= statPairsInUse(mode))
        return QString();
    switch (mode) {
    case 0: return QStringLiteral("%1：").arg(pair + 1, 2, 10, QLatin1Char('0'));
    case 1: return QStringLiteral("%1：").arg(pair + 5);
    default: return kiguHeaders()[pair];
    }
}

QString statFrameCaption(uint8_t mode)
{
    switch (mode) {
    case 0: return QStringLiteral("出目の回数と平均");
    case 1: return QStringLiteral("間隔合計");
    case 2: return QStringLiteral("奇数偶数割合");
    default: return QString();
    }
}

const QStringList& kiguClasses()
{
    static const QStringList c = {QStringLiteral("奇数6偶数0"), QStringLiteral("奇数1偶数5"),
                                  QStringLiteral("奇数2偶数4"), QStringLiteral("奇数3偶数3"),
                                  QStringLiteral("奇数4偶数2"), QStringLiteral("奇数5偶数1"),
                                  QStringLiteral("奇数0偶数6")};
    return c;
}

std::optional<StatCounts> kosuTkCounts(uint8_t mode, const QStringList& list2, const QStringList& list3, int rows)
{
    StatCounts c{};
    for (int i = 0; i < rows; ++i) {
        if (mode == 1) {
            // A list shorter than rows fails the whole count here, just as a non-number does. In
            // mode 2 a missing row reads as an empty text and is merely not counted.
            if (i >= list3.size() || !countInterval(c, list3[i]))
                return std::nullopt;
        } else if (mode == 2) {
            countClass(c, list2.value(i));
        }
    }
    return checked(c);
}

std::optional<StatCounts> bunpuCounts(uint8_t mode, const QStringList& list1, const QStringList& list2,
                                      const QStringList& list3)
{
    StatCounts c{};
    switch (mode) {
    case 0: {
        // The keys are padded to two digits so that 1 is searched as "01" and is not found in
        // "10". A row adds at most one to each number, however often the number occurs in it.
        static const std::array<QString, 43> keys = [] {
            std::array<QString, 43> k;
            for (int n = 1; n <= 43; ++n)
                k[n - 1] = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            return k;
        }();
        for (const QString& row : list1)
            for (int n = 1; n <= 43; ++n)
                if (row.contains(keys[n - 1]))
                    ++c[n - 1];
        break;
    }
    case 1:
        for (const QString& row : list3)
            if (!countInterval(c, row))
                return std::nullopt;
        break;
    case 2:
        for (const QString& row : list2)
            countClass(c, row);
        break;
    default:
        break;
    }
    return checked(c);
}

BunpuSummary bunpuSummary(uint8_t mode, const StatCounts& counts)
{
    BunpuSummary s;
    const int pairs = statPairsInUse(mode);
    long long total = 0;
    int above = 0;
    for (int i = 0; i < pairs; ++i) {
        if (counts[i] > 0) {
            total += counts[i];
            ++above;
        }
    }
    if (above == 0) {
        s.meanText = QStringLiteral("0.00");
        return s;
    }
    // Counts 3, 4 and 4 total 11 over 3 slots: the text is "3.67" and the threshold 3, so all
    // three are marked. fncFormat2 puts a point in every result, so the search for it succeeds.
    s.meanText = fncFormat2(QString::number(double(total) / above, 'g', 15));
    s.threshold = s.meanText.left(s.meanText.indexOf(u'.')).toInt();
    // The mean of counts above zero is at least 1, so the threshold is too and an empty slot is
    // not marked. Slots past the mode's pairs stay false.
    for (int i = 0; i < pairs; ++i)
        s.red[i] = counts[i] >= s.threshold;
    return s;
}

QString fncFormat2(const QString& strNum)
{
    const qsizetype dot = strNum.indexOf(u'.');
    if (dot < 0)
        return strNum + QStringLiteral(".00");
    const QString w = strNum.left(dot);
    const QString f = strNum.mid(dot + 1);
    if (f.isEmpty())
        return strNum + QStringLiteral("00");
    if (f.size() == 1)
        return strNum + QLatin1Char('0');
    if (f.size() == 2)
        return strNum;

    // Round one place at a time, keeping the places (leading zeros included); a
    // group that overflows its places carries into the whole part.
    QString whole = w;
    // Just the first four decimals matter. For "12.1449" the group "144" becomes "145" because of
    // the 9, then its last 5 lifts "14" to "15".
    QString group = f.left(3);
    if (f.size() >= 4 && f.at(3) >= u'5') {
        group = incrementDigits(group);
        // "12.9996" makes the group "1000": its last three digits are kept and 12 becomes 13,
        // giving "13.00".
        if (group.size() > 3) {
            group = group.right(3);
            whole = incrementDigits(whole);
        }
    }
    QString two = group.left(2);
    if (group.at(2) >= u'5') {
        two = incrementDigits(two);
        if (two.size() > 2) {
            two = two.right(2);
            whole = incrementDigits(whole);
        }
    }
    return whole + QLatin1Char('.') + two;
}

} // namespace hk

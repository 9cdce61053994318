/*
 * Counts in how many rows each of the 43 numbers appears, turns those counts into weights, and
 * expands weights into a list of repeated two-digit texts. The same arrays feed the weight file
 * text, the top-N marking and the raise. Index i stands for number i + 1 throughout, and no state
 * is kept between calls apart from one constant text table. Loops that take a LoopCtl give control
 * back through it as they run; the two raise steps that modify their argument do so only after
 * their last stop check.
 */
#include "tools/weights/weightrules.h"

#include <QRegularExpression>

#include <algorithm>

namespace hk::weights {

QString numberText(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The test is a plain substring search, so a row adds at most 1 per number however often the text
// occurs. Rows need a separator between numbers: "0112" would count 01, 11 and 12.
Counts countNumbers(const QStringList& rows, int firstChars)
{
    Counts c{};
    // Built once on first use, because countRows comes through here for each single row and would
    // otherwise format 43 strings every time.
    static const std::array<QString, kNumbers> texts = [] {
        std::array<QString, kNumbers> t;
        for (int n = 1; n <= kNumbers; ++n)
            t[n - 1] = numberText(n);
        return t;
    }();
    for (const QString& row : rows) {
        const QStringView v = firstChars > 0 ? QStringView(row).left(firstChars) : QStringView(row);
        for (int i = 0; i < kNumbers; ++i)
            if (v.contains(texts[i]))
                ++c[i];
    }
    return c;
}

RowCounts countRows(int n, const std::function<QString(int row)>& rowText, int firstChars, const LoopCtl& ctl)
{
    RowCounts out;
    QStringList one(QString{});
    for (int r = 0; r < n; ++r) {
        ctl.doEvents();
        one[0] = rowText(r);
        const Counts c = countNumbers(one, firstChars);
        for (int i = 0; i < kNumbers; ++i)
            out.counts[size_t(i)] += c[size_t(i)];
        if (ctl.ending()) {
            out.ended = true;
            break;
        }
    }
    return out;
}

// With a smallest count of 4, a count of 4 gives weight 1 and a count of 9 gives 9 - 4 + 1 = 6.
Counts weightsFromCounts(const Counts& counts)
{
    const int m = *std::min_element(counts.begin(), counts.end());
    Counts w{};
    for (int i = 0; i < kNumbers; ++i)
        w[i] = std::clamp(counts[i] - m + 1, 1, 10000);
    return w;
}

QStringList numberBox(const Counts& weights, const LoopCtl& ctl)
{
    QStringList box;
    // Only a capacity hint: the sum is held within 0..1048576 to keep the reservation bounded, and
    // a larger box still grows by appending.
    box.reserve(int(std::max<long long>(0, std::min<long long>(weightSum(weights), 1 << 20))));
    for (int i = 0; i < kNumbers; ++i) {
        ctl.doEvents();
        const QString t = numberText(i + 1);
        for (int k = 0; k < weights[i]; ++k)
            box.append(t);
    }
    return box;
}

long long weightSum(const Counts& weights)
{
    long long s = 0;
    for (int w : weights)
        s += w;
    return s;
}

QString encodeWeightFile(const QStringList& captions)
{
    QString s;
    for (const QString& c : captions)
        s += c + QLatin1Char('#');
    return s;
}

QString weightFileRefusal(const Counts& weights)
{
    for (int w : weights)
        if (w > kWeightMax)
            return QStringLiteral("数値の上限は3000までとしています。3000を超える数値があるため保存出来ません。");
    return QString();
}

WeightFileRead decodeWeightFile(const QString& text)
{
    WeightFileRead r;
    QString line = text;
    const int eol = line.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (eol >= 0)
        line.truncate(eol);
    if (!line.contains(QLatin1Char('#')))
        return r;
    for (int i = 0; i < kNumbers; ++i) {
        const int hash = line.indexOf(QLatin1Char('#'));
        // A field longer than 254 characters is not a weight of any writer of ours.
        if (hash < 0 || hash > 254)
            return r;
        const QString field = line.left(hash).trimmed();
        bool ok = false;
        const int v = field.toInt(&ok);
        // toInt alone would also take "+5", so the characters are checked too. A leading minus is
        // let through on purpose: "-1" then reaches the range check and ends as OutOfRange instead
        // of Broken.
        const bool whole = ok && !field.isEmpty() &&
                           std::all_of(field.begin() + (field.startsWith(QLatin1Char('-')) ? 1 : 0), field.end(),
                                       [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
        if (!whole)
            return r;
        // 0 is a weight the screen shows for a number the box lacks, and saves.
        if (v < 0 || v > kWeightMax) {
            r.outcome = WeightFileRead::OutOfRange;
            return r;
        }
        r.taken.append(v);
        line.remove(0, hash + 1);
    }
    // Whatever follows the 43rd "#" on the line is ignored.
    r.outcome = WeightFileRead::Complete;
    return r;
}

Marks selectTop(const Counts& weights, int n, const std::function<bool()>& unmarkCoin,
                const std::function<bool()>& stop)
{
    n = std::clamp(n, 1, kNumbers);
    Marks marks{};
    Counts sorted = weights;
    std::sort(sorted.begin(), sorted.end());
    int marked = 0;
    int boundary = 0;
    // Marks whole groups of equal weight from the top down. With n = 3 and weights 9, 7, 7, 7
    // above the rest, 9 marks one and 7 marks three, leaving a surplus of 1 to drop among the 7s.
    for (int step = kNumbers - 1; step >= 0 && marked < n; --step) {
        const int v = sorted[step];
        boundary = v;
        for (int i = 0; i < kNumbers; ++i)
            if (!marks[i] && weights[i] == v) {
                marks[i] = true;
                ++marked;
            }
    }
    const int surplus = marked - n;
    int removed = 0;
    // Passes repeat until the coin has agreed often enough, so unmarkCoin must say yes sooner or
    // later. The boundary group always holds more marks than the surplus, since fewer than n were
    // marked before it. A stop leaves more than n marks.
    while (removed < surplus) {
        if (stop && stop())
            break;
        for (int i = 0; i < kNumbers && removed < surplus; ++i) {
            if (marks[i] && weights[i] == boundary && unmarkCoin()) {
                marks[i] = false;
                ++removed;
            }
        }
    }
    return marks;
}

// Keeping the result within k relies on n < k: at a distance of 3 or more, the coin's 2 at most
// cannot pass k.
int nextEmphasisN(int k, int n, const std::function<int()>& oneOrTwo)
{
    if (k - n == 1)
        return n + 1;
    if (k - n == 2)
        return n + 2;
    return n + oneOrTwo();
}

QString raiseRefusal(const Counts& counts)
{
    for (int c : counts) {
        if (c > 100)
            return QStringLiteral("100以上の値のあるラベルがあります。");
        if (c <= 1)
            return QStringLiteral("1個以下の出目があるのでこのフォームではこれ以上確率アップはできません。");
    }
    return QString();
}

bool lowerToOne(Counts& counts, const LoopCtl& ctl)
{
    // Works on a copy so that a stop midway loses nothing. A smallest count of 5 takes four
    // lowering rounds and five steps, the last step coming before the check that ends the loop.
    Counts c = counts;
    for (;;) {
        if (!ctl.step())
            return false;
        if (*std::min_element(c.begin(), c.end()) <= 1)
            break;
        for (int& v : c)
            --v;
    }
    counts = c;
    return true;
}

bool appendExtras(const Counts& counts, QStringList& extras, const LoopCtl& ctl)
{
    // Tests what is already held, not the total after appending, so a list of exactly 3000 still
    // accepts one more whole batch.
    if (extras.size() > kExtraLimit)
        return false;
    QStringList gathered;
    for (int i = 0; i < kNumbers; ++i) {
        if (!ctl.step())
            return false;
        const QString t = numberText(i + 1);
        for (int k = 0; k < counts[i]; ++k)
            gathered.append(t);
    }
    extras.append(gathered);
    return true;
}

} // namespace hk::weights

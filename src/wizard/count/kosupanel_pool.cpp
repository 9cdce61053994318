/*
 * Turns rows of drawn numbers into a weighted list of number texts. Occurrences are tallied per
 * number, shifted so that the smallest tally becomes 1, then written out as that many copies.
 * Messages run between the steps, and a stop seen there ends the work early with the partial
 * result flagged.
 */
#include "wizard/count/kosupanel_pool.h"

#include <QStringView>
#include <algorithm>

namespace hk {

namespace {

const std::array<QString, 43>& twoDigits()
{
    static const std::array<QString, 43> t = [] {
        std::array<QString, 43> a;
        for (int n = 1; n <= 43; ++n)
            a[n - 1] = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        return a;
    }();
    return t;
}

} // namespace

PoolResult demePool(const QStringList& rows, const LoopCtl& ctl)
{
    PoolResult out;
    const auto& digits = twoDigits();
    std::array<int, 43> counts{};
    for (const QString& row : rows) {
        ctl.doEvents();
        // A number counts once per row, wherever its two digits stand in the row's
        // first 17 characters: every pair of neighbouring digits there is looked at,
        // which finds exactly the texts "01".."43" a substring search would.
        const QStringView head = QStringView(row).left(17);
        std::array<bool, 43> seen{};
        for (qsizetype p = 0; p + 1 < head.size(); ++p) {
            const char16_t a = head[p].unicode(), b = head[p + 1].unicode();
            if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
                continue;
            const int v = (a - u'0') * 10 + (b - u'0');
            // The range test comes first because v - 1 is an index and "00" would make it -1. In
            // "0713" the pairs are 07, 71 and 13: 7 and 13 count, 71 is passed over.
            if (v >= 1 && v <= 43 && !seen[v - 1]) {
                seen[v - 1] = true;
                ++counts[v - 1];
            }
        }
        if (ctl.stopped()) {
            out.stopped = true;
            return out;
        }
    }

    ctl.doEvents();
    // A number absent from the rows still gets one copy: tallies 0, 2, 5 become 1, 3, 6.
    if (std::find(counts.begin(), counts.end(), 0) != counts.end()) {
        for (int& c : counts)
            ++c;
    }
    const int smallest = *std::min_element(counts.begin(), counts.end());
    // With no number absent, tallies 3, 4, 7 become 1, 2, 5.
    if (smallest >= 2) {
        for (int& c : counts)
            c -= smallest - 1;
    }
    // Set before the filling starts, so a stop during it still leaves complete weights.
    out.weights = counts;
    out.counted = true;

    int total = 0;
    for (int c : counts)
        total += c;
    out.box.reserve(total);
    for (int n = 0; n < 43; ++n) {
        ctl.doEvents();
        for (int k = 0; k < counts[n]; ++k)
            out.box.append(digits[n]);
        if (ctl.stopped()) {
            out.stopped = true;
            return out;
        }
    }
    return out;
}

} // namespace hk

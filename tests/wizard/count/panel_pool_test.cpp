#include "history/statpanel.h"
#include "panelenv.h"
#include "wizard/count/kosupanel_pool.h"

#include <gtest/gtest.h>

using namespace hk;

namespace {

int copies(const QStringList& box, int n)
{
    return int(box.count(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))));
}

// Rows in which number n (1..43) occurs `counts[n-1]` times, six different numbers a
// row where possible (the count rule does not care how many a row holds).
QStringList rowsWithCounts(const std::array<int, 43>& counts)
{
    std::array<int, 43> left = counts;
    QStringList rows;
    for (;;) {
        QStringList row;
        for (int n = 0; n < 43 && row.size() < 6; ++n) {
            if (left[n] > 0) {
                --left[n];
                row.append(QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0')));
            }
        }
        if (row.isEmpty())
            return rows;
        rows.append(row.join(u','));
    }
}

} // namespace

TEST(DemePool, WeightIsCountLessSmallestPlusOne)
{
    struct Case {
        const char* name;
        std::array<int, 43> counts;
        std::array<int, 43> weights;
    };
    auto fill = [](int v) { std::array<int, 43> a; a.fill(v); return a; };
    std::vector<Case> cases;
    {   // a count of 0 lifts every count by one
        Case c{"zero lifted", fill(1), fill(2)};
        c.counts[0] = 5; c.counts[1] = 3; c.counts[2] = 0;
        c.weights[0] = 6; c.weights[1] = 4; c.weights[2] = 1;
        cases.push_back(c);
    }
    {   // the rarest at 7: counts 12, 9, 7 give 6, 3, 1
        Case c{"rarest seven", fill(8), fill(2)};
        c.counts[0] = 12; c.counts[1] = 9; c.counts[2] = 7;
        c.weights[0] = 6; c.weights[1] = 3; c.weights[2] = 1;
        cases.push_back(c);
    }
    {   // the smallest count exactly 2: one comes off every count
        Case c{"smallest two", fill(2), fill(1)};
        c.counts[5] = 5; c.weights[5] = 4;
        cases.push_back(c);
    }
    {   // the smallest count 1: weights are the counts
        Case c{"smallest one", fill(1), fill(1)};
        c.counts[10] = 4; c.weights[10] = 4;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        const PoolResult r = demePool(rowsWithCounts(c.counts));
        ASSERT_FALSE(r.stopped) << c.name;
        EXPECT_EQ(r.weights, c.weights) << c.name;
        int total = 0;
        for (int n = 1; n <= 43; ++n) {
            EXPECT_EQ(copies(r.box, n), c.weights[n - 1]) << c.name << " number " << n;
            total += c.weights[n - 1];
        }
        EXPECT_EQ(r.box.size(), total) << c.name;
        // All copies of a number together, numbers ascending.
        QStringList sorted = r.box;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(r.box, sorted) << c.name;
    }
}

TEST(DemePool, EmptyTableAndSingleRow)
{
    const PoolResult empty = demePool({});
    ASSERT_EQ(empty.box.size(), 43);
    for (int n = 1; n <= 43; ++n)
        EXPECT_EQ(copies(empty.box, n), 1);

    const PoolResult one = demePool({QStringLiteral("01,02,03,04,05,06")});
    ASSERT_EQ(one.box.size(), 49);
    EXPECT_EQ(copies(one.box, 1), 2);
    EXPECT_EQ(copies(one.box, 6), 2);
    EXPECT_EQ(copies(one.box, 7), 1);
    EXPECT_EQ(one.box.first(), QStringLiteral("01"));
    EXPECT_EQ(one.box.last(), QStringLiteral("43"));
}

TEST(DemePool, OnlyTheFirstSeventeenCharactersCountAndOncePerRow)
{
    // "43" past the 17th character is not looked at; "05" twice in a row counts once.
    const PoolResult r = demePool({QStringLiteral("01,02,03,04,05,05,43"), QStringLiteral("05")});
    EXPECT_EQ(r.weights[4], 3);  // 05 in both rows: count 2, lifted to 3
    EXPECT_EQ(r.weights[42], 1); // 43 never counted
    EXPECT_EQ(r.weights[0], 2);
}

TEST(DemePool, RealHistoryWeights)
{
    const KosuTable& t = test::realKosuTable();
    ASSERT_EQ(t.rows(), 2037);
    const PoolResult r = demePool(t.cols[KcDeme]);
    const auto counts = bunpuCounts(0, t.cols[KcDeme], {}, {});
    ASSERT_TRUE(counts);
    EXPECT_EQ((*counts)[5], 312); // "06"
    EXPECT_EQ((*counts)[8], 251); // "09"
    const int smallest = *std::min_element(counts->begin(), counts->end());
    for (int n = 0; n < 43; ++n)
        EXPECT_EQ(r.weights[n], (*counts)[n] - smallest + 1) << n + 1;
    EXPECT_EQ(r.box.size(), 6 * 2037 - 43 * smallest + 43);
    EXPECT_EQ(bunpuSummary(0, *counts).meanText, QStringLiteral("284.23"));
}

TEST(DemePool, StopWhileCountingLeavesTheBoxEmptyWhileFillingKeepsWhatWasAdded)
{
    const KosuTable& t = test::realKosuTable();
    uint8_t end = 0, err = 0;
    test::FakePump pump;
    LoopCtl ctl{&pump, &end, &err};

    pump.onPump = [&] { if (pump.calls() == 10) end = 1; };
    PoolResult r = demePool(t.cols[KcDeme], ctl);
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.counted);
    EXPECT_TRUE(r.box.isEmpty());

    // 2,037 row pumps and one before the weights: the fill's fifth pump stops it
    // after number 05.
    end = 0;
    const int start = pump.calls();
    pump.onPump = [&] { if (pump.calls() == start + 2037 + 1 + 5) err = 1; };
    r = demePool(t.cols[KcDeme], ctl);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.counted);
    ASSERT_FALSE(r.box.isEmpty());
    EXPECT_EQ(r.box.last(), QStringLiteral("05"));
    EXPECT_EQ(copies(r.box, 5), r.weights[4]);
}

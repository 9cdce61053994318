// The window-free rules of the weight screens: weights from counts, the number box,
// the weight-file codec, the top-N selection and the raise's pieces.

#include "tools/weights/weightrules.h"
#include "weightsenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <numeric>

using namespace hk;
using namespace hk::weights;
using namespace hk::test;

namespace {

Counts filled(int v)
{
    Counts c{};
    c.fill(v);
    return c;
}

QStringList captions(const Counts& w)
{
    QStringList out;
    for (int v : w)
        out << QString::number(v);
    return out;
}

} // namespace

TEST(WeightRules, WeightsAreCountsAboveTheSmallestPlusOne)
{
    EXPECT_EQ(weightsFromCounts(countNumbers({})), filled(1));

    // On the real history every number is drawn, many far more than 255 times.
    const QStringList draws = realDraws();
    const Counts counts = countNumbers(draws, 17);
    const std::array<int, 43> plain = plainCounts(draws);
    EXPECT_EQ(counts, plain);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 6 * draws.size());
    const int m = *std::min_element(plain.begin(), plain.end());
    ASSERT_GT(m, 7);
    const Counts w = weightsFromCounts(counts);
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(w[i], plain[i] - m + 1);

    // A number never drawn: every weight is its count plus one.
    const QStringList few = {QStringLiteral("01,02,03,04,05,06"), QStringLiteral("01,02,03,04,05,07")};
    const Counts fw = weightsFromCounts(countNumbers(few, 17));
    EXPECT_EQ(fw[0], 3);
    EXPECT_EQ(fw[6], 2);
    EXPECT_EQ(fw[42], 1);
    // Only the first 17 characters of a row count.
    EXPECT_EQ(countNumbers({QStringLiteral("01,02,03,04,05,06,43")}, 17)[42], 0);
}

TEST(WeightRules, NumberBoxHoldsEachNumberAsOftenAsItsWeight)
{
    EXPECT_EQ(numberBox(filled(1)).size(), 43);
    Counts w = filled(1);
    w[0] = 3;
    const QStringList box = numberBox(w);
    EXPECT_EQ(box.mid(0, 5), (QStringList{"01", "01", "01", "02", "03"}));
    EXPECT_EQ(box.last(), QStringLiteral("43"));
    EXPECT_EQ(weightSum(w), 45);
}

TEST(WeightRules, WeightFilesRoundTripExactly)
{
    EXPECT_EQ(encodeWeightFile(captions(filled(1))), QString(QStringLiteral("1#")).repeated(43));
    EXPECT_EQ(encodeWeightFile(captions(filled(3000))).size(), 215);

    Counts w{};
    for (int i = 0; i < 43; ++i)
        w[i] = (i * 97) % 3000 + 1;
    const QString text = encodeWeightFile(captions(w));
    const WeightFileRead r = decodeWeightFile(text);
    ASSERT_EQ(r.outcome, WeightFileRead::Complete);
    ASSERT_EQ(r.taken.size(), 43);
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(r.taken[i], w[i]);
}

TEST(WeightRules, WeightFileReaderRefusesWhatNoWriterMakes)
{
    const QString ones = QString(QStringLiteral("1#")).repeated(43);
    auto withField = [&](int index, const QString& field) {
        QStringList f = ones.split(QLatin1Char('#'));
        f[index] = field;
        return f.join(QLatin1Char('#'));
    };
    struct Case {
        const char* name;
        QString text;
        WeightFileRead::Outcome outcome;
        int taken;
    };
    const Case cases[] = {
        {"no # at all", QStringLiteral("123"), WeightFileRead::Broken, 0},
        {"an empty file", QString(), WeightFileRead::Broken, 0},
        {"42 fields", QString(QStringLiteral("1#")).repeated(42), WeightFileRead::Broken, 42},
        {"a field with a letter", withField(0, QStringLiteral("12a")), WeightFileRead::Broken, 0},
        {"an empty field", withField(2, QString()), WeightFileRead::Broken, 2},
        {"a fraction", withField(1, QStringLiteral("1.5")), WeightFileRead::Broken, 1},
        {"fifth field above 3000", withField(4, QStringLiteral("3500")), WeightFileRead::OutOfRange, 4},
        {"a weight of 0 is a weight", withField(7, QStringLiteral("0")), WeightFileRead::Complete, 43},
        {"3001 is not", withField(7, QStringLiteral("3001")), WeightFileRead::OutOfRange, 7},
        {"a negative weight", withField(3, QStringLiteral("-5")), WeightFileRead::OutOfRange, 3},
        {"3000 is a weight", withField(42, QStringLiteral("3000")), WeightFileRead::Complete, 43},
        {"text after the 43rd # is ignored", ones + QStringLiteral("junk"), WeightFileRead::Complete, 43},
        {"only the first line counts", ones + QStringLiteral("\r\n9#"), WeightFileRead::Complete, 43},
        {"a field too long to be a weight", withField(0, QString(300, QLatin1Char('1'))), WeightFileRead::Broken, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WeightFileRead r = decodeWeightFile(c.text);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.taken.size(), c.taken);
    }
}

TEST(WeightRules, TopSelectionMarksExactlyNWithTiesBrokenByTheCoin)
{
    struct Case {
        const char* name;
        Counts weights;
        int n;
        int expectMarked;
    };
    Counts tie = filled(100);
    tie[0] = tie[1] = 900;
    tie[2] = 800;
    Counts single = filled(5);
    single[10] = 50;
    const Case cases[] = {
        {"all equal, 5", filled(7), 5, 5},
        {"all 43", single, 43, 43},
        {"single largest", single, 1, 1},
        {"tie at the top, 1", tie, 1, 1},
        {"tie at the boundary, 2", tie, 2, 2},
        {"n above 43 is held", single, 60, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int coins = 0;
        bool flip = false;
        const Marks m = selectTop(c.weights, c.n, [&] { ++coins; flip = !flip; return flip; });
        EXPECT_EQ(std::count(m.begin(), m.end(), true), c.expectMarked);
        // Every marked weight is at least every unmarked one.
        int lowestMarked = INT_MAX, highestUnmarked = INT_MIN;
        for (int i = 0; i < 43; ++i) {
            if (m[i])
                lowestMarked = std::min(lowestMarked, c.weights[i]);
            else
                highestUnmarked = std::max(highestUnmarked, c.weights[i]);
        }
        EXPECT_GE(lowestMarked, highestUnmarked);
    }
    EXPECT_TRUE(selectTop(single, 1, [] { return true; })[10]);
    // Which of two tied numbers stays is the coin's: the first coin decides.
    EXPECT_TRUE(selectTop(tie, 1, [] { return true; })[1]);
    EXPECT_TRUE(selectTop(tie, 1, [n = 0]() mutable { return n++ > 0; })[0]);
    // The tie-break can be stopped (the program ending) and then ends at once.
    const Marks stopped = selectTop(filled(7), 5, [] { return false; }, [] { return true; });
    EXPECT_EQ(std::count(stopped.begin(), stopped.end(), true), 43);
}

TEST(WeightRules, EmphasisStepsClimbToKInOnesAndTwos)
{
    for (int k : {3, 4, 18, 21}) {
        for (int coin : {1, 2}) {
            int n = 0, steps = 0;
            while (n < k) {
                n = nextEmphasisN(k, n, [&] { return coin; });
                ++steps;
            }
            EXPECT_EQ(n, k) << k;
            EXPECT_GE(steps, (k + 1) / 2);
            EXPECT_LE(steps, k);
        }
    }
}

TEST(WeightRules, RaiseRefusalLowerAndAppend)
{
    Counts c = filled(50);
    EXPECT_TRUE(raiseRefusal(c).isEmpty());
    c[3] = 100;
    EXPECT_TRUE(raiseRefusal(c).isEmpty());
    c[3] = 101;
    EXPECT_EQ(raiseRefusal(c), QStringLiteral("100以上の値のあるラベルがあります。"));
    c[3] = 50;
    c[0] = 1;
    EXPECT_EQ(raiseRefusal(c), QStringLiteral("1個以下の出目があるのでこのフォームではこれ以上確率アップはできません。"));
    // The first failing count in number order decides.
    c = filled(50);
    c[4] = 0;
    c[8] = 150;
    EXPECT_EQ(raiseRefusal(c), QStringLiteral("1個以下の出目があるのでこのフォームではこれ以上確率アップはできません。"));

    c = filled(30);
    c[0] = 12;
    c[1] = 5;
    c[2] = 4;
    lowerToOne(c);
    EXPECT_EQ(c[0], 9);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 1);

    QStringList extras(3000, QStringLiteral("01"));
    ASSERT_TRUE(appendExtras(c, extras));
    EXPECT_EQ(extras.size(), 3000 + std::accumulate(c.begin(), c.end(), 0));
    EXPECT_EQ(extras.mid(3000, 10), (QStringList{"01", "01", "01", "01", "01", "01", "01", "01", "01", "02"}));
    const qsizetype before = extras.size();
    EXPECT_FALSE(appendExtras(c, extras));
    EXPECT_EQ(extras.size(), before);
}

TEST(WeightRules, EveryWeightFileTheScreenMayWriteReadsBackTheSame)
{
    // Weights over all the screen can show: 0 (a number the box lacks) to 3000 by
    // the spinners and files, and beyond 3000 from a box that holds a number more
    // often. Either the file reads back to the same weights, or it is refused.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> inRange(0, kWeightMax);
    std::uniform_int_distribution<int> any(0, kBoxLimit);
    std::uniform_int_distribution<int> pick(0, 9);
    const int edges[] = {0, 1, 2, 9, 10, 99, 100, 999, 1000, 2999, 3000, 3001, 25000};
    for (int round = 0; round < 2000; ++round) {
        Counts w{};
        for (int& v : w) {
            const int k = pick(rng);
            v = k < 3 ? edges[std::uniform_int_distribution<int>(0, std::size(edges) - 1)(rng)]
                      : (round % 4 == 0 && k == 9 ? any(rng) : inRange(rng));
        }
        QStringList captions;
        for (int v : w)
            captions << QString::number(v);
        const bool fits = std::all_of(w.begin(), w.end(), [](int v) { return v <= kWeightMax; });
        EXPECT_EQ(weightFileRefusal(w).isEmpty(), fits);
        if (!fits)
            continue;
        const WeightFileRead r = decodeWeightFile(encodeWeightFile(captions));
        ASSERT_EQ(r.outcome, WeightFileRead::Complete) << encodeWeightFile(captions).toStdString();
        ASSERT_EQ(r.taken.size(), kNumbers);
        for (int i = 0; i < kNumbers; ++i)
            EXPECT_EQ(r.taken[i], w[i]) << i;
    }
}

namespace {

// Counts the pumps and, at a chosen pump, raises the application's ending flag.
struct EndingPump : IPump {
    int pumps = 0;
    int endAt = 0; // 0: never
    uint8_t bytEnd = 0;
    void doEvents() override
    {
        if (++pumps == endAt)
            bytEnd = 1;
    }
    LoopCtl ctl() { return LoopCtl{this, &bytEnd, nullptr}; }
};

} // namespace

TEST(WeightRules, TheRaiseStepsPumpAndAStopLeavesNoHalfResult)
{
    Counts c = filled(30);
    c[0] = 12;
    c[2] = 4;
    // Lowering by 3 takes three rounds and a fourth that finds the 1.
    {
        EndingPump p;
        Counts lowered = c;
        ASSERT_TRUE(lowerToOne(lowered, p.ctl()));
        EXPECT_EQ(p.pumps, 4);
        EXPECT_EQ(lowered[0], 9);
        EXPECT_EQ(lowered[2], 1);
    }
    // Ending during the second round: the counts stay as they were.
    {
        EndingPump p;
        p.endAt = 2;
        Counts stopped = c;
        EXPECT_FALSE(lowerToOne(stopped, p.ctl()));
        EXPECT_EQ(stopped, c);
    }
    // Ending on the last round's pump is a stop like any other: nothing is taken.
    {
        EndingPump p;
        p.endAt = 4;
        Counts stopped = c;
        EXPECT_FALSE(lowerToOne(stopped, p.ctl()));
        EXPECT_EQ(stopped, c);
    }

    const Counts ones = filled(1);
    // One pump per number; ending after the last number's pump comes too late to stop it.
    {
        EndingPump p;
        QStringList extras{QStringLiteral("07")};
        ASSERT_TRUE(appendExtras(ones, extras, p.ctl()));
        EXPECT_EQ(p.pumps, 43);
        EXPECT_EQ(extras.size(), 44);
    }
    // Ending at any number's pump, the last one's too: nothing is appended.
    for (int endAt : {1, 42, 43}) {
        EndingPump p;
        p.endAt = endAt;
        QStringList extras{QStringLiteral("07")};
        EXPECT_FALSE(appendExtras(ones, extras, p.ctl())) << endAt;
        EXPECT_EQ(extras, QStringList{QStringLiteral("07")});
    }

    EndingPump p;
    EXPECT_EQ(numberBox(ones, p.ctl()).size(), 43);
    EXPECT_EQ(p.pumps, 43);
}

TEST(WeightRules, RowsAreCountedOneAtATimeUpToTheProgramEnd)
{
    const QStringList rows{QStringLiteral("01 02 03 04 05 06 07"), QStringLiteral("01 43 10 11 12 13 14"),
                           QStringLiteral("02 03 04 05 06 07 01")};
    const auto rowText = [&rows](int r) { return rows.at(r); };
    struct Case {
        int firstChars, endAt;
        int count01, count07, count43, pumps;
        bool ended;
    };
    const Case cases[] = {
        {0, 0, 3, 2, 1, 3, false},
        {17, 0, 2, 1, 1, 3, false},   // the seventh number (after 17 characters) is not counted
        {0, 2, 2, 1, 1, 2, true},     // the end seen at the second row's pump: that row still counts
        {0, 3, 3, 2, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstChars << " end at " << c.endAt);
        EndingPump p;
        p.endAt = c.endAt;
        const RowCounts got = countRows(int(rows.size()), rowText, c.firstChars, p.ctl());
        EXPECT_EQ(got.counts[0], c.count01);
        EXPECT_EQ(got.counts[6], c.count07);
        EXPECT_EQ(got.counts[42], c.count43);
        EXPECT_EQ(got.ended, c.ended);
        EXPECT_EQ(p.pumps, c.pumps);
    }
    EndingPump none;
    EXPECT_EQ(countRows(0, rowText, 0, none.ctl()).counts, Counts{});
    EXPECT_EQ(none.pumps, 0);
}

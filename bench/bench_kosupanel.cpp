// The count screen's past-draw panel without its window: the number box, the
// narrowing with every number marked (nothing is removed, every row is copied), the
// Monday filter and the CSV text, for 2,200 and 4,400 synthetic draws (and the
// number box up to 22,000), to show that each grows linearly with the rows.
#include "history/statpanel.h"
#include "wizard/count/kosupanel_pool.h"
#include "wizard/count/kosupanel_table.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <algorithm>
#include <random>

namespace {

// Rows run newest first, as the screen lists them: with 2,200 draws, row 0 is draw 2200 and the
// last row is draw 1. Dates start on Thursday 2025-09-25 and step back through alternating Mondays
// and Thursdays.
hk::KosuTable syntheticTable(int draws)
{
    // The seed depends on the size alone, so repeated runs at one size time the same table.
    std::mt19937 gen(20250925u + unsigned(draws));
    std::uniform_int_distribution<int> pick(1, 43);
    static const char* const signs[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
    static const char* const rokuyo[] = {"大安", "赤口", "先勝", "友引", "先負", "仏滅"};
    hk::KosuTable t;
    QDate d(2025, 9, 25);
    for (int i = 0; i < draws; ++i) {
        QList<int> nums;
        // Repeated numbers are drawn again until six distinct ones are held; the even count below,
        // 6 - odd, relies on exactly six.
        while (nums.size() < 6) {
            const int v = pick(gen);
            if (!nums.contains(v))
                nums.append(v);
        }
        // Sorting makes last minus first the spread between the largest and smallest number, and
        // puts the joined text in ascending order.
        std::sort(nums.begin(), nums.end());
        QStringList deme;
        int odd = 0;
        for (int v : nums) {
            deme.append(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')));
            odd += v % 2;
        }
        const bool monday = d.dayOfWeek() == Qt::Monday;
        // The values follow the table's column order. For 1, 5, 12, 20, 33, 43 the draw text is
        // "01,05,12,20,33,43", four numbers are odd, giving 奇数4偶数2, and the spread is 42.
        t.append({QString::number(draws - i), d.toString(QStringLiteral("yy/MM/dd")),
                  monday ? QStringLiteral("月") : QStringLiteral("木"), deme.join(u','),
                  QStringLiteral("奇数%1偶数%2").arg(odd).arg(6 - odd), QString::number(nums.last() - nums.first()),
                  QString::fromUtf8(signs[i % 12]), QString::fromUtf8(rokuyo[i % 6]), QString::number(1 + i % 30),
                  QStringLiteral("U3D3"), i % 3 ? QStringLiteral("常") : QStringLiteral("N")});
        // A Monday goes back four days to Thursday and a Thursday three days to Monday: 25
        // September, 22 September, 18 September.
        d = d.addDays(monday ? -4 : -3);
    }
    return t;
}

void BM_DemePool(benchmark::State& state)
{
    const hk::KosuTable t = syntheticTable(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(hk::demePool(t.cols[hk::KcDeme]));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DemePool)->Arg(2200)->Arg(4400)->Arg(22000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Worst case of the narrowing's data work: every number marked, so every row is
// matched and copied.
void BM_NarrowAllMarked(benchmark::State& state)
{
    const hk::KosuTable t = syntheticTable(int(state.range(0)));
    std::array<bool, 43> all;
    all.fill(true);
    // The 43 headings are built once, outside the timed loop, so they add nothing to the measured
    // narrowing.
    QStringList headers;
    for (int i = 0; i < 43; ++i)
        headers.append(hk::statHeader(0, i));
    for (auto _ : state) {
        // Matching yields row indexes, copying turns them into a new table, and the number box is
        // counted from that copy; t stays whole, so every pass does equal work.
        const hk::MatchResult m = hk::narrowMatch(0, all, headers, t);
        const hk::CopyResult c = hk::narrowCopy(t, m.rows);
        benchmark::DoNotOptimize(hk::demePool(c.kept.cols[hk::KcDeme]));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NarrowAllMarked)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_MondayRows(benchmark::State& state)
{
    const hk::KosuTable t = syntheticTable(int(state.range(0)));
    for (auto _ : state) {
        // The weekday text must be the one syntheticTable writes. Rows alternate from a Thursday,
        // so 2,200 rows leave 1,100 Mondays.
        const hk::KeepResult k = hk::keepWeekday(t, t.rows(), QStringLiteral("月"));
        benchmark::DoNotOptimize(hk::demePool(k.kept.cols[hk::KcDeme]));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MondayRows)->Arg(2200)->Arg(4400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_CsvText(benchmark::State& state)
{
    const hk::KosuTable t = syntheticTable(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(hk::kosuCsvText(t));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CsvText)->Arg(2200)->Arg(4400)->Arg(22000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();

// Speed of the search matchers over a past-draw table: the all-columns walk with
// four terms and the one-column walk, on 2,200 rows of real draws (the 2,037 of
// the history, continued with the same draws renumbered) and on 3,000 synthetic
// rows, for the sum and the count screen. The pump and stop hooks cost nothing
// here; the hits are collected as the search screen collects them.
#include "core/app.h"
#include "core/appstate.h"
#include "history/fillers.h"
#include "search/matching.h"

#include "support/realtables.h"
#include "support/standins.h"

#include <QApplication>
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>

using namespace hk;
using hk::test::StandInTable;

namespace {

using benchkit::NoPump;

// The time stands still, so filling the tables does not depend on the day of the run.
class FixedClock : public IClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 10, 2), QTime(20, 0)); }
};

// The order is tied to the cols array in syntheticRows, where cols[0] holds the draw numbers and
// cols[11] the last column. Moving an entry here without moving it there would put values under
// the wrong heading.
constexpr std::array<PastCol, 12> kAllCols{PastCol::Kaisu, PastCol::Hiduke, PastCol::Youbi, PastCol::Deme,
                                           PastCol::Sosu, PastCol::KnkkGk, PastCol::Kigu, PastCol::Eto,
                                           PastCol::Rokuyo, PastCol::Getsurei, PastCol::AveUd, PastCol::Shinki};

// 2,200 rows: the real table's rows repeated from the top, numbered from 2,200 down.
void realRows(StandInTable& out, const StandInTable& real, int rows)
{
    // The real table must hold at least one row, as the row index is taken modulo this count.
    const int have = real.rowCount();
    for (PastCol c : kAllCols) {
        // The two screens do not have to offer the same columns; one that the target lacks is
        // passed over.
        if (!out.hasColumn(c))
            continue;
        QStringList items;
        // Draw numbers are made anew so that they stay unique and descending. Of 2,200 rows over
        // 2,037 real ones, row 2037 repeats the cells of row 0 but is numbered 163.
        for (int i = 0; i < rows; ++i)
            items << (c == PastCol::Kaisu ? QString::number(rows - i) : real.cell(c, i % have));
        out.setColumn(c, items);
    }
}

// Synthetic rows in the screens' formats, from a fixed linear congruential sequence.
void syntheticRows(StandInTable& out, int rows)
{
    static const QString eto[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
    static const QString rokuyo[] = {"大安", "赤口", "先勝", "友引", "先負", "仏滅"};
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
    // platform. The upper half is used because the low bits of such a generator repeat quickly.
    // The result lies between 0 and n - 1. All columns draw from this one sequence, so an added or
    // moved call changes every value after it.
    const auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    QStringList cols[12];
    for (int i = 0; i < rows; ++i) {
        QList<int> nums;
        // Duplicates are drawn again until six distinct numbers are held, which the odd and even
        // counts need to add up to 6.
        while (nums.size() < 6) {
            const int n = next(43) + 1;
            if (!nums.contains(n))
                nums << n;
        }
        std::sort(nums.begin(), nums.end());
        QStringList two;
        int sum = 0, odd = 0;
        for (int n : nums) {
            two << QString::number(n).rightJustified(2, u'0');
            sum += n;
            odd += n % 2;
        }
        // A value from 0 to 6; the two halves of the U and D text always total 6, as in U2D4.
        const int up = next(7);
        cols[0] << QString::number(rows - i);
        // Years run from 00 to 29, months from 01 to 12 and days from 01 to 28, so every text is a
        // valid date. The dates are independent of each other and do not descend with the rows.
        cols[1] << QStringLiteral("%1/%2/%3").arg(next(30), 2, 10, QLatin1Char('0')).arg(next(12) + 1, 2, 10, QLatin1Char('0')).arg(next(28) + 1, 2, 10, QLatin1Char('0'));
        cols[2] << (i % 2 ? QStringLiteral("月") : QStringLiteral("木"));
        cols[3] << two.join(u',');
        cols[4] << QString::number(sum);
        cols[5] << QString::number(nums.last() - nums.first());
        cols[6] << QStringLiteral("奇数%1偶数%2").arg(odd).arg(6 - odd);
        cols[7] << eto[next(12)];
        cols[8] << rokuyo[next(6)];
        cols[9] << QString::number(next(30));
        cols[10] << QStringLiteral("U%1D%2").arg(up).arg(6 - up);
        // Zero comes up about once in five draws, so roughly a fifth of the rows get N.
        cols[11] << (next(5) ? QStringLiteral("常") : QStringLiteral("N"));
    }
    for (size_t c = 0; c < kAllCols.size(); ++c)
        out.setColumn(kAllCols[c], cols[c]);
}

// Both sources and both table sizes are filled once and shared by all the benchmarks, which just
// read them. The hooks are declared before app, so they outlive it.
struct Tables {
    NoPump pump;
    FixedClock clock;
    App app;
    // [source][0 real 2,200, 1 synthetic 3,000]
    std::unique_ptr<StandInTable> t[2][2];
    bool ok = true;

    Tables()
    {
        app.svc.pump = &pump;
        app.svc.clock = &clock;
        prcAppDataDefault(app.st);
        for (int s = 0; s < 2; ++s) {
            const bool sum = s == 0;
            const auto make = [&] {
                return std::make_unique<StandInTable>(sum ? QStringLiteral("frmSosu") : QStringLiteral("frmKosu"),
                                                      sum ? sosuListNames() : kosuListNames());
            };
            // The real rows are first read into a temporary table with its own window name, then
            // copied out within the same pass, as the table ends with it.
            StandInTable real(sum ? QStringLiteral("frmSosuR") : QStringLiteral("frmKosuR"),
                              sum ? sosuListNames() : kosuListNames());
            // The call stands to the left of the && so that it runs for the second source even
            // when the first has failed; ok stays false once either fails.
            ok = test::fillRealTable(app, real, sum) && ok;
            real.unload();
            t[s][0] = make();
            realRows(*t[s][0], real, 2200);
            t[s][1] = make();
            syntheticRows(*t[s][1], 3000);
        }
    }
};

Tables& tables()
{
    // Constructed at the first call, by which time main has created QApplication. Filling takes
    // place outside the timed loops.
    static Tables t;
    return t;
}

// Shared body of all the benchmarks: the first argument of the run picks the screen, the second
// the table, and the flag picks the matcher. The request is built once, so the loop times matching
// and the collecting of hits.
void walk(benchmark::State& state, bool all, int column, int condition, const std::array<QString, 4>& terms)
{
    Tables& tb = tables();
    // Returning here skips the loop, so no timing is reported for tables that were not filled from
    // the history.
    if (!tb.ok) {
        state.SkipWithError("the real history could not be read");
        return;
    }
    const int source = int(state.range(0));
    const StandInTable& table = *tb.t[source][state.range(1)];
    SearchRequest req;
    req.source = source == 0 ? SearchSource::Sosu : SearchSource::Kosu;
    req.column = column;
    req.condition = condition;
    req.terms = terms;
    int pumps = 0;
    QStringList found;
    // The stop hook always answers no, so no walk is cut short by it. The pump hook just counts
    // its calls.
    const LoopCtl loop = LoopCtl::of([&] { ++pumps; }, [] { return false; });
    const HitSink hit = [&](const QString& d) { found.append(d); };
    for (auto _ : state) {
        // Emptied in every pass; otherwise the list would grow with the number of passes and the
        // hits counter would no longer describe one walk.
        found.clear();
        const MatchOutcome o = all ? matchAllColumns(table, req, loop, hit) : matchOneColumn(table, req, loop, hit);
        benchmark::DoNotOptimize(o.hits);
    }
    state.counters["rows"] = table.rowCount();
    state.counters["hits"] = found.size();
}

// Source (0 sum, 1 count) × table (0: 2,200 real rows, 1: 3,000 synthetic rows).
void args(benchmark::internal::Benchmark* b)
{
    // The names label the two arguments in the report, and the loops register four runs: 0/0, 0/1,
    // 1/0 and 1/1.
    b->ArgNames({"sum0count1", "real0synth1"});
    for (int s = 0; s < 2; ++s)
        for (int t = 0; t < 2; ++t)
            b->Args({s, t});
    b->Unit(benchmark::kMillisecond);
}

// Four terms in every cell: the loose comparison folds each cell once per row.
void BM_AllColumnsAnyOfFour(benchmark::State& state)
{
    // The date term is written in full-width characters while the synthetic dates are half-width,
    // so it can match them just through the loose comparison.
    walk(state, true, 0, 9, {"U3D3", "申", "１８／０２", "43"});
}
BENCHMARK(BM_AllColumnsAnyOfFour)->Apply(args);

// The exclusion conditions test every term against every cell.
void BM_AllColumnsNoneOfFour(benchmark::State& state)
{
    // The first term is in lower case where the synthetic cells have capitals, and the last is a
    // full-width digit, so these terms depend on folding as well.
    walk(state, true, 0, 18, {"u3d3", "大安", "月", "７"});
}
BENCHMARK(BM_AllColumnsNoneOfFour)->Apply(args);

void BM_AllColumnsSameCellFour(benchmark::State& state)
{
    walk(state, true, 0, 8, {"01", "1", "3", "4"});
}
BENCHMARK(BM_AllColumnsSameCellFour)->Apply(args);

void BM_OneColumnNumbersFour(benchmark::State& state)
{
    walk(state, false, 4, 17, {"01", "1", "3", "43"});
}
BENCHMARK(BM_OneColumnNumbersFour)->Apply(args);

void BM_OneColumnDrawRange(benchmark::State& state)
{
    // The bounds have a leading zero that the stored numbers lack: draw 500 is in the table as
    // 500, not 0500.
    walk(state, false, 1, 13, {"0500", "1500", "", ""});
}
BENCHMARK(BM_OneColumnDrawRange)->Apply(args);

void BM_OneColumnKanjiEquals(benchmark::State& state)
{
    // The third term is in half-width katakana, whereas the synthetic cells hold kanji.
    walk(state, false, 8, 10, {"大安", "先勝", "ﾀｲｱﾝ", "仏滅"});
}
BENCHMARK(BM_OneColumnKanjiEquals)->Apply(args);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Arguments that the benchmark library did not take are reported and end the program with 1
    // before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The whole eleven-column past-draw table (sums, the filler's nine columns, rokuyō
// and moon age) for the real history and for synthetic histories twice and four
// times as long, to show that the cost grows linearly with the draws.
#include "history/almanaccolumns.h"
#include "history/historyfile.h"
#include "history/pastdrawtable.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <random>

namespace {

QString realHistory()
{
    QString text;
    hk::prcDemeDataOpen(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"), text);
    return text;
}

using benchkit::syntheticHistory;

// One table: every column of every row. A history longer than the real one is read
// on a later day, so that its oldest row is still dated on or after the first draw
// (2000-10-05); its newest rows then lie past the lunar table, where the screens
// would stop, but here each row still costs its almanac lookup.
void buildTable(benchmark::State& state, const QString& history)
{
    const int draws = int(history.size() / 21);
    for (auto _ : state) {
        QString sosuData, sosuList;
        hk::prcSosuCalc(history, sosuData, sosuList);
        hk::DemeListInput in;
        in.strSelData = history;
        in.strSosuList = sosuList;
        in.intDemeDataCnt = int16_t(draws);
        // Two draws a week, plus room for the year-end breaks.
        in.now = QDateTime(QDate(2025, 9, 27).addDays(4 * std::max(0, draws - 2037)), QTime(10, 0));
        in.countScreen = true;
        const hk::DemeListOutput out = hk::prcDemeListSet(in);
        QStringList rokuyo, getsurei;
        rokuyo.reserve(draws);
        getsurei.reserve(draws);
        for (const QString& d : out.rows.hiduke) {
            rokuyo.append(hk::rokuyoOfDate(d).value_or(QString()));
            getsurei.append(QString::number(hk::moonAgeOfDate(d).value_or(0)));
        }
        benchmark::DoNotOptimize(out.rows.aveUd.size() + rokuyo.size() + getsurei.size());
        if (out.outcome != hk::FillOutcome::Done)
            state.SkipWithError("the table did not fill");
    }
    state.SetComplexityN(draws);
}

void BM_PastDrawTable_Real(benchmark::State& state)
{
    static const QString h = realHistory();
    buildTable(state, h);
}
BENCHMARK(BM_PastDrawTable_Real)->Unit(benchmark::kMillisecond);

void BM_PastDrawTable_Synthetic(benchmark::State& state)
{
    const QString h = syntheticHistory(int(state.range(0)));
    buildTable(state, h);
}
BENCHMARK(BM_PastDrawTable_Synthetic)->Arg(2037)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();

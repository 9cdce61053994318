// The draw-history page's acceptance, cut-out, line check and save for a page of
// 2,200 draws, without the network. The target is well under 10 ms a page.
#include "history/historyfile.h"
#include "platform/textfile.h"
#include "wizard/data/historypage.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 2,200 valid draws, newest first, single digits without their leading zero as
// the page may write them, lines ended by "<BR />".
QString makePage(int draws)
{
    QRandomGenerator rng(2200);
    QString list;
    list.reserve(draws * 26);
    for (int d = 0; d < draws; ++d) {
        QList<int> nums;
        while (nums.size() < 6) {
            const int n = int(rng.bounded(1, 44));
            if (!nums.contains(n))
                nums << n;
        }
        std::sort(nums.begin(), nums.end());
        QString line = d == draws / 2 ? QStringLiteral(",07,13,14,33,39,43,") : QStringLiteral(",");
        if (d != draws / 2)
            for (int n : nums)
                line += QString::number(n) + QLatin1Char(',');
        list += line + QStringLiteral("<BR />");
    }
    return QStringLiteral("<HTML><BODY><H1>x</H1><P>") + list + QStringLiteral("</P></BODY></HTML>");
}

void BM_PageAcceptCutCheck(benchmark::State& state)
{
    const QString page = makePage(2200);
    for (auto _ : state) {
        if (!hk::historypage::hasFixedDrawLine(page))
            state.SkipWithError("no fixed line");
        const QString folded = hk::historypage::foldBreaks(page);
        if (hk::historypage::countBreaks(folded) != 2200)
            state.SkipWithError("wrong break count");
        QString list;
        hk::historypage::cutList(folded, &list);
        QString history;
        if (!hk::historypage::toHistoryText(
                hk::historypage::listToText(hk::historypage::addLeadingZeros(list)), &history))
            state.SkipWithError("a line failed");
        benchmark::DoNotOptimize(history);
    }
}
BENCHMARK(BM_PageAcceptCutCheck)->Unit(benchmark::kMillisecond);

void BM_PageAcceptCutCheckSave(benchmark::State& state)
{
    const QString page = makePage(2200);
    QTemporaryDir dir;
    const QString path = hk::historyFilePath(dir.path() + QLatin1Char('/'));
    for (auto _ : state) {
        const QString folded = hk::historypage::foldBreaks(page);
        benchmark::DoNotOptimize(hk::historypage::countBreaks(folded));
        QString list;
        hk::historypage::cutList(folded, &list);
        QString history;
        hk::historypage::toHistoryText(
            hk::historypage::listToText(hk::historypage::addLeadingZeros(list)), &history);
        if (!hk::writeTextFile(path, history))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_PageAcceptCutCheckSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The draw-history page's acceptance, cut-out, line check and save for a page of
// 2,200 draws, without the network. The target is under 10 ms a page.
//
// The save goes through QSaveFile, whose commit flushes the file to the disk
// (fsync) before it renames it into place. On a busy disk that flush alone can
// take several milliseconds of wall time and says nothing about this code, so the
// whole pipeline is measured twice: on tmpfs (/dev/shm, where the flush costs
// nothing; the figure the target applies to) and in the temporary folder on disk
// (for reference). The steps are also measured one by one.
#include "history/historyfile.h"
#include "platform/textfile.h"
#include "wizard/data/historypage.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

namespace hp = hk::historypage;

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

const QString& page2200()
{
    static const QString page = makePage(2200);
    return page;
}

// Acceptance, cut-out, leading zeros and line check: the history text to save.
QString acceptedHistory(benchmark::State& state, const QString& page)
{
    if (!hp::hasFixedDrawLine(page))
        state.SkipWithError("no fixed line");
    const QString folded = hp::foldBreaks(page);
    if (hp::countBreaks(folded) != 2200)
        state.SkipWithError("wrong break count");
    QString list;
    if (hp::cutList(folded, &list) != hp::Cut::Ok || list.size() < hp::kMinListLength)
        state.SkipWithError("no list");
    QString history;
    if (!hp::toHistoryText(hp::listToText(hp::addLeadingZeros(list)), &history))
        state.SkipWithError("a line failed");
    return history;
}

void BM_PageAcceptCutCheck(benchmark::State& state)
{
    const QString& page = page2200();
    for (auto _ : state)
        benchmark::DoNotOptimize(acceptedHistory(state, page));
}
BENCHMARK(BM_PageAcceptCutCheck)->Unit(benchmark::kMillisecond);

// The folder the save goes to: tmpfs when the machine has one, else the
// temporary folder (the label says which).
struct SaveDir {
    explicit SaveDir(bool tmpfs)
        : dir(tmpfs && QDir(QStringLiteral("/dev/shm")).exists()
                  ? QStringLiteral("/dev/shm/hk-bench-XXXXXX")
                  : QDir::tempPath() + QStringLiteral("/hk-bench-XXXXXX"))
    {
    }
    QString historyPath() const { return hk::historyFilePath(dir.path() + QLatin1Char('/')); }
    bool onTmpfs() const { return dir.path().startsWith(QStringLiteral("/dev/shm/")); }
    QTemporaryDir dir;
};

void pipeline(benchmark::State& state, bool tmpfs)
{
    const QString& page = page2200();
    const SaveDir dir(tmpfs);
    if (!dir.dir.isValid()) {
        state.SkipWithError("no folder to save in");
        return;
    }
    state.SetLabel(dir.onTmpfs() ? "tmpfs" : "disk, with fsync");
    const QString path = dir.historyPath();
    for (auto _ : state) {
        if (!hk::writeTextFile(path, acceptedHistory(state, page)))
            state.SkipWithError("save failed");
    }
}

// The figure the 10 ms target applies to.
void BM_PageAcceptCutCheckSave(benchmark::State& state) { pipeline(state, true); }
BENCHMARK(BM_PageAcceptCutCheckSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// For reference: the same on the disk, where QSaveFile's flush waits for the device.
void BM_PageAcceptCutCheckSaveOnDisk(benchmark::State& state) { pipeline(state, false); }
BENCHMARK(BM_PageAcceptCutCheckSaveOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the steps one by one ----------------------------------------------------

void BM_StepFoldBreaks(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(hp::foldBreaks(page2200()));
}
BENCHMARK(BM_StepFoldBreaks)->Unit(benchmark::kMicrosecond);

void BM_StepCountBreaks(benchmark::State& state)
{
    const QString folded = hp::foldBreaks(page2200());
    for (auto _ : state)
        benchmark::DoNotOptimize(hp::countBreaks(folded));
}
BENCHMARK(BM_StepCountBreaks)->Unit(benchmark::kMicrosecond);

void BM_StepLeadingZeros(benchmark::State& state)
{
    QString list;
    hp::cutList(hp::foldBreaks(page2200()), &list);
    for (auto _ : state)
        benchmark::DoNotOptimize(hp::addLeadingZeros(list));
}
BENCHMARK(BM_StepLeadingZeros)->Unit(benchmark::kMicrosecond);

void BM_StepListToText(benchmark::State& state)
{
    QString list;
    hp::cutList(hp::foldBreaks(page2200()), &list);
    list = hp::addLeadingZeros(list);
    for (auto _ : state)
        benchmark::DoNotOptimize(hp::listToText(list));
}
BENCHMARK(BM_StepListToText)->Unit(benchmark::kMicrosecond);

void BM_StepLineCheck(benchmark::State& state)
{
    QString list;
    hp::cutList(hp::foldBreaks(page2200()), &list);
    const QString text = hp::listToText(hp::addLeadingZeros(list));
    for (auto _ : state) {
        QString history;
        benchmark::DoNotOptimize(hp::toHistoryText(text, &history));
    }
}
BENCHMARK(BM_StepLineCheck)->Unit(benchmark::kMicrosecond);

void BM_StepEncodeCp932(benchmark::State& state)
{
    QString list;
    hp::cutList(hp::foldBreaks(page2200()), &list);
    QString history;
    hp::toHistoryText(hp::listToText(hp::addLeadingZeros(list)), &history);
    for (auto _ : state)
        benchmark::DoNotOptimize(hk::toCp932(history));
}
BENCHMARK(BM_StepEncodeCp932)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

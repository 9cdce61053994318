// Speed of the details grid's tools on 2,200 rows with the real message pump: the
// in-grid search over all cells (< 200 ms) and in one column (< 40 ms), clearing
// every mark and a colour swap (< 50 ms each), and the CSV export with its write
// (< 200 ms).
#include "core/app.h"
#include "core/appstate.h"
#include "core/waits.h"
#include "details/frmjkn.h"
#include "history/fillers.h"
#include "platform/realservices.h"

#include "../tests/support/standins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "benchkit.h"

#include <benchmark/benchmark.h>

using namespace hk;

namespace {

using benchkit::YesBox;

// Every question answered Yes, every notice taken.

// One second later at every reading, so no export waits for a free file name.
class SteppingClock : public IClock {
public:
    QDateTime now() const override
    {
        t_ = t_.addSecs(1);
        return t_;
    }

private:
    mutable QDateTime t_{QDate(2025, 10, 2), QTime(9, 0)};
};

// 2,200 rows in the real history's shape: the real draws repeated, the other
// columns cycling through their real value sets.
void fillRows(test::StandInTable& t, int n)
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    QStringList real;
    if (f.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            real << line.mid(1, 17);
    if (real.isEmpty())
        real << QStringLiteral("01,02,03,04,05,06");
    const QStringList eto = QStringLiteral("子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥").split(QLatin1Char(' '));
    const QStringList roku = QStringLiteral("先勝 友引 先負 仏滅 大安 赤口").split(QLatin1Char(' '));
    QStringList kaisu, hiduke, youbi, deme, sosu, gk, kigu, e, r, moon, ud, shinki;
    for (int i = 0; i < n; ++i) {
        const QString d = real[i % real.size()];
        const QStringList nums = d.split(QLatin1Char(','));
        int s = 0, odd = 0;
        for (const QString& x : nums) {
            s += x.toInt();
            odd += x.toInt() % 2;
        }
        kaisu << QString::number(n - i);
        hiduke << QStringLiteral("%1/%2/%3")
                      .arg(25 - i / 104 % 25, 2, 10, QLatin1Char('0'))
                      .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                      .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        youbi << (i % 2 ? QStringLiteral("月") : QStringLiteral("木"));
        deme << d;
        sosu << QString::number(s);
        gk << QString::number(nums.last().toInt() - nums.first().toInt());
        kigu << QStringLiteral("奇数%1偶数%2").arg(odd).arg(6 - odd);
        e << eto[i % 12];
        r << roku[i % 6];
        moon << QString::number(i % 30);
        ud << QStringLiteral("U%1D%2").arg(i % 7).arg(6 - i % 7);
        shinki << (i % 5 ? QStringLiteral("常") : QStringLiteral("N"));
    }
    t.setColumn(PastCol::Kaisu, kaisu);
    t.setColumn(PastCol::Hiduke, hiduke);
    t.setColumn(PastCol::Youbi, youbi);
    t.setColumn(PastCol::Deme, deme);
    t.setColumn(PastCol::Sosu, sosu);
    t.setColumn(PastCol::KnkkGk, gk);
    t.setColumn(PastCol::Kigu, kigu);
    t.setColumn(PastCol::Eto, e);
    t.setColumn(PastCol::Rokuyo, r);
    t.setColumn(PastCol::Getsurei, moon);
    t.setColumn(PastCol::AveUd, ud);
    t.setColumn(PastCol::Shinki, shinki);
    t.setCaption(QStringLiteral("Label109"), QStringLiteral("月木データ"));
}

struct Bench {
    QtPump pump;
    YesBox box;
    SteppingClock clock;
    ThreadSleeper sleeper;
    QTemporaryDir dir;
    App app;
    test::StandInTable sosu{QStringLiteral("frmSosu"), sosuListNames()};

    explicit Bench(int rows)
    {
        app.svc.pump = &pump;
        app.svc.msg = &box;
        app.svc.clock = &clock;
        app.svc.sleeper = &sleeper;
        prcAppDataDefault(app.st);
        app.st.bytDataMode = 0;
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        QDir(dir.path()).mkpath(QStringLiteral("DataFolder"));
        sosu.wireInto(app, true);
        fillRows(sosu, rows);
        sosu.load();
        wireDetails(app);
    }
    ~Bench()
    {
        app.st.bytEnd = 1;
        if (Form* f = FormRegistry::find(QStringLiteral("frmJkn")))
            f->unload();
        sosu.unload();
    }
    frmJkn& open()
    {
        AppState& st = app.st;
        st.bytJknClose = 0;
        st.strJknValue = QStringLiteral("詳細");
        st.bytJknColumn = 21;
        showWindow(app, QStringLiteral("frmJkn"));
        prcWaitJkn(app);
        return *findWindowAs<frmJkn>(app, QStringLiteral("frmJkn"));
    }
};

// Whether the search left orange hits in column `col` (-1: any column).
bool hits(frmJkn& j, int col)
{
    FlexGrid* g = j.MSFlexGrid2;
    for (int r = 1; r < g->rows() - 1; ++r)
        for (int c = 0; c < g->cols(); ++c)
            if ((col < 0 || c == col) && g->cellBackColorAt(r, c) == 0x80C0FF)
                return true;
    return false;
}

void BM_SearchAllCells(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        j.prcColorClear();
        b.app.st.bytJknSearchAll = 1;
        j.Text1->setText(QStringLiteral("1"));
        state.ResumeTiming();
        j.Command10_Click();
        state.PauseTiming();
        if (!hits(j, -1))
            state.SkipWithError("the search found nothing");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SearchAllCells)->Arg(2200)->Unit(benchmark::kMillisecond);

void BM_SearchOneColumn(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        j.prcColorClear();
        b.app.st.bytJknSearchAll = 0;
        j.strJknKoumoku = QStringLiteral("六曜");
        j.Text1->setText(QStringLiteral("友引"));
        state.ResumeTiming();
        j.Command10_Click();
        state.PauseTiming();
        if (!hits(j, 7))
            state.SkipWithError("the search found nothing");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SearchOneColumn)->Arg(2200)->Unit(benchmark::kMillisecond);

// Marks on every third row in four columns.
void mark(frmJkn& j, Color c)
{
    FlexGrid* g = j.MSFlexGrid2;
    for (int r = 1; r < g->rows() - 1; r += 3)
        for (int k : {0, 3, 6, 9})
            g->setCellBackColorAt(r, k, c);
}

void BM_ColorClear(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        mark(j, 0x80C0FF);
        state.ResumeTiming();
        j.prcColorClear();
    }
}
BENCHMARK(BM_ColorClear)->Arg(2200)->Unit(benchmark::kMillisecond);

void BM_SwapLightBlueToOrange(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        mark(j, 0xFFFF00);
        state.ResumeTiming();
        j.Command13_Click();
    }
}
BENCHMARK(BM_SwapLightBlueToOrange)->Arg(2200)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        j.Command7_Click();
        state.PauseTiming();
        if (j.bytJknCsvOk != 1)
            state.SkipWithError("the export failed");
        QDir data(b.dir.path() + QStringLiteral("/DataFolder"));
        for (const QString& f : data.entryList(QDir::Files))
            data.remove(f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CsvExport)->Arg(2200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

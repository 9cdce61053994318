// Speed of the details screen with the real message pump: opening on every draw
// (2,200 rows: the real history topped up; and 8,000 synthetic rows), a narrowing,
// an undo and a colour filter. Targets: window ready < 300 ms, narrowing < 200 ms,
// undo < 150 ms, colour filter < 250 ms at 2,200 rows.
#include "core/app.h"
#include "core/appstate.h"
#include "core/waits.h"
#include "details/frmjkn.h"
#include "history/fillers.h"

#include "../tests/support/standins.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <memory>

using namespace hk;

namespace {

class QtPump : public IPump {
public:
    void doEvents() override { QCoreApplication::processEvents(); }
};

// n rows whose columns look like the real table's: the real numbers repeated, the
// other columns cycling through their real value sets.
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
        hiduke << QStringLiteral("%1/%2/%3").arg(25 - i / 104 % 25, 2, 10, QLatin1Char('0')).arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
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
    App app;
    test::StandInTable sosu{QStringLiteral("frmSosu"), sosuListNames()};

    explicit Bench(int rows)
    {
        app.svc.pump = &pump;
        prcAppDataDefault(app.st);
        app.st.bytDataMode = 0;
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

void BM_OpenAllDraws(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    for (auto _ : state) {
        frmJkn& j = b.open();
        benchmark::DoNotOptimize(j.MSFlexGrid2->rows());
        state.PauseTiming();
        j.unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAllDraws)->Arg(2200)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_NarrowAndUndo(benchmark::State& state, bool undo)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        if (j.depth() > 1)
            j.Command5->click();
        state.ResumeTiming();
        if (!undo) {
            j.MSFlexGrid2->setRow(1);
            j.MSFlexGrid2->setCol(6);
            j.MSFlexGrid2_DblClick();
        } else {
            state.PauseTiming();
            j.MSFlexGrid2->setRow(1);
            j.MSFlexGrid2->setCol(6);
            j.MSFlexGrid2_DblClick();
            state.ResumeTiming();
            j.Command5->click();
        }
    }
}
BENCHMARK_CAPTURE(BM_NarrowAndUndo, narrow, false)->Arg(2200)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NarrowAndUndo, undo, true)->Arg(2200)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_ColourFilter(benchmark::State& state)
{
    Bench b(int(state.range(0)));
    frmJkn& j = b.open();
    for (auto _ : state) {
        state.PauseTiming();
        if (j.depth() > 1)
            j.Command5->click();
        for (int r = 1; r < j.MSFlexGrid2->rows() - 1; r += 3)
            j.MSFlexGrid2->setCellBackColorAt(r, 4, 0x80C0FF);
        state.ResumeTiming();
        j.Command11->click();
    }
}
BENCHMARK(BM_ColourFilter)->Arg(2200)->Arg(8000)->Unit(benchmark::kMillisecond);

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

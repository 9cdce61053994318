// The count screen on 2,200 draws, with window messages and timing delays doing
// nothing: its opening with the restore (the past-draw panel is measured on its
// own), the restore alone, "次へ(&M)" without the feasibility check (validation,
// commit, settings write), and the number box's backup and restore with 25,000
// items. Targets: opening < 300 ms and linear in draws, restore < 20 ms, next
// < 50 ms, backup and restore < 60 ms.

#include "core/app.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "history/drawcalendar.h"
#include "history/historyfile.h"
#include "mainwindow/frmmain.h"
#include "wizard/count/frmkosu.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the count screen inside a complete App whose outside services do nothing or answer at
// once. Run builds that App around a 2,200-draw history, and its open() and close() bring the
// screen up and down. Each benchmark builds one Run before its loop, so the setup stays out of the
// figures. Clock, history text and draw count have to describe the same 2,200 draws.
struct NoPump : hk::IPump { void doEvents() override {} };
struct NoSleep : hk::ISleeper { void sleepMs(int) override {} };
struct OkBox : hk::IMessageBox {
    hk::MsgAnswer show(const QString&, hk::MsgIcon, hk::MsgButtons, const QString&) override { return hk::MsgAnswer::Yes; }
};
// The first afternoon on which 2,200 draws have been published.
QDateTime dayOfDraw2200()
{
    // The search only steps forward, one day at a time, so the start date must not lie after the
    // wanted day.
    QDateTime t(QDate(2026, 6, 1), QTime(15, 0));
    while (hk::prcKaisuCalc(t) < 2200)
        t = t.addDays(1);
    return t;
}

struct FixedClock : hk::IClock {
    QDateTime now() const override
    {
        // The day search runs once, at the first call; later calls return the same instant.
        static const QDateTime t = dayOfDraw2200();
        return t;
    }
};
struct NoDesktop : hk::IDesktop {
    void setClipboardText(const QString&) override {}
    QString clipboardText() override { return QString(); }
    bool openFolder(const QString&) override { return true; }
    bool openUrl(const QString&) override { return true; }
    bool startCalculator() override { return true; }
    void setAlwaysOnTop(QWidget*, bool) override {}
};

// The real history with synthetic newer draws on top, 2,200 draws in all, newest
// first; the newest `draws` of them are the chosen set.
QString fullHistory()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    f.open(QIODevice::ReadOnly);
    QString deme;
    hk::parseHistoryText(QString::fromLatin1(f.readAll()), deme);
    QString newer;
    uint32_t seed = 2200;
    // Adds 163 draws, 2038 to 2200, to the 2,037 of the fixture. Each is prepended, so the highest
    // number ends up first.
    for (int d = 2038; d <= 2200; ++d) {
        QList<int> nums;
        while (nums.size() < 6) {
            seed = seed * 1103515245u + 12345u;
            // The upper 16 bits are used because the low bits of such a generator repeat after
            // short periods. The remainder maps them to 1..43: 45 gives 2 + 1 = 3.
            const int n = int((seed >> 16) % 43) + 1;
            if (!nums.contains(n))
                nums << n;
        }
        std::sort(nums.begin(), nums.end());
        // A line is a comma, six times two digits and a comma, then CR LF: 1 + 18 + 2 = 21
        // characters, the width Run cuts by.
        QString line = QStringLiteral(",");
        for (int n : nums)
            line += QStringLiteral("%1,").arg(n, 2, 10, QLatin1Char('0'));
        newer.prepend(line + QStringLiteral("\r\n"));
    }
    return newer + deme;
}

struct Run {
    NoPump pump;
    NoSleep sleep;
    OkBox box;
    FixedClock clock;
    NoDesktop desktop;
    QTemporaryDir dir;
    hk::App app;
    std::unique_ptr<hk::frmMain> main;
    hk::frmKosu* kosu = nullptr;

    explicit Run(int draws)
    {
        app.svc.pump = &pump;
        app.svc.sleeper = &sleep;
        app.svc.msg = &box;
        app.svc.clock = &clock;
        app.svc.desktop = &desktop;
        hk::prcAppDataDefault(app.st);
        app.appDir = dir.path();
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        main = std::make_unique<hk::frmMain>(app);
        app.fMain = main.get();
        app.st.strDemeData = fullHistory();
        hk::prcSosuCalc(app);
        // With 21 characters a draw, 550 draws are the first 11,550 characters, which are the
        // newest. Only this selection varies with the argument; the draw count below stays 2,200.
        app.st.strSelData = app.st.strDemeData.left(21 * draws);
        app.st.intDemeDataCnt = 2200;
        app.st.bytNoSosu = 1;
        app.st.bytNoCheck = 1;
        hk::wireCountScreen(app);
        kosu = app.windows.as<hk::frmKosu>(QStringLiteral("frmKosu"));
    }
    // The window leaves the registry while the main window and the App still exist, and fMain is
    // cleared before the unique_ptr frees what it points to.
    ~Run()
    {
        close();
        app.windows.remove(QStringLiteral("frmKosu"));
        app.fMain = nullptr;
    }
    void open()
    {
        // Zeroed so that a 1 after load() can only come from this opening, which is what the
        // benchmark tests.
        app.st.bytKosuGamen = 0;
        kosu->load();
    }
    void close()
    {
        app.st.bytKosuUnload = 1;
        kosu->unload();
    }
};

void BM_OpenCountScreen(benchmark::State& state)
{
    Run run(int(state.range(0)));
    for (auto _ : state) {
        run.open();
        state.PauseTiming();
        if (run.app.st.bytKosuGamen != 1) {
            state.SkipWithError(QStringLiteral("the opening did not complete (error %1, end %2, rows %3)")
                                    .arg(run.app.st.bytErr).arg(run.app.st.bytEnd)
                                    .arg(run.kosu->List4->listCount()).toUtf8().constData());
            break;
        }
        run.close();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenCountScreen)->Arg(550)->Arg(1100)->Arg(2200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_RestoreOnly(benchmark::State& state)
{
    Run run(2200);
    run.open();
    hk::AppState& st = run.app.st;
    int flip = 0;
    for (auto _ : state) {
        // Every condition changes between rounds, so every control really moves.
        state.PauseTiming();
        // flip is 1 in the first round, then 0, then 1 again, so the two sets of values take
        // turns.
        flip ^= 1;
        st.bytKiguMode = flip ? 9 : 4;
        st.bytKnkkGkMode = st.bytKnkkGkModeKosu = flip ? 9 : 2;
        st.strKnkkGkFks = flip ? QStringLiteral("08,15,20") : QString();
        st.bytKnkkGkMin = flip ? 10 : 12;
        st.bytDensyoMode = flip ? 3 : 0;
        st.bytAveUdMode = flip ? 12 : 0;
        st.bytRinsetuMode = flip ? 2 : 0;
        st.bytKnkkMini = flip ? 3 : 1;
        st.bytKnkkMiniOn = uint8_t(flip);
        st.bytJgiOn = uint8_t(flip);
        st.strJgi = flip ? QStringLiteral("01,02,03") : QString();
        st.bytKobetuOn = uint8_t(flip);
        st.bytKobetuCnt = 2;
        st.bytKmrOn = uint8_t(flip);
        st.bytMiniDemeMode = st.bytMaxDemeMode = uint8_t(flip ? 1 : 0);
        state.ResumeTiming();
        run.kosu->refillFromState();
    }
}
BENCHMARK(BM_RestoreOnly)->Unit(benchmark::kMillisecond);

void BM_NextWithoutCheck(benchmark::State& state)
{
    Run run(2200);
    run.open();
    run.kosu->Check5->setValue(0);
    run.kosu->Check4->setValue(1);
    run.kosu->Text1->setText(QStringLiteral("43,01,17,22"));
    for (auto _ : state) {
        run.kosu->Command1->click();
        state.PauseTiming();
        if (run.app.st.bytWizStep != 5) {
            state.SkipWithError("the commit did not happen");
            break;
        }
        // Back to 3, so that the next round's test for 5 proves a new commit and not the one just
        // made.
        run.app.st.bytWizStep = 3;
        run.kosu->showForm();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NextWithoutCheck)->Unit(benchmark::kMillisecond);

void BM_NumberBoxBackupAndRestore(benchmark::State& state)
{
    Run run(2200);
    run.open();
    run.kosu->Check5->setValue(0);
    QStringList box;
    // Runs through 01 to 43 over and over: i = 42 gives 43, i = 43 gives 01 again.
    for (int i = 0; i < 25000; ++i)
        box << QStringLiteral("%1").arg(i % 43 + 1, 2, 10, QLatin1Char('0'));
    for (auto _ : state) {
        state.PauseTiming();
        run.main->List1 = box;
        // The assignment only shares the data of box. Detaching here, untimed, keeps the copy out
        // of the loop below, whose non-const begin() would otherwise trigger it.
        run.main->List1.detach();
        state.ResumeTiming();
        // The backup as "次へ(&M)" takes it, and the restore as "戻る(&D)" makes it.
        run.main->lstTempTemp.clear();
        for (const QString& item : run.main->List1)
            run.main->lstTempTemp.append(item);
        // Emptied first, or the restore would append to the old items and end with 50,000.
        run.main->List1.clear();
        for (const QString& item : run.main->lstTempTemp)
            run.main->List1.append(item);
        benchmark::DoNotOptimize(run.main->List1.size());
    }
}
BENCHMARK(BM_NumberBoxBackupAndRestore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the QApplication is built, so the variable has to be set
    // before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

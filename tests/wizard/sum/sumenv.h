#pragma once
// One run of the sum screen for the tests: the service doubles, the main window
// object (its hidden lists hold the pools), the real history cut to the latest K
// draws as the data-count screen's next command leaves it, and the sum screen
// wired by name. Stand-in windows take the places of the data-count, count and
// details screens where a test needs them.

#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "core/windows.h"
#include "history/historyfile.h"
#include "mainwindow/frmmain.h"
#include "platform/form.h"
#include "support/fakes.h"
#include "wizard/sum/frmsosu.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace hk::test {

inline QString realHistoryText()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}

// The first k lines of a CR LF text.
inline QString firstLines(const QString& text, int k)
{
    qsizetype at = 0;
    for (int i = 0; i < k; ++i) {
        at = text.indexOf(QStringLiteral("\r\n"), at);
        if (at < 0)
            return text;
        at += 2;
    }
    return text.left(at);
}

// A plain window that only loads and unloads; `onLoad` runs in its load handler.
class StandInForm : public Form {
public:
    explicit StandInForm(const QString& name) : Form(name) {}
    std::function<void()> onLoad;
    int loads = 0;

protected:
    void Form_Load() override
    {
        ++loads;
        if (onLoad)
            onLoad();
    }
};

// Friday 26 September 2025, 15:00: draw 2037 (Thursday the 25th) is published.
inline QDateTime fridayAfternoon() { return QDateTime(QDate(2025, 9, 26), QTime(15, 0)); }

struct SumEnv {
    QTemporaryDir dir;
    FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    frmSosu* sosu = nullptr;
    int mainUnloads = 0;
    StandInForm dataScreen{QStringLiteral("frmData")};

    explicit SumEnv(int k = 300)
    {
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        AppState& st = app.st;
        st.strAppPath = dir.path() + QLatin1Char('/');
        st.intRndDegree = 1;
        st.bytNewSosu = 0;
        st.bytSound = 0;
        st.bytSosuKakuritu = 0;
        fx.clock.set(fridayAfternoon());
        app.unloadMain = [this] {
            ++mainUnloads;
            app.st.bytEnd = 1;
        };
        // The clock check finds a server clock in agreement.
        fx.http.handler = [this](const QString&, int) {
            const QDateTime gmt = fx.clock.now().addSecs(-9 * 3600);
            return FakeHttp::page(QStringLiteral("ok"), 200,
                                  QLocale::c().toString(gmt, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")) +
                                      QStringLiteral(" GMT"));
        };
        main = std::make_unique<frmMain>(app);
        app.fMain = main.get();
        app.windows.addExisting(QStringLiteral("frmData"), &dataScreen);

        st.strDemeData = realHistoryText();
        prcSosuCalc(app);
        st.intDemeDataCnt = 2037;
        setChosen(k);
        st.bytWizStep = 1;
        wireSumScreen(app);
        sosu = findWindowAs<frmSosu>(app, QStringLiteral("frmSosu"));
    }

    ~SumEnv()
    {
        // The form registry is shared by the whole test program: leave nothing loaded.
        app.st.bytSosuUnload = 1;
        if (sosu)
            sosu->unload();
        unloadWait(app);
        dataScreen.unload();
        for (const QString& n : FormRegistry::loadedNames())
            if (Form* f = FormRegistry::find(n))
                f->unload();
        app.screens = HistoryScreens{};
        delete app.fWait;
        app.fWait = nullptr;
    }

    void setChosen(int k)
    {
        AppState& st = app.st;
        st.strSelData = firstLines(st.strDemeData, k);
        st.strSelSosu = firstLines(st.strSosuData, k);
        st.intListCount = int16_t(k);
    }

    // Opens the sum screen as the data-count screen's next command does.
    void open()
    {
        dataScreen.load();
        app.st.bytSosuGamen = 0;
        showWindow(app, QStringLiteral("frmSosu"));
    }

    QStringList texts() const { return fx.msg.texts(); }
};

} // namespace hk::test

#pragma once
// One count screen on the real history for the window tests: the service doubles,
// the shared state on its defaults with the 120 newest real draws chosen, the main
// window's hidden lists, and the count screen wired as the program wires it.

#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/settings.h"
#include "core/waits.h"
#include "history/historyfile.h"
#include "mainwindow/frmmain.h"
#include "platform/form.h"
#include "support/fakes.h"
#include "wizard/count/frmkosu.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace hk::test {

inline QString realHistoryText()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

struct KosuEnv {
    QTemporaryDir dir;
    FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    int mainUnloads = 0;

    KosuEnv()
    {
        fx.clock.set(QDateTime(QDate(2025, 9, 26), QTime(15, 0)));
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        app.appDir = dir.path();
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        main = std::make_unique<frmMain>(app);
        app.fMain = main.get();
        app.unloadMain = [this] {
            ++mainUnloads;
            app.st.bytEnd = 1;
        };
        AppState& st = app.st;
        const QString history = realHistoryText();
        QString deme;
        parseHistoryText(history, deme);
        st.strDemeData = deme;
        prcSosuCalc(app);
        st.intDemeDataCnt = 2037;
        st.strSelData = deme.left(21 * 120);
        st.intListCount = 120;
        st.bytNoSosu = 1;
        st.bytWizStep = 2;
        wireCountScreen(app);
    }

    ~KosuEnv()
    {
        app.st.bytKosuUnload = 1;
        if (Form* k = FormRegistry::find(QStringLiteral("frmKosu")))
            k->unload();
        unloadWait(app);
        app.windows.remove(QStringLiteral("frmKosu"));
        app.fMain = nullptr;
        main.reset();
        delete app.fWait;
    }

    frmKosu& k() { return *app.windows.as<frmKosu>(QStringLiteral("frmKosu")); }

    // Opens the screen as the wizard does.
    frmKosu& open()
    {
        app.st.bytKosuGamen = 0;
        showWindow(app, QStringLiteral("frmKosu"));
        return k();
    }
};

} // namespace hk::test

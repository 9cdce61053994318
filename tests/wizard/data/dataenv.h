#pragma once
// One run of the data-count screen for the tests: an application folder of its
// own, the service doubles with HTTP going to the shared loopback server, the shared
// state on its defaults, and the data-count screen and manual-update window. The
// fake clock and the server's clock agree, so the clock check passes and the
// server publishes as many draws as the draw calendar counts on that day.

#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "history/drawcalendar.h"
#include "platform/form.h"
#include "platform/textfile.h"
#include "support/dates.h"
#include "support/fakes.h"
#include "support/fixtureserver.h"
#include "wizard/data/frmadddata.h"
#include "wizard/data/frmdata.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace hk::test {

inline FixtureServer& dataServer()
{
    static FixtureServer srv;
    return srv;
}

// The real history, newest first, as the history file holds it (2037 draws).
inline QStringList realHistoryLines()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

// The history of the `count` oldest real draws, newest first.
inline QString historyText(int count)
{
    const QStringList all = realHistoryLines();
    return all.mid(all.size() - count).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

struct DataEnv {
    QTemporaryDir dir;
    FakeServices fx;
    App app;
    int mainUnloads = 0;
    int sumScreenOpens = 0;
    int countScreenOpens = 0;
    // Stand-ins for the sum and count screens: "opening" one loads its plain window.
    Form sumScreen{QStringLiteral("frmSosu")};
    Form countScreen{QStringLiteral("frmKosu")};

    explicit DataEnv(const QDateTime& now = japanAt(2025, 9, 24, 10, 0))
    {
        FixtureServer& srv = dataServer();
        qputenv("HOSHIKAZU_SERVER", srv.baseUrl().toUtf8());
        srv.setFault(QStringLiteral("none"));
        srv.setDrawsByCalendar();
        fx.useRealHttp();
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        app.st.strAppPath = dir.path() + QLatin1Char('/');
        app.st.lngTimeOut = 60000; // the server answers: only a guard against a hang
        app.st.strUserUrl = QStringLiteral("http://");
        app.st.intRndDegree = 5;
        app.unloadMain = [this] {
            ++mainUnloads;
            app.st.bytEnd = 1;
        };
        setNow(now);
        wireDataScreen(app);
    }

    ~DataEnv()
    {
        // The form registry is shared by the whole test program: leave nothing loaded.
        app.st.bytDataUnload = 1;
        if (app.fAddData)
            app.fAddData->unload();
        if (app.fData)
            app.fData->unload();
        unloadWait(app);
        sumScreen.unload();
        countScreen.unload();
        delete app.fAddData;
        delete app.fData;
        delete app.fWait;
    }

    void setNow(const QDateTime& now)
    {
        fx.clock.set(now);
        dataServer().setNow(now);
    }

    int published() const { return prcKaisuCalc(fx.clock.now()); }

    QString historyPath() const { return app.st.strAppPath + QStringLiteral("出目データ.txt"); }
    bool writeHistory(const QString& text) const { return writeTextFile(historyPath(), text); }
    QString readHistory() const
    {
        QString t;
        readTextFile(historyPath(), &t);
        return t;
    }

    frmData& data() { return *app.fData; }
    frmAddData& addData() { return *app.fAddData; }

    // Opens the data-count screen as the main window's command does.
    void open()
    {
        app.windows.addExisting(QStringLiteral("frmSosu"), &sumScreen);
        app.windows.setOpener(QStringLiteral("frmSosu"), [this](Form& f) {
            ++sumScreenOpens;
            f.load();
        });
        app.windows.addExisting(QStringLiteral("frmKosu"), &countScreen);
        app.windows.setOpener(QStringLiteral("frmKosu"), [this](Form& f) {
            ++countScreenOpens;
            f.load();
        });
        showDataScreen(app);
    }

    QStringList texts() const { return fx.msg.texts(); }
};

} // namespace hk::test

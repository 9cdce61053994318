#pragma once
// One run of the whole program over an application folder, wired in the order the
// program's entry point wires it, with its HTTP going to the shared loopback server
// and the clock standing on a fixed moment. Only the end of the process is replaced
// by a counter. The tests that walk a user's path through several windows share it.

#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "engine/enginepanel.h"
#include "mainwindow/frminfo.h"
#include "mainwindow/frmmain.h"
#include "platform/form.h"
#include "support/fakes.h"
#include "support/fixtureserver.h"
#include "support/pointer.h"
#include "tools/memo/frmmemo.h"
#include "tools/stream/frmstream.h"
#include "tools/sumdist/frmsdata.h"
#include "tools/weights/frmest.h"
#include "tools/weights/frmtk.h"
#include "wizard/count/frmkosu.h"
#include "wizard/data/frmadddata.h"
#include "wizard/data/frmdata.h"
#include "wizard/sum/frmsosu.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace hk::test {

// Friday 26 September 2025, 15:00: draw 2037 (Thursday the 25th) has been counted
// since 13:06, the next draw is on Monday, and no update window is near.
inline const QDateTime kFridayAfternoon(QDate(2025, 9, 26), QTime(15, 0));

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct ProgramRun {
    QTemporaryDir tmp;
    QString dir;
    FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmInfo> info;
    int processEnds = 0;

    // A fresh application folder as the program ships it, or one prepared (or left
    // behind by an earlier run) at `folder`.
    explicit ProgramRun(const QString& folder = QString()) : dir(folder.isEmpty() ? tmp.path() : folder)
    {
        if (folder.isEmpty())
            copyTree(QStringLiteral(HK_ASSETS_DIR), dir);
        sharedServerAt(kFridayAfternoon);
        fx.clock.set(kFridayAfternoon);
        fx.useRealHttp(true);
        app.svc = fx.services();
        app.appDir = dir;
        main = std::make_unique<frmMain>(app);
        info = std::make_unique<frmInfo>(app);
        wireDataScreen(app);
        wireSumScreen(app);
        wireCountScreen(app);
        wireSumDist(app);
        attachEngine(app, *main);
        wireMemo(app);
        wireWeightScreens(app);
        wireStream(app);
        main->endApplication = [this] { ++processEnds; };
    }

    ~ProgramRun()
    {
        fx.pump.onPump = nullptr;
        fx.msg.onShow = nullptr;
        // The form registry outlives this run: leave nothing loaded behind.
        if (main->isLoaded())
            main->unload(UnloadMode::AppWindows);
        for (const char* n : {"frmStream", "frmSdata", "frmSosu", "frmKosu", "frmData", "frmAddData"}) {
            app.st.bytSosuUnload = app.st.bytKosuUnload = app.st.bytDataUnload = 1;
            if (Form* f = FormRegistry::find(QString::fromLatin1(n)))
                f->unload();
        }
        unloadWait(app);
        app.windows.remove(QStringLiteral("frmKosu"));
        app.windows.remove(QStringLiteral("frmSdata"));
        info.reset();
        main.reset();
        delete app.fAddData;
        delete app.fData;
        delete app.fWait;
    }

    QString file(const QString& rel) const { return dir + QLatin1Char('/') + rel; }
    QString historyPath() const { return file(QStringLiteral("出目データ.txt")); }
    QString settingsPath() const { return file(QStringLiteral("AppData.dat")); }
    frmData& data() { return *app.fData; }
    frmKosu* kosu() { return findWindowAs<frmKosu>(app, QStringLiteral("frmKosu")); }
    frmSosu* sum() { return findWindowAs<frmSosu>(app, QStringLiteral("frmSosu")); }
    frmSdata* sumDist() { return findWindowAs<frmSdata>(app, QStringLiteral("frmSdata")); }
    frmStream* stream() { return findWindowAs<frmStream>(app, QStringLiteral("frmStream")); }

    // Start-up to the idle main window, then the condition-setting command.
    void openWizard()
    {
        main->load();
        ASSERT_EQ(main->startupOutcome(), QStringLiteral("ready"));
        ASSERT_TRUE(main->isVisible());
        ASSERT_TRUE(fx.msg.texts().isEmpty()) << fx.msg.texts().join(QLatin1Char('\n')).toStdString();
        sharedServer().clearRequests();
        main->Command1->click();
        ASSERT_TRUE(data().isLoaded());
    }

    // From the idle main window to the count screen, the sum ignored.
    void openCountScreen()
    {
        ASSERT_NO_FATAL_FAILURE(openWizard());
        data().Check1->setValue(1);
        data().Option1[0]->setValue(true);
        data().Command1->click();
        ASSERT_TRUE(kosu() && kosu()->isLoaded());
    }

    // Start-up to the data-count screen, the step-1 choices made by the pointer.
    void toDataScreen(bool sumIgnored, bool allDraws)
    {
        main->load();
        ASSERT_EQ(main->startupOutcome(), QStringLiteral("ready"));
        clickOn(main->Command1);
        ASSERT_TRUE(data().isVisible());
        frmData& d = data();
        if ((d.Check1->value() == 1) != sumIgnored)
            clickOn(d.Check1);
        clickOn(allDraws ? d.Option1[0] : d.Option1[1]);
        ASSERT_EQ(app.st.bytNoSosu, sumIgnored ? 1 : 0);
    }

    // From the shown sum screen, the sum distribution opened with a sum drawn in it,
    // ready for its decision.
    void toSumDistDecision()
    {
        frmSosu* s = sum();
        ASSERT_TRUE(s && s->isVisible());
        if (!s->Command9->isEnabled())
            clickOn(s->chkSosuKakuritu); // the distribution decides a sum of its own
        ASSERT_TRUE(s->Command9->isEnabled());
        clickOn(s->Command9);
        frmSdata* w = sumDist();
        ASSERT_TRUE(w && w->isVisible());
        // The sum as a draw leaves it; the draw itself is the distribution's own test.
        w->lbl[4]->setCaption(QStringLiteral("142"));
        w->Command9->setEnabled(true);
    }

    // The data screen's next step: a press runs it.
    void dataNext() { clickOn(data().Command1); }

    // The end of the session: the settings are written.
    void end() { ASSERT_TRUE(main->unload(UnloadMode::AppWindows)); }
};

} // namespace hk::test

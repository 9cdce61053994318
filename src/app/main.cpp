// Hoshikazu: builds the real services and the App context of one run, builds the
// windows once, and starts the main window, whose load handler is the start-up.
//
//   hoshikazu [--app-dir DIR]
//
// The application folder is the executable's folder unless --app-dir (or the
// environment variable HOSHIKAZU_APP_DIR) names another. HOSHIKAZU_SERVER
// (http://127.0.0.1:PORT) sends every request of the run to one server.
//
// The run ends with status 0, but for a start-up that failed or refused to run
// (status 1); a start-up question answered with an ending choice is the user's end.
//
// SIGINT, SIGTERM and SIGHUP end the run as the main window's exit does, without
// its question: settings, kept log and memo are saved. One that comes before the
// start-up began ends the run with nothing written; so does one that comes before
// main runs at all (while the loader maps the libraries), by the signal's own
// default action.

#include "core/app.h"
#include "core/files.h"
#include "engine/enginepanel.h"
#include "mainwindow/frminfo.h"
#include "mainwindow/frmmain.h"
#include "platform/desktop.h"
#include "platform/endsignals.h"
#include "platform/realservices.h"
#include "tools/chart/frmdmh.h"
#include "tools/memo/frmmemo.h"
#include "tools/sumdist/frmsdata.h"
#include "tools/stream/frmstream.h"
#include "details/frmjkn.h"
#include "tools/menu/frmmenu.h"
#include "search/frmsearch.h"
#include "tools/weights/frmest.h"
#include "wizard/count/frmkosu.h"
#include "wizard/data/frmdata.h"
#include "wizard/sum/frmsosu.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

#include <memory>

int main(int argc, char** argv)
{
    // Before anything else: from here on a signal asks for the clean end and never
    // kills the run outright.
    hk::EndSignals::takeSignalsNow();

    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hoshikazu"));
    hk::setUpDesktop(qapp);

    hk::RealServices real;
    auto app = std::make_unique<hk::App>();
    app->svc = real.services();
    app->appDir = hk::appFolderFromArgs(QApplication::arguments());

    auto mainWindow = std::make_unique<hk::frmMain>(*app);
    auto info = std::make_unique<hk::frmInfo>(*app);
    app->windows.addExisting(QStringLiteral("frmMain"), mainWindow.get());
    app->windows.addExisting(QStringLiteral("frmInfo"), info.get());
    hk::wireDataScreen(*app);
    hk::wireCountScreen(*app);
    hk::wireSumScreen(*app);
    hk::wireSumDist(*app);
    hk::attachEngine(*app, *mainWindow);
    hk::wireMemo(*app);
    hk::wireWeightScreens(*app);
    hk::wireStream(*app);
    hk::wireDetails(*app);
    hk::wireMenu(*app);
    hk::wireChart(*app);
    hk::wireSearch(*app);

    // The shutdown has saved the settings, the kept log and every window's own
    // files by the time the main window unloads. The run ends there and then: an
    // operation that was pumping messages when the window closed must not go on
    // writing after the settings were saved. A start-up that failed or refused to
    // run ends with a failure status; any other end (the user's, a signal's) with 0.
    mainWindow->endApplication = [root = mainWindow.get()] {
        std::fflush(nullptr);
        std::_Exit(root->exitStatus());
    };
    // A signal during the start-up is answered once it is over; so is the desktop
    // session ending, which closes the main window without a question.
    hk::OutsideEnd outsideEnd(*mainWindow);
    hk::EndSignals endSignals([&outsideEnd](int) { outsideEnd.request(); });
    QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &outsideEnd,
                     [&outsideEnd](QSessionManager&) { outsideEnd.request(); });

    // Asked to end before the start-up read anything: nothing is written.
    if (hk::EndSignals::pending())
        return 0;
    mainWindow->load();
    if (!mainWindow->isLoaded())
        return mainWindow->exitStatus();
    outsideEnd.setReady();
    const int rc = QApplication::exec();
    // Windows hold the App by reference: they go before it.
    app->windows.remove(QStringLiteral("frmInfo"));
    app->windows.remove(QStringLiteral("frmMain"));
    info.reset();
    mainWindow.reset();
    return rc;
}

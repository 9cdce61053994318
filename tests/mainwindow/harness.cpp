/*
 * Prepares the surroundings of a main window test: a temporary application folder filled with the
 * shipped assets, and a program run with its services, windows and clocks. AppFolder must outlive
 * the ProgramRun that uses its path, because its temporary directory goes with it. After
 * construction, start() loads the main window and reports the outcome.
 */
#include "harness.h"

#include "core/frmwait.h"
#include "core/settings.h"
#include "platform/textfile.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace hk::test {

AppFolder::AppFolder()
{
    path_ = tmp_.path();
    fill();
}

AppFolder::AppFolder(int length)
{
    // tmp + "/" + name + "/" == length characters.
    const int room = length - int(tmp_.path().size()) - 2;
    // With a temporary path of 20 characters and a length of 100, room is 78: 20 + 1 + 78 + 1 =
    // 100.
    path_ = tmp_.path() + QLatin1Char('/') + QString(room, QLatin1Char('d'));
    fill();
}

void AppFolder::fill() const
{
    copyTree(QStringLiteral(HK_ASSETS_DIR), path_);
}

void AppFolder::writeSettings(const std::function<void(AppState&)>& edit) const
{
    auto st = std::make_unique<AppState>();
    prcAppDataDefault(*st);
    if (edit)
        edit(*st);
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(writeTextFile(file(QStringLiteral("AppData.dat")), buildAppDataLine(*st)));
}

bool AppFolder::readSettings(AppState* st) const
{
    QString text;
    if (!readTextFile(file(QStringLiteral("AppData.dat")), &text))
        return false;
    return parseAppDataLine(*st, text.section(QLatin1String("\r\n"), 0, 0));
}

QDateTime tuesdayAt(int h, int m, int s)
{
    return QDateTime(QDate(2025, 9, 30), QTime(h, m, s));
}

ProgramRun::ProgramRun(const QString& appDir, const QDateTime& now)
{
    FixtureServer& srv = sharedServer();
    fx.useRealHttp(true);
    const QDateTime t = now.isValid() ? now : tuesdayAt(11, 0);
    fx.clock.set(t);
    srv.setNow(t);
    // The server is shared, so a fault set by an earlier test must be cleared.
    srv.setFault(QStringLiteral("none"));
    app.svc = fx.services();
    app.appDir = appDir;
    dataScreen = std::make_unique<Form>(QStringLiteral("frmData"));
    app.windows.addExisting(QStringLiteral("frmData"), dataScreen.get());
    app.windows.setOpener(QStringLiteral("frmData"), [this](Form& f) {
        ++dataScreenOpened;
        f.showForm();
    });
    main = std::make_unique<frmMain>(app);
    main->endApplication = [] {};
    info = std::make_unique<frmInfo>(app);
}

ProgramRun::~ProgramRun()
{
    // The windows hold on to app, so they go before it.
    info.reset();
    main.reset();
    dataScreen.reset();
    delete app.fWait;
    app.fWait = nullptr;
}

QString ProgramRun::start()
{
    main->load();
    return main->startupOutcome();
}

} // namespace hk::test

#pragma once
// One run of the program for the main window's tests: an application folder of its
// own, the service doubles (HTTP to the shared loopback server), the shared state,
// and the main and notice windows. The clock and the server's clock agree unless a
// test moves one of them.

#include "core/app.h"
#include "core/appstate.h"
#include "mainwindow/frminfo.h"
#include "mainwindow/frmmain.h"
#include "support/fakes.h"
#include "support/fixtureserver.h"

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace hk::test {

// The loopback server shared by the tests of this program; HOSHIKAZU_SERVER points at it.

// An application folder with the assets the program ships (pictures, sounds, digits).
class AppFolder {
public:
    AppFolder();
    // A folder whose path (with the trailing "/") has exactly `length` characters.
    explicit AppFolder(int length);
    QString path() const { return path_; }
    QString file(const QString& rel) const { return path_ + QLatin1Char('/') + rel; }
    // Writes AppData.dat from a state built on the defaults and changed by `edit`.
    void writeSettings(const std::function<void(AppState&)>& edit) const;
    // Reads AppData.dat back into a fresh state; false when it is missing or damaged.
    bool readSettings(AppState* st) const;

private:
    void fill() const;
    QTemporaryDir tmp_;
    QString path_;
};

class ProgramRun {
public:
    // Builds the services and the windows; does not start yet.
    explicit ProgramRun(const QString& appDir, const QDateTime& now = QDateTime());
    ~ProgramRun();

    // Loads the main window (the start-up) and returns its outcome:
    // "ready", "exit" or "error".
    QString start();

    FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmInfo> info;
    // Stands in for the data-count screen: "opening" it loads this plain window.
    std::unique_ptr<Form> dataScreen;
    int dataScreenOpened = 0;
};

// Tuesday 30 September 2025 at the given time (a draw-server update day).
QDateTime tuesdayAt(int h, int m, int s = 0);

} // namespace hk::test

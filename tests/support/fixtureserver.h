#pragma once
// The loopback HTTP server (tools/fixture-server/server.py) as a test fixture:
// one python3 process per object, on a free port of 127.0.0.1, stopped by the
// destructor. Every host the program contacts collapses into it through
// HOSHIKAZU_SERVER=baseUrl().
//
//   hk::test::FixtureServer srv({"--draws", "2037"});
//   qputenv("HOSHIKAZU_SERVER", srv.baseUrl().toUtf8());
//   srv.setFault("few-lines", "/sogo.html");   // only the first mirror's page
//
// Faults (tools/fixture-server/server.py describes them): hang, late, bad-date, no-date,
// 404, short, list-1700, few-lines, many-lines, damaged-line, no-fixed-line, br-slash,
// br-slash-lower, br-lower, no-leading-zero, trailing-br, no-p, p-reversed, no-notice;
// "none" clears.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace hk::test {

// A response read by the test's own client (libcurl), headers and bytes as sent.
struct RawResponse {
    bool ok = false;   // a response arrived
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name (case-insensitive), empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// Ends a helper process a test started: asked first (so it can let go of what it
// holds), then killed if it does not go.
void endProcess(QProcess& p);

class FixtureServer {
public:
    // extraArgs go to server.py after "--port 0 --port-file FILE".
    explicit FixtureServer(const QStringList& extraArgs = {});
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    // False when the server did not come up (a test failure is already recorded).
    bool isRunning() const { return port_ > 0; }
    int port() const { return port_; }
    QString baseUrl() const;               // "http://127.0.0.1:PORT"
    QString url(const QString& path) const; // baseUrl() + path ("/sogo.html")

    // Run-time switches through /__control; each returns false when the server refused.
    // A path limits the fault to requests for exactly that path.
    bool setFault(const QString& name, const QString& path = QString());
    bool setDraws(int count);       // publish this many draws
    bool setDrawsByCalendar();      // back to the draw calendar
    bool setNotice(const QString& text);  // "\n" separates the notice's lines
    // Freezes the server's clock at this Japan local time: the draw calendar counts
    // from it and the Date header shows it (as GMT). A null value releases it.
    bool setNow(const QDateTime& japanLocalTime);
    bool setLateMs(int ms);
    bool control(const QList<QPair<QString, QString>>& settings);

    // The paths requested so far (control requests excluded), oldest first.
    QStringList requests() const;
    bool clearRequests();

    // A plain GET with its own client; timeoutMs bounds the whole request.
    // The time-out only guards against a hang: a starved server answers late, not never.
    static RawResponse fetch(const QString& url, int timeoutMs = 60000);

private:
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
};

// The one loopback server of a test program, started at its first use with the
// default history and named in HOSHIKAZU_SERVER; it stops when the program's tests
// end, while the application object still exists.
FixtureServer& sharedServer();
// The shared server as a window test wants it: no fault, draws by the calendar,
// no notice, its clock at `now`.
FixtureServer& sharedServerAt(const QDateTime& now);

// Copies a folder with everything under it (the assets into a test's application folder).
void copyTree(const QString& from, const QString& to);

// The program refuses to start on Tuesdays and Fridays from 12:58 to 13:05 in Japan;
// a test that starts the real program skips in (and just around) that window.
bool inTheServersUpdateWindow();

} // namespace hk::test

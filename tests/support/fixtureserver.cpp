/*
 * Runs the Python fixture server as a child process and talks to it over loopback HTTP. The
 * constructor starts it and polls a port file until the port is known; a port of 0 marks a server
 * that did not come up. The setters go through control(), which sends its settings as a query by
 * way of fetch(), a small libcurl client apart from the program's own. One shared server is
 * started on first use and stopped by a GoogleTest environment, so its settings last from one test
 * to the next unless reset.
 */
#include "support/fixtureserver.h"

#include "platform/japantime.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/prctl.h>

namespace hk::test {

namespace {

const int kStartTimeoutMs = 120000; // a start on a starved machine is slow, not failed

// libcurl may deliver the body in several pieces. Returning a number other than the bytes given
// would make it abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

size_t appendHeader(char* data, size_t size, size_t count, void* user)
{
    auto* headers = static_cast<QList<QPair<QByteArray, QByteArray>>*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // Splits at the first colon only, so "Date: Tue, 30 Sep 2025 03:57:00 GMT" keeps the colons of
    // its time. The blank line that ends the headers matches neither branch.
    const qsizetype colon = line.indexOf(':');
    if (colon > 0)
        headers->append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    else if (line.startsWith("HTTP/"))
        headers->clear(); // a new response (after a redirect or 100) starts over
    return size * count;
}

// Returns 0 while the file is absent, empty or not a number, which the constructor's loop takes as
// "not yet".
int readPort(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const int port = f.readAll().trimmed().toInt(&ok);
    return ok ? port : 0;
}

} // namespace

// An absent header and one with an empty value look the same here; hasHeader() tells them apart.
QByteArray RawResponse::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool RawResponse::hasHeader(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

FixtureServer::FixtureServer(const QStringList& extraArgs)
{
    // A constructor has no result to return, so each failure records a test failure and leaves
    // port_ at 0 for isRunning() to report.
    if (!dir_.isValid()) {
        ADD_FAILURE() << "fixture server: no temporary folder";
        return;
    }
    const QString portFile = dir_.filePath(QStringLiteral("port"));
    // The server needs only the standard library: the system's own interpreter starts
    // in a fraction of the time a version-manager shim takes, and -S skips site packages.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
        ? QStringLiteral("/usr/bin/python3")
        : QStringLiteral("python3");
    // Port 0 lets the system choose a free port, so test programs can run side by side; the port
    // file brings the chosen number back.
    QStringList args{QStringLiteral("-S"),
                     QStringLiteral(HK_SOURCE_DIR "/tools/fixture-server/server.py"),
                     QStringLiteral("--port"), QStringLiteral("0"),
                     QStringLiteral("--port-file"), portFile};
    args += extraArgs;
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test program that dies (a crash, a time-out kill, an exit from inside the code
    // under test) must not leave its server behind: an orphan keeps CTest's output pipe
    // open and the whole run waits for it.
    proc_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The death signal is tied to the thread that starts the child, not to the whole process: a
    // server started from a short-lived thread ends with that thread.
    proc_.start(python, args);
    if (!proc_.waitForStarted(kStartTimeoutMs)) {
        ADD_FAILURE() << "fixture server: python3 did not start: "
                      << proc_.errorString().toStdString();
        return;
    }
    // The server writes the port file, then prints one line: wait for output, not time.
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        port_ = readPort(portFile);
        if (port_ > 0)
            return;
        // Checked after the port file, so a port already written is still accepted.
        if (proc_.state() != QProcess::Running) {
            ADD_FAILURE() << "fixture server exited early with code " << proc_.exitCode();
            return;
        }
        // Returns early on output, but waits 200 ms at most, so the file is read again even if no
        // output comes. The wait also lets QProcess notice an exit without an event loop.
        proc_.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 200)));
        proc_.readAllStandardOutput();
    }
    ADD_FAILURE() << "fixture server: no port within " << kStartTimeoutMs << " ms";
}

void endProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    // SIGTERM first, then SIGKILL after 3 seconds. With both waits this can block for about 6
    // seconds.
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

FixtureServer::~FixtureServer()
{
    // SIGTERM lets it release the connections a "hang" fault holds open.
    endProcess(proc_);
}

QString FixtureServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QString FixtureServer::url(const QString& path) const
{
    return baseUrl() + path;
}

bool FixtureServer::control(const QList<QPair<QString, QString>>& settings)
{
    // The constructor has already recorded why the server is down, so no second failure is added.
    if (!isRunning())
        return false;
    QByteArray query;
    for (const auto& s : settings) {
        if (!query.isEmpty())
            query += '&';
        // Both parts are encoded, so that a "&", "=" or line break inside a value cannot split the
        // query: the path "/sogo.html" is sent as path=%2Fsogo.html. The result is pure ASCII,
        // which fromLatin1 below keeps unchanged.
        query += QUrl::toPercentEncoding(s.first) + '=' + QUrl::toPercentEncoding(s.second);
    }
    const QString u = url(QStringLiteral("/__control?")) + QString::fromLatin1(query);
    const RawResponse r = fetch(u);
    // A request that got no response has status 0 and is reported here too.
    if (r.status != 200)
        ADD_FAILURE() << "fixture server refused control " << u.toStdString()
                      << ": " << r.body.toStdString();
    return r.status == 200;
}

bool FixtureServer::setFault(const QString& name, const QString& path)
{
    return control({{QStringLiteral("fault"), name}, {QStringLiteral("path"), path}});
}

bool FixtureServer::setDraws(int count)
{
    return control({{QStringLiteral("draws"), QString::number(count)}});
}

bool FixtureServer::setDrawsByCalendar()
{
    return control({{QStringLiteral("draws"), QStringLiteral("auto")}});
}

bool FixtureServer::setNotice(const QString& text)
{
    return control({{QStringLiteral("notice"), text}});
}

bool FixtureServer::setNow(const QDateTime& japanLocalTime)
{
    // The date and time are sent as they read, with no zone conversion, and seconds are dropped:
    // 12:57:30 is sent as 12:57.
    const QString v = japanLocalTime.isValid()
        ? japanLocalTime.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        : QStringLiteral("real");
    return control({{QStringLiteral("now"), v}});
}

bool FixtureServer::setLateMs(int ms)
{
    return control({{QStringLiteral("late-ms"), QString::number(ms)}});
}

QStringList FixtureServer::requests() const
{
    // Unlike control(), this records no failure: without a response the list is simply empty.
    const RawResponse r = fetch(url(QStringLiteral("/__requests")));
    return QString::fromUtf8(r.body).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool FixtureServer::clearRequests()
{
    return control({{QStringLiteral("clear-requests"), QStringLiteral("1")}});
}

RawResponse FixtureServer::fetch(const QString& url, int timeoutMs)
{
    RawResponse r;
    CURL* c = curl_easy_init();
    if (!c)
        return r;
    const QByteArray u = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    // Keeps libcurl from using signals for its time-outs, which matters in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.headers);
    // Any complete response counts as ok, a 404 included. After a time-out ok is false and status
    // 0, though body and headers may hold what had arrived.
    if (curl_easy_perform(c) == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        r.ok = true;
        r.status = int(status);
    }
    curl_easy_cleanup(c);
    return r;
}

namespace {

class SharedServerEnvironment : public ::testing::Environment {
public:
    FixtureServer& server()
    {
        if (!srv_) {
            srv_ = std::make_unique<FixtureServer>();
            // Set only when the server is first started, so code that reads the variable must run
            // after the first sharedServer() call.
            qputenv("HOSHIKAZU_SERVER", srv_->baseUrl().toUtf8());
        }
        return *srv_;
    }
    void TearDown() override { srv_.reset(); }

private:
    std::unique_ptr<FixtureServer> srv_;
};

// GoogleTest takes ownership of the environment, so this pointer must not be deleted. Registration
// happens during static initialisation, before the tests run.
SharedServerEnvironment* const sharedEnv = static_cast<SharedServerEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment));

} // namespace

FixtureServer& sharedServer()
{
    return sharedEnv->server();
}

FixtureServer& sharedServerAt(const QDateTime& now)
{
    FixtureServer& srv = sharedServer();
    // Undoes what an earlier test may have set on the shared server. The request list and the
    // late-ms setting are not touched.
    srv.setFault(QStringLiteral("none"));
    srv.setDrawsByCalendar();
    srv.setNotice(QString());
    srv.setNow(now);
    return srv;
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        // Folders have entries of their own, so empty ones are copied too. QFile::copy does not
        // overwrite: a file already at the destination stays as it is.
        if (it.fileInfo().isDir())
            QDir().mkpath(to + QLatin1Char('/') + rel);
        else
            QFile::copy(src, to + QLatin1Char('/') + rel);
    }
}

bool inTheServersUpdateWindow()
{
    // Reads the real time, not the fixture server's frozen clock.
    const QDateTime jp = japanNow();
    const int day = jp.date().dayOfWeek();
    const QTime t = jp.time();
    // Qt counts days from Monday as 1, so 2 and 5 are Tuesday and Friday. The margin gives a test
    // started at 12:56 no chance to run into 12:58.
    return (day == 2 || day == 5) && t >= QTime(12, 55) && t <= QTime(13, 6);
}

} // namespace hk::test

#include "core/http.h"

#include "core/app.h"
#include "core/hosts.h"
#include "core/msg.h"
#include "core/waits.h"
#include "platform/japantime.h"
#include "platform/textfile.h"
#include "platform/vbfunc.h"

#include <QFileInfo>

#include <cstdlib>

namespace hk {

namespace {

// How a request treats the stop flags already set when it starts.
enum class Stops {
    Any,        // a page fetch: a stop set before or during the wait gives it up
    NewOnes,    // a clock check: only a stop set while it waits gives it up
};

HttpResult request(App& app, const QString& url, Stops stops)
{
    doEvents(app);
    const int timeout = app.st.lngTimeOut > 0 ? app.st.lngTimeOut : 20000;
    doEvents(app);
    if (!app.svc.http)
        return HttpResult();
    const bool endAtStart = stops == Stops::NewOnes && app.st.bytEnd == 1;
    const bool errAtStart = stops == Stops::NewOnes && app.st.bytErr == 1;
    // The windows keep being painted and answering while the server is slow; the
    // wait dialog's cancel (or the program closing) gives the request up.
    return app.svc.http->get(url, timeout, [&app, endAtStart, errAtStart] {
        doEvents(app);
        return !((app.st.bytEnd == 1 && !endAtStart) || (app.st.bytErr == 1 && !errAtStart));
    });
}

QString pageText(const HttpResult& r)
{
    QString text = r.text;
    if (text.isEmpty())
        return fromCp932(r.body);
    // A text the transport could not decode ("???") stays as it is; any other page is
    // read in the Japanese code page.
    if (!text.contains(QLatin1String("???"))) {
        const QString sjis = fromCp932(r.body);
        if (!sjis.isEmpty())
            text = sjis;
    }
    return text;
}

void timeCheck(App& app, const QString& url)
{
    const HttpResult r = request(app, url, Stops::NewOnes);
    app.st.bytTimeOk = timeHeaderAgrees(r.dateHeader, app.svc.clock->now()) ? 1 : 0;
}


// The first line of a file, with any CR LF pair removed. False when it cannot be read.
bool firstLine(const QString& path, QString* line)
{
    QStringList lines;
    if (!readTextLines(path, &lines))
        return false;
    *line = lines.isEmpty() ? QString() : lines.first();
    line->remove(QLatin1String("\r\n"));
    return true;
}

} // namespace

QString fncHttpGet(App& app, const QString& strUrl) { return pageText(request(app, strUrl, Stops::Any)); }

QString fncStartUpGet(App& app) { return fncHttpGet(app, hosts::noticePageUrl()); }

bool timeHeaderAgrees(const QString& h, const QDateTime& pcNow)
{
    if (h.size() < 25)
        return false;
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString day = h.mid(5, 2), mon = h.mid(8, 3), year = h.mid(12, 4), time = h.mid(17, 8);
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (mon == QLatin1String(kMonths[i]))
            month = i + 1;
    if (month == 0)
        return false;
    bool okD = false, okY = false;
    const int d = day.toInt(&okD), y = year.toInt(&okY);
    const QDate date(y, month, okD ? d : 0);
    const QTime t = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    if (!okY || !date.isValid() || !t.isValid())
        return false;
    // Greenwich time to Japan time, the date moving on past midnight. pcNow is the
    // clock service's time, Japan's too, so the machine's own zone plays no part.
    const QDateTime server = inJapan(QDateTime(date, t, Qt::UTC));
    if (server.date() != pcNow.date())
        return false;
    const int pcMin = pcNow.time().hour() * 60 + pcNow.time().minute();
    const int srvMin = server.time().hour() * 60 + server.time().minute();
    return std::abs(pcMin - srvMin) <= 15;
}

void prcTimeCheck(App& app) { timeCheck(app, hosts::timeSourceUrl1()); }
void prcTimeCheck2(App& app) { timeCheck(app, hosts::timeSourceUrl2()); }

QString timeCheckFailedText()
{
    return QStringLiteral("PCの時間が15分以上ずれているまたはインターネットの未接続、タイムアウト、"
                          "セキュリティソフトによるブロックなどの可能性があります。");
}

bool clockConfirmed(App& app)
{
    prcTimeCheck(app);
    if (app.st.bytTimeOk == 0)
        prcTimeCheck2(app);
    return app.st.bytTimeOk != 0;
}

bool checkClockOrTell(App& app)
{
    if (clockConfirmed(app))
        return true;
    unloadWait(app);
    msgBox(app, timeCheckFailedText(), MsgIcon::Information);
    return false;
}

void prcTimeOutOpen(App& app)
{
    AppState& s = app.st;
    const QString path = s.strAppPath + QStringLiteral("TimeOut.txt");
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() == 0) {
        s.lngTimeOut = 20000;
        return;
    }
    QString text;
    if (firstLine(path, &text))
        text = vbTrim(text);
    else
        text.clear();
    if (text.size() >= 9) {
        s.lngTimeOut = 500000;
        prcTimeOutSave(app);
        return;
    }
    const double v = vbVal(text);
    if (v >= 1000 && v <= 500000) {
        s.lngTimeOut = vbCLng(v).value_or(20000);
        return;
    }
    s.lngTimeOut = 20000;
    prcTimeOutSave(app);
}

void prcTimeOutSave(App& app)
{
    doEvents(app);
    writeTextFile(app.st.strAppPath + QStringLiteral("TimeOut.txt"),
                  app.st.lngTimeOut == 500000 ? QStringLiteral("500000") : QStringLiteral("20000"));
}

void prcUserUrlOpen(App& app)
{
    AppState& s = app.st;
    const QString path = s.strAppPath + QStringLiteral("user1.txt");
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() == 0) {
        s.strUserUrl = QStringLiteral("http://");
        return;
    }
    QString line;
    if (!firstLine(path, &line)) {
        s.strUserUrl.clear();
        return;
    }
    s.strUserUrl = line.contains(QStringLiteral("(例：")) ? QStringLiteral("http://") : vbTrim(line);
}

} // namespace hk

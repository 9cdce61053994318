#include "core/http.h"

#include "core/hosts.h"
#include "platform/japantime.h"
#include "coretestutil.h"
#include "support/dates.h"
#include "support/fixtureserver.h"
#include "support/machinezone.h"

#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

using namespace hk;
using hk::test::CoreEnv;
using hk::test::FakeHttp;
using hk::test::FixtureServer;
using hk::test::japanAt;

namespace {

// Points every host at the server for the life of the object.
struct ServerEnv {
    QByteArray old = qgetenv("HOSHIKAZU_SERVER");
    explicit ServerEnv(const QString& base) { qputenv("HOSHIKAZU_SERVER", base.toUtf8()); }
    ~ServerEnv()
    {
        if (old.isEmpty())
            qunsetenv("HOSHIKAZU_SERVER");
        else
            qputenv("HOSHIKAZU_SERVER", old);
    }
};

} // namespace

TEST(ClockCheck, HeaderRules)
{
    struct Case { const char* header; QDateTime pc; bool ok; };
    const Case cases[] = {
        // 23:50 GMT the day before is 08:50 on the PC's date: 8 minutes apart.
        {"Wed, 09 Dec 2026 23:50:00 GMT", japanAt(2026, 12, 10, 8, 58), true},
        // Whole minutes: 09:00:59 against 09:16:00 is 16 minutes.
        {"Thu, 10 Dec 2026 00:16:00 GMT", japanAt(2026, 12, 10, 9, 0, 59), false},
        {"Thu, 10 Dec 2026 00:15:59 GMT", japanAt(2026, 12, 10, 9, 0, 0), true},
        {"Thu, 10 Dec 2026 00:00:00 GMT", japanAt(2026, 12, 10, 8, 45, 0), true},
        {"Thu, 10 Dec 2026 00:00:00 GMT", japanAt(2026, 12, 10, 8, 44, 59), false},
        // Across midnight: within 7 minutes but on another date.
        {"Thu, 10 Dec 2026 14:58:00 GMT", japanAt(2026, 12, 11, 0, 5), false},
        {"Thu, 10 dec 2026 06:47:53 GMT", japanAt(2026, 12, 10, 15, 47), false},
        {"Thu, 10 Dec 2026 06:47:53 GMT", japanAt(2026, 12, 10, 15, 47), true},
        {"Thu, 31 Feb 2026 06:47:53 GMT", japanAt(2026, 3, 3, 15, 47), false},
        {"Thu, 10 Dec 2026 6:47:53 GMT", japanAt(2026, 12, 10, 15, 47), false},
        {"", japanAt(2026, 12, 10, 15, 47), false},
        {"garbage", japanAt(2026, 12, 10, 15, 47), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeHeaderAgrees(QString::fromLatin1(c.header), c.pc), c.ok) << c.header;
}

TEST(ClockCheck, SummerTimeOfThePcZoneDoesNotMoveTheServerTime)
{
    // The nine hours are added on the calendar, not in the PC's zone: on the nights a
    // European clock changes, the server's time must come out the same.
    hk::test::ScopedMachineZone zone(hk::test::kBerlin);
    ASSERT_TRUE(hk::test::ScopedMachineZone::inEffect(hk::test::kBerlin));
    struct Case { const char* header; QDateTime pc; bool ok; };
    const Case cases[] = {
        // 02:30 does not exist in Berlin on 29 March 2026.
        {"Sun, 29 Mar 2026 02:30:00 GMT", japanAt(2026, 3, 29, 11, 30), true},
        // Nine hours from 00:30 on 25 October 2026 cross the hour Berlin repeats.
        {"Sun, 25 Oct 2026 00:30:00 GMT", japanAt(2026, 10, 25, 9, 30), true},
        {"Sun, 25 Oct 2026 00:30:00 GMT", japanAt(2026, 10, 25, 8, 30), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeHeaderAgrees(QString::fromLatin1(c.header), c.pc), c.ok) << c.header;
}

TEST(ClockCheck, FirstThenSecondSourceAgainstTheServer)
{
    FixtureServer srv;
    ASSERT_TRUE(srv.isRunning());
    ServerEnv envVar(srv.baseUrl());
    CoreEnv env;
    env.useRealHttp();
    env.app.st.lngTimeOut = 60000; // answered at once: only a guard against a hang
    const QDateTime jst = japanAt(2025, 10, 2, 20, 0);
    ASSERT_TRUE(srv.setNow(jst));

    env.fakes.clock.set(jst.addSecs(10 * 60));
    EXPECT_TRUE(checkClockOrTell(env.app));
    EXPECT_EQ(env.app.st.bytTimeOk, 1);
    EXPECT_EQ(env.fakes.msg.count(), 0);

    env.fakes.clock.set(jst.addSecs(20 * 60));
    ASSERT_TRUE(srv.clearRequests());
    EXPECT_FALSE(checkClockOrTell(env.app));
    EXPECT_EQ(env.app.st.bytTimeOk, 0);
    ASSERT_EQ(env.fakes.msg.count(), 1);
    EXPECT_EQ(env.fakes.msg.last().text, timeCheckFailedText());
    EXPECT_EQ(env.fakes.msg.last().icon, MsgIcon::Information);
    EXPECT_EQ(srv.requests(), (QStringList{"/Hoshikazu/time/", "/"}));

    // No Date header at all: no confirmation, and no box while the program ends.
    env.fakes.clock.set(jst);
    ASSERT_TRUE(srv.setFault("no-date"));
    env.app.st.bytEnd = 1;
    EXPECT_FALSE(checkClockOrTell(env.app));
    EXPECT_EQ(env.fakes.msg.count(), 1);
}

TEST(HttpGet, PagesErrorsAndUnreachableHosts)
{
    FixtureServer srv;
    ASSERT_TRUE(srv.isRunning());
    ServerEnv envVar(srv.baseUrl());
    CoreEnv env;
    env.useRealHttp();
    env.app.st.lngTimeOut = 60000; // answered at once: only a guard against a hang
    ASSERT_TRUE(srv.setNotice(QStringLiteral("テストのお知らせ")));
    const QString notice = fncStartUpGet(env.app);
    EXPECT_TRUE(notice.contains(QStringLiteral("Hoshikazuお知らせ：テストのお知らせ"))) << notice.toStdString();

    const QString page = fncHttpGet(env.app, hosts::historyPageUrls().at(1));
    EXPECT_TRUE(page.contains(QStringLiteral(",07,13,14,33,39,43,")));

    ASSERT_TRUE(srv.setFault("404"));
    EXPECT_TRUE(fncHttpGet(env.app, srv.url("/nothing")).contains(QStringLiteral("Not Found")));

    env.app.st.lngTimeOut = 1000;
    EXPECT_EQ(fncHttpGet(env.app, QStringLiteral("http://127.0.0.1:1/sogo.html")), QString());
}

TEST(HttpGet, WaitDialogStaysPaintedAndItsCancelEndsTheRequest)
{
    FixtureServer srv;
    ASSERT_TRUE(srv.isRunning());
    ServerEnv envVar(srv.baseUrl());
    CoreEnv env;
    env.useRealHttp();
    env.fakes.pump.processQtEvents = true;
    env.app.st.lngTimeOut = 30000;
    ASSERT_TRUE(srv.setFault("hang"));

    frmWait& wait = showWait(env.app);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    wait.installEventFilter(&counter);
    // Counted, not timed: a starved process pumps as often per wait as a quick one,
    // only later.
    const int kPumpsBeforeTheCancel = 10;
    int pumps = 0;
    int pumpsAfterTheCancel = 0;
    bool cancelled = false;
    env.fakes.pump.onPump = [&] {
        if (cancelled) {
            ++pumpsAfterTheCancel;
            return;
        }
        ++pumps;
        // The user presses キャンセル once the request has been waiting a while with
        // the dialog painted; a wait that pumps no messages or paints nothing never
        // comes to the cancel and ends by its time-out.
        if (pumps >= kPumpsBeforeTheCancel && counter.paints > 0) {
            cancelled = true;
            wait.Command1->click();
            return;
        }
        wait.update();
    };
    const QString page = fncHttpGet(env.app, hosts::historyPageUrls().at(0));
    wait.removeEventFilter(&counter);
    EXPECT_TRUE(cancelled) << "the wait pumped " << pumps << " times and painted the dialog " << counter.paints
                           << " times while the server did not answer";
    EXPECT_EQ(page, QString());
    EXPECT_EQ(env.app.st.bytErr, 1);
    // Left waiting, the request would pump on until its time-out: thousands of times.
    EXPECT_LE(pumpsAfterTheCancel, 2) << "the cancel ended the request, not the time-out";

    // A clock check started after that cancel is not given up for it.
    ASSERT_TRUE(srv.setFault("none"));
    ASSERT_TRUE(srv.setNow(QDateTime(QDate(2026, 12, 10), QTime(15, 47))));
    env.fakes.clock.set(QDateTime(QDate(2026, 12, 10), QTime(15, 50)));
    prcTimeCheck(env.app);
    srv.setNow(QDateTime());
    EXPECT_EQ(env.app.st.bytTimeOk, 1);
}

TEST(HttpGet, DecodingFallsBackToTheJapaneseCodePage)
{
    CoreEnv env;
    const QByteArray sjis = toCp932(QStringLiteral("星数ロト"));
    struct Case { QString text; QByteArray body; QString expected; };
    const Case cases[] = {
        {QString(), sjis, QStringLiteral("星数ロト")},                          // nothing decoded: Shift-JIS
        {QStringLiteral("mojibake"), sjis, QStringLiteral("星数ロト")},         // decoded text replaced
        {QStringLiteral("a???b"), sjis, QStringLiteral("a???b")},               // "???" stays
        {QStringLiteral("plain"), QByteArray(), QStringLiteral("plain")},       // empty reading keeps the text
    };
    for (const Case& c : cases) {
        HttpResult r;
        r.ok = true;
        r.status = 200;
        r.text = c.text;
        r.body = c.body;
        env.fakes.http.setPage(QStringLiteral("http://x/p"), r);
        EXPECT_EQ(fncHttpGet(env.app, QStringLiteral("http://x/p")), c.expected);
    }
    env.app.st.lngTimeOut = 30000;
    fncHttpGet(env.app, QStringLiteral("http://x/p"));
    EXPECT_EQ(env.fakes.http.requests().last().timeoutMs, 30000);
}

TEST(Hosts, OverrideReplacesEveryHost)
{
    {
        ServerEnv envVar(QStringLiteral("http://127.0.0.1:8080/"));
        EXPECT_EQ(hosts::noticePageUrl(), QStringLiteral("http://127.0.0.1:8080/Hoshikazu/start-up0002.html"));
        EXPECT_EQ(hosts::helpPageUrl(), QStringLiteral("http://127.0.0.1:8080/Hoshikazu/shiyouhou.html"));
        EXPECT_EQ(hosts::timeSourceUrl2(), QStringLiteral("http://127.0.0.1:8080/"));
        for (const QString& u : hosts::historyPageUrls())
            EXPECT_TRUE(u.startsWith(QStringLiteral("http://127.0.0.1:8080/")) && u.endsWith(QStringLiteral("sogo.html")));
        EXPECT_EQ(hosts::historyPageUrls().at(1), QStringLiteral("http://127.0.0.1:8080/loto6/sogo.html"));
    }
    qunsetenv("HOSHIKAZU_SERVER");
    const QStringList urls = hosts::historyPageUrls();
    ASSERT_EQ(urls.size(), 5);
    // Mirror 2 is both the third address and the second time source.
    EXPECT_EQ(QUrl(urls.at(2)).host(), QUrl(hosts::timeSourceUrl2()).host());
    EXPECT_EQ(QUrl(urls.at(1)).host(), QUrl(hosts::noticePageUrl()).host());
    QSet<QString> distinct;
    for (const QString& u : urls)
        distinct.insert(QUrl(u).host());
    EXPECT_EQ(distinct.size(), 5);
}

TEST(TimeOutFile, Values)
{
    struct Case { const char* what; bool create; QByteArray content; int expected; QByteArray after; };
    const Case cases[] = {
        {"spaces", true, "  30000  \r\nx", 30000, "  30000  \r\nx"},
        {"too short", true, "999", 20000, "20000"},
        {"too long", true, "600000", 20000, "20000"},
        {"nine digits", true, "123456789", 500000, "500000"},
        {"half", true, "1000.5", 1000, "1000.5"},
        {"letters", true, "abc", 20000, "20000"},
        {"upper bound", true, "500000", 500000, "500000"},
        {"empty", true, "", 20000, ""},
        {"missing", false, "", 20000, "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreEnv env;
        if (c.create) {
            ASSERT_TRUE(env.writeBytes("TimeOut.txt", c.content));
        }
        prcTimeOutOpen(env.app);
        EXPECT_EQ(env.app.st.lngTimeOut, c.expected);
        EXPECT_EQ(env.readBytes("TimeOut.txt"), c.after);
    }
}

TEST(UserUrlFile, Values)
{
    struct Case { const char* what; bool create; QByteArray content; QString expected; };
    const Case cases[] = {
        {"example line", true, toCp932(QStringLiteral("(例：http://example.jp/sogo.html)")), "http://"},
        {"example inside", true, toCp932(QStringLiteral("xx (例： yy")), "http://"},
        {"trimmed", true, "  http://a.example.jp/sogo.html  \r\nsecond", "http://a.example.jp/sogo.html"},
        {"empty file", true, "", "http://"},
        {"missing", false, "", "http://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreEnv env;
        if (c.create) {
            ASSERT_TRUE(env.writeBytes("user1.txt", c.content));
        }
        prcUserUrlOpen(env.app);
        EXPECT_EQ(env.app.st.strUserUrl, c.expected);
    }
}

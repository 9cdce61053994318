#include "platform/realservices.h"
#include "platform/textfile.h"
#include "support/fixtureserver.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace hk;
using hk::test::FixtureServer;

namespace {

// A port on 127.0.0.1 that nobody listens on.
int closedPort()
{
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    const int port = s.serverPort();
    s.close();
    return port;
}

// The time-out of a request the loopback server answers: it only guards against a
// hang, so a starved machine never turns a slow answer into a failure.
const int kAnswered = 60000;

} // namespace

class HttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new FixtureServer(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning());
        ASSERT_TRUE(server->setFault("none"));
    }
    static FixtureServer* server;
    CurlHttp http;
};
FixtureServer* HttpTest::server = nullptr;

TEST_F(HttpTest, ReturnsBodyTextAndDateHeader)
{
    ASSERT_TRUE(server->setNow(QDateTime(QDate(2026, 12, 10), QTime(15, 47))));
    const HttpResult r = http.get(server->url("/Hoshikazu/start-up0002.html"), kAnswered);
    server->setNow(QDateTime());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    // The page is sent in CP932: the text is its CP932 reading, the bytes as sent.
    EXPECT_TRUE(r.text.contains(u"Hoshikazuお知らせ："_qs)) << r.text.toStdString();
    EXPECT_EQ(r.text, fromCp932(r.body));
    EXPECT_EQ(r.dateHeader, QString("Thu, 10 Dec 2026 06:47:00 GMT"));
}

TEST_F(HttpTest, ErrorPageComesBackAsText)
{
    ASSERT_TRUE(server->setFault("404"));
    const HttpResult r = http.get(server->url("/any/page.html"), kAnswered);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_TRUE(r.text.contains("Not Found"));
    EXPECT_FALSE(r.dateHeader.isEmpty()); // an error response carries the header too
}

TEST_F(HttpTest, MissingDateHeaderGivesEmpty)
{
    ASSERT_TRUE(server->setFault("no-date"));
    const HttpResult r = http.get(server->url("/"), kAnswered);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.dateHeader.isEmpty());
}

// The server answers only half a minute later: a request that came back empty was
// ended by its time-out, not by the answer, however slowly the machine runs.
TEST_F(HttpTest, TimeOutIsHonouredOnAServerThatNeverAnswers)
{
    ASSERT_TRUE(server->setFault("late"));
    ASSERT_TRUE(server->setLateMs(30000));
    QElapsedTimer t;
    t.start();
    const HttpResult r = http.get(server->url("/"), 300);
    const qint64 ms = t.elapsed();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.text.isEmpty());
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_GE(ms, 250) << "given up before its time-out";
}

TEST_F(HttpTest, LateAnswerWithinTheTimeOutArrivesAndBeyondItDoesNot)
{
    ASSERT_TRUE(server->setFault("late"));
    ASSERT_TRUE(server->setLateMs(200));
    const HttpResult inTime = http.get(server->url("/"), kAnswered);
    EXPECT_TRUE(inTime.ok);
    EXPECT_FALSE(inTime.text.isEmpty());

    ASSERT_TRUE(server->setLateMs(30000));
    const HttpResult tooLate = http.get(server->url("/"), 300);
    EXPECT_FALSE(tooLate.ok);
    EXPECT_TRUE(tooLate.text.isEmpty());
}

TEST(Http, UnreachableHostGivesEmptyResult)
{
    CurlHttp http;
    const HttpResult r = http.get(QString("http://127.0.0.1:%1/sogo.html").arg(closedPort()), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.text.isEmpty());
    EXPECT_TRUE(r.dateHeader.isEmpty());
}

TEST(Http, OnlyWebAddressesAreFetched)
{
    CurlHttp http;
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "", "not a url", "http://"}) {
        const HttpResult r = http.get(url, 300);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_TRUE(r.body.isEmpty()) << url;
    }
}

TEST(HttpDecode, Utf8WhenValidElseCp932)
{
    EXPECT_EQ(decodeHttpBody(QByteArray()), QString());
    EXPECT_EQ(decodeHttpBody("plain ascii"), QString("plain ascii"));
    EXPECT_EQ(decodeHttpBody(u"出目データ"_qs.toUtf8()), u"出目データ"_qs);
    EXPECT_EQ(decodeHttpBody(toCp932(u"出目データ"_qs)), u"出目データ"_qs);
    EXPECT_EQ(decodeHttpBody("\xef\xbb\xbf" "abc"), QString("abc")); // a BOM is no text
}

// Bytes that read as text both ways ("ああ" in UTF-8 is also three CP932 characters):
// the charset the server names decides, so a Shift-JIS page is never taken for UTF-8.
TEST(HttpDecode, ShiftJisCharsetWinsOverAValidUtf8Reading)
{
    const QByteArray both = u"ああ"_qs.toUtf8();
    const QString sjis = fromCp932(both);
    ASSERT_NE(sjis, u"ああ"_qs);
    ASSERT_FALSE(sjis.contains(QChar(0xFFFD)));
    struct Case {
        const char* contentType;
        bool shiftJis;
    };
    const Case cases[] = {
        {"text/html; charset=Shift_JIS", true},
        {"text/html;charset=shift_jis", true},
        {"text/html; charset=\"Windows-31J\"", true},
        {"text/html; charset=x-sjis; foo=bar", true},
        {"text/html; charset=UTF-8", false},
        {"text/html", false},
        {"", false},
        {"text/html; charset=", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeHttpBody(both, c.contentType), c.shiftJis ? sjis : u"ああ"_qs) << c.contentType;
    // A Shift-JIS page that is not valid UTF-8 reads the same with or without the header.
    const QByteArray page = toCp932(u"Hoshikazuお知らせ：テスト"_qs);
    EXPECT_EQ(decodeHttpBody(page, "text/html"), u"Hoshikazuお知らせ：テスト"_qs);
    EXPECT_EQ(decodeHttpBody(page, "text/html; charset=Shift_JIS"), u"Hoshikazuお知らせ：テスト"_qs);
    EXPECT_EQ(decodeHttpBody(QByteArray(), "text/html; charset=Shift_JIS"), QString());
}

TEST_F(HttpTest, WaitingCallsBackAndGivesUpWhenAsked)
{
    ASSERT_TRUE(server->setFault("hang"));
    QElapsedTimer clock;
    clock.start();
    int calls = 0;
    // Ten calls take a fraction of a second even on a starved machine; the time-out
    // is far beyond any such wait, so only a request that went on to it comes near.
    const HttpResult r = http.get(server->url("/sogo.html"), 240000, [&] { return ++calls < 10; });
    const qint64 ms = clock.elapsed();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.abandoned);
    EXPECT_EQ(calls, 10) << "called while waiting, and no more once it said stop";
    EXPECT_LT(ms, 120000) << "given up long before the time-out";

    // Asked to stop before anything is sent: nothing is waited for.
    calls = 0;
    EXPECT_TRUE(http.get(server->url("/sogo.html"), 20000, [&] { ++calls; return false; }).abandoned);
    EXPECT_EQ(calls, 1);

    // A page that answers comes back whole, with the callback run meanwhile or not.
    ASSERT_TRUE(server->setFault("none"));
    const HttpResult page = http.get(server->url("/sogo.html"), kAnswered, [] { return true; });
    EXPECT_TRUE(page.ok);
    EXPECT_FALSE(page.abandoned);
    EXPECT_TRUE(page.text.contains(QStringLiteral(",07,13,14,33,39,43,")));
}

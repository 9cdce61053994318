// The loopback server must serve exactly the page format the program checks, and
// each of its faults must break one acceptance rule of the draw-history page and
// leave the others intact, or a test meant for one rule would pass for another.

#include "platform/japantime.h"
#include "platform/realservices.h"
#include "platform/textfile.h"
#include "support/fixtureserver.h"
#include "support/machinezone.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

using hk::test::FixtureServer;
using hk::test::RawResponse;

namespace {

// Looked up in the raw page, before any zeros are written in, so a fault that drops leading zeros
// must still leave the 07 of this line as it is. The cases below with missing zeros expect
// fixedLine to stay true for that reason.
const QString kFixedLine = QStringLiteral(",07,13,14,33,39,43,");

// The real draws, newest first, one per line. A file that does not open fails the test through
// EXPECT_TRUE but does not stop it, and an empty list comes back, so a caller that depends on the
// number of lines asserts the size first.
QStringList historyLines()
{
    QFile f(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the empty piece that a final line end would leave, which would
    // otherwise count as one draw too many.
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Decodes with the program's own CP932 routine, so the tests measure the same characters the
// program would see rather than raw bytes.
QString pageText(const RawResponse& r)
{
    return hk::fromCp932(r.body);
}

// A history line: a comma, six different numbers 01..43 in two digits, each followed by a comma.
bool validLine(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("^,(\\d\\d),(\\d\\d),(\\d\\d),(\\d\\d),(\\d\\d),(\\d\\d),$"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return false;
    // The pattern fixes only the shape. Range and repeats are checked here: ",00,13,14,33,39,43,"
    // and ",07,07,14,33,39,43," both match it and are refused in this loop.
    QList<int> seen;
    for (int i = 1; i <= 6; ++i) {
        const int n = m.captured(i).toInt();
        if (n < 1 || n > 43 || seen.contains(n))
            return false;
        seen << n;
    }
    return true;
}

// What the draw-history update measures on a page, rule by rule.
struct PageCheck {
    bool fixedLine = false;  // holds ",07,13,14,33,39,43,"
    int breaks = 0;          // "<BR>" / "<BR />" in any case, whole page
    bool paragraph = false;  // "<P>" and "</P>" present, "<P>" first
    bool ordered = true;     // no "</P>" before the first "<P>"
    int listChars = 0;       // characters between them
    bool linesValid = false; // every line valid after the leading zeros are written
    bool leadingZeros = true;// every number already written with two digits
    QStringList lines;       // the list's lines as the page gives them
};

// Measures every rule separately and judges none, so a test can see that one rule broke while the
// others held. When the paragraph is missing or reversed it returns early: listChars, linesValid,
// leadingZeros and lines then hold only their defaults and say nothing about the page.
PageCheck check(const QString& page)
{
    PageCheck c;
    c.fixedLine = page.contains(kFixedLine);
    QString text = page;
    // Brings the three-part form down to four characters first, so that the break count and the
    // list length come out the same whichever form the page uses. Only the copy changes; the page
    // itself keeps its form for the caller's own searches.
    text.replace(QRegularExpression(QStringLiteral("<BR />"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("<BR>"));
    c.breaks = int(text.count(QStringLiteral("<BR>"), Qt::CaseInsensitive));
    const qsizetype open = text.indexOf(QStringLiteral("<P>"));
    const qsizetype close = text.indexOf(QStringLiteral("</P>"));
    c.paragraph = open >= 0 && close >= 0;
    // A page without a paragraph counts as ordered, so a missing tag breaks the paragraph rule
    // alone and not this one as well.
    c.ordered = !c.paragraph || close > open;
    if (!c.paragraph || !c.ordered)
        return c;
    // The three characters of "<P>" are left out of both start and length. With open at 10 and
    // close at 30, the list is the 17 characters from 13 to 29.
    const QString list = text.mid(open + 3, close - open - 3);
    c.listChars = int(list.size());
    // Breaks in a row give no empty lines, so a list that ends in two breaks has fewer lines than
    // breaks. The lines rule and the break rule can therefore differ without either failing.
    c.lines = list.split(QRegularExpression(QStringLiteral("<BR>"), QRegularExpression::CaseInsensitiveOption),
                         Qt::SkipEmptyParts);
    // An empty list must not pass merely because the loop below finds nothing wrong in it.
    c.linesValid = !c.lines.isEmpty();
    // Takes each line by value: the zeros written in below must not reach c.lines, which callers
    // compare with the page's own text.
    for (QString line : c.lines) {
        if (QRegularExpression(QStringLiteral(",\\d,")).match(line).hasMatch())
            c.leadingZeros = false;
        // One pass for each digit, because neighbouring numbers share a comma. In
        // ",1,2,13,14,33,39," the pass for 1 gives ",01,2,13,14,33,39," and the pass for 2 then
        // still finds its leading comma.
        for (int n = 1; n <= 9; ++n)
            line.replace(QStringLiteral(",%1,").arg(n), QStringLiteral(",0%1,").arg(n));
        if (!validLine(line))
            c.linesValid = false;
    }
    return c;
}

// Day, month, year and time read at the fixed positions the clock check uses.
QDateTime parseDateUtc(const QByteArray& header)
{
    // Skips the five characters of "Thu, " and takes the next twenty, "10 Dec 2026 06:47:53",
    // leaving " GMT" behind.
    QDateTime t = QDateTime::fromString(QString::fromLatin1(header.mid(5, 20)),
                                        QStringLiteral("dd MMM yyyy HH:mm:ss"));
    // Relabels the parsed fields as UTC without moving them. Converting instead would shift the
    // time by the machine's own offset from GMT.
    t.setTimeZone(QTimeZone::utc());
    return t;
}

} // namespace

TEST(FixtureServer, HistoryPageHoldsTheRealHistoryInTheProgramsFormat)
{
    FixtureServer srv({QStringLiteral("--draws"), QStringLiteral("2037")});
    ASSERT_TRUE(srv.isRunning());
    const QStringList history = historyLines();
    ASSERT_EQ(history.size(), 2037);

    for (const QString& path : {QStringLiteral("/sogo.html"), QStringLiteral("/loto6/sogo.html"),
                               QStringLiteral("/any/other/sogo.html")}) {
        SCOPED_TRACE(path.toStdString());
        const RawResponse r = FixtureServer::fetch(srv.url(path));
        ASSERT_EQ(r.status, 200);
        EXPECT_TRUE(r.header("Content-Type").contains("Shift_JIS"));
        const PageCheck c = check(pageText(r));
        EXPECT_TRUE(c.fixedLine);
        // One break for each draw, counted over the whole page, so a stray break in the page's
        // heading or footer would fail here too.
        EXPECT_EQ(c.breaks, 2037);
        EXPECT_TRUE(c.paragraph);
        EXPECT_GE(c.listChars, 1700);
        EXPECT_TRUE(c.linesValid);
        EXPECT_EQ(c.lines, history);
    }
}

TEST(FixtureServer, DrawsAfterTheRealOnesAreSyntheticStableAndMarked)
{
    FixtureServer srv({QStringLiteral("--draws"), QStringLiteral("2040")});
    ASSERT_TRUE(srv.isRunning());
    const QString page = pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html"))));
    EXPECT_TRUE(page.contains(QStringLiteral("synthetic")));
    const PageCheck c = check(page);
    // Stops the test on a short list, because the loop below indexes the first three lines
    // directly.
    ASSERT_EQ(c.lines.size(), 2040);
    EXPECT_EQ(c.breaks, 2040);
    EXPECT_TRUE(c.linesValid);
    // The three synthetic draws, 2040 less 2037, stand on top; what follows them must be the real
    // history unchanged.
    EXPECT_EQ(c.lines.mid(3), historyLines());
    // Ascending numbers, as the history holds them.
    for (int i = 0; i < 3; ++i) {
        // The commas at both ends leave empty parts, which are skipped, so n holds exactly the six
        // numbers at indexes 0 to 5.
        const QStringList n = c.lines[i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int k = 1; k < 6; ++k)
            EXPECT_LT(n[k - 1].toInt(), n[k].toInt()) << c.lines[i].toStdString();
    }

    // Publishing one more draw puts it on top and keeps the earlier synthetic ones.
    ASSERT_TRUE(srv.setDraws(2041));
    const PageCheck more = check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html")))));
    ASSERT_EQ(more.lines.size(), 2041);
    // A synthetic draw must not depend on how many are published: all 2040 earlier lines come back
    // the same, one place lower.
    EXPECT_EQ(more.lines.mid(1), c.lines);

    // Fewer draws than the real history: the oldest ones, newest first.
    ASSERT_TRUE(srv.setDraws(1200));
    const PageCheck fewer = check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html")))));
    // Skips the 837 newest lines, 2037 less 1200, and keeps the 1200 below them.
    EXPECT_EQ(fewer.lines, historyLines().mid(2037 - 1200));
}

TEST(FixtureServer, EachPageFaultBreaksExactlyItsOwnRule)
{
    const int published = 2050;
    FixtureServer srv({QStringLiteral("--draws"), QString::number(published)});
    ASSERT_TRUE(srv.isRunning());

    // The single rule a fault is meant to break. None marks a variant of the page that must still
    // satisfy all of them.
    enum Rule { None, FixedLine, TooFewBreaks, TooManyBreaks, NoParagraph, Reversed, Short, BadLine };
    struct Case {
        const char* fault;
        Rule broken;
        bool zerosMissing;
        const char* brForm;
        int listChars;      // exact length of the list, -1: the whole history's
        bool trailingBreak; // the list ends with two line breaks
    };
    // The first seven are variants the rules accept, the last seven break one rule each. In
    // list-1700 and short the page still holds 2050 breaks, which alone take 8200 characters, so
    // most of them must lie outside the paragraph. A full line with its break is 23 characters,
    // and neither 1700 nor 1699 is a multiple of 23 (73 lines make 1679), which fits with zeros
    // missing there.
    const Case cases[] = {
        {"none", None, false, "<BR>", -1, false},
        {"br-slash", None, false, "<BR />", -1, false},
        {"br-slash-lower", None, false, "<br />", -1, false},
        {"br-lower", None, false, "<br>", -1, false},
        {"no-leading-zero", None, true, "<BR>", -1, false},
        {"trailing-br", None, false, "<BR>", -1, true},
        {"list-1700", None, true, "<BR>", 1700, false},
        {"no-fixed-line", FixedLine, false, "<BR>", -1, false},
        {"few-lines", TooFewBreaks, false, "<BR>", -1, false},
        {"many-lines", TooManyBreaks, false, "<BR>", -1, false},
        {"no-p", NoParagraph, false, "<BR>", -1, false},
        {"p-reversed", Reversed, false, "<BR>", -1, false},
        {"short", Short, true, "<BR>", 1699, false},
        {"damaged-line", BadLine, false, "<BR>", -1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fault);
        ASSERT_TRUE(srv.setFault(QString::fromLatin1(k.fault)));
        const RawResponse r = FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html")));
        ASSERT_EQ(r.status, 200);
        const QString page = pageText(r);
        const PageCheck c = check(page);
        EXPECT_EQ(c.fixedLine, k.broken != FixedLine);
        // Off by a single break, so the test shows that the count is held exactly and not roughly.
        const int expectedBreaks = k.broken == TooFewBreaks    ? published - 1
                                   : k.broken == TooManyBreaks ? published + 1
                                                               : published;
        EXPECT_EQ(c.breaks, expectedBreaks);
        EXPECT_EQ(c.paragraph, k.broken != NoParagraph);
        EXPECT_EQ(c.ordered, k.broken != Reversed);
        // Without a usable paragraph the remaining fields are defaults, and comparing them would
        // report rules as broken that were never measured.
        if (k.broken == NoParagraph || k.broken == Reversed)
            continue;
        EXPECT_EQ(c.listChars >= 1700, k.broken != Short) << c.listChars;
        if (k.listChars >= 0) {
            EXPECT_EQ(c.listChars, k.listChars);
        }
        // Judged after the zeros are written in, so missing zeros alone leave the lines valid; the
        // next check is what shows that they were missing.
        EXPECT_EQ(c.linesValid, k.broken != BadLine);
        EXPECT_EQ(!c.leadingZeros, k.zerosMissing);
        EXPECT_TRUE(page.contains(QString::fromLatin1(k.brForm)));
        const QString br = QString::fromLatin1(k.brForm);
        // Searched in the raw page with the case's own form of the break, since check() changes
        // only its copy.
        EXPECT_EQ(page.contains(br + br + QStringLiteral("</P>")), k.trailingBreak);
        if (k.trailingBreak) {
            // 2049 draws with a break each, plus the extra one at the end, make the 2050 breaks
            // expected above.
            EXPECT_EQ(c.lines.size(), published - 1) << "one draw fewer keeps the line-break count";
        }
    }
    // The damaged line is one line, in the shape ",07,13,14,33,39,4X,".
    ASSERT_TRUE(srv.setFault(QStringLiteral("damaged-line")));
    const PageCheck damaged = check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html")))));
    int bad = 0;
    for (const QString& line : damaged.lines)
        bad += validLine(line) ? 0 : 1;
    // Counted on the lines as served, without writing zeros in, so this also shows that the other
    // lines keep their two digits.
    EXPECT_EQ(bad, 1);
    EXPECT_TRUE(damaged.lines.first().endsWith(QStringLiteral("X,")));
}

TEST(FixtureServer, FaultLimitedToOnePathLeavesTheOtherAddressesWhole)
{
    FixtureServer srv({QStringLiteral("--draws"), QStringLiteral("2037")});
    ASSERT_TRUE(srv.isRunning());
    ASSERT_TRUE(srv.setFault(QStringLiteral("few-lines"), QStringLiteral("/sogo.html")));
    // Empties the log after the set-up, so that the comparison below sees the two page fetches
    // alone, in the order they were made.
    ASSERT_TRUE(srv.clearRequests());
    EXPECT_EQ(check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html"))))).breaks, 2036);
    EXPECT_EQ(check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/loto6/sogo.html"))))).breaks, 2037);
    EXPECT_EQ(srv.requests(), QStringList({QStringLiteral("/sogo.html"), QStringLiteral("/loto6/sogo.html")}));
    // Given without a path, none also lifts a fault that was set for one path.
    ASSERT_TRUE(srv.setFault(QStringLiteral("none")));
    EXPECT_EQ(check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html"))))).breaks, 2037);
}

TEST(FixtureServer, DateHeaderIsCurrentGmtUnlessAFaultSaysOtherwise)
{
    FixtureServer srv;
    ASSERT_TRUE(srv.isRunning());
    const QString timeSource = srv.url(QStringLiteral("/time/source.html"));

    RawResponse r = FixtureServer::fetch(timeSource);
    ASSERT_EQ(r.status, 200);
    const QByteArray date = r.header("Date");
    // RFC 1123: "Thu, 10 Dec 2026 06:47:53 GMT".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d GMT$"))
                    .match(QString::fromLatin1(date)).hasMatch()) << date.toStdString();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Only meaningful together with the shape check above: secsTo gives 0 when either time is
    // invalid, so an unreadable header would pass this line by itself.
    EXPECT_LE(qAbs(parseDateUtc(date).secsTo(now)), 120) << date.toStdString();

    ASSERT_TRUE(srv.setFault(QStringLiteral("bad-date")));
    r = FixtureServer::fetch(timeSource);
    const qint64 off = QDateTime::currentDateTimeUtc().secsTo(parseDateUtc(r.header("Date")));
    // Positive means the header runs ahead of the real clock: 1800 seconds, with 120 either way
    // for a slow machine.
    EXPECT_NEAR(double(off), 30 * 60, 120) << r.header("Date").toStdString();

    ASSERT_TRUE(srv.setFault(QStringLiteral("no-date")));
    r = FixtureServer::fetch(timeSource);
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.hasHeader("Date"));

    // A frozen clock shows in the header as GMT, nine hours behind Japan time,
    // and the draw calendar counts from it.
    ASSERT_TRUE(srv.setFault(QStringLiteral("none")));
    ASSERT_TRUE(srv.setNow(QDateTime(QDate(2025, 9, 26), QTime(13, 6))));
    r = FixtureServer::fetch(timeSource);
    EXPECT_EQ(r.header("Date"), QByteArray("Fri, 26 Sep 2025 04:06:00 GMT"));
    // No draw count was given to this server, so the number follows the frozen clock. The newest
    // draw appears between 13:05 and 13:06, and the two checks hold that minute from both sides.
    EXPECT_EQ(check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html"))))).breaks, 2037);
    ASSERT_TRUE(srv.setNow(QDateTime(QDate(2025, 9, 26), QTime(13, 5))));
    EXPECT_EQ(check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html"))))).breaks, 2036);
    ASSERT_TRUE(srv.setNow(QDateTime(QDate(2024, 12, 31), QTime(23, 0))));
    EXPECT_EQ(check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html"))))).breaks, 1960);
}

// The server's calendar keeps Japan time, as the program does, whatever zone the
// machine that runs it is set to.
TEST(FixtureServer, KeepsJapanTimeWhateverTheMachinesZone)
{
    for (const hk::test::MachineZone& z : hk::test::kMachineZones) {
        SCOPED_TRACE(z.name);
        // Must stand before the server, which takes its zone when it starts. Being declared first
        // it is also destroyed last, after the server has gone.
        hk::test::ScopedMachineZone zone(z); // the server inherits it
        FixtureServer srv;
        ASSERT_TRUE(srv.isRunning());
        // Asked for its reply rather than its effect: the summary it returns carries the server's
        // own idea of the present time.
        const RawResponse r = FixtureServer::fetch(srv.url(QStringLiteral("/__control?draws=auto")));
        ASSERT_EQ(r.status, 200);
        const QString summary = QString::fromUtf8(r.body);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("now=(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d)")).match(summary);
        ASSERT_TRUE(m.hasMatch()) << summary.toStdString();
        const QDateTime server = hk::japanTime(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                                               QTime(m.captured(4).toInt(), m.captured(5).toInt()));
        // The summary is read only to the minute, which alone can put it 59 seconds behind. The
        // allowance covers that, yet a clock kept in UTC would be 32400 seconds off and fail.
        EXPECT_LE(qAbs(server.secsTo(hk::japanNow())), 120) << summary.toStdString();
    }
}

TEST(FixtureServer, NotFoundFaultAnswersEveryPageWithAnHtmlBody)
{
    FixtureServer srv({QStringLiteral("--fault"), QStringLiteral("404")});
    ASSERT_TRUE(srv.isRunning());
    for (const QString& path : {QStringLiteral("/sogo.html"), QStringLiteral("/Hoshikazu/start-up0002.html"),
                               QStringLiteral("/Hoshikazu/shiyouhou.html"), QStringLiteral("/")}) {
        SCOPED_TRACE(path.toStdString());
        const RawResponse r = FixtureServer::fetch(srv.url(path));
        EXPECT_EQ(r.status, 404);
        // The error comes with a real HTML body, so a client must look at the status to tell it
        // from a page.
        EXPECT_TRUE(r.body.contains("<HTML>"));
        EXPECT_TRUE(r.hasHeader("Date"));
    }
}

TEST(FixtureServer, HangAndLateHoldTheAnswerBack)
{
    FixtureServer srv({QStringLiteral("--fault"), QStringLiteral("hang")});
    ASSERT_TRUE(srv.isRunning());
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html")), 300).ok);
    // Shows that the fetch really waited. A refused connection would also give ok as false, but at
    // once; the 50 ms below the time-out allow for timer rounding.
    EXPECT_GE(t.elapsed(), 250);

    // An answer held far beyond the time-out never arrives in it, however starved
    // the machine; one held a moment arrives after that moment.
    ASSERT_TRUE(srv.setFault(QStringLiteral("late")));
    ASSERT_TRUE(srv.setLateMs(30000));
    EXPECT_FALSE(FixtureServer::fetch(srv.url(QStringLiteral("/")), 150).ok);
    ASSERT_TRUE(srv.setLateMs(400));
    // Restarted after the control call, so that only the held answer is measured.
    t.restart();
    const RawResponse r = FixtureServer::fetch(srv.url(QStringLiteral("/")));
    EXPECT_EQ(r.status, 200);
    EXPECT_GE(t.elapsed(), 350);
}

TEST(FixtureServer, NoticePageReadsAsShiftJisThroughTheProgramsTransport)
{
    FixtureServer srv;
    ASSERT_TRUE(srv.isRunning());
    const QString marker = QStringLiteral("Hoshikazuお知らせ：");
    const QString notice = srv.url(QStringLiteral("/Hoshikazu/start-up0002.html"));

    // Fetches through the program's own transport instead of the fixture's raw fetch, because the
    // decoding into text is what is under test.
    hk::CurlHttp http;
    hk::HttpResult r = http.get(notice, 5000);
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.text.contains(marker));
    EXPECT_EQ(r.text, hk::fromCp932(r.body));

    ASSERT_TRUE(srv.setNotice(QStringLiteral("一行目\n二行目")));
    r = http.get(notice, 5000);
    const qsizetype at = r.text.indexOf(marker);
    // The text below is cut relative to this position, so a missing marker, which gives -1, has to
    // stop the test here.
    ASSERT_GE(at, 0);
    // The notice ends at the first blank line: two breaks in a row, then other text.
    const QString after = r.text.mid(at + marker.size());
    EXPECT_TRUE(after.startsWith(QStringLiteral("一行目<BR>二行目<BR><BR>"))) << after.toStdString();
    // More than ten characters must follow the blank line, so that the notice is ended by the two
    // breaks and not by the end of the page.
    EXPECT_GT(after.size(), QStringLiteral("一行目<BR>二行目<BR><BR>").size() + 10);

    ASSERT_TRUE(srv.setFault(QStringLiteral("no-notice")));
    r = http.get(notice, 5000);
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.text.contains(marker));
}

TEST(FixtureServer, HelpPageAndUnknownPathsAnswer)
{
    FixtureServer srv;
    ASSERT_TRUE(srv.isRunning());
    const RawResponse help = FixtureServer::fetch(srv.url(QStringLiteral("/Hoshikazu/shiyouhou.html")));
    EXPECT_EQ(help.status, 200);
    EXPECT_TRUE(pageText(help).contains(QStringLiteral("使用法")));
    const RawResponse root = FixtureServer::fetch(srv.url(QStringLiteral("/")));
    EXPECT_EQ(root.status, 200);
    EXPECT_FALSE(root.body.isEmpty());
}

TEST(FixtureServer, ControlRefusesAnUnknownFault)
{
    FixtureServer srv;
    ASSERT_TRUE(srv.isRunning());
    // Sent as a plain request so that the status of the refusal itself can be read.
    const RawResponse r = FixtureServer::fetch(srv.url(QStringLiteral("/__control?fault=melt")));
    EXPECT_EQ(r.status, 400);
    // A refused fault must leave the server as it was, still serving the page with its fixed line.
    EXPECT_EQ(check(pageText(FixtureServer::fetch(srv.url(QStringLiteral("/sogo.html"))))).fixedLine, true);
}

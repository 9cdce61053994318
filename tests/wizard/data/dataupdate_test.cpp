// The draw-history fetch against the loopback server: which addresses are tried,
// which pages are taken, what lands in the history file, and the results 0/1/2.
#include "wizard/data/dataupdate.h"

#include "dataenv.h"
#include "qtprint.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

const QString kOld = QStringLiteral(",01,02,03,04,05,06,\r\n,07,13,14,33,39,43,\r\n");

struct FetchEnv : DataEnv {
    FetchEnv()
    {
        app.st.intKaisu = int16_t(published());
        writeHistory(kOld);
        dataServer().clearRequests();
    }
    uint8_t fetch()
    {
        prcDataUpdate(app);
        return app.st.bytErr;
    }
    QStringList requests() const { return dataServer().requests(); }
};

const QStringList kAllFive = {"/sogo.html", "/loto6/sogo.html", "/sogo.html", "/sogo.html", "/sogo.html"};

} // namespace

TEST(DataUpdate, ExactPageAtTheFirstAddressIsStored)
{
    FetchEnv env;
    ASSERT_EQ(env.fetch(), 0);
    EXPECT_EQ(env.requests(), QStringList{"/sogo.html"});
    const QString want = historyText(env.published());
    EXPECT_EQ(env.readHistory(), want);
    EXPECT_EQ(env.app.st.strDemeData, want);
    EXPECT_TRUE(env.texts().isEmpty());  // the first fetch of a run says nothing
}

TEST(DataUpdate, PageFaultsDecideTheResult)
{
    struct Case {
        const char* fault;
        uint8_t result;
        bool stored;  // the history file holds the published draws afterwards
    };
    const Case cases[] = {
        {"br-slash", 0, true},        {"br-slash-lower", 0, true}, {"no-leading-zero", 0, true},
        {"few-lines", 2, false},      {"no-fixed-line", 2, false}, {"short", 2, false},
        {"no-p", 2, false},           {"404", 2, false},           {"damaged-line", 2, false},
        {"p-reversed", 1, false},
        // The page's line breaks match the published count, but its list holds
        // only part of the draws: never taken for the history.
        {"list-1700", 2, false},      {"trailing-br", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        FetchEnv env;
        ASSERT_TRUE(dataServer().setFault(QString::fromLatin1(c.fault)));
        EXPECT_EQ(env.fetch(), c.result);
        if (c.stored) {
            EXPECT_EQ(env.readHistory(), historyText(env.published()));
        } else {
            EXPECT_EQ(env.readHistory(), kOld);  // a page that did not fit never touches the file
            EXPECT_EQ(env.app.st.strDemeData, QString());
        }
    }
}

TEST(DataUpdate, UnfitPagesMoveOnThroughTheFiveAddressesInOrder)
{
    FetchEnv env;
    dataServer().setFault(QStringLiteral("few-lines"));
    EXPECT_EQ(env.fetch(), 2);
    EXPECT_EQ(env.requests(), kAllFive);

    // Only the first mirror's page is short: the maker's page completes the fetch.
    FetchEnv second;
    dataServer().setFault(QStringLiteral("few-lines"), QStringLiteral("/sogo.html"));
    EXPECT_EQ(second.fetch(), 0);
    EXPECT_EQ(second.requests(), (QStringList{"/sogo.html", "/loto6/sogo.html"}));
    EXPECT_EQ(second.readHistory(), historyText(second.published()));
}

TEST(DataUpdate, DamagedLineNeverReplacesAGoodHistory)
{
    FetchEnv env;
    dataServer().setFault(QStringLiteral("damaged-line"));
    EXPECT_EQ(env.fetch(), 2);
    EXPECT_EQ(env.requests(), kAllFive);
    EXPECT_EQ(env.readHistory(), kOld);

    // A damaged page at the first mirror is passed over for the next address.
    FetchEnv second;
    dataServer().setFault(QStringLiteral("damaged-line"), QStringLiteral("/sogo.html"));
    EXPECT_EQ(second.fetch(), 0);
    EXPECT_EQ(second.requests(), (QStringList{"/sogo.html", "/loto6/sogo.html"}));
    EXPECT_EQ(second.readHistory(), historyText(second.published()));
}

TEST(DataUpdate, PageWithOneBreakTooManyIsKeptButDoesNotComplete)
{
    FetchEnv env;
    dataServer().setFault(QStringLiteral("many-lines"));
    EXPECT_EQ(env.fetch(), 2);
    EXPECT_EQ(env.requests(), kAllFive);
    const QStringList lines = env.readHistory().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), env.published() + 1);
    EXPECT_EQ(env.app.st.strDemeData, env.readHistory());
}

TEST(DataUpdate, UsableUserAddressIsTheOnlyOneTried)
{
    FetchEnv env;
    env.app.st.strUserUrl = dataServer().url(QStringLiteral("/mine/sogo.html"));
    EXPECT_EQ(env.fetch(), 0);
    EXPECT_EQ(env.requests(), QStringList{"/mine/sogo.html"});

    FetchEnv failing;
    failing.app.st.strUserUrl = dataServer().url(QStringLiteral("/mine/sogo.html"));
    dataServer().setFault(QStringLiteral("few-lines"));
    EXPECT_EQ(failing.fetch(), 2);
    EXPECT_EQ(failing.requests(), QStringList{"/mine/sogo.html"});
}

TEST(DataUpdate, UserAddressRules)
{
    EXPECT_FALSE(userUrlUsable(QStringLiteral("http://")));
    EXPECT_FALSE(userUrlUsable(QStringLiteral("")));
    EXPECT_FALSE(userUrlUsable(QStringLiteral("http://a.b/")));      // 11 characters
    EXPECT_TRUE(userUrlUsable(QStringLiteral("http://a.bc/")));      // 12
    EXPECT_FALSE(userUrlUsable(QStringLiteral("http://localhost/x")));  // no "."
    EXPECT_EQ(historyPageAttempts(QStringLiteral("http://")).size(), 5);
}

TEST(DataUpdate, SecondFetchOfARunSaysSo)
{
    FetchEnv env;
    env.app.st.bytDataUpdated = 1;
    ASSERT_EQ(env.fetch(), 0);
    ASSERT_EQ(env.fx.msg.count(), 1);
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("データを更新しました。"));
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Information);
}

TEST(DataUpdate, FileThatCannotBeWrittenKeepsTheOldHistory)
{
    FetchEnv env;
    QFile::remove(env.historyPath());
    ASSERT_TRUE(QDir().mkpath(env.historyPath()));  // a folder where the file should be
    env.app.st.strDemeData = kOld;
    EXPECT_EQ(env.fetch(), 1);
    EXPECT_EQ(env.app.st.strDemeData, kOld);
    ASSERT_EQ(env.fx.msg.count(), 1);
    EXPECT_EQ(env.fx.msg.last().text, QStringLiteral("更新するデータを保存出来ませんでした。"));
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Exclamation);
}

TEST(DataUpdate, CancelWhileCountingTriesTheRestAndEndsNotAvailable)
{
    FetchEnv env;
    int pumps = 0;
    env.fx.pump.onPump = [&] {
        if (++pumps == 10)
            env.app.st.bytErr = 1;  // the wait dialog's cancel
    };
    EXPECT_EQ(env.fetch(), 2);
    // The other addresses were tried, but their requests were given up at once
    // while the cancel stood: only the first page reached the server.
    EXPECT_EQ(env.requests(), QStringList{"/sogo.html"});
    EXPECT_EQ(env.readHistory(), kOld);
    EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frmWait")));
}

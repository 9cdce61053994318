// The next screen opened by the data-count screen's 次へ(&T) (the sum screen, or
// with 総数に拘らない(&Q) ticked the count screen) over a history whose newest draws
// the draw calendar dates past the lunar table's last day (a history file far
// longer than the draws held so far: a damaged file, or a page that repeats its
// draws). The past-draw table's rokuyō and moon-age columns cannot be filled for
// such a draw: the user is told so, stays on the data-count screen and can go on
// from it, and the history file is left as it was.

#include "app/programrun.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "support/pointer.h"
#include "wizard/count/frmkosu.h"
#include "wizard/data/frmdata.h"
#include "wizard/sum/frmsosu.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// The real history of 2,037 draws with older draws of its own put in front of it
// as newer ones, `lines` lines in all, newest first, each ended by CR LF.
QByteArray longHistory(int lines)
{
    const QList<QByteArray> real = fileBytes(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt")).split('\n');
    QList<QByteArray> draws;
    for (const QByteArray& l : real)
        if (!l.trimmed().isEmpty())
            draws.append(l.trimmed());
    if (draws.size() != 2037)
        return {};
    QByteArray out;
    for (int i = 0; i < lines; ++i)
        out += draws.at((i < lines - 2037 ? i : i - (lines - 2037)) % 2037) + "\r\n";
    return out;
}

struct Row {
    const char* what;
    bool sumIgnored;  // 総数に拘らない(&Q): 次へ(&T) opens the count screen
    int lines;        // the history's draws: the newest draw's number
    QString lunarBox; // the box that tells why the sum screen does not open ("" for none)
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.what; }

class SumOpeningPastTheLunarTable : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { ASSERT_TRUE(sharedServer().isRunning()); }
    QTemporaryDir folder;
};

TEST_P(SumOpeningPastTheLunarTable, TellsTheUserAndKeepsHimOnTheDataScreen)
{
    const Row& row = GetParam();
    copyTree(QStringLiteral(HK_ASSETS_DIR), folder.path());
    const QByteArray history = longHistory(row.lines);
    ASSERT_FALSE(history.isEmpty());
    const QString historyPath = folder.path() + QStringLiteral("/出目データ.txt");
    {
        QFile f(historyPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(history), history.size());
    }

    ProgramRun run(folder.path());
    // The history holds more draws than the server has published: it is read as
    // it stands, and its line count names the newest draw.
    ASSERT_NO_FATAL_FAILURE(run.toDataScreen(row.sumIgnored, false));
    ASSERT_EQ(run.data().lblNewKaisu->caption(), QStringLiteral("第%1回").arg(row.lines));
    run.fx.msg.clear();

    run.dataNext();
    QStringList lunarBoxes;
    for (const MsgRecord& m : run.fx.msg.boxes())
        if (m.text.startsWith(QStringLiteral("第")) && m.text.contains(QStringLiteral("旧暦")))
            lunarBoxes.append(m.text);
    if (row.lunarBox.isEmpty()) {
        // The table's newest row has its rokuyō and moon age (lunar 2049/12/6).
        // The opening then stops at the next-draw row, which the clock dates 24
        // years before the newest draw; that has a box of its own.
        EXPECT_TRUE(lunarBoxes.isEmpty()) << lunarBoxes.join(QLatin1Char('\n')).toStdString();
        if (row.sumIgnored)
            return;
        frmSosu* s = run.sum();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->List5->list(0), QStringLiteral("大安"));
        EXPECT_EQ(s->List9->list(0), QStringLiteral("5"));
        return;
    }
    ASSERT_EQ(run.fx.msg.texts(), QStringList{row.lunarBox}) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.fx.msg.last().icon, MsgIcon::Exclamation);

    // Back on the data-count screen, which takes the keyboard and whose 次へ(&T)
    // tells the same again; the sum screen never stood, the wait dialog is gone.
    frmData& d = run.data();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isEnabled());
    EXPECT_FALSE(run.sum() && run.sum()->isVisible());
    EXPECT_FALSE(run.kosu() && run.kosu()->isVisible());
    EXPECT_EQ(run.app.st.bytBusy, 0);
    EXPECT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmWait")));
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), d.windowHandle()) << "the keyboard is on the data-count screen";
    run.fx.msg.clear();
    run.dataNext();
    EXPECT_EQ(run.fx.msg.texts(), QStringList{row.lunarBox}) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(d.isVisible());

    // The history stays as it was read.
    EXPECT_EQ(fileBytes(historyPath), history);
    ASSERT_NO_FATAL_FAILURE(run.end());
    EXPECT_EQ(fileBytes(historyPath), history);
}

// Draw 4541 is on Thursday 2049-12-30, the last draw day the lunar table answers
// for; draw 4542 on Thursday 2050-01-06 (the year-end break takes the Monday).
INSTANTIATE_TEST_SUITE_P(
    , SumOpeningPastTheLunarTable,
    ::testing::Values(
        Row{"NewestDrawOnTheTablesLastDrawDay", false, 4541, QString()},
        Row{"NewestDrawTheFirstPastTheTable", false, 4542,
            QStringLiteral("第4542回の日付(2050/01/06)が旧暦の計算範囲(2000/02/05～2049/12/31)を超えているため"
                           "「総数決定画面」を表示出来ません。")},
        Row{"NewestDrawYearsPastTheTable", false, 5000,
            QStringLiteral("第5000回の日付(2054/06/11)が旧暦の計算範囲(2000/02/05～2049/12/31)を超えているため"
                           "「総数決定画面」を表示出来ません。")},
        Row{"SumIgnoredNewestDrawOnTheTablesLastDrawDay", true, 4541, QString()},
        Row{"SumIgnoredNewestDrawTheFirstPastTheTable", true, 4542,
            QStringLiteral("第4542回の日付(2050/01/06)が旧暦の計算範囲(2000/02/05～2049/12/31)を超えているため"
                           "「個数決定画面」を表示出来ません。")}),
    [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.what); });

} // namespace

// The count screen's past-draw panel in its window, on the real history: the
// opening's table, statistics and number box, rows in step, hover and selection,
// the statistics marks and the CSV export.
#include "panelwindow.h"
#include "wizard/count/kosupanel_pool.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

using namespace hk;
using namespace hk::test;

namespace {

constexpr Color kMark = 0xC0E0FF;

int statIndexOf(frmKosu* k, const QString& header)
{
    for (int i = 0; i < 43; ++i)
        if (k->lblH[i]->caption() == header)
            return i;
    return -1;
}

} // namespace

TEST_F(PanelWindowTest, OpeningShowsTheTableStatisticsAndNumberBox)
{
    open();
    ASSERT_EQ(rows(), 2037);
    for (ListBox* l : {k->List1, k->List2, k->List3, k->List5, k->List6, k->List7, k->List9, k->List10, k->List11,
                       k->List12})
        EXPECT_EQ(l->listCount(), 2037) << l->objectName().toStdString();
    EXPECT_EQ(k->lblB[statIndexOf(k, QStringLiteral("06："))]->caption(), QStringLiteral("312"));
    EXPECT_EQ(k->lblB[statIndexOf(k, QStringLiteral("09："))]->caption(), QStringLiteral("251"));
    EXPECT_EQ(k->lblAve->caption(), QStringLiteral("284.23"));
    EXPECT_EQ(k->Frame5->caption(), QStringLiteral("出目の回数と平均"));

    // The number box: count − smallest count + 1 copies of each number.
    const PoolResult expected = demePool(k->List1->items());
    EXPECT_EQ(box(), expected.box);
    int smallest = 100000;
    for (int i = 0; i < 43; ++i)
        smallest = std::min(smallest, k->lblB[i]->caption().toInt());
    EXPECT_EQ(box().size(), 6 * 2037 - 43 * smallest + 43);
    EXPECT_EQ(box().count(QStringLiteral("06")), 312 - smallest + 1);
    EXPECT_TRUE(main->List2.isEmpty());

    // Header rows and the next draw after draw 2037 (Thursday 25/09/25).
    EXPECT_EQ(k->Label43->caption().trimmed(), QStringLiteral("2037"));
    EXPECT_EQ(k->Label51->caption().trimmed(), QStringLiteral("2036"));
    EXPECT_EQ(k->Label38->caption(), QStringLiteral(" 2038"));
    EXPECT_EQ(k->Label65->caption(), QStringLiteral(" 25/09/29"));
    EXPECT_EQ(k->Label66->caption(), QStringLiteral(" 月"));
    EXPECT_EQ(k->Label67->caption().size(), 2);
    EXPECT_EQ(k->Label68->caption().size(), 3);
    EXPECT_FALSE(k->Label69->caption().trimmed().isEmpty());
    EXPECT_EQ(k->Label31->caption(), QStringLiteral("月木データ"));
    EXPECT_EQ(k->Label30->caption(), QStringLiteral("データ数：2037"));
}

TEST_F(PanelWindowTest, OpeningWithMondaysShowsMondayRowsWithoutAMessage)
{
    app.st.bytYoubi = 1;
    open();
    EXPECT_EQ(k->Label31->caption(), QStringLiteral("月データ"));
    ASSERT_GT(rows(), 700); // weekly Thursday draws until draw 542, then twice a week
    EXPECT_LT(rows(), 1000);
    for (int i = 0; i < rows(); ++i)
        ASSERT_EQ(k->List6->list(i), QStringLiteral("月")) << i;
    EXPECT_EQ(k->Label30->caption(), QStringLiteral("データ数：") + QString::number(rows()));
    EXPECT_EQ(box(), demePool(k->List1->items()).box);
    EXPECT_EQ(app.st.bytYoubi, 1);
    EXPECT_TRUE(k->isVisible());
    // The header rows keep describing the draws of both weekdays.
    EXPECT_EQ(k->Label43->caption().trimmed(), QStringLiteral("2037"));
}

TEST_F(PanelWindowTest, RowsStayInStepAndTheNextDrawRowCanBeSelected)
{
    open();
    k->List2->setListIndex(5);
    for (ListBox* l : {k->List1, k->List3, k->List4, k->List5, k->List6, k->List7, k->List9, k->List10, k->List11,
                       k->List12})
        EXPECT_EQ(l->listIndex(), 5) << l->objectName().toStdString();

    // A press on the first row of the draw-number list, then Up: the selection moves
    // into the next-draw row.
    k->List4->setListIndex(0);
    k->tableList_MouseDown(k->List4);
    int up = 38;
    k->List4->KeyUp(up, 0);
    EXPECT_EQ(back(k->Label38), 0xFF8080u);
    EXPECT_EQ(k->Label38->foreColor(), kWhite);
    for (ListBox* l : {k->List1, k->List4, k->List12})
        EXPECT_EQ(l->listIndex(), -1);
    // Hovering keeps the selection; a list click drops it.
    k->headerLabel_MouseMove(k->Label38);
    EXPECT_EQ(back(k->Label38), 0xFF8080u);
    k->List10->setListIndex(3);
    EXPECT_EQ(back(k->Label38), kWhite);
    EXPECT_EQ(k->Label38->foreColor(), kSysWindowText);

    // Arriving on row 0 with Up from row 1 needs a second Up.
    k->List10->setListIndex(0);
    int other = 40;
    k->List10->KeyUp(other, 0);
    k->List10->KeyUp(up, 0);
    EXPECT_EQ(back(k->Label68), kWhite);
    k->List10->KeyUp(up, 0);
    EXPECT_EQ(back(k->Label68), 0xFF8080u);

    // A mouse-down on a next-draw label selects it at once.
    k->nextDrawLabel_MouseDown(k->Label67);
    EXPECT_EQ(back(k->Label67), 0xFF8080u);
    EXPECT_EQ(back(k->Label68), kWhite);
    EXPECT_EQ(k->List7->listIndex(), -1);

    // While another command runs a click moves only its own list.
    app.st.bytBusy = 1;
    k->List3->setListIndex(7);
    EXPECT_EQ(k->List3->listIndex(), 7);
    EXPECT_EQ(k->List4->listIndex(), -1);
    app.st.bytBusy = 0;
}

TEST_F(PanelWindowTest, HoverColoursReturnToRest)
{
    open();
    k->headerLabel_MouseMove(k->Label51);
    EXPECT_EQ(back(k->Label51), 0xFFC0FFu);
    k->headerLabel_MouseMove(k->Label44);
    EXPECT_EQ(back(k->Label51), 0xC0FFC0u);
    EXPECT_EQ(back(k->Label44), 0xFFC0FFu);
    k->headerLabel_MouseMove(k->Label65);
    EXPECT_EQ(back(k->Label44), 0xC0FFFFu);
    EXPECT_EQ(back(k->Label65), 0xFFC0FFu);
    k->prcKosuLabelColorReset();
    EXPECT_EQ(back(k->Label65), kWhite);
    const Color before = back(k->Label45);
    k->Label45->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(back(k->Label45), before);
}

TEST_F(PanelWindowTest, StatisticsSwitchAndMarks)
{
    open();
    // Marks by hand, then switching to the interval sums and back leaves none.
    k->lblH_Click(6);
    EXPECT_EQ(back(k->lblH[6]), kMark);
    EXPECT_EQ(back(k->lblB[6]), kMark);
    k->lblB_Click(6);
    EXPECT_EQ(back(k->lblH[6]), kWhite);
    k->lblB_Click(6);
    k->Option5[1]->setValue(true);
    EXPECT_EQ(app.st.bytTokeiMode, 1);
    EXPECT_EQ(k->Frame5->caption(), QStringLiteral("間隔合計"));
    EXPECT_EQ(k->lblH[0]->caption(), QStringLiteral("5："));
    EXPECT_EQ(back(k->lblH[40]), kStatGrey);
    k->lblH_Click(40); // grey pairs do nothing
    EXPECT_EQ(back(k->lblH[40]), kStatGrey);
    int total = 0;
    for (int i = 0; i < 38; ++i)
        total += k->lblB[i]->caption().toInt();
    EXPECT_EQ(total, 2037);
    k->Option5[0]->setValue(true);
    for (int i = 0; i < 43; ++i)
        ASSERT_EQ(back(k->lblH[i]), kWhite) << i;

    // Threshold: exactly the counts at or above it, replacing marks by hand.
    k->lblH_Click(0);
    k->UpDown21->setValue(300);
    EXPECT_EQ(app.st.intSelCnt, 300);
    EXPECT_EQ(k->Label58->caption(), QStringLiteral("300"));
    EXPECT_EQ(back(k->lblH[0]), kMark); // nothing changes until 選択(&L)
    k->Command10_Click();
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(back(k->lblH[i]) == kMark, k->lblB[i]->caption().toInt() >= 300) << i;
    k->UpDown21->setValue(1000);
    k->Command10_Click();
    for (int i = 0; i < 43; ++i)
        ASSERT_EQ(back(k->lblB[i]), kWhite);

    // Odd/even: all marks exactly the seven classes; clearing in the interval
    // statistic keeps the grey pairs grey.
    k->Option5[2]->setValue(true);
    k->Command9_Click();
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(back(k->lblH[i]) == kMark, i <= 6) << i;
    k->lblH_Click(33); // a blank label behind the class rows
    EXPECT_EQ(back(k->lblH[33]), kStatGrey);
    k->Option5[1]->setValue(true);
    k->Command9_Click();
    k->Command2_Click();
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(back(k->lblH[i]), i < 38 ? kWhite : kStatGrey) << i;

    // Nothing changes while another command holds bytBusy.
    app.st.bytBusy = 1;
    k->lblH_Click(3);
    k->Command9_Click();
    EXPECT_EQ(back(k->lblH[3]), kWhite);
    app.st.bytBusy = 0;
}

TEST_F(PanelWindowTest, CsvExportWritesTheShownRows)
{
    open();
    fakes.clock.set(QDateTime(QDate(2025, 9, 27), QTime(21, 30, 15)));
    k->Command14_Click();
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text, QStringLiteral("CSVファイルを日付時間のファイル名で出力しました。"));
    EXPECT_TRUE(k->isEnabled());
    EXPECT_EQ(app.st.bytBusy, 0);
    const QString name = dir.path() + QStringLiteral("/DataFolder/CSVデータ_B_25_09_27_21_30_15.csv");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = f.readAll();
    f.close();
    // CP932, CR LF between lines, none after the last.
    EXPECT_FALSE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 2038);
    EXPECT_EQ(lines[1].left(17), QByteArray("2037,25/09/25,\x96\xd8,")); // 木 in CP932
    EXPECT_EQ(lines[1].mid(17, 17), k->List1->list(0).toLatin1());
    EXPECT_EQ(lines[1].count(','), 15);

    // A second export in the same second takes the next second's name.
    k->Command14_Click();
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/DataFolder/CSVデータ_B_25_09_27_21_30_16.csv")));
    EXPECT_EQ(QFileInfo(name).size(), bytes.size());

    // No data folder: the failure message and no file.
    QDir(dir.path() + QStringLiteral("/DataFolder")).removeRecursively();
    fakes.msg.clear();
    k->Command14_Click();
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text, QStringLiteral("CSV出力に失敗しました。"));
    EXPECT_EQ(k->bytKosuCsvOk, 0);
    EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/DataFolder")).exists());
}

// Not a check: opens the count screen on the real history and saves what it shows to
// the file named by HK_SHOT (run under a display to look at the window).
TEST_F(PanelWindowTest, DISABLED_Screenshot)
{
    const QString path = qEnvironmentVariable("HK_SHOT");
    if (path.isEmpty())
        GTEST_SKIP();
    open();
    k->lblH_Click(6);
    k->lblH_Click(12);
    k->List2->setListIndex(3);
    k->headerLabel_MouseMove(k->Label44);
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    k->grab().save(path);
    if (qEnvironmentVariableIsSet("HK_SHOT_MONDAY")) {
        k->Command6_Click();
        k->Option5[2]->setValue(true);
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
        k->grab().save(qEnvironmentVariable("HK_SHOT_MONDAY"));
    }
}

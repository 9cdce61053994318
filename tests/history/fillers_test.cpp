/*
 * Runs the routines that fill the draw tables, the next-draw row and the statistics panel against
 * screens held in memory, then checks what was written and how failures are reported. The fixture
 * loads a real history of 2037 draws into the shared App state, and single tests replace parts of
 * it. Table filling goes in a fixed order, since the almanac columns are worked out from dates
 * already in the list. Most routines report through app.st.bytErr, which callers clear and test,
 * while the panel routines return false to their caller. A failure also has to close an open wait
 * dialog.
 */
#include "core/app.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "history/drawcalendar.h"
#include "history/fillers.h"
#include "history/historyfile.h"
#include "support/fakes.h"

#include <QHash>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hk;

namespace {

// A screen kept as lists and captions by name. Reading an unknown name gives an empty result
// without creating an entry, so an empty map afterwards proves that the screen was not written to.
class FakeScreen : public IFillTarget {
public:
    bool isLoaded = true, isVisible = true;
    QHash<QString, QStringList> lists;
    QHash<QString, QString> labels;

    bool loaded() const override { return isLoaded; }
    bool visible() const override { return isVisible; }
    int listCount(const QString& l) const override { return int(lists.value(l).size()); }
    QString listItem(const QString& l, int i) const override { return lists.value(l).value(i); }
    // Replaces an existing row or appends exactly one at the end. A write further on is dropped:
    // row 1 of an empty list leaves it empty, so a routine that skips a row shows up as a short
    // list.
    void setListItem(const QString& l, int i, const QString& t) override
    {
        QStringList& list = lists[l];
        if (i < list.size())
            list[i] = t;
        else if (i == list.size())
            list.append(t);
    }
    QString caption(const QString& l) const override { return labels.value(l); }
    void setCaption(const QString& l, const QString& t) override { labels[l] = t; }
};

// Records what the panel routines do to the 43 header and value pairs. Each pair starts with the
// same geometry, so a later difference between two of them comes from the code under test.
class FakePanel : public IStatPanel {
public:
    struct Label {
        QString caption;
        uint32_t back = 0xFFFFFFFF, fore = 0xFFFFFFFF;
        int left = 1000, width = 300;
        // Zero means the stacking order was not touched, positive means brought to the front and
        // negative sent to the back.
        int z = 0;
    };
    std::array<Label, 43> h, v;
    QString frame, average;
    int zCounter = 0;

    // Indices must stay within 0 to 42, as the arrays are read without a bounds check.
    Label& at(Part p, int i) { return p == Part::Header ? h[i] : v[i]; }
    const Label& at(Part p, int i) const { return p == Part::Header ? h[i] : v[i]; }
    QString caption(Part p, int i) const override { return at(p, i).caption; }
    void setCaption(Part p, int i, const QString& t) override { at(p, i).caption = t; }
    void setBackColor(Part p, int i, uint32_t c) override { at(p, i).back = c; }
    void setForeColor(Part p, int i, uint32_t c) override { at(p, i).fore = c; }
    int left(Part p, int i) const override { return at(p, i).left; }
    int width(Part p, int i) const override { return at(p, i).width; }
    void setLeft(Part p, int i, int t) override { at(p, i).left = t; }
    void setWidth(Part p, int i, int t) override { at(p, i).width = t; }
    // Both directions use one rising counter, so the later of two calls ends up further in front
    // or further back, as on a real form.
    void bringToFront(Part p, int i) override { at(p, i).z = ++zCounter; }
    void sendToBack(Part p, int i) override { at(p, i).z = -(++zCounter); }
    void setFrameCaption(const QString& t) override { frame = t; }
    void setAverageCaption(const QString& t) override { average = t; }
};

// Holds the state shared by each test's steps. The screens are passed by pointer, so a test can
// hide or unload one at any moment and the next call sees it.
class FillersTest : public ::testing::Test {
protected:
    test::FakeServices fakes;
    App app;
    FakeScreen sosu, kosu;
    FakePanel panel;
    HistoryScreens screens{&sosu, &kosu, &panel};

    void SetUp() override
    {
        app.svc = fakes.services();
        // A Saturday. The draw of Thursday 2025-09-25 was published on Friday at 13:06, so the
        // published count agrees with the 2037 lines of the history; an earlier time would give a
        // smaller count and date the rows differently.
        fakes.clock.set(QDateTime(QDate(2025, 9, 27), QTime(10, 0))); // after draw 2037
        ASSERT_TRUE(prcDemeDataOpen(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"), app.st.strDemeData));
        // Derives the sums from strDemeData, so it has to come after the file is read.
        prcSosuCalc(app);
        ASSERT_EQ(app.st.bytErr, 0);
        // The tables are filled from the selection, not from the history itself. Here the
        // selection is the whole history.
        app.st.strSelData = app.st.strDemeData;
        app.st.intDemeDataCnt = 2037;
    }

    void TearDown() override
    {
        // The form registry is shared by the whole test program: leave nothing loaded.
        if (app.fWait) {
            // Unloading needs the object, so it comes before the delete. Clearing the pointer
            // keeps a later check of app.fWait from seeing a dialog that is gone.
            unloadWait(app);
            delete app.fWait;
            app.fWait = nullptr;
        }
    }

    // Fills a whole table in the order it depends on: the rows and their dates first, then rokuyō
    // and moon age, which read the dates and intListCount. A raised flag ends the chain, since the
    // later steps would work on an incomplete list.
    void fillTable()
    {
        prcDemeListSet(app, screens);
        if (app.st.bytEnd != 1 && app.st.bytErr != 1)
            prcRokuyoSet(app, screens);
        if (app.st.bytEnd != 1 && app.st.bytErr != 1)
            prcKyurekiSet(app, screens);
    }
};

} // namespace

TEST_F(FillersTest, SumScreenTableOfTheRealHistoryIsDatedAndComplete)
{
    sosu.lists[QStringLiteral("List1")] = app.st.strSosuData.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    fillTable();
    ASSERT_EQ(app.st.bytErr, 0);
    // 1 stands for the sum screen and 0 for the count screen. The almanac steps use this choice to
    // find the lists they fill.
    EXPECT_EQ(app.st.bytSosuGamen, 1);
    EXPECT_EQ(app.st.intListCount, 2037);
    const PastDrawListNames& n = sosuListNames();
    for (const QString& list : {n.kaisu, n.hiduke, n.youbi, n.deme, n.sosu, n.kigu, n.eto, n.rokuyo, n.getsurei,
                                n.aveUd, n.shinki})
        EXPECT_EQ(sosu.listCount(list), 2037) << list.toStdString();
    EXPECT_TRUE(kosu.lists.isEmpty());
    // The newest draw is in row 0 and the first one in row 2036. Its date, 2000-10-05, is lunar
    // 2000/09/8: (9 + 8) % 6 = 5 gives 仏滅, and day 8 gives moon age 7.
    EXPECT_EQ(sosu.listItem(n.hiduke, 0), QStringLiteral("25/09/25"));
    EXPECT_EQ(sosu.listItem(n.hiduke, 2036), QStringLiteral("00/10/05"));
    EXPECT_EQ(sosu.listItem(n.rokuyo, 2036), QStringLiteral("仏滅"));
    EXPECT_EQ(sosu.listItem(n.getsurei, 2036), QStringLiteral("7"));
    // Captions carry a leading blank that the list entries lack, so comparing the two directly
    // would fail.
    EXPECT_EQ(sosu.caption(n.newestMark), QLatin1Char(' ') + sosu.listItem(n.shinki, 0));
    EXPECT_EQ(sosu.caption(n.previousMark), QLatin1Char(' ') + sosu.listItem(n.shinki, 1));
    // The rows carry each draw's own sum beside its numbers.
    for (int i = 0; i < 2037; i += 97) {
        int s = 0;
        for (const QString& v : sosu.listItem(n.deme, i).split(u','))
            s += v.toInt();
        // The numbers and the sums come from separate texts in the shared state. Adding up every
        // 97th row, 21 in all, shows that the two have not slipped against each other.
        EXPECT_EQ(sosu.listItem(n.sosu, i).toInt(), s) << i;
    }
}

TEST_F(FillersTest, CountScreenWhenTheSumScreenIsHidden)
{
    sosu.isVisible = false;
    // Left at the sum screen's value on purpose: the routine has to choose again by what is
    // visible and not rely on the last choice.
    app.st.bytSosuGamen = 1;
    fillTable();
    ASSERT_EQ(app.st.bytErr, 0);
    EXPECT_EQ(app.st.bytSosuGamen, 0);
    const PastDrawListNames& n = kosuListNames();
    EXPECT_EQ(kosu.listCount(n.knkkGk), 2037);
    EXPECT_EQ(kosu.listCount(n.getsurei), 2037);
    EXPECT_EQ(kosu.listItem(n.kaisu, 0), QStringLiteral("2037"));
    EXPECT_TRUE(sosu.lists.isEmpty());

    // While the sum screen loads hidden with no count screen, the choice stays.
    kosu.isLoaded = false;
    // 2 is neither of the values used for the two screens, so finding it afterwards shows that the
    // routine did not write the field. The rows still go to the sum screen, the only one loaded.
    app.st.bytSosuGamen = 2;
    sosu.lists.clear();
    prcDemeListSet(app, screens);
    EXPECT_EQ(app.st.bytSosuGamen, 2);
    EXPECT_EQ(sosu.listCount(sosuListNames().deme), 2037);
}

TEST_F(FillersTest, FaultKeepsRowsAndListCount)
{
    app.st.intListCount = 55;
    // The first line is good and the second is not a number at its end. The first row stays on the
    // screen, but intListCount keeps its old 55, so it must not be taken as the number of rows
    // shown after an error.
    app.st.strSelData = QStringLiteral(",01,02,03,04,05,06,\r\n,01,02,03,04,05,xx,\r\n");
    prcDemeListSet(app, screens);
    EXPECT_EQ(app.st.bytErr, 1);
    EXPECT_EQ(app.st.intListCount, 55);
    EXPECT_EQ(sosu.listCount(sosuListNames().aveUd), 1);
}

TEST_F(FillersTest, AlmanacOutsideTheTable)
{
    // Newest dates after 2049: rokuyō fails at row 0, moon ages give 0 there.
    sosu.lists[QStringLiteral("List8")] = {"50/01/06", "49/12/30", "24/02/10"};
    // The row count and the screen choice normally come from prcDemeListSet. The almanac steps
    // rely on both, so they are set by hand here.
    app.st.intListCount = 3;
    app.st.bytSosuGamen = 1;
    prcRokuyoSet(app, screens);
    EXPECT_EQ(app.st.bytErr, 1);
    EXPECT_EQ(sosu.listCount(QStringLiteral("List5")), 0);
    app.st.bytErr = 0;
    prcKyurekiSet(app, screens);
    EXPECT_EQ(app.st.bytErr, 1);
    // Unlike rokuyō, the moon ages go on after a failed row. The first 0 means no result, while
    // the last is a true age, as 2024-02-10 is the first day of a lunar month; only bytErr tells
    // them apart. 2049-12-30 is day 6 of the month that began on 12-25, hence 5.
    EXPECT_EQ(sosu.lists.value(QStringLiteral("List9")), QStringList({"0", "5", "0"}));

    // Label mode, count screen.
    app.st.bytErr = 0;
    // A target of 2 switches from lists to single captions on the count screen, although
    // bytSosuGamen still names the sum screen. The date is read from Label65: 2026-12-10 is lunar
    // 2026/11/2, so (11 + 2) % 6 = 1 gives 赤口 and the age is 1.
    app.st.bytRokuyoTarget = 2;
    kosu.labels[QStringLiteral("Label65")] = QStringLiteral(" 26/12/10");
    prcRokuyoSet(app, screens);
    prcKyurekiSet(app, screens);
    EXPECT_EQ(kosu.caption(QStringLiteral("Label68")), QStringLiteral(" 赤口"));
    EXPECT_EQ(kosu.caption(QStringLiteral("Label69")), QStringLiteral(" 1"));
    EXPECT_EQ(app.st.bytErr, 0);
    EXPECT_TRUE(kosu.lists.isEmpty());

    kosu.labels[QStringLiteral("Label65")] = QStringLiteral(" 50/01/06");
    prcRokuyoSet(app, screens);
    EXPECT_EQ(kosu.caption(QStringLiteral("Label68")), QStringLiteral(" 赤口")); // kept
    prcKyurekiSet(app, screens);
    // The two captions now disagree: a failed rokuyō keeps the old name, while a failed moon age
    // is written as 0.
    EXPECT_EQ(kosu.caption(QStringLiteral("Label69")), QStringLiteral(" 0"));
    EXPECT_EQ(app.st.bytErr, 1);
}

TEST_F(FillersTest, NextDrawRow)
{
    fillTable();
    ASSERT_EQ(app.st.bytErr, 0);
    const PastDrawListNames& n = sosuListNames();
    // The next draw is worked out from the newest draw's number, date and sign as shown in these
    // captions, so they must be filled before the call.
    sosu.labels[QStringLiteral("Label115")] = QLatin1Char(' ') + sosu.listItem(n.kaisu, 0);
    sosu.labels[QStringLiteral("Label116")] = QLatin1Char(' ') + sosu.listItem(n.hiduke, 0);
    sosu.labels[QStringLiteral("Label121")] = QLatin1Char(' ') + sosu.listItem(n.eto, 0);
    prcNextYotei(app, screens);
    ASSERT_EQ(app.st.bytErr, 0);
    // The routine borrows the almanac steps in caption mode and has to put the target back to 0,
    // or the next table fill would write captions instead of lists.
    EXPECT_EQ(app.st.bytRokuyoTarget, 0);
    EXPECT_EQ(sosu.caption(QStringLiteral("Label136")), QStringLiteral(" 2038"));
    // From Saturday 2025-09-27 the next draw day is Monday 09-29, four days after the newest draw.
    EXPECT_EQ(sosu.caption(QStringLiteral("Label137")), QStringLiteral(" 25/09/29"));
    EXPECT_EQ(sosu.caption(QStringLiteral("Label138")), QStringLiteral(" 月"));
    EXPECT_EQ(sosu.caption(QStringLiteral("Label139")), QLatin1Char(' ') + daySign(QDate(2025, 9, 29)));
    EXPECT_EQ(sosu.caption(QStringLiteral("Label140")), QLatin1Char(' ') + *rokuyoOfDate(QStringLiteral("25/09/29")));
    EXPECT_EQ(sosu.caption(QStringLiteral("Label141")),
              QLatin1Char(' ') + QString::number(*moonAgeOfDate(QStringLiteral("25/09/29"))));
    EXPECT_EQ(fakes.msg.count(), 0);

    // A latest-draw date 14 days before the next draw: the error message.
    sosu.labels[QStringLiteral("Label116")] = QStringLiteral(" 25/09/15");
    prcNextYotei(app, screens);
    EXPECT_EQ(app.st.bytErr, 1);
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text, QStringLiteral("次回の予定を表示中にエラーしました。"));
    EXPECT_EQ(fakes.msg.last().icon, MsgIcon::Exclamation);

    // The error is reported also when bytErr was already set on entry.
    app.st.bytRokuyoTarget = 1;
    prcNextYotei(app, screens);
    // The target was 1 on entry and is 0 again after the failure, so the reset happens on the
    // error path too.
    EXPECT_EQ(app.st.bytErr, 1);
    EXPECT_EQ(app.st.bytRokuyoTarget, 0);
    EXPECT_EQ(fakes.msg.count(), 2);

    // While the program ends: no message, the error still recorded.
    app.st.bytErr = 0;
    app.st.bytEnd = 1;
    prcNextYotei(app, screens);
    EXPECT_EQ(app.st.bytErr, 1);
    EXPECT_EQ(fakes.msg.count(), 2);

    // A Tuesday before publication walks back to the draw; a stop flag ends the
    // walk, and the routine leaves without a report of its own.
    app.st.bytEnd = 0;
    app.st.bytErr = 1;
    // Tuesday at 10:00 lies before 13:06, so Monday's draw is not out yet and the routine has to
    // go back to it. With bytErr already up, that walk ends at once and the captions are left
    // alone.
    fakes.clock.set(QDateTime(QDate(2025, 9, 30), QTime(10, 0)));
    sosu.labels[QStringLiteral("Label137")] = QStringLiteral("unchanged");
    prcNextYotei(app, screens);
    EXPECT_EQ(fakes.msg.count(), 2);
    EXPECT_EQ(app.st.bytRokuyoTarget, 0);
    EXPECT_EQ(sosu.caption(QStringLiteral("Label137")), QStringLiteral("unchanged"));
}

TEST_F(FillersTest, StatisticsPanelOnTheRealHistory)
{
    sosu.isLoaded = false;
    fillTable();
    ASSERT_EQ(app.st.bytErr, 0);

    app.st.bytTokeiMode = 0;
    // The panel reads the lists of the count screen, so the table has to be filled first. The two
    // calls belong together, with prcKosuTkSet before prcBunpuSet, and are repeated after each
    // change of bytTokeiMode.
    ASSERT_TRUE(prcKosuTkSet(app, screens));
    ASSERT_TRUE(prcBunpuSet(app, screens));
    EXPECT_EQ(panel.frame, QStringLiteral("出目の回数と平均"));
    int total = 0;
    for (int i = 0; i < 43; ++i) {
        EXPECT_EQ(panel.h[i].caption, QStringLiteral("%1：").arg(i + 1, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(panel.h[i].back, kStatWhite);
        EXPECT_EQ(panel.h[i].fore, kStatGreen);
        total += panel.v[i].caption.toInt();
    }
    // Each draw adds six numbers, so the counts must come to 12222. A number missed or counted
    // twice would change the total.
    EXPECT_EQ(total, 2037 * 6);
    const int t = panel.average.left(panel.average.indexOf(u'.')).toInt();
    EXPECT_EQ(t, 2037 * 6 / 43); // 284.23 → 284
    // The colour is decided by the whole part of the mean: with 284.23 a count of 284 is already
    // red, although it lies below the exact mean.
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(panel.v[i].fore, panel.v[i].caption.toInt() >= t ? kStatRed : kStatBlack) << i;
    EXPECT_EQ(panel.v[3].left, panel.v[7].left);

    app.st.bytTokeiMode = 2;
    ASSERT_TRUE(prcKosuTkSet(app, screens));
    ASSERT_TRUE(prcBunpuSet(app, screens));
    EXPECT_EQ(panel.frame, QStringLiteral("奇数偶数割合"));
    EXPECT_EQ(panel.h[0].caption, QStringLiteral("奇6偶0："));
    // The header grows from 375 to 975 for the longer text, and the value label moves right by the
    // same 600.
    EXPECT_EQ(panel.h[0].width, 975);
    EXPECT_EQ(panel.v[0].left, panel.v[7].left + 600);
    EXPECT_EQ(panel.h[20].caption, QString());
    EXPECT_EQ(panel.v[20].back, kStatGrey);
    EXPECT_LT(panel.v[33].z, 0);
    int classes = 0;
    for (int i = 0; i < 7; ++i)
        classes += panel.v[i].caption.toInt();
    // Each draw falls into exactly one of the seven classes from six odd to none, so here the
    // total is the number of draws and not six times that.
    EXPECT_EQ(classes, 2037);

    // Back to statistic 1: pairs 0..6 take pair 7's geometry, 30..36 come to the front.
    app.st.bytTokeiMode = 1;
    ASSERT_TRUE(prcKosuTkSet(app, screens));
    ASSERT_TRUE(prcBunpuSet(app, screens));
    EXPECT_EQ(panel.frame, QStringLiteral("間隔合計"));
    EXPECT_EQ(panel.v[0].left, panel.v[7].left);
    EXPECT_EQ(panel.h[0].width, 375);
    EXPECT_GT(panel.v[33].z, 0);
    // Pair i stands for the sum i + 5, so the 38 sums from 5 to 42 end at pair 37, and the pairs
    // behind it are blanked in grey.
    EXPECT_EQ(panel.h[37].caption, QStringLiteral("42："));
    EXPECT_EQ(panel.h[38].caption, QString());
    EXPECT_EQ(panel.v[40].back, kStatGrey);
    int intervals = 0;
    for (int i = 0; i < 38; ++i)
        intervals += panel.v[i].caption.toInt();
    EXPECT_EQ(intervals, 2037); // every interval sum of a real draw lies in 5..42

    // A non-numeric interval sum is the caller's error.
    kosu.lists[QStringLiteral("List3")][0] = QStringLiteral("x");
    // List3 holds the interval sum of each row. One unreadable entry makes both calls return
    // false, and it is for the caller to report it.
    EXPECT_FALSE(prcKosuTkSet(app, screens));
    EXPECT_FALSE(prcBunpuSet(app, screens));
}

TEST_F(FillersTest, EmptyPanelShowsZeroMeanAndNoMarks)
{
    app.st.bytTokeiMode = 1;
    ASSERT_TRUE(prcKosuTkSet(app, screens));
    ASSERT_TRUE(prcBunpuSet(app, screens));
    EXPECT_EQ(panel.average, QStringLiteral("0.00"));
    for (int i = 0; i < 38; ++i) {
        EXPECT_EQ(panel.v[i].caption, QStringLiteral("0"));
        // With nothing counted the mean is 0, and a count of 0 would reach it under the rule for
        // red. The values have to stay black all the same.
        EXPECT_EQ(panel.v[i].fore, kStatBlack);
    }
}

TEST_F(FillersTest, SharedStateRoutinesReportFailures)
{
    QTemporaryDir dir;
    // The trailing slash is needed because file names are put directly behind this path. The
    // folder is empty, so the first read finds no history, and the text loaded by the fixture has
    // to be gone afterwards.
    app.st.strAppPath = dir.path() + u'/';
    prcDemeDataOpen(app);
    EXPECT_EQ(app.st.bytErr, 1);
    EXPECT_TRUE(app.st.strDemeData.isEmpty());
    EXPECT_EQ(fncDemeDataCount(app), 0);

    app.st.bytErr = 0;
    app.st.strSosuList = QStringLiteral(",1,");
    prcSosuCalc(app); // empty history: silent
    EXPECT_EQ(app.st.bytErr, 1);
    // The old sums survive a failed calculation. An empty history raises the flag without a
    // message, while the malformed line below does both.
    EXPECT_EQ(app.st.strSosuList, QStringLiteral(",1,"));
    EXPECT_EQ(fakes.msg.count(), 0);

    app.st.bytErr = 0;
    app.st.strDemeData = QStringLiteral(",99,99,99,01,02,03,\r\n");
    prcSosuCalc(app);
    EXPECT_EQ(app.st.bytErr, 1);
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_EQ(fakes.msg.last().text, QStringLiteral("総数の計算中にエラーしました。"));

    app.st.bytErr = 0;
    app.st.strDemeData = QStringLiteral(",01,02,03,04,05,06,\r\n");
    // Writes into the same folder that had no history before, so the read that follows can only
    // get this line from the file just saved.
    prcDemeDataSave(app);
    EXPECT_EQ(app.st.bytErr, 0);
    prcDemeDataOpen(app);
    EXPECT_EQ(app.st.strDemeData, QStringLiteral(",01,02,03,04,05,06,\r\n"));
    EXPECT_EQ(fncDemeDataCount(app), 1);

    app.st.bytErr = 0;
    // 0 is also a real age, so a caller must look at bytErr to know whether it means anything.
    EXPECT_EQ(fncKyurekiDay(app, QStringLiteral("2050/01/01")), 0);
    EXPECT_EQ(app.st.bytErr, 1);
}

TEST_F(FillersTest, DatingFaultKeepsTheNewRowCountAndFails)
{
    app.st.intListCount = 55;
    app.st.strSelData += QStringLiteral(",01,02,03,04,05,06,\r\n"); // more lines than draws
    // The sum 1 + 2 + 3 + 4 + 5 + 6 = 21 goes with the extra line. Without it, rows and sums would
    // differ in number and the fault would come before the dating.
    app.st.strSosuList += QStringLiteral("21,");
    prcDemeListSet(app, screens);
    EXPECT_EQ(app.st.bytErr, 1);
    // The count is stored once the rows are in and before the signs are worked out. A fault in the
    // rows keeps the old count, while a fault this late leaves the new one, with the sign column
    // one entry short.
    EXPECT_EQ(app.st.intListCount, 2038);
    const PastDrawListNames& n = sosuListNames();
    EXPECT_EQ(sosu.listCount(n.hiduke), 2038);
    EXPECT_EQ(sosu.listCount(n.eto), 2037);
}

TEST_F(FillersTest, PanelCountsPastSixteenBitsAreTheCallersError)
{
    // Statistic 0 adds six per row: 5462 rows of the same six numbers bring the
    // running total past 32767 at the sixth pair. The values before it stay written.
    sosu.isLoaded = false;
    app.st.bytTokeiMode = 0;
    // Five numbers bring the total to 27310 and the sixth to 32772, past the limit of 32767.
    kosu.lists[QStringLiteral("List1")] = QStringList(5462, QStringLiteral("01,02,03,04,05,06"));
    for (auto& v : panel.v)
        v.caption = QStringLiteral("old");
    EXPECT_FALSE(prcBunpuSet(app, screens));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(panel.v[i].caption, QStringLiteral("5462")) << i;
    EXPECT_EQ(panel.v[6].caption, QStringLiteral("old"));
    EXPECT_TRUE(panel.average.isEmpty());

    // 5461 rows still fit.
    kosu.lists[QStringLiteral("List1")].removeLast();
    EXPECT_TRUE(prcBunpuSet(app, screens));
    // The total of 32766 is divided by the six numbers that occur, which gives 5461.00; dividing
    // by all 43 would give 762.00. In the real history every number occurs, so both ways agree
    // there.
    EXPECT_EQ(panel.average, QStringLiteral("5461.00"));

    // A single count past 32767 fails before anything is written.
    app.st.bytTokeiMode = 2;
    // Three odd numbers is pair 3, since pair 0 stands for six. All 32768 rows fall into it, one
    // more than a signed 16-bit count can hold.
    kosu.lists[QStringLiteral("List2")] = QStringList(32768, QStringLiteral("奇数3偶数3"));
    kosu.lists[QStringLiteral("List4")] = QStringList(32768, QStringLiteral("1"));
    panel.v[3].caption = QStringLiteral("old");
    EXPECT_FALSE(prcKosuTkSet(app, screens));
    EXPECT_FALSE(prcBunpuSet(app, screens));
    EXPECT_EQ(panel.v[3].caption, QStringLiteral("old"));
}

TEST_F(FillersTest, FailuresCloseTheWaitDialog)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    // The cases share one App and run in this order, so each sets the inputs it needs and may find
    // what an earlier one left behind.
    const Case cases[] = {
        {"table without a line end", [&] {
             app.st.strSelData = QStringLiteral(",01,02,03,04,05,06,");
             prcDemeListSet(app, screens);
         }},
        {"rokuyo of a date past the table", [&] {
             sosu.lists[QStringLiteral("List8")] = {"50/01/06"};
             app.st.intListCount = 1;
             app.st.bytSosuGamen = 1;
             prcRokuyoSet(app, screens);
         }},
        {"moon age past the table", [&] { fncKyurekiDay(app, QStringLiteral("2050/01/01")); }},
        {"next draw at an impossible distance", [&] {
             sosu.labels[QStringLiteral("Label115")] = QStringLiteral(" 10");
             sosu.labels[QStringLiteral("Label116")] = QStringLiteral(" 25/09/15");
             sosu.labels[QStringLiteral("Label121")] = QStringLiteral(" 子");
             prcNextYotei(app, screens);
         }},
        {"sums of a malformed line", [&] {
             app.st.strDemeData = QStringLiteral(",99,99,99,01,02,03,\r\n");
             prcSosuCalc(app);
         }},
        {"history written into a folder", [&] {
             app.st.strAppPath = dir.path() + u'/';
             // A folder with the name of the history file makes opening it for writing fail,
             // whatever rights the user has.
             QDir(dir.path()).mkdir(QStringLiteral("出目データ.txt"));
             prcDemeDataSave(app);
         }},
    };
    for (const Case& c : cases) {
        // Without the reset, the flag from the case before would satisfy the check below even if
        // this one reported nothing.
        app.st.bytErr = 0;
        showWait(app);
        // The dialog must be seen open first; otherwise finding it closed later would prove
        // nothing.
        ASSERT_TRUE(app.fWait->isLoaded());
        c.run();
        EXPECT_EQ(app.st.bytErr, 1) << c.what;
        EXPECT_FALSE(app.fWait->isLoaded()) << c.what;
    }
}

TEST_F(FillersTest, HotFlagsAreTheSameThroughEitherText)
{
    // A history line takes 21 characters: seven commas, twelve digits and the line end of two.
    // This cuts exactly 100 whole lines, and a different length would leave half a line at the
    // end.
    app.st.strSelData = app.st.strDemeData.left(100 * 21);
    app.st.strSelDataWork = app.st.strSelData;
    // 9 marks a slot that has not been written. The refill before the second call keeps the first
    // result from passing as the second, and the count at the end shows that no slot was left out.
    app.st.bytUpNum.fill(9);
    prcUpNumSet(app);
    const auto viaSet = app.st.bytUpNum;
    app.st.bytUpNum.fill(9);
    prcUpNumSetList(app);
    EXPECT_EQ(app.st.bytUpNum, viaSet);
    EXPECT_EQ(viaSet, hotFlags(countNumberKeys(app.st.strSelData)));
    EXPECT_EQ(std::count(viaSet.begin(), viaSet.end(), uint8_t(9)), 0);

    // A flag already set changes nothing.
    app.st.bytErr = 1;
    // Both routines must leave at once when bytErr is set, so the marks are still there
    // afterwards.
    app.st.bytUpNum.fill(9);
    prcUpNumSet(app);
    prcUpNumSetList(app);
    EXPECT_EQ(app.st.bytUpNum[0], 9);
}

TEST_F(FillersTest, PublishedDrawCountOnTheSharedState)
{
    // Friday after draw 2037 (Thursday 2025-09-25): published from 13:06.
    fakes.clock.set(QDateTime(QDate(2025, 9, 26), QTime(13, 5)));
    // Takes the time from the clock service and stores the result in intKaisu. One minute makes
    // the difference between 2036 and 2037, so the clock has to be set before each call.
    prcKaisuCalc(app);
    EXPECT_EQ(app.st.intKaisu, 2036);
    fakes.clock.set(QDateTime(QDate(2025, 9, 26), QTime(13, 6)));
    prcKaisuCalc(app);
    EXPECT_EQ(app.st.intKaisu, 2037);
    EXPECT_EQ(app.st.bytErr, 0);
}

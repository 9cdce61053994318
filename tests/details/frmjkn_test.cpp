/*
 * Drives the details window through DetailsEnv and compares grid, caption, depth and shared state
 * with counts taken from the real history table. The window is opened by handing over a code and a
 * value in AppState. A narrowing then rewrites the rows, adds a text to strCrumb and raises the
 * depth, and Command5 takes one such level back. The opener stays disabled until the window is
 * closed, and bytEnd or bytErr can change the course on the way. Grid row 0 holds the titles, data
 * starts at row 1, and a hidden grey row ends the grid, so table index i is shown in grid row i +
 * 1.
 */
#include "details/detailsenv.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

using namespace hk;
using namespace hk::test;

namespace {

// Must not exceed the number of rows in the real table, because countWhere and the tests index its
// columns directly up to this number.
constexpr int kRows = 400;

// How many of the first kRows real rows pass `pred`, counted from the real table.
int countWhere(const std::function<bool(int)>& pred)
{
    // `pred` gets the zero-based table index, not the grid row: index 0 is the newest draw, which
    // the full grid shows in row 1.
    int n = 0;
    for (int i = 0; i < kRows; ++i)
        n += pred(i) ? 1 : 0;
    return n;
}

// A text shorter than n comes back whole, so with n = 2 the text "4" stays "4" and does not equal
// the "34" cut from "1234".
QString tail(const QString& s, int n) { return s.size() <= n ? s : s.right(n); }

} // namespace

// ---- the code and column tables ----------------------------------------------------

TEST(DetailsTables, CodesChooseLayoutMemberNumberAndInstance)
{
    // `sum` is true for the sum screen's column layout and false for the count screen's. Codes 0
    // and 23 lie just outside 1 to 22: they fall back to the count layout and number 7, and have
    // no instance.
    struct Row { int code; bool sum; int err; bool instance; };
    const Row rows[] = {
        {1, true, 1, true},   {2, true, 1, true},   {3, false, 1, true},  {4, true, 2, true},
        {6, false, 2, true},  {7, false, 3, true},  {9, true, 3, true},   {10, false, 4, true},
        {13, true, 5, true},  {14, false, 5, true}, {18, false, 6, true}, {19, true, 7, true},
        {21, true, 7, true},  {22, false, 7, true}, {0, false, 7, false}, {23, false, 7, false},
    };
    // The code is streamed into each check because a failure inside the loop would otherwise not
    // tell which row of the table it came from.
    for (const Row& r : rows) {
        const details::CodeRow c = details::codeRow(r.code);
        EXPECT_EQ(c.sumLayout, r.sum) << r.code;
        EXPECT_EQ(c.errorNo, r.err) << r.code;
        EXPECT_EQ(c.hasInstance, r.instance) << r.code;
    }
}

TEST(DetailsTables, DataCountFixLowersOnlyTheLastNumber)
{
    // Two numbers stand in the text: the 34 after 回数 has to stay, and only the 25 at the end drops
    // to 24.
    EXPECT_EQ(details::dataCountFixed(QStringLiteral("総データ ＞ 回数：34   データ数：25")),
              QStringLiteral("総データ ＞ 回数：34   データ数：24"));
    // Going from 1 to 0 is the lowest step tried, and the text in front of the number is left as
    // it was.
    EXPECT_EQ(details::dataCountFixed(QStringLiteral("x   データ数：1")), QStringLiteral("x   データ数：0"));
}

// ---- opening --------------------------------------------------------------------------

TEST(DetailsOpening, AllDrawsFromTheSumScreenInTheSumLayout)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    EXPECT_EQ(env.dataRows(), kRows);
    EXPECT_EQ(j.Label1->caption(), QStringLiteral("総データ ＞ 月木データ ＞ 詳細   データ数：%1").arg(kRows));
    const RealTable& t = realTable();
    EXPECT_EQ(env.cell(1, 0), t.rows.kaisu[0]);
    EXPECT_EQ(env.cell(1, 3), t.rows.deme[0]);
    EXPECT_EQ(env.cell(1, 4), t.sosu[0]);
    // The oldest draw shown: grid row 400 holds table index 399. Row 401 below it is the end row.
    EXPECT_EQ(env.cell(kRows, 10), t.rows.shinki[kRows - 1]);
    EXPECT_EQ(env.cell(0, 4), QStringLiteral("総数"));
    EXPECT_EQ(j.MSFlexGrid2->rowHeight(kRows + 1), 0);
    EXPECT_EQ(j.MSFlexGrid2->cellBackColorAt(kRows + 1, 5), 0x808080u);
    // Strip and window for the sum layout.
    EXPECT_EQ(j.lbl[2]->caption(), t.rows.kaisu[0]); // leading blanks dropped
    EXPECT_EQ(j.lbl[33]->caption(), QStringLiteral("次回"));
    // These sizes are in twips. The sum layout is 300 narrower than the count layout, 11955
    // against 12255, and the grid accounts for all of it with 9480 against 9780.
    EXPECT_EQ(j.width(), 11955);
    EXPECT_EQ(j.MSFlexGrid2->width(), 9480);
    EXPECT_EQ(j.Command1->left(), 9825);
    EXPECT_EQ(j.Option1[5]->left(), 10785);
    EXPECT_EQ(j.Command6->left(), 11385);
    // At depth 1 there is no level to take back, so the undo button starts disabled, and the
    // opener takes no input as long as this window is up.
    EXPECT_FALSE(j.Command5->isEnabled());
    EXPECT_FALSE(env.sosu.isEnabled());
    // Closing gives the opener back and clears the hand-over.
    j.Command2->click();
    EXPECT_FALSE(j.isLoaded());
    EXPECT_TRUE(env.sosu.isEnabled());
    EXPECT_EQ(env.app.st.bytJknColumn, 0);
    // Closing leaves bytJknClose at 1, the same value that open() reads as a failed load. That is
    // why an opener has to zero it before it shows the window again.
    EXPECT_EQ(env.app.st.bytJknClose, 1);
}

TEST(DetailsOpening, AllDrawsFromTheCountScreenInTheCountLayout)
{
    DetailsEnv env(kRows);
    // Has to be set before the opening, which takes this text over as a segment of its own in the
    // caption, between the data name and the value.
    env.kosu.setCaption(QStringLiteral("Label42"), QStringLiteral("選択した絞り込み条件"));
    ASSERT_TRUE(env.open(22, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    EXPECT_EQ(j.Label1->caption(),
              QStringLiteral("総データ ＞ 月木データ ＞ 選択した絞り込み条件 ＞ 詳細   データ数：%1").arg(kRows));
    // Columns 4 and 5 are where the layouts differ: here they hold the odd/even split and the
    // interval sum, in the sum layout the total and the odd/even split.
    EXPECT_EQ(env.cell(0, 4), QStringLiteral("奇数偶数割合"));
    EXPECT_EQ(env.cell(1, 5), realTable().rows.knkkGk[0]);
    EXPECT_EQ(j.lbl[7]->caption(), QStringLiteral("間隔合計"));
    EXPECT_EQ(j.shp[6]->width(), 915);
    // Positions go through whole pixels (15 twips each).
    EXPECT_NEAR(j.shp[7]->left(), 4140, 15);
    // 5705 is no multiple of 15 (380 pixels give 5700, 381 give 5715), so this position cannot be
    // met exactly and needs the tolerance of one pixel.
    EXPECT_NEAR(j.shp[6]->left(), 5705, 15);
    EXPECT_NEAR(j.shp[8]->left(), 6600, 15);
    EXPECT_EQ(j.width(), 12255);
    EXPECT_EQ(j.MSFlexGrid2->width(), 9780);
    // The opener stays on the screen behind the details window and is only locked.
    EXPECT_TRUE(env.kosu.isVisible());
    EXPECT_FALSE(env.kosu.isEnabled());
    EXPECT_EQ(env.app.st.bytKosuGamen, 1);
}

TEST(DetailsOpening, EachCodeSelectsTheRowsOfItsRule)
{
    const RealTable& t = realTable();
    // The three flags go into the state before the opening and set how much of a value must match.
    // Code 9 without its flag takes the draw numbers ending in 4, while code 10 with it takes
    // those whose last two digits are 34. `cond` is the last caption segment before the count.
    struct Case {
        int code;
        QString value;
        int kaisuKanzen, hinichiKanzen, getureiKanzen;
        QString cond;
        std::function<bool(int)> pred;
    };
    // Taken from the first six table rows, well inside kRows, so each of these values used
    // unchanged selects at least the row it came from.
    const QString eto = t.rows.eto[3], roku = t.rokuyo[2], ud = t.rows.aveUd[1], kigu = t.rows.kigu[0];
    const QString day = t.rows.hiduke[5], gk = t.rows.knkkGk[4];
    // Code 3 pads "7" to 07 and looks for it as a whole field: "07,13" has it, "17,27" has not.
    // The predicates hold references to the locals above, so they must not outlive this test.
    const Case cases[] = {
        {1, eto, 0, 0, 0, eto, [&](int i) { return t.rows.eto[i] == eto; }},
        {5, t.sosu[0], 0, 0, 0, QStringLiteral("総数：") + t.sosu[0], [&](int i) { return t.sosu[i] == t.sosu[0]; }},
        {3, QStringLiteral("7"), 0, 0, 0, QStringLiteral("出目：07"),
         [&](int i) { return t.rows.deme[i].split(QLatin1Char(',')).contains(QStringLiteral("07")); }},
        {4, kigu, 0, 0, 0, kigu, [&](int i) { return t.rows.kigu[i] == kigu; }},
        {7, gk, 0, 0, 0, QStringLiteral("間隔合計：") + gk, [&](int i) { return t.rows.knkkGk[i] == gk; }},
        {9, QStringLiteral("4"), 0, 0, 0, QStringLiteral("回数：4"), [&](int i) { return t.rows.kaisu[i].endsWith(QLatin1Char('4')); }},
        {10, QStringLiteral("34"), 1, 0, 0, QStringLiteral("回数：34"), [&](int i) { return tail(t.rows.kaisu[i], 2) == QStringLiteral("34"); }},
        {11, roku, 0, 0, 0, roku, [&](int i) { return t.rokuyo[i] == roku; }},
        {13, QStringLiteral("5"), 0, 0, 0, QStringLiteral("月齢：5"), [&](int i) { return t.getsurei[i].trimmed().endsWith(QLatin1Char('5')); }},
        {14, QStringLiteral("5"), 0, 0, 1, QStringLiteral("月齢：5"), [&](int i) { return t.getsurei[i].trimmed() == QStringLiteral("5"); }},
        {15, day, 0, 1, 0, QStringLiteral("日付：") + day.right(2), [&](int i) { return t.rows.hiduke[i].right(2) == day.right(2); }},
        {16, day, 0, 0, 0, QStringLiteral("日付：") + day.right(1), [&](int i) { return t.rows.hiduke[i].right(1) == day.right(1); }},
        {18, ud, 0, 0, 0, ud, [&](int i) { return t.rows.aveUd[i] == ud; }},
        {19, QStringLiteral("N"), 0, 0, 0, QStringLiteral("N"), [&](int i) { return t.rows.shinki[i] == QStringLiteral("N"); }},
        {6, eto + QLatin1Char(' '), 0, 0, 0, eto + QLatin1Char(' '), [](int) { return false; }},
    };
    for (const Case& c : cases) {
        // A new environment for each case keeps flags, trail and caption of one opening out of the
        // next, and its destructor unloads the window before the next one is built.
        DetailsEnv env(kRows);
        env.app.st.bytKaisuKanzen = uint8_t(c.kaisuKanzen);
        env.app.st.bytHinichiKanzen = uint8_t(c.hinichiKanzen);
        env.app.st.bytGetureiKanzen = uint8_t(c.getureiKanzen);
        ASSERT_TRUE(env.open(c.code, c.value)) << c.code;
        const int want = countWhere(c.pred);
        // Code 6 is given its value with a blank added, and the opening compares it as it is, so
        // nothing matches. The window still opens and its caption counts 0. The number of grid
        // rows is compared only when something was found.
        if (want > 0) {
            EXPECT_EQ(env.dataRows(), want) << c.code;
        }
        EXPECT_TRUE(env.jkn().Label1->caption().endsWith(
            QStringLiteral(" ＞ %1   データ数：%2").arg(c.cond).arg(want)))
            << c.code << " " << env.jkn().Label1->caption().toStdString();
    }
}

TEST(DetailsOpening, ResetsDepthErrorAndUndoFromTheLastOpening)
{
    DetailsEnv env(kRows);
    env.app.st.bytJknDepth = 5; // left there by an earlier opening
    env.app.st.bytErr = 1;      // a stale cancel
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    EXPECT_EQ(env.jkn().depth(), 1);
    EXPECT_EQ(env.fx.msg.count(), 0);
    // Depth 5 refuses a narrowing, so this double-click gets through only if the opening really
    // put the depth back to 1.
    env.dbl(1, 6);
    EXPECT_EQ(env.jkn().depth(), 2);
    EXPECT_TRUE(env.jkn().Command5->isEnabled());
}

TEST(DetailsOpening, EndingApplicationFailsTheLoadWithoutMessage)
{
    DetailsEnv env(kRows);
    // The load then reports its failure through bytJknClose. open() answers by unloading the
    // window and returning false, and the opener must be usable again after that.
    env.app.st.bytEnd = 1;
    EXPECT_FALSE(env.open(21, QStringLiteral("詳細")));
    EXPECT_EQ(env.fx.msg.count(), 0);
    EXPECT_TRUE(env.sosu.isEnabled());
}

// ---- the one narrowing routine over the columns --------------------------------------------

TEST(DetailsNarrowing, EachColumnNarrowsByItsRuleAndRecordsItsLevel)
{
    // `code` only picks the layout here, 21 for sum and 22 for count, since both codes show all
    // draws. The same `col` can therefore mean another kind: column 4 is the total under 21 and
    // the odd/even split under 22.
    struct Case {
        int code;
        int col;
        int kaisuKanzen, hinichiKanzen;
        QString prefix; // of the recorded level
        int tailLen;    // 0: whole text
    };
    const Case cases[] = {
        {21, 0, 0, 0, QStringLiteral("回数："), 1}, {21, 0, 1, 0, QStringLiteral("回数："), 2},
        {21, 1, 0, 1, QStringLiteral("日付："), 2}, {22, 1, 0, 0, QStringLiteral("日付："), 1},
        {21, 4, 0, 0, QStringLiteral("総数："), 0}, {21, 5, 0, 0, QString(), 0},
        {22, 4, 0, 0, QString(), 0},                {22, 5, 0, 0, QStringLiteral("間隔合計："), 0},
        {21, 6, 0, 0, QString(), 0},                {22, 7, 0, 0, QString(), 0},
        {21, 8, 0, 0, QStringLiteral("月齢："), 1}, {22, 9, 0, 0, QString(), 0},
        {21, 10, 0, 0, QString(), 0},
    };
    for (const Case& c : cases) {
        DetailsEnv env(kRows);
        env.app.st.bytKaisuKanzen = uint8_t(c.kaisuKanzen);
        env.app.st.bytHinichiKanzen = uint8_t(c.hinichiKanzen);
        ASSERT_TRUE(env.open(c.code, QStringLiteral("詳細")));
        // Read before the double-click, because the narrowing rewrites the grid and row 3 may hold
        // another draw afterwards, or none.
        const QString chosen = env.cell(3, c.col);
        // Blanks go first and the tail is cut second. The other way round, "12 " with a tail of 1
        // would give a blank instead of "2".
        const auto key = [&](const QString& s) {
            const QString t = s.trimmed();
            return c.tailLen ? tail(t, c.tailLen) : t;
        };
        // Counted on the full grid before the narrowing. It is at least 1, as row 3 matches
        // itself.
        int want = 0;
        for (int r = 1; r <= kRows; ++r)
            want += key(env.cell(r, c.col)) == key(chosen) ? 1 : 0;
        env.dbl(3, c.col);
        SCOPED_TRACE(testing::Message() << "code " << c.code << " col " << c.col);
        // Has to stop the test on a mismatch, since the loop below reads `want` rows and fewer may
        // be there.
        ASSERT_EQ(env.dataRows(), want);
        for (int r = 1; r <= want; ++r)
            EXPECT_EQ(key(env.cell(r, c.col)), key(chosen));
        // The moon age keeps its whole text in the level, though it matches by tail.
        const QString level = c.prefix + (c.col == 0 || c.col == 1 ? tail(chosen, c.tailLen) : chosen.trimmed());
        // The first narrowing fills strCrumb[0] and takes the depth from 1 to 2, so the text of
        // depth d stands at index d - 2.
        EXPECT_EQ(env.jkn().strCrumb[0], level);
        EXPECT_TRUE(env.jkn().Label1->caption().endsWith(QStringLiteral(" ＞ %1   データ数：%2").arg(level).arg(want)))
            << env.jkn().Label1->caption().toStdString();
        EXPECT_EQ(env.jkn().depth(), 2);
        // The grey end row has moved up with the shorter table and sits right below the last kept
        // row.
        EXPECT_EQ(env.jkn().MSFlexGrid2->cellBackColorAt(want + 1, 0), 0x808080u);
    }
}

TEST(DetailsNarrowing, RefusalsLeaveGridTrailAndUndoAlone)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    const QString before = j.Label1->caption();
    // Weekday and drawn numbers are not narrowed by a double-click, and column 11 lies past the
    // eleven titled ones.
    for (int col : {2, 3, 11}) {
        env.dbl(2, col);
        EXPECT_EQ(env.dataRows(), kRows) << col;
    }
    // Column 6 does narrow when a data row is clicked and nothing else runs, so in these three
    // tries the refusal comes from the row or from the busy flag, not from the column.
    env.dbl(0, 6);              // header row
    env.dbl(kRows + 1, 6);      // end row
    env.app.st.bytBusy = 1;     // another command runs
    env.dbl(2, 6);
    env.app.st.bytBusy = 0;
    EXPECT_EQ(j.Label1->caption(), before);
    EXPECT_TRUE(j.strNarrowValue.isEmpty());
    EXPECT_EQ(j.strCrumb[0], QString());
    EXPECT_EQ(j.depth(), 1);

    // A kind already in the caption: an odd/even split after an odd/even split.
    env.dbl(2, 5);
    ASSERT_EQ(j.depth(), 2);
    const QString narrowed = j.Label1->caption();
    // After the first split all rows left share one value in column 5. The refusal must leave that
    // level alone, including the way back from it.
    env.dbl(1, 5);
    EXPECT_EQ(j.Label1->caption(), narrowed);
    EXPECT_EQ(j.depth(), 2);
    EXPECT_TRUE(j.Command5->isEnabled());
}

// ---- five levels, snapshots and undo -----------------------------------------------------

namespace {

// Narrows by the columns in turn (on the first row) and checks the depth climbs.
void narrowFourTimes(DetailsEnv& env, std::vector<int>* counts, std::vector<QString>* captions)
{
    frmJkn& j = env.jkn();
    // Both lists end up with five entries, and index d - 1 holds the state at depth d: the first
    // is the state before any narrowing, the last the one at depth 5.
    counts->push_back(env.dataRows());
    captions->push_back(j.Label1->caption());
    // Four columns of different kinds, because a kind that is already in the caption is refused
    // and the depth would stop climbing. Row 1 always matches itself, so a narrowing never runs
    // empty.
    for (int col : {10, 9, 5, 7}) {
        env.dbl(1, col);
        counts->push_back(env.dataRows());
        captions->push_back(j.Label1->caption());
    }
}

} // namespace

TEST(DetailsUndo, FiveLevelsAndBackWithTheCountScreensSearchText)
{
    // The count screen's own narrowing text carries extra "＞": the depth must not care.
    for (const QString& narrow : {QString(), QStringLiteral("検索条件"), QStringLiteral("選択した絞り込み条件＞検索条件")}) {
        DetailsEnv env(kRows);
        env.kosu.setCaption(QStringLiteral("Label42"), narrow);
        ASSERT_TRUE(env.open(22, QStringLiteral("詳細")));
        frmJkn& j = env.jkn();
        std::vector<int> counts;
        std::vector<QString> captions;
        narrowFourTimes(env, &counts, &captions);
        SCOPED_TRACE(narrow.toStdString());
        ASSERT_EQ(j.depth(), 5);
        // Each level must lose rows. With equal counts the comparison after an undo would pass
        // even if the rows had not come back.
        for (int d = 1; d < 5; ++d)
            ASSERT_LT(counts[d], counts[d - 1]) << d;
        EXPECT_FALSE(j.strCrumb[3].isEmpty());

        // Depth 5 refuses both ways in, and nothing reaches a sixth level.
        env.dbl(1, 6);
        // Column 6 is not among the four kinds used above, so it is the depth that refuses it and
        // not the test for a repeated kind.
        j.MSFlexGrid2->setRow(1);
        j.MSFlexGrid2->setCol(6);
        j.mnuRef_Click();
        EXPECT_TRUE(j.strCrumb[4].isEmpty());
        EXPECT_EQ(env.dataRows(), counts[4]);

        // One click goes back exactly one level: from depth 5 the first click must restore the
        // rows and caption stored at index 3, those of depth 4. The button goes grey on reaching
        // depth 1.
        for (int d = 4; d >= 1; --d) {
            j.Command5->click();
            EXPECT_EQ(j.depth(), d);
            EXPECT_EQ(env.dataRows(), counts[size_t(d - 1)]);
            EXPECT_EQ(j.Label1->caption(), captions[size_t(d - 1)]);
            EXPECT_EQ(j.Command5->isEnabled(), d >= 2);
        }
        EXPECT_TRUE(j.strCrumb[0].isEmpty());
        EXPECT_FALSE(j.Label1->caption().contains(QStringLiteral("-1")));
    }
}

// ---- closing while a command runs ----------------------------------------------------------

TEST(DetailsClose, ACloseDuringANarrowingWaitsForIt)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    bool tried = false;
    // The narrowing runs this hook while it works, which is where a user's click on the close box
    // would come in. `tried` lets the close happen once, although the hook may run again for later
    // rows.
    env.fx.pump.onPump = [&] {
        if (!tried && j.commandRunning()) {
            tried = true;
            j.userClose();
            // Still open: the opener must stay disabled while rows are written.
            EXPECT_TRUE(j.isLoaded());
            EXPECT_FALSE(env.sosu.isEnabled());
        }
    };
    env.dbl(1, 6);
    // The hook refers to `tried`, which is destroyed before `env`, so it must be gone by the time
    // the environment tears down. The close that was put off has already happened when dbl()
    // returns.
    env.fx.pump.onPump = nullptr;
    EXPECT_TRUE(tried);
    EXPECT_FALSE(j.isLoaded());
    EXPECT_TRUE(env.sosu.isEnabled());
    EXPECT_EQ(env.app.st.bytJknDepth, 0);
}

TEST(DetailsClose, AtShutdownTheWindowClosesAtOnceAndTheNarrowingStops)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    // bytEnd has to be set before the unload, as it is what tells the running narrowing to give
    // up. The isLoaded() test keeps a later run of the hook from unloading the window twice.
    env.fx.pump.onPump = [&] {
        if (j.commandRunning() && j.isLoaded()) {
            env.app.st.bytEnd = 1;
            j.unload(UnloadMode::Code);
        }
    };
    env.dbl(1, 6);
    env.fx.pump.onPump = nullptr;
    // The command comes back to a window that was unloaded under it, and must end there without
    // writing on or reporting an error.
    EXPECT_FALSE(j.isLoaded());
    EXPECT_EQ(env.fx.msg.count(), 0);
}

// ---- colour filters ----------------------------------------------------------------------

TEST(DetailsColourFilter, MarkedRowsBecomeALevelWithUndo)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    const QString before = j.Label1->caption();
    // Nothing marked: nothing happens.
    j.Command11->click();
    EXPECT_EQ(env.fx.msg.count(), 0);
    EXPECT_EQ(env.dataRows(), kRows);

    // Remembered by draw number, because the filter moves these rows up to 1, 2 and 3.
    const QStringList keep = {env.cell(2, 0), env.cell(7, 0), env.cell(30, 0)};
    // A mark in any column keeps its row, and the two marks in row 2 must still give one row only.
    // With the marks in rows 7 and 30 that makes three.
    j.MSFlexGrid2->setCellBackColorAt(2, 3, 0x80C0FF);
    j.MSFlexGrid2->setCellBackColorAt(2, 5, 0x80C0FF);
    j.MSFlexGrid2->setCellBackColorAt(7, 0, 0x80C0FF);
    j.MSFlexGrid2->setCellBackColorAt(30, 10, 0x80C0FF);
    j.MSFlexGrid2->setCellBackColorAt(40, 1, 0xFFFF00); // another colour: not kept
    j.Command11->click();
    ASSERT_EQ(env.dataRows(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(env.cell(r + 1, 0), keep[r]);
    EXPECT_EQ(j.strCrumb[0], QStringLiteral("橙"));
    EXPECT_EQ(j.Label1->caption(), QStringLiteral("総データ ＞ 月木データ ＞ 詳細 ＞ 橙   データ数：3"));
    EXPECT_EQ(j.depth(), 2);
    EXPECT_TRUE(j.Command5->isEnabled());
    EXPECT_EQ(env.fx.msg.texts(), QStringList{QStringLiteral("橙色絞り込みが完了しました。")});
    // Same colour again is refused while its level stands.
    j.MSFlexGrid2->setCellBackColorAt(1, 0, 0x80C0FF);
    // If this were let through, only the row marked just now would be left, so three rows show
    // that the click was refused.
    j.Command11->click();
    EXPECT_EQ(env.dataRows(), 3);

    j.Command5->click();
    EXPECT_EQ(env.dataRows(), kRows);
    EXPECT_EQ(j.Label1->caption(), before);
    EXPECT_EQ(j.depth(), 1);
}

TEST(DetailsColourFilter, RefusedAtDepthFive)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(22, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    std::vector<int> counts;
    std::vector<QString> captions;
    narrowFourTimes(env, &counts, &captions);
    ASSERT_EQ(j.depth(), 5);
    // Without a marked cell the button does nothing at any depth, and the test would pass without
    // reaching the depth check.
    j.MSFlexGrid2->setCellBackColorAt(1, 0, 0xFFFF00);
    j.Command12->click();
    EXPECT_EQ(j.Label1->caption(), captions.back());
    // A refusal must not leave the busy flag set, since later double-clicks would then be ignored.
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

// ---- caption -------------------------------------------------------------------------------

TEST(DetailsCaption, ValueKindsScopesAndTrail)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    AppState& st = env.app.st;
    // One more than the data rows: 400 draws make 402 grid rows with title and end row, so n is
    // 401. Called on its own, prcJknCaption shows this number, while the opened window shows 400.
    const int n = j.MSFlexGrid2->rows() - 1;
    // `mode` picks the first segment: 0 all draws, 1 the last intDatasu draws, 2 those from
    // intFromKaisu on. `match` picks the prefix and how the value is cut. `flag` goes into all
    // three exactness flags, and only 1 asks for two digits: 10/05/13 gives 13 with flag 1 but 3
    // with flag 2.
    struct Case { int mode; int match; QString value; int flag; QString want; };
    const Case cases[] = {
        {0, 1, QStringLiteral("123"), 0, QStringLiteral("総データ ＞ 月木データ ＞ 総数：123")},
        {1, 3, QStringLiteral("7"), 0, QStringLiteral("300回データ ＞ 月木データ ＞ 出目：07")},
        {2, 5, QStringLiteral("10/05/13"), 1, QStringLiteral("第800回以降 ＞ 月木データ ＞ 日付：13")},
        {0, 5, QStringLiteral("10/05/13"), 2, QStringLiteral("総データ ＞ 月木データ ＞ 日付：3")},
        {0, 6, QStringLiteral("1234"), 1, QStringLiteral("総データ ＞ 月木データ ＞ 回数：34")},
        {0, 4, QStringLiteral("12"), 0, QStringLiteral("総データ ＞ 月木データ ＞ 月齢：2")},
    };
    st.intDatasu = 300;
    st.intFromKaisu = 800;
    for (const Case& c : cases) {
        st.bytDataMode = uint8_t(c.mode);
        st.bytJknMatch = uint8_t(c.match);
        st.strJknValue = c.value;
        st.bytHinichiKanzen = st.bytKaisuKanzen = st.bytGetureiKanzen = uint8_t(c.flag);
        j.prcJknCaption();
        EXPECT_EQ(j.Label1->caption(), c.want + QStringLiteral("   データ数：%1").arg(n));
        // The state keeps the caption without the count.
        EXPECT_EQ(st.strJknCaption, c.want);
    }
    // Level 2 empty, level 3 set: an empty segment shows.
    st.bytDataMode = 0;
    st.bytJknMatch = 0;
    st.strJknValue = QStringLiteral("v");
    j.strCrumb = {QStringLiteral("a"), QString(), QStringLiteral("c"), QString(), QString()};
    j.prcJknCaption();
    EXPECT_EQ(j.Label1->caption(), QStringLiteral("総データ ＞ 月木データ ＞ v ＞ a ＞  ＞ c   データ数：%1").arg(n));
    // A kind outside the table builds nothing and reports it.
    st.bytErr = 0;
    // The kinds run from 0 to 6, so 7 is the first one outside. The failure is reported through
    // bytErr, which has to be 0 beforehand for the check to mean anything.
    st.bytJknMatch = 7;
    j.prcJknCaption();
    EXPECT_EQ(st.bytErr, 1);
    st.bytErr = 0;
    j.strCrumb.fill(QString());
}

TEST(DetailsTrail, DuplicateTestRefusesByKind)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    struct Case { QString caption; int col; QString cell; int want; };
    // A result of 1 refuses the narrowing. For most kinds another value is refused as well, such
    // as 奇数2偶数4 after 奇数3偶数3. The zodiac sign is refused only when it is the same one: 丑 may
    // follow 子. The range 回数：4～9 does not count as a draw number level, but 回数：4 does.
    const Case cases[] = {
        {QStringLiteral("総データ ＞ 奇数3偶数3"), 5, QStringLiteral("奇数2偶数4"), 1},
        {QStringLiteral("総データ ＞ 大安"), 7, QStringLiteral("先勝"), 1},
        {QStringLiteral("総データ ＞ 回数：4"), 0, QStringLiteral("1234"), 1},
        {QStringLiteral("総データ ＞ 回数：4～9"), 0, QStringLiteral("1234"), 0},
        {QStringLiteral("総データ ＞ 詳細"), 0, QStringLiteral("1234"), 0},
        {QStringLiteral("総データ ＞ 日付：5"), 1, QStringLiteral("25/09/25"), 1},
        {QStringLiteral("総データ ＞ 総数：120"), 4, QStringLiteral("99"), 1},
        {QStringLiteral("総データ ＞ 子"), 6, QStringLiteral("子"), 1},
        {QStringLiteral("総データ ＞ 子"), 6, QStringLiteral("丑"), 0},
        {QStringLiteral("総データ ＞ U3D3"), 9, QStringLiteral("U2D4"), 1},
        {QStringLiteral("総データ ＞ N"), 10, QStringLiteral("常"), 1},
        {QStringLiteral("総データ ＞ 詳細"), 8, QStringLiteral("12"), 0},
    };
    for (const Case& c : cases) {
        // Only the caption is set and strCrumb stays empty, so the answer has to come from the
        // caption text.
        j.Label1->setCaption(c.caption);
        j.MSFlexGrid2->setTextMatrix(1, c.col, c.cell);
        j.MSFlexGrid2->setRow(1);
        j.MSFlexGrid2->setCol(c.col);
        uint8_t dummy = 0;
        EXPECT_EQ(j.fncCrumbDupCheck(dummy), c.want) << c.caption.toStdString() << " / " << c.cell.toStdString();
    }
}

// ---- a look at the window (run by hand under a display: HK_DETAILS_SHOT=/path/prefix,
// --gtest_also_run_disabled_tests) ----

TEST(DetailsLook, DISABLED_ScreenshotsOfBothLayouts)
{
    const QString prefix = qEnvironmentVariable("HK_DETAILS_SHOT");
    if (prefix.isEmpty())
        GTEST_SKIP() << "set HK_DETAILS_SHOT to write screenshots";
    for (int code : {21, 22}) {
        DetailsEnv env(kRows);
        env.kosu.setCaption(QStringLiteral("Label42"), QStringLiteral("選択した絞り込み条件"));
        ASSERT_TRUE(env.open(code, QStringLiteral("詳細")));
        frmJkn& j = env.jkn();
        env.dbl(2, 6);
        j.MSFlexGrid2->setCellBackColorAt(3, 3, 0x80C0FF);
        // Lets pending layout and paint events run, so that the picture shows the finished window.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        // The code is put straight after the prefix: /path/prefix becomes /path/prefix21.png. The
        // directory must exist already, or the save fails.
        const QString path = prefix + QString::number(code) + QStringLiteral(".png");
        ASSERT_TRUE(j.grab().save(path));
    }
}

// ---- settings the opening takes over, and the opener following the window ---------------

TEST(DetailsOpening, PaintColourScopeAndHelpTipFromTheSettings)
{
    // Settings within range are taken over as they are, while 12 becomes 9 and 2 becomes 1. The
    // corrected number must also be written back to the state, not just shown by the option
    // buttons.
    struct Case { int paint; int scope; int helpIE; int wantPaint; int wantScope; const char* tip; };
    const Case cases[] = {
        {3, 0, 1, 3, 0, "ヘルプＨＰをＩＥで開きます"},
        {12, 2, 0, 9, 1, "ヘルプＨＰのＵＲＬをクリップボードにコピーします"},
    };
    for (const Case& c : cases) {
        DetailsEnv env(kRows);
        env.app.st.bytJknPaintColor = uint8_t(c.paint);
        env.app.st.bytJknSearchAll = uint8_t(c.scope);
        env.app.st.bytHelpIE = uint8_t(c.helpIE);
        ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
        frmJkn& j = env.jkn();
        EXPECT_TRUE(j.Option1[c.wantPaint]->value());
        EXPECT_EQ(env.app.st.bytJknPaintColor, c.wantPaint);
        EXPECT_TRUE(j.Option2[c.wantScope]->value());
        EXPECT_EQ(env.app.st.bytJknSearchAll, c.wantScope);
        EXPECT_EQ(j.Command6->toolTipText(), QString::fromUtf8(c.tip));
    }
}

TEST(DetailsOpening, SumDistributionOpenerIsDisabledAndGivenBack)
{
    DetailsEnv env(kRows);
    // Registered by address and destroyed before `env`, so the details window has to be closed
    // while this form still exists.
    Form sdata(QStringLiteral("frmSdata"));
    env.app.windows.addExisting(QStringLiteral("frmSdata"), &sdata);
    sdata.load();
    env.app.st.bytSdataOpen = 1;
    // With bytSdataOpen set, two windows lie below the details window, and both have to be locked.
    // Match kind 1 is the total, which fits the value handed over.
    ASSERT_TRUE(env.open(2, realTable().sosu[0], 1));
    EXPECT_FALSE(sdata.isEnabled());
    EXPECT_FALSE(env.sosu.isEnabled());
    env.jkn().Command2->click();
    EXPECT_TRUE(sdata.isEnabled());
    env.app.st.bytSdataOpen = 0;
    sdata.unload();
}

TEST(DetailsNarrowing, AStaleErrorFlagDoesNotFailANarrowing)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(22, QStringLiteral("詳細")));
    // Set after the opening, because the opening clears the flag itself. prcJknCaption reports its
    // failure through the same flag, so a leftover 1 could be taken for a caption that failed.
    env.app.st.bytErr = 1; // left by a cancel elsewhere
    env.dbl(1, 7);
    EXPECT_EQ(env.jkn().depth(), 2);
    EXPECT_TRUE(env.jkn().isLoaded());
    EXPECT_EQ(env.fx.msg.count(), 0);
}

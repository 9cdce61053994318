// The number chart built from the real history on the count, sum and details
// screens' stand-ins: the grid and its options, the marks kept between openings,
// the stopped build, the mouse marks, the condition popup, clearing, the memo
// hand-over and closing.

#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/hosts.h"
#include "core/memomarks.h"
#include "core/waits.h"
#include "core/windows.h"
#include "mainwindow/frmmain.h"
#include "platform/controls.h"
#include "support/fakes.h"
#include "core/frmwait.h"
#include "support/pointer.h"
#include "support/realtables.h"
#include "support/standins.h"
#include "tools/chart/frmdmh.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

namespace hk {
namespace {

using test::StandInTable;

constexpr Color kPink = 0xFFC0FF, kGreen = 0x00FF00, kLightYellow = 0x80FFFF, kLightBlue = 0xFFC0C0;

class StandInJkn : public Form {
public:
    StandInJkn() : Form(QStringLiteral("frmJkn"))
    {
        grid = newControl<FlexGrid>(this, "MSFlexGrid2");
        label = newControl<Label>(this, "Label1");
    }
    // The details grid of the newest `n` rows of a table: header, draws, end row.
    void fillFrom(const StandInTable& t, int n)
    {
        load();
        grid->setCols(11);
        grid->setRows(n + 2);
        for (int r = 1; r <= n; ++r) {
            grid->setTextMatrix(r, 0, QStringLiteral("%1").arg(t.cell(PastCol::Kaisu, r - 1).toInt(), 5, 10, QLatin1Char('0')));
            grid->setTextMatrix(r, 1, t.cell(PastCol::Hiduke, r - 1));
            grid->setTextMatrix(r, 3, t.cell(PastCol::Deme, r - 1));
        }
        label->setCaption(QStringLiteral("「詳細」 条件：全データ データ数：%1").arg(n));
    }
    FlexGrid* grid = nullptr;
    Label* label = nullptr;
};

class StandInMemo : public Form, public IMemoMarks {
public:
    StandInMemo() : Form(QStringLiteral("frmMemo")) {}
    bool memoMarked(int n) const override { return n >= 1 && n <= 43 && marks[n - 1]; }
    void setMemoMarked(int n, bool on) override
    {
        if (n >= 1 && n <= 43)
            marks[n - 1] = on;
    }
    MemoMarkSet marks{};
};

class ChartTest : public ::testing::Test {
protected:
    test::FakeServices fx;
    App app;
    std::unique_ptr<frmMain> main;
    StandInTable kosu{QStringLiteral("frmKosu"), kosuListNames()};
    StandInTable sosu{QStringLiteral("frmSosu"), sosuListNames()};
    StandInJkn jkn;
    StandInMemo memo;
    Form stream{QStringLiteral("frmStream")};

    void SetUp() override
    {
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        fx.clock.set(QDateTime(QDate(2025, 9, 27), QTime(10, 0)));
        main = std::make_unique<frmMain>(app);
        app.windows.addExisting(QStringLiteral("frmJkn"), &jkn);
        app.windows.addExisting(QStringLiteral("frmMemo"), &memo);
        app.windows.addExisting(QStringLiteral("frmStream"), &stream);
        wireChart(app);
    }
    void TearDown() override
    {
        app.st.bytEnd = 1;
        for (Form* f : std::initializer_list<Form*>{chart(), &kosu, &sosu, &jkn, &memo, &stream})
            if (f && f->isLoaded())
                f->unload();
        unloadWait(app);
        delete app.fWait;
        app.fWait = nullptr;
    }

    frmDmh* chart() { return findWindowAs<frmDmh>(app, QStringLiteral("frmDmh")); }

    void countScreen(int rows = 2037)
    {
        kosu.wireInto(app, false);
        ASSERT_TRUE(test::fillRealTable(app, kosu, false, rows));
        kosu.setCaption(QStringLiteral("Label50"), QStringLiteral("全データ"));
        kosu.setCaption(QStringLiteral("Label31"), QStringLiteral("月木データ"));
        app.st.bytKosuGamen = 1;
    }

    // What the openers' "出目表(&S)" does.
    bool open()
    {
        if (app.st.bytBusy == 1)
            return false;
        app.st.bytBusy = 1;
        showWindow(app, QStringLiteral("frmDmh"));
        prcWaitDmh(app);
        if (app.st.bytErr == 1) {
            chart()->unload();
            app.st.bytErr = 0;
            return false;
        }
        app.st.bytBusy = 0;
        return true;
    }

    // A click on a cell as the user makes it: the pointer comes over the cell (the
    // ruler bars follow it there), then presses and releases, all through the window,
    // so whatever lies under the pointer takes the events.
    void clickCell(int r, int c, Qt::MouseButton b = Qt::LeftButton)
    {
        FlexGrid* g = chart()->msfg1;
        g->setTopRow(std::max(1, r));
        ASSERT_FALSE(g->cellRect(r, c).isEmpty()) << r << "," << c;
        const QPoint p = test::pointIn(g->viewport(), g->cellRect(r, c).center());
        test::moveTo(chart(), p);
        test::clickAt(chart(), p, b);
    }

    Color cell(int r, int c) { return chart()->msfg1->cellBackColorAt(r, c); }
};

TEST_F(ChartTest, BuildsTheRealHistoryOfTheCountScreenWithTheDefaultOptions)
{
    countScreen();
    ASSERT_TRUE(open());
    frmDmh& d = *chart();
    FlexGrid* g = d.msfg1;
    EXPECT_EQ(g->cols(), 45);
    EXPECT_EQ(g->rows(), 2039);
    EXPECT_EQ(g->textMatrix(0, 1), QStringLiteral("01"));
    EXPECT_EQ(g->textMatrix(0, 43), QStringLiteral("43"));
    EXPECT_EQ(g->colWidth(0), 530);
    EXPECT_EQ(g->colWidth(44), 0);
    EXPECT_EQ(g->rowHeight(2038), 0);
    EXPECT_EQ(g->rowHeight(2037), 265);
    for (int r : {1, 2, 500, 2037}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g->textMatrix(r, 0), kosu.listItem(QStringLiteral("List4"), r - 1));
        EXPECT_EQ(cell(r, 0), kLightYellow);
        QStringList marked;
        for (int c = 1; c <= 43; ++c)
            if (g->textMatrix(r, c) == QStringLiteral("●"))
                marked << QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(marked.join(QLatin1Char(',')), kosu.listItem(QStringLiteral("List1"), r - 1));
    }
    for (int c = 1; c <= 43; ++c)
        ASSERT_EQ(cell(0, c), kPink);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Hoshikazu　出目表　全データ月木データ　データ数：2037"));
    EXPECT_FALSE(kosu.isEnabled());
    EXPECT_EQ(d.Check1->value(), 1);
    EXPECT_EQ(d.Check2->value(), 0);
    EXPECT_EQ(d.Check3->value(), 0);
    EXPECT_EQ(d.Check4->value(), 1);
    EXPECT_TRUE(d.Option1[0]->value());
    EXPECT_TRUE(d.Option2[0]->value());
    EXPECT_EQ(d.Option2[2]->caption(), QStringLiteral("奇数偶数割合"));
    EXPECT_TRUE(d.Option3[0]->value());
    EXPECT_EQ(g->foreColor(), 0x00FF00u);
    EXPECT_FALSE(d.Frame3->isVisible());
    EXPECT_NEAR(d.lineY->height(), 9380, 15); // whole pixels
    EXPECT_EQ(app.st.bytBusy, 0);
    EXPECT_EQ(app.st.bytErr, 0);

    d.Command2->click();
    EXPECT_FALSE(d.isLoaded());
    EXPECT_TRUE(kosu.isEnabled());
    EXPECT_EQ(app.st.bytBusy, 0);
}

TEST_F(ChartTest, StoredOptionsOutsideTheirRangesAndTheRulerHeight)
{
    struct Case {
        int rows;
        uint8_t kind, cellColor, maru;
        int kindIndex; // -1: none selected
        uint8_t kindAfter;
        int cellIndex;
        Color fore;
        int ruler;
    } cases[] = {
        {35, 10, 0, 0, 8, 10, 0, 0x00FF00, 9380},
        {34, 11, 6, 5, -1, 11, 6, 0x00C0C0, 34 * 270 - 70},
        {33, 3, 2, 2, -1, 3, 2, 0x0000FF, 33 * 270 - 70},
        {0, 0, 9, 7, 0, 1, 7, 0x0040C0, 0}, // no draws: the ruler stays at zero height
    };
    countScreen(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        while (kosu.listCount(QStringLiteral("List7")) > c.rows)
            for (PastCol col : {PastCol::Kaisu, PastCol::Deme, PastCol::Eto})
                kosu.removeListItem(kosu.listOf(col), kosu.listCount(kosu.listOf(col)) - 1);
        app.st.bytDmhJouken = c.kind;
        app.st.bytDmhCellColor = c.cellColor;
        app.st.bytDmhMaruColor = c.maru;
        ASSERT_TRUE(open());
        frmDmh& d = *chart();
        EXPECT_EQ(d.msfg1->rows(), c.rows + 2);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(d.Option2[i]->value(), i == c.kindIndex) << i;
        EXPECT_EQ(app.st.bytDmhJouken, c.kindAfter);
        EXPECT_TRUE(d.Option1[c.cellIndex]->value());
        EXPECT_EQ(app.st.bytDmhCellColor, c.cellIndex);
        EXPECT_EQ(d.msfg1->foreColor(), c.fore);
        EXPECT_NEAR(d.lineY->height(), c.ruler, 15); // whole pixels
        d.Command2->click();
    }
}

TEST_F(ChartTest, MarksOnNumbersAndDrawsAreKeptUntilTheNextOpeningCellColoursAreNot)
{
    countScreen(60);
    ASSERT_TRUE(open());
    clickCell(0, 7);
    clickCell(0, 21);
    clickCell(0, 21);
    clickCell(0, 33);
    clickCell(2, 0);
    clickCell(5, 10, Qt::RightButton);
    EXPECT_EQ(cell(0, 7), kGreen);
    EXPECT_EQ(cell(0, 21), kPink);
    EXPECT_EQ(cell(2, 0), kLightBlue);
    EXPECT_EQ(cell(5, 10), 0xC0E0FFu); // a right-button release marks as the left does
    chart()->Command2->click();
    EXPECT_EQ(app.st.bytDmhMark[6], 1);
    EXPECT_EQ(app.st.bytDmhMark[20], 0);
    EXPECT_EQ(main->List6.size(), 61);
    EXPECT_EQ(main->List6[1], QStringLiteral("1"));

    ASSERT_TRUE(open());
    EXPECT_EQ(cell(0, 7), kGreen);
    EXPECT_EQ(cell(0, 33), kGreen);
    EXPECT_EQ(cell(0, 21), kPink);
    EXPECT_EQ(cell(2, 0), kLightBlue);
    EXPECT_EQ(cell(3, 0), kLightYellow);
    EXPECT_EQ(cell(5, 10), 0u);
    EXPECT_TRUE(main->List6.isEmpty());
}

TEST_F(ChartTest, StoppedBuildIsClosedAndKeepsTheMarksOfThePreviousOpening)
{
    countScreen(300);
    app.st.bytDmhMark[4] = 1;
    main->List6 = QStringList{QStringLiteral("0"), QStringLiteral("1")};
    int pumps = 0;
    fx.pump.onPump = [&] {
        if (++pumps == 20)
            app.st.bytErr = 1; // the wait dialog's cancel
    };
    EXPECT_FALSE(open());
    EXPECT_FALSE(chart()->isLoaded());
    EXPECT_EQ(app.st.bytErr, 0);
    EXPECT_EQ(app.st.bytBusy, 0);
    EXPECT_TRUE(kosu.isEnabled());
    EXPECT_EQ(app.st.bytDmhMark[4], 1);
    EXPECT_EQ(main->List6, (QStringList{QStringLiteral("0"), QStringLiteral("1")}));

    // A cancel left over from elsewhere does not stop the next build.
    fx.pump.onPump = nullptr;
    app.st.bytErr = 1;
    ASSERT_TRUE(open());
    EXPECT_EQ(cell(0, 5), kGreen);
    EXPECT_EQ(cell(2, 0), kLightBlue);
}

// キャンセル pressed on the wait dialog as it comes up or while the rows are written:
// the build stops at the step that brought the press and writes no later row (seen
// at the opener's one wait pump that follows); the opener then closes the chart.
TEST_F(ChartTest, TheWaitDialogsCancelStopsTheBuildAtTheRowItCameWith)
{
    countScreen(300);
    for (int at : {1, 20, 299}) {
        SCOPED_TRACE(at);
        int pumps = 0, pumpsAfter = 0, rowsAtPress = -1, rowsAfter = -1;
        bool pressed = false;
        const auto rowsWritten = [&] {
            int n = 0;
            FlexGrid* g = chart()->msfg1;
            while (n + 1 < g->rows() && !g->textMatrix(n + 1, 0).isEmpty())
                ++n;
            return n;
        };
        fx.pump.onPump = [&] {
            if (pressed) {
                if (++pumpsAfter == 1)
                    rowsAfter = rowsWritten();
                return;
            }
            if (app.fWait && app.fWait->isVisible() && ++pumps == at) {
                pressed = true;
                rowsAtPress = rowsWritten();
                test::clickOn(app.fWait->Command1);
            }
        };
        EXPECT_FALSE(open());
        fx.pump.onPump = nullptr;
        ASSERT_TRUE(pressed);
        EXPECT_EQ(pumpsAfter, 1) << "the build went on stepping after the cancel";
        EXPECT_EQ(rowsAfter, rowsAtPress) << "rows were written after the cancel";
        EXPECT_FALSE(chart()->isLoaded());
        EXPECT_EQ(app.st.bytBusy, 0);
    }
}

TEST_F(ChartTest, ColumnAndRowTogglesAndTheConditionPopup)
{
    countScreen(60);
    ASSERT_TRUE(open());
    frmDmh& d = *chart();
    // Condition shown (default): a "●" cell shows the draw's date and is marked too.
    const QString deme = kosu.listItem(QStringLiteral("List1"), 3);
    const int n = deme.left(2).toInt();
    clickCell(4, n);
    EXPECT_EQ(cell(4, n), 0xC0E0FFu);
    EXPECT_TRUE(d.Frame3->isVisible());
    EXPECT_EQ(d.Label1->caption(), kosu.listItem(QStringLiteral("List5"), 3));
    // Another kind, the popup follows at once.
    d.Option2[8]->setValue(true);
    EXPECT_EQ(d.Label1->caption(), kosu.listItem(QStringLiteral("List12"), 3));
    // A row header hides it; so does a header number.
    clickCell(4, 0);
    EXPECT_FALSE(d.Frame3->isVisible());

    // 縦 and 横 untick the condition box; both on toggle a column and a row.
    d.Check2->setValue(1);
    d.Check3->setValue(1);
    EXPECT_EQ(d.Check4->value(), 0);
    EXPECT_EQ(app.st.bytDmhJoukenShow, 0);
    d.Option1[6]->setValue(true); // 赤
    d.msfg1->setCellBackColorAt(10, 20, 0x0000FF);
    clickCell(10, 20);
    EXPECT_EQ(cell(10, 20), 0x0000FFu); // had the colour: toggled twice, keeps it
    EXPECT_EQ(cell(1, 20), 0x0000FFu);
    EXPECT_EQ(cell(60, 20), 0x0000FFu);
    EXPECT_EQ(cell(10, 1), 0x0000FFu);
    EXPECT_EQ(cell(10, 43), 0x0000FFu);
    EXPECT_EQ(cell(61, 20), 0u); // the end row is not a draw
    clickCell(12, 30);
    EXPECT_EQ(cell(12, 30), kWhite); // lacked it: toggled twice, ends white
    EXPECT_EQ(cell(12, 29), 0x0000FFu);

    // Ticking the condition box again unticks both with a notice each.
    d.Check4->setValue(1);
    EXPECT_EQ(fx.msg.texts(), (QStringList{QStringLiteral("縦の色選択のチェックを外します。"),
                                           QStringLiteral("横の色選択のチェックを外します。")}));
    EXPECT_EQ(app.st.bytDmhTate, 0);
    EXPECT_EQ(app.st.bytDmhYoko, 0);
}

// The ruler bars follow the pointer and lie right under it; with the ruler on (the
// default) a click marks a header number, a row header and a "●" cell (with its
// condition popup) exactly as with the ruler off.
TEST_F(ChartTest, TheRulerUnderThePointerNeverTakesTheClick)
{
    countScreen(60);
    for (int ruler : {1, 0}) {
        SCOPED_TRACE(ruler);
        app.st.bytDmhRuler = ruler;
        ASSERT_TRUE(open());
        frmDmh& d = *chart();
        // Other cells on each pass: the number marks are kept between openings.
        const int number = 7 + ruler, draw = 2 + ruler, row = 4 + ruler;
        const int n = kosu.listItem(QStringLiteral("List1"), row - 1).left(2).toInt();
        clickCell(0, number);
        clickCell(draw, 0);
        clickCell(row, n);
        EXPECT_EQ(d.lineX->isVisible(), ruler == 1);
        EXPECT_EQ(cell(0, number), kGreen);
        EXPECT_EQ(cell(draw, 0), kLightBlue);
        EXPECT_EQ(cell(row, n), 0xC0E0FFu);
        EXPECT_TRUE(d.Frame3->isVisible());
        EXPECT_EQ(d.Label1->caption(), kosu.listItem(QStringLiteral("List5"), row - 1));
        d.Command2->click();
    }
}

// Where controls lie over one another on the chart: the ruler bars and the grid they
// cross, the condition popup over the grid. The pointer first moves to the point (the
// bars follow it), then the window's dispatch is asked who takes a press there.
TEST_F(ChartTest, WhatTakesAPressWhereControlsLieOverOneAnother)
{
    countScreen(60);
    ASSERT_TRUE(open());
    frmDmh& d = *chart();
    FlexGrid* g = d.msfg1;
    QWidget* vp = g->viewport();
    const auto cellPoint = [&](int r, int c) { return test::pointIn(vp, g->cellRect(r, c).center()); };
    const int n = kosu.listItem(QStringLiteral("List1"), 3).left(2).toInt();
    struct Case {
        const char* where;
        QPoint at;
        bool xBar, yBar; // which bars the move shows
        bool under;      // and whether they lie under the pointer
        QWidget* takes;
    };
    const Case cases[] = {
        {"a draw's cell: both bars cross there", cellPoint(10, 12), true, true, true, vp},
        {"a \"●\" cell", cellPoint(4, n), true, true, true, vp},
        // The vertical bar starts below the header row, the horizontal one right of
        // the row headers.
        {"header number: the vertical bar only", cellPoint(0, 12), false, true, false, vp},
        {"row header: the horizontal bar only", cellPoint(10, 0), true, false, false, vp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        test::moveTo(&d, c.at);
        EXPECT_EQ(d.lineX->isVisible(), c.xBar);
        EXPECT_EQ(d.lineY->isVisible(), c.yBar);
        if (c.under) {
            EXPECT_EQ(d.lineX->geometry().contains(c.at), c.xBar);
            EXPECT_EQ(d.lineY->geometry().contains(c.at), c.yBar);
        }
        EXPECT_EQ(test::widgetAt(&d, c.at), c.takes);
    }

    // The condition popup lies over the grid: a press on it is the popup's.
    clickCell(4, n);
    ASSERT_TRUE(d.Frame3->isVisible());
    const QPoint onPopup = test::pointIn(d.Frame3, QPoint(d.Frame3->QWidget::width() - 3, 3));
    QWidget* w = test::widgetAt(&d, onPopup);
    EXPECT_TRUE(w == d.Frame3 || w == d.Label1) << (w ? w->objectName().toStdString() : "");
}

TEST_F(ChartTest, ClearAsksOnlyWhenThereAreMarks)
{
    countScreen(40);
    ASSERT_TRUE(open());
    frmDmh& d = *chart();
    d.Command4->click();
    EXPECT_EQ(fx.msg.count(), 0);

    d.msfg1->setCellBackColorAt(3, 3, 0x0000FF);
    fx.msg.pushAnswer(MsgAnswer::No);
    d.Command4->click();
    EXPECT_EQ(cell(3, 3), 0x0000FFu);
    fx.msg.pushAnswer(MsgAnswer::Yes);
    clickCell(0, 9);
    clickCell(7, 0);
    d.Command4->click();
    EXPECT_EQ(fx.msg.texts(), (QStringList(2, QStringLiteral("すべての色選択及び条件をクリアーしますか？"))));
    EXPECT_EQ(cell(3, 3), 0u);
    EXPECT_EQ(cell(0, 9), kPink);
    EXPECT_EQ(cell(7, 0), kLightYellow);
    EXPECT_EQ(app.st.bytBusy, 0);
}

TEST_F(ChartTest, HelpButtonGivesTheHelpPageEitherWay)
{
    countScreen(40);
    ASSERT_TRUE(open());
    frmDmh& d = *chart();
    app.st.bytHelpIE = 0;
    test::clickOn(d.Command5);
    EXPECT_EQ(fx.desktop.clipboardText(), hosts::helpPageUrl());
    app.st.bytHelpIE = 1;
    test::clickOn(d.Command5);
    EXPECT_EQ(fx.desktop.openedUrls(), QStringList{hosts::helpPageUrl()});
    EXPECT_EQ(app.st.bytBusy, 0);
    // While another command runs the button does nothing.
    app.st.bytBusy = 1;
    test::clickOn(d.Command5);
    EXPECT_EQ(fx.desktop.openedUrls().size(), 1);
    app.st.bytBusy = 0;
}

TEST_F(ChartTest, MarkedNumbersGoToTheMemo)
{
    countScreen(40);
    ASSERT_TRUE(open());
    frmDmh& d = *chart();
    d.Command3->click();
    EXPECT_EQ(fx.msg.texts(), QStringList{QStringLiteral("「出目表」に上部数値の選択がありません。")});
    EXPECT_FALSE(memo.isLoaded());

    fx.msg.clear();
    clickCell(0, 2);
    clickCell(0, 43);
    d.Command3->click();
    EXPECT_TRUE(memo.isLoaded());
    EXPECT_EQ(fx.msg.count(), 0);
    EXPECT_TRUE(memo.marks[1] && memo.marks[42]);
    EXPECT_EQ(std::count(memo.marks.begin(), memo.marks.end(), true), 2);

    // A memo with marks asks; No changes nothing, Yes overwrites (01 turns white).
    clickCell(0, 2);
    clickCell(0, 1);
    fx.msg.pushAnswer(MsgAnswer::No);
    d.Command3->click();
    EXPECT_TRUE(memo.marks[1]);
    fx.msg.pushAnswer(MsgAnswer::Yes);
    d.Command3->click();
    EXPECT_TRUE(memo.marks[0]);
    EXPECT_FALSE(memo.marks[1]);
    EXPECT_TRUE(memo.marks[42]);
}

TEST_F(ChartTest, DetailsScreenIsTheSourceWhileLoadedAndClosingEndsTheStream)
{
    countScreen(100);
    jkn.fillFrom(kosu, 33);
    stream.load();
    app.st.bytStreamEnd = 1;
    ASSERT_TRUE(open());
    frmDmh& d = *chart();
    EXPECT_EQ(d.bytDmhSource, 2);
    EXPECT_EQ(d.msfg1->rows(), 35);
    EXPECT_EQ(d.msfg1->textMatrix(1, 0), QStringLiteral("02037"));
    EXPECT_NEAR(d.lineY->height(), 9380, 15); // whole pixels
    EXPECT_FALSE(jkn.isEnabled());
    EXPECT_TRUE(kosu.isEnabled());
    EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral("データ数：33")));
    const int n = kosu.listItem(QStringLiteral("List1"), 0).left(2).toInt();
    clickCell(1, n);
    EXPECT_EQ(d.Label1->caption(), kosu.listItem(QStringLiteral("List5"), 0)); // details grid column 1
    d.Command2->click();
    EXPECT_TRUE(jkn.isEnabled());
    EXPECT_FALSE(stream.isLoaded());
    EXPECT_EQ(app.st.bytStreamEnd, 0);
}

} // namespace
} // namespace hk

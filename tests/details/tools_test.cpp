// The details grid's tools in the window, on the real history: the grid's mouse
// dispatch (driven by real mouse events), the search panel and its search, colour
// marks and their commands, the CSV export and the tool buttons.
#include "details/detailsenv.h"
#include "details/gridtools.h"

#include "core/frmwait.h"
#include "core/hosts.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;
using details::kMarkLightBlue;
using details::kMarkOrange;

namespace {

// Row 0 of the grid holds the titles, rows 1 to kRows the draws, and row kRows + 1 the grey end
// row, so loops over the draws run from 1 to kRows inclusive and skip both outer rows.
constexpr int kRows = 400;

// Takes text known only at run time, such as the const char* fields of the case tables, which
// QStringLiteral cannot wrap.
QString m(const char* s) { return QString::fromUtf8(s); }

// A press and release of `button` at a point of the grid's viewport, as the user
// makes it.
void releaseAt(FlexGrid* g, QPoint p, Qt::MouseButton button)
{
    // The events go straight to the viewport with sendEvent, so the handlers have finished when
    // the helper returns. It also means that a panel lying over the cell does not intercept them;
    // which control really takes a press at a point is a matter for the pointer tests.
    const QPoint global = g->viewport()->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &press);
    // On a release the set of held buttons is already empty, hence NoButton beside the button that
    // was let go.
    QMouseEvent release(QEvent::MouseButtonRelease, p, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &release);
}

// Over the middle of cell (r, c), scrolled into view.
void clickCell(frmJkn& j, int r, int c, Qt::MouseButton button = Qt::LeftButton)
{
    FlexGrid* g = j.MSFlexGrid2;
    // The title row needs no scrolling. A data row is made the top row first, because a row
    // outside the view would have no rectangle to click in.
    if (r > 0)
        g->setTopRow(r);
    const QRect rect = g->cellRect(r, c);
    // A fatal assertion leaves just this helper, not the test that called it, so a cell that
    // cannot be shown fails here and the test goes on without the click.
    ASSERT_FALSE(rect.isEmpty()) << r << "," << c;
    releaseAt(g, rect.center(), button);
}

// Right of the last column (the untitled column 11 counts there).
void clickRightOfColumns(frmJkn& j, Qt::MouseButton button = Qt::LeftButton)
{
    FlexGrid* g = j.MSFlexGrid2;
    // Column 10 is the last one with a title. The point lies 8 pixels beyond its right edge at the
    // height of row 1, so row 1 must be in view when this is called.
    const QRect last = g->cellRect(1, 10);
    ASSERT_FALSE(last.isEmpty());
    releaseAt(g, QPoint(last.right() + 8, last.center().y()), button);
}

// The menu answers in place of the user; records what it showed.
struct MenuAnswer {
    // Stays empty when no menu was opened, which lets a test tell a menu that never came up from
    // one that did.
    QStringList shown;
    explicit MenuAnswer(const QString& choice)
    {
        // The chooser is set for the whole PopupMenu class and keeps a pointer to this object. The
        // object must therefore stay in scope for as long as a click may open a menu.
        PopupMenu::setChooser([this, choice](const PopupMenu& menu) {
            shown = menu.visibleItems();
            return choice;
        });
    }
    // Takes the chooser away again, so that no later menu calls into a destroyed object.
    ~MenuAnswer() { PopupMenu::setChooser({}); }
};

// Counts over the whole grid, title row, end row and untitled column included. A total that
// matches the expected hits therefore also shows that no mark of that colour landed outside them.
int countColour(frmJkn& j, Color c)
{
    int n = 0;
    FlexGrid* g = j.MSFlexGrid2;
    for (int r = 0; r < g->rows(); ++r)
        for (int k = 0; k < g->cols(); ++k)
            n += g->cellBackColorAt(r, k) == c ? 1 : 0;
    return n;
}

// Both conditions count. A running search disables the panel, and closing disables it and moves it
// to kParkedLeft, so neither state passes for open.
bool panelOpen(frmJkn& j) { return j.Frame1->enabled() && j.Frame1->left() < details::kParkedLeft; }

// Every tool the open panel switches off, and back.
void expectToolsEnabled(frmJkn& j, bool on)
{
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(j.Option1[i]->enabled(), on) << i;
    // Command5 is left out because its state after closing depends on the depth of narrowing; the
    // tests that open the panel check it separately.
    for (CommandButton* b : {j.Command4, j.Command1, j.Command8, j.Command7, j.Command9, j.Command11, j.Command12,
                             j.Command13, j.Command14, j.Command3, j.Command6})
        EXPECT_EQ(b->enabled(), on) << b->objectName().toStdString();
    // Command2 is the exception: it stays enabled in both states, whatever `on` says.
    EXPECT_TRUE(j.Command2->enabled());
}

// Opens the panel from a column's header, sets the text and runs the search.
void searchColumn(DetailsEnv& env, int col, const QString& text)
{
    frmJkn& j = env.jkn();
    // A header click opens the panel in the stored scope, so the scope is set to the column first.
    // The click must come before the search button, because it also stores the column's title,
    // without which the search ends silently.
    env.app.st.bytJknSearchAll = 0;
    clickCell(j, 0, col, Qt::RightButton);
    ASSERT_TRUE(panelOpen(j));
    j.Option2[0]->setValue(true);
    j.Text1->setText(text);
    j.Command10->click();
}

// Searches in all-cells scope, reached through the menu of a data cell. Cell (3, 6) is just a
// place to right-click and does not limit the search; the menu answer has to live until the click
// has been handled.
void searchAll(DetailsEnv& env, const QString& text)
{
    frmJkn& j = env.jkn();
    MenuAnswer menu(QStringLiteral("mnuAll"));
    clickCell(j, 3, 6, Qt::RightButton);
    ASSERT_TRUE(panelOpen(j));
    j.Text1->setText(text);
    j.Command10->click();
}

// After any search: the panel is parked and empty, the tools are back, nothing busy.
void expectSearchEnded(DetailsEnv& env)
{
    frmJkn& j = env.jkn();
    EXPECT_FALSE(j.Frame1->enabled());
    EXPECT_EQ(j.Frame1->left(), details::kParkedLeft);
    EXPECT_TRUE(j.Text1->text().isEmpty());
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(j.MSFlexGrid2->redraw());
    // The wait dialog must be gone as well, since a search that runs loads it while it looks
    // through the cells.
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
    expectToolsEnabled(j, true);
}

} // namespace

// ---- the grid's mouse dispatch and painting --------------------------------------------

TEST(DetailsPaint, ClicksPaintToggleAndReplaceWithTheChosenColour)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    FlexGrid* g = j.MSFlexGrid2;
    // Choosing an option stores its index as the paint colour, here 3 for orange. The clicks that
    // follow paint with that stored index.
    j.Option1[3]->setValue(true); // 橙
    EXPECT_EQ(env.app.st.bytJknPaintColor, 3);
    clickCell(j, 5, 4);
    EXPECT_EQ(g->cellBackColorAt(5, 4), kMarkOrange);
    EXPECT_EQ(g->row(), 5);
    EXPECT_EQ(g->col(), 4);
    // A second click with the same colour takes the mark off again, and the third puts it back, so
    // that the green click below meets an orange cell and has to replace the colour rather than
    // toggle it.
    clickCell(j, 5, 4);
    EXPECT_EQ(g->cellBackColorAt(5, 4), kWhite);
    clickCell(j, 5, 4);
    j.Option1[1]->setValue(true); // 緑
    // The middle button paints like the left one.
    clickCell(j, 5, 4, Qt::MiddleButton);
    EXPECT_EQ(g->cellBackColorAt(5, 4), 0x00FF00u);
    j.Option1[9]->setValue(true); // 白
    EXPECT_EQ(env.app.st.bytJknPaintColor, 9);
    // White works on both kinds of cell: (5, 4) is green and loses its mark, while (6, 4) was
    // never marked and stays white.
    clickCell(j, 5, 4);
    clickCell(j, 6, 4);
    EXPECT_EQ(g->cellBackColorAt(5, 4), kWhite);
    EXPECT_EQ(g->cellBackColorAt(6, 4), kWhite);
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(g->redraw());

    // A header is never painted; the search text is emptied all the same.
    j.Option1[0]->setValue(true);
    const Color head = g->cellBackColorAt(0, 4);
    j.Text1->setText(m("12"));
    clickCell(j, 0, 4);
    EXPECT_EQ(g->cellBackColorAt(0, 4), head);
    EXPECT_TRUE(j.Text1->text().isEmpty());
}

TEST(DetailsPaint, AMouseUpWhileBusyDoesNothing)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    clickCell(j, 2, 2);
    // The accepted click at (2, 2) has just stored its position. The clicks made while busy are in
    // column 5, so a position stored by one of them would show up as a different x.
    const long x = j.lngJknMouseX, y = j.lngJknMouseY;
    j.Text1->setText(m("07"));
    env.app.st.bytBusy = 1;
    // Installed so that a menu opened in spite of the busy state would leave its items in `shown`.
    MenuAnswer menu(QStringLiteral("mnuAll"));
    clickCell(j, 7, 5);
    clickCell(j, 0, 5, Qt::RightButton);
    clickCell(j, 8, 5, Qt::RightButton);
    env.app.st.bytBusy = 0;
    EXPECT_EQ(j.MSFlexGrid2->cellBackColorAt(7, 5), kWhite);
    EXPECT_FALSE(panelOpen(j));
    EXPECT_TRUE(menu.shown.isEmpty());
    EXPECT_EQ(j.Text1->text(), m("07"));
    EXPECT_EQ(j.lngJknMouseX, x);
    EXPECT_EQ(j.lngJknMouseY, y);
}

TEST(DetailsPaint, RightClickMenuHidesNarrowingForWeekdayAndNumbers)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    // Columns 2 and 3 offer no narrowing by the clicked value, so mnuRef is missing there; columns
    // 6 and 0 offer both items.
    struct Case { int col; QStringList items; };
    const Case cases[] = {
        {2, {QStringLiteral("mnuAll")}},
        {3, {QStringLiteral("mnuAll")}},
        {6, {QStringLiteral("mnuRef"), QStringLiteral("mnuAll")}},
        {0, {QStringLiteral("mnuRef"), QStringLiteral("mnuAll")}},
    };
    for (const Case& c : cases) {
        MenuAnswer menu{QString()};
        clickCell(j, 4, c.col, Qt::RightButton);
        EXPECT_EQ(menu.shown, c.items) << c.col;
        EXPECT_EQ(env.app.st.bytBusy, 0);
        EXPECT_TRUE(j.MSFlexGrid2->redraw());
    }
    // The menu's narrowing works on the right-clicked cell and runs while busy.
    const QString value = env.cell(4, 6);
    // -1 means not sampled yet. The hook keeps the first busy value it sees while a command runs,
    // so a narrowing that never pumped would fail the check as well.
    int busyDuringNarrow = -1;
    env.fx.pump.onPump = [&] {
        if (busyDuringNarrow < 0 && j.commandRunning())
            busyDuringNarrow = env.app.st.bytBusy;
    };
    {
        MenuAnswer menu(QStringLiteral("mnuRef"));
        clickCell(j, 4, 6, Qt::RightButton);
    }
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(busyDuringNarrow, 1);
    // The trail's first entry is the text of the clicked cell. It was read before the click
    // because narrowing changes the rows, and row 4 may hold another draw afterwards.
    EXPECT_EQ(j.strCrumb[0], value);
    EXPECT_EQ(j.depth(), 2);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

TEST(DetailsPaint, EndRowOrLastColumnClosesThePanelAndClearsEveryMark)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    FlexGrid* g = j.MSFlexGrid2;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        // The marks are set anew in each round, since the click of the round before has cleared
        // them. One lies in column 0 to show that clearing includes the first column.
        g->setCellBackColorAt(3, 3, kMarkOrange);
        g->setCellBackColorAt(9, 0, 0x0000FF);
        clickCell(j, 0, 5, Qt::RightButton);
        ASSERT_TRUE(panelOpen(j));
        clickRightOfColumns(j, b);
        EXPECT_FALSE(panelOpen(j));
        EXPECT_EQ(g->cellBackColorAt(3, 3), kWhite);
        EXPECT_EQ(g->cellBackColorAt(9, 0), kWhite);
        EXPECT_EQ(g->cellBackColorAt(0, 0), g->cellBackColorAt(0, 1)); // header kept
        // Clearing stops before the end row, which keeps its grey.
        EXPECT_EQ(g->cellBackColorAt(g->rows() - 1, 4), 0x808080u);
        // Left on the end row's last cell: a double-click there narrows nothing.
        EXPECT_EQ(g->row(), g->rows() - 1);
        EXPECT_EQ(g->col(), 11);
        EXPECT_EQ(env.app.st.bytBusy, 0);
        expectToolsEnabled(j, true);
    }
}

TEST(DetailsPaint, AGridWithoutDrawsStillOpensAndClosesThePanel)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    FlexGrid* g = j.MSFlexGrid2;
    // The title row and the grey end row only, as a value no draw holds leaves it.
    g->setRows(2);
    for (int c = 0; c < 12; ++c) {
        // The former draw row is turned into the end row by hand: no text, grey in all twelve
        // columns and, below, no height.
        g->setTextMatrix(1, c, QString());
        g->setCellBackColorAt(1, c, 0x808080);
    }
    g->setRowHeight(1, 0);
    clickCell(j, 0, 4, Qt::RightButton);
    EXPECT_TRUE(panelOpen(j));
    // Below the header nothing but the (zero-high) end row.
    const QRect head = g->cellRect(0, 4);
    // clickCell cannot be used here, because a row of zero height has no rectangle to aim at. A
    // point 30 pixels under the header hits no cell and has to be treated like a click on the end
    // row.
    releaseAt(g, QPoint(head.center().x(), head.bottom() + 30), Qt::LeftButton);
    EXPECT_FALSE(panelOpen(j));
    EXPECT_EQ(g->cellBackColorAt(1, 4), 0x808080u);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

// ---- the search panel ----------------------------------------------------------------

TEST(DetailsSearchPanel, HeaderOpensInTheStoredScopeWithTitleAndInputMode)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    // The stored scope and the option are set together, so that the panel opens in column scope
    // and shows the column's title.
    env.app.st.bytJknSearchAll = 0;
    j.Option2[0]->setValue(true);
    clickCell(j, 0, 4, Qt::RightButton);
    EXPECT_TRUE(panelOpen(j));
    EXPECT_NEAR(j.Frame1->height(), 850, 15);
    EXPECT_TRUE(j.Option2[0]->visible());
    EXPECT_EQ(j.lblMds->caption(), m("総数から検索"));
    EXPECT_EQ(j.strJknKoumoku, m("総数"));
    EXPECT_EQ(j.Text1->imeMode(), int(TextBox::ImeAlpha));
    // The stored mouse position is relative to the grid, so the panel's top is the grid's own top
    // plus the pointer's y.
    EXPECT_NEAR(j.Frame1->left(), j.lngJknMouseX, 15);
    EXPECT_NEAR(j.Frame1->top(), j.MSFlexGrid2->top() + j.lngJknMouseY, 15);
    expectToolsEnabled(j, false);
    // Undo is off for two reasons at this point: the panel is open, and nothing has been narrowed
    // yet.
    EXPECT_FALSE(j.Command5->enabled());
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(j.MSFlexGrid2->redraw());

    // What lies under the pointer in the panel: the text box, the button, the options.
    const auto under = [&](QWidget* w) {
        // childAt may return an inner part of a control instead of the control itself. The loop
        // climbs from there until it meets the wanted widget or a direct child of the panel, so a
        // control covered by a sibling yields the sibling and the comparison fails.
        QWidget* hit = j.Frame1->childAt(w->mapTo(j.Frame1, w->rect().center()));
        while (hit && hit != w && hit->parentWidget() != j.Frame1 && hit->parentWidget())
            hit = hit->parentWidget() == w ? w : hit->parentWidget();
        return hit;
    };
    for (QWidget* w : std::initializer_list<QWidget*>{j.Text1, j.Command10, j.Option2[0], j.Option2[1], j.cmdSclose})
        EXPECT_EQ(under(w), w) << w->objectName().toStdString();

    // A right click on another header while the panel is open moves it to that column: title and
    // input mode change without closing it first.
    clickCell(j, 0, 6, Qt::RightButton);
    EXPECT_EQ(j.lblMds->caption(), m("干支から検索"));
    EXPECT_EQ(j.Text1->imeMode(), int(TextBox::ImeHiragana));

    // Stored scope 1: the title says so; 縦列 turns it into the column's title and
    // stores scope 0 without touching the input mode.
    env.app.st.bytJknSearchAll = 1;
    // The option is brought in line with the stored scope by hand, as both were set to column
    // scope at the start of the test.
    j.Option2[1]->setValue(true);
    clickCell(j, 0, 8, Qt::RightButton);
    EXPECT_EQ(j.lblMds->caption(), m("すべてから検索"));
    EXPECT_EQ(j.Text1->imeMode(), int(TextBox::ImeHiragana));
    j.Option2[0]->setValue(true);
    EXPECT_EQ(env.app.st.bytJknSearchAll, 0);
    EXPECT_EQ(j.lblMds->caption(), m("月齢から検索"));
    EXPECT_EQ(j.Text1->imeMode(), int(TextBox::ImeHiragana));

    // The close button keeps the scope and the title.
    j.Text1->setText(m("12"));
    // Closing empties the text but leaves scope and title alone, so the title still names the
    // column last opened.
    j.cmdSclose->click();
    EXPECT_FALSE(panelOpen(j));
    EXPECT_TRUE(j.Text1->text().isEmpty());
    EXPECT_EQ(j.lblMds->caption(), m("月齢から検索"));
    EXPECT_EQ(env.app.st.bytJknSearchAll, 0);
}

TEST(DetailsSearchPanel, MenuOpensInAllCellsScopeAndStoresIt)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(22, m("詳細")));
    frmJkn& j = env.jkn();
    // Starts in column scope, so that the 1 checked below can only have been stored by opening
    // through the menu.
    env.app.st.bytJknSearchAll = 0;
    j.Option2[0]->setValue(true);
    {
        MenuAnswer menu(QStringLiteral("mnuAll"));
        clickCell(j, 6, 7, Qt::RightButton);
    }
    EXPECT_TRUE(panelOpen(j));
    // Opened from the menu, the panel is lower than the 850 of a header opening, because the two
    // scope options are hidden.
    EXPECT_EQ(j.Frame1->height(), 600);
    EXPECT_FALSE(j.Option2[0]->visible());
    EXPECT_FALSE(j.Option2[1]->visible());
    EXPECT_EQ(j.lblMds->caption(), m("すべてから検索"));
    EXPECT_EQ(env.app.st.bytJknSearchAll, 1);
    expectToolsEnabled(j, false);
    EXPECT_EQ(env.app.st.bytBusy, 0);

    // The next header opening is in all-cells scope and shows the options again.
    clickCell(j, 0, 5, Qt::RightButton);
    EXPECT_NEAR(j.Frame1->height(), 850, 15);
    EXPECT_TRUE(j.Option2[1]->visible());
    EXPECT_TRUE(j.Option2[1]->value());
    EXPECT_EQ(j.lblMds->caption(), m("すべてから検索"));
}

TEST(DetailsSearchPanel, LineBreaksVanishFromTheText)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    EXPECT_TRUE(j.Text1->multiLine());
    EXPECT_EQ(j.Text1->maxLength(), 17);
    // Holds the three forms of a line break, CR LF, LF alone and CR alone. Each must go without
    // leaving a blank, which gives 071314.
    j.Text1->setText(m("07\r\n13\n14\r"));
    EXPECT_EQ(j.Text1->text(), m("071314"));
}

TEST(DetailsSearchPanel, ClosingEnablesUndoOnlyWhenThereIsALevelToGoBackTo)
{
    // The caption stands for no, one or two conditions chosen before the details screen opens.
    // None of them may count as a level to go back to, so the depth is 2 after one narrowing in
    // all three rounds.
    for (const QString& narrow : {QString(), m("選択した絞り込み条件"), m("選択した絞り込み条件＞検索条件")}) {
        DetailsEnv env(kRows);
        env.kosu.setCaption(QStringLiteral("Label42"), narrow);
        ASSERT_TRUE(env.open(22, m("詳細")));
        frmJkn& j = env.jkn();
        SCOPED_TRACE(narrow.toStdString());
        clickCell(j, 0, 6, Qt::RightButton);
        j.cmdSclose->click();
        // At the first level closing the panel leaves undo off, although it switches the other
        // tools on.
        EXPECT_FALSE(j.Command5->enabled());
        env.dbl(1, 7);
        ASSERT_EQ(j.depth(), 2);
        clickCell(j, 0, 6, Qt::RightButton);
        // There is a level to go back to now, but undo waits until the panel has closed.
        EXPECT_FALSE(j.Command5->enabled());
        j.cmdSclose->click();
        EXPECT_TRUE(j.Command5->enabled());
    }
}

TEST(DetailsSearchPanel, ClosingEnablesTheToolsWhateverTheyWereBefore)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    j.Command4->setEnabled(false);
    j.Command9->setEnabled(false);
    j.MSFlexGrid2->setEnabled(false);
    // Called without opening the panel first. Closing does not restore remembered states but
    // enables the tools and the grid outright, so a tool that was off before a search is on after
    // it.
    j.prcSearchClose();
    EXPECT_TRUE(j.Command4->enabled());
    EXPECT_TRUE(j.Command9->enabled());
    EXPECT_TRUE(j.MSFlexGrid2->enabled());
}

// ---- the in-grid search --------------------------------------------------------------

TEST(DetailsSearch, OneColumnPaintsItsHitsAndReportsThem)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    int want = 0;
    // The expected number is counted from the cell texts before the search, independently of the
    // marks and the message it is compared with.
    for (int r = 1; r <= kRows; ++r)
        want += env.cell(r, 7) == m("友引") ? 1 : 0;
    ASSERT_GT(want, 0);
    searchColumn(env, 7, m("友引"));
    EXPECT_EQ(env.fx.msg.texts(), QStringList{m("「六曜」で「友引」の文字が%1個見つかりました。").arg(want)});
    EXPECT_EQ(env.fx.msg.last().icon, MsgIcon::Information);
    for (int r = 1; r <= kRows; ++r)
        ASSERT_EQ(j.MSFlexGrid2->cellBackColorAt(r, 7) == kMarkOrange, env.cell(r, 7) == m("友引")) << r;
    // The loop above looks at column 7 alone; the total over the grid shows that no other column
    // was painted.
    EXPECT_EQ(countColour(j, kMarkOrange), want);
    expectSearchEnded(env);
}

TEST(DetailsSearch, NewSumMarkIsFoundInEveryWidthAndCase)
{
    // The first spelling sets the count which the other three must match. Each spelling gets a
    // fresh environment, so marks of an earlier search neither add to the count nor bring up the
    // question about orange cells.
    int first = -1;
    for (const char* t : {"N", "n", "ｎ", "Ｎ"}) {
        DetailsEnv env(kRows);
        ASSERT_TRUE(env.open(21, m("詳細")));
        searchColumn(env, 10, m(t));
        const int n = countColour(env.jkn(), kMarkOrange);
        EXPECT_GT(n, 0) << t;
        if (first < 0)
            first = n;
        EXPECT_EQ(n, first) << t;
        EXPECT_TRUE(env.fx.msg.last().text.startsWith(m("「新規」で「"))) << t;
    }
}

TEST(DetailsSearch, OddEvenHeaderSearchesItsColumnInEitherLayout)
{
    for (int code : {21, 22}) {
        DetailsEnv env(kRows);
        ASSERT_TRUE(env.open(code, m("詳細")));
        frmJkn& j = env.jkn();
        // The same title stands in column 5 for code 21 and in column 4 for code 22, so the search
        // has to go by the title and not by a fixed column number.
        const int col = code == 21 ? 5 : 4;
        ASSERT_EQ(env.cell(0, col), m("奇数偶数割合"));
        searchColumn(env, col, m("奇数3"));
        EXPECT_TRUE(env.fx.msg.last().text.startsWith(m("「奇数偶数割合」で「奇数3」の文字が"))) << code;
        int want = 0;
        for (int r = 1; r <= kRows; ++r)
            want += env.cell(r, col).contains(m("奇数3")) ? 1 : 0;
        EXPECT_EQ(countColour(j, kMarkOrange), want);
    }
}

TEST(DetailsSearch, AllCellsCountsCellsAndRowsAndLeavesHeaderAndEndRow)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    int cells = 0, rows = 0;
    // A row with three cells holding a 1 adds 3 to `cells` but 1 to `rows`. Column 11, which has
    // no title, is looked at too.
    for (int r = 1; r <= kRows; ++r) {
        bool hit = false;
        for (int c = 0; c < 12; ++c)
            if (env.cell(r, c).contains(QLatin1Char('1'))) {
                ++cells;
                hit = true;
            }
        rows += hit ? 1 : 0;
    }
    const Color head = j.MSFlexGrid2->cellBackColorAt(0, 0);
    searchAll(env, m("1"));
    EXPECT_EQ(env.fx.msg.texts(),
              QStringList{m("「1」の文字を含むセルが「%1」箇所と「%2」行見つかりました。").arg(cells).arg(rows)});
    EXPECT_EQ(countColour(j, kMarkOrange), cells);
    EXPECT_EQ(j.MSFlexGrid2->cellBackColorAt(0, 0), head);
    EXPECT_EQ(j.MSFlexGrid2->cellBackColorAt(kRows + 1, 0), 0x808080u);
    expectSearchEnded(env);

    // Nothing found: still a message, with zeros; a title is never a hit.
    env.fx.msg.clear();
    // Without this the orange hits of the first search would bring up the question about clearing
    // them, and the list of messages would hold more than the result.
    j.prcColorClear();
    // Both characters are ones the grid uses, so the text is not refused, but no draw's cell holds
    // them side by side. The search therefore runs to its end and reports zeros.
    searchAll(env, m("午子"));
    EXPECT_EQ(env.fx.msg.texts(), QStringList{m("「午子」の文字を含むセルが「0」箇所と「0」行見つかりました。")});
}

TEST(DetailsSearch, BlanksOnlyCloseWithoutAMessageInEitherWidth)
{
    // Half-width blanks, full-width blanks and a mixture of both.
    for (const char* t : {"   ", "　　", " 　 "}) {
        DetailsEnv env(kRows);
        ASSERT_TRUE(env.open(21, m("詳細")));
        searchAll(env, m(t));
        EXPECT_EQ(env.fx.msg.count(), 0) << t;
        EXPECT_EQ(countColour(env.jkn(), kMarkOrange), 0) << t;
        expectSearchEnded(env);
    }
}

TEST(DetailsSearch, BlankQuestionRemovesBlanksOnYesAndClosesOtherwise)
{
    // No and Cancel end alike: the question is the only message, nothing is painted and the panel
    // closes.
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Cancel}) {
        DetailsEnv env(kRows);
        ASSERT_TRUE(env.open(21, m("詳細")));
        env.fx.msg.pushAnswer(a);
        searchAll(env, m("05 12"));
        EXPECT_EQ(env.fx.msg.texts(), QStringList{m("検索する文字にスペースが含まれています、スペースを削除しますか？")});
        EXPECT_EQ(env.fx.msg.last().buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(countColour(env.jkn(), kMarkOrange), 0);
        expectSearchEnded(env);
    }
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    // The blank is a full-width one here. After Yes the search runs for 0512, so two messages
    // come: the question, then the result with the shortened text.
    searchAll(env, m("05　12"));
    ASSERT_EQ(env.fx.msg.count(), 2);
    EXPECT_TRUE(env.fx.msg.last().text.startsWith(m("「0512」の文字を含むセルが「")));
}

TEST(DetailsSearch, CharactersNoCellHoldsAreRefusedInBothScopes)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    searchAll(env, m("a"));
    // The first refusal painted nothing, so this search meets no orange cells and gives its own
    // refusal straight away.
    searchColumn(env, 7, m("a"));
    EXPECT_EQ(env.fx.msg.texts(), (QStringList{m("検索する文字に使われていない文字が含まれています。"),
                                               m("検索する文字に使われていない文字が含まれています。")}));
    expectSearchEnded(env);
}

TEST(DetailsSearch, OrangeMarksAreClearedOnlyWithTheUsersYes)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    FlexGrid* g = j.MSFlexGrid2;
    g->setCellBackColorAt(12, 3, kMarkOrange);
    g->setCellBackColorAt(40, 9, kMarkOrange);
    // A light blue mark beside the orange ones shows that the clearing picks its colour and does
    // not empty the grid.
    g->setCellBackColorAt(41, 9, kMarkLightBlue);
    env.fx.msg.pushAnswer(MsgAnswer::No);
    searchColumn(env, 7, m("大安"));
    EXPECT_EQ(env.fx.msg.texts(), QStringList{m("橙色のセルがあります、橙色をクリアーしてから検索しますか？")});
    EXPECT_EQ(countColour(j, kMarkOrange), 2);
    expectSearchEnded(env);

    // Yes: the old marks go before the wait dialog comes; the hits stay.
    env.fx.msg.clear();
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    // The start values are the ones that fail the checks below, so a hook that never saw the wait
    // dialog cannot pass unnoticed.
    int orangeAtWait = -1;
    bool cancelOffered = true, panelUsable = true;
    env.fx.pump.onPump = [&] {
        if (!fncFormLoaded(env.app, QStringLiteral("frmWait")))
            return;
        // Sampled just the first time the wait dialog is seen, because later pumps may already
        // find new hits, which are orange as well.
        if (orangeAtWait < 0)
            orangeAtWait = countColour(j, kMarkOrange);
        cancelOffered = env.app.fWait->Command1->visible() || env.app.fWait->Command1->enabled();
        panelUsable = j.Frame1->enabled();
    };
    searchColumn(env, 7, m("大安"));
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(orangeAtWait, 0);
    EXPECT_FALSE(cancelOffered);
    EXPECT_FALSE(panelUsable);
    EXPECT_EQ(g->cellBackColorAt(12, 3), kWhite);
    EXPECT_EQ(g->cellBackColorAt(41, 9), kMarkLightBlue);
    int want = 0;
    for (int r = 1; r <= kRows; ++r)
        want += env.cell(r, 7) == m("大安") ? 1 : 0;
    EXPECT_EQ(countColour(j, kMarkOrange), want);

    // A refusal by the column's rules after Yes: the old marks are gone anyway.
    env.fx.msg.clear();
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    // The hits of the search before are the orange cells asked about here. The text has three
    // characters, too many for this column, and the clearing has already happened when that rule
    // refuses it.
    searchColumn(env, 7, m("大安赤"));
    EXPECT_EQ(env.fx.msg.texts(), (QStringList{m("橙色のセルがあります、橙色をクリアーしてから検索しますか？"),
                                               m("「六曜」は2文字以上はありません。")}));
    EXPECT_EQ(countColour(j, kMarkOrange), 0);
    expectSearchEnded(env);
}

TEST(DetailsSearch, ColumnRulesRefuseBeforeAnyCellIsLookedAt)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(22, m("詳細")));
    // Each text breaks a rule of its own column in this layout: two signs where one is allowed, a
    // 30th of February, and 43 where the message sets the limit at 42.
    struct Case { int col; const char* text; const char* message; };
    const Case cases[] = {
        {6, "子丑", "「干支」は1文字以上はありません。"},
        {1, "25/02/30", "「日付」の日にちの値が正しくありません。"},
        {5, "43", "42以上の数字が含まれています。"},
    };
    for (const Case& c : cases) {
        env.fx.msg.clear();
        searchColumn(env, c.col, m(c.text));
        EXPECT_EQ(env.fx.msg.texts(), QStringList{m(c.message)}) << c.text;
        EXPECT_EQ(countColour(env.jkn(), kMarkOrange), 0);
        expectSearchEnded(env);
    }
    // A date from 2030 on is searched (and found nowhere in this history).
    env.fx.msg.clear();
    // A valid date passes the column's rules, so the answer is a count of zero and not a refusal.
    searchColumn(env, 1, m("31/01/05"));
    EXPECT_EQ(env.fx.msg.texts(), QStringList{m("「日付」で「31/01/05」の文字が0個見つかりました。")});
}

TEST(DetailsSearch, WithoutAColumnTitleTheSearchEndsSilently)
{
    DetailsEnv env(kRows);
    env.app.st.bytJknSearchAll = 0;
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    // The title is stored when the panel is opened from a header, and no header has been clicked
    // yet.
    ASSERT_TRUE(j.strJknKoumoku.isEmpty());
    // Reached from the keyboard while the panel still stands at its design place.
    j.Text1->setText(m("12"));
    j.Command10->click();
    EXPECT_EQ(env.fx.msg.count(), 0);
    EXPECT_EQ(countColour(j, kMarkOrange), 0);
    expectSearchEnded(env);
}

TEST(DetailsSearch, BusyRefusesTheSearch)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    clickCell(j, 0, 7, Qt::RightButton);
    j.Text1->setText(m("友引"));
    // Set after the panel is open, because a right click on the header would itself be ignored
    // while busy.
    env.app.st.bytBusy = 1;
    j.Command10->click();
    EXPECT_EQ(env.fx.msg.count(), 0);
    EXPECT_TRUE(panelOpen(j));
    EXPECT_EQ(j.Text1->text(), m("友引"));
    env.app.st.bytBusy = 0;
}

// ---- colour commands and clearing ---------------------------------------------------------

TEST(DetailsColours, SwapsWorkOneWayAndClearEmptiesTheDataRows)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    FlexGrid* g = j.MSFlexGrid2;
    g->setCellBackColorAt(3, 3, kMarkLightBlue);
    g->setCellBackColorAt(4, 5, kMarkLightBlue);
    g->setCellBackColorAt(5, 6, kMarkOrange);
    g->setCellBackColorAt(6, 7, 0x00FF00);
    // Light blue turns orange: two changed cells and one that was orange already make three.
    j.Command13->click();
    EXPECT_EQ(countColour(j, kMarkLightBlue), 0);
    EXPECT_EQ(countColour(j, kMarkOrange), 3);
    // The way back takes the three orange cells alike, including the one that was orange from the
    // start, so the two commands do not undo each other. Green is touched by neither.
    j.Command14->click();
    EXPECT_EQ(countColour(j, kMarkOrange), 0);
    EXPECT_EQ(countColour(j, kMarkLightBlue), 3);
    EXPECT_EQ(g->cellBackColorAt(6, 7), 0x00FF00u);

    env.app.st.bytBusy = 1;
    j.Command1->click();
    j.Command13->click();
    // Both commands were refused while busy: the clear would have left 0 light blue cells, and the
    // swap would have made them orange.
    EXPECT_EQ(countColour(j, kMarkLightBlue), 3);
    env.app.st.bytBusy = 0;
    j.Command1->click();
    EXPECT_EQ(countColour(j, kMarkLightBlue), 0);
    EXPECT_EQ(g->cellBackColorAt(6, 7), kWhite);
    EXPECT_EQ(g->cellBackColorAt(kRows + 1, 3), 0x808080u);
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(g->redraw());
}

TEST(DetailsColours, LabelsAndBackgroundClearMarksButNotUnderARunningCommand)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    FlexGrid* g = j.MSFlexGrid2;
    // Four of the strip's labels, each tried with a fresh mark, first while busy and then idle.
    for (int n : {1, 2, 29, 45}) {
        g->setCellBackColorAt(7, 2, kMarkOrange);
        env.app.st.bytBusy = 1; // a narrowing or a search is counting the marks
        j.lbl[size_t(n)]->Click();
        EXPECT_EQ(g->cellBackColorAt(7, 2), kMarkOrange) << n;
        env.app.st.bytBusy = 0;
        j.lbl[size_t(n)]->Click();
        EXPECT_EQ(g->cellBackColorAt(7, 2), kWhite) << n;
    }
    g->setCellBackColorAt(7, 2, kMarkOrange);
    // Sent to the form itself, at a point near its corner, so it counts as a press on the
    // background and not on a control.
    QMouseEvent busyPress(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
    env.app.st.bytBusy = 1;
    QApplication::sendEvent(&j, &busyPress);
    EXPECT_EQ(g->cellBackColorAt(7, 2), kMarkOrange);
    env.app.st.bytBusy = 0;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&j, &press);
    EXPECT_EQ(g->cellBackColorAt(7, 2), kWhite);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

TEST(DetailsColours, NothingStartsOnTheGridWhileAClearPumps)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    FlexGrid* g = j.MSFlexGrid2;
    // A mark in each seventh row, from 1 to 400, gives the clear work throughout the grid.
    for (int r = 1; r <= kRows; r += 7)
        g->setCellBackColorAt(r, 4, kMarkOrange);
    const QString caption = j.Label1->caption();
    int tries = 0;
    // The user's actions are tried during the first pump alone. The counter goes up before they
    // run, so a pump started by one of them returns at once instead of trying them again.
    env.fx.pump.onPump = [&] {
        if (tries++ > 0)
            return;
        // The user double-clicks, clicks a label, filters by colour meanwhile.
        EXPECT_EQ(env.app.st.bytBusy, 1);
        env.dbl(2, 6);
        j.Command11->click();
        j.lbl[3]->Click();
    };
    j.lbl[10]->Click();
    env.fx.pump.onPump = nullptr;
    // Shows that the clear did pump; otherwise the attempts in the hook would never have been made
    // and the checks below would prove nothing.
    EXPECT_GT(tries, 0);
    EXPECT_EQ(j.Label1->caption(), caption);
    EXPECT_EQ(env.dataRows(), kRows);
    EXPECT_EQ(countColour(j, kMarkOrange), 0);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

// ---- CSV export ------------------------------------------------------------------------

namespace {

struct CsvEnv {
    // Declared before `env` so that it is destroyed after it, and the folder exists for as long as
    // the screen does.
    QTemporaryDir dir;
    DetailsEnv env;
    explicit CsvEnv(int rows) : env(rows)
    {
        env.app.st.strAppPath = dir.path() + QLatin1Char('/');
        // The export does not make this folder itself and fails without it, so it is made here.
        QDir(dir.path()).mkpath(QStringLiteral("DataFolder"));
        // The file name is built from this clock, which makes it predictable: 14:07:09 gives a
        // name ending in 14_07_09.
        env.fx.clock.set(QDateTime(QDate(2025, 10, 2), QTime(14, 7, 9)));
    }
    QStringList files() const
    {
        // Sorted by name. With the time in the name, an export from a later second of the same day
        // follows the earlier one.
        return QDir(dir.path() + QStringLiteral("/DataFolder")).entryList(QDir::Files, QDir::Name);
    }
    QString read(const QString& name) const
    {
        QString t;
        readTextFile(dir.path() + QStringLiteral("/DataFolder/") + name, &t);
        return t;
    }
};

} // namespace

TEST(DetailsCsv, WritesTheGridsTitleRowAndDrawsWithoutATrailingLineBreak)
{
    CsvEnv c(2);
    ASSERT_TRUE(c.env.open(21, m("詳細")));
    frmJkn& j = c.env.jkn();
    // An export clears the marks first, which the count of orange cells below checks.
    j.MSFlexGrid2->setCellBackColorAt(1, 1, kMarkOrange);
    j.Command7->click();
    EXPECT_EQ(c.env.fx.msg.texts(), QStringList{m("CSVファイルを日付時間のファイル名で出力しました。")});
    ASSERT_EQ(c.files(), QStringList{m("CSVデータ_JA_25_10_02_14_07_09.csv")});
    const QStringList lines = c.read(c.files()[0]).split(QStringLiteral("\r\n"));
    // The title row and two draws; a line break after the last draw would show up as a fourth,
    // empty entry.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], m("回数,日付,曜日,過去の出目データ,総数,奇数偶数割合,干支,六曜,月齢,平均上下,新規"));
    const QStringList first = lines[1].split(QLatin1Char(','));
    // Eleven fields: the untitled twelfth column is not written.
    ASSERT_EQ(first.size(), 11);
    EXPECT_EQ(first[0], c.env.cell(1, 0));
    EXPECT_EQ(first[2], c.env.cell(1, 2));
    // The numbers in this cell are separated by commas, which would split the field in the file,
    // so they are written with dots. Five dots show that no separator was lost.
    EXPECT_EQ(first[3], QString(c.env.cell(1, 3)).replace(QLatin1Char(','), QLatin1Char('.')));
    EXPECT_EQ(first[3].count(QLatin1Char('.')), 5);
    EXPECT_EQ(lines[2].split(QLatin1Char(',')).size(), 11);
    EXPECT_FALSE(c.read(c.files()[0]).endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(countColour(j, kMarkOrange), 0);
    EXPECT_TRUE(j.isEnabled());
    EXPECT_EQ(c.env.app.st.bytBusy, 0);

    // A second export in the same second waits for the next one; the first stays.
    const QString firstText = c.read(c.files()[0]);
    j.Command7->click();
    ASSERT_EQ(c.files().size(), 2);
    EXPECT_EQ(c.files()[1], m("CSVデータ_JA_25_10_02_14_07_10.csv"));
    EXPECT_EQ(c.read(c.files()[0]), firstText);
}

TEST(DetailsCsv, CountLayoutPrefixAndTitlesAndEmptyNumberRowsLeftOut)
{
    CsvEnv c(5);
    ASSERT_TRUE(c.env.open(22, m("詳細")));
    frmJkn& j = c.env.jkn();
    // Four draws keep their number, so the file has five lines with the titles. Code 22 also
    // changes the name's prefix from JA to JB.
    j.MSFlexGrid2->setTextMatrix(5, 0, QString()); // a drawn-sum row without a number
    j.Command7->click();
    ASSERT_EQ(c.files().size(), 1);
    EXPECT_TRUE(c.files()[0].startsWith(m("CSVデータ_JB_")));
    const QStringList lines = c.read(c.files()[0]).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    const QStringList titles = lines[0].split(QLatin1Char(','));
    EXPECT_EQ(titles[4], m("奇数偶数割合"));
    EXPECT_EQ(titles[5], m("間隔合計"));
}

TEST(DetailsCsv, OneDrawIsRefusedAndTheMarksAreGoneAnyway)
{
    CsvEnv c(1);
    ASSERT_TRUE(c.env.open(21, m("詳細")));
    frmJkn& j = c.env.jkn();
    // The mark is gone afterwards although nothing is written, so the clearing comes before the
    // number of draws is checked.
    j.MSFlexGrid2->setCellBackColorAt(1, 1, kMarkOrange);
    j.Command7->click();
    EXPECT_EQ(c.env.fx.msg.texts(), QStringList{m("データ数が1つ以下です。")});
    EXPECT_TRUE(c.files().isEmpty());
    EXPECT_EQ(countColour(j, kMarkOrange), 0);
    EXPECT_EQ(c.env.app.st.bytBusy, 0);
}

TEST(DetailsCsv, MissingDataFolderIsAFailureNotASuccess)
{
    CsvEnv c(30);
    ASSERT_TRUE(c.env.open(21, m("詳細")));
    frmJkn& j = c.env.jkn();
    // rmdir removes nothing but an empty folder, which this one still is. The export must report
    // the failure and not make the folder again.
    QDir(c.dir.path()).rmdir(QStringLiteral("DataFolder"));
    j.Command7->click();
    EXPECT_EQ(c.env.fx.msg.texts(), QStringList{m("CSV3出力中にエラーしました。")});
    EXPECT_EQ(c.env.fx.msg.last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(QDir(c.dir.path() + QStringLiteral("/DataFolder")).exists());
    EXPECT_TRUE(j.isEnabled());
    EXPECT_EQ(c.env.app.st.bytBusy, 0);
    EXPECT_EQ(j.bytJknCsvOk, 0);
}

TEST(DetailsCsv, ApplicationEndingDuringTheExportWritesNothingAndSaysNothing)
{
    CsvEnv c(kRows);
    ASSERT_TRUE(c.env.open(21, m("詳細")));
    frmJkn& j = c.env.jkn();
    c.env.fx.pump.onPump = [&] {
        // The window is disabled while an export runs, so this ends the program in the middle of
        // the export and not before it has begun.
        if (!j.isEnabled())
            c.env.app.st.bytEnd = 1;
    };
    j.Command7->click();
    c.env.fx.pump.onPump = nullptr;
    EXPECT_TRUE(c.files().isEmpty());
    EXPECT_EQ(c.env.fx.msg.count(), 0);
}

// ---- tool buttons -------------------------------------------------------------------------

namespace {

// A window of a given name that counts its openings and can act while it loads.
class StandIn : public Form {
public:
    // The name is the one the window is registered under, so the button under test opens this
    // object in place of the real window.
    explicit StandIn(const QString& name) : Form(name) {}
    int loads = 0;
    // Runs inside the load, before control returns to the button that opened the window, so it can
    // leave states for that button to find.
    std::function<void()> onLoad;
    std::function<void()> onClose;

protected:
    void Form_Load() override
    {
        ++loads;
        if (onLoad)
            onLoad();
    }
    // The flag for refusing is left untouched, so an unload goes through.
    void Form_QueryUnload(bool&, UnloadMode) override
    {
        if (onClose)
            onClose();
    }
};

} // namespace

TEST(DetailsButtons, StatisticsClearsMarksAndOpensOnTheRowsShown)
{
    // Declared before `env`, which holds a pointer to it, so that it is destroyed later.
    StandIn tk(QStringLiteral("frmTk"));
    DetailsEnv env(kRows);
    env.app.windows.addExisting(QStringLiteral("frmTk"), &tk);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    // Plays the window's part of the agreement: it disables the details screen while open, and its
    // closing enables the screen again and ends the busy state.
    tk.onLoad = [&] { j.setEnabled(false); };
    tk.onClose = [&] {
        j.setEnabled(true);
        env.app.st.bytBusy = 0;
    };
    j.MSFlexGrid2->setCellBackColorAt(5, 5, kMarkOrange);
    j.Command4->click();
    EXPECT_EQ(tk.loads, 1);
    EXPECT_TRUE(tk.isLoaded());
    EXPECT_EQ(countColour(j, kMarkOrange), 0);
    EXPECT_FALSE(j.isEnabled());
    // The grid is left on the first cell of the first draw.
    EXPECT_EQ(j.MSFlexGrid2->row(), 1);
    EXPECT_EQ(j.MSFlexGrid2->col(), 0);
    EXPECT_EQ(env.app.st.bytBusy, 0);
    tk.unload();
    EXPECT_TRUE(j.isEnabled());

    // Without a draw number in the first row: a message, no window, marks stay.
    j.MSFlexGrid2->setTextMatrix(1, 0, QString());
    j.MSFlexGrid2->setCellBackColorAt(5, 5, kMarkOrange);
    j.Command4->click();
    EXPECT_EQ(env.fx.msg.texts(), QStringList{m("データがない、もしくは過去にない総数を追加したデータです。")});
    EXPECT_EQ(tk.loads, 1);
    EXPECT_EQ(countColour(j, kMarkOrange), 1);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

TEST(DetailsButtons, MemoOpensOnceAndIsRestoredWhenOpen)
{
    StandIn memo(QStringLiteral("frmMemo"));
    DetailsEnv env(kRows);
    env.app.windows.addExisting(QStringLiteral("frmMemo"), &memo);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    j.Command3->click();
    EXPECT_EQ(memo.loads, 1);
    EXPECT_TRUE(memo.isLoaded());
    EXPECT_TRUE(j.isEnabled());
    memo.setFormWindowState(FormWindowState::Minimized);
    j.Command3->click();
    // The second click finds the window loaded: it brings it back from minimized and does not load
    // it again.
    EXPECT_EQ(memo.loads, 1);
    EXPECT_EQ(memo.formWindowState(), FormWindowState::Normal);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

TEST(DetailsButtons, HelpOpensTheBrowserOrCopiesTheAddress)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    // 0 copies the address to the clipboard, 1 opens the browser.
    env.app.st.bytHelpIE = 0;
    j.Command6->click();
    EXPECT_EQ(env.fx.desktop.clipboardText(), hosts::helpPageUrl());
    EXPECT_TRUE(hosts::helpPageUrl().endsWith(QStringLiteral("/Hoshikazu/shiyouhou.html")));
    env.app.st.bytHelpIE = 1;
    j.Command6->click();
    EXPECT_EQ(env.fx.desktop.openedUrls(), QStringList{hosts::helpPageUrl()});
    EXPECT_EQ(env.fx.msg.count(), 0);
    // Makes the desktop report that the address could not be opened, which has to end in a message
    // and not leave the screen busy.
    env.fx.desktop.urlResult = false;
    j.Command6->click();
    EXPECT_EQ(env.fx.msg.texts(), QStringList{m("ＩＥを起動の際にエラーしました。")});
    EXPECT_EQ(env.app.st.bytBusy, 0);

    // The tool tip is chosen when the pointer moves over the button, so it follows a change of the
    // setting without reopening the screen.
    j.Command6->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(j.Command6->toolTipText(), m("ヘルプをIEで起動します"));
    env.app.st.bytHelpIE = 0;
    j.Command6->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(j.Command6->toolTipText(), m("ヘルプのURLをクリップボードにコピーします"));
}

TEST(DetailsButtons, FolderIsMadeAndOpened)
{
    QTemporaryDir dir;
    DetailsEnv env(kRows);
    env.app.st.strAppPath = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(env.open(21, m("詳細")));
    env.jkn().Command8->click();
    // The test did not make this folder, so it can only come from the button, unlike the one the
    // export needs.
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/DataFolder")).exists());
    EXPECT_EQ(env.fx.desktop.openedFolders().size(), 1);
    EXPECT_EQ(env.app.st.bytBusy, 0);
}

TEST(DetailsButtons, ChartCancelledOnTheWaitDialogIsUnloadedAgain)
{
    StandIn dmh(QStringLiteral("frmDmh"));
    DetailsEnv env(kRows);
    env.app.windows.addExisting(QStringLiteral("frmDmh"), &dmh);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    dmh.onLoad = [&] {
        j.setEnabled(false);
        // The button looks at this flag once the load has returned. It must then unload the
        // window, which runs onClose and enables the screen, and set the flag back to 0 so that
        // the next opening is not taken for a cancelled one.
        env.app.st.bytErr = 1; // the user cancelled the build
    };
    dmh.onClose = [&] {
        j.setEnabled(true);
        env.app.st.bytBusy = 0;
    };
    j.Command9->click();
    EXPECT_FALSE(dmh.isLoaded());
    EXPECT_EQ(env.app.st.bytErr, 0);
    EXPECT_EQ(env.app.st.bytBusy, 0);
    EXPECT_TRUE(j.isEnabled());

    // The same window loads again without a cancel and now stays open, with the details screen
    // disabled until it closes.
    dmh.onLoad = [&] { j.setEnabled(false); };
    j.Command9->click();
    EXPECT_TRUE(dmh.isLoaded());
    EXPECT_FALSE(j.isEnabled());
    EXPECT_EQ(env.app.st.bytBusy, 0);
    dmh.unload();
    EXPECT_TRUE(j.isEnabled());
}

TEST(DetailsButtons, NothingRunsWhileAnotherCommandRuns)
{
    QTemporaryDir dir;
    StandIn memo(QStringLiteral("frmMemo"));
    DetailsEnv env(kRows);
    env.app.st.strAppPath = dir.path() + QLatin1Char('/');
    env.app.windows.addExisting(QStringLiteral("frmMemo"), &memo);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    env.app.st.bytBusy = 1;
    for (CommandButton* b : {j.Command3, j.Command4, j.Command6, j.Command7, j.Command8, j.Command9, j.Command2})
        b->click();
    // The traces looked for are an unloaded screen, a loaded memo, a copied address, a new folder
    // and a message; none may appear.
    EXPECT_TRUE(j.isLoaded());
    EXPECT_EQ(memo.loads, 0);
    EXPECT_TRUE(env.fx.desktop.clipboardText().isEmpty());
    EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/DataFolder")).exists());
    EXPECT_EQ(env.fx.msg.count(), 0);
    env.app.st.bytBusy = 0;
}

TEST(DetailsButtons, CloseHoverColoursAndDesign)
{
    DetailsEnv env(kRows);
    ASSERT_TRUE(env.open(21, m("詳細")));
    frmJkn& j = env.jkn();
    j.cmdSclose->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(j.cmdSclose->backColor(), 0x0000FFu);
    for (const MouseHandler* h : {&j.Command10->MouseMove, &j.lblMds->MouseMove, &j.MSFlexGrid2->MouseMove,
                                  &j.Option1[4]->MouseMove, &j.Command4->MouseMove}) {
        // The close button gets its hover colour back before each handler, so each control has to
        // reset it by itself and cannot pass on the work of the one before.
        j.cmdSclose->MouseMove(0, 0, 1, 1);
        (*h)(0, 0, 1, 1);
        EXPECT_EQ(j.cmdSclose->backColor(), 0xFFC0C0u);
    }
    EXPECT_EQ(j.Option1[6]->foreColor(), 0x00C0C0u);
    EXPECT_EQ(j.Option1[6]->backColor(), 0x808080u);
    EXPECT_EQ(j.Option1[3]->toolTipText(), m("グリッド内で選択したセルの色を橙色にします"));
    EXPECT_EQ(j.Command7->toolTipText(), m("現在表示中のグリッドのデータをフォルダ(DataFolder)にCSV出力します"));
    EXPECT_EQ(j.Command9->toolTipText(), m("現在表示されているデータを「出目表」フォームに表示します"));
}

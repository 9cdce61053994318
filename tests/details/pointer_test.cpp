// The details screen driven by the pointer at window coordinates: the places where
// controls lie over one another, the in-grid search panel over the header row above
// all.
#include "details/detailsenv.h"
#include "details/gridtools.h"
#include "support/pointer.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace hk {
namespace {

using namespace hk::test;

QPoint cellPoint(frmJkn& j, int r, int c)
{
    FlexGrid* g = j.MSFlexGrid2;
    return pointIn(g->viewport(), g->cellRect(r, c).center());
}

bool panelOpen(frmJkn& j) { return j.Frame1->enabled() && j.Frame1->left() < details::kParkedLeft; }

// A right click on a header cell, through the window, opens the search panel at the
// pointer over the header row; then each part of the panel takes its own presses, the
// header cells beside it stay the grid's, the strip's labels lie over their shapes,
// and the panel's close button closes it.
TEST(DetailsPointer, WhatTakesAPressWhereControlsLieOverOneAnother)
{
    DetailsEnv env(60);
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    env.app.st.bytJknSearchAll = 0;
    j.Option2[0]->setValue(true);
    ASSERT_TRUE(j.isVisible());

    const QPoint header = cellPoint(j, 0, 4);
    clickAt(&j, header, Qt::RightButton);
    ASSERT_TRUE(panelOpen(j));
    EXPECT_EQ(j.strJknKoumoku, QStringLiteral("総数"));
    // The panel opens where the pointer was, over the header row.
    ASSERT_TRUE(QRect(pointIn(j.Frame1, QPoint(0, 0)), j.Frame1->size()).contains(header + QPoint(2, 2)));

    struct Case {
        const char* where;
        QPoint at;
        QWidget* takes;
    };
    const Case cases[] = {
        {"panel's text box over the header row", pointIn(j.Text1), j.Text1},
        {"panel's search button", pointIn(j.Command10), j.Command10},
        {"panel's column scope", pointIn(j.Option2[0]), j.Option2[0]},
        {"panel's all-cells scope", pointIn(j.Option2[1]), j.Option2[1]},
        {"panel's close button", pointIn(j.cmdSclose), j.cmdSclose},
        {"panel's title", pointIn(j.lblMds), j.lblMds},
        {"header cell left of the panel", cellPoint(j, 0, 1), j.MSFlexGrid2},
        {"a draw's cell below the panel", cellPoint(j, 5, 4), j.MSFlexGrid2},
        {"strip label over its shape", pointIn(j.lbl[2]), j.lbl[2]},
        {"strip label over its shape", pointIn(j.lbl[33]), j.lbl[33]},
        {"tool button over the background shape", pointIn(j.Command2), j.Command2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_TRUE(reaches(&j, c.at, c.takes)) << c.takes->objectName().toStdString() << " is covered by "
                                                << takerAt(&j, c.at);
    }

    clickOn(j.cmdSclose);
    EXPECT_FALSE(panelOpen(j));
    // Parked, the panel no longer lies over the header row.
    EXPECT_TRUE(reaches(&j, header, j.MSFlexGrid2)) << takerAt(&j, header);
}

} // namespace
// The program begins to end (its own close, a signal) as a narrowing started by a
// double-click on a cell begins: it stops there and leaves the grid, the trail and
// the depth as they were.
TEST(DetailsPointer, TheProgramsEndDuringANarrowingLeavesTheGridAsItWas)
{
    DetailsEnv env(60);
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    ASSERT_TRUE(j.isVisible());
    const int rows = env.dataRows();
    const QString caption = j.Label1->caption();
    const QString firstCell = env.cell(1, 0);
    bool ended = false;
    env.fx.pump.onPump = [&] {
        if (!ended && j.commandRunning()) {
            ended = true;
            env.app.st.bytEnd = 1;
        }
    };
    doubleClickAt(&j, cellPoint(j, 3, 6));
    env.fx.pump.onPump = nullptr;
    ASSERT_TRUE(ended) << "the double-click did not start a narrowing";
    EXPECT_EQ(env.dataRows(), rows);
    EXPECT_EQ(env.cell(1, 0), firstCell);
    EXPECT_EQ(j.Label1->caption(), caption);
    EXPECT_EQ(j.depth(), 1);
    env.app.st.bytEnd = 0;
}

} // namespace hk

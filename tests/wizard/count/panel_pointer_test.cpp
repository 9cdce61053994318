// The count screen driven by the pointer and the keyboard at window coordinates, as
// a user drives it: the lists' presses and the places where controls lie over one
// another.
#include "panelwindow.h"
#include "support/pointer.h"

#include <QApplication>

using namespace hk;
using namespace hk::test;

namespace {

// The centre of a list's row in the client pixels of its window.
QPoint rowPoint(ListBox* l, int row)
{
    return pointIn(l->viewport(), l->visualItemRect(l->item(row)).center());
}

} // namespace

// A press on row 0 of a list paired with a next-draw label, then Up, marks the label,
// whichever row was selected before the press: the list's MouseDown already sees the
// row the press selects.
TEST_F(PanelWindowTest, PressOnTheFirstRowThenUpMarksTheNextDrawRow)
{
    open();
    k->show();
    QApplication::processEvents();
    struct Case {
        ListBox* list;
        Label* next;
    };
    const Case cases[] = {{k->List4, k->Label38}, {k->List5, k->Label65}, {k->List7, k->Label67},
                          {k->List10, k->Label68}, {k->List11, k->Label69}};
    // Up onto row 0 from row 1 only moves up.
    k->List2->setListIndex(0);
    clickAt(k, rowPoint(k->List4, 1));
    keyClick(k, Qt::Key_Up);
    EXPECT_EQ(k->List4->listIndex(), 0);
    EXPECT_EQ(back(k->Label38), kWhite);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        for (int before : {5, -1, 0}) {
            SCOPED_TRACE(before);
            k->List2->setListIndex(before);
            ASSERT_TRUE(c.list->viewport()->rect().contains(c.list->visualItemRect(c.list->item(0)).center()));
            clickAt(k, rowPoint(c.list, 0));
            ASSERT_EQ(c.list->listIndex(), 0);
            keyClick(k, Qt::Key_Up);
            EXPECT_EQ(back(c.next), 0xFF8080u);
            EXPECT_EQ(c.next->foreColor(), kWhite);
            EXPECT_EQ(k->List1->listIndex(), -1);
            EXPECT_EQ(c.list->listIndex(), -1);
        }
    }
}

// Where controls lie over one another on the count screen: buttons over the frame
// around the statistics, labels over their neighbours, the table's lists and header
// labels. A press at each place, at window coordinates, reaches the control meant.
TEST_F(PanelWindowTest, WhatTakesAPressWhereControlsLieOverOneAnother)
{
    open();
    k->show();
    QApplication::processEvents();
    struct Case {
        const char* where;
        QPoint at;
        QWidget* takes;
    };
    const Case cases[] = {
        {"button over the statistics frame", pointIn(k->Command5), k->Command5},
        {"button over the statistics frame", pointIn(k->Command6), k->Command6},
        {"button over the statistics frame", pointIn(k->Command7), k->Command7},
        {"button over the statistics frame", pointIn(k->Command14), k->Command14},
        {"button over the statistics frame", pointIn(k->Command22), k->Command22},
        {"average over its caption", pointIn(k->lblAve), k->lblAve},
        {"label over its neighbours", pointIn(k->Label30), k->Label30},
        {"statistics label beside the next", pointIn(k->lblB[5]), k->lblB[5]},
        {"first row of the draw-number list", rowPoint(k->List4, 0), k->List4},
        {"a row of the numbers list", rowPoint(k->List1, 3), k->List1},
        {"next-draw label above the list", pointIn(k->Label38), k->Label38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_TRUE(reaches(k, c.at, c.takes)) << c.takes->objectName().toStdString() << " is covered by "
                                               << takerAt(k, c.at);
    }

    // Through the window, a press on the first row selects it in every list of the
    // table.
    clickAt(k, rowPoint(k->List4, 0));
    EXPECT_EQ(k->List1->listIndex(), 0);
    EXPECT_EQ(k->List12->listIndex(), 0);
}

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

// The sum screen driven by the pointer and the keyboard at window coordinates, as a
// user drives it: the lists' presses and the places where controls lie over one
// another.
#include "wizard/sum/sumenv.h"
#include "support/pointer.h"
#include "wizard/sum/sumcolors.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace hk {
namespace {

using namespace hk::test;

QPoint rowPoint(ListBox* l, int row)
{
    return pointIn(l->viewport(), l->visualItemRect(l->item(row)).center());
}

// A press on row 0 of a list paired with a next-draw label, then Up, marks the label,
// whichever row was selected before the press: the list's MouseDown already sees the
// row the press selects.
TEST(SumScreenPointer, PressOnTheFirstRowThenUpMarksTheNextDrawRow)
{
    SumEnv env(60);
    env.open();
    frmSosu& s = *env.sosu;
    ASSERT_TRUE(s.isVisible());

    // Up onto row 0 from row 1 only moves up.
    s.List2->setListIndex(0);
    clickAt(&s, rowPoint(s.List7, 1));
    keyClick(&s, Qt::Key_Up);
    EXPECT_EQ(s.List7->listIndex(), 0);
    EXPECT_EQ(s.Label136->backColor(), kWhite);

    struct Case {
        ListBox* list;
        Label* next;
    };
    const Case cases[] = {{s.List7, s.Label136}, {s.List8, s.Label137}, {s.List11, s.Label139},
                          {s.List5, s.Label140}, {s.List9, s.Label141}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        for (int before : {5, -1, 0}) {
            SCOPED_TRACE(before);
            s.List2->setListIndex(before);
            ASSERT_TRUE(c.list->viewport()->rect().contains(c.list->visualItemRect(c.list->item(0)).center()));
            clickAt(&s, rowPoint(c.list, 0));
            ASSERT_EQ(c.list->listIndex(), 0);
            keyClick(&s, Qt::Key_Up);
            EXPECT_EQ(c.next->backColor(), kMarkedBack);
            EXPECT_EQ(c.next->foreColor(), kWhite);
            EXPECT_EQ(c.list->listIndex(), -1);
        }
    }
}

} // namespace
} // namespace hk

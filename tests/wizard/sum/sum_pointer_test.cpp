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

// Where controls lie over one another on the sum screen: the covers over the parity
// pairs, the buttons beside the ones-digit frame, the table's lists and the next-draw
// labels above them. A press at each place, at window coordinates, reaches the
// control meant; a press on a cover selects its mode.
TEST(SumScreenPointer, WhatTakesAPressWhereControlsLieOverOneAnother)
{
    SumEnv env(60);
    env.open();
    frmSosu& s = *env.sosu;
    s.Option1[2]->setValue(true); // every cover shown
    QApplication::processEvents();
    struct Case {
        const char* where;
        QPoint at;
        QWidget* takes;
    };
    const Case cases[] = {
        {"cover over the first parity pair", pointIn(s.Option2[0]), s.Picture1},
        {"cover over the second parity pair", pointIn(s.Option3[1]), s.Picture2},
        {"cover over the third parity pair", pointIn(s.Option4[0]), s.Picture3},
        {"button beside the ones-digit frame", pointIn(s.Command18), s.Command18},
        {"button beside the ones-digit frame", pointIn(s.Command19), s.Command19},
        {"a row of a table list", rowPoint(s.List7, 2), s.List7},
        {"a row of the next list", rowPoint(s.List8, 2), s.List8},
        {"next-draw label above its list", pointIn(s.Label136), s.Label136},
        {"next-draw label beside the next", pointIn(s.Label137), s.Label137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_TRUE(reaches(&s, c.at, c.takes)) << c.takes->objectName().toStdString() << " is covered by "
                                                << takerAt(&s, c.at);
    }

    clickAt(&s, pointIn(s.Picture2));
    EXPECT_TRUE(s.Option1[1]->value());
    EXPECT_FALSE(s.Picture2->isVisible());
    // Uncovered, the pair's own buttons take the press.
    EXPECT_TRUE(reaches(&s, pointIn(s.Option3[1]), s.Option3[1])) << takerAt(&s, pointIn(s.Option3[1]));
}

} // namespace
} // namespace hk

namespace hk {
namespace {

using namespace hk::test;

// A single draw runs on its button's press with the window disabled; a release that
// came meanwhile raises no Click. The press's flag ends with the press all the same,
// so the screen's details openers still work, and one press draws once.
TEST(SumScreenPointer, ASingleDrawPressLeavesTheDetailsOpenersWorking)
{
    SumEnv env(60);
    StandInForm details(QStringLiteral("frmJkn"));
    env.app.windows.addExisting(QStringLiteral("frmJkn"), &details);
    env.open();
    frmSosu& s = *env.sosu;
    AppState& st = env.app.st;
    ASSERT_TRUE(s.isVisible());
    const QPoint at = pointIn(s.Command18);

    for (const bool releasedDuring : {false, true}) {
        SCOPED_TRACE(releasedDuring ? "released while the draw ran" : "released after the draw");
        const int waitsBefore = env.fx.pump.calls();
        bool held = true;
        env.fx.pump.onPump = [&] {
            if (releasedDuring && held && !s.isEnabled()) {
                held = false;
                releaseAt(&s, at);
            }
        };
        pressAt(&s, at);
        env.fx.pump.onPump = nullptr;
        EXPECT_GT(env.fx.pump.calls(), waitsBefore);
        EXPECT_TRUE(s.isEnabled());
        if (!releasedDuring) {
            EXPECT_EQ(st.bytMouseDown, 1) << "the press still goes on";
            const int pumps = env.fx.pump.calls();
            releaseAt(&s, at);
            EXPECT_EQ(env.fx.pump.calls(), pumps) << "the click after the press runs no second draw";
        } else {
            EXPECT_FALSE(held);
        }
        EXPECT_EQ(st.bytMouseDown, 0);
        EXPECT_EQ(st.bytBusy, 0);

        doubleClickAt(&s, rowPoint(s.List1, 0));
        EXPECT_TRUE(details.isLoaded()) << "a double-click on a row opens the details screen";
        details.unload();
    }
    env.app.windows.remove(QStringLiteral("frmJkn"));
}

} // namespace
} // namespace hk

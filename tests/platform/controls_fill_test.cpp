// A control's back colour is the colour its background is filled with, also for
// the kinds whose Qt widget fills from another palette role than Window.

#include "platform/controls.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace hk;

TEST(ControlFill, BackColourFillsEveryKindOfButtonAndBox)
{
    QWidget parent;
    auto* check = new CheckBox(&parent);
    auto* option = new OptionButton(&parent);
    auto* label = new Label(&parent);
    auto* frame = new Frame(&parent);
    const QColor grey(0x80, 0x80, 0x80);
    const auto filled = [](QWidget* w) { return w->palette().color(w->backgroundRole()); };
    check->setBackColor(0x808080);
    option->setBackColor(0x808080);
    label->setBackColor(0x808080);
    frame->setBackColor(0x808080);
    EXPECT_EQ(filled(check), grey);
    EXPECT_EQ(filled(option), grey);
    EXPECT_EQ(filled(label), grey);
    EXPECT_EQ(filled(frame), grey);
    EXPECT_TRUE(check->autoFillBackground());
    // The value reads back exactly.
    EXPECT_EQ(check->backColor(), 0x808080u);
}

// How containers and input boxes look as drawn: a picture box keeps its border in
// view around its children, a frame shows one colour behind its children, and an
// input box that cannot be used does not look ready for input.

#include "platform/controls.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace hk;

namespace {

QImage drawn(QWidget* w)
{
    w->show();
    QApplication::processEvents();
    return w->grab().toImage();
}

TEST(PictureBoxLook, ChildrenArePlacedInsideTheBorderWhichStaysInView)
{
    QWidget top;
    top.resize(200, 120);
    auto* box = new PictureBox(&top);
    box->move(150, 150, 1500, 900); // 100 x 60 pixels
    box->setBackColor(0x808080);
    auto* child = new OptionButton(box);
    child->move(0, 0, 1470, 870); // the whole room inside the one-pixel border
    child->setBackColor(0x00FFFF);
    top.show();
    QApplication::processEvents();

    const int border = box->contentsRect().left();
    ASSERT_GT(border, 0);
    // The child starts inside the border and reads back where it was put.
    EXPECT_EQ(child->QWidget::pos(), QPoint(border, border));
    EXPECT_EQ(child->left(), 0);
    EXPECT_EQ(child->top(), 0);
    child->setLeft(300);
    EXPECT_EQ(child->left(), 300);
    EXPECT_EQ(child->QWidget::x(), border + 20);

    // The outline is drawn on every side, the child's colour never on it.
    child->setLeft(0);
    const QImage img = drawn(&top);
    const QColor childColour = toQColor(0x00FFFF, box->palette());
    const QPoint corner = box->QWidget::pos();
    for (const QPoint p : {QPoint(0, 30), QPoint(50, 0), QPoint(99, 30), QPoint(50, 59)})
        EXPECT_NE(img.pixelColor(corner + p), childColour) << p.x() << "," << p.y();
}

TEST(FrameLook, TheInsideOfAFrameIsTheColourOfWhatItHolds)
{
    QWidget top;
    top.resize(240, 140);
    auto* frame = new Frame(&top);
    frame->move(150, 150, 3000, 1500);
    frame->setCaption(QStringLiteral("データ数"));
    auto* label = new Label(frame);
    label->move(300, 600, 1200, 255);
    label->setCaption(QStringLiteral(" "));
    const QImage img = drawn(&top);
    const QPoint origin = frame->QWidget::pos();
    // Beside the label, inside the frame, the colour is the label's own: no
    // lighter or darker patch marks where the label lies.
    const QColor inLabel = img.pixelColor(origin + label->QWidget::pos() + QPoint(5, 5));
    const QColor beside = img.pixelColor(origin + label->QWidget::pos() + QPoint(label->QWidget::width() + 10, 5));
    EXPECT_EQ(inLabel, beside);
    EXPECT_EQ(beside, toQColor(kSysButtonFace, frame->palette()));
    // The outline and the caption are there.
    const QColor edge = img.pixelColor(origin + QPoint(0, frame->QWidget::height() / 2));
    EXPECT_NE(edge, beside);
}

TEST(InputBoxLook, ADisabledBoxShowsTheFaceColourWhateverItsOwnColour)
{
    QWidget top;
    ListBox list(&top);
    TextBox text(&top);
    ComboBox combo(&top);
    list.setBackColor(0xFFFFFF);
    text.setBackColor(0xC0FFC0); // light green
    combo.setBackColor(0xFFFFFF);
    for (QWidget* w : std::initializer_list<QWidget*>{&list, &text, &combo}) {
        const QPalette& p = w->palette();
        EXPECT_NE(p.color(QPalette::Disabled, QPalette::Base), p.color(QPalette::Active, QPalette::Base))
            << w->metaObject()->className();
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), toQColor(kSysButtonFace, p))
            << w->metaObject()->className();
    }
    // Enabled, each keeps the colour it was given.
    EXPECT_EQ(text.palette().color(QPalette::Active, QPalette::Base), QColor(0xC0, 0xFF, 0xC0));
}

} // namespace

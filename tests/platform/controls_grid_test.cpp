// The flex grid as the details and distribution screens drive it.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

using namespace hk;

namespace {

// Sends the event straight to the viewport, with the position in viewport pixels. sendEvent is
// synchronous, so the grid's handlers have run when this returns.
void mouseOn(FlexGrid& g, QEvent::Type type, QPoint viewportPos, Qt::MouseButton b)
{
    QWidget* vp = g.viewport();
    // Qt's held buttons leave out the one just released, so a release reports none while a press
    // reports its own button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, QPointF(viewportPos), QPointF(vp->mapToGlobal(viewportPos)), b, held, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
}

// A 12-column grid laid out as the details screen: header, data rows, grey end row.
struct DetailsGrid {
    FlexGrid g;
    explicit DetailsGrid(int dataRows)
    {
        // Row 0 is the header, rows 1 to dataRows hold data and row dataRows + 1 is the end row.
        // With 3 data rows the grid has 5 rows, 0 to 4.
        g.setCols(12);
        g.setRows(dataRows + 2);
        g.setFixedRows(1);
        g.setFixedCols(0);
        for (int c = 0; c < 12; ++c)
            g.setColWidth(c, 600);
        g.setColWidth(11, 75);
        for (int r = 1; r <= dataRows; ++r)
            g.setTextMatrix(r, 0, QString::number(r));
        for (int c = 0; c < 12; ++c)
            g.setCellBackColorAt(dataRows + 1, c, 0x808080);
    }
};

TEST(FlexGridTest, CellBackColourReadsBackExactly)
{
    // The raw number must come back, not the colour it resolves to: system colours would otherwise
    // return as plain RGB, and 0x00FFFFFE must stay distinct from 0xFFFFFF.
    const Color values[] = {0, 1, 0xFFFFFF, 0x808080, 0xFFC0C0, 0x0080FF, kSysButtonFace,
                            kSysWindowBackground, 0x80000018u, 0x00FFFFFE};
    DetailsGrid d(3);
    FlexGrid& g = d.g;
    EXPECT_EQ(g.cellBackColorAt(1, 1), 0u) << "a new cell has no colour of its own";
    for (Color c : values) {
        // The current cell has to be chosen first, because setCellBackColor and cellBackColor work
        // on it, while the At forms name their cell.
        g.setRow(2);
        g.setCol(3);
        g.setCellBackColor(c);
        EXPECT_EQ(g.cellBackColor(), c) << std::hex << c;
        EXPECT_EQ(g.cellBackColorAt(2, 3), c);
        EXPECT_EQ(g.cellBackColorAt(2, 4), 0u) << "only the current cell changes";
    }
}

TEST(FlexGridTest, PaintsTheColourTheValueStandsFor)
{
    DetailsGrid d(3);
    FlexGrid& g = d.g;
    g.resize(500, 200);
    g.setBackColor(0xFFFFFF);
    QPalette pal = g.palette();
    // The lowest byte is red, the reverse of the usual RRGGBB order, so 0x0000FF must paint as
    // QColor(255, 0, 0).
    g.setCellBackColorAt(1, 0, 0x0000FF);               // red
    g.setCellBackColorAt(1, 1, kSysButtonFace);         // the palette's button face
    // 0 means no own colour, so this cell shows the grid's white and not black.
    g.setCellBackColorAt(1, 2, 0);                      // the grid's own back colour
    g.show();
    const QImage img = g.viewport()->grab().toImage();
    // cellRect is in viewport coordinates, which is why the image is grabbed from the viewport and
    // not from the whole grid.
    auto at = [&](int r, int c) { return QColor(img.pixel(g.cellRect(r, c).center())); };
    EXPECT_EQ(at(1, 0), QColor(255, 0, 0));
    EXPECT_EQ(at(1, 1), pal.color(QPalette::Button));
    EXPECT_EQ(at(1, 2), QColor(255, 255, 255));
    EXPECT_EQ(at(4, 0), QColor(128, 128, 128));
    EXPECT_EQ(at(0, 0), toQColor(kSysButtonFace, pal)) << "fixed cells use the fixed colour";
}

TEST(FlexGridTest, RowsShrinkAndGrowAtTheBottom)
{
    DetailsGrid d(4);
    FlexGrid& g = d.g;
    g.setRow(3);
    g.setCol(5);
    g.setText(QStringLiteral("keep"));
    g.setCellAlignment(3);
    // The grid goes from 6 rows to 2, so the current row 3 no longer exists and falls back to 1,
    // the last row left.
    g.setRows(2); // header and one row: rows below are dropped with their formats
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(3, 5), QString());
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(g.row(), 1) << "the current row moves into the grid";
    // Row 3 exists again but must be a fresh one: the text "keep" and the alignment 3 set before
    // the shrink may not reappear, and -1 stands for no alignment of its own.
    g.setRows(4);
    EXPECT_EQ(g.textMatrix(3, 5), QString());
    EXPECT_EQ(g.cellAlignmentAt(3, 5), -1);
    EXPECT_EQ(g.cellBackColorAt(3, 0), 0u);
}

TEST(FlexGridTest, CurrentCellOutOfRangeIsIgnored)
{
    DetailsGrid d(2);
    FlexGrid& g = d.g;
    g.setRow(2);
    g.setCol(3);
    g.setRow(4);  // rows are 0..3
    // Columns are 0 to 11, so 12 is the first one outside. The setter keeps the old column and
    // does not clamp to 11.
    g.setCol(12);
    g.setRow(-1);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 3);
    EXPECT_EQ(g.textMatrix(9, 9), QString());
    g.setTextMatrix(9, 9, QStringLiteral("x")); // nothing, no crash
    EXPECT_EQ(g.cellBackColorAt(-1, 0), 0u);
}

TEST(FlexGridTest, AlignmentSettings)
{
    DetailsGrid d(2);
    FlexGrid& g = d.g;
    EXPECT_EQ(g.colAlignment(3), 9);
    g.setColAlignment(3, 1);
    EXPECT_EQ(g.colAlignment(3), 1);
    g.setRow(1);
    g.setCol(3);
    // The cell's alignment is kept apart from the column's: the cell now reads 3 while column 3
    // was given 1.
    g.setCellAlignment(3);
    EXPECT_EQ(g.cellAlignment(), 3);
    g.setCellAlignment(11); // not an alignment: ignored
    EXPECT_EQ(g.cellAlignment(), 3);
}

TEST(FlexGridTest, SizesInTwipsAndZeroHides)
{
    DetailsGrid d(3);
    FlexGrid& g = d.g;
    g.resize(600, 300);
    EXPECT_EQ(g.colWidth(0), 600);
    EXPECT_EQ(g.colWidth(11), 75);
    // 15 twips make a pixel here, so 600 twips are 40 pixels.
    EXPECT_EQ(g.cellRect(1, 1).width(), 40);
    // Column 0 covers x 0 to 39, so x 45 would fall in column 1 if it were visible. With width 0
    // it falls in column 2.
    g.setColWidth(1, 0);
    EXPECT_EQ(g.colAt(45), 2) << "a hidden column takes no room";
    g.setRowHeight(2, 0);
    // 300 twips are 20 pixels, so 5 pixels below the header is still row 1, while 25 is past it
    // and, with row 2 hidden, lands in row 3.
    g.setRowHeight(1, 300);
    EXPECT_EQ(g.rowHeight(1), 300);
    const int headerPx = g.cellRect(0, 0).height();
    EXPECT_EQ(g.rowAt(headerPx + 5), 1);
    EXPECT_EQ(g.rowAt(headerPx + 25), 3) << "a hidden row takes no room";
    // -1 brings back the default width, which reads as 960 twips and not as -1.
    g.setColWidth(1, -1);
    EXPECT_EQ(g.colWidth(1), 960);
}

TEST(FlexGridTest, MouseCellAndEventsFollowThePointer)
{
    DetailsGrid d(3);
    FlexGrid& g = d.g;
    g.resize(600, 300);
    g.show();
    QStringList seen;
    // Reads the mouse cell inside the handler, so the grid must have updated it before it raises
    // the event.
    g.MouseDown = [&](int b, int, double, double) {
        seen << QStringLiteral("down%1 %2,%3").arg(b).arg(g.mouseRow()).arg(g.mouseCol());
    };
    g.MouseUp = [&](int b, int, double x, double y) {
        seen << QStringLiteral("up%1 %2,%3 %4,%5").arg(b).arg(g.mouseRow()).arg(g.mouseCol()).arg(x).arg(y);
    };
    g.Click = [&] { seen << "click"; };
    g.DblClick = [&] { seen << "dbl"; };
    const QPoint p = g.cellRect(2, 3).center();
    mouseOn(g, QEvent::MouseButtonPress, p, Qt::RightButton);
    mouseOn(g, QEvent::MouseButtonRelease, p, Qt::RightButton);
    // The handlers get twips measured from the grid's own corner, so the viewport point is mapped
    // to the grid and then multiplied by 15.
    const QPoint inGrid = g.viewport()->mapTo(&g, p);
    // Exactly two entries: a right press and release raise no Click. The assertion also guards the
    // indexing below.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("down2 2,3"));
    EXPECT_EQ(seen[1], QStringLiteral("up2 2,3 %1,%2").arg(inGrid.x() * 15).arg(inGrid.y() * 15));
    EXPECT_EQ(g.row(), 1) << "a right click does not move the current cell";

    seen.clear();
    const QPoint q = g.cellRect(3, 1).center();
    mouseOn(g, QEvent::MouseButtonPress, q, Qt::LeftButton);
    mouseOn(g, QEvent::MouseButtonRelease, q, Qt::LeftButton);
    mouseOn(g, QEvent::MouseButtonDblClick, q, Qt::LeftButton);
    EXPECT_EQ(seen.last(), QStringLiteral("dbl"));
    EXPECT_TRUE(seen.contains(QStringLiteral("click")));
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), 1);

    // Below the last row the nearest row counts.
    mouseOn(g, QEvent::MouseMove, QPoint(5, 290), Qt::NoButton);
    // Row 4 is the end row, the last one with 3 data rows.
    EXPECT_EQ(g.mouseRow(), 4);
}

TEST(FlexGridTest, RedrawOffHoldsPainting)
{
    DetailsGrid d(2);
    FlexGrid& g = d.g;
    // Holds back painting only: text and colours written meanwhile are stored at once and must
    // still be there when redraw is turned on.
    g.setRedraw(false);
    EXPECT_FALSE(g.redraw());
    EXPECT_FALSE(g.viewport()->updatesEnabled());
    g.setTextMatrix(1, 1, QStringLiteral("x"));
    g.setCellBackColorAt(1, 1, 0xC0FFC0);
    g.setRedraw(true);
    EXPECT_TRUE(g.viewport()->updatesEnabled());
    EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("x"));
    EXPECT_EQ(g.cellBackColorAt(1, 1), 0xC0FFC0u);
}

// The distribution screen's "back to the start state" clears the grid and builds it
// again, relying on every rebuilt cell reading 0 until it is coloured anew.
TEST(FlexGridTest, ClearEmptiesTextsAndCellFormatsButKeepsTheShape)
{
    DetailsGrid d(2);
    FlexGrid& g = d.g;
    g.setColAlignment(2, 1);
    g.setTextMatrix(1, 1, QStringLiteral("x"));
    g.setCellBackColorAt(1, 1, 0xC0FFC0);
    g.setCellBackColorAt(0, 0, kSysButtonFace);
    g.setCellForeColorAt(1, 2, 0x0000FF);
    g.setCellAlignmentAt(2, 3, 3);
    g.clear();
    EXPECT_EQ(g.textMatrix(1, 1), QString());
    // This text came from the DetailsGrid constructor, so clear also empties cells the test itself
    // did not write.
    EXPECT_EQ(g.textMatrix(1, 0), QString());
    EXPECT_EQ(g.cellBackColorAt(1, 1), 0u);
    EXPECT_EQ(g.cellBackColorAt(0, 0), 0u);
    EXPECT_EQ(g.cellBackColorAt(3, 5), 0u) << "the grey end row is uncoloured too";
    EXPECT_EQ(g.cellForeColorAt(1, 2), 0u);
    EXPECT_EQ(g.cellAlignmentAt(2, 3), -1);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cols(), 12);
    EXPECT_EQ(g.colWidth(11), 75);
    // Column alignment belongs to the shape and survives, whereas the alignment given to a single
    // cell is reset to -1.
    EXPECT_EQ(g.colAlignment(2), 1);
}

TEST(FlexGridTest, PressPastTheLastCellLeavesTheCurrentCell)
{
    DetailsGrid d(2);
    FlexGrid& g = d.g;
    // Without fixed rows, y 5 lies beside row 0 as an ordinary row, so the second press tests
    // empty area and not a header.
    g.setFixedRows(0);
    for (int c = 0; c < 12; ++c)
        g.setColWidth(c, 300);
    g.resize(600, 400);
    g.show();
    g.setRow(1);
    g.setCol(2);
    int changes = 0;
    // Wired after the current cell is set, so that those two moves are not counted.
    g.RowColChange = [&] { ++changes; };
    const QRect last = g.cellRect(3, 11);
    ASSERT_FALSE(last.isEmpty());
    // Below the last row and right of the last column: empty grid area.
    for (const QPoint p : {QPoint(5, last.bottom() + 20), QPoint(last.right() + 20, 5)}) {
        mouseOn(g, QEvent::MouseButtonPress, p, Qt::LeftButton);
        mouseOn(g, QEvent::MouseButtonRelease, p, Qt::LeftButton);
        EXPECT_EQ(g.row(), 1);
        EXPECT_EQ(g.col(), 2);
    }
    EXPECT_EQ(changes, 0);
    // The last press was right of the last column at y 5, so the nearest cell is row 0, column 11.
    EXPECT_EQ(g.mouseRow(), 0) << "the cell under the pointer is still the nearest one";
    EXPECT_EQ(g.mouseCol(), 11);
    const QPoint onCell = g.cellRect(2, 4).center();
    mouseOn(g, QEvent::MouseButtonPress, onCell, Qt::LeftButton);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 4);
    // Row and column both change, from 1,2 to 2,4, yet the move is reported once.
    EXPECT_EQ(changes, 1);
}

} // namespace

// The flex grid: a text grid painted by hand so that fixed rows and columns stay
// in view, sizes are kept in twips and colours read back exactly.
#include "platform/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace hk {

namespace {
// Keeps cells, sizes and alignments in per-row and per-column vectors, and paints, hit-tests and
// scrolls them by hand. Painting, rowAt, colAt and cellRect walk the same sequence, fixed entries
// first and then from topRow_ or leftCol_ on, so a change to one walk has to be made in the
// others. The scroll bars count whole rows and columns past the fixed ones. Setters that change
// counts or sizes call updateScrollBars, which sets the bar ranges and reads topRow_ and leftCol_
// back, before they call changed(). Mouse handlers record the cell under the pointer before the
// base handler runs.
constexpr int kDefaultColWidth = 960; // twips

// Codes 0 to 8 run down the columns of a three by three layout: a / 3 picks left, centre or right
// and a % 3 picks top, middle or bottom. Code 7 is right (7 / 3 = 2) and middle (7 % 3 = 1). A
// code outside that range, such as the column default 9, aligns by content.
Qt::Alignment alignmentFlags(int a, const QString& text)
{
    if (a < 0 || a > 8) {
        bool numeric = false;
        text.trimmed().toDouble(&numeric);
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    const Qt::Alignment h = a / 3 == 0 ? Qt::AlignLeft : a / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    const Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}
} // namespace

FlexGrid::FlexGrid(QWidget* parent) : ControlBase<QAbstractScrollArea>(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    // Builds the starting two by two grid. The qualified call names this class's version, the only
    // one a constructor could reach anyway.
    FlexGrid::resetState();
}

void FlexGrid::setRows(int n)
{
    if (n < 0)
        return;
    // New rows are made cols_ wide, which keeps the grid rectangular; paintEvent indexes cells_ by
    // column without a check and relies on that.
    cells_.resize(size_t(n), std::vector<Cell>(size_t(cols_)));
    rowHeights_.resize(size_t(n), -1);
    if (fixedRows_ > n)
        fixedRows_ = n;
    // Cutting rows moves a lost current row to the new last one: going from 10 rows to 4 turns
    // row_ 8 into 3. With no rows left it becomes 0, which is then not a valid index.
    if (row_ >= n)
        row_ = std::max(fixedRows_ < n ? fixedRows_ : 0, n - 1);
    if (topRow_ >= n)
        topRow_ = std::max(fixedRows_, n - 1);
    updateScrollBars();
    changed();
}

void FlexGrid::setCols(int n)
{
    if (n < 0)
        return;
    cols_ = n;
    for (auto& r : cells_)
        r.resize(size_t(n));
    // The fill values reach added columns only: -1 stands for the default width, 9 aligns by
    // content and 4 centres a fixed cell both ways.
    colWidths_.resize(size_t(n), -1);
    colAlign_.resize(size_t(n), 9);
    fixedAlign_.resize(size_t(n), 4);
    if (fixedCols_ > n)
        fixedCols_ = n;
    if (col_ >= n)
        col_ = std::max(0, n - 1);
    if (leftCol_ >= n)
        leftCol_ = std::max(fixedCols_, n - 1);
    updateScrollBars();
    changed();
}

void FlexGrid::setFixedRows(int n)
{
    fixedRows_ = std::clamp(n, 0, rows());
    topRow_ = std::max(topRow_, fixedRows_);
    // The bar's value counts from the first row that is not fixed, so a new fixed count also
    // shifts topRow_: with the bar at 3, going from 1 fixed row to 2 moves topRow_ from 4 to 5 if
    // the range allows it.
    updateScrollBars();
    changed();
}

void FlexGrid::setFixedCols(int n)
{
    fixedCols_ = std::clamp(n, 0, cols_);
    leftCol_ = std::max(leftCol_, fixedCols_);
    updateScrollBars();
    changed();
}

// A row out of range is reported and the current one stays. Unlike a mouse press, setting the row
// here fires no RowColChange.
void FlexGrid::setRow(int r)
{
    if (r < 0 || r >= rows()) {
        qWarning("hk::FlexGrid: row %d out of range (0..%d)", r, rows() - 1);
        return;
    }
    row_ = r;
}

void FlexGrid::setCol(int c)
{
    if (c < 0 || c >= cols_) {
        qWarning("hk::FlexGrid: column %d out of range (0..%d)", c, cols_ - 1);
        return;
    }
    col_ = c;
}

void FlexGrid::setTopRow(int r)
{
    if (r < fixedRows_ || r >= rows())
        return;
    // The bar goes first because a changed value makes Qt call scrollContentsBy, which rewrites
    // topRow_ from the bar. The bar clamps to its range, so the assignment below lets r stand
    // until the bars are next read.
    verticalScrollBar()->setValue(r - fixedRows_);
    topRow_ = r;
    changed();
}

void FlexGrid::setLeftCol(int c)
{
    if (c < fixedCols_ || c >= cols_)
        return;
    horizontalScrollBar()->setValue(c - fixedCols_);
    leftCol_ = c;
    changed();
}

QString FlexGrid::textMatrix(int r, int c) const
{
    return valid(r, c) ? cells_[size_t(r)][size_t(c)].text : QString();
}

void FlexGrid::setTextMatrix(int r, int c, const QString& t)
{
    if (!valid(r, c))
        return;
    cells_[size_t(r)][size_t(c)].text = t;
    changed();
}

Color FlexGrid::cellBackColorAt(int r, int c) const
{
    return valid(r, c) ? cells_[size_t(r)][size_t(c)].back : 0;
}

void FlexGrid::setCellBackColorAt(int r, int c, Color color)
{
    if (!valid(r, c))
        return;
    // Painting takes 0 as no colour of its own, so storing 0 returns the cell to the grid's or the
    // fixed background.
    cells_[size_t(r)][size_t(c)].back = color;
    changed();
}

Color FlexGrid::cellForeColorAt(int r, int c) const
{
    return valid(r, c) ? cells_[size_t(r)][size_t(c)].fore : 0;
}

void FlexGrid::setCellForeColorAt(int r, int c, Color color)
{
    if (!valid(r, c))
        return;
    cells_[size_t(r)][size_t(c)].fore = color;
    changed();
}

int FlexGrid::cellAlignmentAt(int r, int c) const
{
    return valid(r, c) ? cells_[size_t(r)][size_t(c)].align : -1;
}

void FlexGrid::setCellAlignmentAt(int r, int c, int a)
{
    // Negative values are refused: in paintEvent they mean that the column's alignment applies. A
    // stored 9 overrides the column and aligns by content.
    if (!valid(r, c) || a < 0 || a > 9)
        return;
    cells_[size_t(r)][size_t(c)].align = a;
    changed();
}

int FlexGrid::colAlignment(int c) const { return c >= 0 && c < cols_ ? colAlign_[size_t(c)] : 9; }

void FlexGrid::setColAlignment(int c, int a)
{
    if (c < 0 || c >= cols_ || a < 0 || a > 9)
        return;
    colAlign_[size_t(c)] = a;
    changed();
}

int FlexGrid::fixedAlignment(int c) const { return c >= 0 && c < cols_ ? fixedAlign_[size_t(c)] : 4; }

void FlexGrid::setFixedAlignment(int c, int a)
{
    if (c < 0 || c >= cols_ || a < 0 || a > 9)
        return;
    fixedAlign_[size_t(c)] = a;
    changed();
}

int FlexGrid::colWidth(int c) const
{
    if (c < 0 || c >= cols_)
        return 0;
    // A negative entry means the default width, while 0 is a real width that hides the column:
    // painting skips it and it takes up no pixels in colAt.
    const int w = colWidths_[size_t(c)];
    return w < 0 ? kDefaultColWidth : w;
}

void FlexGrid::setColWidth(int c, int twips)
{
    if (c < 0 || c >= cols_)
        return;
    colWidths_[size_t(c)] = twips < 0 ? -1 : twips;
    updateScrollBars();
    changed();
}

int FlexGrid::rowHeight(int r) const
{
    if (r < 0 || r >= rows())
        return 0;
    const int h = rowHeights_[size_t(r)];
    // The default is worked out from the current font on each call, so rows left at -1 follow a
    // font change.
    return h < 0 ? pxToTwips(fontMetrics().height() + 4) : h;
}

void FlexGrid::setRowHeight(int r, int twips)
{
    if (r < 0 || r >= rows())
        return;
    rowHeights_[size_t(r)] = twips < 0 ? -1 : twips;
    updateScrollBars();
    changed();
}

int FlexGrid::colWidthPx(int c) const { return twipsToPx(colWidth(c)); }
int FlexGrid::rowHeightPx(int r) const { return twipsToPx(rowHeight(r)); }

void FlexGrid::setRedraw(bool on)
{
    if (on == redraw_)
        return;
    redraw_ = on;
    viewport()->setUpdatesEnabled(on);
    // One bar update and one repaint cover whatever changed while the viewport's updates were off.
    if (on) {
        updateScrollBars();
        viewport()->update();
    }
}

void FlexGrid::clear()
{
    // Texts and every cell's own format go; the grid's shape (counts, sizes,
    // column alignments) stays.
    for (auto& r : cells_)
        for (Cell& c : r)
            c = Cell();
    changed();
}

// Adds up heights in painting order until y falls inside a row. With one fixed row, topRow_ 5 and
// rows of 20 pixels, y = 25 passes the fixed row (20) and lands in row 5 (40). Below the last row
// the result is -1.
int FlexGrid::rowAt(int y) const
{
    int pos = 0;
    for (int r = 0; r < fixedRows_; ++r) {
        pos += rowHeightPx(r);
        if (y < pos)
            return r;
    }
    for (int r = topRow_; r < rows(); ++r) {
        pos += rowHeightPx(r);
        if (y < pos)
            return r;
    }
    return -1;
}

int FlexGrid::colAt(int x) const
{
    int pos = 0;
    for (int c = 0; c < fixedCols_; ++c) {
        pos += colWidthPx(c);
        if (x < pos)
            return c;
    }
    for (int c = leftCol_; c < cols_; ++c) {
        pos += colWidthPx(c);
        if (x < pos)
            return c;
    }
    return -1;
}

QRect FlexGrid::cellRect(int r, int c) const
{
    if (!valid(r, c))
        return QRect();
    // A cell scrolled away between the fixed part and topRow_ or leftCol_ has no place in the view
    // and gives an empty rectangle. One past the right or bottom edge still gets its coordinates.
    if ((r >= fixedRows_ && r < topRow_) || (c >= fixedCols_ && c < leftCol_))
        return QRect();
    int y = 0;
    for (int i = 0; i < fixedRows_ && i < r; ++i)
        y += rowHeightPx(i);
    // Skips the rows scrolled away: with one fixed row, topRow_ 5 and 20 pixel rows, row 7 starts
    // at 20 + 2 * 20 = 60.
    if (r >= fixedRows_)
        for (int i = topRow_; i < r; ++i)
            y += rowHeightPx(i);
    int x = 0;
    for (int i = 0; i < fixedCols_ && i < c; ++i)
        x += colWidthPx(i);
    if (c >= fixedCols_)
        for (int i = leftCol_; i < c; ++i)
            x += colWidthPx(i);
    return QRect(x, y, colWidthPx(c), rowHeightPx(r));
}

void FlexGrid::updateScrollBars()
{
    const QSize vs = viewport()->size();
    // The last first-row that still lets the bottom row be seen whole.
    int fixedH = 0;
    for (int r = 0; r < fixedRows_; ++r)
        fixedH += rowHeightPx(r);
    int room = vs.height() - fixedH, maxTop = rows() - 1;
    // Walks up from the bottom while whole rows fit. For 10 rows of 20 pixels, one of them fixed,
    // in a 100 pixel viewport, 80 pixels are left, rows 9 to 6 fit, maxTop is 6 and the range is 0
    // to 5. If not even the last row fits, maxTop stays at that row so that it can still be
    // reached.
    for (int r = rows() - 1; r >= fixedRows_; --r) {
        room -= rowHeightPx(r);
        if (room < 0)
            break;
        maxTop = r;
    }
    maxTop = std::max(maxTop, fixedRows_);
    // A smaller range can pull the bar's value down, and Qt then calls scrollContentsBy, so this
    // step may itself fire Scroll.
    verticalScrollBar()->setRange(0, std::max(0, maxTop - fixedRows_));
    verticalScrollBar()->setPageStep(std::max(1, vs.height() / std::max(1, twipsToPx(240))));

    int fixedW = 0;
    for (int c = 0; c < fixedCols_; ++c)
        fixedW += colWidthPx(c);
    int roomW = vs.width() - fixedW, maxLeft = cols_ - 1;
    for (int c = cols_ - 1; c >= fixedCols_; --c) {
        roomW -= colWidthPx(c);
        if (roomW < 0)
            break;
        maxLeft = c;
    }
    maxLeft = std::max(maxLeft, fixedCols_);
    horizontalScrollBar()->setRange(0, std::max(0, maxLeft - fixedCols_));
    // Read back even if the bar did not move, because the fixed count or the number of rows may
    // have changed under the same bar value.
    topRow_ = std::clamp(fixedRows_ + verticalScrollBar()->value(), fixedRows_, std::max(fixedRows_, rows() - 1));
    leftCol_ = std::clamp(fixedCols_ + horizontalScrollBar()->value(), fixedCols_, std::max(fixedCols_, cols_ - 1));
}

// The pixel deltas are ignored since the bars count rows and columns. The new position is stored
// before Scroll fires, so a handler reads the new topRow_ and leftCol_.
void FlexGrid::scrollContentsBy(int, int)
{
    topRow_ = fixedRows_ + verticalScrollBar()->value();
    leftCol_ = fixedCols_ + horizontalScrollBar()->value();
    fire(Scroll);
    changed();
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void FlexGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    const QColor back = toQColor(backColor(), pal);
    const QColor fixedBack = toQColor(backFixed_, pal);
    const QColor fore = toQColor(foreColor(), pal);
    const QColor lines = toQColor(gridColor_, pal);
    const QColor fixedLines = pal.color(QPalette::Dark);
    p.fillRect(viewport()->rect(), pal.color(QPalette::Dark));

    std::vector<int> rowsShown, colsShown;
    for (int r = 0; r < fixedRows_; ++r) rowsShown.push_back(r);
    int h = 0;
    for (int r : rowsShown) h += rowHeightPx(r);
    // The height is tested before a row is added, so the last row shown may be cut off by the
    // lower edge. Starting at topRow_ draws no fixed row twice as long as topRow_ is not below
    // fixedRows_.
    for (int r = topRow_; r < rows() && h < viewport()->height(); ++r) {
        rowsShown.push_back(r);
        h += rowHeightPx(r);
    }
    for (int c = 0; c < fixedCols_; ++c) colsShown.push_back(c);
    int w = 0;
    for (int c : colsShown) w += colWidthPx(c);
    for (int c = leftCol_; c < cols_ && w < viewport()->width(); ++c) {
        colsShown.push_back(c);
        w += colWidthPx(c);
    }

    int y = 0;
    for (int r : rowsShown) {
        const int rh = rowHeightPx(r);
        if (rh <= 0)
            continue;
        int x = 0;
        for (int c : colsShown) {
            const int cw = colWidthPx(c);
            if (cw <= 0)
                continue;
            const Cell& cell = cells_[size_t(r)][size_t(c)];
            const bool fixed = r < fixedRows_ || c < fixedCols_;
            const QRect rc(x, y, cw, rh);
            p.fillRect(rc, cell.back != 0 ? toQColor(cell.back, pal) : fixed ? fixedBack : back);
            p.setPen(fixed ? fixedLines : lines);
            // QRect's right and bottom are the last pixels inside the cell, so the lines take no
            // extra room and the sums in rowAt and cellRect hold.
            p.drawLine(rc.topRight(), rc.bottomRight());
            p.drawLine(rc.bottomLeft(), rc.bottomRight());
            if (!cell.text.isEmpty()) {
                p.setPen(cell.fore != 0 ? toQColor(cell.fore, pal) : fixed ? pal.color(QPalette::ButtonText) : fore);
                // A cell's own alignment wins; otherwise its column supplies one, from a separate
                // list for fixed cells.
                const int a = cell.align >= 0 ? cell.align : fixed ? fixedAlign_[size_t(c)] : colAlign_[size_t(c)];
                p.drawText(rc.adjusted(2, 1, -2, -1), int(alignmentFlags(a, cell.text)), cell.text);
            }
            x += cw;
        }
        y += rh;
    }
}

void FlexGrid::trackMouse(const QPoint& pos)
{
    // Past the last row or column the nearest one counts.
    int r = rowAt(pos.y());
    int c = colAt(pos.x());
    if (r < 0)
        r = rows() - 1;
    if (c < 0)
        c = cols_ - 1;
    // In an empty grid the fallback above is -1; it is raised to 0 here, which is why a press
    // still checks valid().
    mouseRow_ = std::max(0, r);
    mouseCol_ = std::max(0, c);
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    trackMouse(pos);
    // Only a press on a cell makes it current; the empty area past the last row
    // or column leaves the current cell where it was.
    const bool onCell = rowAt(pos.y()) >= 0 && colAt(pos.x()) >= 0;
    if (e->button() == Qt::LeftButton && onCell && mouseRow_ >= fixedRows_ && mouseCol_ >= fixedCols_ &&
        valid(mouseRow_, mouseCol_) && (mouseRow_ != row_ || mouseCol_ != col_)) {
        // Both halves of the position are set before the event, so a handler never reads the new
        // row with the old column. Pressing a fixed cell or the current one gets no event.
        row_ = mouseRow_;
        col_ = mouseCol_;
        fire(RowColChange);
    }
    ControlBase<QAbstractScrollArea>::mousePressEvent(e);
    // The grid handles its own mouse: the form behind it must not see a click or a
    // move over its background.
    e->accept();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    trackMouse(e->position().toPoint());
    ControlBase<QAbstractScrollArea>::mouseMoveEvent(e);
    e->accept();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    trackMouse(e->position().toPoint());
    ControlBase<QAbstractScrollArea>::mouseReleaseEvent(e);
    e->accept();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    trackMouse(e->position().toPoint());
    ControlBase<QAbstractScrollArea>::mouseDoubleClickEvent(e);
    e->accept();
}

bool FlexGrid::viewportEvent(QEvent* e)
{
    return ControlBase<QAbstractScrollArea>::viewportEvent(e);
}

void FlexGrid::resetState()
{
    ControlBase<QAbstractScrollArea>::resetState();
    // resize fills only new entries, so the vectors are emptied first; otherwise old texts, widths
    // and alignments would survive the calls to setCols and setRows.
    cells_.clear();
    rowHeights_.clear();
    colWidths_.clear();
    colAlign_.clear();
    fixedAlign_.clear();
    cols_ = 0;
    fixedRows_ = 1;
    fixedCols_ = 1;
    setCols(2);
    setRows(2);
    fixedRows_ = 1;
    fixedCols_ = 1;
    row_ = 1;
    col_ = 1;
    mouseRow_ = 0;
    mouseCol_ = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    topRow_ = 1;
    leftCol_ = 1;
    if (!redraw_)
        setRedraw(true);
    backFixed_ = kSysButtonFace;
    gridColor_ = 0xC0C0C0;
    updateScrollBars();
}

} // namespace hk

/*
 * Keeps a grid's cells in one row-major array, cell (r, c) at r * cols_ + c, beside a width and an
 * alignment per column and a height per row. A change of either count goes through resize(), which
 * rebuilds the array. Between calls the side vectors are exactly as long as the counts, and the
 * setters' range checks rely on that.
 */
#include "core/gridcells.h"

#include <algorithm>

namespace hk {

// ---- GridData -------------------------------------------------------------------

void GridData::resize()
{
    std::vector<Cell> next(size_t(rows_) * size_t(cols_));
    // Cells that stay keep their contents, as the flex grid keeps them.
    const int oldCols = int(widths_.size());
    // rows_ or cols_ already holds the new count here, so the old shape is read from the side
    // vectors, which must not be resized before the copy is done. Going from 3 to 4 columns, cell
    // (1, 2) moves from index 5 to index 6.
    const int oldRows = int(heights_.size());
    for (int r = 0; r < std::min(rows_, oldRows); ++r)
        for (int c = 0; c < std::min(cols_, oldCols); ++c)
            next[size_t(r) * size_t(cols_) + size_t(c)] = cells_[size_t(r) * size_t(oldCols) + size_t(c)];
    cells_.swap(next);
    widths_.resize(size_t(cols_), -1);
    aligns_.resize(size_t(cols_), -1);
    heights_.resize(size_t(rows_), -1);
}

void GridData::setRows(int n)
{
    if (n < 0)
        return;
    const int oldCols = cols_;
    widths_.resize(size_t(oldCols), -1);
    rows_ = n;
    resize();
}

void GridData::setCols(int n)
{
    if (n < 0)
        return;
    heights_.resize(size_t(rows_), -1);
    cols_ = n;
    resize();
}

QString GridData::text(int r, int c) const
{
    return valid(r, c) ? cells_[size_t(r) * size_t(cols_) + size_t(c)].text : QString();
}

void GridData::setText(int r, int c, const QString& t)
{
    if (valid(r, c))
        cells_[size_t(r) * size_t(cols_) + size_t(c)].text = t;
}

Color GridData::back(int r, int c) const
{
    return valid(r, c) ? cells_[size_t(r) * size_t(cols_) + size_t(c)].back : 0;
}

void GridData::setBack(int r, int c, Color color)
{
    if (valid(r, c))
        cells_[size_t(r) * size_t(cols_) + size_t(c)].back = color;
}

void GridData::setColWidth(int c, int twips)
{
    if (c >= 0 && c < cols_)
        widths_[size_t(c)] = twips;
}

void GridData::setColAlignment(int c, int a)
{
    if (c >= 0 && c < cols_)
        aligns_[size_t(c)] = a;
}

void GridData::setRowHeight(int r, int twips)
{
    if (r >= 0 && r < rows_)
        heights_[size_t(r)] = twips;
}

void GridData::clearCells()
{
    for (Cell& c : cells_)
        c = Cell{};
}

} // namespace hk

#pragma once
// One grid-cells interface for every window-free routine that works on a grid,
// with the plain grid and the window's flex grid behind it.

#include "platform/colors.h"

#include <QString>

#include <vector>

namespace hk {

class FlexGrid;

// A grid's cells and layout as the window-free commands read and write them: the
// details grid's tools and the sum distribution's grid both work on this, so their
// tests and benchmarks run on plain data (GridData) and the windows on their flex
// grid (FlexCells). A cell's colour 0 means "no colour of its own". Out-of-range
// cells read "" and colour 0 and ignore writes.
class GridCells {
public:
    virtual ~GridCells() = default;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual void setRows(int n) = 0;
    virtual void setCols(int n) = 0;
    virtual QString text(int r, int c) const = 0;
    virtual void setText(int r, int c, const QString& t) = 0;
    virtual Color back(int r, int c) const = 0;
    virtual void setBack(int r, int c, Color color) = 0;
    virtual void setColWidth(int c, int twips) = 0;
    virtual void setColAlignment(int c, int a) = 0;
    virtual void setRowHeight(int r, int twips) = 0;
    virtual void setCurrent(int r, int c) = 0;
    virtual void setRedraw(bool on) = 0;
    // Every text and cell colour goes; sizes and counts stay.
    virtual void clearCells() = 0;
};

// The plain grid (tests, benchmarks, fuzz targets); it also remembers widths,
// alignments, heights, the current cell and the redraw switch.
class GridData : public GridCells {
public:
    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    void setRows(int n) override;
    void setCols(int n) override;
    QString text(int r, int c) const override;
    void setText(int r, int c, const QString& t) override;
    Color back(int r, int c) const override;
    void setBack(int r, int c, Color color) override;
    void setColWidth(int c, int twips) override;
    void setColAlignment(int c, int a) override;
    void setRowHeight(int r, int twips) override;
    void setCurrent(int r, int c) override { curRow = r; curCol = c; }
    void setRedraw(bool on) override { redraw = on; }
    void clearCells() override;

    int colWidth(int c) const { return c >= 0 && c < int(widths_.size()) ? widths_[size_t(c)] : -1; }
    int colAlignment(int c) const { return c >= 0 && c < int(aligns_.size()) ? aligns_[size_t(c)] : -1; }
    int rowHeight(int r) const { return r >= 0 && r < int(heights_.size()) ? heights_[size_t(r)] : -1; }
    int curRow = 0;
    int curCol = 0;
    bool redraw = true;

private:
    struct Cell {
        QString text;
        Color back = 0;
    };
    bool valid(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
    void resize();
    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> cells_;
    std::vector<int> widths_, aligns_, heights_;
};

// The window's flex grid seen as grid cells.
class FlexCells : public GridCells {
public:
    explicit FlexCells(FlexGrid& g) : g_(g) {}
    int rows() const override;
    int cols() const override;
    void setRows(int n) override;
    void setCols(int n) override;
    QString text(int r, int c) const override;
    void setText(int r, int c, const QString& t) override;
    Color back(int r, int c) const override;
    void setBack(int r, int c, Color color) override;
    void setColWidth(int c, int twips) override;
    void setColAlignment(int c, int a) override;
    void setRowHeight(int r, int twips) override;
    void setCurrent(int r, int c) override;
    void setRedraw(bool on) override;
    void clearCells() override;

private:
    FlexGrid& g_;
};

} // namespace hk

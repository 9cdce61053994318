// The window's flex grid behind the grid-cells interface (apart from the plain grid,
// so that code without widgets can link the plain grid alone).
#include "core/gridcells.h"

#include "platform/controls.h"

namespace hk {

int FlexCells::rows() const { return g_.rows(); }
int FlexCells::cols() const { return g_.cols(); }
void FlexCells::setRows(int n) { g_.setRows(n); }
void FlexCells::setCols(int n) { g_.setCols(n); }
QString FlexCells::text(int r, int c) const { return g_.textMatrix(r, c); }
void FlexCells::setText(int r, int c, const QString& t) { g_.setTextMatrix(r, c, t); }
Color FlexCells::back(int r, int c) const { return g_.cellBackColorAt(r, c); }
void FlexCells::setBack(int r, int c, Color color) { g_.setCellBackColorAt(r, c, color); }
void FlexCells::setColWidth(int c, int twips) { g_.setColWidth(c, twips); }
void FlexCells::setColAlignment(int c, int a) { g_.setColAlignment(c, a); }
void FlexCells::setRowHeight(int r, int twips) { g_.setRowHeight(r, twips); }
void FlexCells::setCurrent(int r, int c)
{
    g_.setRow(r);
    g_.setCol(c);
}
void FlexCells::setRedraw(bool on) { g_.setRedraw(on); }
void FlexCells::clearCells() { g_.clear(); }

} // namespace hk

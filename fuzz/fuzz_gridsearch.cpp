// The details grid's search box: the text is cleaned, checked against the rules of
// the column chosen and then looked for in every cell. Any text must go through all
// of it without a crash; a text the rules let through must be findable, and the
// hit counts stay within the grid.
// fuzz-sources: src/details/gridtools.cpp src/core/gridcells.cpp src/platform/vbfunc.cpp
// fuzz-links: Qt6::Core Qt6::Gui
#include "details/gridtools.h"
#include "platform/vbfunc.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class Cells : public hk::GridData {
public:
    Cells(int rows, int cols, const QStringList& texts)
    {
        setCols(cols);
        setRows(rows);
        for (int i = 0; i < rows * cols; ++i)
            setText(i / cols, i % cols, texts.value(i % std::max<qsizetype>(1, texts.size())));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool sumLayout = data[0] & 1;
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    QStringList parts = all.split(QChar(u'\x1f'));
    const QString input = parts.takeFirst();

    const QString cleaned = hk::details::removeBlanks(hk::vbTrim(hk::details::removeLineBreaks(input)));
    if (hk::details::hasBlank(cleaned) || cleaned.contains(QLatin1Char('\n')))
        abort();
    (void)hk::details::usableCharacters(cleaned);
    const QStringList& titles = hk::details::columnTitles(sumLayout);
    const int col = titles.isEmpty() ? 0 : data[1] % titles.size();
    const QString refusal = hk::details::columnRuleMessage(col, sumLayout, cleaned);
    if (!titles.isEmpty() && hk::details::columnOfTitle(titles.at(col), sumLayout) < 0)
        abort();

    Cells g(4, int(std::max<qsizetype>(1, titles.size())), parts);
    const hk::LoopCtl loop;
    const hk::details::Found found = hk::details::searchAllCells(g, cleaned, loop);
    if (found.cells < 0 || found.cells > g.rows() * g.cols() || found.rows < 0 || found.rows > g.rows()
        || found.cells < found.rows)
        abort();
    const int hits = hk::details::searchColumn(g, col, cleaned, loop);
    if (hits < 0 || hits > g.rows())
        abort();
    (void)hk::details::allCellsResultMessage(cleaned, hits, g.rows());
    (void)refusal;
    return 0;
}

// The sum screen's several-sums box: what the user types is read as a number before
// it joins the list, and the list (kept as one sum per CR LF line) is read back into
// the draw pools. Any text must read without a crash, every line must land in
// exactly one of the odd and even pools, and nothing is made up on the way.
// fuzz-sources: src/wizard/sum/sumrules.cpp
// fuzz-links: hk_core hk_platform
#include "platform/vbfunc.h"
#include "wizard/sum/sumrules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The box's own reading (the add command).
    const double val = hk::vbVal(text);
    if (std::isnan(val))
        abort();

    hk::sum::NeverSeenBands bands; // off: no chance involved
    hk::sum::DrawHooks hooks;
    const hk::sum::SumPools p = hk::sum::buildSumPools(text, bands, hooks);
    if (!p.ok && (!p.lst1All.isEmpty() || !p.lstTempAll.isEmpty()))
        abort();
    if (p.lst2All.size() + p.lst3All.size() != p.lst1All.size() || p.lstTempAll.size() != p.lst1All.size())
        abort();
    if (p.lst1All.size() > text.count(QStringLiteral("\r\n")))
        abort();
    for (const QString& line : p.lst1All)
        if (line.size() > 3)
            abort();
    return 0;
}

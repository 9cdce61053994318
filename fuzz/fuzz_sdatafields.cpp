// The sum distribution screen's list and digit boxes, whose texts are also kept in
// AppData.dat (a hand-edited file can hold anything): the change filters and the
// parameter checks must take any text without a crash; a filter that accepts
// returns only what its box may hold, and a check that passes returns values in the
// range its rule compares with.
// fuzz-sources: src/tools/sumdist/sdatarules.cpp
// fuzz-links: Qt6::Core
#include "tools/sumdist/sdatarules.h"

#include <cstdint>
#include <cstdlib>

using namespace hk::sdata;

namespace {

bool onlyDigitsAndCommas(const QString& t)
{
    for (QChar c : t)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char(','))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString flat = stripLineBreaks(text);
    if (flat.contains(QLatin1Char('\r')) || flat.contains(QLatin1Char('\n')))
        abort();

    const FilterResult list = filterListText(text);
    if (!list.refused() && !onlyDigitsAndCommas(list.text))
        abort();
    const FilterResult fukumu = filterFukumu(text);
    if (!fukumu.refused() && fukumu.text.size() > 3)
        abort();
    const FilterResult ikkatsu = filterIkkatsu(text);
    if (!ikkatsu.refused() && ikkatsu.text.size() > 3)
        abort();

    const ParamCheck sums = checkSosuIgai(flat);
    if (sums.ok())
        for (int v : sums.values)
            if (v < 0)
                abort();
    const ParamCheck digits = checkShimo1Igai(flat);
    if (digits.ok())
        for (int v : digits.values)
            if (v < 0 || v > 9)
                abort();
    (void)checkFukumu(flat);

    RuleParams p;
    if (sums.ok())
        p.sosuIgai = sums.values;
    if (digits.ok())
        p.shimo1Igai = digits.values;
    p.fukumu = flat.left(3);
    const QString sum = flat.left(3);
    for (int rule = 0; rule < RuleCount; ++rule)
        (void)ruleMatches(rule, sum, flat.mid(3, 3), p);
    return 0;
}

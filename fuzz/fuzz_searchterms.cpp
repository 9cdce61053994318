// The search screen's four term boxes hold whatever the user types or pastes. Every
// term must clean, read as a number and pass the checks without a crash, for every
// condition and column; a check that asks names only terms that exist, and a term
// read as a number is never negative.
// fuzz-sources: src/search/searchterms.cpp src/search/termvalue.cpp src/search/searchtext.cpp src/platform/vbfunc.cpp
// fuzz-links: Qt6::Core
#include "search/searchterms.h"
#include "search/searchtext.h"
#include "search/termvalue.h"
#include "platform/vbfunc.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    hk::TermCheckInput in;
    in.sum = data[0] & 1;
    in.ask = data[0] & 2;
    in.column = data[1] % 12;
    in.condition = data[2] % 19;
    for (int k = 0; k < 4; ++k)
        in.marked[k] = data[3] & (1 << k);
    in.firstDraw = (data[3] >> 4) * 100;
    in.lastDraw = 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
    const QStringList parts = text.split(QChar(u'\x1f'));
    for (int k = 0; k < 4 && k < parts.size(); ++k) {
        const QString trimmed = hk::vbTrim(parts[k]);
        in.terms[k] = hk::normalizeTerm(parts[k]);
        if (in.terms[k].size() > trimmed.size())
            abort();
        if (hk::termValue(in.terms[k]) < 0)
            abort();
        (void)hk::termNumberForm(in.terms[k]);
        (void)hk::zeroPaddedForm(in.terms[k], 1 + data[1] % 8);
        (void)hk::searchFold(in.terms[k]);
        (void)hk::compareByCode(in.terms[k], trimmed);
    }
    const int used = hk::termsUsedBy(in.condition);
    if (used < 1 || used > 4)
        abort();
    const hk::TermCheck c = hk::checkSearchTerms(in);
    if (!c.passed() && c.text.isEmpty())
        abort();
    if (c.kind == hk::TermCheck::Ask) {
        if (!in.ask)
            abort();
        for (int k = 0; k < 4; ++k)
            if (c.clear[k] && in.terms[k].isEmpty())
                abort();
    }
    return 0;
}

/*
 * Turns search terms into numbers and back into decimal text, with both formatting helpers going
 * through the same digit reader and parser.
 */
#include "search/termvalue.h"

#include <limits>

namespace hk {

namespace {

// 0-9 for a half- or full-width digit, -1 for anything else.
int digitOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'０' && u <= u'９')
        return u - u'０';
    return -1;
}

} // namespace

int64_t termValue(const QString& term)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (QChar c : term) {
        const int d = digitOf(c);
        if (d < 0)
            break;
        // The test runs before multiplying, so nothing wraps: at 922337203685477580 a next digit 7
        // still fits exactly, while 8 saturates to kMax, and later digits leave it there.
        value = value > (kMax - d) / 10 ? kMax : value * 10 + d;
    }
    return value;
}

QString termNumberForm(const QString& term)
{
    return QString::number(termValue(term));
}

QString zeroPaddedForm(const QString& text, int width)
{
    if (text.isEmpty())
        return text;
    for (QChar c : text)
        if (digitOf(c) < 0)
            return text;
    return QString::number(termValue(text)).rightJustified(width, u'0');
}

} // namespace hk

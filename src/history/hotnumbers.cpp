/*
 * Finds the hot numbers of a history text by counting two-digit keys, taking the rounded mean as
 * threshold and flagging the counts that reach it. The App overloads run this on strSelData or
 * strSelDataWork, and both store into bytUpNum, so the later call wins.
 */
#include "history/hotnumbers.h"

#include "core/app.h"

namespace hk {

namespace {

inline int digit(QChar c)
{
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1;
}

} // namespace

int numberKeyStop(const QString& text)
{
    const qsizetype n = text.size();
    if (n < 2)
        return -1;
    const int a = digit(text.at(n - 2)), b = digit(text.at(n - 1));
    if (a < 0 || b < 0)
        return -1;
    const int v = a * 10 + b;
    return (v >= 1 && v <= 43) ? v - 1 : -1;
}

NumberCounts countNumberKeys(const QString& text)
{
    NumberCounts counts{};
    const qsizetype n = text.size();
    // Advances by one character, so overlapping keys count: "112" adds one to 11 and one to 12.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const int a = digit(text.at(i));
        if (a < 0 || a > 4)
            continue;
        const int b = digit(text.at(i + 1));
        if (b < 0)
            continue;
        const int v = a * 10 + b;
        if (v >= 1 && v <= 43)
            ++counts[v - 1];
    }
    const int stop = numberKeyStop(text);
    if (stop >= 0)
        for (int k = stop + 1; k < 43; ++k)
            counts[k] = 0;
    return counts;
}

int hotThreshold(const NumberCounts& counts)
{
    long long total = 0;
    for (int c : counts)
        total += c;
    // total / 43 is never exactly halfway, so this is the half-up rounding.
    return int((2 * total + 43) / 86);
}

HotFlags hotFlags(const NumberCounts& counts)
{
    const int t = hotThreshold(counts);
    HotFlags flags{};
    // For a text without keys the threshold is 0, and every number is flagged.
    for (int i = 0; i < 43; ++i)
        flags[i] = counts[i] >= t ? 1 : 0;
    return flags;
}

bool prcUpNumSet(const QString& text, HotFlags& bytUpNum, const LoopCtl& ctl)
{
    // Events run first, since they may be what raises the stop tested next.
    ctl.doEvents();
    if (ctl.stopped())
        return false;
    bytUpNum = hotFlags(countNumberKeys(text));
    return true;
}

void prcUpNumSet(App& app)
{
    prcUpNumSet(app.st.strSelData, app.st.bytUpNum, appLoop(app));
}

void prcUpNumSetList(App& app)
{
    prcUpNumSet(app.st.strSelDataWork, app.st.bytUpNum, appLoop(app));
}

} // namespace hk

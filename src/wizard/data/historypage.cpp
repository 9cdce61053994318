/*
 * Turns a fetched page into history text through plain string steps that share no state; the
 * caller picks the order, but the steps lean on one another. Breaks written with a slash must be
 * folded first, because both the counting and the conversion to CRLF look for the bare form alone.
 * The cut list then gains its zeros and line ends before toHistoryText tests every line and passes
 * the text on whole or not at all.
 */
#include "wizard/data/historypage.h"

#include "history/historyfile.h"

#include <QRegularExpression>

namespace hk::historypage {

QString fixedDrawLine()
{
    return QStringLiteral(",07,13,14,33,39,43,");
}

bool hasFixedDrawLine(const QString& page)
{
    return page.contains(fixedDrawLine(), Qt::CaseSensitive);
}

QString foldBreaks(const QString& page)
{
    static const QString slash = QStringLiteral("<BR />");
    // Pages without the slash form come back as they are, with no replacing done.
    if (!page.contains(slash, Qt::CaseInsensitive))
        return page;
    QString out = page;
    out.replace(slash, QStringLiteral("<BR>"), Qt::CaseInsensitive);
    return out;
}

int countBreaks(const QString& page, const std::function<bool()>& keepGoing)
{
    static const QString br = QStringLiteral("<BR>");
    int n = 0;
    qsizetype pos = 0;
    for (;;) {
        pos = page.indexOf(br, pos, Qt::CaseInsensitive);
        if (pos < 0)
            break;
        ++n;
        // One character on is enough to leave this match behind, as two breaks cannot overlap.
        ++pos;
        if (keepGoing && !keepGoing())
            break;
    }
    return n;
}

Cut cutList(const QString& page, QString* list)
{
    const qsizetype open = page.indexOf(QStringLiteral("<P>"), 0, Qt::CaseSensitive);
    const qsizetype close = page.indexOf(QStringLiteral("</P>"), 0, Qt::CaseSensitive);
    if (open < 0 || close < 0)
        return Cut::NoMarkers;
    const qsizetype start = open + 3;
    // "<P></P>" gives start 3 and close 3, an empty but valid list; "</P><P>" gives start 7 and
    // close 0.
    if (close < start)
        return Cut::Reversed;
    *list = page.mid(start, close - start);
    return Cut::Ok;
}

QString addLeadingZeros(QString list)
{
    for (int d = 1; d <= 9; ++d) {
        // The comma on both sides keeps 11 or 21 from matching. ",1,2," becomes ",01,2," in the
        // first pass and ",01,02," in the second.
        list.replace(QStringLiteral(",%1,").arg(d), QStringLiteral(",0%1,").arg(d),
                     Qt::CaseSensitive);
    }
    return list;
}

QString listToText(const QString& list)
{
    QString text = list;
    text.replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    // Stops with one CRLF left, so the last line keeps its end.
    while (text.endsWith(QStringLiteral("\r\n\r\n")))
        text.chop(2);
    return text;
}

namespace {

// The history file's own form of a line: ",nn,nn,nn,nn,nn,nn," with six different
// numbers 01..43. Every such line passes the history reader; the reader itself
// judges anything else.
bool wellFormedLine(QStringView line)
{
    if (line.size() != 19)
        return false;
    uint64_t seen = 0;
    for (int f = 0; f < 6; ++f) {
        const int p = 3 * f;
        if (line[p] != u',')
            return false;
        const char16_t hi = line[p + 1].unicode();
        const char16_t lo = line[p + 2].unicode();
        if (hi < u'0' || hi > u'9' || lo < u'0' || lo > u'9')
            return false;
        const int v = (hi - u'0') * 10 + (lo - u'0');
        // The range test also keeps the shift inside the 64-bit mask; a bit already set means a
        // repeated number.
        if (v < 1 || v > 43 || (seen & (uint64_t(1) << v)))
            return false;
        seen |= uint64_t(1) << v;
    }
    return line[18] == u',';
}

} // namespace

bool toHistoryText(const QString& text, QString* history)
{
    static const QString crlf = QStringLiteral("\r\n");
    const qsizetype end = text.endsWith(crlf) ? text.size() - 2 : text.size();
    if (end <= 0)
        return false;
    const QStringView body = QStringView(text).left(end);
    for (qsizetype start = 0;;) {
        const qsizetype eol = body.indexOf(crlf, start);
        const QStringView line = body.mid(start, (eol < 0 ? end : eol) - start);
        // The cheap test goes first, so a usual line needs no QString copy.
        if (!wellFormedLine(line) && !hk::isHistoryLine(line.toString()))
            return false;
        if (eol < 0)
            break;
        start = eol + 2;
    }
    *history = body.toString() + crlf;
    return true;
}

} // namespace hk::historypage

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
    if (close < start)
        return Cut::Reversed;
    *list = page.mid(start, close - start);
    return Cut::Ok;
}

QString addLeadingZeros(QString list)
{
    for (int d = 1; d <= 9; ++d) {
        list.replace(QStringLiteral(",%1,").arg(d), QStringLiteral(",0%1,").arg(d),
                     Qt::CaseSensitive);
    }
    return list;
}

QString listToText(const QString& list)
{
    QString text = list;
    text.replace(QStringLiteral("<BR>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    while (text.endsWith(QStringLiteral("\r\n\r\n")))
        text.chop(2);
    return text;
}

bool toHistoryText(const QString& text, QString* history)
{
    QString body = text;
    if (body.endsWith(QStringLiteral("\r\n")))
        body.chop(2);
    if (body.isEmpty())
        return false;
    const QStringList lines = body.split(QStringLiteral("\r\n"));
    QString out;
    out.reserve(lines.size() * 21);
    for (const QString& line : lines) {
        if (!hk::isHistoryLine(line))
            return false;
        out += line;
        out += QStringLiteral("\r\n");
    }
    *history = out;
    return true;
}

} // namespace hk::historypage

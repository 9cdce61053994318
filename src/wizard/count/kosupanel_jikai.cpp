/*
 * Derives the next draw from the latest one's captions, giving up at the first it cannot use. The
 * weekday sets the step, the year-end skip may move the date, and the final gap in days advances
 * the day sign.
 */
#include "wizard/count/kosupanel_jikai.h"

#include "history/drawcalendar.h"
#include "history/nextdraw.h"

namespace hk {

std::optional<JikaiLabels> jikaiLabels(const QString& number, const QString& date, const QString& weekday,
                                       const QString& sign, const LoopCtl& ctl)
{
    ctl.doEvents();
    JikaiLabels out;
    bool ok = false;
    const int latest = number.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    out.number = QLatin1Char(' ') + QString::number(latest + 1);

    const QDate latestDate = parseDateText(date);
    if (!latestDate.isValid())
        return std::nullopt;
    const QString wd = weekday.trimmed();
    int step = 0;
    if (wd == QStringLiteral("月"))
        step = 3;
    else if (wd == QStringLiteral("木"))
        step = 4;
    else
        return std::nullopt;
    // From Thursday 25/09/25 four days lead to Monday 25/09/29; from a Monday three lead to
    // Thursday.
    const QDate next = fncNenmatsuSkip(latestDate.addDays(step), ctl);
    out.date = QLatin1Char(' ') + dateYYMMDD(next);
    // Read from the final date, since the skip may have changed the weekday.
    if (next.dayOfWeek() == Qt::Monday)
        out.weekday = QStringLiteral(" 月");
    else if (next.dayOfWeek() == Qt::Thursday)
        out.weekday = QStringLiteral(" 木");

    ctl.doEvents();
    out.dayGap = int(latestDate.daysTo(next));
    const QString s = sign.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const auto nextSign = nextDaySign(s, out.dayGap);
    if (!nextSign)
        return std::nullopt;
    out.sign = QLatin1Char(' ') + *nextSign;
    return out;
}

} // namespace hk

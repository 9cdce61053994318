/*
 * Builds the next draw's captions from the latest draw's captions and the clock. prcNextYotei
 * raises the number by one, takes the date from nextDrawDate, then has nextDaySign advance the
 * sign by the days between the two draws. A step that fails returns at once, so captions already
 * set stay filled and later ones stay empty. The night flag comes in by value and goes back in the
 * result, possibly cleared.
 */
#include "history/nextdraw.h"

#include "history/drawcalendar.h"
#include "history/kyureki.h"
#include "platform/vbfunc.h"

namespace hk {

QDate nextDrawDate(const QDateTime& now, uint8_t& bytDrawNight, const LoopCtl& ctl)
{
    const QDate today = now.date();
    const int minutes = now.time().hour() * 60 + now.time().minute();
    const bool evening = minutes >= 18 * 60 + 30;   // "18:30" or later
    const bool published = minutes > 13 * 60 + 5;   // later than "13:05"

    // Steps back before testing, so today itself is never the answer. A stop gives an invalid
    // date, which prcNextYotei reports as stopped.
    auto latestDrawBefore = [&]() -> QDate {
        QDate d = today;
        do {
            ctl.doEvents();
            if (ctl.stopped())
                return {};
            d = d.addDays(-1);
        } while (!isDrawDay(d));
        return d;
    };

    switch (today.dayOfWeek()) {
    case Qt::Monday:
        // With the flag at 1, 18:29 still starts from this Monday, while 18:30 starts from
        // Thursday, three days on.
        return fncNenmatsuSkip((evening && bytDrawNight == 1) ? today.addDays(3) : today, ctl);
    case Qt::Tuesday:
        if (published || bytDrawNight == 1)
            return fncNenmatsuSkip(today.addDays(2), ctl);
        return latestDrawBefore();
    case Qt::Wednesday:
        bytDrawNight = 0;
        return fncNenmatsuSkip(today.addDays(1), ctl);
    case Qt::Thursday:
        return fncNenmatsuSkip((evening && bytDrawNight == 1) ? today.addDays(4) : today, ctl);
    case Qt::Friday:
        if (published || bytDrawNight == 1)
            return fncNenmatsuSkip(today.addDays(3), ctl);
        return latestDrawBefore();
    case Qt::Saturday:
        bytDrawNight = 0;
        return fncNenmatsuSkip(today.addDays(2), ctl);
    default: // Sunday
        bytDrawNight = 0;
        return fncNenmatsuSkip(today.addDays(1), ctl);
    }
}

std::optional<QString> nextDaySign(const QString& latestSign, int days)
{
    if (days != 3 && days != 4 && days != 7 && days != 10 && days != 11)
        return std::nullopt;
    qsizetype pos = junishi().indexOf(latestSign) + 1; // 1 for "子" … 12 for "亥"
    if (pos == 0)
        pos = 12;
    pos += days;
    // One subtraction is enough, as the largest sum is 12 + 11 = 23. For example, "卯" (4) plus 10
    // days is 14, which wraps to 2, "丑".
    if (pos > 12)
        pos -= 12;
    return junishi()[pos - 1];
}

NextDrawLabels prcNextYotei(const QString& latestNumber, const QString& latestDate, const QString& latestSign,
                            const QDateTime& now, uint8_t bytDrawNight, const LoopCtl& ctl)
{
    NextDrawLabels out;
    out.bytDrawNight = bytDrawNight;
    ctl.doEvents();

    bool ok = false;
    const long long number = latestNumber.trimmed().toLongLong(&ok);
    if (!ok)
        return out;
    out.number = QLatin1Char(' ') + QString::number(number + 1);

    const QDate next = nextDrawDate(now, out.bytDrawNight, ctl);
    if (!next.isValid()) {
        out.stopped = true;
        return out;
    }
    out.date = QLatin1Char(' ') + dateYYMMDD(next);
    if (next.dayOfWeek() == Qt::Monday)
        out.weekday = QStringLiteral(" 月");
    else if (next.dayOfWeek() == Qt::Thursday)
        out.weekday = QStringLiteral(" 木");

    const QDate latest = parseDateText(latestDate);
    if (!latest.isValid())
        return out;
    // The sign's caption starts with a blank and indexOf matches whole texts only, so without the
    // trim every sign would count as "亥".
    const auto sign = nextDaySign(vbLTrim(latestSign), int(latest.daysTo(next)));
    if (!sign)
        return out;
    out.sign = QLatin1Char(' ') + *sign;
    out.ok = true;
    return out;
}

} // namespace hk

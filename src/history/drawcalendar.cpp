#include "history/drawcalendar.h"

#include "core/app.h"

#include <QRegularExpression>

namespace hk {

QDate parseDateText(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{2}|\d{4})[/-](\d{1,2})[/-](\d{1,2})\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    int y = m.captured(1).toInt();
    if (m.capturedLength(1) == 2)
        y += 2000;
    return QDate(y, m.captured(2).toInt(), m.captured(3).toInt()); // invalid when out of range
}

QString dateYYMMDD(const QDate& d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString dateYYYYMMDD(const QDate& d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

bool isBreakDate(const QDate& d)
{
    const int m = d.month(), day = d.day();
    if (m == 12 && day == 31)
        return true;
    if (m == 1 && day >= 1 && day <= 3)
        return true;
    return d.year() == 2020 && m == 1 && day >= 4 && day <= 6;
}

bool isMonOrThu(const QDate& d)
{
    const int w = d.dayOfWeek();
    return w == Qt::Monday || w == Qt::Thursday;
}

bool isDrawDay(const QDate& d)
{
    return isMonOrThu(d) && !isBreakDate(d);
}

QDate fncNenmatsuSkip(const QDate& date, const LoopCtl& ctl)
{
    QDate d = date;
    while (d.isValid() && isBreakDate(d)) {
        do {
            ctl.doEvents();
            if (ctl.stopped())
                return d;
            d = d.addDays(1);
        } while (!isMonOrThu(d));
    }
    return d;
}

QString fncNenmatsuSkip(const QString& strDate, const LoopCtl& ctl)
{
    const QDate d = parseDateText(strDate);
    if (!d.isValid() || !isBreakDate(d))
        return strDate;
    return dateYYYYMMDD(fncNenmatsuSkip(d, ctl));
}

int16_t prcKaisuCalc(const QDateTime& now, const LoopCtl& ctl)
{
    const QDate today = now.date();
    const int minutes = now.time().hour() * 60 + now.time().minute();
    const bool published = minutes >= 13 * 60 + 6; // "13:06" or later
    int count = 0;
    QDate walk(2017, 2, 25);
    while (walk < today && !ctl.stopped()) {
        ctl.doEvents();
        walk = fncNenmatsuSkip(walk.addDays(1), ctl);
        if (walk == today) {
            const int w = today.dayOfWeek();
            if ((w == Qt::Tuesday || w == Qt::Friday) && published)
                ++count;
        } else if (isMonOrThu(walk) && walk.daysTo(today) > 1) {
            ++count;
        }
    }
    return static_cast<int16_t>(1151 + count);
}

void prcKaisuCalc(App& app)
{
    app.st.intKaisu = prcKaisuCalc(app.svc.clock->now(), LoopCtl{app.svc.pump, &app.st.bytEnd, &app.st.bytErr});
}

} // namespace hk

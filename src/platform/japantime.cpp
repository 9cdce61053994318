/*
 * Shifts instants onto Japan's clock, or takes a reading as already on it.
 */
#include "platform/japantime.h"

namespace hk {

QDateTime inJapan(const QDateTime& t)
{
    // Same instant, new reading: 20:00 UTC gives 05:00 the next day.
    return t.toOffsetFromUtc(kJapanUtcOffsetSecs);
}

QDateTime japanTime(const QDate& d, const QTime& t)
{
    return QDateTime(d, t, Qt::OffsetFromUTC, kJapanUtcOffsetSecs);
}

QDateTime japanNow()
{
    return inJapan(QDateTime::currentDateTimeUtc());
}

} // namespace hk

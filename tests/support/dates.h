#pragma once
// Dates and times as the tests stand the program on them. The program lives on
// Japan time: its clock gives a date and time in Japan (offset nine hours), and a
// rule is given on that clock (the update hour, a draw's publication). A test of
// the machine's zone stands the clock on an instant instead, given in UTC, and
// checks the date and time in Japan that the program shows for it.

#include "platform/japantime.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace hk::test {

// The date and time on a clock in Japan, as the clock service gives it.
inline QDateTime japanAt(int y, int mo, int d, int h = 12, int mi = 0, int s = 0)
{
    return japanTime(QDate(y, mo, d), QTime(h, mi, s));
}
inline QDateTime japanAt(const QDate& day, int h, int mi, int s = 0)
{
    return japanTime(day, QTime(h, mi, s));
}

// An instant, given by its date and time in UTC.
inline QDateTime utcAt(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace hk::test

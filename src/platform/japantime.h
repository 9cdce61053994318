#pragma once
// The program lives on Japan time whatever zone the machine is set to: the draws,
// the server's update hours and the time sources' Date headers all count in Japan.
// Japan keeps no summer time, so a fixed nine hours ahead of UTC is exact and
// needs no zone database. A datetime of that offset reads Japanese in date() and
// time(), and compares, adds and subtracts as the instant it is.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace hk {

inline constexpr int kJapanUtcOffsetSecs = 9 * 3600;

// The instant t as a date and time in Japan.
QDateTime inJapan(const QDateTime& t);

// The date and time d t on a clock in Japan.
QDateTime japanTime(const QDate& d, const QTime& t);

// Now, in Japan.
QDateTime japanNow();

} // namespace hk

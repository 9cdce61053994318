#pragma once
// The draw calendar: draws on Mondays and Thursdays, none on the year-end break,
// and a draw's result counts as published from 13:06 on the day after it.

#include "core/loopctl.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace hk {

// A date text as the program holds dates: "yy/mm/dd" or "yyyy/mm/dd" (one- or
// two-digit month and day, "-" accepted for "/", blanks around ignored); a
// two-digit year stands for 2000 + yy. Invalid QDate when the text is no date.
QDate parseDateText(const QString& text);

// "yy/mm/dd" and "yyyy/mm/dd".
QString dateYYMMDD(const QDate& d);
QString dateYYYYMMDD(const QDate& d);

// 12/31, 01/01, 01/02, 01/03 of every year and 2020/01/04..06: no draw on them.
bool isBreakDate(const QDate& d);
// A Monday or Thursday that is not a break date.
bool isDrawDay(const QDate& d);
bool isMonOrThu(const QDate& d);

// Moves a break date forward to the first draw day after it; any other date comes
// back unchanged. Stops stepping (and returns the date reached) when the loop
// control says the operation is ending or failed.
QDate fncNenmatsuSkip(const QDate& date, const LoopCtl& ctl = {});
// The text form: a date that is not moved is returned in its own text form, a moved
// one as "yyyy/mm/dd"; a text that is no date is returned unchanged.
QString fncNenmatsuSkip(const QString& strDate, const LoopCtl& ctl = {});

// The number of draws whose results are published at `now`: 1151 on 2017/02/25,
// then one more per draw day from 13:06 on the day after it (from the start of the
// second day after it when that day is a break date). Walks day by day from the
// reference, pumping events, and stops early (counting what it has) on the flags.
int16_t prcKaisuCalc(const QDateTime& now, const LoopCtl& ctl = {});

struct App;
// The same on the shared state: intKaisu from the injected clock, stopping on bytEnd
// and bytErr (which it never sets).
void prcKaisuCalc(App& app);

} // namespace hk

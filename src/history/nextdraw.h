#pragma once
// The next draw as the sum screen's next-draw row shows it: number, date, weekday and
// day sign, worked out from the latest draw's labels and the clock.

#include "core/loopctl.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace hk {

// The next draw's date at `now`: on the draw day from 18:30 when bytDrawNight is 1
// the draw after it; on the Tuesday or Friday up to 13:05 the still unpublished draw
// unless bytDrawNight is 1. Clears bytDrawNight on Wednesdays, Saturdays and Sundays.
// Invalid date when the loop control stops the backward walk.
QDate nextDrawDate(const QDateTime& now, uint8_t& bytDrawNight, const LoopCtl& ctl = {});

// The day sign `days` after a sign (the latest draw's), for the distances between
// two draws (3, 4, 7, 10 or 11); nullopt for any other distance. A text that is none
// of the twelve signs counts as "亥".
std::optional<QString> nextDaySign(const QString& latestSign, int days);

struct NextDrawLabels {
    // Each label's new caption; an empty optional where the step was not reached.
    std::optional<QString> number;  // Label136: " 1152"
    std::optional<QString> date;    // Label137: " 25/01/06"
    std::optional<QString> weekday; // Label138: " 月" / " 木" (none on another weekday)
    std::optional<QString> sign;    // Label139: " 卯"
    bool ok = false;                // false: an error ended the routine, or the stop below
    bool stopped = false;           // the backward walk stopped on bytEnd / bytErr
    uint8_t bytDrawNight = 0;
};

// latestNumber, latestDate, latestSign: the captions of the latest-draw labels
// (Label115, Label116, Label121), each a blank and the value.
NextDrawLabels prcNextYotei(const QString& latestNumber, const QString& latestDate, const QString& latestSign,
                            const QDateTime& now, uint8_t bytDrawNight, const LoopCtl& ctl = {});

} // namespace hk

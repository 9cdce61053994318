#pragma once
// The count screen's next-draw row, worked out from the latest draw of its table:
// the next draw number, the next Monday or Thursday past the year-end break, its
// weekday and its day sign. (Its rokuyō and moon age come from the almanac fillers.)

#include "core/loopctl.h"

#include <QString>
#include <optional>

namespace hk {

struct JikaiLabels {
    QString number;  // Label38: " 2038"
    QString date;    // Label65: " 25/09/29"
    QString weekday; // Label66: " 月" / " 木"
    QString sign;    // Label67: " 午"
    int dayGap = 0;
};

// From the captions of Label43 (number), Label44 (date), Label45 (weekday) and
// Label49 (day sign), each a blank and the value. nullopt when a caption is no
// number, no date, no "月" / "木", or the gap to the next draw is not one the
// calendar gives (3, 4, 7, 10, 11).
std::optional<JikaiLabels> jikaiLabels(const QString& number, const QString& date, const QString& weekday,
                                       const QString& sign, const LoopCtl& ctl = {});

} // namespace hk

#pragma once
// The rokuyō and moon-age values of the past-draw table's dates and of the next-draw
// labels.

#include "core/loopctl.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace hk {

// A date text as the screens hold it ("yy/mm/dd", a label's text with leading
// blanks) in the "yyyy/mm/dd" form the calendar routines take; a text that is no
// date comes back without its leading blanks.
QString almanacDateText(const QString& shown);

// The two-character rokuyō name of a shown date; nullopt outside the lunar table
// (2000-02-05 .. 2049-12-31) or for a text that is no date.
std::optional<QString> rokuyoOfDate(const QString& shown);
// The moon age of a shown date; nullopt likewise.
std::optional<uint8_t> moonAgeOfDate(const QString& shown);

// The rokuyō column for rows 0..listCount-1: stops at the first date without one
// (failed) or after a row when the loop control says stop; items holds the names of
// the rows done.
struct RokuyoColumn {
    QStringList items;
    bool failed = false;
};
RokuyoColumn rokuyoColumn(const QStringList& dates, int listCount, const LoopCtl& ctl = {});

// The moon-age column for rows 0..listCount-1, always every row: a date without a
// moon age gives "0" and sets failed.
struct MoonAgeColumn {
    QStringList items;
    bool failed = false;
};
MoonAgeColumn moonAgeColumn(const QStringList& dates, int listCount, const LoopCtl& ctl = {});

} // namespace hk

#include "history/almanaccolumns.h"

#include "history/drawcalendar.h"
#include "history/kyureki.h"
#include "platform/vbfunc.h"

namespace hk {

QString almanacDateText(const QString& shown)
{
    const QString text = vbLTrim(shown);
    const QDate d = parseDateText(text);
    return d.isValid() ? dateYYYYMMDD(d) : text;
}

// A shown date read once: the columns take the lunar date from it directly
// instead of writing it out and reading it back for every row.
std::optional<QString> rokuyoOfDate(const QString& shown)
{
    const auto lunar = lunarDateOf(parseDateText(vbLTrim(shown)));
    if (!lunar)
        return std::nullopt;
    return fncRokuyo(lunarRokuyo(*lunar));
}

std::optional<uint8_t> moonAgeOfDate(const QString& shown)
{
    const QString text = vbLTrim(shown);
    const QDate d = parseDateText(text);
    if (!d.isValid())
        return moonAge(text); // the ten-character field may still hold a date
    const auto lunar = lunarDateOf(d);
    if (!lunar)
        return std::nullopt;
    return uint8_t(lunar->day - 1);
}

RokuyoColumn rokuyoColumn(const QStringList& dates, int listCount, const LoopCtl& ctl)
{
    RokuyoColumn col;
    ctl.doEvents();
    for (int i = 0; i < listCount; ++i) {
        ctl.doEvents();
        const auto name = rokuyoOfDate(dates.value(i));
        if (!name) {
            col.failed = true;
            break;
        }
        col.items.append(*name);
        if (ctl.stopped())
            break;
    }
    return col;
}

MoonAgeColumn moonAgeColumn(const QStringList& dates, int listCount, const LoopCtl& ctl)
{
    MoonAgeColumn col;
    ctl.doEvents();
    for (int i = 0; i < listCount; ++i) {
        ctl.doEvents();
        const auto age = moonAgeOfDate(dates.value(i));
        if (!age)
            col.failed = true;
        col.items.append(QString::number(age.value_or(0)));
    }
    return col;
}

} // namespace hk

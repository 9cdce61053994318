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

std::optional<QString> rokuyoOfDate(const QString& shown)
{
    QString kyureki;
    int16_t uru = 0, rokuyo = 0;
    if (!fncKyureki(almanacDateText(shown), kyureki, uru, rokuyo, 1))
        return std::nullopt;
    return fncRokuyo(rokuyo);
}

std::optional<uint8_t> moonAgeOfDate(const QString& shown)
{
    return moonAge(almanacDateText(shown));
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

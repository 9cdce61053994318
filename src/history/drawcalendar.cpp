/*
 * Converts between date texts and dates, decides which days hold a draw, and counts the draws
 * published up to a given moment. Parsing and formatting each try a quick path for ordinary input
 * and fall back to a general one. The count walks forward through fncNenmatsuSkip, so break dates
 * are never stepped on unless the loop control stops the skip.
 */
#include "history/drawcalendar.h"

#include "core/app.h"

#include <QRegularExpression>

#include <optional>

namespace hk {

namespace {

// A date text made of ASCII digits and separators only, read without the
// expression (every table row's date passes here). nullopt when the text holds
// anything else, so that blanks and other digits keep the expression's reading.
std::optional<QDate> plainDate(const QString& text)
{
    // An invalid QDate returned here means plain text that is no date, and parseDateText accepts
    // that as final without trying the expression.
    int field[3] = {0, 0, 0};
    int width[3] = {0, 0, 0};
    int k = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            if (++width[k] > 4)
                return QDate();
            field[k] = field[k] * 10 + (u - u'0');
        } else if (u == u'/' || u == u'-') {
            // Refusing a third separator also keeps k inside the two arrays.
            if (++k > 2)
                return QDate();
        } else {
            return std::nullopt;
        }
    }
    if (k != 2 || (width[0] != 2 && width[0] != 4) || width[1] < 1 || width[1] > 2 || width[2] < 1
        || width[2] > 2)
        return QDate();
    // The width decides, not the value: "17" becomes 2017, while "0017" stays year 17.
    const int y = width[0] == 2 ? field[0] + 2000 : field[0];
    return QDate(y, field[1], field[2]);
}

void putDigits(QChar*& out, int v, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + v % 10);
        v /= 10;
    }
    out += width;
}

// "yy/mm/dd" or "yyyy/mm/dd" for the years a table shows (0..9999).
QString slashDate(int year, int yearWidth, const QDate& d)
{
    // Two slashes plus two digits each for month and day make the 6; the string starts
    // uninitialized, so every position must be written below.
    QString s(yearWidth + 6, Qt::Uninitialized);
    QChar* out = s.data();
    putDigits(out, year, yearWidth);
    *out++ = u'/';
    putDigits(out, d.month(), 2);
    *out++ = u'/';
    putDigits(out, d.day(), 2);
    return s;
}

} // namespace

QDate parseDateText(const QString& text)
{
    if (const auto plain = plainDate(text))
        return *plain;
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
    if (d.isValid() && d.year() > 0)
        return slashDate(d.year() % 100, 2, d);
    return QStringLiteral("%1/%2/%3")
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString dateYYYYMMDD(const QDate& d)
{
    // Four cells cannot hold a year above 9999, and putDigits would drop its leading digits.
    if (d.isValid() && d.year() > 0 && d.year() <= 9999)
        return slashDate(d.year(), 4, d);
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
    // 6 January 2020 was a Monday, so this cancels a draw that the weekday alone would allow.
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
        // Steps at least one day before testing the weekday, and the outer loop tests the landing
        // day again: Monday 2018/12/31 reaches Thursday 2019/01/03, still a break date, and goes
        // on to Monday 2019/01/07.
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
        // A draw held yesterday is counted here, on today's step, and older ones in the other
        // branch. For Monday 2017/02/27 the result is 1151 on Tuesday at 13:05, 1152 at 13:06, and
        // 1152 at any time on Wednesday. A skip that jumps beyond today counts nothing, as daysTo
        // is then negative.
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
    // Assigned even when the walk was stopped, so intKaisu may then hold a partial count.
    app.st.intKaisu = prcKaisuCalc(app.svc.clock->now(), appLoop(app));
}

} // namespace hk

/*
 * Answers timing questions for the data screens and does small calculations on numbers and texts,
 * keeping no state between calls. The weekday, break-day and minute-of-day tests at the top are
 * the parts from which the later button and command rules are built. Date and time are read as
 * each QDateTime states them, without a zone conversion, so two moments handed to one rule must
 * share a zone.
 */
#include "wizard/data/datarules.h"

#include "platform/japantime.h"
#include "platform/vbfunc.h"

namespace hk::datarules {

// Dropping the seconds makes a closing minute last to its end: 13:05:59 gives 785, equal to hm(13,
// 5).
int minuteOfDay(const QDateTime& t)
{
    return t.time().hour() * 60 + t.time().minute();
}

bool isTueOrFri(const QDate& d)
{
    const int w = d.dayOfWeek();
    return w == Qt::Tuesday || w == Qt::Friday;
}

bool isMonOrThu(const QDate& d)
{
    const int w = d.dayOfWeek();
    return w == Qt::Monday || w == Qt::Thursday;
}

bool isYearEndDay(const QDate& d)
{
    return (d.month() == 12 && d.day() == 31) || (d.month() == 1 && d.day() <= 3);
}

bool isBreakDate(const QDate& d)
{
    return isYearEndDay(d) || (d.year() == 2020 && d.month() == 1 && d.day() >= 4 && d.day() <= 6);
}

bool inOpeningUpdateWindow(const QDateTime& now)
{
    const int m = minuteOfDay(now);
    return isTueOrFri(now.date()) && m >= hm(12, 58) && m <= hm(13, 5);
}

bool inCommandUpdateWindow(const QDateTime& now)
{
    const int m = minuteOfDay(now);
    return isTueOrFri(now.date()) && m >= hm(12, 55) && m <= hm(13, 5);
}

static qint64 hourIndex(const QDateTime& t)
{
    // Whole hours since an arbitrary day; the date part counts in days so that
    // daylight-saving shifts of the local zone never bend the count.
    return qint64(t.date().toJulianDay()) * 24 + t.time().hour();
}

qint64 hourBoundaries(const QDateTime& from, const QDateTime& to)
{
    return hourIndex(to) - hourIndex(from);
}

QDateTime parseStamp(const QString& text)
{
    // The stamp is the clock service's Japan time: read in the machine's zone, one
    // that skips an hour for summer time would move or refuse it.
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy/MM/dd"));
    // The rest keeps its leading blank, which both patterns demand.
    const QString rest = text.mid(10);
    QTime t = QTime::fromString(rest, QStringLiteral(" HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(rest, QStringLiteral(" HH:mm"));
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return japanTime(d, t);
}

// The first rule that applies wins, so inside the update window a command is refused even when the
// screen has been open for twelve hours.
NextTimeRule nextTimeRule(const QDateTime& opened, const QDateTime& now, bool drawNight)
{
    if (inCommandUpdateWindow(now))
        return NextTimeRule::UpdateWindow;
    if (hourBoundaries(opened, now) >= 12)
        return NextTimeRule::TwelveHours;
    // The date of `now` needs no test: a screen opened before 12:55 has crossed at least 12 hour
    // boundaries by the next midnight, which the rule above catches.
    if (isTueOrFri(opened.date()) && !drawNight && minuteOfDay(opened) < hm(12, 55)
        && minuteOfDay(now) >= hm(12, 55))
        return NextTimeRule::UpdateTimeCrossed;
    return NextTimeRule::Go;
}

ManualButton manualUpdateButton(const QDateTime& now, bool drawNight)
{
    const QDate today = now.date();
    const int m = minuteOfDay(now);
    ManualButton b;

    if (isYearEndDay(today) || drawNight) {
        b.backColor = kWhite;
    } else if (isMonOrThu(today)) {
        b.backColor = m > hm(19, 30) ? kLightYellow : kWhite;
    } else if (isTueOrFri(today)) {
        b.backColor = m >= hm(13, 5) ? kWhite : kLightYellow;
    } else {
        b.backColor = kWhite;
    }

    // Runs after the colour is chosen, so that a closed day overrides a yellow set above.
    auto close = [&b] {
        b.enabled = false;
        b.backColor = kWhite;
    };
    if (isBreakDate(today) || (today.month() == 12 && today.day() == 30 && m >= hm(19, 30)))
        close();

    // The last day the server updated its page: a break there means the draw the
    // button would add was never held.
    QDate last = today.addDays(-1);
    // The search starts from yesterday: on a Wednesday it stops at once on Tuesday, on a Tuesday
    // it goes back to Friday.
    while (!isTueOrFri(last))
        last = last.addDays(-1);
    if (isBreakDate(last) || (last.month() == 12 && last.day() == 30 && m >= hm(19, 30)))
        close();
    return b;
}

AddWindowLoad addWindowOnLoad(const QDateTime& now, bool drawNightOnEntry)
{
    AddWindowLoad r;
    const QDate today = now.date();
    const int m = minuteOfDay(now);
    if (drawNightOnEntry) {
        r.addEnabled = false;
        r.drawNight = true;
    } else if (isMonOrThu(today)) {
        r.addEnabled = m > hm(19, 30);
        r.drawNight = !r.addEnabled;
    } else if (isTueOrFri(today)) {
        r.addEnabled = m < hm(13, 5);
        r.drawNight = !r.addEnabled;
    } else {
        r.addEnabled = false;
        r.drawNight = true;
    }
    // Comes after the flag is settled: on a year-end Monday at 20:00, entered with the flag off,
    // adding is disabled yet drawNight stays false.
    if (isYearEndDay(today))
        r.addEnabled = false;
    return r;
}

bool addCommandInWindow(const QDateTime& now)
{
    // Both end minutes count here, unlike in the load rule, so on a Tuesday a window loaded at
    // 13:04 still passes at 13:05.
    const int m = minuteOfDay(now);
    return (isMonOrThu(now.date()) && m >= hm(19, 30)) || (isTueOrFri(now.date()) && m <= hm(13, 5));
}

uint8_t wordDigit(const QString& word)
{
    // Sums the last decimal digit of each character's code, then halves until one digit is left:
    // "ab" has 97 and 98, so 7 + 8 = 15 becomes 7.
    unsigned s = 0;
    for (const QChar c : word) {
        // Codes from 0x8000 up turn negative, which changes the last digit: 0xFF11 is 65297
        // unsigned but -239 here, giving 9 and not 7.
        const int unit = int(int16_t(c.unicode()));
        const QString dec = QString::number(unit);
        s += unsigned(dec.back().digitValue());
    }
    // A zero sum, as from "P" with code 80, becomes 9 and keeps the result within 1..9.
    if (s == 0)
        return 9;
    while (s >= 10)
        s /= 2;
    return uint8_t(s);
}

int newestDrawNumber(int lineCount, int kaisu)
{
    return lineCount > kaisu ? lineCount : kaisu;
}

int dataCountMax(int newest)
{
    // For newest 800, b is 749 and the limit 700. From 2 to 100 the remainder equals b, so the
    // limit is 0.
    const int b = newest - 51;
    return b - (b % 50);
}

int drawNumberFromCaption(const QString& caption)
{
    // In "第800回" the mark stands at index 4, so characters 1 to 3 are read. A mark at the very
    // start gives -1.
    const qsizetype k = caption.indexOf(QStringLiteral("回"));
    if (caption.isEmpty() || k < 1)
        return -1;
    return int(hk::vbVal(caption.mid(1, k - 1)));
}

bool firstLines(const QString& text, int k, QString* out)
{
    if (k < 1)
        return false;
    // Minus 2 makes the first search start at 0; later ones start just behind the CRLF found last.
    qsizetype pos = -2;
    for (int i = 0; i < k; ++i) {
        pos = text.indexOf(QStringLiteral("\r\n"), pos + 2);
        if (pos < 0)
            return false;
    }
    *out = text.left(pos + 2);
    return true;
}

int countLineEnds(const QString& text, const LoopCtl& ctl)
{
    int count = 0;
    for (qsizetype pos = text.indexOf(QStringLiteral("\r\n")); pos >= 0;
         pos = text.indexOf(QStringLiteral("\r\n"), pos + 2)) {
        ctl.doEvents();
        // A stop gives -1 and not the count so far, so it cannot be taken for a shorter text.
        if (ctl.stopped())
            return -1;
        ++count;
    }
    return count;
}

} // namespace hk::datarules

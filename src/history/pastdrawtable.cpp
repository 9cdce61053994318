#include "history/pastdrawtable.h"

#include "history/drawcalendar.h"
#include "history/kyureki.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace hk {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A two-character group as an unsigned byte; -1 when it is not a number.
int groupValue(const QString& line, int pos)
{
    const QString g = line.mid(pos - 1, 2).trimmed();
    if (g.isEmpty())
        return -1;
    int v = 0;
    for (QChar c : g) {
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

void addCounts(NumberCounts& into, const NumberCounts& c, int sign)
{
    for (int k = 0; k < 43; ++k)
        into[k] += sign * c[k];
}

// The new-sum test of a row against the private copy of the sum list. The copy loses
// its leading sum after each row; it is held as an offset into the whole list, and a
// sum's match is found from the copy's second character on exactly when the last
// ",s," of the whole list starts at or after that character.
class SumListCursor {
public:
    explicit SumListCursor(const QString& list) : list_(list) {}

    bool olderHas(int sum)
    {
        auto it = last_.find(sum);
        if (it == last_.end())
            it = last_.insert(sum, list_.lastIndexOf(QLatin1Char(',') + QString::number(sum) + QLatin1Char(',')));
        return *it >= offset_ + 1;
    }

    void dropLeading()
    {
        if (list_.indexOf(QLatin1Char(','), offset_) < 0)
            return;
        const qsizetype k = list_.indexOf(QLatin1Char(','), offset_ + 1);
        if (k >= 0)
            offset_ = k + 1;
    }

private:
    const QString& list_;
    qsizetype offset_ = 0;
    QHash<int, qsizetype> last_;
};

// The seven texts of each ratio column, made once and shared by every row.
const QString& aveUdText(int hot)
{
    static const std::array<QString, 7> texts = [] {
        std::array<QString, 7> t;
        for (int k = 0; k <= 6; ++k)
            t[k] = QStringLiteral("U%1D%2").arg(k).arg(6 - k);
        return t;
    }();
    return texts[hot];
}

const QString& kiguText(int odd)
{
    static const std::array<QString, 7> texts = [] {
        std::array<QString, 7> t;
        for (int k = 0; k <= 6; ++k)
            t[k] = QStringLiteral("奇数%1偶数%2").arg(k).arg(6 - k);
        return t;
    }();
    return texts[odd];
}

bool isTueOrFri(const QDate& d)
{
    const int w = d.dayOfWeek();
    return w == Qt::Tuesday || w == Qt::Friday;
}

bool is1230(const QDate& d)
{
    return d.month() == 12 && d.day() == 30;
}

} // namespace

QDate previousDrawDate(const QDate& cursor, int drawNumber)
{
    if (drawNumber >= 543)
        return cursor.addDays(cursor.dayOfWeek() == Qt::Monday ? -4 : -3);
    if (cursor == QDate(2011, 4, 7))
        return cursor.addDays(-3);
    if (cursor == QDate(2011, 4, 4))
        return cursor.addDays(-4);
    return cursor.addDays(-7);
}

namespace {

// Anchored on a draw whose date is known (2037 on 2025-09-25); the draws before it
// are walked back by the calendar's own steps, as the table walks them, and the
// draws after it forward, one draw day at a time.
constexpr int kAnchor = 2037;

const QList<QDate>& datesUpToAnchor()
{
    static const QList<QDate> dates = [] {
        QList<QDate> out(kAnchor + 1);
        QDate cursor(2025, 9, 25);
        int d = kAnchor;
        while (d >= 1) {
            const bool skipped = isBreakDate(cursor);
            if (!skipped)
                out[d] = cursor;
            cursor = previousDrawDate(cursor, d);
            if (!skipped)
                --d;
        }
        return out;
    }();
    return dates;
}

QDate nextDrawDate(const QDate& cursor)
{
    return fncNenmatsuSkip(cursor.addDays(cursor.dayOfWeek() == Qt::Monday ? 3 : 4));
}

} // namespace

QList<QDate> drawDatesUpTo(int n)
{
    const QList<QDate>& known = datesUpToAnchor();
    if (n < 1)
        return QList<QDate>(1);
    if (n <= kAnchor)
        return known.mid(0, n + 1);
    QList<QDate> dates = known;
    dates.reserve(n + 1);
    QDate cursor = known[kAnchor];
    for (int d = kAnchor; d < n; ++d) {
        cursor = nextDrawDate(cursor);
        dates.append(cursor);
    }
    return dates;
}

QDate drawDateOfNumber(int n)
{
    if (n < 1)
        return {};
    if (n <= kAnchor)
        return datesUpToAnchor()[n];
    return drawDatesUpTo(n).at(n);
}

QString pastLunarTableNotice(int newestDraw, const QString& screen)
{
    const QDate newest = drawDateOfNumber(newestDraw);
    if (!newest.isValid() || lunarDateOf(newest))
        return {};
    return QStringLiteral("第%1回の日付(%2)が旧暦の計算範囲(2000/02/05～2049/12/31)を超えているため"
                          "「%3」を表示出来ません。")
        .arg(newestDraw)
        .arg(newest.toString(QStringLiteral("yyyy/MM/dd")), screen);
}

QDate newestPastDrawDate(const QDateTime& now, uint8_t& bytDrawNight, const LoopCtl& ctl)
{
    const QDate today = now.date();
    const int minutes = now.time().hour() * 60 + now.time().minute();
    const bool evening = minutes >= 19 * 60 + 30;   // "19:30" or later
    const bool published = minutes >= 13 * 60 + 6;  // later than "13:05"

    // The year-end break holds from today, or from 19:30 of 12/30.
    if (isBreakDate(today) || (is1230(today) && evening))
        bytDrawNight = 1;

    // The last update day (Tuesday or Friday) before today.
    QDate d = today;
    for (;;) {
        if (ctl.stopped())
            break;
        ctl.doEvents();
        d = d.addDays(-1);
        if (isTueOrFri(d)) {
            if (isBreakDate(d) || (is1230(d) && evening))
                bytDrawNight = 1;
            break;
        }
    }

    QDate start;
    switch (today.dayOfWeek()) {
    case Qt::Monday:
        start = (evening && bytDrawNight == 1) ? today.addDays(3) : today;
        break;
    case Qt::Tuesday:
        start = (published || bytDrawNight == 1) ? today.addDays(2) : today.addDays(-1);
        break;
    case Qt::Wednesday:
        bytDrawNight = 0;
        start = today.addDays(1);
        break;
    case Qt::Thursday:
        start = (evening && bytDrawNight == 1) ? today.addDays(4) : today;
        break;
    case Qt::Friday:
        start = (published || bytDrawNight == 1) ? today.addDays(3) : today.addDays(-1);
        break;
    case Qt::Saturday:
        bytDrawNight = 0;
        start = today.addDays(2);
        break;
    default: // Sunday
        bytDrawNight = 0;
        start = today.addDays(1);
        break;
    }

    d = fncNenmatsuSkip(start, ctl);
    do {
        ctl.doEvents();
        d = d.addDays(-1);
    } while (!isDrawDay(d) && !ctl.stopped());
    if (ctl.stopped())
        return {};
    return d;
}

DemeListOutput prcDemeListSet(const DemeListInput& in, const LoopCtl& ctl)
{
    DemeListOutput out;
    out.bytDrawNight = in.bytDrawNight;
    const QString& sel = in.strSelData;

    // The lines of the set; the text after the last CR LF is never read as a row
    // but still counts towards the hot numbers of every row.
    QList<qsizetype> lineStart;
    lineStart.reserve(sel.size() / 21 + 2);
    {
        qsizetype p = 0;
        for (;;) {
            const qsizetype e = sel.indexOf(kCrLf, p);
            if (e < 0)
                break;
            lineStart.append(p);
            p = e + 2;
        }
        lineStart.append(p); // start of the tail
    }
    const qsizetype lines = lineStart.size() - 1;
    out.strSelDataWork = sel;
    if (lines == 0) {
        out.outcome = FillOutcome::Fault;
        return out;
    }

    // Key counts of the working copy at row 0: every line plus the tail. Each row
    // subtracts its own line afterwards, so row r sees lines r.. plus the tail, as
    // the working copy does. A key on the copy's last two characters cuts the
    // counting short in the same way for every row.
    const QString tail = sel.mid(lineStart[lines]);
    const int stopKey = numberKeyStop(sel);
    NumberCounts remaining = countNumberKeys(tail);
    QList<NumberCounts> lineCounts(lines);
    for (qsizetype r = 0; r < lines; ++r) {
        lineCounts[r] = countNumberKeys(sel.mid(lineStart[r], lineStart[r + 1] - lineStart[r]));
        addCounts(remaining, lineCounts[r], +1);
    }
    if (stopKey >= 0) {
        // countNumberKeys() of the tail alone already zeroed the keys after stopKey;
        // the lines' counts of those keys are cut as well.
        for (qsizetype r = 0; r < lines; ++r)
            for (int k = stopKey + 1; k < 43; ++k)
                lineCounts[r][k] = 0;
        for (int k = stopKey + 1; k < 43; ++k)
            remaining[k] = 0;
    }

    SumListCursor sums(in.strSosuList);
    PastDrawRows& rows = out.rows;
    qsizetype r = 0;
    bool fault = false;
    for (;;) {
        ctl.doEvents();
        const QString line = sel.mid(lineStart[r], lineStart[r + 1] - lineStart[r] - 2);
        rows.deme.append(line.mid(1, 17));

        int n[6];
        for (int k = 0; k < 6; ++k) {
            n[k] = groupValue(line, 2 + 3 * k);
            if (n[k] < 0)
                fault = true;
        }
        if (fault)
            break;

        const HotFlags flags = hotFlags(remaining);
        out.bytUpNum = flags;
        out.upNumSet = true;

        int sum = 0;
        for (int v : n)
            sum += v;
        if (sum > 255) {
            fault = true;
            break;
        }

        rows.shinki.append(sums.olderHas(sum) ? QStringLiteral("常") : QStringLiteral("N"));
        sums.dropLeading();

        int hot = 0, odd = 0;
        for (int v : n) {
            if (v >= 1 && v <= 43 && flags[v - 1] == 1)
                ++hot;
            if (v % 2 == 1)
                ++odd;
        }
        rows.aveUd.append(aveUdText(hot));
        rows.kigu.append(kiguText(odd));

        if (in.countScreen) {
            // The gaps between the numbers in their order add up to the largest
            // less the smallest. The history file does not require its lines in
            // ascending order (the manual update writes them sorted, a line put in
            // by hand may not be): a line in any order has the same interval sum
            // as the same draw sorted, and its table still opens.
            const auto [lo, hi] = std::minmax_element(std::begin(n), std::end(n));
            rows.knkkGk.append(QString::number(*hi - *lo));
        }

        addCounts(remaining, lineCounts[r], -1);
        if (r == 32767) { // the row counter would pass its 16 bits
            fault = true;
            break;
        }
        ++r;
        if (r >= lines || ctl.stopped())
            break;
    }
    out.strSelDataWork = sel.mid(lineStart[r]);
    if (fault) {
        out.outcome = FillOutcome::Fault;
        return out;
    }

    out.marksSet = true;
    out.newestMark = QLatin1Char(' ') + rows.shinki.value(0);
    out.previousMark = QLatin1Char(' ') + rows.shinki.value(1);
    if (ctl.stopped()) {
        out.outcome = FillOutcome::Stopped;
        return out;
    }
    out.listCountSet = true;
    out.intListCount = int16_t(r);

    uint8_t night = in.bytDrawNight;
    const QDate newest = newestPastDrawDate(in.now, night, ctl);
    out.bytDrawNight = night;
    if (!newest.isValid() || ctl.stopped()) {
        out.outcome = FillOutcome::Stopped;
        return out;
    }
    out.newestDate = newest;

    // Every row is dated by its own draw number on the draw calendar: around
    // the year-end break the weekday rules above can place the newest draw one
    // draw off, while the calendar dates each number exactly.
    int d = in.intDemeDataCnt;
    // One walk of the calendar dates every row; dating each row on its own would
    // walk from the anchor again for every row past it.
    const QList<QDate> dates = drawDatesUpTo(d);
    int i = 0;
    rows.kaisu.reserve(r);
    rows.hiduke.reserve(r);
    rows.eto.reserve(r);
    rows.youbi.reserve(r);
    do {
        ctl.doEvents();
        // No draw lies before the first one: a history longer than the draws ever
        // held gets its row's number and date, then the table fails instead of
        // showing invented signs.
        const QDate date = d >= 1 ? dates.at(d) : QDate(2000, 10, 5).addDays(-7 * qint64(1 - d));
        rows.kaisu.append(QString::number(d));
        rows.hiduke.append(dateYYMMDD(date));
        if (d < 1) {
            out.outcome = FillOutcome::Fault;
            return out;
        }
        rows.eto.append(daySign(date));
        const int w = date.dayOfWeek();
        rows.youbi.append(w == Qt::Monday ? QStringLiteral("月")
                          : w == Qt::Thursday ? QStringLiteral("木")
                                              : QString());
        --d;
        ++i;
    } while (i != r && !ctl.stopped());
    out.outcome = i == r ? FillOutcome::Done : FillOutcome::Stopped;
    return out;
}

} // namespace hk

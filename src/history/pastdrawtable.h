#pragma once
// The past-draw table of the sum and count screens, as data: one row per draw of the
// chosen data set, newest first, and the columns computed here (draw number, date,
// weekday, numbers, interval sum, odd/even split, day sign, average up/down and
// new-sum mark). The sum column comes from the sum screen; rokuyō and moon age from
// almanaccolumns.h. Runs in time linear in the number of rows.

#include "history/hotnumbers.h"
#include "core/loopctl.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace hk {

struct PastDrawRows {
    // Row-pass columns (one item per row read).
    QStringList deme;    // "07,13,14,33,39,43"
    QStringList shinki;  // "常" when the sum occurs in an older draw of the whole history, else "N"
    QStringList aveUd;   // "U3D3"
    QStringList kigu;    // "奇数3偶数3"
    QStringList knkkGk;  // interval sum (count screen only)
    // Dating-pass columns (one item per dated row).
    QStringList kaisu;   // draw number
    QStringList hiduke;  // "yy/mm/dd"
    QStringList eto;     // day sign
    QStringList youbi;   // "月" or "木"
};

enum class FillOutcome {
    Done,     // every row read and dated
    Stopped,  // bytEnd or bytErr turned 1 on the way
    Fault,    // a line that gives no row, a row count past 32767, or a row dated
              // before the first draw (2000-10-05): bytErr = 1
};

struct DemeListInput {
    QString strSelData;       // the chosen data set, newest first, lines ended by CR LF
    QString strSosuList;      // ",s1,s2,...," over the whole history
    int16_t intDemeDataCnt = 0; // draw number of the newest draw
    QDateTime now;            // the local clock
    uint8_t bytDrawNight = 0;
    bool countScreen = false; // fill the interval-sum column (the count screen's table)
};

struct DemeListOutput {
    FillOutcome outcome = FillOutcome::Done;
    PastDrawRows rows;
    bool marksSet = false;         // the row pass ended (completely or by a flag)
    QString newestMark, previousMark; // " " + mark of row 0 / row 1 ("" when missing)
    bool listCountSet = false;
    int16_t intListCount = 0;      // rows of a complete row pass
    uint8_t bytDrawNight = 0;      // the flag after the fill
    bool upNumSet = false;
    HotFlags bytUpNum{};           // flags of the last row read
    QString strSelDataWork;        // what the row pass left of the working copy
    QDate newestDate;              // date of row 0 (valid once dating started)
};

// The newest row's date: the latest draw day whose result is published at `now`
// (from 19:30 of the draw day when bytDrawNight is 1), with bytDrawNight updated
// for the year-end break and cleared on Wednesdays, Saturdays and Sundays.
// Invalid date when the loop control stops it.
QDate newestPastDrawDate(const QDateTime& now, uint8_t& bytDrawNight, const LoopCtl& ctl = {});

// The date of the draw before a row's date: twice-weekly from draw 543 on (a Monday
// steps back 4 days, any other day 3), weekly up to draw 542 (from 2011-04-07 back 3
// days, from 2011-04-04 back 4, else 7).
QDate previousDrawDate(const QDate& cursor, int drawNumber);
// The date of draw n on the draw calendar (weekly on Thursdays from draw 1 on
// 2000-10-05, then Mondays and Thursdays, no draw on a break date); invalid for
// n below 1.
QDate drawDateOfNumber(int n);
// The dates of draws 0..n in one walk of the calendar: element k is the date of draw
// k (element 0 invalid), the same date drawDateOfNumber(k) gives.
QList<QDate> drawDatesUpTo(int n);
// What a screen whose table carries rokuyō and moon age tells the user when the
// calendar dates the newest draw past the lunar table (a history far longer than
// the draws held so far): the draw, its date and the table's range, and the screen
// (by its caption, e.g. "総数決定画面") that cannot open. Empty when the table
// answers for that draw.
QString pastLunarTableNotice(int newestDraw, const QString& screen);

DemeListOutput prcDemeListSet(const DemeListInput& in, const LoopCtl& ctl = {});

} // namespace hk

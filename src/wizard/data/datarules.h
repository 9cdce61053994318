#pragma once
// The time rules of the server's update days and the small calculations of the
// data-count screen, as pure functions of a moment or a text, so that every edge
// (12:55, 13:05, 19:30, the 24-hour limit, the year-end break) is tested without
// a window or a clock.
//
// Times of day are compared to the minute, as "hh:nn" texts compare: both ends of
// a range are included and seconds never matter.

#include "core/loopctl.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace hk::datarules {

inline constexpr uint32_t kLightYellow = 0x80FFFF;  // the manual-update button while a draw can be added
inline constexpr uint32_t kWhite = 0xFFFFFF;

// Minutes since midnight, seconds dropped (the "hh:nn" reading of the clock).
int minuteOfDay(const QDateTime& t);
constexpr int hm(int h, int m) { return h * 60 + m; }

bool isTueOrFri(const QDate& d);
bool isMonOrThu(const QDate& d);
// 12/31, 01/01, 01/02 or 01/03 of any year.
bool isYearEndDay(const QDate& d);
// A year-end day or one of the extra break dates 2020/01/04 .. 2020/01/06.
bool isBreakDate(const QDate& d);

// Opening the data-count screen on a Tuesday or Friday from 12:58 to 13:05 ends
// the program: the server is replacing its page then.
bool inOpeningUpdateWindow(const QDateTime& now);
// The commands that touch the history refuse from 12:55 to 13:05 on those days.
bool inCommandUpdateWindow(const QDateTime& now);

// Hour boundaries crossed between two moments taken to the minute, not whole hours
// between them: 10:59 to 22:00 counts 12, 10:00 to 21:59 counts 11.
qint64 hourBoundaries(const QDateTime& from, const QDateTime& to);

// "yyyy/mm/dd hh:nn" or "yyyy/mm/dd hh:nn:ss", a time in Japan, back to a moment;
// invalid when the text is not in that form.
QDateTime parseStamp(const QString& text);

// What the next command's time rules decide, in the order it applies them.
enum class NextTimeRule {
    Go,                // nothing stands in the way
    UpdateWindow,      // refuse: Tuesday/Friday 12:55..13:05
    TwelveHours,       // end the program: the screen opened 12 or more hour boundaries ago
    UpdateTimeCrossed, // end the program: opened before 12:55 on an update day, now 12:55 or later
};
NextTimeRule nextTimeRule(const QDateTime& opened, const QDateTime& now, bool drawNight);

// The manual-update button of the data-count screen.
struct ManualButton {
    bool enabled = true;
    uint32_t backColor = kWhite;
};
ManualButton manualUpdateButton(const QDateTime& now, bool drawNight);

// The manual-update window's add button when the window loads, and the draw-night
// flag the load leaves behind.
struct AddWindowLoad {
    bool addEnabled = false;
    bool drawNight = true;
};
AddWindowLoad addWindowOnLoad(const QDateTime& now, bool drawNightOnEntry);

// The add command's own window: Monday or Thursday from 19:30, Tuesday or Friday
// up to 13:05 (both minutes included).
bool addCommandInWindow(const QDateTime& now);

// The favourite-word digit 1..9 of a non-empty word.
uint8_t wordDigit(const QString& word);

// The newest draw number the screen shows: the published count, or the line count
// when the history holds more lines than draws have been published (a draw added
// by hand ahead of the server).
int newestDrawNumber(int lineCount, int kaisu);
// Upper limit of the "latest N draws" spinner: b - (b mod 50), b = newest - 51.
int dataCountMax(int newest);

// The draw number in a caption "第" + n + "回": the value of the characters from
// the second up to the first "回"; nullopt-like -1 when the caption holds no "回".
int drawNumberFromCaption(const QString& caption);

// The first k lines of a CRLF text, each with its CRLF. False when k is below 1 or
// the text holds fewer than k line ends.
bool firstLines(const QString& text, int k, QString* out);
// Number of CRLF line ends in a text, with one pump of `ctl` at each; -1 when a
// flag of `ctl` stops the count part-way.
int countLineEnds(const QString& text, const LoopCtl& ctl = {});

} // namespace hk::datarules

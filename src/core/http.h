#pragma once
// All network access: the synchronous GET that returns a page as text, the start-up
// notice page, the clock check against a web server's Date header, and the two small
// files that configure them (TimeOut.txt and user1.txt).

#include <QDateTime>
#include <QString>

namespace hk {

struct App;

// The page at strUrl as text, "" when nothing could be fetched. Never fails loudly.
QString fncHttpGet(App& app, const QString& strUrl);
// The same for the start-up notice page.
QString fncStartUpGet(App& app);

// bytTimeOk = 1 when the first (second) time source's clock agrees with the PC's.
void prcTimeCheck(App& app);
void prcTimeCheck2(App& app);
// The rule both checks use: the Date header in Japan time must fall on pcNow's date
// and within 15 whole minutes of its time of day; pcNow is the clock service's, so
// in Japan too. False for a header that does not parse.
bool timeHeaderAgrees(const QString& dateHeader, const QDateTime& pcNow);

// The callers' shared message when neither time source confirms the clock.
QString timeCheckFailedText();
// Runs prcTimeCheck, then prcTimeCheck2 when needed: true when either confirms the
// clock. For a caller that reports the failure its own way.
bool clockConfirmed(App& app);
// clockConfirmed; when neither source confirms the clock, closes the wait dialog
// (the box must not sit behind it), shows the information box (not while bytEnd is
// 1) and returns false.
bool checkClockOrTell(App& app);

// lngTimeOut from TimeOut.txt (20000 when missing or empty; replaced values are written back).
void prcTimeOutOpen(App& app);
void prcTimeOutSave(App& app);
// strUserUrl from user1.txt ("http://" when none).
void prcUserUrlOpen(App& app);

} // namespace hk

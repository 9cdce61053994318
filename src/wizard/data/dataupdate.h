#pragma once
// Bringing the draw history up to date from the draw-history page: the user's own
// address alone when it is usable, else the five fixed addresses in order. The
// first page that passes every check (see historypage.h) and whose every line is
// a valid history line replaces the history text and the history file.
//
// Result in bytErr: 0 updated, 1 error or cancelled, 2 no usable page.

#include <QString>
#include <QStringList>

namespace hk {

struct App;

// True when the user's address from user1.txt is to be used instead of the hosts.
bool userUrlUsable(const QString& strUserUrl);

// The addresses the fetch tries, in order.
QStringList historyPageAttempts(const QString& strUserUrl);

// The fetch. Hides the data-count screen while it works (when one is built), shows
// the wait dialog, and shows the screen again when the fetch completes or fails
// with an error; after "no usable page" the screen stays hidden.
void prcDataUpdate(App& app);

// Writes a checked history text to the history file and, once it is on disk, to
// strDemeData. On failure bytErr is 1, the wait dialog is unloaded and
// "更新するデータを保存出来ませんでした。" is shown; strDemeData and the file stay as
// they were.
void prcDataUpdateSave(App& app, const QString& history);

} // namespace hk

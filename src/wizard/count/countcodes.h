#pragma once
// The fixed texts of the count screen's condition codes: the items of its three
// drop-down lists and the captions of its option groups. A code is the item's
// position, as the shared state stores it.

#include <QString>
#include <QStringList>

namespace hk {

const QStringList& densyoItems();   // carry-over, codes 0..9
const QStringList& rinsetuItems();  // adjacency, codes 0..11
const QStringList& aveUdItems();    // average up/down, codes 0..29
const QStringList& kiguCaptions();  // odd/even ratio, Option3 0..30
QString kiguToolTip(int code);      // "" for the items without one
const QStringList& knkkGkCaptions(); // interval sum, Option4 0..9
QString noFixedCaption();            // fixed numbers off, Option1 0

// The code of an item text (exact, case-sensitive comparison), -1 when none.
int codeOfItem(const QStringList& items, const QString& text);

} // namespace hk

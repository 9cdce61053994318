#pragma once
// The draw-history page "sogo.html": what makes a page acceptable and how its list
// of draws becomes the history text. Pure text work, no network and no windows, so
// the acceptance rules are tested and measured on their own.
//
// The page: somewhere the fixed draw line ",07,13,14,33,39,43,"; line breaks written
// "<BR>" or "<BR />" in any letter case, as many in the whole page as draws have been
// published; the list of draws between the first "<P>" and the first "</P>", at least
// 1700 characters, one draw per line, single-digit numbers with or without their
// leading zero.

#include <QString>
#include <functional>

namespace hk::historypage {

inline constexpr int kMinListLength = 1700;
QString fixedDrawLine();  // ",07,13,14,33,39,43,"

bool hasFixedDrawLine(const QString& page);

// Every "<BR />" (any letter case) becomes "<BR>".
QString foldBreaks(const QString& page);

// Counts "<BR>" in any letter case. keepGoing, when given, runs once per break
// found; the count stops short (with what it counted) when it answers false.
int countBreaks(const QString& page, const std::function<bool()>& keepGoing = {});

enum class Cut {
    Ok,
    NoMarkers,  // no "<P>" or no "</P>": not a usable page
    Reversed,   // the first "</P>" stands before the first "<P>": a broken page
};
// The text just after the first "<P>" up to just before the first "</P>".
Cut cutList(const QString& page, QString* list);

// ",1," becomes ",01," and so on to ",9,", one left-to-right pass per digit.
QString addLeadingZeros(QString list);

// The list as history text: "<BR>" (any case) becomes CRLF; trailing empty lines go.
QString listToText(const QString& list);

// The history text as the history file holds it: every line passes the history
// reader's line rules, each line ends with CRLF and the text with exactly one.
// False (and *text untouched) when a line is bad or there is no line at all.
bool toHistoryText(const QString& text, QString* history);

} // namespace hk::historypage

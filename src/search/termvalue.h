#pragma once
// How the search reads a term as a number, in one place: the term checks and the
// one-column matcher must read a term the same way, or a term accepted by a range
// check would be matched by another value than the one it was checked as.

#include <QString>
#include <cstdint>

namespace hk {

// The number spelt by the digits at the start of `term`, half-width 0-9 and
// full-width ０-９ alike; 0 when the term does not start with a digit. Nothing
// else is read (no blanks, signs or decimal points). A run of digits too long for
// 64 bits stays at the largest 64-bit value instead of wrapping.
int64_t termValue(const QString& term);

// The term's value written back as plain decimal without leading zeros ("0012"
// gives "12", "" gives "0").
QString termNumberForm(const QString& term);

// A text zero-padded to `width` digits as the number pattern "00…0" formats it:
// a text of digits only (half- or full-width) becomes its value with leading zeros
// up to `width` and keeps every digit beyond; any other text, the empty one
// included, stays as it is.
QString zeroPaddedForm(const QString& text, int width);

} // namespace hk

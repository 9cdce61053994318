#pragma once
// What the program needs of the original runtime's conversion and format functions,
// and nothing more.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace hk {

// Val(): the leading number of a text (blanks skipped, sign, digits, one decimal
// point, an exponent, "&H"/"&O" prefixes); 0 when there is none.
double vbVal(const QString& text);

// CByte / CInt / CLng: numeric text or number to 8-, 16-, 32-bit values, halves
// rounded to even; empty optional on a text that is not numeric or on overflow.
std::optional<uint8_t> vbCByte(const QString& text);
std::optional<int16_t> vbCInt(const QString& text);
std::optional<int32_t> vbCLng(const QString& text);
std::optional<uint8_t> vbCByte(double value);
std::optional<int16_t> vbCInt(double value);
std::optional<int32_t> vbCLng(double value);

// Format() for the patterns the program uses: "yy/mm/dd", "yyyy/mm/dd", "hh:nn",
// "hh:nn:ss", "yyyy_mm_dd", "yy_mm_dd", "hh_nn_ss".
QString vbFormatDate(const QDateTime& dt, const QString& pattern);
// Format(n, "000") and the like: zero-padded to the pattern's length.
QString vbFormatNumber(long long n, const QString& zeros);

// LTrim / RTrim / Trim: the blanks at the start, at the end or at both ends
// removed; nothing else counts as a blank (tabs and line breaks stay). The runtime
// removes half-width blanks only; HalfAndFull also removes full-width ones (U+3000),
// for a text a user types where either kind means nothing.
enum class Blanks { Half, HalfAndFull };
QString vbLTrim(const QString& text, Blanks blanks = Blanks::Half);
QString vbRTrim(const QString& text, Blanks blanks = Blanks::Half);
QString vbTrim(const QString& text, Blanks blanks = Blanks::Half);

// Weekday(): Sunday = 1 … Saturday = 7.
int vbWeekday(const QDate& d);

// Text comparison as the original's StrComp with vbTextCompare / Like in the Japanese
// locale: letter case, full-width against half-width forms and hiragana against
// katakana make no difference (ｶ, カ and か are equal; カ and ガ are not).
bool vbTextEqual(const QString& a, const QString& b);
// InStr(…, vbTextCompare) > 0: the text holds the part anywhere, compared as above.
// An empty part is always held.
bool vbTextContains(const QString& text, const QString& part);
// The form both comparisons compare: for a loop that tests many texts against
// one, fold the one once and compare folded texts exactly.
QString vbTextFold(const QString& text);

} // namespace hk

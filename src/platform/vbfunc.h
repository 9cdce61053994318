#pragma once
// The number conversions, date and number formats and text comparisons that the
// program's files and screens rely on, each with one exact rule (where a number
// ends, how a half is rounded, which blanks count), and nothing more.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace hk {

// The leading number of a text (blanks skipped, sign, digits, one decimal
// point, an exponent, "&H"/"&O" prefixes); 0 when there is none.
double vbVal(const QString& text);

// A numeric text or a number as an unsigned 8-bit, a 16-bit or a 32-bit value,
// halves rounded to even; empty on a text that is not numeric or on overflow.
std::optional<uint8_t> vbCByte(const QString& text);
std::optional<int16_t> vbCInt(const QString& text);
std::optional<int32_t> vbCLng(const QString& text);
std::optional<uint8_t> vbCByte(double value);
std::optional<int16_t> vbCInt(double value);
std::optional<int32_t> vbCLng(double value);

// A date and time in the patterns the program writes: "yy/mm/dd", "yyyy/mm/dd",
// "hh:nn" (nn: minutes), "hh:nn:ss", "yyyy_mm_dd", "yy_mm_dd", "hh_nn_ss".
QString vbFormatDate(const QDateTime& dt, const QString& pattern);
// A number zero-padded to the length of `zeros` ("000" gives 007).
QString vbFormatNumber(long long n, const QString& zeros);

// The blanks at the start, at the end or at both ends removed; nothing else counts
// as a blank (tabs and line breaks stay). Half removes half-width blanks only;
// HalfAndFull also removes full-width ones (U+3000), for a text a user types
// where either kind means nothing.
enum class Blanks { Half, HalfAndFull };
QString vbLTrim(const QString& text, Blanks blanks = Blanks::Half);
QString vbRTrim(const QString& text, Blanks blanks = Blanks::Half);
QString vbTrim(const QString& text, Blanks blanks = Blanks::Half);

// The day of the week, Sunday = 1 … Saturday = 7.
int vbWeekday(const QDate& d);

// Text comparison as a Japanese user reads two names as the same: letter case,
// full-width against half-width forms and hiragana against katakana make no
// difference (ｶ, カ and か are equal; カ and ガ are not).
bool vbTextEqual(const QString& a, const QString& b);
// The text holds the part anywhere, compared as above.
// An empty part is always held.
bool vbTextContains(const QString& text, const QString& part);
// The form both comparisons compare: for a loop that tests many texts against
// one, fold the one once and compare folded texts exactly.
QString vbTextFold(const QString& text);

} // namespace hk

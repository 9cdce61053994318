/*
 * Turns text into numbers, numbers and dates into text, and texts into a common form for
 * comparing. A text becomes a number in one of two ways: vbVal reads as far as a number goes and
 * falls back to 0, while the text forms of vbCByte, vbCInt and vbCLng need the whole text to be
 * numeric (strictNumber) and then round into the target's range (roundInto). Both ways share
 * scanDecimal and parseRadix and differ by a flag. vbTextEqual and vbTextContains compare what
 * vbTextFold returns. The trimming functions use a blank test separate from the one for numbers.
 */
#include "platform/vbfunc.h"

#include <QDate>
#include <QTime>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace hk {

namespace {

// The blanks vbVal skips before and inside a number. A full-width blank (U+3000) is not one of
// them and ends the number.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// ASCII digits only. QChar::isDigit would also accept full-width digits, which the casts to char
// in scanDecimal would mangle.
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// "&H1F" / "&O17" / "&17": the value the runtime gives them, a 16-bit value when
// it fits in 16 bits and a 32-bit value when it fits in 32 (so "&HFFFF" is -1).
std::optional<double> radixValue(const QString& digits, int base)
{
    // Reached when a prefix has no digits after it, as in "&H".
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const unsigned long long v = digits.toULongLong(&ok, base);
    // ok is false when the digits overflow even 64 bits, so the two tests together refuse whatever
    // needs more than 32 bits, such as "&H100000000".
    if (!ok || v > 0xFFFFFFFFull)
        return std::nullopt;
    // "&H8000" gives -32768 here; "&H10000" no longer fits in 16 bits and gives 65536 below.
    if (v <= 0xFFFF)
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

// Collects a decimal number's characters ("-12.5E3") starting at pos. With
// skipBlanks, blanks inside the number are passed over, as Val() does.
QByteArray scanDecimal(const QString& s, qsizetype& pos, bool skipBlanks)
{
    // Gathers plain ASCII that strtod can read. pos ends just after the last character used, but
    // an empty result may leave it past a sign or a point, so callers test for empty before
    // trusting pos.
    QByteArray out;
    auto skip = [&] {
        while (skipBlanks && pos < s.size() && isBlank(s.at(pos)))
            ++pos;
    };
    skip();
    if (pos < s.size() && (s.at(pos) == u'+' || s.at(pos) == u'-')) {
        out.append(static_cast<char>(s.at(pos).unicode()));
        ++pos;
    }
    bool digits = false;
    bool point = false;
    for (;;) {
        skip();
        if (pos >= s.size())
            break;
        QChar c = s.at(pos);
        if (isDigit(c)) {
            out.append(static_cast<char>(c.unicode()));
            digits = true;
        } else if (c == u'.' && !point) {
            // A second point ends the number: "1.2.3" gives 1.2 with pos on the second point.
            out.append('.');
            point = true;
        } else {
            break;
        }
        ++pos;
    }
    // A lone sign or point is no number.
    if (!digits)
        return {};
    // An exponent counts only when digits follow it.
    qsizetype save = pos;
    skip();
    if (pos < s.size()) {
        QChar e = s.at(pos).toUpper();
        // D marks an exponent as E does, and is written as e because strtod does not know it:
        // "1D3" becomes "1e3", so 1000.
        if (e == u'E' || e == u'D') {
            QByteArray exp = "e";
            ++pos;
            skip();
            if (pos < s.size() && (s.at(pos) == u'+' || s.at(pos) == u'-')) {
                exp.append(static_cast<char>(s.at(pos).unicode()));
                ++pos;
            }
            bool expDigits = false;
            for (;;) {
                skip();
                if (pos >= s.size() || !isDigit(s.at(pos)))
                    break;
                exp.append(static_cast<char>(s.at(pos).unicode()));
                expDigits = true;
                ++pos;
            }
            if (expDigits)
                return out + exp;
        }
    }
    // Without exponent digits pos goes back to the end of the mantissa. For "12E+" vbVal therefore
    // gives 12, while strictNumber sees text left over and refuses it.
    pos = save;
    return out;
}

std::optional<double> parseRadix(const QString& t, qsizetype pos, bool strict)
{
    // t.at(pos) == '&'
    ++pos;
    // An ampersand without H or O is octal too: "&17" is 15.
    int base = 8;
    if (pos < t.size() && t.at(pos).toUpper() == u'H') {
        base = 16;
        ++pos;
    } else if (pos < t.size() && t.at(pos).toUpper() == u'O') {
        ++pos;
    }
    qsizetype end = pos;
    while (end < t.size()) {
        QChar c = t.at(end);
        bool ok = base == 16 ? (isDigit(c) || QString("abcdefABCDEF").contains(c))
                             : (c.unicode() >= u'0' && c.unicode() <= u'7');
        if (!ok)
            break;
        ++end;
    }
    // "&H1Fz" is refused when strict; otherwise the digits up to the z count and give 31.
    if (strict && end != t.size())
        return std::nullopt;
    return radixValue(t.mid(pos, end - pos), base);
}

// The whole text as a number, as the conversion functions accept it: blanks
// around it, a sign, digits with one decimal point, an exponent, or &H/&O.
std::optional<double> strictNumber(const QString& text)
{
    // trimmed() removes all Unicode white space, a wider set than isBlank; blanks inside the
    // number still make it fail.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.at(0) == u'&')
        return parseRadix(t, 0, true);
    qsizetype pos = 0;
    const QByteArray num = scanDecimal(t, pos, false);
    if (num.isEmpty() || pos != t.size())
        return std::nullopt;
    // An exponent too large for a double comes back as infinity ("1E999"), which roundInto then
    // refuses.
    return std::strtod(num.constData(), nullptr);
}

// The range is tested after rounding: for a byte 255.4 becomes 255 and fits, 255.5 becomes 256 and
// is refused. The test must precede the cast, since casting an out-of-range double to an integer
// is undefined. The limits of the types used here are exact as doubles.
template <typename T>
std::optional<T> roundInto(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Halves go to the even neighbour, whatever rounding mode is in force.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // nearbyint follows the mode set just above: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    if (r < static_cast<double>(std::numeric_limits<T>::min())
        || r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

QString pad2(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

// Anything after the number is ignored and blanks inside it are skipped: "1 234x" gives 1234.
double vbVal(const QString& text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    if (pos < text.size() && text.at(pos) == u'&')
        return parseRadix(text, pos, false).value_or(0.0);
    const QByteArray num = scanDecimal(text, pos, true);
    if (num.isEmpty())
        return 0.0;
    return std::strtod(num.constData(), nullptr);
}

std::optional<uint8_t> vbCByte(double value) { return roundInto<uint8_t>(value); }
std::optional<int16_t> vbCInt(double value) { return roundInto<int16_t>(value); }
std::optional<int32_t> vbCLng(double value) { return roundInto<int32_t>(value); }

// The three text forms hand the parsed number to the overload for double. Radix values arrive
// signed, so "&HFFFF" is -1: empty as a byte, -1 as a 16-bit value.
std::optional<uint8_t> vbCByte(const QString& text)
{
    auto v = strictNumber(text);
    return v ? vbCByte(*v) : std::nullopt;
}

std::optional<int16_t> vbCInt(const QString& text)
{
    auto v = strictNumber(text);
    return v ? vbCInt(*v) : std::nullopt;
}

std::optional<int32_t> vbCLng(const QString& text)
{
    auto v = strictNumber(text);
    return v ? vbCLng(*v) : std::nullopt;
}

// Walks the pattern in runs of the same letter, case ignored; the run's length picks the padded or
// the plain form. For 5 March 2024, "yyyy_mm_dd" gives 2024_03_05 and "yy/m/d" gives 24/3/5.
QString vbFormatDate(const QDateTime& dt, const QString& pattern)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    bool afterHour = false; // "mm" right after an hour means minutes
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i).toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c)
            ++run;
        switch (c.unicode()) {
        case u'y':
            if (run >= 3)
                out += QString::number(d.year()).rightJustified(4, u'0');
            else
                out += pad2(d.year() % 100);
            afterHour = false;
            break;
        case u'm':
            if (afterHour)
                out += run >= 2 ? pad2(t.minute()) : QString::number(t.minute());
            else
                out += run >= 2 ? pad2(d.month()) : QString::number(d.month());
            afterHour = false;
            break;
        case u'd':
            out += run >= 2 ? pad2(d.day()) : QString::number(d.day());
            afterHour = false;
            break;
        case u'h':
            out += run >= 2 ? pad2(t.hour()) : QString::number(t.hour());
            afterHour = true;
            break;
        case u'n':
            out += run >= 2 ? pad2(t.minute()) : QString::number(t.minute());
            afterHour = false;
            break;
        case u's':
            out += run >= 2 ? pad2(t.second()) : QString::number(t.second());
            afterHour = false;
            break;
        // Other characters are copied as written and leave afterHour alone, so the m in "hh:mm"
        // still means minutes after the colon.
        default:
            out += pattern.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

QString vbFormatNumber(long long n, const QString& zeros)
{
    // Only the length of zeros matters. Longer numbers are not cut: 1234 with "000" stays 1234.
    const qsizetype width = zeros.size();
    // The sign stands outside the padded width, so -7 with "000" gives -007. Negating as unsigned
    // keeps the smallest long long from overflowing.
    if (n < 0)
        return u'-' + QString::number(0ULL - static_cast<unsigned long long>(n)).rightJustified(width, u'0');
    return QString::number(n).rightJustified(width, u'0');
}

int vbWeekday(const QDate& d)
{
    // Qt counts Monday as 1 to Sunday as 7: Sunday gives 7 % 7 + 1 = 1, Saturday 6 + 1 = 7.
    return d.dayOfWeek() % 7 + 1;
}

namespace {

// Half-width katakana U+FF61..U+FF9F to their full-width forms.
constexpr char16_t kHalfKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
    0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8,
    0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB,
    0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD,
    0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1,
    0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF,
    0x30F3, 0x3099, 0x309A,
};
// The table is indexed by code unit minus 0xFF61, so a missing or extra entry would shift the kana
// after it.
static_assert(sizeof(kHalfKana) / sizeof(kHalfKana[0]) == 0xFF9F - 0xFF61 + 1);

// The order of the steps matters: widen the kana, join the voiced marks, then turn katakana into
// hiragana. ｶﾞ becomes カ plus U+3099, then ガ, then が, the same result as for ガ or が typed
// directly.
QString foldForTextCompareImpl(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Full-width ASCII lies 0xFEE0 above the plain characters: Ａ (0xFF21) becomes A (0x41).
        if (u >= 0xFF01 && u <= 0xFF5E)
            out.append(QChar(char16_t(u - 0xFEE0)));
        else if (u == 0x3000)
            out.append(u' ');
        else if (u >= 0xFF61 && u <= 0xFF9F)
            out.append(QChar(kHalfKana[u - 0xFF61]));
        else
            out.append(c);
    }
    // Half-width voiced marks join the kana before them; marks left alone are
    // the full-width spacing marks.
    out = out.normalized(QString::NormalizationForm_C);
    // Must follow the normalization, since the spacing marks put in here no longer combine with a
    // kana.
    out.replace(QChar(0x3099), QChar(0x309B));
    out.replace(QChar(0x309A), QChar(0x309C));
    // Katakana compare equal to their hiragana (after the half-width forms became
    // full-width katakana above); the few without a hiragana twin stay as they are.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out.at(i).unicode();
        if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE)
            out[i] = QChar(char16_t(u - 0x60));
    }
    return out.toCaseFolded();
}

} // namespace

QString vbTextFold(const QString& text)
{
    return foldForTextCompareImpl(text);
}

bool vbTextEqual(const QString& a, const QString& b)
{
    return vbTextFold(a) == vbTextFold(b);
}

// Marks are joined before the search, so ｶﾞ does not contain ｶ although its first character is the
// same.
bool vbTextContains(const QString& text, const QString& part)
{
    return vbTextFold(text).contains(vbTextFold(part));
}

namespace {

bool isBlank(QChar c, Blanks blanks)
{
    return c == QLatin1Char(' ') || (blanks == Blanks::HalfAndFull && c == QChar(0x3000));
}

qsizetype firstKept(const QString& text, Blanks blanks)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i), blanks))
        ++i;
    return i;
}

// from bounds the scan: in a text of blanks alone n stops there, and vbTrim gets length 0, not a
// negative one.
qsizetype endKept(const QString& text, qsizetype from, Blanks blanks)
{
    qsizetype n = text.size();
    while (n > from && isBlank(text.at(n - 1), blanks))
        --n;
    return n;
}

} // namespace

QString vbLTrim(const QString& text, Blanks blanks)
{
    return text.mid(firstKept(text, blanks));
}

QString vbRTrim(const QString& text, Blanks blanks)
{
    return text.left(endKept(text, 0, blanks));
}

QString vbTrim(const QString& text, Blanks blanks)
{
    const qsizetype a = firstKept(text, blanks);
    return text.mid(a, endKept(text, a, blanks) - a);
}

} // namespace hk

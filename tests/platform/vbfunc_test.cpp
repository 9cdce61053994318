/*
 * Pins down number conversion, formatting and text comparison that follow Visual Basic's rules,
 * mostly by running tables of inputs against expected results. vbVal reads whatever number begins
 * a text and gives 0 when there is none, whereas vbCByte, vbCInt and vbCLng give no value when the
 * input is not a number or does not fit. The tests share no state except the floating-point
 * rounding mode, which one of them changes and puts back.
 */
#include "platform/vbfunc.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <cfenv>

using namespace hk;

// Reading stops at the first character that cannot extend the number, so "1.2.3" ends at its
// second point and "12,34" at the comma. E and D both introduce an exponent. After & or &O the
// digits are octal: &17 is 1 * 8 + 7 = 15.
TEST(VbVal, ReadsTheLeadingNumber)
{
    struct Case {
        const char16_t* text;
        double value;
    };
    const Case cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"30000", 30000},
        {u"  30000  ", 30000},
        {u"1000.5", 1000.5},
        {u"-12abc", -12},
        {u"+7", 7},
        {u"1 2 3", 123},          // blanks inside the number are passed over
        {u"\t42\r\n", 42},
        {u"1.2.3", 1.2},
        {u".5", 0.5},
        {u"07", 7},
        {u"1e3", 1000},
        {u"1E+2x", 100},
        {u"2D2", 200},
        {u"3e", 3},              // an exponent without digits is not one
        {u"12,34", 12},
        {u"-", 0},
        {u"&H1F", 31},
        {u"&HFFFF", -1},        // a 16-bit value
        {u"&H10000", 65536},
        {u"&O17", 15},
        {u"&17", 15},
        {u"１２", 0},            // full-width digits are not digits here
        {u"123456789", 123456789},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(vbVal(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

// Only an exact half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5001 goes
// to the nearest, 3.
TEST(VbConvert, RoundsHalvesToEven)
{
    struct Case {
        double in;
        int32_t out;
    };
    const Case cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {1000.5, 1000}, {1001.5, 1002}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vbCLng(c.in), c.out) << c.in;

    // The rounding does not depend on the mode a caller left behind.
    const int saved = std::fegetround();
    // Under this mode a conversion that used the current rounding would turn 2.5 into 3.
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(vbCInt(2.5), int16_t(2));
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    // The mode outlives the test, so leaving it changed would affect floating-point work in later
    // ones.
    std::fesetround(saved);
}

// The range is checked on the rounded value, not on the input: 255.4 becomes 255 and fits a byte,
// while 255.5 becomes 256 and fails.
TEST(VbConvert, FailsOnOverflowAfterRounding)
{
    EXPECT_EQ(vbCByte(255.0), uint8_t(255));
    EXPECT_EQ(vbCByte(255.4), uint8_t(255));
    EXPECT_EQ(vbCByte(254.5), uint8_t(254));
    EXPECT_FALSE(vbCByte(255.5));
    EXPECT_FALSE(vbCByte(256.0));
    // The half goes to the even 0, which fits; -0.6 goes to -1, which a byte cannot hold.
    EXPECT_EQ(vbCByte(-0.5), uint8_t(0));
    EXPECT_FALSE(vbCByte(-0.6));
    EXPECT_FALSE(vbCByte(-1.0));

    EXPECT_EQ(vbCInt(32767.0), int16_t(32767));
    EXPECT_FALSE(vbCInt(32767.5));
    EXPECT_EQ(vbCInt(-32768.0), int16_t(-32768));
    // The two ends differ: -32768.5 goes to the even -32768 and fits, but 32767.5 goes to 32768
    // and does not.
    EXPECT_EQ(vbCInt(-32768.5), int16_t(-32768));
    EXPECT_FALSE(vbCInt(-32768.6));

    EXPECT_EQ(vbCLng(2147483647.0), int32_t(2147483647));
    EXPECT_FALSE(vbCLng(2147483647.5));
    EXPECT_EQ(vbCLng(-2147483648.0), int32_t(-2147483647 - 1));
    EXPECT_FALSE(vbCLng(-2147483649.0));

    // NaN compares false with both limits, so a test for "below the minimum or above the maximum"
    // alone would let it through.
    EXPECT_FALSE(vbCLng(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(vbCLng(std::numeric_limits<double>::infinity()));
}

// Unlike vbVal, the whole text must be one number. Blanks around it are allowed, but a blank
// inside, trailing letters or an empty text give no value. The last row is numeric and fails only
// because it exceeds 32 bits.
TEST(VbConvert, AcceptsOnlyNumericText)
{
    struct Case {
        const char16_t* text;
        std::optional<int32_t> lng;
    };
    const Case cases[] = {
        {u"43", 43},
        {u" 07 ", 7},
        {u"-5", -5},
        {u"2.5", 2},
        {u"1e2", 100},
        {u"&H10", 16},
        {u"", std::nullopt},
        {u"  ", std::nullopt},
        {u"abc", std::nullopt},
        {u"12abc", std::nullopt},
        {u"1 2", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"&HXYZ", std::nullopt},
        {u"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vbCLng(QString::fromUtf16(c.text)), c.lng)
            << QString::fromUtf16(c.text).toStdString();

    EXPECT_EQ(vbCByte(QStringLiteral("43")), uint8_t(43));
    EXPECT_FALSE(vbCByte(QStringLiteral("256")));
    EXPECT_FALSE(vbCByte(QStringLiteral("-1")));
    EXPECT_EQ(vbCInt(QStringLiteral("-32768")), int16_t(-32768));
    EXPECT_FALSE(vbCInt(QStringLiteral("32768")));
    EXPECT_FALSE(vbCInt(QStringLiteral("x")));
}

TEST(VbFormat, DatesAndTimes)
{
    // Single-digit parts show up a missing leading zero, and month 9 differs from minute 7, so
    // taking mm for the month in "hh:mm" would give 08:09.
    const QDateTime dt(QDate(2025, 9, 5), QTime(8, 7, 3));
    struct Case {
        const char* pattern;
        const char* out;
    };
    const Case cases[] = {
        {"yy/mm/dd", "25/09/05"},
        {"yyyy/mm/dd", "2025/09/05"},
        {"hh:nn", "08:07"},
        {"hh:nn:ss", "08:07:03"},
        {"yyyy_mm_dd", "2025_09_05"},
        {"yy_mm_dd", "25_09_05"},
        {"hh_nn_ss", "08_07_03"},
        {"yyyy/mm/dd hh:nn", "2025/09/05 08:07"},
        {"hh:mm", "08:07"},            // minutes right after the hour
        {"YYYY/MM/DD", "2025/09/05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vbFormatDate(dt, c.pattern), QString(c.out)) << c.pattern;

    EXPECT_EQ(vbFormatDate(QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59)), "yy/mm/dd hh:nn:ss"),
              QString("00/12/31 23:59:59"));
}

// The zeros set a minimum width: longer numbers are not cut, and the minus sign is not counted, so
// -5 keeps three digits.
TEST(VbFormat, ZeroPaddedNumbers)
{
    EXPECT_EQ(vbFormatNumber(7, "000"), QString("007"));
    EXPECT_EQ(vbFormatNumber(0, "000"), QString("000"));
    EXPECT_EQ(vbFormatNumber(2037, "000"), QString("2037"));
    EXPECT_EQ(vbFormatNumber(43, "00"), QString("43"));
    EXPECT_EQ(vbFormatNumber(-5, "000"), QString("-005"));
}

// QDate counts from Monday as 1 to Sunday as 7, so Sunday has to wrap round to 1 and the other
// days move up by one.
TEST(VbWeekday, SundayIsOne)
{
    EXPECT_EQ(vbWeekday(QDate(2025, 9, 28)), 1); // Sunday
    EXPECT_EQ(vbWeekday(QDate(2025, 9, 29)), 2); // Monday
    EXPECT_EQ(vbWeekday(QDate(2025, 9, 25)), 5); // Thursday
    EXPECT_EQ(vbWeekday(QDate(2025, 9, 27)), 7); // Saturday
}

// Voicing still counts, so ガ and カ differ. A half-width kana and the mark after it fold into one
// character, which makes ｶﾞ equal ガ, but a full-width mark after わ is not joined to it.
TEST(VbTextEqual, IgnoresCaseWidthAndKanaKind)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    };
    const Case cases[] = {
        {u"abc", u"ABC", true},
        {u"ＡＢＣ", u"abc", true},
        {u"１２３", u"123", true},
        {u"ｶﾀｶﾅ", u"カタカナ", true},
        {u"ｶﾞｷﾞ", u"ガギ", true},
        {u"ﾊﾟﾝ", u"パン", true},
        {u"ｳﾞ", u"ヴ", true},
        {u"ﾞ", u"゛", true},
        {u"a　b", u"a b", true},
        {u"かな", u"カナ", true},
        {u"ｶﾞｷﾞ", u"がぎ", true},
        {u"ゝゞ", u"ヽヾ", true},
        {u"ヷ", u"わ゛", false},
        {u"ガ", u"カ", false},
        {u"が", u"カ", false},
        {u"abc", u"abd", false},
        {u"", u"", true},
        {u"a", u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vbTextEqual(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.equal)
            << QString::fromUtf16(c.a).toStdString() << " / " << QString::fromUtf16(c.b).toStdString();
}

// Matching works on folded characters, so ﾃﾞ is found in データ as the single character デ. An empty
// part counts as found.
TEST(VbTextContains, FindsThePartUnderTextComparison)
{
    struct Case {
        const char16_t* text;
        const char16_t* part;
        bool found;
    };
    const Case cases[] = {
        {u"新規N", u"n", true},
        {u"新規N", u"ｎ", true},
        {u"新規N", u"Ｎ", true},
        {u"0123", u"１２", true},
        {u"ﾃﾞｰﾀ", u"データ", true},
        {u"データ", u"ﾃﾞ", true},
        {u"データ", u"ﾃ", false},   // テ is not デ
        {u"abc", u"", true},
        {u"", u"a", false},
        {u"スペース　あり", u" ", true},
        {u"かな", u"カ", true},
        {u"ろくよう", u"ヨウ", true},
        {u"ダ", u"た", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vbTextContains(QString::fromUtf16(c.text), QString::fromUtf16(c.part)), c.found)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.part).toStdString();
    EXPECT_EQ(vbTextFold(u"ＡｂＣ"_qs), vbTextFold(u"abc"_qs));
}

// A run of blanks may mix both widths under HalfAndFull, but a tab ends it, so " \ta " loses only
// its outer spaces.
TEST(VbTrim, RemovesOnlyTheChosenBlanksAtTheChosenEnds)
{
    struct Case {
        const char16_t* text;
        Blanks blanks;
        const char16_t* left;
        const char16_t* right;
        const char16_t* both;
    };
    const Case cases[] = {
        {u"", Blanks::Half, u"", u"", u""},
        {u"   ", Blanks::Half, u"", u"", u""},
        {u"abc", Blanks::Half, u"abc", u"abc", u"abc"},
        {u"  a b  ", Blanks::Half, u"a b  ", u"  a b", u"a b"},
        // The runtime's own trim leaves full-width blanks, tabs and line ends alone.
        {u"\u3000a\u3000", Blanks::Half, u"\u3000a\u3000", u"\u3000a\u3000", u"\u3000a\u3000"},
        {u"\ta\r\n", Blanks::Half, u"\ta\r\n", u"\ta\r\n", u"\ta\r\n"},
        {u" \u3000 a \u3000", Blanks::HalfAndFull, u"a \u3000", u" \u3000 a", u"a"},
        {u"\u3000\u3000", Blanks::HalfAndFull, u"", u"", u""},
        {u" \ta ", Blanks::HalfAndFull, u"\ta ", u" \ta", u"\ta"},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf16(c.text);
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(vbLTrim(t, c.blanks), QString::fromUtf16(c.left));
        EXPECT_EQ(vbRTrim(t, c.blanks), QString::fromUtf16(c.right));
        EXPECT_EQ(vbTrim(t, c.blanks), QString::fromUtf16(c.both));
    }
}

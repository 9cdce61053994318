/*
 * Converts calendar dates to lunar dates and derives rokuyō, moon age and the day's zodiac sign. A
 * compact list of lunar years is expanded once into a table of month starts; a date then goes to
 * the five-year block that contains it, and a binary search finds its month. lunarDateOf is the
 * common entry for fncKyureki and moonAge, and dates outside the table give no result. The zodiac
 * sign does not use the table but counts days from a fixed date.
 */
#include "history/kyureki.h"

#include "history/drawcalendar.h"

#include <algorithm>
#include <array>

namespace hk {

namespace {

// One row per lunar year: its first day, the month its leap month repeats (0 for
// none) and the lengths of its months in order, the leap month directly after the
// month it repeats (L = 30 days, S = 29). The first days of the months follow by
// adding the lengths; the table test checks that every year leads to the next.
// The last year lists eleven months; its twelfth starts 2049-12-25 and stays open.
struct YearRow {
    int year;
    int firstDay; // yyyymmdd
    int leap;
    const char* lengths;
};

// The rows must stay in ascending year order without gaps, because the searches in lookupBlock
// rely on a sorted table.
constexpr std::array<YearRow, 50> kYears = {{
    {2000, 20000205, 0, "LLSSLSSLSLLS"},
    {2001, 20010124, 4, "LLLSSLSSLSLSL"},
    {2002, 20020212, 0, "LLSLSLSSLSLS"},
    {2003, 20030201, 0, "LLSLLSLSSLSL"},
    {2004, 20040122, 2, "SLSLLSLSLSLSL"},
    {2005, 20050209, 0, "SLSLSLLSLLSS"},
    {2006, 20060129, 7, "LSLSLSLSLLSLL"},
    {2007, 20070218, 0, "SSLSSLSLLLSL"},
    {2008, 20080207, 0, "LSSLSSLSLLSL"},
    {2009, 20090126, 5, "LLSSLSSLSLSLL"},
    {2010, 20100214, 0, "LSLSLSSLSLSL"},
    {2011, 20110203, 0, "LSLLSLSSLSLS"},
    {2012, 20120123, 3, "LSLLLSLSSLSLS"},
    {2013, 20130210, 0, "LSLLSLSLSLSL"},
    {2014, 20140131, 9, "SLSLSLSLLSLSL"},
    {2015, 20150219, 0, "SLSSLSLLLSLS"},
    {2016, 20160208, 0, "LSLSSLSLLSLL"},
    {2017, 20170128, 5, "SLSLSSLSLSLLL"},
    {2018, 20180216, 0, "SLSLSSLSLSLL"},
    {2019, 20190205, 0, "LSLSLSSLSLSL"},
    {2020, 20200125, 4, "LSLLSLSSLSLSL"},
    {2021, 20210212, 0, "SLLSLSLSLSLS"},
    {2022, 20220201, 0, "LSLSLLSLSLSL"},
    {2023, 20230122, 2, "SLSLSLSLLSLSL"},
    {2024, 20240210, 0, "SLSSLSLLSLLS"},
    {2025, 20250129, 6, "LSLSSLSLSLLLS"},
    {2026, 20260217, 0, "LSLSSLSLSLLL"},
    {2027, 20270207, 0, "SLSLSSLSSLLL"},
    {2028, 20280127, 5, "SLLSLSSLSSLLS"},
    {2029, 20290213, 0, "LLSLLSSLSSLL"},
    {2030, 20300203, 0, "SLSLLSLSLSLS"},
    {2031, 20310123, 3, "LSLSLSLLSLSLS"},
    {2032, 20320211, 0, "LSSLSLLSLLSL"},
    {2033, 20330131, 11, "SLSSLSLSLLLSL"},
    {2034, 20340219, 0, "SLSSLSLSLLLS"},
    {2035, 20350208, 0, "LSLSSLSSLLSL"},
    {2036, 20360128, 6, "LLSLSSLSSLLSL"},
    {2037, 20370215, 0, "LLSLSSLSSLSL"},
    {2038, 20380204, 0, "LLSLSLSLSSLS"},
    {2039, 20390124, 5, "LLSLLSLSLSLSS"},
    {2040, 20400212, 0, "LSLLSLLSLSLS"},
    {2041, 20410201, 0, "LSSLSLLSLLSL"},
    {2042, 20420122, 2, "SLSSLSLSLLSLL"},
    {2043, 20430210, 0, "SLSSLSSLLSLL"},
    {2044, 20440130, 7, "LSLSSLSSLSLLL"},
    {2045, 20450217, 0, "LSLSSLSSLSLL"},
    {2046, 20460206, 0, "LSLLSSLSSLSL"},
    {2047, 20470126, 5, "LSLLSLSLSSLSL"},
    {2048, 20480214, 0, "SLLSLLSLSLSS"},
    {2049, 20490202, 0, "LSLSLLSLLSL"}, // + the open twelfth month
}};

// Splits by division: 20240210 gives year 2024, month 2, day 10.
QDate fromYmd(int32_t ymd)
{
    return QDate(ymd / 10000, (ymd / 100) % 100, ymd % 100);
}

// In this form later dates are larger numbers, so plain integer comparison orders them.
int32_t toYmd(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

QList<KyurekiMonth> buildTable()
{
    QList<KyurekiMonth> t;
    // 50 years of twelve months plus the 18 leap months.
    t.reserve(618);
    for (const YearRow& y : kYears) {
        QDate start = fromYmd(y.firstDay);
        int k = 0;
        for (const char* p = y.lengths; *p; ++p, ++k) {
            // Months 1..leap, then the leap month repeating its number, then the rest.
            int16_t month = int16_t(k + 1);
            int16_t uru = 0;
            // For 2023 with leap 2, positions 0 and 1 are months 1 and 2, position 2 is month 2
            // again with uru -1, and position 3 is month 3.
            if (y.leap != 0 && k >= y.leap) {
                month = int16_t(k);
                uru = k == y.leap ? int16_t(-1) : int16_t(0);
            }
            t.append({int16_t(y.year), month, toYmd(start), uru});
            start = start.addDays(*p == 'L' ? 30 : 29);
        }
        // This entry has a start but no length, so the table itself does not limit dates after it;
        // kKyurekiEnd does that in lunarDateOf.
        if (y.year == 2049)
            t.append({2049, 12, toYmd(start), 0});
    }
    return t;
}

// Block b (0..9) covers the lunar years 2000 + 5b .. 2004 + 5b.
bool lookupBlock(int block, int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth,
                 int32_t& lngMonthStart, int16_t& intUru)
{
    // Reset at once, so a date before the block does not keep an old leap mark. The other outputs
    // stay as they were in that case.
    intUru = 0;
    const int firstYear = 2000 + 5 * block;
    const auto& t = kyurekiTable();
    // The block's months are one contiguous run of the table, in date order.
    const auto first = std::lower_bound(t.begin(), t.end(), firstYear,
                                        [](const KyurekiMonth& m, int y) { return m.year < y; });
    const auto last = std::lower_bound(first, t.end(), firstYear + 5,
                                       [](const KyurekiMonth& m, int y) { return m.year < y; });
    // Finds the first month starting after the date; the one before it contains the date. A date
    // beyond the block would get the block's last month, so the caller must pick the right block.
    const auto after = std::upper_bound(first, last, lngYmd,
                                        [](int32_t ymd, const KyurekiMonth& m) { return ymd < m.start; });
    // The return value is true here too. The caller notices the miss because its month start is
    // still 0.
    if (after == first)
        return true;
    const KyurekiMonth& m = *(after - 1);
    intKyuYear = m.year;
    intKyuMonth = m.month;
    lngMonthStart = m.start;
    intUru = m.uru;
    return true;
}

using BlockFn = bool (*)(int32_t, int16_t&, int16_t&, int32_t&, int16_t&);

} // namespace

const QList<KyurekiMonth>& kyurekiTable()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<KyurekiMonth> table = buildTable();
    return table;
}

// The ten functions differ only in the block number and share one signature, so that lunarDateOf
// can hold them in a table.
bool fncKyurekiTbl2000(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(0, a, b, c, d, e); }
bool fncKyurekiTbl2005(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(1, a, b, c, d, e); }
bool fncKyurekiTbl2010(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(2, a, b, c, d, e); }
bool fncKyurekiTbl2015(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(3, a, b, c, d, e); }
bool fncKyurekiTbl2020(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(4, a, b, c, d, e); }
bool fncKyurekiTbl2025(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(5, a, b, c, d, e); }
bool fncKyurekiTbl2030(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(6, a, b, c, d, e); }
bool fncKyurekiTbl2035(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(7, a, b, c, d, e); }
bool fncKyurekiTbl2040(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(8, a, b, c, d, e); }
bool fncKyurekiTbl2045(int32_t a, int16_t& b, int16_t& c, int32_t& d, int16_t& e) { return lookupBlock(9, a, b, c, d, e); }

std::optional<LunarDate> lunarDateOf(const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    const int32_t ymd = toYmd(date);
    // The first day is included and the end day is not.
    if (ymd < kKyurekiFirst || ymd >= kKyurekiEnd)
        return std::nullopt;

    struct Block {
        int32_t start;
        BlockFn fn;
    };
    // Newest block first, because the search takes the first start that is not after the date.
    // Each start must equal the first day of that lunar year in kYears, or dates near the border
    // go to the wrong block.
    static constexpr std::array<Block, 10> blocks = {{
        {20450217, fncKyurekiTbl2045},
        {20400212, fncKyurekiTbl2040},
        {20350208, fncKyurekiTbl2035},
        {20300203, fncKyurekiTbl2030},
        {20250129, fncKyurekiTbl2025},
        {20200125, fncKyurekiTbl2020},
        {20150219, fncKyurekiTbl2015},
        {20100214, fncKyurekiTbl2010},
        {20050209, fncKyurekiTbl2005},
        {20000205, fncKyurekiTbl2000},
    }};
    int16_t year = 0, month = 0, uru = 0;
    int32_t monthStart = 0;
    for (const Block& b : blocks) {
        if (b.start <= ymd) {
            b.fn(ymd, year, month, monthStart, uru);
            break;
        }
    }
    if (monthStart == 0)
        return std::nullopt;
    // The first day of a month is day 1: 2024-02-15 is five days after the start on 2024-02-10 and
    // becomes day 6.
    return LunarDate{year, month, uru, int(fromYmd(monthStart).daysTo(date)) + 1};
}

// The outputs are written only on success. intUruMark controls just the leap sign in the text;
// intUru reports the leap month either way.
bool fncKyureki(const QString& strDate, QString& strKyureki, int16_t& intUru, int16_t& intRokuyo,
                int16_t intUruMark)
{
    const auto lunar = lunarDateOf(parseDateText(strDate));
    if (!lunar)
        return false;
    // The day is not padded: with the mark requested, 2023-03-25 becomes "2023/閏02/4".
    strKyureki = QStringLiteral("%1/%2%3/%4")
                     .arg(lunar->year, 4, 10, QLatin1Char('0'))
                     .arg(intUruMark != 0 && lunar->uru != 0 ? QStringLiteral("閏") : QString())
                     .arg(lunar->month, 2, 10, QLatin1Char('0'))
                     .arg(lunar->day);
    intRokuyo = lunarRokuyo(*lunar);
    intUru = lunar->uru;
    return true;
}

// The result is the index for fncRokuyo. Day 1 of month 1 gives 2, which is 先勝; a leap month
// counts with the number it repeats.
int16_t lunarRokuyo(const LunarDate& d)
{
    return int16_t((d.month + d.day) % 6);
}

QString fncRokuyo(int16_t intIdx)
{
    // The order is tied to the remainder from lunarRokuyo, so the names must not be rearranged.
    static const QStringList names = {QStringLiteral("大安"), QStringLiteral("赤口"), QStringLiteral("先勝"),
                                      QStringLiteral("友引"), QStringLiteral("先負"), QStringLiteral("仏滅")};
    if (intIdx < 0 || intIdx > 5)
        return QString();
    return names[intIdx];
}

std::optional<uint8_t> moonAge(const QString& strDate)
{
    // Only the first ten characters are parsed, enough for a date like 2024/02/10, so text
    // following it does not matter.
    const auto lunar = lunarDateOf(parseDateText(strDate.left(10)));
    if (!lunar)
        return std::nullopt;
    // The age counts from 0 on the first day of the lunar month, and with months of at most 30
    // days it ends at 29.
    return uint8_t(lunar->day - 1);
}

const QStringList& junishi()
{
    static const QStringList signs = {
        QStringLiteral("子"), QStringLiteral("丑"), QStringLiteral("寅"), QStringLiteral("卯"),
        QStringLiteral("辰"), QStringLiteral("巳"), QStringLiteral("午"), QStringLiteral("未"),
        QStringLiteral("申"), QStringLiteral("酉"), QStringLiteral("戌"), QStringLiteral("亥")};
    return signs;
}

int daySignIndex(const QDate& d)
{
    // 2000-10-05 is the reference day with index 8, 申.
    const qint64 days = QDate(2000, 10, 5).daysTo(d);
    // The second remainder handles earlier dates: nine days before the reference, (8 - 9) % 12 is
    // -1 and becomes 11.
    return int((((8 + days) % 12) + 12) % 12);
}

QString daySign(const QDate& d)
{
    return junishi()[daySignIndex(d)];
}

} // namespace hk

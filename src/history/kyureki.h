#pragma once
// The almanac of the draw calendar: the Japanese lunisolar date (with leap months)
// from a built-in table of lunar month starts for 2000-02-05 .. 2049-12-31, the
// rokuyō that follows from it, the moon age, and the twelve-branch day sign.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace hk {

struct KyurekiMonth {
    int16_t year;    // lunar year
    int16_t month;   // 1..12; a leap month carries the number it repeats
    int32_t start;   // first day as yyyymmdd
    int16_t uru;     // -1 for a leap month, else 0
};

// All 618 lunar months in date order, 2000/1 (2000-02-05) .. 2049/12 (2049-12-25).
const QList<KyurekiMonth>& kyurekiTable();

// The first and last date the lunar table answers for.
inline constexpr int32_t kKyurekiFirst = 20000205;
inline constexpr int32_t kKyurekiEnd = 20500101; // first date no longer answered

// One lookup per five lunar years. Each sets intUru to 0, then takes among its own
// months the latest one starting on or before lngYmd; a date before the block's
// first month leaves the other outputs as they were. Always true.
bool fncKyurekiTbl2000(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);
bool fncKyurekiTbl2005(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);
bool fncKyurekiTbl2010(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);
bool fncKyurekiTbl2015(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);
bool fncKyurekiTbl2020(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);
bool fncKyurekiTbl2025(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);
bool fncKyurekiTbl2030(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);
bool fncKyurekiTbl2035(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);
bool fncKyurekiTbl2040(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);
bool fncKyurekiTbl2045(int32_t lngYmd, int16_t& intKyuYear, int16_t& intKyuMonth, int32_t& lngMonthStart, int16_t& intUru);

// The lunar date of a day as numbers (day 1..30); nullopt for an invalid date or
// one outside 2000-02-05 .. 2049-12-31. fncKyureki() is this, written out.
struct LunarDate {
    int16_t year;
    int16_t month;
    int16_t uru;
    int day;
};
std::optional<LunarDate> lunarDateOf(const QDate& date);
// The rokuyō index 0..5 of a lunar date.
int16_t lunarRokuyo(const LunarDate& d);

// Lunar date of a date text ("yy/mm/dd" or "yyyy/mm/dd"): strKyureki as
// "yyyy/mm/d" ("2033/閏11/1" with intUruMark non-zero in a leap month), the leap
// flag and the rokuyō index 0..5. False, with every output untouched, for a text
// that is no date or a date outside 2000-02-05 .. 2049-12-31.
bool fncKyureki(const QString& strDate, QString& strKyureki, int16_t& intUru, int16_t& intRokuyo,
                int16_t intUruMark);

// "大安", "赤口", "先勝", "友引", "先負", "仏滅" for 0..5; "" for any other index.
QString fncRokuyo(int16_t intIdx);

// Moon age (the lunar day minus 1, 0..29) of a date text; the text is taken as a
// ten-character field. nullopt where fncKyureki gives false.
std::optional<uint8_t> moonAge(const QString& strDate);

// The twelve day signs "子" … "亥".
const QStringList& junishi();
// Index 0..11 into junishi() of a date's day sign: 2000-10-05 is "申" (8) and each
// day after it the next sign; dates before it count backwards the same way.
int daySignIndex(const QDate& d);
QString daySign(const QDate& d);

} // namespace hk

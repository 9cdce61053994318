#pragma once
// The sum screen's rules as window-free code: the sum pools built from the chosen
// data set, the target-sum draw of each sum mode, the digit statistics of the sum
// column, the weekday filter of the past-draw table and the table's CSV text.
//
// Everything that takes time or chance goes through DrawHooks, so the screen runs
// them on the real timing randomness and a test on scripted values.

#include "core/appstate.h"
#include "core/loopctl.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace hk::sum {

// What a draw asks of its surroundings: its loop context (the pump and the stop:
// bytEnd or bytErr), the timing step and a fresh value. Unset members do nothing
// (timing) or give 0 (fresh); an empty loop context never pumps or stops.
struct DrawHooks {
    LoopCtl loop;
    std::function<void()> timing;  // one digit-driven timing step
    std::function<float()> fresh;  // re-seed from the clock, then one r in [0, 1)

    void doPump() const { loop.doEvents(); }
    void doTiming() const { if (timing) timing(); }
    float r() const { return fresh ? fresh() : 0.0f; }
    bool stop() const { return loop.stopped(); }
};

// The lowest and highest sum six different numbers of 1..43 can have.
constexpr int kMinSum = 21;
constexpr int kMaxSum = 243;
inline bool isSum(int s) { return s >= kMinSum && s <= kMaxSum; }

// ---- sum pools ---------------------------------------------------------------

struct NeverSeenBands {
    bool on = false; // bytNewSosu = 1
    int lo1 = 40, hi1 = 224, rate1 = 30;
    int lo2 = 70, hi2 = 194, rate2 = 15;
    int rate3 = 3;
    static NeverSeenBands fromState(const AppState& st);
    // The 1-in-n rate for a candidate sum; the band bounds belong to the inner side.
    int rateFor(int s) const;
};

struct SumPools {
    bool ok = false;           // false: no line in the text (the pools are then empty)
    QStringList lst1All;       // every sum, then the never-seen sums picked for it
    QStringList lst2All;       // the odd sums, then never-seen odd sums
    QStringList lst3All;       // the even sums, then never-seen even sums
    QStringList lstTempAll;    // every sum, in text order; never a never-seen one
    int past1 = 0, past2 = 0, past3 = 0; // the items that came from the data set
};

// Builds the pools from strSelSosu (one sum per CR LF line). Reading stops early on
// the stop hook; the never-seen step still runs when it is on. Each never-seen
// candidate costs one timing step and one fresh value.
SumPools buildSumPools(const QString& strSelSosu, const NeverSeenBands& bands, const DrawHooks& h);

// ---- the sum draw ---------------------------------------------------------------

// The settings of the sum modes, as the draw reads them.
struct SumSettings {
    int hanniMin1 = 120, hanniMax1 = 170, kigu1 = 0;
    int hanniMin2 = 75, hanniMax2 = 190;
    int hyaku3 = 1, ichi3 = 6;
    int ichi4 = 0;
    int hyaku5 = 1, jyu5 = 7;
    int hyaku6 = 1, jyu6 = 5, kigu6 = 0;
    int kigu0 = 0;
    int hyaku7 = 1, jyu7 = 3, ichi7 = 0;
    static SumSettings fromState(const AppState& st);
};

// The three sampling pools, read as numbers once per command. An item that is not a
// number reads 0, as a missing one does.
struct ParsedPools {
    std::vector<int16_t> all, odd, even;
    static ParsedPools parse(const QStringList& lst1All, const QStringList& lst2All, const QStringList& lst3All);
};

struct DrawOutcome {
    int16_t intSosu = 0;
    int32_t attempts = 0;
    bool stopped = false;  // left on the stop hook
    bool fallback = false; // the attempt limit was passed
};

// Draws the target sum for mode 0..7 (any other mode leaves `before`).
DrawOutcome drawSum(int mode, const SumSettings& s, const ParsedPools& pools, int32_t lngTryMax,
                    int16_t before, const DrawHooks& h);

// ---- digit statistics --------------------------------------------------------------

struct DigitCounts {
    bool ok = true;        // false: an item that is not a whole number
    int odd = 0, even = 0;
    std::array<int, 10> ones{}; // index k: last digit k + 1, index 9: last digit 0
    std::array<int, 10> tens{}; // the same for the tens digit
    int below100 = 0, hundreds = 0, twoHundreds = 0;
    int rows = 0;          // rows counted (fewer than the list when stopped)
};

// Counts the sums of the sum column; `stopped` is asked after each row.
DigitCounts countDigits(const QStringList& sums, const std::function<bool()>& stopped = {});

// ---- the past-draw table's rows ------------------------------------------------------

// One row of the eleven lists in screen order: 回数, 日付, 曜日, 出目, 総数, 奇数偶数割合,
// 干支, 六曜, 月齢, 平均上下, 新規.
using TableRow = std::array<QString, 11>;

// The rows whose weekday is `weekday`, in their order, each value brought to the
// width the table keeps (draw number and sum as numbers) and written back without
// trailing blanks, so a one-digit moon age stays "1".
std::vector<TableRow> keepWeekday(const std::vector<TableRow>& rows, const QString& weekday,
                                  const std::function<bool()>& stopped = {});

// The CSV export's text: the header line and CR LF, then one line per row joined by
// CR LF with none after the last.
QString tableCsvText(const std::vector<TableRow>& rows);
extern const char* const kCsvHeader;

} // namespace hk::sum

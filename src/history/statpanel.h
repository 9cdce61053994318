#pragma once
// The count screen's statistics panel as data: 43 label pairs (header, value) that
// show, per bytTokeiMode, the number counts (0), the interval sums 5..42 (1) or the
// seven odd/even classes (2) of the rows in the count screen's past-draw lists, and
// the mean of the counts with two decimals.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace hk {

using StatCounts = std::array<int, 43>;

inline constexpr uint32_t kStatWhite = 0xFFFFFF;
inline constexpr uint32_t kStatGreen = 0x00FF00;
inline constexpr uint32_t kStatBlack = 0x000000;
inline constexpr uint32_t kStatRed = 0x0000FF;   // red in the low byte
inline constexpr uint32_t kStatGrey = 0x808080;

// Counts and their total are 16-bit: beyond this the panel reports an error.
inline constexpr int kStatCountMax = 32767;

// Pairs in use: 43, 38 or 7 (any other mode counts as none).
int statPairsInUse(uint8_t mode);
// "01：" … "43："; "5：" … "42："; "奇6偶0：" …; "" for a pair not in use.
QString statHeader(uint8_t mode, int pair);
// "出目の回数と平均", "間隔合計", "奇数偶数割合".
QString statFrameCaption(uint8_t mode);
// The class texts of the odd/even classes in pair order ("奇数6偶数0", "奇数1偶数5", …).
const QStringList& kiguClasses();

// Counts of the first `rows` rows as the layout step counts them: statistic 1 over
// the interval sums (list3), statistic 2 over the odd/even texts (list2); statistic 0
// counts nothing here. nullopt when an interval-sum row is not a number or a count
// passes kStatCountMax.
std::optional<StatCounts> kosuTkCounts(uint8_t mode, const QStringList& list2, const QStringList& list3,
                                       int rows);
// Counts as the distribution step counts them, over every row of the statistic's
// list: the numbers (list1), the interval sums (list3) or the classes (list2).
// nullopt as for kosuTkCounts.
std::optional<StatCounts> bunpuCounts(uint8_t mode, const QStringList& list1, const QStringList& list2,
                                      const QStringList& list3);

// Mean of the counts above zero, as fncFormat2 text, and which counts reach its
// whole-number part. With no count above zero the mean shows "0.00" and nothing is
// marked.
struct BunpuSummary {
    QString meanText;
    int threshold = 0;
    std::array<bool, 43> red{};
};
BunpuSummary bunpuSummary(uint8_t mode, const StatCounts& counts);

// A plain decimal number text ("13", "0.5", "13.953488372093") with exactly two
// decimals, rounded half up digit by digit from the fourth decimal: "12.1449" gives
// "12.15"; a carry goes on into the whole part ("12.996" gives "13.00").
QString fncFormat2(const QString& strNum);

} // namespace hk

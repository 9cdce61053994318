#pragma once
// The search screen's matchers: the draws of a past-draw table (sum or count
// screen) whose cells meet one of the nineteen search conditions on up to four
// terms. One all-columns matcher and one one-column matcher serve both screens;
// what differs between the screens (which list is which column, the sum screen's
// same-cell rule for some conditions and its range branches) is chosen by
// `SearchRequest::source`, never by a second copy of the walk.
//
// The matchers are free of windows: the search screen hands them its table, its
// terms and three hooks, and turns their outcome into lngKensakuHit.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace hk {

class IPastDrawTable;

enum class SearchSource { Sosu, Kosu };

struct SearchRequest {
    SearchSource source = SearchSource::Kosu;
    // The search screen's column numbers: 0 every column ("すべてから"), 1 回数,
    // 2 日付, 3 曜日, 4 過去の出目データ, 5 総数 (sum screen) / 奇数偶数割合 (count
    // screen), 6 奇数偶数割合 (sum) / 間隔合計 (count), 7 干支, 8 六曜, 9 月齢,
    // 10 平均上下, 11 新規.
    int column = 0;
    int condition = 0;              // 0..18, the index of the condition button
    std::array<QString, 4> terms;   // 検索１..検索４ as the boxes hold them after the checks
};

struct SearchHooks {
    std::function<void()> pump;                   // once per row, before the row's tests
    std::function<bool()> stopRequested;          // after each row: bytErr or bytEnd is 1
    std::function<void(const QString&)> hit;      // one per found draw, "00000"-formatted
};

struct MatchOutcome {
    int32_t hits = 0;      // rows handed to `hit`
    bool stopped = false;  // the walk ended early on stopRequested
};

// Searches every cell of each row; does nothing (and reports {0, false}) unless
// `column` is 0. The caller stores `hits` in lngKensakuHit whether or not stopped.
MatchOutcome matchAllColumns(const IPastDrawTable& table, const SearchRequest& req,
                             const SearchHooks& hooks);

// Searches the one chosen column 1..11; for column 0 it does nothing and reports
// {0, false}. The caller stores `hits` in lngKensakuHit only when not stopped.
MatchOutcome matchOneColumn(const IPastDrawTable& table, const SearchRequest& req,
                            const SearchHooks& hooks);

} // namespace hk

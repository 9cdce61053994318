#pragma once
// The search screen's matchers: the draws of a past-draw table (sum or count
// screen) whose cells meet one of the nineteen search conditions on up to four
// terms. One all-columns matcher and one one-column matcher serve both screens;
// what differs between the screens (which list is which column, the sum screen's
// same-cell rule for some conditions and its range branches) is chosen by
// `SearchRequest::source`, never by a second copy of the walk.
//
// The matchers are free of windows: the search screen hands them its table, its
// terms, its loop context and where a hit goes, and turns their outcome into
// lngKensakuHit. Each row begins with one step of the loop: a stop seen there ends
// the walk before the row is tested, so no hit is recorded after a cancel.

#include "core/loopctl.h"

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

// One found draw, "00000"-formatted.
using HitSink = std::function<void(const QString&)>;

struct MatchOutcome {
    int32_t hits = 0;      // rows handed to `hit`
    bool stopped = false;  // the walk ended early: the loop stopped
};

// Searches every cell of each row; does nothing (and reports {0, false}) unless
// `column` is 0. The caller stores `hits` in lngKensakuHit whether or not stopped.
MatchOutcome matchAllColumns(const IPastDrawTable& table, const SearchRequest& req, const LoopCtl& loop,
                             const HitSink& hit = {});

// Searches the one chosen column 1..11; for column 0 it does nothing and reports
// {0, false}. The caller stores `hits` in lngKensakuHit only when not stopped.
MatchOutcome matchOneColumn(const IPastDrawTable& table, const SearchRequest& req, const LoopCtl& loop,
                            const HitSink& hit = {});

} // namespace hk

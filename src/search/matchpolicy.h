#pragma once
// What the search matchers do differently for the sum and the count screen, as
// data: the matchers are one walk each and ask this for the rest.

#include "core/screens.h"
#include "search/matching.h"

#include <array>
#include <optional>

namespace hk {

struct MatchPolicy {
    // The search screen's column k (1..11) is columns[k - 1]; the all-columns
    // matcher visits a row's cells in this order.
    std::array<PastCol, 11> columns;
    // All-columns conditions 2, 5 and 17: the terms that must occur have to share
    // one cell (sum screen) or may lie in different cells (count screen).
    bool mustOccurInOneCell = false;
    // All-columns conditions 11..13 compare every cell by character code (sum
    // screen); without them no row is a hit (count screen).
    bool rangeOverAllColumns = false;
};

const MatchPolicy& matchPolicy(SearchSource source);

// The table column behind the search screen's column number 1..11 of a source;
// none for 0 ("すべてから") and numbers outside 0..11.
std::optional<PastCol> searchColumn(SearchSource source, int column);

} // namespace hk

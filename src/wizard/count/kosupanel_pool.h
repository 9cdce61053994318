#pragma once
// The number box the prediction draws from, built from the draws the count screen
// shows: each number 01..43 stands in it (its count in the rows − the smallest
// count + 1) times, so the rarest number stands once. The items come in ascending
// order of the number, all copies of one number together.

#include "core/loopctl.h"

#include <QStringList>
#include <array>

namespace hk {

struct PoolResult {
    QStringList box;        // the items "01".."43"
    std::array<int, 43> weights{}; // copies per number (valid once `counted`)
    bool counted = false;   // the count ran to its end (the scratch list was used)
    bool stopped = false;   // bytEnd / bytErr stopped it: while counting the box is
                            // empty, while filling it holds the numbers added so far
};

// `rows`: the six-number column, one draw per row ("07,13,14,33,39,43"); only the
// first 17 characters of a row are looked at. Lets messages run once per row, before
// the weights are settled and once per number while filling.
PoolResult demePool(const QStringList& rows, const LoopCtl& ctl = {});

} // namespace hk

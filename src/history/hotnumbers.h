#pragma once
// Hot numbers: a number is hot over a stretch of draws when it was drawn at least as
// often as the mean number (total / 43, rounded half up to a whole number).

#include "core/loopctl.h"

#include <QString>
#include <array>
#include <cstdint>

namespace hk {

struct App;

using NumberCounts = std::array<int, 43>;
using HotFlags = std::array<uint8_t, 43>;

// How often each two-digit text "01".."43" occurs in the text, matches allowed to
// overlap. When the text ends with such a key, counting in key order ends with that
// key and the keys after it stay 0 (the search for it reached the text's last
// character); history text ends with a comma or a line end, where this never happens.
NumberCounts countNumberKeys(const QString& text);
// The key index (0..42) whose match on the text's last two characters ends the
// counting early, or -1.
int numberKeyStop(const QString& text);

// Mean of the counts (total / 43) rounded half up.
int hotThreshold(const NumberCounts& counts);
HotFlags hotFlags(const NumberCounts& counts);

// Computes the flags of the text into bytUpNum. False, leaving bytUpNum as it was,
// when the loop control says the operation is ending or failed.
bool prcUpNumSet(const QString& text, HotFlags& bytUpNum, const LoopCtl& ctl = {});

// On the shared state: over strSelData, and over strSelDataWork (the table filler's
// working copy).
void prcUpNumSet(App& app);
void prcUpNumSetList(App& app);

} // namespace hk

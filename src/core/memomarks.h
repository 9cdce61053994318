#pragma once
// The memo window's 43 number marks, which the count, statistics, probability and
// chart screens read and overwrite. The memo keeps a mark only as the colour of its
// number button (light green marked, white not); those screens reach the loaded
// memo by name through the window directory and never link against it.

#include "platform/colors.h"

#include <array>

namespace hk {

struct App;

constexpr Color kMemoMarked = 0xC0FFC0;
constexpr Color kMemoUnmarked = 0xFFFFFF;

// Index 0 is number 01, index 42 number 43.
using MemoMarkSet = std::array<bool, 43>;

// What the memo window offers while it is loaded.
class IMemoMarks {
public:
    virtual ~IMemoMarks() = default;
    // Number 1..43; a number outside that range is never marked.
    virtual bool memoMarked(int number) const = 0;
    // Sets the number button's colour, exactly as another screen writing it would:
    // the memo's own reset button is not recomputed.
    virtual void setMemoMarked(int number, bool on) = 0;
};

// Brings up the memo window as every memo button does: a loaded memo gets its
// normal window state back (a minimised one comes back), otherwise it is shown
// modeless and waited for until loaded. False when the memo is not part of this
// build. The caller holds bytBusy as its own command does.
bool bringUpMemo(App& app);

// The marks of the loaded memo window; null while it is not loaded or not built.
IMemoMarks* memoMarks(App& app);

// All 43 marks of the loaded memo (none when it is not loaded).
MemoMarkSet readMemoMarks(App& app);
bool anyMemoMark(App& app);
// Overwrites all 43 marks of the loaded memo; false (nothing written) when it is
// not loaded.
bool writeMemoMarks(App& app, const MemoMarkSet& marks);

} // namespace hk

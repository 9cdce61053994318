#pragma once
// The rules of the two number-weight screens as window-free code: counting the
// numbers of shown draws, turning counts into weights, the number box built from
// weights, the weight files, the top-N selection with its random tie-break, the
// emphasis steps and the statistics screen's raise.

#include "core/loopctl.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace hk::weights {

constexpr int kNumbers = 43;
using Counts = std::array<int, kNumbers>; // index 0 is number 01
using Marks = std::array<bool, kNumbers>;

// The two-digit text of number n ("01".."43").
QString numberText(int n);

// How many of `rows` contain each number's two-digit text anywhere; with
// `firstChars` > 0 only in each row's first that many characters.
Counts countNumbers(const QStringList& rows, int firstChars = 0);

// The opening of both screens: the numbers of another screen's n rows counted one
// row at a time (rowText(0) … rowText(n - 1), each through countNumbers with
// `firstChars`), one pump of `ctl` before each row. `ended` is set, and the count
// stops after that row, once the loop's program end is seen.
struct RowCounts {
    Counts counts{};
    bool ended = false;
};
RowCounts countRows(int n, const std::function<QString(int row)>& rowText, int firstChars, const LoopCtl& ctl);

// Weights from counts: every count less the smallest count, plus one (the least
// frequent numbers get 1), held within 1..10000.
Counts weightsFromCounts(const Counts& counts);

// The number box for the weights: each number, ascending, as many times as its
// weight (none for a weight of 0 or less); one pump of `ctl` before each number.
QStringList numberBox(const Counts& weights, const LoopCtl& ctl = {});
long long weightSum(const Counts& weights);

constexpr int kBoxLimit = 25000;
constexpr int kWeightMax = 3000;

// ---- weight files ----------------------------------------------------------------------

// One line: each caption followed by "#", nothing else.
QString encodeWeightFile(const QStringList& captions);

// Why the weights cannot go into a weight file, empty when they can: the reader
// takes 0..3000 only, so a weight above 3000 (the current state of a large number
// box shows one) would make a file the screen then refuses.
QString weightFileRefusal(const Counts& weights);

struct WeightFileRead {
    enum Outcome {
        Complete,   // all 43 fields taken
        OutOfRange, // a field outside 0..3000 stopped the read
        Broken,     // no "#", a missing field, a field that is not a whole number
    };
    Outcome outcome = Broken;
    QList<int> taken; // the fields before the stop, in number order
};
// Reads the first line of a weight file. Each field is checked whole before it is
// taken, so a stop never leaves half a field behind.
WeightFileRead decodeWeightFile(const QString& text);

// ---- marking ---------------------------------------------------------------------------

// The N highest weights: every weight above the boundary value v, and among the
// weights equal to v a random choice. `unmarkCoin` answers, for one marked
// candidate at v, whether to drop it (the caller's timed coin); `stop` ends the
// tie-break early (the application ending). N outside 1..43 is held in it.
Marks selectTop(const Counts& weights, int n, const std::function<bool()>& unmarkCoin,
                const std::function<bool()>& stop = {});

// The emphasis's next N: from n with K in all, 1 more when K - n is 1, 2 more when
// it is 2, else the coin's 1 or 2 more.
int nextEmphasisN(int k, int n, const std::function<int()>& oneOrTwo);

// ---- the statistics screen's raise ----------------------------------------------------

constexpr int kExtraLimit = 3000;

// Why a raise cannot start, decided by the first count in number order that fails
// it; empty when every count lies in 2..100.
QString raiseRefusal(const Counts& counts);
// Lowers every count by (smallest - 1), so that the smallest becomes 1, one unit
// a round with one step of `ctl` before each round. A stop seen at any step leaves
// the counts as they were: false then.
bool lowerToOne(Counts& counts, const LoopCtl& ctl = {});
// Appends each number's text to `extras` as many times as its count, in number
// order, with one step of `ctl` before each number. False (nothing appended) when
// `extras` already holds more than the limit, or when a stop is seen at any step:
// the texts are gathered aside and appended whole.
bool appendExtras(const Counts& counts, QStringList& extras, const LoopCtl& ctl = {});

} // namespace hk::weights

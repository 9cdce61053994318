#pragma once
// Making the candidates of the feasibility check: six different numbers drawn
// from the number pool under the fixed numbers and the sum condition, and the
// store that keeps each distinct candidate once.
//
// Every random value is drawn right after a re-seed of the injected generator,
// and every percentage roll is preceded by a pump and one timing wait, so a
// test scripts the dice through the fake random source.

#include "core/app.h"
#include "core/loopctl.h"
#include "engine/checks.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace hk::feasibility {

using Combo = engine::Combo;

// The check's loop and its timing wait. The loop may bring a pump or a stop of
// the caller's own; the application's pump, closing and cancel fill in the rest
// (appLoop). An unset wait is prcRndWait.
struct CheckHooks {
    LoopCtl loop;
    std::function<void()> rndWait;
};

// The dice and the stop flags of one check.
class CheckContext {
public:
    CheckContext(App& app, CheckHooks hooks);

    App& app() { return app_; }
    AppState& st() { return app_.st; }

    void pump();
    // One step of a loop of the check: the pump, then whether the check goes on
    // (no cancel, no closing). A loop does nothing more once a step says no.
    [[nodiscard]] bool step() { return loop_.step(); }
    void rndWait();
    // Re-seeds the generator and draws a whole number from a to b.
    int drawRange(int a, int b);
    // A percentage roll 1..100: a pump (when asked), a timing wait, a fresh draw.
    int roll(bool pumpFirst = true);

    // The wait window's cancel or the program closing.
    bool stopped() const { return loop_.stopped(); }
    // Any of the flags that end a check, the skip button included.
    bool interrupted() const { return stopped() || app_.st.bytSkipCheck == 1; }

private:
    App& app_;
    CheckHooks hooks_;
    LoopCtl loop_;
};

// "03,11,17,25,38,41": the six numbers as two-digit texts joined by commas.
QString candidateText(const Combo& d);
// Reads a candidate text back (two characters at offsets 0, 3, 6, 9, 12, 15).
Combo candidateFromText(const QString& text);

// The target sum that steers the picks and accepts a sum: the run's target only
// when it has one exact target; 0 otherwise, so a value left over from an earlier
// run neither narrows the picks nor accepts a combination.
int effectiveTarget(const AppState& st);

// The ranges of the picks (1-based positions in the numbers still free) for the
// number of fixed numbers (0..4) and the target; the sixth number, when the
// target cannot give it, is drawn from positions 1..38.
struct PickRange {
    int lo, hi;
};
QList<PickRange> pickRanges(int fixedCount, int target);

// The fixed numbers bytKobetuCnt selects (one to four of them).
QList<int> fixedNumbers(const AppState& st);

// Whether a combination's sum is accepted, given the sum roll (taken only when
// the sum is applied by probability; pass 0 otherwise).
bool sumAccepts(const engine::SumSettings& sums, int target, int sum, int sumRoll);

// One candidate: the six numbers ascending and the attempts it took.
struct MadeCandidate {
    bool handedOver = false;  // false: stopped by cancel or closing
    Combo numbers{};
    long attempts = 0;
};

class CandidateMaker {
public:
    // attemptLimit: the attempts end, not accepted, once the count passes it.
    CandidateMaker(CheckContext& ctx, const engine::SumSettings& sums, long attemptLimit);

    MadeCandidate make();

private:
    bool accepts(const Combo& d);

    CheckContext& ctx_;
    engine::SumSettings sums_;
    long limit_;
    int target_;
};

// The candidates of one check, each distinct one once, in the order stored.
// A candidate's key is its six numbers; a whole equal candidate is a
// duplicate, nothing less, as with a search for the candidate's text.
class CandidateStore {
public:
    explicit CandidateStore(int capacity = 0);

    // Stores the candidate unless it is already there; true when stored.
    bool add(const Combo& d);
    bool contains(const Combo& d) const;
    int size() const { return int(items_.size()); }
    const Combo& at(int i) const { return items_[size_t(i)]; }
    QStringList texts() const;
    void release();

    static quint64 key(const Combo& d);

private:
    std::vector<Combo> items_;
    QSet<quint64> keys_;
};

} // namespace hk::feasibility

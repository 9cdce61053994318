/*
 * Draws six numbers by position from a shrinking pool, aims the last one at a target sum and keeps
 * the results without repeats. CandidateMaker::make() places the fixed numbers, adds picks from
 * pickRanges() and lets accepts() judge the sum, starting again from a fresh pool until a set
 * passes, the attempt limit is passed or the check is interrupted. CheckContext supplies the dice
 * and the stop flags. The store's key depends on the order of the numbers, so make() sorts a set
 * before handing it over.
 */
#include "feasibility/candidates.h"

#include "core/rnd.h"

#include <algorithm>
#include <cmath>

namespace hk::feasibility {

// ---- dice ---------------------------------------------------------------------

CheckContext::CheckContext(App& app, CheckHooks hooks)
    : app_(app), hooks_(std::move(hooks)), loop_(appLoop(app, hooks_.loop))
{
}

void CheckContext::pump() { loop_.doEvents(); }

void CheckContext::rndWait()
{
    if (hooks_.rndWait)
        hooks_.rndWait();
    else
        prcRndWait(app_);
}

int CheckContext::drawRange(int a, int b)
{
    app_.svc.random->randomize();
    const float u = rndSingle(app_);
    // The range 33..42 has ten values: a draw of 1 to 10 is shifted by 32.
    return wholeFrom1To(b - a + 1, u, WholeArith::Double) + a - 1;
}

int CheckContext::roll(bool pumpFirst)
{
    if (pumpFirst)
        pump();
    // A cancel that came with the pump: no wait, and the roll counts for nothing
    // (every caller looks at the stop before it uses a roll).
    if (stopped())
        return 100;
    rndWait();
    return drawRange(1, 100);
}

// ---- texts ----------------------------------------------------------------------

QString candidateText(const Combo& d)
{
    QString s;
    // Six two-digit texts and five commas make 17 characters.
    s.reserve(17);
    for (int i = 0; i < 6; ++i) {
        if (i)
            s += QLatin1Char(',');
        s += engine::twoDigits(d[size_t(i)]);
    }
    return s;
}

Combo candidateFromText(const QString& text)
{
    Combo d{};
    // A short or unreadable text raises no error; the places that can't be read become 0.
    for (int i = 0; i < 6; ++i)
        d[size_t(i)] = text.mid(3 * i, 2).toInt();
    return d;
}

// ---- generation -------------------------------------------------------------------

int effectiveTarget(const AppState& st)
{
    // 21 is 1+2+3+4+5+6 and 243 is 38+39+40+41+42+43, the smallest and largest sums six different
    // numbers can reach.
    if (st.bytNoSosu == 0 && st.bytSosuKotei == 1 && st.intSosu >= 21 && st.intSosu <= 243)
        return st.intSosu;
    return 0;
}

// Gives 5 - fixedCount ranges, leaving the sixth number to the caller. The full upper end drops by
// one per pick because the pool shrinks: 43 free numbers at first, 42 after one is taken.
QList<PickRange> pickRanges(int fixedCount, int target)
{
    // The middle band draws from every free number; a low target takes its first
    // picks among the smallest free numbers, a high one among the largest. No
    // target at all draws as the middle band does.
    const bool low = target > 0 && target < 76;
    const bool high = target >= 188;
    switch (fixedCount) {
    case 0:
        if (low)
            return {{1, 9}, {1, 10}, {1, 11}, {1, 40}, {1, 39}};
        if (high)
            return {{34, 43}, {33, 42}, {32, 41}, {1, 40}, {1, 39}};
        return {{1, 43}, {1, 42}, {1, 41}, {1, 40}, {1, 39}};
    case 1:
        if (low)
            return {{1, 10}, {1, 11}, {1, 40}, {1, 39}};
        if (high)
            return {{33, 42}, {32, 41}, {1, 40}, {1, 39}};
        return {{1, 42}, {1, 41}, {1, 40}, {1, 39}};
    case 2:
        if (low)
            return {{1, 11}, {1, 40}, {1, 39}};
        if (high)
            return {{33, 41}, {1, 40}, {1, 39}};
        return {{1, 41}, {1, 40}, {1, 39}};
    case 3:
        return {{1, 40}, {1, 39}};
    default:
        return {{1, 39}};
    }
}

QList<int> fixedNumbers(const AppState& st)
{
    // The setting is an index, not a count: 0 means one number, 3 means four. Each choice has its
    // own slots in the array.
    const auto& k = st.bytKobetu;
    switch (st.bytKobetuCnt) {
    case 0: return {k[0]};
    case 1: return {k[1], k[2]};
    case 2: return {k[3], k[4], k[5]};
    case 3: return {k[6], k[7], k[8], k[9]};
    default: return {};  // no such choice on the screen: no fixed numbers
    }
}

bool sumAccepts(const engine::SumSettings& sums, int target, int sum, int sumRoll)
{
    if (sums.bytNoSosu == 1)
        return true;
    if (sums.bytSosuKakuritu == 1) {
        // With a percentage of 70, a roll of 71 or more passes untested, while 1 to 70 must fit
        // the sum mode or, failing that, hit the target below.
        if (sumRoll > sums.bytSosuPer)
            return true;
        if (engine::sumModePasses(sums, sum))
            return true;
    }
    return target > 0 && sum == target;
}

// The sum settings and the target are taken once here, whereas make() reads the fixed numbers from
// the state anew for each candidate.
CandidateMaker::CandidateMaker(CheckContext& ctx, const engine::SumSettings& sums, long attemptLimit)
    : ctx_(ctx), sums_(sums), limit_(attemptLimit), target_(effectiveTarget(ctx.st()))
{
}

bool CandidateMaker::accepts(const Combo& d)
{
    int sum = 0;
    for (int v : d)
        sum += v;
    int r = 0;
    if (sums_.bytNoSosu != 1 && sums_.bytSosuKakuritu == 1) {
        r = ctx_.roll();
        if (r <= sums_.bytSosuPer && sums_.bytSosuMode == 8 && !ctx_.stopped())
            ctx_.pump();
    }
    return sumAccepts(sums_, target_, sum, r);
}

MadeCandidate CandidateMaker::make()
{
    MadeCandidate out;
    const AppState& st = ctx_.st();

    // The fixed numbers are in or out for all attempts of this candidate.
    QList<int> fixed;
    if (st.bytKobetuOn == 1) {
        const int r = ctx_.roll();
        if (ctx_.stopped())
            return out;
        if (r <= st.bytKobetuPer)
            fixed = fixedNumbers(st);
    }
    const QList<PickRange> ranges = pickRanges(int(fixed.size()), target_);

    std::vector<int> pool;
    pool.reserve(43);
    Combo c{};
    for (;;) {
        if (!ctx_.step())
            return out;
        // Refilled in ascending order for each attempt, so low positions mean small numbers, as
        // the pick ranges assume.
        pool.clear();
        for (int n = 1; n <= 43; ++n)
            if (!fixed.contains(n))
                pool.push_back(n);

        size_t k = 0;
        int sum = 0;
        for (int f : fixed) {
            c[k++] = f;
            sum += f;
        }
        auto take = [&](int lo, int hi) {
            const int size = int(pool.size());
            int pos = ctx_.drawRange(lo, hi);
            pos = std::clamp(pos, 1, size);
            const int n = pool[size_t(pos - 1)];
            // Removing the number keeps later picks of this attempt from repeating it.
            pool.erase(pool.begin() + (pos - 1));
            return n;
        };
        for (const PickRange& r : ranges) {
            if (k >= 5)
                break;
            const int n = take(r.lo, r.hi);
            c[k++] = n;
            sum += n;
        }
        // With target 130 and 5, 12, 20, 27, 31 placed (sum 95), the rest is 35, which is free and
        // completes the sum. With no target the rest is negative, so the sixth number is drawn.
        const int rest = target_ - sum;
        bool restFree = rest >= 1 && rest <= 43;
        for (size_t i = 0; i < k && restFree; ++i)
            restFree = c[i] != rest;
        c[5] = restFree ? rest : take(1, 38);

        ++out.attempts;
        if (accepts(c))
            break;
        // A limit of 100 ends the loop after attempt 101. Here and on a skip, the last set is
        // still handed over although its sum was not accepted.
        if (out.attempts > limit_ || ctx_.interrupted())
            break;
    }
    // A stop during the sum roll returns 100, which can pass as accepted, so the set is dropped
    // here.
    if (ctx_.stopped())
        return out;
    std::sort(c.begin(), c.end());
    out.numbers = c;
    out.handedOver = true;
    return out;
}

// ---- the store -----------------------------------------------------------------------

CandidateStore::CandidateStore(int capacity)
{
    // The capacity just reserves memory; add() does not refuse candidates beyond it.
    if (capacity > 0) {
        items_.reserve(size_t(capacity));
        keys_.reserve(capacity);
    }
}

quint64 CandidateStore::key(const Combo& d)
{
    quint64 k = 0;
    // Two decimal digits per number: 3, 11, 17, 25, 38, 41 becomes 31117253841. The clamp stops a
    // value from spilling into its neighbour's digits.
    for (int v : d)
        k = k * 100 + quint64(std::clamp(v, 0, 99));
    return k;
}

bool CandidateStore::contains(const Combo& d) const { return keys_.contains(key(d)); }

bool CandidateStore::add(const Combo& d)
{
    const quint64 k = key(d);
    if (keys_.contains(k))
        return false;
    keys_.insert(k);
    items_.push_back(d);
    return true;
}

QStringList CandidateStore::texts() const
{
    QStringList out;
    out.reserve(qsizetype(items_.size()));
    for (const Combo& d : items_)
        out.append(candidateText(d));
    return out;
}

void CandidateStore::release()
{
    items_.clear();
    // Clearing alone can keep the memory allocated; this and squeeze() ask for it to be given
    // back.
    items_.shrink_to_fit();
    keys_.clear();
    keys_.squeeze();
}

} // namespace hk::feasibility

/*
 * Turns the sum screen's settings and its list of past sums into a target sum, and works out the
 * statistics and export text shown around it. Text from the data set first becomes string pools,
 * with never-seen sums appended on request; those are then parsed to numbers, and the draw samples
 * them under the chosen mode. Pool building and drawing share no state beyond their arguments and
 * take pumping, timing, stopping and chance from DrawHooks, so the order of hook calls is part of
 * the result. The digit count, weekday filter and CSV text stand apart from the draw and work on
 * rows alone.
 */
#include "wizard/sum/sumrules.h"

#include "platform/vbfunc.h"
#include "core/rnd.h"

#include <algorithm>
#include <cmath>

namespace hk::sum {

namespace {

const QString kCrLf = QStringLiteral("\r\n");


// A pool item's numeric value as a 16-bit whole number; 0 for anything else.
int16_t itemValue(const QString& item)
{
    const auto v = vbCInt(vbVal(item));
    return v ? *v : int16_t(0);
}

// A kigu of 0 asks for an odd sum, and any other value for an even one.
bool wantedParity(int s, int kigu)
{
    return kigu == 0 ? (s % 2 != 0) : (s % 2 == 0);
}

// A position 1..n of a pool (n >= 1), or 1 for an empty one.
int position(int n, float r)
{
    return wholeFrom1To(n, r, WholeArith::SingleAddOne);
}

int16_t pick(const std::vector<int16_t>& pool, int counted, const DrawHooks& h)
{
    // An empty pool gives position 1, which the bounds test below turns into 0. That is no valid
    // sum, but modes 3, 5 and 6 still take a digit 0 from it.
    const int i = position(counted, h.r());
    if (i < 1 || i > int(pool.size()))
        return 0;
    return pool[size_t(i - 1)];
}

// Int(r * (b - a + 1) + a).
int uniform(int a, int b, float r)
{
    // The + 1 makes b reachable: for 120..170, r = 0 gives 120 and r = 0.5 gives 0.5 * 51 + 120 =
    // 145.5, so 145.
    return int(std::floor(r * float(b - a + 1) + float(a)));
}

int digit10(float r) { return int(std::floor(r * 10.0f)); }

// The ones digit a sampled sum lends modes 5 and 6: its first digit when it has
// two, its last when it has three.
int lentOnes(int s) { return s < 100 ? s / 10 : s % 10; }

} // namespace

// ---- pools ------------------------------------------------------------------------

NeverSeenBands NeverSeenBands::fromState(const AppState& st)
{
    NeverSeenBands b;
    b.on = st.bytNewSosu == 1;
    b.lo1 = st.bytNewLo1;
    b.hi1 = st.bytNewHi1;
    b.rate1 = st.bytNewRate1;
    b.lo2 = st.bytNewLo2;
    b.hi2 = st.bytNewHi2;
    b.rate2 = st.bytNewRate2;
    b.rate3 = st.bytNewRate3;
    return b;
}

int NeverSeenBands::rateFor(int s) const
{
    // The outer band is tested first, so the second test sees only sums within lo1..hi1. With the
    // default bands, 30 gets rate 30, 60 gets 15, 130 gets 3, and 224 still gets 15 because a
    // bound belongs to the inner side.
    if (s < lo1 || s > hi1)
        return rate1;
    if (s < lo2 || s > hi2)
        return rate2;
    return rate3;
}

SumPools buildSumPools(const QString& strSelSosu, const NeverSeenBands& bands, const DrawHooks& h)
{
    SumPools p;
    h.doPump();
    if (!strSelSosu.contains(kCrLf))
        return p;
    p.ok = true;

    qsizetype from = 0;
    for (;;) {
        h.doPump();
        // Only text closed by CR LF counts as a line; a remainder after the last CR LF is ignored.
        const qsizetype at = strSelSosu.indexOf(kCrLf, from);
        if (at < 0)
            break;
        // Three characters are enough for the highest sum, 243; anything longer is cut before
        // trailing blanks are dropped.
        const QString line = vbRTrim(strSelSosu.mid(from, std::min<qsizetype>(at - from, 3)));
        p.lst1All.append(line);
        p.lstTempAll.append(line);
        // Parity comes from the last character alone. An empty line counts as 0 and so joins the
        // even list.
        const int last = line.isEmpty() ? 0 : int(vbVal(line.right(1)));
        (last % 2 != 0 ? p.lst2All : p.lst3All).append(line);
        from = at + 2;
        // The stop is asked only after a line has been stored, so the pools hold at least one item
        // whenever ok is true.
        if (strSelSosu.indexOf(kCrLf, from) < 0 || h.stop())
            break;
    }
    // The list box sorts as text, character by character; equal texts keep their order.
    std::stable_sort(p.lstTempAll.begin(), p.lstTempAll.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    // Taken before any never-seen sum is appended, so these sizes mark where the past items end in
    // each list.
    p.past1 = int(p.lst1All.size());
    p.past2 = int(p.lst2All.size());
    p.past3 = int(p.lst3All.size());
    if (!bands.on)
        return p;

    // Which sums the data set holds, one look-up per candidate.
    auto presence = [](const QStringList& items) {
        // Indexed by the sum itself, hence the extra slot for kMaxSum. Items outside 0..243 are
        // skipped, to keep the index in range.
        std::array<bool, kMaxSum + 1> seen{};
        for (const QString& it : items) {
            const int v = itemValue(it);
            if (v >= 0 && v <= kMaxSum)
                seen[size_t(v)] = true;
        }
        return seen;
    };
    // Walks first..last in the given step and skips sums already in this pool. The bounds must
    // stay within 0..kMaxSum, because s indexes the presence array directly.
    auto pickNew = [&](const QStringList& past, int first, int step, int last) {
        const auto seen = presence(past);
        QStringList picked;
        for (int s = first; s <= last; s += step) {
            h.doPump();
            if (seen[size_t(s)])
                continue;
            h.doTiming();
            const int rate = bands.rateFor(s);
            // A candidate is taken when a draw from 1..rate comes out as 1, so a rate of 3 takes
            // about one in three and a larger rate takes fewer.
            if (wholeFrom1To(rate, h.r(), WholeArith::SingleAddOne) == 1)
                picked.append(QString::number(s));
        }
        return picked;
    };
    // The three passes draw independently, so a never-seen sum may enter the full pool without
    // entering its parity pool, or the reverse. Their order fixes which fresh value each candidate
    // gets.
    const QStringList kg = pickNew(p.lst1All, kMinSum, 1, kMaxSum);
    const QStringList k = pickNew(p.lst2All, kMinSum, 2, kMaxSum);
    // kMinSum and kMaxSum are both odd, so the even candidates run from 22 to 242.
    const QStringList g = pickNew(p.lst3All, kMinSum + 1, 2, kMaxSum - 1);
    p.lst1All += kg;
    p.lst2All += k;
    p.lst3All += g;
    return p;
}

// ---- draw -------------------------------------------------------------------------

SumSettings SumSettings::fromState(const AppState& st)
{
    SumSettings s;
    s.hanniMin1 = st.intHanniMin1;
    s.hanniMax1 = st.intHanniMax1;
    s.kigu1 = st.bytKigu1;
    s.hanniMin2 = st.intHanniMin2;
    s.hanniMax2 = st.intHanniMax2;
    s.hyaku3 = st.bytHyaku3;
    s.ichi3 = st.bytIchi3;
    s.ichi4 = st.bytIchi4;
    s.hyaku5 = st.bytHyaku5;
    s.jyu5 = st.bytJyu5;
    s.hyaku6 = st.bytHyaku6;
    s.jyu6 = st.bytJyu6;
    s.kigu6 = st.bytKigu6;
    s.kigu0 = st.bytKigu0;
    s.hyaku7 = st.bytHyaku7;
    s.jyu7 = st.bytJyu7;
    s.ichi7 = st.bytIchi7;
    return s;
}

ParsedPools ParsedPools::parse(const QStringList& lst1All, const QStringList& lst2All, const QStringList& lst3All)
{
    ParsedPools p;
    // Each item gives one number, even an unreadable one, so positions and the pool size that the
    // draw scales by match the text list.
    auto conv = [](const QStringList& l, std::vector<int16_t>& out) {
        out.reserve(size_t(l.size()));
        for (const QString& s : l)
            out.push_back(itemValue(s));
    };
    conv(lst1All, p.all);
    conv(lst2All, p.odd);
    conv(lst3All, p.even);
    return p;
}

// Modes 1 to 6 sample the past sums until one fits or attempts passes lngTryMax, then fall back to
// a value made from fresh chance. With a limit of 100 the loop can reach attempt 101, and that
// count alone triggers the fallback, even if the last sample fitted.
DrawOutcome drawSum(int mode, const SumSettings& s, const ParsedPools& pools, int32_t lngTryMax,
                    int16_t before, const DrawHooks& h)
{
    DrawOutcome o;
    int sosu = before;
    const int nAll = int(pools.all.size());
    // Each sample costs one pump, one timing step and one fresh value, in that order.
    auto sample = [&] {
        h.doPump();
        h.doTiming();
        return int(pick(pools.all, nAll, h));
    };
    // The sum returned here is the last candidate and may break the mode's rule, so a caller has
    // to look at stopped before using it.
    auto leave = [&] {
        o.intSosu = int16_t(sosu);
        o.stopped = true;
        return o;
    };
    auto done = [&] {
        o.intSosu = int16_t(sosu);
        return o;
    };

    switch (mode) {
    case 0: {
        const std::vector<int16_t>& pool = s.kigu0 == 0 ? pools.odd : pools.even;
        // A filled parity pool needs one draw, with no pump or timing step. An empty one is
        // replaced by the whole range 21..243: r = 0.5 gives 132.5, so 132, which is redrawn if
        // odd is wanted.
        if (pool.empty()) {
            do {
                h.doPump();
                h.doTiming();
                sosu = int(std::floor(h.r() * 223.0f + 21.0f));
            } while (!wantedParity(sosu, s.kigu0) && !h.stop());
            // Tests the sum rather than the stop, so a value that fits is kept even if a stop
            // arrives at the same moment.
            if (!wantedParity(sosu, s.kigu0))
                return leave();
        } else {
            sosu = pick(pool, int(pool.size()), h);
        }
        return done();
    }
    case 1: {
        // Samples outside the range are redrawn uncounted; attempts counts only in-range sums that
        // were then tested for parity.
        do {
            do {
                sosu = sample();
            } while (!(sosu >= s.hanniMin1 && sosu <= s.hanniMax1) && !h.stop());
            if (h.stop())
                return leave();
            ++o.attempts;
        } while (!wantedParity(sosu, s.kigu1) && o.attempts <= lngTryMax);
        if (o.attempts > lngTryMax) {
            o.fallback = true;
            do {
                h.doPump();
                h.doTiming();
                sosu = uniform(s.hanniMin1, s.hanniMax1, h.r());
            } while (!wantedParity(sosu, s.kigu1) && !h.stop());
            if (!wantedParity(sosu, s.kigu1))
                return leave();
        }
        return done();
    }
    case 2: {
        do {
            sosu = sample();
            ++o.attempts;
        } while (!(sosu >= s.hanniMin2 && sosu <= s.hanniMax2) && o.attempts <= lngTryMax && !h.stop());
        if (h.stop())
            return leave();
        if (o.attempts > lngTryMax) {
            o.fallback = true;
            // One draw is enough, since the range itself is the target and this mode has no parity
            // to meet.
            sosu = uniform(s.hanniMin2, s.hanniMax2, h.r());
        }
        return done();
    }
    case 3: {
        // The hundreds and ones digits are fixed, and only the tens digit varies. With 1 and 6, a
        // sampled 152 lends its 2 and gives 126; with 2 and 6, a tens digit of 4 gives 246, which
        // isSum rejects.
        auto compose = [&](int t) { return 100 * s.hyaku3 + 10 * t + s.ichi3; };
        do {
            sosu = compose(sample() % 10);
            ++o.attempts;
        } while (!isSum(sosu) && o.attempts <= lngTryMax && !h.stop());
        if (h.stop())
            return leave();
        if (o.attempts > lngTryMax) {
            o.fallback = true;
            do {
                h.doPump();
                h.doTiming();
                sosu = compose(digit10(h.r()));
            } while (!isSum(sosu) && !h.stop());
            if (!isSum(sosu))
                return leave();
        }
        return done();
    }
    case 4: {
        do {
            // The sample is used whole and must already end in the wanted digit. The isSum test
            // matters when that digit is 0, because the 0 from an empty pool would otherwise
            // match.
            sosu = sample();
            ++o.attempts;
        } while (!(sosu % 10 == s.ichi4 && isSum(sosu)) && o.attempts <= lngTryMax && !h.stop());
        if (h.stop())
            return leave();
        if (o.attempts > lngTryMax) {
            o.fallback = true;
            // A candidate at the edges composes a sum no six numbers reach (20, or
            // 244..249); such a sum would make every later prediction run into its
            // attempt limit, so the candidate is drawn again.
            do {
                int c = 0;
                auto candidate = [&] {
                    h.doPump();
                    h.doTiming();
                    c = int(std::floor(h.r() * 223.0f + 21.0f));
                };
                // Favours middle sums without insisting on them: up to three candidates try for
                // 70..210, then up to five more for the wider 50..220. If none lands there, the
                // last one is used anyway.
                for (int i = 0; i < 3; ++i) {
                    candidate();
                    if (c >= 70 && c <= 210)
                        break;
                }
                if (c < 70 || c > 210) {
                    for (int i = 0; i < 5; ++i) {
                        candidate();
                        if (c >= 50 && c <= 220)
                            break;
                    }
                }
                // Keeps the candidate's hundreds and tens and swaps its ones digit: 187 with a
                // wanted 0 becomes 180.
                sosu = 10 * (c / 10) + s.ichi4;
            } while (!isSum(sosu) && !h.stop());
            if (!isSum(sosu))
                return leave();
        }
        return done();
    }
    case 5: {
        auto compose = [&](int one) { return 100 * s.hyaku5 + 10 * s.jyu5 + one; };
        do {
            // With the fixed digits 1 and 7, a sampled 87 lends 8 and gives 178, while 152 lends 2
            // and gives 172.
            sosu = compose(lentOnes(sample()));
            ++o.attempts;
        } while (!isSum(sosu) && o.attempts <= lngTryMax && !h.stop());
        if (h.stop())
            return leave();
        if (o.attempts > lngTryMax) {
            o.fallback = true;
            do {
                h.doPump();
                h.doTiming();
                sosu = compose(digit10(h.r()));
            } while (!isSum(sosu) && !h.stop());
            if (!isSum(sosu))
                return leave();
        }
        return done();
    }
    case 6: {
        auto compose = [&](int one) { return 100 * s.hyaku6 + 10 * s.jyu6 + one; };
        do {
            // As in mode 1, the inner loop redraws uncounted, here for composed values that are no
            // valid sum; attempts counts only the parity tests.
            do {
                sosu = compose(lentOnes(sample()));
            } while (!isSum(sosu) && !h.stop());
            if (h.stop())
                return leave();
            ++o.attempts;
        } while (!wantedParity(sosu, s.kigu6) && o.attempts <= lngTryMax);
        if (o.attempts > lngTryMax) {
            o.fallback = true;
            do {
                h.doPump();
                h.doTiming();
                sosu = compose(digit10(h.r()));
            } while (!(isSum(sosu) && wantedParity(sosu, s.kigu6)) && !h.stop());
            if (!(isSum(sosu) && wantedParity(sosu, s.kigu6)))
                return leave();
        }
        return done();
    }
    case 7:
        // All three digits are given, so no hook is called and no attempt is counted: 1, 3 and 0
        // make 130.
        sosu = 100 * s.hyaku7 + 10 * s.jyu7 + s.ichi7;
        return done();
    default:
        return done();
    }
}

// ---- digit statistics ---------------------------------------------------------------

DigitCounts countDigits(const QStringList& sums, const std::function<bool()>& stopped)
{
    DigitCounts c;
    static const QChar digitOf[10] = {u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'0'};
    for (const QString& item : sums) {
        const auto v = vbCLng(item);
        if (!v) {
            // The counts of the rows before the bad item stay in the result, so ok has to be
            // checked before they are used.
            c.ok = false;
            return c;
        }
        (*v % 2 != 0 ? c.odd : c.even) += 1;
        if (!item.isEmpty()) {
            for (int k = 0; k < 10; ++k)
                if (item.back() == digitOf[k])
                    ++c.ones[size_t(k)];
        }
        // The length decides where the tens digit stands: first in "87", second in "152". A
        // one-character item adds to the parity and ones counts but to no tens digit or hundreds
        // band.
        if (item.size() == 2) {
            for (int k = 0; k < 10; ++k)
                if (item.at(0) == digitOf[k])
                    ++c.tens[size_t(k)];
            ++c.below100;
        } else if (item.size() >= 2) {
            for (int k = 0; k < 10; ++k)
                if (item.at(1) == digitOf[k])
                    ++c.tens[size_t(k)];
            // The leading character picks the band, so a zero-padded "087" counts as below 100,
            // just as "87" does.
            switch (int(vbVal(item.left(1)))) {
            case 0: ++c.below100; break;
            case 1: ++c.hundreds; break;
            case 2: ++c.twoHundreds; break;
            default: break;
            }
        }
        ++c.rows;
        if (stopped && stopped())
            break;
    }
    return c;
}

// ---- table rows -------------------------------------------------------------------

std::vector<TableRow> keepWeekday(const std::vector<TableRow>& rows, const QString& weekday,
                                  const std::function<bool()>& stopped)
{
    // The widths a kept row is held in; 0 = held as a number.
    static const int widths[11] = {0, 8, 1, 17, 0, 6, 1, 2, 2, 4, 1};
    std::vector<TableRow> kept;
    for (const TableRow& r : rows) {
        // The match is exact, so a weekday stored with extra blanks is not kept.
        if (r[2] == weekday) {
            TableRow k;
            for (int c = 0; c < 11; ++c) {
                if (widths[c] == 0) {
                    // Rewriting through a number normalises the text, and a value that does not
                    // convert becomes "0".
                    const auto v = vbCInt(vbVal(r[size_t(c)]));
                    k[size_t(c)] = QString::number(v ? *v : 0);
                } else {
                    // Cutting comes before trimming, so blanks that end up at the cut edge are
                    // removed too.
                    k[size_t(c)] = vbRTrim(r[size_t(c)].left(widths[c]));
                }
            }
            kept.push_back(k);
        }
        if (stopped && stopped())
            break;
    }
    return kept;
}

// Sixteen names stand over eleven fields, because 出目1 to 出目6 all belong to the single 出目 field of
// a row.
const char* const kCsvHeader =
    "回数,日付,曜日,出目1,出目2,出目3,出目4,出目5,出目6,総数,奇数偶数割合,干支,六曜,月齢,平均上下,新規";

QString tableCsvText(const std::vector<TableRow>& rows)
{
    QString text = QString::fromUtf8(kCsvHeader) + kCrLf;
    // Two extra characters per field cover either a comma or a CR LF, so the reserved size is
    // enough for the whole text.
    qsizetype size = text.size();
    for (const TableRow& r : rows)
        for (const QString& f : r)
            size += f.size() + 2;
    text.reserve(size);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The break goes before each row except the first, which follows the header's own CR LF.
        // With no rows the text is just the header line.
        if (i > 0)
            text += kCrLf;
        for (int c = 0; c < 11; ++c) {
            if (c > 0)
                text += QLatin1Char(',');
            // Fields are written as they stand, without quotes, so a comma inside one begins a new
            // column.
            text += rows[i][size_t(c)];
        }
    }
    return text;
}

} // namespace hk::sum

#include "search/matching.h"

#include "core/screens.h"
#include "search/matchpolicy.h"
#include "search/searchtext.h"
#include "search/termvalue.h"

namespace hk {

const MatchPolicy& matchPolicy(SearchSource source)
{
    using C = PastCol;
    static const MatchPolicy sosu{
        {C::Kaisu, C::Hiduke, C::Youbi, C::Deme, C::Sosu, C::Kigu, C::Eto, C::Rokuyo, C::Getsurei, C::AveUd, C::Shinki},
        true, true};
    static const MatchPolicy kosu{
        {C::Kaisu, C::Hiduke, C::Youbi, C::Deme, C::Kigu, C::KnkkGk, C::Eto, C::Rokuyo, C::Getsurei, C::AveUd, C::Shinki},
        false, false};
    return source == SearchSource::Sosu ? sosu : kosu;
}

std::optional<PastCol> searchColumn(SearchSource source, int column)
{
    if (column < 1 || column > 11)
        return std::nullopt;
    return matchPolicy(source).columns[size_t(column - 1)];
}

namespace {

constexpr unsigned kT1 = 1, kT2 = 2, kT3 = 4, kT4 = 8;

// The terms a condition reads, bit t for 検索(t+1). A term it does not read never
// takes part, whatever its box still holds.
unsigned termsRead(int condition)
{
    switch (condition) {
    case 0: case 1: case 11: case 12:
        return kT1;
    case 2: case 3: case 4: case 13: case 14:
        return kT1 | kT2;
    case 5: case 6: case 7:
        return kT1 | kT2 | kT3;
    case 8: case 9: case 10: case 15: case 16: case 17: case 18:
        return kT1 | kT2 | kT3 | kT4;
    default:
        return 0;
    }
}

// The terms that a condition needs together in one cell when terms must share one:
// always for 8, and for 2, 5 and 17 where the source's policy says so.
unsigned sharedTerms(int condition)
{
    switch (condition) {
    case 2: return kT1 | kT2;
    case 5: case 17: return kT1 | kT2 | kT3;
    case 8: return kT1 | kT2 | kT3 | kT4;
    default: return 0;
    }
}

bool isEqualityCondition(int condition)
{
    return condition == 1 || condition == 4 || condition == 7 || condition == 10;
}

bool isRangeCondition(int condition)
{
    return condition >= 11 && condition <= 13;
}

// What the cells of one row showed of the terms.
struct RowMarks {
    unsigned occurs = 0;      // terms found in at least one cell
    bool equalsAny = false;   // some cell equals some term read
    bool sharedCell = false;  // some cell holds every term of sharedTerms()
};

// Conditions 0..10 and 14..18 on what a row showed. `oneCell`: the terms of
// conditions 2, 5 and 17 that must occur have to share one cell.
bool conditionHolds(int condition, bool oneCell, const RowMarks& m)
{
    const auto all = [&](unsigned set) { return (m.occurs & set) == set; };
    const auto none = [&](unsigned set) { return (m.occurs & set) == 0; };
    switch (condition) {
    case 0: return all(kT1);
    case 1: case 4: case 7: case 10: return m.equalsAny;
    case 2: return oneCell ? m.sharedCell : all(kT1 | kT2);
    case 3: case 6: case 9: return m.occurs != 0;
    case 5: return oneCell ? m.sharedCell : all(kT1 | kT2 | kT3);
    case 8: return m.sharedCell;
    case 14: return all(kT1) && none(kT2);
    case 15: return all(kT1) && none(kT2 | kT3 | kT4);
    case 16: return all(kT1 | kT2) && none(kT3 | kT4);
    case 17: return (oneCell ? m.sharedCell : all(kT1 | kT2 | kT3)) && none(kT4);
    case 18: return none(kT1 | kT2 | kT3 | kT4);
    default: return false;
    }
}

// The terms the condition reads, folded once for the whole run.
std::array<QString, 4> foldedTerms(const std::array<QString, 4>& terms, unsigned read,
                                   QString (*prepare)(const QString&))
{
    std::array<QString, 4> out;
    for (size_t t = 0; t < 4; ++t)
        if (read & (1u << t))
            out[t] = searchFold(prepare ? prepare(terms[t]) : terms[t]);
    return out;
}

// Marks one folded cell against the folded terms. `emptyCellHoldsEmptyTerm`: whether
// an empty term counts as found in an empty cell (one column: an empty term is in
// every row; all columns: an empty cell holds nothing).
void markCell(const QString& cell, const std::array<QString, 4>& terms, unsigned read, unsigned shared,
              bool equality, bool emptyCellHoldsEmptyTerm, RowMarks& m)
{
    unsigned here = 0;
    for (size_t t = 0; t < 4; ++t) {
        if (!(read & (1u << t)))
            continue;
        const QString& term = terms[t];
        const bool found = term.isEmpty() ? (emptyCellHoldsEmptyTerm || !cell.isEmpty())
                                          : (!cell.isEmpty() && cell.contains(term));
        if (found)
            here |= 1u << t;
        if (equality && cell == term)
            m.equalsAny = true;
    }
    m.occurs |= here;
    if (shared && (here & shared) == shared)
        m.sharedCell = true;
}

bool rangeHolds(int condition, QStringView value, QStringView low, QStringView high)
{
    switch (condition) {
    case 11: return compareByCode(value, low) >= 0;
    case 12: return compareByCode(value, low) <= 0;
    case 13: return compareByCode(value, high) <= 0 && compareByCode(value, low) >= 0;
    default: return false;
    }
}

void recordHit(const IPastDrawTable& table, int row, const HitSink& hit, MatchOutcome& out)
{
    ++out.hits;
    if (hit)
        hit(zeroPaddedForm(rightTrimmed(table.cell(PastCol::Kaisu, row)).toString(), 5));
}

} // namespace

MatchOutcome matchAllColumns(const IPastDrawTable& table, const SearchRequest& req, const LoopCtl& loop,
                             const HitSink& hit)
{
    MatchOutcome out;
    if (req.column != 0)
        return out;
    const MatchPolicy& policy = matchPolicy(req.source);
    const int condition = req.condition;
    const unsigned read = termsRead(condition);
    const bool range = isRangeCondition(condition);
    // A condition without a branch (the count screen's range conditions, an index
    // outside 0..18) still walks every row, finding nothing.
    const bool tests = range ? policy.rangeOverAllColumns : read != 0;
    const std::array<QString, 4> terms = foldedTerms(req.terms, range ? 0 : read, nullptr);
    const unsigned shared = sharedTerms(condition);
    const bool equality = isEqualityCondition(condition);

    const int rows = table.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (!loop.step()) {
            out.stopped = true;
            return out;
        }
        bool found = false;
        if (tests) {
            RowMarks marks;
            bool inRange = false;
            for (PastCol c : policy.columns) {
                const QString raw = table.cell(c, row);
                const QStringView cell = rightTrimmed(raw);
                if (range)
                    inRange = rangeHolds(condition, cell, req.terms[0], req.terms[1]) || inRange;
                else
                    markCell(searchFold(cell), terms, read, shared, equality, false, marks);
            }
            found = range ? inRange : conditionHolds(condition, policy.mustOccurInOneCell, marks);
        }
        if (found)
            recordHit(table, row, hit, out);
    }
    return out;
}

namespace {

// How one column is searched.
enum class ColumnKind {
    Number,        // terms in number form; ranges on zero-padded forms
    Text,          // terms as typed; ranges on the texts as typed
    TextNoRange,   // terms as typed; no range conditions
    NewSum,        // condition 1 only, term as typed
};

struct ColumnRule {
    ColumnKind kind;
    int width = 0; // digits of the padded form for ranges on a number column
};

ColumnRule columnRule(PastCol c)
{
    switch (c) {
    case PastCol::Kaisu: return {ColumnKind::Number, 5};
    case PastCol::Sosu: return {ColumnKind::Number, 3};
    case PastCol::KnkkGk:
    case PastCol::Getsurei: return {ColumnKind::Number, 2};
    case PastCol::Youbi:
    case PastCol::Eto:
    case PastCol::Rokuyo: return {ColumnKind::TextNoRange};
    case PastCol::Shinki: return {ColumnKind::NewSum};
    default: return {ColumnKind::Text};
    }
}

bool offers(const ColumnRule& rule, int condition)
{
    if (condition < 0 || condition > 18)
        return false;
    switch (rule.kind) {
    case ColumnKind::NewSum: return condition == 1;
    case ColumnKind::TextNoRange: return !isRangeCondition(condition);
    default: return true;
    }
}

} // namespace

MatchOutcome matchOneColumn(const IPastDrawTable& table, const SearchRequest& req, const LoopCtl& loop,
                             const HitSink& hit)
{
    MatchOutcome out;
    const std::optional<PastCol> column = searchColumn(req.source, req.column);
    if (!column)
        return out;
    const ColumnRule rule = columnRule(*column);
    const int condition = req.condition;
    if (!offers(rule, condition))
        return out;

    // Everything about the terms is settled before the walk: per row there is one
    // cell to read and fold and one test.
    const bool range = isRangeCondition(condition);
    const unsigned read = termsRead(condition);
    const bool number = rule.kind == ColumnKind::Number;
    QString low, high;
    if (range) {
        low = number ? zeroPaddedForm(req.terms[0], rule.width) : req.terms[0];
        high = number ? zeroPaddedForm(req.terms[1], rule.width) : req.terms[1];
    }
    const std::array<QString, 4> terms =
        foldedTerms(req.terms, range ? 0 : read, number ? &termNumberForm : nullptr);
    const unsigned shared = sharedTerms(condition);
    const bool equality = isEqualityCondition(condition);

    const int rows = table.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (!loop.step()) {
            out.stopped = true;
            return out;
        }
        const QString raw = table.cell(*column, row);
        const QStringView cell = rightTrimmed(raw);
        bool found;
        if (range) {
            const QString value = number ? zeroPaddedForm(cell.toString(), rule.width) : cell.toString();
            found = rangeHolds(condition, value, low, high);
        } else {
            RowMarks marks;
            markCell(searchFold(cell), terms, read, shared, equality, true, marks);
            found = conditionHolds(condition, true, marks);
        }
        if (found)
            recordHit(table, row, hit, out);
    }
    return out;
}

} // namespace hk

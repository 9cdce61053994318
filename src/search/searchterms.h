#pragma once
// The search screen's term handling, free of windows: the cleaning of a term before
// a search, and the checks a search runs on its terms before it matches anything
// (reading terms as numbers with termValue, as the matchers do). The checks answer with the
// first message or question the user must see, so the window only shows it.

#include "platform/services.h"
#include "search/termvalue.h" // termValue: the one way a term is read as a number

#include <QString>
#include <array>
#include <cstdint>

namespace hk {

// The text without leading and trailing half-width blanks (what the window writes
// back into its term boxes).

// A term as the search takes it: without leading and trailing half-width blanks,
// then without any line break and without any blank of either width.
QString normalizeTerm(const QString& text);

// How many of the four terms a condition 0..18 works with (1 to 4).
int termsUsedBy(int condition);

// What the search checks its terms against.
struct TermCheckInput {
    bool sum = false;        // the sum screen's table is searched (else the count screen's)
    int column = 0;          // the search screen's column number 0..11 for that screen
    int condition = 0;       // 0..18
    std::array<QString, 4> terms;            // 検索１..検索４, already normalised
    std::array<bool, 4> marked{true, true, true, true}; // term k's box is marked as used by the condition
    bool ask = true;         // false while the application ends: no question is asked
    // The draw numbers of the first (newest) and last row of the table searched, as
    // termValue reads them (0 for a table without rows).
    int64_t firstDraw = 0;
    int64_t lastDraw = 0;
};

// The step of the checks a verdict comes from, in the order they run.
enum class TermStep { None, Characters, Missing, Unused, Range, Format, Order, Repeated };

struct TermCheck {
    enum Kind { Pass, Fail, Ask };
    Kind kind = Pass;
    TermStep step = TermStep::None;
    QString text;                         // the message or the question
    MsgIcon icon = MsgIcon::Information;
    std::array<bool, 4> clear{};          // Ask: the terms a Yes empties
    bool passed() const { return kind == Pass; }
};

// The first failure or question of a search's term checks, or Pass. After a Yes to
// the question, empty the terms it names and check again.
TermCheck checkSearchTerms(const TermCheckInput& in);

} // namespace hk

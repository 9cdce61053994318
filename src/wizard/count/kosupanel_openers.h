#pragma once
// What the count screen's details openers (double-click) and search-menu openers
// (right-button release) do, one table row per control: which list a header label
// looks in, how the value is taken and compared, which condition code and value
// kind go to the details screen and which id the search menu acts on.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace hk {

// How a column's value is taken and compared.
enum class ValueRule {
    Kaisu,    // draw number: the last two (exact answer) or the last character
    Hiduke,   // date: the day of the month (two characters) or its last character
    Getsurei, // moon age: blanks removed; two or one characters
    Trimmed,  // interval sum: blanks removed on both sides, whole text
    Exact,    // the text after the leading blank, whole text
};

enum class HeaderRow { Next, Latest, Previous };

struct HeaderOpener {
    QString label;   // "Label38"
    QString list;    // the column's list, "List4"
    HeaderRow row;
    ValueRule rule;
    uint8_t code;    // bytJknColumn
    uint8_t kind;    // bytJknMatch
    uint8_t menuId;  // bytMenuSource
};

struct ListOpener {
    QString list;
    ValueRule rule;
    uint8_t code, kind, menuId;
    int closeBelow;     // the details grid with fewer rows than this is closed again
    bool upOnFirstRow;  // the menu offers "上を検索(&U)" on the first row too
};

// The 23 header value labels that open the details screen and the search menu.
const std::vector<HeaderOpener>& headerOpeners();
// The nine lists with a details opener and a search menu.
const std::vector<ListOpener>& listOpeners();
const HeaderOpener* findHeaderOpener(const QString& label);
const ListOpener* findListOpener(const QString& list);

// The question a column asks before it opens the details screen ("" for none).
QString openerQuestion(ValueRule rule);

// Double-click on a header label: the value stored for the details screen, from the
// label's caption and the answer (exact = Yes), and whether a list row holds it.
QString labelDetailsValue(ValueRule rule, const QString& caption, bool exact);
bool labelValueInRow(ValueRule rule, const QString& value, const QString& row, bool exact);
// Double-click on a list row: the value stored, from the row's text.
QString listDetailsValue(ValueRule rule, const QString& row, bool exact);

// Right-button release on a header label: whether a row holds the label's value
// (the draw number and the date compare their last characters only).
bool menuValueInRow(ValueRule rule, const QString& caption, const QString& row);

// A statistics label pair i of statistic `mode` (0 numbers, 1 interval sums, 2
// odd/even splits): what it hands to the details screen, or nullopt for an index
// that stands for no value of the statistic.
struct StatOpener {
    QString value;
    uint8_t code, kind, menuId;
};
std::optional<StatOpener> statOpener(uint8_t mode, int index);

// A count label's caption as a count; a blank or a text that is no whole number
// counts as 0.
int statCount(const QString& caption);

} // namespace hk

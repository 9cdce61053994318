#pragma once
// The sum distribution screen's red-marking rules and the input rules of its text
// boxes, as plain functions on texts: what a sum cell and its count cell must hold
// for a rule to mark them, the checks of the rules' list parameters, and the filters
// the boxes run on every change. No window is involved, so each rule is tested with
// a table of cases.

#include <QList>
#include <QString>

namespace hk::sdata {

// The rules in the order of the rule options (their index is the stored rule).
enum Rule : int {
    KaisuIjou = 0,     // count at least X
    KaisuIka = 1,      // count at most X
    Shimo1 = 2,        // last digit is X
    Wa = 3,            // digit sum is X
    Ketasu = 4,        // number of digits is X
    Jyu = 5,           // tens digit is X
    WaGusu = 6,        // digit sum even
    WaKisu = 7,        // digit sum odd
    Shimo1Gusu = 8,    // last digit even
    Shimo1Kisu = 9,    // last digit odd
    Hanni = 10,        // low end <= sum <= high end
    SosuIgai = 11,     // none of the listed sums
    Shimo1Igai = 12,   // last digit none of the listed digits
    Fukumu = 13,       // the sum's text contains the given digits
    RuleCount = 14
};

// What the rules compare with. The lists are those the checks below returned.
struct RuleParams {
    int kaisuIjou = 2;
    int kaisuIka = 1;
    int shimo1 = 0;
    int wa = 8;
    int ketasu = 3;
    int jyu = 5;
    int hanniMin = 21;
    int hanniMax = 243;
    QList<int> sosuIgai;
    QList<int> shimo1Igai;
    QString fukumu;
};

// Digits of a sum's text (21..243, two or three characters).
int lastDigit(const QString& sum);
// Two characters: first + last; any other length: first + second + last.
int digitSum(const QString& sum);
// Two characters: the first; three: the middle one; otherwise -1 (never matches).
int tensDigit(const QString& sum);

// Whether the row with this sum text and count text is marked by `rule`.
bool ruleMatches(int rule, const QString& sum, const QString& count, const RuleParams& p);

// The outcome of a parameter check: an empty message means it passed, and then
// `values` holds the list items as numbers (rules 11 and 12).
struct ParamCheck {
    QString message;
    QList<int> values;
    bool ok() const { return message.isEmpty(); }
};

ParamCheck checkHanni(int low, int high);          // rule 10
ParamCheck checkSosuIgai(const QString& text);     // rule 11
ParamCheck checkShimo1Igai(const QString& text);   // rule 12
ParamCheck checkFukumu(const QString& text);       // rule 13

// Removes every CR LF pair, then every lone LF, then every lone CR.
QString stripLineBreaks(const QString& text);

// What a box's change filter decides: the text the box must hold afterwards (empty
// when refused), the message to show first (none when accepted), and whether the
// change selects the box's rule.
struct FilterResult {
    QString text;
    QString message;
    bool selectsRule = true;
    bool refused() const { return !message.isEmpty(); }
};

// The list boxes of rules 11 (sums) and 12 (last digits): digits and commas only.
FilterResult filterListText(const QString& text);
// The box of rule 13: one to three digits, no three-digit text starting with 0.
FilterResult filterFukumu(const QString& text);
// The bulk count box: digits only, at most 80 and three characters.
FilterResult filterIkkatsu(const QString& text);

} // namespace hk::sdata

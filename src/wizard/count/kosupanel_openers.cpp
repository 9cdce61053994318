/*
 * Holds the tables and rules that tell the count screen what a header label, list row or
 * statistics label opens, and turns captions and rows into the values handed over. The screen
 * finds an entry by control name, then passes the entry's rule to the helpers that cut and compare
 * the text. Nothing here touches a control or the shared state, so the exact-match answer comes in
 * as an argument.
 */
#include "wizard/count/kosupanel_openers.h"

#include "history/statpanel.h"
#include "platform/vbfunc.h"

namespace hk {

namespace {


} // namespace

// The table is built on the first call and then kept, so pointers into it stay valid.
const std::vector<HeaderOpener>& headerOpeners()
{
    using R = ValueRule;
    using H = HeaderRow;
    auto s = [](const char* t) { return QString::fromLatin1(t); };
    // Labels over the same list share one code and kind, equal to those in listOpeners, so a label
    // and a row lead to the same details. The last number, the menu id, differs for each entry.
    static const std::vector<HeaderOpener> t{
        {s("Label38"), s("List4"), H::Next, R::Kaisu, 10, 6, 124},
        {s("Label65"), s("List5"), H::Next, R::Hiduke, 16, 5, 125},
        {s("Label67"), s("List7"), H::Next, R::Exact, 6, 0, 112},
        {s("Label68"), s("List10"), H::Next, R::Exact, 12, 0, 113},
        {s("Label69"), s("List11"), H::Next, R::Getsurei, 14, 4, 114},
        {s("Label43"), s("List4"), H::Latest, R::Kaisu, 10, 6, 128},
        {s("Label51"), s("List4"), H::Previous, R::Kaisu, 10, 6, 129},
        {s("Label44"), s("List5"), H::Latest, R::Hiduke, 16, 5, 130},
        {s("Label52"), s("List5"), H::Previous, R::Hiduke, 16, 5, 131},
        {s("Label47"), s("List2"), H::Latest, R::Exact, 8, 0, 132},
        {s("Label55"), s("List2"), H::Previous, R::Exact, 8, 0, 133},
        {s("Label48"), s("List3"), H::Latest, R::Trimmed, 7, 2, 134},
        {s("Label56"), s("List3"), H::Previous, R::Trimmed, 7, 2, 135},
        {s("Label49"), s("List7"), H::Latest, R::Exact, 6, 0, 136},
        {s("Label57"), s("List7"), H::Previous, R::Exact, 6, 0, 137},
        {s("Label60"), s("List10"), H::Latest, R::Exact, 12, 0, 138},
        {s("Label61"), s("List10"), H::Previous, R::Exact, 12, 0, 139},
        {s("Label63"), s("List11"), H::Latest, R::Getsurei, 14, 4, 140},
        {s("Label64"), s("List11"), H::Previous, R::Getsurei, 14, 4, 141},
        {s("Label4"), s("List9"), H::Latest, R::Exact, 18, 0, 142},
        {s("Label5"), s("List9"), H::Previous, R::Exact, 18, 0, 143},
        {s("Label8"), s("List12"), H::Latest, R::Exact, 20, 0, 144},
        {s("Label9"), s("List12"), H::Previous, R::Exact, 20, 0, 145},
    };
    return t;
}

const std::vector<ListOpener>& listOpeners()
{
    using R = ValueRule;
    auto s = [](const char* t) { return QString::fromLatin1(t); };
    // The flag at the end is true for just those lists that have a next-draw label in the table
    // above, so Up is still offered on their first row.
    static const std::vector<ListOpener> t{
        {s("List4"), R::Kaisu, 10, 6, 104, 4, true},
        {s("List5"), R::Hiduke, 16, 5, 105, 4, true},
        {s("List2"), R::Exact, 8, 0, 102, 4, false},
        {s("List3"), R::Trimmed, 7, 2, 103, 4, false},
        {s("List7"), R::Exact, 6, 0, 107, 4, true},
        {s("List10"), R::Exact, 12, 0, 110, 4, true},
        {s("List11"), R::Getsurei, 14, 4, 111, 4, true},
        {s("List9"), R::Exact, 18, 0, 126, 4, false},
        {s("List12"), R::Exact, 20, 0, 127, 3, false},
    };
    return t;
}

// Gives null for a label without an entry, such as those over List1 and List6; callers must test
// for it.
const HeaderOpener* findHeaderOpener(const QString& label)
{
    for (const HeaderOpener& o : headerOpeners())
        if (o.label == label)
            return &o;
    return nullptr;
}

const ListOpener* findListOpener(const QString& list)
{
    for (const ListOpener& o : listOpeners())
        if (o.list == list)
            return &o;
    return nullptr;
}

// An empty text means the rule has nothing to ask, and askExact then goes on without a box.
QString openerQuestion(ValueRule rule)
{
    switch (rule) {
    case ValueRule::Kaisu: return QStringLiteral("回数の下2桁を完全一致で絞り込みますか？");
    case ValueRule::Hiduke: return QStringLiteral("日付の日にちの完全一致で絞り込みますか？");
    case ValueRule::Getsurei: return QStringLiteral("月齢の完全一致で絞り込みますか？");
    default: return QString();
    }
}

QString labelDetailsValue(ValueRule rule, const QString& caption, bool exact)
{
    // For " 2038" the draw number gives "38" when exact and "8" when not.
    switch (rule) {
    // A header caption is its value after a blank; a blank after it is no part of
    // the value either.
    case ValueRule::Kaisu: return vbTrim(caption).right(exact ? 2 : 1);
    // Both digits are kept whatever the answer; labelValueInRow cuts them to one for a loose
    // match, so "29" then finds any row ending in 9.
    case ValueRule::Hiduke: return vbTrim(caption).right(2);
    case ValueRule::Getsurei: return exact ? vbTrim(caption) : vbTrim(caption).right(1);
    case ValueRule::Trimmed:
    case ValueRule::Exact: return vbTrim(caption);
    }
    return QString();
}

bool labelValueInRow(ValueRule rule, const QString& value, const QString& row, bool exact)
{
    switch (rule) {
    case ValueRule::Kaisu:
    case ValueRule::Hiduke: {
        const int n = exact ? 2 : 1;
        // The row is compared as it stands, so it has to end in the digits themselves, without a
        // blank after them.
        return row.right(n) == value.right(n);
    }
    case ValueRule::Getsurei: {
        const int n = exact ? 2 : 1;
        return vbTrim(row).right(n) == value.right(n);
    }
    case ValueRule::Trimmed: return vbTrim(row) == value;
    case ValueRule::Exact: return row == value;
    }
    return false;
}

QString listDetailsValue(ValueRule rule, const QString& row, bool exact)
{
    switch (rule) {
    case ValueRule::Kaisu:
    // The cut is made here, unlike for a header's date: a row ending in 29 gives "9" when the
    // match is loose.
    case ValueRule::Hiduke: return row.right(exact ? 2 : 1);
    case ValueRule::Trimmed: return vbTrim(row);
    case ValueRule::Getsurei:
    case ValueRule::Exact: return row;
    }
    return row;
}

bool menuValueInRow(ValueRule rule, const QString& caption, const QString& row)
{
    const QString value = vbTrim(caption);
    // The menu asks no question, so one last digit is enough: " 2038" matches any row ending in 8.
    // A blank caption must be refused, or it would match an empty row.
    if (rule == ValueRule::Kaisu || rule == ValueRule::Hiduke)
        return !value.isEmpty() && row.right(1) == value.right(1);
    return row == value;
}

std::optional<StatOpener> statOpener(uint8_t mode, int index)
{
    // Guards the callers' use of the same index on lblB, so it must stay ahead of everything else.
    if (index < 0 || index >= statPairsInUse(mode))
        return std::nullopt;
    // Index 0 stands for number 1 in mode 0 and for interval sum 5 in mode 1; in mode 2 it picks
    // the ratio class by position.
    switch (mode) {
    case 0: return StatOpener{QString::number(index + 1), 3, 3, 146};
    case 1: return StatOpener{QString::number(index + 5), 7, 2, 147};
    case 2: return StatOpener{kiguClasses().value(index), 8, 0, 148};
    default: return std::nullopt;
    }
}

int statCount(const QString& caption)
{
    bool ok = false;
    const int v = caption.trimmed().toInt(&ok);
    // Blank or non-numeric text counts as 0, which the callers report as no data.
    return ok ? v : 0;
}

} // namespace hk

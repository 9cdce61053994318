/*
 * Checks how controls on the count screen are turned into a value for the details screen and an id
 * for the search menu. Header labels and list columns are looked up by control name in two fixed
 * tables, the value rules are run over sample texts, and statOpener turns a statistics mode and a
 * label index into a value. The tests need no window and share no state, so their order does not
 * matter.
 */
#include "wizard/count/kosupanel_openers.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace hk;

TEST(Openers, EveryControlOnceWithItsOwnMenuId)
{
    EXPECT_EQ(headerOpeners().size(), 23u);
    EXPECT_EQ(listOpeners().size(), 9u);
    QSet<int> ids;
    QSet<QString> names;
    for (const auto& o : headerOpeners()) {
        ids.insert(o.menuId);
        names.insert(o.label);
    }
    for (const auto& o : listOpeners()) {
        ids.insert(o.menuId);
        names.insert(o.list);
    }
    // Ids and names are pooled from both tables, 23 + 9 = 32, so an id or name used twice, even
    // across the tables, makes a set too small.
    EXPECT_EQ(ids.size(), 32);
    EXPECT_EQ(names.size(), 32);
    // The latest and previous rows use 128..145 in the order of their pairs.
    int expected = 128;
    // Table order matters here: an entry moved or inserted outside the Next row breaks the run of
    // ids. Next entries are skipped without advancing the expected id.
    for (const auto& o : headerOpeners()) {
        if (o.row != HeaderRow::Next) {
            EXPECT_EQ(o.menuId, expected++) << o.label.toStdString();
        }
    }
    EXPECT_EQ(findListOpener(QStringLiteral("List12"))->closeBelow, 3);
    // An unknown name gives a null pointer, so the result must be tested before use.
    EXPECT_EQ(findListOpener(QStringLiteral("List1")), nullptr);
    EXPECT_EQ(findHeaderOpener(QStringLiteral("Label45")), nullptr);
}

TEST(Openers, DetailsValuesFromLabelsAndRows)
{
    struct Case {
        ValueRule rule;
        const char* text;
        bool exact;
        const char* label;
        const char* list;
    };
    // The same text can give different values from a label and from a row. An inexact " 25/09/25"
    // keeps the day 25 from a label but only 5 from a row, and an inexact " 17" becomes 7 from a
    // label while the row's text stays whole.
    const std::vector<Case> cases{
        {ValueRule::Kaisu, " 1234", true, "34", "34"},
        {ValueRule::Kaisu, " 1234", false, "4", "4"},
        {ValueRule::Hiduke, " 25/09/25", true, "25", "25"},
        {ValueRule::Hiduke, " 25/09/25", false, "25", "5"},
        {ValueRule::Getsurei, " 7 ", true, "7", " 7 "},
        {ValueRule::Getsurei, " 17", false, "7", " 17"},
        {ValueRule::Trimmed, " 36 ", false, "36", "36"},
        {ValueRule::Exact, " 奇数3偶数3", false, "奇数3偶数3", " 奇数3偶数3"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(labelDetailsValue(c.rule, text, c.exact), QString::fromUtf8(c.label)) << c.text << c.exact;
        EXPECT_EQ(listDetailsValue(c.rule, text, c.exact), QString::fromUtf8(c.list)) << c.text << c.exact;
    }
}

TEST(Openers, LabelValueFoundInRows)
{
    EXPECT_TRUE(labelValueInRow(ValueRule::Kaisu, QStringLiteral("34"), QStringLiteral("1934"), true));
    EXPECT_FALSE(labelValueInRow(ValueRule::Kaisu, QStringLiteral("34"), QStringLiteral("1944"), true));
    EXPECT_TRUE(labelValueInRow(ValueRule::Kaisu, QStringLiteral("4"), QStringLiteral("1944"), false));
    // Inexact matching compares last digits, so day 25 finds day 05; the exact form below compares
    // both digits and fails.
    EXPECT_TRUE(labelValueInRow(ValueRule::Hiduke, QStringLiteral("25"), QStringLiteral("24/01/05"), false));
    EXPECT_FALSE(labelValueInRow(ValueRule::Hiduke, QStringLiteral("25"), QStringLiteral("24/01/05"), true));
    EXPECT_TRUE(labelValueInRow(ValueRule::Getsurei, QStringLiteral("7"), QStringLiteral("7 "), true));
    EXPECT_TRUE(labelValueInRow(ValueRule::Getsurei, QStringLiteral("7"), QStringLiteral("17"), false));
    EXPECT_FALSE(labelValueInRow(ValueRule::Getsurei, QStringLiteral("7"), QStringLiteral("17"), true));
    EXPECT_TRUE(labelValueInRow(ValueRule::Trimmed, QStringLiteral("36"), QStringLiteral(" 36"), false));
    EXPECT_FALSE(labelValueInRow(ValueRule::Exact, QStringLiteral("N"), QStringLiteral("常"), false));

    // There is no exact flag here: 2038 and 1928 match on their final 8.
    EXPECT_TRUE(menuValueInRow(ValueRule::Kaisu, QStringLiteral(" 2038"), QStringLiteral("1928")));
    EXPECT_TRUE(menuValueInRow(ValueRule::Hiduke, QStringLiteral(" 25/09/29"), QStringLiteral("24/01/09")));
    EXPECT_FALSE(menuValueInRow(ValueRule::Exact, QStringLiteral(" 午"), QStringLiteral("子")));
    EXPECT_TRUE(menuValueInRow(ValueRule::Exact, QStringLiteral(" 午 "), QStringLiteral("午")));
}

TEST(Openers, StatisticsLabelsOnlyForTheirValues)
{
    struct Case {
        uint8_t mode;
        int index;
        bool serves;
        const char* value;
        int code, kind, id;
    };
    // Mode 0 gives index + 1 for 43 labels, mode 1 gives index + 5 for 38, and mode 2 gives 6 -
    // index odd and index even numbers for 7. Other indexes and mode 3 give no opener.
    const std::vector<Case> cases{
        {0, 0, true, "1", 3, 3, 146},   {0, 4, true, "5", 3, 3, 146},   {0, 42, true, "43", 3, 3, 146},
        {1, 0, true, "5", 7, 2, 147},   {1, 37, true, "42", 7, 2, 147}, {1, 38, false, "", 0, 0, 0},
        {1, 42, false, "", 0, 0, 0},    {2, 0, true, "奇数6偶数0", 8, 0, 148},
        {2, 6, true, "奇数0偶数6", 8, 0, 148}, {2, 7, false, "", 0, 0, 0}, {2, 30, false, "", 0, 0, 0},
        {2, 36, false, "", 0, 0, 0},    {0, -1, false, "", 0, 0, 0},    {3, 0, false, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto o = statOpener(c.mode, c.index);
        ASSERT_EQ(bool(o), c.serves) << int(c.mode) << " " << c.index;
        // Refused cases end here, because an empty optional must not be dereferenced.
        if (!o)
            continue;
        EXPECT_EQ(o->value, QString::fromUtf8(c.value));
        EXPECT_EQ(o->code, c.code);
        EXPECT_EQ(o->kind, c.kind);
        EXPECT_EQ(o->menuId, c.id);
    }
    EXPECT_EQ(statCount(QStringLiteral("312")), 312);
    // Empty or non-numeric captions read as 0, the same as a real count of 0.
    EXPECT_EQ(statCount(QString()), 0);
    EXPECT_EQ(statCount(QStringLiteral("abc")), 0);
}

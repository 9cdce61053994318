// Reading another screen's list or label by name: its own control first, else the
// past-draw table the screen offers.
#include "core/screens.h"

#include "platform/controls.h"
#include "support/standins.h"

#include <gtest/gtest.h>

using namespace hk;
using hk::test::StandInTable;

namespace {

PastDrawListNames names()
{
    PastDrawListNames n;
    n.kaisu = QStringLiteral("List7");
    return n;
}

} // namespace

TEST(ScreenControls, OwnControlFirstThenTheTableThenNothing)
{
    // A screen with its own List7 and Label1 and a table that also answers for
    // them: the controls win; names only the table knows come from the table.
    StandInTable both(QStringLiteral("frmSosu"), names());
    auto* list = new ListBox(&both);
    list->setObjectName(QStringLiteral("List7"));
    list->addItem(QStringLiteral("own"));
    auto* label = new Label(&both);
    label->setObjectName(QStringLiteral("Label1"));
    label->setCaption(QStringLiteral("own caption"));
    both.setColumn(PastCol::Kaisu, {QStringLiteral("t1"), QStringLiteral("t2")});
    both.setCaption(QStringLiteral("Label1"), QStringLiteral("table caption"));
    both.setCaption(QStringLiteral("Label9"), QStringLiteral("only in the table"));

    StandInTable tableOnly(QStringLiteral("frmKosu"), names());
    tableOnly.setColumn(PastCol::Kaisu, {QStringLiteral("t1"), QStringLiteral("t2")});
    tableOnly.setCaption(QStringLiteral("Label1"), QStringLiteral("table caption"));

    Form plain(QStringLiteral("frmPlain"));

    struct Case {
        const char* what;
        Form* screen;
        QStringList items;
        QString label1, label9;
    };
    const Case cases[] = {
        {"own controls", &both, {QStringLiteral("own")}, QStringLiteral("own caption"), QStringLiteral("only in the table")},
        {"table only", &tableOnly, {QStringLiteral("t1"), QStringLiteral("t2")}, QStringLiteral("table caption"), QString()},
        {"neither", &plain, {}, QString(), QString()},
        {"no screen", nullptr, {}, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(screenListItems(c.screen, QStringLiteral("List7")), c.items);
        EXPECT_EQ(screenListCount(c.screen, QStringLiteral("List7")), c.items.size());
        EXPECT_EQ(screenCaption(c.screen, QStringLiteral("Label1")), c.label1);
        EXPECT_EQ(screenCaption(c.screen, QStringLiteral("Label9")), c.label9);
    }
}

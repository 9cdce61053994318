// The count screen's openers of the details screen and of the search menu, in the
// window on the real history, with stand-ins for both screens.
#include "panelwindow.h"

using namespace hk;
using namespace hk::test;

TEST_F(PanelWindowTest, StatisticsLabelsOpenTheDetailsScreen)
{
    open();
    StandInDetails& d = details();
    k->statLabel_DblClick(4); // number 05
    EXPECT_EQ(d.opened, 1);
    EXPECT_EQ(app.st.strJknValue, QStringLiteral("5"));
    EXPECT_EQ(app.st.bytJknColumn, 3);
    EXPECT_EQ(app.st.bytJknMatch, 3);
    EXPECT_TRUE(d.isLoaded());
    d.unload();

    k->Option5[2]->setValue(true);
    k->statLabel_DblClick(6);
    EXPECT_EQ(app.st.strJknValue, QStringLiteral("奇数0偶数6"));
    EXPECT_EQ(app.st.bytJknColumn, 8);
    d.unload();
    // The blank labels behind the class rows stand for no split: nothing happens.
    app.st.strJknValue.clear();
    for (int i : {7, 30, 33, 36, 42})
        k->statLabel_DblClick(i);
    EXPECT_TRUE(fakes.msg.texts().isEmpty());
    EXPECT_EQ(d.opened, 2);
    EXPECT_TRUE(app.st.strJknValue.isEmpty());

    // A count of 0 has nothing to show.
    k->Option5[1]->setValue(true);
    int zero = -1;
    for (int i = 0; i < 38 && zero < 0; ++i)
        if (k->lblB[i]->caption() == QStringLiteral("0"))
            zero = i;
    ASSERT_GE(zero, 0);
    k->statLabel_DblClick(zero);
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("データがありません。")});
    EXPECT_EQ(d.opened, 2);
    k->statLabel_DblClick(40); // grey pair
    EXPECT_EQ(fakes.msg.count(), 1);
}

TEST_F(PanelWindowTest, HeaderLabelsAskAndLookForTheirValue)
{
    open();
    StandInDetails& d = details();
    // Draw number 2037: No stores the last digit, Yes the last two.
    fakes.msg.pushAnswer(MsgAnswer::No);
    k->headerLabel_DblClick(QStringLiteral("Label43"));
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("回数の下2桁を完全一致で絞り込みますか？")});
    EXPECT_EQ(app.st.strJknValue, QStringLiteral("7"));
    EXPECT_EQ(app.st.bytKaisuKanzen, 0);
    EXPECT_EQ(app.st.bytJknColumn, 10);
    EXPECT_EQ(app.st.bytJknMatch, 6);
    EXPECT_EQ(d.opened, 1);
    EXPECT_EQ(app.st.bytMouseDown, 0);
    d.unload();
    fakes.msg.pushAnswer(MsgAnswer::Yes);
    k->headerLabel_DblClick(QStringLiteral("Label43"));
    EXPECT_EQ(app.st.strJknValue, QStringLiteral("37"));
    EXPECT_EQ(app.st.bytKaisuKanzen, 1);
    d.unload();
    // Cancel opens nothing and keeps the answer.
    fakes.msg.pushAnswer(MsgAnswer::Cancel);
    k->headerLabel_DblClick(QStringLiteral("Label38"));
    EXPECT_EQ(app.st.bytKaisuKanzen, 1);
    EXPECT_EQ(d.opened, 2);

    // The date's day of the month is stored for either answer.
    fakes.msg.pushAnswer(MsgAnswer::No);
    k->headerLabel_DblClick(QStringLiteral("Label44"));
    EXPECT_EQ(app.st.strJknValue, QStringLiteral("25"));
    EXPECT_EQ(app.st.bytJknColumn, 16);
    d.unload();

    // A value no row holds.
    fakes.msg.clear();
    k->Label47->setCaption(QStringLiteral(" 奇数9偶数9"));
    k->headerLabel_DblClick(QStringLiteral("Label47"));
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("リストに一致するデータがありません。")});
    EXPECT_EQ(d.opened, 3);
    EXPECT_EQ(app.st.bytMouseDown, 0);
}

TEST_F(PanelWindowTest, ListRowsOpenAndCloseAgainWhenAlone)
{
    open();
    StandInDetails& d = details();
    k->List7->setListIndex(3);
    k->tableList_DblClick(k->List7);
    EXPECT_EQ(app.st.strJknValue, k->List7->list(3));
    EXPECT_EQ(app.st.bytJknColumn, 6);
    EXPECT_EQ(k->List7->listIndex(), 3);
    EXPECT_EQ(k->List4->listIndex(), -1);
    EXPECT_EQ(app.st.bytJknFromList, 0); // absorbed by the row's own Click
    EXPECT_TRUE(d.isLoaded());
    d.unload();

    // A grid with only the double-clicked draw is closed again and the screen shown.
    d.draws = 1;
    k->List12->setListIndex(0);
    k->tableList_DblClick(k->List12); // List12 keeps a single draw open
    EXPECT_TRUE(d.isLoaded());
    d.unload();
    k->List3->setListIndex(0);
    k->tableList_DblClick(k->List3);
    EXPECT_FALSE(d.isLoaded());
    EXPECT_EQ(app.st.bytJknClose, 0);
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(app.st.bytKosuGamen, 1);
}

TEST_F(PanelWindowTest, DetailsCommandWithoutASelectedRowLeavesNoFlag)
{
    open();
    StandInDetails& d = details();
    ASSERT_EQ(k->List12->listIndex(), -1);
    k->Command22_Click();
    EXPECT_EQ(app.st.bytJknFromList, 0);
    EXPECT_EQ(app.st.strJknValue, QStringLiteral("詳細"));
    EXPECT_EQ(app.st.bytJknColumn, 22);
    EXPECT_TRUE(d.isLoaded());
    d.unload();
    // The next list click is synchronised normally.
    k->List5->setListIndex(2);
    EXPECT_EQ(k->List1->listIndex(), 2);
}

TEST_F(PanelWindowTest, OpenersDoNothingWithoutTheDetailsScreen)
{
    open();
    k->statLabel_DblClick(0);
    k->Command22_Click();
    EXPECT_TRUE(fakes.msg.texts().isEmpty());
    EXPECT_EQ(app.st.bytMouseDown, 0);
    EXPECT_TRUE(k->isVisible());
}

TEST_F(PanelWindowTest, SearchMenuItemsByControl)
{
    open();
    menu();
    using L = QStringList;
    const L all{"mnuUp", "mnuDown", "Sep1", "mnuJkn"};

    k->List2->setListIndex(0);
    k->tableList_MouseUp(k->List2, 2);
    k->List4->setListIndex(0);
    k->tableList_MouseUp(k->List4, 2);
    EXPECT_EQ(app.st.bytMenuSource, 104);
    k->List9->setListIndex(rows() - 1);
    k->tableList_MouseUp(k->List9, 2);
    ASSERT_EQ(popups.size(), 3);
    EXPECT_EQ(popups[0], (L{"mnuDown", "Sep1", "mnuJkn"}));
    EXPECT_EQ(popups[1], all);
    EXPECT_EQ(popups[2], (L{"mnuUp", "Sep1", "mnuJkn"}));

    // No selected row: no menu, but the id is kept.
    k->prcKosuListSelClear();
    k->tableList_MouseUp(k->List11, 2);
    EXPECT_EQ(popups.size(), 3);
    EXPECT_EQ(app.st.bytMenuSource, 111);
    k->tableList_MouseUp(k->List1, 2);
    EXPECT_EQ(popups.size(), 3);

    // Next-draw labels offer the downward search; the latest row only the details.
    k->headerLabel_MouseUp(QStringLiteral("Label38"), 2);
    EXPECT_EQ(popups.last(), (L{"mnuDown", "Sep1", "mnuJkn"}));
    EXPECT_EQ(app.st.bytMenuSource, 124);
    k->List3->setListIndex(4);
    k->headerLabel_MouseUp(QStringLiteral("Label48"), 2);
    EXPECT_EQ(popups.last(), L{"mnuJkn"});
    EXPECT_EQ(app.st.bytMenuSource, 134);
    EXPECT_EQ(k->List3->listIndex(), -1); // the latest-row labels clear the selection first

    // A value no row holds: the message, no menu, the id unchanged.
    k->Label9->setCaption(QStringLiteral(" X"));
    const int shown = int(popups.size());
    k->headerLabel_MouseUp(QStringLiteral("Label9"), 2);
    EXPECT_EQ(fakes.msg.texts(), QStringList{QStringLiteral("目的のデータが見つかりません。")});
    EXPECT_EQ(popups.size(), shown);
    EXPECT_EQ(app.st.bytMenuSource, 134);

    // Statistics labels hand their value over and offer only the details.
    k->statLabel_MouseUp(6, 2);
    EXPECT_EQ(popups.last(), L{"mnuJkn"});
    EXPECT_EQ(app.st.bytMenuSource, 146);
    EXPECT_EQ(app.st.strJknValue, QStringLiteral("7"));
    EXPECT_EQ(app.st.bytJknColumn, 3);
    k->Option5[1]->setValue(true);
    k->statLabel_MouseUp(37, 2);
    EXPECT_EQ(app.st.strJknValue, QStringLiteral("42"));
    EXPECT_EQ(app.st.bytMenuSource, 147);
    k->Option5[2]->setValue(true);
    const int before = int(popups.size());
    k->statLabel_MouseUp(33, 2); // blank label of the odd/even statistic
    k->statLabel_MouseUp(0, 1);  // left button
    EXPECT_EQ(popups.size(), before);
    k->statLabel_MouseUp(0, 2);
    EXPECT_EQ(app.st.strJknValue, QStringLiteral("奇数6偶数0"));
    EXPECT_EQ(app.st.bytMenuSource, 148);
}

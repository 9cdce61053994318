// The search greys the window's controls (its own start button among them) while it
// runs. The keyboard the user put on the start button is back on it when the search
// ends, so the next Space starts the next search.

#include "searchenv.h"

#include "support/pointer.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

TEST(SearchFocus, TheStartButtonHasTheKeyboardAgainWhenTheSearchEnds)
{
    SearchEnv e(120);
    e.app.st.bytKensakuKoumokuKosu = 1;
    e.app.st.bytKensakuJouken = 1;
    frmSearch& s = e.openFromCount();
    s.Text1->setText(QStringLiteral("2037"));
    s.showForm();
    for (int i = 0; i < 60 && QApplication::focusWidget() != s.Command2; ++i)
        keyClick(&s, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.Command2);

    keyClick(&s, Qt::Key_Space);
    ASSERT_EQ(e.fx.msg.last().text, QStringLiteral("検索が完了しました。"));
    EXPECT_EQ(QApplication::focusWidget(), s.Command2) << "the focus stayed where the greying moved it";

    // The next Space asks whether to search again over the results shown.
    const int before = int(e.fx.msg.texts().size());
    e.fx.msg.pushAnswer(MsgAnswer::No);
    keyClick(&s, Qt::Key_Space);
    ASSERT_GT(int(e.fx.msg.texts().size()), before);
    EXPECT_EQ(e.fx.msg.texts()[before], QStringLiteral("検索結果が表示されていますが検索を開始しますか？"));
}

// The sum screen greys itself whole while it shuffles its pools or draws from one
// statistics group, and a wait window stands in front meanwhile. The keyboard the
// user put on the command's button is back on it when the command ends.

#include "sumenv.h"

#include "support/pointer.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

struct Case {
    const char* name;
    CommandButton* frmSosu::*button;
    QString done; // the message that says it ran
};

} // namespace

TEST(SumScreenFocus, TheCommandsButtonHasTheKeyboardAgainWhenTheGreyedScreenComesBack)
{
    const Case cases[] = {
        {"shuffle", &frmSosu::Command8, QStringLiteral("総数のシャッフルが完了しました。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SumEnv env(60);
        env.open();
        frmSosu& s = *env.sosu;
        CommandButton* b = s.*c.button;
        s.showForm();
        for (int i = 0; i < 200 && QApplication::focusWidget() != b; ++i)
            keyClick(&s, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), b);

        env.fx.msg.clear();
        keyClick(&s, Qt::Key_Space);
        ASSERT_EQ(env.texts(), QStringList{c.done});
        EXPECT_TRUE(s.isEnabled());
        EXPECT_EQ(s.focusWidget(), b) << "the greying took the focus for good";
        EXPECT_EQ(QApplication::focusWidget(), b);

        env.fx.msg.clear();
        keyClick(&s, Qt::Key_Space);
        EXPECT_EQ(env.texts(), QStringList{c.done}) << "the next Space did nothing";
    }
}

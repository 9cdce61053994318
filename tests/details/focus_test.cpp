// The details screen greys itself whole while it writes its CSV file. The keyboard
// the user put on the export button is back on it when the export ends.

#include "details/detailsenv.h"

#include "support/pointer.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

TEST(DetailsFocus, TheExportButtonHasTheKeyboardAgainWhenTheExportEnds)
{
    QTemporaryDir dir;
    DetailsEnv env(2);
    env.app.st.strAppPath = dir.path() + QLatin1Char('/');
    QDir(dir.path()).mkpath(QStringLiteral("DataFolder"));
    ASSERT_TRUE(env.open(21, QStringLiteral("詳細")));
    frmJkn& j = env.jkn();
    j.showForm();
    for (int i = 0; i < 200 && QApplication::focusWidget() != j.Command7; ++i)
        keyClick(&j, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), j.Command7);

    const QString done = QStringLiteral("CSVファイルを日付時間のファイル名で出力しました。");
    env.fx.msg.clear();
    keyClick(&j, Qt::Key_Space);
    ASSERT_EQ(env.fx.msg.texts(), QStringList{done});
    EXPECT_TRUE(j.isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), j.Command7) << "the greying took the focus for good";

    env.fx.msg.clear();
    keyClick(&j, Qt::Key_Space);
    EXPECT_EQ(env.fx.msg.texts(), QStringList{done}) << "the next Space did nothing";
}

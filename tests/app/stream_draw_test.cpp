// The stream window's position condition reaches the draw: what the user sets
// there and leaves by closing the window is what a prediction tests, and what the
// settings file keeps for the next run.

#include "core/settings.h"
#include "engine/checks.h"
#include "engine/fromstate.h"
#include "tools/stream/streamenv.h"

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;
using namespace hk::engine;

TEST(StreamToDraw, ThePositionConditionSetOnTheStreamScreenDecidesTheDraw)
{
    StreamEnv env;
    frmStream* w = env.openFromCount(60);
    ASSERT_TRUE(w && w->isLoaded());
    w->chk[0]->setValue(1);
    w->opt[0][0]->setValue(true);  // smallest number odd
    w->chk[5]->setValue(1);
    w->opt[5][1]->setValue(true);  // largest number even
    w->UpDown4->setValue(2);        // both must hold
    w->UpDown2->setValue(100);
    w->Command3->click();
    ASSERT_FALSE(w->isLoaded());

    const CompiledChecks checks(checkSettingsFrom(env.app.st));
    ASSERT_TRUE(checks.isOn(ChkDemeJouken));
    EXPECT_EQ(checks.percentage(ChkDemeJouken), 100);
    EXPECT_TRUE(checks.test(ChkDemeJouken, Combo{7, 12, 20, 23, 27, 42}));
    EXPECT_FALSE(checks.test(ChkDemeJouken, Combo{8, 12, 20, 23, 27, 42}));
    EXPECT_FALSE(checks.test(ChkDemeJouken, Combo{7, 12, 20, 23, 27, 43}));

    // Lowered to one of the two, either position is enough.
    w = env.openFromCount(60);
    EXPECT_EQ(env.app.st.bytDemeJoukenCnt, 2); // restored as "all enabled positions"
    w->UpDown4->setValue(1);
    w->userClose();
    const CompiledChecks one(checkSettingsFrom(env.app.st));
    EXPECT_TRUE(one.test(ChkDemeJouken, Combo{8, 12, 20, 23, 27, 42}));
    EXPECT_FALSE(one.test(ChkDemeJouken, Combo{8, 12, 20, 23, 27, 43}));

    // The settings line keeps the condition for the next run.
    AppState next;
    ASSERT_TRUE(parseAppDataLine(next, buildAppDataLine(env.app.st)));
    EXPECT_EQ(next.bytDemeJoukenPos1, 1);
    EXPECT_EQ(next.bytDemeJoukenPos6, 1);
    EXPECT_EQ(next.bytDemeJoukenKisu1, 1);
    EXPECT_EQ(next.bytDemeJoukenKisu6, 0);
    EXPECT_EQ(next.bytDemeJoukenCnt, 1);
    EXPECT_EQ(next.bytDemeJoukenPer, 100);
}

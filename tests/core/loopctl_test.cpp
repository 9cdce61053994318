#include "core/app.h"

#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace hk;

namespace {

// What the caller of a long command brings for its loop.
enum class Base { Nothing, OwnPump, OwnStop, OwnFlags };

struct AppLoopCase {
    const char* name;
    Base base;
    uint8_t bytEnd, bytErr;  // the application's flags when the step is taken
    bool ownStop;            // the caller's own stop answers yes
    bool goesOn;             // what step() must answer
    bool ending, failing;
};

class AppLoopTable : public ::testing::TestWithParam<AppLoopCase> {};

TEST_P(AppLoopTable, TheApplicationsCloseAndCancelEndEveryLoop)
{
    const AppLoopCase& c = GetParam();
    test::FakeServices fakes;
    App app;
    app.svc = fakes.services();
    int ownPumps = 0;
    uint8_t callerEnd = 0, callerErr = 0;

    LoopCtl base;
    switch (c.base) {
    case Base::Nothing: break;
    case Base::OwnPump: base.pumpFn = [&] { ++ownPumps; }; break;
    case Base::OwnStop: base.stopWhen = [&] { return c.ownStop; }; break;
    case Base::OwnFlags:
        // A caller's own flags are kept; the application's are not put in their place.
        base.bytEnd = &callerEnd;
        base.bytErr = &callerErr;
        callerEnd = c.bytEnd;
        callerErr = c.bytErr;
        break;
    }
    const LoopCtl loop = appLoop(app, base);
    if (c.base == Base::OwnFlags) {
        // Flags of the application that the caller replaced do not stop it.
        app.st.bytEnd = 1;
        app.st.bytErr = 1;
    } else {
        app.st.bytEnd = c.bytEnd;
        app.st.bytErr = c.bytErr;
    }

    const int appPumpsBefore = fakes.pump.calls();
    EXPECT_EQ(loop.step(), c.goesOn);
    EXPECT_EQ(loop.ending(), c.ending);
    EXPECT_EQ(loop.failing(), c.failing);
    // The step ran the window events once, through the caller's pump when it brought one.
    if (c.base == Base::OwnPump) {
        EXPECT_EQ(ownPumps, 1);
        EXPECT_EQ(fakes.pump.calls(), appPumpsBefore);
    } else {
        EXPECT_EQ(fakes.pump.calls(), appPumpsBefore + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppLoopTable,
    ::testing::Values(AppLoopCase{"Quiet", Base::Nothing, 0, 0, false, true, false, false},
                      AppLoopCase{"ProgramClosing", Base::Nothing, 1, 0, false, false, true, false},
                      AppLoopCase{"WaitWindowCancel", Base::Nothing, 0, 1, false, false, false, true},
                      // Values other than 1 are no request (the flags are compared with 1).
                      AppLoopCase{"FlagTwoIsNoRequest", Base::Nothing, 2, 2, false, true, false, false},
                      AppLoopCase{"OwnPumpQuiet", Base::OwnPump, 0, 0, false, true, false, false},
                      AppLoopCase{"OwnPumpStillSeesClosing", Base::OwnPump, 1, 0, false, false, true, false},
                      AppLoopCase{"OwnPumpStillSeesCancel", Base::OwnPump, 0, 1, false, false, false, true},
                      AppLoopCase{"OwnStopAnswersNo", Base::OwnStop, 0, 0, false, true, false, false},
                      AppLoopCase{"OwnStopEnds", Base::OwnStop, 0, 0, true, false, true, false},
                      AppLoopCase{"OwnStopAndCancel", Base::OwnStop, 0, 1, false, false, false, true},
                      AppLoopCase{"OwnFlagsQuiet", Base::OwnFlags, 0, 0, false, true, false, false},
                      AppLoopCase{"OwnFlagsEnd", Base::OwnFlags, 1, 0, false, false, true, false}),
    [](const ::testing::TestParamInfo<AppLoopCase>& i) { return std::string(i.param.name); });

} // namespace

/*
 * Lets a test drive the feasibility code without windows, real dice or real waiting. CheckFixture
 * wires an App to the fake services, switches all conditions off and routes the pump and the wait
 * before a roll through counters and optional callbacks. A test then sets the conditions it needs
 * in app.st, runs the check and reads the outcome from the screen double, the fakes and the
 * counters. These records pile up over several runs in one test unless the test resets them.
 */
#pragma once
// What the feasibility tests share: an App on the service doubles with every
// condition off and the sum ignored, and a stand-in for the wait window and the
// count screen that records what the check shows.

#include "core/app.h"
#include "feasibility/feasibility.h"
#include "support/fakes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace hk::feasibility::test {

class RecordingScreen : public CheckScreen {
public:
    void showProgress(const QString& text) override
    {
        // Progress is kept only while the wait window is open, so a test that runs a second check
        // must set waitOpen again to see its texts.
        if (waitOpen)
            progress << text;
    }
    void closeWait() override
    {
        // Closing a window that is already closed is not counted.
        if (waitOpen)
            ++waitCloses;
        waitOpen = false;
    }
    void clearCandidates() override
    {
        ++listClears;
        list.clear();
    }
    void addCandidates(const QStringList& texts) override
    {
        ++listBatches;
        list << texts;
    }
    bool intervalRangeIsWhole() const override { return rangeWhole; }
    int pastDrawRows() const override { return rows; }
    QString weekdayCaption() const override { return weekday; }

    bool waitOpen = true;
    int waitCloses = 0;
    QStringList progress;
    QStringList list;
    int listClears = 0, listBatches = 0;
    bool rangeWhole = false;
    // Well above the 300 rows below which the report adds its data count hint.
    int rows = 2037;
    QString weekday = QStringLiteral("月木データ");
};

// All conditions off, sum ignored, every percentage 100.
inline void quietConditions(AppState& s)
{
    // This flag works the other way round from the ones below: 1 switches the sum condition off.
    s.bytNoSosu = 1;
    s.bytSosuKotei = 0;
    s.bytSosuKakuritu = 0;
    s.intSosu = 0;
    s.bytKiguMode = 0;
    s.bytKnkkGkMode = 0;
    s.bytKnkkMiniOn = 0;
    s.bytKnkkMaxOn = 0;
    s.bytKnkkSsOn1 = s.bytKnkkSsOn2 = s.bytKnkkSsOn3 = s.bytKnkkSsOn4 = s.bytKnkkSsOn5 = 0;
    s.bytDensyoMode = 0;
    s.bytRinsetuMode = 0;
    s.bytAveUdMode = 0;
    s.bytJgiOn = 0;
    s.bytKobetuOn = 0;
    s.bytKmrOn = 0;
    s.bytMiniDemeMode = 0;
    s.bytMaxDemeMode = 0;
    s.bytBnsnMode = 0;
    s.bytKakodemeOn = 0;
    s.bytDemeJoukenOn = 0;
    // Rolls run from 1 to 100, so at 100 a condition that a test switches on applies whatever the
    // dice give.
    s.bytKiguPer = s.bytKnkkGkPer = s.bytKnkkMiniPer = s.bytKnkkMaxPer = s.bytKnkkSsPer = 100;
    s.bytDensyoPer = s.bytRinsetuPer = s.bytAveUdPer = s.bytJgiPer = s.bytKobetuPer = 100;
    s.bytKmrPer = s.bytMiniDemePer = s.bytMaxDemePer = s.bytBnsnPer = s.bytKakodemePer = 100;
    s.bytDemeJoukenPer = 100;
    s.intCheckCnt = 6000;
    s.bytListAdd = 0;
    s.bytErr = s.bytEnd = s.bytSkipCheck = 0;
}

class CheckFixture : public ::testing::Test {
protected:
    CheckFixture()
    {
        app.svc = fakes.services();
        quietConditions(app.st);
        // onPump and onWait are looked up at each call, so a test may set or replace them after
        // check() has built its object.
        hooks.loop.pumpFn = [this] {
            ++pumps;
            if (onPump)
                onPump();
        };
        hooks.rndWait = [this] {
            ++waits;
            if (onWait)
                onWait();
        };
    }

    // Built on first use and then kept, so storedCount() and testedCount() can be read after the
    // run.
    FeasibilityCheck& check()
    {
        if (!check_)
            check_ = std::make_unique<FeasibilityCheck>(app, screen, CheckLists{&List2, &lst1Sosu}, hooks);
        return *check_;
    }

    hk::test::FakeServices fakes;
    App app;
    RecordingScreen screen;
    QStringList List2, lst1Sosu;
    CheckHooks hooks;
    int pumps = 0, waits = 0;
    std::function<void()> onPump, onWait;
    // Declared last, so it is destroyed before the app, screen, lists and hooks it was built with.
    std::unique_ptr<FeasibilityCheck> check_;
};

// Takes the numbers as given, without sorting, so callers pass them in ascending order.
inline Combo combo(int a, int b, int c, int d, int e, int f) { return Combo{a, b, c, d, e, f}; }

} // namespace hk::feasibility::test

// The feasibility check on the real count screen and wait window: progress in
// the wait window's Label3, its skip and cancel buttons, the candidate list
// List8, the interval-sum controls the quick check reads and the data-count
// hint from the past-draw lists.
#include "core/app.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "platform/controls.h"
#include "support/fakes.h"
#include "support/pointer.h"
#include "wizard/count/frmkosu.h"
#include "wizard/count/kosucheckscreen.h"

#include <gtest/gtest.h>

using namespace hk;

namespace {

class FeasibilityWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.svc = fakes.services();
        AppState& s = app.st;
        s.bytNoSosu = 1;
        s.bytKakodemeOn = 0;
        s.intCheckCnt = 100;
        for (uint8_t* per : {&s.bytKnkkMiniPer, &s.bytKobetuPer, &s.bytJgiPer, &s.bytKnkkGkPer})
            *per = 100;
        wireCountScreen(app);
        kosu = app.windows.as<frmKosu>(QStringLiteral("frmKosu"));
        ASSERT_NE(kosu, nullptr);
        // The check reads and writes the screen's controls only; the screen's
        // own opening (history, lists) plays no part here.
        kosu->Label31->setCaption(QStringLiteral("月木データ"));
        for (int i = 0; i < 300; ++i)
            kosu->List4->addItem(QString::number(2037 - i));
        showWait(app);
        fakes.pump.onPump = [this] {
            if (app.fWait && app.fWait->isLoaded()) {
                const QString p = app.fWait->Label3->caption();
                if (!p.isEmpty() && (progress.isEmpty() || progress.last() != p))
                    progress << p;
            }
            if (onPump)
                onPump();
        };
    }
    void TearDown() override
    {
        unloadWait(app);
        delete app.fWait; // made by showWait and kept for the run; this test's run ends here
        app.fWait = nullptr;
    }

    // A fixed 5 with a smallest gap of 8: no six numbers fit.
    void impossibleSetting()
    {
        app.st.bytKobetuOn = 1;
        app.st.bytKobetuCnt = 0;
        app.st.bytKobetu[0] = 5;
        app.st.bytKnkkMiniOn = 1;
        app.st.bytKnkkMini = 8;
    }
    bool waitLoaded() { return fncFormLoaded(app, QStringLiteral("frmWait")); }

    test::FakeServices fakes;
    App app;
    frmKosu* kosu = nullptr;
    QStringList progress;
    std::function<void()> onPump;
};

TEST_F(FeasibilityWindowTest, AnImpossibleSettingIsReportedAndItsCandidatesListed)
{
    impossibleSetting();
    app.st.bytListAdd = 1;
    kosu->List8->setSorted(true);
    kosu->List8->addItem(QStringLiteral("old"));

    EXPECT_FALSE(kosu->prcKanouCheck());
    EXPECT_EQ(kosu->bytKanou, 0);
    EXPECT_FALSE(waitLoaded()) << "the quick check closes the wait window after its tests";
    EXPECT_EQ(fakes.msg.count(), 0);
    EXPECT_TRUE(progress.contains(QStringLiteral("1000/1000")));

    showWait(app);
    progress.clear();
    EXPECT_FALSE(kosu->prc2KanouCheck());
    EXPECT_EQ(app.st.bytErr, 0);
    EXPECT_FALSE(waitLoaded());
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_TRUE(fakes.msg.last().text.endsWith(QStringLiteral("「最小値を設定する」「数値の個別設定」")));
    EXPECT_EQ(progress.first(), QStringLiteral("10/100"));
    EXPECT_TRUE(progress.contains(QStringLiteral("100/100")));

    // Every candidate once, the old item gone, in the list's sorted order.
    const QStringList items = kosu->List8->items();
    ASSERT_EQ(items.size(), 100);
    EXPECT_FALSE(items.contains(QStringLiteral("old")));
    QStringList sorted = items;
    sorted.sort();
    EXPECT_EQ(items, sorted);
}

TEST_F(FeasibilityWindowTest, TheDataCountHintComesFromThePastDrawLists)
{
    impossibleSetting();
    app.st.intCheckCnt = 20;
    kosu->List4->removeItem(0);
    kosu->Label31->setCaption(QStringLiteral("木データ"));
    kosu->prc2KanouCheck();
    ASSERT_EQ(fakes.msg.count(), 1);
    EXPECT_TRUE(fakes.msg.last().text.endsWith(QStringLiteral("「数値の個別設定」「データ数、木データ」")));
}

TEST_F(FeasibilityWindowTest, TheWholeIntervalRangeCountsAsNoCondition)
{
    // One other condition, below 100 % so that it cannot block the setting alone.
    app.st.bytJgiOn = 1;
    app.st.bytJgiPer = 99;
    app.st.strJgi = "43";
    app.st.bytKnkkGkMode = 2;
    app.st.bytKnkkGkMin = 5;
    app.st.bytKnkkGkMax = 42;
    kosu->Option4[2]->setValue(true);
    kosu->Label17->setCaption(QStringLiteral("5"));
    kosu->Label19->setCaption(QStringLiteral("42"));
    kosu->List8->addItem(QStringLiteral("kept"));
    EXPECT_TRUE(kosu->prcKanouCheck());
    EXPECT_EQ(fakes.random.rndCalls(), 0) << "decided without drawing";
    EXPECT_EQ(kosu->List8->listCount(), 1);

    kosu->Label19->setCaption(QStringLiteral("41"));
    kosu->bytKanou = 0;
    EXPECT_TRUE(kosu->prcKanouCheck()) << "met by the first candidate";
    EXPECT_GT(fakes.random.rndCalls(), 0);
    EXPECT_EQ(kosu->List8->listCount(), 0);
}

TEST_F(FeasibilityWindowTest, TheWaitWindowsButtonsStopTheCheck)
{
    impossibleSetting();
    frmWait& w = *app.fWait;
    w.cmdSkip->setVisible(true);
    w.cmdSkip->setEnabled(true);
    int n = 0;
    onPump = [&] {
        if (++n == 100)
            w.cmdSkip->click();
    };
    EXPECT_TRUE(kosu->prcKanouCheck()) << "a skip counts as feasible";
    EXPECT_EQ(fakes.msg.count(), 0);

    app.st.bytSkipCheck = 0;
    kosu->bytKanou = 0;
    n = 0;
    onPump = [&] {
        if (++n == 100)
            w.Command1->click();
    };
    EXPECT_FALSE(kosu->prc2KanouCheck());
    EXPECT_EQ(app.st.bytErr, 1);
    EXPECT_EQ(fakes.msg.count(), 0);
    EXPECT_TRUE(waitLoaded()) << "the next command closes it";
}

// キャンセル pressed on the wait window in each phase of the full check: the check
// ends at the step that brought the press, with no further step, progress, list or
// report. The full check shows its collection (10/100 … 100/100), then its tests
// (20/100 … 100/100), then lists the candidates.
TEST_F(FeasibilityWindowTest, ACancelIsSeenWithinOneStepInEveryPhaseAndShowsNothingAfter)
{
    struct Phase {
        const char* name;
        int shown;      // progress texts seen before the press
        int pumpsLater; // pumps after that before pressing
    };
    for (const Phase ph : {Phase{"collecting", 5, 3}, Phase{"testing", 12, 3}, Phase{"listing", 15, 10}}) {
        SCOPED_TRACE(ph.name);
        impossibleSetting();
        app.st.bytListAdd = 1;
        app.st.bytErr = 0;
        kosu->bytKanou = 0;
        fakes.msg.clear();
        progress.clear();
        showWait(app);
        frmWait& w = *app.fWait;
        int later = 0, pumpsAfter = 0;
        QString labelAtPress;
        bool pressed = false;
        onPump = [&] {
            if (pressed) {
                ++pumpsAfter;
                return;
            }
            if (progress.size() >= ph.shown && ++later == ph.pumpsLater) {
                pressed = true;
                labelAtPress = w.Label3->caption();
                test::clickOn(w.Command1);
            }
        };
        EXPECT_FALSE(kosu->prc2KanouCheck());
        onPump = nullptr;
        ASSERT_TRUE(pressed) << "the check never reached that phase";
        EXPECT_EQ(app.st.bytErr, 1);
        EXPECT_EQ(pumpsAfter, 0) << "the check went on stepping after the cancel";
        EXPECT_EQ(w.Label3->caption(), labelAtPress) << "progress shown after the cancel";
        EXPECT_EQ(kosu->List8->listCount(), 0) << "candidates listed after the cancel";
        EXPECT_TRUE(fakes.msg.texts().isEmpty());
        unloadWait(app);
    }
}

TEST(AddItemsInBatchTest, KeepsASortedListSortedAndAPlainListInOrder)
{
    ListBox sorted, plain;
    sorted.setSorted(true);
    sorted.addItem(QStringLiteral("05,06,07,08,09,10"));
    const QStringList texts = {QStringLiteral("10,20,30,31,32,33"), QStringLiteral("01,02,03,04,05,06"),
                               QStringLiteral("07,08,09,10,11,12")};
    addItemsInBatch(sorted, texts);
    addItemsInBatch(plain, texts);
    EXPECT_EQ(sorted.items(), QStringList({"01,02,03,04,05,06", "05,06,07,08,09,10", "07,08,09,10,11,12",
                                           "10,20,30,31,32,33"}));
    EXPECT_EQ(plain.items(), texts);
    EXPECT_TRUE(sorted.updatesEnabled());
}

} // namespace

// The sum distribution window, offscreen, opened from a stand-in sum screen as the
// sum screen's button opens it, with scripted answers and dice.
#include "sdataenv.h"

#include "qtprint.h"
#include "support/pointer.h"
#include "tools/sumdist/sdatagrid.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace hk;
using namespace hk::sdata;
using namespace hk::test;

namespace {

// 130 four times, 75 twice, 200 once, 98 once: four distinct sums, eight draws.
QStringList someSums()
{
    // The grid sorts by value, so 75, 98, 130 and 200 land in rows 1 to 4 with the counts 2, 1, 4
    // and 1. Many tests below address these rows by number, so a change here moves their cells
    // too.
    return {QStringLiteral("130"), QStringLiteral("75"), QStringLiteral("130"), QStringLiteral("200"),
            QStringLiteral("130"), QStringLiteral("75"), QStringLiteral("130"), QStringLiteral("98")};
}

// The grid cell of a sum.
CellPos cellOf(frmSdata& w, int sum)
{
    // Columns come in pairs, the sum in an even column and its count to the right, hence the step
    // of two. The last column is a spare one without sums.
    for (int c = 0; c < w.bytGridCols; c += 2)
        for (int r = 1; r <= kDataRows; ++r)
            if (w.MSFlexGrid1->textMatrix(r, c) == QString::number(sum))
                return {r, c};
    // ADD_FAILURE does not stop the test. The caller goes on with the header cell, so later
    // failures in the same test may just follow from this one.
    ADD_FAILURE() << "no sum " << sum;
    return {0, 0};
}

// The same cell is passed for both positions, which makes it a plain click with no movement
// between cells. A colOffset of 1 hits the count cell of the sum instead of the sum itself.
void clickCell(frmSdata& w, int sum, int button = kLeftButton, int colOffset = 0)
{
    const CellPos p = cellOf(w, sum);
    w.gridMouseUp(button, p.row, p.col + colOffset, p.row, p.col + colOffset);
}

QString countOf(frmSdata& w, int sum)
{
    const CellPos p = cellOf(w, sum);
    return w.MSFlexGrid1->textMatrix(p.row, p.col + 1);
}

class SdataTest : public ::testing::Test {
protected:
    SdataEnv env;
    AppState& st = env.app.st;

    // The sums must be in the sum screen before the window opens, because the grid is built from
    // them while loading. The reference returned can still be asked isLoaded() after the screen
    // has closed.
    frmSdata& openWith(const QStringList& sums)
    {
        env.sosu->setSums(sums);
        env.open();
        return env.sd();
    }
    // Green marks on 130 (4 items), 75 (2) and 200 (1): a draw's list of seven, mixed
    // in up to nine passes.
    void markSevenItems(frmSdata& w)
    {
        // Option2[1] makes the draw read the green marks, and the three clicks set them. The work
        // list then holds each sum once per count: 4 + 2 + 1 = 7 items.
        w.Option2[1]->setValue(true);
        clickCell(w, 130);
        clickCell(w, 75);
        clickCell(w, 200);
        st.bytWordNum = 9;
    }
};

// The texts of the sum screen are given a leading blank before opening, and the checks expect them
// trimmed. Everything the window shows is read once it has loaded, with no box shown on the way.
TEST_F(SdataTest, OpensOnThePastDrawsWithTheStripAndTheCounts)
{
    st.bytDataMode = 1;
    st.intDatasu = 300;
    env.sosu->label("Label115")->setCaption(QStringLiteral(" 2037"));
    env.sosu->label("Label118")->setCaption(QStringLiteral(" 01,02,03,04,05,06"));
    env.sosu->label("Label141")->setCaption(QStringLiteral(" 12"));
    frmSdata& w = openWith(someSums());

    ASSERT_TRUE(w.isLoaded());
    EXPECT_EQ(st.bytSdataOpen, 1);
    EXPECT_FALSE(env.sosu->isEnabled()) << "the sum screen waits while the screen is open";
    EXPECT_EQ(w.caption(), QStringLiteral("Hoshikazu  総数の分布"));
    EXPECT_EQ(w.lbl[15]->caption(), QStringLiteral("2037"));
    EXPECT_EQ(w.lbl[18]->caption(), QStringLiteral("01,02,03,04,05,06"));
    EXPECT_EQ(w.lbl[42]->caption(), QStringLiteral("12"));
    EXPECT_EQ(w.lbl[43]->caption(), QStringLiteral("次回"));
    // Positions are compared within 15 twips, which is one pixel at 96 dpi, since controls sit on
    // whole pixels.
    EXPECT_NEAR(w.lbl[8]->top(), 150 + 40, 15) << "the strip moves 40 twips down on loading";
    EXPECT_EQ(w.lbl[7]->caption(), QStringLiteral("300回データ ＞"));
    EXPECT_EQ(w.lbl[3]->caption(), QStringLiteral("月木データ"));
    EXPECT_NEAR(w.lbl[3]->left(), w.lbl[7]->left() + w.lbl[7]->width() + 50, 15);
    EXPECT_EQ(w.lbl[1]->caption(), QStringLiteral("データ数：8"));
    // Four distinct sums fit into one pair of columns, and the spare column makes it three.
    EXPECT_EQ(w.bytGridCols, 3);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("75"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), QStringLiteral("2"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(2, 0), QStringLiteral("98"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(3, 0), QStringLiteral("130"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(3, 1), QStringLiteral("4"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(4, 0), QStringLiteral("200"));
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(1, 1), Color(0)) << "count cells have no colour of their own";
    // After the build the selection is parked in the spare row and the spare column, away from the
    // data, so that no sum looks chosen.
    EXPECT_EQ(w.MSFlexGrid1->row(), kSpareRow);
    EXPECT_EQ(w.MSFlexGrid1->col(), 2);
    // The highest count, 4 for the sum 130, also becomes the upper limit of the first spinner.
    // With no draws that limit is 0.
    EXPECT_EQ(w.bytKaisuMax, 4);
    EXPECT_EQ(w.UpDown1->max(), 4);
    EXPECT_FALSE(w.Command9->isEnabled()) << "no sum drawn yet";
    EXPECT_EQ(w.Check1->value(), 1);
    EXPECT_EQ(w.Check1->caption(), QStringLiteral("♪ON(&Y)"));
    EXPECT_TRUE(env.texts().isEmpty());
}

TEST_F(SdataTest, NoPastDrawsGiveOnePairOfHeaders)
{
    frmSdata& w = openWith({});
    ASSERT_TRUE(w.isLoaded());
    EXPECT_EQ(w.bytGridCols, 3);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 0), QStringLiteral("総数"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 0), QString());
    EXPECT_EQ(w.lbl[1]->caption(), QStringLiteral("データ数：0"));
    EXPECT_EQ(w.UpDown1->max(), 0);
}

// The smallest possible sum is 1+2+3+4+5+6 = 21. The sums 21 to 230 are 210 values and fill six
// pairs of 35 rows, so 231 is the first to need a seventh pair, which begins at column 12. Seven
// pairs and the spare column give 15 columns, the spare one having no width.
TEST_F(SdataTest, ManySumsGiveSevenPairs)
{
    QStringList sums;
    for (int s = 21; s <= 231; ++s)   // 211 distinct sums
        sums.append(QString::number(s));
    frmSdata& w = openWith(sums);
    EXPECT_EQ(w.bytGridCols, 15);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 12), QStringLiteral("231"));
    EXPECT_EQ(w.MSFlexGrid1->colWidth(14), 0);
}

// Restoring sets spinners and text boxes, and their handlers select a rule or mode of their own.
// The remembered rule 7 and add mode 0 survive only if they are put back after those controls.
// Values out of range are replaced on the screen and in the state alike.
TEST_F(SdataTest, RemembersSettingsAndPutsBackOnlyValidOnes)
{
    st.bytSdataShimo1 = 0;          // 0 comes back as 1
    st.bytSdataJyu = 12;            // out of range: 5
    st.bytSdataHanniMin = 0;
    st.bytSdataHanniMax = 0;        // both ends come back as 21
    st.intSdataIkkatsu = 300;       // 20
    st.bytSdataJouken = 7;          // kept, though every spinner selects its own rule
    st.bytSdataKetasu = 3;
    st.bytSdataColor = 1;
    st.bytSdataChusenColor = 2;
    st.bytSdataPmColor = 9;         // 0
    st.intSdataPmX = -4;
    st.bytSdataAveColor = 3;
    st.strSdataSosuIgai = QStringLiteral("45,46");
    st.bytNewSosu = 1;
    st.bytSdataAddMode = 0;
    st.bytSdataAddX = 4;            // its spinner selects mode 1, yet mode 0 was remembered
    frmSdata& w = openWith(someSums());

    EXPECT_EQ(w.lbl[6]->caption(), QStringLiteral("1"));
    EXPECT_EQ(st.bytSdataShimo1, 1);
    EXPECT_EQ(w.lbl[46]->caption(), QStringLiteral("5"));
    EXPECT_EQ(st.bytSdataJyu, 5);
    EXPECT_EQ(w.lbl[51]->caption(), QStringLiteral("21"));
    EXPECT_EQ(w.lbl[54]->caption(), QStringLiteral("21"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("20"));
    EXPECT_EQ(w.lbl[30]->caption(), QStringLiteral("3"));
    EXPECT_TRUE(w.Option3[7]->value());
    EXPECT_EQ(st.bytSdataJouken, 7);
    EXPECT_TRUE(w.Option1[1]->value());
    EXPECT_EQ(w.lbl[53]->caption(), QStringLiteral("水色のセルの回数を一括変更"));
    EXPECT_TRUE(w.Option2[2]->value());
    EXPECT_TRUE(w.Option6[0]->value());
    EXPECT_EQ(st.bytSdataPmColor, 0);
    // A negative value is valid for this spinner, so -4 must come back unchanged, unlike the
    // out-of-range values above.
    EXPECT_EQ(w.lbl[50]->caption(), QStringLiteral("-4"));
    EXPECT_TRUE(w.Option4[3]->value());
    EXPECT_EQ(w.Text2->text(), QStringLiteral("45,46"));
    EXPECT_EQ(w.lbl[49]->caption(), QStringLiteral("4"));
    EXPECT_TRUE(w.Option5[0]->value());
    EXPECT_EQ(st.bytSdataAddMode, 0);
    EXPECT_FALSE(w.Command3->isEnabled());

    // Closing saves the texts and the spinner captions; an empty bulk box saves 20.
    w.Text2->setText(QStringLiteral("50"));
    w.Text1->setText(QString());
    w.UpDown3->setValue(11);
    w.Command1_Click();
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(st.strSdataSosuIgai, QStringLiteral("50"));
    EXPECT_EQ(st.intSdataIkkatsu, 20);
    EXPECT_EQ(st.bytSdataWa, 11);
    EXPECT_EQ(st.bytSdataOpen, 0);
    EXPECT_EQ(st.bytSdataEnd, 1);
    EXPECT_TRUE(env.sosu->isEnabled());
}

// With bytNewSosu at 0 a remembered add mode must not show: no option is selected and the controls
// are disabled. The button itself still reacts, since it explains by tooltip and by message what
// is needed first.
TEST_F(SdataTest, WithoutNeverSeenSumsTheirSettingsAreOff)
{
    st.bytNewSosu = 0;
    st.bytSdataAddMode = 1;
    frmSdata& w = openWith(someSums());
    for (OptionButton* o : w.Option5.controls()) {
        EXPECT_FALSE(o->value());
        EXPECT_FALSE(o->isEnabled());
    }
    EXPECT_FALSE(w.UpDown6->isEnabled());
    EXPECT_FALSE(w.lbl[47]->isEnabled());
    w.Command13_MouseMove();
    EXPECT_EQ(w.Command13->toolTipText(),
              QStringLiteral("「データ数決定画面」で「過去にない総数を加える」のチェックが必要です"));
    clickCell(w, 130);
    // The command clears the marks before it checks the setting, so the green mark on 130 is gone
    // even though the command is refused.
    w.Command13_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("「データ数決定画面」で「過去にない総数を加える」のチェックが必要です。"));
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(cellOf(w, 130).row, 0), kSumBack) << "the marks went first";
}

// One sum repeated 256 times gives a count of 256, one more than eight bits can hold. The opening
// then has to undo itself quietly: the open flag and the error flag are 0, the sum screen is
// enabled again and the shared work list is empty.
TEST_F(SdataTest, ACountTooLargeForTheGridClosesTheScreenAtOnce)
{
    frmSdata& w = openWith(QStringList(256, QStringLiteral("130")));
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(st.bytSdataOpen, 0);
    EXPECT_EQ(st.bytErr, 0);
    EXPECT_TRUE(env.sosu->isEnabled());
    EXPECT_TRUE(env.texts().isEmpty());
    EXPECT_TRUE(env.app.fMain->List2.isEmpty());
}

TEST_F(SdataTest, MinimisingTakesTheSumScreenAlong)
{
    env.sosu->showForm();
    frmSdata& w = openWith(someSums());
    w.showForm();
    w.setFormWindowState(FormWindowState::Minimized);
    EXPECT_EQ(env.sosu->formWindowState(), FormWindowState::Minimized);
    w.setFormWindowState(FormWindowState::Normal);
    EXPECT_EQ(env.sosu->formWindowState(), FormWindowState::Normal);
}

// The window object is used again for the second opening, so the reference taken before closing is
// valid for the checks after it.
TEST_F(SdataTest, ClosesAndOpensAgain)
{
    frmSdata& w = openWith(someSums());
    ASSERT_TRUE(w.userClose());
    EXPECT_EQ(st.bytSdataOpen, 0);
    EXPECT_TRUE(env.sosu->isEnabled());
    env.open();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(st.bytSdataOpen, 1);
}

// The flag is set by hand to look like a closing still under way, and showWindow is called
// directly. The load must end by itself and must not leave the screen counted as open.
TEST_F(SdataTest, ALoadWhileStillClosingEndsAtOnce)
{
    env.sosu->setSums(someSums());
    st.bytSdataEnd = 1;
    showWindow(env.app, QStringLiteral("frmSdata"));
    EXPECT_FALSE(env.sd().isLoaded());
    EXPECT_EQ(st.bytSdataOpen, 0);
}

// An opening that closed the screen again before it showed the stored conditions
// leaves them as they were: the closing has nothing of the user's to hand over.
TEST_F(SdataTest, AnOpeningThatEndsEarlyKeepsTheStoredConditions)
{
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"a load while still closing",
         [this] {
             env.sosu->setSums(someSums());
             st.bytSdataEnd = 1;
             showWindow(env.app, QStringLiteral("frmSdata"));
         }},
        {"a count too large for the grid", [this] { openWith(QStringList(256, QStringLiteral("130"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The values are set anew for each case and differ from what a normal opening would leave.
        // The bulk value 300 lies outside 1 to 80 and would be replaced by 20 if the opening had
        // restored it, so finding 300 afterwards shows that neither restoring nor saving took
        // place.
        st.strSdataSosuIgai = QStringLiteral("45,46");
        st.strSdataShimo1Igai = QStringLiteral("3");
        st.strSdataFukumu = QStringLiteral("07");
        st.intSdataIkkatsu = 300;
        st.bytSdataShimo1 = 4;
        st.bytSdataKetasu = 3;
        c.open();
        EXPECT_FALSE(env.sd().isLoaded());
        EXPECT_EQ(st.strSdataSosuIgai, QStringLiteral("45,46"));
        EXPECT_EQ(st.strSdataShimo1Igai, QStringLiteral("3"));
        EXPECT_EQ(st.strSdataFukumu, QStringLiteral("07"));
        EXPECT_EQ(st.intSdataIkkatsu, 300);
        EXPECT_EQ(st.bytSdataShimo1, 4);
        EXPECT_EQ(st.bytSdataKetasu, 3);
        // The closing flag must be down again, or the next case would end for the reason of this
        // one and prove nothing about its own.
        st.bytSdataEnd = 0;
    }
}

TEST_F(SdataTest, ACloseDuringBackToStartLeavesTheScreenClosed)
{
    frmSdata& w = openWith(someSums());
    bool closed = false;
    // The rebuild pumps messages, so a close can arrive in the middle of it. The hook waits for
    // bytBusy to be 1, which marks the running command, and the flag set before the click keeps a
    // nested pump from closing a second time.
    env.fx.pump.onPump = [&] {
        if (!closed && st.bytBusy == 1) {
            closed = true;
            w.Command1_Click();
        }
    };
    w.Command12_Click();
    // The hook refers to local variables while the pump belongs to the fixture and lives longer.
    // It has to be removed before they go out of scope.
    env.fx.pump.onPump = nullptr;
    EXPECT_TRUE(closed);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(st.bytSdataOpen, 0) << "a closed screen counted as open could never be opened again";
    EXPECT_TRUE(env.sosu->isEnabled());
    EXPECT_FALSE(env.texts().contains(QStringLiteral("デフォルトに設定しました。")));
    env.open();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(st.bytSdataOpen, 1);
}

TEST_F(SdataTest, AReopeningDuringTheOldBuildIsNotTakenForIt)
{
    frmSdata& w = openWith(someSums());
    // The steps tell three stages apart: 0 before the close, 1 while closing and reopening, 2 when
    // both are finished. Being past 0 keeps the hook from firing again inside the opening it
    // started.
    int step = 0;
    env.fx.pump.onPump = [&] {
        if (step == 0 && st.bytBusy == 1) {
            step = 1;
            w.Command1_Click();
            env.open();   // the sum screen opens it again while the old build still runs
            step = 2;
        }
    };
    w.Command12_Click();
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(step, 2);
    // After the reopening the loaded state and the open flag look just as they did before the
    // close, so the old build cannot tell from them that its screen is gone. The missing message
    // shows that it noticed and stopped.
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(st.bytSdataOpen, 1);
    EXPECT_FALSE(env.texts().contains(QStringLiteral("デフォルトに設定しました。")));
}

TEST_F(SdataTest, BackToStartUndoesEditsButKeepsTheDrawnSum)
{
    frmSdata& w = openWith(someSums());
    // The drawn sum is written straight into its label. The decision button was disabled on
    // opening, so finding it enabled at the end shows that the rebuild derives it from this label.
    w.lbl[4]->setCaption(QStringLiteral("130"));
    w.MSFlexGrid1->setTextMatrix(3, 1, QStringLiteral("50"));
    clickCell(w, 75);
    w.Command12_Click();
    EXPECT_EQ(countOf(w, 130), QStringLiteral("4"));
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(cellOf(w, 75).row, 0), kSumBack);
    EXPECT_TRUE(w.Command9->isEnabled());
    EXPECT_EQ(env.texts(), QStringList({QStringLiteral("デフォルトに設定しました。")}));
    EXPECT_EQ(st.bytSdataOpen, 1);
    EXPECT_EQ(st.bytBusy, 0);
}

TEST_F(SdataTest, MemoButtonOpensTheMemoOrBringsItBack)
{
    LoadingStandIn memo(env.app, QStringLiteral("frmMemo"));
    env.app.windows.addExisting(QStringLiteral("frmMemo"), &memo);
    frmSdata& w = openWith(someSums());
    w.Command11_Click();
    EXPECT_TRUE(memo.isLoaded());
    EXPECT_EQ(memo.loads, 1);
    w.Command11_Click();
    EXPECT_EQ(memo.loads, 1) << "an open memo is only brought back";
    EXPECT_EQ(st.bytBusy, 0);
    memo.unload();
    env.app.windows.remove(QStringLiteral("frmMemo"));
}

TEST_F(SdataTest, HelpButtonCopiesOrOpensTheHelpPage)
{
    frmSdata& w = openWith(someSums());
    EXPECT_EQ(w.Command16->toolTipText(), QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));
    w.Command16_Click();
    EXPECT_TRUE(env.fx.desktop.clipboardText().endsWith(QStringLiteral("/Hoshikazu/shiyouhou.html")));
    st.bytHelpIE = 1;
    w.Command16_MouseMove();
    EXPECT_EQ(w.Command16->toolTipText(), QStringLiteral("ヘルプをIEで起動します"));
    w.Command16_Click();
    // One opened address after two clicks shows that the first click copied without opening
    // anything. ASSERT guards the call of first() on an empty list.
    ASSERT_EQ(env.fx.desktop.openedUrls().size(), 1);
    EXPECT_TRUE(env.fx.desktop.openedUrls().first().endsWith(QStringLiteral("/Hoshikazu/shiyouhou.html")));
}

TEST_F(SdataTest, BackgroundLabelsAndSoundBoxClearEveryMark)
{
    frmSdata& w = openWith(someSums());
    // Each way goes through the control's own event, so the wiring is tested together with the
    // clearing. The sound box has to be toggled, since setting the value it already has would be
    // no change.
    const std::vector<std::function<void()>> clearers = {
        [&] { w.lbl[15]->Click(); },
        [&] { w.lbl[61]->Click(); },
        [&] { w.Check1->setValue(w.Check1->value() == 1 ? 0 : 1); },
    };
    for (const auto& clear : clearers) {
        clickCell(w, 130);
        // Red marks sit in count cells and hand marks in sum cells. One of each is set, and the
        // button that clears red is enabled by hand, so that all three have something to lose in
        // every round.
        w.MSFlexGrid1->setCellBackColorAt(1, 1, kRedMark);
        w.Command3->setEnabled(true);
        clear();
        EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(cellOf(w, 130).row, 0), kSumBack);
        EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(1, 1), kCountBack);
        EXPECT_FALSE(w.Command3->isEnabled());
    }
}

// The two screens show the same setting, so a change here must reach the state and the box,
// caption and tooltip of the sum screen. The way back is checked as well.
TEST_F(SdataTest, SoundBoxFollowsIntoTheSumScreen)
{
    frmSdata& w = openWith(someSums());
    w.Check1->setValue(0);
    EXPECT_EQ(st.bytSound, 0);
    EXPECT_EQ(w.Check1->caption(), QStringLiteral("♪OFF(&Y)"));
    EXPECT_EQ(env.sosu->Check3->value(), 0);
    EXPECT_EQ(env.sosu->Check3->caption(), QStringLiteral("♪OFF(&Y)"));
    EXPECT_EQ(env.sosu->Check3->toolTipText(), QStringLiteral("サウンドがOFFの状態"));
    w.Check1_MouseMove();
    EXPECT_EQ(w.Check1->toolTipText(), QStringLiteral("サウンドがOFFの状態"));
    w.Check1->setValue(1);
    EXPECT_EQ(st.bytSound, 1);
    EXPECT_EQ(env.sosu->Check3->value(), 1);
}

TEST_F(SdataTest, RightReleaseOffersTheDetailsForASumOfTheTable)
{
    // The search menu window, reached by name.
    Form menuForm(QStringLiteral("frmMenu"));
    auto* menu = new PopupMenu(&menuForm);
    menu->setObjectName(QStringLiteral("mnuSearch"));
    for (const char* n : {"mnuUp", "mnuDown"})
        menu->addItem(QString::fromLatin1(n), QString::fromLatin1(n));
    menu->addSeparator(QStringLiteral("Sep1"));
    menu->addItem(QStringLiteral("mnuJkn"), QStringLiteral("「詳細」フォーム(&Z)"));
    env.app.windows.addExisting(QStringLiteral("frmMenu"), &menuForm);
    QStringList offered;
    // The chooser takes the place of the user at the popup menu. It records the visible entries
    // and returns an empty text, which chooses nothing, so the test sees what was offered without
    // starting a command.
    PopupMenu::setChooser([&](const PopupMenu& m) {
        offered = m.visibleItems();
        return QString();
    });

    frmSdata& w = openWith(someSums());
    clickCell(w, 130, kRightButton, 1);   // on its count cell
    EXPECT_EQ(st.strJknValue, QStringLiteral("130"));
    EXPECT_EQ(st.bytMenuSource, 37);
    // The menu is shared with the search, so its other two entries and the separator must be
    // hidden here.
    EXPECT_EQ(offered, QStringList({QStringLiteral("mnuJkn")}));
    EXPECT_EQ(w.bytMouseRight, 1);
    // The release was on the count cell, yet the selection moves to the sum's column. The value
    // for the details is taken from there.
    EXPECT_EQ(w.MSFlexGrid1->col(), cellOf(w, 130).col);

    w.gridMouseUp(kRightButton, 20, 0, 20, 0);
    EXPECT_EQ(env.texts().last(), QStringLiteral("数値が何も選択されていません。"));

    // A sum the table does not hold, as a never-seen sum added later.
    w.MSFlexGrid1->setTextMatrix(5, 0, QStringLiteral("33"));
    w.gridMouseUp(kRightButton, 5, 0, 5, 0);
    EXPECT_EQ(env.texts().last(),
              QStringLiteral("総データ ＞月木データのデータには目的の総数は見つかりませんでした。"));

    const int boxes = env.fx.msg.count();
    w.gridMouseUp(kRightButton, 0, 0, 0, 0);
    EXPECT_EQ(env.fx.msg.count(), boxes) << "the header row only focuses the window";
    // The chooser is set for the whole class and holds a reference to a local list, so it must be
    // removed before the test returns.
    PopupMenu::setChooser(nullptr);
    menuForm.unload();
    env.app.windows.remove(QStringLiteral("frmMenu"));
}

TEST_F(SdataTest, HandMarksThroughTheWindow)
{
    frmSdata& w = openWith(someSums());
    w.Option1[2]->setValue(true);
    EXPECT_EQ(st.bytSdataColor, 2);
    EXPECT_EQ(w.lbl[53]->caption(), QStringLiteral("桃色のセルの回数を一括変更"));
    EXPECT_EQ(w.lbl[53]->foreColor(), kPinkMark);
    clickCell(w, 75);
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(1, 0), kPinkMark);
    EXPECT_EQ(w.bytMouseRight, 0);
    // The command goes back to the first hand colour and turns the pink mark on 75 green. The cyan
    // mark set next must then survive, since clearOneColour takes away just the colour it is
    // given.
    w.Command19_Click();
    EXPECT_TRUE(w.Option1[0]->value());
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(1, 0), kGreenMark);
    w.MSFlexGrid1->setCellBackColorAt(2, 0, kCyanMark);
    w.clearOneColour(kGreenMark);
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(1, 0), kSumBack);
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(2, 0), kCyanMark);
    // A press in the header row clears everything.
    w.gridMouseUp(kLeftButton, 0, 0, 3, 0);
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(2, 0), kSumBack);
    // Commands do nothing while another runs.
    st.bytBusy = 1;
    w.Command19_Click();
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(2, 0), kSumBack);
    st.bytBusy = 0;
}

TEST_F(SdataTest, RedRulesThroughTheWindow)
{
    frmSdata& w = openWith(someSums());
    // A spinner selects its rule; rule 0 with X = 2 marks 75 (2) and 130 (4).
    w.UpDown1->setValue(2);
    w.UpDown1->setValue(1);
    // Passing through 1 makes this a real change to 2, whatever value the spinner held after
    // loading. The change is what selects rule 0.
    w.UpDown1->setValue(2);
    EXPECT_TRUE(w.Option3[0]->value());
    EXPECT_EQ(st.bytSdataJouken, 0);
    w.Command2_Click();
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(1, 1), kRedMark);
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(2, 1), kCountBack);
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(3, 1), kRedMark);
    EXPECT_TRUE(w.Command3->isEnabled());

    // A list check that fails leaves no red at all.
    w.Text2->setText(QStringLiteral("45,045"));
    // Typing into the box has already selected rule 11, without a click on it. The check compares
    // numbers and not texts, so 45 and 045 count as the same sum. The text is stored even though
    // it is refused.
    EXPECT_TRUE(w.Option3[11]->value());
    w.Command2_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("「特定の総数以外」で45が重複しています。"));
    EXPECT_EQ(st.strSdataSosuIgai, QStringLiteral("45,045"));
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(1, 1), kCountBack);
    EXPECT_FALSE(w.Command3->isEnabled());

    w.Text2->setText(QStringLiteral("130"));
    w.Command2_Click();
    // The list names the exceptions: with 130 in it, the count of 130 stays plain while that of
    // 200 turns red.
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(3, 1), kCountBack);
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(4, 1), kRedMark);
    w.Command3_Click();
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(4, 1), kCountBack);
    EXPECT_FALSE(w.Command3->isEnabled());

    // The box filters: a refused text is emptied and the rule stays selected.
    w.Text4->setText(QStringLiteral("012"));
    EXPECT_EQ(env.texts().last(), QStringLiteral("3桁で左側1文字が0はありません。"));
    EXPECT_EQ(w.Text4->text(), QString());
    EXPECT_TRUE(w.Option3[13]->value());
    // The line break is removed and the 5 is kept, in contrast to the refused text above, which
    // empties its box. Both boxes select their own rule, 12 and 13.
    w.Text3->setText(QStringLiteral("5\r\n"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("5"));
    EXPECT_TRUE(w.Option3[12]->value());
    w.Command2_Click();
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(1, 1), kCountBack) << "75 ends in 5";
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(2, 1), kRedMark);
}

// ---- the draw --------------------------------------------------------------------

TEST_F(SdataTest, DrawIsWeightedByTheCounts)
{
    frmSdata& w = openWith(someSums());
    w.Option2[1]->setValue(true);
    clickCell(w, 75);    // count 2
    clickCell(w, 200);   // count 1
    int drawn75 = 0, drawn200 = 0;
    constexpr int kRuns = 300;
    for (int i = 0; i < kRuns; ++i) {
        // Each run is a complete draw. With 75 in the work list twice and 200 once, 75 should come
        // in two runs out of three.
        w.prcSosuChusen();
        const QString s = w.lbl[4]->caption();
        drawn75 += s == QStringLiteral("75");
        drawn200 += s == QStringLiteral("200");
    }
    EXPECT_EQ(drawn75 + drawn200, kRuns);
    // Over 300 runs the share has a standard deviation of about 0.027, so a tolerance of 0.08
    // allows roughly three of them. Fewer runs would need a wider one.
    EXPECT_NEAR(double(drawn75) / kRuns, 2.0 / 3.0, 0.08);
    EXPECT_TRUE(w.Command9->isEnabled());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
    EXPECT_EQ(w.lbl[4]->foreColor(), Color(0x00C000));
    // Equal widths mean that the progress bar reached the end of its frame.
    EXPECT_EQ(w.Shape24->width(), w.Shape23->width());
    // With the sound on the end sound plays and no box is shown.
    EXPECT_TRUE(env.texts().isEmpty());
    EXPECT_EQ(env.fx.sound.commands().mid(0, 2),
              QStringList({QStringLiteral("stop mp3data"), QStringLiteral("play mp3data from 0")}));
}

TEST_F(SdataTest, DrawWithTheSoundOffTellsAndRedUsesRedCounts)
{
    st.bytSound = 0;
    frmSdata& w = openWith(someSums());
    w.Option2[0]->setValue(true);
    // The mark goes on the count cell in row 4, where the red rules put theirs. As 200 is the sole
    // red item, the result is certain without scripted dice.
    w.MSFlexGrid1->setCellBackColorAt(4, 1, kRedMark);   // 200
    clickCell(w, 130);                                    // a green mark plays no part
    w.prcSosuChusen();
    EXPECT_EQ(w.lbl[4]->caption(), QStringLiteral("200"));
    EXPECT_EQ(env.texts(), QStringList({QStringLiteral("総数の抽選が完了しました。")}));
    EXPECT_TRUE(env.fx.sound.commands().isEmpty());
}

// An empty selection differs from a cancelled draw: the old sum is removed, the decision button is
// disabled and a message names the missing colour. A cancelled draw leaves that button as it was
// and says nothing.
TEST_F(SdataTest, NothingToDrawTellsAndDisablesTheDecision)
{
    frmSdata& w = openWith(someSums());
    w.lbl[4]->setCaption(QStringLiteral("130"));
    w.Command9->setEnabled(true);
    w.Option2[1]->setValue(true);
    w.prcSosuChusen();
    EXPECT_EQ(env.texts(), QStringList({QStringLiteral("緑色選択が見つかりませんでした。")}));
    EXPECT_EQ(w.lbl[4]->caption(), QString());
    EXPECT_FALSE(w.Command9->isEnabled());
    EXPECT_FALSE(w.Shape24->isVisible());
}

TEST_F(SdataTest, ACancelledDrawLeavesNoErrorBehind)
{
    frmSdata& w = openWith(someSums());
    w.Option2[1]->setValue(true);
    clickCell(w, 130);
    // The wait dialog's cancel during the collection.
    env.fx.pump.onPump = [&] {
        // Busy together with a disabled window is the state while the draw runs, so the cancel
        // cannot hit the opening or the clicks before it.
        if (st.bytBusy == 1 && !w.isEnabled())
            st.bytErr = 1;
    };
    w.prcSosuChusen();
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(w.lbl[4]->caption(), QString());
    EXPECT_TRUE(env.texts().isEmpty());
    EXPECT_FALSE(w.Shape24->isVisible());
    EXPECT_EQ(st.bytErr, 0) << "a stale error would make every later right-click miss the sum";

    // The right-click's search still finds the sum in the table.
    PopupMenu::setChooser([](const PopupMenu&) { return QString(); });
    clickCell(w, 130, kRightButton);
    PopupMenu::setChooser(nullptr);
    EXPECT_TRUE(env.texts().isEmpty());
    EXPECT_EQ(st.strJknValue, QStringLiteral("130"));
}

// The wait dialog's cancel during the mixing is seen at the next step of the pass,
// before another item is taken: the draw ends there without a sum, the decision
// button as it was, and leaves no flag behind. A pass over many items takes seconds,
// so waiting for its end would be far too late.
TEST_F(SdataTest, ACancelDuringTheMixingIsSeenWithinOneStepAndDrawsNothing)
{
    frmSdata& w = openWith(someSums());
    markSevenItems(w);
    QStringList& work = env.app.fMain->List2;
    // With seven items these are the first take, one in the middle and the one that leaves a
    // single item. The stop must work at each of these points.
    for (int taken : {1, 3, 6}) {
        SCOPED_TRACE(taken);
        w.lbl[4]->setCaption(QStringLiteral("98"));
        w.Command9->setEnabled(true);
        env.fx.sound.clear();
        // The collection fills the list up to 7; the first pass then takes items out.
        bool full = false;
        qsizetype atCancel = -1, leastAfter = -1;
        env.fx.pump.onPump = [&] {
            // The list passes through the same sizes while it grows. Once it has held 7 items this
            // stays true, so a size of 7 - taken is then known to come from the mixing.
            full = full || work.size() == 7;
            if (atCancel < 0 && full && work.size() == 7 - taken) {
                atCancel = work.size();
                leastAfter = atCancel;
                st.bytErr = 1;
            } else if (atCancel >= 0 && !work.isEmpty()) { // the stop empties it at once
                // The lowest size seen after the cancel is kept. One more take would bring it
                // below atCancel, while the emptying at the stop is left out by the test for an
                // empty list.
                leastAfter = std::min(leastAfter, work.size());
            }
        };
        w.prcSosuChusen();
        env.fx.pump.onPump = nullptr;
        ASSERT_GE(atCancel, 0) << "the mixing never took that many items";
        EXPECT_EQ(leastAfter, atCancel) << "an item was taken after the cancel";
        EXPECT_EQ(w.lbl[4]->caption(), QString());
        EXPECT_TRUE(w.Command9->isEnabled());
        EXPECT_FALSE(w.Shape24->isVisible());
        EXPECT_TRUE(env.texts().isEmpty());
        EXPECT_TRUE(env.fx.sound.commands().isEmpty());
        EXPECT_TRUE(work.isEmpty());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(st.bytErr, 0);
        EXPECT_EQ(st.bytBusy, 0);
    }
}

// Two sums of one item each: the pick takes the mixed list's first item, so the
// drawn sum is whichever the mixing pass took first.
TEST_F(SdataTest, ThePressDrawsTheItemTheMixingPutFirst)
{
    frmSdata& w = openWith(someSums());
    w.Option2[1]->setValue(true);
    clickCell(w, 200);
    clickCell(w, 98);
    QStringList drawn;
    // With two items left, 0.0 picks the first and 0.99 the second, as 0.99 * 2 is 1.98 and is cut
    // to 1. The two rounds thus start the mixed list with different sums.
    for (double firstTake : {0.0, 0.99}) {
        SCOPED_TRACE(firstTake);
        // No digit source and no degree: a timing step draws three times.
        st.bytRndMode = 9;
        st.intRndDegree = 0;
        st.bytWordNum = 0;
        st.bytRendaBusy = 1;
        // One pass (0 of 0 gives 1), its timing step, two takes each after a timing
        // step, then the pick of the first item.
        env.fx.random.setValues({0.0, 0, 0, 0, 0, 0, 0, firstTake, 0, 0, 0, 0.0, 0.0});
        pressAt(&w, pointIn(w.Command8));
        // Nothing may be left over: one pass count, three timing steps of three values, two takes
        // and the pick use 1 + 9 + 2 + 1 = 13 values. A draw with another number of steps would
        // shift the scripted values and fail here.
        EXPECT_EQ(env.fx.random.pending(), 0);
        drawn << w.lbl[4]->caption();
        EXPECT_TRUE(w.Command9->isEnabled());
        EXPECT_EQ(st.bytBusy, 0);
        // The release's click draws again, on unscripted dice.
        releaseAt(&w, pointIn(w.Command8));
    }
    ASSERT_EQ(drawn.size(), 2);
    // The sets are compared without regard to order, so the test asks that each sum came once and
    // not which take gave which.
    EXPECT_EQ(QSet<QString>(drawn.begin(), drawn.end()), (QSet<QString>{QStringLiteral("98"), QStringLiteral("200")}));
}

// 総数を抽選 pressed as the user presses it, then キャンセル on the wait dialog while the
// draw collects its work list or mixes it: the draw stops at the step that brought
// the press. No item is taken or added after it, the progress does not move, no sum
// is drawn and the draw takes no further step.
TEST_F(SdataTest, TheWaitDialogsCancelStopsTheDrawWithinOneStep)
{
    struct Phase {
        const char* name;
        bool mixing;   // false: while the list is collected
        qsizetype at;  // the list's size at the press
    };
    // The list of seven is stopped while it grows at 2 and at 6, one short of complete, and while
    // it shrinks at 5, when two items have been taken out.
    for (const Phase ph : {Phase{"collecting", false, 2}, Phase{"collecting, last item", false, 6},
                           Phase{"mixing", true, 5}}) {
        SCOPED_TRACE(ph.name);
        frmSdata& w = openWith(someSums());
        markSevenItems(w);
        env.fx.sound.clear();
        QStringList& work = env.app.fMain->List2;
        bool full = false, pressed = false;
        int pumpsAfter = 0;
        int progressAtPress = -1;
        qsizetype workAtPress = -1;
        env.fx.pump.onPump = [&] {
            if (pressed) {
                ++pumpsAfter;
                return;
            }
            full = full || work.size() == 7;
            // The size alone is ambiguous, so it counts together with whether the list was already
            // full. The wait dialog must be visible too, because its button is really clicked.
            if (full == ph.mixing && work.size() == ph.at && env.app.fWait && env.app.fWait->isVisible()) {
                // This is set before the click, so that a message pass caused by the click or
                // coming after it is counted as a further step.
                pressed = true;
                progressAtPress = w.Shape24->width();
                workAtPress = work.size();
                clickOn(env.app.fWait->Command1);
            }
        };
        clickOn(w.Command8);
        env.fx.pump.onPump = nullptr;
        ASSERT_TRUE(pressed) << "the draw never reached that step";
        EXPECT_EQ(pumpsAfter, 0) << "the draw went on stepping after the cancel";
        // The bar is hidden by the stop but keeps its width, which is why the width at the press
        // can still be compared.
        EXPECT_EQ(w.Shape24->width(), progressAtPress) << "the progress moved after the cancel";
        EXPECT_FALSE(w.Shape24->isVisible());
        EXPECT_TRUE(work.isEmpty());
        EXPECT_GE(workAtPress, 0);
        EXPECT_EQ(w.lbl[4]->caption(), QString());
        EXPECT_TRUE(env.texts().isEmpty());
        EXPECT_TRUE(env.fx.sound.commands().isEmpty());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(st.bytErr, 0);
        EXPECT_EQ(st.bytBusy, 0);
        w.unload();
    }
}

// Here the draw is ended by the closing flag and not by the error flag. It must stop just as
// quietly, with no sum and no message, and still release the busy flag and empty the shared work
// list.
TEST_F(SdataTest, ClosingDuringTheDrawEndsItWithoutASum)
{
    frmSdata& w = openWith(someSums());
    w.Option2[1]->setValue(true);
    clickCell(w, 130);
    // The closing comes while a mixing pass has taken an item out of the list.
    env.fx.pump.onPump = [&] {
        if (env.app.fMain->List2.size() == 3)
            st.bytSdataEnd = 1;
    };
    w.prcSosuChusen();
    env.fx.pump.onPump = nullptr;
    EXPECT_EQ(w.lbl[4]->caption(), QString());
    EXPECT_TRUE(env.texts().isEmpty());
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_TRUE(env.app.fMain->List2.isEmpty());
}

// ---- the decision ------------------------------------------------------------------

struct DecisionCase {
    const char* drawn;
    const char* kind;
    // The sum is split into digits, with 0 for a missing hundred: 98 gives 0, 9 and 8. The last
    // field is the expected bytYoubi, which follows from the kind of data: 1 for 月, 2 for 木 and 0
    // for both.
    int hundreds, tens, ones, youbi;
};

TEST_F(SdataTest, DecisionHandsTheSumToTheCountScreen)
{
    const DecisionCase cases[] = {{"156", "木データ", 1, 5, 6, 2}, {"98", "月データ", 0, 9, 8, 1},
                                  {"201", "月木データ", 2, 0, 1, 0}};
    env.wireCountScreen();
    for (const DecisionCase& c : cases) {
        // None of the cases expects 7, so a decision that failed to set the value would be
        // noticed, also in the later rounds.
        st.bytYoubi = 7;
        env.sosu->label("Label109")->setCaption(QString::fromUtf8(c.kind));
        // The decision of the round before has hidden the sum screen, so it is shown again.
        // Otherwise the check that it gets hidden would pass without any effect of the decision.
        env.sosu->showForm();
        frmSdata& w = openWith(someSums());
        w.lbl[4]->setCaption(QString::fromLatin1(c.drawn));
        w.Command9_Click();
        EXPECT_EQ(st.intSosu, QString::fromLatin1(c.drawn).toInt()) << c.drawn;
        EXPECT_TRUE(env.sosu->Option1[7]->value()) << c.drawn;
        EXPECT_EQ(st.bytSosuMode, 7);
        EXPECT_EQ(st.bytHyaku7, c.hundreds);
        EXPECT_EQ(st.bytJyu7, c.tens);
        EXPECT_EQ(st.bytIchi7, c.ones);
        EXPECT_EQ(env.sosu->UpDown11->value(), c.hundreds);
        EXPECT_EQ(env.sosu->UpDown12->value(), c.tens);
        EXPECT_EQ(env.sosu->UpDown13->value(), c.ones);
        EXPECT_EQ(st.bytYoubi, c.youbi);
        EXPECT_EQ(st.bytSdataKettei, 1);
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(st.bytSdataOpen, 0);
        // The hand-over is complete when the sum screen is hidden, the count screen is loaded and
        // the two screen flags have changed places.
        EXPECT_FALSE(env.sosu->isVisible());
        EXPECT_TRUE(env.kosu->isLoaded());
        EXPECT_EQ(st.bytSosuGamen, 0);
        EXPECT_EQ(st.bytKosuGamen, 1);
        EXPECT_EQ(st.bytBusy, 0);
        env.kosu->unload();
        st.bytSdataOpen = 0;
    }
}

TEST_F(SdataTest, DecisionRefusedWithoutASumOrAConfirmedClock)
{
    env.wireCountScreen();
    frmSdata& w = openWith(someSums());
    w.Command9_Click();
    EXPECT_EQ(env.texts(), QStringList({QStringLiteral("総数が決定されていません。")}));
    EXPECT_TRUE(w.isLoaded());

    w.lbl[4]->setCaption(QStringLiteral("130"));
    // An empty result from the web request makes the check of the clock fail. That check has to
    // come before anything is written: the sum, the option on the sum screen and the open window
    // must all be as they were.
    env.fx.http.handler = [](const QString&, int) { return HttpResult{}; };
    const int16_t sumBefore = st.intSosu;
    w.Command9_Click();
    EXPECT_EQ(env.texts().last(), timeCheckFailedText());
    EXPECT_TRUE(w.isLoaded());
    EXPECT_FALSE(env.kosu->isLoaded());
    EXPECT_EQ(st.intSosu, sumBefore);
    EXPECT_FALSE(env.sosu->Option1[7]->value());
    EXPECT_EQ(st.bytBusy, 0);
}

TEST_F(SdataTest, AFailedCountScreenGivesTheWizardBackToTheSumScreen)
{
    env.wireCountScreen();
    // The count screen reports a failure by raising the error flag while it loads. The decision
    // must then unload it, show the sum screen again with its flag back at 1, and lower the error
    // flag. The distribution window stays closed.
    env.kosu->onLoad = [this] { st.bytErr = 1; };
    env.sosu->showForm();
    frmSdata& w = openWith(someSums());
    w.lbl[4]->setCaption(QStringLiteral("130"));
    w.Command9_Click();
    EXPECT_FALSE(env.kosu->isLoaded());
    EXPECT_TRUE(env.sosu->isVisible());
    EXPECT_EQ(st.bytSosuGamen, 1);
    EXPECT_EQ(st.bytErr, 0);
    EXPECT_FALSE(w.isLoaded());
}

// No count screen is wired in this test, so the decision finds none to open. The outcome for the
// user is the same as after a failed load, and the wait dialog must not be left behind.
TEST_F(SdataTest, WithoutACountScreenTheSumScreenComesBack)
{
    env.sosu->showForm();
    frmSdata& w = openWith(someSums());
    w.lbl[4]->setCaption(QStringLiteral("130"));
    w.Command9_Click();
    EXPECT_TRUE(env.sosu->isVisible());
    EXPECT_EQ(st.bytSosuGamen, 1);
    EXPECT_FALSE(fncFormLoaded(env.app, QStringLiteral("frmWait")));
}

TEST_F(SdataTest, DoubleClickOpensTheDetailsForTheSum)
{
    env.wireDetails();
    frmSdata& w = openWith(someSums());
    const CellPos p = cellOf(w, 130);
    // The double-click lands on the count, but the details are opened for the sum to its left.
    // Drawing of the grid must be switched on again afterwards.
    w.gridDblClick(p.row, p.col + 1);   // its count cell
    EXPECT_TRUE(env.jkn->isLoaded());
    EXPECT_EQ(st.strJknValue, QStringLiteral("130"));
    EXPECT_EQ(st.bytJknColumn, 2);
    EXPECT_EQ(st.bytJknMatch, 1);
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_TRUE(w.MSFlexGrid1->redraw());
    env.jkn->unload();

    // A details screen that asks to be closed while loading is unloaded at once.
    env.jkn->onLoad = [this] { st.bytJknClose = 1; };
    w.gridDblClick(p.row, p.col);
    EXPECT_FALSE(env.jkn->isLoaded());
    // The request to close is lowered once it has been carried out, so that it does not close the
    // next details screen as well.
    EXPECT_EQ(st.bytJknClose, 0);

    // Empty cells, the header row and a double-click after a right release do nothing.
    env.jkn->onLoad = nullptr;
    const int loads = env.jkn->loads;
    w.gridDblClick(20, 0);
    w.gridDblClick(0, 0);
    PopupMenu::setChooser([](const PopupMenu&) { return QString(); });
    // The release sets bytMouseRight to 1, and that is what makes the following double-click on a
    // valid sum do nothing. The count of loads taken before shows that no case opened the details.
    w.gridMouseUp(kRightButton, p.row, p.col, p.row, p.col);
    PopupMenu::setChooser(nullptr);
    w.gridDblClick(p.row, p.col);
    EXPECT_EQ(env.jkn->loads, loads);
}

// ---- count edits -------------------------------------------------------------------

TEST_F(SdataTest, BulkChangeOfTheHandColoursCounts)
{
    frmSdata& w = openWith(someSums());
    clickCell(w, 75);
    clickCell(w, 200);
    w.Text1->setText(QStringLiteral("5"));
    // The answer has to be queued before the click, since the question is asked and answered
    // inside the command.
    env.fx.msg.pushAnswer(MsgAnswer::Yes);
    w.Command10_Click();
    EXPECT_EQ(countOf(w, 75), QStringLiteral("5"));
    EXPECT_EQ(countOf(w, 200), QStringLiteral("5"));
    // The total is 5 for 75, 1 for 98, 4 for 130 and 5 for 200, which makes 15.
    EXPECT_EQ(w.lbl[1]->caption(), QStringLiteral("データ数：15"));
    EXPECT_EQ(env.texts().last(), QStringLiteral("緑色選択したセルの回数を一括変更しますか？"));

    env.fx.msg.pushAnswer(MsgAnswer::No);
    w.Text1->setText(QStringLiteral("9"));
    w.Command10_Click();
    EXPECT_EQ(countOf(w, 75), QStringLiteral("5"));

    w.Text1->setText(QStringLiteral("07"));
    // A leading zero is noticed by the command, before its question, so no answer is queued here.
    // The 81 below is refused while typing and empties the box, which leads to the message about
    // missing input.
    w.Command10_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("テキストボックスの数値の左側は0以外にして下さい。"));
    w.Text1->setText(QStringLiteral("81"));
    EXPECT_EQ(env.texts().last(), QStringLiteral("1～80までの数値のみ使用出来ます。"));
    EXPECT_EQ(w.Text1->text(), QString());
    w.Command10_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("テキストボックスに数値を入力して下さい。"));
}

TEST_F(SdataTest, AStoppedPlusMinusLeavesTheTotalEqualToTheCounts)
{
    frmSdata& w = openWith(someSums());
    // Red counts 2 (75) and 1 (200): -2 lowers none... use -1: 75 goes to 1, 200 stops at 0.
    w.MSFlexGrid1->setCellBackColorAt(1, 1, kRedMark);
    w.MSFlexGrid1->setCellBackColorAt(4, 1, kRedMark);
    w.Option6[0]->setValue(true);
    w.UpDown7->setValue(-1);
    EXPECT_EQ(st.intSdataPmX, -1);
    // The cells are changed one after the other: 75 goes from 2 to 1, then 200 would go from 1 to
    // 0 and the command stops. The change already made stays, so the total is 1 + 1 + 4 + 1 = 7.
    w.Command14_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("0以下の設定は出来ません。"));
    EXPECT_EQ(countOf(w, 75), QStringLiteral("1"));
    EXPECT_EQ(countOf(w, 200), QStringLiteral("1"));
    EXPECT_EQ(w.lbl[1]->caption(), QStringLiteral("データ数：7"))
        << "the total follows the counts changed before the stop";
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_TRUE(w.MSFlexGrid1->redraw());

    w.UpDown7->setValue(3);
    w.Command14_Click();
    // Both red counts rise from 1 to 4, so the total is 4 + 1 + 4 + 4 = 13.
    EXPECT_EQ(w.lbl[1]->caption(), QStringLiteral("データ数：13"));

    w.Option6[3]->setValue(true);
    w.Command14_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("桃色選択が見つかりませんでした。"));
}

TEST_F(SdataTest, AddOneToEveryCountAndTheStatistics)
{
    frmSdata& w = openWith(someSums());
    clickCell(w, 130);
    w.Command15_Click();
    EXPECT_EQ(countOf(w, 130), QStringLiteral("5"));
    EXPECT_EQ(countOf(w, 98), QStringLiteral("2"));
    EXPECT_EQ(w.lbl[1]->caption(), QStringLiteral("データ数：12"));
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(cellOf(w, 130).row, 0), kSumBack) << "every mark goes first";

    // The upper limit is 80, so adding one to this count is refused. The sum 130 comes after 98 in
    // the grid and keeps its 5.
    w.MSFlexGrid1->setTextMatrix(cellOf(w, 98).row, 1, QStringLiteral("80"));
    w.Command15_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("数値は80以下まで可能です。"));
    EXPECT_EQ(countOf(w, 130), QStringLiteral("5"));

    // Counts 3, 4 and 4 in green: 11 / 3.
    w.MSFlexGrid1->setTextMatrix(cellOf(w, 75).row, 1, QStringLiteral("3"));
    w.MSFlexGrid1->setTextMatrix(cellOf(w, 98).row, 1, QStringLiteral("4"));
    w.MSFlexGrid1->setTextMatrix(cellOf(w, 130).row, 1, QStringLiteral("4"));
    for (int s : {75, 98, 130})
        clickCell(w, s);
    w.Option4[1]->setValue(true);
    EXPECT_EQ(st.bytSdataAveColor, 1);
    // The marks are on the sums, while the average is taken over the counts to their right, shown
    // with two decimals: 11 / 3 is 3.67. The other command counts the marked cells, here 3.
    w.Command17_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("緑色選択された1つ右側の回数の平均は3.67です。"));
    w.Command18_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("緑色選択された数は3です。"));
    w.Option4[0]->setValue(true);
    w.Command17_Click();
    EXPECT_EQ(env.texts().last(), QStringLiteral("赤色選択されたセルが見つかりませんでした。"));
    // The colour options must be usable again after the commands, including the one that ended
    // with a message.
    for (OptionButton* o : w.Option4.controls())
        EXPECT_TRUE(o->isEnabled());
}

// ---- never-seen sums ---------------------------------------------------------------

TEST_F(SdataTest, NeverSeenSumsRebuildTheGridFromThePool)
{
    st.bytNewSosu = 1;
    frmSdata& w = openWith(someSums());
    // The pool holds the past sums and two that never came, while the second list holds the past
    // sums alone. A sum in the first and not in the second is what makes it never seen.
    QStringList pool = someSums();
    pool << QStringLiteral("33") << QStringLiteral("240");
    env.app.fMain->lst1All = pool;
    QStringList sorted = someSums();
    sorted.sort();
    env.app.fMain->lstTempAll = sorted;

    w.Option5[0]->setValue(true);
    w.Command13_Click();
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("33"));
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(countOf(w, 130), QStringLiteral("4"));
    // In mode 0 each never-seen sum enters with the count 1 and the past counts stay: 8 + 2 = 10.
    // As 33 is smaller than 75 it takes row 1 and moves the others down.
    EXPECT_EQ(w.lbl[1]->caption(), QStringLiteral("データ数：10"));
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(1, w.bytGridCols - 1), kCountBack);

    // Changing X selects mode 1 and clears the marks at once.
    clickCell(w, 130);
    w.UpDown6->setValue(2);
    EXPECT_TRUE(w.Option5[1]->value());
    EXPECT_EQ(st.bytSdataAddMode, 1);
    EXPECT_EQ(w.MSFlexGrid1->cellBackColorAt(cellOf(w, 130).row, 0), kSumBack);
    w.Command13_Click();
    // In mode 1 the X of 2 is added to the past sums, so 130 goes from 4 to 6, while 33 and 240
    // keep the count 1.
    EXPECT_EQ(countOf(w, 130), QStringLiteral("6"));
    EXPECT_EQ(countOf(w, 33), QStringLiteral("1"));
    EXPECT_EQ(w.lbl[1]->caption(), QStringLiteral("データ数：18"));   // 10 + 2 × 4 distinct sums
    EXPECT_EQ(st.bytBusy, 0);
    EXPECT_TRUE(env.app.fMain->List2.isEmpty());

    // Back to the start shows the past sums only.
    w.Command12_Click();
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 0), QStringLiteral("75"));
}

} // namespace

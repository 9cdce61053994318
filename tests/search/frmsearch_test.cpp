// The search window on stand-ins of the sum and count screens filled from the real
// history: opening and closing over either screen, the column and condition
// choice, the fields, the search command's frame, the CSV export, row deletion and
// the narrowing of the count screen.

#include "searchenv.h"

#include "platform/textfile.h"
#include "support/pointer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace hk;
using namespace hk::test;

namespace {

// The tests read state through these colours. A condition's foreColor tells chosen, resting or
// hovered, and a field's backColor tells whether the chosen condition uses it (kUsed) or not
// (kGrey).
constexpr Color kChosen = 0xFFFF00;
constexpr Color kResting = 0x80FFFF;
constexpr Color kHover = 0x0080FF;
constexpr Color kUsed = 0xC0FFC0;
constexpr Color kGrey = 0xC0C0C0;

// Gives the indexes as strings in ascending order, so one comparison covers all 19 options and a
// failure prints the whole set. Disabled options are simply absent.
QStringList enabledOptions(frmSearch& s)
{
    QStringList on;
    for (int i = 0; i < 19; ++i)
        if (s.Option2[i]->enabled())
            on << QString::number(i);
    return on;
}

// Returns the lowest set option, or -1 when none is set. Callers compare it with an expected
// index, so a window that opened with no choice fails there instead of passing unnoticed.
int chosenOption(frmSearch& s)
{
    for (int i = 0; i < 19; ++i)
        if (s.Option2[i]->value())
            return i;
    return -1;
}

// ---- opening and closing ------------------------------------------------------

TEST(SearchWindow, OpensOverTheCountScreen)
{
    SearchEnv e;
    frmSearch& s = e.openFromCount();
    EXPECT_EQ(e.app.st.bytKosuGamen, 1);
    EXPECT_EQ(e.app.st.bytSosuGamen, 0);
    EXPECT_FALSE(e.kosu.isEnabled());
    EXPECT_FALSE(e.sosu.isLoaded());
    EXPECT_EQ(s.caption(), QStringLiteral("Hoshikazu  検索"));
    // Twelve entries give the stored column numbers 0 to 11. The last of them, 11, is what the
    // later tests see stored for 新規.
    EXPECT_EQ(s.Combo1->listCount(), 12);
    // The same number means different columns on the two screens: 6 is 間隔合計 here but 奇数偶数割合 over
    // the sum screen. That is why the state keeps one column number for each screen.
    EXPECT_EQ(s.Combo1->list(5), QStringLiteral("奇数偶数割合"));
    EXPECT_EQ(s.Combo1->list(6), QStringLiteral("間隔合計"));
    EXPECT_EQ(s.Combo1->text(), QStringLiteral("奇数偶数割合")); // the default column 5
    EXPECT_TRUE(s.Command11->enabled());
    EXPECT_EQ(s.Command11->toolTipText(), QStringLiteral("個数決定画面に表示されているリストを検索したリストに絞り込みます"));
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(s.resetButton(k)->enabled());
    // Every result list starts hidden and disabled. A finished search is what brings List1 into
    // view, as the search command tests check.
    for (ListBox* l : s.lst) {
        EXPECT_FALSE(l->enabled());
        EXPECT_FALSE(l->visible());
    }

    // Leaves something behind in List2 and the stop flag, so the checks after the close show that
    // closing empties both and are not just reading untouched defaults.
    e.main->List2 << QStringLiteral("x");
    e.app.st.bytErr = 1;
    s.Command1_Click();
    EXPECT_FALSE(s.isLoaded());
    EXPECT_TRUE(e.kosu.isEnabled());
    EXPECT_TRUE(e.main->List2.isEmpty());
    EXPECT_EQ(e.app.st.bytBusy, 0);
    EXPECT_EQ(e.app.st.bytErr, 0);
}

TEST(SearchWindow, OpensOverTheSumScreen)
{
    SearchEnv e;
    frmSearch& s = e.openFromSum();
    EXPECT_EQ(e.app.st.bytSosuGamen, 1);
    EXPECT_EQ(e.app.st.bytKosuGamen, 0);
    EXPECT_FALSE(e.sosu.isEnabled());
    // Only the screen the window was opened over is disabled. The other one is left alone, so
    // closing has exactly one screen to give back.
    EXPECT_TRUE(e.kosu.isEnabled());
    EXPECT_EQ(s.Combo1->list(5), QStringLiteral("総数"));
    EXPECT_EQ(s.Combo1->list(6), QStringLiteral("奇数偶数割合"));
    EXPECT_EQ(s.Combo1->text(), QStringLiteral("過去の出目データ")); // the default column 4
    EXPECT_FALSE(s.Command11->enabled());
    EXPECT_TRUE(s.Command11->toolTipText().isEmpty());
    // Closes by the user's route instead of the close button used over the count screen. Both
    // routes have to enable the screen beneath again.
    s.userClose();
    EXPECT_TRUE(e.sosu.isEnabled());
}

TEST(SearchWindow, RestoresColumnAndCondition)
{
    // chosen is the option shown after opening, stored and storedColumn are what the state then
    // holds. Column 0 does not allow 12, so 12 falls back to 0; column 8 allows only 1, so 9
    // becomes 1. field2 and field4 show which search fields the resulting condition uses: 5 uses
    // the second but not the fourth, 15 uses both.
    const struct {
        int column, condition;
        int chosen, stored, storedColumn;
        QStringList enabled;
        Color field2, field4;
    } cases[] = {
        {0, 12, 0, 0, 0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "14", "15", "16", "17", "18"}, kGrey, kGrey},
        {0, 13, 0, 0, 0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "14", "15", "16", "17", "18"}, kGrey, kGrey},
        {8, 9, 1, 1, 8, {"1"}, kGrey, kGrey},
        {1, 15, 15, 15, 1, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"}, kUsed, kUsed},
        {1, 5, 5, 5, 1, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"}, kUsed, kGrey},
        // A stored condition past the last option is shown and stored as the last.
        {1, 200, 18, 18, 1, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"}, kUsed, kUsed},
        // A stored column outside the list is the count screen's default column 5.
        {30, 13, 13, 13, 5, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"}, kUsed, kGrey},
    };
    for (const auto& c : cases) {
        // A fresh environment for each case, because opening writes the corrected column and
        // condition back into the state and would change the start of the next case.
        SearchEnv e(60);
        e.app.st.bytKensakuKoumokuKosu = uint8_t(c.column);
        e.app.st.bytKensakuJouken = uint8_t(c.condition);
        frmSearch& s = e.openFromCount();
        const std::string at = std::to_string(c.column) + "/" + std::to_string(c.condition);
        EXPECT_EQ(chosenOption(s), c.chosen) << at;
        EXPECT_EQ(e.app.st.bytKensakuJouken, c.stored) << at;
        EXPECT_EQ(e.app.st.bytKensakuKoumokuKosu, c.storedColumn) << at;
        EXPECT_EQ(enabledOptions(s), c.enabled) << at;
        EXPECT_EQ(s.Option2[c.chosen]->foreColor(), kChosen) << at;
        EXPECT_EQ(s.Text2->backColor(), c.field2) << at;
        // The label goes with its field: it lights up when the second field is in use and greys
        // out together with it.
        EXPECT_EQ(s.Label5->foreColor(), c.field2 == kUsed ? 0x00FF00u : kGrey) << at;
        EXPECT_EQ(s.Text4->backColor(), c.field4) << at;
    }
}

TEST(SearchWindow, StoredSumColumnOutsideTheListIsTheSumDefault)
{
    SearchEnv e(60);
    // 99 is past the end of the list. The fallback is 4, the sum screen's own default, and not the
    // 5 that the count screen falls back to.
    e.app.st.bytKensakuKoumokuSosu = 99;
    frmSearch& s = e.openFromSum();
    EXPECT_EQ(e.app.st.bytKensakuKoumokuSosu, 4);
    EXPECT_EQ(s.Combo1->text(), QStringLiteral("過去の出目データ"));
}

// ---- column and condition choice --------------------------------------------

TEST(SearchWindow, ColumnChoiceSetsTheAllowedConditions)
{
    SearchEnv e(60);
    e.app.st.bytKensakuKoumokuKosu = 1;
    frmSearch& s = e.openFromCount();

    s.Combo1->setText(QStringLiteral("間隔合計"));
    EXPECT_EQ(e.app.st.bytKensakuKoumokuKosu, 6);
    EXPECT_EQ(enabledOptions(s).size(), 19);

    // Puts condition 12 in force first so the switch to 曜日 has something to take away. That column
    // disables 12, and the choice moves to 1, which remains allowed.
    s.Option2[12]->setValue(true);
    s.Option2_Mark(12, true);
    s.Combo1->setText(QStringLiteral("曜日"));
    EXPECT_EQ(e.app.st.bytKensakuKoumokuKosu, 3);
    EXPECT_EQ(chosenOption(s), 1);
    EXPECT_EQ(s.Option2[1]->foreColor(), kChosen);
    EXPECT_EQ(e.app.st.bytKensakuJouken, 12); // until the user picks again
    EXPECT_FALSE(s.Option2[11]->enabled());
    EXPECT_FALSE(s.Option2[13]->enabled());
    EXPECT_TRUE(s.Option2[0]->enabled());

    // A partly typed name becomes "新規": only condition 1 is left.
    s.Combo1->setText(QStringLiteral("回"));
    EXPECT_EQ(s.Combo1->text(), QStringLiteral("新規"));
    EXPECT_EQ(e.app.st.bytKensakuKoumokuKosu, 11);
    EXPECT_EQ(enabledOptions(s), QStringList{QStringLiteral("1")});
    // Here the stored condition moves along with the option, whereas the switch to 曜日 above left
    // 12 stored while option 1 was shown.
    EXPECT_EQ(e.app.st.bytKensakuJouken, 1);
    EXPECT_EQ(s.Text2->backColor(), kGrey);
    EXPECT_EQ(e.app.st.bytKensakuKoumokuSosu, 4); // the other screen's column untouched
}

TEST(SearchWindow, SumScreenHasNoIntervalSumColumn)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromSum();
    s.Combo1->setText(QStringLiteral("総数"));
    EXPECT_EQ(e.app.st.bytKensakuKoumokuSosu, 5);
    // The sum screen's list has no such entry, so the name is treated like a partly typed one and
    // becomes 新規, stored as 11. Only the sum screen's number changes; the count screen's stays at
    // 5.
    s.Combo1->setText(QStringLiteral("間隔合計"));
    EXPECT_EQ(s.Combo1->text(), QStringLiteral("新規"));
    EXPECT_EQ(e.app.st.bytKensakuKoumokuSosu, 11);
    EXPECT_EQ(e.app.st.bytKensakuKoumokuKosu, 5);
    // Back on a column that allows all: every condition again, condition 1 kept.
    s.Combo1->setText(QStringLiteral("回数"));
    EXPECT_EQ(enabledOptions(s).size(), 19);
    EXPECT_EQ(chosenOption(s), 1);
}

TEST(SearchWindow, ChoosingAConditionMarksItsFields)
{
    SearchEnv e(60);
    e.app.st.bytKensakuKoumokuKosu = 1;
    frmSearch& s = e.openFromCount();
    s.Option2_Mark(13, false); // focus alone: marks, stores nothing
    EXPECT_EQ(e.app.st.bytKensakuJouken, 0);
    // Condition 13 works with the second field but not the third, so Text3 and Label6 stay grey
    // while Text2 is marked.
    EXPECT_EQ(s.Text2->backColor(), kUsed);
    EXPECT_EQ(s.Text3->backColor(), kGrey);
    EXPECT_EQ(s.Label6->foreColor(), kGrey);
    s.Option2_Mark(13, true);
    EXPECT_EQ(e.app.st.bytKensakuJouken, 13);
    // Marking one condition has to put the other 18 back to the resting colour, or two of them
    // would look chosen at once.
    for (int j = 0; j < 19; ++j)
        EXPECT_EQ(s.Option2[j]->foreColor(), j == 13 ? kChosen : kResting) << j;
    s.Text3->setText(QStringLiteral("5"));
    s.Option2_Mark(0, true);
    EXPECT_EQ(s.Text3->text(), QStringLiteral("5")); // an unused field keeps its text
}

TEST(SearchWindow, HoverLightsOneConditionUnlessBusy)
{
    SearchEnv e(60);
    e.app.st.bytKensakuKoumokuKosu = 1;
    frmSearch& s = e.openFromCount();
    // Two moves in a row, because lighting 6 must also put 5 back. The chosen condition 0 keeps
    // its own colour throughout.
    s.Option2_MouseMove(5);
    s.Option2_MouseMove(6);
    EXPECT_EQ(s.Option2[6]->foreColor(), kHover);
    EXPECT_EQ(s.Option2[5]->foreColor(), kResting);
    EXPECT_EQ(s.Option2[0]->foreColor(), kChosen);
    s.Option2_MouseMove(0); // over the chosen one: nothing changes
    EXPECT_EQ(s.Option2[6]->foreColor(), kHover);
    s.prcOptColorReset();
    EXPECT_EQ(s.Option2[6]->foreColor(), kResting);
    // While the busy flag is set, a movement lights nothing. Without that, a condition could
    // change colour in the middle of a running command.
    e.app.st.bytBusy = 1;
    s.Option2_MouseMove(18);
    EXPECT_EQ(s.Option2[18]->foreColor(), kResting);
    e.app.st.bytBusy = 0;
}

// A pointer movement as the windowing system delivers it: to the widget under the
// pointer, then on to its parents while nobody takes it.
void pointerOver(QWidget* w, QPoint p = QPoint(12, 6))
{
    // The event carries the local point and its global counterpart, and no button is held, so it
    // counts as hovering and not as dragging.
    QMouseEvent ev(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership. The event can therefore live on the
    // stack, and the colours can be checked as soon as the call returns.
    QApplication::sendEvent(w, &ev);
}

TEST(SearchWindow, HoverByRealPointerEvents)
{
    SearchEnv e(60);
    e.app.st.bytKensakuKoumokuKosu = 0; // the range conditions disabled
    frmSearch& s = e.openFromCount();
    s.show();
    pointerOver(s.Option2[5]);
    EXPECT_EQ(s.Option2[5]->foreColor(), kHover); // not put back by the box beneath
    pointerOver(s.Command12);                     // a button without a handler
    pointerOver(s.Text2);
    EXPECT_EQ(s.Option2[5]->foreColor(), kHover);
    // Over a disabled condition the box beneath gets the movement, and resets.
    pointerOver(s.Picture1, s.Option2[12]->geometry().topLeft() + QPoint(12, 6));
    // sendEvent does no hit testing, so the test itself names Picture1 as the receiver, at a point
    // lying over the disabled option 12. The box clears the hover on 5 and lights nothing, not
    // even the option under the pointer.
    EXPECT_EQ(s.Option2[5]->foreColor(), kResting);
    EXPECT_EQ(s.Option2[12]->foreColor(), kResting);
    pointerOver(s.Option2[7]);
    // The QWidget:: qualifier asks for Qt's own size in pixels, the unit pointerOver works in.
    // Five pixels in from the far corner is still inside the box.
    pointerOver(s.Picture1, QPoint(s.Picture1->QWidget::width() - 5, s.Picture1->QWidget::height() - 5));
    EXPECT_EQ(s.Option2[7]->foreColor(), kResting);
    pointerOver(s.Option2[7]);
    pointerOver(&s, QPoint(3, 3));                // the window's bare area
    EXPECT_EQ(s.Option2[7]->foreColor(), kResting);
    EXPECT_EQ(s.Option2[0]->foreColor(), kChosen);
}

// ---- fields and resets ---------------------------------------------------------

TEST(SearchWindow, FieldsLoseLineBreaksAndSetTheirResetButton)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromCount();
    // Mixes the three kinds of line break, CR LF, LF and CR. All are dropped and the digits close
    // up to 123456. Only the reset button of the field that was filled becomes available.
    s.Text4->setText(QStringLiteral("12\r\n34\n5\r6"));
    EXPECT_EQ(s.Text4->text(), QStringLiteral("123456"));
    EXPECT_TRUE(s.Command10->enabled());
    EXPECT_FALSE(s.Command7->enabled());
    // Blanks stay in the field but do not count as content, so the reset button stays disabled.
    s.Text1->setText(QStringLiteral("   "));
    EXPECT_EQ(s.Text1->text(), QStringLiteral("   "));
    EXPECT_FALSE(s.Command7->enabled());

    s.List1->addItem(QStringLiteral("02037"));
    s.List1->setSelected(0, true);
    // Resetting one field also drops the selection in the result list but leaves its rows.
    // Clearing everything with Command3 further down removes the rows, the hit count and the field
    // texts too.
    s.ResetField_Click(4);
    EXPECT_TRUE(s.Text4->text().isEmpty());
    EXPECT_FALSE(s.Command10->enabled());
    EXPECT_FALSE(s.List1->selected(0));
    EXPECT_EQ(s.List1->listCount(), 1);

    s.Label3->setCaption(QStringLiteral("1"));
    s.Text2->setText(QStringLiteral("7"));
    s.Command3_Click();
    EXPECT_EQ(s.List1->listCount(), 0);
    EXPECT_TRUE(s.Label3->caption().isEmpty());
    EXPECT_TRUE(s.Text2->text().isEmpty());
    EXPECT_FALSE(s.Command8->enabled());
}

// ---- the search command -----------------------------------------------------------

TEST(SearchCommand, NormalisesTermsAndReportsTheCount)
{
    SearchEnv e(120);
    e.app.st.bytKensakuKoumokuKosu = 1;
    e.app.st.bytKensakuJouken = 1;
    frmSearch& s = e.openFromCount();
    // Half-width blanks at both ends and a full-width one in the middle. The search removes them
    // all and writes the cleaned term back into the field.
    s.Text1->setText(QStringLiteral(" 20　37 "));
    s.Command2_Click();
    EXPECT_EQ(s.Text1->text(), QStringLiteral("2037"));
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("検索が完了しました。"));
    EXPECT_EQ(s.Label3->caption(), QString::number(e.app.st.lngKensakuHit));
    EXPECT_EQ(s.List1->listCount(), e.app.st.lngKensakuHit);
    EXPECT_TRUE(s.List1->visible());
    EXPECT_TRUE(s.Text1->enabled());
    EXPECT_TRUE(s.Command7->enabled());
    EXPECT_EQ(e.app.st.bytBusy, 0);
}

TEST(SearchCommand, AFailedCheckUnlocksAndKeepsTheTerms)
{
    SearchEnv e(60);
    e.app.st.bytKensakuKoumokuKosu = 1;
    frmSearch& s = e.openFromCount();
    // Stands for the count of an earlier search, so the test can tell whether a failed check had
    // already emptied it.
    s.Label3->setCaption(QStringLiteral("3"));
    s.Text1->setText(QStringLiteral("12x"));
    s.Command2_Click();
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("「検索１」に使われない文字が含まれています。"));
    EXPECT_EQ(s.Label3->caption(), QStringLiteral("3")); // the character check comes before the count is emptied
    EXPECT_TRUE(s.Combo1->isEnabled());
    EXPECT_TRUE(s.Picture1->isEnabled());
    EXPECT_TRUE(s.Text1->isEnabled());
    EXPECT_EQ(e.app.st.bytBusy, 0);

    // Five digits pass the character check and fail the length check. That one runs after the
    // count is emptied, so the caption is blank now while the term stays for the user to correct.
    s.Text1->setText(QStringLiteral("12345"));
    s.Command2_Click();
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("「回数」の検索で「検索１」の数字が4桁以上になっています。"));
    EXPECT_TRUE(s.Label3->caption().isEmpty());
    EXPECT_EQ(s.Text1->text(), QStringLiteral("12345"));
}

TEST(SearchCommand, QuestionsDecideWhatRuns)
{
    SearchEnv e(60);
    e.app.st.bytKensakuKoumokuKosu = 1;
    frmSearch& s = e.openFromCount();
    // Results on screen and the answer No: nothing runs, the rows stay.
    s.List1->addItem(QStringLiteral("02037"));
    s.Text1->setText(QStringLiteral("2037"));
    // Answers are queued before the command, since its questions are asked and answered while
    // Command2_Click runs. One message in total shows that the No ended everything at the first
    // question.
    e.fx.msg.pushAnswer(MsgAnswer::No);
    s.Command2_Click();
    EXPECT_EQ(s.List1->listCount(), 1);
    EXPECT_EQ(e.fx.msg.count(), 1);
    EXPECT_EQ(e.app.st.bytBusy, 0);

    // Yes, then a term the condition does not use: Yes empties exactly it.
    s.Text3->setText(QStringLiteral("5"));
    // The first Yes goes to the question about searching again over the results, the second to the
    // one about the unused term. That makes the unused-term question text 2, after the question
    // answered No above (0) and the repeated one (1).
    e.fx.msg.pushAnswer(MsgAnswer::Yes);
    e.fx.msg.pushAnswer(MsgAnswer::Yes);
    s.Command2_Click();
    const QStringList texts = e.fx.msg.texts();
    EXPECT_EQ(texts.at(2), QStringLiteral(
        "「検索２」、「検索３」、「検索４」は関係なく検索が行われます、「検索３」を削除しますがよろしいですか？"));
    EXPECT_TRUE(s.Text3->text().isEmpty());
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("検索が完了しました。"));

    // No to that question ends the search with the term kept.
    s.List1->clear();
    // With the rows cleared there is no question about existing results, so the one queued answer
    // meets the question about the unused term. That is why exactly one message is added.
    s.Text2->setText(QStringLiteral("6"));
    e.fx.msg.pushAnswer(MsgAnswer::Cancel);
    const int before = e.fx.msg.count();
    s.Command2_Click();
    EXPECT_EQ(e.fx.msg.count(), before + 1);
    EXPECT_EQ(s.Text2->text(), QStringLiteral("6"));
    EXPECT_TRUE(s.Text1->isEnabled());
}

TEST(SearchCommand, StopsQuietlyWhenStopped)
{
    SearchEnv e(60);
    e.app.st.bytKensakuKoumokuKosu = 1;
    frmSearch& s = e.openFromCount();
    s.Text1->setText(QStringLiteral("2037"));
    // The stop button pressed while the search pumps messages.
    e.fx.pump.onPump = [&] {
        // A disabled Command2 shows that the search has locked the controls, so the stop is not
        // pressed before the search is under way.
        if (!s.Command2->isEnabled())
            s.Command4_Click();
    };
    s.Command2_Click();
    // The hook refers to locals of the test and would run at any later pump, so it is taken off as
    // soon as the command returns.
    e.fx.pump.onPump = nullptr;
    EXPECT_EQ(e.app.st.bytErr, 1);
    EXPECT_TRUE(s.Label3->caption().isEmpty());
    // A stopped search may leave no message at all, so the count is checked before last() is read.
    EXPECT_NE(e.fx.msg.count() > 0 ? e.fx.msg.last().text : QString(), QStringLiteral("検索が完了しました。"));
    EXPECT_EQ(e.app.st.bytBusy, 0);
    EXPECT_TRUE(s.Command2->isEnabled());
}

// 中止(&H) pressed while the walk runs: the row whose step brought the press is not
// tested, so the results hold exactly the rows found before it, and nothing reports
// a finished search.
TEST(SearchCommand, TheStopButtonIsSeenAtTheNextRowAndRecordsNothingAfterIt)
{
    SearchEnv e(60);
    e.app.st.bytKensakuKoumokuKosu = 1;  // 回数
    frmSearch& s = e.openFromCount();
    s.Option2[11]->setValue(true); // 検索１以上
    // With the oldest draw as the lower limit, every one of the 60 rows is a hit. The number of
    // rows in List1 then tells how far the walk has come, which is what the hook below relies on.
    s.Text1->setText(e.kosuColumn(PastCol::Kaisu).last()); // the oldest draw shown
    clickOn(s.Command2);
    ASSERT_EQ(s.List1->listCount(), 60) << "every row is a hit";

    for (int before : {0, 1, 29}) {
        SCOPED_TRACE(before);
        // The stopped run before this one leaves its rows behind. They would raise the question
        // about searching again, so they are cleared, and counting starts from zero each time.
        s.List1->clear();
        e.fx.msg.clear();
        bool pressed = false;
        e.fx.pump.onPump = [&] {
            // Presses once, at the first pump where exactly that many rows are recorded. The
            // hidden List1 marks the walk itself, since the list is shown again only when results
            // are presented. With 29, rows 1 to 29 stay and the thirtieth is not recorded.
            if (!pressed && s.commandRunning() && !s.List1->isVisible() && s.List1->listCount() == before) {
                pressed = true;
                clickOn(s.Command4);
            }
        };
        clickOn(s.Command2);
        e.fx.pump.onPump = nullptr;
        ASSERT_TRUE(pressed);
        EXPECT_EQ(s.List1->listCount(), before) << "a row was recorded after the stop";
        EXPECT_TRUE(s.Label3->caption().isEmpty());
        EXPECT_FALSE(e.fx.msg.texts().contains(QStringLiteral("検索が完了しました。")));
        EXPECT_EQ(e.app.st.bytBusy, 0);
        EXPECT_TRUE(s.Command2->isEnabled());
    }
}

// ---- closing while a command runs ---------------------------------------------------

TEST(SearchWindow, UserCloseDuringACommandStopsItAndClosesAfterwards)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromCount();
    s.List1->addItem(QStringLiteral("02037"));
    const QStringList before = e.kosuColumn(PastCol::Kaisu);
    bool refused = false;
    e.fx.pump.onPump = [&] {
        // The close is tried once, in the middle of the command. refused becomes true only if the
        // window is still loaded right after the request.
        if (s.commandRunning() && s.isLoaded() && !refused) {
            s.userClose();
            refused = s.isLoaded();
        }
    };
    s.Command11_Click();
    e.fx.pump.onPump = nullptr;
    EXPECT_TRUE(refused);          // the close waited for the command
    EXPECT_FALSE(s.isLoaded());    // and came once it returned
    EXPECT_EQ(e.kosuColumn(PastCol::Kaisu), before); // the stopped narrowing changed nothing
    EXPECT_TRUE(e.kosu.isEnabled());
    EXPECT_TRUE(e.kosu.isVisible());
    EXPECT_EQ(e.app.st.bytBusy, 0);
}

TEST(SearchWindow, TheProgramsOwnCloseDuringACommandIsNeverRefused)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromCount();
    s.List1->addItem(QStringLiteral("02037"));
    s.List1->addItem(QStringLiteral("02036"));
    const QStringList before = e.kosuColumn(PastCol::Kaisu);
    bool closedAtOnce = false;
    e.fx.pump.onPump = [&] {
        if (s.commandRunning() && s.isLoaded()) {
            // A close asked for by the program takes effect at once, in contrast to the user's
            // close, which waits. The command then has to come back through its own pump into a
            // form that is already unloaded, and still clear the busy flag.
            s.unload(UnloadMode::Code);
            closedAtOnce = !s.isLoaded();
        }
    };
    s.Command12_Click();
    e.fx.pump.onPump = nullptr;
    EXPECT_TRUE(closedAtOnce);
    EXPECT_FALSE(s.isLoaded());
    EXPECT_TRUE(e.kosu.isEnabled());
    EXPECT_EQ(e.kosuColumn(PastCol::Kaisu), before);
    EXPECT_EQ(e.app.st.bytBusy, 0);
}

// 中止(&H) pressed while the export walks the table, or at its last step before the
// write: no file is written and no success is reported.
TEST(SearchWindow, TheStopButtonDuringTheCsvExportWritesNothing)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromCount();
    // The export does not create the folder itself. With the folder in place, an empty listing
    // means that nothing was written, and not that there was nowhere to write.
    QDir(e.dir.path()).mkpath(QStringLiteral("DataFolder"));
    s.List1->addItem(QStringLiteral("02036"));
    s.List1->addItem(QStringLiteral("02037"));
    for (int at : {3, 30, 62}) { // the table's 60 rows, then the step before the write
        SCOPED_TRACE(at);
        e.fx.msg.clear();
        int pumps = 0;
        bool pressed = false;
        e.fx.pump.onPump = [&] {
            // Pumps count only once the export has disabled its own button, because ++pumps is not
            // reached before that. So 3 and 30 fall inside the walk over the 60 rows, and 62 falls
            // after it.
            if (s.commandRunning() && !s.Command12->isEnabled() && ++pumps == at && !pressed) {
                pressed = true;
                clickOn(s.Command4);
            }
        };
        clickOn(s.Command12);
        e.fx.pump.onPump = nullptr;
        ASSERT_TRUE(pressed);
        EXPECT_TRUE(QDir(e.dir.path() + QStringLiteral("/DataFolder")).entryList({QStringLiteral("*.csv")}).isEmpty());
        EXPECT_FALSE(e.fx.msg.texts().contains(QStringLiteral("CSVファイルを日付時間のファイル名で出力しました。")));
        EXPECT_EQ(e.app.st.bytBusy, 0);
    }
}

TEST(SearchWindow, CloseButtonWhileBusyKeepsTheWindow)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromCount();
    e.app.st.bytBusy = 1;
    s.Command1_Click();
    EXPECT_TRUE(s.isLoaded());
    // No command is running that would clear the flag, so the test puts it back itself before the
    // environment is torn down.
    e.app.st.bytBusy = 0;
}

// ---- CSV, deletion, folder, help ------------------------------------------------------------

TEST(ResultActions, CsvWritesTheFoundRowsOfTheSource)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromCount();
    QDir(e.dir.path()).mkpath(QStringLiteral("DataFolder"));
    // With no results the export stops at a message before it writes anything, so the single file
    // counted below comes from the second press.
    s.Command12_Click();
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("検索されたデータがありません。"));

    // The results are listed as 2036 then 2037, opposite to the table's newest-first order, so the
    // file shows which of the two orders it follows.
    s.List1->addItem(QStringLiteral("02036"));
    s.List1->addItem(QStringLiteral("02037"));
    s.Command12_Click();
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("CSVファイルを日付時間のファイル名で出力しました。"));
    const QStringList files = QDir(e.dir.path() + QStringLiteral("/DataFolder")).entryList({QStringLiteral("CSVデータ_D_*.csv")});
    ASSERT_EQ(files.size(), 1);
    QString text;
    ASSERT_TRUE(readTextFile(e.dir.path() + QStringLiteral("/DataFolder/") + files[0], &text));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // One heading line and two rows. A break after the last row would give a fourth, empty piece.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2037,"))); // table order, not result order
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2036,")));
    EXPECT_TRUE(s.Combo1->isEnabled());
    EXPECT_EQ(e.app.st.bytBusy, 0);
}

TEST(ResultActions, CsvAfterASumScreenSearchIsNamedC)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromSum();
    QDir(e.dir.path()).mkpath(QStringLiteral("DataFolder"));
    s.List1->addItem(QStringLiteral("02037"));
    s.Command12_Click();
    const QStringList files = QDir(e.dir.path() + QStringLiteral("/DataFolder")).entryList({QStringLiteral("*.csv")});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("CSVデータ_C_")));
    QString text;
    ASSERT_TRUE(readTextFile(e.dir.path() + QStringLiteral("/DataFolder/") + files[0], &text));
    EXPECT_TRUE(text.startsWith(QStringLiteral("回数,日付データ,曜日,出目1,出目2,出目3,出目4,出目5,出目6,総数,")));
    // A single break separates the heading from the one row found, so nothing follows the last
    // row.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 1);
}

TEST(ResultActions, CsvFailureIsReported)
{
    // A file where the folder belongs, and no folder at all: the export makes none.
    for (const bool blocked : {true, false}) {
        SCOPED_TRACE(blocked ? "file in the folder's place" : "folder missing");
        SearchEnv e(60);
        frmSearch& s = e.openFromCount();
        const QString folder = e.dir.path() + QStringLiteral("/DataFolder");
        // Both cases start without the folder. The blocked one then puts an ordinary file under
        // that name, so opening a file inside it must fail.
        QDir(folder).removeRecursively();
        if (blocked) {
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        s.List1->addItem(QStringLiteral("02037"));
        // The whole message list is compared below, so only what the export itself reports may be
        // in it.
        e.fx.msg.clear();
        s.Command12_Click();
        EXPECT_EQ(e.fx.msg.texts(), QStringList{QStringLiteral("CSV出力に失敗しました。")});
        EXPECT_EQ(e.fx.msg.last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(QFileInfo(folder).isDir(), false);
        EXPECT_EQ(e.app.st.bytBusy, 0);
        EXPECT_TRUE(s.Text1->isEnabled());
    }
}

TEST(ResultActions, DeleteRemovesTheSelectedRows)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromCount();
    s.Command14_Click();
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("検索されたデータがありません。"));
    for (const char* r : {"00001", "00002", "00003", "00004", "00005"})
        s.List1->addItem(QString::fromLatin1(r));
    s.Label3->setCaption(QStringLiteral("5"));
    // Rows are present but none is selected, which gives a different message from the empty list
    // above and deletes nothing.
    s.Command14_Click();
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("削除するリストを選択して下さい。"));
    s.List1->setListIndex(1);
    // Two neighbouring rows are selected, because removing 00002 moves 00003 into its place. A
    // walk that stepped on after each removal would miss it.
    s.List1->setSelected(1, true);
    s.List1->setSelected(2, true);
    s.Command14_Click();
    EXPECT_EQ(s.List1->items(), (QStringList{QStringLiteral("00001"), QStringLiteral("00004"), QStringLiteral("00005")}));
    // The caption keeps the number of hits the search reported; deleting rows from the list does
    // not lower it to 3.
    EXPECT_EQ(s.Label3->caption(), QStringLiteral("5"));
    s.List1->setListIndex(0);
    for (int i = 0; i < s.List1->listCount(); ++i)
        s.List1->setSelected(i, true);
    s.Command14_Click();
    EXPECT_EQ(s.List1->listCount(), 0);
}

TEST(ResultActions, HelpCopiesTheAddressOrReportsTheBrowser)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromCount();
    // With 0 the help address goes to the clipboard and no message appears. With 1 the browser is
    // started instead, and urlResult makes that start fail so the error is reported.
    e.app.st.bytHelpIE = 0;
    s.Command6_Click();
    EXPECT_TRUE(e.fx.desktop.clipboardText().endsWith(QStringLiteral("/Hoshikazu/shiyouhou.html")));
    EXPECT_EQ(e.fx.msg.count(), 0);
    e.app.st.bytHelpIE = 1;
    e.fx.desktop.urlResult = false;
    s.Command6_Click();
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("ＩＥを起動の際にエラーしました。"));
    EXPECT_EQ(e.app.st.bytBusy, 0);
}

TEST(ResultActions, MemoOpensOnceAndIsRestoredAfterwards)
{
    SearchEnv e(60);
    Form memo(QStringLiteral("frmMemo"));
    e.app.windows.addExisting(QStringLiteral("frmMemo"), &memo);
    frmSearch& s = e.openFromCount();
    s.Command5_Click();
    EXPECT_TRUE(memo.isLoaded());
    EXPECT_EQ(e.app.st.bytBusy, 0);
    // The memo is already loaded at the second press, so the same button brings the minimised
    // window back to normal.
    memo.setFormWindowState(FormWindowState::Minimized);
    s.Command5_Click();
    EXPECT_EQ(memo.formWindowState(), FormWindowState::Normal);
    // The memo lives on this test's stack while the window registry knows it by name. It is
    // unloaded and removed before it goes out of scope, so the registry does not keep a dead
    // window.
    memo.unload();
    e.app.windows.remove(QStringLiteral("frmMemo"));
}

// ---- narrowing the count screen ------------------------------------------------------------

TEST(Narrowing, KeepsTheFoundDrawsAndRebuildsTheBox)
{
    SearchEnv e(120);
    frmSearch& s = e.openFromCount();
    // Read before the narrowing, while draw 2037 is at row 0. Afterwards the table is rebuilt, and
    // this copy is what the kept row and the main window's number list are compared with.
    const QString deme2037 = e.kosu.cell(PastCol::Deme, 0);
    // Makes the narrowing ask first, since it discards the probability settings. No answer is
    // queued and the narrowing goes ahead, so the message box's default here counts as consent.
    e.app.st.bytKakurituSettei = 1;
    s.List1->addItem(QStringLiteral("02037"));
    s.Command11_Click();
    ASSERT_EQ(e.fx.msg.texts().size(), 2);
    EXPECT_EQ(e.fx.msg.texts()[0], QStringLiteral("確率の設定があります、絞込みを行うと確率設定が消えますが、よろしいですか？"));
    EXPECT_EQ(e.fx.msg.last().text, QStringLiteral("検索内容で個数決定画面のリストを絞り込みました。"));
    EXPECT_EQ(e.kosuColumn(PastCol::Kaisu), QStringList{QStringLiteral("2037")});
    EXPECT_EQ(e.kosuColumn(PastCol::Deme), QStringList{deme2037});
    EXPECT_EQ(e.main->List1, deme2037.split(QLatin1Char(',')));
    EXPECT_EQ(e.Label42->caption(), QStringLiteral("選択した絞り込み条件＞検索条件"));
    EXPECT_EQ(e.Label73->caption(), QStringLiteral("＞"));
    EXPECT_EQ(e.Label30->caption(), QStringLiteral("データ数：1"));
    // Left to right with their gaps (to the pixel the twips land on).
    EXPECT_NEAR(e.Label73->left(), e.Label31->left() + e.Label31->width() + 50, 15);
    // Positions are in twips. The tolerance of 15 is one pixel at 96 dpi, 1440 / 96, which covers
    // the rounding of a label placed on whole pixels.
    EXPECT_NEAR(e.Label42->left(), e.Label73->left() + e.Label73->width() + 50, 15);
    EXPECT_NEAR(e.Label30->left(), e.Label42->left() + e.Label42->width() + 150, 15);
    EXPECT_NEAR(e.Label16->left(), e.Label30->left() + e.Label30->width() + 200, 15);
    EXPECT_EQ(e.app.st.bytKakurituSettei, 0);
    EXPECT_EQ(e.app.st.bytShiborikomiZumi, 1);
    EXPECT_TRUE(e.kosu.isVisible());
    EXPECT_EQ(e.app.st.bytBusy, 0);
    // Shows that the refresh after the narrowing did not take the path that ends the program by
    // unloading the main window.
    EXPECT_EQ(e.mainUnloads, 0);

    // Again with the same results: the trail is plain "検索条件" now.
    s.Command11_Click();
    EXPECT_EQ(e.Label42->caption(), QStringLiteral("検索条件"));
    EXPECT_EQ(e.kosuColumn(PastCol::Kaisu), QStringList{QStringLiteral("2037")});
}

TEST(Narrowing, SearchForADrawThenNarrowToIt)
{
    SearchEnv e(300);
    e.app.st.bytKensakuKoumokuKosu = 1;
    e.app.st.bytKensakuJouken = 1;
    // With no earlier trail, the caption becomes just 検索条件, without a separator before it.
    e.Label42->setCaption(QString());
    frmSearch& s = e.openFromCount();
    s.Text1->setText(QStringLiteral("2037"));
    s.Command2_Click();
    // Hits are recorded as the draw number padded to five digits, 02037, while the table column
    // holds 2037. Code that goes between the two has to allow for both forms.
    EXPECT_EQ(s.List1->items(), QStringList{QStringLiteral("02037")});
    EXPECT_EQ(s.Label3->caption(), QStringLiteral("1"));
    s.Command11_Click();
    EXPECT_EQ(e.kosuColumn(PastCol::Kaisu), QStringList{QStringLiteral("2037")});
    EXPECT_EQ(e.Label42->caption(), QStringLiteral("検索条件"));
    EXPECT_EQ(e.Label30->caption(), QStringLiteral("データ数：1"));
    EXPECT_EQ(e.main->List1.size(), 6);

    // The same search on the narrowed table finds the draw again; a draw no longer
    // in the table is not found.
    e.fx.msg.pushAnswer(MsgAnswer::Yes);
    s.Command2_Click();
    EXPECT_EQ(s.List1->items(), QStringList{QStringLiteral("02037")});
    s.Text1->setText(QStringLiteral("2036"));
    e.fx.msg.pushAnswer(MsgAnswer::Yes);
    s.Command2_Click();
    EXPECT_EQ(s.List1->listCount(), 0);
    // A finished search without hits shows 0. An empty caption is what a stopped search leaves, so
    // the two can be told apart.
    EXPECT_EQ(s.Label3->caption(), QStringLiteral("0"));
}

TEST(SearchCommand, AllColumnsOverTheSumScreen)
{
    SearchEnv e(300);
    e.app.st.bytKensakuKoumokuSosu = 0;
    e.app.st.bytKensakuJouken = 0;
    frmSearch& s = e.openFromSum();
    s.Text1->setText(QStringLiteral("U5D1"));
    s.Command2_Click();
    // Every draw found holds the pattern in its up/down cell, in table order.
    int expected = 0;
    // Works out the expected hits independently, from the up/down column alone. Since the search
    // covers all columns, equal counts also show that no other column added a hit.
    for (int i = 0; i < e.sosu.rowCount(); ++i)
        if (e.sosu.cell(PastCol::AveUd, i).contains(QStringLiteral("U5D1")))
            ++expected;
    // Guards against a pattern that matches nothing, in which case the comparisons below would
    // hold without proving anything.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(s.List1->listCount(), expected);
    EXPECT_EQ(s.Label3->caption(), QString::number(expected));
    EXPECT_EQ(e.app.st.lngKensakuHit, expected);
}

TEST(Narrowing, DeclinedOrStoppedChangesNothing)
{
    SearchEnv e(120);
    frmSearch& s = e.openFromCount();
    const QStringList rows = e.kosuColumn(PastCol::Kaisu);
    // Known contents for the number list, so the stopped run can be shown not to have rebuilt it.
    e.main->List1 = {QStringLiteral("01"), QStringLiteral("02")};
    e.app.st.bytKakurituSettei = 1;
    s.List1->addItem(QStringLiteral("02000"));
    e.fx.msg.pushAnswer(MsgAnswer::No);
    s.Command11_Click();
    EXPECT_EQ(e.app.st.bytKakurituSettei, 1);
    EXPECT_EQ(e.kosuColumn(PastCol::Kaisu), rows);

    // Stopped half-way through the table: table, box, trail and weights stay.
    int pumps = 0;
    e.fx.pump.onPump = [&] {
        // The fiftieth pump falls partway through the 120 rows. At that point some rows have
        // already been examined, so unchanged results show that nothing is applied before the walk
        // has finished.
        if (s.commandRunning() && ++pumps == 50)
            s.Command4_Click();
    };
    s.Command11_Click();
    e.fx.pump.onPump = nullptr;
    EXPECT_GE(pumps, 50);
    EXPECT_EQ(e.kosuColumn(PastCol::Kaisu), rows);
    EXPECT_EQ(e.main->List1, (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(e.Label42->caption(), QStringLiteral("選択した絞り込み条件"));
    EXPECT_EQ(e.app.st.bytKakurituSettei, 1);
    EXPECT_EQ(e.app.st.bytShiborikomiZumi, 0);
    EXPECT_TRUE(e.kosu.isVisible());
    EXPECT_EQ(e.app.st.bytBusy, 0);
}

TEST(Narrowing, RefreshFollowsTheChosenStatisticAndRefillsEmptyLists)
{
    SearchEnv e(120);
    frmSearch& s = e.openFromCount();
    e.app.st.bytTokeiMode = 0;
    e.Option5[2]->setValue(true);
    // A draw the table does not hold: the narrowed lists come out empty, so the
    // whole chosen data set is put back before the statistics are recomputed.
    s.List1->addItem(QStringLiteral("09999"));
    s.Command11_Click();
    // The mode follows the option that is set and not the 0 stored before the narrowing.
    EXPECT_EQ(e.app.st.bytTokeiMode, 2);
    EXPECT_EQ(e.kosu.rowCount(), 120);
    EXPECT_GT(e.panel.paints, 0);
    EXPECT_EQ(e.mainUnloads, 0);
}

TEST(Narrowing, AStatisticsRefreshThatFailsEndsTheProgram)
{
    SearchEnv e(120);
    frmSearch& s = e.openFromCount();
    // The newest row's interval sum is no number: the interval-sum statistics of
    // the narrowed table cannot be counted.
    e.app.st.bytTokeiMode = 1;
    e.Option5[1]->setValue(true);
    e.kosu.setListItem(e.kosu.listOf(PastCol::KnkkGk), 0, QStringLiteral("x"));
    // The leading zero turns a four-digit draw number into the five-digit form of the result list,
    // so the row with the unreadable sum is the one the narrowing keeps.
    s.List1->addItem(QStringLiteral("0") + e.kosu.cell(PastCol::Kaisu, 0));
    s.Command11_Click();
    ASSERT_FALSE(e.fx.msg.texts().isEmpty());
    EXPECT_TRUE(e.fx.msg.texts().contains(QStringLiteral("何らかのエラーです、終了します。")))
        << e.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    // The failure is recorded in the end flag and the main window is unloaded exactly once. The
    // busy flag is still released on this path.
    EXPECT_EQ(e.app.st.bytEndErr, 1);
    EXPECT_EQ(e.mainUnloads, 1);
    EXPECT_EQ(e.app.st.bytBusy, 0);
}

TEST(SearchCommand, AnUnexpectedFailureStillGivesTheScreenBack)
{
    // A failure that escapes a command half-way: the controls it locked and the
    // busy flag are given back all the same.
    SearchEnv e(60);
    e.app.st.bytKensakuKoumokuKosu = 1;
    e.app.st.bytKensakuJouken = 1;
    frmSearch& s = e.openFromCount();
    s.Text1->setText(QStringLiteral("2037"));
    bool thrown = false;
    e.fx.pump.onPump = [&] {
        // Waits until Text1 is locked, so the exception leaves the command when there is something
        // to give back. The thrown flag keeps it to a single throw.
        if (s.commandRunning() && !s.Text1->isEnabled() && !thrown) {
            thrown = true;
            throw std::runtime_error("unexpected");
        }
    };
    // The exception reaches the caller, so the command only cleans up behind itself and does not
    // swallow it.
    EXPECT_THROW(s.Command2_Click(), std::runtime_error);
    e.fx.pump.onPump = nullptr;
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(s.commandRunning());
    EXPECT_EQ(e.app.st.bytBusy, 0);
    EXPECT_TRUE(s.Text1->isEnabled());
    EXPECT_TRUE(s.Combo1->isEnabled());
}

TEST(Narrowing, NotOfferedOverTheSumScreen)
{
    SearchEnv e(60);
    frmSearch& s = e.openFromSum();
    s.List1->addItem(QStringLiteral("02037"));
    // Unlocking must not enable every control blindly. The narrowing button was disabled before
    // the lock, because this is the sum screen, and has to stay so after the round trip.
    s.prcKensakuCtlLock();
    s.prcKensakuCtlUnlock();
    EXPECT_FALSE(s.Command11->enabled());
    // The tip is empty when the window opens over this screen and is filled in when the pointer
    // moves over the button, even though the button stays disabled.
    s.Command11_MouseMove();
    EXPECT_EQ(s.Command11->toolTipText(), QStringLiteral("総数決定画面のリストを絞り込みます"));
}

} // namespace

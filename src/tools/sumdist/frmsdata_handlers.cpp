// The sum distribution window's handlers: opening and closing, the grid build,
// the marks, the red rules, the count edits, the never-seen sums, the weighted draw
// and the hand-over to the count screen.

#include "tools/sumdist/frmsdata.h"

#include "core/app.h"
#include "core/wizardstep.h"
#include "core/commandguard.h"
#include "core/frmwait.h"
#include "core/http.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "core/shuffle.h"
#include "core/screens.h"
#include "core/waits.h"
#include "core/windows.h"
#include "core/memomarks.h"
#include "history/statpanel.h"
#include "mainwindow/frmmain.h"
#include "platform/form_focus.h"
#include "platform/vbfunc.h"
#include "tools/sumdist/sdatarules.h"

#include <cmath>

namespace hk {

using namespace sdata;

namespace {

const QString kFrmSosu = QStringLiteral("frmSosu");

// Returns the lowest index from 0 to upTo, both included, whose button exists and is on, or -1.
// Some callers stop one short of the last button on purpose: firstSelected(Option6, 2) looks at 0,
// 1 and 2, and the caller reads -1 as button 3.
int firstSelected(const ControlArray<OptionButton>& opts, int upTo)
{
    for (int i = 0; i <= upTo; ++i)
        if (opts[i] && opts[i]->value())
            return i;
    return -1;
}

// Index 0 is the red of the rules, 1 to 3 are the hand colours. Code that counts the hand colours
// from 0 must therefore add one, as Command10_Click does: hand 0 becomes choice 1, 緑色. The clamp
// keeps a stray choice inside the table.
const char* colourName(int choice)
{
    static const char* names[4] = {"赤色", "緑色", "水色", "桃色"};
    return names[std::clamp(choice, 0, 3)];
}

QString notFoundText(int choice)
{
    return QString::fromUtf8(colourName(choice)) + QStringLiteral("選択が見つかりませんでした。");
}

// The sum screen's controls, reached by their names.
struct SumScreen {
    App& app;

    // The window is looked up afresh on each call and nothing is kept, so a SumScreen may be held
    // across event pumping. The result can be null, which is why control() returns null as well
    // and its callers test the pointer.
    Form* form() const { return findWindow(app, kFrmSosu); }
    template <class T> T* control(const QString& name) const
    {
        Form* f = form();
        return f ? f->findChild<T*>(name) : nullptr;
    }
    // A member of an option array.
    OptionButton* option(const QString& array, int index) const
    {
        return findArrayMember<OptionButton>(form(), array, index);
    }
    QString caption(const QString& label) const { return screenCaption(form(), label); }
    int listCount(const QString& list) const { return screenListCount(form(), list); }
    QStringList items(const QString& list) const { return screenListItems(form(), list); }
    void setEnabled(bool on) const
    {
        if (Form* f = form())
            f->setEnabled(on);
    }
};

} // namespace

// The draw fills this list and prcSdataShuffle reorders it; both fetch it through this call and so
// work on the same one. With a main window the list is shared with the rest of the program, so it
// is emptied before use and again on the way out.
QStringList& frmSdata::scratch()
{
    return app_.fMain ? app_.fMain->List2 : scratch_;
}

// The flags go in by address, so a loop sees a change made while its events are being pumped. The
// third slot stays null here: grid work stops for the end of the program or the closing of this
// window, but not for bytErr.
LoopCtl frmSdata::loop() const
{
    return LoopCtl{app_.svc.pump, &app_.st.bytEnd, nullptr, &app_.st.bytSdataEnd};
}

// Differs from loop() by also watching bytErr, through which a cancel reaches the draw. Code that
// uses it must clear bytErr first and must ask stopped() before anything resets the flag.
LoopCtl frmSdata::drawLoop() const
{
    return LoopCtl{app_.svc.pump, &app_.st.bytEnd, &app_.st.bytErr, &app_.st.bytSdataEnd};
}

// ---------------------------------------------------------------------------
// opening, the build and closing

void frmSdata::Form_Load()
{
    AppState& st = app_.st;
    bytGridCols = 0;
    intDataCount = 0;
    bytKaisuMax = 0;
    bytMouseRight = 0;
    intChusenCount = 0;
    ++opening_;
    settingsShown_ = false;
    doEvents(app_);
    // Events have just been pumped, so a close may already have been handled. Going on would build
    // a grid for a window that is on its way out.
    if (st.bytSdataEnd == 1) {
        unload();
        return;
    }
    for (hk::Label* l : lbl)
        if (l && l->parentWidget() == this && l->top() < 1200)
            l->setTop(l->top() + 40);
    prcSdataGrid();
    // prcSdataGrid can unload the window itself when the program is ending, so the load state is
    // asked again before the remaining controls are touched.
    if (!isLoaded())
        return;
    const int ave = st.bytSdataAveColor <= 3 ? st.bytSdataAveColor : 0;
    Option4[ave]->setValue(true);
}

// The labels are chained: label 3 starts at the right edge of label 7, and label 1 at the right
// edge of label 3. Label 3 must be placed first, and the captions must be set before the call,
// because positions and widths are read as they stand.
void frmSdata::placeDataLabels()
{
    lbl[3]->setLeft(lbl[7]->left() + lbl[7]->width() + 50);
    lbl[1]->setLeft(lbl[3]->left() + lbl[3]->width() + 200);
}

// Builds the grid from the sum screen's lists, both on opening and when Command12_Click resets it.
// A first pass finds how many different sums there are, which fixes the size of the grid; a second
// counts them and fills it. The stored conditions return to the controls last. Each pass can be
// stopped from outside, and after a stop the later passes are skipped.
void frmSdata::prcSdataGrid()
{
    AppState& st = app_.st;
    const SumScreen sosu{app_};
    // Events run during the build, so the window may be closed and opened again meanwhile.
    // Comparing this copy with opening_ tells whether the opening being built for is still the
    // current one; isLoaded() alone could not.
    const quint64 mine = opening_;
    const LoopCtl lp = loop();

    // A window that closed (or closed and opened again) before its build began
    // has nothing to build for: the sum screen must stay as the closing left it.
    if (!isLoaded() || st.bytSdataEnd == 1)
        return;
    doEvents(app_);
    if (!isLoaded() || st.bytSdataEnd == 1 || opening_ != mine)
        return;
    // The sum screen stays disabled for as long as this window is open. Form_QueryUnload enables
    // it again.
    sosu.setEnabled(false);
    bytKaisuMax = 0;

    // Each pair is the number of a label here and the name of the sum screen's label it copies.
    // The entries of lbl are used without a null test, so a number added to this table must belong
    // to a label the window has.
    for (const auto& [dst, src] : std::initializer_list<std::pair<int, const char*>>{
             {37, "Label136"}, {15, "Label115"}, {22, "Label123"}, {38, "Label137"}, {16, "Label116"},
             {23, "Label124"}, {39, "Label138"}, {17, "Label117"}, {24, "Label125"}, {18, "Label118"},
             {25, "Label126"}, {19, "Label119"}, {26, "Label127"}, {20, "Label120"}, {27, "Label128"},
             {40, "Label139"}, {21, "Label121"}, {28, "Label129"}, {41, "Label140"}, {32, "Label131"},
             {33, "Label132"}, {42, "Label141"}, {35, "Label134"}, {36, "Label135"}, {60, "Label12"},
             {62, "Label15"}, {61, "Label24"}, {63, "Label27"}})
        lbl[size_t(dst)]->setCaption(vbLTrim(sosu.caption(QString::fromLatin1(src))));

    // intDataCount has 16 bits, so the list length is capped before the cast: 40000 entries would
    // give 32767 rather than wrap to a negative number.
    intDataCount = int16_t(std::min(sosu.listCount(QStringLiteral("List5")), 32767));
    if (st.bytDataMode == 0)
        lbl[7]->setCaption(QStringLiteral("総データ ＞"));
    else if (st.bytDataMode == 1)
        lbl[7]->setCaption(QString::number(st.intDatasu) + QStringLiteral("回データ ＞"));
    else
        lbl[7]->setCaption(QStringLiteral("第") + QString::number(st.intFromKaisu) + QStringLiteral("回以降 ＞"));
    lbl[3]->setCaption(sosu.caption(QStringLiteral("Label109")));
    lbl[1]->setCaption(QStringLiteral("データ数：") + QString::number(intDataCount));
    placeDataLabels();

    const QStringList sums = sosu.items(QStringLiteral("List1"));
    // A negative result ends the build before bytGridCols or the grid has been changed.
    const int distinct = countDistinctSums(sums, st.intListCount, lp);
    if (distinct < 0)
        return;

    const int pairs = pairsFor(distinct);
    // The sum of a pair stands in an even column and its count in the odd column to the right,
    // with one more column at the end. Five pairs give 2 * 5 + 1 = 11 columns, and the draw gets
    // the pairs back as (11 - 1) / 2 = 5. The grid routines take their width from this field, so
    // it has to change together with the layout.
    bytGridCols = uint8_t(2 * pairs + 1);
    bool stopped = !layoutGrid(*cells_, pairs, false, lp);

    if (!stopped) {
        scratch().clear();
        QList<SumCount> counted;
        int most = 0;
        if (!countSums(sums, intDataCount, lp, &counted, &most, &stopped) && !stopped) {
            // A count that does not fit in a byte: the opener closes the window.
            scratch().clear();
            st.bytErr = 1;
            return;
        }
        if (!stopped) {
            bytKaisuMax = uint8_t(most);
            stopped = !fillGrid(*cells_, counted, distinct, lp);
            // UpDown1 reaches up to the highest count found. The limit is set before
            // restoreSettings writes the spinner's value.
            UpDown1->setMax(bytKaisuMax);
        }
    }
    // Settings go back into the controls only for a window that stays open.
    if (!stopped && !lp.stopped())
        restoreSettings();

    scratch().clear();
    // The decision needs a drawn sum, and the caption of label 4 is the place where that sum is
    // kept. Command9_Click tests the same caption.
    Command9->setEnabled(!lbl[4]->caption().isEmpty());
    setSoundBox(st.bytSound == 1);
    Command16->setToolTipText(st.bytHelpIE == 1 ? QStringLiteral("ヘルプＨＰをＩＥで開きます")
                                                : QStringLiteral("ヘルプＨＰのＵＲＬをクリップボードにコピーします"));

    if (st.bytEnd == 1) {
        unload();
        return;
    }
    // A close during the build (and perhaps a new opening since) must not leave
    // the screen counted as open: the sum screen would never open it again.
    if (isLoaded() && opening_ == mine && st.bytSdataEnd == 0)
        st.bytSdataOpen = 1;
}

void frmSdata::setSoundBox(bool on)
{
    {
        // Only the box's look follows the setting here; its click would clear the marks.
        const EventSuppressor quiet;
        Check1->setValue(on ? 1 : 0);
    }
    // The caption is set here because Check1_Click, which otherwise sets it, is held back by the
    // suppressor above.
    Check1->setCaption(on ? QStringLiteral("♪ON(&Y)") : QStringLiteral("♪OFF(&Y)"));
    Check1->setToolTipText(on ? QStringLiteral("サウンドがONの状態") : QStringLiteral("サウンドがOFFの状態"));
}

// Puts the stored conditions into the controls and replaces values outside a control's range by a
// default, in the stored variable too. Setting a control can run its handler, which writes to the
// same state, so the order of the steps matters throughout.
void frmSdata::restoreSettings()
{
    AppState& st = app_.st;
    // The spinners select their own rule and the spinner of X selects mode 1: the
    // remembered rule and mode are read first and put back afterwards.
    const uint8_t jouken = st.bytSdataJouken;
    const uint8_t addMode = st.bytSdataAddMode;

    // The variable is written before and after the spinner is set. A change handler such as
    // upDownChanged copies the spinner's value into the variable, and the second write makes the
    // restored value win whatever the handler did.
    auto restore = [this](UpDown* u, int labelNo, uint8_t* var, int value) {
        *var = uint8_t(value);
        u->setValue(value);
        lbl[size_t(labelNo)]->setCaption(QString::number(value));
        *var = uint8_t(value);
    };
    // A value outside 1 to 10 becomes 2: a stored 12 shows as 2, a stored 7 stays 7. The argument
    // is worked out before restore() runs, so reading the variable that is about to be overwritten
    // does no harm.
    restore(UpDown1, 2, &st.bytSdataKaisuIjou,
            st.bytSdataKaisuIjou >= 1 && st.bytSdataKaisuIjou <= 10 ? st.bytSdataKaisuIjou : 2);
    restore(UpDown10, 55, &st.bytSdataKaisuIka, st.bytSdataKaisuIka == 0 ? 1 : st.bytSdataKaisuIka);
    restore(UpDown2, 6, &st.bytSdataShimo1,
            st.bytSdataShimo1 >= 1 && st.bytSdataShimo1 <= 9 ? st.bytSdataShimo1 : 1);
    restore(UpDown3, 29, &st.bytSdataWa, st.bytSdataWa >= 3 && st.bytSdataWa <= 19 ? st.bytSdataWa : 3);
    restore(UpDown4, 30, &st.bytSdataKetasu,
            st.bytSdataKetasu >= 2 && st.bytSdataKetasu <= 3 ? st.bytSdataKetasu : 2);
    restore(UpDown5, 46, &st.bytSdataJyu, st.bytSdataJyu <= 9 ? st.bytSdataJyu : 5);
    // The two bounds are checked one by one here, so a minimum above the maximum passes. They are
    // looked at as a pair when Command2_Click hands both to checkHanni.
    restore(UpDown8, 51, &st.bytSdataHanniMin,
            st.bytSdataHanniMin >= 21 && st.bytSdataHanniMin <= 243 ? st.bytSdataHanniMin : 21);
    restore(UpDown9, 54, &st.bytSdataHanniMax,
            st.bytSdataHanniMax >= 21 && st.bytSdataHanniMax <= 243 ? st.bytSdataHanniMax : 21);
    // The text boxes come before the rule is put back, because their change filters can select a
    // rule as well.
    Text2->setText(st.strSdataSosuIgai);
    Text3->setText(st.strSdataShimo1Igai);
    Text4->setText(st.strSdataFukumu);
    st.bytSdataJouken = jouken;
    // Rules up to 12 select the button of the same number, and anything higher selects button 13,
    // so a damaged setting cannot index past the array.
    Option3[jouken <= 12 ? int(jouken) : 13]->setValue(true);

    if (st.intSdataIkkatsu < 0 || st.intSdataIkkatsu > 255)
        st.intSdataIkkatsu = 20;
    Text1->setText(QString::number(st.intSdataIkkatsu));
    if (st.bytSdataColor <= 2)
        Option1[st.bytSdataColor]->setValue(true);
    if (st.bytSdataChusenColor <= 3)
        Option2[st.bytSdataChusenColor]->setValue(true);
    if (st.bytSdataPmColor > 3)
        st.bytSdataPmColor = 0;
    Option6[st.bytSdataPmColor]->setValue(true);
    Command3->setEnabled(false);

    if (st.bytSdataAddX < 1 || st.bytSdataAddX > 9)
        st.bytSdataAddX = 1;
    UpDown6->setValue(st.bytSdataAddX);
    lbl[49]->setCaption(QString::number(st.bytSdataAddX));
    if (st.intSdataPmX < -9 || st.intSdataPmX > 9)
        st.intSdataPmX = 1;
    UpDown7->setValue(st.intSdataPmX);
    lbl[50]->setCaption(QString::number(st.intSdataPmX));

    st.bytSdataAddMode = addMode;
    // The mode for adding never-seen sums can only be chosen when bytNewSosu is 1. Otherwise both
    // options are cleared and disabled together with the spinner and its labels. The handler is
    // called directly as well, so that the mode is stored even if the button was already on.
    if (st.bytNewSosu == 1) {
        Option5[addMode != 0 ? 1 : 0]->setValue(true);
        Option5_Click(addMode != 0 ? 1 : 0);
    } else {
        for (OptionButton* o : Option5.controls()) {
            o->setValue(false);
            o->setEnabled(false);
        }
        lbl[47]->setEnabled(false);
        lbl[49]->setEnabled(false);
        UpDown6->setEnabled(false);
    }
    // From here on the controls mirror the stored conditions, and closing may write them back. Set
    // any earlier, a build cut short would overwrite the settings with half-filled controls.
    settingsShown_ = true;
}

// Never refuses the close. It raises the stop flag, saves the conditions if they were shown, then
// gives the sum screen back and empties the scratch list.
void frmSdata::Form_QueryUnload(bool& cancel, UnloadMode)
{
    (void)cancel;
    AppState& st = app_.st;
    // Raised first because the loops made by loop() and drawLoop() watch this flag. A build or
    // draw still running further up the call stack ends at its next check.
    st.bytSdataEnd = 1;
    // An opening refused, cut short or closed for a count the grid cannot hold
    // has not shown the stored conditions (all of them): they stay as stored.
    if (loadFinished() && settingsShown_) {
        st.strSdataSosuIgai = Text2->text();
        st.strSdataShimo1Igai = Text3->text();
        st.strSdataFukumu = Text4->text();
        // Clamps before the cast, so 300 is stored as 255 and not as 44, which the cast alone
        // would leave.
        auto byteOf = [](const QString& t) { return uint8_t(std::clamp(int(vbVal(t)), 0, 255)); };
        st.bytSdataKaisuIjou = byteOf(lbl[2]->caption());
        st.bytSdataShimo1 = byteOf(lbl[6]->caption());
        st.bytSdataWa = byteOf(lbl[29]->caption());
        st.bytSdataKetasu = byteOf(lbl[30]->caption());
        const QString t1 = Text1->text();
        const double v1 = vbVal(t1);
        // Empty text, a negative number or one of 10000 and more is stored as 20. The upper bound
        // also keeps the cast to 16 bits in range.
        st.intSdataIkkatsu = !t1.isEmpty() && v1 >= 0 && v1 < 10000 ? int16_t(v1) : 20;
    }

    st.bytSdataOpen = 0;
    st.bytErr = 0;
    SumScreen{app_}.setEnabled(true);
    scratch().clear();
    // Closed by its decision, a step of the wizard: the step holds the flag until
    // the count screen it opens has landed.
    clearBusyOutsideStep(app_);
}

void frmSdata::Form_Click()
{
    prcSdataColorClear();
}

// Removes hand marks and red marks alike, so Command3, which takes red marks away, has nothing
// left to do and is disabled. Redraw is on when this returns: a caller that wants it off for its
// own work must switch it off after the call, as Command12_Click and Command15_Click do.
void frmSdata::prcSdataColorClear()
{
    cells_->setRedraw(false);
    clearAllMarks(*cells_, bytGridCols, loop());
    cells_->setRedraw(true);
    Command3->setEnabled(false);
}

void frmSdata::Check1_Click()
{
    AppState& st = app_.st;
    prcSdataColorClear();
    const bool on = Check1->value() == 1;
    st.bytSound = on ? 1 : 0;
    Check1->setCaption(on ? QStringLiteral("♪ON(&Y)") : QStringLiteral("♪OFF(&Y)"));
    // The sum screen has its own sound box, which is kept in step with this one. If that screen or
    // the box cannot be found, only the stored flag changes.
    if (auto* box = SumScreen{app_}.control<CheckBox>(QStringLiteral("Check3"))) {
        box->setValue(on ? 1 : 0);
        box->setCaption(on ? QStringLiteral("♪ON(&Y)") : QStringLiteral("♪OFF(&Y)"));
        box->setToolTipText(on ? QStringLiteral("サウンドがONの状態") : QStringLiteral("サウンドがOFFの状態"));
    }
}

void frmSdata::Check1_MouseMove()
{
    Check1->setToolTipText(Check1->caption() == QStringLiteral("♪ON(&Y)") ? QStringLiteral("サウンドがONの状態")
                                                                          : QStringLiteral("サウンドがOFFの状態"));
}

void frmSdata::Command1_Click()
{
    app_.st.bytMouseDown = 0;
    unload();
}

void frmSdata::Command11_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    // A click that comes while bytBusy is 1 is dropped without a message. The test stands before
    // the guard is made, as in the other guarded commands of this window.
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    bringUpMemo(app_);
}

// Rebuilds the grid from the sum screen's lists, so edited counts and added never-seen sums are
// lost. The build also runs restoreSettings, which puts the text boxes back to their stored texts.
void frmSdata::Command12_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    const quint64 mine = opening_;
    prcSdataColorClear();
    cells_->setRedraw(false);
    cells_->clearCells();
    prcSdataGrid();
    cells_->setRedraw(true);
    unloadWait(app_);
    // The close that may have come during the build has already ended the screen.
    if (isLoaded() && opening_ == mine && st.bytSdataEnd == 0)
        msgBox(app_, QStringLiteral("デフォルトに設定しました。"), MsgIcon::Information);
}

void frmSdata::Command16_Click()
{
    app_.st.bytMouseDown = 0;
    helpCommand(app_);
}

void frmSdata::Command16_MouseMove()
{
    Command16->setToolTipText(helpToolTip(app_));
}

// ---------------------------------------------------------------------------
// marks by hand

void frmSdata::Option1_Click(int)
{
    // The buttons are read instead of the index argument, so the result is the same whoever calls.
    // With neither of the first two on, the third colour is taken. The choice serves both marking
    // with the mouse and the bulk change, whose label takes its wording and colour from it.
    const int i = Option1[0]->value() ? 0 : Option1[1]->value() ? 1 : 2;
    app_.st.bytSdataColor = uint8_t(i);
    static const char* captions[3] = {"緑色のセルの回数を一括変更", "水色のセルの回数を一括変更",
                                      "桃色のセルの回数を一括変更"};
    lbl[53]->setCaption(QString::fromUtf8(captions[i]));
    lbl[53]->setForeColor(handColor(i));
}

void frmSdata::Command19_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    doEvents(app_);
    // Green is made the current hand colour before all sums are marked green, so that a bulk
    // change made next applies to the cells just marked.
    Option1[0]->setValue(true);
    cells_->setRedraw(false);
    markAllGreen(*cells_, bytGridCols, loop());
    cells_->setRedraw(true);
}

void frmSdata::clearOneColour(Color mark)
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    cells_->setRedraw(false);
    clearColour(*cells_, bytGridCols, mark, loop());
    cells_->setRedraw(true);
}

void frmSdata::Command7_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    doEvents(app_);
    prcSdataColorClear();
}

// A release of any button but the right one marks the cells between the press and the pointer in
// the current hand colour; if markByMouse reports nothing marked, all marks are cleared. The right
// button instead takes the sum under the pointer and opens the search menu for it. bytMouseRight
// remembers which it was, and gridDblClick ignores double-clicks while it is 1.
void frmSdata::gridMouseUp(int button, int curRow, int curCol, int mouseRow, int mouseCol)
{
    AppState& st = app_.st;
    if (button != kRightButton) {
        bytMouseRight = 0;
        cells_->setRedraw(false);
        const bool marked = markByMouse(*cells_, bytGridCols, curRow, curCol, mouseRow, mouseCol,
                                        handColor(st.bytSdataColor), loop());
        cells_->setRedraw(true);
        if (!marked)
            prcSdataColorClear();
        return;
    }

    cells_->setCurrent(mouseRow, mouseCol);
    bytMouseRight = 1;
    if (mouseRow == 0) {
        setFocus();
        return;
    }
    // A click on a count stands for the sum to its left: column 5 is odd and becomes 4, while
    // column 4 stays. The current cell moves along with it.
    int col = mouseCol;
    if (col % 2 == 1) {
        --col;
        cells_->setCurrent(mouseRow, col);
    }
    const QString sum = cells_->text(mouseRow, col);
    if (sum.isEmpty()) {
        msgBox(app_, QStringLiteral("数値が何も選択されていません。"), MsgIcon::Information);
        return;
    }
    st.strJknValue = sum;
    const SumScreen sosu{app_};
    const QStringList list = sosu.items(QStringLiteral("List1"));
    // A sum shown in the grid need not be among the past sums, since Command13_Click can fill the
    // grid with never-seen ones. The search menu is only offered for a sum that List1 holds.
    bool found = false;
    for (const QString& item : list) {
        if (item == sum) {
            found = true;
            break;
        }
        doEvents(app_);
        if (st.bytErr == 1 || st.bytEnd == 1)
            break;
    }
    if (!found) {
        msgBox(app_,
               sosu.caption(QStringLiteral("Label108")) + sosu.caption(QStringLiteral("Label109"))
                   + QStringLiteral("のデータには目的の総数は見つかりませんでした。"),
               MsgIcon::Information);
        return;
    }
    Form* menuForm = findWindow(app_, QStringLiteral("frmMenu"));
    if (!menuForm)
        return;
    // The menu is looked up among the children of its window, so that window is loaded first if it
    // is not yet.
    if (!menuForm->isLoaded())
        loadWindow(app_, QStringLiteral("frmMenu"));
    auto* menu = menuForm->findChild<PopupMenu*>(QStringLiteral("mnuSearch"));
    if (!menu)
        return;
    for (const char* item : {"mnuUp", "mnuDown", "Sep1"})
        menu->setItemVisible(QString::fromLatin1(item), false);
    st.bytMenuSource = 37;
    menu->popup(this);
}

// ---------------------------------------------------------------------------
// the weighted draw

void frmSdata::Option2_Click(int)
{
    // With no button on, the stored colour stays as it was.
    const int i = firstSelected(Option2, 3);
    if (i >= 0)
        app_.st.bytSdataChusenColor = uint8_t(i);
}

void frmSdata::setProgressColour(Color c)
{
    Shape24->setFillColor(c);
    Shape24->setBackColor(c);
}

// Sets the bar to the visited share of the full width: 50 of 200 cells on a bar 3000 wide gives
// 3000 / 200 * 50 = 750. The test for zero guards the division when the grid has no pairs.
void frmSdata::setProgress(int visited, int cellsOfKind)
{
    if (cellsOfKind <= 0)
        return;
    Shape24->setWidth(int(std::floor(double(Shape23->width()) / cellsOfKind * visited)));
}

// The ways out of the draw without a sum: the window usable again, no sum shown.
// Every one clears the error flag, or a cancelled draw would leave it set for the
// commands that test it later.
void frmSdata::endDraw(CommandGuard& cmd, bool keepCommand9)
{
    AppState& st = app_.st;
    unloadWait(app_);
    // Ends the command here rather than at the end of the caller's scope, so that the window is
    // usable again before the caller shows a message or sets the focus.
    cmd.finish();
    lbl[4]->setCaption(QString());
    // After a cancel the button keeps its state although the caption has just been emptied.
    // Command9_Click reads the caption itself and reports that no sum is decided.
    if (!keepCommand9)
        Command9->setEnabled(false);
    Shape24->setVisible(false);
    st.bytErr = 0;
}

void frmSdata::drawFailed(CommandGuard& cmd)
{
    AppState& st = app_.st;
    scratch().clear();
    endDraw(cmd, false);
    // A window that is being closed gets no error message; the cleanup above still runs.
    if (st.bytSdataEnd != 1)
        msgBox(app_, QStringLiteral("「総数を抽選」中にエラーしました。"), MsgIcon::Exclamation);
    setFocus();
}

// Collects the sums of the chosen colour into the scratch list, mixes the list a random number of
// times and picks one position. All positions are equally likely, so the weight of a sum is the
// number of times it stands in the list: with 120 in it three times and 131 once, 120 comes up in
// three draws of four on average. Each way out must close the wait dialog, finish the guard and
// clear bytErr.
void frmSdata::prcSosuChusen()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    // drawLoop() watches this flag, so a value left from an earlier command would end the draw at
    // its first check.
    st.bytErr = 0;
    showWait(app_);
    prcWaitWait(app_);
    cmd.lock([this](bool on) { setEnabled(!on); });

    // Red is in the lowest byte of these values: 0x0000FF is the red of choice 0 and 0xFF0000 the
    // blue of choice 2.
    static const Color labelColours[4] = {0x0000FF, 0x00C000, 0xFF0000, 0xFF00FF};
    // Only the first three buttons are asked, so -1 stands for the fourth and leads to entry 3 of
    // the table. The search further down covers all four, and there -1 means that no button is on.
    const int shown = firstSelected(Option2, 2);
    lbl[4]->setCaption(QStringLiteral("抽選中…"));
    lbl[4]->setForeColor(labelColours[shown < 0 ? 3 : shown]);

    QStringList& work = scratch();
    work.clear();
    intChusenCount = 0;
    // The number of sum cells in the grid, or equally of count cells, which is the full length of
    // the progress bar. For 11 columns it is 5 * kDataRows.
    const int cellsOfKind = (bytGridCols - 1) / 2 * kDataRows;
    Shape24->setWidth(0);
    Shape24->setVisible(true);

    const int choice = firstSelected(Option2, 3);
    if (choice >= 0) {
        setProgressColour(choiceColor(choice));
        int count = 0;
        const CollectEnd end = collectCandidates(*cells_, bytGridCols, choice, drawLoop(), &work, &count,
                                                 [&](int visited) { setProgress(visited, cellsOfKind); });
        intChusenCount = int16_t(count);
        if (end == CollectEnd::TooMany) {
            drawFailed(cmd);
            return;
        }
        if (intChusenCount == 0) {
            // Must be read before endDraw, which clears bytErr. Asked afterwards, a cancelled draw
            // would look like a finished one and wrongly report that no marked cell was found.
            const bool stopped = drawLoop().stopped();
            endDraw(cmd, false);
            lbl[4]->setForeColor(kRed);
            if (!stopped)
                msgBox(app_, notFoundText(choice), MsgIcon::Information);
            setFocus();
            return;
        }
    }
    if (drawLoop().stopped()) {
        work.clear();
        endDraw(cmd, true);
        setFocus();
        return;
    }

    app_.svc.random->randomize();
    // The list is mixed a random number of times, from one pass up to st.bytWordNum.
    const int passes = wholeFrom1To(st.bytWordNum, rndSingle(app_), WholeArith::Single);
    for (int p = 0; p < passes; ++p) {
        if (!drawLoop().step())
            break;
        prcRndTiming(app_);
        // prcSdataShuffle empties the list when it fails or is stopped, so this test also ends the
        // passes after a failed mix. The pick below is then skipped and the draw closes without a
        // sum.
        if (drawLoop().stopped() || work.isEmpty() || work.first().isEmpty())
            break;
        prcSdataShuffle();
        if (drawLoop().stopped())
            break;
    }
    // A cancel during the mixing ends the draw where it was seen: nothing is drawn
    // after the user said stop.
    if (drawLoop().stopped()) {
        work.clear();
        endDraw(cmd, true);
        setFocus();
        return;
    }

    if (!work.isEmpty() && !work.first().isEmpty()) {
        app_.svc.random->randomize();
        const int n = int(work.size());
        // The position counts from 1, hence work[pos - 1]: a 17 takes entry 16. The min keeps it
        // within the list. From the next line on intChusenCount holds this position and no longer
        // the number of candidates.
        const int pos = std::min(wholeFrom1To(intChusenCount, rndSingle(app_), WholeArith::Single), n);
        intChusenCount = int16_t(pos);
        lbl[4]->setCaption(work[pos - 1]);
        work.clear();
        // The end of the draw is announced once, by the sound if it is on and otherwise by a
        // message. The wait dialog is closed before the message so that it does not stand in its
        // way.
        if (st.bytSound == 1) {
            app_.svc.sound->stop(QStringLiteral("mp3data"));
            app_.svc.sound->playFromStart(QStringLiteral("mp3data"));
        } else {
            unloadWait(app_);
            msgBox(app_, QStringLiteral("総数の抽選が完了しました。"), MsgIcon::Information);
        }
        // After a successful draw the bar stays visible and full; endDraw hides it on the ways out
        // without a sum.
        Shape24->setWidth(Shape23->width());
        Command9->setEnabled(true);
        unloadWait(app_);
        cmd.finish();
        setFocus();
        st.bytErr = 0;
        return;
    }
    work.clear();
    endDraw(cmd, false);
    setFocus();
}

void frmSdata::prcSdataShuffle()
{
    // The wait dialog's cancel counts at every step, not only between passes: a pass
    // over many items takes seconds.
    const LoopCtl lp = drawLoop();
    if (lp.stopped())
        return;
    QStringList& work = scratch();
    PickRules rules;
    rules.arith = WholeArith::Single;
    rules.read = PickRead::SkipEmpty;
    rules.pace = PickPace::EveryStep;
    rules.loop = lp;
    // Picking as many items as were collected, without putting any back, yields the same items in
    // a new order, so the weights are unchanged. It relies on intChusenCount still being the
    // number of candidates, so no mixing may follow the final pick, which overwrites it.
    rules.picks = intChusenCount;
    const PickOutcome out = pickWithoutReplacement(app_, work, rules);
    // Only a real failure is reported. A stop was asked for by the user or by a closing window and
    // needs no message.
    if (out == PickOutcome::Failed) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("シャッフル3のエラー。"), MsgIcon::Exclamation);
    }
    // Half a list would let the pick land past its end: an emptied list is what
    // the draw reads as "nothing to draw".
    if (out != PickOutcome::Done)
        work.clear();
}

// ---------------------------------------------------------------------------
// the decision and the details screen

void frmSdata::Command9_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    // The decision is a step of the wizard taken on the sum screen's behalf.
    WizardStep step(app_, findWindow(app_, QStringLiteral("frmSosu")));
    CommandGuard cmd(st, this);
    st.bytErr = 0;

    if (!checkClockOrTell(app_)) {
        return;
    }
    const QString drawn = lbl[4]->caption();
    if (drawn.isEmpty()) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("総数が決定されていません。"), MsgIcon::Information);
        return;
    }

    const SumScreen sosu{app_};
    if (OptionButton* exact = sosu.option(QStringLiteral("Option1"), 7))
        exact->setValue(true);
    st.intSosu = int16_t(vbVal(drawn));
    const QString digits = QString::number(st.intSosu);
    // Writes both the program's variable and the sum screen's spinner, so the digit is stored even
    // when the spinner cannot be found.
    auto setDigit = [&](uint8_t* var, const char* updown, int value) {
        *var = uint8_t(value);
        if (auto* u = sosu.control<UpDown>(QString::fromLatin1(updown)))
            u->setValue(value);
    };
    // Splits the sum into hundreds, tens and ones: 127 gives 1, 2, 7 and 87 gives 0, 8, 7. The
    // hundreds are set to 0 explicitly, or the digit of an earlier sum would remain. A number of
    // any other length leaves all three digits as they were.
    if (digits.size() == 3) {
        setDigit(&st.bytHyaku7, "UpDown11", digits[0].digitValue());
        setDigit(&st.bytJyu7, "UpDown12", digits[1].digitValue());
        setDigit(&st.bytIchi7, "UpDown13", digits[2].digitValue());
    } else if (digits.size() == 2) {
        setDigit(&st.bytHyaku7, "UpDown11", 0);
        setDigit(&st.bytJyu7, "UpDown12", digits[0].digitValue());
        setDigit(&st.bytIchi7, "UpDown13", digits[1].digitValue());
    }
    // The kind of data is known here only through the caption of the sum screen's label, so these
    // texts must match that caption exactly. An unknown text leaves bytYoubi unchanged.
    const QString kind = sosu.caption(QStringLiteral("Label109"));
    if (kind == QStringLiteral("月木データ"))
        st.bytYoubi = 0;
    else if (kind == QStringLiteral("月データ"))
        st.bytYoubi = 1;
    else if (kind == QStringLiteral("木データ"))
        st.bytYoubi = 2;

    showWait(app_);
    prcWaitWait(app_);
    st.bytSdataKettei = 1;
    // Runs Form_QueryUnload, which saves the conditions, enables the sum screen and clears bytErr.
    // An error flag found set further down was therefore raised after this point, while the count
    // screen was opening.
    unload();

    // The sum screen is hidden, not unloaded, so that it can be shown again if the count screen
    // does not open.
    if (fncFormLoaded(app_, kFrmSosu))
        if (Form* f = sosu.form())
            f->hideForm();
    st.bytSosuGamen = 0;

    const bool shown = showWindow(app_, QStringLiteral("frmKosu"));
    if (shown) {
        prcWaitKosu(app_);
        st.bytKosuGamen = 1;
    }
    Form* kosu = findWindow(app_, QStringLiteral("frmKosu"));
    if (shown && kosu && fncFormLoaded(app_, QStringLiteral("frmKosu"))) {
        // In front of every window once, then back among the ordinary ones.
        if (app_.svc.desktop) {
            app_.svc.desktop->setAlwaysOnTop(kosu, true);
            app_.svc.desktop->setAlwaysOnTop(kosu, false);
        }
        giveKeyboardBackAfterTask(kosu);
    }
    // A count screen that failed to load (or is not part of this build) gives the
    // wizard back to the sum screen.
    if (st.bytErr == 1 || !shown) {
        // Reached with shown set when the count screen appeared but raised bytErr. It is closed
        // before the sum screen returns, so the two do not stand open together.
        if (shown && kosu)
            closeWizardScreen(app_, kosu->objectName());
        st.bytErr = 0;
        unloadWait(app_);
        if (fncFormLoaded(app_, kFrmSosu))
            if (Form* f = sosu.form())
                f->showForm();
        st.bytSosuGamen = 1;
    }
}

// The sum and the match settings are handed over through the shared state, so they must be written
// before the window is shown. The details screen can ask to be closed again through bytJknClose;
// that request is met here and the flag reset. gridDblClick clears the flag beforehand, so an old
// request does not count.
void frmSdata::openDetails(const QString& sum)
{
    AppState& st = app_.st;
    st.strJknValue = sum;
    st.bytJknColumn = 2;
    st.bytJknMatch = 1;
    SumScreen{app_}.setEnabled(false);
    if (!showWindow(app_, QStringLiteral("frmJkn")))
        return;
    prcWaitJkn(app_);
    if (st.bytJknClose == 1) {
        if (Form* jkn = findWindow(app_, QStringLiteral("frmJkn")))
            jkn->unload();
        st.bytJknClose = 0;
    }
}

void frmSdata::gridDblClick(int mouseRow, int mouseCol)
{
    AppState& st = app_.st;
    if (st.bytBusy == 1 || bytMouseRight == 1)
        return;
    CommandGuard cmd(st, this);
    doEvents(app_);
    st.bytJknClose = 0;
    cells_->setRedraw(false);
    cells_->setCurrent(mouseRow, mouseCol);
    if (mouseRow != 0) {
        const Color b = cells_->back(mouseRow, mouseCol);
        const QString t = cells_->text(mouseRow, mouseCol);
        // The background tells what kind of cell was hit. A hand colour or the plain sum
        // background means a sum, which is opened directly. Red, the count background or no colour
        // means a count, and the sum one column to the left is opened: a double-click in column 5
        // opens the sum of column 4.
        if ((isHandMark(b) || b == kSumBack) && !t.isEmpty()) {
            openDetails(t);
        } else if ((b == kRedMark || b == kCountBack || b == 0) && !t.isEmpty() && mouseCol > 0) {
            cells_->setCurrent(mouseRow, mouseCol - 1);
            openDetails(cells_->text(mouseRow, mouseCol - 1));
        }
    }
    cells_->setRedraw(true);
}

// ---------------------------------------------------------------------------
// red marks by rule

void frmSdata::selectRule(int index)
{
    if (OptionButton* o = Option3[index])
        o->setValue(true);
}

void frmSdata::Option3_Click(int)
{
    const int i = firstSelected(Option3, 13);
    if (i >= 0)
        app_.st.bytSdataJouken = uint8_t(i);
}

// Moving a spinner also selects the rule it belongs to. This is why restoreSettings has to put the
// remembered rule back after setting the spinners.
void frmSdata::upDownChanged(UpDown* u, int labelNo, uint8_t* var, int rule)
{
    lbl[size_t(labelNo)]->setCaption(QString::number(u->value()));
    *var = uint8_t(u->value());
    selectRule(rule);
}

namespace {

// Runs a list box's change filter: line breaks go first (the box is rewritten and
// the filter runs again on the new text), then the rule, then the check.
void filterBox(App& app, TextBox* box, const std::function<FilterResult(const QString&)>& filter,
               const std::function<void()>& select)
{
    const QString t = box->text();
    const QString plain = stripLineBreaks(t);
    if (plain != t) {
        box->setText(plain);
        return;
    }
    const FilterResult r = filter(plain);
    // The rule is selected even when the text is then refused, so the choice follows the box the
    // user was typing in.
    if (r.selectsRule)
        select();
    if (r.refused()) {
        msgBox(app, r.message, MsgIcon::Information);
        box->setText(QString());
    }
}

} // namespace

void frmSdata::Text2_Change()
{
    filterBox(app_, Text2, filterListText, [this] { selectRule(SosuIgai); });
}

void frmSdata::Text3_Change()
{
    filterBox(app_, Text3, filterListText, [this] { selectRule(Shimo1Igai); });
}

void frmSdata::Text4_Change()
{
    filterBox(app_, Text4, filterFukumu, [this] { selectRule(Fukumu); });
}

// Clears the red marks of the previous run, checks the parameters of the chosen rule and then
// marks the counts whose row meets it. Rules do not add up: each run starts from clean count
// cells, while hand marks on the sums do not depend on it.
void frmSdata::Command2_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    Command3->setEnabled(false);
    cells_->setRedraw(false);
    const LoopCtl lp = loop();
    if (!clearCountBacks(*cells_, bytGridCols, lp) || lp.stopped()) {
        cells_->setRedraw(true);
        return;
    }
    // Only buttons 0 to 12 are asked; with none of them on, the rule is Fukumu.
    const int rule = [this] {
        const int i = firstSelected(Option3, 12);
        return i >= 0 ? i : int(Fukumu);
    }();
    // Rules without a case below have no list or range to check and go on with this default
    // result.
    ParamCheck check;
    if (rule == Hanni) {
        check = checkHanni(st.bytSdataHanniMin, st.bytSdataHanniMax);
    } else if (rule == SosuIgai) {
        st.strSdataSosuIgai = Text2->text();
        check = checkSosuIgai(Text2->text());
    } else if (rule == Shimo1Igai) {
        check = checkShimo1Igai(Text3->text());
    } else if (rule == Fukumu) {
        check = checkFukumu(Text4->text());
    }
    if (!check.ok()) {
        msgBox(app_, check.message, MsgIcon::Information);
    } else {
        const QList<int> lists = check.values;
        const int marked = markRed(
            *cells_, bytGridCols, rule <= KaisuIka,
            [&](const QString& sum, const QString& count) {
                // The parameters as they stand when the scan reaches this row.
                RuleParams p;
                // The scan pumps events, so a spinner may move while it runs, and the later rows
                // then follow the new value. The rule number and the parsed lists were fixed
                // before the scan and do not change.
                p.kaisuIjou = st.bytSdataKaisuIjou;
                p.kaisuIka = st.bytSdataKaisuIka;
                p.shimo1 = st.bytSdataShimo1;
                p.wa = st.bytSdataWa;
                p.ketasu = st.bytSdataKetasu;
                p.jyu = st.bytSdataJyu;
                p.hanniMin = st.bytSdataHanniMin;
                p.hanniMax = st.bytSdataHanniMax;
                p.sosuIgai = lists;
                p.shimo1Igai = lists;
                p.fukumu = Text4->text();
                const bool hit = ruleMatches(rule, sum, count, p);
                // Enabled at the first hit rather than after the scan, so red marks can be removed
                // even when the scan was stopped halfway.
                if (hit)
                    Command3->setEnabled(true);
                return hit;
            },
            lp);
        (void)marked;
    }
    cells_->setRedraw(true);
}

void frmSdata::Command3_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    cells_->setRedraw(false);
    removeRed(*cells_, bytGridCols, loop());
    cells_->setRedraw(true);
    Command3->setEnabled(false);
}

// ---------------------------------------------------------------------------
// count edits and mark statistics

void frmSdata::Text1_Change()
{
    const QString t = Text1->text();
    const QString plain = stripLineBreaks(t);
    if (plain != t) {
        Text1->setText(plain);
        return;
    }
    const FilterResult r = filterIkkatsu(plain);
    if (r.refused()) {
        unloadWait(app_);
        msgBox(app_, r.message, MsgIcon::Information);
        Text1->setText(QString());
    }
}

void frmSdata::Command10_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    const QString value = Text1->text();
    if (value.isEmpty()) {
        msgBox(app_, QStringLiteral("テキストボックスに数値を入力して下さい。"), MsgIcon::Information);
        return;
    }
    // Refuses every number with a leading zero, and with it 0 itself, so a bulk change cannot set
    // counts to nothing.
    if (value.startsWith(QLatin1Char('0'))) {
        msgBox(app_, QStringLiteral("テキストボックスの数値の左側は0以外にして下さい。"), MsgIcon::Information);
        return;
    }
    const int hand = st.bytSdataColor <= 1 ? st.bytSdataColor : 2;
    const QString ask = QString::fromUtf8(colourName(hand + 1))
                        + QStringLiteral("選択したセルの回数を一括変更しますか？");
    if (msgBox(app_, ask, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return;
    // The guard is made only after the question has been answered with yes; every other answer
    // leaves without having locked the window.
    CommandGuard cmd(st, this);
    cmd.lock([this](bool on) { setEnabled(!on); });
    cells_->setRedraw(false);
    int total = 0;
    const LoopCtl lp = loop();
    if (bulkSetCounts(*cells_, bytGridCols, handColor(hand), value, lp, &total))
        lbl[1]->setCaption(QStringLiteral("データ数：") + QString::number(total));
    else if (!lp.stopped())
        msgBox(app_, notFoundText(hand + 1), MsgIcon::Information);
    cells_->setRedraw(true);
}

void frmSdata::Command14_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    cells_->setRedraw(false);
    // The first three buttons are asked, and none of them on means the fourth, choice 3.
    const int choice = [this] {
        const int i = firstSelected(Option6, 2);
        return i >= 0 ? i : 3;
    }();
    const LoopCtl lp = loop();
    const PmResult r = plusMinusCounts(*cells_, bytGridCols, choice, st.intSdataPmX, lp);
    // Added up from the grid after the change, so it is right for a complete run as well as for
    // one that stopped at a limit partway.
    const QString totalText = QStringLiteral("データ数：") + QString::number(sumOfCounts(*cells_, bytGridCols));
    if (r.stop != PmStop::None) {
        unloadWait(app_);
        msgBox(app_,
               r.stop == PmStop::Above80 ? QStringLiteral("数値は80以下まで可能です。")
                                         : QStringLiteral("0以下の設定は出来ません。"),
               MsgIcon::Information);
        // The counts changed before the stop stay: the total follows them.
        if (r.changed)
            lbl[1]->setCaption(totalText);
    } else if (r.changed) {
        lbl[1]->setCaption(totalText);
    } else if (!lp.stopped()) {
        cells_->setRedraw(true);
        cmd.finish();
        unloadWait(app_);
        msgBox(app_, notFoundText(choice), MsgIcon::Information);
        return;
    }
    cells_->setRedraw(true);
}

void frmSdata::Command15_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    prcSdataColorClear();
    cells_->setRedraw(false);
    const LoopCtl lp = loop();
    bool stopped = false;
    // The whole grid is checked before any count is raised. Without this pass a count already at
    // the limit would be met halfway, leaving some counts raised and others not.
    if (!canAddOne(*cells_, bytGridCols, lp, &stopped) && !stopped) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("数値は80以下まで可能です。"), MsgIcon::Information);
        cells_->setRedraw(true);
        return;
    }
    if (!stopped && !lp.stopped()) {
        const int n = addOneToAll(*cells_, bytGridCols, lp);
        if (!lp.stopped()) {
            // The old total is read back from the caption, after the full-width colon, and the
            // number of raised counts is added, since each went up by one: データ数：120 with 35 counts
            // becomes 155. Captions written to this label must therefore keep the colon.
            const QString cap = lbl[1]->caption();
            const int colon = int(cap.indexOf(QStringLiteral("：")));
            const int before = colon >= 0 ? int(vbVal(cap.mid(colon + 1))) : 0;
            lbl[1]->setCaption(QStringLiteral("データ数：") + QString::number(before + n));
        }
    }
    cells_->setRedraw(true);
}

void frmSdata::colourStatsCommand(bool average)
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    doEvents(app_);
    for (OptionButton* o : Option4.controls())
        o->setEnabled(false);
    cells_->setRedraw(false);
    // No button on counts as choice 0, red.
    const int choice = std::max(firstSelected(Option4, 3), 0);
    const ColourStats s = colourStats(*cells_, bytGridCols, choice, loop());
    static const char* avePrefix[4] = {"赤色選択されたセルの平均は", "緑色選択された1つ右側の回数の平均は",
                                       "水色選択された1つ右側の回数の平均は",
                                       "桃色選択された1つ右側の回数の平均は"};
    static const char* numPrefix[4] = {"赤色選択されたセルの数は", "緑色選択された数は", "水色選択された数は",
                                       "桃色選択された数は"};
    QString text;
    // The test for s.n also guards the division. A total of 17 over 4 cells passes 4.25 on to
    // fncFormat2.
    if (s.n > 0 && average)
        text = QString::fromUtf8(avePrefix[choice])
               + fncFormat2(QString::number(double(s.total) / s.n, 'g', 15)) + QStringLiteral("です。");
    else if (s.n > 0)
        text = QString::fromUtf8(numPrefix[choice]) + QString::number(s.n) + QStringLiteral("です。");
    else
        text = QString::fromUtf8(colourName(choice)) + QStringLiteral("選択されたセルが見つかりませんでした。");
    msgBox(app_, text, MsgIcon::Information);
    for (OptionButton* o : Option4.controls())
        o->setEnabled(true);
    cells_->setRedraw(true);
}

void frmSdata::Command17_Click() { colourStatsCommand(true); }
void frmSdata::Command18_Click() { colourStatsCommand(false); }

void frmSdata::Option6_Click(int)
{
    const int i = firstSelected(Option6, 2);
    app_.st.bytSdataPmColor = uint8_t(i >= 0 ? i : 3);
}

void frmSdata::Option4_Click(int)
{
    const int i = firstSelected(Option4, 3);
    if (i >= 0)
        app_.st.bytSdataAveColor = uint8_t(i);
}

// ---------------------------------------------------------------------------
// never-seen sums

void frmSdata::Option5_Click(int)
{
    // A change of mode also clears all marks. restoreSettings calls this handler too, right after
    // the grid has been built.
    app_.st.bytSdataAddMode = Option5[0]->value() ? 0 : 1;
    prcSdataColorClear();
}

void frmSdata::Command13_MouseMove()
{
    if (app_.st.bytNewSosu == 0)
        Command13->setToolTipText(QStringLiteral("「データ数決定画面」で「過去にない総数を加える」のチェックが必要です"));
}

void frmSdata::Command13_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    prcSdataColorClear();
    if (st.bytNewSosu == 0) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("「データ数決定画面」で「過去にない総数を加える」のチェックが必要です。"),
               MsgIcon::Information);
        return;
    }
    CommandGuard cmd(st, this);
    scratch().clear();
    const LoopCtl lp = loop();
    // Both lists come from the main window; without one they are empty.
    const QStringList pool = app_.fMain ? app_.fMain->lst1All : QStringList();
    const QStringList past = app_.fMain ? app_.fMain->lstTempAll : QStringList();
    QList<SumCount> runs;
    int total = 0;
    bool stopped = false;
    // A false result has two meanings, told apart by stopped: an error is reported, a stop is not.
    // Either way the old grid is still in place, because it is cleared only after the count has
    // succeeded.
    if (!countPool(pool, past, st.bytSdataAddMode, st.bytSdataAddX, lp, &runs, &total, &stopped)) {
        if (!stopped) {
            unloadWait(app_);
            msgBox(app_, QStringLiteral("「過去にない総数」を追加中にエラーしました。"), MsgIcon::Exclamation);
        }
        scratch().clear();
        return;
    }
    // The grid is laid out anew from the counted runs, so counts edited by hand are replaced.
    // bytGridCols is set before the layout because the routines that scan the grid afterwards take
    // their width from it.
    const int pairs = pairsFor(int(runs.size()));
    bytGridCols = uint8_t(2 * pairs + 1);
    cells_->clearCells();
    if (layoutGrid(*cells_, pairs, true, lp)) {
        fillGrid(*cells_, runs, int(runs.size()), lp);
        cells_->setRedraw(true);
        lbl[1]->setCaption(QStringLiteral("データ数：") + QString::number(total));
    }
    cells_->setRedraw(true);
    scratch().clear();
}

} // namespace hk

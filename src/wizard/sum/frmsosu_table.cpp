// The sum screen's past-draw table: the sum column, the selection and hover resets,
// the weekday switches, the CSV export, the details hand-over, row sync, the search
// menu, and the digit statistics with their single draws.

#include "wizard/sum/frmsosu.h"

#include "core/app.h"
#include "core/wizardstep.h"
#include "core/commandguard.h"
#include "core/files.h"
#include "core/frmwait.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "core/shuffle.h"
#include "core/waits.h"
#include "core/windows.h"
#include "history/fillers.h"
#include "platform/vbfunc.h"
#include "wizard/sum/sumcolors.h"

#include <QDir>
#include <QScrollBar>

#include <cmath>

namespace hk {

namespace {

// Virtual key code of the Up arrow, compared with the code that ListKeyUp receives.
constexpr int kVkUp = 38;


// Indexed by the youbi number used throughout: 0 is Monday and Thursday together, 1 is Monday, 2
// is Thursday. weekdaySwitch compares these texts with the caption of Label109 to learn which set
// is on screen, so a changed text must match what that label gets.
const QString kKinds[3] = {QStringLiteral("月木データ"), QStringLiteral("月データ"), QStringLiteral("木データ")};

} // namespace

// ---------------------------------------------------------------------------
// wiring

void frmSosu::wireTable()
{
    // Plain surfaces around the hover labels only undo highlighting. HoverLabel paints a label
    // when the pointer enters it, and the next move over any control wired to this handler takes
    // the colour off again.
    auto hover = [this](int, int, double, double) { prcLabelColorReset(); };
    for (ListBox* l : tableLists()) {
        l->Click = [this, l] { ListRowClick(l); };
        l->MouseDown = [this, l](int, int, double, double) { ListMouseDown(l); };
        l->MouseUp = [this, l](int button, int, double, double) { ListMouseUp(l, button); };
        l->MouseMove = hover;
        l->DblClick = [this, l] { ListDblClick(l); };
    }
    // The columns are separate list boxes that must scroll as one table. Each scroll bar pushes
    // its value to the others; QScrollBar emits valueChanged only when the value really changes,
    // so the mutual calls die out instead of looping.
    for (ListBox* l : tableLists()) {
        connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, l](int v) {
            for (ListBox* o : tableLists())
                if (o != l)
                    o->verticalScrollBar()->setValue(v);
        });
    }
    // These five columns have a "next" label that the Up key can reach from the first row, see
    // ListKeyUp. The other columns need no key handling.
    for (ListBox* l : {List5, List7, List8, List9, List11})
        l->KeyUp = [this, l](int& key, int) { ListKeyUp(l, key); };

    // The next labels get a MouseDown handler because pressing one marks it. The value labels
    // wired below have none: they act on release, hover and double-click.
    for (Label* l : nextLabels()) {
        l->MouseDown = [this, l](int, int, double, double) { NextLabelMouseDown(l); };
        l->MouseUp = [this, l](int button, int, double, double) { ValueLabelMouseUp(l, button); };
        l->MouseMove = [this, l](int, int, double, double) { HoverLabel(l); };
        l->DblClick = [this, l] { LabelDblClick(l); };
    }
    for (Label* l : {Label115, Label116, Label119, Label120, Label121, Label131, Label134, Label12, Label24,
                     Label123, Label124, Label127, Label128, Label129, Label132, Label135, Label15, Label27}) {
        l->MouseUp = [this, l](int button, int, double, double) { ValueLabelMouseUp(l, button); };
        l->MouseMove = [this, l](int, int, double, double) { HoverLabel(l); };
        l->DblClick = [this, l] { LabelDblClick(l); };
    }
    for (Label* l : {Label103, Label105, Label106, Label97, Label96, Label111, Label107, Label130, Label133, Label6,
                     Label18, Label142, Label143, Label144, Label9, Label21, Label117, Label125, Label118,
                     Label126, Label138}) {
        // A click here drops the row selection and also unmarks the next labels, since
        // prcListSelClear does both.
        l->Click = [this] { prcListSelClear(); };
        l->MouseMove = hover;
    }
    for (Label* l : {Label108, Label109, Label122}) {
        l->MouseDown = [this](int, int, double, double) { clearListSel(); };
        l->MouseMove = hover;
    }
    // The buttons run against the youbi order: Command7 is 0 (both days), Command6 is 1 (Monday),
    // Command5 is 2 (Thursday).
    Command7->Click = [this] { WeekdayButton_Click(0); };
    Command6->Click = [this] { WeekdayButton_Click(1); };
    Command5->Click = [this] { WeekdayButton_Click(2); };
    Command12->Click = [this] { Command12_Click(); };
    for (CommandButton* b : {Command5, Command6, Command7, Command12})
        b->MouseMove = hover;
}

// Hooks up the statistics area: caption and count labels toggle a mark, and each of the four
// groups has a draw button and a clear button. The group numbers given here (0 odd/even, 1 ones, 2
// tens, 3 hundreds) are the ones statGroup switches on.
void frmSosu::wireStats()
{
    auto hover = [this](int, int, double, double) { prcLabelColorReset(); };
    for (Frame* f : {Frame1, Frame2, Frame3, Frame4}) {
        f->MouseMove = hover;
        f->MouseDown = [this](int, int, double, double) { clearListSel(); };
    }
    // Caption and count act as one target: clicking either toggles the mark on the count label.
    // The lambdas stored in the labels copy the pointers, so they stay valid after this function
    // returns.
    auto markPair = [this, hover](Label* cap, Label* count, bool countHover) {
        cap->Click = [this, count] { StatMark(count); };
        count->Click = [this, count] { StatMark(count); };
        cap->MouseMove = hover;
        if (countHover)
            count->MouseMove = hover;
    };
    markPair(Label1, Label2, true);
    markPair(Label4, Label5, true);
    for (int k = 0; k < 10; ++k) {
        markPair(lblMtbCap[k], lblMtb[k], true);
        // The tens counts pass false, so moving over them leaves the current highlighting as it
        // is, while their captions still reset it.
        markPair(lblMidCap[k], lblMid[k], false);
    }
    markPair(Label67, Label68, true);
    markPair(Label70, Label71, true);
    markPair(Label73, Label74, true);

    const std::pair<CommandButton*, int> draws[4] = {{Command18, 0}, {Command15, 1}, {Command16, 2}, {Command17, 3}};
    for (const auto& [b, g] : draws) {
        // Copied into a plain int because a structured binding cannot be captured by a lambda in
        // C++17.
        const int group = g;
        // Press and click both lead to StatDrawButton, which makes sure that one mouse click gives
        // one draw.
        b->MouseDown = [this, group](int, int, double, double) { StatDrawButton(group, true); };
        b->Click = [this, group] { StatDrawButton(group, false); };
        b->MouseMove = hover;
    }
    const std::pair<CommandButton*, int> clears[4] = {{Command19, 0}, {Command20, 1}, {Command21, 2}, {Command22, 3}};
    for (const auto& [b, g] : clears) {
        const int group = g;
        b->Click = [this, group] { StatClear(group); };
        b->MouseMove = hover;
    }
}

// ---------------------------------------------------------------------------
// the sum column and the two resets

void frmSosu::prcSosuLoad()
{
    // Splits st.strSelSosu at each CRLF and puts the pieces into List1 from row 0 on. A text
    // without any CRLF counts as a failure: bytErr is set for the caller, but the message appears
    // only in wizard step 1 and not while the program is ending.
    AppState& st = app_.st;
    doEvents(app_);
    const QString text = st.strSelSosu;
    const QString crlf = QStringLiteral("\r\n");
    if (!text.contains(crlf)) {
        unloadWait(app_);
        if (st.bytWizStep == 1 && st.bytEnd == 0)
            msgBox(app_, QStringLiteral("奇数偶数のデータを生成中にエラーしました。"), MsgIcon::Exclamation);
        st.bytErr = 1;
        return;
    }
    // Only text closed by a CRLF becomes a row. "98" CRLF "121" CRLF gives rows 0 and 1; without
    // the last CRLF, "121" would be left out, because the loop ends once no further CRLF is found.
    int row = 0;
    qsizetype from = 0;
    for (;;) {
        doEvents(app_);
        const qsizetype at = text.indexOf(crlf, from);
        if (at < 0)
            break;
        setListItem(QStringLiteral("List1"), row, text.mid(from, at - from));
        ++row;
        // Steps over the two characters of the CRLF.
        from = at + 2;
        if (text.indexOf(crlf, from) < 0 || st.bytErr == 1 || st.bytEnd == 1)
            break;
    }
}

// Index -1 means no row selected. Besides the table columns this also unmarks the five next labels
// and clears lstSosu, so code that wants to keep a row or mark a label must do so after this call.
void frmSosu::prcListSelClear()
{
    for (ListBox* l : {List1, List6, List7, List8, List9, List10, List11, List4, List5, List2, List3})
        l->setListIndex(-1);
    for (Label* l : {Label139, Label140, Label141, Label136, Label137}) {
        l->setBackColor(kWhite);
        l->setForeColor(kSysWindowText);
    }
    lstSosu->setListIndex(-1);
}

// Puts the hover colour back to each label's resting colour. A next label that is marked keeps its
// mark, because the mark is a selection and not a hover effect; the latest and previous draw
// labels are repainted without a test.
void frmSosu::prcLabelColorReset()
{
    for (Label* l : nextLabels())
        if (l->backColor() != kMarkedBack)
            l->setBackColor(kWhite);
    for (Label* l : {Label115, Label116, Label119, Label120, Label121, Label131, Label134, Label12, Label24})
        l->setBackColor(kLatestBack);
    for (Label* l : {Label123, Label124, Label127, Label128, Label129, Label132, Label135, Label15, Label27})
        l->setBackColor(kPreviousBack);
}

// ---------------------------------------------------------------------------
// digit statistics

void frmSosu::prcSosuTokei()
{
    // Counts the digits of the sums now in List1, so it has to run after the list is filled or
    // filtered. The callback keeps the window alive during the count and tells it when to stop. A
    // count that is not ok sets bytErr, which weekdaySwitch picks up in its next switchStepCheck.
    AppState& st = app_.st;
    doEvents(app_);
    const sum::DigitCounts c = sum::countDigits(List1->items(), [this, &st] {
        doEvents(app_);
        return st.bytEnd == 1 || st.bytErr == 1;
    });
    if (!c.ok) {
        st.bytErr = 1;
        unloadWait(app_);
        msgBox(app_, QStringLiteral("統計データを表示中にエラーしました。"), MsgIcon::Exclamation);
        return;
    }
    // The captions are also the store for the counts: singleDraw reads them back as the weights of
    // its draw, so they must stay plain numbers.
    Label2->setCaption(QString::number(c.odd));
    Label5->setCaption(QString::number(c.even));
    doEvents(app_);
    for (int k = 0; k < 10; ++k)
        lblMtb[k]->setCaption(QString::number(c.ones[size_t(k)]));
    doEvents(app_);
    for (int k = 0; k < 10; ++k)
        lblMid[k]->setCaption(QString::number(c.tens[size_t(k)]));
    Label68->setCaption(QString::number(c.below100));
    Label71->setCaption(QString::number(c.hundreds));
    Label74->setCaption(QString::number(c.twoHundreds));
}

// Toggles the background only. The text colour belongs to singleDraw and StatClear, so a mark and
// a draw result can show on the same label.
void frmSosu::StatMark(Label* count)
{
    clearListSel();
    count->setBackColor(count->backColor() == kWhite ? kCountMarked : kWhite);
}

namespace {

// One row of statistics as the draw sees it. labels and codes run in parallel: codes[i] is what
// goes into the pool for labels[i], and singleDraw must be able to turn that code back into the
// label.
struct StatGroup {
    QList<Label*> labels; // in code order
    QList<int> codes;
    QString abortMsg;
};

} // namespace

static StatGroup statGroup(frmSosu& f, int group)
{
    StatGroup g;
    switch (group) {
    case 0:
        g.labels = {f.Label2, f.Label5};
        g.codes = {1, 2};
        g.abortMsg = QStringLiteral("奇数偶数の単独抽選でエラーまたは中止しました。");
        break;
    case 1:
    case 2:
        for (int k = 0; k < 10; ++k) {
            g.labels << (group == 1 ? f.lblMtb[k] : f.lblMid[k]);
            // Digit k gets code k + 1, so digits 0 to 9 become 1 to 10 and singleDraw subtracts 1
            // again to find the label.
            g.codes << k + 1;
        }
        g.abortMsg = group == 1 ? QStringLiteral("1の位の単独抽選でエラーまたは中止しました。")
                                : QStringLiteral("10の位の単独抽選でエラーまたは中止しました。");
        break;
    default:
        g.labels = {f.Label68, f.Label71, f.Label74};
        // Unlike the digit groups these codes start at 0, for sums below 100, in the hundreds and
        // in the two hundreds.
        g.codes = {0, 1, 2};
        g.abortMsg = QStringLiteral("100の位の単独抽選でエラーまたは中止しました。");
        break;
    }
    return g;
}

// With the mouse, the draw runs on the press and ranOnPress notes this, so the click that follows
// finds clickEndsPress true and stops. A click that no such press came before, as from the
// keyboard, does the draw itself.
void frmSosu::StatDrawButton(int group, bool mouseDown)
{
    AppState& st = app_.st;
    if (mouseDown) {
        singleDraw(group);
        CommandGuard::ranOnPress(st);
        return;
    }
    clearListSel();
    if (CommandGuard::clickEndsPress(st))
        return;
    singleDraw(group);
}

// Entry points without arguments, one for each group.
void frmSosu::prcTkKigu() { singleDraw(0); }
void frmSosu::prcTkKurai1() { singleDraw(1); }
void frmSosu::prcTkKurai10() { singleDraw(2); }
void frmSosu::prcTkKurai100() { singleDraw(3); }

// Draws one label of the group with a chance in proportion to its count. The pool lstTndk gets
// each label's code as many times as its count, is shuffled, and one entry is picked. With 3 odd
// and 2 even the pool is 1,1,1,2,2, so odd has three chances in five. The winner's count turns
// red, the others stay green.
void frmSosu::singleDraw(int group)
{
    AppState& st = app_.st;
    // The loops below pump events, so a second request can arrive while a draw is running; it is
    // dropped here before anything is changed.
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    // The form is disabled for as long as the lock holds, which keeps the pumped events from
    // changing the counts in mid-draw.
    cmd.lock([this](bool on) { setEnabled(!on); });
    showWait(app_);
    prcWaitWait(app_);
    // Kept so that the title can be put back on every path that reaches the end, whether the draw
    // succeeded, found no data or was aborted.
    const QString kept = Form::caption();
    Form::setCaption(QStringLiteral("　単独抽選中…") + kept);
    prcLabelColorReset();
    const bool digits = group == 1 || group == 2;
    if (digits)
        doEvents(app_);
    const StatGroup g = statGroup(*this, group);
    auto flags = [&st] { return st.bytErr == 1 || st.bytEnd == 1; };
    // Takes off the red of an earlier draw before the new one starts.
    for (Label* l : g.labels) {
        if (digits && flags())
            break;
        l->setForeColor(kCountGreen);
    }
    lstTndk.clear();
    for (int i = 0; i < g.labels.size() && !flags(); ++i) {
        // The weight comes from the caption text; a count of 0 adds nothing to the pool, so that
        // label cannot win.
        const int c = int(vbVal(g.labels[i]->caption()));
        for (int j = 0; j < c && !flags(); ++j) {
            doEvents(app_);
            lstTndk.append(QString::number(g.codes[i]));
        }
    }
    bool abort = flags();
    if (!abort) {
        // Happens when all counts of the group are 0. The pick below would have nothing to choose
        // from, so the user is told and the draw ends without a winner.
        if (lstTndk.isEmpty()) {
            unloadWait(app_);
            msgBox(app_, QStringLiteral("データがありません。"), MsgIcon::Information);
        } else {
            app_.svc.random->randomize();
            // The number of shuffles is itself random, with 5 as the upper limit passed in.
            const int n = wholeFrom1To(5, rndSingle(app_), WholeArith::SingleAddOne);
            for (int i = 0; i < n; ++i) {
                doEvents(app_);
                prcTkShuffle();
                if (flags())
                    break;
            }
            // Read again because the shuffle loop can end through a failure or the program's end;
            // then no winner may be shown.
            abort = flags();
            if (!abort) {
                app_.svc.random->randomize();
                // The drawn position counts from 1, hence i - 1 for the list. In the pool
                // 1,1,1,2,2 position 4 reads index 3, code 2, which is even and lights Label5.
                const int i = wholeFrom1To(int(lstTndk.size()), rndSingle(app_), WholeArith::SingleAddOne);
                const int v = int(vbVal(lstTndk.value(i - 1)));
                Label* hit = nullptr;
                switch (group) {
                // Each group turns the code back into a label in its own way, the reverse of
                // statGroup: odd or even by the remainder, digits by v - 1, hundreds by the value
                // itself.
                case 0: hit = v % 2 != 0 ? Label2 : Label5; break;
                case 1: hit = lblMtb[v - 1]; break;
                case 2: hit = lblMid[v - 1]; break;
                default: hit = v == 0 ? Label68 : v == 1 ? Label71 : Label74; break;
                }
                if (hit)
                    hit->setForeColor(kCountRed);
            }
        }
    }
    if (abort) {
        st.bytErr = 0;
        unloadWait(app_);
        msgBox(app_, g.abortMsg, MsgIcon::Information);
    }
    Form::setCaption(kept);
    lstTndk.clear();
    cmd.unlock();
    unloadWait(app_);
    // Cleared last so that an abort of this draw is not taken for a failure by the next operation
    // that tests bytErr.
    st.bytErr = 0;
}

void frmSosu::prcTkShuffle()
{
    // One shuffle pass over the pool that singleDraw built. A Failed outcome is passed on through
    // bytErr, which singleDraw tests after each pass.
    AppState& st = app_.st;
    doEvents(app_);
    st.bytErr = 0;
    // Only the program's end stops a shuffle; a failure leaves the pool part-way and
    // the draw aborts.
    PickRules rules;
    rules.arith = WholeArith::SingleAddOne;
    rules.read = PickRead::Leading;
    rules.loop = LoopCtl{app_.svc.pump, &st.bytEnd};
    if (pickWithoutReplacement(app_, lstTndk, rules) == PickOutcome::Failed)
        st.bytErr = 1;
}

// Takes the red of the last draw off the group by turning its counts green. Marks set by StatMark
// are backgrounds and stay.
void frmSosu::StatClear(int group)
{
    AppState& st = app_.st;
    clearListSel();
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    prcLabelColorReset();
    if (group == 1 || group == 2)
        doEvents(app_);
    // statGroup is used here for its labels alone; codes and message play no part.
    for (Label* l : statGroup(*this, group).labels)
        l->setForeColor(kCountGreen);
}

// ---------------------------------------------------------------------------
// weekday data sets

void frmSosu::prcGetuMokuData() { weekdaySwitch(0); }
// The result of weekdaySwitch is dropped here; a failure that the user did not retry shows in
// st.bytDataGetErr instead.
void frmSosu::prcGetuData() { weekdaySwitch(1); }
void frmSosu::prcMokuData() { weekdaySwitch(2); }

// Button path of the switch. The form is hidden while the lists are rebuilt and comes back only if
// bytDataGetErr is 0; otherwise the failure path has already led the user to the data-count
// screen.
void frmSosu::WeekdayButton_Click(int youbi)
{
    AppState& st = app_.st;
    clearListSel();
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    WizardStep step(app_, this);
    CommandGuard cmd(st, this);
    if (isLoaded())
        hideForm();
    weekdaySwitch(youbi);
    if (st.bytDataGetErr == 0) {
        // If the form is no longer loaded after the switch, it is opened anew and waited for
        // instead of just being shown.
        if (isLoaded())
            showForm();
        else if (showWindow(app_, QStringLiteral("frmSosu")))
            prcWaitSosu(app_);
        st.bytSosuGamen = 1;
    }
}

// One fill step's check: true to go on. `again` asks the caller to run the switch
// anew.
bool frmSosu::switchStepCheck(int youbi, bool& again)
{
    // The program's end is tested before the error flag, so that a shutdown never brings up the
    // retry question. `again` is only ever set to true here; the caller has to start it at false.
    AppState& st = app_.st;
    if (st.bytEnd == 1) {
        endProgram();
        return false;
    }
    if (st.bytErr != 1)
        return true;
    st.bytErr = 0;
    unloadWait(app_);
    const QString q = youbi == 0 ? QStringLiteral("中止が行われました、再取得しますか？")
                                 : QStringLiteral("中止が行われました、再試行しますか？");
    // No and Cancel are treated alike: both give up the switch and, outside the opening, go back
    // to the data-count screen.
    if (msgBox(app_, q, MsgIcon::Question, MsgButtons::YesNoCancel) == MsgAnswer::Yes) {
        again = true;
        return false;
    }
    st.bytDataGetErr = 1;
    if (bytFormLoading == 1) {
        // The opening is still running, with the data-count screen waiting for this
        // window to load: unloading it here would leave that wait without an end.
        // The opening sees bytDataGetErr and takes its own failure path. The wizard
        // never got to this screen: a step count of 2 would make the next opening
        // of it return at once, and the data-count screen's next step show nothing.
        return false;
    }
    st.bytWizStep = 2;
    closeWizardScreen(app_, objectName());
    if (showWindow(app_, QStringLiteral("frmData")))
        prcWaitData(app_);
    return false;
}

// Asks after a real failure, that is an exception or an empty table, while switchStepCheck handles
// a stop through the flags. True tells weekdaySwitch to start over; false means the user gave up
// and bytDataGetErr is set.
bool frmSosu::switchFailure(int youbi)
{
    AppState& st = app_.st;
    unloadWait(app_);
    const QString q = youbi == 0 ? QStringLiteral("月木データ取得中にエラーしました、再取得しますか？")
                    : youbi == 1 ? QStringLiteral("月曜データ取得中にエラーしました、再試行しますか？")
                                 : QStringLiteral("木曜データ取得中にエラーしました、再試行しますか？");
    if (msgBox(app_, q, MsgIcon::Question, MsgButtons::YesNoCancel) == MsgAnswer::Yes)
        return true;
    st.bytDataGetErr = 1;
    if (bytFormLoading == 1)
        return false; // as above: the opening takes its own failure path
    st.bytWizStep = 2;
    if (showWindow(app_, QStringLiteral("frmData")))
        prcWaitData(app_);
    return false;
}

// Brings the table to the wanted weekday set and returns true once it is there. Each round refills
// the lists if needed, filters them, recounts the statistics and then updates the status. After
// each step switchStepCheck decides whether to go on, run the round again or give up.
bool frmSosu::weekdaySwitch(int youbi)
{
    AppState& st = app_.st;
    const QString kind = kKinds[youbi];
    for (;;) {
        // The set is already on screen, so there is nothing to load and no message.
        if (Label109->caption() == kind)
            return true;
        if (youbi == 0)
            prcListSelClear();
        bool again = false;
        bool failed = false;
        try {
            // An empty Label115 means no draw is shown yet; the wait window is raised here only
            // when there is.
            if (!Label115->caption().isEmpty()) {
                frmWait& w = showWait(app_);
                prcWaitWait(app_);
                w.Command1->setCaption(QStringLiteral("終了(&A)"));
                w.Command1->setBackColor(0x0000FF);
            }
            const QString current = Label109->caption();
            // Filtering can only take rows away, so a refill is needed when the wanted rows have
            // been filtered out. From both days to Monday the Monday rows are still there and no
            // reload is done; from Thursday to Monday, or from a single day back to both, the full
            // set is loaded first.
            const bool reload = youbi == 0   ? (current == kKinds[1] || current == kKinds[2])
                                : youbi == 1 ? current == kKinds[2]
                                             : current == kKinds[1];
            if (reload) {
                for (ListBox* l : tableLists())
                    l->clear();
                const HistoryScreens& scr = app_.screens;
                // The sums come back from st.strSelSosu, so that text must still hold the full
                // set. The other columns follow from the history fillers, with a check after each
                // so that a cancel takes effect between steps.
                prcSosuLoad();
                if (!switchStepCheck(youbi, again))
                    goto next;
                prcDemeListSet(app_, scr);
                if (!switchStepCheck(youbi, again))
                    goto next;
                prcRokuyoSet(app_, scr);
                if (!switchStepCheck(youbi, again))
                    goto next;
                prcKyurekiSet(app_, scr);
                if (!switchStepCheck(youbi, again))
                    goto next;
            }
            if (youbi != 0) {
                std::vector<sum::TableRow> rows = tableRows();
                // Cuts off rows beyond the known list count before filtering. A negative count
                // sets no limit.
                if (int(rows.size()) > st.intListCount && st.intListCount >= 0)
                    rows.resize(size_t(st.intListCount));
                const auto stopped = [this, &st] {
                    doEvents(app_);
                    return st.bytErr == 1 || st.bytEnd == 1;
                };
                const std::vector<sum::TableRow> kept =
                    sum::keepWeekday(rows, youbi == 1 ? QStringLiteral("月") : QStringLiteral("木"), stopped);
                intDataCount = int16_t(kept.size());
                if (!switchStepCheck(youbi, again))
                    goto next;
                // The rows were copied out first, so the lists can be emptied and refilled. Cell c
                // of a row goes to list c, which ties the cell order of tableRows to the list
                // order of tableLists.
                const QList<ListBox*> ls = tableLists();
                for (ListBox* l : ls)
                    l->clear();
                for (const sum::TableRow& r : kept) {
                    doEvents(app_);
                    for (int c = 0; c < ls.size(); ++c)
                        ls[c]->addItem(r[size_t(c)]);
                    if (st.bytErr == 1 || st.bytEnd == 1)
                        break;
                }
                if (!switchStepCheck(youbi, again))
                    goto next;
            }
            // Must come after the filter, since the statistics count what List1 holds now.
            prcSosuTokei();
            if (!switchStepCheck(youbi, again))
                goto next;
            // An empty first date means that no row is left, which is handled as a failed fetch
            // and not as an empty result.
            if (List8->list(0).isEmpty()) {
                failed = true;
            } else {
                placeStatus(kind);
                intDataCount = int16_t(List7->listCount());
                Label122->setCaption(QStringLiteral("データ数：") + QString::number(intDataCount));
                unloadWait(app_);
                // During the opening the chosen weekday is not stored and no success message
                // appears; both belong to a switch made by the user.
                if (bytFormLoading == 0) {
                    st.bytYoubi = uint8_t(youbi);
                    st.bytKakurituSettei = 0;
                    msgBox(app_, kind + QStringLiteral("を取得しました。"), MsgIcon::Information);
                }
                return true;
            }
        } catch (...) {
            // An exception from any step joins the same retry question as an empty table.
            failed = true;
        }
        if (failed) {
            if (switchFailure(youbi))
                continue;
            return false;
        }
    next:
        // Reached by the gotos after a failed check: a Yes to the retry starts a new round with
        // fresh flags, anything else ends the switch.
        if (again)
            continue;
        return false;
    }
}

// ---------------------------------------------------------------------------
// CSV export

void frmSosu::Command12_Click()
{
    AppState& st = app_.st;
    clearListSel();
    st.bytMouseDown = 0;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    prcCsvOut();
    // prcCsvOut reports its own errors, so only success is announced here. bytCsvOk stays 0 when
    // the export failed or the program was ending.
    if (bytCsvOk == 1) {
        unloadWait(app_);
        msgBox(app_, QStringLiteral("CSVファイルを日付時間のファイル名で出力しました。"), MsgIcon::Information);
    }
}

void frmSosu::prcCsvOut()
{
    AppState& st = app_.st;
    doEvents(app_);
    bytCsvOk = 0;
    const QString text = sum::tableCsvText(tableRows());
    if (st.bytEnd == 1)
        return;
    // A false result while the program is ending passes without a message; otherwise it is shown
    // as an export error.
    if (!writeStampedCsv(app_, QStringLiteral("CSVデータ_A_"), text, DataFolderUse::MustExist)) {
        if (st.bytEnd == 1)
            return;
        unloadWait(app_);
        msgBox(app_, QStringLiteral("CSV出力中にエラーしました。"), MsgIcon::Exclamation);
        return;
    }
    bytCsvOk = 1;
}

// ---------------------------------------------------------------------------
// details hand-over

void frmSosu::openDetails(uint8_t column, uint8_t match)
{
    // The codes and, from the callers, strJknValue are stored before the window opens so that they
    // are in place when it loads. The call then waits for the details window; if that asks to be
    // closed through bytJknClose, it is unloaded here and the flag is reset for the next time.
    AppState& st = app_.st;
    st.bytJknColumn = column;
    st.bytJknMatch = match;
    if (!showWindow(app_, QStringLiteral("frmJkn")))
        return;
    prcWaitJkn(app_);
    if (st.bytJknClose == 1) {
        if (Form* f = FormRegistry::find(QStringLiteral("frmJkn")))
            f->unload();
        st.bytJknClose = 0;
    }
}

namespace {

// Which exact-match question a column needs before the hand-over: the draw number, the date, the
// moon age, or none.
enum class Ask { None, Kaisu, Hiduke, Geturei };

// What openDetails needs for a column, together with the question to ask first.
struct ColumnCodes {
    uint8_t column;
    uint8_t match;
    Ask ask;
};

MsgAnswer askExact(App& app, Ask a)
{
    const QString q = a == Ask::Kaisu    ? QStringLiteral("回数の下2桁を完全一致で絞り込みますか？")
                      : a == Ask::Hiduke ? QStringLiteral("日付の日にちの完全一致で絞り込みますか？")
                                         : QStringLiteral("月齢の完全一致で絞り込みますか？");
    return msgBox(app, q, MsgIcon::Question, MsgButtons::YesNoCancel);
}

// Remembers the answer in the flag that belongs to the question. Ask::None would land on the moon
// age flag, so callers must test for it first.
void storeExact(AppState& st, Ask a, bool yes)
{
    uint8_t& f = a == Ask::Kaisu ? st.bytKaisuKanzen : a == Ask::Hiduke ? st.bytHinichiKanzen : st.bytGetureiKanzen;
    f = yes ? 1 : 0;
}

} // namespace

void frmSosu::ListDblClick(ListBox* list)
{
    // Hands the double-clicked cell over to the details window. The column decides the codes and
    // whether the user is first asked about an exact match; Cancel ends it without opening
    // anything.
    AppState& st = app_.st;
    ColumnCodes cc{0, 0, Ask::None};
    if (list == List1) cc = {5, 1, Ask::None};
    else if (list == List4) cc = {4, 0, Ask::None};
    else if (list == List11) cc = {1, 0, Ask::None};
    else if (list == List5) cc = {11, 0, Ask::None};
    else if (list == List2) cc = {17, 0, Ask::None};
    else if (list == List3) cc = {19, 0, Ask::None};
    else if (list == List7) cc = {9, 6, Ask::Kaisu};
    else if (list == List8) cc = {15, 5, Ask::Hiduke};
    else if (list == List9) cc = {13, 4, Ask::Geturei};
    else return; // the weekday and numbers columns hand nothing over

    if (st.bytMouseDown == 1)
        return;
    CommandGuard opening(st, nullptr, CommandGuard::Press);
    // Read now because prcListSelClear below sets the index to -1; the row is selected again
    // afterwards.
    const int row = list->listIndex();
    // A double-click below the last row leaves no row selected: nothing to hand over.
    if (list->listCount() >= 2 && row >= 0) {
        bool go = true;
        QString value = list->list(row);
        if (cc.ask != Ask::None) {
            const MsgAnswer a = st.bytEnd == 1 ? MsgAnswer::Cancel : askExact(app_, cc.ask);
            if (a == MsgAnswer::Yes || a == MsgAnswer::No) {
                storeExact(st, cc.ask, a == MsgAnswer::Yes);
                if (cc.ask == Ask::Geturei)
                    value = vbRTrim(value);
                else
                    value = value.right(a == MsgAnswer::Yes ? 2 : 1);
            } else {
                go = false;
            }
        }
        if (go) {
            st.bytJknClose = 0;
            st.strJknValue = value;
            prcListSelClear();
            // Set before the row is selected again, so that the click handler this may raise
            // returns early in ListRowClick instead of syncing the other columns. Setting it after
            // the selection would leave it to swallow the user's next real click.
            st.bytJknFromList = 1;
            list->setListIndex(row);
            openDetails(cc.column, cc.match);
        }
    }
}

void frmSosu::LabelDblClick(Label* label)
{
    AppState& st = app_.st;
    // Ties a label to the column it belongs to. Latest, previous and next labels of one column
    // share the same codes, which match those in ListDblClick.
    struct Member { Label* label; ListBox* list; ColumnCodes cc; };
    const Member members[] = {
        {Label119, List1, {5, 1, Ask::None}},   {Label127, List1, {5, 1, Ask::None}},
        {Label120, List4, {4, 0, Ask::None}},   {Label128, List4, {4, 0, Ask::None}},
        {Label121, List11, {1, 0, Ask::None}},  {Label129, List11, {1, 0, Ask::None}},
        {Label139, List11, {1, 0, Ask::None}},  {Label131, List5, {11, 0, Ask::None}},
        {Label132, List5, {11, 0, Ask::None}},  {Label140, List5, {11, 0, Ask::None}},
        {Label12, List2, {17, 0, Ask::None}},   {Label15, List2, {17, 0, Ask::None}},
        {Label24, List3, {19, 0, Ask::None}},   {Label27, List3, {19, 0, Ask::None}},
        {Label115, List7, {9, 6, Ask::Kaisu}},  {Label123, List7, {9, 6, Ask::Kaisu}},
        {Label136, List7, {9, 6, Ask::Kaisu}},  {Label116, List8, {15, 5, Ask::Hiduke}},
        {Label124, List8, {15, 5, Ask::Hiduke}}, {Label137, List8, {15, 5, Ask::Hiduke}},
        {Label134, List9, {13, 4, Ask::Geturei}}, {Label135, List9, {13, 4, Ask::Geturei}},
        {Label141, List9, {13, 4, Ask::Geturei}},
    };
    const Member* m = nullptr;
    for (const Member& x : members)
        if (x.label == label)
            m = &x;
    if (!m)
        return;
    // Label136 is the exception: double-clicking it leaves the selection and its mark as they are.
    if (label != Label136)
        prcListSelClear();
    if (st.bytMouseDown == 1)
        return;
    CommandGuard opening(st, nullptr, CommandGuard::Press);
    // With fewer than two rows there is nothing to narrow down. The guard is finished explicitly
    // on this and the other early exits.
    if (m->list->listCount() < 2) {
        opening.finish();
        return;
    }
    bool yes = false;
    if (m->cc.ask != Ask::None) {
        const MsgAnswer a = st.bytEnd == 1 ? MsgAnswer::Cancel : askExact(app_, m->cc.ask);
        if (a != MsgAnswer::Yes && a != MsgAnswer::No) {
            opening.finish();
            return;
        }
        yes = a == MsgAnswer::Yes;
        storeExact(st, m->cc.ask, yes);
    }
    st.bytJknClose = 0;
    QString value;
    // Tells whether a row of the column fits the label's value. The lambdas hold `value` by
    // reference, so it must outlive the search below and keep its content until then.
    std::function<bool(const QString&)> matches;
    switch (m->cc.ask) {
    case Ask::None:
        value = vbLTrim(label->caption());
        matches = [&value](const QString& item) { return item == value; };
        break;
    case Ask::Kaisu:
        // For draw number "1234", Yes looks for rows ending in "34" and No for rows ending in "4".
        value = label->caption().trimmed().right(yes ? 2 : 1);
        matches = [&value](const QString& item) { return vbRTrim(item).endsWith(value); };
        break;
    case Ask::Hiduke:
        // Two characters are kept in either case and the answer only changes the comparison. With
        // "15", Yes accepts rows ending in "15", while No also accepts "05" or "25".
        value = vbLTrim(label->caption()).right(2);
        matches = [&value, yes](const QString& item) {
            return yes ? item.right(2) == value : item.right(1) == value.right(1);
        };
        break;
    case Ask::Geturei:
        value = label->caption().trimmed();
        // The next label compares only the last character, whatever the answer was; the latest and
        // previous labels need the whole value to match.
        if (label == Label141)
            matches = [&value](const QString& item) { return item.trimmed().right(1) == value.right(1); };
        else
            matches = [&value](const QString& item) { return vbRTrim(item) == value; };
        break;
    }
    st.strJknValue = value;
    bool found = false;
    // Only checks that at least one row fits, so that the details window is not opened for a value
    // the table does not contain. Events are pumped for each row, hence the test for the program's
    // end.
    for (int i = 0; i < m->list->listCount(); ++i) {
        doEvents(app_);
        if (matches(m->list->list(i))) {
            found = true;
            break;
        }
        if (st.bytEnd == 1)
            break;
    }
    if (!found) {
        unloadWait(app_);
        // Finished before the message, so the guard is not held while the box waits for the user.
        opening.finish();
        msgBox(app_, QStringLiteral("リストに一致するデータがありません。"), MsgIcon::Information);
        return;
    }
    openDetails(m->cc.column, m->cc.match);
}

// ---------------------------------------------------------------------------
// selection, hover and search menu

void frmSosu::ListRowClick(ListBox* list)
{
    // Selects the same row in the other columns so that the separate lists look like one table
    // row. A selection made by ListDblClick is recognised by bytJknFromList, which is used up
    // here.
    AppState& st = app_.st;
    clearListSel();
    if (st.bytJknFromList == 1) {
        st.bytJknFromList = 0;
        return;
    }
    const int r = list->listIndex();
    for (ListBox* l : tableLists())
        if (l != list)
            l->setListIndex(r);
    for (Label* l : nextLabels()) {
        l->setBackColor(kWhite);
        l->setForeColor(kSysWindowText);
    }
}

void frmSosu::ListMouseDown(ListBox* list)
{
    for (Label* l : nextLabels()) {
        l->setBackColor(kWhite);
        l->setForeColor(kSysWindowText);
    }
    if (list->listIndex() == 0) {
        // Pressing on the first row counts as the first of the two steps that ListKeyUp needs, so
        // a single Up then moves on to the next label. Columns without such a label start at 0.
        const bool hasNext = list == List5 || list == List7 || list == List8 || list == List9 || list == List11;
        bytUpCount = hasNext ? 1 : 0;
    }
}

void frmSosu::ListKeyUp(ListBox* list, int keyCode)
{
    // Moves from the first row up to the next label. Coming up from row 1, the first Up lands on
    // row 0 and counts 1; the second Up counts 2 and marks the label. On any other row, or with
    // none selected, the count starts over.
    if (list->listIndex() != 0) {
        bytUpCount = 0;
        return;
    }
    if (keyCode != kVkUp)
        return;
    // Only 0, 1 and "2 or more" mean anything; a byte left counting would wrap.
    if (bytUpCount < 2)
        ++bytUpCount;
    if (bytUpCount >= 2) {
        // Must come before the marking, as it paints the next labels white. It also leaves no row
        // selected, so the next key release sets the count back to 0.
        prcListSelClear();
        Label* mark = list == List7 ? Label136 : list == List8 ? Label137 : list == List11 ? Label139
                    : list == List5 ? Label140 : Label141;
        mark->setBackColor(kMarkedBack);
        mark->setForeColor(kWhite);
    }
}

void frmSosu::ListMouseUp(ListBox* list, int button)
{
    // Button 2 is the right button, which opens the search menu; other buttons just unmark the
    // next labels.
    if (button != 2) {
        for (Label* l : nextLabels()) {
            l->setBackColor(kWhite);
            l->setForeColor(kSysWindowText);
        }
        return;
    }
    if (list == List6 || list == List10)
        return;
    const int row = list->listIndex();
    // These columns have a next label above row 0, so "up" is still offered there. In the others
    // it is hidden on the first row.
    const bool upAlways = list == List5 || list == List7 || list == List8 || list == List9 || list == List11;
    // Tells the menu which column it was opened from. List2 is 17 and List3, the remaining case,
    // is 18, because 12 to 16 belong to the next labels.
    const uint8_t id = list == List1 ? 1 : list == List4 ? 4 : list == List5 ? 5 : list == List7 ? 7
                     : list == List8 ? 8 : list == List9 ? 9 : list == List11 ? 11 : list == List2 ? 17 : 18;
    // "Down" is hidden on the last row, where listCount equals row + 1. With no row selected the
    // source is still stored but no menu appears.
    popupSearch(id, upAlways || row != 0, list->listCount() != row + 1, true, row != -1);
}

void frmSosu::NextLabelMouseDown(Label* label)
{
    ListBox* col = columnListOfNext(label);
    if (col && col->listCount() > 0) {
        col->setListIndex(0);
        col->setListIndex(-1);
    }
    // The column takes the keyboard focus, so that key presses after marking the label reach the
    // list it belongs to.
    if (col)
        col->setFocus();
    // Clear first, mark second: the clear turns the next labels white and would wipe out the mark.
    prcListSelClear();
    label->setBackColor(kMarkedBack);
    label->setForeColor(kWhite);
}

void frmSosu::ValueLabelMouseUp(Label* label, int button)
{
    // A next label sits above the first row, so its menu offers only "down". The return comes
    // before prcListSelClear, which keeps the mark that the press has set.
    static const std::pair<const char*, uint8_t> nextIds[] = {
        {"Label139", 12}, {"Label140", 13}, {"Label141", 14}, {"Label136", 15}, {"Label137", 16}};
    for (const auto& [name, id] : nextIds) {
        if (label->objectName() == QLatin1String(name)) {
            if (button == 2)
                popupSearch(id, false, true, true, true);
            return;
        }
    }
    // The position in this array is part of the menu source number, 19 + i: Label115 gives 19,
    // Label119 at index 4 gives 23, Label27 gives 36. Changing the order would change what the
    // menu searches from.
    static const char* const rowIds[] = {"Label115", "Label123", "Label116", "Label124", "Label119", "Label127",
                                         "Label120", "Label128", "Label121", "Label129", "Label131", "Label132",
                                         "Label134", "Label135", "Label12",  "Label15",  "Label24",  "Label27"};
    prcListSelClear();
    if (button != 2)
        return;
    for (int i = 0; i < 18; ++i)
        if (label->objectName() == QLatin1String(rowIds[i]))
            popupSearch(uint8_t(19 + i), false, false, false, true);
}

void frmSosu::HoverLabel(Label* label)
{
    // Resets first so that the highlight of the label left behind goes away. A marked next label
    // is not white after this and so keeps its mark instead of taking the hover colour.
    prcLabelColorReset();
    if (nextLabels().contains(label)) {
        if (label->backColor() == kWhite)
            label->setBackColor(kHoverBack);
    } else {
        label->setBackColor(kHoverBack);
    }
}

void frmSosu::popupSearch(uint8_t source, bool upVisible, bool downVisible, bool sepVisible, bool show)
{
    // The menu lives on the frmMenu form, which is loaded on demand. If the form or its menu
    // cannot be found, the source is still stored and nothing pops up.
    Form* menu = loadWindow(app_, QStringLiteral("frmMenu")) ? findWindow(app_, QStringLiteral("frmMenu")) : nullptr;
    PopupMenu* m = menu ? menu->findChild<PopupMenu*>(QStringLiteral("mnuSearch")) : nullptr;
    if (m) {
        m->setItemVisible(QStringLiteral("mnuUp"), upVisible);
        m->setItemVisible(QStringLiteral("mnuDown"), downVisible);
        m->setItemVisible(QStringLiteral("Sep1"), sepVisible);
    }
    // Stored before the menu opens, so that it is in place when an entry is chosen.
    app_.st.bytMenuSource = source;
    if (m && show)
        m->popup(this);
}

} // namespace hk

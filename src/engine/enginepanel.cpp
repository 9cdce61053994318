/*
 * Connects the main window's controls to the draw engine and carries a press through to a result
 * on the window. The constructor builds a Predictor over four of the window's lists and a View
 * through which a run writes captions, colours and locks back. Predict and shuffle commands return
 * while bytBusy is 1, otherwise take a CommandGuard, disable controls, do the work and enable
 * controls again. The six number labels are data as well as display: the analysis reads its
 * numbers back from their captions, and a "?" keeps it from starting. bytDemeDataDone in the
 * shared AppState is set once the analysis is shown and blocks a second pass until it is cleared.
 */
#include "engine/enginepanel.h"

#include "core/commandguard.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "core/shuffle.h"
#include "core/waits.h"
#include "engine/analysis.h"
#include "engine/frmfav.h"
#include "mainwindow/frmmain.h"
#include "platform/vbfunc.h"

namespace hk {

namespace {

// Fill for a setting that is switched on; kWhite marks the same setting as off.
constexpr Color kActive = 0xC0FFFF;
constexpr Color kLightGreen = 0xC0FFC0;
// Left position that puts Frame1 and Frame2 away. They are brought up by moving them onto Shape8,
// and the visible flag is not touched here, so it does not tell the two states apart.
constexpr int kParked = 7080;

} // namespace

// ---- what a run shows on the window ------------------------------------------------

class EnginePanel::View : public engine::EngineView {
public:
    // Binds references through the panel, so app_ and m_ of the panel must be set before a View is
    // built; the panel creates it in its constructor body for that reason.
    View(EnginePanel& p) : p_(p), m_(p.m_), st_(p.app_.st) {}

    QString caption(engine::ViewCaption c) const override
    {
        switch (c) {
        case engine::ViewCaption::Datasu: return m_.lblDatasu->caption();
        case engine::ViewCaption::Youbi: return m_.lblYoubi->caption();
        case engine::ViewCaption::Ransu: return m_.lblRansu->caption();
        case engine::ViewCaption::Kigu: return m_.lblKigu->caption();
        case engine::ViewCaption::Kankakugoukei: return m_.lblKankakugoukei->caption();
        case engine::ViewCaption::Yks: return m_.lblYks->caption();
        }
        // Reached only by a value without a case above; an enumerator added later yields an empty
        // caption until it gets one.
        return QString();
    }

    void runStarted() override
    {
        p_.loadFrame(1);
        p_.prcCtlLock();
        // prcCtlLock colours Command10 but leaves its enabled state alone, so the stop button has
        // to be switched on separately or the run could not be cancelled from it.
        m_.Command10->setEnabled(true);
        m_.Label11->setCaption(QStringLiteral("抽選中・・・"));
        m_.Command2->setToolTipText(QStringLiteral("抽選中…"));
        m_.Shape7->setBorderWidth(1);
        m_.Shape7->setBorderColor(kBlack);
        // showNumbers puts past counts into these tooltips; they belong to the previous numbers
        // and must go before new ones are drawn.
        for (Label* l : labels())
            l->setToolTipText(QString());
        // Stays last because it pumps events: by now the settings are disabled and Command10 is
        // enabled, so a click handled in that pump meets the state of a running draw.
        p_.prcKobetuDisp();
    }

    void predictionStarting() override
    {
        for (int i = 0; i < 6; ++i)
            m_.ldm[i]->setVisible(false);
        m_.Shape37->setVisible(false);
        m_.lblJoken->setCaption(QString());
    }

    void batchPosition(int pos) override
    {
        // The total is taken from the lblYks caption, which UpDown1_Change keeps up to date:
        // position 3 with the spinner at 10 shows "3/10".
        m_.lblCnt->setCaption(QString::number(pos) + QLatin1Char('/') + m_.lblYks->caption());
    }

    void endStatus(const QString& text) override
    {
        // The thick blue border marks a finished run; runStarted and shuffleCommand set it back to
        // thin black.
        m_.Shape7->setBorderWidth(3);
        m_.Shape7->setBorderColor(kBlue);
        m_.Label11->setCaption(text);
    }

    void showNumbers() override
    {
        // Shown first for all cases; the branch for an empty List2 below hides the same shapes
        // again.
        for (int i = 0; i < 6; ++i)
            m_.ldm[i]->setVisible(true);
        m_.Shape37->setVisible(true);
        const QStringList& l2 = m_.List2;
        const QList<Label*> ls = labels();
        if (st_.bytKobetuOn == 1) {
            // bytKobetu packs four groups into one array: one number at index 0, two at 1 to 2,
            // three at 3 to 5, four at 6 to 9. bytKobetuCnt chooses the group. showFixedNumbers
            // uses the same layout, so both must change together.
            QList<int> fixed;
            switch (st_.bytKobetuCnt) {
            case 0: fixed = {st_.bytKobetu[0]}; break;
            case 1: fixed = {st_.bytKobetu[1], st_.bytKobetu[2]}; break;
            case 2: fixed = {st_.bytKobetu[3], st_.bytKobetu[4], st_.bytKobetu[5]}; break;
            case 3: fixed = {st_.bytKobetu[6], st_.bytKobetu[7], st_.bytKobetu[8], st_.bytKobetu[9]}; break;
            default: break;
            }
            for (int i = 0; i < 6; ++i) {
                // Balls are coloured by value, not by position: with 7 and 21 fixed and List2
                // starting "03", "07", "15", "21", the second and fourth balls turn red. A
                // position past the end of List2 gets -1, which is no draw number, and its label
                // shows "?".
                const int v = i < l2.size() ? int(vbVal(l2[i])) : -1;
                m_.Shape10[i]->setFillColor(fixed.contains(v) ? kRed : kWhite);
                ls[i]->setCaption(i < l2.size() ? l2[i] : QStringLiteral("?"));
            }
        } else if (!l2.isEmpty()) {
            for (int i = 0; i < 6; ++i)
                ls[i]->setCaption(i < l2.size() ? l2[i] : QStringLiteral("?"));
        } else {
            for (Label* l : ls)
                l->setCaption(QStringLiteral("?"));
            m_.Shape37->setVisible(false);
            for (int i = 0; i < 6; ++i)
                m_.ldm[i]->setVisible(false);
        }
        // Counter and label are paired by position, the first counter with Label1. The tooltips
        // are written after whichever branch ran, so they replace the empty ones left by
        // runStarted.
        const long k[6] = {st_.lngKakoTokei1, st_.lngKakoTokei2, st_.lngKakoTokei3,
                           st_.lngKakoTokei4, st_.lngKakoTokei5, st_.lngKakoTokei6};
        for (int i = 0; i < 6; ++i)
            ls[i]->setToolTipText(QStringLiteral("総データから過去統計：") + QString::number(k[i]) + QStringLiteral("回 "));
    }

    void unlockAfterRun() override
    {
        m_.Command2->setCaption(QStringLiteral("予想(&B)"));
        p_.prcCtlUnlock();
    }

    void yosoEndControls() override
    {
        m_.Command2->setCaption(QStringLiteral("予想(&B)"));
        m_.Command2->setToolTipText(QStringLiteral("予想を開始します"));
        p_.prcCtlUnlock();
    }

    void clearStatus() override { m_.Label11->setCaption(QString()); }
    void hideMain() override { m_.hideForm(); }
    void showMain() override { m_.showForm(); }

    void failureControls() override
    {
        m_.Command2->setCaption(QStringLiteral("予想(&B)"));
        p_.prcCtlUnlock();
        m_.Label11->setCaption(QString());
        // The "?" captions make anyLabelUnknown true, so hovering or clicking cannot start an
        // analysis of numbers left from an earlier run.
        for (Label* l : labels())
            l->setCaption(QStringLiteral("?"));
    }

    void unloadMain() override { m_.unload(); }

    // The order matters: index i here goes with Shape10[i], ldm[i] and entry i of List2.
    QList<Label*> labels() const { return {m_.Label1, m_.Label2, m_.Label3, m_.Label4, m_.Label5, m_.Label6}; }

private:
    EnginePanel& p_;
    frmMain& m_;
    AppState& st_;
};

// ---- the panel ----------------------------------------------------------------------

EnginePanel::EnginePanel(App& app, frmMain& main) : QObject(&main), app_(app), m_(main)
{
    // Must exist before the Predictor, which receives the raw pointer and does not go through the
    // panel to find it.
    view_ = std::make_unique<View>(*this);
    // The panel's own set of hooks. shuffleCommand calls these directly, while a prediction
    // reaches them through the forwarding set below, so replacing one affects both commands.
    hooks_.rndTiming = [this] { prcRndTiming(app_); };
    hooks_.rndWait = [this] { prcRndWait(app_); };
    hooks_.shuffle2 = [this](QStringList& l) { prcShuffle2(app_, l); };
    hooks_.shuffle3 = [this](QStringList& l) { prcShuffle3(app_, l); };
    // The run calls through hooks_, so a hook replaced later still applies.
    engine::EngineHooks hooks;
    hooks.rndTiming = [this] { hooks_.rndTiming(); };
    hooks.rndWait = [this] { hooks_.rndWait(); };
    hooks.shuffle2 = [this](QStringList& l) { hooks_.shuffle2(l); };
    hooks.shuffle3 = [this](QStringList& l) { hooks_.shuffle3(l); };
    // The Predictor gets pointers to the window's own lists, not copies. That is how
    // View::showNumbers can read the drawn numbers from List2 after a run.
    predictor_ = std::make_unique<engine::Predictor>(
        app_, engine::EngineLists{&m_.List1, &m_.List2, &m_.List5, &m_.lst1Sosu}, hooks, view_.get());
    wire();
}

// Defaulted here, after the definition of View: the class is complete only in this file, and
// destroying it through a unique_ptr needs the full type.
EnginePanel::~EnginePanel() = default;

frmFav& EnginePanel::favWindow()
{
    // Built on first use and then kept, so later calls return the same object even if the window
    // was unloaded in between.
    if (!fav_)
        fav_ = std::make_unique<frmFav>(app_, m_);
    return *fav_;
}

void EnginePanel::pump()
{
    // Handles pending events, so other handlers may run before this returns. Code that calls it
    // must expect captions and state flags to have changed afterwards.
    doEvents(app_);
}

void EnginePanel::wire()
{
    m_.Command2->Click = [this] { Command2_Click(); };
    // A mouse press starts the command on the button going down, and the release then brings a
    // Click for the same press. Both are wired so the keyboard, which gives only a Click, works
    // too; predictCommand sorts out the double event. Command5 follows the same pattern.
    m_.Command2->MouseDown = [this](int, int, double, double) { Command2_MouseDown(); };
    m_.Command5->Click = [this] { Command5_Click(); };
    m_.Command5->MouseDown = [this](int, int, double, double) { Command5_MouseDown(); };
    m_.Command10->Click = [this] { Command10_Click(); };
    m_.Command14->Click = [this] { prcRenda(); };
    m_.Image1->Click = [this] { prcRenda(); };
    m_.chkRenda->Click = [this] { chkRenda_Click(); };
    m_.Command15->Click = [this] { Command15_Click(); };
    m_.Command16->Click = [this] { Command16_Click(); };
    m_.UpDown3->Change = [this] { UpDown3_Change(); };
    m_.Check2->Click = [this] { Check2_Click(); };
    m_.UpDown1->Change = [this] { UpDown1_Change(); };
    m_.UpDown2->Change = [this] { UpDown2_Change(); };
    m_.Combo1->Change = [this] { Combo1_Change(); };
    // Typing and picking from the list share one handler, since either can change the log size.
    m_.Combo1->Click = [this] { Combo1_Change(); };
    m_.optRansu.forEach([this](int, OptionButton* b) { b->Click = [this] { optRansu_Click(); }; });
    m_.Command18->Click = [this] { Command18_Click(); };
    // Moving over the button does the same as clicking it, so Command18_Click runs often and has
    // to return early when it cannot start.
    m_.Command18->MouseMove = [this](int, int, double, double) { Command18_Click(); };
    for (Label* l : {m_.Label1, m_.Label2, m_.Label3, m_.Label4, m_.Label5, m_.Label6})
        l->MouseMove = [this](int, int, double, double) { Label_MouseMove(); };
    m_.Command21->Click = [this] { Command21_Click(); };
    m_.Command7->Click = [this] { Command7_Click(); };
    m_.Frame3->MouseDown = [this](int, int, double, double) { m_.lblJoken->setVisible(true); };
    m_.chkUp->Click = [this] { chkUp_Click(); };
    m_.chkDown->Click = [this] { chkDown_Click(); };
    m_.Text2->Change = [this] { Text2_Change(); };
    m_.Text3->Change = [this] { Text3_Change(); };
}

// ---- predict command ----------------------------------------------------------------

void EnginePanel::Command2_Click() { predictCommand(false); }
void EnginePanel::Command2_MouseDown() { predictCommand(true); }

// Runs one predict command from the wait window to the restored controls. The flag mouse tells a
// start on MouseDown from one on Click.
void EnginePanel::predictCommand(bool mouse)
{
    AppState& st = app_.st;
    // The waits and the run pump events, so this handler can be entered again while a command is
    // active; the test keeps a second one from starting.
    if (st.bytBusy == 1)
        return;
    // Drops the Click that belongs to a press already served on MouseDown; ranOnPress at the end
    // of the mouse path leaves the note for this test. Without the pair one mouse click would
    // predict twice.
    if (!mouse && CommandGuard::clickEndsPress(st))
        return;
    CommandGuard cmd(st, &m_);
    // Has to be reset before the wait loops below, which end when it is 1; a value left from the
    // last command would skip the wait at once.
    st.bytWaitNumPicked = 0;
    st.strCsvBuf.clear();

    const int waits[10] = {st.bytWaitNum1, st.bytWaitNum2, st.bytWaitNum3, st.bytWaitNum4, st.bytWaitNum5,
                           st.bytWaitNum6, st.bytWaitNum7, st.bytWaitNum8, st.bytWaitNum9, st.bytWaitNum10};
    bool anyWait = false;
    for (int w : waits)
        anyWait = anyWait || w != 0;
    // The wait window comes up only when showing it is switched on and at least one of the ten
    // wait numbers is not 0; otherwise the run starts directly.
    if (st.bytWaitNumShow == 1 && anyWait) {
        favWindow().showForm();
        // Wait until the window is loaded, as prcWaitFav does, but also stop
        // when the choice is already made: a press that reaches the window in
        // the first pump unloads it again, and a wait for "loaded" alone would
        // then never end.
        do {
            pump();
        } while (!fncFormLoaded(app_, QStringLiteral("frmFav")) && st.bytEnd != 1 && st.bytWaitNumPicked != 1);
        // Pumping is what lets the window receive the choice and set bytWaitNumPicked. The test
        // for bytEnd gives the loop a way out when no choice is made.
        while (st.bytEnd != 1 && st.bytWaitNumPicked != 1)
            pump();
    }
    // Frame2 goes onto Shape8 before the run; prcCtlLock later moves Frame1 to the same place.
    // Frame2 stays there after the run until Command15_Click parks it.
    if (st.bytRenda == 1) {
        m_.Frame2->move(m_.Shape8->left(), m_.Shape8->top());
        m_.Command14->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{m_.Command15, m_.Command16, m_.Command17, m_.UpDown3, m_.lblRenda})
            w->setEnabled(false);
        m_.Frame1->setEnabled(true);
    }
    // Command2, Command18 and Frame3 are not in settingsAndShell, so prcCtlLock would leave them
    // usable; they are disabled here and enabled again by hand below.
    m_.Command2->setEnabled(false);
    m_.Command5->setEnabled(false);
    m_.Command18->setEnabled(false);
    m_.Frame3->setEnabled(false);

    predictor_->prcYoso();

    m_.lblCnt->setCaption(QString());
    // The run's own callbacks may already have unlocked the controls. With bytRenda on they are
    // locked once more and stay so until Command15_Click. prcCtlLock also enables Command14 and
    // brings up Frame1, which is why the next lines undo exactly those two.
    if (st.bytRenda == 1) {
        prcCtlLock();
        m_.Command14->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{m_.Command15, m_.Command16, m_.Command17, m_.UpDown3, m_.lblRenda})
            w->setEnabled(true);
        m_.Frame1->setLeft(kParked);
        m_.Frame1->setEnabled(false);
    }
    // An analysis was on show when the run began, so it is redone for the new numbers. The flags
    // must be cleared first, because prcJokenDisp returns at once while bytDemeDataDone is 1. A
    // stop through Command10 has already cleared it and leads to the other branch.
    if (st.bytDemeDataDone == 1) {
        st.bytDemeDataDone = 0;
        st.bytKakoTokeiDone = 0;
        prcJokenDisp();
    } else {
        m_.Command18->setEnabled(true);
    }
    m_.Frame3->setEnabled(true);
    m_.prcTemae();
    m_.Command5->setEnabled(true);
    m_.Command2->setEnabled(true);
    m_.Command2->setBackColor(kYellow);
    m_.Command10->setBackColor(kWhite);
    cmd.finish();
    // Comes after finish and only on the mouse path, so that the Click still to come from this
    // press is ignored while a later keyboard Click is not.
    if (mouse)
        CommandGuard::ranOnPress(st);
}

// Resets balls and labels before a draw: "?" everywhere, or the fixed numbers first when
// bytKobetuOn is 1.
void EnginePanel::prcKobetuDisp()
{
    pump();
    for (int i = 0; i < 6; ++i)
        m_.Shape10[i]->setFillColor(kWhite);
    const QList<Label*> ls{m_.Label1, m_.Label2, m_.Label3, m_.Label4, m_.Label5, m_.Label6};
    if (app_.st.bytKobetuOn != 1) {
        for (Label* l : ls)
            l->setCaption(QStringLiteral("?"));
        return;
    }
    // The balls were painted white above, so the helper need not paint those with "?".
    showFixedNumbers(false);
}

// The fixed numbers in the first labels on red balls, "?" after them.
void EnginePanel::showFixedNumbers(bool paintQuestionBalls)
{
    const AppState& st = app_.st;
    // first is where the chosen group starts in bytKobetu, count its length. bytKobetuCnt 2 gives
    // first 3 and count 3, so the first three labels show entries 3, 4 and 5. Any other value of
    // bytKobetuCnt leaves labels and balls as they were.
    int first, count;
    switch (st.bytKobetuCnt) {
    case 0: first = 0; count = 1; break;
    case 1: first = 1; count = 2; break;
    case 2: first = 3; count = 3; break;
    case 3: first = 6; count = 4; break;
    default: return;
    }
    const QList<Label*> ls{m_.Label1, m_.Label2, m_.Label3, m_.Label4, m_.Label5, m_.Label6};
    for (int i = 0; i < 6; ++i) {
        if (i < count) {
            ls[i]->setCaption(engine::twoDigits(st.bytKobetu[first + i]));
            m_.Shape10[i]->setFillColor(kRed);
        } else {
            ls[i]->setCaption(QStringLiteral("?"));
            // Needed by shuffleCommand, which does not whiten the balls beforehand; red ones from
            // a former display would otherwise stay.
            if (paintQuestionBalls)
                m_.Shape10[i]->setFillColor(kWhite);
        }
    }
}

void EnginePanel::loadFrame(int picture)
{
    // Picture 1 becomes "image/0001.JPG". The folder name is appended directly, so strAppPath has
    // to end with a separator.
    m_.Image1->loadPicture(app_.st.strAppPath + QStringLiteral("image/")
                           + vbFormatNumber(picture, QStringLiteral("0000")) + QStringLiteral(".JPG"));
}

// ---- locks ----------------------------------------------------------------------------

namespace {

// One list serves the locks and unlocks, so a control added here is covered by all four. Check4 is
// left out because its unlocking depends on bytDemeJoukenAri.
QList<QWidget*> settingsAndShell(frmMain& m)
{
    QList<QWidget*> w{m.Command1, m.Command4, m.Command5, m.Command6, m.Command8, m.Command9,
                      m.Check1, m.Check2, m.Check3, m.Check5, m.UpDown1, m.lblYks, m.Label24,
                      m.UpDown2, m.lblRandom, m.Label33, m.Label34, m.Combo1, m.chkRenda,
                      m.chkKigu, m.chkSkobetu, m.chkKankaku, m.chkAve, m.chkDensyo, m.chkKakodeme,
                      m.chkRinsetu, m.chkJogai, m.chkRandKotoba, m.chkKmr, m.chkKankakuSyo,
                      m.chkKankakuDai, m.chkSaisyoDeme, m.chkSaidaiDeme, m.chkDemeBnsn, m.chkKnkkSyosai};
    m.optRansu.forEach([&w](int, OptionButton* b) { w << b; });
    return w;
}

void setAll(const QList<QWidget*>& ws, bool on)
{
    // Null entries are skipped, so a list may name a control that does not exist.
    for (QWidget* w : ws)
        if (w)
            w->setEnabled(on);
}

} // namespace

// Disables the settings for a run and, with bytRenda on, brings up Frame1 with Command14 for the
// timing clicks. It does not change whether Command2 or Command10 is enabled; callers do that.
void EnginePanel::prcCtlLock()
{
    const bool renda = app_.st.bytRenda == 1;
    setAll(settingsAndShell(m_), false);
    setAll({m_.Check4, m_.Command12, m_.Command11, m_.Command13, m_.Text1}, false);
    m_.Command2->setBackColor(kSysButtonFace);
    m_.Command10->setBackColor(kYellow);
    m_.Command10->setToolTipText(QStringLiteral("抽選を中止します"));
    if (renda) {
        m_.Command14->setEnabled(true);
        m_.Frame1->move(m_.Shape8->left(), m_.Shape8->top());
        m_.UpDown3->setEnabled(false);
        m_.lblRenda->setEnabled(false);
    }
}

void EnginePanel::prcCtlUnlock()
{
    // chkRenda is among the locked controls, so the user cannot change bytRenda from it between
    // lock and unlock, and the frame brought up by the lock is parked again here.
    const bool renda = app_.st.bytRenda == 1;
    setAll(settingsAndShell(m_), true);
    m_.Check4->setEnabled(app_.st.bytDemeJoukenAri == 1);
    setAll({m_.Command12, m_.Command11, m_.Command13, m_.Text1}, true);
    m_.Command2->setBackColor(kYellow);
    m_.Command2->setToolTipText(QStringLiteral("予想を開始します"));
    m_.Command10->setEnabled(false);
    m_.Command10->setBackColor(kWhite);
    m_.Command10->setToolTipText(QString());
    if (renda) {
        m_.Command14->setEnabled(false);
        m_.Frame1->setLeft(kParked);
        m_.UpDown3->setEnabled(true);
        m_.lblRenda->setEnabled(true);
    }
}

// Locks more than prcCtlLock, including the timing buttons and both Frame1 and Frame3, and leaves
// Command2 to shuffleCommand.
void EnginePanel::prcShuffleLock()
{
    setAll(settingsAndShell(m_), false);
    setAll({m_.Check4, m_.Command12, m_.Command11, m_.Command13, m_.Text1, m_.Command14, m_.Frame1,
            m_.UpDown3, m_.lblRenda, m_.Command15, m_.Command16, m_.Command17, m_.Command18, m_.Frame3},
           false);
}

// Not a mirror of prcShuffleLock: Command15 to Command17 stay disabled here and are enabled by
// shuffleCommand afterwards.
void EnginePanel::prcShuffleUnlock()
{
    setAll(settingsAndShell(m_), true);
    m_.Check4->setEnabled(app_.st.bytDemeJoukenAri == 1);
    m_.Command12->setEnabled(true);
    // The position of Text1 acts as the switch: it becomes usable only while its left edge is at
    // 240.
    m_.Text1->setEnabled(m_.Text1->left() == 240);
    m_.Command10->setEnabled(false);
    const bool renda = app_.st.bytRenda == 1;
    m_.UpDown3->setEnabled(renda);
    m_.lblRenda->setEnabled(renda);
}

// ---- shuffle command -----------------------------------------------------------------

void EnginePanel::Command5_Click() { shuffleCommand(false); }
void EnginePanel::Command5_MouseDown() { shuffleCommand(true); }

// Shuffles List1 in place, under the same busy test and press handling as predictCommand. Click
// and mouse press differ in how often the list is shuffled.
void EnginePanel::shuffleCommand(bool mouse)
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    if (!mouse && CommandGuard::clickEndsPress(st))
        return;
    CommandGuard cmd(st, &m_);
    pump();
    m_.Shape7->setBorderWidth(1);
    m_.Shape7->setBorderColor(kBlack);
    // The labels are about to lose their numbers, so the analysis is hidden and its flags are
    // cleared; the next prcJokenDisp then starts afresh.
    m_.Frame3->setVisible(false);
    st.bytDemeDataDone = 0;
    st.bytKakoTokeiDone = 0;
    if (st.bytKobetuOn == 1) {
        showFixedNumbers(true);
    } else {
        for (Label* l : {m_.Label1, m_.Label2, m_.Label3, m_.Label4, m_.Label5, m_.Label6})
            l->setCaption(QStringLiteral("?"));
    }
    m_.Label11->setCaption(QStringLiteral("シャッフル中・・・"));
    prcShuffleLock();
    m_.Command2->setEnabled(false);
    m_.Command2->setBackColor(kSysButtonFace);

    // Passes bounded by the word digit: 1..bytWordNum (1 when it is 0); the
    // product is taken in single precision as the runtime did.
    auto wordPasses = [this, &st] {
        // Reseeds on each call and then draws once. With bytWordNum 5 and a draw of 0.5 the sum is
        // 3.5, cut to 3 passes; with bytWordNum 0 it is 1.
        app_.svc.random->randomize();
        return std::max(1, int(float(app_.svc.random->rnd()) * float(st.bytWordNum) + 1.0f));
    };
    // The timing hook runs before each single shuffle, so several passes do not share one timing
    // step.
    auto pickPass = [this] {
        hooks_.rndTiming();
        hooks_.shuffle2(m_.List1);
    };
    // On a Click, shuffle3 runs exactly once whatever bytRandKotoba says; the word passes apply
    // only to shuffle2.
    if (!mouse) {
        if (st.bytShuffleType != 0) {
            hooks_.shuffle3(m_.List1);
        } else if (st.bytRandKotoba == 1) {
            const int n = wordPasses();
            for (int i = 0; i < n; ++i)
                pickPass();
        } else {
            pickPass();
        }
    } else {
        // On a press the word passes apply to both kinds of shuffle. wordPasses is called even
        // when its result is not used, which still reseeds the generator and takes a number from
        // it; moving the call into the condition would leave the generator in another state.
        const int n = wordPasses();
        const int passes = st.bytRandKotoba == 1 ? n : 1;
        for (int i = 0; i < passes; ++i) {
            if (st.bytShuffleType != 0)
                hooks_.shuffle3(m_.List1);
            else
                pickPass();
        }
    }
    m_.Label11->setCaption(QString());
    if (st.bytSound == 1) {
        app_.svc.sound->stop(QStringLiteral("mp3data"));
        app_.svc.sound->playFromStart(QStringLiteral("mp3data"));
    } else {
        msgBox(app_, QStringLiteral("シャッフルが完了しました。"), MsgIcon::Information);
    }
    prcShuffleUnlock();
    if (!mouse)
        m_.prcTemae();
    // These were disabled for the shuffle but are not restored by prcShuffleUnlock, so leaving out
    // this line would keep the predict button dead.
    setAll({m_.Command15, m_.Command16, m_.Command17, m_.Command2}, true);
    m_.Command2->setBackColor(kYellow);
    cmd.finish();
    if (mouse)
        CommandGuard::ranOnPress(st);
}

// ---- timing clicks ----------------------------------------------------------------------

void EnginePanel::prcRenda()
{
    // The engine function of the same name does the counting on the shared state; a result of 0 or
    // less means the current picture stays.
    const int picture = engine::prcRenda(app_.st);
    if (picture > 0)
        loadFrame(picture);
}

void EnginePanel::chkRenda_Click()
{
    AppState& st = app_.st;
    const bool on = m_.chkRenda->value() == 1;
    st.bytRenda = on ? 1 : 0;
    m_.Shape33->setFillColor(on ? kActive : kWhite);
    m_.chkRenda->setBackColor(on ? kActive : kWhite);
    m_.UpDown3->setEnabled(on);
    m_.lblRenda->setEnabled(on);
    // Only switching off touches these buttons. Switching on leaves them as they are, and a
    // finished run or shuffle enables them.
    if (!on)
        setAll({m_.Command15, m_.Command16, m_.Command17}, false);
    m_.prcTemae();
}

// Steps the multiplier from 1 to 5 and round to 1. The caption itself holds the state: "×3(&R)"
// becomes "×4(&R)" and "×5(&R)" becomes "×1(&R)". A caption outside these five changes nothing.
void EnginePanel::Command16_Click()
{
    const QString c = m_.Command16->caption();
    int next = 0;
    for (int n = 1; n <= 5; ++n)
        if (c == QStringLiteral("×%1(&R)").arg(n))
            next = n == 5 ? 1 : n + 1;
    if (!next)
        return;
    m_.Command16->setCaption(QStringLiteral("×%1(&R)").arg(next));
    app_.st.intRendaBai = int16_t(next);
    m_.UpDown3->setValue(next);
    m_.lblRenda->setCaption(QString::number(next));
}

void EnginePanel::UpDown3_Change()
{
    const int v = m_.UpDown3->value();
    app_.st.intRendaBai = int16_t(v);
    m_.lblRenda->setCaption(QString::number(v));
    // Must give the same text as the pattern in Command16_Click, which recognises the current
    // multiplier by comparing captions.
    m_.Command16->setCaption(QStringLiteral("×") + QString::number(v) + QStringLiteral("(&R)"));
}

// Ends the locked state that predictCommand leaves behind when bytRenda is on, and puts Frame2
// away.
void EnginePanel::Command15_Click()
{
    prcCtlUnlock();
    m_.Frame2->setLeft(kParked);
    setAll({m_.Command15, m_.Command16, m_.Command17}, false);
    const bool renda = app_.st.bytRenda == 1;
    // prcCtlUnlock sets these two only when bytRenda is 1; here they are also disabled when it is
    // not.
    m_.UpDown3->setEnabled(renda);
    m_.lblRenda->setEnabled(renda);
}

// ---- run settings -------------------------------------------------------------------------

void EnginePanel::Check2_Click()
{
    const bool on = m_.Check2->value() == 1;
    app_.st.bytCsvOut = on ? 1 : 0;
    const Color c = on ? kActive : kWhite;
    m_.Shape30->setFillColor(c);
    m_.Label24->setBackColor(c);
    m_.Check2->setBackColor(c);
    m_.prcTemae();
}

void EnginePanel::UpDown1_Change()
{
    m_.lblYks->setCaption(QString::number(m_.UpDown1->value()));
    // When the caption does not convert, the previous count stays in force. View::batchPosition
    // reads this same caption as its total.
    app_.st.bytYosoKaisu = vbCByte(m_.lblYks->caption()).value_or(app_.st.bytYosoKaisu);
    m_.prcTemae();
}

void EnginePanel::UpDown2_Change()
{
    // The spinner spans the whole stored range 1..1000, the same as the
    // data-count screen's, so the shown value is always the degree in force.
    m_.lblRandom->setCaption(QString::number(m_.UpDown2->value()));
    app_.st.intRndDegree = vbCInt(m_.lblRandom->caption()).value_or(app_.st.intRndDegree);
    m_.prcTemae();
}

// Three outcomes: a positive size is stored and marked active, 0 turns the log off, and text that
// gives no size turns it off and is replaced by the fixed wording.
void EnginePanel::Combo1_Change()
{
    const std::optional<int> size = engine::logSizeFromText(m_.Combo1->text());
    if (size && *size > 0) {
        app_.st.intLogMax = int16_t(*size);
        m_.Shape32->setFillColor(kActive);
        return;
    }
    app_.st.intLogMax = 0;
    if (!size)
        m_.Combo1->setText(QStringLiteral("ログを残さない"));
    m_.Shape32->setFillColor(kWhite);
}

// Besides the mode, the caption matters: a run can read it through View::caption. The last branch
// also takes the case that neither of the first two buttons is set.
void EnginePanel::optRansu_Click()
{
    AppState& st = app_.st;
    if (m_.optRansu[0]->value()) {
        st.bytRndMode = 0;
        m_.lblRansu->setCaption(QStringLiteral("πを使用"));
    } else if (m_.optRansu[1]->value()) {
        st.bytRndMode = 1;
        m_.lblRansu->setCaption(QStringLiteral("フィボナッチ数列を使用"));
    } else {
        st.bytRndMode = 2;
        m_.lblRansu->setCaption(QStringLiteral("πとフィボナッチをランダム"));
    }
    m_.prcTemae();
}

// Asks a run to stop by setting bytErr and clears what is shown. It is handled inside the run's
// event pump, so control goes back into the run and the closing part of predictCommand still
// follows. Clearing bytDemeDataDone makes that part skip the analysis.
void EnginePanel::Command10_Click()
{
    AppState& st = app_.st;
    st.bytMouseDown = 0;
    st.bytErr = 1;
    m_.Command1->setEnabled(true);
    m_.Label11->setCaption(QString());
    m_.List2.clear();
    m_.prcTemae();
    m_.Frame3->setVisible(false);
    m_.Command18->setEnabled(true);
    st.bytDemeDataDone = 0;
    st.bytKakoTokeiDone = 0;
}

// ---- analysis panel ------------------------------------------------------------------------

bool EnginePanel::anyLabelUnknown() const
{
    // A single "?" is enough, since the analysis needs all six numbers.
    for (Label* l : {m_.Label1, m_.Label2, m_.Label3, m_.Label4, m_.Label5, m_.Label6})
        if (l->caption() == QStringLiteral("?"))
            return true;
    return false;
}

// Shows Frame3 with the analysis of the six numbers, read back from the label captions. Returns
// without change when a number is missing or the analysis is already up to date.
void EnginePanel::prcJokenDisp()
{
    AppState& st = app_.st;
    if (anyLabelUnknown() || st.bytDemeDataDone == 1)
        return;
    m_.Frame3->move(m_.Shape8->left(), m_.Shape8->top());
    m_.Frame3->setVisible(true);
    engine::JokenInput in;
    const QList<Label*> ls{m_.Label1, m_.Label2, m_.Label3, m_.Label4, m_.Label5, m_.Label6};
    for (int i = 0; i < 6; ++i) {
        pump();
        in.d[i] = int(vbVal(ls[i]->caption()));
        // Keeps the index n - 1 within 0 to 42; a caption outside 1 to 43 leaves the line where it
        // was.
        const int n = in.d[i];
        if (n >= 1 && n <= 43)
            m_.ldm[i]->setPoints(3120, 3240, m_.s[n - 1]->left(), m_.s[n - 1]->top());
    }
    for (int n = 0; n < 43; ++n) {
        pump();
        m_.s[n]->setVisible(false);
    }
    in.strSelData = st.strSelData;
    in.lngKosuDatasu = st.lngKosuDatasu;
    in.youbiCaption = m_.lblYoubi->caption();
    in.strZenkaiYoubi = st.strZenkaiYoubi.str();
    in.strZenkaiDeme = st.strZenkaiDeme.str();
    in.strZenzenkaiYoubi = st.strZenzenkaiYoubi.str();
    in.strZenzenkaiDeme = st.strZenzenkaiDeme.str();
    in.strDemeAveUd = st.strDemeAveUd.str();
    in.kakoTokei = {st.lngKakoTokei1, st.lngKakoTokei2, st.lngKakoTokei3,
                    st.lngKakoTokei4, st.lngKakoTokei5, st.lngKakoTokei6};
    in.kakoTokeiAve = st.lngKakoTokeiAve;
    m_.lblJoken->setCaption(engine::jokenText(in));

    const long total = engine::kakoTokeiTotal(in);
    // The two limits work in opposite directions. With a total of 30, a Text2 of 30 turns red
    // because it is reached, while a Text3 of 30 stays black and 31 turns red. A Text3 below 2
    // keeps its former colour.
    if (m_.chkUp->value() == 1 && !m_.Text2->text().isEmpty())
        m_.Text2->setForeColor(vbVal(m_.Text2->text()) <= total ? kRed : kBlack);
    if (m_.chkDown->value() == 1 && !m_.Text3->text().isEmpty() && vbVal(m_.Text3->text()) >= 2)
        m_.Text3->setForeColor(vbVal(m_.Text3->text()) > total ? kRed : kBlack);
    m_.Command18->setEnabled(false);
    // Set last, so it stands for a completed display. Code that changes the numbers or hides the
    // frame has to clear it.
    st.bytDemeDataDone = 1;
}

void EnginePanel::Command18_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy != 0 || anyLabelUnknown())
        return;
    CommandGuard cmd(st, &m_);
    prcJokenDisp();
    predictor_->prcKakoTokei();
}

// Fires on each mouse move over a label; once the analysis is shown, bytDemeDataDone makes
// prcJokenDisp return at once.
void EnginePanel::Label_MouseMove()
{
    if (app_.st.bytBusy != 0 || anyLabelUnknown())
        return;
    prcJokenDisp();
    predictor_->prcKakoTokei();
}

// Clearing the flags along with hiding the frame lets the next hover or click build the analysis
// again.
void EnginePanel::Command21_Click()
{
    m_.Frame3->setVisible(false);
    m_.Command18->setEnabled(true);
    app_.st.bytDemeDataDone = 0;
    app_.st.bytKakoTokeiDone = 0;
}

void EnginePanel::Command7_Click()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, &m_);
    // The desktop service may be absent, in which case nothing is copied.
    if (app_.svc.desktop) {
        app_.svc.desktop->setClipboardText(QString());
        app_.svc.desktop->setClipboardText(m_.lblJoken->caption());
    }
}

void EnginePanel::chkUp_Click()
{
    // Only the background follows the checkbox; the text colour is decided in prcJokenDisp.
    m_.Text2->setBackColor(m_.chkUp->value() == 1 ? kLightGreen : kSysButtonFace);
}

void EnginePanel::chkDown_Click()
{
    m_.Text3->setBackColor(m_.chkDown->value() == 1 ? kLightGreen : kSysButtonFace);
}

// Text that fails digitsOnly is emptied as a whole, not trimmed to its digits. prcJokenDisp skips
// an empty field.
void EnginePanel::Text2_Change()
{
    if (!engine::digitsOnly(m_.Text2->text()))
        m_.Text2->setText(QString());
}

void EnginePanel::Text3_Change()
{
    if (!engine::digitsOnly(m_.Text3->text()))
        m_.Text3->setText(QString());
}

EnginePanel& attachEngine(App& app, frmMain& main)
{
    // The panel registers itself as a QObject child of the window, which deletes it; the caller
    // must not delete the returned object or use it after the window is gone.
    return *new EnginePanel(app, main);
}

} // namespace hk

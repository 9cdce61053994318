// The closing's hand-over: the sum parity and the interval-sum parity go to the
// sum and count settings, through the sum and count screens' own controls where
// those screens are loaded (their handlers keep their views in step).

#include "tools/stream/frmstream.h"

#include "core/msg.h"
#include "tools/stream/screencontrols.h"
#include "tools/stream/streamlogic.h"

namespace hk {

using namespace stream;

namespace {

// The names that parityView disables and probabilityView makes visible. The list is built on the
// first call and then handed out by reference, so both views work on the same set.
const QStringList& severalSumsEditor()
{
    static const QStringList names{QStringLiteral("Text1"), QStringLiteral("cmdAdd"), QStringLiteral("lstSosu"),
                                   QStringLiteral("cmdReset"), QStringLiteral("cmdLineDelete"),
                                   QStringLiteral("lblCount")};
    return names;
}

// Presses one option of a group by its index. A control that can't be found is passed over, so the
// caller still has to write the matching AppState field itself.
void selectOption(QWidget* w, const QString& name, int index)
{
    if (auto* o = ctl<OptionButton>(w, name, index))
        o->setValue(true);
}

// The sum screen's view of sum mode 0 or 1.
void parityView(QWidget* sum, int mode)
{
    // Picture1 goes with mode 1 and Picture2 with mode 0, so they are never shown together;
    // another mode would hide both.
    setShown(sum, QStringLiteral("Picture1"), mode == 1);
    setShown(sum, QStringLiteral("Picture2"), mode == 0);
    setShown(sum, QStringLiteral("Picture3"), true);
    setEnabledOf(sum, QStringLiteral("Command8"), true);
    for (const QString& n : severalSumsEditor())
        setEnabledOf(sum, n, false);
}

// The sum screen's view while the sum probability is on.
void probabilityView(QWidget* sum)
{
    // Check1 stands for "no sum" (see TickNoSosu below), which can't hold while a sum probability
    // is being set.
    if (auto* c = ctl<CheckBox>(sum, QStringLiteral("Check1")))
        c->setValue(0);
    for (const char* n : {"lbl1Sosu", "UpDown16", "Label8"})
        setEnabledOf(sum, QString::fromLatin1(n), true);
    // parityView has just enabled Command8, so this view must run after it; in the reverse order
    // the button would end up enabled.
    for (const char* n : {"Command8", "Command9"})
        setEnabledOf(sum, QString::fromLatin1(n), false);
    // Shown but not enabled: the disabled state set by parityView stays.
    for (const QString& n : severalSumsEditor())
        setShown(sum, n, true);
    if (auto* o = ctl<OptionButton>(sum, QStringLiteral("Option1"), 8))
        o->setVisible(true);
}

} // namespace

// Works in three stages: the state is gathered into one HandOverIn, sumPrompt and sumPlan decide
// from it what to ask and do, and the switch carries that out on the screens and in AppState. The
// interval sum is then planned separately from the same input.
void frmStream::handOver()
{
    AppState& st = app_.st;
    Form* sum = sumScreen();
    Form* cnt = countScreen();
    // From here a null pointer means "not loaded", whether the window is missing or merely
    // registered, and the plans are told the same through sumLoaded and countLoaded.
    if (sum && !sum->isLoaded())
        sum = nullptr;
    if (cnt && !cnt->isLoaded())
        cnt = nullptr;

    // Filled before the message box and before the switch writes to st, so knkkPlan further down
    // still sees the values as they were when the closing began.
    HandOverIn in;
    in.bytNoSosu = st.bytNoSosu;
    in.bytStreamSosuOn = st.bytStreamSosuOn;
    in.bytSosuMode = st.bytSosuMode;
    in.bytSosuKakuritu = st.bytSosuKakuritu;
    in.bytSosuPer = st.bytSosuPer;
    in.bytStreamKnkkGkOn = st.bytStreamKnkkGkOn;
    in.bytSosuGamen = st.bytSosuGamen;
    in.sumLoaded = sum != nullptr;
    in.countLoaded = cnt != nullptr;
    in.ending = st.bytEnd == 1;
    in.P = bytStreamSosuPer;
    in.Q = bytStreamSosuKigu;
    in.R = bytStreamKnkkGkKigu;
    in.T = bytStreamKnkkGkPer;
    const int P = in.P;
    const int Q = in.Q;

    // ---- the sum
    const Prompt prompt = sumPrompt(in);
    // Stays false for No, for Cancel and for a prompt that is only a notice, so sumPlan treats
    // these alike.
    bool yes = false;
    if (isQuestion(prompt))
        yes = msgBox(app_, promptText(prompt), MsgIcon::Question, MsgButtons::YesNoCancel) == MsgAnswer::Yes;
    else if (prompt != Prompt::None)
        msgBox(app_, promptText(prompt), MsgIcon::Information);
    const SumPlan plan = sumPlan(in, yes);

    switch (plan.act) {
    case SumAct::Nothing:
        break;
    case SumAct::SumScreenParity: {
        int mode = plan.sumScreenMode;
        // The local mode has to follow the switch, because the view and the choice of parity field
        // below depend on it.
        if (plan.switchToMode0) {
            selectOption(sum, QStringLiteral("Option1"), 0);
            st.bytSosuMode = 0;
            mode = 0;
        }
        parityView(sum, mode);
        // Each mode keeps its own parity. With Q = 1, mode 0 presses Option2 index 1 and sets
        // bytKigu0 to 1; mode 1 does the same with Option3 and bytKigu1.
        if (mode == 0) {
            selectOption(sum, QStringLiteral("Option2"), Q);
            st.bytKigu0 = uint8_t(Q);
        } else {
            selectOption(sum, QStringLiteral("Option3"), Q);
            st.bytKigu1 = uint8_t(Q);
        }
        if (plan.probabilityWasOn) {
            st.bytSosuPer = uint8_t(P);
            setCaptionOf(sum, QStringLiteral("lbl1Sosu"), QString::number(P));
        } else {
            if (auto* c = ctl<CheckBox>(sum, QStringLiteral("chkSosuKakuritu")))
                c->setValue(1);
            probabilityView(sum);
            st.bytSosuKakuritu = 1;
        }
        if (auto* u = ctl<UpDown>(sum, QStringLiteral("UpDown16")))
            u->setValue(P);
        setCaptionOf(sum, QStringLiteral("lbl1Sosu"), QString::number(P));
        // Written after the spinner and caption, so P is what remains in the state even if
        // UpDown16 wasn't found.
        st.bytSosuPer = uint8_t(P);
        break;
    }
    // Goes straight to AppState without touching the sum screen. Mode 0 is set along with bytKigu0
    // because that is the parity field belonging to it; the count screen's Label16 shows the
    // result.
    case SumAct::StateParity:
        st.bytSosuMode = 0;
        st.bytSosuKakurituHozon = 1;
        st.bytSosuKakuritu = 1;
        st.bytNoSosu = 0;
        st.bytKigu0 = uint8_t(Q);
        st.bytSosuPer = uint8_t(P);
        if (auto* l = ctl<Label>(cnt, QStringLiteral("Label16"))) {
            l->setCaption(sumLabelText(Q, P));
            l->setEnabled(true);
            l->setVisible(true);
        }
        break;
    case SumAct::TickNoSosu:
        if (auto* c = ctl<CheckBox>(sum, QStringLiteral("Check1")))
            c->setValue(1);
        st.bytNoSosu = 1;
        st.bytSosuKakuritu = 0;
        st.bytStreamSosuOn = 0;
        break;
    case SumAct::StateNoSosu:
        st.bytNoSosu = 1;
        st.bytSosuKakuritu = 0;
        break;
    case SumAct::StreamSumOn:
        st.bytStreamSosuOn = 1;
        break;
    case SumAct::UntickNoSosu:
        if (auto* c = ctl<CheckBox>(sum, QStringLiteral("Check1")))
            c->setValue(0);
        st.bytNoSosu = 0;
        st.bytStreamSosuOn = 0;
        break;
    case SumAct::StreamSumOff:
        st.bytStreamSosuOn = 0;
        break;
    }
    if (!plan.noteAfter.isEmpty())
        msgBox(app_, plan.noteAfter, MsgIcon::Information);

    // Runs whichever act was chosen, Nothing included, so the percentage is stored even when the
    // parity isn't handed over.
    st.bytSosuPer = uint8_t(P);
    if (sum) {
        if (auto* u = ctl<UpDown>(sum, QStringLiteral("UpDown16")))
            u->setValue(P);
        setCaptionOf(sum, QStringLiteral("lbl1Sosu"), QString::number(P));
    }

    // ---- the interval sum
    const KnkkPlan kp = knkkPlan(in);
    // A negative countOption means there is no option to press; the mode is stored either way.
    if (kp.countOption >= 0)
        selectOption(cnt, QStringLiteral("Option4"), kp.countOption);
    st.bytKnkkGkMode = uint8_t(kp.mode);
    auto* ud7 = kp.perViaCountSpinner ? ctl<UpDown>(cnt, QStringLiteral("UpDown7")) : nullptr;
    if (ud7) {
        // The value is read back from the spinner instead of reusing in.T, so the caption and
        // bytKnkkGkPer agree with what the control really holds.
        ud7->setValue(in.T);
        setCaptionOf(cnt, QStringLiteral("lblKnkkG"), QString::number(ud7->value()));
        st.bytKnkkGkPer = uint8_t(ud7->value());
    } else {
        st.bytKnkkGkPer = uint8_t(in.T);
    }
}

} // namespace hk

// The two playbacks. Every wait is a count of polls, each a message pass and a
// 1-millisecond sleep through the injected services, so the buttons, the spinner
// and the sound box stay live during a playback and a test runs without delays.

#include "tools/stream/frmstream.h"

#include "core/commandguard.h"
#include "core/msg.h"
#include "tools/stream/screencontrols.h"
#include "tools/stream/streamlogic.h"

#include <QDateTime>

namespace hk {

using namespace stream;

namespace {

constexpr Color kOrange = 0x0080FF;

// Pads to two places with a zero: 7 gives "07", 43 gives "43".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Tested again after message passes, since a click or a closing handled there is how these flags
// change during a playback.
bool frmStream::stopNow() const
{
    return app_.st.bytEnd == 1 || app_.st.bytStreamStop == 1;
}

// Chooses the playback by the vector option. The vector graph is drawn only on its big screen, so
// without Check3 the user is asked first, and an answer other than Yes leaves everything as it
// was. The frame and its step button are prepared here, before the playback makes the frame
// visible.
void frmStream::Command1_Click()
{
    AppState& st = app_.st;
    if (Option1[kItemVector]->value()) {
        if (Check3->value() != 1) {
            const MsgAnswer a = msgBox(app_,
                                       QStringLiteral("「1～43のベクトルグラフ」では「再生時に大きい画面で表示する」に"
                                                      "チェックが必要です、チェックを入れますか？"),
                                       MsgIcon::Question, MsgButtons::YesNoCancel);
            if (a != MsgAnswer::Yes)
                return;
            Check3->setValue(1);
        }
        Frame17->raise();
        Command9->setEnabled(st.bytStreamStep == 1);
        Command9->setVisible(st.bytStreamStep == 1);
        const bool white = Combo1->text() == QStringLiteral("白");
        Frame17->setBackColor(white ? kWhite : kBlack);
        Label18->setForeColor(white ? kBlack : kWhite);
        prcVectorSaisei();
    } else {
        Frame14->raise();
        Command7->setEnabled(st.bytStreamStep == 1);
        Command7->setVisible(st.bytStreamStep == 1);
        prcStreamSaisei();
    }
}

// During a playback this runs inside one of the playback's own message passes, so it can only
// raise the flag; the loop ends after control has returned to it.
void frmStream::Command2_Click()
{
    app_.st.bytStreamStop = 1;
    doEvents(app_);
    for (int i = 0; i < 9; ++i)
        lblItem[i]->setCaption(QString());
}

// Serves both big screens and hides both frames, so it needn't know which one is showing. It ends
// a running playback and equally closes a screen left standing after one.
void frmStream::CommandBigClose_Click()
{
    app_.st.bytStreamStop = 1;
    for (Frame* f : {Frame14, Frame17}) {
        f->setEnabled(false);
        f->setVisible(false);
    }
}

// Releases stepWait. The flag stays at 1 after the wait, and the playback loops use that to tell
// whether the last draw was reached by a press.
void frmStream::CommandStep_Click()
{
    bytKomaOkuri = 1;
}

void frmStream::lockForPlay()
{
    AppState& st = app_.st;
    Command1->setEnabled(false);
    // The big screen's close button can raise this flag with no playback running; left set, it
    // would end the next playback before its first draw. It must be cleared before the rows are
    // loaded, as that loop already tests it.
    st.bytStreamStop = 0;
    for (Frame* f : {Frame15, Frame13, Frame8, Frame5, Frame16, Frame2})
        f->setEnabled(false);
    Command2->setEnabled(true);
    for (int i = 0; i < 10; ++i)
        Option1[i]->setEnabled(false);
    // The rows are appended, so leftovers of the previous playback would otherwise be played too.
    List1->clear();
}

// A visible sum screen wins. If it is loaded but hidden, a loaded count screen is taken; with no
// count screen loaded the earlier choice in bytSosuGamen stands. Without a loaded sum screen the
// answer is the count screen. The choice is left in the state, where finishPlay reads it.
bool frmStream::sourceIsSum()
{
    AppState& st = app_.st;
    Form* sum = sumScreen();
    Form* cnt = countScreen();
    if (sum && sum->isLoaded()) {
        if (sum->isVisible())
            st.bytSosuGamen = 1;
        else if (cnt && cnt->isLoaded())
            st.bytSosuGamen = 0;
    } else {
        st.bytSosuGamen = 0;
    }
    return st.bytSosuGamen == 1;
}

QStringList frmStream::sourceRows(bool sum, const QString& sumList, const QString& countList)
{
    return screenListItems(sum ? sumScreen() : countScreen(), sum ? sumList : countList);
}

// Returns the number of polls, at least 1. Running past the limit gives stepWaitLimit + 1, which
// the callers recognise by comparing with the limit and then play that step without sound.
long long frmStream::stepWait()
{
    AppState& st = app_.st;
    // Cleared on entry, so a press made before this wait began doesn't count for it.
    bytKomaOkuri = 0;
    long long count = 0;
    for (;;) {
        doEvents(app_);
        app_.svc.sleeper->sleepMs(1);
        ++count;
        if (bytKomaOkuri == 1 || count > stepWaitLimit || st.bytStreamStop == 1 || st.bytEnd == 1)
            break;
    }
    return count;
}

// Lasts about 15 milliseconds per unit of intStreamKankaku: a setting of 20 gives at most 300
// polls and ends after 300 milliseconds on the clock. A setting of 0 returns at once.
void frmStream::intervalWait()
{
    // Read at every step: the spinner stays live during a playback. A poll takes
    // at least its millisecond, often more on a busy machine, so the wait also
    // ends once the interval has passed on the clock: the step period stays the
    // one the user set. The poll count still bounds it if the clock is set back.
    const long long polls = static_cast<long long>(app_.st.intStreamKankaku) * 15;
    // The clock is optional; without one the poll count alone ends the wait.
    IClock* clock = app_.svc.clock;
    const QDateTime start = clock ? clock->now() : QDateTime();
    for (long long n = 0; n < polls; ++n) {
        doEvents(app_);
        if (stopNow())
            break;
        app_.svc.sleeper->sleepMs(1);
        if (clock && start.msecsTo(clock->now()) >= polls)
            break;
    }
}

// Has no limit of its own: it returns only when the stop or the end flag is set, which has to
// happen inside its message pass.
void frmStream::holdLast()
{
    // The last picture stays until the user stops or closes; each poll sleeps so
    // the hold costs no processor time.
    while (!stopNow()) {
        doEvents(app_);
        if (stopNow())
            break;
        app_.svc.sleeper->sleepMs(1);
    }
}

// The counterpart of lockForPlay; a frame added to the list there must be added here too, or it
// stays disabled after a playback. It leaves bytStreamStop alone because finishPlay still needs
// it.
void frmStream::unlockAfterPlay()
{
    for (Frame* f : {Frame15, Frame13, Frame8, Frame5, Frame16, Frame2})
        f->setEnabled(true);
    Command2->setEnabled(false);
    Command1->setEnabled(true);
    for (int i = 0; i < 10; ++i)
        Option1[i]->setEnabled(true);
}

// The common end of both playbacks. w is the poll count of the last step wait, and 0 if no step
// was waited for, so an automatic playback never gives the notice.
void frmStream::finishPlay(long long w)
{
    AppState& st = app_.st;
    for (int i = 0; i < 9; ++i) {
        shape[i]->setBorderColor(kBlack);
        lblItem[i]->setCaption(QString());
    }
    lblKaisuu->setForeColor(kWhite);
    lblKaisuu->setCaption(QString());
    lastStepWait_ = w;
    if (w > stepNoticeLimit && st.bytEnd == 0)
        msgBox(app_, QStringLiteral("ストリームのコマ送りが一定時間を過ぎました。"), MsgIcon::Information);
    // The opener comes back only once this window has closed: while it stays open
    // the opener's commands must not run under it.
    if ((st.bytEnd == 1 || st.bytStreamStop == 1 || st.bytStreamEnd == 1) && st.bytStreamOpen == 0
        && st.bytEnd == 0) {
        Form* sum = sumScreen();
        Form* cnt = countScreen();
        if (st.bytStreamEnd == 1 && st.bytSosuGamen == 1) {
            if (sum && sum->isLoaded())
                sum->setEnabled(true);
        } else if (cnt && cnt->isLoaded()) {
            cnt->setEnabled(true);
        }
    }
    // Cleared last, because the condition above still has to see whether the playback was stopped.
    st.bytStreamStop = 0;
}

// Copies the chosen attribute of each row into List1, then plays the list from index N - 1 down to
// 0. A call while bytBusy is 1 does nothing, which matters because the message passes below can
// deliver further clicks.
void frmStream::prcStreamSaisei()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    lockForPlay();
    // lblItem and shape are used here with indexes 0 to 8, so a larger item is cut to 8.
    const int item = std::min<int>(st.bytStreamItem, 8);
    const bool sum = sourceIsSum();
    const QStringList rows = item == kItemSplit
                                 ? sourceRows(sum, QStringLiteral("List4"), QStringLiteral("List2"))
                                 : sourceRows(sum, QStringLiteral("List6"), QStringLiteral("List1"));
    for (const QString& row : rows) {
        doEvents(app_);
        const QString v = itemValue(item, row);
        // An empty value ends the playback when its turn comes. For the split item such rows are
        // therefore left out, while other items keep them.
        if (!(item == kItemSplit && v.isEmpty()))
            List1->addItem(v);
        if (stopNow())
            break;
    }
    // The number of draws can't exceed the rows found: 50 wanted with 30 rows becomes 30, and the
    // setting itself is changed. An empty list leaves the setting alone.
    if (List1->listCount() > 0 && st.intStreamKaisu >= List1->listCount())
        st.intStreamKaisu = int16_t(List1->listCount());
    const int N = st.intStreamKaisu;
    if (st.bytStreamBig == 1) {
        Frame14->move(0, 0, scaleWidth(), scaleHeight());
        Frame14->setEnabled(true);
        Frame14->setVisible(true);
        Command6->setCaption(QStringLiteral("中止(&L)"));
        applyBackScheme(st.bytStreamBack);
        Combo1->setText(st.bytStreamBack == 1 ? QStringLiteral("黒") : QStringLiteral("白"));
    }

    long long w = 0;
    if (!stopNow()) {
        Label6->setCaption(QString::number(N));
        Label17->setCaption(QString::number(N));
        // i is both the list index and the number of draws still to come, while k counts the steps
        // made. With N = 3 the indexes played are 2, 1 and 0.
        int i = N;
        int k = 0;
        do {
            doEvents(app_);
            // The step button belongs to the big screen, so without that screen the playback runs
            // by the interval alone and w stays 0.
            if (st.bytStreamStep == 1 && st.bytStreamBig == 1)
                w = stepWait();
            // A stop while the step waited for its press shows nothing more.
            if (stopNow())
                break;
            --i;
            ++k;
            const QString v = List1->list(i);
            if (v.isEmpty())
                break;
            lblItem[item]->setCaption(v);
            lblPlay->setCaption(v);
            // The borders change colour at each step, so two equal values in a row can still be
            // told apart as two draws.
            const bool oddStep = k % 2 == 1;
            shape[item]->setBorderColor(oddStep ? kWhite : kBlue);
            Shape2->setBorderColor(oddStep ? kBlack : kOrange);
            const bool odd = valueIsOdd(v);
            const Color c = odd ? kGreen : kRed;
            lblItem[item]->setForeColor(c);
            lblKaisuu->setForeColor(c);
            lblPlay->setForeColor(c);
            // A step that went on by itself after the poll limit stays silent.
            if (st.bytSound == 1 && !stopNow() && w <= stepWaitLimit)
                odd ? prcSoundKisu() : prcSoundGusu();
            if (stopNow())
                break;
            intervalWait();
            // Updated after the wait, so the new count appears as the current value's time runs
            // out; it reads 0 after the last one.
            lblKaisuu->setCaption(QString::number(i));
            Label17->setCaption(QString::number(i));
            // If the last value was called up by a press it stays on view until stopped. In an
            // automatic playback the loop simply ends.
            if (st.bytStreamStep == 1 && bytKomaOkuri == 1 && i == 0)
                holdLast();
        } while (!(st.bytStreamStop == 1 || i < 1 || st.bytEnd == 1));
    }

    unlockAfterPlay();
    if (st.bytStreamBig == 1) {
        // Shapes, line, counter and frame get the same colour, so the emptied big screen shows a
        // plain surface.
        const Color c = st.bytStreamBack == 1 ? kBlack : kWhite;
        Combo1->setText(st.bytStreamBack == 1 ? QStringLiteral("黒") : QStringLiteral("白"));
        Shape2->setBorderColor(c);
        Line1->setBorderColor(c);
        Label17->setForeColor(c);
        Frame14->setBackColor(c);
    }
    lblPlay->setCaption(QString());
    Label17->setCaption(QString());
    Command6->setCaption(QStringLiteral("閉じる(&L)"));
    finishPlay(w);
}

// Follows the same course as prcStreamSaisei, but keeps whole rows, because the six numbers of a
// draw are needed together: for the text, for the parity of their sum and for the six lines.
void frmStream::prcVectorSaisei()
{
    AppState& st = app_.st;
    if (st.bytBusy == 1)
        return;
    CommandGuard cmd(st, this);
    lockForPlay();
    for (int k = 0; k < 6; ++k)
        ldm[k]->setVisible(true);
    Shape3->setVisible(true);
    const bool sum = sourceIsSum();
    const QStringList rows = sourceRows(sum, QStringLiteral("List6"), QStringLiteral("List1"));
    for (const QString& row : rows) {
        doEvents(app_);
        List1->addItem(row);
        if (stopNow())
            break;
    }
    if (List1->listCount() > 0 && st.intStreamKaisu >= List1->listCount())
        st.intStreamKaisu = int16_t(List1->listCount());
    const int N = st.intStreamKaisu;
    if (st.bytStreamBig == 1) {
        Frame17->move(0, 0, scaleWidth(), scaleHeight());
        Frame17->setEnabled(true);
        Frame17->setVisible(true);
        Command8->setCaption(QStringLiteral("中止(&N)"));
        const bool black = st.bytStreamBack == 1;
        Combo1->setText(black ? QStringLiteral("黒") : QStringLiteral("白"));
        for (Label* l : {Label18, Label19, Label20})
            l->setForeColor(black ? kWhite : kBlack);
    }

    long long w = 0;
    if (!stopNow()) {
        Label6->setCaption(QString::number(N));
        Label19->setCaption(QStringLiteral("/ ") + QString::number(N));
        int i = N;
        std::array<int, 6> x{};
        do {
            doEvents(app_);
            if (st.bytStreamStep == 1 && st.bytStreamBig == 1)
                w = stepWait();
            // A stop while the step waited for its press shows nothing more.
            if (stopNow())
                break;
            --i;
            const QString t = List1->list(i);
            // A row that holds no draw ends the playback as an empty one does.
            const bool drawn = !t.isEmpty() && parseDraw(t, x);
            // Set before the row is judged, so the counter also moves for a row that then ends the
            // playback.
            Label20->setCaption(QString::number(i));
            if (!drawn)
                break;
            // Parity is that of the whole draw: 1, 5, 12, 20, 33 and 43 add up to 114, which is
            // even, so the numbers turn red and the even sound is played.
            const int total = x[0] + x[1] + x[2] + x[3] + x[4] + x[5];
            const bool odd = total % 2 == 1;
            Label18->setForeColor(odd ? kGreen : kRed);
            if (st.bytSound == 1 && !stopNow() && w <= stepWaitLimit)
                odd ? prcSoundKisu() : prcSoundGusu();
            QStringList parts;
            for (int n : x)
                parts << twoDigits(n);
            Label18->setCaption(parts.join(QLatin1Char(' ')));
            for (int k = 0; k < 6; ++k) {
                doEvents(app_);
                // The shape of number n is at index n - 1, so 43 uses s[42] and a number must be
                // at least 1. Only the line's end point moves, to the shape's left top corner; its
                // start stays where it was.
                Shape* p = s[x[size_t(k)] - 1];
                ldm[k]->setX2(p->left());
                ldm[k]->setY2(p->top());
            }
            // The message passes between the lines may have brought a stop; it is acted on once
            // the six lines are in place, skipping the interval.
            if (stopNow())
                break;
            intervalWait();
            if (st.bytStreamStep == 1 && bytKomaOkuri == 1 && i == 0)
                holdLast();
        } while (!(st.bytStreamStop == 1 || i < 1 || st.bytEnd == 1));
    }

    unlockAfterPlay();
    // Hidden again for the idle state; the next playback shows them before it loads its rows.
    for (int k = 0; k < 6; ++k)
        ldm[k]->setVisible(false);
    Shape3->setVisible(false);
    if (st.bytStreamBig == 1) {
        const bool black = st.bytStreamBack == 1;
        Combo1->setText(black ? QStringLiteral("黒") : QStringLiteral("白"));
        Frame17->setBackColor(black ? kBlack : kWhite);
    }
    for (Label* l : {Label18, Label19, Label20})
        l->setCaption(QString());
    // The caption returns from "stop" to "close", since the same button now just puts the screen
    // away.
    Command8->setCaption(QStringLiteral("閉じる(&N)"));
    finishPlay(w);
}

} // namespace hk

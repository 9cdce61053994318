// The real program under each real window manager, the memo kept on top: the user
// closes a window that greys the screen that opened it and clicks into the memo's
// text at once, or works in the memo while a long task ends. The keyboard stays
// where the user put it: whatever the program does on its own as the window closes
// or the task ends reaches the window manager after the user's click, and gives way
// to it. With no click, the window's opener has the keyboard back as it closes.
//
// The order is forced, not left to luck: the program is stopped (SIGSTOP) before
// the close request or the box's answer reaches it, or while the task runs, and goes
// on only once the window manager has given the memo the keyboard for the click and
// the keys typed have gone there: the program reads them all after the close, the
// answer or the task's step it was in.

#include "app/realprogram.h"

#include <gtest/gtest.h>

#include <functional>

#if HK_HAVE_XCB
#include <QFile>
#include <QHash>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>
#endif

#if HK_HAVE_XCB

using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

const QString kChance = QStringLiteral("Hoshikazu  確率");
const QString kDetails = QStringLiteral("Hoshikazu  詳細");
const QString kStats = QStringLiteral("Hoshikazu  統計");
const QString kSearch = QStringLiteral("Hoshikazu  検索");
const QString kSumDist = QStringLiteral("Hoshikazu  総数の分布");
const QString kStream = QStringLiteral("Hoshikazu　ストリーム");
const QString kChart = QStringLiteral("Hoshikazu　出目表"); // the chart adds to its title

// A connection of the test's own to the program's display: it hears the keyboard
// arriving on the windows listened to (given by the window manager or asked for by
// the program, not a pointer merely over one while no window has it), in the X
// server's order, and reads whether a window is a modal box.
class Ear {
public:
    explicit Ear(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (ok()) {
            state_ = atom("_NET_WM_STATE");
            modal_ = atom("_NET_WM_STATE_MODAL");
        }
    }
    ~Ear() { xcb_disconnect(c_); }
    Ear(const Ear&) = delete;
    Ear& operator=(const Ear&) = delete;

    bool ok() const { return !xcb_connection_has_error(c_); }
    // Counted from now on (what the X server told of it before is left out).
    void listenTo(quint32 w)
    {
        const uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
        readAll();
        arrivals_.remove(w);
    }
    // Of everything the X server told until now.
    int arrivals(quint32 w)
    {
        readAll();
        return arrivals_.value(w);
    }
    // The window is a box that blocks the others (the window manager is told so).
    bool modal(quint32 w)
    {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, state_, XCB_ATOM_ATOM, 0, 64), nullptr);
        bool out = false;
        if (r) {
            const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
                out = out || a[i] == modal_;
            std::free(r);
        }
        return out;
    }

private:
    // Every event the X server sent until now, read.
    void readAll()
    {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & 0x7f) == XCB_FOCUS_IN) {
                const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
                const bool given = (f->mode == XCB_NOTIFY_MODE_NORMAL || f->mode == XCB_NOTIFY_MODE_WHILE_GRABBED) &&
                                   f->detail != XCB_NOTIFY_DETAIL_INFERIOR && f->detail != XCB_NOTIFY_DETAIL_POINTER &&
                                   f->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT && f->detail != XCB_NOTIFY_DETAIL_NONE;
                if (given)
                    ++arrivals_[f->event];
            }
            std::free(e);
        }
    }
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    xcb_connection_t* c_;
    xcb_atom_t state_ = XCB_ATOM_NONE, modal_ = XCB_ATOM_NONE;
    QHash<quint32, int> arrivals_;
};

class Desk : public hk::test::RealProgram {
public:
    explicit Desk(hk::test::VirtualDisplay::WindowManager wm, const std::function<void(hk::AppState&)>& settings = {})
        : RealProgram(wm, settings), ear_(display ? display->name() : QString())
    {
    }
    ~Desk() override { continueTheProgram(); }

    using RealProgram::pressKeys;

    Ear& ear() { return ear_; }

    // The shown window titled `title` (or whose title starts with it).
    quint32 shown(const QString& title, bool titleStart = false)
    {
        for (const XWindow& w : windows())
            if (titleStart ? w.title.startsWith(title) : w.title == title)
                return w.id;
        return 0;
    }
    // The wait dialog: a small window of the program's own name that blocks nothing.
    quint32 waitDialog()
    {
        for (const XWindow& w : windows())
            if (w.title == kMain && x->frameOf(w.id).height() < 300 && !ear_.modal(w.id))
                return w.id;
        return 0;
    }
    // A box: a window of the program's that blocks the others.
    quint32 box()
    {
        for (const XWindow& w : windows())
            if (ear_.modal(w.id))
                return w.id;
        return 0;
    }
    // The window has the keyboard, as the window manager names it and as the X
    // server sends keys.
    bool keyboardIsOn(quint32 id) { return x->activeWindow() == id && x->inputFocus() == id; }

    // On the shown window `from`, `keys` until `done` holds. The key is pressed again
    // only while the program shows no sign of it (a key that reached no window): once
    // `from` has gone or the wait dialog is up, the step is the program's, awaited
    // however long it takes. A failure recorded when it never did.
    bool keyUntil(const QString& from, const QString& keys, const std::function<bool()>& done)
    {
        const auto begun = [&] { return done() || !shown(from) || waitDialog(); };
        if (pressUntil(from, keys, begun, 60000) && waitFor(done))
            return true;
        failure += " (" + keys.toStdString() + " on " + from.toStdString() + ")";
        return false;
    }
    // The wizard's step from `from` to the screen `to`, once the program is done
    // with it: `from` gone, no wait dialog, the screen answering.
    ::testing::AssertionResult step(const QString& from, const QString& keys, const QString& to)
    {
        if (!keyUntil(from, keys, [&] { return shown(to) && !shown(from) && !waitDialog(); }) ||
            !caughtUp(shown(to)))
            return ::testing::AssertionFailure() << failure << "; " << describe() << "\n" << output();
        return ::testing::AssertionSuccess();
    }
    // メモ(&F) on the main window: the memo up, kept on top; its window.
    ::testing::AssertionResult memoOnTop(quint32* memo)
    {
        if (!keyUntil(kMain, QStringLiteral("alt+f"), [&] { return shown(kMemo) != 0; }))
            return ::testing::AssertionFailure() << failure;
        const auto onTop = [&] {
            for (const XWindow& w : windows())
                if (w.title == kMemo)
                    return w.above;
            return false;
        };
        if (!waitUntil(onTop, 60000))
            return ::testing::AssertionFailure() << "the memo is not kept on top: " << describe();
        *memo = shown(kMemo);
        return ::testing::AssertionSuccess();
    }

    // A point of the memo's text box (its client area from 176,9 on, 537 by 233
    // pixels) that no window of the program's standing above the memo covers: where
    // the user's click lands in the memo's text. A null point when there is none.
    QPoint inMemosText(quint32 memo)
    {
        const QRect area = x->areaOf(memo);
        QList<QRect> above;
        bool pastMemo = false;
        for (const XWindow& w : windows()) {
            if (pastMemo)
                above.append(x->frameOf(w.id).adjusted(-4, -4, 4, 4));
            pastMemo = pastMemo || w.id == memo;
        }
        for (const int fy : {40, 60, 25, 80})
            for (const int fx : {60, 30, 85}) {
                const QPoint at = area.topLeft() + QPoint(176 + 537 * fx / 100, 9 + 233 * fy / 100);
                if (std::none_of(above.begin(), above.end(), [&](const QRect& r) { return r.contains(at); }))
                    return at;
            }
        return QPoint();
    }
    // A left click at a point of the screen, as the user's mouse makes it, once the
    // window manager has given the window `to` the keyboard for it (the X server's
    // focus event on that window). Works while the program is stopped: the window
    // manager gives the keyboard itself.
    bool clickGivingTheKeyboardTo(QPoint at, quint32 to)
    {
        Ear heard(display->name());
        if (!heard.ok())
            return false;
        heard.listenTo(to);
        clickAt(at);
        return waitFor([&] { return heard.arrivals(to) > 0; }, 60000);
    }
    // A left click at a point of the screen, as the user's mouse makes it: the X
    // server moves the pointer there before it presses (a move waited for would
    // never end where the pointer stands there already, as after the last row's
    // click).
    void clickAt(QPoint at)
    {
        run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("1")});
    }
    // A left click at a point of the window `id`'s client area, where no other window
    // of the program's covers it; false where one does.
    bool clickIn(quint32 id, QPoint at)
    {
        const QPoint onScreen = x->areaOf(id).topLeft() + at;
        bool pastIt = false;
        for (const XWindow& w : windows()) {
            if (pastIt && x->frameOf(w.id).contains(onScreen))
                return false;
            pastIt = pastIt || w.id == id;
        }
        clickAt(onScreen);
        return true;
    }
    // The user gives the keyboard to `id` as a pager asks, and the window manager did.
    bool giveTheKeyboardTo(quint32 id) { return activate(id); }
    // What the close box in the window's frame sends.
    void askToClose(quint32 id) { x->askToClose(id); }

    // The program stopped: it reads nothing until it goes on, at the latest as the
    // test ends.
    bool stopTheProgram()
    {
        const pid_t pid = pid_t(program_.processId());
        stopped_ = pid > 0 && ::kill(pid, SIGSTOP) == 0;
        return stopped_;
    }
    void continueTheProgram()
    {
        if (std::exchange(stopped_, false))
            ::kill(pid_t(program_.processId()), SIGCONT);
    }

    // The window `id` has the keyboard once the program has answered, and still has
    // it once all has settled, twice over (staysOnceSettled). `what`: the window, as
    // the failure names it.
    ::testing::AssertionResult endsWithTheKeyboard(quint32 id, const std::string& what)
    {
        if (!caughtUp(id))
            return ::testing::AssertionFailure() << "the program did not answer: " << describe();
        if (!waitUntil([&] { return keyboardIsOn(id); }, 60000))
            return ::testing::AssertionFailure() << what << " has not the keyboard: " << describe();
        if (!staysOnceSettled(id, [&] { return keyboardIsOn(id); }))
            return ::testing::AssertionFailure() << "the keyboard went from " << what << " elsewhere: " << describe();
        return ::testing::AssertionSuccess();
    }

    // Keys typed on the window with the keyboard, the memo: the caret to the end
    // of its text, then `mark` (digits and dashes: no access key, in the memo or in
    // any window the keys might reach instead).
    void typeMark(const QString& mark)
    {
        QStringList args = {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+End")};
        for (const QChar c : mark)
            args << (c == u'-' ? QStringLiteral("minus") : QString(c));
        run(args);
    }
    // The same, read by the program once this returns.
    bool typeIntoTheMemo(quint32 memo, const QString& mark)
    {
        typeMark(mark);
        return caughtUp(memo);
    }
    // The program ended as a signal ends it (the memo's text saved on the way, as
    // at every end); the memo's text file as it then stands.
    QByteArray endAndReadTheMemo()
    {
        continueTheProgram();
        program_.terminate();
        if (!program_.waitForFinished(60000))
            return QByteArray("<the program did not end>");
        QFile f(app_.path() + QStringLiteral("/MemoData.dat"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no MemoData.dat>");
    }

    std::string describe() override
    {
        std::string out = "bottom to top:";
        for (const XWindow& w : windows())
            out += " [" + w.title.toStdString() + " " + std::to_string(w.id) + (w.above ? " above" : "") +
                   (ear_.modal(w.id) ? " modal" : "") + ", owner " + std::to_string(w.owner) + "]";
        return out + "; " + keyboard();
    }

private:
    Ear ear_;
    bool stopped_ = false;
};

// A window that greys the screen whose command opened it.
struct Greying {
    const char* what;
    QString opener; // the greyed screen's title
    QString keys;   // the screen's command that opens the window
    QString window; // the window's title (its start)
};

// Opens the row's window by its opener's command, up with the keyboard, the opener
// greyed beside it; its window, 0 (a failure recorded) when it did not come.
quint32 open(Desk& p, const Greying& g)
{
    const auto up = [&] { return p.shown(g.window, true) && p.shown(g.opener) && !p.waitDialog(); };
    if (!p.keyUntil(g.opener, g.keys, up)) {
        ADD_FAILURE() << p.failure << "\n" << p.output();
        return 0;
    }
    const quint32 w = p.shown(g.window, true);
    if (!p.waitUntil([&] { return p.keyboardIsOn(w); }, 60000) || !p.caughtUp(w)) {
        ADD_FAILURE() << "it did not come up with the keyboard: " << p.describe();
        return 0;
    }
    return w;
}

// The row, twice. First the memo clicked and the window clicked again (icewm would
// give the keyboard to the memo as the window goes), then the close box: the opener
// has the keyboard. Then the close box and at once a click into the memo's text,
// which the window manager answers before the program reads the close: the memo
// keeps the keyboard, which never passes through the opener on the way, and `mark`
// is typed there (noted in `typed`, to be looked for in the memo's text at the end).
// False when the next row cannot go on.
bool closeThenClick(Desk& p, const Greying& g, quint32 memo, const QString& mark, QStringList* typed)
{
    SCOPED_TRACE(g.what);
    const quint32 opener = p.shown(g.opener);
    {
        SCOPED_TRACE("no click: the keyboard back to the opener");
        const quint32 w = open(p, g);
        if (!w)
            return false;
        EXPECT_TRUE(p.giveTheKeyboardTo(memo)) << p.describe();
        if (!p.giveTheKeyboardTo(w)) {
            ADD_FAILURE() << "the window did not take the keyboard back: " << p.describe();
            return false;
        }
        if (!p.caughtUp(w))
            return false;
        p.askToClose(w);
        if (!p.waitUntil([&] { return !p.shown(g.window, true); }, 60000)) {
            ADD_FAILURE() << "it did not close: " << p.describe();
            return false;
        }
        EXPECT_TRUE(p.endsWithTheKeyboard(opener, "the opener"));
    }
    {
        SCOPED_TRACE("the memo clicked as it closes");
        const quint32 w = open(p, g);
        if (!w)
            return false;
        const QPoint inMemo = p.inMemosText(memo);
        if (inMemo.isNull()) {
            ADD_FAILURE() << "the memo's text is covered: " << p.describe();
            return false;
        }
        p.ear().listenTo(opener);
        if (!p.stopTheProgram()) {
            ADD_FAILURE() << "the program could not be stopped";
            return false;
        }
        p.askToClose(w);
        const bool clicked = p.clickGivingTheKeyboardTo(inMemo, memo);
        const bool answered = p.windowManagerCaughtUp();
        p.continueTheProgram();
        if (!clicked || !answered) {
            ADD_FAILURE() << "the click at " << hk::test::where(inMemo)
                          << " did not give the memo the keyboard: " << p.describe();
            return false;
        }
        if (!p.waitUntil([&] { return !p.shown(g.window, true); }, 60000)) {
            ADD_FAILURE() << "it did not close: " << p.describe();
            return false;
        }
        const ::testing::AssertionResult kept = p.endsWithTheKeyboard(memo, "the memo clicked");
        EXPECT_TRUE(kept);
        EXPECT_EQ(p.ear().arrivals(opener), 0) << "the keyboard passed through the opener: " << p.describe();
        // Typed only where they go to the memo: elsewhere the keys would be the
        // next row's trouble, and the failure is told already.
        if (kept && p.typeIntoTheMemo(memo, mark))
            typed->append(QStringLiteral("%1 after %2").arg(mark, QString::fromUtf8(g.what)));
    }
    return p.shown(g.opener) != 0;
}

// Each typed mark ("MARK after WHAT") stands in the memo's text.
void expectTypedInTheMemo(const QByteArray& text, const QStringList& typed)
{
    for (const QString& t : typed)
        EXPECT_TRUE(text.contains(t.section(QLatin1Char(' '), 0, 0).toLatin1()))
            << t.toStdString() << ": not in the memo's text \"" << text.toStdString() << "\"";
}

// Where both long tasks start: the sum decided on the sum screen (シャッフル(&M)
// works), no question about rare sums on the way to the count screen, the shuffle's
// end told by a sound rather than a box, and 検索 looking in every column for 検索１.
void longTaskSettings(hk::AppState& s)
{
    s.bytSosuKakuritu = 0;
    s.bytMareMsg = 0;
    s.bytSound = 1;
    s.bytKensakuKoumokuKosu = 0;
    s.bytKensakuJouken = 0;
}

} // namespace

#endif // HK_HAVE_XCB

using RealProgramCloseAndClick = hk::test::UnderEachWindowManager;

// Every window that greys the screen that opened it, the memo opened from the main
// window and kept on top: 手動更新 over the data-count screen; 検索, 総数の分布,
// ストリーム and 出目表 over the sum screen; 確率, 詳細 and 出目表 over the count
// screen, and 統計 over 詳細. Closed from its frame with no click, its opener has
// the keyboard back; closed from its frame with a click into the memo right after,
// the memo keeps it and what the user types lands there. 出目表 gave its opener
// the keyboard itself as it closed, after the user's click: under icewm the memo
// lost it to the greyed screen.
TEST_P(RealProgramCloseAndClick, AClickIntoTheMemoAsAGreyingWindowClosesKeepsTheKeyboardThere)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    // The sum decided on the sum screen, not by chance: 総数の分布 opens only then;
    // no question about rare sums on the way to the count screen.
    Desk p(GetParam(), [](hk::AppState& s) {
        s.bytSosuKakuritu = 0;
        s.bytMareMsg = 0;
    });
    HK_REAL_PROGRAM_UP(p);

    quint32 memo = 0;
    ASSERT_TRUE(p.memoOnTop(&memo));
    QStringList typed;
    int row = 0;
    const auto check = [&](const Greying& g) {
        return closeThenClick(p, g, memo, QStringLiteral("-%1-").arg(++row, 2, 10, QLatin1Char('0')), &typed);
    };

    ASSERT_TRUE(p.step(kMain, QStringLiteral("alt+a"), kData));
    ASSERT_TRUE(check({"手動更新(&V) over the data-count screen", kData, QStringLiteral("alt+v"), kUpdate}));
    ASSERT_TRUE(p.step(kData, QStringLiteral("alt+t"), kSum));
    const Greying onSum[] = {
        {"検索(&Q) over the sum screen", kSum, QStringLiteral("alt+q"), kSearch},
        {"総数の分布(&R) over the sum screen", kSum, QStringLiteral("alt+r"), kSumDist},
        {"ストリーム(&W) over the sum screen", kSum, QStringLiteral("alt+w"), kStream},
        {"出目表(&S) over the sum screen", kSum, QStringLiteral("alt+s"), kChart},
    };
    for (const Greying& g : onSum)
        ASSERT_TRUE(check(g));
    ASSERT_TRUE(p.step(kSum, QStringLiteral("alt+k"), kCount));
    const Greying onCount[] = {
        {"確率(&R) over the count screen", kCount, QStringLiteral("alt+r"), kChance},
        {"詳細(&W) over the count screen", kCount, QStringLiteral("alt+w"), kDetails},
        {"出目表(&S) over the count screen", kCount, QStringLiteral("alt+s"), kChart},
    };
    for (const Greying& g : onCount)
        ASSERT_TRUE(check(g));
    // 統計 over 詳細, which greys the count screen in its turn.
    ASSERT_TRUE(p.keyUntil(kCount, QStringLiteral("alt+w"),
                           [&] { return p.shown(kDetails) && p.shown(kCount) && !p.waitDialog(); }))
        << p.failure;
    ASSERT_TRUE(check({"統計(&K) over 詳細", kDetails, QStringLiteral("alt+k"), kStats}));

    expectTypedInTheMemo(p.endAndReadTheMemo(), typed);
#endif
}

// A long task ends while the user works in the memo (opened from the main window,
// kept on top), the keys typed there meanwhile: the memo keeps the keyboard as the
// task ends, and the keys are in its text. シャッフル(&M) on the sum screen, its end
// told by a sound (none here), not a box: the memo clicked and typed in while the
// wait dialog stands. The sum screen took the keyboard back on its own as the task
// ended.
TEST_P(RealProgramCloseAndClick, ALongTaskThatEndsLeavesTheKeyboardInTheMemoTheUserWorksIn)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Desk p(GetParam(), longTaskSettings);
    HK_REAL_PROGRAM_UP(p);

    quint32 memo = 0;
    ASSERT_TRUE(p.memoOnTop(&memo));
    ASSERT_TRUE(p.step(kMain, QStringLiteral("alt+a"), kData));
    ASSERT_TRUE(p.step(kData, QStringLiteral("alt+t"), kSum));
    QStringList typed;

    {
        SCOPED_TRACE("シャッフル(&M) on the sum screen");
        const quint32 sum = p.shown(kSum);
        ASSERT_TRUE(p.keyUntil(kSum, QStringLiteral("alt+m"), [&] { return p.waitDialog() != 0; })) << p.failure;
        p.ear().listenTo(sum);
        ASSERT_TRUE(p.stopTheProgram());
        ASSERT_TRUE(p.windowManagerCaughtUp());
        ASSERT_TRUE(p.waitDialog()) << "the shuffle ended before the memo could be clicked: " << p.describe();
        const QPoint inMemo = p.inMemosText(memo);
        ASSERT_FALSE(inMemo.isNull()) << "the memo's text is covered: " << p.describe();
        const bool clicked = p.clickGivingTheKeyboardTo(inMemo, memo);
        if (clicked)
            p.typeMark(QStringLiteral("-91-"));
        ASSERT_TRUE(p.windowManagerCaughtUp());
        p.continueTheProgram();
        ASSERT_TRUE(clicked) << "the click did not give the memo the keyboard: " << p.describe();
        typed << QStringLiteral("-91- while the shuffle ran");

        ASSERT_TRUE(p.waitUntil([&] { return !p.waitDialog(); })) << "the shuffle did not end: " << p.describe();
        EXPECT_TRUE(p.endsWithTheKeyboard(memo, "the memo"));
        EXPECT_EQ(p.ear().arrivals(sum), 0) << "the keyboard passed through the sum screen: " << p.describe();
        if (p.keyboardIsOn(memo) && p.typeIntoTheMemo(memo, QStringLiteral("-92-")))
            typed << QStringLiteral("-92- after the shuffle");
    }

    expectTypedInTheMemo(p.endAndReadTheMemo(), typed);
#endif
}

// 絞り込み(&K) in 検索 over the count screen hides the count screen while it narrows
// it to what 検索開始(&F) found, and tells its end in a box: the box answered with
// Return, and the memo clicked and typed in at once, before the program has read the
// answer. The memo keeps the keyboard, and neither 検索 nor the count screen (shown
// again) takes it on the way. Left disabled: the toolkit hands the keyboard the
// memo got straight back to the box it still holds modal before it has handed on
// the Return read in the same turn, and the window manager then gives the keyboard
// to 検索 as the box goes.
TEST_P(RealProgramCloseAndClick, DISABLED_ANarrowingAnsweredAsTheUserClicksIntoTheMemoLeavesTheKeyboardThere)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Desk p(GetParam(), longTaskSettings);
    HK_REAL_PROGRAM_UP(p);

    quint32 memo = 0;
    ASSERT_TRUE(p.memoOnTop(&memo));
    ASSERT_TRUE(p.step(kMain, QStringLiteral("alt+a"), kData));
    ASSERT_TRUE(p.step(kData, QStringLiteral("alt+t"), kSum));
    QStringList typed;

    ASSERT_TRUE(p.step(kSum, QStringLiteral("alt+k"), kCount));
    {
        SCOPED_TRACE("絞り込み(&K) in 検索 over the count screen");
        const quint32 count = p.shown(kCount);
        ASSERT_TRUE(p.keyUntil(kCount, QStringLiteral("alt+v"), [&] { return p.shown(kSearch) && p.shown(kCount); }))
            << p.failure;
        const quint32 search = p.shown(kSearch);
        ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(search); }, 60000)) << p.describe();
        ASSERT_TRUE(p.caughtUp(search));
        // A click into 検索１ (at 1080,840 twips, 2175 by 270), "1", then 検索開始(&F);
        // its box answered.
        ASSERT_TRUE(p.clickIn(search, QPoint(144, 65))) << "検索１ is covered: " << p.describe();
        p.pressKeys(QStringLiteral("1"));
        quint32 box = 0;
        ASSERT_TRUE(p.keyUntil(kSearch, QStringLiteral("alt+f"), [&] { return (box = p.box()) != 0; })) << p.failure;
        ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(box); }, 60000)) << p.describe();
        p.pressKeys(QStringLiteral("Return"));
        ASSERT_TRUE(p.waitUntil([&] { return !p.box() && p.keyboardIsOn(search); }, 60000)) << p.describe();

        ASSERT_TRUE(p.keyUntil(kSearch, QStringLiteral("alt+k"), [&] { return (box = p.box()) != 0; })) << p.failure;
        ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(box); }, 60000)) << p.describe();
        // The narrowing's own box, not one that refused it: the count screen is
        // hidden until it is answered.
        ASSERT_FALSE(p.shown(kCount)) << "no narrowing: " << p.describe();
        ASSERT_TRUE(p.caughtUp(box));
        p.ear().listenTo(search);
        p.ear().listenTo(count);
        const QPoint inMemo = p.inMemosText(memo);
        ASSERT_FALSE(inMemo.isNull()) << "the memo's text is covered: " << p.describe();
        ASSERT_TRUE(p.stopTheProgram());
        p.pressKeys(QStringLiteral("Return"));
        const bool clicked = p.clickGivingTheKeyboardTo(inMemo, memo);
        if (clicked)
            p.typeMark(QStringLiteral("-93-"));
        ASSERT_TRUE(p.windowManagerCaughtUp());
        p.continueTheProgram();
        ASSERT_TRUE(clicked) << "the click did not give the memo the keyboard: " << p.describe();
        typed << QStringLiteral("-93- as the narrowing's box was answered");

        ASSERT_TRUE(p.waitUntil([&] { return !p.box() && p.shown(kCount) && p.shown(kSearch); }))
            << "the narrowing did not end: " << p.describe();
        EXPECT_TRUE(p.endsWithTheKeyboard(memo, "the memo"));
        EXPECT_EQ(p.ear().arrivals(search), 0) << "the keyboard passed through 検索: " << p.describe();
        EXPECT_EQ(p.ear().arrivals(count), 0) << "the keyboard passed through the count screen: " << p.describe();
        if (p.keyboardIsOn(memo) && p.typeIntoTheMemo(memo, QStringLiteral("-94-")))
            typed << QStringLiteral("-94- after the narrowing");
    }

    expectTypedInTheMemo(p.endAndReadTheMemo(), typed);
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramCloseAndClick);


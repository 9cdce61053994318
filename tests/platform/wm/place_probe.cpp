// Where windows open, and where the keyboard goes, on a real X server with a real
// window manager, which puts its frame round a window only after the window is
// shown. Not a test program of its own: test_platform starts a virtual display
// and a window manager and runs this on them (see wm_place_test.cpp).
#include "held_wm.h"
#include "platform/appfilters.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/realservices.h"
#include "probe_x.h"
#include "support/pointer.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using namespace hk;
using namespace hk::probe;

namespace {

// Whether a window manager has taken over the screen (it says so on the root
// window); a window shown before that would never get a frame.
bool windowManagerRuns()
{
    xcb_connection_t* c = xConnection();
    if (!c)
        return false;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    XReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    XReply<xcb_get_property_reply_t> prop(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    return prop && xcb_get_property_value_length(prop.get()) > 0;
}

class WaitForTheWindowManager : public ::testing::Environment {
public:
    void SetUp() override;
};
const auto* const waitForTheWindowManager = ::testing::AddGlobalTestEnvironment(new WaitForTheWindowManager);

// The window manager has taken the display and reads what is asked of it: a
// plain window shown gets its frame. The window manager reads its requests in
// order and frames a window as it reads the request to show it, so once it has
// answered a question asked after the showing, the window is framed, however long a
// loaded window manager takes.
void WaitForTheWindowManager::SetUp()
{
    ASSERT_TRUE(pumpUntil(windowManagerRuns, 60000)) << "no window manager on this display";
    // Past its own start-up, whoever started it: it answers a question asked on a
    // connection of the probe's own (and asked again until it does).
    ASSERT_TRUE(hk::test::windowManagerCaughtUp(qEnvironmentVariable("DISPLAY")))
        << "the window manager never answered";
    QWidget first;
    first.resize(200, 100);
    first.show();
    ASSERT_TRUE(windowManagerCaughtUp()) << "the window manager never answered";
    ASSERT_TRUE(onScreen(first).framed()) << "the window manager put no frame round a window";
    first.hide();
    ASSERT_TRUE(windowManagerCaughtUp()) << "the window manager never answered";
}

// The window the user works in: a button opens the window under test.
class frmOpener : public Form {
public:
    CommandButton* Command1;
    explicit frmOpener(const QString& name) : Form(name)
    {
        setRootWindow(true);
        Command1 = new CommandButton(this);
        Command1->setObjectName(QStringLiteral("Command1"));
    }

protected:
    void designControls() override
    {
        setCaption(objectName());
        move(kKeep, kKeep, 6000, 4500);
        Command1->move(600, 600, 2400, 600);
        Command1->setCaption(QStringLiteral("開く(&O)"));
    }
};

// The window under test, with its own close button. It is sized either by its
// outer size in twips or by its client area only.
class frmOwned : public Form {
public:
    CommandButton* Command1;
    bool outerSize = true;
    explicit frmOwned(const QString& name) : Form(name)
    {
        Command1 = new CommandButton(this);
        Command1->setObjectName(QStringLiteral("Command1"));
        Command1->Click = [this] { unload(); };
    }

protected:
    void designControls() override
    {
        setCaption(objectName());
        if (outerSize)
            move(kKeep, kKeep, 9000, 4800);
        else
            QWidget::resize(twipsToPx(10845), twipsToPx(4530));
        Command1->move(240, 240, 1500, 500);
        Command1->setCaption(QStringLiteral("閉じる(&A)"));
    }
};

// Shown, framed, where the program last asked the window to be (or where the
// window manager then put it: the program learns that too) or where the user
// moved it, and at rest: the program no longer watches its frame (it corrects the
// window's place on a timer of its own while a frame may still come), and the
// window stands where it stood before the last round both ways with the window
// manager. Where the X server has it then. A busy window manager may carry out a
// request a second late, so a quiet spell alone proves nothing. Its time limits
// guard only against a hang: a window manager starved of time on a loaded machine
// may take many seconds over a frame.
::testing::AssertionResult settles(QWidget& w, OnScreen* at = nullptr, std::optional<QPoint> userMovedTo = {})
{
    // After a move of the user's, the window manager's word is what counts: the
    // frame where the user put it.
    auto settled = [&] {
        const OnScreen now = onScreen(w);
        return w.isVisible() && now.framed() &&
               (userMovedTo ? now.frame.topLeft() == *userMovedTo : now.client == w.geometry());
    };
    const auto watched = [&] { return !QAbstractEventDispatcher::instance()->registeredTimers(&w).isEmpty(); };
    constexpr int kHangGuardMs = 60000;
    QElapsedTimer spent;
    spent.start();
    OnScreen last;
    for (bool first = true;; first = false) {
        if (!pumpUntil([&] { return settled() && !watched(); }, kHangGuardMs)) {
            const OnScreen now = onScreen(w);
            return ::testing::AssertionFailure() << w.objectName().toStdString() << " never settled: "
                                                 << text(now) << (now.framed() ? "" : ", no frame")
                                                 << (watched() ? ", its frame still watched" : "") << "; asked for "
                                                 << text(w.geometry()) << " (native window at "
                                                 << text(w.windowHandle()->position()) << ")";
        }
        if (!caughtUpBothWays())
            return ::testing::AssertionFailure() << "the window manager never answered";
        const OnScreen now = onScreen(w);
        if (!first && settled() && !watched() && now.client == last.client && now.frame == last.frame) {
            if (at)
                *at = now;
            return ::testing::AssertionSuccess();
        }
        if (spent.elapsed() > kHangGuardMs)
            return ::testing::AssertionFailure() << w.objectName().toStdString() << " kept moving: " << text(now);
        last = now;
    }
}

// A box (message box, input box) shown, framed and at rest, as the X server has it:
// where it stood before the last round both ways with the window manager. Where it
// stands is Qt's own choice, and what Qt believes of its place is not asked: icewm
// tells a window it marks modal that its client area stands a title bar lower than
// it does.
::testing::AssertionResult boxSettles(QWidget& box)
{
    auto shown = [&] { return box.isVisible() && viewable(box) && onScreen(box).framed(); };
    constexpr int kHangGuardMs = 60000;
    QElapsedTimer spent;
    spent.start();
    OnScreen last;
    for (bool first = true;; first = false) {
        if (!pumpUntil(shown, kHangGuardMs))
            return ::testing::AssertionFailure() << "the box was never framed: " << text(onScreen(box));
        if (!caughtUpBothWays())
            return ::testing::AssertionFailure() << "the window manager never answered";
        const OnScreen now = onScreen(box);
        if (!first && shown() && now.client == last.client && now.frame == last.frame)
            return ::testing::AssertionSuccess();
        if (spent.elapsed() > kHangGuardMs)
            return ::testing::AssertionFailure() << "the box kept moving: " << text(now);
        last = now;
    }
}

// Every event the X server sent the program until now has been handled: a property
// of the window's own, changed now, has come back to it as an event (the X server
// sends its events in order), and the event loop has passed that event on.
::testing::AssertionResult caughtUp(QWidget& w)
{
    struct Mark : QAbstractNativeEventFilter {
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_atom_t atom = XCB_ATOM_NONE;
        bool seen = false;
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
        {
            if (type != "xcb_generic_event_t")
                return false;
            const auto* e = static_cast<const xcb_generic_event_t*>(message);
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                seen = seen || (p->window == window && p->atom == atom);
            }
            return false;
        }
    } mark;
    mark.window = nativeOf(w);
    mark.atom = atomNamed("_HK_PROBE_MARK");
    qApp->installNativeEventFilter(&mark);
    static uint32_t count = 0;
    ++count;
    xcb_connection_t* c = xConnection();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, mark.window, mark.atom, XCB_ATOM_CARDINAL, 32, 1, &count);
    xcb_flush(c);
    const bool seen = pumpUntil([&] { return mark.seen; }, 60000);
    qApp->removeNativeEventFilter(&mark);
    if (!seen)
        return ::testing::AssertionFailure() << "the program never heard of a change it made itself";
    return ::testing::AssertionSuccess();
}

// The window manager has let go of the window: unmapped, out of any frame, and no
// longer in its care (WM_STATE gone, or Withdrawn).
bool letGo(QWidget& w)
{
    const std::vector<uint32_t> state = property32(w, "WM_STATE");
    return !viewable(w) && frameOf(w) == nativeOf(w) && (state.empty() || state.front() == 0);
}

// Every window given has been let go by the window manager: the next case opens
// its own on a screen clear of them.
::testing::AssertionResult takenDown(std::initializer_list<QWidget*> windows)
{
    if (pumpUntil([&] { return std::all_of(windows.begin(), windows.end(), [](QWidget* w) { return letGo(*w); }); },
                  60000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window manager kept a window taken down";
}

QPoint centredOn(const QRect& anchor, QSize outer)
{
    return anchor.center() - QPoint(outer.width() / 2, outer.height() / 2);
}

} // namespace

// A window closed and opened again by the user opens where it opened the first
// time: centred on the window it was opened from (or on the screen when no window
// of the program is framed yet), its frame counted, at every opening.
TEST(WindowPlaceUnderAWindowManager, AWindowClosedAndOpenedAgainOpensWhereItOpenedFirst)
{
    struct Case {
        const char* name;
        bool openerShown; // false: opened while no window of the program is on the screen
        bool outerSize;   // sized by its outer size in twips, or by its client area
    };
    const Case cases[] = {
        {"opened from a shown window, outer size set", true, true},
        {"opened from a shown window, client size set", true, false},
        {"opened while no window of the program is on the screen", false, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmOpener opener(QStringLiteral("frmOpener%1").arg(k));
        frmOwned w(QStringLiteral("frmOwned%1").arg(k));
        w.outerSize = c.outerSize;
        opener.load();
        OnScreen openerAt;
        if (c.openerShown) {
            opener.showForm();
            ASSERT_TRUE(settles(opener, &openerAt));
        }
        opener.Command1->Click = [&] { w.showForm(); };

        std::vector<OnScreen> openings;
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(opening);
            if (c.openerShown)
                hk::test::clickOn(opener.Command1);
            else
                w.showForm();
            ASSERT_TRUE(w.isVisible());
            OnScreen at;
            ASSERT_TRUE(settles(w, &at));
            const QRect anchor = c.openerShown ? openerAt.frame : w.screen()->availableGeometry();
            EXPECT_EQ(text(at.frame.topLeft()), text(centredOn(anchor, at.frame.size())))
                << text(at) << ", frame " << text(at.frame.size()) << ", centred on " << text(anchor);
            openings.push_back(at);
            hk::test::clickOn(w.Command1);
            ASSERT_FALSE(w.isVisible());
            ASSERT_TRUE(takenDown({&w}));
        }
        for (size_t i = 1; i < openings.size(); ++i)
            EXPECT_EQ(text(openings[i]), text(openings[0])) << "opening " << i + 1;
        opener.unload();
        ASSERT_TRUE(takenDown({&opener}));
    }
}

// The window manager moves a window as the user drags it: it asks the X server
// to move the frame, and tells the client where it is now.
void moveAsTheUserDoes(QWidget& w, QPoint frameTo)
{
    xcb_connection_t* c = xConnection();
    const OnScreen at = onScreen(w);
    const QPoint clientTo = frameTo + (at.client.topLeft() - at.frame.topLeft());
    const uint32_t xy[] = {uint32_t(clientTo.x()), uint32_t(clientTo.y())};
    // The request goes to the window manager, which moves the frame with the client.
    xcb_configure_window(c, nativeOf(w), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
    xcb_flush(c);
}

// A window hidden and shown again stays where it was, wherever that is: where the
// program put it, or where the user moved it.
TEST(WindowPlaceUnderAWindowManager, AWindowHiddenAndShownAgainStaysWhereItWas)
{
    frmOpener opener(QStringLiteral("frmOpenerH"));
    frmOwned w(QStringLiteral("frmOwnedH"));
    opener.showForm();
    ASSERT_TRUE(settles(opener));
    w.showForm();
    OnScreen first;
    ASSERT_TRUE(settles(w, &first));
    const QRect avail = w.screen()->availableGeometry();
    struct Move {
        const char* by;
        QPoint to;
        bool byTheUser;
    };
    const Move moves[] = {
        {"left where it opened", first.frame.topLeft(), false},
        {"moved by the program", avail.topLeft() + QPoint(40, 30), false},
        {"moved by the user", avail.topLeft() + QPoint(170, 90), true},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.by);
        if (m.byTheUser)
            moveAsTheUserDoes(w, m.to);
        else
            w.move(pxToTwips(m.to.x()), pxToTwips(m.to.y()));
        OnScreen moved;
        ASSERT_TRUE(settles(w, &moved, m.byTheUser ? std::optional<QPoint>(m.to) : std::nullopt));
        EXPECT_EQ(text(moved.frame.topLeft()), text(m.to));
        for (int showing = 0; showing < 2; ++showing) {
            w.hideForm();
            ASSERT_TRUE(takenDown({&w}));
            w.showForm();
            OnScreen again;
            ASSERT_TRUE(settles(w, &again));
            EXPECT_EQ(text(again), text(moved));
        }
    }
    w.unload();
    opener.unload();
}

// ---- window states under a window manager -------------------------------------------------

namespace {

// Notes that the window system told the window it is minimised now.
// The window iconified by the window manager, as the toolkit reads it or as the X
// server unmaps it while the program has it shown: the program may bring it back
// before the toolkit reads its state, which it then never sees minimised.
class MinimisedWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit MinimisedWatch(QWidget& w) : w_(w), id_(nativeOf(w))
    {
        w.installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    ~MinimisedWatch() override { qApp->removeNativeEventFilter(this); }
    bool saw = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && (static_cast<QWidget*>(o)->windowState() & Qt::WindowMinimized))
            saw = true;
        return false;
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
            reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window == id_ && w_.isVisible())
            saw = true;
        return false;
    }

private:
    QWidget& w_;
    const xcb_window_t id_;
};

// On the screen in the window manager's frame, not minimised.
bool shownNormal(QWidget& w)
{
    return viewable(w) && onScreen(w).framed() && !(w.windowState() & Qt::WindowMinimized);
}

void answerTheBox(QWidget* box)
{
    if (QApplication::activeModalWidget() != box)
        return;
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("はい(&Y)"))
            b->click();
}

} // namespace

// Every window of the program iconified while the main window is hidden (the wizard
// hides it) leaves nothing the user can bring back: a window that belongs to another
// is not listed by the desktop, and a hidden one nowhere. A box the program waits on
// never stays iconified, or the program would wait unseen. Where the window manager
// offers no minimise on a box (icewm), the user iconifies the window under it from
// the taskbar, and the window manager iconifies the box with it.
TEST(WindowStateUnderAWindowManager, NothingIconifiedLeavesTheProgramOutOfReach)
{
    struct Case {
        const char* name;
        bool mainHidden;
        bool box;           // a box over the screen, iconified by the user
    };
    const Case cases[] = {
        {"a wizard screen iconified, the main window hidden", true, false},
        {"a box iconified over a wizard screen, the main window hidden", true, true},
        {"a box iconified over a window the main window owns", false, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmOpener main(QStringLiteral("frmMainS%1").arg(k));
        frmOwned screen(QStringLiteral("frmDataS%1").arg(k));
        main.showForm();
        ASSERT_TRUE(settles(main));
        screen.showForm();
        ASSERT_TRUE(settles(screen));
        if (c.mainHidden) {
            main.hideForm();
            ASSERT_TRUE(pumpUntil([&] { return !viewable(main); }, 60000));
        }
        auto iconifyAndWatch = [&](QWidget& w, bool& sawIconified, bool& cameBack) {
            MinimisedWatch watch(w);
            const std::vector<uint32_t> allowed = property32(w, "_NET_WM_ALLOWED_ACTIONS");
            const bool offered =
                std::count(allowed.begin(), allowed.end(), atomNamed("_NET_WM_ACTION_MINIMIZE")) > 0;
            iconifyAsTheUserDoes(offered ? w : static_cast<QWidget&>(screen));
            sawIconified = pumpUntil([&] { return watch.saw; }, 60000);
            cameBack = pumpUntil([&] { return shownNormal(w) && shownNormal(screen); }, 60000);
        };
        bool sawIconified = false, cameBack = false;
        if (c.box) {
            QtMessageBox msg;
            bool framed = false;
            hk::test::whenModalShows([&](QWidget* box) {
                // Shown, framed, active and at rest, as a box the user meets is.
                framed = boxSettles(*box) && pumpUntil([&] { return box->isActiveWindow(); }, 60000);
                if (framed)
                    iconifyAndWatch(*box, sawIconified, cameBack);
                answerTheBox(box);
            });
            EXPECT_EQ(msg.show(QStringLiteral("?"), MsgIcon::Question, MsgButtons::YesNo, QString()), MsgAnswer::Yes);
            ASSERT_TRUE(framed) << "the box was never framed";
        } else {
            iconifyAndWatch(screen, sawIconified, cameBack);
        }
        ASSERT_TRUE(sawIconified) << "the window manager never iconified the window";
        EXPECT_TRUE(cameBack) << "left iconified: " << (viewable(screen) ? "" : "the screen ")
                              << (viewable(main) ? "" : "the main window");
        screen.unload();
        main.unload();
        ASSERT_TRUE(takenDown({&screen, &main}));
    }
}

// A window manager that iconifies a wizard screen again each time the program brings
// it back ends with the screen left iconified once the program restored it
// kWayBackRestores times within the span, and the program still answers.
TEST(WindowStateUnderAWindowManager, AManagerThatIconifiesAgainAndAgainEndsWithTheScreenLeftIconified)
{
    qint64 clock = 5000000; // held still: every restore falls within the span
    setWayBackClock([&clock] { return clock; });
    frmOpener main(QStringLiteral("frmMainA"));
    frmOwned screen(QStringLiteral("frmDataA"));
    main.showForm();
    ASSERT_TRUE(settles(main));
    screen.showForm();
    ASSERT_TRUE(settles(screen));
    main.hideForm();
    ASSERT_TRUE(pumpUntil([&] { return !viewable(main); }, 60000));
    int restored = 0;
    for (int round = 1; round <= kWayBackRestores + 1; ++round) {
        SCOPED_TRACE(round);
        MinimisedWatch watch(screen);
        // Back in its frame and at rest first: the manager acts on a window it has mapped.
        ASSERT_TRUE(settles(screen));
        iconifyAsTheUserDoes(screen);
        ASSERT_TRUE(pumpUntil([&] { return watch.saw; }, 60000)) << "the window manager never iconified it";
        if (round <= kWayBackRestores) {
            if (!pumpUntil([&] { return shownNormal(screen); }, 60000))
                break;
            ++restored;
            continue;
        }
        // The way back decides on the window system's notice, in a turn of the event
        // loop queued behind it: once a turn queued after the notice has come, it has
        // decided, however long the window manager would take to show the window.
        // The watch may have seen the first of the window manager's steps (WM_STATE,
        // _NET_WM_STATE, the unmapping): the iconify is whole, and read, once both
        // sides have answered a question asked after it.
        ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
        bool decided = false;
        QTimer::singleShot(0, &screen, [&] { decided = true; });
        ASSERT_TRUE(pumpUntil([&] { return decided; }, 60000));
        if (!(screen.windowState() & Qt::WindowMinimized))
            ++restored;
    }
    EXPECT_EQ(restored, kWayBackRestores);
    EXPECT_FALSE(viewable(screen));
    EXPECT_EQ(screen.formWindowState(), FormWindowState::Minimized);
    bool answered = false;
    QTimer::singleShot(0, &screen, [&] { answered = true; });
    EXPECT_TRUE(pumpUntil([&] { return answered; }, 60000));
    setWayBackClock({});
    screen.unload();
    main.unload();
    ASSERT_TRUE(takenDown({&screen, &main}));
}

// The main window is listed by the desktop (a taskbar, the window manager's list of
// windows): iconified, it stays so until the user brings it back from there.
TEST(WindowStateUnderAWindowManager, TheMainWindowIconifiedStaysIconified)
{
    frmOpener main(QStringLiteral("frmMainI"));
    main.showForm();
    ASSERT_TRUE(settles(main));
    MinimisedWatch watch(main);
    iconifyAsTheUserDoes(main);
    ASSERT_TRUE(pumpUntil([&] { return watch.saw; }, 60000));
    // Whatever the program asks of the window manager as it hears of it has been
    // carried out, and heard of in turn.
    ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
    EXPECT_FALSE(viewable(main));
    EXPECT_EQ(main.formWindowState(), FormWindowState::Minimized);
    main.unload();
    ASSERT_TRUE(takenDown({&main}));
}

// A window given a state while hidden (a screen the wizard keeps loaded behind the
// one it went on to, when the window that follows another's minimising picks it)
// stays off the screen: brought back from minimised, the X server would map it while
// the program counts it hidden, a window never painted and dead to keys and clicks.
// A window on the screen still takes the state, and the hidden one, shown again,
// comes back in its frame, not minimised.
TEST(WindowStateUnderAWindowManager, AHiddenWindowGivenAStateStaysOffTheScreen)
{
    frmOpener main(QStringLiteral("frmMainH"));
    frmOwned screen(QStringLiteral("frmScreenH"));
    main.showForm();
    ASSERT_TRUE(settles(main));
    screen.showForm();
    ASSERT_TRUE(settles(screen));
    screen.hideForm();
    ASSERT_TRUE(pumpUntil([&] { return !viewable(screen); }, 60000));
    // The window manager answers requests in their order: once a window shown after
    // the state was given is framed, whatever the state asked of it has been done.
    auto answered = [] {
        QWidget marker;
        marker.resize(120, 60);
        marker.show();
        const bool framed = pumpUntil([&] { return viewable(marker) && onScreen(marker).framed(); }, 60000);
        marker.hide();
        return framed;
    };
    struct Step {
        FormWindowState state;
        bool mainIconified;
    };
    for (const Step s : {Step{FormWindowState::Minimized, true}, Step{FormWindowState::Normal, false},
                         Step{FormWindowState::Minimized, true}, Step{FormWindowState::Normal, false}}) {
        SCOPED_TRACE(s.state == FormWindowState::Minimized ? "minimised" : "restored");
        main.setFormWindowState(s.state);
        screen.setFormWindowState(s.state);
        ASSERT_TRUE(answered()) << "the window manager framed no window shown after the state was given";
        if (s.mainIconified) {
            EXPECT_TRUE(pumpUntil([&] { return !viewable(main); }, 60000)) << "the window on the screen kept on it";
        } else {
            EXPECT_TRUE(pumpUntil([&] { return shownNormal(main); }, 60000))
                << "the window on the screen did not come back";
        }
        EXPECT_FALSE(viewable(screen)) << "the hidden window is on the screen, never painted";
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(screen.formWindowState(), FormWindowState::Normal);
    }
    screen.showForm();
    EXPECT_TRUE(pumpUntil([&] { return shownNormal(screen); }, 60000));
    screen.unload();
    main.unload();
    ASSERT_TRUE(takenDown({&screen, &main}));
}

// A box offers only its close box: it asks the window manager for no minimise and no
// maximise, and it cannot be resized. Openbox still draws minimise, maximise and
// close buttons on it; it does not allow the maximise (a window that cannot be
// resized), so that button does nothing, while its minimise works (the test above
// shows that an iconified box comes back). Icewm offers only the close button; it
// lists a resize among the box's actions (Qt's decoration hints allow one on every
// window with a title), but a drag on the border is kept to the size hints.
TEST(WindowStateUnderAWindowManager, AMessageBoxOffersOnlyItsCloseBox)
{
    frmOpener main(QStringLiteral("frmMainB"));
    main.showForm();
    ASSERT_TRUE(settles(main));
    std::vector<uint32_t> motif, allowed, sizeHints;
    QSize size;
    hk::test::whenModalShows([&](QWidget* box) {
        EXPECT_TRUE(boxSettles(*box));
        motif = property32(*box, "_MOTIF_WM_HINTS");
        allowed = property32(*box, "_NET_WM_ALLOWED_ACTIONS");
        sizeHints = property32(*box, "WM_NORMAL_HINTS");
        size = onScreen(*box).client.size();
        answerTheBox(box);
    });
    QtMessageBox msg;
    msg.show(QStringLiteral("?"), MsgIcon::Question, MsgButtons::YesNo, QString());
    // flags, functions, decorations
    ASSERT_GE(motif.size(), 3u) << "the box set no _MOTIF_WM_HINTS";
    enum : uint32_t { FlagFunctions = 1, FlagDecorations = 2, All = 1, FuncMinimise = 8, FuncMaximise = 16,
                      DecorMinimise = 32, DecorMaximise = 64 };
    EXPECT_TRUE(motif[0] & FlagFunctions);
    EXPECT_FALSE(motif[1] & (All | FuncMinimise | FuncMaximise)) << "functions " << motif[1];
    EXPECT_TRUE(motif[0] & FlagDecorations);
    EXPECT_FALSE(motif[2] & (All | DecorMinimise | DecorMaximise)) << "decorations " << motif[2];
    // flags, x, y, width, height, minimum width and height, maximum width and height
    enum : uint32_t { MinSize = 16, MaxSize = 32 };
    ASSERT_GE(sizeHints.size(), 9u) << "the box set no WM_NORMAL_HINTS";
    EXPECT_TRUE((sizeHints[0] & MinSize) && (sizeHints[0] & MaxSize)) << "size hint flags " << sizeHints[0];
    EXPECT_EQ(text(QSize(int(sizeHints[5]), int(sizeHints[6]))), text(size)) << "its least size";
    EXPECT_EQ(text(QSize(int(sizeHints[7]), int(sizeHints[8]))), text(size)) << "its greatest size";
    ASSERT_FALSE(allowed.empty()) << "the window manager listed no actions for the box";
    for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_EQ(std::count(allowed.begin(), allowed.end(), atomNamed(action)), 0) << action;
    main.unload();
    ASSERT_TRUE(takenDown({&main}));
}

// A window hidden by code and shown again stands where it stood, with its size,
// at every showing, whatever the window system said of it while it was hidden;
// its place read meanwhile is the one it had.
TEST(WindowPlaceUnderAWindowManager, AWindowShownAgainStandsWhereItStoodWhateverItWasToldWhileHidden)
{
    int k = 0;
    for (const WhileHidden& c : kWhileHidden) {
        SCOPED_TRACE(c.name);
        ++k;
        frmOpener opener(QStringLiteral("frmOpenerT%1").arg(k));
        frmOwned w(QStringLiteral("frmOwnedT%1").arg(k));
        opener.showForm();
        ASSERT_TRUE(settles(opener));
        w.showForm();
        OnScreen stood;
        ASSERT_TRUE(settles(w, &stood));
        const QPoint twips(w.left(), w.top());
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(showing);
            w.hideForm();
            ASSERT_TRUE(takenDown({&w}));
            if (c.toldTheFrameCorner) {
                tellPlaceAsAWindowManagerDoes(w, stood.frame.topLeft());
                ASSERT_TRUE(caughtUp(w));
            }
            EXPECT_EQ(text(QPoint(w.left(), w.top())), text(twips)) << "its place read while hidden";
            w.showForm();
            OnScreen again;
            ASSERT_TRUE(settles(w, &again));
            EXPECT_EQ(text(again), text(stood));
            EXPECT_EQ(text(again.frame.size()), text(stood.frame.size()));
        }
        w.unload();
        opener.unload();
        ASSERT_TRUE(takenDown({&w, &opener}));
    }
}

// The first window of the program hidden by code right as it shows, before the
// window manager's frame has reached the program (the start-up hides the main
// window for its notice), once or twice over, and shown again: it stands where it
// stands when shown alone, centred on the screen with its frame counted. (It came
// back a title bar higher, placed for no frame, and stayed there.)
TEST(WindowPlaceUnderAWindowManager, AWindowHiddenBeforeItsFrameCameStandsInItsPlaceShownAgain)
{
    int k = 0;
    for (const WhileHidden& c : kWhileHidden) {
        for (const int quickTurns : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", hidden " + std::to_string(quickTurns) + " time(s) as it showed");
            ++k;
            frmPlain w(QStringLiteral("frmFirstF%1").arg(k), 9000, 6000);
            w.setRootWindow(true);
            OnScreen leaving;
            for (int turn = 0; turn < quickTurns; ++turn) {
                // No event is handled between the showing and the hiding: whatever
                // the window manager has done by then, the program has not heard of it.
                w.showForm();
                w.hideForm();
                leaving = onScreen(w);
                ASSERT_FALSE(w.isVisible());
            }
            ASSERT_TRUE(takenDown({&w}));
            if (c.toldTheFrameCorner) {
                tellPlaceAsAWindowManagerDoes(w, leaving.frame.topLeft());
                ASSERT_TRUE(caughtUp(w));
            }
            w.showForm();
            OnScreen at;
            ASSERT_TRUE(settles(w, &at));
            EXPECT_EQ(text(at.frame.topLeft()), text(centredOn(w.screen()->availableGeometry(), at.frame.size())))
                << text(at) << ", frame " << text(at.frame.size());
            w.unload();
            ASSERT_TRUE(takenDown({&w}));
        }
    }
}

// ---- the window manager held back ----------------------------------------------------------

namespace {

using namespace hk::probe::held;

// Runs `then` as the widget is about to be mapped (its Show event comes after the
// program has placed it, before Qt asks the X server to map it), and `after` once
// Qt has asked for the mapping, where the program has put it for that.
class BeforeMapping : public QObject {
public:
    BeforeMapping(QWidget& w, std::function<void()> then, std::function<void()> after = {})
        : then_(std::move(then)), after_(std::move(after))
    {
        w.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !e->spontaneous())
            then_();
        if (e->type() == QEvent::ShowToParent && after_)
            after_();
        return false;
    }

private:
    std::function<void()> then_;
    std::function<void()> after_;
};

// Runs `then` as the window manager's frame reaches the program: the X server tells
// it that its window, framed, was mapped (the last the window manager does as it
// frames a window), before the program has handled that or what came before.
class AsTheFrameComes : public QAbstractNativeEventFilter {
public:
    AsTheFrameComes(QWidget& w, std::function<void()> then) : w_(w), then_(std::move(then))
    {
        qApp->installNativeEventFilter(this);
    }
    ~AsTheFrameComes() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
            if (m->window == nativeOf(w_) && frameOf(w_) != nativeOf(w_))
                then_();
        }
        return false;
    }

private:
    QWidget& w_;
    std::function<void()> then_;
};

} // namespace

// ---- a wizard's screens, unloaded and loaded again --------------------------------------

namespace {

// A screen of a wizard: its own next and back steps are what the test runs.
class frmStep : public Form {
public:
    explicit frmStep(const QString& name, int w, int h) : Form(name), w_(w), h_(h) {}
    using Form::setWaitDialog;
    using Form::setRootWindow;

protected:
    void designControls() override
    {
        setCaption(objectName());
        move(kKeep, kKeep, w_, h_);
    }
    // The wizard's screens grey their close box as they open: a window flag that
    // changes at every load.
    void Form_Load() override { setCloseBoxEnabled(false); }

private:
    int w_, h_;
};

} // namespace

// The start-up with its notice: the first window of the program shows (put on top
// at once when the user left it so), its notice opens over it, kept on top, and the
// first window hides before any more of the window system's events are handled;
// the notice closes, and the first window shows again. Meanwhile the window manager
// is held still at a moment that matters, so that whatever it does from there on
// comes only after what the program does next: as the first window maps, as its
// frame reaches the program, as the notice maps, as the first window maps again.
// The first window stands where it stands shown alone, centred on the screen with
// its frame counted, and it is put there before it maps, both times: its place
// does not hang on when its frame comes. (Placed for no frame and moved once the
// frame came, it went back to where it was first put, a title bar higher, in some
// starts on a busy machine.)
TEST(WindowPlaceUnderAWindowManager, AWindowWhoseFrameIsHeldBackStandsInItsPlace)
{
    const pid_t wm = windowManagerProcess();
    ASSERT_NE(wm, 0) << "no window manager beside the probe (or name it in HK_WINDOW_MANAGER_PID)";
    enum Moment { AsItMaps, AsItsFrameReachesTheProgram, AsTheNoticeMaps, AsItMapsAgain, Never };
    const char* const moments[] = {"as it maps", "as its frame reaches the program", "as the notice maps",
                                   "as it maps again", "never"};
    int k = 0;
    for (const bool onTop : {false, true}) {
        for (const Moment moment : {AsItMaps, AsItsFrameReachesTheProgram, AsTheNoticeMaps, AsItMapsAgain, Never}) {
            SCOPED_TRACE(std::string("held ") + moments[moment] + (onTop ? ", kept on top" : ""));
            ++k;
            frmStep main(QStringLiteral("frmMainH%1").arg(k), 7065, 10380);
            main.setRootWindow(true);
            frmPlain notice(QStringLiteral("frmInfoH%1").arg(k), 7200, 5400);
            QtDesktop desktop;
            HeldWindowManager held(wm);
            bool stopped = true;
            int mapping = 0;
            const auto holdAt = [&](Moment m) {
                if (m == moment && !held.held())
                    stopped = stopped && held.hold();
            };
            // Where the program put the client area as it mapped the window, each time.
            std::vector<QPoint> put;
            const BeforeMapping mainMaps(main, [&] {
                holdAt(++mapping == 1 ? AsItMaps : AsItMapsAgain);
            }, [&] { put.push_back(main.geometry().topLeft()); });
            const BeforeMapping noticeMaps(notice, [&] { holdAt(AsTheNoticeMaps); });
            const AsTheFrameComes frameComes(main, [&] {
                if (mapping == 1)
                    holdAt(AsItsFrameReachesTheProgram);
            });

            main.showForm();
            if (onTop)
                desktop.setAlwaysOnTop(&main, true);
            if (moment == AsItsFrameReachesTheProgram) {
                ASSERT_TRUE(pumpUntil([&] { return held.held(); }, 60000)) << "no frame reached the program";
                ASSERT_TRUE(caughtUp(main));
            } else {
                QApplication::processEvents();
            }
            notice.load();
            desktop.setAlwaysOnTop(&notice, true);
            notice.showForm();
            QApplication::processEvents();
            ASSERT_TRUE(stopped) << "the window manager did not stop";
            // The program waits a while at most for a window manager to map a window
            // it hides before that (platform/nativestate.h); held longer, the window
            // manager would map it only after it was hidden. It goes on here, and the
            // frame reaches the X server as the window hides.
            if (!viewable(main))
                held.release();
            main.hideForm();
            held.release();
            ASSERT_TRUE(settles(notice));
            ASSERT_TRUE(pumpUntil([&] { return letGo(main); }, 60000)) << "the window manager kept the hidden window";

            // The notice closes: it shows the first window again as it goes.
            main.showForm();
            notice.unload();
            ASSERT_TRUE(stopped) << "the window manager did not stop";
            if (held.held()) {
                // The program goes on without the frame for a while: every event
                // that came so far is handled.
                ASSERT_TRUE(caughtUp(main));
                held.release();
            }
            OnScreen at;
            ASSERT_TRUE(settles(main, &at));
            EXPECT_EQ(text(at.frame.topLeft()), text(centredOn(main.screen()->availableGeometry(), at.frame.size())))
                << text(at) << ", frame " << text(at.frame.size());
            EXPECT_EQ(text(at.frame.size()), text(QSize(twipsToPx(7065), twipsToPx(10380))));
            // Placed for its frame before it was framed, both times: it never moved.
            ASSERT_EQ(put.size(), 2u);
            EXPECT_EQ(text(put[0]), text(at.client.topLeft())) << "first put elsewhere: " << text(at);
            EXPECT_EQ(text(put[1]), text(at.client.topLeft())) << "put elsewhere as it showed again: " << text(at);
            main.unload();
            ASSERT_TRUE(pumpUntil([&] { return letGo(main) && letGo(notice); }, 60000));
        }
    }
}

// A wizard's screen unloaded by a step back or forward and loaded again by the next
// step comes back where it opened the first time, at every reload, centred on the
// window that opened it: the step's opener unloads or hides itself, and a wait
// dialog may stand in between. Openbox tells a window it unmaps that it stands at
// its frame's corner; the screens here are told so as they go. Like the wizard's
// own screens they grey their close box as they open (a flag change, made on the
// window as it is). Placed by what Qt believes of the frame, a screen came back
// lower-right by its frame.
TEST(WindowPlaceUnderAWindowManager, AWizardScreenLoadedAgainComesBackWhereItFirstStood)
{
    frmStep main(QStringLiteral("frmMainW"), 9600, 7200);
    main.setRootWindow(true);
    frmStep data(QStringLiteral("frmDataW"), 8400, 6000);
    frmStep sum(QStringLiteral("frmSosuW"), 10200, 7000);
    frmStep count(QStringLiteral("frmKosuW"), 11000, 7600);
    frmStep wait(QStringLiteral("frmWaitW"), 4500, 1500);
    wait.setWaitDialog(true);
    // Where each window last stood, read from the server.
    std::map<const Form*, OnScreen> stood;
    main.showForm();
    ASSERT_TRUE(settles(main, &stood[&main]));
    data.showForm();
    main.hideForm();
    ASSERT_TRUE(settles(data, &stood[&data]));

    auto unload = [&](frmStep& f) {
        const bool shown = f.isVisible();
        f.unload();
        if (shown && stood.count(&f)) {
            ASSERT_TRUE(takenDown({&f}));
            tellPlaceAsAWindowManagerDoes(f, stood[&f].frame.topLeft());
        }
    };
    // A step onwards: the screen that goes is unloaded, or only hidden where the
    // way back returns to it (the sum screen on the way to the count screen, with
    // the wait dialog shown over it meanwhile).
    auto onwards = [&](frmStep& from, frmStep& to, bool fromStays) {
        if (fromStays) {
            wait.showForm();
            from.hideForm();
        }
        to.load();
        if (!fromStays)
            unload(from);
        to.showForm();
        wait.unload();
    };
    auto back = [&](frmStep& from, frmStep& to) {
        unload(from);
        to.showForm();
    };
    struct Pair {
        const char* name;
        frmStep* from;   // shown when the round trips start
        frmStep* to;     // loaded again at each trip
        bool fromStays;  // only hidden on the way to `to`
        std::function<void()> reach; // from where the last pair ended
    };
    const Pair pairs[] = {
        {"data and sum", &data, &sum, false, [] {}},
        {"sum and count", &sum, &count, true, [&] { onwards(data, sum, false); }},
        {"data and count, the sum skipped", &data, &count, false, [&] { back(sum, data); }},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        p.reach();
        ASSERT_TRUE(p.from->isVisible());
        ASSERT_TRUE(settles(*p.from, &stood[p.from]));
        std::map<const Form*, OnScreen> first{{p.from, stood[p.from]}};
        for (int trip = 1; trip <= 4; ++trip) {
            SCOPED_TRACE(trip);
            for (frmStep* shown : {p.to, p.from}) {
                if (shown == p.to)
                    onwards(*p.from, *p.to, p.fromStays);
                else
                    back(*p.to, *p.from);
                OnScreen at;
                ASSERT_TRUE(settles(*shown, &at));
                const Form* owner = shown->owner();
                ASSERT_TRUE(owner && stood.count(owner));
                if (!first.count(shown)) {
                    // The first showing opens centred on its opener, where that stood.
                    EXPECT_EQ(text(at.frame.topLeft()), text(centredOn(stood[owner].frame, at.frame.size())))
                        << shown->name().toStdString() << " on " << owner->name().toStdString();
                    first[shown] = at;
                }
                EXPECT_EQ(text(at), text(first[shown])) << shown->name().toStdString() << " on "
                                                        << owner->name().toStdString();
                stood[shown] = at;
            }
        }
    }
    unloadAll({&count, &sum, &data, &main});
}

// A screen opened by a step onwards, whose opener hides itself as it goes, is put
// in its place at once, framed as its opener was: it does not open a frame's height
// off and jump into place once its own frame is known (a second later on a busy
// machine).
TEST(WindowPlaceUnderAWindowManager, AWindowOpenedFromOneJustHiddenOpensInItsPlaceAtOnce)
{
    frmStep opener(QStringLiteral("frmOpenerW"), 8400, 6000);
    opener.setRootWindow(true);
    frmStep next(QStringLiteral("frmNextW"), 10200, 7000);
    opener.showForm();
    OnScreen o;
    ASSERT_TRUE(settles(opener, &o));
    ASSERT_TRUE(o.framed());
    opener.hideForm();
    next.showForm();
    const QPoint askedFirst = next.geometry().topLeft();
    OnScreen at;
    ASSERT_TRUE(settles(next, &at));
    EXPECT_EQ(text(at.frame.topLeft()), text(centredOn(o.frame, at.frame.size())));
    EXPECT_EQ(text(askedFirst), text(at.client.topLeft()))
        << "its client area was first put elsewhere than where it stands";
    next.unload();
    opener.unload();
    ASSERT_TRUE(takenDown({&next, &opener}));
}

// The window that has the keyboard, as the X server has it.
xcb_window_t keyboardFocus()
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_input_focus_reply_t> f(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return f ? f->focus : xcb_window_t(XCB_WINDOW_NONE);
}

// A click on a greyed opener brings the window it opened forward with the keyboard.
TEST(WindowPlaceUnderAWindowManager, AClickOnAGreyedOpenerGivesTheKeyboardToTheWindowItOpened)
{
    frmOpener opener(QStringLiteral("frmOpenerF"));
    frmOwned w(QStringLiteral("frmOwnedF"));
    opener.showForm();
    ASSERT_TRUE(settles(opener));
    w.showForm();
    ASSERT_TRUE(settles(w));
    ASSERT_EQ(w.owner(), &opener);
    opener.setEnabled(false);
    auto hasTheKeyboard = [](QWidget& x) {
        return QGuiApplication::focusWindow() == x.windowHandle() && keyboardFocus() == nativeOf(x);
    };
    ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w); }, 60000));
    bool openerActivated = false;
    const auto watch = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &opener, [&](QWindow* now) {
        if (now == opener.windowHandle())
            openerActivated = true;
    });
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        openerActivated = false;
        activateAsAClickDoes(opener);
        // The opener has the keyboard for a moment at most.
        ASSERT_TRUE(pumpUntil([&] { return openerActivated; }, 60000)) << "the window manager did not act";
        EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(w); }, 60000))
            << "the keyboard is with "
            << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title().toStdString() : "none");
        ASSERT_TRUE(programCaughtUp()) << "the window manager never answered";
        EXPECT_TRUE(hasTheKeyboard(w)) << "and stays there";
    }
    QObject::disconnect(watch);
    opener.setEnabled(true);
    w.unload();
    opener.unload();
}

// ---- boxes among windows kept on top ------------------------------------------------------

// A box or dialog the program shows stands above every window of the program,
// those it keeps always on top included (the memo with 常に手前に表示する ticked over
// a wizard screen that asks its 終了 question), and has the keyboard: under such a
// window the user would see nothing happen. While no window of the program is on
// top, the box is not kept above other programs' windows either.
TEST(WindowStackUnderAWindowManager, ABoxStandsAboveTheProgramsAlwaysOnTopWindows)
{
    enum class Top { Shown, Minimised, None };
    struct Case {
        const char* name;
        Top top;          // the memo stand-in, kept on top over the screen
        bool inputBox;    // an input box rather than a message box
    };
    const Case cases[] = {
        {"a message box from a screen with a window on top over it", Top::Shown, false},
        {"an input box from a screen with a window on top over it", Top::Shown, true},
        {"a message box while the window kept on top is minimised", Top::Minimised, false},
        {"a message box while no window is kept on top", Top::None, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        // Neither belongs to the other, as the memo does not belong to the screen.
        frmOpener screen(QStringLiteral("frmDataT%1").arg(k));
        frmOpener memo(QStringLiteral("frmMemoT%1").arg(k));
        screen.showForm();
        ASSERT_TRUE(settles(screen));
        QtDesktop desktop;
        if (c.top != Top::None) {
            memo.load();
            desktop.setAlwaysOnTop(&memo, true);
            memo.showForm();
            ASSERT_TRUE(settles(memo));
            ASSERT_TRUE(pumpUntil([&] { return keptAbove(memo); }, 60000)) << "the stand-in is not kept on top";
        }
        if (c.top == Top::Minimised) {
            MinimisedWatch watch(memo);
            iconifyAsTheUserDoes(memo);
            ASSERT_TRUE(pumpUntil([&] { return watch.saw && !viewable(memo); }, 60000));
        }
        // The user works in the screen, under the window on top.
        activateAsAClickDoes(screen);
        ASSERT_TRUE(pumpUntil([&] { return screen.isActiveWindow(); }, 60000));
        ASSERT_EQ(FormRegistry::dialogOwner(), &screen);

        bool shown = false, hasKeyboard = false, answered = false, above = false;
        int boxAt = -1, memoAt = -1, screenAt = -1;
        hk::test::whenModalShows([&](QWidget* box) {
            shown = boxSettles(*box);
            hasKeyboard = pumpUntil([&] {
                return box->isActiveWindow() && keyboardFocus() != xcb_window_t(XCB_WINDOW_NONE) &&
                       QGuiApplication::focusWindow() == box->windowHandle();
            }, 60000);
            answered = caughtUpBothWays();
            above = keptAbove(*box);
            boxAt = stackedAt(*box);
            memoAt = c.top == Top::Shown ? stackedAt(memo) : -1;
            screenAt = stackedAt(screen);
            if (c.inputBox)
                qobject_cast<QDialog*>(box)->reject();
            else
                answerTheBox(box);
        });
        if (c.inputBox)
            QtDialogs().inputBox(QStringLiteral("?"), QStringLiteral("t"), QString());
        else
            QtMessageBox().show(QStringLiteral("?"), MsgIcon::Question, MsgButtons::YesNo, QString());
        ASSERT_TRUE(shown) << "the box never settled";
        ASSERT_TRUE(answered) << "the window manager never answered";
        EXPECT_TRUE(hasKeyboard) << "the box does not have the keyboard";
        EXPECT_GT(boxAt, screenAt) << "bottom to top: box " << boxAt << ", screen " << screenAt;
        if (c.top == Top::Shown) {
            EXPECT_GT(boxAt, memoAt) << "under the window kept on top: box " << boxAt << ", that window " << memoAt;
            EXPECT_TRUE(above);
        } else {
            EXPECT_FALSE(above) << "kept above other programs with no window of the program on top";
        }
        memo.unload();
        screen.unload();
        ASSERT_TRUE(takenDown({&memo, &screen}));
    }
}

// ---- owners as the window manager has them -------------------------------------------------

// The memo kept on top stays above a wizard screen it did not open. A wizard step
// hides the window it starts from before its next screen shows; the window manager
// gives the keyboard to the memo meanwhile, so the memo is the window the user
// works in as the screen shows. The screen still belongs to the wizard: owned by the
// memo it would be kept in the memo's layer, above the memo.
TEST(WindowStackUnderAWindowManager, TheMemoKeptOnTopStaysAboveAWizardScreenItDidNotOpen)
{
    frmPlain main(QStringLiteral("frmMainK"), 7000, 6000);
    main.setRootWindow(true);
    frmPlain memo(QStringLiteral("frmMemoK"), 5000, 2500);
    frmPlain data(QStringLiteral("frmDataK"), 8000, 6000);
    data.setWizardScreen(true);
    QtDesktop desktop;

    main.showForm();
    ASSERT_TRUE(settles(main));
    memo.load();
    desktop.setAlwaysOnTop(&memo, true);
    memo.showForm();
    ASSERT_TRUE(settles(memo));
    ASSERT_EQ(memo.owner(), &main);
    ASSERT_TRUE(pumpUntil([&] { return keptAbove(memo); }, 60000)) << "the memo is not kept on top";
    activateAsAClickDoes(main);
    ASSERT_TRUE(pumpUntil([&] { return main.isActiveWindow(); }, 60000));

    // The step: its first window hides, then the next screen shows.
    main.hideForm();
    ASSERT_TRUE(pumpUntil([&] { return FormRegistry::current() == &memo; }, 60000))
        << "the window manager did not give the memo the keyboard";
    data.showForm();
    ASSERT_TRUE(settles(data));
    EXPECT_NE(data.owner(), &memo);
    EXPECT_NE(ownerInTheWindowSystem(data), nativeOf(memo));
    EXPECT_TRUE(pumpUntil([&] { return stackedAt(memo) > stackedAt(data); }, 60000))
        << "bottom to top: memo " << stackedAt(memo) << ", screen " << stackedAt(data);

    // The user works in the screen: the memo stays above it.
    activateAsAClickDoes(data);
    ASSERT_TRUE(pumpUntil([&] { return data.isActiveWindow(); }, 60000));
    ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
    EXPECT_GT(stackedAt(memo), stackedAt(data)) << "the screen came over the memo when the user worked in it";

    data.unload();
    memo.unload();
    main.unload();
    ASSERT_TRUE(takenDown({&data, &memo, &main}));
}

// Shown again from the window it once opened, a window takes that window's place
// as owner, and the window it opened is given the owner it had: the window manager
// is told at once, though that window stays on the screen, or each of the two would
// own the other there.
TEST(WindowStackUnderAWindowManager, AnOwnerChangedOnTheScreenIsTheWindowManagersToo)
{
    frmPlain main(QStringLiteral("frmMainR"), 7000, 6000);
    main.setRootWindow(true);
    frmPlain screen(QStringLiteral("frmScreenR"), 6000, 4500);
    frmPlain tool(QStringLiteral("frmToolR"), 4000, 2500);

    main.showForm();
    ASSERT_TRUE(settles(main));
    screen.showForm();
    ASSERT_TRUE(settles(screen));
    tool.showForm();
    ASSERT_TRUE(settles(tool));
    ASSERT_EQ(tool.owner(), &screen);
    ASSERT_EQ(ownerInTheWindowSystem(tool), nativeOf(screen));

    // The screen hides, and is shown again from the tool, which stays on the screen.
    screen.hideForm();
    activateAsAClickDoes(tool);
    ASSERT_TRUE(pumpUntil([&] { return tool.isActiveWindow(); }, 60000));
    screen.showForm();
    ASSERT_TRUE(settles(screen));
    ASSERT_EQ(screen.owner(), &tool);
    ASSERT_EQ(tool.owner(), &main);
    EXPECT_EQ(ownerInTheWindowSystem(screen), nativeOf(tool));
    EXPECT_TRUE(pumpUntil([&] { return ownerInTheWindowSystem(tool) == nativeOf(main); }, 60000))
        << "the tool still belongs to " << ownerInTheWindowSystem(tool) << " (the screen is " << nativeOf(screen)
        << ", the main window " << nativeOf(main) << ")";

    tool.unload();
    screen.unload();
    main.unload();
    ASSERT_TRUE(takenDown({&tool, &screen, &main}));
}

// ---- a window put always on top as it opens ---------------------------------------------

namespace {

// The program still watches the window's frame (on a timer of the window's own).
bool frameWatched(QWidget& w)
{
    return !QAbstractEventDispatcher::instance()->registeredTimers(&w).isEmpty();
}

// Counts the rounds of the program's watch for the window's frame (its timer's
// events) while this lives.
class FrameWatchRounds : public QObject {
public:
    explicit FrameWatchRounds(QWidget& w) : w_(w) { w.installEventFilter(this); }
    ~FrameWatchRounds() override { w_.removeEventFilter(this); }
    int count() const { return count_; }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Timer)
            ++count_;
        return false;
    }

private:
    QWidget& w_;
    int count_ = 0;
};

} // namespace

// The main window is put always on top right after its first showing when the user
// left it so. It opens where it opens when it is not kept on top, centred on the
// screen, and has its size as soon as it is framed (a frame put on late left it a
// frame's size too big until the watch for the frame was over, fifteen seconds on).
TEST(WindowPlaceUnderAWindowManager, AWindowPutOnTopAsItOpensOpensWhereAnyOtherDoes)
{
    int k = 0;
    for (const bool onTop : {true, false}) {
        SCOPED_TRACE(onTop ? "put on top as it opens" : "not kept on top");
        ++k;
        frmStep main(QStringLiteral("frmMainTop%1").arg(k), 7065, 10380);
        main.setRootWindow(true);
        QtDesktop desktop;
        main.showForm();
        if (onTop) {
            desktop.setAlwaysOnTop(&main, true);
            ASSERT_TRUE(QtDesktop::isAlwaysOnTop(&main));
        }
        ASSERT_TRUE(pumpUntil([&] { return main.isVisible() && onScreen(main).framed(); }, 60000))
            << "the window manager put no frame round the window";
        const QSize wanted(twipsToPx(7065), twipsToPx(10380));
        // Counted in rounds of the program's own watch for the frame, begun once the
        // program has heard all the window manager said of the frame: a few of them
        // and a round both ways with the window manager give the frame its size,
        // long before the watch would end.
        ASSERT_TRUE(windowManagerCaughtUp()) << "the window manager never answered";
        FrameWatchRounds rounds(main);
        ASSERT_TRUE(pumpUntil([&] { return rounds.count() >= 3 || !frameWatched(main); }, 60000))
            << "the program's watch for the frame never went round";
        ASSERT_TRUE(caughtUpBothWays()) << "the window manager never answered";
        EXPECT_EQ(text(onScreen(main).frame.size()), text(wanted))
            << "the frame's size after " << rounds.count() << " rounds of the watch for it";
        OnScreen at;
        ASSERT_TRUE(settles(main, &at));
        EXPECT_EQ(text(at.frame.size()), text(wanted));
        EXPECT_EQ(text(at.frame.topLeft()), text(centredOn(main.screen()->availableGeometry(), wanted)));
        EXPECT_TRUE(pumpUntil([&] { return keptAbove(main) == onTop; }, 60000));
        main.unload();
        ASSERT_TRUE(takenDown({&main}));
    }
}

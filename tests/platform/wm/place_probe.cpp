// Where windows open, and where the keyboard goes, on a real X server with a real
// window manager, which puts its frame round a window only after the window is
// shown. Not a test program of its own: test_platform starts a virtual display
// and a window manager and runs this on them (see wm_place_test.cpp).
#include "platform/controls.h"
#include "platform/form.h"
#include "support/pointer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

using namespace hk;

namespace {

bool pumpUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void pumpFor(int ms)
{
    pumpUntil([] { return false; }, ms);
}

template <typename T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* xConnection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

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

struct OnScreen;
OnScreen onScreen(QWidget& w);

class WaitForTheWindowManager : public ::testing::Environment {
public:
    void SetUp() override;
};
const auto* const waitForTheWindowManager = ::testing::AddGlobalTestEnvironment(new WaitForTheWindowManager);

// Where the X server has the window: its client area and the frame the window
// manager put round it (the client area itself while it has none), in screen
// pixels, whatever Qt believes.
struct OnScreen {
    QRect client;
    QRect frame;
    bool framed() const { return frame != client; }
};

OnScreen onScreen(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    const xcb_window_t win = xcb_window_t(w.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto rectOf = [&](xcb_window_t x) {
        XReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, x), nullptr), &std::free);
        XReply<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, x, root, 0, 0), nullptr), &std::free);
        if (!g || !at)
            return QRect();
        return QRect(at->dst_x - g->border_width, at->dst_y - g->border_width, g->width + 2 * g->border_width,
                     g->height + 2 * g->border_width);
    };
    // The frame is the window's ancestor just below the root.
    xcb_window_t top = win;
    for (;;) {
        XReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr), &std::free);
        if (!t || t->parent == root || t->parent == XCB_WINDOW_NONE)
            break;
        top = t->parent;
    }
    OnScreen s;
    s.client = rectOf(win);
    s.frame = top == win ? s.client : rectOf(top);
    return s;
}

// A window manager that has just said it runs may still miss a window shown at
// that moment; a plain window shown until it gets its frame tells it is ready.
void WaitForTheWindowManager::SetUp()
{
    ASSERT_TRUE(pumpUntil(windowManagerRuns, 15000)) << "no window manager on this display";
    QWidget first;
    first.resize(200, 100);
    bool framed = false;
    for (int attempt = 0; attempt < 15 && !framed; ++attempt) {
        first.show();
        framed = pumpUntil([&] { return onScreen(first).framed(); }, 1000);
        first.hide();
        pumpFor(100);
    }
    ASSERT_TRUE(framed) << "the window manager put no frame round a window";
}

std::string text(QPoint p)
{
    std::ostringstream s;
    s << p.x() << "," << p.y();
    return s.str();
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

std::string text(QSize z)
{
    std::ostringstream s;
    s << z.width() << "x" << z.height();
    return s.str();
}

std::string text(const QRect& r)
{
    return text(r.topLeft()) + " " + text(r.size());
}

std::string text(const OnScreen& s)
{
    return "frame at " + text(s.frame.topLeft()) + ", client area at " + text(s.client.topLeft());
}

// Shown, framed, where the program last asked the window to be (or where the
// window manager then put it: the program learns that too) or where the user
// moved it, and left alone for a while; where the X server has it then. A busy
// window manager may carry out a request a second late, so a quiet spell alone
// proves nothing.
::testing::AssertionResult settles(QWidget& w, OnScreen* at = nullptr, std::optional<QPoint> userMovedTo = {})
{
    // After a move of the user's, the window manager's word is what counts: the
    // frame where the user put it.
    auto settled = [&] {
        const OnScreen now = onScreen(w);
        return w.isVisible() && now.framed() &&
               (userMovedTo ? now.frame.topLeft() == *userMovedTo : now.client == w.geometry());
    };
    if (!pumpUntil(settled, 20000)) {
        const OnScreen now = onScreen(w);
        return ::testing::AssertionFailure() << w.objectName().toStdString() << " never settled: "
                                             << text(now) << (now.framed() ? "" : ", no frame") << "; asked for "
                                             << text(w.geometry()) << " (native window at "
                                             << text(w.windowHandle()->position()) << ")";
    }
    OnScreen last = onScreen(w);
    QElapsedTimer spent;
    spent.start();
    for (int quiet = 0; quiet < 6;) {
        if (spent.elapsed() > 20000)
            return ::testing::AssertionFailure() << w.objectName().toStdString() << " kept moving: " << text(last);
        pumpFor(100);
        const OnScreen now = onScreen(w);
        quiet = settled() && now.client == last.client && now.frame == last.frame ? quiet + 1 : 0;
        last = now;
    }
    if (at)
        *at = last;
    return ::testing::AssertionSuccess();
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
            pumpFor(200);
        }
        for (size_t i = 1; i < openings.size(); ++i)
            EXPECT_EQ(text(openings[i]), text(openings[0])) << "opening " << i + 1;
        opener.unload();
        pumpFor(200);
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
    xcb_configure_window(c, xcb_window_t(w.winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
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
            pumpFor(200);
            w.showForm();
            OnScreen again;
            ASSERT_TRUE(settles(w, &again));
            EXPECT_EQ(text(again), text(moved));
        }
    }
    w.unload();
    opener.unload();
}

// A window manager may tell a client leaving its frame where it now stands, by a
// notice of its own rather than the X server's; the one below names the corner of
// the frame it left.
void tellPlaceAsAWindowManagerDoes(QWidget& w, QPoint clientAt)
{
    xcb_connection_t* c = xConnection();
    xcb_configure_notify_event_t ev{};
    ev.response_type = XCB_CONFIGURE_NOTIFY;
    ev.event = xcb_window_t(w.winId());
    ev.window = xcb_window_t(w.winId());
    ev.x = int16_t(clientAt.x());
    ev.y = int16_t(clientAt.y());
    ev.width = uint16_t(w.width());
    ev.height = uint16_t(w.height());
    xcb_send_event(c, 0, ev.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// A window hidden by code and shown again stands where it stood, with its size,
// at every showing, whatever the window system said of it while it was hidden;
// its place read meanwhile is the one it had.
TEST(WindowPlaceUnderAWindowManager, AWindowShownAgainStandsWhereItStoodWhateverItWasToldWhileHidden)
{
    struct Case {
        const char* name;
        bool toldTheFrameCorner;
    };
    const Case cases[] = {
        {"nothing said while hidden", false},
        {"told it stands at its frame's corner", true},
    };
    int k = 0;
    for (const Case& c : cases) {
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
            pumpFor(200);
            if (c.toldTheFrameCorner) {
                tellPlaceAsAWindowManagerDoes(w, stood.frame.topLeft());
                pumpFor(200);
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
        pumpFor(200);
    }
}

// What the window manager does on a click in a window: it makes that window the
// active one (here asked as a pager asks, for the user).
void activateAsAClickDoes(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    const char name[] = "_NET_ACTIVE_WINDOW";
    XReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
    ASSERT_TRUE(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(w.winId());
    ev.type = atom->atom;
    ev.data.data32[0] = 2; // the user asked
    ev.data.data32[1] = uint32_t(XCB_CURRENT_TIME);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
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
        return QGuiApplication::focusWindow() == x.windowHandle() && keyboardFocus() == xcb_window_t(x.winId());
    };
    ASSERT_TRUE(pumpUntil([&] { return hasTheKeyboard(w); }, 20000));
    bool openerActivated = false;
    const auto watch = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* now) {
        if (now == opener.windowHandle())
            openerActivated = true;
    });
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        openerActivated = false;
        activateAsAClickDoes(opener);
        // The opener has the keyboard for a moment at most.
        ASSERT_TRUE(pumpUntil([&] { return openerActivated; }, 20000)) << "the window manager did not act";
        EXPECT_TRUE(pumpUntil([&] { return hasTheKeyboard(w); }, 20000))
            << "the keyboard is with "
            << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title().toStdString() : "none");
        pumpFor(300);
        EXPECT_TRUE(hasTheKeyboard(w)) << "and stays there";
    }
    QObject::disconnect(watch);
    opener.setEnabled(true);
    w.unload();
    opener.unload();
}

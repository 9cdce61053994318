#pragma once
// What the window-manager probe's files share (see wm_place_test.cpp): the X
// server's own view of the probe's windows, whatever Qt believes of them; what a
// window manager or a user asks of the X server for them; the waits that let the
// window manager act meanwhile; and a plain window of the program to put under it.

#include "platform/form.h"
#include "platform/nativestate.h"
#include "support/wmcaughtup.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace hk::probe {

// True as soon as done() holds. The X server goes on under the window manager
// between two readings, so what held is not asked again: a second reading taken a
// moment later may catch a frame still being adjusted, and the wait would fail at
// once, long before its time is up. `ms` only guards against a hang.
inline bool pumpUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (done())
            return true;
        if (t.elapsed() >= ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

inline void pumpFor(int ms)
{
    pumpUntil([] { return false; }, ms);
}

template <typename T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

inline xcb_connection_t* xConnection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(xConnection())).data->root;
}


// The native window as it is now, read from the QWindow: should Qt make a new X
// window for it (Qt 6.4 does at the next showing of a window whose kept-on-top
// flag it was told of), the widget's own id would still name the old one.
inline xcb_window_t nativeOf(QWidget& w)
{
    return xcb_window_t(w.windowHandle() ? w.windowHandle()->winId() : w.winId());
}

// The frame the window manager put round the window (its ancestor just below the
// root), or the window itself while it has none.
inline xcb_window_t frameOf(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    xcb_window_t top = nativeOf(w);
    for (;;) {
        XReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr), &std::free);
        if (!t || t->parent == rootWindow() || t->parent == XCB_WINDOW_NONE)
            return top;
        top = t->parent;
    }
}

// A window's outer rectangle, border included, in screen pixels.
inline QRect rectOnRoot(xcb_window_t x)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, x), nullptr), &std::free);
    XReply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, x, rootWindow(), 0, 0), nullptr), &std::free);
    if (!g || !at)
        return QRect();
    return QRect(at->dst_x - g->border_width, at->dst_y - g->border_width, g->width + 2 * g->border_width,
                 g->height + 2 * g->border_width);
}

// Where the X server has the window: its client area and the frame the window
// manager put round it (the client area itself while it has none), in screen
// pixels, whatever Qt believes.
struct OnScreen {
    QRect client;
    QRect frame;
    bool framed() const { return frame != client; }
};

inline OnScreen onScreen(QWidget& w)
{
    const xcb_window_t win = nativeOf(w);
    const xcb_window_t top = frameOf(w);
    OnScreen s;
    s.client = rectOnRoot(win);
    // A window with no frame yet is read once: two readings of it might differ.
    s.frame = top == win ? s.client : rectOnRoot(top);
    return s;
}

// Mapped and on the screen as far as the X server knows: what the user can see.
inline bool viewable(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, nativeOf(w)), nullptr), &std::free);
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Where the window's frame stands in the X server's stacking order of the screen's
// windows, counted from the bottom (-1: not there).
inline int stackedAt(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow()), nullptr), &std::free);
    if (!t)
        return -1;
    const xcb_window_t frame = frameOf(w);
    const xcb_window_t* children = xcb_query_tree_children(t.get());
    for (int i = 0; i < xcb_query_tree_children_length(t.get()); ++i)
        if (children[i] == frame)
            return i;
    return -1;
}

inline xcb_atom_t atomNamed(const char* name)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_intern_atom_reply_t> a(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of 32-bit values on the window (none: empty).
inline std::vector<uint32_t> property32(QWidget& w, const char* name)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, nativeOf(w), atomNamed(name),
                                                   XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                               nullptr),
        &std::free);
    if (!p || p->format != 32)
        return {};
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p.get()));
    return std::vector<uint32_t>(v, v + xcb_get_property_value_length(p.get()) / 4);
}

// The window manager's active window (_NET_ACTIVE_WINDOW on the root).
inline xcb_window_t activeWindow()
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, rootWindow(), atomNamed("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!p || xcb_get_property_value_length(p.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
}

// The window manager keeps the window iconified (WM_STATE Iconic). Openbox marks a
// window rolled up so too.
inline bool iconic(QWidget& w)
{
    const std::vector<uint32_t> state = property32(w, "WM_STATE");
    return !state.empty() && state.front() == 3;
}

// Off the screen and iconified: minimised as the user sees it.
inline bool gone(QWidget& w)
{
    return !viewable(w) && iconic(w);
}

// On the screen again as the X server and the window manager have it: mapped,
// framed and no longer iconified.
inline bool back(QWidget& w)
{
    return viewable(w) && onScreen(w).framed() && !iconic(w);
}

// The window manager's Iconify, from its title-bar button or its window menu, asked
// for as any client may ask for it.
inline void iconifyAsTheUserDoes(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = nativeOf(w);
    ev.type = atomNamed("WM_CHANGE_STATE");
    ev.data.data32[0] = 3; // IconicState
    xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// A state of the window's added (or with `on` false taken off) by the window
// manager at the user's word (_NET_WM_STATE), asked for as any client may ask for it.
inline void addStateAsTheUserAsks(QWidget& w, const char* state, bool on = true)
{
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = nativeOf(w);
    ev.type = atomNamed("_NET_WM_STATE");
    ev.data.data32[0] = on ? 1 : 0; // add, remove
    ev.data.data32[1] = atomNamed(state);
    ev.data.data32[3] = 2; // the user asked
    xcb_send_event(xConnection(), 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(xConnection());
}

// The window manager keeps the window minimised (_NET_WM_STATE_HIDDEN, which both
// window managers support): a window rolled up is on the screen, whatever WM_STATE
// says (openbox marks it Iconic).
inline bool hidden(QWidget& w)
{
    const std::vector<uint32_t> state = property32(w, "_NET_WM_STATE");
    return std::count(state.begin(), state.end(), atomNamed("_NET_WM_STATE_HIDDEN")) > 0;
}

// The window manager keeps the window in its layer above the others.
inline bool keptAbove(QWidget& w)
{
    const std::vector<uint32_t> state = property32(w, "_NET_WM_STATE");
    return std::count(state.begin(), state.end(), atomNamed("_NET_WM_STATE_ABOVE")) > 0;
}

// The window's owner as the window manager reads it (WM_TRANSIENT_FOR), none: 0.
inline xcb_window_t ownerInTheWindowSystem(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, nativeOf(w), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!p || xcb_get_property_value_length(p.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
}

// What the window manager does on a click in a window: it makes that window the
// active one (here asked as a pager asks, for the user).
inline void activateAsAClickDoes(QWidget& w)
{
    const xcb_atom_t active = atomNamed("_NET_ACTIVE_WINDOW");
    ASSERT_NE(active, xcb_atom_t(XCB_ATOM_NONE));
    xcb_connection_t* c = xConnection();
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = nativeOf(w);
    ev.type = active;
    ev.data.data32[0] = 2; // the user asked
    ev.data.data32[1] = uint32_t(XCB_CURRENT_TIME);
    xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// What a window manager says to a window it takes out of its frame, by a notice of
// its own rather than the X server's: where the window stands now (openbox gives
// the corner of the frame the window left, as the client area's).
inline void tellPlaceAsAWindowManagerDoes(QWidget& w, QPoint clientAt)
{
    xcb_connection_t* c = xConnection();
    xcb_configure_notify_event_t ev{};
    ev.response_type = XCB_CONFIGURE_NOTIFY;
    ev.event = nativeOf(w);
    ev.window = nativeOf(w);
    ev.x = int16_t(clientAt.x());
    ev.y = int16_t(clientAt.y());
    ev.width = uint16_t(w.width());
    ev.height = uint16_t(w.height());
    xcb_send_event(c, 0, ev.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// The user's mouse and keyboard through the X server (xdotool); false when they
// could not be used.
inline bool xdotool(const QStringList& args)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (program.isEmpty())
        return false;
    QProcess run;
    run.start(program, args);
    return run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// A left click at a point of the screen, as the user's mouse makes it, the pointer
// moved there first.
inline bool clickAt(QPoint p)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
                    QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Places and sizes as text, so that a failed comparison shows both sides.
inline std::string text(QPoint p)
{
    std::ostringstream s;
    s << p.x() << "," << p.y();
    return s.str();
}

inline std::string text(QSize z)
{
    std::ostringstream s;
    s << z.width() << "x" << z.height();
    return s.str();
}

inline std::string text(const QRect& r)
{
    return text(r.topLeft()) + " " + text(r.size());
}

inline std::string text(const OnScreen& s)
{
    return "frame at " + text(s.frame.topLeft()) + ", client area at " + text(s.client.topLeft());
}

// The window manager has read every request the X server had for it before now,
// and the program every event the X server had for it by the time the window
// manager answered (support/wmcaughtup.h, asked on the program's own connection).
using hk::test::windowManagerCaughtUp;

// Both sides have caught up: the window manager has read what the program asked,
// the program what the window manager then told it, and the window manager what
// the program asked in turn.
inline bool caughtUpBothWays(int ms = 60000)
{
    return windowManagerCaughtUp(ms) && windowManagerCaughtUp(ms);
}

// A wait of the program's own kind (afterTheUsersPress, afterTheWindowManager), begun
// now for `context`, has ended: as long as the program would wait before it acts.
// `ms` only guards against a hang.
using ProgramsWait = void (*)(QObject* context, std::function<void(ServerTime)> then);
inline bool waitedAsTheProgramWould(ProgramsWait wait, QObject* context, int ms = 60000)
{
    bool ended = false;
    wait(context, [&ended](ServerTime) { ended = true; });
    return pumpUntil([&] { return ended; }, ms);
}

// Each wait of the program's own for the window manager to act on a press
// (afterTheUsersPress, which hands the keyboard on after it) begun before now has
// ended, answered or run out. Those waits look for their answers at ticks of their
// own: a wait of the test's begun once another of its own has ended comes due only
// after any the program began before the first, whose answers were in before the
// first's. `ms` only guards against a hang.
inline bool programsWaitsEnded(int ms = 60000)
{
    for (int wait = 0; wait < 2; ++wait) {
        QObject waiting;
        if (!waitedAsTheProgramWould(afterTheUsersPress, &waiting, ms))
            return false;
    }
    return true;
}

// The program has done what it set off so far (programsWaitsEnded), and both sides
// have caught up with what came of it.
inline bool programCaughtUp(int ms = 60000)
{
    return programsWaitsEnded(ms) && caughtUpBothWays(ms);
}

// Holds once the program has done all it set off and the window manager has read
// what the program asked (programCaughtUp), twice over: what would undo it comes of
// what came before, not of time. Read only then: on the way there the window manager
// and the program pass the keyboard through the windows between.
inline bool stays(const std::function<bool()>& holds)
{
    for (int round = 0; round < 2; ++round)
        if (!programCaughtUp() || !holds())
            return false;
    return true;
}

// Unloads a case's forms in the order given (the windows they own first); the
// window manager has taken their windows down before the next case opens its own.
inline void unloadAll(std::initializer_list<Form*> forms)
{
    for (Form* f : forms)
        f->unload();
    EXPECT_TRUE(caughtUpBothWays()) << "the window manager never answered";
}

// Shown, framed and at rest: the program no longer watches the window's frame (it
// watches for a frame the window manager may put on late, and corrects the
// window's place meanwhile, on a timer of its own), and the window stands where it
// stood before the last round both ways with the window manager. Its frame's
// top-left then. `ms` only guards against a hang.
inline ::testing::AssertionResult restsAt(QWidget& w, QPoint* frameAt, int ms = 60000)
{
    QElapsedTimer spent;
    spent.start();
    const auto left = [&] { return std::max(1, ms - int(spent.elapsed())); };
    const auto framed = [&] { return w.isVisible() && viewable(w) && onScreen(w).framed(); };
    const auto watched = [&] { return !QAbstractEventDispatcher::instance()->registeredTimers(&w).isEmpty(); };
    const std::string name = w.objectName().toStdString();
    OnScreen last;
    for (bool first = true;; first = false) {
        if (!pumpUntil(framed, left()))
            return ::testing::AssertionFailure() << name << " was never framed";
        if (!pumpUntil([&] { return !watched(); }, left()))
            return ::testing::AssertionFailure() << "the program never stopped watching the frame of " << name;
        if (!caughtUpBothWays(left()))
            return ::testing::AssertionFailure() << "the window manager never answered";
        const OnScreen now = onScreen(w);
        if (!first && framed() && !watched() && now.frame == last.frame && now.client == last.client) {
            *frameAt = now.frame.topLeft();
            return ::testing::AssertionSuccess();
        }
        if (spent.elapsed() >= ms)
            return ::testing::AssertionFailure() << name << " kept moving: " << text(now);
        last = now;
    }
}

// What a window that hid itself may be told of its place while hidden: nothing, or
// what openbox tells a window it unmaps (tellPlaceAsAWindowManagerDoes with the
// corner of the frame it left).
struct WhileHidden {
    const char* name;
    bool toldTheFrameCorner;
};
inline constexpr WhileHidden kWhileHidden[] = {
    {"nothing said while hidden", false},
    {"told it stands at its frame's corner", true},
};

// A window of the program: a wizard screen, a tool window, the first window.
class frmPlain : public Form {
public:
    explicit frmPlain(const QString& name, int w, int h) : Form(name), w_(w), h_(h) {}
    using Form::setRootWindow;
    using Form::setWizardScreen;

protected:
    void designControls() override
    {
        setCaption(objectName());
        move(kKeep, kKeep, w_, h_);
    }

private:
    int w_, h_;
};

} // namespace hk::probe

// A window whose native window is made anew (a changed flag) or whose owner goes,
// on a real X server with a real window manager: where its frame stands and which
// window each window belongs to, read from the X server. Part of the window-manager
// probe (see wm_place_test.cpp); the helpers are this file's own.
#include "platform/form.h"
#include "platform/realservices.h"
#include "platform/twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

using namespace hk;

namespace {

// True as soon as done() holds, never from a second reading of the X server, which
// may catch a frame the window manager is still adjusting.
bool pumpUntil(const std::function<bool()>& done, int ms)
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

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(xConnection())).data->root;
}

// The native window as it is now: one made anew has a new id.
xcb_window_t nativeOf(QWidget& w)
{
    return xcb_window_t(w.windowHandle() ? w.windowHandle()->winId() : w.winId());
}

// The window manager's frame: the window's ancestor just below the root.
xcb_window_t frameWindowOf(QWidget& w)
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

QRect rectOnRoot(xcb_window_t x)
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

struct Placed {
    QRect client;
    QRect frame;
    bool framed() const { return frame != client; }
};

Placed placedOf(QWidget& w)
{
    return {rectOnRoot(nativeOf(w)), rectOnRoot(frameWindowOf(w))};
}

bool viewable(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, nativeOf(w)), nullptr), &std::free);
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::string text(QPoint p)
{
    std::ostringstream s;
    s << p.x() << "," << p.y();
    return s.str();
}

// Shown, framed, and left where it is for a while (a busy window manager may move
// a window a second late); its frame's top-left then.
::testing::AssertionResult restsAt(QWidget& w, QPoint* frameAt)
{
    auto shown = [&] { return w.isVisible() && viewable(w) && placedOf(w).framed(); };
    if (!pumpUntil(shown, 60000))
        return ::testing::AssertionFailure() << w.objectName().toStdString() << " was never framed";
    Placed last = placedOf(w);
    QElapsedTimer spent;
    spent.start();
    for (int quiet = 0; quiet < 8;) {
        if (spent.elapsed() > 60000)
            return ::testing::AssertionFailure() << w.objectName().toStdString() << " kept moving";
        pumpFor(100);
        const Placed now = placedOf(w);
        quiet = shown() && now.frame == last.frame && now.client == last.client ? quiet + 1 : 0;
        last = now;
    }
    *frameAt = last.frame.topLeft();
    return ::testing::AssertionSuccess();
}

xcb_atom_t atomNamed(const char* name)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_intern_atom_reply_t> a(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's owner as the window manager reads it (WM_TRANSIENT_FOR), none: 0.
xcb_window_t ownerInTheWindowSystem(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, nativeOf(w), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!p || xcb_get_property_value_length(p.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
}

// Bottom to top among the root's children, -1 when not there.
int stackedAt(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow()), nullptr), &std::free);
    if (!t)
        return -1;
    const xcb_window_t frame = frameWindowOf(w);
    const xcb_window_t* children = xcb_query_tree_children(t.get());
    for (int i = 0; i < xcb_query_tree_children_length(t.get()); ++i)
        if (children[i] == frame)
            return i;
    return -1;
}

// What a click on a window's title bar asks of the window manager.
void activateAsAClickDoes(QWidget& w)
{
    xcb_connection_t* c = xConnection();
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = nativeOf(w);
    ev.type = atomNamed("_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = 2; // the user asked
    ev.data.data32[1] = uint32_t(XCB_CURRENT_TIME);
    xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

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

} // namespace

// A window whose native window is made anew while it is on the screen (always on
// top ticked or unticked: Qt makes a new X window for that flag) stands where its
// frame stood, and every window it owns, shown or hidden, names the new window as
// its owner at once: a window still naming the destroyed one is no longer kept
// above its owner, and a click on the owner covers it.
TEST(WindowMadeAnewUnderAWindowManager, KeepsItsFrameAndTheWindowsItOwns)
{
    enum class Change { MainOffTop, MainOnTop, MemoOffTop, MemoOnTop };
    struct Case {
        const char* name;
        Change change;
        bool onTopAsItOpens; // put on top right after its first showing (the main window's setting)
    };
    const Case cases[] = {
        {"the first window taken off always on top", Change::MainOffTop, false},
        {"the first window, put on top as it opened, taken off always on top", Change::MainOffTop, true},
        {"the first window put always on top", Change::MainOnTop, false},
        {"the memo taken off always on top", Change::MemoOffTop, false},
        {"the memo put always on top", Change::MemoOnTop, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain main(QStringLiteral("frmMainN%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        frmPlain memo(QStringLiteral("frmMemoN%1").arg(k), 5000, 2500);
        frmPlain tool(QStringLiteral("frmToolN%1").arg(k), 3500, 2000);
        frmPlain notice(QStringLiteral("frmInfoN%1").arg(k), 4000, 1500);
        QtDesktop desktop;
        const bool changesMain = c.change == Change::MainOffTop || c.change == Change::MainOnTop;
        const bool toTop = c.change == Change::MainOnTop || c.change == Change::MemoOnTop;
        frmPlain& changed = changesMain ? main : memo;
        // The window made anew owns one shown window and one hidden.
        frmPlain& ownedShown = changesMain ? memo : tool;

        if (!toTop && !c.onTopAsItOpens)
            desktop.setAlwaysOnTop(&changed, true);
        main.showForm();
        if (c.onTopAsItOpens)
            desktop.setAlwaysOnTop(&main, true);
        QPoint mainAt;
        ASSERT_TRUE(restsAt(main, &mainAt));
        memo.showForm();
        QPoint memoAt;
        ASSERT_TRUE(restsAt(memo, &memoAt));
        ASSERT_EQ(memo.owner(), &main);
        if (!changesMain) {
            tool.showForm();
            QPoint toolAt;
            ASSERT_TRUE(restsAt(tool, &toolAt));
            ASSERT_EQ(tool.owner(), &memo);
        }
        // The hidden notice, opened from the window made anew and hidden again.
        changed.showForm();
        notice.showForm();
        ASSERT_EQ(notice.owner(), &changed);
        notice.hideForm();
        ownedShown.showForm();
        QPoint stood;
        ASSERT_TRUE(restsAt(changed, &stood));
        ASSERT_TRUE(restsAt(ownedShown, &memoAt));

        const xcb_window_t before = nativeOf(changed);
        desktop.setAlwaysOnTop(&changed, toTop);
        ASSERT_EQ(QtDesktop::isAlwaysOnTop(&changed), toTop);
        const xcb_window_t now = nativeOf(changed);
        ASSERT_NE(now, before) << "the native window was not made anew";
        // At once, without waiting for anything.
        EXPECT_EQ(ownerInTheWindowSystem(ownedShown), now)
            << "the shown window still belongs to " << ownerInTheWindowSystem(ownedShown) << " (the old window was "
            << before << ")";
        EXPECT_EQ(ownerInTheWindowSystem(notice), now)
            << "the hidden window still belongs to " << ownerInTheWindowSystem(notice) << " (the old window was "
            << before << ")";

        QPoint after;
        ASSERT_TRUE(restsAt(changed, &after));
        EXPECT_EQ(text(after), text(stood)) << "its frame moved";
        // Mapped anew, it came up on top: what it owns is above it again.
        EXPECT_TRUE(pumpUntil([&] { return stackedAt(ownedShown) > stackedAt(changed); }, 10000))
            << "bottom to top: " << ownedShown.name().toStdString() << " " << stackedAt(ownedShown) << ", "
            << changed.name().toStdString() << " " << stackedAt(changed) << ", right after the change";

        // The user works in the window made anew: what it owns stays above it.
        activateAsAClickDoes(changed);
        ASSERT_TRUE(pumpUntil([&] { return changed.isActiveWindow(); }, 60000));
        pumpFor(300);
        EXPECT_GT(stackedAt(ownedShown), stackedAt(changed))
            << "bottom to top: " << ownedShown.name().toStdString() << " " << stackedAt(ownedShown) << ", "
            << changed.name().toStdString() << " " << stackedAt(changed);

        for (Form* f : {static_cast<Form*>(&notice), static_cast<Form*>(&tool), static_cast<Form*>(&memo),
                        static_cast<Form*>(&main)})
            f->unload();
        pumpFor(200);
    }
}

// A window whose owner is unloaded belongs to the nearest window above that is
// still loaded, in the forms and in the window system at once: left naming the
// unloaded screen, it would be kept above a window that is off the screen and
// fall behind the one the user works in.
TEST(WindowMadeAnewUnderAWindowManager, AWindowWhoseOwnerIsUnloadedBelongsToTheNearestLoadedOwnerAbove)
{
    struct Case {
        const char* name;
        bool memoFromSum;  // the memo opened from the sum screen rather than the data screen
        bool unloadSum;    // the sum screen is unloaded, the data screen stays
    };
    const Case cases[] = {
        {"the data screen unloaded, the memo opened from it", false, false},
        {"the sum screen unloaded, the memo opened from it", true, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain main(QStringLiteral("frmMainU%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        frmPlain data(QStringLiteral("frmDataU%1").arg(k), 6000, 4500);
        data.setWizardScreen(true);
        frmPlain sum(QStringLiteral("frmSosuU%1").arg(k), 6500, 5000);
        sum.setWizardScreen(true);
        frmPlain memo(QStringLiteral("frmMemoU%1").arg(k), 4000, 2000);
        QPoint at;

        main.showForm();
        ASSERT_TRUE(restsAt(main, &at));
        data.showForm();
        ASSERT_TRUE(restsAt(data, &at));
        if (c.memoFromSum) {
            sum.showForm();
            ASSERT_TRUE(restsAt(sum, &at));
            ASSERT_EQ(sum.owner(), &data);
        }
        memo.showForm();
        ASSERT_TRUE(restsAt(memo, &at));
        Form& opener = c.memoFromSum ? static_cast<Form&>(sum) : static_cast<Form&>(data);
        ASSERT_EQ(memo.owner(), &opener);

        Form* heir = &main;
        if (c.unloadSum) {
            // The sum screen's own owner is loaded: the memo goes to it.
            sum.unload();
            heir = &data;
        } else {
            data.unload();
        }
        EXPECT_EQ(memo.owner(), heir) << "belongs to " << (memo.owner() ? memo.owner()->name().toStdString() : "none");
        EXPECT_EQ(ownerInTheWindowSystem(memo), nativeOf(*heir))
            << "the window system has " << ownerInTheWindowSystem(memo) << " (the unloaded screen "
            << nativeOf(opener) << ")";

        for (Form* f :
             {static_cast<Form*>(&memo), static_cast<Form*>(&sum), static_cast<Form*>(&data), static_cast<Form*>(&main)})
            f->unload();
        pumpFor(200);
    }
}

namespace {

// What a window manager says to a window it takes out of its frame: where the
// window stands now, the frame's corner given as the client area's.
void tellPlaceAsAWindowManagerDoes(QWidget& w, QPoint clientAt)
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

} // namespace

// A window opened from one that has just hidden itself (a wizard's step back, its
// screen gone before the next one shows) is centred on where that window's frame
// stood, whatever the window system told the hidden window of its place: centred on
// the frame's corner taken as the client area's, it opened higher by a title bar.
TEST(WindowMadeAnewUnderAWindowManager, AWindowOpenedFromAHiddenOneIsCentredOnWhereItsFrameStood)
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
        frmPlain main(QStringLiteral("frmMainH%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        frmPlain sum(QStringLiteral("frmSosuH%1").arg(k), 9000, 6500);
        sum.setWizardScreen(true);
        frmPlain data(QStringLiteral("frmDataH%1").arg(k), 6000, 4500);
        data.setWizardScreen(true);
        QPoint at;
        main.showForm();
        ASSERT_TRUE(restsAt(main, &at));
        sum.showForm();
        QPoint sumAt;
        ASSERT_TRUE(restsAt(sum, &sumAt));
        const QSize sumFrame = placedOf(sum).frame.size();
        main.hideForm();

        // The step back: the sum screen hides, then the data screen opens from it.
        sum.hideForm();
        if (c.toldTheFrameCorner) {
            pumpUntil([&] { return !viewable(sum); }, 10000);
            tellPlaceAsAWindowManagerDoes(sum, sumAt);
            pumpFor(300);
        }
        data.showForm();
        ASSERT_EQ(data.owner(), &sum);
        QPoint dataAt;
        ASSERT_TRUE(restsAt(data, &dataAt));
        const QSize dataFrame = placedOf(data).frame.size();
        const QPoint centred = QRect(sumAt, sumFrame).center() - QPoint(dataFrame.width() / 2, dataFrame.height() / 2);
        EXPECT_EQ(text(dataAt), text(centred)) << "the sum screen's frame stood at " << text(sumAt);

        for (Form* f : {static_cast<Form*>(&data), static_cast<Form*>(&sum), static_cast<Form*>(&main)})
            f->unload();
        pumpFor(200);
    }
}

// The real program under each real window manager: a message box asked while the
// memo is kept on top beside it is never left under another window of the program.
// The data screen's 総数に拘らない(&Q), ticked with 過去にない総数を加える on, unticks
// that and says so in a box; the memo (メモ(&U)) stands kept on top beside it, and
// the box is kept on top with it. The user clicks a window the box blocks: openbox
// raises a clicked window within its layer, so the memo came over the box and every
// window the user could see ignored every click. The box must come back above it
// with the keyboard, after every click: above it as the window manager lists its
// windows (_NET_CLIENT_LIST_STACKING) and as the X server draws their frames
// (icewm drew the box above a memo it listed above the box).
//
// The box stands in the highest layer of the windows it blocks while it is up: the
// memo kept on top that comes back from minimised, is put on top, raised or put on
// top again through the window manager takes the box above it, and the program
// never answers the window manager's own restacking (openbox, refused a request to
// put the memo under a box not kept on top, rewrote its stacking list, and the
// program asked again at each rewrite: about 1,300 rewrites a second). A box whose
// screen the user minimises comes back with the keyboard.

#include "app/realprogram.h"
#include "support/wmcaughtup.h"

#include <gtest/gtest.h>

#if HK_HAVE_XCB

#include <QElapsedTimer>
#include <QRect>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

// What reaches the root window of the display, on a connection of its own: each
// rewrite of the window manager's stacking list, and each request to put a window
// under another (_NET_RESTACK_WINDOW, below: the program's own; a pager's raise asks
// above). A request sent to the root with the substructure masks reaches every
// client watching those on it.
class RootWatch {
public:
    explicit RootWatch(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        stacking_ = atomOf("_NET_CLIENT_LIST_STACKING");
        restack_ = atomOf("_NET_RESTACK_WINDOW");
        caughtUpQuestion_ = atomOf("_NET_REQUEST_FRAME_EXTENTS");
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        // Watching from here on: the server has the mask once it answers.
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        ok_ = stacking_ != XCB_ATOM_NONE && restack_ != XCB_ATOM_NONE;
    }
    ~RootWatch() { xcb_disconnect(c_); }
    RootWatch(const RootWatch&) = delete;
    RootWatch& operator=(const RootWatch&) = delete;

    bool ok() const { return ok_; }
    // What came since the last call, counted now.
    struct Counts {
        int rewrites = 0;
        int putUnder = 0;
        int asked = 0; // requests of any kind but the test's own questions whether the window manager caught up
        std::string order; // what came, in turn: the requests by name, "list" for a rewrite
        Counts& operator+=(const Counts& o)
        {
            rewrites += o.rewrites;
            putUnder += o.putUnder;
            asked += o.asked;
            order += " |" + o.order;
            return *this;
        }
    };
    Counts take()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            const uint8_t kind = e->response_type & 0x7f;
            if (kind == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                if (p->window == root_ && p->atom == stacking_) {
                    ++counts_.rewrites;
                    counts_.order += " list";
                }
            } else if (kind == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                if (m->type == restack_ && m->data.data32[2] == XCB_STACK_MODE_BELOW)
                    ++counts_.putUnder;
                if (m->type != caughtUpQuestion_)
                    ++counts_.asked;
                counts_.order += " " + nameOf(m->type) + "(" + hk::test::hexId(m->window) + "," +
                                 std::to_string(m->data.data32[0]) + ")";
            }
            free(e);
        }
        const Counts out = counts_;
        counts_ = {};
        return out;
    }

private:
    std::string nameOf(xcb_atom_t a)
    {
        xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, a), nullptr);
        std::string out = r ? std::string(xcb_get_atom_name_name(r), size_t(xcb_get_atom_name_name_length(r)))
                            : std::to_string(a);
        free(r);
        return out;
    }
    xcb_atom_t atomOf(const char* name)
    {
        xcb_intern_atom_reply_t* a =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t out = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(a);
        return out;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_atom_t stacking_ = XCB_ATOM_NONE, restack_ = XCB_ATOM_NONE, caughtUpQuestion_ = XCB_ATOM_NONE;
    bool ok_ = false;
    Counts counts_;
};

// A window of another program's, shown while this lives: the window manager adds
// it to its stacking list as it maps it and drops it as it goes, rewrites of that
// list the program has no part in. It takes no keyboard (its WM_HINTS say so), so
// the window manager gives it none.
class OtherProgramsWindow {
public:
    explicit OtherProgramsWindow(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        w_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w_, screen->root, 0, 0, 160, 90, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        // flags (InputHint), input: none
        const uint32_t hints[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
        xcb_map_window(c_, w_);
        // Mapped, or asked to be, once the server answers.
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    ~OtherProgramsWindow()
    {
        if (w_)
            xcb_destroy_window(c_, w_);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        xcb_disconnect(c_);
    }
    OtherProgramsWindow(const OtherProgramsWindow&) = delete;
    OtherProgramsWindow& operator=(const OtherProgramsWindow&) = delete;
    quint32 id() const { return w_; }

private:
    xcb_connection_t* c_;
    xcb_window_t w_ = 0;
};

class Session : public hk::test::RealProgram {
public:
    using RealProgram::RealProgram;

    // The box: a window of the program's name that belongs to another.
    quint32 box()
    {
        for (const XWindow& w : windows())
            if (w.title == kMain && w.dialog)
                return w.id;
        return 0;
    }
    bool memoOnTop()
    {
        for (const XWindow& w : windows())
            if (w.title == kMemo)
                return w.above;
        return false;
    }
    // Where the window stands among the program's shown windows, bottom first (-1:
    // not shown).
    int stackedAt(quint32 id)
    {
        const QList<XWindow> all = windows();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all.at(i).id == id)
                return int(i);
        return -1;
    }
    // Where the window's frame stands among the screen's windows as the X server
    // stacks them, bottom first (-1: not found): what the user sees, where a window
    // manager's list (icewm's) may say otherwise.
    int drawnAt(quint32 id)
    {
        xcb_connection_t* c = xcb_connect(display->name().toLatin1().constData(), nullptr);
        int at = -1;
        if (!xcb_connection_has_error(c)) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_window_t top = id;
            for (;;) {
                xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
                if (!t)
                    break;
                const xcb_window_t parent = t->parent;
                free(t);
                if (parent == root || parent == XCB_WINDOW_NONE)
                    break;
                top = parent;
            }
            if (xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
                const xcb_window_t* children = xcb_query_tree_children(t);
                for (int i = 0; i < xcb_query_tree_children_length(t); ++i)
                    if (children[i] == top)
                        at = i;
                free(t);
            }
        }
        xcb_disconnect(c);
        return at;
    }
    QRect frame(quint32 id) { return x->frameOf(id); }
    quint32 shownId(const QString& title) { return shown(title); }
    bool iconic(quint32 id) { return x->iconic(id); }
    bool keptOnTop(quint32 id)
    {
        for (const XWindow& w : windows())
            if (w.id == id)
                return w.above;
        return false;
    }
    std::unique_ptr<RootWatch> watchRoot() { return std::make_unique<RootWatch>(display->name()); }
    std::unique_ptr<OtherProgramsWindow> otherProgramsWindow()
    {
        return std::make_unique<OtherProgramsWindow>(display->name());
    }

    // The box stands above the memo as the window manager lists them and as the X
    // server draws them, with the keyboard: what the user needs to answer it.
    bool boxInFront(quint32 box, quint32 memo)
    {
        return stackedAt(box) > stackedAt(memo) && drawnAt(box) > drawnAt(memo) && activeWindow() == box &&
               inputFocus() == box;
    }
    std::string state(quint32 box, quint32 memo)
    {
        return "box listed at " + std::to_string(stackedAt(box)) + ", drawn at " + std::to_string(drawnAt(box)) +
               (keptOnTop(box) ? " kept on top" : "") + "; memo listed at " + std::to_string(stackedAt(memo)) +
               ", drawn at " + std::to_string(drawnAt(memo)) + (keptOnTop(memo) ? " kept on top" : "") +
               (iconic(memo) ? " iconic" : "") + "; " + keyboard();
    }

    quint32 activeWindow() { return x->activeWindow(); }
    quint32 inputFocus() { return x->inputFocus(); }

    // On the shown window titled `on`, presses `keys` until `done` holds.
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done)
    {
        return pressUntil(on, keys, done, 60000);
    }
    bool keyUntilShown(const QString& on, const QString& keys, const QString& title)
    {
        return keyUntil(on, keys, [&] { return shown(title) != 0; });
    }
    // From the screen `from`, `keys` lead on to the screen `to`, `from` gone.
    bool next(const QString& from, const QString& keys, const QString& to)
    {
        return stepUntil(from, keys, [&] { return shown(to) && !shown(from); });
    }

    // A left click at a point of the screen, as the user's mouse makes it.
    void clickAt(QPoint p)
    {
        run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
             QString::number(p.y())});
        run({QStringLiteral("click"), QStringLiteral("1")});
    }
    // icewm's own window menu, opened on the title bar of `id` where no window in
    // `clear` covers it, and its Raise chosen by its key (the menu's a: the r is
    // shared) and Return, each once the window manager has handled what came before.
    // icewm greys Raise where nothing it counts stands above the window in its layer:
    // the menu then stays up, holding the keyboard, after Return.
    ::testing::AssertionResult raiseFromTheWindowMenu(quint32 id, const QList<QRect>& clear)
    {
        const QRect f = frame(id);
        QPoint at;
        for (int xAt = f.left() + 60; xAt < f.right() - 60 && at.isNull(); xAt += 20) {
            const QPoint p(xAt, f.top() + 10);
            bool free = true;
            for (const QRect& r : clear)
                free = free && !r.adjusted(-4, -4, 4, 4).contains(p);
            if (free)
                at = p;
        }
        if (f.isNull() || at.isNull())
            return ::testing::AssertionFailure() << "no title bar to click clear of the box";
        const std::vector<quint32> before = popups();
        run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
             QString::number(at.y())});
        run({QStringLiteral("click"), QStringLiteral("3")});
        // The menu is up, holding the keyboard, before a key is typed: a key that
        // came first would reach the box.
        quint32 menu = 0;
        if (!waitUntil(
                [&] {
                    for (quint32 p : popups())
                        if (std::find(before.begin(), before.end(), p) == before.end())
                            menu = p;
                    return menu != 0;
                },
                60000) ||
            !windowManagerCaughtUp())
            return ::testing::AssertionFailure() << "no window menu after a click at " << hk::test::where(at);
        type(QStringLiteral("a"));
        if (!windowManagerCaughtUp())
            return ::testing::AssertionFailure() << "the window manager did not answer";
        type(QStringLiteral("Return"));
        if (!waitUntil(
                [&] {
                    const std::vector<quint32> now = popups();
                    return std::find(now.begin(), now.end(), menu) == now.end();
                },
                60000) ||
            !windowManagerCaughtUp())
            return ::testing::AssertionFailure() << "the window menu is still up after its Raise was chosen";
        return ::testing::AssertionSuccess();
    }
    // The window manager's own popups on the screen (its menus): the root's children
    // shown with no frame asked for.
    std::vector<quint32> popups()
    {
        std::vector<quint32> out;
        xcb_connection_t* c = xcb_connect(display->name().toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return out;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (t) {
            const xcb_window_t* children = xcb_query_tree_children(t);
            for (int i = 0; i < xcb_query_tree_children_length(t); ++i) {
                xcb_get_window_attributes_reply_t* a =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
                if (a && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE)
                    out.push_back(children[i]);
                free(a);
            }
            free(t);
        }
        xcb_disconnect(c);
        return out;
    }
    void type(const QString& keys) { run({QStringLiteral("key"), keys}); }
    bool gone(quint32 id)
    {
        return waitUntil([&] { return stackedAt(id) < 0; }, 60000);
    }
};

// A point of `in` that lies in none of `outside`, away from the edges, in its lower
// part (the client area, under a title bar); a null point when there is none.
QPoint pointOf(const QRect& in, const QList<QRect>& outside)
{
    for (int y = in.bottom() - 12; y > in.top() + in.height() / 3; y -= 8)
        for (int x = in.left() + 12; x < in.right() - 12; x += 8) {
            const QPoint p(x, y);
            bool free = true;
            for (const QRect& r : outside)
                free = free && !r.adjusted(-4, -4, 4, 4).contains(p);
            if (free)
                return p;
        }
    return QPoint();
}

} // namespace

#endif // HK_HAVE_XCB

// Each window the box blocks, clicked where the box leaves it visible: the memo's
// client area (the toolkit never hands the press to the blocked window), the memo's
// title bar (the window manager keeps the press: only the keyboard goes), and the
// data screen the box belongs to. Each click is answered in turn; Return, typed as
// the user types on the window in front, then answers the box.
using RealProgramModalFront = hk::test::UnderEachWindowManager;

TEST_P(RealProgramModalFront, AClickOnAWindowTheBoxBlocksBringsTheBoxBackOnTopWithTheKeyboard)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    // 過去にない総数を加える(&P) ticked, as the user leaves it.
    Session run(GetParam(), [](hk::AppState& s) { s.bytNewSosu = 1; });
    HK_REAL_PROGRAM_UP(run);

    // データ数決定画面, and the memo from it, kept on top as the program ships.
    quint32 memo = 0;
    quint32 box = 0;
    {
        ASSERT_TRUE(run.next(kMain, QStringLiteral("alt+a"), kData)) << run.failure;
        ASSERT_TRUE(run.keyUntilShown(kData, QStringLiteral("alt+u"), kMemo)) << run.failure;
        memo = run.shownId(kMemo);
        ASSERT_NE(memo, 0u) << run.keyboard();
        ASSERT_TRUE(run.waitUntil([&] { return run.memoOnTop(); }, 60000)) << "the memo is not kept on top";
        // 総数に拘らない(&Q): the box.
        ASSERT_TRUE(run.keyUntil(kData, QStringLiteral("alt+q"), [&] { return (box = run.box()) != 0; }))
            << run.failure;
    }
    ASSERT_TRUE(run.settled(box));
    ASSERT_GT(run.stackedAt(box), run.stackedAt(memo)) << "the box opened under the memo: " << run.keyboard();
    ASSERT_GT(run.drawnAt(box), run.drawnAt(memo)) << "the box opened under the memo: " << run.keyboard();

    struct Target {
        const char* what;
        std::function<QPoint()> at;
    };
    const auto visibleBodyOf = [&](quint32 id) {
        return [&run, &box, id] { return pointOf(run.frame(id), {run.frame(box)}); };
    };
    const quint32 data = run.shownId(kData);
    ASSERT_NE(data, 0u) << run.keyboard();
    const Target targets[] = {
        {"the memo's client area", visibleBodyOf(memo)},
        {"the memo's title bar",
         [&] {
             const QRect f = run.frame(memo);
             const QPoint p(f.center().x(), f.top() + 6);
             return run.frame(box).adjusted(-4, -4, 4, 4).contains(p) ? QPoint() : p;
         }},
        {"the data screen", visibleBodyOf(data)},
        {"the memo's client area again", visibleBodyOf(memo)},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        const QPoint p = t.at();
        ASSERT_FALSE(p.isNull()) << "the box covers the window clicked";
        run.clickAt(p);
        ASSERT_TRUE(run.settled(box)) << "the window manager or the program did not answer";
        // The window manager may rewrite its list a moment after the frames moved:
        // what the user needs holds once both have.
        run.waitUntil([&] { return run.boxInFront(box, memo); }, 60000);
        EXPECT_GT(run.stackedAt(box), run.stackedAt(memo))
            << "the window manager stacks the box under the memo after a click at " << hk::test::where(p) << ": "
            << run.keyboard();
        EXPECT_GT(run.drawnAt(box), run.drawnAt(memo))
            << "the memo covers the box after a click at " << hk::test::where(p) << ": " << run.keyboard();
        EXPECT_EQ(run.activeWindow(), box) << run.keyboard();
        EXPECT_EQ(run.inputFocus(), box) << run.keyboard();
    }

    // The box still holds the keyboard: the first Return answers it.
    run.type(QStringLiteral("Return"));
    EXPECT_TRUE(run.gone(box)) << "Return did not answer the box: " << run.keyboard();
#endif
}

// The path a user met and its kin: the box opens over the data screen, and then the
// memo beside it (blocked by it) changes through the window manager alone, with no
// press on the program's windows. After each change the box stands above the memo
// with the keyboard, the program sends at most one request to put the memo back under
// it, and once all is answered nothing restacks any more: no rewrite of the stacking
// list and no request while the window manager and the program answer twice over.
// Last, the box is taken out of the memo's layer, where every request to put the
// memo under it is refused: the program asks no more at the rewrites that follow.
struct LayerStep {
    const char* what;
    std::function<void(Session&, quint32 memo)> act;
    // Whether the memo is kept on top once the window manager has carried the step
    // out; none where the step leaves that as it was. A request it never had would
    // leave the box in front and pass the step unseen.
    std::optional<bool> memoOnTop;
};
struct LayerRow {
    const char* what;
    bool memoOnTop;       // the memo's 常に手前に表示する(&F), as the user left it
    bool memoMinimised;   // the memo minimised before the box opens
    std::vector<LayerStep> steps;
};

class RealProgramBoxLayer : public ::testing::TestWithParam<std::tuple<hk::test::VirtualDisplay::WindowManager, int>> {
};

std::vector<LayerRow> layerRows(hk::test::VirtualDisplay::WindowManager wm)
{
    const LayerStep backFromMinimised{"the memo brought back from minimised (the window list, a taskbar)",
                                      [](Session& run, quint32 memo) { run.restore(memo); }, std::nullopt};
    const LayerStep raised{"the memo raised through the window manager (its window menu's Raise, a pager)",
                           [](Session& run, quint32 memo) { run.raise(memo); },
                           std::nullopt};
    const LayerStep putOnTop{"the memo put on top through the window manager (its window menu's layer, a pager)",
                             [](Session& run, quint32 memo) { run.keepOnTop(memo, true); }, true};
    const LayerStep offTop{"the memo no longer kept on top through the window manager",
                           [](Session& run, quint32 memo) { run.keepOnTop(memo, false); }, false};
    // Kept on top again while the box already stands in that layer: icewm puts the
    // memo over the box and leaves its stacking list saying the opposite.
    const LayerStep backOnTop{"the memo kept on top again, the box already in that layer", putOnTop.act, true};
    // icewm's own menu draws the memo over the box and leaves its stacking list as it
    // was: only the frames' order tells (openbox's menu raises as its pager does).
    const LayerStep menuRaised{"the memo raised from the window manager's own window menu",
                               [](Session& run, quint32 memo) {
                                   const quint32 box = run.box();
                                   ASSERT_TRUE(run.raiseFromTheWindowMenu(memo, {run.frame(box)}))
                                       << run.state(box, memo);
                               },
                               std::nullopt};
    std::vector<LayerRow> rows{
        {"the memo kept on top, minimised as the box opens", true, true,
         {backFromMinimised, offTop, backOnTop, raised, putOnTop}},
        {"the memo not kept on top", false, false, {putOnTop, raised}},
    };
    // Kept on top, the memo's title bar stands clear of the data screen for the
    // menu's click.
    if (wm == hk::test::VirtualDisplay::WindowManager::IceWM)
        rows.front().steps.push_back(menuRaised);
    return rows;
}

TEST_P(RealProgramBoxLayer, TheBoxStandsAboveTheWindowsItBlocksAndNothingLoops)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    const auto [wm, rowAt] = GetParam();
    const LayerRow row = layerRows(wm).at(size_t(rowAt));
    SCOPED_TRACE(row.what);
    Session run(wm, [&](hk::AppState& s) {
        s.bytNewSosu = 1; // 過去にない総数を加える(&P) ticked: 総数に拘らない(&Q) asks the box
        s.bytMemoTemae = row.memoOnTop ? 1 : 0;
    });
    HK_REAL_PROGRAM_UP(run);

    // メモ(&F) from the main window, then 条件設定(&A): the memo stands beside the
    // wizard, owned by the main window the wizard hides (minimised, it goes alone).
    ASSERT_TRUE(run.keyUntilShown(kMain, QStringLiteral("alt+f"), kMemo)) << run.failure;
    ASSERT_TRUE(run.next(kMain, QStringLiteral("alt+a"), kData)) << run.failure;
    const quint32 memo = run.shownId(kMemo);
    ASSERT_NE(memo, 0u) << run.keyboard();
    ASSERT_TRUE(run.waitUntil([&] { return run.keptOnTop(memo) == row.memoOnTop; }, 60000))
        << run.state(0, memo);
    if (row.memoMinimised) {
        ASSERT_TRUE(run.caughtUp(memo));
        run.minimise(memo);
        ASSERT_TRUE(run.waitUntil([&] { return run.iconic(memo); }, 60000)) << run.state(0, memo);
    }
    quint32 box = 0;
    ASSERT_TRUE(run.keyUntil(kData, QStringLiteral("alt+q"), [&] { return (box = run.box()) != 0; }))
        << run.failure;
    ASSERT_TRUE(run.settled(box));
    // No window kept on top on the screen as it opens: neither is the box.
    ASSERT_FALSE(run.keptOnTop(box)) << run.state(box, memo);

    const std::unique_ptr<RootWatch> watch = run.watchRoot();
    ASSERT_TRUE(watch->ok());
    for (const LayerStep& step : row.steps) {
        SCOPED_TRACE(step.what);
        watch->take();
        step.act(run, memo);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(run.settled(box)) << "the window manager or the program did not answer";
        if (step.memoOnTop) {
            ASSERT_EQ(run.keptOnTop(memo), *step.memoOnTop)
                << "the window manager did not carry the step out: " << run.state(box, memo);
        }
        EXPECT_TRUE(run.waitUntil([&] { return run.boxInFront(box, memo); }, 60000))
            << "the memo covers the box: " << run.state(box, memo);
        // The program's answer may take more than one turn of its events (the
        // toolkit reads a window's state a turn after the window maps): settled
        // until a round brings nothing at all, which a loop never does.
        RootWatch::Counts answering = watch->take();
        bool quiet = false;
        constexpr int kRounds = 4;
        for (int round = 0; round < kRounds && !quiet; ++round) {
            ASSERT_TRUE(run.settled(box)) << "the window manager or the program did not answer";
            const RootWatch::Counts more = watch->take();
            quiet = more.rewrites == 0 && more.asked == 0;
            answering += more;
        }
        EXPECT_TRUE(quiet) << "never quiet (in turn:" << answering.order << "): " << run.state(box, memo);
        EXPECT_LE(answering.putUnder, 2) << "requests to put the memo under the box, with "
                                         << answering.rewrites << " rewrites of the stacking list";
        // Nothing more happens by itself: the program asks nothing while the window
        // manager and the program answer twice over.
        ASSERT_TRUE(run.settled(box) && run.settled(box));
        const RootWatch::Counts after = watch->take();
        EXPECT_EQ(after.rewrites, 0) << "the stacking list went on changing (in turn:" << answering.order << " |"
                                     << after.order << "): " << run.state(box, memo);
        EXPECT_EQ(after.putUnder, 0) << "the program went on asking: " << run.state(box, memo);
    }

    // The box taken out of the memo's layer through the window manager (its window
    // menu's layer, a pager), the memo still kept on top: the memo stands above the
    // box whatever is asked, and a request to put it under the box is refused. The
    // program asks that once at most (for each of its readings), and nothing at any
    // rewrite of the stacking list after it: the window manager's own answer to the
    // refusal, and another program's window coming and going. A request asked again
    // at a rewrite would be refused and rewrite the list again (a loop), so the
    // requests are counted per rewrite, each in a state where one asked again is
    // certain to show.
    {
        SCOPED_TRACE("the box taken out of the memo's layer through the window manager");
        ASSERT_TRUE(run.keptOnTop(memo) && run.keptOnTop(box)) << run.state(box, memo);
        watch->take();
        run.keepOnTop(box, false);
        ASSERT_TRUE(run.settled(box)) << "the window manager or the program did not answer";
        ASSERT_TRUE(run.waitUntil([&] { return !run.keptOnTop(box) && run.stackedAt(memo) > run.stackedAt(box); },
                                  60000))
            << "the window manager did not carry the step out: " << run.state(box, memo);
        ASSERT_TRUE(run.settled(box) && run.settled(box)) << "the window manager or the program did not answer";
        const RootWatch::Counts refused = watch->take();
        // Once for each of its two readings at most: the stacking list and the frames.
        EXPECT_LE(refused.putUnder, 2) << "asked again after a refusal (in turn:" << refused.order
                                       << "): " << run.state(box, memo);
        for (int other = 1; other <= 2; ++other) {
            SCOPED_TRACE("another program's window, " + std::to_string(other));
            {
                const std::unique_ptr<OtherProgramsWindow> w = run.otherProgramsWindow();
                ASSERT_TRUE(run.waitUntil([&] { return run.frame(w->id()).isValid(); }, 60000))
                    << "the window manager did not take another program's window";
                ASSERT_TRUE(run.settled(box)) << "the window manager or the program did not answer";
            }
            ASSERT_TRUE(run.settled(box) && run.settled(box)) << "the window manager or the program did not answer";
            const RootWatch::Counts rewritten = watch->take();
            ASSERT_GE(rewritten.rewrites, 2) << "the window manager did not list the window as it came and went";
            EXPECT_EQ(rewritten.putUnder, 0)
                << "asked again at a rewrite of the stacking list, " << rewritten.putUnder << " times at "
                << rewritten.rewrites << " rewrites (in turn:" << rewritten.order << "): " << run.state(box, memo);
        }
    }

    // The box still holds the keyboard: the first Return answers it.
    run.type(QStringLiteral("Return"));
    EXPECT_TRUE(run.gone(box)) << "Return did not answer the box: " << run.keyboard();
#endif
}

INSTANTIATE_TEST_SUITE_P(, RealProgramBoxLayer,
                         ::testing::Combine(::testing::Values(hk::test::VirtualDisplay::WindowManager::Openbox,
                                                              hk::test::VirtualDisplay::WindowManager::IceWM),
                                            ::testing::Values(0, 1)),
                         [](const auto& i) {
                             return hk::test::VirtualDisplay::nameOf(std::get<0>(i.param)) +
                                    (std::get<1>(i.param) == 0 ? "_memoOnTopBackFromMinimised" : "_memoPutOnTop");
                         });

// A box over the data screen, the screen minimised by the user: a box is answered
// before anything else, so it comes back at once with its screen, and it holds the
// keyboard (icewm gave the box back no keyboard, and Return did nothing until a
// click).
TEST_P(RealProgramModalFront, ABoxWhoseScreenIsMinimisedComesBackWithTheKeyboard)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Session run(GetParam(), [](hk::AppState& s) { s.bytNewSosu = 1; });
    HK_REAL_PROGRAM_UP(run);
    ASSERT_TRUE(run.next(kMain, QStringLiteral("alt+a"), kData)) << run.failure;
    const quint32 data = run.shownId(kData);
    ASSERT_NE(data, 0u) << run.keyboard();
    quint32 box = 0;
    ASSERT_TRUE(run.keyUntil(kData, QStringLiteral("alt+q"), [&] { return (box = run.box()) != 0; }))
        << run.failure;
    ASSERT_TRUE(run.settled(box));

    run.minimise(data);
    ASSERT_TRUE(run.settled(box)) << "the window manager or the program did not answer";
    EXPECT_TRUE(run.waitUntil(
        [&] {
            return !run.iconic(box) && run.stackedAt(box) >= 0 && run.activeWindow() == box &&
                   run.inputFocus() == box;
        },
        60000))
        << "the box is not back with the keyboard: " << (run.iconic(box) ? "the box is iconic; " : "")
        << (run.iconic(data) ? "the data screen is iconic; " : "") << run.keyboard();

    run.type(QStringLiteral("Return"));
    EXPECT_TRUE(run.gone(box)) << "Return did not answer the box: " << run.keyboard();
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramModalFront);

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

#include "app/realprogram.h"
#include "support/wmcaughtup.h"

#include <gtest/gtest.h>

#if HK_HAVE_XCB

#include <QElapsedTimer>
#include <QRect>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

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

    // A left click at a point of the screen, as the user's mouse makes it.
    void clickAt(QPoint p)
    {
        run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
             QString::number(p.y())});
        run({QStringLiteral("click"), QStringLiteral("1")});
    }
    // All of the click's consequences have come about: the window manager handled the
    // press, the program what it was then sent, the window manager what the program
    // asked in turn.
    bool settled(quint32 anyWindow)
    {
        return windowManagerCaughtUp() && caughtUp(anyWindow) && windowManagerCaughtUp();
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
        ASSERT_TRUE(run.keyUntilShown(kMain, QStringLiteral("alt+a"), kData)) << run.failure;
        ASSERT_TRUE(run.keyUntilShown(kData, QStringLiteral("alt+u"), kMemo)) << run.failure;
        memo = run.shownId(kMemo);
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

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramModalFront);

// The real program under each real window manager, the memo kept on top: every tool
// window belongs to the screen whose command opened it, as the window system has it
// (WM_TRANSIENT_FOR), whatever window had the keyboard as it appeared. The memo stays
// above it, and minimising it takes along the screen it greys.

#include "app/realprogram.h"
#include "core/app.h"
#include "support/fakes.h"
#include "support/pointer.h"
#include "wizard/count/frmkosu.h"

#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#if HK_HAVE_XCB

using hk::test::hexId;
using hk::test::nameOf;
using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

// The centres of the count labels of the count screen's statistics panel (a
// number's count, while the panel shows the numbers' counts), in the screen's
// client pixels, as the screen lays itself out: where a user's pointer finds them.
QList<QPoint> countLabelCentres()
{
    struct Layout : hk::frmKosu {
        using frmKosu::designControls;
        using frmKosu::frmKosu;
    };
    hk::test::FakeServices fx;
    hk::App app;
    app.svc = fx.services();
    hk::prcAppDataDefault(app.st);
    Layout k(app);
    k.designControls();
    QList<QPoint> out;
    for (int i = 0; i < 43; ++i)
        out.append(hk::test::pointIn(k.lblB[i]));
    return out;
}

// The program driven by keys through the wizard's screens and their tool windows.
class Program : public hk::test::RealProgram {
public:
    using RealProgram::RealProgram;
    using RealProgram::pressKeys;
    using RealProgram::stepUntil;

    // The shown window titled `title` (or whose title starts with it), and its place
    // bottom to top.
    std::optional<std::pair<XWindow, int>> window(const QString& title, bool titleStart = false)
    {
        const QList<XWindow> all = windows();
        for (int i = 0; i < all.size(); ++i)
            if (titleStart ? all.at(i).title.startsWith(title) : all.at(i).title == title)
                return std::make_pair(all.at(i), i);
        return std::nullopt;
    }
    bool shown(const QString& title, bool titleStart = false) { return window(title, titleStart).has_value(); }
    // 手動更新(&V) on the data-count screen: 手動更新 up over the screen (which it greys);
    // the two windows.
    ::testing::AssertionResult updateOverTheDataScreen(quint32* update, quint32* screen)
    {
        if (!stepUntil(kData, QStringLiteral("alt+v"), [&] { return shown(kUpdate) && shown(kData); }))
            return ::testing::AssertionFailure() << failure;
        const auto updateAt = window(kUpdate);
        const auto screenAt = window(kData);
        if (!updateAt || !screenAt)
            return ::testing::AssertionFailure() << describe();
        *update = updateAt->first.id;
        *screen = screenAt->first.id;
        return ::testing::AssertionSuccess();
    }
    // Closes the window titled `tool` (as its close box does, asked again should the
    // program miss it) until it has gone and its screen `screen` is shown; false
    // when that did not come.
    bool closeBackTo(const QString& tool, const QString& screen, bool titleStart = false)
    {
        const auto closed = [&] { return !shown(tool, titleStart) && shown(screen); };
        for (int tries = 0; tries < 4 && !closed(); ++tries) {
            if (const auto t = window(tool, titleStart))
                askToClose(t->first.id);
            waitUntil(closed, 60000);
        }
        return closed();
    }
    // The window titled `title` (or whose title starts with it) among all the
    // program's top-level windows, shown or not, and whether the window manager keeps
    // it iconified; nothing when it has none.
    std::optional<bool> iconic(const QString& title, bool titleStart = false)
    {
        for (const XWindow& w : x->topLevelWindowsOf(program_.processId()))
            if ((titleStart ? w.title.startsWith(title) : w.title == title) && (w.shown || x->iconic(w.id)))
                return x->iconic(w.id);
        return std::nullopt;
    }
    // The wait dialog: a small window of the program's own name.
    bool waitDialogShown()
    {
        for (const XWindow& w : windows())
            if (w.title == kMain && x->frameOf(w.id).height() < 300)
                return true;
        return false;
    }

    // From `from`, `keys` lead on to the wizard's screen `to`, `from` gone.
    ::testing::AssertionResult next(const QString& from, const QString& keys, const QString& to)
    {
        if (stepUntil(from, keys, [&] { return shown(to) && !shown(from); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << failure << "\n" << output();
    }
    // The memo opened from the main window (メモ(&F)) and kept on top, then the
    // wizard walked by its keys to the sum screen: where both tests set out from.
    ::testing::AssertionResult memoOnTopThenTheSumScreen()
    {
        if (!stepUntil(kMain, QStringLiteral("alt+f"), [&] { return shown(kMemo); }))
            return ::testing::AssertionFailure() << failure << "\n" << output();
        if (!waitUntil([&] { return window(kMemo) && window(kMemo)->first.above; }, 60000))
            return ::testing::AssertionFailure() << "the memo is not kept on top: " << describe();
        if (auto r = next(kMain, QStringLiteral("alt+a"), kData); !r)
            return r;
        return next(kData, QStringLiteral("alt+t"), kSum);
    }

    // 詳細(&W) on the count screen opens the details; `done` holds once they stand.
    bool detailsByTheCountScreensButton(const std::function<bool()>& done)
    {
        return stepUntil(kCount, QStringLiteral("alt+w"), done);
    }
    // The right button released over a number's count in the count screen's
    // statistics panel (one no other window covers) pops up the search menu there,
    // whose 「詳細」フォーム(&Z), chosen by its access key, opens the details; `done`
    // holds once they stand. False, with a failure recorded, when the menu did not
    // come at the click, the details came before the item was chosen, or the item
    // did not bring them.
    bool detailsByTheSearchMenu(const std::function<bool()>& done)
    {
        const auto count = window(kCount);
        if (!count || !activate(count->first.id)) {
            failure = "the count screen is not shown or does not take the keyboard: " + describe();
            return false;
        }
        // The pointer on each count in turn, until one lies where no other window
        // of the program's covers it.
        QPoint at;
        for (const QPoint& centre : countLabelCentres()) {
            run({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(count->first.id),
                 QString::number(centre.x()), QString::number(centre.y())});
            const QPoint pointer = pointerAt();
            bool covered = false;
            for (const XWindow& w : windows())
                if (w.id != count->first.id && x->frameOf(w.id).contains(pointer))
                    covered = true;
            if (!covered) {
                at = pointer;
                break;
            }
        }
        if (at.isNull()) {
            failure = "every count of the statistics panel lies under another window: " + describe();
            return false;
        }
        run({QStringLiteral("click"), QStringLiteral("3")});
        // The menu: a window of the program's the window manager does not manage,
        // standing at the pointer.
        const auto menu = [&] {
            for (const XWindow& w : x->topLevelWindowsOf(program_.processId()))
                if (w.shown && !managed(w.id) && geometryOf(w.id).adjusted(-4, -4, 4, 4).contains(at))
                    return true;
            return false;
        };
        if (!waitFor(menu, 60000)) {
            failure = "no menu came at the right click at " + hk::test::where(at) + ": " + describe();
            return false;
        }
        if (shown(QStringLiteral("Hoshikazu  詳細"))) {
            failure = "the details stood before the menu's item was chosen: " + describe();
            return false;
        }
        pressKeys(QStringLiteral("z"));
        if (!waitFor([&] { return done() && !menu(); })) {
            failure = "「詳細」フォーム(&Z) did not bring the details: " + describe();
            return false;
        }
        return true;
    }
    // The window manager manages the window (it is among the stacked ones).
    bool managed(quint32 id)
    {
        for (const XWindow& w : windows())
            if (w.id == id)
                return true;
        return false;
    }
    // What xdotool tells, as NAME=value lines.
    QMap<QByteArray, int> xdotoolValues(const QStringList& args)
    {
        QMap<QByteArray, int> out;
        for (const QByteArray& line : run(args).split('\n'))
            if (const qsizetype eq = line.indexOf('='); eq > 0)
                out.insert(line.left(eq), line.mid(eq + 1).toInt());
        return out;
    }
    // Where the pointer stands, in root pixels.
    QPoint pointerAt()
    {
        const auto v = xdotoolValues({QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
        return QPoint(v.value("X"), v.value("Y"));
    }
    // A window's place and size on the screen, for a window no window manager
    // frames (a menu): its own geometry is its place on the root.
    QRect geometryOf(quint32 id)
    {
        const auto v = xdotoolValues({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(id)});
        return QRect(v.value("X"), v.value("Y"), v.value("WIDTH"), v.value("HEIGHT"));
    }

    // The window manager has `id` as its active window.
    bool activeIs(quint32 id) { return x->activeWindow() == id; }
    // The X server sends the keys to `id`.
    bool keysGoTo(quint32 id) { return x->inputFocus() == id; }
    // As a pager minimises a window rolled up (the window managers refuse the ICCCM's
    // request to iconify one).
    void minimiseByItsState(quint32 id) { x->minimiseByItsState(id); }
    // The window rolled up (`up`) or unrolled by the window manager's own way, as the
    // user takes it: icewm's button on the title bar (named Rollup, and Rolldown while
    // rolled up); openbox's mouse wheel on the title bar (up rolls up, down unrolls, as
    // it ships). False, with a failure recorded, where the button is not there.
    bool rollByTheWindowManagersOwnWay(quint32 id, bool up)
    {
        QPoint at;
        QString button = QStringLiteral("1");
        if (windowManager == hk::test::VirtualDisplay::WindowManager::IceWM) {
            const QString name = up ? QStringLiteral("Rollup") : QStringLiteral("Rolldown");
            const QRect rollup = x->frameButton(id, name);
            if (rollup.isNull()) {
                failure = "icewm's frame has no " + name.toStdString() + " button: " + describe();
                return false;
            }
            at = rollup.center();
        } else {
            const QRect frame = x->frameOf(id);
            at = QPoint(frame.center().x(), (frame.top() + x->areaOf(id).top()) / 2);
            button = up ? QStringLiteral("4") : QStringLiteral("5");
        }
        // Not waited for as it moves (--sync): the pointer may stand there already, from
        // the roll-up. The click comes after the move either way, on the same connection.
        run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             button});
        return true;
    }
    QString displayName() const { return display->name(); }
    // What the close box in the window's frame sends.
    void askToClose(quint32 id) { x->askToClose(id); }
    std::string describe() override
    {
        std::string out = "bottom to top:";
        for (const XWindow& w : windows())
            out += " [" + named(w) + (w.above ? " above" : "") + ", owner " + hexId(w.owner) + "]";
        out += "; iconified:";
        for (const XWindow& w : x->topLevelWindowsOf(program_.processId()))
            if (x->iconic(w.id))
                out += " [" + nameOf(w) + "]";
        return out;
    }
};

// A tool window and the screen that opens it.
struct Row {
    const char* what;
    QString opener; // the screen's title
    QString keys;   // its command's access key
    QString tool;   // the tool window's title (its start: the chart adds to it)
};

// Opens the row's window from its screen and checks its owner, the memo above it
// and its minimise; closes it again, the screen left shown. False when the program
// did not do what the row needs to go on (a failure is recorded).
bool checkRow(Program& p, const Row& r)
{
    SCOPED_TRACE(r.what);
    const auto opened = [&] { return p.shown(r.tool, true) && p.shown(r.opener) && !p.waitDialogShown(); };
    if (!p.stepUntil(r.opener, r.keys, opened)) {
        ADD_FAILURE() << p.failure << "\n" << p.output();
        return false;
    }
    const auto tool = p.window(r.tool, true);
    const auto opener = p.window(r.opener);
    const auto memo = p.window(kMemo);
    if (!tool || !opener || !memo) {
        ADD_FAILURE() << "a window went: " << p.describe();
        return false;
    }
    EXPECT_EQ(tool->first.owner, opener->first.id) << "its owner is not the screen that opened it: " << p.describe();
    EXPECT_NE(tool->first.owner, memo->first.id) << "it belongs to the memo: " << p.describe();
    EXPECT_FALSE(tool->first.above) << "it is kept on top with the memo: " << p.describe();
    const auto memoAbove = [&] {
        const auto m = p.window(kMemo);
        const auto t = p.window(r.tool, true);
        return m && t && m->first.above && m->second > t->second;
    };
    // The window manager restacks as it goes; the memo is above once it is done.
    EXPECT_TRUE(p.waitUntil(memoAbove, 60000)) << "it covers the memo: " << p.describe();

    // A user minimises a window he sees open, when the program has also done handing
    // it the keyboard: a hand-off the program sends after the minimise would bring
    // back what was just minimised (the window manager restores a window asked to
    // take the keyboard), a race no user's click comes soon enough to meet.
    if (!p.caughtUp(tool->first.id)) {
        ADD_FAILURE() << "the program did not answer the window manager's ping: " << p.describe();
        return false;
    }

    // Minimised, it goes, and its screen (greyed by it) with it; the memo stays, and
    // nothing comes back by itself. (A window just opened, whose frame was still
    // coming as it was minimised, was once resized to that frame while minimised: the
    // resize brought it back, and its screen with it, a few milliseconds later.)
    p.minimise(tool->first.id);
    const auto bothMinimised = [&] { return !p.shown(r.tool, true) && !p.shown(r.opener) && p.shown(kMemo); };
    EXPECT_TRUE(p.waitUntil(bothMinimised, 60000)) << "it or its screen did not go: " << p.describe();
    EXPECT_TRUE(p.staysOnceSettled(memo->first.id, bothMinimised)) << "came back by itself: " << p.describe();

    // Restored, then closed: the screen is back and shown.
    p.restore(tool->first.id);
    if (!p.waitUntil([&] { return p.shown(r.tool, true) && p.shown(r.opener); }, 60000)) {
        ADD_FAILURE() << "it did not come back from minimised with its screen: " << p.describe();
        return false;
    }
    if (!p.closeBackTo(r.tool, r.opener, true)) {
        ADD_FAILURE() << "it did not close: " << p.describe();
        return false;
    }
    return true;
}

} // namespace

#endif // HK_HAVE_XCB

// Each tool window opened from each wizard screen that opens it, the memo opened from
// the main window and kept on top: the details screen hides the count screen while
// it fills, and the window manager gives the keyboard to the memo meanwhile; the
// details screen still belongs to the count screen. Every tool window stands below
// the memo, and minimising it takes its screen along (each of them greys the screen
// that opened it while it is open), the memo left standing.
using RealProgramOwners = hk::test::UnderEachWindowManager;

TEST_P(RealProgramOwners, EachToolWindowBelongsToTheScreenThatOpenedItWithTheMemoKeptOnTop)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Program p(GetParam());
    HK_REAL_PROGRAM_UP(p);

    ASSERT_TRUE(p.memoOnTopThenTheSumScreen());

    const QString details = QStringLiteral("Hoshikazu  詳細");
    const QString stream = QStringLiteral("Hoshikazu　ストリーム");
    const QString chart = QStringLiteral("Hoshikazu　出目表");
    const QString search = QStringLiteral("Hoshikazu  検索");
    const QString chance = QStringLiteral("Hoshikazu  確率");
    const Row onSum[] = {
        {"the details from the sum screen (詳細(&V))", kSum, QStringLiteral("alt+v"), details},
        {"the stream from the sum screen (ストリーム(&W))", kSum, QStringLiteral("alt+w"), stream},
        {"the chart from the sum screen (出目表(&S))", kSum, QStringLiteral("alt+s"), chart},
        {"the search from the sum screen (検索(&Q))", kSum, QStringLiteral("alt+q"), search},
    };
    for (const Row& r : onSum)
        ASSERT_TRUE(checkRow(p, r));

    ASSERT_TRUE(p.next(kSum, QStringLiteral("alt+k"), kCount));
    const Row onCount[] = {
        {"the details from the count screen (詳細(&W))", kCount, QStringLiteral("alt+w"), details},
        {"the stream from the count screen (ストリーム(&X))", kCount, QStringLiteral("alt+x"), stream},
        {"the chart from the count screen (出目表(&S))", kCount, QStringLiteral("alt+s"), chart},
        {"the search from the count screen (検索(&V))", kCount, QStringLiteral("alt+v"), search},
        {"the chances from the count screen (確率(&R))", kCount, QStringLiteral("alt+r"), chance},
    };
    for (const Row& r : onCount)
        ASSERT_TRUE(checkRow(p, r));
#endif
}

#if HK_HAVE_XCB
namespace {

// A way the user opens the details from the count screen; `done` holds once they
// stand.
struct DetailsRoute {
    const char* what;
    bool (Program::*open)(const std::function<bool()>& done);
};

// The count screen reached with the memo kept on top; the details opened by the
// route, minimised and brought back, closed with 閉じる(&V) and opened again by the
// route.
void reopenAfterAMinimise(hk::test::VirtualDisplay::WindowManager wm, const DetailsRoute& route)
{
    SCOPED_TRACE(route.what);
    Program p(wm);
    HK_REAL_PROGRAM_UP(p);

    ASSERT_TRUE(p.memoOnTopThenTheSumScreen());
    ASSERT_TRUE(p.next(kSum, QStringLiteral("alt+k"), kCount));

    const QString details = QStringLiteral("Hoshikazu  詳細");
    const auto detailsUp = [&] { return p.shown(details) && !p.waitDialogShown(); };
    const auto bothUp = [&] { return detailsUp() && p.shown(kCount); };
    // The details, over the count screen.
    ASSERT_TRUE((p.*route.open)(bothUp)) << p.failure << "\n" << p.output();
    quint32 id = p.window(details)->first.id;
    ASSERT_TRUE(p.caughtUp(id)) << "the program did not answer the window manager's ping: " << p.describe();

    // Minimised, the count screen goes with them; brought back, it comes with them.
    p.minimise(id);
    ASSERT_TRUE(p.waitUntil([&] { return !p.shown(details) && !p.shown(kCount) && p.shown(kMemo); }, 60000))
        << "the details or the count screen did not go: " << p.describe();
    p.restore(id);
    ASSERT_TRUE(p.waitUntil(bothUp, 60000)) << "they did not come back: " << p.describe();
    ASSERT_TRUE(p.caughtUp(id)) << p.describe();

    // 閉じる(&V), then the route once more.
    ASSERT_TRUE(p.stepUntil(details, QStringLiteral("alt+v"), [&] { return !p.shown(details) && p.shown(kCount); }))
        << p.failure;
    ASSERT_TRUE((p.*route.open)(detailsUp)) << p.failure << "\n" << p.output();
    id = p.window(details)->first.id;
    // Once the program has done all it set off as the details opened, the count
    // screen stands shown beside them, and stays.
    ASSERT_TRUE(p.caughtUp(id)) << p.describe();
    EXPECT_TRUE(p.waitUntil([&] { return p.shown(kCount); }, 60000))
        << "the count screen is not on the screen beside the details: " << p.describe();
    EXPECT_EQ(p.iconic(kCount), std::optional<bool>(false)) << p.describe();
    EXPECT_TRUE(p.staysOnceSettled(id, [&] { return p.shown(kCount) && p.shown(details); }))
        << "the count screen went: " << p.describe();

    // Closed, they leave the count screen, not the memo alone.
    ASSERT_TRUE(p.stepUntil(details, QStringLiteral("alt+v"), [&] { return !p.shown(details); })) << p.failure;
    ASSERT_TRUE(p.waitUntil([&] { return p.shown(kCount); }, 60000))
        << "only the memo is left on the screen: " << p.describe();
    EXPECT_TRUE(p.staysOnceSettled(p.window(kCount)->first.id, [&] { return p.shown(kCount); }))
        << "the count screen went: " << p.describe();
}

} // namespace
#endif // HK_HAVE_XCB

// The details opened from the count screen, by 詳細(&W) and by the search menu of a
// value of its past-draw panel, minimised by the user (the count screen goes with
// them), brought back from the taskbar, closed with 閉じる(&V) and opened again the
// same way, the memo kept on top all along: the count screen is minimised only
// while the details are, so it stands on the screen while they stand open again and
// once they close. The program's own minimise of the screen once left the window
// system told to map it minimised, which a window manager that heeds that (icewm)
// did as the details hid and showed it again while they filled: the memo was then
// all the user had on the screen.
TEST_P(RealProgramOwners, TheCountScreenStandsBesideTheDetailsOpenedAgainAfterAMinimise)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    const DetailsRoute routes[] = {
        {"詳細(&W) on the count screen", &Program::detailsByTheCountScreensButton},
        {"「詳細」フォーム(&Z) of the search menu on a count of the statistics panel", &Program::detailsByTheSearchMenu},
    };
    for (const DetailsRoute& r : routes)
        reopenAfterAMinimise(GetParam(), r);
#endif
}

#if HK_HAVE_XCB
namespace {

// A window that greys the screen that opened it, and that screen.
struct Greying {
    const char* what;
    QString screen;     // the greyed screen's title
    QString keys;       // the screen's command that opens the window
    QString window;     // the window's title (its start: the chart adds to it)
    QString under = {}; // the screen that the greyed screen greys in turn, if any
};

// With the window open over its screen: minimised from its frame's button, it takes
// the greyed screen along (and the screen under that one, greyed by it); brought
// back from the taskbar (as a pager asks), the screens come with it; minimised
// again, and a greyed screen brought back from its own taskbar button, the window
// comes back above it. Each time the window holds the keyboard, and what went stays
// gone until something asks for it. Closes the window again, the screen left shown.
// False when the program did not do what the next row needs (a failure is
// recorded).
bool checkGreying(Program& p, const Greying& g)
{
    SCOPED_TRACE(g.what);
    const auto opened = [&] { return p.shown(g.window, true) && p.shown(g.screen) && !p.waitDialogShown(); };
    if (!p.stepUntil(g.screen, g.keys, opened)) {
        ADD_FAILURE() << p.failure << "\n" << p.output();
        return false;
    }
    const auto windowAt = [&] { return p.window(g.window, true); };
    const quint32 window = windowAt()->first.id;
    const quint32 screen = p.window(g.screen)->first.id;
    const bool deep = !g.under.isEmpty();
    if (deep && !p.shown(g.under)) {
        ADD_FAILURE() << "the screen under the greyed one is not shown: " << p.describe();
        return false;
    }
    const quint32 under = deep ? p.window(g.under)->first.id : 0;
    // All gone, the memo (a plain window of the program's) still there: nothing
    // brings them back by itself.
    const auto allGone = [&] {
        return !p.shown(g.window, true) && !p.shown(g.screen) && p.shown(kMemo) && p.iconic(g.window, true) == true &&
               p.iconic(g.screen) == true && (!deep || (!p.shown(g.under) && p.iconic(g.under) == true));
    };
    // All back, the window above its screen with the keyboard.
    const auto windowBackOnTop = [&] {
        const auto w = windowAt();
        const auto s = p.window(g.screen);
        return w && s && w->second > s->second && (!deep || p.shown(g.under)) && p.activeIs(window);
    };
    struct Way {
        const char* how;
        quint32 restored; // what the taskbar button brings back
    };
    QList<Way> ways = {
        {"the window brought back from the taskbar", window},
        {"the greyed screen brought back from the taskbar", screen},
    };
    if (deep)
        ways.append({"the screen under the greyed one brought back from the taskbar", under});
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        if (!p.caughtUp(window)) {
            ADD_FAILURE() << "the program did not answer the window manager's ping: " << p.describe();
            return false;
        }
        p.minimise(window);
        EXPECT_TRUE(p.waitUntil(allGone, 60000)) << "a greyed screen was left on the screen: " << p.describe();
        EXPECT_TRUE(p.staysOnceSettled(window, allGone)) << "came back by itself: " << p.describe();
        p.restore(way.restored);
        if (!p.waitUntil(windowBackOnTop, 60000)) {
            ADD_FAILURE() << "the window is not back above its screen with the keyboard: " << p.describe() << "; "
                          << p.keyboard();
            return false;
        }
        EXPECT_TRUE(p.staysOnceSettled(window, windowBackOnTop)) << "went again: " << p.describe() << "; " << p.keyboard();
    }

    if (!p.closeBackTo(g.window, g.screen, true)) {
        ADD_FAILURE() << "it did not close: " << p.describe();
        return false;
    }
    return true;
}

} // namespace
#endif // HK_HAVE_XCB

// A screen greyed by a window it opened is never on the screen without that window,
// whichever of the two the window manager minimises or brings back: 手動更新 over
// the data-count screen; 検索, 総数の分布, ストリーム and 出目表 over the sum
// screen; 確率 and 詳細 over the count screen, and 統計 over 詳細 over the count
// screen (each greying the one below); one program start for all of them. The memo stays on the screen, so
// the program's way back (nothing of it left on the screen) has nothing to do. icewm
// takes neither an owner along with the window it owns nor the other way round: the
// greyed screen stood alone, dead to clicks and keys, until the window's own
// taskbar button was found.
TEST_P(RealProgramOwners, AGreyedScreenNeverStandsWithoutTheWindowThatGreysIt)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    // The sum decided on the sum screen, not by chance: 総数の分布 opens only then;
    // no question about rare sums on the way to the count screen.
    Program p(GetParam(), [](hk::AppState& s) {
        s.bytSosuKakuritu = 0;
        s.bytMareMsg = 0;
    });
    HK_REAL_PROGRAM_UP(p);

    ASSERT_TRUE(p.stepUntil(kMain, QStringLiteral("alt+f"), [&] { return p.shown(kMemo); })) << p.failure;
    ASSERT_TRUE(p.next(kMain, QStringLiteral("alt+a"), kData));
    ASSERT_TRUE(checkGreying(p, {"手動更新(&V) over the data-count screen", kData, QStringLiteral("alt+v"),
                                 kUpdate}));
    ASSERT_TRUE(p.next(kData, QStringLiteral("alt+t"), kSum));
    const Greying onSum[] = {
        {"検索(&Q) over the sum screen", kSum, QStringLiteral("alt+q"), QStringLiteral("Hoshikazu  検索")},
        {"総数の分布(&R) over the sum screen", kSum, QStringLiteral("alt+r"), QStringLiteral("Hoshikazu  総数の分布")},
        {"ストリーム(&W) over the sum screen", kSum, QStringLiteral("alt+w"), QStringLiteral("Hoshikazu　ストリーム")},
        {"出目表(&S) over the sum screen", kSum, QStringLiteral("alt+s"), QStringLiteral("Hoshikazu　出目表")},
    };
    for (const Greying& g : onSum)
        ASSERT_TRUE(checkGreying(p, g));
    ASSERT_TRUE(p.next(kSum, QStringLiteral("alt+k"), kCount));
    const QString details = QStringLiteral("Hoshikazu  詳細");
    const Greying onCount[] = {
        {"確率(&R) over the count screen", kCount, QStringLiteral("alt+r"), QStringLiteral("Hoshikazu  確率")},
        {"詳細(&W) over the count screen", kCount, QStringLiteral("alt+w"), details},
    };
    for (const Greying& g : onCount)
        ASSERT_TRUE(checkGreying(p, g));
    // 統計 over 詳細, which greys the count screen in its turn.
    ASSERT_TRUE(p.stepUntil(kCount, QStringLiteral("alt+w"),
                           [&] { return p.shown(details) && p.shown(kCount) && !p.waitDialogShown(); }))
        << p.failure;
    ASSERT_TRUE(checkGreying(p, {"統計(&K) over 詳細 over the count screen", details, QStringLiteral("alt+k"),
                                 QStringLiteral("Hoshikazu  統計"), kCount}));
    ASSERT_TRUE(p.closeBackTo(details, kCount)) << p.describe();
#endif
}


// A window rolled up to its title bar is on the screen: 手動更新 over the data-count
// screen rolled up (openbox marks it Iconic in WM_STATE, and the program took that for
// a minimise: both windows went, and nothing of the program was left on the screen)
// leaves the screen where it is; the screen rolled up instead goes with 手動更新
// minimised from the taskbar (both window managers refuse the ICCCM's request to
// iconify a window rolled up: under icewm the screen stayed behind, greyed) and comes
// back with it, 手動更新 above it with the keyboard.
TEST_P(RealProgramOwners, ARolledUpWindowIsOnTheScreenAndGoesAndComesWithTheOther)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Program p(GetParam());
    HK_REAL_PROGRAM_UP(p);
    const QString update = kUpdate;

    ASSERT_TRUE(p.next(kMain, QStringLiteral("alt+a"), kData));
    quint32 window = 0, screen = 0;
    ASSERT_TRUE(p.updateOverTheDataScreen(&window, &screen));
    ASSERT_TRUE(p.caughtUp(window));

    p.rollUp(window, true);
    ASSERT_TRUE(p.waitUntil([&] { return p.rolledUp(window); }, 60000)) << p.describe();
    ASSERT_TRUE(p.caughtUp(screen));
    const auto screenStays = [&] {
        return p.shown(kData) && p.iconic(kData) == false && !p.hidden(screen) && !p.hidden(window);
    };
    EXPECT_TRUE(p.staysOnceSettled(screen, screenStays)) << "the roll-up was taken for a minimise: " << p.describe();
    p.rollUp(window, false);
    ASSERT_TRUE(p.waitUntil([&] { return !p.rolledUp(window) && p.shown(update); }, 60000)) << p.describe();

    p.rollUp(screen, true);
    ASSERT_TRUE(p.waitUntil([&] { return p.rolledUp(screen); }, 60000)) << p.describe();
    ASSERT_TRUE(p.caughtUp(window));
    p.minimise(window);
    const auto bothGone = [&] { return p.hidden(window) && p.hidden(screen); };
    EXPECT_TRUE(p.waitUntil(bothGone, 60000)) << "the rolled-up screen stayed behind: " << p.describe();
    EXPECT_TRUE(p.staysOnceSettled(window, bothGone)) << "came back by itself: " << p.describe();

    p.restore(window);
    const auto bothBack = [&] {
        return !p.hidden(window) && !p.hidden(screen) && p.shown(update) && p.activeIs(window);
    };
    EXPECT_TRUE(p.waitUntil(bothBack, 60000)) << "not both back, 手動更新 with the keyboard: " << p.describe();
    EXPECT_TRUE(p.staysOnceSettled(window, bothBack)) << "went again: " << p.describe();
#endif
}

// 手動更新 over the data-count screen rolled up to its title bar and unrolled again,
// by a pager's request and by the window manager's own way (icewm's Rollup button,
// openbox's mouse wheel on the title bar), or rolled up, minimised with the screen and
// brought back from the screen: the next access key, メモ(&D), reaches 手動更新 and
// opens the memo. icewm gave the greyed screen the keyboard as 手動更新 rolled up
// (openbox at its wheel), and left it there as it unrolled; openbox brought 手動更新
// back rolled up, the keyboard on the screen: the key went to the greyed screen, which
// takes none.
TEST_P(RealProgramOwners, AWindowUnrolledTakesTheKeyboardBackFromTheScreenItGreys)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Program p(GetParam());
    HK_REAL_PROGRAM_UP(p);
    const QString update = kUpdate;
    ASSERT_TRUE(p.next(kMain, QStringLiteral("alt+a"), kData));

    struct Way {
        const char* what;
        bool windowManagersOwn;    // else a pager's request
        bool minimiseWithTheScreen; // rolled up, minimised, and the screen brought back
    };
    const Way ways[] = {
        {"a pager's request", false, false},
        {"the window manager's own way", true, false},
        {"rolled up by the window manager's own way, minimised, the screen brought back", true, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        quint32 window = 0, screen = 0;
        ASSERT_TRUE(p.updateOverTheDataScreen(&window, &screen));
        ASSERT_TRUE(p.caughtUp(window));
        const auto roll = [&](bool up) {
            if (way.windowManagersOwn)
                return p.rollByTheWindowManagersOwnWay(window, up);
            p.rollUp(window, up);
            return true;
        };

        ASSERT_TRUE(roll(true)) << p.failure;
        ASSERT_TRUE(p.waitUntil([&] { return p.rolledUp(window); }, 60000)) << p.describe();
        ASSERT_TRUE(p.caughtUp(screen));
        if (way.minimiseWithTheScreen) {
            p.minimiseByItsState(window);
            ASSERT_TRUE(p.waitUntil([&] { return p.hidden(window) && p.hidden(screen); }, 60000)) << p.describe();
            ASSERT_TRUE(p.caughtUp(screen));
            p.restore(screen);
        } else {
            ASSERT_TRUE(roll(false)) << p.failure;
        }
        ASSERT_TRUE(p.waitUntil([&] { return !p.rolledUp(window) && !p.hidden(window) && p.shown(update); }, 60000))
            << p.describe();
        // The program has read the unroll and done what it does about it, and the
        // window manager has read that.
        ASSERT_TRUE(p.caughtUp(window));
        ASSERT_TRUE(p.windowManagerCaughtUp());
        EXPECT_TRUE(p.keysGoTo(window)) << "the keys do not go to 手動更新: " << p.keyboard();

        // The key as the user presses it next, on whatever window has the keyboard.
        p.pressKeys(QStringLiteral("alt+d"));
        EXPECT_TRUE(p.waitUntil([&] { return p.shown(kMemo); }, 60000))
            << "メモ(&D) did not reach 手動更新: " << p.describe() << "; " << p.keyboard();
        if (p.shown(kMemo)) {
            ASSERT_TRUE(p.closeBackTo(kMemo, update)) << p.describe();
        }
        ASSERT_TRUE(p.closeBackTo(update, kData)) << p.describe();
    }
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramOwners);

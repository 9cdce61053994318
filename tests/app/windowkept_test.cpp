// The real program under a real window manager: 常に手前に表示する ticked and unticked
// changes the window on the screen, which keeps its X window, its place and the
// windows it owns; the main window opens where it opens whether it is kept on top
// or not; a window whose owner is unloaded belongs to one still there; a screen the
// wizard brings back stands where it stood. Places and owners are read from the X
// server, as the user sees them.

#include "app/realprogram.h"
#include "core/app.h"
#include "mainwindow/frmmain.h"
#include "support/fakes.h"
#include "support/pointer.h"


#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#if HK_HAVE_XCB

using hk::test::hexId;
using hk::test::XWindow;
using hk::test::where;
using namespace hk::test::titles;

namespace {

// The centre of the main window's 常に手前に表示する(&K), in the window's client
// pixels, as the window lays itself out: where a user's pointer finds it.
QPoint mainOnTopBox()
{
    struct Layout : hk::frmMain {
        using frmMain::designControls;
        using frmMain::frmMain;
    };
    hk::test::FakeServices fx;
    hk::App app;
    app.svc = fx.services();
    hk::prcAppDataDefault(app.st);
    Layout m(app);
    m.designControls();
    return hk::test::pointIn(m.Check3);
}

// The program with the memo kept on top as it ships, and the main window kept on top
// when `mainOnTop`.
class Program : public hk::test::RealProgram {
public:
    explicit Program(hk::test::VirtualDisplay::WindowManager wm, bool mainOnTop, bool memoOnTop = true,
                     const QString& notice = QString())
        : RealProgram(
              wm,
              [mainOnTop, memoOnTop](hk::AppState& settings) {
                  settings.bytTemae = mainOnTop ? 1 : 0;
                  settings.bytMemoTemae = memoOnTop ? 1 : 0;
              },
              notice)
    {
    }

    std::optional<XWindow> window(const QString& title)
    {
        for (const XWindow& w : windows())
            if (w.title == title && (title != kMain || x->frameOf(w.id).height() > 300))
                return w;
        return std::nullopt;
    }
    // Bottom to top among the program's shown windows, -1 when not shown.
    int stackedAt(const QString& title)
    {
        const QList<XWindow> all = windows();
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).title == title)
                return int(i);
        return -1;
    }

    // On the window titled `on` (the main window, not the wait dialog of the same
    // title), presses `keys` until `done` holds, the window staying (a key that
    // reached no window is pressed again).
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done)
    {
        return pressUntil(on, keys, done, 20000, [&](const QString& title) { return windowId(title); });
    }
    // The same for a step that takes the window off the screen (stepUntil).
    bool step(const QString& on, const QString& keys, const std::function<bool()>& done)
    {
        return stepUntil(on, keys, done, [&](const QString& title) { return windowId(title); });
    }
    quint32 windowId(const QString& title)
    {
        const auto w = window(title);
        return w ? w->id : quint32(0);
    }

    // The frame of the window titled `title` once shown, framed and at rest.
    std::optional<QPoint> restingFrame(const QString& title)
    {
        if (!waitFor([&] { return window(title).has_value(); }, 60000))
            return std::nullopt;
        const QRect frame = restingFrameOf(window(title)->id);
        if (frame.isNull())
            return std::nullopt;
        return frame.topLeft();
    }

    // The program's window titled `title` that is not on the screen (a closed one).
    std::optional<XWindow> closedWindow(const QString& title)
    {
        for (const XWindow& w : x->topLevelWindowsOf(program_.processId()))
            if (w.title == title && !w.shown)
                return w;
        return std::nullopt;
    }

    // The start-up notice shown, closed with its close box, and the main window back;
    // false when no notice came (the start page, fetched under a time-out, may not
    // arrive on a loaded machine). The closed notice's window may be gone with its
    // form (closedNoticeOwnedBy).
    bool closeTheNotice()
    {
        quint32 asked = 0;
        return waitFor(
            [&] {
                if (const auto notice = window(kNotice); notice && notice->id != asked) {
                    asked = notice->id;
                    x->askToClose(asked);
                }
                return asked != 0 && !window(kNotice) && window(kMain).has_value();
            },
            60000);
    }

    // The closed notice, where its window is still there, names the main window's X
    // window as its owner, not one that is gone; a window gone names nothing.
    bool closedNoticeOwnedBy(quint32 main)
    {
        const auto closed = closedWindow(kNotice);
        return !closed || closed->owner == main;
    }

    bool isActive(quint32 id) { return x->activeWindow() == id; }

    // The start-up's notice closed as soon as it shows (it shows after the main
    // window, which stands hidden meanwhile), with 閉じる(&B) or else with its close
    // box, and the main window back; false when the start-up came without it (the
    // notice's page, fetched under a time-out before the main window shows, may not
    // arrive on a loaded machine), or, with a failure recorded, when the notice
    // would not close.
    bool closeTheNoticeAsItShows(bool byItsButton = false)
    {
        const auto noticeFetched = [&] {
            return server_.requests().contains(QStringLiteral("/Hoshikazu/start-up0002.html"));
        };
        if (!waitFor([&] { return window(kNotice) || (window(kMain) && !noticeFetched()); }, 120000) ||
            !window(kNotice))
            return false;
        const auto closed = [&] { return !window(kNotice) && window(kMain); };
        if (byItsButton) {
            if (!stepUntil(kNotice, QStringLiteral("alt+b"), closed))
                return false;
            return true;
        }
        if (!waitFor(
                [&] {
                    if (const auto notice = window(kNotice))
                        x->askToClose(notice->id);
                    return closed();
                },
                60000)) {
            failure = "the notice's close box did not close it: " + describe();
            return false;
        }
        return true;
    }

    // A click of the left button on the main window's 常に手前に表示する(&K); false,
    // with a failure recorded, when another window of the program's covers it.
    bool clickMainOnTop()
    {
        const auto main = window(kMain);
        if (!main) {
            failure = "the main window is not shown: " + describe();
            return false;
        }
        const QPoint box = mainOnTopBox();
        run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
             QString::number(main->id), QString::number(box.x()), QString::number(box.y())});
        QPoint pointer;
        for (const QByteArray& line : run({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}).split('\n')) {
            if (line.startsWith("X="))
                pointer.setX(line.mid(2).toInt());
            else if (line.startsWith("Y="))
                pointer.setY(line.mid(2).toInt());
        }
        for (const XWindow& w : windows())
            if (w.id != main->id && x->frameOf(w.id).contains(pointer)) {
                failure = "the main window's 常に手前 lies under another window at " + where(pointer) + ": " +
                          describe();
                return false;
            }
        run({QStringLiteral("click"), QStringLiteral("1")});
        return true;
    }

    // The program's shown windows whose taskbar buttons ask for attention.
    std::string askingForAttention()
    {
        std::string out;
        for (const XWindow& w : windows())
            if (w.attention)
                out += " [" + named(w) + "]";
        return out;
    }

    // A click of the left button on the title bar of the window `id`, at a point
    // where no other window of the program's lies; false when there is none. Never
    // right by the last such click: two clicks there, the window manager's and the
    // program's answers quick enough, make a double-click that maximises the window
    // (icewm).
    bool clickTitleBar(quint32 id)
    {
        const QRect frame = x->frameOf(id);
        if (frame.isNull())
            return false;
        // Inside the title bar under both window managers' frames, clear of the
        // buttons at its ends.
        const int y = frame.top() + 10;
        for (int xAt = frame.left() + frame.width() / 4; xAt < frame.right() - frame.width() / 4; xAt += 10) {
            bool covered = false;
            for (const XWindow& w : windows())
                if (w.id != id && x->frameOf(w.id).contains(xAt, y))
                    covered = true;
            if (covered || (QPoint(xAt, y) - lastTitleClick_).manhattanLength() < kApart)
                continue;
            run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(xAt), QString::number(y)});
            run({QStringLiteral("click"), QStringLiteral("1")});
            lastTitleClick_ = QPoint(xAt, y);
            return true;
        }
        return false;
    }

    static constexpr int kApart = 40;
    QPoint lastTitleClick_{-1000, -1000};

    std::string describe() override
    {
        std::string out = "bottom to top:";
        for (const XWindow& w : windows())
            out += " [" + named(w) + (w.above ? " above" : "") + (w.attention ? " asking for attention" : "") +
                   ", owner " + hexId(w.owner) + " at " +
                   where(x->frameOf(w.id).topLeft()) + "]";
        if (const auto notice = closedWindow(kNotice))
            out += "; the closed notice " + hexId(notice->id) + ", owner " + hexId(notice->owner);
        return out;
    }
};

} // namespace

#endif // HK_HAVE_XCB

using RealProgramKeptOnTop = hk::test::UnderEachWindowManager;

// 常に手前に表示する(&F) on the memo and 常に手前に表示する(&K) on the main window, each
// ticked and unticked three times while the memo the main window opened is shown
// (the main window's clicked twice, then by its access key), with both windows
// kept on top at the start and with neither: the window manager keeps the window
// above or not, on the same X window. Neither window moves by a pixel, the memo and
// the notice closed at start-up still belong to the main window's X window, the
// memo stays above the main window, and no window asks for attention, after the
// change and after a click on the main window's title bar. (Made anew, the memo
// came back a title bar lower at each untick under icewm, the closed notice named a
// window that was gone, and a click on the main window covered the memo. Put on
// top beside the memo kept on top, the main window covered the memo under openbox
// until clicked, and under icewm from the next click on; raised again over it, the
// memo asked for attention under icewm until it took the keyboard.)
TEST_P(RealProgramKeptOnTop, ChangesOnTheWindowOnTheScreen)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    for (const bool onTopAtStart : {true, false}) {
        SCOPED_TRACE(onTopAtStart ? "both kept on top at the start" : "neither kept on top at the start");
        Program program(GetParam(), onTopAtStart, onTopAtStart, QStringLiteral("window test notice"));
        HK_REAL_PROGRAM_UP(program);
        const bool notice = program.closeTheNotice();
        if (!notice)
            std::cerr << "no start-up notice came: the closed notice's owner is not looked at\n";

        // メモ(&F) on the main window.
        ASSERT_TRUE(
            program.keyUntil(kMain, QStringLiteral("alt+f"), [&] { return program.window(kMemo).has_value(); }))
            << program.failure;
        ASSERT_TRUE(program.waitUntil(
            [&] {
                const auto memo = program.window(kMemo);
                const auto main = program.window(kMain);
                return memo && main && memo->above == onTopAtStart && main->above == onTopAtStart;
            },
            60000))
            << program.describe();
        const auto mainShown = program.window(kMain);
        const auto memoShown = program.window(kMemo);
        ASSERT_TRUE(mainShown && memoShown) << program.describe();
        const quint32 mainId = mainShown->id;
        const quint32 memoId = memoShown->id;
        const auto mainAt = program.restingFrame(kMain);
        const auto memoAt = program.restingFrame(kMemo);
        ASSERT_TRUE(mainAt && memoAt) << program.describe();
        if (notice) {
            ASSERT_TRUE(program.closedNoticeOwnedBy(mainId)) << program.describe();
        }

        // Pressed on the window by its access key, or clicked where no key is named.
        struct Toggle {
            const char* what;
            const QString& on;
            const char* keys;
        };
        const Toggle toggles[] = {
            {"the memo's 常に手前, first", kMemo, "alt+f"},
            {"the memo's 常に手前, second", kMemo, "alt+f"},
            {"the main window's 常に手前, first, clicked", kMain, nullptr},
            {"the main window's 常に手前, second, clicked", kMain, nullptr},
            {"the memo's 常に手前, third", kMemo, "alt+f"},
            {"the main window's 常に手前, third, by its access key", kMain, "alt+k"},
        };
        bool memoOnTop = onTopAtStart, mainOnTop = onTopAtStart;
        for (const Toggle& t : toggles) {
            bool& onTop = t.on == kMemo ? memoOnTop : mainOnTop;
            onTop = !onTop;
            SCOPED_TRACE(std::string(t.what) + (onTop ? " ticked" : " unticked"));
            const auto changed = [&] {
                const auto w = program.window(t.on);
                return w && w->above == onTop;
            };
            if (t.keys) {
                ASSERT_TRUE(program.keyUntil(t.on, QString::fromLatin1(t.keys), changed)) << program.failure;
            } else {
                ASSERT_TRUE(program.clickMainOnTop()) << program.failure;
                ASSERT_TRUE(program.waitUntil(changed, 60000)) << "the click changed nothing: " << program.describe();
            }
            ASSERT_TRUE(program.window(kMain)) << "the main window is not shown: " << program.describe();
            ASSERT_TRUE(program.caughtUp(program.window(kMain)->id));
            EXPECT_EQ(program.askingForAttention(), "") << "asks for attention the user did not call for: "
                                                        << program.describe();
            const auto main = program.window(kMain);
            const auto memo = program.window(kMemo);
            ASSERT_TRUE(main && memo) << program.describe();
            EXPECT_EQ(main->id, mainId) << "the main window was made anew: " << program.describe();
            EXPECT_EQ(memo->id, memoId) << "the memo was made anew: " << program.describe();
            const auto mainNow = program.restingFrame(kMain);
            const auto memoNow = program.restingFrame(kMemo);
            ASSERT_TRUE(mainNow && memoNow) << program.describe();
            EXPECT_EQ(where(*mainNow), where(*mainAt)) << "the main window moved: " << program.describe();
            EXPECT_EQ(where(*memoNow), where(*memoAt)) << "the memo moved: " << program.describe();
            EXPECT_EQ(memo->owner, main->id) << "the memo names another owner: " << program.describe();
            EXPECT_GT(program.stackedAt(kMemo), program.stackedAt(kMain))
                << "right after the change, the main window covers the memo: " << program.describe();
            if (notice) {
                EXPECT_TRUE(program.closedNoticeOwnedBy(main->id))
                    << "the closed notice names another owner: " << program.describe();
            }

            // A click on the main window's title bar: the memo it owns stays above it.
            ASSERT_TRUE(program.clickTitleBar(main->id)) << "no free point on the title bar: " << program.describe();
            ASSERT_TRUE(program.waitUntil([&] { return program.isActive(main->id); }, 60000))
                << "the click did not activate the main window: " << program.keyboard();
            ASSERT_TRUE(program.caughtUp(main->id));
            EXPECT_GT(program.stackedAt(kMemo), program.stackedAt(kMain))
                << "the main window covers the memo: " << program.describe();
            EXPECT_EQ(program.askingForAttention(), "") << "asks for attention the user did not call for: "
                                                        << program.describe();
        }
    }
#endif
}

// The main window stands at one place start after start, whether the settings keep
// it on top or not, and whether the start-up showed its notice (closed with
// 閉じる(&B) or with its close box as soon as it shows) or not: where it stands
// with neither. Put on top right after its first showing, it is not mapped again
// (which once left it a title bar's height lower); hidden for the notice, at times
// before the window manager's frame reached it, it came back a title bar higher in
// some starts, on a busy machine only (the probe holds the frame back on purpose:
// WindowPlaceUnderAWindowManager.AWindowWhoseFrameIsHeldBackStandsInItsPlace).
TEST_P(RealProgramKeptOnTop, TheMainWindowStandsAtOnePlaceKeptOnTopOrNotWithOrWithoutTheNotice)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    enum class Notice { None, ClosedByItsButton, ClosedByItsCloseBox };
    struct Start {
        const char* name;
        bool onTop;
        Notice notice;
    };
    // The first start is the one every other is held to.
    const Start starts[] = {
        {"not kept on top, no notice", false, Notice::None},
        {"kept on top, no notice", true, Notice::None},
        {"not kept on top, the notice closed with 閉じる(&B)", false, Notice::ClosedByItsButton},
        {"kept on top, the notice closed with 閉じる(&B)", true, Notice::ClosedByItsButton},
        {"not kept on top, the notice closed with its close box", false, Notice::ClosedByItsCloseBox},
        {"kept on top, the notice closed with its close box", true, Notice::ClosedByItsCloseBox},
    };
    std::optional<QPoint> first;
    std::map<Notice, int> noticesShown;
    for (const Start& s : starts) {
        SCOPED_TRACE(s.name);
        Program program(GetParam(), s.onTop, false,
                        s.notice == Notice::None ? QString() : QStringLiteral("window place test notice"));
        if (!program.skip.empty())
            GTEST_SKIP() << program.skip;
        ASSERT_TRUE(program.failure.empty()) << program.failure;
        if (s.notice != Notice::None) {
            const auto shown = program.closeTheNoticeAsItShows(s.notice == Notice::ClosedByItsButton);
            ASSERT_TRUE(program.failure.empty()) << program.failure;
            if (shown)
                ++noticesShown[s.notice];
        }
        HK_REAL_PROGRAM_UP(program);
        ASSERT_TRUE(program.waitUntil(
            [&] {
                const auto main = program.window(kMain);
                return main && main->above == s.onTop;
            },
            60000))
            << program.describe();
        const auto at = program.restingFrame(kMain);
        ASSERT_TRUE(at) << program.describe();
        if (!first)
            first = at;
        EXPECT_EQ(where(*at), where(*first)) << program.describe();
    }
    // The notice's page is fetched under a time-out: on a loaded machine a start
    // may come without its notice, but each way of closing it is tried.
    EXPECT_GT(noticesShown[Notice::ClosedByItsButton], 0) << "no start showed the notice to close with 閉じる(&B)";
    EXPECT_GT(noticesShown[Notice::ClosedByItsCloseBox], 0) << "no start showed the notice to close with its close box";
#endif
}

// With the main window kept on top, the memo opened from it, 条件設定(&A), 次へ(&T) to
// the sum screen; the memo closed and opened again there with メモ(X), then 戻る(&L):
// the data-count screen comes back where its frame stood, and the sum screen after it
// too (centred on the hidden sum screen's place as the window system last told it,
// both came back higher by a title bar). The memo, whose
// owner the sum screen was unloaded, names a window still there.
TEST_P(RealProgramKeptOnTop, AScreenBroughtBackStandsWhereItStood)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Program program(GetParam(), true);
    HK_REAL_PROGRAM_UP(program);
    const auto shown = [&](const QString& title) { return [&program, title] { return program.window(title).has_value(); }; };
    const auto gone = [&](const QString& title) { return [&program, title] { return !program.window(title); }; };

    ASSERT_TRUE(program.keyUntil(kMain, QStringLiteral("alt+f"), shown(kMemo))) << program.failure;
    ASSERT_TRUE(program.step(kMain, QStringLiteral("alt+a"), shown(kData))) << program.failure;
    const auto dataAt = program.restingFrame(kData);
    ASSERT_TRUE(dataAt) << program.describe();
    ASSERT_TRUE(program.step(kData, QStringLiteral("alt+t"), shown(kSum))) << program.failure;
    const auto sumAt = program.restingFrame(kSum);
    ASSERT_TRUE(sumAt) << program.describe();
    const auto sum = program.window(kSum);
    ASSERT_TRUE(sum) << program.describe();
    const quint32 sumId = sum->id;

    // 閉じる(&A) on the memo, メモ(X) on the sum screen.
    ASSERT_TRUE(program.step(kMemo, QStringLiteral("alt+a"), gone(kMemo))) << program.failure;
    ASSERT_TRUE(program.keyUntil(kSum, QStringLiteral("alt+x"), shown(kMemo))) << program.failure;
    ASSERT_TRUE(program.waitUntil(
        [&] {
            const auto memo = program.window(kMemo);
            return memo && memo->owner == sumId;
        },
        60000))
        << program.describe();

    ASSERT_TRUE(program.step(kSum, QStringLiteral("alt+l"), [&] { return shown(kData)() && gone(kSum)(); }))
        << program.failure;
    const auto dataAgain = program.restingFrame(kData);
    ASSERT_TRUE(dataAgain) << program.describe();
    EXPECT_EQ(where(*dataAgain), where(*dataAt)) << program.describe();
    const auto memo = program.window(kMemo);
    ASSERT_TRUE(memo) << program.describe();
    EXPECT_NE(memo->owner, sumId) << "the memo still names the unloaded sum screen: " << program.describe();

    ASSERT_TRUE(program.step(kData, QStringLiteral("alt+t"), shown(kSum))) << program.failure;
    const auto sumAgain = program.restingFrame(kSum);
    ASSERT_TRUE(sumAgain) << program.describe();
    EXPECT_EQ(where(*sumAgain), where(*sumAt)) << program.describe();
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramKeptOnTop);

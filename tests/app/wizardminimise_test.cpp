// The real program minimised at each step of the wizard, under each real window
// manager, with nothing else of it on the screen (no memo): the wizard hides the
// main window, and the screen in its place (data-count, sum, count) is a plain
// window of its own, listed by the desktop as the main window is. Minimised, it
// stays so; brought back from its taskbar button, it comes back with the keyboard,
// and a window that greys it comes back above it with the keyboard. A screen owned
// in the window system by the hidden main window counted for unlisted, and the
// program gave it back within a few milliseconds under both window managers.

#include "app/realprogram.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#if HK_HAVE_XCB

using hk::test::hexId;
using hk::test::nameOf;
using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

const QString kChances = QStringLiteral("Hoshikazu  確率");

class Minimising : public hk::test::RealProgram {
public:
    using RealProgram::RealProgram;
    using RealProgram::stepUntil;

    // The shown window titled `title`.
    std::optional<XWindow> window(const QString& title)
    {
        for (const XWindow& w : windows())
            if (w.title == title)
                return w;
        return std::nullopt;
    }
    // The window titled `title`, shown or iconified, for what the window manager
    // keeps of it.
    quint32 anyWindow(const QString& title)
    {
        for (const XWindow& w : x->topLevelWindowsOf(program_.processId()))
            if (w.title == title && (w.shown || x->iconic(w.id)))
                return w.id;
        return 0;
    }
    bool iconic(const QString& title)
    {
        const quint32 id = anyWindow(title);
        return id && x->iconic(id) && !window(title);
    }
    // The wait dialog: a small window of the program's own name.
    bool waitDialogShown()
    {
        for (const XWindow& w : windows())
            if (w.title == kMain && x->frameOf(w.id).height() < 300)
                return true;
        return false;
    }
    // The window manager's active window, and the X server's keys, go to `title`.
    bool hasKeyboard(const QString& title)
    {
        const auto w = window(title);
        return w && x->activeWindow() == w->id && x->inputFocus() == w->id;
    }

    // The wizard's step from `from` to the screen `to`, once the program is done
    // with it: `from` gone, no wait dialog, the screen answering.
    ::testing::AssertionResult step(const QString& from, const QString& keys, const QString& to)
    {
        const auto landed = [&] { return window(to) && !window(from) && !waitDialogShown(); };
        if (!stepUntil(from, keys, landed) || !caughtUp(window(to)->id))
            return ::testing::AssertionFailure() << failure << "; " << describe() << "\n" << output();
        return ::testing::AssertionSuccess();
    }
    // `holds` after each of `rounds` round trips through the program (it has
    // handled all the window system told it, and what it asked for in turn, a
    // window brought back among it, has reached the window manager), looking at
    // the window `id`.
    bool holdsRoundTrips(quint32 id, const std::function<bool()>& holds, int rounds = 4)
    {
        for (int i = 0; i < rounds; ++i)
            if (!caughtUp(id) || !holds())
                return false;
        return holds();
    }

    std::string describe() override
    {
        std::string out = "bottom to top:";
        for (const XWindow& w : windows())
            out += " [" + named(w) + (w.normal ? " normal" : "") + ", owner " + hexId(w.owner) + "]";
        out += "; iconified:";
        for (const XWindow& w : x->topLevelWindowsOf(program_.processId()))
            if (x->iconic(w.id))
                out += " [" + nameOf(w) + "]";
        return out + "; " + keyboard();
    }
};

// The screen `screen`, the only window of the program on the screen, is a plain
// window owned by none; minimised as its frame's button does, it stays so, and
// brought back from the taskbar it comes back with the keyboard.
void minimiseAndBringBack(Minimising& p, const QString& screen)
{
    SCOPED_TRACE(screen.toStdString());
    const auto w = p.window(screen);
    ASSERT_TRUE(w) << p.describe();
    EXPECT_EQ(w->owner, 0u) << "it belongs to another window in the window system: " << p.describe();
    EXPECT_TRUE(w->normal && !w->dialog) << "it is not a plain window: " << p.describe();
    ASSERT_EQ(p.windows().size(), 1) << "something else of the program is on the screen: " << p.describe();

    p.minimise(w->id);
    ASSERT_TRUE(p.waitUntil([&] { return p.iconic(screen); }, 60000))
        << "it did not go, or came back at once: " << p.describe();
    EXPECT_TRUE(p.holdsRoundTrips(w->id, [&] { return p.iconic(screen) && p.windows().isEmpty(); }))
        << "it came back by itself: " << p.describe();

    p.restore(w->id);
    ASSERT_TRUE(p.waitUntil([&] { return p.hasKeyboard(screen); }, 60000))
        << "it did not come back with the keyboard: " << p.describe();
    EXPECT_FALSE(p.iconic(screen));
}

} // namespace

#endif // HK_HAVE_XCB

using RealProgramMinimisedWizard = hk::test::UnderEachWindowManager;

// 条件設定(&A), 次へ(&T), 次へ(&K): at each of the three screens the user minimises
// the program and brings it back from the taskbar.
TEST_P(RealProgramMinimisedWizard, EachWizardScreenStaysMinimisedAndComesBackFromTheTaskbar)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Minimising p(GetParam());
    HK_REAL_PROGRAM_UP(p);

    const struct {
        QString from, keys, screen;
    } steps[] = {
        {kMain, QStringLiteral("alt+a"), kData},
        {kData, QStringLiteral("alt+t"), kSum},
        {kSum, QStringLiteral("alt+k"), kCount},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(p.step(s.from, s.keys, s.screen));
        ASSERT_NO_FATAL_FAILURE(minimiseAndBringBack(p, s.screen));
    }
#endif
}

// 確率(&R) on the count screen greys the screen while it is open. Minimised, the
// screen or the window over it, the screen stays minimised (the window greying it
// takes it along); the screen brought back from the taskbar brings that window
// back above it with the keyboard.
TEST_P(RealProgramMinimisedWizard, AScreenMinimisedWithAToolOverItComesBackWithTheToolAboveIt)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Minimising p(GetParam());
    HK_REAL_PROGRAM_UP(p);

    ASSERT_TRUE(p.step(kMain, QStringLiteral("alt+a"), kData));
    ASSERT_TRUE(p.step(kData, QStringLiteral("alt+t"), kSum));
    ASSERT_TRUE(p.step(kSum, QStringLiteral("alt+k"), kCount));
    const auto opened = [&] { return p.window(kChances) && p.window(kCount) && !p.waitDialogShown(); };
    ASSERT_TRUE(p.stepUntil(kCount, QStringLiteral("alt+r"), opened)) << p.failure;
    const quint32 screen = p.window(kCount)->id;
    const quint32 tool = p.window(kChances)->id;
    {
        const XWindow t = *p.window(kChances);
        EXPECT_EQ(t.owner, screen) << "the tool does not belong to the screen: " << p.describe();
        EXPECT_TRUE(t.dialog) << p.describe();
        const XWindow s = *p.window(kCount);
        EXPECT_EQ(s.owner, 0u) << p.describe();
        EXPECT_TRUE(s.normal && !s.dialog) << p.describe();
    }
    // The tool above the screen, with the keyboard.
    const auto toolBackOnTop = [&] {
        const QList<XWindow> all = p.windows();
        qsizetype s = -1, t = -1;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i).id == screen)
                s = i;
            if (all.at(i).id == tool)
                t = i;
        }
        return s >= 0 && t > s && p.hasKeyboard(kChances);
    };
    ASSERT_TRUE(p.waitUntil(toolBackOnTop, 60000)) << p.describe();

    const struct {
        const char* what;
        quint32 minimised;
    } ways[] = {
        {"the screen minimised", screen},
        {"the tool minimised", tool},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(p.caughtUp(tool)) << p.describe();
        p.minimise(way.minimised);
        // The screen goes; a window manager may leave the tool on the screen when
        // the screen is minimised (it works on by itself), never the greyed screen
        // without it.
        const auto screenGone = [&] { return p.iconic(kCount) && !p.window(kCount); };
        const auto toolGoneToo = [&] { return way.minimised != tool || p.iconic(kChances); };
        ASSERT_TRUE(p.waitUntil([&] { return screenGone() && toolGoneToo(); }, 60000))
            << "it did not go, or came back at once: " << p.describe();
        EXPECT_TRUE(p.holdsRoundTrips(screen, [&] { return screenGone() && toolGoneToo(); }))
            << "it came back by itself: " << p.describe();

        p.restore(screen);
        ASSERT_TRUE(p.waitUntil(toolBackOnTop, 60000))
            << "the tool is not back above its screen with the keyboard: " << p.describe();
        EXPECT_TRUE(p.holdsRoundTrips(screen, toolBackOnTop)) << "went again: " << p.describe();
    }
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramMinimisedWizard);

// The real program under each real window manager, the memo kept on top: a window
// that greys the screen that opened it gives that screen the keyboard back as it
// closes, whatever window had the keyboard in between. The window manager has a
// choice of its own as the window goes (icewm gives the keyboard to the window that
// had it last before, here the memo): the program's hand-back must come after that
// choice and stand.

#include "app/realprogram.h"

#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#if HK_HAVE_XCB

using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

const QString kChance = QStringLiteral("Hoshikazu  確率");

class Session : public hk::test::RealProgram {
public:
    using RealProgram::RealProgram;
    using RealProgram::shown;

    // On the shown window titled `on`, with the keyboard given to it, presses `keys`
    // until `done` holds.
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done)
    {
        return pressUntil(on, keys, done, 60000);
    }
    // From `from`, `keys` lead on to the wizard's screen `to`, `from` gone.
    bool next(const QString& from, const QString& keys, const QString& to)
    {
        return keyUntil(from, keys, [&] { return shown(to) && !shown(from); });
    }
    bool memoOnTop()
    {
        return waitFor(
            [&] {
                for (const XWindow& w : windows())
                    if (w.title == kMemo)
                        return w.above;
                return false;
            },
            60000);
    }
    // The window has the keyboard, as the window manager names it and as the X
    // server sends keys.
    bool keyboardIsOn(quint32 id) { return x->activeWindow() == id && x->inputFocus() == id; }
    // Holds for `looks` looks in a row, a while apart.
    bool stays(const std::function<bool()>& holds, int looks = 40)
    {
        for (int i = 0; i < looks; ++i) {
            if (!holds())
                return false;
            QThread::msleep(50);
        }
        return true;
    }
    // The user gives the keyboard to `id` (a click on it, as a pager asks) and the
    // window manager did.
    bool clickOn(quint32 id) { return activate(id); }
    // Keys typed on the window in front, no window named.
    void type(const QString& keys) { pressKeys(keys); }
    std::string describe() override { return RealProgram::describe() + "; " + keyboard(); }
};

// How the memo came to have the keyboard last before the window greying the count
// screen took it back.
struct Between {
    const char* what;
    bool minimise; // the window minimised and brought back from its taskbar button
};

} // namespace

#endif // HK_HAVE_XCB

// The memo opened from the main window (kept on top), the wizard walked to the count
// screen, 確率(&R) opened over it (the count screen greyed). 確率 minimised from its
// frame's button (the count screen goes with it, the memo gets the keyboard) and
// brought back from its taskbar button; or the memo clicked and 確率 clicked again.
// 閉じる(&P) typed on 確率: the count screen has the keyboard, and keeps it.
using RealProgramKeyboardBack = hk::test::UnderEachWindowManager;

TEST_P(RealProgramKeyboardBack, AWindowThatGreysItsScreenGivesItTheKeyboardBackAsItCloses)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Session p(GetParam());
    HK_REAL_PROGRAM_UP(p);

    ASSERT_TRUE(p.keyUntil(kMain, QStringLiteral("alt+f"), [&] { return p.shown(kMemo) != 0; })) << p.failure;
    ASSERT_TRUE(p.memoOnTop()) << "the memo is not kept on top: " << p.describe();
    ASSERT_TRUE(p.next(kMain, QStringLiteral("alt+a"), kData)) << p.failure;
    ASSERT_TRUE(p.next(kData, QStringLiteral("alt+t"), kSum)) << p.failure;
    ASSERT_TRUE(p.next(kSum, QStringLiteral("alt+k"), kCount)) << p.failure;
    const quint32 count = p.shown(kCount);
    const quint32 memo = p.shown(kMemo);
    ASSERT_NE(count, 0u);
    ASSERT_NE(memo, 0u);

    const Between ways[] = {
        {"確率 minimised and brought back from its taskbar button", true},
        {"the memo clicked, then 確率 clicked again", false},
    };
    for (const Between& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(p.keyUntil(kCount, QStringLiteral("alt+r"), [&] { return p.shown(kChance) != 0; }))
            << p.failure;
        const quint32 chance = p.shown(kChance);
        ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(chance); }, 60000)) << p.describe();
        ASSERT_TRUE(p.caughtUp(chance)) << "the program did not answer the window manager's ping: " << p.describe();
        if (way.minimise) {
            p.minimise(chance);
            ASSERT_TRUE(p.waitUntil([&] { return !p.shown(kChance) && !p.shown(kCount) && p.keyboardIsOn(memo); },
                                    60000))
                << "確率 and the count screen did not go, the keyboard to the memo: " << p.describe();
            p.restore(chance);
        } else {
            ASSERT_TRUE(p.clickOn(memo)) << p.describe();
            ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(memo); }, 60000)) << p.describe();
            ASSERT_TRUE(p.clickOn(chance)) << p.describe();
        }
        ASSERT_TRUE(p.waitUntil([&] { return p.shown(kCount) && p.keyboardIsOn(chance); }, 60000))
            << "確率 is not back with the keyboard: " << p.describe();
        ASSERT_TRUE(p.caughtUp(chance)) << p.describe();

        // Typed blind, as the user types on the window in front.
        p.type(QStringLiteral("alt+p"));
        ASSERT_TRUE(p.waitUntil([&] { return !p.shown(kChance); }, 60000)) << "確率 did not close: " << p.describe();
        EXPECT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(count); }, 60000))
            << "the count screen did not get the keyboard back: " << p.describe();
        // Once the program and the window manager are done with the closing, it
        // still has it.
        ASSERT_TRUE(p.caughtUp(count)) << p.describe();
        EXPECT_TRUE(p.stays([&] { return p.keyboardIsOn(count); }))
            << "the keyboard went elsewhere: " << p.describe();
    }
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramKeyboardBack);

// The real program under each real window manager, replaced by another of its kind
// as a user replaces it (`openbox --replace`, `icewm --replace`) while he works in
// 手動更新 over the data-count screen with the memo kept on top: once the new one has
// taken the display, the keyboard is back on the window he had, with no click, and
// every window stands where it stood, the memo still kept on top (a box above it).
// The old window manager gives every window back to the root as it ends, which takes
// the keyboard off it; openbox replaced then focuses with a time from before its
// forerunner's last focus change, which the X server refuses, and left the keyboard
// on no window until the user's first click. openbox also reads what reaches it as
// it starts up into a queue of its own and looks at that only as another event comes:
// the keyboard's return could wait there, the window drawn without it and the root
// naming it only in the old one's word, until something else reached it. So the test
// asks the new one nothing until it has named the window with the keyboard itself.

#include "app/realprogram.h"

#include <gtest/gtest.h>

#if HK_HAVE_XCB

#include "support/rootwrites.h"

#include <QMap>
#include <QRect>

#include <functional>
#include <string>

using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

class Session : public hk::test::RealProgram {
public:
    using RealProgram::RealProgram;
    using RealProgram::shown;

    // On the shown window titled `on`, presses `keys` until `done` holds, the window
    // staying; stepUntil where it goes.
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done)
    {
        return pressUntil(on, keys, done, 60000);
    }
    using RealProgram::stepUntil;
    bool memoOnTop()
    {
        for (const XWindow& w : windows())
            if (w.title == kMemo)
                return w.above;
        return false;
    }
    // The box: a window of the program's name that belongs to another.
    quint32 box()
    {
        for (const XWindow& w : windows())
            if (w.title == kMain && w.dialog)
                return w.id;
        return 0;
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
    // The window has the keyboard, as the window manager names it and as the X
    // server sends keys.
    bool keyboardIsOn(quint32 id) { return x->activeWindow() == id && x->inputFocus() == id; }
    // Each shown window's client area on the screen, by its id.
    QMap<quint32, QRect> places()
    {
        QMap<quint32, QRect> out;
        for (const XWindow& w : windows())
            out.insert(w.id, x->areaOf(w.id));
        return out;
    }
    // Asked nothing: up once its check window is live.
    bool replaceTheWindowManager() { return display->replaceWindowManager(hk::test::VirtualDisplay::UpWhen::Named); }
    QString displayName() const { return display->name(); }
    std::string describe() override
    {
        std::string out = "bottom to top:";
        for (const XWindow& w : windows()) {
            const QRect a = x->areaOf(w.id);
            out += " [" + named(w) + (w.above ? " above" : "") + " at " +
                   hk::test::where(a.topLeft()) + "]";
        }
        return out + "; " + keyboard();
    }
};

} // namespace

#endif // HK_HAVE_XCB

// Two replacements in a row each way the user may have left the keyboard: on
// 手動更新 itself, and on the box its 書き変え(&B) asks (01..06 as it opens: "is that
// right?"), which openbox keeps above the memo.
class RealProgramWindowManagerReplaced
    : public ::testing::TestWithParam<std::tuple<hk::test::VirtualDisplay::WindowManager, bool>> {};

TEST_P(RealProgramWindowManagerReplaced, TheKeyboardStaysOnTheWindowTheUserHadAndEveryWindowWhereItStood)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    const auto [wm, withBox] = GetParam();
    Session p(wm);
    HK_REAL_PROGRAM_UP(p);

    ASSERT_TRUE(p.keyUntil(kMain, QStringLiteral("alt+f"), [&] { return p.shown(kMemo) != 0; })) << p.failure;
    ASSERT_TRUE(p.waitUntil([&] { return p.memoOnTop(); }, 60000)) << "the memo is not kept on top: " << p.describe();
    ASSERT_TRUE(p.stepUntil(kMain, QStringLiteral("alt+a"), [&] { return p.shown(kData) && !p.shown(kMain); }))
        << p.failure;
    ASSERT_TRUE(p.keyUntil(kData, QStringLiteral("alt+v"), [&] { return p.shown(kUpdate) != 0; })) << p.failure;
    const quint32 memo = p.shown(kMemo);
    quint32 had = p.shown(kUpdate);
    if (withBox) {
        ASSERT_TRUE(p.keyUntil(kUpdate, QStringLiteral("alt+b"), [&] { return (had = p.box()) != 0; })) << p.failure;
    }
    ASSERT_TRUE(p.waitUntil([&] { return p.keyboardIsOn(had); }, 60000)) << p.describe();
    ASSERT_TRUE(p.staysOnceSettled(had, [&] { return p.keyboardIsOn(had); })) << p.describe();
    const QMap<quint32, QRect> before = p.places();

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("replacement " + std::to_string(round));
        hk::test::RootWrites root(p.displayName());
        ASSERT_TRUE(p.replaceTheWindowManager()) << "the window manager was not replaced: " << p.describe();
        // No click, no key, no question: the keyboard comes back by itself once the
        // new one has the windows, and the new one names the window that has it (the
        // limit only against a hang).
        EXPECT_TRUE(p.waitUntil([&] { return root.activeWrittenByANewWindowManager() && p.keyboardIsOn(had); }, 60000))
            << "the keyboard did not come back"
            << (root.activeWrittenByANewWindowManager() ? "" : ", and the new window manager never named a window with it")
            << ": " << p.describe();
        EXPECT_TRUE(p.staysOnceSettled(had, [&] { return p.keyboardIsOn(had); })) << p.describe();
        EXPECT_TRUE(p.places() == before) << "a window moved, came or went: " << p.describe();
        EXPECT_TRUE(p.memoOnTop()) << "the memo is no longer kept on top: " << p.describe();
        if (withBox) {
            EXPECT_GT(p.stackedAt(had), p.stackedAt(memo)) << "the box is under the memo: " << p.describe();
        }
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(, RealProgramWindowManagerReplaced,
                         ::testing::Combine(::testing::Values(hk::test::VirtualDisplay::WindowManager::Openbox,
                                                              hk::test::VirtualDisplay::WindowManager::IceWM),
                                            ::testing::Bool()),
                         [](const auto& i) {
                             return hk::test::VirtualDisplay::nameOf(std::get<0>(i.param)) +
                                    (std::get<1>(i.param) ? "_box" : "_window");
                         });

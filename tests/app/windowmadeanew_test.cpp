// The real program under a real window manager: a window whose native window is
// made anew (常に手前に表示する ticked or unticked) stays where its frame stood and
// keeps the windows it owns; a window whose owner is unloaded belongs to one still
// there; a screen the wizard brings back stands where it stood. Places and owners
// are read from the X server, as the user sees them.

#include "app/realprogram.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#if HK_HAVE_XCB

using hk::test::XWindow;
using hk::test::where;
using namespace hk::test::titles;

namespace {

// The program with the memo kept on top as it ships, and the main window kept on top
// when `mainOnTop`.
class Program : public hk::test::RealProgram {
public:
    explicit Program(bool mainOnTop)
        : RealProgram([mainOnTop](hk::AppState& settings) {
              settings.bytTemae = mainOnTop ? 1 : 0;
              settings.bytMemoTemae = 1;
          })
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

    // On the window titled `on`, presses `keys` until `done` holds (a key that reached
    // no window is pressed again).
    // (The main window, not the wait dialog of the same title.)
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done, int ms = 20000)
    {
        return pressUntil(on, keys, done, ms, [&](const QString& title) {
            const auto w = window(title);
            return w ? w->id : quint32(0);
        });
    }

    // The frame of the window titled `title` once shown, framed and still.
    std::optional<QPoint> restingFrame(const QString& title)
    {
        QRect frame;
        int same = 0;
        QElapsedTimer t;
        t.start();
        while (same < 8 && t.elapsed() < 60000) {
            const auto w = window(title);
            const QRect now = w ? x->frameOf(w->id) : QRect();
            same = (!now.isNull() && now == frame) ? same + 1 : 0;
            frame = now;
            QThread::msleep(50);
        }
        if (same < 8)
            return std::nullopt;
        return frame.topLeft();
    }

    std::string describe() override
    {
        std::string out = "bottom to top:";
        for (const XWindow& w : windows())
            out += " [" + w.title.toStdString() + " " + std::to_string(w.id) + (w.above ? " above" : "") +
                   ", owner " + std::to_string(w.owner) + " at " + where(x->frameOf(w.id).topLeft()) + "]";
        return out;
    }
};

} // namespace

#endif // HK_HAVE_XCB

// 常に手前に表示する(&F) on the memo and 常に手前に表示する(&K) on the main window, each
// ticked and unticked while the memo the main window opened is shown: Qt makes the
// window's X window anew. It stays where its frame stood, and the memo names the
// main window's new X window as its owner at once, so a click on the main window
// leaves the memo above it.
TEST(RealProgram, AWindowMadeAnewStaysInPlaceAndKeepsTheWindowsItOwns)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Program program(true);
    HK_REAL_PROGRAM_UP(program);

    // メモ(&F) on the main window.
    ASSERT_TRUE(program.keyUntil(kMain, QStringLiteral("alt+f"), [&] { return program.window(kMemo).has_value(); }))
        << program.failure;
    ASSERT_TRUE(program.waitUntil([&] { return program.window(kMemo)->above && program.window(kMain)->above; }, 60000))
        << program.describe();

    struct Toggle {
        const char* what;
        QString on, keys;
        bool aboveAfter;
    };
    const Toggle toggles[] = {
        {"the memo's 常に手前 unticked", kMemo, QStringLiteral("alt+f"), false},
        {"the main window's 常に手前 unticked", kMain, QStringLiteral("alt+k"), false},
        {"the main window's 常に手前 ticked", kMain, QStringLiteral("alt+k"), true},
        {"the main window's 常に手前 unticked again", kMain, QStringLiteral("alt+k"), false},
        {"the memo's 常に手前 ticked", kMemo, QStringLiteral("alt+f"), true},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.what);
        const auto stood = program.restingFrame(t.on);
        ASSERT_TRUE(stood) << program.describe();
        const quint32 before = program.window(t.on)->id;
        ASSERT_TRUE(program.keyUntil(t.on, t.keys, [&] {
            const auto w = program.window(t.on);
            return w && w->id != before && w->above == t.aboveAfter;
        })) << program.failure;
        const auto after = program.restingFrame(t.on);
        ASSERT_TRUE(after) << program.describe();
        EXPECT_EQ(where(*after), where(*stood)) << program.describe();
        const auto main = program.window(kMain);
        const auto memo = program.window(kMemo);
        ASSERT_TRUE(main && memo) << program.describe();
        EXPECT_EQ(memo->owner, main->id) << "the memo names another owner: " << program.describe();
        // A click on the main window: the memo it owns stays above it.
        ASSERT_TRUE(program.keyUntil(kMain, QStringLiteral("shift"), [] { return true; }));
        EXPECT_TRUE(program.waitUntil([&] { return program.stackedAt(kMemo) > program.stackedAt(kMain); }, 5000))
            << "the main window covers the memo: " << program.describe();
    }
#endif
}

// With the main window kept on top, the memo opened from it, 条件設定(&A), 次へ(&T) to
// the sum screen; the memo closed and opened again there with メモ(X), then 戻る(&L):
// the data-count screen comes back where its frame stood, and the sum screen after it
// too (centred on the hidden sum screen's place as the window system last told it,
// both came back higher by a title bar). The memo, whose
// owner the sum screen was unloaded, names a window still there.
TEST(RealProgram, AScreenBroughtBackStandsWhereItStood)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Program program(true);
    HK_REAL_PROGRAM_UP(program);
    const auto shown = [&](const QString& title) { return [&program, title] { return program.window(title).has_value(); }; };
    const auto gone = [&](const QString& title) { return [&program, title] { return !program.window(title); }; };

    ASSERT_TRUE(program.keyUntil(kMain, QStringLiteral("alt+f"), shown(kMemo))) << program.failure;
    ASSERT_TRUE(program.keyUntil(kMain, QStringLiteral("alt+a"), shown(kData), 180000)) << program.failure;
    const auto dataAt = program.restingFrame(kData);
    ASSERT_TRUE(dataAt) << program.describe();
    ASSERT_TRUE(program.keyUntil(kData, QStringLiteral("alt+t"), shown(kSum), 180000)) << program.failure;
    const auto sumAt = program.restingFrame(kSum);
    ASSERT_TRUE(sumAt) << program.describe();
    const quint32 sumId = program.window(kSum)->id;

    // 閉じる(&A) on the memo, メモ(X) on the sum screen.
    ASSERT_TRUE(program.keyUntil(kMemo, QStringLiteral("alt+a"), gone(kMemo))) << program.failure;
    ASSERT_TRUE(program.keyUntil(kSum, QStringLiteral("alt+x"), shown(kMemo))) << program.failure;
    ASSERT_TRUE(program.waitUntil([&] { return program.window(kMemo)->owner == sumId; }, 20000))
        << program.describe();

    ASSERT_TRUE(program.keyUntil(kSum, QStringLiteral("alt+l"), [&] { return shown(kData)() && gone(kSum)(); },
                                 180000))
        << program.failure;
    const auto dataAgain = program.restingFrame(kData);
    ASSERT_TRUE(dataAgain) << program.describe();
    EXPECT_EQ(where(*dataAgain), where(*dataAt)) << program.describe();
    const auto memo = program.window(kMemo);
    ASSERT_TRUE(memo) << program.describe();
    EXPECT_NE(memo->owner, sumId) << "the memo still names the unloaded sum screen: " << program.describe();

    ASSERT_TRUE(program.keyUntil(kData, QStringLiteral("alt+t"), shown(kSum), 180000)) << program.failure;
    const auto sumAgain = program.restingFrame(kSum);
    ASSERT_TRUE(sumAgain) << program.describe();
    EXPECT_EQ(where(*sumAgain), where(*sumAt)) << program.describe();
#endif
}

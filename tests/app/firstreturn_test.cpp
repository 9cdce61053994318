// The real program under each real window manager: the end question asked from a
// wizard screen after a tool window it opened was closed takes the very first
// Return. The memo is kept on top meanwhile, so the window manager has a second
// window to give the keyboard to as the tool window goes; the question must still
// have the keyboard as the X server has it, and the Return typed then must answer
// its default button (はい), which ends the program.

#include "app/realprogram.h"

#include <gtest/gtest.h>

#include <functional>

#if HK_HAVE_XCB

using hk::test::XWindow;
using namespace hk::test::titles;

namespace {

// The program driven by real X keys through the wizard to its end question.
class Session : public hk::test::RealProgram {
public:
    using RealProgram::RealProgram;

    // On the shown window titled `on`, presses `keys` until `done` holds, the window
    // staying (a key that reached no window, or a window that took the keyboard back,
    // gets it again).
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done)
    {
        return pressUntil(on, keys, done, 60000);
    }
    // The screen titled `to` in place of `from`, and nothing else of the program's
    // but the memo (no wait dialog, no box).
    bool step(const QString& from, const QString& keys, const QString& to)
    {
        return stepUntil(from, keys, [&] { return shown(to) && !shown(from) && onlyWithMemo(to); });
    }
    // The window titled `tool` closed by `keys`, its screen `screen` and the memo left.
    bool closeBackTo(const QString& tool, const QString& keys, const QString& screen)
    {
        return stepUntil(tool, keys, [&] { return onlyWithMemo(screen); });
    }
    bool onlyWithMemo(const QString& title)
    {
        for (const XWindow& w : windows())
            if (w.title != title && w.title != kMemo)
                return false;
        return shown(title) != 0;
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

    // The end question (or a wait dialog): a window of the program's own name that
    // belongs to another.
    quint32 question()
    {
        for (const XWindow& w : windows())
            if (w.title == kMain && w.dialog)
                return w.id;
        return 0;
    }
    // A window shown besides `screen` and the memo (the tool window opened from it).
    quint32 other(const QString& screen)
    {
        for (const XWindow& w : windows())
            if (w.title != screen && w.title != kMemo && w.title != kMain)
                return w.id;
        return 0;
    }
    QString titleOf(quint32 id)
    {
        for (const XWindow& w : windows())
            if (w.id == id)
                return w.title;
        return QString();
    }

    // The window that has the keyboard, as the window manager names it and as the X
    // server sends keys, is `id`.
    bool keyboardOn(quint32 id)
    {
        return waitFor([&] { return x->activeWindow() == id && x->inputFocus() == id; }, 60000);
    }
    // One key typed, as a user types on the window in front: no window named.
    void type(const QString& keys) { run({QStringLiteral("key"), keys}); }
    bool gone(quint32 id)
    {
        return waitFor([&] { return titleOf(id).isEmpty(); }, 60000);
    }
    bool ends()
    {
        return program_.state() == QProcess::NotRunning || program_.waitForFinished(60000);
    }
};

} // namespace

#endif // HK_HAVE_XCB

// Each screen and the tool window the runs opened from it: the stream from
// the sum screen (ストリーム(&W), closed with 閉じる(&K)), the details and the stream
// from the count screen (詳細(&W) closed with 閉じる(&V), ストリーム(&X)). Then 終了(&Z)
// on the screen, and one Return once the question has the keyboard.
using RealProgramFirstReturn = hk::test::UnderEachWindowManager;

TEST_P(RealProgramFirstReturn, TheFirstReturnOnTheEndQuestionAnswersItAfterAToolWindowClosed)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    struct Route {
        const char* what;
        bool onCount;
        QString open, close;
    };
    const Route routes[] = {
        {"the stream from the sum screen", false, QStringLiteral("alt+w"), QStringLiteral("alt+k")},
        {"the details from the count screen", true, QStringLiteral("alt+w"), QStringLiteral("alt+v")},
        {"the stream from the count screen", true, QStringLiteral("alt+x"), QStringLiteral("alt+k")},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        Session run(GetParam());
        HK_REAL_PROGRAM_UP(run);

        // メモ(&F): the memo opens kept on top, as the program ships.
        ASSERT_TRUE(run.keyUntil(kMain, QStringLiteral("alt+f"), [&] { return run.onlyWithMemo(kMain); }))
            << run.failure;
        ASSERT_TRUE(run.memoOnTop()) << "the memo is not kept on top: " << run.keyboard();
        ASSERT_TRUE(run.step(kMain, QStringLiteral("alt+a"), kData)) << run.failure << "\n" << run.output();
        ASSERT_TRUE(run.step(kData, QStringLiteral("alt+t"), kSum)) << run.failure << "\n" << run.output();
        const QString screen = r.onCount ? kCount : kSum;
        if (r.onCount) {
            ASSERT_TRUE(run.step(kSum, QStringLiteral("alt+k"), kCount)) << run.failure << "\n" << run.output();
        }

        // Rounds on the same run: the question is put aside with Escape (キャンセル,
        // its escape button) and asked again after the tool window opened and closed
        // once more, which gives the race more chances than one program run; the
        // last round answers it with Return. Either key is the first one typed on it.
        const int kRounds = 3;
        for (int round = 1; round <= kRounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // The tool window, once it stands over its screen with no wait dialog.
            quint32 tool = 0;
            ASSERT_TRUE(
                run.keyUntil(screen, r.open, [&] { return (tool = run.other(screen)) != 0 && !run.question(); }))
                << run.failure;
            const QString toolTitle = run.titleOf(tool);
            ASSERT_FALSE(toolTitle.isEmpty()) << run.keyboard();
            ASSERT_TRUE(run.closeBackTo(toolTitle, r.close, screen)) << run.failure;

            // 終了(&Z), and the question with the keyboard.
            quint32 box = 0;
            ASSERT_TRUE(
                run.keyUntil(screen, QStringLiteral("alt+z"), [&] { return (box = run.question()) != 0; }))
                << run.failure;
            ASSERT_TRUE(run.keyboardOn(box)) << "the end question has not the keyboard: " << run.keyboard();
            if (round < kRounds) {
                run.type(QStringLiteral("Escape"));
                ASSERT_TRUE(run.gone(box)) << "the first Escape did not answer the end question: " << run.keyboard();
                ASSERT_TRUE(run.onlyWithMemo(screen)) << run.keyboard();
            } else {
                run.type(QStringLiteral("Return"));
                EXPECT_TRUE(run.ends()) << "the first Return did not answer the end question: " << run.keyboard();
            }
        }
    }
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramFirstReturn);

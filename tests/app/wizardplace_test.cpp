// The real program's wizard under each real window manager: a screen unloaded and
// loaded again (戻る, then 次へ) comes back where it stood the first time, however
// often the user goes back and forth. The place is the window manager's frame as
// the X server has it, so whatever the program believes of its frame, the test
// sees what the user sees.

#include "app/realprogram.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#if HK_HAVE_XCB

using hk::test::hexId;
using hk::test::XWindow;
using hk::test::where;
using namespace hk::test::titles;

namespace {

// The program driven through the wizard's screens.
class Wizard : public hk::test::RealProgram {
public:
    using RealProgram::RealProgram;

    // On the screen titled `from`, presses `keys` (an access key) and waits until the
    // screen titled `to` shows in place of it, framed by the window manager and
    // still; returns its frame's place on the screen, or nothing when it did not come.
    std::optional<QPoint> press(const QString& from, const QString& keys, const QString& to)
    {
        const auto arrived = [&] { return shown(to) != 0 && (from == to || shown(from) == 0); };
        if (!stepUntil(from, keys, arrived)) {
            failure += " (bringing " + to.toStdString() + ")";
            return std::nullopt;
        }
        // At rest in its frame.
        const QRect frame = restingFrameOf(shown(to));
        if (frame.isNull()) {
            failure = to.toStdString() + " got no frame, or it never came to rest";
            return std::nullopt;
        }
        return frame.topLeft();
    }

    // The program's shown window titled `title`, bottom to top its place among the
    // program's shown windows; nothing when it is not shown.
    std::optional<std::pair<XWindow, int>> window(const QString& title)
    {
        const QList<XWindow> all = windows();
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).title == title)
                return std::make_pair(all.at(i), i);
        return std::nullopt;
    }

    // On the shown window titled `on`, presses `keys` until `done` holds (a key that
    // reached no window is pressed again); false when it never did. keyUntil where
    // the window stays, stepUntil where it may go.
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done)
    {
        return pressUntil(on, keys, done, 20000);
    }
    using RealProgram::stepUntil;

    // ---- a step stopped from its wait dialog, and the keyboard after it ----

    // On the screen titled `from`, presses `keys`, and as soon as the step's wait
    // dialog shows, its キャンセル(&A); each box that follows is answered with Return.
    // Done once `to` is the program's only shown window; TooLate when the step had
    // already reached `past`.
    enum class Stopped { Done, TooLate, Failed };
    Stopped pressAndCancel(const QString& from, const QString& keys, const QString& to, const QString& past)
    {
        const quint32 fromId = shown(from);
        if (!fromId) {
            failure = from.toStdString() + " is not shown: " + describe();
            return Stopped::Failed;
        }
        run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(fromId)});
        pressKeys(keys);
        quint32 waitId = 0;
        if (!waitFor([&] { return (waitId = waitDialog()) != 0 || shown(past) != 0; }) || !waitId) {
            failure = keys.toStdString() + " on " + from.toStdString() + " showed no wait dialog: " + describe();
            return shown(past) ? Stopped::TooLate : Stopped::Failed;
        }
        run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(waitId)});
        if (waitDialog() != waitId)
            return shown(past) ? Stopped::TooLate : Stopped::Failed;
        pressKeys(QStringLiteral("alt+a"));
        const bool landed = waitFor([&] {
            const QList<XWindow> now = windows();
            for (const XWindow& w : now)
                if (w.title == kMain && w.id != waitId && w.dialog) {
                    run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(w.id)});
                    run({QStringLiteral("key"), QStringLiteral("Return")});
                    return false;
                }
            return now.size() == 1 && now.front().title == to;
        });
        if (!landed) {
            failure = "the cancel did not land on " + to.toStdString() + " alone: " + describe();
            return shown(past) ? Stopped::TooLate : Stopped::Failed;
        }
        return Stopped::Done;
    }

    // The screen titled `title` has the keyboard, as the window manager and the X
    // server have it, within a while (the window manager acts when it gets to it).
    bool hasKeyboard(const QString& title)
    {
        return waitFor(
            [&] {
                const quint32 id = shown(title);
                return id && x->activeWindow() == id && x->inputFocus() == id;
            },
            60000);
    }

    // Types `keys` with nothing activated first, as a user types on the screen in
    // front: true when the screen titled `to` comes of it.
    bool typeOn(const QString& keys, const QString& to)
    {
        pressKeys(keys);
        return waitFor([&] { return shown(to) != 0; });
    }

private:
    // The wait dialog: a small window of the program's own name.
    quint32 waitDialog()
    {
        for (const XWindow& w : windows())
            if (w.title == kMain && x->frameOf(w.id).height() < 300)
                return w.id;
        return 0;
    }
};

} // namespace

#endif // HK_HAVE_XCB

using RealProgramWizard = hk::test::UnderEachWindowManager;

// Each pair of screens the user goes back and forth between, the count screen and
// the sum screen first: every reload of each screen must stand where its first
// showing from that opener stood (it is centred on its opener), not one frame edge
// lower and to the right from the second reload on.
TEST_P(RealProgramWizard, AWizardScreenLoadedAgainComesBackWhereItFirstStood)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Wizard wizard(GetParam());
    HK_REAL_PROGRAM_UP(wizard);

    // 条件設定 opens the data screen; 次へ leads on to the sum and the count screens.
    const auto data = wizard.press(kMain, QStringLiteral("alt+a"), kData);
    ASSERT_TRUE(data) << wizard.failure << "\n" << wizard.output();
    const auto sum = wizard.press(kData, QStringLiteral("alt+t"), kSum);
    ASSERT_TRUE(sum) << wizard.failure << "\n" << wizard.output();
    const auto count = wizard.press(kSum, QStringLiteral("alt+k"), kCount);
    ASSERT_TRUE(count) << wizard.failure << "\n" << wizard.output();

    const int kRounds = 4;
    // A screen's places, its first showing's first, for the failure message.
    const auto trail = [](const QPoint& first, const std::vector<QPoint>& again) {
        std::string out = "first " + where(first) + ", then";
        for (const QPoint& p : again)
            out += " " + where(p);
        return out;
    };
    struct Leg {
        const char* what;
        QString from, keys, to;
        // Where its first showing from this opener stood; unknown when that showing
        // is this pair's first round (a screen is centred on its opener).
        std::optional<QPoint> first;
        std::vector<QPoint> places;
    };
    // One round trip after another over a pair; each leg's screen is a reload.
    const auto roundTrips = [&](Leg& back, Leg& next) {
        for (int round = 0; round < kRounds; ++round) {
            for (Leg* leg : {&back, &next}) {
                const auto at = wizard.press(leg->from, leg->keys, leg->to);
                if (!at)
                    return false;
                leg->places.push_back(*at);
            }
        }
        return true;
    };
    const auto check = [&](const Leg& leg) {
        const QPoint first = leg.first ? *leg.first : leg.places.front();
        for (const QPoint& p : leg.places)
            EXPECT_EQ(where(p), where(first)) << leg.what << ": " << trail(first, leg.places);
    };

    {
        SCOPED_TRACE("count ↔ sum: 戻る(&N) on the count screen, 次へ(&K) on the sum screen");
        Leg back{"the sum screen", kCount, QStringLiteral("alt+n"), kSum, *sum, {}};
        Leg next{"the count screen", kSum, QStringLiteral("alt+k"), kCount, *count, {}};
        ASSERT_TRUE(roundTrips(back, next)) << wizard.failure << "\n" << wizard.output();
        check(back);
        check(next);
    }
    {
        SCOPED_TRACE("sum ↔ data: 戻る(&L) on the sum screen, 次へ(&T) on the data screen");
        ASSERT_TRUE(wizard.press(kCount, QStringLiteral("alt+n"), kSum)) << wizard.failure;
        Leg back{"the data screen", kSum, QStringLiteral("alt+l"), kData, *data, {}};
        Leg next{"the sum screen", kData, QStringLiteral("alt+t"), kSum, *sum, {}};
        ASSERT_TRUE(roundTrips(back, next)) << wizard.failure << "\n" << wizard.output();
        check(back);
        check(next);
    }
    {
        SCOPED_TRACE("count ↔ data, the sum ignored (総数に拘らない(&Q) ticked on the data screen)");
        ASSERT_TRUE(wizard.press(kSum, QStringLiteral("alt+l"), kData)) << wizard.failure;
        ASSERT_TRUE(wizard.press(kData, QStringLiteral("alt+q"), kData)) << wizard.failure;
        // Opened from the data screen the count screen is centred on it, and the data
        // screen on the count screen: the first round gives the places.
        Leg next{"the count screen", kData, QStringLiteral("alt+t"), kCount, std::nullopt, {}};
        Leg back{"the data screen", kCount, QStringLiteral("alt+n"), kData, std::nullopt, {}};
        ASSERT_TRUE(roundTrips(next, back)) << wizard.failure << "\n" << wizard.output();
        check(next);
        check(back);
    }
#endif
}

// The memo kept on top (常に手前に表示する) stays above the wizard's screens. 条件設定
// hides the main window while the data screen opens, and the window manager gives the
// keyboard to the memo meanwhile: the screen still belongs to the main window, not to
// the memo, which would carry it into the layer above and over the memo. The memo
// closed and opened again from that screen belongs to the screen, and no two windows
// own each other in the window system (WM_TRANSIENT_FOR).
TEST_P(RealProgramWizard, TheMemoKeptOnTopStaysAboveTheDataScreenAndNoTwoWindowsOwnEachOther)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Wizard wizard(GetParam());
    HK_REAL_PROGRAM_UP(wizard);

    // メモ(&F) on the main window: the memo opens kept on top (常に手前に表示する is
    // ticked as the program ships).
    ASSERT_TRUE(wizard.keyUntil(kMain, QStringLiteral("alt+f"), [&] { return wizard.window(kMemo).has_value(); }))
        << wizard.failure << "\n" << wizard.output();
    const auto memoOnTop = [&] {
        const auto m = wizard.window(kMemo);
        return m && m->first.above;
    };
    ASSERT_TRUE(wizard.waitUntil(memoOnTop, 60000)) << "the memo is not kept on top";

    const auto describe = [&] {
        std::string out = "bottom to top:";
        for (const XWindow& w : wizard.windows())
            out += " [" + wizard.named(w) + (w.above ? " above" : "") + ", owner " + hexId(w.owner) + "]";
        return out;
    };
    const auto memoAboveData = [&] {
        const auto memo = wizard.window(kMemo);
        const auto data = wizard.window(kData);
        return memo && data && memo->second > data->second;
    };
    // Following the owners from any shown window never comes back to one met before.
    const auto noRing = [&] {
        std::map<quint32, quint32> owner;
        for (const XWindow& w : wizard.windows())
            owner[w.id] = w.owner;
        for (const auto& [id, up] : owner) {
            std::set<quint32> seen{id};
            for (quint32 o = up; owner.count(o); o = owner[o])
                if (!seen.insert(o).second)
                    return false;
        }
        return true;
    };

    ASSERT_TRUE(wizard.press(kMain, QStringLiteral("alt+a"), kData)) << wizard.failure << "\n" << wizard.output();
    {
        SCOPED_TRACE("the data screen opened by 条件設定(&A) while the memo is on top");
        const auto memo = wizard.window(kMemo);
        const auto data = wizard.window(kData);
        ASSERT_TRUE(memo && data) << describe();
        EXPECT_NE(data->first.owner, memo->first.id) << "the data screen belongs to the memo: " << describe();
        EXPECT_TRUE(memo->first.above) << describe();
        // The window manager restacks as it goes; the memo is above once it is done.
        EXPECT_TRUE(wizard.waitUntil(memoAboveData, 60000)) << "the data screen covers the memo: " << describe();
    }

    // 閉じる(&A) on the memo, メモ(&U) on the data screen.
    ASSERT_TRUE(wizard.stepUntil(kMemo, QStringLiteral("alt+a"), [&] { return !wizard.window(kMemo); }))
        << wizard.failure << "\n" << wizard.output();
    ASSERT_TRUE(wizard.keyUntil(kData, QStringLiteral("alt+u"), [&] { return wizard.window(kMemo).has_value(); }))
        << wizard.failure << "\n" << wizard.output();
    {
        SCOPED_TRACE("the memo opened again from the data screen");
        ASSERT_TRUE(wizard.waitUntil(memoOnTop, 60000)) << describe();
        const auto memo = wizard.window(kMemo);
        const auto data = wizard.window(kData);
        ASSERT_TRUE(memo && data) << describe();
        EXPECT_EQ(memo->first.owner, data->first.id) << "the memo belongs to the screen it was opened from: "
                                                     << describe();
        EXPECT_TRUE(noRing()) << "two windows own each other: " << describe();
        EXPECT_TRUE(wizard.waitUntil(memoAboveData, 60000)) << "the data screen covers the memo: " << describe();
    }
#endif
}

// The sum screen's 次へ(&K) stopped by the キャンセル(&A) of its wait dialog (the
// long part of the step, before the count screen shows) lands the user back on the
// sum screen, and the keyboard is there: the window manager's active window and the
// X server's input focus, so the step's key typed next works the screen without a
// click first. Offscreen every shown window has the keyboard; only under a window
// manager does a screen that merely looks active show.
TEST_P(RealProgramWizard, AStepStoppedOnItsWaitDialogLeavesTheKeyboardOnTheScreenLandedOn)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Wizard wizard(GetParam());
    HK_REAL_PROGRAM_UP(wizard);
    ASSERT_TRUE(wizard.press(kMain, QStringLiteral("alt+a"), kData)) << wizard.failure << "\n" << wizard.output();
    ASSERT_TRUE(wizard.press(kData, QStringLiteral("alt+t"), kSum)) << wizard.failure << "\n" << wizard.output();
    // A step that ended before the cancel reached it is tried again.
    Wizard::Stopped stopped = Wizard::Stopped::TooLate;
    for (int tries = 0; tries < 3 && stopped == Wizard::Stopped::TooLate; ++tries) {
        stopped = wizard.pressAndCancel(kSum, QStringLiteral("alt+k"), kSum, kCount);
        if (stopped == Wizard::Stopped::TooLate) {
            ASSERT_TRUE(wizard.press(kCount, QStringLiteral("alt+n"), kSum)) << wizard.failure;
        }
    }
    ASSERT_EQ(int(stopped), int(Wizard::Stopped::Done)) << wizard.failure << "\n" << wizard.output();
    EXPECT_TRUE(wizard.hasKeyboard(kSum)) << wizard.keyboard();
    EXPECT_TRUE(wizard.typeOn(QStringLiteral("alt+k"), kCount)) << "the key reached no screen: " << wizard.keyboard();
#endif
}

HK_UNDER_EACH_WINDOW_MANAGER(RealProgramWizard);

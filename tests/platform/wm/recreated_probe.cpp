// A window whose native window is made anew (a changed flag) or whose owner goes,
// on a real X server with a real window manager: where its frame stands and which
// window each window belongs to, read from the X server. Part of the window-manager
// probe (see wm_place_test.cpp).
#include "platform/form.h"
#include "platform/realservices.h"
#include "platform/twips.h"
#include "probe_x.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <xcb/xcb.h>

using namespace hk;
using namespace hk::probe;

namespace {

// Shown, framed, and left where it is for a while (a busy window manager may move
// a window a second late); its frame's top-left then.
::testing::AssertionResult restsAt(QWidget& w, QPoint* frameAt)
{
    auto shown = [&] { return w.isVisible() && viewable(w) && onScreen(w).framed(); };
    if (!pumpUntil(shown, 60000))
        return ::testing::AssertionFailure() << w.objectName().toStdString() << " was never framed";
    OnScreen last = onScreen(w);
    QElapsedTimer spent;
    spent.start();
    for (int quiet = 0; quiet < 8;) {
        if (spent.elapsed() > 60000)
            return ::testing::AssertionFailure() << w.objectName().toStdString() << " kept moving";
        pumpFor(100);
        const OnScreen now = onScreen(w);
        quiet = shown() && now.frame == last.frame && now.client == last.client ? quiet + 1 : 0;
        last = now;
    }
    *frameAt = last.frame.topLeft();
    return ::testing::AssertionSuccess();
}

} // namespace

// A window whose native window is made anew while it is on the screen (always on
// top ticked or unticked: Qt makes a new X window for that flag) stands where its
// frame stood, and every window it owns, shown or hidden, names the new window as
// its owner at once: a window still naming the destroyed one is no longer kept
// above its owner, and a click on the owner covers it.
TEST(WindowMadeAnewUnderAWindowManager, KeepsItsFrameAndTheWindowsItOwns)
{
    enum class Change { MainOffTop, MainOnTop, MemoOffTop, MemoOnTop };
    struct Case {
        const char* name;
        Change change;
        bool onTopAsItOpens; // put on top right after its first showing (the main window's setting)
    };
    const Case cases[] = {
        {"the first window taken off always on top", Change::MainOffTop, false},
        {"the first window, put on top as it opened, taken off always on top", Change::MainOffTop, true},
        {"the first window put always on top", Change::MainOnTop, false},
        {"the memo taken off always on top", Change::MemoOffTop, false},
        {"the memo put always on top", Change::MemoOnTop, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain main(QStringLiteral("frmMainN%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        frmPlain memo(QStringLiteral("frmMemoN%1").arg(k), 5000, 2500);
        frmPlain tool(QStringLiteral("frmToolN%1").arg(k), 3500, 2000);
        frmPlain notice(QStringLiteral("frmInfoN%1").arg(k), 4000, 1500);
        QtDesktop desktop;
        const bool changesMain = c.change == Change::MainOffTop || c.change == Change::MainOnTop;
        const bool toTop = c.change == Change::MainOnTop || c.change == Change::MemoOnTop;
        frmPlain& changed = changesMain ? main : memo;
        // The window made anew owns one shown window and one hidden.
        frmPlain& ownedShown = changesMain ? memo : tool;

        if (!toTop && !c.onTopAsItOpens)
            desktop.setAlwaysOnTop(&changed, true);
        main.showForm();
        if (c.onTopAsItOpens)
            desktop.setAlwaysOnTop(&main, true);
        QPoint mainAt;
        ASSERT_TRUE(restsAt(main, &mainAt));
        memo.showForm();
        QPoint memoAt;
        ASSERT_TRUE(restsAt(memo, &memoAt));
        ASSERT_EQ(memo.owner(), &main);
        if (!changesMain) {
            tool.showForm();
            QPoint toolAt;
            ASSERT_TRUE(restsAt(tool, &toolAt));
            ASSERT_EQ(tool.owner(), &memo);
        }
        // The hidden notice, opened from the window made anew and hidden again.
        changed.showForm();
        notice.showForm();
        ASSERT_EQ(notice.owner(), &changed);
        notice.hideForm();
        ownedShown.showForm();
        QPoint stood;
        ASSERT_TRUE(restsAt(changed, &stood));
        ASSERT_TRUE(restsAt(ownedShown, &memoAt));

        const xcb_window_t before = nativeOf(changed);
        desktop.setAlwaysOnTop(&changed, toTop);
        ASSERT_EQ(QtDesktop::isAlwaysOnTop(&changed), toTop);
        const xcb_window_t now = nativeOf(changed);
        ASSERT_NE(now, before) << "the native window was not made anew";
        // At once, without waiting for anything.
        EXPECT_EQ(ownerInTheWindowSystem(ownedShown), now)
            << "the shown window still belongs to " << ownerInTheWindowSystem(ownedShown) << " (the old window was "
            << before << ")";
        EXPECT_EQ(ownerInTheWindowSystem(notice), now)
            << "the hidden window still belongs to " << ownerInTheWindowSystem(notice) << " (the old window was "
            << before << ")";

        QPoint after;
        ASSERT_TRUE(restsAt(changed, &after));
        EXPECT_EQ(text(after), text(stood)) << "its frame moved";
        // Mapped anew, it came up on top: what it owns is above it again.
        EXPECT_TRUE(pumpUntil([&] { return stackedAt(ownedShown) > stackedAt(changed); }, 10000))
            << "bottom to top: " << ownedShown.name().toStdString() << " " << stackedAt(ownedShown) << ", "
            << changed.name().toStdString() << " " << stackedAt(changed) << ", right after the change";

        // The user works in the window made anew: what it owns stays above it.
        activateAsAClickDoes(changed);
        ASSERT_TRUE(pumpUntil([&] { return changed.isActiveWindow(); }, 60000));
        pumpFor(300);
        EXPECT_GT(stackedAt(ownedShown), stackedAt(changed))
            << "bottom to top: " << ownedShown.name().toStdString() << " " << stackedAt(ownedShown) << ", "
            << changed.name().toStdString() << " " << stackedAt(changed);

        for (Form* f : {static_cast<Form*>(&notice), static_cast<Form*>(&tool), static_cast<Form*>(&memo),
                        static_cast<Form*>(&main)})
            f->unload();
        pumpFor(200);
    }
}

// A window whose owner is unloaded belongs to the nearest window above that is
// still loaded, in the forms and in the window system at once: left naming the
// unloaded screen, it would be kept above a window that is off the screen and
// fall behind the one the user works in.
TEST(WindowMadeAnewUnderAWindowManager, AWindowWhoseOwnerIsUnloadedBelongsToTheNearestLoadedOwnerAbove)
{
    struct Case {
        const char* name;
        bool memoFromSum;  // the memo opened from the sum screen rather than the data screen
        bool unloadSum;    // the sum screen is unloaded, the data screen stays
    };
    const Case cases[] = {
        {"the data screen unloaded, the memo opened from it", false, false},
        {"the sum screen unloaded, the memo opened from it", true, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain main(QStringLiteral("frmMainU%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        frmPlain data(QStringLiteral("frmDataU%1").arg(k), 6000, 4500);
        data.setWizardScreen(true);
        frmPlain sum(QStringLiteral("frmSosuU%1").arg(k), 6500, 5000);
        sum.setWizardScreen(true);
        frmPlain memo(QStringLiteral("frmMemoU%1").arg(k), 4000, 2000);
        QPoint at;

        main.showForm();
        ASSERT_TRUE(restsAt(main, &at));
        data.showForm();
        ASSERT_TRUE(restsAt(data, &at));
        if (c.memoFromSum) {
            sum.showForm();
            ASSERT_TRUE(restsAt(sum, &at));
            ASSERT_EQ(sum.owner(), &data);
        }
        memo.showForm();
        ASSERT_TRUE(restsAt(memo, &at));
        Form& opener = c.memoFromSum ? static_cast<Form&>(sum) : static_cast<Form&>(data);
        ASSERT_EQ(memo.owner(), &opener);

        Form* heir = &main;
        if (c.unloadSum) {
            // The sum screen's own owner is loaded: the memo goes to it.
            sum.unload();
            heir = &data;
        } else {
            data.unload();
        }
        EXPECT_EQ(memo.owner(), heir) << "belongs to " << (memo.owner() ? memo.owner()->name().toStdString() : "none");
        EXPECT_EQ(ownerInTheWindowSystem(memo), nativeOf(*heir))
            << "the window system has " << ownerInTheWindowSystem(memo) << " (the unloaded screen "
            << nativeOf(opener) << ")";

        for (Form* f :
             {static_cast<Form*>(&memo), static_cast<Form*>(&sum), static_cast<Form*>(&data), static_cast<Form*>(&main)})
            f->unload();
        pumpFor(200);
    }
}

// A window opened from one that has just hidden itself (a wizard's step back, its
// screen gone before the next one shows) is centred on where that window's frame
// stood, whatever the window system told the hidden window of its place: centred on
// the frame's corner taken as the client area's, it opened higher by a title bar.
TEST(WindowMadeAnewUnderAWindowManager, AWindowOpenedFromAHiddenOneIsCentredOnWhereItsFrameStood)
{
    int k = 0;
    for (const WhileHidden& c : kWhileHidden) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain main(QStringLiteral("frmMainH%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        frmPlain sum(QStringLiteral("frmSosuH%1").arg(k), 9000, 6500);
        sum.setWizardScreen(true);
        frmPlain data(QStringLiteral("frmDataH%1").arg(k), 6000, 4500);
        data.setWizardScreen(true);
        QPoint at;
        main.showForm();
        ASSERT_TRUE(restsAt(main, &at));
        sum.showForm();
        QPoint sumAt;
        ASSERT_TRUE(restsAt(sum, &sumAt));
        const QSize sumFrame = onScreen(sum).frame.size();
        main.hideForm();

        // The step back: the sum screen hides, then the data screen opens from it.
        sum.hideForm();
        if (c.toldTheFrameCorner) {
            pumpUntil([&] { return !viewable(sum); }, 10000);
            tellPlaceAsAWindowManagerDoes(sum, sumAt);
            pumpFor(300);
        }
        data.showForm();
        ASSERT_EQ(data.owner(), &sum);
        QPoint dataAt;
        ASSERT_TRUE(restsAt(data, &dataAt));
        const QSize dataFrame = onScreen(data).frame.size();
        const QPoint centred = QRect(sumAt, sumFrame).center() - QPoint(dataFrame.width() / 2, dataFrame.height() / 2);
        EXPECT_EQ(text(dataAt), text(centred)) << "the sum screen's frame stood at " << text(sumAt);

        for (Form* f : {static_cast<Form*>(&data), static_cast<Form*>(&sum), static_cast<Form*>(&main)})
            f->unload();
        pumpFor(200);
    }
}

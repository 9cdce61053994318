// A window whose flags change while it is on the screen (kept on top, the close
// box) or whose owner goes, on a real X server with a real window manager: which
// native window it is, where its frame stands and which window each window belongs
// to, read from the X server. Part of the window-manager probe (see
// wm_place_test.cpp).
#include "platform/form.h"
#include "platform/realservices.h"
#include "platform/twips.h"
#include "probe_x.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include <xcb/xcb.h>

using namespace hk;
using namespace hk::probe;

// Kept on top ticked and unticked, again and again, on the first window or on the
// memo it opened: the change is made on the window on the screen. It stays the same
// X window, its frame does not move by a pixel, the window manager keeps it above
// the others or not as asked, every window it owns (shown, or hidden as a closed
// notice) still names it, and what it owns stays above it when the user works in it,
// the shown window it owns kept on top itself or not. Made anew, the windows it owns
// named a window that was gone and fell behind it, and a window manager mapped it a
// title bar lower at each change; put on top beside a memo kept on top, icewm stacked
// it over the memo at the user's next click.
TEST(WindowFlagsUnderAWindowManager, KeptOnTopChangesOnTheWindowOnTheScreen)
{
    struct Case {
        const char* name;
        bool changesMain;    // the first window rather than the memo
        bool onTopAtFirst;   // kept on top before the first change
        bool onTopAsItOpens; // put on top right after its first showing (the main window's setting)
        bool ownedOnTop;     // the shown window it owns is kept on top itself
    };
    const Case cases[] = {
        {"the first window, put on top as it opened", true, true, true, false},
        {"the first window, kept on top before it opened", true, true, false, false},
        {"the first window, not kept on top at first", true, false, false, false},
        {"the first window, put on top as it opened, the memo kept on top", true, true, true, true},
        {"the first window, not kept on top at first, the memo kept on top", true, false, false, true},
        {"the memo, kept on top at first", false, true, false, false},
        {"the memo, not kept on top at first", false, false, false, false},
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
        frmPlain& changed = c.changesMain ? main : memo;
        // The window changed owns one shown window and one hidden.
        frmPlain& ownedShown = c.changesMain ? memo : tool;

        if (c.onTopAtFirst && !c.onTopAsItOpens)
            desktop.setAlwaysOnTop(&changed, true);
        if (c.ownedOnTop)
            desktop.setAlwaysOnTop(&ownedShown, true);
        main.showForm();
        if (c.onTopAsItOpens)
            desktop.setAlwaysOnTop(&main, true);
        QPoint at;
        ASSERT_TRUE(restsAt(main, &at));
        memo.showForm();
        ASSERT_TRUE(restsAt(memo, &at));
        ASSERT_EQ(memo.owner(), &main);
        if (!c.changesMain) {
            tool.showForm();
            ASSERT_TRUE(restsAt(tool, &at));
            ASSERT_EQ(tool.owner(), &memo);
        }
        // The hidden notice, opened from the window changed and closed again.
        changed.showForm();
        notice.showForm();
        ASSERT_EQ(notice.owner(), &changed);
        notice.unload();
        ownedShown.showForm();
        QPoint stood, ownedStood;
        ASSERT_TRUE(restsAt(changed, &stood));
        ASSERT_TRUE(restsAt(ownedShown, &ownedStood));
        ASSERT_TRUE(pumpUntil([&] { return keptAbove(changed) == c.onTopAtFirst; }, 60000));
        ASSERT_TRUE(pumpUntil([&] { return keptAbove(ownedShown) == c.ownedOnTop; }, 60000));
        const xcb_window_t id = nativeOf(changed);
        const xcb_window_t ownedId = nativeOf(ownedShown);

        bool onTop = c.onTopAtFirst;
        for (int change = 1; change <= 4; ++change) {
            onTop = !onTop;
            SCOPED_TRACE(std::string(onTop ? "put on top" : "taken off top") + ", change " + std::to_string(change));
            desktop.setAlwaysOnTop(&changed, onTop);
            ASSERT_EQ(QtDesktop::isAlwaysOnTop(&changed), onTop);
            EXPECT_EQ(nativeOf(changed), id) << "the window was made anew";
            EXPECT_TRUE(viewable(changed)) << "the window left the screen";
            EXPECT_TRUE(pumpUntil([&] { return keptAbove(changed) == onTop; }, 60000))
                << "the window manager was not told";

            QPoint after;
            ASSERT_TRUE(restsAt(changed, &after));
            EXPECT_EQ(text(after), text(stood)) << "its frame moved";
            ASSERT_TRUE(restsAt(ownedShown, &after));
            EXPECT_EQ(text(after), text(ownedStood)) << "the window it owns moved";
            EXPECT_EQ(nativeOf(ownedShown), ownedId);
            EXPECT_EQ(ownerInTheWindowSystem(ownedShown), id)
                << "the shown window belongs to " << ownerInTheWindowSystem(ownedShown);
            EXPECT_EQ(ownerInTheWindowSystem(notice), id)
                << "the closed notice belongs to " << ownerInTheWindowSystem(notice);
            EXPECT_GT(stackedAt(ownedShown), stackedAt(changed)) << "right after the change";

            // The user works in the window changed: what it owns stays above it.
            activateAsAClickDoes(changed);
            ASSERT_TRUE(pumpUntil([&] { return changed.isActiveWindow(); }, 60000));
            // The window manager has stacked what the program asked as the window
            // became active.
            ASSERT_TRUE(caughtUpBothWays());
            EXPECT_GT(stackedAt(ownedShown), stackedAt(changed))
                << "bottom to top: " << ownedShown.name().toStdString() << " " << stackedAt(ownedShown) << ", "
                << changed.name().toStdString() << " " << stackedAt(changed);
        }

        unloadAll({&tool, &memo, &main});
    }
}

// A hidden window taken off top (the main window, hidden by a wizard step, as the
// memo closes) comes back not kept on top, and one put on top while hidden comes
// back kept on top; the same X window either way, where it stood.
TEST(WindowFlagsUnderAWindowManager, KeptOnTopChangedWhileHiddenHoldsWhenTheWindowComesBack)
{
    int k = 0;
    for (const bool onTop : {false, true}) {
        SCOPED_TRACE(onTop ? "put on top while hidden" : "taken off top while hidden");
        ++k;
        frmPlain main(QStringLiteral("frmMainW%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        QtDesktop desktop;
        desktop.setAlwaysOnTop(&main, !onTop);
        main.showForm();
        QPoint stood;
        ASSERT_TRUE(restsAt(main, &stood));
        ASSERT_TRUE(pumpUntil([&] { return keptAbove(main) == !onTop; }, 60000));
        const xcb_window_t id = nativeOf(main);
        main.hideForm();
        ASSERT_TRUE(pumpUntil([&] { return !viewable(main); }, 60000));
        desktop.setAlwaysOnTop(&main, onTop);
        main.showForm();
        QPoint after;
        ASSERT_TRUE(restsAt(main, &after));
        EXPECT_EQ(nativeOf(main), id) << "the window was made anew";
        EXPECT_EQ(text(after), text(stood));
        // Read once the window manager has acted on a state left over.
        ASSERT_TRUE(caughtUpBothWays());
        EXPECT_EQ(keptAbove(main), onTop);
        unloadAll({&main});
    }
}

// A wizard screen greys its close box as it loads, shown before and hidden since:
// the close function is withdrawn from the hints the window manager reads (and
// given back) on the same X window, which comes back where it stood and stays a
// plain window owned by none (it stands in for the main window); greyed or given
// back while shown, it stays in place too.
TEST(WindowFlagsUnderAWindowManager, TheCloseBoxIsGreyedOnTheSameWindow)
{
    frmPlain main(QStringLiteral("frmMainC"), 7000, 6000);
    main.setRootWindow(true);
    frmPlain data(QStringLiteral("frmDataC"), 6000, 4500);
    data.setWizardScreen(true);
    QPoint at;
    main.showForm();
    ASSERT_TRUE(restsAt(main, &at));
    data.showForm();
    QPoint stood;
    ASSERT_TRUE(restsAt(data, &stood));
    const xcb_window_t id = nativeOf(data);
    // The close function in the decoration hints the window manager reads (flags,
    // functions, ...); not every window manager honours it (openbox keeps its close
    // button).
    const auto closeAllowed = [&] {
        const std::vector<uint32_t> motif = property32(data, "_MOTIF_WM_HINTS");
        enum : uint32_t { FlagFunctions = 1, FuncAll = 1, FuncClose = 32 };
        return motif.size() < 2 || !(motif[0] & FlagFunctions) || (motif[1] & (FuncAll | FuncClose));
    };
    ASSERT_TRUE(closeAllowed());
    // The type a window manager reads first: a plain window, not a dialog.
    const auto plain = [&] {
        const std::vector<uint32_t> type = property32(data, "_NET_WM_WINDOW_TYPE");
        return !type.empty() && type[0] == atomNamed("_NET_WM_WINDOW_TYPE_NORMAL");
    };
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on ? "given back while hidden" : "greyed while hidden");
        data.hideForm();
        ASSERT_TRUE(pumpUntil([&] { return !viewable(data); }, 60000));
        data.setCloseBoxEnabled(on);
        data.showForm();
        QPoint after;
        ASSERT_TRUE(restsAt(data, &after));
        EXPECT_EQ(nativeOf(data), id) << "the window was made anew";
        EXPECT_EQ(closeAllowed(), on);
        EXPECT_EQ(text(after), text(stood));
        EXPECT_EQ(ownerInTheWindowSystem(data), xcb_window_t(0));
        EXPECT_TRUE(plain());
    }
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "given back while shown" : "greyed while shown");
        data.setCloseBoxEnabled(on);
        EXPECT_EQ(nativeOf(data), id) << "the window was made anew";
        EXPECT_EQ(closeAllowed(), on);
        EXPECT_TRUE(viewable(data));
        QPoint after;
        ASSERT_TRUE(restsAt(data, &after));
        EXPECT_EQ(text(after), text(stood));
        EXPECT_EQ(ownerInTheWindowSystem(data), xcb_window_t(0));
        EXPECT_TRUE(plain());
    }
    unloadAll({&data, &main});
}

// A window whose owner is unloaded belongs to the nearest window above that is
// still loaded, in the forms and in the window system at once: left naming the
// unloaded screen, it would be kept above a window that is off the screen and
// fall behind the one the user works in.
TEST(WindowOwnerUnderAWindowManager, AWindowWhoseOwnerIsUnloadedBelongsToTheNearestLoadedOwnerAbove)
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

        unloadAll({&memo, &sum, &data, &main});
    }
}

// A window opened from one that has just hidden itself (a wizard's step back, its
// screen gone before the next one shows) is centred on where that window's frame
// stood, whatever the window system told the hidden window of its place: centred on
// the frame's corner taken as the client area's, it opened higher by a title bar.
TEST(WindowOwnerUnderAWindowManager, AWindowOpenedFromAHiddenOneIsCentredOnWhereItsFrameStood)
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
            ASSERT_TRUE(pumpUntil([&] { return !viewable(sum); }, 60000));
            tellPlaceAsAWindowManagerDoes(sum, sumAt);
            // The program has read the notice (it came before the window manager's
            // answer).
            ASSERT_TRUE(windowManagerCaughtUp());
        }
        data.showForm();
        ASSERT_EQ(data.owner(), &sum);
        QPoint dataAt;
        ASSERT_TRUE(restsAt(data, &dataAt));
        const QSize dataFrame = onScreen(data).frame.size();
        const QPoint centred = QRect(sumAt, sumFrame).center() - QPoint(dataFrame.width() / 2, dataFrame.height() / 2);
        EXPECT_EQ(text(dataAt), text(centred)) << "the sum screen's frame stood at " << text(sumAt);

        unloadAll({&data, &sum, &main});
    }
}

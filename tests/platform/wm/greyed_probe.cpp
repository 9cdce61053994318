// A screen greyed by the window it opened, under a real window manager: minimised
// and brought back by the window manager's own requests, as a title-bar button, a
// taskbar or a pager asks, the greyed screen is never on the screen without the
// window that greys it, that window comes back above it holding the keyboard, and
// nothing the user minimised comes back by itself. Part of the window-manager probe
// (see wm_place_test.cpp).
#include "platform/form.h"
#include "platform/handlerscope.h"
#include "probe_x.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

using namespace hk;
using namespace hk::probe;

namespace {

// The window manager keeps the window iconified (WM_STATE).
bool iconic(QWidget& w)
{
    const std::vector<uint32_t> state = property32(w, "WM_STATE");
    return !state.empty() && state.front() == 3;
}

// The window manager's active window (_NET_ACTIVE_WINDOW on the root).
xcb_window_t activeWindow()
{
    xcb_connection_t* c = xConnection();
    XReply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, rootWindow(), atomNamed("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!p || xcb_get_property_value_length(p.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
}

bool gone(QWidget& w)
{
    return !viewable(w) && iconic(w);
}

bool back(QWidget& w)
{
    return viewable(w) && onScreen(w).framed() && !iconic(w) && !(w.windowState() & Qt::WindowMinimized);
}

// Shows `f` as a command of `from` does: `from` owns it.
void openFrom(Form& from, Form& f)
{
    const HandlerScope running(&from);
    f.showForm();
}

// For `looks` looks in a row, the window system's events handled in between.
bool stays(const std::function<bool()>& holds, int looks = 30)
{
    for (int i = 0; i < looks; ++i) {
        if (!holds())
            return false;
        pumpFor(50);
    }
    return true;
}

std::string states(const std::vector<Form*>& forms)
{
    std::string out;
    for (Form* f : forms)
        out += f->name().toStdString() + (viewable(*f) ? " viewable" : " not viewable") +
               (iconic(*f) ? " iconic" : "") + " at " + std::to_string(stackedAt(*f)) +
               (f->isEnabled() ? "" : " greyed") +
               (activeWindow() == nativeOf(*f) ? " active" : "") + "; ";
    return out;
}

} // namespace

// The data screen opened from the first window, a window opened from it that greys
// it (and, two deep, a window opened from that one that greys it in turn: the
// statistics over the details over the count screen). The window on top minimised
// from its frame's button takes every screen it greys along; brought back, from its
// own taskbar button or from the greyed screen's, they all come back, the window on
// top above the others with the keyboard. The first window (a plain window, listed
// by the desktop) stays shown, so the program's way back has nothing to do.
TEST(GreyedOwnerUnderAWindowManager, TheWindowThatGreysAScreenTakesItAlongAndComesBackWithIt)
{
    struct Case {
        const char* name;
        bool twoDeep;           // a second greying window over the first
        bool restoreTheScreen;  // the greyed screen's taskbar button, not the window's
        bool memo;              // the screen opened a window beside before it was greyed
    };
    const Case cases[] = {
        {"one window over its screen, brought back from its own button", false, false, false},
        {"one window over its screen, the screen brought back", false, true, false},
        {"two deep, the top window brought back", true, false, false},
        {"two deep, the bottom screen brought back", true, true, false},
        {"a memo beside, the window brought back", false, false, true},
        {"a memo beside, the screen brought back", false, true, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++k;
        frmPlain main(QStringLiteral("frmMainG%1").arg(k), 7000, 6000);
        main.setRootWindow(true);
        frmPlain screen(QStringLiteral("frmKosuG%1").arg(k), 6500, 5000);
        screen.setWizardScreen(true);
        frmPlain window(QStringLiteral("frmJknG%1").arg(k), 5000, 3500);
        frmPlain top(QStringLiteral("frmTkG%1").arg(k), 3500, 2500);
        frmPlain memo(QStringLiteral("frmMemoG%1").arg(k), 4000, 2000);
        main.showForm();
        ASSERT_TRUE(pumpUntil([&] { return back(main); }, 60000));
        openFrom(main, screen);
        ASSERT_TRUE(pumpUntil([&] { return back(screen); }, 60000));
        if (c.memo) {
            // It belongs to the screen, is not greyed and greys nothing: a window
            // manager that minimises the windows an owner owns with it (icewm)
            // takes it along as the screen follows the window the user minimised.
            // The screen, given the keyboard as the window on it went, once handed
            // the keyboard on to it: asked for the keyboard while being minimised,
            // it came back, and its owner with it.
            openFrom(screen, memo);
            ASSERT_TRUE(pumpUntil([&] { return back(memo); }, 60000));
        }
        openFrom(screen, window);
        screen.setEnabled(false);
        ASSERT_EQ(window.owner(), &screen);
        ASSERT_TRUE(pumpUntil([&] { return back(window); }, 60000));
        Form* onTop = &window;
        if (c.twoDeep) {
            openFrom(window, top);
            window.setEnabled(false);
            ASSERT_EQ(top.owner(), &window);
            ASSERT_TRUE(pumpUntil([&] { return back(top); }, 60000));
            onTop = &top;
        }
        const std::vector<Form*> all{&main, &screen, &window, &top, &memo};
        pumpFor(300);

        iconifyAsTheUserDoes(*onTop);
        const auto allGone = [&] { return gone(*onTop) && gone(window) && gone(screen); };
        EXPECT_TRUE(pumpUntil(allGone, 60000)) << "a greyed screen was left on the screen: " << states(all);
        EXPECT_TRUE(stays(allGone)) << "came back by itself: " << states(all);

        activateAsAClickDoes(c.restoreTheScreen ? static_cast<QWidget&>(screen) : static_cast<QWidget&>(*onTop));
        const auto allBack = [&] {
            return back(screen) && back(window) && back(*onTop) && stackedAt(*onTop) > stackedAt(screen) &&
                   stackedAt(window) > stackedAt(screen) && activeWindow() == nativeOf(*onTop);
        };
        EXPECT_TRUE(pumpUntil(allBack, 60000)) << "not all back, the top one above with the keyboard: " << states(all);
        EXPECT_TRUE(stays(allBack)) << "went again: " << states(all);

        unloadAll({&top, &window, &memo, &screen, &main});
    }
}

// The user minimises the greyed screen itself (its frame's button or window menu):
// whatever the window manager takes along with it, nothing comes back by itself.
// And a greyed screen found on the screen without the window that greys it (left
// so by a window manager) brings that window back at a click, above it with the
// keyboard.
TEST(GreyedOwnerUnderAWindowManager, AGreyedScreenMinimisedStaysSoAndAClickOnOneLeftAloneBringsItsWindow)
{
    frmPlain main(QStringLiteral("frmMainGS"), 7000, 6000);
    main.setRootWindow(true);
    frmPlain screen(QStringLiteral("frmDataGS"), 6500, 5000);
    screen.setWizardScreen(true);
    frmPlain window(QStringLiteral("frmAddDataGS"), 5000, 3500);
    main.showForm();
    ASSERT_TRUE(pumpUntil([&] { return back(main); }, 60000));
    openFrom(main, screen);
    ASSERT_TRUE(pumpUntil([&] { return back(screen); }, 60000));
    openFrom(screen, window);
    screen.setEnabled(false);
    ASSERT_TRUE(pumpUntil([&] { return back(window); }, 60000));
    const std::vector<Form*> all{&main, &screen, &window};
    pumpFor(300);

    iconifyAsTheUserDoes(screen);
    ASSERT_TRUE(pumpUntil([&] { return gone(screen); }, 60000)) << states(all);
    const bool windowWent = pumpUntil([&] { return gone(window); }, 2000);
    EXPECT_TRUE(stays([&] { return gone(screen) && gone(window) == windowWent; })) << "came back: " << states(all);

    // Left alone: the window minimised while the screen was not greyed, which is
    // greyed while the window is away, then brought back and clicked.
    activateAsAClickDoes(screen);
    ASSERT_TRUE(pumpUntil([&] { return back(screen) && back(window); }, 60000)) << states(all);
    screen.setEnabled(true);
    pumpFor(300);
    iconifyAsTheUserDoes(window);
    ASSERT_TRUE(pumpUntil([&] { return gone(window); }, 60000)) << states(all);
    if (!pumpUntil([&] { return back(screen); }, 1000)) {
        // A window manager that takes the owner along (openbox) brings the windows
        // it owns back with it too: it never leaves a screen alone.
        activateAsAClickDoes(screen);
        ASSERT_TRUE(pumpUntil([&] { return back(screen); }, 60000)) << states(all);
        if (!stays([&] { return gone(window); })) {
            unloadAll({&window, &screen, &main});
            return;
        }
    }
    pumpFor(300);
    screen.setEnabled(false);
    activateAsAClickDoes(main);
    ASSERT_TRUE(pumpUntil([&] { return activeWindow() == nativeOf(main); }, 60000)) << states(all);
    activateAsAClickDoes(screen);
    EXPECT_TRUE(pumpUntil(
        [&] {
            return back(screen) && back(window) && stackedAt(window) > stackedAt(screen) &&
                   activeWindow() == nativeOf(window);
        },
        60000))
        << "the window did not come back above its screen with the keyboard: " << states(all);

    unloadAll({&window, &screen, &main});
}

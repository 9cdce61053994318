// Windows as the desktop sees them: which window owns which (the native window's
// transient parent, what a window manager keeps above what), where a window opens
// and that it stays on the screen, where the keyboard goes when a window closes,
// Qt's own texts in Japanese, and an end asked for by a signal.
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/endsignals.h"
#include "platform/form.h"
#include "platform/form_focus.h"
#include "platform/realservices.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "support/pointer.h"

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

// Points in a failure read as points.
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << "," << p.y() << ")"; }

using namespace hk;

using hk::test::whenModalShows;

namespace {

class frmPlain : public Form {
public:
    frmPlain(const QString& name, int w = 4500, int h = 3000) : Form(name), w_(w), h_(h) {}
    using Form::setWaitDialog;
    using Form::setPlacement;
    using Form::setRootWindow;
    using Form::setWizardScreen;
    std::function<void(bool&, UnloadMode)> onQueryUnload;
    std::vector<UnloadMode> unloadModes;

protected:
    void designControls() override { move(kKeep, kKeep, w_, h_); }
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override
    {
        if (onQueryUnload)
            onQueryUnload(cancel, mode);
        if (!cancel)
            unloadModes.push_back(mode);
    }

private:
    int w_, h_;
};

QWindow* handleOf(QWidget* w)
{
    if (!w)
        return nullptr;
    w->winId();
    return w->windowHandle();
}

// Pumps until `done` holds; the minute only guards against a hang, so that a starved
// machine is never taken for a fault.
bool pumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The user answers Yes where the box is still open.
void answerYesIfOpen(QWidget* w)
{
    if (QApplication::activeModalWidget() != w)
        return;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("はい(&Y)"))
            b->click();
}

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Several windows of one run; nothing stays loaded after a test. The data and sum
// screens are the wizard's.
struct Desk {
    frmPlain main{QStringLiteral("frmMainStandIn"), 6000, 6000};
    frmPlain data{QStringLiteral("frmDataStandIn")};
    frmPlain sum{QStringLiteral("frmSumStandIn")};
    frmPlain tool{QStringLiteral("frmToolStandIn"), 3000, 2000};
    frmPlain wait{QStringLiteral("frmWaitStandIn"), 3000, 1000};
    Desk()
    {
        main.setRootWindow(true);
        data.setWizardScreen(true);
        sum.setWizardScreen(true);
        wait.setWaitDialog(true);
    }
    bool wizardScreen(const frmPlain& f) const { return &f == &data || &f == &sum; }
    ~Desk()
    {
        for (frmPlain* f : {&wait, &tool, &sum, &data, &main})
            f->unload();
    }
};

} // namespace

// ---- owner ----------------------------------------------------------------------------------

// The wait dialog is the only window of the program on the screen while the screen it
// reports on is hidden (a wizard's step hides the screen it leaves as it works): a
// plain window owned by none in the window system then, which the desktop lists, and
// owned by that screen again as the screen shows again; in the program it belongs to
// the screen throughout.
TEST(WindowOwner, TheWaitDialogStandsAloneWhileTheWindowItReportsOnIsHidden)
{
    Desk d;
    d.main.showForm();
    d.data.showForm();
    d.main.hideForm();
    d.wait.showForm();
    ASSERT_EQ(d.wait.owner(), &d.data);
    const auto ownedInTheWindowSystem = [&] {
        return d.wait.windowType() == Qt::Dialog && d.wait.windowHandle() &&
               d.wait.windowHandle()->transientParent() == d.data.windowHandle();
    };
    const auto plain = [&] {
        return d.wait.windowType() == Qt::Window && d.wait.windowHandle() &&
               !d.wait.windowHandle()->transientParent();
    };
    EXPECT_TRUE(ownedInTheWindowSystem());

    d.data.hideForm();
    EXPECT_TRUE(plain()) << "type " << int(d.wait.windowType());
    EXPECT_EQ(d.wait.owner(), &d.data);
    EXPECT_TRUE(d.wait.isVisible());

    d.data.showForm();
    EXPECT_TRUE(ownedInTheWindowSystem()) << "type " << int(d.wait.windowType());
}

// The owner in the program, and in the window system: the same, but for a wizard
// screen, which stands in for the main window the wizard hides and is a plain
// window of its own there, listed by the desktop as the main window is.
TEST(WindowOwner, AWindowBelongsToTheFormTheUserWorksInWhenItIsShown)
{
    struct Case {
        const char* name;
        std::function<void(Desk&)> before; // what the user did before the window opens
        frmPlain Desk::*window;
        frmPlain Desk::*owner; // null: nobody
    };
    const Case cases[] = {
        {"the first window", [](Desk&) {}, &Desk::main, nullptr},
        {"a tool window from the main window", [](Desk& d) { d.main.showForm(); }, &Desk::tool, &Desk::main},
        {"a tool window from a screen", [](Desk& d) { d.main.showForm(); d.data.showForm(); }, &Desk::tool,
         &Desk::data},
        {"the wait dialog from a screen", [](Desk& d) { d.main.showForm(); d.data.showForm(); }, &Desk::wait,
         &Desk::data},
        {"a screen shown while the wait dialog is up belongs to what opened the dialog",
         [](Desk& d) { d.main.showForm(); d.data.showForm(); d.wait.showForm(); }, &Desk::sum, &Desk::data},
        {"the wizard's next screen, its opener hidden first",
         [](Desk& d) { d.main.showForm(); d.data.showForm(); d.data.hideForm(); }, &Desk::sum, &Desk::data},
        {"a wizard screen from the main window, the main window left shown", [](Desk& d) { d.main.showForm(); },
         &Desk::data, &Desk::main},
        {"a tool window from a screen that stands for the hidden main window",
         [](Desk& d) { d.main.showForm(); d.data.showForm(); d.main.hideForm(); }, &Desk::tool, &Desk::data},
        {"after the opener was unloaded, the window it belonged to",
         [](Desk& d) { d.main.showForm(); d.data.showForm(); d.data.unload(); }, &Desk::tool, &Desk::main},
        {"after the wait dialog went, the window it belonged to",
         [](Desk& d) { d.main.showForm(); d.data.showForm(); d.wait.showForm(); d.wait.unload(); }, &Desk::tool,
         &Desk::data},
        {"the main window shown again from a screen",
         [](Desk& d) { d.main.showForm(); d.data.showForm(); d.main.hideForm(); d.data.showForm(); }, &Desk::main,
         nullptr},
        {"a window shown again by its own handler keeps its owner",
         [](Desk& d) { d.main.showForm(); d.data.showForm(); d.data.hideForm(); }, &Desk::data, &Desk::main},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        c.before(d);
        frmPlain& w = d.*c.window;
        w.showForm();
        Form* expected = c.owner ? &(d.*c.owner) : nullptr;
        EXPECT_EQ(w.owner(), expected);
        QWidget* nativeOwner = d.wizardScreen(w) ? nullptr : expected;
        EXPECT_EQ(handleOf(&w)->transientParent(), handleOf(nativeOwner));
        // Window managers read an owner only from a dialog window; an unowned one is a
        // plain window (a dialog without owner would float above the whole program).
        EXPECT_EQ(w.windowType(), nativeOwner ? Qt::Dialog : Qt::Window);
        EXPECT_EQ(FormRegistry::current(), &w);
    }
}

TEST(WindowOwner, AStepBackNeverMakesTwoWindowsOwnEachOther)
{
    Desk d;
    d.main.showForm();
    d.data.showForm();
    d.sum.showForm(); // the next screen
    ASSERT_EQ(d.sum.owner(), &d.data);
    d.data.hideForm();
    d.sum.hideForm();
    // The back step: the first screen shown again from the one it opened.
    d.sum.showForm();
    d.data.showForm();
    EXPECT_EQ(d.data.owner(), &d.sum);
    EXPECT_EQ(d.sum.owner(), &d.main) << "the link back to data is replaced by data's own owner";
    // The wizard's screens stay windows of their own in the window system, whatever
    // their links in the program.
    for (frmPlain* f : {&d.data, &d.sum}) {
        EXPECT_EQ(handleOf(f)->transientParent(), nullptr) << f->name().toStdString();
        EXPECT_EQ(f->windowType(), Qt::Window) << f->name().toStdString();
    }
    // And forward again.
    d.sum.hideForm();
    d.sum.showForm();
    EXPECT_EQ(d.sum.owner(), &d.data);
    EXPECT_EQ(d.data.owner(), &d.main);
    for (Form* f = &d.sum; f; f = f->owner())
        ASSERT_NE(f->owner(), &d.sum) << "a chain of owners never comes back";
    // A tool window opened from the screen now on the screen is the screen's there.
    d.tool.showForm();
    EXPECT_EQ(d.tool.owner(), &d.sum);
    EXPECT_EQ(handleOf(&d.tool)->transientParent(), handleOf(&d.sum));
}

TEST(WindowOwner, AVisibleWindowKeepsItsOwnerWhenAnotherBringsItForward)
{
    Desk d;
    d.main.showForm();
    d.tool.showForm();
    d.data.showForm();
    d.tool.showForm();
    EXPECT_EQ(d.tool.owner(), &d.main);
    EXPECT_EQ(d.tool.windowType(), Qt::Dialog);
    // A close box greyed and given back re-creates the window's flags; the owner stays.
    d.tool.setCloseBoxEnabled(false);
    d.tool.setCloseBoxEnabled(true);
    EXPECT_TRUE(d.tool.isVisible());
    EXPECT_EQ(handleOf(&d.tool)->transientParent(), handleOf(&d.main));
}

TEST(WindowOwner, BoxesAndDialogsBelongToTheWindowThatAsked)
{
    struct Case {
        const char* name;
        std::function<void(Desk&)> before;
        frmPlain Desk::*owner;
    };
    const Case cases[] = {
        {"no window yet", [](Desk&) {}, nullptr},
        {"the main window", [](Desk& d) { d.main.showForm(); }, &Desk::main},
        {"a tool window", [](Desk& d) { d.main.showForm(); d.tool.showForm(); }, &Desk::tool},
        {"the wait dialog, above which the box must stand",
         [](Desk& d) { d.main.showForm(); d.wait.showForm(); }, &Desk::wait},
        {"a screen that hid itself: the nearest of its owners on the screen",
         [](Desk& d) { d.main.showForm(); d.data.showForm(); d.data.hideForm(); }, &Desk::main},
    };
    QtMessageBox msg;
    QtDialogs dialogs;
    const std::pair<const char*, std::function<void()>> asks[] = {
        {"message box", [&] { msg.show(QStringLiteral("?"), MsgIcon::Question, MsgButtons::YesNo, QString()); }},
        {"input box", [&] { dialogs.inputBox(QStringLiteral("p"), QStringLiteral("t"), QString()); }},
        {"open dialog", [&] { dialogs.openFileName(QStringLiteral("t"), QDir::tempPath(), QStringLiteral("*.*")); }},
        {"save dialog", [&] { dialogs.saveFileName(QStringLiteral("t"), QDir::tempPath(), QStringLiteral("*.*")); }},
    };
    for (const Case& c : cases) {
        for (const auto& [what, ask] : asks) {
            SCOPED_TRACE(std::string(c.name) + ", " + what);
            Desk d;
            c.before(d);
            QWindow* seen = reinterpret_cast<QWindow*>(1);
            bool childWidget = true;
            whenModalShows([&](QWidget* w) {
                seen = w->windowHandle()->transientParent();
                childWidget = w->parentWidget() != nullptr;
                qobject_cast<QDialog*>(w)->reject();
            });
            ask();
            EXPECT_EQ(seen, c.owner ? handleOf(&(d.*c.owner)) : nullptr);
            EXPECT_FALSE(childWidget) << "a child widget would be greyed with its window";
        }
    }
}

// ---- minimised windows ----------------------------------------------------------------------

namespace {

bool minimised(const QWidget& w) { return w.windowState() & Qt::WindowMinimized; }

// What the program does after a window changed its state runs from the event loop.
void letTheProgramLook()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

// Every desktop lists a plain window of the program (a taskbar entry), the main
// window and the wizard's screens that stand in for it, not always one that belongs
// to another, and a window whose owner the program hid may be listed nowhere: the
// user could never bring such a window back once it is minimised. The program
// minimised as a whole, or left with a screen minimised, stays so.
TEST(WindowState, AMinimisedWindowComesBackWhenNothingOfTheProgramWouldStayReachable)
{
    struct Case {
        const char* name;
        std::function<void(Desk&)> before;
        std::vector<frmPlain Desk::*> minimise; // in this order, as window managers do
        std::function<void(Desk&)> after;       // then, with the windows minimised
        bool comesBack;
    };
    auto wizard = [](Desk& d) {
        d.main.showForm();
        d.data.showForm();
        d.main.hideForm();
    };
    auto none = [](Desk&) {};
    const Case cases[] = {
        {"a wizard screen, the main window hidden", wizard, {&Desk::data}, none, false},
        {"a tool window and the screen that follows it into the minimised state, the main window hidden",
         [&](Desk& d) { wizard(d); d.tool.showForm(); }, {&Desk::tool, &Desk::data}, none, false},
        {"a wizard screen and the tool window a window manager takes along, the main window hidden",
         [&](Desk& d) { wizard(d); d.tool.showForm(); }, {&Desk::data, &Desk::tool}, none, false},
        {"one of two screens while the other stays shown",
         [&](Desk& d) { wizard(d); d.sum.showForm(); }, {&Desk::sum}, none, false},
        {"one of two screens, the other hidden afterwards",
         [&](Desk& d) { wizard(d); d.sum.showForm(); }, {&Desk::sum}, [](Desk& d) { d.data.hideForm(); },
         false},
        {"the main window alone: the desktop lists it", [](Desk& d) { d.main.showForm(); }, {&Desk::main}, none,
         false},
        {"a tool window with the main window that owns it",
         [](Desk& d) { d.main.showForm(); d.tool.showForm(); }, {&Desk::main, &Desk::tool}, none, false},
        {"a tool window left alone, the screen that owns it hidden",
         [&](Desk& d) { wizard(d); d.tool.showForm(); d.data.hideForm(); }, {&Desk::tool}, none, true},
        {"the wait dialog of a step, the window it reports on hidden under it: a plain window, listed",
         [](Desk& d) { d.main.showForm(); d.wait.showForm(); d.main.hideForm(); }, {&Desk::wait}, none, false},
        {"the wait dialog of a step, the wizard screen it reports on hidden under it",
         [&](Desk& d) { wizard(d); d.wait.showForm(); d.data.hideForm(); }, {&Desk::wait}, none, false},
        {"a tool window of the main window, the main window hidden afterwards",
         [](Desk& d) { d.main.showForm(); d.tool.showForm(); }, {&Desk::tool}, [](Desk& d) { d.main.hideForm(); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        c.before(d);
        for (frmPlain Desk::*w : c.minimise) {
            (d.*w).setFormWindowState(FormWindowState::Minimized);
            letTheProgramLook();
        }
        c.after(d);
        letTheProgramLook();
        for (frmPlain Desk::*w : c.minimise) {
            SCOPED_TRACE((d.*w).name().toStdString());
            EXPECT_TRUE((d.*w).isVisible());
            EXPECT_EQ((d.*w).formWindowState(), c.comesBack ? FormWindowState::Normal : FormWindowState::Minimized);
        }
    }
}

// A box is answered before anything else can be done: minimised (alone, or with the
// window it belongs to), it comes straight back, even where the main window could
// be restored from the desktop, whose windows the box blocks.
TEST(WindowState, AMessageBoxNeverWaitsMinimised)
{
    struct Case {
        const char* name;
        std::function<void(Desk&)> before;
        frmPlain Desk::*alsoMinimised; // with the box; null: none
    };
    const Case cases[] = {
        {"over the main window", [](Desk& d) { d.main.showForm(); }, nullptr},
        {"over the main window, minimised with it", [](Desk& d) { d.main.showForm(); }, &Desk::main},
        {"over a wizard screen, the main window hidden, minimised with it",
         [](Desk& d) { d.main.showForm(); d.data.showForm(); d.main.hideForm(); }, &Desk::data},
    };
    QtMessageBox msg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        c.before(d);
        bool cameBack = false;
        Qt::WindowFlags flags;
        whenModalShows([&](QWidget* box) {
            flags = box->windowFlags();
            box->setWindowState(Qt::WindowMinimized);
            if (c.alsoMinimised)
                (d.*c.alsoMinimised).setFormWindowState(FormWindowState::Minimized);
            cameBack = pumpUntil([&] { return !minimised(*box); }) && box->isVisible();
            answerYesIfOpen(box);
        });
        EXPECT_EQ(msg.show(QStringLiteral("?"), MsgIcon::Question, MsgButtons::YesNo, QString()), MsgAnswer::Yes);
        EXPECT_TRUE(cameBack);
        // Only a close box, for window managers that draw what the window asks for.
        const Qt::WindowFlags buttons = Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
        EXPECT_EQ(flags & buttons, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    }
}

// ---- place ----------------------------------------------------------------------------------

TEST(WindowPlace, EveryWindowOpensCentredOnItsOpenerAndStaysOnTheScreenAtEveryShowing)
{
    const QRect avail = available();
    struct Case {
        const char* name;
        QPoint openerAt;     // top-left of the opener's frame
        int w, h;            // the window's outer size in twips
        Form::Placement placement;
    };
    const int bigW = (avail.width() + 40) * 15, bigH = (avail.height() + 40) * 15;
    const Case cases[] = {
        {"small, opener in the middle", avail.center() - QPoint(200, 200), 3000, 2000,
         Form::Placement::CentreOnOpener},
        {"small, opener at the top-left corner", avail.topLeft(), 6000, 4500, Form::Placement::CentreOnOpener},
        {"small, opener at the bottom-right corner", avail.bottomRight() - QPoint(399, 399), 6000, 4500,
         Form::Placement::CentreOnOpener},
        {"as big as the screen", avail.center() - QPoint(200, 200), avail.width() * 15, avail.height() * 15,
         Form::Placement::CentreOnOpener},
        {"bigger than the screen", avail.topLeft(), bigW, bigH, Form::Placement::CentreOnOpener},
        {"centre of the screen whatever opened it", avail.topLeft(), 3000, 2000, Form::Placement::CentreOfScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmPlain opener(QStringLiteral("frmOpenerStandIn"), 6000, 6000);
        frmPlain w(QStringLiteral("frmPlacedStandIn"), c.w, c.h);
        w.setPlacement(c.placement);
        opener.showForm();
        opener.QWidget::move(c.openerAt);
        const QRect anchor = c.placement == Form::Placement::CentreOfScreen ? avail : opener.frameGeometry();
        const QSize outer(c.w / 15, c.h / 15);
        const QPoint centred = anchor.center() - QPoint(outer.width() / 2, outer.height() / 2);
        const QPoint expected(
            std::max(avail.left(), std::min(centred.x(), avail.left() + avail.width() - outer.width())),
            std::max(avail.top(), std::min(centred.y(), avail.top() + avail.height() - outer.height())));
        auto onScreen = [&] {
            const QRect f = w.frameGeometry();
            return f.top() >= avail.top() && f.left() >= avail.left() &&
                   (f.width() > avail.width() || f.right() <= avail.right()) &&
                   (f.height() > avail.height() || f.bottom() <= avail.bottom());
        };

        // First showing: centred on the opener (or the screen), moved only as far as
        // the screen needs.
        w.showForm();
        EXPECT_EQ(w.frameGeometry().topLeft(), expected);
        EXPECT_TRUE(onScreen());
        // Hidden and shown again: where it was.
        w.hideForm();
        w.showForm();
        EXPECT_EQ(w.frameGeometry().topLeft(), expected);
        // Moved off the screen by code while shown: back on it.
        w.move(-3000, -3000);
        EXPECT_TRUE(onScreen()) << w.frameGeometry().x() << "," << w.frameGeometry().y();
        w.move(avail.right() * 15, avail.bottom() * 15);
        EXPECT_TRUE(onScreen()) << w.frameGeometry().x() << "," << w.frameGeometry().y();
        // Hidden while off the screen: on it again at the next showing.
        w.hideForm();
        w.QWidget::move(avail.left() - 500, avail.top() - 300);
        w.showForm();
        EXPECT_TRUE(onScreen()) << w.frameGeometry().x() << "," << w.frameGeometry().y();
        // Closed and opened again: the rule once more, wherever it was left.
        w.unload();
        w.showForm();
        EXPECT_EQ(w.frameGeometry().topLeft(), expected);
        w.unload();
        opener.unload();
    }
}

TEST(WindowPlace, TheFirstWindowOpensInTheMiddleOfTheScreen)
{
    frmPlain main(QStringLiteral("frmMainStandIn"), 6000, 4500);
    main.setRootWindow(true);
    main.showForm();
    const QRect avail = available();
    const QPoint off = main.frameGeometry().center() - avail.center();
    EXPECT_LE(std::abs(off.x()), 1);
    EXPECT_LE(std::abs(off.y()), 1);
    main.unload();
}

namespace {

// A window manager that puts its frame round a window only some time after the
// window is shown, as X11 window managers do; the frame is known from then on,
// also while the window is hidden.
class frmLateFrame : public frmPlain {
public:
    using frmPlain::frmPlain;
    QMargins frame;
    void frameArrives(const QMargins& m)
    {
        frame = m;
        QMoveEvent e(pos(), pos());
        QApplication::sendEvent(this, &e);
    }

protected:
    QMargins currentFrameMargins() const override { return frame; }
};

} // namespace

// Before a window's first showing its frame is not known: it is placed for the
// frame round its owner, and placed once more for its own when that turns out
// different, unless it was moved in between. Closed and opened again, it opens
// where its first opening settled.
TEST(WindowPlace, AWindowPlacedBeforeItsFrameIsKnownOpensWhereItsFrameBelongs)
{
    const QMargins openerFrame(4, 24, 4, 4);
    struct Case {
        const char* name;
        bool openerFramed;   // the opener is on the screen with its frame
        QMargins ownFrame;   // the frame the window manager gives the window
        bool movedMeanwhile; // moved between its showing and its frame's arrival
    };
    const Case cases[] = {
        {"the same frame as its opener's", true, openerFrame, false},
        {"another frame than its opener's", true, QMargins(2, 18, 2, 2), false},
        {"another frame, moved before it came", true, QMargins(2, 18, 2, 2), true},
        {"no window framed yet", false, openerFrame, false},
    };
    const QRect avail = available();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmLateFrame opener(QStringLiteral("frmOpenerStandIn"), 6000, 6000);
        frmLateFrame w(QStringLiteral("frmPlacedStandIn"), 4500, 3000);
        opener.setRootWindow(true);
        if (c.openerFramed) {
            opener.showForm();
            opener.frameArrives(openerFrame);
            opener.QWidget::move(avail.topLeft() + QPoint(300, 200));
        }
        const QRect anchor = c.openerFramed ? opener.geometry().marginsAdded(openerFrame) : avail;
        const QPoint frameAt = anchor.center() - QPoint(4500 / 15 / 2, 3000 / 15 / 2);

        w.showForm();
        const QPoint guess = c.openerFramed ? QPoint(openerFrame.left(), openerFrame.top()) : QPoint();
        EXPECT_EQ(w.geometry().topLeft(), frameAt + guess) << "the client area placed for the frame it expects";
        const QPoint movedTo = w.geometry().topLeft() + QPoint(37, 23);
        if (c.movedMeanwhile)
            w.QWidget::move(movedTo - (w.geometry().topLeft() - w.QWidget::pos()));
        w.frameArrives(c.ownFrame);
        const QPoint settled = w.geometry().topLeft();
        if (c.movedMeanwhile)
            EXPECT_EQ(settled, movedTo) << "a window moved before its frame came stays where it was moved";
        else
            EXPECT_EQ(settled - QPoint(c.ownFrame.left(), c.ownFrame.top()), frameAt) << "its frame centred";
        EXPECT_EQ(QPoint(w.left(), w.top()), (settled - QPoint(c.ownFrame.left(), c.ownFrame.top())) * 15);

        // Closed and opened again, twice: where the first opening settled, or, for a
        // window moved away from there, centred as the rule says.
        const QPoint again = c.movedMeanwhile ? frameAt + QPoint(c.ownFrame.left(), c.ownFrame.top()) : settled;
        for (int opening = 2; opening <= 3; ++opening) {
            SCOPED_TRACE(opening);
            w.unload();
            w.showForm();
            EXPECT_EQ(w.geometry().topLeft(), again);
            w.frameArrives(c.ownFrame);
            EXPECT_EQ(w.geometry().topLeft(), again);
        }
        w.unload();
        opener.unload();
    }
}

// ---- the keyboard when a window closes -----------------------------------------------------

TEST(WindowFocus, ClosingAWindowGivesTheKeyboardBackToItsOwner)
{
    struct Case {
        const char* name;
        std::function<void(Desk&)> close;
    };
    const Case cases[] = {
        {"unloaded by code", [](Desk& d) { d.tool.unload(); }},
        {"closed by the user", [](Desk& d) { d.tool.userClose(); }},
        {"hidden", [](Desk& d) { d.tool.hideForm(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        d.main.showForm();
        d.data.showForm();
        d.tool.showForm();
        ASSERT_EQ(d.tool.owner(), &d.data);
        ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &d.tool; }));
        c.close(d);
        EXPECT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &d.data; }))
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
        EXPECT_EQ(FormRegistry::current(), &d.data);
    }
}

TEST(WindowFocus, ClosingAWindowInTheBackLeavesTheKeyboardWhereItIs)
{
    Desk d;
    d.main.showForm();
    d.tool.showForm();
    d.data.showForm();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &d.data; }));
    d.tool.unload();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &d.data);
    EXPECT_EQ(FormRegistry::current(), &d.data);
}

// ---- the keyboard when a step or a long task ends ---------------------------------------

// A screen whose command (its button) greys it while a task runs, lets what the case
// makes happen meanwhile happen, and ends by giving the keyboard back to `backTo` (the
// screen itself, or the screen a step goes on to) the program's one way.
class frmTask : public frmPlain {
public:
    CommandButton* Command1;
    std::function<void()> meanwhile;
    QWidget* backTo = this;
    explicit frmTask(const QString& name) : frmPlain(name, 4500, 3000)
    {
        Command1 = new CommandButton(this);
        Command1->setObjectName(QStringLiteral("Command1"));
        Command1->Click = [this] {
            setEnabled(false);
            if (meanwhile)
                meanwhile();
            setEnabled(true);
            giveKeyboardBackAfterTask(backTo);
        };
    }

protected:
    void designControls() override
    {
        frmPlain::designControls();
        Command1->move(120, 120, 1500, 500);
        Command1->setCaption(QStringLiteral("実行(&R)"));
    }
};

// The window the keyboard is with, by name, for a failure's message.
std::string activeName()
{
    QWidget* w = QApplication::activeWindow();
    return w ? w->objectName().toStdString() : std::string("none");
}

// A long task ends: the screen its command ran on (or the screen a step goes on to)
// comes back with the keyboard where the user did nothing meanwhile, or only went
// through windows of the task's own that are gone by then (a box it asked); the
// user's last press or key since the command began, on another window still there,
// stands. The command's own click counts for nothing, nor does one on the greyed
// screen itself. Before, the task ended with the toolkit's activation of the screen,
// which took the keyboard from the memo the user went on in.
TEST(WindowFocus, ALongTaskEndsWithTheScreenBackUnlessTheUserWentOnElsewhere)
{
    struct Case {
        const char* name;
        bool startedOnTheOther; // the command runs on another screen and steps to this one
        std::function<void(frmPlain& memo, frmTask& screen)> meanwhile;
        bool memoKeeps; // else the screen has the keyboard
    };
    const auto windowSystemGivesItTo = [](QWidget& w) {
        w.activateWindow();
        QApplication::processEvents();
    };
    const auto answerTheBox = [] {
        whenModalShows([](QWidget* box) { hk::test::keyClick(box, Qt::Key_Return); });
        QMessageBox box(QMessageBox::Information, QStringLiteral("box"), QStringLiteral("完了しました。"),
                        QMessageBox::Ok);
        box.exec();
    };
    const Case cases[] = {
        {"nothing: the window system gives the memo the keyboard as the task's wait dialog goes", false,
         [&](frmPlain& memo, frmTask&) { windowSystemGivesItTo(memo); }, false},
        {"the memo clicked", false,
         [&](frmPlain& memo, frmTask&) {
             windowSystemGivesItTo(memo);
             hk::test::clickAt(&memo, QPoint(20, 20));
         },
         true},
        {"a key typed in the memo", false,
         [&](frmPlain& memo, frmTask&) {
             windowSystemGivesItTo(memo);
             hk::test::keyClick(&memo, Qt::Key_X);
         },
         true},
        {"the memo clicked, then a box the task asked answered with a key", false,
         [&](frmPlain& memo, frmTask&) {
             windowSystemGivesItTo(memo);
             hk::test::clickAt(&memo, QPoint(20, 20));
             answerTheBox();
             windowSystemGivesItTo(memo);
         },
         false},
        {"the greyed screen itself clicked", false,
         [&](frmPlain& memo, frmTask& screen) {
             windowSystemGivesItTo(memo);
             hk::test::clickAt(&screen, QPoint(20, 20));
         },
         false},
        {"a step from another screen, left shown, whose button started it", true,
         [&](frmPlain& memo, frmTask&) { windowSystemGivesItTo(memo); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmTask screen(QStringLiteral("frmScreenStandIn"));
        frmTask other(QStringLiteral("frmOtherStandIn"));
        frmPlain memo(QStringLiteral("frmMemoStandIn"), 3000, 3000);
        memo.setRootWindow(true);
        screen.showForm();
        other.showForm();
        memo.showForm();
        frmTask& started = c.startedOnTheOther ? other : screen;
        started.backTo = &screen;
        started.meanwhile = [&] { c.meanwhile(memo, screen); };
        windowSystemGivesItTo(started);
        ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &started; })) << activeName();

        hk::test::clickAt(&started, hk::test::pointIn(started.Command1));
        // Whatever the window system was asked is handled.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), c.memoKeeps ? static_cast<QWidget*>(&memo) : &screen)
            << activeName();
        EXPECT_TRUE(screen.isEnabled());
        for (Form* f : {static_cast<Form*>(&memo), static_cast<Form*>(&other), static_cast<Form*>(&screen)})
            f->unload();
    }
}

// A window with a button the keyboard reaches by its access key.
class frmKeyed : public frmPlain {
public:
    CommandButton* Command1;
    int clicks = 0;
    explicit frmKeyed(const QString& name) : frmPlain(name, 3000, 2000)
    {
        Command1 = new CommandButton(this);
        Command1->setObjectName(QStringLiteral("Command1"));
        Command1->Click = [this] { ++clicks; };
    }

protected:
    void designControls() override
    {
        frmPlain::designControls();
        Command1->move(120, 120, 1500, 500);
        Command1->setCaption(QStringLiteral("検索(&V)"));
    }
};

// A click on a greyed window (one that opened another and waits for it) makes it
// the active window, as the window manager gives the keyboard to what is clicked;
// the window it opened comes forward with the keyboard, so its access keys work
// at once.
TEST(WindowFocus, AClickOnAGreyedOpenerGivesTheKeyboardToTheWindowItOpened)
{
    struct Case {
        const char* name;
        bool greyed;         // the opener waits for the window it opened
        bool onItsBody;      // a click in its client area, else on its title bar
        bool clickTheMain;   // the main window (greyed too) above the opener is clicked
        bool secondWindow;   // the opener opened a second window, the user went back to the first
    };
    const Case cases[] = {
        {"a click on the greyed opener's body", true, true, false, false},
        {"a click on the greyed opener's title bar", true, false, false, false},
        {"a click on the greyed window two owners up", true, true, true, false},
        {"of two windows it opened, the one last worked in", true, true, false, true},
        {"an opener that is not greyed keeps the keyboard", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        frmKeyed search(QStringLiteral("frmSearchStandIn"));
        frmKeyed other(QStringLiteral("frmOtherStandIn"));
        d.main.showForm();
        d.data.showForm();
        search.showForm();
        if (c.secondWindow) {
            d.data.showForm();
            other.showForm();
            ASSERT_EQ(other.owner(), &d.data);
            ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &other; }));
            search.activateWindow();
        }
        ASSERT_EQ(search.owner(), &d.data);
        ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &search; }));
        d.data.setEnabled(!c.greyed);
        if (c.clickTheMain)
            d.main.setEnabled(false);

        Form& clicked = c.clickTheMain ? static_cast<Form&>(d.main) : static_cast<Form&>(d.data);
        clicked.activateWindow();
        QApplication::processEvents();
        if (c.onItsBody)
            hk::test::clickAt(&clicked, QPoint(20, 20));
        QWidget* expected = c.greyed ? static_cast<QWidget*>(&search) : static_cast<QWidget*>(&d.data);
        EXPECT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == expected; }))
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
        QApplication::processEvents();
        QWidget* keys = QApplication::activeWindow() ? QApplication::activeWindow() : &clicked;
        hk::test::keyClick(keys, Qt::Key_V, Qt::AltModifier);
        // The access key presses the button for a moment before its click; a key that
        // pressed no button has nothing to come.
        EXPECT_TRUE(pumpUntil([&] { return !search.Command1->isDown() && !other.Command1->isDown(); }));
        EXPECT_EQ(search.clicks, c.greyed ? 1 : 0) << "its access key";
        EXPECT_EQ(other.clicks, 0);
        if (c.greyed) {
            EXPECT_EQ(FormRegistry::current(), &search);
        }
        search.unload();
        other.unload();
    }
}

// ---- Qt's own texts ---------------------------------------------------------------------------

TEST(DesktopSetUp, StandardButtonsAndFileDialogsReadJapanese)
{
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
    if (!QFile::exists(qm))
        GTEST_SKIP() << "no Japanese Qt translations on this machine: " << qm.toStdString();
    setUpDesktop(*qobject_cast<QApplication*>(QCoreApplication::instance()));

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                         QDialogButtonBox::Open | QDialogButtonBox::Close);
    for (auto b : {QDialogButtonBox::Cancel, QDialogButtonBox::Save, QDialogButtonBox::Open, QDialogButtonBox::Close}) {
        const QString text = box.button(b)->text();
        SCOPED_TRACE(text.toStdString());
        bool japanese = false;
        for (QChar ch : text)
            japanese = japanese || (ch.unicode() >= 0x3040 && ch.unicode() <= 0x9FFF);
        EXPECT_TRUE(japanese);
    }
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));

    // The file dialog's own labels too.
    QFileDialog dlg(nullptr, QStringLiteral("t"), QDir::tempPath());
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_FALSE(labels.join(QLatin1Char('|')).contains(QStringLiteral("Look in"))) << labels.join('|').toStdString();
    EXPECT_FALSE(labels.join(QLatin1Char('|')).contains(QStringLiteral("File name"))) << labels.join('|').toStdString();
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("IPAPGothic"));
}

// ---- an end from outside ----------------------------------------------------------------------

TEST(EndFromOutside, EachSignalReachesTheEventLoopOnce)
{
    for (int sig : EndSignals::handled) {
        SCOPED_TRACE(sig);
        QList<int> seen;
        {
            EndSignals ends([&seen](int s) { seen << s; });
            ASSERT_TRUE(ends.isActive());
            ASSERT_EQ(::raise(sig), 0);
            EXPECT_TRUE(seen.isEmpty()) << "nothing runs inside the signal handler";
            EXPECT_TRUE(pumpUntil([&] { return !seen.isEmpty(); }));
            QApplication::processEvents();
            EXPECT_EQ(seen, QList<int>{sig});
        }
        // Gone with the object: the signal's default action is back.
        struct sigaction now = {};
        ::sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

TEST(EndFromOutside, EndsTheRootWindowWithoutItsQuestion)
{
    frmPlain root(QStringLiteral("frmMainStandIn"));
    root.setRootWindow(true);
    int questions = 0;
    // The root window's own exit asks first, as the main window does.
    root.onQueryUnload = [&](bool& cancel, UnloadMode mode) {
        if (mode == UnloadMode::AppWindows)
            return;
        ++questions;
        QtMessageBox msg;
        cancel = msg.show(QStringLiteral("終了しますか？"), MsgIcon::Question, MsgButtons::YesNoCancel, QString()) !=
                 MsgAnswer::Yes;
    };
    OutsideEnd end(root);
    root.showForm();

    // During the start-up (the root's load): nothing yet, then at its end.
    end.request();
    EXPECT_TRUE(root.isLoaded());
    end.setReady();
    EXPECT_FALSE(root.isLoaded());
    ASSERT_EQ(root.unloadModes.size(), 1u);
    EXPECT_EQ(root.unloadModes[0], UnloadMode::AppWindows);
    EXPECT_EQ(questions, 0);

    // While the user's own exit asks its question: the question goes, the end follows.
    OutsideEnd again(root);
    again.setReady();
    root.unloadModes.clear();
    root.showForm();
    whenModalShows([&](QWidget* w) {
        again.request();
        answerYesIfOpen(w);
    });
    EXPECT_FALSE(root.userClose()) << "the question was answered by its close button";
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(pumpUntil([&] { return !root.isLoaded(); }));
    EXPECT_EQ(root.unloadModes, std::vector<UnloadMode>{UnloadMode::AppWindows});
}

TEST(EndFromOutside, AQuestionOfTheStartUpIsAnsweredByItsCloseButton)
{
    frmPlain root(QStringLiteral("frmMainStandIn"));
    OutsideEnd end(root);
    MsgAnswer answer = MsgAnswer::Yes;
    whenModalShows([&](QWidget* w) {
        end.request();
        answerYesIfOpen(w);
    });
    QtMessageBox msg;
    answer = msg.show(QStringLiteral("このまま起動しますか？"), MsgIcon::Question, MsgButtons::YesNoCancel, QString());
    EXPECT_EQ(answer, MsgAnswer::Cancel);
    EXPECT_TRUE(end.requested());
}

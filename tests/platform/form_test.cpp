// The form life cycle: load applies the design state, unload keeps the object and
// its members, QueryUnload can refuse, and the registry knows what is loaded.
#include "platform/appfilters.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/handlerscope.h"
#include "platform/realservices.h"
#include "support/pointer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

using namespace hk;
using hk::test::whenModalShows;

namespace {

class frmSample : public Form {
public:
    ListBox* List1;
    CheckBox* Check1;
    TextBox* Text1;
    CommandButton* Command1;
    Label* Label1;

    // Members live as long as the object, across unloads.
    int loads = 0;
    int activations = 0;
    int checkClicks = 0;
    bool refuse = false;
    std::vector<UnloadMode> queried;
    std::vector<bool> finishedAtQuery, finishedAtUnload; // loadFinished() in each handler
    int unloads = 0;
    int formMoves = 0, formDowns = 0, formClicks = 0;
    std::function<void()> onLoad;

    frmSample() : Form(QStringLiteral("frmSample"))
    {
        List1 = new ListBox(this);
        List1->setObjectName(QStringLiteral("List1"));
        Check1 = new CheckBox(this);
        Check1->setObjectName(QStringLiteral("Check1"));
        Text1 = new TextBox(this);
        Text1->setObjectName(QStringLiteral("Text1"));
        Command1 = new CommandButton(this);
        Command1->setObjectName(QStringLiteral("Command1"));
        Label1 = new Label(this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Check1->Click = [this] { ++checkClicks; };
        Command1->Click = [this] { unload(); Label1->setCaption(QStringLiteral("after")); };
    }

protected:
    void designControls() override
    {
        setCaption(QStringLiteral("サンプル"));
        move(1500, 1500, 6000, 4500);
        for (const char* s : {"01", "02", "03"})
            List1->addItem(QString::fromLatin1(s));
        Check1->setValue(1);
        Check1->move(120, 120, 1500, 255);
        Text1->setMaxLength(17);
        Label1->setBackColor(0xC0FFC0);
        Command1->setCaption(QStringLiteral("閉じる(&C)"));
    }
    void Form_Load() override
    {
        ++loads;
        if (onLoad)
            onLoad();
    }
    void Form_Activate() override { ++activations; }
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override
    {
        queried.push_back(mode);
        finishedAtQuery.push_back(loadFinished());
        cancel = refuse;
    }
    void Form_Unload(bool&) override
    {
        ++unloads;
        finishedAtUnload.push_back(loadFinished());
    }
    void Form_MouseMove(int, int, double, double) override { ++formMoves; }
    void Form_MouseDown(int, int, double, double) override { ++formDowns; }
    void Form_Click() override { ++formClicks; }
};

struct FormTest : ::testing::Test {
    frmSample f;
    void TearDown() override { f.unload(); }
};

TEST_F(FormTest, LoadAppliesTheDesignWithoutRunningHandlers)
{
    EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frmSample")));
    f.load();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(FormRegistry::isLoaded(QStringLiteral("frmSample")));
    EXPECT_EQ(FormRegistry::find(QStringLiteral("frmSample")), &f);
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(f.checkClicks, 0) << "design values raise no Click";
    EXPECT_EQ(f.Check1->value(), 1);
    EXPECT_EQ(f.List1->listCount(), 3);
    EXPECT_EQ(f.caption(), QStringLiteral("サンプル"));
    EXPECT_FALSE(f.isVisible()) << "loading does not show";
    f.load(); // already loaded: nothing again
    EXPECT_EQ(f.loads, 1);
    // After the design, setting values runs handlers as usual.
    f.Check1->setValue(0);
    EXPECT_EQ(f.checkClicks, 1);
}

TEST_F(FormTest, ReloadRestoresTheDesignStateAndKeepsMembers)
{
    f.showForm();
    f.List1->addItem(QStringLiteral("04"));
    f.List1->setListIndex(1);
    f.Check1->setValue(0);
    f.Text1->setText(QStringLiteral("typed"));
    f.Label1->setBackColor(0x0000FF);
    f.Label1->setVisible(false);
    f.Command1->setEnabled(false);
    f.Check1->move(3000, 3000);
    ListBox* const listBefore = f.List1;

    ASSERT_TRUE(f.unload());
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frmSample")));
    EXPECT_EQ(f.checkClicks, 1) << "members survive the unload";

    f.showForm();
    EXPECT_EQ(f.loads, 2);
    EXPECT_EQ(f.List1, listBefore) << "controls are the same objects";
    EXPECT_EQ(f.List1->items(), (QStringList{"01", "02", "03"}));
    EXPECT_EQ(f.List1->listIndex(), -1);
    EXPECT_EQ(f.Check1->value(), 1);
    EXPECT_EQ(f.Check1->left(), 120);
    EXPECT_EQ(f.Text1->text(), QString());
    EXPECT_EQ(f.Text1->maxLength(), 17);
    EXPECT_EQ(f.Label1->backColor(), 0xC0FFC0u);
    EXPECT_TRUE(f.Label1->visible());
    EXPECT_TRUE(f.Command1->enabled());
    EXPECT_EQ(f.checkClicks, 1);
}

TEST_F(FormTest, QueryUnloadReceivesTheReasonAndCanRefuse)
{
    f.showForm();
    f.refuse = true;
    EXPECT_FALSE(f.unload());
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.close()) << "the close box is refused the same way";
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.unload(UnloadMode::AppWindows));
    ASSERT_EQ(f.queried.size(), 3u);
    EXPECT_EQ(f.queried[0], UnloadMode::Code);
    EXPECT_EQ(f.queried[1], UnloadMode::ControlMenu);
    EXPECT_EQ(f.queried[2], UnloadMode::AppWindows);
    EXPECT_EQ(f.unloads, 0) << "a refused QueryUnload skips Unload";

    f.refuse = false;
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_TRUE(f.unload()) << "unloading an unloaded form is harmless";
    EXPECT_EQ(f.unloads, 1);
}

namespace {

// Counts the times a window is hidden.
struct HideCount : QObject {
    int hidden = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            ++hidden;
        return false;
    }
};

} // namespace

TEST_F(FormTest, DisabledWindowOrGreyedCloseBoxIgnoresTheUser)
{
    f.showForm();
    f.setEnabled(false);
    EXPECT_FALSE(f.enabled());
    EXPECT_FALSE(f.Command1->isEnabled()) << "the whole window is blocked";
    EXPECT_TRUE(f.Command1->enabled()) << "the control's own setting stays";
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isLoaded());
    f.setEnabled(true);
    // Greyed on the window as it is: through QWidget::setWindowFlags it would be
    // hidden and shown again.
    QWindow* native = f.windowHandle();
    const WId id = f.winId();
    const QRect at = f.geometry();
    HideCount hides;
    f.installEventFilter(&hides);
    f.setCloseBoxEnabled(false);
    f.removeEventFilter(&hides);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f.isVisible()) << "greying the close box keeps the window shown";
    EXPECT_EQ(hides.hidden, 0) << "the window was hidden and shown again";
    EXPECT_EQ(f.windowHandle(), native);
    EXPECT_EQ(f.winId(), id);
    EXPECT_EQ(f.geometry(), at);
    EXPECT_FALSE(native->flags() & Qt::WindowCloseButtonHint) << "the window system was not told";
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.queried.empty());
    EXPECT_TRUE(f.unload()) << "code can still unload it";
}

TEST_F(FormTest, AHandlerMayUnloadItsOwnForm)
{
    f.showForm();
    f.Command1->click(); // unloads, then goes on touching its controls
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.Label1->caption(), QStringLiteral("after"));
    f.showForm();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.Label1->caption(), QString());
}

TEST_F(FormTest, FormLoadMayUnloadAgain)
{
    f.onLoad = [this] { f.unload(); };
    f.showForm();
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.isVisible());
}

// A window's unload handlers learn whether its load ran to its end: one unloaded
// from inside its own load (a box it shows, the program's end meanwhile, or its
// own refusal) must hand over and save nothing.
TEST_F(FormTest, UnloadHandlersKnowWhetherTheLoadRanToItsEnd)
{
    const struct {
        const char* name;
        std::function<void(frmSample&)> duringLoad;
        bool loadedAfter;
    } cases[] = {
        {"a load that ran to its end", [](frmSample&) {}, true},
        {"unloaded by the program's end while the load's box is open",
         [](frmSample& w) {
             whenModalShows([&w](QWidget*) { w.unload(UnloadMode::AppWindows); });
             QtMessageBox box;
             box.show(QStringLiteral("一部を読み込めませんでした"), MsgIcon::Exclamation, MsgButtons::Ok, QString());
         },
         false},
        {"the load unloads its own window", [](frmSample& w) { w.unload(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.queried.clear();
        f.finishedAtQuery.clear();
        f.finishedAtUnload.clear();
        bool finishedInsideLoad = true;
        f.onLoad = [&] {
            finishedInsideLoad = f.loadFinished();
            c.duringLoad(f);
        };
        f.showForm();
        f.onLoad = nullptr;
        EXPECT_FALSE(finishedInsideLoad) << "not while Form_Load runs";
        EXPECT_EQ(f.isLoaded(), c.loadedAfter);
        EXPECT_EQ(f.loadFinished(), c.loadedAfter);
        if (c.loadedAfter) {
            EXPECT_TRUE(f.queried.empty());
            ASSERT_TRUE(f.unload(UnloadMode::AppWindows));
        }
        EXPECT_EQ(f.finishedAtQuery, std::vector<bool>{c.loadedAfter});
        EXPECT_EQ(f.finishedAtUnload, std::vector<bool>{c.loadedAfter});
        EXPECT_FALSE(f.loadFinished()) << "unloaded";

        // What an unfinished load leaves does not stick to the next one.
        f.finishedAtQuery.clear();
        f.showForm();
        EXPECT_TRUE(f.loadFinished());
        ASSERT_TRUE(f.unload());
        EXPECT_EQ(f.finishedAtQuery, std::vector<bool>{true});
    }

    // Loaded again from inside the box of an unfinished load: the load that ran to
    // its end is the one that counts.
    f.finishedAtQuery.clear();
    int loadsSeen = 0;
    f.onLoad = [&] {
        if (++loadsSeen > 1)
            return;
        whenModalShows([&](QWidget*) {
            f.unload(UnloadMode::Code);
            f.load();
        });
        QtMessageBox box;
        box.show(QStringLiteral("一部を読み込めませんでした"), MsgIcon::Exclamation, MsgButtons::Ok, QString());
    };
    f.showForm();
    f.onLoad = nullptr;
    EXPECT_EQ(loadsSeen, 2);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(f.loadFinished());
    EXPECT_EQ(f.finishedAtQuery, std::vector<bool>{false});
}

TEST_F(FormTest, GeometryInTwipsAndWindowState)
{
    f.showForm();
    f.move(1500, 1500);
    EXPECT_EQ(f.left(), 1500);
    EXPECT_EQ(f.top(), 1500);
    EXPECT_EQ(f.width(), 6000);
    EXPECT_EQ(f.height(), 4500);
    f.move(3000, 1500, 4500, 3000);
    EXPECT_EQ(f.pos(), QPoint(200, 100));
    EXPECT_EQ(f.frameGeometry().size(), QSize(300, 200));

    frmSample other;
    other.setObjectName(QStringLiteral("frmOther"));
    other.showForm();
    // One form minimises another and reads its state back.
    f.setFormWindowState(FormWindowState::Minimized);
    EXPECT_EQ(f.formWindowState(), FormWindowState::Minimized);
    f.setFormWindowState(FormWindowState::Normal);
    EXPECT_EQ(f.formWindowState(), FormWindowState::Normal);
    EXPECT_EQ(FormRegistry::loadedNames(), (QStringList{"frmSample", "frmOther"}));
    other.unload();
}

// A hidden form takes no window state, whatever another form tells it: the window
// system would put a window brought back from minimised on the screen while the
// form still counts as hidden, never painted and dead to the user. Shown again it
// comes back normal, also after it was unloaded while minimised (its load resets it).
TEST_F(FormTest, AHiddenFormTakesNoWindowStateAndComesBackNormal)
{
    f.showForm();
    f.hideForm(); // still loaded, as a wizard screen behind the one after it
    ASSERT_TRUE(f.isLoaded());
    for (const FormWindowState s : {FormWindowState::Minimized, FormWindowState::Maximized, FormWindowState::Normal}) {
        f.setFormWindowState(s);
        EXPECT_EQ(f.formWindowState(), FormWindowState::Normal) << int(s);
        EXPECT_FALSE(f.isVisible());
    }
    f.showForm();
    EXPECT_EQ(f.formWindowState(), FormWindowState::Normal);

    f.setFormWindowState(FormWindowState::Minimized); // shown: it takes the state
    ASSERT_EQ(f.formWindowState(), FormWindowState::Minimized);
    f.unload();
    f.showForm();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.formWindowState(), FormWindowState::Normal);
}

namespace {

// A window manager that puts its frame on only after the window is shown, as
// X11 window managers do.
class LateFrameForm : public Form {
public:
    LateFrameForm() : Form(QStringLiteral("frmLateFrame")) {}
    QMargins frame;
    void frameArrives(const QMargins& m)
    {
        frame = m;
        QMoveEvent e(pos(), pos());
        QApplication::sendEvent(this, &e);
    }
    QMargins currentFrameMargins() const override { return frame; }
};

} // namespace

TEST(FormGeometryTest, OuterSizeIsExactEveryTimeItIsSet)
{
    LateFrameForm f;
    f.load();
    f.move(0, 0, 9480, 8595);
    f.showForm();
    f.frameArrives(QMargins(4, 25, 4, 4));
    EXPECT_EQ(f.height(), 8595) << "the outer height once the frame is known";
    EXPECT_EQ(f.width(), 9480);
    EXPECT_EQ(f.QWidget::height(), 573 - 29);
    // Set again while shown, smaller then back: the same outer size each time.
    for (int h : {6000, 8595, 6000, 8595}) {
        f.move(Form::kKeep, Form::kKeep, Form::kKeep, h);
        EXPECT_EQ(f.height(), h);
        EXPECT_EQ(f.QWidget::height(), h / 15 - 29);
    }
    // Hidden and shown again: nothing drifts.
    f.hideForm();
    f.move(Form::kKeep, Form::kKeep, Form::kKeep, 6000);
    f.showForm();
    EXPECT_EQ(f.height(), 6000);
    // A user's own resizing is not undone by the next move.
    f.resize(f.QWidget::width(), 300);
    QMoveEvent e(f.pos(), f.pos());
    QApplication::sendEvent(&f, &e);
    EXPECT_EQ(f.QWidget::height(), 300);
    f.unload();
}

// While a window manager puts its frame on, what the window system reports is not
// yet the frame or the place: margins read off a frame still one pixel wide, or a
// place the native window hears of before the widget does; nor is a frame it tells
// of round a hidden window. None may decide where the window ends up, nor its
// outer size.
TEST(FormGeometryTest, WhatTheWindowSystemReportsWhileTheFrameGoesOnDecidesNothing)
{
    struct Case {
        const char* name;
        std::optional<QMargins> halfBuiltFrame; // read first, before the real one
        bool nativeHearsOfAPassingPlace;       // as the real frame arrives
    };
    const Case cases[] = {
        {"margins read off a frame still being built", QMargins(0, 0, -599, -319), false},
        {"margins of a frame not yet finished", QMargins(0, 0, 6, 29), false},
        {"a place the native window hears of before the widget", std::nullopt, true},
        {"both", QMargins(-1, 0, 0, 0), true},
    };
    const QMargins real(4, 25, 4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened from a framed window, so it is placed for the right frame at once.
        // The opener has been told of its frame, as a window manager tells it, and
        // stands where it goes with it: else it would be placed for it at its first
        // look at its frame, which a busy machine may bring before the window
        // under test is read, and the window would no longer be centred on it.
        LateFrameForm opener;
        opener.setObjectName(QStringLiteral("frmFramedOpener"));
        opener.showForm();
        opener.frameArrives(real);
        QApplication::processEvents();
        LateFrameForm f;
        f.load();
        f.move(0, 0, 9000, 6000);
        f.showForm();
        if (c.halfBuiltFrame)
            f.frameArrives(*c.halfBuiltFrame);
        if (c.nativeHearsOfAPassingPlace)
            f.windowHandle()->setPosition(0, 0); // not yet passed on to the widget
        f.frameArrives(real);
        QApplication::processEvents();

        const QPoint frameAt =
            opener.geometry().marginsAdded(real).center() - QPoint(600 / 2, 400 / 2);
        auto at = [](QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); };
        EXPECT_EQ(at(f.geometry().topLeft()), at(frameAt + QPoint(real.left(), real.top())))
            << "the window's place, for the real frame";
        EXPECT_EQ(at(f.windowHandle()->position()), at(f.geometry().topLeft()));
        EXPECT_EQ(f.width(), 9000);
        EXPECT_EQ(f.height(), 6000);

        // Closed and opened again while the window system still tells of a frame
        // round the hidden window (left over, or read as the window leaves it):
        // where it opened the first time.
        const QPoint first = f.geometry().topLeft();
        f.unload();
        f.frame = QMargins(0, 0, 6, 29);
        f.showForm();
        f.frameArrives(real);
        QApplication::processEvents();
        EXPECT_EQ(at(f.geometry().topLeft()), at(first)) << "opened again";
        f.unload();
        opener.unload();
    }
}

// A window manager may tell a window leaving its frame that it stands where the
// frame's corner was. A window hidden and shown again by code stands where it
// stood, and reads the place it had while hidden, however often it is told; so
// does one shown again by a plain show() (the program's own, or the toolkit's),
// which does not go through the form's own showing.
TEST(FormGeometryTest, AWindowShownAgainStandsWhereItStoodWhateverItWasToldWhileHidden)
{
    struct Case {
        const char* name;
        void (*showAgain)(Form&);
    };
    const Case cases[] = {
        {"shown again by the form", [](Form& f) { f.showForm(); }},
        {"shown again by a plain show()", [](Form& f) { f.show(); }},
    };
    const QMargins real(4, 25, 4, 4);
    auto at = [](QRect r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The opener told of its frame and placed for it, as above.
        LateFrameForm opener;
        opener.setObjectName(QStringLiteral("frmFramedOpener"));
        opener.showForm();
        opener.frameArrives(real);
        QApplication::processEvents();
        LateFrameForm f;
        f.load();
        f.move(0, 0, 9000, 6000);
        f.showForm();
        f.frameArrives(real);
        QApplication::processEvents();
        const QRect stood = f.geometry();
        const QPoint twips(f.left(), f.top());
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(showing);
            f.hideForm();
            const QPoint corner = f.geometry().topLeft() - QPoint(real.left(), real.top());
            f.windowHandle()->setPosition(corner);
            QMoveEvent told(corner, f.geometry().topLeft());
            QApplication::sendEvent(f.windowHandle(), &told);
            QApplication::processEvents();
            EXPECT_EQ(f.left(), twips.x());
            EXPECT_EQ(f.top(), twips.y()) << "its place read while hidden";
            c.showAgain(f);
            f.frameArrives(real);
            QApplication::processEvents();
            EXPECT_EQ(at(f.geometry()), at(stood));
        }
        // Moved by code while hidden, it stands where it was moved to.
        f.hideForm();
        f.move(600, 900);
        c.showAgain(f);
        f.frameArrives(real);
        QApplication::processEvents();
        EXPECT_EQ(at(f.geometry()), at(QRect(QPoint(40 + real.left(), 60 + real.top()), stood.size())));
        f.unload();
        opener.unload();
    }
}

// A window opened from one its command hid (a wizard's step onwards) is centred on
// where the hidden window's frame stood. The window manager may tell the window
// leaving its frame that it stands at the frame's corner; centred on that, the new
// window opened higher by a title bar (and left by the frame's edge).
TEST(FormGeometryTest, AWindowOpenedFromAHiddenOneIsCentredOnWhereItsFrameStood)
{
    struct Case {
        const char* name;
        bool toldTheCorner; // what the window system says of the hidden opener
    };
    const Case cases[] = {
        {"told nothing while hidden", false},
        {"told it stands at its frame's corner", true},
    };
    const QMargins real(4, 25, 4, 4);
    auto at = [](QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LateFrameForm opener;
        opener.setObjectName(QStringLiteral("frmHidingOpener"));
        opener.load();
        opener.move(0, 0, 9000, 6750);
        opener.showForm();
        opener.frameArrives(real);
        QApplication::processEvents();
        const QRect stood = opener.geometry().marginsAdded(real);
        LateFrameForm f;
        {
            const HandlerScope command(&opener);
            opener.hideForm();
            if (c.toldTheCorner) {
                opener.windowHandle()->setPosition(stood.topLeft());
                QMoveEvent told(stood.topLeft(), opener.geometry().topLeft());
                QApplication::sendEvent(opener.windowHandle(), &told);
                QApplication::processEvents();
                ASSERT_EQ(at(opener.geometry().topLeft()), at(stood.topLeft())) << "the word reached the widget";
            }
            f.load();
            f.move(0, 0, 6000, 4500);
            f.showForm();
        }
        ASSERT_EQ(f.owner(), &opener);
        f.frameArrives(real);
        QApplication::processEvents();
        EXPECT_EQ(at(f.geometry().marginsAdded(real).topLeft()), at(stood.center() - QPoint(400 / 2, 300 / 2)))
            << "the frame's place, centred on the opener's as it stood";
        f.unload();
        opener.unload();
    }
}

namespace {

// A window that opens before any frame is known and counts the moves it makes as
// its frame arrives. A move that keeps leading to another is cut off after a bound,
// so a placing that never ends fails the test instead of overflowing the stack.
class UnframedForm : public Form {
public:
    UnframedForm(const QString& name, Placement p) : Form(name) { setPlacement(p); }
    QMargins frame;
    int moves = 0;
    bool cutOff = false;
    static constexpr int kMoveBound = 40;
    void frameArrives(const QMargins& m)
    {
        frame = m;
        moves = 0;
        QMoveEvent e(pos(), pos());
        QApplication::sendEvent(this, &e);
    }
    QMargins currentFrameMargins() const override { return frame; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Move && static_cast<QMoveEvent*>(e)->pos() != static_cast<QMoveEvent*>(e)->oldPos() &&
            ++moves > kMoveBound) {
            cutOff = true;
            return true;
        }
        return Form::event(e);
    }
};

// Runs `then` once Qt has asked the window system to map the widget, where the
// program put it for that.
class OnShow : public QObject {
public:
    OnShow(QWidget& w, std::function<void()> then) : then_(std::move(then)) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ShowToParent)
            then_();
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

// A window placed before any frame is known is placed again for the frame read, its
// frame then where its client area first stood: the program's move of it passes the
// place the client area had plus the frame's corner. Where keeping the frame on the
// screen moves it on from a place it passed (opened round an opener by the screen's
// edge), that passing place is not where the window rests, or the window is placed
// again from inside its own move without end. It ends framed where it belongs, at
// its outer size, in at most two moves.
TEST(FormGeometryTest, AWindowFramedAfterItOpensIsPlacedForItsFrameOnce)
{
    const QMargins real(4, 24, 4, 4);
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize openerSize(200, 140), outer(300, 250); // pixels
    struct Case {
        const char* name;
        QPoint opener; // where the opener stands
    };
    const int right = avail.right() + 1 - openerSize.width(), bottom = avail.bottom() + 1 - openerSize.height();
    const int midX = avail.center().x() - openerSize.width() / 2, midY = avail.center().y() - openerSize.height() / 2;
    const Case cases[] = {
        {"round an opener in the middle of the screen", {midX, midY}},
        {"round an opener on the screen's bottom edge", {midX, bottom}},
        {"round an opener on the screen's right edge", {right, midY}},
        {"round an opener in the screen's bottom-right corner", {right, bottom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An opener whose frame is not known yet either: nothing to guess from.
        UnframedForm opener(QStringLiteral("frmUnframedOpener"), Form::Placement::CentreOfScreen);
        opener.load();
        opener.move(0, 0, pxToTwips(openerSize.width()), pxToTwips(openerSize.height()));
        opener.showForm();
        opener.move(pxToTwips(c.opener.x()), pxToTwips(c.opener.y()));
        ASSERT_EQ(opener.geometry(), QRect(c.opener, openerSize));
        UnframedForm f(QStringLiteral("frmUnframed"), Form::Placement::CentreOnOpener);
        f.load();
        f.move(0, 0, pxToTwips(outer.width()), pxToTwips(outer.height()));
        f.showForm();
        ASSERT_EQ(f.owner(), &opener);
        f.frameArrives(real);
        QApplication::processEvents();

        const QPoint centred = opener.geometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
        const QPoint frameAt(std::max(avail.left(), std::min(centred.x(), avail.right() + 1 - outer.width())),
                             std::max(avail.top(), std::min(centred.y(), avail.bottom() + 1 - outer.height())));
        auto at = [](QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); };
        EXPECT_FALSE(f.cutOff) << "placed again from inside its own move, " << f.moves << " moves and on";
        EXPECT_LE(f.moves, 2) << "moves as its frame arrived";
        EXPECT_EQ(at(f.geometry().topLeft()), at(frameAt + QPoint(real.left(), real.top())))
            << "the window's place, for the frame read";
        EXPECT_EQ(f.width(), pxToTwips(outer.width()));
        EXPECT_EQ(f.height(), pxToTwips(outer.height()));
        f.unload();
        opener.unload();
    }
}

// A window manager too busy to say before the mapping which frame it will give a
// window (a loaded machine): the window still maps at its outer size and in its
// place, both for the frame round its opener, the frame the same window manager
// gives it; only a frame that turns out different moves or sizes it afterwards.
// Sized for no frame, it mapped bigger by a frame and shrank once framed.
TEST(FormGeometryTest, AWindowWhoseFrameIsNotToldBeforeItMapsOpensForItsOpenersFrame)
{
    const QSize openerSize(200, 140), outer(300, 250); // pixels
    struct Case {
        const char* name;
        QMargins openerFrame; // none: the opener is not framed yet either
        QMargins real;        // the frame the window gets
    };
    const Case cases[] = {
        {"framed as its opener", QMargins(4, 24, 4, 4), QMargins(4, 24, 4, 4)},
        {"framed otherwise than its opener", QMargins(4, 24, 4, 4), QMargins(1, 20, 1, 5)},
        {"an opener with no frame known", QMargins(), QMargins(4, 24, 4, 4)},
    };
    auto text = [](QRect r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnframedForm opener(QStringLiteral("frmTellsNothingOpener"), Form::Placement::CentreOfScreen);
        opener.load();
        opener.move(0, 0, pxToTwips(openerSize.width()), pxToTwips(openerSize.height()));
        opener.showForm();
        if (!c.openerFrame.isNull())
            opener.frameArrives(c.openerFrame);
        UnframedForm f(QStringLiteral("frmTellsNothing"), Form::Placement::CentreOnOpener);
        f.load();
        f.move(0, 0, pxToTwips(outer.width()), pxToTwips(outer.height()));
        // Where and how big the client area is as the window is about to map.
        QRect mapped;
        OnShow before(f, [&] { mapped = f.geometry(); });
        f.showForm();
        ASSERT_EQ(f.owner(), &opener);

        const QRect openerOuter = opener.geometry().marginsAdded(c.openerFrame);
        const QPoint frameAt = openerOuter.center() - QPoint(outer.width() / 2, outer.height() / 2);
        const QRect expected(frameAt + QPoint(c.openerFrame.left(), c.openerFrame.top()),
                             outer.shrunkBy(c.openerFrame));
        EXPECT_EQ(text(mapped), text(expected)) << "as it maps";

        f.frameArrives(c.real);
        QApplication::processEvents();
        EXPECT_EQ(text(f.geometry()),
                  text(QRect(frameAt + QPoint(c.real.left(), c.real.top()), outer.shrunkBy(c.real))))
            << "once framed";
        EXPECT_EQ(f.width(), pxToTwips(outer.width()));
        EXPECT_EQ(f.height(), pxToTwips(outer.height()));
        f.unload();
        opener.unload();
    }
}

namespace {

// A window whose frame the toolkit reckons and the window manager tells apart, as on
// X11: the toolkit, not told yet, reckons the frame from where the window stands in
// its parent.
class ToldFrameForm : public Form {
public:
    ToldFrameForm() : Form(QStringLiteral("frmToldFrame")) {}
    QMargins reckoned;
    std::optional<QMargins> told;
    void read(const QMargins& byToolkit, std::optional<QMargins> byWindowManager)
    {
        reckoned = byToolkit;
        told = byWindowManager;
        QMoveEvent e(pos(), pos());
        QApplication::sendEvent(this, &e);
    }
    QMargins toolkitFrameMargins() const override { return reckoned; }
    std::optional<QMargins> frameToldByWindowManager() const override { return told; }
};

} // namespace

// While the window manager builds a frame, the window is reparented at the corner of
// a frame already full size before it is moved in; the toolkit, not told of the frame
// yet, reckons one with nothing above or left of the window. Where the window manager
// tells of frames, only its word places the window: placed for the toolkit's
// reckoning, it went up by a title bar (and stayed there when the real frame came
// after the watch for it). A window manager that tells nothing of frames leaves the
// toolkit's reading to stand.
TEST(FormGeometryTest, AFrameOnlyTheToolkitReckonsMovesNothingWhereTheWindowManagerTellsFrames)
{
    const QMargins real(1, 20, 1, 5);
    const QMargins halfBuilt(0, 0, real.left() + real.right(), real.top() + real.bottom());
    const QSize outer(400, 300); // pixels
    struct Case {
        const char* name;
        QMargins reckoned;                // what the toolkit reads first
        std::optional<QMargins> told;     // what the window manager says meanwhile
        QMargins placedFor;               // the frame the window ends placed for
    };
    const Case cases[] = {
        {"half built, the window manager has not told yet", halfBuilt, QMargins(), real},
        {"half built, the window manager has told already", halfBuilt, real, real},
        {"a window manager that tells nothing of frames", QMargins(4, 24, 4, 4), std::nullopt, QMargins(4, 24, 4, 4)},
    };
    auto text = [](QRect r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LateFrameForm opener;
        opener.setObjectName(QStringLiteral("frmToldFrameOpener"));
        opener.showForm();
        opener.frameArrives(real);
        QApplication::processEvents();
        ToldFrameForm f;
        f.load();
        f.move(0, 0, pxToTwips(outer.width()), pxToTwips(outer.height()));
        f.showForm();
        ASSERT_EQ(f.owner(), &opener);
        const QPoint frameAt = opener.geometry().marginsAdded(real).center() - QPoint(outer.width() / 2, outer.height() / 2);
        auto placed = [&](QMargins m) {
            return text(QRect(frameAt + QPoint(m.left(), m.top()), outer.shrunkBy(m)));
        };
        ASSERT_EQ(text(f.geometry()), placed(real)) << "as it maps, for its opener's frame";

        f.read(c.reckoned, c.told);
        QApplication::processEvents();
        EXPECT_EQ(text(f.geometry()), placed(c.placedFor)) << "after the first reading";

        // The frame finished: the toolkit reads what the window manager tells.
        f.read(c.placedFor, c.told ? std::optional<QMargins>(c.placedFor) : std::nullopt);
        QApplication::processEvents();
        EXPECT_EQ(text(f.geometry()), placed(c.placedFor)) << "once the frame is finished";
        EXPECT_EQ(f.width(), pxToTwips(outer.width()));
        EXPECT_EQ(f.height(), pxToTwips(outer.height()));
        f.unload();
        opener.unload();
    }
}

TEST_F(FormTest, ActivateRunsWhenTheFormBecomesActive)
{
    frmSample other;
    other.setObjectName(QStringLiteral("frmOther"));
    f.showForm();
    EXPECT_EQ(f.activations, 1);
    f.showForm();
    EXPECT_EQ(f.activations, 1) << "already the active form";
    other.showForm();
    f.showForm();
    EXPECT_EQ(f.activations, 2);
    EXPECT_EQ(FormRegistry::activeForm(), &f);
    other.unload();
}

// The mouse belongs to what lies under it: a control's moves and presses stay with
// the control, the bare window gets its own (moves too, with no button held), and a
// disabled control lets them through to the window.
TEST_F(FormTest, MouseEventsGoToTheControlUnderThePointerOrElseTheWindow)
{
    f.showForm();
    f.Label1->move(1500, 1500, 1500, 600);
    int labelMoves = 0, labelDowns = 0;
    f.Label1->MouseMove = [&](int, int, double, double) { ++labelMoves; };
    f.Label1->MouseDown = [&](int, int, double, double) { ++labelDowns; };
    auto send = [](QWidget* w, QEvent::Type t, Qt::MouseButton b, Qt::MouseButtons held) {
        const QPointF local(5, 5);
        QMouseEvent e(t, local, QPointF(w->mapToGlobal(QPoint(5, 5))), b, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };

    send(&f, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f.formMoves, 1);
    EXPECT_TRUE(f.hasMouseTracking());

    send(f.Label1, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(f.Label1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(f.Label1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(labelMoves, 1);
    EXPECT_EQ(labelDowns, 1);
    EXPECT_EQ(f.formMoves, 1);
    EXPECT_EQ(f.formDowns, 0);
    EXPECT_EQ(f.formClicks, 0);

    f.Label1->setEnabled(false);
    send(f.Label1, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(labelMoves, 1);
    EXPECT_EQ(f.formMoves, 2);
}

TEST_F(FormTest, BodyDragMovesABorderlessWindow)
{
    f.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    f.enableBodyDrag(f.Label1);
    f.showForm();
    f.Label1->move(0, 0, 1500, 1500);
    const QPoint start = f.pos();
    auto send = [&](QEvent::Type t, QPoint local, Qt::MouseButtons held) {
        const QPoint global = f.Label1->mapToGlobal(QPoint(0, 0)) + local;
        QMouseEvent e(t, QPointF(local), QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(f.Label1, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // Where the platform cannot move the window itself, the form follows the pointer.
    send(QEvent::MouseMove, QPoint(45, 25), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(45, 25), Qt::NoButton);
    EXPECT_EQ(f.pos(), start + QPoint(40, 20));
}


// A click made at window coordinates lands on whatever lies on top at that point: a
// label over a button takes it, the button under the rest of its face still gets its
// own, and a disabled window takes nothing.
TEST_F(FormTest, AClickAtAWindowPointGoesToWhatLiesOnTopThere)
{
    f.showForm();
    f.Command1->move(300, 300, 3000, 900);
    f.Label1->move(300, 300, 900, 900);
    f.Label1->raise();
    int buttonClicks = 0, labelClicks = 0;
    f.Command1->Click = [&] { ++buttonClicks; };
    f.Label1->Click = [&] { ++labelClicks; };

    hk::test::clickOn(f.Label1);
    EXPECT_EQ(labelClicks, 1);
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(hk::test::widgetAt(&f, hk::test::pointIn(f.Label1)), f.Label1);

    hk::test::clickOn(f.Command1, QPoint(f.Command1->rect().right() - 5, 10));
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(labelClicks, 1);

    f.setEnabled(false);
    hk::test::clickOn(f.Command1, QPoint(f.Command1->rect().right() - 5, 10));
    EXPECT_EQ(buttonClicks, 1);
    f.setEnabled(true);
}

// A line, a shape and a control made drawing-only (a ruler bar) lying over a button
// never take the mouse: moves, presses and clicks at their points reach the button,
// also after the form is loaded again.
TEST_F(FormTest, DrawingOnlyControlsLetTheMouseThroughToWhatLiesBelow)
{
    Line line(&f);
    Shape shape(&f);
    Frame bar(&f);
    bar.setDrawingOnly(true);
    int clicks = 0, downs = 0, moves = 0;
    f.Command1->Click = [&] { ++clicks; };
    f.Command1->MouseDown = [&](int, int, double, double) { ++downs; };
    f.Command1->MouseMove = [&](int, int, double, double) { ++moves; };
    struct Case {
        const char* what;
        QWidget* over;
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first load" : "loaded again");
        f.showForm(); // a load puts every control back to its design state
        f.Command1->move(300, 300, 3000, 900);
        line.setBorderWidth(3);
        line.setPoints(600, 450, 3000, 450);
        shape.move(1500, 600, 600, 450);
        bar.move(2400, 300, 60, 900);
        for (const Case& c : {Case{"line", &line}, Case{"shape", &shape}, Case{"ruler bar", &bar}}) {
            SCOPED_TRACE(c.what);
            c.over->raise();
            const QPoint at = hk::test::pointIn(c.over);
            ASSERT_TRUE(f.Command1->geometry().contains(at));
            EXPECT_EQ(hk::test::widgetAt(&f, at), f.Command1);
            const int before = clicks, downsBefore = downs, movesBefore = moves;
            hk::test::moveTo(&f, at);
            hk::test::clickAt(&f, at);
            EXPECT_EQ(clicks, before + 1);
            EXPECT_EQ(downs, downsBefore + 1);
            EXPECT_GT(moves, movesBefore);
        }
        f.unload();
    }
}

class frmNext : public Form {
public:
    Label* Label1;
    frmNext() : Form(QStringLiteral("frmNext"))
    {
        Label1 = new Label(this);
        Label1->setObjectName(QStringLiteral("Label1"));
    }

protected:
    void designControls() override
    {
        move(1500, 1500, 6000, 4500);
        Label1->move(300, 300, 3000, 900);
    }
};

// Quick clicks on a button whose command opens another window: the window system
// would pair the clicks that reach the new window (the first of a pair aimed at the
// old one, or at the new one before it appeared) into a double-click on whatever
// lies there. They arrive as plain presses; a user's own double-click on the new
// window, and quick clicks that stay on one window, still make double-clicks.
TEST_F(FormTest, QuickClicksThatOpenAWindowAreNoDoubleClickOnIt)
{
    frmNext next;
    f.showForm();
    f.Command1->move(300, 300, 3000, 900);
    f.Command1->Click = [&] { next.showForm(); };
    int downs = 0, doubles = 0;
    next.Label1->MouseDown = [&](int, int, double, double) { ++downs; };
    next.Label1->DblClick = [&] { ++doubles; };

    const QPoint onButton = hk::test::pointIn(f.Command1);
    {
        hk::test::QuickClicks quick;
        hk::test::clickAt(&f, onButton);
        ASSERT_TRUE(next.isVisible());
        const QPoint onLabel = hk::test::pointIn(next.Label1);
        for (int i = 0; i < 3; ++i)
            hk::test::clickAt(&next, onLabel);
    }
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(doubles, 0);

    hk::test::doubleClickOn(next.Label1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(downs, 5);

    // Shown again: the clicks made before it came back do not pair with the new ones.
    next.unload();
    {
        hk::test::QuickClicks quick;
        hk::test::clickAt(&next, hk::test::pointIn(next.Label1));
        next.showForm();
        hk::test::clickAt(&next, hk::test::pointIn(next.Label1));
        // Four quick clicks on a window that was there all along are two double-clicks.
    }
    EXPECT_EQ(doubles, 1);
    {
        hk::test::QuickClicks quick;
        for (int i = 0; i < 4; ++i)
            hk::test::clickOn(next.Label1);
    }
    EXPECT_GE(doubles, 2);
    next.unload();
}


} // namespace

// ---- the way back from minimised has a brake --------------------------------------------------

namespace {

class frmPlainScreen : public Form {
public:
    explicit frmPlainScreen(const QString& name, bool root = false) : Form(name) { setRootWindow(root); }

protected:
    void designControls() override { move(kKeep, kKeep, 4500, 3000); }
};

// A window manager that iconifies a window again each time the program restores it,
// as many times as it is set to, its clock moving on by `step` before each.
class ReIconifier : public QObject {
public:
    ReIconifier(QWidget& w, qint64& clock) : w_(w), clock_(clock) { w.installEventFilter(this); }
    int times = 0;
    qint64 step = 0;
    int restores = 0;
    void iconify()
    {
        iconified_ = true;
        w_.setWindowState(w_.windowState() | Qt::WindowMinimized);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Restored while the manager held it iconified (the window system may echo
        // a state it had before: that is no restore).
        if (e->type() != QEvent::WindowStateChange || (w_.windowState() & Qt::WindowMinimized) || !iconified_)
            return false;
        iconified_ = false;
        ++restores;
        if (times > 0) {
            --times;
            QTimer::singleShot(0, &w_, [this] {
                clock_ += step;
                iconify();
            });
        }
        return false;
    }

private:
    bool iconified_ = false;
    QWidget& w_;
    qint64& clock_;
};

// The program looks after the window system's word, from its event loop; a ping-pong
// with the window manager would go on through every look.
void letTheProgramLookLong()
{
    for (int i = 0; i < 200; ++i)
        QApplication::processEvents();
}

} // namespace

// A wizard screen, with the window that owns it hidden, is restored when minimised;
// a window manager that iconifies it again each time ends with it left minimised
// once it came back kWayBackRestores times within kWayBackSpanMs, and the program
// goes on answering. Once the span has passed, it is restored again.
TEST(WindowState, AWindowManagerThatIconifiesAgainAndAgainEndsWithTheWindowLeftMinimised)
{
    struct Case {
        const char* name;
        int times;      // how often the manager iconifies it again
        qint64 step;    // the time between
        bool left;      // left minimised in the end
        int restores;
        qint64 later;   // then, this much after the last restore, a window closes: -1 none
        bool backLater; // and the window is restored then
    };
    const qint64 span = kWayBackSpanMs;
    const int bound = kWayBackRestores;
    const qint64 apart = span / bound; // the last of `bound` restores `apart` apart falls within the span
    const Case cases[] = {
        {"iconified again fewer times than the bound: restored each time", bound - 1, 0, false, bound, -1, false},
        {"iconified again and again at once: left at the bound", 1000, 0, true, bound, -1, false},
        {"again and again, the restores just inside the span: left", 1000, apart, true, bound, -1, false},
        {"again and again, the restores just outside the span: restored each time", 10, apart + 1, false, 11, -1,
         false},
        {"left, and a window closes before the span has passed: still left", 1000, 0, true, bound, span - 1,
         false},
        {"left, and a window closes once the span has passed: restored again", 1000, 0, true, bound, span, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qint64 clock = 1000000;
        setWayBackClock([&clock] { return clock; });
        frmPlainScreen main(QStringLiteral("frmMainR"), true), screen(QStringLiteral("frmDataR")),
            other(QStringLiteral("frmOtherR"));
        main.showForm();
        screen.showForm();
        main.hideForm();
        ReIconifier manager(screen, clock);
        manager.times = c.times;
        manager.step = c.step;
        manager.iconify();
        letTheProgramLookLong();
        EXPECT_EQ(screen.formWindowState(), c.left ? FormWindowState::Minimized : FormWindowState::Normal);
        EXPECT_EQ(manager.restores, c.restores);
        // Still answering: its own timers run, and nothing goes on between it and the
        // manager.
        bool answered = false;
        QTimer::singleShot(0, &screen, [&] { answered = true; });
        letTheProgramLookLong();
        EXPECT_TRUE(answered);
        EXPECT_EQ(manager.restores, c.restores);
        if (c.later >= 0) {
            manager.times = 0;
            clock += c.later;
            other.showForm();
            other.unload();
            letTheProgramLookLong();
            EXPECT_EQ(screen.formWindowState(), c.backLater ? FormWindowState::Normal : FormWindowState::Minimized);
        }
        for (Form* f : {static_cast<Form*>(&other), static_cast<Form*>(&screen), static_cast<Form*>(&main)})
            f->unload();
        setWayBackClock({});
    }
}

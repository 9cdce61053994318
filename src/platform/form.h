#pragma once
// The base of every window of the program.
//
// One object per form for the whole run. The controls are created once (in the
// subclass's constructor) and never deleted, so a handler that unloads its own
// form keeps running safely on live objects. Loading resets every control and
// applies the design state (designControls()), with no control handler running,
// then runs Form_Load. Unloading asks Form_QueryUnload and Form_Unload (either can
// cancel), hides the window and forgets it in the registry; the C++ members keep
// their values, the controls get their design state back on the next load.
//
// Geometry is in twips (outer window), colours as in colors.h.
//
// A window belongs to the window whose command showed it (its opener), never to
// one that merely has the keyboard as it appears: its owner for the window manager
// (the transient parent of its native window), which keeps it above the opener and
// brings it forward when the opener is clicked. A wizard screen belongs to its
// opener only in the program: the window system sees a plain window of its own.
// It opens centred on its opener (the first window on the screen), and no part of
// its frame is ever placed outside the screen's available area.
// When it goes, the keyboard goes back to its owner.

#include "platform/colors.h"
#include "platform/greyedscreen.h"
#include "platform/nativestate.h"
#include "platform/twips.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <climits>
#include <memory>
#include <optional>

namespace hk {

// Why a form is being unloaded, with the values the handlers receive.
enum class UnloadMode : int {
    ControlMenu = 0,  // the user closed the window (close box, Alt+F4)
    Code = 1,         // the program unloads it
    AppWindows = 2,   // the desktop session is ending
    TaskManager = 3,  // another program asked it to close
};

enum class FormWindowState : int { Normal = 0, Minimized = 1, Maximized = 2 };

class Form : public QWidget, public GreyableForm {
    Q_OBJECT
public:
    // The object name is the form's name in the registry ("frmData").
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    QString name() const { return objectName(); }
    // Every showing and hiding, by whatever call: the window system is made ready
    // for the window's mapping or unmapping first (platform/nativestate.h).
    void setVisible(bool visible) override;

    // ---- life cycle ----
    bool isLoaded() const override { return loaded_; }
    // Loads without showing; nothing happens when already loaded.
    void load();
    // Loads when needed, shows, brings to the front and activates.
    void showForm();
    // Hides without unloading.
    void hideForm();
    // Unloads; false (and the form stays) when a handler cancelled.
    bool unload(UnloadMode mode = UnloadMode::Code);
    // Runs between load() and showForm(); true while designControls() runs.
    bool isDesigning() const { return designing_; }
    // Loaded, and its Form_Load ran to its end. False while a box or a message pump
    // inside Form_Load is under way, where anything (the program's end among them)
    // may unload it: the window's controls then hold only part of what it was
    // opening, and its unload handlers hand nothing over and save nothing.
    bool loadFinished() const { return loaded_ && loadFinished_; }

    // ---- whole-window properties ----
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& c) { setWindowTitle(c); }

    Color backColor() const { return back_; }
    void setBackColor(Color c);

    // Enabled = false greys and blocks the whole window, the close box included.
    bool enabled() const { return isEnabled(); }

    FormWindowState formWindowState() const;
    void setFormWindowState(FormWindowState s);

    // The close box (and Alt+F4); greyed, a user's close does nothing.
    bool closeBoxEnabled() const { return closeBox_; }
    void setCloseBoxEnabled(bool on);

    // A press of the left button on `handle` (the form itself or one of its
    // controls) drags the whole window, for windows without a title bar.
    void enableBodyDrag(QWidget* handle);

    // Outer geometry in twips. Before the window manager has framed the window,
    // the frame is taken to be the one it gives the window's owner.
    int left() const { return pxToTwips(frameTopLeft().x()); }
    int top() const { return pxToTwips(frameTopLeft().y()); }
    int width() const;
    int height() const;
    void setLeft(int t) { move(t, top()); }
    void setTop(int t) { move(left(), t); }
    void setWidth(int t) { move(left(), top(), t, height()); }
    void setHeight(int t) { move(left(), top(), width(), t); }
    static constexpr int kKeep = INT_MIN;
    void move(int l, int t = kKeep, int w = kKeep, int h = kKeep);
    // The inner (client) area in twips.
    int scaleWidth() const { return pxToTwips(QWidget::width()); }
    int scaleHeight() const { return pxToTwips(QWidget::height()); }

    // ---- owner and place ----
    // The window this one belongs to, null for none. Set each time the window is
    // shown from hidden: the form whose command shows it (FormRegistry::opener),
    // never one that would end up owned by this one; for a wizard screen, the nearest
    // wizard screen or first window from there up its owners.
    Form* owner() const override { return owner_; }
    enum class Placement {
        CentreOnOpener, // centred on the owner, on the screen without one
        CentreOfScreen, // centred on the screen whatever opened it
    };
    Placement placement() const { return placement_; }
    // The wait dialog: it only reports on the work of its owner, which it greys.
    bool isWaitDialog() const override { return waitDialog_; }

    // ---- what the user did (for tests and the session's end) ----
    // The same path as the close box: QueryUnload with ControlMenu.
    bool userClose();

protected:
    // From Form_Load: the opening stopped and handed the user to another window, so
    // the showing that loaded this window leaves it hidden. Shown and activated
    // only to be unloaded a moment later, it would race that other window for the
    // keyboard under a window manager (and flash on the screen).
    void endLoadHidden() { loadEndedHidden_ = true; }

    // Where the window opens after each load; a window only hidden and shown
    // again stays where it was. Either way the whole frame stays on the screen.
    void setPlacement(Placement p) { placement_ = p; }
    // The program's first window: no window owns it.
    void setRootWindow(bool on) { root_ = on; }
    // The wait dialog, which only reports on the work of another: what opens while
    // it is in front belongs to its owner instead.
    void setWaitDialog(bool on) { waitDialog_ = on; }
    // One of the wizard's screens: it belongs to the first window or to another
    // wizard screen, never to a window beside them (a tool window, the memo). It
    // stands in for the first window, which the wizard hides: to the window system
    // it is a plain window owned by none, which every desktop lists and lets the
    // user minimise and bring back; the windows opened from it are owned by it there.
    void setWizardScreen(bool on) { wizard_ = on; }
    // Puts the whole frame inside the available area of the window's screen,
    // moving it as little as needed (top-left first where it is too big).
    void keepOnScreen();

    // Sets the design state of the controls: captions, values, geometry, colours,
    // list contents. Runs on every load, with all control handlers suppressed,
    // after every control was reset.
    virtual void designControls() {}

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(bool& cancel, UnloadMode mode) { (void)cancel; (void)mode; }
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int button, int shift, double x, double y) { (void)button; (void)shift; (void)x; (void)y; }
    virtual void Form_MouseUp(int button, int shift, double x, double y) { (void)button; (void)shift; (void)x; (void)y; }
    virtual void Form_MouseMove(int button, int shift, double x, double y) { (void)button; (void)shift; (void)x; (void)y; }

    // The window manager's frame around the client area, in pixels. On X11 it is
    // learnt only some time after the window is first shown.
    virtual QMargins currentFrameMargins() const;
    // The frame as the toolkit reckons it, and as the window manager itself tells it
    // (platform/nativeframe.h: none where it tells nothing of frames, no margins
    // while it has not told yet); the window manager's word decides.
    virtual QMargins toolkitFrameMargins() const;
    virtual std::optional<QMargins> frameToldByWindowManager() const;
    // The frame as far as it is known: none while the reading cannot be a frame.
    QMargins knownFrameMargins() const;
    // Makes the outer size the one last set by code again when the frame has
    // changed since (called on show, move and resize, and while the frame may
    // still arrive after showing).
    void keepOuterSize();

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void resetControls();
    void activated();
    void applyBackColor();
    Form* openerForShowing();
    void takeOwner(Form* opener);
    void applyOwner();
    // The wait dialog this window owns stands alone while this one is hidden (see
    // applyOwner): told as this window hides or shows.
    void repointOwnedWaitDialogs();
    void handOwnedWindowsUp();
    void placeByRule();
    // Learns the frame the window manager will give the window before its first
    // showing (platform/nativeframe.h).
    void askForTheFrame();
    QSize outerSizeGuess() const;
    QMargins frameGuess() const;
    QPoint frameTopLeft() const;
    void moveFrameTo(QPoint frame);
    void settlePlace();
    void noteFrame();
    // The window stands where the program put its client area.
    bool restsWhere(QPoint client) const;
    // The window this one leaves for: the nearest owner still on the screen.
    void giveKeyboardBackToOwner();
    void standWhereItStood();

    bool loaded_ = false;
    bool loadFinished_ = false;
    bool loadEndedHidden_ = false;
    unsigned loadCount_ = 0; // a load started again inside an unfinished one wins
    bool designing_ = false;
    bool closeBox_ = true;
    bool unloading_ = false;
    Color back_ = kSysButtonFace;
    QPoint dragOffset_;
    // The outer size last set by code and the frame it was sized for; the
    // client area follows when the frame turns out different.
    QSize outerWanted_;
    QMargins sizedFor_;
    int frameTimer_ = 0;
    int frameWatch_ = 0; // timer ticks left to watch for a late frame
    bool dragging_ = false;
    bool pressedInside_ = false;
    QPointer<Form> owner_;
    Placement placement_ = Placement::CentreOnOpener;
    bool root_ = false;
    bool waitDialog_ = false;
    bool wizard_ = false;
    bool placePending_ = false; // loaded since it was last placed
    QMargins lastFrame_; // the frame last read while shown, or told before mapping
    mutable QMargins frameConfirmed_; // the toolkit's last reading the window manager bore out
    // Where the program put the window, and what that depends on (see "Place" in
    // docs/architecture.md for how these combine).
    struct Place {
        QPoint client;     // where the program last put the client area
        QMargins frameFor; // the frame the rule last placed it for
        // Placed by the rule for a frame not read yet, and not moved since: placed by
        // the rule again once the frame read while it is shown differs.
        bool unsettled = false;
        // Hidden by code: where its frame stands meanwhile (or where code moved it
        // since), whatever the window system says of the hidden window.
        std::optional<QPoint> hiddenFrame;
    };
    Place place_;
    bool everShown_ = false;
    // Stamps of one count for all forms (Form::nextStamp), so that they compare:
    // when the user last worked in it (shown or activated), when showForm() last
    // showed it from hidden (and, kept by the greyed-screen rule, when it was last
    // greyed).
    quint64 workedIn_ = 0;
    quint64 shownAt_ = 0;
    // The greyed-screen rule for this window (platform/greyedscreen.h), told of its
    // events; it learns this form's facts, and those of the other forms, through
    // GreyableForm.
    std::unique_ptr<GreyedScreenRule> greyed_;
    static quint64 nextStamp();

    // What the greyed-screen rule is told (GreyableForm).
    QWidget* widget() override { return this; }
    const QWidget* widget() const override { return this; }
    bool isUnloading() const override { return unloading_; }
    quint64 workedInAt() const override { return workedIn_; }
    quint64 shownAt() const override { return shownAt_; }
    GreyedScreenRule& greyedRule() const override { return *greyed_; }
    QList<GreyableForm*> loadedForms() const override;
    GreyableForm* currentForm() const override;
    quint64 newStamp() const override { return nextStamp(); }
};

// The forms that are loaded now, by name.
class FormRegistry {
public:
    static bool isLoaded(const QString& name);
    static Form* find(const QString& name); // null when not loaded
    static QStringList loadedNames();       // in load order
    static const QList<Form*>& loadedForms();
    static Form* activeForm();              // the form last activated, null when none
    // The form the user works in: the one last shown or activated; when it is
    // unloaded, its owner (or none). What opens while no window's command runs
    // belongs to it.
    static Form* current();
    // The form whose command opens a window now: the one whose handler runs (see
    // HandlerScope); with none running, the current form.
    static Form* opener();
    // The visible form a message box or dialog asked for now belongs to: the
    // opener, or the nearest of its owners that is on the screen.
    static QWidget* dialogOwner();

private:
    friend class Form;
    static void add(Form* f);
    static void remove(Form* f);
    static void setActive(Form* f);
};

} // namespace hk

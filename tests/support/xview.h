#pragma once
// The X server's own view of a virtual display's windows (libxcb): which top-level
// windows are shown, whose they are, how the window manager stacks, titles and
// frames them. The real-program and window-manager tests read it to see what a
// user sees, whatever the program believes of its windows.
//
//   hk::test::XView x(display.name());
//   for (const hk::test::XWindow& w : x.shownWindowsOf(program.processId())) ...
//
// Built only with the X client library (HK_HAVE_XCB in test_app).

#include "support/virtualdisplay.h"

#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <string>

struct xcb_connection_t;

namespace hk::test {

// A shown top-level window, as the X server has it.
struct XWindow {
    quint32 id = 0;
    qint64 pid = 0;
    QString title;
    bool dialog = false;
    bool normal = false; // its type is a plain window (_NET_WM_WINDOW_TYPE_NORMAL)
    bool above = false; // the window manager keeps it always on top
    bool attention = false; // its taskbar button asks for attention (_NET_WM_STATE_DEMANDS_ATTENTION)
    quint32 owner = 0;  // its WM_TRANSIENT_FOR, 0 for none
    bool shown = true;  // mapped (topLevelWindowsOf tells; the others list only shown ones)
};

// An X window's id as xprop and xwininfo print it ("0x1a00007"), "none" for none.
inline std::string hexId(quint32 id)
{
    return id ? "0x" + QString::number(id, 16).toStdString() : std::string("none");
}

// A window as a failure message names it: its title, its id, and "dialog" where
// that is its type (a box bears the main window's title).
inline std::string nameOf(const XWindow& w)
{
    return w.title.toStdString() + " " + hexId(w.id) + (w.dialog ? " dialog" : "");
}

class XView {
public:
    explicit XView(const QString& display);
    ~XView();
    XView(const XView&) = delete;
    XView& operator=(const XView&) = delete;

    bool ok() const;

    // The shown top-level windows of one process, bottom to top.
    QList<XWindow> shownWindowsOf(qint64 pid);
    // Every top-level window of one process the X server has, whether the window
    // manager manages it or not, shown or not: the root's children and the windows
    // in the window manager's frames (at any of the first few levels).
    QList<XWindow> topLevelWindowsOf(qint64 pid);
    // The shown windows the window manager manages, bottom to top, as it stacks them.
    QList<XWindow> stackedWindows();
    // The window that has the keyboard, as the window manager names it.
    quint32 activeWindow();
    // The window the X server sends the keys to (0 for none or the root).
    quint32 inputFocus();
    // What the close box in the window's frame sends.
    void askToClose(quint32 w);
    // What a click on the minimise button in the window's frame does: the window
    // manager is asked to iconify the window (WM_CHANGE_STATE), and does it by its
    // own rules (with the windows it owns, or its owners).
    void minimise(quint32 w);
    // What a click on the window's button in a taskbar or a pager does: the window
    // manager is asked to activate it (_NET_ACTIVE_WINDOW from a pager), which
    // brings it back from minimised.
    void restore(quint32 w);
    // What a pager or the window's own window menu asks of the window manager, carried
    // out by its own rules: the window raised within its layer (a restack above all,
    // as the menu's Raise), kept on top or no longer, rolled up to its title bar or
    // unrolled.
    void raise(quint32 w);
    void keepOnTop(quint32 w, bool on);
    void rollUp(quint32 w, bool up);
    // What a pager asks to minimise a window the window manager would not iconify at
    // the ICCCM's request (one rolled up): _NET_WM_STATE_HIDDEN added.
    void minimiseByItsState(quint32 w);
    // The window manager keeps the window iconified (its WM_STATE).
    bool iconic(quint32 w);
    // The window manager's own word on the window (_NET_WM_STATE): rolled up to its
    // title bar, and hidden (minimised; a window rolled up is not).
    bool rolledUp(quint32 w);
    bool hidden(quint32 w);
    // The window's program has handled every event the X server had sent it, and
    // what it did about them has reached the server: the window answers the window
    // manager's ping, twice over (what the first answer's round set off runs before
    // the second is read). False when no answer came within `ms`, and at once when
    // the window is gone.
    bool caughtUp(quint32 w, int ms);
    // The window manager's frame around the window (the window's ancestor that is a
    // child of the root), in root coordinates; null while the window has no frame.
    QRect frameOf(quint32 w);
    // The window's own area inside the frame, in root coordinates.
    QRect areaOf(quint32 w);
    // A window of the window manager's inside the frame around `w` named `name` (icewm
    // makes each button of a title bar one: "Rollup", "Minimize", …), in root
    // coordinates; null where there is none.
    QRect frameButton(quint32 w, const QString& name);

private:
    void readDetails(XWindow& w);
    // The root's child that holds `w` (its frame, or `w` itself); none when gone.
    quint32 rootChildOver(quint32 w);
    QList<quint32> childrenOf(quint32 w);
    qint64 pidOf(quint32 w);
    bool ping(quint32 w, int ms);
    QList<quint32> atoms(quint32 w, quint32 prop, quint32 type);
    quint32 atom(const char* name);
    QByteArray property(quint32 w, quint32 prop, quint32 type);

    xcb_connection_t* c_ = nullptr;
    quint32 root_ = 0;
    quint32 pid_ = 0, name_ = 0, utf8_ = 0, type_ = 0, typeDialog_ = 0, typeNormal_ = 0, protocols_ = 0, delete_ = 0;
    quint32 stacking_ = 0, state_ = 0, stateAbove_ = 0, stateShaded_ = 0, stateHidden_ = 0, restack_ = 0, stateAttention_ = 0, active_ = 0, ping_ = 0, changeState_ = 0, wmState_ = 0;
    quint32 pings_ = 0;
    QString display_;
};

// A display of a test's own managed by a window manager (openbox unless told), and
// the X server's view of it. When it cannot be had here, `skip` says why (the
// program's hours, a tool missing); when it could but did not come up, `failure`
// does.
struct ManagedDisplay {
    explicit ManagedDisplay(VirtualDisplay::WindowManager wm = VirtualDisplay::WindowManager::Openbox);
    VirtualDisplay::WindowManager windowManager;
    std::string skip;
    std::string failure;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<XView> x;
};

} // namespace hk::test

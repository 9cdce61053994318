#pragma once
// The pointer and the keyboard as a user drives them: events go to the top-level
// window at a point in its client area, and the window's own dispatch decides which
// control takes them (whatever lies over a control takes its clicks, a disabled
// window swallows them), exactly as in the real program. Tests that only mean to
// check a handler's rule may still call it directly; tests of what a click does go
// through these.

#include <QPoint>
#include <QWidget>

#include <functional>
#include <string>

namespace hk::test {

// The centre of a control (or a point given in the control's own pixels) in the
// client coordinates of its top-level window.
QPoint pointIn(const QWidget* control);
QPoint pointIn(const QWidget* control, QPoint local);

// At a point of the top-level window `top`, in its client pixels.
void pressAt(QWidget* top, QPoint p, Qt::MouseButton b = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier);
void releaseAt(QWidget* top, QPoint p, Qt::MouseButton b = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier);
void clickAt(QWidget* top, QPoint p, Qt::MouseButton b = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClickAt(QWidget* top, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                   Qt::KeyboardModifiers mods = Qt::NoModifier);
// A move with no button held, or with `held` held (a drag).
void moveTo(QWidget* top, QPoint p, Qt::MouseButtons held = Qt::NoButton);

// While one lives, clickAt (and clickOn) make a run of quick clicks, each within the
// double-click time of the one before, as a user clicking fast does: the window
// system pairs them into double-clicks wherever they land. Its end leaves the usual
// pause before the next click.
class QuickClicks {
public:
    QuickClicks();
    ~QuickClicks();
    QuickClicks(const QuickClicks&) = delete;
    QuickClicks& operator=(const QuickClicks&) = delete;
};

// On what lies at the centre of `control` (or at `local` in its pixels), through its
// top-level window: if something covers the control there, that takes the event.
void clickOn(QWidget* control, Qt::MouseButton b = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier);
void clickOn(QWidget* control, QPoint local, Qt::MouseButton b = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClickOn(QWidget* control, Qt::MouseButton b = Qt::LeftButton);
void doubleClickOn(QWidget* control, QPoint local, Qt::MouseButton b = Qt::LeftButton);

// The widget the window's dispatch would give a press at `p` (for tables of places
// where one control lies over another).
QWidget* widgetAt(QWidget* top, QPoint p);
// Whether a press at `p` reaches `control` (itself or a part of it, such as a list's
// viewport), and the name of what takes it otherwise, for a table's message.
bool reaches(QWidget* top, QPoint p, const QWidget* control);
std::string takerAt(QWidget* top, QPoint p);

// A key typed into the window that has the focus (or `top`), as the keyboard does.
void keyClick(QWidget* top, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
void keyClicks(QWidget* top, const QString& text);

// Acts on the next modal dialog as soon as the event loop shows it; a dialog the
// action left open (a failed assertion) is closed so the test cannot hang.
void whenModalShows(std::function<void(QWidget*)> act);

}  // namespace hk::test

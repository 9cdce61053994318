/*
 * Sends mouse and key events to the native window of a top-level widget, so that Qt's own dispatch
 * picks the receiver. The control-based calls convert their point with pointIn and hand it to the
 * window-based ones, which send the event and then run processEvents, so handlers have normally
 * run on return. clickAt shares a counter with QuickClicks that decides how far QTest's mouse
 * clock is wound back.
 */
#include "support/pointer.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace hk::test {
namespace {

int g_quick = 0;
// The pause QTest leaves after a release so that clicks stay apart, and the pause
// between the clicks of a quick run.
constexpr int kQuickGap = 60;

QWindow* nativeOf(QWidget* top) {
    QWidget* w = top->window();
    if (!w->windowHandle()) w->winId();  // make sure the native window exists
    return w->windowHandle();
}

// Where `top` is a child, p counts in that child's own pixels: for a child placed at (10, 20) in
// its window, (5, 5) becomes (15, 25).
QPoint toTop(QWidget* top, QPoint p) {
    // p is in the client pixels of `top`'s window; QTest wants the same.
    return top == top->window() ? p : top->mapTo(top->window(), p);
}

}  // namespace

QPoint pointIn(const QWidget* control) {
    return pointIn(control, control->rect().center());
}

QPoint pointIn(const QWidget* control, QPoint local) {
    return control->mapTo(control->window(), local);
}

void pressAt(QWidget* top, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    QTest::mousePress(nativeOf(top), b, mods, toTop(top, p));
    QApplication::processEvents();
}

void releaseAt(QWidget* top, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    QTest::mouseRelease(nativeOf(top), b, mods, toTop(top, p));
    QApplication::processEvents();
}

void clickAt(QWidget* top, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    pressAt(top, p, b, mods);
    releaseAt(top, p, b, mods);
    // QTest's release has just moved its clock on by the double-click interval. With an interval
    // of 500 ms, taking back 440 leaves 60 before the next press, close enough to pair.
    if (g_quick > 0)
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - kQuickGap;
}

QuickClicks::QuickClicks() { ++g_quick; }

QuickClicks::~QuickClicks() {
    // Nested objects count as one run: the last to go puts the interval back, or the next ordinary
    // click could pair with the run's last.
    if (--g_quick == 0)
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

void doubleClickAt(QWidget* top, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    QTest::mouseDClick(nativeOf(top), b, mods, toTop(top, p));
    QApplication::processEvents();
}

void moveTo(QWidget* top, QPoint p, Qt::MouseButtons held) {
    QWindow* w = nativeOf(top);
    const QPoint q = toTop(top, p);
    // QTest::mouseMove cannot hold a button; a drag goes through the window system
    // interface like a real one.
    QMouseEvent e(QEvent::MouseMove, QPointF(q), QPointF(w->mapToGlobal(q)), Qt::NoButton,
                  held, Qt::NoModifier);
    if (held == Qt::NoButton) {
        QTest::mouseMove(w, q);
    } else {
        QApplication::sendEvent(w, &e);
    }
    QApplication::processEvents();
}

// The point is already in window pixels, so the window goes with it; passing the control would
// make toTop shift it twice.
void clickOn(QWidget* control, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    clickAt(control->window(), pointIn(control), b, mods);
}

void clickOn(QWidget* control, QPoint local, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    clickAt(control->window(), pointIn(control, local), b, mods);
}

void doubleClickOn(QWidget* control, Qt::MouseButton b) {
    doubleClickAt(control->window(), pointIn(control), b);
}

void doubleClickOn(QWidget* control, QPoint local, Qt::MouseButton b) {
    doubleClickAt(control->window(), pointIn(control, local), b);
}

QWidget* widgetAt(QWidget* top, QPoint p) {
    QWidget* w = top->window();
    QWidget* child = w->childAt(toTop(top, p));
    return child ? child : w;
}

bool reaches(QWidget* top, QPoint p, const QWidget* control) {
    const QWidget* w = widgetAt(top, p);
    return w == control || control->isAncestorOf(w);
}

std::string takerAt(QWidget* top, QPoint p) {
    const QWidget* w = widgetAt(top, p);
    // Name the nearest named control (a viewport or an inner editor has no name).
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName().toStdString() : std::string("nothing");
}

void keyClick(QWidget* top, Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(nativeOf(top), key, mods);
    QApplication::processEvents();
}

void keyClicks(QWidget* top, const QString& text) {
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, nativeOf(top), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
    QApplication::processEvents();
}

void whenModalShows(std::function<void(QWidget*)> act)
{
    // Call this before an exec() that blocks: the dialog's own event loop is what fires the timer.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        // Stopped first, since act may run the event loop and this would be entered again; deleted
        // later, since the running lambda belongs to the timer's connection.
        timer->stop();
        timer->deleteLater();
        act(w);
        // act may have deleted w, so it is only compared as a pointer until found still active.
        if (QApplication::activeModalWidget() == w)
            if (auto* dlg = qobject_cast<QDialog*>(w))
                dlg->reject();
    });
    timer->start();
}

}  // namespace hk::test

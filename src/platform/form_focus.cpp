#include "platform/form_focus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace hk {

namespace {

class GreyedFocus : public QObject {
public:
    explicit GreyedFocus(QWidget* window) : QObject(window), window_(window)
    {
        window_->installEventFilter(this);
        watchNativeWindow();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == window_) {
            switch (e->type()) {
            case QEvent::WinIdChange:
            case QEvent::Show:
                // The native window comes into being at the first showing, or before
                // it where code asks for it (the owner's link); flags change on it as
                // it is (platform/nativewindow.h), so it stays the one watched from then on.
                watchNativeWindow();
                break;
            case QEvent::Hide:
                forget();
                break;
            default:
                break;
            }
        }
        if (o == lost_ && e->type() == QEvent::EnabledChange)
            giveBack();
        return false;
    }

private:
    void watchNativeWindow()
    {
        QWindow* native = window_->windowHandle();
        if (native == native_)
            return;
        if (native_)
            disconnect(native_, nullptr, this, nullptr);
        native_ = native;
        if (native)
            connect(native, &QWindow::focusObjectChanged, this, &GreyedFocus::focusMoved);
        seen_ = focusedControl(window_->focusWidget());
    }

    QWidget* focusedControl(QObject* o) const
    {
        if (!o || !o->isWidgetType() || o == window_)
            return nullptr;
        auto* w = static_cast<QWidget*>(o);
        return window_->isAncestorOf(w) ? w : nullptr;
    }

    // Every change of the control the window's keyboard goes to, whether the window
    // is active or not.
    void focusMoved(QObject* o)
    {
        QWidget* now = focusedControl(o);
        QWidget* before = seen_;
        seen_ = now;
        if (now == before)
            return;
        if (before && !before->isEnabled()) {
            // Greyed away. Where the control the focus moved on to is greyed in its
            // turn, the one that held it first is still the one to give it back to.
            if (!lost_ || before != movedTo_) {
                if (lost_)
                    lost_->removeEventFilter(this);
                lost_ = before;
                lost_->installEventFilter(this);
            }
            movedTo_ = now;
            return;
        }
        // Someone put the focus elsewhere: that stands.
        forget();
    }

    void giveBack()
    {
        QWidget* w = lost_;
        if (!w || !w->isEnabled())
            return; // still greyed (an enclosing frame, or the window itself)
        // A move to another control was seen as it happened; one onto the window
        // itself (its own SetFocus) looks like no move at all where the greying left
        // the focus nowhere, so where the focus stands now decides.
        const bool untouched = window_->focusWidget() == movedTo_.data();
        forget();
        if (untouched && w->isVisible() && w->window() == window_)
            w->setFocus(Qt::OtherFocusReason);
    }

    void forget()
    {
        if (lost_)
            lost_->removeEventFilter(this);
        lost_ = nullptr;
        movedTo_ = nullptr;
    }

    QWidget* window_;
    QPointer<QWindow> native_;
    QPointer<QWidget> seen_;    // where the window's focus was last seen
    QPointer<QWidget> lost_;    // the control greying took the focus from
    QPointer<QWidget> movedTo_; // where the greying left the focus (none: nowhere)
};

// One hand-back of the keyboard to the window the user was in before (see
// handKeyboardBack), from the window's going to the user's next key or click.
class HandBack : public QObject {
public:
    HandBack(QWidget* to, QWidget* leaving) : to_(to), leaving_(leaving ? leaving->windowHandle() : nullptr)
    {
        to->installEventFilter(this);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &HandBack::focusMoved);
    }

    static void start(QWidget* to, QWidget* leaving)
    {
        end();
        if (!to)
            return;
        underWay() = new HandBack(to, leaving);
        underWay()->askWhenDue();
    }

    static void end()
    {
        if (HandBack* h = underWay()) {
            underWay() = nullptr;
            h->over_ = true;
            qApp->removeEventFilter(h);
            if (h->to_)
                h->to_->removeEventFilter(h);
            h->deleteLater();
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // The user acts: where the keyboard is now stands.
            end();
            break;
        case QEvent::EnabledChange:
            if (o == to_)
                askWhenDue();
            break;
        case QEvent::Hide:
            if (o == to_)
                end();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static QPointer<HandBack>& underWay()
    {
        static QPointer<HandBack> h;
        return h;
    }

    // The window system tells the program that a window it hid lost the keyboard,
    // and a window manager has a say in where it goes (X11); elsewhere (the
    // offscreen platform) the hidden window keeps it until another is activated.
    static bool keyboardLeavesAHiddenWindow()
    {
        return QGuiApplication::platformName() == QLatin1String("xcb");
    }

    void askWhenDue()
    {
        if (over_ || asked_)
            return;
        QWidget* to = to_;
        if (!to || !to->isVisible()) {
            end();
            return;
        }
        if (!to->isEnabled())
            return; // asked for as it is enabled again
        QWindow* focus = QGuiApplication::focusWindow();
        if (focus && focus == leaving_ && keyboardLeavesAHiddenWindow())
            return; // asked for as the window that goes loses the keyboard
        if (focus && focus == to->windowHandle() && keyboardLeavesAHiddenWindow()) {
            end(); // the window manager gave it there itself
            return;
        }
        // Without a window manager, activations the program asked for earlier may
        // still be on their way (the window that goes, shown a moment ago): only
        // the program's own request, coming last, says where the keyboard ends.
        ask();
    }

    void ask()
    {
        asked_ = true;
        ++asks_;
        to_->activateWindow();
        // Without a window manager nothing comes after the program's own request.
        if (!keyboardLeavesAHiddenWindow())
            end();
    }

    void focusMoved(QWindow* now)
    {
        if (over_)
            return;
        if (!asked_) {
            askWhenDue();
            return;
        }
        if (!to_ || !to_->isVisible() || !to_->isEnabled()) {
            end();
            return;
        }
        if (now && now == to_->windowHandle()) {
            end();
            return;
        }
        // The window manager gave the keyboard elsewhere before the window asked for
        // had it: asked again, unless a box or dialog took it (that one keeps it), or
        // the window manager keeps refusing.
        const bool plainWindow = !now || ((now->type() == Qt::Window || now->type() == Qt::Dialog) &&
                                          now->modality() == Qt::NonModal);
        if (!plainWindow || QApplication::activeModalWidget() || asks_ > kAgain) {
            end();
            return;
        }
        ask();
    }

    static constexpr int kAgain = 2;
    QPointer<QWidget> to_;
    QPointer<QWindow> leaving_;
    bool asked_ = false;
    bool over_ = false;
    int asks_ = 0;
};

} // namespace

void keepFocusThroughGreying(QWidget* window)
{
    if (window)
        new GreyedFocus(window);
}

void handKeyboardBack(QWidget* to, QWidget* leaving)
{
    HandBack::start(to, leaving);
}

void endKeyboardHandBack()
{
    HandBack::end();
}

} // namespace hk

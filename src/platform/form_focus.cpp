#include "platform/form_focus.h"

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

} // namespace

void keepFocusThroughGreying(QWidget* window)
{
    if (window)
        new GreyedFocus(window);
}

} // namespace hk

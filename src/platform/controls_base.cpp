// The event rule and the properties every control shares.
#include "platform/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtDebug>

namespace hk {

namespace {
int g_suppressed = 0;

} // namespace

int keyCodeOf(int qtKey)
{
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

namespace {
// The Qt key that types a given character, for a key press a handler changed.
int qtKeyFor(int ch)
{
    switch (ch) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    default: break;
    }
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + Qt::Key_A;
    if (ch > 32 && ch < 127)
        return ch;
    return Qt::Key_unknown;
}
} // namespace

EventSuppressor::EventSuppressor() { ++g_suppressed; }
EventSuppressor::~EventSuppressor() { --g_suppressed; }
bool EventSuppressor::active() { return g_suppressed > 0; }

void EventSource::warnTooDeep()
{
    qWarning("hk: event handler nested more than %d deep; the inner call is skipped", kMaxEventDepth);
}

int mouseButtonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
    }
}

int mouseButtonsOf(Qt::MouseButtons b)
{
    int r = 0;
    if (b & Qt::LeftButton) r |= kLeftButton;
    if (b & Qt::RightButton) r |= kRightButton;
    if (b & Qt::MiddleButton) r |= kMiddleButton;
    return r;
}

int shiftStateOf(Qt::KeyboardModifiers m)
{
    int r = 0;
    if (m & Qt::ShiftModifier) r |= kShiftMask;
    if (m & Qt::ControlModifier) r |= kCtrlMask;
    if (m & Qt::AltModifier) r |= kAltMask;
    return r;
}

// ---- ControlBase ----------------------------------------------------------------

template <class W>
ControlBase<W>::ControlBase(QWidget* parent) : W(parent)
{
    setEventSourceObject(this);
    // MouseMove runs without a button held too (the forms set tool tips there).
    this->setMouseTracking(true);
    if (auto* sa = dynamic_cast<QAbstractScrollArea*>(static_cast<QWidget*>(this)))
        sa->viewport()->setMouseTracking(true);
}

template <class W>
void ControlBase<W>::move(int l, int t, int w, int h)
{
    const QPoint origin = clientOrigin(this->parentWidget());
    const int px = twipsToPx(l == kKeep ? left() : l) + origin.x();
    const int py = twipsToPx(t == kKeep ? top() : t) + origin.y();
    const int pw = w == kKeep ? this->QWidget::width() : std::max(0, twipsToPx(w));
    const int ph = h == kKeep ? this->QWidget::height() : std::max(0, twipsToPx(h));
    this->setGeometry(px, py, pw, ph);
}

template <class W>
void ControlBase<W>::setBackColor(Color c)
{
    back_ = c;
    applyColors();
}

template <class W>
void ControlBase<W>::setForeColor(Color c)
{
    fore_ = c;
    applyColors();
}

template <class W>
void ControlBase<W>::applyColors()
{
    QPalette p = this->palette();
    const QPalette app = QApplication::palette();
    const QColor back = toQColor(back_, app);
    p.setColor(backRole(), back);
    if (backRole() != QPalette::Window)
        p.setColor(QPalette::Window, back);
    // The fore colour is the enabled look only: a disabled control draws its
    // text greyed whatever its ForeColor, as users expect of a control they
    // cannot use.
    const QColor fore = toQColor(fore_, app);
    p.setColor(QPalette::Active, foreRole(), fore);
    p.setColor(QPalette::Inactive, foreRole(), fore);
    p.setColor(QPalette::Disabled, foreRole(), toQColor(kSysGrayText, app));
    // An input box (list, text, combo) that cannot be used shows the face colour
    // instead of its own, so it does not look ready for input.
    if (backRole() == QPalette::Base) {
        p.setColor(QPalette::Disabled, QPalette::Base, toQColor(kSysButtonFace, app));
        p.setColor(QPalette::Disabled, QPalette::Window, toQColor(kSysButtonFace, app));
    }
    // Buttons fill their background from the Button role (check boxes and option
    // buttons too), so that role carries the back colour as well.
    if (this->backgroundRole() != backRole() && this->backgroundRole() != QPalette::Window)
        p.setColor(this->backgroundRole(), back);
    this->setPalette(p);
    this->setAutoFillBackground(true);
    this->update();
}

template <class W>
void ControlBase<W>::zOrder(int position)
{
    if (position == 0)
        this->raise();
    else
        this->lower();
}

template <class W>
void ControlBase<W>::setFontSize(double points)
{
    QFont f = this->font();
    f.setPointSizeF(points);
    this->setFont(f);
}

template <class W>
void ControlBase<W>::setFontBold(bool bold)
{
    QFont f = this->font();
    f.setBold(bold);
    this->setFont(f);
}

template <class W>
void ControlBase<W>::setFontName(const QString& family)
{
    QFont f = this->font();
    f.setFamily(family);
    this->setFont(f);
}

template <class W>
void ControlBase<W>::resetState()
{
    back_ = defaultBackColor();
    fore_ = defaultForeColor();
    applyColors();
    this->setEnabled(true);
    if (this->parentWidget())
        this->setVisible(true);
    this->setToolTip(QString());
}

template <class W>
QPoint ControlBase<W>::mouseOffset(const QObject* from) const
{
    if (from && from != this && from->isWidgetType())
        return static_cast<const QWidget*>(from)->mapTo(this, QPoint(0, 0));
    return QPoint(0, 0);
}

// The mouse belongs to the control under it: Qt would hand a move or press that a
// plain widget (a label, a frame) leaves unused on to the container, so the
// window's own MouseMove / MouseDown would run as well; an enabled control keeps it.
// (A disabled control gets no mouse events at all, so those still reach the
// container, as they should.)
template <class W>
void ControlBase<W>::keepMouseEvent(QMouseEvent* e)
{
    e->accept();
}

template <class W>
void ControlBase<W>::raiseMouse(const MouseHandler& h, QMouseEvent* e)
{
    if (!h)
        return;
    int button = e->type() == QEvent::MouseMove ? mouseButtonsOf(e->buttons()) : mouseButtonOf(e->button());
    QPointF pos = e->position();
    if (auto* sa = dynamic_cast<QAbstractScrollArea*>(static_cast<QWidget*>(this)))
        pos += QPointF(sa->viewport()->pos());
    fire(h, button, shiftStateOf(e->modifiers()), pxToTwipsF(pos.x()), pxToTwipsF(pos.y()));
}

template <class W>
void ControlBase<W>::mousePressEvent(QMouseEvent* e)
{
    pressedInside_ = e->button() == Qt::LeftButton;
    const bool held = QGuiApplication::mouseButtons() & e->button();
    raiseMouse(MouseDown, e);
    W::mousePressEvent(e);
    keepMouseEvent(e);
    // The release came while MouseDown ran (into a box it showed, or while it greyed
    // the window): this control never sees it, and a button would stay drawn
    // pressed until the next click on it.
    if (held && !(QGuiApplication::mouseButtons() & e->button())) {
        pressedInside_ = false;
        if (auto* b = qobject_cast<QAbstractButton*>(static_cast<QWidget*>(this)); b && b->isDown())
            b->setDown(false);
    }
}

template <class W>
void ControlBase<W>::mouseReleaseEvent(QMouseEvent* e)
{
    const bool click = genericClick_ && pressedInside_ && e->button() == Qt::LeftButton;
    pressedInside_ = false;
    raiseMouse(MouseUp, e);
    W::mouseReleaseEvent(e);
    keepMouseEvent(e);
    if (click)
        fire(Click);
}

template <class W>
void ControlBase<W>::mouseMoveEvent(QMouseEvent* e)
{
    raiseMouse(MouseMove, e);
    W::mouseMoveEvent(e);
    keepMouseEvent(e);
}

template <class W>
void ControlBase<W>::mouseDoubleClickEvent(QMouseEvent* e)
{
    W::mouseDoubleClickEvent(e);
    keepMouseEvent(e);
    if (e->button() == Qt::LeftButton)
        fire(DblClick);
}

template <class W>
bool ControlBase<W>::filterKeyPress(QKeyEvent* e, std::unique_ptr<QKeyEvent>* replacement)
{
    const QString t = e->text();
    if (!KeyPress || t.size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return true;
    const int typed = t.at(0).unicode();
    int key = typed;
    fire(KeyPress, key);
    if (key == 0)
        return false;
    if (key != typed && replacement)
        replacement->reset(new QKeyEvent(QEvent::KeyPress, qtKeyFor(key), e->modifiers(),
                                         QString(QChar(char16_t(key)))));
    return true;
}

template <class W>
void ControlBase<W>::keyPressEvent(QKeyEvent* e)
{
    int code = keyCodeOf(e->key());
    if (code)
        fire(KeyDown, code, shiftStateOf(e->modifiers()));
    std::unique_ptr<QKeyEvent> repl;
    if (!filterKeyPress(e, &repl)) {
        e->accept();
        return;
    }
    W::keyPressEvent(repl ? repl.get() : e);
}

template <class W>
void ControlBase<W>::keyReleaseEvent(QKeyEvent* e)
{
    int code = keyCodeOf(e->key());
    if (code)
        fire(KeyUp, code, shiftStateOf(e->modifiers()));
    W::keyReleaseEvent(e);
}

template <class W>
void ControlBase<W>::focusInEvent(QFocusEvent* e)
{
    W::focusInEvent(e);
    fire(GotFocus);
}

template <class W>
void ControlBase<W>::focusOutEvent(QFocusEvent* e)
{
    W::focusOutEvent(e);
    fire(LostFocus);
}

template class ControlBase<QListWidget>;
template class ControlBase<QComboBox>;
template class ControlBase<QPlainTextEdit>;
template class ControlBase<QLabel>;
template class ControlBase<QPushButton>;
template class ControlBase<QCheckBox>;
template class ControlBase<QRadioButton>;
template class ControlBase<QGroupBox>;
template class ControlBase<QWidget>;
template class ControlBase<QFrame>;
template class ControlBase<QAbstractScrollArea>;

} // namespace hk

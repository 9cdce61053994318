#pragma once
// The controls the forms are built from. Each is a Qt widget with the properties
// and events of the control it stands in for, measured in twips (twips.h) and
// coloured with 24-bit BGR values that read back exactly (colors.h).
//
// The event rule, kept in one place (EventSource):
//  - Setting a value from code (a check box's or option button's value, a text,
//    a spinner's value, a combo's text, a list's index, a tab) runs the control's
//    handler synchronously, once, and only when the value really changes.
//  - A handler that writes its own control runs again, nested, with the new value.
//    Nesting deeper than kMaxEventDepth is cut off (a handler that keeps rewriting
//    its own control would otherwise recurse until the stack runs out).
//  - A list's Click also fires when code sets its ListIndex.
//  - While an EventSuppressor lives (a form applying its design state) no
//    handler runs at all.
// Handlers are plain std::function members named after the events (Click,
// Change, DblClick, MouseDown, ...); an empty one is simply not called.
//
// Mouse events carry the button (1 left, 2 right, 4 middle), the shift state
// (1 Shift, 2 Ctrl, 4 Alt) and the position in twips relative to the control.

#include "platform/colors.h"
#include "platform/handlerscope.h"
#include "platform/twips.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QMap>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QAction;
class QTabBar;
class QToolButton;

namespace hk {

// ---- events ---------------------------------------------------------------

using ClickHandler = std::function<void()>;
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;
using KeyPressHandler = std::function<void(int& keyAscii)>;
using KeyHandler = std::function<void(int& keyCode, int shift)>;

constexpr int kMaxEventDepth = 32;

// Mouse buttons and shift bits as the handlers receive them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

// Keeps every control handler from running while it lives (nests).
class EventSuppressor {
public:
    EventSuppressor();
    ~EventSuppressor();
    EventSuppressor(const EventSuppressor&) = delete;
    EventSuppressor& operator=(const EventSuppressor&) = delete;
    static bool active();
};

// Runs handlers under the event rule: nothing while suppressed, nesting allowed
// up to kMaxEventDepth per control; each inside a HandlerScope of its window.
class EventSource {
public:
    int eventDepth() const { return depth_; }
    // How many times a handler was refused because nesting went too deep.
    int refusedEvents() const { return refused_; }

protected:
    template <class F, class... A>
    void fire(const F& handler, A&&... args)
    {
        if (!handler || EventSuppressor::active())
            return;
        if (depth_ >= kMaxEventDepth) {
            ++refused_;
            warnTooDeep();
            return;
        }
        ++depth_;
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        const HandlerScope running(self_);
        handler(std::forward<A>(args)...);
    }
    // The control whose handlers these are: they run for the window it lies in.
    void setEventSourceObject(const QObject* self) { self_ = self; }

private:
    void warnTooDeep();
    const QObject* self_ = nullptr;
    int depth_ = 0;
    int refused_ = 0;
};

// What every control can be asked through a plain QWidget pointer.
class IControl {
public:
    virtual ~IControl() = default;
    // Back to the state of a freshly created control: contents emptied, values
    // cleared, enabled, visible, no tool tip, default colours. A form calls it
    // before applying its design state on every load.
    virtual void resetState() = 0;
};

// ---- the common part ------------------------------------------------------

// Where a container's own coordinates start, in its pixels: inside the border of a
// picture box (its children are placed within the border, which stays in view
// around them), at the corner of anything else.
QPoint clientOrigin(const QWidget* container);

// Shared properties and events of all visible controls, over the Qt widget W.
// Geometry is in twips relative to the parent; width()/height()/move() here
// hide QWidget's pixel versions on purpose.
template <class W>
class ControlBase : public W, public EventSource, public IControl {
public:
    explicit ControlBase(QWidget* parent = nullptr);

    // Geometry (twips).
    int left() const { return pxToTwips(W::x() - clientOrigin(W::parentWidget()).x()); }
    int top() const { return pxToTwips(W::y() - clientOrigin(W::parentWidget()).y()); }
    int width() const { return pxToTwips(W::QWidget::width()); }
    int height() const { return pxToTwips(W::QWidget::height()); }
    void setLeft(int twips) { move(twips, top()); }
    void setTop(int twips) { move(left(), twips); }
    void setWidth(int twips) { move(left(), top(), twips, height()); }
    void setHeight(int twips) { move(left(), top(), width(), twips); }
    static constexpr int kKeep = INT_MIN;
    // Move and optionally resize; kKeep leaves a value as it is.
    void move(int l, int t = kKeep, int w = kKeep, int h = kKeep);

    // The control's own Enabled/Visible, not its parent's.
    bool enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    bool visible() const { return !this->isHidden(); }

    Color backColor() const { return back_; }
    void setBackColor(Color c);
    Color foreColor() const { return fore_; }
    void setForeColor(Color c);

    QString toolTipText() const { return this->toolTip(); }
    void setToolTipText(const QString& t) { this->setToolTip(t); }

    // 0 brings the control to the front of its siblings, 1 sends it to the back.
    void zOrder(int position = 0);

    void setFontSize(double points);
    void setFontBold(bool bold);
    void setFontName(const QString& family);

    // The control's Index in its control array, -1 when it is in none.
    int index() const { return index_; }
    void setIndex(int i) { index_ = i; }

    void refresh() { this->repaint(); }

    // A control that only draws (a line, a shape, a ruler bar) never takes a mouse
    // event: a press, move or release over it goes to whatever lies below, as if
    // it were not there. Kept across loads.
    void setDrawingOnly(bool on) { this->setAttribute(Qt::WA_TransparentForMouseEvents, on); }
    bool drawingOnly() const { return this->testAttribute(Qt::WA_TransparentForMouseEvents); }

    void resetState() override;

    ClickHandler Click;
    ClickHandler DblClick;
    MouseHandler MouseDown;
    MouseHandler MouseUp;
    MouseHandler MouseMove;
    KeyPressHandler KeyPress;
    KeyHandler KeyDown;
    KeyHandler KeyUp;
    ClickHandler GotFocus;
    ClickHandler LostFocus;

protected:
    // The default colours of this kind of control (applied by resetState()).
    virtual Color defaultBackColor() const { return kSysButtonFace; }
    virtual Color defaultForeColor() const { return kSysButtonText; }
    // The palette roles the colours paint.
    virtual QPalette::ColorRole backRole() const { return QPalette::Window; }
    virtual QPalette::ColorRole foreRole() const { return QPalette::WindowText; }
    virtual void applyColors();

    // Whether a left-button release over the control raises Click (controls
    // whose Click means something else turn it off).
    bool genericClick_ = true;
    // The widget whose coordinates mouse events are reported in (the viewport
    // of a scroll area).
    QPoint mouseOffset(const QObject* from) const;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keepMouseEvent(QMouseEvent* e);
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    // KeyPress filter: returns false when the handler dropped the key; on true
    // *replacement is the event to pass on (null: `e` itself).
    bool filterKeyPress(QKeyEvent* e, std::unique_ptr<QKeyEvent>* replacement);
    void raiseMouse(const MouseHandler& h, QMouseEvent* e);

private:
    Color back_ = kSysButtonFace;
    Color fore_ = kSysButtonText;
    int index_ = -1;
    bool pressedInside_ = false;
};

// The widget kinds the controls are built on; their members are compiled once.
extern template class ControlBase<QListWidget>;
extern template class ControlBase<QComboBox>;
extern template class ControlBase<QPlainTextEdit>;
extern template class ControlBase<QLabel>;
extern template class ControlBase<QPushButton>;
extern template class ControlBase<QCheckBox>;
extern template class ControlBase<QRadioButton>;
extern template class ControlBase<QGroupBox>;
extern template class ControlBase<QWidget>;
extern template class ControlBase<QFrame>;
extern template class ControlBase<QAbstractScrollArea>;

// The key code KeyDown/KeyUp report for a Qt key (0 when it has none).
int keyCodeOf(int qtKey);
int mouseButtonOf(Qt::MouseButton b);
int mouseButtonsOf(Qt::MouseButtons b);
int shiftStateOf(Qt::KeyboardModifiers m);

// ---- control arrays ---------------------------------------------------------

// Controls of one kind sharing a name, addressed by their Index (not
// necessarily contiguous). Holds pointers; the widgets belong to their parent.
// Creates a control on its parent under the program's own name, which is also its Qt
// object name, so the windows and their tests find controls the same way.
template <class T>
T* newControl(QWidget* parent, const char* name)
{
    auto* c = new T(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

template <class T>
class ControlArray {
public:
    void add(int index, T* control)
    {
        control->setIndex(index);
        items_.insert(index, control);
    }
    T* operator[](int index) const { return items_.value(index, nullptr); }
    T* at(int index) const { return items_.value(index, nullptr); }
    bool contains(int index) const { return items_.contains(index); }
    int count() const { return int(items_.size()); }
    int lbound() const { return items_.isEmpty() ? 0 : items_.firstKey(); }
    int ubound() const { return items_.isEmpty() ? -1 : items_.lastKey(); }
    QList<int> indexes() const { return items_.keys(); }
    QList<T*> controls() const { return items_.values(); }
    // Wires one handler for every element, receiving the element's Index.
    template <class Setter>
    void forEach(Setter s) const
    {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            s(it.key(), it.value());
    }

private:
    QMap<int, T*> items_;
};

// Another window's control-array element, found by name: a control of that name
// and Index, or one named "name_index" (the windows name their elements either
// way). Null when there is none.
template <class T>
T* findArrayMember(QWidget* window, const QString& name, int index)
{
    if (!window)
        return nullptr;
    for (T* c : window->template findChildren<T*>(name))
        if (c->index() == index)
            return c;
    return window->template findChild<T*>(name + QLatin1Char('_') + QString::number(index));
}

// ---- list box ---------------------------------------------------------------

// Sorted lists order their items by the text's UTF-16 code units, compared one
// by one (ordinal; a shorter text that is a prefix of a longer one comes first).
// Equal texts keep the order they were added in.
int compareListText(const QString& a, const QString& b);

class ListBox : public ControlBase<QListWidget> {
    Q_OBJECT
public:
    enum MultiSelectMode { None = 0, Simple = 1, Extended = 2 };

    explicit ListBox(QWidget* parent = nullptr);

    // Adds at the end, at `index`, or in sorted place when sorted().
    void addItem(const QString& text, int index = -1);
    void removeItem(int index);        // out of range: nothing happens
    void clear();                      // ListIndex becomes -1, no Click
    int listCount() const { return count(); }
    QString list(int index) const;     // out of range: ""
    // Writes item `index`; writing at listCount() appends, beyond it does nothing.
    void setList(int index, const QString& text);
    // setList() of each text in turn from `index` on, the appended ones added in one
    // step: a table's column of thousands of rows is one insertion, not thousands.
    void setListFrom(int index, const QStringList& texts);
    QStringList items() const;

    int listIndex() const;
    void setListIndex(int index);      // -1 for none; Click when it changes
    int newIndex() const { return newIndex_; } // where the last addItem put its item

    bool sorted() const { return sorted_; }
    void setSorted(bool on);           // sorts the present items too

    MultiSelectMode multiSelect() const { return multi_; }
    void setMultiSelect(MultiSelectMode m);
    bool selected(int index) const;
    void setSelected(int index, bool on); // Click when it changes
    int selCount() const;
    void clearSelected();              // every row unselected, no Click

    int topIndex() const;
    void setTopIndex(int index);

    int itemData(int index) const;
    void setItemData(int index, int value);

    QString text() const { return list(listIndex()); }

    void resetState() override;

protected:
    Color defaultBackColor() const override { return kSysWindowBackground; }
    Color defaultForeColor() const override { return kSysWindowText; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }
    // A right press reports MouseDown but leaves the selection alone: the
    // menus that open on it act on the row already selected.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void userSelectionChanged();
    // The view moves the current row and the selection in separate steps; one
    // press of the user is one Click, raised once both have settled.
    int settling_ = 0;
    int lastIndex_ = -1;
    int newIndex_ = -1;
    bool sorted_ = false;
    bool internal_ = false;
    MultiSelectMode multi_ = None;
    QList<int> lastSelection_;
};

// ---- combo box ----------------------------------------------------------------

// A drop-down combo whose text can be typed (editable, the default) or a
// drop-down list (setEditable(false)).
class ComboBox : public ControlBase<QComboBox> {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void addItem(const QString& text, int index = -1);
    void removeItem(int index);
    void clear();                      // keeps the typed text empty, no events
    int listCount() const { return count(); }
    QString list(int index) const;
    void setList(int index, const QString& text);

    // The index of the item whose text is shown, -1 when the text matches none.
    int listIndex() const;
    void setListIndex(int index);      // Click when it changes

    QString text() const { return currentText(); }
    void setText(const QString& t);    // Change when it changes

    int itemData(int index) const;
    void setItemData(int index, int value);

    bool locked() const { return locked_; }
    void setLocked(bool on);

    int maxLength() const;
    void setMaxLength(int n);          // 0: no limit

    void setEditable(bool on);         // false: a drop-down list

    ClickHandler Change;

    void resetState() override;

protected:
    Color defaultBackColor() const override { return kSysWindowBackground; }
    Color defaultForeColor() const override { return kSysWindowText; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }

private:
    int lastIndex_ = -1;
    QString lastText_;
    bool locked_ = false;
};

// ---- text box ---------------------------------------------------------------

// A text box. Single-line by default: Enter is not inserted and pasted line
// breaks are dropped. MaxLength limits what the user types or pastes, not what
// code writes. KeyPress sees every typed character first and may change it or
// drop it (keyAscii = 0).
class TextBox : public ControlBase<QPlainTextEdit> {
    Q_OBJECT
public:
    enum ScrollBarsMode { NoScrollBars = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    explicit TextBox(QWidget* parent = nullptr);

    // A multi-line box reports its line breaks as CR LF (and positions count
    // them as two characters); a single-line box has none.
    QString text() const;
    void setText(const QString& t);    // Change when it changes

    int maxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; } // 0: no limit

    bool locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }

    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool on);
    void setScrollBars(ScrollBarsMode m);

    int selStart() const;
    void setSelStart(int pos);
    int selLength() const;
    void setSelLength(int n);
    QString selText() const;
    void setSelText(const QString& t);

    // Left 0, right 1, centre 2.
    void setAlignment(int a);

    // The input-method mode the box asks for while it has the focus, one of the
    // values 0..8 below. Off, Disable and Alpha ask for half-width Latin input
    // (Disable also turns the input method off for the box); the others leave
    // the input method free, hiragana being its usual Japanese mode.
    enum ImeModeValue {
        ImeNoControl = 0, ImeOn = 1, ImeOff = 2, ImeDisable = 3, ImeHiragana = 4,
        ImeKatakana = 5, ImeKatakanaHalf = 6, ImeAlphaFull = 7, ImeAlpha = 8
    };
    int imeMode() const { return imeMode_; }
    void setImeMode(int mode);         // values outside 0..8 are ignored

    ClickHandler Change;

    void resetState() override;

protected:
    Color defaultBackColor() const override { return kSysWindowBackground; }
    Color defaultForeColor() const override { return kSysWindowText; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    QPalette::ColorRole foreRole() const override { return QPalette::Text; }
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void userEdited();
    int lengthOf(const QString& plain) const; // as text() counts it
    int maxLength_ = 0;
    int imeMode_ = ImeNoControl;
    bool multiLine_ = false;
    bool internal_ = false;
    QString last_;
};

// ---- label --------------------------------------------------------------------

class Label : public ControlBase<QLabel> {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& c);

    // Left 0, right 1, centre 2.
    int alignment() const { return align_; }
    void setAlignment(int a);

    // AutoSize: the width follows the caption (at least wide enough to read it).
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    void setWordWrap(bool on);

    // 0 transparent, 1 opaque (the back colour is painted).
    int backStyle() const { return backStyle_; }
    void setBackStyle(int s);

    // 0 none, 1 fixed single.
    void setBorderStyle(int s);

    void resetState() override;

protected:
    void applyColors() override;

private:
    void fit();
    int align_ = 0;
    bool autoSize_ = false;
    int backStyle_ = 1;
};

// ---- command button -----------------------------------------------------------

// Click fires after the release over the button (MouseDown, MouseUp, Click), from
// the keyboard, or when code calls click(). `&` in the caption marks the access key.
class CommandButton : public ControlBase<QPushButton> {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    void setDefaultButton(bool on) { setDefault(on); }
    void resetState() override;

protected:
    QPalette::ColorRole backRole() const override { return QPalette::Button; }
    QPalette::ColorRole foreRole() const override { return QPalette::ButtonText; }
    bool event(QEvent* e) override;

private:
    bool keyClickPending_ = false; // an access key pressed it; its click is on the way
};

// ---- check box ----------------------------------------------------------------

// Value 0 unticked, 1 ticked, 2 greyed. Click fires when the value changes,
// by the user or from code.
class CheckBox : public ControlBase<QCheckBox> {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    int value() const { return value_; }
    void setValue(int v);
    void resetState() override;

protected:
    void nextCheckState() override;
    // The whole control takes a click, blank margin past the caption included.
    bool hitButton(const QPoint& pos) const override;

private:
    int value_ = 0;
};

// ---- option button ------------------------------------------------------------

// Option buttons with the same parent widget form a group: selecting one clears
// the others. Click fires for the button that becomes selected (by the user or by
// setValue(true) from code), once; the buttons that lose the selection raise nothing.
class OptionButton : public ControlBase<QRadioButton> {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    bool value() const { return isChecked(); }
    void setValue(bool on);
    void resetState() override;

protected:
    void nextCheckState() override;
    // The whole control takes a click, blank margin past the caption included.
    bool hitButton(const QPoint& pos) const override;

private:
    void select(); // becomes the group's selected button, raises Click
};

// ---- frame --------------------------------------------------------------------

class Frame : public ControlBase<QGroupBox> {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);
    QString caption() const { return title(); }
    void setCaption(const QString& c) { setTitle(c); }
    // 0 none (no border, no caption), 1 fixed single.
    void setBorderStyle(int s);
    void resetState() override;

protected:
    // An etched outline and the caption on the frame's own back colour: the
    // platform style's shaded panel would show every child's back colour as a
    // lighter patch inside the frame.
    void paintEvent(QPaintEvent* e) override;
};

// ---- up-down spinner without a buddy ---------------------------------------

class UpDown : public ControlBase<QWidget> {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    int min() const { return min_; }
    int max() const { return max_; }
    void setMin(int v);
    void setMax(int v);
    void setRange(int lo, int hi);
    int increment() const { return inc_; }
    void setIncrement(int v) { inc_ = v < 1 ? 1 : v; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    int value() const { return value_; }
    void setValue(int v);              // kept within min..max; Change when it changes

    // What a press on the arrows does.
    void stepUp();
    void stepDown();

    ClickHandler Change;
    ClickHandler UpClick;
    ClickHandler DownClick;

    void resetState() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int min_ = 0, max_ = 10, inc_ = 1, value_ = 0;
    bool wrap_ = false;
};

// ---- shape and line -----------------------------------------------------------

// Shapes and lines draw only; mouse events pass through them to what lies below.
class Shape : public ControlBase<QWidget> {
    Q_OBJECT
public:
    enum Kind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };
    explicit Shape(QWidget* parent = nullptr);

    Kind shape() const { return kind_; }
    void setShape(Kind k);
    Color fillColor() const { return fill_; }
    void setFillColor(Color c);
    // 0 solid, 1 transparent (the default).
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int s);
    Color borderColor() const { return border_; }
    void setBorderColor(Color c);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int px);
    // 0 transparent (no border), 1 solid (the default).
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int s);
    // 0 transparent (the default), 1 opaque back colour.
    int backStyle() const { return backStyle_; }
    void setBackStyle(int s);

    void resetState() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void applyColors() override { this->update(); }

private:
    Kind kind_ = Rectangle;
    Color fill_ = kBlack;
    int fillStyle_ = 1;
    Color border_ = kSysWindowText;
    int borderWidth_ = 1;
    int borderStyle_ = 1;
    int backStyle_ = 0;
};

class Line : public ControlBase<QWidget> {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);
    // End points in twips in the parent's coordinates.
    int x1() const { return x1_; }
    int y1() const { return y1_; }
    int x2() const { return x2_; }
    int y2() const { return y2_; }
    void setX1(int v) { x1_ = v; place(); }
    void setY1(int v) { y1_ = v; place(); }
    void setX2(int v) { x2_ = v; place(); }
    void setY2(int v) { y2_ = v; place(); }
    void setPoints(int x1, int y1, int x2, int y2);
    Color borderColor() const { return color_; }
    void setBorderColor(Color c) { color_ = c; this->update(); }
    int borderWidth() const { return width_; }
    void setBorderWidth(int px) { width_ = px < 1 ? 1 : px; place(); }
    void resetState() override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void place();
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    Color color_ = kSysWindowText;
    int width_ = 1;
};

// ---- image and picture box ------------------------------------------------------

class Image : public ControlBase<QWidget> {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);
    // Loads a picture file (JPG and the other formats Qt reads); false and an
    // empty picture when it cannot be read. An empty path clears the picture.
    bool loadPicture(const QString& path);
    void setPicture(const QPixmap& p);
    QPixmap picture() const { return pix_; }
    bool hasPicture() const { return !pix_.isNull(); }
    // Stretch: the picture fills the control; otherwise the control takes the
    // picture's size.
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    void resetState() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void applyColors() override { this->update(); }

private:
    QPixmap pix_;
    bool stretch_ = false;
};

// A container with a back colour; its children are placed in twips relative to it.
class PictureBox : public ControlBase<QFrame> {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    // 0 none, 1 fixed single (the default).
    void setBorderStyle(int s);
    bool loadPicture(const QString& path);
    void setPicture(const QPixmap& p) { pix_ = p; update(); }
    void cls() { pix_ = QPixmap(); update(); }
    void resetState() override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap pix_;
};

// ---- flex grid ----------------------------------------------------------------

// A grid of text cells driven, as the forms drive it, through its current cell
// (Row, Col) or by address (TextMatrix). Fixed rows and columns are ordinary
// cells painted in the fixed colour that stay in view while the rest scrolls.
// Nothing is ever highlighted as selected.
//
// Cell back colours read back exactly as written: 0 means "no colour of its own"
// (the cell shows the grid's back colour, or the fixed colour in fixed cells),
// 0x80000000 + index a system colour, anything else a 24-bit BGR value.
//
// Alignment codes: 0 left-top, 1 left-centre, 2 left-bottom, 3 centre-top,
// 4 centre-centre, 5 centre-bottom, 6 right-top, 7 right-centre, 8 right-bottom,
// 9 general (text left-centre, numbers right-centre).
class FlexGrid : public ControlBase<QAbstractScrollArea> {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int rows() const { return int(cells_.size()); }
    void setRows(int n);   // fewer drops rows at the bottom, more appends empty ones
    int cols() const { return cols_; }
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    int row() const { return row_; }
    void setRow(int r);    // out of range: ignored
    int col() const { return col_; }
    void setCol(int c);
    // The cell under the pointer at the last mouse event.
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }
    int topRow() const { return topRow_; }
    void setTopRow(int r);
    int leftCol() const { return leftCol_; }
    void setLeftCol(int c);

    QString text() const { return textMatrix(row_, col_); }
    void setText(const QString& t) { setTextMatrix(row_, col_, t); }
    QString textMatrix(int r, int c) const; // out of range: ""
    void setTextMatrix(int r, int c, const QString& t);

    Color cellBackColor() const { return cellBackColorAt(row_, col_); }
    void setCellBackColor(Color c) { setCellBackColorAt(row_, col_, c); }
    Color cellBackColorAt(int r, int c) const;
    void setCellBackColorAt(int r, int c, Color color);
    Color cellForeColor() const { return cellForeColorAt(row_, col_); }
    void setCellForeColor(Color c) { setCellForeColorAt(row_, col_, c); }
    Color cellForeColorAt(int r, int c) const;
    void setCellForeColorAt(int r, int c, Color color);

    int cellAlignment() const { return cellAlignmentAt(row_, col_); }
    void setCellAlignment(int a) { setCellAlignmentAt(row_, col_, a); }
    // A cell without an alignment of its own reports -1 and uses its column's.
    int cellAlignmentAt(int r, int c) const;
    void setCellAlignmentAt(int r, int c, int a);
    int colAlignment(int c) const;
    void setColAlignment(int c, int a);
    // Alignment of the fixed cells of a column (default centre-centre).
    int fixedAlignment(int c) const;
    void setFixedAlignment(int c, int a);

    // Sizes in twips; 0 hides the column or row. -1 restores the default.
    int colWidth(int c) const;
    void setColWidth(int c, int twips);
    int rowHeight(int r) const;
    void setRowHeight(int r, int twips);

    bool redraw() const { return redraw_; }
    void setRedraw(bool on); // off: nothing is painted until it is switched on again

    Color backColorFixed() const { return backFixed_; }
    void setBackColorFixed(Color c) { backFixed_ = c; viewport()->update(); }
    Color gridColor() const { return gridColor_; }
    void setGridColor(Color c) { gridColor_ = c; viewport()->update(); }

    // Empties every cell: text, back and fore colour, alignment (a cleared cell's
    // colour reads 0 again). Row and column counts, sizes and column alignments stay.
    void clear();
    // Row and column under a point of the control (pixels), -1 when none.
    int rowAt(int yPx) const;
    int colAt(int xPx) const;
    // The cell's rectangle in viewport pixels (empty when hidden or out of view).
    QRect cellRect(int r, int c) const;
    // Current cell changes as the user clicks cells.
    ClickHandler RowColChange;
    ClickHandler Scroll;

    void resetState() override;

protected:
    Color defaultBackColor() const override { return kSysWindowBackground; }
    Color defaultForeColor() const override { return kSysWindowText; }
    void applyColors() override { viewport()->update(); }
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    struct Cell {
        QString text;
        Color back = 0;
        Color fore = 0;
        int align = -1;
    };
    void trackMouse(const QPoint& viewportPos);
    void updateScrollBars();
    void changed() { if (redraw_) viewport()->update(); }
    int colWidthPx(int c) const;
    int rowHeightPx(int r) const;
    bool valid(int r, int c) const { return r >= 0 && r < rows() && c >= 0 && c < cols_; }

    std::vector<std::vector<Cell>> cells_;
    std::vector<int> rowHeights_; // twips, -1 default
    std::vector<int> colWidths_;
    std::vector<int> colAlign_;
    std::vector<int> fixedAlign_;
    int cols_ = 2;
    int fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1;
    int mouseRow_ = 0, mouseCol_ = 0;
    int topRow_ = 1, leftCol_ = 1;
    bool redraw_ = true;
    Color backFixed_ = kSysButtonFace;
    Color gridColor_ = 0xC0C0C0;
};

// ---- tab control ------------------------------------------------------------------

// Tabs along the top and one page per tab below them; controls of a tab are
// children of page(i) and placed relative to it. Click(previousTab) fires when
// the current tab changes, by the user or from code.
class TabControl : public ControlBase<QWidget> {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    int tabs() const;
    void setTabs(int n);
    QString tabCaption(int i) const;
    void setTabCaption(int i, const QString& caption); // `&` marks the access key
    bool tabEnabled(int i) const;
    void setTabEnabled(int i, bool on);
    bool tabVisible(int i) const;
    void setTabVisible(int i, bool on);
    int tab() const { return current_; }
    void setTab(int i);
    QWidget* page(int i) const;
    // Height of the tab row in twips (pages start below it).
    int tabHeight() const;

    // Hides the plain Click: a tab's Click receives the tab it left.
    std::function<void(int previousTab)> Click;

    void resetState() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutPages();
    void showCurrent();
    QTabBar* bar_ = nullptr;
    QList<QWidget*> pages_;
    int current_ = 0;
};

// ---- popup menu --------------------------------------------------------------------

// A popup menu of named items. popup() is synchronous: it shows the menu at the
// pointer, waits for the choice, and runs the chosen item's Click before it
// returns. Items can be shown or hidden before each popup.
class PopupMenu : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString name;
        QString caption;
        bool separator = false;
        bool visible = true;
        bool enabled = true;
        bool checked = false;
        ClickHandler Click;
    };

    explicit PopupMenu(QObject* parent = nullptr);
    ~PopupMenu() override;

    QString caption() const { return caption_; }
    void setCaption(const QString& c) { caption_ = c; }

    Item& addItem(const QString& name, const QString& caption);
    Item& addSeparator(const QString& name);
    Item* item(const QString& name);
    const Item* item(const QString& name) const;
    void setItemVisible(const QString& name, bool on);
    bool itemVisible(const QString& name) const;
    void setItemEnabled(const QString& name, bool on);
    void setItemCaption(const QString& name, const QString& caption);
    QStringList visibleItems() const; // names of the items the next popup shows

    // Shows the menu at the pointer (or at globalPos) and runs the chosen item.
    // Returns the chosen item's name, "" when nothing was chosen.
    QString popup(QWidget* owner = nullptr);
    QString popupAt(QWidget* owner, const QPoint& globalPos);

    // Tests and headless runs: a chooser that answers in place of the user
    // (given the menu, it returns the name of the item to choose, or "").
    // While one is set no menu is shown.
    using Chooser = std::function<QString(const PopupMenu&)>;
    static void setChooser(Chooser c);
    static bool hasChooser();

private:
    QString caption_;
    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace hk

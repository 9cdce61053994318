// Spinner, shapes and lines, pictures, tab control and popup menu.
#include "platform/controls.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

namespace hk {

// ---- UpDown -----------------------------------------------------------------------

UpDown::UpDown(QWidget* parent) : ControlBase<QWidget>(parent)
{
    genericClick_ = false;
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // Auto-repeat emits clicked again and again while a button is held, so each repeat takes a
    // full step. Without NoFocus, a click on an arrow would take the keyboard focus from the field
    // being edited.
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    connect(up_, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { stepDown(); });
    UpDown::resetState();
}

void UpDown::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Qualified so that Qt's own size in pixels is used, which is what setGeometry expects.
    const int w = QWidget::width(), h = QWidget::height();
    up_->setGeometry(0, 0, w, h / 2);
    // The lower button takes the odd pixel: at a height of 21 the upper one gets 10 and the lower
    // one 11, starting at y = 10.
    down_->setGeometry(0, h / 2, w, h - h / 2);
}

// A minimum above the maximum pulls the maximum up with it. With 0 to 10 and a value of 0,
// setMin(15) gives the range 15 to 15 and the value 15. The bounds must be in order before
// setValue runs, because std::clamp needs low <= high.
void UpDown::setMin(int v)
{
    min_ = v;
    if (max_ < min_)
        max_ = min_;
    if (value_ < min_)
        setValue(min_);
}

// Mirror of setMin: a maximum below the minimum drags the minimum down, and a value above it is
// lowered through setValue, which raises Change.
void UpDown::setMax(int v)
{
    max_ = v;
    if (min_ > max_)
        min_ = max_;
    if (value_ > max_)
        setValue(max_);
}

void UpDown::setRange(int lo, int hi)
{
    // Reversed bounds are swapped here, while setMin and setMax move the other bound instead:
    // setRange(10, 0) means 0 to 10.
    if (hi < lo)
        std::swap(lo, hi);
    min_ = lo;
    max_ = hi;
    setValue(std::clamp(value_, lo, hi));
}

// Change is raised just when the clamped value differs from the old one, and after it is stored,
// so a handler that reads the value sees the new one.
void UpDown::setValue(int v)
{
    v = std::clamp(v, min_, max_);
    if (v == value_)
        return;
    value_ = v;
    fire(Change);
}

void UpDown::stepUp()
{
    // Added in 64 bits, since a value near the top of int plus the step would overflow.
    long long v = static_cast<long long>(value_) + inc_;
    // An overshoot lands exactly on a bound and the remainder is dropped. With 0 to 10, step 3 and
    // value 9, the sum 12 becomes 0 when wrapping and 10 when not.
    if (v > max_)
        v = wrap_ ? min_ : max_;
    setValue(int(v));
    // Comes after any Change, and also when the value already stood at its limit and did not move.
    fire(UpClick);
}

void UpDown::stepDown()
{
    long long v = static_cast<long long>(value_) - inc_;
    // Going below the range from 1 with step 3 gives -2, which becomes the maximum when wrapping
    // and the minimum when not.
    if (v < min_)
        v = wrap_ ? max_ : min_;
    setValue(int(v));
    fire(DownClick);
}

void UpDown::resetState()
{
    ControlBase<QWidget>::resetState();
    setAutoFillBackground(false);
    // Set directly and not through setRange or setValue, so these assignments raise no Change.
    min_ = 0;
    max_ = 10;
    inc_ = 1;
    value_ = 0;
    wrap_ = false;
}

// ---- Shape -------------------------------------------------------------------------

Shape::Shape(QWidget* parent) : ControlBase<QWidget>(parent)
{
    setDrawingOnly(true);
    Shape::resetState();
}

void Shape::setShape(Kind k) { kind_ = k; update(); }
void Shape::setFillColor(Color c) { fill_ = c; update(); }
// Style 0 fills the shape and any other number is stored as 1, which leaves it unfilled.
void Shape::setFillStyle(int s) { fillStyle_ = s == 0 ? 0 : 1; update(); }
void Shape::setBorderColor(Color c) { border_ = c; update(); }
// At least one pixel; a shape without a border is made with border style 0, not width 0.
void Shape::setBorderWidth(int px) { borderWidth_ = px < 1 ? 1 : px; update(); }
void Shape::setBorderStyle(int s) { borderStyle_ = s == 0 ? 0 : 1; update(); }
void Shape::setBackStyle(int s) { backStyle_ = s == 0 ? 0 : 1; update(); }

// Paints up to three layers with the same outline: back colour, fill, then border. The fill covers
// the back where both are on.
void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, kind_ != Rectangle && kind_ != Square);
    const int bw = borderStyle_ ? borderWidth_ : 0;
    // A pen is centred on the outline, so half its width would fall outside the widget and be cut
    // off. A border of 4 pulls each edge in by 2.
    QRectF r = QRectF(rect()).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
    if (kind_ == Square || kind_ == Circle || kind_ == RoundedSquare) {
        // The square kinds use the shorter side and sit in the middle: 100 by 60 without a border
        // gives a 60 by 60 shape starting at x = 20.
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    const QPalette& pal = palette();
    auto drawShape = [&](QPainter& pp) {
        switch (kind_) {
        case Oval: case Circle: pp.drawEllipse(r); break;
        case RoundedRectangle: case RoundedSquare: {
            const double rad = std::min(r.width(), r.height()) / 6.0;
            pp.drawRoundedRect(r, rad, rad);
            break;
        }
        default: pp.drawRect(r); break;
        }
    };
    p.setPen(Qt::NoPen);
    if (backStyle_ == 1) {
        p.setBrush(toQColor(backColor(), pal));
        drawShape(p);
    }
    if (fillStyle_ == 0) {
        p.setBrush(toQColor(fill_, pal));
        drawShape(p);
    }
    if (bw > 0) {
        QPen pen(toQColor(border_, pal));
        pen.setWidth(bw);
        // Qt's default join cuts the corners off, which shows on rectangles with a thick border.
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        drawShape(p);
    }
}

void Shape::resetState()
{
    ControlBase<QWidget>::resetState();
    setAutoFillBackground(false);
    kind_ = Rectangle;
    fill_ = kBlack;
    // With no fill here and no back below, a fresh shape shows just its one-pixel border.
    fillStyle_ = 1;
    border_ = kSysWindowText;
    borderWidth_ = 1;
    borderStyle_ = 1;
    backStyle_ = 0;
}

// ---- Line -------------------------------------------------------------------------------

Line::Line(QWidget* parent) : ControlBase<QWidget>(parent)
{
    setDrawingOnly(true);
    Line::resetState();
}

void Line::setPoints(int x1, int y1, int x2, int y2)
{
    x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2;
    place();
}

void Line::place()
{
    // Room on every side for the pen, which would otherwise be clipped along a level or upright
    // line. From pixel (10, 10) to (50, 10) with width 1, the widget is at (9, 9) and 43 by 3.
    const int pad = width_;
    const int ax = twipsToPx(x1_), ay = twipsToPx(y1_), bx = twipsToPx(x2_), by = twipsToPx(y2_);
    setGeometry(std::min(ax, bx) - pad, std::min(ay, by) - pad,
                std::abs(bx - ax) + 2 * pad + 1, std::abs(by - ay) + 2 * pad + 1);
    // Needed even if the geometry stays the same: the other diagonal of the same box has identical
    // bounds, and the move alone would repaint nothing.
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(toQColor(color_, palette()));
    pen.setWidth(width_);
    p.setPen(pen);
    // The end points are in the parent's coordinates; taking off the widget's position makes them
    // local.
    const QPoint o = pos();
    p.drawLine(QPoint(twipsToPx(x1_), twipsToPx(y1_)) - o, QPoint(twipsToPx(x2_), twipsToPx(y2_)) - o);
}

void Line::resetState()
{
    ControlBase<QWidget>::resetState();
    setAutoFillBackground(false);
    color_ = kSysWindowText;
    width_ = 1;
    // Last, because place() reads width_ for its padding.
    setPoints(0, 0, 0, 0);
}

// ---- Image --------------------------------------------------------------------------

Image::Image(QWidget* parent) : ControlBase<QWidget>(parent)
{
    Image::resetState();
}

// An empty path clears the picture and counts as success. A file that can't be loaded also clears
// it, but returns false.
bool Image::loadPicture(const QString& path)
{
    if (path.isEmpty()) {
        setPicture(QPixmap());
        return true;
    }
    QPixmap p;
    if (!p.load(path)) {
        setPicture(QPixmap());
        return false;
    }
    setPicture(p);
    return true;
}

void Image::setPicture(const QPixmap& p)
{
    pix_ = p;
    // Without stretching the control takes the picture's size; clearing the picture leaves the
    // size as it was.
    if (!stretch_ && !pix_.isNull())
        resize(pix_.size());
    update();
}

void Image::setStretch(bool on)
{
    stretch_ = on;
    if (!on && !pix_.isNull())
        resize(pix_.size());
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    if (pix_.isNull())
        return;
    QPainter p(this);
    if (stretch_)
        p.drawPixmap(rect(), pix_);
    else
        p.drawPixmap(0, 0, pix_);
}

void Image::resetState()
{
    ControlBase<QWidget>::resetState();
    setAutoFillBackground(false);
    pix_ = QPixmap();
    stretch_ = false;
}

// ---- PictureBox -----------------------------------------------------------------------

QPoint clientOrigin(const QWidget* container)
{
    // A picture box's usable area starts inside its frame; for other containers the origin is (0,
    // 0).
    if (const auto* p = qobject_cast<const PictureBox*>(container))
        return p->contentsRect().topLeft();
    return QPoint();
}

PictureBox::PictureBox(QWidget* parent) : ControlBase<QFrame>(parent)
{
    PictureBox::resetState();
}

void PictureBox::setBorderStyle(int s)
{
    setFrameStyle(s == 0 ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
}

bool PictureBox::loadPicture(const QString& path)
{
    QPixmap p;
    if (path.isEmpty() || !p.load(path)) {
        cls();
        // Both cases clear the box, and the result tells them apart: true for an empty path, false
        // for a failed load.
        return path.isEmpty();
    }
    setPicture(p);
    return true;
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (!pix_.isNull()) {
        QPainter p(this);
        // Drawn unscaled from inside the frame, so the picture does not cover the frame's top and
        // left edges.
        p.drawPixmap(contentsRect().topLeft(), pix_);
    }
}

void PictureBox::resetState()
{
    ControlBase<QFrame>::resetState();
    pix_ = QPixmap();
    setBorderStyle(1);
}

// ---- TabControl -----------------------------------------------------------------------

TabControl::TabControl(QWidget* parent) : ControlBase<QWidget>(parent)
{
    genericClick_ = false;
    bar_ = new QTabBar(this);
    bar_->setObjectName(QStringLiteral("tabs"));
    bar_->setDrawBase(true);
    bar_->setExpanding(false);
    // Takes tab changes made by the bar itself, such as a user's click. An index of -1 means the
    // bar has no current tab, and is ignored. Click carries the previous index and comes after the
    // pages have switched.
    connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
        if (i < 0 || i == current_)
            return;
        const int prev = current_;
        current_ = i;
        showCurrent();
        fire(Click, prev);
    });
    TabControl::resetState();
}

int TabControl::tabs() const { return int(pages_.size()); }

void TabControl::setTabs(int n)
{
    n = std::max(1, n);
    // Removing the selected tab makes the bar pick another one, which would raise Click without
    // the blocker.
    const QSignalBlocker b(bar_);
    while (tabs() < n) {
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("page%1").arg(tabs()));
        pages_.append(page);
        // The new page is already counted, hence the minus one: the first page is "page0" and its
        // tab "Tab 0".
        bar_->addTab(QStringLiteral("Tab %1").arg(tabs() - 1));
    }
    while (tabs() > n) {
        // Pages keep their controls alive; a removed tab's page is only hidden.
        pages_.takeLast()->hide();
        bar_->removeTab(bar_->count() - 1);
    }
    // Shrinking from five tabs to two with the last one selected moves the selection to index 1,
    // without a Click.
    if (current_ >= n)
        current_ = n - 1;
    bar_->setCurrentIndex(current_);
    layoutPages();
    showCurrent();
}

// Each tab in the bar has one entry in pages_, so a check against tabs() covers both. An index out
// of range reads as empty or false, and the setters ignore it.
QString TabControl::tabCaption(int i) const { return i >= 0 && i < tabs() ? bar_->tabText(i) : QString(); }

void TabControl::setTabCaption(int i, const QString& caption)
{
    if (i >= 0 && i < tabs())
        bar_->setTabText(i, caption);
}

bool TabControl::tabEnabled(int i) const { return i >= 0 && i < tabs() && bar_->isTabEnabled(i); }
void TabControl::setTabEnabled(int i, bool on) { if (i >= 0 && i < tabs()) bar_->setTabEnabled(i, on); }
bool TabControl::tabVisible(int i) const { return i >= 0 && i < tabs() && bar_->isTabVisible(i); }
void TabControl::setTabVisible(int i, bool on) { if (i >= 0 && i < tabs()) bar_->setTabVisible(i, on); }

// A change made by code raises Click just as a user's does, once, from the last line here. An
// invalid index or the current tab does nothing.
void TabControl::setTab(int i)
{
    if (i < 0 || i >= tabs() || i == current_)
        return;
    const int prev = current_;
    current_ = i;
    {
        const QSignalBlocker b(bar_);
        bar_->setCurrentIndex(i);
    }
    showCurrent();
    fire(Click, prev);
}

QWidget* TabControl::page(int i) const { return i >= 0 && i < tabs() ? pages_.at(i) : nullptr; }

int TabControl::tabHeight() const { return pxToTwips(bar_->sizeHint().height()); }

void TabControl::layoutPages()
{
    const int h = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, QWidget::width(), h);
    // Every page gets the same rectangle below the bar, hidden ones too, so switching tabs is only
    // a matter of visibility. A control shorter than its bar gives pages of height 0, not a
    // negative one.
    for (QWidget* p : pages_)
        p->setGeometry(0, h, QWidget::width(), std::max(0, QWidget::height() - h));
}

void TabControl::showCurrent()
{
    for (int i = 0; i < tabs(); ++i)
        pages_.at(i)->setVisible(i == current_);
}

void TabControl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutPages();
}

void TabControl::resetState()
{
    ControlBase<QWidget>::resetState();
    // Three tabs are made the first time; a later reset keeps the existing pages and goes back to
    // the first.
    if (pages_.isEmpty())
        setTabs(3);
    const QSignalBlocker b(bar_);
    current_ = 0;
    bar_->setCurrentIndex(0);
    showCurrent();
}

// ---- PopupMenu ---------------------------------------------------------------------

namespace {
PopupMenu::Chooser& chooser()
{
    // One chooser shared by all menus, built on first use and so independent of the order in which
    // statics are set up.
    static PopupMenu::Chooser c;
    return c;
}
} // namespace

PopupMenu::PopupMenu(QObject* parent) : QObject(parent) {}
PopupMenu::~PopupMenu() = default;

PopupMenu::Item& PopupMenu::addItem(const QString& name, const QString& caption)
{
    // Held by pointer, so the reference returned here stays valid when later items make the list
    // grow.
    auto it = std::make_unique<Item>();
    it->name = name;
    it->caption = caption;
    items_.push_back(std::move(it));
    return *items_.back();
}

PopupMenu::Item& PopupMenu::addSeparator(const QString& name)
{
    Item& it = addItem(name, QString());
    it.separator = true;
    return it;
}

// Names are expected to be unique: with duplicates the first one added is found.
PopupMenu::Item* PopupMenu::item(const QString& name)
{
    for (auto& it : items_)
        if (it->name == name)
            return it.get();
    return nullptr;
}

const PopupMenu::Item* PopupMenu::item(const QString& name) const
{
    for (const auto& it : items_)
        if (it->name == name)
            return it.get();
    return nullptr;
}

void PopupMenu::setItemVisible(const QString& name, bool on) { if (Item* it = item(name)) it->visible = on; }
bool PopupMenu::itemVisible(const QString& name) const { const Item* it = item(name); return it && it->visible; }
void PopupMenu::setItemEnabled(const QString& name, bool on) { if (Item* it = item(name)) it->enabled = on; }
void PopupMenu::setItemCaption(const QString& name, const QString& caption) { if (Item* it = item(name)) it->caption = caption; }

// Lists separators and disabled items as well, in the order they were added.
QStringList PopupMenu::visibleItems() const
{
    QStringList out;
    for (const auto& it : items_)
        if (it->visible)
            out << it->name;
    return out;
}

// Passing an empty function brings the real menu back.
void PopupMenu::setChooser(Chooser c) { chooser() = std::move(c); }
bool PopupMenu::hasChooser() { return bool(chooser()); }

QString PopupMenu::popup(QWidget* owner)
{
    return popupAt(owner, QCursor::pos());
}

QString PopupMenu::popupAt(QWidget* owner, const QPoint& globalPos)
{
    QString chosen;
    if (chooser()) {
        // Stands in for the on-screen menu: it gets the whole menu and returns an item's name,
        // which then passes the same checks as a real choice.
        chosen = chooser()(*this);
    } else {
        QMenu menu(owner);
        menu.setObjectName(objectName());
        for (const auto& it : items_) {
            if (!it->visible)
                continue;
            if (it->separator) {
                menu.addSeparator();
                continue;
            }
            QAction* a = menu.addAction(it->caption);
            // The action carries the name, because captions can change or repeat.
            a->setData(it->name);
            a->setEnabled(it->enabled);
            // Must come before setChecked, which has no effect on an action that is not checkable.
            a->setCheckable(it->checked);
            a->setChecked(it->checked);
        }
        // Blocks until the menu closes and gives null when it is dismissed.
        if (QAction* a = menu.exec(globalPos))
            chosen = a->data().toString();
    }
    Item* it = item(chosen);
    // Only an item the menu offered can be chosen.
    if (!it || !it->visible || !it->enabled || it->separator)
        return QString();
    if (it->Click) {
        // Lives exactly as long as the handler's call. The name is returned afterwards, also for
        // an item without a handler.
        const HandlerScope running(owner);
        it->Click();
    }
    return chosen;
}

} // namespace hk

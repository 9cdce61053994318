/*
 * Measures the controls of a window and returns the layout faults a user would see as readable
 * sentences. layoutFaults drives the work: it gathers the visible controls, has fitFaults compare
 * text with room, checks edges, disabled colours and access keys, then compares siblings in pairs.
 * The overlap test goes by inkRect, the part of a control that shows, so blank room around a plain
 * caption may lie over a neighbour. Controls buried under another are collected before the gap and
 * overlap tests, which skip them. The colour functions stand apart from this path and keep no
 * state either.
 */
#include "app/layoutcheck.h"

#include "platform/controls.h"

#include <QFontMetrics>
#include <QLineF>
#include <QTextLayout>
#include <QMap>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cmath>

namespace hk::test {

namespace {

// A caption as the user reads it: `&` marks the access key, `&&` is one `&`.
QString withoutAccessMarks(const QString& s)
{
    // "Save && E&xit" comes out as "Save & Exit": a doubled mark gives one `&`, a single mark
    // vanishes and its letter stays. A lone `&` at the end is dropped.
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&');
            ++i;
            if (i < s.size() && s[i] != QLatin1Char('&'))
                out += s[i];
            continue;
        }
        out += s[i];
    }
    return out;
}

// Splitting an empty string still gives one empty line, so the result has at least one entry and
// callers may compute with size() - 1.
QStringList linesOf(const QString& s)
{
    QString t = s;
    t.remove(QLatin1Char('\r'));
    return t.split(QLatin1Char('\n'));
}

// The text is measured line by line because the control's width has to hold only its longest line,
// not the sum of them.
int widestLine(const QFontMetrics& fm, const QString& s)
{
    int w = 0;
    for (const QString& l : linesOf(s))
        w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

// Pixels kept free to the right of a check box or option button caption; the `touches` test in
// layoutFaults uses it.
constexpr int kCaptionGap = 2;

QString describe(const QRect& r)
{
    return QStringLiteral("%1x%2").arg(r.width()).arg(r.height());
}

// A control that lets mouse events through is taken for a drawing (a line, a shape). layoutFaults
// judges such a control against the text beside it, not by plain overlap, and coveredBy never lets
// it hide anything.
bool drawingOnly(const QWidget* w)
{
    return w->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// The part of a label the user sees: the whole rectangle when it paints its back
// colour or a border, else only its text.
QRect labelTextRect(const Label* l)
{
    // Only the text is measured here. inkRect picks the whole rectangle for a filled or bordered
    // label before it gets this far.
    const QString text = l->text();
    if (text.isEmpty())
        return QRect();
    const QFontMetrics fm(l->font());
    const QRect cr = l->contentsRect();
    QRect t;
    if (l->wordWrap()) {
        // The box is 100000 px tall so that the wrapped text can grow to its full height; the cut
        // to the label's own rectangle comes at the end. The QLabel:: prefix asks for Qt's
        // alignment flags, since the label's own alignment() gives a plain number.
        t = fm.boundingRect(QRect(cr.left(), cr.top(), cr.width(), 100000),
                            int(l->QLabel::alignment()) | Qt::TextWordWrap, text);
    } else {
        const int w = std::min(widestLine(fm, text), cr.width());
        // The first line counts with its full height, each further one with the line spacing: a
        // height of 14 and a spacing of 15 make 14 + 2 * 15 = 44 for three lines.
        const int h = fm.height() + (int(linesOf(text).size()) - 1) * fm.lineSpacing();
        // Alignment 1 is right and 2 is centred; other values stay at the left. In a 100 px wide
        // room starting at 0, a 30 px text starts at 70, 35 or 0. QRect::right() is the last pixel
        // inside, hence the + 1.
        int x = cr.left();
        if (l->alignment() == 1)
            x = cr.right() + 1 - w;
        else if (l->alignment() == 2)
            x = cr.left() + (cr.width() - w) / 2;
        t = QRect(x, cr.top(), w, h);
    }
    return t.intersected(l->rect());
}

// A part of a button (its contents, its indicator) as the style lays it out.
QRect buttonPart(const QAbstractButton* b, QStyle::SubElement part)
{
    // The style works out the part from these options, so they must carry the real text and
    // rectangle; initFrom brings the widget's state, font metrics and direction.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.rect = b->rect();
    return b->style()->subElementRect(part, &opt, b);
}

// Each line of a label's text as it is laid out (wrapped where the label wraps),
// in the label's coordinates.
QList<QRect> labelLineRects(const Label* l)
{
    QList<QRect> out;
    const QString text = l->text();
    if (text.isEmpty())
        return out;
    const QFontMetrics fm(l->font());
    const QRect cr = l->contentsRect();
    // y moves on by one line spacing for each laid-out line, empty ones too, so the lines below a
    // blank one keep their true place although the blank one yields no rectangle.
    int y = cr.top();
    for (const QString& para : linesOf(text)) {
        QList<int> widths;
        if (l->wordWrap() && !para.isEmpty()) {
            QTextLayout layout(para, l->font());
            QTextOption opt;
            // A word longer than the label is broken inside the word, so a long unbroken text
            // still yields lines no wider than the room.
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(opt);
            layout.beginLayout();
            // createLine returns an invalid line once the paragraph is used up. Each line needs
            // its width set before the next is created, because the width decides where the next
            // one starts.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(cr.width());
                // Rounded up, so that a fraction of a pixel still counts as covered.
                widths << int(std::ceil(line.naturalTextWidth()));
            }
            layout.endLayout();
        } else {
            widths << fm.horizontalAdvance(para);
        }
        for (int w : widths) {
            // A line too wide for the label is cut at the room it has; the excess is reported by
            // fitFaults and would otherwise show up again as a false overlap with a neighbour.
            w = std::min(w, cr.width());
            int x = cr.left();
            if (l->alignment() == 1)
                x = cr.right() + 1 - w;
            else if (l->alignment() == 2)
                x = cr.left() + (cr.width() - w) / 2;
            if (w > 0)
                out << QRect(x, y, w, fm.height()).intersected(l->rect());
            y += fm.lineSpacing();
        }
    }
    return out;
}

// Whether a rectangle of text lies across the outline of a drawn shape (a circle or
// an oval by its curve, any other shape by its rectangle).
bool textCrossesShape(const QRect& text, const Shape* s)
{
    QRectF box = QRectF(s->geometry());
    if (s->shape() == Shape::Circle || s->shape() == Shape::Oval) {
        if (s->shape() == Shape::Circle) {
            // A circle is taken as the largest one that fits the control, centred: in a control of
            // 100 by 60 it has a diameter of 60 and leaves 20 px free at each side.
            const double side = std::min(box.width(), box.height());
            box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        }
        const QPointF c = box.center();
        const double rx = box.width() / 2, ry = box.height() / 2;
        // Scaled by the two radii, the oval becomes a unit circle, so one formula serves both
        // shapes.
        auto inside = [&](double x, double y) {
            const double dx = (x - c.x()) / rx, dy = (y - c.y()) / ry;
            return dx * dx + dy * dy <= 1.0;
        };
        const QRectF t(text);
        // The point of the text nearest the centre. If even that one is outside the curve, the
        // whole text is. The text must not be empty, as clamp needs its bounds in order;
        // layoutFaults skips empty rectangles.
        const double nx = std::clamp(c.x(), t.left(), t.right());
        const double ny = std::clamp(c.y(), t.top(), t.bottom());
        const bool touches = inside(nx, ny);
        // An oval bulges outward everywhere, so a rectangle with all four corners inside lies
        // wholly inside. Example: in a 100 px circle at 0,0, a text at 10,10 sized 20x10 has its
        // nearest point (30,20) inside (0.16 + 0.36) but its corner (10,10) outside (0.64 + 0.64),
        // so it crosses the curve.
        const bool within = inside(t.left(), t.top()) && inside(t.right(), t.top()) &&
                            inside(t.left(), t.bottom()) && inside(t.right(), t.bottom());
        return touches && !within;
    }
    // Text wholly within the rectangle is a caption in a box and passes; only text partly in and
    // partly out crosses the outline.
    const QRect d = s->geometry();
    return d.intersects(text) && !d.contains(text);
}

// What of a control covers its siblings, in its parent's coordinates.
QRect inkRect(const QWidget* w)
{
    if (const auto* l = qobject_cast<const Label*>(w)) {
        // A fill or a border makes the full rectangle visible, whatever the text inside covers.
        if (l->autoFillBackground() || l->frameShape() != QFrame::NoFrame)
            return w->geometry();
        return labelTextRect(l).translated(w->pos());
    }
    if (qobject_cast<const CheckBox*>(w) || qobject_cast<const OptionButton*>(w)) {
        // The indicator and the caption beside it; the rest of the control is the
        // back colour of what lies around it.
        const auto* b = static_cast<const QAbstractButton*>(w);
        const bool check = qobject_cast<const CheckBox*>(w) != nullptr;
        const QRect ind = buttonPart(b, check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator);
        const QRect cr = buttonPart(b, check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents);
        const QFontMetrics fm(b->font());
        // Without a caption the ink ends with the indicator. With one it ends where the text does,
        // the access marks left out because they take no room on screen.
        const int right = b->text().isEmpty() ? ind.right()
                                              : cr.left() + fm.horizontalAdvance(withoutAccessMarks(b->text()));
        const int h = std::max(ind.height(), fm.height());
        // The height is the taller of indicator and font, centred on the control's middle row, so
        // spare height above and below does not count as ink.
        const QRect r(ind.left(), b->rect().center().y() - h / 2, right - ind.left() + 1, h);
        return r.intersected(b->rect()).translated(w->pos());
    }
    return w->geometry();
}

// Whether `a` is hidden under `b`: b lies above it and covers it whole with a
// background of its own.
bool coveredBy(const QWidget* a, const QWidget* b)
{
    // Both tests ask for a full cover: a partly covered control is still seen and goes on to the
    // overlap test.
    if (drawingOnly(b) || !b->geometry().contains(a->geometry()))
        return false;
    // Without a background of its own, b would let a show through. A picture box counts as opaque
    // even when it does not fill its background.
    if (!b->autoFillBackground() && !qobject_cast<const PictureBox*>(b))
        return false;
    // Qt keeps sibling widgets in stacking order in this list, the topmost last. The comparison
    // means something only when both have the same parent, which the callers check first.
    const QObjectList& order = a->parentWidget()->children();
    return order.indexOf(b) > order.indexOf(a);
}

// Two bordered controls side by side share their border line; that is no overlap.
bool sharedEdgeOnly(const QRect& a, const QRect& b)
{
    // Rectangles sharing one pixel column pass: one over x 0 to 50 and the next from x 50 have an
    // intersection 1 px wide. No intersection at all gives true as well, so the caller asks for
    // intersects() first.
    const QRect i = a.intersected(b);
    return i.width() <= 1 || i.height() <= 1;
}

// Keeps out the plain Qt widgets inside a control, such as the viewport of a scrolling one, which
// findChildren also returns.
bool isControl(const QWidget* w)
{
    return dynamic_cast<const IControl*>(w) != nullptr;
}

// A line segment from its end points (twips, the parent's coordinates) in pixels.
QLineF segmentOf(const Line* l)
{
    return QLineF(twipsToPx(l->x1()), twipsToPx(l->y1()), twipsToPx(l->x2()), twipsToPx(l->y2()));
}

// A segment ending inside the rectangle is caught by its end points. One passing right through has
// both ends outside, so the four edges are tried as well. Only a bounded intersection counts; an
// unbounded one means that merely the prolonged lines would meet.
bool segmentCrosses(const QLineF& s, const QRectF& r)
{
    if (r.contains(s.p1()) || r.contains(s.p2()))
        return true;
    const QLineF edges[4] = {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                             QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())};
    for (const QLineF& e : edges)
        if (s.intersects(e, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// The pair matches in either order, as the caller's order follows the widget tree. The names must
// be spelled the way controlName writes them, and the window is matched by its object name.
bool allowedPair(const std::vector<AllowedOverlap>& allowed, const QString& window, const QString& a,
                 const QString& b)
{
    for (const AllowedOverlap& o : allowed) {
        if (window != QLatin1String(o.window))
            continue;
        if ((a == QLatin1String(o.a) && b == QLatin1String(o.b)) ||
            (a == QLatin1String(o.b) && b == QLatin1String(o.a)))
            return true;
    }
    return false;
}

// Text contrast and the disabled check both read the palette through this role, so a new control
// kind with its own text role has to be added here.
QPalette::ColorRole textRoleOf(const QWidget* w)
{
    if (qobject_cast<const ListBox*>(w) || qobject_cast<const TextBox*>(w) || qobject_cast<const ComboBox*>(w))
        return QPalette::Text;
    if (qobject_cast<const CommandButton*>(w))
        return QPalette::ButtonText;
    return QPalette::WindowText;
}

// These controls draw their text on the palette's Base colour rather than on the window's
// background.
bool hasInputBack(const QWidget* w)
{
    return qobject_cast<const ListBox*>(w) || qobject_cast<const TextBox*>(w) || qobject_cast<const ComboBox*>(w);
}

bool hasInputBackRole(const QWidget* w)
{
    return hasInputBack(w);
}

} // namespace

// The colour a control's text is drawn on: its own back colour where it paints
// one, else that of the nearest container that does.
QColor groundOf(const QWidget* w)
{
    // The walk starts at the control itself and ends at the window at the latest. Base applies
    // only if the input control is itself the one that paints; a parent found further up gives its
    // own background role.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(p == w && hasInputBackRole(w) ? QPalette::Base : p->backgroundRole());
    return w->palette().color(QPalette::Window);
}

// Undoes the gamma curve of each sRGB channel, then adds the channels by weight. The weights sum
// to 1, so the result runs from 0 for black to 1 for white.
double luminance(const QColor& c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// Allows a spread of 16 between the strongest and weakest channel, on a scale of 0 to 255: (200,
// 204, 210) differs by 10 and counts as grey, (200, 200, 230) differs by 30 and does not.
bool withoutHue(const QColor& c)
{
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) <= 16;
}

// The 0.05 on both sides keeps the divisor above zero and sets the range: white on black gives
// 1.05 / 0.05 = 21, equal colours give 1. The larger value goes on top, so light on dark and dark
// on light rate alike.
double textContrast(const QWidget* w)
{
    const double a = luminance(w->palette().color(QPalette::Active, textRoleOf(w))) + 0.05;
    const double b = luminance(groundOf(w)) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

QColor textColour(const QWidget* w)
{
    // Read from the Active group, so a disabled control also gives its enabled text colour.
    return w->palette().color(QPalette::Active, textRoleOf(w));
}

namespace {

// An input control counts as having text even while it is empty; captioned controls count only
// with a caption, and anything else does not.
bool hasText(const QWidget* w)
{
    if (const auto* l = qobject_cast<const Label*>(w))
        return !l->text().isEmpty();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return !b->text().isEmpty();
    if (const auto* f = qobject_cast<const QGroupBox*>(w))
        return !f->title().isEmpty();
    return hasInputBack(w);
}

} // namespace

// The same spelling serves the messages and the allowed pairs, so a change here also changes which
// pairs match.
QString controlName(const QWidget* w)
{
    QString n = w->objectName();
    // Stays -1 for a control outside an array and for a class the chain below does not list; the
    // name is then the bare object name.
    int index = -1;
    if (const auto* c = dynamic_cast<const EventSource*>(w)) {
        (void)c;
        if (const auto* l = qobject_cast<const Label*>(w)) index = l->index();
        else if (const auto* b = qobject_cast<const CommandButton*>(w)) index = b->index();
        else if (const auto* x = qobject_cast<const CheckBox*>(w)) index = x->index();
        else if (const auto* o = qobject_cast<const OptionButton*>(w)) index = o->index();
        else if (const auto* s = qobject_cast<const Shape*>(w)) index = s->index();
        else if (const auto* li = qobject_cast<const Line*>(w)) index = li->index();
        else if (const auto* t = qobject_cast<const TextBox*>(w)) index = t->index();
        else if (const auto* lb = qobject_cast<const ListBox*>(w)) index = lb->index();
        else if (const auto* f = qobject_cast<const Frame*>(w)) index = f->index();
        else if (const auto* p = qobject_cast<const PictureBox*>(w)) index = p->index();
        else if (const auto* u = qobject_cast<const UpDown*>(w)) index = u->index();
        else if (const auto* cb = qobject_cast<const ComboBox*>(w)) index = cb->index();
    }
    // An object name that already ends in its index is left alone: "lblCount_3" with index 3 stays
    // as it is, while "lblCount" becomes "lblCount(3)".
    if (index >= 0 && !n.endsWith(QLatin1Char('_') + QString::number(index)))
        n += QStringLiteral("(%1)").arg(index);
    return n;
}

// Each kind of control has its own branch that returns when done, because each leaves its text a
// different room. A kind with no branch gives an empty list.
QStringList fitFaults(QWidget* w)
{
    QStringList out;
    const QString name = controlName(w);
    const QFontMetrics fm(w->font());
    QStyle* st = w->style();
    // Serves widths and heights alike. A text that fills its room exactly is no fault.
    auto tooWide = [&](const QString& what, int need, int room) {
        if (need > room)
            out << QStringLiteral("%1: %2 needs %3 px, has %4").arg(name, what).arg(need).arg(room);
    };
    if (auto* l = qobject_cast<Label*>(w)) {
        const QString text = l->text();
        if (text.isEmpty())
            return out;
        const QRect cr = l->contentsRect();
        if (l->wordWrap()) {
            // Only the height is compared, since the text is wrapped to the label's width; the
            // tall box lets it grow as far as it needs.
            const QRect r = fm.boundingRect(QRect(0, 0, cr.width(), 100000), Qt::TextWordWrap, text);
            tooWide(QStringLiteral("wrapped caption \"%1\" height").arg(text), r.height(), cr.height());
            return out;
        }
        tooWide(QStringLiteral("caption \"%1\"").arg(text), widestLine(fm, text), cr.width());
        const int lines = int(linesOf(text).size());
        // One line may lose a little of its leading, never a line of text.
        const int need = lines == 1 ? fm.ascent() + 1 : fm.height() + (lines - 1) * fm.lineSpacing();
        tooWide(QStringLiteral("caption \"%1\" height").arg(text), need, cr.height());
        return out;
    }
    if (auto* b = qobject_cast<CommandButton*>(w)) {
        if (b->text().isEmpty())
            return out;
        // The contents rectangle is what the style leaves inside the button's border, so the
        // caption is held against that and not against the full width.
        const QRect cr = buttonPart(b, QStyle::SE_PushButtonContents);
        tooWide(QStringLiteral("caption \"%1\"").arg(b->text()), fm.horizontalAdvance(withoutAccessMarks(b->text())),
                cr.width());
        tooWide(QStringLiteral("caption \"%1\" height").arg(b->text()), fm.ascent() + 1, cr.height());
        return out;
    }
    if (qobject_cast<CheckBox*>(w) || qobject_cast<OptionButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().isEmpty())
            return out;
        const bool check = qobject_cast<CheckBox*>(w) != nullptr;
        const QRect cr = buttonPart(b, check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents);
        tooWide(QStringLiteral("caption \"%1\" beside its indicator").arg(b->text()),
                fm.horizontalAdvance(withoutAccessMarks(b->text())) + 1, cr.width());
        // The height is held against the whole control, not the contents rectangle used for the
        // width.
        tooWide(QStringLiteral("caption \"%1\" height").arg(b->text()), fm.ascent() + 1, b->rect().height());
        return out;
    }
    if (auto* f = qobject_cast<Frame*>(w)) {
        if (f->title().isEmpty())
            return out;
        // The style places the title from these options; the title is at fault when that place
        // reaches outside the frame's own rectangle.
        QStyleOptionGroupBox opt;
        opt.initFrom(f);
        opt.text = f->title();
        opt.rect = f->rect();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.lineWidth = 1;
        opt.features = f->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label = st->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, f);
        if (!f->rect().contains(label))
            out << QStringLiteral("%1: title \"%2\" (%3) runs out of the frame (%4)")
                       .arg(name, f->title(), describe(label), describe(f->rect()));
        return out;
    }
    if (auto* t = qobject_cast<TextBox*>(w)) {
        // A multi-line box is not measured; the checks below treat the text as one line.
        if (t->multiLine())
            return out;
        // The document keeps its margin at both sides of the text: a viewport of 100 px with a
        // margin of 4 leaves 92.
        const int room = t->viewport()->width() - 2 * int(t->document()->documentMargin());
        tooWide(QStringLiteral("text \"%1\"").arg(t->text()), fm.horizontalAdvance(t->text()), room);
        tooWide(QStringLiteral("text height"), fm.height(), t->viewport()->height());
        return out;
    }
    if (auto* c = qobject_cast<ComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.rect = c->rect();
        opt.frame = true;
        const QRect field = st->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        // The current text is measured along with the items, because an editable box can hold a
        // value that is not in its list.
        QStringList values{c->currentText()};
        for (int i = 0; i < c->count(); ++i)
            values << c->itemText(i);
        int need = 0;
        QString widest;
        for (const QString& v : values)
            if (fm.horizontalAdvance(v) > need) {
                need = fm.horizontalAdvance(v);
                widest = v;
            }
        // A line edit keeps a small margin each side of its text.
        tooWide(QStringLiteral("value \"%1\"").arg(widest), need + (opt.editable ? 4 : 0), field.width());
        tooWide(QStringLiteral("value height"), fm.ascent() + 1, field.height());
        return out;
    }
    if (auto* g = qobject_cast<FlexGrid*>(w)) {
        // A cell draws its text 2 px in from each side and cuts it there; a
        // digit's advance holds about half a pixel of blank either side, so a
        // text one pixel wider than that room loses no more than the edge of its
        // shading. The widest text of each column, every row counted (the user
        // scrolls to all of them).
        for (int c = 0; c < g->cols(); ++c) {
            // A column 60 px wide has room for 57: 2 px off each side, and the one pixel of
            // tolerance back.
            const int room = twipsToPx(g->colWidth(c)) - 4 + 1;
            if (twipsToPx(g->colWidth(c)) <= 0)
                continue;
            int need = 0;
            // Row of the widest text, the first one on a tie; -1 while no visible row has text.
            // Each column therefore reports one fault at most, naming its worst cell. Columns and
            // rows without size are hidden and skipped.
            int at = -1;
            for (int r = 0; r < g->rows(); ++r) {
                if (twipsToPx(g->rowHeight(r)) <= 0)
                    continue;
                const QString v = g->textMatrix(r, c);
                if (v.isEmpty())
                    continue;
                const int a = widestLine(fm, v);
                if (a > need) {
                    need = a;
                    at = r;
                }
            }
            if (at >= 0)
                tooWide(QStringLiteral("cell (%1,%2) \"%3\"").arg(at).arg(c).arg(g->textMatrix(at, c)), need, room);
        }
        return out;
    }
    if (auto* l = qobject_cast<ListBox*>(w)) {
        // The style's focus margin plus one pixel, on both sides of the item: a margin of 2 makes
        // 2 * (2 + 1) = 6 px.
        const int margin = 2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1);
        int need = 0;
        QString widest;
        // Repeated items are measured once, which saves time in long lists and changes nothing in
        // the result.
        QSet<QString> seen;
        for (int i = 0; i < l->count(); ++i) {
            const QString v = l->item(i)->text();
            if (seen.contains(v))
                continue;
            seen.insert(v);
            const int a = fm.horizontalAdvance(v);
            if (a > need) {
                need = a;
                widest = v;
            }
        }
        if (!widest.isEmpty())
            tooWide(QStringLiteral("item \"%1\"").arg(widest), need + margin, l->viewport()->width());
        return out;
    }
    return out;
}

namespace {

// A label's lines of text in its parent's coordinates.
QList<QRect> labelLinesInParent(const Label* l)
{
    QList<QRect> out;
    for (const QRect& r : labelLineRects(l))
        out << r.translated(l->pos());
    return out;
}

QStringList valueGapFaults(const QList<QWidget*>& controls, const QSet<QWidget*>& hidden)
{
    // A right-aligned value ends at its label's right edge, so the text that follows
    // it on the row keeps at least a space's width off it, or the two read as one
    // ("194" then "2：" reads "1942："): the white box behind a count does not part
    // them, only a border does.
    QStringList out;
    // Gives the label if it is seen, has text and has no border, else null. A fill does not rule
    // it out.
    auto unbordered = [&](QWidget* w) -> Label* {
        auto* l = qobject_cast<Label*>(w);
        if (!l || hidden.contains(w) || l->text().isEmpty() || l->frameShape() != QFrame::NoFrame)
            return nullptr;
        return l;
    };
    for (QWidget* wa : controls) {
        Label* a = unbordered(wa);
        if (!a || a->alignment() != 1)
            continue;
        const int need = QFontMetrics(a->font()).horizontalAdvance(QLatin1Char(' '));
        const QList<QRect> aLines = labelLinesInParent(a);
        for (QWidget* wb : controls) {
            Label* b = unbordered(wb);
            // Labels whose ink overlaps are left to the overlap test in layoutFaults, so that one
            // fault is not told twice.
            if (!b || b == a || b->parentWidget() != a->parentWidget() || inkRect(a).intersects(inkRect(b)))
                continue;
            // Starting at `need` means only a smaller gap can change it. Lines are compared one by
            // one and must share a pixel row, so a short line is not blamed for a long one above
            // it. A value ending at pixel 99 and a text starting at 102 are 102 - 99 - 1 = 2 px
            // apart.
            int gap = need;
            for (const QRect& la : aLines)
                for (const QRect& lb : labelLinesInParent(b))
                    if (lb.left() > la.right() && lb.top() <= la.bottom() && la.top() <= lb.bottom())
                        gap = std::min(gap, lb.left() - la.right() - 1);
            if (gap < need)
                out << QStringLiteral("the value \"%1\" of %2 touches the text \"%3\" of %4 (%5 px apart, a space is %6)")
                           .arg(a->text(), controlName(a), b->text(), controlName(b))
                           .arg(gap)
                           .arg(need);
        }
    }
    return out;
}

} // namespace

QStringList layoutFaults(QWidget* window, const std::vector<AllowedOverlap>& allowed)
{
    // The window's object name opens each message and selects its entries in `allowed`, so it must
    // be set for those to match.
    QStringList out;
    const QString wname = window->objectName();
    QList<QWidget*> controls;
    // Controls parked wholly outside the window are not seen (overlay panels wait
    // there until they slide in).
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isControl(w) && w->isVisibleTo(window) &&
            QRect(w->mapTo(window, QPoint(0, 0)), w->size()).intersects(window->rect()))
            controls << w;

    // Checks that need one control alone; those that compare controls follow after this loop.
    for (QWidget* w : controls) {
        const QString name = controlName(w);
        // Caption and value fit.
        for (const QString& f : fitFaults(w))
            out << wname + QStringLiteral(": ") + f;

        // Inside the window and inside its container (a container's border stays
        // in view: a frame's children keep off its outline and its title).
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        // Only a control partly outside gets here, as those wholly outside were not collected.
        if (inWindow.intersects(window->rect()) && !window->rect().contains(inWindow))
            out << QStringLiteral("%1: %2 (%3,%4 %5) is cut by the window's edge (%6)")
                       .arg(wname, name)
                       .arg(inWindow.x())
                       .arg(inWindow.y())
                       .arg(describe(inWindow), describe(window->rect()));
        QWidget* parent = w->parentWidget();
        if (parent && parent != window && isControl(parent)) {
            // The room is in the parent's coordinates, like the child's geometry. A frame that is
            // not flat loses 1 px at each side for its outline, a picture box whatever its border
            // takes; other containers offer their full rectangle.
            QRect room = parent->rect();
            if (auto* f = qobject_cast<Frame*>(parent); f && !f->isFlat())
                room = room.adjusted(1, 1, -1, -1);
            if (auto* pb = qobject_cast<PictureBox*>(parent))
                room = pb->contentsRect();
            // (A cover over the whole container hides it on purpose.)
            if (w->geometry().intersects(parent->rect()) && !room.contains(w->geometry()) &&
                !w->geometry().contains(parent->rect()))
                out << QStringLiteral("%1: %2 (%3,%4 %5) covers the edge of %6 (%7)")
                           .arg(wname, name)
                           .arg(w->x())
                           .arg(w->y())
                           .arg(describe(w->geometry()), controlName(parent), describe(room));
        }

        // Drawn disabled when it is.
        if (!w->isEnabled() && hasText(w)) {
            // The two colour groups of the control's own palette are compared: equal colours mean
            // that disabling it makes no visible difference. Input controls must change their
            // background as well as their text.
            const QPalette& p = w->palette();
            const QPalette::ColorRole text = textRoleOf(w);
            if (p.color(QPalette::Disabled, text) == p.color(QPalette::Active, text))
                out << QStringLiteral("%1: %2 is disabled but its text colour is the enabled one").arg(wname, name);
            if (hasInputBack(w) && p.color(QPalette::Disabled, QPalette::Base) == p.color(QPalette::Active, QPalette::Base))
                out << QStringLiteral("%1: %2 is disabled but its background is the enabled one").arg(wname, name);
        }
    }

    // One access key leads to one control.
    QMap<QChar, QStringList> keys;
    for (QWidget* w : controls) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* f = qobject_cast<QGroupBox*>(w))
            text = f->title();
        // The loop stops one short of the end, so a trailing `&` names no key. A doubled mark is
        // stepped over as a pair, or its second half would be read as marking the next letter.
        // Upper case makes "&Save" and "&stop" share the key S.
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&'))
                keys[text[i + 1].toUpper()] << controlName(w);
            ++i;
        }
    }
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it.value().size() > 1)
            out << QStringLiteral("%1: the access key %2 is used by %3").arg(wname, QString(it.key()),
                                                                            it.value().join(QStringLiteral(", ")));

    // Siblings over each other. A control wholly under another one (a panel slid
    // over it) is not seen, so it lies over nothing.
    QSet<QWidget*> hidden;
    // This set must be complete before the tests below, since a control may be covered by one that
    // comes later in the list.
    for (QWidget* a : controls)
        for (QWidget* b : controls)
            if (a != b && a->parentWidget() == b->parentWidget() && coveredBy(a, b))
                hidden.insert(a);
    for (const QString& f : valueGapFaults(controls, hidden))
        out << wname + QStringLiteral(": ") + f;
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* a = controls[i];
        if (hidden.contains(a))
            continue;
        // Starting at i + 1 looks at each pair once and never at a control with itself.
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* b = controls[j];
            if (a->parentWidget() != b->parentWidget() || hidden.contains(b))
                continue;
            const QString an = controlName(a), bn = controlName(b);
            if (allowedPair(allowed, wname, an, bn) || coveredBy(a, b) || coveredBy(b, a))
                continue;
            const bool da = drawingOnly(a), db = drawingOnly(b);
            // Drawings may cross each other freely, as no text becomes harder to read.
            if (da && db)
                continue;
            if (da || db) {
                // A drawing beside text: the text lies wholly inside a drawn box or
                // wholly outside it, and no drawn line runs through it.
                QWidget* drawing = da ? a : b;
                QWidget* other = da ? b : a;
                if (!hasText(other))
                    continue;
                QList<QRect> inks;
                const auto* label = qobject_cast<const Label*>(other);
                // A plain label is taken line by line, so a drawing may pass beside a short line
                // or between two lines. A filled or bordered one counts as a single block.
                if (label && !label->autoFillBackground() && label->frameShape() == QFrame::NoFrame) {
                    for (const QRect& r : labelLineRects(label))
                        inks << r.translated(label->pos());
                } else {
                    inks << inkRect(other);
                }
                bool crosses = false;
                for (const QRect& ink : inks) {
                    if (ink.isEmpty())
                        continue;
                    // A line is tested by its segment, because the rectangle around a slanting
                    // line covers much that the line does not touch.
                    if (auto* line = qobject_cast<Line*>(drawing))
                        crosses = crosses || segmentCrosses(segmentOf(line), QRectF(ink));
                    else if (auto* shape = qobject_cast<Shape*>(drawing))
                        crosses = crosses || textCrossesShape(ink, shape);
                    else
                        crosses = crosses || (drawing->geometry().intersects(ink) && !drawing->geometry().contains(ink));
                }
                if (crosses)
                    out << QStringLiteral("%1: the text of %2 runs into the drawing %3").arg(wname, controlName(other),
                                                                                          controlName(drawing));
                // Pairs with a drawing end here; the overlap test below would reject a caption
                // that properly sits inside a drawn box.
                continue;
            }
            // A label with no text, fill or border has empty ink; the tests below skip it.
            const QRect ia = inkRect(a), ib = inkRect(b);
            // A caption beside an indicator keeps a little room before whatever
            // follows it on the right, or the two read as one.
            auto touches = [](QWidget* x, const QRect& ix, const QRect& iy) {
                if (!qobject_cast<CheckBox*>(x) && !qobject_cast<OptionButton*>(x))
                    return false;
                // A strip just right of the caption: ink ending at pixel 99 gives a strip over 100
                // and 101, so a sibling starting at 101 touches and one starting at 102 does not.
                const QRect right(ix.right() + 1, ix.top(), kCaptionGap, ix.height());
                return iy.left() > ix.left() && right.intersects(iy);
            };
            // Tried both ways, as either control may be the captioned one. Pairs whose ink
            // intersects are left to the next test, so a pair gets one message or the other, not
            // both.
            if (!ia.isEmpty() && !ib.isEmpty() && !ia.intersects(ib) && (touches(a, ia, ib) || touches(b, ib, ia)))
                out << QStringLiteral("%1: the caption of %2 touches %3").arg(wname, an, bn);
            if (!ia.isEmpty() && !ib.isEmpty() && ia.intersects(ib) && !sharedEdgeOnly(ia, ib))
                out << QStringLiteral("%1: %2 (%3,%4 %5) overlaps %6 (%7,%8 %9)")
                           .arg(wname, an)
                           .arg(ia.x())
                           .arg(ia.y())
                           .arg(describe(ia), bn)
                           .arg(ib.x())
                           .arg(ib.y())
                           .arg(describe(ib));
        }
    }
    return out;
}

}  // namespace hk::test

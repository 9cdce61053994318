// Text box, label, buttons and frame.
#include "platform/controls.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace hk {

// ---- TextBox ------------------------------------------------------------------------

namespace {
// Line breaks in any form become the document's own.
QString toPlain(const QString& s)
{
    QString t = s;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
} // namespace

TextBox::TextBox(QWidget* parent) : ControlBase<QPlainTextEdit>(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { userEdited(); });
    TextBox::resetState();
}

int TextBox::lengthOf(const QString& plain) const
{
    return int(plain.size()) + (multiLine_ ? int(plain.count(QLatin1Char('\n'))) : 0);
}

QString TextBox::text() const
{
    QString t = toPlainText();
    if (multiLine_)
        t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return t;
}

void TextBox::setText(const QString& t)
{
    QString plain = toPlain(t);
    if (!multiLine_)
        plain.remove(QLatin1Char('\n'));
    if (plain == toPlainText())
        return;
    internal_ = true;
    setPlainText(plain);
    internal_ = false;
    last_ = plain;
    fire(Change);
}

void TextBox::userEdited()
{
    if (internal_)
        return;
    QString plain = toPlainText();
    // Whatever way text came in (typing, input method, drop), a single-line box
    // keeps one line and the box keeps within MaxLength.
    bool cut = false;
    if (!multiLine_ && plain.contains(QLatin1Char('\n'))) {
        plain.remove(QLatin1Char('\n'));
        cut = true;
    }
    if (maxLength_ > 0 && lengthOf(plain) > maxLength_) {
        while (!plain.isEmpty() && lengthOf(plain) > maxLength_)
            plain.chop(1);
        cut = true;
    }
    if (cut) {
        const int pos = std::min<int>(textCursor().position(), int(plain.size()));
        internal_ = true;
        setPlainText(plain);
        QTextCursor c = textCursor();
        c.setPosition(pos);
        setTextCursor(c);
        internal_ = false;
    }
    if (plain == last_)
        return;
    last_ = plain;
    fire(Change);
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    int code = keyCodeOf(e->key());
    if (code)
        fire(KeyDown, code, shiftStateOf(e->modifiers()));
    std::unique_ptr<QKeyEvent> repl;
    if (!filterKeyPress(e, &repl)) {
        e->accept();
        return;
    }
    QKeyEvent* ev = repl ? repl.get() : e;
    const bool enter = ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
    if (enter && !multiLine_) {
        e->accept();
        return;
    }
    if (maxLength_ > 0 && !isReadOnly()) {
        const QString t = enter ? QStringLiteral("\n") : ev->text();
        const bool typing = enter || (t.size() == 1 && t.at(0).isPrint());
        if (typing) {
            const int selected = lengthOf(textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
            if (lengthOf(toPlainText()) - selected + lengthOf(t) > maxLength_) {
                e->accept();
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(ev);
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText() || isReadOnly())
        return;
    QString t = toPlain(source->text());
    if (!multiLine_)
        t.remove(QLatin1Char('\n'));
    if (maxLength_ > 0) {
        const QString sel = textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        const int room = maxLength_ - (lengthOf(toPlainText()) - lengthOf(sel));
        while (!t.isEmpty() && lengthOf(t) > room)
            t.chop(1);
    }
    insertPlainText(t);
}

void TextBox::setMultiLine(bool on)
{
    multiLine_ = on;
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    if (!on) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(1);
        const QString plain = toPlainText();
        if (plain.contains(QLatin1Char('\n'))) {
            internal_ = true;
            setPlainText(QString(plain).remove(QLatin1Char('\n')));
            internal_ = false;
            last_ = toPlainText();
        }
    } else {
        document()->setDocumentMargin(2);
    }
}

void TextBox::setScrollBars(ScrollBarsMode m)
{
    setHorizontalScrollBarPolicy((m & Horizontal) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((m & Vertical) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (multiLine_)
        setLineWrapMode((m & Horizontal) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

namespace {
// Positions as text() counts them (CR LF = 2) to document positions and back.
int toDocPos(const QString& plain, int pos, bool crlf)
{
    if (!crlf)
        return std::clamp(pos, 0, int(plain.size()));
    int counted = 0;
    for (int i = 0; i < plain.size(); ++i) {
        const int w = plain.at(i) == QLatin1Char('\n') ? 2 : 1;
        if (counted + w > pos)
            return i;
        counted += w;
    }
    return int(plain.size());
}
int fromDocPos(const QString& plain, int pos, bool crlf)
{
    if (!crlf)
        return pos;
    return pos + int(plain.left(pos).count(QLatin1Char('\n')));
}
} // namespace

int TextBox::selStart() const
{
    return fromDocPos(toPlainText(), textCursor().selectionStart(), multiLine_);
}

void TextBox::setSelStart(int pos)
{
    QTextCursor c = textCursor();
    c.setPosition(toDocPos(toPlainText(), std::max(0, pos), multiLine_));
    setTextCursor(c);
}

int TextBox::selLength() const
{
    const QTextCursor c = textCursor();
    const QString plain = toPlainText();
    return fromDocPos(plain, c.selectionEnd(), multiLine_) - fromDocPos(plain, c.selectionStart(), multiLine_);
}

void TextBox::setSelLength(int n)
{
    const QString plain = toPlainText();
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int endVb = fromDocPos(plain, start, multiLine_) + std::max(0, n);
    c.setPosition(start);
    c.setPosition(toDocPos(plain, endVb, multiLine_), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TextBox::selText() const
{
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (multiLine_)
        s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return s;
}

void TextBox::setSelText(const QString& t)
{
    QString plain = toPlain(t);
    if (!multiLine_)
        plain.remove(QLatin1Char('\n'));
    textCursor().insertText(plain); // textChanged raises Change
}

void TextBox::setAlignment(int a)
{
    QTextOption o = document()->defaultTextOption();
    o.setAlignment(a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    document()->setDefaultTextOption(o);
}

void TextBox::setImeMode(int mode)
{
    if (mode < ImeNoControl || mode > ImeAlpha)
        return;
    imeMode_ = mode;
    const bool latin = mode == ImeOff || mode == ImeDisable || mode == ImeAlpha;
    setInputMethodHints(latin ? (Qt::ImhLatinOnly | Qt::ImhPreferLatin) : Qt::ImhNone);
    setAttribute(Qt::WA_InputMethodEnabled, mode != ImeDisable && !isReadOnly());
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints | Qt::ImEnabled);
}

void TextBox::resetState()
{
    ControlBase<QPlainTextEdit>::resetState();
    setImeMode(ImeNoControl);
    internal_ = true;
    clear();
    internal_ = false;
    last_.clear();
    maxLength_ = 0;
    setReadOnly(false);
    setMultiLine(false);
    setAlignment(0);
}

// ---- Label --------------------------------------------------------------------------

Label::Label(QWidget* parent) : ControlBase<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    Label::resetState();
}

void Label::setCaption(const QString& c)
{
    setText(c);
    if (autoSize_)
        fit();
}

void Label::setAlignment(int a)
{
    align_ = a;
    const Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    QLabel::setAlignment(h | Qt::AlignTop);
}

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        fit();
}

void Label::setWordWrap(bool on)
{
    QLabel::setWordWrap(on);
    if (autoSize_)
        fit();
}

void Label::fit()
{
    // Wide enough that the whole caption can be read, as tall as its lines.
    const QFontMetrics fm(font());
    const int m = 2 * (margin() + frameWidth());
    if (wordWrap()) {
        const QRect r = fm.boundingRect(QRect(0, 0, QWidget::width() - m, 100000),
                                        Qt::TextWordWrap, text());
        resize(QWidget::width(), r.height() + m);
        return;
    }
    const QSize s = fm.size(0, text().isEmpty() ? QStringLiteral(" ") : text());
    resize(s.width() + m + 1, s.height() + m);
}

void Label::setBackStyle(int s)
{
    backStyle_ = s == 0 ? 0 : 1;
    applyColors();
}

void Label::setBorderStyle(int s)
{
    setFrameStyle(s == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    if (autoSize_)
        fit();
}

void Label::applyColors()
{
    ControlBase<QLabel>::applyColors();
    setAutoFillBackground(backStyle_ == 1);
}

void Label::resetState()
{
    backStyle_ = 1;
    ControlBase<QLabel>::resetState();
    setText(QString());
    autoSize_ = false;
    QLabel::setWordWrap(false);
    setAlignment(0);
    setFrameStyle(QFrame::NoFrame);
}

// ---- CommandButton ----------------------------------------------------------------------

CommandButton::CommandButton(QWidget* parent) : ControlBase<QPushButton>(parent)
{
    genericClick_ = false;
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        const bool byKey = std::exchange(keyClickPending_, false);
        // An access key shows the press first and clicks a moment later. A button
        // hidden or greyed meanwhile (its window closed, or the work it would stop
        // gone past the point where it can be stopped) is no longer what the key was
        // meant for: acted on, the click would hit whatever comes next, unseen.
        if (byKey && (!isVisible() || !isEnabled()))
            return;
        fire(Click);
    });
    CommandButton::resetState();
}

bool CommandButton::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous() && isEnabled())
        keyClickPending_ = true;
    return ControlBase<QPushButton>::event(e);
}

void CommandButton::resetState()
{
    ControlBase<QPushButton>::resetState();
    setText(QString());
    setDefault(false);
}

// ---- CheckBox ---------------------------------------------------------------------------

CheckBox::CheckBox(QWidget* parent) : ControlBase<QCheckBox>(parent)
{
    // The back colour covers the whole control, caption and margins included,
    // not only the box the style draws.
    setBackgroundRole(QPalette::Window);
    genericClick_ = false;
    CheckBox::resetState();
}

void CheckBox::setValue(int v)
{
    if (v < 0 || v > 2 || v == value_)
        return;
    value_ = v;
    {
        const QSignalBlocker b(this);
        setCheckState(v == 0 ? Qt::Unchecked : v == 1 ? Qt::Checked : Qt::PartiallyChecked);
    }
    fire(Click);
}

void CheckBox::nextCheckState()
{
    // A user's click ticks an unticked or greyed box and unticks a ticked one.
    setValue(value_ == 1 ? 0 : 1);
}

bool CheckBox::hitButton(const QPoint& pos) const
{
    // Qt counts only the box and the caption's text; a user clicking in the blank
    // part of a wide control would see nothing happen while the window's own
    // mouse handlers (which see the click) act as if the value had changed.
    return rect().contains(pos);
}

void CheckBox::resetState()
{
    ControlBase<QCheckBox>::resetState();
    setText(QString());
    value_ = 0;
    const QSignalBlocker b(this);
    setCheckState(Qt::Unchecked);
}

// ---- OptionButton -------------------------------------------------------------------------

OptionButton::OptionButton(QWidget* parent) : ControlBase<QRadioButton>(parent)
{
    // The back colour covers the whole control, caption and margins included,
    // not only the box the style draws.
    setBackgroundRole(QPalette::Window);
    genericClick_ = false;
    // The group's exclusivity is kept here, so code can also clear a selection.
    setAutoExclusive(false);
    OptionButton::resetState();
}

void OptionButton::select()
{
    if (QWidget* p = parentWidget()) {
        for (OptionButton* o : p->findChildren<OptionButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (o != this && o->isChecked()) {
                const QSignalBlocker b(o);
                o->setChecked(false);
            }
        }
    }
    {
        const QSignalBlocker b(this);
        setChecked(true);
    }
    fire(Click);
}

void OptionButton::setValue(bool on)
{
    if (on == isChecked())
        return;
    if (on) {
        select();
    } else {
        const QSignalBlocker b(this);
        setChecked(false);
    }
}

void OptionButton::nextCheckState()
{
    if (!isChecked())
        select();
}

bool OptionButton::hitButton(const QPoint& pos) const
{
    // As for the check box: the window's mouse handlers take a click anywhere on
    // the control for a choice of this option, so the option must take it too.
    return rect().contains(pos);
}

void OptionButton::resetState()
{
    ControlBase<QRadioButton>::resetState();
    setText(QString());
    const QSignalBlocker b(this);
    setChecked(false);
}

// ---- Frame ----------------------------------------------------------------------------

Frame::Frame(QWidget* parent) : ControlBase<QGroupBox>(parent)
{
    // The back colour covers the whole control, caption and margins included,
    // not only the box the style draws.
    setBackgroundRole(QPalette::Window);
    Frame::resetState();
}

void Frame::paintEvent(QPaintEvent*)
{
    if (isFlat())
        return;
    QPainter p(this);
    const QString t = title();
    const QFontMetrics fm(font());
    const int captionH = t.isEmpty() ? 0 : fm.height();
    const QRect box = rect().adjusted(0, captionH / 2, -1, -1);
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::Light));
    p.drawRect(box.adjusted(1, 1, 0, 0));
    if (t.isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(this);
    opt.text = t;
    opt.rect = rect();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.lineWidth = 1;
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, this);
    p.fillRect(label, pal.color(backgroundRole()));
    style()->drawItemText(&p, label, Qt::AlignCenter | Qt::TextShowMnemonic, pal, isEnabled(), t,
                          QPalette::WindowText);
}

void Frame::setBorderStyle(int s)
{
    setFlat(s == 0);
}

void Frame::resetState()
{
    ControlBase<QGroupBox>::resetState();
    setTitle(QString());
    setFlat(false);
}

} // namespace hk

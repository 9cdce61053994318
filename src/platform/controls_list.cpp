// List box and combo box.
#include "platform/controls.h"

#include <QMouseEvent>

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace hk {

// Adapts Qt's list and combo widgets so that events follow one pattern: a user's gesture and a
// change of selection or text made by the program both raise Click or Change, while adding,
// removing or clearing rows stays silent. ListBox mutes Qt's signals with internal_ and settling_
// and compares against lastIndex_ and lastSelection_ to drop repeats; ComboBox blocks its signals
// and remembers lastIndex_ and lastText_. Code that alters a selection must refresh these records.
// Sorting relies on compareListText, which compares UTF-16 units, so "Z" comes before "a" and a
// prefix before the longer text.
int compareListText(const QString& a, const QString& b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// ---- ListBox ------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : ControlBase<QListWidget>(parent)
{
    genericClick_ = false;
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    // One gesture can emit both signals. They share a handler that compares with the last reported
    // state, so the second one adds no Click.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { userSelectionChanged(); });
    connect(this, &QListWidget::currentRowChanged, this, [this](int) { userSelectionChanged(); });
    ListBox::resetState();
}

void ListBox::userSelectionChanged()
{
    // internal_ marks changes made by the program; settling_ marks a press or key still being
    // handled, after which the caller runs this check itself.
    if (internal_ || settling_ > 0)
        return;
    const int idx = listIndex();
    QList<int> sel;
    // Single selection is fully described by the index, so sel is filled only in the multiple
    // modes.
    if (multi_ != None)
        for (int i = 0; i < count(); ++i)
            if (item(i)->isSelected())
                sel << i;
    if (idx == lastIndex_ && sel == lastSelection_)
        return;
    lastIndex_ = idx;
    lastSelection_ = sel;
    fire(Click);
}

void ListBox::addItem(const QString& text, int index)
{
    int pos = count();
    // A valid explicit index wins even in a sorted list. The binary search below assumes the rows
    // are in order, so such an insert can affect where later texts land.
    if (index >= 0 && index <= count())
        pos = index;
    else if (sorted_) {
        // Equal texts go after the ones already there.
        int lo = 0, hi = count();
        // Finds the first row greater than text. Adding "b" to a, b, b, c: mid 2 is "b", so lo is
        // 3; mid 3 is "c", so hi is 3; the new row goes to 3.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compareListText(item(mid)->text(), text) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        pos = lo;
    }
    internal_ = true;
    insertItem(pos, text);
    internal_ = false;
    newIndex_ = pos;
    // A row inserted above the current one pushes it down; without this the next check would take
    // the shift for a user's change.
    lastIndex_ = listIndex();
}

void ListBox::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    const bool wasSelected = index == listIndex();
    internal_ = true;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete takeItem(index);
    if (wasSelected || multi_ == None) {
        // Qt would move the selection to a neighbour; the removed row's
        // selection simply ends.
        if (wasSelected) {
            clearSelection();
            setCurrentRow(-1);
        }
    }
    internal_ = false;
    lastIndex_ = listIndex();
    if (multi_ != None) {
        lastSelection_.clear();
        for (int i = 0; i < count(); ++i)
            if (item(i)->isSelected())
                lastSelection_ << i;
    }
}

void ListBox::clear()
{
    internal_ = true;
    QListWidget::clear();
    internal_ = false;
    lastIndex_ = -1;
    lastSelection_.clear();
    newIndex_ = -1;
}

QString ListBox::list(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return item(index)->text();
}

void ListBox::setList(int index, const QString& text)
{
    // Writing one past the end appends a row and records it in newIndex_; indexes beyond that are
    // ignored.
    if (index == count()) {
        internal_ = true;
        insertItem(count(), text);
        internal_ = false;
        newIndex_ = index;
        return;
    }
    if (index < 0 || index > count())
        return;
    item(index)->setText(text);
}

void ListBox::setListFrom(int index, const QStringList& texts)
{
    if (index < 0 || index > count())
        return;
    // Overwrites existing rows first and appends the rest. With 3 rows, index 2 and 3 texts, one
    // row is replaced, two are added and newIndex_ becomes 4.
    const int replaced = std::min<int>(int(texts.size()), count() - index);
    for (int i = 0; i < replaced; ++i)
        item(index + i)->setText(texts[i]);
    if (replaced == texts.size())
        return;
    internal_ = true;
    insertItems(count(), texts.mid(replaced));
    internal_ = false;
    newIndex_ = count() - 1;
}

QStringList ListBox::items() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

int ListBox::listIndex() const
{
    const int r = currentRow();
    if (r < 0)
        return -1;
    // Qt keeps the current row apart from the selection. In single mode a current row that is not
    // selected counts as no choice; in the multiple modes the current row is returned either way.
    if (multi_ == None && !item(r)->isSelected())
        return -1;
    return r;
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    // Setting the index it already has raises no Click; a real change raises one even though the
    // program made it.
    if (index == listIndex())
        return;
    internal_ = true;
    if (index == -1) {
        if (multi_ == None)
            clearSelection();
        setCurrentRow(-1);
    } else if (multi_ == None) {
        setCurrentRow(index);
    } else {
        // The Select flag adds this row to the selection and leaves the other selected rows alone.
        setCurrentRow(index, QItemSelectionModel::Select);
    }
    internal_ = false;
    lastIndex_ = listIndex();
    if (multi_ != None) {
        lastSelection_.clear();
        for (int i = 0; i < count(); ++i)
            if (item(i)->isSelected())
                lastSelection_ << i;
    }
    fire(Click);
}

void ListBox::setSorted(bool on)
{
    sorted_ = on;
    if (!on || count() < 2)
        return;
    struct Row { QString text; int data; };
    // Text and number are copied out together because clear() below destroys the items. The stable
    // sort keeps equal texts in their old order.
    std::vector<Row> rows;
    for (int i = 0; i < count(); ++i)
        rows.push_back({item(i)->text(), item(i)->data(Qt::UserRole).toInt()});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return compareListText(a.text, b.text) < 0; });
    clear();
    // clear() leaves internal_ false, so it has to be set again before the rows are put back. The
    // rebuilt list has no selection, and newIndex_ stays -1.
    internal_ = true;
    for (const Row& r : rows) {
        auto* it = new QListWidgetItem(r.text);
        it->setData(Qt::UserRole, r.data);
        QListWidget::addItem(it);
    }
    internal_ = false;
}

void ListBox::setMultiSelect(MultiSelectMode m)
{
    multi_ = m;
    internal_ = true;
    setSelectionMode(m == None ? QAbstractItemView::SingleSelection
                     : m == Simple ? QAbstractItemView::MultiSelection
                                   : QAbstractItemView::ExtendedSelection);
    internal_ = false;
    lastIndex_ = listIndex();
}

bool ListBox::selected(int index) const
{
    if (index < 0 || index >= count())
        return false;
    return item(index)->isSelected();
}

void ListBox::setSelected(int index, bool on)
{
    if (index < 0 || index >= count() || item(index)->isSelected() == on)
        return;
    if (multi_ == None) {
        // Single mode goes through setListIndex, which keeps the current row and the selection
        // together and raises the Click.
        setListIndex(on ? index : -1);
        return;
    }
    internal_ = true;
    item(index)->setSelected(on);
    internal_ = false;
    lastSelection_.clear();
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            lastSelection_ << i;
    lastIndex_ = listIndex();
    fire(Click);
}

int ListBox::selCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            ++n;
    return n;
}

// Raises no Click. Qt leaves the current row in place, so in single mode it is the selection test
// in listIndex that turns the result into -1.
void ListBox::clearSelected()
{
    internal_ = true;
    clearSelection();
    internal_ = false;
    lastSelection_.clear();
    lastIndex_ = listIndex();
}

int ListBox::topIndex() const
{
    // Probes a point just inside the viewport's corner to find the first visible row; an empty
    // list gives 0.
    const QModelIndex i = indexAt(QPoint(2, 2));
    return i.isValid() ? i.row() : 0;
}

void ListBox::setTopIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

int ListBox::itemData(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return item(index)->data(Qt::UserRole).toInt();
}

void ListBox::setItemData(int index, int value)
{
    if (index < 0 || index >= count())
        return;
    item(index)->setData(Qt::UserRole, value);
}

void ListBox::mousePressEvent(QMouseEvent* e)
{
    // A right press raises MouseDown without reaching Qt's handler, so it leaves the selection as
    // it is.
    if (e->button() == Qt::RightButton) {
        raiseMouse(MouseDown, e);
        e->accept();
        return;
    }
    // The press moves the current row and the selection first, so MouseDown reads
    // the row under the pointer (handlers decide on it); Click follows once both
    // have settled.
    ++settling_;
    QListWidget::mousePressEvent(e);
    --settling_;
    raiseMouse(MouseDown, e);
    userSelectionChanged();
}

void ListBox::keyPressEvent(QKeyEvent* e)
{
    // An arrow key can move the current row and the selection in separate steps; holding the check
    // back until both are done gives a single Click.
    ++settling_;
    ControlBase<QListWidget>::keyPressEvent(e);
    --settling_;
    userSelectionChanged();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        // The second press of a right double click is handled like any other right press.
        mousePressEvent(e);
        return;
    }
    ControlBase<QListWidget>::mouseDoubleClickEvent(e);
}

void ListBox::resetState()
{
    ControlBase<QListWidget>::resetState();
    clear();
    sorted_ = false;
    setMultiSelect(None);
}

// ---- ComboBox -------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent) : ControlBase<QComboBox>(parent)
{
    genericClick_ = false;
    setEditable(true);
    // activated comes from the user's choice only, and also when the same row is picked again, so
    // Click repeats in that case.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        lastIndex_ = listIndex();
        lastText_ = text();
        fire(Click);
    });
    ComboBox::resetState();
}

void ComboBox::setEditable(bool on)
{
    QComboBox::setEditable(on);
    if (!on)
        return;
    // NoInsert keeps Enter from adding the typed text as a row, and without a completer Qt does
    // not finish the user's typing.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // The line edit is made anew each time the box becomes editable.
    if (!lineEdit()->property("hkWired").toBool()) {
        lineEdit()->setProperty("hkWired", true);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
            if (t == lastText_)
                return;
            lastText_ = t;
            lastIndex_ = listIndex();
            fire(Change);
        });
    }
    lineEdit()->setReadOnly(locked_);
}

void ComboBox::addItem(const QString& text, int index)
{
    const QString keep = currentText();
    const int idx = listIndex();
    // The blocker keeps Qt's index and text signals quiet while the list and the edit text are put
    // right.
    const QSignalBlocker b(this);
    insertItem(index >= 0 && index <= count() ? index : count(), text);
    // Qt shows the first item as soon as a list gets one; the text stays as it was.
    if (idx == -1) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(keep);
    }
}

void ComboBox::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    const QString keep = currentText();
    const bool wasCurrent = index == listIndex();
    const QSignalBlocker b(this);
    QComboBox::removeItem(index);
    // Removing the current row drops the index but keeps its text in an editable box. Text that
    // matched no row before the removal is put back in the same way.
    if (wasCurrent || listIndex() == -1) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(keep);
    }
    lastIndex_ = listIndex();
}

void ComboBox::clear()
{
    const QSignalBlocker b(this);
    QComboBox::clear();
    if (isEditable())
        clearEditText();
    lastIndex_ = -1;
    lastText_.clear();
}

QString ComboBox::list(int index) const
{
    return index >= 0 && index < count() ? itemText(index) : QString();
}

void ComboBox::setList(int index, const QString& text)
{
    if (index == count())
        addItem(text);
    else if (index >= 0 && index < count())
        setItemText(index, text);
}

int ComboBox::listIndex() const
{
    const int i = currentIndex();
    if (i < 0)
        return -1;
    // Typing does not move Qt's current index, so it counts only while the texts agree: with "Red"
    // chosen and "Redd" typed the result is -1.
    if (isEditable() && itemText(i) != currentText())
        return -1;
    return i;
}

void ComboBox::setListIndex(int index)
{
    // If typed text matches no row, listIndex is already -1, so asking for -1 returns here and
    // leaves that text standing.
    if (index < -1 || index >= count() || index == listIndex())
        return;
    {
        // The inner scope ends the blocking before Click is fired.
        const QSignalBlocker b(this);
        setCurrentIndex(index);
        if (index == -1 && isEditable())
            clearEditText();
    }
    lastIndex_ = listIndex();
    lastText_ = text();
    fire(Click);
}

void ComboBox::setText(const QString& t)
{
    if (t == text())
        return;
    if (!isEditable()) {
        // A box that is not editable can only show one of its rows: an exact match is chosen and
        // raises Click, not Change, and other text is ignored.
        const int i = findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            setListIndex(i);
        return;
    }
    {
        const QSignalBlocker b(this);
        setEditText(t);
        const int i = findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            setCurrentIndex(i);
        // Choosing a row rewrites the edit text, so t is set once more. With no match the old
        // index stays in Qt, and listIndex reports -1 because the texts differ.
        setEditText(t);
    }
    lastText_ = t;
    lastIndex_ = listIndex();
    fire(Change);
}

int ComboBox::itemData(int index) const
{
    return index >= 0 && index < count() ? QComboBox::itemData(index, Qt::UserRole).toInt() : 0;
}

void ComboBox::setItemData(int index, int value)
{
    if (index >= 0 && index < count())
        QComboBox::setItemData(index, value, Qt::UserRole);
}

void ComboBox::setLocked(bool on)
{
    // Kept in locked_ as well, because setEditable applies it to each new line edit.
    locked_ = on;
    if (lineEdit())
        lineEdit()->setReadOnly(on);
}

int ComboBox::maxLength() const
{
    if (!lineEdit())
        return 0;
    const int n = lineEdit()->maxLength();
    // 32767 is QLineEdit's default limit and is reported as 0, meaning no limit; setMaxLength maps
    // 0 and negative values back to it.
    return n >= 32767 ? 0 : n;
}

void ComboBox::setMaxLength(int n)
{
    if (lineEdit())
        lineEdit()->setMaxLength(n <= 0 ? 32767 : n);
}

void ComboBox::resetState()
{
    ControlBase<QComboBox>::resetState();
    // The box is made editable first because setMaxLength does nothing without a line edit.
    if (!isEditable())
        setEditable(true);
    clear();
    setLocked(false);
    setMaxLength(0);
}

} // namespace hk

// What each control does with the user's mouse and keys, and the properties the
// forms rely on: list order and contents, text limits, twips geometry, colours.
#include "platform/controls.h"
#include "support/pointer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QDir>
#include <QTabBar>
#include <QToolButton>

using namespace hk;

namespace {

// Sends one mouse event straight to the target, with the position in the target's own coordinates.
// sendEvent() delivers it before returning, so callers can check results on the next line without
// running an event loop. No hit testing takes place: the widget passed in is the one that gets the
// event, which is why list box tests pass the viewport and not the list.
void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt counts in the held buttons the state after the event, so the button just let go is no
    // longer among them on a release, while a press or a double click includes its own.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, mods);
    QApplication::sendEvent(target, &e);
}

// A press and a release at the same point, both handled by the time this returns. The
// hk::test::clickAt() used further down is a different helper: it is given the window and a point
// in it.
void clickAt(QWidget* target, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    mouse(target, QEvent::MouseButtonPress, pos, button, mods);
    mouse(target, QEvent::MouseButtonRelease, pos, button, mods);
}

// Types each character as a key press and release without modifiers, capitals included. The widget
// gets both a key code and the text, and the text carries the case.
void typeText(QWidget* target, const QString& text)
{
    for (QChar ch : text) {
        // Qt's letter key codes are the capitals' codes: 'a' gives 0x41, Qt::Key_A, while the
        // event's text remains "a". A carriage return is 0x0D as a character, which is not
        // Qt::Key_Return, so it is mapped by hand.
        int key = ch.toUpper().unicode();
        if (ch == QLatin1Char('\r'))
            key = Qt::Key_Return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// ---- list box ------------------------------------------------------------------------

TEST(ListBoxTest, SortedOrderIsByCodeUnit)
{
    // The order compares raw UTF-16 values, not a locale's collation: space is 0x20, "z" 0x7A, "あ"
    // 0x3042 and "ア" 0x30A2. By the same rule " 5" comes before "05", and "05" before "5", since
    // 0x20 < 0x30 < 0x35.
    struct Case { QStringList added; QStringList expected; };
    const Case cases[] = {
        {{"2", "10", "1"}, {"1", "10", "2"}},               // text, not numbers
        {{"b", "a", "B", "A"}, {"A", "B", "a", "b"}},       // capitals first
        {{"ab", "a", "abc"}, {"a", "ab", "abc"}},           // a prefix first
        {{"あ", "z", "ア", " "}, {" ", "z", "あ", "ア"}},   // kana after ASCII, hiragana before katakana
        {{"05", "5", " 5"}, {" 5", "05", "5"}},
    };
    for (const Case& c : cases) {
        ListBox l;
        // Sorting is switched on while the list is empty, so each addItem() must find its own
        // place; sorting a list already filled is checked in the next test.
        l.setSorted(true);
        for (const QString& s : c.added)
            l.addItem(s);
        EXPECT_EQ(l.items(), c.expected) << c.added.join(',').toStdString();
    }
}

TEST(ListBoxTest, SortingKeepsEqualTextsInAddedOrderAndItemData)
{
    // The item data tells the two equal "b" texts apart. The first "b" gets 1 at row 0, "a" goes
    // in before it with 2 and pushes it to row 1, and the second "b" lands after its equal at row
    // 2 with 3. Data that stayed with the row instead of the item would show up as a wrong number.
    ListBox l;
    l.setSorted(true);
    l.addItem(QStringLiteral("b"));
    // newIndex() tells where sorting put the latest item, so it has to be read before the next
    // addItem() changes it.
    l.setItemData(l.newIndex(), 1);
    l.addItem(QStringLiteral("a"));
    l.setItemData(l.newIndex(), 2);
    l.addItem(QStringLiteral("b"));
    EXPECT_EQ(l.newIndex(), 2);
    l.setItemData(l.newIndex(), 3);
    EXPECT_EQ(l.items(), (QStringList{"a", "b", "b"}));
    EXPECT_EQ(l.itemData(0), 2);
    EXPECT_EQ(l.itemData(1), 1);
    EXPECT_EQ(l.itemData(2), 3);

    // Turning sorting on later must also reorder the items already there.
    ListBox unsorted;
    for (const char* s : {"c", "a", "b"})
        unsorted.addItem(QString::fromLatin1(s));
    unsorted.setSorted(true);
    EXPECT_EQ(unsorted.items(), (QStringList{"a", "b", "c"}));
}

// Writing a run of texts is setList() of each in turn: replacing from the index,
// appending past the end, nothing from an index beyond the count; the selection
// stays and no Click is raised.
TEST(ListBoxTest, RunOfTextsWritesAsOneItemAtATime)
{
    struct Case {
        QStringList start;
        int index;
        QStringList texts;
    };
    // With a start of x, y: a run a, b, c from index 1 replaces y and appends two, giving x, a, b,
    // c; from index 2, the count, a and b are only appended; from 3 or -1 nothing is written. The
    // empty run must leave the list as it was.
    const Case cases[] = {
        {{}, 0, {"a", "b", "c"}},
        {{"x", "y"}, 0, {"a"}},
        {{"x", "y"}, 1, {"a", "b", "c"}},
        {{"x", "y"}, 2, {"a", "b"}},
        {{"x", "y"}, 3, {"a"}},
        {{"x", "y"}, -1, {"a"}},
        {{"x", "y"}, 1, {}},
    };
    for (const Case& c : cases) {
        // One list is written item by item and the other as a run, and the results are compared
        // with each other, so the expected contents need not be spelled out per case.
        ListBox one, run;
        int clicks = 0;
        for (ListBox* l : {&one, &run}) {
            for (const QString& s : c.start)
                l->addItem(s);
            // Selected before the Click handler is attached, so that only the writing below can
            // add to the count that both lists share.
            if (!c.start.isEmpty())
                l->setListIndex(0);
            l->Click = [&clicks] { ++clicks; };
        }
        for (int i = 0; i < c.texts.size(); ++i)
            one.setList(c.index + i, c.texts[i]);
        run.setListFrom(c.index, c.texts);
        EXPECT_EQ(run.items(), one.items()) << c.index;
        EXPECT_EQ(run.listIndex(), one.listIndex()) << c.index;
        EXPECT_EQ(clicks, 0) << c.index;
    }
}

TEST(ListBoxTest, ItemReadAndWriteAtTheEdges)
{
    ListBox l;
    l.addItem(QStringLiteral("x"));
    EXPECT_EQ(l.list(0), QStringLiteral("x"));
    EXPECT_EQ(l.list(-1), QString());
    EXPECT_EQ(l.list(1), QString());
    l.setList(1, QStringLiteral("y")); // at the count: appends
    EXPECT_EQ(l.items(), (QStringList{"x", "y"}));
    l.setList(5, QStringLiteral("z")); // beyond: nothing
    l.setList(-1, QStringLiteral("z"));
    l.setList(0, QStringLiteral("w"));
    EXPECT_EQ(l.items(), (QStringList{"w", "y"}));
    l.removeItem(7);
    l.removeItem(-1);
    EXPECT_EQ(l.listCount(), 2);
    // No row has been selected so far, so the index is still -1 after the ignored call; adding and
    // rewriting items has not selected one either.
    l.setListIndex(5); // out of range: ignored
    EXPECT_EQ(l.listIndex(), -1);
    // An explicit index inserts before the row there, and newIndex() reports that place.
    l.addItem(QStringLiteral("first"), 0);
    EXPECT_EQ(l.list(0), QStringLiteral("first"));
    EXPECT_EQ(l.newIndex(), 0);
}

TEST(ListBoxTest, UserClickRaisesMouseDownClickMouseUpWithTwips)
{
    ListBox l;
    // The list needs a size and to be shown before visualItemRect() can give a row's real place to
    // click.
    l.resize(200, 200);
    for (const char* s : {"a", "b", "c"})
        l.addItem(QString::fromLatin1(s));
    l.show();
    QStringList order;
    double downX = -1, downY = -1;
    int downButton = 0, downShift = -1;
    l.MouseDown = [&](int b, int s, double x, double y) {
        order << "down";
        downButton = b;
        downShift = s;
        downX = x;
        downY = y;
    };
    // The row is recorded as it is when Click runs: "click1" proves that the selection has already
    // moved by then, so a handler may read listIndex().
    l.Click = [&] { order << QStringLiteral("click%1").arg(l.listIndex()); };
    l.MouseUp = [&](int, int, double, double) { order << "up"; };
    const QRect r = l.visualItemRect(l.item(1));
    const QPoint p = r.center();
    clickAt(l.viewport(), p, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(order, (QStringList{"down", "click1", "up"}));
    EXPECT_EQ(downButton, kLeftButton);
    EXPECT_EQ(downShift, kShiftMask);
    // The event was sent in viewport coordinates, but the handler must get them relative to the
    // list box itself, frame included, hence the mapping. Twips are 15 to the pixel, so pixel 10
    // would arrive as 150.
    const QPoint inList = l.viewport()->mapTo(&l, p);
    EXPECT_DOUBLE_EQ(downX, inList.x() * 15.0);
    EXPECT_DOUBLE_EQ(downY, inList.y() * 15.0);
    // The same row again: nothing changed, no Click.
    order.clear();
    clickAt(l.viewport(), p);
    EXPECT_EQ(order, (QStringList{"down", "up"}));
    int dbl = 0;
    l.DblClick = [&] { ++dbl; };
    // Only the double click event is sent here, with no press or release around it, so the count
    // depends on that event alone.
    mouse(l.viewport(), QEvent::MouseButtonDblClick, p, Qt::LeftButton);
    EXPECT_EQ(dbl, 1);
}

TEST(ListBoxTest, RightPressKeepsTheSelection)
{
    // Both modes are tried because Qt's own selection handling differs between single and extended
    // selection, and a right press must leave the row alone in each.
    for (auto mode : {ListBox::None, ListBox::Extended}) {
        ListBox l;
        l.resize(200, 200);
        l.setMultiSelect(mode);
        for (const char* s : {"a", "b", "c"})
            l.addItem(QString::fromLatin1(s));
        l.show();
        // Row 0 is selected before Click is attached, so the count starts from the user's actions.
        l.setListIndex(0);
        int clicks = 0, rightDowns = 0, rightUps = 0;
        QList<int> seen;
        l.Click = [&] { ++clicks; seen << l.listIndex(); };
        // The comparison adds 1 for the right button and 0 for another one, so a left press later
        // in the loop leaves the count alone.
        l.MouseDown = [&](int b, int, double, double) { rightDowns += b == kRightButton; };
        l.MouseUp = [&](int b, int, double, double) { rightUps += b == kRightButton; };
        const QPoint p = l.visualItemRect(l.item(2)).center();
        clickAt(l.viewport(), p, Qt::RightButton);
        mouse(l.viewport(), QEvent::MouseButtonDblClick, p, Qt::RightButton);
        EXPECT_EQ(l.listIndex(), 0) << "mode " << mode;
        EXPECT_TRUE(l.selected(0)) << "mode " << mode;
        EXPECT_FALSE(l.selected(2)) << "mode " << mode;
        EXPECT_EQ(clicks, 0) << "mode " << mode;
        // Two downs but one up: the press and the double click each raise MouseDown, while
        // clickAt() sent the only release.
        EXPECT_EQ(rightDowns, 2) << "mode " << mode;
        EXPECT_EQ(rightUps, 1) << "mode " << mode;
        // The left button still selects.
        clickAt(l.viewport(), p);
        EXPECT_EQ(l.listIndex(), 2) << "mode " << mode;
        EXPECT_EQ(clicks, 1) << "mode " << mode;
        EXPECT_EQ(seen, QList<int>{2}) << "mode " << mode;
    }
}

TEST(ListBoxTest, ExtendedSelectionAndClearing)
{
    ListBox l;
    l.setMultiSelect(ListBox::Extended);
    for (int i = 0; i < 5; ++i)
        l.addItem(QString::number(i));
    int clicks = 0;
    l.Click = [&] { ++clicks; };
    // Selecting a row from code raises Click once for each of these two calls, unlike
    // clearSelected() below, which empties the selection silently. A handler that changes the
    // selection has to expect this.
    l.setSelected(1, true);
    l.setSelected(3, true);
    EXPECT_TRUE(l.selected(1));
    EXPECT_FALSE(l.selected(2));
    EXPECT_TRUE(l.selected(3));
    EXPECT_EQ(l.selCount(), 2);
    EXPECT_EQ(clicks, 2);
    l.clearSelected();
    EXPECT_EQ(l.selCount(), 0);
    EXPECT_EQ(clicks, 2);
    // Row numbers outside 0 to 4 read as not selected.
    EXPECT_FALSE(l.selected(-1));
    EXPECT_FALSE(l.selected(9));
}

// The search menu selects the found row from code; the user must then see it.
TEST(ListBoxTest, IndexSetFromCodeBringsTheRowIntoView)
{
    QWidget w;
    w.resize(300, 300);
    ListBox l(&w);
    l.move(0, 0, 1500, 1500); // 100 px: a few rows
    for (int i = 0; i < 200; ++i)
        l.addItem(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    w.show();
    // The view has to start at the top, or the first target could be visible without any
    // scrolling.
    ASSERT_EQ(l.topIndex(), 0);
    // The targets need scrolling down to 150, back up to 3, and then to the very last row, where
    // the scroll range ends.
    for (const int target : {150, 3, 199}) {
        l.setListIndex(target);
        const QRect r = l.visualItemRect(l.item(target));
        // The whole row must fit inside the viewport; a row cut off at the edge fails.
        EXPECT_TRUE(l.viewport()->rect().contains(r)) << target;
        EXPECT_LE(l.topIndex(), target);
    }
    // -1 takes the selection away; it is a valid value here, not an ignored one like an index past
    // the end.
    l.setListIndex(-1);
    EXPECT_EQ(l.listIndex(), -1);
    l.setTopIndex(100);
    EXPECT_EQ(l.topIndex(), 100);
}

// ---- combo box ---------------------------------------------------------------------

TEST(ComboBoxTest, AddingItemsKeepsTheTypedTextAndIndexFollowsText)
{
    // Text and index are two views of one state: choosing index 1 writes "two" into the text,
    // setting the text to "one" finds index 0, and a text that is not in the list gives -1. Adding
    // items must touch neither, so a half-typed entry survives a refill.
    ComboBox c;
    c.setText(QStringLiteral("typed"));
    c.addItem(QStringLiteral("one"));
    c.addItem(QStringLiteral("two"));
    EXPECT_EQ(c.text(), QStringLiteral("typed"));
    EXPECT_EQ(c.listIndex(), -1);
    c.setListIndex(1);
    EXPECT_EQ(c.text(), QStringLiteral("two"));
    c.setText(QStringLiteral("one"));
    EXPECT_EQ(c.listIndex(), 0);
    c.setText(QStringLiteral("other"));
    EXPECT_EQ(c.listIndex(), -1);
    c.clear();
    EXPECT_EQ(c.listCount(), 0);
    EXPECT_EQ(c.text(), QString());
}

TEST(ComboBoxTest, TypingRaisesChange)
{
    ComboBox c;
    QStringList seen;
    c.Change = [&] { seen << c.text(); };
    // The keys go to the inner line edit, where an editable combo box takes its typing. Change
    // comes once per character and after the text is updated, so the handler sees "a" and then
    // "ab".
    typeText(c.lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(seen, (QStringList{"a", "ab"}));
}

// ---- text box ----------------------------------------------------------------------------

TEST(TextBoxTest, KeyPressMayChangeOrDropTheKey)
{
    // The handler gets the character code by reference: what it leaves there is typed, and 0 drops
    // the key. From "a1b2-", a and b become capitals, 1 and 2 vanish and the dash passes
    // untouched. The dropped keys raise no Change, hence three and not five.
    TextBox t;
    t.KeyPress = [](int& k) {
        if (k >= '0' && k <= '9')
            k = 0;                     // digits are refused
        else if (k >= 'a' && k <= 'z')
            k = k - 'a' + 'A';         // letters become capitals
    };
    int changes = 0;
    t.Change = [&] { ++changes; };
    typeText(&t, QStringLiteral("a1b2-"));
    EXPECT_EQ(t.text(), QStringLiteral("AB-"));
    EXPECT_EQ(changes, 3);
}

TEST(TextBoxTest, MaxLengthLimitsTypingAndPastingButNotCode)
{
    TextBox t;
    t.setMaxLength(3);
    typeText(&t, QStringLiteral("abcdef"));
    EXPECT_EQ(t.text(), QStringLiteral("abc"));
    t.setText(QStringLiteral("abcdef")); // code is not limited
    EXPECT_EQ(t.text(), QStringLiteral("abcdef"));
    // The six characters set from code already exceed the limit of three, so the box must be
    // emptied before an insertion can show where it is cut.
    t.setText(QString());
    t.insertPlainText(QStringLiteral("wxyz")); // any other input is cut to the limit
    EXPECT_EQ(t.text(), QStringLiteral("wxy"));
}

TEST(TextBoxTest, SingleLineRefusesLineBreaks)
{
    // The three ways in are checked apart: typing, insertion and setting from code. In each the
    // break is removed and the text on both sides joined, with CR LF leaving nothing behind.
    TextBox t;
    typeText(&t, QStringLiteral("ab\rc"));
    EXPECT_EQ(t.text(), QStringLiteral("abc"));
    t.insertPlainText(QStringLiteral("d\ne"));
    EXPECT_EQ(t.text(), QStringLiteral("abcde"));
    t.setText(QStringLiteral("x\r\ny"));
    EXPECT_EQ(t.text(), QStringLiteral("xy"));
}

// Positions and lengths count CR and LF as one character each, though Qt's text document holds a
// line break as a single one. In "ab\r\ncd" the c is at 4; inserting another CR LF there moves the
// caret to 6 and makes the text 8 long. Selecting 4 from the start therefore takes "ab" and its
// whole break.
TEST(TextBoxTest, MultiLineCountsCrLfAsTwo)
{
    TextBox t;
    t.setMultiLine(true);
    t.setText(QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(t.text(), QStringLiteral("ab\r\ncd"));
    t.setSelStart(4); // after CR LF: before "c"
    EXPECT_EQ(t.selStart(), 4);
    t.setSelText(QStringLiteral("\r\n"));
    EXPECT_EQ(t.text(), QStringLiteral("ab\r\n\r\ncd"));
    EXPECT_EQ(t.selStart(), 6);
    t.setSelStart(0);
    t.setSelLength(4);
    EXPECT_EQ(t.selText(), QStringLiteral("ab\r\n"));
    t.setMaxLength(8);
    // The selection is dropped first, because typing over four selected characters would replace
    // them and so make room under the limit.
    t.setSelLength(0);
    typeText(&t, QStringLiteral("xyz")); // 8 already: nothing more fits
    EXPECT_EQ(t.text(), QStringLiteral("ab\r\n\r\ncd"));
}

// The details screen switches its search box between half-width input and hiragana
// per column; what the box asks of the input method must follow each switch and a
// reload must forget it.
TEST(TextBoxTest, InputMethodModeReachesTheInputMethodHints)
{
    // One box goes through the modes in turn, so each switch also has to undo the one before:
    // after ImeDisable, the ImeKatakana case fails unless the input method is enabled again and
    // the Latin hint removed.
    TextBox t;
    struct Case {
        int mode;
        bool latin;
        bool imeEnabled;
    };
    const Case cases[] = {
        {TextBox::ImeAlpha, true, true},     {TextBox::ImeHiragana, false, true},
        {TextBox::ImeOff, true, true},       {TextBox::ImeDisable, true, false},
        {TextBox::ImeKatakana, false, true}, {TextBox::ImeNoControl, false, true},
    };
    for (const Case& c : cases) {
        t.setImeMode(c.mode);
        EXPECT_EQ(t.imeMode(), c.mode);
        EXPECT_EQ(bool(t.inputMethodHints() & Qt::ImhLatinOnly), c.latin) << c.mode;
        EXPECT_EQ(t.testAttribute(Qt::WA_InputMethodEnabled), c.imeEnabled) << c.mode;
    }
    t.setImeMode(TextBox::ImeAlpha);
    // An unknown mode is ignored as a whole, leaving the previous one in force.
    t.setImeMode(9); // no such mode
    EXPECT_EQ(t.imeMode(), TextBox::ImeAlpha);
    // ImeDisable changes both the attribute and the hints, so resetting from it shows that both
    // are restored.
    t.setImeMode(TextBox::ImeDisable);
    t.resetState();
    EXPECT_EQ(t.imeMode(), TextBox::ImeNoControl);
    EXPECT_TRUE(t.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(t.inputMethodHints(), Qt::ImhNone);
}

// ---- buttons ------------------------------------------------------------------------------

TEST(CommandButtonTest, MouseDownThenMouseUpThenClick)
{
    // On a button Click follows MouseUp, whereas on a list box it comes between down and up. The
    // right button raises the mouse events only, and click() from code raises Click only. When the
    // button is disabled, click() does nothing.
    CommandButton b;
    b.resize(80, 24);
    b.setCaption(QStringLiteral("次へ(&T)"));
    b.show();
    QStringList order;
    b.MouseDown = [&](int button, int, double, double) { order << QStringLiteral("down%1").arg(button); };
    b.MouseUp = [&](int, int, double, double) { order << "up"; };
    b.Click = [&] { order << "click"; };
    clickAt(&b, QPoint(10, 10));
    EXPECT_EQ(order, (QStringList{"down1", "up", "click"}));
    order.clear();
    clickAt(&b, QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(order, (QStringList{"down2", "up"}));
    order.clear();
    b.click();
    EXPECT_EQ(order, QStringList{"click"});
    b.setEnabled(false);
    order.clear();
    b.click();
    EXPECT_TRUE(order.isEmpty());
    EXPECT_FALSE(b.enabled());
    EXPECT_EQ(b.caption(), QStringLiteral("次へ(&T)"));
}

TEST(CheckBoxTest, UserClickTogglesAndRaisesClickOnce)
{
    CheckBox c;
    c.resize(100, 20);
    c.show();
    std::vector<int> seen;
    // The value is read inside the handler, so the list shows that the new state is in place
    // before Click runs. Setting the value from code raises Click too, which accounts for the 2 in
    // the result; a click on that third state goes to 1.
    c.Click = [&] { seen.push_back(c.value()); };
    c.click();
    c.click();
    c.setValue(2);
    c.click(); // greyed → ticked
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 2, 1}));
}

TEST(OptionButtonTest, GroupsAreExclusivePerContainer)
{
    QWidget form;
    // The buttons belong to their frames and the frames to the form, so Qt deletes them with it.
    // The frame is also what bounds a group: buttons exclude each other only within the same
    // parent.
    auto* frameA = new Frame(&form);
    auto* frameB = new Frame(&form);
    ControlArray<OptionButton> a, b;
    for (int i = 0; i < 3; ++i) {
        a.add(i, new OptionButton(frameA));
        b.add(i, new OptionButton(frameB));
    }
    std::vector<int> clicked;
    // The index is captured by value, since the parameter is gone once forEach() has moved on.
    a.forEach([&](int i, OptionButton* o) { o->Click = [&clicked, i] { clicked.push_back(i); }; });
    b[2]->setValue(true);
    a[0]->setValue(true);
    a[1]->click();            // the user's click
    a[1]->click();            // already selected: nothing
    // Selecting from code counts as a click, hence the 0. The 1 appears once, as the second click
    // changes nothing, and button 0 raises no Click when it is deselected.
    EXPECT_EQ(clicked, (std::vector<int>{0, 1}));
    EXPECT_FALSE(a[0]->value());
    EXPECT_TRUE(a[1]->value());
    EXPECT_TRUE(b[2]->value()); // the other frame's group is untouched
    EXPECT_EQ(a.ubound(), 2);
    EXPECT_EQ(a[2]->index(), 2);
    // Reading an index that was never added gives null instead of creating an element.
    EXPECT_EQ(a[7], nullptr);
}

// A wide check box or option button with a short caption: a click anywhere on it,
// the blank part past the caption included, is a click on it. The window's own
// mouse handlers see that click too and act on the control it landed on.
TEST(ChoiceControlTest, AClickAnywhereOnTheControlCounts)
{
    QWidget form;
    form.resize(400, 120);
    auto* box = new CheckBox(&form);
    // Pixels here: the controls' own left/top/width/height count in twips.
    box->setGeometry(10, 10, 300, 20);
    box->setCaption(QStringLiteral("条件"));
    auto* o0 = new OptionButton(&form);
    auto* o1 = new OptionButton(&form);
    o0->setGeometry(10, 40, 300, 20);
    o1->setGeometry(10, 70, 300, 20);
    o0->setCaption(QStringLiteral("１"));
    o1->setCaption(QStringLiteral("２"));
    // The first option is selected so that the click on the second has something to deselect.
    o0->setValue(true);
    int boxClicks = 0, optionClicks = 0;
    box->Click = [&] { ++boxClicks; };
    o1->Click = [&] { ++optionClicks; };
    form.show();
    // The clicks below are given to the window by position, so it has to be on screen with its
    // children in place first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Right at the far edge of each control, well past its caption.
    hk::test::clickAt(&form, hk::test::pointIn(box, QPoint(box->rect().right() - 1, box->rect().center().y())));
    EXPECT_EQ(box->value(), 1);
    EXPECT_EQ(boxClicks, 1);
    // QRect::right() is the last pixel inside, 299 for a width of 300, so this clicks at 298. The
    // miss further down uses 302, just past the control.
    hk::test::clickAt(&form, hk::test::pointIn(o1, QPoint(o1->rect().right() - 1, o1->rect().center().y())));
    EXPECT_TRUE(o1->value());
    EXPECT_FALSE(o0->value());
    EXPECT_EQ(optionClicks, 1);

    // Just outside the control, nothing.
    hk::test::clickAt(&form, hk::test::pointIn(box, QPoint(box->rect().right() + 3, box->rect().center().y())));
    EXPECT_EQ(box->value(), 1);
    EXPECT_EQ(boxClicks, 1);
}

// ---- spinner ------------------------------------------------------------------------------

TEST(UpDownTest, ArrowsStepWithinTheRange)
{
    // Range and step come before the value so that 1 is a legal start. Going up by 2 gives 3, then
    // 5; the next step would be 7 and stays at 5 without a Change. Setting 99 from 3 is cut to 5
    // and does raise one.
    UpDown u;
    u.setRange(1, 5);
    u.setIncrement(2);
    u.setValue(1);
    std::vector<int> seen;
    u.Change = [&] { seen.push_back(u.value()); };
    // The arrows are found by object name, so renaming them inside the control breaks this test.
    auto* up = u.findChild<QToolButton*>(QStringLiteral("up"));
    auto* down = u.findChild<QToolButton*>(QStringLiteral("down"));
    ASSERT_TRUE(up && down);
    up->click();   // 3
    up->click();   // 5
    up->click();   // stays 5: no Change
    down->click(); // 3
    u.setValue(99); // kept within the range
    EXPECT_EQ(seen, (std::vector<int>{3, 5, 3, 5}));
    // With wrapping on, a step past the maximum lands on the minimum: from 5 up to 1. The recorded
    // changes were compared before this, so the extra one does not matter.
    u.setWrap(true);
    up->click();
    EXPECT_EQ(u.value(), 1);
}

// ---- label, geometry, colours ------------------------------------------------------------

TEST(GeometryTest, TwipsMapToPixelsAndBack)
{
    QWidget parent;
    parent.resize(800, 600);
    Label l(&parent);
    // At 15 twips to the pixel, 1500, 300, 2250 and 345 become 100, 20, 150 and 23. Multiples of
    // 15 read back unchanged.
    l.move(1500, 300, 2250, 345);
    EXPECT_EQ(l.geometry(), QRect(100, 20, 150, 23));
    EXPECT_EQ(l.left(), 1500);
    EXPECT_EQ(l.top(), 300);
    EXPECT_EQ(l.width(), 2250);
    EXPECT_EQ(l.height(), 345);
    l.setLeft(7080);       // 472 pixels exactly
    l.setWidth(6495);      // 433 pixels
    EXPECT_EQ(l.geometry(), QRect(472, 20, 433, 23));
    l.setTop(10);          // part of a pixel: the nearest whole one
    // 10 twips are 0.67 of a pixel and round to 1, which reads back as 15; 7 are 0.47 and round to
    // 0. What is read is the place on the pixel grid, not the number that was set.
    EXPECT_EQ(l.top(), 15);
    l.setTop(7);
    EXPECT_EQ(l.top(), 0);
    EXPECT_EQ(twipsToPx(22), 1);
    EXPECT_EQ(twipsToPx(7), 0);
    // Negative values round to the nearest pixel like positive ones: -22 is -1.47 pixels and gives
    // -1.
    EXPECT_EQ(twipsToPx(-22), -1);

    Line line(&parent);
    line.setBorderWidth(2);
    line.setPoints(150, 1500, 1650, 1500);
    EXPECT_EQ(line.x2(), 1650);
    // The ends lie at pixels 10 and 110, but the widget may be larger to hold the line's
    // thickness, so the bounds are inequalities.
    EXPECT_LE(line.geometry().left(), 10);
    EXPECT_GE(line.geometry().right(), 110);
}

TEST(ColorTest, BgrValuesAndSystemColours)
{
    QPalette pal;
    // Odd colours are put into the palette so that a system colour taken from anywhere else could
    // not match by chance.
    pal.setColor(QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::Base, QColor(4, 5, 6));
    EXPECT_EQ(toQColor(0x0000FF, pal), QColor(255, 0, 0));
    // The bytes run blue, green, red from the top: in 0xC0FFFF blue is 0xC0, or 192, and green and
    // red are 255.
    EXPECT_EQ(toQColor(0xC0FFFF, pal), QColor(255, 255, 192));
    EXPECT_EQ(toQColor(0x808080, pal), QColor(128, 128, 128));
    EXPECT_EQ(toQColor(kSysButtonFace, pal), QColor(1, 2, 3));
    EXPECT_EQ(toQColor(kSysWindowBackground, pal), QColor(4, 5, 6));
    EXPECT_EQ(fromQColor(QColor(255, 255, 192)), 0xC0FFFFu);

    Label l;
    l.setBackColor(0xC0E0FF);
    EXPECT_EQ(l.backColor(), 0xC0E0FFu);
    EXPECT_EQ(l.palette().color(QPalette::Window), QColor(255, 224, 192));
    l.setForeColor(kSysWindowText);
    // A system colour is kept as set and reads back as the same constant, not as the RGB value it
    // currently resolves to.
    EXPECT_EQ(l.foreColor(), kSysWindowText);
}

TEST(LabelTest, AutoSizeMakesTheCaptionReadable)
{
    Label l;
    // 150 twips are only 10 pixels, too narrow for the caption below, so the width has to come
    // from the automatic sizing.
    l.move(0, 0, 150, 150);
    l.setAutoSize(true);
    l.setCaption(QStringLiteral("総数：確率で設定された値"));
    // QWidget::width() is in pixels, like the font metrics; the label's own width() would answer
    // in twips. The later, shorter caption checks that the label also shrinks.
    EXPECT_GE(l.QWidget::width(), l.fontMetrics().horizontalAdvance(l.caption()));
    const int wide = l.QWidget::width();
    l.setCaption(QStringLiteral("1"));
    EXPECT_LT(l.QWidget::width(), wide);
    l.setAlignment(2);
    EXPECT_TRUE(l.QLabel::alignment() & Qt::AlignHCenter);
}

// ---- tab control and popup menu ----------------------------------------------------------

TEST(TabControlTest, CaptionsPagesAndClickWithPreviousTab)
{
    TabControl t;
    t.move(0, 0, 6000, 4500);
    t.setTabs(3);
    t.setTabCaption(0, QStringLiteral("出目(&1)"));
    EXPECT_EQ(t.tabCaption(0), QStringLiteral("出目(&1)"));
    auto* onPage1 = new CheckBox(t.page(1));
    t.show();
    std::vector<int> prev;
    // Click is handed the tab that was left. Going from 0 to 1 reports 0, choosing 1 again and the
    // missing tab 9 report nothing, and the choice of 2 on the tab bar reports 1.
    t.Click = [&](int p) { prev.push_back(p); };
    EXPECT_FALSE(onPage1->isVisible());
    t.setTab(1);
    EXPECT_TRUE(onPage1->isVisible());
    t.setTab(1);
    t.setTab(9);
    t.findChild<QTabBar*>()->setCurrentIndex(2); // the user's choice
    EXPECT_EQ(prev, (std::vector<int>{0, 1}));
    EXPECT_EQ(t.tab(), 2);
}

TEST(PopupMenuTest, ChosenItemRunsBeforePopupReturnsAndHiddenItemsCannotBeChosen)
{
    // The chooser stands in for the user: popup() asks it for a name, runs that item's Click and
    // returns the name. It answers mnuUp both times, so the second round shows that a hidden item
    // is refused even when named: popup() returns an empty string and no handler runs.
    PopupMenu m;
    bool upRan = false;
    m.addItem(QStringLiteral("mnuUp"), QStringLiteral("上を検索(&U)")).Click = [&] { upRan = true; };
    m.addItem(QStringLiteral("mnuDown"), QStringLiteral("下を検索(&D)"));
    m.addSeparator(QStringLiteral("Sep1"));
    m.addItem(QStringLiteral("mnuJkn"), QStringLiteral("「詳細」フォーム(&Z)"));
    QStringList offered;
    PopupMenu::setChooser([&](const PopupMenu& menu) {
        offered = menu.visibleItems();
        return QStringLiteral("mnuUp");
    });
    EXPECT_EQ(m.popup(), QStringLiteral("mnuUp"));
    EXPECT_TRUE(upRan);
    // A visible separator is listed by its name like an item, so it has to be hidden separately.
    EXPECT_EQ(offered, (QStringList{"mnuUp", "mnuDown", "Sep1", "mnuJkn"}));

    upRan = false;
    m.setItemVisible(QStringLiteral("mnuUp"), false);
    m.setItemVisible(QStringLiteral("Sep1"), false);
    EXPECT_EQ(m.popup(), QString());
    EXPECT_FALSE(upRan);
    EXPECT_EQ(offered, (QStringList{"mnuDown", "mnuJkn"}));
    // The chooser is set for the whole class and refers to this test's local list, so it must be
    // removed before that list goes out of scope.
    PopupMenu::setChooser(nullptr);
}

// ---- images -----------------------------------------------------------------------------

TEST(ImageTest, LoadsAJpegAndStretches)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/hk-image-test");
    QDir().mkpath(dir);
    // The source is deliberately not square: without stretching the control takes the picture's 30
    // by 20 pixels, and with it the picture follows the 1500 twips, or 100 pixels, given by
    // move().
    QPixmap src(30, 20);
    src.fill(Qt::red);
    ASSERT_TRUE(src.save(dir + QStringLiteral("/0001.JPG"), "JPG"));
    Image img;
    ASSERT_TRUE(img.loadPicture(dir + QStringLiteral("/0001.JPG")));
    EXPECT_EQ(img.QWidget::size(), QSize(30, 20));
    img.setStretch(true);
    img.move(0, 0, 1500, 1500);
    EXPECT_EQ(img.QWidget::size(), QSize(100, 100));
    // A failed load also drops the picture loaded before, so a caller cannot count on the old one
    // remaining.
    EXPECT_FALSE(img.loadPicture(dir + QStringLiteral("/missing.JPG")));
    EXPECT_FALSE(img.hasPicture());
}

} // namespace

// ---- what the user sees: colours as painted -------------------------------------------

namespace {

// The darkest pixel of a widget's picture (its text, when it has any).
QColor darkestPixel(QWidget* w)
{
    // grab() renders the widget into a picture through its normal painting, so what is measured is
    // what is drawn and not what the palette says.
    const QImage img = w->grab().toImage();
    QColor best(255, 255, 255);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Starting from white with a strict comparison, a widget with nothing darker gives
            // white, and among equally dark pixels the first one found is kept.
            if (c.lightness() < best.lightness())
                best = c;
        }
    return best;
}

// Works for a control type that takes its parent in the constructor and has the twips move() and
// setCaption(). The parent owns the result. Each is 200 by 30 pixels, and callers space the tops
// 600 twips, or 40 pixels, apart, so they do not overlap.
template <class C>
C* captioned(QWidget* parent, int top)
{
    auto* c = new C(parent);
    c->move(120, top, 3000, 450);
    c->setCaption(QStringLiteral("予想する"));
    return c;
}

} // namespace

TEST(PaintedColorTest, BackColourFillsTheWholeControl)
{
    QWidget form;
    form.resize(400, 300);
    QPalette p = form.palette();
    // The window is a plain grey so that an unpainted part of a control stands out: against the
    // wanted colour, red and green are each off by 63, far above the tolerance of 12.
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    form.setPalette(p);
    form.setAutoFillBackground(true);
    std::vector<std::pair<const char*, QWidget*>> controls;
    // The parameter is generic because setBackColor() belongs to the controls and not to QWidget,
    // the type they are stored as.
    auto add = [&](const char* kind, auto* c) {
        c->setBackColor(0xC0FFFF);
        controls.emplace_back(kind, c);
    };
    add("label", captioned<Label>(&form, 0));
    add("check box", captioned<CheckBox>(&form, 600));
    add("option button", captioned<OptionButton>(&form, 1200));
    add("frame", captioned<Frame>(&form, 1800));
    form.show();
    const QColor want(255, 255, 192);
    for (const auto& [kind, w] : controls) {
        const QImage img = w->grab().toImage();
        // Top and bottom of the empty right part, and its middle: the whole area,
        // not just the box the style draws. (A frame's inside may carry the
        // style's faint shading, hence the small tolerance.)
        for (QPoint at : {QPoint(img.width() - 5, 4), QPoint(img.width() - 5, img.height() - 5),
                          QPoint(img.width() * 3 / 4, 4), QPoint(img.width() * 3 / 4, img.height() / 2)}) {
            const QColor got = img.pixelColor(at);
            EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                          + std::abs(got.blue() - want.blue()),
                      12)
                << kind << " at " << at.x() << "," << at.y() << ": " << qPrintable(got.name());
        }
    }
}

TEST(PaintedColorTest, DisabledControlsDrawTheirTextGreyed)
{
    QWidget form;
    form.resize(400, 300);
    form.show();
    std::vector<std::pair<const char*, QWidget*>> controls = {
        {"button", captioned<CommandButton>(&form, 0)},
        {"label", captioned<Label>(&form, 600)},
        {"check box", captioned<CheckBox>(&form, 1200)},
        {"option button", captioned<OptionButton>(&form, 1800)},
    };
    auto* red = captioned<Label>(&form, 2400);
    // A label with its own fore colour is included because greying has to win over a colour that
    // was set explicitly.
    red->setForeColor(kRed);
    controls.emplace_back("red label", red);
    for (const auto& [kind, w] : controls) {
        const QColor enabled = darkestPixel(w);
        // Called through a QWidget pointer, and setEnabled() is not virtual there, so the controls
        // have to react to Qt's enabled state itself and not just to a call of their own method.
        w->setEnabled(false);
        const QColor disabled = darkestPixel(w);
        EXPECT_NE(disabled, enabled) << kind;
        EXPECT_GT(disabled.lightness(), 80) << kind << ": the text is drawn grey";
        EXPECT_LT(std::abs(disabled.red() - disabled.blue()), 40) << kind << ": grey, not the fore colour";
        w->setEnabled(true);
        // The original colour must survive the disabled spell, so greying may not overwrite the
        // stored fore colour.
        EXPECT_EQ(darkestPixel(w), enabled) << kind << ": enabled again, the colour comes back";
    }
}

namespace hk {
namespace {

// Windows name their array elements either by a shared name and Index or as
// "name_index"; another window must find both, and nothing else.
TEST(ControlArrayLookup, FindsElementsNamedEitherWayAndNothingElse)
{
    QWidget window;
    ControlArray<OptionButton> shared;
    // These three share one object name and can be told apart only by their index in the array.
    for (int i = 0; i < 3; ++i)
        shared.add(i, newControl<OptionButton>(&window, "Option1"));
    ControlArray<OptionButton> numbered;
    for (int i = 0; i < 3; ++i)
        numbered.add(i, new OptionButton(&window));
    // Here the index is part of each object name, "Option4_0" to "Option4_2", while the lookup
    // below is still given only "Option4" and a number.
    for (int i = 0; i < 3; ++i)
        numbered[i]->setObjectName(QStringLiteral("Option4_%1").arg(i));

    EXPECT_EQ(findArrayMember<OptionButton>(&window, QStringLiteral("Option1"), 2), shared[2]);
    EXPECT_EQ(findArrayMember<OptionButton>(&window, QStringLiteral("Option4"), 1), numbered[1]);
    EXPECT_EQ(findArrayMember<OptionButton>(&window, QStringLiteral("Option1"), 3), nullptr);
    EXPECT_EQ(findArrayMember<OptionButton>(&window, QStringLiteral("Option4"), 5), nullptr);
    // Name and index do match an existing element, but it is an option button, so asking for a
    // check box gives null and not a wrongly typed pointer.
    EXPECT_EQ(findArrayMember<CheckBox>(&window, QStringLiteral("Option1"), 0), nullptr);
    EXPECT_EQ(findArrayMember<OptionButton>(nullptr, QStringLiteral("Option1"), 0), nullptr);
}

} // namespace
} // namespace hk

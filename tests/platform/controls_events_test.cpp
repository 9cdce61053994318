// The event rule, checked the same way for every control whose value code can set:
// a real change runs the handler once and synchronously, no change runs nothing,
// a handler that rewrites its own control runs again, a runaway handler is cut off,
// and nothing runs while events are suppressed.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <memory>

using namespace hk;

namespace {

// One control kind seen through ints: a and b are two different valid values,
// a being the one the control holds when the case starts.
struct Probe {
    // Holds the widget that the closures below reach through raw pointers, so wire, set and get
    // may be called only while this Probe, or the one it was moved into, is alive.
    std::unique_ptr<QWidget> owner;
    // The control whose depth and refused count the cases read.
    EventSource* source = nullptr;
    std::function<void(std::function<void()>)> wire;
    std::function<void(int)> set;
    std::function<int()> get;
    int a = 0, b = 1;
};

using Maker = std::function<Probe()>;

struct Kind {
    const char* name;
    Maker make;
};

// Like the other makers, sets up the control before any handler is wired, so reaching the start
// value a is not counted as a change.
Probe checkBox()
{
    Probe p;
    auto* c = new CheckBox;
    p.owner.reset(c);
    p.source = c;
    p.wire = [c](std::function<void()> h) { c->Click = h; };
    p.set = [c](int v) { c->setValue(v); };
    p.get = [c] { return c->value(); };
    p.a = 0;
    p.b = 1;
    return p;
}

Probe optionButtons()
{
    // Two buttons in one container; the value is the index of the selected one.
    Probe p;
    // Parent of both buttons: deleting it through owner deletes them too, so one pointer is enough
    // for the pair.
    auto* box = new QWidget;
    auto* o0 = new OptionButton(box);
    auto* o1 = new OptionButton(box);
    o0->setValue(true);
    p.owner.reset(box);
    // From the start state the first change selects o1, so in a runaway exchange o1 is the button
    // that meets its depth limit first and refuses an event.
    p.source = o1;
    p.wire = [o0, o1](std::function<void()> h) { o0->Click = h; o1->Click = h; };
    // Selects a button instead of clearing one. The other is deselected as a side effect that
    // raises no Click, so one set gives one handler call although both buttons are wired.
    p.set = [o0, o1](int v) { (v == 0 ? o0 : o1)->setValue(true); };
    // Gives -1 when neither button is selected, so a lost selection cannot pass for index 0.
    p.get = [o0, o1] { return o1->value() ? 1 : o0->value() ? 0 : -1; };
    p.a = 0;
    p.b = 1;
    return p;
}

Probe textBox()
{
    Probe p;
    auto* t = new TextBox;
    p.owner.reset(t);
    p.source = t;
    t->setText(QStringLiteral("10"));
    p.wire = [t](std::function<void()> h) { t->Change = h; };
    p.set = [t](int v) { t->setText(QString::number(v)); };
    p.get = [t] { return t->text().toInt(); };
    p.a = 10;
    p.b = 20;
    return p;
}

Probe upDown()
{
    Probe p;
    auto* u = new UpDown;
    p.owner.reset(u);
    p.source = u;
    // Both test values, 3 and 7, lie inside this range, so clamping or rejection plays no part in
    // the cases.
    u->setRange(1, 255);
    u->setValue(3);
    p.wire = [u](std::function<void()> h) { u->Change = h; };
    p.set = [u](int v) { u->setValue(v); };
    p.get = [u] { return u->value(); };
    p.a = 3;
    p.b = 7;
    return p;
}

Probe comboText()
{
    Probe p;
    auto* c = new ComboBox;
    p.owner.reset(c);
    p.source = c;
    // The item has the same text as b, so the change from 1 to 5 lands on a list entry and must
    // still run Change once.
    c->addItem(QStringLiteral("5"));
    c->setText(QStringLiteral("1"));
    p.wire = [c](std::function<void()> h) { c->Change = h; };
    p.set = [c](int v) { c->setText(QString::number(v)); };
    p.get = [c] { return c->text().toInt(); };
    p.a = 1;
    p.b = 5;
    return p;
}

Probe comboIndex()
{
    Probe p;
    auto* c = new ComboBox;
    p.owner.reset(c);
    p.source = c;
    for (const char* s : {"x", "y", "z"})
        c->addItem(QString::fromLatin1(s));
    c->setListIndex(0);
    p.wire = [c](std::function<void()> h) { c->Click = h; };
    p.set = [c](int v) { c->setListIndex(v); };
    p.get = [c] { return c->listIndex(); };
    p.a = 0;
    p.b = 2;
    return p;
}

Probe listIndex()
{
    Probe p;
    auto* l = new ListBox;
    p.owner.reset(l);
    p.source = l;
    for (const char* s : {"a", "b", "c"})
        l->addItem(QString::fromLatin1(s));
    p.wire = [l](std::function<void()> h) { l->Click = h; };
    p.set = [l](int v) { l->setListIndex(v); };
    p.get = [l] { return l->listIndex(); };
    // A new list has no selected row, so going back to a clears the selection. The rewriting case
    // therefore expects a Click for that too, with the values seen being 1, then -1.
    p.a = -1;
    p.b = 1;
    return p;
}

Probe multiListSelected()
{
    Probe p;
    auto* l = new ListBox;
    p.owner.reset(l);
    p.source = l;
    l->setMultiSelect(ListBox::Extended);
    for (const char* s : {"a", "b", "c"})
        l->addItem(QString::fromLatin1(s));
    p.wire = [l](std::function<void()> h) { l->Click = h; };
    // The value is the state of row 2 alone: 0 deselects it, anything else selects it.
    p.set = [l](int v) { l->setSelected(2, v != 0); };
    p.get = [l] { return l->selected(2) ? 1 : 0; };
    p.a = 0;
    p.b = 1;
    return p;
}

Probe tabControl()
{
    Probe p;
    auto* t = new TabControl;
    p.owner.reset(t);
    p.source = t;
    t->setTabs(3);
    // This Click passes an int. The wrapper drops it so that the shared cases can wire a plain
    // handler, and keeps its own copy of h.
    p.wire = [t](std::function<void()> h) { t->Click = [h](int) { h(); }; };
    p.set = [t](int v) { t->setTab(v); };
    p.get = [t] { return t->tab(); };
    p.a = 0;
    p.b = 2;
    return p;
}

const Kind kKinds[] = {
    {"CheckBox", checkBox},     {"OptionButton", optionButtons}, {"TextBox", textBox},
    {"UpDown", upDown},         {"ComboText", comboText},        {"ComboIndex", comboIndex},
    {"ListIndex", listIndex},   {"ListSelected", multiListSelected}, {"TabControl", tabControl},
};

class EventRule : public ::testing::TestWithParam<Kind> {};

TEST_P(EventRule, RealChangeRunsHandlerOnceWithNewValue)
{
    Probe p = GetParam().make();
    // Stops the case if the maker did not leave the control at a, since the expectations that
    // follow count changes from there.
    ASSERT_EQ(p.get(), p.a);
    std::vector<int> seen;
    p.wire([&] { seen.push_back(p.get()); });
    p.set(p.b);
    // Synchronous: the handler has already run when the setter returns.
    EXPECT_EQ(seen, std::vector<int>{p.b});
    EXPECT_EQ(p.get(), p.b);
}

TEST_P(EventRule, SettingTheSameValueRunsNothing)
{
    Probe p = GetParam().make();
    int calls = 0;
    p.wire([&] { ++calls; });
    // The control already holds a, so this first call must not count. Of the two calls with b
    // further down, the first is the real change.
    p.set(p.a);
    EXPECT_EQ(calls, 0);
    p.set(p.b);
    p.set(p.b);
    EXPECT_EQ(calls, 1);
}

TEST_P(EventRule, HandlerRewritingItsControlRunsAgain)
{
    Probe p = GetParam().make();
    std::vector<int> seen;
    p.wire([&] {
        seen.push_back(p.get());
        if (p.get() == p.b)
            p.set(p.a); // nested call sees a and does not write again
    });
    // For UpDown: 7 is set and seen, the handler writes 3, the nested call sees 3 and stops. Both
    // calls end before this setter returns.
    p.set(p.b);
    EXPECT_EQ(seen, (std::vector<int>{p.b, p.a}));
    EXPECT_EQ(p.get(), p.a);
    // Each nested call must give its level back, or later events would start closer to the limit.
    EXPECT_EQ(p.source->eventDepth(), 0);
}

TEST_P(EventRule, RunawayHandlerIsCutOff)
{
    Probe p = GetParam().make();
    int calls = 0;
    // Flips between a and b, so each write is a real change and the chain can end only through the
    // depth limit.
    p.wire([&] {
        ++calls;
        p.set(p.get() == p.a ? p.b : p.a);
    });
    p.set(p.b);
    // The depth is counted per control; an option group alternates between two.
    EXPECT_GE(calls, kMaxEventDepth);
    // The option pair can reach the upper bound: o1 and o0 take turns, each using up its own depth
    // before o1 is refused.
    EXPECT_LE(calls, 2 * kMaxEventDepth);
    EXPECT_GE(p.source->refusedEvents(), 1);
    EXPECT_EQ(p.source->eventDepth(), 0);
}

TEST_P(EventRule, SuppressedChangesRunNothingButStillApply)
{
    Probe p = GetParam().make();
    int calls = 0;
    p.wire([&] { ++calls; });
    {
        // Suppression lasts as long as this object. The inner braces end it before the last
        // change, which must run the handler again.
        const EventSuppressor quiet;
        p.set(p.b);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(p.get(), p.b);
    p.set(p.a);
    // Exactly 1 also shows that the suppressed change was dropped and not kept for later delivery.
    EXPECT_EQ(calls, 1);
}

// The kind's name becomes the end of the test's name, so names in the table must be unique and use
// only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Controls, EventRule, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

TEST(EventRuleEdges, OptionDeselectedFromCodeRaisesNothing)
{
    QWidget box;
    auto* o0 = new OptionButton(&box);
    auto* o1 = new OptionButton(&box);
    int c0 = 0, c1 = 0;
    o0->Click = [&] { ++c0; };
    o1->Click = [&] { ++c1; };
    o0->setValue(true);
    // Selecting o1 clears o0, yet c0 stays at 1: the deselected button gets no Click of its own.
    o1->setValue(true);
    EXPECT_FALSE(o0->value());
    EXPECT_TRUE(o1->value());
    EXPECT_EQ(c0, 1);
    EXPECT_EQ(c1, 1);
    o1->setValue(false); // no button selected now, nothing raised
    EXPECT_FALSE(o0->value());
    EXPECT_FALSE(o1->value());
    EXPECT_EQ(c0 + c1, 2);
}

TEST(EventRuleEdges, ListOperationsOtherThanIndexRaiseNoClick)
{
    ListBox l;
    int clicks = 0;
    l.Click = [&] { ++clicks; };
    l.addItem(QStringLiteral("a"));
    l.addItem(QStringLiteral("b"));
    l.setListIndex(1);
    ASSERT_EQ(clicks, 1);
    // Inserting at 0 moves the selection from index 1 to 2. The index changes but the selected
    // item does not, and no Click is raised.
    l.addItem(QStringLiteral("0"), 0); // shifts the selected row
    EXPECT_EQ(l.listIndex(), 2);
    l.removeItem(2);                   // removes the selected row
    EXPECT_EQ(l.listIndex(), -1);
    // Second and last counted click. Clearing the list next takes the index from 0 to -1 without a
    // third.
    l.setListIndex(0);
    l.clear();
    EXPECT_EQ(l.listIndex(), -1);
    EXPECT_EQ(clicks, 2);
}

TEST(EventRuleEdges, CheckBoxRejectsValuesOutsideItsStates)
{
    CheckBox c;
    int clicks = 0;
    c.Click = [&] { ++clicks; };
    c.setValue(2);
    EXPECT_EQ(c.value(), 2);
    EXPECT_EQ(c.checkState(), Qt::PartiallyChecked);
    // The states are 0 to 2. Values on either side are ignored, not clamped, so the box stays at 2
    // and no second Click comes.
    c.setValue(3);
    c.setValue(-1);
    EXPECT_EQ(c.value(), 2);
    EXPECT_EQ(clicks, 1);
}

} // namespace

// The probability screen greys itself whole while its emphasis runs. The keyboard
// focus the user put on the emphasis button is there again when it ends, however the
// command was started, so the next Space runs it once more and Tab goes on from it.

#include "weightsenv.h"

#include "support/pointer.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace hk;
using namespace hk::test;

namespace {

// The control Tab gives the focus to after `from` in its window.
QWidget* nextByTab(QWidget* from)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && w->window() == from->window())
            return w;
    return nullptr;
}

// Tabs through the window, as a user does, until `target` has the focus.
bool tabTo(QWidget* top, QWidget* target)
{
    for (int i = 0; i < 200 && QApplication::focusWidget() != target; ++i)
        keyClick(top, Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

struct Start {
    const char* name;
    std::function<void(frmEst&)> run;
};

const Start kStarts[] = {
    {"Space", [](frmEst& e) { keyClick(&e, Qt::Key_Space); }},
    {"Alt+W", [](frmEst& e) { keyClick(&e, Qt::Key_W, Qt::AltModifier); }},
    {"a click", [](frmEst& e) { clickAt(&e, pointIn(e.Command17)); }},
};

} // namespace

TEST(ProbabilityScreenFocus, TheEmphasisLeavesTheKeyboardOnItsButtonHoweverItWasRun)
{
    for (const Start& s : kStarts) {
        SCOPED_TRACE(s.name);
        WeightsEnv env;
        env.app.st.bytEstKyouchou = 3;
        frmEst& e = env.openEst({});
        for (int i = 0; i < 43; ++i)
            e.Upd[i]->setValue(10 + i);
        // Each run adds 2 to the top weight (10 + 42 = 52 at first).
        const auto runs = [&e] { return (e.weightsShown()[42] - 52) / 2; };
        e.showForm();
        ASSERT_TRUE(tabTo(&e, e.Command17));

        s.run(e);
        // The access key holds the button down for a moment before its click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return runs() == 1; }, 60000));
        EXPECT_TRUE(e.isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), e.Command17) << "the keyboard went nowhere";
        EXPECT_EQ(e.focusWidget(), e.Command17);
        EXPECT_TRUE(e.Command17->hasFocus());

        // The next Space runs it again, and leaves the focus where it was again.
        keyClick(&e, Qt::Key_Space);
        EXPECT_EQ(runs(), 2) << "the next Space did nothing";
        EXPECT_EQ(QApplication::focusWidget(), e.Command17);

        // Tab goes on from the button, not from the window's first control.
        QWidget* next = nextByTab(e.Command17);
        ASSERT_NE(next, nullptr);
        keyClick(&e, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

// An access key shows its button's press and clicks it a moment later. What befalls
// the button in that moment decides whether the click still stands: a button that
// went out of sight or was greyed is no longer what the key was meant for.

#include "platform/controls.h"
#include "platform/form.h"
#include "support/pointer.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace hk;
using namespace hk::test;

namespace {

class frmKeys : public Form {
public:
    CommandButton* Command1;
    int clicks = 0;

    frmKeys() : Form(QStringLiteral("frmKeys"))
    {
        Command1 = newControl<CommandButton>(this, "Command1");
        Command1->Click = [this] { ++clicks; };
    }

protected:
    void designControls() override
    {
        move(0, 0, 3600, 1800);
        Command1->move(120, 120, 1500, 360);
        Command1->setCaption(QStringLiteral("キャンセル(&A)"));
    }
};

// Waits for the key's click to come (the button's own signal, which comes whether
// or not the click still stands), as many as `keyClicks` so far; the time only
// guards against a hang.
::testing::AssertionResult keyClicksCame(const int& keyClicks, int wanted)
{
    if (QTest::qWaitFor([&] { return keyClicks >= wanted; }, 60000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the key's click never came";
}

struct Between {
    const char* name;
    std::function<void(frmKeys&)> act;
    int clicks;
};

} // namespace

TEST(AccessKeyClick, AButtonHiddenOrGreyedBeforeItsClickComesIsNotClicked)
{
    const Between cases[] = {
        {"nothing", [](frmKeys&) {}, 1},
        {"the button hidden", [](frmKeys& f) { f.Command1->setVisible(false); }, 0},
        {"the button greyed", [](frmKeys& f) { f.Command1->setEnabled(false); }, 0},
        {"the window hidden", [](frmKeys& f) { f.hideForm(); }, 0},
        {"the button hidden and shown again",
         [](frmKeys& f) {
             f.Command1->setVisible(false);
             f.Command1->setVisible(true);
         },
         1},
    };
    for (const Between& c : cases) {
        SCOPED_TRACE(c.name);
        frmKeys f;
        int keyClicks = 0;
        QObject::connect(f.Command1, &QPushButton::clicked, [&keyClicks] { ++keyClicks; });
        f.showForm();
        keyClick(&f, Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(f.clicks, 0) << "the press shows first";
        EXPECT_EQ(keyClicks, 0);
        c.act(f);
        ASSERT_TRUE(keyClicksCame(keyClicks, 1));
        EXPECT_EQ(f.clicks, c.clicks);
        // The next key on the button as it stands now goes by the same rule.
        f.clicks = 0;
        f.showForm();
        f.Command1->setVisible(true);
        f.Command1->setEnabled(true);
        keyClick(&f, Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(keyClicksCame(keyClicks, 2));
        EXPECT_EQ(f.clicks, 1) << "a key typed on the button shown again clicks it";
        f.unload();
    }
}

// The layout check on small windows built to show one fault each, and on the same
// windows put right: every rule reports what it should, and only that.

#include "app/layoutcheck.h"
#include "platform/controls.h"
#include "platform/font.h"
#include "platform/form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace hk;
using namespace hk::test;

namespace {

// Feeds hand-placed controls to layoutFaults and compares the messages it returns with what each
// layout should give. A table row pairs a build function with a text; the parameterized test runs
// that function twice on fresh forms, broken then sound, and wants the text in every message of
// the first run and no message from the second. A separate test covers listed overlaps and hidden
// controls. Text widths decide many cases, so the program font must be set before controls are
// built and measured.
struct Case {
    const char* name;
    // Builds the window's controls; `faulty` chooses the broken or the sound layout.
    std::function<void(Form&, bool faulty)> build;
    // A word every reported fault of the broken layout contains.
    const char* expected;
};

// Coordinates are in units of 15 to a pixel and count from the parent, or from the form when no
// parent is given. T appears only in the return type, so callers must name it.
template <class T>
T* add(Form& f, const char* name, int l, int t, int w, int h, QWidget* parent = nullptr)
{
    T* c = newControl<T>(parent ? parent : &f, name);
    c->move(l, t, w, h);
    return c;
}

// The entry names the form as well as the two controls, so a test that relies on it has to call
// its form frmCheck.
const std::vector<AllowedOverlap> kAllowedHere = {
    {"frmCheck", "Panel", "Covered", "a test's own allowance"},
};

// The functions put off creating widgets until a test runs, because this table is initialised
// before a QApplication exists. A row's broken layout must have no second, unrelated fault: its
// message would lack the expected text and fail the test.
const Case kCases[] = {
    {"a right-aligned count closer than a space to the next caption",
     [](Form& f, bool faulty) {
         Label* count = add<Label>(f, "lblMtb", 360, 270, 360, 195);
         count->setBackColor(0xFFFFFF);
         count->setAlignment(1);
         count->setCaption(QStringLiteral("194"));
         // A space is 3 px in this face: 2 px off reads "1942：", 3 px reads two.
         ASSERT_EQ(QFontMetrics(count->font()).horizontalAdvance(QLatin1Char(' ')), 3);
         // The count ends at 360 + 360 = 720, pixel 48, so this label starts at pixel 50 when
         // faulty and 51 when sound.
         Label* next = add<Label>(f, "Label10", 720 + (faulty ? 2 : 3) * 15, 270, 210, 255);
         next->setBackStyle(0);
         next->setCaption(QStringLiteral("2："));
     },
     "touches the text \"2：\""},
    {"a caption wider than its label",
     [](Form& f, bool faulty) {
         add<Label>(f, "Label1", 120, 120, faulty ? 600 : 2400, 255)->setCaption(QStringLiteral("過去の出目データ"));
     },
     "needs"},
    {"a right-aligned count wider than its label",
     [](Form& f, bool faulty) {
         // 375 units give four digits 25 pixels, 480 give them 32.
         Label* l = add<Label>(f, "Label1", 360, 270, faulty ? 375 : 480, 180);
         l->setBackColor(0xFFFFFF);
         l->setAlignment(1);
         l->setCaption(QStringLiteral("1758"));
     },
     "needs"},
    {"a grid cell narrower than its count",
     [](Form& f, bool faulty) {
         auto* g = add<FlexGrid>(f, "MSFlexGrid1", 120, 120, 3600, 1500);
         g->setRows(40);
         g->setCols(3);
         g->setColWidth(2, faulty ? 255 : 600);
         g->setTextMatrix(0, 2, QStringLiteral("回"));
         // Row 37 lies far below the 100 pixels the grid shows, so the check has to read cells
         // that are not scrolled into view. The short heading in row 0 must fit even the narrow
         // column.
         g->setTextMatrix(37, 2, QStringLiteral("1758"));
     },
     "cell (37,2)"},
    {"a caption beside a check box's indicator",
     [](Form& f, bool faulty) {
         add<CheckBox>(f, "Check1", 120, 120, faulty ? 1200 : 2400, 255)->setCaption(QStringLiteral("常に手前に表示する(&K)"));
     },
     "beside its indicator"},
    {"a wrapped label too short for its lines",
     [](Form& f, bool faulty) {
         Label* l = add<Label>(f, "Label1", 120, 120, 1200, faulty ? 500 : 1500);
         l->setWordWrap(true);
         l->setCaption(QStringLiteral("一行目\r\n二行目\r\n三行目\r\n四行目"));
     },
     "height"},
    {"two buttons over each other",
     [](Form& f, bool faulty) {
         add<CommandButton>(f, "Command1", 120, 120, 1200, 375)->setCaption(QStringLiteral("次へ"));
         // The first button ends at 1320: a start at 900 overlaps it by 420 units, 28 pixels,
         // while 1440 leaves 8 pixels free.
         add<CommandButton>(f, "Command2", faulty ? 900 : 1440, 120, 1200, 375)->setCaption(QStringLiteral("戻る"));
     },
     "overlaps"},
    {"option captions that touch the next option",
     [](Form& f, bool faulty) {
         auto* o = add<OptionButton>(f, "Option1", 120, 120, 1800, 255);
         o->setCaption(QStringLiteral("最小出目(&D)"));
         // Where the first caption ends, in pixels of the window.
         QStyleOptionButton opt;
         opt.initFrom(o);
         opt.rect = o->rect();
         const int textLeft = o->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, o).left();
         // Measured without the ampersand, which marks the access key and is not drawn. The
         // indicator's width comes from the style, so the gap of 1 or 6 pixels holds under
         // whichever style is running.
         const int end = o->x() + textLeft + QFontMetrics(o->font()).horizontalAdvance(QStringLiteral("最小出目(D)"));
         add<OptionButton>(f, "Option2", (end + (faulty ? 1 : 6)) * 15, 120, 1200, 255)
             ->setCaption(QStringLiteral("2番目"));
     },
     "touches"},
    {"a control cut by the window's edge",
     [](Form& f, bool faulty) { add<CommandButton>(f, "Command1", faulty ? 4200 : 3000, 120, 1200, 375); },
     "window's edge"},
    {"a child over its frame's outline",
     [](Form& f, bool faulty) {
         Frame* fr = add<Frame>(f, "Frame1", 120, 120, 3000, 1500);
         fr->setCaption(QStringLiteral("条件"));
         add<OptionButton>(f, "Option1", faulty ? 0 : 120, 300, 1500, 255, fr)->setCaption(QStringLiteral("奇数"));
     },
     "edge of Frame1"},
    {"an option over the border of its picture box",
     [](Form& f, bool faulty) {
         // The option is 270 high: a box of 270 leaves its border no room, one of 300 leaves 2
         // pixels.
         PictureBox* p = add<PictureBox>(f, "Picture1", 120, 120, 3000, faulty ? 270 : 300);
         add<OptionButton>(f, "Option1", 0, 0, 1500, 270, p)->setCaption(QStringLiteral("奇数"));
     },
     "edge of Picture1"},
    {"one access key on two controls",
     [](Form& f, bool faulty) {
         add<CheckBox>(f, "Check1", 120, 120, 1500, 255)->setCaption(QStringLiteral("無効(&G)"));
         add<CheckBox>(f, "Check2", 120, 480, 1500, 255)
             ->setCaption(faulty ? QStringLiteral("有効(&G)") : QStringLiteral("有効(&H)"));
     },
     "access key G"},
    {"text across a circle",
     [](Form& f, bool faulty) {
         // The circle spans 300 to 1800 downwards. A label at 1000 crosses its middle; one at 0
         // ends at 255, above it.
         auto* s = add<Shape>(f, "Shape1", 1200, 300, 1500, 1500);
         s->setShape(Shape::Circle);
         Label* l = add<Label>(f, "Label1", 120, faulty ? 1000 : 0, 3000, 255);
         l->setBackStyle(0);
         l->setCaption(QStringLiteral("前回出目：木 07,12,20,23,27,29"));
     },
     "runs into the drawing Shape1"},
    {"text through a line",
     [](Form& f, bool faulty) {
         auto* line = newControl<Line>(&f, "Line1");
         // The label spans 120 to 2520, so a line at 600 cuts it and one at 3000 passes to its
         // right.
         line->setPoints(faulty ? 600 : 3000, 60, faulty ? 600 : 3000, 1500);
         Label* l = add<Label>(f, "Label1", 120, 300, 2400, 255);
         l->setBackStyle(0);
         l->setCaption(QStringLiteral("総数：177"));
     },
     "runs into the drawing Line1"},
    {"a disabled list drawn like an enabled one",
     [](Form& f, bool faulty) {
         auto* l = add<ListBox>(f, "List1", 120, 120, 1200, 780);
         l->addItem(QStringLiteral("123"));
         l->setEnabled(false);
         if (faulty) {
             QPalette p = l->palette();
             // Copies the active background into the disabled group, so disabling the list no
             // longer changes its colour.
             p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Base));
             l->setPalette(p);
         }
     },
     "background is the enabled one"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it, failures would show the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class LayoutCheck : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { useProgramFont(); }
};

TEST_P(LayoutCheck, ReportsTheFaultAndPassesTheSoundLayout)
{
    const Case& c = GetParam();
    for (const bool faulty : {true, false}) {
        Form f(QStringLiteral("frmCheck"));
        // The qualified call takes pixels: 300 by 200 is 4500 by 3000 in the controls' units. The
        // row about the window's edge depends on it, with buttons ending at 5400 and 4200.
        f.QWidget::resize(300, 200);
        c.build(f, faulty);
        f.show();
        QApplication::processEvents();
        const QStringList faults = layoutFaults(&f, kAllowedHere);
        if (faulty) {
            // An empty list would let the loop below pass without checking anything.
            ASSERT_FALSE(faults.isEmpty()) << c.name;
            for (const QString& m : faults)
                EXPECT_TRUE(m.contains(QString::fromUtf8(c.expected))) << c.name << ": " << m.toStdString();
        } else {
            EXPECT_TRUE(faults.isEmpty()) << c.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
        }
        f.hide();
    }
}

// Tests are numbered by row, so inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Rules, LayoutCheck, ::testing::ValuesIn(kCases));

// Overlaps a window is designed with pass when listed, and a control wholly under a
// panel slid over it is not seen at all.
TEST(LayoutCheckAllowance, ListedOverlapsAndCoveredControlsPass)
{
    // This test belongs to another suite, so the fixture's set-up does not run for it.
    useProgramFont();
    Form f(QStringLiteral("frmCheck"));
    f.QWidget::resize(300, 200);
    add<CommandButton>(f, "Covered", 120, 120, 1200, 375)->setCaption(QStringLiteral("下"));
    auto* panel = add<PictureBox>(f, "Panel", 600, 60, 2400, 1200);
    add<CheckBox>(f, "Check1", 300, 600, 1200, 255)->setCaption(QStringLiteral("上"));
    // Check1 was created after the panel and would otherwise lie above it.
    panel->raise();
    f.show();
    QApplication::processEvents();
    const QStringList faults = layoutFaults(&f, kAllowedHere);
    // Both controls reach under the panel's left edge at 600, but only Covered is listed, which
    // leaves one fault. The assertion also guards the indexing below.
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Check1"))) << faults[0].toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Panel"))) << faults[0].toStdString();
    // Wholly under the panel, the box is hidden and overlaps nothing.
    panel->move(120, 60, 3600, 1200);
    // The panel now spans 120 to 3720 by 60 to 1260, enclosing Covered (120 to 1320) and Check1
    // (300 to 1500).
    EXPECT_TRUE(layoutFaults(&f, kAllowedHere).isEmpty()) << layoutFaults(&f, kAllowedHere).join(QLatin1Char('\n')).toStdString();
}

}  // namespace

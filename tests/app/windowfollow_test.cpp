// A tool window minimised by the user takes along the screen that opened it (the one
// it greys while it is open), and that screen the one it greys in turn, and brings
// them back with it. Nothing else moves: above all not the sum screen the wizard
// keeps loaded but hidden behind the count screen, which given a window state would
// come onto the screen never painted and dead to keys and clicks. Each row reaches
// its windows as the user does.

#include "programrun.h"
#include "details/frmjkn.h"
#include "tools/chart/frmdmh.h"

#include <QApplication>

#include <functional>
#include <map>

using namespace hk;
using namespace hk::test;

namespace {

void toSum(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(run.toDataScreen(false, false));
    run.dataNext();
    ASSERT_TRUE(run.sum() && run.sum()->isVisible());
}

// The sum screen's 次へ(&K): the sum screen stays loaded, hidden behind the count screen.
void sumNext(ProgramRun& run)
{
    run.app.st.bytMareMsg = 0;
    clickOn(run.sum()->Option1[7]); // an exact sum
    clickOn(run.sum()->Command1);
    ASSERT_TRUE(run.kosu() && run.kosu()->isVisible());
    ASSERT_TRUE(run.sum()->isLoaded());
    ASSERT_FALSE(run.sum()->isVisible());
}

// Opens a tool window by a button of the shown screen `screen`: the tool is up and
// the screen greyed.
void openFrom(Form* screen, QWidget* button, const std::function<Form*()>& tool)
{
    ASSERT_TRUE(screen && screen->isVisible() && screen->isEnabled());
    clickOn(button);
    Form* t = tool();
    ASSERT_TRUE(t && t->isLoaded() && t->isVisible());
    ASSERT_FALSE(screen->isEnabled());
}

// The count screen, the sum skipped.
void toCount(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(run.toDataScreen(true, false));
    run.dataNext();
    ASSERT_TRUE(run.kosu() && run.kosu()->isVisible());
    ASSERT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmSosu")));
}

frmJkn* details(ProgramRun& run) { return findWindowAs<frmJkn>(run.app, QStringLiteral("frmJkn")); }
Form* chart(ProgramRun& run) { return findWindow(run.app, QStringLiteral("frmDmh")); }
Form* statistics(ProgramRun& run) { return findWindow(run.app, QStringLiteral("frmTk")); }

void detailsOverCount(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(toCount(run));
    ASSERT_NO_FATAL_FAILURE(openFrom(run.kosu(), run.kosu()->Command22, [&] { return details(run); }));
}

void sumDistOverSum(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(toSum(run));
    frmSosu* s = run.sum();
    if (!s->Command9->isEnabled())
        clickOn(s->chkSosuKakuritu); // the distribution decides a sum of its own
    ASSERT_NO_FATAL_FAILURE(openFrom(s, s->Command9, [&] { return run.sumDist(); }));
}

// The sum distribution's first sum, double-clicked: the details of that sum.
void detailsOverSumDist(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(sumDistOverSum(run));
    frmSdata* d = run.sumDist();
    FlexGrid* g = d->MSFlexGrid1;
    ASSERT_FALSE(g->textMatrix(1, 0).isEmpty());
    doubleClickOn(g->viewport(), g->cellRect(1, 0).center());
    Form* j = details(run);
    ASSERT_TRUE(j && j->isLoaded() && j->isVisible());
    ASSERT_FALSE(d->isEnabled());
    ASSERT_FALSE(run.sum()->isEnabled());
}

// A tool window opened over its screen, and the windows that follow it when the user
// minimises it: the screen it greys first, then the one that screen greys.
struct Row {
    const char* name;
    std::function<void(ProgramRun&)> reach;
    std::function<Form*(ProgramRun&)> minimised;
    std::function<QList<Form*>(ProgramRun&)> followers;
};

const std::vector<Row>& rows()
{
    static const std::vector<Row> r = {
        {"the stream over the sum screen",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(toSum(run));
             ASSERT_NO_FATAL_FAILURE(openFrom(run.sum(), run.sum()->Command24, [&] { return run.stream(); }));
         },
         [](ProgramRun& run) -> Form* { return run.stream(); },
         [](ProgramRun& run) -> QList<Form*> { return {run.sum()}; }},
        {"the stream over the count screen, the sum skipped",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(toCount(run));
             ASSERT_NO_FATAL_FAILURE(openFrom(run.kosu(), run.kosu()->Command24, [&] { return run.stream(); }));
         },
         [](ProgramRun& run) -> Form* { return run.stream(); },
         [](ProgramRun& run) -> QList<Form*> { return {run.kosu()}; }},
        {"the stream over the count screen, the sum screen hidden behind it",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(toSum(run));
             ASSERT_NO_FATAL_FAILURE(sumNext(run));
             ASSERT_NO_FATAL_FAILURE(openFrom(run.kosu(), run.kosu()->Command24, [&] { return run.stream(); }));
         },
         [](ProgramRun& run) -> Form* { return run.stream(); },
         [](ProgramRun& run) -> QList<Form*> { return {run.kosu()}; }},
        {"the sum distribution over the sum screen", [](ProgramRun& run) { sumDistOverSum(run); },
         [](ProgramRun& run) -> Form* { return run.sumDist(); },
         [](ProgramRun& run) -> QList<Form*> { return {run.sum()}; }},
        {"the details over the sum screen",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(toSum(run));
             ASSERT_NO_FATAL_FAILURE(openFrom(run.sum(), run.sum()->Command23, [&] { return details(run); }));
         },
         [](ProgramRun& run) -> Form* { return details(run); },
         [](ProgramRun& run) -> QList<Form*> { return {run.sum()}; }},
        {"the details over the count screen", [](ProgramRun& run) { detailsOverCount(run); },
         [](ProgramRun& run) -> Form* { return details(run); },
         [](ProgramRun& run) -> QList<Form*> { return {run.kosu()}; }},
        {"the details over the sum distribution over the sum screen",
         [](ProgramRun& run) { detailsOverSumDist(run); }, [](ProgramRun& run) -> Form* { return details(run); },
         [](ProgramRun& run) -> QList<Form*> { return {run.sumDist(), run.sum()}; }},
        {"the chart over the sum screen",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(toSum(run));
             ASSERT_NO_FATAL_FAILURE(openFrom(run.sum(), run.sum()->Command11, [&] { return chart(run); }));
         },
         [](ProgramRun& run) -> Form* { return chart(run); },
         [](ProgramRun& run) -> QList<Form*> { return {run.sum()}; }},
        {"the chart over the count screen",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(toCount(run));
             ASSERT_NO_FATAL_FAILURE(openFrom(run.kosu(), run.kosu()->Command13, [&] { return chart(run); }));
         },
         [](ProgramRun& run) -> Form* { return chart(run); },
         [](ProgramRun& run) -> QList<Form*> { return {run.kosu()}; }},
        {"the chart over the details over the count screen",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(detailsOverCount(run));
             ASSERT_NO_FATAL_FAILURE(openFrom(details(run), details(run)->Command9, [&] { return chart(run); }));
         },
         [](ProgramRun& run) -> Form* { return chart(run); },
         [](ProgramRun& run) -> QList<Form*> { return {details(run), run.kosu()}; }},
        {"the statistics over the details over the count screen",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(detailsOverCount(run));
             ASSERT_NO_FATAL_FAILURE(
                 openFrom(details(run), details(run)->Command4, [&] { return statistics(run); }));
         },
         [](ProgramRun& run) -> Form* { return statistics(run); },
         [](ProgramRun& run) -> QList<Form*> { return {details(run), run.kosu()}; }},
    };
    return r;
}

struct Seen {
    bool visible;
    Qt::WindowStates state;
    bool operator==(const Seen&) const = default;
};

std::map<QString, Seen> othersThan(const QList<Form*>& moved)
{
    std::map<QString, Seen> out;
    for (const QString& n : FormRegistry::loadedNames()) {
        const Form* f = FormRegistry::find(n);
        if (!moved.contains(f))
            out[n] = {f->isVisible(), f->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)};
    }
    return out;
}

std::string describe(const std::map<QString, Seen>& m)
{
    std::string s;
    for (const auto& [n, v] : m)
        s += n.toStdString() + (v.visible ? " shown" : " hidden") +
             ((v.state & Qt::WindowMinimized) ? " minimised" : "") + "; ";
    return s;
}

// Runs the event loop until a pass brings no change of window state: the window
// system reports each change back later, the way back restores from the loop, and
// either may make a follower change again.
void settleStates()
{
    struct Count : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::WindowStateChange)
                ++n;
            return false;
        }
    } count;
    qApp->installEventFilter(&count);
    for (int pass = 0; pass < 100; ++pass) {
        count.n = 0;
        QApplication::processEvents();
        if (count.n == 0)
            break;
    }
    qApp->removeEventFilter(&count);
}

class WindowFollowTest : public ::testing::TestWithParam<size_t> {};

} // namespace

TEST_P(WindowFollowTest, TheOpenerOnTheScreenFollowsAndNothingElseMoves)
{
    const Row& row = rows()[GetParam()];
    SCOPED_TRACE(row.name);
    ProgramRun run;
    wireDetails(run.app);
    wireChart(run.app);
    // The tool windows the run does not close itself, closed before it ends.
    const struct CloseTools {
        ProgramRun& run;
        ~CloseTools()
        {
            for (const char* n : {"frmTk", "frmDmh", "frmJkn"})
                if (Form* f = FormRegistry::find(QString::fromLatin1(n)))
                    f->unload();
        }
    } closeTools{run};
    ASSERT_NO_FATAL_FAILURE(row.reach(run));
    Form* w = row.minimised(run);
    const QList<Form*> followers = row.followers(run);
    ASSERT_TRUE(w && w->isVisible());
    for (Form* f : followers)
        ASSERT_TRUE(f && f->isVisible());
    const QList<Form*> moved = QList<Form*>{w} + followers;
    const auto before = othersThan(moved);

    // Nothing else of the program is on the screen: the wizard's screen that follows
    // is a plain window the desktop lists, so the way back leaves the two minimised.

    auto expectState = [&](FormWindowState s) {
        for (Form* f : moved) {
            EXPECT_TRUE(f->isVisible()) << f->objectName().toStdString();
            EXPECT_EQ(f->formWindowState(), s) << f->objectName().toStdString();
        }
        EXPECT_EQ(othersThan(moved), before) << "now: " << describe(othersThan(moved))
                                             << "\nbefore: " << describe(before);
    };
    // What the window manager does to a window the user minimises, and to one the
    // user brings back from its list of windows; as each happens, and once the
    // window system has reported every change back.
    for (const FormWindowState s : {FormWindowState::Minimized, FormWindowState::Normal}) {
        SCOPED_TRACE(s == FormWindowState::Minimized ? "minimised" : "brought back");
        const Qt::WindowStates plain = w->windowState() & ~Qt::WindowMinimized;
        w->setWindowState(s == FormWindowState::Minimized ? plain | Qt::WindowMinimized : plain);
        expectState(s);
        settleStates();
        expectState(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowFollowTest, ::testing::Range(size_t(0), rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             return "Row" + std::to_string(i.param);
                         });

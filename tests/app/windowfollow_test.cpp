// The stream window minimised by the user takes along the screen that opened it
// (the one it greys while it is open) and brings it back with it. Nothing else
// moves: above all not the sum screen the wizard keeps loaded but hidden behind the
// count screen, which given a window state would come onto the screen never
// painted and dead to keys and clicks. Each row reaches its windows as the user does.

#include "programrun.h"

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

void streamFrom(ProgramRun& run, Form* screen, QWidget* button)
{
    ASSERT_TRUE(screen->isVisible());
    clickOn(button);
    ASSERT_TRUE(run.stream() && run.stream()->isVisible());
    ASSERT_FALSE(screen->isEnabled());
}

struct Row {
    const char* name;
    std::function<void(ProgramRun&)> reach;
    std::function<Form*(ProgramRun&)> minimised;
    std::function<Form*(ProgramRun&)> follower;
};

const std::vector<Row>& rows()
{
    static const std::vector<Row> r = {
        {"the stream over the sum screen",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(toSum(run));
             ASSERT_NO_FATAL_FAILURE(streamFrom(run, run.sum(), run.sum()->Command24));
         },
         [](ProgramRun& run) -> Form* { return run.stream(); },
         [](ProgramRun& run) -> Form* { return run.sum(); }},
        {"the stream over the count screen, the sum skipped",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(run.toDataScreen(true, false));
             run.dataNext();
             ASSERT_TRUE(run.kosu() && run.kosu()->isVisible());
             ASSERT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmSosu")));
             ASSERT_NO_FATAL_FAILURE(streamFrom(run, run.kosu(), run.kosu()->Command24));
         },
         [](ProgramRun& run) -> Form* { return run.stream(); },
         [](ProgramRun& run) -> Form* { return run.kosu(); }},
        {"the stream over the count screen, the sum screen hidden behind it",
         [](ProgramRun& run) {
             ASSERT_NO_FATAL_FAILURE(toSum(run));
             ASSERT_NO_FATAL_FAILURE(sumNext(run));
             ASSERT_NO_FATAL_FAILURE(streamFrom(run, run.kosu(), run.kosu()->Command24));
         },
         [](ProgramRun& run) -> Form* { return run.stream(); },
         [](ProgramRun& run) -> Form* { return run.kosu(); }},
    };
    return r;
}

struct Seen {
    bool visible;
    Qt::WindowStates state;
    bool operator==(const Seen&) const = default;
};

std::map<QString, Seen> othersThan(const Form* a, const Form* b)
{
    std::map<QString, Seen> out;
    for (const QString& n : FormRegistry::loadedNames()) {
        const Form* f = FormRegistry::find(n);
        if (f != a && f != b)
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
    ASSERT_NO_FATAL_FAILURE(row.reach(run));
    Form* w = row.minimised(run);
    Form* follower = row.follower(run);
    ASSERT_TRUE(w && w->isVisible());
    ASSERT_TRUE(follower && follower->isVisible());
    const auto before = othersThan(w, follower);

    // Nothing else of the program is on the screen: the wizard's screen that follows
    // is a plain window the desktop lists, so the way back leaves the two minimised.

    auto expectState = [&](FormWindowState s) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->formWindowState(), s);
        EXPECT_TRUE(follower->isVisible());
        EXPECT_EQ(follower->formWindowState(), s);
        EXPECT_EQ(othersThan(w, follower), before) << "now: " << describe(othersThan(w, follower))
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

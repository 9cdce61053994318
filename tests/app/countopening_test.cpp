// An opening of the count screen that stops, through every way into it: the data
// screen's next step (the sum ignored), the sum screen's next step and the sum
// distribution's decision. Stopped by an error reading the past draws or by the
// wait dialog's cancel, it must leave the settings file as it was, give the
// stored conditions back to the next opening, and hand the user a screen that
// takes the keyboard.

#include "app/programrun.h"
#include "core/app.h"
#include "core/appstate.h"
#include "core/frmwait.h"
#include "core/settings.h"
#include "core/waits.h"
#include "engine/enginepanel.h"
#include "mainwindow/frminfo.h"
#include "mainwindow/frmmain.h"
#include "platform/form.h"
#include "platform/textfile.h"
#include "support/fakes.h"
#include "support/fixtureserver.h"
#include "support/pointer.h"
#include "tools/sumdist/frmsdata.h"
#include "wizard/count/frmkosu.h"
#include "wizard/data/frmadddata.h"
#include "wizard/data/frmdata.h"
#include "wizard/sum/frmsosu.h"

#include <QApplication>
#include <QFile>
#include <QWindow>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace hk;
using namespace hk::test;

namespace {

// A pump of the count screen's opening that lies inside the pass over the rows of
// the past draws (the conditions' restore pumps a few times before it).
constexpr int kPumpInTable = 40;

const QString kReadError = QStringLiteral("過去データを取得中にエラーまたは中止されました。");

// The real history, with draw 1000 (",01,15,21,22,26,29,") written with its first
// and last numbers swapped when `swapped` is set.
QByteArray history(bool swapped)
{
    QByteArray h = fileBytes(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"));
    if (swapped) {
        const qsizetype at = 21 * (2037 - 1000);
        if (h.mid(at, 19) == ",01,15,21,22,26,29,")
            h.replace(at, 19, ",29,15,21,22,26,01,");
        else
            h.clear();
    }
    return h;
}

// An application folder as the program ships it, with the real history on disk
// (draw 1000 swapped as above when `swapped` is set).
void prepareFolder(const QString& dir, bool swapped)
{
    copyTree(QStringLiteral(HK_ASSETS_DIR), dir);
    const QByteArray h = history(swapped);
    ASSERT_FALSE(h.isEmpty());
    QFile f(dir + QStringLiteral("/出目データ.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(h), h.size());
}

// The '#'-separated fields of two settings files that differ, by number.
std::string differingFields(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> fa = a.split('#'), fb = b.split('#');
    std::string out;
    for (qsizetype i = 0; i < std::max(fa.size(), fb.size()); ++i)
        if (fa.value(i) != fb.value(i))
            out += std::to_string(i) + ":" + fa.value(i).toStdString() + "->" + fb.value(i).toStdString() + " ";
    return out;
}

// From the sum screen with an exact sum to the count screen by its next step.
void sumNext(ProgramRun& run)
{
    frmSosu* s = run.sum();
    ASSERT_TRUE(s && s->isVisible());
    run.app.st.bytMareMsg = 0;
    s->Option1[7]->setValue(true);
    clickOn(s->Command1);
}

// From the sum screen through the sum distribution: a drawn sum decided.
void sumDistNext(ProgramRun& run)
{
    ASSERT_NO_FATAL_FAILURE(run.toSumDistDecision());
    clickOn(run.sumDist()->Command9);
}

// How often a window of a given name is shown while one lives.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(const QString& name) : name_(name) { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && o->objectName() == name_ &&
            static_cast<QWidget*>(o)->isWindow())
            ++count;
        return false;
    }

private:
    QString name_;
};

enum class Way { DataNext, SumNext, SumDist };
enum class Stop { ReadError, Cancel };

struct Case {
    const char* name;
    Way way;
    Stop stop;
};

class CountOpeningTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { ASSERT_TRUE(sharedServer().isRunning()); }

    QTemporaryDir folder;

    static void goToCount(ProgramRun& run, Way way)
    {
        switch (way) {
        case Way::DataNext:
            run.dataNext();
            break;
        case Way::SumNext:
            run.dataNext();
            ASSERT_NO_FATAL_FAILURE(sumNext(run));
            break;
        case Way::SumDist:
            run.dataNext();
            ASSERT_NO_FATAL_FAILURE(sumDistNext(run));
            break;
        }
    }
};

TEST_P(CountOpeningTest, AStoppedOpeningWritesNothingAndTheNextOpeningHasTheStoredConditions)
{
    const Case c = GetParam();
    const bool sumIgnored = c.way == Way::DataNext;
    ASSERT_NO_FATAL_FAILURE(prepareFolder(folder.path(), false));

    // A first run goes the same way, stores excluded numbers, ticked, and ends
    // where the count screen's back step leads.
    QByteArray stored;
    {
        ProgramRun run(folder.path());
        ASSERT_NO_FATAL_FAILURE(run.toDataScreen(sumIgnored, true));
        ASSERT_NO_FATAL_FAILURE(goToCount(run, c.way));
        frmKosu* k = run.kosu();
        ASSERT_TRUE(k && k->isVisible());
        EXPECT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
        k->SSTab1->setTab(0);
        clickOn(k->Check4);
        clickOn(k->Text1);
        keyClicks(k, QStringLiteral("02,15"));
        ASSERT_EQ(k->Text1->text(), QStringLiteral("02,15"));
        ASSERT_EQ(run.app.st.bytJgiOn, 1);
        clickOn(k->Command3);
        ASSERT_FALSE(k->isLoaded());
        ASSERT_NO_FATAL_FAILURE(run.end());
        stored = fileBytes(run.settingsPath());
        AppState saved;
        prcAppDataDefault(saved);
        ASSERT_TRUE(parseAppDataLine(saved, QString::fromLatin1(stored).section(QLatin1String("\r\n"), 0, 0)));
        ASSERT_EQ(saved.bytJgiOn, 1);
        ASSERT_EQ(saved.strJgi.trimmed(), QStringLiteral("02,15"));
    }

    // The run whose opening stops while the past draws load: the user presses
    // the wait dialog's cancel, or the loading routine reports a failure as it
    // reports every one (the error flag, the wait dialog closed).
    {
        ProgramRun run(folder.path());
        ASSERT_NO_FATAL_FAILURE(run.toDataScreen(sumIgnored, true));
        int pumps = 0;
        bool stopped = false;
        run.fx.pump.onPump = [&] {
            frmKosu* k = run.kosu();
            frmWait* w = run.app.fWait;
            if (stopped || !k || !k->isLoaded() || run.app.st.bytKosuGamen != 2 || ++pumps < kPumpInTable)
                return;
            stopped = true;
            if (c.stop == Stop::Cancel) {
                ASSERT_TRUE(w && w->isVisible() && w->Command1->isVisible());
                clickOn(w->Command1);
            } else {
                unloadWait(run.app);
                run.app.st.bytErr = 1;
            }
        };
        ShowCounter countShown(QStringLiteral("frmKosu"));
        ASSERT_NO_FATAL_FAILURE(goToCount(run, c.way));
        run.fx.pump.onPump = nullptr;
        EXPECT_TRUE(stopped);
        EXPECT_EQ(run.fx.msg.texts(), QStringList{kReadError});
        // Shown and activated only to be unloaded, the count screen raced the
        // screen the user is sent back to for the keyboard under a window manager.
        EXPECT_EQ(countShown.count, 0) << "the count screen is not shown on the way back";

        // Back one step, on a screen the user can go on from.
        Form* back = sumIgnored ? static_cast<Form*>(&run.data()) : static_cast<Form*>(run.sum());
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->isVisible());
        EXPECT_TRUE(back->isEnabled());
        EXPECT_FALSE(run.kosu() && run.kosu()->isVisible());
        EXPECT_EQ(run.app.st.bytBusy, 0);
        EXPECT_FALSE(fncFormLoaded(run.app, QStringLiteral("frmWait")));
        QApplication::processEvents();
        QWindow* keyboard = QGuiApplication::focusWindow();
        EXPECT_EQ(keyboard, back->windowHandle()) << "the keyboard is on the screen the user is back on";
        if (sumIgnored && keyboard) {
            // Its access keys work there (each clicks its option a moment after the
            // key); typed both ways, the stored choice stands.
            frmData& d = run.data();
            QTest::keyClick(keyboard, Qt::Key_B, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return d.Option1[1]->value(); }, 60000));
            QTest::keyClick(keyboard, Qt::Key_A, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return d.Option1[0]->value(); }, 60000));
        }

        ASSERT_NO_FATAL_FAILURE(run.end());
        const QByteArray after = fileBytes(run.settingsPath());
        EXPECT_EQ(after, stored) << "the settings file is written as it was read; fields that differ: "
                                 << differingFields(stored, after);
    }

    // The next opening, over a good data set, shows the stored conditions.
    {
        ProgramRun run(folder.path());
        ASSERT_NO_FATAL_FAILURE(run.toDataScreen(true, false));
        run.dataNext();
        frmKosu* k = run.kosu();
        ASSERT_TRUE(k && k->isVisible());
        EXPECT_EQ(k->Text1->text(), QStringLiteral("02,15"));
        EXPECT_EQ(k->Check4->value(), 1);
        EXPECT_EQ(run.app.st.bytJgiOn, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CountOpeningTest,
    ::testing::Values(Case{"DataNextReadError", Way::DataNext, Stop::ReadError},
                      Case{"DataNextCancel", Way::DataNext, Stop::Cancel},
                      Case{"SumNextReadError", Way::SumNext, Stop::ReadError},
                      Case{"SumNextCancel", Way::SumNext, Stop::Cancel},
                      Case{"SumDistReadError", Way::SumDist, Stop::ReadError},
                      Case{"SumDistCancel", Way::SumDist, Stop::Cancel}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// A history whose draw 1000 was written by hand with its numbers out of order: the
// history file takes it, and so does the count screen's table, over every draw.
TEST(CountOpeningOverAHandWrittenLine, TheCountScreenOpensAndShowsTheDrawAsWritten)
{
    ASSERT_TRUE(sharedServer().isRunning());
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(prepareFolder(folder.path(), true));
    const QByteArray h = history(true);
    ProgramRun run(folder.path());
    ASSERT_NO_FATAL_FAILURE(run.toDataScreen(true, true));
    EXPECT_EQ(run.app.st.bytDataUpdated, 0) << "the file on disk was used as it is";
    run.dataNext();
    EXPECT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
    frmKosu* k = run.kosu();
    ASSERT_TRUE(k && k->isVisible());
    ASSERT_EQ(k->List4->listCount(), 2037);
    const int row = 2037 - 1000;
    EXPECT_EQ(k->List4->list(row), QStringLiteral("1000"));
    EXPECT_EQ(k->List1->list(row), QStringLiteral("29,15,21,22,26,01"));
    EXPECT_EQ(k->List3->list(row), QStringLiteral("28"));
    EXPECT_EQ(fileBytes(folder.path() + QStringLiteral("/出目データ.txt")), h) << "the history stays as written";
}

} // namespace

namespace {

// The user types Alt+A (キャンセル) on the wait dialog while the count screen's
// opening can still be cancelled; the button's shortcut clicks it a moment later
// (Qt shows the press first), and by then the opening has passed the point where
// it can be cancelled, has given the dialog's button its end caption and has
// closed the dialog. That late click neither ends the program unseen nor cancels
// what comes next: the count screen stays, and its back step shows the data screen.
TEST(CountOpeningWaitDialog, ACancelKeyWhoseClickComesTooLateDoesNothing)
{
    ASSERT_TRUE(sharedServer().isRunning());
    QTemporaryDir folder;
    ASSERT_NO_FATAL_FAILURE(prepareFolder(folder.path(), false));
    ProgramRun run(folder.path());
    ASSERT_NO_FATAL_FAILURE(run.toDataScreen(true, false));
    frmWait* typedOn = nullptr;
    int keyClicks = 0; // the button's own signal: the key's click came, standing or not
    QObject clicksSeen;
    run.fx.pump.onPump = [&] {
        frmWait* w = run.app.fWait;
        if (!typedOn && run.app.st.bytKosuGamen == 2 && w && w->isVisible() && w->Command1->isVisible() &&
            w->Command1->isEnabled()) {
            typedOn = w;
            QObject::connect(w->Command1, &QPushButton::clicked, &clicksSeen, [&keyClicks] { ++keyClicks; });
            // Alt+A shows the button's press and clicks it a moment later.
            QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::AltModifier);
        }
    };
    run.dataNext();
    run.fx.pump.onPump = nullptr;
    ASSERT_NE(typedOn, nullptr);
    frmKosu* k = run.kosu();
    ASSERT_TRUE(k && k->isVisible());
    ASSERT_FALSE(typedOn->isVisible());
    // The shortcut's click comes now, however long the machine took to get here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyClicks > 0; }, 60000)) << "the key's click never came";
    EXPECT_EQ(run.app.st.bytEnd, 0);
    EXPECT_EQ(run.app.st.bytErr, 0);
    EXPECT_TRUE(k->isVisible());
    clickOn(k->Command3);
    EXPECT_TRUE(run.data().isVisible()) << "back on the data screen, not an empty desktop";
    EXPECT_TRUE(run.fx.msg.texts().isEmpty()) << run.fx.msg.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace

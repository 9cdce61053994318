// The doubles stand in for the user and the world in every other test, so a
// fault in them would hide faults everywhere: their scripting is checked here.
#include "support/fakes.h"

#include <QWidget>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

using namespace hk;
using namespace hk::test;

// Scripted answers form a queue: each box takes the oldest one left, and once the queue is empty
// the box falls back to its first button.
TEST(FakeMessageBox, RecordsEveryBoxAndAnswersFromTheScript)
{
    // The calls go through the interface pointer that services() hands out, while the script and
    // the records are reached through fx.msg: both are the same double.
    FakeServices fx;
    IMessageBox* msg = fx.services().msg;
    fx.msg.pushAnswer(MsgAnswer::No);
    fx.msg.pushAnswer(MsgAnswer::Cancel);
    EXPECT_EQ(msg->show("q1", MsgIcon::Question, MsgButtons::YesNo, "t"), MsgAnswer::No);
    EXPECT_EQ(msg->show("q2", MsgIcon::Question, MsgButtons::YesNoCancel, "t"), MsgAnswer::Cancel);
    // Unscripted boxes answer their first button.
    EXPECT_EQ(msg->show("q3", MsgIcon::Question, MsgButtons::YesNo, ""), MsgAnswer::Yes);
    EXPECT_EQ(msg->show("i", MsgIcon::Information, MsgButtons::Ok, ""), MsgAnswer::Ok);

    // A fatal check, since the indexed reads below need at least two records.
    ASSERT_EQ(fx.msg.count(), 4);
    EXPECT_EQ(fx.msg.texts(), QStringList({"q1", "q2", "q3", "i"}));
    EXPECT_EQ(fx.msg.boxes()[1].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(fx.msg.boxes()[0].title, QString("t"));
    EXPECT_EQ(fx.msg.last().icon, MsgIcon::Information);
    EXPECT_EQ(fx.msg.pendingAnswers(), 0);
}

TEST(FakeMessageBox, AnAnswerTheBoxDoesNotOfferFailsTheTest)
{
    // The failure is reported inside show(), so the macro has to wrap the whole exchange: it
    // passes only when exactly one non-fatal failure is raised and its text contains the given
    // words.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeMessageBox msg;
            msg.pushAnswer(MsgAnswer::Yes);
            msg.show("only OK", MsgIcon::Exclamation, MsgButtons::Ok, "");
        },
        "not a button of the box");
}

TEST(FakeMessageBox, OnShowRunsBeforeTheAnswer)
{
    FakeMessageBox msg;
    int seen = 0;
    // The hook receives the record of the box being shown. It captures seen by reference, so the
    // count can be read once show() has returned.
    msg.onShow = [&](const MsgRecord& r) {
        EXPECT_EQ(r.text, QString("x"));
        ++seen;
    };
    msg.show("x", MsgIcon::None, MsgButtons::Ok, "");
    EXPECT_EQ(seen, 1);
}

// Each kind of dialog has its own queue: the open dialog comes back empty although an input and a
// file to save are waiting. An input box with nothing scripted gives an empty string, not its
// default "def".
TEST(FakeDialogs, ScriptedPerKindAndCancelWhenEmpty)
{
    FakeServices fx;
    IDialogs* d = fx.services().dialogs;
    fx.dialogs.pushInput("word");
    fx.dialogs.pushSaveFile("/tmp/out.csv");
    EXPECT_EQ(d->openFileName("open", "/home", "CSV|*.csv"), QString()); // none scripted
    EXPECT_EQ(d->inputBox("prompt", "title", "def"), QString("word"));
    EXPECT_EQ(d->inputBox("prompt", "title", "def"), QString());
    EXPECT_EQ(d->saveFileName("save", "/tmp", "CSV|*.csv"), QString("/tmp/out.csv"));
    // Cancelled dialogs are recorded too: two of these four calls returned empty. The record's
    // fields are shared between kinds, so defaultOrFilter holds the filter for a file dialog.
    ASSERT_EQ(fx.dialogs.calls().size(), 4);
    EXPECT_EQ(fx.dialogs.calls()[0].kind, DialogRecord::Open);
    EXPECT_EQ(fx.dialogs.calls()[0].defaultOrFilter, QString("CSV|*.csv"));
    EXPECT_EQ(fx.dialogs.calls()[1].promptOrDir, QString("prompt"));
    EXPECT_EQ(fx.dialogs.calls()[3].kind, DialogRecord::Save);
}

TEST(FakeTime, SleepingAdvancesTheClockWithoutWaiting)
{
    FakeServices fx;
    Services s = fx.services();
    const QDateTime start = s.clock->now();
    EXPECT_EQ(start.date().dayOfWeek(), 2); // a Tuesday
    EXPECT_EQ(start.time(), QTime(12, 57));
    int turns = 0;
    // The hook runs once for each sleep, even one of 0 ms, hence three turns.
    fx.sleeper.onSleep = [&](int) { ++turns; };
    s.sleeper->sleepMs(1500);
    s.sleeper->sleepMs(0);
    s.sleeper->sleepMs(60000);
    EXPECT_EQ(fx.sleeper.totalMs(), 61500);
    EXPECT_EQ(fx.sleeper.calls(), QList<int>({1500, 0, 60000}));
    EXPECT_EQ(turns, 3);
    // The clock moves by the sum of the sleeps: 1500 + 0 + 60000 = 61500 ms, from 12:57:00 to
    // 12:58:01.5.
    EXPECT_EQ(start.msecsTo(s.clock->now()), 61500);
    fx.clock.set(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    EXPECT_EQ(s.clock->now().date(), QDate(2026, 1, 1));
}

// Scripted values are handed out without drawing from the generator: after its two, a is still in
// step with b, which had the same seed and no script.
TEST(FakeRandom, ScriptFirstThenDeterministic)
{
    FakeRandom a(7), b(7);
    a.setValues({0.25, 0.999});
    EXPECT_EQ(a.rnd(), 0.25);
    EXPECT_EQ(a.rnd(), 0.999);
    EXPECT_EQ(a.pending(), 0);
    for (int i = 0; i < 100; ++i) {
        const double v = a.rnd();
        EXPECT_EQ(v, b.rnd());
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
    // The bare call is made on a only. Seeding both with 3 afterwards brings them level again, so
    // a seed replaces whatever state came before.
    a.randomize();
    a.randomize(3);
    b.randomize(3);
    EXPECT_EQ(a.rnd(), b.rnd());
    EXPECT_EQ(a.randomizeCalls(), 2);
    a.randomize(1e300); // any seed the runtime accepts
    b.randomize(1e300);
    EXPECT_EQ(a.rnd(), b.rnd());
    // Scripted draws count as well: 2 from the script, 100 in the loop and 1 after each of the two
    // reseedings make 104.
    EXPECT_EQ(a.rndCalls(), 104);
}

TEST(FakePumpAndInstance, CountAndHook)
{
    FakeServices fx;
    Services s = fx.services();
    int hooked = 0;
    fx.pump.onPump = [&] { ++hooked; };
    s.pump->doEvents();
    s.pump->doEvents();
    EXPECT_EQ(fx.pump.calls(), 2);
    EXPECT_EQ(hooked, 2);

    EXPECT_FALSE(s.instance->anotherInstanceRuns(QStringLiteral("/a/")));
    // The answer follows this flag, whatever folder is asked about; folder() keeps the latest one
    // asked.
    fx.instance.anotherRuns = true;
    EXPECT_TRUE(s.instance->anotherInstanceRuns(QStringLiteral("/b/")));
    EXPECT_EQ(fx.instance.calls(), 2);
    EXPECT_EQ(fx.instance.folder(), QStringLiteral("/b/"));
}

TEST(FakeDesktop, RecordsWhatTheProgramAskedOfTheDesktop)
{
    FakeServices fx;
    IDesktop* d = fx.services().desktop;
    d->setClipboardText("01,02");
    EXPECT_EQ(d->clipboardText(), QString("01,02"));
    EXPECT_TRUE(d->openUrl("http://127.0.0.1/help"));
    // Only the reported result changes: the refused folder is still listed in openedFolders()
    // below.
    fx.desktop.folderResult = false;
    EXPECT_FALSE(d->openFolder("/data"));
    EXPECT_TRUE(d->startCalculator());
    EXPECT_EQ(fx.desktop.openedUrls(), QStringList{"http://127.0.0.1/help"});
    EXPECT_EQ(fx.desktop.openedFolders(), QStringList{"/data"});
    EXPECT_EQ(fx.desktop.calculatorStarts(), 1);

    QWidget w1, w2;
    d->setAlwaysOnTop(&w1, true);
    EXPECT_TRUE(fx.desktop.isAlwaysOnTop(&w1));
    EXPECT_FALSE(fx.desktop.isAlwaysOnTop(&w2));
    d->setAlwaysOnTop(&w1, false);
    EXPECT_FALSE(fx.desktop.isAlwaysOnTop(&w1));
}

// A failed open is still logged as a command, but its alias does not count as open. The path has
// to be in failingPaths before the open is tried.
TEST(FakeSound, RecordsCommandsAsTheyWouldBeSent)
{
    FakeServices fx;
    ISound* snd = fx.services().sound;
    fx.sound.failingPaths.insert("/app/sound_k.mp3");
    EXPECT_TRUE(snd->open("/app/crrect_answer3.mp3", "mp3data"));
    EXPECT_FALSE(snd->open("/app/sound_k.mp3", "k"));
    snd->stop("mp3data");
    snd->playFromStart("mp3data");
    snd->close("mp3data");
    EXPECT_EQ(fx.sound.commands(),
              QStringList({"open /app/crrect_answer3.mp3 alias mp3data", "open /app/sound_k.mp3 alias k",
                           "stop mp3data", "play mp3data from 0", "close mp3data"}));
    EXPECT_FALSE(fx.sound.isOpen("mp3data"));
    EXPECT_FALSE(fx.sound.isOpen("k"));

    // From here a path must also name an existing file: this one is refused without being listed
    // in failingPaths.
    fx.sound.checkFiles = true;
    EXPECT_FALSE(snd->open("/nonexistent/x.mp3", "x"));
}

TEST(FakeHttp, PagesByUrlAndUnreachableOtherwise)
{
    FakeServices fx;
    fx.http.setPage("http://h/a", FakeHttp::page(u"本文"_qs, 200, "Thu, 10 Dec 2026 06:47:53 GMT"));
    IHttp* http = fx.services().http;
    const HttpResult a = http->get("http://h/a", 20000);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, u"本文"_qs);
    EXPECT_EQ(a.body, u"本文"_qs.toUtf8());
    EXPECT_EQ(a.dateHeader, QString("Thu, 10 Dec 2026 06:47:53 GMT"));
    // An address with no page set fails like an unreachable host, yet the request is logged with
    // its time-out.
    const HttpResult b = http->get("http://h/b", 500);
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(b.text.isEmpty());
    ASSERT_EQ(fx.http.requests().size(), 2);
    EXPECT_EQ(fx.http.requests()[1].url, QString("http://h/b"));
    EXPECT_EQ(fx.http.requests()[1].timeoutMs, 500);

    // The handler makes up an answer for an address that has no page; its 404 reaches the caller
    // as the status.
    fx.http.handler = [](const QString& url, int) { return FakeHttp::page(url, 404); };
    EXPECT_EQ(http->get("http://h/c", 1).status, 404);
}

// The set is fetched anew after each switch, because the http pointer in it reflects the choice in
// force when services() is called.
TEST(FakeServicesSet, RealHttpOnRequest)
{
    FakeServices fx;
    EXPECT_EQ(fx.services().http, &fx.http);
    fx.useRealHttp();
    IHttp* real = fx.services().http;
    EXPECT_NE(real, &fx.http);
    EXPECT_NE(real, nullptr);
    fx.useRealHttp(false);
    EXPECT_EQ(fx.services().http, &fx.http);
}

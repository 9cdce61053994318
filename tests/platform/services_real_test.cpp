#include "platform/realservices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "support/dates.h"
#include "support/machinezone.h"
#include "support/pointer.h"

#include <functional>

using namespace hk;

using hk::test::utcAt;
using hk::test::whenModalShows;

namespace {

QPushButton* buttonWithText(QWidget* box, const QString& text)
{
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

TEST(RealMessageBox, ShowsTextIconButtonsAndReturnsTheChoice)
{
    struct Case {
        MsgButtons buttons;
        QString click;       // empty: close with Escape
        MsgAnswer expected;
        QStringList captions;
    };
    const Case cases[] = {
        {MsgButtons::Ok, "OK", MsgAnswer::Ok, {"OK"}},
        {MsgButtons::Ok, "", MsgAnswer::Ok, {"OK"}},
        {MsgButtons::YesNo, "いいえ(&N)", MsgAnswer::No, {"はい(&Y)", "いいえ(&N)"}},
        {MsgButtons::YesNo, "", MsgAnswer::No, {"はい(&Y)", "いいえ(&N)"}},
        {MsgButtons::YesNoCancel, "はい(&Y)", MsgAnswer::Yes, {"はい(&Y)", "いいえ(&N)", "キャンセル"}},
        {MsgButtons::YesNoCancel, "", MsgAnswer::Cancel, {"はい(&Y)", "いいえ(&N)", "キャンセル"}},
        {MsgButtons::OkCancel, "キャンセル", MsgAnswer::Cancel, {"OK", "キャンセル"}},
        {MsgButtons::YesNoDefaultNo, "はい(&Y)", MsgAnswer::Yes, {"はい(&Y)", "いいえ(&N)"}},
        {MsgButtons::YesNoDefaultNo, "", MsgAnswer::No, {"はい(&Y)", "いいえ(&N)"}},
    };
    QtMessageBox msg;
    for (const Case& c : cases) {
        QString seenText, seenTitle;
        QStringList seenCaptions;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        whenModalShows([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seenCaptions.append(b->text());
            if (c.click.isEmpty()) {
                box->reject(); // what the close box and Escape do
            } else {
                QPushButton* b = buttonWithText(box, c.click);
                ASSERT_NE(b, nullptr);
                b->click();
            }
        });
        const MsgAnswer a = msg.show(u"保存しますか？"_qs, MsgIcon::Question, c.buttons, u"星数"_qs);
        EXPECT_EQ(a, c.expected) << c.click.toStdString();
        EXPECT_EQ(seenText, u"保存しますか？"_qs);
        EXPECT_EQ(seenTitle, u"星数"_qs);
        EXPECT_EQ(seenIcon, QMessageBox::Question);
        seenCaptions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(seenCaptions, expected);
    }
}

// Return presses the box's default button and Escape its way out, as the keyboard
// types them into the box: a question whose Yes loses something answers No to both.
TEST(RealMessageBox, ReturnAndEscapeAnswerAsTheBoxSays)
{
    struct Case {
        MsgButtons buttons;
        MsgAnswer onReturn;
        MsgAnswer onEscape;
    };
    const Case cases[] = {
        {MsgButtons::Ok, MsgAnswer::Ok, MsgAnswer::Ok},
        {MsgButtons::OkCancel, MsgAnswer::Ok, MsgAnswer::Cancel},
        {MsgButtons::YesNo, MsgAnswer::Yes, MsgAnswer::No},
        {MsgButtons::YesNoCancel, MsgAnswer::Yes, MsgAnswer::Cancel},
        {MsgButtons::YesNoDefaultNo, MsgAnswer::No, MsgAnswer::No},
    };
    QtMessageBox msg;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Return");
            whenModalShows([&](QWidget* box) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(box));
                hk::test::keyClick(box, key);
            });
            EXPECT_EQ(msg.show(u"このまま終了しますか？"_qs, MsgIcon::Exclamation, c.buttons, QString()),
                      key == Qt::Key_Escape ? c.onEscape : c.onReturn);
        }
    }
}

TEST(RealDialogs, InputBoxReturnsTextOrEmptyOnCancel)
{
    QtDialogs dialogs;
    whenModalShows([](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->labelText(), u"お気に入りの言葉"_qs);
        EXPECT_EQ(dlg->textValue(), QString("def"));
        dlg->setTextValue("typed");
        dlg->accept();
    });
    EXPECT_EQ(dialogs.inputBox(u"お気に入りの言葉"_qs, "t", "def"), QString("typed"));

    whenModalShows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(dialogs.inputBox("p", "t", "def"), QString());
}

TEST(RealDialogs, FileFilterConversion)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"HKZファイル(*.hkz)|*.hkz", u"HKZファイル(*.hkz)"},
        {u"テキスト|*.txt", u"テキスト (*.txt)"},
        {u"CSV|*.csv|すべて|*.*", u"CSV (*.csv);;すべて (*.*)"},
        {u"画像|*.jpg;*.bmp", u"画像 (*.jpg *.bmp)"},
        {u"", u""},
        {u"*.txt", u"*.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtFileFilter(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

TEST(RealRandom, UniformInUnitIntervalAndReseedable)
{
    StdRandom r;
    r.randomize(42);
    QList<double> first;
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const double v = r.rnd();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        if (i < 5)
            first.append(v);
        sum += v;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);

    r.randomize(42);
    for (double v : first)
        EXPECT_EQ(r.rnd(), v);
    r.randomize(43);
    EXPECT_NE(r.rnd(), first.first());

    // Seeding from the clock twice does not repeat the sequence.
    StdRandom a, b;
    a.randomize();
    b.randomize();
    EXPECT_NE(QList<double>({a.rnd(), a.rnd()}), QList<double>({b.rnd(), b.rnd()}));
}

TEST(RealInstanceLock, SecondInstanceOnTheFolderSeesTheFirstWhateverItsRuntimeFolder)
{
    QTemporaryDir app, runtimeA, runtimeB;
    {
        LockFileInstance first(runtimeA.path());
        EXPECT_FALSE(first.anotherInstanceRuns(app.path()));
        EXPECT_FALSE(first.anotherInstanceRuns(app.path())); // asking again keeps the lock
        // The lock lives in the folder itself, hidden from the folder's listings.
        EXPECT_EQ(first.lockPath(), app.filePath(QStringLiteral(".hoshikazu.lock")));
        LockFileInstance sameRuntime(runtimeA.path());
        EXPECT_TRUE(sameRuntime.anotherInstanceRuns(app.path()));
        LockFileInstance otherRuntime(runtimeB.path());
        EXPECT_TRUE(otherRuntime.anotherInstanceRuns(app.path()));
        EXPECT_TRUE(otherRuntime.lockPath().isEmpty()) << "a refused start holds nothing";
    }
    // The first one ended: the next start is alone again.
    LockFileInstance third(runtimeB.path());
    EXPECT_FALSE(third.anotherInstanceRuns(app.path()));
}

TEST(RealInstanceLock, CopiesOnDifferentFoldersRunSideBySide)
{
    QTemporaryDir a, b, runtime;
    LockFileInstance first(runtime.path()), other(runtime.path());
    EXPECT_FALSE(first.anotherInstanceRuns(a.path()));
    EXPECT_FALSE(other.anotherInstanceRuns(b.path()));
    // A folder inside another is a folder of its own.
    ASSERT_TRUE(QDir(a.path()).mkdir(QStringLiteral("inner")));
    LockFileInstance inner(runtime.path());
    EXPECT_FALSE(inner.anotherInstanceRuns(a.filePath(QStringLiteral("inner"))));
}

namespace {

// The ways one folder can be named: the start-up gets whatever the user typed.
QStringList spellingsOf(const QTemporaryDir& base, const QString& folder)
{
    QFile::link(folder, base.filePath(QStringLiteral("link")));
    QFile::link(base.filePath(QStringLiteral("link")), base.filePath(QStringLiteral("link-to-link")));
    QDir(base.path()).mkdir(QStringLiteral("side"));
    return {
        folder,
        folder + QStringLiteral("/"),
        folder + QStringLiteral("/./"),
        base.filePath(QStringLiteral("side/../app")),
        base.filePath(QStringLiteral("link")),
        base.filePath(QStringLiteral("link-to-link/")),
        QStringLiteral("app"),             // relative to the working folder
        QStringLiteral("./link/../app/."), // and through a link on the way
    };
}

// Runs the test's body with the working folder set, and sets it back.
struct WorkingFolder {
    explicit WorkingFolder(const QString& path) : old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingFolder() { QDir::setCurrent(old); }
    QString old;
};

} // namespace

TEST(RealInstanceLock, EveryNameOfTheFolderMeetsTheSameLock)
{
    QTemporaryDir base, runtimeA, runtimeB;
    const QString folder = base.filePath(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList names = spellingsOf(base, folder);
    WorkingFolder cwd(base.path());
    for (const QString& first : names) {
        LockFileInstance holder(runtimeA.path());
        ASSERT_FALSE(holder.anotherInstanceRuns(first)) << first.toStdString();
        for (const QString& second : names) {
            LockFileInstance late(runtimeB.path());
            EXPECT_TRUE(late.anotherInstanceRuns(second))
                << first.toStdString() << " then " << second.toStdString();
        }
    }
}

TEST(RealInstanceLock, AFolderThatCannotHoldTheLockIsLockedInTheRuntimeFolderUnderItsOwnName)
{
    QTemporaryDir base, runtime, app2;
    const QString folder = base.filePath(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList names = spellingsOf(base, folder);
    // The lock's name is taken by a folder: no file of that name can be opened there
    // (a read-only folder, which the superuser still writes, fails the same way).
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral(".hoshikazu.lock")));
    ASSERT_TRUE(QDir(app2.path()).mkdir(QStringLiteral(".hoshikazu.lock")));
    WorkingFolder cwd(base.path());
    for (const QString& first : names) {
        LockFileInstance holder(runtime.path());
        ASSERT_FALSE(holder.anotherInstanceRuns(first)) << first.toStdString();
        EXPECT_TRUE(holder.lockPath().startsWith(runtime.path() + QLatin1Char('/'))) << holder.lockPath().toStdString();
        for (const QString& second : names) {
            LockFileInstance late(runtime.path());
            EXPECT_TRUE(late.anotherInstanceRuns(second))
                << first.toStdString() << " then " << second.toStdString();
        }
        // Another such folder has a lock of its own.
        LockFileInstance other(runtime.path());
        EXPECT_FALSE(other.anotherInstanceRuns(app2.path()));
    }
}

TEST(RealInstanceLock, WhatAnEndedRunLeftDoesNotKeepTheNextOut)
{
    QTemporaryDir app, runtime;
    // The file stays after a run, and an older version wrote its pid into it.
    QFile f(app.filePath(QStringLiteral(".hoshikazu.lock")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nhoshikazu\n" +
            QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    LockFileInstance inst(runtime.path());
    EXPECT_FALSE(inst.anotherInstanceRuns(app.path()));
}

TEST(RealInstanceLock, AProgramStartedFromThisOneDoesNotHoldTheFolderAfterIt)
{
    QTemporaryDir app, runtime;
    QProcess child;
    {
        LockFileInstance first(runtime.path());
        ASSERT_FALSE(first.anotherInstanceRuns(app.path()));
        // The calculator or the browser, started while the program runs, outlives it.
        child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(child.waitForStarted(10000));
    }
    LockFileInstance next(runtime.path());
    EXPECT_FALSE(next.anotherInstanceRuns(app.path()));
    child.kill();
    child.waitForFinished();
}

TEST(RealInstanceLock, NoPlaceForALockDoesNotBlockTheStart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plain-file");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Neither the application folder nor the runtime folder can be made where a
    // file stands.
    LockFileInstance inst(file + "/runtime");
    EXPECT_FALSE(inst.anotherInstanceRuns(file + "/app"));
    EXPECT_TRUE(inst.lockPath().isEmpty());
}

namespace {

// Counts a window's hidings and showings.
class Watch : public QObject {
public:
    explicit Watch(QWidget& w) { w.installEventFilter(this); }
    int hidden = 0;
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            ++hidden;
        else if (e->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

} // namespace

// Kept on top or not is said on the native window the window has, shown or hidden:
// made anew, a shown one would be hidden and shown again, off its place and owners.
TEST(RealDesktop, AlwaysOnTopChangesOnTheWindowAsItIs)
{
    struct Case {
        const char* name;
        bool shown;
    };
    for (const Case& c : {Case{"shown", true}, Case{"hidden after its showing", false}}) {
        SCOPED_TRACE(c.name);
        QtDesktop desk;
        QWidget w;
        auto* child = new QWidget(&w);
        w.setGeometry(120, 90, 300, 200);
        w.show();
        if (!c.shown)
            w.hide();
        QWindow* native = w.windowHandle();
        ASSERT_NE(native, nullptr);
        const WId id = w.winId();
        const QRect at = w.geometry();
        Watch watch(w);
        EXPECT_FALSE(QtDesktop::isAlwaysOnTop(&w));
        for (bool onTop : {true, false, true}) {
            SCOPED_TRACE(onTop ? "put on top" : "taken off");
            if (onTop)
                desk.setAlwaysOnTop(child, true); // a control stands for its window
            else
                desk.setAlwaysOnTop(&w, false);
            EXPECT_EQ(QtDesktop::isAlwaysOnTop(&w), onTop);
            EXPECT_EQ(w.windowHandle(), native);
            EXPECT_EQ(w.winId(), id);
            EXPECT_EQ(w.isVisible(), c.shown);
            EXPECT_EQ(w.geometry(), at);
        }
        EXPECT_EQ(watch.hidden, 0);
        EXPECT_EQ(watch.shown, 0);
    }

    // A window never shown yet keeps the native window it is given then at its
    // showing and after.
    QWidget hidden;
    QtDesktop desk;
    desk.setAlwaysOnTop(&hidden, true);
    EXPECT_TRUE(QtDesktop::isAlwaysOnTop(&hidden));
    EXPECT_FALSE(hidden.isVisible());
    QWindow* native = hidden.windowHandle();
    ASSERT_NE(native, nullptr);
    const WId id = hidden.winId();
    hidden.show();
    desk.setAlwaysOnTop(&hidden, false);
    hidden.hide();
    desk.setAlwaysOnTop(&hidden, true);
    hidden.show();
    EXPECT_TRUE(QtDesktop::isAlwaysOnTop(&hidden));
    EXPECT_EQ(hidden.windowHandle(), native);
    EXPECT_EQ(hidden.winId(), id);
    desk.setAlwaysOnTop(nullptr, true);
}

TEST(RealDesktop, ClipboardAndRefusedTargets)
{
    QtDesktop desk;
    desk.setClipboardText(u"01,02,03,04,05,06"_qs);
    EXPECT_EQ(desk.clipboardText(), u"01,02,03,04,05,06"_qs);
    EXPECT_FALSE(desk.openFolder("/nonexistent-folder/for/sure"));
    EXPECT_FALSE(desk.openUrl("not a url"));
}

TEST(RealDesktop, CalculatorIsTheFirstFoundOnThePath)
{
    QtDesktop desk;
    desk.setCalculatorCandidates({"no-such-calculator-xyz"});
    EXPECT_EQ(desk.findCalculator(), QString());
    EXPECT_FALSE(desk.startCalculator());
    // "true" stands in for a calculator that exists.
    desk.setCalculatorCandidates({"no-such-calculator-xyz", "true", "false"});
    EXPECT_TRUE(desk.findCalculator().endsWith("/true"));
}

TEST(RealSound, AliasesOpenAndCloseQuietly)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath("tone.mp3");
    {
        QFile f(mp3);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64, '\0'));
    }
    QtSound sound;
    EXPECT_FALSE(sound.open(dir.filePath("missing.mp3"), "a"));
    EXPECT_FALSE(sound.isOpen("a"));
    EXPECT_FALSE(sound.open(dir.path(), "a"));
    ASSERT_TRUE(sound.open(mp3, "mp3data"));
    EXPECT_TRUE(sound.isOpen("MP3DATA")); // aliases ignore case
    sound.playFromStart("mp3data");
    sound.stop("mp3data");
    sound.playFromStart("never-opened");
    sound.stop("never-opened");
    sound.close("mp3data");
    EXPECT_FALSE(sound.isOpen("mp3data"));
    sound.close("mp3data");
    ASSERT_TRUE(sound.open(mp3, "again"));
    // Destroying with an alias still open releases it.
}

TEST(RealServicesSet, EveryServiceIsWired)
{
    RealServices real;
    const Services s = real.services();
    EXPECT_EQ(s.msg, &real.msg);
    EXPECT_EQ(s.dialogs, &real.dialogs);
    EXPECT_EQ(s.clock, &real.clock);
    EXPECT_EQ(s.sleeper, &real.sleeper);
    EXPECT_EQ(s.random, &real.random);
    EXPECT_EQ(s.pump, &real.pump);
    EXPECT_EQ(s.desktop, &real.desktop);
    EXPECT_EQ(s.instance, &real.instance);
    EXPECT_EQ(s.sound, &real.sound);
    EXPECT_EQ(s.http, &real.http);
    EXPECT_LE(qAbs(s.clock->now().secsTo(QDateTime::currentDateTime())), 5);
}

// The system clock reads Japan time on a machine set to any zone: the wall time in
// Tokyo now, and the same instant as the system's.
TEST(SystemClockTime, ReadsJapanTimeWhateverTheMachinesZone)
{
    for (const hk::test::MachineZone& z : hk::test::kMachineZones) {
        SCOPED_TRACE(z.name);
        hk::test::ScopedMachineZone zone(z);
        ASSERT_TRUE(hk::test::ScopedMachineZone::inEffect(z));
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QDateTime jp = SystemClock().now();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        EXPECT_EQ(jp.offsetFromUtc(), 9 * 3600);
        // The date and time of day it shows, read as a wall time nine hours ahead of UTC.
        const QDateTime wall = QDateTime(jp.date(), jp.time(), Qt::UTC).addSecs(-9 * 3600);
        EXPECT_LE(before, wall);
        EXPECT_LE(wall, after);
        EXPECT_LE(before, jp);
        EXPECT_LE(jp, after);
    }
}

// A clock stood on a chosen instant shows that instant in Japan: across Japan's
// midnight and year end, and on both sides of a summer-time change of the
// machine's zone.
TEST(SystemClockTime, ShowsAChosenInstantInJapan)
{
    struct Case { QDateTime utc; const char* japan; };
    const Case cases[] = {
        {utcAt(2025, 9, 26, 4, 6), "2025-09-26 13:06"},
        {utcAt(2025, 9, 25, 15, 30), "2025-09-26 00:30"},
        // 02:30 comes twice in Berlin that night, and never in the night of 29 March.
        {utcAt(2025, 10, 26, 0, 30), "2025-10-26 09:30"},
        {utcAt(2025, 10, 26, 1, 30), "2025-10-26 10:30"},
        {utcAt(2026, 3, 29, 0, 30), "2026-03-29 09:30"},
        {utcAt(2026, 3, 29, 1, 30), "2026-03-29 10:30"},
        {utcAt(2025, 12, 31, 15, 0), "2026-01-01 00:00"},
    };
    const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm");
    for (const hk::test::MachineZone& z : hk::test::kMachineZones) {
        SCOPED_TRACE(z.name);
        hk::test::ScopedMachineZone zone(z);
        ASSERT_TRUE(hk::test::ScopedMachineZone::inEffect(z));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.utc.toString(Qt::ISODate).toStdString());
            const QDateTime jp = SystemClock([&] { return c.utc; }).now();
            EXPECT_EQ(jp.toString(fmt).toStdString(), c.japan);
            // The day and the time of day the program reads of it are those in Japan.
            EXPECT_EQ((jp.date().toString(u"yyyy-MM-dd") + u' ' + jp.time().toString(u"HH:mm")).toStdString(),
                      c.japan);
            // An hour on is an hour on the clock in Japan, however the machine's zone
            // moves its own clock.
            EXPECT_EQ(jp.addSecs(3600).toString(fmt).toStdString(),
                      c.utc.addSecs(9 * 3600 + 3600).toString(fmt).toStdString());
        }
    }
}

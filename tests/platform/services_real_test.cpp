#include "platform/realservices.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/pointer.h"

#include <functional>

using namespace hk;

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

TEST(RealInstanceLock, SecondInstanceSeesTheFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("app.lock");
    {
        LockFileInstance first(path);
        EXPECT_FALSE(first.anotherInstanceRuns());
        EXPECT_FALSE(first.anotherInstanceRuns()); // asking again keeps the lock
        LockFileInstance second(path);
        EXPECT_TRUE(second.anotherInstanceRuns());
    }
    // The first one ended: the next start is alone again.
    LockFileInstance third(path);
    EXPECT_FALSE(third.anotherInstanceRuns());
}

TEST(RealInstanceLock, LockOfADeadProcessIsTakenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("app.lock");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The lock file format: pid, application name, host name. No process has
    // the highest pid the kernel can give.
    f.write("4194304\nhoshikazu\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    LockFileInstance inst(path);
    EXPECT_FALSE(inst.anotherInstanceRuns());
}

TEST(RealInstanceLock, CopiesInDifferentFoldersDoNotSeeEachOther)
{
    QTemporaryDir a, b;
    EXPECT_EQ(LockFileInstance::pathFor(a.path()), LockFileInstance::pathFor(a.path() + "/"));
    EXPECT_NE(LockFileInstance::pathFor(a.path()), LockFileInstance::pathFor(b.path()));
    LockFileInstance first, second, other;
    first.setLockPath(LockFileInstance::pathFor(a.path()));
    second.setLockPath(LockFileInstance::pathFor(a.path()));
    other.setLockPath(LockFileInstance::pathFor(b.path()));
    EXPECT_FALSE(first.anotherInstanceRuns());
    EXPECT_FALSE(other.anotherInstanceRuns());
    EXPECT_TRUE(second.anotherInstanceRuns());
}

TEST(RealInstanceLock, UnwritableLockPlaceDoesNotBlockTheStart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plain-file");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The lock would need a folder where a file stands.
    LockFileInstance inst(file + "/sub/app.lock");
    EXPECT_FALSE(inst.anotherInstanceRuns());
}

TEST(RealDesktop, AlwaysOnTopIsKeptOnTheWindow)
{
    QtDesktop desk;
    QWidget w;
    auto* child = new QWidget(&w);
    w.show();
    EXPECT_FALSE(QtDesktop::isAlwaysOnTop(&w));
    desk.setAlwaysOnTop(child, true); // a control stands for its window
    EXPECT_TRUE(QtDesktop::isAlwaysOnTop(&w));
    EXPECT_TRUE(w.isVisible());
    desk.setAlwaysOnTop(&w, false);
    EXPECT_FALSE(QtDesktop::isAlwaysOnTop(&w));
    EXPECT_TRUE(w.isVisible());

    QWidget hidden;
    desk.setAlwaysOnTop(&hidden, true);
    EXPECT_TRUE(QtDesktop::isAlwaysOnTop(&hidden));
    EXPECT_FALSE(hidden.isVisible());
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

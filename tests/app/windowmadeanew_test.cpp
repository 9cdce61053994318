// The real program under a real window manager: a window whose native window is
// made anew (常に手前に表示する ticked or unticked) stays where its frame stood and
// keeps the windows it owns; a window whose owner is unloaded belongs to one still
// there; a screen the wizard brings back stands where it stood. Places and owners
// are read from the X server, as the user sees them.

#include "core/appstate.h"
#include "core/settings.h"
#include "platform/textfile.h"
#include "support/fixtureserver.h"
#include "support/virtualdisplay.h"
#include "support/xview.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using hk::test::copyTree;
using hk::test::endProcess;
using hk::test::FixtureServer;

#if HK_HAVE_XCB

using hk::test::XWindow;

namespace {

const QString kMain = QStringLiteral("Hoshikazu");
const QString kNotice = QStringLiteral("Hoshikazu  お知らせ");
const QString kData = QStringLiteral("Hoshikazu  データ数決定画面");
const QString kSum = QStringLiteral("Hoshikazu  総数決定画面");
const QString kMemo = QStringLiteral("Hoshikazu  メモ");

std::string where(const QPoint& p)
{
    return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
}

// The program on a display of its own managed by openbox, with the memo kept on top
// as it ships, driven by keys; its windows read from the X server.
class Program : public hk::test::ManagedDisplay {
public:
    explicit Program(bool mainOnTop)
    {
        if (!skip.empty() || !failure.empty())
            return;
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool_.isEmpty()) {
            skip = "needs xdotool (scripts/setup installs it)";
            return;
        }
        if (!server_.isRunning() || !server_.setNotice(QString()) || !app_.isValid() || !runtime_.isValid()) {
            failure = "no loopback server or temporary folders";
            return;
        }
        copyTree(QStringLiteral(HK_ASSETS_DIR), app_.path());
        auto settings = std::make_unique<hk::AppState>();
        hk::prcAppDataDefault(*settings);
        // The smallest data set: a step through the sum screen costs time by its draws.
        settings->bytDataMode = 1;
        settings->intDatasu = 50;
        settings->bytTemae = mainOnTop ? 1 : 0;
        settings->bytMemoTemae = 1;
        if (!hk::writeTextFile(app_.path() + QStringLiteral("/AppData.dat"), hk::buildAppDataLine(*settings))) {
            failure = "the settings file could not be written";
            return;
        }
        QProcessEnvironment env = display->clientEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("HOSHIKAZU_SERVER"), server_.baseUrl());
        env.insert(QStringLiteral("HOSHIKAZU_NO_SOUND"), QStringLiteral("1"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::MergedChannels);
        program_.start(QStringLiteral(HK_PROGRAM), {QStringLiteral("--app-dir"), app_.path()});
        if (!program_.waitForStarted(10000))
            failure = "the program did not start";
    }
    ~Program() { endProcess(program_); }

    bool waitForMainWindow()
    {
        return waitFor([&] {
            for (const XWindow& w : x->shownWindowsOf(program_.processId())) {
                if (w.title == kNotice)
                    x->askToClose(w.id);
                if (w.title == kMain && !w.dialog && x->frameOf(w.id).height() > 500)
                    return true;
            }
            return false;
        });
    }

    std::optional<XWindow> window(const QString& title)
    {
        for (const XWindow& w : x->shownWindowsOf(program_.processId()))
            if (w.title == title && (title != kMain || x->frameOf(w.id).height() > 300))
                return w;
        return std::nullopt;
    }
    // Bottom to top among the program's shown windows, -1 when not shown.
    int stackedAt(const QString& title)
    {
        const QList<XWindow> all = x->shownWindowsOf(program_.processId());
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).title == title)
                return int(i);
        return -1;
    }

    // On the window titled `on`, presses `keys` until `done` holds (a key that reached
    // no window is pressed again).
    bool keyUntil(const QString& on, const QString& keys, const std::function<bool()>& done, int ms = 20000)
    {
        for (int tries = 0; tries < 4; ++tries) {
            const auto w = window(on);
            if (!w) {
                failure = on.toStdString() + " is not shown: " + describe();
                return false;
            }
            run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(w->id)});
            if (!waitFor([&] { return x->activeWindow() == w->id; }, 5000))
                continue;
            run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
            if (waitFor(done, ms))
                return true;
        }
        failure = keys.toStdString() + " on " + on.toStdString() + " did nothing: " + describe();
        return false;
    }

    // The frame of the window titled `title` once shown, framed and still.
    std::optional<QPoint> restingFrame(const QString& title)
    {
        QRect frame;
        int same = 0;
        QElapsedTimer t;
        t.start();
        while (same < 8 && t.elapsed() < 60000) {
            const auto w = window(title);
            const QRect now = w ? x->frameOf(w->id) : QRect();
            same = (!now.isNull() && now == frame) ? same + 1 : 0;
            frame = now;
            QThread::msleep(50);
        }
        if (same < 8)
            return std::nullopt;
        return frame.topLeft();
    }

    std::string describe()
    {
        std::string out = "bottom to top:";
        for (const XWindow& w : x->shownWindowsOf(program_.processId()))
            out += " [" + w.title.toStdString() + " " + std::to_string(w.id) + (w.above ? " above" : "") +
                   ", owner " + std::to_string(w.owner) + " at " + where(x->frameOf(w.id).topLeft()) + "]";
        return out;
    }
    std::string output() { return program_.readAll().toStdString(); }
    bool waitUntil(const std::function<bool()>& done, int ms) { return waitFor(done, ms); }

private:
    bool waitFor(const std::function<bool()>& done, int ms = 180000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (done())
                return true;
            if (program_.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }
        return done();
    }
    void run(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display->name());
        p.setProcessEnvironment(env);
        p.start(xdotool_, args);
        p.waitForFinished(10000);
    }

    QString xdotool_;
    FixtureServer server_;
    QTemporaryDir app_, runtime_;
    QProcess program_;
};

} // namespace

#endif // HK_HAVE_XCB

// 常に手前に表示する(&F) on the memo and 常に手前に表示する(&K) on the main window, each
// ticked and unticked while the memo the main window opened is shown: Qt makes the
// window's X window anew. It stays where its frame stood, and the memo names the
// main window's new X window as its owner at once, so a click on the main window
// leaves the memo above it.
TEST(RealProgram, AWindowMadeAnewStaysInPlaceAndKeepsTheWindowsItOwns)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Program program(true);
    if (!program.skip.empty())
        GTEST_SKIP() << program.skip;
    ASSERT_TRUE(program.failure.empty()) << program.failure;
    ASSERT_TRUE(program.waitForMainWindow()) << "no main window: " << program.output();

    // メモ(&F) on the main window.
    ASSERT_TRUE(program.keyUntil(kMain, QStringLiteral("alt+f"), [&] { return program.window(kMemo).has_value(); }))
        << program.failure;
    ASSERT_TRUE(program.waitUntil([&] { return program.window(kMemo)->above && program.window(kMain)->above; }, 60000))
        << program.describe();

    struct Toggle {
        const char* what;
        QString on, keys;
        bool aboveAfter;
    };
    const Toggle toggles[] = {
        {"the memo's 常に手前 unticked", kMemo, QStringLiteral("alt+f"), false},
        {"the main window's 常に手前 unticked", kMain, QStringLiteral("alt+k"), false},
        {"the main window's 常に手前 ticked", kMain, QStringLiteral("alt+k"), true},
        {"the main window's 常に手前 unticked again", kMain, QStringLiteral("alt+k"), false},
        {"the memo's 常に手前 ticked", kMemo, QStringLiteral("alt+f"), true},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.what);
        const auto stood = program.restingFrame(t.on);
        ASSERT_TRUE(stood) << program.describe();
        const quint32 before = program.window(t.on)->id;
        ASSERT_TRUE(program.keyUntil(t.on, t.keys, [&] {
            const auto w = program.window(t.on);
            return w && w->id != before && w->above == t.aboveAfter;
        })) << program.failure;
        const auto after = program.restingFrame(t.on);
        ASSERT_TRUE(after) << program.describe();
        EXPECT_EQ(where(*after), where(*stood)) << program.describe();
        const auto main = program.window(kMain);
        const auto memo = program.window(kMemo);
        ASSERT_TRUE(main && memo) << program.describe();
        EXPECT_EQ(memo->owner, main->id) << "the memo names another owner: " << program.describe();
        // A click on the main window: the memo it owns stays above it.
        ASSERT_TRUE(program.keyUntil(kMain, QStringLiteral("shift"), [] { return true; }));
        EXPECT_TRUE(program.waitUntil([&] { return program.stackedAt(kMemo) > program.stackedAt(kMain); }, 5000))
            << "the main window covers the memo: " << program.describe();
    }
#endif
}

// With the main window kept on top, the memo opened from it, 条件設定(&A), 次へ(&T) to
// the sum screen; the memo closed and opened again there with メモ(X), then 戻る(&L):
// the data-count screen comes back where its frame stood, and the sum screen after it
// too (centred on the hidden sum screen's place as the window system last told it,
// both came back higher by a title bar). The memo, whose
// owner the sum screen was unloaded, names a window still there.
TEST(RealProgram, AScreenBroughtBackStandsWhereItStood)
{
#if !HK_HAVE_XCB
    GTEST_SKIP() << "built without the X client library (libxcb)";
#else
    Program program(true);
    if (!program.skip.empty())
        GTEST_SKIP() << program.skip;
    ASSERT_TRUE(program.failure.empty()) << program.failure;
    ASSERT_TRUE(program.waitForMainWindow()) << "no main window: " << program.output();
    const auto shown = [&](const QString& title) { return [&program, title] { return program.window(title).has_value(); }; };
    const auto gone = [&](const QString& title) { return [&program, title] { return !program.window(title); }; };

    ASSERT_TRUE(program.keyUntil(kMain, QStringLiteral("alt+f"), shown(kMemo))) << program.failure;
    ASSERT_TRUE(program.keyUntil(kMain, QStringLiteral("alt+a"), shown(kData), 180000)) << program.failure;
    const auto dataAt = program.restingFrame(kData);
    ASSERT_TRUE(dataAt) << program.describe();
    ASSERT_TRUE(program.keyUntil(kData, QStringLiteral("alt+t"), shown(kSum), 180000)) << program.failure;
    const auto sumAt = program.restingFrame(kSum);
    ASSERT_TRUE(sumAt) << program.describe();
    const quint32 sumId = program.window(kSum)->id;

    // 閉じる(&A) on the memo, メモ(X) on the sum screen.
    ASSERT_TRUE(program.keyUntil(kMemo, QStringLiteral("alt+a"), gone(kMemo))) << program.failure;
    ASSERT_TRUE(program.keyUntil(kSum, QStringLiteral("alt+x"), shown(kMemo))) << program.failure;
    ASSERT_TRUE(program.waitUntil([&] { return program.window(kMemo)->owner == sumId; }, 20000))
        << program.describe();

    ASSERT_TRUE(program.keyUntil(kSum, QStringLiteral("alt+l"), [&] { return shown(kData)() && gone(kSum)(); },
                                 180000))
        << program.failure;
    const auto dataAgain = program.restingFrame(kData);
    ASSERT_TRUE(dataAgain) << program.describe();
    EXPECT_EQ(where(*dataAgain), where(*dataAt)) << program.describe();
    const auto memo = program.window(kMemo);
    ASSERT_TRUE(memo) << program.describe();
    EXPECT_NE(memo->owner, sumId) << "the memo still names the unloaded sum screen: " << program.describe();

    ASSERT_TRUE(program.keyUntil(kData, QStringLiteral("alt+t"), shown(kSum), 180000)) << program.failure;
    const auto sumAgain = program.restingFrame(kSum);
    ASSERT_TRUE(sumAgain) << program.describe();
    EXPECT_EQ(where(*sumAgain), where(*sumAt)) << program.describe();
#endif
}

// The real program says nothing on its terminal through a normal start and end:
// its standard output and standard error stay empty, whatever the window manager.
// A line there is a fault the user sees in every terminal the program is started
// from (a request to the window manager sent so that it came back to the program
// itself, which Qt then reports as a message it cannot handle; a sound device
// looked for where there is none).

#include "app/realprogram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#if HK_HAVE_XCB

using hk::test::Sound;
using namespace hk::test::titles;

namespace {

// The program as scripts/run starts it (told there is no sound only where the
// machine has none), with the start-up notice the loopback server gives, the main
// window and the memo kept on top (their settings as the program ships them).
class Program : public hk::test::RealProgram {
public:
    explicit Program(hk::test::VirtualDisplay::WindowManager wm)
        : RealProgram(
              wm,
              [](hk::AppState& settings) {
                  settings.bytTemae = 1;
                  settings.bytMemoTemae = 1;
              },
              QStringLiteral("お知らせのテスト"), Sound::AsScriptsRun)
    {
    }

    // The main window (the tall one of the program's name, not the wait dialog).
    std::optional<hk::test::XWindow> mainWindow()
    {
        for (const hk::test::XWindow& w : windows())
            if (w.title == kMain && x->frameOf(w.id).height() > 300)
                return w;
        return std::nullopt;
    }
    std::optional<hk::test::XWindow> memo()
    {
        for (const hk::test::XWindow& w : windows())
            if (w.title == kMemo)
                return w;
        return std::nullopt;
    }

    // The start-up notice closed with its close box as it shows (after the main
    // window, which stands hidden meanwhile), and the main window back; false when
    // the start-up came without it (its page, fetched under a time-out, may not
    // arrive on a loaded machine).
    bool closeTheNotice()
    {
        const auto fetched = [&] {
            return server_.requests().contains(QStringLiteral("/Hoshikazu/start-up0002.html"));
        };
        if (!waitFor([&] { return shown(kNotice) || (mainWindow() && !fetched()); }, 120000) || !shown(kNotice))
            return false;
        return waitFor(
            [&] {
                if (const quint32 notice = shown(kNotice))
                    x->askToClose(notice);
                return !shown(kNotice) && mainWindow();
            },
            60000);
    }

    // `keys` pressed on the main window until `done` holds.
    bool onTheMainWindow(const QString& keys, const std::function<bool()>& done)
    {
        return pressUntil(kMain, keys, done, 20000, [&](const QString&) {
            const auto w = mainWindow();
            return w ? w->id : quint32(0);
        });
    }

    // Ended as Ctrl+C in its terminal ends it (its own exit, no question); false when
    // it did not end.
    bool end()
    {
        if (::kill(static_cast<pid_t>(program_.processId()), SIGINT) != 0)
            return false;
        return program_.waitForFinished(60000) && program_.exitStatus() == QProcess::NormalExit &&
               program_.exitCode() == 0;
    }

    // Every line the program wrote on its standard output and standard error.
    QStringList lines()
    {
        return QString::fromLocal8Bit(program_.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

class QuietStart : public hk::test::UnderEachWindowManager {};

} // namespace

// The start-up with its notice, the notice closed, the memo opened over the main
// window with both kept on top, and the main window's 常に手前に表示する(&K) unticked
// and ticked again (each time the window manager is asked to keep the window above
// the others or not, and ticked, to stack the memo above it again), the program
// caught up with all of it, then ended: not one line on the terminal. The program
// writes there only what the user must know (a settings file it could not save),
// and nothing of that kind happens here, so any line at all is unexpected.
TEST_P(QuietStart, NoLineOnTheTerminalThroughAStartWithTheMemoKeptOnTop)
{
    Program p(GetParam());
    if (!p.skip.empty())
        GTEST_SKIP() << p.skip;
    ASSERT_TRUE(p.failure.empty()) << p.failure;
    if (!p.closeTheNotice())
        std::cerr << "no start-up notice came: the start is checked without it\n";
    HK_REAL_PROGRAM_UP(p);

    ASSERT_TRUE(p.onTheMainWindow(QStringLiteral("alt+f"), [&] { return p.memo().has_value(); })) << p.failure;
    ASSERT_TRUE(p.waitUntil([&] { return p.memo() && p.memo()->above && p.mainWindow() && p.mainWindow()->above; },
                            60000))
        << "the main window and the memo are not both kept on top";
    for (const bool onTop : {false, true}) {
        SCOPED_TRACE(onTop ? "ticked again" : "unticked");
        ASSERT_TRUE(p.onTheMainWindow(QStringLiteral("alt+k"), [&] {
            const auto main = p.mainWindow();
            return main && main->above == onTop;
        })) << p.failure;
    }
    // What the program asked of the window manager has been done, and whatever came
    // back to the program of it has been read.
    ASSERT_TRUE(p.caughtUp(p.mainWindow()->id));
    ASSERT_TRUE(p.end()) << "the program did not end cleanly";
    const QStringList lines = p.lines();
    EXPECT_TRUE(lines.isEmpty()) << lines.size() << " line(s) on the terminal:\n"
                                 << lines.join(QLatin1Char('\n')).toStdString();
}

HK_UNDER_EACH_WINDOW_MANAGER(QuietStart);

#endif // HK_HAVE_XCB

#pragma once
// A virtual X display of a test's own (Xvfb -displayfd): the server picks a display
// number no other server holds and names it only once it takes connections, so
// tests running at once never share a server and never meet one that is not up.
// With a window manager, openbox or icewm runs on it with its default settings
// (whatever the user has set up), and the display counts as up only once the window
// manager manages it and reads what is asked of it (it answers a question:
// support/wmcaughtup.h): a window mapped before that would get no frame.
//
//   using hk::test::VirtualDisplay;
//   if (!VirtualDisplay::available(VirtualDisplay::WindowManager::IceWM)) GTEST_SKIP() << "...";
//   VirtualDisplay x(VirtualDisplay::WindowManager::IceWM);
//   ASSERT_TRUE(x.isRunning());
//   program.setProcessEnvironment(x.clientEnvironment());

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace hk::test {

class VirtualDisplay {
public:
    enum class WindowManager { None, Openbox, IceWM };
    // "openbox", "icewm" (its program's name), "none".
    static std::string nameOf(WindowManager wm);
    // As a test's parameter, by its name.
    friend void PrintTo(WindowManager wm, std::ostream* os) { *os << nameOf(wm); }

    explicit VirtualDisplay(WindowManager wm = WindowManager::None,
                            const QString& screen = QStringLiteral("1280x1024x24"));
    explicit VirtualDisplay(const QString& screen) : VirtualDisplay(WindowManager::None, screen) {}
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Xvfb is on the PATH, and with a window manager also that window manager and
    // the X client library its check window is read with (scripts/setup installs
    // them).
    static bool available(WindowManager wm = WindowManager::None);
    // False when the server did not come up, or the window manager asked for does
    // not manage it (nothing is recorded: the test decides).
    bool isRunning() const { return !name_.isEmpty(); }
    QString name() const { return name_; } // ":N"
    // The window manager has not ended since it took the display.
    bool windowManagerRunning() const { return wm_.state() == QProcess::Running; }
    // The window manager's process (0 when none runs), for a test that stops it a
    // while. It runs in a session of its own: what the kernel or a shell sends the
    // test run's process group (SIGCONT, SIGHUP) never reaches it.
    qint64 windowManagerProcessId() const { return wm_.processId(); }
    // What the window manager printed (for a test's failure message).
    std::string windowManagerOutput();
    // The system's environment with this display for a Qt program: the X platform,
    // no Wayland.
    QProcessEnvironment clientEnvironment() const;

private:
    bool startWindowManager(WindowManager wm, const QString& program);
    QProcess server_;
    QProcess wm_;
    QTemporaryDir wmHome_;
    QString name_;
};

} // namespace hk::test

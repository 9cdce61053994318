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
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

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
    bool windowManagerRunning() const { return wm_->state() == QProcess::Running; }
    // The window manager's process (0 when none runs), for a test that stops it a
    // while. It runs in a session of its own: what the kernel or a shell sends the
    // test run's process group (SIGCONT, SIGHUP) never reaches it.
    qint64 windowManagerProcessId() const { return wm_->processId(); }
    // What the window manager printed (for a test's failure message).
    std::string windowManagerOutput();
    // The system's environment with this display for a Qt program: the X platform,
    // no Wayland.
    QProcessEnvironment clientEnvironment() const;

    // When a window manager started counts as up: once it answers what is asked of it
    // (support/wmcaughtup.h), or as soon as its check window is live, asked nothing (a
    // question is an event that reaches it: openbox, still starting up, looks at what
    // it holds only as one does, so a test of what it does by itself asks nothing).
    enum class UpWhen { Answering, Named };
    // Another window manager of the same kind takes the display from the one that
    // runs, as a user replaces it (`openbox --replace`, `icewm --replace`); true once
    // the new one has taken it (its check window live, and answering where `up` asks
    // that) and the old one has ended.
    bool replaceWindowManager(UpWhen up = UpWhen::Answering);
    // The window manager killed (SIGKILL), as a crash or the user's `kill -9` ends it:
    // true once it has ended and the X server has destroyed its check window, the
    // root still naming that window (what a window manager wrote on the root stays
    // while another client keeps the display).
    bool killWindowManager();
    // Starts `wm` on the display `display` with its default settings, kept in `home`
    // (a folder of the caller's), with `args` besides: true once it has taken the
    // display (the root names a check window other than `before` that names itself
    // and carries its name) and, where `up` asks that, answers what is asked of it.
    // For a program on a display of its own that ends or replaces its window manager
    // (the window-manager probe).
    static bool startWindowManager(WindowManager wm, const QString& display, QProcess& process, const QString& home,
                                   const QStringList& args = {}, quint32 before = 0, UpWhen up = UpWhen::Answering);
    // The check window the root names while it exists and names itself (0: none),
    // read on a connection of its own to `display`; `named`: the window manager's
    // name, where it must start so.
    static quint32 liveCheckWindow(const QString& display, const QByteArray& named = {});

private:
    WindowManager kind_ = WindowManager::None;
    QProcess server_;
    std::unique_ptr<QProcess> wm_ = std::make_unique<QProcess>();
    // Window managers replaced: kept until the display goes.
    std::vector<std::unique_ptr<QProcess>> ended_;
    QTemporaryDir wmHome_;
    QString name_;
};

} // namespace hk::test

#include "support/virtualdisplay.h"

#include "support/fixtureserver.h"
#include "support/wmcaughtup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#if HK_SUPPORT_XCB
#include <xcb/xcb.h>
#endif

namespace hk::test {

namespace {

// A child that outlives a test program that dies would hold its display for good.
void endWithTheTest(QProcess& p)
{
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// The window manager, besides, in a session of its own. A test holds it stopped a
// while (SIGSTOP); in the test run's process group, it would go on in the middle of
// the case as soon as that group lost its last link to its session (the shell that
// started the run in the background ending), since the kernel then sends SIGHUP and
// SIGCONT to every process of a group with a stopped one in it.
void endWithTheTestInASessionOfItsOwn(QProcess& p)
{
    p.setChildProcessModifier([] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

#if HK_SUPPORT_XCB

// The window manager has taken the display: the root window names its check window,
// and that window exists, names itself the same way and carries the window
// manager's name (as scripts/run waits for openbox).
class CheckWindow {
public:
    explicit CheckWindow(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        check_ = atom("_NET_SUPPORTING_WM_CHECK");
        name_ = atom("_NET_WM_NAME");
        utf8_ = atom("UTF8_STRING");
    }
    ~CheckWindow() { xcb_disconnect(c_); }
    CheckWindow(const CheckWindow&) = delete;
    CheckWindow& operator=(const CheckWindow&) = delete;

    // The check window the root names (0: none), whether it exists or not.
    xcb_window_t named()
    {
        if (xcb_connection_has_error(c_))
            return 0;
        return windowIn(property(root_, check_, XCB_ATOM_WINDOW));
    }

    // The check window while it exists, names itself and carries a name starting
    // with `start` (any where empty); 0 otherwise.
    xcb_window_t live(const QByteArray& start)
    {
        const xcb_window_t id = named();
        // A window that is gone answers with an error, read as no property.
        if (!id || windowIn(property(id, check_, XCB_ATOM_WINDOW)) != id)
            return 0;
        return start.isEmpty() || property(id, name_, utf8_).startsWith(start) ? id : 0;
    }

    // Waits until the X server has destroyed the window `id`, heard as its event;
    // true at once where it is gone already. `ms` only guards against a hang.
    bool gone(xcb_window_t id, int ms)
    {
        if (xcb_connection_has_error(c_))
            return false;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Heard from the answer on: a window gone by then answers with an error.
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_change_window_attributes_checked(c_, id, XCB_CW_EVENT_MASK, &mask));
        const bool there = !error;
        std::free(error);
        if (!there)
            return true;
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && !xcb_connection_has_error(c_)) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool destroyed = (e->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                                       reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window == id;
                std::free(e);
                if (destroyed)
                    return true;
            }
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&fd, 1, int(std::max<qint64>(1, deadline.remainingTime())));
        }
        return false;
    }

private:
    static xcb_window_t windowIn(const QByteArray& value)
    {
        xcb_window_t id = 0;
        if (value.size() >= 4)
            std::memcpy(&id, value.constData(), sizeof id);
        return id;
    }
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    QByteArray property(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
    {
        xcb_generic_error_t* error = nullptr;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, prop, type, 0, 256), &error);
        QByteArray out;
        if (r)
            out = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        std::free(r);
        std::free(error);
        return out;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_atom_t check_ = 0, name_ = 0, utf8_ = 0;
};

#endif // HK_SUPPORT_XCB

// icewm's own settings over its defaults: no status monitors or clock on its
// taskbar, which read the machine and repaint every second on their own. What a
// user meets (the taskbar and its window buttons, focus, placing, what is minimised
// with what) stays as it ships.
const char kIceWMPreferences[] = "TaskBarShowClock=0\n"
                                 "TaskBarShowCPUStatus=0\n"
                                 "TaskBarShowMEMStatus=0\n"
                                 "TaskBarShowNetStatus=0\n"
                                 "TaskBarShowMailboxStatus=0\n"
                                 "TaskBarShowAPMStatus=0\n";

} // namespace

std::string VirtualDisplay::nameOf(WindowManager wm)
{
    switch (wm) {
    case WindowManager::Openbox: return "openbox";
    case WindowManager::IceWM: return "icewm";
    case WindowManager::None: break;
    }
    return "none";
}

bool VirtualDisplay::available(WindowManager wm)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return false;
    if (wm == WindowManager::None)
        return true;
#if HK_SUPPORT_XCB
    return !QStandardPaths::findExecutable(QString::fromStdString(nameOf(wm))).isEmpty();
#else
    return false;
#endif
}

VirtualDisplay::VirtualDisplay(WindowManager wm, const QString& screen) : kind_(wm)
{
    if (!available(wm))
        return;
    endWithTheTest(server_);
    server_.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(120000); // a start on a starved machine is slow, not failed
    while (!server_.canReadLine() && server_.state() == QProcess::Running && !deadline.hasExpired())
        server_.waitForReadyRead(100);
    if (!server_.canReadLine())
        return;
    name_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine()).trimmed();
    if (wm == WindowManager::None)
        return;
    // Once: a window manager that does not take the display where it is installed
    // is a failure of the test's, never tried again until it holds.
    if (!wmHome_.isValid() || !startWindowManager(wm, name_, *wm_, wmHome_.path()))
        name_.clear();
}

namespace {

// The name a window manager gives its check window: "Openbox", "IceWM 3.3.1 (…)".
QByteArray checkNameOf(VirtualDisplay::WindowManager wm)
{
    return wm == VirtualDisplay::WindowManager::IceWM ? QByteArrayLiteral("IceWM") : QByteArrayLiteral("Openbox");
}

} // namespace

bool VirtualDisplay::startWindowManager(WindowManager wm, const QString& display, QProcess& process,
                                        const QString& home, const QStringList& args, quint32 before, UpWhen up)
{
    endProcess(process);
    const QString program = QStandardPaths::findExecutable(QString::fromStdString(nameOf(wm)));
    if (program.isEmpty() || home.isEmpty())
        return false;
    // The window manager with its default settings, whatever the user has set up.
    const QDir folder(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    QStringList all;
    if (wm == WindowManager::IceWM) {
        // Its folder of settings (else ~/.icewm); only the window manager itself, no
        // session (icewm-session would start a background and tray programs too).
        const QString settings = folder.filePath(QStringLiteral("icewm"));
        QDir().mkpath(settings);
        QFile preferences(settings + QStringLiteral("/preferences"));
        if (!preferences.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            preferences.write(kIceWMPreferences) != qint64(sizeof kIceWMPreferences - 1))
            return false;
        preferences.close();
        env.insert(QStringLiteral("ICEWM_PRIVCFG"), settings);
    } else {
        all << QStringLiteral("--sm-disable");
    }
    all << args;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    endWithTheTestInASessionOfItsOwn(process);
    process.start(program, all);
    if (!process.waitForStarted(5000))
        return false;
#if HK_SUPPORT_XCB
    CheckWindow check(display);
    QDeadlineTimer deadline(120000); // a start on a starved machine is slow, not failed
    while (process.state() == QProcess::Running && !deadline.hasExpired()) {
        if (const xcb_window_t id = check.live(checkNameOf(wm)); id && id != before) {
            if (up == UpWhen::Named)
                return process.state() == QProcess::Running;
            // Named, it may still be starting up (openbox names its check window
            // before it reads its settings and theme and takes the windows already
            // there): it manages the display once it answers a question.
            return windowManagerCaughtUp(display, int(std::max<qint64>(1, deadline.remainingTime()))) &&
                   process.state() == QProcess::Running;
        }
        QThread::msleep(100);
    }
#else
    (void)before;
    (void)up;
#endif
    return false;
}

quint32 VirtualDisplay::liveCheckWindow(const QString& display, const QByteArray& named)
{
#if HK_SUPPORT_XCB
    CheckWindow check(display);
    return check.live(named);
#else
    (void)display;
    (void)named;
    return 0;
#endif
}

bool VirtualDisplay::replaceWindowManager(UpWhen up)
{
    if (name_.isEmpty() || kind_ == WindowManager::None || !windowManagerRunning())
        return false;
    const quint32 before = liveCheckWindow(name_, checkNameOf(kind_));
    auto replaced = std::move(wm_);
    wm_ = std::make_unique<QProcess>();
    const bool taken = startWindowManager(kind_, name_, *wm_, wmHome_.path(), {QStringLiteral("--replace")}, before, up);
    // The one replaced ends by itself once the new one has the display.
    const bool ended = replaced->state() == QProcess::NotRunning || replaced->waitForFinished(120000);
    ended_.push_back(std::move(replaced));
    return taken && ended;
}

bool VirtualDisplay::killWindowManager()
{
    if (name_.isEmpty() || kind_ == WindowManager::None || !windowManagerRunning())
        return false;
#if HK_SUPPORT_XCB
    CheckWindow check(name_);
    const xcb_window_t id = check.live(checkNameOf(kind_));
    wm_->kill();
    // Its connection closed as it ends, the X server destroys its windows.
    return id && wm_->waitForFinished(120000) && check.gone(id, 120000) && check.named() == id;
#else
    return false;
#endif
}

VirtualDisplay::~VirtualDisplay()
{
    // The window manager first: it would complain of a display gone under it.
    endProcess(*wm_);
    for (auto& p : ended_)
        endProcess(*p);
    endProcess(server_);
}

std::string VirtualDisplay::windowManagerOutput()
{
    return wm_->readAll().toStdString();
}

QProcessEnvironment VirtualDisplay::clientEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

} // namespace hk::test

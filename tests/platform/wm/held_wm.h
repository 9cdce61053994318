#pragma once
// The window manager beside the probe, stopped while a case holds it (SIGSTOP), so
// that whatever it would do meanwhile comes only after what the program and the case
// do. Each case that holds it runs in a group of its own (wm_place_test.cpp). A test
// of the real program holds the window manager of its own display the same way.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtGlobal>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace hk::probe::held {

// The window manager's process: the one HK_WINDOW_MANAGER_PID names (a run by hand),
// or else the openbox or icewm that runs beside the probe (wm_place_test.cpp starts
// both); 0 when there is none.
inline pid_t windowManagerProcess()
{
    bool named = false;
    const int pid = qEnvironmentVariableIntValue("HK_WINDOW_MANAGER_PID", &named);
    if (named)
        return pid_t(pid);
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const int candidate = entry.toInt(&isProcess);
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ...": the name may hold spaces and brackets.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QByteArray name = line.mid(open + 1, close - open - 1);
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() >= 2 && rest.at(1).toInt() == int(getppid()) && (name == "openbox" || name == "icewm"))
            return pid_t(candidate);
    }
    return 0;
}

// The state letter of a process as the kernel reports it ('T': stopped).
inline char processState(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

// The X server answers a request within `ms` (asked on a connection of its own: the
// program's would wait as long as the server is grabbed). `display`: the one the
// environment names where empty.
inline bool serverAnswers(int ms, const QByteArray& display = {})
{
    static xcb_connection_t* const own = xcb_connect(nullptr, nullptr);
    xcb_connection_t* const c = display.isEmpty() ? own : xcb_connect(display.constData(), nullptr);
    const auto done = [&](bool answered) {
        if (c != own)
            xcb_disconnect(c);
        return answered;
    };
    if (!c || xcb_connection_has_error(c))
        return done(false);
    const xcb_get_input_focus_cookie_t asked = xcb_get_input_focus(c);
    xcb_flush(c);
    QElapsedTimer t;
    t.start();
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(c, asked.sequence, &reply, &error)) {
            std::free(reply);
            std::free(error);
            return done(true);
        }
        const qint64 left = ms - t.elapsed();
        if (left <= 0)
            return done(false);
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
}

// The window manager stopped while a case holds it, so that whatever it would do
// for a window (its frame above all) comes only after what the program does
// meanwhile; it goes on at the latest when the case ends.
class HeldWindowManager {
public:
    // `display`: the one the window manager manages, where the environment names
    // another.
    explicit HeldWindowManager(pid_t pid, QByteArray display = {}) : pid_(pid), display_(std::move(display)) {}
    ~HeldWindowManager() { release(); }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;

    // True once the process has stopped (not merely been told to) outside a grab of
    // the X server: a window manager grabs it while it frames a window, and stopped
    // then, it would hold every other program of the display still, the probe too.
    bool hold()
    {
        for (int attempt = 0; attempt < 100 && !held_; ++attempt) {
            if (::kill(pid_, SIGSTOP) != 0)
                return false;
            QElapsedTimer t;
            t.start();
            while (processState(pid_) != 'T' && t.elapsed() < 60000)
                QThread::yieldCurrentThread();
            if (processState(pid_) == 'T' && serverAnswers(1000, display_))
                held_ = true;
            else
                ::kill(pid_, SIGCONT);
        }
        return held_;
    }
    void release()
    {
        if (held_)
            ::kill(pid_, SIGCONT);
        held_ = false;
    }
    bool held() const { return held_; }

private:
    pid_t pid_;
    QByteArray display_;
    bool held_ = false;
};

} // namespace hk::probe::held

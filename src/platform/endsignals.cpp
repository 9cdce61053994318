#include "platform/endsignals.h"

#include "platform/form.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace hk {

const int EndSignals::handled[3] = {SIGINT, SIGTERM, SIGHUP};

namespace {

int pipeFds[2] = {-1, -1};
bool handlersSet = false;
bool takenForTheRun = false;
bool notifierTaken = false;

extern "C" void onEndSignal(int sig)
{
    const int saved = errno;
    const char c = static_cast<char>(sig);
    if (pipeFds[1] >= 0) {
        // A full pipe already holds enough signals to end the run.
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &c, 1);
    }
    errno = saved;
}

// The pipe first, then the handlers that write into it.
bool setHandlers()
{
    if (handlersSet)
        return true;
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        return false;
    }
    struct sigaction sa = {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    bool ok = true;
    for (int sig : EndSignals::handled)
        if (::sigaction(sig, &sa, nullptr) != 0)
            ok = false;
    handlersSet = true;
    return ok;
}

} // namespace

bool EndSignals::takeSignalsNow()
{
    takenForTheRun = true;
    return setHandlers();
}

bool EndSignals::pending()
{
    if (pipeFds[0] < 0)
        return false;
    struct pollfd p = {pipeFds[0], POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

EndSignals::EndSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal))
{
    if (notifierTaken)
        return; // one object at a time
    ownsHandlers_ = !takenForTheRun;
    const bool set = setHandlers();
    if (pipeFds[0] < 0)
        return;
    notifierTaken = true;
    // The pipe is watched by level: what is already in it is read once the event loop runs.
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readSignals);
    active_ = set;
}

EndSignals::~EndSignals()
{
    if (!notifier_)
        return;
    delete notifier_;
    notifierTaken = false;
    if (!ownsHandlers_)
        return; // the run's own handlers stay: a late signal waits in the pipe unread
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : handled)
        ::sigaction(sig, &sa, nullptr);
    handlersSet = false;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void EndSignals::readSignals()
{
    char buf[32];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            if (onSignal_)
                onSignal_(static_cast<unsigned char>(buf[i]));
}

// ---- OutsideEnd -----------------------------------------------------------------------------

namespace {

// A question left open would keep the end waiting; it gets the answer of its close button.
void closeModalBoxes()
{
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        d->reject();
}

} // namespace

OutsideEnd::OutsideEnd(Form& root, QObject* parent) : QObject(parent), root_(root) {}

void OutsideEnd::setReady()
{
    ready_ = true;
    delete answering_;
    answering_ = nullptr;
    if (requested_)
        tryEnd();
}

void OutsideEnd::request()
{
    requested_ = true;
    if (!ready_) {
        // The start-up runs on in the load that is under way; what it asks now or
        // later is answered as by the box's close button, and the end follows it.
        closeModalBoxes();
        if (!answering_) {
            answering_ = new QTimer(this);
            connect(answering_, &QTimer::timeout, this, [] { closeModalBoxes(); });
            answering_->start(50);
        }
        return;
    }
    tryEnd();
}

void OutsideEnd::tryEnd()
{
    if (trying_ || !root_.isLoaded())
        return;
    trying_ = true;
    const bool ended = root_.unload(UnloadMode::AppWindows);
    trying_ = false;
    if (ended)
        return;
    // The root window's own closing is asking its question (or a handler refused
    // for the moment): answer the box and try again once the nested loop is gone.
    closeModalBoxes();
    QTimer::singleShot(50, this, &OutsideEnd::tryEnd);
}

} // namespace hk

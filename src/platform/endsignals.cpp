#include "platform/endsignals.h"

#include "platform/form.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace hk {

const int EndSignals::handled[3] = {SIGINT, SIGTERM, SIGHUP};

namespace {

int pipeFds[2] = {-1, -1};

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

} // namespace

EndSignals::EndSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal))
{
    if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readSignals);
    struct sigaction sa = {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    active_ = true;
    for (int sig : handled)
        if (::sigaction(sig, &sa, nullptr) != 0)
            active_ = false;
}

EndSignals::~EndSignals()
{
    if (pipeFds[0] < 0)
        return;
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : handled)
        ::sigaction(sig, &sa, nullptr);
    delete notifier_;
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
    if (requested_)
        tryEnd();
}

void OutsideEnd::request()
{
    requested_ = true;
    if (!ready_) {
        // The start-up runs on in the load that is under way; what it asks now is
        // answered as by the box's close button, and the end follows it.
        closeModalBoxes();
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

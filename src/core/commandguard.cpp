#include "core/commandguard.h"

#include "core/appstate.h"
#include "platform/form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>

namespace hk {

namespace {

struct FormCommands {
    int running = 0;
    bool closePending = false;
};

QHash<const Form*, FormCommands>& commands()
{
    static QHash<const Form*, FormCommands> table;
    return table;
}

// The flag a press set, waiting for the release that ends the press.
struct ArmedPress {
    AppState* st = nullptr;
    quint64 generation = 0;
    bool clearPosted = false;
};

ArmedPress& armed()
{
    static ArmedPress a;
    return a;
}

// Clears the armed press flag once the release has been delivered: the Click the
// release raises still sees the flag (and clears it itself); a release that raises
// no Click (the pointer left the button, the window was disabled) clears it here.
class ReleaseWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && armed().st && !armed().clearPosted) {
            armed().clearPosted = true;
            const quint64 gen = armed().generation;
            QMetaObject::invokeMethod(
                this,
                [gen] {
                    ArmedPress& a = armed();
                    if (a.generation != gen)
                        return;
                    if (a.st)
                        a.st->bytMouseDown = 0;
                    a.st = nullptr;
                    a.clearPosted = false;
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }
};

void watchReleases()
{
    static QPointer<ReleaseWatch> watch;
    if (watch || !qApp)
        return;
    watch = new ReleaseWatch(qApp);
    qApp->installEventFilter(watch);
}

void disarm()
{
    ArmedPress& a = armed();
    a.st = nullptr;
    a.clearPosted = false;
    ++a.generation;
}

} // namespace

CommandGuard::CommandGuard(AppState& st, Form* form, unsigned hold) : st_(st), form_(form), hold_(hold)
{
    busyBefore_ = st_.bytBusy;
    pressBefore_ = st_.bytMouseDown;
    if (hold_ & Busy)
        st_.bytBusy = 1;
    if (hold_ & Press) {
        // The flag is this command's now: a release still to come must not clear it.
        if (armed().st == &st_)
            disarm();
        st_.bytMouseDown = 1;
    }
    if (form_)
        ++commands()[form_].running;
}

CommandGuard::~CommandGuard()
{
    try {
        finish();
    } catch (...) {
        // A close carried out at the end failed; the command's own state is back.
    }
}

void CommandGuard::lock(std::function<void(bool)> setLocked)
{
    if (done_ || setLocked_ || !setLocked)
        return;
    setLocked_ = std::move(setLocked);
    setLocked_(true);
}

void CommandGuard::lock(const std::function<void()>& on, std::function<void()> off)
{
    lock([on, off = std::move(off)](bool locked) {
        if (locked) {
            if (on)
                on();
        } else if (off) {
            off();
        }
    });
}

void CommandGuard::unlock()
{
    if (!setLocked_)
        return;
    const auto setLocked = std::move(setLocked_);
    setLocked_ = nullptr;
    setLocked(false);
}

void CommandGuard::closeBy(std::function<void()> close)
{
    close_ = std::move(close);
}

void CommandGuard::finish()
{
    if (done_)
        return;
    done_ = true;
    unlock();
    if (hold_ & Busy)
        st_.bytBusy = busyBefore_;
    if (hold_ & Press)
        st_.bytMouseDown = pressBefore_;
    if (!form_)
        return;
    auto it = commands().find(form_);
    if (it == commands().end())
        return;
    if (--it->running > 0)
        return;
    const bool closeNow = it->closePending;
    commands().erase(it);
    if (!closeNow)
        return;
    if (close_)
        close_();
    else if (form_->isLoaded())
        form_->unload(UnloadMode::Code);
}

bool CommandGuard::running(const Form* form)
{
    const auto it = commands().constFind(form);
    return it != commands().cend() && it->running > 0;
}

bool CommandGuard::deferClose(Form* form)
{
    const auto it = commands().find(form);
    if (it == commands().end() || it->running <= 0)
        return false;
    it->closePending = true;
    return true;
}

void CommandGuard::dropDeferredClose(Form* form)
{
    const auto it = commands().find(form);
    if (it != commands().end())
        it->closePending = false;
}

bool CommandGuard::busy(const AppState& st)
{
    return st.bytBusy == 1;
}

void CommandGuard::clearBusy(AppState& st)
{
    st.bytBusy = 0;
}

void CommandGuard::ranOnPress(AppState& st)
{
    disarm();
    // The release may already have come while the command ran (into a disabled
    // window, or into a box the command showed): no Click follows it then.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        st.bytMouseDown = 0;
        return;
    }
    st.bytMouseDown = 1;
    watchReleases();
    armed().st = &st;
}

bool CommandGuard::clickEndsPress(AppState& st)
{
    if (st.bytMouseDown != 1)
        return false;
    st.bytMouseDown = 0;
    if (armed().st == &st)
        disarm();
    return true;
}

void CommandGuard::forget(const AppState& st)
{
    if (armed().st == &st)
        disarm();
}

} // namespace hk

/*
 * Stands in for the platform services during tests: a call is recorded or counted, then answered
 * from a queued script or from a result the test has set. The sleeper moves the fake clock, so
 * code that waits sees time pass without a real delay. FakeServices::services() gathers plain
 * pointers to its members, so the FakeServices must outlive the code that uses them.
 */
#include "support/fakes.h"

#include "platform/japantime.h"
#include "platform/realservices.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

#include <gtest/gtest.h>

namespace hk::test {

namespace {

bool offers(MsgButtons buttons, MsgAnswer a)
{
    switch (buttons) {
    case MsgButtons::Ok: return a == MsgAnswer::Ok;
    case MsgButtons::OkCancel: return a == MsgAnswer::Ok || a == MsgAnswer::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo: return a == MsgAnswer::Yes || a == MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        return a == MsgAnswer::Yes || a == MsgAnswer::No || a == MsgAnswer::Cancel;
    }
    return false;
}

MsgAnswer firstButton(MsgButtons buttons)
{
    return (buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel) ? MsgAnswer::Ok
                                                                         : MsgAnswer::Yes;
}

QString takeFirstOrEmpty(QStringList& list)
{
    return list.isEmpty() ? QString() : list.takeFirst();
}

} // namespace

// ---- message boxes -------------------------------------------------------

MsgAnswer FakeMessageBox::show(const QString& text, MsgIcon icon, MsgButtons buttons,
                               const QString& title)
{
    MsgRecord rec{text, icon, buttons, title};
    // Recorded before the hook runs, so onShow already finds this box in boxes(). The hook gets
    // the local copy, which stays valid even if it calls clear().
    boxes_.append(rec);
    if (onShow)
        onShow(rec);
    // Looked at only after onShow, so the hook can still push the answer for this very box.
    if (answers_.isEmpty())
        return firstButton(buttons);
    const MsgAnswer a = answers_.takeFirst();
    // The unsuitable answer is already used up here. The failure is not fatal: the code under test
    // goes on with the first button, as for an unscripted box.
    if (!offers(buttons, a)) {
        ADD_FAILURE() << "scripted answer " << static_cast<int>(a)
                      << " is not a button of the box: " << text.toStdString();
        return firstButton(buttons);
    }
    return a;
}

QStringList FakeMessageBox::texts() const
{
    QStringList out;
    for (const MsgRecord& r : boxes_)
        out.append(r.text);
    return out;
}

// ---- dialogs ---------------------------------------------------------------

QString FakeDialogs::inputBox(const QString& prompt, const QString& title,
                              const QString& defaultText)
{
    // The record holds the title before the prompt, the reverse of the parameter order.
    calls_.append({DialogRecord::Input, title, prompt, defaultText});
    return takeFirstOrEmpty(inputs_);
}

QString FakeDialogs::openFileName(const QString& title, const QString& dir, const QString& filter)
{
    calls_.append({DialogRecord::Open, title, dir, filter});
    return takeFirstOrEmpty(opens_);
}

QString FakeDialogs::saveFileName(const QString& title, const QString& dir, const QString& filter)
{
    calls_.append({DialogRecord::Save, title, dir, filter});
    return takeFirstOrEmpty(saves_);
}

// ---- time --------------------------------------------------------------------

FakeClock::FakeClock() : now_(japanTime(QDate(2025, 9, 30), QTime(12, 57, 0))) {}

void FakeClock::set(const QDateTime& dt)
{
    // Local time keeps its clock reading and only changes zone: 09:00 local becomes 09:00 in Japan
    // on any machine. 09:00 UTC is an instant, so it becomes 18:00.
    now_ = dt.timeSpec() == Qt::LocalTime ? japanTime(dt.date(), dt.time()) : inJapan(dt);
}

void FakeSleeper::sleepMs(int ms)
{
    calls_.append(ms);
    // A zero or negative sleep is recorded and reaches onSleep, but leaves the total and the clock
    // alone.
    if (ms > 0) {
        total_ += ms;
        if (clock_)
            clock_->advanceMs(ms);
    }
    if (onSleep)
        onSleep(ms);
}

// ---- random --------------------------------------------------------------------

double FakeRandom::rnd()
{
    ++rndCalls_;
    // A scripted value is returned as it stands, without a range check, and does not advance the
    // generator.
    if (!script_.isEmpty())
        return script_.takeFirst();
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
    // result is at least 0 and below 1; the largest is 1 - 2^-53.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

void FakeRandom::randomize(double seed)
{
    ++randomizeCalls_;
    uint64_t bits = 0;
    // The seed is the bit pattern of the double, not its rounded value, so 0.25 and 0.5 give
    // different sequences and equal bits repeat one. Scripted values still come first afterwards.
    memcpy(&bits, &seed, sizeof bits);
    gen_.seed(bits);
}

// ---- pump ------------------------------------------------------------------------

void FakePump::doEvents()
{
    ++calls_;
    if (processQtEvents)
        QCoreApplication::processEvents();
    if (onPump)
        onPump();
}

// ---- desktop ---------------------------------------------------------------------

bool FakeDesktop::openFolder(const QString& path)
{
    folders_.append(path);
    return folderResult;
}

bool FakeDesktop::openUrl(const QString& url)
{
    urls_.append(url);
    return urlResult;
}

bool FakeDesktop::startCalculator()
{
    ++calculators_;
    return calculatorResult;
}

void FakeDesktop::setAlwaysOnTop(QWidget* window, bool onTop)
{
    // The pointer serves only as a key and is not dereferenced.
    onTop_.insert(window, onTop);
}

bool FakeDesktop::isAlwaysOnTop(QWidget* window) const
{
    return onTop_.value(window, false);
}

// ---- sounds ------------------------------------------------------------------------

bool FakeSound::open(const QString& path, const QString& alias)
{
    commands_.append(QStringLiteral("open %1 alias %2").arg(path, alias));
    // The command is recorded even when the open fails. Such an alias is not added to open_.
    if (failingPaths.contains(path) || (checkFiles && !QFileInfo(path).isFile()))
        return false;
    // Lower case here, in close() and in isOpen() makes aliases match whatever their case.
    open_.insert(alias.toLower());
    return true;
}

void FakeSound::playFromStart(const QString& alias)
{
    commands_.append(QStringLiteral("play %1 from 0").arg(alias));
}

void FakeSound::stop(const QString& alias)
{
    commands_.append(QStringLiteral("stop %1").arg(alias));
}

void FakeSound::close(const QString& alias)
{
    commands_.append(QStringLiteral("close %1").arg(alias));
    open_.remove(alias.toLower());
}

// ---- HTTP ------------------------------------------------------------------------------

HttpResult FakeHttp::get(const QString& url, int timeoutMs)
{
    requests_.append({url, timeoutMs});
    // A handler takes over every request, so pages set with setPage() are not consulted while it
    // is there.
    if (handler)
        return handler(url, timeoutMs);
    return pages_.value(url, HttpResult{});
}

HttpResult FakeHttp::page(const QString& text, int status, const QString& dateHeader)
{
    HttpResult r;
    r.ok = true;
    r.status = status;
    r.body = text.toUtf8();
    r.text = text;
    r.dateHeader = dateHeader;
    return r;
}

// ---- the whole set ----------------------------------------------------------------------

FakeServices::FakeServices() = default;
FakeServices::~FakeServices() = default;

void FakeServices::useRealHttp(bool real)
{
    useReal_ = real;
    // The client is made once and kept when the test switches back. A Services handed out earlier
    // keeps its old http pointer, so call this before services().
    if (real && !realHttp_)
        realHttp_ = std::make_unique<CurlHttp>();
}

Services FakeServices::services()
{
    Services s;
    s.msg = &msg;
    s.dialogs = &dialogs;
    s.clock = &clock;
    s.sleeper = &sleeper;
    s.random = &random;
    s.pump = &pump;
    s.desktop = &desktop;
    s.instance = &instance;
    s.sound = &sound;
    s.http = useReal_ ? realHttp_.get() : static_cast<IHttp*>(&http);
    return s;
}

} // namespace hk::test

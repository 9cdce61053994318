#pragma once
// The services the program asks of its desktop: each an interface with a real
// implementation (realservices.h) and a test double (tests/support/fakes.h).
// Forms and domain code receive them through the App context, never as globals,
// so every test can stand on its own clock, its own dice and its own answers.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace hk {

// ---- message boxes -------------------------------------------------------
enum class MsgIcon { None, Information, Exclamation, Question, Critical };
// The first button is the default (the one Return presses), except in
// YesNoDefaultNo: Yes and No with No as the default, for a question whose Yes
// loses something.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows a modal box and returns the button the user chose. Closing the box
    // with its close button answers Cancel (or No where there is no Cancel, Ok for Ok).
    // The box stands above every window of the program, always-on-top ones included.
    virtual MsgAnswer show(const QString& text, MsgIcon icon, MsgButtons buttons,
                           const QString& title) = 0;
    // The same box kept above every window of the desktop, other programs'
    // always-on-top windows included: for a box the program shows with no window
    // of its own on the screen.
    virtual MsgAnswer showAboveEveryWindow(const QString& text, MsgIcon icon, MsgButtons buttons,
                                           const QString& title)
    {
        return show(text, icon, buttons, title);
    }
};

// ---- input box and file dialogs -----------------------------------------
class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Returns the typed text, or an empty text when the user cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // filter: a name and its patterns parted by '|', as "HKZファイル(*.hkz)|*.hkz".
    // Empty result: cancelled.
    virtual QString openFileName(const QString& title, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& dir,
                                 const QString& filter) = 0;
};

// ---- time ----------------------------------------------------------------
class IClock {
public:
    virtual ~IClock() = default;
    // The date and time in Japan, whatever the machine's zone (platform/japantime.h):
    // everything the program reads as "now" comes from here.
    virtual QDateTime now() const = 0;
};

class ISleeper {
public:
    virtual ~ISleeper() = default;
    virtual void sleepMs(int ms) = 0;
};

// ---- the pseudo-random generator -----------------------------------------
class IRandom {
public:
    virtual ~IRandom() = default;
    // Uniform in [0, 1).
    virtual double rnd() = 0;
    // Re-seed from the clock: each run draws a new sequence.
    virtual void randomize() = 0;
    // Re-seed from a given value: the same value gives the same sequence.
    virtual void randomize(double seed) = 0;
};

// ---- message pump --------------------------------------------------------
class IPump {
public:
    virtual ~IPump() = default;
    // Processes the pending window events once, so that a long task keeps its
    // windows drawn and its cancel button answered.
    virtual void doEvents() = 0;
};

// ---- desktop -------------------------------------------------------------
class IDesktop {
public:
    virtual ~IDesktop() = default;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    // Opens a folder in the file manager; false when nothing could open it.
    virtual bool openFolder(const QString& path) = 0;
    // Opens a URL in the browser; false when no browser could be started.
    virtual bool openUrl(const QString& url) = 0;
    // Starts the first calculator found on the machine; false when there is none.
    virtual bool startCalculator() = 0;
    // Keeps a window above the others (or releases it).
    virtual void setAlwaysOnTop(QWidget* window, bool onTop) = 0;
};

// ---- single instance -----------------------------------------------------
class IInstanceLock {
public:
    virtual ~IInstanceLock() = default;
    // True when another instance of the program already runs on this application
    // folder (however its path was spelt); otherwise this run holds the folder
    // until it ends.
    virtual bool anotherInstanceRuns(const QString& appFolder) = 0;
};

// ---- sounds by alias (the MCI command set the program uses) --------------
class ISound {
public:
    virtual ~ISound() = default;
    // Opens an MP3 file under an alias; false when the file cannot be opened.
    virtual bool open(const QString& path, const QString& alias) = 0;
    // Plays from the start ("play alias from 0").
    virtual void playFromStart(const QString& alias) = 0;
    virtual void stop(const QString& alias) = 0;
    virtual void close(const QString& alias) = 0;
};

// ---- HTTP ----------------------------------------------------------------
struct HttpResult {
    bool ok = false;          // a response arrived (any status)
    int status = 0;           // HTTP status, 0 when none arrived
    QByteArray body;          // body bytes as sent
    QString text;             // body decoded: CP932 when the Content-Type names a
                              // Shift-JIS charset, else UTF-8 when valid, else CP932
    QString dateHeader;       // the Date response header, empty when absent
    bool abandoned = false;   // given up because the caller asked to (ok is false)
};

class IHttp {
public:
    virtual ~IHttp() = default;
    // A synchronous GET. timeoutMs applies to name resolution, connection, sending
    // and receiving alike. Never throws: an unreachable host or a time-out gives
    // a result with ok == false after at most the time-out.
    virtual HttpResult get(const QString& url, int timeoutMs) = 0;
    // The same GET, calling `keepWaiting` every few tens of milliseconds while
    // it waits (the caller pumps its window messages there). When it returns
    // false the request is given up at once: ok == false, abandoned == true.
    virtual HttpResult get(const QString& url, int timeoutMs, const std::function<bool()>& keepWaiting)
    {
        if (keepWaiting && !keepWaiting()) {
            HttpResult r;
            r.abandoned = true;
            return r;
        }
        return get(url, timeoutMs);
    }
};

// The whole set, as the App context hands it out. Pointers are never null once
// the context is built (real services in the program, doubles in tests).
struct Services {
    IMessageBox* msg = nullptr;
    IDialogs* dialogs = nullptr;
    IClock* clock = nullptr;
    ISleeper* sleeper = nullptr;
    IRandom* random = nullptr;
    IPump* pump = nullptr;
    IDesktop* desktop = nullptr;
    IInstanceLock* instance = nullptr;
    ISound* sound = nullptr;
    IHttp* http = nullptr;
};

} // namespace hk

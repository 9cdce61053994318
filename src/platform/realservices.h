#pragma once
// The real desktop behind the service interfaces: Qt dialogs, the system clock,
// libcurl, QtMultimedia. main.cpp builds one RealServices and hands out services().

#include "platform/services.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <random>

class QMediaPlayer;
class QAudioOutput;

namespace hk {

class QtMessageBox : public IMessageBox {
public:
    MsgAnswer show(const QString& text, MsgIcon icon, MsgButtons buttons,
                   const QString& title) override;
    MsgAnswer showAboveEveryWindow(const QString& text, MsgIcon icon, MsgButtons buttons,
                                   const QString& title) override;

private:
    MsgAnswer showBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title,
                      bool aboveEveryWindow);
};

class QtDialogs : public IDialogs {
public:
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString openFileName(const QString& title, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir,
                         const QString& filter) override;
};

// Makes a message box or dialog belong to the window that asked for it (the
// current form, FormRegistry::dialogOwner), which it then opens centred on, and
// keeps it on top while a window of the program is shown always on top (see
// keepsAWindowOnTop). Called before the dialog is shown.
void ownDialog(QWidget& dialog);

// Whether a window of the program other than `except` is on the screen and kept
// always on top (not minimised; menus and tool tips aside).
bool keepsAWindowOnTop(const QWidget* except = nullptr);

// "テキスト(*.txt)|*.txt|すべて|*.*" to Qt's "テキスト(*.txt);;すべて (*.*)".
QString qtFileFilter(const QString& filter);

// Japan time read off the system's clock, whatever the machine's zone.
class SystemClock : public IClock {
public:
    // utcNow gives the instant the clock reads; empty: the system's own. A test
    // stands the real clock on a chosen instant with it.
    explicit SystemClock(std::function<QDateTime()> utcNow = {}) : utcNow_(std::move(utcNow)) {}
    QDateTime now() const override;

private:
    std::function<QDateTime()> utcNow_;
};

class ThreadSleeper : public ISleeper {
public:
    void sleepMs(int ms) override;
};

// Uniform doubles in [0, 1) with 53 random bits; re-seedable.
class StdRandom : public IRandom {
public:
    StdRandom();
    double rnd() override;
    void randomize() override;
    void randomize(double seed) override;

private:
    std::mt19937_64 gen_;
};

class QtPump : public IPump {
public:
    void doEvents() override;
};

class QtDesktop : public IDesktop {
public:
    QtDesktop();
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    bool openFolder(const QString& path) override;
    bool openUrl(const QString& url) override;
    bool startCalculator() override;
    void setAlwaysOnTop(QWidget* window, bool onTop) override;

    // Reads the state back from the window itself.
    static bool isAlwaysOnTop(QWidget* window);
    // The programs tried in order by startCalculator (found on PATH).
    void setCalculatorCandidates(const QStringList& programs) { calculators_ = programs; }
    QString findCalculator() const;

private:
    QStringList calculators_;
};

// One program per application folder: an exclusive advisory lock (flock) on a
// hidden file in the folder itself, held for as long as this object lives. Every
// path to the folder (relative, through symbolic links, from another runtime
// folder or user) meets the same file, and the kernel lets go of the lock however
// the process ends, so a crash leaves nothing that keeps the next start out.
class LockFileInstance : public IInstanceLock {
public:
    static constexpr const char* kFileName = ".hoshikazu.lock";

    // fallbackFolder: where the lock goes when the application folder cannot hold
    // it (read-only with no lock file yet, or a file system without flock); empty:
    // the user's runtime folder (or a folder of the user's in the temporary one).
    explicit LockFileInstance(const QString& fallbackFolder = QString());
    ~LockFileInstance() override;
    LockFileInstance(const LockFileInstance&) = delete;
    LockFileInstance& operator=(const LockFileInstance&) = delete;

    bool anotherInstanceRuns(const QString& appFolder) override;
    // The file whose lock this run holds (empty while it holds none).
    QString lockPath() const { return path_; }
    // The lock file of appFolder in the fallback folder, named after the folder's
    // canonical path.
    QString fallbackPathFor(const QString& appFolder) const;

private:
    void release();
    QString fallbackFolder_;
    QString folder_;
    QString path_;
    int fd_ = -1;
};

// Sounds by alias. Where the machine has no audio output the aliases are kept
// and every command quietly does nothing.
class QtSound : public ISound {
public:
    QtSound();
    ~QtSound() override;
    bool open(const QString& path, const QString& alias) override;
    void playFromStart(const QString& alias) override;
    void stop(const QString& alias) override;
    void close(const QString& alias) override;

    bool isOpen(const QString& alias) const;

private:
    struct Channel {
        QString path;
        QMediaPlayer* player = nullptr;
        QAudioOutput* output = nullptr;
    };
    static QString key(const QString& alias) { return alias.toLower(); }
    void release(Channel& ch);
    bool audioAvailable();
    QHash<QString, Channel> channels_;
    bool audioChecked_ = false;
    bool audio_ = false;
};

// HTTP GET over libcurl.
class CurlHttp : public IHttp {
public:
    CurlHttp();
    HttpResult get(const QString& url, int timeoutMs) override;
    HttpResult get(const QString& url, int timeoutMs, const std::function<bool()>& keepWaiting) override;
};

// Decodes a body as the transport does: UTF-8 when it is valid UTF-8, CP932 otherwise.
QString decodeHttpBody(const QByteArray& body);
// The same, honouring a Shift-JIS charset named in the Content-Type header
// ("text/html; charset=Shift_JIS" reads the body as CP932 whatever its bytes).
QString decodeHttpBody(const QByteArray& body, const QByteArray& contentType);

class RealServices {
public:
    RealServices();
    RealServices(const RealServices&) = delete;
    RealServices& operator=(const RealServices&) = delete;
    Services services();

    QtMessageBox msg;
    QtDialogs dialogs;
    SystemClock clock;
    ThreadSleeper sleeper;
    StdRandom random;
    QtPump pump;
    QtDesktop desktop;
    LockFileInstance instance;
    QtSound sound;
    CurlHttp http;
};

} // namespace hk

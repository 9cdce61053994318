#pragma once
// The real desktop behind the service interfaces: Qt dialogs, the system clock,
// libcurl, QtMultimedia. main.cpp builds one RealServices and hands out services().

#include "platform/services.h"

#include <QHash>
#include <QLockFile>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <random>

class QMediaPlayer;
class QAudioOutput;

namespace hk {

class QtMessageBox : public IMessageBox {
public:
    MsgAnswer show(const QString& text, MsgIcon icon, MsgButtons buttons,
                   const QString& title) override;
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
// current form, FormRegistry::dialogOwner), which it then opens centred on.
void ownDialog(QWidget& dialog);

// "テキスト(*.txt)|*.txt|すべて|*.*" to Qt's "テキスト(*.txt);;すべて (*.*)".
QString qtFileFilter(const QString& filter);

class SystemClock : public IClock {
public:
    QDateTime now() const override;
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

// Holds a lock file for as long as it lives, once anotherInstanceRuns() took it.
class LockFileInstance : public IInstanceLock {
public:
    // Empty path: "hoshikazu.lock" in the user's runtime (or temporary) folder.
    explicit LockFileInstance(const QString& lockPath = QString());
    bool anotherInstanceRuns() override;
    QString lockPath() const { return path_; }
    // Before the first anotherInstanceRuns(): use another lock file (for example
    // pathFor(appDir), so that copies of the program in different folders, as a
    // test run starts them, do not see each other).
    void setLockPath(const QString& lockPath);
    // A lock file in the user's runtime (or temporary) folder named after appDir.
    static QString pathFor(const QString& appDir);

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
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

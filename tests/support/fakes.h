#pragma once
// Test doubles of the platform services. A test builds one FakeServices, scripts
// what the user and the world answer, runs the code and reads back what it did.
// Nothing here waits on a real delay or shows a real window.

#include "platform/services.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <random>

namespace hk::test {

// ---- message boxes -------------------------------------------------------
struct MsgRecord {
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString title;
};

class FakeMessageBox : public IMessageBox {
public:
    MsgAnswer show(const QString& text, MsgIcon icon, MsgButtons buttons,
                   const QString& title) override;

    // The next box answers this. With nothing scripted a box answers its first
    // button (Ok or Yes). A scripted answer the box does not offer fails the test.
    void pushAnswer(MsgAnswer answer) { answers_.append(answer); }
    // Runs while a box is "shown", before it answers (e.g. to change state as the
    // user could from another window).
    std::function<void(const MsgRecord&)> onShow;

    const QList<MsgRecord>& boxes() const { return boxes_; }
    int count() const { return static_cast<int>(boxes_.size()); }
    const MsgRecord& last() const { return boxes_.last(); }
    QStringList texts() const;
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }
    void clear() { boxes_.clear(); answers_.clear(); }

private:
    QList<MsgRecord> boxes_;
    QList<MsgAnswer> answers_;
};

// ---- input box and file dialogs -----------------------------------------
struct DialogRecord {
    enum Kind { Input, Open, Save } kind = Input;
    QString title;
    QString promptOrDir; // the prompt of an input box, the folder of a file dialog
    QString defaultOrFilter; // the default text of an input box, the filter of a file dialog
};

class FakeDialogs : public IDialogs {
public:
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString openFileName(const QString& title, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir,
                         const QString& filter) override;

    // Scripted answers per kind; an empty script (or an empty text) is a cancel.
    void pushInput(const QString& text) { inputs_.append(text); }
    void pushOpenFile(const QString& path) { opens_.append(path); }
    void pushSaveFile(const QString& path) { saves_.append(path); }

    const QList<DialogRecord>& calls() const { return calls_; }

private:
    QStringList inputs_, opens_, saves_;
    QList<DialogRecord> calls_;
};

// ---- time ----------------------------------------------------------------
class FakeClock : public IClock {
public:
    // Starts on Tuesday 30 September 2025, 12:57:00 in Japan.
    FakeClock();
    // Japan time, as the real clock gives it. A datetime in local time is taken as
    // the date and time on a clock in Japan, whatever the test's own zone; any
    // other datetime as the instant it is.
    QDateTime now() const override { return now_; }
    void set(const QDateTime& dt);
    void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }

private:
    QDateTime now_;
};

class FakeSleeper : public ISleeper {
public:
    explicit FakeSleeper(FakeClock* clock = nullptr) : clock_(clock) {}
    // Returns at once; advances the clock by ms and records it.
    void sleepMs(int ms) override;

    qint64 totalMs() const { return total_; }
    const QList<int>& calls() const { return calls_; }
    // Runs after each sleep (e.g. to end a wait loop after some turns).
    std::function<void(int ms)> onSleep;

private:
    FakeClock* clock_;
    qint64 total_ = 0;
    QList<int> calls_;
};

// ---- random --------------------------------------------------------------
class FakeRandom : public IRandom {
public:
    explicit FakeRandom(uint64_t seed = 1) : gen_(seed) {}
    // Scripted values come first, in order; after them a seeded generator.
    double rnd() override;
    void randomize() override { ++randomizeCalls_; }
    void randomize(double seed) override;

    void push(double value) { script_.append(value); }
    void setValues(const QList<double>& values) { script_ = values; }
    int randomizeCalls() const { return randomizeCalls_; }
    int rndCalls() const { return rndCalls_; }
    int pending() const { return static_cast<int>(script_.size()); }

private:
    QList<double> script_;
    std::mt19937_64 gen_;
    int randomizeCalls_ = 0;
    int rndCalls_ = 0;
};

// ---- message pump --------------------------------------------------------
class FakePump : public IPump {
public:
    void doEvents() override;
    int calls() const { return calls_; }
    // Runs at each pump: the moment the user (or a timer) may act.
    std::function<void()> onPump;
    // Also deliver the real pending Qt events (queued signals, deferred deletes).
    bool processQtEvents = false;

private:
    int calls_ = 0;
};

// ---- desktop -------------------------------------------------------------
class FakeDesktop : public IDesktop {
public:
    void setClipboardText(const QString& text) override
    {
        if (clipboardWorks)
            clipboard_ = text;
    }
    QString clipboardText() override { return clipboard_; }
    bool openFolder(const QString& path) override;
    bool openUrl(const QString& url) override;
    bool startCalculator() override;
    void setAlwaysOnTop(QWidget* window, bool onTop) override;

    bool isAlwaysOnTop(QWidget* window) const;
    const QStringList& openedFolders() const { return folders_; }
    const QStringList& openedUrls() const { return urls_; }
    int calculatorStarts() const { return calculators_; }

    // What the desktop answers (default: everything succeeds).
    bool folderResult = true;
    bool urlResult = true;
    bool calculatorResult = true;
    bool clipboardWorks = true; // false: another program holds the clipboard

private:
    QString clipboard_;
    QStringList folders_, urls_;
    int calculators_ = 0;
    QHash<QWidget*, bool> onTop_;
};

// ---- single instance -----------------------------------------------------
class FakeInstanceLock : public IInstanceLock {
public:
    bool anotherInstanceRuns(const QString& appFolder) override
    {
        ++calls_;
        folder_ = appFolder;
        return anotherRuns;
    }
    bool anotherRuns = false;
    int calls() const { return calls_; }
    // The application folder of the last question.
    QString folder() const { return folder_; }

private:
    int calls_ = 0;
    QString folder_;
};

// ---- sounds --------------------------------------------------------------
// Records each command as one line of text, so that a test reads the order of them:
// "open <path> alias <alias>", "play <alias> from 0", "stop <alias>", "close <alias>".
class FakeSound : public ISound {
public:
    bool open(const QString& path, const QString& alias) override;
    void playFromStart(const QString& alias) override;
    void stop(const QString& alias) override;
    void close(const QString& alias) override;

    const QStringList& commands() const { return commands_; }
    bool isOpen(const QString& alias) const { return open_.contains(alias.toLower()); }
    // Paths whose open fails (besides files that do not exist, when checkFiles).
    QSet<QString> failingPaths;
    // When set, open fails for a path that is not an existing file.
    bool checkFiles = false;
    void clear() { commands_.clear(); }

private:
    QStringList commands_;
    QSet<QString> open_;
};

// ---- HTTP ----------------------------------------------------------------
struct HttpRequest {
    QString url;
    int timeoutMs = 0;
};

class FakeHttp : public IHttp {
public:
    HttpResult get(const QString& url, int timeoutMs) override;

    // A page for one URL (exact match). Unknown URLs answer like an unreachable
    // host (ok == false), unless a handler is set.
    void setPage(const QString& url, const HttpResult& page) { pages_.insert(url, page); }
    std::function<HttpResult(const QString& url, int timeoutMs)> handler;
    const QList<HttpRequest>& requests() const { return requests_; }

    // A response with the given text as UTF-8 body.
    static HttpResult page(const QString& text, int status = 200,
                           const QString& dateHeader = QString());

private:
    QHash<QString, HttpResult> pages_;
    QList<HttpRequest> requests_;
};

// ---- the whole set -------------------------------------------------------
class FakeServices {
public:
    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    // Pointers to the doubles (or to the real HTTP client after useRealHttp()).
    Services services();
    // Sends HTTP requests over the network (to the loopback fixture server)
    // instead of to FakeHttp.
    void useRealHttp(bool real = true);

    FakeMessageBox msg;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeSleeper sleeper{&clock};
    FakeRandom random;
    FakePump pump;
    FakeDesktop desktop;
    FakeInstanceLock instance;
    FakeSound sound;
    FakeHttp http;

private:
    std::unique_ptr<IHttp> realHttp_;
    bool useReal_ = false;
};

} // namespace hk::test

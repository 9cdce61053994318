#pragma once
// An end asked for from outside the program: SIGINT (Ctrl+C in its terminal),
// SIGTERM and SIGHUP (the terminal gone) end the run as the main window's own
// exit does, saving what it saves and asking nothing.
//
// The signal handler only writes the signal's number into a pipe (all a handler
// may safely do); the event loop reads it and runs the end there, between two
// events, like any other command. The program takes the signals first thing in
// main (takeSignalsNow), before the application object exists: a signal that
// comes before anything can read the pipe waits in it.

#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace hk {

class Form;

class EndSignals : public QObject {
    Q_OBJECT
public:
    // `onSignal` runs in the event loop once per signal received, those that came
    // before the object too. One object at a time; its end gives the signals their
    // default action back, unless takeSignalsNow() took them for the whole run.
    explicit EndSignals(std::function<void(int)> onSignal, QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // False when the pipe or a handler could not be set up.
    bool isActive() const { return active_; }
    static const int handled[3]; // SIGINT, SIGTERM, SIGHUP

    // Takes the signals for the rest of the run; needs no application object.
    // False when the pipe or a handler could not be set up.
    static bool takeSignalsNow();
    // A signal came that no object has read yet.
    static bool pending();

private:
    void readSignals();
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    bool active_ = false;
    bool ownsHandlers_ = false;
};

// Ends the run through the root window's unload with the mode of a closing
// desktop session (no question), as soon as that is possible: a request during
// the start-up waits for it to finish, answering each question it asks meanwhile
// by the box's close button; a request while that window's own closing
// is already asking its question answers the question's close button and tries
// again once the question is gone. Any modal box open then is closed the same way.
class OutsideEnd : public QObject {
    Q_OBJECT
public:
    explicit OutsideEnd(Form& root, QObject* parent = nullptr);
    // The root window's load (the start-up) is over.
    void setReady();
    void request();
    bool requested() const { return requested_; }

private:
    void tryEnd();
    Form& root_;
    bool ready_ = false;
    bool requested_ = false;
    bool trying_ = false;
    QTimer* answering_ = nullptr; // closes the start-up's questions after a request
};

} // namespace hk

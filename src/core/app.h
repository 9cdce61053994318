#pragma once
// The App context: the shared application state, the services and the forms of
// one run. main.cpp builds one with the real services; every test builds its own
// with the doubles. Nothing in the program reaches a hidden global instead.

#include "core/appstate.h"
#include "core/loopctl.h"
#include "core/screens.h"
#include "core/windows.h"
#include "platform/services.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace hk {

class frmMain;
class frmWait;
class frmData;
class frmAddData;

struct App {
    Services svc;
    AppState st;

    // The application folder chosen on the command line (--app-dir) or by
    // HOSHIKAZU_APP_DIR; empty: the executable's folder. prcAppPath reads it.
    QString appDir;

    // Seams the core's failure paths use; main.cpp (or a test) wires them to the
    // main-window layer. Unset seams do nothing.
    std::function<void()> hideInfo;        // hides the notice window (frmInfo) while bytInfoOpen is 1
    std::function<void()> unloadMain;      // unloads the main window, which ends the run through its closing handler
    // Sets the count screen's condition controls from the conditions in force, as
    // the main window's back command needs them; the count screen's module sets it
    // when it is wired. Unset: there is no count screen in this build.
    std::function<void()> refillCountScreen;

    // Forms, one object each for the whole run; null until built.
    frmMain* fMain = nullptr;
    frmWait* fWait = nullptr;
    frmData* fData = nullptr;
    frmAddData* fAddData = nullptr;

    // Text fields of AppData.dat the loader could not take in exactly (undecodable
    // bytes, another encoding): field number -> the text the field loaded as and its
    // bytes in the file. The saver writes those bytes back while the setting still
    // holds that text, so a field the program could not read is never garbled.
    QHash<int, std::pair<QString, QByteArray>> appDataKeptFields;
    // The line the saver would have written for the settings as they were loaded:
    // while the settings still give it, the file is left as it is (a byte-order
    // mark or another encoding included).
    QByteArray appDataAsLoaded;

    // A text file of lines as the program read it (core/files.h): the lines its
    // text in memory begins with, and the bytes they were read from.
    struct TextAsLoaded {
        bool current = false; // the file holds exactly `lines` (missing or empty: none)
        bool exact = true;    // writing `lines` back would give `bytes`
        bool utf8 = false;    // `bytes` are UTF-8 (decodeText, platform/textfile.h)
        QStringList lines;
        QByteArray bytes;
    };
    // LogFolder/tempLog.dat as the start-up read it: the lines the kept log
    // (frmMain.List5) begins with until a log file takes them.
    TextAsLoaded keptLogAsLoaded;
    // InfoLog.txt as the start-up read it: the notice log (strInfoLog) begins with
    // its lines.
    TextAsLoaded infoLogAsLoaded;

    // The end of the run: the program's files it could not save (core/files.h,
    // noteUnsavedAtEnd), which the main window's end names to the user, or on
    // standard error for an end from outside. While `endMayStay` is set, the user
    // may still call the end off, so a window whose files could not be saved stays
    // open with what it holds.
    QStringList unsavedAtEnd;
    bool endMayStay = false;

    // The past-draw tables the fillers write and the exploration screens read;
    // each screen puts itself here when it is built.
    HistoryScreens screens;

    // How many wizard steps (core/wizardstep.h) run inside each other now.
    int wizardStepDepth = 0;

    // Every other window, by name (core/windows.h). Last member: its windows go
    // before the state they refer to.
    WindowDirectory windows;
};

// Lets the pending window events run once, so that a long task keeps the screen
// drawn and a cancel answered.
inline void doEvents(App& app)
{
    if (app.svc.pump)
        app.svc.pump->doEvents();
}

// The loop of one of the application's long commands: the window events run
// through `base`'s pump (the application's when it has none), and besides
// `base`'s own stops it ends on the program closing (bytEnd) and on the wait
// window's cancel or the command's own failure (bytErr).
inline LoopCtl appLoop(App& app, LoopCtl base = {})
{
    if (!base.pump && !base.pumpFn)
        base.pump = app.svc.pump;
    if (!base.bytEnd)
        base.bytEnd = &app.st.bytEnd;
    if (!base.bytErr)
        base.bytErr = &app.st.bytErr;
    return base;
}

} // namespace hk

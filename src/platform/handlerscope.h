#pragma once
// Which window's handler runs now.
//
// A window the program shows belongs to the window whose command opened it, not to
// whichever window has the keyboard as it appears: while a command runs, the window
// manager may hand the keyboard to a window beside the work (a screen hid itself, the
// memo kept on top took the keyboard), and that window must not become the owner of
// what the command opens. So every handler a window runs, of its controls or of its
// own (a click, a key, an access key, a close, an activation), runs inside a
// HandlerScope naming that window. Handlers nest: a command that pumps messages lets
// another window's handler run inside it, and what that one opens belongs to it; the
// outer command still opens for its own window once it goes on.

#include <QPointer>

class QWidget;

namespace hk {

class HandlerScope {
public:
    // What counts as a window of the program (a form, a widget); told by the forms,
    // so that this layer need not know them. Until told, nothing does.
    using IsWindow = bool (*)(const QObject* o);
    static void recogniseWindows(IsWindow isWindow);

    // `inWindow`: the window itself or anything inside it (a control). One that lies
    // in no window of the program, or in one not on the screen, names none and
    // leaves the outer scope in force.
    explicit HandlerScope(const QObject* inWindow);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

    // The window whose handler runs now, the innermost of the nested ones: the window
    // it last showed, once it showed one (see shownByCommand). Null when no handler
    // of a window runs (the program's start, the window system's own doing).
    static QWidget* opener();
    // `window` was shown by the handler running now: what that handler opens after
    // it (a box about it, a window from it) belongs to it, as when the user goes on
    // in it.
    static void shownByCommand(QWidget* window);
    // How many presses and keys of the user's the program had read (usersActsRead,
    // form_focus.h) as the innermost handler running now began; the count now where
    // none runs. What the user did after is read against it as a command ends.
    static quint64 usersActsAtStart();

private:
    // The window of the program `o` lies in, null when none.
    static QWidget* windowOf(const QObject* o);

    QPointer<QWidget> window_;
    quint64 actsAtStart_ = 0;
    HandlerScope* outer_ = nullptr;
    bool pushed_ = false;
};

} // namespace hk

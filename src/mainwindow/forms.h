#pragma once
// Reaching the other windows of the program by name. Each window is one object for
// the whole run, built by main.cpp (or a test) whether or not it is loaded; a window
// that does not exist in this build is simply never found.

#include "platform/form.h"

#include <QString>

namespace hk {

struct App;

// The window object named `name`, loaded or not: the one registered in app.windows,
// else a loaded or top-level window of that name; null when there is none.
Form* findFormObject(App& app, const QString& name);
// Unloads the window when it is loaded ("closing a window that is not open does
// nothing"); its own close handler may still refuse.
void closeForm(const QString& name);

} // namespace hk

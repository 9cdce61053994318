#pragma once
// The one way the program shows a message box: the application's title, and the
// rule that no box appears while the application is ending (bytEnd = 1): a question
// then counts as answered No (Cancel for OK/Cancel), a plain notice as OK.

#include "platform/services.h"

#include <QString>

namespace hk {

struct App;

inline const char* const kAppTitle = "Hoshikazu";

MsgAnswer msgBox(App& app, const QString& text, MsgIcon icon,
                 MsgButtons buttons = MsgButtons::Ok);

} // namespace hk

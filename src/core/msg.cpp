/*
 * Shows a message box through the message service, or, when the program is ending or no service is
 * set, answers without showing one: Ok for a lone Ok, Cancel for OkCancel, otherwise No.
 */
#include "core/msg.h"

#include "core/app.h"

namespace hk {

MsgAnswer msgBox(App& app, const QString& text, MsgIcon icon, MsgButtons buttons)
{
    if (app.st.bytEnd == 1 || !app.svc.msg) {
        switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::OkCancel: return MsgAnswer::Cancel;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
        case MsgButtons::YesNoDefaultNo: return MsgAnswer::No;
        }
        return MsgAnswer::No;
    }
    return app.svc.msg->show(text, icon, buttons, QString::fromLatin1(kAppTitle));
}

} // namespace hk

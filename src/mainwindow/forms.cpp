/*
 * Finds a window by name in the app's own list, then in the form registry, then among Qt's
 * top-level widgets, and closes a registered one by name.
 */
#include "mainwindow/forms.h"

#include "core/app.h"
#include "core/windows.h"

#include <QApplication>
#include <QWidget>

namespace hk {

Form* findFormObject(App& app, const QString& name)
{
    if (Form* f = findWindow(app, name))
        return f;
    if (Form* f = FormRegistry::find(name))
        return f;
    const QList<QWidget*> tops = QApplication::topLevelWidgets();
    // A widget of that name that is not a Form is passed over and the search goes on.
    for (QWidget* w : tops)
        if (w->objectName() == name)
            if (auto* f = qobject_cast<Form*>(w))
                return f;
    return nullptr;
}

void closeForm(const QString& name)
{
    if (Form* f = FormRegistry::find(name))
        f->unload(UnloadMode::Code);
}

} // namespace hk

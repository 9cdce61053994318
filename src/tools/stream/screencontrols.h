#pragma once
// Reaching another window's controls by the names they carry, as the stream
// screen reaches the sum and count screens: a control that is missing is simply
// skipped, so a screen built without it (or not built at all) costs nothing.

#include "core/screens.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <QStringList>

namespace hk::stream {

template <class T>
T* ctl(QWidget* w, const QString& name)
{
    return w ? w->findChild<T*>(name) : nullptr;
}

// The element `index` of a control array.
template <class T>
T* ctl(QWidget* w, const QString& name, int index)
{
    return findArrayMember<T>(w, name, index);
}

inline void setShown(QWidget* w, const QString& name, bool on)
{
    if (QWidget* c = ctl<QWidget>(w, name))
        c->setVisible(on);
}

inline void setEnabledOf(QWidget* w, const QString& name, bool on)
{
    if (QWidget* c = ctl<QWidget>(w, name))
        c->setEnabled(on);
}

inline void setCaptionOf(QWidget* w, const QString& name, const QString& text)
{
    if (auto* l = ctl<Label>(w, name))
        l->setCaption(text);
}

} // namespace hk::stream

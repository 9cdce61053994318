#include "platform/handlerscope.h"

#include "platform/form_focus.h"

#include <QWidget>

namespace hk {

namespace {
HandlerScope*& innermost()
{
    static HandlerScope* scope = nullptr;
    return scope;
}

HandlerScope::IsWindow& isWindowTest()
{
    static HandlerScope::IsWindow test = nullptr;
    return test;
}
} // namespace

void HandlerScope::recogniseWindows(IsWindow isWindow)
{
    isWindowTest() = isWindow;
}

QWidget* HandlerScope::windowOf(const QObject* o)
{
    const IsWindow isWindow = isWindowTest();
    if (!isWindow)
        return nullptr;
    for (; o; o = o->parent())
        if (isWindow(o))
            return qobject_cast<QWidget*>(const_cast<QObject*>(o));
    return nullptr;
}

HandlerScope::HandlerScope(const QObject* inWindow)
{
    // The user drives only a window on the screen: a handler of one that is not
    // (code sets a control of a window still loading, or hidden) runs for the
    // command that made it run.
    QWidget* w = windowOf(inWindow);
    if (!w || !w->isVisible())
        return;
    window_ = w;
    actsAtStart_ = usersActsRead();
    outer_ = innermost();
    innermost() = this;
    pushed_ = true;
}

HandlerScope::~HandlerScope()
{
    if (pushed_)
        innermost() = outer_;
}

QWidget* HandlerScope::opener()
{
    const HandlerScope* s = innermost();
    return s ? s->window_.data() : nullptr;
}

quint64 HandlerScope::usersActsAtStart()
{
    const HandlerScope* s = innermost();
    return s ? s->actsAtStart_ : usersActsRead();
}

void HandlerScope::shownByCommand(QWidget* window)
{
    if (HandlerScope* s = innermost(); s && window)
        s->window_ = window;
}

} // namespace hk

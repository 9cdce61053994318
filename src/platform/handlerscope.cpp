#include "platform/handlerscope.h"

#include "platform/form.h"

namespace hk {

namespace {
HandlerScope*& innermost()
{
    static HandlerScope* scope = nullptr;
    return scope;
}
} // namespace

Form* HandlerScope::formOf(const QObject* o)
{
    for (; o; o = o->parent())
        if (auto* f = qobject_cast<Form*>(const_cast<QObject*>(o)))
            return f;
    return nullptr;
}

HandlerScope::HandlerScope(const QObject* inWindow)
{
    // The user drives only a window on the screen: a handler of one that is not
    // (code sets a control of a window still loading, or hidden) runs for the
    // command that made it run.
    Form* f = formOf(inWindow);
    if (!f || !f->isVisible())
        return;
    form_ = f;
    outer_ = innermost();
    innermost() = this;
    pushed_ = true;
}

HandlerScope::~HandlerScope()
{
    if (pushed_)
        innermost() = outer_;
}

Form* HandlerScope::opener()
{
    const HandlerScope* s = innermost();
    return s ? s->form_.data() : nullptr;
}

void HandlerScope::shownByCommand(Form* f)
{
    if (HandlerScope* s = innermost(); s && f)
        s->form_ = f;
}

} // namespace hk

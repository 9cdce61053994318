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
    Form* f = formOf(inWindow);
    if (!f)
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

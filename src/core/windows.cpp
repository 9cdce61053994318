/*
 * Keeps one entry per window name and builds a registered window the first time it is asked for.
 * The free functions below all go through get(), so even findWindow can construct a window.
 * showWindow hands the window to its opener when one is set and otherwise shows it directly.
 */
#include "core/windows.h"

#include "core/app.h"
#include "platform/form.h"

namespace hk {

WindowDirectory::WindowDirectory() = default;

WindowDirectory::~WindowDirectory()
{
    // Newest first: a window built later may refer to one built before it.
    while (!owned_.empty())
        owned_.pop_back();
}

void WindowDirectory::add(const QString& name, Factory make)
{
    entries_[name] = Entry{std::move(make), nullptr, {}};
}

void WindowDirectory::addExisting(const QString& name, Form* form)
{
    entries_[name] = Entry{nullptr, form, {}};
}

void WindowDirectory::setOpener(const QString& name, std::function<void(Form&)> open)
{
    // An unknown name is ignored, and add() or addExisting() replaces the whole entry, opener
    // included, so the opener has to be set after the registration.
    auto it = entries_.find(name);
    if (it != entries_.end())
        it->second.open = std::move(open);
}

const std::function<void(Form&)>* WindowDirectory::opener(const QString& name) const
{
    auto it = entries_.find(name);
    if (it == entries_.end() || !it->second.open)
        return nullptr;
    return &it->second.open;
}

void WindowDirectory::remove(const QString& name)
{
    entries_.erase(name);
}

bool WindowDirectory::has(const QString& name) const
{
    return entries_.count(name) != 0;
}

Form* WindowDirectory::get(const QString& name)
{
    auto it = entries_.find(name);
    if (it == entries_.end())
        return nullptr;
    Entry& e = it->second;
    if (!e.form && e.make) {
        // A null result leaves the entry unbuilt, so the next get() calls the factory again.
        Form* f = e.make();
        if (!f)
            return nullptr;
        owned_.emplace_back(f);
        e.form = f;
    }
    return e.form;
}

Form* findWindow(App& app, const QString& name)
{
    return app.windows.get(name);
}

bool showWindow(App& app, const QString& name)
{
    Form* f = app.windows.get(name);
    if (!f)
        return false;
    if (const auto* open = app.windows.opener(name))
        (*open)(*f);
    else
        f->showForm();
    return true;
}

bool loadWindow(App& app, const QString& name)
{
    Form* f = app.windows.get(name);
    if (!f)
        return false;
    f->load();
    return true;
}

} // namespace hk

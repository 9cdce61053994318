#pragma once
// Windows find and open each other by name, as the program's screens always have:
// a screen never links against the screens it opens or that open it. Each window
// module registers its windows when main.cpp (or a test) wires it; a window that
// is not registered is not part of this build: opening it does nothing, and a wait
// for it ends at once.

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace hk {

struct App;
class Form;

class WindowDirectory {
public:
    using Factory = std::function<Form*()>;

    WindowDirectory();
    ~WindowDirectory();
    WindowDirectory(const WindowDirectory&) = delete;
    WindowDirectory& operator=(const WindowDirectory&) = delete;

    // `make` builds the window object on first use; the directory owns it until it
    // goes (windows are never deleted while the program runs). Registering a name
    // again replaces the entry (a test's stand-in for a real window).
    void add(const QString& name, Factory make);
    // A window object that lives elsewhere (the main window, a test's stand-in).
    void addExisting(const QString& name, Form* form);
    void remove(const QString& name);
    // How showWindow opens this window when it must do more than load and show it
    // (a screen whose opening shows itself once its data stands).
    void setOpener(const QString& name, std::function<void(Form&)> open);
    const std::function<void(Form&)>* opener(const QString& name) const;

    bool has(const QString& name) const;
    // The window object, built on first use; null when not registered.
    Form* get(const QString& name);
    template <class T> T* as(const QString& name) { return dynamic_cast<T*>(get(name)); }

private:
    struct Entry {
        Factory make;
        Form* form = nullptr;
        std::function<void(Form&)> open;
    };
    std::map<QString, Entry> entries_;
    std::vector<std::unique_ptr<Form>> owned_;
};

// Shows the window `name` modeless, loading it first when needed (its load handler
// runs then). False when no such window is part of this build.
bool showWindow(App& app, const QString& name);
// Loads the window without showing it; false when it is not part of this build.
bool loadWindow(App& app, const QString& name);
// The window object when it is part of this build (loaded or not), else null.
Form* findWindow(App& app, const QString& name);
template <class T> T* findWindowAs(App& app, const QString& name)
{
    return dynamic_cast<T*>(findWindow(app, name));
}

} // namespace hk

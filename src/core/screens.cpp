/*
 * Lets callers read another screen's lists and captions by name, and supplies the default bodies
 * of the table interfaces. A lookup tries the screen's own ListBox or Label first and falls back
 * to the IPastDrawTable it offers; with neither, or with no screen, the result is empty, so
 * callers need no null check.
 */
#include "core/screens.h"

#include "core/app.h"
#include "platform/controls.h"
#include "platform/form.h"

#include <QObject>

namespace hk {

// Casting a null pointer gives null, so a screen that is not registered and one without a table
// look the same to the caller.
IPastDrawTable* pastDrawTable(App& app, bool sum)
{
    return dynamic_cast<IPastDrawTable*>(sum ? app.screens.sosu : app.screens.kosu);
}

namespace {

template <class T>
T* ownControl(Form* screen, const QString& name)
{
    return screen ? screen->findChild<T*>(name) : nullptr;
}

// Casts from the form to the table interface its class may also implement; a null screen gives
// null.
const IPastDrawTable* tableOf(Form* screen) { return dynamic_cast<const IPastDrawTable*>(screen); }

} // namespace

QStringList screenListItems(Form* screen, const QString& list)
{
    if (auto* l = ownControl<ListBox>(screen, list))
        return l->items();
    QStringList out;
    if (const IPastDrawTable* t = tableOf(screen)) {
        const int n = t->listCount(list);
        out.reserve(n);
        for (int i = 0; i < n; ++i)
            out.append(t->listItem(list, i));
    }
    return out;
}

int screenListCount(Form* screen, const QString& list)
{
    if (auto* l = ownControl<ListBox>(screen, list))
        return l->listCount();
    const IPastDrawTable* t = tableOf(screen);
    return t ? t->listCount(list) : 0;
}

QString screenCaption(Form* screen, const QString& label)
{
    if (auto* l = ownControl<Label>(screen, label))
        return l->caption();
    const IPastDrawTable* t = tableOf(screen);
    return t ? t->caption(label) : QString();
}

// Returns a reference into n, so n must outlive the result; listOf() takes a copy.
const QString& pastColList(const PastDrawListNames& n, PastCol c)
{
    switch (c) {
    case PastCol::Kaisu: return n.kaisu;
    case PastCol::Hiduke: return n.hiduke;
    case PastCol::Youbi: return n.youbi;
    case PastCol::Deme: return n.deme;
    case PastCol::Sosu: return n.sosu;
    case PastCol::KnkkGk: return n.knkkGk;
    case PastCol::Kigu: return n.kigu;
    case PastCol::Eto: return n.eto;
    case PastCol::Rokuyo: return n.rokuyo;
    case PastCol::Getsurei: return n.getsurei;
    case PastCol::AveUd: return n.aveUd;
    case PastCol::Shinki: return n.shinki;
    }
    return n.kaisu;
}

void IFillTarget::setListItems(const QString& list, int index, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        setListItem(list, index + i, texts[i]);
}

void IPastDrawTable::selectTableRow(int row)
{
    for (PastCol c : {PastCol::Kaisu, PastCol::Hiduke, PastCol::Youbi, PastCol::Deme, PastCol::Sosu, PastCol::KnkkGk,
                      PastCol::Kigu, PastCol::Eto, PastCol::Rokuyo, PastCol::Getsurei, PastCol::AveUd, PastCol::Shinki})
        if (hasColumn(c))
            setListIndex(listOf(c), row);
}

// The interface is no QObject, so the search for the label starts from the object behind it;
// without a QObject or such a Label nothing is painted.
void IPastDrawTable::setLabelColors(const QString& label, uint32_t back, uint32_t fore)
{
    auto* self = dynamic_cast<QObject*>(this);
    if (Label* l = self ? self->findChild<Label*>(label) : nullptr) {
        l->setBackColor(back);
        l->setForeColor(fore);
    }
}

} // namespace hk

/*
 * Carries the feasibility check's progress and candidates to the wait window and the count screen,
 * and reads back the settings it asks for. Each method works on the live controls, so an answer
 * reflects what they show at that moment. Adding candidates appends, so a fresh run has to clear
 * them first.
 */
#include "wizard/count/kosucheckscreen.h"

#include "core/app.h"
#include "core/frmwait.h"
#include "core/waits.h"
#include "platform/vbfunc.h"
#include "wizard/count/frmkosu.h"

#include <algorithm>

namespace hk {

void KosuCheckScreen::showProgress(const QString& text)
{
    // A closed wait window stays closed: the progress is then not shown.
    if (app_.fWait && fncFormLoaded(app_, QStringLiteral("frmWait")))
        app_.fWait->Label3->setCaption(text);
}

void KosuCheckScreen::closeWait() { unloadWait(app_); }

void KosuCheckScreen::clearCandidates() { kosu_.List8->clear(); }

void KosuCheckScreen::addCandidates(const QStringList& texts) { addItemsInBatch(*kosu_.List8, texts); }

// An interval sum from 5 to 42 restricts nothing; 6 to 42 already would.
bool KosuCheckScreen::intervalRangeIsWhole() const
{
    const OptionButton* range = kosu_.Option4[2];
    return range && range->value() && vbVal(kosu_.Label17->caption()) == 5
        && vbVal(kosu_.Label19->caption()) == 42;
}

int KosuCheckScreen::pastDrawRows() const { return kosu_.List4->listCount(); }

QString KosuCheckScreen::weekdayCaption() const { return kosu_.Label31->caption(); }

void addItemsInBatch(ListBox& list, const QStringList& texts)
{
    QStringList ordered = texts;
    // compareListText has to match the list's own order, or rows would still be shifted into
    // place.
    if (list.sorted())
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const QString& a, const QString& b) { return compareListText(a, b) < 0; });
    const bool updates = list.updatesEnabled();
    list.setUpdatesEnabled(false);
    for (const QString& t : ordered)
        list.addItem(t);
    list.setUpdatesEnabled(updates);
}

} // namespace hk

/*
 * Reorders lists of number texts in place in two ways: random picks without replacement, and a
 * fixed ten-pass riffle. The prcShuffle routines choose the rules and hand a failed pass to
 * failShuffle, while a stop just returns. Events are pumped throughout, so bytEnd can become 1 in
 * the middle of a pass; a list whose shuffle was stopped may be short and must not be used.
 */
#include "core/shuffle.h"

#include "core/app.h"
#include "core/msg.h"
#include "core/rnd.h"
#include "core/waits.h"
#include "platform/vbfunc.h"

#include <cmath>
#include <optional>
#include <vector>

namespace hk {

namespace {

// Control comes back to the caller after the unload, so a routine working through several lists
// must return right after calling this.
void failShuffle(App& app, const QString& message)
{
    unloadWait(app);
    if (app.st.bytEnd != 1)
        msgBox(app, message, MsgIcon::Exclamation);
    // Set before unloadMain, so that whatever runs during the unload already sees the error flag.
    app.st.bytEndErr = 1;
    if (app.unloadMain)
        app.unloadMain();
}

std::optional<int16_t> itemValue(const QString& item) { return vbCInt(item); }

bool ending(const App& app) { return app.st.bytEnd == 1; }

// Ten passes of the riffle on one list. False on an item that is not a number.
bool riffle(App& app, QStringList& list, bool* stopped)
{
    // Taken once for all ten passes, since each pass writes back as many items as it read. Nothing
    // run by doEvents may shorten the list meanwhile, or list.at(i) would run past its end.
    const qsizetype n = list.size();
    const qsizetype h = n / 2;
    for (int pass = 0; pass < 10; ++pass) {
        doEvents(app);
        std::vector<int16_t> first, second, order;
        for (qsizetype i = 0; i < n; ++i) {
            doEvents(app);
            const auto v = itemValue(list.at(i));
            if (!v)
                return false;
            (i < h ? first : second).push_back(*v);
            if (ending(app)) {
                *stopped = true;
                // A stop is not a failure: true together with *stopped keeps the caller from
                // showing the error message.
                return true;
            }
        }
        // The second half is never the shorter one, so it drives the loop; with an odd count its
        // last item has no partner. For example, 1 2 3 4 5 splits into 1 2 and 3 4 5 and becomes 1
        // 3 2 4 5.
        for (size_t i = 0; i < second.size(); ++i) {
            if (i < first.size()) {
                doEvents(app);
                order.push_back(first[i]);
                if (ending(app)) {
                    *stopped = true;
                    return true;
                }
            }
            doEvents(app);
            order.push_back(second[i]);
            if (ending(app)) {
                *stopped = true;
                return true;
            }
        }
        // The list is emptied only once the new order is complete, so an unreadable item leaves it
        // whole; a stop during the refill leaves it short.
        list.clear();
        for (int16_t v : order) {
            doEvents(app);
            list.append(QString::number(v));
            if (ending(app)) {
                *stopped = true;
                return true;
            }
        }
        if (ending(app)) {
            *stopped = true;
            return true;
        }
    }
    return true;
}

} // namespace

PickOutcome pickWithoutReplacement(App& app, QStringList& list, const PickRules& rules)
{
    const LoopCtl& loop = rules.loop;
    const bool watched = rules.pace != PickPace::Unwatched;
    const bool everyStep = rules.pace == PickPace::EveryStep;
    const int n = rules.picks < 0 ? int(list.size()) : rules.picks;
    std::vector<int16_t> picks;
    picks.reserve(size_t(std::max(n, 0)));
    bool emptyMet = false;
    for (int i = 0; i < n; ++i) {
        loop.doEvents();
        if (everyStep && loop.stopped())
            return PickOutcome::Stopped;
        prcRndTiming(app);
        app.svc.random->randomize();
        // The range shrinks with each pick: five picks draw from 1 to 5, then 1 to 4, down to 1 to
        // 1. With fewer picks than items, only the front positions are reached: 3 picks from 10
        // items draw from the first three, and the other seven end up ahead of the picks.
        const int p = wholeFrom1To(n - i, rndSingle(app), rules.arith);
        if (everyStep && loop.stopped())
            return PickOutcome::Stopped;
        const bool there = p >= 1 && p <= list.size();
        const QString item = there ? list.at(p - 1) : QString();
        if (rules.read == PickRead::SkipEmpty && item.isEmpty()) {
            emptyMet = true;
        } else {
            // A pick past the end fails here under Number and Leading; under SkipEmpty its null
            // text counted as empty above.
            const auto v = !there ? std::nullopt
                : rules.read == PickRead::Leading ? vbCInt(vbVal(item)) : vbCInt(item);
            if (!v)
                return PickOutcome::Failed;
            picks.push_back(*v);
            list.removeAt(p - 1);
        }
        if (rules.pace == PickPace::Watched && loop.stopped())
            return PickOutcome::Stopped;
    }
    // The items already taken are not put back, so the list is short on this outcome too.
    if (emptyMet)
        return PickOutcome::EmptyMet;
    if (!watched)
        loop.doEvents();
    for (int16_t v : picks) {
        if (watched)
            loop.doEvents();
        if (everyStep && loop.stopped())
            return PickOutcome::Stopped;
        list.append(QString::number(v));
        if (rules.pace == PickPace::Watched && loop.stopped())
            return PickOutcome::Stopped;
    }
    return PickOutcome::Done;
}

// The number box and the pools stop only for the program's end.
static LoopCtl endingLoop(App& app) { return LoopCtl{app.svc.pump, &app.st.bytEnd}; }

void prcShuffle2(App& app, QStringList& List1)
{
    if (List1.isEmpty())
        return;  // nothing to pick from
    PickRules rules;
    rules.loop = endingLoop(app);
    if (pickWithoutReplacement(app, List1, rules) == PickOutcome::Failed)
        failShuffle(app, QStringLiteral("シャッフル2エラー、終了します。"));
}

void prcShuffleLst(App& app, QStringList& lst1All, QStringList& lst2All, QStringList& lst3All)
{
    PickRules rules;
    rules.pace = PickPace::Unwatched;
    rules.loop = endingLoop(app);
    for (QStringList* list : {&lst1All, &lst2All, &lst3All}) {
        if (pickWithoutReplacement(app, *list, rules) == PickOutcome::Failed) {
            failShuffle(app, QStringLiteral("シャッフル中にエラーしました。終了します。"));
            return;
        }
        // The unwatched pass ignores bytEnd and finishes its list, so the end is looked for
        // between lists.
        if (ending(app))
            return;
    }
}

void prcShuffle3(App& app, QStringList& List1)
{
    if (List1.size() < 2)
        return;  // one item or none: the order cannot change
    bool stopped = false;
    if (!riffle(app, List1, &stopped))
        failShuffle(app, QStringLiteral("シャッフル3エラー、終了します。"));
}

void prcShuffle4(App& app, QStringList& lst1All, QStringList& lst2All, QStringList& lst3All)
{
    for (QStringList* list : {&lst1All, &lst2All, &lst3All}) {
        if (list->size() < 2)
            continue;
        bool stopped = false;
        if (!riffle(app, *list, &stopped)) {
            failShuffle(app, QStringLiteral("シャッフル4中にエラーしました。終了します。"));
            return;
        }
        if (stopped)
            return;
    }
}

} // namespace hk

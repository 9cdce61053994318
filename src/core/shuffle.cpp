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

void failShuffle(App& app, const QString& message)
{
    unloadWait(app);
    if (app.st.bytEnd != 1)
        msgBox(app, message, MsgIcon::Exclamation);
    app.st.bytEndErr = 1;
    if (app.unloadMain)
        app.unloadMain();
}

std::optional<int16_t> itemValue(const QString& item) { return vbCInt(item); }

bool ending(const App& app) { return app.st.bytEnd == 1; }

// One pick-without-replacement pass. checkEnd: stop the moment bytEnd is 1 (after
// each pick and each item written back). False on an item that is not a number.
bool pickPass(App& app, QStringList& list, bool checkEnd, bool* stopped)
{
    const qsizetype n = list.size();
    std::vector<int16_t> picks;
    picks.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        doEvents(app);
        prcRndTiming(app);
        app.svc.random->randomize();
        const float r = rndSingle(app);
        const qsizetype m = list.size();
        qsizetype p = wholeFrom1To(int(m), r, WholeArith::Double);
        if (p > m)
            p = m;
        const auto v = itemValue(list.at(p - 1));
        if (!v)
            return false;
        picks.push_back(*v);
        list.removeAt(p - 1);
        if (checkEnd && ending(app)) {
            *stopped = true;
            return true;
        }
    }
    if (!checkEnd)
        doEvents(app);
    for (int16_t v : picks) {
        if (checkEnd)
            doEvents(app);
        list.append(QString::number(v));
        if (checkEnd && ending(app)) {
            *stopped = true;
            return true;
        }
    }
    return true;
}

// Ten passes of the riffle on one list. False on an item that is not a number.
bool riffle(App& app, QStringList& list, bool* stopped)
{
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
                return true;
            }
        }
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

void prcShuffle2(App& app, QStringList& List1)
{
    if (List1.isEmpty())
        return;  // nothing to pick from
    bool stopped = false;
    if (!pickPass(app, List1, true, &stopped))
        failShuffle(app, QStringLiteral("シャッフル2エラー、終了します。"));
}

void prcShuffleLst(App& app, QStringList& lst1All, QStringList& lst2All, QStringList& lst3All)
{
    for (QStringList* list : {&lst1All, &lst2All, &lst3All}) {
        bool stopped = false;
        if (!pickPass(app, *list, false, &stopped)) {
            failShuffle(app, QStringLiteral("シャッフル中にエラーしました。終了します。"));
            return;
        }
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

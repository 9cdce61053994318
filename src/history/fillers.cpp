/*
 * Fills the controls of the two history screens from the shared state in App: the past-draw table,
 * its almanac columns, the next-draw row and the statistics panel. The routines gather state and
 * control texts, pass them to calculation functions and write the results back through IFillTarget
 * and IStatPanel. The table has to come first, because it sets intListCount and the date column
 * that the almanac columns are read from. prcNextYotei steers the same almanac routines to single
 * labels through bytRokuyoTarget. Void routines report failure in bytErr; the two statistics
 * routines return false instead.
 */
#include "history/fillers.h"

#include "core/app.h"
#include "core/msg.h"
#include "core/waits.h"

namespace hk {

namespace {

// Common failure exit of the void routines. It only records the error and takes down the wait
// dialog, so the caller still has to return by itself.
void fail(App& app)
{
    unloadWait(app);
    app.st.bytErr = 1;
}

// The screen whose table is current, recorded in bytSosuGamen: the sum screen while
// it is loaded and visible, and while its own opening fills it (2) even when the
// count screen it is opened from is still loaded; when it is loaded but hidden
// otherwise, the count screen if that is loaded, else unchanged.
void chooseScreen(App& app, const HistoryScreens& s)
{
    const bool sosuLoaded = s.sosu && s.sosu->loaded();
    if (!sosuLoaded)
        app.st.bytSosuGamen = 0;
    else if (s.sosu->visible())
        app.st.bytSosuGamen = 1;
    else if (s.sosu->openingRuns())
        app.st.bytSosuGamen = 2;
    else if (s.kosu && s.kosu->loaded())
        app.st.bytSosuGamen = 0;
}

// An empty list name means the screen has no such column, and the items are dropped. This lets one
// filler serve both screens although each lacks a different column.
void writeColumn(IFillTarget& t, const QString& list, const QStringList& items)
{
    if (list.isEmpty())
        return;
    t.setListItems(list, 0, items);
}

// Reads rows 0 to rows - 1 without comparing rows with the length of the list, so the caller must
// pass a count that fits the column.
QStringList readColumn(const IFillTarget& t, const QString& list, int rows)
{
    QStringList items;
    items.reserve(rows);
    for (int i = 0; i < rows; ++i)
        items.append(t.listItem(list, i));
    return items;
}

} // namespace

// The names are matched to the fields of PastDrawListNames by position alone, so a new or moved
// field there needs the same change in both tables. The QString() entry marks the column this
// screen does not have.
const PastDrawListNames& sosuListNames()
{
    static const PastDrawListNames n{
        QStringLiteral("List7"), QStringLiteral("List8"), QStringLiteral("List10"), QStringLiteral("List6"),
        QStringLiteral("List1"), QString(), QStringLiteral("List4"), QStringLiteral("List11"),
        QStringLiteral("List5"), QStringLiteral("List9"), QStringLiteral("List2"), QStringLiteral("List3"),
        QStringLiteral("Label24"), QStringLiteral("Label27")};
    return n;
}

const PastDrawListNames& kosuListNames()
{
    static const PastDrawListNames n{
        QStringLiteral("List4"), QStringLiteral("List5"), QStringLiteral("List6"), QStringLiteral("List1"),
        QString(), QStringLiteral("List3"), QStringLiteral("List2"), QStringLiteral("List7"),
        QStringLiteral("List10"), QStringLiteral("List11"), QStringLiteral("List9"), QStringLiteral("List12"),
        QStringLiteral("Label8"), QStringLiteral("Label9")};
    return n;
}

// The result 0 is ambiguous: it is the age on the first day of a lunar month as well as the
// failure value. Only bytErr tells the two apart.
uint8_t fncKyurekiDay(App& app, const QString& strDate)
{
    doEvents(app);
    const auto age = moonAge(strDate);
    if (!age) {
        fail(app);
        return 0;
    }
    return *age;
}

// Wraps the calculation of the same name that takes a DemeListInput: picks the screen, copies the
// state in, then copies rows and results out. Results carrying a "set" flag are stored only when
// that flag is up, so otherwise the earlier state stays.
void prcDemeListSet(App& app, const HistoryScreens& screens)
{
    AppState& st = app.st;
    chooseScreen(app, screens);
    // Both 1 (visible) and 2 (opening) stand for the sum screen; only 0 selects the count screen.
    const bool sum = st.bytSosuGamen != 0;
    IFillTarget* t = sum ? screens.sosu : screens.kosu;
    const PastDrawListNames& names = sum ? sosuListNames() : kosuListNames();
    if (!t) {
        fail(app);
        return;
    }

    DemeListInput in;
    in.strSelData = st.strSelData;
    in.strSosuList = st.strSosuList;
    in.intDemeDataCnt = st.intDemeDataCnt;
    in.now = app.svc.clock->now();
    in.bytDrawNight = st.bytDrawNight;
    in.countScreen = !sum;
    const DemeListOutput out = prcDemeListSet(in, appLoop(app));

    const PastDrawRows& r = out.rows;
    // The columns are written before the outcome is looked at, so a faulty line still leaves the
    // rows before it on the screen.
    writeColumn(*t, names.deme, r.deme);
    writeColumn(*t, names.shinki, r.shinki);
    writeColumn(*t, names.aveUd, r.aveUd);
    writeColumn(*t, names.kigu, r.kigu);
    writeColumn(*t, names.knkkGk, r.knkkGk);
    writeColumn(*t, names.kaisu, r.kaisu);
    writeColumn(*t, names.hiduke, r.hiduke);
    writeColumn(*t, names.eto, r.eto);
    writeColumn(*t, names.youbi, r.youbi);

    st.strSelDataWork = out.strSelDataWork;
    if (out.upNumSet)
        st.bytUpNum = out.bytUpNum;
    st.bytDrawNight = out.bytDrawNight;
    if (out.marksSet) {
        // The marks are read back from rows 0 and 1 of the list, so this has to stay after the
        // shinki column has been written.
        t->setCaption(names.newestMark, QLatin1Char(' ') + t->listItem(names.shinki, 0));
        t->setCaption(names.previousMark, QLatin1Char(' ') + t->listItem(names.shinki, 1));
    }
    if (out.listCountSet)
        st.intListCount = out.intListCount;
    // Comes last so that the rows and state gained before the fault are already stored when the
    // error is raised.
    if (out.outcome == FillOutcome::Fault)
        fail(app);
}

// Works on one date label when bytRokuyoTarget is 1 or 2, otherwise on the whole table. In table
// mode it takes bytSosuGamen as it finds it, unlike prcKyurekiSet, which chooses the screen anew;
// the value must therefore be current from an earlier call.
void prcRokuyoSet(App& app, const HistoryScreens& screens)
{
    AppState& st = app.st;
    doEvents(app);
    if (st.bytRokuyoTarget == 1 || st.bytRokuyoTarget == 2) {
        IFillTarget* t = st.bytRokuyoTarget == 1 ? screens.sosu : screens.kosu;
        const QString from = st.bytRokuyoTarget == 1 ? QStringLiteral("Label137") : QStringLiteral("Label65");
        const QString to = st.bytRokuyoTarget == 1 ? QStringLiteral("Label140") : QStringLiteral("Label68");
        // A screen that is not there and a caption that gives no rokuyō both end up as an empty
        // name and share the failure path below.
        const auto name = t ? rokuyoOfDate(t->caption(from)) : std::nullopt;
        if (!name) {
            fail(app);
            return;
        }
        t->setCaption(to, QLatin1Char(' ') + *name);
        return;
    }
    const bool sum = st.bytSosuGamen == 1 || st.bytSosuGamen == 2;
    IFillTarget* t = sum ? screens.sosu : screens.kosu;
    if (!t) {
        fail(app);
        return;
    }
    const PastDrawListNames& names = sum ? sosuListNames() : kosuListNames();
    // A negative count is treated as an empty table, which also keeps the reserve in readColumn
    // from getting a negative size.
    const int rows = std::max<int>(0, st.intListCount);
    const RokuyoColumn col = rokuyoColumn(readColumn(*t, names.hiduke, rows), rows, appLoop(app));
    // The items are written even when the calculation failed; the error is raised afterwards.
    writeColumn(*t, names.rokuyo, col.items);
    if (col.failed)
        fail(app);
}

// Follows the same two modes as prcRokuyoSet. The screen is chosen again only for the table; in
// label mode bytRokuyoTarget alone decides and bytSosuGamen is left as it was.
void prcKyurekiSet(App& app, const HistoryScreens& screens)
{
    AppState& st = app.st;
    doEvents(app);
    if (st.bytRokuyoTarget == 1 || st.bytRokuyoTarget == 2) {
        IFillTarget* t = st.bytRokuyoTarget == 1 ? screens.sosu : screens.kosu;
        if (!t) {
            fail(app);
            return;
        }
        const QString from = st.bytRokuyoTarget == 1 ? QStringLiteral("Label137") : QStringLiteral("Label65");
        const QString to = st.bytRokuyoTarget == 1 ? QStringLiteral("Label141") : QStringLiteral("Label69");
        // After a failure the age is 0 and the label still receives " 0"; bytErr is what marks the
        // value as not valid.
        const uint8_t age = fncKyurekiDay(app, almanacDateText(t->caption(from)));
        t->setCaption(to, QLatin1Char(' ') + QString::number(age));
        return;
    }
    chooseScreen(app, screens);
    const bool sum = st.bytSosuGamen != 0;
    IFillTarget* t = sum ? screens.sosu : screens.kosu;
    if (!t) {
        fail(app);
        return;
    }
    const PastDrawListNames& names = sum ? sosuListNames() : kosuListNames();
    const int rows = std::max<int>(0, st.intListCount);
    const MoonAgeColumn col = moonAgeColumn(readColumn(*t, names.hiduke, rows), rows, appLoop(app));
    writeColumn(*t, names.getsurei, col.items);
    if (col.failed)
        fail(app);
}

// Computes the next draw from three captions of the sum screen, shows it in Label136 to Label139,
// then has the rokuyō and moon age added. Label137 must be filled before those calls, since both
// read their date from it.
void prcNextYotei(App& app, const HistoryScreens& screens)
{
    AppState& st = app.st;
    IFillTarget* t = screens.sosu;
    bool ok = false, stopped = false;
    if (t) {
        const NextDrawLabels l = prcNextYotei(t->caption(QStringLiteral("Label115")),
                                              t->caption(QStringLiteral("Label116")),
                                              t->caption(QStringLiteral("Label121")), app.svc.clock->now(),
                                              st.bytDrawNight, appLoop(app));
        // Stored before the result is judged, so the flag is carried over even when the
        // calculation did not succeed.
        st.bytDrawNight = l.bytDrawNight;
        // Labels without a value keep their old caption, so a partial result does not blank the
        // row.
        if (l.number)
            t->setCaption(QStringLiteral("Label136"), *l.number);
        if (l.date)
            t->setCaption(QStringLiteral("Label137"), *l.date);
        if (l.weekday)
            t->setCaption(QStringLiteral("Label138"), *l.weekday);
        if (l.sign)
            t->setCaption(QStringLiteral("Label139"), *l.sign);
        ok = l.ok;
        stopped = l.stopped;
    }
    // Without a sum screen both ok and stopped are still false, so that case takes the error path
    // with the message.
    if (!ok) {
        st.bytRokuyoTarget = 0;
        // A walk stopped by the wait dialog or the program's end leaves the row
        // unfinished; whoever set the flag reports it.
        if (stopped)
            return;
        // The wait dialog is unloaded before the message box opens. At the program's end the error
        // is recorded but no message appears.
        fail(app);
        if (st.bytEnd != 1)
            msgBox(app, QStringLiteral("次回の予定を表示中にエラーしました。"), MsgIcon::Exclamation);
        return;
    }
    // Points both almanac routines at the sum screen's date label. The flag must return to 0
    // afterwards, or their next call would fill the label instead of the table.
    st.bytRokuyoTarget = 1;
    prcRokuyoSet(app, screens);
    // The moon age is skipped once the rokuyō step has failed or the program is ending, so one bad
    // date is not processed twice.
    if (st.bytEnd != 1 && st.bytErr != 1)
        prcKyurekiSet(app, screens);
    st.bytRokuyoTarget = 0;
}

// Lays out the panel for bytTokeiMode and writes the counts of modes 1 and 2. True also covers a
// stop by bytEnd or bytErr, so it does not prove the panel is complete; false means a missing
// control or counts that could not be made.
bool prcKosuTkSet(App& app, const HistoryScreens& screens)
{
    using P = IStatPanel::Part;
    AppState& st = app.st;
    if (st.bytEnd == 1)
        return true;
    IFillTarget* t = screens.kosu;
    IStatPanel* panel = screens.kosuPanel;
    if (!t || !panel)
        return false;
    auto stop = [&] { return st.bytEnd == 1 || st.bytErr == 1; };
    const uint8_t mode = st.bytTokeiMode;
    // The length of List4 serves as the row count for List2 and List3 too, which relies on the
    // columns being filled row for row.
    const int n = t->listCount(QStringLiteral("List4"));

    // Brings pairs 30 to 36 forward again after mode 2 has sent them to the back.
    auto toFront3036 = [&] {
        for (int i = 30; i <= 36; ++i) {
            panel->bringToFront(P::Header, i);
            panel->bringToFront(P::Value, i);
        }
    };
    // Undoes the wide layout of mode 2 for pairs 0 to 6. Pair 7 is the model for position and
    // width, so its value control must keep its own geometry.
    auto modelGeometry = [&] {
        for (int i = 0; i <= 6; ++i) {
            panel->setWidth(P::Header, i, 375);
            panel->setLeft(P::Value, i, panel->left(P::Value, 7));
            panel->setWidth(P::Value, i, panel->width(P::Value, 7));
        }
    };

    doEvents(app);
    if (mode == 0) {
        toFront3036();
        if (stop()) return true;
        modelGeometry();
        if (stop()) return true;
        // Only headers and background colours are set here; the value captions of mode 0 are left
        // to prcBunpuSet.
        for (int i = 0; i < 43; ++i) {
            panel->setCaption(P::Header, i, statHeader(0, i));
            panel->setBackColor(P::Header, i, kStatWhite);
            panel->setBackColor(P::Value, i, kStatWhite);
        }
        if (stop()) return true;
        panel->setFrameCaption(statFrameCaption(0));
        return true;
    }
    if (mode == 1) {
        // Counted before the panel is touched, so a failure in this mode leaves the previous
        // display whole. Mode 2 counts after its layout, and a failure there leaves the blanked
        // panel.
        const auto counts = kosuTkCounts(1, {}, readColumn(*t, QStringLiteral("List3"), n), n);
        if (!counts)
            return false;
        if (stop()) return true;
        toFront3036();
        modelGeometry();
        if (stop()) return true;
        for (int i = 0; i < 38; ++i) {
            panel->setCaption(P::Header, i, statHeader(1, i));
            panel->setBackColor(P::Header, i, kStatWhite);
            panel->setForeColor(P::Value, i, kStatBlack);
            panel->setBackColor(P::Value, i, kStatWhite);
        }
        for (int i = 0; i < 38; ++i)
            panel->setCaption(P::Value, i, QString::number((*counts)[i]));
        if (stop()) return true;
        // Mode 1 uses pairs 0 to 37; the remaining five are emptied and greyed.
        for (int i = 38; i < 43; ++i) {
            panel->setCaption(P::Header, i, QString());
            panel->setCaption(P::Value, i, QString());
            panel->setBackColor(P::Header, i, kStatGrey);
            panel->setBackColor(P::Value, i, kStatGrey);
        }
        panel->setFrameCaption(statFrameCaption(1));
        return true;
    }
    if (mode == 2) {
        // Mode 2 uses only pairs 0 to 6. The others are emptied and sent behind, because the
        // widened pairs need their room.
        for (int i = 7; i < 43; ++i) {
            panel->setBackColor(P::Header, i, kStatGrey);
            panel->setCaption(P::Header, i, QString());
            panel->setBackColor(P::Value, i, kStatGrey);
            panel->setCaption(P::Value, i, QString());
            panel->sendToBack(P::Value, i);
            panel->sendToBack(P::Header, i);
        }
        // Sent back once more after all the others, so that these pairs end up lowest in the
        // stacking order.
        for (int i = 30; i <= 36; ++i) {
            panel->sendToBack(P::Value, i);
            panel->sendToBack(P::Header, i);
        }
        if (stop()) return true;
        // Headers grow by 600, from 375 to 975, and the values move right by the same 600 measured
        // from pair 7, so header and value keep their spacing.
        for (int i = 0; i <= 6; ++i) {
            panel->setWidth(P::Header, i, 975);
            panel->setLeft(P::Value, i, panel->left(P::Value, 7) + 600);
            panel->setWidth(P::Value, i, 600);
        }
        for (int i = 0; i < 43; ++i)
            panel->setForeColor(P::Value, i, kStatBlack);
        if (stop()) return true;
        const auto counts = kosuTkCounts(2, readColumn(*t, QStringLiteral("List2"), n), {}, n);
        if (!counts)
            return false;
        for (int i = 0; i < 7; ++i) {
            panel->setCaption(P::Header, i, statHeader(2, i));
            panel->setCaption(P::Value, i, QString::number((*counts)[i]));
        }
        panel->setFrameCaption(statFrameCaption(2));
        return true;
    }
    return true;
}

// Writes the distribution over the layout made by prcKosuTkSet, in two passes: first the values
// and their total, then the colours. It does not look at bytEnd or bytErr itself.
bool prcBunpuSet(App& app, const HistoryScreens& screens)
{
    using P = IStatPanel::Part;
    IFillTarget* t = screens.kosu;
    IStatPanel* panel = screens.kosuPanel;
    if (!t || !panel)
        return false;
    const uint8_t mode = app.st.bytTokeiMode;
    auto column = [&](const QString& list) { return readColumn(*t, list, t->listCount(list)); };
    doEvents(app);
    // Only the column the mode needs is read; the other two are passed as empty lists.
    const auto counts = bunpuCounts(mode, mode == 0 ? column(QStringLiteral("List1")) : QStringList(),
                                    mode == 2 ? column(QStringLiteral("List2")) : QStringList(),
                                    mode == 1 ? column(QStringLiteral("List3")) : QStringList());
    if (!counts)
        return false;
    const int pairs = statPairsInUse(mode);
    if (pairs == 0)
        return true;
    // The total of the counts is 16-bit too (statistic 0 adds six per row): past it
    // the values written so far stay and the caller reports the error.
    int total = 0;
    for (int i = 0; i < pairs; ++i) {
        panel->setCaption(P::Value, i, QString::number((*counts)[i]));
        panel->setForeColor(P::Value, i, kStatBlack);
        // The caption of pair i is already written when the limit is tested. With six per row,
        // 5461 rows total 32766 and pass, while 5462 rows total 32772 and fail.
        if ((*counts)[i] > 0 && (total += (*counts)[i]) > kStatCountMax)
            return false;
    }
    const BunpuSummary sum = bunpuSummary(mode, *counts);
    panel->setAverageCaption(sum.meanText);

    doEvents(app);
    for (int i = 0; i < pairs; ++i) {
        panel->setBackColor(P::Header, i, kStatWhite);
        panel->setBackColor(P::Value, i, kStatWhite);
        if (mode != 2)
            panel->setForeColor(P::Header, i, kStatGreen);
        panel->setForeColor(P::Value, i, sum.red[i] ? kStatRed : kStatBlack);
    }
    // Grey text on grey hides whatever caption an unused pair still holds, so the captions need
    // not be cleared here.
    for (int i = pairs; i < 43; ++i) {
        panel->setBackColor(P::Header, i, kStatGrey);
        panel->setForeColor(P::Header, i, kStatGrey);
        panel->setBackColor(P::Value, i, kStatGrey);
        panel->setForeColor(P::Value, i, kStatGrey);
    }
    return true;
}

} // namespace hk

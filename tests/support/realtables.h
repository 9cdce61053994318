#pragma once
// The sum and count screens' past-draw tables as stand-ins, filled by the real
// history fillers from the real history file (2,037 draws, newest first), for the
// screens that read or move those tables.

#include "core/app.h"
#include "core/appstate.h"
#include "core/waits.h"
#include "history/fillers.h"
#include "history/historyfile.h"
#include "support/standins.h"

namespace hk::test {

// Fills `table` (standing in for the sum screen when sum, else the count screen)
// with the newest `rows` draws of the real history. False when the fill failed.
inline bool fillRealTable(App& app, StandInTable& table, bool sum, int rows = 2037)
{
    QString data;
    if (!prcDemeDataOpen(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"), data))
        return false;
    app.st.strDemeData = data;
    app.st.intDemeDataCnt = 2037;
    prcSosuCalc(app);
    QStringList lines = data.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(0, rows);
    app.st.strSelData = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    StandInTable other(sum ? QStringLiteral("frmKosuX") : QStringLiteral("frmSosuX"),
                       sum ? kosuListNames() : sosuListNames());
    HistoryScreens screens;
    (sum ? screens.sosu : screens.kosu) = &table;
    (sum ? screens.kosu : screens.sosu) = &other;
    if (sum) {
        table.setColumn(PastCol::Sosu, app.st.strSosuData.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(0, rows));
        table.load();
        table.show();
        app.st.bytSosuGamen = 1;
    } else {
        app.st.bytSosuGamen = 0;
        table.load();
    }
    app.st.bytErr = 0;
    prcDemeListSet(app, screens);
    if (app.st.bytErr == 0)
        prcRokuyoSet(app, screens);
    if (app.st.bytErr == 0)
        prcKyurekiSet(app, screens);
    unloadWait(app);
    other.unload();
    const bool ok = app.st.bytErr == 0;
    app.st.bytErr = 0;
    return ok;
}

} // namespace hk::test

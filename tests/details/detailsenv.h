#pragma once
// One run of the details screen for the tests: the service doubles, and stand-ins for
// the sum and count screens whose past-draw tables are filled from the real history
// by the history fillers (every column as the real screens show it).

#include "core/app.h"
#include "core/appstate.h"
#include "core/waits.h"
#include "details/frmjkn.h"
#include "history/almanaccolumns.h"
#include "history/fillers.h"
#include "history/historyfile.h"
#include "history/pastdrawtable.h"
#include "support/fakes.h"
#include "support/standins.h"

#include <QDateTime>

namespace hk::test {

// Every column of the real history's table, newest first, computed once.
struct RealTable {
    PastDrawRows rows;
    QStringList sosu, rokuyo, getsurei;
    RealTable()
    {
        QString deme, sosuData, sosuList;
        prcDemeDataOpen(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"), deme);
        prcSosuCalc(deme, sosuData, sosuList);
        DemeListInput in;
        in.strSelData = deme;
        in.strSosuList = sosuList;
        in.intDemeDataCnt = 2037;
        in.now = QDateTime(QDate(2025, 9, 27), QTime(10, 0));
        in.bytDrawNight = 1;
        in.countScreen = true;
        rows = prcDemeListSet(in).rows;
        for (const QString& d : rows.deme) {
            int s = 0;
            for (const QString& f : d.split(QLatin1Char(',')))
                s += f.toInt();
            sosu << QString::number(s);
        }
        rokuyo = rokuyoColumn(rows.hiduke, int(rows.hiduke.size())).items;
        getsurei = moonAgeColumn(rows.hiduke, int(rows.hiduke.size())).items;
    }
    int size() const { return int(rows.deme.size()); }
};

inline const RealTable& realTable()
{
    static const RealTable t;
    return t;
}

// Fills a stand-in with the first `count` rows of the real table and the strip labels
// of the newest, previous and next draw.
inline void fillStandIn(StandInTable& s, bool sum, int count)
{
    const RealTable& t = realTable();
    const auto first = [count](const QStringList& l) { return l.mid(0, count); };
    s.setColumn(PastCol::Kaisu, first(t.rows.kaisu));
    s.setColumn(PastCol::Hiduke, first(t.rows.hiduke));
    s.setColumn(PastCol::Youbi, first(t.rows.youbi));
    s.setColumn(PastCol::Deme, first(t.rows.deme));
    s.setColumn(PastCol::Sosu, first(t.sosu));
    s.setColumn(PastCol::KnkkGk, first(t.rows.knkkGk));
    s.setColumn(PastCol::Kigu, first(t.rows.kigu));
    s.setColumn(PastCol::Eto, first(t.rows.eto));
    s.setColumn(PastCol::Rokuyo, first(t.rokuyo));
    s.setColumn(PastCol::Getsurei, first(t.getsurei));
    s.setColumn(PastCol::AveUd, first(t.rows.aveUd));
    s.setColumn(PastCol::Shinki, first(t.rows.shinki));
    if (sum) {
        s.setCaption(QStringLiteral("Label109"), QStringLiteral("月木データ  "));
        s.setCaption(QStringLiteral("Label115"), QStringLiteral("  ") + t.rows.kaisu[0]);
        s.setCaption(QStringLiteral("Label123"), t.rows.kaisu[1]);
        s.setCaption(QStringLiteral("Label136"), QString::number(t.rows.kaisu[0].toInt() + 1));
        s.setCaption(QStringLiteral("Label119"), t.sosu[0]);
    } else {
        s.setCaption(QStringLiteral("Label31"), QStringLiteral("月木データ"));
        s.setCaption(QStringLiteral("Label43"), t.rows.kaisu[0]);
        s.setCaption(QStringLiteral("Label48"), t.rows.knkkGk[0]);
        s.setCaption(QStringLiteral("Label47"), t.rows.kigu[0]);
    }
}

struct DetailsEnv {
    FakeServices fx;
    App app;
    StandInTable sosu{QStringLiteral("frmSosu"), sosuListNames()};
    StandInTable kosu{QStringLiteral("frmKosu"), kosuListNames()};

    explicit DetailsEnv(int rows = 400)
    {
        app.svc = fx.services();
        prcAppDataDefault(app.st);
        app.st.bytDataMode = 0; // every draw
        sosu.wireInto(app, true);
        kosu.wireInto(app, false);
        fillStandIn(sosu, true, rows);
        fillStandIn(kosu, false, rows);
        sosu.load();
        kosu.load();
        wireDetails(app);
    }
    ~DetailsEnv()
    {
        app.st.bytEnd = 1;
        if (Form* f = FormRegistry::find(QStringLiteral("frmJkn")))
            f->unload();
        sosu.unload();
        kosu.unload();
    }

    frmJkn& jkn() { return *findWindowAs<frmJkn>(app, QStringLiteral("frmJkn")); }

    // What an opener does: the hand-over record, show, wait, and the unload when the
    // load failed. True when the window stays open.
    bool open(int code, const QString& value, int match = 0)
    {
        AppState& st = app.st;
        st.bytJknClose = 0;
        st.strJknValue = value;
        st.bytJknColumn = uint8_t(code);
        st.bytJknMatch = uint8_t(match);
        showWindow(app, QStringLiteral("frmJkn"));
        prcWaitJkn(app);
        if (st.bytJknClose == 1) {
            jkn().unload();
            st.bytJknClose = 0;
            return false;
        }
        return true;
    }

    // Double-clicks a data cell of the grid.
    void dbl(int row, int col)
    {
        frmJkn& j = jkn();
        j.MSFlexGrid2->setRow(row);
        j.MSFlexGrid2->setCol(col);
        j.MSFlexGrid2_DblClick();
    }
    int dataRows() { return jkn().MSFlexGrid2->rows() - 2; }
    QString cell(int r, int c) { return jkn().MSFlexGrid2->textMatrix(r, c); }
};

} // namespace hk::test

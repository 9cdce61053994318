#pragma once
// The count screen's past-draw table of the real history (2,037 draws, both
// weekdays), filled by the history fillers into a stand-in table once per test
// program.

#include "core/app.h"
#include "history/fillers.h"
#include "history/historyfile.h"
#include "support/fakes.h"
#include "support/standins.h"
#include "wizard/count/kosupanel_table.h"

#include <gtest/gtest.h>

namespace hk::test {

// Loads the fixture history into app.st as the data-count screen leaves it (all
// draws chosen) and sets the clock after the last draw.
inline void loadRealHistory(App& app, FakeServices& fakes)
{
    fakes.clock.set(QDateTime(QDate(2025, 9, 27), QTime(10, 0)));
    ASSERT_TRUE(prcDemeDataOpen(QStringLiteral(HK_FIXTURES_DIR "/loto6-history-2037.txt"), app.st.strDemeData));
    prcSosuCalc(app);
    ASSERT_EQ(app.st.bytErr, 0);
    app.st.strSelData = app.st.strDemeData;
    app.st.intDemeDataCnt = 2037;
}

inline const KosuTable& realKosuTable()
{
    static const KosuTable table = [] {
        FakeServices fakes;
        App app;
        app.svc = fakes.services();
        loadRealHistory(app, fakes);
        StandInTable t(QStringLiteral("frmKosu"), kosuListNames());
        HistoryScreens screens{nullptr, &t, nullptr};
        prcDemeListSet(app, screens);
        prcRokuyoSet(app, screens);
        prcKyurekiSet(app, screens);
        EXPECT_EQ(app.st.bytErr, 0);
        return readKosuTable(t);
    }();
    return table;
}

} // namespace hk::test

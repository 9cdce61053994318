#pragma once
// The history fillers on the shared state and the screens: the past-draw table
// (prcDemeListSet), its rokuyō and moon-age columns and the next-draw labels
// (prcRokuyoSet, prcKyurekiSet), the sum screen's next-draw row (prcNextYotei) and
// the count screen's statistics panel (prcKosuTkSet, prcBunpuSet).
//
// The screens themselves live in other layers; they hand their controls to these
// routines through the interfaces of core/screens.h, by the controls' own names.

#include "core/screens.h"
#include "history/almanaccolumns.h"
#include "history/kyureki.h"
#include "history/nextdraw.h"
#include "history/pastdrawtable.h"
#include "history/statpanel.h"

#include <QString>
#include <cstdint>

namespace hk {

struct App;

const PastDrawListNames& sosuListNames(); // frmSosu: List7, List8, List10, List6, List1, -, List4, List11, List5, List9, List2, List3
const PastDrawListNames& kosuListNames(); // frmKosu: List4, List5, List6, List1, -, List3, List2, List7, List10, List11, List9, List12

// Moon age of a date text, 0 after a failure (which unloads the wait dialog and sets
// bytErr to 1).
uint8_t fncKyurekiDay(App& app, const QString& strDate);

// Fills the current screen's past-draw table from strSelData (bytSosuGamen decides
// the screen: the sum screen while it is loaded and visible). Sets intListCount,
// bytDrawNight, strSelDataWork and bytUpNum; a line that gives no row ends it with
// bytErr = 1 and the wait dialog unloaded, keeping the rows written.
void prcDemeListSet(App& app, const HistoryScreens& screens);
// Rokuyō and moon age of the table's rows (bytRokuyoTarget 0), or of the next-draw
// date label of the sum screen (1) or the count screen (2).
void prcRokuyoSet(App& app, const HistoryScreens& screens);
void prcKyurekiSet(App& app, const HistoryScreens& screens);
// The sum screen's next-draw row; an error shows "次回の予定を表示中にエラーしました。".
void prcNextYotei(App& app, const HistoryScreens& screens);
// The count screen's statistics panel for bytTokeiMode: layout and counts, then the
// distribution's values, mean and marking. False on an interval-sum row that is not
// a number, or a count or a total of counts past 32767: the caller reports it.
bool prcKosuTkSet(App& app, const HistoryScreens& screens);
bool prcBunpuSet(App& app, const HistoryScreens& screens);

} // namespace hk

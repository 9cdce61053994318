#pragma once
// The history fillers on the shared state and the screens: the past-draw table
// (prcDemeListSet), its rokuyō and moon-age columns and the next-draw labels
// (prcRokuyoSet, prcKyurekiSet), the sum screen's next-draw row (prcNextYotei) and
// the count screen's statistics panel (prcKosuTkSet, prcBunpuSet).
//
// The screens themselves live in other layers; they hand their controls to these
// routines through the two small interfaces below, by the controls' own names.

#include "history/almanaccolumns.h"
#include "history/kyureki.h"
#include "history/nextdraw.h"
#include "history/pastdrawtable.h"
#include "history/statpanel.h"

#include <QString>
#include <cstdint>

namespace hk {

struct App;

// A wizard screen's lists and labels, by name ("List7", "Label24").
class IFillTarget {
public:
    virtual ~IFillTarget() = default;
    virtual bool loaded() const = 0;   // the screen's form is loaded
    virtual bool visible() const = 0;
    virtual int listCount(const QString& list) const = 0;
    virtual QString listItem(const QString& list, int index) const = 0; // "" when missing
    // Replaces item `index`, or appends it when the list holds exactly `index` items.
    virtual void setListItem(const QString& list, int index, const QString& text) = 0;
    virtual QString caption(const QString& label) const = 0;
    virtual void setCaption(const QString& label, const QString& text) = 0;
};

// The count screen's statistics panel: label pairs lblH(i) / lblB(i), i = 0..42,
// its frame Frame5 and the mean label lblAve. Geometry in twips, colours with red in
// the low byte.
class IStatPanel {
public:
    enum class Part { Header, Value };
    virtual ~IStatPanel() = default;
    virtual QString caption(Part p, int i) const = 0;
    virtual void setCaption(Part p, int i, const QString& text) = 0;
    virtual void setBackColor(Part p, int i, uint32_t color) = 0;
    virtual void setForeColor(Part p, int i, uint32_t color) = 0;
    virtual int left(Part p, int i) const = 0;
    virtual int width(Part p, int i) const = 0;
    virtual void setLeft(Part p, int i, int twips) = 0;
    virtual void setWidth(Part p, int i, int twips) = 0;
    virtual void bringToFront(Part p, int i) = 0;
    virtual void sendToBack(Part p, int i) = 0;
    virtual void setFrameCaption(const QString& text) = 0;   // Frame5
    virtual void setAverageCaption(const QString& text) = 0; // lblAve
};

// What the fillers reach: the sum screen (frmSosu), the count screen (frmKosu) and
// its statistics panel. A null pointer counts as a screen that is not loaded.
struct HistoryScreens {
    IFillTarget* sosu = nullptr;
    IFillTarget* kosu = nullptr;
    IStatPanel* kosuPanel = nullptr;
};

// The columns of the past-draw table by screen: the list names.
struct PastDrawListNames {
    QString kaisu, hiduke, youbi, deme, sosu, knkkGk, kigu, eto, rokuyo, getsurei, aveUd, shinki;
    QString newestMark, previousMark; // labels of the new-sum marks of rows 0 and 1
};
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

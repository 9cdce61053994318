#pragma once
// The main window's condition panel as the count screen's commit fills it: every
// row's caption, tool tip, title and tick position worked out from the screen's
// snapshot and the shared state, so the commit only writes them out.

#include "core/appstate.h"
#include "wizard/count/countrules.h"

#include <QString>
#include <QStringList>

namespace hk {

// One row of the panel. `on`: the row's tick is shown and ticked. An empty `title`
// leaves the row's title as it is; a `left` of -1 leaves the tick where it is.
struct CaptionRow {
    bool on = false;
    QString caption;
    QString tip;
    QString title;
    int left = -1;
};

struct ConditionCaptions {
    QString datasu, datasuTip;   // lblDatasu
    CaptionRow sum;              // lblSosu; its tip also on the title and the tick
    QString weekday;             // lblYoubi
    CaptionRow kigu;             // lblKigu
    // Fixed numbers. `kobetuKept`: neither "none" nor a count is chosen, so the row
    // keeps what an earlier commit showed.
    bool kobetuKept = false;
    CaptionRow kobetu;           // lblKobetu
    QStringList fixedShown;      // Label1..Label4, ascending
    CaptionRow knkkGk;           // lblKankakugoukei, title Label12, tick chkKankaku
    CaptionRow knkkSs;           // Label26, title Label25, tick chkKnkkSyosai
    CaptionRow miniGap, maxGap;  // lblSaisyo, lblSaidai
    CaptionRow miniDeme, maxDeme; // Label29, Label30; their tips also on title and tick
    CaptionRow bnsn;             // Label36
    CaptionRow densyo, rinsetu;  // lblDensyou, lblRinsetu
    CaptionRow jgi;              // lblJgi, title Label8, tick chkJogai
    CaptionRow kakodeme;         // lblSame
    CaptionRow fav;              // lblFav
    int ransu = 0;               // the randomness source's option: 0 pi, 1 Fibonacci, 2 both
    QString ransuCaption;        // lblRansu
    CaptionRow kmr;              // lblSeven; its tip is the chosen set
    CaptionRow aveUd;            // lblAveUd, title Label23, tick chkAve
    CaptionRow demeJouken;       // the per-position odd/even tick; its tip
};

ConditionCaptions conditionCaptions(const CountSnapshot& s, const AppState& st);

// The panel shows an option's text without its access key and what follows it.
QString cutAtParen(const QString& s);

} // namespace hk

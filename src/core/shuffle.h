#pragma once
// Shuffles of the main window's hidden lists: the number box (frmMain.List1) and the
// three sum pools (frmMain.lst1All, lst2All, lst3All). Items are read as 16-bit whole
// numbers and written back as plain decimal text ("07" becomes "7").
//
// A failure (an item that is not a number) unloads the wait dialog, shows the
// routine's message unless bytEnd is 1, sets bytEndErr and unloads the main window.
//
// The pick-without-replacement pass itself is shared with the sum screen's single
// draws and the sum distribution draw, which shuffle lists of their own.

#include "core/loopctl.h"
#include "core/rnd.h"

#include <QStringList>

namespace hk {

struct App;

// How a pick-without-replacement pass reads an item's text as the 16-bit number it
// writes back.
enum class PickRead {
    Number,     // the text as a number; a text that is not one fails the pass
    Leading,    // the text's leading number: an empty text or a word reads as 0
    SkipEmpty,  // as Number, but an empty item (or a pick past the list's end) is
                // left where it is and noted, and the pass goes on
};

// Where the pass looks at the loop's stop.
enum class PickPace {
    Watched,    // after every item taken and after every item written back, with one
                // pump before each write
    EveryStep,  // after every pump of the pass itself and once each position is
                // drawn, before its item is taken; one pump before each write
    Unwatched,  // nowhere inside the pass; one pump before the whole write-back
};

struct PickRules {
    WholeArith arith = WholeArith::Double;  // how "1 to m" is worked out of r
    PickRead read = PickRead::Number;
    PickPace pace = PickPace::Watched;
    LoopCtl loop;                           // the pump, and what stops a watched pass
    int picks = -1;                         // -1: the list's item count as the pass begins
};

enum class PickOutcome {
    Done,      // the list holds the picks in the order drawn
    Stopped,   // the stop was seen; the list is part-way and not to be used
    Failed,    // an item could not be read (or the pick fell past the end)
    EmptyMet,  // SkipEmpty met an empty item: every pick was drawn, nothing written back
};

// One pass: `picks` times, pump once, run a timing step, re-seed, draw r and take the
// item at position "1 to m" (m = picks not yet drawn) out of the list; then write
// the picks back in the order drawn.
PickOutcome pickWithoutReplacement(App& app, QStringList& list, const PickRules& rules);

// Pick without replacement, each pick after a timing step.
void prcShuffle2(App& app, QStringList& List1);
void prcShuffleLst(App& app, QStringList& lst1All, QStringList& lst2All, QStringList& lst3All);
// Ten-pass riffle; the same list always comes out the same.
void prcShuffle3(App& app, QStringList& List1);
void prcShuffle4(App& app, QStringList& lst1All, QStringList& lst2All, QStringList& lst3All);

} // namespace hk

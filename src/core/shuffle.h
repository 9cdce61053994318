#pragma once
// Shuffles of the main window's hidden lists: the number box (frmMain.List1) and the
// three sum pools (frmMain.lst1All, lst2All, lst3All). Items are read as 16-bit whole
// numbers and written back as plain decimal text ("07" becomes "7").
//
// A failure (an item that is not a number) unloads the wait dialog, shows the
// routine's message unless bytEnd is 1, sets bytEndErr and unloads the main window.

#include <QStringList>

namespace hk {

struct App;

// Pick without replacement, each pick after a timing step.
void prcShuffle2(App& app, QStringList& List1);
void prcShuffleLst(App& app, QStringList& lst1All, QStringList& lst2All, QStringList& lst3All);
// Ten-pass riffle; the same list always comes out the same.
void prcShuffle3(App& app, QStringList& List1);
void prcShuffle4(App& app, QStringList& lst1All, QStringList& lst2All, QStringList& lst3All);

} // namespace hk

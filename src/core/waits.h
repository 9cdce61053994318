#pragma once
// Window waits and the wait dialog's life: fncFormLoaded answers whether a window of
// a given class name is loaded; each prcWaitXxx pumps messages until frmXxx is loaded
// or the application is ending (bytEnd = 1), at least once. A window that is neither
// loaded nor registered in app.windows is not part of this build: the wait ends at
// once.

#include <QString>

namespace hk {

struct App;
class frmWait;

// Exact, case-sensitive comparison with the loaded windows' names ("frmData", ...).
bool fncFormLoaded(App& app, const QString& strFormName);

// The common loop of the waits below.
void prcWaitForm(App& app, const QString& strFormName);

void prcWaitAddData(App& app);
void prcWaitData(App& app);
void prcWaitDmh(App& app);
void prcWaitEst(App& app);
void prcWaitFav(App& app);
void prcWaitInfo(App& app);
void prcWaitJkn(App& app);
void prcWaitKosu(App& app);
void prcWaitMemo(App& app);
void prcWaitMenu(App& app);
void prcWaitSdata(App& app);
void prcWaitSearch(App& app);
void prcWaitSosu(App& app);
void prcWaitTk(App& app);
void prcWaitStream(App& app);
void prcWaitWait(App& app);

// Shows the wait dialog modeless (building app.fWait on first use, loading it from its
// design state when it is not loaded) and returns it.
frmWait& showWait(App& app);
// Unloads the wait dialog; does nothing when it is not loaded.
void unloadWait(App& app);

} // namespace hk

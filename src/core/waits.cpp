#include "core/waits.h"

#include "core/app.h"
#include "core/frmwait.h"
#include "platform/form.h"

namespace hk {

bool fncFormLoaded(App&, const QString& strFormName)
{
    return FormRegistry::isLoaded(strFormName);
}

void prcWaitForm(App& app, const QString& strFormName)
{
    // A window that is not part of this build never loads: nothing to wait for.
    // The wait dialog is the core's own and always part of it.
    const bool built = app.windows.has(strFormName) || strFormName == QLatin1String("frmWait");
    if (!built && !fncFormLoaded(app, strFormName)) {
        doEvents(app);
        return;
    }
    // A window already loaded may be closed by the user within the first pass; it
    // has been loaded all the same, and waiting for it to load again would hang.
    bool loaded = fncFormLoaded(app, strFormName);
    do {
        doEvents(app);
        loaded = loaded || fncFormLoaded(app, strFormName);
    } while (!loaded && app.st.bytEnd != 1);
}

void prcWaitAddData(App& app) { prcWaitForm(app, QStringLiteral("frmAddData")); }
void prcWaitData(App& app) { prcWaitForm(app, QStringLiteral("frmData")); }
void prcWaitDmh(App& app) { prcWaitForm(app, QStringLiteral("frmDmh")); }
void prcWaitEst(App& app) { prcWaitForm(app, QStringLiteral("frmEst")); }
void prcWaitFav(App& app) { prcWaitForm(app, QStringLiteral("frmFav")); }
void prcWaitInfo(App& app) { prcWaitForm(app, QStringLiteral("frmInfo")); }
void prcWaitJkn(App& app) { prcWaitForm(app, QStringLiteral("frmJkn")); }
void prcWaitKosu(App& app) { prcWaitForm(app, QStringLiteral("frmKosu")); }
void prcWaitMemo(App& app) { prcWaitForm(app, QStringLiteral("frmMemo")); }
void prcWaitMenu(App& app) { prcWaitForm(app, QStringLiteral("frmMenu")); }
void prcWaitSdata(App& app) { prcWaitForm(app, QStringLiteral("frmSdata")); }
void prcWaitSearch(App& app) { prcWaitForm(app, QStringLiteral("frmSearch")); }
void prcWaitSosu(App& app) { prcWaitForm(app, QStringLiteral("frmSosu")); }
void prcWaitTk(App& app) { prcWaitForm(app, QStringLiteral("frmTk")); }
void prcWaitStream(App& app) { prcWaitForm(app, QStringLiteral("frmStream")); }
void prcWaitWait(App& app) { prcWaitForm(app, QStringLiteral("frmWait")); }

frmWait& showWait(App& app)
{
    if (!app.fWait)
        app.fWait = new frmWait(app);
    app.fWait->showForm();
    return *app.fWait;
}

void unloadWait(App& app)
{
    if (app.fWait && app.fWait->isLoaded())
        app.fWait->unload();
}

} // namespace hk

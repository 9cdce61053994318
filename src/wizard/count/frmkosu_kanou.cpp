#include "wizard/count/frmkosu.h"

#include "core/app.h"
#include "feasibility/feasibility.h"
#include "mainwindow/frmmain.h"
#include "wizard/count/kosucheckscreen.h"

namespace hk {

namespace {

feasibility::CheckLists mainLists(App& app)
{
    if (!app.fMain)
        return {};
    return {&app.fMain->List2, &app.fMain->lst1Sosu};
}

} // namespace

// Both leave their outcome in bytKanou (and a cancel or an error in bytErr,
// closing in bytEnd) for the next command to act on; true when shown feasible.
bool frmKosu::prcKanouCheck()
{
    KosuCheckScreen screen(app_, *this);
    feasibility::FeasibilityCheck check(app_, screen, mainLists(app_));
    check.prcKanouCheck(bytKanou);
    return bytKanou == 1;
}

bool frmKosu::prc2KanouCheck()
{
    KosuCheckScreen screen(app_, *this);
    feasibility::FeasibilityCheck check(app_, screen, mainLists(app_));
    check.prc2KanouCheck(bytKanou);
    return bytKanou == 1;
}

} // namespace hk

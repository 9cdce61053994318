#pragma once
// One command of the search window (inside the window's own sources only).

#include "core/app.h"
#include "core/commandguard.h"
#include "search/frmsearch.h"

namespace hk {

class frmSearch::Command : public CommandGuard {
public:
    explicit Command(frmSearch& f) : CommandGuard(f.app_.st, &f), f_(f) {}
    void lock()
    {
        CommandGuard::lock([this] { f_.prcKensakuCtlLock(); }, [this] { f_.prcKensakuCtlUnlock(); });
    }

private:
    frmSearch& f_;
};

} // namespace hk

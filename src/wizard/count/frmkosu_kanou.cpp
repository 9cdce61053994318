#include "wizard/count/frmkosu.h"

namespace hk {

// The rough feasibility check is not part of this build yet: "次へ(&M)" goes on as
// when the check is not ticked.
bool frmKosu::prcKanouCheck()
{
    return true;
}

bool frmKosu::prc2KanouCheck()
{
    return true;
}

} // namespace hk

#pragma once
// One command of the search window (inside the window's own sources only).

#include "search/frmsearch.h"

namespace hk {

// Holds bytBusy (and, once locked, the window's controls) for one command of the
// window and gives both back on every way out. A user's close that arrived while
// the command ran is carried out when it ends.
class SearchCommand {
public:
    explicit SearchCommand(frmSearch& f) : f_(f)
    {
        f_.app_.st.bytBusy = 1;
        ++f_.running_;
    }
    SearchCommand(const SearchCommand&) = delete;
    SearchCommand& operator=(const SearchCommand&) = delete;
    ~SearchCommand()
    {
        if (locked_)
            f_.prcKensakuCtlUnlock();
        f_.app_.st.bytBusy = 0;
        if (--f_.running_ == 0 && f_.closePending_) {
            f_.closePending_ = false;
            if (f_.isLoaded())
                f_.unload(UnloadMode::Code);
        }
    }
    void lock()
    {
        f_.prcKensakuCtlLock();
        locked_ = true;
    }

private:
    frmSearch& f_;
    bool locked_ = false;
};

} // namespace hk

#pragma once
// A disk that refuses writes, for the tests of failed saves: while a FailingDisk
// lives, the kernel refuses every write to a regular file of this process beyond
// `bytes` bytes (the file-size limit, EFBIG, as a full disk refuses them). Unlike a
// read-only folder it holds for root too. Reads, pipes and the terminal are not
// touched. heal() (or the end of the object) gives the old limit back.

#include <csignal>
#include <sys/resource.h>

namespace hk::test {

class FailingDisk {
public:
    explicit FailingDisk(rlim_t bytes = 0)
    {
        // A write past the limit raises SIGXFSZ, whose default ends the process;
        // ignored, the write fails with EFBIG instead.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FailingDisk() { heal(); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Whether writes are refused now.
    bool active() const { return active_; }
    void heal()
    {
        if (!active_)
            return;
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
        active_ = false;
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool active_ = false;
};

} // namespace hk::test

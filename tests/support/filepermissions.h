#pragma once
// File permissions that bind this thread even when the tests run as root (CI and
// containers do): while an ObeyFilePermissions lives, the capabilities that let the
// superuser read, write and search past a file's mode are off in the calling thread's
// effective set, and its real user and group are nobody's, so that a check of access (which
// reads the real user, and the permitted set for root) says no where the write
// would fail. Both come back as it ends: the effective user stays root throughout.
// Nothing changes for another user, whom the modes bind anyway. The thread that
// writes must be the one that made it: the raw calls change the calling thread alone.
//
// `folder`, the test's own folder that holds the files, is opened to others'
// search meanwhile: a check of access on a file in a folder made for its owner alone
// would say the file is not there at all.

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace hk::test {

class ObeyFilePermissions {
public:
    explicit ObeyFilePermissions(const QString& folder) : folder_(folder)
    {
        root_ = geteuid() == 0 && getuid() == 0 && getgid() == 0 && syscall(SYS_capget, &header_, saved_) == 0;
        if (!root_)
            return;
        folderWas_ = QFile::permissions(folder_);
        QFile::setPermissions(folder_, folderWas_ | QFileDevice::ExeOther);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(bit(CAP_DAC_OVERRIDE) | bit(CAP_DAC_READ_SEARCH) | bit(CAP_FOWNER));
        bound_ = syscall(SYS_capset, &header_, lowered) == 0 && syscall(SYS_setresgid, kNobody, -1, -1) == 0 &&
                 syscall(SYS_setresuid, kNobody, -1, -1) == 0;
    }
    ~ObeyFilePermissions()
    {
        if (!root_)
            return;
        // The real user first: only root may take the real group back.
        syscall(SYS_setresuid, 0, -1, -1);
        syscall(SYS_setresgid, 0, -1, -1);
        syscall(SYS_capset, &header_, saved_);
        QFile::setPermissions(folder_, folderWas_);
    }
    ObeyFilePermissions(const ObeyFilePermissions&) = delete;
    ObeyFilePermissions& operator=(const ObeyFilePermissions&) = delete;

    // The modes bind now: not root, or root with all of that done.
    bool holds() const { return !root_ || bound_; }

private:
    static constexpr __u32 bit(int cap) { return __u32(1) << cap; }
    static constexpr int kNobody = 65534;

    QString folder_;
    QFileDevice::Permissions folderWas_;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool root_ = false;  // the superuser, whom this changes
    bool bound_ = false; // and now bound by the modes
};

} // namespace hk::test

#pragma once

#include <QString>

namespace ravik {

// An advisory lock (flock) on a folder itself, held until the object goes or the process ends,
// however it ends. RavikPro holds its data folder shared while it runs; a restore takes it
// exclusively, so it never replaces tables under a running program. Locking the folder, not a
// file in it, leaves nothing behind in a folder the program refuses to start in.
class FolderLock {
public:
    enum class Mode { Shared, Exclusive };
    static constexpr int kWaitForever = -1;

    // Locks `folder`, waiting up to `waitMs` milliseconds for another holder to let go; throws
    // Error when the folder cannot be opened or locked at all. Whether the lock was had in time,
    // locked() tells.
    FolderLock(const QString& folder, Mode mode, int waitMs = kWaitForever);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

} // namespace ravik

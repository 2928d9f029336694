/*
 * Holds a flock on a folder's descriptor, shared or exclusive, and keeps it until the destructor
 * closes that descriptor. With kWaitForever the call blocks; otherwise it retries without blocking
 * every 50 ms until waitMs has passed, then returns with locked_ still false, which the caller
 * must check. A failure to open or lock closes the descriptor and throws Error with the system's
 * reason.
 */
#include "FolderLock.h"

#include "text/Errors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ravik {

FolderLock::FolderLock(const QString& folder, Mode mode, int waitMs) {
    const auto fail = [&](const char* what) {
        // errno is read first, before close can overwrite it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (fd_ >= 0)
            ::close(fd_);
        throw Error(
            QStringLiteral("Cannot %1 the folder %2: %3").arg(QLatin1String(what), folder, reason));
    };
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        fail("open");
    const int how = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
    if (waitMs == kWaitForever) {
        while (::flock(fd_, how) != 0)
            if (errno != EINTR)
                fail("lock");
        locked_ = true;
        return;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd_, how | LOCK_NB) == 0) {
            locked_ = true;
            return;
        }
        // EWOULDBLOCK means another holder has the lock; other errors are real failures.
        if (errno != EWOULDBLOCK && errno != EINTR)
            fail("lock");
        // The time is checked after the try, so a waitMs of 0 still tries once.
        if (waited.elapsed() >= waitMs)
            return;
        QThread::msleep(50);
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // lets go of the lock
}

} // namespace ravik

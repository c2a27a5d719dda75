// flock belongs to the open file description, so a second open of the same file in this
// very process is refused as well: tests can play the second copy without a fork.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

InstanceLock::~InstanceLock() { release(); }

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::move(other.error_);
    }
    return *this;
}

LockResult InstanceLock::tryAcquire(const std::string& path) {
    if (held()) return LockResult::Acquired;
    error_.clear();
    // O_NOFOLLOW: a link planted in the data folder must not get its target emptied.
    // O_NONBLOCK: a FIFO there would otherwise hold the start forever.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error_ = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return LockResult::Unusable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "it is not a regular file";
        ::close(fd);
        return LockResult::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return LockResult::HeldElsewhere;
        error_ = std::strerror(e);
        return LockResult::Unusable;
    }
    // Emptied only once held, so a refused second copy leaves the holder's file alone.
    if (::ftruncate(fd, 0) != 0) {
        // The lock is what counts; a file that cannot be emptied changes nothing.
    }
    fd_ = fd;
    return LockResult::Acquired;
}

void InstanceLock::release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace platform

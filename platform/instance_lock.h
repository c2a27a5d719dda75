// The single-instance lock: an exclusive flock on login.txt held for the life of the
// object (the process), so a second copy of the program finds it taken.
#pragma once

#include <string>

namespace platform {

enum class LockResult {
    Acquired,       // this process holds the lock
    HeldElsewhere,  // another copy holds it
    Unusable,       // the file cannot serve as a lock; error() tells why
};

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;

    // Opens (creating) the regular file at `path` and takes the lock without waiting. A
    // symbolic link, a directory or any other kind of file is Unusable, never followed or
    // emptied. The file is emptied once held.
    [[nodiscard]] LockResult tryAcquire(const std::string& path);
    [[nodiscard]] bool held() const { return fd_ >= 0; }
    void release();
    // Why the last tryAcquire was Unusable, as a short sentence ("" otherwise).
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace platform

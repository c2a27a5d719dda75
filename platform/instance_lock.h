// The single-instance lock: an exclusive flock on login.txt held for the life of the
// object (the process), so a second copy of the program finds it taken.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;

    // Opens (creating) the file at `path` and takes the lock without waiting. False when
    // another holder has it or the file cannot be opened. The file is emptied once held.
    bool tryAcquire(const std::string& path);
    bool held() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

}  // namespace platform

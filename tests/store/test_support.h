// Shared by the store, reminder and note tests: a temporary folder that goes away with the
// test, a store opened inside it, and a way to run a check as an unprivileged user.
#pragma once

#include <functional>
#include <string>

#include "platform/environment.h"
#include "store/app_paths.h"

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    // Makes the folder (and nothing below it) usable by any user.
    void openToAll() const;

private:
    std::string path_;
};

// An environment whose home and configuration folders lie inside `root`.
platform::Environment environmentIn(const std::string& root);

// Paths for a program file placed directly in `dir` (which must be writable).
store::AppPaths pathsIn(const std::string& dir);

// Runs `check` as the unprivileged user "nobody" in a child process when this process is
// root (root ignores file permissions), else directly. True when `check` answered true.
bool runUnprivileged(const std::function<bool()>& check);

void writeFile(const std::string& path, const std::string& bytes);

}  // namespace testsupport

// Reading the process environment and the small file-system tests the platform
// functions share.
#include "platform/environment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// Unset and set-but-empty both give "", so callers cannot tell them apart.
std::string valueOf(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

Environment Environment::fromProcess() {
    return Environment{valueOf("HOME"), valueOf("XDG_DATA_HOME"), valueOf("XDG_CONFIG_HOME")};
}

// "/a/b" gives "/a", "/a" gives "/", and "a" gives "".
std::string parentDir(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// "/a/b" gives "/a/", so a name can be appended without adding a slash.
std::string folderPrefix(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isDirectory(const std::string& dir) {
    // The error_code form reports a failed check (no access, no such path) as false instead of
    // throwing.
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

bool ensureDirectory(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Checked afterwards since create_directories reports false for a folder that already exists.
    return isDirectory(dir);
}

}  // namespace platform

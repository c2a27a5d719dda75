// Creating, testing and removing the autostart entry. The entry is written to a temporary
// file first and renamed, so a half-written entry never starts anything.
#include "platform/autostart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {

namespace {

std::string configHome(const Environment& env) {
    if (!env.xdgConfigHome.empty() && env.xdgConfigHome.front() == '/') return env.xdgConfigHome;
    if (!env.home.empty()) return env.home + "/.config";
    return {};
}

// The entry as it stands, or nothing when it cannot be read as a plain file of sane size
// (a link is not followed: what it points at is not ours to judge).
std::optional<std::string> readEntry(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    constexpr std::size_t kMaxEntryBytes = std::size_t{64} * 1024;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || text.size() + std::size_t(n) > kMaxEntryBytes) {
            ::close(fd);
            return n == 0 ? std::optional<std::string>(text) : std::nullopt;
        }
        text.append(buffer, std::size_t(n));
    }
}

}  // namespace

std::string startupEntryText(const std::string& targetPath) {
    const std::string exec = desktopExecValue(targetPath);
    if (targetPath.empty() || exec.empty()) return {};
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Qorvel万年历\n"
           "Exec=" +
           exec +
           "\n"
           "Icon=qorvel-wnl\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string autostartDir(const Environment& env) {
    const std::string base = configHome(env);
    return base.empty() ? std::string() : base + "/autostart";
}

std::string startupShortcutPath(const Environment& env) {
    const std::string dir = autostartDir(env);
    return dir.empty() ? std::string() : dir + "/" + kStartupEntryName;
}

bool startupShortcutExists(const Environment& env) {
    const std::string path = startupShortcutPath(env);
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Inside a quoted argument `"`, `` ` ``, `$` and `\` take a backslash; the value as a whole
// then doubles every backslash again, and `%` is doubled so it is no field code.
std::string desktopExecValue(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return {};
        switch (c) {
            case '"':
                quoted += "\\\\\"";
                break;
            case '`':
                quoted += "\\\\`";
                break;
            case '$':
                quoted += "\\\\$";
                break;
            case '\\':
                quoted += "\\\\\\\\";
                break;
            case '%':
                quoted += "%%";
                break;
            default:
                quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

bool ensureStartupShortcut(const std::string& targetPath, const Environment& env) {
    const std::string base = configHome(env);
    if (base.empty()) return false;
    const std::string entry = startupEntryText(targetPath);
    if (entry.empty()) return false;
    // An entry that starts this program as it is now is left alone; one left by an older
    // copy (another path, an older layout) is written anew, so the next login starts the
    // program the user runs now.
    const std::string path = startupShortcutPath(env);
    if (startupShortcutExists(env) && readEntry(path) == entry) return true;
    // A fresh account may have no ~/.config yet; the home folder itself must exist.
    if (env.xdgConfigHome != base && !isDirectory(env.home)) return false;
    const std::string dir = autostartDir(env);
    if (!ensureDirectory(dir)) return false;

    const std::string temp = path + ".part";
    // A leftover temporary name (or a link planted there) is removed, and the new file is
    // made with O_EXCL|O_NOFOLLOW, so nothing is ever written through a link.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < entry.size();) {
        const ssize_t n = ::write(fd, entry.data() + done, entry.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) written = false;
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool removeStartupShortcut(const Environment& env) {
    const std::string path = startupShortcutPath(env);
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !startupShortcutExists(env);
}

}  // namespace platform

// The kind is judged on the open descriptor, so a path swapped after a check cannot slip a
// FIFO or a device in; O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
#include "platform/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace platform {

BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes) {
    BoundedRead out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        out.error = errno == ENOENT  ? FileReadError::Missing
                    : errno == ELOOP ? FileReadError::NotRegular
                                     : FileReadError::Unreadable;
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        out.error = FileReadError::Unreadable;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        out.error = FileReadError::NotRegular;
        return out;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        out.error = FileReadError::TooLarge;
        return out;
    }
    // One byte past the cap: a file that grew since fstat is refused, not cut.
    out.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    while (have <= maxBytes) {
        if (have == out.bytes.size()) out.bytes.resize(std::min(maxBytes + 1, have * 2 + 4096));
        const ssize_t n = ::read(fd, out.bytes.data() + have, out.bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return {{}, FileReadError::Unreadable};
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) return {{}, FileReadError::TooLarge};
    out.bytes.resize(have);
    out.bytes.shrink_to_fit();
    return out;
}

}  // namespace platform

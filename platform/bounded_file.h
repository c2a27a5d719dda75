// Reading a file the user or the configuration named: only a regular file, judged on the open
// descriptor, and never more than a cap, so a FIFO, a device or a link to /dev/zero cannot
// hold the thread or fill the memory.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class FileReadError : unsigned char { None, Missing, Unreadable, NotRegular, TooLarge };

struct BoundedRead {
    std::string bytes;
    FileReadError error = FileReadError::None;
};

// The whole file at `path` when it is a regular file of at most `maxBytes`. Opened with
// O_NONBLOCK (a FIFO does not wait for a writer) and O_NOFOLLOW (a link as the last part of
// the path is refused), checked with fstat, read up to maxBytes + 1 so a growing file is
// refused, not cut.
BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes);

}  // namespace platform

// The kind is checked twice: by path before opening (opening some devices acts on them) and
// on the open descriptor after (the path may have been swapped in between). O_NONBLOCK makes
// the open of a FIFO return at once instead of waiting for a writer.
#include "quickdesk/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quickdesk {

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) {
    const QByteArray native = path.toLocal8Bit();
    struct stat st {};
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > maxBytes)
        return std::nullopt;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank meanwhile: keep what was there
        have += qsizetype(n);
    }
    ::close(fd);
    bytes.truncate(have);
    return bytes;
}

}  // namespace quickdesk

// Reading a file the desktop scan was pointed at: only a regular file, judged by what a link
// resolves to, is read, so a named pipe or a device never holds the interface thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quickdesk {

// The first `maxBytes` of the regular file at `path` (links followed); nothing for a missing
// file, a directory, a FIFO, a socket, a device, or a file larger than `maxBytes`.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace quickdesk

// A second start of the program asks the running copy to bring its panel forward, through
// a local socket that lives beside the single-instance lock.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <string>

namespace platform {

// The socket's path for the lock file `lockPath` (its folder + "qorvel-wnl.sock").
QString showRequestSocketPath(const std::string& lockPath);

// Listens in the copy that holds the lock. Only the same user may connect.
class ShowRequestServer : public QObject {
    Q_OBJECT
public:
    explicit ShowRequestServer(QObject* parent = nullptr);
    // Replaces a socket left by a copy that crashed: only the lock holder calls this.
    bool listen(const QString& path);

signals:
    void showRequested();

private:
    void readRequest(QLocalSocket* socket);
    QLocalServer server_;
};

// Sent by the second copy; false when no running copy answered within `timeoutMs`.
bool requestShow(const QString& path, int timeoutMs = 2000);

}  // namespace platform

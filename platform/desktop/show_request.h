// A second start of the program asks the running copy to bring its panel forward, through
// a local socket that lives beside the single-instance lock.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

namespace platform {

// The socket's path for the lock file `lockPath` (its folder + "qorvel-wnl.sock").
QString showRequestSocketPath(const std::string& lockPath);

// Listens in the copy that holds the lock, on a plain AF_UNIX stream socket watched by the
// event loop. Only the same user may connect: the socket file is the owner's alone and each
// peer's uid is checked.
class ShowRequestServer : public QObject {
    Q_OBJECT
public:
    // A peer that has not said its word by then is dropped.
    static constexpr int kPeerTimeoutMs = 2000;
    // Peers waiting at one time; more are closed at once.
    static constexpr std::size_t kMaxPeers = 8;

    explicit ShowRequestServer(QObject* parent = nullptr);
    ~ShowRequestServer() override;
    ShowRequestServer(const ShowRequestServer&) = delete;
    ShowRequestServer& operator=(const ShowRequestServer&) = delete;

    // Takes the path over from a socket (or file) left by a copy that crashed: only the lock
    // holder calls this. False when the path cannot hold a socket (too long, a folder).
    bool listen(const QString& path);
    [[nodiscard]] bool isListening() const { return listenFd_ >= 0; }
    // Peers connected and not yet answered.
    [[nodiscard]] std::size_t pendingPeers() const { return peers_.size(); }

signals:
    void showRequested();

private:
    struct Peer;
    void acceptPeers();
    void readPeer(int fd);
    void dropPeer(int fd);
    void close();

    int listenFd_ = -1;
    std::string path_;
    // The socket file this object made, so only that one is removed at the end.
    dev_t device_ = 0;
    ino_t inode_ = 0;
    QSocketNotifier* acceptNotifier_ = nullptr;
    std::map<int, std::unique_ptr<Peer>> peers_;
};

// Sent by the second copy; false when no running copy of this user answered within
// `timeoutMs`.
bool requestShow(const QString& path, int timeoutMs = 2000);

}  // namespace platform

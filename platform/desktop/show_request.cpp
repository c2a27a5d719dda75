// One request, one word: anything else on the socket is dropped unread. A plain AF_UNIX
// socket watched with QSocketNotifier, so the program needs no QtNetwork to start.
#include "platform/desktop/show_request.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/environment.h"

namespace platform {

namespace {

constexpr std::string_view kShow = "show\n";

std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof a.sun_path) return std::nullopt;
    std::memcpy(a.sun_path, path.data(), path.size());
    return a;
}

// The other end runs as this user (for a listener: the one that called listen()).
bool sameUser(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred &&
           cred.uid == ::geteuid();
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

struct ShowRequestServer::Peer {
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer deadline;
    std::string received;
};

QString showRequestSocketPath(const std::string& lockPath) {
    return QString::fromStdString(folderPrefix(lockPath) + "qorvel-wnl.sock");
}

ShowRequestServer::ShowRequestServer(QObject* parent) : QObject(parent) {}

ShowRequestServer::~ShowRequestServer() { close(); }

bool ShowRequestServer::listen(const QString& path) {
    close();
    const std::string target = path.toStdString();
    // Made under a name of this process, then renamed over the path in one step: a socket
    // left by a copy that crashed is taken over, and no one ever finds the path missing.
    const std::string temporary = folderPrefix(target) + ".wnl-" + std::to_string(::getpid());
    const std::optional<sockaddr_un> address = addressOf(temporary);
    if (!address || !addressOf(target)) return false;

    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return false;
    // Linux gives the socket file the mode of the socket itself: owner only from the start.
    if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) return false;
    struct stat old {};
    if (::lstat(temporary.c_str(), &old) == 0 && S_ISSOCK(old.st_mode)) ::unlink(temporary.c_str());
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return false;
    struct stat made {};
    const bool ownerOnly = ::lstat(temporary.c_str(), &made) == 0 && S_ISSOCK(made.st_mode) &&
                           ((made.st_mode & (S_IRWXG | S_IRWXO)) == 0 ||
                            ::chmod(temporary.c_str(), S_IRUSR | S_IWUSR) == 0);
    if (!ownerOnly || ::listen(fd.get(), 8) != 0 ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    listenFd_ = fd.release();
    path_ = target;
    device_ = made.st_dev;
    inode_ = made.st_ino;
    acceptNotifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, [this] { acceptPeers(); });
    return true;
}

void ShowRequestServer::acceptPeers() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN: all taken; anything else: the next activation tries again
        }
        if (!sameUser(fd) || peers_.size() >= kMaxPeers) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(peer->notifier.get(), &QSocketNotifier::activated, this,
                [this, fd] { readPeer(fd); });
        // A peer that connects and says nothing must not hold its place for ever.
        peer->deadline.setSingleShot(true);
        connect(&peer->deadline, &QTimer::timeout, this, [this, fd] { dropPeer(fd); });
        peer->deadline.start(kPeerTimeoutMs);
        peers_.emplace(fd, std::move(peer));
        readPeer(fd);
    }
}

void ShowRequestServer::readPeer(int fd) {
    const auto it = peers_.find(fd);
    if (it == peers_.end()) return;
    std::string& received = it->second->received;
    // Never more than the one word is read: a peer that sends more is cut off after it.
    char buffer[kShow.size()];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, kShow.size() - received.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) break;  // the peer went, or the socket failed
        received.append(buffer, static_cast<std::size_t>(n));
        if (!kShow.starts_with(received)) break;
        if (received.size() == kShow.size()) {
            dropPeer(fd);
            emit showRequested();
            return;
        }
    }
    dropPeer(fd);
}

void ShowRequestServer::dropPeer(int fd) {
    const auto it = peers_.find(fd);
    if (it == peers_.end()) return;
    std::unique_ptr<Peer> peer = std::move(it->second);
    peers_.erase(it);
    peer->notifier->setEnabled(false);
    ::close(fd);
    // This may run inside the notifier's own signal: it goes when control is back.
    peer->notifier.release()->deleteLater();
}

void ShowRequestServer::close() {
    while (!peers_.empty()) dropPeer(peers_.begin()->first);
    if (listenFd_ < 0) return;
    delete acceptNotifier_;
    acceptNotifier_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    // Removed only while it is still the socket this object made.
    struct stat now {};
    if (::lstat(path_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_)
        ::unlink(path_.c_str());
    path_.clear();
}

bool requestShow(const QString& path, int timeoutMs) {
    const std::optional<sockaddr_un> address = addressOf(path.toStdString());
    if (!address) return false;
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return false;
    // A listener whose queue is full makes connect wait: at most this long.
    const timeval limit{.tv_sec = timeoutMs / 1000,
                        .tv_usec = static_cast<suseconds_t>(timeoutMs % 1000) * 1000};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return false;
    // A socket of another user's making gets nothing from us.
    if (!sameUser(fd.get())) return false;
    // Once sent, the word waits in the running copy's queue even after this end closes.
    return ::send(fd.get(), kShow.data(), kShow.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(kShow.size());
}

}  // namespace platform

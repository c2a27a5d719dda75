// The channel a second start uses to bring the panel forward: one word from the same user,
// a socket left by a crashed copy taken over, and peers that send garbage, too much or
// nothing cut off without a request and without holding the running copy up.
#include "platform/desktop/show_request.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/watchdog.h"

namespace {

sockaddr_un addressOf(const QString& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string p = path.toStdString();
    std::memcpy(a.sun_path, p.data(), std::min(p.size(), sizeof a.sun_path - 1));
    return a;
}

// A raw client, as any program of the user could open one; -1 when nobody listens.
int connectTo(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un a = addressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed its end: a read sees the end (or a reset). The event loop
// runs meanwhile, since the server lives on this thread.
bool closedByServer(int fd, int timeoutMs) {
    return QTest::qWaitFor(
        [fd] {
            char c = 0;
            const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
            return n == 0 || (n < 0 && errno == ECONNRESET);
        },
        timeoutMs);
}

struct Channel {
    QTemporaryDir dir;
    QString path = platform::showRequestSocketPath(dir.path().toStdString() + "/login.txt");
    platform::ShowRequestServer server;
    int requests = 0;
    Channel() {
        QObject::connect(&server, &platform::ShowRequestServer::showRequested,
                         [this] { ++requests; });
    }
};

TEST(ShowRequest, OnlyTheOneWordAsks) {
    Channel c;
    EXPECT_EQ(c.path, c.dir.path() + "/qorvel-wnl.sock");
    EXPECT_FALSE(platform::requestShow(c.path, 200));  // nobody listens
    ASSERT_TRUE(c.server.listen(c.path));

    const int other = connectTo(c.path);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::send(other, "open /etc/passwd\n", 17, MSG_NOSIGNAL), 17);
    QTest::qWait(200);
    EXPECT_EQ(c.requests, 0);
    ::close(other);

    EXPECT_TRUE(platform::requestShow(c.path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.requests == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.server.pendingPeers() == 0; }, 2000));
}

// What a crashed copy leaves at the path is taken over by the copy that holds the lock; a
// second start meanwhile finds nobody and gives up at once instead of waiting.
TEST(ShowRequest, WhatACrashedCopyLeftIsTakenOver) {
    const struct {
        const char* what;
        void (*make)(const QString& path);
    } cases[] = {
        {"a dead socket",
         [](const QString& path) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const sockaddr_un a = addressOf(path);
             ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
             ASSERT_EQ(::listen(fd, 1), 0);
             ::close(fd);
         }},
        {"a plain file",
         [](const QString& path) {
             const int fd = ::open(path.toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0600);
             ASSERT_GE(fd, 0);
             ::close(fd);
         }},
        {"a dangling link",
         [](const QString& path) {
             ASSERT_EQ(::symlink("/nonexistent/qorvel", path.toLocal8Bit().constData()), 0);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Channel c;
        k.make(c.path);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(platform::requestShow(c.path));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));

        ASSERT_TRUE(c.server.listen(c.path));
        struct stat st {};
        ASSERT_EQ(::lstat(c.path.toLocal8Bit().constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_TRUE(platform::requestShow(c.path));
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.requests == 1; }, 2000));
    }
}

TEST(ShowRequest, APathThatCannotHoldTheSocketIsRefused) {
    Channel c;
    ASSERT_TRUE(QDir().mkpath(c.path));  // a folder in its place
    EXPECT_FALSE(c.server.listen(c.path));
    EXPECT_FALSE(c.server.isListening());
    const QString tooLong =
        c.dir.path() + "/" + QString(120, QLatin1Char('x')) + "/qorvel-wnl.sock";
    EXPECT_FALSE(c.server.listen(tooLong));
    EXPECT_FALSE(platform::requestShow(tooLong, 200));
    // Nothing of the attempts is left behind.
    EXPECT_EQ(QDir(c.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("qorvel-wnl.sock")});
}

// The socket file is the owner's alone whatever the umask, and it goes with the server, but
// not when a later copy has put its own socket there.
TEST(ShowRequest, TheSocketIsTheOwnersAndGoesWithItsServer) {
    Channel c;
    const mode_t umaskBefore = ::umask(0);
    const bool listening = c.server.listen(c.path);
    ::umask(umaskBefore);
    ASSERT_TRUE(listening);
    struct stat st {};
    ASSERT_EQ(::lstat(c.path.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0077, 0u) << std::oct << st.st_mode;
    EXPECT_EQ(st.st_uid, ::geteuid());

    {
        platform::ShowRequestServer later;
        ASSERT_TRUE(later.listen(c.path));
        auto first = std::make_unique<platform::ShowRequestServer>();
        ASSERT_TRUE(first->listen(c.path));
        ASSERT_TRUE(later.listen(c.path));  // takes the path back
        first.reset();
        EXPECT_TRUE(QFileInfo::exists(c.path)) << "the later copy's socket was removed";
    }
    EXPECT_FALSE(QFileInfo::exists(c.path));
}

// Hostile peers of the same user: each is cut off after at most the one word's bytes, the
// running copy stays responsive, and its memory does not grow with what the peer sends. A
// watchdog ends the run if the server hangs.
TEST(ShowRequest, PeersThatSendGarbageOrTooMuchAreCutOff) {
    constexpr std::size_t kFlood = 16u << 20;
    const struct {
        const char* what;
        std::string head;
        std::size_t flood;  // bytes of 'x' after the head
        int requests;
    } cases[] = {
        {"a line of garbage", "open /etc/passwd\n", 0, 0},
        {"a flood of bytes", "", kFlood, 0},
        {"the word, then a flood", "show\n", kFlood, 1},
        {"half the word, then gone", "sho", 0, 0},
        {"the word in capitals", "SHOW\n", 0, 0},
    };
    Channel c;
    ASSERT_TRUE(c.server.listen(c.path));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        c.requests = 0;
        const testsupport::Watchdog watchdog(
            std::chrono::seconds(20), std::string("the show-request server hung on ") + k.what);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();

        const int fd = connectTo(c.path);
        ASSERT_GE(fd, 0);
        std::atomic<bool> sent{false};
        std::atomic<std::size_t> flooded{0};
        std::thread peer([&] {
            ::send(fd, k.head.data(), k.head.size(), MSG_NOSIGNAL);
            const std::string chunk(std::size_t{64} << 10, 'x');
            while (flooded < k.flood) {
                const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                if (n <= 0) break;  // cut off
                flooded += static_cast<std::size_t>(n);
            }
            if (k.flood == 0) ::shutdown(fd, SHUT_WR);
            sent = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent.load(); }, 10000));
        peer.join();
        EXPECT_TRUE(closedByServer(fd, 3000));
        EXPECT_EQ(c.server.pendingPeers(), 0u);
        ::close(fd);
        QTest::qWait(50);
        EXPECT_EQ(c.requests, k.requests);
        if (k.flood > 0) {
            EXPECT_LT(flooded.load(), k.flood) << "the server read it all";
        }

        // Still answering.
        EXPECT_TRUE(platform::requestShow(c.path));
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.requests == k.requests + 1; }, 2000));

        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(seconds, 8.0);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 8 * 1024);
    }
}

// Peers that connect and say nothing hold no place for ever, and beyond a few at once the
// next is closed straight away.
TEST(ShowRequest, SilentPeersAreDroppedAndTheirNumberIsCapped) {
    Channel c;
    ASSERT_TRUE(c.server.listen(c.path));
    std::vector<int> silent;
    for (std::size_t i = 0; i < platform::ShowRequestServer::kMaxPeers; ++i) {
        silent.push_back(connectTo(c.path));
        ASSERT_GE(silent.back(), 0);
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return c.server.pendingPeers() == platform::ShowRequestServer::kMaxPeers; }, 2000));
    const int oneTooMany = connectTo(c.path);
    ASSERT_GE(oneTooMany, 0);
    QTest::qWait(100);
    EXPECT_TRUE(closedByServer(oneTooMany, 1000));
    ::close(oneTooMany);

    EXPECT_TRUE(QTest::qWaitFor([&] { return c.server.pendingPeers() == 0; },
                                platform::ShowRequestServer::kPeerTimeoutMs + 2000));
    for (int fd : silent) {
        EXPECT_TRUE(closedByServer(fd, 1000));
        ::close(fd);
    }
    EXPECT_TRUE(platform::requestShow(c.path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.requests == 1; }, 2000));
}

// Another user who can reach the socket (its folder and file opened up here on purpose) is
// still not heard: the peer's uid is checked. Needs root to become another user.
TEST(ShowRequest, AnotherUsersRequestIsNotHeard) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    Channel c;
    ASSERT_TRUE(c.server.listen(c.path));
    ASSERT_EQ(::chmod(c.dir.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(::chmod(c.path.toLocal8Bit().constData(), 0666), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = connectTo(c.path);
        if (fd < 0) ::_exit(3);
        if (::send(fd, "show\n", 5, MSG_NOSIGNAL) != 5) ::_exit(4);
        const timeval limit{.tv_sec = 2, .tv_usec = 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char ch = 0;
        const ssize_t n = ::recv(fd, &ch, 1, 0);
        ::_exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 5);  // cut off
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 5000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    QTest::qWait(100);
    EXPECT_EQ(c.requests, 0);
    EXPECT_TRUE(platform::requestShow(c.path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.requests == 1; }, 2000));
}

}  // namespace

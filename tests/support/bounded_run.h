// Runs a piece of a test in a child process under a watchdog: a regression that hangs is
// killed and fails instead of stopping the run, one that floods memory meets an address-space
// limit, and the test checks the child's time and peak memory against its own bounds.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

struct BoundedRun {
    bool finished = false;  // false: the watchdog killed it
    bool exitedCleanly = false;
    std::string answer;  // what the body returned
    double seconds = 0;
    long peakKb = 0;  // the child's peak resident memory
};

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

// A peak-memory bound with room for AddressSanitizer's shadow memory and quarantine.
inline constexpr long memoryBoundKb(long kb) { return kUnderAddressSanitizer ? kb * 8 : kb; }

// `body` runs in a forked child with at most `memoryLimitMb` of address space and is killed
// after `limit`. Its return value comes back as `answer`.
inline BoundedRun runBounded(const std::function<std::string()>& body,
                             std::chrono::milliseconds limit = std::chrono::seconds(10),
                             long memoryLimitMb = 2048) {
    BoundedRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const rlimit cap{static_cast<rlim_t>(memoryLimitMb) << 20,
                         static_cast<rlim_t>(memoryLimitMb) << 20};
        // AddressSanitizer reserves its shadow address space up front, so a cap on address
        // space would fail every allocation there; the watchdog and the peak checks remain.
        if (!kUnderAddressSanitizer) ::setrlimit(RLIMIT_AS, &cap);
        std::string answer;
        try {
            answer = body();
        } catch (...) {
            ::_exit(3);
        }
        for (std::size_t at = 0; at < answer.size();) {
            const ssize_t n = ::write(pipeFds[1], answer.data() + at, answer.size() - at);
            if (n <= 0) ::_exit(4);
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return run;
    }
    // The answer is read as it comes, so a long one cannot fill the pipe and stall the child.
    std::string answer;
    std::thread reader([&] {
        char buf[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
            answer.append(buf, static_cast<std::size_t>(n));
    });
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            run.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() - start > limit) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader.join();
    ::close(pipeFds[0]);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    run.exitedCleanly = run.finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.answer = std::move(answer);
    return run;
}

}  // namespace testsupport

// Runs one sync pass in a child process under a watchdog: a crash shows as the signal, a
// hang as the deadline, and a bomb as the child's peak memory, instead of taking the test
// program down or keeping CI waiting. The report comes back through a pipe.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "caldav/sync.h"
#include "tests/caldav/hostile_dav.h"

namespace caldavtest {

struct GuardedPass {
    bool finished = false;  // the pass returned (no crash, no watchdog)
    int signal = 0;         // the signal that ended it, when it crashed
    bool timedOut = false;  // the watchdog stopped it
    long peakKb = 0;        // the child's peak resident memory
    caldav::Report report;

    [[nodiscard]] std::string describe() const {
        if (timedOut) return "stopped by the watchdog";
        if (signal != 0) return "crashed with signal " + std::to_string(signal);
        if (!finished) return "ended without a report";
        return "outcome " + caldav::outcomeText(report.outcome) + ", detail \"" + report.detail +
               "\"";
    }
};

inline GuardedPass runGuarded(const std::function<caldav::Report()>& pass,
                              std::chrono::seconds limit) {
    GuardedPass out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    const pid_t child = forkWithoutServerThreads();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return out;
    }
    if (child == 0) {
        ::close(fds[0]);
        const caldav::Report r = pass();
        std::ostringstream s;
        s << static_cast<int>(r.outcome) << ' ' << r.sent << ' ' << r.received << ' ' << r.deleted
          << ' ' << r.conflicts << ' ' << r.requests << '\n'
          << r.detail;
        const std::string text = s.str();
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // Read while waiting, so a long detail cannot block the child on a full pipe.
    std::string text;
    std::thread reader([&] {
        char buf[4096];
        ssize_t n = 0;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
    });
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = ::wait4(child, &status, WNOHANG, &usage)) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            done = ::wait4(child, &status, 0, &usage);
            out.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reader.join();
    ::close(fds[0]);
    out.peakKb = usage.ru_maxrss;
    if (out.timedOut) return out;
    if (WIFSIGNALED(status)) {
        out.signal = WTERMSIG(status);
        return out;
    }
    std::istringstream in(text);
    int outcome = -1;
    if (in >> outcome >> out.report.sent >> out.report.received >> out.report.deleted >>
        out.report.conflicts >> out.report.requests) {
        out.finished = true;
        out.report.outcome = static_cast<caldav::Outcome>(outcome);
        in.get();
        std::getline(in, out.report.detail, '\0');
    }
    return out;
}

}  // namespace caldavtest

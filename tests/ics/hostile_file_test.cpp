// Hostile files through the one reader, as the import reads them (a bounded file read, then
// the plan) and as the sync reads one server item. Each case runs in a forked child under a
// watchdog, so a hang fails the case instead of the run, and the child's peak memory is
// checked against a bound.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "ics/event_mapping.h"
#include "ics/ics_writer.h"
#include "platform/bounded_file.h"

namespace {

constexpr cal::CalendarDay kToday{2025, 6, 1};
constexpr int kDeadlineSeconds = 20;
// Far above what the reader's caps allow, far below what a bomb costs; AddressSanitizer's
// shadow memory counts in the child's peak too.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakKilobytes = 1200L * 1024;
#else
constexpr long kPeakKilobytes = 400L * 1024;
#endif

struct Outcome {
    bool finished = false;
    int exitCode = -1;
    long peakKilobytes = 0;
};

// Runs `body` in a child; its exit code says whether what it saw was right.
Outcome underWatchdog(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body() ? 0 : 1);
    Outcome out;
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kDeadlineSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            out.finished = true;
            out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            out.peakKilobytes = usage.ru_maxrss;
            return out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return out;
}

std::string calendar(std::string_view body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n" + std::string(body) +
           "END:VCALENDAR\r\n";
}

// The bomb: well-formed nesting in short lines, under the size cap.
std::string bomb(int depth) {
    std::string s = "BEGIN:VCALENDAR\n";
    for (int i = 1; i < depth; ++i) s += "BEGIN:A\n";
    for (int i = 1; i < depth; ++i) s += "END:A\n";
    return s + "END:VCALENDAR\n";
}

std::string nested(int depth) {
    std::string s = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 1; i < depth; ++i) s += "BEGIN:X-N\r\n";
    for (int i = 1; i < depth; ++i) s += "END:X-N\r\n";
    return s + "END:VCALENDAR\r\n";
}

// The 306-byte shape that froze the window: a zone whose rule repeats every minute.
const std::string kMinutelyZone =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTIMEZONE\r\nTZID:Bomb\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nRRULE:FREQ=MINUTELY\r\n"
    "TZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20250101T000000Z\r\nDTSTART;TZID=Bomb:20250101T100000\r\n"
    "SUMMARY:bomb\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qorvel-hostile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string dir_;
};

// What the import makes of the file at `path`: the refusal, or the plan's report.
struct Imported {
    platform::FileReadError fileError = platform::FileReadError::None;
    std::string error;
    std::optional<ics::ImportPlan> plan;
};

Imported importFile(const std::string& path) {
    Imported out;
    const platform::BoundedRead file = platform::readBoundedFile(path, ics::kMaxImportBytes);
    out.fileError = file.error;
    if (file.error != platform::FileReadError::None) return out;
    ics::ImportResult r = ics::planImport(file.bytes, kToday);
    out.error = r.error;
    out.plan = std::move(r.plan);
    return out;
}

bool refusedWith(const Imported& r, std::string_view why) {
    return r.fileError == platform::FileReadError::None && !r.plan &&
           r.error.find(why) != std::string::npos;
}

bool skippedWith(const Imported& r, std::string_view why) {
    return r.plan && r.plan->reminders.empty() && r.plan->skipped.size() == 1 &&
           r.plan->skipped[0].find(why) != std::string::npos;
}

TEST_F(HostileFiles, EachIsRefusedOrReadWithinBounds) {
    const std::string longLine = "SUMMARY:" + std::string(300u << 10, 'x');
    std::string folded = "SUMMARY:";
    for (int i = 0; i < 5000; ++i) folded += std::string(70, 'y') + "\r\n ";
    struct Case {
        const char* name;
        std::function<std::string()> make;  // the path to import
        std::function<bool(const Imported&)> expect;
    };
    const std::vector<Case> cases = {
        {"450 000 nested components", [&] { return write("nest.ics", bomb(450000)); },
         [](const Imported& r) { return refusedWith(r, "嵌套太深"); }},
        {"nesting at the cap", [&] { return write("at.ics", nested(8)); },
         [](const Imported& r) { return r.plan.has_value(); }},
        {"nesting one over the cap", [&] { return write("over.ics", nested(9)); },
         [](const Imported& r) { return refusedWith(r, "嵌套太深"); }},
        {"a zone repeating every minute", [&] { return write("tz.ics", kMinutelyZone); },
         [](const Imported& r) { return skippedWith(r, "未知的时区 Bomb"); }},
        {"a FIFO named .ics",
         [&] {
             std::string p = dir_ + "/pipe.ics";
             mkfifo(p.c_str(), 0600);
             return p;
         },
         [](const Imported& r) { return r.fileError == platform::FileReadError::NotRegular; }},
        {"a link to /dev/zero",
         [&] {
             std::string p = dir_ + "/zero.ics";
             if (symlink("/dev/zero", p.c_str()) != 0) return std::string();
             return p;
         },
         [](const Imported& r) { return r.fileError == platform::FileReadError::NotRegular; }},
        {"/dev/zero itself", [] { return std::string("/dev/zero"); },
         [](const Imported& r) { return r.fileError == platform::FileReadError::NotRegular; }},
        {"an oversized file",
         [&] { return write("big.ics", std::string(ics::kMaxImportBytes + 1, 'A')); },
         [](const Imported& r) { return r.fileError == platform::FileReadError::TooLarge; }},
        {"a very long line",
         [&] {
             return write("long.ics",
                          calendar("BEGIN:VEVENT\r\n" + longLine + "\r\nEND:VEVENT\r\n"));
         },
         [](const Imported& r) { return refusedWith(r, "有一行太长"); }},
        {"a very long folded line",
         [&] {
             return write("fold.ics", calendar("BEGIN:VEVENT\r\n" + folded + "\r\nEND:VEVENT\r\n"));
         },
         [](const Imported& r) { return refusedWith(r, "有一行太长"); }},
        {"control characters in a title",
         [&] {
             return write("ctl.ics",
                          calendar("BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20250101T100000\r\n"
                                   "SUMMARY:a\x01\x1b]0;pwned\x07z\x7f\r\nEND:VEVENT\r\n"));
         },
         [](const Imported& r) {
             return r.plan && r.plan->reminders.size() == 1 &&
                    r.plan->reminders[0].txcontent == "a]0;pwnedz";
         }},
        {"a million empty components",
         [&] {
             std::string body;
             for (int i = 0; i < 300000; ++i) body += "BEGIN:X\r\nEND:X\r\n";
             return write("many.ics", calendar(body));
         },
         [](const Imported& r) { return refusedWith(r, "组件太多"); }},
    };
    for (const Case& c : cases) {
        const std::string path = c.make();
        ASSERT_FALSE(path.empty()) << c.name;
        const Outcome o = underWatchdog([&] { return c.expect(importFile(path)); });
        EXPECT_TRUE(o.finished) << c.name << ": still running after " << kDeadlineSeconds << " s";
        EXPECT_EQ(o.exitCode, 0) << c.name;
        EXPECT_LT(o.peakKilobytes, kPeakKilobytes) << c.name;
    }
}

// The same reader for one server item: refused with a reason, never a crash or a hang.
TEST(HostileServerItems, AreOtherWithAReason) {
    struct Case {
        const char* name;
        std::string text;
        std::string_view why;
    };
    const Case cases[] = {
        {"450 000 nested components", bomb(450000), "嵌套太深"},
        {"a zone repeating every second",
         [] {
             std::string t = kMinutelyZone;
             t.replace(t.find("MINUTELY"), 8, "SECONDLY");
             return t;
         }(),
         ""},
        {"a NUL byte", std::string("BEGIN:VCALENDAR\r\n\0", 18), "不是 iCalendar"},
        // Found by the fuzzer: a date cut short threw out of the reader.
        {"a date cut short",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:2ENT\r\nSUMMARY:x\r\n"
         "END:VEVENT\r\nEND:VCALENDAR\r\n",
         "没有开始时间"},
        {"an alarm 999999 weeks ahead",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20250101T100000\r\nSUMMARY:x\r\n"
         "BEGIN:VALARM\r\nTRIGGER:P999999W\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         "提醒时间无效"},
    };
    for (const Case& c : cases) {
        const Outcome o = underWatchdog([&] {
            const ics::ResourceItem item = ics::readResource(c.text, kToday);
            if (c.why.empty())  // read, but never written back
                return item.kind == ics::ResourceKind::Reminder && item.readOnly &&
                       item.readOnlyWhy.find("时区") != std::string::npos;
            return item.kind == ics::ResourceKind::Other &&
                   item.why.find(c.why) != std::string::npos;
        });
        EXPECT_TRUE(o.finished) << c.name;
        EXPECT_EQ(o.exitCode, 0) << c.name;
        EXPECT_LT(o.peakKilobytes, kPeakKilobytes) << c.name;
    }
}

}  // namespace

namespace {

// Found by the fuzzer: a run of 75 UTF-8 continuation bytes gave the folding no place to cut,
// and writing the title of such an item back never ended.
TEST(HostileServerItems, TitlesOfBrokenUtf8AreFoldedAndWritten) {
    const std::string title(200, '\x80');
    const Outcome o = underWatchdog([&] {
        std::string out;
        ics::Writer w(out);
        w.text("SUMMARY", title);
        std::size_t longest = 0, from = 0, payload = 0;
        for (std::size_t nl; (nl = out.find("\r\n", from)) != std::string::npos; from = nl + 2) {
            longest = std::max(longest, nl - from);
            payload += nl - from - (from == 0 ? 8 : 1);  // "SUMMARY:" or the folding space
        }
        return longest <= 75 && payload == title.size();
    });
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(o.exitCode, 0);
}

}  // namespace

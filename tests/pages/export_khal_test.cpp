// A terminal calendar (khal) takes in the file "导出日历" writes, in its default form (lunar
// anniversaries as dated days, no RFC 7529 rule), and lists each item on its day.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <fstream>
#include <sstream>

#include "calendar/lunar.h"
#include "store/widgets/data_manager.h"
#include "tests/cli/run_command.h"
#include "tests/pages/page_fixture.h"

namespace store {
namespace {

// The test is skipped when nothing executable is at this path.
constexpr const char* kKhal = "/usr/bin/khal";

// Wraps s for the shell in single quotes, turning each embedded ' into '\'' (close, escaped quote,
// reopen). For example, a'b becomes 'a'\''b'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Eleven bytes hold YYYY-MM-DD plus the terminating NUL, and snprintf truncates anything longer.
std::string day(int y, int m, int d) {
    char buf[11];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

class ExportForKhal : public pagetest::PageTest {};

TEST_F(ExportForKhal, KhalListsEachItemOnItsDay) {
    if (::access(kKhal, X_OK) != 0) GTEST_SKIP() << "khal is not installed (scripts/deps.sh)";
    {
        DataStore db = open();
        ASSERT_EQ(db.insertReminder({0, 2, "交电费", 20250101, 20250315083000, 20250316, 0}), 1);
        ASSERT_EQ(db.insertAnniversary({0, 2, "结婚纪念", 0, 10, 1, 0, 0}), 1);
        ASSERT_EQ(db.insertAnniversary({0, 1, "奶奶生日", 1, 8, 15, 0, 0}), 1);
    }
    int y = 0, m = 0, d = 0;
    // The Gregorian day of lunar 8/15 in 2025 is computed rather than written out, so the expected
    // day follows the same conversion.
    ASSERT_TRUE(cal::fromLunar(2025, 8, 15, false, y, m, d));
    struct Expected {
        std::string title;
        std::string day;
    };
    const Expected expected[] = {
        {"交电费", "2025-03-15"},
        {"结婚纪念", "2025-10-01"},
        {"奶奶生日", day(y, m, d)},
    };

    context_.today = {2025, 1, 10};  // the dated days of a lunar date start last year
    const std::string home = root() + "/khal";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home + "/vdir")));
    const std::string file = home + "/export.ics";
    const CalendarFileResult r = DataManager(context_).exportCalendar(file);
    ASSERT_TRUE(r.ok) << r.status;
    std::ostringstream exported;
    exported << std::ifstream(file, std::ios::binary).rdbuf();
    const std::string conf = home + "/khal.conf";
    std::ofstream(conf) << "[calendars]\n[[home]]\npath = " << home
                        << "/vdir/\ntype = calendar\n"
                           "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                           "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                           "longdatetimeformat = %Y-%m-%d %H:%M\n"
                           "[default]\ndefault_calendar = home\n";
    // Its own home and nothing of the user's.
    const std::string env =
        "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 TZ=Asia/Shanghai HOME=" + quoted(home) +
        " XDG_CONFIG_HOME=" + quoted(home + "/config") +
        " XDG_DATA_HOME=" + quoted(home + "/data") + " XDG_CACHE_HOME=" + quoted(home + "/cache") +
        " ";
    // Every khal call runs with this cleared environment and the generated config, which points at
    // the empty vdir.
    const std::string khal = env + kKhal + " -c " + quoted(conf);
    clitest::Result k =
        clitest::runCommand(khal + " import --batch -a home " + quoted(file), home + "/err");
    ASSERT_EQ(k.status, 0) << k.out << k.err;
    // Each listed line starts with the ten-character start date, then the title.
    k = clitest::runCommand(khal + " list -df '' -f '{start-date} {title}' 2025-01-01 2025-12-31",
                            home + "/err");
    ASSERT_EQ(k.status, 0) << k.err;
    EXPECT_EQ(k.err.find("Traceback"), std::string::npos) << k.err;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.title);
        // Listed once in the year, on its day.
        std::vector<std::string> days;
        std::istringstream lines(k.out);
        // The dates of all lines that carry the title are gathered. Expecting exactly one entry
        // checks that the item appears once in 2025 and on the expected day.
        for (std::string line; std::getline(lines, line);)
            if (line.find(e.title) != std::string::npos) days.push_back(line.substr(0, 10));
        EXPECT_EQ(days, std::vector<std::string>{e.day}) << k.out << exported.str();
    }
}

}  // namespace
}  // namespace store

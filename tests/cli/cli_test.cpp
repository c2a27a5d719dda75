// Runs the terminal tool as a process and checks its output, errors and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/range.h"

namespace {

// Captured outcome of one run of the tool: status is the exit code, or -1 when the process did not
// exit normally (for example when killed by a signal). Stdout and stderr are kept apart in out and
// err.
struct Result {
    int status = -1;
    std::string out, err;
};

// Arguments are passed through the shell with single quotes; none of ours contain one.
Result run(const std::string& args) {
    // mkstemp rewrites the XXXXXX in place to give a unique name for stderr. Only the name is
    // needed, so the descriptor is closed at once and the shell reopens the path for the redirect.
    char errPath[] = "/tmp/qorvel-cli-err-XXXXXX";
    const int fd = mkstemp(errPath);
    close(fd);
    // args is pasted into a shell command line, so quotes and redirections inside it are
    // interpreted by the shell, not by the tool. The output tests below rely on this for
    // '>/dev/full'.
    const std::string cmd = std::string(QORVEL_CAL) + " " + args + " 2>" + errPath;
    Result r;
    // popen reads only stdout. Reading until fread returns 0 drains it fully before pclose waits
    // for the process, so a large output such as the whole-range JSON is consumed as the child
    // writes it.
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = pclose(p);
    // pclose returns a wait status. Termination by a signal is reported as -1, which no expected
    // exit code in these tests equals.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // stderr is read only after pclose, when the child has finished writing it. The file is then
    // removed, so repeated runs leave nothing behind.
    std::ifstream e(errPath);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    std::remove(errPath);
    return r;
}

// Counts occurrences of what in text, searching again one byte after each match, so overlapping
// matches count too: "aaa" holds "aa" twice. The tests use it to count lines ("\n") and JSON keys.
size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Each case pins the exact stdout of a successful command, trailing newline included, and also
// demands empty stderr and exit status 0.
TEST(Cli, Outputs) {
    struct Case {
        const char* args;
        const char* out;
    };
    const Case cases[] = {
        {"lunar 2012-05-21", "2012-05-21  二○一二年闰四月初一\n"},
        {"lunar 2013-02-09 2013-02-10",
         "2013-02-09  二○一二年腊月廿九\n2013-02-10  二○一三年正月初一\n"},
        {"lunar 2012-05-21 --json",
         "{\"date\":\"2012-05-21\",\"year\":2012,\"month\":4,\"day\":1,\"leap\":true,"
         "\"text\":\"二○一二年闰四月初一\",\"uncertain\":false}\n"},
        {"solar 2012 4 1 --leap", "2012-05-21\n"},
        {"solar 2012 5 1 --json", "{\"date\":\"2012-06-19\"}\n"},
        {"pillars '2013-02-04 00:13:20'", "癸巳年 甲寅月 辛丑日 戊子时\n"},
        {"pillars '2013-10-14 08:00' --json",
         "{\"year\":\"癸巳\",\"month\":\"壬戌\",\"day\":\"癸丑\",\"hour\":\"丙辰\",\"yearIndex\":"
         "30,"
         "\"monthIndex\":59,\"dayIndex\":50,\"hourIndex\":53}\n"},
        {"today --at '2013-10-14 08:00' --json",
         "{\"date\":\"2013-10-14\",\"time\":\"08:00:00\",\"weekday\":\"星期一\",\"lunar\":"
         "\"二○一三年九月初十\",\"leap\":false,\"term\":\"寒露\",\"termTime\":\"2013-10-08 10:58\","
         "\"nextTerm\":\"霜降\",\"nextTermTime\":\"2013-10-23 "
         "14:09\",\"pillars\":[\"癸巳\",\"壬戌\","
         "\"癸丑\",\"丙辰\"],\"zodiac\":\"蛇\",\"nayin\":\"长流水\"}\n"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        // The failure message carries stderr, so an unexpected nonzero status shows the tool's own
        // explanation.
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.err, "") << c.args;
    }
}

// The year's 24 terms come out one JSON line each in calendar order. The first line is term 23 in
// early January and the 24th is term 22 in late December, so the term numbers are not the output
// order.
TEST(Cli, TermsOfAYearInCalendarOrder) {
    const Result r = run("terms 2013 --json");
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string first, line;
    std::getline(lines, first);
    EXPECT_EQ(first, "{\"name\":\"小寒\",\"term\":23,\"time\":\"2013-01-05 12:33:33\"}");
    // count starts at 1 because getline above already consumed the first line. The 24th line is
    // checked inside the loop and the total afterwards.
    int count = 1;
    while (std::getline(lines, line)) {
        ++count;
        if (count == 24) {
            EXPECT_EQ(line, "{\"name\":\"冬至\",\"term\":22,\"time\":\"2013-12-22 01:10:54\"}");
        }
    }
    EXPECT_EQ(count, 24);
}

// The year's new and full moons come out one per line in time order; 1978 has 25 of them.
TEST(Cli, MoonsOfAYearInTimeOrder) {
    const Result r = run("moons 1978 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    // ASSERT rather than EXPECT, because the fixed indexes 16 and 17 below would read past the
    // vector if fewer lines came out.
    ASSERT_EQ(all.size(), 25u);
    // Each instant with its distance from the nearest midnight, negative before it.
    EXPECT_EQ(all.front(),
              "{\"phase\":\"朔\",\"time\":\"1978-01-09 11:59:43\",\"fromMidnight\":43183}");
    // The new moon that begins 八月 just after midnight, and 中秋's full moon.
    EXPECT_EQ(all[16], "{\"phase\":\"朔\",\"time\":\"1978-09-03 00:08:53\",\"fromMidnight\":533}");
    // fromMidnight is in seconds. For example, 03:01:05 gives 3*3600 + 60 + 5 = 10865, and
    // 11:59:43 above gives 43183. An instant before midnight counts back to it, as with 23:59:32
    // giving -28 further down.
    EXPECT_EQ(all[17],
              "{\"phase\":\"望\",\"time\":\"1978-09-17 03:01:05\",\"fromMidnight\":10865}");
    // Compares neighbouring lines by a fixed byte slice starting at the time field. Both phase
    // characters are three bytes in UTF-8, so the field sits at the same offset on every line, and
    // fixed-width timestamps sort as text in time order.
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].substr(22, 19), all[i].substr(22, 19));

    // The years at both ends, and a new moon 28 s before midnight.
    const Result text = run("moons 2199");
    // Without --json each line has the date after two spaces. Finding both a January and a
    // December date shows that the last accepted year is listed from end to end.
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("  2199-01-"), std::string::npos) << text.out.substr(0, 40);
    EXPECT_NE(text.out.find("  2199-12-"), std::string::npos);
    EXPECT_EQ(text.err, "");
    // 1900 is the first accepted year; its run only has to succeed.
    EXPECT_EQ(run("moons 1900").status, 0);
    // The 2057 new moon at 23:59:32 lies 28 s before the next midnight, hence fromMidnight -28.
    const Result near = run("moons 2057 --json");
    EXPECT_NE(
        near.out.find("{\"phase\":\"朔\",\"time\":\"2057-09-28 23:59:32\",\"fromMidnight\":-28}"),
        std::string::npos);
}

// Each case gives the exit status and a fragment that stderr must contain. Malformed command lines
// use 2; well-formed requests outside the supported range use 1.
TEST(Cli, ErrorsAndExitStatus) {
    struct Case {
        const char* args;
        int status;
        const char* errPart;
    };
    const Case cases[] = {
        {"", 2, "usage"},
        {"frobnicate", 2, "unknown command"},
        {"lunar", 2, "expected DATE"},
        {"lunar 2013-1-1", 2, "not a date"},
        {"lunar 2013-02-29", 2, "not a date"},
        {"lunar 2013-01-01 --yaml", 2, "unknown option --yaml"},
        {"lunar 2013-02-02 2013-02-01", 2, "before"},
        {"lunar 1899-12-31", 1, "1900-01-01 to 2199-12-31"},
        {"lunar 2199-12-30 2200-01-01", 1, "out of range"},
        {"solar 2013 2 30", 1, "29 days"},
        {"solar 2013 4 1 --leap", 1, "no leap month"},
        {"solar 2200 1 1", 1, "lunar years 1899-2199"},
        {"solar 1898 12 1", 1, "out of range"},
        {"solar 2199 12 1", 1, "1900-01-01 to 2199-12-31"},
        {"solar 1899 11 29", 1, "out of range"},
        {"solar 2013 13 1", 2, "1-12"},
        {"solar 2013 x 1", 2, "whole numbers"},
        {"terms 2221", 1, "1880-2220"},
        {"terms 1879", 1, "1880-2220"},
        {"terms twenty", 2, "expected YEAR"},
        {"moons 1899", 1, "1900-2199"},
        {"moons 2200", 1, "1900-2199"},
        {"moons", 2, "expected YEAR"},
        {"moons 2013 2014", 2, "expected YEAR"},
        {"moons 2013 --yaml", 2, "unknown option --yaml"},
        {"pillars 2013-10-14", 2, "hh:mm"},
        {"pillars '2013-10-14 24:00'", 2, "hh:mm"},
        {"pillars '1899-12-31 23:59'", 1, "out of range"},
        {"today --at '2200-01-01 00:00'", 1, "out of range"},
        // Values belong to their option; nothing is taken by position.
        {"month --today 2013-10 2013-10-14", 2, "not a month"},
        {"month 2013-10 --today", 2, "--today needs a value"},
        {"month 2013-10 --today --json", 2, "--today needs a value"},
        {"month 2013-10 --today 2013-10-01 --today 2013-10-02", 2, "given twice"},
        {"today --at", 2, "--at needs a value"},
        {"today '2013-10-14 08:00' --at", 2, "--at needs a value"},
        {"today '2013-10-14 08:00'", 2, "takes no arguments"},
        {"lunar 2013-01-01 --json=yes", 2, "takes no value"},
        {"lunar 2013-01-01 -x", 2, "unknown option -x"},
        {"terms --at 2013", 2, "unknown option --at"},
        // One sign at most.
        {"solar +-2012 4 1", 2, "whole numbers"},
        {"solar 2012 ++4 1", 2, "whole numbers"},
        {"solar 2012 + 1", 2, "whole numbers"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << c.args << ": " << r.err;
        // Only the bare invocation with no arguments may print on stdout. Every other failing case
        // must leave stdout empty.
        if (c.status != 2 || std::string(c.args).size() > 0) {
            EXPECT_EQ(r.out, "") << c.args;
        }
    }
}

// A value may follow its option as the next word or be joined to it with '='. Both spellings of
// --today must give byte-identical output, and the date after --today is not taken for the month
// argument.
TEST(Cli, OptionValuesBoundByNameOrEquals) {
    const Result spaced = run("month --today 2013-10-14 2013-10 --json");
    const Result joined = run("month 2013-10 --today=2013-10-14 --json");
    EXPECT_EQ(spaced.status, 0) << spaced.err;
    EXPECT_EQ(joined.out, spaced.out);
    // Exactly one cell of the grid is marked as today.
    EXPECT_EQ(countOf(joined.out, "\"today\":true"), 1u);
    // The shell strips the single quotes, so the tool receives --at=2013-10-14 08:00 as one
    // argument.
    const Result at = run("today --json --at='2013-10-14 08:00'");
    EXPECT_EQ(at.status, 0) << at.err;
    EXPECT_NE(at.out.find("\"lunar\":\"二○一三年九月初十\""), std::string::npos);
}

// When stdout cannot be written, the tool must exit 3 and say so on stderr. /dev/full fails every
// write, and '>&-' starts the tool with stdout closed. The commands cover one line, the long
// range, the almanac sheet and help text.
TEST(Cli, UnwrittenOutputIsAFailure) {
    for (const char* redirect : {">/dev/full", ">&-"}) {
        for (const char* args : {"lunar 2013-10-14", "lunar 1900-01-01 2199-12-31 --json",
                                 "almanac '2013-10-14 08:00'", "--help"}) {
            const Result r = run(std::string(args) + " " + redirect);
            EXPECT_EQ(r.status, 3) << args << " " << redirect;
            EXPECT_NE(r.err.find("cannot write the output"), std::string::npos)
                << args << " " << redirect << ": " << r.err;
        }
    }
}

// Error lines echo what was typed; a terminal must not act on any of it.
TEST(Cli, EchoedArgumentsCannotDriveTheTerminal) {
    // Each case feeds a byte sequence as the date argument, together with how the error line must
    // echo it. Control bytes, C1 codes and malformed UTF-8 appear as \xNN escapes, while
    // well-formed text passes through unchanged.
    struct Case {
        const char* typed;  // the argument, as printf(1) octal escapes
        const char* shown;
    };
    const Case cases[] = {
        {"\\033]0;owned\\007", "\\x1b]0;owned\\x07"},  // retitle the window
        {"\\033[2J\\033[H", "\\x1b[2J\\x1b[H"},        // clear the screen
        {"a\\rb\\177", "a\\x0db\\x7f"},
        {"\\302\\233", "\\xc2\\x9b"},            // C1 CSI encoded as UTF-8
        {"\\233", "\\x9b"},                      // C1 CSI as a raw byte
        {"\\340\\200\\200", "\\xe0\\x80\\x80"},  // overlong form
        {"农历", "农历"},                        // well-formed text stays
    };
    for (const Case& c : cases) {
        // The shell runs printf to turn the octal escapes into raw bytes, and the double quotes
        // keep the result as one argument. The tool therefore receives the bytes themselves.
        const Result r = run(std::string("lunar \"$(printf '") + c.typed + "')\"");
        EXPECT_EQ(r.status, 2) << c.typed;
        // The whole stderr line is compared, not a fragment, so no raw byte may survive anywhere
        // in it.
        EXPECT_EQ(r.err,
                  std::string("qorvel-cal: lunar: not a date (YYYY-MM-DD): ") + c.shown + "\n")
            << c.typed;
    }
}

// The same almanac moment is checked as JSON, as HTML and as plain text.
TEST(Cli, AlmanacSheetInThreeForms) {
    const Result json = run("almanac '2013-10-14 08:00' --json");
    ASSERT_EQ(json.status, 0) << json.err;
    // A single newline means the whole sheet is one JSON object on one line.
    EXPECT_EQ(countOf(json.out, "\n"), 1u);  // one object, one line
    // Each key must occur exactly once. A key repeated inside a nested object would also fail this
    // count.
    for (const char* key : {"\"moment\":",      "\"lunar\":",       "\"pillars\":", "\"stages\":",
                            "\"hiddenStems\":", "\"nayin\":",       "\"taisui\":",  "\"month\":",
                            "\"monthTerms\":",  "\"day\":",         "\"advice\":",  "\"gods\":",
                            "\"mansion\":",     "\"pengzu\":",      "\"evil\":",    "\"good\":",
                            "\"hourStars\":",   "\"hourSpirits\":", "\"periods\":", "\"qimen\":",
                            "\"omens\":"})
        EXPECT_EQ(countOf(json.out, key), 1u) << key;
    // Text values keep the sheet's own labels and spacing, so these are exact substring matches.
    EXPECT_NE(json.out.find("\"pillars\":\"     四柱：癸巳年    壬戌月    癸丑日    丙辰时\""),
              std::string::npos);
    EXPECT_NE(
        json.out.find(
            "\"pengzu\":\" 彭祖百忌：癸不词讼,理弱敌强;丑不冠带,主不还乡;平可涂泥,安机吉昌;\""),
        std::string::npos);
    EXPECT_NE(json.out.find("\"dun\":\"阴遁\",\"ju\":6"), std::string::npos);
    EXPECT_NE(json.out.find("\"summary\":\"阴遁六局 直符天蓬星落8宫 直使休门落8宫\""),
              std::string::npos);
    // No '<' anywhere means no HTML tags reached the JSON texts.
    EXPECT_EQ(json.out.find('<'), std::string::npos);  // no tags in the JSON texts

    const Result html = run("almanac '2013-10-14 08:00' --html");
    ASSERT_EQ(html.status, 0);
    // rfind starting at position 0 only tests whether the output begins with the given text.
    EXPECT_EQ(html.out.rfind("<br> 所测时间：", 0), 0u);
    EXPECT_NE(html.out.find("<font color=red>宜：</font>"), std::string::npos);

    // Piped output is plain: no tags, no escape sequences; sections part by blank lines.
    const Result text = run("almanac '2013-10-14 08:00'");
    ASSERT_EQ(text.status, 0);
    // popen never gives the tool a terminal, so this is the piped form. It must contain no tags,
    // no escape character and no carriage return.
    EXPECT_EQ(text.out.find('<'), std::string::npos);
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.out.find('\r'), std::string::npos);
    // The plain sheet begins with the moment line; this is the same starts-with test as above.
    EXPECT_EQ(text.out.rfind(" 所测时间：公历2013年10月14日8时", 0), 0u);
    // A blank line comes before this section, as the plain form separates sections.
    EXPECT_NE(text.out.find("\n\n 彭祖百忌："), std::string::npos);
    EXPECT_NE(text.out.find("奇门遁甲 阴遁六局"), std::string::npos);
    EXPECT_NE(text.out.find("鹊噪占:辰时:"), std::string::npos);
}

// The month grid is 42 cells, six weeks of seven days including days of the neighbouring months,
// one JSON line per cell.
TEST(Cli, MonthGrid) {
    const Result json = run("month 2013-10 --today 2013-10-14 --json");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(countOf(json.out, "\n"), 42u);
    EXPECT_EQ(
        json.out.substr(0, json.out.find('\n')),
        "{\"index\":1,\"kind\":\"previous\",\"date\":\"2013-09-29\",\"lunarDay\":\"廿五\","
        "\"lunarFestival\":false,\"gregorianFestival\":false,\"today\":false,\"rest\":"
        "\"work\",\"tooltip\":\"2013年9月29日(二○一三年八月廿五日)费米诞辰 国庆节 调休上班\"}");
    // The rest counts add up to the whole grid: 7 off, plus 2 work, plus 33 empty makes 42.
    EXPECT_EQ(countOf(json.out, "\"rest\":\"off\""), 7u);   // 1-7 October
    EXPECT_EQ(countOf(json.out, "\"rest\":\"work\""), 2u);  // 29 September, 12 October
    EXPECT_EQ(countOf(json.out, "\"rest\":\"\""), 33u);
    EXPECT_EQ(countOf(json.out, "\"today\":true"), 1u);
    EXPECT_NE(json.out.find("\"date\":\"2013-10-14\",\"lunarDay\":\"初十\""), std::string::npos);
    EXPECT_NE(json.out.find("\"date\":\"2013-10-13\",\"lunarDay\":\"初九\",\"lunarFestival\":true"),
              std::string::npos);

    const Result text = run("month 2013-10 --today 2013-10-14");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("2013年10月"), std::string::npos);
    // In text, today is bracketed and a day with a lunar festival carries an asterisk, matching
    // the JSON flag for 13 October.
    EXPECT_NE(text.out.find("[14]"), std::string::npos);
    EXPECT_NE(text.out.find("13*"), std::string::npos);

    // The first and last supported months still give 42 cells. A today date outside the shown grid
    // marks no cell.
    for (const char* edge :
         {"month 2199-12 --json --today 2013-10-14", "month 1900-01 --json --today 2013-10-14"}) {
        const Result last = run(edge);
        ASSERT_EQ(last.status, 0) << edge << ": " << last.err;
        EXPECT_EQ(countOf(last.out, "\n"), 42u) << edge;
        EXPECT_EQ(countOf(last.out, "\"today\":true"), 0u) << edge;
    }
}

// Unlike ErrorsAndExitStatus, every case here must leave stdout empty.
TEST(Cli, AlmanacAndMonthErrors) {
    struct Case {
        const char* args;
        int status;
        const char* errPart;
    };
    const Case cases[] = {
        {"almanac 2013-10-14", 2, "hh:mm"},
        {"almanac '2013-10-14 08:00' --json --html", 2, "one of"},
        {"almanac '1899-12-31 23:00'", 1, "1900-01-01 to 2199-12-31"},
        {"almanac '2200-01-01 00:00'", 1, "out of range"},
        {"month 2013-13", 2, "YYYY-MM"},
        {"month 2013-10-01", 2, "YYYY-MM"},
        {"month 2200-01", 1, "out of range"},
        {"month 1899-12", 1, "1900-01-01 to 2199-12-31"},
        {"month 2013-10 --today 2013-02-30", 2, "--today"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

// Each subcommand's help goes to stdout, exits 0 and starts with its usage line. The top-level
// help must mention the subcommands.
TEST(Cli, HelpOnEveryCommand) {
    for (const char* cmd :
         {"lunar", "solar", "terms", "moons", "pillars", "today", "almanac", "month"}) {
        const Result r = run(std::string(cmd) + " --help");
        EXPECT_EQ(r.status, 0) << cmd;
        EXPECT_EQ(r.out.rfind(std::string("usage: qorvel-cal ") + cmd, 0), 0u) << cmd;
    }
    const Result top = run("--help");
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("pillars"), std::string::npos);
}

// One line per day over the whole supported range. 300 years of 365 days, plus the 73 leap days
// (the 74 years divisible by four from 1904 to 2196, less 2100), give 109573.
TEST(Cli, WholeRangeAsJson) {
    const Result r = run("lunar 1900-01-01 2199-12-31 --json");
    ASSERT_EQ(r.status, 0);
    std::istringstream in(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // ASSERT, since front and back are read next.
    ASSERT_EQ(lines.size(), 109573u);
    EXPECT_EQ(lines.front(),
              "{\"date\":\"1900-01-01\",\"year\":1899,\"month\":12,\"day\":1,\"leap\":false,"
              "\"text\":\"一八九九年腊月初一\",\"uncertain\":false}");
    EXPECT_EQ(lines.back(),
              "{\"date\":\"2199-12-31\",\"year\":2199,\"month\":11,\"day\":14,\"leap\":false,"
              "\"text\":\"二一九九年冬月十四\",\"uncertain\":false}");
    // Every line says whether its month is uncertain; only the two near-midnight months are.
    EXPECT_EQ(countOf(r.out, "\"uncertain\":"), lines.size());
    // Exactly two months are flagged, each 30 days long, so 60 lines.
    EXPECT_EQ(countOf(r.out, "\"uncertain\":true"), 30u + 30u);  // 2057 九月, 2097 七月
    // The flag changes at the month boundary: 2057-09-28 is day 1 of the flagged month, and the
    // day before still belongs to an unflagged month.
    EXPECT_NE(r.out.find("{\"date\":\"2057-09-28\",\"year\":2057,\"month\":9,\"day\":1,"
                         "\"leap\":false,\"text\":\"二○五七年九月初一\",\"uncertain\":true}"),
              std::string::npos);
    EXPECT_NE(r.out.find("{\"date\":\"2057-09-27\",\"year\":2057,\"month\":8,\"day\":29,"
                         "\"leap\":false,\"text\":\"二○五七年八月廿九\",\"uncertain\":false}"),
              std::string::npos);
}

TEST(Cli, HolidaysAndAnniversaries) {
    struct Case {
        const char* args;
        const char* out;
    };
    // anniversary lists the next returns of a month-day from --from, up to --count of them. As the
    // expected lines show, Gregorian 2-29 falls on 2-28 in a year without it. Asking for 9 lunar
    // returns from 2198 yields only the two that fit before the range ends.
    const Case cases[] = {
        {"anniversary 8 15 --lunar --from 2025-01-01 --count 3",
         "2025-10-06\n2026-09-25\n2027-09-15\n"},
        {"anniversary 8 15 --lunar --count 2 --from 2025-01-01 --json",
         "{\"date\":\"2025-10-06\",\"year\":2025}\n{\"date\":\"2026-09-25\",\"year\":2026}\n"},
        // 除夕 of lunar 2024 (a 29-day 腊月) is still ahead on 2025-01-01.
        {"anniversary 12 30 --lunar --from 2025-01-01 --json",
         "{\"date\":\"2025-01-28\",\"year\":2024}\n"},
        {"anniversary 2 1 --lunar --leap --from 2023-01-01 --count 2", "2023-03-22\n2024-03-10\n"},
        {"anniversary 2 29 --from 2023-01-01 --count 2", "2023-02-28\n2024-02-29\n"},
        {"anniversary 8 15 --lunar --from 2047-01-01 --count 2", "2047-10-04\n2048-09-22\n"},
        {"anniversary 8 15 --lunar --from 2198-01-01 --count 9", "2198-09-15\n2199-10-04\n"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
    }

    const Result year = run("holidays 2025 --json");
    ASSERT_EQ(year.status, 0) << year.err;
    // The year's first line is New Year's Day as a day off.
    EXPECT_EQ(year.out.substr(0, year.out.find('\n')),
              "{\"date\":\"2025-01-01\",\"kind\":\"off\",\"name\":\"元旦\"}");
    EXPECT_NE(year.out.find("{\"date\":\"2025-09-28\",\"kind\":\"work\",\"name\":\"国庆节\"}\n"),
              std::string::npos);
    // Every output line is either an off day or a work day.
    EXPECT_EQ(countOf(year.out, "\n"),
              countOf(year.out, "\"kind\":\"off\"") + countOf(year.out, "\"kind\":\"work\""));
    const Result text = run("holidays 2025");
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "2025-01-01  休  元旦");

    // A year outside the shipped table, or a start with no later return in range, exits 1 with an
    // explanation and empty stdout.
    const Case errors[] = {
        {"holidays 2003", "covers 2004-2026"},
        {"holidays 2027 --json", "covers 2004-2026"},
        {"anniversary 8 15 --lunar --from 2199-10-05", "2199-12-31"},
    };
    for (const Case& c : errors) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.out), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    // Malformed invocations exit 2 with no output. They cover a missing or non-numeric field, an
    // impossible date, --leap without --lunar, a missing value, a zero count and an unknown
    // option.
    for (const char* args : {"holidays", "holidays x", "anniversary 8", "anniversary 13 1",
                             "anniversary 4 31", "anniversary 2 1 --leap", "anniversary 1 1 --from",
                             "anniversary 1 1 --count 0 --from 2025-01-01",
                             "anniversary 1 1 --from 2025-02-30", "anniversary 1 1 --yearly"}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
    }
    for (const char* cmd : {"holidays", "anniversary"}) {
        const Result r = run(std::string(cmd) + " --help");
        EXPECT_EQ(r.out.rfind(std::string("usage: qorvel-cal ") + cmd, 0), 0u) << cmd;
    }
}

// When the dates run out, what exists is printed and stderr says where the range ends, naming
// the kind of date; nothing at all to print is status 1.
TEST(Cli, AnniversariesAtTheEndOfTheRange) {
    // The expected range messages are built from cal::kLastYear, so they follow that constant.
    const std::string last = std::to_string(cal::kLastYear);
    const std::string lunarEnd = "lunar dates are known up to " + last + "-12-31";
    const std::string gregorianEnd = "Gregorian dates go up to 9999-12-31";
    struct Case {
        std::string args;
        int status;
        std::string out;  // "" for none; "*" for some lines
        std::string err;  // a part of stderr; "" for none at all
    };
    const Case cases[] = {
        {"anniversary 8 15 --lunar --from 2025-01-01 --count 3", 0, "*", ""},
        {"anniversary 1 1 --lunar --count 10000 --from 2025-01-01", 0, "*",
         " of the 10000 returns of lunar 1-1 printed; " + lunarEnd},
        {"anniversary 2 1 --lunar --leap --count 10000 --from 2025-01-01", 0, "*",
         "returns of lunar leap 2-1 printed; " + lunarEnd},
        {"anniversary 8 15 --lunar --from " + std::to_string(cal::kLastYear + 1) + "-01-01", 1, "",
         "lunar 8-15 does not return on or after " + std::to_string(cal::kLastYear + 1) +
             "-01-01; " + lunarEnd},
        {"anniversary 12 31 --from 9999-01-01 --count 3", 0, "9999-12-31\n",
         "1 of the 3 returns of Gregorian 12-31 printed; " + gregorianEnd},
        {"anniversary 1 1 --from 9999-12-31", 1, "",
         "Gregorian 1-1 does not return on or after 9999-12-31; " + gregorianEnd},
    };
    // SCOPED_TRACE attaches the command to every failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        // "*" only demands that some output appeared.
        if (c.out == "*") {
            EXPECT_FALSE(r.out.empty());
        } else {
            EXPECT_EQ(r.out, c.out);
        }
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        }
        // A Gregorian date's message never speaks of lunar dates.
        if (c.args.find("--lunar") == std::string::npos) {
            EXPECT_EQ(r.err.find("lunar"), std::string::npos) << r.err;
        }
    }
}

// A holidays.json in a data folder beside the program adds years to the shipped table. The tool is
// copied into a fresh temporary folder so that folder is one the test controls.
TEST(Cli, HolidaysJsonBesideTheProgramAddsAYear) {
    char dir[] = "/tmp/qorvel-cli-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string root = dir;
    const std::string copy = root + "/qorvel-cal";
    ASSERT_EQ(
        std::system(
            ("cp " + std::string(QORVEL_CAL) + " " + copy + " && mkdir " + root + "/data").c_str()),
        0);
    // Unlike run, this merges stderr into stdout with 2>&1, so messages are searched for in out.
    // prefix puts wrapper commands in front of the program.
    const auto runCopy = [&](const std::string& args, const std::string& prefix = "") {
        Result r;
        FILE* p = popen((prefix + copy + " " + args + " 2>&1").c_str(), "r");
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
        const int raw = pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return r;
    };
    // The temporary ofstream closes at the end of the statement, so the file is complete before
    // the next run reads it.
    std::ofstream(root + "/data/holidays.json")
        << R"({"2027": [{"date": "2027-10-01", "kind": "off", "name": "国庆节"}]})";
    Result r = runCopy("holidays 2027 --json");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{\"date\":\"2027-10-01\",\"kind\":\"off\",\"name\":\"国庆节\"}\n");
    // The same user file also feeds the month grid and the ics output.
    r = runCopy("month 2027-10 --today 2027-10-01 --json");
    EXPECT_EQ(countOf(r.out, "\"rest\":\"off\""), 1u);
    r = runCopy("ics 2027");
    EXPECT_NE(r.out.find("SUMMARY:国庆节 放假\r\n"), std::string::npos);

    // A broken file is named on stderr and the shipped table answers.
    std::ofstream(root + "/data/holidays.json") << "{broken";
    // A file that does not parse is reported, and the shipped table answers. That table lacks
    // 2027, hence status 1.
    r = runCopy("holidays 2027");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("not valid JSON"), std::string::npos);
    EXPECT_NE(r.out.find("covers 2004-2026"), std::string::npos);

    // A hostile file in its place is refused at once: the shipped table answers and stderr
    // says why. A watchdog (timeout) stops a read that waits, and the peak memory is checked.
    const std::string file = root + "/data/holidays.json";
    struct Hostile {
        const char* what;
        std::string make;
        const char* says;
    };
    const Hostile hostile[] = {
        {"a FIFO", "mkfifo " + file, "holidays.json is not a regular file"},
        {"a link to /dev/zero", "ln -s /dev/zero " + file, "holidays.json is not a regular file"},
        {"40 MB", "head -c 40000000 /dev/zero | tr '\\0' ' ' > " + file,
         "holidays.json is larger than 256 KB"},
    };
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.what);
        // rm -f clears the previous hostile file first, since mkfifo and ln -s do not replace an
        // existing path.
        ASSERT_EQ(std::system(("rm -f " + file + " && " + h.make).c_str()), 0);
        const auto start = std::chrono::steady_clock::now();
        // /usr/bin/time with %M writes the peak resident size in kilobytes into the merged output.
        // timeout kills the run after 10 s, while the check below allows only 5.
        r = runCopy("holidays 2025", "/usr/bin/time -f 'peak-kB %M' timeout -s KILL 10 ");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(std::string("qorvel-cal: ") + h.says), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("; using the shipped table\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("2025-10-01  休  国庆节"), std::string::npos);
        EXPECT_LT(seconds, 5.0);
        const auto peak = r.out.find("peak-kB ");
        ASSERT_NE(peak, std::string::npos);
        // The number after "peak-kB " (8 characters) must stay under 64 * 1024 kB.
        EXPECT_LT(std::stol(r.out.substr(peak + 8)), 64 * 1024);
    }
    // Removes the temporary folder with the copied program and its data.
    std::system(("rm -rf " + root).c_str());
}

}  // namespace

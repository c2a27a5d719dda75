// 'qorvel-cal holidays --update' as a whole: the helper it starts fetches from the address of
// online.ini (a loopback server here) into the data folder beside a copy of the tool, and the
// next 'holidays YEAR' shows it under the user's own holidays.json.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/cli/run_command.h"
#include "tests/online/loopback_server.h"

namespace {

using clitest::Result;
using online::testing::LoopbackServer;

// Answer in the service's format: holidays and workdays keyed by date, each value holding an
// English name, a Chinese name and a number, separated by commas.
const std::string kPublished =
    R"({"holidays":{"2027-01-01":"New Year's Day,元旦,1","2027-10-01":"National Day,国庆节,7"},)"
    R"("workdays":{"2027-09-26":"National Day,国庆节,7"}})";

// Each test gets a fresh folder holding copies of the tool and its fetch helper. It also gets a
// config folder whose online.ini points the holidays host at the loopback server.
class HolidaysUpdateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qorvel-holidays-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // A copy of the tool keeps its data folder beside it, away from the build's.
        ASSERT_EQ(std::system(("cp " + std::string(QORVEL_CAL) + " " + QORVEL_CAL_HOLIDAYS + " " +
                               dir_ + " && mkdir -p " + dir_ + "/config/qorvel-wnl")
                                  .c_str()),
                  0);
        writeIni("[hosts]\nholidays=" + server.base() + "/chinese-days.json\n");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void writeIni(const std::string& text) {
        std::ofstream(dir_ + "/config/qorvel-wnl/online.ini") << text;
    }
    // XDG_CONFIG_HOME makes the tool read this fixture's online.ini. timeout kills a hung run
    // after 30 s, and stderr is captured through dir_/err.
    Result run(const std::string& args) {
        return clitest::runCommand("XDG_CONFIG_HOME=" + dir_ + "/config timeout -s KILL 30 " +
                                       dir_ + "/qorvel-cal " + args,
                                   dir_ + "/err");
    }
    // Returns the fetched table that an update writes into the data folder beside the tool.
    std::string copy() const {
        std::ifstream in(dir_ + "/data/holidays-fetched.json");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    LoopbackServer server;
    std::string dir_;
};

TEST_F(HolidaysUpdateCommand, FetchesAYearTheShippedTableLacks) {
    // Before any update, 2027 is missing from the tool's table, so the command exits 1.
    EXPECT_EQ(run("holidays 2027").status, 1);
    server.serve("/chinese-days.json", {.body = kPublished});
    Result r = run("holidays --update");
    EXPECT_EQ(r.status, 0) << r.err;
    r = run("holidays 2027");
    EXPECT_EQ(r.status, 0) << r.err;
    // Off days and work days are merged in date order.
    EXPECT_EQ(r.out, "2027-01-01  休  元旦\n2027-09-26  班  国庆节\n2027-10-01  休  国庆节\n");
    // The user's own file wins for the years it names.
    std::ofstream(dir_ + "/data/holidays.json")
        << R"({"2027": [{"date": "2027-10-02", "kind": "off", "name": "自己的"}]})";
    r = run("holidays 2027");
    EXPECT_EQ(r.out, "2027-10-02  休  自己的\n");
}

// After one good fetch, each failing case must exit 3 with a holidays message, print no escape
// byte and leave the fetched copy exactly as it was.
TEST_F(HolidaysUpdateCommand, ExitsWithThreeAndKeepsTheCopyWhenTheServiceFails) {
    server.serve("/chinese-days.json", {.body = kPublished});
    ASSERT_EQ(run("holidays --update").status, 0);
    const std::string before = copy();
    const struct {
        const char* name;
        std::string ini;  // empty: keep the fixture's
        online::testing::Answer answer;
        const char* says;
    } cases[] = {
        {"server error", "", {.status = 500}, "no usable answer"},
        {"malformed", "", {.body = "{\"holidays\":"}, "no usable answer"},
        {"a terminal escape in a name",
         "",
         {.body = "{\"holidays\":{\"2027-01-01\":\"a,\\u001b]2;x\\u0007,1\"}}"},
         "no usable answer"},
        {"unreachable", "[hosts]\nholidays=http://127.0.0.1:1/x.json\n", {}, "cannot be reached"},
        {"turned off", "[hosts]\nholidays=\n", {}, "no holidays service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.ini.empty() ? "[hosts]\nholidays=" + server.base() + "/chinese-days.json\n"
                               : c.ini);
        server.serve("/chinese-days.json", c.answer);
        const Result r = run("holidays --update");
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find("qorvel-cal: holidays: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        EXPECT_EQ(copy(), before);
    }
}

TEST_F(HolidaysUpdateCommand, UpdateTakesNoYear) {
    EXPECT_EQ(run("holidays 2027 --update").status, 2);
    EXPECT_EQ(run("holidays --update --json").status, 2);
    // Both malformed invocations are refused before any request reaches the server.
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace

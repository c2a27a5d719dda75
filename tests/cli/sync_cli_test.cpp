// 'qorvel-cal sync' as a whole: the helper it starts finds the database and the account,
// takes the password from the environment (there is no keyring here), syncs with a Radicale
// server of the test's own and says what happened, with its exit status.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "caldav/sync.h"
#include "store/data_store.h"
#include "tests/caldav/radicale_server.h"
#include "tests/cli/run_command.h"
#include "tests/store/test_support.h"

namespace {

using caldavtest::kPassword;
using caldavtest::kUser;
using caldavtest::RadicaleServer;

using clitest::Result;

class SyncCommand : public ::testing::Test {
protected:
    // Constructor work runs before SetUp, so SyncWithRadicale's SetUp finds both databases already
    // made. Folder A starts with one reminder, the change later reported as pending or sent.
    // Folder B gets only empty tables, so a sync into it has somewhere to store what it receives.
    SyncCommand() {
        // Folder A holds a database with one reminder; the configuration lives in the test.
        store::DataStore db(a_);
        // The && runs createTables only once openDatabase has succeeded.
        EXPECT_TRUE(db.openDatabase() && db.createTables());
        // Any positive return is taken as the row having been stored.
        EXPECT_GT(db.insertReminder({0, 2, "交电费", 20260101, 20260315083000, 20260316, 0}), 0);
        store::DataStore dbB(b_);
        EXPECT_TRUE(dbB.openDatabase() && dbB.createTables());
    }

    // Writes sync.ini under config_, which the helper finds through XDG_CONFIG_HOME. A failed
    // write records a fatal failure and returns from this helper only, not from the calling test.
    void writeAccount(const std::string& url) {
        ASSERT_TRUE(
            caldav::writeAccount(config_.path() + "/qorvel-wnl/sync.ini", {url, kUser, "家庭"}));
    }
    // Runs qorvel-cal with `args`; `password` goes in QORVEL_SYNC_PASSWORD unless empty.
    // No session bus, so the keyring is reported missing rather than asked.
    Result run(const std::string& args, const std::string& password = kPassword) {
        // env -u drops any QORVEL_SYNC_PASSWORD inherited from the test's own environment, so the
        // helper sees only the value given here or none. The config path is single-quoted so it
        // stays one shell word.
        std::string env =
            "env -u QORVEL_SYNC_PASSWORD DBUS_SESSION_BUS_ADDRESS=unix:path=/none "
            "XDG_CONFIG_HOME='" +
            config_.path() + "' ";
        // The quoting holds only because no password used by these tests contains a single quote.
        if (!password.empty()) env += "QORVEL_SYNC_PASSWORD='" + password + "' ";
        // The 2> redirection in runCommand truncates config_/err on every run, so r.err holds only
        // this run's messages.
        return clitest::runCommand(env + QORVEL_CAL + " " + args, config_.path() + "/err");
    }
    // The leading space lets the flag be appended straight after a subcommand: "sync" + dataA()
    // gives "sync --data '<folder A>'".
    [[nodiscard]] std::string dataA() const { return " --data '" + dirA_.path() + "'"; }
    [[nodiscard]] std::string dataB() const { return " --data '" + dirB_.path() + "'"; }

    // Members initialise in declaration order, so the three folders exist before pathsIn reads
    // their paths for a_ and b_.
    testsupport::TempDir config_, dirA_, dirB_;
    store::AppPaths a_ = testsupport::pathsIn(dirA_.path());
    store::AppPaths b_ = testsupport::pathsIn(dirB_.path());
};

// An account that passes the https check is written first. That way each case is left with only
// its own argument, folder or password problem to report.
TEST_F(SyncCommand, UnusableArgumentsAndConfigurationExitWithTwo) {
    writeAccount("https://dav.example.net/");
    // This folder holds no database, and its "/missing" child is never created.
    testsupport::TempDir empty;
    struct Case {
        std::string args;
        std::string password;
        const char* says;
    };
    const Case cases[] = {
        {"sync extra", kPassword, "unexpected argument"},
        {"sync --data", kPassword, "--data"},
        {"sync --bogus", kPassword, "--bogus"},
        {"sync --data '" + empty.path() + "'", kPassword, "没有数据库 data/wnl.sdb"},
        {"sync --data '" + empty.path() + "/missing'", kPassword, "不存在"},
        // No password in the environment and no keyring on this machine.
        {"sync" + dataA(), "", "QORVEL_SYNC_PASSWORD"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args, c.password);
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // A refusal goes only to stderr, so a script reading stdout gets nothing.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

TEST_F(SyncCommand, AMissingOrUnsafeAccountExitsWithTwo) {
    Result r = run("sync" + dataA());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("未设置同步账户"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(config_.path() + "/qorvel-wnl/sync.ini"), std::string::npos) << r.err;

    writeAccount("http://dav.example.net/");
    r = run("sync" + dataA());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("明文 http 只允许本机地址"), std::string::npos) << r.err;
}

// A sync.ini that is there but cannot be read says so, rather than "no account".
TEST_F(SyncCommand, AnUnreadableAccountFileIsNamedAsSuch) {
    const std::string ini = config_.path() + "/qorvel-wnl/sync.ini";
    // Making sync.ini a folder gives a file that exists but cannot be read, even under root, where
    // permission bits would not stop the read.
    ASSERT_TRUE(std::filesystem::create_directories(ini));
    const Result r = run("sync" + dataA());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("无法读取同步账户文件 " + ini), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("未设置同步账户"), std::string::npos) << r.err;
}

// No account is written and no password is given, yet --status succeeds: it only reads the local
// sync state.
TEST_F(SyncCommand, StatusBeforeAnySyncNeedsNoAccount) {
    const Result r = run("sync --status --json" + dataA(), "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex(R"(\{"lastSync": null, "outcome": null, "pending": \d+\}\n)")))
        << r.out;
    const Result text = run("sync --status" + dataA(), "");
    EXPECT_EQ(text.status, 0);
    // rfind with start position 0 matches only at the beginning, which makes it a starts-with
    // check.
    EXPECT_EQ(text.out.rfind("尚未同步\n待上传的更改：", 0), 0u) << text.out;
}

TEST_F(SyncCommand, ServerDownExitsWithThreeAndKeepsTheChangeQueued) {
    // Only the port outlives the server; once the block ends, connections to it fail.
    int port = 0;
    {
        RadicaleServer gone;  // a free port with nobody listening on it
        port = gone.port();
    }
    // A loopback address, so plain http is allowed and the run gets as far as the network.
    writeAccount("http://127.0.0.1:" + std::to_string(port) + "/");
    const Result r = run("sync --json" + dataA());
    // Exit 3 marks a sync that was attempted and failed, apart from the 2 used for unusable input.
    // All counts are zero.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out,
              "{\"outcome\": \"unreachable\", \"sent\": 0, \"received\": 0, "
              "\"deleted\": 0, \"conflicts\": 0}\n");
    EXPECT_NE(r.err.find(caldav::outcomeText(caldav::Outcome::Unreachable)), std::string::npos)
        << r.err;
    // readStatus reads the state the helper left in folder A. A pending count of at least 1 shows
    // the reminder is still waiting to be sent.
    const std::optional<caldav::Status> s = caldav::readStatus(a_);
    ASSERT_TRUE(s);
    EXPECT_GE(s->pending, 1);
}

// This fixture inherits the databases from SyncCommand's constructor and adds a live server. The
// server is built only after the availability check, hence the unique_ptr. The account then points
// at that server's URL.
class SyncWithRadicale : public SyncCommand {
protected:
    void SetUp() override {
        if (!RadicaleServer::available())
            GTEST_SKIP() << "radicale is not installed (scripts/deps.sh installs it)";
        server_ = std::make_unique<RadicaleServer>();
        ASSERT_TRUE(server_->start()) << "radicale did not start; see " << server_->dir();
        writeAccount(server_->url());
    }
    std::unique_ptr<RadicaleServer> server_;
};

// Both folders use the same account and server. A uploads its one reminder, then B, which started
// empty, downloads it. listReminders confirms the row landed in B's database, and the plain-text
// form reports the same counts as the JSON.
TEST_F(SyncWithRadicale, OneFolderSendsAndTheOtherReceives) {
    Result r = run("sync --json" + dataA());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"outcome\": \"ok\", \"sent\": 1, \"received\": 0, \"deleted\": 0, "
              "\"conflicts\": 0}\n");

    r = run("sync" + dataB());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "同步完成：发送 0 项，接收 1 项，删除 0 项，冲突 0 项\n");
    store::DataStore db(b_);
    ASSERT_TRUE(db.openDatabase());
    std::vector<store::ReminderListRow> rows;
    db.listReminders(rows);
    ASSERT_EQ(rows.size(), 1u);

    // The status form after a real sync carries a timestamp with no zone, outcome ok and nothing
    // pending.
    r = run("sync --status --json" + dataB(), "");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex(R"(\{"lastSync": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", "outcome": "ok", )"
                          R"("pending": 0\}\n)")))
        << r.out;
}

// The server refuses the login, which exits with 3. The password text must not appear in either
// stream.
TEST_F(SyncWithRadicale, AWrongPasswordExitsWithThreeAndIsNeverPrinted) {
    const std::string wrong = "not-the-Password-7";
    const Result r = run("sync" + dataA(), wrong);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find(caldav::outcomeText(caldav::Outcome::LoginRefused)), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find(wrong), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find(wrong), std::string::npos) << r.out;
}

}  // namespace

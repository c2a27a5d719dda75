// The sync account model: what saving writes where (never the password into a file), and
// where the password comes from for a run. A keyring in memory stands in for the desktop's.
#include "syncapp/sync_account.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/store/test_support.h"
#include "tests/syncapp/fake_keyring.h"

namespace store {
namespace {

using platform::keyring::Result;

class SyncAccount : public ::testing::Test {
protected:
    [[nodiscard]] std::string iniPath() const { return dir_.path() + "/qorvel-wnl/sync.ini"; }
    [[nodiscard]] std::string iniBytes() const {
        std::ifstream in(iniPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    testsupport::TempDir dir_;
    synctest::FakeKeyring keyring;
    SyncCredentials credentials{keyring.hooks()};
    const AccountForm anna{"https://dav.example.net/dav/", "anna", "hunter2", "家庭"};
};

TEST_F(SyncAccount, SavingWritesTheIniAndPutsThePasswordOnlyInTheKeyring) {
    const AccountSave r = saveAccount(anna, iniPath(), credentials);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.text, "同步账户已保存，密码已存入密钥环");
    const caldav::Account stored{anna.url, anna.user, anna.calendar};
    const store::Lookup<caldav::Account> read = caldav::loadAccount(iniPath());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, stored);
    EXPECT_FALSE(iniBytes().find("hunter2") != std::string::npos);
    EXPECT_EQ((keyring.entries[{anna.url, anna.user}]), "hunter2");
    EXPECT_EQ(credentials.find(stored).password, "hunter2");
}

TEST_F(SyncAccount, WithoutAKeyringThePasswordLivesInMemoryForThisRun) {
    keyring.answer = Result::Unavailable;
    const AccountSave r = saveAccount(anna, iniPath(), credentials);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.text, "同步账户已保存。没有找到密钥环，密码只保存在内存中，直到程序退出");
    EXPECT_FALSE(iniBytes().find("hunter2") != std::string::npos);
    const caldav::Account stored{anna.url, anna.user, anna.calendar};
    const SyncCredentials::Lookup found = credentials.find(stored);
    EXPECT_EQ(found.password, "hunter2");
    // A fresh run (new credentials) has nothing and says why.
    SyncCredentials nextRun(keyring.hooks());
    const SyncCredentials::Lookup later = nextRun.find(stored);
    EXPECT_FALSE(later.password);
    EXPECT_EQ(later.keyring, Result::Unavailable);
}

TEST_F(SyncAccount, AnUnusableAccountWritesNothing) {
    for (const AccountForm& bad :
         {AccountForm{"http://dav.example.net/", "anna", "hunter2", ""},
          AccountForm{"https://anna:hunter2@dav.example.net/", "anna", "", ""},
          AccountForm{"https://dav.example.net/", "", "hunter2", ""}}) {
        const AccountSave r = saveAccount(bad, iniPath(), credentials);
        EXPECT_FALSE(r.saved) << bad.url;
        EXPECT_FALSE(r.text.empty());
    }
    EXPECT_NE(::access(iniPath().c_str(), F_OK), 0);
    EXPECT_TRUE(keyring.entries.empty());
}

TEST_F(SyncAccount, AnotherUserDropsTheOldPasswordAndAnEmptyFieldKeepsTheStoredOne) {
    ASSERT_TRUE(saveAccount(anna, iniPath(), credentials).saved);
    AccountForm sameUser = anna;
    sameUser.password.clear();
    sameUser.calendar = "工作";
    EXPECT_EQ(saveAccount(sameUser, iniPath(), credentials).text, "同步账户已保存");
    EXPECT_EQ((keyring.entries[{anna.url, anna.user}]), "hunter2");

    AccountForm bert = anna;
    bert.user = "bert";
    bert.password = "swordfish";
    ASSERT_TRUE(saveAccount(bert, iniPath(), credentials).saved);
    EXPECT_EQ(keyring.entries.count({anna.url, "anna"}), 0u);
    EXPECT_EQ((keyring.entries[{anna.url, "bert"}]), "swordfish");
}

TEST_F(SyncAccount, ThePasswordQuestionSaysWhyItAsks) {
    const caldav::Account a{"https://dav.example.net/", "anna", ""};
    const std::string missing = passwordQuestion(Result::Unavailable, a);
    EXPECT_NE(missing.find("没有找到密钥环"), std::string::npos);
    EXPECT_NE(missing.find("只保存在内存中，直到程序退出"), std::string::npos);
    EXPECT_NE(missing.find("anna"), std::string::npos);
    EXPECT_NE(passwordQuestion(Result::NotFound, a).find("密钥环中没有保存"), std::string::npos);
    EXPECT_NE(passwordQuestion(Result::Failed, a).find("密钥环拒绝"), std::string::npos);
}

// A sync.ini that is there but cannot be read may hold choices the form does not show.
TEST_F(SyncAccount, AnUnreadableAccountFileIsNotOverwritten) {
    ASSERT_EQ(::mkdir((dir_.path() + "/qorvel-wnl").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(iniPath().c_str(), 0700), 0);
    const AccountSave r = saveAccount(anna, iniPath(), credentials);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.text, "无法读取 " + iniPath() + "，同步账户未保存");
    EXPECT_TRUE(keyring.entries.empty());
}

}  // namespace
}  // namespace store

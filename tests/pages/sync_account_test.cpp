// The sync account section: what saving writes where (never the password into a file), where
// the password comes from for a run, and the dialog the settings page opens.
#include "syncapp/sync_account.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "store/widgets/settings_page.h"
#include "syncapp/widgets/sync_account_dialog.h"
#include "tests/pages/fake_keyring.h"
#include "tests/pages/page_fixture.h"
#include "ui/picture_button.h"

namespace store {
namespace {

using platform::keyring::Result;

class SyncAccount : public pagetest::PageTest {
protected:
    [[nodiscard]] std::string iniPath() const {
        return caldav::accountFilePath(context_.paths.environment());
    }
    [[nodiscard]] QByteArray iniBytes() const {
        QFile f(QString::fromStdString(iniPath()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    pagetest::FakeKeyring keyring;
    SyncCredentials credentials{keyring.hooks()};
    const AccountForm anna{"https://dav.example.net/dav/", "anna", "hunter2", "家庭"};
};

TEST_F(SyncAccount, SavingWritesTheIniAndPutsThePasswordOnlyInTheKeyring) {
    const AccountSave r = saveAccount(anna, iniPath(), credentials);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.text, "同步账户已保存，密码已存入密钥环");
    const caldav::Account stored{anna.url, anna.user, anna.calendar};
    EXPECT_EQ(caldav::readAccount(iniPath()), stored);
    EXPECT_FALSE(iniBytes().contains("hunter2"));
    EXPECT_EQ((keyring.entries[{anna.url, anna.user}]), "hunter2");
    EXPECT_EQ(credentials.find(stored).password, "hunter2");
}

TEST_F(SyncAccount, WithoutAKeyringThePasswordLivesInMemoryForThisRun) {
    keyring.answer = Result::Unavailable;
    const AccountSave r = saveAccount(anna, iniPath(), credentials);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.text, "同步账户已保存。没有找到密钥环，密码只保存在内存中，直到程序退出");
    EXPECT_FALSE(iniBytes().contains("hunter2"));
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
    EXPECT_FALSE(QFile::exists(QString::fromStdString(iniPath())));
    EXPECT_TRUE(keyring.entries.empty());
}

// A sync.ini that is there but cannot be read may hold choices the form does not show.
TEST_F(SyncAccount, AnUnreadableAccountFileIsNotOverwritten) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(iniPath())));
    const AccountSave r = saveAccount(anna, iniPath(), credentials);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.text, "无法读取 " + iniPath() + "，同步账户未保存");
    EXPECT_TRUE(keyring.entries.empty());
    SyncAccountDialog dialog(iniPath(), credentials);
    EXPECT_EQ(dialog.messageText().toStdString(), "无法读取 " + iniPath());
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

TEST_F(SyncAccount, TheDialogLoadsSavesAndAsksForASync) {
    ASSERT_TRUE(caldav::writeAccount(iniPath(), {"https://dav.example.net/", "anna", "家庭"}));
    SyncAccountDialog dialog(iniPath(), credentials);
    EXPECT_EQ(dialog.urlBox()->text(), "https://dav.example.net/");
    EXPECT_EQ(dialog.userBox()->text(), "anna");
    EXPECT_EQ(dialog.calendarBox()->text(), "家庭");
    EXPECT_TRUE(dialog.passwordBox()->text().isEmpty());
    EXPECT_EQ(dialog.passwordBox()->echoMode(), QLineEdit::Password);

    QSignalSpy saved(&dialog, &SyncAccountDialog::accountSaved);
    QSignalSpy syncs(&dialog, &SyncAccountDialog::syncRequested);
    // A refused address keeps the typed password to try again.
    dialog.urlBox()->setText(QStringLiteral("http://dav.example.net/"));
    dialog.passwordBox()->setText(QStringLiteral("hunter2"));
    dialog.saveButton()->click();
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(dialog.passwordBox()->text(), "hunter2");
    EXPECT_EQ(dialog.messageText(), "明文 http 只允许本机地址，其他服务器请使用 https://");

    dialog.urlBox()->setText(QStringLiteral(" https://dav.example.net/ "));
    dialog.saveButton()->click();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(dialog.passwordBox()->text().isEmpty());
    EXPECT_EQ((keyring.entries[{"https://dav.example.net/", "anna"}]), "hunter2");

    dialog.syncButton()->click();
    EXPECT_EQ(syncs.count(), 1);
}

TEST_F(SyncAccount, TheSettingsPageOpensTheDialogWithTheLastStatus) {
    SettingsPage page(context_);
    EXPECT_FALSE(page.syncAccountButton()->isEnabled());
    page.setSyncCredentials(&credentials);
    page.setSyncStatus(QStringLiteral("上次同步：2026-12-13 21:40，同步成功"));
    ASSERT_TRUE(page.syncAccountButton()->isEnabled());
    QSignalSpy syncs(&page, &SettingsPage::syncRequested);
    page.syncAccountButton()->click();
    ASSERT_NE(page.syncAccountDialog(), nullptr);
    EXPECT_EQ(page.syncAccountDialog()->statusText(), "上次同步：2026-12-13 21:40，同步成功");
    page.syncAccountDialog()->syncButton()->click();
    EXPECT_EQ(syncs.count(), 1);
    // The button sits on the page, clear of the save button.
    EXPECT_FALSE(page.syncAccountButton()->geometry().intersects(page.saveButton()->geometry()));
    EXPECT_TRUE(page.rect().contains(page.syncAccountButton()->geometry()));
    page.syncAccountDialog()->close();
}

}  // namespace
}  // namespace store

// The sync account dialog and the settings page's way to it; the model under them is tested
// in tests/syncapp.
#include "syncapp/sync_account.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "store/widgets/settings_page.h"
#include "syncapp/widgets/sync_account_dialog.h"
#include "tests/pages/page_fixture.h"
#include "tests/syncapp/fake_keyring.h"
#include "ui/picture_button.h"

namespace store {
namespace {

class SyncAccount : public pagetest::PageTest {
protected:
    [[nodiscard]] std::string iniPath() const {
        return caldav::accountFilePath(context_.paths.environment());
    }
    synctest::FakeKeyring keyring;
    SyncCredentials credentials{keyring.hooks()};
};

// A sync.ini that is there but cannot be read is said so, not shown as an empty account.
TEST_F(SyncAccount, TheDialogSaysWhenTheAccountFileCannotBeRead) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(iniPath())));
    SyncAccountDialog dialog(iniPath(), credentials);
    EXPECT_EQ(dialog.messageText().toStdString(), "无法读取 " + iniPath());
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

// The sync account dialog, opened from the settings page: server address, user name,
// password, calendar, "立即同步", and the last sync with its outcome. SyncCredentials and
// saveAccount decide; this dialog shows them.
#pragma once

#include <QDialog>

#include "syncapp/sync_account.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace store {

class SyncAccountDialog : public QDialog {
    Q_OBJECT
public:
    SyncAccountDialog(std::string iniPath, SyncCredentials& credentials, QWidget* parent = nullptr);

    // Fills the fields from sync.ini; the password field stays empty (the keyring keeps it).
    void load();
    // The save button.
    void save();
    // The last sync and its outcome, as the program's sync timer reports it.
    void setStatusText(const QString& text);

    [[nodiscard]] QLineEdit* urlBox() const { return url_; }
    [[nodiscard]] QLineEdit* userBox() const { return user_; }
    [[nodiscard]] QLineEdit* passwordBox() const { return password_; }
    [[nodiscard]] QLineEdit* calendarBox() const { return calendar_; }
    [[nodiscard]] QPushButton* syncButton() const { return syncNow_; }
    [[nodiscard]] QPushButton* saveButton() const { return save_; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString messageText() const;

signals:
    // sync.ini or the password changed.
    void accountSaved();
    // "立即同步".
    void syncRequested();

private:
    std::string iniPath_;
    SyncCredentials& credentials_;
    QLineEdit* url_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* calendar_ = nullptr;
    QPushButton* syncNow_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* message_ = nullptr;
};

}  // namespace store

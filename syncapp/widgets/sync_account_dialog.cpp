// The sync account dialog's widgets.
#include "syncapp/widgets/sync_account_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/window_look.h"

namespace store {

// credentials_ is a reference, so the SyncCredentials passed in must outlive the dialog. The
// constructor builds the widgets and then calls load(), so the fields show the stored account as
// soon as the dialog opens.
SyncAccountDialog::SyncAccountDialog(std::string iniPath, SyncCredentials& credentials,
                                     QWidget* parent)
    : QDialog(parent), iniPath_(std::move(iniPath)), credentials_(credentials) {
    setObjectName(QStringLiteral("syncAccountWindows"));
    setWindowTitle(QStringLiteral("同步账户"));
    auto* form = new QFormLayout;
    // Each box is parented to the dialog and given an object name, so it can be found by that
    // name. The form row shows the label beside it.
    auto field = [&](const char* name, const QString& label, const QString& hint) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setPlaceholderText(hint);
        box->setMinimumWidth(240);
        form->addRow(label, box);
        return box;
    };
    url_ = field("syncUrlBox", QStringLiteral("服务器地址:"), QStringLiteral("https://…"));
    user_ = field("syncUserBox", QStringLiteral("用户名:"), QString());
    password_ = field("syncPasswordBox", QStringLiteral("密码:"),
                      QStringLiteral("留空则不更改已保存的密码"));
    // Password echo mode hides the typed text. The field is never filled from storage; see load().
    password_->setEchoMode(QLineEdit::Password);
    calendar_ = field("syncCalendarBox", QStringLiteral("日历:"),
                      QStringLiteral("日历名称或路径，留空为“Qorvel万年历”"));

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("syncStatusLabel"));
    status_->setWordWrap(true);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("syncMessageLabel"));
    message_->setWordWrap(true);
    // Amber, as in the other dialogs: dark red cannot be read on the dark body.
    message_->setStyleSheet(QStringLiteral("QLabel{color:#ffd060;}"));

    syncNow_ = new QPushButton(QStringLiteral("立即同步"), this);
    syncNow_->setObjectName(QStringLiteral("syncNowButton"));
    save_ = new QPushButton(QStringLiteral("保存"), this);
    save_->setObjectName(QStringLiteral("syncSaveButton"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    // The button only forwards to the syncRequested signal. The dialog runs no pass itself;
    // whoever owns the schedule decides.
    connect(syncNow_, &QPushButton::clicked, this, &SyncAccountDialog::syncRequested);
    connect(save_, &QPushButton::clicked, this, &SyncAccountDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(syncNow_);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(close);
    // Constructing with this installs the layout on the dialog. The form and button layouts nested
    // inside it are reparented with it.
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(status_);
    all->addWidget(message_);
    all->addLayout(buttons);
    ui::WindowLook::apply(this);
    load();
}

// A Lookup that is empty, whether the file is missing or unreadable, leaves all three text fields
// blank. The password box is cleared in every case.
void SyncAccountDialog::load() {
    const store::Lookup<caldav::Account> a = caldav::loadAccount(iniPath_);
    url_->setText(a ? QString::fromStdString(a->url) : QString());
    user_->setText(a ? QString::fromStdString(a->user) : QString());
    calendar_->setText(a ? QString::fromStdString(a->calendar) : QString());
    password_->clear();
    // An unreadable file is not an empty account: say so rather than show blank fields.
    if (a.failed())
        message_->setText(QString::fromStdString("无法读取 " + iniPath_));
    else
        message_->clear();
}

// The URL, user and calendar are trimmed, but the password is taken as typed, so leading or
// trailing spaces stay part of it.
void SyncAccountDialog::save() {
    AccountForm form;
    form.url = url_->text().trimmed().toStdString();
    form.user = user_->text().trimmed().toStdString();
    form.password = password_->text().toStdString();
    form.calendar = calendar_->text().trimmed().toStdString();
    const AccountSave r = saveAccount(form, iniPath_, credentials_);
    // Writes NUL bytes over the local copy's characters, keeping its size, once saveAccount has
    // returned.
    form.password.assign(form.password.size(), '\0');
    // A saved password is in the keyring or in memory now; an unsaved one stays to retry.
    if (r.saved) password_->clear();
    message_->setText(QString::fromStdString(r.text));
    // Listeners hear about the change only when saveAccount reports success, and after the message
    // is set, so it is already shown when they react.
    if (r.saved) emit accountSaved();
}

// These three accessors just pass the label texts through.
void SyncAccountDialog::setStatusText(const QString& text) { status_->setText(text); }
QString SyncAccountDialog::statusText() const { return status_->text(); }
QString SyncAccountDialog::messageText() const { return message_->text(); }

}  // namespace store

/*
 * Builds the frameless "检查升级" tool window: a status line, a progress picture, a hidden link label
 * and a close button. A configured window arms uploadTime_ for kUpdateCheckDelayMs (3000 ms). When
 * it fires, startCheck hands a report callback to the injected StartCheck, and each reported
 * WindowCheckStep reaches applyStep. applyStep sets the status text, may arm the retry or close
 * timer, and may swap the progress picture for the download link. Clicks on the link are
 * re-emitted as linkActivated with the stored address.
 */
#include "online/widgets/update_window.h"

#include <QPainter>
#include <QPointer>

#include "online/widgets/online_pictures.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/transparent_label.h"
#include "ui/window_keys.h"

namespace online {

namespace {

// The link's rectangle overlaps the progress picture's, which is why applyStep hides the progress
// before showing the link.
constexpr std::array<ui::Placement, 4> kUpdateLayout{{
    {"downts", 10, 28, 180, 36},
    {"loginBox", 20, 72, 160, 14},
    {"更新URL", 10, 68, 180, 22},
    {"closeButton", 172, 4, 24, 20},
}};

}  // namespace

UpdateWindow::UpdateWindow(bool configured, StartCheck startCheck, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), startCheck_(std::move(startCheck)) {
    initOnlinePictures();
    setObjectName(QStringLiteral("uploadWindows"));
    setWindowTitle(QStringLiteral("检查升级"));
    // The window is deleted after every close: the button, Escape or closeTime_. That is why
    // startCheck guards its callback with a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::closeOnEscape(this);
    resize(200, 100);

    downts_ = new ui::TransparentLabel(this);
    downts_->setObjectName(QStringLiteral("downts"));
    ui::place(downts_, kUpdateLayout, "downts");
    downts_->setWordWrap(true);
    downts_->setTextColour(Qt::white);

    loginBox_ = new QLabel(this);
    loginBox_->setObjectName(QStringLiteral("loginBox"));
    ui::place(loginBox_, kUpdateLayout, "loginBox");
    loginBox_->setPixmap(onlinePicture(QStringLiteral("update_progress"), loginBox_->size()));

    link_ = new QLabel(this);
    link_->setObjectName(QStringLiteral("更新URL"));
    ui::place(link_, kUpdateLayout, "更新URL");
    link_->setTextFormat(Qt::RichText);
    // The href is only the fixed "#download". The real address is linkTarget_, handed to the owner
    // through linkActivated.
    link_->setOpenExternalLinks(false);
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link_->setStyleSheet(QStringLiteral("QLabel{background:rgb(102,104,110);}"));
    link_->hide();
    connect(link_, &QLabel::linkActivated, this, [this] { emit linkActivated(linkTarget_); });

    close_ = new ui::PictureButton(this);
    close_->setObjectName(QStringLiteral("closeButton"));
    ui::place(close_, kUpdateLayout, "closeButton");
    close_->setPictures(ui::statePictures(QStringLiteral("close"), close_->size()));
    close_->setToolTip(QStringLiteral("关闭"));
    connect(close_, &QAbstractButton::clicked, this, &QWidget::close);

    uploadTime_.setSingleShot(true);
    closeTime_.setSingleShot(true);
    connect(&uploadTime_, &QTimer::timeout, this, &UpdateWindow::startCheck);
    connect(&closeTime_, &QTimer::timeout, this, &QWidget::close);
    // Without a server, the not-configured step is shown and uploadTime_ is never started, so no
    // check ever runs.
    if (!configured) {
        applyStep(online::windowCheckNotConfigured());
        loginBox_->hide();
        return;
    }
    uploadTime_.start(kUpdateCheckDelayMs);
}

void UpdateWindow::startCheck() {
    uploadTime_.stop();
    QPointer<UpdateWindow> self(this);
    // A step reported after the window closed finds the QPointer null and is dropped.
    startCheck_([self](const online::WindowCheckStep& step) {
        if (self) self->applyStep(step);
    });
}

void UpdateWindow::applyStep(const online::WindowCheckStep& step) {
    downts_->setText(QString::fromStdString(step.status));
    using Timer = online::WindowCheckStep::Timer;
    // A Retry step re-arms uploadTime_, so startCheck runs again after periodMs. A Close step
    // closes, and so deletes, the window after periodMs.
    if (step.timer == Timer::Retry) uploadTime_.start(step.periodMs);
    if (step.timer == Timer::Close) closeTime_.start(step.periodMs);
    if (step.linkCaption) {
        linkTarget_ = QString::fromStdString(step.linkTarget);
        // The caption is shown as plain text inside the link: the server's version text
        // cannot add markup of its own.
        link_->setText(QStringLiteral("<a href=\"#download\" style=\"color:#ffd75a;\">%1</a>")
                           .arg(QString::fromStdString(*step.linkCaption).toHtmlEscaped()));
        // The link takes the progress picture's place.
        loginBox_->hide();
        link_->show();
    }
}

QString UpdateWindow::statusText() const { return downts_->text(); }

void UpdateWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame picture is drawn at the window's current size, under the child widgets.
    p.drawPixmap(0, 0, onlinePicture(QStringLiteral("update_frame"), size()));
}

}  // namespace online

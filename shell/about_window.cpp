// The about window.
#include "shell/about_window.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include "ui/colours.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/window_keys.h"
#include "version.h"

namespace shell {

namespace {

constexpr std::array<ui::Placement, 8> kAboutLayout{{
    {"标签1", 40, 176, 61, 16},
    {"超级链接框1", 109, 176, 118, 16},
    {"标签2", 40, 208, 61, 16},
    {"超级链接框2", 109, 207, 131, 20},
    {"标签4", 231, 169, 96, 32},
    {"编辑框1", 18, 239, 344, 42},
    {"标签3", 15, 309, 256, 19},
    {"check_Button", 292, 310, 72, 30},
}};

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("aboutwindows"));
    setWindowTitle(QStringLiteral("关于Qorvel万年历"));
    ui::closeOnEscape(this);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(380, 350);
    setStyleSheet(
        QStringLiteral("QLabel{color:#e8f1fb;font-size:12px;background:transparent;}"
                       "QLabel a{color:#7fc4ff;}"));

    auto label = [&](std::string_view name, const QString& text) {
        auto* l = new QLabel(text, this);
        ui::place(l, kAboutLayout, name);
        return l;
    };
    // The program has no web site, forum or contact address of its own yet: those rows stay
    // empty rather than pointing at pages that do not exist.
    auto* notice = new QPlainTextEdit(this);
    ui::place(notice, kAboutLayout, "编辑框1");
    notice->setReadOnly(true);
    notice->setPlainText(
        QStringLiteral("本软件可免费使用与复制分发，但须保持安装包完整、不作修改，"
                       "不得附加其他程序或用于收费用途。"));
    notice->setStyleSheet(
        QStringLiteral("QPlainTextEdit{background:%1;color:white;border:none;font-size:11px;}")
            .arg(ui::fromWinColour(ui::kPanelGrey).name()));
    label("标签3", QStringLiteral("© Qorvel 开发组 保留所有权利"));
    // The design's boxes are minimums: the fonts we ship need more room for the addresses.
    for (QLabel* l : findChildren<QLabel*>()) l->resize(l->size().expandedTo(l->sizeHint()));

    ok_ = new ui::PictureButton(this);
    ui::place(ok_, kAboutLayout, "check_Button");
    ok_->setPictures(ui::statePictures("button_ok", ok_->size()));
    ok_->setText(QStringLiteral("确定"));
    connect(ok_, &QAbstractButton::clicked, this, &QWidget::close);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x1b, 0x27, 0x35));
    p.drawPixmap(0, 0, ui::picture("about_banner", {380, 160}));
    // The name and the version line are drawn here, not in the picture: the program's own
    // fonts, and the build's version.
    QFont name(QStringLiteral("宋体"));
    name.setPixelSize(28);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0xf6, 0xf3, 0xea));
    p.drawText(QPointF(140, 72), QStringLiteral("Qorvel万年历"));
    QFont f = font();
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor(0xb8, 0xca, 0xde));
    p.drawText(QPointF(140, 102),
               QStringLiteral("版本 %1 · 桌面日历助手").arg(QStringLiteral(QORVEL_VERSION)));
    p.setPen(QColor(0x4e, 0x6b, 0x8a));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void AboutWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            wasActive_ = true;
        else if (wasActive_)
            close();  // the user clicked elsewhere
    }
    QWidget::changeEvent(e);
}

}  // namespace shell

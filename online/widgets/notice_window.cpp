/*
 * Builds the notice window once, in its constructor: composeNotice turns what the shared notice's
 * read() returns into a title, an icon kind, HTML and a shown kind. These fill the title label, a
 * 32 by 32 icon in the animation box and the text browser. Link clicks are re-emitted as
 * linkActivated, and the close button closes the window. Because the window deletes itself on
 * close, closing it runs the destructor, which calls clearShown with the kind it showed.
 */
#include "online/widgets/notice_window.h"

#include <QPainter>
#include <QTextBrowser>

#include "online/widgets/online_pictures.h"
#include "ui/animation_box.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/transparent_label.h"

namespace online {

namespace {

constexpr std::array<ui::Placement, 4> kNoticeLayout{{
    {"xxbox", 0, 0, 320, 260},
    {"title", 50, 12, 220, 22},
    {"xxinfobox", 10, 50, 300, 200},
    {"closexxButon", 284, 6, 30, 22},
}};

}  // namespace

NoticeWindow::NoticeWindow(std::shared_ptr<online::SharedNotice> notice, QSize screen,
                           QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      notice_(std::move(notice)) {
    initOnlinePictures();
    setObjectName(QStringLiteral("xiaoxiWindows"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Position and size come from the screen size alone, not from the parent.
    const online::NoticeGeometry g = online::noticeGeometry(screen.width(), screen.height());
    setGeometry(g.x, g.y, g.width, g.height);

    xxbox_ = new ui::AnimationBox(this);
    xxbox_->setObjectName(QStringLiteral("xxbox"));
    // Each child is placed by looking up its name in kNoticeLayout.
    ui::place(xxbox_, kNoticeLayout, "xxbox");
    xxbox_->setBackground(onlinePicture(QStringLiteral("notice_frame"), {320, 260}));

    title_ = new ui::TransparentLabel(this);
    title_->setObjectName(QStringLiteral("title"));
    ui::place(title_, kNoticeLayout, "title");
    title_->setTextColour(Qt::white);
    QFont f = title_->font();
    f.setPixelSize(15);
    f.setBold(true);
    title_->setFont(f);

    xxinfobox_ = new QTextBrowser(this);
    xxinfobox_->setObjectName(QStringLiteral("xxinfobox"));
    ui::place(xxinfobox_, kNoticeLayout, "xxinfobox");
    // Links go to the owner, which decides whether an address may be opened at all.
    xxinfobox_->setOpenLinks(false);
    xxinfobox_->setOpenExternalLinks(false);
    xxinfobox_->setFrameShape(QFrame::NoFrame);
    connect(xxinfobox_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { emit linkActivated(url.toString()); });

    close_ = new ui::PictureButton(this);
    close_->setObjectName(QStringLiteral("closexxButon"));
    ui::place(close_, kNoticeLayout, "closexxButon");
    close_->setPictures(ui::statePictures(QStringLiteral("close"), close_->size()));
    // Closing deletes the window through WA_DeleteOnClose, which runs the destructor and its
    // clearShown.
    connect(close_, &QAbstractButton::clicked, this, &QWidget::close);

    // The notice is read only here, so later changes to it do not reach an open window.
    const online::NoticeView view = online::composeNotice(notice_->read());
    title_->setText(QString::fromStdString(view.title));
    iconKind_ = view.icon;
    ui::AnimObject icon;
    icon.picture = onlinePicture(view.icon == online::NoticeIcon::Update
                                     ? QStringLiteral("notice_update")
                                     : QStringLiteral("notice_loudspeaker"),
                                 {32, 32});
    // The icon's handle from create is kept in icon_, which stays -1 until this point.
    icon_ = xxbox_->create(icon, QPoint(10, 10));
    xxinfobox_->setHtml(QString::fromStdString(view.html));
    // Kept so the destructor clears exactly the kind this window showed.
    shownKind_ = view.shownNoticeKind;
}

NoticeWindow::~NoticeWindow() {
    // What was shown is done with; the kind stays for whatever comes next.
    notice_->clearShown(shownKind_);
}

QString NoticeWindow::title() const { return title_->text(); }

}  // namespace online

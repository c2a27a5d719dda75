// The reminder pop-up in the screen's bottom-right corner.
#include "reminders/widgets/reminder_popup.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>

#include "reminders/reminder_scheduler.h"
#include "reminders/widgets/reminder_editor.h"
#include "store/stored_text.h"
#include "ui/animation_box.h"
#include "ui/colours.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"

namespace reminders {

namespace {

constexpr std::array<ui::Placement, 4> kPopupLayout{{
    {"txbox", 0, 0, 320, 260},
    {"txtext", 4, 49, 310, 179},
    {"shaohouTixinButton", 102, 232, 88, 25},
    {"ok_knowButton", 200, 232, 88, 25},
}};

ui::PictureButton* wideButton(QWidget* parent, std::string_view name, const QString& caption) {
    auto* b = new ui::PictureButton(parent);
    ui::place(b, kPopupLayout, name);
    b->setPictures(ui::statePictures(QStringLiteral("button_wide"), b->size()));
    b->setText(caption);
    return b;
}

}  // namespace

ReminderPopup::ReminderPopup(const store::ReminderRecord& shown, QSize screen, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      shown_(shown) {
    setObjectName(QStringLiteral("tixingWindows"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(popupTitle(shown.txtype)));
    setFixedSize(320, 260);
    move(screen.width() - 330, screen.height() - 300);

    box_ = new ui::AnimationBox(this);
    ui::place(box_, kPopupLayout, "txbox");
    // A frame of its own size: the main window's frame, squeezed to 260 pixels, put its program
    // icon under the kind picture and its title band through the title.
    box_->setBackground(ui::picture(QStringLiteral("popup_frame"), {320, 260}));
    ui::AnimObject txwt;
    txwt.picture = ui::picture(QString::fromUtf8(kindPicture(shown.txtype)), {50, 50});
    picture_ = box_->create(txwt, QPoint(8, 2));
    ui::AnimObject title;
    title.text = QString::fromUtf8(popupTitle(shown.txtype));
    title.colour = Qt::white;
    title.font.setPixelSize(18);
    title.font.setBold(true);
    title_ = box_->create(title, QPoint(70, 18));
    // When it was due, on the band's free right half: a reminder seen late says how late.
    if (const std::string due = dueTimeText(shown.txtodate); !due.empty()) {
        ui::AnimObject dueText;
        dueText.text = QString::fromStdString(due);
        dueText.colour = Qt::white;
        dueText.font.setPixelSize(12);
        due_ = box_->create(dueText, QPoint(196, 26));
    }

    textBox_ = new QPlainTextEdit(box_);
    ui::place(textBox_, kPopupLayout, "txtext");
    textBox_->setReadOnly(true);
    textBox_->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:white;border:none;}")
                                .arg(ui::fromWinColour(ui::kPanelGrey).name()));
    textBox_->setPlainText(QString::fromStdString(store::toShownText(shown.txcontent)));

    ok_ = wideButton(box_, "ok_knowButton", QStringLiteral("我知道了"));
    later_ = wideButton(box_, "shaohouTixinButton", QStringLiteral("稍后提醒"));
    connect(ok_, &QAbstractButton::clicked, this, [this] {
        emit confirmed(shown_.id);
        close();
    });
    laterMenu_ = new QMenu(later_);
    laterMenu_->setObjectName(QStringLiteral("shaohouMenu"));
    for (int i = 0; i < int(kDeferChoices.size()); ++i) {
        QAction* a = laterMenu_->addAction(QString::fromUtf8(kDeferChoices[size_t(i)].text));
        connect(a, &QAction::triggered, this, [this, i] {
            emit deferred(i);
            close();
        });
    }
    // Escape puts the reminder off by the first delay: a key must never drop a reminder unseen.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        emit deferred(0);
        close();
    });
    // The choices open under the button; dismissing the menu leaves the pop-up as it was.
    connect(later_, &QAbstractButton::clicked, this,
            [this] { laterMenu_->popup(later_->mapToGlobal(QPoint(0, later_->height()))); });
}

void ReminderPopup::setTitle(const QString& title) {
    setWindowTitle(title);
    box_->setText(title_, title);
}

}  // namespace reminders

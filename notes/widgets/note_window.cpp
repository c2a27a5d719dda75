// The sticky-note window: the newest posted note, its pin, its look from the settings.
#include "notes/widgets/note_window.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <algorithm>

#include "appcontext/app_context.h"
#include "notes/note_board.h"
#include "platform/desktop/screen.h"
#include "ui/animation_box.h"
#include "ui/colours.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/window_keys.h"

static void initNotePictures() { Q_INIT_RESOURCE(notes_pictures); }

namespace notes {

namespace {

constexpr std::array<ui::Placement, 3> kNoteWindowLayout{{
    {"bqbox", 8, 36, 464, 510},
    {"zd_button", 441, 5, 25, 25},
    {"iKnowhButton", 288, 551, 96, 25},
}};
// The built-in picture rules a line every 36 pixels from y 60 (note_paper.svg): the text
// takes that pitch and stands on the rules, its baseline a little above each, as handwriting
// would. A picture of the user's own gets the same, even spacing.
constexpr int kTextLeft = 20;
constexpr int kFirstRule = 60;
constexpr int kRulePitch = 36;
constexpr int kBaselineAboveRule = 5;

}  // namespace

QPoint notePlacement(const std::optional<QPoint>& last, QSize window, QSize screen) {
    if (!last)
        return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
    const int x = std::clamp(last->x(), 0, std::max(0, screen.width() - window.width()));
    const int y = std::clamp(last->y(), 0, std::max(0, screen.height() - window.height()));
    return {x, y};
}

NoteWindow::NoteWindow(appcontext::AppContext& context, NoteBoard& board,
                       std::optional<QPoint> lastPosition, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      context_(context),
      board_(board),
      watch_(context.paths) {
    static const bool resources = (initNotePictures(), true);
    (void)resources;
    setObjectName(QStringLiteral("bianqianWin"));
    setWindowTitle(QStringLiteral("电子便签"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing leaves the note waiting: only "我知道了" marks it posted.
    ui::closeOnEscape(this);
    setFixedSize(480, 580);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x3a, 0x40, 0x48));
    setPalette(pal);
    if (context_.services.screen)
        move(notePlacement(lastPosition, size(), context_.services.screen->size()));

    box_ = new ui::AnimationBox(this);
    ui::place(box_, kNoteWindowLayout, "bqbox");
    pinButton_ = new ui::PictureButton(this);
    ui::place(pinButton_, kNoteWindowLayout, "zd_button");
    connect(pinButton_, &QAbstractButton::clicked, this, &NoteWindow::togglePin);
    iKnow_ = new ui::PictureButton(this);
    ui::place(iKnow_, kNoteWindowLayout, "iKnowhButton");
    iKnow_->setPictures(ui::statePictures(QStringLiteral("button_wide"), iKnow_->size()));
    iKnow_->setText(QStringLiteral("我知道了"));
    connect(iKnow_, &QAbstractButton::clicked, this, &NoteWindow::confirm);

    showPinState();
    applyNoteAppearance();
    showLatestNote();
    connect(&watchTimer_, &QTimer::timeout, this, &NoteWindow::checkForChanges);
    watchTimer_.start(store::kChangeWatchMs);
}

bool NoteWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) checkForChanges();
    return QWidget::event(e);
}

void NoteWindow::checkForChanges() {
    if (!watch_.changed()) return;
    const NoteRefresh r = board_.refreshNote();
    if (!r.changed) return;
    if (r.closeWindow) {
        close();
        return;
    }
    if (text_ >= 0) box_->setText(text_, QString::fromStdString(r.nextText));
}

void NoteWindow::applyNoteAppearance() {
    const QString path = QString::fromStdString(context_.settings.bqbackdrop);
    QPixmap picture;
    // A picture that went missing or cannot be read falls back to the built-in one quietly.
    if (!path.isEmpty() && QFileInfo(path).isFile()) picture.load(path);
    builtIn_ = picture.isNull();
    if (builtIn_)
        picture = ui::picture(QStringLiteral("note_paper"), box_->size());
    else
        picture = picture.scaled(box_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    box_->setBackground(picture);
    if (text_ >= 0) box_->setColour(text_, ui::fromWinColour(context_.settings.bqcolour));
}

void NoteWindow::showLatestNote() {
    const QString text = QString::fromStdString(board_.showLatestNote());
    if (text_ >= 0 && box_->exists(text_)) {
        box_->setText(text_, text);
        return;
    }
    ui::AnimObject bqwt;
    bqwt.text = text;
    bqwt.colour = ui::fromWinColour(context_.settings.bqcolour);
    bqwt.font = QFont(QStringLiteral("宋体"));
    bqwt.font.setPointSize(18);
    bqwt.lineHeight = kRulePitch;
    const int top = kFirstRule - kBaselineAboveRule - ui::AnimationBox::textAscent(bqwt.font);
    text_ = box_->create(bqwt, QPoint(kTextLeft, top));
}

void NoteWindow::confirm() {
    const NoteConfirmResult r = board_.confirmNote();
    if (!r.status.empty()) emit notice(QString::fromStdString(r.status));
    if (r.closeWindow) {
        close();
        return;
    }
    if (text_ >= 0) box_->setText(text_, QString::fromStdString(r.nextText));
}

void NoteWindow::togglePin() {
    pinned_ = !pinned_;
    const bool visible = isVisible();
    const QPoint at = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, pinned_);
    // Changing a window flag hides the window and lets it be placed anew: keep it where it is.
    move(at);
    if (visible) show();
    showPinState();
}

void NoteWindow::showPinState() {
    pinButton_->setPictures(
        ui::statePictures(pinned_ ? QStringLiteral("note_pin_on") : QStringLiteral("note_pin_off"),
                          pinButton_->size()));
    pinButton_->setToolTip(pinned_ ? QStringLiteral("取消置顶") : QStringLiteral("置顶"));
}

// The window has no frame: it is dragged by its own surface.
void NoteWindow::mousePressEvent(QMouseEvent* e) {
    drag_.press(*this, *e);
    QWidget::mousePressEvent(e);
}

void NoteWindow::mouseMoveEvent(QMouseEvent* e) {
    drag_.move(*this, *e);
    QWidget::mouseMoveEvent(e);
}

void NoteWindow::mouseReleaseEvent(QMouseEvent* e) {
    emit moved(pos());
    QWidget::mouseReleaseEvent(e);
}

}  // namespace notes

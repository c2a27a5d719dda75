// The note page: the text box and the save buttons that post a note or keep it for later.
#include "notes/widgets/note_page.h"

#include <QPlainTextEdit>

#include "appcontext/app_context.h"
#include "ui/colours.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"

namespace notes {

// When no poster is given, the page makes its own, with itself as the QObject parent, so that
// poster goes when the page goes; a poster passed in is not owned here and outlives the page.
NotePage::NotePage(appcontext::AppContext& context, NotePoster* poster, QWidget* parent)
    : ui::AnimationBox(parent), poster_(poster ? poster : new NotePoster(context, this)) {
    setObjectName(QStringLiteral("mybianqian"));
    setFixedSize(ui::kPageSize);
    setBackground(ui::pageBackground());

    ui::AnimObject tqTi;
    tqTi.colour = Qt::white;
    tqTi.text = QStringLiteral("便签内容:");
    create(tqTi, {10, 90});

    textBox_ = new QPlainTextEdit(this);
    textBox_->setObjectName(QStringLiteral("bqtextBox"));
    textBox_->setGeometry(70, 85, 240, 352);
    // Tab goes on to the buttons; without this a keyboard user could not leave the box.
    textBox_->setTabChangesFocus(true);
    textBox_->setStyleSheet(
        QStringLiteral("QPlainTextEdit{background:%1;color:white;border:1px solid #8d96a3;}")
            .arg(ui::fromWinColour(ui::kPanelGrey).name()));
    // With the box at y 85 and 352 high, bottom is 437, so the red status text sits at y 447 and
    // both buttons at y 467.
    const int bottom = textBox_->y() + textBox_->height();

    ui::AnimObject red = tqTi;
    red.text.clear();
    red.colour = QColor(0xFF, 0, 0);
    // status_ is the handle that create answers; save, statusText and the poster's notices all
    // reach the red text only through it.
    status_ = create(red, {70, bottom + 10});

    ui::AnimObject decor;
    decor.picture = ui::picture(QStringLiteral("note_decor"), {260, 40});
    ui::drawWords(decor.picture, QStringLiteral("写下要记住的事"), 18, QColor(0xf6, 0xf3, 0xea),
                  QPoint(60, 27));
    create(decor, {30, 40});

    // Each button is 88 x 25 on the wide button picture; the tips are taken as UTF-8, the object
    // names as Latin-1.
    auto button = [&](const char* name, const QString& caption, const char* tip, QPoint at) {
        auto* b = new ui::PictureButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at.x(), at.y(), 88, 25);
        b->setPictures(ui::statePictures(QStringLiteral("button_wide"), b->size()));
        b->setText(caption);
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    postNowButton_ = button("saveTiechuButton", QStringLiteral("立即贴出"),
                            "保存当前便签并且立即置顶贴出桌面", {72, bottom + 30});
    // The second button starts 10 pixels right of the first: 72 + 88 + 10 = 170.
    nextSave_ = button("nextSavebqButton", QStringLiteral("下次贴出"),
                       "保存当前便签于并且为在本程序下次启动后贴出,可用于关机便签",
                       {postNowButton_->x() + postNowButton_->width() + 10, bottom + 30});
    connect(postNowButton_, &QAbstractButton::clicked, this,
            [this] { save(NoteSaveMode::PostNow); });
    connect(nextSave_, &QAbstractButton::clicked, this, [this] { save(NoteSaveMode::NextStart); });
    // A stale confirm in the note window reaches the user here, in the same status text that save
    // writes.
    connect(poster_, &NotePoster::notice, this, [this](const QString& t) { setText(status_, t); });
}

QString NotePage::statusText() const { return text(status_); }

void NotePage::save(NoteSaveMode mode) {
    // The board makes every decision; the page only applies its flags, writing the status first,
    // then focus for empty text, clearing only after a save, and the window only for posting now.
    const NoteSaveResult r = poster_->board().saveNote(textBox_->toPlainText().toStdString(), mode);
    setText(status_, QString::fromStdString(r.status));
    if (r.focusEditor) textBox_->setFocus();
    if (r.clearEditor) textBox_->clear();
    // An open window is reused and moved on to the newest waiting note rather than opened a second
    // time.
    if (r.showNote) poster_->openOrShowWindow();
}

}  // namespace notes

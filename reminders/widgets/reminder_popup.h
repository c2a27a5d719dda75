// tixingWindows: the 320 x 260 pop-up at the bottom right that shows one reminder with its
// kind's title and picture, and answers confirm or remind-later for the reminder it shows.
#pragma once

#include <QWidget>

#include "store/records.h"

class QMenu;
class QPlainTextEdit;

namespace ui {
class AnimationBox;
class PictureButton;
}  // namespace ui

namespace reminders {

class ReminderPopup : public QWidget {
    Q_OBJECT
public:
    // `screen`: the screen size the pop-up is placed against.
    ReminderPopup(const store::ReminderRecord& shown, QSize screen, QWidget* parent = nullptr);

    [[nodiscard]] const store::ReminderRecord& shown() const { return shown_; }
    [[nodiscard]] ui::AnimationBox* box() const { return box_; }
    [[nodiscard]] QPlainTextEdit* textBox() const { return textBox_; }
    [[nodiscard]] ui::PictureButton* confirmButton() const { return ok_; }
    [[nodiscard]] ui::PictureButton* laterButton() const { return later_; }
    // The delays "稍后提醒" offers (kDeferChoices, in order).
    [[nodiscard]] QMenu* laterMenu() const { return laterMenu_; }
    [[nodiscard]] int titleObject() const { return title_; }
    [[nodiscard]] int pictureObject() const { return picture_; }
    // "2026-12-14 08:00", or -1 when the shown record has no due moment (an anniversary).
    [[nodiscard]] int dueObject() const { return due_; }
    // Replaces the kind's title (the anniversary pop-up says what it is).
    void setTitle(const QString& title);

signals:
    void confirmed(int32_t id);
    // `choice` indexes kDeferChoices.
    void deferred(int choice);

private:
    store::ReminderRecord shown_;
    ui::AnimationBox* box_ = nullptr;    // txbox
    QPlainTextEdit* textBox_ = nullptr;  // txtext
    ui::PictureButton* ok_ = nullptr;
    ui::PictureButton* later_ = nullptr;
    QMenu* laterMenu_ = nullptr;
    int title_ = -1;
    int due_ = -1;
    int picture_ = -1;
};

}  // namespace reminders

// tixingWindows: the 320 x 260 pop-up at the bottom right that shows one reminder with its
// kind's title and picture, and answers confirm or remind-later for the reminder it shows.
#pragma once

#include <QWidget>

#include "store/records.h"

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
    [[nodiscard]] int titleObject() const { return title_; }
    [[nodiscard]] int pictureObject() const { return picture_; }

signals:
    void confirmed(int32_t id);
    void deferred();

private:
    store::ReminderRecord shown_;
    ui::AnimationBox* box_ = nullptr;    // txbox
    QPlainTextEdit* textBox_ = nullptr;  // txtext
    ui::PictureButton* ok_ = nullptr;
    ui::PictureButton* later_ = nullptr;
    int title_ = -1;
    int picture_ = -1;
};

}  // namespace reminders

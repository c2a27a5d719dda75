// The reminder page `myTixing` with its form, three status texts and save button. The
// timers and the pop-up are the alarm's, which runs whether or not the page was ever made;
// the decisions live in ReminderScheduler and saveReminder.
#pragma once

#include <map>

#include "reminders/reminder_scheduler.h"
#include "reminders/widgets/reminder_alarm.h"
#include "reminders/widgets/reminder_editor.h"
#include "ui/animation_box.h"

class QComboBox;
class QDateEdit;
class QPlainTextEdit;

namespace appcontext {
struct AppContext;
}
namespace ui {
class PictureButton;
}  // namespace ui

namespace reminders {

class ReminderPage : public ui::AnimationBox {
    Q_OBJECT
public:
    // Works with `alarm`; without one, with an alarm of its own.
    explicit ReminderPage(appcontext::AppContext& context, ReminderAlarm* alarm = nullptr,
                          QWidget* parent = nullptr);

    // The save button.
    void save();
    [[nodiscard]] ReminderAlarm& alarm() const { return *alarm_; }

    [[nodiscard]] QComboBox* kindBox() const { return kindBox_; }
    [[nodiscard]] QPlainTextEdit* contentBox() const { return contentBox_; }
    [[nodiscard]] QDateEdit* dayBox() const { return dayBox_; }
    [[nodiscard]] QDateEdit* expiryBox() const { return expiryBox_; }
    [[nodiscard]] QComboBox* hourBox() const { return hourBox_; }
    [[nodiscard]] QComboBox* minuteBox() const { return minuteBox_; }
    [[nodiscard]] ui::PictureButton* saveButton() const { return save_; }
    // Opens the anniversary editor (jinianriWindows), or raises the open one.
    void openAnniversaries();
    [[nodiscard]] ui::PictureButton* anniversaryButton() const { return anniversaries_; }
    // The text of status "1", "2" or "4".
    [[nodiscard]] QString statusText(ReminderStatus status) const;
    [[nodiscard]] int statusObject(ReminderStatus status) const;

signals:
    // The anniversary editor added or deleted one.
    void anniversariesChanged();
    // A reminder was saved here.
    void remindersChanged();

protected:
    bool event(QEvent* e) override;

private:
    void build();
    void setStatus(ReminderStatus status, const QString& text);

    appcontext::AppContext& context_;
    ReminderAlarm* alarm_;
    QComboBox* kindBox_ = nullptr;          // txtypeBox
    QPlainTextEdit* contentBox_ = nullptr;  // txcontentBox
    QDateEdit* dayBox_ = nullptr;           // riqi1
    QDateEdit* expiryBox_ = nullptr;        // riqi2
    QComboBox* hourBox_ = nullptr;          // hBox
    QComboBox* minuteBox_ = nullptr;        // fBox
    ui::PictureButton* save_ = nullptr;
    ui::PictureButton* anniversaries_ = nullptr;
    std::map<ReminderStatus, int> status_;
};

}  // namespace reminders

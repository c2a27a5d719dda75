// The reminder page `myTixing` with its form, three status texts and save button, and the
// owner of the two reminder timers (txTime, shTime) and of the pop-up they open. The
// decisions live in ReminderScheduler and saveReminder; this page shows them.
#pragma once

#include <QPointer>
#include <QTimer>
#include <map>

#include "reminders/reminder_scheduler.h"
#include "reminders/widgets/reminder_editor.h"
#include "reminders/widgets/reminder_popup.h"
#include "store/change_watch.h"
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
    explicit ReminderPage(appcontext::AppContext& context, QWidget* parent = nullptr);
    ~ReminderPage() override;

    // Arms txTime for the next reminder due today (the main window calls it once built).
    void scheduleNextReminder();
    // The save button.
    void save();
    // What the two timers do when they fire (public so tests need not wait for them).
    void txTimeFired();
    void shTimeFired();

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

    // The database changed underneath (a sync, another program): a pop-up whose reminder is
    // no longer stored as shown closes quietly, and txTime is armed for what is due now.
    // Called by watchTimer and when the page or the pop-up is activated.
    void checkForChanges();

    QTimer& watchTimer() { return watchTimer_; }
    QTimer& txTime() { return txTime_; }
    QTimer& shTime() { return shTime_; }
    // The open pop-up, null when none is open.
    [[nodiscard]] ReminderPopup* popup() const { return popup_; }
    [[nodiscard]] const store::ReminderRecord& currentReminder() const {
        return scheduler_.currentReminder();
    }

signals:
    // The anniversary editor added or deleted one.
    void anniversariesChanged();
    // A reminder was saved or acknowledged here.
    void remindersChanged();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void reload();
    void openPopup();
    void onConfirmed(int32_t id);
    void onDeferred(int choice);
    void setStatus(ReminderStatus status, const QString& text);

    appcontext::AppContext& context_;
    ReminderScheduler scheduler_;
    QTimer txTime_;
    QTimer shTime_;
    QTimer watchTimer_;
    store::ChangeWatch watch_;
    QPointer<ReminderPopup> popup_;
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

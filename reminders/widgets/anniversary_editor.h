// jinianriWindows: the anniversary editor opened from the reminder page. Kind, title, the
// date as lunar month/day (with the leap flag) or Gregorian month/day, and the days ahead;
// below, the stored anniversaries with a delete button. The form's rules live in
// reminders/anniversary_form.h.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "store/change_watch.h"
#include "store/records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace appcontext {
struct AppContext;
}

namespace reminders {

class AnniversaryEditor : public QWidget {
    Q_OBJECT
public:
    explicit AnniversaryEditor(appcontext::AppContext& context, QWidget* parent = nullptr);

    void save();
    void deleteSelected();

    [[nodiscard]] QComboBox* kindBox() const { return kind_; }
    [[nodiscard]] QLineEdit* titleBox() const { return title_; }
    [[nodiscard]] QRadioButton* lunarButton() const { return lunar_; }
    [[nodiscard]] QRadioButton* gregorianButton() const { return gregorian_; }
    [[nodiscard]] QSpinBox* monthBox() const { return month_; }
    [[nodiscard]] QSpinBox* dayBox() const { return day_; }
    [[nodiscard]] QCheckBox* leapBox() const { return leap_; }
    [[nodiscard]] QSpinBox* aheadBox() const { return ahead_; }
    [[nodiscard]] QListWidget* list() const { return list_; }
    [[nodiscard]] QString statusText() const;
    // Reloads the list when the database changed since the last look (a sync, another
    // process); called by a short timer and when the window becomes active.
    void reloadIfChanged();

signals:
    // A row was added or deleted: the grid, the panel and the pop-ups read them again.
    void anniversariesChanged();

protected:
    void changeEvent(QEvent* e) override;

private:
    void reload();

    appcontext::AppContext& context_;
    QComboBox* kind_ = nullptr;
    QLineEdit* title_ = nullptr;
    QRadioButton* lunar_ = nullptr;
    QRadioButton* gregorian_ = nullptr;
    QSpinBox* month_ = nullptr;
    QSpinBox* day_ = nullptr;
    QCheckBox* leap_ = nullptr;
    QSpinBox* ahead_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* delete_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<store::AnniversaryRecord> rows_;
    std::unique_ptr<store::ChangeWatch> watch_;
    QTimer watchTimer_;
};

}  // namespace reminders

// The calendar page of the main window: the today panel and its clock, the 42 day cells and
// the month navigation. It shows what calpage's plain classes compute and forwards clicks.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

#include "calendar/datetime.h"
#include "calpage/navigation.h"
#include "calpage/today_panel.h"
#include "ui/animation_box.h"

class QLabel;
class QLineEdit;
class QMenu;

namespace appcontext {
struct AppContext;
}
namespace ui {
class PictureButton;
class TransparentLabel;
}  // namespace ui

namespace calpage {

class CalendarPage : public QWidget {
    Q_OBJECT
public:
    // Builds the panel for the context's clock and the grid of the current month; the clock
    // starts ticking at once.
    explicit CalendarPage(appcontext::AppContext& context, QWidget* parent = nullptr);
    ~CalendarPage() override;

    // The tick of `mytime`, public so tests can let time pass through the context's clock.
    void onClockTick();
    // Recolours the panel from the context's settings (the settings page calls this on save).
    void applySettingsColours();

    [[nodiscard]] const MonthNavigator& navigator() const { return navigator_; }
    [[nodiscard]] ui::AnimationBox* box() const { return box_; }
    [[nodiscard]] ui::PictureButton* cell(int index) const { return cells_[index - 1]; }  // 1-42
    QTimer& clockTimer() { return clockTimer_; }
    [[nodiscard]] QMenu* monthMenu() const { return monthMenu_; }
    [[nodiscard]] QLineEdit* yearEdit() const { return yearEdit_; }

    // The object number of a today-panel entry (kYearMonthEntry … kPictureEntry) in box(); -1
    // before it exists.
    [[nodiscard]] int panelObject(PanelEntry entry) const { return panelObjects_[size_t(entry)]; }
    // The day of month and the hour the today panel last showed.
    [[nodiscard]] int panelDay() const { return panelDay_; }
    [[nodiscard]] int panelHour() const { return panelHour_; }

    // Rest days (the user's table) and anniversaries for the grid and the today panel.
    void setMarks(GridMarks marks);
    // The 休/班 mark and the anniversary mark of cell 1-42; hidden when the day has none.
    [[nodiscard]] QLabel* restMark(int index) const { return restMarks_[size_t(index - 1)]; }
    [[nodiscard]] QLabel* anniversaryMark(int index) const {
        return anniversaryMarks_[size_t(index - 1)];
    }
    // The mark of a 初一 whose reckoning may be a day off; hidden elsewhere.
    [[nodiscard]] QLabel* uncertainMark(int index) const {
        return uncertainMarks_[size_t(index - 1)];
    }

signals:
    // A day cell was clicked: its day at the current time of day.
    void dayClicked(cal::DateTime moment);
    // The clock passed midnight; the panel and the grid show the new day.
    void dayChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An arrow key on a day cell: the focus moves a day or a week. True when it was one.
    bool moveCellFocus(QObject* watched, QEvent* event);

private:
    void buildTodayPanel();
    void showPanelObject(const PanelObject& o);
    void createCells();
    void refreshGrid();
    void applyButtonRule();
    void onCellClicked(int index);
    void onMonthPicked(int month);
    void openYearEntry();
    // Ends the entry with the typed year, or with the year shown before when `cancel`.
    void closeYearEntry(bool cancel = false);
    [[nodiscard]] TodayPanelColours colours() const;

    appcontext::AppContext& context_;
    ui::AnimationBox* box_ = nullptr;
    std::array<ui::PictureButton*, kCellCount> cells_{};
    std::array<QLabel*, kCellCount> restMarks_{};         // top right corner: 休 / 班
    std::array<QLabel*, kCellCount> anniversaryMarks_{};  // bottom right corner
    std::array<QLabel*, kCellCount> uncertainMarks_{};    // bottom left corner: ◌
    ui::PictureButton* backYear_ = nullptr;
    ui::PictureButton* backMonth_ = nullptr;
    ui::PictureButton* nextMonth_ = nullptr;
    ui::PictureButton* nextYear_ = nullptr;
    ui::PictureButton* today_ = nullptr;
    ui::TransparentLabel* yearLabel_ = nullptr;
    ui::TransparentLabel* monthLabel_ = nullptr;
    QLineEdit* yearEdit_ = nullptr;
    QString yearBeforeEntry_;
    QMenu* monthMenu_ = nullptr;
    QTimer clockTimer_;  // mytime
    MonthNavigator navigator_;
    std::optional<ClockTicker> ticker_;
    // Indexed by PanelEntry; entries below kYearMonthEntry belong to the weather and stay -1.
    std::array<int, kPictureEntry + 1> panelObjects_;
    int panelDay_ = 0;
    int panelHour_ = 0;
};

}  // namespace calpage

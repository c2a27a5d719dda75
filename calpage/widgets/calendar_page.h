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

    // To be drawn ahead at the screen's `pixelRatio` while the window is built: the panel's
    // words in its own face (the date, the day, the weekday) for moment `now`, and the bold
    // 年 and 月 of the month row.
    static std::vector<ui::WordsKey> panelWordsAhead(cal::DateTime now, qreal pixelRatio);
    static std::vector<ui::WordsKey> titleWordsAhead(qreal pixelRatio);

    // The tick of `mytime`, public so tests can let time pass through the context's clock.
    void onClockTick();
    // Recolours the panel from the context's settings (the settings page calls this on save).
    void applySettingsColours();

    [[nodiscard]] const MonthNavigator& navigator() const { return navigator_; }
    [[nodiscard]] ui::AnimationBox* box() const { return box_; }
    [[nodiscard]] ui::PictureButton* cell(int index) const { return cells_[index - 1]; }  // 1-42
    QTimer& clockTimer() { return clockTimer_; }
    [[nodiscard]] QMenu* monthMenu() const { return monthMenu_; }
    // The box a year is typed in, made when first asked for.
    [[nodiscard]] QLineEdit* yearEdit();

    // The object number of a today-panel entry (kYearMonthEntry … kPictureEntry) in box(); -1
    // before it exists.
    [[nodiscard]] int panelObject(PanelEntry entry) const { return panelObjects_[size_t(entry)]; }
    // The day of month and the hour the today panel last showed.
    [[nodiscard]] int panelDay() const { return panelDay_; }
    [[nodiscard]] int panelHour() const { return panelHour_; }

    // Rest days (the user's table) and anniversaries for the grid and the today panel.
    void setMarks(GridMarks marks);
    // The corner marks of cell 1-42: 休/班, the anniversary's ♥, and the ring of a 初一 whose
    // reckoning may be a day off. Hidden when the day has none; made when first asked for.
    enum class CornerMark { Rest, Anniversary, Uncertain };
    QLabel* mark(CornerMark kind, int index);
    QLabel* restMark(int index) { return mark(CornerMark::Rest, index); }
    QLabel* anniversaryMark(int index) { return mark(CornerMark::Anniversary, index); }
    QLabel* uncertainMark(int index) { return mark(CornerMark::Uncertain, index); }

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
    void showMark(CornerMark kind, int index, bool shown);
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
    std::array<std::array<QLabel*, kCellCount>, 3> marks_{};  // by CornerMark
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

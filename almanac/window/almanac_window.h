// gaownlWindows: the almanac of one moment. The day sheet on the left; on the right the Qimen
// chart, a month calendar for picking a day and the omen readings; step buttons below.
#pragma once

#include <QPoint>
#include <QWidget>
#include <array>

#include "almanac/window/almanac_steps.h"
#include "calendar/datetime.h"
#include "calendar/holidays.h"
#include "ui/window_drag.h"

class QCalendarWidget;
class QPlainTextEdit;
class QTextBrowser;

namespace appcontext {
struct AppContext;
}
namespace ui {
class AnimationBox;
class PictureButton;
}  // namespace ui

namespace almanac {

class AlmanacWindow : public QWidget {
    Q_OBJECT
public:
    // `mainFrame` is where the main window stands, for the placement beside it in tray mode.
    AlmanacWindow(appcontext::AppContext& context, QRect mainFrame, QSize screen);
    ~AlmanacWindow() override;

    // Composes the sheet, the chart and the readings for almanacMoment (clamped into the
    // range first: a moment outside it never reaches the composer).
    void composeMoment();
    // The moment the window shows (almanacMoment); composeMoment() shows a new one.
    void setMoment(cal::DateTime moment) { moment_ = moment; }
    [[nodiscard]] cal::DateTime moment() const { return moment_; }
    // The rest days of the moment line: the program's table, with the user's holidays.json
    // over the shipped one; the shipped table until set. Not owned; must outlive the window.
    void setHolidays(const cal::HolidayCalendar* holidays) { holidays_ = holidays; }

    [[nodiscard]] QTextBrowser* sheetBox() const { return sheetBox_; }
    [[nodiscard]] ui::AnimationBox* chartBox() const { return chartBox_; }
    [[nodiscard]] QCalendarWidget* calendar() const { return calendar_; }
    [[nodiscard]] QPlainTextEdit* readingsBox() const { return readings_; }
    [[nodiscard]] ui::PictureButton* button(AlmanacStep step) const { return steps_[size_t(step)]; }
    [[nodiscard]] ui::PictureButton* closeButton() const { return close_; }
    [[nodiscard]] ui::PictureButton* closeBottomButton() const { return closeBottom_; }
    // Object numbers of palace k (1-9) and of the summary in qmBox; -1 before they exist.
    [[nodiscard]] int palaceItem(int k) const { return palaces_[size_t(k - 1)]; }
    [[nodiscard]] int summaryItem() const { return summary_; }
    // The last composed sheet's HTML, as handed to the hypertext box.
    [[nodiscard]] const QString& sheetHtml() const { return html_; }

    void step(AlmanacStep step);
    void pickDay(QDate date);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void createPalaces();
    void limitCalendar();

    appcontext::AppContext& context_;
    QTextBrowser* sheetBox_ = nullptr;      // wnls
    ui::AnimationBox* chartBox_ = nullptr;  // qmBox
    QCalendarWidget* calendar_ = nullptr;
    QPlainTextEdit* readings_ = nullptr;
    ui::PictureButton* close_ = nullptr;
    ui::PictureButton* closeBottom_ = nullptr;
    std::array<ui::PictureButton*, 4> steps_{};
    std::array<int, 9> palaces_{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int summary_ = -1;
    QString html_;
    ui::WindowDrag drag_;
    cal::DateTime moment_{};  // almanacMoment
    const cal::HolidayCalendar* holidays_ = nullptr;
};

}  // namespace almanac

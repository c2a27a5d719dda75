// The almanac window: its moment's steps and bounds, the palaces of the Qimen chart, the month
// calendar's range, and the placement beside the main window.
#include "almanac/window/almanac_window.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QImage>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>

#include "almanac/sheet/composer.h"
#include "shell/main_window.h"
#include "tests/shell/fakes.h"
#include "ui/animation_box.h"
#include "ui/picture_button.h"

namespace {

using almanac::AlmanacStep;
using cal::makeDateTime;

TEST(AlmanacSteps, MovesBoundsAndTheButtonThatStaysDisabled) {
    struct Case {
        const char* what;
        cal::DateTime from;
        AlmanacStep step;
        cal::DateTime to;
        bool disabled;
    };
    const Case cases[] = {
        {"back to the calendar's first day", makeDateTime(1900, 1, 2, 9, 30, 0),
         AlmanacStep::BackDay, makeDateTime(1900, 1, 1, 9, 30, 0), true},
        {"back to the day that began the range before", makeDateTime(1901, 2, 20, 9, 30, 0),
         AlmanacStep::BackDay, makeDateTime(1901, 2, 19, 9, 30, 0), false},
        {"23:00 plus a double hour", makeDateTime(2013, 10, 14, 23, 0, 0), AlmanacStep::NextHour,
         makeDateTime(2013, 10, 15, 1, 0, 0), false},
        {"past the old last day", makeDateTime(2048, 12, 31, 12, 0, 0), AlmanacStep::NextDay,
         makeDateTime(2049, 1, 1, 12, 0, 0), false},
        {"to the last day", makeDateTime(2199, 12, 30, 12, 0, 0), AlmanacStep::NextDay,
         makeDateTime(2199, 12, 31, 12, 0, 0), true},
        {"hours past the last day are clamped", makeDateTime(2199, 12, 31, 23, 0, 0),
         AlmanacStep::NextHour, makeDateTime(2199, 12, 31, 23, 59, 59), true},
        {"days before the first are clamped", makeDateTime(1900, 1, 1, 12, 0, 0),
         AlmanacStep::BackDay, makeDateTime(1900, 1, 1, 0, 0, 0), true},
        {"hours across midnight at the first day", makeDateTime(1900, 1, 1, 1, 0, 0),
         AlmanacStep::BackHour, makeDateTime(1900, 1, 1, 0, 0, 0), true},
        {"an ordinary step back", makeDateTime(1900, 6, 1, 1, 0, 0), AlmanacStep::BackHour,
         makeDateTime(1900, 5, 31, 23, 0, 0), false},
    };
    for (const Case& c : cases) {
        // stepAlmanacMoment moves by one day with the time kept, or by one double hour, which is
        // two hours. It clamps the result to 1900-01-01 00:00:00 through 2199-12-31 23:59:59. In
        // these cases buttonDisabled is set when the result lands on the first or last day of that
        // range.
        const almanac::StepResult r = almanac::stepAlmanacMoment(c.from, c.step);
        EXPECT_EQ(r.moment, c.to) << c.what;
        EXPECT_EQ(r.buttonDisabled, c.disabled) << c.what;
        // Every result, clamped or not, must be a moment the sheet accepts.
        EXPECT_TRUE(almanac::isSheetMoment(r.moment)) << c.what;
    }
}

class AlmanacWindowTest : public ::testing::Test {
protected:
    fakes::Context f;
    std::unique_ptr<almanac::AlmanacWindow> w;
    // The tests here always follow this order: set the moment, show the window, then compose the
    // sheet.
    void open(cal::DateTime m, QRect mainFrame = {960, 160, 320, 600}) {
        w = std::make_unique<almanac::AlmanacWindow>(f.ctx, mainFrame, f.screen.size());
        w->setMoment(m);
        w->show();
        w->composeMoment();
    }
    [[nodiscard]] ui::PictureButton* button(AlmanacStep s) const { return w->button(s); }
};

TEST_F(AlmanacWindowTest, ShowsTheComposersSheetChartAndReadings) {
    const cal::DateTime m = makeDateTime(2013, 10, 14, 8, 0, 0);
    open(m);
    // The window's contents are compared with composeDaySheet run directly on the same moment, so
    // any difference comes from the window, not the composer.
    const almanac::DaySheetResult expected = almanac::composeDaySheet(m);
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(w->sheetHtml(), QString::fromStdString(expected.sheet.html));
    EXPECT_TRUE(
        w->sheetBox()->toPlainText().contains("所测时间：公历2013年10月14日8时  星期一  天秤座"));
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(w->chartBox()->text(w->palaceItem(k)),
                  QString::fromStdString(expected.sheet.qimen.palaces[size_t(k - 1)]));
    EXPECT_EQ(w->chartBox()->text(w->summaryItem()),
              QString::fromStdString(expected.sheet.qimen.summary));
    // The readings box is expected to hold eleven blank-line breaks between its readings.
    EXPECT_EQ(w->readingsBox()->toPlainText().count("\n\n"), 11);
    EXPECT_EQ(w->calendar()->selectedDate(), QDate(2013, 10, 14));
}

// A year the user added in holidays.json shows on the moment line once the shell hands the
// window its table.
TEST_F(AlmanacWindowTest, TheMomentLineFollowsTheProgramsHolidayTable) {
    cal::HolidayCalendar own;
    own.replaceYears({{2027, {{2027, 10, 1, cal::RestKind::Off, "国庆节"}}}});
    open(makeDateTime(2027, 10, 1, 9, 0, 0));
    // Before setHolidays the 2027 entry is unknown, and the line shows no holiday.
    EXPECT_FALSE(w->sheetBox()->toPlainText().contains("国庆节 放假"));
    w->setHolidays(&own);
    w->composeMoment();
    // The new table shows only after composing again.
    EXPECT_TRUE(w->sheetBox()->toPlainText().contains("国庆节 放假"));
}

TEST_F(AlmanacWindowTest, FormAndPalacePlaces) {
    open(makeDateTime(2013, 10, 14, 8, 0, 0));
    EXPECT_EQ(w->size(), QSize(870, 600));
    EXPECT_EQ(w->sheetBox()->geometry(), QRect(4, 38, 580, 532));
    EXPECT_EQ(w->chartBox()->geometry(), QRect(595, 38, 270, 260));
    EXPECT_EQ(w->calendar()->geometry(), QRect(595, 300, 270, 158));
    EXPECT_EQ(w->button(AlmanacStep::NextHour)->geometry(), QRect(360, 572, 60, 24));
    EXPECT_EQ(w->button(AlmanacStep::BackDay)->toolTip(), "上一天,按天递减");
    EXPECT_EQ(w->closeButton()->toolTip(), "关闭");
    // Cells sit on a 90 px grid at x 11, 101, 191 and y 11, 91, 171. The palace numbers run 4 9 2
    // / 3 5 7 / 8 1 6 by rows, and palace 5 holds the centre.
    const std::pair<int, QPoint> places[] = {{4, {11, 11}},  {9, {101, 11}},  {2, {191, 11}},
                                             {3, {11, 91}},  {5, {101, 91}},  {7, {191, 91}},
                                             {8, {11, 171}}, {1, {101, 171}}, {6, {191, 171}}};
    for (const auto& [k, at] : places)
        EXPECT_EQ(w->chartBox()->position(w->palaceItem(k)), at) << k;
    EXPECT_EQ(w->chartBox()->position(w->summaryItem()), QPoint(20, 244));
    EXPECT_EQ(w->chartBox()->colour(w->palaceItem(5)), QColor(Qt::white));
    // The calendar's range matches the step bounds of stepAlmanacMoment.
    EXPECT_EQ(w->calendar()->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(w->calendar()->maximumDate(), QDate(2199, 12, 31));
}

// The month button's menu mark lay on the month's name ("十一月" with the mark over 月). The
// button is drawn with and without its name at the same width: the name's pixels end left of
// the mark's, for the longest names too.
TEST_F(AlmanacWindowTest, TheMonthNameAndItsMenuMarkStandSideBySide) {
    open(makeDateTime(2013, 10, 14, 8, 0, 0));
    auto* month = w->calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    ASSERT_NE(month->menu(), nullptr);
    // Returns the leftmost and rightmost columns where the two images differ. If nothing differs,
    // first stays at the width and last at −1, which fails the ASSERT_LE checks below.
    const auto columns = [](const QImage& a, const QImage& b) {  // where a and b differ
        int first = a.width(), last = -1;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair{first, last};
    };
    // 一月 and 十月 take two characters, and 十一月 and 十二月 the longest three.
    for (int m : {1, 10, 11, 12}) {
        w->calendar()->setCurrentPage(2013, m);
        QApplication::processEvents();
        const QString name = month->text();
        SCOPED_TRACE(name.toStdString());
        // The width is fixed so both grabs are the same size with the mark in the same place. The
        // limits are lifted again after the grabs.
        month->setFixedWidth(month->width());
        const QImage withName = month->grab().toImage();
        month->setText(QString());
        const QImage markOnly = month->grab().toImage();
        QImage plain(markOnly.size(), markOnly.format());
        // The mark's pixels are found by comparing against a plain image filled with the corner
        // pixel's colour, taken as background.
        plain.fill(markOnly.pixel(0, 0));
        month->setText(name);
        month->setMinimumWidth(0);
        month->setMaximumWidth(QWIDGETSIZE_MAX);
        const auto [markLeft, markRight] = columns(markOnly, plain);
        const auto [nameLeft, nameRight] = columns(withName, markOnly);
        ASSERT_LE(markLeft, markRight);  // the mark is drawn
        ASSERT_LE(nameLeft, nameRight);  // and the name
        EXPECT_LT(nameRight, markLeft);
    }
}

TEST_F(AlmanacWindowTest, InTrayModeItOpensJustLeftOfTheMainWindow) {
    f.ctx.settings.startwz = 1;
    // With startwz set to 1, the window's right edge sits five pixels left of the main frame's
    // left edge at 960. right() is inclusive, hence the + 1.
    open(makeDateTime(2013, 10, 14, 8, 0, 0), QRect(960, 160, 320, 600));
    EXPECT_EQ(w->geometry().right() + 1, 960 - 5);
}

TEST_F(AlmanacWindowTest, BackDayStaysDisabledAtTheBoundAndNextDayLeavesItSo) {
    open(makeDateTime(1900, 1, 2, 10, 0, 0));
    button(AlmanacStep::BackDay)->click();
    EXPECT_EQ(w->moment(), makeDateTime(1900, 1, 1, 10, 0, 0));
    EXPECT_FALSE(button(AlmanacStep::BackDay)->isEnabled());
    button(AlmanacStep::NextDay)->click();
    // The back button is expected to stay disabled after the forward step.
    EXPECT_TRUE(button(AlmanacStep::NextDay)->isEnabled());
    EXPECT_FALSE(button(AlmanacStep::BackDay)->isEnabled());
    // The click also recomposes the sheet for the new moment.
    EXPECT_TRUE(w->sheetBox()->toPlainText().contains("1900年1月2日10时"));
}

TEST_F(AlmanacWindowTest, DoubleHourStepChangesTheHourPillar) {
    open(makeDateTime(2013, 10, 14, 23, 0, 0));
    button(AlmanacStep::NextHour)->click();
    // 23:00 plus two hours crosses midnight into 2013-10-15, whose 丑 hour takes the pillar 乙丑.
    EXPECT_EQ(w->moment(), makeDateTime(2013, 10, 15, 1, 0, 0));
    EXPECT_TRUE(w->sheetBox()->toPlainText().contains("乙丑时"));  // 丑 hour of a 甲 day
}

TEST_F(AlmanacWindowTest, PickingADayKeepsTheTimeOfDay) {
    open(makeDateTime(2013, 10, 14, 15, 20, 5));
    w->pickDay(QDate(2020, 2, 29));
    // Only the date is replaced, including a leap day; the time 15:20:05 stays.
    EXPECT_EQ(w->moment(), makeDateTime(2020, 2, 29, 15, 20, 5));
    EXPECT_TRUE(w->calendar()->isEnabled());
}

// The palace texts stay inside their cells: every pixel a text paints lies on a cell's fill,
// none on a cell's border or on the board between the cells. Run at scale 1 and, as
// AlmanacChartAt2x, with QT_SCALE_FACTOR=2. Moments with long and short palace texts.
std::string describe(cal::DateTime t) {
    // Builds the label the chart test attaches to each moment's failures.
    const cal::CivilTime c = cal::civil(t);
    return std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
           " " + std::to_string(c.hour);
}

TEST(AlmanacChart, PalaceTextsStayInsideTheirCells) {
    fakes::Context f;
    const cal::DateTime moments[] = {makeDateTime(2013, 10, 14, 8, 0, 0),
                                     makeDateTime(2026, 6, 21, 13, 0, 0),
                                     makeDateTime(1999, 12, 22, 23, 30, 0)};
    for (const cal::DateTime m : moments) {
        almanac::AlmanacWindow w(f.ctx, {960, 160, 320, 600}, f.screen.size());
        w.setMoment(m);
        w.show();
        w.composeMoment();
        ui::AnimationBox* chart = w.chartBox();
        // The summary is blanked in both grabs, so only palace text can differ between them.
        chart->setText(w.summaryItem(), {});  // the summary has its own strip below the cells
        // Both grabs are converted to RGB32 so their pixels compare in one format.
        const QImage painted = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int k = 1; k <= 9; ++k) chart->setText(w.palaceItem(k), {});
        const QImage board = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(painted.size(), board.size());

        const QColor fills[] = {QColor(0x26, 0x3a, 0x50), QColor(0x2f, 0x46, 0x60)};
        const auto near = [](QColor a, QColor b) {
            // A summed RGB gap of at most 12 still counts as the same colour, so tiny shading
            // differences are not taken as text.
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue()) <=
                   12;
        };
        int textPixels = 0, outside = 0;
        QPoint firstOutside;
        for (int y = 0; y < board.height(); ++y)
            for (int x = 0; x < board.width(); ++x) {
                const QColor under = board.pixelColor(x, y);
                if (near(painted.pixelColor(x, y), under)) continue;
                ++textPixels;
                // A text pixel must lie on one of the two cell fills. A pixel on any other
                // background counts as outside.
                if (near(under, fills[0]) || near(under, fills[1])) continue;
                if (outside++ == 0) firstOutside = {x, y};
            }
        SCOPED_TRACE(describe(m));
        EXPECT_GT(textPixels, 500);  // the texts were drawn
        EXPECT_EQ(outside, 0) << "first at device pixel " << firstOutside.x() << ","
                              << firstOutside.y() << " of " << board.width() << "x"
                              << board.height();
    }
}

TEST(AlmanacReopen, ClosingAndOpeningAgainCreatesThePalacesAnew) {
    fakes::Context f;
    shell::MainWindow main(f.ctx);
    main.openAlmanac(makeDateTime(2013, 10, 14, 8, 0, 0));
    // The window is found by the name it is registered under in the context's windows.
    auto* first = qobject_cast<almanac::AlmanacWindow*>(f.ctx.windows.first("gaownlWindows"));
    ASSERT_NE(first, nullptr);
    QPointer<QWidget> gone = first;
    first->closeButton()->click();
    // Closing leaves deletion to a posted event, and this delivers it, so the QPointer can be
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    main.openAlmanac(makeDateTime(2013, 10, 15, 8, 0, 0));
    auto* second = qobject_cast<almanac::AlmanacWindow*>(f.ctx.windows.first("gaownlWindows"));
    ASSERT_NE(second, nullptr);
    // Ten items: nine palaces and the summary. The reopened window builds them afresh rather than
    // reusing the deleted ones.
    EXPECT_EQ(second->chartBox()->count(), 10);
    EXPECT_EQ(second->chartBox()->position(second->palaceItem(4)), QPoint(11, 11));
}

TEST(AlmanacOpen, AMomentOutsideTheRangeIsClampedBeforeComposing) {
    fakes::Context f;
    shell::MainWindow main(f.ctx);
    main.openAlmanac(makeDateTime(1899, 1, 5, 8, 0, 0));
    auto* w = qobject_cast<almanac::AlmanacWindow*>(f.ctx.windows.first("gaownlWindows"));
    ASSERT_NE(w, nullptr);
    // A moment before the range is clamped to its first second, and the sheet then shows
    // 1900年1月1日.
    EXPECT_EQ(w->moment(), makeDateTime(1900, 1, 1, 0, 0, 0));
    EXPECT_TRUE(w->sheetBox()->toPlainText().contains("1900年1月1日"));
}

}  // namespace

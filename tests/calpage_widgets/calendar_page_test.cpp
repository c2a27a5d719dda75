// The calendar page as shown: the grid of a month in its cells, the step buttons at the range
// ends, the month menu and year box, and the today panel as the clock runs through midnight
// and full hours.
#include "calpage/widgets/calendar_page.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "tests/shell/fakes.h"
#include "ui/picture_button.h"
#include "ui/transparent_label.h"

namespace {

using calpage::CalendarPage;

// Sets the fake clock before building the page. The tests expect the grid and the panel to show
// that moment as soon as the page exists.
struct Page {
    fakes::Context f;
    std::unique_ptr<CalendarPage> page;
    explicit Page(int y, int m, int d, int h = 8, int mi = 0, int s = 0) {
        f.clock.set(y, m, d, h, mi, s);
        page = std::make_unique<CalendarPage>(f.ctx);
    }
    // Cells are numbered 1 to 42.
    [[nodiscard]] ui::PictureButton* cell(int i) const { return page->cell(i); }
    ui::PictureButton* button(const char* name) const {
        return page->findChild<ui::PictureButton*>(name);
    }
    QString label(const char* name) const {
        return page->findChild<ui::TransparentLabel*>(name)->text();
    }
    // Maps the panel entry to the box's object index and reads that object's text.
    [[nodiscard]] QString entry(int e) const {
        return page->box()->text(page->panelObject(calpage::PanelEntry(e)));
    }
    // Shows year/month through the year box and the month menu, as a user would.
    void show(int year, int month) {
        page->findChild<ui::TransparentLabel*>("月历年")->released(Qt::LeftButton, {});
        page->yearEdit()->setText(QString::number(year));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(page->yearEdit(), &out);
        page->monthMenu()->actions()[month - 1]->trigger();
    }
};

// In these tests, cyan is the text colour of days in the shown month and grey is the colour of
// days from the months around it.
const QColor kCyan(0, 255, 255), kGrey(128, 128, 128);

// Six rows of seven make 42 cells. Cells 1 and 42 sit 240 pixels apart across and 150 down, which
// gives a step of 40 by 30 per cell.
TEST(MonthGridCells, MonthsFromTheDesign) {
    struct Case {
        int year, month;
        int leading;
        QString firstCell, cellAfterLeading, lastCell;
    };
    const Case cases[] = {
        {2013, 10, 2, "29\r\n廿五", "1\r\n廿七",
         "9\r\n初七"},  // 9 trailing cells: 2 + 31 + 9 = 42,
        {2013, 9, 7, "25\r\n十九", "1\r\n廿六", "5\r\n初一"},
        {2015, 2, 7, "25\r\n初六", "1\r\n十三", "7\r\n十七"},
    };
    for (const Case& c : cases) {
        Page p(c.year, c.month, 15);
        EXPECT_EQ(p.cell(1)->text(), c.firstCell) << c.year << "-" << c.month;
        EXPECT_EQ(p.cell(c.leading + 1)->text(), c.cellAfterLeading) << c.year << "-" << c.month;
        EXPECT_EQ(p.cell(42)->text(), c.lastCell) << c.year << "-" << c.month;
        // The last leading cell is grey, the first own day is cyan, and cell 42 is a trailing grey
        // day.
        EXPECT_EQ(p.cell(c.leading)->textColours().normal, kGrey);
        EXPECT_EQ(p.cell(c.leading + 1)->textColours().normal, kCyan);
        EXPECT_EQ(p.cell(42)->textColours().normal, kGrey);
        EXPECT_EQ(p.cell(1)->geometry(), QRect(21, 325, 38, 28));
        EXPECT_EQ(p.cell(42)->geometry(), QRect(261, 475, 38, 28));
    }
}

TEST(MonthGridCells, TooltipOfAFestivalDayAndTheTodayMark) {
    Page p(2013, 10, 14);
    // The tooltip gives the solar date, the lunar date in brackets, then the festival and rest-day
    // lines joined by spaces instead of \r\n.
    EXPECT_EQ(p.cell(3)->toolTip(),
              "2013年10月1日(二○一三年八月廿七日)国庆节 国际音乐日 国际老人节 国庆节 放假");
    // Today (the 14th, cell 16) wears the today picture, which no other cell does.
    const QImage today = p.cell(16)->pictures().normal.toImage();
    EXPECT_NE(today, p.cell(3)->pictures().normal.toImage());
    EXPECT_NE(today, p.cell(17)->pictures().normal.toImage());
    // Leap month only in the tooltip.
    Page leap(2012, 5, 21);
    // In May 2012 the 21st falls in cell 23. The cell shows only 初一, and the leap month appears
    // only in the tooltip.
    EXPECT_EQ(leap.cell(23)->text(), "21\r\n初一");
    EXPECT_TRUE(leap.cell(23)->toolTip().contains("(二○一二年闰四月初一日)"));
}

// A month step reuses each cell's mark: its colour must follow its word when a cell turns from
// 休 to 班 or back, and a mark hidden in between keeps its look for when it shows again.
TEST(MonthGridCells, RestMarksKeepTheirColourAcrossMonthSteps) {
    Page p(2025, 10, 1);
    int seenOff = 0, seenWorkday = 0;
    // These months make cells switch between 休, 班 and hidden, then come back to October 2025 to
    // check marks that were hidden in between.
    for (const auto& [year, month] : {std::pair{2025, 10},
                                      {2025, 9},
                                      {2026, 2},
                                      {2025, 12},
                                      {2026, 1},
                                      {2026, 10},
                                      {2025, 10}}) {
        p.show(year, month);
        for (int i = 1; i <= 42; ++i) {
            QLabel* mark = p.page->restMark(i);
            if (mark->isHidden()) continue;
            // 休 must stand on 0xd83b3b and 班 on 0x4a6fb5.
            const bool off = mark->text() == QStringLiteral("休");
            (off ? seenOff : seenWorkday)++;
            // The corner pixel, which no glyph reaches: the colour the word stands on.
            QImage drawn(mark->size(), QImage::Format_ARGB32_Premultiplied);
            // The image is cleared first, so the corner pixel holds only what the mark paints.
            drawn.fill(Qt::transparent);
            mark->render(&drawn);
            EXPECT_EQ(drawn.pixelColor(0, 0),
                      off ? QColor(0xd8, 0x3b, 0x3b) : QColor(0x4a, 0x6f, 0xb5))
                << year << "-" << month << " cell " << i << " " << mark->text().toStdString() << " "
                << drawn.pixelColor(0, 0).name().toStdString();
        }
    }
    // Both words must have been seen, so the test cannot pass on hidden marks alone.
    EXPECT_GT(seenOff, 0);
    EXPECT_GT(seenWorkday, 0);
}

TEST(MonthGridCells, RestAndAnniversaryMarksInTheCorners) {
    Page p(2025, 10, 1);  // October 2025 starts on a Wednesday: the 1st is cell 4
    struct Case {
        int cell;
        const char* rest;  // "" = no mark
    } cases[] = {{1, "班"}, {4, "休"}, {11, "休"}, {12, ""}, {14, "班"}, {15, ""}};
    for (const Case& c : cases) {
        QLabel* mark = p.page->restMark(c.cell);
        EXPECT_EQ(mark->objectName(), QStringLiteral("restMark%1").arg(c.cell));
        // A mark is shown exactly when a word is expected.
        EXPECT_EQ(!mark->isHidden(), *c.rest != 0) << c.cell;
        if (*c.rest) {
            EXPECT_EQ(mark->text(), QString::fromUtf8(c.rest)) << c.cell;
        }
        // Clicks on a mark pass through to the cell underneath.
        EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    EXPECT_TRUE(p.entry(calpage::kFestivalEntry).contains("国庆节 放假"));

    // No anniversary mark shows before setMarks.
    for (int i = 1; i <= calpage::kCellCount; ++i)
        EXPECT_TRUE(p.page->anniversaryMark(i)->isHidden());
    calpage::GridMarks marks;
    marks.anniversaries = {{{true, 8, 15, false}, "团圆"}, {{false, 10, 1, false}, "相识"}};
    p.page->setMarks(marks);
    // Cell 4 (solar 10-01) also gets a mark. Cell 5 matches neither anniversary.
    EXPECT_FALSE(p.page->anniversaryMark(9)->isHidden());  // 2025-10-06, lunar 8-15
    EXPECT_TRUE(p.cell(9)->toolTip().endsWith(" 团圆"));
    EXPECT_FALSE(p.page->anniversaryMark(4)->isHidden());
    EXPECT_TRUE(p.page->anniversaryMark(5)->isHidden());
    // The solar anniversary falls on today, 1 October, so setMarks must refresh the panel's
    // festival line as well as the grid.
    EXPECT_TRUE(p.entry(calpage::kFestivalEntry).endsWith("相识"));
}

// The marks stand clear of the day number and the lunar day, whose lines the cell centres.
TEST(MonthGridCells, MarksDoNotCoverTheCellsText) {
    Page p(2025, 10, 1);
    calpage::GridMarks marks;
    marks.anniversaries = {{{true, 8, 15, false}, "团圆"}, {{false, 10, 28, false}, "相识"}};
    p.page->setMarks(marks);
    // Cell 31 is 28 October.
    for (int i : {9, 31}) {  // 6 (中秋), 28 (初八): one and two digits, two-character days
        ui::PictureButton* cell = p.cell(i);
        const QFontMetrics fm(cell->font());
        const QStringList lines = cell->text().split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 2);
        // Works out where the centred two-line text lies: the block starts (height - 2 × line
        // height) / 2 from the top, and each line is centred across the cell's width.
        const int top = (cell->height() - 2 * fm.height()) / 2;
        for (int line = 0; line < 2; ++line) {
            const int width = fm.horizontalAdvance(lines[line]);
            const QRect text((cell->width() - width) / 2, top + line * fm.height(), width,
                             fm.height());
            for (QLabel* mark :
                 {p.page->anniversaryMark(i), p.page->restMark(i), p.page->uncertainMark(i)}) {
                if (mark->isHidden()) continue;
                // No visible mark may overlap either line's box.
                EXPECT_FALSE(mark->geometry().intersects(text))
                    << i << " " << mark->objectName().toStdString() << " over "
                    << lines[line].toStdString();
            }
        }
        EXPECT_FALSE(p.page->anniversaryMark(i)->isHidden()) << i;
    }
}

// The ♥ of an anniversary is drawn in pink and the quiet ring in grey, on the cell's picture.
TEST(MonthGridCells, MarksAreDrawnInTheirColours) {
    // September 2057 is used because cell 34 there carries the uncertain mark, as the test below
    // shows.
    Page p(2057, 9, 1);
    calpage::GridMarks marks;
    marks.anniversaries = {{{false, 9, 3, false}, "相识"}};
    p.page->setMarks(marks);
    QLabel* heart = nullptr;
    // Takes the first visible heart rather than working out its cell.
    for (int i = 1; i <= calpage::kCellCount && !heart; ++i)
        if (!p.page->anniversaryMark(i)->isHidden()) heart = p.page->anniversaryMark(i);
    ASSERT_NE(heart, nullptr);
    struct Case {
        QLabel* mark;
        QColor ink;
    };
    for (const Case& c : {Case{heart, QColor(0xff, 0x7f, 0xb0)},
                          Case{p.page->uncertainMark(34), QColor(0x9a, 0x9a, 0x9a)}}) {
        SCOPED_TRACE(c.mark->objectName().toStdString());
        ASSERT_FALSE(c.mark->isHidden());
        // Drawn on nothing, each pixel is the ink at the glyph's coverage.
        QImage drawn(c.mark->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // Only DrawChildren is passed, without DrawWindowBackground, so no background is painted
        // and only the glyph carries alpha.
        c.mark->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor px = drawn.pixelColor(x, y);
                // Pixels with alpha below 96 are skipped as anti-aliased edges. pixelColor returns
                // unpremultiplied values, so the colour can be compared with the ink directly,
                // within a summed channel difference of 24.
                if (px.alpha() < 96) continue;
                EXPECT_LT(std::abs(px.red() - c.ink.red()) + std::abs(px.green() - c.ink.green()) +
                              std::abs(px.blue() - c.ink.blue()),
                          24)
                    << x << "," << y << " " << px.name().toStdString();
                ++inked;
            }
        // At least four inked pixels are required, so a blank render fails.
        EXPECT_GT(inked, 3);
    }
}

// The quiet mark of a 初一 that may be a day off: 2057-09-28 (cell 34) only.
TEST(MonthGridCells, UncertainFirstDayShowsAQuietMark) {
    Page p(2013, 10, 14);
    // The page starts in 2013 and moves to 2057, so the mark must appear through navigation. The
    // next month must hide every mark again.
    p.show(2057, 9);
    EXPECT_FALSE(p.page->uncertainMark(34)->isHidden());
    EXPECT_TRUE(p.cell(34)->toolTip().endsWith("此月初一接近午夜，推算可能相差一日"));
    for (int i : {1, 33, 35, 42}) EXPECT_TRUE(p.page->uncertainMark(i)->isHidden()) << i;
    p.show(2057, 10);
    for (int i = 1; i <= 42; ++i) EXPECT_TRUE(p.page->uncertainMark(i)->isHidden()) << i;
}

TEST(MonthGridCells, December2199EndsInBlankCellsThatIgnoreClicks) {
    Page p(2013, 10, 14);
    // December 2199 is the last month of the range.
    p.show(2199, 12);
    EXPECT_EQ(p.label("月历年"), "2199");
    EXPECT_EQ(p.label("月历月"), "12");
    // 1 December 2199 is a Sunday: 7 leading cells, 31 days, 4 blank cells.
    EXPECT_TRUE(p.cell(38)->text().startsWith("31\r\n"));
    EXPECT_TRUE(p.cell(38)->toolTip().startsWith("2199年12月31日("));
    QSignalSpy clicked(p.page.get(), &CalendarPage::dayClicked);
    for (int i = 39; i <= 42; ++i) {
        EXPECT_TRUE(p.cell(i)->text().isEmpty()) << i;
        EXPECT_TRUE(p.cell(i)->toolTip().isEmpty()) << i;
        // The four blank cells (7 leading + 31 days = 38) must emit nothing when clicked.
        p.cell(i)->click();
    }
    EXPECT_EQ(clicked.count(), 0);
}

TEST(MonthGridCells, CellsAreReusedAcrossMoves) {
    Page p(2013, 10, 14);
    std::vector<QObject*> before;
    for (int i = 1; i <= 42; ++i) before.push_back(p.cell(i));
    // The page goes forward a month and then back a year, from 2013-10 to 2013-11 to 2012-11. The
    // same 42 cell objects must remain, and no extra dayCell buttons may appear.
    p.button("nextMothButton")->click();
    p.button("backyearButton")->click();
    for (int i = 1; i <= 42; ++i) EXPECT_EQ(p.cell(i), before[size_t(i - 1)]);
    EXPECT_EQ(p.page->findChildren<ui::PictureButton*>(QRegularExpression("^dayCell")).size(), 42);
    EXPECT_EQ(p.label("月历年"), "2012");
    EXPECT_EQ(p.label("月历月"), "11");
}

TEST(MonthGridCells, ClickingADayEmitsThatDayAtTheCurrentTime) {
    Page p(2013, 10, 14, 23, 5, 9);
    QSignalSpy clicked(p.page.get(), &CalendarPage::dayClicked);
    // The clicked date takes the cell's day and the clock's time of 23:05:09.
    p.cell(1)->click();  // 29 September, from the previous month
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].value<cal::DateTime>(), cal::makeDateTime(2013, 9, 29, 23, 5, 9));
}

TEST(Keyboard, ArrowKeysMoveADayOrAWeekAndStopAtTheGridsEdge) {
    Page p(2013, 10, 14);
    // Key events reach a cell only while the window is active.
    p.page->show();
    p.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.page.get()));
    struct Case {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {16, Qt::Key_Down, 23},  {16, Qt::Key_Up, 9},     {16, Qt::Key_Left, 15},
        {16, Qt::Key_Right, 17}, {3, Qt::Key_Up, 3},      {40, Qt::Key_Down, 40},
        {1, Qt::Key_Left, 1},    {42, Qt::Key_Right, 42},
    };
    for (const Case& c : cases) {
        p.cell(c.from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(p.cell(c.from), c.key);
        EXPECT_TRUE(p.cell(c.to)->hasFocus()) << c.from << " " << c.key;
    }
}

TEST(Keyboard, TheYearAndMonthLabelsAreReachedInTheirPlaceAndOpenTheirChoosers) {
    Page p(2013, 10, 14);
    p.page->show();
    p.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.page.get()));
    auto* year = p.page->findChild<ui::TransparentLabel*>("月历年");
    auto* month = p.page->findChild<ui::TransparentLabel*>("月历月");
    // The Tab order runs from the back-month button to the year label, then the month label, then
    // the next-month button.
    p.button("backMothButton")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), year);
    QTest::keyClick(year, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), month);
    QTest::keyClick(month, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p.button("nextMothButton"));

    // The focused label wears a ring; without the focus it has none.
    month->setFocus(Qt::TabFocusReason);
    // The focused label must render differently from the unfocused one.
    const QImage focused = month->grab().toImage();
    month->clearFocus();
    EXPECT_NE(month->grab().toImage(), focused);

    month->setFocus(Qt::TabFocusReason);
    // Return on the month label opens the menu. Space on the year label opens the year box.
    QTest::keyClick(month, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.page->monthMenu()->isVisible(); }));
    p.page->monthMenu()->close();
    year->setFocus(Qt::TabFocusReason);
    QTest::keyClick(year, Qt::Key_Space);
    EXPECT_TRUE(p.page->yearEdit()->isVisible());
}

TEST(Navigation, ButtonRuleAtTheRangeEnds) {
    struct Case {
        int year, month;
        bool backYear, backMonth, nextMonth, nextYear;
    };
    // The range runs from 1900-01 to 2199-12. The year steps turn off in the first and last year,
    // and the month steps only in the first and last month.
    const Case cases[] = {
        {2199, 12, true, true, false, false}, {2199, 1, true, true, true, false},
        {1900, 1, false, false, true, true},  {1900, 3, false, true, true, true},
        {2013, 10, true, true, true, true},
    };
    for (const Case& c : cases) {
        Page p(2013, 10, 14);
        p.show(c.year, c.month);
        EXPECT_EQ(p.button("backyearButton")->isEnabled(), c.backYear) << c.year << "-" << c.month;
        EXPECT_EQ(p.button("backMothButton")->isEnabled(), c.backMonth) << c.year << "-" << c.month;
        EXPECT_EQ(p.button("nextMothButton")->isEnabled(), c.nextMonth) << c.year << "-" << c.month;
        EXPECT_EQ(p.button("nextyearButton")->isEnabled(), c.nextYear) << c.year << "-" << c.month;
    }
}

TEST(Navigation, YearBackThenMonthBackReachTheFirstMonth) {
    Page p(2013, 10, 14);
    p.show(1901, 3);
    // 1901-03 back a year gives 1900-03. Two month steps back then reach January, where the
    // back-month button turns off.
    p.button("backyearButton")->click();
    EXPECT_EQ(p.label("月历年"), "1900");
    EXPECT_FALSE(p.button("backyearButton")->isEnabled());
    EXPECT_TRUE(p.button("backMothButton")->isEnabled());
    p.button("backMothButton")->click();
    p.button("backMothButton")->click();
    EXPECT_EQ(p.label("月历月"), "1");
    EXPECT_FALSE(p.button("backMothButton")->isEnabled());
}

TEST(Navigation, YearBoxAcceptsOnlyTheRange) {
    Page p(2013, 10, 14);
    // An out-of-range or non-numeric entry closes the box and keeps 2013. Each time it is opened,
    // the box starts from the shown year.
    for (const char* typed : {"1899", "2200", "abc"}) {
        p.show(2013, 10);
        auto* yearLabel = p.page->findChild<ui::TransparentLabel*>("月历年");
        yearLabel->released(Qt::LeftButton, {});
        EXPECT_TRUE(p.page->yearEdit()->isVisibleTo(p.page.get()));
        EXPECT_EQ(p.page->yearEdit()->text(), "2013");
        p.page->yearEdit()->setText(typed);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(p.page->yearEdit(), &out);
        EXPECT_FALSE(p.page->yearEdit()->isVisibleTo(p.page.get())) << typed;
        EXPECT_EQ(p.label("月历年"), "2013") << typed;
    }
    p.page->findChild<ui::TransparentLabel*>("月历年")->released(Qt::LeftButton, {});
    // 2199 is accepted, the month stays at 10, and the next-year step turns off.
    p.page->yearEdit()->setText("2199");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(p.page->yearEdit(), &out);
    EXPECT_EQ(p.label("月历年"), "2199");
    EXPECT_EQ(p.label("月历月"), "10");
    EXPECT_FALSE(p.button("nextyearButton")->isEnabled());
}

// How the year box ends: each way, starting from 2013 with "2020" typed.
TEST(Navigation, YearBoxEndsByEnterTabEscapeOrAClickElsewhere) {
    struct Case {
        const char* how;
        const char* shownYear;
    };
    const Case cases[] = {
        {"Enter", "2020"}, {"Tab", "2020"}, {"Escape", "2013"}, {"click", "2020"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Page p(2013, 10, 14);
        p.page->show();
        p.page->activateWindow();
        p.page->findChild<ui::TransparentLabel*>("月历年")->released(Qt::LeftButton, {});
        QLineEdit* box = p.page->yearEdit();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "2020");
        // Escape throws the typed year away. Enter, Tab and a click elsewhere keep it.
        const std::string how = c.how;
        if (how == "Enter") QTest::keyClick(box, Qt::Key_Return);
        if (how == "Tab") QTest::keyClick(box, Qt::Key_Tab);
        if (how == "Escape") QTest::keyClick(box, Qt::Key_Escape);
        // The cell takes no focus, so the box must end on the click itself rather than on losing
        // focus.
        if (how == "click") QTest::mouseClick(p.cell(20), Qt::LeftButton);  // takes no focus
        EXPECT_FALSE(box->isVisibleTo(p.page.get()));
        EXPECT_EQ(p.label("月历年"), c.shownYear);
    }
}

TEST(Navigation, YearBoxRefusesLetters) {
    Page p(2013, 10, 14);
    p.page->findChild<ui::TransparentLabel*>("月历年")->released(Qt::LeftButton, {});
    QLineEdit* box = p.page->yearEdit();
    box->clear();
    // Letters are refused keystroke by keystroke, so only the digits 2, 0, 1 and 5 remain.
    QTest::keyClicks(box, "2a0b1x5");
    EXPECT_EQ(box->text(), "2015");
}

TEST(Navigation, PageKeysStepMonthsAndYearsAndHomeReturnsToToday) {
    Page p(2013, 10, 14);
    p.page->show();
    p.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.page.get()));
    struct Step {
        QKeyCombination key;
        const char* year;
        const char* month;
    };
    // PageDown and PageUp step a month, and with Ctrl they step a year; 2013-12 plus one month is
    // 2014-01. Home returns to the clock's month.
    const Step steps[] = {
        {Qt::Key_PageDown, "2013", "11"},
        {Qt::Key_PageDown, "2013", "12"},
        {Qt::Key_PageDown, "2014", "1"},
        {Qt::ControlModifier | Qt::Key_PageDown, "2015", "1"},
        {Qt::ControlModifier | Qt::Key_PageUp, "2014", "1"},
        {Qt::Key_PageUp, "2013", "12"},
        {Qt::Key_Home, "2013", "10"},
    };
    for (const Step& s : steps) {
        QTest::keyClick(p.page.get(), s.key.key(), s.key.keyboardModifiers());
        EXPECT_EQ(p.label("月历年"), s.year);
        EXPECT_EQ(p.label("月历月"), s.month);
    }
}

TEST(Navigation, TodayButtonReturnsToTheCurrentMonth) {
    Page p(2013, 10, 14);
    p.show(1950, 6);
    // The button returns to the clock's month and stays enabled there.
    p.button("toDayButton")->click();
    EXPECT_EQ(p.label("月历年"), "2013");
    EXPECT_EQ(p.label("月历月"), "10");
    EXPECT_TRUE(p.button("toDayButton")->isEnabled());
}

TEST(TodayPanel, ObjectsOfADay) {
    // At exactly 8:00:00.000 the first tick is a whole second away, so the interval is 1000.
    Page p(2013, 10, 14, 8, 0, 0);
    EXPECT_EQ(p.entry(calpage::kYearMonthEntry), "2013年10月");
    EXPECT_EQ(p.entry(calpage::kDayNumberEntry), "14");
    EXPECT_EQ(p.entry(calpage::kWeekdayEntry), "星期一");
    EXPECT_EQ(p.entry(calpage::kClockEntry), "8时0分0秒");
    EXPECT_EQ(p.entry(calpage::kLunarDateEntry), "二○一三年九月初十日");
    EXPECT_EQ(p.page->box()->position(p.page->panelObject(calpage::kDayNumberEntry)),
              QPoint(56, 20));
    // Entry 0 has no panel object, so its index is -1.
    EXPECT_EQ(p.page->panelObject(calpage::PanelEntry(0)),
              -1);  // the weather's entries are left to the weather
    EXPECT_TRUE(p.page->clockTimer().isActive());
    EXPECT_EQ(p.page->clockTimer().interval(), 1000);  // 8:00:00.000: a whole second ahead
}

TEST(TodayPanel, WeekendColours) {
    struct Case {
        int day;
        QColor colour;
    };
    // 12 October 2013 is a Saturday, the 13th a Sunday.
    for (const Case& c : {Case{12, QColor(0, 0, 255)}, Case{13, QColor(255, 0, 0)},
                          Case{14, QColor(255, 255, 255)}}) {
        // With default colours, Saturday is blue, Sunday red and a weekday white.
        Page p(2013, 10, c.day);
        EXPECT_EQ(p.page->box()->colour(p.page->panelObject(calpage::kDayNumberEntry)), c.colour)
            << c.day;
    }
}

TEST(ClockTick, MidnightMovesThePanelAndTheGridToTheNewDay) {
    // The 9th has one digit and sits at x 72. After midnight the 10th moves to x 56, and the grid
    // goes back from 1990-03 to today's month.
    Page p(2013, 10, 9, 23, 59, 59);
    EXPECT_EQ(p.page->box()->position(p.page->panelObject(calpage::kDayNumberEntry)),
              QPoint(72, 20));
    p.show(1990, 3);  // the user looks elsewhere
    p.f.clock.advance(1);
    p.page->onClockTick();
    EXPECT_EQ(p.entry(calpage::kDayNumberEntry), "10");
    EXPECT_EQ(p.page->box()->position(p.page->panelObject(calpage::kDayNumberEntry)),
              QPoint(56, 20));
    EXPECT_EQ(p.entry(calpage::kClockEntry), "0时0分0秒");
    EXPECT_EQ(p.label("月历年"), "2013");
    EXPECT_EQ(p.label("月历月"), "10");
    EXPECT_EQ(p.f.ctx.today, (calpage::TodayDate{2013, 10, 10}));
    // The today mark moved from the 9th (cell 11) to the 10th (cell 12).
    EXPECT_EQ(p.cell(12)->pictures().normal.toImage(),
              ui::picture("cell_today", {40, 30}).toImage());
    EXPECT_NE(p.cell(11)->pictures().normal.toImage(),
              ui::picture("cell_today", {40, 30}).toImage());
}

TEST(ClockTick, TheDayTurnsAtMidnightNotHalfASecondBefore) {
    Page p(2013, 10, 9, 23, 59, 59);
    // Adds 0.6 s directly to the clock's days, giving 23:59:59.600.
    p.f.clock.t.days += 0.6 / 86400;  // 23:59:59.6
    p.page->onClockTick();
    EXPECT_EQ(p.entry(calpage::kDayNumberEntry), "9");
    EXPECT_EQ(p.entry(calpage::kClockEntry), "23时59分59秒");
    // The next tick is armed for the boundary itself, not a second after the last one.
    EXPECT_TRUE(p.page->clockTimer().isActive());
    // 1000 - 600 = 400 ms, the time left until midnight.
    EXPECT_EQ(p.page->clockTimer().interval(), 400);
    QSignalSpy clicked(p.page.get(), &CalendarPage::dayClicked);
    p.cell(11)->click();  // the 9th
    ASSERT_EQ(clicked.count(), 1);
    // A click at 23:59:59.6 gives a whole second of 23:59:59.
    EXPECT_EQ(cal::toSeconds(clicked[0][0].value<cal::DateTime>()),
              cal::toSeconds(cal::makeDateTime(2013, 10, 9, 23, 59, 59)));

    p.f.clock.set(2013, 10, 10, 0, 0, 0);
    // On the tick at midnight the day turns and the interval is back to 1000.
    p.page->onClockTick();
    EXPECT_EQ(p.entry(calpage::kDayNumberEntry), "10");
    EXPECT_EQ(p.page->clockTimer().interval(), 1000);
}

TEST(ClockTick, AtTheFullHourOnlyThePillarsChange) {
    Page p(2013, 10, 14, 22, 59, 59);
    // The lunar line is read before the tick, so the test can check that the hour tick leaves it
    // alone.
    const QString lunar = p.entry(calpage::kLunarDateEntry);
    const QString pillars = p.entry(calpage::kPillarsEntry);
    p.f.clock.advance(1);
    p.page->onClockTick();
    EXPECT_NE(p.entry(calpage::kPillarsEntry), pillars);
    // From 23:00 the day pillar is already the next day's: 癸丑 becomes 甲寅.
    EXPECT_EQ(p.entry(calpage::kPillarsEntry), "癸巳年 壬戌月 甲寅日 甲子时");
    EXPECT_EQ(p.entry(calpage::kLunarDateEntry), lunar);
    EXPECT_EQ(p.entry(calpage::kClockEntry), "23时0分0秒");
}

}  // namespace

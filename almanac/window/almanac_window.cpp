// The almanac window: shows the composed day sheet, the Qimen chart and the omen readings.
#include "almanac/window/almanac_window.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBrowser>
#include <QTextCharFormat>

#include "almanac/sheet/composer.h"
#include "almanac/window/almanac_window_layout.h"
#include "appcontext/app_context.h"
#include "ui/animation_box.h"
#include "ui/colours.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/window_keys.h"

namespace almanac {

namespace {

// Goes through the civil fields, so the time of day is dropped and only the date reaches the
// calendar widget.
QDate qdate(cal::DateTime t) {
    const cal::CivilTime c = cal::civil(t);
    return QDate(c.year, c.month, c.day);
}

// The geometry comes from the layout table by name. It must be set before statePictures, because
// the pictures are sized to the button's placed size.
ui::PictureButton* makeButton(QWidget* parent, std::string_view name, const QString& picture,
                              const QString& caption, const QString& tip) {
    auto* b = new ui::PictureButton(parent);
    ui::place(b, kAlmanacLayout, name);
    b->setPictures(ui::statePictures(picture, b->size()));
    b->setText(caption);
    b->setToolTip(tip);
    QFont f = b->font();
    f.setPixelSize(12);
    b->setFont(f);
    return b;
}

// The gong object: white text, the palace texts' font.
ui::AnimObject palacePattern() {
    ui::AnimObject o;
    o.font = QFont(QStringLiteral("Noto Sans CJK SC"));
    o.font.setPixelSize(12);
    o.colour = Qt::white;
    o.lineHeight = 9;
    return o;
}

}  // namespace

// The window is centred on the screen, with y held at 0 when it is taller than the screen. For
// example, a 1920x1080 screen gives x = (1920-870)/2 = 525 and y = (1080-600)/2 = 240.
AlmanacWindow::AlmanacWindow(appcontext::AppContext& context, QRect mainFrame, QSize screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), context_(context) {
    setObjectName(QStringLiteral("gaownlWindows"));
    // One name in the taskbar and on the window's own title strip.
    setWindowTitle(QStringLiteral("Qorvel万年历 · 老黄历"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::closeOnEscape(this);
    resize(kAlmanacWidth, kAlmanacHeight);
    move((screen.width() - kAlmanacWidth) / 2, std::max(0, (screen.height() - kAlmanacHeight) / 2));
    // In tray mode the main window stands at the right edge: open just left of it.
    if (screen.width() > 800 && context_.settings.startPosition() == store::StartPosition::Tray)
        move(mainFrame.left() - kAlmanacWidth - 5, y());

    // The label copies windowTitle(), so it depends on setWindowTitle having run above.
    auto* title = new QLabel(windowTitle(), this);
    title->setGeometry(36, 6, 400, 22);
    title->setStyleSheet(
        QStringLiteral("color:#f6f3ea;font-size:14px;font-weight:bold;background:transparent;"));

    sheetBox_ = new QTextBrowser(this);
    ui::place(sheetBox_, kAlmanacLayout, "wnls");
    // With link opening off, a clicked link does not replace the sheet's content.
    sheetBox_->setOpenLinks(false);
    sheetBox_->setFrameShape(QFrame::NoFrame);
    sheetBox_->setStyleSheet(QStringLiteral(
        "QTextBrowser{background:#f8f4e9;color:#1d1d1d;font-size:13px;padding:4px 6px;}"));

    chartBox_ = new ui::AnimationBox(this);
    ui::place(chartBox_, kAlmanacLayout, "qmBox");
    // The board picture is sized to the box's designed 270 x 260.
    chartBox_->setBackground(ui::picture("qimen_board", {270, 260}));

    // Computed once; every %1 in the style sheets below takes this same colour name.
    const QString grey = ui::fromWinColour(ui::kPanelGrey).name();
    calendar_ = new QCalendarWidget(this);
    ui::place(calendar_, kAlmanacLayout, "xzYlBox");
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setStyleSheet(
        QStringLiteral(
            "QCalendarWidget QWidget{background:%1;color:white;font-size:11px;}"
            "QCalendarWidget QToolButton{color:white;background:%1;border:none;font-size:12px;}"
            // The month's menu mark gets its own room right of the name instead of lying on it.
            "QCalendarWidget QToolButton#qt_calendar_monthbutton{padding-right:14px;}"
            "QCalendarWidget QToolButton::menu-indicator{subcontrol-origin:padding;"
            "subcontrol-position:right center;}"
            "QCalendarWidget QMenu{background:%1;color:white;}"
            "QCalendarWidget QSpinBox{background:%1;color:white;}"
            "QCalendarWidget QAbstractItemView:enabled{background:%1;color:white;"
            "selection-background-color:#f2c14e;selection-color:#1d1d1d;}"
            "QCalendarWidget QAbstractItemView:disabled{color:#9a9a9a;}")
            .arg(grey));
    QTextCharFormat header;
    header.setBackground(ui::fromWinColour(ui::kPanelGrey));
    header.setForeground(QColor(0xf2, 0xc1, 0x4e));
    calendar_->setHeaderTextFormat(header);
    // The seven rows share the box's height. Left at their own minimum, rows in a face with
    // tall lines (the CJK faces are) overrun the box and the last week is cut off.
    if (auto* view =
            calendar_->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        // Polishing first applies the style sheet's font size, so the font metrics read next match
        // what the rows will draw.
        view->ensurePolished();
        view->verticalHeader()->setMinimumSectionSize(view->fontMetrics().height());
    }
    // Days outside the range cannot be picked and show in the disabled colour, so pickDay only
    // receives dates inside it.
    limitCalendar();

    readings_ = new QPlainTextEdit(this);
    ui::place(readings_, kAlmanacLayout, "zaizanBox");
    readings_->setReadOnly(true);
    readings_->setStyleSheet(
        QStringLiteral("QPlainTextEdit{background:%1;color:white;border:none;font-size:12px;}")
            .arg(grey));

    close_ = makeButton(this, "closegaoButton", "close", {}, QStringLiteral("关闭"));
    closeBottom_ = makeButton(this, "closeGaoWinButton", "button_wide", QStringLiteral("关闭"),
                              QStringLiteral("关闭"));
    // steps_ is indexed by the enum's value. The loop below casts the index back to AlmanacStep,
    // so the enum's order and these slots must match.
    steps_[size_t(AlmanacStep::BackDay)] =
        makeButton(this, "BackDayButton", "button_wide", QStringLiteral("上一天"),
                   QStringLiteral("上一天,按天递减"));
    steps_[size_t(AlmanacStep::NextDay)] =
        makeButton(this, "NextDayButton", "button_wide", QStringLiteral("下一天"),
                   QStringLiteral("下一天，按天递增"));
    steps_[size_t(AlmanacStep::BackHour)] =
        makeButton(this, "BackHourButton", "button_wide", QStringLiteral("上一时辰"),
                   QStringLiteral("上一时辰,每2小时递减"));
    steps_[size_t(AlmanacStep::NextHour)] =
        makeButton(this, "NextHourButton", "button_wide", QStringLiteral("下一时辰"),
                   QStringLiteral("下一时辰,每2小时递增"));
    for (size_t i = 0; i < steps_.size(); ++i)
        connect(steps_[i], &QAbstractButton::clicked, this, [this, i] { step(AlmanacStep(i)); });
    connect(close_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(closeBottom_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(calendar_, &QCalendarWidget::clicked, this, &AlmanacWindow::pickDay);
    // Both clicked and activated lead to pickDay, so a double click can compose twice. Both calls
    // receive the same date and keep the same time, so they produce the same moment.
    connect(calendar_, &QCalendarWidget::activated, this, &AlmanacWindow::pickDay);
    // Tab reads the window as it is seen: the sheet, the right-hand column, the step buttons.
    ui::chainTabOrder({close_, sheetBox_, calendar_, readings_,
                       steps_[size_t(AlmanacStep::BackDay)], steps_[size_t(AlmanacStep::NextDay)],
                       steps_[size_t(AlmanacStep::BackHour)], steps_[size_t(AlmanacStep::NextHour)],
                       closeBottom_});
}

AlmanacWindow::~AlmanacWindow() = default;

void AlmanacWindow::limitCalendar() {
    // Bounds are whole days, taken from the steps module's first and last moments.
    calendar_->setDateRange(qdate(firstAlmanacMoment()), qdate(lastAlmanacMoment()));
}

void AlmanacWindow::createPalaces() {
    // Clearing first means the box holds only the ten objects made here: nine palaces and the
    // summary. Their ids are stored in palaces_ and summary_.
    chartBox_->removeAll();
    const ui::AnimObject pattern = palacePattern();
    for (int k = 1; k <= 9; ++k) {
        ui::AnimObject o = pattern;
        o.text = QString::number(k);
        // kPalacePlaces lists palace k at index k - 1, in the box's own coordinates.
        const auto& place = kPalacePlaces[size_t(k - 1)];
        palaces_[size_t(k - 1)] = chartBox_->create(o, QPoint(place[0], place[1]));
    }
    ui::AnimObject s = pattern;
    s.lineHeight = 0;
    summary_ = chartBox_->create(s, QPoint(kSummaryPlace[0], kSummaryPlace[1]));
}

void AlmanacWindow::composeMoment() {
    // The palaces are built lazily on the first compose, while palaces_ still holds -1.
    if (palaces_[0] < 0) createPalaces();
    // The clamped value is stored back, so moment() reports what was actually shown.
    moment_ = clampAlmanacMoment(moment_);
    const DaySheetResult result =
        composeDaySheet(moment_, holidays_ ? *holidays_ : cal::HolidayCalendar::shipped());
    if (!result.ok()) {
        // Not reachable with a clamped moment; shown rather than left stale if it ever is.
        html_ = QString::fromUtf8(sheetErrorText(result.error));
        sheetBox_->setHtml(html_);
        return;
    }
    const DaySheet& sheet = result.sheet;
    // html_ keeps the sheet without the wrapper div, so sheetHtml() returns the composer's HTML
    // unchanged.
    html_ = QString::fromUtf8(sheet.html);
    // The sheet indents its labels with spaces, which HTML would fold.
    sheetBox_->setHtml(QStringLiteral("<div style=\"white-space:pre-wrap\">") + html_ +
                       QStringLiteral("</div>"));
    for (int k = 1; k <= 9; ++k)
        chartBox_->setText(palaces_[size_t(k - 1)],
                           QString::fromUtf8(sheet.qimen.palaces[size_t(k - 1)]));
    chartBox_->setText(summary_, QString::fromUtf8(sheet.qimen.summary));
    readings_->setPlainText(
        QString::fromUtf8(sheet.omenText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Signals stay blocked while the selection follows the composed date, so this change is not
    // handled as a pick by the user.
    const QSignalBlocker block(calendar_);
    calendar_->setSelectedDate(qdate(moment_));
}

void AlmanacWindow::step(AlmanacStep s) {
    ui::PictureButton* b = steps_[size_t(s)];
    // The pressed button is off while the step runs and comes back unless the step reached its
    // bound. The other buttons are left as they are.
    b->setEnabled(false);
    const StepResult r = stepAlmanacMoment(moment_, s);
    moment_ = r.moment;
    b->setEnabled(!r.buttonDisabled);
    composeMoment();
}

void AlmanacWindow::pickDay(QDate date) {
    // The calendar is disabled while the moment is composed, then re-enabled; pickedDayMoment
    // keeps the current time of day.
    calendar_->setEnabled(false);
    moment_ = pickedDayMoment(date.year(), date.month(), date.day(), moment_);
    composeMoment();
    calendar_->setEnabled(true);
}

void AlmanacWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame picture covers the whole window at its designed 870 x 600.
    p.drawPixmap(0, 0, ui::picture("almanac_frame", {kAlmanacWidth, kAlmanacHeight}));
}

// The window has no system title bar: its own header drags it.
void AlmanacWindow::mousePressEvent(QMouseEvent* e) { drag_.press(*this, *e); }

// Press stores the grab point and move shifts the window by the drag; both go through drag_.
void AlmanacWindow::mouseMoveEvent(QMouseEvent* e) { drag_.move(*this, *e); }

}  // namespace almanac

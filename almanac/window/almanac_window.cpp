#include "almanac/window/almanac_window.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextCharFormat>

#include "almanac/sheet/composer.h"
#include "almanac/window/almanac_window_layout.h"
#include "ui/animation_box.h"
#include "ui/app_context.h"
#include "ui/colours.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/window_keys.h"

namespace almanac {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QDate qdate(cal::DateTime t) {
    const cal::CivilTime c = cal::civil(t);
    return QDate(c.year, c.month, c.day);
}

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

AlmanacWindow::AlmanacWindow(ui::AppContext& context, QRect mainFrame, QSize screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), context_(context) {
    setObjectName(QStringLiteral("gaownlWindows"));
    // One name in the taskbar and on the window's own title strip.
    setWindowTitle(QStringLiteral("Qorvel万年历 · 老黄历"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::closeOnEscape(this);
    resize(kAlmanacWidth, kAlmanacHeight);
    move((screen.width() - kAlmanacWidth) / 2, std::max(0, (screen.height() - kAlmanacHeight) / 2));
    // In tray mode the main window stands at the right edge: open just left of it.
    if (screen.width() > 800 && context_.settings.startwz == 1)
        move(mainFrame.left() - kAlmanacWidth - 5, y());

    auto* title = new QLabel(windowTitle(), this);
    title->setGeometry(36, 6, 400, 22);
    title->setStyleSheet(
        QStringLiteral("color:#f6f3ea;font-size:14px;font-weight:bold;background:transparent;"));

    wnls_ = new QTextBrowser(this);
    ui::place(wnls_, kAlmanacLayout, "wnls");
    wnls_->setOpenLinks(false);
    wnls_->setFrameShape(QFrame::NoFrame);
    wnls_->setStyleSheet(QStringLiteral(
        "QTextBrowser{background:#f8f4e9;color:#1d1d1d;font-size:13px;padding:4px 6px;}"));

    qmBox_ = new ui::AnimationBox(this);
    ui::place(qmBox_, kAlmanacLayout, "qmBox");
    qmBox_->setBackground(ui::picture("qimen_board", {270, 260}));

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
    connect(calendar_, &QCalendarWidget::activated, this, &AlmanacWindow::pickDay);
}

AlmanacWindow::~AlmanacWindow() = default;

void AlmanacWindow::limitCalendar() {
    calendar_->setDateRange(qdate(firstAlmanacMoment()), qdate(lastAlmanacMoment()));
}

void AlmanacWindow::createPalaces() {
    qmBox_->removeAll();
    const ui::AnimObject pattern = palacePattern();
    for (int k = 1; k <= 9; ++k) {
        ui::AnimObject o = pattern;
        o.text = QString::number(k);
        const auto& place = kPalacePlaces[size_t(k - 1)];
        palaces_[size_t(k - 1)] = qmBox_->create(o, QPoint(place[0], place[1]));
    }
    ui::AnimObject s = pattern;
    s.lineHeight = 0;
    summary_ = qmBox_->create(s, QPoint(kSummaryPlace[0], kSummaryPlace[1]));
}

void AlmanacWindow::composeMoment() {
    if (palaces_[0] < 0) createPalaces();
    context_.almanacMoment = clampAlmanacMoment(context_.almanacMoment);
    const DaySheetResult result = composeDaySheet(context_.almanacMoment);
    if (!result.ok()) {
        // Not reachable with a clamped moment; shown rather than left stale if it ever is.
        html_ = qs(sheetErrorText(result.error));
        wnls_->setHtml(html_);
        return;
    }
    const DaySheet& sheet = result.sheet;
    html_ = qs(sheet.html);
    // The sheet indents its labels with spaces, which HTML would fold.
    wnls_->setHtml(QStringLiteral("<div style=\"white-space:pre-wrap\">") + html_ +
                   QStringLiteral("</div>"));
    for (int k = 1; k <= 9; ++k)
        qmBox_->setText(palaces_[size_t(k - 1)], qs(sheet.qimen.palaces[size_t(k - 1)]));
    qmBox_->setText(summary_, qs(sheet.qimen.summary));
    readings_->setPlainText(
        qs(sheet.omenText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QSignalBlocker block(calendar_);
    calendar_->setSelectedDate(qdate(context_.almanacMoment));
}

void AlmanacWindow::step(AlmanacStep s) {
    ui::PictureButton* b = steps_[size_t(s)];
    b->setEnabled(false);
    const StepResult r = stepAlmanacMoment(context_.almanacMoment, s);
    context_.almanacMoment = r.moment;
    b->setEnabled(!r.buttonDisabled);
    composeMoment();
}

void AlmanacWindow::pickDay(QDate date) {
    calendar_->setEnabled(false);
    context_.almanacMoment =
        pickedDayMoment(date.year(), date.month(), date.day(), context_.almanacMoment);
    composeMoment();
    calendar_->setEnabled(true);
}

void AlmanacWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, ui::picture("almanac_frame", {kAlmanacWidth, kAlmanacHeight}));
}

// The window has no system title bar: its own header drags it.
void AlmanacWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragOffset_ = e->globalPosition().toPoint() - pos();
}

void AlmanacWindow::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - dragOffset_);
}

}  // namespace almanac

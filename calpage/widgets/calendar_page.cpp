// The calendar page widget: paints the today panel and the month grid that calpage computes.
#include "calpage/widgets/calendar_page.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <algorithm>
#include <array>

#include "appcontext/app_context.h"
#include "calpage/widgets/calendar_page_layout.h"
#include "platform/desktop/clock.h"
#include "ui/colours.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/transparent_label.h"
#include "ui/window_keys.h"
#include "ui/words_label.h"

namespace calpage {

namespace {

const QPixmap& cellPicture(CellPicture kind) {
    static const std::array<QPixmap, 4> pictures = {
        ui::picture("cell_plain", {40, 30}), ui::picture("cell_lunar", {40, 30}),
        ui::picture("cell_gregorian", {40, 30}), ui::picture("cell_today", {40, 30})};
    return pictures[static_cast<size_t>(kind)];
}

// The corner marks, by CornerMark. 休/班 stands top right, white on a ground set with its
// word. Top left, as the bottom corners are taken by a lunar day of two characters: the ♥ of
// an anniversary, and the quiet ring of an uncertain 初一 (the cell's tooltip says why), which
// gives way to the ♥. All take their colours from a palette: a style sheet each cost 3 ms and
// 1 MB at start for the 84 ♥ and ◌.
struct MarkLook {
    const char* name;
    const char* text;
    QRgb ink;
};
constexpr std::array<MarkLook, 3> kMarkLooks{{{"restMark%1", "", 0xffffffffU},
                                              {"anniversaryMark%1", "♥", 0xffff7fb0U},
                                              {"uncertainMark%1", "◌", 0xff9a9a9aU}}};

void setInk(QLabel* label, const QColor& colour) {
    // Inside a button a label would take the button's text role, not its own.
    label->setForegroundRole(QPalette::WindowText);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// The bold 年 and 月 between the year and the month: fixed words, the only CJK text in a bold
// face at start, drawn once (ui::WordsLabel).
struct TitleWord {
    std::string_view place;
    const char* text;
};
constexpr std::array<TitleWord, 2> kTitleWords = {{{"nian", "年"}, {"yue", "月"}}};
constexpr QRgb kTitleColour = 0xffe8f1fb;

QFont titleFont(QFont base) {
    base.setPixelSize(12);
    base.setBold(true);
    return base;
}

// Only the panel's words in its own face are drawn once (ui::AnimObject::drawnOnce): that face
// is then loaded by the thread that draws them and let go with it.
bool drawnOnce(const PanelObject& o) { return !o.picture && !o.font.empty(); }

QFont panelFont(std::string_view family, int size) {
    QFont f = ui::textTemplate().font;
    if (!family.empty()) f.setFamily(QString::fromUtf8(family));
    // The design's sizes are the old toolkit's point sizes at 96 dpi.
    if (size > 0) f.setPixelSize(size * 4 / 3);
    return f;
}

// The frame behind the today panel, with the weekday row over the grid.
QPixmap panelFrame() {
    QPixmap frame = ui::picture("panel_frame", {kPanelPictureWidth, kPanelPictureHeight});
    constexpr int kPixels = 9;
    QColor ink(0x9f, 0xb4, 0xcc);
    ink.setAlphaF(0.85F);
    const QFontMetrics fm(ui::wordsFont(kPixels));
    constexpr std::array<const char16_t*, 7> kWeekdays = {u"日", u"一", u"二", u"三",
                                                          u"四", u"五", u"六"};
    for (size_t i = 0; i < kWeekdays.size(); ++i) {
        const QString day = QString::fromUtf16(kWeekdays[i]);
        const int centre = 20 + 40 * static_cast<int>(i);
        ui::drawWords(frame, day, kPixels, ink, QPoint(centre - fm.horizontalAdvance(day) / 2, 49));
    }
    return frame;
}

ui::PictureButton* navButton(QWidget* parent, std::string_view name, const QString& picture,
                             const QString& tip, const QString& caption = {}) {
    auto* b = new ui::PictureButton(parent);
    ui::place(b, kCalendarPageLayout, name);
    b->setPictures(ui::statePictures(picture, b->size()));
    b->setToolTip(tip);
    b->setText(caption);
    QFont f = b->font();
    f.setPixelSize(12);
    b->setFont(f);
    return b;
}

}  // namespace

CalendarPage::CalendarPage(appcontext::AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), navigator_(shownSecond(context.services.clock->now())) {
    panelObjects_.fill(-1);
    resize(ui::kPageSize);
    box_ = new ui::AnimationBox(this);
    ui::place(box_, kCalendarPageLayout, "wnlBox");
    box_->setBackground(ui::pageBackground());

    backYear_ = navButton(this, "backyearButton", "nav_prev_year", QStringLiteral("上一年"));
    backMonth_ = navButton(this, "backMothButton", "nav_prev_month", QStringLiteral("上一月"));
    nextMonth_ = navButton(this, "nextMothButton", "nav_next_month", QStringLiteral("下一月"));
    nextYear_ = navButton(this, "nextyearButton", "nav_next_year", QStringLiteral("下一年"));
    today_ = navButton(this, "toDayButton", "button_today", QStringLiteral("返回到今天"),
                       QStringLiteral("今天"));

    const QFont labelFont = titleFont(font());
    auto makeLabel = [&](std::string_view name) {
        auto* l = new ui::TransparentLabel(this);
        ui::place(l, kCalendarPageLayout, name);
        l->setFont(labelFont);
        l->setAlignment(Qt::AlignCenter);
        l->setTextColour(QColor::fromRgb(kTitleColour));
        return l;
    };
    yearLabel_ = makeLabel("月历年");
    yearLabel_->setCursor(Qt::PointingHandCursor);
    yearLabel_->setToolTip(QStringLiteral("点击输入年份"));
    monthLabel_ = makeLabel("月历月");
    monthLabel_->setCursor(Qt::PointingHandCursor);
    monthLabel_->setToolTip(QStringLiteral("点击选择月份"));
    for (const TitleWord& t : kTitleWords) {
        auto* w = new ui::WordsLabel(this);
        ui::place(w, kCalendarPageLayout, t.place);
        w->setFont(labelFont);
        w->setAlignment(Qt::AlignCenter);
        w->setColour(QColor::fromRgb(kTitleColour));
        w->setText(QString::fromUtf8(t.text));
    }
    // A two-digit year or month is wider than its label in this font; let it run over the
    // label's own width rather than clip.
    yearLabel_->setGeometry(yearLabel_->geometry().adjusted(-4, 0, 4, 0));
    monthLabel_->setGeometry(monthLabel_->geometry().adjusted(-4, 0, 4, 0));
    // A keyboard reaches the year and month as a mouse does, in their place in the row.
    yearLabel_->setKeyboardReachable(true);
    monthLabel_->setKeyboardReachable(true);
    ui::chainTabOrder(
        {backYear_, backMonth_, yearLabel_, monthLabel_, nextMonth_, nextYear_, today_});

    monthMenu_ = new QMenu(QStringLiteral("月份"), this);
    for (int n = 1; n <= 12; ++n)
        monthMenu_->addAction(QString::fromUtf8(kMonthMenuItems[size_t(n - 1)]), this,
                              [this, n] { onMonthPicked(n); });

    connect(backYear_, &QAbstractButton::clicked, this, [this] {
        backYear_->setEnabled(false);
        navigator_.yearBack();
        refreshGrid();
    });
    connect(backMonth_, &QAbstractButton::clicked, this, [this] {
        backMonth_->setEnabled(false);
        navigator_.monthBack();
        refreshGrid();
    });
    connect(nextMonth_, &QAbstractButton::clicked, this, [this] {
        nextMonth_->setEnabled(false);
        navigator_.monthForward();
        refreshGrid();
    });
    connect(nextYear_, &QAbstractButton::clicked, this, [this] {
        nextYear_->setEnabled(false);
        navigator_.yearForward();
        refreshGrid();
    });
    connect(today_, &QAbstractButton::clicked, this, [this] {
        today_->setEnabled(false);
        navigator_.showMonthOf(shownSecond(context_.services.clock->now()));
        today_->setEnabled(true);
        refreshGrid();
    });
    connect(monthLabel_, &ui::TransparentLabel::released, this,
            [this](Qt::MouseButton b, QPoint at) {
                if (b == Qt::LeftButton || b == Qt::RightButton) monthMenu_->popup(at);
            });
    connect(yearLabel_, &ui::TransparentLabel::released, this, [this](Qt::MouseButton b, QPoint) {
        if (b == Qt::LeftButton) openYearEntry();
    });

    // The keys of a desktop calendar; each presses its button, so the range rule holds.
    const std::pair<QKeySequence, ui::PictureButton*> keys[] = {
        {QKeySequence(Qt::Key_PageUp), backMonth_},
        {QKeySequence(Qt::Key_PageDown), nextMonth_},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), backYear_},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), nextYear_},
        {QKeySequence(Qt::Key_Home), today_},
    };
    for (const auto& [key, button] : keys) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }

    const cal::DateTime now = context_.services.clock->now();
    const cal::CivilTime c = cal::civil(shownSecond(now));
    panelDay_ = c.day;
    panelHour_ = c.hour;
    buildTodayPanel();
    createCells();
    refreshGrid();

    // One shot per second, each armed for the next whole second, so the shown second and
    // the day and hour changes follow the wall clock instead of the start's phase.
    clockTimer_.setSingleShot(true);
    connect(&clockTimer_, &QTimer::timeout, this, &CalendarPage::onClockTick);
    clockTimer_.start(msToNextSecond(now));
}

CalendarPage::~CalendarPage() = default;

TodayPanelColours CalendarPage::colours() const {
    const store::SettingsRecord& s = context_.settings;
    return {s.ymcolour,    s.daycolour,    s.weekdaycolour, s.timecolour, s.nlrqcolour,
            s.sizhucolour, s.taisuicolour, s.richongcolour, s.jiericolour};
}

void CalendarPage::showPanelObject(const PanelObject& o) {
    int& id = panelObjects_[size_t(o.entry)];
    const QPoint at(o.x, o.y);
    if (o.picture) {
        if (id < 0) {
            ui::AnimObject pattern = ui::textTemplate();
            pattern.picture = panelFrame();
            id = box_->create(pattern, at);
        }
        return;
    }
    const QString text = QString::fromUtf8(o.text);
    const QColor colour = ui::fromWinColour(o.colour);
    if (id < 0) {
        ui::AnimObject pattern = ui::textTemplate();
        pattern.text = text;
        pattern.colour = colour;
        pattern.font = panelFont(o.font, o.fontSize);
        pattern.drawnOnce = drawnOnce(o);
        id = box_->create(pattern, at);
    } else {
        box_->setText(id, text);
        box_->setColour(id, colour);
        box_->move(id, at);
    }
}

std::vector<ui::WordsKey> CalendarPage::panelWordsAhead(cal::DateTime now, qreal pixelRatio) {
    std::vector<ui::WordsKey> out;
    if (!cal::isValid(now)) return out;
    for (const PanelObject& o : todayPanelObjects(shownSecond(now), {}))
        if (drawnOnce(o))
            out.push_back(ui::wordsKey(QString::fromUtf8(o.text), panelFont(o.font, o.fontSize), 0,
                                       pixelRatio));
    return out;
}

std::vector<ui::WordsKey> CalendarPage::titleWordsAhead(qreal pixelRatio) {
    std::vector<ui::WordsKey> out;
    out.reserve(kTitleWords.size());
    for (const TitleWord& t : kTitleWords)
        out.push_back(ui::wordsKey(QString::fromUtf8(t.text), titleFont(QApplication::font()),
                                   ui::placementOf(kCalendarPageLayout, t.place).size(),
                                   Qt::AlignCenter, pixelRatio));
    return out;
}

void CalendarPage::buildTodayPanel() {
    const cal::DateTime now = shownSecond(context_.services.clock->now());
    context_.today = todayDateOf(now);
    navigator_.setToday(context_.today);
    for (const PanelObject& o : todayPanelObjects(now, colours(), navigator_.marks()))
        showPanelObject(o);
    ticker_.emplace(now);
}

void CalendarPage::setMarks(GridMarks marks) {
    navigator_.setMarks(std::move(marks));
    refreshGrid();
    applySettingsColours();
}

void CalendarPage::applySettingsColours() {
    for (const PanelObject& o :
         todayPanelObjects(context_.services.clock->now(), colours(), navigator_.marks()))
        if (!o.picture) showPanelObject(o);
}

void CalendarPage::onClockTick() {
    const cal::DateTime reading = context_.services.clock->now();
    if (!cal::isValid(reading)) {
        clockTimer_.start(1000);  // try again; the reading may be good next time
        return;
    }
    clockTimer_.start(msToNextSecond(reading));
    const cal::DateTime now = shownSecond(reading);
    const TickPlan plan = ticker_->tick(now);
    if (plan.newDay) {
        context_.today = ticker_->today();
        navigator_.setToday(context_.today);
        for (const PanelObject& o : todayPanelObjects(now, colours(), navigator_.marks()))
            if (!o.picture && o.entry != kClockEntry) showPanelObject(o);
        const cal::CivilTime c = cal::civil(now);
        panelDay_ = c.day;
        panelHour_ = c.hour;
        // The grid returns to the current month; the step buttons are left as they are.
        navigator_.showMonthOf(now);
        refreshGrid();
        emit dayChanged();
    } else if (plan.newHour) {
        box_->setText(panelObjects_[kPillarsEntry], QString::fromUtf8(pillarsText(now)));
        box_->setColour(panelObjects_[kPillarsEntry],
                        ui::fromWinColour(context_.settings.sizhucolour));
        panelHour_ = cal::civil(now).hour;
    }
    box_->setText(panelObjects_[kClockEntry], QString::fromUtf8(clockText(now)));
    box_->setColour(panelObjects_[kClockEntry], ui::fromWinColour(context_.settings.timecolour));
}

void CalendarPage::createCells() {
    QFont f = font();
    f.setPixelSize(11);
    for (int i = 1; i <= kCellCount; ++i) {
        auto* b = new ui::PictureButton(this);
        const CellRect r = dayCellRect(i);
        b->setGeometry(r.left, r.top, r.width, r.height);
        b->setObjectName(QStringLiteral("dayCell%1").arg(i));
        b->setFont(f);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QAbstractButton::clicked, this, [this, i] { onCellClicked(i); });
        b->installEventFilter(this);  // the arrow keys move through the grid
        cells_[size_t(i - 1)] = b;
    }
}

QLabel* CalendarPage::mark(CornerMark kind, int index) {
    QLabel*& slot = marks_[size_t(kind)][size_t(index - 1)];
    if (slot) return slot;
    // Small marks in corners the cell pictures leave free; clicks go through to the cell. Each
    // is made the first time a month shows it: most months show few or none.
    ui::PictureButton* cell = cells_[size_t(index - 1)];
    auto* l = new QLabel(cell);
    QFont markFont = font();
    markFont.setPixelSize(9);
    l->setFont(markFont);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    const MarkLook& look = kMarkLooks[size_t(kind)];
    l->setObjectName(QString::fromLatin1(look.name).arg(index));
    l->setGeometry(kind == CornerMark::Rest ? cell->width() - 11 : 0, 0, 11, 11);
    l->setText(QString::fromUtf8(look.text));
    setInk(l, QColor::fromRgb(look.ink));
    if (kind == CornerMark::Rest) {
        l->setBackgroundRole(QPalette::Window);  // not the button's
        l->setAutoFillBackground(true);
    }
    slot = l;
    return l;
}

void CalendarPage::showMark(CornerMark kind, int index, bool shown) {
    QLabel* l = marks_[size_t(kind)][size_t(index - 1)];
    if (shown)
        mark(kind, index)->show();
    else if (l)
        l->hide();
}

void CalendarPage::refreshGrid() {
    const MonthGrid& g = navigator_.grid();
    for (int i = 0; i < kCellCount; ++i) {
        const DayCell& cell = g.cells[size_t(i)];
        ui::PictureButton* b = cells_[size_t(i)];
        b->setPicture(cellPicture(cell.picture));
        b->setTextColour(ui::fromWinColour(cell.textColour));
        b->setText(QString::fromUtf8(cell.caption));
        b->setToolTip(QString::fromUtf8(cell.tooltip));
        if (cell.rest == cal::RestKind::None) {
            showMark(CornerMark::Rest, i + 1, false);
        } else {
            QLabel* rest = mark(CornerMark::Rest, i + 1);
            const bool off = cell.rest == cal::RestKind::Off;
            const QString word = off ? QStringLiteral("休") : QStringLiteral("班");
            if (rest->text() != word) {
                rest->setText(word);
                QPalette ground = rest->palette();
                ground.setColor(QPalette::Window,
                                off ? QColor(0xd8, 0x3b, 0x3b) : QColor(0x4a, 0x6f, 0xb5));
                rest->setPalette(ground);
            }
            rest->show();
        }
        showMark(CornerMark::Anniversary, i + 1, cell.anniversary);
        showMark(CornerMark::Uncertain, i + 1, cell.uncertain && !cell.anniversary);
    }
    yearLabel_->setText(QString::fromUtf8(navigator_.yearLabel()));
    monthLabel_->setText(QString::fromUtf8(navigator_.monthLabel()));
    applyButtonRule();
}

void CalendarPage::applyButtonRule() {
    const NavButtons rule = navigator_.buttons();
    backYear_->setEnabled(rule.backYear);
    backMonth_->setEnabled(rule.backMonth);
    nextMonth_->setEnabled(rule.nextMonth);
    nextYear_->setEnabled(rule.nextYear);
}

void CalendarPage::onCellClicked(int index) {
    const DayCell& cell = navigator_.grid().cells[size_t(index - 1)];
    const std::optional<cal::DateTime> moment =
        almanacMomentOfCell(cell, context_.services.clock->now());
    if (moment) emit dayClicked(*moment);
}

void CalendarPage::onMonthPicked(int month) {
    monthLabel_->setText(QString::number(month));
    navigator_.pickMonth(month);
    refreshGrid();
}

QLineEdit* CalendarPage::yearEdit() {
    // Made when a year is first typed: most sessions never open it.
    if (yearEdit_) return yearEdit_;
    yearEdit_ = new QLineEdit(this);
    ui::place(yearEdit_, kCalendarPageLayout, "年调节");
    yearEdit_->setMaxLength(6);
    yearEdit_->setAlignment(Qt::AlignCenter);
    yearEdit_->setStyleSheet(QStringLiteral("QLineEdit{background:#6e686e;color:white;border:1px "
                                            "solid #9fb4cc;padding:0;font-size:11px;}")
                                 .replace("#6e686e", ui::fromWinColour(ui::kPanelGrey).name()));
    // A year is digits only; letters are refused as they are typed.
    yearEdit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}")), yearEdit_));
    yearEdit_->installEventFilter(this);
    // Shown only while a year is typed, also when made before the page shows.
    yearEdit_->hide();
    return yearEdit_;
}

void CalendarPage::openYearEntry() {
    yearBeforeEntry_ = QString::fromUtf8(navigator_.beginYearEntry());
    yearEdit()->setText(yearBeforeEntry_);
    // A click anywhere else ends the entry, also on controls that take no focus.
    qApp->installEventFilter(this);
    yearEdit_->show();
    yearEdit_->raise();
    yearEdit_->selectAll();
    yearEdit_->setFocus(Qt::MouseFocusReason);
}

void CalendarPage::closeYearEntry(bool cancel) {
    if (!navigator_.yearEntryOpen()) return;
    qApp->removeEventFilter(this);
    const QByteArray typed = (cancel ? yearBeforeEntry_ : yearEdit_->text()).toUtf8();
    yearEdit_->hide();
    if (navigator_.endYearEntry(std::string_view(typed.constData(), size_t(typed.size()))))
        refreshGrid();
}

bool CalendarPage::moveCellFocus(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto it = std::find(cells_.begin(), cells_.end(), watched);
    if (it == cells_.end()) return false;
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            step = -1;
            break;
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
            step = -7;
            break;
        case Qt::Key_Down:
            step = 7;
            break;
        default:
            return false;
    }
    const int from = int(it - cells_.begin()) + 1;
    // The reason keeps the focus ring showing, as it shows after Tab.
    cells_[size_t(cellAfterStep(from, step) - 1)]->setFocus(Qt::TabFocusReason);
    return true;
}

bool CalendarPage::eventFilter(QObject* watched, QEvent* event) {
    if (moveCellFocus(watched, event)) return true;
    auto* clicked = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress && clicked && navigator_.yearEntryOpen() &&
        clicked != yearEdit_ && !yearEdit_->isAncestorOf(clicked)) {
        // The click itself goes on to what was clicked.
        closeYearEntry();
    } else if (watched == yearEdit_) {
        if (event->type() == QEvent::FocusOut) {
            closeYearEntry();
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            // Enter and Tab confirm the year as leaving the box does; Escape keeps the shown
            // year. The box takes the keys before any shortcut of the window.
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool confirm = key == Qt::Key_Return || key == Qt::Key_Enter ||
                                 key == Qt::Key_Tab || key == Qt::Key_Backtab;
            if (confirm || key == Qt::Key_Escape) {
                if (event->type() == QEvent::ShortcutOverride) {
                    event->accept();
                    return true;
                }
                closeYearEntry(key == Qt::Key_Escape);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace calpage

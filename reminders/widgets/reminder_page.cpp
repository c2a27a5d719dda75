// The reminder page widget: the form and its status texts.
#include "reminders/widgets/reminder_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QPlainTextEdit>
#include <algorithm>

#include "appcontext/app_context.h"
#include "platform/desktop/clock.h"
#include "reminders/widgets/anniversary_editor.h"
#include "reminders/widgets/reminder_page_layout.h"
#include "ui/colours.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in a free function outside
// it.
static void initReminderPictures() { Q_INIT_RESOURCE(reminders_pictures); }

namespace reminders {

namespace {

// For example, "QPlainTextEdit" gives a rule for that class with the panel grey as background and
// white text.
QString editStyle(const char* kind) {
    return QStringLiteral("%1{background:%2;color:white;border:1px solid #8d96a3;}")
        .arg(QLatin1String(kind), ui::fromWinColour(ui::kPanelGrey).name());
}

// The date part only, taken from the civil fields; the time is dropped.
QDate qdate(cal::DateTime t) {
    const cal::CivilTime c = cal::civil(t);
    return QDate(c.year, c.month, c.day);
}

}  // namespace

ReminderPage::ReminderPage(appcontext::AppContext& context, ReminderAlarm* alarm, QWidget* parent)
    : ui::AnimationBox(parent),
      context_(context),
      alarm_(alarm ? alarm : new ReminderAlarm(context, this)) {
    // The static local runs the resource registration once per process, however many pages are
    // built.
    static const bool resources = (initReminderPictures(), true);
    (void)resources;
    build();
}

bool ReminderPage::event(QEvent* e) {
    // Returning to the page makes the alarm look at the database at once instead of waiting for
    // its watch timer.
    if (e->type() == QEvent::WindowActivate) alarm_->checkForChanges();
    return ui::AnimationBox::event(e);
}

void ReminderPage::build() {
    setObjectName(QStringLiteral("myTixing"));
    setFixedSize(ui::kPageSize);
    setBackground(ui::pageBackground());
    ui::AnimObject tqTi;
    tqTi.colour = Qt::white;
    auto label = [&](const char* text, QPoint at) {
        ui::AnimObject l = tqTi;
        l.text = QString::fromUtf8(text);
        create(l, at);
    };
    auto status = [&](ReminderStatus s, QPoint at) {
        ui::AnimObject red = tqTi;
        red.colour = QColor(0xFF, 0, 0);
        // build() creates the status object for each of the three tags, so setStatus, statusText
        // and statusObject always find one.
        status_[s] = create(red, at);
    };
    // The clock is read once so the default date, hour and minute all describe the same moment.
    const cal::DateTime now = context_.services.clock->now();
    const cal::CivilTime c = cal::civil(now);

    for (const LabelPlace& l : kReminderLabels) label(l.text, l.at);
    label(kExpiryLabel.text, kExpiryLabel.at);

    kindBox_ = new QComboBox(this);
    for (size_t i = 0; i < kKindItems.size(); ++i)
        kindBox_->addItem(QString::fromUtf8(kKindItems[i]), int(i));
    ui::place(kindBox_, kReminderLayout, "txtypeBox");
    kindBox_->adjustSize();
    // Placed after adjustSize, so the kind message starts right after the box however wide its
    // items made it.
    status(ReminderStatus::Kind,
           {kindBox_->x() + kindBox_->width() + kKindStatusGap, kReminderLabels[0].at.y()});

    contentBox_ = new QPlainTextEdit(this);
    ui::place(contentBox_, kReminderLayout, "txcontentBox");
    contentBox_->setStyleSheet(editStyle("QPlainTextEdit"));
    // Tab goes on to the date, as in every other box of the form; a reminder needs no tabs.
    contentBox_->setTabChangesFocus(true);
    status(ReminderStatus::Content, kContentStatusAt);

    // Choosing a kind selects the text so the user can type over it.
    connect(kindBox_, &QComboBox::activated, this, [this](int) {
        contentBox_->selectAll();
        contentBox_->setFocus();
    });

    auto dateBox = [&](std::string_view tag, QDate date) {
        auto* d = new QDateEdit(date, this);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-M-d"));
        d->setDateRange(QDate(1901, 1, 1), QDate(9999, 12, 31));
        ui::place(d, kReminderLayout, tag);
        return d;
    };
    auto numberBox = [&](int count, int current) {
        auto* b = new QComboBox(this);
        for (int n = 0; n < count; ++n) b->addItem(QString::number(n));
        // Item n shows the number n, so the current hour or minute is also its index.
        b->setCurrentIndex(current);
        return b;
    };
    const auto twoDigitWidth = [](QComboBox* box) {
        return std::max(kTwoDigitMinWidth, box->sizeHint().width());
    };
    dayBox_ = dateBox("201", qdate(now));
    hourBox_ = numberBox(24, c.hour);
    ui::place(hourBox_, kReminderLayout, "hBox");
    hourBox_->resize(twoDigitWidth(hourBox_), hourBox_->height());
    // Computed after the hour box is resized, so the minute label and box follow its real width.
    const int minuteLabelX = hourBox_->x() + hourBox_->width() + kMinuteLabelGap;
    label(kMinuteLabel.text, {minuteLabelX, kMinuteLabel.at.y()});
    minuteBox_ = numberBox(60, c.minute);
    minuteBox_->setObjectName(QStringLiteral("fBox"));
    minuteBox_->setGeometry(minuteLabelX + kMinuteBoxGap, hourBox_->y(), twoDigitWidth(minuteBox_),
                            hourBox_->height());
    // The expiry defaults to tomorrow.
    expiryBox_ = dateBox("202", qdate(cal::addDays(now, 1)));
    status(ReminderStatus::Result, kResultStatusAt);

    save_ = new ui::PictureButton(this);
    ui::place(save_, kReminderLayout, "saveTixingButton");
    save_->setPictures(ui::statePictures(QStringLiteral("button_wide"), save_->size()));
    save_->setText(QStringLiteral("保存提醒"));
    save_->setToolTip(QStringLiteral("保存当前提醒内容"));
    connect(save_, &QAbstractButton::clicked, this, &ReminderPage::save);

    anniversaries_ = new ui::PictureButton(this);
    anniversaries_->setObjectName(QStringLiteral("jinianriButton"));
    // Sits 96 pixels right of the save button on the same row.
    anniversaries_->setGeometry(save_->x() + 96, save_->y(), 88, 25);
    anniversaries_->setPictures(ui::statePictures(QStringLiteral("button_wide"), save_->size()));
    anniversaries_->setText(QStringLiteral("纪念日"));
    anniversaries_->setToolTip(QStringLiteral("按农历或公历每年重复的生日和纪念日"));
    connect(anniversaries_, &QAbstractButton::clicked, this, &ReminderPage::openAnniversaries);
}

void ReminderPage::openAnniversaries() {
    auto* editor =
        qobject_cast<AnniversaryEditor*>(context_.windows.first(QStringLiteral("jinianriWindows")));
    // The signal is connected only when the editor is created, so a reused editor never emits to
    // the page twice.
    if (!editor) {
        editor = new AnniversaryEditor(context_);
        connect(editor, &AnniversaryEditor::anniversariesChanged, this,
                &ReminderPage::anniversariesChanged);
        context_.windows.add(QStringLiteral("jinianriWindows"), editor);
    }
    editor->show();
    editor->raise();
}

void ReminderPage::setStatus(ReminderStatus status, const QString& text) {
    setText(status_.at(status), text);
}

QString ReminderPage::statusText(ReminderStatus status) const { return text(status_.at(status)); }

int ReminderPage::statusObject(ReminderStatus status) const { return status_.at(status); }

void ReminderPage::save() {
    ReminderForm form;
    form.kind = kindBox_->currentData().toInt();
    form.text = contentBox_->toPlainText().toStdString();
    const QDate day = dayBox_->date(), end = expiryBox_->date();
    form.year = day.year(), form.month = day.month(), form.day = day.day();
    // Each item's text is its number, so reading the text equals reading the index.
    form.hour = hourBox_->currentText().toInt();
    form.minute = minuteBox_->currentText().toInt();
    form.endYear = end.year(), form.endMonth = end.month(), form.endDay = end.day();
    const ReminderSaveOutcome out =
        saveReminder(form, context_.paths, context_.services.clock->now());
    setStatus(out.status, QString::fromStdString(out.text));
    if (!out.saved) return;
    // Success resets the kind to the prompt and clears the text but keeps both dates and the time
    // for the next entry.
    kindBox_->setCurrentIndex(0);
    contentBox_->clear();
    // The new reminder may be due before the armed one, so txTime is recalculated. If nothing is
    // due, the alarm leaves txTime as it was.
    alarm_->scheduleNextReminder();
    emit remindersChanged();
}

}  // namespace reminders

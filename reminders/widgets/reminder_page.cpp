// The reminder page widget: the form, its status texts and the timers that pop reminders up.
#include "reminders/widgets/reminder_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QPlainTextEdit>
#include <algorithm>

#include "appcontext/app_context.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/screen.h"
#include "reminders/widgets/anniversary_editor.h"
#include "reminders/widgets/reminder_page_layout.h"
#include "reminders/widgets/reminder_popup.h"
#include "ui/colours.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"

static void initReminderPictures() { Q_INIT_RESOURCE(reminders_pictures); }

namespace reminders {

namespace {

QString editStyle(const char* kind) {
    return QStringLiteral("%1{background:%2;color:white;border:1px solid #8d96a3;}")
        .arg(QLatin1String(kind), ui::fromWinColour(ui::kPanelGrey).name());
}

QDate qdate(cal::DateTime t) {
    const cal::CivilTime c = cal::civil(t);
    return QDate(c.year, c.month, c.day);
}

}  // namespace

ReminderPage::ReminderPage(appcontext::AppContext& context, QWidget* parent)
    : ui::AnimationBox(parent),
      context_(context),
      scheduler_(context.paths, [&context] { return context.services.clock->now(); }),
      watch_(context.paths) {
    static const bool resources = (initReminderPictures(), true);
    (void)resources;
    txTime_.setSingleShot(true);
    shTime_.setSingleShot(true);
    connect(&txTime_, &QTimer::timeout, this, &ReminderPage::txTimeFired);
    connect(&shTime_, &QTimer::timeout, this, &ReminderPage::shTimeFired);
    connect(&watchTimer_, &QTimer::timeout, this, &ReminderPage::checkForChanges);
    watchTimer_.start(store::kChangeWatchMs);
    build();
}

ReminderPage::~ReminderPage() {
    txTime_.stop();
    shTime_.stop();
    watchTimer_.stop();
}

bool ReminderPage::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) checkForChanges();
    return ui::AnimationBox::event(e);
}

bool ReminderPage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == popup_ && e->type() == QEvent::WindowActivate) checkForChanges();
    return ui::AnimationBox::eventFilter(watched, e);
}

void ReminderPage::checkForChanges() {
    if (watch_.changed()) reload();
}

void ReminderPage::reload() {
    if (popup_ && !scheduler_.stillAsShown(popup_->shown())) {
        // Closing answers nothing: the other item that may now hold the id stays as it is.
        popup_->disconnect(this);
        popup_->close();
        shTime_.stop();
    }
    // A shown pop-up keeps its reminder; what is due next is read anew either way.
    if (const std::optional<int> ms = scheduler_.scheduleNextReminder())
        txTime_.start(*ms);
    else
        txTime_.stop();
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
        status_[s] = create(red, at);
    };
    const cal::DateTime now = context_.services.clock->now();
    const cal::CivilTime c = cal::civil(now);

    for (const LabelPlace& l : kReminderLabels) label(l.text, l.at);
    label(kExpiryLabel.text, kExpiryLabel.at);

    kindBox_ = new QComboBox(this);
    for (size_t i = 0; i < kKindItems.size(); ++i)
        kindBox_->addItem(QString::fromUtf8(kKindItems[i]), int(i));
    ui::place(kindBox_, kReminderLayout, "txtypeBox");
    kindBox_->adjustSize();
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
    const int minuteLabelX = hourBox_->x() + hourBox_->width() + kMinuteLabelGap;
    label(kMinuteLabel.text, {minuteLabelX, kMinuteLabel.at.y()});
    minuteBox_ = numberBox(60, c.minute);
    minuteBox_->setObjectName(QStringLiteral("fBox"));
    minuteBox_->setGeometry(minuteLabelX + kMinuteBoxGap, hourBox_->y(), twoDigitWidth(minuteBox_),
                            hourBox_->height());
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
    anniversaries_->setGeometry(save_->x() + 96, save_->y(), 88, 25);
    anniversaries_->setPictures(ui::statePictures(QStringLiteral("button_wide"), save_->size()));
    anniversaries_->setText(QStringLiteral("纪念日"));
    anniversaries_->setToolTip(QStringLiteral("按农历或公历每年重复的生日和纪念日"));
    connect(anniversaries_, &QAbstractButton::clicked, this, &ReminderPage::openAnniversaries);
}

void ReminderPage::openAnniversaries() {
    auto* editor =
        qobject_cast<AnniversaryEditor*>(context_.windows.first(QStringLiteral("jinianriWindows")));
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
    form.hour = hourBox_->currentText().toInt();
    form.minute = minuteBox_->currentText().toInt();
    form.endYear = end.year(), form.endMonth = end.month(), form.endDay = end.day();
    const ReminderSaveOutcome out =
        saveReminder(form, context_.paths, context_.services.clock->now());
    setStatus(out.status, QString::fromStdString(out.text));
    if (!out.saved) return;
    kindBox_->setCurrentIndex(0);
    contentBox_->clear();
    scheduleNextReminder();
    emit remindersChanged();
}

void ReminderPage::scheduleNextReminder() {
    if (const std::optional<int> ms = scheduler_.scheduleNextReminder()) txTime_.start(*ms);
}

void ReminderPage::txTimeFired() {
    txTime_.stop();
    openPopup();
}

void ReminderPage::shTimeFired() {
    shTime_.stop();
    // The reminder put off may have changed or gone meanwhile: show what is due now instead.
    if (!scheduler_.stillAsShown(scheduler_.currentReminder())) {
        reload();
        return;
    }
    openPopup();
}

void ReminderPage::openPopup() {
    // One reminder at a time: an open pop-up keeps the one it shows until it is answered;
    // confirming it arms whatever is due next.
    if (popup_) {
        popup_->raise();
        return;
    }
    const store::ReminderRecord& current = scheduler_.currentReminder();
    if (current.id == 0) return;
    const QSize screen =
        context_.services.screen ? context_.services.screen->size() : QSize(1024, 768);
    popup_ = new ReminderPopup(current, screen);
    connect(popup_, &ReminderPopup::confirmed, this, &ReminderPage::onConfirmed);
    connect(popup_, &ReminderPopup::deferred, this, &ReminderPage::onDeferred);
    popup_->installEventFilter(this);
    context_.windows.add(QStringLiteral("tixingWindows"), popup_);
    popup_->show();
}

void ReminderPage::onConfirmed(int32_t id) {
    // The pop-up emits before it closes, so it still holds the record it showed.
    const Acknowledgement ack = popup_ && popup_->shown().id == id
                                    ? scheduler_.acknowledgeReminder(popup_->shown())
                                    : scheduler_.acknowledgeReminder(id);
    // A stale pop-up has closed quietly; the reminder due now is armed instead.
    if (ack.armMs) txTime_.start(*ack.armMs);
    emit remindersChanged();
}

void ReminderPage::onDeferred(int choice) {
    if (!popup_) {
        shTime_.start(scheduler_.deferReminder(choice));
        return;
    }
    const Deferral d = scheduler_.deferReminder(popup_->shown(), choice);
    if (!d.stale)
        shTime_.start(d.shMs);
    else if (d.armMs)
        txTime_.start(*d.armMs);
}

}  // namespace reminders

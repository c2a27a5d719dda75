#include "reminders/widgets/reminder_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "platform/desktop/clock.h"
#include "platform/desktop/screen.h"
#include "reminders/widgets/anniversary_editor.h"
#include "reminders/widgets/reminder_popup.h"
#include "ui/app_context.h"
#include "ui/colours.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"

static void initReminderPictures() { Q_INIT_RESOURCE(reminders_pictures); }

namespace reminders {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString editStyle(const char* kind) {
    return QStringLiteral("%1{background:%2;color:white;border:1px solid #8d96a3;}")
        .arg(QLatin1String(kind), ui::fromWinColour(ui::kPanelGrey).name());
}

QDate qdate(cal::DateTime t) {
    const cal::CivilTime c = cal::civil(t);
    return QDate(c.year, c.month, c.day);
}

}  // namespace

ReminderPage::ReminderPage(ui::AppContext& context, QWidget* parent)
    : ui::AnimationBox(parent),
      context_(context),
      scheduler_(context.paths, [&context] { return context.services.clock->now(); }) {
    static const bool resources = (initReminderPictures(), true);
    (void)resources;
    txTime_.setSingleShot(true);
    shTime_.setSingleShot(true);
    connect(&txTime_, &QTimer::timeout, this, &ReminderPage::txTimeFired);
    connect(&shTime_, &QTimer::timeout, this, &ReminderPage::shTimeFired);
    build();
}

ReminderPage::~ReminderPage() {
    txTime_.stop();
    shTime_.stop();
}

void ReminderPage::build() {
    setObjectName(QStringLiteral("myTixing"));
    setFixedSize(320, 530);
    setBackground(ui::picture(QStringLiteral("page_background"), {320, 530}));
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

    txtypeBox_ = new QComboBox(this);
    txtypeBox_->setObjectName(QStringLiteral("txtypeBox"));
    for (size_t i = 0; i < kKindItems.size(); ++i) txtypeBox_->addItem(qs(kKindItems[i]), int(i));
    txtypeBox_->adjustSize();
    txtypeBox_->move(70, 15);
    label("提醒类型:", {10, 20});
    status(ReminderStatus::Kind, {txtypeBox_->width() + 80, 20});

    txcontentBox_ = new QPlainTextEdit(this);
    txcontentBox_->setObjectName(QStringLiteral("txcontentBox"));
    txcontentBox_->setGeometry(70, 55, 224, 176);
    txcontentBox_->setStyleSheet(editStyle("QPlainTextEdit"));
    label("提醒内容:", {10, 60});
    const int cBottom = txcontentBox_->y() + txcontentBox_->height();
    status(ReminderStatus::Content, {70, cBottom + 10});

    // Choosing a kind selects the text so the user can type over it.
    connect(txtypeBox_, &QComboBox::activated, this, [this](int) {
        txcontentBox_->selectAll();
        txcontentBox_->setFocus();
    });

    auto dateBox = [&](const char* tag, QDate date, QPoint at) {
        auto* d = new QDateEdit(date, this);
        d->setObjectName(QString::fromLatin1(tag));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-M-d"));
        d->setDateRange(QDate(1901, 1, 1), QDate(9999, 12, 31));
        d->resize(100, 22);
        d->move(at);
        return d;
    };
    label("提醒日期:", {10, cBottom + 30});
    riqi1_ = dateBox("201", qdate(now), {70, cBottom + 25});
    const int w1 = riqi1_->width(), top1 = riqi1_->y();
    label("时:", {w1 + 75, top1 + 5});
    hBox_ = new QComboBox(this);
    hBox_->setObjectName(QStringLiteral("hBox"));
    for (int h = 0; h < 24; ++h) hBox_->addItem(QString::number(h));
    hBox_->setCurrentIndex(c.hour);
    // As wide as two digits need in the fonts we ship ("17" was cut to "1⁷" at 38 pixels).
    const auto twoDigitWidth = [](QComboBox* box) { return std::max(38, box->sizeHint().width()); };
    hBox_->setGeometry(w1 + 95, top1, twoDigitWidth(hBox_), 20);
    const int minuteLabelX = hBox_->x() + hBox_->width() + 2;
    label("分:", {minuteLabelX, top1 + 5});
    fBox_ = new QComboBox(this);
    fBox_->setObjectName(QStringLiteral("fBox"));
    for (int m = 0; m < 60; ++m) fBox_->addItem(QString::number(m));
    fBox_->setCurrentIndex(c.minute);
    fBox_->setGeometry(minuteLabelX + 20, hBox_->y(), twoDigitWidth(fBox_), 20);

    label("过期时间:", {10, cBottom + 90});
    riqi2_ = dateBox("202", qdate(cal::addDays(now, 1)), {70, cBottom + 85});
    const int d2 = riqi2_->y() + riqi2_->height();
    status(ReminderStatus::Result, {70, d2 + 5});

    save_ = new ui::PictureButton(this);
    save_->setObjectName(QStringLiteral("saveTixingButton"));
    save_->setGeometry(116, d2 + 40, 88, 25);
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
    form.kind = txtypeBox_->currentData().toInt();
    form.text = txcontentBox_->toPlainText().toStdString();
    const QDate day = riqi1_->date(), end = riqi2_->date();
    form.year = day.year(), form.month = day.month(), form.day = day.day();
    form.hour = hBox_->currentText().toInt();
    form.minute = fBox_->currentText().toInt();
    form.endYear = end.year(), form.endMonth = end.month(), form.endDay = end.day();
    const ReminderSaveOutcome out =
        saveReminder(form, context_.paths, context_.services.clock->now());
    setStatus(out.status, QString::fromStdString(out.text));
    if (!out.saved) return;
    txtypeBox_->setCurrentIndex(0);
    txcontentBox_->clear();
    scheduleNextReminder();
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
    context_.windows.add(QStringLiteral("tixingWindows"), popup_);
    popup_->show();
}

void ReminderPage::onConfirmed(int32_t id) {
    const Acknowledgement ack = scheduler_.acknowledgeReminder(id);
    if (ack.armMs) txTime_.start(*ack.armMs);
}

void ReminderPage::onDeferred() { shTime_.start(scheduler_.deferReminder()); }

}  // namespace reminders

/*
 * Builds the anniversary editor window, which has two halves. The form's values are gathered into
 * an AnniversaryForm and passed to saveAnniversary. The stored anniversaries are read into rows_
 * and shown one line each. reload() fills rows_ and the list together, so a list row index names
 * the same record in rows_; deleteSelected depends on that. Save and delete report in the status
 * label and emit anniversariesChanged only when a row really changed. A ChangeWatch is polled
 * every second and on activation, and it reloads the list when the database changes underneath.
 */
#include "reminders/widgets/anniversary_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "appcontext/app_context.h"
#include "platform/desktop/clock.h"
#include "reminders/anniversary_alerts.h"
#include "reminders/anniversary_form.h"
#include "store/data_store.h"
#include "ui/window_look.h"

namespace reminders {

AnniversaryEditor::AnniversaryEditor(appcontext::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool), context_(context) {
    // The same name is the key ReminderPage::openAnniversaries uses to register and find this
    // window.
    setObjectName(QStringLiteral("jinianriWindows"));
    // Closing destroys the editor together with its watch and its timer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("纪念日"));

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("jntypeBox"));
    // Item data equals the index, so the prompt is kind 0, which saveAnniversary refuses first.
    for (std::size_t i = 0; i < std::size(kAnniversaryKindItems); ++i)
        kind_->addItem(QString::fromUtf8(kAnniversaryKindItems[i]), int(i));
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("jntitleBox"));
    title_->setMaxLength(200);
    lunar_ = new QRadioButton(QStringLiteral("农历"), this);
    gregorian_ = new QRadioButton(QStringLiteral("公历"), this);
    lunar_->setChecked(true);
    month_ = new QSpinBox(this);
    month_->setRange(1, 12);
    month_->setSuffix(QStringLiteral(" 月"));
    day_ = new QSpinBox(this);
    // Lunar is checked at start and a lunar month has at most 30 days; the Gregorian toggle raises
    // this to 31.
    day_->setRange(1, 30);
    day_->setSuffix(QStringLiteral(" 日"));
    leap_ = new QCheckBox(QStringLiteral("闰月"), this);
    ahead_ = new QSpinBox(this);
    ahead_->setRange(0, kMaxDaysAhead);
    ahead_->setSuffix(QStringLiteral(" 天"));
    save_ = new QPushButton(QStringLiteral("保存纪念日"), this);
    delete_ = new QPushButton(QStringLiteral("删除所选"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("jinianriList"));
    // A line with its next date is wider than the window: it wraps instead of running off.
    list_->setWordWrap(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("jnstatusText"));
    status_->setWordWrap(true);
    // The status colour of the other windows, readable on their dark body.
    status_->setStyleSheet(QStringLiteral("QLabel{color:#ffd060;}"));

    // A Gregorian date has day 31 and no leap month.
    connect(gregorian_, &QRadioButton::toggled, this, [this](bool on) {
        // Lowering the maximum back to 30 clamps a Gregorian day 31 to 30 when the user returns to
        // lunar.
        day_->setMaximum(on ? 31 : 30);
        leap_->setEnabled(!on);
        // Clearing the flag on the switch means a Gregorian date is never sent with a leap month
        // from this form.
        if (on) leap_->setChecked(false);
    });
    connect(save_, &QPushButton::clicked, this, &AnniversaryEditor::save);
    connect(delete_, &QPushButton::clicked, this, &AnniversaryEditor::deleteSelected);

    auto* dateRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lunar_, gregorian_, month_, day_, leap_})
        dateRow->addWidget(w);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类型:"), kind_);
    form->addRow(QStringLiteral("标题:"), title_);
    form->addRow(QStringLiteral("日期:"), dateRow);
    form->addRow(QStringLiteral("提前提醒:"), ahead_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(delete_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);
    all->addWidget(status_);
    all->addWidget(list_);
    ui::WindowLook::apply(this);
    resize(380, 420);
    // The list is filled before the watch exists, so the first timer tick only reports later
    // changes.
    reload();

    // A row changed underneath the list (a terminal sync) shows within a second.
    watch_ = std::make_unique<store::ChangeWatch>(context_.paths);
    watchTimer_.setInterval(1000);
    connect(&watchTimer_, &QTimer::timeout, this, &AnniversaryEditor::reloadIfChanged);
    watchTimer_.start();
}

QString AnniversaryEditor::statusText() const { return status_->text(); }

void AnniversaryEditor::reload() {
    rows_.clear();
    list_->clear();
    store::DataStore db(context_.paths);
    // createTables lets a fresh database show an empty list. If opening fails, the list is empty
    // too, which looks the same as having no rows.
    if (db.openDatabase() && db.createTables()) {
        if (auto rows = db.listAnniversaries()) rows_ = std::move(*rows);
    }
    // A today whose year is 0 is replaced by the clock's date for the lines' next-date text.
    const cal::TodayDate today = context_.today.year != 0
                                     ? context_.today
                                     : cal::todayDateOf(context_.services.clock->now());
    for (const store::AnniversaryRecord& a : rows_)
        list_->addItem(QString::fromUtf8(anniversaryListLine(a, today)));
}

void AnniversaryEditor::save() {
    AnniversaryForm form;
    form.kind = kind_->currentData().toInt();
    form.title = title_->text().toStdString();
    form.lunar = lunar_->isChecked();
    form.month = month_->value();
    form.day = day_->value();
    form.leap = leap_->isChecked();
    form.ahead = ahead_->value();
    const AnniversarySaveOutcome out = saveAnniversary(form, context_.paths);
    status_->setText(QString::fromUtf8(out.text));
    // A refusal keeps everything as typed so it can be corrected. Success clears only the title,
    // leaving kind, date and days ahead for the next entry.
    if (!out.saved) return;
    title_->clear();
    reload();
    emit anniversariesChanged();
}

void AnniversaryEditor::deleteSelected() {
    const int row = list_->currentRow();
    // currentRow is -1 when nothing is selected. The upper bound keeps the index inside rows_ even
    // if the list and rows_ differ.
    if (row < 0 || row >= int(rows_.size())) {
        status_->setText(QStringLiteral("请先选择要删除的纪念日"));
        return;
    }
    store::DataStore db(context_.paths);
    // Only the row as the list shows it: one a sync changed, or whose id it gave to another
    // item, is left alone and the list shows what is stored now.
    const store::DataStore::Guarded done = db.openDatabase()
                                               ? db.deleteAnniversaryAsShown(rows_[size_t(row)])
                                               : store::DataStore::Guarded::Failed;
    switch (done) {
        case store::DataStore::Guarded::Failed:
            status_->setText(QStringLiteral("删除失败"));
            return;
        case store::DataStore::Guarded::Stale:
            // Nothing was deleted, so no signal is emitted. The reload replaces the outdated line
            // with what is stored now.
            reload();
            status_->setText(QStringLiteral("该记录已被修改，已刷新"));
            return;
        case store::DataStore::Guarded::Done:
            break;
    }
    status_->setText(QStringLiteral("纪念日已删除"));
    // The reload comes after the status text; reload never touches the label, so the message
    // stays.
    reload();
    emit anniversariesChanged();
}

void AnniversaryEditor::reloadIfChanged() {
    if (watch_ && watch_->changed()) reload();
}

void AnniversaryEditor::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Activation catches a change made between one-second ticks as soon as the user returns to the
    // window.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) reloadIfChanged();
}

}  // namespace reminders

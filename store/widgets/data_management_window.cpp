// The data management window: one list per tab with delete and clear.
#include "store/widgets/data_management_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>

#include "appcontext/app_context.h"
#include "platform/desktop/screen.h"
#include "store/desk_pictures.h"
#include "ui/colours.h"
#include "ui/file_dialog_words.h"
#include "ui/layout_table.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/transparent_label.h"
#include "ui/window_keys.h"
#include "ui/window_look.h"

namespace store {

namespace {

// The status line has a row of its own across the window, taken from the list's height: at
// 144 pixels beside the buttons an import's counts or a refusal were cut off. The export's
// RSCALE switch stands right of the buttons.
constexpr std::array<ui::Placement, 8> kDataLayout{{
    {"closedatawinButton", 515, 5, 35, 25},
    {"dList", 4, 40, 552, 302},
    {"delete_data_Button", 185, 370, 88, 25},
    {"clear_data_Button", 297, 370, 88, 25},
    {"tsbqtext", 8, 346, 544, 20},
    {"export_ics_Button", 4, 370, 88, 25},
    {"import_ics_Button", 94, 370, 88, 25},
    {"export_rscale_Box", 392, 370, 160, 25},
}};
// The bottom bar behind the status line and the buttons.
constexpr int kFooterHeight = 400 - 342;
// The width of the list in kDataLayout (dList); the column widths below are derived from it.
constexpr int kListWidth = 552;

// kind is the widget's style selector; the list gets the panel grey background, white text and no
// border.
QString listStyle(const char* kind) {
    return QStringLiteral("%1{background:%2;color:white;border:none;}")
        .arg(QLatin1String(kind), ui::fromWinColour(ui::kPanelGrey).name());
}

// Each set adds up to the list width: reminders 50+282+40+60+60+60 = 552, notes 50+342+60+40+60 =
// 552.
const QList<int> kReminderWidths{50, kListWidth - 270, 40, 60, 60, 60};
const QList<int> kNoteWidths{50, kListWidth - 210, 60, 40, 60};

// No root decoration makes the tree a flat table. Single selection is what lets the delete methods
// act on selectedItems().front() alone.
QTreeWidget* reportList(const QStringList& headers, const QList<int>& widths) {
    auto* t = new QTreeWidget;
    t->setRootIsDecorated(false);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i) t->setColumnWidth(i, widths[i]);
    t->setStyleSheet(listStyle("QTreeWidget"));
    return t;
}

// The designed widths are minimums: a column widens to its header and cells, so the status
// and the dates are never elided. The text column (1) keeps its width and elides.
void fitColumns(QTreeWidget* t, const QList<int>& designed) {
    // Example: a status column designed at 40 whose cells need 52 pixels becomes 52; one needing
    // 30 stays at 40.
    for (int i = 0; i < designed.size(); ++i) {
        if (i == 1) continue;
        t->resizeColumnToContents(i);
        // The header's size hint counts too, so a short column still shows its whole heading.
        const int fitted = std::max(t->columnWidth(i), t->header()->sectionSizeHint(i));
        t->setColumnWidth(i, std::max(designed[i], fitted));
    }
}

}  // namespace

DataManagementWindow::DataManagementWindow(appcontext::AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(context), manager_(context) {
    setObjectName(QStringLiteral("dataBaseWindows"));
    setWindowTitle(QStringLiteral("数据管理"));
    ui::closeOnEscape(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(560, 400);
    // Without a screen service the window keeps its default position instead of being centred.
    if (context_.services.screen) {
        const QSize s = context_.services.screen->size();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
    // ask_ takes (text, title) while ui::ask takes (title, text); both delete and clear ask
    // through here, with this window as the parent.
    ask_ = [this](const QString& text, const QString& title) { return ui::ask(this, title, text); };

    close_ = new ui::PictureButton(this);
    ui::place(close_, kDataLayout, "closedatawinButton");
    close_->setPictures(ui::statePictures(QStringLiteral("close"), close_->size()));
    close_->setToolTip(QStringLiteral("关闭"));
    connect(close_, &QAbstractButton::clicked, this, &QWidget::close);

    tabWidget_ = new QTabWidget(this);
    ui::place(tabWidget_, kDataLayout, "dList");
    deskTable_ = new QListWidget;
    deskTable_->setObjectName(QStringLiteral("deskTable"));
    deskTable_->setViewMode(QListView::IconMode);
    deskTable_->setIconSize({kDeskIconSize, kDeskIconSize});
    deskTable_->setGridSize({80, 72});
    deskTable_->setMovement(QListView::Static);
    deskTable_->setResizeMode(QListView::Adjust);
    deskTable_->setWordWrap(true);
    deskTable_->setStyleSheet(listStyle("QListWidget"));
    reminderTable_ =
        reportList({"ID", "内容", "状态", "建立时间", "提醒时间", "过期时间"}, kReminderWidths);
    reminderTable_->setObjectName(QStringLiteral("txTable"));
    noteTable_ = reportList({"ID", "内容", "建立时间", "状态", "确认时间"}, kNoteWidths);
    noteTable_->setObjectName(QStringLiteral("bqTable"));
    // Tab indices turn into DataTab by a plain cast (currentTab, currentChanged) and back in
    // selectTab, so the order of the addTab calls fixes which DataTab each tab is: index 0 is the
    // desk list, 1 reminders, 2 notes.
    tabEntries_ = {{
        {deskTable_, &DataManagementWindow::fillDesk, &DataManagementWindow::deleteDeskRow},
        {reminderTable_, &DataManagementWindow::fillReminders,
         &DataManagementWindow::deleteReminderRow},
        {noteTable_, &DataManagementWindow::fillNotes, &DataManagementWindow::deleteNoteRow},
    }};
    tabWidget_->addTab(deskTable_, QStringLiteral("桌面管理"));
    tabWidget_->addTab(reminderTable_, QStringLiteral("提醒管理"));
    tabWidget_->addTab(noteTable_, QStringLiteral("便签管理"));

    auto wide = [this](std::string_view name, const QString& caption) {
        auto* b = new ui::PictureButton(this);
        ui::place(b, kDataLayout, name);
        b->setPictures(ui::statePictures(QStringLiteral("button_wide"), b->size()));
        b->setText(caption);
        return b;
    };
    delete_ = wide("delete_data_Button", QStringLiteral("删除"));
    clear_ = wide("clear_data_Button", QStringLiteral("清空"));
    connect(delete_, &QAbstractButton::clicked, this, &DataManagementWindow::deleteSelected);
    connect(clear_, &QAbstractButton::clicked, this, &DataManagementWindow::clearAll);
    export_ = wide("export_ics_Button", QStringLiteral("导出日历"));
    import_ = wide("import_ics_Button", QStringLiteral("导入日历"));
    export_->setToolTip(QStringLiteral("把提醒和纪念日导出为 iCalendar (.ics) 文件"));
    import_->setToolTip(QStringLiteral("把 iCalendar (.ics) 文件中的事件导入为提醒"));
    rscaleBox_ = new QCheckBox(QStringLiteral("农历写 RSCALE 规则"), this);
    ui::place(rscaleBox_, kDataLayout, "export_rscale_Box");
    rscaleBox_->setStyleSheet(QStringLiteral("QCheckBox{color:white;}"));
    rscaleBox_->setToolTip(
        QStringLiteral("导出时农历纪念日另写 RSCALE=CHINESE "
                       "规则。\n大多数其他日历程序读不懂这种写法，默认不写。"));
    // The box starts from the stored export form and each toggle is stored at once; if storing
    // fails only the status line says so and the box stays as clicked.
    rscaleBox_->setChecked(manager_.exportForm() == ics::LunarForm::Rscale);
    connect(rscaleBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (!manager_.setExportForm(on ? ics::LunarForm::Rscale : ics::LunarForm::Dated))
            showStatus(QStringLiteral("没能记住这个选择"));
    });
    connect(export_, &QAbstractButton::clicked, this, &DataManagementWindow::exportCalendar);
    connect(import_, &QAbstractButton::clicked, this, &DataManagementWindow::importCalendar);
    // Returns an empty path when the dialog is cancelled, which both exportCalendar and
    // importCalendar treat as nothing to do.
    pickFile_ = [this](bool save) {
        const QString filter = QStringLiteral("iCalendar (*.ics)");
        ui::installFileDialogWords();
        return save ? QFileDialog::getSaveFileName(this, QStringLiteral("导出日历"),
                                                   QStringLiteral("qorvel.ics"), filter)
                    : QFileDialog::getOpenFileName(this, QStringLiteral("导入日历"), QString(),
                                                   filter);
    };

    statusLabel_ = new ui::TransparentLabel(this);
    ui::place(statusLabel_, kDataLayout, "tsbqtext");
    statusLabel_->setTextColour(QColor(0xFF, 0xD0, 0x60));

    // The first addTab already made index 0 current before this connection existed, so
    // setCurrentIndex(0) emits nothing and the desk list is filled directly below.
    connect(tabWidget_, &QTabWidget::currentChanged, this,
            [this](int index) { fill(DataTab(index)); });
    tabWidget_->setCurrentIndex(0);
    fill(DataTab::Desk);

    // A row deleted or reused underneath the lists (a terminal sync) shows on the next look,
    // at the pace of every other window that lists rows.
    watch_ = std::make_unique<ChangeWatch>(context_.paths);
    // The timer polls watch_ every kChangeWatchMs, and reload runs only when the watch reports a
    // change.
    watchTimer_.setInterval(store::kChangeWatchMs);
    connect(&watchTimer_, &QTimer::timeout, this, &DataManagementWindow::reloadIfChanged);
    watchTimer_.start();
}

void DataManagementWindow::reloadIfChanged() {
    if (watch_ && watch_->changed()) reload();
}

void DataManagementWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Coming back to the window checks at once, without waiting for the next tick of the timer.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) reloadIfChanged();
}

// The lunar form is read from the box at the moment of export, not from the stored choice.
void DataManagementWindow::exportCalendar() {
    const QString path = pickFile_(true);
    if (path.isEmpty()) return;
    const ics::LunarForm form =
        rscaleBox_->isChecked() ? ics::LunarForm::Rscale : ics::LunarForm::Dated;
    showStatus(QString::fromUtf8(manager_.exportCalendar(path.toStdString(), form).status));
}

void DataManagementWindow::showStatus(const QString& text, const QString& details) {
    // status_ keeps the whole text for statusText, even when the label shows an elided one.
    status_ = text;
    // Whole when it fits, which the row is sized for; elided with the whole text as the tip
    // when an unusually long reason does not.
    const QString shown = statusLabel_->fontMetrics().elidedText(
        text, Qt::ElideRight, statusLabel_->contentsRect().width());
    statusLabel_->setText(shown);
    // The tooltip is the details when given, otherwise the full text when it was elided, otherwise
    // empty.
    statusLabel_->setToolTip(!details.isEmpty() ? details : shown != text ? text : QString());
}

void DataManagementWindow::importCalendar() {
    const QString path = pickFile_(false);
    if (path.isEmpty()) return;
    const CalendarFileResult r = manager_.importCalendar(path.toStdString());
    importDetails_ = QString::fromUtf8(r.details);
    showStatus(QString::fromUtf8(r.status), importDetails_);
    if (!importDetails_.isEmpty()) {
        // The whole report, every skipped event named, in a box that does not hold the
        // window: the status line only has room for its first line.
        auto* box = findChild<QMessageBox*>(QStringLiteral("importReport"));
        if (box == nullptr) {
            box = new QMessageBox(QMessageBox::Information, QStringLiteral("导入日历"), {},
                                  QMessageBox::Ok, this);
            box->setObjectName(QStringLiteral("importReport"));
            box->setModal(false);
        }
        box->setText(QString::fromUtf8(r.status));
        box->setDetailedText(importDetails_);
        box->show();
    }
    // selectTab emits nothing when the reminder tab is already current, so the list is filled
    // explicitly as well.
    if (r.changed) {
        selectTab(DataTab::Reminders);
        fill(DataTab::Reminders);
        emit calendarDataChanged();
    }
}

void DataManagementWindow::reload() { fill(currentTab()); }

QString DataManagementWindow::statusText() const { return status_; }

DataTab DataManagementWindow::currentTab() const { return DataTab(tabWidget_->currentIndex()); }

void DataManagementWindow::selectTab(DataTab tab) { tabWidget_->setCurrentIndex(int(tab)); }

// Calls the tab's fill method through its member pointer, then brings the buttons in line with the
// new row count.
void DataManagementWindow::fill(DataTab tab) {
    (this->*entry(tab).fill)();
    updateButtons();
}

void DataManagementWindow::fillDesk() {
    deskTable_->clear();
    // The icons come from the stored settings bytes; a row whose iconIndex lies outside them, or
    // whose PNG does not load, shows the fallback picture.
    const DeskPictures icons = DeskPictures::fromBytesOrEmpty(context_.settings.deskpic);
    const QPixmap fallback =
        ui::picture(QStringLiteral("desk_program"), {kDeskIconSize, kDeskIconSize});
    for (const store::DeskListRow& row : manager_.deskRows()) {
        QPixmap px;
        if (row.iconIndex >= 0 && row.iconIndex < icons.size()) {
            const DeskPictures::Png& png = icons.png(row.iconIndex);
            px.loadFromData(png.data(), uint(png.size()), "PNG");
        }
        auto* item = new QListWidgetItem(QIcon(px.isNull() ? fallback : px),
                                         QString::fromStdString(row.name), deskTable_);
        // The row id rides on the item, so deleteDeskRow can pass it along with the item's
        // position.
        item->setData(Qt::UserRole, row.id);
    }
}

void DataManagementWindow::fillReminders() {
    reminderTable_->clear();
    for (const store::ReminderListRow& row : manager_.reminderRows()) {
        const ReminderColumns c = reminderColumns(row);
        new QTreeWidgetItem(
            reminderTable_,
            QStringList{QString::fromStdString(c.id), QString::fromStdString(c.content),
                        QString::fromStdString(c.status), QString::fromStdString(c.written),
                        QString::fromStdString(c.moment), QString::fromStdString(c.expiry)});
    }
    fitColumns(reminderTable_, kReminderWidths);
}

void DataManagementWindow::fillNotes() {
    noteTable_->clear();
    for (const store::NoteListRow& row : manager_.noteRows())
        new QTreeWidgetItem(
            noteTable_,
            QStringList{QString::fromStdString(row.id), QString::fromStdString(row.text),
                        QString::fromStdString(row.savedAt), QString::fromStdString(row.statusText),
                        QString::fromStdString(row.confirmedAt)});
    fitColumns(noteTable_, kNoteWidths);
}

void DataManagementWindow::updateButtons() {
    // model()->rowCount() serves the icon list and both tree lists alike, so one check covers
    // every tab.
    const int count = entry(currentTab()).list->model()->rowCount();
    delete_->setEnabled(count > 0);
    clear_->setEnabled(count > 0);
}

void DataManagementWindow::showResult(const ActionResult& r, DataTab tab) {
    if (!r.status.empty()) showStatus(QString::fromStdString(r.status));
    // A stale result refills too, so the list drops the row that changed or vanished underneath
    // it.
    if (r.changed || r.stale) fill(tab);
    if (r.deskChanged) emit deskChanged();
    // Only reminder changes touch calendar data, so the note and desk tabs do not emit this.
    if (r.changed && tab == DataTab::Reminders) emit calendarDataChanged();
}

void DataManagementWindow::deleteSelected() {
    const DataTab tab = currentTab();
    // Nothing selected: nothing is asked and nothing removed.
    if (!entry(tab).list->selectionModel()->hasSelection()) {
        showStatus(QString::fromUtf8(kNothingSelectedText));
        return;
    }
    const Question q = deleteQuestion(tab);
    if (!ask_(QString::fromUtf8(q.text), QString::fromUtf8(q.title))) return;
    showResult((this->*entry(tab).deleteRow)(), tab);
}

ActionResult DataManagementWindow::deleteDeskRow() {
    QListWidgetItem* item = deskTable_->selectedItems().front();
    // Both the item's position in the list and its stored id go to the manager.
    return manager_.deleteDeskItem(deskTable_->row(item), item->data(Qt::UserRole).toInt());
}

ActionResult DataManagementWindow::deleteReminderRow() {
    // The id travels as the text shown in column 0, not as a number.
    return manager_.deleteReminder(reminderTable_->selectedItems().front()->text(0).toStdString());
}

ActionResult DataManagementWindow::deleteNoteRow() {
    return manager_.deleteNote(noteTable_->selectedItems().front()->text(0).toStdString());
}

// The clear button is disabled on an empty list, so this runs only while the tab shows rows.
void DataManagementWindow::clearAll() {
    const DataTab tab = currentTab();
    const Question q = clearQuestion(tab);
    if (!ask_(QString::fromUtf8(q.text), QString::fromUtf8(q.title))) return;
    showResult(manager_.clear(tab), tab);
}

void DataManagementWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // kFooterHeight is 400 - 342 = 58 pixels, the bar behind the status line and the buttons.
    ui::paintWindowFrame(p, size(), windowTitle(), kFooterHeight);
}

// The window has no frame: it is dragged by its own surface.
void DataManagementWindow::mousePressEvent(QMouseEvent* e) { drag_.press(*this, *e); }

// Follows the press recorded by mousePressEvent, so the window moves with the pointer.
void DataManagementWindow::mouseMoveEvent(QMouseEvent* e) { drag_.move(*this, *e); }

}  // namespace store

// The data management window: one list per tab with delete and clear.
#include "store/widgets/data_management_window.h"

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

namespace store {

namespace {

constexpr std::array<ui::Placement, 7> kDataLayout{{
    {"closedatawinButton", 515, 5, 35, 25},
    {"dList", 4, 40, 552, 328},
    {"delete_data_Button", 185, 370, 88, 25},
    {"clear_data_Button", 297, 370, 88, 25},
    {"tsbqtext", 404, 376, 144, 14},
    {"export_ics_Button", 4, 370, 88, 25},
    {"import_ics_Button", 94, 370, 88, 25},
}};
constexpr int kListWidth = 552;

QString listStyle(const char* kind) {
    return QStringLiteral("%1{background:%2;color:white;border:none;}")
        .arg(QLatin1String(kind), ui::fromWinColour(ui::kPanelGrey).name());
}

const QList<int> kReminderWidths{50, kListWidth - 270, 40, 60, 60, 60};
const QList<int> kNoteWidths{50, kListWidth - 210, 60, 40, 60};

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
    for (int i = 0; i < designed.size(); ++i) {
        if (i == 1) continue;
        t->resizeColumnToContents(i);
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
    if (context_.services.screen) {
        const QSize s = context_.services.screen->size();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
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
    connect(export_, &QAbstractButton::clicked, this, &DataManagementWindow::exportCalendar);
    connect(import_, &QAbstractButton::clicked, this, &DataManagementWindow::importCalendar);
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

    connect(tabWidget_, &QTabWidget::currentChanged, this,
            [this](int index) { fill(DataTab(index)); });
    tabWidget_->setCurrentIndex(0);
    fill(DataTab::Desk);

    // A row deleted or reused underneath the lists (a terminal sync) shows on the next look,
    // at the pace of every other window that lists rows.
    watch_ = std::make_unique<ChangeWatch>(context_.paths);
    watchTimer_.setInterval(store::kChangeWatchMs);
    connect(&watchTimer_, &QTimer::timeout, this, &DataManagementWindow::reloadIfChanged);
    watchTimer_.start();
}

void DataManagementWindow::reloadIfChanged() {
    if (watch_ && watch_->changed()) reload();
}

void DataManagementWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) reloadIfChanged();
}

void DataManagementWindow::exportCalendar() {
    const QString path = pickFile_(true);
    if (path.isEmpty()) return;
    statusLabel_->setText(QString::fromUtf8(manager_.exportCalendar(path.toStdString()).status));
}

void DataManagementWindow::importCalendar() {
    const QString path = pickFile_(false);
    if (path.isEmpty()) return;
    const CalendarFileResult r = manager_.importCalendar(path.toStdString());
    importDetails_ = QString::fromUtf8(r.details);
    statusLabel_->setText(QString::fromUtf8(r.status));
    statusLabel_->setToolTip(importDetails_);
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
    if (r.changed) {
        selectTab(DataTab::Reminders);
        fill(DataTab::Reminders);
        emit calendarDataChanged();
    }
}

void DataManagementWindow::reload() { fill(currentTab()); }

QString DataManagementWindow::statusText() const { return statusLabel_->text(); }

DataTab DataManagementWindow::currentTab() const { return DataTab(tabWidget_->currentIndex()); }

void DataManagementWindow::selectTab(DataTab tab) { tabWidget_->setCurrentIndex(int(tab)); }

void DataManagementWindow::fill(DataTab tab) {
    (this->*entry(tab).fill)();
    updateButtons();
}

void DataManagementWindow::fillDesk() {
    deskTable_->clear();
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
    const int count = entry(currentTab()).list->model()->rowCount();
    delete_->setEnabled(count > 0);
    clear_->setEnabled(count > 0);
}

void DataManagementWindow::showResult(const ActionResult& r, DataTab tab) {
    if (!r.status.empty()) statusLabel_->setText(QString::fromStdString(r.status));
    if (r.changed || r.stale) fill(tab);
    if (r.deskChanged) emit deskChanged();
    if (r.changed && tab == DataTab::Reminders) emit calendarDataChanged();
}

void DataManagementWindow::deleteSelected() {
    const DataTab tab = currentTab();
    // Nothing selected: nothing is asked and nothing removed.
    if (!entry(tab).list->selectionModel()->hasSelection()) {
        statusLabel_->setText(QString::fromUtf8(kNothingSelectedText));
        return;
    }
    const Question q = deleteQuestion(tab);
    if (!ask_(QString::fromUtf8(q.text), QString::fromUtf8(q.title))) return;
    showResult((this->*entry(tab).deleteRow)(), tab);
}

ActionResult DataManagementWindow::deleteDeskRow() {
    QListWidgetItem* item = deskTable_->selectedItems().front();
    return manager_.deleteDeskItem(deskTable_->row(item), item->data(Qt::UserRole).toInt());
}

ActionResult DataManagementWindow::deleteReminderRow() {
    return manager_.deleteReminder(reminderTable_->selectedItems().front()->text(0).toStdString());
}

ActionResult DataManagementWindow::deleteNoteRow() {
    return manager_.deleteNote(noteTable_->selectedItems().front()->text(0).toStdString());
}

void DataManagementWindow::clearAll() {
    const DataTab tab = currentTab();
    const Question q = clearQuestion(tab);
    if (!ask_(QString::fromUtf8(q.text), QString::fromUtf8(q.title))) return;
    showResult(manager_.clear(tab), tab);
}

void DataManagementWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), ui::picture(QStringLiteral("window_frame"), size()));
    p.setPen(QColor(0xf6, 0xf3, 0xea));
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    // The frame picture is drawn stretched, its 18-pixel icon at x 8 of 320 with it: the title
    // starts right of the icon as the main window's caption does.
    const int iconRight = (8 + 18) * width() / 320;
    p.drawText(QRect(iconRight + 6, 8, 300, 22), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
}

// The window has no frame: it is dragged by its own surface.
void DataManagementWindow::mousePressEvent(QMouseEvent* e) { drag_.press(*this, *e); }

void DataManagementWindow::mouseMoveEvent(QMouseEvent* e) { drag_.move(*this, *e); }

}  // namespace store

#include "store/widgets/data_management_window.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>

#include "platform/desktop/screen.h"
#include "quickdesk/icon_list.h"
#include "ui/app_context.h"
#include "ui/colours.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/transparent_label.h"
#include "ui/window_keys.h"

namespace datamanage {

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

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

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

bool askWithMessageBox(QWidget* parent, const QString& text, const QString& title) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

DataManagementWindow::DataManagementWindow(ui::AppContext& context, QWidget* parent)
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
    ask_ = [this](const QString& text, const QString& title) {
        return askWithMessageBox(this, text, title);
    };

    close_ = new ui::PictureButton(this);
    ui::place(close_, kDataLayout, "closedatawinButton");
    close_->setPictures(ui::statePictures(QStringLiteral("close"), close_->size()));
    close_->setToolTip(QStringLiteral("关闭"));
    connect(close_, &QAbstractButton::clicked, this, &QWidget::close);

    dList_ = new QTabWidget(this);
    ui::place(dList_, kDataLayout, "dList");
    deskTable_ = new QListWidget;
    deskTable_->setObjectName(QStringLiteral("deskTable"));
    deskTable_->setViewMode(QListView::IconMode);
    deskTable_->setIconSize({quickdesk::kIconSize, quickdesk::kIconSize});
    deskTable_->setGridSize({80, 72});
    deskTable_->setMovement(QListView::Static);
    deskTable_->setResizeMode(QListView::Adjust);
    deskTable_->setWordWrap(true);
    deskTable_->setStyleSheet(listStyle("QListWidget"));
    txTable_ =
        reportList({"ID", "内容", "状态", "建立时间", "提醒时间", "过期时间"}, kReminderWidths);
    txTable_->setObjectName(QStringLiteral("txTable"));
    bqTable_ = reportList({"ID", "内容", "建立时间", "状态", "确认时间"}, kNoteWidths);
    bqTable_->setObjectName(QStringLiteral("bqTable"));
    dList_->addTab(deskTable_, QStringLiteral("桌面管理"));
    dList_->addTab(txTable_, QStringLiteral("提醒管理"));
    dList_->addTab(bqTable_, QStringLiteral("便签管理"));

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
        return save ? QFileDialog::getSaveFileName(this, QStringLiteral("导出日历"),
                                                   QStringLiteral("qorvel.ics"), filter)
                    : QFileDialog::getOpenFileName(this, QStringLiteral("导入日历"), QString(),
                                                   filter);
    };

    tsbqtext_ = new ui::TransparentLabel(this);
    ui::place(tsbqtext_, kDataLayout, "tsbqtext");
    tsbqtext_->setTextColour(QColor(0xFF, 0xD0, 0x60));

    connect(dList_, &QTabWidget::currentChanged, this, [this](int index) { fill(DataTab(index)); });
    dList_->setCurrentIndex(0);
    fill(DataTab::Desk);
}

void DataManagementWindow::exportCalendar() {
    const QString path = pickFile_(true);
    if (path.isEmpty()) return;
    tsbqtext_->setText(qs(manager_.exportCalendar(path.toStdString()).status));
}

void DataManagementWindow::importCalendar() {
    const QString path = pickFile_(false);
    if (path.isEmpty()) return;
    const CalendarFileResult r = manager_.importCalendar(path.toStdString());
    importDetails_ = qs(r.details);
    tsbqtext_->setText(qs(r.status));
    tsbqtext_->setToolTip(importDetails_);
    if (r.changed) {
        selectTab(DataTab::Reminders);
        fill(DataTab::Reminders);
    }
}

QString DataManagementWindow::statusText() const { return tsbqtext_->text(); }

DataTab DataManagementWindow::currentTab() const { return DataTab(dList_->currentIndex()); }

void DataManagementWindow::selectTab(DataTab tab) { dList_->setCurrentIndex(int(tab)); }

void DataManagementWindow::fill(DataTab tab) {
    if (tab == DataTab::Desk)
        fillDesk();
    else if (tab == DataTab::Reminders)
        fillReminders();
    else
        fillNotes();
    updateButtons();
}

void DataManagementWindow::fillDesk() {
    deskTable_->clear();
    const quickdesk::IconList icons =
        quickdesk::IconList::fromBytesOrEmpty(context_.settings.deskpic);
    const QPixmap fallback =
        ui::picture(QStringLiteral("desk_program"), {quickdesk::kIconSize, quickdesk::kIconSize});
    for (const store::DeskListRow& row : manager_.deskRows()) {
        const QPixmap px = icons.pixmap(row.iconIndex);
        auto* item = new QListWidgetItem(QIcon(px.isNull() ? fallback : px),
                                         QString::fromStdString(row.name), deskTable_);
        item->setData(Qt::UserRole, row.id);
    }
}

void DataManagementWindow::fillReminders() {
    txTable_->clear();
    for (const store::ReminderListRow& row : manager_.reminderRows()) {
        const ReminderColumns c = reminderColumns(row);
        new QTreeWidgetItem(
            txTable_,
            QStringList{QString::fromStdString(c.id), QString::fromStdString(c.content),
                        QString::fromStdString(c.status), QString::fromStdString(c.written),
                        QString::fromStdString(c.moment), QString::fromStdString(c.expiry)});
    }
    fitColumns(txTable_, kReminderWidths);
}

void DataManagementWindow::fillNotes() {
    bqTable_->clear();
    for (const store::NoteListRow& row : manager_.noteRows())
        new QTreeWidgetItem(
            bqTable_,
            QStringList{QString::fromStdString(row.id), QString::fromStdString(row.text),
                        QString::fromStdString(row.savedAt), QString::fromStdString(row.statusText),
                        QString::fromStdString(row.confirmedAt)});
    fitColumns(bqTable_, kNoteWidths);
}

void DataManagementWindow::updateButtons() {
    int count = 0;
    switch (currentTab()) {
        case DataTab::Desk:
            count = deskTable_->count();
            break;
        case DataTab::Reminders:
            count = txTable_->topLevelItemCount();
            break;
        case DataTab::Notes:
            count = bqTable_->topLevelItemCount();
            break;
    }
    delete_->setEnabled(count > 0);
    clear_->setEnabled(count > 0);
}

void DataManagementWindow::showResult(const ActionResult& r, DataTab tab) {
    if (!r.status.empty()) tsbqtext_->setText(QString::fromStdString(r.status));
    if (r.changed) fill(tab);
    if (r.deskChanged) emit deskChanged();
}

void DataManagementWindow::deleteSelected() {
    const DataTab tab = currentTab();
    // Nothing selected: nothing is asked and nothing removed.
    bool selected = false;
    if (tab == DataTab::Desk)
        selected = !deskTable_->selectedItems().isEmpty();
    else if (tab == DataTab::Reminders)
        selected = !txTable_->selectedItems().isEmpty();
    else
        selected = !bqTable_->selectedItems().isEmpty();
    if (!selected) {
        tsbqtext_->setText(qs(kNothingSelectedText));
        return;
    }
    const Question q = deleteQuestion(tab);
    if (!ask_(qs(q.text), qs(q.title))) return;
    if (tab == DataTab::Desk) {
        QListWidgetItem* item = deskTable_->selectedItems().front();
        showResult(manager_.deleteDeskItem(deskTable_->row(item), item->data(Qt::UserRole).toInt()),
                   tab);
    } else if (tab == DataTab::Reminders) {
        showResult(
            manager_.deleteReminder(txTable_->selectedItems().front()->text(0).toStdString()), tab);
    } else {
        showResult(manager_.deleteNote(bqTable_->selectedItems().front()->text(0).toStdString()),
                   tab);
    }
}

void DataManagementWindow::clearAll() {
    const DataTab tab = currentTab();
    const Question q = clearQuestion(tab);
    if (!ask_(qs(q.text), qs(q.title))) return;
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
void DataManagementWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
}

void DataManagementWindow::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - dragOffset_);
}

}  // namespace datamanage

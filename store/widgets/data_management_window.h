// dataBaseWindows: the 560 x 400 window with the quick-desktop, reminder and note lists, one
// per tab, and delete and clear buttons. DataManager decides; this window asks and shows.
#pragma once

#include <QWidget>
#include <functional>

#include "store/widgets/data_manager.h"

class QListWidget;
class QTabWidget;
class QTreeWidget;

namespace ui {
struct AppContext;
class PictureButton;
class TransparentLabel;
}  // namespace ui

namespace datamanage {

class DataManagementWindow : public QWidget {
    Q_OBJECT
public:
    // Asks a Yes/No question (text, title); true for Yes. Tests answer without a dialog.
    using Asker = std::function<bool(const QString& text, const QString& title)>;

    explicit DataManagementWindow(ui::AppContext& context, QWidget* parent = nullptr);

    void setAsker(Asker asker) { ask_ = std::move(asker); }
    // Picks a file to save (true) or open (false); "" = cancelled. Tests answer without a
    // dialog.
    using FilePicker = std::function<QString(bool save)>;
    void setFilePicker(FilePicker picker) { pickFile_ = std::move(picker); }

    // export_ics_Button and import_ics_Button.
    void exportCalendar();
    void importCalendar();

    // delete_data_Button and clear_data_Button, on the current tab.
    void deleteSelected();
    void clearAll();
    void selectTab(DataTab tab);
    DataTab currentTab() const;

    QTabWidget* tabs() const { return dList_; }
    QListWidget* deskTable() const { return deskTable_; }
    QTreeWidget* reminderTable() const { return txTable_; }
    QTreeWidget* noteTable() const { return bqTable_; }
    ui::PictureButton* deleteButton() const { return delete_; }
    ui::PictureButton* clearButton() const { return clear_; }
    ui::PictureButton* closeButton() const { return close_; }
    ui::PictureButton* exportButton() const { return export_; }
    ui::PictureButton* importButton() const { return import_; }
    // The last import's report, skipped events line by line.
    const QString& importDetails() const { return importDetails_; }
    QString statusText() const;

signals:
    // Desk items were deleted or cleared: the host shows the quick desktop and reloads it.
    void deskChanged();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void fill(DataTab tab);
    void fillDesk();
    void fillReminders();
    void fillNotes();
    void updateButtons();
    void showResult(const ActionResult& r, DataTab tab);

    ui::AppContext& context_;
    DataManager manager_;
    QTabWidget* dList_ = nullptr;
    QListWidget* deskTable_ = nullptr;
    QTreeWidget* txTable_ = nullptr;
    QTreeWidget* bqTable_ = nullptr;
    ui::PictureButton* delete_ = nullptr;
    ui::PictureButton* clear_ = nullptr;
    ui::PictureButton* close_ = nullptr;
    ui::TransparentLabel* tsbqtext_ = nullptr;
    Asker ask_;
    FilePicker pickFile_;
    ui::PictureButton* export_ = nullptr;
    ui::PictureButton* import_ = nullptr;
    QString importDetails_;
    QPoint dragOffset_;
};

}  // namespace datamanage

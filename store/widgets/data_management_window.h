// dataBaseWindows: the 560 x 400 window with the quick-desktop, reminder and note lists, one
// per tab, and delete and clear buttons. DataManager decides; this window asks and shows.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "store/change_watch.h"
#include "store/widgets/data_manager.h"
#include "ui/window_drag.h"

class QAbstractItemView;
class QCheckBox;
class QListWidget;
class QTabWidget;
class QTreeWidget;

namespace appcontext {
struct AppContext;
}
namespace ui {
class PictureButton;
class TransparentLabel;
}  // namespace ui

namespace store {

class DataManagementWindow : public QWidget {
    Q_OBJECT
public:
    // Asks a Yes/No question (text, title); true for Yes. Tests answer without a dialog.
    using Asker = std::function<bool(const QString& text, const QString& title)>;

    explicit DataManagementWindow(appcontext::AppContext& context, QWidget* parent = nullptr);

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
    [[nodiscard]] DataTab currentTab() const;

    [[nodiscard]] QTabWidget* tabs() const { return tabWidget_; }
    [[nodiscard]] QListWidget* deskTable() const { return deskTable_; }
    [[nodiscard]] QTreeWidget* reminderTable() const { return reminderTable_; }
    [[nodiscard]] QTreeWidget* noteTable() const { return noteTable_; }
    [[nodiscard]] ui::PictureButton* deleteButton() const { return delete_; }
    [[nodiscard]] ui::PictureButton* clearButton() const { return clear_; }
    [[nodiscard]] ui::PictureButton* closeButton() const { return close_; }
    [[nodiscard]] ui::PictureButton* exportButton() const { return export_; }
    [[nodiscard]] ui::PictureButton* importButton() const { return import_; }
    // Whether the export writes lunar anniversaries with the RSCALE rule too.
    [[nodiscard]] QCheckBox* rscaleBox() const { return rscaleBox_; }
    [[nodiscard]] ui::TransparentLabel* statusLabel() const { return statusLabel_; }
    // The last import's report, skipped events line by line.
    [[nodiscard]] const QString& importDetails() const { return importDetails_; }
    // The last status in full (the label may show it elided).
    [[nodiscard]] QString statusText() const;
    // Fills the shown list again from the database (a sync changed it).
    void reload();
    // Reloads when the database changed since the last look (another process, a sync);
    // called by a short timer and when the window becomes active.
    void reloadIfChanged();

signals:
    // Desk items were deleted or cleared: the host shows the quick desktop and reloads it.
    void deskChanged();
    // Reminders or anniversaries were deleted, cleared or imported here.
    void calendarDataChanged();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // What differs between the tabs, in DataTab order: the list, how it is filled, and how
    // its selected row is deleted.
    struct TabEntry {
        QAbstractItemView* list = nullptr;
        void (DataManagementWindow::*fill)() = nullptr;
        ActionResult (DataManagementWindow::*deleteRow)() = nullptr;
    };
    [[nodiscard]] const TabEntry& entry(DataTab tab) const { return tabEntries_[size_t(tab)]; }

    void fill(DataTab tab);
    void fillDesk();
    void fillReminders();
    void fillNotes();
    ActionResult deleteDeskRow();
    ActionResult deleteReminderRow();
    ActionResult deleteNoteRow();
    void updateButtons();
    void showResult(const ActionResult& r, DataTab tab);
    // The status line; `details`, when given, is its tip instead of the text itself.
    void showStatus(const QString& text, const QString& details = {});

    appcontext::AppContext& context_;
    DataManager manager_;
    QTabWidget* tabWidget_ = nullptr;  // dList
    QListWidget* deskTable_ = nullptr;
    QTreeWidget* reminderTable_ = nullptr;  // txTable
    QTreeWidget* noteTable_ = nullptr;      // bqTable
    ui::PictureButton* delete_ = nullptr;
    ui::PictureButton* clear_ = nullptr;
    ui::PictureButton* close_ = nullptr;
    ui::TransparentLabel* statusLabel_ = nullptr;  // tsbqtext
    QString status_;
    QCheckBox* rscaleBox_ = nullptr;
    std::array<TabEntry, 3> tabEntries_{};
    Asker ask_;
    FilePicker pickFile_;
    ui::PictureButton* export_ = nullptr;
    ui::PictureButton* import_ = nullptr;
    QString importDetails_;
    ui::WindowDrag drag_;
    std::unique_ptr<ChangeWatch> watch_;
    QTimer watchTimer_;
};

}  // namespace store

// The settings page `myDataGl`: eleven colour rows with pickers and examples, the note
// picture, start with the system, the start position with its explanation, the city and
// the save button. The decisions live in settings_form.h.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>

#include "store/widgets/settings_form.h"
#include "ui/animation_box.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace appcontext {
struct AppContext;
}
namespace ui {
class PictureButton;
}  // namespace ui

namespace store {

// A colour picker: a swatch that asks for a new colour when clicked.
class ColourPicker : public QPushButton {
    Q_OBJECT
public:
    using Chooser = std::function<QColor(const QColor& initial, QWidget* parent)>;
    explicit ColourPicker(QWidget* parent = nullptr);
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    [[nodiscard]] QColor colour() const { return colour_; }
    // Sets the colour without telling anyone (the page filling itself).
    void setColour(const QColor& c);
    // Sets the colour as the user would, announcing the change.
    void pick(const QColor& c);

signals:
    void colourChanged(const QColor& colour);

private:
    QColor colour_;
    Chooser chooser_;
};

class SyncAccountDialog;
class SyncCredentials;

class SettingsPage : public ui::AnimationBox {
    Q_OBJECT
public:
    using FileChooser = std::function<QString(QWidget* parent)>;
    explicit SettingsPage(appcontext::AppContext& context, QWidget* parent = nullptr);

    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setColourChooser(const ColourPicker::Chooser& chooser);

    // SetSysButton: fills the page from the current settings (the host shows the page).
    void showPage();
    // sysSaveButton.
    void save();
    // bqfileOpen.
    void chooseBackdrop();

    [[nodiscard]] ColourPicker* picker(int row) const { return pickers_[size_t(row)]; }
    [[nodiscard]] int exampleObject(int row) const { return examples_[size_t(row)]; }
    [[nodiscard]] QLineEdit* backdropBox() const { return backdropBox_; }
    [[nodiscard]] QCheckBox* startCheck() const { return startCheck_; }
    [[nodiscard]] QComboBox* positionBox() const { return positionBox_; }
    [[nodiscard]] QLineEdit* cityBox() const { return cityBox_; }
    [[nodiscard]] ui::PictureButton* saveButton() const { return save_; }
    [[nodiscard]] QString explanationText() const;
    [[nodiscard]] int explanationObject() const { return explanationObject_; }
    [[nodiscard]] QString statusText() const;
    // Runs while the save's message is shown; `finished` follows when it ends.
    [[nodiscard]] const QTimer& leaveTimer() const { return leaveTimer_; }

    // The program's sync password for this run; the sync account button is disabled without.
    void setSyncCredentials(SyncCredentials* credentials);
    // Opens (or raises) the sync account dialog.
    void openSyncAccount();
    // The last sync and its outcome, shown in the account dialog.
    void setSyncStatus(const QString& text);
    [[nodiscard]] QPushButton* syncAccountButton() const { return syncAccount_; }
    [[nodiscard]] SyncAccountDialog* syncAccountDialog() const { return syncDialog_; }

signals:
    // The today panel must take the new colours now.
    void todayColoursChanged();
    // An open note window must take the new note colour and backdrop now.
    void noteAppearanceChanged();
    // Saving is done: the host returns to the calendar page.
    void finished();
    // The sync account was saved, or "立即同步" was pressed.
    void syncAccountChanged();
    void syncRequested();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void onPickerChanged(const QString& tag, const QColor& colour);
    void refreshExplanation();

    appcontext::AppContext& context_;
    std::array<ColourPicker*, 11> pickers_{};
    std::array<int, 11> examples_{};
    QLineEdit* backdropBox_ = nullptr;  // bqpicfile
    QCheckBox* startCheck_ = nullptr;
    QComboBox* positionBox_ = nullptr;  // weizhiBox
    QLineEdit* cityBox_ = nullptr;
    ui::PictureButton* save_ = nullptr;
    int explanationObject_ = -1;  // wzts
    int statusObject_ = -1;       // ts
    FileChooser chooseFile_;
    QPushButton* syncAccount_ = nullptr;
    SyncCredentials* credentials_ = nullptr;
    SyncAccountDialog* syncDialog_ = nullptr;
    QString syncStatus_;
    QTimer leaveTimer_;
};

}  // namespace store

// The quick-desktop page `mydesk`: the icon list `biao` of the current page, the page dots,
// the add and refresh buttons and the context menu "桌面". QuickDesk decides; this shows.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "quickdesk/icon_source.h"
#include "quickdesk/quick_desk.h"
#include "ui/animation_box.h"

class QListWidget;
class QMenu;
class QAction;

namespace appcontext {
struct AppContext;
}
namespace ui {
class PictureButton;
}  // namespace ui

namespace quickdesk {

// The page's short messages ("….已存在", the shutdown prompt) stand in the strip's top band,
// above its tools and clear of its border, in a red light enough to read on it.
inline constexpr QPoint kDeskMessageAt{130, 423};
ui::AnimObject deskMessagePattern(const QString& text);

class DeskPage : public ui::AnimationBox {
    Q_OBJECT
public:
    // Chooses the file for the add-program action; "" when the user cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    // Starts a program detached; false when it could not be started.
    using ProgramRunner = std::function<bool(const QString& program, const QStringList& arguments)>;

    // `folders`: the desktop folders to scan (the user's first); `icons` outlives the page.
    DeskPage(appcontext::AppContext& context, QStringList folders, const IconSource& icons,
             QWidget* parent = nullptr);
    // The system's desktop folders and icons.
    explicit DeskPage(appcontext::AppContext& context, QWidget* parent = nullptr);
    ~DeskPage() override;

    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setProgramRunner(ProgramRunner runner) { runProgram_ = std::move(runner); }

    // The desk_Button handler's own part (the host switches the page): load what is stored,
    // scanning the desktops on the first visit.
    void showDesk() { loadQuickDesktop(false); }
    void loadQuickDesktop(bool rescan);
    void layoutDesktopPage(int page);

    // Double-click or "运行本程序" on the selected item; "打开文件位置".
    void startSelected();
    void openSelectedFolder();
    // The add-program action (`jiaButton`).
    void addProgram();

    QuickDesk& model() { return desk_; }
    QListWidget* iconView() const { return iconView_; }
    ui::PictureButton* addButton() const { return addButton_; }
    ui::PictureButton* refreshButton() const { return refreshButton_; }
    QMenu* contextMenu() const { return menu_; }
    // The object numbers of the page dots, dot 1 first.
    const std::vector<int>& dots() const { return dots_; }
    // The dot under `pos`, 0 for none; entering a dot shows its page.
    int dotAt(QPoint pos) const;
    void enterDot(int page);
    // The object number of the last add-program message, -1 when none was shown.
    int messageObject() const { return message_; }
    bool isLoading() const { return loadingText_ >= 0; }

signals:
    // The add-program action stored a new item.
    void itemsChanged();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void build();
    void showLoading();
    void hideLoading();
    void showMessage(const QString& text);
    void startTarget(const QString& target);

    QuickDesk desk_;
    appcontext::AppContext& context_;
    QListWidget* iconView_ = nullptr;             // biao
    ui::PictureButton* addButton_ = nullptr;      // jiaButton
    ui::PictureButton* refreshButton_ = nullptr;  // shuaxinButton
    QMenu* menu_ = nullptr;
    std::vector<int> dots_;
    int loadingText_ = -1;
    int loadingPicture_ = -1;
    int message_ = -1;
    FileChooser chooseFile_;
    ProgramRunner runProgram_;
};

}  // namespace quickdesk

// What the quick-desktop page decides and stores: the scan of the desktop folders, the merge
// of icons, the add-program action and which entry a selection means. The page widget only
// shows the answers. Every row is stored together with its icon in one transaction, so the
// icon list and the rows never drift apart.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "quickdesk/icon_list.h"
#include "quickdesk/icon_source.h"

namespace appcontext {
struct AppContext;
}

namespace quickdesk {

inline constexpr const char* kAddFailedText = "加入快捷图标失败";
inline constexpr const char* kAddedText = "加入快捷图标成功";
inline constexpr const char* kIconSaveFailedText = "更新图标失败";
inline constexpr const char* kExistsSuffix = ".exe已存在";
inline constexpr const char* kCannotStartText = "找不到要启动的程序或文件";
inline constexpr const char* kNamedExistsSuffix = "已存在";  // after a name with no ".exe"

struct AddOutcome {
    bool cancelled = false;  // no file was chosen: nothing to show
    bool added = false;
    QString message;
};

class QuickDesk {
public:
    // `folders`: the user's desktop first, then a shared one.
    QuickDesk(appcontext::AppContext& context, const IconSource& icons, QStringList folders);

    [[nodiscard]] const QStringList& folders() const { return folders_; }

    // The data steps of loading the page: on the first visit (opcount 0) or a rescan the
    // folders are scanned for launchers that are not yet items; then the items are read
    // and the icon list saved. `pump` lets pending window events run between launchers;
    // meanwhile scanning() is true and the other desk changes are refused. True when the
    // icon list was saved (the page may show the icons); false for a load asked for while
    // a scan runs.
    bool load(bool rescan, const std::function<void()>& pump = {});
    [[nodiscard]] bool scanning() const;

    // The add-program action for a chosen file (an executable or a launcher); "" cancels.
    // Refused while a scan runs, and for a target that could not be started.
    AddOutcome addProgram(const QString& chosenPath);

    [[nodiscard]] int itemCount() const { return int(files_.size()); }
    [[nodiscard]] const QStringList& names() const { return names_; }
    [[nodiscard]] const QStringList& files() const { return files_; }
    [[nodiscard]] const IconList& icons() const { return icons_; }

    // The page shown, from 1; 0 without items.
    [[nodiscard]] int currentPage() const { return currentPage_; }
    // Shows `page`, kept within the pages there are; answers the page now current.
    int setPage(int page);

    // The target of the item at `selected` (0-based) on the current page; "" for none.
    [[nodiscard]] QString targetAt(int selected) const;

private:
    struct Found;
    // One launcher of a scan: skipped without a target that can start, when its target is
    // already an item or found earlier, or when no icon can be taken; otherwise its row
    // joins `found` and its icon `icons`, in step.
    void takeLauncher(const QString& filePath, Found& found);
    // Stores the rows found so far with the icon list that holds their icons, in one
    // transaction; kept only when it commits.
    void storeFound(Found& found);
    void reloadItems();

    appcontext::AppContext& context_;
    const IconSource& iconSource_;
    QStringList folders_;
    QStringList names_;
    QStringList files_;
    IconList icons_;
    int currentPage_ = 0;
};

// The name the add-program action gives a stored target: the program's file name with
// ".exe" removed.
QString programName(const QString& target);

}  // namespace quickdesk

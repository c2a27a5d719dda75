#include "quickdesk/quick_desk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "quickdesk/desk_layout.h"
#include "quickdesk/launcher_entry.h"
#include "store/data_store.h"
#include "ui/app_context.h"

namespace quickdesk {

namespace {

// Launchers are small; anything larger is not one.
constexpr qint64 kMaxLauncherBytes = 1 << 20;

struct LauncherFile {
    QString target;
    QString iconKey;
};

bool readLauncher(const QString& path, LauncherFile& out) {
    QFile f(path);
    if (f.size() > kMaxLauncherBytes || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = f.read(kMaxLauncherBytes);
    const LauncherEntry e = parseLauncher(std::string_view(text.constData(), size_t(text.size())));
    if (!e.isApplication()) return false;
    out.target = QString::fromStdString(targetOfExec(e.exec));
    out.iconKey = QString::fromStdString(e.icon);
    return true;
}

store::DataStore openStore(const ui::AppContext& context) {
    store::DataStore db(context.paths);
    // A store that did not open fails every operation, and each caller reports that failure.
    (void)db.openDatabase();
    return db;
}

// Inserts the row and saves the icon list that already holds its icon, as one transaction.
// `inserted` tells which of the two failed.
int storeItemWithIcons(store::DataStore& db, const store::DeskItem& item, const IconList& icons,
                       bool& inserted) {
    inserted = false;
    const std::vector<uint8_t> bytes = icons.toBytes();
    return db.runInTransaction([&] {
        inserted = db.insertDeskItem(item) == 1;
        return inserted && db.saveDeskIcons(bytes) == 1;
    });
}

}  // namespace

QString programName(const QString& target) {
    QString program = target;
    const QFileInfo whole(target);
    if (!(whole.isAbsolute() && whole.exists())) {
        std::vector<std::string> args;
        if (splitExec(target.toStdString(), args) && !args.empty())
            program = QString::fromStdString(args.front());
    }
    QString name = program.mid(program.lastIndexOf(QLatin1Char('/')) + 1);
    name.remove(QStringLiteral(".exe"));
    return name;
}

QuickDesk::QuickDesk(ui::AppContext& context, const IconSource& icons, QStringList folders)
    : context_(context), iconSource_(icons), folders_(std::move(folders)) {}

bool QuickDesk::load(bool rescan, const std::function<void()>& pump) {
    // The icons already stored: a never-written or unreadable list counts as empty.
    icons_ = IconList::fromBytesOrEmpty(context_.settings.deskpic);
    if (context_.settings.opcount == 0 || rescan) {
        context_.settings.opcount = 1;
        openStore(context_).markDesktopLoaded();
        if (pump) pump();
        for (const QString& folder : folders_) {
            const QStringList launchers = QDir(folder).entryList(
                {QStringLiteral("*") +
                 QString::fromUtf8(kLauncherSuffix.data(), qsizetype(kLauncherSuffix.size()))},
                QDir::Files | QDir::Readable, QDir::Name);
            for (const QString& file : launchers) {
                if (pump) pump();
                takeLauncher(QDir(folder).filePath(file));
            }
        }
    }
    reloadItems();
    context_.settings.deskpic = icons_.toBytes();
    if (openStore(context_).saveDeskIcons(context_.settings.deskpic) != 1) return false;
    currentPage_ = clampPage(currentPage_ == 0 ? 1 : currentPage_, itemCount());
    return true;
}

void QuickDesk::takeLauncher(const QString& filePath) {
    LauncherFile launcher;
    if (!readLauncher(filePath, launcher) || launcher.target.isEmpty()) return;
    store::DataStore db = openStore(context_);
    if (db.countDeskItemsByFile(launcher.target.toStdString()).value_or(0) != 0) return;
    IconList withIcon = icons_;
    if (!withIcon.append(iconSource_.iconFor(launcher.iconKey, launcher.target))) return;
    store::DeskItem item;
    item.deskname = launcherName(QFileInfo(filePath).fileName().toStdString());
    item.filename = launcher.target.toStdString();
    bool inserted = false;
    if (storeItemWithIcons(db, item, withIcon, inserted) == 1) icons_ = std::move(withIcon);
}

void QuickDesk::reloadItems() {
    const store::DeskItemLists lists = openStore(context_).loadDeskItems();
    names_.clear();
    files_.clear();
    if (lists.names.empty() || lists.files.empty() || lists.names.front().empty() ||
        lists.files.front().empty())
        return;
    for (const std::string& n : lists.names) names_ << QString::fromStdString(n);
    for (const std::string& f : lists.files) files_ << QString::fromStdString(f);
}

AddOutcome QuickDesk::addProgram(const QString& chosenPath) {
    AddOutcome out;
    if (chosenPath.isEmpty()) {
        out.cancelled = true;
        return out;
    }
    QString target = chosenPath;
    QString iconKey;
    if (chosenPath.endsWith(
            QString::fromUtf8(kLauncherSuffix.data(), qsizetype(kLauncherSuffix.size())))) {
        LauncherFile launcher;
        if (!readLauncher(chosenPath, launcher) || launcher.target.isEmpty()) {
            out.message = QString::fromUtf8(kAddFailedText);
            return out;
        }
        target = launcher.target;
        iconKey = launcher.iconKey;
    }
    const QString name = programName(target);
    IconList withIcon = IconList::fromBytesOrEmpty(context_.settings.deskpic);
    const bool iconTaken = withIcon.append(iconSource_.iconFor(iconKey, target));
    store::DataStore db = openStore(context_);
    if (db.countDeskItemsByFile(target.toStdString()).value_or(0) != 0) {
        out.message = name + QString::fromUtf8(kExistsSuffix);
        return out;
    }
    // Nothing can be shown for an item without an icon, so nothing is stored.
    if (!iconTaken) {
        out.message = QString::fromUtf8(kAddFailedText);
        return out;
    }
    store::DeskItem item;
    item.deskname = name.toStdString();
    item.filename = target.toStdString();
    bool inserted = false;
    if (storeItemWithIcons(db, item, withIcon, inserted) != 1) {
        out.message = QString::fromUtf8(inserted ? kIconSaveFailedText : kAddFailedText);
        return out;
    }
    names_ << name;
    files_ << target;
    icons_ = withIcon;
    context_.settings.deskpic = withIcon.toBytes();
    out.added = true;
    out.message = QString::fromUtf8(kAddedText);
    return out;
}

int QuickDesk::setPage(int page) {
    currentPage_ = clampPage(page, itemCount());
    return currentPage_;
}

QString QuickDesk::targetAt(int selected) const {
    const int entry = entryOf(currentPage_, selected);
    if (entry < 0 || entry >= files_.size()) return {};
    return files_[entry];
}

}  // namespace quickdesk

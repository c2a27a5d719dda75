// The quick desktop's data steps: the scan, the stored rows with their icons, the add action.
#include "quickdesk/quick_desk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>

#include "appcontext/app_context.h"
#include "quickdesk/desk_layout.h"
#include "quickdesk/launch_plan.h"
#include "quickdesk/launcher_entry.h"
#include "quickdesk/regular_file.h"
#include "store/data_store.h"

namespace quickdesk {

namespace {

// Launchers are small; anything larger is not one.
constexpr qint64 kMaxLauncherBytes = 1 << 20;

struct LauncherFile {
    QString target;
    QString iconKey;
    QString name;  // what the desktop shows: Name[zh_CN], Name[zh] or Name; "" for none
};

// Rows found by a scan go to the database this many at a time: few transactions, and a
// crash loses at most one batch (the scan runs once more on a rescan).
constexpr size_t kScanBatch = 500;

bool readLauncher(const QString& path, LauncherFile& out) {
    // A FIFO or a device named *.desktop (or linked to as one) is not read: it could block.
    const std::optional<QByteArray> read = readRegularFile(path, kMaxLauncherBytes);
    if (!read) return false;
    const QByteArray& text = *read;
    const LauncherEntry e = parseLauncher(std::string_view(text.constData(), size_t(text.size())));
    if (!e.isApplication()) return false;
    out.target = QString::fromStdString(targetOfExec(e.exec));
    out.iconKey = QString::fromStdString(e.icon);
    out.name = QString::fromStdString(e.name);
    return true;
}

store::DataStore openStore(const appcontext::AppContext& context) {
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
    return writtenFileName(target).remove(QStringLiteral(".exe"));
}

QuickDesk::QuickDesk(appcontext::AppContext& context, const IconSource& icons, QStringList folders)
    : context_(context), iconSource_(icons), folders_(std::move(folders)) {}

struct QuickDesk::Found {
    struct Row {
        store::DeskItem item;
        IconList icon;  // its one icon
    };
    std::vector<Row> rows;  // not yet stored
    QSet<QString> targets;  // stored or found, so each target comes once
};

bool QuickDesk::scanning() const { return context_.deskScanRunning; }

bool QuickDesk::load(bool rescan, const std::function<void()>& pump) {
    // A load asked for from inside a scan's pump (the page shown again, a refresh) would
    // work from the same rows and icons the scan is changing.
    if (scanning()) return false;
    // The icons already stored: a never-written or unreadable list counts as empty.
    icons_ = IconList::fromBytesOrEmpty(context_.settings.deskpic);
    if (context_.settings.opcount == 0 || rescan) {
        context_.deskScanRunning = true;
        context_.settings.opcount = 1;
        openStore(context_).markDesktopLoaded();
        if (pump) pump();
        Found found;
        const store::DeskItemLists stored = openStore(context_).loadDeskItems();
        for (const std::string& f : stored.files)
            if (!f.empty()) found.targets.insert(QString::fromStdString(f));
        for (const QString& folder : folders_) {
            const QStringList launchers = QDir(folder).entryList(
                {QStringLiteral("*") +
                 QString::fromUtf8(kLauncherSuffix.data(), qsizetype(kLauncherSuffix.size()))},
                QDir::Files | QDir::Readable, QDir::Name);
            for (const QString& file : launchers) {
                if (pump) pump();
                takeLauncher(QDir(folder).filePath(file), found);
                if (found.rows.size() >= kScanBatch) storeFound(found);
            }
        }
        storeFound(found);
        context_.deskScanRunning = false;
    }
    reloadItems();
    context_.settings.deskpic = icons_.toBytes();
    if (openStore(context_).saveDeskIcons(context_.settings.deskpic) != 1) return false;
    currentPage_ = clampPage(currentPage_ == 0 ? 1 : currentPage_, itemCount());
    return true;
}

void QuickDesk::takeLauncher(const QString& filePath, Found& found) {
    LauncherFile launcher;
    if (!readLauncher(filePath, launcher) || launcher.target.isEmpty()) return;
    if (found.targets.contains(launcher.target) || !iconSource_.canStart(launcher.target)) return;
    Found::Row row;
    if (!row.icon.append(iconSource_.iconFor(launcher.iconKey, launcher.target))) return;
    row.item.deskname = launcher.name.isEmpty()
                            ? launcherName(QFileInfo(filePath).fileName().toStdString())
                            : launcher.name.toStdString();
    row.item.filename = launcher.target.toStdString();
    found.rows.push_back(std::move(row));
    found.targets.insert(launcher.target);
}

void QuickDesk::storeFound(Found& found) {
    if (found.rows.empty()) return;
    store::DataStore db = openStore(context_);
    IconList withIcons;
    const int stored = db.runInTransaction([&] {
        withIcons = icons_;
        for (const Found::Row& row : found.rows) {
            // A row the database refuses (its own savepoint rolls back) is left out with its
            // icon; the others go on.
            if (db.insertDeskItem(row.item) == 1) withIcons.appendAll(row.icon);
        }
        return db.saveDeskIcons(withIcons.toBytes()) == 1;
    });
    if (stored == 1) icons_ = std::move(withIcons);
    found.rows.clear();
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
    // The scan owns the rows and icons until it ends; an add now would pair them wrongly.
    if (scanning()) {
        out.message = QString::fromUtf8(appcontext::kDeskScanRunningText);
        return out;
    }
    QString target = chosenPath;
    QString iconKey;
    QString name;
    if (chosenPath.endsWith(
            QString::fromUtf8(kLauncherSuffix.data(), qsizetype(kLauncherSuffix.size())))) {
        LauncherFile launcher;
        if (!readLauncher(chosenPath, launcher) || launcher.target.isEmpty()) {
            out.message = QString::fromUtf8(kAddFailedText);
            return out;
        }
        target = launcher.target;
        iconKey = launcher.iconKey;
        name = launcher.name;
    }
    if (name.isEmpty()) name = programName(target);
    IconList withIcon = IconList::fromBytesOrEmpty(context_.settings.deskpic);
    const bool iconTaken = withIcon.append(iconSource_.iconFor(iconKey, target));
    store::DataStore db = openStore(context_);
    if (db.countDeskItemsByFile(target.toStdString()).value_or(0) != 0) {
        // ".exe" only where the name lost one (a Windows program); otherwise the name alone.
        const bool exe = writtenFileName(target).endsWith(QStringLiteral(".exe"));
        out.message = name + QString::fromUtf8(exe ? kExistsSuffix : kNamedExistsSuffix);
        return out;
    }
    // Nothing can be shown for an item without an icon, so nothing is stored.
    if (!iconTaken) {
        out.message = QString::fromUtf8(kAddFailedText);
        return out;
    }
    // Double-clicking an item that has nothing to start would do nothing at all.
    if (!iconSource_.canStart(target)) {
        out.message = QString::fromUtf8(kCannotStartText);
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

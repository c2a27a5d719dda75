// What the data management window decides: rows, questions, deletes and clears.
#include "store/widgets/data_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>

#include "appcontext/app_context.h"
#include "ics/event_mapping.h"
#include "ics/event_reading.h"
#include "ics/ics_writer.h"
#include "platform/bounded_file.h"
#include "store/data_store.h"
#include "store/desk_pictures.h"

namespace store {

namespace {

store::DataStore openStore(const appcontext::AppContext& context) {
    store::DataStore db(context.paths);
    // A store that did not open fails every operation, and each caller reports that failure.
    (void)db.openDatabase();
    return db;
}

bool parseId(std::string_view text, int32_t& id) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

Question deleteQuestion(DataTab tab) {
    switch (tab) {
        case DataTab::Desk:
            return {
                "是否删除当前选定的快捷桌面图标吗？\n这里不实际删除您桌面上的图标以及源程序文件!",
                "是否删除快捷桌面图标？"};
        case DataTab::Reminders:
            return {"是否删除当前选定的提醒吗？", "是否删除提醒"};
        case DataTab::Notes:
            return {"是否删除当前选定的便签吗?", "是否删除便签"};
    }
    return {};
}

Question clearQuestion(DataTab tab) {
    switch (tab) {
        case DataTab::Desk:
            return {"确定清空当前快捷桌面全部图标吗？", "清空全部图标"};
        case DataTab::Reminders:
            return {"确定清空当前全部提醒吗?", "清空提醒吗"};
        case DataTab::Notes:
            return {"确定清空当前全部便签吗?", "清空便签吗"};
    }
    return {};
}

ReminderColumns reminderColumns(const store::ReminderListRow& row) {
    return {row.id,
            "[" + row.typeName + "]" + row.content,
            row.statusText,
            store::listDateText(row.writtenDate),
            store::listDateTimeText(row.moment),
            store::listDateText(row.expiryDate)};
}

std::vector<store::DeskListRow> DataManager::deskRows() const {
    std::vector<store::DeskListRow> rows;
    openStore(context_).listDeskItems(rows);
    return rows;
}

std::vector<store::ReminderListRow> DataManager::reminderRows() const {
    std::vector<store::ReminderListRow> rows;
    openStore(context_).listReminders(rows);
    shownReminders_ = rows;
    return rows;
}

std::vector<store::NoteListRow> DataManager::noteRows() const {
    std::vector<store::NoteListRow> rows;
    openStore(context_).listNotes(rows);
    shownNotes_ = rows;
    return rows;
}

ActionResult DataManager::deleteDeskItem(int position, int32_t id) {
    ActionResult r;
    if (position < 0) {
        r.status = kNothingSelectedText;
        return r;
    }
    // The scan is changing the rows and the icon list; a delete now would pair them wrongly.
    if (context_.deskScanRunning) {
        r.status = appcontext::kDeskScanRunningText;
        return r;
    }
    std::optional<store::DeskPictures> icons =
        store::DeskPictures::fromBytes(context_.settings.deskpic);
    // An icon list that cannot be read, or without an icon at this position: stop quietly.
    if (!icons || !icons->removeAt(position)) return r;
    const std::vector<uint8_t> bytes = icons->toBytes();
    // The row and its icon go in one transaction, or neither does.
    if (openStore(context_).deleteDeskItemWithIcons(id, bytes) != 1) {
        r.status = "删除快捷桌面图标失败";
        return r;
    }
    context_.settings.deskpic = bytes;
    r.changed = r.deskChanged = true;
    r.status = "删除快捷桌面图标成功";
    return r;
}

namespace {

// One row of the reminder or note list: nothing selected changes nothing and says so; a
// row that is not stored as it was shown is left alone, and the list is filled again.
template <class Row, class Delete>
ActionResult deleteShownRow(std::string_view idText, const std::vector<Row>& shown, Delete remove,
                            const char* done, const char* failed) {
    ActionResult r;
    int32_t id = 0;
    if (!parseId(idText, id)) {
        r.status = kNothingSelectedText;
        return r;
    }
    const auto row =
        std::find_if(shown.begin(), shown.end(), [&](const Row& s) { return s.id == idText; });
    const store::DataStore::Guarded outcome =
        row == shown.end() ? store::DataStore::Guarded::Stale : remove(*row);
    switch (outcome) {
        case store::DataStore::Guarded::Done:
            r.changed = true;
            r.status = done;
            break;
        case store::DataStore::Guarded::Stale:
            r.stale = true;
            r.status = kStaleRowText;
            break;
        case store::DataStore::Guarded::Failed:
            r.status = failed;
            break;
    }
    return r;
}

}  // namespace

ActionResult DataManager::deleteReminder(std::string_view idText) {
    return deleteShownRow(
        idText, shownReminders_,
        [this](const store::ReminderListRow& row) {
            return openStore(context_).deleteReminderAsShown(row);
        },
        "删除当前提醒成功", "删除当前提醒失败");
}

ActionResult DataManager::deleteNote(std::string_view idText) {
    return deleteShownRow(
        idText, shownNotes_,
        [this](const store::NoteListRow& row) {
            return openStore(context_).deleteNoteAsShown(row);
        },
        "删除当前便签成功", "删除当前便签失败");
}

ActionResult DataManager::clear(DataTab tab) {
    ActionResult r;
    store::DataStore db = openStore(context_);
    switch (tab) {
        case DataTab::Desk:
            if (context_.deskScanRunning) {
                r.status = appcontext::kDeskScanRunningText;
                break;
            }
            r.changed = db.clearDeskItemsWithIcons({}) == 1;
            if (r.changed) context_.settings.deskpic.clear();
            r.deskChanged = r.changed;
            r.status = r.changed ? "清空快捷桌面成功" : "清空快捷桌面失败";
            break;
        case DataTab::Reminders:
            r.changed = db.deleteAllReminders() == 1;
            r.status = r.changed ? "清空提醒成功" : "清空提醒失败";
            break;
        case DataTab::Notes:
            r.changed = db.deleteAllNotes() == 1;
            r.status = r.changed ? "清空便签成功" : "清空便签失败";
            break;
    }
    return r;
}

namespace {

cal::CalendarDay todayOf(const appcontext::AppContext& context) { return context.today; }

}  // namespace

namespace {
// Stored as words, so a later change of the enum cannot turn one choice into another.
constexpr std::string_view kExportFormOption = "export.lunarForm";
constexpr std::string_view kDatedWord = "dated";
constexpr std::string_view kRscaleWord = "rscale";
}  // namespace

ics::LunarForm DataManager::exportForm() const {
    store::DataStore db(context_.paths);
    if (!db.openDatabase()) return ics::LunarForm::Dated;
    const store::Lookup<std::string> stored = db.readOption(kExportFormOption);
    return stored && *stored == kRscaleWord ? ics::LunarForm::Rscale : ics::LunarForm::Dated;
}

bool DataManager::setExportForm(ics::LunarForm form) const {
    store::DataStore db(context_.paths);
    return db.openDatabase() &&
           db.writeOption(kExportFormOption,
                          form == ics::LunarForm::Rscale ? kRscaleWord : kDatedWord) == 1;
}

CalendarFileResult DataManager::exportCalendar(const std::string& path, ics::LunarForm form) const {
    CalendarFileResult out;
    store::DataStore db(context_.paths);
    std::vector<store::ReminderListRow> rows;
    std::optional<std::vector<store::AnniversaryRecord>> anniversaries;
    if (db.openDatabase() && db.createTables() && db.listReminders(rows) >= 0)
        anniversaries = db.listAnniversaries();
    if (!anniversaries) {
        out.status = "读取数据失败，没有导出";
        return out;
    }
    std::vector<store::ReminderRecord> reminders;
    for (const store::ReminderListRow& row : rows) {
        int32_t id = 0;
        if (std::from_chars(row.id.data(), row.id.data() + row.id.size(), id).ec != std::errc())
            continue;
        const store::Lookup<store::ReminderRecord> r = db.getReminderById(id);
        // A failed read would leave a reminder out of the file without a word.
        if (r.failed()) {
            out.status = "读取数据失败，没有导出";
            return out;
        }
        if (r) reminders.push_back(*r);
    }
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    const std::string text =
        ics::exportEvents(reminders, *anniversaries,
                          ics::utcValue(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                        tm.tm_min, tm.tm_sec),
                          todayOf(context_), form);
    // A temporary file beside the target, renamed over it: never a half-written calendar.
    // O_EXCL and O_NOFOLLOW: a link planted at the temporary name is not followed.
    const std::string temp = path + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        if (fd >= 0) std::remove(temp.c_str());
        out.status = "写入文件失败";
        return out;
    }
    // An anniversary whose days cannot be worked out (a stored date no year has) is not in
    // the file, and the count must not claim it.
    std::size_t undated = 0;
    for (const store::AnniversaryRecord& a : *anniversaries)
        if (!ics::anniversaryDates(a, todayOf(context_), form)) ++undated;
    out.ok = true;
    out.status = "已导出 " + std::to_string(reminders.size()) + " 个提醒、" +
                 std::to_string(anniversaries->size() - undated) + " 个纪念日";
    if (undated > 0)
        out.status += "，" + std::to_string(undated) + " 个纪念日的日期无法推算，未导出";
    return out;
}

CalendarFileResult DataManager::importCalendar(const std::string& path) const {
    CalendarFileResult out;
    // A regular file only, judged on the opened descriptor, and never more than the cap: a
    // FIFO or a link to /dev/zero is refused at once instead of holding the window.
    const platform::BoundedRead file = platform::readBoundedFile(path, ics::kMaxImportBytes);
    switch (file.error) {
        case platform::FileReadError::None:
            break;
        case platform::FileReadError::Missing:
            out.status = "没有导入：找不到这个文件";
            return out;
        case platform::FileReadError::Unreadable:
            out.status = "没有导入：无法读取这个文件";
            return out;
        case platform::FileReadError::NotRegular:
            out.status = "没有导入：这不是普通文件（管道、设备或链接不会被读取）";
            return out;
        case platform::FileReadError::TooLarge:
            out.status =
                "没有导入：文件太大（最多 " + std::to_string(ics::kMaxImportBytes >> 20) + " MB）";
            return out;
    }
    const ics::ImportResult planned = ics::planImport(file.bytes, todayOf(context_));
    if (!planned.plan) {
        out.status = "没有导入：" + planned.error;
        return out;
    }
    if (planned.plan->reminders.empty() && planned.plan->anniversaries.empty()) {
        out.ok = true;
        out.status = "文件中没有可导入的事件";
        out.details = ics::importReport(*planned.plan, {});
        return out;
    }
    const std::optional<ics::ImportCounts> counts = ics::applyImport(*planned.plan, context_.paths);
    if (!counts) {
        out.status = "写入数据库失败，什么也没有导入";
        return out;
    }
    out.details = ics::importReport(*planned.plan, *counts);
    out.ok = true;
    out.changed = counts->added > 0 || counts->updated > 0;
    out.status = out.details.substr(0, out.details.find('\n'));
    return out;
}

}  // namespace store

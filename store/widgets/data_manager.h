// What the data management window decides: its lists, the questions it asks, and what a
// delete or a clear of each tab does, with the status texts. The window only shows these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ics/event_mapping.h"
#include "store/change_watch.h"
#include "store/list_rows.h"

namespace appcontext {
struct AppContext;
}

namespace store {

enum class DataTab { Desk = 0, Reminders = 1, Notes = 2 };

struct Question {
    std::string_view text;
    std::string_view title;
};
Question deleteQuestion(DataTab tab);
Question clearQuestion(DataTab tab);

// Shown when delete is pressed with no entry selected; nothing is removed then.
inline constexpr std::string_view kNothingSelectedText = "请先选择要删除的条目";

struct ActionResult {
    bool changed = false;      // something was removed: refill the list
    bool stale = false;        // nothing was removed, the row had changed: refill the list
    std::string status;        // for tsbqtext; "" leaves the last text
    bool deskChanged = false;  // the quick desktop must reload
};

// The six report columns of the reminder list over its seven values: the kind goes in
// front of the text, the status text in the status column.
struct ReminderColumns {
    std::string id, content, status, written, moment, expiry;
};
ReminderColumns reminderColumns(const store::ReminderListRow& row);

// What an export or import of a calendar file did, for tsbqtext and a message box.
struct CalendarFileResult {
    bool ok = false;
    bool changed = false;  // rows were added: refill the reminder list
    std::string status;    // one line
    std::string details;   // the import report, the skipped events line by line
};

class DataManager {
public:
    explicit DataManager(appcontext::AppContext& context) : context_(context) {}

    [[nodiscard]] std::vector<store::DeskListRow> deskRows() const;
    [[nodiscard]] std::vector<store::ReminderListRow> reminderRows() const;
    [[nodiscard]] std::vector<store::NoteListRow> noteRows() const;

    // The selected desk item: its position in the list (= in the icon list) and its id;
    // position -1 when nothing is selected. Its row and exactly its icon go together.
    ActionResult deleteDeskItem(int position, int32_t id);
    // The selected reminder or note by the text of its ID column; "" when none is selected.
    // Only a row that is still stored as the last list showed it is deleted.
    ActionResult deleteReminder(std::string_view idText);
    ActionResult deleteNote(std::string_view idText);
    ActionResult clear(DataTab tab);

    // Every reminder and anniversary as an .ics file at `path` (written whole or not at all).
    // `form`: lunar anniversaries as dated days (read by every client) or with the RFC 7529
    // rule as well.
    [[nodiscard]] CalendarFileResult exportCalendar(
        const std::string& path, ics::LunarForm form = ics::LunarForm::Dated) const;
    // The form the export check box last chose, remembered across runs; Dated until one is
    // chosen or when it cannot be read. Saving answers false when the choice was not kept.
    [[nodiscard]] ics::LunarForm exportForm() const;
    bool setExportForm(ics::LunarForm form) const;
    // The events of an .ics file as reminders and anniversaries, all of them or none.
    [[nodiscard]] CalendarFileResult importCalendar(const std::string& path) const;

private:
    appcontext::AppContext& context_;
    // The rows the lists last showed, which a delete compares with the stored ones.
    mutable std::vector<store::ReminderListRow> shownReminders_;
    mutable std::vector<store::NoteListRow> shownNotes_;
};

}  // namespace store

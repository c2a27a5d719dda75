// The reminder page's save decisions: refusals, the record, the status text.
#include "reminders/widgets/reminder_editor.h"

#include "store/compact_date.h"
#include "store/data_store.h"
#include "store/stored_text.h"

namespace reminders {

namespace {

// Indexed by txtype - 1, in the same order as kKindItems' items 1 to 4.
constexpr std::array<std::string_view, 4> kTitles{"生 日 提 醒", "事 务 提 醒", "商 务 提 醒",
                                                  "节 日 提 醒"};
constexpr std::array<std::string_view, 4> kPictures{"remind_birthday", "remind_affairs",
                                                    "remind_business", "remind_festival"};
// Three bytes in UTF-8, matched and skipped as one unit.
constexpr std::string_view kIdeographicSpace = "\u3000";

}  // namespace

bool hasReminderContent(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (text.substr(i, kIdeographicSpace.size()) == kIdeographicSpace) {
            i += kIdeographicSpace.size();
        } else {
            return true;
        }
    }
    return false;
}

store::ReminderRecord reminderFromForm(const ReminderForm& form, cal::DateTime today) {
    store::ReminderRecord r;
    r.txtype = static_cast<int16_t>(form.kind);
    r.txwdate = store::compactDate(today);
    cal::DateTime moment;
    // A date the calendar cannot make leaves txtodate as the record holds it. saveReminder refuses
    // a zero value.
    if (cal::tryMakeDateTime(form.year, form.month, form.day, form.hour, form.minute, 0, moment))
        r.txtodate = store::compactDateTime(moment);
    cal::DateTime end;
    // Only the day of the expiry is stored; its time is fixed at midnight.
    if (cal::tryMakeDateTime(form.endYear, form.endMonth, form.endDay, 0, 0, 0, end))
        r.txenddate = store::compactDate(end);
    r.txcontent = store::toStoredText(form.text);
    r.txstatus = 0;
    return r;
}

ReminderSaveOutcome saveReminder(const ReminderForm& form, const store::AppPaths& paths,
                                 cal::DateTime now) {
    ReminderSaveOutcome out;
    // The kind is checked before the text, so a form missing both shows only the kind message.
    if (form.kind < 1 || form.kind > 4) {
        out.status = ReminderStatus::Kind;
        out.text = kChooseKindText;
        return out;
    }
    if (!hasReminderContent(form.text)) {
        out.status = ReminderStatus::Content;
        out.text = kEnterContentText;
        return out;
    }
    const store::ReminderRecord r = reminderFromForm(form, now);
    store::DataStore db(paths);
    // Dates the boxes cannot name never reach the table.
    out.saved =
        r.txtodate != 0 && r.txenddate != 0 && db.openDatabase() && db.insertReminder(r) == 1;
    out.status = ReminderStatus::Result;
    out.text = out.saved ? kReminderAddedText : kReminderAddFailedText;
    return out;
}

std::string_view popupTitle(int txtype) {
    // Kind 2 gives the second title; 0 or 5 give the empty view.
    return txtype >= 1 && txtype <= 4 ? kTitles[size_t(txtype - 1)] : "";
}

std::string_view kindPicture(int txtype) {
    return txtype >= 1 && txtype <= 4 ? kPictures[size_t(txtype - 1)] : "";
}

}  // namespace reminders

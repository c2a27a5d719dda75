// What the reminder page decides when the user saves: the refusals with their fixed texts,
// the record built from the form, and which status text shows the answer.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "store/app_paths.h"
#include "store/records.h"

namespace reminders {

inline constexpr std::string_view kChooseKindText = "请选择提醒类型，必选项";
inline constexpr std::string_view kEnterContentText = "请输入提醒内容，必填项";
inline constexpr std::string_view kReminderAddedText = "恭喜您!添加新的提醒成功！";
inline constexpr std::string_view kReminderAddFailedText = "对不起！添加新的提醒失败！";

// The kind list: item i has value i; item 0 is the prompt.
inline constexpr std::array<std::string_view, 5> kKindItems{"选择提醒类型", "生日提醒", "事务提醒",
                                                            "商务提醒", "节日提醒"};

// The three status texts of the page, by their tags.
enum class ReminderStatus { Kind = 1, Content = 2, Result = 4 };

struct ReminderForm {
    int kind = 0;                               // the selected item's value, 0 = the prompt
    std::string text;                           // as typed
    int year = 0, month = 0, day = 0;           // date box 1
    int hour = 0, minute = 0;                   // hBox, fBox
    int endYear = 0, endMonth = 0, endDay = 0;  // date box 2
};

struct ReminderSaveOutcome {
    ReminderStatus status = ReminderStatus::Result;
    std::string text;
    bool saved = false;  // reset kind and text, run the scheduler
};

// Whether anything but blanks (spaces, tabs, line breaks, the ideographic space) is left.
bool hasReminderContent(std::string_view text);

// The record the form describes, written on `today`; the text keeps its blanks and "'"
// becomes "＇".
store::ReminderRecord reminderFromForm(const ReminderForm& form, cal::DateTime today);

// The save button: refuses a missing kind first, then an empty text; otherwise stores the
// record in the database of `paths`.
ReminderSaveOutcome saveReminder(const ReminderForm& form, const store::AppPaths& paths,
                                 cal::DateTime now);

// The pop-up's title and picture name for a kind; "" for a kind outside 1-4.
std::string_view popupTitle(int txtype);
std::string_view kindPicture(int txtype);

}  // namespace reminders

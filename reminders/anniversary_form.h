// What the anniversary editor decides: the check of a form, the row it stores, and the line
// each stored anniversary shows in the editor's list.
#pragma once

#include <string>
#include <string_view>

#include "store/app_paths.h"
#include "store/records.h"

namespace reminders {

// The kind list: item i has value i; item 0 is the prompt.
inline constexpr std::string_view kAnniversaryKindItems[] = {"请选择类型", "生日", "纪念日",
                                                             "节日"};
inline constexpr int kMaxDaysAhead = 30;

struct AnniversaryForm {
    int kind = 0;
    std::string title;
    bool lunar = true;
    int month = 1;
    int day = 1;
    bool leap = false;  // lunar only
    int ahead = 0;      // days ahead to start reminding, 0-30
};

struct AnniversarySaveOutcome {
    bool saved = false;
    std::string text;  // the editor's status line
};

// Refuses a missing kind, an empty title, a day no year has and a leap flag on a Gregorian
// date, in that order; otherwise stores the row.
AnniversarySaveOutcome saveAnniversary(const AnniversaryForm& form, const store::AppPaths& paths);

// The date as the user entered it: "农历闰四月初一", "2月29日".
std::string anniversaryDateText(const store::AnniversaryRecord& a);

// "农历闰四月初一  奶奶生日（生日，提前3天）", "2月29日  结婚纪念日（纪念日）".
std::string anniversaryLine(const store::AnniversaryRecord& a);

}  // namespace reminders

// The editor's rules; the date rules themselves live with the calendar engine.
#include "reminders/anniversary_form.h"

#include "calendar/calendar.h"
#include "store/data_store.h"

namespace reminders {

// The checks run in order, and the first to fail gives its text with saved left false. The
// database is opened only after every check passes.
AnniversarySaveOutcome saveAnniversary(const AnniversaryForm& form, const store::AppPaths& paths) {
    AnniversarySaveOutcome out;
    if (form.kind < 1 || form.kind > 3) {
        out.text = "请选择纪念日类型";
        return out;
    }
    // A title that is empty or only spaces, tabs and line breaks is refused.
    if (form.title.find_first_not_of(" \t\r\n") == std::string::npos) {
        out.text = "请输入纪念日标题";
        return out;
    }
    // This runs before the date check, so a Gregorian date marked leap gets this text and not
    // "没有这个日期".
    if (!form.lunar && form.leap) {
        out.text = "公历日期没有闰月";
        return out;
    }
    if (!cal::isValidAnnualDate({form.lunar, form.month, form.day, form.leap})) {
        out.text = "没有这个日期";
        return out;
    }
    if (form.ahead < 0 || form.ahead > kMaxDaysAhead) {
        out.text = "提前天数应为 0-30";
        return out;
    }
    store::AnniversaryRecord a;
    a.jntype = static_cast<int16_t>(form.kind);
    a.jntitle = form.title;
    a.jnlunar = form.lunar ? 1 : 0;
    a.jnmonth = static_cast<int16_t>(form.month);
    a.jnday = static_cast<int16_t>(form.day);
    a.jnleap = form.leap ? 1 : 0;
    a.jnahead = static_cast<int16_t>(form.ahead);
    store::DataStore db(paths);
    // The row counts as saved only when the insert reports exactly one row.
    out.saved = db.openDatabase() && db.createTables() && db.insertAnniversary(a) == 1;
    out.text = out.saved ? "纪念日已保存" : "纪念日保存失败";
    return out;
}

// A lunar date is "农历", then "闰" for a leap month, then the calendar's month and day names; a
// Gregorian month 10, day 6 gives "10月6日".
std::string anniversaryDateText(const store::AnniversaryRecord& a) {
    std::string s;
    if (a.jnlunar) {
        s = "农历";
        if (a.jnleap) s += "闰";
        s += cal::lunarMonthName(a.jnmonth);
        s += cal::lunarDayName(a.jnday);
    } else {
        s = std::to_string(a.jnmonth) + "月" + std::to_string(a.jnday) + "日";
    }
    return s;
}

std::string anniversaryLine(const store::AnniversaryRecord& a) {
    std::string s = anniversaryDateText(a);
    s += "  ";
    s += a.jntitle;
    s += "（";
    // Only types 1 to 3 are named, so any other type leaves the brackets without a kind. Days
    // ahead above 0 add text, e.g. 3 gives "，提前3天".
    if (a.jntype >= 1 && a.jntype <= 3) s += kAnniversaryKindItems[a.jntype];
    if (a.jnahead > 0) s += "，提前" + std::to_string(a.jnahead) + "天";
    s += "）";
    return s;
}

}  // namespace reminders

// What the settings page decides: colour rows, explanations, the cleaned city, the save.
#include "store/widgets/settings_form.h"

#include <charconv>

#include "store/data_store.h"

namespace store {

using S = store::SettingsRecord;

// Tags rise by one in array order from kFirstPickerTag, so a picker's tag minus that constant is
// its row index. Each row's field points at the SettingsRecord member that its colour is read from
// and written to.
const std::array<ColourRow, 11> kColourRows{{
    {10, "年月标签:", 10001, "例：2013年1月", &S::ymcolour},
    {40, "日期标签:", 10002, "例：8,此颜色不包括星期六、日的\r\n颜色", &S::daycolour},
    {70, "星期标签:", 10003, "例：星期一", &S::weekdaycolour},
    {100, "时间标签:", 10004, "例：8时52分36秒", &S::timecolour},
    {130, "农历标签:", 10005, "例:2012年腊月二十日", &S::nlrqcolour},
    {160, "四柱标签:", 10006, "例：癸巳年 辛酉月 己卯日 甲戌时", &S::sizhucolour},
    {190, "太岁标签:", 10007, "例：太岁:蛇==>亥(猪)人犯太岁", &S::taisuicolour},
    {220, "日冲标签:", 10008, "例：兔日冲酉(鸡) 旬空：申酉", &S::richongcolour},
    {250, "节日标签:", 10009, "例：教师节", &S::jiericolour},
    {280, "天气标签:", 10010, "例：安庆，今日白天 晴", &S::weathercolour},
    {310, "便签颜色:", 10011, "例：记得下午3点给李总发邮件...", &S::bqcolour},
}};

int exampleIndexOfTag(std::string_view tag) {
    int n = 0;
    // from_chars sets ec for non-digits or a value beyond int, and the end check rejects trailing
    // text. For example, "10003" gives index 2, "10012" gives 11 and so -1, and "10003x" gives -1.
    const auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), n);
    if (tag.empty() || ec != std::errc() || end != tag.data() + tag.size() || n < kFirstPickerTag)
        return -1;
    const int index = n - kFirstPickerTag;
    return index < int(kColourRows.size()) ? index : -1;
}

std::string_view startPositionExplanation(int index) {
    // Any index other than 0 and 1, negative included, gets the third text.
    if (index == 0) return "启动后将自动于桌面右下角";
    if (index == 1) return "启动后10秒后隐藏在桌面顶部";
    return "启动后停留在桌面右侧";
}

namespace {

void removeAll(std::string& s, std::string_view what) {
    // Each search resumes where the last match was erased, so one left-to-right pass removes every
    // occurrence.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
}

}  // namespace

std::string cleanCity(std::string_view typed) {
    std::string city(typed);
    // The words are removed wherever they occur, not only at the end, and before the blanks, which
    // include the ideographic space U+3000; for example, "安庆 市" becomes "安庆".
    for (std::string_view word : {"省", "市", "县"}) removeAll(city, word);
    for (std::string_view blank : {" ", "\t", "\r", "\n", "\u3000"}) removeAll(city, blank);
    return city;
}

void applyForm(const SettingsForm& form, store::SettingsRecord& settings) {
    for (size_t i = 0; i < kColourRows.size(); ++i)
        settings.*(kColourRows[i].field) = form.colours[i];
    settings.bqbackdrop = form.backdrop;
    settings.isstart = form.startWithSystem ? 1 : 0;
    settings.startwz = static_cast<int16_t>(form.startPosition);
    settings.weathercity = cleanCity(form.city);
}

bool writeSettings(const store::SettingsRecord& settings, const store::AppPaths& paths) {
    store::DataStore db(paths);
    if (!db.openDatabase()) return false;
    // A count refused (by another process's lock, say) is not "no row": inserting once the
    // lock is gone would add a second row, and every later start would read defaults.
    const std::optional<int> rows = db.countSettingsRows();
    if (!rows) return false;
    // An existing row is updated, and success means exactly one row changed.
    if (*rows != 0) return db.updateSettings(settings) == 1;
    return db.insertSettings(settings) == 1;
}

}  // namespace store

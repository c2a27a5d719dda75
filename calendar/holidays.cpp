// The rest-day table: the generated State Council arrangements, looked up by binary search,
// and the user's holidays.json merged over them year by year.
#include "calendar/holidays.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "calendar/datetime.h"

namespace cal {
namespace {

struct ShippedRestDay {
    std::int32_t key;
    RestKind kind;
    std::uint16_t name;
};

#include "calendar/holiday_table.inc"

constexpr std::int32_t dateKey(int y, int m, int d) { return y * 10000 + m * 100 + d; }

// "YYYY-MM-DD" of a real day in `year`.
bool parseDayOf(std::string_view text, int year, int& month, int& day) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    auto digits = [&](std::size_t at, std::size_t n, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0;
    return digits(0, 4, y) && digits(5, 2, month) && digits(8, 2, day) && y == year &&
           isValidDate(y, month, day);
}

}  // namespace

std::string_view restKindWord(RestKind kind) {
    switch (kind) {
        case RestKind::Off:
            return "off";
        case RestKind::Work:
            return "work";
        case RestKind::None:
            break;
    }
    return "";
}

HolidayCalendar::HolidayCalendar() {
    names_.assign(std::begin(kShippedHolidayNames), std::end(kShippedHolidayNames));
    entries_.reserve(std::size(kShippedRestDays));
    for (const ShippedRestDay& s : kShippedRestDays) entries_.push_back({s.key, s.kind, s.name});
    for (int y = kFirstShippedHolidayYear; y <= kLastShippedHolidayYear; ++y) years_.push_back(y);
}

const HolidayCalendar& HolidayCalendar::shipped() {
    static const HolidayCalendar table;
    return table;
}

RestDay HolidayCalendar::restDay(int year, int month, int day) const {
    const std::int32_t key = dateKey(year, month, day);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, std::int32_t k) { return e.key < k; });
    if (it == entries_.end() || it->key != key) return {};
    return {it->kind, names_[it->name]};
}

std::span<const RestEntry> HolidayCalendar::entriesBetween(std::int32_t first,
                                                           std::int32_t last) const {
    const auto byKey = [](const Entry& e, std::int32_t k) { return e.key < k; };
    auto lo = std::lower_bound(entries_.begin(), entries_.end(), first, byKey);
    auto hi = std::lower_bound(lo, entries_.end(), last + 1, byKey);
    return {lo, hi};
}

bool HolidayCalendar::covers(int year) const {
    return std::binary_search(years_.begin(), years_.end(), year);
}

std::vector<ListedRestDay> HolidayCalendar::daysOf(int year) const {
    std::vector<ListedRestDay> out;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), dateKey(year, 1, 1),
                               [](const Entry& e, std::int32_t k) { return e.key < k; });
    for (; it != entries_.end() && it->key / 10000 == year; ++it)
        out.push_back({year, it->key / 100 % 100, it->key % 100, it->kind, names_[it->name]});
    return out;
}

std::uint16_t HolidayCalendar::nameIndex(std::string_view name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it != names_.end()) return static_cast<std::uint16_t>(it - names_.begin());
    names_.emplace_back(name);
    return static_cast<std::uint16_t>(names_.size() - 1);
}

std::optional<std::string> HolidayCalendar::mergeJson(std::string_view text) {
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return "holidays.json is not valid JSON";
    if (!doc.is_object()) return "holidays.json must be an object keyed by year";

    // Everything is checked before anything changes.
    std::map<int, std::vector<ListedRestDay>> years;
    for (const auto& [yearText, days] : doc.items()) {
        int year = 0;
        if (yearText.size() != 4 || !std::all_of(yearText.begin(), yearText.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; }))
            return "holidays.json: \"" + yearText + "\" is not a year";
        year = std::stoi(yearText);
        if (!days.is_array()) return "holidays.json: " + yearText + " must hold a list of days";
        std::vector<ListedRestDay>& list = years[year];
        for (const nlohmann::json& d : days) {
            const auto field = [&d](const char* key) -> const nlohmann::json* {
                auto it = d.is_object() ? d.find(key) : d.end();
                return it != d.end() && it->is_string() ? &*it : nullptr;
            };
            const nlohmann::json* date = field("date");
            const nlohmann::json* kind = field("kind");
            const nlohmann::json* name = field("name");
            ListedRestDay day;
            day.year = year;
            if (!date || !parseDayOf(date->get_ref<const std::string&>(), year, day.month, day.day))
                return "holidays.json: " + yearText + " lists a day without a valid date of " +
                       "that year";
            if (kind && *kind == "off")
                day.kind = RestKind::Off;
            else if (kind && *kind == "work")
                day.kind = RestKind::Work;
            else
                return "holidays.json: " + date->get<std::string>() +
                       " needs \"kind\": \"off\" or \"work\"";
            if (d.contains("name") && !name)
                return "holidays.json: the name of " + date->get<std::string>() + " must be text";
            if (name) day.name = name->get<std::string>();
            list.push_back(std::move(day));
        }
        std::sort(list.begin(), list.end(), [](const ListedRestDay& a, const ListedRestDay& b) {
            return dateKey(a.year, a.month, a.day) < dateKey(b.year, b.month, b.day);
        });
        for (std::size_t i = 1; i < list.size(); ++i)
            if (list[i].month == list[i - 1].month && list[i].day == list[i - 1].day)
                return "holidays.json: " + yearText + " lists a day twice";
    }

    for (auto& [year, list] : years) {
        const std::int32_t lo = dateKey(year, 1, 1), hi = dateKey(year + 1, 1, 1);
        std::erase_if(entries_, [&](const Entry& e) { return e.key >= lo && e.key < hi; });
        for (const ListedRestDay& d : list)
            entries_.push_back({dateKey(d.year, d.month, d.day), d.kind, nameIndex(d.name)});
        if (!covers(year))
            years_.insert(std::upper_bound(years_.begin(), years_.end(), year), year);
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return std::nullopt;
}

std::optional<std::string> HolidayCalendar::mergeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return "holidays.json could not be read";
    return mergeJson(text.str());
}

std::string restDayText(const RestDay& day) {
    switch (day.kind) {
        case RestKind::Off:
            return std::string(day.name) + " 放假";
        case RestKind::Work:
            return "调休上班";
        case RestKind::None:
            break;
    }
    return {};
}

}  // namespace cal

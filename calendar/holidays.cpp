// The rest-day table: the generated State Council arrangements, looked up by binary search,
// with whole years replaced over them.
#include "calendar/holidays.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace cal {
namespace {

// One row of the generated table; `name` indexes the shipped name list, which the constructor
// copies into names_ in the same order, so the index stays valid there.
struct ShippedRestDay {
    std::int32_t key;
    RestKind kind;
    std::uint16_t name;
};

#include "calendar/holiday_table.inc"

// Packs a date as YYYYMMDD, e.g. 2024-10-01 gives 20241001, so integer order is date order for
// months 1-12 and days 1-31, and key / 10000 recovers the year.
constexpr std::int32_t dateKey(int y, int m, int d) { return y * 10000 + m * 100 + d; }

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

// years_ is filled in ascending order because covers() and replaceYears() binary-search it.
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

// A key absent from the table gives the default RestDay: None with an empty name.
RestDay HolidayCalendar::restDay(int year, int month, int day) const {
    const std::int32_t key = dateKey(year, month, day);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, std::int32_t k) { return e.key < k; });
    if (it == entries_.end() || it->key != key) return {};
    return {it->kind, names_[it->name]};
}

// Both ends are inclusive: the upper search looks for last + 1, starting from lo, so first > last
// yields an empty span.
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

// The walk stops at the first key of another year; 20241001 unpacks as month 10 (key / 100 % 100)
// and day 1 (key % 100).
std::vector<ListedRestDay> HolidayCalendar::daysOf(int year) const {
    std::vector<ListedRestDay> out;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), dateKey(year, 1, 1),
                               [](const Entry& e, std::int32_t k) { return e.key < k; });
    for (; it != entries_.end() && it->key / 10000 == year; ++it)
        out.push_back({year, it->key / 100 % 100, it->key % 100, it->kind, names_[it->name]});
    return out;
}

void HolidayCalendar::replaceYears(const HolidayYears& years) {
    // Names are shared between days; a map keeps adding many distinct ones linear. New names
    // are collected apart, so the views of the existing ones stay valid until the end.
    std::unordered_map<std::string_view, std::uint32_t> known;
    for (std::size_t i = 0; i < names_.size(); ++i)
        known.emplace(names_[i], static_cast<std::uint32_t>(i));
    std::vector<std::string_view> added;
    std::vector<Entry> incoming;
    for (const auto& [year, list] : years)
        for (const ListedRestDay& d : list) {
            // The index this name will have once the collected new names are appended after
            // names_.
            const auto next = static_cast<std::uint32_t>(names_.size() + added.size());
            const auto [it, isNew] = known.emplace(d.name, next);
            if (isNew) added.push_back(d.name);
            incoming.push_back({dateKey(year, d.month, d.day), d.kind, it->second});
        }
    names_.insert(names_.end(), added.begin(), added.end());

    // Old rows of every given year go first. A year given with an empty list therefore ends with
    // no rows, yet is still marked covered below. Re-sorting restores the ascending keys that the
    // lookups need.
    std::erase_if(entries_, [&](const Entry& e) { return years.contains(e.key / 10000); });
    entries_.insert(entries_.end(), incoming.begin(), incoming.end());
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // Inserting at upper_bound keeps years_ ascending, and the covers() check keeps each year
    // listed only once.
    for (const auto& entry : years)
        if (!covers(entry.first))
            years_.insert(std::upper_bound(years_.begin(), years_.end(), entry.first), entry.first);
}

// Only Off days show the festival name; Work days get the fixed text whatever their name.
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

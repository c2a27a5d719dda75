// Statutory days off (休) and adjusted workdays (班): the shipped State Council table, with
// whole years added or replaced by the caller (the holidays/ library reads them from files).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cal {

enum class RestKind : std::uint8_t { None, Off, Work };

// "off", "work" or "" — the words of the terminal tool and of holidays.json.
std::string_view restKindWord(RestKind kind);

struct RestDay {
    RestKind kind = RestKind::None;
    std::string_view name;  // the festival the day belongs to; "" for RestKind::None
};

// One listed day, as the terminal tool prints it and holidays.json spells it.
struct ListedRestDay {
    int year = 0;
    int month = 0;
    int day = 0;
    RestKind kind = RestKind::None;
    std::string name;
};

// A row of the table, for callers that walk a run of days in date order.
struct RestEntry {
    std::int32_t key = 0;  // YYYYMMDD
    RestKind kind = RestKind::None;
    std::uint32_t name = 0;  // for HolidayCalendar::nameOf
};

// Whole years of listed days, by year; each list holds days of its own year, each day once.
using HolidayYears = std::map<int, std::vector<ListedRestDay>>;

class HolidayCalendar {
public:
    // The shipped table alone.
    HolidayCalendar();
    // One shared copy of the shipped table, built once.
    static const HolidayCalendar& shipped();

    // The day's kind; views stay valid until the calendar is next changed.
    [[nodiscard]] RestDay restDay(int year, int month, int day) const;
    // The rows of first ... last (YYYYMMDD keys), ascending.
    [[nodiscard]] std::span<const RestEntry> entriesBetween(std::int32_t first,
                                                            std::int32_t last) const;
    [[nodiscard]] std::string_view nameOf(const RestEntry& e) const { return names_[e.name]; }
    // Whether the table knows the arrangements of `year`.
    [[nodiscard]] bool covers(int year) const;
    // Covered years, ascending.
    [[nodiscard]] const std::vector<int>& years() const { return years_; }
    // Every listed day of `year` by date; empty for a year not covered.
    [[nodiscard]] std::vector<ListedRestDay> daysOf(int year) const;

    // Adds or replaces whole years: a year given replaces that year as a whole, the other
    // years are kept.
    void replaceYears(const HolidayYears& years);

private:
    using Entry = RestEntry;

    std::vector<Entry> entries_;  // ascending by key
    std::vector<std::string> names_;
    std::vector<int> years_;
};

// "国庆节 放假", "调休上班", or "" for an ordinary day: the today panel's and the sheet's words.
std::string restDayText(const RestDay& day);

}  // namespace cal

// The 24 solar terms of 1880-2220 to the second (UTC+8), and the four pillars of a moment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "calendar/range.h"

namespace cal {

// The two numberings of the terms are separate types, so one cannot be passed for the other.
// 1 = 小寒, 2 = 大寒, 3 = 立春, ..., 24 = 冬至: the order within a Gregorian year, the table's.
enum class TableTerm : std::uint8_t {};
// 1 = 立春, ..., 22 = 冬至, 23 = 小寒, 24 = 大寒: the order callers count in.
enum class Term : std::uint8_t {};
// Either with the value 0 stands for "no term".

// From a plain number 1-24 (a rule table's entry); anything else gives 0.
constexpr TableTerm tableTerm(int n) {
    return n >= 1 && n <= 24 ? TableTerm{static_cast<std::uint8_t>(n)} : TableTerm{0};
}
constexpr Term term(int n) {
    return n >= 1 && n <= 24 ? Term{static_cast<std::uint8_t>(n)} : Term{0};
}

constexpr int number(TableTerm t) { return static_cast<int>(t); }
constexpr int number(Term t) { return static_cast<int>(t); }

// 0 stays 0; a value outside 0-24 gives 0.
constexpr Term termOf(TableTerm t) {
    const int n = number(t);
    if (n < 1 || n > 24) return Term{0};
    return Term{static_cast<std::uint8_t>(n >= 3 ? n - 2 : n + 22)};
}
// 0 stays 0; a value outside 0-24 gives 0.
constexpr TableTerm tableTermOf(Term t) {
    const int n = number(t);
    if (n < 1 || n > 24) return TableTerm{0};
    return TableTerm{static_cast<std::uint8_t>(n <= 22 ? n + 2 : n - 22)};
}
static_assert(termOf(TableTerm{1}) == Term{23} && tableTermOf(Term{1}) == TableTerm{3});

// The term's name for 1-24; "" otherwise.
std::string_view termName(TableTerm t);
std::string_view termName(Term t);

struct SolarTermRecord {
    unsigned char month, day, hour, minute, second;
};
// The raw record of year y, table term t; nullptr outside the table.
const SolarTermRecord* solarTermRecord(int year, TableTerm t);

// The term that falls on that day; TableTerm{0} when none or outside the table.
TableTerm solarTermOfDay(int year, int month, int day);
// The term's instant; kNeutralDateTime for a year outside the table or a bad number.
DateTime solarTermTime(int year, Term t);
// Name of the term on that lunar date, or ""; `term` (when given) receives it (Term{0} for
// none) unless the lunar date does not convert.
std::string_view solarTermOnLunarDate(int lunarYear, int month, int day, bool leap,
                                      Term* term = nullptr);

// One term of one year with its instant.
struct TermInstant {
    int year = 0;
    Term term{};
    DateTime time;
};
// The term in force at t (the last instant not after it) and the one after it.
struct TermsAround {
    TermInstant current;
    TermInstant next;
};
// Empty when t's year or a neighbouring year is outside the table (kFirstTermYear + 1 ...
// kLastTermYear - 1 always answer).
std::optional<TermsAround> termsAround(DateTime t);

// Sexagenary indexes (1-60, 1 = 甲子) of the moment's year, month, day and hour.
// false: rejected (not a date, or a year before kFirstYear), outputs untouched.
// true with zeros: after kLastYear.
bool fourPillars(DateTime t, int* year = nullptr, int* month = nullptr, int* day = nullptr,
                 int* hour = nullptr);
bool fourPillarTexts(DateTime t, std::string* year = nullptr, std::string* month = nullptr,
                     std::string* day = nullptr, std::string* hour = nullptr);

// Day pillar index of a calendar date by the day count from 1901-01-01 (1901-01-01 is 己卯, 16),
// with a non-negative remainder so that it also holds before 1901. No 23:00 turn.
int dayPillarOfDate(int year, int month, int day);

// Index 1-60 with the given stem 1-10 and branch 1-12; 0 when they do not pair (parity).
int sexagenaryIndex(int stem, int branch);
constexpr int stemOf(int index) { return (index - 1) % 10 + 1; }
constexpr int branchOf(int index) { return (index - 1) % 12 + 1; }

}  // namespace cal

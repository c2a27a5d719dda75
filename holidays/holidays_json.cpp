// holidays.json read as a stream of parse events: the expected shape is a fixed three levels
// deep, so anything else is refused where it appears, with no document tree built first.
#include "holidays/holidays_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "calendar/datetime.h"
#include "utf8/utf8.h"

namespace holidays {
namespace {

using json = nlohmann::json;

// Packs a date into one integer whose order matches calendar order, e.g. 2024-10-01 gives
// 20241001; it is used only to sort one year's days.
constexpr std::int32_t dateKey(int y, int m, int d) { return y * 10000 + m * 100 + d; }

// "YYYY-MM-DD" of a real day in `year`.
bool parseDayOf(std::string_view text, int year, int& month, int& day) {
    // Length and dash positions are checked first, so the digit reads below never index past the
    // text; "2024-1-01" fails here with size 9.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // Reads `n` characters from `at` as decimal digits; any other character, a sign or space
    // included, fails. At most four digits are read, so `out` cannot overflow.
    auto digits = [&](std::size_t at, std::size_t n, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    // The year must equal the key the list sits under, so "2025-01-01" listed under "2024" is
    // refused; isValidDate then rejects days such as 2023-02-29.
    int y = 0;
    return digits(0, 4, y) && digits(5, 2, month) && digits(8, 2, day) && y == year &&
           cal::isValidDate(y, month, day);
}

// One value of a day's key as it came: a text, another kind of value, or nothing yet.
struct Value {
    bool given = false;
    std::optional<std::string> text;
};

// SAX handler for nlohmann::json::sax_parse; any callback returning false stops the parse. `at_`
// walks Start, Years, YearValue (after a year key), Days (inside its list), Day (inside one day),
// and back, ending in Done; Skip swallows a value nested inside a day.
class Reader {
public:
    explicit Reader(std::string_view label) : label_(label) {}

    // Every non-text scalar reaches scalar() as null, so a known key records it as "given but not
    // text".
    bool null() { return scalar(nullptr); }
    bool boolean(bool) { return scalar(nullptr); }
    bool number_integer(json::number_integer_t) { return scalar(nullptr); }
    bool number_unsigned(json::number_unsigned_t) { return scalar(nullptr); }
    bool number_float(json::number_float_t, const json::string_t&) { return scalar(nullptr); }
    bool binary(json::binary_t&) { return scalar(nullptr); }
    bool string(json::string_t& s) { return scalar(&s); }

    bool start_object(std::size_t) {
        switch (at_) {
            case At::Start:
                at_ = At::Years;
                return true;
            case At::Days:
                // Resets the previous day's fields, so nothing carries over into a day that omits
                // a key.
                day_ = {};
                at_ = At::Day;
                return true;
            case At::Day:
                return nested();
            case At::Skip:
                ++skipDepth_;
                return true;
            default:
                return unexpected();
        }
    }
    // The only list allowed is a year's, straight after its key; a list inside a year's list is
    // reported as a day without a valid date.
    bool start_array(std::size_t) {
        switch (at_) {
            case At::YearValue:
                days_.clear();
                at_ = At::Days;
                return true;
            case At::Day:
                return nested();
            case At::Skip:
                ++skipDepth_;
                return true;
            default:
                return unexpected();
        }
    }
    // `field_` points into `day_`, which lives in the reader, so it stays valid until the next day
    // object resets it. A repeated key overwrites the earlier value.
    bool key(json::string_t& k) {
        if (at_ == At::Skip) return true;
        if (at_ == At::Years) return yearKey(k);
        // A day's keys; others are allowed and ignored.
        field_ = k == "date"   ? &day_.date
                 : k == "kind" ? &day_.kind
                 : k == "name" ? &day_.name
                               : nullptr;
        return true;
    }
    bool end_object() {
        if (at_ == At::Skip) return leaveSkipped();
        if (at_ == At::Years) {
            at_ = At::Done;
            return true;
        }
        return at_ == At::Day ? endDay() : unexpected();
    }
    bool end_array() {
        if (at_ == At::Skip) return leaveSkipped();
        return at_ == At::Days ? endYear() : unexpected();
    }
    // Called only for syntax errors; returning false ends the parse with the first message kept.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        if (error_.empty()) error_ = std::string(label_) + " is not valid JSON";
        return false;
    }

    // Called once, after sax_parse; a run that stopped before the top object closed, without a
    // message, is also reported as invalid JSON.
    ParsedYears result() && {
        if (!error_.empty() || at_ != At::Done) {
            if (error_.empty()) error_ = std::string(label_) + " is not valid JSON";
            return {std::nullopt, std::move(error_)};
        }
        return {std::move(years_), {}};
    }

private:
    enum class At { Start, Years, YearValue, Days, Day, Skip, Done };

    struct Day {
        Value date, kind, name;
    };

    bool fail(const std::string& message) {
        error_ = std::string(label_) + ": " + message;
        return false;
    }
    // Picks the message from where the bad value appeared: a non-object top level, a year holding
    // something other than a list, or a non-object entry in that list.
    bool unexpected() {
        switch (at_) {
            case At::Start:
                error_ = std::string(label_) + " must be an object keyed by year";
                return false;
            case At::YearValue:
                return fail(yearText_ + " must hold a list of days");
            case At::Days:
                return fail(yearText_ + " lists a day without a valid date of that year");
            default:
                error_ = std::string(label_) + " is not valid JSON";
                return false;
        }
    }

    // A scalar is legal only as a day's field value. Clearing `field_` after every value ties each
    // value to the key just read, and a value under an unknown key is dropped.
    bool scalar(std::string* text) {
        if (at_ == At::Skip) return true;
        if (at_ != At::Day) return unexpected();
        if (field_) {
            field_->given = true;
            field_->text = text ? std::optional(std::move(*text)) : std::nullopt;
        }
        field_ = nullptr;
        return true;
    }
    // An object or list inside a day: kept as "not a text" for a known key, skipped whole.
    bool nested() {
        if (field_) {
            field_->given = true;
            field_->text.reset();
        }
        field_ = nullptr;
        at_ = At::Skip;
        skipDepth_ = 1;
        return true;
    }
    // Depth zero means the nested value has closed, and reading resumes inside the same day.
    bool leaveSkipped() {
        if (--skipDepth_ == 0) at_ = At::Day;
        return true;
    }

    // `yearText_` is set before the check so messages quote the key as written; isYearKey
    // guarantees four digits, so stoi cannot throw.
    bool yearKey(const std::string& k) {
        yearText_ = k;
        if (!isYearKey(k)) return fail("\"" + k + "\" is not a year");
        year_ = std::stoi(k);
        at_ = At::YearValue;
        return true;
    }

    // Checks run date, kind, name, and the first failure is the message. Comparing the optional
    // `kind` with a literal is false when it is absent or not text, so both fall to the kind
    // error.
    bool endDay() {
        at_ = At::Days;
        cal::ListedRestDay d;
        d.year = year_;
        if (!day_.date.text || !parseDayOf(*day_.date.text, year_, d.month, d.day))
            return fail(yearText_ + " lists a day without a valid date of that year");
        const std::string& date = *day_.date.text;
        if (day_.kind.text == "off")
            d.kind = cal::RestKind::Off;
        else if (day_.kind.text == "work")
            d.kind = cal::RestKind::Work;
        else
            return fail(date + " needs \"kind\": \"off\" or \"work\"");
        if (day_.name.given && !day_.name.text)
            return fail("the name of " + date + " must be text");
        if (day_.name.text) {
            if (!utf8::isShowableText(*day_.name.text))
                return fail("the name of " + date + " holds a control character");
            d.name = std::move(*day_.name.text);
        }
        days_.push_back(std::move(d));
        return true;
    }

    // Sorting puts equal dates side by side, so one pass over neighbours finds duplicates; every
    // entry has `year_`, so month and day suffice. [10-01, 05-01, 10-01] sorts to [05-01, 10-01,
    // 10-01] and fails at i = 2.
    bool endYear() {
        std::sort(days_.begin(), days_.end(),
                  [](const cal::ListedRestDay& a, const cal::ListedRestDay& b) {
                      return dateKey(a.year, a.month, a.day) < dateKey(b.year, b.month, b.day);
                  });
        for (std::size_t i = 1; i < days_.size(); ++i)
            if (days_[i].month == days_[i - 1].month && days_[i].day == days_[i - 1].day)
                return fail(yearText_ + " lists a day twice");
        // A year given twice keeps its last list, as a JSON object's repeated key does.
        years_[year_] = std::move(days_);
        // A moved-from vector is valid but unspecified, so it is emptied before the next year
        // reuses it.
        days_.clear();
        at_ = At::Years;
        return true;
    }

    // A view of the caller's label; the reader must not outlive it, which parseHolidaysJson
    // ensures by using both within one call.
    std::string_view label_;
    At at_ = At::Start;
    int skipDepth_ = 0;
    std::string yearText_;
    int year_ = 0;
    Day day_;
    Value* field_ = nullptr;
    std::vector<cal::ListedRestDay> days_;
    cal::HolidayYears years_;
    std::string error_;
};

}  // namespace

// The cap is checked before parsing, so oversized text is refused unread, e.g. "holidays.json is
// larger than 256 KB".
ParsedYears parseHolidaysJson(std::string_view text, std::string_view label) {
    if (text.size() > kMaxFileBytes)
        return {std::nullopt, std::string(label) + " is larger than " +
                                  std::to_string(kMaxFileBytes / 1024) + " KB"};
    Reader reader(label);
    // The return value of sax_parse is not needed: result() judges success from the reader's error
    // and state.
    json::sax_parse(text.begin(), text.end(), &reader);
    return std::move(reader).result();
}

}  // namespace holidays

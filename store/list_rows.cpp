// Turning stored rows into the texts of the data management lists.
#include "store/list_rows.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "store/compact_date.h"

namespace store {

std::string reminderTypeName(int txtype) {
    static constexpr std::array<std::string_view, 4> kNames{"生日", "事务", "商务", "节日"};
    // Kinds are 1-based into the four names, so 2 gives kNames[1], "事务"; zero, negative or values
    // above 4 give an empty name instead of indexing out of range.
    if (txtype < 1 || txtype > 4) return {};
    return std::string(kNames[static_cast<size_t>(txtype - 1)]);
}

ReminderListRow reminderListRow(const ReminderRecord& r) {
    // Dates stay the raw stored digits here; listDateText and listDateTimeText shorten them. Any
    // non-zero txstatus shows as handled.
    return ReminderListRow{std::to_string(r.id),
                           r.txcontent,
                           reminderTypeName(r.txtype),
                           std::to_string(r.txwdate),
                           std::to_string(r.txtodate),
                           std::to_string(r.txenddate),
                           r.txstatus != 0 ? "已处理" : "未处理"};
}

NoteListRow noteListRow(const NoteRecord& n) {
    // Only bqstatus 0 reads as waiting. A bqstatime of 0 leaves confirmedAt empty without calling
    // compactDateTimeText.
    return NoteListRow{std::to_string(n.id), n.bqtext, compactDateTimeText(n.bqtime),
                       n.bqstatus == 0 ? "未贴出" : "已贴出",
                       n.bqstatime == 0 ? std::string() : compactDateTimeText(n.bqstatime)};
}

namespace {

std::optional<int64_t> digitsValue(std::string_view digits) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // The whole text must parse: "20261214x" stops early and an empty text parses nothing, so both
    // give nullopt.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return v;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string dashedDate(const cal::CivilTime& c) {
    return std::to_string(c.year) + "-" + twoDigits(c.month) + "-" + twoDigits(c.day);
}

}  // namespace

std::string listDateText(std::string_view compactDigits) {
    cal::DateTime t;
    const std::optional<int64_t> v = digitsValue(compactDigits);
    // Unparsable or impossible dates come back as the original digits, so the list cell is never
    // blank.
    if (!v || !fromCompactDate(*v, t)) return std::string(compactDigits);
    return dashedDate(cal::civil(t));
}

std::string listDateTimeText(std::string_view compactDigits) {
    cal::DateTime t;
    const std::optional<int64_t> v = digitsValue(compactDigits);
    if (!v || !fromCompactDateTime(*v, t)) return std::string(compactDigits);
    const cal::CivilTime c = cal::civil(t);
    std::string s = dashedDate(c) + " " + twoDigits(c.hour) + ":" + twoDigits(c.minute);
    // Seconds show only when non-zero: 00:08:05 gives "00:08:05", but 00:08:00 gives "00:08".
    if (c.second != 0) s += ":" + twoDigits(c.second);
    return s;
}

std::string compactDateTimeText(int64_t value) {
    cal::DateTime t;
    return fromCompactDateTime(value, t) ? dateTimeText(t) : std::string();
}

}  // namespace store

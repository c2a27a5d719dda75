// Converting and storing the published arrangements.
#include "holidays/holidays_fetched.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

namespace holidays {
namespace {

using json = nlohmann::json;

constexpr std::string_view kLabel = "the published holidays";

// The published form, two levels deep and no deeper: anything else is refused where it
// appears, so a nesting bomb costs nothing. The days are gathered as they come; the
// holidays.json reader judges them afterwards.
class PublishedReader {
public:
    struct Listed {
        std::string date, kind, name;
    };

    bool null() { return scalar(nullptr); }
    bool boolean(bool) { return scalar(nullptr); }
    bool number_integer(json::number_integer_t) { return scalar(nullptr); }
    bool number_unsigned(json::number_unsigned_t) { return scalar(nullptr); }
    bool number_float(json::number_float_t, const json::string_t&) { return scalar(nullptr); }
    bool binary(json::binary_t&) { return scalar(nullptr); }
    bool string(json::string_t& s) { return scalar(&s); }
    bool start_object(std::size_t) {
        if (++depth_ > 2) return refuse("nests deeper than the published form");
        return true;
    }
    bool start_array(std::size_t) { return refuse("is not in the published form"); }
    bool end_object() {
        --depth_;
        return true;
    }
    bool end_array() { return true; }
    bool key(json::string_t& k) {
        if (depth_ == 1) {
            if (first_ && isYearKey(k)) {
                ownFormat_ = true;
                return false;  // the holidays.json format: its own reader takes it whole
            }
            first_ = false;
            kind_ = k == "holidays" ? "off" : k == "workdays" ? "work" : "";
        } else {
            date_ = k;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return refuse("is not valid JSON");
    }

    [[nodiscard]] bool ownFormat() const { return ownFormat_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    std::vector<Listed>& days() { return days_; }

private:
    bool refuse(std::string_view why) {
        if (error_.empty()) error_ = std::string(kLabel) + " " + std::string(why);
        return false;
    }
    bool scalar(std::string* text) {
        if (depth_ != 2) return refuse("is not in the published form");
        if (kind_.empty()) return true;  // a list the calendar does not use (inLieuDays)
        if (!text) return refuse("name " + date_ + " with something other than text");
        // "English,中文,N": the Chinese name; the whole text when it has no commas.
        std::string name = *text;
        if (const std::size_t a = name.find(','); a != std::string::npos) {
            const std::size_t b = name.find(',', a + 1);
            name = name.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        }
        days_.push_back({date_, kind_, std::move(name)});
        return true;
    }

    int depth_ = 0;
    bool first_ = true;
    bool ownFormat_ = false;
    std::string kind_, date_;
    std::vector<Listed> days_;
    std::string error_;
};

}  // namespace

ConvertedAnswer convertPublishedHolidays(std::string_view answer) {
    if (answer.size() > kMaxFileBytes)
        return {{},
                std::string(kLabel) + " are larger than " + std::to_string(kMaxFileBytes / 1024) +
                    " KB"};
    PublishedReader reader;
    const bool whole = json::sax_parse(answer.begin(), answer.end(), &reader);
    std::string text;
    if (reader.ownFormat()) {
        text = std::string(answer);
    } else if (!whole || !reader.error().empty()) {
        return {
            {},
            reader.error().empty() ? std::string(kLabel) + " are not valid JSON" : reader.error()};
    } else {
        // Grouped by the year of each date; a date that is not one is left for the reader.
        std::map<std::string, json> years;
        for (PublishedReader::Listed& d : reader.days()) {
            std::string year = d.date.substr(0, 4);
            years[year].push_back(
                {{"date", std::move(d.date)}, {"kind", d.kind}, {"name", std::move(d.name)}});
        }
        json out = json::object();
        for (auto& [year, days] : years) out[year] = std::move(days);
        try {
            text = out.dump(1, ' ', false, json::error_handler_t::strict);
        } catch (const json::exception&) {
            return {{}, std::string(kLabel) + " hold text that is not UTF-8"};
        }
    }
    ParsedYears parsed = parseHolidaysJson(text, kLabel);
    if (!parsed.years) return {{}, std::move(parsed.error)};
    if (parsed.years->empty()) return {{}, std::string(kLabel) + " list no year"};
    return {std::move(text), {}};
}

bool storeFetchedCopy(const std::string& dataDir, std::string_view text, std::string& error) {
    if (::mkdir(dataDir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = dataDir + ": " + std::strerror(errno);
        return false;
    }
    const std::string path = dataDir + kFetchedFileName;
    std::string temp = path + ".XXXXXX";
    // mkstemp opens a new file of its own (O_EXCL), so a link planted there is not followed.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // rename replaces the old copy whole: a reader sees the old or the new, never half.
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
    }
    return ok;
}

}  // namespace holidays

// Reading the holidays files through the bounded reader, and the order they apply in.
#include "holidays/holidays_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "holidays/holidays_fetched.h"
#include "holidays/holidays_json.h"
#include "platform/bounded_file.h"

namespace holidays {

namespace {

// Why a file that is there gives no bytes, in a few words for the log and stderr.
std::string whyUnusable(const std::string& path, platform::FileReadError error) {
    switch (error) {
        case platform::FileReadError::NotRegular:
            return "is not a regular file (a link, FIFO, device or folder is not read)";
        case platform::FileReadError::TooLarge:
            return "is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
        case platform::FileReadError::Unreadable:
            // The reader does not keep the reason; asking again names it for the log.
            if (::access(path.c_str(), R_OK) != 0)
                return std::string("cannot be read: ") + std::strerror(errno);
            return "cannot be read";
        case platform::FileReadError::None:
        case platform::FileReadError::Missing:
            break;
    }
    return {};
}

}  // namespace

FileYears readHolidaysFile(const std::string& path) {
    const std::string label = path.substr(path.find_last_of('/') + 1);
    FileYears out;
    const platform::BoundedRead file = platform::readBoundedFile(path, kMaxFileBytes);
    if (file.error == platform::FileReadError::Missing) return out;
    out.state = FileYears::State::Refused;
    if (file.error != platform::FileReadError::None) {
        out.problem = label + " " + whyUnusable(path, file.error);
        return out;
    }
    ParsedYears parsed = parseHolidaysJson(file.bytes, label);
    if (!parsed.years) {
        out.problem = std::move(parsed.error);
        return out;
    }
    out.state = FileYears::State::Read;
    out.years = std::move(*parsed.years);
    return out;
}

std::vector<std::string> loadInto(cal::HolidayCalendar& table, const std::string& dataDir) {
    std::vector<std::string> problems;
    // Whole years, later over earlier: the published copy over the shipped table, the
    // user's own file over both.
    FileYears fetched = readHolidaysFile(dataDir + kFetchedFileName);
    if (fetched.state == FileYears::State::Read)
        table.replaceYears(fetched.years);
    else if (fetched.state == FileYears::State::Refused)
        problems.push_back(std::move(fetched.problem));
    FileYears own = readHolidaysFile(dataDir + kUserFileName);
    if (own.state == FileYears::State::Read)
        table.replaceYears(own.years);
    else if (own.state == FileYears::State::Refused)
        problems.push_back(std::move(own.problem));
    return problems;
}

}  // namespace holidays

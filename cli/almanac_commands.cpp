// Subcommands over the almanac and the calendar page: the day sheet and the month grid.
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "almanac/sheet/composer.h"
#include "calendar/calendar.h"
#include "calpage/festivals.h"
#include "calpage/month_grid.h"
#include "cli/commands.h"
#include "platform/text_trim.h"
#include "utf8/utf8.h"

namespace cli {
namespace {

// ANSI colours for the sheet's font colours: good things red, bad ones dark blue.
std::string_view ansiOf(std::string_view colour) {
    if (colour == "red") return "\x1b[31m";
    if (colour == "#003366") return "\x1b[34m";
    if (colour == "#9933FF") return "\x1b[35m";
    if (colour == "#996600") return "\x1b[33m";
    // Any colour not listed falls back to the terminal's default foreground, so an unknown colour
    // still prints as plain text and closing it still works.
    return "\x1b[39m";
}

}  // namespace

// The sheet as terminal text: "<br>" breaks lines, font colours become ANSI colours when asked
// (plain words otherwise), bold stays bold on a terminal, every other tag goes.
std::string sheetText(std::string_view html, bool ansi) {
    // Runs of text up to the next '<' are copied unchanged, and each tag is consumed whole.
    // `colours` is a stack of open font colours, so closing a nested font brings back the colour
    // around it.
    std::string out;
    std::vector<std::string_view> colours;
    size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            const size_t next = html.find('<', i);
            out.append(
                html.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
            if (next == std::string_view::npos) break;
            i = next;
            continue;
        }
        const size_t close = html.find('>', i);
        if (close == std::string_view::npos) {  // a stray "<" is text
            out.append(html.substr(i));
            break;
        }
        // The tag is compared exactly as written, so variants such as "<br/>" or "<BR>" match no
        // branch and are dropped like any other unknown tag.
        const std::string_view tag = html.substr(i + 1, close - i - 1);
        i = close + 1;
        if (tag == "br") {
            out += '\n';
        } else if (tag.substr(0, 11) == "font color=") {
            colours.push_back(tag.substr(11));
            if (ansi) out += ansiOf(colours.back());
        } else if (tag == "/font") {
            if (!colours.empty()) colours.pop_back();
            if (ansi)
                out += colours.empty() ? std::string_view("\x1b[39m") : ansiOf(colours.back());
        } else if (tag == "b") {
            if (ansi) out += "\x1b[1m";
        } else if (tag == "/b") {
            if (ansi) out += "\x1b[22m";
        }
    }
    // Fonts left open at the end get a full reset, so the terminal is not left coloured after the
    // sheet.
    if (ansi && !colours.empty()) out += "\x1b[0m";
    return out;
}

namespace {

// A section's text without the breaks that part it from the previous one.
std::string trimmedSection(const std::string& html) {
    // The plain text is trimmed with the characters "\r\n" as the set to strip.
    return std::string(platform::trim(sheetText(html, false), "\r\n"));
}

// Display columns of UTF-8 text: CJK characters take two.
int columns(std::string_view s) {
    // Width comes from each character's UTF-8 byte length: 1- and 2-byte characters count one
    // column, 3 bytes or more count two. "初一" is two 3-byte characters, so it takes 4 columns.
    int n = 0;
    for (size_t i = 0; i < s.size(); i += utf8::charLengthAt(s, i))
        n += utf8::charLengthAt(s, i) >= 3 ? 2 : 1;
    return n;
}

std::string padded(std::string_view s, int width) {
    // Pads with spaces up to `width` display columns. Text that is already wider is kept whole and
    // never cut. "日" padded to 7 gets 5 spaces.
    std::string out(s);
    out.append(static_cast<size_t>(std::max(0, width - columns(s))), ' ');
    return out;
}

}  // namespace

int runAlmanac(const Args& a) {
    if (a.positional.size() != 1)
        return fail(kExitUsage, "almanac: expected \"YYYY-MM-DD hh:mm[:ss]\"");
    if (a.has("--json") && a.has("--html"))
        return fail(kExitUsage, "almanac: choose one of --json and --html");
    Moment m;
    // A parse failure returns momentArgument's own status unchanged.
    if (const int status = momentArgument("almanac", &a.positional[0], m); status != kExitOk)
        return status;
    const cal::DateTime t =
        cal::makeDateTime(m.date.year, m.date.month, m.date.day, m.hour, m.minute, m.second);
    // The user's holiday table feeds the sheet. A compose error becomes the out-of-range exit
    // status, along with the error's text.
    const almanac::DaySheetResult result = almanac::composeDaySheet(t, userHolidays());
    if (!result.ok())
        return fail(kExitOutOfRange,
                    "almanac: " + std::string(almanac::sheetErrorText(result.error)));
    const almanac::DaySheet& sheet = result.sheet;

    Out out;
    // --html prints the composed HTML exactly as built, without any tag handling.
    if (a.has("--html")) {
        out << sheet.html << '\n';
        return kExitOk;
    }
    // JSON has one key per sheet section holding its trimmed plain text. Palaces are keyed "1" to
    // "9" from palaces[0] to palaces[8], and the omens form an array.
    if (a.has("--json")) {
        out << "{";
        for (size_t i = 0; i < almanac::kSheetSectionCount; ++i)
            out << (i ? "," : "") << jsonString(almanac::sheetSectionKeys[i]) << ":"
                << jsonString(trimmedSection(sheet.sections[i]));
        out << ",\"qimen\":{\"dun\":" << jsonString(sheet.qimen.dun) << ",\"ju\":" << sheet.qimen.ju
            << ",\"palaces\":{";
        for (int p = 0; p < 9; ++p)
            out << (p ? "," : "") << '"' << (p + 1) << "\":" << jsonString(sheet.qimen.palaces[p]);
        out << "},\"summary\":" << jsonString(sheet.qimen.summary) << "},\"omens\":[";
        for (size_t i = 0; i < sheet.omens.size(); ++i)
            out << (i ? "," : "") << jsonString(sheet.omens[i]);
        out << "]}\n";
        return kExitOk;
    }

    // Escape codes are used only when stdout is a terminal, so piped or redirected output stays
    // plain.
    const bool ansi = isatty(STDOUT_FILENO) != 0;
    std::string text = sheetText(sheet.html, ansi);
    // Leading blank lines of the sheet are skipped. Text made only of newlines is printed as it
    // is.
    const size_t first = text.find_first_not_of('\n');
    out << (first == std::string::npos ? text : text.substr(first)) << "\n\n";
    out << "奇门遁甲 " << sheet.qimen.summary << '\n';
    // The palaces in their square: 4 9 2 / 3 5 7 / 8 1 6, each text one line per part.
    static constexpr int kSquare[3][3] = {{4, 9, 2}, {3, 5, 7}, {8, 1, 6}};
    for (const auto& row : kSquare) {
        std::vector<std::string> parts[3];
        size_t lines = 0;
        for (int c = 0; c < 3; ++c) {
            // Palace numbers in the square are 1-based, so palace 4 reads palaces[3].
            std::string p = sheet.qimen.palaces[row[c] - 1];
            size_t at = 0;
            // Each palace is split at CRLF and empty pieces are dropped, so "a\r\n\r\nb" gives "a"
            // and "b". The row is as tall as its tallest palace, and shorter palaces are padded
            // with empty cells.
            while (at <= p.size()) {
                const size_t br = p.find("\r\n", at);
                std::string piece =
                    p.substr(at, br == std::string::npos ? std::string::npos : br - at);
                if (!piece.empty()) parts[c].push_back(piece);
                if (br == std::string::npos) break;
                at = br + 2;
            }
            lines = std::max(lines, parts[c].size());
        }
        for (size_t l = 0; l < lines; ++l) {
            for (int c = 0; c < 3; ++c)
                out << "  " << padded(l < parts[c].size() ? parts[c][l] : "", 16);
            out << '\n';
        }
        out << '\n';
    }
    std::string omens = sheet.omenText();
    // Removing every CR leaves plain LF line breaks.
    for (size_t at = omens.find('\r'); at != std::string::npos; at = omens.find('\r', at))
        omens.erase(at, 1);
    out << omens << '\n';
    return kExitOk;
}

int runMonth(const Args& a) {
    if (a.positional.size() != 1)
        return fail(kExitUsage, "month: expected YYYY-MM [--today YYYY-MM-DD]");
    const std::string& ym = a.positional[0];
    Date first;
    // Exactly seven characters are required, and "-01" is appended so the month parses as its
    // first day: "2024-03" becomes "2024-03-01".
    if (ym.size() != 7 || !parseDate(ym + "-01", first))
        return fail(kExitUsage, "month: not a month (YYYY-MM): " + ym);
    cal::CalendarDay today;
    // Without --today, the local date is used. tm_year counts from 1900 and tm_mon from 0, hence
    // the +1900 and +1.
    if (const std::string* given = a.value("--today")) {
        if (!parseDate(*given, today)) return fail(kExitUsage, "month: --today expects YYYY-MM-DD");
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        today = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    }
    // The range check comes after all argument parsing, so a malformed --today is reported as a
    // usage error even for an out-of-range month.
    if (first.year < cal::kFirstYear || first.year > cal::kLastYear)
        return fail(kExitOutOfRange,
                    "month: month out of range; the calendar covers " + engineRangeText());

    calpage::GridMarks marks;
    // Only the holiday table is set on the marks, and it is passed by pointer.
    marks.holidays = &userHolidays();
    calpage::MonthGrid grid;
    calpage::buildMonthGrid(cal::makeDateTime(first.year, first.month, 1), today, marks, grid);
    Out out;
    if (a.has("--json")) {
        // kKinds is indexed by static_cast<int>(c.kind), so its order has to follow CellKind's
        // enumerators.
        static constexpr const char* kKinds[] = {"previous", "current", "next", "blank"};
        // One JSON object is written per line for all 42 cells, not a JSON array. Blank cells get
        // a null date and false for the Gregorian festival and today flags. The lunar fields
        // depend only on hasLunar.
        for (int i = 0; i < calpage::kCellCount; ++i) {
            const calpage::DayCell& c = grid.cells[i];
            const bool blank = c.kind == calpage::CellKind::Blank;
            const std::string lunarKey =
                c.hasLunar ? calpage::festivalKey(c.lunar.month, c.lunar.day) : "";
            out << "{\"index\":" << (i + 1) << ",\"kind\":\"" << kKinds[static_cast<int>(c.kind)]
                << "\",\"date\":"
                << (blank ? std::string("null") : '"' + dateText(c.year, c.month, c.day) + '"')
                << ",\"lunarDay\":" << jsonString(c.hasLunar ? cal::lunarDayName(c.lunar.day) : "")
                << ",\"lunarFestival\":"
                << (c.hasLunar && calpage::findLunarFestival(lunarKey) > 0 ? "true" : "false")
                << ",\"gregorianFestival\":"
                << (!blank &&
                            calpage::findGregorianFestival(calpage::festivalKey(c.month, c.day)) > 0
                        ? "true"
                        : "false")
                << ",\"today\":"
                << (!blank && today == cal::CalendarDay{c.year, c.month, c.day} ? "true" : "false")
                << ",\"rest\":\"" << cal::restKindWord(c.rest) << '"'
                << ",\"tooltip\":" << jsonString(c.tooltip) << "}\n";
        }
        return kExitOk;
    }

    const bool ansi = isatty(STDOUT_FILENO) != 0;
    out << "            " << first.year << "年" << first.month << "月\n";
    for (std::string_view w : {"日", "一", "二", "三", "四", "五", "六"})
        out << "  " << padded(w, 7);
    out << '\n';
    // Two lines a week: the day with its marks (* lunar festival, + Gregorian festival,
    // [ ] today), then the lunar day name.
    for (int row = 0; row < 6; ++row) {
        std::string days, lunar;
        for (int col = 0; col < 7; ++col) {
            const calpage::DayCell& c = grid.cells[row * 7 + col];
            std::string mark;
            if (c.kind != calpage::CellKind::Blank) {
                const bool isToday = today == cal::CalendarDay{c.year, c.month, c.day};
                // If today is the 5th, that cell reads "[5]" and other days read like " 5".
                // Festival marks are then appended, as in "[5]*+".
                mark = (isToday ? "[" : " ") + std::to_string(c.day) + (isToday ? "]" : "");
                if (c.hasLunar && calpage::findLunarFestival(
                                      calpage::festivalKey(c.lunar.month, c.lunar.day)) > 0)
                    mark += '*';
                if (calpage::findGregorianFestival(calpage::festivalKey(c.month, c.day)) > 0)
                    mark += '+';
            }
            // Days outside the shown month are drawn faint, but only on a terminal. The escapes
            // sit outside padded(), so column widths count only the visible text.
            const bool dim = ansi && c.kind != calpage::CellKind::Current;
            days +=
                std::string(dim ? "\x1b[2m" : "") + " " + padded(mark, 8) + (dim ? "\x1b[22m" : "");
            lunar += std::string(dim ? "\x1b[2m" : "") + "  " +
                     padded(c.hasLunar ? cal::lunarDayName(c.lunar.day) : "", 7) +
                     (dim ? "\x1b[22m" : "");
        }
        out << days << '\n' << lunar << '\n';
    }
    out << "* 农历节日  + 公历节日  [ ] 今天\n";
    return kExitOk;
}

}  // namespace cli

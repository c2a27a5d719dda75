// A small iCalendar (RFC 5545) writer: CRLF lines folded at 75 octets, TEXT values escaped.
// Whatever it writes, libical and python-icalendar read back (see the tests).
#pragma once

#include <string>
#include <string_view>

namespace ics {

// TEXT value escaping: backslash, semicolon, comma and newline; other control characters
// are dropped.
std::string escapeText(std::string_view text);

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void begin(std::string_view component) { line("BEGIN", component); }
    void end(std::string_view component) { line("END", component); }
    // A property whose value is already in its iCalendar form (dates, rules, numbers).
    // `name` may carry parameters: "DTSTART;VALUE=DATE".
    void line(std::string_view name, std::string_view value);
    // A TEXT property, escaped.
    void text(std::string_view name, std::string_view value);

private:
    std::string& out_;
    std::string scratch_;
};

// "YYYYMMDD" and "YYYYMMDDTHHMMSSZ".
std::string dateValue(int year, int month, int day);
std::string utcValue(int year, int month, int day, int hour, int minute, int second);

}  // namespace ics

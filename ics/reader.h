// The one iCalendar reader for files and server items: unfolds lines, splits content lines
// into name, parameters and value, and builds the component tree, refusing on the way any
// input past the caps, so no file can cost more than the caps allow in time or memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ics {

struct ReadLimits {
    std::size_t maxBytes = 8u << 20;        // the whole text
    int maxDepth = 8;                       // VCALENDAR > VEVENT > VALARM is 3
    std::size_t maxLineBytes = 256u << 10;  // one unfolded content line
    int maxComponents = 20000;              // BEGIN lines in the whole text
    int maxProperties = 400000;             // content lines other than BEGIN/END
    int maxParameters = 64;                 // on one content line
};

// Why a text was refused; each has a sentence (readErrorText) for a summary or a report.
enum class ReadError : std::uint8_t {
    None,
    TooLarge,
    LineTooLong,
    TooDeep,
    TooManyComponents,
    TooManyProperties,
    TooManyParameters,
    NotCalendar,  // no VCALENDAR, binary, NUL bytes
    Malformed,    // BEGIN/END out of step, a line without a colon
};
std::string_view readErrorText(ReadError e);

struct Parameter {
    std::string name;  // upper case
    std::vector<std::string> values;
};

// One content line. `raw` is the byte range of its folded lines in the read text, line
// ends included, so an edit can keep every line it does not change byte for byte.
struct Property {
    std::string name;  // upper case
    std::vector<Parameter> parameters;
    std::string value;  // unfolded, still escaped as written
    std::size_t rawBegin = 0, rawEnd = 0;
    bool controlStripped = false;  // control characters other than tab were taken out

    [[nodiscard]] const Parameter* parameter(std::string_view name) const;
};

struct Component {
    std::string name;  // upper case
    std::vector<Property> properties;
    std::vector<Component> components;
    std::size_t rawBegin = 0, rawEnd = 0;  // the BEGIN line through the END line

    [[nodiscard]] const Property* property(std::string_view name) const;
    [[nodiscard]] std::vector<const Property*> all(std::string_view name) const;
    [[nodiscard]] std::vector<const Component*> children(std::string_view name) const;
};

struct Document {
    Component root;  // the VCALENDAR when error is None
    ReadError error = ReadError::None;
    std::size_t errorLine = 0;  // 1-based physical line of the refusal, 0 when none
};

Document readCalendar(std::string_view text, const ReadLimits& limits = {});

// A TEXT value unescaped (\\ \; \, \n \N), control characters other than tab and newline
// dropped.
std::string unescapeText(std::string_view value);

}  // namespace ics

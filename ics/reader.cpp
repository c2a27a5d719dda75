// Every cap is checked before the memory it guards is taken: a line is measured while it is
// unfolded, a component counted at its BEGIN, so the cost of any text is bounded by the caps.
#include "ics/reader.h"

#include <algorithm>

namespace ics {
namespace {

// Case is folded for ASCII letters only, so bytes of 0x80 and above must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto up = [](char c) {
                   return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
               };
               return up(x) == up(y);
           });
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Tab counts as text here, while unescapeText separately keeps LF.
bool isControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// Takes control characters other than tab out of `s`; whether any were there.
bool stripControls(std::string& s) {
    const auto end = std::remove_if(
        s.begin(), s.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); });
    const bool any = end != s.end();
    s.erase(end, s.end());
    return any;
}

// Splits one unfolded content line; false when it has no name or no colon.
bool splitLine(std::string_view line, const ReadLimits& limits, Property& p, ReadError& error) {
    // A name is a run of letters, digits and hyphens that must be followed by ':' or ';'. For
    // example, "DTSTART;VALUE=DATE:20240101" gives the name DTSTART, a parameter VALUE with the
    // single value DATE, and the value 20240101.
    std::size_t i = 0;
    while (i < line.size() && isNameChar(line[i])) ++i;
    if (i == 0 || i == line.size() || (line[i] != ':' && line[i] != ';')) {
        error = ReadError::Malformed;
        return false;
    }
    p.name = upper(line.substr(0, i));
    // Reading line[i] here is in range, because the checks above and inside the loop stop at the
    // end of the line.
    while (line[i] == ';') {
        const std::size_t nameBegin = ++i;
        while (i < line.size() && isNameChar(line[i])) ++i;
        if (i == nameBegin || i == line.size() || line[i] != '=') {
            error = ReadError::Malformed;
            return false;
        }
        // The cap is tested before the parameter is added, so at most maxParameters are ever
        // stored.
        if (static_cast<int>(p.parameters.size()) >= limits.maxParameters) {
            error = ReadError::TooManyParameters;
            return false;
        }
        Parameter& param = p.parameters.emplace_back();
        param.name = upper(line.substr(nameBegin, i - nameBegin));
        do {
            ++i;  // past '=' or ','
            std::string value;
            // A quoted value runs to the next quote, so commas, semicolons and colons inside it
            // are kept. The character after the closing quote must then be ',', ';' or ':'.
            if (i < line.size() && line[i] == '"') {
                const std::size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    error = ReadError::Malformed;
                    return false;
                }
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const std::size_t from = i;
                while (i < line.size() && line[i] != ',' && line[i] != ';' && line[i] != ':') ++i;
                value = line.substr(from, i - from);
            }
            if (stripControls(value)) p.controlStripped = true;
            param.values.push_back(std::move(value));
        } while (i < line.size() && line[i] == ',');
        if (i == line.size() || (line[i] != ':' && line[i] != ';')) {
            error = ReadError::Malformed;
            return false;
        }
    }
    // Everything after the first colon outside a quoted parameter, further colons included, is the
    // value.
    p.value = line.substr(i + 1);
    if (stripControls(p.value)) p.controlStripped = true;
    return true;
}

}  // namespace

// None maps to an empty message, and the return after the switch covers values outside the
// enumerators.
std::string_view readErrorText(ReadError e) {
    switch (e) {
        case ReadError::None:
            return "";
        case ReadError::TooLarge:
            return "文件太大";
        case ReadError::LineTooLong:
            return "有一行太长";
        case ReadError::TooDeep:
            return "组件嵌套太深";
        case ReadError::TooManyComponents:
            return "组件太多";
        case ReadError::TooManyProperties:
            return "属性太多";
        case ReadError::TooManyParameters:
            return "一行的参数太多";
        case ReadError::NotCalendar:
            return "这不是 iCalendar 日历文件";
        case ReadError::Malformed:
            return "格式有误";
    }
    return "格式有误";
}

// Only the first match is returned, and names compare case-insensitively.
const Parameter* Property::parameter(std::string_view wanted) const {
    for (const Parameter& p : parameters)
        if (sameName(p.name, wanted)) return &p;
    return nullptr;
}

const Property* Component::property(std::string_view wanted) const {
    for (const Property& p : properties)
        if (sameName(p.name, wanted)) return &p;
    return nullptr;
}

std::vector<const Property*> Component::all(std::string_view wanted) const {
    std::vector<const Property*> out;
    for (const Property& p : properties)
        if (sameName(p.name, wanted)) out.push_back(&p);
    return out;
}

std::vector<const Component*> Component::children(std::string_view wanted) const {
    std::vector<const Component*> out;
    for (const Component& c : components)
        if (sameName(c.name, wanted)) out.push_back(&c);
    return out;
}

Document readCalendar(std::string_view text, const ReadLimits& limits) {
    Document doc;
    // Every failure clears the root, so a caller sees either a whole tree or an error with a line
    // number, where 0 means the whole text.
    const auto refuse = [&doc](ReadError e, std::size_t line) {
        doc.error = e;
        doc.errorLine = line;
        doc.root = {};
        return std::move(doc);
    };
    if (text.size() > limits.maxBytes) return refuse(ReadError::TooLarge, 0);
    // A NUL byte marks the input as not calendar text.
    if (text.find('\0') != std::string_view::npos) return refuse(ReadError::NotCalendar, 0);

    std::vector<Component> open;  // the components begun and not yet ended, outermost first
    bool rootDone = false;
    int components = 0, properties = 0;
    // A leading UTF-8 byte order mark is skipped.
    std::size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    std::size_t physical = 0;
    std::string line;
    while (pos < text.size() && !rootDone) {
        // One content line: a physical line and the ones folded under it.
        const std::size_t begin = pos;
        const std::size_t firstLine = physical + 1;
        line.clear();
        bool first = true;
        while (pos < text.size()) {
            // A physical line starting with a space or tab continues the current content line, and
            // that one character is dropped.
            if (!first && text[pos] != ' ' && text[pos] != '\t') break;
            const std::size_t nl = text.find('\n', pos);
            const std::size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
            std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
            // Lines may end in CR LF or bare LF, and the CR is trimmed.
            if (stop > pos && text[stop - 1] == '\r') --stop;
            const std::size_t from = first ? pos : pos + 1;
            // The length is tested before appending, so the unfolded line never grows past
            // maxLineBytes.
            if (line.size() + (stop - from) > limits.maxLineBytes)
                return refuse(ReadError::LineTooLong, physical + 1);
            line.append(text.substr(from, stop - from));
            ++physical;
            pos = next;
            first = false;
        }
        if (line.empty()) continue;  // blank lines between content lines are tolerated
        Property p;
        ReadError error = ReadError::None;
        if (!splitLine(line, limits, p, error)) {
            // A bad line before any BEGIN is reported as not a calendar rather than as malformed.
            return refuse(open.empty() ? ReadError::NotCalendar : error, firstLine);
        }
        // Raw offsets span all folded physical lines of this property, including the final line
        // break.
        p.rawBegin = begin;
        p.rawEnd = pos;
        if (p.name == "BEGIN") {
            // Only VCALENDAR may open the outermost component.
            if (open.empty() && !sameName(p.value, "VCALENDAR"))
                return refuse(ReadError::NotCalendar, firstLine);
            // Depth counts the open components, including the root, before the new one is pushed.
            if (static_cast<int>(open.size()) >= limits.maxDepth)
                return refuse(ReadError::TooDeep, firstLine);
            if (++components > limits.maxComponents)
                return refuse(ReadError::TooManyComponents, firstLine);
            Component& c = open.emplace_back();
            c.name = upper(p.value);
            c.rawBegin = begin;
        } else if (p.name == "END") {
            // END must name the innermost open component, compared without regard to case.
            if (open.empty() || !sameName(open.back().name, p.value))
                return refuse(open.empty() ? ReadError::NotCalendar : ReadError::Malformed,
                              firstLine);
            open.back().rawEnd = pos;
            // Closing the root ends the loop, so any text after END:VCALENDAR is ignored.
            if (open.size() == 1) {
                doc.root = std::move(open.back());
                rootDone = true;
            } else {
                // A finished inner component is moved into its parent, and the shared pop below is
                // skipped.
                Component done = std::move(open.back());
                open.pop_back();
                open.back().components.push_back(std::move(done));
                continue;
            }
            open.pop_back();
        } else {
            if (open.empty()) return refuse(ReadError::NotCalendar, firstLine);
            if (++properties > limits.maxProperties)
                return refuse(ReadError::TooManyProperties, firstLine);
            open.back().properties.push_back(std::move(p));
        }
    }
    // If the text runs out while components are still open, it is malformed; if no BEGIN was ever
    // seen, it is not a calendar.
    if (!rootDone) return refuse(open.empty() ? ReadError::NotCalendar : ReadError::Malformed, 0);
    return doc;
}

std::string unescapeText(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A backslash yields the next character as is, except that n or N gives a newline. A lone
        // backslash at the very end falls through and is kept.
        if (c == '\\' && i + 1 < value.size()) {
            const char n = value[++i];
            out += n == 'n' || n == 'N' ? '\n' : n;
        } else if (!isControl(static_cast<unsigned char>(c)) || c == '\n') {
            out += c;
        }
    }
    return out;
}

}  // namespace ics

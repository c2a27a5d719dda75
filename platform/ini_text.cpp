// One INI section's lines, split on '\n' (a trailing '\r' goes with the trimming).
#include "platform/ini_text.h"

#include "platform/text_trim.h"

namespace platform {

std::vector<IniValue> iniSection(std::string_view text, std::string_view section) {
    std::vector<IniValue> values;
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // The last line without '\n' leaves text empty, ending the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // "[main]" matches section "main" as 4+2 characters; any other header ends the
            // section, and a later matching one resumes it.
            inSection = line.size() == section.size() + 2 && line.back() == ']' &&
                        line.substr(1, section.size()) == section;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos) continue;
        // Split at the first '=', so a value may itself hold '='; both halves are views into text.
        values.push_back({trim(line.substr(0, eq)), trim(line.substr(eq + 1))});
    }
    return values;
}

}  // namespace platform

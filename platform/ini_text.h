// Reading the key=value lines of one section of an INI text (online.ini, desktop entries).
// Only the reading: what a key means stays with the file's own reader.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

struct IniValue {
    std::string_view key;    // trimmed of blanks
    std::string_view value;  // trimmed of blanks; escapes are the caller's
};

// The key=value lines under every `[section]` header of `text`, in the order written (a key
// written twice comes twice: the caller's last assignment wins). Blank lines, lines opening
// with ';' or '#', and lines without '=' are skipped; header and section name compare
// exactly, after the line is trimmed. The views point into `text`.
std::vector<IniValue> iniSection(std::string_view text, std::string_view section);

}  // namespace platform

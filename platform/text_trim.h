// Cutting blanks off both ends of a piece of text; the one trim every reader of ours uses.
#pragma once

#include <string_view>

namespace platform {

// ASCII blanks; a line split on '\n' may still end in the '\r' of CR LF.
inline constexpr std::string_view kBlanks = " \t\r\n";

// `text` without the characters of `blanks` at either end (a view into `text`).
constexpr std::string_view trim(std::string_view text, std::string_view blanks = kBlanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace platform

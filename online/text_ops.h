// Small text operations the online pages are read with: whole-text replacement, space
// trimming, CR LF splitting and UTF-8 character stepping.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace online {

bool contains(std::string_view text, std::string_view part);

// Every non-overlapping occurrence of `from`, scanning left to right, becomes `to`.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Without the ASCII spaces at both ends (tabs and line breaks are kept).
std::string trimSpaces(std::string_view text);

// The pieces between CR LF pairs; an empty text gives no pieces, a text with k pairs k + 1.
std::vector<std::string> splitCrLf(std::string_view text);

// The byte offset `count` UTF-8 characters after `pos`, or npos when the text ends first.
std::size_t advanceChars(std::string_view text, std::size_t pos, std::size_t count);

}  // namespace online

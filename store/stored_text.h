// The quote rule of every user text kept in the database: "'" is stored as the full-width
// "＇" and turned back where the text is shown.
#pragma once

#include <string>
#include <string_view>

namespace store {

inline constexpr std::string_view kFullWidthApostrophe = "＇";  // U+FF07

// Every "'" replaced by "＇".
std::string toStoredText(std::string_view typed);
// Every "＇" replaced by "'".
std::string toShownText(std::string_view stored);

}  // namespace store

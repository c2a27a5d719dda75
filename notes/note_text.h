// The text rules of a sticky note: the content test, line wrapping at a width of about 35
// half-width cells, and the full-width normalisation that goes with it.
#pragma once

#include <string>
#include <string_view>

namespace notes {

// The widest a line may grow before the next unit goes to a new line.
inline constexpr int kNoteLineWidth = 34;

// Whether anything is left once every blank (" ") is removed.
bool hasNoteContent(std::string_view text);

// Trims blanks at both ends, breaks lines with CR LF once a line is wider than
// kNoteLineWidth before the next unit, then normalises full-width forms (U+FF01-U+FF5E,
// "￥", "￣", the ideographic space, "☆", "★") to their ASCII characters. Widths count 1 for
// printable ASCII and for what normalisation turns into it, 2 for anything else and for a
// CR LF pair; the user's own line breaks do not restart the count. Bytes that are not
// UTF-8 are kept as they are, 2 wide for each broken character (a stray byte, or a
// sequence cut short).
std::string wrapNoteText(std::string_view text);

}  // namespace notes

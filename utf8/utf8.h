// Stepping through UTF-8 text by whole characters (code points), the one rule every folder
// uses. A byte that cannot start a character, or a sequence cut short, counts as one.
#pragma once

#include <cstddef>
#include <string_view>

namespace utf8 {

constexpr bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Bytes in the sequence a lead byte opens: 1 for ASCII, 2/3/4 for 110xxxxx, 1110xxxx,
// 11110xxx. A byte that cannot open one (a continuation byte, and 0xF8-0xFF, which the
// 5- and 6-byte forms of the old RFC 2279 used and UTF-8 never contains) gives 1.
constexpr std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    return 1;
}

// Bytes of the character that starts at byte `at` (at < text.size()): the lead byte and the
// continuation bytes that follow it, up to the length the lead byte asks for. A sequence cut
// short by the end of the text or by another lead byte is one broken character (Unicode's
// "maximal subpart"), so a broken byte never swallows the character after it.
constexpr std::size_t charLengthAt(std::string_view text, std::size_t at) {
    const std::size_t n = sequenceLength(static_cast<unsigned char>(text[at]));
    std::size_t len = 1;
    while (len < n && at + len < text.size() &&
           isContinuation(static_cast<unsigned char>(text[at + len])))
        ++len;
    return len;
}

// Whether the character at `at` is a complete UTF-8 sequence, not a broken one.
constexpr bool isWholeCharAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return true;
    const std::size_t n = sequenceLength(lead);
    return n > 1 && charLengthAt(text, at) == n;
}

// Number of characters in `text`.
constexpr std::size_t charCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += charLengthAt(text, i)) ++count;
    return count;
}

// The byte offset `count` characters after `at`; npos when the text ends first.
constexpr std::size_t advance(std::string_view text, std::size_t at, std::size_t count) {
    for (; count > 0; --count) {
        if (at >= text.size()) return std::string_view::npos;
        at += charLengthAt(text, at);
    }
    return at <= text.size() ? at : std::string_view::npos;
}

// Whether outside text (a festival or city name) may be shown as it is: well-formed UTF-8
// (no overlong forms, surrogates or values past U+10FFFF) without control characters (C0,
// DEL, C1), which a terminal would act on and a one-line field would break at.
constexpr bool isShowableText(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) return false;
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(c);
        if (length == 1 || c < 0xC2 || c > 0xF4 || charLengthAt(s, i) != length) return false;
        char32_t code = c & (0xFFu >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        if (code < 0xA0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
            (length == 3 && code < 0x800) || (length == 4 && code < 0x10000))
            return false;
        i += length;
    }
    return true;
}

}  // namespace utf8

// wrapNoteText walks the text by code points (the units the design counts as characters)
// and builds the result in one pass, so a note of 100 000 characters costs linear time.
#include "notes/note_text.h"

#include <cstdint>

#include "platform/text_trim.h"
#include "utf8/utf8.h"

namespace notes {

namespace {

struct Unit {
    size_t length = 1;  // bytes in the text
    char32_t code = 0;  // the code point; 0xFFFFFFFF for a byte that is not UTF-8
    bool crlf = false;
};

constexpr char32_t kInvalid = 0xFFFFFFFF;

Unit nextUnit(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 == '\r' && i + 1 < s.size() && s[i + 1] == '\n') return Unit{2, U'\r', true};
    const size_t len = utf8::charLengthAt(s, i);
    if (!utf8::isWholeCharAt(s, i)) return Unit{len, kInvalid, false};
    if (len == 1) return Unit{1, b0, false};
    // The lead byte keeps 7 - len payload bits, each continuation byte six.
    char32_t cp = b0 & (0x7Fu >> len);
    for (size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    return Unit{len, cp, false};
}

// The ASCII character a full-width form stands for, or 0 when it is kept.
char normalisedAscii(char32_t cp) {
    if (cp >= 0xFF01 && cp <= 0xFF5D) return static_cast<char>(cp - 0xFEE0);
    switch (cp) {
        case 0xFF5E:
            return '~';  // ～
        case 0xFFE5:
            return '$';  // ￥ stands where GBK row A3 has "$"
        case 0xFFE3:
            return '~';  // ￣ stands where GBK row A3 has "~"
        case 0x3000:
            return ' ';  // ideographic space
        case 0x2606:     // ☆
        case 0x2605:
            return '*';  // ★
        default:
            return 0;
    }
}

}  // namespace

bool hasNoteContent(std::string_view text) {
    return text.find_first_not_of(' ') != std::string_view::npos;
}

std::string wrapNoteText(std::string_view text) {
    const std::string_view trimmed = platform::trim(text, " ");
    std::string result;
    result.reserve(trimmed.size() + trimmed.size() / 16);
    std::string line;
    int width = 0;
    for (size_t i = 0; i < trimmed.size();) {
        const Unit u = nextUnit(trimmed, i);
        if (width > kNoteLineWidth) {
            result += line;
            result += "\r\n";
            line.clear();
            width = 0;
        }
        if (u.crlf) {
            line += "\r\n";
            width += 2;
        } else if (const char ascii = u.code != kInvalid ? normalisedAscii(u.code) : 0;
                   ascii != 0) {
            line += ascii;
            width += 1;
        } else {
            line.append(trimmed.substr(i, u.length));
            width += (u.code >= 0x20 && u.code <= 0x7E) ? 1 : 2;
        }
        i += u.length;
    }
    result += line;
    return result;
}

}  // namespace notes

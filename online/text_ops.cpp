// Small text operations the online pages are read with.
#include "online/text_ops.h"

#include "platform/text_trim.h"
#include "utf8/utf8.h"

namespace online {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position and the loop could never advance, so the text
    // comes back unchanged.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // The search resumes after the replaced occurrence, so matches never overlap: replacing "aa"
    // by "b" in "aaa" gives "ba".
    for (std::size_t hit = text.find(from); hit != std::string_view::npos;
         hit = text.find(from, pos)) {
        out.append(text, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text, pos);
    return out;
}

std::string trimSpaces(std::string_view text) { return std::string(platform::trim(text, " ")); }

std::vector<std::string> splitCrLf(std::string_view text) {
    std::vector<std::string> lines;
    // Without this check an empty text would yield one empty piece. A trailing pair does add an
    // empty last piece: "a\r\n" gives "a" and "".
    if (text.empty()) return lines;
    std::size_t pos = 0;
    for (std::size_t hit = text.find("\r\n"); hit != std::string_view::npos;
         hit = text.find("\r\n", pos)) {
        lines.emplace_back(text.substr(pos, hit - pos));
        pos = hit + 2;
    }
    lines.emplace_back(text.substr(pos));
    return lines;
}

std::size_t advanceChars(std::string_view text, std::size_t pos, std::size_t count) {
    return utf8::advance(text, pos, count);
}

}  // namespace online

// The apostrophe swap. The statements bind their values, so the swap no longer guards the
// SQL; it is kept because stored texts and the screens that read them rely on it.
#include "store/stored_text.h"

namespace store {

namespace {

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, pos)) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace

std::string toStoredText(std::string_view typed) {
    return replaceAll(typed, "'", kFullWidthApostrophe);
}

std::string toShownText(std::string_view stored) {
    return replaceAll(stored, kFullWidthApostrophe, "'");
}

}  // namespace store

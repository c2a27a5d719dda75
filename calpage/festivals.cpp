// A lookup is a plain substring search for the key over the whole table text, so the first
// entry holding the key wins. Keys of four digits go through an index built once per table.
#include "calpage/festivals.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calpage/festival_texts.h"
#include "utf8/utf8.h"

namespace calpage {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int fourDigitValue(std::string_view s) {
    if (s.size() != 4 || !std::all_of(s.begin(), s.end(), isDigit)) return -1;
    return ((s[0] - '0') * 10 + (s[1] - '0')) * 100 + (s[2] - '0') * 10 + (s[3] - '0');
}

// One table text with the first occurrence of every four-digit run in it. Digits appear only
// in the keys (and one year inside an entry), so every match of a four-digit key lies inside
// such a run and the index answers exactly what the plain search would.
class FestivalTable {
public:
    explicit FestivalTable(std::string_view text) : text_(text) {
        int characters = 0;
        size_t nextCharacter = 0;  // where the character after the current one starts
        for (size_t i = 0; i < text_.size(); ++i) {
            if (i == nextCharacter) {
                ++characters;
                nextCharacter += utf8::charLengthAt(text_, i);
            }
            if (i + 4 <= text_.size()) {
                int value = fourDigitValue(text_.substr(i, 4));
                if (value >= 0) hits_.push_back({value, static_cast<int>(i), characters});
            }
        }
        // Stable, so the earliest occurrence of a value stays first and survives unique().
        std::stable_sort(hits_.begin(), hits_.end(),
                         [](const Hit& a, const Hit& b) { return a.value < b.value; });
        hits_.erase(std::unique(hits_.begin(), hits_.end(),
                                [](const Hit& a, const Hit& b) { return a.value == b.value; }),
                    hits_.end());
    }

    [[nodiscard]] int find(std::string_view key) const {
        Hit hit;
        return locate(key, hit) ? hit.position : -1;
    }

    // From just after the key up to the next comma.
    [[nodiscard]] std::string_view name(std::string_view key) const {
        Hit hit;
        if (!locate(key, hit)) return {};
        size_t from = static_cast<size_t>(hit.offset) + key.size();
        size_t comma = text_.find(',', from);
        if (comma == std::string_view::npos) comma = text_.size();
        return text_.substr(from, comma - from);
    }

private:
    struct Hit {
        int value = 0;
        int offset = 0;    // bytes from the start of the text
        int position = 0;  // 1-based, in characters
    };

    bool locate(std::string_view key, Hit& out) const {
        // No entry has an empty key; an empty search would only match the text's start.
        if (key.empty()) return false;
        int value = fourDigitValue(key);
        if (value >= 0) {
            auto it = std::lower_bound(hits_.begin(), hits_.end(), value,
                                       [](const Hit& h, int v) { return h.value < v; });
            if (it == hits_.end() || it->value != value) return false;
            out = *it;
            return true;
        }
        size_t offset = text_.find(key);
        if (offset == std::string_view::npos) return false;
        out.offset = static_cast<int>(offset);
        out.position = 1 + static_cast<int>(utf8::charCount(text_.substr(0, offset)));
        return true;
    }

    std::string_view text_;
    std::vector<Hit> hits_;
};

const FestivalTable& lunarTable() {
    static const FestivalTable table(kLunarFestivalText);
    return table;
}
const FestivalTable& gregorianTable() {
    static const FestivalTable table(kGregorianFestivalText);
    return table;
}
const FestivalTable& birthdayTable() {
    static const FestivalTable table(kBirthdayText);
    return table;
}

}  // namespace

std::string twoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string festivalKey(int month, int day) {
    // Built in place: the grid makes two keys per cell at every rebuild.
    if (month >= 0 && month <= 99 && day >= 0 && day <= 99) {
        const char key[4] = {char('0' + month / 10), char('0' + month % 10), char('0' + day / 10),
                             char('0' + day % 10)};
        return std::string(key, 4);
    }
    return twoDigits(month) + twoDigits(day);
}

int findLunarFestival(std::string_view key) { return lunarTable().find(key); }
int findGregorianFestival(std::string_view key) { return gregorianTable().find(key); }

std::string_view lunarFestivalName(std::string_view key) { return lunarTable().name(key); }
std::string_view gregorianFestivalName(std::string_view key) { return gregorianTable().name(key); }
std::string_view birthdayNote(std::string_view key) { return birthdayTable().name(key); }

}  // namespace calpage

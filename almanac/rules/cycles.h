// Stems, branches and whole-character helpers shared by every rule object.
// Texts are UTF-8; "a character" is one code point, never one byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calendar/texts.h"
#include "utf8/utf8.h"

namespace almanac {

// The byte length of the character at byte `at` of `text`, as every folder steps UTF-8.
using utf8::charLengthAt;

// Number of whole characters in `text`.
constexpr int charCount(std::string_view text) { return static_cast<int>(utf8::charCount(text)); }

// The n-th character of `text` (1-based); "" when there is none.
constexpr std::string_view charAt(std::string_view text, int n) {
    if (n < 1) return {};
    int k = 1;
    for (std::size_t i = 0; i < text.size(); ++k) {
        std::size_t len = charLengthAt(text, i);
        if (k == n) return text.substr(i, len);
        i += len;
    }
    return {};
}

// 1-based position of `ch` among the characters of `list`; 0 when `ch` is not exactly one
// character of the list (an empty text, two characters, or one that is absent).
constexpr int charPosition(std::string_view list, std::string_view ch) {
    if (ch.empty() || charLengthAt(ch, 0) != ch.size()) return 0;
    int k = 1;
    for (std::size_t i = 0; i < list.size(); ++k) {
        std::size_t len = charLengthAt(list, i);
        if (list.substr(i, len) == ch) return k;
        i += len;
    }
    return 0;
}

// 甲 = 1 … 癸 = 10; 0 for any other text.
constexpr int stemIndex(std::string_view text) { return charPosition(cal::kStems, text); }
// 子 = 1 … 亥 = 12; 0 for any other text.
constexpr int branchIndex(std::string_view text) { return charPosition(cal::kBranches, text); }

// The stem and branch of a pillar text such as "甲子"; both indexes are 0 unless the text is
// exactly a stem followed by a branch.
struct Pillar {
    std::string_view stem;
    std::string_view branch;
    int stemIndex = 0;
    int branchIndex = 0;

    [[nodiscard]] constexpr bool valid() const { return stemIndex != 0 && branchIndex != 0; }
};

constexpr Pillar splitPillar(std::string_view text) {
    Pillar p;
    if (charCount(text) != 2) return p;
    std::string_view stem = charAt(text, 1);
    std::string_view branch = charAt(text, 2);
    int s = almanac::stemIndex(stem);
    int b = almanac::branchIndex(branch);
    if (s == 0 || b == 0) return p;
    return Pillar{stem, branch, s, b};
}

// Whether a table entry holds `value` as one of its whole values. An entry may list several
// values of the same width run together ("子丑", "丁巳己巳"); it is read in pieces of the
// value's own width, so "丁巳己巳" holds 丁巳 and 己巳 but not 巳己.
constexpr bool holdsValue(std::string_view entry, std::string_view value) {
    const int width = charCount(value);
    if (width == 0) return false;
    std::size_t i = 0;
    while (i < entry.size()) {
        std::size_t start = i;
        for (int k = 0; k < width && i < entry.size(); ++k) i += charLengthAt(entry, i);
        if (entry.substr(start, i - start) == value) return true;
    }
    return false;
}

namespace detail {
// Not constexpr on purpose: reaching it while a table is built at compile time stops the build.
inline void tableRowHasWrongLength() {}
inline void tableEntryTooLong() {}
}  // namespace detail

// A table entry held in place: a few characters, no pointer. A table of string_views would
// need one load-time relocation per entry in a position-independent program, and the rule
// tables hold some thousand and a half of them, most of the terminal tool's start.
struct TableEntry {
    static constexpr std::size_t kCapacity = 15;  // five CJK characters in UTF-8
    std::array<char, kCapacity> bytes{};
    std::uint8_t length = 0;

    constexpr TableEntry() = default;
    // Implicit both ways, so a table reads and compares as the texts it holds.
    constexpr TableEntry(std::string_view text) {
        if (text.size() > kCapacity) detail::tableEntryTooLong();
        for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = text[i];
        length = static_cast<std::uint8_t>(text.size());
    }
    [[nodiscard]] constexpr std::string_view view() const { return {bytes.data(), length}; }
    constexpr operator std::string_view() const { return view(); }
    friend constexpr bool operator==(const TableEntry& a, std::string_view b) {
        return a.view() == b;
    }
};

// One row of a rule table written as the design prints it, entries separated by spaces
// ("寅 辰 午 申 …"). Evaluated at compile time; a row with any other number of entries than N
// does not compile, so a dropped or doubled entry cannot slip into a table.
template <std::size_t N>
consteval std::array<TableEntry, N> tableRow(std::string_view row) {
    std::array<TableEntry, N> entries{};
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < row.size()) {
        if (row[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = row.find(' ', i);
        if (end == std::string_view::npos) end = row.size();
        if (n == N) detail::tableRowHasWrongLength();
        entries[n++] = row.substr(i, end - i);
        i = end;
    }
    if (n != N) detail::tableRowHasWrongLength();
    return entries;
}

// The stem and branch lookups that several rule objects expose as operations of their own
// (SeasonalPeriods, QimenChart); inherit publicly to get both under their names.
struct CycleIndexes {
    static constexpr int stemIndex(std::string_view text) { return almanac::stemIndex(text); }
    static constexpr int branchIndex(std::string_view text) { return almanac::branchIndex(text); }
};

}  // namespace almanac

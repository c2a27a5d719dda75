// The one UTF-8 stepping rule: whole characters, and how broken bytes are counted.
#include "utf8/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Steps through the text by the length charLengthAt gives at each position and records each step;
// the loop ends only because every step is at least 1 and the steps sum to text.size().
std::vector<std::size_t> lengths(std::string_view text) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < text.size(); i += utf8::charLengthAt(text, i))
        out.push_back(utf8::charLengthAt(text, i));
    return out;
}

TEST(Utf8, StepsByCharacterAndCountsEachBrokenPieceOnce) {
    using L = std::vector<std::size_t>;
    struct Case {
        const char* what;
        std::string text;
        L steps;
    };
    // Each case lists the step lengths expected from lengths(). charCount must equal the number of
    // steps, so a broken piece counts as one character: "\xE5\x8C" then "a" steps 2 then 1, giving
    // a count of 2.
    const Case cases[] = {
        {"ASCII", "ab", L{1, 1}},
        {"two, three and four bytes", "\xC3\xA9\xE5\x8C\x97\xF0\x9F\x98\x80", L{2, 3, 4}},
        {"bytes 0xF8-0xFF open nothing", "\xF8\xF9\xFB\xFC\xFD\xFE\xFF", L{1, 1, 1, 1, 1, 1, 1}},
        {"0xF8-0xFF do not take the continuation bytes after them",
         "\xFC\x80\x80"
         "a",
         L{1, 1, 1, 1}},
        {"a stray continuation byte",
         "\x80\xBF"
         "a",
         L{1, 1, 1}},
        {"a sequence cut short by the end", std::string("a\xE5\x8C", 3), L{1, 2}},
        {"a sequence cut short by the next character",
         "\xE5\x8C"
         "a",
         L{2, 1}},
        {"a lead byte alone before a whole character", "\xE5\xE5\x8C\x97", L{1, 3}},
        {"no sequence runs past its own length", "\xC3\xA9\xA9", L{2, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lengths(c.text), c.steps) << c.what;
        EXPECT_EQ(utf8::charCount(c.text), c.steps.size()) << c.what;
    }
}

// Only a complete, well-formed sequence at the position is whole. A sequence cut short by the end,
// a stray continuation byte and 0xFF all fail.
TEST(Utf8, TellsWholeCharactersFromBrokenOnes) {
    EXPECT_TRUE(utf8::isWholeCharAt("a", 0));
    EXPECT_TRUE(utf8::isWholeCharAt("\xE5\x8C\x97", 0));
    EXPECT_FALSE(utf8::isWholeCharAt("\xE5\x8C", 0));
    EXPECT_FALSE(utf8::isWholeCharAt("\x80", 0));
    EXPECT_FALSE(utf8::isWholeCharAt("\xFF", 0));
}

TEST(Utf8, AdvanceStopsAtTheEndOfTheText) {
    // Seven bytes: '<', 'h', '3', one three-byte character, then '>', so five characters in all.
    constexpr std::string_view text = "<h3\xE5\x8C\x97>";
    // Passing '<', 'h', '3' and the three-byte character lands on byte 6. From byte 3, two
    // characters end exactly at size 7, which is allowed; a sixth character from 0 does not exist,
    // so npos.
    EXPECT_EQ(utf8::advance(text, 0, 4), 6u);
    EXPECT_EQ(utf8::advance(text, 3, 2), text.size());
    EXPECT_EQ(utf8::advance(text, 0, 6), std::string_view::npos);
    EXPECT_EQ(utf8::advance(text, 0, 0), 0u);
}

TEST(Utf8, ShowableTextHasNoControlsAndNoBrokenBytes) {
    struct Case {
        std::string_view text;
        bool showable;
    };
    // Rejected are C0 controls, DEL, C1 controls U+0080–U+009F, overlong forms, surrogates,
    // truncated sequences and code points past U+10FFFF. The empty string is showable.
    constexpr Case cases[] = {
        {"", true},
        {"国庆节", true},
        {"Día del Trabajo \xF0\x9F\x98\x80", true},
        {"tab\there", false},
        {"line\r\nbreak", false},
        {"\x1B]0;title\x07", false},
        {"del\x7F", false},
        {"\xC2\x85", false},  // NEL, a C1 control
        {"\xC2\x9B"
         "2J",
         false},                      // CSI
        {"\xC2\xA0", true},           // no-break space, the first character after C1
        {"\xC0\xAF", false},          // an overlong '/'
        {"\xE0\x80\xAF", false},      // another
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xE5\x9B", false},          // cut short
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::isShowableText(c.text), c.showable) << c.text;
}

// Requires charCount to be usable in constant expressions; each of the two characters is three
// bytes.
static_assert(utf8::charCount("甲子") == 2, "usable while a table is built");

}  // namespace

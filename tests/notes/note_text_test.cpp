// Note wrapping and normalisation: line widths, CR LF, full-width forms, odd input.
#include "notes/note_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds n copies of unit, and an empty string when n is zero or less. The width cases state their
// lengths as counts through it.
std::string repeat(const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

// The cases show the widths: a Chinese character, an emoji, a control character or a typed CR LF
// counts 2, and an ASCII letter or a star counts 1. A break goes before the next character once
// the line so far is wider than 34. A line can therefore end at 35 or 36. For example, 17 Chinese
// characters reach 34, so an 18th still fits (36), and only the 19th breaks.
TEST(WrapNoteText, BreaksOnceALineIsWiderThan34) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    const Case cases[] = {
        {"blanks trimmed at both ends", "   买牛奶  ", "买牛奶"},
        {"only blanks", "     ", ""},
        {"40 Chinese characters: 18, 18 and 4", repeat("字", 40),
         repeat("字", 18) + "\r\n" + repeat("字", 18) + "\r\n" + repeat("字", 4)},
        {"80 ASCII letters: 35, 35 and 10", repeat("a", 80),
         repeat("a", 35) + "\r\n" + repeat("a", 35) + "\r\n" + repeat("a", 10)},
        {"exactly 35 letters stay one line", repeat("b", 35), repeat("b", 35)},
        {"mixed: 17 Chinese + 1 letter is 35 wide", repeat("中", 17) + "x" + "y",
         repeat("中", 17) + "x\r\ny"},
        {"a typed CR LF counts 2 and does not restart the width", repeat("a", 33) + "\r\n" + "bc",
         repeat("a", 33) + "\r\n\r\nbc"},
        {"a lone LF is kept and counts 2", repeat("a", 33) + "\n" + "bc",
         repeat("a", 33) + "\n\r\nbc"},
        {"full-width letter and comma become ASCII", "Ａ，ｚ～　！", "A,z~ !"},
        {"yen and overline stand for $ and ~", "￥5￣", "$5~"},
        {"stars become * and count 1", repeat("★", 35) + "☆", repeat("*", 35) + "\r\n*"},
        {"full-width apostrophe becomes the ASCII one", "it＇s", "it's"},
        {"emoji count 2 and stay", repeat("😀", 18) + "x", repeat("😀", 18) + "\r\nx"},
        {"bytes that are not UTF-8 stay", std::string("\xff\xfe", 2), std::string("\xff\xfe", 2)},
        {"control characters stay and count 2", repeat("\x01", 18) + "z",
         repeat("\x01", 18) + "\r\nz"},
    };
    // Each row's name goes into the failure message, so a failing case can be told apart from the
    // others.
    for (const Case& c : cases) EXPECT_EQ(notes::wrapNoteText(c.in), c.out) << c.what;
}

TEST(WrapNoteText, HundredThousandCharactersLoseNothing) {
    std::string in;
    while (in.size() < 300000) in += "便签note'; -- 😀";
    const std::string out = notes::wrapNoteText(in);
    std::string joined;
    // Only exact "\r\n" pairs are skipped. The repeated unit holds no CR or LF and has no blanks
    // at either end, so joined matches in only if wrapping inserted breaks and changed no byte.
    for (size_t i = 0; i < out.size(); ++i) {
        if (out.compare(i, 2, "\r\n") == 0) {
            ++i;
            continue;
        }
        joined += out[i];
    }
    EXPECT_EQ(joined, in);
    // A longer output proves that at least one break went in, so the comparison above is not
    // passing on an unwrapped copy.
    EXPECT_GT(out.size(), in.size());
}

// Only blanks make a note empty. A bare CR LF already counts as content.
TEST(NoteContent, AnythingButBlanksCounts) {
    EXPECT_FALSE(notes::hasNoteContent(""));
    EXPECT_FALSE(notes::hasNoteContent("    "));
    EXPECT_TRUE(notes::hasNoteContent("  x "));
    EXPECT_TRUE(notes::hasNoteContent("\r\n"));
}

}  // namespace

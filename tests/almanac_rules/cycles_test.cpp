// The stem, branch and whole-character helpers every rule object reads its tables with.
#include "almanac/rules/cycles.h"

#include <gtest/gtest.h>

#include <string_view>

namespace almanac {
namespace {

// Expected 1-based positions, where 0 means the text is not a single stem or branch.
struct IndexCase {
    std::string_view text;
    int stem;
    int branch;
};

// Every case is checked against both the free functions and the CycleIndexes members, so the two
// must agree. A two-character text such as "甲子" gives 0 for both, because only one whole character
// can be a stem or branch.
TEST(CycleIndexes, StemAndBranchPositionsAreOneBasedAndZeroWhenAbsent) {
    const IndexCase cases[] = {
        {"甲", 1, 0},
        {"癸", 10, 0},
        {"庚", 7, 0},
        {"子", 0, 1},
        {"亥", 0, 12},
        {"未", 0, 8},
        {"", 0, 0},
        {"甲子", 0, 0},
        {"建", 0, 0},
        {"a", 0, 0},
        // A stem's leading bytes alone are not a stem.
        {std::string_view("甲", 2), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stemIndex(c.text), c.stem) << c.text;
        EXPECT_EQ(branchIndex(c.text), c.branch) << c.text;
        EXPECT_EQ(CycleIndexes::stemIndex(c.text), c.stem) << c.text;
        EXPECT_EQ(CycleIndexes::branchIndex(c.text), c.branch) << c.text;
    }
}

// charAt is 1-based, so the s-th character of kStems must map back to s; the same holds for the
// twelve branches.
TEST(CycleIndexes, EveryStemAndBranchRoundTrips) {
    for (int s = 1; s <= 10; ++s) EXPECT_EQ(stemIndex(charAt(cal::kStems, s)), s);
    for (int b = 1; b <= 12; ++b) EXPECT_EQ(branchIndex(charAt(cal::kBranches, b)), b);
}

// charAt returns an empty text for position 0 and for any position past the last character. In
// "a甲," an ASCII letter, a CJK character and a comma each count as one.
TEST(WholeCharacters, CountAndPickByCodePointNotByte) {
    EXPECT_EQ(charCount("甲子"), 2);
    EXPECT_EQ(charCount("a甲,"), 3);
    EXPECT_EQ(charCount(""), 0);
    EXPECT_EQ(charAt("甲子", 2), "子");
    EXPECT_EQ(charAt("甲子", 3), "");
    EXPECT_EQ(charAt("甲子", 0), "");
    // A text cut inside a character still ends: the stray bytes count one each.
    EXPECT_EQ(charCount(std::string_view("甲子", 4)), 2);
}

// A pillar is valid only as exactly one stem followed by one branch. The bad list covers empty
// text, one character, a reversed pair, three characters, two stems, and ASCII.
TEST(Pillars, SplitOnlyAStemFollowedByABranch) {
    const Pillar p = splitPillar("癸亥");
    EXPECT_TRUE(p.valid());
    EXPECT_EQ(p.stem, "癸");
    EXPECT_EQ(p.branch, "亥");
    EXPECT_EQ(p.stemIndex, 10);
    EXPECT_EQ(p.branchIndex, 12);
    for (std::string_view bad : {"", "甲", "子甲", "甲子丑", "甲甲", "ab"}) {
        EXPECT_FALSE(splitPillar(bad).valid()) << bad;
    }
}

// A value matches only whole entries of its own width. So "丁巳己巳" holds "丁巳" and "己巳", and also the
// single "巳". "巳己", though, spans the seam between its two pillars, so it is not held. An empty
// entry or an empty value never matches.
TEST(TableEntries, HoldWholeValuesOfTheValuesOwnWidth) {
    struct Case {
        std::string_view entry, value;
        bool held;
    } const cases[] = {
        {"申", "申", true},         {"申", "酉", false},         {"子丑", "子", true},
        {"子丑", "丑", true},       {"子丑", "子丑", true},      {"丁巳己巳", "丁巳", true},
        {"丁巳己巳", "己巳", true}, {"丁巳己巳", "巳己", false}, {"丁巳己巳", "巳", true},
        {"甲寅", "甲", true},       {"申", "", false},           {"", "申", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holdsValue(c.entry, c.value), c.held) << c.entry << " " << c.value;
}

// Built at compile time. A run of spaces, such as the two before 亥, splits only once, and "、"
// stays inside its entry.
TEST(TableRows, SplitAtSpacesIntoExactlyTheirEntries) {
    constexpr auto row = tableRow<4>("申、辰 巳 午、戌  亥");
    EXPECT_EQ(row[0], "申、辰");
    EXPECT_EQ(row[1], "巳");
    EXPECT_EQ(row[2], "午、戌");
    EXPECT_EQ(row[3], "亥");
}

}  // namespace
}  // namespace almanac

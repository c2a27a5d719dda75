// The twelve omen readings of a double-hour.
#include "almanac/rules/omen_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "almanac/rules/cycles.h"

namespace almanac {
namespace {

using Reading = std::string (OmenReadings::*)(std::string_view) const;

// Each entry pairs a member-function pointer with its operation name, used only in failure
// messages, and the title its reading must start with.
struct Omen {
    const char* operation;
    Reading read;
    std::string_view title;
};

// The operations in the order the sheet shows them, with their titles.
const Omen kOmens[] = {
    {"readEyeTwitch", &OmenReadings::readEyeTwitch, "眼跳占:"},
    {"readFaceFlush", &OmenReadings::readFaceFlush, "面热占:"},
    {"readEarRinging", &OmenReadings::readEarRinging, "耳鸣占:"},
    {"readEarBurning", &OmenReadings::readEarBurning, "耳热占:"},
    {"readFireFlare", &OmenReadings::readFireFlare, "火逸占:"},
    {"readPotHum", &OmenReadings::readPotHum, "釜鸣占:"},
    {"readClothesSnag", &OmenReadings::readClothesSnag, "衣留占:"},
    {"readDogHowl", &OmenReadings::readDogHowl, "犬嚎占:"},
    {"readSneeze", &OmenReadings::readSneeze, "嚏喷占:"},
    {"readFleshTremor", &OmenReadings::readFleshTremor, "肉颤占:"},
    {"readHeartStart", &OmenReadings::readHeartStart, "心惊占:"},
    {"readMagpieChatter", &OmenReadings::readMagpieChatter, "鹊噪占:"},
};

// Covers all twelve operations across all twelve branches, so 144 readings are checked.
TEST(OmenReadings, EachReadingIsItsTitleThenTheEntryOfThatHour) {
    const OmenReadings omens;
    for (const Omen& omen : kOmens) {
        for (int b = 1; b <= 12; ++b) {
            const std::string branch(charAt(cal::kBranches, b));
            const std::string text = (omens.*omen.read)(branch);
            // rfind with a start position of 0 returns 0 only when the text begins with the
            // prefix, so this is a starts-with check on title, branch and then "时:".
            EXPECT_EQ(text.rfind(std::string(omen.title) + branch + "时:", 0), 0u)
                << omen.operation << " " << branch << ": " << text;
            // charCount counts characters, not bytes: a title such as "眼跳占:" is 4, the branch with
            // "时:" is 3, so the entry itself must be longer than 4 characters.
            EXPECT_GT(charCount(text), 4 + 3 + 4) << omen.operation << " " << branch;
        }
    }
}

TEST(OmenReadings, ExactTextsWithTheirOwnSigns) {
    const OmenReadings omens;
    struct Case {
        Reading read;
        std::string_view branch, expected;
    } const cases[] = {
        {&OmenReadings::readEyeTwitch, "子", "眼跳占:子时:左有贵人，右有酒食。"},
        {&OmenReadings::readEyeTwitch, "辰", "眼跳占:辰时:左客人来，右损害事。"},
        {&OmenReadings::readEarBurning, "辰", "耳热占:辰时:主有财，吉；人通达，吉。"},
        // The one reading without a closing full stop.
        {&OmenReadings::readPotHum, "戌", "釜鸣占:戌时:主有小喜、亨通，大吉"},
        {&OmenReadings::readSneeze, "巳", "嚏喷占:巳时:主有吉人来求财。喜。"},
        {&OmenReadings::readMagpieChatter, "亥", "鹊噪占:亥时:主有口舌争斗之事。"},
        {&OmenReadings::readHeartStart, "未", "心惊占:未时:主有妇人思念，大吉。"},
    };
    // The expected text is printed on failure so that the case that failed can be identified.
    for (const auto& c : cases) EXPECT_EQ((omens.*c.read)(c.branch), c.expected) << c.expected;
}

TEST(OmenReadings, ATextThatIsNotABranchGivesAnEmptyReading) {
    const OmenReadings omens;
    // Every one of these must give an empty reading: the empty string, a stem, two branches, a
    // branch with "时" after it, and ASCII.
    for (std::string_view bad : {"", "甲", "子丑", "子时", "x"}) {
        for (const Omen& omen : kOmens)
            EXPECT_EQ((omens.*omen.read)(bad), "") << omen.operation << " " << bad;
    }
    // branchIndex counts from 1, so 亥 is 12, and 0 marks a text that is not a branch.
    EXPECT_EQ(OmenReadings::branchIndex("亥"), 12);
    EXPECT_EQ(OmenReadings::branchIndex("甲"), 0);
}

}  // namespace
}  // namespace almanac

// Omen readings: twelve readings of small bodily and household omens by the double-hour they happen
// in.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "almanac/rules/cycles.h"

namespace almanac {

// Each reading takes the one-character hour branch and gives the omen's title followed
// directly by the reading of that hour ("眼跳占:" + "子时:左有贵人，右有酒食。"); a text that is
// not a branch gives an empty reading. Only the hour branch counts.
class OmenReadings {
public:
    struct Omen {
        std::string_view title;
        std::array<std::string_view, 12> readings;  // 子 to 亥, each opening with its hour
    };

    static constexpr int branchIndex(std::string_view text) { return almanac::branchIndex(text); }

    [[nodiscard]] std::string readEyeTwitch(std::string_view hourBranch) const {
        return read(kEyeTwitch, hourBranch);
    }
    [[nodiscard]] std::string readFaceFlush(std::string_view hourBranch) const {
        return read(kFaceFlush, hourBranch);
    }
    [[nodiscard]] std::string readEarRinging(std::string_view hourBranch) const {
        return read(kEarRinging, hourBranch);
    }
    [[nodiscard]] std::string readEarBurning(std::string_view hourBranch) const {
        return read(kEarBurning, hourBranch);
    }
    [[nodiscard]] std::string readFireFlare(std::string_view hourBranch) const {
        return read(kFireFlare, hourBranch);
    }
    [[nodiscard]] std::string readPotHum(std::string_view hourBranch) const {
        return read(kPotHum, hourBranch);
    }
    [[nodiscard]] std::string readClothesSnag(std::string_view hourBranch) const {
        return read(kClothesSnag, hourBranch);
    }
    [[nodiscard]] std::string readDogHowl(std::string_view hourBranch) const {
        return read(kDogHowl, hourBranch);
    }
    [[nodiscard]] std::string readSneeze(std::string_view hourBranch) const {
        return read(kSneeze, hourBranch);
    }
    [[nodiscard]] std::string readFleshTremor(std::string_view hourBranch) const {
        return read(kFleshTremor, hourBranch);
    }
    [[nodiscard]] std::string readHeartStart(std::string_view hourBranch) const {
        return read(kHeartStart, hourBranch);
    }
    [[nodiscard]] std::string readMagpieChatter(std::string_view hourBranch) const {
        return read(kMagpieChatter, hourBranch);
    }

private:
    static const Omen kEyeTwitch;
    static const Omen kFaceFlush;
    static const Omen kEarRinging;
    static const Omen kEarBurning;
    static const Omen kFireFlare;
    static const Omen kPotHum;
    static const Omen kClothesSnag;
    static const Omen kDogHowl;
    static const Omen kSneeze;
    static const Omen kFleshTremor;
    static const Omen kHeartStart;
    static const Omen kMagpieChatter;

    static std::string read(const Omen& omen, std::string_view hourBranch);
};

}  // namespace almanac

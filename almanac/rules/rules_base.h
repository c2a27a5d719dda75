// The common shape of the rule objects that turn one day's values into one text:
// construct, compute once, read resultText once, release.
#pragma once

#include <string>

#include "almanac/rules/cycles.h"

namespace almanac {

// Base of PengzuTaboos, DayEvilSpirits, DayGoodSpirits and HourSpirits. The rule tables are
// static constants of each object's unit, built once for the program, so copying an object
// copies only its last inputs and its result text.
class TextRule {
public:
    // A copy of the text of the last compute; empty before the first one.
    [[nodiscard]] std::string resultText() const { return result_; }

protected:
    // Each compute starts from an empty text (keeping the buffer, so repeated use does not
    // allocate again).
    void clearResult() { result_.clear(); }

    std::string result_;
};

}  // namespace almanac

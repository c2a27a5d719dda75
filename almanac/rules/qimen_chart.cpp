// QimenChart: the dun and 局 of a moment from the solar terms and the day cycle, and the
// rotation of stars, doors and spirits over the nine palaces.
#include "almanac/rules/qimen_chart.h"

#include <cstdint>
#include <string>

#include "calendar/solarterms.h"
#include "calendar/texts.h"

namespace almanac {

namespace {

constexpr auto kDunNames = tableRow<2>("阴遁 阳遁");
constexpr auto kNumerals = tableRow<9>("一 二 三 四 五 六 七 八 九");
constexpr auto kYangEarthStems = tableRow<9>("戊 己 庚 辛 壬 癸 丁 丙 乙");
constexpr auto kYinEarthStems = tableRow<9>("戊 乙 丙 丁 癸 壬 辛 庚 己");
constexpr auto kHomeDoors = tableRow<9>("休 死 伤 杜 中 开 惊 生 景");
constexpr auto kHomeStars = tableRow<9>("天蓬 天芮 天冲 天辅 天禽 天心 天柱 天任 天英");
constexpr auto kYangSpirits = tableRow<9>("值符 螣蛇 太阴 六合 勾陈 太常 朱雀 九地 九天");
constexpr auto kYinSpirits = tableRow<9>("值符 九天 九地 玄武 太常 白虎 六合 太阴 螣蛇");
constexpr auto kDoorsInOrder = tableRow<8>("休 生 伤 杜 景 死 惊 开");
constexpr std::string_view kYiOrder = "戊己庚辛壬癸丁丙乙";

// The 局 of 上元, 中元, 下元 for the terms of each row (two terms run together share one).
struct JuRow {
    std::string_view terms;
    std::array<int, 3> triple;
};
constexpr JuRow kJuTriples[] = {
    {"冬至惊蛰", {1, 7, 4}}, {"夏至白露", {9, 3, 6}}, {"小寒", {2, 8, 5}},
    {"小暑", {8, 2, 5}},     {"大寒春分", {3, 9, 6}}, {"大暑秋分", {7, 1, 4}},
    {"立春", {8, 5, 2}},     {"立秋", {2, 5, 8}},     {"雨水", {9, 6, 3}},
    {"处暑", {1, 4, 7}},     {"清明立夏", {4, 1, 7}}, {"寒露立冬", {6, 9, 3}},
    {"谷雨小满", {5, 2, 8}}, {"霜降小雪", {5, 8, 2}}, {"芒种", {6, 3, 9}},
    {"大雪", {4, 7, 1}},
};

// The 局 triples by term number (1 = 立春 … 24 = 大寒), built once from the rows above.
const std::array<std::array<int, 3>, 25>& juTriplesByTerm() {
    static const std::array<std::array<int, 3>, 25> byTerm = [] {
        std::array<std::array<int, 3>, 25> t{};
        for (int n = 1; n <= 24; ++n) {
            const std::string_view name = cal::termName(cal::term(n));
            for (const JuRow& row : kJuTriples) {
                if (holdsValue(row.terms, name)) t[n] = row.triple;
            }
        }
        return t;
    }();
    return byTerm;
}

// 上元 and 中元 days: five days from each head day listed; every other day is 下元.
constexpr auto kUpperYuan = tableRow<20>(
    "甲子 乙丑 丙寅 丁卯 戊辰 己卯 庚辰 辛巳 壬午 癸未 甲午 乙未 丙申 丁酉 戊戌 己酉 庚戌 辛亥 "
    "壬子 癸丑");
constexpr auto kMiddleYuan = tableRow<20>(
    "己巳 庚午 辛未 壬申 癸酉 甲申 乙酉 丙戌 丁亥 戊子 己亥 庚子 辛丑 壬寅 癸卯 甲寅 乙卯 丙辰 "
    "丁巳 戊午");

// Yuan by sexagenary index 1-60 (0 unused), built once.
const std::array<int, 61>& yuanByIndex() {
    static const std::array<int, 61> byIndex = [] {
        std::array<int, 61> t{};
        t.fill(3);
        auto indexOf = [](std::string_view text) {
            const Pillar p = splitPillar(text);
            return cal::sexagenaryIndex(p.stemIndex, p.branchIndex);
        };
        for (std::string_view p : kUpperYuan) t[indexOf(p)] = 1;
        for (std::string_view p : kMiddleYuan) t[indexOf(p)] = 2;
        return t;
    }();
    return byIndex;
}

// The term number of each slot (see kTermSlots).
constexpr int slotTerm(int slot) {
    if (slot == 0) return 22;
    if (slot <= 24) return slot;
    if (slot == 25) return 23;
    if (slot == 26) return 24;
    return 10;
}

constexpr int termBefore(int termNumber) { return termNumber == 1 ? 24 : termNumber - 1; }

// The two seasons of the dun as term slots, with the dun each has by default: 冬至 of last year
// to 夏至 阳遁, 夏至 to 冬至 阴遁, 冬至 to next year's 夏至 阳遁.
struct Season {
    int start, end, yang;
};
constexpr Season kSeasons[] = {{0, 10, 1}, {10, 22, 0}, {22, 27, 1}};

// Term spans as slot pairs, 冬至 of last year → 小寒 → 大寒 → 立春 … 大雪 → 冬至 → next 小寒.
struct Span {
    int start, end;
};
constexpr std::array<Span, 25> kSpans = [] {
    std::array<Span, 25> s{};
    s[0] = {0, 23};
    s[1] = {23, 24};
    s[2] = {24, 1};
    for (int k = 1; k <= 21; ++k) s[2 + k] = {k, k + 1};
    s[24] = {22, 25};
    return s;
}();

// A palace number brought into 1-9 in palace order, through the centre.
constexpr int wrap(int r) { return ((r - 1) % 9 + 9) % 9 + 1; }

int64_t dayOf(cal::DateTime t) { return static_cast<int64_t>(cal::dateOnly(t).days); }

// The day pillar of the calendar date of an instant, without the 23:00 turn of the moment's
// own pillar: a term late in the evening still belongs to the day it falls on.
int datePillar(cal::DateTime instant) {
    const cal::CivilTime c = cal::civil(instant);
    return cal::dayPillarOfDate(c.year, c.month, c.day);
}

constexpr bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

QimenChart::QimenChart(cal::DateTime almanacMoment) : moment_(almanacMoment) {
    valid_ = cal::isValid(almanacMoment);
    if (!valid_) return;
    const cal::CivilTime c = cal::civil(almanacMoment);
    year_ = c.year;
    month_ = c.month;
    day_ = c.day;
    hour_ = c.hour;
    minute_ = c.minute;
    second_ = c.second;
    previousYear_ = year_ - 1;
    nextYear_ = year_ + 1;
    cal::fourPillarTexts(almanacMoment, &pillarTexts_[0], &pillarTexts_[1], &pillarTexts_[2],
                         &pillarTexts_[3]);
    cal::fourPillars(almanacMoment, &pillarIndexes_[0], &pillarIndexes_[1], &pillarIndexes_[2],
                     &pillarIndexes_[3]);

    terms_[0] = cal::solarTermTime(previousYear_, cal::term(22));
    for (int n = 1; n <= 24; ++n) terms_[n] = cal::solarTermTime(year_, cal::term(n));
    terms_[25] = cal::solarTermTime(nextYear_, cal::term(23));
    terms_[26] = cal::solarTermTime(nextYear_, cal::term(24));
    terms_[27] = cal::solarTermTime(nextYear_, cal::term(10));
}

void QimenChart::refresh() { computeChart(); }

void QimenChart::computeChart() {
    yang_ = 0;
    ju_ = 0;
    earthPlate_ = {};
    starPlate_ = {};
    doorPlate_ = {};
    stars_ = {};
    doors_ = {};
    hourStemPalace_ = 0;
    envoyPalace_ = 0;
    if (!valid_) return;

    const cal::DateTime m = moment_;
    auto contains = [&](int from, int to) { return terms_[from] <= m && m < terms_[to]; };

    // Dun: the season's own unless the days around its start or end say otherwise.
    const Season* season = nullptr;
    for (const Season& candidate : kSeasons) {
        if (contains(candidate.start, candidate.end)) season = &candidate;
    }
    if (season == nullptr) return;
    const cal::DateTime a = terms_[season->start];
    const cal::DateTime b = terms_[season->end];
    const int64_t x = dayOf(m) - dayOf(a);
    const int64_t y = dayOf(m) - dayOf(b);
    bool other;
    if (x < 6) {
        const int64_t v = datePillar(a) + x;
        other = v >= 51 && v <= 60;
    } else if (y <= -9) {
        other = false;
    } else {
        const int r = datePillar(b);
        other = inRange(r, 9, 15) || inRange(r, 25, 30) || inRange(r, 40, 45);
    }
    yang_ = other ? 1 - season->yang : season->yang;

    // 局: entry yuan of the triple of the current term, or of its neighbour when the moment
    // lies before the first switch date or on or after the second.
    const int q = yuanOfPillar(pillarTexts_[2]);
    for (const Span& span : kSpans) {
        if (!contains(span.start, span.end)) continue;
        const int c = compareWithHeads(terms_[span.start], terms_[span.end]);
        const int term = c < 0    ? termBefore(slotTerm(span.start))
                         : c == 0 ? slotTerm(span.start)
                                  : slotTerm(span.end);
        ju_ = juTriplesByTerm()[term][q - 1];
        break;
    }
    if (ju_ == 0) return;

    for (int i = 1; i <= 9; ++i) earthPlate_[i - 1] = wrap(ju_ + i - 1);
    const int chief = chiefHomePalace();
    hourStemPalace_ = hourStemPalace();
    envoyPalace_ = envoyPalace();
    for (int i = 1; i <= 9; ++i) {
        stars_[i - 1] = homeStar(wrap(chief + i - 1));
        doors_[i - 1] = homeDoor(wrap(chief + i - 1));
        starPlate_[i - 1] = wrap(hourStemPalace_ + i - 1);
        doorPlate_[i - 1] = wrap(envoyPalace_ + i - 1);
    }
}

void QimenChart::showChart(QimenBoard& board) const {
    if (ju_ == 0) {
        for (int p = 1; p <= 9; ++p) board.setPalaceText(p, "");
        board.setSummaryText("");
        return;
    }
    const std::string gap = "\r\n\r\n";
    // The earth plate covers all nine palaces, so this first pass also clears the last chart.
    for (int i = 1; i <= 9; ++i) board.setPalaceText(earthPlate_[i - 1], earthStem(i));
    for (int j = 1; j <= 9; ++j) {
        const int p = starPlate_[j - 1];
        board.setPalaceText(p, std::string(stars_[j - 1]) + gap + board.palaceText(p));
    }
    for (int k = 1; k <= 9; ++k) {
        const int p = doorPlate_[k - 1];
        board.setPalaceText(p, std::string(doors_[k - 1]) + gap + board.palaceText(p));
    }
    for (int l = 1; l <= 9; ++l) {
        const int p = starPlate_[l - 1];
        board.setPalaceText(p, std::string(spirit(l)) + gap + board.palaceText(p));
    }
    board.setSummaryText(summaryText());
}

std::string QimenChart::summaryText() const {
    if (ju_ == 0) return {};
    std::string s(kDunNames[yang_]);
    s += juNumberText();
    s += "局 直符";
    s += stars_[0];
    s += "星落" + std::to_string(hourStemPalace_) + "宫 直使";
    s += doors_[0];
    s += "门落" + std::to_string(envoyPalace_) + "宫";
    return s;
}

std::string_view QimenChart::juNumberText() const {
    return ju_ >= 1 && ju_ <= 9 ? kNumerals[ju_ - 1].view() : std::string_view{};
}

int QimenChart::compareWithHeads(cal::DateTime s, cal::DateTime e) {
    alignTermsToHeads(s, e);
    const int64_t m = dayOf(moment_);
    if (m < dayOf(switchDates_[0])) return -1;
    if (m >= dayOf(switchDates_[1])) return 1;
    return 0;
}

// h counts the days since the last head day (甲子, 己卯, 甲午 or 己酉, fifteen apart); the
// switch date lies g days after the term's date.
void QimenChart::alignTermsToHeads(cal::DateTime s, cal::DateTime e) {
    const cal::DateTime ends[2] = {s, e};
    for (int k = 0; k < 2; ++k) {
        const int x = datePillar(ends[k]);
        const int h = (x - 1) % 15;
        const int g = h <= 8 ? h : 15 - h;
        switchDates_[k] = cal::addDays(cal::dateOnly(ends[k]), g);
    }
}

int QimenChart::yuanOfPillar(std::string_view pillar) {
    const Pillar p = splitPillar(pillar);
    return yuanByIndex()[cal::sexagenaryIndex(p.stemIndex, p.branchIndex)];
}

std::string_view QimenChart::earthStem(int i) const {
    if (i < 1 || i > 9) return {};
    return yang_ == 1 ? kYangEarthStems[i - 1] : kYinEarthStems[i - 1];
}

std::string_view QimenChart::doorInOrder(int i) {
    return i >= 1 && i <= 8 ? kDoorsInOrder[i - 1].view() : std::string_view{};
}

std::string_view QimenChart::homeDoor(int palace) {
    return palace >= 1 && palace <= 9 ? kHomeDoors[palace - 1].view() : std::string_view{};
}

std::string_view QimenChart::homeStar(int palace) {
    return palace >= 1 && palace <= 9 ? kHomeStars[palace - 1].view() : std::string_view{};
}

std::string_view QimenChart::spirit(int i) const {
    if (i < 1 || i > 9) return {};
    return yang_ == 1 ? kYangSpirits[i - 1] : kYinSpirits[i - 1];
}

// 甲 hides under the 仪 of its 旬, and the 旬 numbers run in 仪 order: 甲子 戊, 甲戌 己, 甲申 庚,
// 甲午 辛, 甲辰 壬, 甲寅 癸.
int QimenChart::yiIndex(std::string_view stem) const {
    if (stem == "甲") return xunNumber(pillarTexts_[3]);
    return charPosition(kYiOrder, stem);
}

int QimenChart::xunNumber(std::string_view pillar) {
    const Pillar p = splitPillar(pillar);
    const int d = ((p.branchIndex - p.stemIndex) % 12 + 12) % 12;
    switch (d) {
        case 0:
            return 1;
        case 10:
            return 2;
        case 8:
            return 3;
        case 6:
            return 4;
        case 4:
            return 5;
        default:
            return 6;
    }
}

int QimenChart::chiefHomePalace() const {
    if (ju_ == 0) return 0;
    const int k = xunNumber(pillarTexts_[3]);
    return yang_ == 1 ? wrap(ju_ + k - 1) : wrap(ju_ + 1 - k);
}

int QimenChart::hourStemPalace() const {
    if (ju_ == 0) return 0;
    const int y = yiIndex(charAt(pillarTexts_[3], 1));
    return yang_ == 1 ? wrap(ju_ + y - 1) : wrap(ju_ + 1 - y);
}

int QimenChart::envoyPalace() const {
    if (ju_ == 0) return 0;
    const int n = stemIndex(charAt(pillarTexts_[3], 1));
    const int chief = chiefHomePalace();
    return yang_ == 1 ? wrap(chief + n - 1) : wrap(chief - n + 1);
}

}  // namespace almanac

// The fixed vocabulary of the day sheet: names, verdicts, verses, advice and star sequences.
// Every table is 1-based through entryAt(); an index outside a table gives "".
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace almanac {

template <std::size_t N>
constexpr std::string_view entryAt(const std::array<std::string_view, N>& table, int i) {
    return i >= 1 && i <= static_cast<int>(N) ? table[static_cast<std::size_t>(i - 1)]
                                              : std::string_view{};
}

// Stars are named by their number 1-9.
inline constexpr std::array<std::string_view, 9> nineStarNames{
    "一白", "二黑", "三碧", "四绿", "五黄", "六白", "七赤", "八白", "九紫"};

// A run of stars from `first`, ascending (…8, 9, 1…) or descending (…2, 1, 9…).
struct StarSequence {
    int first;
    bool ascending;
};
// The star at position n (1-based) of a sequence.
constexpr int starAt(StarSequence s, int n) {
    const int step = s.ascending ? (n - 1) : -(n - 1);
    return (((s.first - 1 + step) % 9) + 9) % 9 + 1;
}

// By weekday number, 1 = Sunday.
inline constexpr std::array<std::string_view, 7> weekdayNames{
    "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

struct ConstellationBound {
    int limit;
    std::string_view upToLimit;
    std::string_view afterLimit;
};
// By Gregorian month.
inline constexpr std::array<ConstellationBound, 12> constellationBounds{{
    {20, "魔羯座", "水瓶座"},
    {19, "水瓶座", "双鱼座"},
    {20, "双鱼座", "白羊座"},
    {20, "白羊座", "金牛座"},
    {21, "金牛座", "双子座"},
    {21, "双子座", "巨蟹座"},
    {22, "巨蟹座", "狮子座"},
    {23, "狮子座", "处女座"},
    {23, "处女座", "天秤座"},
    {23, "天秤座", "天蝎座"},
    {22, "天蝎座", "射手座"},
    {21, "射手座", "魔羯座"},
}};

// Padded to three characters' width so the four pillar columns line up.
inline constexpr std::array<std::string_view, 12> growthStageNames{
    " 长生 ", " 沐浴 ", " 冠带 ", " 临官 ", " 帝旺 ", "  衰  ",
    "  病  ", "  死  ", "  库  ", "  绝  ", "  胎  ", "  养  "};

struct GrowthOrigin {
    int branch;  // where 长生 falls, 子 = 1
    bool forward;
};
// By stem, 甲 = 1.
inline constexpr std::array<GrowthOrigin, 10> growthStageOrigins{{
    {12, true},   // 甲 亥
    {7, false},   // 乙 午
    {3, true},    // 丙 寅
    {10, false},  // 丁 酉
    {3, true},    // 戊 寅
    {10, false},  // 己 酉
    {6, true},    // 庚 巳
    {1, false},   // 辛 子
    {9, true},    // 壬 申
    {4, false},   // 癸 卯
}};

// By branch, 子 = 1.
inline constexpr std::array<std::string_view, 12> hiddenStemTexts{
    "  癸  ", "己癸辛", "甲丙戊", "  乙  ", "乙戊癸", "庚丙戊",
    " 丁己 ", "乙己丁", "庚戊壬", "  辛  ", "辛丁戊", " 甲壬 "};

// By the branch of the lunar year; the first opens with an ASCII parenthesis.
inline constexpr std::array<std::string_view, 12> taisuiClashTexts{
    "午(属马）人犯太岁",  "未（属羊）人犯太岁", "申（属猴）人犯太岁", "酉（属鸡）人犯太岁",
    "戌（属狗）人犯太岁", "亥（属猪）人犯太岁", "子（属鼠）人犯太岁", "丑（属牛）人犯太岁",
    "寅（属虎）人犯太岁", "卯（属兔）人犯太岁", "辰（属龙）人犯太岁", "巳（属蛇）人犯太岁"};

// A text shared by a group of branches (the branches as one text).
struct BranchGroupText {
    std::string_view branches;
    std::string_view text;
};

inline constexpr std::array<BranchGroupText, 4> shaDirectionTexts{{
    {"子辰申", "煞在南,离宫位"},
    {"寅午戌", "煞在北,坎宫位"},
    {"卯未亥", "煞在西,兑宫位"},
    {"丑巳酉", "煞在东,震宫位"},
}};

struct YearStarGroup {
    std::string_view pillars;  // two characters each; empty for the last group
    int star1924to1983;
    int star1984to2043;
    int starOtherYears;
};
// Searched 1 to 8; a pillar found in none belongs to group 9.
inline constexpr std::array<YearStarGroup, 9> yearStarGroups{{
    {"甲子癸酉壬午辛卯庚子己酉戊午", 4, 7, 1},
    {"乙丑甲戌癸未壬辰辛丑庚戌己未", 3, 6, 9},
    {"丙寅乙亥甲申癸巳壬寅辛亥庚申", 2, 5, 8},
    {"丁卯丙子乙酉甲午癸卯壬子辛酉", 1, 4, 7},
    {"戊辰丁丑丙戌乙未甲辰癸丑壬戌", 9, 3, 6},
    {"己巳戊寅丁亥丙申乙巳甲寅癸亥", 8, 2, 5},
    {"庚午己卯戊子丁酉丙午乙卯", 7, 1, 4},
    {"辛未庚辰己丑戊戌丁未丙辰", 6, 9, 3},
    {"", 5, 8, 2},  // 壬申 辛巳 庚寅 己亥 戊申 丁巳
}};

// By quarter of the lunar year (months 1-3, 4-6, 7-9, 10-12).
inline constexpr std::array<std::string_view, 4> seasonTexts{"春季 ", "夏季 ", "秋季 ", "冬季 "};

// By the branch of the month pillar.
inline constexpr std::array<BranchGroupText, 3> monthRankTexts{{
    {"寅巳申亥", "孟月"},
    {"子卯午酉", "仲月"},
    {"丑辰未戌", "季月"},
}};

struct MonthStarRow {
    std::string_view yearBranches;
    std::array<int, 12> stars;  // by lunar month
};
// The last row is the default for any other branch.
inline constexpr std::array<MonthStarRow, 3> monthStarRows{{
    {"子午卯酉", {8, 7, 6, 5, 4, 3, 2, 1, 9, 8, 7, 6}},
    {"辰戌丑未", {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3}},
    {"寅申巳亥", {2, 1, 9, 8, 7, 6, 5, 4, 3, 2, 1, 9}},
}};

// By lunar month.
inline constexpr std::array<std::string_view, 12> monthEstablishmentTexts{
    "正月建寅", "二月建卯", "三月建辰", "四月建巳", "五月建午", "六月建未",
    "七月建申", "八月建酉", "九月建戌", "十月建亥", "冬月建子", "腊月建丑"};

struct MonthTermPair {
    std::string_view firstLabel;
    int firstTerm;  // termNumber
    std::string_view secondLabel;
    int secondTerm;
};
// By Gregorian month; December's second label alone has no leading space.
inline constexpr std::array<MonthTermPair, 12> monthTermPairs{{
    {"小寒：", 23, " 大寒：", 24},
    {"立春：", 1, " 雨水：", 2},
    {"惊蛰：", 3, " 春分：", 4},
    {"清明：", 5, " 谷雨：", 6},
    {"立夏：", 7, " 小满：", 8},
    {"芒种：", 9, " 夏至：", 10},
    {"小暑：", 11, " 大暑：", 12},
    {"立秋：", 13, " 处暑：", 14},
    {"白露：", 15, " 秋分：", 16},
    {"寒露：", 17, " 霜降：", 18},
    {"立冬：", 19, " 小雪：", 20},
    {"大雪：", 21, "冬至：", 22},
}};

// The twelve day officers in cycle order, one character each (建 = 1).
inline constexpr std::string_view officerNames = "建除满平定执破危成收开闭";

struct OfficerDeeds {
    std::string_view good;
    std::string_view bad;
};
// By officer; the traditional characters belong to the deeds.
inline constexpr std::array<OfficerDeeds, 12> officerDeeds{{
    {"出行,上任,会友,上书,见工", "动土,开仓,嫁娶,纳采"},
    {"除服,疗病,出行,拆卸,入宅", "求官,上任,开张,搬家,探病"},
    {"祈福,祭祀,结亲,开市,交易", "服药,求医,栽种,动土,迁移"},
    {"祭祀,修墳,涂泥,餘事勿取", "移徙,入宅,嫁娶,开市,安葬"},
    {"交易,立券,会友,签約,納畜", "种植,置业,卖田,掘井,造船"},
    {"祈福,祭祀,求子,结婚,立约", "开市,交易,搬家,远行"},
    {"求医,赴考,祭祀,餘事勿取", "动土,出行,移徙,开市,修造"},
    {"经营,交易,求官,納畜,動土", "登高,行船,安床,入宅,博彩"},
    {"祈福,入学,开市,求医,成服", "词讼,安門,移徙"},
    {"祭祀,求财,签约,嫁娶,订盟", "开市,安床,安葬,入宅,破土"},
    {"疗病,结婚,交易,入仓,求职", "安葬,动土,针灸"},
    {"祭祀,交易,收财,安葬", "宴会,安床,出行,嫁娶,移徙"},
}};
// "<font color=red>宜：</font>" + good + four spaces + "<font color=#003366>忌：</font>" + bad.
const std::array<std::string, 12>& officerAdviceTexts();

// By lunar day.
inline constexpr std::array<std::string_view, 30> moonPhaseNames{
    "新(朔)月", "既朔月",   "娥眉新月", "娥眉新月", "娥眉月",   "夕月",   "上弦月",   "上弦月",
    "九夜月",   "宵月",     "宵月",     "宵月",     "渐盈凸月", "小望月", "满(望)月", "既望月",
    "立待月",   "居待月",   "寝待月",   "更待月",   "渐亏凸月", "下弦月", "下弦月",   "有明月",
    "有明月",   "娥眉残月", "娥眉残月", "残月",     "晓月",     "晦月"};

// By the branch of the day pillar.
inline constexpr std::array<std::string_view, 12> dayClashTexts{
    "鼠日冲午（马）害未（羊）刑卯（兔）",   "牛日冲未（羊）害午（马）刑戌（狗）",
    "虎日冲申（猴）害巳（蛇）刑巳（蛇）",   "兔日冲酉（鸡）害辰（龙）刑子（鼠）",
    "龙日冲戌（狗）害卯(兔）自刑辰（龙）",  "蛇日冲亥（猪）害寅（虎）刑申（猴）",
    "马日冲子（鼠）害丑（牛）自刑午（马）", "羊日冲丑（牛）害子（鼠）刑丑（牛）",
    "猴日冲寅（虎）害亥（猪）刑寅（虎）",   "鸡日冲卯（兔）害戌（狗）自刑酉（鸡）",
    "狗日冲辰（龙）害酉（鸡）刑未（羊）",   "猪日冲巳（蛇）害申（猴）自刑亥（猪）"};

// By the decade of the sexagenary cycle (甲子 decade = 1).
inline constexpr std::array<std::string_view, 6> xunKongTexts{"戌亥", "申酉", "午未",
                                                              "辰巳", "寅卯", "子丑"};

struct DayStarSegment {
    int fromTerm;  // termNumber; segment 1 opens at 冬至 of the year before
    int toTerm;    // 0: open-ended
    StarSequence beforeJiazi;
    StarSequence fromJiazi;
};
inline constexpr std::array<DayStarSegment, 7> dayStarSegments{{
    {22, 2, {6, false}, {1, true}},
    {2, 6, {1, true}, {7, true}},
    {6, 10, {7, true}, {4, true}},
    {10, 14, {4, true}, {9, false}},
    {14, 18, {9, false}, {3, false}},
    {18, 22, {3, false}, {6, false}},
    {22, 0, {6, false}, {1, true}},
}};

// Lunar month and day, two digits each, of the Yang Gong taboo days.
inline constexpr std::string_view yangGongDates =
    "0113,0211,0309,0407,0505,0603,0701,0729,0827,0925,1023,1121,1219";
inline constexpr std::string_view yangGongMark = "<font color=#003366>杨公忌日</font>";

struct GodDirectionRow {
    std::string_view joy;
    std::string_view fortune;
    std::string_view wealth;
};
// By the stem of the day pillar; 喜神 and 福神 end with one space.
inline constexpr std::array<GodDirectionRow, 10> godDirectionTexts{{
    {"喜神：东北 ", "福神：东南 ", "财神：东北"},
    {"喜神：西北 ", "福神：东南 ", "财神：东北"},
    {"喜神：西南 ", "福神：正东 ", "财神：西南"},
    {"喜神：正南 ", "福神：正东 ", "财神：西南"},
    {"喜神：东南 ", "福神：正北 ", "财神：正北"},
    {"喜神：东北 ", "福神：正南 ", "财神：正北"},
    {"喜神：西北 ", "福神：西南 ", "财神：正东"},
    {"喜神：西南 ", "福神：西南 ", "财神：正东"},
    {"喜神：正南 ", "福神：西北 ", "财神：正南"},
    {"喜神：东南 ", "福神：正西 ", "财神：正南"},
}};

// The 28 lunar mansions in cycle order (角 = 1), built from mansionRows in tables.cpp:
// "<b>" + heading + "-" + verdict + "</b> <font color=#996600>释义:" + verse + "</font>".
const std::array<std::string, 28>& mansionTexts();

struct HourStarGroup {
    std::string_view dayBranches;
    StarSequence yang;  // 冬至 to 夏至, from the 子 hour
    StarSequence yin;   // 夏至 to 冬至
};
inline constexpr std::array<HourStarGroup, 3> hourStarGroups{{
    {"子午卯酉", {1, true}, {9, false}},
    {"辰戌丑未", {4, true}, {6, false}},
    {"寅申巳亥", {7, true}, {3, false}},
}};
// Entry 2g - 1 is the yang line of group g, entry 2g its yin line: twelve "branch【star】"
// entries split after 巳 by "<br><br>" and eleven spaces, the others by one space.
const std::array<std::string, 6>& hourStarLines();

}  // namespace almanac

// Composes the day sheet: engine values of the moment, the day elements, and one of each
// rule object for the spirits, hours, periods, the Qimen chart and the omen readings.
#include "almanac/sheet/composer.h"

#include "almanac/rules/day_evil_spirits.h"
#include "almanac/rules/day_good_spirits.h"
#include "almanac/rules/hour_spirits.h"
#include "almanac/rules/omen_readings.h"
#include "almanac/rules/pengzu_taboos.h"
#include "almanac/rules/qimen_chart.h"
#include "almanac/rules/seasonal_periods.h"
#include "almanac/sheet/elements.h"
#include "calendar/calendar.h"

namespace almanac {

namespace {

// Appends each piece in turn, with one allocation; numbers must be turned into text first.
template <class... Pieces>
void put(std::string& out, const Pieces&... pieces) {
    // Reserves the summed length of all pieces before appending. Every piece must convert to
    // std::string_view: a literal, a std::string or a view works, but an int does not compile, so
    // callers pass std::to_string results.
    out.reserve(out.size() + (std::string_view(pieces).size() + ...));
    (out.append(std::string_view(pieces)), ...);
}

// The chart's nine palace texts and summary, held as plain texts.
class TextBoard final : public QimenBoard {
public:
    // Palace k starts as the text of k, so palace 5 reads "5" until showChart writes or blanks it.
    TextBoard() {
        // As the window creates its palace items: each shows its number until a chart is written.
        for (int k = 1; k <= 9; ++k) palaces[static_cast<std::size_t>(k - 1)] = std::to_string(k);
    }
    // A palace number outside 1-9 reads back as an empty text rather than indexing the array.
    [[nodiscard]] std::string palaceText(int palace) const override {
        return palace >= 1 && palace <= 9 ? palaces[static_cast<std::size_t>(palace - 1)]
                                          : std::string{};
    }
    // Writes to palace numbers outside 1-9 are dropped without effect.
    void setPalaceText(int palace, std::string_view text) override {
        if (palace >= 1 && palace <= 9) palaces[static_cast<std::size_t>(palace - 1)] = text;
    }
    void setSummaryText(std::string_view text) override { summary = text; }

    // Index k-1 holds palace k. composeChart moves both members out, so the board is spent
    // afterwards.
    std::array<std::string, 9> palaces;
    std::string summary;
};

// The values of the moment that the sections share.
struct MomentValues {
    cal::CivilTime civil;
    cal::LunarDate lunar;
    // Days in the lunar month, with the leap flag taken into account. Thirty or more is shown as
    // 月大, anything less as 月小.
    int lunarMonthDays = 0;
    std::string year, month, day, hour;  // pillar texts
    // Single characters of the pillar texts: the second character is taken as the branch, and the
    // day pillar's first as its stem.
    std::string_view yearBranch, monthBranch, dayStem, dayBranch, hourBranch;
    int dayIndex = 0;
    std::string_view zodiacAnimal;
    int zodiacIndex = 0;
    std::string_view officer;
};

// Returns false when the lunar conversion, either pillar query or the day index fails, and may
// leave v partly filled. composeDaySheet then reports the moment as out of range.
bool readMoment(cal::DateTime m, MomentValues& v) {
    v.civil = cal::civil(m);
    if (!cal::toLunar(m, v.lunar)) return false;
    v.lunarMonthDays = cal::lunarMonthDays(v.lunar.year, v.lunar.month, v.lunar.leap);
    // From 23:00 the day and hour pillars are those of the next day; the lunar date is not.
    if (!cal::fourPillarTexts(m, &v.year, &v.month, &v.day, &v.hour)) return false;
    // Only the day index is asked for. A zero index counts as failure, since it is passed on to
    // xunKong and dayStar.
    if (!cal::fourPillars(m, nullptr, nullptr, &v.dayIndex, nullptr) || v.dayIndex == 0)
        return false;
    v.yearBranch = charAt(v.year, 2);
    v.monthBranch = charAt(v.month, 2);
    v.dayStem = charAt(v.day, 1);
    v.dayBranch = charAt(v.day, 2);
    v.hourBranch = charAt(v.hour, 2);
    // zodiacOfYear also writes the animal's index, which keys taisuiClash and shaDirection later.
    v.zodiacAnimal = cal::zodiacOfYear(v.lunar.year, &v.zodiacIndex);
    // The officer comes from the lunar month and the day branch. It then feeds both the advice
    // line and the Pengzu rule.
    v.officer = dayOfficer(v.lunar.month, v.dayBranch);
    return true;
}

// Hour and minute come from std::to_string without padding, so 09:05 reads "9点5分". 闰 is inserted
// between the year and the month name only for a leap month.
std::string lunarText(const MomentValues& v) {
    std::string out = "阴历";
    put(out, cal::lunarYearDigits(v.lunar.year), "年");
    if (v.lunar.leap) out += "闰";
    put(out, cal::lunarMonthName(v.lunar.month), cal::lunarDayName(v.lunar.day), "日",
        std::to_string(v.civil.hour), "点", std::to_string(v.civil.minute), "分");
    return out;
}

// put only appends, so every section must be empty on entry, as in the freshly built sheet
// composeDaySheet passes. The final page joins the sections in enum order, not in the order of the
// calls here.
void composeSections(cal::DateTime m, const MomentValues& v, const cal::HolidayCalendar& holidays,
                     std::array<std::string, kSheetSectionCount>& s) {
    auto at = [&s](SheetSection k) -> std::string& { return s[static_cast<std::size_t>(k)]; };

    // dayPeriodText(true) keeps the period on one line. With false, every character would be
    // followed by CR LF inside this HTML line.
    SeasonalPeriods periodsOfDay;
    periodsOfDay.setDate(m);
    put(at(SheetSection::moment), "<br> 所测时间：公历", dateTimeText(m), "  ",
        weekdayName(cal::weekday(m) + 1), "  ", constellationOf(v.civil.month, v.civil.day), "  ",
        periodsOfDay.dayPeriodText(true));
    // The separator and text are appended only when restDayText gives a non-empty text for the
    // date.
    if (const std::string rest =
            cal::restDayText(holidays.restDay(v.civil.year, v.civil.month, v.civil.day));
        !rest.empty())
        put(at(SheetSection::moment), "  ", rest);

    put(at(SheetSection::lunar), "<br><br>", " 所得农历：", lunarText(v));

    put(at(SheetSection::pillars), "<br><br>     四柱：", v.year, "年    ", v.month, "月    ",
        v.day, "日    ", v.hour, "时");

    put(at(SheetSection::stages), "<br><br>   十二宫：", growthStage(v.dayStem, v.yearBranch),
        "    ", growthStage(v.dayStem, v.monthBranch), "    ", growthStage(v.dayStem, v.dayBranch),
        "    ", growthStage(v.dayStem, v.hourBranch));

    put(at(SheetSection::hiddenStems), "<br><br> 地支暗藏：", hiddenStems(v.yearBranch), "    ",
        hiddenStems(v.monthBranch), "    ", hiddenStems(v.dayBranch), "    ",
        hiddenStems(v.hourBranch));

    put(at(SheetSection::nayin), "<br><br> 甲子纳音：", cal::nayinOf(v.year), "    ",
        cal::nayinOf(v.month), "    ", cal::nayinOf(v.day), "    ", cal::nayinOf(v.hour));

    put(at(SheetSection::taisui), "<br><br>     太岁：", v.year, "【", cal::nayinOf(v.year),
        "】，属相：", v.zodiacAnimal, ">", taisuiClash(v.zodiacIndex), "  ",
        shaDirection(v.zodiacIndex), " 年九星：", yearStar(v.lunar.year, v.year), " 总天数：",
        std::to_string(cal::lunarYearDays(v.lunar.year)), "天");

    put(at(SheetSection::month), "<br><br>     月像：    ",
        monthAspect(v.monthBranch, v.lunar.month), " 月九星：",
        monthStar(v.yearBranch, v.lunar.month), "  ", monthEstablishment(v.lunar.month),
        "  本月总天数：", std::to_string(v.lunarMonthDays),
        v.lunarMonthDays >= 30 ? "天 （月大）" : "天 （月小）");

    put(at(SheetSection::monthTerms), "<br><br> 当月节气：  ",
        monthSolarTerms(v.civil.year, v.civil.month));

    put(at(SheetSection::day), "<br><br>     日主：", moonPhaseName(v.lunar.day), "  ",
        dayClash(v.dayBranch), " 旬空：", xunKong(v.dayIndex), "  日九星：",
        dayStar(v.dayIndex, v.civil.year, m), "  建星：", v.officer);

    put(at(SheetSection::advice), "<br><br> 今日宜忌：", officerAdvice(v.officer), " ",
        yangGongTaboo(v.lunar.month, v.lunar.day));

    put(at(SheetSection::gods), "<br><br> 吉神方位：<font color=red>", godDirections(v.dayStem),
        "</font>");

    put(at(SheetSection::mansion), "<br><br> 二十八宿：", lunarMansion(m));

    PengzuTaboos pengzu;
    pengzu.compute(v.day, v.officer);
    put(at(SheetSection::pengzu), "<br><br> 彭祖百忌：", pengzu.resultText());

    DayEvilSpirits evil;
    // The month key is the lunar month. After 23:00 the day pillar is already the next day's,
    // while the lunar month is still the current date's.
    evil.compute(v.day, v.dayStem, v.dayBranch, v.lunar.month);
    put(at(SheetSection::evil), "<br><br>   日凶星：<font color=#003366>", evil.resultText(),
        "</font>");

    DayGoodSpirits good;
    good.compute(v.lunar.month, v.dayStem, v.dayBranch);
    put(at(SheetSection::good), "<br><br>   日吉神：<font color=red>", good.resultText(),
        "</font>");

    put(at(SheetSection::hourStars), "<br><br> 时上九星：",
        hourStars(v.dayBranch, m, v.hourBranch));

    HourSpirits hourSpirits;
    hourSpirits.compute(v.day);
    put(at(SheetSection::hourSpirits), "<br><br> 时家吉神：<font color=red>",
        hourSpirits.resultText(), "</font>");

    // A second SeasonalPeriods, set from the same moment, supplies the year's period dates for the
    // last section.
    SeasonalPeriods periodsOfYear;
    periodsOfYear.setDate(m);
    put(at(SheetSection::periods), "<br><br> ", periodsOfYear.periodDatesText());
}

// refresh computes the chart from the moment given to the constructor, and showChart then writes
// or blanks the board. dun is set only when there is a 局 (ju nonzero). The palace and summary
// texts are moved out of the local board.
QimenResult composeChart(cal::DateTime m) {
    QimenChart chart(m);
    chart.refresh();
    TextBoard board;
    chart.showChart(board);

    QimenResult out;
    out.ju = chart.ju();
    out.yang = chart.yang();
    if (out.ju != 0) out.dun = out.yang ? "阳遁" : "阴遁";
    out.palaces = std::move(board.palaces);
    out.summary = std::move(board.summary);
    return out;
}

// The table fixes the order of the twelve readings: out[i] is reading i. Each reading is given the
// same hour branch, and one const object serves all twelve const calls.
void composeOmens(std::string_view hourBranch, std::array<std::string, 12>& out) {
    using Reading = std::string (OmenReadings::*)(std::string_view) const;
    static constexpr std::array<Reading, 12> readings{
        &OmenReadings::readEyeTwitch,   &OmenReadings::readFaceFlush,
        &OmenReadings::readEarRinging,  &OmenReadings::readEarBurning,
        &OmenReadings::readFireFlare,   &OmenReadings::readPotHum,
        &OmenReadings::readClothesSnag, &OmenReadings::readDogHowl,
        &OmenReadings::readSneeze,      &OmenReadings::readFleshTremor,
        &OmenReadings::readHeartStart,  &OmenReadings::readMagpieChatter};
    const OmenReadings omens;
    for (std::size_t i = 0; i < readings.size(); ++i) out[i] = (omens.*readings[i])(hourBranch);
}

}  // namespace

// Readings are joined with one empty line (two CR LF pairs) between neighbours, with none before
// the first or after the last. An empty reading still keeps its separators.
std::string DaySheet::omenText() const {
    std::string out;
    for (std::size_t i = 0; i < omens.size(); ++i) {
        if (i > 0) out += "\r\n\r\n";
        out += omens[i];
    }
    return out;
}

// none maps to an empty text, and the final return covers values outside the listed enumerators.
std::string_view sheetErrorText(SheetError error) {
    switch (error) {
        case SheetError::none:
            return {};
        case SheetError::invalidMoment:
            return "无效的时间";
        case SheetError::outOfRange:
            return "日期超出范围：黄历只能查看1900年1月1日至2199年12月31日";
    }
    return {};
}

// Validity is tested before the range, so an invalid moment is always reported as invalidMoment.
SheetError checkSheetMoment(cal::DateTime m) {
    if (!cal::isValid(m)) return SheetError::invalidMoment;
    const cal::CivilTime c = cal::civil(m);
    // The lunar table and the pillars reach exactly the engine's range.
    if (!cal::inEngineRange(c.year, c.month, c.day)) return SheetError::outOfRange;
    return SheetError::none;
}

bool isSheetMoment(cal::DateTime m) { return checkSheetMoment(m) == SheetError::none; }

// On any error the sheet stays default-built and only error is set. A readMoment failure after a
// passed range check is also reported as outOfRange.
DaySheetResult composeDaySheet(cal::DateTime m, const cal::HolidayCalendar& holidays) {
    DaySheetResult result;
    result.error = checkSheetMoment(m);
    if (!result.ok()) return result;

    MomentValues values;
    if (!readMoment(m, values)) {
        result.error = SheetError::outOfRange;
        return result;
    }

    DaySheet& sheet = result.sheet;
    sheet.moment = m;
    composeSections(m, values, holidays, sheet.sections);
    // The page is the sections joined in enum order. The total length is reserved first, so the
    // concatenation allocates once.
    std::size_t length = 0;
    for (const std::string& s : sheet.sections) length += s.size();
    sheet.html.reserve(length);
    for (const std::string& s : sheet.sections) sheet.html += s;

    // The chart and omen readings are kept apart from html. The chart depends only on the moment,
    // the omens only on the hour branch.
    sheet.qimen = composeChart(m);
    composeOmens(values.hourBranch, sheet.omens);
    return result;
}

// Copies the text with every <…> span removed, turning a br tag into a newline. A '<' with no
// later '>' keeps the rest as it is. For example, "a<br/>b<font color=red>c</font>" gives "a", a
// newline, then "bc".
std::string stripTags(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            out += html[i++];
            continue;
        }
        const std::size_t close = html.find('>', i);
        if (close == std::string_view::npos) {  // not a tag: keep the rest as it is
            out.append(html.substr(i));
            break;
        }
        // Trailing slashes are stripped before trailing spaces, so "br /" and "BR/" reduce to br.
        // "br/ " keeps its slash and is dropped like any other tag.
        std::string_view tag = html.substr(i + 1, close - i - 1);
        while (!tag.empty() && tag.back() == '/') tag.remove_suffix(1);
        while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
        if (tag.size() == 2 && (tag[0] == 'b' || tag[0] == 'B') && (tag[1] == 'r' || tag[1] == 'R'))
            out += '\n';
        i = close + 1;
    }
    return out;
}

}  // namespace almanac

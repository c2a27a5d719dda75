// The small almanac elements of one moment, each a pure function of engine values.
// An input outside an element's domain gives "" (except where a default row is named).
#pragma once

#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "calendar/texts.h"

namespace almanac {

// "2013年10月14日" + the shortest of "8时", "8时5分", "8时5分3秒" that keeps every non-zero part;
// nothing after the date at midnight. Shared with the stored lists, so it lives in the engine.
using cal::dateTimeText;
// Weekday number 1 = Sunday … 7 = Saturday (cal::weekday + 1).
std::string_view weekdayName(int weekday);
// Western sign of a Gregorian date; a month outside 1-11 is read as December.
std::string_view constellationOf(int month, int day);
std::string_view growthStage(std::string_view stem, std::string_view branch);
std::string_view hiddenStems(std::string_view branch);
// By the branch index of the lunar year (1 = 子).
std::string_view taisuiClash(int yearBranch);
std::string_view shaDirection(int yearBranch);
std::string_view yearStar(int lunarYear, std::string_view yearPillar);
// Season of the lunar month, then the rank of the month pillar's branch.
std::string monthAspect(std::string_view monthBranch, int lunarMonth);
std::string_view monthStar(std::string_view yearBranch, int lunarMonth);
std::string_view monthEstablishment(int lunarMonth);
// The two terms of a Gregorian month with their instants.
std::string monthSolarTerms(int year, int month);
// The officer character; the cycle opens (建) on the branch of the lunar month.
std::string_view dayOfficer(int lunarMonth, std::string_view dayBranch);
std::string_view moonPhaseName(int lunarDay);
std::string_view dayClash(std::string_view dayBranch);
std::string_view xunKong(int dayIndex);
std::string_view dayStar(int dayIndex, int year, cal::DateTime m);
// 00:00 of the first 甲子 day on or after the date of t.
cal::DateTime firstJiaziOnOrAfter(cal::DateTime t);
std::string_view officerAdvice(std::string_view officer);
std::string_view yangGongTaboo(int lunarMonth, int lunarDay);
std::string godDirections(std::string_view dayStem);
std::string_view lunarMansion(cal::DateTime m);
// The hour stars of the day; "" for a moment outside the three half-years around it.
std::string_view hourStarLine(std::string_view dayBranch, cal::DateTime m);
// hourStarLine with the hour's entry wrapped in a purple font tag.
std::string hourStars(std::string_view dayBranch, cal::DateTime m, std::string_view hourBranch);

}  // namespace almanac

// The calendar engine in one include: moments, lunar dates, moon phases, solar terms, pillars,
// names, rest days and yearly dates.
#pragma once

#include "calendar/anniversary.h"
#include "calendar/datetime.h"
#include "calendar/holidays.h"
#include "calendar/lunar.h"
#include "calendar/moonphases.h"
#include "calendar/range.h"
#include "calendar/solarterms.h"
#include "calendar/texts.h"

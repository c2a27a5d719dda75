// The calendar engine in one include: moments, lunar dates, moon phases, solar terms, pillars
// and names.
#pragma once

#include "calendar/datetime.h"
#include "calendar/lunar.h"
#include "calendar/moonphases.h"
#include "calendar/range.h"
#include "calendar/solarterms.h"
#include "calendar/texts.h"

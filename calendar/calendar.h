// The calendar engine in one include: moments, lunar dates, solar terms, pillars and names.
#pragma once

#include "calendar/datetime.h"
#include "calendar/lunar.h"
#include "calendar/range.h"
#include "calendar/solarterms.h"
#include "calendar/texts.h"

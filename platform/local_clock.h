// The wall clock in local time as the engine's moment type; the one place the store and
// the schedulers read the real time (everything else takes a clock).
#pragma once

#include "calendar/datetime.h"

namespace platform {

// Now, in local time, to the millisecond.
cal::DateTime localNow();

}  // namespace platform

// The system clock behind the Clock interface.
#include "platform/desktop/clock.h"

#include "platform/local_clock.h"

namespace platform {

cal::DateTime SystemClock::now() const { return platform::localNow(); }

}  // namespace platform

#include "platform/desktop/clock.h"

#include "platform/local_clock.h"

namespace desktop {

cal::DateTime SystemClock::now() const { return platform::localNow(); }

}  // namespace desktop

// Where the windows read the time: an interface so tests can let midnight or a full hour
// arrive without waiting for it.
#pragma once

#include "calendar/datetime.h"

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Local time.
    [[nodiscard]] virtual cal::DateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] cal::DateTime now() const override;
};

}  // namespace platform

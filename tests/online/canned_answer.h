// Answers for the fake networks of the online tests, as fetchUrl would give them.
#pragma once

#include <string>

#include "online/http.h"

namespace online::testing {

inline FetchResult answered(std::string body, long status = 200) {
    return FetchResult{.error = FetchError::None, .status = status, .body = std::move(body)};
}

inline FetchResult unreachable() { return FetchResult{.error = FetchError::Connect}; }

}  // namespace online::testing

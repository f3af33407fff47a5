// The hub's clock: milliseconds since 1970 (UTC), as its tables keep times.
#pragma once

#include <cstdint>
#include <string>

int64_t now_ms();
// "2026-12-20T12:00:00Z"
std::string utc_time_text(int64_t ms);

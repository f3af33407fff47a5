// Rate limits: for each address and each key, a bucket of so many requests an hour or a minute
// that refills at that pace. A request that finds its bucket empty is answered 429 with the
// seconds until the next one may come (Retry-After). Each hub counts its own requests.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

struct RateBucket {
    double tokens;
    int64_t at_ms; // when tokens was counted
};

struct RateLimiter {
    double per_ms = 0; // tokens a millisecond
    double burst = 0;  // the most a bucket holds
    std::mutex lock;
    std::unordered_map<std::string, RateBucket> buckets;
};

// `count` requests every `period_ms`, all of them at once if they come together.
void rate_limit_set(RateLimiter* limiter, double count, int64_t period_ms);

// 0 when the one named `who` may go on (its request counted), else the whole seconds (at least
// 1) until it may.
int rate_take(RateLimiter* limiter, const std::string& who, int64_t now_ms);

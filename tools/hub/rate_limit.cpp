/*
 * Keeps token buckets that no thread refills: rate_take works out what has flowed in since the
 * caller's last request, under the limiter's one lock, then spends a token or says how long to
 * wait. rate_limit_set has to come first, as the wait divides by per_ms.
 */
#include "rate_limit.h"

#include <algorithm>
#include <cmath>

namespace {

// Buckets kept before the full ones (those of quiet callers) are forgotten: a full bucket is a
// fresh one.
constexpr size_t MOST_BUCKETS = 100000;

double refilled(const RateLimiter& limiter, const RateBucket& bucket, int64_t now_ms) {
    return std::min(limiter.burst,
                    bucket.tokens + (double)(now_ms - bucket.at_ms) * limiter.per_ms);
}

} // namespace

void rate_limit_set(RateLimiter* limiter, double count, int64_t period_ms) {
    limiter->per_ms = count / (double)period_ms;
    limiter->burst = count;
}

int rate_take(RateLimiter* limiter, const std::string& who, int64_t now_ms) {
    std::lock_guard<std::mutex> hold(limiter->lock);
    if (limiter->buckets.size() >= MOST_BUCKETS)
        std::erase_if(limiter->buckets, [&](const auto& entry) {
            return refilled(*limiter, entry.second, now_ms) >= limiter->burst;
        });
    auto it = limiter->buckets.try_emplace(who, RateBucket{limiter->burst, now_ms}).first;
    RateBucket& bucket = it->second;
    bucket.tokens = refilled(*limiter, bucket, now_ms);
    bucket.at_ms = now_ms;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    // At 10 requests a minute per_ms is 1/6000: a bucket holding 0.4 lacks 0.6 of a token, 3600
    // ms, which rounds up to 4 seconds.
    const double wait_ms = (1.0 - bucket.tokens) / limiter->per_ms;
    return std::max(1, (int)std::ceil(wait_ms / 1000.0));
}

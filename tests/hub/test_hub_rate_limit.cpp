// Rate limits: a bucket of so many requests a period for each caller, refilling at that pace.
#include "rate_limit.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t MINUTE = 60000;

TEST(HubRateLimit, LetsABurstThroughThenOneEachShareOfThePeriod) {
    RateLimiter limiter;
    rate_limit_set(&limiter, 3, MINUTE); // a request every 20 s, three at once
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rate_take(&limiter, "a", 0), 0) << i;
    EXPECT_EQ(rate_take(&limiter, "a", 0), 20);
    EXPECT_EQ(rate_take(&limiter, "a", 15000), 5); // a refused request costs nothing
    EXPECT_EQ(rate_take(&limiter, "a", 20000), 0);
    EXPECT_EQ(rate_take(&limiter, "a", 20001), 20);
    EXPECT_EQ(rate_take(&limiter, "b", 20001), 0) << "each caller has a bucket of its own";
    // A long pause fills the bucket, never past the burst.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rate_take(&limiter, "a", 100 * MINUTE), 0) << i;
    EXPECT_GT(rate_take(&limiter, "a", 100 * MINUTE), 0);
}

TEST(HubRateLimit, SaysAtLeastASecond) {
    RateLimiter limiter;
    rate_limit_set(&limiter, 1000, 1000); // a request a millisecond
    for (int i = 0; i < 1000; ++i)
        rate_take(&limiter, "a", 0);
    EXPECT_EQ(rate_take(&limiter, "a", 0), 1);
}

} // namespace

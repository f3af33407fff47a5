/*
 * Reads the wall clock in milliseconds and prints such a time as UTC text.
 */
#include "hub_time.h"

#include <ctime>

int64_t now_ms() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

std::string utc_time_text(int64_t ms) {
    // Milliseconds are dropped, not rounded: 1999 is second 1.
    const time_t seconds = (time_t)(ms / 1000);
    tm parts;
    gmtime_r(&seconds, &parts);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

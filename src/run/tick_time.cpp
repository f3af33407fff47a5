/*
 * Formats tick counts in whole numbers, a tick being 5 hundredths of a second, so no rounding
 * occurs.
 */
#include "run/tick_time.h"

#include <cstdio>

std::string stage_time_text(uint32_t ticks) {
    // Widened before multiplying, as a large 32-bit count times 5 would wrap.
    const uint64_t hundredths = (uint64_t)ticks * 5;
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%02llu", (unsigned long long)(hundredths / 100),
                  (unsigned long long)(hundredths % 100));
    return text;
}

std::string game_time_text(uint32_t ticks) {
    const uint64_t hundredths = (uint64_t)ticks * 5;
    // 11627 ticks are 58135 hundredths, so 581 seconds, 9 minutes and 41 seconds, with 35 left
    // over.
    const uint64_t seconds = hundredths / 100;
    char text[40];
    std::snprintf(text, sizeof text, "%llu:%02llu.%02llu", (unsigned long long)(seconds / 60),
                  (unsigned long long)(seconds % 60), (unsigned long long)(hundredths % 100));
    return text;
}

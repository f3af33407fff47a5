/*
 * Converts between real milliseconds and a game clock that runs at a percentage of them, both ways
 * from one shared pair of instants, and steps through or parses the speeds on offer.
 */
#include "shell/game_speed.h"

#include <string>

uint32_t speed_clock_read(const SpeedClock& clock, uint32_t real) {
    const uint64_t passed = (uint32_t)(real - clock.real_at);
    return clock.game_at + (uint32_t)(passed * (uint64_t)clock.percent / FULL_SPEED);
}

uint32_t speed_clock_real_when(const SpeedClock& clock, uint32_t game) {
    const uint64_t ahead = (uint32_t)(game - clock.game_at);
    // Rounded up: the real millisecond at which the rounded-down game clock gets there.
    const uint64_t percent = (uint64_t)clock.percent;
    // At 70 %, 10 ms ahead gives (1000 + 69) / 70 = 15 ms; speed_clock_read has 9 at 14 ms and 10
    // at 15.
    return clock.real_at + (uint32_t)((ahead * FULL_SPEED + percent - 1) / percent);
}

void speed_clock_set(SpeedClock* clock, int percent, uint32_t real) {
    // Read first, while the old percent and real_at still hold.
    clock->game_at = speed_clock_read(*clock, real);
    clock->real_at = real;
    clock->percent = percent;
}

void speed_clock_start(SpeedClock* clock, int percent, uint32_t real) {
    *clock = {percent, real, real};
}

int next_game_speed(int percent) {
    for (std::size_t i = 0; i + 1 < GAME_SPEEDS.size(); ++i)
        if (GAME_SPEEDS[i] == percent) return GAME_SPEEDS[i + 1];
    return FULL_SPEED;
}

bool parse_game_speed(const char* text, int* percent) {
    for (int speed : GAME_SPEEDS)
        if (std::to_string(speed) == text) {
            *percent = speed;
            return true;
        }
    return false;
}

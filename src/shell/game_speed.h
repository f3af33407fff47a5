// The game's speed for players who need more time: a tick stays a tick, only the real time
// between ticks grows. The shell runs the game on a clock that goes at speed/100 of the real one,
// so at 70 % a tick's TICK_MS of game time last about 71.4 ms of real time, and every tick sees
// the very clock and keys it would see at full speed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The speeds a player can choose, full speed down to the slowest a step at a time (the page's
// scripts read these three too); S steps through them while paused.
constexpr int FULL_SPEED = 100;
constexpr int SLOWEST_SPEED = 50;
constexpr int SPEED_STEP = 10;
constexpr auto GAME_SPEEDS = [] {
    std::array<int, (FULL_SPEED - SLOWEST_SPEED) / SPEED_STEP + 1> speeds{};
    for (std::size_t i = 0; i < speeds.size(); ++i)
        speeds[i] = FULL_SPEED - (int)i * SPEED_STEP;
    return speeds;
}();

// The game's clock at `real` while the speed is percent: it runs on from game_at, where it stood
// at real time real_at (both wrap at 32 bits).
struct SpeedClock {
    int percent = FULL_SPEED;
    uint32_t real_at = 0, game_at = 0;
};
uint32_t speed_clock_read(const SpeedClock& clock, uint32_t real);
// The first real time at which the game's clock has reached game.
uint32_t speed_clock_real_when(const SpeedClock& clock, uint32_t game);
// A new speed from real time `real` on; the game's clock goes on from where it stands.
void speed_clock_set(SpeedClock* clock, int percent, uint32_t real);
// Starts the clock at real time `real`, where the game's clock is `real` too.
void speed_clock_start(SpeedClock* clock, int percent, uint32_t real);

// The next slower speed, and 100 after the slowest.
int next_game_speed(int percent);
// "100", "90", ... "50" (the settings' and the command line's form): false for anything else.
bool parse_game_speed(const char* text, int* percent);

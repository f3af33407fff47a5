// The game's millisecond clock with pauses taken out: while paused it stands still, and after a
// pause it goes on from where it stopped, so no timing of the game sees the pause.
#pragma once

#include <cstdint>

struct PauseClock {
    bool paused;
    uint32_t stopped_at; // the game's time when the pause began
    uint32_t lost;       // milliseconds spent paused so far, taken off the real clock
};

// The game's time at real time `real` (both wrap at 32 bits).
uint32_t pause_clock_read(const PauseClock* clock, uint32_t real);
// Each does nothing when the clock already is in that state.
void pause_clock_pause(PauseClock* clock, uint32_t real);
void pause_clock_resume(PauseClock* clock, uint32_t real);

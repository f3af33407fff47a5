#include "platform/pause_clock.h"

uint32_t pause_clock_read(const PauseClock* clock, uint32_t real) {
    return clock->paused ? clock->stopped_at : real - clock->lost;
}

void pause_clock_pause(PauseClock* clock, uint32_t real) {
    if (clock->paused) return;
    clock->stopped_at = real - clock->lost;
    clock->paused = true;
}

void pause_clock_resume(PauseClock* clock, uint32_t real) {
    if (!clock->paused) return;
    // Replaces the offset, earlier pauses included: stopped at 1000 and resumed at real 1500, lost
    // is 500, so real 1600 reads 1100.
    clock->lost = real - clock->stopped_at;
    clock->paused = false;
}

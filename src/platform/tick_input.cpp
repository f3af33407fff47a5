// The input of the tick that runs, as the host handed it: the game reads only this, so a tick
// sees one clock value and one set of keys from its first task to its last.
#include "platform/platform.h"

namespace {
TickInput g_input;
} // namespace

void platform_begin_tick(const TickInput& input) {
    g_input = input;
}

uint32_t platform_tick_count() {
    return g_input.clock_ms;
}

bool platform_key_down(int virtual_key) {
    return (g_input.keys & key_bit(virtual_key)) != 0;
}

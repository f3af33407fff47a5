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
    return g_input.tick_count;
}

bool platform_key_down(int virtual_key) {
    switch (virtual_key) {
    case KEY_UP:
        return g_input.keys & KEY_BIT_UP;
    case KEY_DOWN:
        return g_input.keys & KEY_BIT_DOWN;
    case KEY_SPACE:
        return g_input.keys & KEY_BIT_SPACE;
    case KEY_ESCAPE:
        return g_input.keys & KEY_BIT_ESCAPE;
    default:
        return false;
    }
}

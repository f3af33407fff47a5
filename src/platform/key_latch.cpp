#include "platform/key_latch.h"

#include "platform/platform.h"

namespace {
constexpr int LATCHED[LATCHED_KEYS] = {KEY_ESCAPE, KEY_SPACE, KEY_UP, KEY_DOWN};

int slot_of(int virtual_key) {
    for (int i = 0; i < LATCHED_KEYS; ++i)
        if (LATCHED[i] == virtual_key) return i;
    return -1;
}
} // namespace

void key_latch_press(KeyLatch* latch, int virtual_key) {
    int slot = slot_of(virtual_key);
    if (slot >= 0) latch->pressed[slot] = true;
}

void key_latch_begin_tick(KeyLatch* latch, bool (*held)(int virtual_key)) {
    for (int i = 0; i < LATCHED_KEYS; ++i) {
        latch->down[i] = held(LATCHED[i]) || latch->pressed[i];
        latch->pressed[i] = false;
    }
}

void key_latch_forget(KeyLatch* latch) {
    for (bool& p : latch->pressed)
        p = false;
}

bool key_latch_down(const KeyLatch* latch, int virtual_key) {
    int slot = slot_of(virtual_key);
    return slot >= 0 && latch->down[slot];
}

uint8_t key_latch_bits(const KeyLatch* latch) {
    return (uint8_t)((key_latch_down(latch, KEY_UP) ? KEY_BIT_UP : 0) |
                     (key_latch_down(latch, KEY_DOWN) ? KEY_BIT_DOWN : 0) |
                     (key_latch_down(latch, KEY_SPACE) ? KEY_BIT_SPACE : 0) |
                     (key_latch_down(latch, KEY_ESCAPE) ? KEY_BIT_ESCAPE : 0));
}

/*
 * Presses gather in one array until a tick begins, which merges them with the held keys into the
 * array that the tick's reads use.
 */
#include "platform/key_latch.h"

#include "platform/platform.h"

namespace {
// Slot i of both KeyLatch arrays belongs to TICK_KEYS[i], so the lengths must agree.
static_assert(sizeof TICK_KEYS / sizeof TICK_KEYS[0] == LATCHED_KEYS);

int slot_of(int virtual_key) {
    for (int i = 0; i < LATCHED_KEYS; ++i)
        if (TICK_KEYS[i] == virtual_key) return i;
    return -1;
}
} // namespace

void key_latch_press(KeyLatch* latch, int virtual_key) {
    int slot = slot_of(virtual_key);
    if (slot >= 0) latch->pressed[slot] = true;
}

void key_latch_begin_tick(KeyLatch* latch, bool (*held)(int virtual_key)) {
    for (int i = 0; i < LATCHED_KEYS; ++i) {
        latch->down[i] = held(TICK_KEYS[i]) || latch->pressed[i];
        // Cleared once merged, so a tap shows in one tick only, unless the key is still held.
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
    uint8_t bits = 0;
    for (int i = 0; i < LATCHED_KEYS; ++i)
        if (latch->down[i]) bits |= key_bit(TICK_KEYS[i]);
    return bits;
}

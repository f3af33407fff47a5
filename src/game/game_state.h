// The one list of what the game keeps outside the task pool's slots: every mutable global a tick
// can change, field by field, and the palette entries the game turns. The snapshot saves and
// restores exactly these (with the live slots), the tests put them back to program start, and a
// test fails when the game gains a writable global that is neither here nor named as something
// else (a device, an asset table, a cache).
#pragma once

#include "game/assets.h"

#include <cstddef>

struct GameStateField {
    const char* name; // the global it belongs to, as the linker names it
    void* address;
    size_t size;
};

constexpr int GAME_STATE_FIELD_COUNT = 7;
extern const GameStateField GAME_STATE_FIELDS[GAME_STATE_FIELD_COUNT];
// Bytes of all the fields together.
size_t game_state_bytes();

// The palette entries the game turns at its fixed points; the rest stay as the file set them.
constexpr int GAME_STATE_PALETTE[] = {PALETTE_LIVE_LIGHT, PALETTE_LIVE_ACCENT};

// Every field as at program start (all zero: no task, no key seen, no countdown sound played,
// black fill). The pool's slots are task_pool_reset's; the palette is the display's.
void game_state_reset();

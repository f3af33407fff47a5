// The game's assets: which bitmap file goes into each sprite slot, the sound files, the slot
// and sound numbers, and the two palette entries the game sets while it runs (the asset
// generator draws with them too).
#pragma once

#include "media/art_palette.h"

#include <cstdint>

constexpr int TITLE_SPRITE_COUNT = 6;
extern const char* const title_sprite_files[TITLE_SPRITE_COUNT];
// Sprite slots 1 to 15 of the stage set (entry 0, the font, is kept from the title set).
constexpr int STAGE_SPRITE_COUNT = 16;
extern const char* const stage_sprite_files[STAGE_SPRITE_COUNT];
constexpr int SOUND_COUNT = 7;
extern const char* const sound_files[SOUND_COUNT];

enum : int {
    SPRITE_FONT = 0,
    SPRITE_BACK_TOP = 1,
    SPRITE_TITLE = 2,
    SPRITE_GAME_START = 3,
    SPRITE_CURSOR = 4,
    SPRITE_VERSION = 5,
    SPRITE_STAGE_LABEL = 1,
    SPRITE_BACK = 2,
    SPRITE_BLOCK = 3,
    SPRITE_NEEDLE = 4,
    SPRITE_ONE_UP = 5,
    SPRITE_IBLOCK = 6,
    SPRITE_DIGITS = 7,
    SPRITE_READY = 8,
    SPRITE_FRAME = 9,
    SPRITE_BALLOON = 10,
    SPRITE_SHOT = 11,
    SPRITE_GOAL = 12,
    SPRITE_TIME_LABEL = 13,
    SPRITE_LIVES_LABEL = 14,
    SPRITE_TURRET = 15,
};

enum : int {
    SOUND_SHOT = 0,
    SOUND_GOAL = 1,
    SOUND_MISS = 2,
    SOUND_ONE_UP = 3,
    SOUND_HURRY = 4,
    SOUND_READY = 5,
    SOUND_GO = 6,
};

// Palette entries the game turns at its fixed points; the palette file's values show until then.
enum : uint8_t {
    // Black while a stage loads, blue once play begins.
    PALETTE_LIVE_LIGHT = LIVE_ENTRIES,
    // Black while a stage loads, blue at a goal, yellow at a miss.
    PALETTE_LIVE_ACCENT = LIVE_ENTRIES + 1,
};

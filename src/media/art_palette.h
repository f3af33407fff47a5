// Where the game's 256 colours lie: the pictures are drawn in palette indices, and each ramp
// runs from its darkest shade (the base index) to its lightest (base + 7, or + 15 for the sky).
// The asset generator paints by these; the presentation palettes recolour by them.
#pragma once

#include <cstdint>

constexpr uint8_t C_BLACK = 0;
constexpr uint8_t C_INK = 1;      // outlines
constexpr uint8_t C_INK_SOFT = 2; // inner dark lines
constexpr uint8_t SKY = 16;       // 16 shades: deep blue to violet to the pink of the horizon
constexpr uint8_t CLOUD = 32;     // lavender to pink white
constexpr uint8_t STONE = 40;     // umber to sand
constexpr uint8_t STEEL = 48;
constexpr uint8_t BRASS = 56;
constexpr uint8_t RED = 64;
constexpr uint8_t GREEN = 72;
constexpr uint8_t GOLD = 80;
constexpr uint8_t LIVE_ENTRIES = 90; // two entries the game sets while it runs (game/assets.h)
constexpr uint8_t NIGHT = 92;        // the indigo of the stage background
constexpr uint8_t DUSK = 100;        // orange and pink glow
constexpr uint8_t CREAM = 108;       // letters: warm grey to white
constexpr uint8_t GREY = 116;        // neutral greys
constexpr uint8_t C_MAGENTA = 254;   // transparent in every sprite
constexpr uint8_t C_WHITE = 255;

constexpr int RAMP_SHADES = 8;
constexpr int SKY_SHADES = 16;

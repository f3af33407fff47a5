/*
 * The colour table is put together from hand-picked ramps, and whatever indices they leave free
 * are filled with greys. The Table constructor works in that order: black and white, then the
 * ramps, then the greys, each checked against the entries already set. palette_colours builds the
 * table on its first call and hands out the same array from then on.
 */
#include "palette.h"

#include <cstring>

namespace {
// Covers the indices from base to base + count - 1; shades beyond count are not read.
struct Ramp {
    uint8_t base;
    int count;
    Rgb shades[16];
};

// Ramps must not overlap, as a later one would overwrite an earlier one. A new shade must also
// differ from every other colour listed: only the filler greys are compared with the rest, not the
// ramps with each other.
const Ramp ramps[] = {
    {C_INK, 2, {{18, 10, 26}, {34, 22, 44}}},
    {SKY,
     16,
     {{10, 12, 40},
      {14, 18, 56},
      {20, 24, 72},
      {28, 30, 88},
      {38, 36, 104},
      {50, 42, 118},
      {64, 48, 130},
      {80, 54, 140},
      {98, 60, 148},
      {118, 66, 152},
      {138, 72, 154},
      {158, 80, 152},
      {178, 90, 148},
      {196, 102, 142},
      {214, 118, 136},
      {230, 138, 132}}},
    {CLOUD,
     8,
     {{58, 50, 96},
      {84, 70, 124},
      {112, 92, 150},
      {142, 116, 172},
      {172, 142, 190},
      {202, 170, 204},
      {228, 200, 216},
      {246, 228, 232}}},
    {STONE,
     8,
     {{50, 32, 22},
      {78, 52, 34},
      {108, 74, 48},
      {140, 100, 66},
      {172, 128, 86},
      {200, 158, 108},
      {222, 188, 136},
      {240, 214, 168}}},
    {STEEL,
     8,
     {{30, 34, 44},
      {48, 56, 70},
      {70, 80, 98},
      {96, 108, 126},
      {126, 138, 156},
      {160, 170, 186},
      {194, 202, 214},
      {226, 230, 238}}},
    {BRASS,
     8,
     {{48, 30, 10},
      {80, 52, 16},
      {116, 78, 24},
      {152, 108, 34},
      {188, 140, 48},
      {218, 172, 70},
      {238, 202, 108},
      {250, 230, 160}}},
    {RED,
     8,
     {{48, 6, 14},
      {88, 14, 22},
      {132, 22, 30},
      {176, 34, 38},
      {214, 52, 50},
      {238, 88, 72},
      {250, 136, 112},
      {255, 190, 170}}},
    {GREEN,
     8,
     {{6, 36, 18},
      {12, 64, 28},
      {22, 98, 40},
      {36, 136, 54},
      {62, 174, 70},
      {110, 206, 96},
      {162, 232, 140},
      {212, 248, 196}}},
    {GOLD,
     8,
     {{70, 40, 4},
      {116, 70, 6},
      {162, 104, 10},
      {204, 140, 18},
      {236, 178, 32},
      {252, 210, 64},
      {255, 234, 128},
      {255, 248, 200}}},
    // What the live entries show while play runs, so that pictures read right outside the game.
    {PALETTE_LIVE_LIGHT, 2, {{0, 128, 255}, {0, 127, 254}}},
    {NIGHT,
     8,
     {{16, 14, 38},
      {20, 18, 48},
      {26, 22, 58},
      {32, 28, 70},
      {40, 34, 82},
      {50, 42, 96},
      {62, 52, 110},
      {76, 64, 126}}},
    {DUSK,
     8,
     {{120, 40, 70},
      {160, 56, 72},
      {200, 76, 72},
      {230, 104, 74},
      {246, 136, 82},
      {252, 168, 96},
      {255, 200, 120},
      {255, 228, 170}}},
    {CREAM,
     8,
     {{60, 44, 40},
      {104, 80, 70},
      {150, 124, 108},
      {196, 172, 150},
      {226, 206, 182},
      {244, 230, 206},
      {252, 244, 226},
      {255, 252, 242}}},
    {GREY,
     8,
     {{40, 40, 44},
      {60, 60, 66},
      {84, 84, 92},
      {110, 110, 118},
      {138, 138, 146},
      {166, 166, 174},
      {196, 196, 202},
      {226, 226, 230}}},
    {C_MAGENTA, 1, {{255, 0, 255}}},
};

bool same(Rgb a, Rgb b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

struct Table {
    Rgb colours[256];
    Table() {
        // Marks the indices that have their final colour; the grey search compares only with
        // these, because the other entries are not filled in yet.
        bool set[256] = {};
        colours[C_BLACK] = {0, 0, 0};
        colours[C_WHITE] = {255, 255, 255};
        set[C_BLACK] = set[C_WHITE] = true;
        for (const Ramp& ramp : ramps)
            for (int i = 0; i < ramp.count; ++i) {
                colours[ramp.base + i] = ramp.shades[i];
                set[ramp.base + i] = true;
            }
        // Entries no picture uses get greys that no ramp holds, so the table stays unique.
        int grey = 1;
        // The free indices are 3 to 15, 88 and 89, and 124 to 253, which makes 145 entries. Black
        // rules out grey 0, so index 3 gets grey 1, index 88 gets grey 14 and index 253 gets grey
        // 145, well inside a byte.
        for (int i = 0; i < 256; ++i) {
            if (set[i]) continue;
            for (;; ++grey) {
                const Rgb candidate{(uint8_t)grey, (uint8_t)grey, (uint8_t)grey};
                bool taken = false;
                for (int j = 0; j < 256 && !taken; ++j)
                    taken = set[j] && same(colours[j], candidate);
                if (!taken) break;
            }
            colours[i] = Rgb{(uint8_t)grey, (uint8_t)grey, (uint8_t)grey};
            set[i] = true;
            // Moving on here keeps the next free entry from trying the grey just used.
            ++grey;
        }
    }
};
} // namespace

const Rgb* palette_colours() {
    // The static table lasts until the program ends, so callers may keep the pointer and must not
    // free it.
    static const Table table;
    return table.colours;
}

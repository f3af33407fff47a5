// One colour of a palette.
#pragma once

#include <cstdint>

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
static_assert(sizeof(Rgb) == 3, "palettes are packed red, green, blue triples");

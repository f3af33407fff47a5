#include "media/presented_palette.h"

#include "media/art_palette.h"

#include <cmath>
#include <cstring>

const char* const PALETTE_NAMES[PRESENTED_PALETTES] = {"design", "contrast", "safe"};

bool parse_presented_palette(const char* text, PresentedPalette* palette) {
    for (int p = 0; p < PRESENTED_PALETTES; ++p)
        if (std::strcmp(text, PALETTE_NAMES[p]) == 0) {
            *palette = (PresentedPalette)p;
            return true;
        }
    return false;
}

namespace {
struct Colour {
    double red, green, blue;
};

// A palette's colours: the lightest shade of each role (the darker shades of the art keep
// their place below it) and how much of its light the backdrop keeps.
struct Recolouring {
    Colour hazard, balloon, ball;
    double backdrop_light;
};
const Recolouring RECOLOURINGS[] = {
    {}, // design: not recoloured
    {{255.0, 136.0, 0.0}, {64.0, 224.0, 255.0}, {255.0, 240.0, 64.0}, 0.3},
    // Orange and sky blue from the palette of Okabe and Ito, the balls white.
    {{230.0, 159.0, 0.0}, {86.0, 180.0, 233.0}, {250.0, 250.0, 250.0}, 0.5},
};

// The needles and turrets are steel with red; the moving platforms and the balloon's frame
// are steel and brass too. These steel shades are the ones the needles and turrets are lit and
// shaded in that the platforms and the frame hardly use.
bool hazard_steel(int index) {
    const int shade = index - STEEL;
    return shade == 0 || shade == 2 || shade == 6 || shade == 7;
}
} // namespace

PaletteRole palette_role(int index) {
    if (index == LIVE_ENTRIES || (index >= NIGHT && index < NIGHT + RAMP_SHADES))
        return ROLE_BACKDROP; // the background tile: indigo with blue lights
    if (hazard_steel(index)) return ROLE_HAZARD;
    // The balloon is red, as are the needles' points and the turrets' muzzles.
    if (index >= RED && index < RED + RAMP_SHADES) return ROLE_BALLOON;
    // The balls are the four light golds (the goal and the digits share them).
    if (index >= GOLD + 4 && index < GOLD + RAMP_SHADES) return ROLE_BALL;
    return ROLE_KEPT;
}

void presented_colours(PresentedPalette palette, const uint32_t live[256], uint32_t out[256]) {
    std::memcpy(out, live, 256 * sizeof(uint32_t));
    if (palette == PALETTE_DESIGN) return;
    const Recolouring& r = RECOLOURINGS[palette];
    auto channel = [](double v) { return (uint32_t)std::lround(std::fmin(255.0, v)); };
    auto pack = [&](Colour c, double light) {
        return channel(c.red * light) << 16 | channel(c.green * light) << 8 |
               channel(c.blue * light);
    };
    for (int i = 0; i < 256; ++i) {
        // The shade's place on its ramp, 0 the darkest, 1 the lightest: the art's shading kept.
        const double shade = (double)((i - STEEL) % RAMP_SHADES) / (double)(RAMP_SHADES - 1);
        const double light = 0.65 + 0.35 * shade;
        switch (palette_role(i)) {
        case ROLE_KEPT:
            break;
        case ROLE_BACKDROP:
            out[i] = pack({(double)(live[i] >> 16 & 0xFF), (double)(live[i] >> 8 & 0xFF),
                           (double)(live[i] & 0xFF)},
                          r.backdrop_light);
            break;
        case ROLE_HAZARD:
            out[i] = pack(r.hazard, light);
            break;
        case ROLE_BALLOON:
            out[i] = pack(r.balloon, light);
            break;
        case ROLE_BALL:
            out[i] = pack(r.ball, light);
            break;
        }
    }
}

// The palettes the picture can be presented in: the design's own, and two that recolour what
// matters in play where the 8-bit picture turns into colours on its way to the screen. The
// game's back buffer and every saved frame keep the design's colours.
#pragma once

#include <cstdint>

// contrast: the hazards, the balls and the balloon in strong colours, each its own, against a
// darkened backdrop. safe: colours the common colour-vision deficiencies keep apart (orange,
// sky blue, white), the backdrop darkened less.
enum PresentedPalette : uint8_t { PALETTE_DESIGN, PALETTE_CONTRAST, PALETTE_SAFE };
constexpr int PRESENTED_PALETTES = 3;
// Their words in the settings and on the command line: "design", "contrast", "safe".
extern const char* const PALETTE_NAMES[PRESENTED_PALETTES];
bool parse_presented_palette(const char* text, PresentedPalette* palette);

// What an index paints in the game's pictures, as the palettes recolour it.
enum PaletteRole : uint8_t { ROLE_KEPT, ROLE_BACKDROP, ROLE_HAZARD, ROLE_BALLOON, ROLE_BALL };
PaletteRole palette_role(int index);

// The 256 colours to show (0x00RRGGBB) for the live ones of the design in that palette; the
// live entries the game turns while it runs are recoloured from their colour of the moment.
void presented_colours(PresentedPalette palette, const uint32_t live[256], uint32_t out[256]);

// What the display's files share: the two screen surfaces and the palette mapping.
#pragma once

#include <cstdint>

struct PlatformSurface;

// The surface the monitor shows and the one every frame is drawn in; null while closed.
extern PlatformSurface* g_primary;
extern PlatformSurface* g_back_buffer;

// clear_back_buffer's fill is carried out by the first copy into the back buffer, or by
// whatever reads it; a grid that covers the screen drops it. Opening and closing the display
// drops it too.
void settle_back_buffer();
void drop_back_buffer_fill();

// The palette index for a colour 0x00BBGGRR by the colour table read from the palette file:
// the first entry of exactly that colour, else the nearest by squared RGB distance. Changes
// of the live palette do not touch this mapping.
uint8_t palette_index_of(uint32_t colour);
// Changes whenever a palette file loads other colours than the ones before, so that bitmaps
// mapped through the old colours are mapped again.
uint32_t palette_generation();
// The live palette as 0x00RRGGBB colours, for presenting.
const uint32_t* palette_lookup();

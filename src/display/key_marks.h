// The keys of a tick as three small marks at the top left of a shown picture, for a viewer to
// see how a run is played: Up, Down and Space, each lit while its key is down and an outline
// while it is not, on a dark backing. Row 0 is the live run's, row 1 a ghost's beneath it.
#pragma once

#include <cstdint>

constexpr int KEY_MARK_SIZE = 11; // each mark's square
constexpr int KEY_MARK_GAP = 4;   // between marks, and between rows
constexpr int KEY_MARKS_LEFT = 6;
constexpr int KEY_MARKS_TOP = 6;
constexpr int KEY_MARK_COUNT = 3; // up, down, fire, left to right

// keys: KEY_BIT_* of the tick; `lit` the palette index of a lit mark and of an outline.
void draw_key_marks(uint8_t* pixels, int32_t pitch, uint8_t keys, int row, uint8_t lit);

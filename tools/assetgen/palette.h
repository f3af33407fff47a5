// The game's 256 colours, on the ramps of media/art_palette.h.
#pragma once

#include "game/assets.h"
#include "media/art_palette.h"
#include "media/rgb.h"

#include <cstdint>

// All 256 colours; every one differs from every other.
const Rgb* palette_colours();

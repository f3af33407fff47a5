// Encodes 8-bit palettized pictures as PNG: screenshots of the back buffer, map pictures,
// contact sheets. The bytes are the caller's to write (through a fresh file put in place).
#pragma once

#include "media/rgb.h"

#include <cstdint>
#include <string>

// The PNG of width x height palette indices (pitch bytes from one row to the next) with the
// first colours entries of palette (1 to 256). Every index must be below colours. False, with
// *png untouched, for a bad size or palette.
bool encode_png_indexed(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                        const Rgb* palette, int colours, std::string* png);

// Writes 8-bit palettized pictures as PNG files: screenshots of the back buffer, map pictures,
// contact sheets.
#pragma once

#include "platform/rgb.h"

#include <cstdint>

// Writes width x height palette indices (pitch bytes from one row to the next) with the first
// colours entries of palette (1 to 256). Every index must be below colours. False when the
// file cannot be written.
bool write_png_indexed(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
                       int32_t pitch, const Rgb* palette, int colours);

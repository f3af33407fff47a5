// Writes 8-bit palettized pictures as PNG files: screenshots of the back buffer, map pictures,
// contact sheets.
#pragma once

#include "media/rgb.h"

#include <cstdint>
#include <cstdio>

// Writes width x height palette indices (pitch bytes from one row to the next) with the first
// colours entries of palette (1 to 256) to the stream; the caller closes it. Every index must be
// below colours. False for a bad size or palette, or when the stream cannot be written.
bool write_png_indexed(FILE* file, const uint8_t* pixels, int32_t width, int32_t height,
                       int32_t pitch, const Rgb* palette, int colours);
// The same into a new file at path, as the standard library names files; false also when the
// file cannot be created or closed. A bad size or palette leaves no file behind.
bool write_png_file(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
                    int32_t pitch, const Rgb* palette, int colours);

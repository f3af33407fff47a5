// Writing the generated files: 8-bit BMP pictures, 16-bit PCM WAV sounds, PNG pictures.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit BMP with a 40-byte info header and the whole palette as its colour table.
bool write_bmp(const std::string& path, const Canvas& picture);
// A 16-bit mono PCM WAV: a 16-byte "fmt " chunk, then "data".
bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate);
// The picture in the palette's colours.
bool write_png(const std::string& path, const Canvas& picture);

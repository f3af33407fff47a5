// Reads Windows BMP files: 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up and top-down,
// uncompressed, with bit-field masks, or run-length encoded (RLE8, RLE4).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct BmpImage {
    int32_t width;
    int32_t height;    // as the file gives it: negative for a top-down bitmap
    uint32_t* colours; // width x |height| colours 0x00BBGGRR, top row first; freed by bmp_free
};

// Reads the whole file from its start (the caller opens and closes it). False, with the image
// left empty, for a file that cannot be read, is not a BMP file, or is cut short or malformed;
// why (when given) then says which, in a few words.
bool bmp_read(FILE* file, BmpImage* image, std::string* why = nullptr);
bool bmp_decode(const uint8_t* data, size_t size, BmpImage* image, const char** why = nullptr);
void bmp_free(BmpImage* image);

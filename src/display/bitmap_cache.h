// Sprite bitmaps kept as palette indices across loads. Every stage load names the same files
// again; while a file's path, size and modification time stay the same, its pixels are copied
// from here instead of decoded and mapped through the palette file once more. A file changed on
// disk, or a palette file with other colours, is read again.
#pragma once

#include <cstdint>
#include <string>

struct CachedBitmap {
    int32_t width;          // at most 640: wider bitmaps keep their left 640 columns
    int32_t height;         // rows, top row first
    const uint8_t* indices; // width x height palette indices; valid until the next call
};

// False, with the reason in *why, when the file cannot be read or decoded; nothing is kept for
// it then.
bool cached_bitmap(const char* path, CachedBitmap* bitmap, std::string* why);

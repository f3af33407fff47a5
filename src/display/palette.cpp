// The display palette (what the screen shows) and the colour table read from the palette file
// (how bitmaps become palette indices). The game changes live entries between loads, so the
// two are kept apart.
#include "display/display.h"
#include "display/display_state.h"
#include "platform/data_file.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {
Rgb g_file_colours[256]; // as read by the last load_palette
Rgb g_live[256];         // what the screen shows
uint32_t g_lookup[256];  // g_live as 0x00RRGGBB

// Bitmaps repeat their colours, so the nearest-entry search is remembered per colour.
struct CachedIndex {
    uint32_t colour; // 0x00BBGGRR, or 0xFFFFFFFF when empty
    uint8_t index;
};
constexpr int CACHE_SIZE = 4096;
CachedIndex g_cache[CACHE_SIZE];
bool g_cache_valid;
uint32_t g_generation;

void set_live(int index, Rgb colour) {
    g_live[index] = colour;
    g_lookup[index] = (uint32_t)colour.red << 16 | (uint32_t)colour.green << 8 | colour.blue;
}

uint8_t nearest_index(uint32_t colour) {
    const int r = (int)(colour & 0xFF), g = (int)(colour >> 8 & 0xFF),
              b = (int)(colour >> 16 & 0xFF);
    int best = 0, best_distance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = r - g_file_colours[i].red, dg = g - g_file_colours[i].green,
                  db = b - g_file_colours[i].blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) { // strict: the first of equal entries wins
            best = i;
            best_distance = distance;
        }
    }
    return (uint8_t)best;
}
} // namespace

uint8_t palette_index_of(uint32_t colour) {
    colour &= 0xFFFFFF;
    if (!g_cache_valid) {
        for (CachedIndex& c : g_cache)
            c.colour = 0xFFFFFFFF;
        g_cache_valid = true;
    }
    CachedIndex& c = g_cache[(colour * 2654435761u) >> 20];
    if (c.colour != colour) {
        c.colour = colour;
        c.index = nearest_index(colour);
    }
    return c.index;
}

uint32_t palette_generation() {
    return g_generation;
}

const uint32_t* palette_lookup() {
    return g_lookup;
}

// The palette file is an 8-bit BMP with the 40-byte info header: 14 bytes of file header and 40
// of info header, then 256 entries of blue, green, red, reserved. Entries a short table does
// not hold are black. Any other file leaves the palette as it was.
bool load_palette(const char* path) {
    std::string why;
    FILE* f = open_data_file(path, &why);
    if (!f) {
        report_load_failure(path, why);
        return false;
    }
    uint8_t headers[54];
    uint8_t table[1024];
    const size_t header_bytes = std::fread(headers, 1, sizeof headers, f);
    const size_t entries =
        header_bytes == sizeof headers ? std::fread(table, 1, sizeof table, f) / 4 : 0;
    const int read_error = std::ferror(f) ? errno : 0;
    std::fclose(f);
    auto u16 = [&](int at) { return headers[at] | headers[at + 1] << 8; };
    if (read_error)
        why = std::string("cannot read: ") + std::strerror(read_error);
    else if (header_bytes < 2 || headers[0] != 'B' || headers[1] != 'M')
        why = "not a BMP file";
    else if (header_bytes < sizeof headers || u16(14) != 40 || u16(16) != 0 || u16(28) != 8 ||
             entries == 0)
        why = "not an 8-bit BMP file with a colour table";
    if (!why.empty()) {
        report_load_failure(path, why);
        return false;
    }
    // A file cut short while it was written: its colours are still the game's, but say so.
    if (entries < 256)
        report_load_flaw(path, "its colour table holds " + std::to_string(entries) +
                                   " of 256 entries; the rest are black");
    bool changed = false;
    for (size_t i = 0; i < 256; ++i) {
        const Rgb colour =
            i < entries ? Rgb{table[4 * i + 2], table[4 * i + 1], table[4 * i]} : Rgb{0, 0, 0};
        const Rgb& old = g_file_colours[i];
        changed = changed || old.red != colour.red || old.green != colour.green ||
                  old.blue != colour.blue;
        g_file_colours[i] = colour;
        set_live((int)i, colour);
    }
    if (changed) {
        g_cache_valid = false;
        ++g_generation;
    }
    return true;
}

void set_palette_entry(int index, int red, int green, int blue) {
    if (index < 0 || index > 255) return;
    set_live(index, Rgb{(uint8_t)red, (uint8_t)green, (uint8_t)blue});
}

Rgb display_palette_entry(int index) {
    if (index < 0 || index > 255) return Rgb{0, 0, 0};
    return g_live[index];
}

uint8_t palette_index_near(Rgb colour) {
    return palette_index_of((uint32_t)colour.red | (uint32_t)colour.green << 8 |
                            (uint32_t)colour.blue << 16);
}

#include "display/bitmap_cache.h"

#include "display/display_state.h"
#include "media/bmp_reader.h"
#include "media/screen_size.h"
#include "platform/data_file.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The game loads about twenty files; a few more fit, and the least recently used one makes room.
constexpr int CACHE_ENTRIES = 32;

struct Entry {
    std::string path;
    FileStamp stamp;
    uint32_t palette; // palette_generation() when the colours were mapped
    uint64_t used;    // when last found, in calls
    int32_t width, height;
    std::vector<uint8_t> indices;
};

Entry g_entries[CACHE_ENTRIES];
uint64_t g_calls;

// The entry for the path, else the empty or least recently used one.
Entry* slot_for(const char* path) {
    Entry* oldest = &g_entries[0];
    for (Entry& e : g_entries) {
        if (e.path == path) return &e;
        if (e.used < oldest->used) oldest = &e;
    }
    return oldest;
}

// Decodes the file and maps every colour to its palette index; false with the reason.
bool decode_into(const char* path, Entry* e, std::string* why) {
    FILE* file = open_data_file(path, why);
    BmpImage image{};
    const bool read = file && bmp_read(file, &image, why);
    if (file) std::fclose(file);
    if (!read) return false;
    e->width = image.width < SCREEN_WIDTH ? image.width : SCREEN_WIDTH;
    e->height = image.height < 0 ? -image.height : image.height;
    e->indices.resize((size_t)e->width * (size_t)e->height);
    for (int32_t y = 0; y < e->height; ++y) {
        const uint32_t* from = image.colours + (size_t)y * image.width;
        uint8_t* to = e->indices.data() + (size_t)y * e->width;
        for (int32_t x = 0; x < e->width; ++x)
            to[x] = palette_index_of(from[x]);
    }
    bmp_free(&image);
    return true;
}

} // namespace

bool cached_bitmap(const char* path, CachedBitmap* bitmap, std::string* why) {
    ++g_calls;
    Entry* e = slot_for(path);
    FileStamp stamp;
    const bool stamped = data_file_stamp(path, &stamp);
    const bool fresh = stamped && e->path == path && same_file_version(e->stamp, stamp) &&
                       e->palette == palette_generation();
    if (!fresh) {
        // Emptied first: a failed read leaves nothing behind that a later call could find.
        e->path.clear();
        e->used = 0;
        if (!decode_into(path, e, why)) {
            e->indices = std::vector<uint8_t>();
            return false;
        }
        // A file without a stamp (not a plain file) is read every time.
        if (stamped) {
            e->path = path;
            e->stamp = stamp;
            e->palette = palette_generation();
        }
    }
    e->used = g_calls;
    *bitmap = CachedBitmap{e->width, e->height, e->indices.data()};
    return true;
}

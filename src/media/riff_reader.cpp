#include "media/riff_reader.h"

#include <cstdlib>

namespace {
constexpr uint32_t fourcc(const char (&s)[5]) {
    return (uint32_t)(uint8_t)s[0] | (uint32_t)(uint8_t)s[1] << 8 | (uint32_t)(uint8_t)s[2] << 16 |
           (uint32_t)(uint8_t)s[3] << 24;
}

struct Chunk {
    uint32_t id;
    uint32_t size;
    uint64_t data; // file offset of the chunk's contents
};

uint32_t le32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
uint16_t le16(const uint8_t* p) {
    return (uint16_t)(p[0] | p[1] << 8);
}

bool read_at(FILE* file, uint64_t at, void* to, size_t bytes) {
    if (at > (uint64_t)INT64_MAX || fseeko(file, (off_t)at, SEEK_SET) != 0) return false;
    return std::fread(to, 1, bytes, file) == bytes;
}

bool read_header(FILE* file, uint64_t at, Chunk* chunk) {
    uint8_t b[8];
    if (!read_at(file, at, b, 8)) return false;
    *chunk = {le32(b), le32(b + 4), at + 8};
    return true;
}

// Chunks are word-aligned: an odd-sized chunk is followed by one pad byte.
uint64_t chunk_end(const Chunk& c) {
    return c.data + c.size + (c.size & 1);
}

bool find_riff_wave(FILE* file, Chunk* riff) {
    for (uint64_t at = 0; read_header(file, at, riff); at = chunk_end(*riff)) {
        uint8_t form[4];
        if (riff->id == fourcc("RIFF") && riff->size >= 4 && read_at(file, riff->data, form, 4) &&
            le32(form) == fourcc("WAVE"))
            return true;
    }
    return false;
}

// Searches the form for a chunk with the identifier, starting at `at`.
bool find_chunk(FILE* file, const Chunk& form, uint64_t at, uint32_t id, Chunk* found) {
    uint64_t form_end = form.data + form.size;
    for (; at + 8 <= form_end && read_header(file, at, found); at = chunk_end(*found))
        if (found->id == id) return true;
    return false;
}

uint64_t file_size(FILE* file) {
    if (fseeko(file, 0, SEEK_END) != 0) return 0;
    off_t size = ftello(file);
    return size < 0 ? 0 : (uint64_t)size;
}
} // namespace

WaveStatus read_wave(FILE* file, WaveData* data) {
    *data = {};
    uint64_t size = file_size(file);
    Chunk riff, first;
    if (!find_riff_wave(file, &riff)) return WAVE_NOT_FOUND;
    uint64_t inside = riff.data + 4;
    if (inside + 8 > riff.data + riff.size || !read_header(file, inside, &first))
        return WAVE_NOT_FOUND;

    // 18 bytes from the start of the first chunk, even when it holds only 16: a standard PCM
    // format chunk passes because the next chunk's header follows it.
    uint8_t f[18];
    if (!read_at(file, first.data, f, sizeof f)) return WAVE_NO_FORMAT;
    data->format = {le16(f),      le16(f + 2),  le32(f + 4), le32(f + 8),
                    le16(f + 12), le16(f + 14), le16(f + 16)};
    if (data->format.format_tag != 1) return WAVE_NOT_PCM;
    if (first.data + first.size > size) return WAVE_NO_ACCESS;

    Chunk samples;
    if (!find_chunk(file, riff, chunk_end(first), fourcc("data"), &samples)) return WAVE_NO_DATA;
    // Never allocate more than the file can supply.
    if (samples.size > size - samples.data) return WAVE_SHORT_DATA;
    if (samples.size == 0) return WAVE_OK;
    auto* bytes = (uint8_t*)std::malloc(samples.size);
    if (!bytes || !read_at(file, samples.data, bytes, samples.size)) {
        std::free(bytes);
        return WAVE_SHORT_DATA;
    }
    data->bytes = bytes;
    data->size = samples.size;
    return WAVE_OK;
}

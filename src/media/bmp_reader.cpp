/*
 * Decodes BMP pictures from memory or from an open stream into 32-bit 0x00BBGGRR colours, top row
 * first. The headers are checked and turned into a Layout before any pixel is decoded, and both
 * the run-length path and the plain path rely on the sizes, depth and offset accepted there.
 * Inside, a decoding failure travels up as a pointer to a fixed message, null meaning success. A
 * decoded image owns a malloc block that goes back through bmp_free.
 */
#include "media/bmp_reader.h"

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Larger pictures than this are taken for corrupt files. The largest the game draws is the
// 192 x 432 frame strip (82,944 pixels), and a sprite keeps at most 640 columns: a million
// pixels leave a wide margin while a run-length file of a few bytes decodes into 4 MiB at most.
constexpr int32_t MAX_SIDE = 16384;
constexpr int64_t MAX_PIXELS = 1024 * 1024;
// Room for MAX_PIXELS pixels of 4 bytes plus 64 KiB for headers and colour table: 4,259,840 bytes,
// checked before the buffer is allocated.
constexpr long MAX_FILE_BYTES = 4 * MAX_PIXELS + 64 * 1024;

const char* const NOT_BMP = "not a BMP file";
const char* const CUT_SHORT = "cut short";
const char* const UNSUPPORTED = "not a kind of BMP file this game reads";
const char* const TOO_LARGE = "picture too large";
const char* const BAD_RUNS = "broken run-length data";
const char* const OUT_OF_MEMORY = "out of memory";

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

uint32_t u16(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}
uint32_t u32(const uint8_t* p) {
    return u16(p) | u16(p + 2) << 16;
}

uint32_t colour_bgr(uint32_t red, uint32_t green, uint32_t blue) {
    return red | green << 8 | blue << 16;
}

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    uint32_t mask;
    int shift;
    int bits;
};

// False for a mask whose bits are not one run: its values would not fit the channel's byte.
bool channel_of(uint32_t mask, Channel* c) {
    *c = Channel{mask, 0, 0};
    // An absent channel is accepted and reads as 0. Leaving here also avoids a shift by 32, the
    // zero count of an empty mask.
    if (!mask) return true;
    c->shift = std::countr_zero(mask);
    const uint32_t run = mask >> c->shift;
    c->bits = std::popcount(run);
    // A solid run shares no bit with itself plus one: 0x7C00 gives run 0x1F, and 0x1F & 0x20 is 0.
    // A mask of 0x5 gives 0x5 & 0x6 = 4 and is refused.
    return (run & (run + 1)) == 0;
}

uint32_t channel_value(const Channel& c, uint32_t pixel) {
    if (!c.mask) return 0;
    uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.bits >= 8) return v >> (c.bits - 8);
    // Stretches a narrow channel so that its largest value becomes 255, rounding down: of 5 bits,
    // 31 gives 255 and 16 gives 131.
    return v * 255 / ((1u << c.bits) - 1);
}

// Filled by read_layout. The colour table serves depths up to 8 bits and the channels serve 16 and
// 32; at other depths the channels stay unset and must not be read.
struct Layout {
    int32_t width;
    int32_t rows; // |height|
    bool top_down;
    uint32_t bpp;
    uint32_t compression;
    uint32_t table[256]; // colour table, 0x00BBGGRR; entries the file lacks stay black
    Channel red, green, blue;
};

// Palette indices of a run-length encoded picture, bottom row first; false when a run leaves
// the picture or the data ends before the end-of-picture mark. The read position never passes
// the end, not even by the pad byte of a last absolute run.
bool decode_rle(const uint8_t* p, const uint8_t* end, const Layout& l, uint8_t* indices) {
    const bool four = l.compression == BI_RLE4;
    int64_t x = 0, y = 0;
    // Each pixel written passes this bounds check, because deltas and line ends move x and y
    // without one.
    auto put = [&](uint8_t index) -> bool {
        if (x >= l.width || y >= l.rows) return false;
        indices[y * l.width + x] = index;
        ++x;
        return true;
    };
    while (end - p >= 2) {
        uint8_t count = p[0], value = p[1];
        p += 2;
        if (count) {
            for (int i = 0; i < count; ++i) {
                // A 4-bit run alternates the two halves of its byte, high half first: count 5 with
                // value 0x12 gives 1, 2, 1, 2, 1.
                uint8_t index = four ? (i & 1 ? value & 0x0F : value >> 4) : value;
                if (!put(index)) return false;
            }
            continue;
        }
        switch (value) {
        case 0:
            x = 0;
            ++y;
            break;
        case 1:
            return true;
        // A delta moves right and on to later rows; the pixels passed over keep index 0 from the
        // calloc in decode.
        case 2:
            if (end - p < 2) return false;
            x += p[0];
            y += p[1];
            p += 2;
            break;
        default: {
            // Literal pixels: three 4-bit ones take 2 bytes, three 8-bit ones take 3 bytes and a
            // pad byte.
            size_t bytes = four ? (value + 1u) / 2u : value;
            if ((size_t)(end - p) < bytes) return false;
            for (int i = 0; i < value; ++i) {
                uint8_t index = four ? (i & 1 ? p[i / 2] & 0x0F : p[i / 2] >> 4) : p[i];
                if (!put(index)) return false;
            }
            const size_t padded = (bytes + 1) & ~(size_t)1; // absolute runs fill 16-bit words
            p += padded < (size_t)(end - p) ? padded : (size_t)(end - p);
        }
        }
    }
    return false;
}

uint32_t pixel_of(const uint8_t* row, int32_t x, const Layout& l) {
    switch (l.bpp) {
    case 1:
        return l.table[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
        return l.table[(row[x >> 1] >> (x & 1 ? 0 : 4)) & 0x0F];
    case 8:
        return l.table[row[x]];
    case 16: {
        uint32_t v = u16(row + 2 * x);
        return colour_bgr(channel_value(l.red, v), channel_value(l.green, v),
                          channel_value(l.blue, v));
    }
    case 24:
        return colour_bgr(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    // 32 bits, the one depth left that read_layout lets through.
    default: {
        uint32_t v = u32(row + 4 * x);
        return colour_bgr(channel_value(l.red, v), channel_value(l.green, v),
                          channel_value(l.blue, v));
    }
    }
}

// Reads the headers and the colour table; null, or why the file is refused.
const char* read_layout(const uint8_t* data, size_t size, Layout* l, size_t* pixel_offset) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') return NOT_BMP;
    if (size < 26) return CUT_SHORT;
    uint32_t offset = u32(data + 10);
    uint32_t header = u32(data + 14);
    size_t entry_size = 4;
    uint32_t colours_used = 0;
    int64_t width, height;
    if (header == 12) { // the old core header: 16-bit sizes, 3-byte colour entries
        width = (int16_t)u16(data + 18);
        height = (int16_t)u16(data + 20);
        l->bpp = u16(data + 24);
        l->compression = BI_RGB;
        entry_size = 3;
    } else {
        if (header < 40) return NOT_BMP;
        // With a header of at least 40 bytes this proves 54 bytes of data, enough for the fixed
        // fields read below.
        if (size < 14 + (size_t)header) return CUT_SHORT;
        width = (int32_t)u32(data + 18);
        height = (int32_t)u32(data + 22);
        l->bpp = u16(data + 28);
        l->compression = u32(data + 30);
        colours_used = u32(data + 46);
    }
    size_t table_at = 14 + (size_t)header;

    if (width < 1 || height == 0) return NOT_BMP;
    if (width > MAX_SIDE || height < -MAX_SIDE || height > MAX_SIDE) return TOO_LARGE;
    l->width = (int32_t)width;
    l->top_down = height < 0;
    l->rows = (int32_t)(height < 0 ? -height : height);
    if ((int64_t)l->width * l->rows > MAX_PIXELS) return TOO_LARGE;

    switch (l->compression) {
    case BI_RGB:
        if (l->bpp != 1 && l->bpp != 4 && l->bpp != 8 && l->bpp != 16 && l->bpp != 24 &&
            l->bpp != 32)
            return UNSUPPORTED;
        if (l->bpp == 16) {
            channel_of(0x7C00, &l->red);
            channel_of(0x03E0, &l->green);
            channel_of(0x001F, &l->blue);
        } else if (l->bpp == 32) {
            channel_of(0x00FF0000, &l->red);
            channel_of(0x0000FF00, &l->green);
            channel_of(0x000000FF, &l->blue);
        }
        break;
    case BI_RLE8:
    case BI_RLE4:
        if (l->bpp != (l->compression == BI_RLE8 ? 8u : 4u) || l->top_down) return UNSUPPORTED;
        break;
    case BI_BITFIELDS: {
        if (l->bpp != 16 && l->bpp != 32) return UNSUPPORTED;
        // The masks follow a plain 40-byte header and sit inside the larger ones.
        size_t masks_at = 14 + 40;
        if (size < masks_at + 12) return CUT_SHORT;
        if (!channel_of(u32(data + masks_at), &l->red) ||
            !channel_of(u32(data + masks_at + 4), &l->green) ||
            !channel_of(u32(data + masks_at + 8), &l->blue))
            return UNSUPPORTED;
        // The three 4-byte masks push the colour table back only after a 40-byte header, from
        // offset 54 to 66.
        if (header == 40) table_at += 12;
        break;
    }
    default:
        return UNSUPPORTED;
    }

    std::memset(l->table, 0, sizeof l->table);
    if (l->bpp <= 8) {
        // A count of 0 means a full table, such as 16 entries at 4 bits; larger counts are cut to
        // the 256 the array holds.
        size_t entries = colours_used ? colours_used : (size_t)1 << l->bpp;
        if (entries > 256) entries = 256;
        for (size_t i = 0; i < entries; ++i) {
            const size_t at = table_at + i * entry_size;
            // Three bytes are enough for an entry, since a fourth is not used.
            if (at + 3 > size) break;
            l->table[i] = colour_bgr(data[at + 2], data[at + 1], data[at]);
        }
    }
    *pixel_offset = offset;
    // decode subtracts offset from size, which would wrap around without this check.
    return offset < size ? nullptr : CUT_SHORT;
}
} // namespace

namespace {
// Writes image only on success; each failure path frees its own buffers first.
const char* decode(const uint8_t* data, size_t size, BmpImage* image) {
    Layout l;
    size_t offset;
    if (const char* why = read_layout(data, size, &l, &offset)) return why;

    const size_t count = (size_t)l.width * (size_t)l.rows;
    auto* colours = static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
    if (!colours) return OUT_OF_MEMORY;

    if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
        auto* indices = static_cast<uint8_t*>(std::calloc(count, 1));
        const char* why = !indices                                              ? OUT_OF_MEMORY
                          : !decode_rle(data + offset, data + size, l, indices) ? BAD_RUNS
                                                                                : nullptr;
        if (!why)
            for (int32_t y = 0; y < l.rows; ++y) {
                // The indices are bottom row first, so output row 0 takes the last index row.
                const uint8_t* src = indices + (size_t)(l.rows - 1 - y) * l.width;
                uint32_t* dst = colours + (size_t)y * l.width;
                for (int32_t x = 0; x < l.width; ++x)
                    dst[x] = l.table[src[x]];
            }
        std::free(indices);
        if (why) {
            std::free(colours);
            return why;
        }
    } else {
        // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4
        // gives 12.
        const size_t stride = ((size_t)l.width * l.bpp + 31) / 32 * 4;
        // Dividing the bytes left avoids a product that could overflow. The last row must have its
        // padding too.
        if ((size - offset) / stride < (size_t)l.rows) {
            std::free(colours);
            return CUT_SHORT;
        }
        for (int32_t y = 0; y < l.rows; ++y) {
            const uint8_t* row = data + offset + stride * (size_t)(l.top_down ? y : l.rows - 1 - y);
            uint32_t* dst = colours + (size_t)y * l.width;
            for (int32_t x = 0; x < l.width; ++x)
                dst[x] = pixel_of(row, x, l);
        }
    }
    image->width = l.width;
    // The colours run from the top down in both cases; the negative height records the file's own
    // row order.
    image->height = l.top_down ? -l.rows : l.rows;
    image->colours = colours;
    return nullptr;
}
} // namespace

// On failure the image is left empty; on success *why, if given, becomes null.
bool bmp_decode(const uint8_t* data, size_t size, BmpImage* image, const char** why) {
    *image = BmpImage{};
    const char* failure = decode(data, size, image);
    if (why) *why = failure;
    return !failure;
}

// Reads the whole file from its start, wherever the position was, so the stream must be seekable.
// On success *why becomes an empty string.
bool bmp_read(FILE* file, BmpImage* image, std::string* why) {
    *image = BmpImage{};
    std::string failure;
    std::vector<uint8_t> data;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size == 0)
        failure = "empty file";
    else if (size > MAX_FILE_BYTES)
        failure = TOO_LARGE;
    else if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        failure = std::string("cannot read: ") + std::strerror(errno);
    else {
        data.resize((size_t)size);
        if (std::fread(data.data(), 1, data.size(), file) != data.size())
            failure =
                std::ferror(file) ? std::string("cannot read: ") + std::strerror(errno) : CUT_SHORT;
    }
    const char* decoded = nullptr;
    if (failure.empty() && !bmp_decode(data.data(), data.size(), image, &decoded))
        failure = decoded;
    if (why) *why = failure;
    return failure.empty();
}

void bmp_free(BmpImage* image) {
    // Clearing the image afterwards makes a second call do nothing, since free accepts null.
    std::free(image->colours);
    *image = BmpImage{};
}

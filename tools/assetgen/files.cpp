/*
 * Builds each output file as a complete byte buffer in memory, then passes it to write_all, so
 * encoding is finished before the disk is touched. The BMP and WAV headers are appended field by
 * field through the little-endian put helpers, while PNG encoding is left to encode_png_indexed.
 * Both picture formats take their colours from palette_colours, so a canvas byte is an index into
 * the same 256 entries. A failed write comes back to the caller as false.
 */
#include "files.h"

#include "media/png_writer.h"
#include "palette.h"
#include "platform/file_replace.h"

#include <cstdio>
#include <string_view>

namespace {
// Low byte first whatever the host's byte order: 0x1234 goes out as 34 12. Bits above the
// sixteenth are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Takes exactly four characters, so a shorter tag must be padded with spaces, as "fmt " is.
void put_tag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Each file replaced whole: a run stopped half-way leaves every file as it was or as it is now.
bool write_all(const std::string& path, std::string_view bytes) {
    std::string error;
    if (replace_file(path, bytes, 0644, &error)) return true;
    std::fprintf(stderr, "skyframe-assetgen: %s\n", error.c_str());
    return false;
}

bool write_all(const std::string& path, const std::vector<uint8_t>& bytes) {
    return write_all(path, std::string_view((const char*)bytes.data(), bytes.size()));
}
} // namespace

bool write_bmp(const std::string& path, const Canvas& picture) {
    // A width of 114 gives 117 & ~3 = 116, so two zeros follow each row.
    const uint32_t row = ((uint32_t)picture.width + 3) & ~3u; // rows padded to 4 bytes with zeros
    const uint32_t image_bytes = row * (uint32_t)picture.height;
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> out;
    out.reserve(offset + image_bytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image_bytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, (uint32_t)picture.width);
    put32(out, (uint32_t)picture.height); // positive: bottom row first
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // no compression
    put32(out, image_bytes);
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    put32(out, 256);
    put32(out, 0);
    const Rgb* colours = palette_colours();
    for (int i = 0; i < 256; ++i) {
        out.push_back(colours[i].blue);
        out.push_back(colours[i].green);
        out.push_back(colours[i].red);
        out.push_back(0);
    }
    // Canvas rows run from the top, so they are walked backwards to match the positive height in
    // the header.
    for (int y = picture.height - 1; y >= 0; --y) {
        const uint8_t* line = picture.pixels.data() + (size_t)y * picture.width;
        out.insert(out.end(), line, line + picture.width);
        out.resize(out.size() + (row - (uint32_t)picture.width), 0);
    }
    return write_all(path, out);
}

bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    const uint32_t data_bytes = (uint32_t)samples.size() * 2;
    std::vector<uint8_t> out;
    put_tag(out, "RIFF");
    // Counts what follows this field: "WAVE", the fmt header and body, the data header and the
    // samples.
    put32(out, 4 + 8 + 16 + 8 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, (uint32_t)rate);
    put32(out, (uint32_t)rate * 2);
    put16(out, 2);
    put16(out, 16);
    put_tag(out, "data");
    put32(out, data_bytes);
    for (int16_t s : samples)
        put16(out, (uint16_t)s);
    return write_all(path, out);
}

bool write_png(const std::string& path, const Canvas& picture) {
    std::string png;
    // A failed encoding short-circuits here, leaving the target path untouched.
    return encode_png_indexed(picture.pixels.data(), picture.width, picture.height, picture.width,
                              palette_colours(), 256, &png) &&
           write_all(path, png);
}

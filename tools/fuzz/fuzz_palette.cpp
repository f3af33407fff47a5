// libFuzzer target: any bytes as the palette file, loaded by load_palette; a picture in colours
// of its own is then mapped through the new colour table, drawn and presented. A refused file
// leaves the palette as it was.
#include "fuzz_files.h"

#include "display/display.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string g_picture;

void put32(std::vector<uint8_t>* b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b->push_back((uint8_t)(v >> (8 * i)));
}

// A 4 x 4 picture of 24-bit colours spread over the colour cube, magenta among them.
std::vector<uint8_t> picture_bytes() {
    std::vector<uint8_t> b{'B', 'M'};
    put32(&b, 54 + 48);
    put32(&b, 0);
    put32(&b, 54);
    put32(&b, 40);
    put32(&b, 4);
    put32(&b, 4);
    put32(&b, 1 | 24 << 16); // one plane, 24 bits
    for (int i = 0; i < 6; ++i)
        put32(&b, 0);
    for (int i = 0; i < 16; ++i) {
        b.push_back((uint8_t)(i * 17));
        b.push_back((uint8_t)(255 - i * 13));
        b.push_back(i == 5 ? 255 : (uint8_t)(i * 71));
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_open_devices();
    const std::vector<uint8_t> bytes = picture_bytes();
    g_picture = fuzz_write_input("picture.bmp", bytes.data(), bytes.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_write_input("palette.bmp", data, size);
    set_palette_entry(7, 1, 2, 3);
    if (!load_palette(path.c_str())) {
        const Rgb kept = display_palette_entry(7);
        if (kept.red != 1 || kept.green != 2 || kept.blue != 3) std::abort();
        return 0;
    }
    SpriteSlot* slot = &g_sprites[0];
    if (!load_sprite(slot, g_picture.c_str())) std::abort();
    clear_back_buffer();
    blit_sprite(300, 200, slot, 0, 0, 4, 4);
    present_frame();
    release_sprite(slot);
    return 0;
}

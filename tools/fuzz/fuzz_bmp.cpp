// libFuzzer target: any bytes as a picture file, loaded by load_sprite into a sprite slot under
// the shipped palette and then drawn: clipped at every edge, scaled, and as the font and the
// digit strip. Whatever the file claims, the slot holds a picture of the size it says or none.
#include "fuzz_files.h"

#include "display/display.h"
#include "media/surface.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_open_devices();
    if (!load_palette(SKYFRAME_DATA_DIR "/bmp/palette.bmp")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh name for every input: the decoded-bitmap cache knows a file by its path, size,
    // inode and time stamp, and rewrites within the same tick of the file clock look alike.
    static uint64_t serial = 0;
    const std::string name = "input-" + std::to_string(serial++) + ".bmp";
    const std::string path = fuzz_write_input(name.c_str(), data, size);
    SpriteSlot* slot = &g_sprites[0];
    if (!load_sprite(slot, path.c_str())) {
        if (slot->surface) std::abort(); // a failed load leaves the slot empty
        std::remove(path.c_str());
        return 0;
    }
    const PlatformSurface* s = slot->surface;
    if (s->width < 1 || s->width > 640 || s->height < 1 || (int64_t)slot->width != s->width ||
        (int64_t)slot->height != s->height || s->pitch < s->width)
        std::abort();
    const int w = (int)slot->width, h = (int)slot->height;
    clear_back_buffer();
    for (int x : {-w + 1, 0, 320, 639})
        for (int y : {-h + 1, 0, 240, 479})
            blit_sprite(x, y, slot, 0, 0, w, h);
    blit_sprite(10, 10, slot, w / 3, h / 3, w, h);
    blit_scaled(100, 100, slot, 1.5f, 0.5f, 0, 0, w, h);
    draw_text(0, 0, "SKY 15", slot);
    draw_number(0, 100, 40, 54, 3, 123, slot);
    release_sprite(slot);
    std::remove(path.c_str());
    return 0;
}

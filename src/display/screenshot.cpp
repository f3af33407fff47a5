// Screenshots of the back buffer for tools and tests; the only drawing code that needs libpng,
// so a build without it (the browser's) leaves this file out.
#include "display/display.h"
#include "display/display_state.h"
#include "media/png_writer.h"
#include "media/surface.h"

bool save_back_buffer_png(const char* path) {
    if (!g_back_buffer) return false;
    settle_back_buffer();
    Rgb colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = display_palette_entry(i);
    return write_png_file(path, g_back_buffer->pixels, g_back_buffer->width, g_back_buffer->height,
                          g_back_buffer->pitch, colours, 256);
}

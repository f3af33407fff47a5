// Screenshots of the back buffer for tools and tests; the only drawing code that needs libpng,
// so a build without it (the browser's) leaves this file out.
#include "display/display.h"
#include "display/display_state.h"
#include "media/png_writer.h"
#include "media/surface.h"
#include "platform/file_replace.h"

bool save_back_buffer_png(const char* path, std::string* error) {
    if (!g_back_buffer) {
        *error = "no picture to save";
        return false;
    }
    settle_back_buffer();
    Rgb colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = display_palette_entry(i);
    std::string png;
    if (!encode_png_indexed(g_back_buffer->pixels, g_back_buffer->width, g_back_buffer->height,
                            g_back_buffer->pitch, colours, 256, &png)) {
        *error = "the picture cannot be encoded";
        return false;
    }
    return replace_file(path, png, 0644, error);
}

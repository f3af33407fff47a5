/*
 * Checks the sizes, then has libpng's simplified writer turn the indices and palette into a
 * colour-mapped PNG in one call.
 */
#include "platform/png_writer.h"

#include "platform/platform.h"

#include <png.h>

bool write_png_indexed(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
                       int32_t pitch, const Rgb* palette, int colours) {
    if (width < 1 || height < 1 || pitch < width || colours < 1 || colours > 256) return false;
    FILE* f = platform_fopen(path, "wb");
    if (!f) return false;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = (png_uint_32)colours;
    // The simplified interface reports its errors in its result, with no long jump through
    // our frames.
    bool ok = png_image_write_to_stdio(&image, f, 0, pixels, pitch, palette) != 0;
    png_image_free(&image);
    // fclose stands first so that the file is closed even after a failed write; it flushes
    // buffered bytes, so it can fail too.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

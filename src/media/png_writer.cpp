/*
 * Hands palette indices to libpng's simplified interface as a colour-mapped image; write_png_file
 * only adds opening and closing around write_png_indexed.
 */
#include "media/png_writer.h"

#include <png.h>

namespace {
// pitch >= width also rules out a negative pitch, which libpng takes as rows stored bottom-up.
bool valid(int32_t width, int32_t height, int32_t pitch, int colours) {
    return width >= 1 && height >= 1 && pitch >= width && colours >= 1 && colours <= 256;
}
} // namespace

bool write_png_indexed(FILE* file, const uint8_t* pixels, int32_t width, int32_t height,
                       int32_t pitch, const Rgb* palette, int colours) {
    if (!valid(width, height, pitch, colours)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = (png_uint_32)colours;
    // The simplified interface reports its errors in its result, with no long jump through
    // our frames.
    bool ok = png_image_write_to_stdio(&image, file, 0, pixels, pitch, palette) != 0;
    png_image_free(&image);
    return ok;
}

bool write_png_file(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
                    int32_t pitch, const Rgb* palette, int colours) {
    // Checked before fopen, because "wb" would already empty an existing file.
    if (!valid(width, height, pitch, colours)) return false;
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = write_png_indexed(file, pixels, width, height, pitch, palette, colours);
    // fclose stands first so that it runs even after a failed write; it flushes buffered bytes, so
    // a full disk may show only here.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

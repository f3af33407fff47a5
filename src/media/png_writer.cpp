#include "media/png_writer.h"

#include <png.h>

namespace {
// pitch >= width also rules out a negative pitch, which libpng takes as rows stored bottom-up.
bool valid(int32_t width, int32_t height, int32_t pitch, int colours) {
    return width >= 1 && height >= 1 && pitch >= width && colours >= 1 && colours <= 256;
}
} // namespace

bool encode_png_indexed(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                        const Rgb* palette, int colours, std::string* png) {
    if (!valid(width, height, pitch, colours)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = (png_uint_32)colours;
    // The simplified interface reports its errors in its result, with no long jump through
    // our frames. A first call without memory gives the size.
    png_alloc_size_t size = 0;
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels, pitch, palette) != 0;
    std::string bytes(ok ? size : 0, '\0');
    ok = ok && png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, pitch, palette);
    png_image_free(&image);
    if (!ok) return false;
    bytes.resize(size);
    png->swap(bytes);
    return true;
}

// Sprites drawn over a picture that is not the back buffer: the shell's timer over the shown
// frame, so the frame the game drew stays as it was.
#include "display/display.h"
#include "media/surface.h"

namespace {
// The letters' dark rim keeps its colour under a tint.
bool dark(uint8_t index) {
    const Rgb c = display_palette_entry(index);
    return c.red + c.green + c.blue < 3 * 96;
}
} // namespace

void blit_sprite_onto(uint8_t* pixels, int32_t pitch, int x, int y, const SpriteSlot* slot,
                      int left, int top, int right, int bottom, int tint) {
    const PlatformSurface* src = slot->surface;
    if (!pixels || !src || x < 0 || y < 0 || left < 0 || top < 0 || right <= left ||
        bottom <= top || right > src->width || bottom > src->height ||
        x + (right - left) > SCREEN_WIDTH || y + (bottom - top) > SCREEN_HEIGHT)
        return;
    const bool keyed = src->color_key <= 255;
    for (int row = top; row < bottom; ++row) {
        const uint8_t* from = src->pixels + (size_t)row * (size_t)src->pitch;
        uint8_t* to = pixels + (size_t)(y + row - top) * (size_t)pitch + x - left;
        for (int col = left; col < right; ++col)
            if (!keyed || from[col] != src->color_key)
                to[col] = tint >= 0 && !dark(from[col]) ? (uint8_t)tint : from[col];
    }
}

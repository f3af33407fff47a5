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
                      int left, int top, int right, int bottom, int tint, int scale) {
    const PlatformSurface* src = slot->surface;
    if (!pixels || !src || x < 0 || y < 0 || left < 0 || top < 0 || right <= left ||
        bottom <= top || right > src->width || bottom > src->height || scale < 1 ||
        x + (right - left) * scale > SCREEN_WIDTH || y + (bottom - top) * scale > SCREEN_HEIGHT)
        return;
    const bool keyed = src->color_key <= 255;
    for (int row = 0; row < (bottom - top) * scale; ++row) {
        const uint8_t* from = src->pixels + (size_t)(top + row / scale) * (size_t)src->pitch;
        uint8_t* to = pixels + (size_t)(y + row) * (size_t)pitch + x;
        for (int col = 0; col < (right - left) * scale; ++col) {
            const uint8_t index = from[left + col / scale];
            if (!keyed || index != src->color_key)
                to[col] = tint >= 0 && !dark(index) ? (uint8_t)tint : index;
        }
    }
}

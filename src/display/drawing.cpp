// Drawing into the back buffer: clear, clipped copy, stretched copy, glyph text and digits.
// The copies clip against the 640x480 screen themselves, and a copy that meets a lost display
// restores the screen surfaces and reloads its slot from the slot's file.
#include "display/display.h"
#include "display/display_state.h"
#include "media/fast_paths.h"
#include "media/font_layout.h"
#include "media/surface.h"
#include "platform/numeric.h"
#include "platform/screen.h"

#include <cstdint>

uint32_t g_fill_value;
bool g_draw_frames = true;

namespace {
// clear_back_buffer leaves its fill pending: a frame of play starts with the background's grid
// over the whole screen, which makes the fill needless. Whatever draws into the back buffer or
// reads it carries out a pending fill first, so every pixel is what filling at once gives. With
// the fast path FAST_DEFERRED_FILL off, the clear fills at once.
bool g_fill_pending;
uint32_t g_pending_value;

// Nothing is drawn in the call that met the loss; the slot draws again from the next call on.
void recover_slot(SpriteSlot* slot) {
    surface_restore(g_primary);
    surface_restore(g_back_buffer);
    release_sprite(slot);
    load_sprite(slot, slot->path);
}

bool fits_int32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// blit_sprite on 64-bit values, so that no cut can overflow; text and digits come here too.
void blit_clipped(int64_t x, int64_t y, SpriteSlot* slot, int64_t left, int64_t top, int64_t right,
                  int64_t bottom) {
    if (!slot->surface || !g_back_buffer) return;
    settle_back_buffer();
    if (x + (right - left) > SCREEN_WIDTH) right = left - x + SCREEN_WIDTH;
    if (y + (bottom - top) > SCREEN_HEIGHT) bottom = top - y + SCREEN_HEIGHT;
    if (x < 0) {
        left -= x;
        x = 0;
    }
    if (y < 0) {
        top -= y;
        y = 0;
    }
    // A size of exactly 0 is handed on: the copy rejects it, but it still meets a loss.
    if (right < left || bottom < top) return;
    if (!fits_int32(left) || !fits_int32(top) || !fits_int32(right) || !fits_int32(bottom)) return;
    if (surface_blit_fast(g_back_buffer, (int32_t)x, (int32_t)y, slot->surface, (int32_t)left,
                          (int32_t)top, (int32_t)right, (int32_t)bottom, true) == BLIT_SURFACE_LOST)
        recover_slot(slot);
}
} // namespace

void settle_back_buffer() {
    if (!g_fill_pending) return;
    g_fill_pending = false;
    // A lost back buffer is left to the next sprite copy of the tick.
    if (g_back_buffer)
        surface_fill(g_back_buffer, SurfaceRect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT},
                     g_pending_value);
}

void drop_back_buffer_fill() {
    g_fill_pending = false;
}

void clear_back_buffer() {
    if (!g_back_buffer) return;
    g_fill_pending = true;
    g_pending_value = g_fill_value;
    if (!surface_fast_path(FAST_DEFERRED_FILL)) settle_back_buffer();
}

void blit_sprite(int x, int y, SpriteSlot* slot, int left, int top, int right, int bottom) {
    blit_clipped(x, y, slot, left, top, right, bottom);
}

void blit_sprite_grid(int x, int y, SpriteSlot* slot, int w, int h, int columns, int rows) {
    if (!slot->surface || !g_back_buffer) return;
    // The whole grid in one copy when it lies on the screen and the sprite holds the rectangle;
    // otherwise, and when a copy would meet a loss, copy by copy.
    const PlatformSurface* sprite = slot->surface;
    const int64_t right = (int64_t)x + (int64_t)w * columns,
                  bottom = (int64_t)y + (int64_t)h * rows;
    if (x >= 0 && y >= 0 && right <= SCREEN_WIDTH && bottom <= SCREEN_HEIGHT &&
        w <= sprite->width && h <= sprite->height && w > 0 && h > 0 && !sprite->lost &&
        !g_back_buffer->lost) {
        // A grid of key-free rows over the whole screen leaves nothing of a pending fill.
        bool keyed = false;
        for (int r = 0; r < h && sprite->color_key <= 255; ++r)
            keyed = keyed || sprite->keyed_rows[r];
        const bool covers =
            x == 0 && y == 0 && right == SCREEN_WIDTH && bottom == SCREEN_HEIGHT && !keyed;
        const bool pending = g_fill_pending;
        if (covers)
            g_fill_pending = false;
        else
            settle_back_buffer();
        if (surface_blit_grid(g_back_buffer, x, y, sprite, SurfaceRect{0, 0, w, h}, columns,
                              rows) == BLIT_OK)
            return;
        g_fill_pending = pending && covers;
    }
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            blit_clipped((int64_t)x + (int64_t)c * w, (int64_t)y + (int64_t)r * h, slot, 0, 0, w,
                         h);
}

// Positions in 32-bit floats; every conversion back to an integer truncates toward zero. With
// a clipped edge the source keeps up to one pixel more than the exact cut.
void blit_scaled(int x, int y, SpriteSlot* slot, float scale_x, float scale_y, int left, int top,
                 int right, int bottom) {
    if (!slot->surface || !g_back_buffer) return;
    const float fx = (float)x, fy = (float)y;
    const float w = (float)((double)((int64_t)right - left) * scale_x);
    const float h = (float)((double)((int64_t)bottom - top) * scale_y);
    const float cut_left = x < 0 ? -fx : 0.0f;
    const float cut_top = y < 0 ? -fy : 0.0f;
    const double screen_w = SCREEN_WIDTH, screen_h = SCREEN_HEIGHT;
    const float cut_right = (double)fx + w > screen_w ? (float)(screen_w - ((double)fx + w)) : 0.0f;
    const float cut_bottom =
        (double)fy + h > screen_h ? (float)(screen_h - ((double)fy + h)) : 0.0f;

    const SurfaceRect to{trunc_to_int((float)((double)fx + cut_left)),
                         trunc_to_int((float)((double)fy + cut_top)),
                         trunc_to_int((float)(((double)fx + cut_right) + w)),
                         trunc_to_int((float)(((double)fy + cut_bottom) + h))};
    const int64_t from_left = left + (int64_t)trunc_to_int((float)((double)cut_left / scale_x));
    const int64_t from_top = top + (int64_t)trunc_to_int((float)((double)cut_top / scale_y));
    const int64_t from_right = right + (int64_t)trunc_to_int((float)((double)cut_right / scale_x));
    const int64_t from_bottom =
        bottom + (int64_t)trunc_to_int((float)((double)cut_bottom / scale_y));
    if (!fits_int32(from_left) || !fits_int32(from_top) || !fits_int32(from_right) ||
        !fits_int32(from_bottom))
        return;
    const SurfaceRect from{(int32_t)from_left, (int32_t)from_top, (int32_t)from_right,
                           (int32_t)from_bottom};
    // An empty or inverted result (a sprite wholly off the screen) is rejected by the copy.
    settle_back_buffer();
    if (surface_blit_stretch(g_back_buffer, to, slot->surface, from) == BLIT_SURFACE_LOST)
        recover_slot(slot);
}

// The pen moves on a cell for every byte, drawn or blank.
void draw_text(int x, int y, const char* text, SpriteSlot* slot) {
    int64_t pen = x;
    for (const char* p = text; *p; ++p, pen += FONT_CELL) {
        const int g = font_glyph(*p);
        if (g < 0) continue;
        const int64_t left = FONT_CELL * (g % FONT_CELLS_PER_ROW);
        const int64_t top = FONT_CELL * (g / FONT_CELLS_PER_ROW);
        blit_clipped(pen, y, slot, left, top, left + FONT_CELL, top + FONT_CELL);
    }
}

// Fixed digit count, most significant first with leading zeros; only the lowest places show.
// A negative digit of a negative value falls left of the strip and leaves its cell blank.
void draw_number(int x, int y, int digit_width, int digit_height, int digits, int value,
                 SpriteSlot* slot) {
    int64_t pen = x;
    for (int k = digits - 1; k >= 0; --k, pen += digit_width) {
        // From the eleventh place on, every digit of a 32-bit value is 0.
        int64_t d = 0;
        if (k < 10) {
            int64_t p = 1;
            for (int i = 0; i < k; ++i)
                p *= 10;
            d = value / p % 10;
        }
        blit_clipped(pen, y, slot, d * digit_width, 0, (d + 1) * digit_width, digit_height);
    }
}

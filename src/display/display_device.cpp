// Opening and closing the screen and presenting a frame.
#include "display/display.h"
#include "display/display_state.h"
#include "media/presented_palette.h"
#include "media/surface.h"
#include "platform/error_box.h"
#include "platform/platform.h"
#include "platform/screen.h"

PlatformSurface* g_primary;
PlatformSurface* g_back_buffer;
bool g_present_frames = true;

namespace {
bool g_device; // a screen device was obtained; display_shutdown has something to close
FrameOverlay g_overlay;
uint32_t g_shown_lookup[256]; // the palette as the player's choice recolours it
} // namespace

void set_frame_overlay(FrameOverlay draw) {
    g_overlay = draw;
}

void draw_overlay_into_back_buffer() {
    if (!g_overlay || !g_back_buffer) return;
    settle_back_buffer();
    g_overlay(g_back_buffer->pixels, g_back_buffer->pitch);
}

bool display_init() {
    drop_back_buffer_fill();
    switch (screen_open()) {
    case SCREEN_OPEN:
        break;
    case SCREEN_NO_DEVICE:
        return false;
    case SCREEN_NO_FULL_SCREEN:
        g_device = true;
        return error_box("フルスクリーン化できません");
    case SCREEN_NO_SCALING:
        g_device = true;
        return error_box("解像度が変更できません");
    case SCREEN_NO_PICTURE:
        g_device = true;
        return error_box("プライマリィサーフェースが生成できません");
    }
    g_device = true;
    g_primary = surface_create(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!g_primary) return error_box("プライマリィサーフェースが生成できません");
    g_back_buffer = surface_create(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!g_back_buffer) return error_box("バックバッファが生成できません");
    return true;
}

void present_frame() {
    if (!g_primary || !g_back_buffer) return;
    settle_back_buffer();
    // A lost frame is dropped, not retried; the drawing restores the back buffer and the
    // sprites when their blits meet the loss.
    if (surface_blit_fast(g_primary, 0, 0, g_back_buffer, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT,
                          false) == BLIT_SURFACE_LOST) {
        surface_restore(g_primary);
        return;
    }
    if (g_overlay) g_overlay(g_primary->pixels, g_primary->pitch);
    // The player's palette recolours only what is shown.
    const PresentedPalette palette = platform_preferences().palette;
    if (palette == PALETTE_DESIGN) {
        screen_present(g_primary, palette_lookup());
        return;
    }
    presented_colours(palette, palette_lookup(), g_shown_lookup);
    screen_present(g_primary, g_shown_lookup);
}

void display_shutdown() {
    if (!g_device) return;
    drop_back_buffer_fill();
    for (SpriteSlot& slot : g_sprites)
        release_sprite(&slot);
    surface_release(g_back_buffer);
    surface_release(g_primary);
    g_back_buffer = nullptr;
    g_primary = nullptr;
    screen_close();
    g_device = false;
}

uint8_t* back_buffer_pixels(int32_t* pitch) {
    if (!g_back_buffer) return nullptr;
    settle_back_buffer();
    *pitch = g_back_buffer->pitch;
    return g_back_buffer->pixels;
}

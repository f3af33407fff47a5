// The shell's drawing over the shown picture: the back buffer, and so every frame the game
// draws, stays as it was.
#include "display/display.h"
#include "display/display_state.h"
#include "media/surface.h"

namespace {
FrameOverlay g_overlay;
PlatformSurface* g_target; // the picture the overlay draws over while it runs
} // namespace

void set_frame_overlay(FrameOverlay overlay) {
    g_overlay = overlay;
}

void draw_overlay_onto(PlatformSurface* target) {
    if (!g_overlay || !target) return;
    g_target = target;
    g_overlay();
    g_target = nullptr;
}

void draw_overlay_into_back_buffer() {
    settle_back_buffer();
    draw_overlay_onto(g_back_buffer);
}

void overlay_blit(int x, int y, const SpriteSlot* slot, int left, int top, int right, int bottom) {
    if (!g_target || !slot->surface || x < 0 || y < 0 || right <= left || bottom <= top ||
        x + (right - left) > SCREEN_WIDTH || y + (bottom - top) > SCREEN_HEIGHT)
        return;
    surface_blit_fast(g_target, x, y, slot->surface, left, top, right, bottom, true);
}

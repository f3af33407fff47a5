/*
 * Layers the race overlays onto a shown picture: the ghost goes first and the timer last, so the
 * timer covers whatever it overlaps.
 */
#include "records/race_overlay.h"

#include "display/key_marks.h"
#include "records/ghost.h"
#include "records/timer_overlay.h"

KeysView g_keys_view;

namespace {
constexpr uint8_t KEYS_LIT = 255; // the palette's white, as the plates have it
} // namespace

void draw_race_overlay(uint8_t* pixels, int32_t pitch) {
    draw_ghost(pixels, pitch);
    if (g_keys_view.shown) {
        draw_key_marks(pixels, pitch, g_keys_view.keys, 0, KEYS_LIT);
        GhostPlace ghost;
        // A ghost waiting at its goal passes no keys, so its last ones don't linger.
        if (ghost_place(&ghost))
            draw_key_marks(pixels, pitch, ghost.at_goal ? 0 : ghost.point.keys, 1, ghost_colour());
    }
    draw_timer(pixels, pitch);
}

#include "game/title.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/task_records.h"
#include "platform/numeric.h"

#include <cmath>

void title_backdrop(Task*) {
    if (!g_draw_frames) return;
    // The 320x240 picture doubled to fill the screen.
    blit_scaled(0, 0, &g_sprites[SPRITE_BACK_TOP], 2.0f, 2.0f, 0, 0, 320, 240);
}

void title_bob(Task* task) {
    TitleLogoRecord* logo = record_of<TitleLogoRecord>(task);
    // 10 degrees a tick: one swing of the logo, between y 80 and 110, every 36 ticks.
    logo->bob_angle = (float)((double)logo->bob_angle + 10.0);
    if (logo->bob_angle >= 360.0f) logo->bob_angle = (float)((double)logo->bob_angle - 360.0);
    if (!g_draw_frames) return;
    int y = trunc_to_int(std::cos((double)logo->bob_angle * 0.017453292519943278) * 15.0 + 95.0);
    blit_sprite(172, y, &g_sprites[SPRITE_TITLE], 0, 0, 295, 41);
    blit_sprite(210, 280, &g_sprites[SPRITE_GAME_START], 0, 0, 232, 100);
    blit_sprite(360, 160, &g_sprites[SPRITE_VERSION], 0, 0, 114, 27);
}

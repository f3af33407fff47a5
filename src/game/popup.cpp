#include "game/popup.h"

#include "display/display.h"
#include "game/assets.h"
#include "game/task_records.h"

// The one-up image flies in ten steps to the lives display, drawn over the HUD.
void popup_fly(Task* task) {
    PopupRecord* r = record_of<PopupRecord>(task);
    r->x += r->vx;
    r->y += r->vy;
    r->frames_left -= 1;
    if (g_draw_frames) blit_sprite(r->x, r->y, &g_sprites[SPRITE_ONE_UP], 0, 0, 48, 48);
    if (r->frames_left <= 0) task_kill(task);
}

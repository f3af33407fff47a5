/*
 * Tables of asset paths in which the index is the sprite slot or sound number that the root task's
 * states load the file into.
 */
#include "game/assets.h"

const char* const title_sprite_files[TITLE_SPRITE_COUNT] = {
    "bmp\\font.bmp",       "bmp\\back_top.bmp", "bmp\\title.bmp",
    "bmp\\game_start.bmp", "bmp\\cursor.bmp",   "bmp\\Ver.bmp",
};

// Entry 0 is null and must not be loaded; stage_setup reloads slot 1 alone and stage_load starts
// at slot 2.
const char* const stage_sprite_files[STAGE_SPRITE_COUNT] = {
    nullptr,           "bmp\\stage_label.bmp", "bmp\\back.bmp",        "bmp\\block.bmp",
    "bmp\\needle.bmp", "bmp\\one_up.bmp",      "bmp\\iblock.bmp",      "bmp\\font_n.bmp",
    "bmp\\ready.bmp",  "bmp\\frame.bmp",       "bmp\\balloon.bmp",     "bmp\\ball.bmp",
    "bmp\\Goal.bmp",   "bmp\\ato.bmp",         "bmp\\rest_chance.bmp", "bmp\\ho_dai.bmp",
};

const char* const sound_files[SOUND_COUNT] = {
    "sound\\sound_00.wav", "sound\\sound_01.wav", "sound\\sound_02.wav", "sound\\sound_03.wav",
    "sound\\sound_04.wav", "sound\\sound_05.wav", "sound\\sound_06.wav",
};

// The HUD task during play and the five banners it turns into at an outcome.
#pragma once

#include "game/screen_layout.h"
#include "game/task_records.h"
#include "tasks/tasks.h"

void hud_play(Task* task);
void banner_stage_clear(Task* task);
void banner_game_clear(Task* task);
void banner_miss(Task* task);
void banner_time_over(Task* task);
void banner_game_over(Task* task);

// Seconds left of the stage: the time limit less the whole seconds since phase_tick.
int32_t time_left(const GameRecord* game);
// The lives label and the lives in 1 digit, or 2 from ten on (also used by the continue prompt).
void draw_lives(int32_t lives);
// A number in the large digits, the given count of them from at on (the intro's too).
void draw_digits(ScreenPoint at, int digits, int32_t value);
// A line of the font centred across the screen, its top at y (the continue prompt's too).
void draw_centred(int y, const char* text);

// The root task's states: the game from the title through every stage and back.
#pragma once

#include "game/keys.h"
#include "game/task_records.h"
#include "tasks/tasks.h"

// The root task's update functions, in the order a game passes through them.
void title_setup(Task* task);
void title_wait(Task* task);
void stage_setup(Task* task);
void stage_load(Task* task);
// Reads the stage file, again on every tick while it cannot be opened; the intro stays up.
void stage_read(Task* task);
void stage_intro(Task* task);
void ready_countdown(Task* task);
void play_watch(Task* task);
void stage_clear_wait(Task* task);
void game_clear_wait(Task* task);
void miss_wait(Task* task);
void continue_prompt(Task* task);
void game_over_wait(Task* task);

// The root task's cleanup: frees the stage's enemy list.
void free_enemy_list(Task* task);

// Which sounds of the ready countdown have played; all false between countdowns.
struct CountdownFlags {
    bool beep_played[3];
    bool go_played;
};

// The stages of a game: the shipped game plays all fifteen, a pack of the player's own stages
// may hold fewer and its game is cleared after its last. Set by the program before the first
// tick and fixed for the run.
constexpr int32_t MAX_STAGES = 15;
extern int32_t g_stage_count;

// State kept for the whole run outside the task pool (a snapshot copies these with the pool).
extern CountdownFlags g_countdown;
// Space on the title screen; never reset, so a Space held when the title returns reads held.
extern KeyState g_title_space;

// One stage attempt without the game around it, for whoever drives the stage's own tasks: a root
// task with its GameRecord, a player and a map task owned by it, as stage_load leaves them
// before the loader runs. The editor loads a stage file into it and lets the enemies and their
// shots run; the tests, fuzzers and benchmarks put their stages together in it.
#pragma once

#include "game/task_records.h"
#include "tasks/tasks.h"

#include <cstddef>

struct StageWorld {
    Task* root;
    Task* map;
    Task* player;
};

// Resets the task pool and makes the three tasks, all idle: the root's cleanup frees the enemy
// list (the game's own, free_enemy_list) and the map's the tiles, so the loader's blocks and
// blocks a caller allocates as the loader would (calloc) go with stage_world_close.
void stage_world_open(StageWorld* world);

// stage_world_open, then the text loaded into it; false when the game rejects the file (the
// stage would count as missing), with the reason in *rejection when given. The enemies wait for
// play, as after the loader.
bool stage_world_load(StageWorld* world, const char* text, size_t size,
                      const char** rejection = nullptr);

// Starts play for the enemies, with the balloon parked far outside the map so that nothing
// touches it: the ready countdown's tick (enemies take their first state, do not move yet),
// then play. Every later task_run_tick is one tick of play.
void stage_world_start(StageWorld* world);

// Kills every task and frees what the loader allocated.
void stage_world_close();

GameRecord* world_game(const StageWorld* world);
MapRecord* world_map(const StageWorld* world);
PlayerRecord* world_player(const StageWorld* world);
EnemyRecord* world_enemy(const StageWorld* world, int32_t index); // null without a task

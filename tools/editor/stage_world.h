// A stage attempt as the editor needs it: the game's own loader fills a root, map and player
// task from a stage file's text, and the enemies and their shots run on their own, with the
// balloon parked far outside the map so that nothing touches it.
#pragma once

#include "game/records.h"
#include "tasks/tasks.h"

#include <cstddef>

struct StageWorld {
    Task* root;
    Task* map;
    Task* player;
};

// Resets the task pool and loads the text into it; false when the game rejects the file (the
// stage would count as missing). The enemies wait for play, as after the loader.
bool stage_world_load(StageWorld* world, const char* text, size_t size);

// Starts play for the enemies: the ready countdown's tick (enemies take their first state, do
// not move yet), then play. Every later stage_world_tick is one tick of play.
void stage_world_start(StageWorld* world);
void stage_world_tick();

// Kills every task and frees what the loader allocated.
void stage_world_close();

GameRecord* world_game(const StageWorld* world);
MapRecord* world_map(const StageWorld* world);
EnemyRecord* world_enemy(const StageWorld* world, int32_t index); // null without a task
